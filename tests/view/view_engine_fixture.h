#pragma once

#include "editing/display_fixture.h"
#include "editing/edit_controller.h"
#include "support/fake_document.h"
#include "view/tesvik_view.h"

#include <QImage>
#include <memory>
#include <string>
#include <vector>

// A view of a document of a few body text paragraphs with its own engine (output device, layout manager and
// editor controller), shown offscreen and past its first update.
class EngineViewFixture : public DisplayFixture {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        if (HasFatalFailure())
            return;
        for (const char* body : {"alpha beta gamma", "delta epsilon", "zeta eta theta"})
            Add("Body Text", body);
        m_document.m_flags = DocumentFlags();
        m_view = MakeView();
    }
    void TearDown() override {
        m_view.reset();
        DisplayFixture::TearDown();
    }

    virtual unsigned DocumentFlags() const { return 0; }
    std::unique_ptr<CTesvikView> MakeView() {
        CViewSource source;
        source.document = &m_document;
        source.content = m_content.get();
        source.styles = m_table.get();
        source.contentEditor = Editor();
        auto view = std::make_unique<CTesvikView>(source);
        view->resize(420, 320);
        view->show();
        view->OnInitialUpdate();
        EXPECT_NE(view->GetEditor(), nullptr);
        return view;
    }
    LayoutKey ViewKey() const { return m_view->GetEditor(); }

    CFakeDocument m_document;
    std::unique_ptr<CTesvikView> m_view;
};
