// Reading the string tables: assets/strings/<language>.json (one language's texts, StringTable.h)
// and assets/strings/languages.json ({"languages": [...]}: the languages the game has, in the order
// the language setting steps through them). A bad file gives one message naming the file, the key
// and what is wrong.
#pragma once

#include <string>
#include <vector>

#include "engine/locale/StringTable.h"

namespace engine {

bool ReadStringTable(const std::string& path, const std::string& language, locale::StringTable& out,
                     std::string& error);
bool ReadLanguageList(const std::string& path, std::vector<std::string>& out, std::string& error);

} // namespace engine
