#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

typedef struct GeoIPTag GeoIP;

namespace zuno::server {

// Turns a client's address into the lower-case country code stored with its scores, using the
// GeoIP country databases. Loopback, private and unknown addresses take the configured default.
class LocaleResolver {
public:
    struct Options {
        std::string databaseDir = "/usr/share/GeoIP";
        std::string defaultLocale = "us";
        // The address of a reverse proxy whose X-Forwarded-For is believed; empty believes none.
        std::string trustedProxy;
    };

    explicit LocaleResolver(Options options);
    ~LocaleResolver();
    LocaleResolver(const LocaleResolver&) = delete;
    LocaleResolver& operator=(const LocaleResolver&) = delete;

    // The address that sent the request: the last hop of X-Forwarded-For when the peer is the trusted proxy.
    std::string ClientAddress(const std::string& peer, std::string_view forwardedFor) const;
    std::string CountryOf(const std::string& address);
    // Whether the country databases could be opened (without them every address takes the default).
    bool HasDatabase() const { return v4 != nullptr; }

    // True for loopback, private, link-local and shared (carrier) ranges of IPv4 and IPv6.
    static bool IsLocalAddress(const std::string& address);
    // The country part of a locale name such as "en_US.UTF-8" ("us"), or fallback when it has none.
    static std::string CountryFromLanguage(std::string_view language, std::string_view fallback = "us");
    // The country of LC_ALL or LANG.
    static std::string CountryFromEnvironment(std::string_view fallback = "us");

private:
    Options options;
    GeoIP* v4 = nullptr;
    GeoIP* v6 = nullptr;
    std::mutex mutex;
};

} // namespace zuno::server
