#include "editing/editing_options.h"

#include "editing/action_settings.h"
#include "foundation/setting_ids.h"

namespace {

void ReadFlag(int key, bool& flag) {
    int value = 0;
    if (ReadIntSetting(SECTION_EDIT_OPTIONS, key, value))
        flag = value != 0;
}

} // namespace

CEditingOptions CEditingOptions::Read() {
    CEditingOptions options;
    ReadFlag(KEY_EDIT_OPTIONS_DRAG_AND_DROP, options.leftDragDrop);
    ReadFlag(KEY_EDIT_OPTIONS_RIGHT_DRAG_COPIES, options.rightDragCopies);
    ReadFlag(KEY_EDIT_OPTIONS_DOUBLE_CLICK_PROPERTIES, options.doubleClickProperties);
    bool noHorizontal = false;
    ReadFlag(KEY_EDIT_OPTIONS_NO_HORIZONTAL_AUTO_SCROLL, noHorizontal);
    options.horizontalAutoScroll = !noHorizontal;
    ReadFlag(KEY_EDIT_OPTIONS_RIGHT_BUTTON_SELECTS, options.rightButtonSelects);
    ReadFlag(KEY_EDIT_OPTIONS_CONTEXT_MENU, options.contextMenu);
    return options;
}

CEditingOptions& EditingOptions() {
    static CEditingOptions options = CEditingOptions::Read();
    return options;
}

void ReloadEditingOptions() {
    EditingOptions() = CEditingOptions::Read();
}
