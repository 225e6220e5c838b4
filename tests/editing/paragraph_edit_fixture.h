#pragma once

#include "document/math/math_objects.h"
#include "document/objects/object_constructors.h"
#include "document/objects/tag_handle.h"
#include "editing/tex_paragraph.h"
#include "foundation/byte_buffer.h"
#include "foundation/tex_writer_state.h"
#include "support/built_keyword_catalog.h"
#include "support/message_fixture.h"
#include "support/test_style_table.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>

// A paragraph of tag "Body" edited between marks named by their texts, read from and written as markup.
class ParagraphEditFixture : public MessageFixture {
protected:
    enum : unsigned { MSG_UNREADABLE = CTexParagraphImpl::MSG_UNREADABLE_BODY, MSG_TOO_DEEP = 4816 };

    void SetUp() override {
        MessageFixture::SetUp();
        m_module.SetString(MSG_UNREADABLE, "unreadable");
        m_module.SetString(MSG_TOO_DEEP, "too deep");
        m_paragraph.SetTag(CTagHandle("Body", &m_styles));
    }
    void Read(CTexParagraphImpl& paragraph, const std::string& body) {
        CByteBuffer record(body.c_str());
        paragraph.ReadBody(1, &record, 0, static_cast<uint32_t>(body.size()), &m_styles);
    }
    void Read(const std::string& body) { Read(m_paragraph, body); }
    static std::string Write(CDocObject& object) {
        CByteBuffer buffer(1);
        CTexWriterState state;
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
    std::string MarkText(int mark) { return MarkTextOf(m_paragraph, mark); }
    static std::string MarkTextOf(CTexParagraphImpl& paragraph, int mark) {
        CCharString text;
        return paragraph.GetMarkText(text, mark).GetString();
    }
    // A tag of the class, as list environments are.
    CTagHandle EnvironmentTag(const char* name, int tagClass) {
        const CTagHandle tag(name, &m_styles);
        m_styles.m_values[{static_cast<uint16_t>(tag.GetId()), CTagHandle::PROP_TAG_CLASS}] = tagClass;
        return tag;
    }

    CBuiltKeywordCatalog m_catalog;
    CTestStyleTable m_styles;
    CTexParagraphImpl m_paragraph{7};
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
