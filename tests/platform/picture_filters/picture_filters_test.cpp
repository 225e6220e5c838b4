/*
 * Makes small picture files in temporary folders, imports them through the filters, and compares
 * extent, units per inch, failure code and painted pixels with values known from how the files
 * were made. The files come from Qt's own writers, from PNG bytes patched by hand, or from
 * metafile records put together word by word, so a damaged file differs from a sound one in a
 * known place. Importing and painting are separate steps: a raster's pixels are decoded when it is
 * drawn, so damage in them shows after Paint and not in ImportFile's result. The kit tests also go
 * through CGraphicsManager and the message service, to read the text shown for a failed load.
 */
#include "document/objects/device_picture.h"
#include "foundation/char_string.h"
#include "foundation/message_service.h"
#include "foundation/path_name.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "foundation/string_ids.h"
#include "graphics/pictures/graphics_manager.h"
#include "graphics/pictures/image_stream_errors.h"
#include "graphics/pictures/kit_errors.h"
#include "platform/picture_filters/document_picture_filters.h"
#include "platform/picture_filters/drawing_pdf.h"
#include "platform/picture_filters/image_picture_filter.h"
#include "platform/picture_filters/imaging_kit_filter.h"
#include "platform/picture_filters/metafile_header.h"
#include "platform/picture_filters/metafile_picture_filter.h"
#include "platform/picture_filters/picture_decoding.h"
#include "platform/picture_filters/qt_picture.h"
#include "support/settings_fixture.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPdfWriter>
#include <QStandardPaths>
#include <QSvgGenerator>
#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// The CRC of a PNG chunk (its type and data).
quint32 Crc32(const QByteArray& bytes) {
    // PNG's CRC starts from all ones and is inverted at the end; without either step a reader
    // would find the chunk's checksum wrong.
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        // The cast keeps a byte such as 0x89 from being sign-extended to 0xFFFFFF89 where char is
        // signed, which would spoil the upper 24 bits.
        crc ^= static_cast<quint8>(byte);
        // The low bit goes out first. 0u - (crc & 1u) is all ones when that bit is set and 0 when
        // it is clear, so the polynomial is applied without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Gives a test its own temporary folder and one import filter per family of formats. The folder is
// removed with the fixture, after the pictures, which are locals of the tests.
class PictureFilterTest : public ::testing::Test {
protected:
    std::string Path(const char* name) const { return m_folder.filePath(QString::fromLatin1(name)).toStdString(); }
    // The file is closed by its destructor before the caller gets the path, so the result can go
    // straight into ImportFile. EXPECT is used because ASSERT needs a function that returns void.
    std::string Write(const char* name, const QByteArray& bytes) const {
        QFile file(QString::fromStdString(Path(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return Path(name);
    }
    // The format is passed outright, so the bytes written do not depend on the suffix of the name.
    std::string SaveImage(const char* name, const QImage& image, const char* format) const {
        EXPECT_TRUE(image.save(QString::fromStdString(Path(name)), format));
        return Path(name);
    }
    static QImage Filled(int width, int height, QColor colour) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    }
    // The picture drawn onto a white image of the size: the colour at its centre.
    static QColor PaintedCentre(CDevicePicture& picture, QSize size) {
        QImage target(size, QImage::Format_RGB32);
        // A new QImage has undefined pixels. White also makes a draw that left the centre
        // untouched show up as a wrong colour.
        target.fill(Qt::white);
        QPainter painter(&target);
        // The cast to a reference throws when the filter made another kind of picture, which fails
        // the test instead of going on with a null pointer.
        EXPECT_TRUE(dynamic_cast<CQtPicture&>(picture).Paint(painter, QRect(QPoint(0, 0), size)));
        painter.end();
        return target.pixelColor(size.width() / 2, size.height() / 2);
    }

    QTemporaryDir m_folder;
    CImagePictureFilter m_raster{CCharString("QtImage"), CPictureFilter::DIRECTION_IMPORT};
    CImagePictureFilter m_svg{CCharString("QtSvg"), CPictureFilter::DIRECTION_IMPORT};
    CPdfPictureFilter m_pdf{CCharString("Poppler"), CPictureFilter::DIRECTION_IMPORT};
};

TEST_F(PictureFilterTest, RasterPicturesReadAtTheirPixelSizeAndDrawTheirPixels) {
    const std::string files[] = {SaveImage("red.png", Filled(400, 300, Qt::red), "PNG"),
                                 SaveImage("red.jpg", Filled(400, 300, Qt::red), "JPEG")};
    for (const std::string& file : files) {
        std::unique_ptr<CDevicePicture> picture;
        // Starting from -1 proves that a successful import writes 0 into the code.
        int code = -1;
        ASSERT_TRUE(m_raster.ImportFile(file, picture, code)) << file;
        EXPECT_EQ(code, 0);
        EXPECT_EQ(picture->GetWidth(), 400);
        EXPECT_EQ(picture->GetHeight(), 300);
        EXPECT_EQ(picture->GetUnitsPerInch(), 96);
        EXPECT_FALSE(picture->IsVector());
        // Drawn at half its size each way, so the held bytes tell the two ways of decoding apart:
        // 200 * 150 * 4 is 120,000, while the whole picture would take 480,000.
        const QColor centre = PaintedCentre(*picture, QSize(200, 150));
        // JPEG is lossy, so the red may come back slightly off; the bounds leave room for that
        // while still ruling out white and grey.
        EXPECT_GT(centre.red(), 240) << file;
        EXPECT_LT(centre.green(), 20) << file;
        // Decoded at the size drawn, and let go of on request.
        EXPECT_EQ(picture->GetHeldBytes(), size_t{200} * 150 * 4);
        // Only the decoded pixels are dropped here; the picture object stays valid.
        picture->ReleaseHeld();
        EXPECT_EQ(picture->GetHeldBytes(), 0u);
    }
}

TEST_F(PictureFilterTest, ReadingTakesTheHeaderOnlyAndAViewsDrawLeavesTheDecodingToAWorker) {
    const std::string file = SaveImage("photo.png", Filled(400, 300, Qt::red), "PNG");
    std::unique_ptr<CDevicePicture> picture;
    int code = -1;
    ASSERT_TRUE(m_raster.ImportFile(file, picture, code));
    EXPECT_EQ(picture->GetWidth(), 400);
    EXPECT_EQ(picture->GetHeldBytes(), 0u) << "nothing is decoded to read the picture";
    std::vector<const CDevicePicture*> heard;
    // The listener keeps a reference to heard, so it has to be removed before the test returns.
    // The checks between here and RemoveListener are EXPECTs, which do not leave the function
    // early.
    const int listener = PictureDecoding::AddListener([&heard](const CDevicePicture* p) { heard.push_back(p); });
    auto& drawable = dynamic_cast<CQtPicture&>(*picture);
    const QSize shown(200, 150);
    const auto paintReady = [&drawable, shown] {
        QImage target(shown, QImage::Format_RGB32);
        target.fill(Qt::white);
        QPainter painter(&target);
        EXPECT_TRUE(drawable.PaintReady(painter, QRect(QPoint(0, 0), shown)));
        painter.end();
        return target.pixelColor(shown.width() / 2, shown.height() / 2);
    };
    // This first draw finds nothing decoded and is what starts the decoding.
    const QColor placeholder = paintReady();
    EXPECT_TRUE(drawable.IsDecoding());
    EXPECT_NE(placeholder, QColor(Qt::white));
    // Pure red would give a difference of 255 between red and green, a neutral grey gives about 0.
    EXPECT_LT(placeholder.red() - placeholder.green(), 20) << "a grey box, not the picture";
    QElapsedTimer waited;
    waited.start();
    // Nothing else runs this thread's event loop during a test, so events are processed here while
    // the worker's result is awaited. After ten seconds the loop gives up and the next ASSERT
    // fails, instead of the test hanging.
    while (heard.empty() && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    PictureDecoding::RemoveListener(listener);
    // One entry exactly: the listener is told once, and with the pointer of the picture that was
    // drawn.
    ASSERT_EQ(heard, std::vector<const CDevicePicture*>{picture.get()});
    EXPECT_FALSE(drawable.IsDecoding());
    EXPECT_EQ(picture->GetHeldBytes(), size_t(shown.width()) * shown.height() * 4);
    EXPECT_EQ(paintReady().red(), 255);
    EXPECT_FALSE(drawable.IsDecoding()) << "the decoding held serves the next draw";
}

// A PNG whose header says it has the side's pixels each way, its CRC mended.
QByteArray WithSide(QByteArray bytes, quint32 side) {
    // PNG stores its numbers with the high byte first: 30,000 is 0x7530 and becomes 00 00 75 30.
    const char big[4] = {char(side >> 24), char(side >> 16), char(side >> 8), char(side)};
    // After the 8 bytes of signature come the first chunk's length and type, 4 bytes each, so its
    // width lies at 16 and its height at 20. The array was passed by value, so the caller's bytes
    // stay as they were.
    bytes.replace(16, 4, QByteArray(big, 4));
    bytes.replace(20, 4, QByteArray(big, 4));
    // Taken after both sides are replaced, over the 4 bytes of chunk type at 12 and the 13 bytes
    // of header data. The stored CRC follows at 12 + 17 = 29. With the old CRC a reader would
    // refuse the header itself, and the tests would not get as far as the size.
    const quint32 crc = Crc32(bytes.mid(12, 17));
    const char crcBytes[4] = {char(crc >> 24), char(crc >> 16), char(crc >> 8), char(crc)};
    bytes.replace(29, 4, QByteArray(crcBytes, 4));
    return bytes;
}

TEST_F(PictureFilterTest, FilesWhosePixelsAreDamagedReadByTheirHeaderAndFailWhenDecoded) {
    QFile whole(QString::fromStdString(SaveImage("whole.png", Filled(300, 200, Qt::blue), "PNG")));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    const struct {
        std::string file;
        int width;
    } cases[] = {
        {Write("cut.png", bytes.left(bytes.size() / 2)), 300},
        // Its header says 2,000 by 2,000 pixels, which its data falls short of.
        {Write("short.png", WithSide(bytes, 2000)), 2000},
    };
    // Both files keep a sound header, so the import succeeds with the width it states. The failure
    // code stays 0 until Paint needs the pixels, and then turns to PICTURE_CODE_BAD_DATA.
    for (const auto& c : cases) {
        std::unique_ptr<CDevicePicture> picture;
        int code = -1;
        ASSERT_TRUE(m_raster.ImportFile(c.file, picture, code)) << c.file;
        EXPECT_EQ(picture->GetWidth(), c.width);
        EXPECT_EQ(picture->GetFailureCode(), 0);
        QImage target(300, 200, QImage::Format_RGB32);
        target.fill(Qt::white);
        QPainter painter(&target);
        // Paint has to return false and leave the target alone, even though the cut file still
        // holds the data of some upper rows.
        EXPECT_FALSE(dynamic_cast<CQtPicture&>(*picture).Paint(painter, target.rect())) << c.file;
        painter.end();
        EXPECT_EQ(picture->GetFailureCode(), PICTURE_CODE_BAD_DATA) << c.file;
        EXPECT_EQ(target.pixelColor(150, 100), QColor(Qt::white)) << "no part of the picture is drawn";
    }
}

// A PNG is decoded whole before it is scaled: one of 30,000 by 30,000 pixels (3.6 GB decoded) is refused as too
// large by its header, while a photo's 35 megapixels (140 MB decoded, past Qt's own limit of 128 MB) are decoded.
TEST_F(PictureFilterTest, APngTooLargeToDecodeIsRefusedAndAPhotosSizeIsDecoded) {
    QFile whole(QString::fromStdString(SaveImage("small.png", Filled(30, 20, Qt::blue), "PNG")));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    std::unique_ptr<CDevicePicture> picture;
    int code = 0;
    // Only the header is changed: the data is still that of 30 by 20 pixels, so the refusal has to
    // come from the stated size and not from reading pixels.
    EXPECT_FALSE(m_raster.ImportFile(Write("bomb.png", WithSide(whole.readAll(), 30000)), picture, code));
    EXPECT_EQ(code, PICTURE_CODE_TOO_LARGE);
    EXPECT_EQ(picture, nullptr);

    QImage photo(7000, 5000, QImage::Format_RGB32);
    photo.fill(QColor(30, 160, 40, 255));
    const std::string file = SaveImage("photo.png", photo, "PNG");
    // Lets go of the 140 MB source before the import, so that it is not in memory beside the
    // decoded copy.
    photo = QImage();
    ASSERT_TRUE(m_raster.ImportFile(file, picture, code));
    EXPECT_EQ(picture->GetWidth(), 7000);
    const QColor centre = PaintedCentre(*picture, QSize(700, 500));
    EXPECT_EQ(picture->GetFailureCode(), 0);
    // Scaling down ten times each way may round a channel by a step or so, hence the tolerance of
    // 2.
    EXPECT_NEAR(centre.green(), 160, 2);
    EXPECT_EQ(picture->GetHeldBytes(), size_t{700} * 500 * 4) << "held at the size drawn";
}

// A one-bit colour map (what ImageMagick writes for a picture of one colour), a grey and a colour-mapped picture
// drawn smaller than their own size show their colours, not their indexes.
TEST_F(PictureFilterTest, ColourMappedAndOneBitPicturesDrawInTheirColoursAtAnySize) {
    QImage oneBit(400, 300, QImage::Format_Mono);
    // Both entries are the same green, so index 0 and index 1 must look alike; black or white in
    // the result would mean that the indexes were drawn without the table.
    oneBit.setColorTable({qRgb(0, 128, 0), qRgb(0, 128, 0)});
    oneBit.fill(0);
    QImage mapped = Filled(400, 300, QColor(200, 30, 30)).convertToFormat(QImage::Format_Indexed8);
    QImage grey(400, 300, QImage::Format_Grayscale8);
    grey.fill(QColor(90, 90, 90));
    const struct {
        std::string file;
        QColor colour;
    } cases[] = {
        {SaveImage("green.png", oneBit, "PNG"), QColor(0, 128, 0)},
        {SaveImage("mapped.png", mapped, "PNG"), QColor(200, 30, 30)},
        {SaveImage("mapped.bmp", mapped, "BMP"), QColor(200, 30, 30)},
        {SaveImage("grey.png", grey, "PNG"), QColor(90, 90, 90)},
    };
    for (const auto& c : cases) {
        // A smaller size of the same 4:3 shape, the picture's own size, and 77 by 31, which
        // stretches it unevenly. The picture is imported anew for each size, so pixels held from
        // an earlier draw cannot serve a later one.
        for (const QSize size : {QSize(192, 144), QSize(400, 300), QSize(77, 31)}) {
            std::unique_ptr<CDevicePicture> picture;
            int code = -1;
            ASSERT_TRUE(m_raster.ImportFile(c.file, picture, code)) << c.file;
            QImage target(size, QImage::Format_RGB32);
            target.fill(Qt::white);
            QPainter painter(&target);
            ASSERT_TRUE(dynamic_cast<CQtPicture&>(*picture).Paint(painter, target.rect())) << c.file;
            painter.end();
            // The whole area is counted, because a fault in handling the colour table may show as
            // stripes or spots that a single pixel at the centre would miss.
            int right = 0;
            for (int y = 0; y < size.height(); ++y) {
                for (int x = 0; x < size.width(); ++x) {
                    const QColor pixel = target.pixelColor(x, y);
                    // The comparison adds 1 or 0. A channel may be off by up to 7, which covers
                    // rounding in the conversion and the scaling.
                    right += std::abs(pixel.red() - c.colour.red()) < 8 &&
                             std::abs(pixel.green() - c.colour.green()) < 8 &&
                             std::abs(pixel.blue() - c.colour.blue()) < 8;
                }
            }
            // At 77 by 31 there are 2,387 pixels and 2,267 must match, so up to 120 may differ,
            // for instance along blended edges.
            EXPECT_GE(right, size.width() * size.height() * 95 / 100) << c.file << " at " << size.width();
        }
    }
}

TEST_F(PictureFilterTest, BadFilesAreRefusedWithTheirCode) {
    const std::string cases[] = {
        Write("text.png", "This is a text file, not a picture.\n"),
        Write("empty.png", ""),
    };
    for (const std::string& file : cases) {
        std::unique_ptr<CDevicePicture> picture;
        // Starting from 0 shows that the refusal sets the code; a filter that only returned false
        // would fail the next check.
        int code = 0;
        EXPECT_FALSE(m_raster.ImportFile(file, picture, code)) << file;
        EXPECT_EQ(code, PICTURE_CODE_BAD_DATA) << file;
        EXPECT_EQ(picture, nullptr);
    }
    std::unique_ptr<CDevicePicture> picture;
    int code = 0;
    // An unfinished tag is no well-formed XML, and the PDF below has a version line but no
    // objects. Both are refused at import, unlike a raster with damaged pixels, which fails only
    // when it is drawn.
    EXPECT_FALSE(m_svg.ImportFile(Write("bad.svg", "<svg"), picture, code));
    EXPECT_EQ(code, PICTURE_CODE_BAD_DATA);
    EXPECT_FALSE(m_pdf.ImportFile(Write("bad.pdf", "%PDF-1.4 nothing"), picture, code));
    EXPECT_EQ(code, PICTURE_CODE_BAD_DATA);
}

TEST_F(PictureFilterTest, DrawingsAreDrawnAsVectorsAtTheirExtent) {
    std::unique_ptr<CDevicePicture> picture;
    int code = -1;
    ASSERT_TRUE(m_svg.ImportFile(Write("green.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='120' height='80'>"
                                                    "<rect width='120' height='80' fill='#00ff00'/></svg>"),
                                 picture, code));
    EXPECT_EQ(picture->GetWidth(), 120);
    EXPECT_EQ(picture->GetHeight(), 80);
    EXPECT_TRUE(picture->IsVector());
    // Drawn at five times its extent, the colour still matches exactly: the shapes are rendered at
    // the target's size. No pixels are kept afterwards, so the held bytes are 0.
    EXPECT_EQ(PaintedCentre(*picture, QSize(600, 400)), QColor(0, 255, 0));
    EXPECT_EQ(picture->GetHeldBytes(), 0u);
    // Without a size or a view box the extent is 0 by 0.
    ASSERT_TRUE(m_svg.ImportFile(Write("bare.svg", "<svg xmlns='http://www.w3.org/2000/svg'><circle r='5'/></svg>"),
                                 picture, code));
    // The import still succeeds, so a width and height of 0 are results that code dividing by the
    // extent has to be ready for.
    EXPECT_EQ(picture->GetWidth(), 0);
    EXPECT_EQ(picture->GetHeight(), 0);
}

TEST_F(PictureFilterTest, APdfShowsItsFirstPageAtThePagesSize) {
    const QString file = QString::fromStdString(Path("page.pdf"));
    {
        // The block ends the painter first and then the writer, in reverse order of declaration.
        // The PDF is complete only after that, so the import has to come after the block.
        QPdfWriter writer(file);
        writer.setPageSize(QPageSize(QSizeF(144, 72), QPageSize::Point));
        // Without margins the painter's area is the whole page, so the blue reaches the page's
        // edges.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        painter.fillRect(QRect(QPoint(0, 0), QSize(writer.width(), writer.height())), Qt::blue);
    }
    std::unique_ptr<CDevicePicture> picture;
    int code = -1;
    ASSERT_TRUE(m_pdf.ImportFile(file.toStdString(), picture, code));
    // Two inches by one, in hundredths of a point.
    EXPECT_EQ(picture->GetWidth() / picture->GetUnitsPerInch(), 2);
    // 72 points are 7,200 hundredths of a point, and 7,200 of these make an inch, giving 1. The
    // division is of integers: a small surplus passes, but a page one unit short would give 0.
    EXPECT_EQ(picture->GetHeight() / picture->GetUnitsPerInch(), 1);
    const QColor centre = PaintedCentre(*picture, QSize(192, 96));
    EXPECT_LT(centre.red(), 20);
    EXPECT_GT(centre.blue(), 240);
}

TEST_F(PictureFilterTest, ADrawingIsExportedAsAPdfPageOfItsExtent) {
    EXPECT_TRUE(m_svg.IsExportTarget(CCharString("pdf")));
    // The suffix is given in capitals here and in small letters above, and both are taken as the
    // same format.
    EXPECT_EQ(m_svg.GetExportSourceForm(CCharString("PDF")), CPictureFilter::EXPORT_ENHANCED_METAFILE);
    EXPECT_FALSE(m_raster.IsExportTarget(CCharString("pdf")));
    // Five centimetres by two, red on its left half and blue on its right.
    QByteArray svg;
    {
        // The painter, the generator and the buffer end with this block, in that order, and only
        // then does svg hold the finished drawing.
        QBuffer buffer(&svg);
        ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        // At 2,540 per inch one unit is a hundredth of a millimetre, so 5,000 by 2,000 is 50 by 20
        // millimetres. The view box maps each unit drawn to ten of these: the red, 250 wide,
        // covers 25 millimetres.
        generator.setResolution(2540);
        generator.setSize(QSize(5000, 2000));
        generator.setViewBox(QRect(0, 0, 500, 200));
        QPainter painter(&generator);
        painter.fillRect(QRect(0, 0, 250, 200), Qt::red);
        painter.fillRect(QRect(250, 0, 250, 200), Qt::blue);
    }
    const std::string file = Path("drawing.pdf");
    // The extent is in hundredths of a millimetre, as in the generator's size: 5,000 / 2,540 * 72
    // gives 141.73 points.
    ASSERT_TRUE(WriteDrawingPdf(svg, 5000, 2000, file));
    std::unique_ptr<CDevicePicture> picture;
    int code = -1;
    ASSERT_TRUE(m_pdf.ImportFile(file, picture, code));
    // Hundredths of a point: 5 cm is 141.73 points, 2 cm 56.69; the page is given in whole points.
    EXPECT_NEAR(picture->GetWidth(), 14173, 50);
    // Rounding to whole points gives 142 by 57, that is 14,200 by 5,700, off by 27 and 31, so the
    // tolerance of 50 covers it.
    EXPECT_NEAR(picture->GetHeight(), 5669, 50);
    QImage target(QSize(500, 200), QImage::Format_RGB32);
    target.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&target);
        ASSERT_TRUE(dynamic_cast<CQtPicture&>(*picture).Paint(painter, target.rect()));
    }
    // One point in each half is checked, so a page that was mirrored, shifted by half or filled
    // with one colour would fail.
    EXPECT_EQ(target.pixelColor(100, 100), QColor(Qt::red));
    EXPECT_EQ(target.pixelColor(400, 100), QColor(Qt::blue));

    // A drawing that is none, or an empty extent, writes nothing and leaves the file there as it was.
    const std::string kept = Write("kept.pdf", "the file before");
    EXPECT_FALSE(WriteDrawingPdf(QByteArray("<svg"), 5000, 2000, kept));
    EXPECT_FALSE(WriteDrawingPdf(svg, 0, 2000, kept));
    QFile before(QString::fromStdString(kept));
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    EXPECT_EQ(before.readAll(), QByteArray("the file before"));
    EXPECT_FALSE(WriteDrawingPdf(svg, 5000, 2000, Path("no-such-folder/drawing.pdf")));
}

TEST_F(PictureFilterTest, PostScriptIsConvertedSafelyAndStoppedAtItsTimeLimit) {
    // The conversion runs an outside program; on a machine without it the test is skipped and not
    // counted as failed.
    if (QStandardPaths::findExecutable(QStringLiteral("gs")).isEmpty())
        GTEST_SKIP() << "Ghostscript is not installed";
    // The last argument limits the time a conversion may take. The endless file below runs into
    // it.
    CPostScriptPictureFilter postscript(CCharString("Ghostscript"), CPictureFilter::DIRECTION_IMPORT, 3000);
    std::unique_ptr<CDevicePicture> picture;
    int code = -1;
    ASSERT_TRUE(postscript.ImportFile(Write("box.eps", "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 72 36\n"
                                                       "1 0 0 setrgbcolor 0 0 72 36 rectfill showpage\n"),
                                      picture, code));
    // The bounding box of 72 by 36 points becomes 7,200 by 3,600, in hundredths of a point as for
    // a PDF.
    EXPECT_EQ(picture->GetWidth(), 7200);
    EXPECT_EQ(picture->GetHeight(), 3600);
    EXPECT_GT(PaintedCentre(*picture, QSize(96, 48)).red(), 240);

    // A file that never ends is stopped; one that reads other files is refused.
    QElapsedTimer timer;
    timer.start();
    // In PostScript an empty procedure under loop repeats for ever, so this import can return only
    // because the conversion is stopped.
    EXPECT_FALSE(postscript.ImportFile(Write("loop.ps", "%!PS\n{ } loop\n"), picture, code));
    EXPECT_EQ(code, PICTURE_CODE_TOO_SLOW);
    EXPECT_LT(timer.elapsed(), 10000);
    // The temporary folder is Ghostscript's own to read; a file elsewhere is not.
    EXPECT_FALSE(postscript.ImportFile(
        Write("reads.ps", "%!PS\n(/etc/passwd) (r) file 100 string readstring pop pop showpage\n"), picture, code));
    EXPECT_EQ(code, PICTURE_CODE_BAD_DATA);
}

// Sets up a program folder, a temporary folder and one filter entry in the test's own settings,
// then lets the manager be made at first use. That order matters: the manager is built on top of
// all three.
class ImagingKitFilterTest : public OwnSettingsTest {
protected:
    void SetUp() override {
        OwnSettingsTest::SetUp();
        std::filesystem::create_directories(Path("program"));
        std::filesystem::create_directories(Path("temp"));
        // The kit's entries are kept only when their library lies in the program folder.
        std::ofstream(Path("program/kit.so")) << "";
        // Registers a filter for the suffix .kit, with kit.so as its library. The damaged files of
        // the refusal test bear that suffix, and the entry has to be written before Manager() is
        // first called.
        CSettingsKey key(SECTION_PICTURE_IMPORT_FILTERS, 0);
        key.SetKeyName("KitPicture");
        ASSERT_TRUE(
            Settings().WriteValue(key, CCharString("Kit picture,G,kit.so,I,AccuSoft,.kit"), SETTINGS_LEVEL_USER));
    }
    void TearDown() override {
        // The manager holds pointers to the settings and the message service, so it has to go
        // before the base class takes its fixture down.
        m_manager.reset();
        OwnSettingsTest::TearDown();
    }
    CGraphicsManager& Manager() {
        if (!m_manager) {
            // Only the filter factory is set; the platform's other members keep their defaults.
            CGraphicsPlatform platform;
            platform.makeFilter = MakeImagePictureFilter;
            m_manager = std::make_unique<CGraphicsManager>(PathName("program/"), Path("temp"), platform, &Settings(),
                                                           &m_messages);
        }
        return *m_manager;
    }
    std::string SavePng(const std::string& name, int width, int height, int dotsPerMetre) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::green);
        // With 0 the image keeps QImage's default resolution. Otherwise the PNG carries the given
        // value, from which the units per inch are later worked out.
        if (dotsPerMetre > 0) {
            image.setDotsPerMeterX(dotsPerMetre);
            image.setDotsPerMeterY(dotsPerMetre);
        }
        EXPECT_TRUE(image.save(QString::fromStdString(Path(name)), "PNG"));
        return Path(name);
    }
    std::vector<std::string> Messages() {
        // Pending updates are run first, so that messages still waiting reach the presenter. The
        // list is cleared afterwards, so a call returns only what has come since the one before.
        m_messages.ProcessPendingUpdates(2);
        std::vector<std::string> texts;
        for (const CMessageBox& box : m_presenter.m_shown)
            texts.emplace_back(box.m_text.GetString());
        m_presenter.m_shown.clear();
        return texts;
    }

    CMessageService m_messages{&m_presenter, &m_module};
    // Declared after m_messages, and so destroyed before it, should TearDown not have released it
    // already.
    std::unique_ptr<CGraphicsManager> m_manager;
};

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
    // The reader's error goes through two tables, first to a kit code and then to a message
    // number. A missing file and a device error share one code and so one message.
    for (const auto& c : cases) {
        EXPECT_EQ(KitCodeOfReaderError(c.error), c.code) << c.error;
        EXPECT_EQ(KitErrorMessage(c.code), c.message) << c.error;
    }
    // Pins the table's numbers, which a renumbering of the messages would break. A code with no
    // message of its own, such as -9, gives 0.
    EXPECT_EQ(MSG_KIT_FAILED, 5700);
    EXPECT_EQ(KitErrorMessage(-3350), 5831);
    EXPECT_EQ(KitErrorMessage(-9), 0);
    EXPECT_EQ(KitErrorMessage(KIT_ERROR_NO_MEMORY), MSG_KIT_NO_MEMORY);
}

TEST(KitErrorTest, ResolutionsPerMetreBecomeUnitsPerInchAsTheKitConvertsThem) {
    // Pixels per metre times 0.0254, rounded: 11,811 gives 299.9994 and so 300, and 2,835 gives
    // 72.009 and so 72. When one direction is 0 the other is used, and when both are 0 the result
    // is 96.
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
    // Starts from 1, so the 0 checked below has to come from the import.
    int code = 1;
    ASSERT_TRUE(kit.ImportFile(SavePng("fine.png", 600, 300, 11811), picture, code));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(picture->GetWidth(), 600);
    EXPECT_EQ(picture->GetHeight(), 300);
    EXPECT_EQ(picture->GetUnitsPerInch(), 300);
    // At 300 per inch the picture is two inches wide in a new frame.
    EXPECT_FALSE(picture->IsVector());

    // Matching ignores case, as PNG beside png shows. The refused list below includes formats the
    // program can read but not write here, and the empty suffix.
    for (const char* offered : {"bmp", "jpg", "png", "dib", "PNG"})
        EXPECT_TRUE(kit.IsExportTarget(CCharString(offered))) << offered;
    for (const char* refused : {"gif", "svg", "tif", "pdf", ""})
        EXPECT_FALSE(kit.IsExportTarget(CCharString(refused))) << refused;
    EXPECT_EQ(kit.GetExportSourceForm(CCharString("png")), CPictureFilter::EXPORT_HELD);

    // A DIB is written as a Windows bitmap, whole.
    QImage blue(40, 20, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    const std::string dib = Path("out.dib");
    ASSERT_TRUE(kit.WriteImage(blue, CPathName::FromNative(dib.c_str())));
    // The format is named because the suffix .dib need not lead the reader to it. Reading the file
    // as a bmp also proves that it starts with a full bitmap file header.
    QImageReader back(QString::fromStdString(dib), "bmp");
    const QImage read = back.read();
    EXPECT_EQ(read.size(), QSize(40, 20));
    EXPECT_EQ(read.pixelColor(10, 10), QColor(Qt::blue));
}

TEST_F(ImagingKitFilterTest, AFileTheReaderRefusesIsNamedInTheKitsMessageOnce) {
    // The bytes are those of a PNG under the suffix .kit; the suffix picks the filter and the
    // content decides how it is read.
    QFile whole(QString::fromStdString(SavePng("whole.kit", 300, 200, 0)));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    const auto write = [this](const std::string& name, const QByteArray& data) {
        QFile file(QString::fromStdString(Path(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
        return Path(name);
    };
    const struct {
        std::string file;
        const char* told;
    } cases[] = {
        {write("truncated.kit", bytes.left(bytes.size() / 2)), " is damaged: its data ends early or holds no picture."},
        {write("text.kit", "Not a picture at all.\n"), " is in a format the imaging library does not read."},
    };
    // The first file still begins with PNG's signature and so counts as damaged; the second is not
    // recognised at all and gets the message about its format.
    for (const auto& c : cases) {
        // Acquiring gives a valid handle even for a bad file, as the failure comes only with the
        // load. The handle is handed back through ReleaseUse at the end of the round.
        const int handle = Manager().AcquirePicture("", 0, c.file, 0, 0);
        ASSERT_NE(handle, 0);
        // A view would ask again at each redraw. All three loads fail, yet the one message
        // expected below shows that the failure is told only the first time.
        for (int redraw = 0; redraw < 3; ++redraw)
            EXPECT_FALSE(Manager().LoadForDisplay(handle)) << c.file;
        const std::vector<std::string> told = Messages();
        ASSERT_EQ(told.size(), 1u) << c.file;
        EXPECT_EQ(told[0], "The picture " + c.file + c.told);
        Manager().ReleaseUse(handle, 0, false, false);
    }
    // The undamaged file takes the same path under the same suffix, which shows that the refusals
    // above come from the content and not from the filter entry.
    const int handle = Manager().AcquirePicture("", 0, Path("whole.kit"), 0, 0);
    EXPECT_TRUE(Manager().LoadForDisplay(handle));
    EXPECT_TRUE(Messages().empty());
    Manager().ReleaseUse(handle, 0, false, false);
}

// Little-endian bytes of a metafile being made.
class Bytes {
public:
    // Writes the low 16 bits, low byte first; higher bits are dropped without notice. Returning
    // the object lets a record be written as one chain.
    Bytes& Word(int value) {
        m_bytes.append(char(value & 0xFF)).append(char((value >> 8) & 0xFF));
        return *this;
    }
    // The low word goes first. The 64-bit parameter takes values above the range of int, such as
    // 0x9AC6CDD7, which comes out as D7 CD C6 9A.
    Bytes& Long(int64_t value) { return Word(int(value & 0xFFFF)).Word(int((value >> 16) & 0xFFFF)); }
    Bytes& Append(const QByteArray& more) {
        m_bytes.append(more);
        return *this;
    }
    const QByteArray& Get() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// A Windows metafile of 1000 by 500 logical units filled with a red rectangle, with a placeable header of 1000 units
// per inch: a picture one inch wide and half an inch high.
QByteArray PlaceableRedRectangle() {
    // A record starts with its length in 16-bit words, counting the two of the length itself and
    // the one of the function number. With two parameters that makes 5.
    Bytes records;
    records.Long(5).Word(0x020B).Word(0).Word(0);                      // window origin (y, x)
    records.Long(5).Word(0x020C).Word(500).Word(1000);                 // window extent (y, x)
    // Colours have red in their lowest byte, so 0x0000FF is red here and 0xFF0000 is blue in the
    // enhanced metafile below.
    records.Long(7).Word(0x02FC).Word(0).Long(0x0000FF).Word(0);       // solid red brush
    records.Long(4).Word(0x012D).Word(0);                              // selected
    records.Long(7).Word(0x041B).Word(500).Word(1000).Word(0).Word(0); // rectangle (bottom, right, top, left)
    records.Long(3).Word(0);                                           // end
    Bytes header;
    // The header's 18 bytes and the records' 62 make 80 bytes, or 40 words. The records have to be
    // built first, as the header states this length.
    const int words = (18 + records.Get().size()) / 2;
    // Among these are the header's own length of 9 words, one object for the brush, and 7 as the
    // length of the longest record in words. They have to be kept in step when records are
    // changed.
    header.Word(1).Word(9).Word(0x300).Long(words).Word(1).Long(7).Word(0);
    Bytes placeable;
    placeable.Long(0x9AC6CDD7).Word(0).Word(0).Word(0).Word(1000).Word(500).Word(1000).Long(0);
    int checksum = 0;
    // The checksum is the exclusive or of the first ten words, the 20 bytes written so far; with
    // it the placeable header is 22 bytes long. The casts keep bytes above 0x7F from being
    // sign-extended.
    for (int at = 0; at < 20; at += 2)
        checksum ^=
            static_cast<unsigned char>(placeable.Get()[at]) | static_cast<unsigned char>(placeable.Get()[at + 1]) << 8;
    placeable.Word(checksum);
    return placeable.Append(header.Get()).Append(records.Get()).Get();
}

// An enhanced metafile of a blue rectangle over its bounds of 200 by 100 pixels, on a reference device of 1000 by
// 1000 pixels and 254 by 254 millimetres: 100 pixels per inch. With `cut` its last record says it is longer than
// the file.
QByteArray EnhancedBlueRectangle(bool cut = false) {
    // Here a record starts with its type and its length in bytes, both 32 bits wide: the brush has
    // six such numbers and so says 24.
    Bytes records;
    records.Long(39).Long(24).Long(1).Long(0).Long(0xFF0000).Long(0); // brush 1: solid blue
    records.Long(37).Long(12).Long(1);                                // selected
    records.Long(43).Long(24).Long(0).Long(0).Long(200).Long(100);    // rectangle
    // The end record starts at byte 168 of 188. With 400 as its length it would run to byte 568,
    // while the size in the header stays right, so only a walk over the records can find the
    // overrun.
    records.Long(14).Long(cut ? 400 : 20).Long(0).Long(16).Long(20);  // end
    const int size = 108 + records.Get().size();
    Bytes header;
    header.Long(1).Long(108);
    header.Long(0).Long(0).Long(200).Long(100);   // bounds in pixels
    // 5,080 hundredths of a millimetre are 2 inches, which over 200 pixels gives the same 100 per
    // inch as the device's 1,000 pixels over 254 millimetres. The two have to agree.
    header.Long(0).Long(0).Long(5080).Long(2540); // frame in hundredths of a millimetre
    // The 5 counts this header along with the four records after it. The 2 counts the brush and
    // the handle at index 0, which the format reserves.
    header.Long(0x464D4520).Long(0x10000).Long(size).Long(5).Word(2).Word(0);
    header.Long(0).Long(0).Long(0);                           // description, palette
    header.Long(1000).Long(1000).Long(254).Long(254);         // reference device: pixels, millimetres
    header.Long(0).Long(0).Long(0).Long(254000).Long(254000); // pixel format, OpenGL, micrometres
    return header.Append(records.Get()).Get();
}

class MetafileFilterTest : public ::testing::Test {
protected:
    std::string Write(const char* name, const QByteArray& bytes) const {
        const QString path = m_folder.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path.toStdString();
    }
    static QColor PaintedCentre(CDevicePicture& picture) {
        // Both test pictures are twice as wide as high, as is this target, and their rectangles
        // fill them, so the centre has to take the rectangle's colour.
        QImage target(200, 100, QImage::Format_RGB32);
        target.fill(Qt::white);
        QPainter painter(&target);
        EXPECT_TRUE(dynamic_cast<CQtPicture&>(picture).Paint(painter, target.rect()));
        painter.end();
        return target.pixelColor(100, 50);
    }

    QTemporaryDir m_folder;
    CNativeMetafileFilter m_filter{CCharString("WMFInternal"), CPictureFilter::DIRECTION_IMPORT};
};

TEST_F(MetafileFilterTest, PlaceableAndEnhancedMetafilesAreDrawnAtTheirHeadersExtent) {
    const struct {
        std::string file;
        int32_t width, height, perInch;
        QColor colour;
    } cases[] = {
        {Write("rectangle.wmf", PlaceableRedRectangle()), 1000, 500, 1000, Qt::red},
        {Write("rectangle.emf", EnhancedBlueRectangle()), 200, 100, 100, Qt::blue},
    };
    for (const auto& c : cases) {
        // Starts as false, so the check after it proves that CheckFileType reports these files as
        // vector pictures.
        bool vector = false;
        EXPECT_TRUE(m_filter.CheckFileType(CPathName::FromNative(CCharString(c.file.c_str())), vector)) << c.file;
        EXPECT_TRUE(vector);
        std::unique_ptr<CDevicePicture> picture;
        int code = -1;
        ASSERT_TRUE(m_filter.ImportFile(c.file, picture, code)) << c.file << " " << code;
        EXPECT_EQ(code, 0);
        EXPECT_EQ(picture->GetWidth(), c.width) << c.file;
        EXPECT_EQ(picture->GetHeight(), c.height) << c.file;
        EXPECT_EQ(picture->GetUnitsPerInch(), c.perInch) << c.file;
        EXPECT_TRUE(picture->IsVector());
        const QColor centre = PaintedCentre(*picture);
        // Compared exactly, as a solid fill drawn without scaling pixels brings no rounding.
        EXPECT_EQ(centre, c.colour) << c.file << " " << centre.name().toStdString();
    }
}

TEST_F(MetafileFilterTest, ShortStrangeAndOverrunningFilesAreRefusedWithTheGeneralMessage) {
    // 22 bytes of placeable header, 18 of metafile header and the first record of 10 make exactly
    // 50: the file breaks off between two records, with no end record.
    QByteArray fifty = PlaceableRedRectangle().left(50);
    QByteArray noKind(400, 'x');
    // A placeable metafile whose rectangle record claims more words than the file holds.
    QByteArray longRecord = PlaceableRedRectangle();
    // The sum skips both headers and the four records before the rectangle, giving 82, the low
    // byte of its length. 7 becomes 0x70, or 112 words: 224 bytes from there, in a file of 102.
    // The sum has to follow any change to the records.
    longRecord[22 + 18 + 10 + 10 + 14 + 8] = char(0x70);
    const std::string files[] = {Write("fifty.wmf", fifty), Write("text.emf", noKind),
                                 Write("overrun.emf", EnhancedBlueRectangle(true)), Write("overrun.wmf", longRecord)};
    for (const std::string& file : files) {
        std::unique_ptr<CDevicePicture> picture;
        int code = 0;
        EXPECT_FALSE(m_filter.ImportFile(file, picture, code)) << file;
        EXPECT_EQ(picture, nullptr);
        // The code itself is not fixed for these files, only that it maps to this one message.
        EXPECT_EQ(MapImageStreamError(code), 5401) << file;
    }
    bool vector = false;
    // files[0] is the 50-byte file: CheckFileType turns it down too, though its placeable header
    // is complete.
    EXPECT_FALSE(m_filter.CheckFileType(CPathName::FromNative(CCharString(files[0].c_str())), vector));
}

TEST(MetafileHeaderTest, RecordsMustEndInsideTheData) {
    const QByteArray whole = EnhancedBlueRectangle();
    const auto* bytes = reinterpret_cast<const unsigned char*>(whole.constData());
    CMetafileHeader header = SniffMetafileFile(bytes, static_cast<size_t>(whole.size()));
    ASSERT_EQ(header.kind, CMetafileHeader::KIND_ENHANCED);
    // The bytes are passed along with the header, as the check walks the records in them.
    EXPECT_TRUE(MetafileRecordsAreWhole(header, bytes, static_cast<size_t>(whole.size())));
    // The header saying the data is longer than the file.
    header.dataSize = static_cast<size_t>(whole.size()) + 4;
    // The records themselves are unchanged and still end at byte 188. The stated 192 alone has to
    // be enough for a refusal.
    EXPECT_FALSE(MetafileRecordsAreWhole(header, bytes, static_cast<size_t>(whole.size())));
}

} // namespace
