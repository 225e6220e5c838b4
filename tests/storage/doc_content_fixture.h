#pragma once

#include "record_file_fixture.h"

#include "document/objects/paragraph.h"
#include "foundation/byte_buffer.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"
#include "storage/doc_content.h"
#include "storage/record_store.h"
#include "storage/style_table.h"
#include "support/fake_app.h"
#include "support/recording_document_host.h"

#include <cstdio>
#include <memory>
#include <string>

// A paragraph whose body is a text kept as it was read.
class CFixedParagraph : public CParagraph {
public:
    CFixedParagraph(int id, std::string body, CParagraphOwner* owner = nullptr)
        : CParagraph(2, id, owner), m_body(std::move(body)) {}
    void ReadBody(int, CByteBuffer* record, uint32_t offset, uint32_t length, CStyleTable*) override {
        m_body.assign(reinterpret_cast<const char*>(record->GetData()) + offset, length);
    }
    void WriteBody(bool& done, CByteBuffer& buffer, uint32_t offset, uint16_t& length) override {
        done = true;
        buffer.SetLength(offset);
        buffer.Append(m_body.data(), static_cast<int>(m_body.size()));
        length = static_cast<uint16_t>(m_body.size());
    }

    std::string m_body;
};

// An empty paragraph record with the default tag, and a body.
inline std::string kEmptyBodyTextOf(const std::string& body) {
    return "038<p type=\"texpara\" tag=\"Body Text\" >" + body;
}

// A "texpara" record with these attributes after the type (each with its leading blank) and the body.
inline std::string TexRecord(const std::string& attributes, const std::string& body) {
    const std::string header = "<p type=\"texpara\"" + attributes + " >";
    char digits[4];
    snprintf(digits, sizeof digits, "%03d", static_cast<int>(header.size() + 3));
    return digits + header + body;
}

// A document content over a working record file and a scratch store in a temporary folder, with the default style,
// whose host hands out the test's message service.
class DocContentTest : public RecordFileTest {
protected:
    void SetUp() override {
        RecordFileTest::SetUp();
        m_host.m_messages = &m_messages;
        m_app.m_resources = &m_module;
        m_host.m_app = &m_app;
        ASSERT_TRUE(m_scratch.Open(CPathName(Path("scratch.rf").c_str()), RECORD_ACCESS_READ_WRITE,
                                   CRecordFile::KIND_CREATE, false));
        MakeContent("work.rf");
        m_styles.FillDefaults();
    }
    // A new content over a new working file of the name.
    void MakeContent(const std::string& name) {
        auto store = std::make_unique<CRecordStore>();
        ASSERT_TRUE(
            store->Open(CPathName(Path(name).c_str()), RECORD_ACCESS_READ_WRITE, CRecordFile::KIND_CREATE, true));
        m_content = std::make_unique<CDocContent>(&m_scratch, m_settings.get());
        m_content->SetDocumentHost(&m_host);
        m_content->SetRecordStore(std::move(store));
        m_content->SetParagraphConstructor([](int id, CParagraphOwner* owner) -> std::unique_ptr<CParagraph> {
            return std::make_unique<CFixedParagraph>(id, "", owner);
        });
    }
    void TearDown() override {
        m_content.reset();
        m_scratch.Close();
        RecordFileTest::TearDown();
    }

    // An editor is only an identity to the content.
    CEditController* Editor(int index) { return reinterpret_cast<CEditController*>(&m_editors[index]); }
    static std::string Text(const CByteBuffer& buffer) {
        return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength());
    }
    static CByteBuffer Bytes(const std::string& text) {
        CByteBuffer buffer;
        buffer.Append(text.data(), static_cast<int>(text.size()));
        return buffer;
    }
    // The records of a table in order.
    static std::vector<std::string> Records(CRecordTable* table) {
        std::vector<std::string> records;
        CRecordRef reference;
        reference.Attach(table);
        CByteBuffer buffer;
        for (bool more = reference.MoveFirst(); more; more = reference.MoveNext()) {
            reference.ReadInto(buffer);
            records.push_back(Text(buffer));
        }
        return records;
    }

    // Settings over files in the test's folder with the resource library's schema, handed to the contents made
    // after.
    void MakeSettings() {
        const CByteBuffer* resource = m_module.FindData(CResourceModule::TYPE_RCDATA, 10003);
        ASSERT_NE(resource, nullptr);
        const int length = resource->GetData()[0] | resource->GetData()[1] << 8;
        m_schema.SetLength(0);
        m_schema.Append(resource->GetData() + 2, length);
        SettingsHiveFiles hives{CPathName(Path("machine.conf").c_str()), CPathName(Path("config").c_str()),
                                CPathName()};
        m_settings = std::make_unique<CSettingsStore>(&m_schema, &m_module, CPathName(Path("tesvik.ins").c_str()),
                                                      CPathName(""), "root", "1.0", hives);
    }

    CFakeApp m_app;
    CRecordingDocumentHost m_host;
    CByteBuffer m_schema;
    std::unique_ptr<CSettingsStore> m_settings;
    CRecordStore m_scratch;
    CDocStyleTable m_styles{nullptr, &m_app};
    std::unique_ptr<CDocContent> m_content;
    char m_editors[4] = {};
};
