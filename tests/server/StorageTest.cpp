// Storage under the endpoints: group commit, failed writes, schema versions, restarts.
#include "ServerFixture.h"

#include "GroupCommitter.h"
#include "Metrics.h"
#include "Store.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <map>
#include <mutex>
#include <thread>

namespace servertest {
namespace {

using namespace std::chrono_literals;
using zentara::server::GroupCommitter;
using zentara::server::PlayerUpdate;
using zentara::server::StoreSession;
using zentara::server::Write;

class StorageTest : public ServerFixture {
protected:
    // Blocks every write of the server until ReleaseWrites(), from a second connection.
    void HoldWrites() {
        if (db_->Kind() == Backend::Sqlite) ASSERT_EQ(db_->Exec("BEGIN IMMEDIATE"), "");
        else ASSERT_EQ(db_->Exec("BEGIN; LOCK TABLE players, analytics_events, analytics_players IN EXCLUSIVE MODE"), "");
    }
    void ReleaseWrites() { ASSERT_EQ(db_->Exec("COMMIT"), ""); }

    // Makes the database itself refuse any player row whose id is REFUSED.
    void RefusePlayer() {
        if (db_->Kind() == Backend::Sqlite) {
            ASSERT_EQ(db_->Exec("CREATE TRIGGER refuse BEFORE INSERT ON players WHEN NEW.playerid = 'REFUSED' "
                                "BEGIN SELECT RAISE(ABORT, 'refused'); END"), "");
        } else {
            ASSERT_EQ(db_->Exec("CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                                "IF NEW.playerid = 'REFUSED' THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$"), "");
            ASSERT_EQ(db_->Exec("CREATE TRIGGER refuse BEFORE INSERT ON players FOR EACH ROW EXECUTE FUNCTION refuse()"), "");
        }
    }
};

// A real session that counts the transactions it is asked for.
class CountingSession : public StoreSession {
public:
    CountingSession(std::unique_ptr<StoreSession> real, std::atomic<int>& groups) : real_(std::move(real)), groups_(groups) {}
    bool ApplyAll(std::span<const Write* const> writes) override {
        ++groups_;
        return real_->ApplyAll(writes);
    }
    bool NeedsFlush() const override { return real_->NeedsFlush(); }
    bool Flush() override { return real_->Flush(); }
    std::string LastError() const override { return real_->LastError(); }
    std::optional<int64_t> LastSeen(std::string_view id) override { return real_->LastSeen(id); }
    std::optional<zentara::server::Opponent> FindRecentPlayer(std::string_view id, int64_t since, int64_t pivot) override {
        return real_->FindRecentPlayer(id, since, pivot);
    }

private:
    std::unique_ptr<StoreSession> real_;
    std::atomic<int>& groups_;
};

// Results of submitted writes, by id.
class Outcomes {
public:
    GroupCommitter::Done For(std::string id) {
        return [this, id](bool ok) {
            std::lock_guard lock(mutex_);
            results_[id] = ok;
            changed_.notify_all();
        };
    }
    bool WaitFor(size_t count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 20s, [&] { return results_.size() >= count; });
    }
    std::map<std::string, bool> Results() {
        std::lock_guard lock(mutex_);
        return results_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, bool> results_;
};

Write Player(const std::string& id) { return PlayerUpdate{id, "Name", 1, NowMs()}; }

TEST_P(StorageTest, AWriteIsAcknowledgedOnlyOnceCommittedAndWaitingWritesGoTogether) {
    auto store = zentara::server::OpenStore(db_->Url());
    std::atomic<int> groups{0};
    std::vector<std::unique_ptr<StoreSession>> writers;
    writers.push_back(std::make_unique<CountingSession>(store->OpenSession(), groups));
    GroupCommitter committer(std::move(writers));
    Outcomes outcomes;

    HoldWrites();
    constexpr int kWrites = 40;
    for (int i = 0; i < kWrites; ++i) committer.Submit(Player("G" + std::to_string(i)), outcomes.For("G" + std::to_string(i)));
    std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(outcomes.Results().empty()) << "nothing may be acknowledged before it is committed";
    ReleaseWrites();

    ASSERT_TRUE(outcomes.WaitFor(kWrites));
    for (auto& [id, ok] : outcomes.Results()) EXPECT_TRUE(ok) << id;
    EXPECT_EQ(db_->Scalar("SELECT count(*) FROM players"), std::to_string(kWrites));
    EXPECT_LE(groups.load(), 3) << "writes queued behind a commit should share the next one";
}

// Several writer sessions commit at once; a player's later registration must still win over its
// earlier one, whichever session commits first. The writes pile up behind a held lock, so every
// session has groups waiting when it is released.
TEST_P(StorageTest, WritesOfOnePlayerAreCommittedInTheOrderTheyCameWithSeveralWriters) {
    auto store = zentara::server::OpenStore(db_->Url());
    std::vector<std::unique_ptr<StoreSession>> writers;
    for (unsigned i = 0; i < std::min(4u, store->MaxWriterCount()); ++i) writers.push_back(store->OpenSession());
    GroupCommitter committer(std::move(writers), 8);  // small groups: many commits racing
    Outcomes outcomes;

    constexpr int kPlayers = 12, kSteps = 16;
    HoldWrites();
    for (int step = 0; step < kSteps; ++step) {
        for (int p = 0; p < kPlayers; ++p) {
            std::string id = "ORDER" + std::to_string(p);
            committer.Submit(PlayerUpdate{id, "Name", step, NowMs()}, outcomes.For(id + "/" + std::to_string(step)));
        }
    }
    ReleaseWrites();
    ASSERT_TRUE(outcomes.WaitFor(kPlayers * kSteps));
    for (auto& [id, ok] : outcomes.Results()) EXPECT_TRUE(ok) << id;
    auto rows = db_->Query("SELECT playerid, profileid FROM players ORDER BY playerid");
    ASSERT_EQ(rows.size(), size_t{kPlayers});
    for (const Row& row : rows) EXPECT_EQ(row[1], std::to_string(kSteps - 1)) << row[0] << " kept an older registration";
}

TEST_P(StorageTest, AWriteTheDatabaseRefusesFailsAloneWithNodata) {
    RefusePlayer();
    auto store = zentara::server::OpenStore(db_->Url());
    std::vector<std::unique_ptr<StoreSession>> writers;
    writers.push_back(store->OpenSession());
    GroupCommitter committer(std::move(writers));
    Outcomes outcomes;
    HoldWrites();
    for (std::string id : {"OK1", "REFUSED", "OK2"}) committer.Submit(Player(id), outcomes.For(id));
    ReleaseWrites();
    ASSERT_TRUE(outcomes.WaitFor(3));
    EXPECT_EQ(outcomes.Results(), (std::map<std::string, bool>{{"OK1", true}, {"OK2", true}, {"REFUSED", false}}));

    EXPECT_EQ(Register("REFUSED", "Name"), "nodata");
    EXPECT_EQ(Register("OK3", "Name"), "updatesuccess");
    EXPECT_EQ(db_->Query("SELECT playerid FROM players ORDER BY playerid"), (std::vector<Row>{{"OK1"}, {"OK2"}, {"OK3"}}));
}

TEST_P(StorageTest, AFailedAnalyticsWriteIs500) {
    ASSERT_EQ(db_->Exec("DROP TABLE analytics_players"), "");
    EXPECT_EQ(LogEvent("P1", "T2").status, 500);
    EXPECT_EQ(db_->Scalar("SELECT count(*) FROM analytics_events"), "0") << "the event and its count go together";
}

// A real session whose first sync is held up, as on a disk that stalls one flush, and reports
// the result it is given when released.
class FirstSyncHeldSession : public CountingSession {
public:
    using CountingSession::CountingSession;
    bool NeedsFlush() const override { return true; }
    bool Flush() override {
        if (syncs_++ > 0) return CountingSession::Flush() && laterSyncsSucceed_;
        entered_.set_value();
        bool succeeds = released_.get_future().get();
        return CountingSession::Flush() && succeeds;
    }
    void AwaitFirstSync() { entered_.get_future().wait(); }
    void ReleaseFirstSync(bool succeeds) {
        if (!releasedOnce_.exchange(true)) released_.set_value(succeeds);
    }
    void FailLaterSyncs() { laterSyncsSucceed_ = false; }

private:
    std::atomic<int> syncs_{0};
    std::atomic<bool> laterSyncsSucceed_{true};
    std::atomic<bool> releasedOnce_{false};
    std::promise<void> entered_;
    std::promise<bool> released_;
};

// A committer whose first sync stalls. Stopping it (also when a test leaves early) releases that
// sync first, so that the committer's threads can end.
class StalledSyncCommitter {
public:
    explicit StalledSyncCommitter(zentara::server::Store& store) {
        auto session = std::make_unique<FirstSyncHeldSession>(store.OpenSession(), groups_);
        held_ = session.get();
        std::vector<std::unique_ptr<StoreSession>> writers;
        writers.push_back(std::move(session));
        committer_ = std::make_unique<GroupCommitter>(std::move(writers));
    }
    ~StalledSyncCommitter() { Stop(true); }

    void Submit(const std::string& id) { committer_->Submit(Player(id), outcomes.For(id)); }
    FirstSyncHeldSession& Held() { return *held_; }
    void Stop(bool firstSyncSucceeds) {
        if (!committer_) return;
        held_->ReleaseFirstSync(firstSyncSucceeds);
        committer_.reset();
    }

    Outcomes outcomes;  // outlives the committer, which answers into it until it stops

private:
    std::atomic<int> groups_{0};
    FirstSyncHeldSession* held_ = nullptr;  // owned by the committer
    std::unique_ptr<GroupCommitter> committer_;
};

TEST_P(StorageTest, ALaterSyncThatFinishesFirstAnswersForTheWritesOfAStalledOne) {
    auto store = zentara::server::OpenStore(db_->Url());
    StalledSyncCommitter committer(*store);
    committer.Submit("STALLED");
    committer.Held().AwaitFirstSync();
    committer.Submit("LATER");
    ASSERT_TRUE(committer.outcomes.WaitFor(2)) << "the later sync covers the stalled one's commit";
    EXPECT_EQ(committer.outcomes.Results(), (std::map<std::string, bool>{{"LATER", true}, {"STALLED", true}}));

    committer.Stop(false);  // its failure comes after the later sync made the write durable
    EXPECT_EQ(committer.outcomes.Results().at("STALLED"), true);
    EXPECT_EQ(db_->Scalar("SELECT count(*) FROM players"), "2");
}

TEST_P(StorageTest, ALaterSyncThatFailsAnswersOnlyForItsOwnWrites) {
    auto store = zentara::server::OpenStore(db_->Url());
    StalledSyncCommitter committer(*store);
    committer.Submit("STALLED");
    committer.Held().AwaitFirstSync();
    committer.Held().FailLaterSyncs();
    committer.Submit("LATER");
    ASSERT_TRUE(committer.outcomes.WaitFor(1));
    EXPECT_EQ(committer.outcomes.Results(), (std::map<std::string, bool>{{"LATER", false}}));

    committer.Held().ReleaseFirstSync(true);
    ASSERT_TRUE(committer.outcomes.WaitFor(2));
    EXPECT_EQ(committer.outcomes.Results().at("STALLED"), true);
}

TEST_P(StorageTest, StoppingCommitsTheWritesStillQueued) {
    auto store = zentara::server::OpenStore(db_->Url());
    std::vector<std::unique_ptr<StoreSession>> writers;
    writers.push_back(store->OpenSession());
    auto committer = std::make_unique<GroupCommitter>(std::move(writers));
    Outcomes outcomes;
    HoldWrites();
    for (int i = 0; i < 10; ++i) committer->Submit(Player("Q" + std::to_string(i)), outcomes.For("Q" + std::to_string(i)));
    auto stopping = std::async(std::launch::async, [&] { committer.reset(); });
    std::this_thread::sleep_for(100ms);
    ReleaseWrites();
    stopping.get();
    EXPECT_EQ(outcomes.Results().size(), 10u);
    EXPECT_EQ(db_->Scalar("SELECT count(*) FROM players"), "10");
}

TEST_P(StorageTest, StoppingAnswersEveryRequestWhoseWriteIsUnderWay) {
    HoldWrites();
    std::string base = "http://127.0.0.1:" + std::to_string(server_->Port());
    std::vector<std::future<std::string>> replies;
    for (int i = 0; i < 6; ++i)
        replies.push_back(std::async(std::launch::async, [base, i] {
            HttpClient client(base);
            return client.Post(kUpdateUser, FormBody({{"_playerid", "S" + std::to_string(i)}, {"_username", "S"}, {"_profileid", "1"}})).body;
        }));
    auto allWaiting = [&] { return server_->Counts().RequestsAwaitingWrites() == 6; };
    for (auto giveUp = std::chrono::steady_clock::now() + 20s; !allWaiting() && std::chrono::steady_clock::now() < giveUp;)
        std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(allWaiting()) << "the six requests never reached the server";
    auto stopping = std::async(std::launch::async, [&] { server_->Stop(); });
    std::this_thread::sleep_for(100ms);
    ReleaseWrites();
    stopping.get();
    for (auto& reply : replies) EXPECT_EQ(reply.get(), "updatesuccess");
    EXPECT_EQ(db_->Scalar("SELECT count(*) FROM players"), "6");
}

TEST_P(StorageTest, AWriteThatArrivesWhileTheServerStopsIsRefusedAndNeverStored) {
    HoldWrites();
    std::string base = "http://127.0.0.1:" + std::to_string(server_->Port());
    auto post = [base](std::string id) {
        return std::async(std::launch::async, [base, id] {
            HttpClient client(base);
            return client.Post(kUpdateUser, FormBody({{"_playerid", id}, {"_username", "S"}, {"_profileid", "1"}}));
        });
    };
    auto awaiting = [&] { return server_->Counts().RequestsAwaitingWrites(); };
    auto waitFor = [](auto done) {
        for (auto giveUp = std::chrono::steady_clock::now() + 20s; !done() && std::chrono::steady_clock::now() < giveUp;)
            std::this_thread::sleep_for(1ms);
        return done();
    };
    std::vector<std::pair<std::string, std::future<HttpReply>>> writes;
    writes.emplace_back("FIRST", post("FIRST"));
    ASSERT_TRUE(waitFor([&] { return awaiting() == 1; })) << "the first write never reached the server";
    auto stopping = std::async(std::launch::async, [&] { server_->Stop(); });
    // Writes sent before the stop begins are held like the first; the first sent after it is
    // refused at once, while the held ones keep the server listening.
    bool refused = false;
    for (int i = 0; !refused && i < 200; ++i) {
        std::string id = "LATE" + std::to_string(i);
        writes.emplace_back(id, post(id));
        int before = awaiting();
        ASSERT_TRUE(waitFor([&] {
            return writes.back().second.wait_for(0s) == std::future_status::ready || awaiting() > before;
        })) << id << " was neither held nor answered";
        refused = writes.back().second.wait_for(0s) == std::future_status::ready;
    }
    ASSERT_TRUE(refused) << "no write was refused while the server was stopping";
    ReleaseWrites();
    stopping.get();
    for (auto& [id, reply] : writes) {
        HttpReply got = reply.get();
        bool stored = db_->Scalar("SELECT count(*) FROM players WHERE playerid = '" + id + "'") == "1";
        if (&reply == &writes.back().second) {
            EXPECT_EQ(got.status, 503) << id;
            EXPECT_FALSE(stored) << id;
        } else {
            EXPECT_EQ(got.body, "updatesuccess") << id;
            EXPECT_TRUE(stored) << id;
        }
    }
}

TEST_P(StorageTest, DataAndSchemaSurviveARestart) {
    ASSERT_EQ(Register("AA", "Ann"), "updatesuccess");
    ASSERT_EQ(LogEvent("AA", "T2").body, "ok");
    StartServer();
    EXPECT_EQ(db_->Scalar("SELECT version FROM schema_version"), "1");
    EXPECT_EQ(nlohmann::json::parse(AskOpponent("BB"))[0]["username"], "Ann");
    ASSERT_EQ(LogEvent("AA", "T5").body, "ok");
    EXPECT_EQ(db_->Scalar("SELECT event_count FROM analytics_players"), "2");
}

TEST_P(StorageTest, ADatabaseFromANewerServerIsRefused) {
    StopServer();
    ASSERT_EQ(db_->Exec("UPDATE schema_version SET version = 99"), "");
    try {
        zentara::server::Server server(config_);
        ADD_FAILURE() << "the server started on a newer schema";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("newer"), std::string::npos) << e.what();
    }
}

ZENTARA_ON_BOTH_BACKENDS(StorageTest);

TEST(StoreAddress, UnknownAndUnreachableDatabasesAreRefusedWithoutShowingThePassword) {
    EXPECT_THROW(zentara::server::OpenStore("mysql://x"), zentara::server::StoreError);
    EXPECT_THROW(zentara::server::OpenStore("sqlite:"), zentara::server::StoreError);
    try {
        zentara::server::OpenStore("postgresql://zentara:Secret123@127.0.0.1:1/none?connect_timeout=2");
        ADD_FAILURE() << "connected to nothing";
    } catch (const zentara::server::StoreError& e) {
        EXPECT_EQ(std::string(e.what()).find("Secret123"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace servertest
