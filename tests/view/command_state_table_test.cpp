/*
 * These tests feed DecideCommandState with sets of facts and compare the state it gives for a
 * command number. A few helper functions build the common situations on top of one another, and a
 * row that needs something special changes one of their results in a lambda. The function's return
 * value tells whether the table knows the command at all, and the second test checks numbers it
 * must turn down.
 */
#include "app/command_route.h"
#include "view/command_state_table.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// The base of the other helpers: a change here reaches nearly every row below. Facts not set here
// keep their defaults, and rows rely on that, such as the one that expects undo to be off.
CCommandFacts EditableWithSelection() {
    CCommandFacts facts;
    facts.m_hasEditor = true;
    facts.m_selection = true;
    facts.m_computeAllowed = true;
    // The zoom entries compare with this: at 100 command 6534 is checked and 6535 is not, while
    // 6536 is checked in a row that sets 150.
    facts.m_zoom = 100;
    // 0x5 has bits 0 and 2 set and bit 1 clear. As a clear flag shows a check mark, 6530 is
    // expected checked, and 6529 and 6531 unchecked.
    facts.m_displayFlags = 0x5;
    return facts;
}

// A saved, writable document with its save filter and a bibliography mode.
CCommandFacts SavedMaster() {
    CCommandFacts facts = EditableWithSelection();
    facts.m_hasSaveFilter = true;
    facts.m_bibliographyModeSet = true;
    return facts;
}

// The selection stays set, so copying remains possible here while cutting and deleting do not.
CCommandFacts ReadOnlyOutsideFields() {
    CCommandFacts facts = EditableWithSelection();
    facts.m_readOnly = true;
    return facts;
}

// The document is still read-only, but the field opens some commands again: 6500, 6554 and 7117
// are enabled, while 6518 and 6557 stay disabled.
CCommandFacts ReadOnlyInField() {
    CCommandFacts facts = ReadOnlyOutsideFields();
    facts.m_inEditableField = true;
    return facts;
}

// The defaults let a row name only what matters: {true} means enabled, unchecked and both values
// decided. A keep flag says that the decision leaves that part as it was, and the value beside it
// is then not compared.
struct Expected {
    bool enabled;
    bool checked = false;
    bool keepEnabled = false;
    bool keepChecked = false;
};

TEST(CommandStateTable, EachCommandFollowsItsRule) {
    const struct {
        unsigned command;
        // A function rather than a value, so that a row can name a helper or hold a lambda, and
        // the facts are built anew when the row is run.
        std::function<CCommandFacts()> facts;
        Expected state;
    } cases[] = {
        // Writable commands, and the own rules of commands inside their ranges.
        {6500, EditableWithSelection, {true}},
        {6500, ReadOnlyOutsideFields, {false}},
        {6500, ReadOnlyInField, {true}},
        {6594, ReadOnlyOutsideFields, {false}},
        // A command of the view's that is always offered where something runs it.
        {6541, ReadOnlyOutsideFields, {true}},
        // Find, while the program has its dialog.
        {57636, EditableWithSelection, {false}},
        {57636,
         [] {
             auto f = ReadOnlyOutsideFields();
             f.m_findDialog = true;
             return f;
         },
         {true}},
        {6554, ReadOnlyInField, {true}},
        {6518, ReadOnlyInField, {false}},
        {6518,
         [] {
             auto f = EditableWithSelection();
             f.m_documentFlags = 0x40;
             return f;
         },
         {false}},
        {6518,
         [] {
             auto f = EditableWithSelection();
             // The same flag has opposite weight for two commands: 6518 stays enabled with 0x1,
             // while 6485 is disabled by it further down.
             f.m_documentFlags = 0x1;
             return f;
         },
         {true}},
        {6519,
         [] {
             auto f = EditableWithSelection();
             // The document is writable here, so this fact alone turns 6519 off.
             f.m_computeAllowed = false;
             return f;
         },
         {false}},
        {7117, ReadOnlyInField, {true}},
        {7000, ReadOnlyOutsideFields, {false}},
        {6485,
         [] {
             auto f = EditableWithSelection();
             f.m_documentFlags = 0x1;
             return f;
         },
         {false}},
        {6485, EditableWithSelection, {true}},
        {6482, EditableWithSelection, {false}},
        {6482,
         [] {
             auto f = ReadOnlyOutsideFields();
             // The relation decides, not the right to write: 6482 is enabled in a read-only
             // document with 2, and disabled in a writable one without it.
             f.m_selectionRelation = 2;
             return f;
         },
         {true}},
        {6494, ReadOnlyOutsideFields, {true}},
        {57607,
         [] {
             auto f = EditableWithSelection();
             f.m_infoFlags = 0x8000;
             return f;
         },
         {false}},
        // Undo, redo, cut, copy, delete.
        {57643,
         [] {
             auto f = EditableWithSelection();
             f.m_undoKind = 4;
             return f;
         },
         {true}},
        {57643,
         [] {
             auto f = ReadOnlyOutsideFields();
             // The undo kind that enables the command in a writable document is not enough in a
             // read-only one.
             f.m_undoKind = 4;
             return f;
         },
         {false}},
        {57643, EditableWithSelection, {false}},
        {6491,
         [] {
             auto f = EditableWithSelection();
             f.m_redo = 3;
             return f;
         },
         {true}},
        {6491, EditableWithSelection, {false}},
        {57635, ReadOnlyOutsideFields, {false}},
        {57635,
         [] {
             auto f = EditableWithSelection();
             f.m_selection = false;
             return f;
         },
         {false}},
        {57635,
         [] {
             auto f = EditableWithSelection();
             f.m_selection = false;
             // Content in the selection stands in for the selection flag: with both unset, as in
             // the row before, 57635 is disabled.
             f.m_selectionHasContent = true;
             return f;
         },
         {true}},
        {57634, ReadOnlyOutsideFields, {true}},
        {57634,
         [] {
             auto f = ReadOnlyOutsideFields();
             f.m_selection = false;
             return f;
         },
         {false}},
        {6492, ReadOnlyOutsideFields, {false}},
        {6492, EditableWithSelection, {true}},
        // Paste: the editor's own data enables, other clipboard data leaves the state as it is.
        {57637,
         [] {
             auto f = EditableWithSelection();
             f.m_editorCanPaste = true;
             return f;
         },
         {true}},
        {57639,
         [] {
             auto f = EditableWithSelection();
             f.m_clipboardHasData = true;
             // The first value is not compared, because keepEnabled is set: the clipboard has
             // data, but not the editor's own, so the decision on enabling is left alone.
             return f;
         },
         {true, false, true}},
        {57637, EditableWithSelection, {false}},
        {57637,
         [] {
             auto f = ReadOnlyOutsideFields();
             // Being read-only outweighs the editor's own data on the clipboard.
             f.m_editorCanPaste = true;
             return f;
         },
         {false}},
        // Display flags are checked while clear; zoom entries by the zoom.
        {6529, EditableWithSelection, {true, false}},
        {6530, EditableWithSelection, {true, true}},
        {6531, EditableWithSelection, {true, false}},
        {6533,
         [] {
             auto f = EditableWithSelection();
             // Without display flags there is nothing to derive a check mark from, so the old one
             // is kept, yet the command stays enabled.
             f.m_displayFlags.reset();
             return f;
         },
         {true, false, false, true}},
        {6534, EditableWithSelection, {true, true}},
        {6535, EditableWithSelection, {true, false}},
        {6536,
         [] {
             auto f = EditableWithSelection();
             f.m_zoom = 150;
             return f;
         },
         {true, true}},
        {6536,
         [] {
             auto f = EditableWithSelection();
             // A missing zoom also keeps the old check mark but, unlike missing display flags,
             // disables the command.
             f.m_zoom.reset();
             return f;
         },
         {false, false, false, true}},
        {6539,
         [] {
             auto f = EditableWithSelection();
             // The value 2 separates two neighbours: it disables 6539 and enables 6540.
             f.m_indexFlags = 2;
             return f;
         },
         {false}},
        {6540,
         [] {
             auto f = EditableWithSelection();
             f.m_indexFlags = 2;
             return f;
         },
         {true}},
        // Document and window commands.
        {6558,
         [] {
             auto f = EditableWithSelection();
             f.m_activeDocMode = 1;
             return f;
         },
         {false}},
        {6558,
         [] {
             auto f = EditableWithSelection();
             f.m_hostedInDialog = true;
             return f;
         },
         {false}},
        {6558, EditableWithSelection, {true}},
        {6557, ReadOnlyInField, {false}},
        {59650,
         [] {
             auto f = ReadOnlyOutsideFields();
             return f;
         },
         {true}},
        {59651,
         [] {
             auto f = EditableWithSelection();
             f.m_hostedInDialog = true;
             return f;
         },
         {false}},
        // The master-document commands: a sub-document needs a titled, writable document that can be saved and
        // keeps no working file beside it; the bibliography also the bibliography mode.
        {6528, SavedMaster, {true}},
        {6528,
         [] {
             auto f = SavedMaster();
             f.m_untitled = true;
             return f;
         },
         {false}},
        {6528,
         [] {
             auto f = SavedMaster();
             f.m_readOnly = true;
             return f;
         },
         {false}},
        {6528,
         [] {
             auto f = SavedMaster();
             f.m_infoFlags = 0x800;
             return f;
         },
         {false}},
        {6526, SavedMaster, {true}},
        {6526,
         [] {
             auto f = SavedMaster();
             // The save filter is still there, so this row shows that 6526 needs the bibliography
             // mode as well; the next row takes away the filter instead.
             f.m_bibliographyModeSet = false;
             return f;
         },
         {false}},
        {6526,
         [] {
             auto f = SavedMaster();
             f.m_hasSaveFilter = false;
             return f;
         },
         {false}},
    };
    for (const auto& c : cases) {
        // A new state for each row, so that no value is carried over from the row before.
        CCommandState state;
        // An unknown command ends the whole test here, since the state would hold no decision to
        // compare. The checks below let the remaining rows run.
        ASSERT_TRUE(DecideCommandState(c.command, c.facts(), state)) << c.command;
        EXPECT_EQ(state.m_keepEnabled, c.state.keepEnabled) << c.command;
        // With the keep flag set the enabled value has no meaning, so comparing it would tie the
        // test to a leftover.
        if (!state.m_keepEnabled) {
            EXPECT_EQ(state.m_enabled, c.state.enabled) << c.command;
        }
        EXPECT_EQ(state.m_keepChecked, c.state.keepChecked) << c.command;
        if (!state.m_keepChecked) {
            EXPECT_EQ(state.m_checked, c.state.checked) << c.command;
        }
    }
}

// A false return is the sign that the caller must find the state elsewhere.
TEST(CommandStateTable, CommandsOutsideTheTableAreLeftToTheRoad) {
    // The numbers lie next to or between known ones, such as 6486 after 6485, 6537 after 6536 and
    // 6999 before 7000, so a range drawn too wide is noticed.
    for (const unsigned command : {6480u, 6486u, 6537u, 6596u, 6613u, 6999u, 7128u}) {
        CCommandState state;
        EXPECT_FALSE(DecideCommandState(command, EditableWithSelection(), state)) << command;
    }
}

} // namespace
