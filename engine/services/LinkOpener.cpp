/*
 * Checks a link's text and hands it to one process-wide opener. open() runs isSafeLink() first,
 * then calls the function stored by setOpener(), or openWithDesktop() when none is set.
 * openWithDesktop() checks nothing itself, so a direct caller must check first. No lock guards the
 * stored opener or the list of children.
 */
#include "engine/services/LinkOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

#include "engine/core/Log.h"

extern char** environ;

namespace engine::links {
namespace {

constexpr std::array<std::string_view, 3> kSchemes{"http://", "https://", "market://"};
constexpr size_t kMaxLength = 2048;

Opener& opener() {
    static Opener current;
    return current;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

bool isSafeLink(std::string_view url) {
    if (url.empty() || url.size() > kMaxLength) return false;
    const bool printable = std::all_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u > 0x20 && u != 0x7f;  // no spaces, no control characters; UTF-8 bytes pass
    });
    if (!printable) return false;
    for (std::string_view scheme : kSchemes)
        if (startsWithNoCase(url, scheme)) return url.size() > scheme.size();
    return false;
}

bool open(std::string_view url) {
    if (!isSafeLink(url)) {
        log::error("links: refused to open '", url.substr(0, 120),
                   "': expected an http, https or market link without spaces or control characters");
        return false;
    }
    const std::string link(url);
    const bool opened = opener() ? opener()(link) : openWithDesktop(link);
    if (!opened) log::error("links: could not open '", link, "'");
    return opened;
}

void setOpener(Opener o) { opener() = std::move(o); }

bool openWithDesktop(const std::string& url) {
    // The game never waits for the browser: openers that have ended are reaped at the next open.
    static std::vector<pid_t> children;
    // waitpid answers 0 while the child still runs; its pid (ended) or -1 (no such child) drops
    // the entry.
    std::erase_if(children, [](pid_t child) { return waitpid(child, nullptr, WNOHANG) != 0; });
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    // posix_spawnp returns the error number itself. Zero means only that the child started; a
    // later failure of the opener goes unnoticed.
    if (rc != 0) {
        log::error("links: could not start ", program, " (error ", rc, ")");
        return false;
    }
    children.push_back(pid);
    log::info("links: opening ", url);
    return true;
}

}  // namespace engine::links
