#include "NginxBalancer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace zuno::server::load {

namespace {

// A port no one listens on right now. nginx binds it a moment later; a start that loses the race
// to another program tries another port.
int FreePort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    close(s);
    return port;
}

bool Accepts(int port) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(s);
    return connected;
}

// nginx refuses to drop root by itself unless told a user; as root the whole of it runs as this one.
const char* const unprivilegedUser = "www-data";

} // namespace

std::string NginxBalancer::Configuration(const std::string& folder, const std::string& listen,
                                         const std::string& certificate, const std::string& key,
                                         const std::vector<std::string>& upstreams) {
    std::ostringstream c;
    c << "# nginx in front of zuno-server: TLS here, plain HTTP to the processes behind it.\n"
      << "worker_processes 2;\n"
      << "pid " << folder << "/nginx.pid;\n"
      << "error_log " << folder << "/error.log warn;\n"
      << "events { worker_connections 4096; }\n"
      << "http {\n"
      << "  access_log off;\n";
    for (const char* temp : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"}) {
        c << "  " << temp << "_temp_path " << folder << "/" << temp << ";\n";
    }
    c << "  upstream zuno {\n";
    // A process that refuses a connection is left out for two seconds; the request goes to another.
    for (const std::string& upstream : upstreams) c << "    server " << upstream << " max_fails=1 fail_timeout=2s;\n";
    c << "    keepalive 64;\n"
      << "  }\n"
      << "  server {\n"
      << "    listen " << listen << " ssl;\n"
      << "    ssl_certificate " << certificate << ";\n"
      << "    ssl_certificate_key " << key << ";\n"
      << "    ssl_protocols TLSv1.2 TLSv1.3;\n"
      << "    ssl_session_cache shared:tls:10m;\n"
      << "    keepalive_timeout 15s;\n"
      << "    client_max_body_size 1m;\n"
      << "    location / {\n"
      << "      proxy_pass http://zuno;\n"
      << "      proxy_http_version 1.1;\n"
      << "      proxy_set_header Connection \"\";\n"
      << "      proxy_set_header Host $host;\n"
      // zuno-server trusts this header from the balancer's address only (--trusted-proxy).
      << "      proxy_set_header X-Forwarded-For $proxy_add_x_forwarded_for;\n"
      << "      proxy_connect_timeout 1s;\n"
      << "      proxy_read_timeout 10s;\n"
      // The game's requests are GETs that may run twice (a submission keeps the best score), so a
      // process that died mid-request is retried on another; a 503 comes from the shared database
      // and is passed on, since another process would answer the same.
      << "      proxy_next_upstream error timeout;\n"
      << "      proxy_next_upstream_tries 3;\n"
      << "    }\n"
      << "  }\n"
      << "}\n";
    return c.str();
}

NginxBalancer::NginxBalancer(const std::string& binary, const std::string& folder, const std::string& certificate,
                             const std::vector<std::string>& upstreams)
    : folder(folder) {
    if (geteuid() == 0) {
        const passwd* user = getpwnam(unprivilegedUser);
        if (!user) throw std::runtime_error(std::string("no user ") + unprivilegedUser + " to run nginx as");
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            if (lchown(entry.path().c_str(), user->pw_uid, user->pw_gid) != 0) {
                throw std::runtime_error("cannot hand " + entry.path().string() + " to " + unprivilegedUser);
            }
        }
        if (chown(folder.c_str(), user->pw_uid, user->pw_gid) != 0) {
            throw std::runtime_error("cannot hand " + folder + " to " + unprivilegedUser);
        }
    }
    for (int attempt = 0; attempt < 5; ++attempt) {
        port = FreePort();
        const std::string configuration = folder + "/nginx.conf";
        std::ofstream(configuration) << Configuration(folder, "127.0.0.1:" + std::to_string(port), certificate,
                                                      certificate, upstreams);
        if (Launch(binary, configuration)) return;
    }
    throw std::runtime_error("nginx did not start:\n" + ErrorLog());
}

NginxBalancer::~NginxBalancer() { Stop(); }

bool NginxBalancer::Launch(const std::string& binary, const std::string& configuration) {
    uid_t uid = getuid();
    gid_t gid = getgid();
    if (geteuid() == 0) {
        const passwd* user = getpwnam(unprivilegedUser);
        uid = user->pw_uid;
        gid = user->pw_gid;
    }
    const std::string log = folder + "/nginx.out";
    const std::string errors = folder + "/error.log";
    pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (out >= 0) {
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
        }
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0)) _exit(126);
        // -e: nginx opens its error log before reading the configuration; the Debian default is
        // root's. In the foreground, so that it stays this process's child.
        execl(binary.c_str(), binary.c_str(), "-q", "-p", folder.c_str(), "-e", errors.c_str(), "-c",
              configuration.c_str(), "-g", "daemon off;", static_cast<char*>(nullptr));
        _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            return false;
        }
        if (Listening()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    Stop();
    return false;
}

bool NginxBalancer::Listening() const { return Accepts(port); }

void NginxBalancer::Stop() {
    if (pid <= 0) return;
    kill(pid, SIGQUIT);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (waitpid(pid, nullptr, WNOHANG) != pid) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    pid = -1;
}

std::string NginxBalancer::ErrorLog() const {
    std::string text;
    for (const char* name : {"/error.log", "/nginx.out"}) {
        std::ifstream in(folder + name);
        text += std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    return text;
}

} // namespace zuno::server::load
