/*
 * Screens out forms that strtod would accept, such as hexadecimal and leading spaces, then
 * requires strtod to consume the whole text.
 */
#include "app/session/Numbers.h"

#include <cstdlib>

bool ParseDecimal(const std::string& text, double& value) {
    if (text.empty()) return false;
    const char first = text[0];
    // 'i' and 'n' let inf and nan through to strtod.
    if (first != '-' && first != '.' && (first < '0' || first > '9') && first != 'i' && first != 'n')
        return false;
    for (char c : text)
        if (c == 'x' || c == 'X' || c == 'p' || c == 'P' || c == ' ' || c == '\t') return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size();
}
