// The audio manager in a scene built in code with the recording device: the track each game state
// brings, the music and effect switches of the settings, and one subscription per activation.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/EngineScope.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/MemoryStore.h"
#include "game/feedback/AudioManager.h"
#include "game/hub/GameMotor.h"
#include "game/storage/GameSettingsManager.h"

namespace {

using Json = nlohmann::json;
using Korvel::GameState;

// Runs a real GameMotor, GameSettingsManager and AudioManager in one scene and judges the audio by
// its trace. SetUp installs the store, device, trace capture and log sink; a test may then fill
// the store before it calls Build, which starts the scene. From there tests drive the motor or the
// settings and read the outcome through TakeAudio, which empties the trace, so each expectation
// covers only what happened since the previous call.
class AudioManagerTest : public ::testing::Test {
protected:
    engine::EngineScope scope;
    void SetUp() override {
        engine::SetStore(&store);
        engine::SetAudioOutput(std::make_unique<engine::RecordingAudioDevice>());
        engine::Trace::SetCapture(&trace);
        engine::Log::AddSink(&log);
    }
    // The scene is cleared while the log sink is still installed, so lines logged as components go
    // down have somewhere to land. The sink must then be removed before the log member it points
    // to is destroyed.
    void TearDown() override {
        scene.Clear();
        engine::Log::RemoveSink(&log);
    }

    engine::AudioClip* Clip(const char* name) {
        auto clip = std::make_unique<engine::AudioClip>();
        clip->name = name;
        return static_cast<engine::AudioClip*>(&scene.AddAsset(std::move(clip)));
    }

    // The game's managers first, then the audio, as the game scene lists them.
    void Build() {
        auto& game = scene.CreateObject("Game");
        motor = game.AddComponent<Korvel::GameMotor>();
        settings = game.AddComponent<Korvel::GameSettingsManager>();
        audioObject = &scene.CreateObject("Audio");
        audio = audioObject->AddComponent<Korvel::AudioManager>();
        // Each clip gets a name of its own, because the trace names a sound only by its clip.
        audio->Track_Menu_BackgroundMusic = Clip("Menu");
        audio->Track_InGame_Run_Normal = Clip("Run");
        audio->Track_InGame_Paused = Clip("Paused");
        audio->Track_InGame_Finished = Clip("Finished");
        audio->Sfx_ButtonClick = Clip("Click");
        scene.Start();
    }

    // "event clip" of every audio trace line since the last call, e.g. "play Menu", "oneshot Click".
    std::vector<std::string> TakeAudio() {
        std::vector<std::string> out;
        // Every captured line must be valid JSON, since parse throws otherwise. Lines of other
        // kinds are skipped here but still dropped by the clear below.
        for (const std::string& line : trace) {
            const Json j = Json::parse(line);
            if (j["kind"] == "music" || j["kind"] == "sfx")
                out.push_back(j["event"].get<std::string>() + " " + j["clip"].get<std::string>());
        }
        trace.clear();
        return out;
    }

    // The engine holds the store, log and trace by address. Members are destroyed in reverse
    // order, so these three outlive the scene, and the scope declared at the top goes last.
    engine::MemoryStore store;
    engine::CaptureSink log;
    std::vector<std::string> trace;
    engine::Scene scene;
    Korvel::GameMotor* motor = nullptr;
    Korvel::GameSettingsManager* settings = nullptr;
    engine::Object* audioObject = nullptr;
    Korvel::AudioManager* audio = nullptr;
};

TEST_F(AudioManagerTest, EachStateBringsItsTrackAndTheOthersLeaveTheMusicAlone) {
    Build();
    struct Step {
        GameState state;
        std::vector<std::string> audio;
    };
    // The order matters, because each expectation depends on the track left by the steps before
    // it. PLAYING stops Menu, which INITIALIZED started four steps earlier, and the three states
    // between them add nothing. The first step has no stop, as no track was playing yet.
    const std::vector<Step> steps = {
        {GameState::INITIALIZED, {"play Menu"}},
        {GameState::PREPARING_NEW_GAME, {}},
        {GameState::READY_TO_RUN, {}},
        {GameState::STARTING_TO_RUN, {}},
        {GameState::PLAYING, {"stop Menu", "play Run"}},
        {GameState::PAUSED, {"stop Run", "play Paused"}},
        {GameState::RESUMING, {}}, // the same track keeps playing
        {GameState::PLAYING_TUTORIAL, {"stop Paused", "play Run"}},
        {GameState::FINISHED_WAITING_USER_ACTION, {"stop Run", "play Finished"}},
        {GameState::REVIVEING, {"stop Finished", "play Paused"}},
        {GameState::FINISHED, {"stop Paused", "play Finished"}},
        {GameState::INITIALIZING, {}},
        {GameState::NONE, {"stop Finished", "play Menu"}},
    };
    for (const Step& step : steps) {
        motor->SetState(step.state);
        EXPECT_EQ(TakeAudio(), step.audio) << Korvel::GameStateName(step.state);
    }
}

TEST_F(AudioManagerTest, MusicSwitchedOffStillAssignsTracksAndSwitchingOnPlaysTheCurrentOne) {
    Build();
    motor->SetState(GameState::PLAYING);
    // Drops the "play Run" of the state change, so that the next check sees the pause alone.
    TakeAudio();

    settings->SetMusicIsEnabled(0);
    EXPECT_FALSE(audio->bIsMusicEnabled);
    EXPECT_EQ(TakeAudio(), std::vector<std::string>{"pause Run"});
    ASSERT_FALSE(log.lines.empty());
    EXPECT_EQ(log.lines.back(), "PauseBackgroudMusic");

    motor->SetState(GameState::FINISHED);
    EXPECT_EQ(TakeAudio(), std::vector<std::string>{"stop Run"}); // assigned, not played

    // The track that starts is Finished, assigned while the music was off, and not Run, which was
    // paused when it went off.
    settings->SetMusicIsEnabled(1);
    EXPECT_EQ(TakeAudio(), std::vector<std::string>{"play Finished"});
}

TEST_F(AudioManagerTest, StoredSettingsApplyAtCreation) {
    // The values must be in the store before Build, as the managers are created there.
    store.SetInt("MusicEnabled", 0);
    store.SetInt("SfxEnabled", 0);
    Build();
    EXPECT_FALSE(audio->bIsMusicEnabled);
    EXPECT_FALSE(audio->bIsSfxEnabled);
    motor->SetState(GameState::INITIALIZED);
    audio->PlayButtonClick();
    EXPECT_TRUE(TakeAudio().empty());
}

TEST_F(AudioManagerTest, EffectsFollowTheirSwitchAtOnce) {
    Build();
    audio->PlayButtonClick();
    // A null clip is accepted and leaves no trace line, so the click stays the only entry.
    audio->PlaySound(nullptr);
    EXPECT_EQ(TakeAudio(), std::vector<std::string>{"oneshot Click"});

    settings->SetSoundFxIsEnabled(0);
    audio->PlayButtonClick();
    EXPECT_TRUE(TakeAudio().empty());

    settings->SetSoundFxIsEnabled(1);
    audio->PlaySound(audio->Track_InGame_Finished);
    EXPECT_EQ(TakeAudio(), std::vector<std::string>{"oneshot Finished"});
}

TEST_F(AudioManagerTest, RepeatedActivationKeepsOneSubscriptionPerEvent) {
    Build();
    // Handlers left behind by a deactivation would pile up here, up to four with the first
    // activation. The track check alone could miss them, since asking for the track already
    // playing traces nothing, as RESUMING shows above; counting log lines is the second check.
    for (int i = 0; i < 3; ++i) {
        audioObject->SetActive(false);
        audioObject->SetActive(true);
    }
    motor->SetState(GameState::INITIALIZED);
    EXPECT_EQ(TakeAudio(), std::vector<std::string>{"play Menu"});

    const size_t before = log.lines.size();
    settings->SetMusicIsEnabled(0);
    EXPECT_EQ(log.lines.size(), before + 1); // one "PauseBackgroudMusic"

    audioObject->SetActive(false);
    // Clears the lines of the pause and the deactivation, so that only a reaction to the next
    // state change could fill the trace.
    TakeAudio();
    motor->SetState(GameState::PLAYING);
    EXPECT_TRUE(TakeAudio().empty());
}

} // namespace
