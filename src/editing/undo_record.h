#pragma once

#include "editing/edit_material.h"
#include "foundation/char_string.h"
#include "storage/undo_step.h"

#include <cstdint>
#include <memory>
#include <utility>

// What one undoable edit leaves in its table's undo step: the kind of edit, the material it removed or replaced (one
// record per paragraph, in paragraph order) and the positions of the edit as position texts, which survive the
// reloading of paragraphs.
class CUndoRecord : public CUndoStepRecord {
public:
    enum : int32_t {
        UNDO_NONE = 0,
        UNDO_DELETE_RIGHT = 1,
        UNDO_DELETE_LEFT = 2,
        UNDO_REPLACE_OBJECT = 3,
        UNDO_ITEM_TAG = 4,
        UNDO_PARAGRAPH_TAG = 5,
        UNDO_PASTE = 6,
        UNDO_MOVE = 7,
        UNDO_COPY_IN = 8,
        UNDO_REPLACE_TEXT = 9,
        // Every replacement of a Replace All: a record per paragraph from the first changed to the last, each
        // putting back the paragraph's content as it was (empty for a paragraph left as it was).
        UNDO_REPLACE_ALL = 10,
    };

    CUndoRecord(int32_t kind, std::unique_ptr<CEditMaterial> material, CCharString firstPosition,
                CCharString secondPosition = CCharString());

    int32_t GetKind() const override { return m_kind; }
    void SetKind(int32_t kind) { m_kind = kind; }
    const CEditMaterial* GetMaterial() const { return m_material.get(); }
    CEditMaterial* GetMaterial() { return m_material.get(); }
    const CCharString& GetFirstPosition() const { return m_first; }
    const CCharString& GetSecondPosition() const { return m_second; }
    const CCharString& GetThirdPosition() const { return m_third; }
    const CCharString& GetFourthPosition() const { return m_fourth; }
    void SetPositions(CCharString first, CCharString second);
    void SetOtherStretch(CCharString third, CCharString fourth);
    // For an insertion over a selection that joined paragraphs: a record that gives the joined paragraph back as the
    // deletion left it, where deleting the inserted stretch would take content that stood at the join too. Empty:
    // the inserted stretch is deleted.
    const CCharString& GetJoinSpan() const { return m_joinSpan; }
    void SetJoinSpan(CCharString text) { m_joinSpan = std::move(text); }
    // Whole paragraph records were kept in the step and come back with the undo.
    bool RestoresCopies() const { return m_restoreCopies != 0; }
    void SetRestoresCopies(bool restore) { m_restoreCopies = restore ? 1 : 0; }
    // 0 or 1 for one stretch; 2 when the first and second positions bound a stretch selected after undo; 4 when all
    // four positions are used.
    int32_t GetExtentCount() const { return m_extentCount; }
    void SetExtentCount(int32_t count) { m_extentCount = count; }

private:
    int32_t m_kind;
    std::unique_ptr<CEditMaterial> m_material;
    CCharString m_first;
    CCharString m_second;
    CCharString m_third;
    CCharString m_fourth;
    CCharString m_joinSpan;
    uint8_t m_restoreCopies = 0;
    int32_t m_extentCount = 0;
};
