// Points the game's asset lookup (TB_ASSETS) at a folder for the length of a scope, and puts back
// what was there before: tests that run the program against a copy of the assets.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace tests {

class AssetsAt {
public:
    explicit AssetsAt(const std::string& dir) {
        if (const char* old = std::getenv("TB_ASSETS")) before_ = old;
        setenv("TB_ASSETS", dir.c_str(), 1);
    }
    ~AssetsAt() {
        if (before_)
            setenv("TB_ASSETS", before_->c_str(), 1);
        else
            unsetenv("TB_ASSETS");
    }
    AssetsAt(const AssetsAt&) = delete;
    AssetsAt& operator=(const AssetsAt&) = delete;

private:
    std::optional<std::string> before_;
};

} // namespace tests
