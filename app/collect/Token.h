// The dashboard's token: read from a request's "Authorization: Bearer" header or its "token"
// query parameter, compared with the collector's in time that depends on the collector's token only.
#pragma once

#include <string>
#include <string_view>

namespace collect {

bool SameToken(std::string_view expected, std::string_view given);

// The bearer token of an Authorization header value; empty when it is not one.
std::string_view BearerToken(std::string_view authorization);

} // namespace collect
