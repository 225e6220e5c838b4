#pragma once

#include "foundation/command_ids.h"

class CMainFrame;

// The keys of the main frame's dialogs in the dialog registry.

// The tool-bar dialog (View Toolbars), modal over the frame.
struct ToolBarDialog {
    static constexpr unsigned id = ID_VIEW_TOOLBARS;
    using Opener = void(CMainFrame& frame);
};
