// The results of a balancing batch: one CSV row a game, and a JSON summary computed from the same
// rows (win rates, gauntlet distances, diamonds and times per level, policy and upgrade state for a
// sweep; attempts, minutes and diamonds per level and policy for a campaign; and the content
// targets measured on them).
#pragma once

#include <iosfwd>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/balance/Play.h"

namespace balance {

std::string CsvHeader();
std::string CsvLine(const GameRow& row);
// nullopt when the line is not a row of CsvHeader()'s columns.
std::optional<GameRow> ParseCsvLine(const std::string& line);

nlohmann::json RowJson(const GameRow& row);
GameRow RowFromJson(const nlohmann::json& j);

// attemptsLimit: a campaign that gave up on a level counts as one attempt more than the limit.
nlohmann::json Summarize(const std::vector<GameRow>& rows, int attemptsLimit);

// results.csv and summary.json in dir (created when missing); false and error when it cannot.
bool WriteResults(const std::string& dir, const std::vector<GameRow>& rows, int attemptsLimit,
                  std::string& error);

} // namespace balance
