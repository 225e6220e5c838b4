/*
 * Gives a test its own directory on disk. SetUp makes it before the test body and TearDown deletes
 * the tree afterwards, so tests share no files. The helpers take names relative to m_folder, which
 * SetUp must have set first.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <stdlib.h>
#include <string>

// A fresh temporary folder per test, removed afterwards, with helpers to write and read whole files in it.
class SettingsTestFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six trailing X characters in place, so the pattern sits in a
        // writable string that afterwards holds the real path.
        std::string pattern = (std::filesystem::temp_directory_path() / "tesvik-settings-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        // Deleting entries needs write permission on their folder, so a test may leave m_folder
        // read-only. Errors go into ec and do not throw.
        std::filesystem::permissions(m_folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ec);
        std::filesystem::remove_all(m_folder, ec);
    }

    std::string PathOf(const std::string& name) const { return (m_folder / name).string(); }

    void WriteFile(const std::string& name, const std::string& bytes) const {
        // The name may contain subfolders, as in "a/b.ini"; they are created first because
        // ofstream does not make directories.
        std::filesystem::create_directories((m_folder / name).parent_path());
        std::ofstream out(m_folder / name, std::ios::binary);
        out << bytes;
    }

    std::string ReadFile(const std::string& name) const {
        // A file that cannot be opened reads as an empty string; Exists tells a missing file from
        // an empty one.
        std::ifstream in(m_folder / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    bool Exists(const std::string& name) const { return std::filesystem::exists(m_folder / name); }

    std::filesystem::path m_folder;
};
