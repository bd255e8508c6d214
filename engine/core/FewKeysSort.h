// Sorts a list by an integer key that takes few distinct values (such as an execution order per
// component type), keeping the list's order among equal keys. Each item's place comes from counting
// the items of every key, so a sort takes time linear in the list (times the log of the number of
// keys); the buffers are kept, so that a sort allocates nothing once they have grown.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {

template <class T> class FewKeysSort {
public:
    // The items of `items` by key(item), ascending; valid until the next Sort.
    template <class Key> const std::vector<T>& Sort(const std::vector<T>& items, Key key) {
        keys_.clear();
        ranks_.clear();
        for (const T& item : items) {
            const int k = key(item);
            ranks_.push_back(k);
            const auto at = std::lower_bound(keys_.begin(), keys_.end(), k);
            if (at == keys_.end() || *at != k) keys_.insert(at, k);
        }
        starts_.assign(keys_.size() + 1, 0);
        for (int& rank : ranks_) {
            rank = static_cast<int>(std::lower_bound(keys_.begin(), keys_.end(), rank) - keys_.begin());
            ++starts_[static_cast<size_t>(rank) + 1];
        }
        for (size_t i = 1; i < starts_.size(); ++i)
            starts_[i] += starts_[i - 1];
        sorted_.resize(items.size());
        for (size_t i = 0; i < items.size(); ++i)
            sorted_[starts_[static_cast<size_t>(ranks_[i])]++] = items[i];
        return sorted_;
    }

private:
    std::vector<int> keys_;      // the distinct keys, ascending
    std::vector<int> ranks_;     // per item: its key, then the key's place in keys_
    std::vector<size_t> starts_; // per key: where its next item goes
    std::vector<T> sorted_;
};

} // namespace engine
