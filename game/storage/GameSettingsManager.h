// GameSettingsManager: the player's settings in the key-value store (music, sound effects,
// vibration, reminders, usage agreement, player name, reduced motion). It keeps no copy: every read goes to
// the store. A flag setter that changes the stored value raises the setting's event after storing it, so a
// handler reads the new value back through the getter.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "game/core/Delegate.h"

namespace Korvel {

class GameSettingsManager : public engine::Component {
    TB_COMPONENT(GameSettingsManager)
    TB_SINGLETON(GameSettingsManager)
public:
    using OnMusicActivationChangedDelegate = void();
    using OnSfxActivationChangedDelegate = void();
    using OnRemainderActivationChangedDelegate = void();
    using OnVibrationActivationChangedDelegate = void();
    using OnUsageAgreementAcceptanceChangedDelegate = void();
    using OnReducedMotionChangedDelegate = void();

    static constexpr const char* strPlayerNameDefault = "Player";

    EventOf<OnMusicActivationChangedDelegate> OnMusicActivationChanged;
    EventOf<OnSfxActivationChangedDelegate> OnSfxActivationChanged;
    EventOf<OnRemainderActivationChangedDelegate> OnRemainderActivationChanged;
    EventOf<OnVibrationActivationChangedDelegate> OnVibrationActivationChanged;
    EventOf<OnUsageAgreementAcceptanceChangedDelegate> OnUsageAgreementAcceptanceChanged;
    EventOf<OnReducedMotionChangedDelegate> OnReducedMotionChanged;

    static void DescribeFields(engine::Fields<GameSettingsManager>&) {}

    int GetMusicIsEnabled() const;
    void SetMusicIsEnabled(int nEnabled);
    int GetSoundFxIsEnabled() const;
    void SetSoundFxIsEnabled(int nEnabled);
    int GetRemainderIsEnabled() const;
    void SetRemainderIsEnabled(int nEnabled);
    int GetVibrationIsEnabled() const;
    void SetVibrationIsEnabled(int nEnabled);
    int GetUsageAgreementAccepted() const;
    void SetUsageAgreementAccepted(int nAccepted);
    std::string GetPlayerName() const;
    // An empty name stores the default name.
    void SetPlayerName(const std::string& str);

    // Reduced motion: no camera shake, no confetti, no flashes ("ReducedMotion", off by default).
    int GetReducedMotionIsEnabled() const;
    void SetReducedMotionIsEnabled(int nEnabled);
    // Motion is reduced: by the setting, or because the player asked the system for less motion.
    static bool MotionReduced();

    // The vibration flag as the haptics read it, also when no settings manager is in the scene.
    static int ReadVibrationIsEnabled();

private:
    static constexpr const char* strPlayerName = "PlayerName";
    static constexpr const char* strUsageAgreementAccepted = "UsageAgreementAccepted";
    static constexpr const char* strMusicEnabled = "MusicEnabled";
    static constexpr const char* strSfxEnabled = "SfxEnabled";
    static constexpr const char* strRemainderEnabled = "RemainderEnabled";
    static constexpr const char* strVibrationEnabled = "VibrationEnabled";
    static constexpr const char* strReducedMotion = "ReducedMotion";

    template <class Event> void ChangeFlag(const char* key, int defaultValue, int value, Event& changed);
};

} // namespace Korvel
