// `tetherblade balance tune --levels A-B --curve FILE --out DIR`: shapes the campaign's generated
// levels to the target curve by search. For every level it proposes knob settings (a difficulty
// grid, then a finer round around the best), lays each candidate out with the generator, measures
// it with sweep games (every policy, several seeds, the curve's assumed upgrades) and keeps the one
// closest to the level's targets; no two levels in a row get the same layout. The chosen layouts are
// written as level files with their measured figures, then measured again on fresh seeds.
//
//   --seeds N          games per policy and candidate in the search (default 16)
//   --confirm-seeds N  games per policy of the four best, on other seeds, which choose (default 40)
//   --seed S           the search's seed (layout seeds are drawn from it); same S, same levels
//   --check-seeds N    games per policy of the fresh sweep on the chosen levels (default 100)
//   --levels-out DIR   where the chosen level files go (default DIR/levels)
//   --check-only       no search: measure the level files the game has now on fresh seeds
//   -j N               worker processes on this machine, or with
//   --cluster local|tcp://HOST:PORT   the sweeps on a Dask cluster through tools/balance_cluster.py
//                      (--cluster-tool FILE when not run from the source tree)
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace balance {

int RunTune(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace balance
