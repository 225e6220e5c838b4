#pragma once

#include "foundation/command_ids.h"

#include <vector>

class CCharString;
class CPathName;
class QWidget;

// The keys of the application's own dialogs in the dialog registry.

// The New Document dialog that File New runs once the program has started: the shell chosen (empty for the default
// one); false for Cancel.
struct NewDocumentDialog {
    static constexpr unsigned id = ID_FILE_NEW;
    using Opener = bool(CPathName& shell);
};
// The document list: the location chosen, typed or picked from the remembered ones.
struct OpenFromListDialog {
    static constexpr unsigned id = ID_OPEN_FROM_LIST;
    using Opener = bool(CCharString& location);
};
// The history list: the index of the text chosen among the texts.
struct HistoryListDialog {
    static constexpr unsigned id = ID_NAV_HISTORY;
    using Opener = bool(const std::vector<CCharString>& texts, const CCharString& title, int& chosen);
};
// The topic index: read from the index file, starts with the text, leaves the chosen entry's target.
struct TopicIndexDialog {
    static constexpr unsigned id = ID_HELP_TOPIC_INDEX;
    using Opener = bool(const CPathName& index, const CCharString& initial, CCharString& target);
};
struct AboutBox {
    static constexpr unsigned id = ID_APP_ABOUT;
    using Opener = void();
};
// The program options sheet over the main window.
struct UserSetupDialog {
    static constexpr unsigned id = ID_USER_SETUP;
    using Opener = void(QWidget* parent);
};
