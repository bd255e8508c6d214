// `tetherblade levels generate --from A --to B --seed S --out DIR [knob options]`: writes the
// campaign's generated level files (levelNNN.json), one per level, each laid out from the knobs
// its target difficulty gives (or the knobs given on the command line), no two in a row alike.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

int RunLevels(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

extern const char* const kLevelsUsage;
