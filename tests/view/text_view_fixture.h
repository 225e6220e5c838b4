#pragma once

#include "app/program_messages.h"
#include "app/program_resources.h"
#include "app/program_settings.h"
#include "platform/fonts/char_map_fixture.h"
#include "platform/fonts/font_cache.h"
#include "support/fake_document.h"
#include "view/tesvik_view.h"
#include "view/view_text.h"

#include <QColor>
#include <QImage>
#include <memory>
#include <string>

// A view shown offscreen at 96 dots per inch with the program's fonts: the font cache and the character maps the
// build writes beside the program (the symbol face Latin Modern Math). One render state under a key of the test's
// own, mapped at zoom 100 (12 logical units to the pixel, 16 to the point), draws into the view's backing image over
// an area of the whole client; the font request is Latin Modern Math at 10pt, upright and of normal weight. The view
// reads the program's settings store, message service and resource library: the test's settings and library and a
// fresh service become them.
class TextViewTest : public CharMapTest {
public:
    static constexpr int CLIENT_WIDTH = 600;
    static constexpr int CLIENT_HEIGHT = 200;
    static constexpr int UNITS_PER_PIXEL = 12;
    static constexpr int32_t WHITE = 0xFFFFFF;

    void SetUp() override {
        CharMapTest::SetUp();
        UseBuiltFiles();
        g_Settings = std::move(m_settings);
        g_MessageService = std::make_unique<CMessageService>(nullptr, &m_module);
        SetResourceModule(&m_module);
        CreateFontCache(&m_app, g_MessageService.get());
        g_CharMapTables =
            std::make_unique<CCharMapTables>(&m_app, DEFAULT, false, g_Settings.get(), g_MessageService.get());
        m_source.document = &m_document;
        m_view = std::make_unique<CTesvikView>(m_source, nullptr);
        m_view->resize(CLIENT_WIDTH, CLIENT_HEIGHT);
        auto state = std::make_unique<CViewRenderState>();
        m_state = state.get();
        ASSERT_TRUE(m_view->AddRenderState(Key(), std::move(state)));
        m_state->m_paletteColours = false;
        m_view->Mapping().SetMapping(Key(), 100, false, nullptr, 0, nullptr);
        ASSERT_EQ(m_view->Mapping().GetUnitsPerPixel(Key()), UNITS_PER_PIXEL);
        // The editor's area: the whole client, its height as a negative y.
        m_state->SetOrigin(Key(), DevicePoint{CLIENT_WIDTH * UNITS_PER_PIXEL, -CLIENT_HEIGHT * UNITS_PER_PIXEL}, true);
        m_view->GetText().SetFont(Key(), "Latin Modern Math", 0, 400, 10, -1, 0);
        ClearImage();
    }
    void TearDown() override {
        m_view.reset();
        g_CharMapTables.reset();
        g_FontCache.reset();
        SetResourceModule(nullptr);
        g_Settings.reset();
        g_MessageService.reset();
        CharMapTest::TearDown();
    }

    LayoutKey Key() const { return &m_keyHolder; }
    CTesvikView& View() { return *m_view; }
    // The image the view draws into, painted white.
    void ClearImage() {
        CViewDeviceContext* dc = m_view->Mapping().GetObjectDC(Key());
        ASSERT_NE(dc, nullptr);
        dc->End();
        const_cast<QImage&>(m_view->GetBackingImage()).fill(Qt::white);
    }
    // The image as drawn so far, the painter closed.
    QImage Drawn() {
        if (CViewDeviceContext* dc = m_view->Mapping().GetObjectDC(Key()))
            dc->End();
        return m_view->GetBackingImage().copy();
    }
    // The leftmost and rightmost columns (-1 when none) and the topmost and bottommost rows holding ink.
    struct Ink {
        int left = -1;
        int right = -1;
        int top = -1;
        int bottom = -1;
    };
    static Ink FindInk(const QImage& image) {
        Ink ink;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                if (QColor(image.pixel(x, y)).lightness() > 160)
                    continue;
                ink.left = ink.left < 0 ? x : std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = ink.top < 0 ? y : std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
        return ink;
    }
    // A logical point as the device pixel it maps to.
    DevicePoint ToDevice(DevicePoint logical) { return m_view->Mapping().GetObjectDC(Key())->LPtoDP(logical); }

protected:
    CFakeDocument m_document;
    CViewSource m_source;
    std::unique_ptr<CTesvikView> m_view;
    CViewRenderState* m_state = nullptr;
    int m_keyHolder = 0;
};
