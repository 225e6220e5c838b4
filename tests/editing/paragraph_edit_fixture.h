#pragma once

#include "document/math/math_objects.h"
#include "document/objects/object_constructors.h"
#include "document/objects/tag_handle.h"
#include "editing/edit_material.h"
#include "editing/tex_paragraph.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_message.h"
#include "foundation/string_ids.h"
#include "foundation/tex_writer_state.h"
#include "support/built_keyword_catalog.h"
#include "support/fake_app.h"
#include "support/message_fixture.h"
#include "support/recording_document_host.h"
#include "support/recording_owner.h"
#include "support/test_style_table.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>

// A paragraph of tag "Body" edited between marks named by their texts, read from and written as markup, of a
// writable document whose host hands out the fixture's message service.
class ParagraphEditFixture : public MessageFixture {
protected:
    void SetUp() override {
        MessageFixture::SetUp();
        m_module.SetString(MSG_UNREADABLE_BODY, "unreadable");
        m_module.SetString(MSG_TOO_DEEP, "too deep");
        m_styles.m_resources = &m_module;
        m_paragraph.SetTag(CTagHandle("Body", &m_styles));
        m_host.m_messages = &Messages();
        m_document.m_host = &m_host;
        m_document.m_readOnly = false;
        m_app.m_keywordCatalog = &m_catalog.Get();
        m_document.m_app = &m_app;
    }
    // The body read into the paragraph, with the fixture's application where its owner gives none.
    void Read(CTexParagraphImpl& paragraph, const std::string& body) {
        paragraph.SetAppServices(&m_app);
        CByteBuffer record(body.c_str());
        paragraph.ReadBody(1, &record, 0, static_cast<uint32_t>(body.size()), &m_styles);
    }
    void Read(const std::string& body) { Read(m_paragraph, body); }
    std::string Write(CDocObject& object) {
        CByteBuffer buffer(1);
        CTexWriterState state(&m_catalog.Get());
        object.WriteLatex(buffer, state, nullptr, nullptr);
        return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength());
    }
    std::string Body() { return Write(*m_paragraph.GetContentRoot()); }
    CObjectList& Root() { return *m_paragraph.GetContentRoot(); }
    // A new mark of the paragraph at the named position.
    int MarkAt(const std::string& text) {
        const int mark = m_paragraph.NewMark();
        EXPECT_TRUE(m_paragraph.SetMarkFromText(mark, text.c_str())) << text;
        return mark;
    }
    std::pair<int, int> Marks(const char* a, const char* b) {
        const int first = MarkAt(a);
        return {first, MarkAt(b)};
    }
    // Reads `body` and edits it between the marks at `a` and `b` with `code` (its argument in slot 0 unless 0, the tag
    // "em" in slot 1), recording into `material`: the edit must succeed and report a change. Answers the two marks.
    std::pair<int, int> EditBetween(const char* body, const char* a, const char* b, int code, unsigned argument,
                                    CEditMaterial& material) {
        Read(body);
        const std::pair<int, int> marks = Marks(a, b);
        CCommandMessage message(code, nullptr);
        if (argument)
            message.SetUnsigned(0, argument);
        message.SetString(1, "em");
        int changed = -1;
        EXPECT_TRUE(m_paragraph.EditBetweenMarks(marks.first, marks.second, message, changed, nullptr, &material));
        EXPECT_EQ(changed, 1);
        return marks;
    }
    std::string MarkText(int mark) { return MarkTextOf(m_paragraph, mark); }
    static std::string MarkTextOf(CTexParagraphImpl& paragraph, int mark) {
        CCharString text;
        return paragraph.GetMarkText(text, mark).GetString();
    }
    // A tag of the class, as list environments are.
    CTagHandle EnvironmentTag(const char* name, int tagClass) {
        const CTagHandle tag(name, &m_styles);
        m_styles.m_values[{static_cast<uint16_t>(tag.GetId()), PROP_KIND}] = tagClass;
        return tag;
    }

    CBuiltKeywordCatalog m_catalog;
    CFakeApp m_app;
    CTestStyleTable m_styles;
    CRecordingDocumentHost m_host;
    CRecordingOwner m_document;
    CTexParagraphImpl m_paragraph{7, &m_document};
};

// The same with the math layer's classes installed as start-up installs them.
class MathParagraphEditFixture : public ParagraphEditFixture {
protected:
    void SetUp() override {
        ParagraphEditFixture::SetUp();
        RegisterMathObjects();
    }
    void TearDown() override {
        for (int32_t kind = 0; kind <= 59; ++kind)
            SetObjectConstructor(kind, nullptr);
        SetSplitConstructor(nullptr);
        ParagraphEditFixture::TearDown();
    }
};
