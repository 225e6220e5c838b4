#pragma once

#include "foundation/path_name.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <stdlib.h>
#include <string>

// A fresh folder under /tmp for each test, removed with everything in it afterwards, with helpers to write and read
// whole files in it.
class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/tesvik-test-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        m_root = name;
    }

    void TearDown() override {
        // A test may have taken the write permission away to provoke a failure.
        std::error_code error;
        std::filesystem::permissions(m_root, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     error);
        std::filesystem::remove_all(m_root, error);
    }

    std::string Path(const std::string& relative) const { return (m_root / relative).string(); }
    // The same path as the program reads a path that the file system or the user gives.
    CPathName PathName(const std::string& relative) const { return CPathName::FromNative(Path(relative).c_str()); }

    void WriteFile(const std::string& relative, const std::string& bytes) const {
        std::filesystem::create_directories((m_root / relative).parent_path());
        std::ofstream out(m_root / relative, std::ios::binary);
        out << bytes;
    }

    std::string ReadFile(const std::string& relative) const {
        std::ifstream in(m_root / relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // The names in a folder of the temporary folder.
    std::set<std::string> Entries(const std::string& relative = "") const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Path(relative)))
            names.insert(entry.path().filename().string());
        return names;
    }

    bool Exists(const std::string& relative) const {
        std::error_code error;
        return std::filesystem::exists(std::filesystem::symlink_status(m_root / relative, error));
    }

    std::filesystem::path m_root;
};
