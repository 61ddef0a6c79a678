// zentara-server run as a child process by a test, its output captured through pipes.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace servertest {

class Program {
public:
    /// Starts ZENTARA_SERVER_PROGRAM with `args`.
    explicit Program(std::vector<std::string> args);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    /// Standard output up to and including the first line break (waits at most 20 s).
    std::string FirstLine();
    /// The port of the first line's "http://127.0.0.1:PORT", or 0 when it has none (the server did
    /// not start: see Wait and Errors).
    int ListeningPort();

    /// Sends `signal` (if nonzero), then waits for the exit status and collects all output.
    int Wait(int signal = 0);
    const std::string& Output() const { return output_; }
    const std::string& Errors() const { return errors_; }

private:
    static void ReadAll(int fd, std::string& into);

    pid_t pid_ = -1;
    int out_ = -1, err_ = -1;
    bool exited_ = false;
    std::string output_, errors_;
};

}  // namespace servertest
