#pragma once

#include "filter_library.h"

#include "document/objects/doc_object_kind.h"
#include "document/objects/spec_char.h"
#include "editing/tex_paragraph.h"
#include "foundation/byte_buffer.h"
#include "storage/para_record.h"
#include "storage/style_fixture.h"
#include "support/built_keyword_catalog.h"

#include <cctype>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <string>

// The article filter the build made, reading files of a temporary folder with the style folder of the resource
// library; the records it gives are loaded as the document loads them, with the real article style.
class StyleFilterTest : public StyleTest {
protected:
    void SetUp() override {
        StyleTest::SetUp();
        m_app.m_folders[10008] = TESVIK_RESOURCE_DIR "/ENU";
        m_app.m_keywordCatalog = &m_catalog.Get();
        StyleFileSlots slots;
        ASSERT_TRUE(m_table->LocateStyleFile(slots, false));
        ASSERT_TRUE(m_library.HasEveryEntry()) << dlerror();
    }

    CFilterOutput Read(const std::string& latex) {
        WriteFile("doc.tex", latex);
        return ReadThroughFilter(m_library, Path("doc.tex"), TESVIK_RESOURCE_DIR "/ENU/styles");
    }

    // The paragraph that the record loads into, read as the document reads it.
    std::unique_ptr<CTexParagraphImpl> Load(const std::string& record) {
        CByteBuffer buffer;
        buffer.Append(record.data(), static_cast<uint32_t>(record.size()));
        CParaRecord header(buffer);
        const uint16_t length = header.HeaderLength();
        EXPECT_GE(length, 7u) << record;
        auto paragraph = std::make_unique<CTexParagraphImpl>(1);
        paragraph->SetAppServices(&m_app);
        CCharString value;
        if (header.GetAttribute("tag", 1, value) && !value.IsEmpty())
            paragraph->SetTag(CTagHandle(value.GetString(), m_table.get()));
        for (int occurrence = 1; header.GetAttribute("et", occurrence, value); ++occurrence)
            paragraph->PushEnvironmentTag(CTagHandle(value.GetString(), m_table.get()));
        paragraph->ReadBody(1, &buffer, length, buffer.GetLength() - length, m_table.get());
        return paragraph;
    }

    // The record's body as the paragraph it loads into writes it back.
    std::string LoadAndWrite(const std::string& record) {
        const std::unique_ptr<CTexParagraphImpl> paragraph = Load(record);
        CByteBuffer out;
        bool done = false;
        uint16_t written = 0;
        paragraph->WriteBody(done, out, 0, written);
        return std::string(reinterpret_cast<const char*>(out.GetData()), out.GetLength());
    }

    // The objects the record loads into: each by its kind's name, a character by its code ("SPECCHAR:8805"), the
    // children of a run (math, text, a tagged run) in parentheses; a structure stands by its kind alone.
    std::string LoadedObjects(const std::string& record) {
        const std::unique_ptr<CTexParagraphImpl> paragraph = Load(record);
        std::string described;
        DescribeChildren(*paragraph->GetContentRoot(), described);
        return described;
    }
    static void DescribeChildren(CDocObject& object, std::string& out) {
        for (int i = 1; i <= object.GetChildCount(); ++i) {
            CDocObject* child = object.GetChildAt(i);
            if (!child || child == &object)
                continue;
            if (!out.empty() && out.back() != '(')
                out += ' ';
            out += GetDocObjectKindName(child->GetKind());
            if (const auto* character = dynamic_cast<const CSpecChar*>(child))
                out += ":" + std::to_string(static_cast<int>(character->GetChar()));
            const size_t open = out.size();
            out += '(';
            DescribeChildren(*child, out);
            if (out.size() == open + 1)
                out.pop_back();
            else
                out += ')';
        }
    }

    // Every record is within the size of a record, and its body reads whole and is written back byte for byte.
    void ExpectRecordsRoundTrip(const CFilterOutput& output) {
        for (const std::string& record : output.records) {
            EXPECT_LE(record.size(), size_t{STYLE_FILTER_MAX_RECORD});
            const size_t length = static_cast<size_t>(CParaRecord::ParseDigits(record.c_str(), 0));
            ASSERT_LE(length, record.size()) << record;
            EXPECT_EQ(record.substr(3, 2), "<p") << record;
            EXPECT_EQ(record.substr(length - 2, 2), " >") << record;
            EXPECT_EQ(LoadAndWrite(record), record.substr(length)) << record;
        }
    }

    // Every word (letters and digits) of the source is somewhere in what the filter handed out as often as in the
    // source, but for the words of the structure that headers and the preamble block stand for.
    static void ExpectNoWordLost(const std::string& source, const CFilterOutput& output,
                                 const std::set<std::string>& structure) {
        std::string handedOut;
        for (const std::string& record : output.records)
            handedOut += record + " ";
        for (const auto& item : output.front)
            handedOut += item.text + " ";
        for (const auto& slot : output.slots)
            handedOut += slot.value_or("") + " ";
        const std::map<std::string, int> out = Words(handedOut);
        for (const auto& [word, count] : Words(source)) {
            if (structure.count(word))
                continue;
            const auto found = out.find(word);
            EXPECT_GE(found == out.end() ? 0 : found->second, count) << word;
        }
    }
    static std::map<std::string, int> Words(const std::string& text) {
        std::map<std::string, int> counts;
        std::string word;
        for (const char c : text + " ") {
            if (std::isalnum(static_cast<unsigned char>(c))) {
                word += c;
            } else if (!word.empty()) {
                ++counts[word];
                word.clear();
            }
        }
        return counts;
    }

    static std::string Body(const std::string& record) {
        return record.substr(static_cast<size_t>(CParaRecord::ParseDigits(record.c_str(), 0)));
    }
    static std::string Header(const std::string& record) {
        return record.substr(0, static_cast<size_t>(CParaRecord::ParseDigits(record.c_str(), 0)));
    }

    CBuiltKeywordCatalog m_catalog;
    CFilterLibrary m_library{TESVIK_STYLE_FILTER};
};
