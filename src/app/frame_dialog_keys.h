#pragma once

#include "foundation/command_codes.h"
#include "foundation/command_ids.h"

#include <memory>

class CFunctionPanelWindow;
class CMainFrame;
class CPlotCoordinatesWindow;
class QWidget;

// The keys of the main frame's dialogs and tool windows in the dialog registry.

// The tool-bar dialog (View Toolbars), modal over the frame.
struct ToolBarDialog {
    static constexpr unsigned id = ID_VIEW_TOOLBARS;
    using Opener = void(CMainFrame& frame);
};
// The computation settings: the user's sheet and the active engine's sheet.
struct UserComputeSettingsSheet {
    static constexpr unsigned id = ID_USER_COMPUTE_SETTINGS;
    using Opener = void();
};
struct EngineSettingsSheet {
    static constexpr unsigned id = ID_ENGINE_SETTINGS;
    using Opener = void();
};
// The function panel and the plot points window, made hidden over the frame when first needed.
struct FunctionPanelMaker {
    static constexpr unsigned id = ID_INSERT_FUNCTION_PANEL;
    using Opener = std::unique_ptr<CFunctionPanelWindow>(QWidget& frame);
};
struct PlotPointsMaker {
    static constexpr unsigned id = CMD_SHOW_PLOT_POINTS;
    using Opener = std::unique_ptr<CPlotCoordinatesWindow>(QWidget& frame);
};
