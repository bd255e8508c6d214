/*
 * Turns the current locale's glyph pack name into glyphs in the font. Update either loads the pack
 * file on the spot or starts a fetch whose answer arrives in Take, and on both ways a pack enters
 * loaded_ only once its glyphs are placed.
 */
#include "engine/render/GlyphPacks.h"

#include "engine/core/Log.h"
#include "engine/locale/Locale.h"
#include "engine/render/BakedFont.h"
#include "engine/render/Font.h"
#include "engine/render/GlyphPlan.h"

namespace engine::render {

GlyphPacks::GlyphPacks(Font& font, Atlas& atlas, std::string fontsDir, Fetch fetch)
    : font_(font), atlas_(atlas), fontsDir_(std::move(fontsDir)), fetch_(std::move(fetch)),
      alive_(std::make_shared<bool>(true)) {}

GlyphPacks::~GlyphPacks() {
    *alive_ = false;
}

void GlyphPacks::Update() {
    const std::string& pack = locale::Locale::table().glyphPack;
    // While the font is not loaded the pack stays unasked, as AddPack would refuse it; a later
    // call tries again.
    if (pack.empty() || asked_.count(pack) || !font_.loaded()) return;
    // Marked before the outcome is known, so neither a failure nor a fetch still running is
    // repeated next frame.
    asked_.insert(pack);
    const std::string file = GlyphPackFile(pack);
    if (!fetch_) {
        std::string warning;
        if (font_.LoadPack(fontsDir_ + "/" + file, atlas_, &warning))
            loaded_.insert(pack);
        else
            Log::Warn("glyphs: pack " + pack + ": " + warning);
        return;
    }
    // The callback holds its own share of the flag and can test it without touching this.
    std::shared_ptr<bool> alive = alive_;
    fetch_(file, [this, alive, pack](const std::vector<uint8_t>* bytes) {
        if (*alive) Take(pack, bytes);
    });
}

void GlyphPacks::Take(const std::string& pack, const std::vector<uint8_t>* bytes) {
    if (!bytes) {
        Log::Warn("glyphs: pack " + pack + " could not be fetched");
        return;
    }
    BakedFont baked;
    std::string error, warning;
    if (!BakedFont::Parse(bytes->data(), bytes->size(), baked, error)) {
        Log::Warn("glyphs: pack " + pack + ": " + error);
        return;
    }
    if (!font_.AddPack(baked, atlas_, &warning)) {
        Log::Warn("glyphs: pack " + pack + ": " + warning);
        return;
    }
    loaded_.insert(pack);
    Log::Engine("glyphs: pack " + pack + " in (" + std::to_string(baked.glyphs.size()) + " letters)");
}

} // namespace engine::render
