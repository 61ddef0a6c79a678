/*
 * Builds D-Bus method calls by hand and sends them on the user's bus. Notify, StartTimer and
 * StopTimer share one path: Begin opens the bus and creates the call, the arguments are appended
 * in the order of the method's signature, and Finish sends it and waits for the reply. Append
 * results are threaded through an int that turns negative at the first failure, after which the
 * remaining steps are skipped. Errors come back as text, and an empty optional means success.
 */
#include "platform/services/SessionBus.h"

#include <systemd/sd-bus.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/time/Clock.h"

namespace platform::SessionBus {
namespace {

// Three seconds, the longest sd_bus_call waits for a reply. The calling thread is blocked for that
// time.
constexpr std::uint64_t kAnswerMicroseconds = 3'000'000;

// One connection for one call; closed on every path out.
struct Connection {
    // All start out null or empty, which the release functions accept, so a Begin that fails
    // halfway still cleans up correctly.
    sd_bus* bus = nullptr;
    sd_bus_message* call = nullptr;
    sd_bus_message* reply = nullptr;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    ~Connection() {
        sd_bus_error_free(&error);
        sd_bus_message_unref(reply);
        sd_bus_message_unref(call);
        sd_bus_flush_close_unref(bus);
    }
};

// sd-bus returns errors as negative errno values, hence the sign change.
std::string Failure(const char* what, int r) { return std::string(what) + ": " + std::strerror(-r); }

std::optional<std::string> Begin(Connection& c, const char* destination, const char* path, const char* interface,
                                 const char* method) {
    if (int r = sd_bus_open_user(&c.bus); r < 0) return Failure("no session bus", r);
    if (int r = sd_bus_message_new_method_call(c.bus, &c.call, destination, path, interface, method); r < 0)
        return Failure("cannot build the call", r);
    return std::nullopt;
}

std::optional<std::string> Finish(Connection& c, int appendResult) {
    // A failed append stops here, so a half-built message is never sent.
    if (appendResult < 0) return Failure("cannot build the call", appendResult);
    // The error's name and message come from the bus or the service and stay in the Connection
    // after the return; StopTimer looks at the name there.
    if (sd_bus_call(c.bus, c.call, kAnswerMicroseconds, &c.error, &c.reply) < 0)
        return std::string(c.error.name ? c.error.name : "no answer") + (c.error.message ? std::string(": ") + c.error.message : "");
    return std::nullopt;
}

std::string Rgba(Color c) {
    // Held to 0..1 and then rounded to the nearest byte: 0.5 gives 127.5, which rounds to 128, so
    // the colour (1, 0.5, 0, 1) becomes "#FF8000FF".
    auto byte = [](float v) { return static_cast<unsigned>(std::lround(std::fmin(1.0f, std::fmax(0.0f, v)) * 255.0f)); };
    char text[16];
    std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    return text;
}

int AppendHints(sd_bus_message* m, const NotificationParams& p) {
    int r = sd_bus_message_open_container(m, 'a', "{sv}");
    // Urgency is a byte in the notification interface, and 1 is its normal level.
    if (r >= 0) r = sd_bus_message_append(m, "{sv}", "urgency", "y", 1);
    if (r >= 0 && p.sound) r = sd_bus_message_append(m, "{sv}", "sound-name", "s", "message-new-instant");
    if (r >= 0 && !p.sound) r = sd_bus_message_append(m, "{sv}", "suppress-sound", "b", 1);
    // What the freedesktop interface has no field for travels as hints of our own, which
    // servers that do not know them ignore.
    if (r >= 0) r = sd_bus_message_append(m, "{sv}", "x-zentara-id", "i", p.id);
    if (r >= 0) r = sd_bus_message_append(m, "{sv}", "x-zentara-ticker", "s", p.ticker.c_str());
    if (r >= 0) r = sd_bus_message_append(m, "{sv}", "x-zentara-vibrate", "b", p.vibrate ? 1 : 0);
    if (r >= 0) r = sd_bus_message_append(m, "{sv}", "x-zentara-light", "b", p.light ? 1 : 0);
    if (r >= 0) r = sd_bus_message_append(m, "{sv}", "x-zentara-icon-color", "s", Rgba(p.smallIconColor).c_str());
    if (r >= 0) r = sd_bus_message_append(m, "{sv}", "x-zentara-large-icon", "s", p.largeIcon.c_str());
    if (r >= 0) r = sd_bus_message_close_container(m);
    return r;
}

// The command goes as it stands: systemd would otherwise replace "$NAME" in it with a variable
// of its environment, and a data directory or program path may well hold a "$".
int AppendExecStart(sd_bus_message* m, const std::vector<std::string>& command) {
    // The pointers refer to the strings in the command, which must stay unchanged until the append
    // has copied them. The list ends with a null pointer, as a strv must.
    std::vector<char*> argv;
    for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    // The property is a name and a variant holding an array of (program, arguments, flags). The
    // program is given twice, as the path to run and again as the first argument. The command must
    // not be empty; StartTimer checks that.
    int r = sd_bus_message_open_container(m, 'r', "sv");
    if (r >= 0) r = sd_bus_message_append(m, "s", "ExecStartEx");
    if (r >= 0) r = sd_bus_message_open_container(m, 'v', "a(sasas)");
    if (r >= 0) r = sd_bus_message_open_container(m, 'a', "(sasas)");
    if (r >= 0) r = sd_bus_message_open_container(m, 'r', "sasas");
    if (r >= 0) r = sd_bus_message_append(m, "s", command.front().c_str());
    if (r >= 0) r = sd_bus_message_append_strv(m, argv.data());
    if (r >= 0) r = sd_bus_message_append(m, "as", 1, "no-env-expand");
    // Closes the four containers opened above, innermost first: the command struct, the array, the
    // variant and the property struct.
    for (int i = 0; i < 4 && r >= 0; ++i) r = sd_bus_message_close_container(m);
    return r;
}

int AppendTimerUnits(sd_bus_message* m, const std::string& unit, const std::string& onCalendar,
                     const std::vector<std::string>& command) {
    const std::string description = appName + " reminder";
    // The arguments follow StartTransientUnit's signature: unit name, job mode, the unit's
    // properties, then the auxiliary units. In mode "fail" the call is refused rather than
    // displacing a conflicting job already queued.
    int r = sd_bus_message_append(m, "ss", (unit + ".timer").c_str(), "fail");
    if (r >= 0) r = sd_bus_message_open_container(m, 'a', "(sv)");
    if (r >= 0) r = sd_bus_message_append(m, "(sv)", "Description", "s", description.c_str());
    // Lets systemd unload the timer once it has elapsed, so a reminder that has fired leaves no
    // timer unit behind.
    if (r >= 0) r = sd_bus_message_append(m, "(sv)", "RemainAfterElapse", "b", 0);
    if (r >= 0) r = sd_bus_message_append(m, "(sv)", "TimersCalendar", "a(ss)", 1, "OnCalendar", onCalendar.c_str());
    if (r >= 0) r = sd_bus_message_close_container(m);
    // The service the timer starts, created with it.
    if (r >= 0) r = sd_bus_message_open_container(m, 'a', "(sa(sv))");
    if (r >= 0) r = sd_bus_message_open_container(m, 'r', "sa(sv)");
    // A timer starts the service of the same name unless told otherwise, so both names must be
    // built from the same unit.
    if (r >= 0) r = sd_bus_message_append(m, "s", (unit + ".service").c_str());
    if (r >= 0) r = sd_bus_message_open_container(m, 'a', "(sv)");
    if (r >= 0) r = sd_bus_message_append(m, "(sv)", "Description", "s", description.c_str());
    if (r >= 0) r = AppendExecStart(m, command);
    // Three containers are still open here: the service's properties, its struct and the array of
    // auxiliary units. AppendExecStart has closed its own.
    for (int i = 0; i < 3 && r >= 0; ++i) r = sd_bus_message_close_container(m);
    return r;
}

}  // namespace

const char* IconName(NotificationIcon icon) {
    switch (icon) {
        case NotificationIcon::Bell: return "dialog-information";
        case NotificationIcon::Clock: return "appointment-soon";
        case NotificationIcon::Event: return "x-office-calendar";
        case NotificationIcon::Heart: return "emblem-favorite";
        case NotificationIcon::Message: return "mail-message-new";
        case NotificationIcon::Star: return "starred";
    }
    // Reached only by a value outside the enum, such as one made by a cast.
    return "dialog-information";
}

std::optional<std::string> Notify(const NotificationParams& p) {
    Connection c;
    if (auto error = Begin(c, "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                           "org.freedesktop.Notifications", "Notify"))
        return error;
    // The 0 is the id of a notification to replace, here none, so each call shows a new one. After
    // the texts come an empty list of actions, the hints, and -1, which leaves the display time to
    // the server.
    int r = sd_bus_message_append(c.call, "susss", appName.c_str(), 0u, IconName(p.smallIcon), p.title.c_str(),
                                  p.message.c_str());
    if (r >= 0) r = sd_bus_message_append(c.call, "as", 0);
    if (r >= 0) r = AppendHints(c.call, p);
    if (r >= 0) r = sd_bus_message_append(c.call, "i", -1);
    return Finish(c, r);
}

std::optional<std::string> StartTimer(const std::string& unit, const std::string& onCalendar,
                                      const std::vector<std::string>& command) {
    if (command.empty()) return "no command for the timer";
    Connection c;
    if (auto error = Begin(c, "org.freedesktop.systemd1", "/org/freedesktop/systemd1",
                           "org.freedesktop.systemd1.Manager", "StartTransientUnit"))
        return error;
    return Finish(c, AppendTimerUnits(c.call, unit, onCalendar, command));
}

std::optional<std::string> StopTimer(const std::string& unit) {
    Connection c;
    if (auto error = Begin(c, "org.freedesktop.systemd1", "/org/freedesktop/systemd1",
                           "org.freedesktop.systemd1.Manager", "StopUnit"))
        return error;
    // Only the timer is stopped; a service it has already started is not named and runs on.
    auto error = Finish(c, sd_bus_message_append(c.call, "ss", (unit + ".timer").c_str(), "replace"));
    // A timer that has elapsed or was never started is unknown to systemd, and that counts as
    // success. Other errors go back to the caller.
    if (error && sd_bus_error_has_name(&c.error, "org.freedesktop.systemd1.NoSuchUnit")) return std::nullopt;
    return error;
}

}  // namespace platform::SessionBus
