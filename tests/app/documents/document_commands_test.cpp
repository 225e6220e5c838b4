/*
 * Drives the commands of a document through its command table and checks their enabled state and
 * their effects. The dialogs are callbacks put into the application's CDialogRegistry, where a
 * test decides what the user would have entered and whether OK was pressed. ActiveView stands in
 * for a real view and logs the requests that reach it, so a test can tell what a command or a call
 * sent to the views. Show must connect that view before a test relies on it, and TearDown
 * disconnects it before the documents go.
 */
#include "documents_fixture.h"

#include "app/application_dialog_keys.h"
#include "app/dialog_registry.h"
#include "app/document_dialog_keys.h"
#include "app/document_view.h"
#include "foundation/command_codes.h"
#include "foundation/command_ids.h"
#include "foundation/command_message.h"
#include "foundation/view_services.h"
#include "platform/modal/modal_seam.h"
#include "storage/doc_class_record.h"
#include "storage/doc_content.h"
#include "storage/preamble.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace {

// The active view of a document: it records the requests it executes.
class ActiveView : public CDocumentView, public CViewServices {
public:
    ActiveView() : CViewServices(nullptr) {}
    QWidget* GetWidget() override { return nullptr; }
    bool IsIdlePending() const override { return false; }
    bool RunIdleLayout() override { return false; }
    bool IsEditorIdle() const override { return false; }
    // Logs the code of each request and, where slot 0 holds bytes, a copy of them. The copy
    // matters because the message may be gone by the time a test looks.
    int ExecuteRequest(CCommandMessage& message) override {
        m_codes.push_back(message.GetCode());
        // A negative slot size is raised to 0 first, since the cast to size_t would turn it into a
        // huge length.
        std::string bytes(static_cast<size_t>(std::max(message.GetSlotSize(0), 0)), '\0');
        // Requests without bytes add a code alone, so m_bytes can be shorter than m_codes and the
        // two do not share an index.
        if (!bytes.empty() && message.GetBytes(0, bytes.data(), static_cast<int>(bytes.size())))
            m_bytes.push_back(bytes);
        return m_answer;
    }
    void OnDocumentChanged() override {}
    // Runs a posted request at once, so tests see it in the log without running an event loop.
    int PostRequest(CCommandMessage& message, int) override { return ExecuteRequest(message); }
    bool HasPaintPending() const override { return false; }
    int GetEditorState() const override { return 0; }
    const void* GetEditorKey() const override { return nullptr; }
    std::vector<int> m_codes;
    std::vector<std::string> m_bytes;
    int m_answer = 0;
};

// The document's own commands, with the dialogs of the layers above the shell installed by the test.
class DocumentCommandsTest : public DocumentsTest {
protected:
    // The view is a member of the fixture, so it is taken off the document and out of the
    // application before the base class tears down. A test whose document goes earlier has to set
    // m_shown to null, or RemoveView would be called on a deleted document.
    void TearDown() override {
        if (m_shown)
            m_shown->RemoveView(&m_view);
        m_app->SetActiveViewAndDocument(nullptr, nullptr);
        SetModalAnswerer(nullptr);
        DocumentsTest::TearDown();
    }
    // The document shown in the active view.
    void Show(CTesvikDoc* document) {
        // Remembered so that TearDown can take the view off again.
        m_shown = document;
        document->AddView(&m_view);
        m_app->SetActiveViewAndDocument(&m_view, document);
    }
    // Update has to know the id even where the command is disabled; the failure message then names
    // the id.
    static CCommandState StateOf(CTesvikDoc& document, unsigned id) {
        CCommandState state;
        EXPECT_TRUE(document.GetCommands().Update(id, state)) << id;
        return state;
    }
    // Gives an empty string when the preamble has no class record, so tests can compare without a
    // null check.
    static std::string ClassName(CTesvikDoc& document) {
        const CDocClassRecord* record = document.GetPreamble()->GetClassRecord();
        return record ? record->Field(CDocClassRecord::FIELD_CLASS_NAME).GetString() : "";
    }
    // A style chooser that picks the class and answers the result.
    static CDialogRegistry StyleChooser(const char* className, int result) {
        // The registry holds this one dialog. Tests assign it over the application's registry,
        // which drops whatever was registered before.
        CDialogRegistry dialogs;
        dialogs.Register<StyleChooserDialog>([className, result](StyleChooserInput& input) {
            // The input can come without a record, so one is made before the class name is set.
            if (!input.record)
                input.record = std::make_unique<CDocClassRecord>();
            input.record->SetField(className, CDocClassRecord::FIELD_CLASS_NAME);
            return result;
        });
        return dialogs;
    }

    ActiveView m_view;
    CTesvikDoc* m_shown = nullptr;
};

// No dialog is registered here, so each id has to be known to the command table and yet be
// disabled.
TEST_F(DocumentCommandsTest, CommandsWithoutTheirDialogsAreDisabled) {
    WriteFile("docs/a.tex", Latex());
    CTesvikDoc* document = Open("docs/a.tex");
    ASSERT_NE(document, nullptr);
    for (const unsigned id : std::initializer_list<unsigned>{
             ID_CHOOSE_STYLE, ID_CLASS_OPTIONS, ID_TAG_APPEARANCE, ID_TYPESET_PREVIEW, ID_TYPESET_PRINT,
             ID_TYPESET_COMPILE, ID_TYPESET_OPTIONS, ID_DOCUMENT_LINK_FIRST, ID_DOCUMENT_LINK_LAST})
        EXPECT_FALSE(StateOf(*document, id).m_enabled) << id;
}

TEST_F(DocumentCommandsTest, LinkCommandStandsForItsLinkTypeAndFollowsTheFirstLinkOfIt) {
    WriteFile("docs/a.tex", Latex());
    CTesvikDoc* document = Open("docs/a.tex");
    ASSERT_NE(document, nullptr);
    // The target has to exist on disk because the command opens it; "later.tex" is left out on
    // purpose, so that asking for it would show up as a message.
    WriteFile("docs/start.tex", Latex());
    Show(document);
    const char links[] = "<LINK REL=\"next\" HREF=\"b.tex\"><LINK REL=\"begin\" HREF=\"start.tex#top\">"
                         "<LINK REL=\"begin\" HREF=\"later.tex\">";
    // The links go through the same slot the commands read, which sets the two link types without
    // needing them in the file.
    document->GetPreamble()->SetSlot(CPreamble::SLOT_LINKS,
                                     CPreambleLinkList::Parse(links, static_cast<int>(std::strlen(links))));
    // Bit 8 (begin) is command 6643, bit 0x20 (next) 6645.
    for (unsigned id = ID_DOCUMENT_LINK_FIRST; id <= ID_DOCUMENT_LINK_LAST; ++id)
        EXPECT_EQ(StateOf(*document, id).m_enabled, id == 6643 || id == 6645) << id;
    EXPECT_TRUE(document->GetCommands().Run(6643));
    // Running a command that is disabled still reports true but opens nothing, as the count of two
    // documents below shows.
    EXPECT_TRUE(document->GetCommands().Run(6640));
    // The first "begin" link opens beside the document; "later.tex" is not asked for.
    const std::vector<CTesvikDoc*>& open = Documents().GetDocuments();
    ASSERT_EQ(open.size(), 2u);
    // The "#top" of the link is not part of the path of the opened document.
    EXPECT_EQ(std::string(open[1]->GetPathName().GetText().GetString()), Path("docs/start.tex"));
    EXPECT_TRUE(Shown().empty());
}

TEST_F(DocumentCommandsTest, TypesetCommandStates) {
    WriteFile("docs/a.tex", Latex());
    CTesvikDoc* document = Open("docs/a.tex");
    CTesvikDoc* untitled = m_app->OnFileNew();
    ASSERT_TRUE(document && untitled);
    std::vector<unsigned> run;
    // One handler serves the four ids: it notes which command ran and checks that it was given the
    // right document.
    const auto typeset = [&](CTesvikDoc& on, unsigned id) {
        EXPECT_EQ(&on, document);
        run.push_back(id);
    };
    // TypesetCommand is registered per id, so a command can be offered without its neighbours.
    for (unsigned id = ID_TYPESET_PREVIEW; id <= ID_TYPESET_OPTIONS; ++id)
        m_app->GetDialogs().Register<TypesetCommand>(id, typeset);
    for (unsigned id = ID_TYPESET_PREVIEW; id <= ID_TYPESET_OPTIONS; ++id)
        EXPECT_TRUE(StateOf(*document, id).m_enabled) << id;
    EXPECT_TRUE(document->GetCommands().Run(ID_TYPESET_COMPILE));
    // A single entry also proves that no other typeset command ran along.
    EXPECT_EQ(run, std::vector<unsigned>{ID_TYPESET_COMPILE});

    // Compiling needs a saved document of its own.
    EXPECT_FALSE(StateOf(*untitled, ID_TYPESET_COMPILE).m_enabled);
    // Unsaved changes disable compiling but not the preview; saving brings it back.
    document->MarkContentModified();
    document->SetModifiedFlag(true);
    EXPECT_FALSE(StateOf(*document, ID_TYPESET_COMPILE).m_enabled);
    EXPECT_TRUE(StateOf(*document, ID_TYPESET_PREVIEW).m_enabled);
    document->OnFileSave();
    EXPECT_TRUE(StateOf(*document, ID_TYPESET_COMPILE).m_enabled);
    // Being a sub-document is enough to disable compiling, even though the file is saved.
    document->SetInfoFlag(CTesvikDoc::INFO_SUB_DOCUMENT, true);
    EXPECT_FALSE(StateOf(*document, ID_TYPESET_COMPILE).m_enabled);

    // The commands no typesetting is registered for stay disabled.
    m_app->GetDialogs() = CDialogRegistry();
    m_app->GetDialogs().Register<TypesetCommand>(ID_TYPESET_PREVIEW, typeset);
    for (unsigned id = ID_TYPESET_PREVIEW; id <= ID_TYPESET_OPTIONS; ++id)
        EXPECT_EQ(StateOf(*document, id).m_enabled, id == ID_TYPESET_PREVIEW) << id;
}

TEST_F(DocumentCommandsTest, StyleAppliedWithReloadSavesAndReadsTheDocumentAgain) {
    // The body text gives the file some content that has to pass through the save and the second
    // reading.
    WriteFile("docs/a.tex", Latex("", "Styled text."));
    CTesvikDoc* document = Open("docs/a.tex");
    ASSERT_NE(document, nullptr);
    Show(document);
    m_app->GetDialogs() = StyleChooser("report", STYLE_APPLY_AND_RELOAD);
    EXPECT_TRUE(StateOf(*document, ID_CHOOSE_STYLE).m_enabled);
    m_shown = nullptr; // the document goes with the reload
    ASSERT_TRUE(document->GetCommands().Run(ID_CHOOSE_STYLE));
    EXPECT_NE(ReadFile("docs/a.tex").find("\\documentclass{report}"), std::string::npos) << ReadFile("docs/a.tex");
    ASSERT_EQ(Documents().GetDocuments().size(), 1u);
    // The old pointer is dead after the reload, so the document is fetched again from the list.
    CTesvikDoc* reloaded = Documents().GetDocuments().front();
    EXPECT_EQ(reloaded->GetPathName().GetOsText(), CCharString(Path("docs/a.tex").c_str()));
    EXPECT_EQ(ClassName(*reloaded), "report");
    // The new class came from the saved file, so it does not count as a change.
    EXPECT_FALSE(reloaded->IsModified());
}

TEST_F(DocumentCommandsTest, FileNewStartsFromTheShellTheNewDocumentDialogChose) {
    WriteFile("shells/mine/book.shl", "\\documentclass{book}\n\\begin{document}\nChapter.\n\\end{document}\n");
    const size_t before = Documents().GetDocuments().size();
    int asked = 0;
    bool choose = false;
    CDialogRegistry dialogs;
    // The callback fills in the path both times and returns choose, so the return value alone
    // decides whether a document is made.
    dialogs.Register<NewDocumentDialog>([&](CPathName& shell) {
        ++asked;
        shell = PathName("shells/mine/book.shl");
        return choose;
    });
    m_app->GetDialogs() = dialogs;
    EXPECT_EQ(m_app->OnFileNew(), nullptr) << "Cancel makes no document";
    EXPECT_EQ(Documents().GetDocuments().size(), before);
    choose = true;
    CTesvikDoc* document = m_app->OnFileNew();
    ASSERT_NE(document, nullptr);
    // One question per OnFileNew: the cancelled call and the accepted one.
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(ClassName(*document), "book");
    EXPECT_TRUE(Shown().empty()) << ::testing::PrintToString(Shown());
}

TEST_F(DocumentCommandsTest, StyleOfAnUntitledDocumentComesBackWhenSaveAsIsCancelled) {
    CTesvikDoc* document = m_app->OnFileNew();
    ASSERT_NE(document, nullptr);
    Show(document);
    const std::string before = ClassName(*document);
    m_app->GetDialogs() = StyleChooser("report", STYLE_APPLY_AND_RELOAD);
    int dialogs = 0;
    // Stands for a user who cancels every modal dialog, and counts them. An untitled document has
    // no file to reload from, so the command has to ask for a name first.
    SetModalAnswerer([&](QDialog&) {
        ++dialogs;
        return static_cast<int>(QDialog::Rejected);
    });
    ASSERT_TRUE(document->GetCommands().Run(ID_CHOOSE_STYLE));
    EXPECT_EQ(dialogs, 1) << "the Save As dialog";
    // The same pointer is still listed, so the cancelled save neither closed nor replaced the
    // document.
    EXPECT_EQ(Documents().GetDocuments(), std::vector<CTesvikDoc*>{document});
    EXPECT_EQ(ClassName(*document), before);
    // Guards the check above: if the document had started as "report", a style that was not taken
    // back would go unnoticed.
    EXPECT_NE(before, "report");

    // Applied without reload, the style stays and the document has changed.
    m_app->GetDialogs() = StyleChooser("report", STYLE_APPLY);
    document->GetCommands().Run(ID_CHOOSE_STYLE);
    // The count stays at 1 because applying without reload needs no file and so no Save As.
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(ClassName(*document), "report");
    EXPECT_TRUE(document->IsContentModified());
}

TEST_F(DocumentCommandsTest, ClassOptionsAreStoredOnlyOnOk) {
    WriteFile("docs/a.tex", Latex());
    WriteFile("docs/ro.tex", Latex());
    CTesvikDoc* document = Open("docs/a.tex");
    CTesvikDoc* readOnly = Open("docs/ro.tex");
    ASSERT_TRUE(document && readOnly);
    // Read-only content disables the command even though its dialog is registered.
    readOnly->GetContent()->SetReadOnly(true);
    // Cancel has to come first: OK leaves the document modified and the counter at 1, which would
    // spoil the checks for Cancel.
    for (const bool ok : {false, true}) {
        CDialogRegistry dialogs;
        dialogs.Register<ClassOptionsDialog>([ok](CDocClassRecord& record) {
            EXPECT_EQ(std::string(record.Field(CDocClassRecord::FIELD_CLASS_NAME).GetString()), "article");
            // Written on Cancel as well, so the dialog must be working on a copy that the document
            // takes over only on OK.
            record.SetField("12pt", CDocClassRecord::FIELD_OPTIONS);
            return ok;
        });
        m_app->GetDialogs() = dialogs;
        EXPECT_TRUE(StateOf(*document, ID_CLASS_OPTIONS).m_enabled);
        EXPECT_FALSE(StateOf(*readOnly, ID_CLASS_OPTIONS).m_enabled);
        document->GetCommands().Run(ID_CLASS_OPTIONS);
        // Fetched anew in each round, since storing the options may replace the record.
        const CDocClassRecord* record = document->GetPreamble()->GetClassRecord();
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(std::string(record->Field(CDocClassRecord::FIELD_OPTIONS).GetString()), ok ? "12pt" : "") << ok;
        EXPECT_EQ(document->IsContentModified(), ok);
        // The next typesetting run starts without the old class's ".aux".
        EXPECT_EQ(document->GetClassChangedCount(), ok ? 1 : 0);
    }
}

TEST_F(DocumentCommandsTest, TagAppearanceKeepsWhatOkGivesAndHasTheViewsLayOutAgain) {
    WriteFile("docs/a.tex", Latex());
    CTesvikDoc* document = Open("docs/a.tex");
    ASSERT_NE(document, nullptr);
    Show(document);
    std::vector<std::string> given;
    bool answer = false;
    CDialogRegistry dialogs;
    // Notes what the dialog is given before changing it, so the next call shows what the last
    // answer left behind.
    dialogs.Register<TagAppearanceDialog>([&](TagAppearanceInput& input) {
        given.push_back(std::string(input.text.GetString()) + (input.option ? "+" : "-"));
        input.text = answer ? "kept" : "dropped";
        input.option = true;
        return answer;
    });
    m_app->GetDialogs() = dialogs;
    EXPECT_TRUE(StateOf(*document, ID_TAG_APPEARANCE).m_enabled);
    document->GetCommands().Run(ID_TAG_APPEARANCE);
    // Cancel sends the views nothing.
    EXPECT_TRUE(m_view.m_codes.empty());
    answer = true;
    document->GetCommands().Run(ID_TAG_APPEARANCE);
    document->GetCommands().Run(ID_TAG_APPEARANCE);
    // The first call gets an empty text and is cancelled, so "dropped" is discarded and the second
    // call again sees "-". That one is accepted, and the third sees "kept+".
    EXPECT_EQ(given, (std::vector<std::string>{"-", "-", "kept+"}));
    // Two accepted calls give two requests, although the second changed nothing.
    EXPECT_EQ(m_view.m_codes, (std::vector<int>{CMD_DISPLAY_OPTIONS_CHANGED, CMD_DISPLAY_OPTIONS_CHANGED}));
}

TEST_F(DocumentCommandsTest, RecordedPositionGoesToTheFirstView) {
    WriteFile("docs/a.tex", Latex());
    CTesvikDoc* document = Open("docs/a.tex");
    ASSERT_NE(document, nullptr);
    // Five bytes with a zero as the second: 01, 00, k, e, y. The length is passed along because a
    // string function would stop after the first byte.
    const char position[] = "\x01\x00key";
    EXPECT_FALSE(document->SendPositionToView(position, 5)) << "no view";
    Show(document);
    m_view.m_answer = 1;
    // The result is the view's own answer, 1 here and 0 below, so a view that declines the
    // position makes the call fail.
    EXPECT_TRUE(document->SendPositionToView(position, 5));
    EXPECT_EQ(m_view.m_codes, std::vector<int>{CMD_GOTO_POSITION});
    EXPECT_EQ(m_view.m_bytes, std::vector<std::string>{std::string(position, 5)});
    m_view.m_answer = 0;
    EXPECT_FALSE(document->SendPositionToView(position, 5));
}

} // namespace
