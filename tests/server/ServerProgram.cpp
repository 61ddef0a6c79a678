#include "ServerProgram.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>

namespace servertest {

Program::Program(std::vector<std::string> args) {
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
        _exit(127);
    }
    close(out[1]);
    close(err[1]);
    out_ = out[0];
    err_ = err[0];
}

Program::~Program() {
    if (pid_ > 0 && !exited_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    close(out_);
    close(err_);
}

std::string Program::FirstLine() {
    std::string line;
    char c;
    pollfd wait{out_, POLLIN, 0};
    while (poll(&wait, 1, 20000) == 1 && read(out_, &c, 1) == 1) {
        line += c;
        if (c == '\n') break;
    }
    return line;
}

int Program::ListeningPort() {
    std::string line = FirstLine();
    std::smatch match;
    if (!std::regex_search(line, match, std::regex("http://127\\.0\\.0\\.1:([0-9]+)"))) return 0;
    return std::stoi(match[1].str());
}

int Program::Wait(int signal) {
    if (signal) kill(pid_, signal);
    ReadAll(err_, errors_);
    ReadAll(out_, output_);
    int status = 0;
    waitpid(pid_, &status, 0);
    exited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void Program::ReadAll(int fd, std::string& into) {
    char buffer[4096];
    ssize_t got;
    while ((got = read(fd, buffer, sizeof buffer)) > 0) into.append(buffer, static_cast<size_t>(got));
}

}  // namespace servertest
