// The campaign's level generator: lays out a level from the pieces the authored levels use
// (enemies in the runner's lane, strong enemies flanking a diamond, gate pairs, diamonds) from a few
// named knobs, and writes it as an ordinary level file (a LevelSpawnerData asset). The same knobs and
// seed always give the same layout, byte for byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace levels {

struct Knobs {
    double density = 0.5;      // 0..1: how closely enemies follow each other (and how often in twos)
    double laneChanges = 0.5;  // 0..1: how often the damage side of the next gate pair switches
    double gateQuality = 0.5;  // 0..1: range/income pairs at 0, damage pairs, second blades at 1
    double diamondShare = 0.5; // 0..1: share of the free places holding a diamond
    int length = 10;           // enemies in the runner's lane
    // 0..1: share of the runner's lane enemies that are strong ones, whose authored health (18)
    // stays as it is, where the others' health grows with the level number; from level 26 on a
    // strong enemy is the easier one.
    double strongShare = 0.0;
};

// The knobs a target difficulty (0 easy .. 1 hard) starts from.
Knobs KnobsFor(double difficulty);

// One row of the layout: the templates in lanes 0, 1, 2 ("" for an empty lane) and the distance
// from the row before.
struct Row {
    std::string lanes[3];
    int gap = 10;
    bool operator==(const Row& o) const {
        return gap == o.gap && lanes[0] == o.lanes[0] && lanes[1] == o.lanes[1] && lanes[2] == o.lanes[2];
    }
};

struct Layout {
    int level = 16;
    std::vector<Row> rows;
};

Layout Generate(int level, const Knobs& knobs, uint64_t seed);

// The level file: a header comment (what made it, and any notes given), then the asset.
std::string LevelFileText(const Layout& layout, const std::vector<std::string>& notes);
// "level016.json"
std::string LevelFileName(int level);

// Knobs as text ("density 0.50 laneChanges ...") and back; false when the text is not that.
std::string KnobsText(const Knobs& k);

} // namespace levels
