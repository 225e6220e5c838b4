/*
 * Tests a document item that holds an outside file: opening it through a verb, following its
 * changes on disk, and painting either its picture or a drawing with icon and name. Hold hands a
 * CEmbeddedFile to the item, which sends its notifications to the fixture's recorder. The tests
 * then change the real file in a temporary folder, let the Qt event loop run until the recorded
 * codes show the change, and compare painted pixels. Hold has to succeed before m_file is used.
 */
#include "compute/engines/mupad/ole_value.h"
#include "compute/engines/mupad/tesvik_cntr_item.h"
#include "foundation/char_string.h"
#include "platform/embedded_file/embedded_file.h"
#include "platform/picture_filters/image_picture_filter.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// A document's item over a file, the notifications it sends recorded; a verb is answered by opening the file, as
// its frame does.
class EmbeddedFileTest : public ::testing::Test {
protected:
    // The recorder writes the outcome of opening the file back into the notification, which is how
    // DoVerb learns whether the verb was carried out. It uses m_file, so a verb may only be sent
    // after Hold.
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        m_item.SetNotificationTarget([this](const std::string& name, CItemNotification& notification) {
            m_names.push_back(name);
            m_codes.push_back(notification.code);
            if (notification.code == CItemNotification::DO_VERB)
                notification.result = m_file->OpenWithProgram();
        });
    }

    QString Path(const QString& name) const { return m_folder.filePath(name); }
    // Truncates and rewrites the file in place, so the path keeps the same file underneath, unlike
    // WriteByRename. The bytes are flushed when the QFile goes out of scope, before the caller
    // goes on.
    static void Write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // A new file renamed over the old one, as programs save.
    void WriteByRename(const QString& path, const QByteArray& bytes) const {
        // The new file lies in the same folder as the old one, since rename works only within one
        // file system; there it replaces the target in a single step and no half-written state can
        // be seen.
        const QString fresh = Path(QStringLiteral(".saving"));
        Write(fresh, bytes);
        ASSERT_EQ(::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(path).constData()), 0);
    }
    static QByteArray Png(int width, int height, QColor colour) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }
    // Ownership passes to the item, so the plain pointer is taken before the move; afterwards
    // m_file is only borrowed.
    bool Hold(const QString& path) {
        auto file = std::make_unique<CEmbeddedFile>(std::vector<const CPictureFilter*>{&m_raster, &m_svg});
        m_file = file.get();
        return m_item.HoldObject(std::move(file), path.toStdString());
    }
    int Count(int code) const { return static_cast<int>(std::count(m_codes.begin(), m_codes.end(), code)); }
    // The target starts white, so a result of white means that nothing was painted at the centre.
    // The painter has to end before the image is read.
    QColor PaintedCentre(QSize size) const {
        QImage target(size, QImage::Format_RGB32);
        target.fill(Qt::white);
        QPainter painter(&target);
        m_file->Paint(painter, QRect(QPoint(0, 0), size));
        painter.end();
        return target.pixelColor(size.width() / 2, size.height() / 2);
    }

    QTemporaryDir m_folder;
    // The embedded file is given pointers to both filters, so they are declared before m_item and
    // destroyed after it.
    CImagePictureFilter m_raster{CCharString("QtImage"), CPictureFilter::DIRECTION_IMPORT};
    CImagePictureFilter m_svg{CCharString("QtSvg"), CPictureFilter::DIRECTION_IMPORT};
    CTesvikCntrItem m_item;
    CEmbeddedFile* m_file = nullptr;
    std::vector<std::string> m_names;
    std::vector<int32_t> m_codes;
};

TEST_F(EmbeddedFileTest, VerbOpensTheFileWithItsUrlAsTheOnlyArgument) {
    // The opener found first on the path records its arguments, one a line.
    const QString bin = Path(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    const QString record = Path(QStringLiteral("opened.txt"));
    const QString opener = bin + QStringLiteral("/xdg-open");
    // QString::arg replaces only %1, the record's path, and leaves %s for the shell's printf.
    // Since the script writes one line for an argument, a file name split at its blanks would show
    // up as several lines.
    Write(opener,
          QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '%1'; done\n").arg(record).toUtf8());
    // Without the execute permission the search along the path would pass over this script.
    QFile(opener).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin) + ":" + oldPath);

    // The leading dash, the blanks and the quotes would trouble a bare command line. As a URL the
    // argument begins with file: and the name becomes -a%20%22b%22%20c.odg.
    const QString path = Path(QStringLiteral("-a \"b\" c.odg"));
    Write(path, "PK\x03\x04 not a picture");
    ASSERT_TRUE(Hold(path));
    EXPECT_FALSE(m_file->HasPicture());
    EXPECT_TRUE(m_item.DoVerb(0, 0x0203));
    qputenv("PATH", oldPath);
    ASSERT_EQ(m_codes, std::vector<int32_t>{CItemNotification::DO_VERB});
    EXPECT_EQ(m_names.front(), m_item.GetItemName());

    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(record); }, 5000));
    // The record exists as soon as the script opens it for its first line, so this gives the
    // script time to finish and any further argument time to appear.
    QTest::qWait(200);
    QFile recorded(record);
    ASSERT_TRUE(recorded.open(QIODevice::ReadOnly));
    EXPECT_EQ(recorded.readAll(), QUrl::fromLocalFile(path).toEncoded() + "\n");
}

TEST_F(EmbeddedFileTest, ARewriteByRenameIsToldOnceAndItsPictureRead) {
    const QString path = Path(QStringLiteral("drawing.png"));
    Write(path, Png(10, 10, Qt::red));
    ASSERT_TRUE(Hold(path));
    ASSERT_TRUE(m_file->HasPicture());
    EXPECT_EQ(PaintedCentre({20, 20}), QColor(Qt::red));

    WriteByRename(path, Png(30, 20, Qt::blue));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Count(CItemNotification::CHANGED) > 0; }, 2000));
    // The first notification ends the wait above; two more settling times give a wrongly repeated
    // one the chance to arrive before the count is checked.
    QTest::qWait(2 * CEmbeddedFile::kSettleMs);
    EXPECT_EQ(Count(CItemNotification::CHANGED), 1);
    EXPECT_EQ(PaintedCentre({20, 20}), QColor(Qt::blue));
    EXPECT_EQ(m_file->NaturalSize(), QSize(30, 20));

    // The renamed file is watched in its turn: a rewrite in place is told too.
    Write(path, Png(5, 5, Qt::green));
    // The codes are not cleared between the steps, so the second change brings the count to 2.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Count(CItemNotification::CHANGED) == 2; }, 2000));
    EXPECT_EQ(PaintedCentre({20, 20}), QColor(Qt::green));
}

TEST_F(EmbeddedFileTest, AFileLeftUnreadableKeepsTheLastGoodPicture) {
    const QString path = Path(QStringLiteral("drawing.png"));
    Write(path, Png(10, 10, Qt::red));
    ASSERT_TRUE(Hold(path));
    // Half written: the reader fails, the picture stays.
    const QByteArray whole = Png(10, 10, Qt::blue);
    Write(path, whole.left(whole.size() / 2));
    // The change is told even though the new bytes give no picture, so a notification does not
    // promise that the painting differs.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Count(CItemNotification::CHANGED) == 1; }, 2000));
    EXPECT_TRUE(m_file->HasPicture());
    EXPECT_EQ(PaintedCentre({20, 20}), QColor(Qt::red));
    Write(path, whole);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Count(CItemNotification::CHANGED) == 2; }, 2000));
    EXPECT_EQ(PaintedCentre({20, 20}), QColor(Qt::blue));
}

TEST_F(EmbeddedFileTest, AFileGoneIsToldAsClosed) {
    const QString path = Path(QStringLiteral("notes.odt"));
    Write(path, "text");
    ASSERT_TRUE(Hold(path));
    ASSERT_TRUE(QFile::remove(path));
    // A removal carries the same CHANGED code as a rewrite; only Exists tells the two apart.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Count(CItemNotification::CHANGED) == 1; }, 2000));
    EXPECT_FALSE(m_file->Exists());
}

TEST_F(EmbeddedFileTest, WhatHasNoCounterpartAnswersFailure) {
    // A file that is not there is refused and the item stays empty, so the same item can hold
    // another file below.
    EXPECT_FALSE(Hold(Path(QStringLiteral("missing.odg"))));
    EXPECT_EQ(m_item.GetItemState(), CTesvikCntrItem::STATE_EMPTY);

    const QString path = Path(QStringLiteral("sheet.ods"));
    Write(path, "cells");
    ASSERT_TRUE(Hold(path));
    EXPECT_FALSE(m_item.CanActivate());
    EXPECT_FALSE(m_item.SetData("text/plain", "x"));
    EXPECT_FALSE(m_item.SetDataFrom("text/plain", "x"));
    COlePropertyRecord call;
    EXPECT_EQ(m_item.GetProperties(&call, 1), CEmbeddedFile::kNoMembers);
    // Neither the refused Hold nor the refused calls send a notification.
    EXPECT_TRUE(m_codes.empty());
}

TEST_F(EmbeddedFileTest, TheDrawingIsGivenAsSvgWithTheIconAndName) {
    const QString path = Path(QStringLiteral("slides.odp"));
    Write(path, "slides");
    ASSERT_TRUE(Hold(path));
    const QByteArray svg = m_file->SvgDrawing();
    EXPECT_TRUE(svg.contains("<svg"));
    EXPECT_TRUE(svg.contains("slides.odp"));
    // Something is drawn where the icon stands.
    const QSize size = m_file->NaturalSize();
    QImage target(size, QImage::Format_RGB32);
    target.fill(Qt::white);
    QPainter painter(&target);
    m_file->Paint(painter, QRect(QPoint(0, 0), size));
    painter.end();
    bool drawn = false;
    for (int y = 0; y < size.height() && !drawn; ++y)
        for (int x = 0; x < size.width() && !drawn; ++x)
            drawn = target.pixelColor(x, y) != QColor(Qt::white);
    EXPECT_TRUE(drawn);
}

} // namespace
