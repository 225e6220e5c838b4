#include "foundation/app_accessors.h"
#include "foundation/code_pages.h"
#include "foundation/resource_module.h"
#include "support/fake_app.h"
#include "support/fake_document.h"
#include "support/fake_view.h"

#include <gtest/gtest.h>

namespace {

CStyleTable* const kStyles = reinterpret_cast<CStyleTable*>(0x3000);
CInputState* const kInputState = reinterpret_cast<CInputState*>(0x4000);

class AppAccessors : public ::testing::Test {
protected:
    void SetUp() override {
        m_previousModule = GetResourceModule();
        m_module.SetString(700, "Saved %d pages");
        SetResourceModule(&m_module);
    }
    void TearDown() override { SetResourceModule(m_previousModule); }

    CResourceModule m_module;
    const CResourceModule* m_previousModule = nullptr;
    CFakeApp m_app;
};

} // namespace

TEST_F(AppAccessors, StatusTextsGoToTheMessagePane) {
    SetStatusText("%s at %d", "caret", 4);
    SetStatusText("%s", "");
    SetStatusTextId(700, 3);
    SetStatusTextId(0);
    SetStatusTextId(701);
    SetStatusTextF("plain");
    SetStatusTextF(nullptr);
    const struct {
        const char* text;
        bool clear;
    } expected[] = {{"caret at 4", false}, {"", true}, {"Saved 3 pages", false}, {"", true},
                    {"plain", false},      {"", true}};
    ASSERT_EQ(m_app.m_statusTexts.size(), std::size(expected)) << "a missing string shows nothing";
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(m_app.m_statusTexts[i].pane, 6);
        EXPECT_EQ(m_app.m_statusTexts[i].text, expected[i].text);
        EXPECT_EQ(m_app.m_statusTexts[i].clear, expected[i].clear);
    }
}

TEST(AppAccessorsTable, StatusTextIdsOfEditKinds) {
    const unsigned expected[] = {0, 4132, 4132, 4133, 4134, 4135, 4136, 4137, 4138, 4133, 6317, 0};
    for (int kind = 0; kind <= 11; ++kind)
        EXPECT_EQ(StatusTextIdForKind(kind), expected[kind]) << "kind " << kind;
    EXPECT_EQ(StatusTextIdForKind(-1), 0u);
}

TEST_F(AppAccessors, CursorsAndModalPhaseNest) {
    BeginWaitCursor();
    BeginWaitCursor();
    EndWaitCursor();
    EXPECT_EQ(m_app.m_waitCursor, 1);
    BeginModalUi();
    BeginModalUi();
    EXPECT_EQ(EndModalUi(), 1);
    EXPECT_EQ(EndModalUi(), 0);
}

TEST_F(AppAccessors, ActiveViewAndDocumentQueries) {
    CCharString name("unchanged");
    EXPECT_EQ(ActiveEditorState(), 0);
    EXPECT_EQ(ActiveDocumentStyles(), nullptr);
    EXPECT_FALSE(ActiveDocumentContentName(name));
    EXPECT_TRUE(ActiveDocumentPathName().IsEmpty());

    CFakeView view;
    CFakeDocument document;
    view.m_editorState = 5;
    document.m_styles = kStyles;
    document.m_hasContentName = true;
    document.m_contentName = "MAIN";
    document.m_path = CPathName::FromNative("/home/u/Meeting 10:30.tex");
    m_app.m_activeView = &view;
    m_app.m_activeDocument = &document;
    EXPECT_EQ(ActiveEditorState(), 5);
    EXPECT_EQ(ActiveDocumentStyles(), kStyles);
    EXPECT_TRUE(ActiveDocumentContentName(name));
    EXPECT_EQ(name, "MAIN");
    EXPECT_EQ(ActiveDocumentPathName().Format(PATH_STYLE_UNIX), "/home/u/Meeting 10:30.tex");

    m_app.m_inputState = kInputState;
    EXPECT_EQ(AppCurrentInputState(), kInputState);
    AppSetCurrentStyle(kInputState, true);
    ASSERT_EQ(m_app.m_refreshedStyles.size(), 1u);
    EXPECT_EQ(m_app.m_refreshedStyles[0].first, kInputState);
}

TEST_F(AppAccessors, FoldersFilesAndDocumentPaths) {
    m_app.m_folders[10007] = "/tmp/tesvik";
    m_app.m_userStateFile = "/home/u/.config/tesvik/u.state";
    m_app.m_masters["/d/chapter.tex"] = "/d/book.tex";
    EXPECT_EQ(AppPathSetting(10007), "/tmp/tesvik");
    EXPECT_EQ(AppPathSetting(1), "");
    EXPECT_EQ(AppDefaultPath(), "/home/u/.config/tesvik/u.state");
    EXPECT_EQ(AppDocumentOp("/tmp/new.tex", 10004), 1);
    ASSERT_EQ(m_app.m_documentOps.size(), 1u);
    EXPECT_EQ(m_app.m_documentOps[0].first, "/tmp/new.tex");

    CCharString result;
    EXPECT_TRUE(ResolveDocumentPath("/d/chapter.tex", result));
    EXPECT_EQ(result, "/d/book.tex");
    EXPECT_TRUE(ResolveDocumentPath("/d/other.tex", result));
    EXPECT_EQ(result, "/d/other.tex");
    m_app.m_masters["http://host/chapter.tex"] = "/d/book.tex";
    EXPECT_TRUE(ResolveDocumentPath("http://host/chapter.tex", result));
    EXPECT_EQ(result, "http://host/chapter.tex") << "a URL is not resolved";
    EXPECT_FALSE(ResolveDocumentPath("", result));
}

TEST_F(AppAccessors, KeyboardAndCodePages) {
    int system = 0, input = 0;
    AppInputPair(system, input);
    EXPECT_EQ(system, 1);
    EXPECT_EQ(input, 1);
    m_app.m_dbcsInput = true;
    m_app.m_charsets = {0, 161};
    m_app.m_ansiCodePage = 1253;
    AppInputPair(system, input);
    EXPECT_EQ(input, 161);
    EXPECT_TRUE(AppInputFlag());
    EXPECT_EQ(AnsiCodePage(), 1253);
}

TEST_F(AppAccessors, CataloguesAreLookedUpByResourceId) {
    m_app.m_catalog = {{13005, "Evaluate", 20001, 2}, {13006, "meter", 9001, 1}};
    int value = 0;
    EXPECT_EQ(AppCatalogKeyFromName("Evaluate", 8, value), 20001);
    EXPECT_EQ(value, 2);
    EXPECT_EQ(AppCatalogKeyFromName("meter", 5, value), 0) << "units live in the second catalogue";
    EXPECT_EQ(AppCatalog2KeyFromName("meters", 5, value), 9001) << "the length bounds the name";
    CCharString name;
    EXPECT_TRUE(AppCatalogNameFromKey(20001, name, value));
    EXPECT_EQ(name, "Evaluate");
    EXPECT_FALSE(AppCatalog2NameFromKey(20001, name, value));
    EXPECT_TRUE(AppCatalog2NameFromKey(9001, name, value));
    EXPECT_EQ(name, "meter");
}

TEST(AppAccessorsWithoutApplication, AnswerTheirDefaults) {
    SetStatusText("ignored");
    BeginWaitCursor();
    EXPECT_EQ(EndModalUi(), 0);
    EXPECT_EQ(AppPathSetting(10002), "");
    EXPECT_EQ(AppCurrentInputState(), nullptr);
    EXPECT_FALSE(AppInputFlag());
    int system = 7, input = 8, value = 0;
    AppInputPair(system, input);
    EXPECT_EQ(system, 7) << "the outputs keep what they held";
    EXPECT_EQ(input, 8);
    EXPECT_EQ(AnsiCodePage(), GetAnsiCodePage());
    EXPECT_EQ(AppCatalogKeyFromName("Evaluate", 8, value), 0);
    CCharString result;
    EXPECT_TRUE(ResolveDocumentPath("/d/a.tex", result));
    EXPECT_EQ(result, "/d/a.tex");
}

TEST(StartupFlag, KeepsWhatStartUpSet) {
    SetStartupFlag(true);
    EXPECT_TRUE(GetStartupFlag());
    SetStartupFlag(false);
    EXPECT_FALSE(GetStartupFlag());
}
