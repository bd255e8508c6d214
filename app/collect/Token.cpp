/*
 * Pulls a token out of an Authorization header value and compares tokens; the result of
 * BearerToken is a view into the caller's text, so it must not outlive it.
 */
#include "app/collect/Token.h"

namespace collect {

bool SameToken(std::string_view expected, std::string_view given) {
    // Every byte of the expected token is compared, whatever the given one holds.
    unsigned char diff = expected.size() == given.size() ? 0 : 1;
    for (size_t i = 0; i < expected.size(); ++i) {
        const unsigned char g = i < given.size() ? static_cast<unsigned char>(given[i]) : 0;
        diff |= static_cast<unsigned char>(static_cast<unsigned char>(expected[i]) ^ g);
    }
    // An empty expected token matches nothing, not even an empty given one.
    return diff == 0 && !expected.empty();
}

std::string_view BearerToken(std::string_view authorization) {
    constexpr std::string_view kScheme = "Bearer ";
    if (authorization.size() <= kScheme.size()) return {};
    for (size_t i = 0; i < kScheme.size(); ++i) {
        const char c = authorization[i];
        const char want = kScheme[i];
        // Setting bit 0x20 folds the case of ASCII letters, so "bearer abc" is accepted as well.
        if ((c | 0x20) != (want | 0x20)) return {};
    }
    std::string_view token = authorization.substr(kScheme.size());
    while (!token.empty() && token.front() == ' ')
        token.remove_prefix(1);
    while (!token.empty() && token.back() == ' ')
        token.remove_suffix(1);
    return token;
}

} // namespace collect
