// A private session bus for the reminder tests: a dbus-daemon of the test's own, and on it a
// small desktop that records what it is asked: a notification service
// (org.freedesktop.Notifications) and, when asked for, a user systemd manager that keeps the
// timers it is given (StartTransientUnit with ExecStartEx, StopUnit) without running them. The
// test runs a timer's command itself, as the timer would at its time.
#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace zentara::test {

class RecordingDesktop {
public:
    struct Notification {
        std::string appName;
        std::string appIcon;
        std::string summary;
        std::string body;
        std::map<std::string, std::string> hints;  // values as text: "true", "1", "#008000FF"
        int expireTimeout = 0;
    };
    struct TimerStart {
        std::string unit;
        std::string mode;
        std::vector<std::string> onCalendar;
        std::string service;
        std::vector<std::string> execStart;  // the argv of the service
        std::vector<std::string> execFlags;  // how systemd is to run it ("no-env-expand")
    };

    /// Starts the bus and the recorder; `withSystemd` adds the user manager. `address()` is
    /// empty (and `error()` says why) when the bus could not be started.
    explicit RecordingDesktop(const std::string& directory, bool withSystemd);
    ~RecordingDesktop();
    RecordingDesktop(const RecordingDesktop&) = delete;
    RecordingDesktop& operator=(const RecordingDesktop&) = delete;

    const std::string& address() const { return address_; }
    const std::string& error() const { return error_; }

    std::vector<Notification> notifications();
    std::vector<TimerStart> timerStarts();
    std::vector<std::string> stoppedUnits();
    /// Timers started and not stopped.
    std::set<std::string> activeTimers();

    // The recorder's thread answers through these.
    void Record(Notification n);
    /// False when a unit of that name is active already.
    bool Start(TimerStart t);
    /// False when no such unit is active.
    bool Stop(const std::string& unit);

private:
    void Serve(bool withSystemd);

    std::string address_, error_;
    pid_t daemon_ = -1;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable ready_;
    bool started_ = false, stopping_ = false;
    std::vector<Notification> notifications_;
    std::vector<TimerStart> timerStarts_;
    std::vector<std::string> stopped_;
    std::set<std::string> active_;
};

}  // namespace zentara::test
