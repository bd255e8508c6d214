#include "app/balance/GameRun.h"

#include <algorithm>
#include <functional>
#include <string_view>

#include "app/session/AssetRoot.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoading.h"
#include "engine/scene/Transform.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/UiHooks.h"
#include "game/storage/StorageKeys.h"

namespace balance {

namespace {

constexpr std::string_view kDeadLine = "Player entered DeadState";
constexpr std::string_view kWinLine = "Player entered LevelWinState";

class NoteSink : public engine::LogSink {
public:
    explicit NoteSink(std::function<void(std::string_view)> seen) : seen_(std::move(seen)) {}
    void Write(std::string_view line) override { seen_(line); }

private:
    std::function<void(std::string_view)> seen_;
};

float WorldZ(engine::Scene& scene, std::string_view path) {
    engine::Object* o = scene.Find(path);
    return o ? o->transform().position().z : 0.0f;
}

} // namespace

struct GameRun::Impl {
    engine::MemoryStore store;
    std::unique_ptr<NoteSink> sink;
    bool loaded = false;
};

GameRun::GameRun(const InstallState& install, uint64_t seed, double frameTime)
    : impl_(std::make_unique<Impl>()), frameTime_(frameTime) {
    namespace keys = Korvel::StorageKeys;
    engine::Time::Reset();
    engine::Input::Reset();
    engine::ui::InstallInputHooks();
    engine::Platform::SetKind(engine::PlatformKind::Headless);
    engine::Random::Seed(seed);
    impl_->store.SetInt(keys::kMaxFinishedLevel, install.levelsWon);
    impl_->store.SetInt(keys::kDamageLevel, install.damageLevel);
    impl_->store.SetInt(keys::kMaxThrowLevel, install.rangeLevel);
    impl_->store.SetInt(keys::kIncomeLevel, install.incomeLevel);
    impl_->store.SetInt(keys::kDiamond, install.diamonds);
    engine::SetStore(&impl_->store);
    impl_->sink = std::make_unique<NoteSink>([this](std::string_view line) { Observe(line); });
    engine::Log::AddSink(impl_->sink.get());

    engine::SceneManager::SetAssetRoot(FindAssetRoot());
    impl_->loaded = true;
    if (!engine::SceneManager::Load("game", error_)) return;
    ok_ = true;
}

GameRun::~GameRun() {
    if (impl_->loaded) engine::SceneManager::UnloadAll();
    engine::Log::RemoveSink(impl_->sink.get());
    engine::SetStore(nullptr);
    engine::Input::Reset();
    engine::Time::Reset();
    engine::Platform::Reset();
}

void GameRun::BeginFrame() {
    engine::Input::BeginFrame();
}

void GameRun::Step() {
    engine::Time::BeginFrame(frameTime_);
    engine::SceneManager::Frame();
    time_ += frameTime_;
    if (engine::SceneManager::failed()) {
        ok_ = false;
        error_ = engine::SceneManager::error();
    }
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
    return impl_->store.GetInt(Korvel::StorageKeys::kDiamond, 0);
}
int GameRun::damageLevel() const {
    return impl_->store.GetInt(Korvel::StorageKeys::kDamageLevel, 1);
}
int GameRun::rangeLevel() const {
    return impl_->store.GetInt(Korvel::StorageKeys::kMaxThrowLevel, 1);
}
int GameRun::incomeLevel() const {
    return impl_->store.GetInt(Korvel::StorageKeys::kIncomeLevel, 1);
}
int GameRun::levelsWon() const {
    return impl_->store.GetInt(Korvel::StorageKeys::kMaxFinishedLevel, 0);
}

} // namespace balance
