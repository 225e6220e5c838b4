/*
 * Sends property and insert requests to a view while scripted dialogs stand in for the real ones,
 * and checks which dialog ran, what data it got and which answer came back. A test fills a
 * CDialogRegistry with callbacks, opens a document through OpenWith, and sends a request straight
 * to the view or runs a menu command along the command route. The view records answers in
 * m_answers; settings and the saved file show the lasting effect. Callbacks capture the test's own
 * variables by reference, so those variables must live as long as dialogs can run.
 */
#include "answer_recording_view.h"
#include "documents_fixture.h"

#include "app/dialog_registry.h"
#include "app/frame_dialog_keys.h"
#include "app/frame_tool_windows.h"
#include "app/main_frame.h"
#include "app/program_settings.h"
#include "document/objects/space_descriptor.h"
#include "foundation/command_codes.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "view/modeless_dialog.h"
#include "view/object_dialog_keys.h"
#include "view/object_tiles.h"

#include <QImage>
#include <QPoint>
#include <QTest>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// A modeless dialog that only notes that its frame was asked for.
// A modeless dialog that has opened owns itself until its window closes; the shown test dialogs stay here until the
// test ends.
std::vector<std::unique_ptr<CModelessDialog>>& ShownNotedDialogs() {
    // Made on first use. The vector owns the dialogs and would keep them into the next test if
    // TearDown did not empty it.
    static std::vector<std::unique_ptr<CModelessDialog>> shown;
    return shown;
}

// m_opened refers to a counter of the test and goes up when the dialog is framed, not when it is
// made, so a dialog that is built and then dropped is not counted.
class CNotedModelessDialog : public CModelessDialog {
public:
    explicit CNotedModelessDialog(int& opened) : m_opened(opened) {}
    bool CreateFramed(int, const CCharString*) override {
        ++m_opened;
        // Takes ownership of this very object, so it must have come from new, and a caller that
        // held it in a unique_ptr must let go of it once CreateFramed has returned true; two
        // owners would delete it twice.
        ShownNotedDialogs().emplace_back(this);
        return true;
    }
    void CloseWithOwner() override {}

private:
    int& m_opened;
};

// Keeps a flag instead of showing a window, and copies the string in slot 1 of the request to the
// test's variable, where the test can read it after the request.
class CNotedFunctionPanel : public CFunctionPanelWindow {
public:
    explicit CNotedFunctionPanel(CCharString& selected) : m_selected(selected) {}
    void SelectFunction(const CCommandMessage& request) override { request.GetString(1, m_selected); }
    bool IsShown() const override { return m_shown; }
    void Show() override { m_shown = true; }

private:
    CCharString& m_selected;
    bool m_shown = false;
};

// The dialogs and the documents' views as the tests script them: every dialog that ran leaves what it was given.
class RequestOpenersTest : public DocumentsTest {
protected:
    void TearDown() override {
        ShownNotedDialogs().clear();
        DocumentsTest::TearDown();
    }
    void SetUp() override {
        DocumentsTest::SetUp();
        // The factory makes views that record their answers, which is what OpenWith's dynamic_cast
        // looks for; a view of another class would give null there.
        Documents().SetViewFactory(MakeAnswerRecordingViewFactory(*m_app));
        m_app->GetMainFrame()->show();
    }
    // Installs the dialogs before the document opens: the view's commands follow what is installed then.
    CAnswerRecordingView* OpenWith(const CDialogRegistry& dialogs, const std::string& body = "Text.") {
        m_app->GetDialogs() = dialogs;
        WriteFile("docs/a.tex", Latex("", body));
        m_document = Open("docs/a.tex");
        if (!m_document)
            return nullptr;
        auto* view = dynamic_cast<CAnswerRecordingView*>(FocusedView(*m_document));
        // Answers recorded while the document opened and took the focus would shift the indexes
        // that tests use, so counting starts from zero.
        if (view)
            view->m_answers.clear();
        return view;
    }
    bool Enabled(unsigned command) { return m_app->GetCommandRoute().QueryState(command).m_enabled; }
    // Runs a menu command along the route and then handles pending events, so that a request the
    // command posted has been answered on return.
    void Run(unsigned command) {
        EXPECT_TRUE(m_app->GetCommandRoute().Execute(command)) << command;
        QCoreApplication::processEvents();
    }
    // Tells whether the setting could be read at the user level. *text is set in both cases, so a
    // caller that reads it after false gets what ReadValue left in `value`.
    static bool Stored(int section, int key, CCharString* text = nullptr) {
        CCharString value;
        const bool stored = g_Settings->ReadValue(CSettingsKey(section, key), value, SETTINGS_LEVEL_USER);
        if (text)
            *text = value;
        return stored;
    }
    static void Store(int section, int key, const char* text) {
        ASSERT_TRUE(g_Settings->WriteValue(CSettingsKey(section, key), CCharString(text), SETTINGS_LEVEL_USER));
    }
    // Puts the values into slots 0, 1, 2 and so on: Request(CMD_FENCE_PROPERTIES, {1, 57472,
    // 57494}) has 57494 in slot 2. Slots of another type are added by the test afterwards.
    static CCommandMessage Request(int code, std::initializer_list<unsigned> slots) {
        CCommandMessage request(code, nullptr);
        int n = 0;
        for (const unsigned value : slots)
            request.SetUnsigned(n++, value);
        return request;
    }
    // 0xDEAD stands for a slot without an unsigned value; no test expects that number, so a
    // missing slot fails its comparison.
    static unsigned Slot(const CCommandMessage& message, int n) { return message.GetUnsignedOr(n, 0xDEAD); }
    static CValuePair Selector(const CCommandMessage& message) {
        CValuePair pair;
        message.GetPair(0, pair);
        return pair;
    }

    // The document of the latest OpenWith, null if it did not open.
    CTesvikDoc* m_document = nullptr;
};

// A scripted space dialog: the loader reads the length from the setting's first item (and, for the remembered
// dimensions of section 902, the height from its second) when one is stored, the saver writes them back the same
// way, and the run notes what it was given and sets the type it is told.
struct ScriptedSpaceDialog {
    int runs = 0;
    // -1 until the dialog has run; after that the mode it was run with.
    int mode = -1;
    CCharString seenLength;
    CCharString seenHeight;
    int typeToSet = 0;

    // The run callback holds `this`, so the struct must stay where it is for as long as a registry
    // can still run the entry.
    SpaceDialogEntry Entry() {
        SpaceDialogEntry entry;
        entry.run = [this](CDocumentView&, CSpaceDescriptor& descriptor, int runMode) {
            ++runs;
            mode = runMode;
            // Copied before SetType, so that they show what the dialog opened with.
            seenLength = descriptor.lengthText;
            seenHeight = descriptor.heightText;
            if (typeToSet != 0)
                descriptor.SetType(typeToSet);
            return true;
        };
        entry.loadDefaults = [](int section, int key, CSpaceDescriptor& descriptor) {
            CCharString text;
            // Nothing stored leaves the descriptor as the caller filled it, which is how a new
            // rule keeps its own sizes of 1pt and 12pt.
            if (!g_Settings->ReadValue(CSettingsKey(section, key), text, SETTINGS_LEVEL_USER_MACHINE) || text.IsEmpty())
                return;
            // Items are counted from 1: "2pt,5pt" gives the length 2pt and, in the space defaults
            // section, the height 5pt.
            CSettingsStore::GetListItem(text, 1, descriptor.lengthText);
            descriptor.vlengthText = descriptor.lengthText;
            if (section == SECTION_SPACE_DEFAULTS)
                CSettingsStore::GetListItem(text, 2, descriptor.heightText);
        };
        entry.saveDefaults = [](int section, int key, const CSpaceDescriptor& descriptor) {
            CCharString text;
            // The stored text is read first because only its leading items are replaced: the flags
            // in "3pt,0,1" have to survive the saving of the length.
            g_Settings->ReadValue(CSettingsKey(section, key), text, SETTINGS_LEVEL_USER_MACHINE);
            CSettingsStore::SetListItem(text, 1, descriptor.lengthText);
            if (section == SECTION_SPACE_DEFAULTS)
                CSettingsStore::SetListItem(text, 2, descriptor.heightText);
            g_Settings->WriteValue(CSettingsKey(section, key), text, SETTINGS_LEVEL_USER);
        };
        return entry;
    }
};

} // namespace

TEST_F(RequestOpenersTest, AFenceOpensOnItsTilesAndAnswersTheirCodesAndTheMenuInsertsFromTheRememberedOnes) {
    std::vector<FenceDialogData> seen;
    int rightTile = -1;
    CDialogRegistry dialogs;
    dialogs.Register<FenceDialog>([&](CDocumentView&, FenceDialogData& data) {
        seen.push_back(data);
        if (rightTile >= 0)
            data.rightTile = rightTile;
        return true;
    });
    CAnswerRecordingView* view = OpenWith(dialogs);
    ASSERT_NE(view, nullptr);
    CCommandMessage request = Request(CMD_FENCE_PROPERTIES, {1, 57472, 57494});
    EXPECT_TRUE(view->ExecuteRequest(request));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].leftTile, 0);
    EXPECT_EQ(seen[0].rightTile, 0);
    ASSERT_EQ(view->m_answers.size(), 1u);
    // A reference into m_answers, valid until the clear below.
    const CCommandMessage& unchanged = view->m_answers[0];
    EXPECT_EQ(unchanged.GetCode(), CMD_DECORATE);
    EXPECT_EQ(Selector(unchanged).m_first, 4);
    EXPECT_EQ(Selector(unchanged).m_second, 1);
    EXPECT_EQ(Slot(unchanged, 1), 57472u);
    EXPECT_EQ(Slot(unchanged, 2), 57494u);

    view->m_answers.clear();
    // Right tiles 0 and 1 give 57494 and 57493, counting down. Tile 10 instead counts up from
    // 57472 as the left-hand tiles do: 57472 + 10 = 57482.
    rightTile = 10;
    EXPECT_TRUE(view->ExecuteRequest(request));
    ASSERT_EQ(view->m_answers.size(), 1u);
    EXPECT_EQ(Slot(view->m_answers[0], 2), 57482u) << "the middle tiles are not mirrored";

    // From the menu: the tiles remembered after the last OK, and a new fence.
    rightTile = -1;
    // These replace whatever the OK above has remembered, so the tiles seen next can only come
    // from the settings.
    Store(SECTION_FENCE_DEFAULTS, KEY_FENCE_DEFAULTS_LEFT_TILE, "1");
    Store(SECTION_FENCE_DEFAULTS, KEY_FENCE_DEFAULTS_RIGHT_TILE, "1");
    view->m_answers.clear();
    ASSERT_TRUE(Enabled(6504));
    Run(6504);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].leftTile, 1);
    EXPECT_EQ(seen[2].rightTile, 1);
    ASSERT_EQ(view->m_answers.size(), 1u);
    EXPECT_EQ(view->m_answers[0].GetCode(), CMD_INSERT_OBJECT);
    // Tile 1 on both sides gives 57472 + 1 and 57494 - 1, the square brackets found in the saved
    // file.
    EXPECT_EQ(Slot(view->m_answers[0], 1), 57473u);
    EXPECT_EQ(Slot(view->m_answers[0], 2), 57493u);
    m_document->OnFileSave();
    const std::string saved = ReadFile("docs/a.tex");
    EXPECT_NE(saved.find("\\left["), std::string::npos) << saved;
    EXPECT_NE(saved.find("\\right]"), std::string::npos) << saved;
}

TEST_F(RequestOpenersTest, OperatorsAndDecorationsOpenOnTheirTilesAndAnswerTheirCodes) {
    std::vector<int> tiles;
    int chosen = -1;
    CDialogRegistry dialogs;
    dialogs.Register<OperatorDialog>([&](CDocumentView&, OperatorDialogData& data) {
        tiles.push_back(data.tile);
        return true;
    });
    dialogs.Register<DecorationDialog>([&](CDocumentView&, DecorationDialogData& data) {
        tiles.push_back(data.tile);
        if (chosen >= 0)
            data.tile = chosen;
        return true;
    });
    CAnswerRecordingView* view = OpenWith(dialogs);
    ASSERT_NE(view, nullptr);
    // The last row is a code that belongs to no tile: 65 opens on tile 0 and is answered with that
    // tile's code, 8747. The values in slots 2 and 3 pass through the dialog unchanged.
    const struct {
        unsigned code;
        int tile;
        unsigned answered;
    } operators[] = {{8747, 0, 8747}, {8721, 6, 8721}, {57462, 17, 57462}, {65, 0, 8747}};
    for (const auto& row : operators) {
        tiles.clear();
        view->m_answers.clear();
        CCommandMessage request = Request(CMD_OPERATOR_PROPERTIES, {1, row.code, 2, 3});
        EXPECT_TRUE(view->ExecuteRequest(request));
        ASSERT_EQ(tiles.size(), 1u);
        EXPECT_EQ(tiles[0], row.tile) << row.code;
        ASSERT_EQ(view->m_answers.size(), 1u);
        EXPECT_EQ(Slot(view->m_answers[0], 1), row.answered) << row.code;
        EXPECT_EQ(Slot(view->m_answers[0], 2), 2u);
        EXPECT_EQ(Slot(view->m_answers[0], 3), 3u);
    }

    // The request's 63081 opens on tile 3 each time. -1 confirms it as it is; tile 8 answers 63086
    // with 0 in slot 2, tile 6 answers 63084 with 1.
    const struct {
        int chosen;
        unsigned keyword;
        unsigned above;
    } decorations[] = {{-1, 63081, 1}, {8, 63086, 0}, {6, 63084, 1}};
    for (const auto& row : decorations) {
        tiles.clear();
        view->m_answers.clear();
        chosen = row.chosen;
        CCommandMessage request = Request(CMD_DECOR_PROPERTIES, {1, 63081});
        EXPECT_TRUE(view->ExecuteRequest(request));
        ASSERT_EQ(tiles.size(), 1u);
        EXPECT_EQ(tiles[0], 3);
        ASSERT_EQ(view->m_answers.size(), 1u);
        EXPECT_EQ(view->m_answers[0].GetCode(), CMD_DECORATE);
        EXPECT_EQ(Slot(view->m_answers[0], 1), row.keyword);
        EXPECT_EQ(Slot(view->m_answers[0], 2), row.above) << row.chosen;
    }
}

TEST_F(RequestOpenersTest, ACharacterWithMarksOpensNegatedWithItsAccentAndAnswersItsUnits) {
    AccentDialogData seen;
    CDialogRegistry dialogs;
    dialogs.Register<AccentDialog>([&](CDocumentView&, AccentDialogData& data) {
        seen = data;
        return true;
    });
    CAnswerRecordingView* view = OpenWith(dialogs);
    ASSERT_NE(view, nullptr);
    CCommandMessage request(CMD_CHARACTER_PROPERTIES, nullptr);
    request.SetUnsigned(0, 1);
    // The base letter, then U+0338, the combining long solidus that makes it negated, then U+0301,
    // the combining acute accent, which is tile 3. They must come back in the same order.
    const char16_t units[] = {u'a', 0x0338, 0x0301};
    request.SetWideString(1, units, 3);
    request.SetUnsigned(2, 3);
    EXPECT_TRUE(view->ExecuteRequest(request));
    EXPECT_EQ(seen.base, u'a');
    EXPECT_TRUE(seen.negated);
    EXPECT_EQ(seen.accentTile, 3);
    ASSERT_EQ(view->m_answers.size(), 1u);
    const CCommandMessage& answer = view->m_answers[0];
    EXPECT_EQ(answer.GetCode(), CMD_DECORATE);
    EXPECT_EQ(Selector(answer).m_first, 0x61);
    EXPECT_EQ(Selector(answer).m_second, 0);
    // Zero-filled, so the string compared below ends after the units that were written.
    char16_t answered[8] = {};
    ASSERT_TRUE(answer.GetWideString(1, answered, 8));
    EXPECT_EQ(std::u16string(answered), std::u16string(u"a\u0338\u0301"));
    EXPECT_EQ(Slot(answer, 2), 3u);
}

TEST_F(RequestOpenersTest, DefaultsAreWrittenOnlyAfterOkAndCancelSendsNothing) {
    bool confirm = true;
    CDialogRegistry dialogs;
    dialogs.Register<FenceDialog>([&](CDocumentView&, FenceDialogData& data) {
        // Changed on Cancel as well, to show that a cancelled dialog's data is thrown away.
        data.leftTile = 5;
        return confirm;
    });
    dialogs.Register<TypesetConfirmation>([&](CDocumentView&) { return confirm; });
    CAnswerRecordingView* view = OpenWith(dialogs);
    ASSERT_NE(view, nullptr);

    // Cancel: nothing sent, nothing written, request 76's slot 0 left empty.
    confirm = false;
    CCommandMessage fence = Request(CMD_FENCE_PROPERTIES, {1, 57473, 57493});
    EXPECT_TRUE(view->ExecuteRequest(fence));
    // An OK answers with 0, so the value alone could not tell it from silence. The slot's type
    // does: empty after Cancel, unsigned after OK.
    CCommandMessage typeset(76, nullptr);
    EXPECT_TRUE(view->ExecuteRequest(typeset));
    Run(6504);
    EXPECT_EQ(typeset.GetSlotType(0), CCommandMessage::SLOT_EMPTY);
    EXPECT_TRUE(view->m_answers.empty());
    // The defaults of the schema stay.
    CCharString tile;
    Stored(SECTION_FENCE_DEFAULTS, KEY_FENCE_DEFAULTS_LEFT_TILE, &tile);
    EXPECT_STREQ(tile.GetString(), "0");

    confirm = true;
    EXPECT_TRUE(view->ExecuteRequest(typeset));
    EXPECT_EQ(typeset.GetSlotType(0), CCommandMessage::SLOT_UNSIGNED);
    EXPECT_EQ(Slot(typeset, 0), 0u);
    EXPECT_TRUE(view->ExecuteRequest(fence));
    ASSERT_TRUE(Stored(SECTION_FENCE_DEFAULTS, KEY_FENCE_DEFAULTS_LEFT_TILE, &tile));
    EXPECT_STREQ(tile.GetString(), "5");
}

TEST_F(RequestOpenersTest, AClassOfSpacesIsInsertedAsItsSettingSaysAndAMissingOneAsksHow) {
    ScriptedSpaceDialog vertical;
    ScriptedSpaceDialog horizontal;
    std::vector<SpaceDefaultsDialogData> asked;
    CDialogRegistry dialogs;
    dialogs.Register<VerticalSpaceDialog>(vertical.Entry());
    dialogs.Register<HorizontalSpaceDialog>(horizontal.Entry());
    dialogs.Register<SpaceDefaultsDialog>([&](CDocumentView&, SpaceDefaultsDialogData& data) {
        asked.push_back(data);
        return false;
    });
    CAnswerRecordingView* view = OpenWith(dialogs);
    ASSERT_NE(view, nullptr);

    // The vertical class: flag A before the last comma, flag B after it.
    Store(SECTION_INPUT, KEY_INPUT_VERTICAL_SPACE, "7pt,b,c,d,e,1,0");
    // The last two items are 1 and 0, which here means: insert at once with the stored 7pt and do
    // not ask.
    CCommandMessage vertical5 = Request(CMD_DEFAULT_SPACE, {5});
    EXPECT_TRUE(view->ExecuteRequest(vertical5));
    EXPECT_EQ(vertical.runs, 0) << "inserted without the dialog";
    EXPECT_TRUE(asked.empty());
    ASSERT_EQ(view->m_answers.size(), 1u);
    EXPECT_EQ(view->m_answers[0].GetCode(), CMD_INSERT_OBJECT);
    EXPECT_EQ(Selector(view->m_answers[0]).m_first, 10);
    EXPECT_EQ(Slot(view->m_answers[0], 1), 28u);
    m_document->OnFileSave();
    EXPECT_NE(ReadFile("docs/a.tex").find("7pt"), std::string::npos) << ReadFile("docs/a.tex");

    // The horizontal class: flags after the first and the second comma; neither insert nor ask sends nothing.
    view->m_answers.clear();
    Store(SECTION_INPUT, KEY_INPUT_HORIZONTAL_SPACE, "1em,0,0");
    CCommandMessage horizontal2 = Request(CMD_DEFAULT_SPACE, {2});
    EXPECT_TRUE(view->ExecuteRequest(horizontal2));
    EXPECT_TRUE(view->m_answers.empty());
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(horizontal.runs, 0);

    // A class whose setting is empty asks how it is inserted.
    CCommandMessage field4 = Request(CMD_DEFAULT_SPACE, {4});
    EXPECT_TRUE(view->ExecuteRequest(field4));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].mode, 4);
    // The request object itself is rewritten into the one that opens the defaults dialog, so the
    // caller sees the new code.
    EXPECT_EQ(field4.GetCode(), CMD_CHOOSE_SPACE_DEFAULTS);
    EXPECT_TRUE(view->m_answers.empty());
    CCharString untouched;
    Stored(SECTION_INPUT, KEY_INPUT_NEXT_FIELD_SPACE, &untouched);
    EXPECT_STREQ(untouched.GetString(), "") << "cancelled";
}

TEST_F(RequestOpenersTest, TheSpaceDefaultsDialogWritesItsFlagsAndInsertsWhatItsSpaceDialogConfirmed) {
    ScriptedSpaceDialog horizontal;
    CDialogRegistry dialogs;
    dialogs.Register<HorizontalSpaceDialog>(horizontal.Entry());
    dialogs.Register<SpaceDefaultsDialog>([&](CDocumentView&, SpaceDefaultsDialogData& data) {
        // Both boxes on turn "3pt,0,1" into "3pt,1,0": the second flag is 0 although box2 is true.
        // The length in front stays, as the space dialog confirms it unchanged.
        data.box1 = true;
        data.box2 = true;
        return true;
    });
    CAnswerRecordingView* view = OpenWith(dialogs);
    ASSERT_NE(view, nullptr);
    Store(SECTION_INPUT, KEY_INPUT_SECOND_SPACE, "3pt,0,1");
    CCommandMessage request = Request(CMD_CHOOSE_SPACE_DEFAULTS, {3});
    EXPECT_TRUE(view->ExecuteRequest(request));
    EXPECT_EQ(horizontal.runs, 1);
    EXPECT_EQ(horizontal.mode, 3);
    EXPECT_STREQ(horizontal.seenLength.GetString(), "3pt");
    CCharString text;
    ASSERT_TRUE(Stored(SECTION_INPUT, KEY_INPUT_SECOND_SPACE, &text));
    EXPECT_STREQ(text.GetString(), "3pt,1,0");
    ASSERT_EQ(view->m_answers.size(), 1u);
    EXPECT_EQ(view->m_answers[0].GetCode(), CMD_INSERT_OBJECT);
}

TEST_F(RequestOpenersTest, ANewRuleStartsAtItsOwnSizesUnlessRememberedAndABreakOfType40SplitsTheParagraph) {
    ScriptedSpaceDialog rule;
    ScriptedSpaceDialog lineBreak;
    // The callback reads this when it runs; 40 is the type that also ends the paragraph.
    lineBreak.typeToSet = 40;
    CDialogRegistry dialogs;
    dialogs.Register<RuleDialog>(rule.Entry());
    dialogs.Register<BreakDialog>(lineBreak.Entry());
    CAnswerRecordingView* view = OpenWith(dialogs);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(Enabled(6512));
    ASSERT_FALSE(Enabled(6510)) << "no horizontal space dialog";
    Run(6512);
    EXPECT_STREQ(rule.seenLength.GetString(), "1pt");
    EXPECT_STREQ(rule.seenHeight.GetString(), "12pt");
    ASSERT_EQ(view->m_answers.size(), 1u);
    EXPECT_EQ(view->m_answers[0].GetCode(), CMD_INSERT_OBJECT);
    EXPECT_EQ(Slot(view->m_answers[0], 1), 34u);
    CCharString remembered;
    ASSERT_TRUE(Stored(SECTION_SPACE_DEFAULTS, KEY_SPACE_DEFAULTS_RULE, &remembered));
    EXPECT_STREQ(remembered.GetString(), "1pt,12pt");

    Store(SECTION_SPACE_DEFAULTS, KEY_SPACE_DEFAULTS_RULE, "2pt,5pt");
    Run(6512);
    EXPECT_STREQ(rule.seenLength.GetString(), "2pt");
    EXPECT_STREQ(rule.seenHeight.GetString(), "5pt");

    view->m_answers.clear();
    Run(6513);
    // The insertion has to come first and the split second, so the order of the answers is
    // checked, not just their number.
    ASSERT_EQ(view->m_answers.size(), 2u);
    EXPECT_EQ(view->m_answers[0].GetCode(), CMD_INSERT_OBJECT);
    EXPECT_EQ(Slot(view->m_answers[0], 1), 40u);
    EXPECT_EQ(view->m_answers[1].GetCode(), CMD_SPLIT);
}

TEST_F(RequestOpenersTest, AReadOnlyDocumentShowsItsTexCommandAndOpensNoSheetNorCommandDialog) {
    int viewers = 0;
    int editors = 0;
    int sheets = 0;
    CDialogRegistry dialogs;
    dialogs.Register<TexCommandViewer>([&](CDocumentView&, ModelessDialogInput& input) {
        EXPECT_EQ(input.panes.size(), 1u);
        return std::make_unique<CNotedModelessDialog>(viewers);
    });
    dialogs.Register<TexCommandDialog>(
        [&](CDocumentView&, ModelessDialogInput&) { return std::make_unique<CNotedModelessDialog>(editors); });
    dialogs.Register<FramePropertiesSheet>([&](CDocumentView&, void*, CCommandMessage&, int) { return ++sheets > 0; });
    m_app->GetDialogs() = dialogs;
    WriteFile("docs/r.tex", Latex("", "Text."));
    // Mode 0444 takes away the write permission, and the document then opens read-only.
    ASSERT_EQ(chmod(Path("docs/r.tex").c_str(), 0444), 0);
    CTesvikDoc* fixed = Open("docs/r.tex");
    ASSERT_TRUE(fixed && fixed->IsReadOnly());
    CTesvikView* view = FocusedView(*fixed);
    CCommandMessage command = Request(CMD_TEX_COMMAND_FIELD_PROPERTIES, {1, 3});
    command.SetString(4, "\\relax");
    EXPECT_TRUE(view->ExecuteRequest(command));
    EXPECT_EQ(viewers, 1) << "shown forced";
    EXPECT_EQ(editors, 0);
    CCommandMessage frame = Request(59, {1});
    EXPECT_FALSE(view->ExecuteRequest(frame));
    EXPECT_EQ(sheets, 0);

    // A writable document whose flags forbid TeX commands opens the command dialog neither.
    CAnswerRecordingView* writable = OpenWith(dialogs);
    ASSERT_NE(writable, nullptr);
    // The same command is refused while flag 0x40 is set and opens the dialog once it is cleared,
    // with no reopening in between.
    m_document->SetFlags(0x40);
    EXPECT_FALSE(writable->ExecuteRequest(command));
    EXPECT_EQ(editors, 0);
    m_document->SetFlags(0);
    EXPECT_TRUE(writable->ExecuteRequest(command));
    EXPECT_EQ(editors, 1);
}

TEST_F(RequestOpenersTest, WithoutTheirDialogsRequestsAreRefusedAloudAndInsertEntriesDisabled) {
    CCharString selected;
    CDialogRegistry dialogs;
    dialogs.Register<FunctionPanelMaker>([&](QWidget&) { return std::make_unique<CNotedFunctionPanel>(selected); });
    const std::string body = "Ratio $\\frac{a}{b}$.";
    CAnswerRecordingView* view = OpenWith(dialogs, body);
    ASSERT_NE(view, nullptr);
    for (const unsigned command : {6504u, 6505u, 6506u, 6507u, 6508u, 6510u, 6513u, 6514u, 6516u, 6519u, 6527u})
        EXPECT_FALSE(Enabled(command)) << command;
    EXPECT_TRUE(Enabled(6509));
    // Taken after opening, so that beeps from the start do not count; eleven codes give eleven
    // beeps, one for each refusal.
    const int beeps = m_presenter->m_beeps;
    for (const int code : {61, 65, 66, 81, 82, 85, 89, 91, 94, 95, 96}) {
        CCommandMessage request = Request(code, {1});
        EXPECT_FALSE(view->ExecuteRequest(request)) << code;
    }
    EXPECT_EQ(m_presenter->m_beeps, beeps + 11);
    EXPECT_TRUE(view->m_answers.empty());
    // Refused requests leave no trace: the saved file equals the one that was opened.
    m_document->OnFileSave();
    EXPECT_EQ(ReadFile("docs/a.tex"), Latex("", body));

    // The function panel is the frame's: a function's request selects its name there.
    CCommandMessage function = Request(CMD_FUNCTION_PROPERTIES, {1, 0, 0xF700});
    function.SetString(1, "sin");
    EXPECT_TRUE(view->ExecuteRequest(function));
    EXPECT_STREQ(selected.GetString(), "sin");
}

TEST_F(RequestOpenersTest, ASelectedFractionsPropertiesReachItsDialogAndTheAnswerChangesIt) {
    std::vector<FractionDialogData> seen;
    CDialogRegistry dialogs;
    dialogs.Register<FractionDialog>([&](CDocumentView&, FractionDialogData& data) {
        seen.push_back(data);
        data.bar = 0;
        return true;
    });
    CAnswerRecordingView* view = OpenWith(dialogs, "Ratio $\\frac{a}{b}$ here.");
    ASSERT_NE(view, nullptr);
    // The fraction selected; its properties request comes back to the view as a posted request.
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(view, Qt::Key_Right);
    // Six steps passed the characters of "Ratio ", so the caret stands before the fraction and
    // Shift+Right selects it whole.
    QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
    CCommandMessage properties(CMD_PROPERTIES, m_document->GetDocumentHost());
    view->ExecuteRequest(properties);
    QCoreApplication::processEvents();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].bar, 1u);
    EXPECT_EQ(seen[0].size, 0u);
    EXPECT_EQ(seen[0].captionPart, 0);
    ASSERT_EQ(view->m_answers.size(), 1u);
    EXPECT_EQ(view->m_answers[0].GetCode(), CMD_DECORATE);
    EXPECT_EQ(Slot(view->m_answers[0], 1), 0u);
    // The fraction that asked lost its bar; nothing else changed.
    m_document->OnFileSave();
    // A fraction without its bar is no longer written as \frac, while both parts and the text
    // after them stay.
    const std::string saved = ReadFile("docs/a.tex");
    EXPECT_EQ(saved.find("\\frac"), std::string::npos) << saved;
    EXPECT_NE(saved.find("{a}{b}$ here."), std::string::npos) << saved;
}

namespace {

// The middle of the longest horizontal run of dark pixels the view paints: the first fraction bar or radical rule.
QPoint LongestDarkRun(QWidget& view) {
    const QImage image = view.grab().toImage();
    // Stays at (0, 0) if nothing is dark.
    QPoint middle;
    int longest = 0;
    for (int y = 0; y < image.height(); ++y) {
        int run = 0;
        // Goes one column past the image, so that a run touching the right edge is closed as well;
        // the width test comes first and keeps a pixel from being read there.
        for (int x = 0; x <= image.width(); ++x) {
            if (x < image.width() && qGray(image.pixel(x, y)) < 128) {
                ++run;
                continue;
            }
            // The strict comparison keeps the topmost of equally long runs.
            if (run > longest) {
                longest = run;
                // x is one past the run: dark columns 10 to 29 end with x = 30 and run = 20, which
                // gives 20.
                middle = QPoint(x - run / 2, y);
            }
            run = 0;
        }
    }
    return middle;
}

// A double click on the longest dark run as a hand makes it: the pointer comes there first, and the button is let
// go over it (the test's double click leaves it down).
void DoubleClickTheLongestDarkRun(QWidget& view) {
    const QPoint rule = LongestDarkRun(view);
    QTest::mouseMove(&view, rule);
    QTest::mouseDClick(&view, Qt::LeftButton, Qt::NoModifier, rule);
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, rule);
    QCoreApplication::processEvents();
}

} // namespace

// A double click on a displayed fraction's bar (or a radical's rule) selects it and opens its dialog; the dialog's
// answer changes that object, though the button's release over the bar lies beside what it selected; Undo gives the
// file back.
TEST_F(RequestOpenersTest, ADoubleClickOnADisplayedObjectsRuleOpensItsDialogWhoseAnswerChangesIt) {
    struct Case {
        const char* object;
        unsigned choice;
        const char* after;
    };
    // Choice 2 writes a bar of 1pt and choice 0 one of 0pt, both as \genfrac with the same two
    // parts.
    const Case cases[] = {
        {"\\frac{a+b}{c}", 2, "\\genfrac{}{}{1pt}{}{a+b}{c}"},
        {"\\frac{a+b}{c}", 0, "\\genfrac{}{}{0pt}{}{a+b}{c}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.object) + " " + std::to_string(c.choice));
        // Fresh in each round and captured by reference; OpenWith puts this round's registry in
        // place of the last one, whose counter no longer exists.
        int runs = 0;
        CDialogRegistry dialogs;
        dialogs.Register<FractionDialog>([&](CDocumentView&, FractionDialogData& data) {
            ++runs;
            data.bar = c.choice;
            return true;
        });
        dialogs.Register<RadicalDialog>([&](CDocumentView&, RadicalDialogData& data) {
            ++runs;
            data.choice = c.choice;
            return true;
        });
        // Built just as OpenWith builds the file, for comparing the whole text after Undo.
        const std::string original = Latex("", std::string("Some words.\n\\[\n") + c.object + "\n\\]");
        CAnswerRecordingView* view = OpenWith(dialogs, std::string("Some words.\n\\[\n") + c.object + "\n\\]");
        ASSERT_NE(view, nullptr);
        DoubleClickTheLongestDarkRun(*view);
        EXPECT_EQ(runs, 1) << "the double click opens the dialog";
        EXPECT_TRUE(m_document->IsContentModified()) << "the change is for Save to write";
        m_document->OnFileSave();
        const std::string saved = ReadFile("docs/a.tex");
        EXPECT_EQ(saved, Latex("", std::string("Some words.\n\\[\n") + c.after + "\n\\]"));
        EXPECT_TRUE(Enabled(57643)) << "Edit > Undo is offered";
        // Saving does not empty the Undo list: the command is still offered afterwards, and a
        // second save writes the old text.
        Run(57643);
        m_document->OnFileSave();
        EXPECT_EQ(ReadFile("docs/a.tex"), original) << "Undo gives the file back";
        m_document->OnCloseDocument();
        // Deletes what closing left for later, so that the next round opens the same path afresh.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The radical dialog's index added to a double-clicked radical takes the caret: what is typed next is the index.
TEST_F(RequestOpenersTest, AnIndexAddedByTheRadicalDialogTakesTheCaret) {
    CDialogRegistry dialogs;
    dialogs.Register<RadicalDialog>([&](CDocumentView&, RadicalDialogData& data) {
        // Choice 1 adds an index to the root.
        data.choice = 1;
        return true;
    });
    CAnswerRecordingView* view = OpenWith(dialogs, "Some words.\n\\[\n\\sqrt{a+b}\n\\]");
    ASSERT_NE(view, nullptr);
    DoubleClickTheLongestDarkRun(*view);
    // No click or arrow key comes in between, so the 3 lands where the dialog's answer left the
    // caret: in the index, as [3].
    QTest::keyClicks(view, "3");
    QCoreApplication::processEvents();
    m_document->OnFileSave();
    EXPECT_EQ(ReadFile("docs/a.tex"), Latex("", "Some words.\n\\[\n\\sqrt[3]{a+b}\n\\]"));
}
