/*
 * Picks the address a request is attributed to and maps it to a country code, with the configured
 * default standing in when no usable code comes out. ClientAddress chooses between the peer and
 * the proxy's header, and its result is what CountryOf can take. CountryOf sets local addresses
 * aside first, then queries the IPv4 or IPv6 database under the mutex. The two functions for
 * locale names work on strings alone and touch neither the databases nor the mutex.
 */
#include "server/LocaleResolver.h"

#include <GeoIP.h>
#include <arpa/inet.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace zuno::server {

namespace {

// Takes the four bytes in network order. The masks test ranges: 172.20 matches since 20 & 0xf0 is
// 16, while 172.32 does not; 100.100 matches since 100 & 0xc0 is 64.
bool IsLocalV4(const unsigned char* a) {
    return a[0] == 0 || a[0] == 10 || a[0] == 127 || (a[0] == 169 && a[1] == 254) ||
           (a[0] == 172 && (a[1] & 0xf0) == 16) || (a[0] == 192 && a[1] == 168) || (a[0] == 100 && (a[1] & 0xc0) == 64);
}

std::string Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return std::string(text);
}

// A two-letter country code in lower case, or empty for GeoIP's non-country answers ("A1", "EU", "--").
std::string CountryCode(const char* code) {
    if (!code || std::strlen(code) != 2) return {};
    std::string lower;
    for (const char c : std::string_view(code, 2)) {
        if (!std::isalpha(static_cast<unsigned char>(c))) return {};
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower == "a1" || lower == "a2" || lower == "ap" || lower == "eu" ? std::string() : lower;
}

} // namespace

LocaleResolver::LocaleResolver(Options options) : options(std::move(options)) {
    // Memory cache: lookups then read only the loaded copy and never the file again.
    const std::string dir = this->options.databaseDir;
    // A database that fails to open leaves its pointer null, which CountryOf checks before a
    // lookup and the destructor before freeing.
    v4 = GeoIP_open((dir + "/GeoIP.dat").c_str(), GEOIP_MEMORY_CACHE | GEOIP_SILENCE);
    v6 = GeoIP_open((dir + "/GeoIPv6.dat").c_str(), GEOIP_MEMORY_CACHE | GEOIP_SILENCE);
}

LocaleResolver::~LocaleResolver() {
    if (v4) GeoIP_delete(v4);
    if (v6) GeoIP_delete(v6);
}

std::string LocaleResolver::ClientAddress(const std::string& peer, std::string_view forwardedFor) const {
    // The peer is compared as text, so the option must be spelled exactly as peer addresses
    // arrive.
    if (options.trustedProxy.empty() || peer != options.trustedProxy || forwardedFor.empty()) return peer;
    // The proxy appends the address it saw last; earlier entries are the client's own claims.
    const std::size_t comma = forwardedFor.rfind(',');
    const std::string last = Trim(comma == std::string_view::npos ? forwardedFor : forwardedFor.substr(comma + 1));
    std::array<unsigned char, 16> buffer{};
    const bool parses =
        inet_pton(AF_INET, last.c_str(), buffer.data()) == 1 || inet_pton(AF_INET6, last.c_str(), buffer.data()) == 1;
    // A last entry that is not a bare IPv4 or IPv6 address, for instance one with a port, gives
    // way to the peer.
    return parses ? last : peer;
}

std::string LocaleResolver::CountryOf(const std::string& address) {
    if (IsLocalAddress(address)) return options.defaultLocale;
    std::string code;
    {
        std::lock_guard lock(mutex);
        std::array<unsigned char, 16> buffer{};
        if (inet_pton(AF_INET, address.c_str(), buffer.data()) == 1) {
            if (v4) code = CountryCode(GeoIP_country_code_by_addr(v4, address.c_str()));
        } else if (v6) {
            code = CountryCode(GeoIP_country_code_by_addr_v6(v6, address.c_str()));
        }
    }
    return code.empty() ? options.defaultLocale : code;
}

bool LocaleResolver::IsLocalAddress(const std::string& address) {
    std::array<unsigned char, 16> a{};
    if (inet_pton(AF_INET, address.c_str(), a.data()) == 1) return IsLocalV4(a.data());
    if (inet_pton(AF_INET6, address.c_str(), a.data()) != 1) return true; // not an address: nothing to look up
    // The ::ffff:0:0/96 form carries an IPv4 address in its last four bytes, which then follow the
    // IPv4 rules.
    const bool mappedV4 = std::all_of(a.begin(), a.begin() + 10, [](unsigned char b) { return b == 0; }) &&
                          a[10] == 0xff && a[11] == 0xff;
    if (mappedV4) return IsLocalV4(a.data() + 12);
    const bool loopbackOrAny =
        std::all_of(a.begin(), a.begin() + 15, [](unsigned char b) { return b == 0; }) && a[15] <= 1;
    const bool uniqueLocal = (a[0] & 0xfe) == 0xfc;
    const bool linkLocal = a[0] == 0xfe && (a[1] & 0xc0) == 0x80;
    return loopbackOrAny || uniqueLocal || linkLocal;
}

std::string LocaleResolver::CountryFromLanguage(std::string_view language, std::string_view fallback) {
    const std::size_t underscore = language.find('_');
    // Two characters must follow the underscore: "en_U" has it at 2, and 2 + 3 exceeds its size of
    // 4. This also keeps country[0] and country[1] in range below.
    if (underscore == std::string_view::npos || underscore + 3 > language.size()) return std::string(fallback);
    const std::string_view country = language.substr(underscore + 1, 2);
    // In "en_US.UTF-8" index 5 is '.', so the country ends there; in "en_USA" it is 'A' and the
    // fallback is returned.
    const bool endsThere =
        underscore + 3 == language.size() || language[underscore + 3] == '.' || language[underscore + 3] == '@';
    if (!endsThere || !std::isalpha(static_cast<unsigned char>(country[0])) ||
        !std::isalpha(static_cast<unsigned char>(country[1]))) {
        return std::string(fallback);
    }
    std::string lower;
    for (const char c : country) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

std::string LocaleResolver::CountryFromEnvironment(std::string_view fallback) {
    for (const char* name : {"LC_ALL", "LANG"}) {
        const char* value = std::getenv(name);
        // The first non-empty variable decides: LC_ALL=C yields the fallback even when LANG names
        // a country.
        if (value && *value) return CountryFromLanguage(value, fallback);
    }
    return std::string(fallback);
}

} // namespace zuno::server
