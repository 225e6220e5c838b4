#include "view_engine_fixture.h"

#include "editing/document_adaptor.h"
#include "editing/page_style.h"
#include "editing/picture_driver.h"
#include "foundation/char_string.h"
#include "foundation/path_name.h"

#include <QColor>
#include <QImage>

namespace {

class ViewPictureTest : public TextEngineViewFixture {
protected:
    void SetUp() override {
        TextEngineViewFixture::SetUp();
        if (!HasFatalFailure())
            m_view = MakeView();
    }
};

constexpr QRgb kUntouched = 0xFF80C0FF;

// The pixels of the rectangle that pass the test.
template <class Test>
int CountPixels(const QImage& image, const QRect& rect, Test test) {
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (test(image.pixel(x, y)))
                ++count;
    return count;
}

// Dark pixels: the ink of text.
int CountInk(const QImage& image, const QRect& rect) {
    return CountPixels(image, rect, [](QRgb pixel) { return qGray(pixel) < 128; });
}

int CountTouched(const QImage& image, const QRect& rect) {
    return CountPixels(image, rect, [](QRgb pixel) { return pixel != kUntouched; });
}

// A range of the document drawn as a picture through the view's own device: the picture driver's editor set is made
// by the view over the document's content; the page lands in an image of its own, with the range's text inside the
// margins, nothing in them and nothing beyond the page.
TEST_F(ViewPictureTest, ARangeIsDrawnIntoAnImageInsideItsTextArea) {
    CPageStyle style;
    style.m_left = style.m_right = style.m_top = style.m_bottom = 20;
    CPictureDriver driver(m_content.get(), m_view->GetDocumentEngine(), style, CPathName(), *m_view->GetOutputDevice(),
                          0, 0);
    const int32_t u = m_view->Mapping().GetUnitsPerPixel(ViewKey());
    ASSERT_EQ(u, 12);
    // 300 by 200 pixels at the bottom left of the client area.
    const FixRect page{0, 200 * u, 300 * u, 0};
    driver.SetPageRect(page);
    ASSERT_TRUE(driver.Attach(CCharString("pica picb picc")));
    ASSERT_NE(driver.GetAdaptor(), nullptr);
    EXPECT_TRUE(driver.GetAdaptor()->IsAttached());
    LayoutKey key = driver.GetEditor();
    ASSERT_NE(key, nullptr);
    ASSERT_NE(m_view->GetRenderState(key), nullptr) << "the picture's editor draws with a render state of its own";
    EXPECT_NE(m_view->GetRenderState(key), m_view->GetRenderState(ViewKey()));

    QImage image(m_view->GetBackingImage().size(), QImage::Format_RGB32);
    image.fill(kUntouched);
    CViewDeviceContext dc(&image);
    m_view->BeginDrawing(key, &dc);
    m_view->Mapping().SetMapping(key, 100, false, nullptr, 0, nullptr);
    ASSERT_TRUE(driver.DrawPage(page));
    m_view->EndDrawing(key, &dc);

    const ViewRect pageDevice = dc.LPtoDP(ViewRect{page.left, page.top, page.right, page.bottom}).Normalized();
    const FixRect text = driver.GetPageBox(1);
    const ViewRect textDevice = dc.LPtoDP(ViewRect{text.left, text.top, text.right, text.bottom}).Normalized();
    const QRect pageRect(pageDevice.left, pageDevice.top, pageDevice.right - pageDevice.left,
                         pageDevice.bottom - pageDevice.top);
    const QRect textRect(textDevice.left, textDevice.top, textDevice.right - textDevice.left,
                         textDevice.bottom - textDevice.top);
    ASSERT_EQ(pageRect, QRect(0, image.height() - 200, 300, 200).intersected(image.rect()));
    // Margins of 20 points: 320 units, 26 or 27 pixels.
    ASSERT_TRUE(pageRect.contains(textRect));
    EXPECT_NEAR(textRect.left() - pageRect.left(), 27, 1);
    EXPECT_NEAR(textRect.top() - pageRect.top(), 27, 1);

    EXPECT_GT(CountInk(image, textRect), 40) << "the range's words";
    int margins = 0;
    for (const QRect& band :
         {QRect(pageRect.left(), pageRect.top(), pageRect.width(), textRect.top() - pageRect.top()),
          QRect(pageRect.left(), textRect.bottom() + 1, pageRect.width(), pageRect.bottom() - textRect.bottom()),
          QRect(pageRect.left(), pageRect.top(), textRect.left() - pageRect.left(), pageRect.height()),
          QRect(textRect.right() + 1, pageRect.top(), pageRect.right() - textRect.right(), pageRect.height())})
        margins += CountInk(image, band);
    EXPECT_EQ(margins, 0) << "nothing in the margins";
    const QRect above(0, 0, image.width(), pageRect.top());
    const QRect right(pageRect.right() + 1, pageRect.top(), image.width() - pageRect.right() - 1, pageRect.height());
    EXPECT_EQ(CountTouched(image, above) + CountTouched(image, right), 0) << "nothing beyond the page";
}

// The picture's editor leaves the view with the driver: its render state goes, the screen editor's stays.
TEST_F(ViewPictureTest, TheRenderStateOfAPictureGoesWithItsDriver) {
    LayoutKey key = nullptr;
    {
        CPictureDriver driver(m_content.get(), m_view->GetDocumentEngine(), CPageStyle(), CPathName(),
                              *m_view->GetOutputDevice(), 0, 0);
        driver.SetPageRect(FixRect{0, 2400, 3600, 0});
        ASSERT_TRUE(driver.Attach(CCharString("pica")));
        key = driver.GetEditor();
        ASSERT_NE(m_view->GetRenderState(key), nullptr);
    }
    EXPECT_EQ(m_view->GetRenderState(key), nullptr);
    EXPECT_NE(m_view->GetRenderState(ViewKey()), nullptr);
}

} // namespace
