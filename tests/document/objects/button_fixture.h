#pragma once

#include "markup_fixture.h"

#include "document/objects/markup_placeholder.h"
#include "document/objects/paragraph.h"
#include "document/objects/tex_button.h"
#include "foundation/message_service.h"
#include "foundation/resource_module.h"
#include "foundation/string_ids.h"
#include "support/fake_app.h"
#include "support/recording_owner.h"
#include "support/scripted_presenter.h"
#include "support/test_format_state.h"
#include "support/test_output_device.h"
#include "support/test_tex_paragraph.h"

#include <string>
#include <utility>
#include <vector>

// A paragraph whose owner keeps the keys of labels: it records every notice and answers 1 for keys in `m_used`.
class CKeyOwnerParagraph : public CTestTexParagraph {
public:
    using CTestTexParagraph::CTestTexParagraph;

    struct Notice {
        int channel;
        int kind;
        std::string text;
        std::string oldText;
    };

    int NotifyOwner(int channel, int kind, const COwnerNotice& notice) override {
        m_notices.push_back({channel, kind, notice.text.GetString(), notice.oldText.GetString()});
        return CTestTexParagraph::NotifyOwner(channel, kind, notice);
    }

    std::vector<Notice> m_notices;
};

// Buttons read, written, measured and drawn with the caption strings of a resource library the style table answers,
// a document whose message service shows its boxes to a scripted presenter, and a test device for layout.
class ButtonFixture : public MarkupFixture {
protected:
    void SetUp() override {
        const std::pair<unsigned, const char*> strings[] = {
            {CTexButton::CAPTION_TEX, "TeX"},
            {CTexButton::CAPTION_CITE, "Cite: "},
            {CTexButton::CAPTION_LABEL, "Label: "},
            {CTexButton::CAPTION_INDEX, "Index"},
            {CTexButton::CAPTION_GLOSSARY, "Glossary: "},
            {CTexButton::CAPTION_REF, "Ref: "},
            {CTexButton::CAPTION_PAGEREF, "Page ref: "},
            {CTexButton::CAPTION_NUMBERED_FIELD, "Numbered"},
            {CTexButton::CAPTION_TEXT_FIELD, "Text field"},
            {CTexButton::CAPTION_RAW_TEX, "Raw TeX"},
            {CTexButton::CAPTION_VERBATIM, "Verbatim"},
            {CTexButton::CAPTION_NOCITE, "No cite: "},
            {CTexButton::CAPTION_PAGE_FIELD_A, "Page"},
            {CTexButton::CAPTION_PAGE_FIELD_A + 1, "Pages"},
            {CTexButton::CAPTION_PAGE_FIELD_A + 2, "Last page"},
            {CTexButton::CAPTION_EMPTY, "Empty"},
            {MSG_LABEL_KEY_IN_USE, "The label %s is used twice."},
        };
        for (const auto& [id, text] : strings)
            m_module.SetString(id, text);
        m_styles.m_resources = &m_module;
        m_document.m_messages = &m_messages;
        m_app.m_keywordCatalog = &m_catalog.Get();
        m_document.m_app = &m_app;
    }

    // The body read with an owning paragraph.
    std::unique_ptr<CObjectList> ReadOwned(const std::string& body, CParagraph& owner) {
        CTextScanner scanner(body.data(), static_cast<uint32_t>(body.size()), &m_styles, &m_catalog.Get());
        auto paragraph = std::make_unique<CObjectList>(PARA, MODE_TEXT);
        paragraph->ReadLatex(&owner, MODE_TEXT, scanner);
        return paragraph;
    }

    // The only object of a body, as the class it must be (null when it is not).
    template <class TObject>
    TObject* Single(CObjectList& paragraph) {
        return paragraph.GetChildCount() == 1 ? dynamic_cast<TObject*>(paragraph.GetChildAt(1)) : nullptr;
    }

    // The body reads into one object of the class and writes back byte for byte, as does a copy.
    template <class TObject>
    void ExpectRoundTrip(const std::string& body) {
        std::unique_ptr<CObjectList> paragraph = Read(body);
        bool found = false;
        for (int i = 1; i <= paragraph->GetChildCount() && !found; ++i)
            found = dynamic_cast<TObject*>(paragraph->GetChildAt(i)) != nullptr;
        EXPECT_TRUE(found) << body;
        EXPECT_EQ(Write(*paragraph), body);
        EXPECT_EQ(Write(*paragraph->Clone(nullptr)), body);
    }

    // The body is kept as markup, as it was written.
    void ExpectKeptAsMarkup(const std::string& body) {
        std::unique_ptr<CObjectList> paragraph = Read(body);
        ASSERT_GE(paragraph->GetChildCount(), 1) << body;
        EXPECT_NE(dynamic_cast<CMarkupPlaceholder*>(paragraph->GetChildAt(1)), nullptr) << body;
        EXPECT_EQ(Write(*paragraph), body);
    }

    // The box that the test device gives a caption in a field look.
    CBox CaptionBox(const std::string& text) {
        CBox box;
        m_device.MeasureObject(box, &m_view, m_state.GetCurrentFont(), text.data(), static_cast<int>(text.size()),
                               nullptr, 0, 0);
        return box;
    }

    CResourceModule m_module;
    CScriptedPresenter m_presenter;
    CMessageService m_messages{&m_presenter, &m_module};
    // The application of the document, with the keyword catalogue.
    CFakeApp m_app;
    // The owner of the document's paragraphs, with the test's message service.
    CRecordingOwner m_document;
    // A paragraph of the document.
    CTestTexParagraph m_paragraph{nullptr, &m_document};
    CTestOutputDevice m_device;
    int m_view = 0;
    CTestFormatState m_state{m_device, m_styles, &m_view};
};
