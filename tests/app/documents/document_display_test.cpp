/*
 * Checks which source decides the zoom and display flags of a window, a pane or a printout: the
 * slots in the document's preamble or the program's settings. Documents are opened without a
 * window, so a test can fill the slots before the first view asks for them; frames are then made
 * with a recording view or the program's own. The display slot packs two values, the zoom in its
 * upper 16 bits and the flags in its lower 16.
 */
#include "documents_fixture.h"

#include "app/document_view.h"
#include "app/program_settings.h"
#include "app/tesvik_sub_doc.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "storage/preamble.h"
#include "view/document_view_factory.h"
#include "view/tesvik_view.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <optional>

namespace {

// A view that records the display flags its document has it apply.
class CDisplayRecordingView : public QWidget, public CDocumentView {
public:
    QWidget* GetWidget() override { return this; }
    bool IsIdlePending() const override { return false; }
    bool RunIdleLayout() override { return false; }
    bool IsEditorIdle() const override { return false; }
    int ExecuteRequest(CCommandMessage&) override { return 1; }
    void OnDocumentChanged() override {}
    void ApplyDisplayFlags(uint32_t flags) override { m_applied.push_back(flags); }

    // One entry for each call, in order, so an empty vector proves that the view was not told
    // anything.
    std::vector<uint32_t> m_applied;
};

// Documents whose windows are made on demand: the recording view, or the program's own.
class DocumentDisplayTest : public DocumentsTest {
protected:
    void SetUp() override {
        DocumentsTest::SetUp();
        m_frames.Install(Documents());
    }
    void TearDown() override {
        DocumentsTest::TearDown();
        // Remaining frames are deleted only after the base teardown, so none is taken away by this
        // call while the base is still closing down.
        m_frames.DeleteLeft();
    }
    void UseRecordingViews() {
        Documents().SetViewFactory([](CTesvikDoc&) { return new CDisplayRecordingView; });
    }
    // A document opened without a window.
    CTesvikDoc* OpenBare(const std::string& name) {
        // Clearing the factory also undoes the one set in an earlier pass of a test's loop;
        // otherwise Open would make a view before the slots are filled.
        Documents().SetViewFactory(nullptr);
        WriteFile("docs/" + name, Latex());
        return Open("docs/" + name);
    }
    static void SetNumber(CTesvikDoc& document, int slot, int value) {
        // Changes the preamble in memory only; the file on disk keeps its text, so opening it
        // again starts without the slot.
        document.GetPreamble()->SetSlot(slot, nullptr, value, CPreamble::TYPE_LENGTH);
    }
    static void SetSetting(int section, int key, int value) {
        // ASSERT_TRUE needs a function returning void, and a failure leaves only this helper: the
        // calling test goes on.
        ASSERT_TRUE(g_Settings->SetInt(section, key, value, SETTINGS_LEVEL_USER));
    }
    static CTesvikView& ViewOf(CTesvikDoc& document, size_t n) {
        // Usable only with views from the program's own factory: for a recording view the cast
        // gives null, and at() throws when there is no view n.
        return *dynamic_cast<CTesvikView*>(document.GetViews().at(n));
    }
    static uint32_t DisplayFlagsOf(CTesvikView& view) {
        uint32_t flags = 0;
        // The same call works both ways: with true it fills flags from the view, with false, as
        // further down, it hands them to the view.
        view.Mapping().AccessDisplayFlags(view.GetEditor(), true, flags);
        return flags;
    }

    PlainFrames m_frames;
};

} // namespace

TEST_F(DocumentDisplayTest, OnlyTheFirstViewTakesTheZoomAndFlagsTheDocumentStores) {
    // A zoom slot other than 0 wins, then the upper half of the display slot, then the setting.
    // 0x00780003 splits into 0x78, which is 120, and flags 3; with a zoom slot of 175 only its
    // flags count. 0x00000005 has an upper half of 0, so the zoom stays at the setting's 90 while
    // the flags become 5.
    struct Case {
        std::optional<int> zoomSlot;
        std::optional<int> displaySlot;
        int zoom;
        int flags;
    };
    // The settings: zoom 90, flags 4.
    const Case cases[] = {
        {150, std::nullopt, 150, 4}, {0, 0x00780003, 120, 3},           {std::nullopt, 0x00780003, 120, 3},
        {175, 0x00780003, 175, 3},   {std::nullopt, 0x00000005, 90, 5}, {std::nullopt, std::nullopt, 90, 4},
    };
    SetSetting(SECTION_MAIN_WINDOW, KEY_MAIN_WINDOW_ZOOM, 90);
    SetSetting(SECTION_MAIN_WINDOW, KEY_MAIN_WINDOW_DISPLAY_FLAGS, 4);
    for (const Case& test : cases) {
        const std::string trace =
            std::to_string(test.zoomSlot.value_or(-2)) + " " + std::to_string(test.displaySlot.value_or(-2));
        CTesvikDoc* document = OpenBare("a.tex");
        ASSERT_NE(document, nullptr);
        if (test.zoomSlot)
            SetNumber(*document, CTesvikDoc::SLOT_ZOOM, *test.zoomSlot);
        if (test.displaySlot)
            SetNumber(*document, CTesvikDoc::SLOT_DISPLAY, *test.displaySlot);
        // The slots are filled by now, yet without a view the document still answers with the
        // settings.
        EXPECT_EQ(document->GetZoom(), 90) << trace << ": no view yet";
        EXPECT_EQ(document->GetDisplayFlags(), 4) << trace;
        UseRecordingViews();
        ASSERT_TRUE(Documents().CreateNewFrame(*document));
        EXPECT_EQ(document->GetZoom(), test.zoom) << trace;
        EXPECT_EQ(document->GetDisplayFlags(), test.flags) << trace;
        // The same getters change their answer with the number of views: the stored values count
        // while there is one view, and with a second one the settings are back.
        ASSERT_TRUE(Documents().CreateNewFrame(*document));
        EXPECT_EQ(document->GetZoom(), 90) << trace << ": a second view";
        EXPECT_EQ(document->GetDisplayFlags(), 4) << trace;
        // Without closing, the next pass would open the same path and get this document back, with
        // the slots of this case still set.
        document->OnCloseDocument();
    }
}

TEST_F(DocumentDisplayTest, TheProgramsViewStartsWithTheDocumentsDisplayAndASecondOneWithTheSettings) {
    CTesvikDoc* document = OpenBare("a.tex");
    ASSERT_NE(document, nullptr);
    // Without a value of their own the settings give every window 100%, with invisibles and helper lines (the frames
    // around display lines) hidden.
    EXPECT_EQ(document->GetZoom(), 100);
    EXPECT_EQ(document->GetDisplayFlags(), 3);
    // Zoom 130 and flags 4 in one slot. The settings below differ from both, so each view's values
    // show which source they came from.
    SetNumber(*document, CTesvikDoc::SLOT_DISPLAY, (130 << 16) | 0x4);
    SetSetting(SECTION_MAIN_WINDOW, KEY_MAIN_WINDOW_ZOOM, 80);
    SetSetting(SECTION_MAIN_WINDOW, KEY_MAIN_WINDOW_DISPLAY_FLAGS, 0x1);
    Documents().SetViewFactory(MakeDocumentViewFactory(*m_app));
    ASSERT_TRUE(Documents().CreateNewFrame(*document));
    ASSERT_TRUE(Documents().CreateNewFrame(*document));
    EXPECT_EQ(ViewOf(*document, 0).Scrolling().GetZoom(), 130);
    EXPECT_EQ(DisplayFlagsOf(ViewOf(*document, 0)), 0x4u);
    EXPECT_EQ(ViewOf(*document, 1).Scrolling().GetZoom(), 80);
    EXPECT_EQ(DisplayFlagsOf(ViewOf(*document, 1)), 0x1u);

    // New flags set in a view reach it through its document; they become the settings of new windows only while
    // the document keeps no flags of its own.
    const auto savedFlags = [] {
        int saved = 0;
        EXPECT_TRUE(
            g_Settings->GetInt(SECTION_MAIN_WINDOW, KEY_MAIN_WINDOW_DISPLAY_FLAGS, saved, SETTINGS_LEVEL_USER_MACHINE));
        return saved;
    };
    CTesvikView& view = ViewOf(*document, 0);
    uint32_t flags = 0x201;
    view.Mapping().AccessDisplayFlags(view.GetEditor(), false, flags);
    EXPECT_EQ(DisplayFlagsOf(view), 0x201u);
    // The display slot still holds flags of its own, so the view changes but the setting keeps its
    // 0x1.
    EXPECT_EQ(savedFlags(), 0x1);
    // A slot of -1 counts as holding no flags, so the next write also reaches the setting.
    SetNumber(*document, CTesvikDoc::SLOT_DISPLAY, -1);
    flags = 0x204;
    view.Mapping().AccessDisplayFlags(view.GetEditor(), false, flags);
    EXPECT_EQ(DisplayFlagsOf(view), 0x204u);
    EXPECT_EQ(savedFlags(), 0x204);
}

TEST_F(DocumentDisplayTest, AViewIsToldOfNewDisplayFlagsOnlyWhenTheyDiffer) {
    CTesvikDoc* document = OpenBare("a.tex");
    ASSERT_NE(document, nullptr);
    // This view belongs to no frame; the document tells the view it is handed, with the old flags
    // before the new ones.
    CDisplayRecordingView view;
    document->OnDisplayFlagsChanged(&view, 0x3, 0x3);
    EXPECT_TRUE(view.m_applied.empty());
    document->OnDisplayFlagsChanged(&view, 0x3, 0x7);
    EXPECT_EQ(view.m_applied, std::vector<uint32_t>{0x7});
}

TEST_F(DocumentDisplayTest, PrintingTakesTheDocumentsFlagsElseTheSettingAndWithBit20TheWindowsLowBits) {
    // A slot of 0 counts as none. 0x2B has bit 0x20: without its five low bits it is 0x20, and
    // with 0x14 it becomes 0x34. In the same way the setting 0x1A3 gives 0x1A0 and then 0x1B4.
    // 0x100 and 0x80 lack the bit and pass unchanged.
    struct Case {
        std::optional<int> printSlot;
        int printSetting;
        int expected;
    };
    // The windows' flags: 0x1F4, whose five low bits are 0x14. They replace the five low bits of flags with bit 0x20;
    // added whole they would carry into the bits above.
    const Case cases[] = {
        {0x100, 0x80, 0x100}, {std::nullopt, 0x80, 0x80},   {0, 0x80, 0x80},
        {0x2B, 0x80, 0x34},   {std::nullopt, 0x1A3, 0x1B4},
    };
    SetSetting(SECTION_MAIN_WINDOW, KEY_MAIN_WINDOW_DISPLAY_FLAGS, 0x1F4);
    CTesvikDoc* document = OpenBare("a.tex");
    ASSERT_NE(document, nullptr);
    for (const Case& test : cases) {
        // One document serves all cases, so a case without a slot must clear it: the 0x2B of the
        // fourth case would otherwise hide the setting of the fifth.
        if (test.printSlot)
            SetNumber(*document, CTesvikDoc::SLOT_PRINT_FLAGS, *test.printSlot);
        else
            document->GetPreamble()->SetSlot(CTesvikDoc::SLOT_PRINT_FLAGS, nullptr, 0, CPreamble::TYPE_CLEAR);
        SetSetting(SECTION_APPLICATION, KEY_APPLICATION_PRINT_OPTIONS, test.printSetting);
        EXPECT_EQ(document->GetPrintDisplayFlags(), test.expected)
            << test.printSlot.value_or(-1) << " " << test.printSetting;
    }
}

TEST_F(DocumentDisplayTest, APaneTakesThePanesZoomAndTheStoredFlagsElseThePanesFlags) {
    CTesvikDoc* master = OpenBare("m.tex");
    ASSERT_NE(master, nullptr);
    CTesvikDoc* pane = m_app->CreatePaneDocument(master, CTesvikSubDoc::AUX_READ_ONLY, nullptr);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetZoom(), 100) << "the panes' zoom starts at 100%";
    SetSetting(SECTION_MAIN_WINDOW, KEY_MAIN_WINDOW_PANE_ZOOM, 120);
    SetSetting(SECTION_MAIN_WINDOW, KEY_MAIN_WINDOW_PANE_DISPLAY_FLAGS, 0x2);
    // The window zoom of 90 and the master's 150 are decoys: a pane zoom of 120 can only come from
    // the pane's own setting.
    SetSetting(SECTION_MAIN_WINDOW, KEY_MAIN_WINDOW_ZOOM, 90);
    SetNumber(*master, CTesvikDoc::SLOT_ZOOM, 150);
    EXPECT_EQ(pane->GetZoom(), 120);
    EXPECT_EQ(pane->GetDisplayFlags(), 0x2);
    // The slot is set on the master, yet the pane follows it: it takes the 0x5 from the lower half
    // and ignores the 140 in the upper one.
    SetNumber(*master, CTesvikDoc::SLOT_DISPLAY, (140 << 16) | 0x5);
    EXPECT_EQ(pane->GetZoom(), 120) << "a pane never takes the document's zoom";
    EXPECT_EQ(pane->GetDisplayFlags(), 0x5);
}

TEST_F(DocumentDisplayTest, AStoredZoomOutsideTheWindowsRangeIsBroughtIntoIt) {
    // 65535 is the largest value 16 bits hold and ends at the maximum, 10 is raised to the
    // minimum, and 250 lies within the range and stays as it is.
    const std::pair<int, int> cases[] = {{65535, CViewScrolling::MAX_ZOOM}, {10, CViewScrolling::MIN_ZOOM}, {250, 250}};
    for (const auto& [stored, shown] : cases) {
        CTesvikDoc* document = OpenBare("a.tex");
        ASSERT_NE(document, nullptr);
        SetNumber(*document, CTesvikDoc::SLOT_ZOOM, stored);
        Documents().SetViewFactory(MakeDocumentViewFactory(*m_app));
        ASSERT_TRUE(Documents().CreateNewFrame(*document));
        EXPECT_EQ(ViewOf(*document, 0).Scrolling().GetZoom(), shown) << stored;
        document->OnCloseDocument();
        // Qt holds deferred deletions back until control returns to an event loop, and this test
        // runs none. Sending them here keeps closed windows from piling up over the passes.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
