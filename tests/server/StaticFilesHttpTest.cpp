// zuno-server --static as a browser meets it over real HTTPS: precompressed copies chosen by
// Accept-Encoding, the types of the web build's files, validators and caching, one range at most,
// and nothing outside the folder.
#include "HttpsFixture.h"
#include "serverkit/RawClient.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace zuno::server;
using namespace zuno::server::test;

namespace {

// A reply split at its first blank line. The head keeps the status line and the headers but not
// the CRLF that ends the last of them; status is -1 when no HTTP answer came.
struct Answer {
    int status = -1;
    std::string head;
    std::string body;

    // The value of a header line, or "(none)".
    std::string Header(const std::string& name) const {
        // The leading CRLF ties the match to the start of a line, so a name inside another header
        // or a value is not found. The case of the name must match too.
        const std::string key = "\r\n" + name + ": ";
        const std::size_t at = head.find(key);
        if (at == std::string::npos) return "(none)";
        const std::size_t start = at + key.size();
        // For the last header no CRLF follows: find gives npos, the count becomes huge and substr
        // stops at the end of the head.
        return head.substr(start, head.find("\r\n", start) - start);
    }
};

// Serves a small web folder that lies inside the test's own folder, which leaves room for a file
// beside it that must stay out of reach.
class StaticFilesHttpTest : public HttpsFixture<SqliteKind> {
protected:
    void SetUp() override {
        web = folder.Path() + "/web";
        std::filesystem::create_directories(web);
        Write("index.html", "<title>Zuno</title>");
        // Original and copies have different bodies, so the body alone tells which file was sent.
        // The copies are not really compressed, which is enough because they are compared byte for
        // byte as received.
        Write("zuno.0123abcd.wasm", std::string(5000, 'w'));
        Write("zuno.0123abcd.wasm.br", "BROTLI");
        Write("zuno.0123abcd.wasm.gz", "GZIP");
        Write("zuno.data", std::string(3000, 'd'));
        Write("zuno.data.gz", "GZ-DATA");
        Write("sw.js", "self.addEventListener('fetch', () => {});");
        Write("manifest.webmanifest", "{}");
        Write("icon.png", "png");
        Write("icon.svg", "<svg/>");
        Write("font.woff2", "w2");
        Write("font.ttf", "tt");
        Write("levels.json", "[]");
        std::ofstream(folder.Path() + "/secret.txt") << "outside";
        // Two ways out through links: one straight to the secret file, one to the folder that
        // holds it.
        std::filesystem::create_symlink(folder.Path() + "/secret.txt", web + "/escape.txt");
        std::filesystem::create_symlink(folder.Path(), web + "/up");
        ServerOptions options;
        options.staticDir = web;
        Start(options);
    }

    // Replaces an existing file, which the caching test uses to publish a new index.html.
    void Write(const std::string& name, const std::string& content) {
        std::ofstream(web + "/" + name, std::ios::binary) << content;
    }

    // Sends the path exactly as given, with no client to tidy up dots or escapes. Every line in
    // headers must bring its own CRLF.
    Answer Fetch(const std::string& path, const std::string& headers = "", const std::string& method = "GET") {
        RawClient raw(server->Port(), true);
        raw.Send(method + " " + path + " HTTP/1.1\r\nHost: a\r\n" + headers + "Connection: close\r\n\r\n");
        // Reads on to the close that the request asks for, not just to the end of one answer, so a
        // body wrongly sent after a HEAD or 304 would show up.
        const std::string text = raw.Read(5000, false);
        Answer answer;
        answer.status = RawClient::Status(text);
        const std::size_t end = text.find("\r\n\r\n");
        // Without a blank line, end is npos: the head then takes the whole text and the body stays
        // empty.
        answer.head = text.substr(0, end);
        if (end != std::string::npos) answer.body = text.substr(end + 4);
        return answer;
    }

    std::string web;
};

TEST_F(StaticFilesHttpTest, PrecompressedCopiesFollowAcceptEncoding) {
    struct Case {
        const char* acceptEncoding;
        std::string body;
        const char* encoding;
    };
    // Brotli wins over gzip when both are accepted, q=0 rules an encoding out, and with nothing
    // left the 5000 plain bytes are sent. The empty string stands for a request without the
    // header.
    const Case cases[] = {
        {"gzip, deflate, br", "BROTLI", "br"},  {"gzip", "GZIP", "gzip"},
        {"br;q=0, gzip", "GZIP", "gzip"},       {"br;q=0, gzip;q=0", std::string(5000, 'w'), "(none)"},
        {"", std::string(5000, 'w'), "(none)"},
    };
    for (const Case& c : cases) {
        const std::string header =
            *c.acceptEncoding ? std::string("Accept-Encoding: ") + c.acceptEncoding + "\r\n" : "";
        const Answer answer = Fetch("/zuno.0123abcd.wasm", header);
        EXPECT_EQ(answer.status, 200) << c.acceptEncoding;
        EXPECT_EQ(answer.body, c.body) << c.acceptEncoding;
        EXPECT_EQ(answer.Header("Content-Encoding"), c.encoding) << c.acceptEncoding;
        // The type is that of the original, not of the .br or .gz copy.
        EXPECT_EQ(answer.Header("Content-Type"), "application/wasm") << c.acceptEncoding;
        // Expected on the plain answer as well, so that a shared cache does not hand it to clients
        // that asked for something else.
        EXPECT_EQ(answer.Header("Vary"), "Accept-Encoding") << c.acceptEncoding;
    }
    // Only a gzip copy beside the data file: brotli-only clients get it plain.
    EXPECT_EQ(Fetch("/zuno.data", "Accept-Encoding: br\r\n").body, std::string(3000, 'd'));
    // Brotli is accepted but has no copy here, so the choice falls to gzip.
    EXPECT_EQ(Fetch("/zuno.data", "Accept-Encoding: br, gzip\r\n").body, "GZ-DATA");
}

TEST_F(StaticFilesHttpTest, EachKindOfFileHasItsType) {
    const std::pair<const char*, const char*> types[] = {
        {"/index.html", "text/html; charset=utf-8"},
        {"/", "text/html; charset=utf-8"},
        {"/zuno.data", "application/octet-stream"},
        {"/sw.js", "text/javascript; charset=utf-8"},
        {"/levels.json", "application/json"},
        {"/manifest.webmanifest", "application/manifest+json"},
        {"/icon.png", "image/png"},
        {"/icon.svg", "image/svg+xml"},
        {"/font.woff2", "font/woff2"},
        {"/font.ttf", "font/ttf"},
    };
    for (const auto& [path, type] : types) {
        const Answer answer = Fetch(path);
        EXPECT_EQ(answer.status, 200) << path;
        EXPECT_EQ(answer.Header("Content-Type"), type) << path;
    }
}

TEST_F(StaticFilesHttpTest, HashedNamesAreCachedForAYearAndTheRestRevalidated) {
    // 31536000 seconds are 365 days. The name with the hex part gets this; zuno.data, without one,
    // must be revalidated.
    EXPECT_EQ(Fetch("/zuno.0123abcd.wasm").Header("Cache-Control"), "public, max-age=31536000, immutable");
    EXPECT_EQ(Fetch("/index.html").Header("Cache-Control"), "no-cache");
    EXPECT_EQ(Fetch("/").Header("Cache-Control"), "no-cache");
    EXPECT_EQ(Fetch("/sw.js").Header("Cache-Control"), "no-cache");
    EXPECT_EQ(Fetch("/zuno.data").Header("Cache-Control"), "no-cache");

    const Answer first = Fetch("/index.html");
    const std::string etag = first.Header("ETag");
    ASSERT_NE(etag, "(none)");
    EXPECT_NE(first.Header("Last-Modified"), "(none)");
    const Answer again = Fetch("/index.html", "If-None-Match: " + etag + "\r\n");
    EXPECT_EQ(again.status, 304);
    EXPECT_TRUE(again.body.empty());
    EXPECT_EQ(again.Header("ETag"), etag);
    // If-None-Match may list several tags and is compared weakly, so the W/ form of the current
    // tag still matches.
    EXPECT_EQ(Fetch("/index.html", "If-None-Match: \"other\", W/" + etag + "\r\n").status, 304);
    EXPECT_EQ(Fetch("/index.html", "If-None-Match: \"other\"\r\n").status, 200);
    EXPECT_EQ(Fetch("/index.html", "If-Modified-Since: " + first.Header("Last-Modified") + "\r\n").status, 304);
    // Each encoding is its own entity.
    EXPECT_NE(Fetch("/zuno.0123abcd.wasm", "Accept-Encoding: br\r\n").Header("ETag"),
              Fetch("/zuno.0123abcd.wasm").Header("ETag"));
    // A new build of the same name is a new entity.
    Write("index.html", "<title>Zuno 2</title>");
    // The new text has 21 bytes against 19, so the two versions differ in size even if both were
    // written within the same second.
    EXPECT_EQ(Fetch("/index.html", "If-None-Match: " + etag + "\r\n").status, 200);
}

TEST_F(StaticFilesHttpTest, OneRangeIsServedAndAListOfThemRefused) {
    // Both ends of a range count, so 10-19 is ten bytes. Below, -5 asks for the last five, and
    // 5000- starts past the 3000 bytes there are.
    const Answer part = Fetch("/zuno.data", "Range: bytes=10-19\r\n");
    EXPECT_EQ(part.status, 206);
    EXPECT_EQ(part.body, std::string(10, 'd'));
    EXPECT_EQ(part.Header("Content-Range"), "bytes 10-19/3000");
    EXPECT_EQ(Fetch("/zuno.data", "Range: bytes=-5\r\n").body, "ddddd");
    EXPECT_EQ(Fetch("/zuno.data", "Range: bytes=5000-\r\n").status, 416);
    std::string many = "Range: bytes=0-0";
    // Adds 399 overlapping ranges of 2001 bytes each: served in full, they would turn a 3000-byte
    // file into about 800 kB.
    for (int i = 1; i < 400; ++i) many += "," + std::to_string(i) + "-" + std::to_string(i + 2000);
    const Answer refused = Fetch("/zuno.data", many + "\r\n");
    EXPECT_EQ(refused.status, 416);
    // A short body shows that none of the ranges was sent along with the refusal.
    EXPECT_LT(refused.body.size(), 200u);
}

TEST_F(StaticFilesHttpTest, NothingOutsideTheFolderIsReachable) {
    EXPECT_EQ(Fetch("/escape.txt").status, 404) << "a link out of the folder";
    EXPECT_EQ(Fetch("/up/secret.txt").status, 404) << "a linked folder out of it";
    // %2e%2e decodes to two dots, which would lead to the secret file beside the web folder.
    EXPECT_EQ(Fetch("/%2e%2e/secret.txt").status, 404);
    // %00 decodes to a NUL, where a C string would end and leave just index.html.
    EXPECT_EQ(Fetch("/index.html%00.png").status, 400);
    EXPECT_EQ(Fetch("/index.html", "", "POST").status, 405);
    const Answer head = Fetch("/index.html", "", "HEAD");
    EXPECT_EQ(head.status, 200);
    EXPECT_TRUE(head.body.empty());
    // The length a GET would have: the 19 bytes of index.html, though HEAD sends none of them.
    EXPECT_EQ(head.Header("Content-Length"), "19");
}

} // namespace
