// The openers of the math objects' dialogs: fences, big operators, decorations, labels, fractions, radicals,
// accented characters and functions.

#include "app/app_message_boxes.h"
#include "app/dialog_registry.h"
#include "document/objects/object_factory.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/setting_ids.h"
#include "view/dialog_answer.h"
#include "view/object_dialog_keys.h"
#include "view/object_dialog_openers.h"
#include "view/object_tiles.h"
#include "view/opener_settings.h"
#include "view/tesvik_view.h"

#include <algorithm>
#include <string>

namespace {

// The longest character request read: a base and its marks.
constexpr int kMaxCharacterUnits = 64;

} // namespace

// The pattern most openers here follow: fill the dialog's data from the request or the remembered
// choices, run the dialog, remember what was accepted and execute an answer command. False means
// no dialog is installed; a cancelled dialog or a minimized parent still returns true, with
// nothing remembered or changed.
bool CObjectDialogOpeners::EditGeneralizedFraction(CCommandMessage* request) {
    if (!InstalledDialog<GeneralizedFractionDialog>()) {
        SoundBeep();
        return false;
    }
    // The request is dereferenced only when this is true, so IsObjectRequest must answer false for
    // a null request.
    const bool change = IsObjectRequest(request);
    GenFractionDialogData data;
    data.captionPart = change ? 1 : 0;
    if (change) {
        data.lineType = request->GetUnsignedOr(1, 1);
        data.second = request->GetUnsignedOr(2);
        unsigned left = 0;
        // Parameter 3 decides whether the fraction has delimiters at all; parameter 4, the right
        // one, is read only when the left one is present.
        if (request->GetUnsigned(3, left)) {
            data.leftTile = LeftDelimiterTile(left);
            data.rightTile = RightDelimiterTile(request->GetUnsignedOr(4));
            data.delimiters = true;
        }
    } else {
        // A new generalized fraction starts with its delimiters on.
        data.delimiters = true;
        // The fallbacks apply until a choice has been remembered: line type 1, and 0 for the size
        // and both tiles.
        data.lineType = RememberedChoice(SECTION_GEN_FRACTION_DEFAULTS, KEY_GEN_FRACTION_DEFAULTS_LINE_TYPE, 1);
        data.second = RememberedChoice(SECTION_GEN_FRACTION_DEFAULTS, KEY_GEN_FRACTION_DEFAULTS_SIZE, 0);
        data.leftTile =
            static_cast<int>(RememberedChoice(SECTION_GEN_FRACTION_DEFAULTS, KEY_GEN_FRACTION_DEFAULTS_LEFT_TILE, 0));
        data.rightTile =
            static_cast<int>(RememberedChoice(SECTION_GEN_FRACTION_DEFAULTS, KEY_GEN_FRACTION_DEFAULTS_RIGHT_TILE, 0));
    }
    // The minimized test comes first, so the dialog is never run over a minimized parent.
    if (m_view.IsParentMinimized() || !InstalledDialog<GeneralizedFractionDialog>()(m_view, data))
        return true;
    // An accepted change is remembered too, so editing an existing fraction also sets the starting
    // values of the next new one. The delimiters switch is not remembered.
    RememberChoice(SECTION_GEN_FRACTION_DEFAULTS, KEY_GEN_FRACTION_DEFAULTS_LINE_TYPE, data.lineType);
    RememberChoice(SECTION_GEN_FRACTION_DEFAULTS, KEY_GEN_FRACTION_DEFAULTS_SIZE, data.second);
    RememberChoice(SECTION_GEN_FRACTION_DEFAULTS, KEY_GEN_FRACTION_DEFAULTS_LEFT_TILE,
                   static_cast<unsigned>(data.leftTile));
    RememberChoice(SECTION_GEN_FRACTION_DEFAULTS, KEY_GEN_FRACTION_DEFAULTS_RIGHT_TILE,
                   static_cast<unsigned>(data.rightTile));
    CCommandMessage answer = MakeAnswer(change, SELECT_FRACTION);
    answer.SetUnsigned(1, data.lineType);
    answer.SetUnsigned(2, data.second);
    // Without delimiters parameters 3 and 4 are left out, not sent as zero, which matches how a
    // request is read above: a missing parameter 3 means none.
    if (data.delimiters) {
        answer.SetUnsigned(3, LeftDelimiterCode(data.leftTile));
        answer.SetUnsigned(4, RightDelimiterCode(data.rightTile));
    }
    ExecuteAnswer(m_view, answer);
    return true;
}

// The dialog works with tile numbers and the commands with delimiter codes, so codes become tiles
// on the way in and tiles become codes on the way out. The settings hold tile numbers.
bool CObjectDialogOpeners::EditFence(CCommandMessage* request) {
    if (!InstalledDialog<FenceDialog>()) {
        SoundBeep();
        return false;
    }
    const bool change = IsObjectRequest(request);
    FenceDialogData data;
    data.captionPart = change ? 1 : 0;
    if (change) {
        data.leftTile = LeftDelimiterTile(request->GetUnsignedOr(1));
        unsigned right = 0;
        // A request without a right delimiter selects tile 0; a code that is present, even 0, goes
        // through the conversion.
        data.rightTile = request->GetUnsigned(2, right) ? RightDelimiterTile(right) : 0;
    } else {
        data.leftTile = static_cast<int>(RememberedChoice(SECTION_FENCE_DEFAULTS, KEY_FENCE_DEFAULTS_LEFT_TILE, 0));
        data.rightTile = static_cast<int>(RememberedChoice(SECTION_FENCE_DEFAULTS, KEY_FENCE_DEFAULTS_RIGHT_TILE, 0));
    }
    if (m_view.IsParentMinimized() || !InstalledDialog<FenceDialog>()(m_view, data))
        return true;
    RememberChoice(SECTION_FENCE_DEFAULTS, KEY_FENCE_DEFAULTS_LEFT_TILE, static_cast<unsigned>(data.leftTile));
    RememberChoice(SECTION_FENCE_DEFAULTS, KEY_FENCE_DEFAULTS_RIGHT_TILE, static_cast<unsigned>(data.rightTile));
    CCommandMessage answer = MakeAnswer(change, SELECT_FENCE);
    // Unlike the generalized fraction, a fence always sends both delimiters.
    answer.SetUnsigned(1, LeftDelimiterCode(data.leftTile));
    answer.SetUnsigned(2, RightDelimiterCode(data.rightTile));
    ExecuteAnswer(m_view, answer);
    return true;
}

// Only the operator's tile is remembered. The two options come from the request when changing; for
// a new operator they start at the dialog data's own defaults.
bool CObjectDialogOpeners::EditOperator(CCommandMessage* request) {
    if (!InstalledDialog<OperatorDialog>()) {
        SoundBeep();
        return false;
    }
    const bool change = IsObjectRequest(request);
    OperatorDialogData data;
    data.captionPart = change ? 1 : 0;
    if (change) {
        data.tile = OperatorTile(request->GetUnsignedOr(1));
        data.option1 = request->GetUnsignedOr(2);
        data.option2 = request->GetUnsignedOr(3);
    } else {
        data.tile =
            static_cast<int>(RememberedChoice(SECTION_OPERATOR_DEFAULTS, KEY_OPERATOR_DEFAULTS_OPERATOR_TILE, 0));
    }
    if (m_view.IsParentMinimized() || !InstalledDialog<OperatorDialog>()(m_view, data))
        return true;
    RememberChoice(SECTION_OPERATOR_DEFAULTS, KEY_OPERATOR_DEFAULTS_OPERATOR_TILE, static_cast<unsigned>(data.tile));
    CCommandMessage answer = MakeAnswer(change, SELECT_OPERATOR);
    answer.SetUnsigned(1, OperatorCode(data.tile));
    answer.SetUnsigned(2, data.option1);
    answer.SetUnsigned(3, data.option2);
    ExecuteAnswer(m_view, answer);
    return true;
}

// A change reads just the decoration's code from the request; whether it sits above is not read
// but derived again from the chosen tile when answering.
bool CObjectDialogOpeners::EditDecoration(CCommandMessage* request) {
    if (!InstalledDialog<DecorationDialog>()) {
        SoundBeep();
        return false;
    }
    const bool change = IsObjectRequest(request);
    DecorationDialogData data;
    data.captionPart = change ? 1 : 0;
    data.tile = change ? DecorationTile(request->GetUnsignedOr(1))
                       : static_cast<int>(
                             RememberedChoice(SECTION_DECORATION_DEFAULTS, KEY_DECORATION_DEFAULTS_DECORATION_TILE, 0));
    if (m_view.IsParentMinimized() || !InstalledDialog<DecorationDialog>()(m_view, data))
        return true;
    RememberChoice(SECTION_DECORATION_DEFAULTS, KEY_DECORATION_DEFAULTS_DECORATION_TILE,
                   static_cast<unsigned>(data.tile));
    CCommandMessage answer = MakeAnswer(change, SELECT_DECOR);
    answer.SetUnsigned(1, DecorationKeyword(data.tile));
    answer.SetUnsigned(2, IsDecorationAbove(data.tile) ? 1u : 0u);
    ExecuteAnswer(m_view, answer);
    return true;
}

// The choice is remembered as the dialog left it, but the answer reduces it to 0 or 1, so a choice
// of 2 is sent as 1.
bool CObjectDialogOpeners::EditLabel(CCommandMessage* request) {
    if (!InstalledDialog<LabelDialog>()) {
        SoundBeep();
        return false;
    }
    const bool change = IsObjectRequest(request);
    LabelDialogData data;
    data.captionPart = change ? 1 : 0;
    data.choice =
        change ? request->GetUnsignedOr(1) : RememberedChoice(SECTION_LABEL_DEFAULTS, KEY_LABEL_DEFAULTS_POSITION, 0);
    if (m_view.IsParentMinimized() || !InstalledDialog<LabelDialog>()(m_view, data))
        return true;
    RememberChoice(SECTION_LABEL_DEFAULTS, KEY_LABEL_DEFAULTS_POSITION, data.choice);
    CCommandMessage answer = MakeAnswer(change, SELECT_LABEL);
    answer.SetUnsigned(1, data.choice != 0 ? 1u : 0u);
    ExecuteAnswer(m_view, answer);
    return true;
}

// This opener always answers as a change and neither reads nor writes remembered choices. A null
// request is allowed and leaves the dialog data at its defaults; a request without parameter 1
// starts with bar 1. The caption part comes from parameter 3 here, not from the kind of request.
bool CObjectDialogOpeners::EditFraction(CCommandMessage* request) {
    if (!InstalledDialog<FractionDialog>()) {
        SoundBeep();
        return false;
    }
    FractionDialogData data;
    if (request) {
        data.bar = request->GetUnsignedOr(1, 1);
        data.size = request->GetUnsignedOr(2);
        data.captionPart = static_cast<int>(request->GetUnsignedOr(3));
    }
    if (m_view.IsParentMinimized() || !InstalledDialog<FractionDialog>()(m_view, data))
        return true;
    CCommandMessage answer = MakeAnswer(true, SELECT_FRACTION);
    answer.SetUnsigned(1, data.bar);
    answer.SetUnsigned(2, data.size);
    ExecuteAnswer(m_view, answer);
    return true;
}

// Works like EditFraction, but the caption part is parameter 2. Both that and the choice keep
// their defaults when there is no request.
bool CObjectDialogOpeners::EditRadical(CCommandMessage* request) {
    if (!InstalledDialog<RadicalDialog>()) {
        SoundBeep();
        return false;
    }
    RadicalDialogData data;
    if (request) {
        data.choice = request->GetUnsignedOr(1);
        data.captionPart = static_cast<int>(request->GetUnsignedOr(2));
    }
    if (m_view.IsParentMinimized() || !InstalledDialog<RadicalDialog>()(m_view, data))
        return true;
    CCommandMessage answer = MakeAnswer(true, SELECT_RADICAL);
    answer.SetUnsigned(1, data.choice);
    ExecuteAnswer(m_view, answer);
    return true;
}

// Splits a character and its combining marks into base, negation and accent for the dialog, then
// joins them again for the answer. Nothing is remembered between calls.
bool CObjectDialogOpeners::EditCharacter(CCommandMessage* request) {
    if (!InstalledDialog<AccentDialog>()) {
        SoundBeep();
        return false;
    }
    // Without its unit count the request names no character.
    unsigned given = 0;
    // The request counts as handled although no dialog is shown.
    if (!request || !request->GetUnsigned(2, given))
        return true;
    AccentDialogData data;
    // A count of 100 is cut to 64, which keeps the read within the buffer; its one extra element
    // leaves room for a terminator.
    const int count = std::min(static_cast<int>(given), kMaxCharacterUnits);
    char16_t units[kMaxCharacterUnits + 1] = {};
    // With a zero count or a failed read the dialog still opens, with the data's default
    // character.
    if (count > 0 && request->GetWideString(1, units, count + 1)) {
        data.base = units[0];
        // The first unit is the base, so the marks start at 1. The negation mark is recognized at
        // any position; an accent is looked up only while accentTile is still negative, so once
        // one is found later marks are ignored.
        for (int i = 1; i < count; ++i) {
            if (units[i] == NEGATION_MARK)
                data.negated = true;
            else if (data.accentTile < 0)
                data.accentTile = AccentTile(units[i]);
        }
    }
    if (m_view.IsParentMinimized() || !InstalledDialog<AccentDialog>()(m_view, data))
        return true;
    // The marks are always joined in the order base, negation, accent, whatever order the request
    // had. The text has one to three units: a negated, accented base gives three. Marks the loop
    // above did not keep are lost.
    std::u16string text(1, data.base);
    if (data.negated)
        text += NEGATION_MARK;
    // A zero mark means no accent, so nothing is appended.
    if (const char16_t accent = AccentMark(data.accentTile))
        text += accent;
    // Built directly, not by MakeAnswer, because this is a decorate command. Parameters 1 and 2
    // carry the text and its unit count, the same layout that is read from the request above.
    CCommandMessage answer(CMD_DECORATE, m_view.GetDocumentEngine());
    answer.SetPair(0, CValuePair(data.base, 0));
    answer.SetWideString(1, text.data(), static_cast<int>(text.size()));
    answer.SetUnsigned(2, static_cast<unsigned>(text.size()));
    ExecuteAnswer(m_view, answer);
    return true;
}

// The request is handed to the dialog unread.
bool CObjectDialogOpeners::EditFunction(CCommandMessage* request) {
    if (!InstalledDialog<FunctionDialog>()) {
        SoundBeep();
        return false;
    }
    FunctionDialogData data;
    data.request = request;
    if (m_view.IsParentMinimized() || !InstalledDialog<FunctionDialog>()(m_view, data))
        return true;
    // Whether an existing function was edited is known only after the dialog has run, so the kind
    // of answer is taken from its data and not from the request.
    CCommandMessage answer = MakeAnswer(data.editedExisting, SELECT_FUNCTION);
    answer.SetString(1, data.name);
    answer.SetUnsigned(2, data.number1);
    answer.SetUnsigned(3, data.number2);
    ExecuteAnswer(m_view, answer);
    return true;
}
