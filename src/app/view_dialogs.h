#pragma once

#include <functional>

class CDocumentView;

// The modeless dialogs behind the view's commands, which the layers above the view bring; the program installs them
// before start-up. A command whose dialog is not installed is disabled, and its request is refused.
struct CViewDialogs {
    // Opens the find dialog over the view; whether it opened.
    std::function<bool(CDocumentView& view)> find;
};
