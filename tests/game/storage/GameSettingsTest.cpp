// Settings: a flag setter writes and announces only a change, and handlers read the new value back.
#include <gtest/gtest.h>

#include "tests/game/core/FlowScene.h"

namespace Korvel {
namespace {

// Records what a handler sees during an announcement. Music reads the flag back through the
// settings manager, so a value written only after the announcement would leave the old number in
// musicSeen, while Sfx just counts calls. The fixture subscribes both, and the tests compare the
// record with what flow.store holds.
class SettingsProbe {
public:
    void Music() { musicSeen.push_back(settings->GetMusicIsEnabled()); }
    void Sfx() { ++sfx; }
    GameSettingsManager* settings = nullptr;
    std::vector<int> musicSeen;
    int sfx = 0;
};

class GameSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        flow.Start();
        // Set before the subscriptions below, since Music reads through this pointer as soon as an
        // announcement arrives.
        probe.settings = flow.settings;
        music = flow.settings->OnMusicActivationChanged.Subscribe<&SettingsProbe::Music>(&probe);
        sfx = flow.settings->OnSfxActivationChanged.Subscribe<&SettingsProbe::Sfx>(&probe);
    }
    testing::FlowScene flow;
    SettingsProbe probe;
    // Declared last, so destroyed first: the subscriptions go before the probe they point to.
    engine::Subscription music, sfx;
};

TEST_F(GameSettingsTest, SettingTheDefaultWritesNothing) {
    flow.settings->SetMusicIsEnabled(1);
    EXPECT_FALSE(flow.store.HasKey("MusicEnabled"));
    EXPECT_TRUE(probe.musicSeen.empty());
}

TEST_F(GameSettingsTest, AChangeIsStoredThenAnnouncedOnce) {
    flow.settings->SetMusicIsEnabled(0);
    flow.settings->SetMusicIsEnabled(0);
    // The fallback -1 tells a missing key from a stored 0.
    EXPECT_EQ(flow.store.GetInt("MusicEnabled", -1), 0);
    EXPECT_EQ(probe.musicSeen, std::vector<int>{0});
}

TEST_F(GameSettingsTest, AudioButtonWithEffectsAlreadyOff) {
    // Written straight to the store, so no setter announces it. Music still reads 1, which makes
    // next 0: music changes and is heard once, effects already hold 0 and stay silent.
    flow.store.SetInt("SfxEnabled", 0);
    // The settings menu's audio button: both to the opposite of the music flag, music first.
    const int next = flow.settings->GetMusicIsEnabled() == 0 ? 1 : 0;
    flow.settings->SetMusicIsEnabled(next);
    flow.settings->SetSoundFxIsEnabled(next);
    EXPECT_EQ(probe.musicSeen, std::vector<int>{0});
    EXPECT_EQ(probe.sfx, 0);
}

TEST_F(GameSettingsTest, EveryFlagHasItsDefaultAndAnyIntegerIsAccepted) {
    EXPECT_EQ(flow.settings->GetSoundFxIsEnabled(), 1);
    EXPECT_EQ(flow.settings->GetVibrationIsEnabled(), 1);
    EXPECT_EQ(flow.settings->GetRemainderIsEnabled(), 1);
    EXPECT_EQ(flow.settings->GetUsageAgreementAccepted(), 0);
    flow.settings->SetVibrationIsEnabled(7);
    // Flags are not reduced to 0 or 1.
    EXPECT_EQ(flow.settings->GetVibrationIsEnabled(), 7);
}

TEST_F(GameSettingsTest, PlayerName) {
    EXPECT_EQ(flow.settings->GetPlayerName(), "Player");
    // Reading the default name does not write it.
    EXPECT_FALSE(flow.store.HasKey("PlayerName"));
    flow.settings->SetPlayerName("");
    EXPECT_EQ(flow.store.GetString("PlayerName"), "Player");
    flow.settings->SetPlayerName("Ada");
    EXPECT_EQ(flow.settings->GetPlayerName(), "Ada");
}

} // namespace
} // namespace Korvel
