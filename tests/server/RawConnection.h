// A bare TCP connection to the server under test, for what a well-behaved HTTP client never
// does: bodies cut at chosen bytes, connections held open, requests trickled a byte at a time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace servertest {

struct RawReply {
    int status = 0;  // 0: closed without a whole reply
    std::string body;
};

class RawConnection {
public:
    /// Connects to 127.0.0.1:`port` from the local address `from` (any of 127.0.0.0/8), with
    /// Nagle off so that each Send leaves as a segment of its own.
    explicit RawConnection(uint16_t port, const std::string& from = "127.0.0.1");
    ~RawConnection();
    RawConnection(RawConnection&& other) noexcept : fd_(other.fd_), error_(std::move(other.error_)) { other.fd_ = -1; }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool Connected() const { return fd_ >= 0; }
    /// Why it is not connected.
    const std::string& Error() const { return error_; }
    bool Send(std::string_view bytes);
    /// Reads one reply (status line, headers, Content-Length body); waits at most `timeoutMs`.
    RawReply ReadReply(int timeoutMs = 20000);
    /// Waits at most `timeoutMs` for the server to close its side; true when it did.
    bool ClosedByServer(int timeoutMs);

private:
    int fd_ = -1;
    std::string error_;
};

/// The head of a form POST to `path` with a body of `bodyBytes` bytes.
std::string PostHead(std::string_view path, size_t bodyBytes);

}  // namespace servertest
