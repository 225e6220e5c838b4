#pragma once

#include "foundation/byte_buffer.h"
#include "foundation/string_ids.h"
#include "graphics/store/graphics_store.h"
#include "support/message_fixture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <stdlib.h>
#include <string>

// A document's graphics store whose document lies in a fresh folder of its own, with the message texts the store
// shows.
class StoreFixture : public MessageFixture {
protected:
    // Reference texts of two paragraph records, as the content gives them.
    static constexpr const char* RECORD_A = "MAIN;2;ab;5;0;";
    static constexpr const char* RECORD_B = "MAIN;2;ac;6;0;";

    void SetUp() override {
        MessageFixture::SetUp();
        m_module.SetString(MSG_PICTURE_NOT_A_FILE, "not a file: %s");
        m_module.SetString(MSG_PICTURES_MISSING, "missing: %s");
        char name[] = "/tmp/tesvik-store-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        m_root = name;
        m_store = std::make_unique<CGraphicsStore>(nullptr, nullptr, &Messages(), nullptr);
        m_store->SetDocumentFolders(Path("doc/paper.tex").c_str(), nullptr);
        std::filesystem::create_directories(Path("doc"));
    }

    void TearDown() override {
        m_store.reset();
        std::error_code error;
        std::filesystem::remove_all(m_root, error);
        MessageFixture::TearDown();
    }

    std::string Path(const std::string& relative) const { return (m_root / relative).string(); }
    void WriteFile(const std::string& relative, const std::string& bytes = "picture") const {
        std::filesystem::create_directories((m_root / relative).parent_path());
        std::ofstream(m_root / relative, std::ios::binary) << bytes;
    }

    // The paragraph text of one picture frame whose property block holds the entries.
    static std::string Frame(const std::string& entries) {
        return "before \\FRAME{ftbpF}{1in}{1in}{0pt}{\\Qcb{caption}}{}{pic.png}{\\special{language \"Lumetra\";type "
               "\"GRAPHIC\";display \"USEDEF\";" +
               entries + "}} after";
    }
    // The text after the store's pass over it in one direction, under the mode word.
    std::string Rewrite(const std::string& text, bool exportDirection, uint32_t word, const char* record = RECORD_A) {
        CByteBuffer buffer;
        buffer.Append(text.data(), static_cast<int>(text.size()));
        const uint32_t previous = m_store->SetSlotMode(word, record);
        m_store->RewriteFramesInText(buffer, exportDirection);
        m_store->SetSlotMode(previous, nullptr);
        return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength());
    }

    std::filesystem::path m_root;
    std::unique_ptr<CGraphicsStore> m_store;
};
