/*
 * Loads pictures, cursors and menus from a resource module filled in memory, and checks what the
 * caller gets when an entry is absent or malformed. Each test stores raw data under a type and a
 * number, then asks for the finished Qt object by the same number.
 */
#include "foundation/resource_module.h"
#include "platform/resources/resource_pictures.h"

#include <QBuffer>
#include <QImage>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

CByteBuffer Png(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    CByteBuffer result;
    // The length is passed because PNG data holds zero bytes.
    result.Append(bytes.constData(), static_cast<int>(bytes.size()));
    return result;
}

class ResourcePicturesTest : public ::testing::Test {
protected:
    CResourceModule m_module;
};

} // namespace

TEST_F(ResourcePicturesTest, ImagesAndCursors) {
    m_module.SetData(CResourceModule::TYPE_BITMAP, 7, Png(30, 20));
    m_module.SetData(CResourceModule::TYPE_CURSOR, 8, Png(16, 16));
    m_module.SetData(CResourceModule::TYPE_CURSOR_HOT_SPOT, 8, CByteBuffer("3 5"));
    m_module.SetData(CResourceModule::TYPE_CURSOR, 9, Png(16, 16));
    // A hot spot is text, x then y. Here x is 40 in a picture 16 wide, so the centre, 8 and 8, is
    // used instead.
    m_module.SetData(CResourceModule::TYPE_CURSOR_HOT_SPOT, 9, CByteBuffer("40 2"));
    m_module.SetData(CResourceModule::TYPE_BITMAP, 10, CByteBuffer("not a picture"));

    EXPECT_EQ(ResourceImage(&m_module, 7).size(), QSize(30, 20));
    EXPECT_TRUE(ResourceImage(&m_module, 10).isNull());
    EXPECT_TRUE(ResourceImage(&m_module, 11).isNull());
    EXPECT_EQ(ResourceCursor(&m_module, 8).hotSpot(), QPoint(3, 5));
    EXPECT_EQ(ResourceCursor(&m_module, 9).hotSpot(), QPoint(8, 8)) << "a hot spot outside the picture: its centre";
    EXPECT_EQ(ResourceCursor(&m_module, 11, Qt::IBeamCursor).shape(), Qt::IBeamCursor);
}

TEST_F(ResourcePicturesTest, Menus) {
    // Each line is a label, a tab and a command number, which ends up in the action's data. A lone
    // hyphen is a separator; a label with no number opens a submenu, and the lines indented by
    // four blanks below it are its entries. So four lines give three top actions.
    m_module.SetData(CResourceModule::TYPE_MENU, 128, CByteBuffer("&New\t57600\n-\nRecent\n    a.tex\t6479\n"));
    // An indented line with no submenu above it makes the load fail, and the menu stays empty.
    m_module.SetData(CResourceModule::TYPE_MENU, 129, CByteBuffer("    broken\t1\n"));
    QMenu menu;
    ASSERT_TRUE(LoadResourceMenu(&m_module, 128, menu));
    const QList<QAction*> actions = menu.actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("&New"));
    EXPECT_EQ(actions[0]->data().toUInt(), 57600u);
    EXPECT_TRUE(actions[1]->isSeparator());
    ASSERT_TRUE(actions[2]->menu());
    EXPECT_EQ(actions[2]->menu()->actions().at(0)->data().toUInt(), 6479u);

    QMenu other;
    EXPECT_FALSE(LoadResourceMenu(&m_module, 129, other));
    EXPECT_FALSE(LoadResourceMenu(&m_module, 130, other));
    EXPECT_TRUE(other.actions().isEmpty());
}
