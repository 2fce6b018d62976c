// The log file: lines logged before it was opened are written to it first.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Log, LinesBeforeTheFileOpensAreWrittenToItFirst) {
    const std::string path = (std::filesystem::temp_directory_path() / "mf-log-early.log").string();
    std::filesystem::remove(path);
    log::setQuiet(true);
    log::setFile("");  // whatever came before belongs to no file
    log::error("prefs: x is corrupt; moved aside");
    for (std::size_t i = 0; i < log::kEarlyLines; ++i) log::info("filler ", i);  // only the latest are held
    log::info("the last early line");
    ASSERT_TRUE(log::setFile(path));
    log::info("after");
    log::setFile("");
    log::setQuiet(false);
    const std::string text = readAll(path);
    EXPECT_EQ(text.find("moved aside"), std::string::npos) << "pushed out by the later lines";
    EXPECT_NE(text.find("filler 1\n"), std::string::npos);
    EXPECT_LT(text.find("the last early line"), text.find("after"));
    EXPECT_FALSE(log::setFile("/nonexistent-folder/x.log"));
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace engine
