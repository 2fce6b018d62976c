#pragma once
// Opening a link in the platform's browser or store, for links that come from content or the
// configuration. Only http, https and market links are opened: the scheme is checked, the text
// may hold no spaces or control characters, and the link is handed to the opener as one argument,
// never through a shell. Anything else is refused with an error in the log.
#include <functional>
#include <string>
#include <string_view>

namespace engine::links {

// The link has an allowed scheme (case-insensitive), something after it, and only printable,
// non-space characters, within 2048 bytes.
bool isSafeLink(std::string_view url);

// Opens a safe link through the current opener; false (logged) when it is refused or fails.
bool open(std::string_view url);

// Who opens a checked link. The default runs the desktop's opener (xdg-open) as a child process
// with the link as its one argument; the app sets a quiet one for headless runs, tests a recorder.
using Opener = std::function<bool(const std::string& url)>;
void setOpener(Opener opener);  // empty: the default
bool openWithDesktop(const std::string& url);

}  // namespace engine::links
