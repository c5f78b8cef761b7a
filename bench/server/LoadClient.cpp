#include "LoadClient.h"

#include "protocol/CheckNumber.h"

namespace zuno::server::load {

LoadClient::LoadClient(int port, const std::string& certificate) : client("127.0.0.1", port) {
    client.set_ca_cert_path(certificate.c_str());
    client.enable_server_certificate_verification(true);
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    // As the game's libcurl client: no Accept-Encoding, so answers come uncompressed.
    client.set_decompress(false);
    // A server that is down refuses at once; one that hangs should not hold a client for long.
    client.set_connection_timeout(2);
    client.set_read_timeout(10);
}

httplib::Result LoadClient::Get(const std::string& path) { return client.Get(path.c_str()); }

std::string LoadClient::PagePath(int amount, std::int64_t page) {
    return "/leaderboards/load-scores.php?amt=" + std::to_string(amount) + "&p=" + std::to_string(page) +
           "&game=" + game;
}

std::string LoadClient::RankPath(std::int64_t score) {
    return "/leaderboards/get-rank.php?score=" + std::to_string(score) + "&name=Player&pid=device&game=" + game;
}

std::string LoadClient::SubmitPath(const std::string& pid, std::int64_t score) {
    const std::string name = "Player";
    const std::int64_t level = 20;
    return "/leaderboards/save-score.php?str=" + name + "," + pid + "," + std::to_string(level) + "," +
           std::to_string(score) + "," + std::to_string(protocol::CheckNumber(name, score, level)) + "," + game;
}

bool LoadClient::IsAcknowledgement(const httplib::Result& result) {
    return result && result->status == 200 && (result->body == "stored\n" || result->body == "kept a higher score\n");
}

} // namespace zuno::server::load
