#pragma once

class CCharString;

// A modeless dialog that a view opens in a frame of its own (CTesvikView::ShowModelessDialog); the dialog framework
// above the view makes them.
class CModelessDialog {
public:
    CModelessDialog() = default;
    CModelessDialog(const CModelessDialog&) = delete;
    CModelessDialog& operator=(const CModelessDialog&) = delete;
    virtual ~CModelessDialog() = default;

    // Makes the dialog's frame and window, attached to its host; with the show flag the frame is shown at once, else
    // the dialog shows it when it has placed itself. Null caption: the dialog's own title. Whether it opened.
    virtual bool CreateFramed(int showFlag, const CCharString* caption) = 0;
    // The view it was opened from, or that view's document, closes: the dialog closes at once without a word to
    // the view, its panes' views and documents with it, before the document's content goes.
    virtual void CloseWithOwner() = 0;
};
