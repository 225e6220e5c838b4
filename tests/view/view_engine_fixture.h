#pragma once

#include "app/program_messages.h"
#include "app/program_resources.h"
#include "app/program_settings.h"
#include "editing/display_fixture.h"
#include "editing/edit_controller.h"
#include "foundation/message_service.h"
#include "platform/fonts/char_map_tables.h"
#include "platform/fonts/font_cache.h"
#include "support/fake_document.h"
#include "view/tesvik_view.h"

#include <QImage>
#include <memory>
#include <string>
#include <vector>

// A view of a document of a few body text paragraphs with its own engine (output device, layout manager and
// editor controller), shown offscreen and past its first update. The view reaches the program's message service,
// and the document's host hands that same service to the editing engine; the view reaches the application through
// that host.
class EngineViewFixture : public DisplayFixture {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The view still reads the program's settings store, message service and resource library: the test's become
        // them.
        g_Settings = std::move(m_ownSettings);
        g_MessageService = std::make_unique<CMessageService>(&m_presenter, &m_module);
        SetResourceModule(&m_module);
        m_host.m_messages = g_MessageService.get();
        for (const char* body : {"alpha beta gamma", "delta epsilon", "zeta eta theta"})
            Add("Body Text", body);
        m_document.m_flags = DocumentFlags();
        m_document.m_host = &m_host;
        m_view = MakeView();
    }
    void TearDown() override {
        m_view.reset();
        DisplayFixture::TearDown();
        SetResourceModule(nullptr);
        g_Settings.reset();
        g_MessageService.reset();
    }

    virtual unsigned DocumentFlags() const { return 0; }
    // A view of the fixture's document; a test may make a view class of its own.
    template <class View = CTesvikView>
    std::unique_ptr<View> MakeView() {
        CViewSource source;
        source.document = &m_document;
        source.content = m_content.get();
        source.styles = m_table.get();
        source.contentEditor = Editor();
        auto view = std::make_unique<View>(source, nullptr);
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

// The engine's view with the program's fonts: the fixture's first view goes, and a test makes its views once the
// fonts are there.
class TextEngineViewFixture : public EngineViewFixture {
protected:
    void SetUp() override {
        EngineViewFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_view.reset();
        CreateFontCache(&m_app, g_MessageService.get());
        g_CharMapTables = std::make_unique<CCharMapTables>(&m_app, 1, false, g_Settings.get(), g_MessageService.get());
    }
    void TearDown() override {
        EngineViewFixture::TearDown();
        g_CharMapTables.reset();
        g_FontCache.reset();
    }
};
