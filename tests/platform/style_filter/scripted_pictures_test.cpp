/*
 * Reads a LaTeX file with one picture frame through the scripted filter, then saves it in two
 * modes and compares how the picture is named on each side. OpenFramed leaves the document in
 * m_opened and its styles in m_styles. Save uses both, so it has to come after an OpenFramed that
 * succeeded.
 */
#include "opened_document_fixture.h"

#include "graphics/store/graphics_store.h"

#include <gtest/gtest.h>
#include <string>

// A document with a picture frame read and saved through the scripted filter, with a graphics store as the program
// gives each document: the records name the picture by alias, the LaTeX written by path.
class ScriptedPicturesTest : public ScriptedFilterTest {
protected:
    bool OpenFramed(const std::string& entries) {
        WriteFile("doc.tex", Line(1, "-", Body(Frame(entries))));
        m_opened = NewOpened();
        // Given before Load, because the alias the test looks for is already in the records once
        // Load returns.
        m_opened->SetGraphicsStore(std::make_unique<CGraphicsStore>(nullptr, nullptr, nullptr, &m_app));
        m_styles = std::make_unique<CDocStyleTable>(m_settings, &m_app);
        CStyleFilterDll filter{&m_app, CCharString("scripted")};
        return m_opened->Load(CPathName(Path("doc.rf").c_str()), CPathName(""), CPathName(""),
                              CPathName(Path("doc.tex").c_str()), &filter, m_styles.get());
    }
    bool Save(const std::string& target, int mode) {
        int status = 0;
        return m_opened->Save(m_styles.get(), CPathName(Path(target).c_str()), CPathName(Path("doc.kept").c_str()),
                              CPathName(Path("doc.auto").c_str()), CCharString("scripted"), false, mode, status);
    }
    static std::string Frame(const std::string& entries) {
        // The entries go inside the \special, after its type, so one helper builds both the input
        // and the expected text.
        return "see \\FRAME{ftbpF}{1in}{1in}{0pt}{}{}{a.png}{\\special{language \"Lumetra\";type \"GRAPHIC\";" +
               entries + "}} here";
    }
};

TEST_F(ScriptedPicturesTest, TheRecordsNameThePictureByAliasAndTheLatexByPath) {
    WriteFile("pics/a.png", "picture");
    ASSERT_TRUE(OpenFramed("filename 'pics/a.png';"));
    const Strings records = Records("MAIN");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_NE(records[0].find(Frame("file_alias \"1\";")), std::string::npos) << records[0];
    // The second mode saves the same open document again, so the first save must leave the records
    // fit for another.
    for (const int mode : {int(CDocContent::SAVE_AS), int(CDocContent::SAVE_FOR_TYPESETTING)}) {
        ASSERT_TRUE(Save("out.tex", mode));
        EXPECT_NE(ReadFile("out.tex").find(Frame("filename 'pics/a.png';")), std::string::npos) << ReadFile("out.tex");
    }
    EXPECT_TRUE(Exists("pics/a.png"));
}
