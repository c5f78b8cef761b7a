#pragma once
#include <httplib.h>

#include <cstdint>
#include <string>

namespace zuno::server::load {

// One HTTPS keep-alive connection to a zuno-server on 127.0.0.1 that trusts only the given
// certificate, sending the leaderboard requests as the game does.
class LoadClient {
public:
    LoadClient(int port, const std::string& certificate);

    httplib::Result Get(const std::string& path);

    static std::string PagePath(int amount, std::int64_t page);
    static std::string RankPath(std::int64_t score);
    // A submission of player pid with the check number the game computes.
    static std::string SubmitPath(const std::string& pid, std::int64_t score);
    // The two answers a stored submission gets: it became the best, or an equal or higher one stays.
    static bool IsAcknowledgement(const httplib::Result& result);

    static constexpr const char* game = "zuno";

private:
    httplib::SSLClient client;
};

} // namespace zuno::server::load
