/*
 * Checks that the startup window takes its size and content from a bitmap in the installed
 * resource module, and that it cannot be created without one. Each test installs a local module
 * and puts the previous one back at the end, because the module is shared by the whole program.
 */
#include "app/program_resources.h"
#include "app/startup_window.h"
#include "foundation/resource_module.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

TEST(StartupWindow, TheWindowTakesThePicturesSize) {
    CResourceModule module;
    const CResourceModule* previous = GetResourceModule();
    SetResourceModule(&module);
    CStartupWnd missing;
    EXPECT_FALSE(missing.Create()) << "no picture, no window";

    QImage image(120, 45, QImage::Format_RGB32);
    image.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    CByteBuffer png;
    png.Append(bytes.constData(), static_cast<int>(bytes.size()));
    // The picture is added to the module that is already installed, so the next window finds it
    // without another SetResourceModule.
    module.SetData(CResourceModule::TYPE_BITMAP, CStartupWnd::IDB_STARTUP, png);

    CStartupWnd window;
    ASSERT_TRUE(window.Create());
    EXPECT_EQ(window.size(), QSize(120, 45));
    // The size is set wrong on purpose. grab paints the window, and painting has to bring it back
    // from 400 by 10 to 120 by 45.
    window.resize(400, 10);
    const QImage painted = window.grab().toImage();
    EXPECT_EQ(window.size(), QSize(120, 45)) << "a window of any size has the picture's size after its paint";
    EXPECT_EQ(painted.pixelColor(5, 5), QColor(Qt::green));
    SetResourceModule(previous);
}

TEST(StartupWindow, TheBuiltLibraryHasAStartupPicture) {
    CResourceModule module;
    CCharString error;
    // The English library made by the build is loaded here, so a missing or unreadable picture in
    // it is caught.
    ASSERT_TRUE(module.LoadFolder(TESVIK_RESOURCE_DIR "/ENU", error)) << error.GetString();
    const CResourceModule* previous = GetResourceModule();
    SetResourceModule(&module);
    CStartupWnd window;
    EXPECT_TRUE(window.Create());
    SetResourceModule(previous);
}
