/*
 * Checks the picture filter that takes the place of an imaging kit and reads and writes through
 * Qt's image classes. The plain tests cover the tables that turn reader errors into kit codes and
 * messages, and resolutions per metre into units per inch. The fixture registers a filter for .kit
 * files in the settings and builds a graphics manager on demand, so that a file can be followed
 * from AcquirePicture through LoadForDisplay to the message the user gets.
 */
#include "document/objects/device_picture.h"
#include "foundation/char_string.h"
#include "foundation/message_service.h"
#include "foundation/path_name.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "foundation/string_ids.h"
#include "graphics/pictures/graphics_manager.h"
#include "graphics/pictures/kit_errors.h"
#include "platform/picture_filters/image_picture_filter.h"
#include "platform/picture_filters/imaging_kit_filter.h"
#include "support/settings_fixture.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

class ImagingKitFilterTest : public OwnSettingsTest {
protected:
    void SetUp() override {
        OwnSettingsTest::SetUp();
        std::filesystem::create_directories(Path("program"));
        std::filesystem::create_directories(Path("temp"));
        // The kit's entries are kept only when their library lies in the program folder.
        std::ofstream(Path("program/kit.so")) << "";
        CSettingsKey key(SECTION_PICTURE_IMPORT_FILTERS, 0);
        key.SetKeyName("KitPicture");
        ASSERT_TRUE(
            Settings().WriteValue(key, CCharString("Kit picture,G,kit.so,I,AccuSoft,.kit"), SETTINGS_LEVEL_USER));
    }
    // The manager holds pointers to the settings and the message service, so it goes before the
    // base class takes its part down.
    void TearDown() override {
        m_manager.reset();
        OwnSettingsTest::TearDown();
    }
    // Built at the first call, after SetUp has written the filter entry and the folders; later
    // calls return the same manager.
    CGraphicsManager& Manager() {
        if (!m_manager) {
            CGraphicsPlatform platform;
            platform.makeFilter = MakeImagePictureFilter;
            m_manager = std::make_unique<CGraphicsManager>(PathName("program/"), Path("temp"), platform, &Settings(),
                                                           &m_messages);
        }
        return *m_manager;
    }
    // The data is PNG whatever the name ends in, which is how a readable .kit file is made. A
    // dotsPerMetre of 0 leaves the resolution QImage chose.
    std::string SavePng(const std::string& name, int width, int height, int dotsPerMetre) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::green);
        if (dotsPerMetre > 0) {
            image.setDotsPerMeterX(dotsPerMetre);
            image.setDotsPerMeterY(dotsPerMetre);
        }
        EXPECT_TRUE(image.save(QString::fromStdString(Path(name)), "PNG"));
        return Path(name);
    }
    // Handles the pending messages, copies the texts of the boxes shown and clears the list, so
    // each call returns only what came since the last one.
    std::vector<std::string> Messages() {
        m_messages.ProcessPendingUpdates(2);
        std::vector<std::string> texts;
        for (const CMessageBox& box : m_presenter.m_shown)
            texts.emplace_back(box.m_text.GetString());
        m_presenter.m_shown.clear();
        return texts;
    }

    // Declared before the manager, and so destroyed after it, because the manager keeps its
    // address.
    CMessageService m_messages{&m_presenter, &m_module};
    std::unique_ptr<CGraphicsManager> m_manager;
};

// Two steps are checked in a row: reader error to kit code, then kit code to message number. A
// missing file and a device error share one code, and a code without a message, such as -9, gives
// 0.
TEST(KitErrorTest, TheReadersFailuresAreKitCodesWithMessagesOfTheTable) {
    const struct {
        QImageReader::ImageReaderError error;
        int code;
        int message;
    } cases[] = {
        {QImageReader::FileNotFoundError, KIT_ERROR_CANNOT_OPEN, MSG_KIT_CANNOT_OPEN},
        {QImageReader::DeviceError, KIT_ERROR_CANNOT_OPEN, MSG_KIT_CANNOT_OPEN},
        {QImageReader::UnsupportedFormatError, KIT_ERROR_UNKNOWN_FORMAT, MSG_KIT_UNKNOWN_FORMAT},
        {QImageReader::InvalidDataError, KIT_ERROR_BAD_DATA, MSG_KIT_BAD_DATA},
        {QImageReader::UnknownError, KIT_ERROR_FAILED, MSG_KIT_FAILED},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KitCodeOfReaderError(c.error), c.code) << c.error;
        EXPECT_EQ(KitErrorMessage(c.code), c.message) << c.error;
    }
    EXPECT_EQ(MSG_KIT_FAILED, 5700);
    EXPECT_EQ(KitErrorMessage(-3350), 5831);
    EXPECT_EQ(KitErrorMessage(-9), 0);
    EXPECT_EQ(KitErrorMessage(KIT_ERROR_NO_MEMORY), MSG_KIT_NO_MEMORY);
}

// An inch is 0.0254 m, so 11811 per metre is 299.9994 and rounds to 300. A width of 0 leaves the
// height to decide, and 96 is used when both are 0.
TEST(KitErrorTest, ResolutionsPerMetreBecomeUnitsPerInchAsTheKitConvertsThem) {
    const std::pair<QSize, int> cases[] = {{QSize(11811, 11811), 300},
                                           {QSize(0, 11811), 300},
                                           {QSize(3780, 0), 96},
                                           {QSize(0, 0), 96},
                                           {QSize(2835, 2835), 72}};
    for (const auto& [perMetre, perInch] : cases)
        EXPECT_EQ(KitUnitsPerInch(perMetre), perInch) << perMetre.width() << " " << perMetre.height();
}

TEST_F(ImagingKitFilterTest, PicturesReadWithTheirResolutionAndExportOnlyWhatQtWrites) {
    const CImagingKitFilter kit(CCharString("kit.so"), CPictureFilter::DIRECTION_IMPORT);
    std::unique_ptr<CDevicePicture> picture;
    // Starts at 1 so that the 0 expected below must come from the import.
    int code = 1;
    ASSERT_TRUE(kit.ImportFile(SavePng("fine.png", 600, 300, 11811), picture, code));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(picture->GetWidth(), 600);
    EXPECT_EQ(picture->GetHeight(), 300);
    EXPECT_EQ(picture->GetUnitsPerInch(), 300);
    // At 300 per inch the picture is two inches wide in a new frame.
    EXPECT_FALSE(picture->IsVector());

    // The upper-case PNG shows that the case of the extension does not matter.
    for (const char* offered : {"bmp", "jpg", "png", "dib", "PNG"})
        EXPECT_TRUE(kit.IsExportTarget(CCharString(offered))) << offered;
    for (const char* refused : {"gif", "svg", "tif", "pdf", ""})
        EXPECT_FALSE(kit.IsExportTarget(CCharString(refused))) << refused;
    EXPECT_EQ(kit.GetExportSourceForm(CCharString("png")), CPictureFilter::EXPORT_HELD);

    // A DIB is written as a Windows bitmap, whole.
    QImage blue(40, 20, QImage::Format_RGB32);
    // Pure blue would come back as red if the colour channels were swapped.
    blue.fill(Qt::blue);
    const std::string dib = Path("out.dib");
    ASSERT_TRUE(kit.WriteImage(blue, CPathName::FromNative(dib.c_str())));
    QImageReader back(QString::fromStdString(dib), "bmp");
    const QImage read = back.read();
    EXPECT_EQ(read.size(), QSize(40, 20));
    EXPECT_EQ(read.pixelColor(10, 10), QColor(Qt::blue));
}

TEST_F(ImagingKitFilterTest, AFileTheReaderRefusesIsNamedInTheKitsMessageOnce) {
    QFile whole(QString::fromStdString(SavePng("whole.kit", 300, 200, 0)));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    // The file is closed when the lambda returns, so its data is written out before the name is
    // used.
    const auto write = [this](const std::string& name, const QByteArray& data) {
        QFile file(QString::fromStdString(Path(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
        return Path(name);
    };
    // Half a PNG still begins with the PNG signature, so it is recognised and then fails as
    // damaged, while plain text matches no format at all.
    const struct {
        std::string file;
        const char* told;
    } cases[] = {
        {write("truncated.kit", bytes.left(bytes.size() / 2)), " is damaged: its data ends early or holds no picture."},
        {write("text.kit", "Not a picture at all.\n"), " is in a format the imaging library does not read."},
    };
    for (const auto& c : cases) {
        // A bad file still gets a handle; the failure shows only when the picture is loaded.
        const int handle = Manager().AcquirePicture("", 0, c.file, 0, 0);
        ASSERT_NE(handle, 0);
        // Each redraw fails again, but the user must be told just once.
        for (int redraw = 0; redraw < 3; ++redraw)
            EXPECT_FALSE(Manager().LoadForDisplay(handle)) << c.file;
        const std::vector<std::string> told = Messages();
        ASSERT_EQ(told.size(), 1u) << c.file;
        EXPECT_EQ(told[0], "The picture " + c.file + c.told);
        Manager().ReleaseUse(handle, 0, false, false);
    }
    // The undamaged file under the same extension loads without a message, so the refusals above
    // come from the data and not from the .kit name.
    const int handle = Manager().AcquirePicture("", 0, Path("whole.kit"), 0, 0);
    EXPECT_TRUE(Manager().LoadForDisplay(handle));
    EXPECT_TRUE(Messages().empty());
    Manager().ReleaseUse(handle, 0, false, false);
}

} // namespace
