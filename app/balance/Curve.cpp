/*
 * Loads the target curve from CSV into a map keyed by level, refusing the file at the first line
 * that does not fit. Each row is split, converted and range-checked before it enters the map. The
 * map is not cleared first, so entries from the caller and rows read before an error stay in it.
 */
#include "app/balance/Curve.h"

#include <fstream>
#include <sstream>
#include <vector>

namespace balance {

namespace {
constexpr const char* kHeader = "level,kind,expert_win,casual_win,novice_attempts,damage,range,income";
}

bool ReadCurve(const std::string& path, std::map<int, CurvePoint>& curve, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot read the file";
        return false;
    }
    std::string line;
    // The match is exact, so a reordered column or a trailing space is refused.
    if (!std::getline(in, line) || line != kHeader) {
        error = path + ":1: expected the header " + std::string(kHeader);
        return false;
    }
    for (int n = 2; std::getline(in, line); ++n) {
        if (line.empty()) continue;
        std::vector<std::string> cells;
        std::stringstream ss(line);
        // An empty last cell yields no entry, so such a row comes up one short and fails the count
        // below.
        for (std::string cell; std::getline(ss, cell, ',');)
            cells.push_back(cell);
        CurvePoint p;
        try {
            // Thrown into the handler below, so a wrong count and a bad number give the same
            // message.
            if (cells.size() != 8) throw std::invalid_argument("8 columns");
            p.level = std::stoi(cells[0]);
            p.kind = cells[1];
            p.expertWin = std::stod(cells[2]);
            p.casualWin = std::stod(cells[3]);
            p.noviceAttempts = std::stod(cells[4]);
            p.upgrades = {std::stoi(cells[5]), std::stoi(cells[6]), std::stoi(cells[7])};
        } catch (const std::exception&) {
            error = path + ":" + std::to_string(n) + ": expected 8 columns of the header's kinds";
            return false;
        }
        if (p.level < 1 || p.upgrades.damage < 1 || p.upgrades.range < 1 || p.upgrades.income < 1 ||
            p.expertWin < 0 || p.expertWin > 1 || p.casualWin < 0 || p.casualWin > 1 ||
            p.noviceAttempts < 1) {
            error = path + ":" + std::to_string(n) +
                    ": a level 1 or more, rates in 0..1, attempts and upgrade levels 1 or more";
            return false;
        }
        // A level listed twice keeps its later row.
        curve[p.level] = p;
    }
    return true;
}

} // namespace balance
