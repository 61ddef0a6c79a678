// zentara-save run as players and support run it: a real process on a real data directory.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "persistence/SaveHelper.h"
#include "persistence/SaveTestFixture.h"
#include "persistence/XRSaveHelper.h"

namespace {

using ::testing::HasSubstr;
using zentara::testing::Vector;

// What one run of the tool left behind; `exitCode` is -1 if the process did not exit normally, for
// example when a signal ended it.
struct ToolRun {
    int exitCode;
    std::string out;
    std::string err;
};

// Makes one shell word of any text. Nothing is special inside single quotes except the quote
// itself, so that one closes the word, adds an escaped quote and opens it again: it's becomes
// 'it'\''s'.
std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Each test gets a fresh fixture and so its own directory. The shipped settings are loaded into
// the test process as well, because the tests call SaveHelper directly and compare its results
// with the tool's.
class SaveToolTest : public ::testing::Test {
protected:
    SaveToolTest() {
        platform::Settings::Reset();
        platform::Settings::LoadShipped();
    }
    ~SaveToolTest() override { platform::Settings::Reset(); }

    // Runs zentara-save with a player config directory of its own (empty) and our data directory.
    ToolRun Tool(const std::vector<std::string>& args, const std::string& input = "", bool withDataDir = true) {
        // Input goes through a file, so line breaks and empty input arrive unchanged and the tool
        // never waits on a terminal.
        const std::string in = work.Write("stdin", input);
        // The assignment in front of the command holds for this one process and leaves the test's
        // own environment alone.
        std::string command = "XDG_CONFIG_HOME=" + Quote(work / "config") + " " + Quote(ZENTARA_SAVE_TOOL);
        if (withDataDir) command += " --data-dir " + Quote(data());
        for (const auto& arg : args) command += " " + Quote(arg);
        // The next run overwrites both output files, which is why their contents are copied into
        // the ToolRun straight away.
        command += " < " + Quote(in) + " > " + Quote(work / "stdout") + " 2> " + Quote(work / "stderr");
        const int status = std::system(command.c_str());
        // std::system returns a wait status, not the exit code, so the code has to be unpacked
        // from it.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(work / "stdout"), ReadFile(work / "stderr")};
    }
    // Nothing creates this directory in advance: when it exists after a run, the tool or the test
    // made it.
    std::string data() const { return work / "data/zentara"; }

    zentara::testing::TempDir work;
};

TEST_F(SaveToolTest, AFreshDataDirectoryHasNoKeys) {
    const ToolRun run = Tool({"keys"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "");
    // Even a command that only reads creates the store when there is none.
    EXPECT_TRUE(std::filesystem::exists(data() + "/prefs.sqlite3"));
}

TEST_F(SaveToolTest, PutAndGetCarryTextRaw) {
    // Two-byte characters, a blank line, leading spaces, markup and no final line end: `get` must
    // return exactly these bytes, so it may not add a line end of its own.
    const std::string text = "line one\nline \xC3\xA9 two\n\n  <not xml & fine>";
    ASSERT_EQ(Tool({"put", "Quorin_joystickPrefs_Pad"}, text).exitCode, 0);
    ASSERT_EQ(Tool({"put", "another"}, "x").exitCode, 0);
    EXPECT_EQ(Tool({"get", "Quorin_joystickPrefs_Pad"}).out, text);
    EXPECT_EQ(Tool({"keys"}).out, "Quorin_joystickPrefs_Pad\nanother\n");
    // The key has spaces in it and must come through as a single argument, then appear whole in
    // the message.
    const ToolRun missing = Tool({"get", "nothing here"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_THAT(missing.err, HasSubstr("no entry \"nothing here\""));
}

TEST_F(SaveToolTest, EncodeStoresWhatTheGameReadsAndDecodeGivesTheXmlBack) {
    SaveState record;
    record.playerLevel = 12;
    // The name needs both UTF-8 and XML escaping, so a slip in either shows up in the comparisons
    // below.
    record.userName = "Zo\xC3\xAB & <co>";
    const std::string xml = SaveHelper::Serialize(record);
    ASSERT_EQ(Tool({"encode", "system"}, xml).exitCode, 0);
    EXPECT_EQ(Tool({"decode", "system"}).out, xml);
    // `get` returns the stored text undecoded, which is then read with the game's code in this
    // process rather than with the tool's own `decode`.
    const std::string stored = Tool({"get", "system"}).out;
    EXPECT_EQ(SaveHelper::Deserialize(*SaveHelper::Decrypt(stored)), record) << "the game's own codec reads it";
    // The `decrypt` filter takes the envelope from its input, so the text stored under "system" is
    // of the "progress" variant.
    EXPECT_EQ(Tool({"decrypt", "progress"}, stored).out, xml);

    const std::string view = Quorin::XR::SaveHelper::Serialize({true, true, false});
    ASSERT_EQ(Tool({"encode", "xr"}, view).exitCode, 0);
    EXPECT_EQ(Tool({"get", "xr"}).out, view) << "the view settings stay plain XML";
    EXPECT_EQ(Tool({"decode", "xr"}).out, view);

    const std::string analytics = "<SaveState><playerId>ABCDEFGHIJKL</playerId></SaveState>";
    ASSERT_EQ(Tool({"encode", "analyticssystem"}, analytics).exitCode, 0);
    EXPECT_EQ(Tool({"decode", "analyticssystem"}).out, analytics);
    // Together with the line above: what is stored differs from the XML, yet decodes to it.
    EXPECT_NE(Tool({"get", "analyticssystem"}).out, analytics);
}

TEST_F(SaveToolTest, BadInputGivesAClearMessageAndANonZeroExit) {
    struct Case {
        std::vector<std::string> args;
        std::string input;
        int exitCode;
        const char* message;
    };
    // Exit code 1 stands for a known command that failed on its input or its record, 2 for a
    // command line that is itself wrong. The rows cover XML that is cut short, empty or has
    // another root, keys without a record, and envelopes that are not Base64 or belong to the
    // other variant.
    const Case cases[] = {
        {{"encode", "system"}, "<SaveState><playerLevel>3</SaveState>", 1, "not a readable record"},
        {{"encode", "xr"}, "<Other />", 1, "root element is Other"},
        {{"encode", "system"}, "", 1, "not a readable record"},
        {{"decode", "system"}, "", 1, "no entry \"system\""},
        {{"decode", "prefs"}, "", 1, "holds no record"},
        {{"decrypt", "progress"}, "not an envelope!", 1, "not Base64"},
        {{"decrypt", "analytics"}, Vector("progress-default.envelope"), 1, "does not decrypt"},
        {{"encrypt", "xr"}, "x", 1, "progress or analytics"},
        {{"frobnicate"}, "", 2, "unknown command"},
        {{"get"}, "", 2, "usage:"},
        {{}, "", 2, "usage:"},
    };
    for (const Case& c : cases) {
        // Names the failing row by its first two words; the rows with fewer arguments must not be
        // indexed past their end.
        SCOPED_TRACE(c.args.empty() ? "no command" : c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
        const ToolRun run = Tool(c.args, c.input);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_THAT(run.err, HasSubstr(c.message));
    }
    // All rows share one data directory, so a single entry stored by any of them would be listed
    // here.
    EXPECT_EQ(Tool({"keys"}).out, "") << "nothing was stored by a failed command";
}

TEST_F(SaveToolTest, ARecordUnderAnotherPassphraseIsSaidWithoutShowingOne) {
    // The vector envelope was made under a passphrase that is not this build's.
    ASSERT_EQ(Tool({"put", "system"}, Vector("progress-custom.envelope")).exitCode, 0);
    // The text was stored raw with `put`, which does not check it, so the mismatch first shows
    // when it is decoded.
    const ToolRun wrong = Tool({"decode", "system"});
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_THAT(wrong.err, HasSubstr("wrong passphrase"));
    const std::string shipped = platform::Settings::GetString(SaveHelper::hashSetting);
    // Looking for the first 12 characters also catches a message that shows a passphrase cut
    // short.
    EXPECT_THAT(wrong.err, ::testing::Not(HasSubstr(shipped.substr(0, 12))));
    EXPECT_THAT(wrong.err, ::testing::Not(HasSubstr(Vector("passphrase-95.txt").substr(0, 12))));
}

TEST_F(SaveToolTest, TheFiltersUseTheGamesCodecAndRoundTrip) {
    // Comparing envelopes works because encrypting the same text under the same passphrase gives
    // the same result in both processes.
    EXPECT_EQ(Tool({"encrypt", "progress"}, Vector("progress-default.xml")).out,
              SaveHelper::Encrypt(Vector("progress-default.xml")));
    // The literal is split because a hex escape takes in all the hex digits that follow: unsplit,
    // \x9F would swallow the "e".
    const std::string text = "Gr\xC3\xBC\xC3\x9F" "e \xE2\x98\x83";
    for (const char* variant : {"progress", "analytics"}) {
        const std::string sealed = Tool({"encrypt", variant}, text).out;
        EXPECT_EQ(Tool({"decrypt", variant}, sealed).out, text) << variant;
    }
    EXPECT_FALSE(std::filesystem::exists(data())) << "the filters do not touch the store";
}

// A passphrase other than the build's would make every save unreadable: files and flags that
// try are refused with one line, and the tool works on with the build's own.
TEST_F(SaveToolTest, APassphraseFromAFileOrAFlagIsRefusedAndTheBuildsIsUsed) {
    const std::string other = Vector("passphrase-95.txt");
    // Single quotes make a literal string in TOML, so backslashes in the passphrase would be kept
    // as they are.
    const std::string file = work.Write("other.toml", "[codec]\nprogressPassphrase = '" + other + "'\n");
    const std::string xml = Vector("progress-default.xml");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* key;
        const char* playerFile;
    } cases[] = {
        {"--settings", {"--settings", file, "encrypt", "progress"}, "codec.progressPassphrase", ""},
        {"--set", {"--set", "codec.progressPassphrase=" + other, "encrypt", "progress"}, "codec.progressPassphrase", ""},
        {"the player's file", {"encrypt", "progress"}, "codec.analyticsPassphrase",
         "[codec]\nanalyticsPassphrase = 'player-choice'\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rewritten for each row, and empty for the first two, so that just one source tries to
        // change a passphrase at a time.
        work.Write("config/zentara/settings.toml", c.playerFile);
        const ToolRun run = Tool(c.args, xml);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, SaveHelper::Encrypt(xml)) << "the build's passphrase";
        // Exactly one line end: the refusal is said once and nothing else is printed. In the third
        // row it appears although the command uses the progress variant and the file sets the
        // analytics one.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_THAT(run.err, HasSubstr(c.key));
        EXPECT_THAT(run.err, HasSubstr("fixed by the build"));
        EXPECT_THAT(run.err, ::testing::Not(HasSubstr(other.substr(0, 12))));
        EXPECT_THAT(run.err, ::testing::Not(HasSubstr("player-choice")));
    }
    // A player's copy of the shipped file repeats the build's values: nothing changes, nothing is said.
    work.Write("config/zentara/settings.toml", std::string(platform::Settings::ShippedText()));
    // Compared by value, not by presence: the same keys are set in this file, yet no refusal is
    // printed.
    const ToolRun same = Tool({"encrypt", "progress"}, xml);
    EXPECT_EQ(same.out, SaveHelper::Encrypt(xml));
    EXPECT_EQ(same.err, "");
}

TEST_F(SaveToolTest, AnUnusableDataDirectoryIsOneErrorLine) {
    // A plain file where a parent directory should be makes creation fail even for root, whom file
    // modes would not stop.
    const std::string file = work.Write("a-file", "x");
    // The usual --data-dir is left out so that the unusable one is the only one given.
    const ToolRun run = Tool({"--data-dir", file + "/zentara", "keys"}, "", false);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.err, HasSubstr(file + "/zentara"));
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
}

// Stores the progress records of three games in `dir`, as the game does, then a damaged text.
void StoreThreeGamesAndADamagedText(const std::string& dir) {
    // Open gives a false value on success. The assertions return from this helper alone, so the
    // calling test would go on after a failure.
    ASSERT_FALSE(platform::PlayerPrefs::Open(dir));
    for (int game = 1; game <= 3; ++game) {
        // Game 1 has level 2, 100 tokens and 0 wins; game 3 has level 4, 300 tokens and 2 wins.
        // The differing figures tell the versions apart in the listing.
        SaveState record;
        record.playerLevel = game + 1;
        record.tokens = 100 * game;
        record.multiWins = game - 1;
        ASSERT_TRUE(platform::PlayerPrefs::SetStringKeepingHistory("system", SaveHelper::Encrypt(SaveHelper::Serialize(record))));
    }
    // Becomes the current value and pushes game 3 into the history, which then holds three
    // versions.
    ASSERT_TRUE(platform::PlayerPrefs::SetStringKeepingHistory("system", "damaged"));
    // Closed before the tool, a separate process, opens the same store.
    platform::PlayerPrefs::Close();
}

// Both optional results are dereferenced unchecked, so `stored` must be a readable envelope.
int DecodedLevel(const std::string& stored) { return SaveHelper::Deserialize(*SaveHelper::Decrypt(stored))->playerLevel; }

TEST_F(SaveToolTest, HistoryListsEarlierVersionsAndRestoreBringsOneBack) {
    StoreThreeGamesAndADamagedText(data());
    // Version 1 is the newest: game 3 is listed first and game 1 third, while the damaged text is
    // current and not in the list.
    const ToolRun history = Tool({"history", "system"});
    ASSERT_EQ(history.exitCode, 0) << history.err;
    EXPECT_THAT(history.out, HasSubstr("system: 3 earlier versions\n"));
    EXPECT_THAT(history.out, ::testing::ContainsRegex("  1  [0-9-]+ [0-9:]+ UTC  level 4, tokens 300, wins 2\n"));
    EXPECT_THAT(history.out, ::testing::ContainsRegex("  3  [0-9-]+ [0-9:]+ UTC  level 2, tokens 100, wins 0\n"));

    // Restoring keeps the replaced value as a new version, so the count goes from 3 to 4 and the
    // older ones move up by one number.
    const ToolRun restore = Tool({"restore", "system", "3"});
    ASSERT_EQ(restore.exitCode, 0) << restore.err;
    EXPECT_EQ(DecodedLevel(Tool({"get", "system"}).out), 2) << "the first game's level is back";
    const ToolRun after = Tool({"history"});
    EXPECT_THAT(after.out, HasSubstr("system: 4 earlier versions\n"));
    // Cuts the output before its second line end, which leaves the heading and the line of version
    // 1.
    const std::string firstVersion = after.out.substr(0, after.out.find('\n', after.out.find('\n') + 1));
    EXPECT_THAT(firstVersion, ::testing::EndsWith(" UTC  cannot be read (not Base64)")) << "the replaced damaged text is version 1";
    EXPECT_THAT(after.out, HasSubstr("xr: 0 earlier versions\n"));
    EXPECT_THAT(after.out, HasSubstr("analyticssystem: 0 earlier versions\n"));

    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* message;
    };
    // With four versions, 0 and 5 lie just outside the valid numbers. Version 1 exists but is the
    // damaged text, so it is refused for its content.
    const Case refused[] = {
        {{"restore", "system", "1"}, 1, "cannot be read"},
        {{"restore", "system", "5"}, 1, "has 4 earlier versions; \"5\" is not one of their numbers"},
        {{"restore", "system", "0"}, 1, "is not one of their numbers"},
        {{"restore", "system", "two"}, 1, "is not one of their numbers"},
        {{"restore", "prefs", "1"}, 1, "holds no record"},
        {{"history", "prefs"}, 1, "holds no record"},
        {{"restore", "system"}, 2, "usage:"},
        {{"history", "system", "xr"}, 2, "usage:"},
    };
    for (const Case& c : refused) {
        // Every row here has at least two arguments, which this indexing relies on.
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        const ToolRun run = Tool(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_THAT(run.err, HasSubstr(c.message));
    }
    // Still game 1's level after all the refusals, including the attempt to bring back the damaged
    // version.
    EXPECT_EQ(DecodedLevel(Tool({"get", "system"}).out), 2) << "a refused restore changes nothing";
}

}  // namespace
