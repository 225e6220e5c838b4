// The main frame's function panel and plot coordinates window: the views and the plot commands reach them here.

#include "app/dialog_registry.h"
#include "app/frame_dialog_keys.h"
#include "app/main_frame.h"
#include "foundation/command_message.h"

// Made on the first call that finds a maker installed and kept in the member, so later calls
// return the same window. Null means there is no maker or it made nothing; the next call tries
// again.
CFunctionPanelWindow* CMainFrame::GetFunctionPanel() {
    if (const auto& make = InstalledDialog<FunctionPanelMaker>(); !m_functionPanel && make)
        m_functionPanel = make(*this);
    return m_functionPanel.get();
}

CPlotCoordinatesWindow* CMainFrame::GetPlotCoordinates() {
    if (const auto& make = InstalledDialog<PlotPointsMaker>(); !m_plotCoordinates && make)
        m_plotCoordinates = make(*this);
    return m_plotCoordinates.get();
}

bool CMainFrame::ShowFunctionPanel(const CCommandMessage* request) {
    CFunctionPanelWindow* panel = GetFunctionPanel();
    if (!panel)
        return false;
    // The function is selected before the panel shows, so a hidden panel opens on it; a null
    // request leaves the selection alone.
    if (request)
        panel->SelectFunction(*request);
    if (!panel->IsShown())
        panel->Show();
    return true;
}

bool CMainFrame::ShowPlotCoordinatesWindow() {
    CPlotCoordinatesWindow* window = GetPlotCoordinates();
    if (!window)
        return false;
    if (!window->IsShown())
        window->Show();
    return true;
}

// Makes the window if need be but does not show it; false means there is none to take the text.
bool CMainFrame::ShowPlotCoordinates(const CCharString& text) {
    CPlotCoordinatesWindow* window = GetPlotCoordinates();
    if (window)
        window->SetCoordinates(text);
    return window != nullptr;
}

bool CMainFrame::AddPlotPoint(const CCharString& text) {
    CPlotCoordinatesWindow* window = GetPlotCoordinates();
    if (window)
        window->AddPoint(text);
    return window != nullptr;
}
