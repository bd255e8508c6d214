// PropertyBlockColorSetter: colours one object from the level's theme. On the theme-set event it
// picks its main colour (a random obstacle colour, or a collectible colour pair taken from the
// level's shuffled index list), derives rim, highlight and shadow from it and hands all four to
// its renderer through a property block, so objects sharing a material can still differ.
#pragma once

#include <cstdint>
#include <utility>

#include "engine/core/Math.h"
#include "engine/data/Fields.h"
#include "engine/scene/Component.h"

namespace engine {
class Renderer;
}

namespace Korvel {

class PropertyBlockColorSetter : public engine::Component {
    TB_COMPONENT(PropertyBlockColorSetter)
public:
    enum class WhichColorToChoose : int32_t { Collectible = 0, Obstacle = 1 };

    engine::Color debugColor{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr const char* strMainColor = "_Color";
    static constexpr const char* strHighlightColor = "_HColor";
    static constexpr const char* strShadowColor = "_SColor";
    static constexpr const char* strRimColor = "_RimColor";
    int32_t chosenColorIndex = -1;
    engine::Renderer* rend = nullptr;
    engine::Color rimColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color highlightColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color shadowColor{1.0f, 1.0f, 1.0f, 1.0f};
    WhichColorToChoose objectColorToChoose = WhichColorToChoose::Collectible;
    bool isEditorChoosingFirst = false;

    static void DescribeFields(engine::Fields<PropertyBlockColorSetter>& f);

    const engine::Color& mainColor() const { return _mainCol; }
    // Stores the colour, derives the others and writes the renderer's property block.
    void SetMainColor(const engine::Color& color);

    void OnCreate() override;
    void OnActivate() override;

    // Handler of LevelManager.OnThemeSet.
    void OnThemeSet();

private:
    void GetAndSetOtherColors();
    void SetNewColorToMeshRenderersPropertyBlock();

    engine::Color _mainCol{1.0f, 1.0f, 1.0f, 1.0f};
};

} // namespace Korvel

template <> struct engine::EnumInfo<Korvel::PropertyBlockColorSetter::WhichColorToChoose> {
    using E = Korvel::PropertyBlockColorSetter::WhichColorToChoose;
    static constexpr std::pair<E, const char*> values[] = {{E::Collectible, "Collectible"},
                                                           {E::Obstacle, "Obstacle"}};
    static constexpr bool flags = false;
};
