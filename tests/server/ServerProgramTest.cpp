// zentara-server as a program: its command line, the port it prints, its request log, and a
// clean stop on SIGINT and SIGTERM.
#include "HttpClient.h"
#include "ServerProgram.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <string>

namespace servertest {
namespace {

std::filesystem::path TempFolder() {
    // The process id keeps test programs running at the same time out of each other's folders.
    auto folder = std::filesystem::temp_directory_path() / ("zentara-program-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    return folder;
}

TEST(ServerProgram, HelpDescribesTheOptions) {
    Program program({"--help"});
    EXPECT_EQ(program.Wait(), 0);
    for (const char* option : {"--listen", "--db", "--threads", "--timeout", "--country", "--app", "--roster"})
        EXPECT_NE(program.Output().find(option), std::string::npos) << option;
}

TEST(ServerProgram, BadArgumentsStopItWithAReason) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    };
    const std::vector<Case> cases = {
        {{"--listen", "nowhere"}, "--listen"},
        {{"--listen", "127.0.0.1:70000"}, "--listen"},
        {{"--threads", "0"}, "--threads"},
        {{"--country", "GBR"}, "--country"},
        {{"--roster", "/nonexistent/roster.txt"}, "roster"},
        {{"--frobnicate"}, "--frobnicate"},
        {{"--db"}, "--db"},
        {{"--trusted-proxy", "10.0.0.0/33"}, "--trusted-proxy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        Program program(c.args);
        EXPECT_EQ(program.Wait(), 2);
        EXPECT_NE(program.Errors().find(c.mentions), std::string::npos) << program.Errors();
    }
    Program badDatabase({"--listen", "127.0.0.1:0", "--db", "sqlite:/nonexistent/folder/x.sqlite"});
    EXPECT_EQ(badDatabase.Wait(), 1);
    EXPECT_NE(badDatabase.Errors().find("cannot open"), std::string::npos) << badDatabase.Errors();
}

class ServerProgramStop : public ::testing::TestWithParam<int> {};

TEST_P(ServerProgramStop, ServesOnThePortItPrintsLogsEachRequestAndStopsCleanly) {
    auto folder = TempFolder();
    Program program({"--listen", "127.0.0.1:0", "--db", "sqlite:" + (folder / "program.sqlite").string(), "--threads", "2"});
    // Waiting for this line also makes sure the server has got as far as announcing its port
    // before a request is sent.
    std::string line = program.FirstLine();
    std::smatch match;
    ASSERT_TRUE(std::regex_search(line, match, std::regex("http://127\\.0\\.0\\.1:([0-9]+)"))) << line;
    // The program was given port 0, so it must print the port it really got and not repeat its
    // argument.
    ASSERT_NE(match[1], "0");
    HttpClient client("http://127.0.0.1:" + match[1].str());

    // Distinctive values, so that finding either in the log could only mean that form fields were
    // written there.
    Fields secret{{"_playerid", "SECRETID00000"}, {"_username", "SecretAgentName"}, {"_profileid", "5"}};
    EXPECT_EQ(client.Post(kUpdateUser, FormBody(secret)).body, "updatesuccess");
    EXPECT_EQ(client.Get("/missing").status, 404);

    // 0 shows that the signal was handled: a program killed by it would give 130 for SIGINT or 143
    // for SIGTERM.
    EXPECT_EQ(program.Wait(GetParam()), 0);
    // Filled by Wait, so the log is complete only from here on.
    const std::string& log = program.Errors();
    EXPECT_TRUE(std::regex_search(log, std::regex("POST /databasemanager/database01/grimbal/updateuser\\.php 200 [0-9.]+ms")))
        << log;
    EXPECT_TRUE(std::regex_search(log, std::regex("GET /missing 404 [0-9.]+ms"))) << log;
    EXPECT_EQ(log.find("SecretAgentName"), std::string::npos) << "field values must never reach the log";
    EXPECT_EQ(log.find("SECRETID"), std::string::npos);
    std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Signals, ServerProgramStop, ::testing::Values(SIGINT, SIGTERM),
                         [](const auto& info) { return info.param == SIGINT ? std::string("Sigint") : std::string("Sigterm"); });

}  // namespace
}  // namespace servertest
