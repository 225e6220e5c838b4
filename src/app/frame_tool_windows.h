#pragma once

class CCharString;
class CCommandMessage;

// The main frame's two tool windows, which the layers above the shell bring (their makers are registered dialogs):
// the function panel, which lists function names by category, and the plot coordinates window.
class CFunctionPanelWindow {
public:
    virtual ~CFunctionPanelWindow() = default;
    // Selects the function named by the request's slot-1 text (request 93 of a FUNCTION object) and its category.
    virtual void SelectFunction(const CCommandMessage& request) = 0;
    virtual bool IsShown() const = 0;
    virtual void Show() = 0;
};

class CPlotCoordinatesWindow {
public:
    virtual ~CPlotCoordinatesWindow() = default;
    // "x,y" texts: the current coordinates, and a point added to the list.
    virtual void SetCoordinates(const CCharString& text) = 0;
    virtual void AddPoint(const CCharString& text) = 0;
    virtual bool IsShown() const = 0;
    virtual void Show() = 0;
};
