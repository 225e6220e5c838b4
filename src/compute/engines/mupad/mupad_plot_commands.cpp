// The MuPAD engine's plots: the plot command written for the record and sent, the server's plot file handed to the
// plot view, and the library's preparation of a plot item.
#include "compute/engines/engine_connection.h"
#include "compute/engines/mupad/mupad_engine.h"
#include "compute/engines/mupad/mupad_plot_file.h"
#include "compute/engines/mupad/mupad_plot_object_text.h"
#include "compute/engines/mupad/mupad_plot_writer.h"
#include "compute/engines/mupad/plot_spec.h"
#include "foundation/modal_phase.h"
#include "foundation/string_ids.h"
#include "plots/plot_object_kinds.h"
#include "plots/plot_record.h"
#include "plots/plot_types.h"

#include <array>
#include <cstring>
#include <string>

namespace {

// The first NUL-terminated text of the buffer; empty when it has none.
std::string FirstText(const CByteBuffer* buffer) {
    if (buffer == nullptr || buffer->GetLength() == 0)
        return std::string();
    const char* data = reinterpret_cast<const char*>(buffer->GetData());
    // The length bounds the scan, so a buffer without a NUL is read to its end and no further.
    return std::string(data, ::strnlen(data, static_cast<size_t>(buffer->GetLength())));
}

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    // The last-character search cannot fail once a first one was found. For "  ab " first is 2 and
    // the last is 3, giving a length of 3 + 1 - 2 = 2.
    return first == std::string::npos ? std::string()
                                      : text.substr(first, text.find_last_not_of(" \t\r\n") + 1 - first);
}

// The axis order of a coordinate system and its word.
struct AxisOrder {
    // order[j] is the zero-based axis that takes the record's default name j + 1. With {1, 2, 0}
    // the first name goes to axis 1, the second to axis 2 and the third to axis 0.
    std::array<int, 3> order;
    // Null for the default order; PreparePlotData then leaves the argument out of its command.
    const char* word;
};

AxisOrder AxisOrderOf(int coordinateSystem) {
    switch (coordinateSystem) {
    case 1:
        return {{1, 0, 2}, "polar"};
    case 5:
        return {{1, 2, 0}, "cylindrical"};
    case 7:
        return {{1, 2, 0}, "spherical"};
    default:
        return {{0, 1, 2}, nullptr};
    }
}

// Which of the record's default names takes the library's default name k: the inverse of the axis order.
std::array<int, 3> InverseOrderOf(int coordinateSystem) {
    // Has to stay in step with AxisOrderOf: inverse[order[j]] == j. The swap {1, 0, 2} is its own
    // inverse, but {1, 2, 0} turns into {2, 0, 1}, so changing one table means changing the other.
    switch (coordinateSystem) {
    case 1:
        return {1, 0, 2};
    case 5:
    case 7:
        return {2, 0, 1};
    default:
        return {0, 1, 2};
    }
}

// The names the item's axes go by: the record's default names placed on the axes by the order, those missing filled
// with the coordinate names of free axes, never repeating a name in use.
std::array<std::string, 3> AxisNames(const CPlotRecord& record, const std::array<int, 3>& order, int n, bool list,
                                     int engine) {
    std::array<std::string, 3> names;
    // counts[axis] says that the axis has a usable name: not empty and not a repeat of one already
    // counted. For a list it stays false throughout, so each axis ends up with a coordinate name.
    std::array<bool, 3> counts{};
    if (!list) {
        for (int j = 0; j < n; ++j) {
            const char* name = record.GetVarName(j + 1);
            names[static_cast<size_t>(order[j])] = Trimmed(name ? name : "");
        }
        const std::string& first = names[static_cast<size_t>(order[0])];
        counts[static_cast<size_t>(order[0])] = !first.empty();
        for (int j = 1; j < n; ++j) {
            const size_t axis = static_cast<size_t>(order[j]);
            bool counted = !names[axis].empty();
            for (int earlier = 0; earlier < j && counted; ++earlier) {
                const size_t other = static_cast<size_t>(order[earlier]);
                if (counts[other] && names[other] == names[axis])
                    counted = false;
            }
            counts[axis] = counted;
        }
    }
    bool complete = true;
    for (int axis = 0; axis < n; ++axis)
        complete = complete && counts[static_cast<size_t>(axis)];
    if (complete)
        return names;
    std::array<std::string, 3> defaults;
    std::array<bool, 3> taken{};
    // Visits the n positions starting at j itself, forward for axis 0 and backward for the others,
    // wrapping round. With n = 3 and j = 1, axis 0 would go 1, 2, 0 and another axis 1, 0, 2. The
    // added n keeps the left side of the last remainder from going negative.
    const auto position = [n](int j, int axis, int k) { return (j + n + (axis == 0 ? 1 : -1) * k % n + n) % n; };
    for (int j = 0; j < n; ++j) {
        const size_t axis = static_cast<size_t>(order[j]);
        defaults[axis] = PlotCoordinateName(record.GetPlotType(), static_cast<int>(axis) + 1, engine).GetString();
    }
    // An axis already named by a default keeps it; a later axis of the same name loses its name.
    for (int j = 0; j < n; ++j) {
        // Looks for axes that already bear this axis's coordinate name, its own first, so a
        // repeated name stays where it belongs. If the coordinate names are x and y in default
        // order and both axes are called y, axis 1 keeps y, axis 0 loses its claim and is given x
        // below.
        const int axis = order[j];
        for (int k = 0; k < n; ++k) {
            const size_t met = static_cast<size_t>(order[position(j, axis, k)]);
            if (names[met] != defaults[static_cast<size_t>(axis)] || defaults[static_cast<size_t>(axis)].empty())
                continue;
            if (!taken[static_cast<size_t>(axis)]) {
                taken[static_cast<size_t>(axis)] = true;
                counts[met] = true;
            } else {
                counts[met] = false;
            }
        }
    }
    for (int j = 0; j < n; ++j) {
        const int axis = order[j];
        if (counts[static_cast<size_t>(axis)])
            continue;
        // The axis's own coordinate name is tried first, then the others in turn. With coordinate
        // names x, y, z in default order and record names y, empty, x, both x and y are taken, so
        // the middle axis gets z and the result is y, z, x.
        for (int k = 0; k < n; ++k) {
            const size_t free = static_cast<size_t>(order[position(j, axis, k)]);
            if (!taken[free]) {
                names[static_cast<size_t>(axis)] = defaults[free];
                taken[free] = true;
                break;
            }
        }
    }
    return names;
}

} // namespace

bool CMupadEngine::IsListPlotItem(const CPlotRecord& record, int /*n*/, const CByteBuffer* expression) {
    switch (record.GetPlotType()) {
    case 1:
    case 2:
    case 3:
    case 6:
    case 10:
    case 11:
    case 12:
    case 16:
    case 17:
    case 18:
        return false;
    case 13:
    case 19:
    case 22:
        return true;
    default:
        // Searching backward from position 0 can match only at the start, so this is a prefix
        // test. Leading blanks are trimmed first, and a null or empty text counts as no list.
        return expression != nullptr && Trimmed(FirstText(expression)).rfind('[', 0) == 0;
    }
}

bool CMupadEngine::BuildPlotCommand(const CPlotRecord& record, const CByteBuffer& items, uint16_t docId,
                                    CByteBuffer& command) {
    CPlotSpec spec(&record, &items, docId);
    CMupadPlotWriter writer;
    std::string text;
    const int status = writer.WriteScene(text, spec);
    if ((status != PWS_OK && status != PWS_OK_SPECIAL) || text.empty())
        return false;
    // The evaluation ends the command with its ';'.
    while (!text.empty() && (text.back() == ';' || text.back() == ' '))
        text.pop_back();
    // Assigned only after the writer has succeeded, so on failure the caller's buffer is left as
    // it was.
    command = CByteBuffer(text.c_str());
    return true;
}

void CMupadEngine::NewPlot(CDocObject* /*frame*/, const CPlotDrawRecord& request, CPlotRecord& record,
                           const void* /*view*/, const CByteBuffer& items, uint16_t docId) {
    // A record refused earlier is not sent to the server again for as long as it keeps this state.
    if (record.GetState() == CPlotRecord::STATE_UNPLOTTABLE)
        return;
    const CModalPhase modal(GetConnection().GetAppServices());
    if (record.GetMustRecompute()) {
        record.SetState(CPlotRecord::STATE_ENGINE_PLOT);
        // The old plot is released while the record still holds its handle; after that -1 marks
        // the record as having no plot, which the drawing methods test before using the view.
        DisposePlot(record.GetEngineHandle());
        record.SetEngineHandle(-1);
        CByteBuffer command;
        const bool written = BuildPlotCommand(record, items, docId, command);
        CollectGarbage();
        // Stays 0 if the command was not written, there is no view, the evaluation failed or the
        // file was not accepted, so all these cases meet in the refusal below.
        int handle = 0;
        if (written && m_plotView) {
            SetPlotMode(true);
            // The buffer is used both ways: it goes in as the command and holds the server's
            // answer afterwards.
            if (EvaluateRaw(command, true)) {
                // The answer names the plot file; only a file of the plot folder is taken (and later deleted).
                const std::string path = Trimmed(FirstText(&command));
                if (!path.empty() && IsMupadPlotFile(path))
                    handle = m_plotView->LoadPlotFile(path);
            }
        }
        if (handle > 0) {
            record.SetEngineHandle(static_cast<int16_t>(handle));
            record.SetEngineChanged(false);
        } else {
            RefusePlot(record, MSG_PLOT_NOT_MADE);
            record.SetState(CPlotRecord::STATE_UNPLOTTABLE);
            record.SetEngineHandle(-1);
        }
        record.ClearRecomputeUnlessFailed();
    }
    // Outside the recompute branch, so a plot that is still current is drawn too; after a refusal
    // the handle is -1 and nothing is drawn.
    if ((request.flags & CPlotDrawRecord::FLAG_DRAW_AT_ONCE) && record.GetEngineHandle() != -1 && m_plotView)
        m_plotView->DrawPlot(record.GetEngineHandle(), request);
}

void CMupadEngine::UpdatePlot(CDocObject* frame, const CPlotDrawRecord& request, CPlotRecord& record, const void* view,
                              const CByteBuffer& items, uint16_t docId) {
    const CModalPhase modal(GetConnection().GetAppServices());
    if (record.GetMustRecompute()) {
        // NewPlot gets a copy with the draw flag cleared, so that it only makes the plot. The
        // drawing is done once, by PrintPlot below, with the caller's unchanged request.
        CPlotDrawRecord quiet = request;
        quiet.flags &= static_cast<uint16_t>(~CPlotDrawRecord::FLAG_DRAW_AT_ONCE);
        quiet.left = request.secondX;
        quiet.top = request.secondY;
        NewPlot(frame, quiet, record, view, items, docId);
    }
    if (m_plotView && record.GetEngineHandle() != -1)
        m_plotView->PrintPlot(record.GetEngineHandle(), request);
}

void CMupadEngine::DrawPlot(const CPlotDrawRecord& request, CPlotRecord& record, CDocObject* /*frame*/,
                            const void* /*view*/) {
    if (!(request.flags & CPlotDrawRecord::FLAG_PICTURE) || request.target == nullptr || request.attribute == nullptr ||
        record.GetEngineHandle() == -1 || !m_plotView)
        return;
    // Played onto the canvas, the plot is drawn by the viewer into the request's rectangle at that size, as it is
    // for printing: its picture has the size the viewer last drew it at.
    if (request.picture == nullptr) {
        m_plotView->DrawPlot(record.GetEngineHandle(), request);
        return;
    }
    std::unique_ptr<CPlotPictureRecord> picture;
    // Ownership of the picture passes to the request's place only on success; if the copy fails,
    // whatever that place held before remains.
    if (m_plotView->CopyPlotPicture(record.GetEngineHandle(), request, &picture))
        *request.picture = std::move(picture);
}

int CMupadEngine::PlotPointQuery(CPlotRecord& record, int x, int y, int width, int height, CCharString* out, int flag) {
    if (!m_plotView)
        return -1;
    // Only the low byte of the flag counts: 0x100 is read as false, 0x101 as true.
    return m_plotView->PointQuery(record, x, y, width, height, GetConnection().GetEngineId(), out, (flag & 0xff) != 0);
}

int CMupadEngine::PlotViewItem(int handle) {
    return m_plotView && m_plotView->GetPlotItem(handle) != nullptr ? handle : 0;
}

void CMupadEngine::DisposePlot(int handle) {
    // NewPlot passes the record's old handle without testing it, so -1 can arrive here for a
    // record that had no plot.
    if (m_plotView)
        m_plotView->Remove(handle);
}

int CMupadEngine::PlotViewRanges(CPlotRecord& record, CCharString& ranges) {
    // Without a plot view the answer is -1 and the ranges text is left untouched.
    return m_plotView ? m_plotView->GetViewRanges(record, ranges) : -1;
}

bool CMupadEngine::PreparePlotData(CPlotRecord& record, int n, CByteBuffer& out, CByteBuffer& text, int count,
                                   const CCharString& prefix) {
    const int dimension = record.IsPlotType2D() ? 2 : 3;
    const AxisOrder axes = AxisOrderOf(record.GetCoordinateSystemIndex(n));
    const bool list = IsListPlotItem(record, n, &text);
    // The names come back indexed by axis, not by their place in the record. In the polar order
    // with two axes, record names a and b give b for axis 0 and a for axis 1.
    const std::array<std::string, 3> names =
        AxisNames(record, axes.order, dimension, list, GetConnection().GetEngineId());
    const std::string q = prefix.GetString();
    std::string holds;
    // MuPAD's hold keeps an identifier from being evaluated, so an axis name that has a value
    // still arrives as a name. With prefix p and axis names x and y this gives
    // "hold(px),hold(py)".
    for (int axis = 0; axis < dimension; ++axis)
        holds += (axis ? "," : "") + std::string("hold(") + q + names[static_cast<size_t>(axis)] + ")";
    // The first variable falls back to a default name, so the list is not left without an entry.
    // The second and third are added only if they lie within count and have a name.
    std::string variables = q + record.GetVarNameOrDefault(n, 1).GetString();
    for (int v = 2; v <= 3 && v <= count; ++v) {
        const std::string name = record.GetItemVarName(n, v).GetString();
        if (!name.empty())
            variables += "," + q + name;
    }
    // A polar item with variable t, axis names x and y and prefix p gives
    // zjPreparePlot([pt],[hold(px),hold(py)],expression,2,kind,polar), where the expression is the
    // item's engine text and the kind its object kind name.
    std::string command = "zjPreparePlot([" + variables + "],[" + holds + "]," + FirstText(&text) + "," +
                          std::to_string(dimension) + "," + PlotObjectKindName(record.GetItemStyle(n).kind).GetString();
    if (axes.word != nullptr)
        command += std::string(",") + axes.word;
    command += ")";
    out = CByteBuffer(command.c_str());
    // Evaluate replaces the command in out with the library's answer, which is what
    // ProcessPlotData then reads.
    if (!Evaluate(out, true)) {
        RefusePlot(record, 0);
        return false;
    }
    // The item's text is handed on as changeable, because the answer may carry a text that
    // replaces it.
    return ProcessPlotData(record, n, out, count, prefix, &text);
}

bool CMupadEngine::ProcessPlotData(CPlotRecord& record, int n, const CByteBuffer& answer, int count,
                                   const CCharString& prefix, CByteBuffer* expression) {
    (void)count;
    const std::string text = FirstText(&answer);
    if (text.empty())
        return false;
    CMupadPlotObjectText parsed;
    // Parsing works on a separate object and comes before the first change to the record, so an
    // unreadable answer cannot leave the item half updated.
    if (!parsed.Parse(record.GetItemStyle(n), text, prefix.GetString()))
        return false;
    record.SetItemStyle(n, parsed.GetStyle());
    // The record numbers an item's variables from 1, the parsed answer from 0.
    for (int i = 1; i <= parsed.GetItemVarNameCount(); ++i)
        record.SetItemVarName(n, i, parsed.GetItemVarName(i - 1).c_str());
    // The library's default names are in axis order and have to go back to record order. For
    // system 5 the inverse is {2, 0, 1}: the library's first name becomes the record's third, its
    // second the first and its third the second.
    const std::array<int, 3> inverse = InverseOrderOf(record.GetCoordinateSystemIndex(n));
    for (int k = 0; k < parsed.GetDefaultVarNameCount() && k < 3; ++k) {
        const char* name = parsed.GetDefaultVarName(k).c_str();
        switch (inverse[static_cast<size_t>(k)]) {
        case 0:
            record.SetVarName1(name);
            break;
        case 1:
            record.SetVarName2(name);
            break;
        default:
            record.SetVarName3(name);
            break;
        }
    }
    // An answer without extra text leaves the caller's expression alone, and a caller that does
    // not want the text may pass null.
    if (!parsed.GetExtraText().empty() && expression != nullptr)
        *expression = CByteBuffer(parsed.GetExtraText().c_str());
    return true;
}
