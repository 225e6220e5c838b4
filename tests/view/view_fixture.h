#pragma once

#include "support/fake_document.h"
#include "view/tesvik_view.h"

#include <gtest/gtest.h>
#include <memory>

// A view without an engine, shown offscreen at 96 dots per inch, with one render state under a key of the test's
// own: enough for the mapping, scrolling, inversion and posting services, which the key reaches alone.
class BareViewFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_source.document = &m_document;
        m_view = std::make_unique<CTesvikView>(m_source, nullptr);
        m_view->resize(ClientWidth() + 20, 300);
        m_view->show();
        auto state = std::make_unique<CViewRenderState>();
        m_state = state.get();
        ASSERT_TRUE(m_view->AddRenderState(Key(), std::move(state)));
    }
    void TearDown() override { m_view.reset(); }

    virtual int ClientWidth() const { return 400; }
    LayoutKey Key() const { return &m_keyHolder; }
    // The mapping of the key's context after SetMapping at the zoom.
    CViewDeviceContext& Mapped(int zoom) {
        m_view->Mapping().SetMapping(Key(), zoom, false, nullptr, 0, nullptr);
        CViewDeviceContext* dc = m_view->Mapping().GetObjectDC(Key());
        EXPECT_NE(dc, nullptr);
        return *dc;
    }

    CFakeDocument m_document;
    CViewSource m_source;
    std::unique_ptr<CTesvikView> m_view;
    CViewRenderState* m_state = nullptr;
    int m_keyHolder = 0;
};
