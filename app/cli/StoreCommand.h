// The "store" command line: lists, reads, writes and clears the key-value store in a data directory.
//   store list | get KEY | set KEY int|float|string VALUE | clear   [--data-dir DIR]
// Exit codes: 0 done, 1 the change could not be saved, 2 bad usage or value, 3 no such key.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// args are the words after "store". dataDir is used unless args name one with --data-dir; when both
// are empty the user's default data directory is used.
int RunStoreCommand(const std::vector<std::string>& args, const std::string& dataDir);
int RunStoreCommand(const std::vector<std::string>& args, const std::string& dataDir, std::ostream& out,
                    std::ostream& err);
