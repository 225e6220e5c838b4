#pragma once

#include <QMetaObject>
#include <memory>

class CEditRange;
class CFramePlacement;
class CTesvikView;

// The frame a modeless frame sheet edits, found again when the sheet answers: the ends of the selection around the
// frame when the sheet opened, which follow the document's edits while the caret goes elsewhere.
class CFrameSheetTarget {
public:
    CFrameSheetTarget();
    CFrameSheetTarget(const CFrameSheetTarget&) = delete;
    CFrameSheetTarget& operator=(const CFrameSheetTarget&) = delete;
    ~CFrameSheetTarget();

    // Keeps the view's selection when the frame stands alone in it, for as long as the view lives.
    void Keep(CTesvikView& view, const void* frame);
    // Selects the frame for the answer (already selected, or between the kept ends); false when it is no longer in
    // the document where the sheet can reach it.
    bool Reach(CTesvikView& view, const void* frame) const;
    // The kept ends go now: the document they stand in is closing.
    void Release();
    // The answer of a sheet whose frame was not reached: the record goes, and an OK (the record's apply bit) is told
    // that nothing changed.
    static void DropUnreached(CFramePlacement* record);

private:
    std::unique_ptr<CEditRange> m_first;
    std::unique_ptr<CEditRange> m_last;
    // The ranges go with the view, or before the content when the document closes (Release).
    QMetaObject::Connection m_viewGone;
};
