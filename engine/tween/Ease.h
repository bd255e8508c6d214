// Ease curves for tweens: each maps a linear progress 0..1 to an eased progress with
// Evaluate(e, 0) == 0 and Evaluate(e, 1) == 1. InOutStrong is the strong ease-in-out (quintic).
#pragma once

#include <utility>

#include "engine/data/Fields.h"

namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InOutSine,
    InOutStrong = InOutQuint,
};

float EvaluateEase(Ease ease, float t);

} // namespace engine

template <> struct engine::EnumInfo<engine::Ease> {
    static constexpr std::pair<engine::Ease, const char*> values[] = {
        {engine::Ease::Linear, "Linear"},         {engine::Ease::InQuad, "InQuad"},
        {engine::Ease::OutQuad, "OutQuad"},       {engine::Ease::InOutQuad, "InOutQuad"},
        {engine::Ease::InCubic, "InCubic"},       {engine::Ease::OutCubic, "OutCubic"},
        {engine::Ease::InOutCubic, "InOutCubic"}, {engine::Ease::InQuint, "InQuint"},
        {engine::Ease::OutQuint, "OutQuint"},     {engine::Ease::InOutQuint, "InOutQuint"},
        {engine::Ease::InExpo, "InExpo"},         {engine::Ease::OutExpo, "OutExpo"},
        {engine::Ease::InOutExpo, "InOutExpo"},   {engine::Ease::InOutSine, "InOutSine"}};
    static constexpr bool flags = false;
};
