// A list of pointers that may change while it is walked, with O(1) add and remove: each item keeps
// its own index into the list (its slot, -1 when not listed). Adding appends; removing nulls the
// entry and leaves a hole; the holes are closed in one pass, keeping the order, at the start of the
// next walk that no other walk encloses. A walk visits the entries present when it began, skips
// those removed meanwhile and leaves those added meanwhile to the next walk. An item must be
// removed before its memory goes.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

template <class T> class SlotList {
public:
    // Appends item unless it is listed already (its slot is not -1).
    void Add(T* item, int& slot) {
        if (slot >= 0) return;
        slot = static_cast<int>(entries_.size());
        entries_.push_back(Entry{item, &slot});
    }
    // Takes the item whose slot this is out of the list; nothing when it is not listed.
    void Remove(int& slot) {
        if (slot < 0 || static_cast<size_t>(slot) >= entries_.size()) return;
        entries_[static_cast<size_t>(slot)] = Entry{nullptr, nullptr};
        slot = -1;
        ++holes_;
    }
    static bool Contains(int slot) { return slot >= 0; }

    // Listed items, holes not counted.
    size_t count() const { return entries_.size() - holes_; }
    bool empty() const { return count() == 0; }

    // Calls visit(T&) for every item, in the order they were added.
    template <class Visit> void ForEach(Visit&& visit) {
        if (walks_ == 0) Compact();
        ++walks_;
        const size_t n = entries_.size();
        for (size_t i = 0; i < n; ++i)
            if (T* item = entries_[i].item) visit(*item);
        --walks_;
    }

    void Clear() {
        for (Entry& e : entries_)
            if (e.slot) *e.slot = -1;
        entries_.clear();
        holes_ = 0;
    }

private:
    struct Entry {
        T* item;
        int* slot;
    };

    void Compact() {
        if (holes_ == 0) return;
        size_t out = 0;
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (!entries_[i].item) continue;
            entries_[out] = entries_[i];
            *entries_[out].slot = static_cast<int>(out);
            ++out;
        }
        entries_.resize(out);
        holes_ = 0;
    }

    std::vector<Entry> entries_;
    size_t holes_ = 0;
    int walks_ = 0;
};

} // namespace engine
