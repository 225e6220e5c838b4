/*
 * Stores a dialog's appearance settings in one map keyed by code and control, and answers readers
 * from it. For a brush code, setting a colour value also makes the brush, and setting a solid
 * brush also records its colour value. Readers that take a code go through Find, so the order of
 * lookup is settled in one place; the colour and brush readers add a palette default when it finds
 * nothing. ApplyStyleMasks and ApplyTo carry the results out to a style word and to a widget's
 * palette.
 */
#include "dialogs/framework/dialog_look.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace {

// The style masks by class of control: AND and OR mask codes.
struct MaskCodes {
    int andCode;
    int orCode;
};

// Control 6220 lies in the pane range and gets codes 50 and 51; 6226 lies just past it and gets 47
// and 48.
MaskCodes MaskCodesFor(int control) {
    if (CDialogLook::IsPaneControlId(control))
        return {CDialogLook::LOOK_PANE_AND_MASK, CDialogLook::LOOK_PANE_OR_MASK};
    return {CDialogLook::LOOK_CONTROL_AND_MASK, CDialogLook::LOOK_CONTROL_OR_MASK};
}

QColor ColourFromValue(int value) {
    // Red in the low byte.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// The inverse of ColourFromValue: red 64, green 128, blue 255 give 0xFF8040. Alpha has no place in
// the value and is dropped.
int ValueFromColour(const QColor& colour) {
    return colour.red() | colour.green() << 8 | colour.blue() << 16;
}

} // namespace

// Code 7 is cut out of the run from 6 to 21 because it is the dialog's text colour, which is kept
// as a value without a brush.
bool CDialogLook::IsBrushCode(int code) {
    return code == 1 || code == 4 || (code >= 6 && code <= 21 && code != 7) || (code >= 40 && code <= 42);
}

// Gives a single step, not a chain: 14 leads to 16, and 16 leads nowhere, so a code 14 lookup
// never reaches the general background, code 1.
int CDialogLook::FallbackAttribute(int code) {
    switch (code) {
    case 6:
    case 8:
    case 9:
    case 11:
    case 13:
    case 15:
    case 18:
    case 19:
    case 20:
        return LOOK_BACKGROUND;
    case 7:
    case 22:
    case 31:
    case 32:
    case 33:
    case 35:
    case 36:
    case 37:
    case 43:
        return LOOK_TEXT;
    case 14:
    case 17:
    case 21:
    case 40:
    case 42:
        return LOOK_EDIT_BACKGROUND;
    default:
        return 0;
    }
}

bool CDialogLook::SetValueAttribute(int code, int value, int control) {
    // Refused before the map is indexed, since indexing would leave an empty entry that Find would
    // then return.
    if (code == LOOK_MENU_BITMAP)
        return false;
    Entry& entry = m_table[{code, control}];
    entry.value = value;
    // For other codes an object stored earlier under the same key stays beside the new value.
    if (IsBrushCode(code))
        entry.object = QBrush(ColourFromValue(value));
    return true;
}

bool CDialogLook::SetObjectAttribute(int code, Object object, int control) {
    Entry& entry = m_table[{code, control}];
    // The colour has to be read before the move below, as the pointer looks into the object being
    // moved.
    if (const auto* brush = std::get_if<QBrush>(&object); brush && IsBrushCode(code) && brush->style() == Qt::SolidPattern)
        entry.value = ValueFromColour(brush->color());
    entry.object = std::move(object);
    return true;
}

// The first entry met wins, whatever it holds. The fallback code is tried for the dialog only: for
// code 15 on control 100 the order is (15, 100), (15, 0), (1, 0), and an entry at (1, 100) is not
// consulted.
const CDialogLook::Entry* CDialogLook::Find(int code, int control) const {
    if (auto at = m_table.find({code, control}); at != m_table.end())
        return &at->second;
    if (control != 0)
        if (auto at = m_table.find({code, 0}); at != m_table.end())
            return &at->second;
    if (const int fallback = FallbackAttribute(code))
        if (auto at = m_table.find({fallback, 0}); at != m_table.end())
            return &at->second;
    return nullptr;
}

std::optional<int> CDialogLook::GetValueAttribute(int code, int control) const {
    const Entry* entry = Find(code, control);
    return entry ? std::optional<int>(entry->value) : std::nullopt;
}

const CDialogLook::Object* CDialogLook::GetObjectAttribute(int code, int control) const {
    const Entry* entry = Find(code, control);
    return entry ? &entry->object : nullptr;
}

bool CDialogLook::HasAttributesFor(int control) const {
    if (control == 0)
        return !m_table.empty();
    // Keys sort by code first, so one control's entries are scattered through the map and it has
    // to be scanned.
    for (const auto& [key, entry] : m_table)
        if (key.second == control)
            return true;
    return false;
}

CCharString CDialogLook::GetControlClass(int control) const {
    const int code = IsPaneControlId(control) ? LOOK_PANE_CLASS : LOOK_CONTROL_CLASS;
    const Object* object = GetObjectAttribute(code, control);
    // An entry that holds something other than a text counts as no class.
    const auto* text = object ? std::get_if<CCharString>(object) : nullptr;
    return text ? *text : CCharString();
}

// AND runs before OR, so a bit in the OR mask ends up set even if the AND mask cleared it. With
// 0x00310000 and 0x50800000, style 0x50210000 becomes 0x00210000 and then 0x50A10000. A missing
// mask leaves its step out.
bool CDialogLook::ApplyStyleMasks(uint32_t& style, int control) const {
    const MaskCodes codes = MaskCodesFor(control);
    const std::optional<int> andMask = GetValueAttribute(codes.andCode, control);
    const std::optional<int> orMask = GetValueAttribute(codes.orCode, control);
    if (andMask)
        style &= static_cast<uint32_t>(*andMask);
    if (orMask)
        style |= static_cast<uint32_t>(*orMask);
    return andMask || orMask;
}

QColor CDialogLook::DefaultColour(int code) {
    const QPalette palette = QApplication::palette();
    switch (code) {
    case 6:
    case 13:
    case 15:
    case 20:
        return palette.color(QPalette::Button);
    case 14:
    case 16:
    case 17:
        return palette.color(QPalette::Base);
    case 32:
    case 33:
        return palette.color(QPalette::Text);
    case 31:
    case 35:
    case 36:
        return palette.color(QPalette::ButtonText);
    case 41:
        return palette.color(QPalette::Highlight);
    case 44:
        return palette.color(QPalette::HighlightedText);
    case 45:
        return palette.color(QPalette::Disabled, QPalette::Text);
    default:
        return palette.color(QPalette::WindowText);
    }
}

QColor CDialogLook::ColourOf(int code, int control) const {
    if (const Entry* entry = Find(code, control))
        return ColourFromValue(entry->value);
    return DefaultColour(code);
}

QBrush CDialogLook::BrushOf(int code, int control) const {
    if (const Entry* entry = Find(code, control))
        if (const auto* brush = std::get_if<QBrush>(&entry->object))
            return *brush;
    return QBrush(DefaultColour(code));
}

void CDialogLook::ApplyTo(QWidget& dialog) const {
    if (m_table.empty())
        return;
    // Only what the look sets changes; the rest stays the application's.
    const struct {
        int code;
        QPalette::ColorRole role;
        bool brush;
    } roles[] = {
        {LOOK_DIALOG_BACKGROUND, QPalette::Window, true}, {LOOK_DIALOG_TEXT, QPalette::WindowText, false},
        {LOOK_EDIT_BACKGROUND, QPalette::Base, true},     {LOOK_EDIT_TEXT, QPalette::Text, false},
        {LOOK_BUTTON_BACKGROUND, QPalette::Button, true}, {LOOK_BUTTON_TEXT, QPalette::ButtonText, false},
    };
    QPalette palette = dialog.palette();
    bool changed = false;
    for (const auto& role : roles) {
        // Find also accepts fallbacks, so an entry for code 1 alone recolours the Window and
        // Button roles, but not Base, because code 16 has no fallback.
        if (!Find(role.code, 0))
            continue;
        changed = true;
        if (role.brush)
            palette.setBrush(role.role, BrushOf(role.code, 0));
        else
            palette.setColor(role.role, ColourOf(role.code, 0));
    }
    if (changed) {
        dialog.setPalette(palette);
        // Qt does not by default fill a child widget's background from its palette, so the Window
        // brush might not show without this.
        dialog.setAutoFillBackground(true);
    }
}
