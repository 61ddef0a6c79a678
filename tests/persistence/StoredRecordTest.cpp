// A stored text that no longer decodes is kept beside the key, and the game goes on with defaults.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "persistence/SaveHelper.h"
#include "persistence/SaveManager.h"
#include "persistence/SaveTestFixture.h"
#include "persistence/StoredRecord.h"
#include "persistence/XRSaveHelper.h"
#include "persistence/XRSaveManager.h"
#include "platform/codec/Base64.h"
#include "platform/log/Log.h"

namespace {

using platform::PlayerPrefs;
using ::testing::HasSubstr;

// One stored text that must fail to decode, with a label that names the case in failure messages.
struct Corruption {
    const char* kind;
    std::string stored;
};

// Damages the content but not the encoding: the result is valid Base64 of the same length, so the
// fault shows only after that layer. XOR with a nonzero value changes the byte whatever it was,
// for example 0x10 becomes 0x4A. The envelope must decode to at least one byte.
std::string FlipLastByte(const std::string& envelope) {
    std::string bytes = *platform::Base64::Decode(envelope);
    bytes.back() ^= 0x5A;
    return platform::Base64::Encode(bytes);
}

class StoredRecordTest : public zentara::testing::SaveTest {
protected:
    // Loads `stored` through a fresh manager of type Manager and checks the recovery.
    template <class Manager, class Decode>
    void ExpectRecovery(const std::string& key, const Corruption& c, Decode decodeStored) {
        // All cases run through the same lines, so the trace is what tells a failure's key and
        // case.
        SCOPED_TRACE(std::string(key) + ": " + c.kind);
        PlayerPrefs::SetString(key, c.stored);
        // The capture has to start before the component is added, because loading, and with it the
        // log line, happens inside AddComponent.
        platform::LogCapture capture;
        Manager* manager = Make("Managers")->AddComponent<Manager>();
        const std::string log = capture.text();
        // The default is built from the type of the manager's own state, so one check serves both
        // record types.
        EXPECT_EQ(manager->state, decltype(manager->state){});
        EXPECT_EQ(PlayerPrefs::GetString(key + ".corrupt"), c.stored);
        EXPECT_EQ(decodeStored(PlayerPrefs::GetString(key)), manager->state) << "defaults are saved at once";
        EXPECT_THAT(log, HasSubstr("\"" + key + "\""));
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        // Destruction needs a frame to complete; without it the old manager would still be around
        // when the next case starts.
        platform::Destroy(&manager->gameObject());
        Frames(1);
    }
};

TEST_F(StoredRecordTest, EveryUndecodableProgressRecordIsKeptAndReplacedByDefaults) {
    const std::string good = SaveHelper::Encrypt(SaveHelper::Serialize(SaveState{}));
    // The cases work inwards: first texts that are no usable envelope, then envelopes that fail to
    // decrypt, and last, envelopes that decrypt well but hold XML that does not give a record.
    const Corruption cases[] = {
        {"not Base64", "this is not Base64!"},
        {"plain XML where an envelope belongs", SaveHelper::Serialize(SaveState{})},
        {"empty", ""},
        {"cut short", good.substr(0, 100)},
        {"bad padding", FlipLastByte(good)},
        {"another passphrase", zentara::testing::Vector("progress-custom.envelope")},
        {"not well-formed", SaveHelper::Encrypt("<SaveState><playerLevel>3</SaveState>")},
        {"wrong root", SaveHelper::Encrypt("<Progress><playerLevel>3</playerLevel></Progress>")},
        {"unreadable value", SaveHelper::Encrypt("<SaveState><playerLevel>three</playerLevel></SaveState>")},
    };
    for (const Corruption& c : cases) {
        // The static reference outlasts a case. Clearing it lets the next manager start as the
        // first one and not as a later copy, which would destroy itself.
        SaveManager::instance.reset();
        ExpectRecovery<SaveManager>("system", c, [](const std::string& text) {
            return SaveHelper::Deserialize(SaveHelper::Decrypt(text).value_or("")).value_or(SaveState{});
        });
    }
}

TEST_F(StoredRecordTest, EveryUndecodableViewRecordIsKeptAndReplacedByDefaults) {
    // View records are stored as plain XML, so here a sound encrypted envelope is itself the wrong
    // form, the reverse of the plain XML case for progress.
    const Corruption cases[] = {
        {"Base64 where XML belongs", SaveHelper::Encrypt(Quorin::XR::SaveHelper::Serialize({}))},
        {"not well-formed", "<SaveState><vrModeOn>true</SaveState>"},
        {"wrong root", "<ViewSettings><vrModeOn>true</vrModeOn></ViewSettings>"},
        {"unreadable value", "<SaveState><vrModeOn>yes</vrModeOn></SaveState>"},
    };
    for (const Corruption& c : cases) {
        Quorin::XR::SaveManager::Instance.reset();
        ExpectRecovery<Quorin::XR::SaveManager>("xr", c, [](const std::string& text) {
            return Quorin::XR::SaveHelper::Deserialize(text).value_or(Quorin::XR::SaveState{true, true, true});
        });
    }
}

TEST_F(StoredRecordTest, ALaterCorruptCopyReplacesTheEarlierOne) {
    PlayerPrefs::SetString("system", "first broken text");
    Make("A")->AddComponent<SaveManager>();
    SaveManager::instance->state.tokens = 40;
    // Overwrites the entry behind the running manager, so the explicit Load below has to recover
    // just as the first start did.
    PlayerPrefs::SetString("system", "second broken text");
    {
        platform::LogCapture quiet;
        SaveManager::instance->Load();
    }
    EXPECT_EQ(PlayerPrefs::GetString("system.corrupt"), "second broken text");
    // The 40 tokens were only in memory, so there is no stored version from which they could
    // return.
    EXPECT_EQ(SaveManager::instance->state.tokens, 0);
}

// Three games, each leaving the progress record one level further.
void PlayThreeGames() {
    SaveManager* manager = platform::GameObject::Create("Managers")->AddComponent<SaveManager>();
    // Saves level 2 with 100 tokens, level 3 with 200 and level 4 with 300, each replacing the one
    // before.
    for (int level = 2; level <= 4; ++level) {
        manager->state.playerLevel = level;
        manager->state.tokens = 100 * (level - 1);
        manager->UpdateState();
    }
    platform::Destroy(&manager->gameObject());
    // Lets the manager that the test creates next take the place of the first one.
    SaveManager::instance.reset();
}

TEST_F(StoredRecordTest, AnUndecodableRecordIsReplacedByItsNewestEarlierVersionThatDecodes) {
    PlayThreeGames();
    Frames(1);
    // Notices collect in a list shared by all tests; emptying it makes the count of one below
    // belong to this restore alone.
    TakeRestoreNotices();
    PlayerPrefs::SetString("system", "damaged text");
    platform::LogCapture capture;
    Make("Managers")->AddComponent<SaveManager>();
    // Level 4 was the current text, and the plain SetString overwrote it without keeping it. The
    // newest version left in the history is therefore level 3, with 100 * (3 - 1) = 200 tokens.
    EXPECT_EQ(SaveManager::instance->state.playerLevel, 3) << "the second game's record";
    EXPECT_EQ(SaveManager::instance->state.tokens, 200);
    EXPECT_EQ(PlayerPrefs::GetString("system.corrupt"), "damaged text");
    EXPECT_EQ(SaveHelper::Deserialize(*SaveHelper::Decrypt(PlayerPrefs::GetString("system")))->playerLevel, 3)
        << "the restored text is stored";
    const std::string log = capture.text();
    EXPECT_THAT(log, HasSubstr("restored its version of"));
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    const auto notices = TakeRestoreNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_THAT(notices[0], HasSubstr("Restored the save of"));
    EXPECT_EQ(PlayerPrefs::History("system").size(), 3u) << "the damaged text joins no history";
}

TEST_F(StoredRecordTest, VersionsThatDoNotDecodeAreSkippedAndWithNoneLeftTheDefaultsApply) {
    SaveState seventh;
    seventh.playerLevel = 7;
    PlayerPrefs::SetStringKeepingHistory("system", SaveHelper::Encrypt(SaveHelper::Serialize(seventh)));
    PlayerPrefs::SetStringKeepingHistory("system", "broken one");
    // "broken two" is now the current text, with "broken one" and then the level 7 record behind
    // it, so recovery has to step over one bad version to reach a good one.
    PlayerPrefs::SetStringKeepingHistory("system", "broken two");
    {
        platform::LogCapture quiet;
        Make("Managers")->AddComponent<SaveManager>();
    }
    EXPECT_EQ(SaveManager::instance->state.playerLevel, 7) << "past the damaged versions";
    Destroy(&SaveManager::instance->gameObject());
    Frames(1);
    SaveManager::instance.reset();
    // The restore to level 7 left a notice, which would fail the check for an empty list at the
    // end.
    TakeRestoreNotices();

    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetStringKeepingHistory("xr", "<broken");
    // The history now holds nothing but "<broken", so no version decodes and the defaults are the
    // only way on.
    PlayerPrefs::SetStringKeepingHistory("xr", "<also broken");
    platform::LogCapture capture;
    Make("Managers")->AddComponent<Quorin::XR::SaveManager>();
    EXPECT_EQ(Quorin::XR::SaveManager::Instance->state, Quorin::XR::SaveState{});
    EXPECT_THAT(capture.text(), HasSubstr("starting from defaults"));
    EXPECT_TRUE(TakeRestoreNotices().empty());
}

}  // namespace
