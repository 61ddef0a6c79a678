// zentara-server as a program: its command line, the port it prints, its request log, and a
// clean stop on SIGINT and SIGTERM.
#include "HttpClient.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace servertest {
namespace {

// The program under test, run with its output captured through pipes.
class Program {
public:
    // Forks, points the child's standard output and error at two pipes and runs the server in it;
    // the parent keeps the read ends.
    explicit Program(std::vector<std::string> args) {
        int out[2], err[2];
        EXPECT_EQ(pipe(out), 0);
        EXPECT_EQ(pipe(err), 0);
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], 1);
            dup2(err[1], 2);
            close(out[0]);
            close(err[0]);
            std::vector<char*> argv;
            static std::string program = ZENTARA_SERVER_PROGRAM;
            argv.push_back(program.data());
            for (auto& arg : args) argv.push_back(arg.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            // Reached only when execv fails. _exit leaves without running the test program's own
            // exit handlers in the child, and 127 matches none of the statuses the tests expect.
            _exit(127);
        }
        // The parent must give up its copies of the write ends, or reading would never meet the
        // end of the output.
        close(out[1]);
        close(err[1]);
        out_ = out[0];
        err_ = err[0];
    }
    ~Program() {
        // A test that stops early leaves the program running; it is killed and reaped here so that
        // no process outlives the test.
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(out_);
        close(err_);
    }

    /// Standard output up to and including the first line break (waits at most 20 s).
    std::string FirstLine() {
        std::string line;
        char c;
        pollfd wait{out_, POLLIN, 0};
        // Reads one byte at a time so that nothing after the line break is taken from the pipe;
        // Wait collects the rest. A timeout or the end of output returns what has come so far.
        while (poll(&wait, 1, 20000) == 1 && read(out_, &c, 1) == 1) {
            line += c;
            if (c == '\n') break;
        }
        return line;
    }

    /// Sends `signal` (if nonzero), then waits for the exit status and collects all output.
    int Wait(int signal = 0) {
        if (signal) kill(pid_, signal);
        // Reading goes on until the program closes its end, normally by exiting. Were waitpid
        // called first, a program blocked on a full pipe would never exit.
        ReadAll(err_, errors_);
        ReadAll(out_, output_);
        int status = 0;
        waitpid(pid_, &status, 0);
        // Keeps the destructor from signalling a process id that has been reaped and may belong to
        // another process.
        exited_ = true;
        // Death by a signal maps to 128 plus its number, as in a shell: SIGKILL, 9, gives 137. It
        // can't be mistaken for the 0, 1 or 2 the tests look for.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    const std::string& Output() const { return output_; }
    const std::string& Errors() const { return errors_; }

private:
    static void ReadAll(int fd, std::string& into) {
        char buffer[4096];
        ssize_t got;
        while ((got = read(fd, buffer, sizeof buffer)) > 0) into.append(buffer, static_cast<size_t>(got));
    }

    pid_t pid_ = -1;
    int out_ = -1, err_ = -1;
    bool exited_ = false;
    std::string output_, errors_;
};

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
    // Each case pairs a command line with a word its error output must contain: a port above
    // 65535, a three-letter country, an unknown option, an option without its value and so on.
    const std::vector<Case> cases = {
        {{"--listen", "nowhere"}, "--listen"},
        {{"--listen", "127.0.0.1:70000"}, "--listen"},
        {{"--threads", "0"}, "--threads"},
        {{"--country", "GBR"}, "--country"},
        {{"--roster", "/nonexistent/roster.txt"}, "roster"},
        {{"--frobnicate"}, "--frobnicate"},
        {{"--db"}, "--db"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        Program program(c.args);
        EXPECT_EQ(program.Wait(), 2);
        EXPECT_NE(program.Errors().find(c.mentions), std::string::npos) << program.Errors();
    }
    // The arguments are well formed here and the failure comes from opening the database, which
    // has exit status 1 where bad arguments have 2.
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
