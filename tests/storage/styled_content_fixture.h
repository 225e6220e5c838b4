#pragma once

#include "doc_content_fixture.h"
#include "style_fixture.h"

#include "foundation/message_service.h"
#include "support/built_keyword_catalog.h"
#include "support/message_texts.h"
#include "support/recording_document_host.h"

#include <memory>
#include <string>
#include <vector>

// A document content in the article style over a working file of the test's folder, whose paragraphs keep their
// bodies as read; its host hands out the test's message service, whose boxes go to the scripted presenter.
class StyledContentTest : public StyleTest {
protected:
    void SetUp() override {
        StyleTest::SetUp();
        m_app.m_folders[10008] = TESVIK_RESOURCE_DIR "/ENU";
        m_host.m_messages = &m_messages;
        m_host.m_app = &m_app;
        StyleFileSlots slots;
        ASSERT_TRUE(m_table->LocateStyleFile(slots, false));
        ASSERT_TRUE(m_scratch.Open(CPathName(Path("scratch.rf").c_str()), RECORD_ACCESS_READ_WRITE,
                                   CRecordFile::KIND_CREATE, false));
        m_content = NewContent();
        auto store = std::make_unique<CRecordStore>();
        ASSERT_TRUE(
            store->Open(CPathName(Path("work.rf").c_str()), RECORD_ACCESS_READ_WRITE, CRecordFile::KIND_CREATE, true));
        m_content->SetRecordStore(std::move(store));
        ASSERT_TRUE(m_content->AttachEditor(Editor(), m_table.get(), 0));
        ASSERT_TRUE(m_content->GetEditorTable(Editor())->Clear());
    }
    void TearDown() override {
        m_content.reset();
        m_scratch.Close();
        StyleTest::TearDown();
    }
    // A content without a working file, its paragraphs keeping their bodies.
    std::unique_ptr<CDocContent> NewContent() {
        auto content = std::make_unique<CDocContent>(&m_scratch, m_settings);
        content->SetDocumentHost(&m_host);
        content->SetParagraphConstructor([](int id, CParagraphOwner* owner) -> std::unique_ptr<CParagraph> {
            return std::make_unique<CFixedParagraph>(id, "", owner);
        });
        return content;
    }
    CEditController* Editor() { return reinterpret_cast<CEditController*>(&m_editor); }
    // Appends a record in the list environments given (outermost first) with the body to the main table.
    void Add(const std::vector<std::string>& environments, const std::string& body,
             const std::string& tag = "Body Text") {
        std::string attributes = " tag=\"" + tag + "\"";
        for (const std::string& environment : environments)
            attributes += " et=\"" + environment + "\"";
        const std::string record = TexRecord(attributes, body);
        CByteBuffer buffer;
        buffer.Append(record.data(), static_cast<int>(record.size()));
        std::string key;
        ASSERT_TRUE(m_content->GetEditorTable(Editor())->AppendRecord(buffer, key));
    }
    // The boxes shown so far, the queued ones first shown.
    std::vector<std::string> Shown() {
        m_messages.ProcessPendingUpdates(2);
        return ShownBoxTexts(m_presenter);
    }
    std::string Message(unsigned id, const std::string& argument = "") const {
        return MessageText(m_module, id, argument);
    }

    CBuiltKeywordCatalog m_catalog;
    CMessageService m_messages;
    CRecordingDocumentHost m_host;
    CRecordStore m_scratch;
    std::unique_ptr<CDocContent> m_content;
    char m_editor = 0;
};
