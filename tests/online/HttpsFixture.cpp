#include "HttpsFixture.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <stdexcept>

namespace zuno::testkit {

namespace {

EVP_PKEY* NewKey() { return EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"); }

void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) throw std::runtime_error("bad certificate extension");
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

X509* NewCertificate(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey, long serial,
                     const char* altNames = "IP:127.0.0.1,DNS:localhost") {
    X509* cert = X509_new();
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    X509_set_issuer_name(cert, issuer ? X509_get_subject_name(issuer) : name);
    X509* signer = issuer ? issuer : cert;
    if (!issuer) {
        AddExtension(cert, signer, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(cert, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        AddExtension(cert, signer, NID_basic_constraints, "critical,CA:FALSE");
        AddExtension(cert, signer, NID_subject_alt_name, altNames);
        AddExtension(cert, signer, NID_ext_key_usage, "serverAuth");
    }
    X509_sign(cert, issuerKey ? issuerKey : key, EVP_sha256());
    return cert;
}

std::string CertPem(X509* cert) {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    std::string out(data, static_cast<std::size_t>(size));
    BIO_free(bio);
    return out;
}

std::string KeyPem(EVP_PKEY* key) {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    std::string out(data, static_cast<std::size_t>(size));
    BIO_free(bio);
    return out;
}

// libcurl's pin: the SHA-256 of the DER SubjectPublicKeyInfo, in base64.
std::string PinOf(EVP_PKEY* key) {
    unsigned char* der = nullptr;
    const int length = i2d_PUBKEY(key, &der);
    unsigned char digest[32];
    unsigned int digestLength = 0;
    EVP_Digest(der, static_cast<std::size_t>(length), digest, &digestLength, EVP_sha256(), nullptr);
    OPENSSL_free(der);
    unsigned char encoded[64] = {};
    EVP_EncodeBlock(encoded, digest, static_cast<int>(digestLength));
    return "sha256//" + std::string(reinterpret_cast<char*>(encoded));
}

X509* ReadCert(const std::string& pem) {
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    return cert;
}

EVP_PKEY* ReadKey(const std::string& pem) {
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    EVP_PKEY* key = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    return key;
}

} // namespace

const TestCertificates& TestCertificates::Get() {
    static const TestCertificates made = [] {
        TestCertificates c;
        EVP_PKEY* caKey = NewKey();
        X509* ca = NewCertificate(caKey, "Zuno Test Root", nullptr, nullptr, 1);
        EVP_PKEY* serverKey = NewKey();
        X509* server = NewCertificate(serverKey, "127.0.0.1", ca, caKey, 2);
        EVP_PKEY* other = NewKey();
        EVP_PKEY* elsewhereKey = NewKey();
        X509* elsewhere = NewCertificate(elsewhereKey, "other.example", ca, caKey, 3, "DNS:other.example");
        c.folder = std::filesystem::temp_directory_path() / ("zuno-tls-" + std::to_string(::getpid()));
        std::filesystem::create_directories(c.folder);
        c.caFile = c.folder / "root.pem";
        std::ofstream(c.caFile) << CertPem(ca);
        c.certificatePem = CertPem(server);
        c.keyPem = KeyPem(serverKey);
        c.pin = PinOf(serverKey);
        c.otherPin = PinOf(other);
        c.otherHostCertificatePem = CertPem(elsewhere);
        c.otherHostKeyPem = KeyPem(elsewhereKey);
        X509_free(elsewhere);
        EVP_PKEY_free(elsewhereKey);
        X509_free(ca);
        X509_free(server);
        EVP_PKEY_free(caKey);
        EVP_PKEY_free(serverKey);
        EVP_PKEY_free(other);
        return c;
    }();
    return made;
}

HttpsFixture::HttpsFixture() {
    const TestCertificates& certs = TestCertificates::Get();
    X509* cert = ReadCert(certs.certificatePem);
    EVP_PKEY* key = ReadKey(certs.keyPem);
    server = std::make_unique<httplib::SSLServer>(cert, key);
    X509_free(cert);
    EVP_PKEY_free(key);
    auto handle = [this](const httplib::Request& req, httplib::Response& res) {
        HttpsFixture::Reply answer{404, "not here"};
        {
            std::unique_lock<std::mutex> guard(lock);
            seen.push_back({req.method, req.target, req.body});
            if (auto it = answers.find(req.path); it != answers.end()) answer = it->second;
            if (answer.stall) released.wait(guard, [this] { return stopping || releasedFlag; });
        }
        res.status = answer.status;
        res.set_content(answer.body, "application/json");
    };
    server->Get(".*", handle);
    server->Post(".*", handle);
    port = server->bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server->listen_after_bind(); });
    for (int i = 0; i < 500 && !server->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

HttpsFixture::~HttpsFixture() {
    {
        std::lock_guard<std::mutex> guard(lock);
        stopping = true;
    }
    released.notify_all();
    server->stop();
    if (thread.joinable()) thread.join();
}

std::string HttpsFixture::BaseUrl() const { return "https://127.0.0.1:" + std::to_string(port); }

void HttpsFixture::Serve(const std::string& path, Reply answer) {
    std::lock_guard<std::mutex> guard(lock);
    answers[path] = std::move(answer);
}

std::vector<HttpsFixture::Seen> HttpsFixture::Requests() const {
    std::lock_guard<std::mutex> guard(lock);
    return seen;
}

void HttpsFixture::Release() {
    {
        std::lock_guard<std::mutex> guard(lock);
        releasedFlag = true;
    }
    released.notify_all();
}

} // namespace zuno::testkit
