/*
 * Plays the game through a Session and turns two of its log lines into win and fail notes. The
 * constructor prepares the store, hooks a sink into the engine's log and starts the session; the
 * caller then alternates BeginFrame and Step. A log line that matches makes TakeMeasure read the
 * active scene at that very moment. Store, trace, log and active scene are reached through
 * engine-wide calls, not through this object.
 */
#include "app/balance/GameRun.h"

#include <algorithm>
#include <functional>
#include <string_view>

#include "app/session/Session.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoading.h"
#include "engine/scene/Transform.h"
#include "engine/store/KeyValueStore.h"
#include "game/storage/StorageKeys.h"

namespace balance {

namespace {

// Observe compares the whole line with these, so a prefix or a changed wording in the game would
// leave the outcome uncounted without any error.
constexpr std::string_view kDeadLine = "Player entered DeadState";
constexpr std::string_view kWinLine = "Player entered LevelWinState";

class NoteSink : public engine::LogSink {
public:
    explicit NoteSink(std::function<void(std::string_view)> seen) : seen_(std::move(seen)) {}
    void Write(std::string_view line) override { seen_(line); }

private:
    std::function<void(std::string_view)> seen_;
};

// A missing object reads as 0, the same as one standing at z 0; TakeMeasure's test on the finish
// covers both.
float WorldZ(engine::Scene& scene, std::string_view path) {
    engine::Object* o = scene.Find(path);
    return o ? o->transform().position().z : 0.0f;
}

} // namespace

struct GameRun::Impl {
    std::unique_ptr<Session> session;
    std::unique_ptr<NoteSink> sink;
};

GameRun::GameRun(const InstallState& install, uint64_t seed, double frameTime,
                 std::vector<std::string>* trace)
    : impl_(std::make_unique<Impl>()), frameTime_(frameTime) {
    namespace keys = Korvel::StorageKeys;
    SessionOptions options;
    options.scene = install.fromLaunch ? "boot" : "game";
    options.seed = seed;
    options.memoryStore = true;
    options.logToStderr = false;
    impl_->session = std::make_unique<Session>(options);
    // The install state is in the store before the game scene first reads it.
    if (!install.fromLaunch) {
        engine::KeyValueStore& store = engine::Store();
        store.SetInt(keys::kMaxFinishedLevel, install.levelsWon);
        store.SetInt(keys::kDamageLevel, install.damageLevel);
        store.SetInt(keys::kMaxThrowLevel, install.rangeLevel);
        store.SetInt(keys::kIncomeLevel, install.incomeLevel);
        store.SetInt(keys::kDiamond, install.diamonds);
    }
    // Capture and sink are attached before Start so that the lines written while the scene starts
    // are seen too.
    if (trace) engine::Trace::SetCapture(trace);
    impl_->sink = std::make_unique<NoteSink>([this](std::string_view line) { Observe(line); });
    engine::Log::AddSink(impl_->sink.get());
    ok_ = impl_->session->Start();
    if (!ok_) error_ = impl_->session->message();
}

// Capture and sink go first, so lines logged while the session is torn down reach neither the
// caller's vector nor Observe.
GameRun::~GameRun() {
    engine::Trace::SetCapture(nullptr);
    engine::Log::RemoveSink(impl_->sink.get());
    impl_->session.reset();
}

void GameRun::BeginFrame() {
    impl_->session->BeginFrame();
}

void GameRun::Step() {
    // The session's Step stands left of the && so that it runs even after an earlier failure; once
    // false, ok_ stays false.
    ok_ = impl_->session->Step(frameTime_) && ok_;
    time_ += frameTime_;
    if (!ok_ && error_.empty()) error_ = impl_->session->message();
}

void GameRun::Observe(std::string_view line) {
    if (line == kDeadLine) TakeMeasure(false);
    if (line == kWinLine) TakeMeasure(true);
}

void GameRun::TakeMeasure(bool won) {
    engine::Scene* scene = engine::SceneManager::activeScene();
    if (!scene) return;
    const engine::Object* runner = scene->FindObjectByName("Player");
    const float z = runner ? runner->transform().position().z : 0.0f;
    const float finish = WorldZ(*scene, "/Level/Finish");
    // With the finish at z 80, a runner at 60 gives 0.75, and one at 100 gives 1.25: the value is
    // not capped at 1.
    notes_.lastProgress = finish > 0.0f ? z / finish : 0.0f;
    if (won) {
        ++notes_.wins;
        notes_.lastGauntlet = std::max(0.0f, z - WorldZ(*scene, "/Level/Finish/Gauntlet"));
    } else {
        ++notes_.fails;
        notes_.lastGauntlet = 0.0f;
    }
}

int GameRun::diamonds() const {
    return engine::Store().GetInt(Korvel::StorageKeys::kDiamond, 0);
}
int GameRun::damageLevel() const {
    return engine::Store().GetInt(Korvel::StorageKeys::kDamageLevel, 1);
}
int GameRun::rangeLevel() const {
    return engine::Store().GetInt(Korvel::StorageKeys::kMaxThrowLevel, 1);
}
int GameRun::incomeLevel() const {
    return engine::Store().GetInt(Korvel::StorageKeys::kIncomeLevel, 1);
}
int GameRun::levelsWon() const {
    return engine::Store().GetInt(Korvel::StorageKeys::kMaxFinishedLevel, 0);
}

} // namespace balance
