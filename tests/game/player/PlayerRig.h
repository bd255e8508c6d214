// A small game scene built in code for the runner's tests: the game motor, the level manager (with
// its outcome hub and run record), the upgrades, a blade pool, a straight 100-unit path along +z,
// the runner with its hands and thrower, and the camera rig. Frames run at 60 per second with
// scripted pointer input.
#pragma once

#include <algorithm>
#include <functional>
#include <string>

#include "engine/EngineScope.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/fx/Camera.h"
#include "engine/fx/LineRenderer.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/input/Input.h"
#include "engine/path/PathFollower.h"
#include "engine/path/PathSpline.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rope/Rope.h"
#include "engine/rope/RopeConnection.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/MemoryStore.h"
#include "game/hub/GameMotor.h"
#include "game/hub/LevelManager.h"
#include "game/level/PoolingManager.h"
#include "game/player/CameraController.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerMovementController.h"
#include "game/player/ProjectileController.h"
#include "game/player/ProjectileThrower.h"
#include "game/upgrades/UpgradesManager.h"

namespace PlayerTest {

// Construction only installs the store, the log sink and the layer names, so a test can write
// stored values before Start builds the objects and runs the first frame. The object pointers are
// null until then and afterwards point into the scene, which owns what they name. From there a
// test drives the game through Frame and the helpers built on it, then reads the captured log, the
// store and the components.
struct PlayerRig {
    engine::EngineScope scope;
    engine::Scene scene;
    engine::MemoryStore store;
    engine::CaptureSink log;

    Korvel::GameMotor* motor = nullptr;
    Korvel::LevelManager* level = nullptr;
    Korvel::UpgradesManager* upgrades = nullptr;
    Korvel::PoolingManager* pool = nullptr;
    engine::PathSpline* spline = nullptr;
    engine::Object* player = nullptr;
    engine::PathFollower* follower = nullptr;
    Korvel::PlayerMovementController* movement = nullptr;
    Korvel::PlayerController* runner = nullptr;
    Korvel::ProjectileThrower* thrower = nullptr;
    engine::LineRenderer* aimLine = nullptr;
    engine::Object* endLevel = nullptr;
    engine::Object* cameraRig = nullptr;
    Korvel::CameraController* camera = nullptr;

    PlayerRig() {
        // A fixed seed makes the random draws the same on each run.
        engine::Random::Seed(11);
        engine::SetStore(&store);
        engine::Log::AddSink(&log);
        scene.SetLayerNames({"Default", "Player", "Blade", "Obstacle", "LevelFinish", "Gate"});
    }
    // The sink is unregistered here because this body runs before the log member is destroyed;
    // otherwise the logger would keep a dangling pointer.
    ~PlayerRig() { engine::Log::RemoveSink(&log); }

    int Layer(const char* name) const { return scene.LayerFromName(name); }

    // Creates the whole scene and wires its references by hand, as no scene file is loaded. Start
    // calls it once; a second call would add a second set of objects and repoint the members to
    // it.
    void Build() {
        motor = scene.CreateObject("GameMotor").AddComponent<Korvel::GameMotor>();
        upgrades = scene.CreateObject("Upgrades").AddComponent<Korvel::UpgradesManager>();

        engine::Object& blade = scene.CreateTemplate("Blade");
        blade.SetLayer(Layer("Blade"));
        auto* bladeController = blade.AddComponent<Korvel::ProjectileController>();
        blade.AddComponent<engine::BoxCollider>()->isTrigger = true;
        blade.AddComponent<engine::Rigidbody>()->isKinematic = true;
        auto* rope = blade.AddComponent<engine::Rope>();
        blade.AddComponent<engine::RopeConnection>();
        // One child per model, added in index order, so bladeBodies[i] carries mesh "blade" plus
        // i. BladeTest relies on this when it expects only entry 0 to be active at level 1.
        for (int i = 0; i < Korvel::ProjectileController::kModelCount; ++i) {
            engine::Object& model = scene.CreateTemplate("Model" + std::to_string(i), &blade.transform());
            model.AddComponent<engine::MeshRenderer>()->mesh = "blade" + std::to_string(i);
            bladeController->bladeBodies.push_back(&model);
        }
        bladeController->AssignRope(rope);

        pool = scene.CreateObject("Pool").AddComponent<Korvel::PoolingManager>();
        pool->listObjectsToPool = {Korvel::PoolObject{"Blades", "Blade", {&blade}, 4, true}};

        engine::Object& path = scene.CreateObject("Path");
        spline = path.AddComponent<engine::PathSpline>();
        // The points lie on one line at z 0, 50 and 100, so a fraction of the path reads directly
        // as a z position: 0.02 is z 2.
        engine::PathPoint a, b, c;
        a.position = {0.0f, 0.0f, 0.0f};
        b.position = {0.0f, 0.0f, 50.0f};
        c.position = {0.0f, 0.0f, 100.0f};
        spline->SetPoints({a, b, c});

        endLevel = &scene.CreateObject("EndLevel");
        // The origin from which a win is measured: an enemy at z 36 gives a stored distance of 6.
        endLevel->transform().SetPosition({0.0f, 0.0f, 30.0f});

        // Created ahead of the runner and thrower, the same order ObjectsWorld keeps so that
        // pooled blades are given back before those two take theirs.
        level = scene.CreateObject("LevelManager").AddComponent<Korvel::LevelManager>();

        player = &scene.CreateObject("Player");
        player->SetLayer(Layer("Player"));
        follower = player->AddComponent<engine::PathFollower>();
        follower->spline = spline; // authored: the runner stands at the start from its creation
        follower->startPercent = 0.02f;
        movement = player->AddComponent<Korvel::PlayerMovementController>();
        movement->firstSpline = spline;
        player->AddComponent<engine::Rigidbody>()->isKinematic = true;
        // Half a unit deep, so from z 2 the runner meets a wall of the same depth at z 6 after 3.5
        // units, which is 30 frames at 7 units per second.
        player->AddComponent<engine::BoxCollider>()->size = {0.5f, 2.0f, 0.5f};
        engine::Object& model = scene.CreateObject("Model", &player->transform());
        model.AddComponent<engine::Animator>();
        engine::Object& handR = scene.CreateObject("HandR", &model.transform());
        handR.transform().SetLocalPosition({0.4f, 1.0f, 0.2f});
        // The runner is given this point rather than the hand itself, and the blade's rope is
        // expected to be tied to the point's parent, so the extra level must stay.
        engine::Object& pointR = scene.CreateObject("RightHandPoint", &handR.transform());
        engine::Object& handL = scene.CreateObject("HandL", &model.transform());
        handL.transform().SetLocalPosition({-0.4f, 1.0f, 0.2f});
        engine::Object& pointL = scene.CreateObject("LeftHandPoint", &handL.transform());
        engine::Object& weapon = scene.CreateObject("Thrower", &player->transform());
        aimLine = weapon.AddComponent<engine::LineRenderer>();
        thrower = weapon.AddComponent<Korvel::ProjectileThrower>();
        runner = player->AddComponent<Korvel::PlayerController>();
        runner->projectileThrower = thrower;
        runner->rightHand = &pointR;
        runner->leftHand = &pointL;
        runner->goEndLevelManager = endLevel;

        cameraRig = &scene.CreateObject("CameraRig");
        // With the runner starting at z 2, a rig at z -8 gives the -10 offset the camera test
        // expects.
        cameraRig->transform().SetPosition({0.0f, 6.0f, -8.0f});
        cameraRig->transform().SetLocalEulerAngles({25.0f, 0.0f, 0.0f});
        // Left at the rig's origin, so its local position is zero whenever no shake displaces it.
        engine::Object& lens = scene.CreateObject("MainCamera", &cameraRig->transform());
        lens.SetTag("MainCamera");
        lens.AddComponent<engine::Camera>();
        camera = cameraRig->AddComponent<Korvel::CameraController>();
    }

    // Builds, starts and runs the first frame: the level manager prepares and starts a game.
    void Start() {
        Build();
        scene.Start();
        Frame();
    }

    // The input runs after the input system has begun its frame and before the scene's frame, so a
    // scripted press belongs to the frame the scene then plays. An empty function means no input.
    void Frame(const std::function<void()>& input = {}) {
        engine::Input::BeginFrame();
        if (input) input();
        scene.Frame(1.0 / 60.0);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    // Takes one frame itself, and the pointer stays down until Release, so a pull can be held with
    // Frames in between.
    void Press() {
        Frame([] { engine::Input::PointerDown(400.0f, 600.0f); });
    }
    void Release() {
        Frame([] { engine::Input::PointerUp(); });
    }

    // Counts whole lines equal to the text, not lines containing it, since construction or the
    // last ClearLog.
    int Lines(const std::string& line) const {
        return static_cast<int>(std::count(log.lines.begin(), log.lines.end(), line));
    }
    void ClearLog() { log.lines.clear(); }
    // Valid only after Start, and i must be below the number of blades the thrower holds.
    engine::Object* Blade(size_t i) const { return thrower->objectsToThrow[i]; }
};

} // namespace PlayerTest
