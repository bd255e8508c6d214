// Text standing in the world (an enemy's health number, the best-distance marker): `text` in
// `color`, `fontSize` world units tall, centred on the object and facing the camera. With a text id
// the string table gives `text` (again after a language change, as engine::ui::Text does).
#pragma once

#include <cstdint>

#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class TextMeshLabel : public Component {
    TB_COMPONENT(TextMeshLabel)
public:
    std::string text;
    std::string textId; // the string table's id of its text; empty: `text` as authored or set
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float fontSize = 0.5f;

    static void DescribeFields(Fields<TextMeshLabel>& f);

    void SetText(std::string value) {
        text = std::move(value);
        textId.clear();
    }
    // The table's text of id.
    void SetLocalized(std::string id) {
        textId = std::move(id);
        Refresh();
    }
    void Refresh();
    void OnActivate() override;

private:
    uint32_t revision_ = 0;
};

} // namespace engine
