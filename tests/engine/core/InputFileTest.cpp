// Files named from outside: only regular files of bounded size are read, and anything else is
// refused at once (never read forever, never waited on).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/InputFile.h"

namespace engine {
namespace {

class InputFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "mf-input-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string dir_;
};

TEST_F(InputFileTest, ARegularFileIsReadWholeUpToItsBound) {
    const std::string path = dir_ + "/level.json";
    std::ofstream(path) << std::string(5000, 'x');
    std::string text, error;
    ASSERT_TRUE(readInputFile(path, text, error));
    EXPECT_EQ(text.size(), 5000u);
    EXPECT_TRUE(isRegularFile(path));
    EXPECT_FALSE(readInputFile(path, text, error, 4999));
    EXPECT_EQ(error, "is larger than 4999 bytes");
}

TEST_F(InputFileTest, DevicesFifosFoldersAndMissingFilesAreRefusedAtOnce) {
    const std::string fifo = dir_ + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case { std::string path; const char* reason; };
    const Case cases[] = {
        {"/dev/zero", "is not a regular file"},
        {fifo, "is not a regular file"},  // no writer: a blocking open would wait for ever
        {dir_, "is a folder, not a file"},
        {dir_ + "/missing.json", "no such file"},
    };
    for (const Case& c : cases) {
        std::string text = "untouched", error;
        EXPECT_FALSE(readInputFile(c.path, text, error)) << c.path;
        EXPECT_EQ(error, c.reason) << c.path;
        EXPECT_EQ(text, "untouched") << c.path;
        EXPECT_FALSE(isRegularFile(c.path)) << c.path;
    }
}

}  // namespace
}  // namespace engine
