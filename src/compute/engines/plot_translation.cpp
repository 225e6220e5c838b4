// The session's side of plots: each item's math translated into the active engine's syntax, its variables and style
// settled by the engine, and the record's plot calls handed to the active connection.
#include "compute/engines/computation_session.h"
#include "compute/engines/plot_texts.h"
#include "document/objects/object_list.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/plot_draw_record.h"
#include "plots/plot_item.h"
#include "plots/plot_record.h"
#include "plots/plot_types.h"
#include "storage/document_host.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

// The operation that converts an engine name into the editor's form, and the first plot operation (type 1).
constexpr unsigned kNameToDisplay = 20167;
constexpr int kPlotOperationBase = 20138;

// What each engine takes from the reading of an item's math: whether the item has variables to settle (else the
// engine is always asked, or, without an engine, the item's having math decides) and whether its curves need care
// for discontinuities (else the plot type decides).
struct PlotReadingChoices {
    int engine;
    bool variablesFromReading;
    bool alwaysSettle;
    bool discontinuitiesFromReading;
};

const PlotReadingChoices kPlotReadingChoices[] = {
    {CCasSession::ENGINE_MAPLE, true, false, true},
    {CCasSession::ENGINE_MUPAD, false, true, false},
};

const PlotReadingChoices& PlotReadingChoicesOf(int engine) {
    static const PlotReadingChoices none{CCasSession::ENGINE_NONE, false, false, false};
    for (const PlotReadingChoices& choices : kPlotReadingChoices)
        if (choices.engine == engine)
            return choices;
    return none;
}

// How many variables the engine settles for an item of the plot type.
int PlotVariableCount(int type) {
    switch (type) {
    case PT_RECTANGULAR_3D:
    case PT_GRADIENT_2D:
    case PT_VECTOR_FIELD_2D:
    case PT_IMPLICIT_2D:
    case PT_CYLINDRICAL:
    case PT_SPHERICAL:
    case PT_PARAMETRIC_SURFACE:
        return 2;
    case PT_GRADIENT_3D:
    case PT_VECTOR_FIELD_3D:
    case PT_IMPLICIT_3D:
        return 3;
    default:
        return 1;
    }
}

// The types whose curves the engine draws with care for discontinuities unless the reading says otherwise.
bool MayHaveDiscontinuities(int type) {
    return type == PT_RECTANGULAR_2D || type == PT_LOG || type == PT_LOG_LOG;
}

} // namespace

void CComputationSession::TranslatePlotExpression(const CObjectList* math, CByteBuffer& out,
                                                  PlotExpressionFindings& findings, int operation,
                                                  CDocumentHost* document) {
    if (!math)
        return;
    CCommandMessage message(CMD_ENGINE_TEXT, document);
    message.SetUnsigned(0, 1);
    message.SetUnsigned(2, 2);
    // The computation reads a copy: the record's math stays as it is.
    message.SetPointer(3, const_cast<CObjectList*>(math));
    message.SetUnsigned(4, static_cast<unsigned>(operation));
    std::unique_ptr<CComputation> computation = NewComputation(message);
    if (!computation || !computation->IsBuilt())
        return;
    EnsureEngineLibrary(*computation);
    const PlotReadingChoices& choices = PlotReadingChoicesOf(m_activeEngine);
    if (choices.variablesFromReading)
        findings.hasVariables = !computation->ReaderFlagD();
    else if (choices.alwaysSettle)
        findings.hasVariables = true;
    if (choices.discontinuitiesFromReading)
        findings.discontinuities = computation->ReaderFlagF();
    computation->WriteCommand(CComputation::OUTPUT_ENGINE, out);
    for (int i = 0; m_activeConnection && i < computation->GetPackageCount(); ++i)
        m_activeConnection->EnsurePackage(computation->GetPackage(static_cast<unsigned>(i)), nullptr);
}

std::string CComputationSession::DisplayNameOf(const char* name, CDocumentHost* document) {
    CByteBuffer text(name);
    CCommandMessage message(CMD_ENGINE_TEXT, document);
    message.SetUnsigned(0, 2);
    message.SetPointer(3, &text);
    message.SetUnsigned(4, kNameToDisplay);
    std::unique_ptr<CComputation> computation = NewComputation(message);
    CByteBuffer display;
    if (!computation || !computation->IsBuilt() || !computation->WriteCommand(CComputation::OUTPUT_EDITOR, display))
        return {};
    return FirstBufferText(&display);
}

int CComputationSession::PrepareItemVariables(CPlotRecord& record, int n, CByteBuffer& text, int count, uint16_t docId,
                                              CDocumentHost* document) {
    const CCharString prefix(("q" + std::to_string(docId)).c_str());
    CByteBuffer answer;
    if (!m_activeConnection || !m_activeConnection->PreparePlotData(record, n, answer, text, count, prefix))
        return -1;
    for (int v = 1; v <= 3; ++v) {
        const char* name = record.GetVarName(v);
        if (!name)
            continue;
        const std::string display = DisplayNameOf(name, document);
        const auto length = static_cast<uint16_t>(std::min<size_t>(display.size(), UINT16_MAX));
        if (v == 1)
            record.SetVarDisplayName1(display.c_str(), length);
        else if (v == 2)
            record.SetVarDisplayName2(display.c_str(), length);
        else
            record.SetVarDisplayName3(display.c_str(), length);
    }
    for (int v = 1; v <= 3; ++v) {
        const CCharString name = record.GetItemVarName(n, v);
        if (name.IsEmpty()) {
            record.SetItemVarDisplayName(n, v, "");
            continue;
        }
        const std::string display = DisplayNameOf(name.GetString(), document);
        if (!display.empty())
            record.SetItemVarDisplayName(n, v, display.c_str());
    }
    return 0;
}

int CComputationSession::TranslatePlotItems(CPlotRecord& record, CByteBuffer& out, CDocumentHost* document) {
    const int type = record.GetPlotType();
    const int operation = type + kPlotOperationBase;
    const uint16_t docId = DocumentIdOf(document);
    int result = 0;
    for (int n = 1; n <= record.GetItemCount(); ++n) {
        const CPlotItem* item = record.FindItem(n);
        CByteBuffer text;
        PlotExpressionFindings findings;
        findings.hasVariables = item && item->expression != nullptr;
        findings.discontinuities = MayHaveDiscontinuities(type);
        TranslatePlotExpression(item ? item->expression.get() : nullptr, text, findings, operation, document);
        record.SetDiscontBehavior(n, findings.discontinuities ? 1 : 0);

        // Each item is settled on its own: one whose variables are not asked for counts as settled.
        int settled = 0;
        CByteBuffer radius;
        if (type == PT_TUBE) {
            if (findings.hasVariables)
                settled = PrepareItemVariables(record, n, text, 1, docId, document);
            PlotExpressionFindings radiusFindings;
            TranslatePlotExpression(item ? item->radius.get() : nullptr, radius, radiusFindings, operation, document);
        } else if (findings.hasVariables) {
            settled = PrepareItemVariables(record, n, text, PlotVariableCount(type), docId, document);
        }
        // An item without variables, a constant, leaves the plot's variables alone: it is drawn over them.
        if (settled == -1)
            result = -1;
        // Every item gives exactly one text (a tube two), so that the engine finds each item's text in its place;
        // the text is the one the engine may have rewritten while it settled the variables.
        out.Append(text);
        out.AppendByte(0);
        if (type == PT_TUBE) {
            out.Append(radius);
            out.AppendByte(0);
        }
    }
    return result;
}

bool CComputationSession::MakeNewPlot(CPlotRecord& record, CDocumentHost* document) {
    if (!m_activeConnection)
        return true;
    CPlotDrawRecord making;
    making.host = document;
    NewPlot(nullptr, making, record, nullptr);
    return !record.IsRefused();
}

void CComputationSession::NewPlot(CDocObject* frame, const CPlotDrawRecord& request, CPlotRecord& record,
                                  const void* view) {
    SendPlot(frame, request, record, view, &CEngineConnection::NewPlot);
}

void CComputationSession::UpdatePlot(CDocObject* frame, const CPlotDrawRecord& request, CPlotRecord& record,
                                     const void* view) {
    SendPlot(frame, request, record, view, &CEngineConnection::UpdatePlot);
}

void CComputationSession::SendPlot(CDocObject* frame, const CPlotDrawRecord& request, CPlotRecord& record,
                                   const void* view, PlotCall call) {
    if (record.GetState() == CPlotRecord::STATE_UNPLOTTABLE)
        return;
    CByteBuffer items;
    const bool failed = record.GetMustRecompute() && TranslatePlotItems(record, items, request.host) == -1;
    items.AppendByte(0);
    if (failed) {
        record.SetState(CPlotRecord::STATE_UNPLOTTABLE);
        record.SetEngineHandle(-1);
        return;
    }
    if (m_activeConnection)
        (m_activeConnection->*call)(frame, request, record, view, items, DocumentIdOf(request.host));
}

void CComputationSession::DrawPlot(const CPlotDrawRecord& request, CPlotRecord& record, CDocObject* frame,
                                   const void* view) {
    if (m_activeConnection)
        m_activeConnection->DrawPlot(request, record, frame, view);
}

void CComputationSession::ReleasePlot(CPlotRecord& record) {
    if (record.GetState() != CPlotRecord::STATE_ENGINE_PLOT || !m_activeConnection)
        return;
    m_activeConnection->DisposePlot(record.GetEngineHandle());
    m_activeConnection->CollectGarbage();
}

int CComputationSession::PlotPointQuery(CPlotRecord& record, int x, int y, int width, int height, CCharString* out,
                                        int flag) {
    return m_activeConnection ? m_activeConnection->PlotPointQuery(record, x, y, width, height, out, flag) : -1;
}

int CComputationSession::PlotViewItem(int16_t handle) {
    return m_activeConnection ? m_activeConnection->PlotViewItem(handle) : 0;
}

int CComputationSession::PlotViewRanges(CPlotRecord& record, CCharString& ranges) {
    if (record.GetEngineHandle() == -1 || !m_activeConnection)
        return -1;
    return m_activeConnection->PlotViewRanges(record, ranges);
}
