/*
 * Makes, stores and fingerprints a self-signed certificate for localhost. Generate returns the
 * private key and the certificate as one PEM text, LoadOrCreate keeps that text in a file that
 * several processes may share, and PublicKeyPin hashes the public key from it. OpenSSL objects are
 * held by owning pointers, so they are freed when a failed step throws.
 */
#include "server/SelfSignedCertificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>

namespace zuno::server {

namespace {

// The free function is part of the type, so the pointer stores no deleter and does not call it on
// null.
template <typename T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, std::integral_constant<decltype(Free), Free>>;
using Key = Owned<EVP_PKEY, EVP_PKEY_free>;
using Certificate = Owned<X509, X509_free>;
using Bio = Owned<BIO, BIO_free_all>;
using Extension = Owned<X509_EXTENSION, X509_EXTENSION_free>;

void Require(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("certificate: ") + what + " failed");
}

// Copies the bytes, since the memory belongs to the BIO and goes with it.
std::string Drain(BIO* bio) {
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return std::string(data, static_cast<std::size_t>(size));
}

void AddExtension(X509* certificate, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The certificate is both issuer and subject here, as it signs itself.
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    const Extension extension(X509V3_EXT_conf_nid(nullptr, &context, nid, value));
    Require(extension && X509_add_ext(certificate, extension.get(), -1) == 1, "adding an extension");
}

Certificate ReadCertificate(const std::string& pem) {
    const Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    // The PEM reader skips blocks of other types, so the private key written first by Generate
    // does not get in the way.
    Certificate certificate(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
    Require(certificate != nullptr, "reading the certificate");
    return certificate;
}

std::string ReadWhole(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace

std::string SelfSignedCertificate::Generate() {
    const Key key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
    Require(key != nullptr, "making the key");
    const Certificate certificate(X509_new());
    Require(certificate != nullptr, "making the certificate");
    // Versions count from zero, so 2 means X.509 v3, which extensions need.
    X509_set_version(certificate.get(), 2);
    std::random_device random;
    // The mask clears the high bits, which keeps the serial number from being negative.
    ASN1_INTEGER_set_int64(X509_get_serialNumber(certificate.get()),
                           static_cast<std::int64_t>((static_cast<std::uint64_t>(random()) << 31) ^ random()) &
                               0x7fffffffffff);
    // Starting an hour back lets a client whose clock runs slightly behind accept the certificate.
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 10L * 365 * 24 * 3600);
    X509_set_pubkey(certificate.get(), key.get());
    X509_NAME* name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1, -1,
                               0);
    X509_set_issuer_name(certificate.get(), name);
    // Clients match the address or host name against these entries. Extensions must be added
    // before signing, because the signature covers them.
    AddExtension(certificate.get(), NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    AddExtension(certificate.get(), NID_basic_constraints, "critical,CA:FALSE");
    Require(X509_sign(certificate.get(), key.get(), EVP_sha256()) > 0, "signing");

    const Bio out(BIO_new(BIO_s_mem()));
    Require(PEM_write_bio_PrivateKey(out.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1,
            "writing the key");
    Require(PEM_write_bio_X509(out.get(), certificate.get()) == 1, "writing the certificate");
    return Drain(out.get());
}

std::string SelfSignedCertificate::LoadOrCreate(const std::string& path) {
    if (std::filesystem::exists(path)) return ReadWhole(path);
    const std::string pem = Generate();
    // The process id keeps two starting processes from writing the same temporary file.
    const std::string temporary = path + ".new." + std::to_string(getpid());
    // The key is a secret of this user: the file is never readable by others, not even briefly.
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error("certificate: cannot write " + temporary);
    // A short write counts as failure. fsync comes before the link, so the final name never points
    // at data not yet flushed.
    const bool written = write(fd, pem.data(), pem.size()) == static_cast<ssize_t>(pem.size()) && fsync(fd) == 0;
    close(fd);
    // link() fails if another process placed its pair first; then both use that one.
    const bool placed = written && link(temporary.c_str(), path.c_str()) == 0;
    // Removes only the temporary name; after a successful link the file lives on under path.
    unlink(temporary.c_str());
    if (!written) throw std::runtime_error("certificate: cannot write " + temporary);
    (void)placed;
    // Reads the file back instead of returning pem, because another process's pair may be the one
    // in place.
    return ReadWhole(path);
}

std::string SelfSignedCertificate::PublicKeyPin(const std::string& pem) {
    const Certificate certificate = ReadCertificate(pem);
    unsigned char* der = nullptr;
    // With der null, OpenSSL allocates the buffer, which must be freed here. It is freed before
    // the hash result is checked, so a throw does not leak it.
    const int length = i2d_PUBKEY(X509_get0_pubkey(certificate.get()), &der);
    Require(length > 0, "encoding the public key");
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    const bool hashed =
        EVP_Digest(der, static_cast<std::size_t>(length), digest, &digestLength, EVP_sha256(), nullptr) == 1;
    OPENSSL_free(der);
    Require(hashed, "hashing the public key");
    // Base64 turns every 3 bytes, or part of 3, into 4 characters: a 32-byte digest gives 4 * 11 =
    // 44. EVP_EncodeBlock also writes a closing zero, which lands on the string's own terminator.
    std::string base64(4 * ((digestLength + 2) / 3), '\0');
    EVP_EncodeBlock(reinterpret_cast<unsigned char*>(base64.data()), digest, static_cast<int>(digestLength));
    return "sha256//" + base64;
}

} // namespace zuno::server
