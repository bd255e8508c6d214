// The "collect" command line: the telemetry collector.
//   collect --listen HOST:PORT --db FILE|postgresql://... [--token TOKEN] [--rate N] [--burst N]
//           [--bot-funnel FILE]
// The token may come from the environment (TB_COLLECT_TOKEN) instead; it is never printed.
// Exit codes: 0 stopped by SIGINT or SIGTERM, 1 the database or the address could not be used,
// 2 bad usage or value.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace collect {

// args are the words after "collect".
int RunCollect(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// HOST:PORT ("[::1]:PORT" for an IPv6 host) into its parts; false when it is not one.
bool ParseListen(const std::string& text, std::string& host, int& port);

} // namespace collect
