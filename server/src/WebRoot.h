// The built web game, served from a directory beside the game endpoints so the page and the
// server it talks to share one origin. Only plain files inside the directory are served; a path
// that could leave it (dot segments, escapes, links pointing out) is refused.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zentara::server {

struct WebFile {
    unsigned status = 200;     // 200, 304 (not modified) or 404
    std::string path;          // the file to send (for 200)
    uint64_t size = 0;
    std::string contentType;
    std::string contentEncoding;  // "br" or "gzip" for a precompressed copy, else empty
    std::string cacheControl;
    std::string etag;
};

class WebRoot {
public:
    /// Throws std::runtime_error when `directory` is not a readable directory.
    explicit WebRoot(const std::string& directory);

    /// What GET `urlPath` answers, given the request's Accept-Encoding and If-None-Match.
    WebFile Find(std::string_view urlPath, std::string_view acceptEncoding, std::string_view ifNoneMatch) const;

    const std::string& Directory() const { return root_; }

private:
    std::optional<std::string> Resolve(std::string_view urlPath) const;
    std::string root_;  // canonical, without a trailing slash
};

/// The Content-Type of a file name (by its extension); application/octet-stream when unknown.
std::string_view ContentTypeFor(std::string_view fileName);

/// True when `acceptEncoding` (a request header) accepts `coding` with a nonzero q.
bool AcceptsEncoding(std::string_view acceptEncoding, std::string_view coding);

}  // namespace zentara::server
