#include "foundation/app_accessors.h"
#include "foundation/code_pages.h"
#include "support/fake_app.h"
#include "support/fake_document.h"
#include "support/fake_view.h"

#include <gtest/gtest.h>

namespace {

CStyleTable* const kStyles = reinterpret_cast<CStyleTable*>(0x3000);
CInputState* const kInputState = reinterpret_cast<CInputState*>(0x4000);

class AppAccessors : public ::testing::Test {
protected:
    CFakeApp m_app;
};

} // namespace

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
