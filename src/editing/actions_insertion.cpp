// Insertion, deletion and clipboard actions: characters, spaces, math objects, splitting and pasting.
#include "document/objects/input_state.h"
#include "document/objects/object_factory.h"
#include "document/objects/space.h"
#include "document/objects/tag_handle.h"
#include "editing/action_codes.h"
#include "editing/action_families.h"
#include "editing/action_messages.h"
#include "editing/action_settings.h"
#include "editing/action_target.h"
#include "foundation/app_services.h"
#include "foundation/clipboard.h"
#include "foundation/command_codes.h"
#include "foundation/message_service.h"
#include "foundation/number_format.h"
#include "foundation/setting_ids.h"
#include "storage/document_host.h"

namespace {

// The largest space type after which a smart space is a second space rather than an ordinary one.
const unsigned kLastSmallSpaceType = 6;
// The class-flags bit of a tag in which a smart space is always an ordinary space.
const int32_t kTagPlainSpaces = 256;
// Display types of a new display: with the math editing option, and without.
enum : unsigned { DISPLAY_EDITED = 0, DISPLAY_PLAIN = 6 };
// The largest matrix alignment value.
const int kLastAlignmentOfMatrix = 3;

constexpr FixedSlot kSpaceSelector = Pair(SELECT_SPACE, 1);

constexpr FixedAction kFixedInsertions[] = {
    {ACT_INSERT_SPACE, CMD_INSERT_OBJECT, {kSpaceSelector, Unsigned(SPACE_INTERWORD)}},
    {ACT_INSERT_THIN_SPACE, CMD_INSERT_OBJECT, {kSpaceSelector, Unsigned(SPACE_THIN)}},
    {ACT_INSERT_THICK_SPACE, CMD_INSERT_OBJECT, {kSpaceSelector, Unsigned(SPACE_MEDIUM)}},
    {ACT_INSERT_QUAD_SPACE, CMD_INSERT_OBJECT, {kSpaceSelector, Unsigned(SPACE_QUAD)}},
    {ACT_INSERT_NEW_LINE, CMD_INSERT_OBJECT, {kSpaceSelector, Unsigned(SPACE_LINE_BREAK)}},
    {ACT_PROPERTIES, CMD_PROPERTIES, {}},
    {ACT_COPY, CMD_COPY, {}},
    {ACT_CUT, CMD_CUT, {}},
    {ACT_EDIT_UNDO, CMD_UNDO, {}},
    {ACT_DELETE_RIGHT, CMD_DELETE_RIGHT, {}},
    {ACT_DELETE_LEFT, CMD_DELETE_LEFT, {}},
    {ACT_INSERT_SUPERSCRIPT, CMD_INSERT_OBJECT, {Pair(SELECT_SUPERSCRIPT, 1)}},
    {ACT_INSERT_SUBSCRIPT, CMD_INSERT_OBJECT, {Pair(SELECT_SUBSCRIPT, 1)}},
    // The fences' own delimiter codes, left and right.
    {ACT_INSERT_EXPANDING_PARENS, CMD_INSERT_OBJECT, {Pair(SELECT_FENCE, 1), Unsigned(57472), Unsigned(57494)}},
    {ACT_INSERT_EXPANDING_BRACKETS, CMD_INSERT_OBJECT, {Pair(SELECT_FENCE, 1), Unsigned(57473), Unsigned(57493)}},
    {ACT_INSERT_EXPANDING_BRACES, CMD_INSERT_OBJECT, {Pair(SELECT_FENCE, 1), Unsigned(57474), Unsigned(57492)}},
    {ACT_INSERT_EXPANDING_VERTS, CMD_INSERT_OBJECT, {Pair(SELECT_FENCE, 1), Unsigned(57478), Unsigned(57478)}},
    {ACT_INSERT_SUM, CMD_INSERT_OBJECT, {Pair(SELECT_OPERATOR, 1), Unsigned(0x2211)}, true},
    {ACT_INSERT_PRODUCT, CMD_INSERT_OBJECT, {Pair(SELECT_OPERATOR, 1), Unsigned(0x220F)}, true},
    {ACT_INSERT_INTEGRAL,
     CMD_INSERT_OBJECT,
     {Pair(SELECT_OPERATOR, 1), Unsigned(0x222B), Unsigned(0), Unsigned(0)},
     true},
};

// Inserts one character given by its code as decimal text.
class CInsertCharAction : public CEditAction {
public:
    // A code outside the 16-bit characters (or 0) is refused rather than cut to another character.
    bool SetTextParam(const CCharString& text) override {
        if (text.IsEmpty())
            return true;
        const int code = StringToDecimal(text.GetString());
        if (code <= 0 || code > 0xFFFF)
            return false;
        m_code = static_cast<unsigned>(code);
        return true;
    }
    void Execute(CDocumentHost* target) override {
        // Without a character there is nothing to insert: a zero character would enter the document.
        if (m_code != 0)
            InsertCharacterCode(m_code, target, 0);
    }

private:
    unsigned m_code = 0;
};

// A space that becomes something else right after a small space: a toggle of math and text, or the default space
// of that situation.
class CSmartSpaceAction : public CEditAction {
public:
    explicit CSmartSpaceAction(CSettingsStore* settings) : m_settings(settings) {}
    void Execute(CDocumentHost* target) override {
        CCommandMessage message(CMD_INSERT_OBJECT, target);
        FillFixedSlots(message, {kSpaceSelector, Unsigned(SPACE_INTERWORD)});
        if (!InPlainSpaceTag(target))
            MakeSmart(message, target);
        DispatchNow(message);
    }

private:
    static bool InPlainSpaceTag(CDocumentHost* target) {
        const CInputState* state = TargetInputState(target);
        if (!state)
            return false;
        const CTagHandle tag(static_cast<uint32_t>(state->GetAltValue(1)), ActiveStyleTable(target));
        return tag.TestProperty5613(kTagPlainSpaces);
    }
    void MakeSmart(CCommandMessage& message, CDocumentHost* target) const {
        const int width = IntSettingOr(m_settings, SECTION_INPUT, KEY_INPUT_SMART_SPACE_MATH, 0);
        const bool toggles = IntSettingOr(m_settings, SECTION_INPUT, KEY_INPUT_SMART_SPACE_TOGGLES, 0) == 1;
        const bool math = InputStateValue(target, 0) != 0;
        CCommandMessage query(CMD_MODIFY_OBJECT, target);
        query.SetUnsigned(0, 1);
        DispatchNow(query);
        unsigned selector = 0;
        unsigned type = 0;
        if (query.GetUnsigned(0, selector) && selector == SELECT_SPACE && query.GetUnsigned(1, type) &&
            type <= kLastSmallSpaceType) {
            message.ClearAll();
            message.SetCode(toggles ? CMD_SET_MATH_MODE : CMD_DEFAULT_SPACE);
            const unsigned mode = math ? SET_MODE_TEXT : SET_MODE_MATH;
            message.SetUnsigned(0, toggles ? mode : static_cast<unsigned>(DEFAULT_SPACE_SECOND_SPACE));
        } else if (math && width > 0) {
            message.SetUnsigned(2, static_cast<unsigned>(width));
        }
    }

    CSettingsStore* m_settings;
};

// Splits the paragraph; where it cannot, a read-only document gets a click at the caret instead, a writable one
// the default space of that situation and a second try.
class CSplitAction : public CEditAction {
public:
    void Execute(CDocumentHost* target) override {
        CCommandMessage split(CMD_SPLIT, target);
        if (DispatchNow(split))
            return;
        if (target && IsTargetReadOnly(target)) {
            CCommandMessage activate(CMD_ACTIVATE_AT_POINT, target);
            if (!DispatchNow(activate))
                SoundBeep(MessageServiceOf(target));
            return;
        }
        CCommandMessage space(CMD_DEFAULT_SPACE, target);
        space.SetUnsigned(0, DEFAULT_SPACE_NO_SPLIT);
        DispatchNow(space);
        // The editor handed the refused split back as an edit done, noting where it stood; tried again there, the
        // split takes the space back with it on undo.
        split.SetCode(CMD_SPLIT);
        DispatchNow(split);
    }
};

// Pastes what the clipboard holds best: a picture as a picture frame, the program's own material or text.
class CPasteAction : public CEditAction {
public:
    void Execute(CDocumentHost* target) override {
        CClipboard* clipboard = ClipboardOf(AppServicesOf(target));
        if (!clipboard)
            return;
        switch (clipboard->BestAvailableKind()) {
        case CClipboard::KIND_PICTURE: {
            CCommandMessage message = ObjectInsertMessage(SELECT_FRAME_FROM_MESSAGE, target);
            DispatchNow(message);
            break;
        }
        case CClipboard::KIND_OWN:
        case CClipboard::KIND_TEXT: {
            CCommandMessage message(CMD_PASTE, target);
            message.SetUnsigned(1, TargetDocumentFlags(target) & 1);
            DispatchNow(message);
            break;
        }
        default:
            break;
        }
        clipboard->CloseIfOpen();
    }
};

// Inserts a keyword given by its name.
class CInsertTeXCharAction : public CEditAction {
public:
    bool SetTextParam(const CCharString& text) override {
        m_text = text;
        return true;
    }
    void Execute(CDocumentHost* target) override { InsertKeywordText(m_text, target); }

private:
    CCharString m_text;
};

// The math objects whose arguments come from the settings; a text parameter is accepted and not used.
class CSettingsObjectAction : public CEditAction {
public:
    CSettingsObjectAction(int code, CSettingsStore* settings) : m_code(code), m_settings(settings) {}
    bool SetTextParam(const CCharString&) override { return true; }
    void Execute(CDocumentHost* target) override {
        CCommandMessage message(CMD_INSERT_OBJECT, target);
        switch (m_code) {
        case ACT_INSERT_DISPLAY:
            message.SetPair(0, CValuePair(SELECT_DISPLAY, 1));
            message.SetUnsigned(1, IntSettingOr(m_settings, SECTION_MATH, KEY_MATH_EDITING, 0) != 0 ? DISPLAY_EDITED
                                                                                                    : DISPLAY_PLAIN);
            break;
        case ACT_INSERT_FRACTION:
            message.SetPair(0, CValuePair(SELECT_FRACTION, 1));
            message.SetUnsigned(1, static_cast<unsigned>(IntSettingOr(m_settings, SECTION_FRACTION_DEFAULTS,
                                                                      KEY_FRACTION_DEFAULTS_FRACTION_BAR, 1)));
            message.SetUnsigned(2, static_cast<unsigned>(IntSettingOr(m_settings, SECTION_FRACTION_DEFAULTS,
                                                                      KEY_FRACTION_DEFAULTS_FRACTION_SIZE, 0)));
            break;
        default:
            message.SetPair(0, CValuePair(SELECT_RADICAL, 1));
            message.SetUnsigned(1, static_cast<unsigned>(IntSettingOr(m_settings, SECTION_RADICAL_DEFAULTS,
                                                                      KEY_RADICAL_DEFAULTS_RADICAL_KIND, 0)));
            break;
        }
        DispatchNow(message);
    }

private:
    int m_code;
    CSettingsStore* m_settings;
};

// A matrix, of the object factory's default size, or of the rows, columns and two alignments of a parameter list
// (decimal texts) within the largest size the settings allow.
class CInsertMatrixAction : public CEditAction {
public:
    explicit CInsertMatrixAction(CSettingsStore* settings) : m_settings(settings) {}
    bool SetParamList(const CCharString* list) override {
        m_list = list;
        m_accepted = list && Check();
        return m_accepted;
    }
    void Execute(CDocumentHost* target) override {
        // A refused list inserts nothing: its values are what the caller was told cannot be inserted.
        if (m_list && !m_accepted)
            return;
        CCommandMessage message = ObjectInsertMessage(SELECT_MATRIX, target);
        if (m_list) {
            message.SetUnsigned(1, static_cast<unsigned>(Value(0)));
            message.SetUnsigned(2, static_cast<unsigned>(Value(1)));
            message.SetUnsigned(3, static_cast<unsigned>(Value(2) + 1));
            message.SetUnsigned(4, static_cast<unsigned>(Value(3) + 1));
        }
        DispatchNow(message);
    }

private:
    int Value(int n) const { return StringToDecimal(m_list[n].GetString()); }
    bool Check() const {
        const int rows = Value(0);
        const int columns = Value(1);
        return rows >= 1 && rows <= MaxMatrixRows(m_settings) && columns >= 1 &&
               columns <= MaxMatrixColumns(m_settings) && Value(2) >= 0 && Value(2) <= kLastAlignmentOfMatrix &&
               Value(3) >= 0 && Value(3) <= kLastAlignmentOfMatrix;
    }

    CSettingsStore* m_settings;
    const CCharString* m_list = nullptr;
    bool m_accepted = false;
};

} // namespace

std::unique_ptr<CEditAction> MakeInsertionAction(int code, CSettingsStore* settings) {
    switch (code) {
    case ACT_INSERT_CHAR:
        return NewAction<CInsertCharAction>();
    case ACT_INSERT_SMART_SPACE:
        return NewAction<CSmartSpaceAction>(settings);
    case ACT_SPLIT:
        return NewAction<CSplitAction>();
    case ACT_PASTE:
        return NewAction<CPasteAction>();
    case ACT_INSERT_TEX_CHAR:
        return NewAction<CInsertTeXCharAction>();
    case ACT_INSERT_DISPLAY:
    case ACT_INSERT_FRACTION:
    case ACT_INSERT_RADICAL:
        return NewAction<CSettingsObjectAction>(code, settings);
    case ACT_INSERT_MATRIX:
        return NewAction<CInsertMatrixAction>(settings);
    default:
        return MakeFixedAction(kFixedInsertions, code);
    }
}
