// Turns the game scene into what a player sees on the screen (bot::Screen): every drawn figure,
// gate, diamond and blade model projected through the main camera, the texts shown on or above them,
// the aim line, and the interface's drawn buttons, texts and pictures. It reads only what the
// engine draws (renderers, world labels, the line renderer and the UI's draw list), never a game
// component, so the bot it feeds sees no hidden number.
//
// The renderers of the level are indexed once and the index is rebuilt whenever objects were
// created or released, so a frame's reading walks the drawn things only.
#pragma once

#include <cstdint>
#include <vector>

#include "app/balance/bot/Screen.h"
#include "engine/core/Math.h"
#include "engine/scene/Forward.h"

namespace engine {
class MeshRenderer;
class Renderer;
class TextMeshLabel;
class LineRenderer;
class Camera;
namespace ui {
struct UiDrawItem;
}
} // namespace engine

namespace balance {

class ScreenReader {
public:
    ScreenReader();
    ~ScreenReader();

    // Reads the screen of the active scene; withInterface also reads the UI's draw list.
    void Read(bot::Screen& out, bool withInterface);

private:
    enum class Kind { Figure, Gate, Diamond, Blade };
    struct Drawn {
        Kind kind;
        engine::Renderer* renderer;
        engine::TextMeshLabel* label; // the text written over it, nullptr when there is none
    };

    void Reindex(engine::Scene& scene);
    bool Project(const engine::Vec3& world, bot::Point& out, float& pixelsPerUnit) const;
    void ReadLevel(bot::Screen& out);
    void ReadInterface(engine::Scene& scene, bot::Screen& out);

    engine::Scene* scene_ = nullptr;
    size_t indexedObjects_ = 0;
    uint64_t seenReleases_ = ~0ull;
    std::vector<Drawn> drawn_;
    std::vector<engine::LineRenderer*> lines_;
    engine::Camera* camera_ = nullptr;
    std::vector<engine::ui::UiDrawItem>* uiItems_;
    engine::Mat4 viewProjection_{1.0f};
    engine::Vec3 cameraUp_{0.0f, 1.0f, 0.0f};
    engine::Vec2 screen_{0.0f};
};

} // namespace balance
