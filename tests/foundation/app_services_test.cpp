#include "foundation/app_services.h"
#include "foundation/code_pages.h"
#include "support/fake_app.h"

#include <gtest/gtest.h>

TEST(AppServicesOfCaller, FoldersAndResourcePaths) {
    CFakeApp app;
    app.m_folders[CAppServices::FOLDER_TEMP] = "/tmp/tesvik";
    EXPECT_EQ(AppFolder(&app, CAppServices::FOLDER_TEMP), "/tmp/tesvik");
    EXPECT_EQ(AppFolder(&app, 1), "");
    EXPECT_EQ(AppFolder(nullptr, CAppServices::FOLDER_TEMP), "") << "without an application";

    EXPECT_EQ(ResolveResourcePath(&app, "pictures/a.png"), "pictures/a.png") << "no resource folder";
    app.m_folders[CAppServices::FOLDER_RESOURCES] = "/usr/share/tesvik";
    EXPECT_EQ(ResolveResourcePath(&app, "pictures/a.png"), "/usr/share/tesvik/pictures/a.png");
    app.m_folders[CAppServices::FOLDER_RESOURCES] = "/usr/share/tesvik/";
    EXPECT_EQ(ResolveResourcePath(&app, "a.png"), "/usr/share/tesvik/a.png");
    EXPECT_EQ(ResolveResourcePath(&app, "/home/u/a.png"), "/home/u/a.png");
    EXPECT_EQ(ResolveResourcePath(&app, ""), "");
    EXPECT_EQ(ResolveResourcePath(nullptr, "a.png"), "a.png");
}

TEST(AppServicesOfCaller, CodePages) {
    CFakeApp app;
    app.m_ansiCodePage = 1253;
    app.m_inputCodePage = 1251;
    EXPECT_EQ(AnsiCodePageOf(&app), 1253);
    EXPECT_EQ(InputCodePageOf(&app), 1251);
    EXPECT_EQ(AnsiCodePageOf(nullptr), GetAnsiCodePage());
    EXPECT_EQ(InputCodePageOf(nullptr), GetAnsiCodePage()) << "the ANSI code page without an application";
}

TEST(AppServicesOfCaller, KeyboardFlag) {
    CFakeApp app;
    EXPECT_FALSE(DbcsInputOf(&app));
    app.m_dbcsInput = true;
    EXPECT_TRUE(DbcsInputOf(&app));
    EXPECT_FALSE(DbcsInputOf(nullptr)) << "without an application";
}
