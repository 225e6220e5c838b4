// Where the editor stands, as position descriptions: for the view's position queries and for the workspace, which
// brings the view back to the same text, caret and selection in the next session.

#include "editing/edit_controller.h"
#include "editing/edit_range.h"
#include "editing/layout_manager.h"
#include "foundation/byte_buffer.h"
#include "foundation/number_format.h"
#include "foundation/resource_strings.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"

namespace {

// The range's description as code 118 reads it back: zero-terminated; empty when the range stands nowhere.
CByteBuffer PositionDescription(const CEditRange& range) {
    CByteBuffer description;
    if (!range.AppendPositionDescription(description))
        description.SetLength(0);
    return description;
}

// A copy of the range at the start of the first visible line.
CEditRange AtFirstVisibleLine(const CEditRange& range, CLayoutManager& layout) {
    CEditRange top(range);
    layout.SetRangeToFirstLine(top);
    return top;
}

void WriteWorkspacePosition(CSettingsStore* settings, const CEditRange& range, int& counter) {
    const CByteBuffer description = PositionDescription(range);
    CSettingsKey key(SECTION_WORKSPACE, 0);
    key.SetKeyName(ResString(settings ? settings->GetResources() : nullptr, KEY_WORKSPACE_POSITION) +
                   IntToString(counter));
    if (settings)
        settings->WriteValue(key, description.GetLength() ? CCharString(description.GetData()) : CCharString(),
                             SETTINGS_LEVEL_USER);
    ++counter;
}

} // namespace

void CEditController::GetPositionText(CCharString& text, const CEditRange* range) {
    if (!range)
        return;
    const CByteBuffer description = PositionDescription(*range);
    if (description.GetLength())
        text += CCharString(description.GetData());
}

bool CEditController::GetPositionData(CByteBuffer& block, bool withTop) {
    if (!m_caret)
        return false;
    block = PositionDescription(*m_caret);
    if (!block.GetLength())
        return false;
    if (withTop) {
        const CByteBuffer top = PositionDescription(AtFirstVisibleLine(*m_caret, *m_layout));
        // One block: the caret's description loses its terminating zero to the separator.
        if (block.GetData()[block.GetLength() - 1] == 0)
            block.SetLength(block.GetLength() - 1);
        block.AppendByte(';');
        block.Append(top);
    }
    return true;
}

void CEditController::SaveWorkspacePositions(CSettingsStore* settings, int& counter) {
    WriteWorkspacePosition(settings, AtFirstVisibleLine(*m_caret, *m_layout), counter);
    WriteWorkspacePosition(settings, *m_caret, counter);
    if (HasSelection())
        WriteWorkspacePosition(settings, *m_other, counter);
}
