#include "app/levels/LevelGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace levels {

namespace {

// SplitMix64: the tool's own seeded generator (the same numbers on every platform).
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    bool Chance(double p) { return Unit() < p; }
    int Range(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo)); }

private:
    uint64_t state_;
};

double Clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}

constexpr const char* kEnemy = "@Enemy";
constexpr const char* kStrong = "@EnemyStrong";
constexpr const char* kDiamond = "@Diamond";
constexpr int kSlot = 10;      // the authored levels' spacing of rows
constexpr int kGateBefore = 3; // a gate set just before an enemy
constexpr int kMaxLength = 28; // enemies: keeps a file well under 4 KB

Row Middle(const char* what, int gap) {
    Row r;
    r.lanes[1] = what;
    r.gap = gap;
    return r;
}

// The gate pair template for a quality draw and the side its damage gate should be on.
const char* GatePair(double quality, Rng& rng, int& damageSide) {
    const double u = rng.Unit();
    if (u < 0.45 * (1.0 - quality)) return "@GateRange"; // range | income: no damage
    if (u > 1.0 - 0.35 * quality) {                      // a second blade (or a spread)
        damageSide = 1;
        return rng.Chance(0.7) ? "@GateDualShot" : "@GateSpreadShot";
    }
    // Damage on the left (GateDamage) or on the right (GateIncome).
    return damageSide < 0 ? "@GateDamage" : "@GateIncome";
}

} // namespace

Knobs KnobsFor(double difficulty) {
    const double d = Clamp01(difficulty);
    Knobs k;
    k.density = 0.15 + 0.8 * d;
    k.laneChanges = 0.2 + 0.7 * d;
    k.gateQuality = 0.9 - 0.7 * d;
    k.diamondShare = 0.7 - 0.3 * d;
    k.length = 6 + static_cast<int>(std::lround(14.0 * d));
    return k;
}

Layout Generate(int level, const Knobs& knobs, uint64_t seed) {
    Rng rng(seed ^ (static_cast<uint64_t>(level) << 32));
    const double density = Clamp01(knobs.density);
    const double lanes = Clamp01(knobs.laneChanges);
    const double quality = Clamp01(knobs.gateQuality);
    const double diamonds = Clamp01(knobs.diamondShare);
    const int enemies = std::clamp(knobs.length, 1, kMaxLength);
    const double strongs = Clamp01(knobs.strongShare);
    // Enemies in the runner's lane, one behind the other: the gap shrinks with the density.
    const int widest = 4, narrowest = 1; // slots between enemies
    Layout layout;
    layout.level = level;
    std::vector<Row>& rows = layout.rows;
    // An opening gate pair where the first throws are still far off, then a free slot.
    int damageSide = rng.Chance(0.5) ? -1 : 1;
    rows.push_back(Middle(GatePair(quality, rng, damageSide), 0));
    int pending = kSlot; // from the last row placed to the current place
    auto place = [&](const Row& r) {
        Row row = r;
        row.gap = pending;
        rows.push_back(row);
        pending = 0;
    };
    for (int e = 0; e < enemies; ++e) {
        const double spread = (1.0 - density) * (widest - narrowest) + narrowest;
        int slots = static_cast<int>(std::floor(spread + rng.Unit() * 1.5 - 0.5));
        slots = std::clamp(slots, narrowest, widest + 1);
        // A pair of enemies back to back: the second follows at one slot.
        if (e > 0 && rng.Chance(0.5 * density)) slots = 1;
        if (e == 0) slots = std::max(slots, 5); // the first throws need room
        const bool gate = rng.Chance(0.25 + 0.45 * quality);
        const bool flank = rng.Chance(0.25 * diamonds + 0.15 * density) && slots >= 2;
        for (int s = 0; s < slots - 1; ++s) {
            if (flank && s == 0) {
                Row r;
                r.lanes[0] = kStrong;
                r.lanes[1] = kDiamond;
                r.lanes[2] = kStrong;
                place(r);
            } else if (rng.Chance(diamonds)) {
                place(Middle(kDiamond, 0));
            }
            pending += kSlot;
        }
        if (gate) {
            // The damage side switches by the lane-change share; the pair stands just before the
            // enemy, so taking it means steering there while the aim is on.
            if (rng.Chance(lanes)) damageSide = -damageSide;
            pending -= kGateBefore;
            place(Middle(GatePair(quality, rng, damageSide), 0));
            pending = kGateBefore;
        }
        const bool strong = rng.Chance(strongs);
        place(Middle(strong ? kStrong : kEnemy, 0));
        pending = kSlot;
    }
    // The run-out to the finish: diamonds by the share.
    for (int s = 0; s < 3; ++s) {
        if (rng.Chance(0.3 + 0.7 * diamonds)) place(Middle(kDiamond, 0));
        pending += kSlot;
    }
    return layout;
}

std::string LevelFileName(int level) {
    char name[32];
    std::snprintf(name, sizeof name, "level%03d.json", level);
    return name;
}

std::string KnobsText(const Knobs& k) {
    char text[160];
    std::snprintf(
        text, sizeof text,
        "density %.2f, laneChanges %.2f, gateQuality %.2f, diamondShare %.2f, length %d, strongShare %.2f",
        k.density, k.laneChanges, k.gateQuality, k.diamondShare, k.length, k.strongShare);
    return text;
}

std::string LevelFileText(const Layout& layout, const std::vector<std::string>& notes) {
    char name[32];
    std::snprintf(name, sizeof name, "Level%03d", layout.level);
    std::string text =
        "// Level " + std::to_string(layout.level) + ", made by `tetherblade levels generate`.\n";
    for (const std::string& n : notes)
        text += "// " + n + "\n";
    text += "{\"type\": \"LevelSpawnerData\", \"name\": \"" + std::string(name) +
            "\", \"fields\": {\"laneDistance\": 2, \"walkLength\": 0, \"levelChunks\": [\n";
    for (size_t i = 0; i < layout.rows.size(); ++i) {
        const Row& r = layout.rows[i];
        text += "{\"obstacleChunks\": [";
        for (int l = 0; l < 3; ++l) {
            text += r.lanes[l].empty() ? "null" : "\"" + r.lanes[l] + "\"";
            if (l < 2) text += ", ";
        }
        text += "], \"extraSpace\": " + std::to_string(r.gap) + "}";
        text += i + 1 < layout.rows.size() ? ",\n" : "\n";
    }
    text += "]}}\n";
    return text;
}

} // namespace levels
