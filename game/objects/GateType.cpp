/*
 * Maps one gate flag to its label; a combined value such as Damage with Range (3) matches no case
 * and gives the empty text.
 */
#include "game/objects/GateType.h"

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
    default:
        return "";
    }
}

} // namespace Korvel
