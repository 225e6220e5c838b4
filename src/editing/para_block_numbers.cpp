// Equation numbers after an edit: a display's numbers count the numbered lines of the displays before it, so an
// edit that adds or removes such lines moves every number after it, also in paragraphs the edit did not touch.
#include "document/math/display.h"
#include "document/objects/format_state.h"
#include "document/objects/line_metrics.h"
#include "document/objects/output_device.h"
#include "editing/block_line.h"
#include "editing/edit_range.h"
#include "editing/para_block.h"
#include "editing/tex_paragraph.h"

#include <vector>

namespace {

// The numbered displays of the paragraph's own list, in order.
std::vector<CDisplay*> NumberedDisplays(CTexParagraphImpl& paragraph) {
    std::vector<CDisplay*> displays;
    CObjectList* root = paragraph.GetContentRoot();
    const int count = root ? root->GetChildCount() : 0;
    for (int i = 1; i <= count; ++i) {
        auto* display = dynamic_cast<CDisplay*>(root->GetChildAt(i));
        if (display && IsNumberedDisplayType(display->GetType()))
            displays.push_back(display);
    }
    return displays;
}

} // namespace

bool CParaBlock::RenumberDisplays(CFormatState& state, const CTexParagraphImpl* edited, uint64_t eventsBefore) {
    int editedLine = 0;
    while (editedLine < m_lines.GetCount() && LineAt(editedLine)->GetParagraph() != edited)
        ++editedLine;
    if (editedLine == m_lines.GetCount())
        editedLine = 0;
    // The numbers before the edited paragraph stand: the number after the last display before it comes next (0:
    // none is laid out, the document before is counted).
    int next = 0;
    for (int index = editedLine - 1; index >= 0 && next == 0; --index) {
        CBlockLine& line = *LineAt(index);
        const std::vector<CDisplay*> displays = line.IsParagraphStart() && line.IsValid()
                                                    ? NumberedDisplays(*line.GetParagraph())
                                                    : std::vector<CDisplay*>();
        if (!displays.empty())
            next = displays.back()->GetShownFirstNumber() + displays.back()->CountAutoNumbers();
    }
    // From the edited paragraph on each number must follow the one before. The first paragraph after the edited one
    // whose displays were laid out before the edit and still follow shows that the edit left the count as it was:
    // those after it follow too.
    std::vector<int> stale;
    for (int index = editedLine; index < m_lines.GetCount(); ++index) {
        CBlockLine& line = *LineAt(index);
        // Lines an edit left invalid are laid out again when shown.
        if (!line.IsParagraphStart() || !line.IsValid())
            continue;
        CTexParagraphImpl* paragraph = line.GetParagraph();
        const std::vector<CDisplay*> displays = NumberedDisplays(*paragraph);
        bool follows = true;
        bool earlier = true;
        for (CDisplay* display : displays) {
            earlier = earlier && display->GetLayoutStamp() <= eventsBefore;
            const int expected = next > 0 ? next : display->FirstAutoNumber(paragraph);
            next = expected + display->CountAutoNumbers();
            if (display->GetShownFirstNumber() == expected)
                continue;
            follows = false;
            display->InvalidateLayout(state.GetView(), 0, false);
        }
        if (!follows)
            stale.push_back(index);
        else if (paragraph != edited && !displays.empty() && earlier && stale.empty())
            break;
    }
    if (stale.empty())
        return false;
    // From the last, so that the lines a paragraph gains or loses leave the earlier indices as they are.
    for (auto first = stale.rbegin(); first != stale.rend(); ++first) {
        int32_t shift = 0;
        CLineRelayout out;
        RelayoutLineInPlace(state, *LineAt(*first), out);
        RelayoutFrom(state, *first, nullptr, shift);
    }
    // The window is drawn whole: a part left to the caret-only relayout is in it.
    m_redrawPending = false;
    InvalidateCaretLine();
    UpdateLastVisible(nullptr);
    CountParagraphsAround();
    state.GetOutputDevice()->InvalidateAll(state.GetView());
    return true;
}
