/*
 * Maps a single gate kind to its label and to that label's string table id, through two parallel
 * switches that both need a case for a new kind.
 */
#include "game/core/GateType.h"

namespace Korvel {

const char* GateTypeText(GateType flag) {
    switch (flag) {
    case GateType::Damage:
        return "DAMAGE";
    case GateType::Range:
        return "RANGE";
    case GateType::Income:
        return "INCOME";
    case GateType::DualShot:
        return "DUALSHOT";
    case GateType::SpreadShot:
        return "SPREADSHOT";
    // Combined flags match no case: Damage | DualShot is 9, which gives the empty text.
    default:
        return "";
    }
}

const char* GateTypeTextId(GateType flag) {
    switch (flag) {
    case GateType::Damage:
        return "gate.damage";
    case GateType::Range:
        return "gate.range";
    case GateType::Income:
        return "gate.income";
    case GateType::DualShot:
        return "gate.dualshot";
    case GateType::SpreadShot:
        return "gate.spreadshot";
    default:
        return "";
    }
}

} // namespace Korvel
