#include "online/AnalyticsSdk.h"

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/net/HttpClient.h"

namespace zuno {

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

const char* AnalyticsSdk::StatusName(DependencyStatus status) {
    switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "UnavailableOther";
}

AnalyticsSdk& AnalyticsSdk::Shared() { return Engine::Require().registry().Get<AnalyticsSdk>(); }

void AnalyticsSdk::Configure(std::filesystem::path dataFolder, std::string collectorUrl,
                             CertificatePolicy certificate) {
    folder = std::move(dataFolder);
    collector = std::move(collectorUrl);
    policy = std::move(certificate);
    session = NewGuid();
    batch.reset();
    nextTry = {};
    // Events left from an earlier run go out with the first batch.
    unsent = true;
}

bool AnalyticsSdk::AddressParses(const std::string& url) {
#ifdef __EMSCRIPTEN__
    // In a browser the page's own rules decide: a page served over plain HTTP reaches its own
    // origin that way, and a page served over HTTPS cannot reach plain HTTP at all.
    const std::string scheme = url.rfind("http://", 0) == 0 ? "http://" : "https://";
#else
    const std::string scheme = "https://";
#endif
    if (url.compare(0, scheme.size(), scheme) != 0) return false;
    const std::string rest = url.substr(scheme.size());
    const std::size_t hostEnd = rest.find_first_of("/?#");
    const std::string host = rest.substr(0, hostEnd);
    if (host.empty()) return false;
    for (const char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == '"' || c == '<' || c == '>' || c == '\\') return false;
    return true;
}

std::future<AnalyticsSdk::DependencyStatus> AnalyticsSdk::CheckAndFixDependenciesAsync() const {
#ifdef __EMSCRIPTEN__
    // A page has no threads: there the check runs when its result is taken, on the main
    // thread, a few calls on the page's in-memory file system.
    constexpr std::launch policy = std::launch::deferred;
#else
    constexpr std::launch policy = std::launch::async;
#endif
    return std::async(policy, [dir = folder, url = collector] {
        if (dir.empty()) return DependencyStatus::UnavailableDisabled;
        if (!url.empty() && !AddressParses(url)) return DependencyStatus::UnavailableInvalid;
        std::error_code status;
        std::filesystem::create_directories(dir, status);
        const std::filesystem::path probe = dir / (".probe" + std::to_string(::getpid()));
        {
            std::ofstream out(probe, std::ios::trunc);
            if (!out || !(out << "ok").flush()) return DependencyStatus::UnavailablePermission;
        }
        std::filesystem::remove(probe, status);
        return DependencyStatus::Available;
    });
}

void AnalyticsSdk::LogEvent(const std::string& name) {
    if (!collecting || folder.empty()) return;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const nlohmann::json line = {
        {"time", std::chrono::duration<double>(now).count()}, {"session", session}, {"name", name}};
    std::error_code status;
    std::filesystem::create_directories(folder, status);
    std::ofstream out(EventsFile(), std::ios::app | std::ios::binary);
    out << line.dump() << '\n';
    unsent = true;
}

std::size_t AnalyticsSdk::DeliveredBytes() const {
    const std::string text = ReadFile(folder / "events.delivered");
    try {
        return text.empty() ? 0 : static_cast<std::size_t>(std::stoull(text));
    } catch (const std::exception&) {
        return 0;
    }
}

void AnalyticsSdk::SaveDelivered(std::size_t bytes) const {
    const std::filesystem::path file = folder / "events.delivered";
    const std::filesystem::path temp = file.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << bytes << '\n';
        if (!out.flush()) return;
    }
    std::error_code status;
    std::filesystem::rename(temp, file, status);
}

void AnalyticsSdk::Poll() {
    if (batch) {
        if (batch->IsDone()) SettleBatch();
        return;
    }
    // The file is only read when something may be waiting, so idle frames touch no disk.
    if (!unsent || collector.empty() || folder.empty() || std::chrono::steady_clock::now() < nextTry) return;
    StartBatch();
}

void AnalyticsSdk::StartBatch() {
    const std::string text = ReadFile(EventsFile());
    std::size_t start = DeliveredBytes();
    if (start > text.size()) start = 0; // the file was replaced; send it from the top
    // The batch is the waiting lines themselves, one JSON object per line, as the collector reads them.
    std::string lines;
    std::size_t count = 0;
    std::size_t end = start;
    while (end < text.size() && count < BatchSize) {
        const std::size_t newline = text.find('\n', end);
        if (newline == std::string::npos) break; // a line still being written
        const std::string line = text.substr(end, newline - end);
        const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        if (event.is_object()) {
            lines += line + "\n";
            ++count;
        }
        end = newline + 1;
    }
    if (end == start) {
        unsent = false;
        return;
    }
    if (count == 0) { // only unreadable lines: skip them
        SaveDelivered(end);
        return;
    }
    batchEnd = end;
    HttpRequest request;
    request.method = HttpRequest::Method::Post;
    request.url = collector;
    request.body = std::move(lines);
    request.contentType = "application/x-ndjson";
    request.certificate = policy;
    batch = HttpClient::Start(std::move(request));
}

void AnalyticsSdk::SettleBatch() {
    const bool delivered = batch->Response().ok;
    batch.reset();
    if (delivered) {
        SaveDelivered(batchEnd);
        return;
    }
    nextTry = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                     std::chrono::duration<double>(retrySeconds));
}

} // namespace zuno
