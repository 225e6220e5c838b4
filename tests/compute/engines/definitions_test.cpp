/*
 * Runs a computation session against a scripted engine to check how definitions and function names
 * get into the session, the engine and the document's properties, and back out. A test selects an
 * engine, opens a document, stores or restores entries, then compares the logged engine traffic
 * and the property bytes with exact strings. Property 19 holds the definitions, 20 the function
 * names of Maple and 22 those of MuPAD. The order of calls matters: a document opened before an
 * engine is selected has no definition counter, and its definitions reach the engine through
 * ReapplyDefinitions.
 */
#include "compute/engines/engine_session_fixture.h"
#include "foundation/message_box.h"
#include "support/built_keyword_catalog.h"
#include "support/definitions_computation.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// Builds the byte form of a definitions property: a NUL follows each entry, the last one included.
// {"a", "2b"} gives the five bytes a, NUL, 2, b, NUL. The NULs survive because the result is a
// std::string compared by length, not as a C string.
std::string DefinitionsBytes(std::initializer_list<const char*> entries) {
    std::string bytes;
    for (const char* entry : entries) {
        bytes += entry;
        bytes += '\0';
    }
    return bytes;
}

class DefinitionsTest : public EngineSessionTest {
protected:
    // The base SetUp has already made a session without computations; this one replaces it, so the
    // base must run first to prepare the settings, the app and the script it is built from.
    void SetUp() override {
        EngineSessionTest::SetUp();
        m_session = std::make_unique<CComputationSession>(&Settings(), &m_messages, &m_app,
                                                          CTrafficLog::ForProgram(&Settings(), &m_messages, &m_app),
                                                          m_script.Factory(), DefinitionsComputations(m_kinds));
        // The number 5 is why the stored names in these tests begin with q5: the session's name
        // for a document's x is q, the document number, then x.
        m_document.m_id = 5;
        m_document.m_path = PathName("doc.tex");
        // Both options start at always, so a test that does not change them gets no question on
        // opening or saving.
        SetOptions(2, 2);
    }
    // Restoring (0 never, 1 ask, 2 always) and saving (0 never, 1 ask when changed, 2 always).
    void SetOptions(int restore, int save) {
        // The session exists by the time this runs, so writing the settings is not enough; it has
        // to read them again for the new values to count.
        SetSetting(SECTION_COMPUTATION, KEY_COMPUTATION_RESTORE_DEFINITIONS, restore);
        SetSetting(SECTION_COMPUTATION, KEY_COMPUTATION_SAVE_DEFINITIONS, save);
        m_session->ReadUserSettings();
    }
    // The commands the engine ran, without terminator and NUL.
    std::vector<std::string> Commands() const {
        std::vector<std::string> commands;
        // Cuts two bytes from the end, so "q5f:=x^2", a terminator and a NUL come back as
        // "q5f:=x^2". This relies on a run having at least two bytes; with one byte the length
        // would wrap and the run would come back whole.
        for (std::string run : Runs())
            commands.push_back(run.substr(0, run.size() - 2));
        return commands;
    }
    // Tells whether definitions were restored: false when there is nothing to restore, when the
    // user declines, and when no engine is selected.
    bool Open(PropertyDocumentHost& document) {
        return m_session->RestoreDocumentDefinitions(&document, document.m_path, document.m_properties);
    }
    // Returns -1 when the engine has no connection, which keeps that case apart from the 0 of a
    // name the table does not hold. A test expecting 0 therefore also proves that the connection
    // exists.
    int FunctionKind(int engine, const std::string& name, uint16_t docId) {
        CEngineConnection* connection = m_session->FindConnection(engine);
        return connection ? connection->GetFunctionNames().FindKind(name, docId) : -1;
    }

    // Handed to DefinitionsComputations when SetUp builds the session. TearDown resets the session
    // before this member is destroyed.
    std::map<std::string, int> m_kinds;
    PropertyDocumentHost m_document;
};

TEST_F(DefinitionsTest, SavedDefinitionsCarryTheirStyleDigitAndLeaveProceduresOut) {
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    EXPECT_FALSE(Open(m_document));
    // Opening with an engine selected gives the document a counter that starts at 0. Without an
    // engine the count would be -1.
    EXPECT_EQ(m_session->GetDefinitionCount(5), 0);
    // The argument after the text is the style, and the next one is the number a procedure is
    // known by in the engine. The document number comes second to last.
    m_session->StoreDefinition("q5a", DEFINITION_KIND_FUNCTION, "a", 0, 0, 0, 5, false);
    m_session->StoreDefinition("q5b", DEFINITION_KIND_FUNCTION, "b", 2, 0, 0, 5, false);
    m_session->StoreDefinition("q5p", DEFINITION_KIND_PROCEDURE, "p", 1, 7, 0, 5, false);
    // Another document's definition stays out of this one's property.
    m_session->StoreDefinition("q6c", DEFINITION_KIND_FUNCTION, "c", 0, 0, 0, 6, false);
    // Four definitions were stored, but the procedure q5p does not count and q6c belongs to
    // document 6, which leaves a and b.
    EXPECT_EQ(m_session->GetDefinitionCount(5), 2);
    EXPECT_TRUE(m_session->DefinitionsChanged(&m_document));
    EXPECT_TRUE(m_session->SaveDefinitions(m_document.m_properties, &m_document));
    // Style 0 is written without a digit, so "a" stays as it is, while "b" with style 2 becomes
    // "2b".
    EXPECT_EQ(m_document.Property(19), DefinitionsBytes({"a", "2b"}));
    EXPECT_FALSE(m_session->DefinitionsChanged(&m_document));
    // Stopping the engine takes the procedure out of it by its number, and out of the table.
    m_session->StopEngine(CCasSession::ENGINE_MAPLE);
    // The logged line holds the name, a code for the kind and the number. The 7 is the one given
    // to StoreDefinition above; functions and matrices in the other tests are deleted with 0
    // there.
    EXPECT_EQ(m_script.Logged("delete"), std::vector<std::string>{"delete q5p 4 7"});
    EXPECT_EQ(m_session->GetDefinition("q5p"), nullptr);
    // The two functions outlive the engine, which is what lets an engine selected later receive
    // them again.
    EXPECT_EQ(m_session->GetDefinitionCount(5), 2);
}

TEST_F(DefinitionsTest, SavingWithTheDocumentFollowsTheSaveOption) {
    struct Case {
        int option;
        bool changed;
        MessageButton answer;
        bool asked;
        bool saved;
    };
    // With option 1 an unchanged document is neither asked about nor saved. With option 2 the save
    // reports true even though nothing changed.
    const Case cases[] = {
        {0, true, BUTTON_NONE, false, false}, {1, false, BUTTON_NONE, false, false}, {1, true, BUTTON_NO, true, false},
        {1, true, BUTTON_YES, true, true},    {2, false, BUTTON_NONE, false, true},
    };
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    for (const Case& c : cases) {
        // Restoring stays at always, so g=1 is taken in without a question and the answer set
        // below is left for the save.
        SetOptions(2, c.option);
        PropertyDocumentHost document;
        document.m_id = 8;
        document.m_path = PathName("saved.tex");
        document.SetProperty(19, DefinitionsBytes({"g=1"}));
        Open(document);
        if (c.changed)
            m_session->StoreDefinition("q8h", DEFINITION_KIND_FUNCTION, "h=2", 0, 0, 0, 8, false);
        // Cleared after opening, so the count below covers just the boxes shown by the save.
        m_presenter.m_shown.clear();
        m_presenter.m_answers = {c.answer};
        EXPECT_EQ(m_session->StoreDocumentDefinitions(&document, document.m_properties), c.saved) << c.option;
        EXPECT_EQ(m_presenter.m_shown.size(), c.asked ? 1u : 0u) << c.option;
        // The new h=2 reaches the property only in the case that is both changed and saved. After
        // the answer No the bytes are still those of g=1.
        EXPECT_EQ(document.Property(19),
                  c.saved && c.changed ? DefinitionsBytes({"g=1", "h=2"}) : DefinitionsBytes({"g=1"}))
            << c.option;
        // The passes share document number 8, so q8g and q8h have to leave the session before the
        // next pass opens its own document.
        m_session->CloseDocument(&document);
    }
}

TEST_F(DefinitionsTest, StoringAgainRemovesTheOldDefinitionFromTheEngineAndFindLooksUnderTheDocumentName) {
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    Open(m_document);
    m_session->StoreDefinition("q5A", DEFINITION_KIND_MATRIX, "A=1", 0, 0, 0, 5, false);
    m_session->StoreDefinition("q5A", DEFINITION_KIND_FUNCTION, "A=2", 0, 0, 0, 5, false);
    // The delete carries the kind of the definition being replaced: 2 for the matrix, although a
    // function now takes its place. The replacement does not raise the count.
    EXPECT_EQ(m_script.Logged("delete"), std::vector<std::string>{"delete q5A 2 0"});
    EXPECT_EQ(m_session->GetDefinitionCount(5), 1);
    m_session->StoreDefinition("q5x", DEFINITION_KIND_MATRIX, "x=1", 0, 0, 0, 5, false);
    // The second argument is the length of the name. The plain "x" is found through its stored
    // name q5x, so the same lookup for document 6 gives 0.
    EXPECT_EQ(m_session->FindDefinition("x", 1, 5), DEFINITION_KIND_MATRIX);
    EXPECT_EQ(m_session->FindDefinition("x", 1, 6), 0);
    m_session->StoreDefinition("x", DEFINITION_KIND_FUNCTION, "x=3", 0, 0, 0, 0, false);
    // Both x and q5x exist now, and the definition stored under the plain name is the one found,
    // even when asking for document 5.
    EXPECT_EQ(m_session->FindDefinition("x", 1, 5), DEFINITION_KIND_FUNCTION);
    // Clearing the document's definitions tells the engine of each.
    m_script.log.clear();
    m_session->ClearDefinitions(&m_document);
    // q5A is now deleted with 12, the code of a function, since the second store changed its kind.
    // The x stored for document 0 is not the document's and survives.
    EXPECT_EQ(m_script.Logged("delete"), (std::vector<std::string>{"delete q5A 12 0", "delete q5x 2 0"}));
    EXPECT_EQ(m_session->GetDefinitionCount(5), 0);
    EXPECT_NE(m_session->GetDefinition("x"), nullptr);
}

TEST_F(DefinitionsTest, OpeningFollowsTheRestoreOptionAndOnlyYesOrAlwaysSendsCommands) {
    struct Case {
        int option;
        MessageButton answer;
        bool asked;
        bool restored;
    };
    const Case cases[] = {
        {0, BUTTON_NONE, false, false},
        {1, BUTTON_NO, true, false},
        {1, BUTTON_YES, true, true},
        {2, BUTTON_NONE, false, true},
    };
    for (const Case& c : cases) {
        SetOptions(c.option, 2);
        // Selected anew in each pass because the end of the pass stops the engine.
        ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
        PropertyDocumentHost document;
        document.m_id = 3;
        document.m_path = PathName("opened.tex");
        document.SetProperty(19, DefinitionsBytes({"f=x^2", "1v=7"}));
        m_script.log.clear();
        m_presenter.m_shown.clear();
        m_presenter.m_answers = {c.answer};
        EXPECT_EQ(Open(document), c.restored) << c.option;
        // An assertion that ends the test on failure, because the next step reads the first box
        // and there must be one.
        ASSERT_EQ(m_presenter.m_shown.size(), c.asked ? 1u : 0u) << c.option;
        if (c.asked) {
            EXPECT_NE(std::string(m_presenter.m_shown[0].m_text.GetString()).find(Path("opened.tex")),
                      std::string::npos);
        }
        // The style digit is taken off before the command is made: "1v=7" in document 3 is sent as
        // "q3v:=7", and its 1 is kept as the style. The stored text keeps the plain name, as
        // "f=x^2" shows.
        EXPECT_EQ(Commands(),
                  c.restored ? (std::vector<std::string>{"q3f:=x^2", "q3v:=7"}) : std::vector<std::string>{})
            << c.option;
        if (c.restored) {
            EXPECT_EQ(m_session->GetDefinition("q3v")->style, 1);
            EXPECT_EQ(m_session->GetDefinition("q3f")->text, "f=x^2");
            EXPECT_FALSE(m_session->DefinitionsChanged(&document));
        }
        // Saving always never drops definitions the user declined: they stay in the document as they were.
        EXPECT_EQ(m_session->StoreDocumentDefinitions(&document, document.m_properties), c.restored);
        // Where the entries were restored, the save rebuilt these bytes, putting the style digit
        // back in front of v=7. Where they were not, the property was left untouched.
        EXPECT_EQ(document.Property(19), DefinitionsBytes({"f=x^2", "1v=7"})) << c.option;
        m_session->CloseDocument(&document);
        m_session->StopEngine(CCasSession::ENGINE_MAPLE);
    }
}

TEST_F(DefinitionsTest, ADocumentOpenedWithoutAnEngineIsOfferedToTheEngineSelectedLater) {
    m_document.SetProperty(19, DefinitionsBytes({"f=x^2"}));
    EXPECT_FALSE(Open(m_document));
    // No engine was selected at opening, so the document has no counter. The -1 differs from the 0
    // of an opened document without definitions.
    EXPECT_EQ(m_session->GetDefinitionCount(5), -1);
    // Without a counter a save leaves the stored definitions alone.
    EXPECT_FALSE(m_session->StoreDocumentDefinitions(&m_document, m_document.m_properties));
    EXPECT_EQ(m_document.Property(19), DefinitionsBytes({"f=x^2"}));
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MUPAD));
    m_session->ReapplyDefinitions(&m_document);
    EXPECT_EQ(Commands(), std::vector<std::string>{"q5f:=x^2"});
    EXPECT_EQ(m_session->GetDefinitionCount(5), 1);
    // A later engine gets them again, without their being stored twice.
    m_session->StopEngine(CCasSession::ENGINE_MUPAD);
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    m_session->ReapplyDefinitions(&m_document);
    // The log was not cleared in between, so it holds one command from the MuPAD run and one from
    // the Maple run.
    EXPECT_EQ(Commands(), (std::vector<std::string>{"q5f:=x^2", "q5f:=x^2"}));
    EXPECT_EQ(m_session->GetDefinitionCount(5), 1);
}

TEST_F(DefinitionsTest, FunctionNamesInTheDefinitionsPropertyBelongToTheFirstEngine) {
    // The second entry has the form of a function name, recognizable by its arrow, but sits in the
    // definitions property instead of an engine's own one.
    m_document.SetProperty(19, DefinitionsBytes({"f=x^2", "$g(x)\\leftrightarrow$ cos(x)"}));
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MUPAD));
    Open(m_document);
    // The entry is passed over for MuPAD: it is neither put in that engine's table nor sent as a
    // command.
    EXPECT_EQ(FunctionKind(CCasSession::ENGINE_MUPAD, "g", 5), 0);
    EXPECT_EQ(Commands(), std::vector<std::string>{"q5f:=x^2"});
    m_session->CloseDocument(&m_document);
    m_session->StopEngine(CCasSession::ENGINE_MUPAD);
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    // Closing and opening again makes the session read the property a second time, now with Maple
    // selected, and this time g is taken.
    Open(m_document);
    EXPECT_EQ(FunctionKind(CCasSession::ENGINE_MAPLE, "g", 5), CFunctionNameTable::KIND_WITH_ARGUMENTS);
    // A function name can also be found by its engine side: cos is what g stands for, and 3 is its
    // length.
    EXPECT_EQ(m_session->FindDefinition("cos", 3, 5), CFunctionNameTable::KIND_WITH_ARGUMENTS);
}

TEST_F(DefinitionsTest, EachEnginesFunctionNamesAreSavedInItsOwnProperty) {
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    Open(m_document);
    EXPECT_TRUE(m_session->DefineFunctionName("$f(x)$", "sin(x)", "", "", 5, false, ""));
    // Stopping the engine does not lose f: the save further down still writes it, from the table
    // of an engine that is no longer running.
    m_session->StopEngine(CCasSession::ENGINE_MAPLE);
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MUPAD));
    m_session->ReapplyDefinitions(&m_document);
    EXPECT_TRUE(m_session->DefineFunctionName("\\func{h}", "cosh", "", "", 5, false, ""));
    EXPECT_TRUE(m_session->DefinitionsChanged(&m_document));
    // This overload takes the document number. The 2 matches the two function names, one for each
    // engine.
    EXPECT_EQ(m_session->SaveDefinitions(m_document.m_properties, 5), 2);
    // A TeX name in dollars keeps the arrow inside them, with a space before the engine name. A
    // name without dollars, such as the \func{h} below, is joined to the arrow and the engine name
    // directly.
    EXPECT_EQ(m_document.Property(20), DefinitionsBytes({"$f(x)\\leftrightarrow$ sin(x)"}));
    EXPECT_EQ(m_document.Property(22), DefinitionsBytes({"\\func{h}\\leftrightarrowcosh"}));
    EXPECT_EQ(m_document.Property(19), "");
    EXPECT_FALSE(m_session->DefinitionsChanged(&m_document));
    // Each reads back into its own engine's table on a restore.
    m_session->StopEngine(CCasSession::ENGINE_MUPAD);
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    // The session still holds the document's names, so it is closed first; what the lookup finds
    // afterwards was read from the properties.
    m_session->CloseDocument(&m_document);
    Open(m_document);
    EXPECT_EQ(FunctionKind(CCasSession::ENGINE_MAPLE, "f", 5), CFunctionNameTable::KIND_WITH_ARGUMENTS);
}

TEST_F(DefinitionsTest, AFunctionNameIsKeptByTexNameAndEngineNameAndItsStoredFormReadsBack) {
    std::ofstream(Path("lib1")) << "x";
    m_document.m_id = 3;
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    Open(m_document);
    m_script.log.clear();
    // The third and fourth arguments are the packages and the file to read, and the last is the
    // folder in which the relative name lib1 is looked up.
    ASSERT_TRUE(m_session->DefineFunctionName("$f(x)$", "sin(x)", "3", "lib1", 3, false, Path("")));
    CEngineConnection* connection = m_session->FindConnection(CCasSession::ENGINE_MAPLE);
    const CFunctionNameTable& names = connection->GetFunctionNames();
    // One entry answers to two names: the document's own name for f, and sin. Both are kept
    // without the argument list (x).
    EXPECT_EQ(names.FindKind("q3f", 3), CFunctionNameTable::KIND_WITH_ARGUMENTS);
    EXPECT_EQ(names.FindKind("sin", 3), CFunctionNameTable::KIND_WITH_ARGUMENTS);
    CByteBuffer tex;
    ASSERT_TRUE(m_session->LookUpFunctionName("sin", tex, 3));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(tex.GetData()), tex.GetLength()), "f");
    // The binding belongs to document 3, so document 4 does not see it.
    EXPECT_FALSE(m_session->LookUpFunctionName("sin", tex, 4));
    // The engine reads the file, quoted, from the document's folder, then loads the package.
    EXPECT_EQ(Commands(), std::vector<std::string>{"read `" + Path("lib1") + "`"});
    EXPECT_EQ(m_script.Logged("package"), std::vector<std::string>{"package 3"});
    EXPECT_EQ(m_script.Logged("names"), std::vector<std::string>{"names 3 sin"});

    CByteBuffer saved;
    ASSERT_EQ(names.ListForSave(saved, 3), 1);
    const std::string form(reinterpret_cast<const char*>(saved.GetData()), saved.GetLength());
    // The optional parts follow the engine name in a fixed order: " ... " and the file, then "##"
    // and the packages. The file is stored as it was given, not as the full path sent to the
    // engine.
    EXPECT_EQ(form, DefinitionsBytes({"$f(x)\\leftrightarrow$ sin(x) ... lib1##3"}));
    struct Case {
        const char* stored;
        const char* tex;
        const char* engine;
        const char* file;
        const char* packages;
    };
    // The cases leave out the file, the packages or both, and the last one has a space in the file
    // name, which must not end it.
    const Case cases[] = {
        {"$f(x)\\leftrightarrow$ sin(x) ... lib1##3", "$f(x)$", "sin(x)", "lib1", "3"},
        {"$f(x)\\leftrightarrow$ sin(x)", "$f(x)$", "sin(x)", "", ""},
        {"\\func{g}\\leftrightarrowcos##3,5", "\\func{g}", "cos", "", "3,5"},
        {"$\\limfunc{L}\\leftrightarrow$ lim ... a b", "$\\limfunc{L}$", "lim", "a b", ""},
    };
    for (const Case& c : cases) {
        CFunctionNameEntry entry;
        ASSERT_TRUE(CFunctionNameTable::ParseStoredForm(c.stored, entry)) << c.stored;
        EXPECT_EQ(entry.texText, c.tex) << c.stored;
        EXPECT_EQ(entry.engineText, c.engine) << c.stored;
        EXPECT_EQ(entry.file, c.file) << c.stored;
        EXPECT_EQ(entry.packages, c.packages) << c.stored;
        // Writing the parsed entry again must give the same text, so a load followed by a save
        // does not alter the property.
        EXPECT_EQ(CFunctionNameTable::StoredForm(entry), c.stored);
    }
    // A plain definition has no arrow and is refused, which is how the two sorts of entry can
    // share one property. The temporary object merely supplies the entry to be filled.
    EXPECT_FALSE(CFunctionNameTable::ParseStoredForm("f=x^2", *std::make_unique<CFunctionNameEntry>()));
}

TEST_F(DefinitionsTest, PackagesLoadInOrderAndTheMupadEngineReadsItsFileInDoubleQuotes) {
    std::filesystem::create_directories(Path("lib"));
    std::ofstream(Path("lib/tools.mu")) << "x";
    // The library folder is set before the engine is selected, and the file defined below lies
    // inside it and is given by its full path.
    Settings().SetString(SECTION_MAPLE, KEY_MAPLE_LIBRARY_FOLDER, Path("lib").c_str(), SETTINGS_LEVEL_USER);
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MUPAD));
    Open(m_document);
    m_script.log.clear();
    ASSERT_TRUE(m_session->DefineFunctionName("\\func{g}", "gamma2", "3,5", Path("lib/tools.mu"), 5, false, ""));
    EXPECT_EQ(Commands(), std::vector<std::string>{"read(\"" + Path("lib/tools.mu") + "\")"});
    // The list "3,5" is split at the comma and loaded one package at a time, in the order written.
    EXPECT_EQ(m_script.Logged("package"), (std::vector<std::string>{"package 3", "package 5"}));
    // The same TeX name bound again replaces the first binding, engine name and all.
    ASSERT_TRUE(m_session->DefineFunctionName("\\func{g}", "digamma", "", "", 5, false, ""));
    CByteBuffer tex;
    EXPECT_FALSE(m_session->LookUpFunctionName("gamma2", tex, 5));
    ASSERT_TRUE(m_session->LookUpFunctionName("digamma", tex, 5));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(tex.GetData()), tex.GetLength()), "func{g");
    // The table key is the document prefix followed by the whole TeX text. The kind is plain
    // because the name was defined without arguments.
    EXPECT_EQ(FunctionKind(CCasSession::ENGINE_MUPAD, "q5\\func{g}", 5), CFunctionNameTable::KIND_PLAIN);
    CByteBuffer engine;
    // Looks the other way round, from the document's name to the engine's, and must give the
    // second binding.
    ASSERT_TRUE(m_session->LookUpFunctionEngineName("q5\\func{g}", engine));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(engine.GetData()), engine.GetLength()), "digamma");
}

TEST_F(DefinitionsTest, StoredEntriesThatCouldBreakOutOfACommandAreSkippedWithOneMessageEach) {
    std::filesystem::create_directories(Path("docs"));
    // The link itself lies in the document's folder but leads out of it, so comparing the text of
    // the path would not be enough to refuse it.
    std::filesystem::create_symlink("/etc/passwd", Path("docs/linked"));
    m_document.m_path = PathName("docs/doc.tex");
    // The first five entries differ in the file part: outside the document's folder by a relative
    // path, an absolute path or a link, or with a quote character in the name. The last three put
    // a semicolon in the engine name, the TeX name or the package list.
    const char* refused[] = {
        "$f(x)\\leftrightarrow$ sin(x) ... ../../x`;system(1)",
        "$f(x)\\leftrightarrow$ sin(x) ... /etc/passwd",
        "$f(x)\\leftrightarrow$ sin(x) ... linked",
        "$f(x)\\leftrightarrow$ sin(x) ... ../doc.tex",
        "$f(x)\\leftrightarrow$ sin(x) ... a\"b",
        "$f(x)\\leftrightarrow$ sin`;system(1);`(x)",
        "$f;g(x)\\leftrightarrow$ sin(x)",
        "$f(x)\\leftrightarrow$ sin(x)##3;system(1)",
    };
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    for (const char* entry : refused) {
        PropertyDocumentHost document;
        document.m_id = 5;
        document.m_path = m_document.m_path;
        // A valid entry follows the refused one, to show that a refusal does not stop the rest of
        // the property from being read.
        document.SetProperty(20, DefinitionsBytes({entry, "\\func{ok}\\leftrightarrow okay"}));
        m_script.log.clear();
        m_presenter.m_shown.clear();
        Open(document);
        // Nothing at all is sent for a refused entry: its package is not loaded either, although
        // the last entry's list starts with a valid 3.
        EXPECT_TRUE(Runs().empty()) << entry;
        EXPECT_TRUE(m_script.Logged("package").empty()) << entry;
        // Restoring is set to always and asks nothing, so the single box is the message about the
        // refused entry. All the entries contain sin, which the message must mention.
        ASSERT_EQ(m_presenter.m_shown.size(), 1u) << entry;
        EXPECT_NE(std::string(m_presenter.m_shown[0].m_text.GetString()).find("sin"), std::string::npos) << entry;
        // The other entries are restored.
        EXPECT_EQ(FunctionKind(CCasSession::ENGINE_MAPLE, "q5\\func{ok}", 5), CFunctionNameTable::KIND_PLAIN) << entry;
        EXPECT_EQ(FunctionKind(CCasSession::ENGINE_MAPLE, "f", 5), 0) << entry;
        m_session->CloseDocument(&document);
    }
    // A definition whose engine-library assignment names something other than an identifier is not sent.
    PropertyDocumentHost assigned;
    assigned.m_id = 6;
    assigned.SetProperty(19, DefinitionsBytes({"@x`);system(1);(`:1", "@y:2"}));
    m_script.log.clear();
    m_presenter.m_shown.clear();
    Open(assigned);
    // An entry starting with @ is sent as an assignment in the engine's library, not as
    // name:=value. Of the two, only "y:2" is sent; the other gives the one message.
    EXPECT_EQ(Commands(), std::vector<std::string>{"vmrsetassigns(\"y:2\")"});
    EXPECT_EQ(m_presenter.m_shown.size(), 1u);
    // Such an assignment is stored under its bare name, without the q6 prefix of the document.
    ASSERT_NE(m_session->GetDefinition("y"), nullptr);
    EXPECT_EQ(m_session->GetDefinition("y")->text, " ");
}

TEST_F(DefinitionsTest, UndefineRemovesByNodeKindAndTellsTheEngineOfUndefinableKinds) {
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    Open(m_document);
    m_session->StoreDefinition("q5a", DEFINITION_KIND_FUNCTION, "a=1", 0, 0, 0, 5, false);
    m_session->StoreDefinition("q5p", DEFINITION_KIND_PROCEDURE, "p", 0, 9, 0, 5, false);
    // The 11 here is a kind of definition. The 11 passed first to Undefine further down is a kind
    // of node, and the two are unrelated.
    m_session->StoreDefinition("q5n", 11, "n", 0, 0, 0, 5, false);
    ASSERT_TRUE(m_session->DefineFunctionName("$f(x)$", "sin(x)", "", "", 5, false, ""));
    m_script.log.clear();
    EXPECT_TRUE(m_session->Undefine(3, "a", "q5a", "", 5, DEFINITION_KIND_FUNCTION));
    EXPECT_TRUE(m_session->Undefine(18, "p", "q5p", "", 5, DEFINITION_KIND_PROCEDURE));
    // Kind 11 is not the engine's to undefine: it only leaves the table.
    EXPECT_FALSE(m_session->Undefine(3, "n", "q5n", "", 5, 11));
    EXPECT_EQ(m_session->GetDefinition("q5n"), nullptr);
    // Removes a function name instead of a definition, so it is the connection's name table that
    // must no longer know f.
    EXPECT_TRUE(m_session->Undefine(11, "f", "f", "", 5, CFunctionNameTable::KIND_WITH_ARGUMENTS));
    EXPECT_EQ(FunctionKind(CCasSession::ENGINE_MAPLE, "f", 5), 0);
    // Two deletes for four removals: neither q5n nor the function name f causes one. The procedure
    // goes with its number 9.
    EXPECT_EQ(m_script.Logged("delete"), (std::vector<std::string>{"delete q5a 12 0", "delete q5p 4 9"}));
    EXPECT_EQ(m_session->GetDefinitionCount(5), 0);
}

} // namespace

namespace {

TEST_F(DefinitionsTest, TheListShowsEachDefinitionAndFunctionNameAsATextParagraph) {
    const CBuiltKeywordCatalog keywords;
    m_app.m_keywordCatalog = &keywords.Get();
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    Open(m_document);
    m_session->StoreDefinition("q5f", DEFINITION_KIND_FUNCTION, "f=x^2", 0, 0, 0, 5, false);
    m_session->StoreDefinition("q5M", DEFINITION_KIND_MATRIX, "M=1", 2, 0, 0, 5, false);
    // Too short to show, and another document's.
    m_session->StoreDefinition("q5z", DEFINITION_KIND_MATRIX, "z", 0, 0, 0, 5, false);
    m_session->StoreDefinition("q6y", DEFINITION_KIND_MATRIX, "y=2", 0, 0, 0, 6, false);
    ASSERT_TRUE(m_session->DefineFunctionName("$g(x)$", "my_g(x)", "32", "", 5, false, ""));
    CByteBuffer out;
    // Counts f, M and the function name g. The text of z is a single character, and y belongs to
    // document 6.
    EXPECT_EQ(m_session->ListDefinitions(out, 5), 3);
    const std::string header = "\\PARA{022<p type=\"texpara\" >";
    // A function is marked as such after its text, while a matrix is not, and the style 2 of M
    // does not show. The underscore of my_g is escaped for TeX.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.GetData()), out.GetLength()),
              header + "f=x^2   (function)}" + header + "M=1}" + header +
                  "$g(x)\\leftrightarrow$ my\\_g(x)\\symbol{32}::\\symbol{32}readlib}");
}

} // namespace

namespace {

TEST_F(DefinitionsTest, TheRestoreCommandReadsTheDocumentsDefinitionsAgainInPlaceOfTheSessions) {
    m_document.SetProperty(19, DefinitionsBytes({"f=x^2"}));
    m_document.SetProperty(20, DefinitionsBytes({"\\func{g}\\leftrightarrowcos"}));
    SetOptions(1, 2);
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    // Declining leaves f and g in the properties but not in the session, so the h stored next is
    // the session's one definition for this document.
    m_presenter.m_answers = {BUTTON_NO};
    EXPECT_FALSE(Open(m_document));
    m_session->StoreDefinition("q5h", DEFINITION_KIND_FUNCTION, "h=1", 0, 0, 0, 5, false);
    m_script.log.clear();
    // Brings in what was declined at opening. The session's h is deleted from the engine and f is
    // sent in its place.
    EXPECT_TRUE(m_session->LoadDefinitions(&m_document, m_document.m_properties));
    EXPECT_EQ(m_script.Logged("delete"), std::vector<std::string>{"delete q5h 12 0"});
    EXPECT_EQ(Commands(), std::vector<std::string>{"q5f:=x^2"});
    EXPECT_EQ(FunctionKind(CCasSession::ENGINE_MAPLE, "\\func{g}", 5), CFunctionNameTable::KIND_PLAIN);
    EXPECT_FALSE(m_session->DefinitionsChanged(&m_document));
    // Only f counts; the function name g is kept in the engine's name table and does not add to
    // the number of definitions.
    EXPECT_EQ(m_session->GetDefinitionCount(5), 1);
    // What was restored is the session's now: a save writes it.
    EXPECT_TRUE(m_session->StoreDocumentDefinitions(&m_document, m_document.m_properties));
    EXPECT_EQ(m_document.Property(19), DefinitionsBytes({"f=x^2"}));
    EXPECT_EQ(m_document.Property(20), DefinitionsBytes({"\\func{g}\\leftrightarrowcos"}));
}

} // namespace
