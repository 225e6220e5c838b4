// Pictures a view renders into a document's graphics store through a frame's graphic reference: the store names a
// new file, the view's object writes it (here a PNG of one colour) and the reference holds it as its temporary file,
// which the graphics manager reads and draws.
#include "pixel_pictures.h"
#include "store_with_manager.h"

#include "foundation/fix_geometry.h"
#include "foundation/message_service.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "graphics/frames/graphic_ref.h"
#include "graphics/pictures/graphics_manager.h"
#include "graphics/store/graphics_store.h"
#include "graphics/store/view_picture_source.h"
#include "support/settings_fixture.h"

#include <QColor>
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

// Writes a picture of one colour as a view would: beside the file first, put in its place once complete. A failing
// one writes nothing.
class ColourViewSource : public CViewPictureSource {
public:
    std::string GetExtension() const override { return ".png"; }
    bool WritePicture(LayoutKey, const FixRect&, const std::string& path) override {
        written.push_back(path);
        if (fail)
            return false;
        QImage image(20, 10, QImage::Format_RGB32);
        image.fill(colour);
        const std::string part = path + ".part";
        return image.save(QString::fromStdString(part), "PNG") && std::rename(part.c_str(), path.c_str()) == 0;
    }
    void DrawPicture(LayoutKey, const FixRect& extent) override { drawn.push_back(extent); }

    Qt::GlobalColor colour = Qt::red;
    bool fail = false;
    std::vector<std::string> written;
    std::vector<FixRect> drawn;
};

class ViewPicturesTest : public StoreWithManagerTest {
protected:
    static constexpr uint32_t kWriteAndDraw = VIEW_PICTURE_WRITE | VIEW_PICTURE_DRAW;
    const FixRect kExtent{0, 160, 320, 0};

    void SetUp() override {
        OwnSettingsTest::SetUp();
        CGraphicsPlatform platform;
        platform.makeFilter = MakePixelFilter;
        StartStore({"Png,G,Pixels,I,Native,.png"}, platform);
    }
    // The colour of the middle of the picture file.
    static QColor ColourOf(const std::string& path) {
        QImage image;
        if (!image.load(QString::fromStdString(path)))
            return QColor();
        return image.pixelColor(image.width() / 2, image.height() / 2);
    }
    // The names of the files in the folder.
    std::vector<std::string> FilesIn(const std::string& folder) const {
        std::vector<std::string> names;
        for (const auto& item : std::filesystem::directory_iterator(Path(folder)))
            if (item.is_regular_file())
                names.push_back(item.path().filename().string());
        return names;
    }
};

// A new view picture is a file named as the program names its own (eight base-36 digits of the time and a counter)
// in the work folder: beside the document, else (no folder, or one whose name would end the block's quoted name) in
// the program's temporary folder. The reference holds it as a live temporary file taken by path, the store is
// modified, the source drew it once over the extent and the picture read back draws its ink.
TEST_F(ViewPicturesTest, ANewViewPictureIsAFileOfTheWorkFolderHeldAsTheTemporaryFile) {
    std::filesystem::create_directories(Path("it's"));
    const struct {
        std::string document;
        std::string folder;
    } cases[] = {{Path("doc/paper.tex"), Path("doc")}, {"", Path("temp")}, {Path("it's/paper.tex"), Path("temp")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        m_store = std::make_unique<CGraphicsStore>(m_manager.get(), &Settings(), &m_messages, nullptr);
        m_store->SetDocumentFolders(c.document.c_str(), nullptr);
        ASSERT_FALSE(m_store->IsModified());
        ColourViewSource source;
        CGraphicRef reference(m_store.get());
        ASSERT_TRUE(reference.MakeViewPicture(source, nullptr, kExtent, kWriteAndDraw));
        const std::string path = reference.GetLocatedFile(true);
        EXPECT_EQ(std::filesystem::path(path).parent_path(), std::filesystem::path(c.folder));
        EXPECT_TRUE(std::regex_match(std::filesystem::path(path).filename().string(), std::regex("[0-9A-Z]{8}\\.png")))
            << path;
        EXPECT_EQ(source.written, std::vector<std::string>{path});
        ASSERT_EQ(source.drawn.size(), 1u);
        EXPECT_EQ(source.drawn[0].right, kExtent.right);
        EXPECT_TRUE(m_store->IsModified());
        const CGraphicEntry* entry = m_store->GetEntry(reference.GetHandle());
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(entry->pending);
        EXPECT_EQ(entry->tempAlias, "");
        EXPECT_EQ(reference.GetLocatedFile(false), "");
        std::string text;
        uint32_t states = 0;
        EXPECT_EQ(reference.GetTempText(text, states), FILE_TEXT_TEMP);
        EXPECT_EQ(text, path) << "named by its whole path, as the frame's block names it";
        EXPECT_EQ(reference.TestPicture() & 1, 1);
        CanvasDevice device;
        ASSERT_TRUE(
            reference.DrawPicture(device, nullptr, DevicePoint{10, 10}, DeviceSize{40, 20}, FixRect{0, 100, 100, 0}));
        EXPECT_EQ(device.At(30, 20), QColor(Qt::red));
        EXPECT_EQ(device.At(60, 20), QColor(Qt::white));
    }
}

// Written again, a file the store made for the reference and nobody else names is rewritten in its place; a user's
// file, or one a copy of the frame still shows, is left as it is and a new file takes its place.
TEST_F(ViewPicturesTest, AnUpdateRewritesTheProgramsOwnFileAndNeverAnother) {
    ColourViewSource source;
    CGraphicRef reference(m_store.get());
    ASSERT_TRUE(reference.MakeViewPicture(source, nullptr, kExtent, VIEW_PICTURE_WRITE));
    const int handle = reference.GetHandle();
    const std::string own = reference.GetLocatedFile(true);
    source.colour = Qt::blue;
    ASSERT_TRUE(reference.UpdateViewPicture(source, nullptr, kExtent, kWriteAndDraw));
    EXPECT_EQ(reference.GetHandle(), handle);
    EXPECT_EQ(reference.GetLocatedFile(true), own);
    EXPECT_EQ(ColourOf(own), QColor(Qt::blue));
    EXPECT_EQ(source.drawn.size(), 1u);

    // A copy of the frame shows the same file: both write new ones, the copy's file stays the copy's.
    CGraphicRef copy = reference.CopyFor(m_store.get());
    ASSERT_EQ(copy.GetLocatedFile(true), own);
    source.colour = Qt::green;
    ASSERT_TRUE(reference.UpdateViewPicture(source, nullptr, kExtent, VIEW_PICTURE_WRITE));
    const std::string renewed = reference.GetLocatedFile(true);
    EXPECT_NE(renewed, own);
    EXPECT_EQ(std::filesystem::path(renewed).parent_path(), std::filesystem::path(Path("doc")));
    EXPECT_EQ(ColourOf(renewed), QColor(Qt::green));
    EXPECT_EQ(ColourOf(own), QColor(Qt::blue));
    EXPECT_EQ(copy.GetLocatedFile(true), own);

    // A user's picture named as the temporary file.
    const std::string user = Path("doc/mine.png");
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::yellow);
    ASSERT_TRUE(image.save(QString::fromStdString(user), "PNG"));
    const auto userTime = std::filesystem::last_write_time(user);
    CGraphicRef users(m_store.get());
    ASSERT_TRUE(users.SetFile(user, false, true));
    source.colour = Qt::red;
    ASSERT_TRUE(users.UpdateViewPicture(source, nullptr, kExtent, VIEW_PICTURE_WRITE));
    EXPECT_NE(users.GetLocatedFile(true), user);
    EXPECT_EQ(ColourOf(users.GetLocatedFile(true)), QColor(Qt::red));
    EXPECT_EQ(ColourOf(user), QColor(Qt::yellow));
    EXPECT_EQ(std::filesystem::last_write_time(user), userTime);
    EXPECT_EQ(std::count(source.written.begin(), source.written.end(), user), 0);
}

// A render that writes nothing leaves no entry and no file, and answers failure; an update that fails keeps the
// file it had. Without a store, or without the order to write, nothing is kept either.
TEST_F(ViewPicturesTest, AFailingRenderKeepsNothingAndAnswersFailure) {
    ColourViewSource source;
    source.fail = true;
    CGraphicRef reference(m_store.get());
    EXPECT_FALSE(reference.MakeViewPicture(source, nullptr, kExtent, kWriteAndDraw));
    EXPECT_EQ(reference.GetHandle(), 0);
    EXPECT_EQ(m_store->GetCount(), 0);
    EXPECT_FALSE(m_store->IsModified());
    ASSERT_EQ(source.written.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(source.written[0]));
    EXPECT_TRUE(FilesIn("doc").empty());
    EXPECT_TRUE(FilesIn("temp").empty());
    EXPECT_EQ(source.drawn.size(), 1u) << "the view is drawn whether or not its picture could be kept";

    EXPECT_FALSE(reference.MakeViewPicture(source, nullptr, kExtent, VIEW_PICTURE_DRAW));
    EXPECT_EQ(m_store->GetCount(), 0);
    CGraphicRef none(nullptr);
    source.fail = false;
    EXPECT_FALSE(none.MakeViewPicture(source, nullptr, kExtent, VIEW_PICTURE_WRITE));
    EXPECT_FALSE(none.UpdateViewPicture(source, nullptr, kExtent, VIEW_PICTURE_WRITE));
    EXPECT_FALSE(reference.UpdateViewPicture(source, nullptr, kExtent, VIEW_PICTURE_WRITE));
    EXPECT_TRUE(FilesIn("doc").empty());

    ASSERT_TRUE(reference.MakeViewPicture(source, nullptr, kExtent, VIEW_PICTURE_WRITE));
    const std::string own = reference.GetLocatedFile(true);
    CGraphicRef copy = reference.CopyFor(m_store.get());
    source.fail = true;
    for (CGraphicRef* failing : {&reference, &copy}) {
        EXPECT_FALSE(failing->UpdateViewPicture(source, nullptr, kExtent, VIEW_PICTURE_WRITE));
        EXPECT_EQ(failing->GetLocatedFile(true), own);
    }
    EXPECT_EQ(ColourOf(own), QColor(Qt::red));
    EXPECT_EQ(FilesIn("doc"), std::vector<std::string>{std::filesystem::path(own).filename().string()});
}

} // namespace
