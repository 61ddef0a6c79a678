/*
 * Starts a private D-Bus daemon and answers on it as the desktop's notification service and, if
 * asked, as systemd's manager, recording the calls instead of carrying them out. The constructor
 * writes the bus configuration, spawns the daemon, reads its address and starts a thread that runs
 * Serve. On that thread sd-bus calls the handlers, which decode each message into a plain struct
 * and pass it to Record, Start or Stop. Those share their lists with the test's thread under one
 * mutex, and the accessors hand out copies. The destructor ends the thread first and the daemon
 * after it.
 */
#include "social/RecordingDesktop.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

// POSIX leaves this declaration to the program. The daemon is spawned with it and so inherits the
// test's environment.
extern char** environ;

namespace zentara::test {
namespace {

// The userdata is the `this` pointer that Serve gives when it registers the tables.
RecordingDesktop& Self(void* userdata) { return *static_cast<RecordingDesktop*>(userdata); }

// Turns a variant into text so that hints of different types fit in one map: a byte 2 becomes "2",
// a boolean "true" or "false". Types not handled here give "?".
std::string VariantText(sd_bus_message* m) {
    char type = 0;
    const char* contents = nullptr;
    // Peeking does not move the read position. For a variant it yields the signature of the value
    // inside, which is needed to enter it.
    if (sd_bus_message_peek_type(m, &type, &contents) < 0 || !contents) return "?";
    std::string text = "?";
    sd_bus_message_enter_container(m, 'v', contents);
    const std::string signature = contents;
    if (signature == "s") {
        const char* s = nullptr;
        sd_bus_message_read(m, "s", &s);
        text = s ? s : "";
    } else if (signature == "b") {
        // sd-bus stores a boolean through a pointer to int; a C++ bool would be too small for it.
        int b = 0;
        sd_bus_message_read(m, "b", &b);
        text = b ? "true" : "false";
    } else if (signature == "y") {
        uint8_t y = 0;
        sd_bus_message_read(m, "y", &y);
        text = std::to_string(y);
    } else if (signature == "i") {
        int32_t i = 0;
        sd_bus_message_read(m, "i", &i);
        text = std::to_string(i);
    } else {
        // The unread value has to be skipped, since sd-bus refuses to leave a container that still
        // has data, and later reads would then start in the wrong place.
        sd_bus_message_skip(m, contents);
    }
    sd_bus_message_exit_container(m);
    return text;
}

// A message is read front to back, so the steps follow the signature susssasa{sv}i; the list of
// actions is skipped but still has to be passed over.
int OnNotify(sd_bus_message* m, void* userdata, sd_bus_error*) {
    RecordingDesktop::Notification n;
    const char *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
    uint32_t replaces = 0;
    int r = sd_bus_message_read(m, "susss", &app, &replaces, &icon, &summary, &body);
    if (r < 0) return r;
    // The pointers lead into the message and are valid only as long as it is, so the texts are
    // copied here.
    n.appName = app, n.appIcon = icon, n.summary = summary, n.body = body;
    if ((r = sd_bus_message_skip(m, "as")) < 0) return r;
    if ((r = sd_bus_message_enter_container(m, 'a', "{sv}")) < 0) return r;
    while (sd_bus_message_enter_container(m, 'e', "sv") > 0) {
        const char* key = nullptr;
        sd_bus_message_read(m, "s", &key);
        n.hints[key] = VariantText(m);
        sd_bus_message_exit_container(m);
    }
    sd_bus_message_exit_container(m);
    sd_bus_message_read(m, "i", &n.expireTimeout);
    // Recorded before the reply goes out, so a caller that has its answer can already find the
    // notification in the list.
    Self(userdata).Record(n);
    // The increment comes before use, so the first id is 1; the notification protocol does not
    // allow 0. Being static, the count runs on across recorders.
    static uint32_t next = 0;
    return sd_bus_reply_method_return(m, "u", ++next);
}

// Keeps only the calendar entries, each joined as base=spec, and skips the other properties by
// their type so that the reading stays in step.
void ReadTimerProperties(sd_bus_message* m, RecordingDesktop::TimerStart& t) {
    sd_bus_message_enter_container(m, 'a', "(sv)");
    while (sd_bus_message_enter_container(m, 'r', "sv") > 0) {
        const char* name = nullptr;
        sd_bus_message_read(m, "s", &name);
        if (std::string(name) == "TimersCalendar") {
            sd_bus_message_enter_container(m, 'v', "a(ss)");
            sd_bus_message_enter_container(m, 'a', "(ss)");
            const char *base = nullptr, *spec = nullptr;
            while (sd_bus_message_read(m, "(ss)", &base, &spec) > 0) t.onCalendar.push_back(std::string(base) + "=" + spec);
            sd_bus_message_exit_container(m);
            sd_bus_message_exit_container(m);
        } else {
            sd_bus_message_skip(m, "v");
        }
        sd_bus_message_exit_container(m);
    }
    sd_bus_message_exit_container(m);
}

// Reads the units that come along with the timer, each with a name and its own properties. From
// these it takes the unit's name and its command line with flags.
void ReadServiceProperties(sd_bus_message* m, RecordingDesktop::TimerStart& t) {
    sd_bus_message_enter_container(m, 'a', "(sa(sv))");
    while (sd_bus_message_enter_container(m, 'r', "sa(sv)") > 0) {
        const char* service = nullptr;
        sd_bus_message_read(m, "s", &service);
        t.service = service;
        sd_bus_message_enter_container(m, 'a', "(sv)");
        while (sd_bus_message_enter_container(m, 'r', "sv") > 0) {
            const char* name = nullptr;
            sd_bus_message_read(m, "s", &name);
            if (std::string(name) == "ExecStartEx") {
                sd_bus_message_enter_container(m, 'v', "a(sasas)");
                sd_bus_message_enter_container(m, 'a', "(sasas)");
                if (sd_bus_message_enter_container(m, 'r', "sasas") > 0) {
                    const char* path = nullptr;
                    char** argv = nullptr;
                    char** flags = nullptr;
                    // The path is read only to get past it; the recorded command line comes from
                    // argv.
                    sd_bus_message_read(m, "s", &path);
                    sd_bus_message_read_strv(m, &argv);
                    sd_bus_message_read_strv(m, &flags);
                    // sd_bus_message_read_strv hands over both the array and its strings, so each
                    // string is freed once copied and the arrays afterwards. The null check covers
                    // an array that was never allocated.
                    for (char** a = argv; a && *a; ++a) t.execStart.push_back(*a), free(*a);
                    for (char** f = flags; f && *f; ++f) t.execFlags.push_back(*f), free(*f);
                    free(argv);
                    free(flags);
                    sd_bus_message_exit_container(m);
                }
                sd_bus_message_exit_container(m);
                sd_bus_message_exit_container(m);
            } else {
                sd_bus_message_skip(m, "v");
            }
            sd_bus_message_exit_container(m);
        }
        sd_bus_message_exit_container(m);
        sd_bus_message_exit_container(m);
    }
    sd_bus_message_exit_container(m);
}

int OnStartTransientUnit(sd_bus_message* m, void* userdata, sd_bus_error* error) {
    RecordingDesktop::TimerStart t;
    const char *name = nullptr, *mode = nullptr;
    if (int r = sd_bus_message_read(m, "ss", &name, &mode); r < 0) return r;
    t.unit = name, t.mode = mode;
    ReadTimerProperties(m, t);
    ReadServiceProperties(m, t);
    // A name that is still active is refused with the error systemd itself uses, so the caller can
    // be tested against a clash of names.
    if (!Self(userdata).Start(t))
        return sd_bus_error_setf(error, "org.freedesktop.systemd1.UnitExists", "Unit %s already exists.", name);
    return sd_bus_reply_method_return(m, "o", "/org/freedesktop/systemd1/job/1");
}

int OnStopUnit(sd_bus_message* m, void* userdata, sd_bus_error* error) {
    const char *name = nullptr, *mode = nullptr;
    if (int r = sd_bus_message_read(m, "ss", &name, &mode); r < 0) return r;
    if (!Self(userdata).Stop(name))
        return sd_bus_error_setf(error, "org.freedesktop.systemd1.NoSuchUnit", "Unit %s not loaded.", name);
    return sd_bus_reply_method_return(m, "o", "/org/freedesktop/systemd1/job/2");
}

// sd-bus compares a call's signature with the one given here before it runs the handler, so the
// handlers can count on the types they read. It keeps a pointer to the table, which therefore has
// to outlive the connection.
const sd_bus_vtable kNotifications[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Notify", "susssasa{sv}i", "u", OnNotify, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END,
};

const sd_bus_vtable kManager[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("StartTransientUnit", "ssa(sv)a(sa(sv))", "o", OnStartTransientUnit, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("StopUnit", "ss", "o", OnStopUnit, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END,
};

}  // namespace

// Returns once the services answer or something has failed. A failure throws nothing here: it is
// left in error_, and the destructor copes with whatever had been started.
RecordingDesktop::RecordingDesktop(const std::string& directory, bool withSystemd) {
    const std::string config = directory + "/bus.conf";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the daemon reads it.
    std::ofstream(config) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                             " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                             "<busconfig><type>session</type><listen>unix:path="
                          << directory
                          << "/bus</listen><auth>EXTERNAL</auth>"
                             "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                             "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n";
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        error_ = std::string("pipe: ") + std::strerror(errno);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 3);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    const std::string configArg = "--config-file=" + config;
    std::vector<std::string> args{"dbus-daemon", configArg, "--nofork", "--nopidfile", "--print-address=3"};
    std::vector<char*> argv;
    // The pointers lead into the strings of args, which must not change or go away before the
    // spawn.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int spawned = posix_spawnp(&daemon_, "dbus-daemon", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end has to be closed, or the read below would never see the
    // end of the pipe if the daemon quit without printing.
    close(pipeFds[1]);
    if (spawned != 0) {
        // The pid is unspecified after a failed spawn; -1 keeps the destructor from signalling a
        // foreign process.
        daemon_ = -1;
        close(pipeFds[0]);
        error_ = std::string("dbus-daemon cannot be started: ") + std::strerror(spawned);
        return;
    }
    // The daemon prints its address once it listens: that line is the sign to go on.
    std::string line;
    char c = 0;
    while (read(pipeFds[0], &c, 1) == 1 && c != '\n') line += c;
    close(pipeFds[0]);
    if (line.empty()) {
        error_ = "dbus-daemon printed no address";
        return;
    }
    address_ = line;
    thread_ = std::thread([this, withSystemd] { Serve(withSystemd); });
    std::unique_lock lock(mutex_);
    // Serve sets started_ on failure too, so this wait ends either way.
    ready_.wait(lock, [this] { return started_; });
}

RecordingDesktop::~RecordingDesktop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // The thread goes first so that it closes its connection while the daemon still runs. It is
    // not joinable if the constructor gave up early.
    if (thread_.joinable()) thread_.join();
    if (daemon_ > 0) {
        kill(daemon_, SIGTERM);
        int status = 0;
        // Waiting collects the child so that no zombie stays behind; a signal that interrupts the
        // wait only makes it try again.
        while (waitpid(daemon_, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

// The connection is opened, used and closed on this one thread, since sd-bus connections must not
// be shared between threads.
void RecordingDesktop::Serve(bool withSystemd) {
    sd_bus* bus = nullptr;
    sd_bus_slot* slots[2] = {nullptr, nullptr};
    bool ok = sd_bus_new(&bus) >= 0 && sd_bus_set_address(bus, address_.c_str()) >= 0 &&
              sd_bus_set_bus_client(bus, 1) >= 0 && sd_bus_start(bus) >= 0;
    // The object is added before the name is requested, so whoever sees the name on the bus also
    // finds the methods behind it.
    ok = ok && sd_bus_add_object_vtable(bus, &slots[0], "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                                        kNotifications, this) >= 0;
    ok = ok && sd_bus_request_name(bus, "org.freedesktop.Notifications", 0) >= 0;
    // Without this part nobody owns systemd's name on the bus, and calls to it fail as on a
    // desktop without systemd.
    if (ok && withSystemd) {
        ok = sd_bus_add_object_vtable(bus, &slots[1], "/org/freedesktop/systemd1", "org.freedesktop.systemd1.Manager",
                                      kManager, this) >= 0 &&
             sd_bus_request_name(bus, "org.freedesktop.systemd1", 0) >= 0;
    }
    {
        std::lock_guard lock(mutex_);
        if (!ok) error_ = "the recorder cannot serve on the bus";
        started_ = true;
    }
    ready_.notify_all();
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_ || !ok) break;
        }
        if (sd_bus_process(bus, nullptr) > 0) continue;
        // The bound is in microseconds, so the destructor waits about 0.05 s at most for an idle
        // thread.
        sd_bus_wait(bus, 50'000);  // wakes for calls at once; the bound only lets it see stopping_
    }
    // Each slot holds a reference to the bus, so they are released before it. Both calls accept
    // null, which covers a setup that stopped halfway.
    for (sd_bus_slot* slot : slots) sd_bus_slot_unref(slot);
    sd_bus_flush_close_unref(bus);
}

void RecordingDesktop::Record(Notification n) {
    std::lock_guard lock(mutex_);
    notifications_.push_back(std::move(n));
}

// A unit that is already active is refused and leaves no record. The name is stored before the
// move, which may leave t.unit empty.
bool RecordingDesktop::Start(TimerStart t) {
    std::lock_guard lock(mutex_);
    if (active_.count(t.unit)) return false;
    active_.insert(t.unit);
    timerStarts_.push_back(std::move(t));
    return true;
}

// Each request is recorded, even for a unit that is not active; the result tells whether it was. A
// stopped name can be started again.
bool RecordingDesktop::Stop(const std::string& unit) {
    std::lock_guard lock(mutex_);
    stopped_.push_back(unit);
    return active_.erase(unit) > 0;
}

// Returns a copy made under the lock, because the serving thread may append at any moment.
std::vector<RecordingDesktop::Notification> RecordingDesktop::notifications() {
    std::lock_guard lock(mutex_);
    return notifications_;
}

std::vector<RecordingDesktop::TimerStart> RecordingDesktop::timerStarts() {
    std::lock_guard lock(mutex_);
    return timerStarts_;
}

std::vector<std::string> RecordingDesktop::stoppedUnits() {
    std::lock_guard lock(mutex_);
    return stopped_;
}

// Holds the units started and not yet stopped. A timer does not leave this set by reaching its
// time, only through Stop.
std::set<std::string> RecordingDesktop::activeTimers() {
    std::lock_guard lock(mutex_);
    return active_;
}

}  // namespace zentara::test
