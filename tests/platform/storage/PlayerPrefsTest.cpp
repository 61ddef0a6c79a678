/*
 * Checks a typed key-value store that lives in one SQLite file and can keep the earlier texts of a
 * key. The store is static, one for the process, so the fixture opens it in a new directory before
 * each test and closes it afterwards, and tests that need another place close it first. Open
 * returns an error text or nothing; a first use without Open finds the directory through the
 * settings. Tests reopen the store to prove that something reached the file, and fix the clock
 * where stored times are compared.
 */
#include "platform/storage/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>

#include "platform/settings/Settings.h"
#include "platform/time/Clock.h"
#include "support/TempDir.h"

namespace {

using platform::PlayerPrefs;

class PlayerPrefsTest : public ::testing::Test {
protected:
    // A failed assertion in SetUp keeps the test body from running, so no test works on a store
    // that is not open.
    void SetUp() override { ASSERT_FALSE(PlayerPrefs::Open(dir.path())); }
    // Runs before the members are destroyed, so the database is closed while its directory still
    // exists.
    void TearDown() override {
        PlayerPrefs::Close();
        platform::Settings::Reset();
    }
    // Closing in between makes sure that what is read next comes from the file and not from the
    // open connection.
    void Reopen() {
        PlayerPrefs::Close();
        ASSERT_FALSE(PlayerPrefs::Open(dir.path()));
    }
    zentara::testing::TempDir dir;
};

TEST_F(PlayerPrefsTest, EntriesKeepTheirTypeAcrossReopening) {
    // The explicit length lets the text carry a zero byte; built from the literal alone it would
    // end there.
    const std::string text("na\xC3\xAFve \0 <&> \xE2\x98\x83", 15);
    ASSERT_TRUE(PlayerPrefs::SetString("s", text));
    ASSERT_TRUE(PlayerPrefs::SetInt("i", -42));
    ASSERT_TRUE(PlayerPrefs::SetFloat("f", 0.1f));
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetString("s"), text);
    EXPECT_EQ(PlayerPrefs::GetInt("i"), -42);
    // Compared exactly, since a float must come back from the file without any loss.
    EXPECT_EQ(PlayerPrefs::GetFloat("f"), 0.1f);
}

TEST_F(PlayerPrefsTest, MissingKeysAndOtherTypesGiveTheDefault) {
    PlayerPrefs::SetString("s", "text");
    PlayerPrefs::SetInt("i", 5);
    PlayerPrefs::SetFloat("f", 1.5f);
    EXPECT_EQ(PlayerPrefs::GetString("missing", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetString("i", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetInt("s", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetInt("f", 7), 7);
    // Even a whole number is not converted to a float, unlike in the settings; the type written
    // decides which getter finds the entry.
    EXPECT_EQ(PlayerPrefs::GetFloat("i", 2.5f), 2.5f);
    EXPECT_EQ(PlayerPrefs::GetFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(PlayerPrefs::TypeOf("s"), PlayerPrefs::EntryType::String);
    EXPECT_EQ(PlayerPrefs::TypeOf("i"), PlayerPrefs::EntryType::Int);
    EXPECT_EQ(PlayerPrefs::TypeOf("f"), PlayerPrefs::EntryType::Float);
    EXPECT_EQ(PlayerPrefs::TypeOf("missing"), PlayerPrefs::EntryType::None);
    EXPECT_EQ(PlayerPrefs::TryGetString("s"), std::optional<std::string>("text"));
    EXPECT_FALSE(PlayerPrefs::TryGetString("i").has_value());
    EXPECT_FALSE(PlayerPrefs::TryGetString("missing").has_value());
}

TEST_F(PlayerPrefsTest, WritesReplaceDeletesRemoveAndKeysAreListedSorted) {
    // The quote would end the key early if it were pasted into an SQL statement and the rest would
    // drop the table, so the key has to be passed as data.
    const std::string odd = "x'); DROP TABLE prefs; --";
    PlayerPrefs::SetInt("b", 1);
    // Writing over a key changes its type as well: the integer is gone.
    PlayerPrefs::SetString("b", "now text");
    PlayerPrefs::SetString("a", "");
    PlayerPrefs::SetString(odd, "v");
    EXPECT_EQ(PlayerPrefs::GetString("b"), "now text");
    // An empty text is still an entry and not the same as a missing key.
    EXPECT_TRUE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::Keys(), (std::vector<std::string>{"a", "b", odd}));
    EXPECT_TRUE(PlayerPrefs::DeleteKey("b"));
    // Deleting a key that is not there counts as success, so callers need not check first.
    EXPECT_TRUE(PlayerPrefs::DeleteKey("never there"));
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    PlayerPrefs::Save();
    Reopen();
    EXPECT_EQ(PlayerPrefs::Keys(), (std::vector<std::string>{"a", odd}));
    EXPECT_TRUE(PlayerPrefs::DeleteAll());
    EXPECT_TRUE(PlayerPrefs::Keys().empty());
}

TEST_F(PlayerPrefsTest, TheFileIsInWalMode) {
    PlayerPrefs::SetString("k", "v");
    PlayerPrefs::Save();
    std::ifstream file(dir / PlayerPrefs::FileName, std::ios::binary);
    const std::string header((std::istreambuf_iterator<char>(file)), {});
    // The header of an SQLite file is 100 bytes long; this also keeps the indexing below within
    // the text.
    ASSERT_GE(header.size(), 100u);
    EXPECT_EQ(header.substr(0, 15), "SQLite format 3");
    // Bytes 18 and 19 are the write and read format versions: 2 means WAL.
    EXPECT_EQ(header[18], 2);
    EXPECT_EQ(header[19], 2);
    EXPECT_EQ(PlayerPrefs::Path(), dir / PlayerPrefs::FileName);
}

TEST(PlayerPrefsOpenTest, BadDataDirectoriesGiveOneErrorLine) {
    zentara::testing::TempDir dir;
    const std::string file = dir.Write("plain-file", "x");
    const std::string garbage = dir.Write("garbage/prefs.sqlite3", std::string(4096, 'g'));
    // In order: a directory that would lie below a plain file, the plain file itself, and a
    // directory whose database file holds 4096 letters instead of a database.
    for (const std::string& bad : {file + "/sub", file, dir / "garbage"}) {
        SCOPED_TRACE(bad);
        const auto error = PlayerPrefs::Open(bad);
        ASSERT_TRUE(error.has_value());
        EXPECT_NE(error->find(bad), std::string::npos) << *error;
        EXPECT_EQ(error->find('\n'), std::string::npos) << *error;
        // A failed Open must leave nothing half open, or later calls would work on it.
        EXPECT_FALSE(PlayerPrefs::IsOpen());
    }
}

TEST(PlayerPrefsDeathTest, AnUnusableDataDirectoryEndsTheProgramWithAMessage) {
    // In this style the child process starts the test program anew instead of going on from a
    // fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    zentara::testing::TempDir dir;
    const std::string bad = dir.Write("plain-file", "x") + "/zentara";
    // The block runs in the child process, so its settings do not touch this one. The read is the
    // first use of the store and has no way to return an error, so it ends the program with code
    // 1; the pattern is matched against what it wrote to stderr.
    EXPECT_EXIT(
        {
            platform::Settings::LoadFiles({});
            platform::Settings::Set("storage.dataDir", bad);
            PlayerPrefs::GetString("system");
        },
        ::testing::ExitedWithCode(1), "zentara: cannot create the data directory .*plain-file/zentara");
}

TEST(PlayerPrefsDefaultTest, OpensInTheResolvedDataDirectoryOnFirstUse) {
    zentara::testing::TempDir dir;
    platform::Settings::LoadFiles({});
    platform::Settings::Set("storage.dataDir", dir / "fresh/zentara");
    // The store opens itself only when none is open, so one left over would hide the new
    // directory.
    PlayerPrefs::Close();
    PlayerPrefs::SetInt("k", 1);
    // Neither fresh nor zentara existed: opening creates the whole path.
    EXPECT_EQ(PlayerPrefs::Path(), dir / "fresh/zentara/prefs.sqlite3");
    PlayerPrefs::Close();
    platform::Settings::Reset();
}

// The texts a key held before, newest first, without their times.
std::vector<std::string> EarlierTexts(std::string_view key) {
    std::vector<std::string> texts;
    for (const auto& version : PlayerPrefs::History(key)) texts.push_back(version.value);
    return texts;
}

TEST_F(PlayerPrefsTest, AHistoryWriteKeepsWhatItReplacesWithTheTimeItWasStored) {
    const std::int64_t t0 = platform::Clock::FromUnixSeconds(1'800'000'000);
    platform::Clock::Fix(t0);
    ASSERT_TRUE(PlayerPrefs::SetStringKeepingHistory("r", "one"));
    EXPECT_TRUE(PlayerPrefs::History("r").empty()) << "a first text replaces nothing";
    platform::Clock::Fix(t0 + platform::Clock::TicksPerHour);
    ASSERT_TRUE(PlayerPrefs::SetStringKeepingHistory("r", "two"));
    // Written again at the same value, which must not add a second "two" to the history.
    ASSERT_TRUE(PlayerPrefs::SetStringKeepingHistory("r", "two")) << "an unchanged text";
    platform::Clock::Fix(t0 + 2 * platform::Clock::TicksPerHour);
    ASSERT_TRUE(PlayerPrefs::SetStringKeepingHistory("r", "three"));
    ASSERT_TRUE(PlayerPrefs::SetStringKeepingHistory("other", "x"));
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetString("r"), "three");
    const auto versions = PlayerPrefs::History("r");
    ASSERT_EQ(versions.size(), 2u);
    EXPECT_EQ(versions[0].value, "two");
    // The time is when the text was stored, not when it was replaced: "two" was written after one
    // hour and replaced after two.
    EXPECT_EQ(versions[0].storedTicks, t0 + platform::Clock::TicksPerHour);
    EXPECT_EQ(versions[1].value, "one");
    EXPECT_EQ(versions[1].storedTicks, t0);
    // The key "other" has had only one text, so it has no history to list.
    EXPECT_EQ(PlayerPrefs::HistoryKeys(), std::vector<std::string>{"r"});
    platform::Clock::Unfix();
}

TEST_F(PlayerPrefsTest, TheHistoryKeepsTheNewestTwentyAndADroppedTextIsNotKept) {
    // Writes v0 to v30. The last is the current text and thirty have been replaced; with a depth
    // of 20, v29 down to v10 remain.
    for (int i = 0; i <= 30; ++i) ASSERT_TRUE(PlayerPrefs::SetStringKeepingHistory("r", "v" + std::to_string(i)));
    std::vector<std::string> expected;
    for (int i = 29; i >= 30 - PlayerPrefs::HistoryDepth; --i) expected.push_back("v" + std::to_string(i));
    EXPECT_EQ(EarlierTexts("r"), expected);
    // The false says that the replaced text is not to be kept, so v30 disappears and the list
    // stays as it was.
    ASSERT_TRUE(PlayerPrefs::SetStringKeepingHistory("r", "v31", false));
    EXPECT_EQ(EarlierTexts("r"), expected) << "v30 was not kept";
    EXPECT_EQ(PlayerPrefs::GetString("r"), "v31");
    ASSERT_TRUE(PlayerPrefs::SetString("r", "plain")) << "a plain write keeps no history";
    EXPECT_EQ(EarlierTexts("r"), expected);
}

TEST_F(PlayerPrefsTest, AHistoryWriteOverANumberKeepsNoVersion) {
    ASSERT_TRUE(PlayerPrefs::SetInt("r", 5));
    ASSERT_TRUE(PlayerPrefs::SetStringKeepingHistory("r", "text"));
    // Only texts become versions; the replaced number 5 leaves no trace.
    EXPECT_TRUE(PlayerPrefs::History("r").empty());
    ASSERT_TRUE(PlayerPrefs::SetStringKeepingHistory("r", "next"));
    EXPECT_EQ(EarlierTexts("r"), std::vector<std::string>{"text"});
}

TEST_F(PlayerPrefsTest, SqliteKeepsNoMemoryStatisticsInTheProcess) {
    // The statistics are switched off before SQLite starts; with them on, every allocation
    // below would be counted.
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(PlayerPrefs::SetStringKeepingHistory("r", std::string(1500, static_cast<char>('a' + i % 26))));
    EXPECT_EQ(sqlite3_memory_used(), 0);
    // The argument 0 reads the highest mark without resetting it.
    EXPECT_EQ(sqlite3_memory_highwater(0), 0);
}

TEST_F(PlayerPrefsTest, AStoreMadeBeforeTheHistoryOpensWithItsEntriesAndGainsOne) {
    // Only one store can be open at a time, and the one from SetUp is in another directory.
    PlayerPrefs::Close();
    const std::string path = dir / "old/prefs.sqlite3";
    std::filesystem::create_directories(dir / "old");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // Builds a file by hand that has the entries table and nothing for the history.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value);"
                           "INSERT INTO prefs VALUES('system', 'old text');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Lets go of the file before PlayerPrefs opens it through a connection of its own.
    sqlite3_close(db);
    ASSERT_FALSE(PlayerPrefs::Open(dir / "old"));
    EXPECT_EQ(PlayerPrefs::GetString("system"), "old text");
    ASSERT_TRUE(PlayerPrefs::SetStringKeepingHistory("system", "new text"));
    const auto versions = PlayerPrefs::History("system");
    ASSERT_EQ(versions.size(), 1u);
    // The entry from the old file becomes a version like any other once it is replaced.
    EXPECT_EQ(versions[0].value, "old text");
    EXPECT_EQ(versions[0].storedTicks, 0) << "stored before times were kept";
}

}  // namespace
