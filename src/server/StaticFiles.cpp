/*
 * Maps a request path to one regular file under a fixed root and fills a response with headers, an
 * open descriptor and the byte span to send; the bytes are not read here. The constructor resolves
 * the root once, and Serve changes no member after that. Serve opens the plain file, may swap it
 * for a compressed copy, derives the validators from whichever file it then holds, and last
 * chooses between 304, one byte range and the whole file. The order matters, since the ETag has to
 * describe the bytes chosen.
 */
#include "server/StaticFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <stdexcept>

namespace zuno::server {

namespace {

struct OpenFile {
    int fd = -1;
    struct stat info {};
};

std::string HttpDate(std::time_t when) {
    std::tm parts{};
    gmtime_r(&when, &parts);
    char text[64];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &parts);
    return text;
}

// Accepts just the form HttpDate writes, with nothing after it. Other text gives no value, and
// Serve then treats the condition as absent. timegm reads the fields as UTC, where mktime would
// apply the local zone.
std::optional<std::time_t> ParseHttpDate(const std::string& text) {
    std::tm parts{};
    const char* end = strptime(text.c_str(), "%a, %d %b %Y %H:%M:%S GMT", &parts);
    if (!end || *end != '\0') return std::nullopt;
    return timegm(&parts);
}

std::string Hex(std::uint64_t value) {
    char text[32];
    std::snprintf(text, sizeof text, "%llx", static_cast<unsigned long long>(value));
    return text;
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return text;
}

HttpResponse Status(int status, const std::string& message) {
    HttpResponse response;
    response.status = status;
    response.SetContent(message + "\n", "text/plain; charset=utf-8");
    return response;
}

} // namespace

// Serve compares real paths with root as a text prefix, so root has to be resolved by realpath
// too. This also makes a relative folder absolute.
StaticFiles::StaticFiles(const std::string& folder) {
    char resolved[PATH_MAX];
    if (!realpath(folder.c_str(), resolved) || !std::filesystem::is_directory(resolved)) {
        throw std::runtime_error("cannot serve static files from " + folder);
    }
    root = resolved;
    if (root.size() > 1 && root.back() == '/') root.pop_back();
}

std::string StaticFiles::ContentType(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    const std::string extension = dot == std::string::npos ? std::string() : Lower(name.substr(dot + 1));
    static const std::pair<const char*, const char*> types[] = {
        {"html", "text/html; charset=utf-8"},
        {"js", "text/javascript; charset=utf-8"},
        {"mjs", "text/javascript; charset=utf-8"},
        {"css", "text/css; charset=utf-8"},
        {"json", "application/json"},
        {"webmanifest", "application/manifest+json"},
        {"wasm", "application/wasm"},
        {"data", "application/octet-stream"},
        {"png", "image/png"},
        {"svg", "image/svg+xml"},
        {"ico", "image/x-icon"},
        {"woff2", "font/woff2"},
        {"ttf", "font/ttf"},
        {"txt", "text/plain; charset=utf-8"},
        {"gz", "application/gzip"},
    };
    for (const auto& [known, type] : types) {
        if (extension == known) return type;
    }
    return "application/octet-stream";
}

// In app.0123abcd.js the dots are at 3 and 12, so the 8 characters between them are tested;
// upper-case digits do not count. Refusing a last dot at 0 keeps last - 1 from wrapping round.
bool StaticFiles::IsContentHashed(const std::string& name) {
    const std::size_t last = name.rfind('.');
    if (last == std::string::npos || last == 0) return false;
    const std::size_t before = name.rfind('.', last - 1);
    if (before == std::string::npos) return false;
    const std::string hash = name.substr(before + 1, last - before - 1);
    return hash.size() >= 8 && hash.find_first_not_of("0123456789abcdef") == std::string::npos;
}

HttpResponse StaticFiles::Serve(const HttpRequest& request) const {
    std::string relative = request.path;
    // No segment may climb out of the folder, in any spelling; the real path is checked as well.
    if (relative.find('\\') != std::string::npos || relative.find("/../") != std::string::npos ||
        relative.ends_with("/..")) {
        return Status(404, "not found");
    }
    if (relative.empty() || relative.back() == '/') relative += "index.html";
    // One file under the root, found through the real path so that a link cannot lead out of it.
    const auto open = [&](const std::string& path) -> std::optional<OpenFile> {
        char resolved[PATH_MAX];
        if (!realpath((root + path).c_str(), resolved)) return std::nullopt;
        const std::string real = resolved;
        // The added slash keeps a sibling out: with root /srv/web, the path /srv/web2/a must not
        // pass.
        if (!real.starts_with(root + "/")) return std::nullopt;
        OpenFile file;
        file.fd = ::open(resolved, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (file.fd < 0) return std::nullopt;
        // Asking the descriptor, not the path, ties size and time to the file that was opened.
        // Opening a folder for reading succeeds, so the type is tested too.
        if (fstat(file.fd, &file.info) != 0 || !S_ISREG(file.info.st_mode)) {
            ::close(file.fd);
            return std::nullopt;
        }
        return file;
    };
    // The plain file must exist even when a compressed copy will be sent; a lone copy is not found
    // under the plain name.
    std::optional<OpenFile> file = open(relative);
    if (!file) return Status(404, "not found");

    const std::string name = relative.substr(relative.rfind('/') + 1);
    const bool compressedCopy = name.ends_with(".br") || name.ends_with(".gz");
    std::string encoding;
    if (!compressedCopy) {
        const std::string* accept = request.Header("Accept-Encoding");
        const HttpMessage::Encodings takes = HttpMessage::ParseAcceptEncoding(accept ? *accept : "");
        // Brotli comes first, so it wins when the client takes both. For /app.js the copies tried
        // are /app.js.br and then /app.js.gz; if neither opens, the plain file stays.
        for (const auto& [wanted, suffix, coding] :
             {std::tuple{takes.brotli, ".br", "br"}, std::tuple{takes.gzip, ".gz", "gzip"}}) {
            if (!wanted) continue;
            if (std::optional<OpenFile> copy = open(relative + suffix)) {
                ::close(file->fd);
                file = copy;
                encoding = coding;
                break;
            }
        }
    }

    HttpResponse response;
    response.fileDescriptor = file->fd;
    const std::uint64_t size = static_cast<std::uint64_t>(file->info.st_size);
    // A file of 1024 bytes changed exactly 1 second after the epoch gets the tag "400-3b9aca00",
    // with -br or -gzip added for a copy, so that each encoding has its own tag.
    const std::uint64_t stamp = static_cast<std::uint64_t>(file->info.st_mtim.tv_sec) * 1'000'000'000ull +
                                static_cast<std::uint64_t>(file->info.st_mtim.tv_nsec);
    const std::string etag = "\"" + Hex(size) + "-" + Hex(stamp) + (encoding.empty() ? "" : "-" + encoding) + "\"";
    response.SetHeader("ETag", etag);
    response.SetHeader("Last-Modified", HttpDate(file->info.st_mtim.tv_sec));
    response.SetHeader("Vary", "Accept-Encoding");
    // A hashed name may be kept for 31536000 seconds, or 365 days, without asking. With no-cache a
    // file may be stored but must be revalidated before use.
    response.SetHeader("Cache-Control", IsContentHashed(name) ? "public, max-age=31536000, immutable" : "no-cache");
    // A copy asked for by its own name is sent as the compressed bytes it is.
    response.SetHeader("Content-Type", ContentType(name));
    if (!encoding.empty()) response.SetHeader("Content-Encoding", encoding);
    response.SetHeader("Accept-Ranges", "bytes");

    const std::string* ifNoneMatch = request.Header("If-None-Match");
    bool unchanged = ifNoneMatch && HttpMessage::MatchesEntityTag(*ifNoneMatch, etag);
    // If-None-Match decides alone when it is present; the date, exact only to the second, is the
    // fallback.
    if (!ifNoneMatch) {
        const std::string* ifModifiedSince = request.Header("If-Modified-Since");
        const auto since = ifModifiedSince ? ParseHttpDate(*ifModifiedSince) : std::nullopt;
        unchanged = since && file->info.st_mtim.tv_sec <= *since;
    }
    if (unchanged) {
        response.status = 304;
        ::close(response.fileDescriptor);
        // The closed number can be reused by another open, so it must not stay in the response.
        response.fileDescriptor = -1;
        return response;
    }

    response.fileOffset = 0;
    response.fileLength = size;
    const std::string* range = request.Header("Range");
    const std::string* ifRange = request.Header("If-Range");
    // When If-Range differs from the current tag, the part the client holds may belong to other
    // bytes, so the range is ignored and the whole file goes out.
    if (range && (!ifRange || *ifRange == etag)) {
        const HttpMessage::ByteRange part = HttpMessage::ParseRange(*range, size);
        if (part.kind == HttpMessage::ByteRange::Kind::Unsatisfiable) {
            HttpResponse refused = Status(416, "one satisfiable byte range, at most");
            refused.SetHeader("Content-Range", "bytes */" + std::to_string(size));
            return refused;
        }
        if (part.kind == HttpMessage::ByteRange::Kind::Part) {
            response.status = 206;
            response.fileOffset = part.first;
            response.fileLength = part.length;
            // The last position is inclusive: first 100 and length 50 of 1000 bytes give "bytes
            // 100-149/1000".
            response.SetHeader("Content-Range", "bytes " + std::to_string(part.first) + "-" +
                                                    std::to_string(part.first + part.length - 1) + "/" +
                                                    std::to_string(size));
        }
    }
    return response;
}

} // namespace zuno::server
