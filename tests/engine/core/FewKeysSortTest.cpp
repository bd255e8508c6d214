// The few-keys sort: ascending keys (negative ones too), the list's order kept among equal keys,
// and a sorter reused for lists of other lengths and keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FewKeysSort.h"

namespace {

struct Item {
    char name;
    int key;
};

std::string Sorted(engine::FewKeysSort<const Item*>& sort, const std::vector<Item>& items) {
    std::vector<const Item*> list;
    for (const Item& i : items)
        list.push_back(&i);
    std::string names;
    for (const Item* i : sort.Sort(list, [](const Item* i) { return i->key; }))
        names += i->name;
    return names;
}

TEST(FewKeysSortTest, SortsByKeyAndKeepsTheOrderAmongEqualKeys) {
    struct Case {
        std::vector<Item> items;
        std::string expected;
    };
    const Case cases[] = {
        {{}, ""},
        {{{'a', 5}}, "a"},
        {{{'a', 2}, {'b', -1}, {'c', 2}, {'d', 0}, {'e', -1}, {'f', 2}}, "bedacf"},
        {{{'a', 0}, {'b', 0}, {'c', 0}}, "abc"},
        {{{'a', 100}, {'b', -100}}, "ba"},
    };
    engine::FewKeysSort<const Item*> sort; // one sorter for all, as the scene keeps its own
    for (const Case& c : cases)
        EXPECT_EQ(Sorted(sort, c.items), c.expected);
}

} // namespace
