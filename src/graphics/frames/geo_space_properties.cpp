#include "document/objects/doc_object.h"
#include "document/objects/doc_object_kind.h"
#include "document/objects/edit_context.h"
#include "document/objects/object_factory.h"
#include "document/objects/object_list.h"
#include "document/objects/paragraph.h"
#include "foundation/cas_session.h"
#include "foundation/char_string.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/edit_dispatch.h"
#include "foundation/value_pair.h"
#include "graphics/frames/frame_placement.h"
#include "graphics/frames/geo_space.h"
#include "graphics/frames/plot_snapshot_link.h"
#include "plots/plot_lists.h"
#include "plots/plot_record.h"

#include <cstdint>
#include <memory>

namespace {

// The object selector of a frame request in slot 0: 0 without one, -1 for one that names no frame.
int FrameSelector(const CCommandMessage& message) {
    CValuePair pair;
    if (!message.GetPair(0, pair))
        return 0;
    return pair.m_second == 1 && (pair.m_first == SELECT_GEOSPACE || pair.m_first == SELECT_FRAME) ? pair.m_first : -1;
}

// The mode in which a range's command reaches the one object the range holds.
constexpr int kSelectedAlone = 2;

// Sheet pages the plot sheet opens on: the frame page, or the plot's items.
enum : uint16_t { PAGE_FRAME = 0, PAGE_ITEMS = 2 };

// Slot 2 of the properties command and of its request: the frame was just inserted. In the sheet's answer the frame
// sets it when it asks to be deleted again.
constexpr int kJustInsertedSlot = 2;

} // namespace

int CGeoSpace::HandleCommand(CCommandMessage& message, int mode, CPositionPath* path, uint16_t style,
                             CEditContext& context) {
    switch (message.GetCode()) {
    case CMD_PROPERTIES:
        return mode >= 1 && mode <= 3 ? OpenProperties(message, path, context) : 0;
    case CMD_DECORATE:
        return ApplyProperties(message, context);
    case CMD_PASTE:
        // Only a paste onto the frame selected alone is the frame's.
        if (mode == kSelectedAlone)
            return PasteItem(message, context);
        return CFrameObject::HandleCommand(message, mode, path, style, context);
    case CMD_REMAKE_PLOT:
        return RemakePlot(context);
    default:
        return CFrameObject::HandleCommand(message, mode, path, style, context);
    }
}

int CGeoSpace::PasteItem(const CCommandMessage& message, CEditContext& context) {
    CCharString latex;
    if (!m_record || !message.GetString(4, latex))
        return 0;
    latex.TrimLeft();
    latex.TrimRight();
    if (latex.IsEmpty() || latex.GetLength() > UINT16_MAX)
        return 0;
    // Only mathematics is an expression to plot.
    const std::unique_ptr<CObjectList> list =
        ReadPlotList(latex.GetString(), static_cast<uint16_t>(latex.GetLength()), context.paragraph, nullptr,
                     AppServicesOf(context.paragraph));
    if (!list || list->GetChildCount() == 0)
        return 0;
    for (int n = 1; n <= list->GetChildCount(); ++n)
        if (list->GetChild(n)->GetKind() != MATH)
            return 0;
    m_record->AddItemFromObject(message.GetTarget(), list.get());
    MarkForRecompute();
    InvalidateLayout(nullptr, 0, true);
    context.changed = 1;
    return EDIT_HANDLED;
}

int CGeoSpace::RemakePlot(CEditContext& context) {
    // Taken in any case: without an engine there is nothing to make the plot with.
    if (!m_record || !m_session || m_session->GetActiveEngine() == CCasSession::ENGINE_NONE)
        return EDIT_HANDLED;
    m_snapshotWanted = true;
    MarkForRecompute();
    InvalidateLayout(nullptr, 0, true);
    context.changed = 1;
    return EDIT_HANDLED;
}

int CGeoSpace::OpenProperties(const CCommandMessage& message, const CPositionPath* path, CEditContext& context) {
    const int selector = FrameSelector(message);
    // Without a plot (a block that did not read) there is nothing for the pages to edit.
    if (selector < 0 || !m_record)
        return 0;
    auto record = std::make_unique<CFramePlacement>(this, CFramePlacement::KIND_PLOT, context.paragraph);
    FillPlacement(*record, context.paragraph);
    record->m_plot = std::make_unique<CPlotRecord>(*m_record, context.paragraph);
    record->m_startPage = selector == SELECT_GEOSPACE || (selector == 0 && !path) ? PAGE_ITEMS : PAGE_FRAME;
    record->m_snapshotLink = std::make_unique<CPlotSnapshotLink>(m_snapshotPath);
    unsigned justInserted = 0;
    message.GetUnsigned(kJustInsertedSlot, justInserted);
    CCommandMessage request(CMD_FRAME_PROPERTIES, message.GetTarget());
    request.SetPointer(1, record.get());
    request.SetUnsigned(kJustInsertedSlot, justInserted != 0 ? 1 : 0);
    request.SetPointer(7, record->m_snapshotLink.get());
    // The sheet holds the record from here on and hands it back with its answer.
    if (DispatchEditMessage(AppServicesOf(context.paragraph), request, false) != 0) {
        record.release();
        m_justInserted = justInserted != 0;
    }
    return EDIT_HANDLED;
}

std::unique_ptr<CFramePlacement> CGeoSpace::MakeAnswerRecord() const {
    auto record = std::make_unique<CFramePlacement>(const_cast<CGeoSpace*>(this), CFramePlacement::KIND_PLOT, nullptr);
    FillPlacement(*record, nullptr);
    if (m_record)
        record->m_plot = std::make_unique<CPlotRecord>(*m_record, nullptr);
    return record;
}

int32_t CGeoSpace::GetAnswerSelector() const {
    return SELECT_GEOSPACE;
}

int CGeoSpace::ApplyProperties(CCommandMessage& message, CEditContext& context) {
    CFramePlacement* answer = nullptr;
    if (FrameSelector(message) != SELECT_GEOSPACE || !message.GetPointer(1, answer) || !answer ||
        answer->m_target != this)
        return 0;
    const std::unique_ptr<CFramePlacement> record(answer);
    const bool justInserted = m_justInserted;
    m_justInserted = false;
    const bool applied = (record->m_changeMask & CFramePlacement::CHANGE_APPLY) != 0;
    if (!applied && justInserted) {
        // The plot the user did not want goes again: the sheet deletes it, selected alone, through the view that holds
        // it once this answer is done.
        message.SetUnsigned(kJustInsertedSlot, 1);
        return EDIT_HANDLED;
    }
    // A new plot is laid out and made from what its sheet gave it.
    const uint16_t changes =
        applied ? (record->m_changeMask & CFramePlacement::CHANGE_PARTS) |
                      (justInserted ? CFramePlacement::CHANGE_PLACEMENT | CFramePlacement::CHANGE_CONTENTS : 0)
                : 0;
    if (changes == 0)
        return EDIT_HANDLED;
    if (changes & CFramePlacement::CHANGE_FILE)
        TakeSnapshotLink(*record);
    // The snapshot alone leaves the placement and the plot as they are.
    if (changes & ~CFramePlacement::CHANGE_FILE) {
        ApplyPlacement(*record, changes, context.paragraph);
        // A frame whose block did not read keeps it as read: only its placement changed.
        if (record->m_plot) {
            m_record = std::move(record->m_plot);
            // The block is now the edited record's, and the plot and its snapshot are made again from it.
            MarkForRecompute();
            m_visible = true;
        }
    }
    InvalidateLayout(nullptr, 0, true);
    context.changed = 1;
    return EDIT_HANDLED;
}
