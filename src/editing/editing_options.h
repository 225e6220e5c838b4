#pragma once

class CSettingsStore;

// The program-wide editing options of the mouse and drag-and-drop, read from the settings once at start-up (the
// options page writes them back and reloads them).
struct CEditingOptions {

    // A left press inside the selection arms a drag instead of placing the caret.
    bool leftDragDrop = true;
    // A right-button drag of the selection copies it at once, without the drop menu.
    bool rightDragCopies = false;
    // A double click on an object opens its properties.
    bool doubleClickProperties = true;
    // Dragging past the left or right edge scrolls horizontally (stored inverted: 0 means on).
    bool horizontalAutoScroll = true;
    // The right button makes drag selections like the left one.
    bool rightButtonSelects = false;
    // A right-button release asks the view for its context menu.
    bool contextMenu = true;

    // The options as the store holds them; the defaults above without a store.
    static CEditingOptions Read(CSettingsStore* settings);
};

// The options in force (the defaults until the first reload); Reload takes them from the store.
CEditingOptions& EditingOptions();
void ReloadEditingOptions(CSettingsStore* settings);
