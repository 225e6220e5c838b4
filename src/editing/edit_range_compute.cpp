// Computing on the selection: what a computation message asks for, the engine command and its answer, and where the
// answer goes in the document.
#include "document/objects/object_factory.h"
#include "document/objects/object_list.h"
#include "document/objects/position_mark.h"
#include "editing/document_messages.h"
#include "editing/edit_material.h"
#include "editing/edit_range.h"
#include "editing/layout_updates.h"
#include "editing/message_bits.h"
#include "editing/paragraph_edit_codes.h"
#include "editing/range_compute.h"
#include "editing/tex_paragraph.h"
#include "editing/undo_record.h"
#include "foundation/byte_buffer.h"
#include "foundation/cas_operations.h"
#include "foundation/cas_session.h"
#include "foundation/char_string.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/edit_dispatch.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/string_ids.h"
#include "storage/document_host.h"
#include "storage/para_record.h"
#include "storage/style_table.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Where the answer goes: nowhere, at the start of the selection, after it, after it behind a separator, in its
// place, or a plot frame after it.
enum AnswerPlacement : int {
    PLACE_NONE = 0,
    PLACE_AT_START = 1,
    PLACE_AFTER = 2,
    PLACE_AFTER_SEPARATOR = 3,
    PLACE_REPLACE = 4,
    PLACE_PLOT = 5,
};

// Argument 0 of the code-121 message: the objects hand over their input; the message carries an answer text.
constexpr unsigned kAskObjects = 1;
constexpr unsigned kAnswerText = 2;
// Argument 0 of the announcement before the answer is placed.
constexpr unsigned kAnnouncePlacing = 2;
// Argument 0 of the input-mode message before a plot frame.
constexpr unsigned kPlotInputMode = 1;
// Argument 8: the answer replaces the selection.
constexpr unsigned kReplaceSelection = 1;
// The change kind with which loaded paragraphs learn that the definitions changed.
constexpr int kDefinitionsChanged = 7;
constexpr int kTextSize = 4096;

struct ComputePlan {
    bool build = false;
    bool evaluate = false;
    int placement = PLACE_NONE;
    bool askObjects = false;
};

bool InSpan(unsigned value, unsigned first, unsigned last) {
    return value >= first && value <= last;
}

bool StartsWith(const CByteBuffer& text, const char* word) {
    const size_t length = std::strlen(word);
    return text.GetLength() >= length && std::memcmp(text.GetData(), word, length) == 0;
}

// The request that a written command asks for before it is evaluated; 0 for none.
int RequestForCommand(unsigned operation, const CByteBuffer& command) {
    if (operation == OPERATION_APPROXIMATE && StartsWith(command, STATUS_NEED_AREA))
        return REQUEST_APPROX_AREA;
    if (operation == OPERATION_APPROXIMATE && StartsWith(command, STATUS_NEED_INTERVAL))
        return REQUEST_APPROX_INTEGRAL;
    if (InSpan(operation, OPERATION_SOLVE_ODE_EXACT, OPERATION_SOLVE_ODE_SERIES) &&
        StartsWith(command, STATUS_NEED_VARIABLES))
        return REQUEST_ODE_VARIABLES;
    if (operation == OPERATION_DEFINE && StartsWith(command, STATUS_NEED_SUBSTITUTION))
        return REQUEST_DEFINE;
    return 0;
}

// Operations whose missing variables the polynomial panel asks for.
bool AsksPolynomialVariables(unsigned operation) {
    return operation == 20028 || operation == 20034 || InSpan(operation, 20059, 20061) || operation == 20063 ||
           operation == 20088;
}

// The request that an engine answer asks for; 0 for none. `constrained` tells the two kinds of extrema apart.
int RequestForAnswer(unsigned operation, const CByteBuffer& answer, bool& constrained) {
    const bool needsVariables = StartsWith(answer, STATUS_NEED_VARIABLES);
    if (operation == OPERATION_SOLVE_EXACT && needsVariables)
        return REQUEST_SOLVE_VARIABLES;
    if (operation == OPERATION_EXTREMA) {
        constrained = StartsWith(answer, STATUS_NEED_CONSTRAINED_VARIABLES);
        if (needsVariables || constrained)
            return REQUEST_EXTREMA_VARIABLES;
    }
    if ((operation == OPERATION_JACOBIAN || operation == OPERATION_SCALAR_POTENTIAL) && needsVariables)
        return REQUEST_FIELD_VARIABLES;
    if (AsksPolynomialVariables(operation) && needsVariables)
        return REQUEST_POLYNOMIAL_VARIABLES;
    return 0;
}

bool IsDefinitionOperation(unsigned operation) {
    return operation == OPERATION_DEFINE || operation == OPERATION_UNDEFINE;
}

// What each computation code asks for; false for a code with steps of its own or none.
bool PlanFor(int code, unsigned operation, ComputePlan& plan) {
    switch (code) {
    case CMD_FIT_CURVE:
    case CMD_MOMENT:
    case CMD_QUANTILE:
        plan = {true, true, PLACE_AFTER_SEPARATOR, true};
        return true;
    case CMD_RANDOM_NUMBER:
    case CODE_COMPUTE_108:
        plan = {true, true, PLACE_AT_START, false};
        return true;
    case CMD_ENGINE_TEXT:
    case CMD_COMPUTE:
    case CODE_COMPUTE_136:
    case CODE_DEFINE_ANSWER:
        // A compute message becomes an engine-text message, which its objects are given directly.
        plan = {true, operation != OPERATION_SEND_WITHOUT_ENGINE,
                IsDefinitionOperation(operation) ? PLACE_NONE : PLACE_AFTER,
                code == CODE_COMPUTE_136 || code == CODE_DEFINE_ANSWER};
        return true;
    case CMD_PLOT:
        plan = {false, false, PLACE_PLOT, true};
        return true;
    case CMD_FILL_MATRIX:
        plan = {true, true, PLACE_REPLACE, false};
        return true;
    case CMD_RESHAPE_MATRIX:
        plan = {true, false, PLACE_AFTER_SEPARATOR, true};
        return true;
    case CMD_APPROX_AREA:
    case CMD_APPROX_INT:
    case CMD_CHANGE_VARIABLE:
    case CMD_INTEGRATE_PARTS:
    case CMD_POWER_SERIES:
    case CMD_IMPLICIT_DIFF:
    case CMD_SOLVE_EXACT:
    case CMD_EXTREMA:
    case CMD_COMPUTE_WITH_VARIABLES:
    case CMD_POLYNOMIAL_OP:
    case CMD_SOLVE_ODE:
        plan = {true, true, PLACE_AFTER_SEPARATOR, true};
        return true;
    case CMD_ITERATES:
        plan = {true, true, PLACE_AFTER_SEPARATOR, false};
        return true;
    default:
        return false;
    }
}

// The text of the answer object a dialog or an action put into the slot (a paragraph), which replaces it there;
// false when the slot holds none.
bool TakeAnswerObjectText(CCommandMessage& message, int slot, CByteBuffer& text) {
    CParagraph* answer = nullptr;
    if (message.GetSlotType(slot) != CCommandMessage::SLOT_POINTER || !message.GetPointer(slot, answer) || !answer)
        return false;
    bool done = false;
    uint16_t length = 0;
    answer->WriteBody(done, text, 0, length);
    text.SetLength(length);
    message.SetString(slot, CCharString(reinterpret_cast<const char*>(text.GetData()), static_cast<int>(length)));
    return true;
}

// The place of the content where the position stands, seen from the outermost list it can be lifted to: an end that
// closes everything holding it (the end of a superscript that is the last of its formula) is the place after the
// formula; a start that opens everything holding it, the place before it. Structures are passed only when their other
// parts beyond the position are empty.
std::unique_ptr<CPositionPath> LiftedToEdge(const CPositionPath& path, bool atEnd) {
    std::vector<const CPositionPath*> levels;
    for (const CPositionPath* level = &path; level; level = level->GetDeeper())
        levels.push_back(level);
    const CPositionPath& deepest = *levels.back();
    std::unique_ptr<CPositionPath> lifted = path.Clone();
    if (!deepest.GetObject() || deepest.GetIndex() != (atEnd ? deepest.GetObject()->GetChildCount() : 0))
        return lifted;
    for (size_t k = levels.size() - 1; k-- > 0;) {
        CDocObject* holder = levels[k]->GetObject();
        const int index = levels[k]->GetIndex();
        if (!holder)
            break;
        bool edge = true;
        if (holder->IsList()) {
            // The child holding the position is covered whole: the place is beside it.
            lifted = path.Clone();
            CPositionPath* level = lifted.get();
            for (size_t i = 0; i < k; ++i)
                level = level->GetDeeper();
            level->DropDeeper();
            level->SetIndex(atEnd ? index : index - 1);
            edge = index == (atEnd ? holder->GetChildCount() : 1);
        } else {
            for (int i = atEnd ? index + 1 : 1; i <= (atEnd ? holder->GetChildCount() : index - 1); ++i) {
                CDocObject* part = holder->GetChildAt(i);
                edge = edge && (!part || part->GetChildCount() == 0);
            }
        }
        if (!edge)
            break;
    }
    return lifted;
}

// Whether the two marks stand at one place of the content, seen as LiftedToEdge sees it.
bool MeetAtEdge(CTexParagraphImpl& paragraph, int a, int b, bool atEnd) {
    const CPositionMark* first = paragraph.GetMarks().Get(a);
    const CPositionMark* second = paragraph.GetMarks().Get(b);
    if (!first || !second || !first->GetPath() || !second->GetPath())
        return false;
    return CPositionPath::Compare(LiftedToEdge(*first->GetPath(), atEnd).get(),
                                  LiftedToEdge(*second->GetPath(), atEnd).get()) == 3;
}

// One run of Compute, with the state it keeps.
class CComputeRun {
public:
    CComputeRun(CEditRange& start, CEditRange& second, CEditRange& end, CCommandMessage& message,
                CLayoutUpdates& layout, int& report)
        : m_start(start), m_second(second), m_end(end), m_message(message), m_layout(layout), m_report(report),
          m_session(CasSessionOf(message.GetTarget())), m_command(kTextSize), m_answer(kTextSize),
          m_secondText(kTextSize) {}

    // The caller's message keeps no pointer to what the objects handed over, which goes with the run.
    ~CComputeRun() {
        void* held = nullptr;
        if (m_handedOver && m_message.GetPointer(3, held) && held == m_handedOver.get())
            m_message.ClearSlot(3);
    }
    CComputeRun(const CComputeRun&) = delete;
    CComputeRun& operator=(const CComputeRun&) = delete;

    bool Run();

private:
    CDocumentHost* Target() const { return m_message.GetTarget(); }
    CTexParagraphImpl& Paragraph() const { return *m_start.GetParagraph(); }
    // The codes whose steps are their own: whether the code is one of them.
    bool RunSpecialCode(int code);
    void TellDefinitionsChanged();
    bool PrepareEngineText(int& code);
    bool BuildMatrixComputation();
    // The objects from the second range to the end range hand over their input in a code-121 message.
    bool AskObjects(CCommandMessage& ask);
    bool WriteAndEvaluate();
    bool Request(int code, bool constrained);
    void PlaceAnswer();
    // The answer's text inserted at the range, which ends behind it, as one step for Undo.
    void InsertUndoably(CEditRange& at, CCommandMessage& insert);
    bool SendToParagraph(CEditRange& at, CCommandMessage& message);
    // After the change of input mode, the plot frame of the operation with what the objects handed over; whether
    // the insertion reported a value in argument 1.
    bool InsertPlotFrame(CEditRange& at);

    CEditRange& m_start;
    CEditRange& m_second;
    CEditRange& m_end;
    CCommandMessage& m_message;
    CLayoutUpdates& m_layout;
    int& m_report;
    // The session of the message's document, which runs the computation.
    CCasSession* const m_session;
    ComputePlan m_plan;
    unsigned m_operation = 0;
    unsigned m_option = 0;
    bool m_replay = false;
    // The computation wrote no command: there was nothing to compute.
    bool m_nothingWritten = false;
    CByteBuffer m_command;
    // The engine's answer, which the answer's computation reads.
    CByteBuffer m_answer;
    // The text an answer object writes.
    CByteBuffer m_secondText;
    // What the objects of the selection handed over for the computation, which may refer to it while it lives.
    std::unique_ptr<CDocObject> m_handedOver;
    std::unique_ptr<CComputation> m_computation;
};

bool CComputeRun::Run() {
    if (!m_start.GetParagraph() || m_start.GetParagraph() != m_end.GetParagraph() || !m_session)
        return false;
    // One command: once the user stops one of its evaluations, it makes no more and inserts nothing.
    const CCasCommandScope command(m_session);
    int code = m_message.GetCode();
    m_message.GetUnsigned(4, m_operation);
    const bool withoutEngine = code == CMD_ENGINE_TEXT && m_operation == OPERATION_SEND_WITHOUT_ENGINE;
    if (!m_session->IsEngineRunning() && !withoutEngine)
        return false;
    if (!withoutEngine)
        GetMessageValue(m_message, 8, m_option);
    if (code != CMD_ENGINE_TEXT)
        m_message.SetUnsigned(2, 1);
    if (!PlanFor(code, m_operation, m_plan))
        return RunSpecialCode(code);
    bool handled = false;
    if (code == CMD_COMPUTE || code == CMD_ENGINE_TEXT || code == CODE_COMPUTE_136 || code == CODE_DEFINE_ANSWER) {
        handled = PrepareEngineText(code);
    } else if (code == CMD_FILL_MATRIX) {
        m_option = 0;
        if (!m_start.Differs(m_end))
            m_plan.placement = PLACE_AT_START;
        if (!BuildMatrixComputation())
            return false;
    } else if (code == CMD_RESHAPE_MATRIX) {
        int columns = 0;
        GetMessageValue(m_message, 5, columns);
        m_session->SetReshapeColumns(columns);
    } else if (code == CMD_POWER_SERIES && !TakeAnswerObjectText(m_message, 6, m_secondText)) {
        return false;
    } else if (code == CMD_ITERATES && !TakeAnswerObjectText(m_message, 3, m_secondText)) {
        return false;
    }
    if (m_plan.askObjects) {
        CCommandMessage ask(CMD_ENGINE_TEXT, Target());
        ask.SetUnsigned(0, kAskObjects);
        handled = AskObjects(ask);
        CDocObject* input = nullptr;
        if (ask.GetPointer(3, input) && input) {
            m_handedOver.reset(input);
            m_message.SetPointer(3, input);
        }
    }
    if (m_plan.build && !m_computation) {
        m_computation = m_session->NewComputation(m_message);
        if (!m_computation || !m_computation->IsBuilt())
            return handled;
    }
    if (m_plan.evaluate) {
        handled = true;
        if (WriteAndEvaluate())
            return true;
        // A command of nothing did no work: that is no success.
        if (m_nothingWritten)
            handled = false;
    }
    m_command.SetLength(0);
    if (m_plan.placement != PLACE_NONE)
        PlaceAnswer();
    m_computation.reset();
    if (m_replay)
        TellDefinitionsChanged();
    return handled;
}

bool CComputeRun::RunSpecialCode(int code) {
    CPreamble& properties = m_start.GetCursor()->GetContent()->GetPreamble();
    switch (code) {
    case CMD_VECTOR_BASIS:
        if (!TakeAnswerObjectText(m_message, 3, m_secondText))
            return false;
        m_computation = m_session->NewComputation(m_message);
        if (m_computation && m_computation->IsBuilt())
            m_computation->WriteCommand(CComputation::OUTPUT_ENGINE, m_command);
        m_computation.reset();
        return true;
    case CMD_RESTORE_DEFINITIONS:
        if (m_session->LoadDefinitions(Target(), properties))
            TellDefinitionsChanged();
        return true;
    case CODE_DEFINITIONS_CHANGED:
        TellDefinitionsChanged();
        return true;
    case CMD_SAVE_DEFINITIONS:
        if (m_session->SaveDefinitions(properties, Target()))
            m_start.GetCursor()->SetModified();
        return true;
    case CMD_CLEAR_DEFINITIONS:
        m_session->ClearDefinitions(Target());
        TellDefinitionsChanged();
        return true;
    default:
        return false;
    }
}

void CComputeRun::TellDefinitionsChanged() {
    int flags = 0;
    if (m_start.GetCursor()->NotifyParagraphs(kDefinitionsChanged, flags) && flags) {
        const CEditRange end(m_start);
        m_layout.UpdateAfterEdit(m_start, end, flags, 0, nullptr);
        m_report = 0;
    }
}

bool CComputeRun::PrepareEngineText(int& code) {
    if (code == CMD_COMPUTE) {
        code = CMD_ENGINE_TEXT;
        m_message.SetCode(code);
        m_message.SetUnsigned(0, kAskObjects);
    }
    if (m_operation == OPERATION_SOLVE_ODE_NUMERIC || IsDefinitionOperation(m_operation))
        m_replay = true;
    unsigned kind = 0;
    m_message.GetUnsigned(0, kind);
    if (kind != kAskObjects) {
        m_plan.placement = PLACE_NONE;
        m_plan.askObjects = false;
        return false;
    }
    if (code != CMD_ENGINE_TEXT)
        return false;
    // The objects of the stretch may take the computation themselves; they hand their input over in argument 3.
    void* before = nullptr;
    m_message.GetPointer(3, before);
    const bool taken = AskObjects(m_message);
    void* input = nullptr;
    if (m_message.GetPointer(3, input) && input && input != before)
        m_handedOver.reset(static_cast<CDocObject*>(input));
    if (!taken)
        m_plan.placement = PLACE_NONE;
    return taken;
}

bool CComputeRun::AskObjects(CCommandMessage& ask) {
    int changed = 0;
    return Paragraph().EditBetweenMarks(m_second.GetMark(), m_end.GetMark(), ask, changed, m_layout.GetFormatState(),
                                        nullptr);
}

bool CComputeRun::BuildMatrixComputation() {
    // The matrix the dialog describes is read as the body of a paragraph of its own, whose whole content the
    // computation takes; the paragraph's record goes again once the computation holds its copy.
    if (!TakeAnswerObjectText(m_message, 3, m_secondText) || m_secondText.GetLength() == 0) {
        m_message.ClearSlot(3);
        return true;
    }
    CParaCursor cursor(*m_start.GetCursor());
    if (!cursor.InsertParagraphRecord(CParaRecord::KIND_TEX, nullptr))
        return false;
    auto* paragraph = dynamic_cast<CTexParagraphImpl*>(cursor.GetParagraph());
    if (!paragraph) {
        cursor.DeleteAndMove(false);
        return false;
    }
    if (const CTagHandle* tag = Paragraph().GetTag())
        paragraph->SetTag(*tag);
    paragraph->ReadBody(0, &m_secondText, 0, m_secondText.GetLength(), cursor.GetStyles());
    const int first = paragraph->NewMark();
    const int last = paragraph->NewMark();
    paragraph->SetMarkToEdge(last, false);
    CCommandMessage whole(CMD_ENGINE_TEXT, Target());
    whole.SetUnsigned(0, kAskObjects);
    whole.SetUnsigned(2, 1);
    whole.SetUnsigned(4, OPERATION_ENGINE_TEXT);
    int changed = 0;
    paragraph->EditBetweenMarks(first, last, whole, changed, nullptr, nullptr);
    CDocObject* input = nullptr;
    if (whole.GetPointer(3, input) && input)
        m_handedOver.reset(input);
    m_computation = m_session->NewComputation(whole);
    paragraph->ReleaseMark(first);
    paragraph->ReleaseMark(last);
    cursor.ReleaseParagraph();
    cursor.DeleteParagraph(paragraph);
    m_message.ClearSlot(3);
    return m_computation && m_computation->IsBuilt();
}

bool CComputeRun::Request(int code, bool constrained) {
    CCommandMessage request(code, Target());
    request.SetUnsigned(4, m_operation);
    if (constrained)
        request.SetUnsigned(7, 1);
    DispatchEditMessage(AppServicesOf(Target()), request, false);
    return true;
}

bool CComputeRun::WriteAndEvaluate() {
    m_computation->WriteCommand(CComputation::OUTPUT_ENGINE, m_command);
    if (const int request = RequestForCommand(m_operation, m_command)) {
        if (request == REQUEST_DEFINE)
            m_session->ClearPendingDefinition();
        return Request(request, false);
    }
    bool evaluated = false;
    if (m_command.GetLength() == 0) {
        m_nothingWritten = true;
        // A writer that refused the input has said why; when the selection handed over no input at all, the user
        // learns it here.
        if (m_message.GetSlotType(3) != CCommandMessage::SLOT_POINTER)
            ReportNothingToCompute(MessageServiceOf(m_start.GetParagraph()));
        m_plan.placement = PLACE_NONE;
    } else if (m_operation == OPERATION_DEFINE) {
        CCasDefinition definition;
        if (m_session->GetPendingDefinition(definition)) {
            m_session->StoreDefinition(definition, Target());
            m_session->ClearPendingDefinition();
            evaluated = m_session->Evaluate(m_command, 1);
            // A definition of a matrix may have made others of the document's names matrices.
            if (evaluated && (definition.kind == CCasSession::DEFINITION_FUNCTION ||
                              definition.kind == CCasSession::DEFINITION_SOLUTION))
                m_session->RefreshDefinitionKinds(Target());
        }
        m_plan.placement = PLACE_NONE;
    } else {
        evaluated = m_session->EnsureEngineLibrary(*m_computation) && m_session->Evaluate(m_command, 1);
        if (!evaluated || m_command.GetLength() == 0)
            m_plan.placement = PLACE_NONE;
    }
    unsigned outputMode = 0;
    m_message.GetUnsigned(2, outputMode);
    if (evaluated && outputMode == CComputation::OUTPUT_EDITOR) {
        bool constrained = false;
        if (const int request = RequestForAnswer(m_operation, m_command, constrained))
            return Request(request, constrained);
    }
    if (evaluated && m_command.GetLength() > 0) {
        m_answer.Assign(m_command);
        CCommandMessage answer(CMD_ENGINE_TEXT, Target());
        answer.SetUnsigned(0, kAnswerText);
        answer.SetPointer(3, &m_answer);
        answer.SetUnsigned(4, m_operation);
        m_computation = m_session->NewComputation(answer);
        if (!m_computation || !m_computation->IsBuilt()) {
            m_computation.reset();
            m_plan.placement = PLACE_NONE;
        }
    }
    return false;
}

bool CComputeRun::SendToParagraph(CEditRange& at, CCommandMessage& message) {
    int changed = 0;
    return at.GetParagraph() &&
           at.GetParagraph()->EditAtMark(at.GetMark(), message, changed, m_layout.GetFormatState(), nullptr);
}

bool CComputeRun::InsertPlotFrame(CEditRange& at) {
    CCommandMessage mode(CODE_SET_INPUT_MODE, Target());
    mode.SetUnsigned(0, kPlotInputMode);
    SendToParagraph(at, mode);
    CCommandMessage frame(CMD_INSERT_OBJECT, Target());
    frame.SetPair(0, CValuePair(SELECT_GEOSPACE, 1));
    if (m_handedOver)
        frame.SetPointer(3, m_handedOver.get());
    frame.SetUnsigned(4, m_operation - OPERATION_PLOT_BASE);
    frame.SetPointer(2, m_layout.GetFormatState());
    frame.SetUnsigned(8, m_option);
    // Undo takes the frame out again and gives the paragraph back its format, as for any answer placed.
    auto kept = std::make_unique<CEditMaterial>();
    Paragraph().GetFormatText(kept->secondText);
    const CCharString before = at.GetPositionText();
    if (!SendToParagraph(at, frame) || frame.GetSlotType(1) == CCommandMessage::SLOT_EMPTY)
        return false;
    at.GetCursor()->BeginUndoStep(
        std::make_unique<CUndoRecord>(CUndoRecord::UNDO_PASTE, std::move(kept), at.GetPositionText(), before), nullptr,
        nullptr);
    unsigned opensSheet = 0;
    if (frame.GetUnsigned(1, opensSheet) && opensSheet)
        m_message.SetUnsigned(PLOT_SHEET_SLOT, 1);
    return true;
}

void CComputeRun::InsertUndoably(CEditRange& at, CCommandMessage& insert) {
    // Undo takes the answer out again as it takes out what was pasted, and gives the paragraph back its format.
    // The range in argument 6 is left at the start of what went in, which may have joined the formula before it.
    auto kept = std::make_unique<CEditMaterial>();
    Paragraph().GetFormatText(kept->secondText);
    CEditRange* given = nullptr;
    insert.GetPointer(6, given);
    CEditRange own(at);
    CEditRange& start = given ? *given : own;
    insert.SetPointer(6, &start);
    const bool inserted = at.InsertMaterial(m_command, insert, m_layout.GetFormatState(), false);
    if (!given)
        insert.ClearSlot(6);
    if (inserted)
        at.GetCursor()->BeginUndoStep(std::make_unique<CUndoRecord>(CUndoRecord::UNDO_PASTE, std::move(kept),
                                                                    at.GetPositionText(), start.GetPositionText()),
                                      nullptr, nullptr);
}

void CComputeRun::PlaceAnswer() {
    CTexParagraphImpl& paragraph = Paragraph();
    CFormatState* state = m_layout.GetFormatState();
    const int placement = m_plan.placement;
    // The stretch is announced and closed; when both of its ends stay put, the selection is unchanged.
    const bool endFirst = CEditRange::IsBefore(m_end, m_start);
    CEditRange orderedStart(endFirst ? m_end : m_start);
    CEditRange orderedEnd(endFirst ? m_start : m_end);
    CEditRange keptSecond(m_second);
    CEditRange keptEnd(orderedEnd);
    CCommandMessage announce(CODE_WIDEN_TO_MATH, Target());
    announce.SetUnsigned(0, kAnnouncePlacing);
    int changed = 0;
    paragraph.MessageAtMark(m_start.GetMark(), orderedStart.GetMark(), orderedEnd.GetMark(), announce, changed, state);
    CCommandMessage close(CODE_NORMALIZE, Target());
    paragraph.EditBetweenMarks(keptSecond.GetMark(), keptEnd.GetMark(), close, changed, state, nullptr);
    // A selection that ends inside the formula's last structure, after all of it, was the whole formula.
    const bool unchanged = MeetAtEdge(paragraph, orderedStart.GetMark(), keptSecond.GetMark(), false) &&
                           MeetAtEdge(paragraph, orderedEnd.GetMark(), keptEnd.GetMark(), true);

    unsigned outputMode = 0;
    m_message.GetUnsigned(2, outputMode);
    if (m_computation) {
        if (placement == PLACE_AT_START || placement == PLACE_REPLACE || m_option != 0)
            outputMode |= CComputation::OUTPUT_ANSWER;
        if (placement == PLACE_AFTER && !unchanged)
            m_computation->ClearFirstOutputOption();
        m_computation->WriteCommand(outputMode, m_command);
    }
    if (placement != PLACE_PLOT && m_command.GetLength() == 0)
        return;

    CCommandMessage insert(CMD_PASTE, Target());
    if (placement == PLACE_REPLACE) {
        m_message.SetPointer(3, &m_command);
        paragraph.EditBetweenMarks(m_start.GetMark(), m_end.GetMark(), m_message, changed, state, nullptr);
        m_message.ClearSlot(3);
    } else if (m_option == kReplaceSelection && placement != PLACE_PLOT) {
        // As a paste over the selection: one step for Undo, which gives the selection back.
        insert.SetInt(3, CEditRange::PASTE_BYTES);
        insert.SetBytes(4, m_command.GetData(), static_cast<int>(m_command.GetLength()));
        insert.SetInt(7, static_cast<int>(m_command.GetLength()));
        m_second.ApplyEditThrough(m_end, insert, m_layout);
    } else if (placement == PLACE_AT_START) {
        InsertUndoably(m_start, insert);
    } else {
        if (!CEditRange::IsBefore(m_end, orderedEnd))
            insert.SetPointer(6, &m_end);
        if (placement != PLACE_AFTER || !unchanged) {
            if (CEditRange::IsBefore(orderedEnd, m_start))
                orderedEnd = m_start;
            CCommandMessage separator(CODE_LEAVE_MATH, Target());
            SendToParagraph(orderedEnd, separator);
        }
        if (placement != PLACE_PLOT) {
            InsertUndoably(orderedEnd, insert);
        } else if (InsertPlotFrame(orderedEnd)) {
            m_start = orderedEnd;
        } else {
            // No frame went in (the engine refused the plot): the document and the selection are as they were.
            return;
        }
        m_end = orderedEnd;
    }
    m_start = m_end;
    m_report = 1;
}

} // namespace

bool ReportNothingToCompute(CMessageService* messages) {
    ShowMessage(messages, MSG_WARNING, MSG_NOTHING_TO_COMPUTE);
    return false;
}

bool IsComputeCode(int code) {
    return InSpan(static_cast<unsigned>(code), CMD_FIT_CURVE, CODE_COMPUTE_108) ||
           InSpan(static_cast<unsigned>(code), CMD_ENGINE_TEXT, CMD_CLEAR_DEFINITIONS) || code == CODE_DEFINE_ANSWER;
}

int ComputeResultPlacement(const CCommandMessage& message) {
    switch (message.GetCode()) {
    case CMD_RANDOM_NUMBER:
    case CODE_COMPUTE_108:
    case CMD_FILL_MATRIX:
    case CMD_ITERATES:
    case CMD_VECTOR_BASIS:
    case CMD_RESTORE_DEFINITIONS:
    case CODE_DEFINITIONS_CHANGED:
    case CMD_SAVE_DEFINITIONS:
    case CMD_CLEAR_DEFINITIONS:
        return 0;
    case CMD_IMPLICIT_DIFF:
    case CODE_COMPUTE_136:
    case CMD_SOLVE_EXACT:
    case CMD_SOLVE_ODE:
    case CODE_DEFINE_ANSWER:
        return 1;
    case CMD_ENGINE_TEXT:
    case CMD_PLOT:
    case CMD_COMPUTE: {
        unsigned operation = 0;
        message.GetUnsigned(4, operation);
        return operation == OPERATION_CHECK_EQUALITY ||
                       InSpan(operation, OPERATION_SOLVE_EXACT, OPERATION_SOLVE_RECURSION) ||
                       IsDefinitionOperation(operation) || operation == OPERATION_PLOT_2D_IMPLICIT ||
                       operation == OPERATION_PLOT_3D_IMPLICIT
                   ? 1
                   : 2;
    }
    default:
        return 2;
    }
}

bool CEditRange::Compute(CEditRange& start, CEditRange& second, CEditRange& end, CCommandMessage& message,
                         CLayoutUpdates& layout, int& report) {
    return CComputeRun(start, second, end, message, layout, report).Run();
}
