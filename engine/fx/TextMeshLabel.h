// Text standing in the world (an enemy's health number, the best-distance marker): `text` in
// `color`, `fontSize` world units tall, centred on the object and facing the camera.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class TextMeshLabel : public Component {
    TB_COMPONENT(TextMeshLabel)
public:
    std::string text;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float fontSize = 0.5f;

    static void DescribeFields(Fields<TextMeshLabel>& f);

    void SetText(std::string value) { text = std::move(value); }
};

} // namespace engine
