// Overlap detection of the physics world: enter and exit for every pairing of shapes (as trigger
// and as contact), the collision matrix, the Rigidbody rule, colliders switched off, objects
// deactivated or destroyed during an overlap and during the callbacks, and the queries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineScope.h"
#include "engine/core/Time.h"
#include "engine/data/Codecs.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Scene.h"

namespace {

using engine::Vec3;

std::vector<std::string> g_calls;

// Logs every trigger and contact callback as "<object>.<label> <kind> <other object>".
class ContactRecorder : public engine::Component {
    TB_COMPONENT(ContactRecorder)
public:
    std::string label = "r";
    bool switchOffOwnColliderOnEnter = false;
    static void DescribeFields(engine::Fields<ContactRecorder>&) {}
    void OnTriggerEnter(engine::Collider& other) override { Record("TriggerEnter", other); }
    void OnTriggerExit(engine::Collider& other) override { Record("TriggerExit", other); }
    void OnContactEnter(engine::Collider& other) override { Record("ContactEnter", other); }
    void OnContactExit(engine::Collider& other) override { Record("ContactExit", other); }

private:
    void Record(const char* kind, engine::Collider& other) {
        g_calls.push_back(object().name() + "." + label + " " + kind + " " + other.object().name());
        if (switchOffOwnColliderOnEnter && std::string(kind).ends_with("Enter"))
            object().GetComponent<engine::Collider>()->SetEnabled(false);
    }
};
TB_REGISTER_COMPONENT(ContactRecorder, 0)

enum class Kind { Sphere, Box, Capsule };

class Physics : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }

    engine::Object& Make(const std::string& name, Kind kind, Vec3 position, bool body = true,
                         bool trigger = false, engine::Transform* parent = nullptr) {
        auto& o = scene.CreateObject(name, parent);
        o.transform().SetLocalPosition(position);
        if (body) o.AddComponent<engine::Rigidbody>();
        engine::Collider* c = nullptr;
        switch (kind) {
        case Kind::Sphere:
            c = o.AddComponent<engine::SphereCollider>();
            break;
        case Kind::Box:
            c = o.AddComponent<engine::BoxCollider>();
            break;
        case Kind::Capsule:
            c = o.AddComponent<engine::CapsuleCollider>();
            break;
        }
        c->isTrigger = trigger;
        o.AddComponent<ContactRecorder>();
        return o;
    }
    void Step() { scene.Frame(engine::Time::kFixedStep); }
    std::vector<std::string> Calls() {
        std::vector<std::string> out;
        out.swap(g_calls);
        return out;
    }
    engine::PhysicsWorld& world() { return scene.System<engine::PhysicsWorld>(); }

    engine::EngineScope scope;
    engine::Scene scene{"physics"};
};

// Shapes: sphere radius 0.5, unit box, capsule radius 0.5 height 2 along y (B's axis given).
struct PairCase {
    const char* name;
    Kind a, b;
    int capsuleDirectionB;
    Vec3 rotationB;             // Euler degrees
    Vec3 overlapping, nearMiss; // B's positions; at nearMiss the bounds overlap but the shapes do not
};

const PairCase kPairs[] = {
    {"sphere-sphere", Kind::Sphere, Kind::Sphere, 1, {0, 0, 0}, {0.9f, 0, 0}, {0.75f, 0.75f, 0}},
    {"sphere-box", Kind::Sphere, Kind::Box, 1, {0, 0, 0}, {0.9f, 0, 0}, {0.9f, 0.9f, 0}},
    {"box-box", Kind::Box, Kind::Box, 1, {0, 0, 0}, {0.9f, 0.3f, 0}, {1.1f, 0, 0}},
    {"box-rotated box", Kind::Box, Kind::Box, 1, {0, 45, 0}, {1.1f, 0, 0}, {1.0f, 0, 1.0f}},
    {"capsule-sphere", Kind::Capsule, Kind::Sphere, 1, {0, 0, 0}, {0.9f, 0.4f, 0}, {0.8f, 1.3f, 0}},
    {"capsule-box", Kind::Capsule, Kind::Box, 1, {0, 0, 0}, {0.9f, 0, 0}, {0.9f, 1.4f, 0}},
    {"capsule-capsule", Kind::Capsule, Kind::Capsule, 0, {0, 0, 0}, {0, 1.4f, 0}, {1.3f, 1.3f, 0}},
};

TEST_F(Physics, EveryShapePairingEntersAndExitsAsTriggerOrContact) {
    for (const PairCase& c : kPairs)
        for (const bool trigger : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (trigger ? " trigger" : " contact"));
            scene.Clear();
            g_calls.clear();
            Make("A", c.a, {0, 0, 0});
            auto& b = Make("B", c.b, c.nearMiss, true, trigger);
            b.transform().SetLocalEulerAngles(c.rotationB);
            if (auto* capsule = b.GetComponent<engine::CapsuleCollider>())
                capsule->direction = c.capsuleDirectionB;
            scene.Start();
            Step();
            EXPECT_TRUE(Calls().empty()) << "near miss reported";
            const std::string enter = trigger ? "TriggerEnter" : "ContactEnter";
            const std::string exit = trigger ? "TriggerExit" : "ContactExit";
            b.transform().SetLocalPosition(c.overlapping);
            Step();
            EXPECT_EQ(Calls(), (std::vector<std::string>{"A.r " + enter + " B", "B.r " + enter + " A"}));
            Step();
            EXPECT_TRUE(Calls().empty()) << "a lasting overlap enters once";
            b.transform().SetLocalPosition(c.overlapping + Vec3(0, 0, 5));
            Step();
            EXPECT_EQ(Calls(), (std::vector<std::string>{"A.r " + exit + " B", "B.r " + exit + " A"}));
        }
}

// Shapes grow with the transform's scale: each probe lies just outside the unscaled shape.
TEST_F(Physics, ShapesScaleWithTheTransform) {
    struct ScaleCase {
        Kind kind;
        Vec3 parentScale, probe;
    };
    const ScaleCase cases[] = {
        {Kind::Sphere, {2, 2, 2}, {1.4f, 0, 0}},  // radius 0.5 -> 1
        {Kind::Box, {3, 1, 1}, {1.7f, 0, 0}},     // half x 0.5 -> 1.5
        {Kind::Capsule, {1, 2, 1}, {0, 2.3f, 0}}, // half height 1 -> 2
    };
    for (const ScaleCase& c : cases) {
        scene.Clear();
        g_calls.clear();
        auto& parent = scene.CreateObject("Parent");
        Make("Scaled", c.kind, {0, 0, 0}, true, true, &parent.transform());
        Make("Probe", Kind::Sphere, c.probe, false);
        scene.Start();
        Step();
        EXPECT_TRUE(Calls().empty());
        parent.transform().SetLocalScale(c.parentScale);
        Step();
        EXPECT_EQ(Calls().size(), 2u);
    }
}

TEST_F(Physics, CollisionMatrixAndBodiesFilterPairs) {
    scene.SetLayerNames({"Default", "Player", "Gate", "Blade"});
    scene.SetLayersCollide(1, 3, false); // Player never meets Blade
    auto& player = Make("Player", Kind::Box, {0, 0, 0});
    auto& gate = Make("Gate", Kind::Box, {0.2f, 0, 0}, false, true);
    auto& blade = Make("Blade", Kind::Sphere, {0, 0.2f, 0});
    Make("Loose", Kind::Sphere, {0, 0, 0.2f}, false); // no body: only meets bodies
    player.SetLayer(1);
    gate.SetLayer(2);
    blade.SetLayer(3);
    scene.Start();
    Step();
    const std::vector<std::string> expected = {
        "Player.r TriggerEnter Gate",  "Gate.r TriggerEnter Player", "Player.r ContactEnter Loose",
        "Loose.r ContactEnter Player", "Gate.r TriggerEnter Blade",  "Blade.r TriggerEnter Gate",
        "Blade.r ContactEnter Loose",  "Loose.r ContactEnter Blade",
    };
    EXPECT_EQ(Calls(), expected);
    EXPECT_EQ(world().overlapCount(), 4u);
}

TEST_F(Physics, CollidersOfOneBodyDoNotMeetAndItsObjectHearsTheirCalls) {
    auto& runner = Make("Runner", Kind::Capsule, {0, 0, 0});
    auto& hand = Make("Hand", Kind::Sphere, {0.3f, 0, 0}, false, false, &runner.transform());
    Make("Enemy", Kind::Box, {0.0f, 0, 0.8f}, false);
    scene.Start();
    Step();
    // Hand's sphere (0.3, 0, 0) r 0.5 and the enemy box reach each other too; both colliders belong
    // to Runner's body, so Runner hears the hand's call as well. Hand and Runner never meet.
    const std::vector<std::string> expected = {
        "Runner.r ContactEnter Enemy", "Enemy.r ContactEnter Runner", "Hand.r ContactEnter Enemy",
        "Runner.r ContactEnter Enemy", "Enemy.r ContactEnter Hand",
    };
    EXPECT_EQ(Calls(), expected);
    EXPECT_FALSE(world().AreOverlapping(*runner.GetComponent<engine::Collider>(),
                                        *hand.GetComponent<engine::Collider>()));
}

TEST_F(Physics, SwitchedOffColliderEndsItsOverlapsAndEntersNoMore) {
    Make("A", Kind::Box, {0, 0, 0});
    auto& b = Make("B", Kind::Sphere, {0.5f, 0, 0}, true, true);
    scene.Start();
    Step();
    Calls();
    auto* collider = b.GetComponent<engine::Collider>();
    collider->SetEnabled(false);
    EXPECT_TRUE(Calls().empty()) << "exits come with the next step";
    Step();
    // B's object stays active: its recorder hears the exit as well.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A.r TriggerExit B", "B.r TriggerExit A"}));
    Step();
    Step();
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(world().overlapCount(), 0u);
    collider->SetEnabled(true);
    Step();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A.r TriggerEnter B", "B.r TriggerEnter A"}));
}

TEST_F(Physics, DeactivatedOrDestroyedObjectEndsTheOverlapOnTheOtherSide) {
    Make("A", Kind::Box, {0, 0, 0});
    auto& b = Make("B", Kind::Box, {0.5f, 0, 0});
    auto& c = Make("C", Kind::Box, {-0.6f, 0, 0});
    scene.Start();
    Step();
    Calls();
    b.SetActive(false);
    Step();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A.r ContactExit B"}));
    // Destroyed at the end of this frame: A hears the exit during the destruction, once.
    scene.Destroy(c);
    Step();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A.r ContactExit C"}));
    Step();
    EXPECT_TRUE(Calls().empty());
    b.SetActive(true);
    Step();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A.r ContactEnter B", "B.r ContactEnter A"}));
}

TEST_F(Physics, ColliderSwitchedOffByAnEarlierCallbackDropsTheLaterEntersOfTheStep) {
    // An enemy's trigger that switches itself off when the first blade enters; two blades arrive in
    // the same step.
    auto& enemy = Make("Enemy", Kind::Capsule, {0, 0, 0}, false, true);
    enemy.GetComponent<ContactRecorder>()->switchOffOwnColliderOnEnter = true;
    Make("Blade1", Kind::Box, {0, 0, 0.6f});
    Make("Blade2", Kind::Box, {0, 0, -0.6f});
    scene.Start();
    Step();
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"Enemy.r TriggerEnter Blade1", "Blade1.r TriggerEnter Enemy"}));
    Step();
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"Enemy.r TriggerExit Blade1", "Blade1.r TriggerExit Enemy"}));
    Step();
    EXPECT_TRUE(Calls().empty());
}

TEST_F(Physics, MovingSpherePassesThroughABoxWithOneEnterAndOneExit) {
    Make("Box", Kind::Box, {0, 0, 10}, false, true);
    auto& ball = Make("Ball", Kind::Sphere, {0, 0, 0});
    scene.Start();
    for (int i = 0; i < 60; ++i) {
        ball.transform().Translate(Vec3(0, 0, 0.35f)); // 21 units in 60 steps
        Step();
    }
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Box.r TriggerEnter Ball", "Ball.r TriggerEnter Box",
                                                 "Box.r TriggerExit Ball", "Ball.r TriggerExit Box"}));
}

// A level's worth of colliders arriving at once is sorted on its own and merged in among those
// already there (which move meanwhile), by comparison for a few dozen and by radix for over a
// thousand; every overlap must still be found, as a check of all pairs finds them, through a
// compaction of both groups.
TEST_F(Physics, ManyNewCollidersMergeInAndEveryOverlapIsFound) {
    std::vector<engine::Object*> balls;
    for (int i = 0; i < 10; ++i)
        balls.push_back(&Make("Old" + std::to_string(i), Kind::Sphere, {0, 0, 2.0f * i}));
    scene.Start();
    Step();
    EXPECT_EQ(world().overlapCount(), 0u);
    auto expected = [&] {
        size_t n = 0;
        for (size_t i = 0; i < balls.size(); ++i)
            for (size_t j = i + 1; j < balls.size(); ++j)
                if (glm::length(balls[i]->transform().position() - balls[j]->transform().position()) <= 1.0f)
                    ++n;
        return n;
    };
    // z in steps of a quarter or a half from -6 on: ties among the new ones and with the old ones.
    for (int batch : {50, 1100}) {
        for (int i = 0; i < batch; ++i)
            balls.push_back(
                &Make("New", Kind::Sphere, {0, 0, 0.25f * static_cast<float>(i * 37 % 1000) - 6}));
        balls[3]->transform().Translate(Vec3(0, 0, 7.3f));
        balls[7]->transform().Translate(Vec3(0, 0, -11.1f));
        Step();
        EXPECT_GT(expected(), static_cast<size_t>(batch) / 2);
        EXPECT_EQ(world().overlapCount(), expected()) << batch << " new";
    }
    std::vector<engine::Object*> kept;
    for (size_t i = 0; i < balls.size(); ++i)
        if (i % 3 == 0)
            scene.Destroy(*balls[i]);
        else
            kept.push_back(balls[i]);
    Step();
    balls = kept;
    balls[1]->transform().Translate(Vec3(0, 0, 3.2f));
    Step();
    EXPECT_EQ(world().overlapCount(), expected());
    EXPECT_EQ(world().colliderCount(), balls.size());
}

TEST_F(Physics, QueriesFindShapesOnTheMaskedLayers) {
    scene.SetLayerNames({"Default", "Obstacle"});
    auto& near = Make("Near", Kind::Capsule, {0, 0, 5}, false);
    auto& far = Make("Far", Kind::Box, {0, 0, 9}, false);
    auto& other = Make("OtherLayer", Kind::Sphere, {0, 0, 4.8f}, false);
    near.SetLayer(1);
    far.SetLayer(1);
    scene.Start();
    const engine::LayerMask obstacles{1u << 1};
    std::vector<engine::Collider*> found;
    world().OverlapSphere({0.0f, 0.0f, 4.0f}, 0.6f, obstacles, found);
    EXPECT_EQ(found, (std::vector<engine::Collider*>{near.GetComponent<engine::Collider>()}));
    world().OverlapSphere({1.0f, 0.0f, 9.0f}, 0.6f, obstacles, found);
    EXPECT_EQ(found, (std::vector<engine::Collider*>{far.GetComponent<engine::Collider>()}));

    engine::RaycastHit hit;
    ASSERT_TRUE(world().Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, obstacles, hit));
    EXPECT_EQ(hit.collider, near.GetComponent<engine::Collider>());
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    ASSERT_TRUE(world().Raycast({0, 3, 9}, {0, -1, 0}, 100.0f, obstacles, hit));
    EXPECT_EQ(hit.collider, far.GetComponent<engine::Collider>());
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
    EXPECT_FALSE(world().Raycast({0, 0, 0}, {0, 0, 1}, 4.0f, obstacles, hit));
    EXPECT_TRUE(world().Raycast({0, 0, 0}, {0, 0, 1}, 4.5f, engine::LayerMask{1u}, hit));
    EXPECT_EQ(hit.collider, other.GetComponent<engine::Collider>());
}

} // namespace
