#include "document/objects/doc_object.h"
#include "document/objects/edit_context.h"
#include "document/objects/object_factory.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/edit_dispatch.h"
#include "foundation/value_pair.h"
#include "graphics/frames/frame_placement.h"
#include "graphics/frames/geo_space.h"
#include "plots/plot_record.h"

#include <memory>

namespace {

// The object selector of a frame request in slot 0: 0 without one, -1 for one that names no frame.
int FrameSelector(const CCommandMessage& message) {
    CValuePair pair;
    if (!message.GetPair(0, pair))
        return 0;
    return pair.m_second == 1 && (pair.m_first == SELECT_GEOSPACE || pair.m_first == SELECT_FRAME) ? pair.m_first : -1;
}

// Sheet pages the plot sheet opens on: the frame page, or the plot's items.
enum : uint16_t { PAGE_FRAME = 0, PAGE_ITEMS = 2 };

} // namespace

int CGeoSpace::HandleCommand(CCommandMessage& message, int mode, CPositionPath* path, uint16_t style,
                             CEditContext& context) {
    switch (message.GetCode()) {
    case CMD_PROPERTIES:
        return mode >= 1 && mode <= 3 ? OpenProperties(message, path, context) : 0;
    case CMD_DECORATE:
        return ApplyProperties(message, context);
    default:
        return CFrameObject::HandleCommand(message, mode, path, style, context);
    }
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
    CCommandMessage request(CMD_FRAME_PROPERTIES, message.GetTarget());
    request.SetPointer(1, record.get());
    // The sheet holds the record from here on and hands it back with its answer.
    if (DispatchEditMessage(request, false) != 0)
        record.release();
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
    const uint16_t changes = (record->m_changeMask & CFramePlacement::CHANGE_APPLY)
                                 ? record->m_changeMask & CFramePlacement::CHANGE_PARTS
                                 : 0;
    if ((changes & ~CFramePlacement::CHANGE_FILE) == 0)
        return EDIT_HANDLED;
    ApplyPlacement(*record, changes, context.paragraph);
    // A frame whose block did not read keeps it as read: only its placement changed.
    if (record->m_plot) {
        m_record = std::move(record->m_plot);
        if (changes & (CFramePlacement::CHANGE_PARTS & ~CFramePlacement::CHANGE_FILE))
            m_record->SetMustRecompute(1);
        // The block is now the edited record's, and the plot is made again from it.
        m_keptArgument.reset();
        m_visible = true;
    }
    InvalidateLayout(nullptr, 0, true);
    context.changed = 1;
    return EDIT_HANDLED;
}
