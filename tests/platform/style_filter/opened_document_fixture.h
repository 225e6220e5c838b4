#pragma once

#include "storage/doc_content_fixture.h"
#include "storage/style_filter_dll.h"
#include "storage/styled_content_fixture.h"
#include "support/recording_document_host.h"

#include <filesystem>
#include <string>
#include <vector>

// Records or texts shown, in order, for comparisons.
using Strings = std::vector<std::string>;

// A document "doc.tex" opened as the program opens it, through a style's filter library loaded from the folder of
// the library the test names as the program's folder; its host answers the test's application.
class OpenedDocumentTest : public StyledContentTest {
protected:
    void SetUp() override {
        StyledContentTest::SetUp();
        m_host.m_app = &m_app;
        m_host.m_messages = &m_messages;
    }
    void TearDown() override {
        m_opened.reset();
        m_styles.reset();
        StyledContentTest::TearDown();
    }
    // The program's folder is the library's.
    void UseLibrary(const char* library) {
        m_app.m_folders[10004] = std::filesystem::path(library).parent_path().string();
    }
    // A new content whose host answers the test's application and message service, as the program's documents' hosts
    // do.
    std::unique_ptr<CDocContent> NewOpened() {
        std::unique_ptr<CDocContent> content = NewContent();
        content->SetDocumentHost(&m_host);
        return content;
    }
    // Writes the text as "doc.tex" and opens it with the style's filter into a content of the given paragraphs;
    // what Load answers.
    bool OpenWith(const char* style, const std::string& text, CDocContent::ParagraphConstructor paragraphs = nullptr) {
        WriteFile("doc.tex", text);
        m_opened = NewOpened();
        if (paragraphs)
            m_opened->SetParagraphConstructor(std::move(paragraphs));
        m_styles = std::make_unique<CDocStyleTable>(m_settings, &m_app, &m_programKeys, &m_messages);
        CStyleFilterDll filter{&m_app, CCharString(style)};
        EXPECT_TRUE(filter.IsLoaded());
        return m_opened->Load(CPathName(Path("doc.rf").c_str()), CPathName(""), CPathName(""),
                              CPathName(Path("doc.tex").c_str()), &filter, m_styles.get());
    }
    // The records of a table of the opened content.
    std::vector<std::string> Records(const char* table) {
        std::vector<std::string> records;
        const int handle = m_opened->GetTableList().FindByName(CCharString(table));
        if (!handle)
            return records;
        CRecordRef at;
        at.Attach(m_opened->GetTableList().Get(handle));
        CByteBuffer buffer;
        for (bool more = at.MoveFirst(); more; more = at.MoveNext()) {
            at.ReadInto(buffer);
            records.emplace_back(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength());
        }
        return records;
    }

    CRecordingDocumentHost m_host;
    std::unique_ptr<CDocContent> m_opened;
    std::unique_ptr<CDocStyleTable> m_styles;
};

// A document opened through the scripted filter library: the document file is the filter's script.
class ScriptedFilterTest : public OpenedDocumentTest {
protected:
    void SetUp() override {
        OpenedDocumentTest::SetUp();
        UseLibrary(TESVIK_SCRIPTED_FILTER);
    }
    bool Open(const std::string& script) { return OpenWith("scripted", script); }
    // A record of body text and the script line that hands it out to a table ("-" for none).
    static std::string Body(const std::string& text) { return TexRecord(" tag=\"Body Text\"", text); }
    static std::string Line(int code, const std::string& table, const std::string& text) {
        return "R " + std::to_string(code) + " " + table + " " + text + "\n";
    }
    // The filter's log beside the files it opens.
    std::string FilterLog() const { return ReadFile("filter.log"); }
};
