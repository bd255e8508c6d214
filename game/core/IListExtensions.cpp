/*
 * Builds a list of indexes counted from 0, where startingFrom only shortens it: (2, 5) gives 0, 1,
 * 2.
 */
#include "game/core/IListExtensions.h"

namespace Korvel {

std::vector<int32_t> IListExtensions::FillStartingFromtoCount(int32_t startingFrom, int32_t count) {
    std::vector<int32_t> list;
    const int32_t n = count - startingFrom;
    if (n <= 0) return list;
    list.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        list.push_back(i);
    return list;
}

} // namespace Korvel
