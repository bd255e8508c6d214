// GateType: what a gate grants, as flags (a gate may combine several). Authored as a list of names,
// for example ["Damage", "DualShot"]. The label text of each kind is GateTypeText.
#pragma once

#include <cstdint>
#include <utility>

#include "engine/data/Fields.h"

namespace Korvel {

enum class GateType : uint8_t {
    None = 0,
    Damage = 1,
    Range = 2,
    Income = 4,
    DualShot = 8,
    SpreadShot = 16,
};

constexpr bool HasFlag(GateType set, GateType flag) {
    return (static_cast<uint8_t>(set) & static_cast<uint8_t>(flag)) != 0;
}

constexpr GateType operator|(GateType a, GateType b) {
    return static_cast<GateType>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}

// "DAMAGE", "RANGE", "INCOME", "DUALSHOT", "SPREADSHOT" for the single flags, "" otherwise.
const char* GateTypeText(GateType flag);
// The string table's id of that label ("gate.damage" ...), "" for no kind.
const char* GateTypeTextId(GateType flag);

} // namespace Korvel

template <> struct engine::EnumInfo<Korvel::GateType> {
    static constexpr std::pair<Korvel::GateType, const char*> values[] = {
        {Korvel::GateType::Damage, "Damage"},         {Korvel::GateType::Range, "Range"},
        {Korvel::GateType::Income, "Income"},         {Korvel::GateType::DualShot, "DualShot"},
        {Korvel::GateType::SpreadShot, "SpreadShot"},
    };
    static constexpr bool flags = true;
};
