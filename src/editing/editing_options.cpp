/*
 * Fills a set of mouse and drag options from stored integers and keeps one shared copy for the
 * process, which a reload overwrites in place, so references handed out earlier see the new
 * values.
 */
#include "editing/editing_options.h"

#include "editing/action_settings.h"
#include "foundation/setting_ids.h"

namespace {

void ReadFlag(CSettingsStore* settings, int key, bool& flag) {
    int value = 0;
    if (ReadIntSetting(settings, SECTION_EDIT_OPTIONS, key, value))
        flag = value != 0;
}

} // namespace

CEditingOptions CEditingOptions::Read(CSettingsStore* settings) {
    CEditingOptions options;
    ReadFlag(settings, KEY_EDIT_OPTIONS_DRAG_AND_DROP, options.leftDragDrop);
    ReadFlag(settings, KEY_EDIT_OPTIONS_RIGHT_DRAG_COPIES, options.rightDragCopies);
    ReadFlag(settings, KEY_EDIT_OPTIONS_DOUBLE_CLICK_PROPERTIES, options.doubleClickProperties);
    // Starts at false so that a missing key gives true after the inversion, the same as the
    // member's default; a stored 1 gives false.
    bool noHorizontal = false;
    ReadFlag(settings, KEY_EDIT_OPTIONS_NO_HORIZONTAL_AUTO_SCROLL, noHorizontal);
    options.horizontalAutoScroll = !noHorizontal;
    ReadFlag(settings, KEY_EDIT_OPTIONS_RIGHT_BUTTON_SELECTS, options.rightButtonSelects);
    ReadFlag(settings, KEY_EDIT_OPTIONS_CONTEXT_MENU, options.contextMenu);
    return options;
}

CEditingOptions& EditingOptions() {
    static CEditingOptions options;
    return options;
}

void ReloadEditingOptions(CSettingsStore* settings) {
    EditingOptions() = CEditingOptions::Read(settings);
}
