#include "editing/object_evaluation.h"

#include "document/objects/doc_object_kind.h"
#include "document/objects/object_command.h"
#include "document/objects/object_list.h"
#include "document/objects/paragraph.h"
#include "document/objects/read_codes.h"
#include "document/objects/tag_handle.h"
#include "foundation/byte_buffer.h"
#include "foundation/cas_session.h"
#include "foundation/command_message.h"
#include "foundation/text_scanner.h"

namespace {

// The mode word of the answer's formula list.
constexpr uint16_t kAnswerListMode = 770;

// Evaluates the command of the operation on the object; false without an engine or an answer.
bool EvaluateCommand(CObjectCommand& command) {
    if (!g_CasSession || !g_CasSession->IsEngineRunning() || !command.IsWritten())
        return false;
    CByteBuffer& text = command.GetText();
    return g_CasSession->EnsureEngineLibrary(*command.GetComputation()) && g_CasSession->Evaluate(text, 1) &&
           text.GetLength() > 0;
}

} // namespace

std::unique_ptr<CDocObject> EvaluateObjectToMath(const CDocObject& object, unsigned operation, CParagraph* paragraph) {
    CObjectCommand command(object, paragraph, operation);
    if (!EvaluateCommand(command))
        return nullptr;
    // A computation of the answer writes it in the editor's LaTeX.
    CCommandMessage& message = command.GetMessage();
    message.ClearAll();
    message.SetUnsigned(0, 2);
    message.SetPointer(3, &command.GetText());
    message.SetUnsigned(4, operation);
    std::unique_ptr<CComputation> answer = g_CasSession->NewComputation(message);
    CByteBuffer latex(4096);
    if (!answer || !answer->IsBuilt() ||
        !answer->WriteCommand(CComputation::OUTPUT_EDITOR | CComputation::OUTPUT_ANSWER, latex) ||
        latex.GetLength() == 0)
        return nullptr;
    auto* texParagraph = dynamic_cast<CTexParagraph*>(paragraph);
    auto list = std::make_unique<CObjectList>(LIST, MODE_TEXT);
    const CTagHandle* tag = paragraph ? paragraph->GetTag() : nullptr;
    CTextScanner scanner(reinterpret_cast<const char*>(latex.GetData()), latex.GetLength(),
                         tag ? tag->GetStyleTable() : nullptr);
    const uint16_t read = list->ReadLatex(paragraph, MODE_TEXT, scanner);
    if (read != READ_OK && read != READ_END_OF_TEXT)
        return nullptr;
    auto formula = std::make_unique<CObjectList>(FORMULALIST, kAnswerListMode);
    formula->AppendContentOf(*list, texParagraph, false);
    return formula;
}

CCharString& EvaluateObjectToText(CCharString& out, const CDocObject& object, unsigned operation,
                                  CParagraph* paragraph) {
    out.Empty();
    CObjectCommand command(object, paragraph, operation);
    if (EvaluateCommand(command))
        out = CCharString(reinterpret_cast<const char*>(command.GetText().GetData()),
                          static_cast<int>(command.GetText().GetLength()));
    return out;
}
