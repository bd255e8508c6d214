// A named colour property of a shader ("_Color", "_TintColor", "_RimColor", ...), the unit that
// materials and property blocks hold.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/data/Fields.h"

namespace engine {

struct ColorProperty {
    std::string name;
    Color value{1.0f, 1.0f, 1.0f, 1.0f};

    static void DescribeFields(Fields<ColorProperty>& f);
};

// Lookup and update in a small list of properties (a handful per material).
const ColorProperty* FindColorProperty(const std::vector<ColorProperty>& list, std::string_view name);
void SetColorProperty(std::vector<ColorProperty>& list, std::string_view name, const Color& value);

} // namespace engine
