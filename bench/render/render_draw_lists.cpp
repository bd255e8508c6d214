// Building one frame's draw lists (CPU only, no GL). Two scenes: the game scene itself on level 15
// (the longest), run a number of seconds into the level with four blades thrown again and again,
// and a hand-built long level with four blades in flight on their ropes, particle bursts, world
// health labels and the in-run HUD. Each reports the draw calls the frame would take, the mesh
// instances batched into them and the objects the walk visited.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/EngineScope.h"
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/data/SceneLoader.h"
#include "engine/fx/Camera.h"
#include "engine/fx/LineRenderer.h"
#include "engine/fx/Material.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/SpriteRenderer.h"
#include "engine/fx/StickFigureRenderer.h"
#include "engine/fx/TextMeshLabel.h"
#include "engine/input/Input.h"
#include "engine/render/SceneDraw.h"
#include "engine/rope/Rope.h"
#include "engine/rope/RopeConnection.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/player/PlayerController.h"
#include "game/player/ProjectileThrower.h"
#include "game/storage/StorageKeys.h"

namespace {

using namespace engine;

// The scene takes ownership of the material, so the returned pointer is good only while the scene
// keeps that asset. The static_cast gives back the type that AddAsset's reference no longer
// carries, and it holds because the object made here is a Material.
Material* AddMaterial(Scene& s, const std::string& name, const Color& c) {
    auto m = std::make_unique<Material>();
    m->name = name;
    m->shader = "toon";
    m->SetColor("_Color", c);
    return static_cast<Material*>(&s.AddAsset(std::move(m)));
}

// The renderer gets exactly one material, which may be shared with other renderers; size scales
// the named mesh and defaults to 1 on each axis.
MeshRenderer* AddMesh(Object& o, const char* mesh, Material* m, Vec3 size = Vec3(1.0f)) {
    auto* r = o.AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->size = size;
    r->materials = {m};
    return r;
}

StickFigureRenderer* AddFigure(Object& o, Material* m) {
    auto* r = o.AddComponent<StickFigureRenderer>();
    r->materials = {m};
    return r;
}

// Tints one renderer through a property block and leaves its Material alone, so all 85 enemies can
// share one material and still differ in colour. _SColor is c at 60 percent with alpha fixed at 1:
// an enemy with 10 health has c = (1, 0.4, 0.3), which gives (0.6, 0.24, 0.18).
void Colour(Renderer& r, const Color& c) {
    MaterialPropertyBlock b;
    b.SetColor("_Color", c);
    b.SetColor("_HColor", c);
    b.SetColor("_SColor", {c.r * 0.6f, c.g * 0.6f, c.b * 0.6f, 1.0f});
    b.SetColor("_RimColor", {1.0f, 0.8f, 0.8f, 1.0f});
    r.SetPropertyBlock(b);
}

// The longest level: 300 m of path, 60 enemies in lanes, 25 gauntlet enemies, 12 gates, 45
// diamonds, the runner and four blades in flight.
std::unique_ptr<Scene> BuildLevel() {
    auto scene = std::make_unique<Scene>("bench");
    Scene& s = *scene;
    Material* ground = AddMaterial(s, "Ground", {0.5f, 0.8f, 0.4f, 1.0f});
    Material* path = AddMaterial(s, "Path", {0.95f, 0.9f, 0.8f, 1.0f});
    Material* obstacle = AddMaterial(s, "Obstacle", {1.0f, 0.3f, 0.3f, 1.0f});
    Material* player = AddMaterial(s, "Player", {0.2f, 0.5f, 1.0f, 1.0f});
    Material* blade = AddMaterial(s, "Blade", {0.85f, 0.9f, 1.0f, 1.0f});
    Material* gem = AddMaterial(s, "Diamond", {0.3f, 0.9f, 1.0f, 1.0f});
    // The one material of this level whose colour has an alpha below 1.
    Material* gate = AddMaterial(s, "Gate", {0.3f, 0.8f, 1.0f, 0.6f});

    Object& cam = s.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>();
    cam.transform().SetPosition({0.0f, 9.0f, -8.0f});
    cam.transform().SetEulerAngles({35.0f, 0.0f, 0.0f});

    Object& level = s.CreateObject("Level");
    // Thirty tiles, each 10 long and placed 10 apart, cover the 300 m without a gap; their centres
    // run from z = 0 to z = 290.
    for (int i = 0; i < 30; ++i) {
        Object& g = s.CreateObject("Ground", &level.transform());
        g.transform().SetPosition({0.0f, -0.5f, i * 10.0f});
        AddMesh(g, "box", ground, {20.0f, 1.0f, 10.0f});
        Object& p = s.CreateObject("Path", &level.transform());
        p.transform().SetPosition({0.0f, -0.49f, i * 10.0f});
        // This is the height the ground keeps. Both boxes are 1 high, so centres at -0.52 and
        // -0.49 put the path's top 0.03 above the ground's. At equal heights the two faces would
        // lie in one plane and compete for the same depth.
        g.transform().SetPosition({0.0f, -0.52f, i * 10.0f});
        AddMesh(p, "box", path, {4.0f, 1.0f, 10.0f});
    }
    // The health value drives both the label and the tint: green rises by 0.01 a point, from 0.31
    // at 1 health to 0.64 at 34. The label is a child of the enemy, so its height of 2.4 is
    // relative to the enemy's own position.
    auto enemy = [&](const Vec3& at, int hp) {
        Object& e = s.CreateObject("Enemy", &level.transform());
        e.transform().SetPosition(at);
        e.transform().SetEulerAngles({0.0f, 180.0f, 0.0f});
        Colour(*AddFigure(e, obstacle), {1.0f, 0.3f + 0.01f * hp, 0.3f, 1.0f});
        e.AddComponent<Animator>();
        Object& label = s.CreateObject("Health", &e.transform());
        label.transform().SetLocalPosition({0.0f, 2.4f, 0.0f});
        label.AddComponent<TextMeshLabel>()->SetText(std::to_string(hp));
    };
    // Three lanes at x = -1.5, 0 and 1.5, with an enemy every 4 m from z = 15 to z = 251 and
    // health cycling from 1 to 9. For i = 10 this gives x = 0, z = 55 and health 2.
    for (int i = 0; i < 60; ++i)
        enemy({-1.5f + (i % 3) * 1.5f, 0.0f, 15.0f + i * 4.0f}, 1 + i % 9);
    // The gauntlet stands behind the last lane enemy. i / 5 is an integer division that picks the
    // row and i % 5 picks the column, so five rows of five fill z = 260 to 276. For i = 13 this
    // gives x = 1, z = 268 and health 23.
    for (int i = 0; i < 25; ++i)
        enemy({-2.0f + (i % 5) * 1.0f, 0.0f, 260.0f + (i / 5) * 4.0f}, 10 + i);
    // Even gates stand on the left and odd ones on the right, 20 m apart from z = 20 to z = 240.
    // Each brings three things to draw: its mesh, a sprite and a text label.
    for (int i = 0; i < 12; ++i) {
        Object& g = s.CreateObject("Gate", &level.transform());
        g.transform().SetPosition({i % 2 ? 1.2f : -1.2f, 0.0f, 20.0f + i * 20.0f});
        AddMesh(g, "gate", gate, {2.2f, 2.5f, 0.2f});
        Object& icon = s.CreateObject("Icon", &g.transform());
        icon.transform().SetLocalPosition({0.0f, 1.6f, 0.0f});
        icon.AddComponent<SpriteRenderer>()->sprite = "shuriken";
        Object& text = s.CreateObject("Label", &g.transform());
        text.transform().SetLocalPosition({0.0f, 0.9f, 0.0f});
        text.AddComponent<TextMeshLabel>()->SetText("+10 RANGE");
    }
    for (int i = 0; i < 45; ++i) {
        Object& d = s.CreateObject("Diamond", &level.transform());
        d.transform().SetPosition({-1.0f + (i % 3), 0.6f, 12.0f + i * 5.0f});
        AddMesh(d, "diamond", gem, Vec3(0.5f));
    }

    Object& runner = s.CreateObject("Player");
    AddFigure(runner, player);
    runner.AddComponent<Animator>();
    // The four hands share one local position and follow the runner as children. The blades have
    // no parent, so the rope is what joins each to its hand. Each blade names a mesh of its own,
    // blade0 to blade3, though all share one material.
    for (int b = 0; b < 4; ++b) {
        Object& hand = s.CreateObject("Hand", &runner.transform());
        hand.transform().SetLocalPosition({0.3f, 1.2f, 0.2f});
        Object& bl = s.CreateObject("Blade");
        bl.transform().SetPosition({-1.5f + b, 1.0f, 6.0f + b});
        AddMesh(bl, ("blade" + std::to_string(b)).c_str(), blade, {1.0f, 0.1f, 1.0f});
        auto* rope = hand.AddComponent<Rope>();
        rope->length = 8.0f;
        rope->particleCount = 16;
        hand.AddComponent<RopeConnection>()->SetTarget(&bl.transform());
    }
    Object& aim = s.CreateObject("Aim", &runner.transform());
    auto* line = aim.AddComponent<LineRenderer>();
    line->positions = {{0.0f, 0.1f, 0.5f}, {0.0f, 0.1f, 10.0f}};
    line->width = 0.3f;
    for (int p = 0; p < 3; ++p) {
        Object& fx = s.CreateObject("Burst");
        fx.transform().SetPosition({0.0f, 1.0f, 10.0f + p * 3.0f});
        auto* ps = fx.AddComponent<ParticleSystem>();
        ps->looping = true;
        // At this rate the half second simulated below adds about 30 particles to the burst of 30,
        // which stays just under the cap of 64.
        ps->rate = 60.0f;
        ps->burstCount = 30;
        ps->maxParticles = 64;
    }

    // The in-run HUD: level bar with its fill and labels, diamond counter, exit button.
    Object& canvasObject = s.CreateObject("Canvas");
    canvasObject.AddComponent<ui::Canvas>();
    // Makes a child of the canvas whose two anchors are the same point, and returns the object so
    // that the caller can chain on the component that shows something.
    auto add = [&](const char* name, Vec2 anchor, Vec2 pos, Vec2 size) -> Object& {
        Object& o = s.CreateObject(name, &canvasObject.transform());
        auto* r = o.AddComponent<ui::UiRect>();
        r->anchorMin = r->anchorMax = anchor;
        r->anchoredPosition = pos;
        r->size = size;
        return o;
    };
    add("Bar", {0.5f, 0.0f}, {0.0f, 80.0f}, {700.0f, 50.0f}).AddComponent<ui::Image>()->sprite = "roundrect";
    auto* fill = add("Fill", {0.5f, 0.0f}, {0.0f, 80.0f}, {700.0f, 50.0f}).AddComponent<ui::Image>();
    fill->imageType = ui::ImageType::Filled;
    fill->fillAmount = 0.4f;
    add("Level", {0.5f, 0.0f}, {0.0f, 150.0f}, {600.0f, 80.0f}).AddComponent<ui::Text>()->SetText("LEVEL 12");
    add("Gem", {1.0f, 0.0f}, {-200.0f, 230.0f}, {60.0f, 60.0f}).AddComponent<ui::Image>()->sprite = "gem";
    add("Gems", {1.0f, 0.0f}, {-100.0f, 230.0f}, {140.0f, 60.0f}).AddComponent<ui::Text>()->SetText("1250");
    add("Exit", {0.0f, 0.0f}, {90.0f, 230.0f}, {100.0f, 100.0f}).AddComponent<ui::Image>()->sprite = "cross";
    s.System<ui::UiSystem>();
    s.Start();
    // Half a second of simulated time, run once here. The benchmark does not step this scene
    // again, so the state these frames leave is what each iteration draws.
    for (int f = 0; f < 30; ++f)
        s.Frame(1.0 / 60.0); // ropes settle, particles fill in
    return scene;
}

// The scene stands still during the timed loop, so each iteration walks the same objects and
// builds into the same list. The counters are read after the loop and describe the last build.
void BM_BuildDrawList(benchmark::State& state) {
    // Has to come before the other locals and the screen size: its constructor resets Input, which
    // would undo that size. Being the first local, it is also destroyed last, after the scene.
    EngineScope scope;
    Input::SetScreenSize({540.0f, 960.0f});
    auto scene = BuildLevel();
    render::Atlas atlas;
    render::Font font;
    font.Load(std::string(TB_SOURCE_DIR) + "/assets/fonts/DejaVuSans-Bold.ttf", atlas);
    render::SceneDraw draw(atlas, font);
    render::DrawList list;
    const std::vector<Scene*> scenes{scene.get()};
    for (auto _ : state) {
        draw.Build(scenes, {540.0f, 960.0f}, list);
        benchmark::DoNotOptimize(list.instances.data());
    }
    state.counters["draw_calls"] = list.PlannedDrawCalls();
    state.counters["mesh_instances"] = static_cast<double>(list.instances.size());
    state.counters["batches"] = static_cast<double>(list.batches.size());
    state.counters["objects"] = draw.objectsVisited();
}
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMicrosecond);

// The game scene on level 15, played for the given number of seconds: the runner is started, then
// aims for a few frames whenever the blades are back and lets go, so blades and ropes are out.
class Level15 {
public:
    // Plays the level up to the moment to be measured. Each early return leaves thrower_ null,
    // which ok() reports as failure, so a caller has to check ok() before using the scene.
    explicit Level15(int seconds) {
        Input::SetScreenSize({540.0f, 960.0f});
        // The seed, the store and the screen size are set after scope_ has been constructed,
        // because its reset would wipe them, and before the scene loads and starts. With 14 as the
        // last finished level, the game goes on to level 15.
        Random::Seed(7);
        SetStore(&store_);
        store_.SetInt(Korvel::StorageKeys::kMaxFinishedLevel, 14);
        store_.SetInt(Korvel::StorageKeys::kDamageLevel, 40); // the blades cut through, the run goes on
        const std::string source = TB_SOURCE_DIR;
        if (!LoadSceneFile(source + "/assets/scenes/game.json", scene_, "assets/scenes/game.json").ok) return;
        scene_.Start();
        Frame(false); // the level manager prepares the first game
        Frame(true);  // the first press starts the run
        Frame(false);
        auto* runner = Korvel::PlayerController::Instance();
        thrower_ = runner ? runner->projectileThrower : nullptr;
        if (!thrower_) return;
        thrower_->AddDualShot();
        thrower_->AddSpreadShot();
        for (int f = 0; f < seconds * 60; ++f) {
            // The states are read before the step, so they are those the previous frame left. An
            // idle thrower gets the finger down; once it aims, aimFrames_ counts 1 to 9 with the
            // finger held and the tenth aiming frame lifts it. After that down_ is false, which
            // stops the count and keeps the finger up until the thrower is idle again. Any frame
            // that does not aim sets the count back to 0.
            const bool idle = thrower_->CurrentState == &thrower_->IdleState;
            const bool aiming = thrower_->CurrentState == &thrower_->ThrowState;
            Frame(idle || (aiming && down_ && ++aimFrames_ < 10));
            if (!aiming) aimFrames_ = 0;
        }
    }
    // Clears the scene while every member is still alive. The members then go in reverse order:
    // scene_, store_ and last scope_, whose destructor takes the store pointer out of the engine.
    ~Level15() { scene_.Clear(); }
    bool ok() const { return thrower_ != nullptr; }
    Scene& scene() { return scene_; }

private:
    // Turns a held or lifted finger into events: a press or release is raised only when fingerDown
    // differs from down_, so holding it for ten frames makes one press. The event falls between
    // Input::BeginFrame and the scene's step, in time for that same frame.
    void Frame(bool fingerDown) {
        Input::BeginFrame();
        if (fingerDown && !down_) Input::PointerDown(270.0f, 700.0f);
        if (!fingerDown && down_) Input::PointerUp();
        down_ = fingerDown;
        scene_.Frame(1.0 / 60.0);
    }

    EngineScope scope_; // first: outlives the scene and the store
    MemoryStore store_;
    Scene scene_{"game"};
    Korvel::ProjectileThrower* thrower_ = nullptr;
    bool down_ = false;
    int aimFrames_ = 0;
};

// The argument is the seconds of play, so 20 means 1200 frames, all run in the constructor and
// outside the timing. The loop then measures a scene that no longer moves.
void BM_BuildDrawListsLevel15(benchmark::State& state) {
    Level15 game(static_cast<int>(state.range(0)));
    if (!game.ok()) {
        state.SkipWithError("the game scene did not load or has no runner");
        return;
    }
    render::Atlas atlas;
    render::Font font;
    font.Load(std::string(TB_SOURCE_DIR) + "/assets/fonts/DejaVuSans-Bold.ttf", atlas);
    render::SceneDraw draw(atlas, font);
    render::DrawList list;
    const std::vector<Scene*> scenes{&game.scene()};
    for (auto _ : state) {
        draw.Build(scenes, {540.0f, 960.0f}, list);
        benchmark::DoNotOptimize(list.instances.data());
    }
    state.counters["draw_calls"] = list.PlannedDrawCalls();
    state.counters["mesh_instances"] = static_cast<double>(list.instances.size());
    state.counters["objects"] = draw.objectsVisited();
    // Shows how far the runner had come when the lists were built. Instance() was not null when
    // ok() passed, and the scene has not been stepped since.
    state.counters["runner_z"] = Korvel::PlayerController::Instance()->transform().position().z;
}
// Seconds into the level: its start (everything ahead), the middle and near the gauntlet.
BENCHMARK(BM_BuildDrawListsLevel15)->Arg(1)->Arg(10)->Arg(20)->Unit(benchmark::kMicrosecond);

} // namespace
