// Mode, heading, display and application actions.
#include "editing/action_codes.h"
#include "editing/action_families.h"
#include "editing/action_messages.h"
#include "editing/action_ref.h"
#include "editing/action_settings.h"
#include "editing/action_target.h"
#include "foundation/command_codes.h"
#include "foundation/number_format.h"
#include "foundation/setting_ids.h"

namespace {

// Message codes that no receiver acts on yet; the actions that send them are bound to keys all the same.
enum : int { MESSAGE_48 = 48, MESSAGE_57 = 57, MESSAGE_PARAGRAPH_CURSOR = 52, MESSAGE_164 = 164 };
// Input-state values the heading actions read: the caret's heading, and the flags of the moves possible from it.
enum : int { INPUT_MATH = 0, INPUT_HEADING = 5, INPUT_HEADING_MOVES = 6 };
enum : int { HEADING_PREVIOUS_EXISTS = 1, HEADING_NEXT_EXISTS = 2, HEADING_OUTLINE_USABLE = 4 };
// Kinds of CMD_GOTO_HEADING: heading n, the one after the caret's, the one before it.
enum : int { GOTO_HEADING_NUMBER = 0, GOTO_HEADING_NEXT = 1, GOTO_HEADING_PREVIOUS = 2 };

constexpr FixedAction kFixedModes[] = {
    // Repaint without a new layout (slot 0 = 1), or lay out again and repaint.
    {ACT_REPAINT, CMD_DISPLAY_OPTIONS_CHANGED, {Unsigned(1)}},
    {ACT_RELAYOUT, CMD_DISPLAY_OPTIONS_CHANGED, {}},
    {ACT_SEND_48, MESSAGE_48, {}},
    {ACT_SEND_57, MESSAGE_57, {}},
    {ACT_SET_MATH_MODE, CMD_SET_MATH_MODE, {Unsigned(SET_MODE_MATH)}},
    {ACT_SET_TEXT_MODE, CMD_SET_MATH_MODE, {Unsigned(SET_MODE_TEXT)}},
    {ACT_PARAGRAPH_CURSOR_BACK, MESSAGE_PARAGRAPH_CURSOR, {Unsigned(1)}},
    {ACT_PARAGRAPH_CURSOR_FORWARD, MESSAGE_PARAGRAPH_CURSOR, {Unsigned(0)}},
    // Commands of the application, the document and the view.
    {ACT_FILE_NEW, CMD_FILE_NEW, {}},
    {ACT_FILE_OPEN, CMD_FILE_OPEN, {}},
    {ACT_FILE_SAVE, CMD_FILE_SAVE, {}},
    {ACT_APP_EXIT, CMD_APP_EXIT, {}},
    {ACT_FILE_164, MESSAGE_164, {}},
    {ACT_FILE_CLOSE, CMD_FILE_CLOSE, {}},
    {ACT_SELECT_ALL, CMD_VIEW_SELECT_ALL, {}},
    {ACT_FIND, CMD_OPEN_FIND, {}},
    {ACT_USER_SETUP, CMD_USER_SETUP, {}},
};

// What a mode key does by its setting: value 1 toggles math and text, two other values run their actions, any
// other value nothing; a setting that cannot be read runs the fallback.
struct ModeKey {
    int action;
    int key;
    int fallback;
    int choiceCount;
    int choices[2][2]; // {setting value, action}
};

constexpr ModeKey kModeKeys[] = {
    {ACT_MATH_KEY, KEY_INPUT_MATH_KEY, ACT_TOGGLE_MATH_TEXT, 1, {{2, ACT_SET_MATH_MODE}}},
    {ACT_TEXT_KEY, KEY_INPUT_TEXT_KEY, ACT_TOGGLE_MATH_TEXT, 1, {{3, ACT_SET_TEXT_MODE}}},
    {ACT_INSERT_KEY, KEY_INPUT_INSERT_KEY, ACT_NEXT_FIELD, 2, {{2, ACT_PASTE}, {3, ACT_NEXT_FIELD}}},
};
const int kModeKeyToggles = 1;

class CModeKeyAction : public CEditAction {
public:
    CModeKeyAction(const ModeKey& row, CSettingsStore* settings) : m_row(row), m_settings(settings) {}
    void Execute(CDocumentHost* target) override {
        int value = 0;
        if (!ReadIntSetting(m_settings, SECTION_INPUT, m_row.key, value))
            return RunChosenAction(m_row.fallback, target);
        if (value == kModeKeyToggles)
            return RunChosenAction(ACT_TOGGLE_MATH_TEXT, target);
        for (int n = 0; n < m_row.choiceCount; ++n) {
            if (value == m_row.choices[n][0])
                return RunChosenAction(m_row.choices[n][1], target);
        }
    }

private:
    void RunChosenAction(int code, CDocumentHost* target) { CActionRef(code, m_settings).Execute(target); }

    const ModeKey& m_row;
    CSettingsStore* m_settings;
};

class CToggleMathTextAction : public CEditAction {
public:
    void Execute(CDocumentHost* target) override {
        CCommandMessage message(CMD_SET_MATH_MODE, target);
        message.SetUnsigned(0, InputStateValue(target, INPUT_MATH) != 0 ? SET_MODE_TEXT : SET_MODE_MATH);
        DispatchNow(message);
    }
};

// Applies the tag that the document's style binds to a function key; the text is the key's number as decimal text
// (modifier bits x 256 + function-key number - 1).
class CFKeyTagAction : public CEditAction {
public:
    bool SetTextParam(const CCharString& text) override {
        m_text = text;
        return true;
    }
    void Execute(CDocumentHost* target) override {
        if (m_text.IsEmpty())
            return;
        CCommandMessage message(CMD_APPLY_FKEY_TAG, target);
        message.SetUnsigned(0, static_cast<unsigned>(StringToDecimal(m_text.GetString())));
        DispatchNow(message);
    }

private:
    CCharString m_text;
};

// Goes to a heading of the outline when the input state says the move is possible: heading n (the index given as
// decimal text), or the one after or before the caret's.
class CHeadingAction : public CEditAction {
public:
    explicit CHeadingAction(int code) : m_code(code) {}
    bool SetTextParam(const CCharString& text) override {
        if (m_code != ACT_GOTO_HEADING)
            return false;
        m_index = StringToDecimal(text.GetString());
        return true;
    }
    void Execute(CDocumentHost* target) override {
        const int moves = InputStateValue(target, INPUT_HEADING_MOVES);
        int kind = GOTO_HEADING_NUMBER;
        int heading = m_index;
        int needed = HEADING_OUTLINE_USABLE;
        if (m_code != ACT_GOTO_HEADING) {
            const bool next = m_code == ACT_NEXT_HEADING;
            kind = next ? GOTO_HEADING_NEXT : GOTO_HEADING_PREVIOUS;
            heading = InputStateValue(target, INPUT_HEADING);
            needed = next ? HEADING_NEXT_EXISTS : HEADING_PREVIOUS_EXISTS;
        }
        if (!(moves & needed))
            return;
        CCommandMessage message(CMD_GOTO_HEADING, target);
        message.SetUnsigned(0, static_cast<unsigned>(kind));
        message.SetUnsigned(1, static_cast<unsigned>(heading));
        DispatchNow(message);
    }

private:
    int m_code;
    int m_index = 0;
};

} // namespace

std::unique_ptr<CEditAction> MakeModeAction(int code, CSettingsStore* settings) {
    switch (code) {
    case ACT_FKEY_TAG:
        return NewAction<CFKeyTagAction>();
    case ACT_TOGGLE_MATH_TEXT:
        return NewAction<CToggleMathTextAction>();
    case ACT_GOTO_HEADING:
    case ACT_NEXT_HEADING:
    case ACT_PREVIOUS_HEADING:
        return NewAction<CHeadingAction>(code);
    default:
        break;
    }
    for (const ModeKey& row : kModeKeys) {
        if (row.action == code)
            return NewAction<CModeKeyAction>(row, settings);
    }
    return MakeFixedAction(kFixedModes, code);
}
