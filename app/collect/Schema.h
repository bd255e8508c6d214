// The collector's tables, one text for SQLite and PostgreSQL but the type of the crash bodies.
#pragma once

#include <string>

namespace collect {

// The statements that make the tables and indexes when they are missing, separated by ";".
std::string SchemaSql(const char* blobType);

} // namespace collect
