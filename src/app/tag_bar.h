#pragma once

#include "app/button_dialog_bar.h"

#include <vector>

class CByteBuffer;

// The tag bar (8003): the environment, section and item tags at the caret in three lists, each applying the tag
// chosen in it, and the button that removes the text tags.
class CTagBar : public CButtonDialogBar {
public:
    enum : int { BAR_ID = 8003, TEXT_TAGS = 6256, SECTION_TAGS = 6257, ITEM_TAGS = 6258 };
    // Tag kinds of FillCombo.
    enum : int { KIND_TEXT = 6, KIND_SECTION = 3, KIND_ITEM = 1 };

    explicit CTagBar(QMainWindow& frame);

    // The tag classes a list of the kind offers for a document of the flag word whose preamble slot 8 holds the
    // value; empty when the flag word vetoes the kind.
    static std::vector<int> ListedClasses(int kind, unsigned flags, bool noClassEight);
    // Lists the active document's tags of the kind in the combo; nothing without an active document.
    void FillCombo(CRefillCombo& combo, int kind);
    // Shows the caret's tag: report kinds 1, 2 and 3 name the lists of 6256, 6257 and 6258; an empty name clears the
    // selection, a missing one is added.
    void SelectTag(int kind, const QString& name);
    // The tag chosen in a list goes to the active view as a request; the view then takes the focus.
    void OnTagChosen(int comboId);
};
