// Timed sequences: first step at once, next frame, scaled seconds frozen at time scale 0, real
// seconds, until, nested sequences, and stop with the owner's object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineScope.h"
#include "engine/core/Time.h"
#include "engine/data/Codecs.h"
#include "engine/scene/Scene.h"

namespace {

// Runs coroutine sequences on a component and reads their progress from this list, to which they
// add a name at each step. The list is global, so the fixture clears it before each test. The
// fixture also starts the scene and adds the Sequencer; tests then start a sequence and advance it
// with frames of 0.1 s, changing the time scale, the flag or the object's state in between.
std::vector<std::string> g_steps;

class Sequencer : public engine::Component {
    TB_COMPONENT(Sequencer)
public:
    static void DescribeFields(engine::Fields<Sequencer>&) {}
    bool flag = false;

    // Runs up to the first co_await inside StartSequence, so "start" is recorded before a frame
    // passes. Each later name shows which wait has ended.
    engine::Sequence Frames() {
        g_steps.push_back("start");
        co_await engine::NextFrame();
        g_steps.push_back("next");
        co_await engine::Seconds(0.5);
        g_steps.push_back("scaled");
        co_await engine::RealSeconds(0.5);
        g_steps.push_back("real");
        // The condition reads the member through this, so the component has to outlive the wait.
        co_await engine::Until([this] { return flag; });
        g_steps.push_back("until");
        co_await Child();
        g_steps.push_back("end");
    }
    engine::Sequence Child() {
        g_steps.push_back("child");
        co_await engine::NextFrame();
        g_steps.push_back("child-end");
    }
};
TB_REGISTER_COMPONENT(Sequencer, 0)

class Sequences : public ::testing::Test {
protected:
    void SetUp() override {
        g_steps.clear();
        scene.Start();
        seq = scene.CreateObject("S").AddComponent<Sequencer>();
    }
    engine::EngineScope scope;
    engine::Scene scene;
    Sequencer* seq = nullptr;
};

TEST_F(Sequences, StepsInOrderWithScaledWaitsFrozenAtTimeScaleZero) {
    seq->StartSequence(seq->Frames());
    EXPECT_EQ(g_steps, (std::vector<std::string>{"start"}));
    scene.Frame(0.1);
    EXPECT_EQ(g_steps.back(), "next");
    engine::Time::SetTimeScale(0.0f);
    // 2 s of real time pass, four times the 0.5 s wait, but no scaled time.
    for (int i = 0; i < 20; ++i)
        scene.Frame(0.1);
    EXPECT_EQ(g_steps.back(), "next"); // scaled wait frozen
    engine::Time::SetTimeScale(1.0f);
    for (int i = 0; i < 5; ++i)
        scene.Frame(0.1);
    EXPECT_EQ(g_steps.back(), "scaled");
    engine::Time::SetTimeScale(0.0f);
    for (int i = 0; i < 5; ++i)
        scene.Frame(0.1); // real seconds go on at time scale 0
    EXPECT_EQ(g_steps.back(), "real");
    engine::Time::SetTimeScale(1.0f);
    // A frame with the flag still false leaves the sequence waiting.
    scene.Frame(0.1);
    EXPECT_EQ(g_steps.back(), "real");
    seq->flag = true;
    // The condition now holds, and the child's first step runs in the same frame, without waiting
    // for the next.
    scene.Frame(0.1);
    EXPECT_EQ(g_steps, (std::vector<std::string>{"start", "next", "scaled", "real", "until", "child"}));
    // The child ends and its parent goes on within one frame, so "end" is already the last step.
    scene.Frame(0.1);
    EXPECT_EQ(g_steps.back(), "end");
    EXPECT_EQ(scene.runningSequenceCount(), 0u);
}

TEST_F(Sequences, StopWhenOwnerObjectDeactivatesButNotWhenComponentDisabled) {
    seq->StartSequence(seq->Frames());
    seq->SetEnabled(false);
    scene.Frame(0.1);
    EXPECT_EQ(g_steps.back(), "next");
    // Deactivating drops the sequence at once: the count is 0 before the next frame.
    seq->object().SetActive(false);
    EXPECT_EQ(scene.runningSequenceCount(), 0u);
    for (int i = 0; i < 30; ++i)
        scene.Frame(0.1);
    EXPECT_EQ(g_steps.back(), "next");
}

TEST_F(Sequences, HandleStopsOneSequence) {
    auto h = seq->StartSequence(seq->Frames());
    seq->StartSequence(seq->Child());
    // Both sequences have already run their first step, so "start" stays in the list but "next"
    // never follows.
    seq->StopSequence(h);
    scene.Frame(0.1);
    EXPECT_EQ(g_steps, (std::vector<std::string>{"start", "child", "child-end"}));
}

} // namespace
