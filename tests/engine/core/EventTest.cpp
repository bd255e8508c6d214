// Event raise semantics: subscription order, snapshot during a raise, removal of exactly the
// subscription a token stands for, tokens outliving their event, handlers that return results.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace {

// Handlers that write their name and the raised value to a shared log, so one vector comparison
// shows both who was called and in which order. Each test binds member functions to a listener's
// address, keeps the returned tokens, raises, and compares. The listeners must therefore stay at
// one address while subscribed, and a token has to be kept for its handler to go on hearing
// raises. Two of the handlers change the event from inside a raise; the producer at the end
// returns values instead of logging.
struct Listener {
    std::vector<std::string>* log;
    std::string name;
    engine::Event<int>* event = nullptr;
    engine::Subscription* other = nullptr;
    std::vector<engine::Subscription> added;
    void OnValue(int v) { log->push_back(name + std::to_string(v)); }
    void OnOther(int v) { log->push_back(name + "other" + std::to_string(v)); }
    // Logs before it resets, so the entry is there even if the removal disturbs the raise in
    // progress. It dereferences the token pointer, which a test must set before raising.
    void RemoveOther(int v) {
        log->push_back(name + std::to_string(v));
        other->Reset();
    }
    // The new token goes into the listener's own vector; as a local it would end the new
    // subscription on return. Each call adds one more OnValue handler.
    void AddSelfAgain(int v) {
        log->push_back(name + std::to_string(v));
        added.push_back(event->Subscribe<&Listener::OnValue>(this));
    }
};

TEST(Event, RaisesInSubscriptionOrderAndEmptyIsNoOp) {
    std::vector<std::string> log;
    engine::Event<int> e;
    e.Raise(1);
    Listener a{&log, "a"}, b{&log, "b"};
    engine::Subscription sa = e.Subscribe<&Listener::OnValue>(&a);
    engine::Subscription sb = e.Subscribe<&Listener::OnValue>(&b);
    e.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a2", "b2"}));
}

TEST(Event, ResetRemovesOnlyThatSubscription) {
    std::vector<std::string> log;
    engine::Event<int> e;
    Listener a{&log, "a"}, b{&log, "b"};
    engine::Subscription aValue = e.Subscribe<&Listener::OnValue>(&a);
    engine::Subscription aOther = e.Subscribe<&Listener::OnOther>(&a);
    engine::Subscription bValue = e.Subscribe<&Listener::OnValue>(&b);
    // Both of a's subscriptions name the same object, so a removal that matched on the object
    // alone would also silence "aother1".
    aValue.Reset();
    aValue.Reset(); // nothing left to remove: no effect
    EXPECT_FALSE(aValue.active());
    e.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"aother1", "b1"}));
}

TEST(Event, ChangesDuringARaiseAffectTheNextRaiseOnly) {
    std::vector<std::string> log;
    engine::Event<int> e;
    Listener remover{&log, "r"}, victim{&log, "v"}, adder{&log, "x"};
    remover.event = adder.event = &e;
    engine::Subscription r = e.Subscribe<&Listener::RemoveOther>(&remover);
    engine::Subscription v = e.Subscribe<&Listener::OnValue>(&victim);
    engine::Subscription x = e.Subscribe<&Listener::AddSelfAgain>(&adder);
    // Points at the token itself, not at the listener, so it can be set only once v exists, and v
    // must not be moved afterwards.
    remover.other = &v;
    e.Raise(1); // the victim still hears this raise; the adder's new handler does not
    EXPECT_EQ(log, (std::vector<std::string>{"r1", "v1", "x1"}));
    log.clear();
    e.Raise(2);
    // The first x2 is AddSelfAgain, the second the OnValue it added during raise 1. The one it
    // adds during raise 2 is not heard yet.
    EXPECT_EQ(log, (std::vector<std::string>{"r2", "x2", "x2"}));
}

TEST(Event, TokenEndsItsSubscriptionWhenItGoesAndFollowsAMove) {
    std::vector<std::string> log;
    engine::Event<int> e;
    Listener a{&log, "a"}, b{&log, "b"};
    std::vector<engine::Subscription> tokens;
    {
        engine::Subscription scoped = e.Subscribe<&Listener::OnValue>(&a);
        // The moved-from token is destroyed at the closing brace and must not end the subscription
        // that the vector now holds.
        tokens.push_back(std::move(scoped));
        tokens.push_back(e.Subscribe<&Listener::OnValue>(&b));
        tokens.push_back(e.Subscribe<&Listener::OnOther>(&b)); // the vector grows: tokens move
    }
    e.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "bother1"}));
    // Erasing the first token ends a's OnValue while the other two shift down by moves. The last
    // one is then moved out, and clear() ends b's OnValue, which leaves OnOther alone.
    tokens.erase(tokens.begin());
    engine::Subscription kept = std::move(tokens.back());
    tokens.clear();
    log.clear();
    e.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"bother2"}));
}

// Ended subscriptions leave holes that are closed later: the tokens of the handlers that stay must
// still end exactly their own subscription afterwards.
TEST(Event, EndingManySubscriptionsKeepsTheOthersInOrder) {
    std::vector<std::string> log;
    engine::Event<int> e;
    // Filled completely before anyone subscribes: growing this vector later would move the
    // listeners away from the addresses the event was given.
    std::vector<Listener> listeners;
    for (char c = 'a'; c <= 'h'; ++c)
        listeners.push_back(Listener{&log, std::string(1, c)});
    std::vector<engine::Subscription> tokens;
    for (Listener& l : listeners)
        tokens.push_back(e.Subscribe<&Listener::OnValue>(&l));
    for (size_t i : {1u, 2u, 4u, 5u, 6u}) // enough to close the holes on the way
        tokens[i].Reset();
    EXPECT_EQ(e.count(), 3u);
    e.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "d1", "h1"}));
    // d was the fourth handler and is now the second of three, so its token must not rely on the
    // position it started with.
    tokens[3].Reset();
    log.clear();
    e.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a2", "h2"}));
}

TEST(Event, TokensOutlivingTheirEventDoNothing) {
    std::vector<std::string> log;
    Listener a{&log, "a"};
    engine::Subscription token;
    {
        auto e = std::make_unique<engine::Event<int>>();
        token = e->Subscribe<&Listener::OnValue>(&a);
        EXPECT_TRUE(token.active());
    }
    EXPECT_FALSE(token.active());
    token.Reset();
    engine::Event<int> cleared;
    engine::Subscription other = cleared.Subscribe<&Listener::OnValue>(&a);
    // Here the event lives on, yet its token turns inactive just as if the event had been
    // destroyed.
    cleared.Clear();
    EXPECT_FALSE(other.active());
    cleared.Raise(3);
    EXPECT_TRUE(log.empty());
}

struct Producer {
    int base;
    int Make(int v) { return base + v; }
};

TEST(Event, ResultsOfEveryHandlerReachTheCallerInOrder) {
    engine::BasicEvent<int, int> e;
    Producer ten{10}, twenty{20};
    engine::Subscription a = e.Subscribe<&Producer::Make>(&ten);
    engine::Subscription b = e.Subscribe<&Producer::Make>(&twenty);
    std::vector<int> results;
    // The first argument receives the results, the rest goes to the handlers: 10 + 1 = 11, then 20
    // + 1 = 21.
    e.Raise([&](int r) { results.push_back(r); }, 1);
    EXPECT_EQ(results, (std::vector<int>{11, 21}));
}

} // namespace
