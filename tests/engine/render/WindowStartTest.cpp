// Opening a window: what it changes in the environment for its own start is put back for the
// programs the game starts, a user's own settings are kept, and the work handed to the loading
// thread runs whether or not a window opens.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/GraphicsLibraries.h"
#include "engine/render/Window.h"

namespace engine {
namespace {

std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// Restores a variable as the test found it.
struct KeptVariable {
    const char* name;
    std::optional<std::string> was = variable(name);
    ~KeptVariable() {
        if (was) setenv(name, was->c_str(), 1);
        else unsetenv(name);
    }
};

TEST(WindowStartTest, ComposeFileIsOnlyBorrowedAndAUsersOwnIsKept) {
    KeptVariable kept{"XCOMPOSEFILE"};
    log::setQuiet(true);
    for (const std::optional<std::string>& users : {std::optional<std::string>(), std::optional<std::string>("/tmp/my-compose")}) {
        SCOPED_TRACE(users.value_or("(unset)"));
        if (users) setenv("XCOMPOSEFILE", users->c_str(), 1);
        else unsetenv("XCOMPOSEFILE");
        Window::prepareEnvironment();  // as a program does before its threads
        Window window;
        window.open("MotoFlip test", 64, 36);  // opened or not, the variable is back
        EXPECT_EQ(variable("XCOMPOSEFILE"), users);
        window.close();
        // Opened again without the early call: the same.
        Window again;
        again.open("MotoFlip test", 64, 36);
        EXPECT_EQ(variable("XCOMPOSEFILE"), users);
    }
    log::setQuiet(false);
}

// Software GL draws on the game's own thread unless the user chose its threads; the choice stays
// for the programs the game starts, as it does not change what they draw.
TEST(WindowStartTest, SoftwareGlDrawsOnTheGamesThreadUnlessTheUserChose) {
    KeptVariable kept{"LP_NUM_THREADS"};
    log::setQuiet(true);
    struct Case { std::optional<std::string> users; std::string after; };
    for (const Case& c : {Case{std::nullopt, "0"}, Case{"4", "4"}, Case{"1", "1"}, Case{"", ""}}) {
        SCOPED_TRACE(c.users.value_or("(unset)"));
        if (c.users) setenv("LP_NUM_THREADS", c.users->c_str(), 1);
        else unsetenv("LP_NUM_THREADS");
        Window::prepareEnvironment();
        EXPECT_EQ(variable("LP_NUM_THREADS"), c.after);
        Window window;
        window.open("MotoFlip test", 64, 36);
        EXPECT_EQ(variable("LP_NUM_THREADS"), c.after);
    }
    log::setQuiet(false);
}

TEST(WindowStartTest, WorkGivenToTheLoadingThreadRunsBeforeTheWindowCloses) {
    log::setQuiet(true);
    std::atomic<int> runs{0};
    {
        Window window;
        window.open("MotoFlip test", 64, 36, [&runs] { ++runs; });
        window.close();  // waits for it
        EXPECT_EQ(runs.load(), 1);
    }
    {
        KeptVariable display{"DISPLAY"}, wayland{"WAYLAND_DISPLAY"}, driver{"SDL_VIDEODRIVER"};
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        Window window;  // no display named: nothing to load for it, the work still runs
        window.open("MotoFlip test", 64, 36, [&runs] { ++runs; });
    }
    EXPECT_EQ(runs.load(), 2);
    log::setQuiet(false);
}

TEST(WindowStartTest, MesaDriverIsLookedForInTheDriFolderBesideItsVendorLibrary) {
    struct Case { const char* vendor; const char* driver; };
    for (const Case& c : {Case{"/usr/lib/x86_64-linux-gnu/libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"},
                          Case{"/lib64/libGLX_mesa.so.0", "/lib64/dri/swrast_dri.so"},
                          Case{"/libGLX_mesa.so.0", "/dri/swrast_dri.so"},
                          Case{"libGLX_mesa.so.0", ""}, Case{"", ""}})
        EXPECT_EQ(mesaDriverBeside(c.vendor), c.driver) << c.vendor;
}

}  // namespace
}  // namespace engine
