#pragma once

#include "display_fixture.h"

#include "editing/edit_controller.h"
#include "editing/layout_manager.h"
#include "editing/page_loop.h"
#include "editing/page_style.h"
#include "editing/print_driver.h"

#include <memory>
#include <string>

// A document of several body text paragraphs of distinct words, printed on the test device: pages of a fixed
// drawing rectangle with margins of 10 big points (1000 device units), the body laid out by the view's editor set.
// The device makes the editor sets of header and footer areas over the same content.
class PageFixture : public DisplayFixture {
protected:
    // The drawing rectangle: 300 by 200 points inside the margins.
    static constexpr int32_t kMargin = 10;
    static constexpr int32_t kTextWidth = 30000;
    static constexpr int32_t kTextHeight = 20000;
    static constexpr int kParagraphs = 16;
    static constexpr int kWordsPerParagraph = 30;

    void SetUp() override {
        DisplayFixture::SetUp();
        if (HasFatalFailure())
            return;
        for (int place = 0; place < kParagraphs; ++place)
            Add("Body Text", ParagraphText(place));
        m_device.m_document = m_content.get();
        m_device.m_documentStyles = m_table.get();
        m_style.m_left = m_style.m_right = m_style.m_top = m_style.m_bottom = kMargin;
        m_loop.drawRect = FixRect{0, kTextHeight + 200 * kMargin, kTextWidth + 200 * kMargin, 0};
    }
    void TearDown() override {
        m_driver.reset();
        DisplayFixture::TearDown();
    }

    // Word n of the document: "w" and two letters.
    static std::string Word(int n) { return std::string("w") + char('a' + n / 26 % 26) + char('a' + n % 26); }
    static std::string ParagraphText(int place) {
        std::string text;
        for (int i = 0; i < kWordsPerParagraph; ++i)
            text += (i ? " " : "") + Word(place * kWordsPerParagraph + i);
        return text;
    }
    // Every word of the document's first paragraphs, without spaces.
    static std::string DocumentLetters(int paragraphs = kParagraphs) {
        std::string text;
        for (int n = 0; n < paragraphs * kWordsPerParagraph; ++n)
            text += Word(n);
        return text;
    }
    // A paragraph item of a body text paragraph, as a header or footer text holds it.
    static std::string ParagraphItem(const std::string& body) {
        CByteBuffer record;
        CParaRecord(record).WriteHeader(CParaRecord::KIND_TEX, "Body Text");
        return "\\PARA{" + std::string(reinterpret_cast<const char*>(record.GetData()), record.GetLength()) + body +
               "}";
    }

    // A printing driver over the view's editor set with the page style as it stands.
    void MakeDriver() {
        m_driver.reset();
        auto layout = std::make_unique<CLayoutManager>(m_content.get(), *m_table, m_device, Editor());
        auto editor = std::make_unique<CEditController>(layout.get(), true, nullptr, EDITOR_ID);
        m_driver = std::make_unique<CPrintDriver>(std::move(editor), std::move(layout), m_device, m_style, CPathName(),
                                                  nullptr, nullptr, 0);
    }
    // The letters of the text runs drawn since the recordings were cleared, spaces left out.
    std::string DrawnLetters() const {
        std::string text;
        for (const CDrawCall& call : m_device.m_draws) {
            if (call.kind != CDrawCall::RUN)
                continue;
            for (char16_t c : call.text) {
                if (c != u' ')
                    text += static_cast<char>(c);
            }
        }
        return text;
    }
    // Goes to the page and draws it whole: the letters drawn.
    std::string DrawPage(int page) {
        m_loop.currentPage = page;
        EXPECT_TRUE(m_driver->GoToPage(page, &m_loop, false)) << page;
        m_device.m_draws.clear();
        EXPECT_TRUE(m_driver->DrawPage(m_loop.drawRect)) << page;
        return DrawnLetters();
    }
    // Draws every page from the first while the text goes on: the letters drawn.
    std::string DrawAllPages() {
        std::string printed;
        for (int page = 1; page < 40 && m_driver->GetLastPage() >= page; ++page)
            printed += DrawPage(page);
        return printed;
    }
    std::string StartOf(int page) {
        const CFormatterDriver::PageRecord* record = m_driver->FindPageRecord(page);
        return record ? record->start.GetString() : "";
    }

    CPageStyle m_style;
    CPageLoop m_loop;
    std::unique_ptr<CPrintDriver> m_driver;
};
