// Event raise semantics: subscription order, snapshot during a raise, removal of the exact pair.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace {

struct Listener {
    std::vector<std::string>* log;
    std::string name;
    engine::Event<int>* event = nullptr;
    Listener* other = nullptr;
    void OnValue(int v) { log->push_back(name + std::to_string(v)); }
    void OnOther(int v) { log->push_back(name + "other" + std::to_string(v)); }
    void RemoveOther(int v) {
        log->push_back(name + std::to_string(v));
        event->Unsubscribe<&Listener::OnValue>(other);
    }
    void AddSelfAgain(int v) {
        log->push_back(name + std::to_string(v));
        event->Subscribe<&Listener::OnValue>(this);
    }
};

TEST(Event, RaisesInSubscriptionOrderAndEmptyIsNoOp) {
    std::vector<std::string> log;
    engine::Event<int> e;
    e.Raise(1);
    Listener a{&log, "a"}, b{&log, "b"};
    e.Subscribe<&Listener::OnValue>(&a);
    e.Subscribe<&Listener::OnValue>(&b);
    e.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a2", "b2"}));
}

TEST(Event, UnsubscribeRemovesOnlyTheSameObjectAndMember) {
    std::vector<std::string> log;
    engine::Event<int> e;
    Listener a{&log, "a"}, b{&log, "b"};
    e.Subscribe<&Listener::OnValue>(&a);
    e.Subscribe<&Listener::OnOther>(&a);
    e.Subscribe<&Listener::OnValue>(&b);
    e.Unsubscribe<&Listener::OnValue>(&a);
    e.Unsubscribe<&Listener::OnValue>(&a); // nothing left to remove: no effect
    e.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"aother1", "b1"}));
}

TEST(Event, ChangesDuringARaiseAffectTheNextRaiseOnly) {
    std::vector<std::string> log;
    engine::Event<int> e;
    Listener remover{&log, "r"}, victim{&log, "v"}, adder{&log, "x"};
    remover.event = adder.event = &e;
    remover.other = &victim;
    e.Subscribe<&Listener::RemoveOther>(&remover);
    e.Subscribe<&Listener::OnValue>(&victim);
    e.Subscribe<&Listener::AddSelfAgain>(&adder);
    e.Raise(1); // the victim still hears this raise; the adder's new handler does not
    EXPECT_EQ(log, (std::vector<std::string>{"r1", "v1", "x1"}));
    log.clear();
    e.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"r2", "x2", "x2"}));
}

} // namespace
