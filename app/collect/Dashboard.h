// The dashboard's figures from what the store holds: the first-time funnel of the players (the
// steps of `balance funnel`, from the analytics events and the clients' own funnel events) beside
// the bot's, day-1 and day-7
// retention by install day, per level the attempts and the win rate, sessions per day and the
// crashes. Days are UTC days of the collector's clock.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/collect/CollectStore.h"

namespace collect {

struct DashboardInput {
    std::vector<BatchRow> batches;
    std::vector<EventRow> progression; // the game-analytics "progression" events
    std::vector<EventRow> funnel;      // the clients' "telemetry" "funnel" events: ["run_started"] ...
    std::vector<CrashRow> crashes;
    nlohmann::json botFunnel; // funnel.json of `balance funnel`, or null
    int64_t nowMs = 0;
};

nlohmann::json Summarize(const DashboardInput& input);
nlohmann::json Summarize(CollectStore& store, const nlohmann::json& botFunnel, int64_t nowMs);

// "YYYY-MM-DD" of a UTC day counted from 1970-01-01.
std::string DayText(int64_t day);

// Checks funnel.json of `balance funnel` and keeps what the dashboard shows of it: per policy its
// players and per step the share and median seconds. Empty with `error` set when it is not one.
nlohmann::json ReadBotFunnel(const std::string& path, std::string& error);

} // namespace collect
