#include "view_engine_fixture.h"

#include "document/objects/graphic_holder.h"
#include "document/objects/picture_argument.h"
#include "foundation/string_ids.h"
#include "foundation/text_scanner.h"
#include "support/test_style_table.h"
#include "view/cached_picture.h"
#include "view/image_cache.h"

#include <QColor>
#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr QRgb kPictureColour = 0xFF1030C0;

// Pictures of links, buttons and fields drawn by the view's own device from files through the image cache: a blue
// 400 by 300 PNG in a folder of the test's.
class ViewFieldPicturesTest : public TextEngineViewFixture {
protected:
    void SetUp() override {
        TextEngineViewFixture::SetUp();
        if (HasFatalFailure())
            return;
        g_ImageCache = std::make_unique<CImageCache>();
        m_app.m_pictureMaker = &CCachedPicture::Make;
        char name[] = "/tmp/tesvik-fieldpic-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        m_folder = name;
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(kPictureColour);
        ASSERT_TRUE(image.save(QString::fromStdString(m_folder + "/pic.png")));
        // A picture field shows its picture at its own size: a small one fits the view.
        QImage small(60, 40, QImage::Format_RGB32);
        small.fill(kPictureColour);
        ASSERT_TRUE(small.save(QString::fromStdString(m_folder + "/small.png")));
    }
    void TearDown() override {
        m_view.reset();
        g_ImageCache.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
        TextEngineViewFixture::TearDown();
    }

    // The pixels of the picture's colour once the view has drawn the document, and the rectangle around them.
    int PicturePixels(QRect* around = nullptr) {
        m_view = MakeView();
        m_view->OnDraw(ViewRect{0, 0, 420, 320});
        const QImage& image = m_view->GetBackingImage();
        int count = 0;
        QRect bounds;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == kPictureColour) {
                    ++count;
                    bounds |= QRect(x, y, 1, 1);
                }
        if (around)
            *around = bounds;
        return count;
    }

    std::string m_folder;
};

TEST_F(ViewFieldPicturesTest, APictureFileGivesItsNaturalSizeInBigPoints) {
    // The style table answers the path prefix from the program's resources.
    CTestStyleTable styles;
    styles.m_resources = &m_module;
    const CTextScanner reader(nullptr, 0, &styles, &m_catalog.Get(), &CCachedPicture::Make);
    CPictureArgument argument;
    const std::string text = "{file:" + m_folder + "/pic.png}";
    EXPECT_EQ(argument.Read(text.data(), static_cast<int>(text.size()), reader), static_cast<int>(text.size()));
    ASSERT_TRUE(argument.ShowsImage());
    CGraphicHolder holder;
    argument.FillHolder(holder);
    EXPECT_EQ(holder.GetWidth(), 300 << 16);
    EXPECT_EQ(holder.GetHeight(), 225 << 16);

    // Devices, folders, missing files and overlong paths give no image, at once.
    for (const std::string& path :
         {std::string("/dev/zero"), m_folder, m_folder + "/missing.png", std::string(70000, 'p')}) {
        const std::string bad = "{file:" + path + "}{1in}{1in}{0pt}";
        CPictureArgument other;
        other.Read(bad.data(), static_cast<int>(bad.size()), reader);
        EXPECT_FALSE(other.ShowsImage()) << path.substr(0, 40);
    }
}

TEST_F(ViewFieldPicturesTest, APictureLinkDrawsItsImage) {
    Add("Body Text", "a \\LINK{\\PICTURE{file:" + m_folder + "/pic.png}{60pt}{30pt}{0pt}}{}{}{t} b");
    QRect around;
    const int count = PicturePixels(&around);
    // The whole picture shows, twice as wide as high: nothing of it lies where the line's neighbours are drawn.
    EXPECT_GT(count, 60 * 30);
    EXPECT_GE(count, around.width() * around.height() * 95 / 100);
    EXPECT_NEAR(around.width(), 2 * around.height(), 3);
}

TEST_F(ViewFieldPicturesTest, APictureFieldDrawsItsSource) {
    Add("Body Text", "a \\FORMFIELD{<INPUT TYPE=\"image\" NAME=\"p\" SRC=\"" + m_folder + "/small.png\">} b");
    EXPECT_GT(PicturePixels(), 50 * 30);
}

TEST_F(ViewFieldPicturesTest, AMissingPictureDrawsNoImage) {
    Add("Body Text", "a \\LINK{\\PICTURE{file:" + m_folder + "/gone.png}{60pt}{30pt}{0pt}}{}{}{t} b");
    EXPECT_EQ(PicturePixels(), 0);
}

} // namespace
