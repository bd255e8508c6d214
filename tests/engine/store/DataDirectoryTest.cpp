// Where the store lives by default: XDG_DATA_HOME when it is absolute, else under the home directory.
#include "engine/store/DataDirectory.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace engine {
namespace {

// Checks the default data directory against pairs of XDG_DATA_HOME and HOME values. The
// environment belongs to the whole process, so a ScopedEnv notes a variable's value when built and
// puts it back when destroyed, while Set changes it freely in between.
class ScopedEnv {
public:
    explicit ScopedEnv(const char* name) : name_(name) {
        if (const char* value = std::getenv(name)) saved_ = value;
    }
    ~ScopedEnv() {
        if (saved_)
            setenv(name_, saved_->c_str(), 1);
        else
            unsetenv(name_);
    }
    void Set(const char* value) {
        if (value)
            setenv(name_, value, 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    // Empty means the variable was unset, which differs from set to "". It holds a copy because
    // setenv may invalidate the pointer getenv returned.
    std::optional<std::string> saved_;
};

TEST(DefaultDataDirectory, FollowsXdgThenHome) {
    ScopedEnv xdg("XDG_DATA_HOME");
    ScopedEnv home("HOME");
    struct Case {
        // A null here unsets the variable for the case.
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/srv/data", "/home/ann", "/srv/data/tetherblade"},
        {nullptr, "/home/ann", "/home/ann/.local/share/tetherblade"},
        {"relative/dir", "/home/ann", "/home/ann/.local/share/tetherblade"},
        {"", "/home/ann", "/home/ann/.local/share/tetherblade"},
    };
    for (const Case& c : cases) {
        xdg.Set(c.xdg);
        home.Set(c.home);
        EXPECT_EQ(DefaultDataDirectory(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
}

} // namespace
} // namespace engine
