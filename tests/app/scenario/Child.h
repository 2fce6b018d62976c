#pragma once
// The game as a child process, for the tests that kill it or starve it: its stdout (the headless
// report) comes back through a pipe.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace scenario {

class Child {
public:
    // Starts MOTOFLIP_BINARY with these arguments; `inChild` runs in the child before exec
    // (limits). stderr goes to `stderrFile` (or nowhere).
    Child(const std::vector<std::string>& args, const std::string& stderrFile = "",
          const std::function<void()>& inChild = {}) {
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            const int err = open(stderrFile.empty() ? "/dev/null" : stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (err >= 0) dup2(err, STDERR_FILENO);
            close(out[0]);
            if (inChild) inChild();
            std::vector<char*> argv{const_cast<char*>(MOTOFLIP_BINARY)};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(MOTOFLIP_BINARY, argv.data());
            _exit(127);
        }
        close(out[1]);
        out_ = out[0];
    }
    ~Child() {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            wait();
        }
        if (out_ >= 0) close(out_);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    void killNow() { kill(pid_, SIGKILL); }
    // Waits for the end; the exit status, or 128 + the signal.
    int wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        reaped_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    // Everything the child wrote on stdout (after it ended).
    std::string output() {
        std::string text;
        char buffer[4096];
        ssize_t n;
        while ((n = read(out_, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
        return text;
    }
    // The headless report, or null when the run did not get to print one.
    nlohmann::json report() {
        const std::string text = output();
        size_t start = text.rfind("\n{");
        start = start == std::string::npos ? (text.rfind('{', 0) == 0 ? 0 : std::string::npos) : start + 1;
        if (start == std::string::npos) return nullptr;
        nlohmann::json report = nlohmann::json::parse(text.substr(start), nullptr, false);
        return report.is_discarded() ? nlohmann::json() : report;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    bool reaped_ = false;
};

}  // namespace scenario
