// The slot list: add and remove through the item's own slot, walks that see the items present
// when they began (minus those removed meanwhile), and compaction that keeps the order and the
// slots right.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SlotList.h"

namespace {

struct Item {
    char name;
    int slot = -1;
};

std::string Walk(engine::SlotList<Item>& list) {
    std::string seen;
    list.ForEach([&](Item& i) { seen += i.name; });
    return seen;
}

TEST(SlotListTest, AddAndRemoveKeepTheOrderAndTheSlots) {
    Item a{'a'}, b{'b'}, c{'c'}, d{'d'};
    engine::SlotList<Item> list;
    for (Item* i : {&a, &b, &c, &d})
        list.Add(i, i->slot);
    list.Add(&b, b.slot); // listed already: nothing
    EXPECT_EQ(Walk(list), "abcd");

    list.Remove(b.slot);
    list.Remove(b.slot); // not listed: nothing
    EXPECT_EQ(b.slot, -1);
    EXPECT_EQ(list.count(), 3u);
    list.Add(&b, b.slot); // back at the end
    EXPECT_EQ(Walk(list), "acdb");
    // The walk closed the hole: every slot is the item's index again, so removal still finds it.
    EXPECT_EQ(a.slot, 0);
    EXPECT_EQ(b.slot, 3);
    list.Remove(d.slot);
    list.Remove(a.slot);
    EXPECT_EQ(Walk(list), "cb");
    EXPECT_EQ(c.slot, 0);
    EXPECT_EQ(b.slot, 1);

    list.Clear();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(c.slot, -1);
    EXPECT_EQ(b.slot, -1);
}

TEST(SlotListTest, ChangesDuringAWalk) {
    Item a{'a'}, b{'b'}, c{'c'}, x{'x'};
    engine::SlotList<Item> list;
    for (Item* i : {&a, &b, &c})
        list.Add(i, i->slot);
    std::string seen;
    list.ForEach([&](Item& i) {
        seen += i.name;
        if (i.name == 'a') {
            list.Remove(b.slot);  // not visited any more
            list.Remove(a.slot);  // the item being visited may go
            list.Add(&x, x.slot); // joins the next walk
            // A nested walk sees the same list and leaves its holes to the outer walk's end.
            std::string inner;
            list.ForEach([&](Item& j) { inner += j.name; });
            EXPECT_EQ(inner, "cx");
        }
    });
    EXPECT_EQ(seen, "ac");
    EXPECT_EQ(Walk(list), "cx");
    EXPECT_EQ(x.slot, 1);
}

} // namespace
