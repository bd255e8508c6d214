// The campaign's target curve, read from its CSV file (tools/campaign/curve.csv): per level its
// kind, the expert's and the casual's first-try win rates, the novice's median attempts and the
// upgrade levels a player is assumed to own there.
#pragma once

#include <map>
#include <string>

#include "app/balance/Play.h"

namespace balance {

struct CurvePoint {
    int level = 0;
    std::string kind;
    double expertWin = 0.0, casualWin = 0.0, noviceAttempts = 0.0;
    Upgrades upgrades;
};

// Levels by number; false and error (FILE:LINE: what) when the file is not such a curve.
bool ReadCurve(const std::string& path, std::map<int, CurvePoint>& curve, std::string& error);

} // namespace balance
