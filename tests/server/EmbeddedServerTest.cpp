// The game's in-process server: loopback HTTPS on a free port, its certificate kept in the data
// folder, and a libcurl client that pins the certificate's key as the game does.
#include "server/EmbeddedServer.h"
#include "TestSupport.h"
#include "server/SelfSignedCertificate.h"
#include "testkit/LanguageSetting.h"

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <sys/stat.h>

using namespace zuno::server;
using namespace zuno::server::test;

namespace {

// Starts the embedded server inside the test process and talks to it through libcurl as a separate
// client would. Fetch makes one GET on a fresh handle and returns the transport code apart from
// the HTTP status, so a failed connection or handshake can be told from an error answer. Each test
// has its own data folder, and servers started on the same folder are expected to share key and
// scores. The folder is declared before the server so that it is destroyed after it, and the
// server serves only while the object returned by Start is alive.
struct CurlAnswer {
    CURLcode code = CURLE_OK;
    long status = 0;
    std::string body;
};

// Called by libcurl for each piece of the body, possibly several times per answer, so it appends.
// Returning any other number than the bytes handed in would make libcurl abort the transfer with a
// write error.
std::size_t Append(char* data, std::size_t size, std::size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// A GET with the certificate trusted as its own authority and its key pinned.
CurlAnswer Fetch(const std::string& url, const std::string& caFile, const std::string& pin) {
    CurlAnswer answer;
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.c_str());
    // The pin is checked in addition to the normal certificate verification, so both the CA file
    // and the key must match.
    curl_easy_setopt(curl, CURLOPT_PINNEDPUBLICKEY, pin.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Append);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer.body);
    // The option is read as a long from a variadic call, so the L suffix matters.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L);
    answer.code = curl_easy_perform(curl);
    // The status stays 0 when no HTTP answer arrived, for example after a failed handshake.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
    curl_easy_cleanup(curl);
    return answer;
}

EmbeddedServer::Options InFolder(const TempFolder& folder) {
    EmbeddedServer::Options options;
    options.dataDirectory = folder.Path() + "/data";
    return options;
}

TEST(EmbeddedServerTest, ServesTheLeaderboardOverPinnedHttpsOnLoopback) {
    TempFolder folder;
    // In place before the server starts and until the test ends, because the locale expected in
    // the stored row below comes from it.
    const zuno::testkit::LanguageSetting language("en_US.UTF-8");
    const auto server = EmbeddedServer::Start(InFolder(folder));
    EXPECT_GT(server->Port(), 0);
    EXPECT_EQ(server->BaseUrl(), "https://127.0.0.1:" + std::to_string(server->Port()));
    EXPECT_TRUE(server->PublicKeyPin().starts_with("sha256//"));
    // The prefix takes 8 characters. A SHA-256 digest has 32 bytes, which base64 writes as 11
    // groups of 4 characters, 44 with padding.
    EXPECT_EQ(server->PublicKeyPin().size(), 8u + 44u);

    Submission s;
    const CurlAnswer saved = Fetch(server->BaseUrl() + s.Path(), server->CertificateFile(), server->PublicKeyPin());
    ASSERT_EQ(saved.code, CURLE_OK) << curl_easy_strerror(saved.code);
    EXPECT_EQ(saved.status, 200);
    const CurlAnswer page = Fetch(server->BaseUrl() + "/leaderboards/load-scores.php?amt=5&p=0&game=zuno",
                                  server->CertificateFile(), server->PublicKeyPin());
    ASSERT_EQ(page.code, CURLE_OK);
    const auto rows = nlohmann::json::parse(page.body)["scores"];
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["locale"], "us"); // from LANG

    const CurlAnswer definition =
        Fetch(server->BaseUrl() + "/api/v2/entries/en_US/ran", server->CertificateFile(), server->PublicKeyPin());
    // The options name no dictionary, yet an inflected form is resolved to its lemma, so the
    // server finds the definitions by itself.
    EXPECT_EQ(definition.status, 200);
    EXPECT_EQ(nlohmann::json::parse(definition.body)[0]["word"], "run");
}

TEST(EmbeddedServerTest, AnotherKeyIsRefused) {
    TempFolder folder;
    const auto server = EmbeddedServer::Start(InFolder(folder));
    const std::string otherPin = SelfSignedCertificate::PublicKeyPin(SelfSignedCertificate::Generate());
    // The CA file is still the right one, so the pin alone can cause the failure.
    const CurlAnswer answer = Fetch(server->BaseUrl() + "/healthz", server->CertificateFile(), otherPin);
    EXPECT_EQ(answer.code, CURLE_SSL_PINNEDPUBKEYNOTMATCH);
}

TEST(EmbeddedServerTest, KeepsItsCertificateAndScoresAcrossRunsAndSharesThemBetweenProcesses) {
    TempFolder folder;
    std::string pin;
    {
        // Lives only inside this block: the first server is gone before the next ones start, so
        // they must take the key and the scores from the data folder.
        const auto first = EmbeddedServer::Start(InFolder(folder));
        pin = first->PublicKeyPin();
        Submission s;
        ASSERT_EQ(Fetch(first->BaseUrl() + s.Path(), first->CertificateFile(), pin).status, 200);
        struct stat info {};
        ASSERT_EQ(stat(first->CertificateFile().c_str(), &info), 0);
        // The mask covers the permission bits of group and others: mode 0600 gives 0 and passes,
        // while 0640 would leave 0040 and fail.
        EXPECT_EQ(info.st_mode & 0077, 0u) << "the key file is the user's alone";
    }
    // Two at once, as two game processes would run them: same key, same board.
    const auto again = EmbeddedServer::Start(InFolder(folder));
    const auto beside = EmbeddedServer::Start(InFolder(folder));
    EXPECT_EQ(again->PublicKeyPin(), pin);
    EXPECT_EQ(beside->PublicKeyPin(), pin);
    EXPECT_NE(again->Port(), beside->Port());
    Submission other;
    // A different pid makes this a second row instead of a better score for the first player.
    other.pid = "other";
    other.score = "5000";
    ASSERT_EQ(Fetch(beside->BaseUrl() + other.Path(), beside->CertificateFile(), pin).status, 200);
    // The score was sent to one server and is read from the other, so a board kept in one server's
    // memory would fail here.
    const CurlAnswer page =
        Fetch(again->BaseUrl() + "/leaderboards/load-scores.php?amt=5&p=0&game=zuno", again->CertificateFile(), pin);
    const auto rows = nlohmann::json::parse(page.body)["scores"];
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["pid"], "other");
}

// Only this machine's game processes reach it, and the bot plays several games a second: every
// one of them is stored, however fast they come.
TEST(EmbeddedServerTest, TakesEverySubmissionOfAFastBotRun) {
    TempFolder folder;
    const auto server = EmbeddedServer::Start(InFolder(folder));
    constexpr int Games = 60;
    for (int game = 1; game <= Games; ++game) {
        Submission s;
        // Scores rise from 101 to 160, so each submission beats the same player's last one and has
        // to be stored.
        s.score = std::to_string(100 + game);
        const CurlAnswer saved = Fetch(server->BaseUrl() + s.Path(), server->CertificateFile(), server->PublicKeyPin());
        ASSERT_EQ(saved.status, 200) << "game " << game << ": " << saved.body;
        ASSERT_EQ(saved.body, "stored\n") << "game " << game;
    }
    const CurlAnswer page = Fetch(server->BaseUrl() + "/leaderboards/load-scores.php?amt=5&p=0&game=zuno",
                                  server->CertificateFile(), server->PublicKeyPin());
    const auto rows = nlohmann::json::parse(page.body)["scores"];
    // All games share one pid, so the board holds a single row with the last and best score, 160.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["score"], std::to_string(100 + Games));
}

TEST(EmbeddedServerTest, StoppingRefusesNewConnections) {
    TempFolder folder;
    auto server = EmbeddedServer::Start(InFolder(folder));
    // The address, CA path and pin are copied out now because the server object no longer exists
    // for the second fetch.
    const std::string url = server->BaseUrl() + "/healthz";
    const std::string ca = server->CertificateFile();
    const std::string pin = server->PublicKeyPin();
    EXPECT_EQ(Fetch(url, ca, pin).status, 200);
    server.reset();
    // This code means that the TCP connection itself failed, before any TLS or HTTP, so the port
    // is no longer listening.
    EXPECT_EQ(Fetch(url, ca, pin).code, CURLE_COULDNT_CONNECT);
}

} // namespace
