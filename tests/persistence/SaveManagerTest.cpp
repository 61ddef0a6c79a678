/*
 * Exercises two save managers against a real preferences store: the progress manager keeps an
 * encrypted record under "system", the view manager a plain XML one under "xr". A test may first
 * seed the store, then puts both managers on one game object; they load as they are added and
 * publish themselves through static references, which the test then uses. From there it changes
 * the record in memory, saves, runs frames or taps keys, and compares memory with what the store
 * holds. The scene tests at the end build the managers twice to see which pair survives.
 */
#include "persistence/SaveManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "persistence/SaveHelper.h"
#include "persistence/SaveTestFixture.h"
#include "persistence/XRSaveHelper.h"
#include "persistence/XRSaveManager.h"
#include "platform/device/Application.h"
#include "platform/input/InputFeed.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneManager.h"

namespace {

using platform::PlayerPrefs;
using ::testing::HasSubstr;

class SaveManagerTest : public zentara::testing::SaveTest {
protected:
    // The persistent managers as a scene carries them.
    platform::GameObject* MakeManagers() {
        platform::GameObject* go = Make("SaveManagers");
        go->AddComponent<SaveManager>();
        go->AddComponent<Quorin::XR::SaveManager>();
        return go;
    }
    // Reads the record back through decryption and parsing, so a comparison sees what was written
    // and not the manager's memory. Both results are dereferenced directly, so call it only while
    // "system" holds text that decodes.
    static SaveState Stored() {
        return *SaveHelper::Deserialize(*SaveHelper::Decrypt(PlayerPrefs::GetString("system")));
    }
};

TEST_F(SaveManagerTest, AFirstStartStoresDefaultRecordsAtOnce) {
    // With any key present the managers could load a record instead of creating the defaults.
    ASSERT_TRUE(PlayerPrefs::Keys().empty());
    MakeManagers();
    EXPECT_EQ(SaveManager::instance->state, SaveState{});
    EXPECT_EQ(SaveManager::instance->state.playerLevel, 1);
    EXPECT_EQ(SaveManager::instance->state.flagIndex, -1);
    const auto xml = SaveHelper::Decrypt(PlayerPrefs::GetString("system"));
    ASSERT_TRUE(xml);
    EXPECT_THAT(*xml, HasSubstr("\n<SaveState xmlns:xsd="));
    std::size_t booleans = 0;
    // Starting again at `at + 1` moves past the previous hit; searching from `at` would find the
    // same tag forever.
    for (auto at = xml->find("<boolean>"); at != std::string::npos; at = xml->find("<boolean>", at + 1)) ++booleans;
    EXPECT_EQ(booleans, 5u);

    const std::string xr = PlayerPrefs::GetString("xr");
    // A search limited to position 0 is a prefix test: the result is 0 only if the text starts
    // with the declaration.
    EXPECT_EQ(xr.rfind("<?xml version=\"1.0\" encoding=\"utf-16\"?>", 0), 0u) << "plain XML, not Base64";
    EXPECT_EQ(Quorin::XR::SaveHelper::Deserialize(xr), Quorin::XR::SaveState{});
    EXPECT_TRUE(Quorin::XR::SaveManager::Instance->state.useGyro);
}

TEST_F(SaveManagerTest, TheFirstFrameRewritesAnOlderStoredForm) {
    // This older form lacks most fields and carries an element that the record no longer writes.
    PlayerPrefs::SetString("system", SaveHelper::Encrypt("<SaveState><playerLevel>4</playerLevel><gone>1</gone></SaveState>"));
    MakeManagers();
    EXPECT_EQ(SaveManager::instance->state.playerLevel, 4);
    Frames(1);
    const auto xml = SaveHelper::Decrypt(PlayerPrefs::GetString("system"));
    EXPECT_EQ(xml, SaveHelper::Serialize(SaveManager::instance->state));
    EXPECT_THAT(*xml, ::testing::Not(HasSubstr("gone")));
}

TEST_F(SaveManagerTest, UpdateStateCommitsAndReplacesTheRecord) {
    MakeManagers();
    SaveManager& manager = *SaveManager::instance;
    manager.state.tokens = 500;
    manager.state.unlockedArmors = {true, true};
    manager.state.userName = "Vortan Hunter";
    manager.UpdateState();
    EXPECT_EQ(Stored(), manager.state);
    EXPECT_EQ(Stored().tokens, 500);
    // Load reads a new record: changes made since the last save are gone.
    manager.state.tokens = 9;
    // Growing the list as well as changing a number shows that Load replaces the whole record and
    // does not add to the list already there.
    manager.state.unlockedArmors.push_back(true);
    manager.Load();
    EXPECT_EQ(manager.state.tokens, 500);
    EXPECT_EQ(manager.state.unlockedArmors, (std::vector<bool>{true, true}));
}

TEST_F(SaveManagerTest, ResetSaveDeletesTheEntryUntilTheNextSave) {
    MakeManagers();
    SaveManager& progress = *SaveManager::instance;
    Quorin::XR::SaveManager& view = *Quorin::XR::SaveManager::Instance;
    progress.state.playerLevel = 6;
    view.state.vrModeOn = true;
    // A reset removes the stored entries only. Level 6 and the view mode stay in memory, so the
    // next save writes them back rather than defaults.
    progress.ResetSave();
    view.ResetSave();
    EXPECT_FALSE(PlayerPrefs::HasKey("system"));
    EXPECT_FALSE(PlayerPrefs::HasKey("xr"));
    EXPECT_EQ(progress.state.playerLevel, 6);
    EXPECT_TRUE(view.state.vrModeOn);
    progress.UpdateState();
    view.UpdateStats();
    EXPECT_EQ(Stored().playerLevel, 6);
    EXPECT_THAT(PlayerPrefs::GetString("xr"), HasSubstr("  <vrModeOn>true</vrModeOn>\n"));
}

TEST_F(SaveManagerTest, TheViewManagerKeepsTheScreenAwakeAtSixtyFramesBeforeItsFirstFrame) {
    MakeManagers();
    EXPECT_EQ(platform::Screen::sleepTimeout, platform::Screen::SystemSetting);
    Frames(1);
    EXPECT_EQ(platform::Screen::sleepTimeout, platform::Screen::NeverSleep);
    EXPECT_EQ(platform::Application::targetFrameRate, 60);
}

TEST_F(SaveManagerTest, DevelopmentKeysRaiseTheLevelAndForgetTheViewSettings) {
    // The fixture loads the shipped settings only, so the keys have to be switched on here. The
    // next test leaves the setting alone, and the same taps change nothing.
    platform::Settings::Set("dev.keys", "true");
    MakeManagers();
    Frames(1);
    platform::InputFeed::TapKey(platform::KeyCode::I);
    Frames(1);
    EXPECT_EQ(SaveManager::instance->state.playerLevel, 2);
    EXPECT_EQ(Stored().playerLevel, 2);
    Frames(1);
    EXPECT_EQ(Stored().playerLevel, 2) << "once per press";
    EXPECT_TRUE(PlayerPrefs::HasKey("xr"));
    platform::InputFeed::TapKey(platform::KeyCode::D);
    Frames(1);
    EXPECT_FALSE(PlayerPrefs::HasKey("xr"));
    EXPECT_TRUE(Quorin::XR::SaveManager::Instance->state.useGyro) << "the record in memory stays";
    EXPECT_EQ(Stored().playerLevel, 2) << "D leaves the progress alone";
}

TEST_F(SaveManagerTest, ThePlayersBuildIgnoresTheDevelopmentKeys) {
    MakeManagers();
    Frames(1);
    platform::InputFeed::TapKey(platform::KeyCode::I);
    platform::InputFeed::TapKey(platform::KeyCode::D);
    Frames(2);
    EXPECT_EQ(Stored().playerLevel, 1);
    EXPECT_TRUE(PlayerPrefs::HasKey("xr"));
}

TEST_F(SaveManagerTest, AWriteThatDoesNotLandKeepsTheChangeInMemory) {
    platform::Settings::Set("storage.busyTimeoutMs", "20");
    // Open returns an error when it fails, so false means that the store is open again.
    ASSERT_FALSE(PlayerPrefs::Open(dataDir.path()));
    // The managers store the default record before the lock is taken, which is why 0 tokens can
    // still be read back after the failed write.
    MakeManagers();
    sqlite3* other = nullptr;  // another process's hold on the file, as zentara-save might have
    ASSERT_EQ(sqlite3_open((dataDir / PlayerPrefs::FileName).c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once without changing a row, so no other
    // connection can write until the ROLLBACK.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    SaveManager::instance->state.tokens = 900;
    {
        platform::LogCapture log;
        SaveManager::instance->UpdateState();
        EXPECT_THAT(log.text(), HasSubstr("cannot store system"));
    }
    EXPECT_EQ(SaveManager::instance->state.tokens, 900);
    EXPECT_EQ(Stored().tokens, 0);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    SaveManager::instance->UpdateState();
    EXPECT_EQ(Stored().tokens, 900);
}

class SaveManagerScenes : public SaveManagerTest {
protected:
    SaveManagerScenes() {
        platform::SceneManager::ClearRegistry();
        for (int i = 0; i < 2; ++i) {
            platform::SceneManager::Register(i, "Scene" + std::to_string(i), [this] {
                built.push_back(MakeManagers());
                Make("content");
            });
        }
    }
    // The registered builders capture `this`, so they must leave the registry before the fixture
    // is gone.
    ~SaveManagerScenes() override { platform::SceneManager::ClearRegistry(); }
    // A Ref tests false once its object is destroyed, so the test can ask about a removed object
    // without touching a dangling pointer.
    std::vector<platform::Ref<platform::GameObject>> built;
};

TEST_F(SaveManagerScenes, ALaterCopyDestroysItselfAndTheFirstKeepsItsRecord) {
    platform::SceneManager::LoadSceneImmediately(0);
    Frames(1);
    const platform::Ref<SaveManager> first = SaveManager::instance;
    const platform::Ref<Quorin::XR::SaveManager> firstView = Quorin::XR::SaveManager::Instance;
    first->state.tokens = 77;  // in memory only
    platform::SceneManager::LoadScene(1);
    Frames(2);
    ASSERT_EQ(built.size(), 2u);
    EXPECT_TRUE(built[0]);
    EXPECT_FALSE(built[1]) << "the second scene's managers destroyed their object";
    EXPECT_EQ(SaveManager::instance, first);
    EXPECT_EQ(Quorin::XR::SaveManager::Instance, firstView);
    // The 77 was never saved, so finding it shows that the first record was neither reloaded nor
    // replaced.
    EXPECT_EQ(first->state.tokens, 77);
}

}  // namespace
