/*
 * Connects, sends and reads on a plain socket, so that tests decide which bytes leave and when.
 * The constructor sets fd_ only once the connection stands, and the other methods need that, so
 * callers check Connected() first. A request is PostHead plus as much body as the test cares to
 * pass to Send, after which ReadReply parses the answer or ClosedByServer watches for the end.
 * Failures come back as false or a status of 0, never as exceptions of their own.
 */
#include "RawConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace servertest {
namespace {

sockaddr_in Loopback(const std::string& address, uint16_t port) {
    sockaddr_in result{};
    result.sin_family = AF_INET;
    result.sin_port = htons(port);
    inet_pton(AF_INET, address.c_str(), &result.sin_addr);
    return result;
}

// Reads what is there within `timeoutMs`; false on a close, an error or the time running out.
// A signal (a profiler's or the fuzzer's timer) may interrupt a wait; that is no close.
bool ReadSome(int fd, std::string& into, int timeoutMs) {
    pollfd wait{fd, POLLIN, 0};
    int ready;
    while ((ready = poll(&wait, 1, timeoutMs)) < 0 && errno == EINTR) {
    }
    // 0 means the time ran out, a negative value an error other than a signal.
    if (ready != 1) return false;
    char buffer[4096];
    ssize_t got;
    while ((got = recv(fd, buffer, sizeof buffer, 0)) < 0 && errno == EINTR) {
    }
    if (got <= 0) return false;
    into.append(buffer, static_cast<size_t>(got));
    return true;
}

}  // namespace

RawConnection::RawConnection(uint16_t port, const std::string& from) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    // Port 0 lets the kernel choose the local port; only the address matters, so that a test can
    // appear as several clients.
    sockaddr_in local = Loopback(from, 0), server = Loopback("127.0.0.1", port);
    int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    if (bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        error_ = std::string("bind: ") + std::strerror(errno);
        close(fd);
        return;
    }
    // Connected within a guard, so that a server that stops accepting fails the test instead of
    // stalling it for minutes of SYN retries.
    int flags = fcntl(fd, F_GETFL);
    fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0) {
        // A non-blocking connect becomes writable when it ends, well or badly; SO_ERROR then tells
        // which.
        pollfd wait{fd, POLLOUT, 0};
        int result = 0;
        socklen_t size = sizeof result;
        if (errno != EINPROGRESS || poll(&wait, 1, 20000) != 1 ||
            getsockopt(fd, SOL_SOCKET, SO_ERROR, &result, &size) != 0 || result != 0) {
            // A poll that times out returns 0 and leaves errno at EINPROGRESS, which is how a
            // timeout is told from other failures.
            error_ = "connect: " + std::string(result ? std::strerror(result) : errno == EINPROGRESS ? "timed out" : std::strerror(errno));
            close(fd);
            return;
        }
    }
    // Back to blocking, so that Send waits for room in the socket buffer instead of failing.
    fcntl(fd, F_SETFL, flags);
    fd_ = fd;
}

RawConnection::~RawConnection() {
    if (fd_ >= 0) close(fd_);
}

bool RawConnection::Send(std::string_view bytes) {
    while (!bytes.empty()) {
        // May take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed peer into
        // an error return; SIGPIPE would end the test program.
        ssize_t sent = send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(sent));
    }
    return true;
}

RawReply RawConnection::ReadReply(int timeoutMs) {
    // One deadline covers head and body together, so a server trickling bytes can't stretch the
    // wait.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    auto left = [&] {
        // Clamped at 0 because poll takes a negative timeout as no limit at all.
        return static_cast<int>(std::max<int64_t>(0, std::chrono::duration_cast<std::chrono::milliseconds>(
                                                         deadline - std::chrono::steady_clock::now()).count()));
    };
    std::string data;
    size_t headEnd;
    while ((headEnd = data.find("\r\n\r\n")) == std::string::npos)
        if (!ReadSome(fd_, data, left())) return {};
    RawReply reply;
    std::string head = data.substr(0, headEnd);
    if (head.rfind("HTTP/1.1 ", 0) != 0) return {};
    size_t length = 0;
    for (size_t at = head.find("\r\n"); at != std::string::npos; at = head.find("\r\n", at + 2)) {
        // The last header has no line break after it in `head`; the length then comes out huge and
        // substr cuts it at the end.
        std::string line = head.substr(at + 2, head.find("\r\n", at + 2) - at - 2);
        for (char& c : line) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // "content-length:" is 15 characters long, and strtoul skips the space after it.
        if (line.rfind("content-length:", 0) == 0) length = std::strtoul(line.c_str() + 15, nullptr, 10);
    }
    // The reads that found the end of the head may have brought part of the body along.
    std::string body = data.substr(headEnd + 4);
    while (body.size() < length)
        if (!ReadSome(fd_, body, left())) return {};
    // The status code follows the 9 characters of "HTTP/1.1 ".
    reply.status = std::atoi(head.c_str() + 9);
    reply.body = body.substr(0, length);
    return reply;
}

bool RawConnection::ClosedByServer(int timeoutMs) {
    pollfd wait{fd_, POLLIN, 0};
    if (poll(&wait, 1, timeoutMs) != 1) return false;
    char byte;
    // Readable can mean data as well as a close. A byte received is consumed and counts as still
    // open, while 0 or an error such as a reset counts as closed.
    ssize_t got = recv(fd_, &byte, 1, MSG_DONTWAIT);
    return got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

std::string PostHead(std::string_view path, size_t bodyBytes) {
    return "POST " + std::string(path) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n"
           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " + std::to_string(bodyBytes) + "\r\n\r\n";
}

}  // namespace servertest
