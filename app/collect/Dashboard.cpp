/*
 * Computes the dashboard's figures as one JSON object from the stored rows. Summarize with a store
 * reads the rows into a DashboardInput and hands it to the other Summarize, which builds each
 * section with a function of its own; these work from that input alone, the current time included.
 * They depend on the order the store promises: batches oldest first, events in each session's
 * order. ReadBotFunnel separately reduces a funnel file to the fields shown beside the players'
 * funnel.
 */
#include "app/collect/Dashboard.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <unordered_map>

#include "app/balance/FunnelSteps.h"

namespace collect {

namespace {

using Json = nlohmann::json;
constexpr int64_t kDayMs = 86400000;

// Days are counted from the Unix epoch in UTC, rounding down. Plain division would round towards
// zero and put -1 ms on day 0; here it becomes -((1 + 86399999) / 86400000) = -1.
int64_t DayOf(int64_t ms) {
    return ms >= 0 ? ms / kDayMs : -((-ms + kDayMs - 1) / kDayMs);
}

// v to `digits` decimals.
double Round(double v, int digits) {
    const double scale = std::pow(10.0, digits);
    return std::round(v * scale) / scale;
}

// Takes a copy because it sorts. {4, 1, 3, 2} gives (2 + 3) / 2 = 2.5. An empty list gives -1,
// which no real time can be; ReadBotFunnel uses the same value for a missing median.
double Median(std::vector<double> v) {
    if (v.empty()) return -1.0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

// The funnel steps that the analytics events mark: the first touch (the game-analytics
// progression "start") and the levels won (its N-th "complete"). The clients report the others
// (read off the game's log lines, its hit cues and the store, which the analytics events do not
// carry) as events of their own, {"service":"telemetry","event":"funnel","args":[STEP]}; each is
// shown to the detector as the trace line it stands for.
void SeeFunnelStep(balance::FunnelSteps& d, const std::string& args, double t) {
    const Json a = Json::parse(args, nullptr, false);
    // Arguments of another shape are skipped, as is a step name not listed below, so one odd event
    // does not spoil the summary.
    if (!a.is_array() || a.empty() || !a[0].is_string()) return;
    const std::string step = a[0].get<std::string>();
    const char* line = step == "run_started"   ? R"({"kind":"log","line":"Player entered RunState"})"
                       : step == "first_throw" ? R"({"kind":"log","line":"Projectile entered ThrowedState"})"
                       : step == "first_hit"   ? R"({"kind":"sfx","clip":"Sfx_Hit"})"
                       : step == "first_kill"  ? R"({"kind":"sfx","clip":"Sfx_Kill"})"
                                               : nullptr;
    if (line) d.See(line, t);
    // This step has no trace line; it is shown as upgrade levels going from 0 to 1 at the same
    // moment.
    if (step == "first_upgrade") {
        d.UpgradeLevels(0, t);
        d.UpgradeLevels(1, t);
    }
}

Json PlayersFunnel(const DashboardInput& in) {
    // Each install's first session: the session of its earliest batch.
    std::unordered_map<std::string, std::string> firstSession;
    // try_emplace keeps the first entry for an install, which is its earliest session because the
    // batches come oldest first. In another order a later session would be taken for the first.
    for (const BatchRow& b : in.batches)
        firstSession.try_emplace(b.install, b.session);
    std::unordered_map<std::string, balance::FunnelSteps> detectors;
    // Events of later sessions are left out because t restarts with each session: a step reached
    // 10 seconds into a third session would otherwise look like a quick start.
    const auto first = [&](const EventRow& e) {
        const auto it = firstSession.find(e.install);
        return it != firstSession.end() && it->second == e.session;
    };
    for (const EventRow& e : in.progression) {
        if (!first(e)) continue;
        // e.args is inserted as it is, without quoting, and so must be valid JSON; ParseEvent
        // stored it with dump.
        const std::string line =
            R"({"kind":"analytics","service":"gameanalytics","event":"progression","args":)" + e.args + "}";
        detectors[e.install].See(line, e.t);
    }
    // These rows follow all the progression rows, so the times one detector sees can step back
    // between the two loops.
    for (const EventRow& e : in.funnel)
        if (first(e)) SeeFunnelStep(detectors[e.install], e.args, e.t);
    const size_t installs = firstSession.size();
    Json steps = Json::array();
    for (int s = 0; s < balance::kFunnelSteps; ++s) {
        const auto step = static_cast<balance::FunnelStep>(s);
        std::vector<double> times;
        // A negative time means the step was not reached. Installs without matching events have no
        // detector, yet still count in the share: 3 reaching out of 8 installs gives 0.375.
        for (const auto& [install, d] : detectors)
            if (d.At(step) >= 0.0) times.push_back(d.At(step));
        steps.push_back({{"step", balance::FunnelStepName(step)},
                         {"observed", true},
                         {"reached", times.size()},
                         {"share", installs ? Round(static_cast<double>(times.size()) / installs, 4) : 0.0},
                         {"median_seconds", Round(Median(times), 2)}});
    }
    return {{"installs", installs}, {"steps", steps}};
}

Json Retention(const DashboardInput& in) {
    std::map<std::string, int64_t> installDay;
    std::map<std::string, std::set<int64_t>> activeDays;
    for (const BatchRow& b : in.batches) {
        const int64_t day = DayOf(b.receivedMs);
        // Keeps the day of the earliest batch, again relying on oldest first; the set on the next
        // line takes repeated days once.
        installDay.try_emplace(b.install, day);
        activeDays[b.install].insert(day);
    }
    const int64_t today = DayOf(in.nowMs);
    std::map<int64_t, std::array<int, 3>> cohorts; // installs, back on day 1, back on day 7
    for (const auto& [install, day] : installDay) {
        auto& c = cohorts[day];
        ++c[0];
        // Counts a return on exactly that day: an install back on day 6 and day 8 but not on day 7
        // adds nothing to day7.
        c[1] += activeDays[install].count(day + 1) ? 1 : 0;
        c[2] += activeDays[install].count(day + 7) ? 1 : 0;
    }
    Json rows = Json::array();
    for (const auto& cohort : cohorts) {
        const int64_t day = cohort.first;
        const std::array<int, 3>& c = cohort.second;
        // A cohort whose day 1 (or 7) has not ended yet has no figure for it.
        const auto share = [&](int back, int after) -> Json {
            // For a cohort of day 100, day1 is null while today is 100 or 101 and becomes a number
            // from 102, when day 101 is complete. Null keeps "not known yet" apart from a share of
            // 0. The division is sound because a cohort exists only once an install has been
            // counted in c[0].
            if (day + after >= today) return nullptr;
            return Round(static_cast<double>(back) / c[0], 4);
        };
        rows.push_back(
            {{"day", DayText(day)}, {"installs", c[0]}, {"day1", share(c[1], 1)}, {"day7", share(c[2], 7)}});
    }
    return rows;
}

Json Levels(const DashboardInput& in) {
    struct Figures {
        int attempts = 0, wins = 0, fails = 0;
    };
    std::map<int, Figures> levels;
    std::string session;
    int current = 0;
    for (const EventRow& e : in.progression) {
        // A try left open by one session must not receive the next session's result. This needs a
        // session's rows to come together; if sessions were interleaved, each switch would forget
        // the level being played.
        if (e.session != session) {
            session = e.session;
            current = 0;
        }
        const Json args = Json::parse(e.args, nullptr, false);
        if (!args.is_array() || args.empty() || !args[0].is_string()) continue;
        const std::string status = args[0].get<std::string>();
        int level = 0;
        // The level arrives as text; a missing or non-numeric one becomes 0, which is not counted.
        if (args.size() > 1 && args[1].is_string()) level = std::atoi(args[1].get<std::string>().c_str());
        // A win or a loss belongs to the level its try started on.
        if (status == "start") {
            current = level;
            if (level > 0) ++levels[level].attempts;
        } else if (status == "complete" || status == "fail") {
            // After ["start","4"], a ["complete","1"] counts as a win on level 4, not 1. Without
            // an open start the event's own level is used. Clearing current afterwards keeps one
            // start from claiming two results.
            const int of = current > 0 ? current : level;
            if (of <= 0) continue;
            ++(status == "complete" ? levels[of].wins : levels[of].fails);
            current = 0;
        }
    }
    Json rows = Json::array();
    for (const auto& [level, f] : levels) {
        // Tries that were started but not ended are in attempts and not here, so the win rate
        // covers finished tries; with none finished it is null, not 0.
        const int ended = f.wins + f.fails;
        rows.push_back(
            {{"level", level},
             {"attempts", f.attempts},
             {"wins", f.wins},
             {"fails", f.fails},
             {"win_rate", ended ? Json(Round(static_cast<double>(f.wins) / ended, 4)) : Json(nullptr)}});
    }
    return rows;
}

Json Sessions(const DashboardInput& in) {
    std::map<int64_t, std::set<std::string>> sessions, installs;
    std::set<std::string> seen;
    for (const BatchRow& b : in.batches) {
        const int64_t day = DayOf(b.receivedMs);
        // Unlike a session, an install counts on each day it sent a batch, so a session running
        // past midnight adds its install to both days but itself to the first.
        installs[day].insert(b.install);
        // A session counts on the day of its first batch.
        if (seen.insert(b.install + "/" + b.session).second)
            sessions[day].insert(b.install + "/" + b.session);
    }
    Json rows = Json::array();
    // Iterating over installs misses no session, since each batch enters its install under the
    // same day; a day with no new session gets an empty set and shows 0.
    for (const auto& [day, active] : installs)
        rows.push_back(
            {{"day", DayText(day)}, {"sessions", sessions[day].size()}, {"installs", active.size()}});
    return rows;
}

} // namespace

// Day 0 is "1970-01-01" and day 31 is "1970-02-01".
std::string DayText(int64_t day) {
    const std::chrono::year_month_day ymd{std::chrono::sys_days{std::chrono::days{day}}};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    return text;
}

Json Summarize(const DashboardInput& in) {
    Json crashes = Json::array();
    for (const CrashRow& c : in.crashes)
        crashes.push_back({{"id", c.id},
                           {"install", c.install},
                           {"build", c.build},
                           {"platform", c.platform},
                           {"received_ms", c.receivedMs},
                           {"bytes", c.bytes}});
    int64_t events = 0;
    std::set<std::string> installs;
    for (const BatchRow& b : in.batches) {
        // Uses the count in each batch row, so the total covers all events, not just the two kinds
        // loaded for the funnel and levels.
        events += b.events;
        installs.insert(b.install);
    }
    return {{"totals", {{"batches", in.batches.size()}, {"events", events}, {"installs", installs.size()}}},
            {"funnel", {{"players", PlayersFunnel(in)}, {"bot", in.botFunnel}}},
            {"retention", Retention(in)},
            {"levels", Levels(in)},
            {"sessions", Sessions(in)},
            {"crashes", crashes}};
}

Json Summarize(CollectStore& store, const Json& botFunnel, int64_t nowMs) {
    DashboardInput in;
    // Separate reads: a batch stored in between can have events below without a row here.
    // PlayersFunnel skips such events when the install is new, as it has no first session yet.
    in.batches = store.Batches();
    in.progression = store.Events("gameanalytics", "progression");
    in.funnel = store.Events("telemetry", "funnel");
    in.crashes = store.Crashes();
    in.botFunnel = botFunnel;
    in.nowMs = nowMs;
    return Summarize(in);
}

// On failure returns null and sets error; on success returns an object and leaves error alone. One
// malformed policy or step refuses the whole file, while an empty list of policies is accepted.
Json ReadBotFunnel(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read " + path;
        return nullptr;
    }
    std::stringstream text;
    text << file.rdbuf();
    const Json j = Json::parse(text.str(), nullptr, false);
    const auto bad = [&](const std::string& why) {
        error = path + " is not the funnel.json of `balance funnel`: " + why;
        return Json(nullptr);
    };
    if (!j.is_object() || !j.contains("policies") || !j["policies"].is_array())
        return bad("no \"policies\" list");
    Json policies = Json::array();
    for (const Json& p : j["policies"]) {
        if (!p.is_object() || !p.contains("policy") || !p["policy"].is_string() || !p.contains("steps") ||
            !p["steps"].is_array())
            return bad("a policy without its name or steps");
        Json steps = Json::array();
        for (const Json& s : p["steps"]) {
            if (!s.is_object() || !s.contains("step") || !s["step"].is_string() || !s.contains("share") ||
                !s["share"].is_number())
                return bad("a step without its name or share");
            // Copies just these three fields, so anything else in the file stays out of the
            // dashboard.
            steps.push_back({{"step", s["step"]},
                             {"share", s["share"]},
                             {"median_seconds", s.value("median_seconds", -1.0)}});
        }
        policies.push_back({{"policy", p["policy"]}, {"players", p.value("players", 0)}, {"steps", steps}});
    }
    return {{"policies", policies}};
}

} // namespace collect
