/*
 * Checks that the data directory is picked by precedence from a setting and three environment
 * variables, and that creating it either makes the missing parents or returns an error text.
 */
#include "platform/storage/DataDirectory.h"

#include <gtest/gtest.h>

#include "platform/settings/Settings.h"
#include "support/TempDir.h"

namespace {

using zentara::testing::ScopedEnv;

TEST(DataDirectoryTest, ResolvesByFlagThenEnvironmentThenXdgThenHome) {
    struct Case {
        const char* flag;
        const char* zentaraDataDir;
        const char* xdgDataHome;
        const char* home;
        const char* expected;
    };
    // Going down the rows, the strongest remaining source is taken away. Empty variables count as
    // unset in the fourth row, and with no source at all the result is an empty path.
    const Case cases[] = {
        {"/flag", "/env", "/xdg", "/home/p", "/flag"},
        {nullptr, "/env", "/xdg", "/home/p", "/env"},
        {nullptr, nullptr, "/xdg", "/home/p", "/xdg/zentara"},
        {nullptr, "", "", "/home/p", "/home/p/.local/share/zentara"},
        {nullptr, nullptr, nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        platform::Settings::Reset();
        platform::Settings::LoadFiles({});
        if (c.flag) platform::Settings::Set("storage.dataDir", c.flag);
        ScopedEnv a("ZENTARA_DATA_DIR", c.zentaraDataDir);
        ScopedEnv b("XDG_DATA_HOME", c.xdgDataHome);
        ScopedEnv d("HOME", c.home);
        EXPECT_EQ(platform::DataDirectory::Resolve(), c.expected);
    }
    platform::Settings::Reset();
}

TEST(DataDirectoryTest, EnsureCreatesParentsOrSaysWhy) {
    zentara::testing::TempDir dir;
    EXPECT_FALSE(platform::DataDirectory::Ensure(dir / "a/b/c"));
    const std::string file = dir.Write("plain-file", "x");
    // A folder cannot be created below a plain file, so this fails whatever the permissions are.
    const auto error = platform::DataDirectory::Ensure(file + "/sub");
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find(file + "/sub"), std::string::npos) << *error;
    // An existing path is not enough: it must be a directory. The empty path, which Resolve gives
    // when it finds no source, is refused as well.
    EXPECT_TRUE(platform::DataDirectory::Ensure(file).has_value());
    EXPECT_TRUE(platform::DataDirectory::Ensure("").has_value());
}

}  // namespace
