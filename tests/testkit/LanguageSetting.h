#pragma once
#include <cstdlib>
#include <string>

namespace zuno::testkit {

// Sets LANG (and clears LC_ALL, which would win over it) while it lives, then puts the old LANG
// back: the server takes a player's country from the language it starts under.
class LanguageSetting {
public:
    explicit LanguageSetting(const char* value)
        : saved(std::getenv("LANG") ? std::getenv("LANG") : ""), had(std::getenv("LANG") != nullptr) {
        setenv("LANG", value, 1);
        unsetenv("LC_ALL");
    }
    ~LanguageSetting() {
        if (had)
            setenv("LANG", saved.c_str(), 1);
        else
            unsetenv("LANG");
    }
    LanguageSetting(const LanguageSetting&) = delete;
    LanguageSetting& operator=(const LanguageSetting&) = delete;

private:
    std::string saved;
    bool had;
};

} // namespace zuno::testkit
