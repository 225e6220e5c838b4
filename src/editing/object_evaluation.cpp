/*
 * Has the computation engine evaluate one document object and hands the answer back as math or as
 * plain text. Both entry points take the session of the paragraph's document, let a CObjectCommand
 * write the engine command into its own buffer, and call EvaluateCommand, after which that same
 * buffer holds the answer. The math path goes on: a second computation rewrites the answer as
 * LaTeX, and a scanner reads the LaTeX into a list.
 */
#include "editing/object_evaluation.h"

#include "document/objects/doc_object_kind.h"
#include "document/objects/object_command.h"
#include "document/objects/object_list.h"
#include "document/objects/paragraph.h"
#include "document/objects/read_codes.h"
#include "document/objects/tag_handle.h"
#include "foundation/app_services.h"
#include "foundation/byte_buffer.h"
#include "foundation/cas_session.h"
#include "foundation/command_message.h"
#include "foundation/keyword_catalog.h"
#include "foundation/text_scanner.h"
#include "storage/document_host.h"

namespace {

// The mode word of the answer's formula list.
constexpr uint16_t kAnswerListMode = 770;

// Evaluates the command of the operation on the object in the session; false without an engine or an answer.
bool EvaluateCommand(CCasSession* session, CObjectCommand& command) {
    // A null session stops here, so callers may use the session without a test of their own once
    // this function has answered true.
    if (!session || !session->IsEngineRunning() || !command.IsWritten())
        return false;
    // The buffer goes in with the command and comes out with the answer; callers read it from the
    // command afterwards. An empty answer counts as a failure.
    CByteBuffer& text = command.GetText();
    return session->EnsureEngineLibrary(*command.GetComputation()) && session->Evaluate(text, 1) &&
           text.GetLength() > 0;
}

// The session of the paragraph's document.
CCasSession* SessionOf(const CParagraph* paragraph) {
    return CasSessionOf(paragraph ? paragraph->GetOwnerDocument() : nullptr);
}

} // namespace

std::unique_ptr<CDocObject> EvaluateObjectToMath(const CDocObject& object, unsigned operation, CParagraph* paragraph) {
    CCasSession* session = SessionOf(paragraph);
    CObjectCommand command(session, object, paragraph, operation);
    if (!EvaluateCommand(session, command))
        return nullptr;
    // A computation of the answer writes it in the editor's LaTeX.
    CCommandMessage& message = command.GetMessage();
    // The command's message is used again for the second computation, so its old arguments are
    // cleared first. Argument 3 points into the command's buffer, which must stay alive and
    // unchanged while the answer is built.
    message.ClearAll();
    message.SetUnsigned(0, 2);
    message.SetPointer(3, &command.GetText());
    message.SetUnsigned(4, operation);
    std::unique_ptr<CComputation> answer = session->NewComputation(message);
    CByteBuffer latex(4096);
    if (!answer || !answer->IsBuilt() ||
        !answer->WriteCommand(CComputation::OUTPUT_EDITOR | CComputation::OUTPUT_ANSWER, latex) ||
        latex.GetLength() == 0)
        return nullptr;
    // Null for a missing paragraph as well as for one of another class; it is only passed on when
    // the content is appended.
    auto* texParagraph = dynamic_cast<CTexParagraph*>(paragraph);
    auto list = std::make_unique<CObjectList>(LIST, MODE_TEXT);
    const CTagHandle* tag = paragraph ? paragraph->GetTag() : nullptr;
    CAppServices* app = AppServicesOf(paragraph);
    CTextScanner scanner(reinterpret_cast<const char*>(latex.GetData()), latex.GetLength(),
                         tag ? tag->GetStyleTable() : nullptr, KeywordCatalogOf(app), PictureMakerOf(app));
    // Running out of text is a good end here, because the scanner holds nothing but the answer.
    // After any other code the partly read list is dropped.
    const uint16_t read = list->ReadLatex(paragraph, MODE_TEXT, scanner);
    if (read != READ_OK && read != READ_END_OF_TEXT)
        return nullptr;
    auto formula = std::make_unique<CObjectList>(FORMULALIST, kAnswerListMode);
    formula->AppendContentOf(*list, texParagraph, false);
    return formula;
}

CCharString& EvaluateObjectToText(CCharString& out, const CDocObject& object, unsigned operation,
                                  CParagraph* paragraph) {
    // Emptied before the evaluation, so that a failure cannot leave the caller's earlier text in
    // place.
    out.Empty();
    CCasSession* session = SessionOf(paragraph);
    CObjectCommand command(session, object, paragraph, operation);
    if (EvaluateCommand(session, command))
        out = CCharString(reinterpret_cast<const char*>(command.GetText().GetData()),
                          static_cast<int>(command.GetText().GetLength()));
    return out;
}
