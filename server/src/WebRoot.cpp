/*
 * Turns a request path and two request headers into a description of the answer (status, file,
 * type, coding, tag) without reading the file's contents. Find drives it: Resolve maps the path to
 * a canonical file under `root_`, the type comes from that name, and a precompressed sibling may
 * then take the file's place before the tag is built and compared. The constructor stores `root_`
 * in canonical form, which the prefix test in Resolve depends on.
 */
#include "WebRoot.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cstdlib>
#include <stdexcept>
#include <utility>

namespace zentara::server {
namespace {

std::optional<std::string> Canonical(const std::string& path) {
    char resolved[PATH_MAX];
    if (!realpath(path.c_str(), resolved)) return std::nullopt;
    return std::string(resolved);
}

// `stat` follows links and fills `info`, which callers may use once this returns true. A directory
// fails the test, so a path naming one without a trailing slash ends as a 404.
bool IsPlainFile(const std::string& path, struct stat& info) {
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), R_OK) == 0;
}

// A segment that is empty, a dot segment or a hidden file never names something we serve.
bool SafeSegments(std::string_view path) {
    size_t start = 0;
    // `<=` gives the part after a last slash its turn: "a/" yields "a", then an empty segment, and
    // is refused, as is an empty path.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view segment = path.substr(start, end - start);
        if (segment.empty() || segment.front() == '.') return false;
        for (char c : segment)
            if (c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
        start = end + 1;
    }
    return true;
}

// The coding is part of the tag, so packed and plain copies differ: 1200 bytes changed at second
// 1700 and 5 ns, as br, give "1200-1700.5-br", quotes included.
std::string EtagOf(const struct stat& info, std::string_view encoding) {
    std::string tag = "\"" + std::to_string(static_cast<long long>(info.st_size)) + "-" +
                      std::to_string(static_cast<long long>(info.st_mtim.tv_sec)) + "." +
                      std::to_string(static_cast<long long>(info.st_mtim.tv_nsec));
    if (!encoding.empty()) tag += "-" + std::string(encoding);
    return tag + "\"";
}

bool MatchesEtag(std::string_view ifNoneMatch, std::string_view etag) {
    if (ifNoneMatch == "*") return true;
    // A search copes with a list of tags and with a W/ prefix; the quotes inside `etag` keep it
    // from matching part of a longer tag.
    size_t at = ifNoneMatch.find(etag);
    return at != std::string_view::npos;
}

std::string_view Extension(std::string_view fileName) {
    size_t slash = fileName.rfind('/');
    std::string_view leaf = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
    size_t dot = leaf.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : leaf.substr(dot + 1);
}

}  // namespace

std::string_view ContentTypeFor(std::string_view fileName) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kTypes{{
        {"html", "text/html; charset=utf-8"},
        {"js", "text/javascript; charset=utf-8"},
        {"mjs", "text/javascript; charset=utf-8"},
        {"wasm", "application/wasm"},
        {"data", "application/octet-stream"},
        {"css", "text/css; charset=utf-8"},
        {"json", "application/json"},
        {"png", "image/png"},
        {"svg", "image/svg+xml"},
        {"ico", "image/x-icon"},
        {"txt", "text/plain; charset=utf-8"},
        {"webmanifest", "application/manifest+json"},
    }};
    std::string_view extension = Extension(fileName);
    // Lengths must agree first: comparing two characters alone would let "json" pass for "js".
    for (const auto& [name, type] : kTypes)
        if (extension.size() == name.size() && strncasecmp(extension.data(), name.data(), name.size()) == 0) return type;
    return "application/octet-stream";
}

bool AcceptsEncoding(std::string_view acceptEncoding, std::string_view coding) {
    size_t start = 0;
    while (start < acceptEncoding.size()) {
        size_t end = acceptEncoding.find(',', start);
        if (end == std::string_view::npos) end = acceptEncoding.size();
        std::string_view item = acceptEncoding.substr(start, end - start);
        start = end + 1;
        size_t semicolon = item.find(';');
        std::string_view name = item.substr(0, semicolon);
        while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        if (name.size() != coding.size() || strncasecmp(name.data(), coding.data(), coding.size()) != 0) continue;
        if (semicolon == std::string_view::npos) return true;
        std::string_view parameter = item.substr(semicolon + 1);
        size_t q = parameter.find("q=");
        if (q == std::string_view::npos) return true;
        // The first entry naming the coding decides: "gzip;q=0" refuses, "gzip;q=0.5" accepts, and
        // a value that is no number reads as 0. The copy supplies the terminator `strtod` needs.
        return std::strtod(std::string(parameter.substr(q + 2)).c_str(), nullptr) > 0;
    }
    return false;
}

WebRoot::WebRoot(const std::string& directory) {
    std::optional<std::string> canonical = Canonical(directory);
    struct stat info {};
    if (!canonical || stat(canonical->c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        throw std::runtime_error("--web: not a directory: " + directory);
    root_ = *canonical;
    if (root_.size() > 1 && root_.back() == '/') root_.pop_back();
}

std::optional<std::string> WebRoot::Resolve(std::string_view urlPath) const {
    if (urlPath.empty() || urlPath.front() != '/') return std::nullopt;
    std::string relative(urlPath.substr(1));
    if (relative.empty() || relative.back() == '/') relative += "index.html";
    if (!SafeSegments(relative)) return std::nullopt;
    // A missing file fails here, as `realpath` needs it to exist. The slash in the prefix test
    // matters: with root /srv/web, /srv/web2/a.js shares the first eight characters but not the
    // ninth.
    std::optional<std::string> canonical = Canonical(root_ + "/" + relative);
    // A link inside the folder may point elsewhere: only what really lies inside is served.
    if (!canonical || canonical->compare(0, root_.size() + 1, root_ + "/") != 0) return std::nullopt;
    return canonical;
}

WebFile WebRoot::Find(std::string_view urlPath, std::string_view acceptEncoding, std::string_view ifNoneMatch) const {
    WebFile file;
    std::optional<std::string> path = Resolve(urlPath);
    struct stat info {};
    if (!path || !IsPlainFile(*path, info)) {
        file.status = 404;
        return file;
    }
    // Taken from the unpacked name, since the extension of app.js.br would give
    // application/octet-stream.
    file.contentType = std::string(ContentTypeFor(*path));
    // The page is asked for again each visit; the rest is checked against its tag, as the build
    // reuses its file names.
    file.cacheControl = "no-cache";
    file.path = *path;
    // br is tried before gzip whatever their q values; with neither copy usable, the plain file
    // stays chosen.
    for (auto [coding, suffix] : {std::pair{"br", ".br"}, std::pair{"gzip", ".gz"}}) {
        struct stat packed {};
        if (AcceptsEncoding(acceptEncoding, coding) && IsPlainFile(*path + suffix, packed)) {
            file.path = *path + suffix;
            file.contentEncoding = coding;
            // Size and tag are computed from `info` below and must describe the packed bytes.
            info = packed;
            break;
        }
    }
    file.size = static_cast<uint64_t>(info.st_size);
    file.etag = EtagOf(info, file.contentEncoding);
    if (!ifNoneMatch.empty() && MatchesEtag(ifNoneMatch, file.etag)) file.status = 304;
    return file;
}

}  // namespace zentara::server
