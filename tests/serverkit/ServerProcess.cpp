/*
 * Runs the server binary as a child process and collects its stderr on a reader thread, while
 * stdout is discarded. WaitForPort searches the collected text for the listening address, Signal
 * and Wait end the process, and the destructor kills it if nobody has waited. The mutex guards the
 * text, which the reader extends while tests read it.
 */
#include "ServerProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <stdexcept>

extern char** environ;

namespace zuno::server::test {

ServerProcess::ServerProcess(const std::vector<std::string>& arguments) {
    int pipeEnds[2];
    // Close-on-exec keeps both ends out of other children; the dup2 below gives this child its
    // stderr without that flag.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    const std::string program = ZUNO_SERVER_BINARY;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held a write end, the reader would never see the end of the stream and
    // joining it would hang.
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        throw std::runtime_error("cannot start " + program);
    }
    reader = std::thread([this, fd = pipeEnds[0]] {
        char buffer[4096];
        ssize_t n;
        while ((n = read(fd, buffer, sizeof buffer)) > 0) {
            std::lock_guard lock(mutex);
            output.append(buffer, static_cast<std::size_t>(n));
        }
        close(fd);
    });
}

ServerProcess::~ServerProcess() {
    if (exitCode < 0 && pid > 0) {
        kill(pid, SIGKILL);
        Wait();
    }
    if (reader.joinable()) reader.join();
}

int ServerProcess::WaitForPort() {
    static const std::regex listening(R"re("listening":"[^"]*:(\d+)")re");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        {
            std::lock_guard lock(mutex);
            std::smatch match;
            if (std::regex_search(output, match, listening)) return std::stoi(match[1]);
        }
        siginfo_t info{};
        // WNOWAIT notices an exit without reaping the child, so Wait can still fetch its status.
        if (exitCode >= 0 ||
            (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid)) {
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
}

void ServerProcess::Signal(int signal) { kill(pid, signal); }

int ServerProcess::Wait() {
    if (exitCode >= 0) return exitCode;
    int status = 0;
    waitpid(pid, &status, 0);
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // The join makes Output complete once Wait returns.
    if (reader.joinable()) reader.join();
    return exitCode;
}

std::string ServerProcess::Output() {
    std::lock_guard lock(mutex);
    return output;
}

} // namespace zuno::server::test
