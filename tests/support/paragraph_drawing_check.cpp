#include "support/paragraph_drawing_check.h"

#include "document/math/display.h"
#include "document/math/display_line.h"
#include "document/objects/doc_object_kind.h"
#include "document/objects/line_metrics.h"
#include "document/objects/object_list.h"
#include "editing/tex_paragraph.h"
#include "support/test_format_state.h"
#include "support/test_output_device.h"

#include <algorithm>
#include <sstream>
#include <string>

namespace {

int CountCharacterObjects(CDocObject& object, CFormatState& state, CTestOutputDevice& device);

// The runs a display's numbers draw: "(n)" one, a tag its characters between two parentheses, a starred tag its
// characters alone.
int CountNumberRuns(const CDisplay& display, CFormatState& state, CTestOutputDevice& device) {
    int count = 0;
    for (const int source : display.NumberSources()) {
        if (source < 0)
            continue;
        const CDisplayLine& line = *display.GetLine(source);
        CDocObject* tag = line.GetTag();
        const bool tagged =
            line.m_numbering == CDisplayLine::NUMBER_TAG || line.m_numbering == CDisplayLine::NUMBER_TAG_STARRED;
        if (!tagged)
            ++count;
        else
            count += (tag ? CountCharacterObjects(*tag, state, device) : 0) +
                     (line.m_numbering == CDisplayLine::NUMBER_TAG ? 2 : 0);
    }
    return count;
}

// The runs a lead-in draws: its labels are built for display, outside the content, so they are counted by drawing
// the lead-in alone, laid out as the line laid it out.
int CountLeadinRuns(CDocObject& leadin, CFormatState& state, CTestOutputDevice& device) {
    const size_t before = device.m_draws.size();
    DevicePoint position{0, 0};
    int32_t skip = 0;
    int32_t remaining = leadin.GetCachedWidth(state.GetView());
    leadin.Draw(state, position, nullptr, skip, remaining);
    int count = 0;
    for (size_t i = before; i < device.m_draws.size(); ++i)
        count += device.m_draws[i].kind == CDrawCall::RUN || device.m_draws[i].kind == CDrawCall::UNITS ? 1 : 0;
    device.m_draws.resize(before);
    return count;
}

int CountCharacterObjects(CDocObject& object, CFormatState& state, CTestOutputDevice& device) {
    if (object.GetKind() == WORD || object.GetKind() == SPECCHAR)
        return 1;
    if (object.GetKind() == LEADIN)
        return CountLeadinRuns(object, state, device);
    int count = 0;
    if (const auto* display = dynamic_cast<const CDisplay*>(&object))
        count += CountNumberRuns(*display, state, device);
    for (int i = 1; i <= object.GetChildCount(); ++i) {
        if (CDocObject* child = object.GetChild(i))
            count += CountCharacterObjects(*child, state, device);
    }
    return count;
}

} // namespace

std::string CheckParagraphDrawing(CTexParagraphImpl& paragraph, CTestFormatState& state, CTestOutputDevice& device,
                                  int32_t width) {
    std::ostringstream faults;
    device.m_draws.clear();
    int start = paragraph.NewLineStart(0, false);
    int32_t top = 0;
    int drawn = 0;
    for (int n = 0;; ++n) {
        if (n > 10000)
            return "the layout does not come to an end";
        const int next = paragraph.NewLineStart(0, false);
        CLineMetrics metrics;
        uint16_t startState = 0xFFFF;
        bool pageBreak = false;
        const bool more = paragraph.LayoutLine(start, state, width, next, metrics, startState, pageBreak);
        const CBox box = metrics.box;
        const size_t first = device.m_draws.size();
        paragraph.DrawLine(state, DevicePoint{0, top - box.height}, start, next);
        for (size_t i = first; i < device.m_draws.size(); ++i) {
            const CDrawCall& call = device.m_draws[i];
            if (call.kind != CDrawCall::RUN && call.kind != CDrawCall::UNITS)
                continue;
            ++drawn;
            // A line that nothing could break (an overfull one) is as wide as it is.
            const bool inside = call.position.x >= 0 && call.position.x <= std::max(width, box.width) &&
                                call.position.y <= top && call.position.y >= top - box.height - box.depth;
            if (call.text.empty() || !inside)
                faults << "line " << n << ": a run of " << call.text.size() << " units at (" << call.position.x << ", "
                       << call.position.y << ") outside the line from " << top << " to " << top - box.height - box.depth
                       << "\n";
        }
        top -= box.height + box.depth;
        if (!more)
            break;
        start = next;
    }
    const int expected =
        paragraph.GetContentRoot() ? CountCharacterObjects(*paragraph.GetContentRoot(), state, device) : 0;
    if (drawn != expected)
        faults << drawn << " runs drawn for " << expected << " character objects and number pieces\n";
    return faults.str();
}
