// Brings the glyph pack of the language the game speaks into the font once that language is
// chosen (Japanese, Korean, Chinese): read from the fonts folder at once on the desktop, fetched
// after the first load on the web (the service worker keeps it for the next visit). Until it is
// in, the letters it holds show as '?'. Each pack is asked for once per run; one that cannot be had
// is reported as an engine diagnostic and the game goes on.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine::render {

class Atlas;
class Font;

class GlyphPacks {
public:
    // Hands the pack file's bytes to done (nullptr when it could not be had), now or later.
    using Fetch =
        std::function<void(const std::string& file, std::function<void(const std::vector<uint8_t>*)> done)>;

    // fontsDir: where the packs are read from when there is no fetch.
    GlyphPacks(Font& font, Atlas& atlas, std::string fontsDir, Fetch fetch = {});
    ~GlyphPacks();
    GlyphPacks(const GlyphPacks&) = delete;
    GlyphPacks& operator=(const GlyphPacks&) = delete;

    // Once a frame, before drawing: asks for the current language's pack if it was not asked for.
    void Update();
    bool has(const std::string& pack) const { return loaded_.count(pack) != 0; }

private:
    void Take(const std::string& pack, const std::vector<uint8_t>* bytes);

    Font& font_;
    Atlas& atlas_;
    std::string fontsDir_;
    Fetch fetch_;
    std::set<std::string> asked_, loaded_;
    std::shared_ptr<bool> alive_; // a fetch answered after this is gone finds it false
};

} // namespace engine::render
