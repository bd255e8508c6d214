/*
 * Picks a random colour from the chosen theme whenever one is applied, derives highlight, shadow
 * and rim colours from it, and hands all four to the object's renderer in a property block. The
 * theme event and direct callers share SetMainColor, which runs the derivation and then the
 * upload. chosenColorIndex links the steps: it tells the derivation which rim colour belongs to
 * the main colour, with -1 for none.
 */
#include "game/level/PropertyBlockColorSetter.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/Codecs.h"
#include "engine/fx/MaterialPropertyBlock.h"
#include "engine/fx/Renderer.h"
#include "engine/scene/Object.h"
#include "game/level/ExtensionMethods.h"
#include "game/level/LevelScenery.h"

namespace Korvel {

void PropertyBlockColorSetter::OnCreate() {
    rend = object().GetComponent<engine::Renderer>();
}

void PropertyBlockColorSetter::OnActivate() {
    if (LevelScenery* scenery = LevelScenery::Current())
        Subscribe<&PropertyBlockColorSetter::OnThemeSet>(scenery->OnThemeSet);
}

void PropertyBlockColorSetter::SetMainColor(const engine::Color& color) {
    // Stored first because the derived colours are computed from it, and the upload then reads
    // them all.
    _mainCol = color;
    GetAndSetOtherColors();
    SetNewColorToMeshRenderersPropertyBlock();
}

void PropertyBlockColorSetter::OnThemeSet() {
    const LevelScenery* scenery = LevelScenery::Current();
    if (!scenery) return;
    const LevelTheme& theme = scenery->chosenlevelTheme;
    switch (objectColorToChoose) {
    case WhichColorToChoose::Obstacle: {
        // Clears any earlier collectible index, so an obstacle gets a derived rim instead of a
        // palette one.
        chosenColorIndex = -1;
        const int32_t count = static_cast<int32_t>(theme.acolObstacleColors.size());
        // An empty palette keeps the present colours and draws no random number.
        if (count == 0) return;
        SetMainColor(
            theme.acolObstacleColors[static_cast<size_t>(engine::Random::Range(0, count))].ToColor());
        break;
    }
    case WhichColorToChoose::Collectible: {
        engine::Log::Write("par");
        const std::vector<int32_t>& indexes = scenery->collectibleColorIndexes;
        const int32_t count = static_cast<int32_t>(indexes.size());
        if (count == 0) return;
        // The draw picks a position in the allowed list, whose entry is the palette index: from
        // {0, 2, 5}, position 1 gives colour 2. Entries must be valid for the main palette. The
        // index is stored before SetMainColor because the rim lookup needs it.
        chosenColorIndex = indexes[static_cast<size_t>(engine::Random::Range(0, count))];
        engine::Log::Write("leng  " + std::to_string(count));
        engine::Log::Write(std::to_string(chosenColorIndex));
        SetMainColor(theme.acolCollectibleMainColors[static_cast<size_t>(chosenColorIndex)].ToColor());
        break;
    }
    }
}

void PropertyBlockColorSetter::GetAndSetOtherColors() {
    const LevelScenery* scenery = LevelScenery::Current();
    const bool themeChosen = scenery && !scenery->chosenlevelTheme.IsEmpty();
    const bool pairedRim =
        themeChosen && chosenColorIndex >= 0 &&
        static_cast<size_t>(chosenColorIndex) < scenery->chosenlevelTheme.acolCollectibleRimColors.size();
    // The fallback rim is a pale form of the main colour: (1, 0, 0) becomes (1, 0.75, 0.75).
    if (isEditorChoosingFirst || !pairedRim)
        rimColor = ExtensionMethods::ChangeSaturationTo(_mainCol, 0.25f);
    else
        rimColor = scenery->chosenlevelTheme.acolCollectibleRimColors[static_cast<size_t>(chosenColorIndex)]
                       .ToColor();
    highlightColor = _mainCol;
    // Sets the brightness to 0.6 rather than scaling it: (1, 0.5, 0) gives (0.6, 0.3, 0).
    shadowColor = ExtensionMethods::ChangeBrightnessTo(_mainCol, 0.6f);
}

void PropertyBlockColorSetter::SetNewColorToMeshRenderersPropertyBlock() {
    // Looks again in case SetMainColor is called before OnCreate has found the renderer.
    if (!rend) rend = object().GetComponent<engine::Renderer>();
    if (!rend) return;
    engine::MaterialPropertyBlock block;
    block.SetColor(strMainColor, _mainCol);
    block.SetColor(strHighlightColor, highlightColor);
    block.SetColor(strShadowColor, shadowColor);
    block.SetColor(strRimColor, rimColor);
    rend->SetPropertyBlock(block);
}

TB_REGISTER_COMPONENT(PropertyBlockColorSetter, 0)

void PropertyBlockColorSetter::DescribeFields(engine::Fields<PropertyBlockColorSetter>& f) {
    f.Field("debugColor", &PropertyBlockColorSetter::debugColor);
    f.Field("objectColorToChoose", &PropertyBlockColorSetter::objectColorToChoose);
    f.Field("isEditorChoosingFirst", &PropertyBlockColorSetter::isEditorChoosingFirst);
    // A direct SetMainColor call pairs its rim by this value until a theme event replaces it.
    f.Field("chosenColorIndex", &PropertyBlockColorSetter::chosenColorIndex);
}

} // namespace Korvel
