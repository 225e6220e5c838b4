// The main frame's function panel and plot coordinates window: the views and the plot commands reach them here.

#include "app/document_dialogs.h"
#include "app/main_frame.h"
#include "foundation/command_message.h"

CFunctionPanelWindow* CMainFrame::GetFunctionPanel() {
    if (!m_functionPanel && InstalledDocumentDialogs().makeFunctionPanel)
        m_functionPanel = InstalledDocumentDialogs().makeFunctionPanel(*this);
    return m_functionPanel.get();
}

CPlotCoordinatesWindow* CMainFrame::GetPlotCoordinates() {
    if (!m_plotCoordinates && InstalledDocumentDialogs().makePlotCoordinates)
        m_plotCoordinates = InstalledDocumentDialogs().makePlotCoordinates(*this);
    return m_plotCoordinates.get();
}

bool CMainFrame::ShowFunctionPanel(const CCommandMessage* request) {
    CFunctionPanelWindow* panel = GetFunctionPanel();
    if (!panel)
        return false;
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
