#pragma once

class CDocumentView;
class CTesvikDoc;
class QMdiSubWindow;

// The document window (child frame) that holds the view; null while the view sits in none.
QMdiSubWindow* FrameOf(CDocumentView& view);
// Whether the view's window shows as far as it goes itself: a window hidden, or made hidden and never shown, does
// not, whether or not the main window shows.
bool IsViewShown(CDocumentView& view);
// Whether a window of the document shows: a document made hidden for a client has none.
bool IsDocumentVisible(const CTesvikDoc& document);
// The view among the document's whose window is the main window's current document window; null when none is.
CDocumentView* CurrentViewOf(const CTesvikDoc& document);
