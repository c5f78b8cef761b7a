#include "ServerInstance.h"

namespace zuno::server::load {

ServerInstance::ServerInstance(std::string certificate, std::string databaseUrl)
    : certificate(std::move(certificate)), databaseUrl(std::move(databaseUrl)) {}

bool ServerInstance::Start() {
    // Every address is loopback, so the per-address submission limit is off; the locale is fixed
    // because loopback has no country.
    process = std::make_unique<test::ServerProcess>(std::vector<std::string>{
        "--listen", "127.0.0.1:" + std::to_string(port), "--cert", certificate, "--key", certificate, "--database",
        databaseUrl, "--submit-rate", "0", "--default-locale", "us", "--quiet"});
    const int listening = process->WaitForPort();
    if (listening == 0) return false;
    port = listening;
    return true;
}

int ServerInstance::End(int signal) {
    if (!process) return -1;
    process->Signal(signal);
    const int code = process->Wait();
    lastOutput = process->Output();
    process.reset();
    return code;
}

std::string ServerInstance::Output() const { return process ? process->Output() : lastOutput; }

} // namespace zuno::server::load
