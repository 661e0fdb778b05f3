/*
 * Checks the order in which the data folder is chosen: an explicit argument, then an absolute
 * XDG_DATA_HOME, then .local/share under HOME. ScopedEnv sets or clears a variable for one block.
 * It puts the old value back at the end, so one case does not leak into the next.
 */
#include "engine/platform/folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace Engine {
namespace {

// Sets (or clears) an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string, because setenv below may invalidate the pointer getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    // Kept as a bare pointer, so the name must outlive the object; the test passes literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(Folders, PersistentDataFollowsXdgUnlessOverridden) {
    ScopedEnv home("HOME", "/home/player");
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/xdg/data");
        EXPECT_EQ(DesktopPersistentDataFolder().Path(), "/xdg/data/rovanter");
        EXPECT_EQ(DesktopPersistentDataFolder("/chosen").Path(), "/chosen");
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(DesktopPersistentDataFolder().Path(), "/home/player/.local/share/rovanter");
    }
    {
        // A relative path gives the same result as an unset variable.
        ScopedEnv xdg("XDG_DATA_HOME", "relative/ignored");
        EXPECT_EQ(DesktopPersistentDataFolder().Path(), "/home/player/.local/share/rovanter");
    }
    ScopedEnv config("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ(XdgConfigHome(), "/home/player/.config");
}

}  // namespace
}  // namespace Engine
