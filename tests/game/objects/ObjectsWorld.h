// A small playing game built in code for the level-object tests: the state machine, the level
// manager with its hub and run record, the upgrades, a blade pool, and the runner with its thrower.
// After Start() the first frame has prepared and started a game (PLAYING, one blade held) and the
// runner has been set going. Enemies, gates and diamonds are added by the tests afterwards.
#pragma once

#include <string>

#include "engine/EngineScope.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/data/SceneLoader.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/SpriteRenderer.h"
#include "engine/fx/TextMeshLabel.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/MemoryStore.h"
#include "game/hub/GameMotor.h"
#include "game/hub/LevelManager.h"
#include "game/level/PoolingManager.h"
#include "game/objects/CollectibleController.h"
#include "game/objects/EnemyController.h"
#include "game/objects/EnemyUIController.h"
#include "game/objects/GateController.h"
#include "game/player/PlayerController.h"
#include "game/player/ProjectileController.h"
#include "game/player/ProjectileThrower.h"
#include "game/upgrades/UpgradesManager.h"

namespace objects_test {

struct ObjectsWorld {
    engine::EngineScope scope;
    engine::MemoryStore store;
    engine::Scene scene;
    engine::LoadResult loaded;
    Korvel::GameMotor* motor = nullptr;
    Korvel::LevelManager* level = nullptr;
    Korvel::UpgradesManager* upgrades = nullptr;
    Korvel::PlayerController* runner = nullptr;
    Korvel::ProjectileThrower* thrower = nullptr;
    engine::Collider* runnerCollider = nullptr;

    // With a templates file, the game's layers and those templates are loaded first (see `loaded`).
    explicit ObjectsWorld(const char* sceneFile = nullptr) {
        engine::SetStore(&store);
        if (sceneFile)
            loaded = engine::LoadSceneText(
                std::string(
                    R"({"layers": ["Default", "Player", "Blade", "Obstacle", "LevelFinish", "Gate"],)") +
                    R"("assets": [{"include": "assets/scenes/game/level_materials.json"},)" +
                    R"({"include": "assets/scenes/game/object_materials.json"}],)" +
                    R"("templates": [{"include": ")" + sceneFile + R"("}]})",
                scene, "objects-test", engine::LoadOptions{TB_SOURCE_DIR, true});
        else
            scene.SetLayerNames({"Default", "Player", "Blade", "Obstacle", "LevelFinish", "Gate"});

        motor = scene.CreateObject("GameMotor").AddComponent<Korvel::GameMotor>();
        // The level manager comes first, as in the game scene: its prepare-new-game work (which
        // gives the pool's copies back) runs before the runner and the thrower take theirs.
        level = scene.CreateObject("Level").AddComponent<Korvel::LevelManager>();
        upgrades = scene.CreateObject("Upgrades").AddComponent<Korvel::UpgradesManager>();

        engine::Object& blade = scene.CreateTemplate("Blade");
        blade.SetLayer(Layer("Blade"));
        blade.AddComponent<Korvel::ProjectileController>();
        blade.AddComponent<engine::BoxCollider>()->isTrigger = true;
        blade.AddComponent<engine::Rigidbody>();
        auto* pool = scene.CreateObject("Pool").AddComponent<Korvel::PoolingManager>();
        Korvel::PoolObject group;
        group.strObjectGroup = "Blades";
        group.strLayerName = "Blade";
        group.goToBePooled = {&blade};
        group.nCount = 1;
        group.bExpandableList = true;
        pool->listObjectsToPool.push_back(group);

        engine::Object& player = scene.CreateObject("Player");
        player.SetLayer(Layer("Player"));
        runnerCollider = player.AddComponent<engine::BoxCollider>();
        player.AddComponent<engine::Rigidbody>();
        engine::Object& right = scene.CreateObject("RightHand", &player.transform());
        engine::Object& left = scene.CreateObject("LeftHand", &player.transform());
        thrower =
            scene.CreateObject("Thrower", &player.transform()).AddComponent<Korvel::ProjectileThrower>();
        runner = player.AddComponent<Korvel::PlayerController>();
        runner->projectileThrower = thrower;
        runner->rightHand = &right;
        runner->leftHand = &left;
    }

    int Layer(const char* name) const { return scene.LayerFromName(name); }

    // First frame: the game is prepared and started; the runner is set going.
    void Start() {
        scene.Start();
        scene.Frame();
        runner->bIsEnabled = true;
    }

    void SetLevel(int n) { level->datas->nLevelNumber = n; }
    int RunDiamonds() const { return level->controller->CurrentDiamondAmount(); }

    // Objects of a template tree (no lifecycle until copied) or of the running scene.
    engine::Object& Child(bool inTemplate, const char* name, engine::Object* parent) {
        engine::Transform* p = parent ? &parent->transform() : nullptr;
        return inTemplate ? scene.CreateTemplate(name, p) : scene.CreateObject(name, p);
    }
    engine::ParticleSystem* Effect(bool inTemplate, const char* name, engine::Object& parent) {
        auto* ps = Child(inTemplate, name, &parent).AddComponent<engine::ParticleSystem>();
        ps->playOnAwake = false;
        ps->Stop(true); // a live object's system has already played on activation
        return ps;
    }

    // A diamond of value 1 with a trigger, a body and its two effects.
    Korvel::CollectibleController* MakeDiamond(const char* name, engine::Object* parent = nullptr,
                                               bool inTemplate = false) {
        engine::Object& o = Child(inTemplate, name, parent);
        if (!parent) o.transform().SetPosition(engine::Vec3(0.0f, 0.0f, 50.0f)); // away from the runner
        o.AddComponent<engine::SphereCollider>()->isTrigger = true;
        auto* diamond = o.AddComponent<Korvel::CollectibleController>();
        diamond->collectibleBody = &Child(inTemplate, "Body", &o);
        diamond->diamondCollectParticle = Effect(inTemplate, "Collect", o);
        diamond->diamondIdleParticle = Effect(inTemplate, "Idle", o);
        return diamond;
    }

    // The enemy template, shaped like the authored one: its collider, the enemy and its label
    // keeper, the figure with its animator, the label, the effects and an inactive diamond.
    engine::Object& EnemyTemplate() {
        if (enemyTemplate) return *enemyTemplate;
        engine::Object& o = scene.CreateTemplate("Enemy");
        enemyTemplate = &o;
        o.SetLayer(Layer("Obstacle"));
        o.AddComponent<engine::CapsuleCollider>();
        auto* enemy = o.AddComponent<Korvel::EnemyController>();
        auto* ui = o.AddComponent<Korvel::EnemyUIController>();
        engine::Object& body = Child(true, "Body", &o);
        body.AddComponent<engine::Animator>();
        engine::Object& canvas = Child(true, "Canvas", &o);
        ui->enemyHealthText = canvas.AddComponent<engine::TextMeshLabel>();
        Korvel::CollectibleController* diamond = MakeDiamond("Diamond", &o, true);
        diamond->object().SetActive(false);
        enemy->body = &body;
        enemy->enemyCanvas = &canvas;
        enemy->collectible = &diamond->object();
        enemy->particleSwordImpactPurple = Effect(true, "HitPurple", o);
        enemy->particleSwordImpactGold = Effect(true, "HitGold", o);
        enemy->deathParticle = Effect(true, "Death", o);
        return o;
    }

    // A copy of the enemy template; its first frame runs on the next frame.
    Korvel::EnemyController* MakeEnemy(bool dropsDiamond = false, int health = 2) {
        engine::Object& copy =
            scene.CreateCopy(EnemyTemplate(), engine::Vec3(0.0f, 0.0f, 20.0f), engine::IdentityQuat());
        auto* enemy = copy.GetComponent<Korvel::EnemyController>();
        enemy->willDropCollectible = dropsDiamond;
        enemy->healthPoint = health;
        return enemy;
    }

    engine::Object* enemyTemplate = nullptr;

    Korvel::ProjectileController* HeldBlade(size_t i) const {
        return thrower->objectsToThrow.at(i)->GetComponent<Korvel::ProjectileController>();
    }
    engine::Collider& BladeCollider(size_t i) const {
        return *thrower->objectsToThrow.at(i)->GetComponent<engine::BoxCollider>();
    }
};

inline std::string LabelOf(Korvel::EnemyController& enemy) {
    return enemy.enemyUI->enemyHealthText->text;
}

} // namespace objects_test
