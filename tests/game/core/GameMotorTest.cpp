// The game-state machine: every guarded operation from the states that matter (table), the events
// each raises with the state seen inside them, and the logged order of one start from INITIALIZED.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/hub/GameMotor.h"
#include "tests/game/core/FlowScene.h"

namespace Korvel {
namespace {

using GS = GameState;

// Records each event of the motor as "Name(args)@STATE".
class MotorProbe {
public:
    // Every subscription is bound to this object's address, so a probe has to stay where it was
    // built and must not be copied or moved. Tests create it after setting the starting state, so
    // only what the tested call raises is recorded.
    explicit MotorProbe(GameMotor& m) : motor(m) {
        subscriptions.push_back(m.OnStateChange.Subscribe<&MotorProbe::StateChange>(this));
        subscriptions.push_back(m.OnPrepareNewGame.Subscribe<&MotorProbe::Prepare>(this));
        subscriptions.push_back(m.OnReadyToRun.Subscribe<&MotorProbe::Ready>(this));
        subscriptions.push_back(m.OnStartGame.Subscribe<&MotorProbe::Start>(this));
        subscriptions.push_back(m.OnPauseGame.Subscribe<&MotorProbe::Pause>(this));
        subscriptions.push_back(m.OnResumeGame.Subscribe<&MotorProbe::Resume>(this));
        subscriptions.push_back(m.OnReviveGame.Subscribe<&MotorProbe::Revive>(this));
        subscriptions.push_back(m.OnFinishGameWaitUserAction.Subscribe<&MotorProbe::FinishWait>(this));
        subscriptions.push_back(m.OnFinishGame.Subscribe<&MotorProbe::Finish>(this));
        subscriptions.push_back(m.OnExitGame.Subscribe<&MotorProbe::Exit>(this));
    }
    // Written without the "@STATE" suffix, because both states are already in the arguments. It
    // therefore pushes directly instead of going through Add.
    void StateChange(GS o, GS n) {
        events.push_back(std::string("OnStateChange(") + GameStateName(o) + "," + GameStateName(n) + ")");
    }
    void Prepare(bool r) { Add(std::string("OnPrepareNewGame(") + (r ? "true" : "false") + ")"); }
    void Ready() { Add("OnReadyToRun"); }
    void Start() { Add("OnStartGame"); }
    void Pause() { Add("OnPauseGame"); }
    void Resume() { Add("OnResumeGame"); }
    void Revive() { Add("OnReviveGame"); }
    void FinishWait(bool w) {
        Add(std::string("OnFinishGameWaitUserAction(") + (w ? "true" : "false") + ")");
    }
    void Finish(bool w) { Add(std::string("OnFinishGame(") + (w ? "true" : "false") + ")"); }
    void Exit() { Add("OnExitGame"); }
    // The state is read while the motor is still raising the event, so the suffix proves the order
    // inside an operation: "OnPauseGame@PAUSED" means the state had changed before the event went
    // out. Reading it after the call would show only the final state.
    void Add(const std::string& e) { events.push_back(e + "@" + GameStateName(motor.gameState)); }

    GameMotor& motor;
    std::vector<std::string> events;
    // Declared last and so destroyed first: the handlers are detached before the list they write
    // to goes away.
    std::vector<engine::Subscription> subscriptions;
};

// ExitPrepare is ExitGame with its flag set, kept as a separate entry so that the table can name
// both forms.
enum class Op { Prepare, Start, Pause, Resume, Revive, FinishWait, Finish, Exit, ExitPrepare };

// The arguments are fixed here and show up in the expected events: false for preparing and
// finishing, true for finishing with a wait. Changing one means changing the table's strings as
// well. There is no default branch, so a compiler that checks enum switches can point out a new Op
// without a case.
void RunOp(GameMotor& m, Op op) {
    switch (op) {
    case Op::Prepare:
        m.PrepareNewGame(false);
        break;
    case Op::Start:
        m.StartGame();
        break;
    case Op::Pause:
        m.PauseGame();
        break;
    case Op::Resume:
        m.ResumeGame();
        break;
    case Op::Revive:
        m.ReviveGame();
        break;
    case Op::FinishWait:
        m.FinishGameWaitUserAction(true);
        break;
    case Op::Finish:
        m.FinishGame(false);
        break;
    case Op::Exit:
        m.ExitGame(false);
        break;
    case Op::ExitPrepare:
        m.ExitGame(true);
        break;
    }
}

// One row of the table. Empty expectedEvents together with an end state equal to from means the
// guard refused the call. The name becomes part of the test's name, so it must be unique and use
// only letters, digits and underscores.
struct GuardCase {
    const char* name;
    GS from;
    Op op;
    GS expectedEnd;
    std::vector<std::string> expectedEvents;
};

// GoogleTest finds this by argument lookup and prints the row's name in messages; without it the
// struct would appear as raw bytes.
void PrintTo(const GuardCase& c, std::ostream* os) {
    *os << c.name;
}

class GameMotorGuardTest : public ::testing::TestWithParam<GuardCase> {};

TEST_P(GameMotorGuardTest, EndsInStateWithEvents) {
    const GuardCase& c = GetParam();
    // The level manager is left out because its first frame starts a game, and these tests want
    // the motor to move only when they tell it to.
    testing::FlowScene flow(false);
    flow.Start();
    // Assigned straight to the field, so any state can be a starting point without playing through
    // the ones before it and without raising events.
    flow.motor->gameState = c.from;
    MotorProbe probe(*flow.motor);
    RunOp(*flow.motor, c.op);
    EXPECT_EQ(flow.motor->GetState(), c.expectedEnd);
    // Compares the whole list, so an extra event or a swapped order fails as surely as a missing
    // one.
    EXPECT_EQ(probe.events, c.expectedEvents);
}

// The second transition of every preparation. It has no "@" part because it is a state change.
const std::string kReady = "OnStateChange(PREPARING_NEW_GAME,READY_TO_RUN)";

// Preparing, starting, resuming and reviving pass through an intermediate state and raise their
// own event there, before the last transition; preparing raises OnReadyToRun after it too.
// PauseFromPlaying has a single transition and then its event. Exiting is accepted even from NONE,
// where it announces NONE to NONE. With its flag set it goes on into a full preparation, so
// PLAYING passes through NONE and PREPARING_NEW_GAME and ends at READY_TO_RUN.
INSTANTIATE_TEST_SUITE_P(
    Table, GameMotorGuardTest,
    ::testing::Values(
        GuardCase{"PrepareWhileReady", GS::READY_TO_RUN, Op::Prepare, GS::READY_TO_RUN, {}},
        GuardCase{"PrepareFromPlaying",
                  GS::PLAYING,
                  Op::Prepare,
                  GS::READY_TO_RUN,
                  {"OnStateChange(PLAYING,PREPARING_NEW_GAME)", "OnPrepareNewGame(false)@PREPARING_NEW_GAME",
                   kReady, "OnReadyToRun@READY_TO_RUN"}},
        GuardCase{"PrepareFromPaused",
                  GS::PAUSED,
                  Op::Prepare,
                  GS::READY_TO_RUN,
                  {"OnStateChange(PAUSED,PREPARING_NEW_GAME)", "OnPrepareNewGame(false)@PREPARING_NEW_GAME",
                   kReady, "OnReadyToRun@READY_TO_RUN"}},
        GuardCase{"PrepareFromFinished",
                  GS::FINISHED,
                  Op::Prepare,
                  GS::READY_TO_RUN,
                  {"OnStateChange(FINISHED,PREPARING_NEW_GAME)", "OnPrepareNewGame(false)@PREPARING_NEW_GAME",
                   kReady, "OnReadyToRun@READY_TO_RUN"}},
        GuardCase{"StartWhilePlaying", GS::PLAYING, Op::Start, GS::PLAYING, {}},
        GuardCase{"StartFromNone", GS::NONE, Op::Start, GS::NONE, {}},
        GuardCase{"StartWhenReady",
                  GS::READY_TO_RUN,
                  Op::Start,
                  GS::PLAYING,
                  {"OnStateChange(READY_TO_RUN,STARTING_TO_RUN)", "OnStartGame@STARTING_TO_RUN",
                   "OnStateChange(STARTING_TO_RUN,PLAYING)"}},
        GuardCase{"PauseFromPlaying",
                  GS::PLAYING,
                  Op::Pause,
                  GS::PAUSED,
                  {"OnStateChange(PLAYING,PAUSED)", "OnPauseGame@PAUSED"}},
        GuardCase{"PauseFromTutorial",
                  GS::PLAYING_TUTORIAL,
                  Op::Pause,
                  GS::PAUSED,
                  {"OnStateChange(PLAYING_TUTORIAL,PAUSED)", "OnPauseGame@PAUSED"}},
        GuardCase{"PauseWhenReady", GS::READY_TO_RUN, Op::Pause, GS::READY_TO_RUN, {}},
        GuardCase{
            "ResumeFromPaused",
            GS::PAUSED,
            Op::Resume,
            GS::PLAYING,
            {"OnStateChange(PAUSED,RESUMING)", "OnResumeGame@RESUMING", "OnStateChange(RESUMING,PLAYING)"}},
        GuardCase{"ResumeWhilePlaying", GS::PLAYING, Op::Resume, GS::PLAYING, {}},
        GuardCase{"ReviveFromWaiting",
                  GS::FINISHED_WAITING_USER_ACTION,
                  Op::Revive,
                  GS::PLAYING,
                  {"OnStateChange(FINISHED_WAITING_USER_ACTION,REVIVEING)", "OnReviveGame@REVIVEING",
                   "OnStateChange(REVIVEING,PLAYING)"}},
        GuardCase{"ReviveFromFinished", GS::FINISHED, Op::Revive, GS::FINISHED, {}},
        GuardCase{"FinishWaitFromPlaying",
                  GS::PLAYING,
                  Op::FinishWait,
                  GS::FINISHED_WAITING_USER_ACTION,
                  {"OnStateChange(PLAYING,FINISHED_WAITING_USER_ACTION)",
                   "OnFinishGameWaitUserAction(true)@FINISHED_WAITING_USER_ACTION"}},
        GuardCase{"FinishWaitTwice",
                  GS::FINISHED_WAITING_USER_ACTION,
                  Op::FinishWait,
                  GS::FINISHED_WAITING_USER_ACTION,
                  {}},
        GuardCase{"FinishFromPlaying",
                  GS::PLAYING,
                  Op::Finish,
                  GS::FINISHED,
                  {"OnStateChange(PLAYING,FINISHED)", "OnFinishGame(false)@FINISHED"}},
        GuardCase{"FinishTwice", GS::FINISHED, Op::Finish, GS::FINISHED, {}},
        GuardCase{
            "ExitFromNone", GS::NONE, Op::Exit, GS::NONE, {"OnStateChange(NONE,NONE)", "OnExitGame@NONE"}},
        GuardCase{"ExitAndPrepare",
                  GS::PLAYING,
                  Op::ExitPrepare,
                  GS::READY_TO_RUN,
                  {"OnStateChange(PLAYING,NONE)", "OnExitGame@NONE", "OnStateChange(NONE,PREPARING_NEW_GAME)",
                   "OnPrepareNewGame(false)@PREPARING_NEW_GAME", kReady, "OnReadyToRun@READY_TO_RUN"}}),
    [](const ::testing::TestParamInfo<GuardCase>& info) { return std::string(info.param.name); });

// The cyan line is written before the guard is checked, so a refused call still leaves a trace. No
// SetState line may follow it. As each call is refused the state stays FINISHED, which lets one
// setup serve all three.
TEST(GameMotorTest, FailedGuardWritesOnlyTheOperationsLine) {
    testing::FlowScene flow(false);
    flow.Start();
    flow.motor->gameState = GS::FINISHED;
    // Drops the lines written while the scene was created, since the comparison below is exact.
    flow.ClearLog();
    flow.motor->FinishGame(true);
    flow.motor->StartGame();
    flow.motor->ReviveGame();
    EXPECT_EQ(flow.lines(), (std::vector<std::string>{"<color='cyan'>GameMotor.FinishGame</color>",
                                                      "<color='cyan'>GameMotor.StartGame</color>",
                                                      "<color='cyan'>GameMotor.ReviveGame</color>"}));
}

// SetState does not skip a state that is already set: it logs and raises the event with the same
// state on both sides. Listeners must therefore cope with a change that changes nothing.
TEST(GameMotorTest, SetStateOfTheCurrentStateAnnouncesAgain) {
    testing::FlowScene flow(false);
    flow.Start();
    flow.motor->gameState = GS::PAUSED;
    MotorProbe probe(*flow.motor);
    flow.ClearLog();
    flow.motor->SetState(GS::PAUSED);
    EXPECT_EQ(probe.events, std::vector<std::string>{"OnStateChange(PAUSED,PAUSED)"});
    EXPECT_EQ(flow.lines(), std::vector<std::string>{"<color='white'>GameMotor.SetState</color>: PAUSED"});
}

// From INITIALIZED the instant start runs the two ordinary operations one after the other, each
// with its own log line and transitions, and does not jump straight to PLAYING.
TEST(GameMotorTest, StartInstantlyFromInitializedLogsPrepareThenStart) {
    testing::FlowScene flow(false);
    flow.Start();
    flow.motor->gameState = GS::INITIALIZED;
    MotorProbe probe(*flow.motor);
    flow.ClearLog();
    flow.motor->StartGameInstantly(false);
    // Four transitions give four white lines, and each cyan line stands before the transitions of
    // its operation. The nested calls log as they would when called directly.
    EXPECT_EQ(flow.lines(), (std::vector<std::string>{
                                "<color='cyan'>GameMotor.StartGameInstantly</color>",
                                "<color='cyan'>GameMotor.PrepareNewGame</color>",
                                "<color='white'>GameMotor.SetState</color>: PREPARING_NEW_GAME",
                                "<color='white'>GameMotor.SetState</color>: READY_TO_RUN",
                                "<color='cyan'>GameMotor.StartGame</color>",
                                "<color='white'>GameMotor.SetState</color>: STARTING_TO_RUN",
                                "<color='white'>GameMotor.SetState</color>: PLAYING",
                            }));
    // The same run seen by listeners: seven events, four of them state changes. The false given to
    // StartGameInstantly arrives in OnPrepareNewGame, and OnReadyToRun comes before the start
    // begins, so its listeners finish before the state leaves READY_TO_RUN.
    EXPECT_EQ(probe.events, (std::vector<std::string>{
                                "OnStateChange(INITIALIZED,PREPARING_NEW_GAME)",
                                "OnPrepareNewGame(false)@PREPARING_NEW_GAME", kReady,
                                "OnReadyToRun@READY_TO_RUN", "OnStateChange(READY_TO_RUN,STARTING_TO_RUN)",
                                "OnStartGame@STARTING_TO_RUN", "OnStateChange(STARTING_TO_RUN,PLAYING)"}));
    EXPECT_TRUE(flow.motor->IsPlaying());
}

TEST(GameMotorTest, IsPlayingOnlyWhilePlayingOrInTutorial) {
    // A bare motor outside any scene is enough here, because only its state field is set and read.
    GameMotor motor;
    for (int s = 0; s <= 12; ++s) {
        motor.gameState = static_cast<GS>(s);
        // The test relies on the numeric values of the enum: just 4 and 5 count as playing. A
        // state inserted before them shifts the numbers and fails this test even if IsPlaying
        // itself is unchanged. The streamed name tells which state was wrong.
        EXPECT_EQ(motor.IsPlaying(), s == 4 || s == 5) << GameStateName(motor.gameState);
    }
}

TEST(GameMotorTest, CreationAsksForSixtyFramesPerSecond) {
    // The rate is global and may still be 60 from an earlier test, so it is first set to another
    // value; the 60 below can then come only from building and starting the scene.
    engine::Time::SetTargetFrameRate(-1);
    testing::FlowScene flow(false);
    flow.Start();
    EXPECT_EQ(engine::Time::targetFrameRate(), 60);
}

} // namespace
} // namespace Korvel
