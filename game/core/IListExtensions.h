// IListExtensions: small list utilities used by the theme choice (shuffling palette indexes, a
// counted index list, rotating a list to a random start). Every draw goes through engine::Random.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace Korvel {

struct IListExtensions {
    // In-place shuffle: each index p from 0 to count - 2 swaps with an index drawn from p..count-1.
    // A list of fewer than two entries is left alone and draws nothing.
    template <class T> static void Shuffle(std::vector<T>& ts) {
        const int32_t count = static_cast<int32_t>(ts.size());
        for (int32_t p = 0; p < count - 1; ++p) {
            const int32_t r = engine::Random::Range(p, count);
            std::swap(ts[static_cast<size_t>(p)], ts[static_cast<size_t>(r)]);
        }
    }

    // A new list of (count - startingFrom) entries holding 0, 1, ... in order; empty when
    // startingFrom is not below count. The game calls it with startingFrom 0.
    static std::vector<int32_t> FillStartingFromtoCount(int32_t startingFrom, int32_t count);

    // Rotates the list in place so that it starts at an entry drawn from 0..count-1, keeping the
    // cyclic order; returns the list.
    template <class T> static std::vector<T>& GetRandomStartingPoint(std::vector<T>& ts) {
        const int32_t count = static_cast<int32_t>(ts.size());
        if (count == 0) return ts;
        const int32_t start = engine::Random::Range(0, count);
        std::rotate(ts.begin(), ts.begin() + start, ts.end());
        return ts;
    }
};

} // namespace Korvel
