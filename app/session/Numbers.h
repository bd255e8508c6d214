// Reading numbers from the command line and scripts the same way on every build (the browser's
// C++ library has no floating-point from_chars): the whole text must be the number, in decimal,
// without a sign '+', spaces or trailing text.
#pragma once

#include <string>

// A decimal number as a double; one too small for a double reads as 0, one too large as infinity
// (callers refuse non-finite values).
bool ParseDecimal(const std::string& text, double& value);
