// The daily reminder: its texts, 86000 s, one pending at a time, cancel-all, and how it is kept
// in the data directory and shown when due (headless: into the record).
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/services/LocalNotifications.h"
#include "platform/services/ReminderStore.h"
#include "platform/time/Clock.h"
#include "social/NotifyManager.h"
#include "social/SocialFixture.h"

namespace zentara::test {
namespace {

using namespace platform;

constexpr std::int64_t kSecond = Clock::TicksPerSecond;

// The clock is fixed at a known moment and moves only when a test advances it, so due times can be
// compared to the exact tick and a day passes without waiting.
class NotifyManagerTest : public SocialTest {
protected:
    NotifyManagerTest() { Clock::Fix(start); }

    /// A new scene's NotifyManager starting (the old one goes with its scene).
    NotifyManager* StartScene() {
        // The previous manager is destroyed first, as a scene change would do. The frame that
        // follows runs the new one's start, which schedules the reminder.
        if (manager) Destroy(&manager->gameObject());
        manager = MakeWith<NotifyManager>("NotifyManager");
        Frames(1);
        return manager;
    }

    // Members are initialised before the constructor's body runs, so Clock::Fix can already use
    // this value there.
    const std::int64_t start = Clock::FromUnixSeconds(1'900'000'000);
    NotifyManager* manager = nullptr;
};

TEST_F(NotifyManagerTest, TheMessageChallengesThePlayerTenLevelsUp) {
    struct Case {
        const char* name;
        int level;
        const char* message;
    };
    // The level named is the player's own plus ten: 1 gives 11 and 27 gives 37. An empty name is
    // not replaced by anything, so that message begins with the comma.
    for (Case c : {Case{"Ada", 1, "Ada, can you clear level 11?"}, Case{"", 5, ", can you clear level 15?"},
                   Case{"Björn O'Neil", 27, "Björn O'Neil, can you clear level 37?"}}) {
        state().userName = c.name;
        state().playerLevel = c.level;
        StartScene();
        const std::vector<Reminder> pending = LocalNotifications::Pending();
        // No round cancels anything, so a count of 1 also shows that each start replaces the
        // reminder of the round before.
        ASSERT_EQ(pending.size(), 1u);
        EXPECT_EQ(pending[0].params.message, c.message);
    }
}

TEST_F(NotifyManagerTest, AStartSchedulesOneReminder86000SecondsLater) {
    state().userName = "Ada";
    StartScene();
    const std::vector<Reminder> pending = LocalNotifications::Pending();
    ASSERT_EQ(pending.size(), 1u);
    const Reminder& r = pending[0];
    EXPECT_EQ(r.params.id, 0);
    // 86000 s is 400 s short of a full day.
    EXPECT_EQ(r.dueUtcTicks, start + 86000 * kSecond);
    EXPECT_EQ(r.params.title, "VR AR Zentara");
    EXPECT_EQ(r.params.message, "Ada, can you clear level 11?");
    EXPECT_EQ(r.params.ticker, "Ticker");
    EXPECT_TRUE(r.params.sound && r.params.vibrate && r.params.light);
    EXPECT_EQ(r.params.smallIcon, NotificationIcon::Message);
    EXPECT_EQ(r.params.smallIconColor, Color(0, 0.5f, 0, 1));
    EXPECT_EQ(r.params.largeIcon, "app_icon");
    EXPECT_TRUE(r.timerUnit.empty()) << "headless: no timer";
    // Kept in the data directory, so it outlives the run.
    EXPECT_TRUE(std::filesystem::exists(dataDir() + "/reminders.json"));
    // The reset drops what is held in memory, so the reminder counted next can only have been read
    // back from the file.
    LocalNotifications::ResetForTests();
    EXPECT_EQ(LocalNotifications::Pending().size(), 1u);
}

TEST_F(NotifyManagerTest, ASecondStartReplacesTheFirst) {
    StartScene();
    Clock::Advance(3600 * kSecond);
    StartScene();
    const std::vector<Reminder> pending = LocalNotifications::Pending();
    ASSERT_EQ(pending.size(), 1u);
    // The delay counts from the second start, which puts the reminder 89600 s after the first one.
    EXPECT_EQ(pending[0].dueUtcTicks, start + (3600 + 86000) * kSecond);
}

TEST_F(NotifyManagerTest, CancelAllLeavesNothingBehind) {
    StartScene();
    // This reminder joins the daily one instead of replacing it, so cancelling has two to remove.
    manager->SetLocalNotification("Other", "another one", 60, 7);
    ASSERT_EQ(LocalNotifications::Pending().size(), 2u);
    manager->CancelAllNotifications();
    EXPECT_TRUE(LocalNotifications::Pending().empty());
    EXPECT_FALSE(std::filesystem::exists(dataDir() + "/reminders.json"));
    // 90000 s is past the daily reminder's 86000 s, so one that had survived the cancelling would
    // show up in these frames.
    Clock::Advance(90000 * kSecond);
    Frames(2);
    EXPECT_TRUE(LocalNotifications::shown().empty());
}

TEST_F(NotifyManagerTest, TheRunningGameShowsItWhenDueAndOnlyOnce) {
    StartScene();
    // One second before the reminder is due. The next step lands exactly on the due time, which
    // already counts as due.
    Clock::Advance(85999 * kSecond);
    Frames(2);
    EXPECT_TRUE(LocalNotifications::shown().empty());
    Clock::Advance(kSecond);
    Frames(2);
    ASSERT_EQ(LocalNotifications::shown().size(), 1u);
    EXPECT_EQ(LocalNotifications::shown()[0].params.title, "VR AR Zentara");
    EXPECT_TRUE(LocalNotifications::Pending().empty());
    // Further frames with the clock still past the due time must not show it again.
    Frames(2);
    EXPECT_EQ(LocalNotifications::shown().size(), 1u);
}

TEST_F(NotifyManagerTest, OneThatCameDueWhileTheGameWasClosedIsShownAtTheNextStart) {
    StartScene();
    LocalNotifications::ResetForTests();  // the game ends; its file stays
    Clock::Advance(2 * 86400 * kSecond);
    Frames(1);  // the next start's first frame
    ASSERT_EQ(LocalNotifications::shown().size(), 1u);
    EXPECT_TRUE(LocalNotifications::Pending().empty());
}

// A timer's --show-reminder process holding the reminders: the game leaves them alone until
// it is done, then finds the file as that process left it.
TEST_F(NotifyManagerTest, WhileAnotherProcessHoldsTheRemindersTheGameShowsNoneOfThem) {
    StartScene();
    Clock::Advance(86000 * kSecond);
    {
        // The lock lasts as long as this object, so the end of the block is what releases the
        // reminders.
        const ReminderStore::Lock held = ReminderStore::Lock::Take(/*wait=*/false);
        ASSERT_EQ(held.state(), ReminderStore::Lock::State::Held) << held.error();
        // Without waiting, a taken lock is reported as Busy at once; a waiting call would hang
        // here, as the holder is this same thread.
        const ReminderStore::Lock second = ReminderStore::Lock::Take(/*wait=*/false);
        EXPECT_EQ(second.state(), ReminderStore::Lock::State::Busy) << "one holder at a time";
        EXPECT_NE(second.error().find("in use"), std::string::npos) << second.error();
        Frames(3);
        EXPECT_TRUE(LocalNotifications::shown().empty());
        // The reminder is due but neither shown nor lost: it stays pending until the lock is free.
        EXPECT_EQ(LocalNotifications::Pending().size(), 1u);
    }
    Frames(1);
    EXPECT_EQ(LocalNotifications::shown().size(), 1u);
    EXPECT_TRUE(LocalNotifications::Pending().empty());
}

// Builds a file with one entry. The due time and colour go in as raw JSON, so a test can pass
// numbers out of range or values of a wrong type, while the timer is put between quotes. The rest
// is valid, so a refused entry is refused because of these arguments.
std::string OneEntry(const std::string& due, const std::string& color, const std::string& timer) {
    return R"({"reminders": [{"id": 4, "due": )" + due + R"(, "title": "t", "message": "m", "ticker": "k",
        "sound": true, "vibrate": false, "light": true, "smallIcon": "star", "color": )" + color +
           R"(, "largeIcon": "app_icon", "timer": ")" + timer + R"("}]})";
}

// Due times from 0 up to and including kLatestDueTicks are kept. A timer is either empty or a full
// match of the prefix, eight lowercase hex digits, a dash and a number that may have an m before
// it. Seven digits, capitals, a missing number or trailing text cost the entry.
TEST(ReminderStore, EveryFieldIsHeldToItsRange) {
    const std::string white = "[1, 1, 1, 1]";
    struct Case {
        std::string due, timer;
        bool kept;
    };
    const std::string latest = std::to_string(ReminderStore::kLatestDueTicks);
    const Case cases[] = {
        {"0", "", true},
        {latest, "zentara-reminder-0123abcd-4", true},
        {"638000000000000000", "zentara-reminder-0123abcd-m4", true},
        {"9223372036854775807", "", false},  // would overflow when the timer's grace is added
        {std::to_string(ReminderStore::kLatestDueTicks + 1), "", false},
        {"-1", "", false},
        {"638000000000000000", "dbus.service", false},  // the game stops only timers it made
        {"638000000000000000", "zentara-reminder-0123abcd-4 x", false},
        {"638000000000000000", "zentara-reminder-0123ABCD-4", false},
        {"638000000000000000", "zentara-reminder-0123abc-4", false},
        {"638000000000000000", "zentara-reminder-0123abcd-", false},
        {"638000000000000000", "zentara-reminder-0123abcd-m", false},
        {"638000000000000000", "zentara-reminder-0123abcd-4/../../x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.due + " " + c.timer);
        // A bad field drops the whole entry; it is not kept with the field emptied.
        EXPECT_EQ(ReminderStore::FromJson(OneEntry(c.due, white, c.timer)).size(), c.kept ? 1u : 0u);
    }
}

TEST(ReminderStore, AColourOutOfRangeIsClampedAndTheEntryOutlivesTheNextLoad) {
    // 1e300 does not fit in a float, and JSON cannot express infinity, so the clamping must happen
    // before the entry is written again. 0.25 is exact in binary, which lets the colours be
    // compared for equality.
    const std::vector<Reminder> first = ReminderStore::FromJson(OneEntry("42", "[1e300, -5, 0.25, 1]", ""));
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].params.smallIconColor, Color(1, 0, 0.25f, 1));
    const std::vector<Reminder> again = ReminderStore::FromJson(ReminderStore::ToJson(first));
    ASSERT_EQ(again.size(), 1u) << ReminderStore::ToJson(first);
    EXPECT_EQ(again[0].params.smallIconColor, Color(1, 0, 0.25f, 1));
    EXPECT_EQ(again[0].params.smallIcon, NotificationIcon::Star);
    // A number out of range is clamped, but a string among the numbers is a wrong type and drops
    // the entry.
    EXPECT_TRUE(ReminderStore::FromJson(OneEntry("42", R"([1, "1", 1, 1])", "")).empty());
}

TEST(ReminderStore, AHostileFileCostsOnlyWhatIsWrongInIt) {
    // The icon is left at its default, which ToJson writes as "bell"; one of the replacements
    // below relies on that.
    Reminder good;
    good.params.id = 3;
    good.params.title = "t";
    good.dueUtcTicks = 42;
    const std::string valid = ReminderStore::ToJson({good});
    EXPECT_EQ(ReminderStore::FromJson(valid).size(), 1u);
    EXPECT_EQ(ReminderStore::FromJson(valid)[0].dueUtcTicks, 42);

    std::string wrongType = valid;
    // The 7 is the length of the text being replaced. If ToJson changed its spacing, find would
    // return npos and replace would throw, so the test cannot pass on unaltered text.
    wrongType.replace(wrongType.find("\"id\": 3"), 7, "\"id\": \"3\"");
    std::string tooLarge = valid;
    tooLarge.replace(tooLarge.find("\"id\": 3"), 7, "\"id\": 99999999999");
    std::string badIcon = valid;
    badIcon.replace(badIcon.find("\"bell\""), 6, "\"../x\"");
    for (const std::string& text : {std::string(""), std::string("{"), std::string("[1,2]"), std::string("{\"reminders\": 5}"),
                                    wrongType, tooLarge, badIcon})
        EXPECT_TRUE(ReminderStore::FromJson(text).empty()) << text;

    // One bad entry among good ones: the good ones stay.
    const std::string mixed = "{\"reminders\": [" + valid.substr(valid.find('[') + 1, valid.rfind(']') - valid.find('[') - 1) +
                              ", {\"id\": true}]}";
    // The mixed list holds the entry cut from between the first and last square bracket of the
    // valid text, so a count of 1 means that only the added one was dropped.
    EXPECT_EQ(ReminderStore::FromJson(mixed).size(), 1u);
}

}  // namespace
}  // namespace zentara::test
