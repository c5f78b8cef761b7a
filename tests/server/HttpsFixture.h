/*
 * Runs a real server on a second thread inside the test process and talks to it through an HTTPS
 * client, so a test covers the whole way from socket to store. Start has to come first: it writes
 * the certificate, opens the store, binds, begins serving and then builds the client. TearDown
 * stops the server and joins its thread. The log lines are shared between the server's side and
 * the test, so both take the mutex.
 */
#pragma once
#include "TestSupport.h"
#include "server/SelfSignedCertificate.h"
#include "server/StoreFactory.h"
#include "server/ZunoServer.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <mutex>
#include <thread>

namespace zuno::server::test {

// A ZunoServer on 127.0.0.1 over HTTPS with a certificate made for this test, and a client that
// trusts only that certificate. Log lines are kept so tests can read them.
template <typename Kind>
class HttpsFixture : public testing::Test {
protected:
    void Start(ServerOptions options = {}, std::shared_ptr<const WordNetDictionary> dictionary = nullptr) {
        certificate = folder.Path() + "/test.pem";
        std::ofstream(certificate) << SelfSignedCertificate::Generate();
        options.host = "127.0.0.1";
        // Port 0 lets the system pick a free port; NewClient reads the real one from the server.
        options.port = 0;
        options.certFile = options.keyFile = certificate;
        if (options.defaultLocale.empty()) options.defaultLocale = "zz";
        server = std::make_unique<ZunoServer>(options, StoreFactory::Open(kind.url, 4), std::move(dictionary),
                                              [this](const std::string& line) {
                                                  std::lock_guard lock(logMutex);
                                                  logLines.push_back(line);
                                              });
        // Binding before the thread starts means the port is known when NewClient asks for it, and
        // a connection made before Run accepts waits in the queue.
        server->Bind();
        thread = std::thread([this] { server->Run(); });
        client = NewClient();
    }

    std::unique_ptr<httplib::SSLClient> NewClient() {
        auto c = std::make_unique<httplib::SSLClient>("127.0.0.1", server->Port());
        c->set_ca_cert_path(certificate.c_str());
        c->enable_server_certificate_verification(true);
        return c;
    }

    void TearDown() override {
        // Stop makes Run return so that the join can end. The checks cover a test that never got
        // through Start and one that has already joined the thread itself.
        if (server) server->Stop();
        if (thread.joinable()) thread.join();
    }

    // Status and body of a GET; status -1 when the request itself failed.
    std::pair<int, std::string> Get(const std::string& path) {
        const httplib::Result result = client->Get(path.c_str());
        return result ? std::pair{result->status, result->body} : std::pair{-1, std::string()};
    }

    std::string Log() {
        std::lock_guard lock(logMutex);
        std::string all;
        for (const std::string& line : logLines) all += line + "\n";
        return all;
    }

    // Members are destroyed in reverse order, so the client and the server go before the folder
    // and the storage they use.
    Kind kind;
    TempFolder folder;
    std::string certificate;
    std::unique_ptr<ZunoServer> server;
    std::thread thread;
    std::unique_ptr<httplib::SSLClient> client;
    std::mutex logMutex;
    std::vector<std::string> logLines;
};

} // namespace zuno::server::test
