/*
 * Checks how the process-wide settings are put together and read back. Layers are laid over each
 * other key by key, from the shipped text through the user's file and files named by flags to
 * single values given with Set, and the typed getters return the value on top or the caller's
 * fallback. Loading calls return an error text or nothing, so ASSERT_FALSE on them means success.
 * The codec table is an exception to the layering: it keeps the values of the build whatever the
 * later layers say.
 */
#include "platform/settings/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/log/Log.h"
#include "support/TempDir.h"

namespace {

using platform::Settings::GetBool;
using platform::Settings::GetDouble;
using platform::Settings::GetInt;
using platform::Settings::GetString;
using zentara::testing::ScopedEnv;
using zentara::testing::TempDir;

class SettingsTest : public ::testing::Test {
protected:
    // The settings are shared by the whole process, so they are cleared on both sides: earlier
    // tests must not show through here, nor this one in later ones.
    void SetUp() override { platform::Settings::Reset(); }
    void TearDown() override { platform::Settings::Reset(); }
    TempDir dir;
};

TEST_F(SettingsTest, LaterLayersOverrideEarlierOnesKeyByKey) {
    const auto base = dir.Write("base.toml", "[net]\ntimeoutSeconds = 10\n[server]\nbaseUrl = \"http://a\"\n");
    const auto top = dir.Write("top.toml", "[net]\ntimeoutSeconds = 3\n");
    ASSERT_FALSE(platform::Settings::LoadFiles({base, top}));
    EXPECT_EQ(GetInt("net.timeoutSeconds"), 3);
    // The top file does not mention this key, so the value of the base file must still be there.
    EXPECT_EQ(GetString("server.baseUrl"), "http://a");
    platform::Settings::Set("net.timeoutSeconds", "7");
    EXPECT_EQ(GetInt("net.timeoutSeconds"), 7);
}

TEST_F(SettingsTest, GettersFallBackOnMissingKeysAndOtherTypes) {
    ASSERT_FALSE(platform::Settings::LoadFiles({dir.Write("s.toml", "[a]\ntext = \"x\"\nnumber = 4\nflag = true\nreal = 2.5\n")}));
    EXPECT_EQ(GetString("a.missing", "fallback"), "fallback");
    EXPECT_EQ(GetString("a.number", "fallback"), "fallback");
    EXPECT_EQ(GetInt("a.text", 9), 9);
    // A value of another type counts as missing: 2.5 is not cut down to 2.
    EXPECT_EQ(GetInt("a.real", 9), 9);
    EXPECT_TRUE(GetBool("a.flag"));
    // The true here is the fallback; the text "x" is not read as a flag.
    EXPECT_TRUE(GetBool("a.text", true));
    EXPECT_DOUBLE_EQ(GetDouble("a.real"), 2.5);
    // The one conversion that is made: a whole number may be read as a double.
    EXPECT_DOUBLE_EQ(GetDouble("a.number"), 4.0);
    EXPECT_FALSE(platform::Settings::Has("a.missing"));
    EXPECT_TRUE(platform::Settings::Has("a.text"));
}

TEST_F(SettingsTest, ARangedNumberOutsideItsRangeIsTheFallback) {
    ASSERT_FALSE(platform::Settings::LoadFiles({}));
    struct Case {
        const char* text;
        double expected;
    };
    // The limits 0.001 and 3600 belong to the range, so 3600 passes and 3601 does not. A value
    // outside gives the fallback 10 and is not moved to the nearest limit. The nan case needs
    // care, since nan compares false with both limits and would slip through a plain "too small or
    // too large" test.
    for (const Case& c : {Case{"0.3", 0.3}, Case{"3600", 3600}, Case{"2", 2}, Case{"1e300", 10}, Case{"inf", 10},
                          Case{"-inf", 10}, Case{"nan", 10}, Case{"0", 10}, Case{"-1", 10}, Case{"3601", 10},
                          Case{"\"5\"", 10}}) {
        SCOPED_TRACE(c.text);
        platform::Settings::Set("net.timeoutSeconds", c.text);
        EXPECT_DOUBLE_EQ(platform::Settings::GetDoubleIn("net.timeoutSeconds", 10, 0.001, 3600), c.expected);
    }
}

TEST_F(SettingsTest, SetReadsTomlValuesAndKeepsOtherTextAsString) {
    platform::Settings::Set("x.n", "12");
    platform::Settings::Set("x.b", "false");
    // Not a valid TOML value, so the text is kept as it stands; a user can pass an address without
    // quotes.
    platform::Settings::Set("x.url", "http://127.0.0.1:8080/path");
    platform::Settings::Set("x.quoted", "\"12\"");
    EXPECT_EQ(GetInt("x.n"), 12);
    EXPECT_FALSE(GetBool("x.b", true));
    EXPECT_EQ(GetString("x.url"), "http://127.0.0.1:8080/path");
    EXPECT_EQ(GetString("x.quoted"), "12");
    // SetString does not interpret its text, so the same two digits that gave a number above now
    // replace it with a string.
    platform::Settings::SetString("x.n", "12");
    EXPECT_EQ(GetString("x.n"), "12");
}

TEST_F(SettingsTest, InitLayersUserFileAndFlagsAndLeavesOtherArguments) {
    TempDir config;
    config.Write("zentara/settings.toml", "[net]\ntimeoutSeconds = 4\n[server]\nbaseUrl = \"http://user\"\n");
    // Makes the user's settings file the one in the temporary directory instead of the real one of
    // whoever runs the test.
    ScopedEnv xdg("XDG_CONFIG_HOME", config.path().c_str());
    const auto extra = dir.Write("extra.toml", "[server]\nbaseUrl = \"http://extra\"\n");
    // The user file gives a timeout of 4 and one address; the extra file replaces the address and
    // --set turns the 4 into 2.
    std::vector<std::string> args{"--settings", extra, "keys", "--set", "net.timeoutSeconds=2", "--data-dir", "/d",
                                  "--level=3", "x"};
    ASSERT_FALSE(platform::Settings::Init(args));
    // Init takes its own flags and their values out of the list and leaves the rest in order,
    // including a flag it does not know.
    EXPECT_EQ(args, (std::vector<std::string>{"keys", "--level=3", "x"}));
    EXPECT_EQ(GetString("server.baseUrl"), "http://extra");
    EXPECT_EQ(GetInt("net.timeoutSeconds"), 2);
    EXPECT_EQ(GetString("storage.dataDir"), "/d");
    // The shipped file stays underneath.
    EXPECT_FALSE(GetString("codec.progressPassphrase").empty());
}

TEST_F(SettingsTest, InitTakesTheInlineFormToo) {
    // In the second argument the first equals sign ends the flag and the next one ends the key;
    // everything after that is the value.
    std::vector<std::string> args{"--data-dir=/e", "--set=server.baseUrl=http://x:1"};
    ASSERT_FALSE(platform::Settings::Init(args));
    EXPECT_TRUE(args.empty());
    EXPECT_EQ(GetString("storage.dataDir"), "/e");
    EXPECT_EQ(GetString("server.baseUrl"), "http://x:1");
}

TEST_F(SettingsTest, InitReportsBadFlags) {
    // In order: a flag without its value, an assignment without an equals sign, an empty key and a
    // file that does not exist.
    const std::vector<std::vector<std::string>> cases{
        {"--settings"}, {"--set", "novalue"}, {"--set", "=x"}, {"--settings", "/no/such/file.toml"}};
    // Copied, because Init changes the list it is given.
    for (auto args : cases) {
        SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
        EXPECT_TRUE(platform::Settings::Init(args).has_value());
    }
}

TEST_F(SettingsTest, ParseErrorsNameTheFileButNeverQuoteItsText) {
    const std::string secret = "s3cr3t-Passphrase";
    // Writes \q into a quoted TOML string, which is not a valid escape, so parsing fails on the
    // very line that holds the secret.
    const auto path = dir.Write("bad.toml", "[codec]\nprogressPassphrase = \"" + secret + "\\q\"\n");
    const auto error = platform::Settings::LoadFiles({path});
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find(path), std::string::npos) << *error;
    EXPECT_EQ(error->find("s3cr3t"), std::string::npos) << *error;
    EXPECT_EQ(error->find("\\q"), std::string::npos) << *error;
}

TEST_F(SettingsTest, ShippedFileHoldsThePassphrasesInTheirForm) {
    struct Case {
        const char* key;
        std::size_t length;
    };
    for (const Case& c : {Case{"codec.progressPassphrase", 95}, Case{"codec.analyticsPassphrase", 125}}) {
        SCOPED_TRACE(c.key);
        // Nothing is loaded beforehand: the first read after Reset brings in the shipped layer by
        // itself.
        const std::string value = GetString(c.key);
        EXPECT_EQ(value.size(), c.length);
        EXPECT_TRUE(std::all_of(value.begin(), value.end(), [](char ch) { return ch > ' ' && ch < 0x7f; }));
    }
    // Compares only the first 95 characters, so the shorter text cannot simply be the start of the
    // longer one.
    EXPECT_NE(GetString("codec.progressPassphrase"), GetString("codec.analyticsPassphrase").substr(0, 95));
    EXPECT_EQ(GetInt("net.timeoutSeconds"), 10);
}

}  // namespace

namespace {

// The save passphrases come from the build alone; files and flags that try to change them are
// refused with one line that names the key and never the value.
TEST_F(SettingsTest, TheBuildTableCannotBeChangedByAFileOrAFlag) {
    const std::string shipped = GetString("codec.progressPassphrase");
    ASSERT_EQ(shipped.size(), 95u);
    TempDir config;
    config.Write("zentara/settings.toml", "[codec]\nanalyticsPassphrase = 'mine-0123456789'\n[net]\ntimeoutSeconds = 3\n");
    ScopedEnv xdg("XDG_CONFIG_HOME", config.path().c_str());
    // The extra key shows that the whole table is closed, not just the two known names.
    const auto file = dir.Write("other.toml", "[codec]\nprogressPassphrase = 'file-0123456789'\nextra = 1\n");
    std::vector<std::string> args{"--settings", file, "--set", "codec.progressPassphrase=flag-0123456789",
                                  "--set=codec.analyticsPassphrase=flag-9876543210"};
    platform::LogCapture log;
    // A refused setting is logged but is no error, so the program still starts.
    ASSERT_FALSE(platform::Settings::Init(args));
    EXPECT_EQ(GetString("codec.progressPassphrase"), shipped);
    EXPECT_EQ(GetString("codec.analyticsPassphrase").size(), 125u);
    EXPECT_FALSE(platform::Settings::Has("codec.extra"));
    EXPECT_EQ(GetInt("net.timeoutSeconds"), 3) << "the rest of the player's file still counts";
    // One line for the user's file, two for the named file and two for the flags.
    ASSERT_EQ(log.lines().size(), 5u) << log.text();
    for (const std::string& line : log.lines()) {
        EXPECT_NE(line.find("is fixed by the build"), std::string::npos) << line;
        // The refused values contain one of these two digit runs, so a line that quoted a value
        // would be caught.
        EXPECT_EQ(line.find("0123456789"), std::string::npos) << line;
        EXPECT_EQ(line.find("9876543210"), std::string::npos) << line;
    }
    EXPECT_NE(log.text().find(file + ": the setting codec.extra"), std::string::npos) << log.text();
    EXPECT_NE(log.text().find("--set: the setting codec.analyticsPassphrase"), std::string::npos) << log.text();
}

TEST_F(SettingsTest, ACopyOfTheShippedFileChangesNothingAndSaysNothing) {
    // Lays the shipped text over itself: codec values equal to the build's own must not be
    // reported as attempts to change them.
    const auto copy = dir.Write("copy.toml", std::string(platform::Settings::ShippedText()));
    platform::LogCapture log;
    ASSERT_FALSE(platform::Settings::LoadShipped({copy}));
    EXPECT_EQ(GetString("codec.progressPassphrase").size(), 95u);
    EXPECT_EQ(log.text(), "");
}

TEST_F(SettingsTest, TheProgramCarriesTheShippedFileAsTheBuildFoundIt) {
    // Binary mode keeps the line endings as they are, since the comparison below is byte for byte.
    std::ifstream source(ZENTARA_SETTINGS_SOURCE, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
    // A source file that could not be opened would give an empty text; this reports it here
    // instead of as a puzzling difference.
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(platform::Settings::ShippedText(), text);
    ASSERT_FALSE(platform::Settings::LoadShipped());
    EXPECT_EQ(GetInt("net.timeoutSeconds"), 10);
}

TEST_F(SettingsTest, TheEffectiveSettingsSetBackGiveTheSameValuesAndLeaveTheBuildsOwnOut) {
    const auto base = dir.Write("base.toml",
                                "[net]\ntimeoutSeconds = 10\nmaxReplyBytes = 5\n[a.b]\ntext = \"it's \\\"quoted\\\"\"\n"
                                "flag = true\nreal = 0.1\n[codec]\nprogressPassphrase = \"secret\"\n");
    const auto top = dir.Write("top.toml", "[net]\ntimeoutSeconds = 3\n");
    ASSERT_FALSE(platform::Settings::LoadShipped({base, top}));  // the shipped [codec] too
    platform::Settings::Set("net.maxReplyBytes", "9");
    const auto effective = platform::Settings::Effective();
    // rfind with position 0 looks only at the start of the key, so the result is 0 exactly when
    // the key begins with "codec.".
    for (const auto& [key, text] : effective) EXPECT_NE(key.rfind("codec.", 0), 0u) << key;
    EXPECT_TRUE(std::is_sorted(effective.begin(), effective.end()));
    platform::Settings::Reset();
    // Starts again without the shipped text, so the values checked below can only come from the
    // pairs that are set back.
    ASSERT_FALSE(platform::Settings::LoadFiles({}));
    for (const auto& [key, text] : effective) platform::Settings::Set(key, text);
    EXPECT_EQ(GetInt("net.timeoutSeconds"), 3);
    EXPECT_EQ(GetInt("net.maxReplyBytes"), 9);
    // The value holds both kinds of quotes, so the text form has to escape it properly to survive
    // the round trip.
    EXPECT_EQ(GetString("a.b.text"), "it's \"quoted\"");
    EXPECT_TRUE(GetBool("a.b.flag"));
    // Compared exactly: the text form must carry enough digits to give the same double again.
    EXPECT_EQ(GetDouble("a.b.real"), 0.1);
    // The fallback differs from the expected 0, so a key lost on the way would show.
    EXPECT_EQ(GetInt("replay.keep", -1), 0) << "the shipped layer counts too";
}

}  // namespace
