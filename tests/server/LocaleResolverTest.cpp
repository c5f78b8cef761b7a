/*
 * Checks how a player's country code is found, either from an address through a GeoIP database or
 * from a language setting. ClientAddress decides whether the peer's or a forwarded address counts,
 * and CountryOf turns an address into a country, with the configured default for local ones. The
 * lookups read the databases in /usr/share/GeoIP on the machine running the tests.
 */
#include "server/LocaleResolver.h"

#include <gtest/gtest.h>

#include <cstdlib>

using zuno::server::LocaleResolver;

namespace {

TEST(LocaleResolverTest, LocalAddressesAreRecognised) {
    for (const char* local : {"127.0.0.1", "10.1.2.3", "172.16.0.1", "172.31.255.255", "192.168.1.1", "169.254.1.1",
                              "100.64.0.1", "::1", "fd00::1", "fe80::1", "::ffff:192.168.0.1", "not an address"}) {
        EXPECT_TRUE(LocaleResolver::IsLocalAddress(local)) << local;
    }
    for (const char* global : {"8.8.8.8", "172.32.0.1", "100.128.0.1", "2001:4860:4860::8888", "::ffff:8.8.8.8"}) {
        EXPECT_FALSE(LocaleResolver::IsLocalAddress(global)) << global;
    }
}

TEST(LocaleResolverTest, CountryFromLanguageSettings) {
    EXPECT_EQ(LocaleResolver::CountryFromLanguage("en_US.UTF-8"), "us");
    EXPECT_EQ(LocaleResolver::CountryFromLanguage("de_DE"), "de");
    // The country is the two letters after the underscore, in lower case, with any encoding or
    // modifier cut off.
    EXPECT_EQ(LocaleResolver::CountryFromLanguage("sr_RS@latin"), "rs");
    EXPECT_EQ(LocaleResolver::CountryFromLanguage("C.UTF-8", "xx"), "xx");
    EXPECT_EQ(LocaleResolver::CountryFromLanguage("POSIX", "xx"), "xx");
    // Three letters are not a country code, so the fallback is returned.
    EXPECT_EQ(LocaleResolver::CountryFromLanguage("en_USA", "xx"), "xx");
    EXPECT_EQ(LocaleResolver::CountryFromLanguage("", "xx"), "xx");
}

TEST(LocaleResolverTest, CountryFromEnvironmentReadsLang) {
    const char* saved = std::getenv("LANG");
    // The text is copied because setenv may invalidate the pointer getenv returned.
    const std::string restore = saved ? saved : "";
    unsetenv("LC_ALL");
    setenv("LANG", "en_US.UTF-8", 1);
    EXPECT_EQ(LocaleResolver::CountryFromEnvironment("xx"), "us");
    setenv("LANG", "fr_CA.UTF-8", 1);
    EXPECT_EQ(LocaleResolver::CountryFromEnvironment("xx"), "ca");
    if (saved)
        setenv("LANG", restore.c_str(), 1);
    else
        unsetenv("LANG");
}

TEST(LocaleResolverTest, LooksUpPublicAddressesAndDefaultsTheRest) {
    LocaleResolver resolver({"/usr/share/GeoIP", "zz", ""});
    // Without a database the lookups below would all give the default, so the test stops here with
    // the real cause.
    ASSERT_TRUE(resolver.HasDatabase());
    EXPECT_EQ(resolver.CountryOf("8.8.8.8"), "us");
    EXPECT_EQ(resolver.CountryOf("193.99.144.80"), "de");
    EXPECT_EQ(resolver.CountryOf("127.0.0.1"), "zz");
    EXPECT_EQ(resolver.CountryOf("192.168.0.7"), "zz");
}

TEST(LocaleResolverTest, BelievesForwardedAddressesOnlyFromTheTrustedProxy) {
    LocaleResolver resolver({"/usr/share/GeoIP", "zz", "10.0.0.5"});
    EXPECT_EQ(resolver.ClientAddress("10.0.0.5", "1.2.3.4, 8.8.8.8"), "8.8.8.8"); // the hop the proxy saw
    EXPECT_EQ(resolver.ClientAddress("10.0.0.9", "8.8.8.8"), "10.0.0.9");
    EXPECT_EQ(resolver.ClientAddress("10.0.0.5", ""), "10.0.0.5");
    // A header that holds no readable address falls back to the peer, even from the trusted proxy.
    EXPECT_EQ(resolver.ClientAddress("10.0.0.5", "garbage"), "10.0.0.5");
    LocaleResolver trustsNone({"/usr/share/GeoIP", "zz", ""});
    EXPECT_EQ(trustsNone.ClientAddress("10.0.0.5", "8.8.8.8"), "10.0.0.5");
}

TEST(LocaleResolverTest, WithoutDatabasesEveryAddressTakesTheDefault) {
    // A missing folder is not an error: the resolver is still built and gives the default.
    LocaleResolver resolver({"/nonexistent", "zz", ""});
    EXPECT_FALSE(resolver.HasDatabase());
    EXPECT_EQ(resolver.CountryOf("8.8.8.8"), "zz");
}

} // namespace
