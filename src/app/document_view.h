#pragma once

#include "foundation/char_string.h"

#include <cstdint>
#include <string>

class CCommandMessage;
class QWidget;

// What a document asks of the views that show it. The view layer implements it; the document template's view
// factory makes the views and the document keeps them in order.
class CDocumentView {
public:
    CDocumentView() = default;
    CDocumentView(const CDocumentView&) = delete;
    CDocumentView& operator=(const CDocumentView&) = delete;
    virtual ~CDocumentView() = default;

    virtual QWidget* GetWidget() = 0;
    // Once the view sits in its frame: its editor is made and the document laid out for the window.
    virtual void OnInitialUpdate() {}
    // Idle work: a view whose idle-pending mark is set runs its idle layout step (true while more is left);
    // otherwise, when its editor has nothing left to do, the document asks it to lay out.
    virtual bool IsIdlePending() const = 0;
    virtual bool RunIdleLayout() = 0;
    virtual bool IsEditorIdle() const = 0;
    // Executes a command message addressed to the document's host; the request's result.
    virtual int ExecuteRequest(CCommandMessage& message) = 0;
    // The document's paragraphs changed outside the view: lay out and repaint.
    virtual void OnDocumentChanged() = 0;
    // New display flags for the view's window: lay out and repaint with them.
    virtual void ApplyDisplayFlags(uint32_t /*flags*/) {}
    // The display flags and zoom the view's window shows; false for a view without them.
    virtual bool GetDisplayState(uint32_t& /*flags*/, int& /*zoom*/) { return false; }
    // Sets the zoom of the view's window; a percentage outside the view's range is ignored.
    virtual void SetZoom(int /*percent*/) {}
    // The smallest and largest zoom the view takes.
    virtual int GetMinimumZoom() const { return 50; }
    virtual int GetMaximumZoom() const { return 400; }
    // Whether the view is the one that commands and requests go to.
    virtual bool IsActiveView() const { return false; }
    // Commands and requests go to this view from now on, as after a click in its window, without bringing any
    // window forward.
    virtual void MakeActiveView() {}
    // The system's colours changed while `window` had the focus: the view realises the palette again and, unless
    // told not to, draws anew.
    virtual void RealizeViewPalette(const QWidget* /*window*/, bool /*noRedraw*/) {}
    // Repaints what the view kept back while it could not draw (with `post`, later through a posted request);
    // whether there was anything.
    virtual bool RepaintPending(bool /*post*/) { return false; }
    // The document's content is about to go while the view may still stand (its frame goes later): the view lets
    // go of all it holds in the content.
    virtual void ReleaseContent() {}
    // The view or its document closes: the dialogs opened from the view close first, with their panes.
    virtual void CloseDialogs() {}

    // The workspace when the program ends: the view's window entry under the window number, with its position
    // entries numbered on from the counter. A view that keeps no workspace writes nothing.
    virtual void WriteWorkspaceEntry(int /*windowNumber*/, int& /*positionCounter*/) {}
    // The caret as a label and a position block that the view's request 118 goes back to; false when the view has
    // no caret to tell.
    virtual bool GetSelectionData(CCharString& /*label*/, std::string& /*data*/) { return false; }
};
