/*
 * Gives asset tests a temporary folder to write into and points the shared database at it.
 * TempAssetTree owns the folder on disk, and AssetTest ties it to the life of one test, clearing
 * the global state before and after. Files written through the tree come back as asset paths that
 * the database can load.
 */
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Time.h"
#include "engine/scene/World.h"

namespace engine::testing {

// A throw-away asset root: <tmp>/Game/... holds what a test writes, gone with the object.
class TempAssetTree {
public:
    TempAssetTree() {
        // mkdtemp overwrites the X characters in place to make a unique name, so it needs a
        // writable string.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "lanechase-assets-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        root_ = pattern;
        std::filesystem::create_directories(root_ / "Game");
    }
    ~TempAssetTree() {
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code error;
        std::filesystem::remove_all(root_, error);
    }
    // A copy would delete the same folder a second time.
    TempAssetTree(const TempAssetTree&) = delete;
    TempAssetTree& operator=(const TempAssetTree&) = delete;

    const std::filesystem::path& Root() const { return root_; }
    std::filesystem::path GameFolder() const { return root_ / "Game"; }

    // relative is below Game/; returns the asset path "Assets/Game/<relative>".
    std::string Write(const std::string& relative, std::string_view content) const {
        // A string literal ends at its first zero byte here; content with zeros goes through
        // WriteBytes.
        return WriteBytes(relative, std::vector<std::uint8_t>(content.begin(), content.end()));
    }
    std::string WriteBytes(const std::string& relative,
                           const std::vector<std::uint8_t>& bytes) const {
        const std::filesystem::path file = GameFolder() / relative;
        std::filesystem::create_directories(file.parent_path());
        // Opening truncates, so writing the same path again replaces the file.
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        return "Assets/Game/" + relative;
    }

private:
    std::filesystem::path root_;
};

// Each test starts with an empty database rooted at its own tree and an empty world.
class AssetTest : public ::testing::Test {
protected:
    void SetUp() override {
        AssetDatabase::Instance().Reset();
        AssetDatabase::Instance().SetRoot(tree.Root());
    }
    void TearDown() override {
        // Runs before the tree member is destroyed, so the files still exist while assets are
        // released.
        AssetDatabase::Instance().Reset();
        World::Instance().Reset();
        Time::Reset();
    }

    TempAssetTree tree;
};

}  // namespace engine::testing
