#include "document/objects/device_picture.h"
#include "foundation/char_string.h"
#include "foundation/path_name.h"
#include "graphics/pictures/image_stream_errors.h"
#include "platform/picture_filters/metafile_header.h"
#include "platform/picture_filters/metafile_picture_filter.h"
#include "platform/picture_filters/qt_picture.h"

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// Little-endian bytes of a metafile being made.
class Bytes {
public:
    Bytes& Word(int value) {
        m_bytes.append(char(value & 0xFF)).append(char((value >> 8) & 0xFF));
        return *this;
    }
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
    Bytes records;
    records.Long(5).Word(0x020B).Word(0).Word(0);                      // window origin (y, x)
    records.Long(5).Word(0x020C).Word(500).Word(1000);                 // window extent (y, x)
    records.Long(7).Word(0x02FC).Word(0).Long(0x0000FF).Word(0);       // solid red brush
    records.Long(4).Word(0x012D).Word(0);                              // selected
    records.Long(7).Word(0x041B).Word(500).Word(1000).Word(0).Word(0); // rectangle (bottom, right, top, left)
    records.Long(3).Word(0);                                           // end
    Bytes header;
    const int words = (18 + records.Get().size()) / 2;
    header.Word(1).Word(9).Word(0x300).Long(words).Word(1).Long(7).Word(0);
    Bytes placeable;
    placeable.Long(0x9AC6CDD7).Word(0).Word(0).Word(0).Word(1000).Word(500).Word(1000).Long(0);
    int checksum = 0;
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
    Bytes records;
    records.Long(39).Long(24).Long(1).Long(0).Long(0xFF0000).Long(0); // brush 1: solid blue
    records.Long(37).Long(12).Long(1);                                // selected
    records.Long(43).Long(24).Long(0).Long(0).Long(200).Long(100);    // rectangle
    records.Long(14).Long(cut ? 400 : 20).Long(0).Long(16).Long(20);  // end
    const int size = 108 + records.Get().size();
    Bytes header;
    header.Long(1).Long(108);
    header.Long(0).Long(0).Long(200).Long(100);   // bounds in pixels
    header.Long(0).Long(0).Long(5080).Long(2540); // frame in hundredths of a millimetre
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
        EXPECT_EQ(centre, c.colour) << c.file << " " << centre.name().toStdString();
    }
}

TEST_F(MetafileFilterTest, ShortStrangeAndOverrunningFilesAreRefusedWithTheGeneralMessage) {
    QByteArray fifty = PlaceableRedRectangle().left(50);
    QByteArray noKind(400, 'x');
    // A placeable metafile whose rectangle record claims more words than the file holds.
    QByteArray longRecord = PlaceableRedRectangle();
    longRecord[22 + 18 + 10 + 10 + 14 + 8] = char(0x70);
    const std::string files[] = {Write("fifty.wmf", fifty), Write("text.emf", noKind),
                                 Write("overrun.emf", EnhancedBlueRectangle(true)), Write("overrun.wmf", longRecord)};
    for (const std::string& file : files) {
        std::unique_ptr<CDevicePicture> picture;
        int code = 0;
        EXPECT_FALSE(m_filter.ImportFile(file, picture, code)) << file;
        EXPECT_EQ(picture, nullptr);
        EXPECT_EQ(MapImageStreamError(code), 5401) << file;
    }
    bool vector = false;
    EXPECT_FALSE(m_filter.CheckFileType(CPathName::FromNative(CCharString(files[0].c_str())), vector));
}

TEST(MetafileHeaderTest, RecordsMustEndInsideTheData) {
    const QByteArray whole = EnhancedBlueRectangle();
    const auto* bytes = reinterpret_cast<const unsigned char*>(whole.constData());
    CMetafileHeader header = SniffMetafileFile(bytes, static_cast<size_t>(whole.size()));
    ASSERT_EQ(header.kind, CMetafileHeader::KIND_ENHANCED);
    EXPECT_TRUE(MetafileRecordsAreWhole(header, bytes, static_cast<size_t>(whole.size())));
    // The header saying the data is longer than the file.
    header.dataSize = static_cast<size_t>(whole.size()) + 4;
    EXPECT_FALSE(MetafileRecordsAreWhole(header, bytes, static_cast<size_t>(whole.size())));
}

} // namespace
