// The languages a browser's user asks for (navigator.languages, else navigator.language), most
// wanted first, as the page reports them ("de-DE", "en").
#pragma once

#include <string>
#include <vector>

namespace engine::web {

std::vector<std::string> BrowserLanguages();

} // namespace engine::web
