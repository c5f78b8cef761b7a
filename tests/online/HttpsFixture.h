#pragma once
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class SSLServer;
}

namespace zuno::testkit {

// A certificate authority and a server certificate for 127.0.0.1 and localhost, made fresh
// for each test run, with the server key's pin in "sha256//..." form.
struct TestCertificates {
    std::filesystem::path folder;
    std::filesystem::path caFile; // PEM of the test root
    std::string certificatePem;   // the server's certificate
    std::string keyPem;           // the server's private key
    std::string pin;              // sha256//<base64> of the server's public key
    std::string otherPin;         // the pin of an unrelated key
    // A certificate from the same root for another host (other.example), and its key.
    std::string otherHostCertificatePem;
    std::string otherHostKeyPem;

    static const TestCertificates& Get();
};

// An HTTPS server on loopback with answers per path. It keeps the raw target (path and
// query, exactly as sent) of every request and the body of every POST.
class HttpsFixture {
public:
    struct Reply {
        int status = 200;
        std::string body;
        // Holds the answer back until Release() or the server stops.
        bool stall = false;
    };
    struct Seen {
        std::string method;
        std::string target;
        std::string body;
    };

    HttpsFixture();
    ~HttpsFixture();
    HttpsFixture(const HttpsFixture&) = delete;
    HttpsFixture& operator=(const HttpsFixture&) = delete;

    // "https://127.0.0.1:<port>"
    std::string BaseUrl() const;
    void Serve(const std::string& path, Reply reply);
    void Serve(const std::string& path, std::string body) { Serve(path, Reply{200, std::move(body)}); }
    std::vector<Seen> Requests() const;
    void Release();

private:
    std::unique_ptr<httplib::SSLServer> server;
    std::thread thread;
    int port = 0;
    mutable std::mutex lock;
    std::condition_variable released;
    bool stopping = false;
    bool releasedFlag = false;
    std::map<std::string, Reply> answers;
    std::vector<Seen> seen;
};

} // namespace zuno::testkit
