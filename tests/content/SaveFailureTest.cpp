// Progress that the data directory refuses to store: the player is told with a toast, the record
// in memory keeps the progress, and the next save point writes it all.
#include <gmock/gmock.h>

#include "content/MenuSceneFixture.h"
#include "persistence/SaveHelper.h"
#include "platform/log/Log.h"
#include "support/StoreWriteLock.h"
#include "services/DisplayMessage.h"

using namespace platform;

namespace zentara::test {
namespace {

class SaveFailureTest : public MenuSceneTest {
protected:
    SaveFailureTest() {
        Settings::Set("storage.busyTimeoutMs", "0");  // a refused write fails at once
        if (auto error = PlayerPrefs::Open(dir.path())) ADD_FAILURE() << *error;
    }
    bool ToastShown() const {
        const DisplayMessage& toast = *DisplayMessage::instance;
        return toast.infoGo->activeSelf() && toast.infoTxt->text == Scenes::kProgressNotSaved;
    }
    SaveState Stored() const {
        auto xml = SaveHelper::Decrypt(PlayerPrefs::GetString(SaveManager::key));
        auto state = xml ? SaveHelper::Deserialize(*xml) : std::nullopt;
        return state.value_or(SaveState{});
    }
};

TEST_F(SaveFailureTest, AWriteThatDidNotLandShowsAToastAndTheNextSavePointStoresItAll) {
    Load(Scenes::kMainMenu);
    Frames(3);
    ASSERT_FALSE(ToastShown());
    {
        const zentara::testing::StoreWriteLock lock(dir / PlayerPrefs::FileName);
        ASSERT_TRUE(lock.locked());
        Progress().tokens = 500;
        SaveManager::instance->UpdateState();
        Frames(1);
        EXPECT_TRUE(ToastShown());
        EXPECT_TRUE(SaveManager::instance->unsaved());
        EXPECT_EQ(Progress().tokens, 500) << "the progress stays in memory";
    }
    EXPECT_EQ(Stored().tokens, 0);
    RunSeconds(3.5);
    EXPECT_FALSE(ToastShown()) << "a toast, not a lasting panel";

    Progress().playerLevel = 4;
    SaveManager::instance->UpdateState();
    EXPECT_FALSE(SaveManager::instance->unsaved());
    EXPECT_EQ(Stored().tokens, 500) << "the earlier change is written with the next one";
    EXPECT_EQ(Stored().playerLevel, 4);
    Frames(1);
    EXPECT_FALSE(ToastShown());
}

TEST_F(SaveFailureTest, AWriteRefusedAsTheGameStartsIsToastedOnTheFirstScreen) {
    const zentara::testing::StoreWriteLock lock(dir / PlayerPrefs::FileName);
    ASSERT_TRUE(lock.locked());
    Load(Scenes::kViewSelection);  // the progress store rewrites its record before the first frame
    Frames(3);
    EXPECT_TRUE(SaveManager::instance->unsaved());
    EXPECT_TRUE(ToastShown());
}

// A damaged progress record restored at start from its history: the first screen's toast says so.
TEST_F(SaveFailureTest, ADamagedRecordRestoredAtStartIsToldOnTheFirstScreen) {
    SaveState earlier;
    earlier.playerLevel = 6;
    PlayerPrefs::SetStringKeepingHistory(SaveManager::key, SaveHelper::Encrypt(SaveHelper::Serialize(earlier)));
    PlayerPrefs::SetStringKeepingHistory(SaveManager::key, "damaged text");
    LogCapture quiet;
    Load(Scenes::kViewSelection);
    Frames(1);
    EXPECT_EQ(Progress().playerLevel, 6);
    const DisplayMessage& toast = *DisplayMessage::instance;
    EXPECT_TRUE(toast.infoGo->activeSelf());
    EXPECT_THAT(toast.infoTxt->text, ::testing::StartsWith("Your save was damaged. Restored the save of "));
}

}  // namespace
}  // namespace zentara::test
