// The languages a browser's user asks for (navigator.languages, else navigator.language), most
// wanted first, as the page reports them ("de-DE", "en"), and the page's own language.
#pragma once

#include <string>
#include <vector>

namespace engine::web {

std::vector<std::string> BrowserLanguages();
// The page's language (<html lang>), so that a screen reader reads the page's labels in the
// language the game speaks.
void SetPageLanguage(const std::string& tag);

} // namespace engine::web
