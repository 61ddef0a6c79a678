// zentara-server: the game server as a program. Runs until SIGINT or SIGTERM.
#include "CommandLine.h"
#include "HttpServer.h"
#include "Server.h"

#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <stdexcept>

using namespace zentara::server;

// Exit status tells a caller what happened: 0 after --help or a signalled stop, 2 for a bad
// command line, 1 when an exception ends the start or the run.
int main(int argc, char** argv) {
    // Blocked before any thread starts, so every thread inherits it and only sigwait sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // sigwait needs both signals blocked: at their default action either would end the process
    // before server.Stop() could run.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    CommandLine commandLine;
    try {
        commandLine = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zentara-server: %s\n", e.what());
        return 2;
    }
    if (commandLine.help) {
        std::fputs(HelpText().c_str(), stdout);
        return 0;
    }

    try {
        RaiseFileLimit();  // connections are limited by open files, and the default soft limit is small
        Server server(commandLine.config);
        const char* scheme = commandLine.config.tlsCertificateFile.empty() ? "http" : "https";
        // The port is asked of the server, not read from the config, because --listen HOST:0 lets
        // it pick a free one.
        std::printf("zentara-server: listening on %s://%s:%u (%s, %u threads, %u connections)\n", scheme,
                    commandLine.config.host.c_str(), server.Port(), server.DatabaseDescription().c_str(),
                    server.HttpThreads(), server.ConnectionLimit());
        if (!commandLine.config.webDirectory.empty())
            std::printf("zentara-server: serving the web game from %s\n", commandLine.config.webDirectory.c_str());
        if (server.StorageCpus() != 0)
            std::printf("zentara-server: writes are committed and synced on %u CPUs of their own\n", server.StorageCpus());
        if (server.MetricsPort() != 0)
            std::printf("zentara-server: metrics on http://%s:%u/metrics\n", commandLine.config.metricsHost.c_str(),
                        server.MetricsPort());
        // Into a pipe or file stdout is buffered in full, and the main thread now sleeps in
        // sigwait, so without this flush a reader waiting for the port would see nothing until the
        // exit.
        std::fflush(stdout);
        int signal = 0;
        // Holds the main thread, and with it the Server in this scope, until SIGINT or SIGTERM is
        // pending.
        sigwait(&stopSignals, &signal);
        std::fprintf(stderr, "zentara-server: %s, stopping\n", strsignal(signal));
        server.Stop();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zentara-server: %s\n", e.what());
        return 1;
    }
    return 0;
}
