#pragma once
// A fresh preferences store in its own temporary folder, handed to Data for one test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"
#include "game/save/Data.h"

namespace game::test {

class SaveStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::log::setQuiet(true);
        std::string pattern = (std::filesystem::temp_directory_path() / "moto-save-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        prefs_ = engine::Preferences::open(dir_);
        ASSERT_TRUE(prefs_);
        Data::setStore(prefs_.get());
    }
    void TearDown() override {
        Data::setStore(nullptr);
        prefs_.reset();
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }

    engine::Preferences& store() { return *prefs_; }
    // For tables whose cases each need an empty store.
    void freshStore() {
        TearDown();
        SetUp();
    }

private:
    std::string dir_;
    std::unique_ptr<engine::Preferences> prefs_;
};

}  // namespace game::test
