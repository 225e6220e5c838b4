/*
 * Tests how a configured outside program is started: ExpandArgumentTemplate turns a template and a
 * file name into separate arguments, and StartExternalCall finds the program and folder by name,
 * asks the user and launches. The fixture points m_services at its own lists, the settings and a
 * launcher that only records, so no process is started. A test fills the lists, queues the
 * presenter's answers, calls Run and then checks m_started and the boxes listed by Shown().
 */
#include "app/program_lists.h"
#include "app/program_messages.h"
#include "app/program_resources.h"
#include "app/program_settings.h"
#include "app/program_settings_fixture.h"
#include "foundation/list_settings.h"
#include "foundation/message_service.h"
#include "foundation/setting_ids.h"
#include "foundation/string_ids.h"
#include "view/external_call_runner.h"

#include <string>
#include <vector>

namespace {

// The length goes along with the pointer, so the copy does not stop at an embedded null character.
std::vector<std::string> Strings(const std::vector<CCharString>& texts) {
    std::vector<std::string> strings;
    for (const CCharString& text : texts)
        strings.emplace_back(text.GetString(), static_cast<size_t>(text.GetLength()));
    return strings;
}

// The argument count follows from the words of the template alone. Spaces, quotes, shell
// characters or a further %f inside the file name must come through as they are, neither split nor
// expanded again.
TEST(ExpandArgumentTemplate, TheFileReferenceStaysOneArgumentWhateverItHolds) {
    struct Case {
        const char* argumentTemplate;
        const char* file;
        std::vector<std::string> arguments;
    };
    // In the second row both words hold %f, so "x y" gives "--in=x y" and "--out=x y.pdf": two
    // arguments, not four. A template without %f drops the file name, and an empty template gives
    // no arguments rather than one empty one.
    const Case cases[] = {
        {"-v %f", "/d/a b.txt", {"-v", "/d/a b.txt"}},
        {"--in=%f --out=%f.pdf", "x y", {"--in=x y", "--out=x y.pdf"}},
        {"\"two words\" %f", "$HOME;rm -rf x", {"two words", "$HOME;rm -rf x"}},
        {"-q", "ignored.txt", {"-q"}},
        {"%f", "\"quoted\" %f", {"\"quoted\" %f"}},
        {"", "a.txt", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Strings(ExpandArgumentTemplate(c.argumentTemplate, c.file)), c.arguments) << c.argumentTemplate;
}

// The program and location lists over the test's settings, with scripted entry editors, a launcher that records
// what it was asked to start and the program's message service, whose boxes the scripted presenter answers.
class ExternalCallRunTest : public SettingsTest {
protected:
    // The base SetUp has to run first, because the pointer g_Settings holds is read here.
    // m_services gets the addresses of the two list members, so a test can change the lists later
    // and the next Run sees it.
    void SetUp() override {
        SettingsTest::SetUp();
        g_MessageService = std::make_unique<CMessageService>(&m_presenter, &m_module);
        m_services.programs = &m_programs;
        m_services.locations = &m_locations;
        m_services.settings = g_Settings.get();
        m_services.documentFolder = PathName("docs/");
        // This launcher reports success every time, so a false result from Run in these tests
        // means that the call ended before the launch.
        m_services.launch = [this](const CCharString& program, const std::vector<CCharString>& arguments) {
            m_started.push_back({program.GetString(), Strings(arguments)});
            return true;
        };
    }
    // The message service was built with pointers to m_presenter and m_module, so it is destroyed
    // before the base class tears down.
    void TearDown() override {
        g_MessageService.reset();
        SettingsTest::TearDown();
    }
    // An entry is a pair of texts under its name, the path first and the argument template second.
    // A second call with the same name replaces the entry.
    void AddProgram(const char* name, const char* path, const char* argumentTemplate) {
        m_programs.m_lists[name] = {path, argumentTemplate};
    }
    bool Run(const char* program, const CCharString& location, const char* file) {
        return StartExternalCall(CExternalCall{program, location, file}, m_services);
    }
    // The presenter's boxes add up over a whole test unless m_shown is cleared, so the sizes
    // compared below are running totals.
    std::vector<std::string> Shown() const {
        std::vector<std::string> texts;
        for (const CMessageBox& box : m_presenter.m_shown)
            texts.emplace_back(box.m_text.GetString());
        return texts;
    }

    struct Started {
        std::string program;
        std::vector<std::string> arguments;
    };
    CListSettings m_programs{SECTION_PROGRAM_LIST, KEY_PROGRAM_LIST_PROGRAM};
    CListSettings m_locations{SECTION_LOCATION_LIST, KEY_LOCATION_LIST_LOCATION};
    CExternalCallServices m_services;
    std::vector<Started> m_started;
};

TEST_F(ExternalCallRunTest, TheDocumentsFolderJoinsTheFileAndTheUserIsAskedOnceNamingTheProgram) {
    AddProgram("show", "/usr/bin/prog", "-v %f");
    m_presenter.m_answers = {BUTTON_YES};
    // This location name selects m_services.documentFolder; m_locations has no entries in this
    // test.
    EXPECT_TRUE(Run("show", ResString(STRING_DOCUMENT_FOLDER_LOCATION), "a b.txt"));
    ASSERT_EQ(m_started.size(), 1u);
    EXPECT_EQ(m_started[0].program, "/usr/bin/prog");
    EXPECT_EQ(m_started[0].arguments, (std::vector<std::string>{"-v", Path("docs/a b.txt")}));
    ASSERT_EQ(Shown().size(), 1u);
    // The question must show the path followed by the expanded arguments, so the user sees the
    // file's full path and not the %f of the template.
    EXPECT_NE(Shown()[0].find("/usr/bin/prog -v " + Path("docs/a b.txt")), std::string::npos) << Shown()[0];

    // m_started keeps the first launch, so a size still at one shows that the second run added
    // none.
    m_presenter.m_answers = {BUTTON_NO};
    EXPECT_FALSE(Run("show", ResString(STRING_DOCUMENT_FOLDER_LOCATION), "a b.txt"));
    EXPECT_EQ(m_started.size(), 1u) << "No starts nothing";
}

TEST_F(ExternalCallRunTest, WithoutAFolderTheFileIsPassedAsTheCallNamesIt) {
    AddProgram("show", "/usr/bin/prog", "%f");
    // The first text of a location entry is its folder. It is given without a trailing slash here,
    // so the join has to supply the separator, while "docs/" in SetUp already ends in one and must
    // not get a second.
    m_locations.m_lists["data"] = {Path("data").c_str(), "txt"};
    struct Case {
        const char* location;
        std::string argument;
    };
    // An empty location and an unknown one both leave the file name bare. An unknown location is
    // no error: the program still starts.
    const Case cases[] = {{"", "a b.txt"}, {"data", Path("data/a b.txt")}, {"unknown", "a b.txt"}};
    for (const Case& c : cases) {
        m_started.clear();
        m_presenter.m_answers = {BUTTON_YES};
        EXPECT_TRUE(Run("show", c.location, "a b.txt"));
        ASSERT_EQ(m_started.size(), 1u);
        EXPECT_EQ(m_started[0].arguments, std::vector<std::string>{c.argument}) << c.location;
    }
}

TEST_F(ExternalCallRunTest, AnUnknownProgramDefinedOnceIsSavedAndNotAskedForAgain) {
    int edited = 0;
    // The callback stands for the dialog: it gets the wanted name already filled in and fixed,
    // adds the path and the template, and accepts by returning true.
    m_services.editProgramEntry = [&edited](CListEntryInput& entry) {
        ++edited;
        EXPECT_TRUE(entry.nameFixed);
        EXPECT_STREQ(entry.name.GetString(), "view");
        entry.first = "/usr/bin/viewer";
        entry.second = "%f";
        return true;
    };
    // The first answer agrees to define the program, the second lets it run.
    m_presenter.m_answers = {BUTTON_YES, BUTTON_YES};
    EXPECT_TRUE(Run("view", "", "a.txt"));
    EXPECT_EQ(edited, 1);
    ASSERT_EQ(Shown().size(), 2u) << "the definition question, then the run's";
    EXPECT_NE(Shown()[0].find("view"), std::string::npos);
    // A second list loaded from g_Settings proves that the definition reached the settings and not
    // just m_programs.
    CListSettings saved(SECTION_PROGRAM_LIST, KEY_PROGRAM_LIST_PROGRAM);
    LoadListSettings(saved, *g_Settings);
    ASSERT_EQ(saved.m_lists.count("view"), 1u);
    EXPECT_STREQ(saved.m_lists["view"][0].GetString(), "/usr/bin/viewer");

    // One answer is enough now, since the entry is found and the definition question is skipped.
    m_presenter.m_answers = {BUTTON_YES};
    EXPECT_TRUE(Run("view", "", "b.txt"));
    EXPECT_EQ(edited, 1);
    EXPECT_EQ(Shown().size(), 3u) << "only the run's question";
    ASSERT_EQ(m_started.size(), 2u);
    EXPECT_EQ(m_started[1].arguments, std::vector<std::string>{"b.txt"});
}

TEST_F(ExternalCallRunTest, AProgramThatStaysUnknownStartsNothing) {
    struct Case {
        const char* what;
        bool installed;
        MessageButton answer;
        const char* definedName;
        size_t boxes;
    };
    // Without an editor there is no point in offering a definition, so no box appears. In the
    // other rows the one box is the definition question, and the run question never follows.
    const Case cases[] = {
        {"no editor installed", false, BUTTON_YES, "view", 0},
        {"the user declines", true, BUTTON_NO, "view", 1},
        {"the editor defines another name", true, BUTTON_YES, "other", 1},
    };
    for (const Case& c : cases) {
        m_programs.m_lists.clear();
        m_presenter.m_shown.clear();
        // The second answer would agree to a run question; it is there so that a wrongly asked one
        // would lead to a launch and be noticed.
        m_presenter.m_answers = {c.answer, BUTTON_YES};
        // The editor is removed first so that a callback from an earlier row cannot serve a row
        // that has none.
        m_services.editProgramEntry = nullptr;
        if (c.installed)
            m_services.editProgramEntry = [&c](CListEntryInput& entry) {
                // The entry comes back under another name, so "view" is still undefined although
                // the editor returned true.
                entry.name = c.definedName;
                entry.first = "/usr/bin/viewer";
                return true;
            };
        EXPECT_FALSE(Run("view", "", "a.txt")) << c.what;
        EXPECT_TRUE(m_started.empty()) << c.what;
        EXPECT_EQ(Shown().size(), c.boxes) << c.what;
        EXPECT_EQ(m_programs.m_lists.count("view"), 0u) << c.what;
    }
}

} // namespace
