// Lifecycle order of components: creation and activation of components added at run time,
// first frame before the first step, deactivation with a parent, deferred destruction, copies of
// inactive templates and execution order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineScope.h"
#include "engine/core/Event.h"
#include "engine/core/Time.h"
#include "engine/data/Codecs.h"
#include "engine/scene/Scene.h"

namespace {

// Shared call log that the tests compare with an exact expected sequence. Each probe callback
// appends its label and a suffix naming the moment, so both the order and the number of calls
// count. Tests clear it again after their setup when only a later phase matters.
std::vector<std::string> g_calls;

class Probe : public engine::Component {
    TB_COMPONENT(Probe)
public:
    // Read when a callback runs, not when the component is added. On an active object in a started
    // scene AddComponent has already run creation and activation when it returns, so those two log
    // the default "p" and only later calls carry an assigned label.
    std::string label = "p";
    engine::Object* target = nullptr;
    // No field is described, so a copied probe comes out with the default label: the template test
    // at the end labels its probe "tip" and expects "p.create" from the copy.
    static void DescribeFields(engine::Fields<Probe>&) {}
    void OnCreate() override { g_calls.push_back(label + ".create"); }
    void OnActivate() override { g_calls.push_back(label + ".activate"); }
    void OnDeactivate() override { g_calls.push_back(label + ".deactivate"); }
    void OnFirstFrame() override { g_calls.push_back(label + ".first"); }
    void OnPhysicsStep() override { g_calls.push_back(label + ".physics"); }
    void OnFrame() override { g_calls.push_back(label + ".frame"); }
    void OnLateFrame() override { g_calls.push_back(label + ".late"); }
    void OnDestroy() override { g_calls.push_back(label + ".destroy"); }
};
TB_REGISTER_COMPONENT(Probe, 0)

// Runs before Probe in every moment.
class EarlyProbe : public Probe {
    TB_COMPONENT(EarlyProbe)
public:
    static void DescribeFields(engine::Fields<EarlyProbe>&) {}
};
// The second argument is the execution order, lower first: -100 puts this type ahead of Probe's 0
// even when its object is created later.
TB_REGISTER_COMPONENT(EarlyProbe, -100)

// Adds two probes in its own creation.
class Manager : public engine::Component {
    TB_COMPONENT(Manager)
public:
    static void DescribeFields(engine::Fields<Manager>&) {}
    // Each AddComponent here runs the new probe's creation and activation before it returns,
    // nested inside this callback. The manager's own activation follows only once this function
    // has returned, which is why "m.activate" ends the expected list.
    void OnCreate() override {
        g_calls.push_back("m.create.begin");
        object().AddComponent<Probe>()->label = "a"; // label set after its callbacks: they log "p"
        object().AddComponent<Probe>()->label = "b";
        g_calls.push_back("m.create.end");
    }
    void OnActivate() override { g_calls.push_back("m.activate"); }
};
TB_REGISTER_COMPONENT(Manager, 0)

std::vector<std::string> Filter(const std::string& suffix) {
    std::vector<std::string> out;
    // Keeps the calls ending in the suffix, in logged order. The size test must come first: the
    // sizes are unsigned, so subtracting a longer suffix from a shorter entry would wrap around to
    // a huge start position.
    for (const auto& c : g_calls)
        if (c.size() >= suffix.size() && c.compare(c.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(c);
    return out;
}

class Lifecycle : public ::testing::Test {
protected:
    // The log is global and outlives each test's scene, so whatever an earlier test left in it has
    // to go first.
    void SetUp() override { g_calls.clear(); }
    // Declared before the scene, so it is constructed first and destroyed last: the scene lives
    // entirely within the scope.
    engine::EngineScope scope;
    engine::Scene scene;
};

TEST_F(Lifecycle, ComponentsAddedInCreationActivateBeforeTheirAdder) {
    scene.Start();
    scene.CreateObject("M").AddComponent<Manager>();
    const std::vector<std::string> expected = {"m.create.begin", "p.create",     "p.activate", "p.create",
                                               "p.activate",     "m.create.end", "m.activate"};
    EXPECT_EQ(g_calls, expected);
}

TEST_F(Lifecycle, FirstFrameRunsBeforeFirstPhysicsAndFrameStep) {
    scene.Start();
    auto* p = scene.CreateObject("A").AddComponent<Probe>();
    p->label = "a";
    // Drops the "p.create" and "p.activate" logged while the probe was added, leaving only what
    // the frame itself calls.
    g_calls.clear();
    scene.Frame(0.02); // exactly one physics step
    const std::vector<std::string> expected = {"a.first", "a.physics", "a.frame", "a.late"};
    EXPECT_EQ(g_calls, expected);
    g_calls.clear();
    scene.Frame(0.01); // no physics step this frame
    // The first-frame call is absent here as well: it runs once per component, not once per frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.frame", "a.late"}));
}

TEST_F(Lifecycle, TimeScaleZeroRunsNoPhysicsStep) {
    scene.Start();
    scene.CreateObject("A").AddComponent<Probe>();
    engine::Time::SetTimeScale(0.0f);
    for (int i = 0; i < 10; ++i)
        scene.Frame(0.05);
    // The time scale is set through a static call, not on this scene, so it is put back before the
    // checks.
    engine::Time::SetTimeScale(1.0f);
    EXPECT_TRUE(Filter(".physics").empty());
    // Frames still run while time stands still; only the physics steps stop.
    EXPECT_EQ(Filter(".frame").size(), 10u);
}

TEST_F(Lifecycle, ParentDeactivationReachesChildrenAndReactivationDoesNotRecreate) {
    auto& parent = scene.CreateObject("P");
    auto& child = scene.CreateObject("C", &parent.transform());
    child.AddComponent<Probe>()->label = "c";
    scene.Start();
    g_calls.clear();
    parent.SetActive(false);
    EXPECT_FALSE(child.activeInScene());
    // The child's own flag stays set while its parent is off. That is how it comes back with the
    // parent, without a SetActive call of its own.
    EXPECT_TRUE(child.activeSelf());
    parent.SetActive(true);
    // Both calls arrive inside SetActive, with no frame run in between, and no second "c.create"
    // appears.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.deactivate", "c.activate"}));
}

TEST_F(Lifecycle, ObjectCreatedInactiveIsCreatedOnFirstActivation) {
    scene.Start();
    auto& o = scene.CreateObject("I");
    o.SetActive(false);
    // On an inactive object the callbacks wait, so the label is in place before creation and the
    // log reads "i.create" instead of "p.create".
    o.AddComponent<Probe>()->label = "i";
    scene.Frame();
    EXPECT_TRUE(g_calls.empty());
    o.SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"i.create", "i.activate"}));
}

TEST_F(Lifecycle, DestructionIsDeferredToTheEndOfTheFrame) {
    scene.Start();
    auto& o = scene.CreateObject("D");
    auto& child = scene.CreateObject("DC", &o.transform());
    child.AddComponent<Probe>()->label = "d";
    scene.Frame();
    g_calls.clear();
    scene.Destroy(o);
    EXPECT_EQ(scene.Find("/D/DC"), &child); // still usable until the end of the frame
    EXPECT_TRUE(g_calls.empty());
    scene.Frame();
    // An object destroyed between frames still gets the whole next frame, then deactivation and
    // destruction at its end. Destroying the parent takes the child's probe along. "d.first" is
    // missing because the earlier frame already ran it.
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"d.physics", "d.frame", "d.late", "d.deactivate", "d.destroy"}));
    EXPECT_EQ(scene.Find("/D"), nullptr);
}

// Destroys its target when it is destroyed itself.
class DestroyerProbe : public engine::Component {
    TB_COMPONENT(DestroyerProbe)
public:
    engine::Object* target = nullptr;
    static void DescribeFields(engine::Fields<DestroyerProbe>&) {}
    // Runs while the scene is already removing objects, so the request for the target arrives in
    // the middle of destruction. The test expects the target to be gone by the end of that same
    // frame.
    void OnDestroy() override {
        if (target) scene().Destroy(*target);
    }
};
TB_REGISTER_COMPONENT(DestroyerProbe, 0)

std::string ChildNames(engine::Object& parent) {
    std::string names;
    // Joins the names in child order, so one string comparison checks both which children remain
    // and their order.
    for (engine::Transform* c : parent.transform().children())
        names += c->object().name();
    return names;
}

// Many children of one parent go in one round, the others keep their order; a child whose
// destruction destroys its parent leaves no trace of itself in the parent's tree.
TEST_F(Lifecycle, DestructionRoundsKeepTheTreeWhole) {
    scene.Start();
    auto& holder = scene.CreateObject("H");
    for (const char* name : {"a", "b", "c", "d", "e", "f"})
        scene.CreateObject(name, &holder.transform());
    auto& other = scene.CreateObject("P");
    auto& leaf = scene.CreateObject("L", &other.transform());
    leaf.AddComponent<DestroyerProbe>()->target = &other;
    scene.CreateObject("M", &other.transform());
    scene.Frame();

    for (const char* name : {"/H/b", "/H/d", "/H/e"})
        scene.Destroy(*scene.Find(name));
    scene.Destroy(leaf);
    const size_t before = scene.objectCount();
    scene.Frame();
    EXPECT_EQ(ChildNames(holder), "acf");
    EXPECT_EQ(scene.Find("/P"), nullptr);
    // Six objects go: b, d and e by request, the leaf L, its parent P through the leaf's
    // OnDestroy, and M as a child of P.
    EXPECT_EQ(scene.objectCount(), before - 6);
    for (engine::Object* root : scene.roots())
        EXPECT_NE(root->name(), "P");
}

TEST_F(Lifecycle, ExecutionOrderThenActivationOrder) {
    scene.Start();
    auto* late = scene.CreateObject("L").AddComponent<Probe>();
    late->label = "second";
    auto* early = scene.CreateObject("E").AddComponent<EarlyProbe>();
    early->label = "first";
    auto* third = scene.CreateObject("T").AddComponent<Probe>();
    third->label = "third";
    scene.Frame();
    // The early probe was created second but runs first by its order of -100. The other two share
    // order 0 and run in the order they were activated.
    EXPECT_EQ(Filter(".frame"), (std::vector<std::string>{"first.frame", "second.frame", "third.frame"}));
}

TEST_F(Lifecycle, ComponentActivatedDuringAFrameJoinsOnTheNextFrame) {
    scene.Start();
    scene.Frame();
    auto& o = scene.CreateObject("Later");
    o.SetActive(false);
    o.AddComponent<Probe>()->label = "later";
    // Activated from the outside between frames: runs from the next frame on.
    g_calls.clear();
    o.SetActive(true);
    scene.Frame();
    EXPECT_EQ(Filter(".frame"), (std::vector<std::string>{"later.frame"}));
}

// Hears a publisher's event while it is active.
engine::Event<int> g_announce;

class Hearer : public engine::Component {
    TB_COMPONENT(Hearer)
public:
    std::string label = "h";
    static void DescribeFields(engine::Fields<Hearer>&) {}
    // Each activation subscribes anew and deactivation ends the subscription without any code
    // here. A reactivated component therefore moves behind those that stayed subscribed.
    void OnActivate() override { Subscribe<&Hearer::Heard>(g_announce); }
    void Heard(int v) { g_calls.push_back(label + std::to_string(v)); }
};
TB_REGISTER_COMPONENT(Hearer, 0)

TEST_F(Lifecycle, SubscriptionsEndOnDeactivationAndFollowActivationOrder) {
    scene.Start();
    auto& first = scene.CreateObject("First");
    first.AddComponent<Hearer>()->label = "first";
    auto& parent = scene.CreateObject("Parent");
    auto& child = scene.CreateObject("Second");
    child.transform().SetParent(&parent.transform());
    auto* second = child.AddComponent<Hearer>();
    second->label = "second";
    g_announce.Raise(1);
    // Disables only the component while its object stays active; the steps below reach the same
    // result by deactivating the object, deactivating its parent and destroying the object.
    second->SetEnabled(false);
    g_announce.Raise(2);
    second->SetEnabled(true);
    first.SetActive(false);
    g_announce.Raise(3);
    first.SetActive(true); // resubscribes after the second one
    g_announce.Raise(4);
    parent.SetActive(false);
    g_announce.Raise(5);
    parent.SetActive(true);
    scene.Destroy(first);
    // Destruction is deferred, so this frame has to run before the next raise for the first hearer
    // to be gone.
    scene.Frame();
    g_announce.Raise(6);
    // Raise 4 reaches "second" before "first" because the first one resubscribed later. Raise 5
    // reaches only "first", as the other's parent is inactive, and raise 6 only "second".
    EXPECT_EQ(g_calls, (std::vector<std::string>{"first1", "second1", "first2", "second3", "second4",
                                                 "first4", "first5", "second6"}));
    scene.Clear();
    // The event is global and outlives the scene, so no subscription to a destroyed component may
    // stay in it.
    EXPECT_TRUE(g_announce.empty());
}

// A template with internal references is copied with the references remapped.
class Linker : public engine::Component {
    TB_COMPONENT(Linker)
public:
    engine::Object* target = nullptr;
    engine::Transform* hand = nullptr;
    Linker* peer = nullptr;
    // The references a copy carries over are the ones described here. Those pointing inside the
    // copied tree are redirected to the copy's counterparts; those pointing outside keep their
    // target.
    static void DescribeFields(engine::Fields<Linker>& f) {
        f.Field("target", &Linker::target);
        f.Field("hand", &Linker::hand);
        f.Field("peer", &Linker::peer);
    }
};
TB_REGISTER_COMPONENT(Linker, 0)

TEST_F(Lifecycle, CopyOfInactiveTemplateRemapsInnerReferencesAndRunsLifecycle) {
    auto& outside = scene.CreateObject("Outside");
    auto& tpl = scene.CreateTemplate("Blade");
    auto& tip = scene.CreateTemplate("Tip", &tpl.transform());
    auto* link = tpl.AddComponent<Linker>();
    auto* tipLink = tip.AddComponent<Linker>();
    tip.AddComponent<Probe>()->label = "tip";
    link->target = &tip;
    // The one reference that leaves the template; the copy must still point to this same object.
    link->hand = &outside.transform();
    link->peer = tipLink;
    scene.Start();
    EXPECT_TRUE(g_calls.empty()); // templates never run a lifecycle

    auto& copy = scene.CreateCopy(tpl, engine::Vec3(1, 2, 3), engine::IdentityQuat());
    auto* copied = copy.GetComponent<Linker>();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied->target, &tip);
    // The tip is the template's only child, so child 0 of the copy is its counterpart.
    EXPECT_EQ(copied->target, &copy.transform().GetChild(0)->object());
    EXPECT_EQ(copied->hand, &outside.transform());
    EXPECT_EQ(copied->peer, copy.transform().GetChild(0)->object().GetComponent<Linker>());
    EXPECT_EQ(copy.transform().position(), engine::Vec3(1, 2, 3));
    EXPECT_TRUE(copy.activeInScene());
    // The copy is active although its template never was, and its probe is created and activated
    // within CreateCopy, before any frame runs.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.create", "p.activate"}));
}

} // namespace
