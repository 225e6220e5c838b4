#pragma once

#include "foundation/char_string.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <map>
#include <optional>
#include <utility>
#include <variant>

class QWidget;

// The appearance attributes of one dialog: colours, brushes, fonts and texts by attribute code, for the dialog as a
// whole (control 0) or for one control. A control without an entry of its own takes the dialog's; a code with no
// entry at all takes its fallback code's dialog entry, and a reader that still finds nothing takes the code's default
// from the application's palette.
class CDialogLook {
public:
    // Attribute codes.
    enum : int {
        LOOK_BACKGROUND = 1,
        LOOK_TEXT = 2,
        LOOK_DIALOG_BACKGROUND = 6,
        LOOK_DIALOG_TEXT = 7,
        LOOK_WINDOW = 14,
        LOOK_BUTTON_BACKGROUND = 15,
        LOOK_EDIT_BACKGROUND = 16,
        LOOK_LIST_BACKGROUND = 17,
        LOOK_CAPTION_FONT = 24,
        LOOK_BUTTON_TEXT = 31,
        LOOK_EDIT_TEXT = 32,
        LOOK_LIST_TEXT = 33,
        LOOK_MENU_BITMAP = 38,
        LOOK_MENU_FONT = 39,
        LOOK_CONTROL_CLASS = 46,
        LOOK_CONTROL_AND_MASK = 47,
        LOOK_CONTROL_OR_MASK = 48,
        LOOK_PANE_CLASS = 49,
        LOOK_PANE_AND_MASK = 50,
        LOOK_PANE_OR_MASK = 51,
    };
    // The controls whose ids make them pane controls.
    enum : int { PANE_CONTROL_FIRST = 6215, PANE_CONTROL_LAST = 6225 };

    // What an entry holds besides its value: a brush, a font or a text.
    using Object = std::variant<std::monostate, QBrush, QFont, CCharString>;

    // A value: brush codes make a solid brush of the colour. The menu bitmap is not kept (no resource bitmaps are
    // loaded for dialogs): false, and nothing changes.
    bool SetValueAttribute(int code, int value, int control);
    // An object: a solid brush also gives the entry its colour as value.
    bool SetObjectAttribute(int code, Object object, int control);
    std::optional<int> GetValueAttribute(int code, int control) const;
    const Object* GetObjectAttribute(int code, int control) const;
    // Whether an entry exists for the control (for 0: whether any entry exists).
    bool HasAttributesFor(int control) const;
    static bool IsPaneControlId(int control) { return control >= PANE_CONTROL_FIRST && control <= PANE_CONTROL_LAST; }
    // The code read when neither the control's nor the dialog's entry exists; 0 for none.
    static int FallbackAttribute(int code);
    // The class text of a control (code 49 for pane controls, 46 for others); empty for none.
    CCharString GetControlClass(int control) const;
    // Applies the style masks of the control to the style word; whether a mask applied.
    bool ApplyStyleMasks(uint32_t& style, int control) const;

    // The colour or brush of a code, its default when no entry answers.
    QColor ColourOf(int code, int control) const;
    QBrush BrushOf(int code, int control) const;
    // The look's colours and fonts applied to the dialog's widget through its palette and font.
    void ApplyTo(QWidget& dialog) const;

private:
    struct Entry {
        int value = 0;
        Object object;
    };
    static bool IsBrushCode(int code);
    const Entry* Find(int code, int control) const;
    // The application's palette colour that stands for the code when nothing is set.
    static QColor DefaultColour(int code);

    std::map<std::pair<int, int>, Entry> m_table;
};
