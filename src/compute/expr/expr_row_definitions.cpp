/*
 * Connects expression nodes with the session's record of definitions. The session holds the name,
 * validity and kind of the last definition and a pending kind: looking a name up may clear the
 * first three, while remembering a name sets the pending kind and then the name. Noting a composed
 * function sets the same pending kind, so the later of the two calls decides it. Numeric solutions
 * take a separate path and are stored directly, as Maple text with a listing text. Where the
 * session comes from the context it may be null, and then nothing is recorded.
 */
#include "compute/expr/char_classes.h"
#include "compute/expr/conversion_context.h"
#include "compute/expr/expr_apply.h"
#include "compute/expr/expr_row.h"
#include "compute/expr/expr_writer.h"
#include "compute/expr/operation_ids.h"
#include "foundation/app_services.h"
#include "foundation/byte_buffer.h"
#include "foundation/cas_session.h"
#include "foundation/resource_strings.h"
#include "foundation/string_ids.h"

#include <string>
#include <string_view>

namespace {

enum : int { DEFINITION_SUBSCRIPT_CALL = 12, DEFINITION_KIND_INDEXED = 4 };

} // namespace

int CExprRow::LookUpDefinition(CExprNode& node, CConversionContext& context) {
    CCasSession* session = context.Options().Session;
    const char* lastName = session ? session->GetLastDefinitionName() : nullptr;
    const int kind = node.FindDefinition(context, lastName);
    // A non-null lastName also proves that there is a session. The three fields are cleared
    // together, yet the kind found is still returned to the caller.
    if (kind == DEFINITION_BEING_MADE && lastName) {
        session->SetLastDefinitionName(nullptr);
        session->SetLastDefinitionValid(false);
        session->SetLastDefinitionKind(0);
    }
    return kind;
}

bool CExprRow::RememberDefinitionName(CExprNode& node, CConversionContext& context, int kind) {
    CCasSession* session = context.Options().Session;
    if (!session)
        return false;
    // Set before the node is examined, so the pending kind changes even when the node names
    // nothing and the result is false.
    session->SetPendingDefinitionKind(kind);
    const int32_t kindOfNode = node.GetKind();
    if (kindOfNode != EXPR_SYMBOL && kindOfNode != EXPR_SCRIPTED_SYMBOL && kindOfNode != EXPR_APPLY)
        return false;
    const CExprWriter& writer = CExprWriter::ForEngine(session->GetActiveEngine());
    CByteBuffer written;
    // An application gives only its qualified name, since its arguments are no part of the name
    // being defined.
    if (kindOfNode == EXPR_APPLY)
        static_cast<CExprApply&>(node).WriteQualifiedName(written, context);
    else
        node.Write(written, context, writer);
    // Only a kind of 0 is replaced; one already recorded stays.
    if (kind == DEFINITION_SUBSCRIPT_CALL && session->GetLastDefinitionKind() == 0)
        session->SetLastDefinitionKind(DEFINITION_KIND_INDEXED);
    std::string name(reinterpret_cast<const char*>(written.GetData()), written.GetLength());
    // Everything from the writer's end mark on is dropped; without the mark the whole text is the
    // name.
    const size_t cut = name.find(writer.DefinitionNameEnd());
    if (cut != std::string::npos)
        name.resize(cut);
    session->SetLastDefinitionName(name.c_str());
    return true;
}

void CExprRow::StoreOdeSolution(CExprNode& node, CConversionContext& context) {
    CCasSession* session = context.Options().Session;
    if (!session)
        return;
    // Written in contexts of their own: the parse's context goes on reading the answer.
    CConversionContext editorContext(context.GetComputation(), context.Options());
    CByteBuffer editor;
    node.Write(editor, editorContext, CExprWriter::Editor());
    CConversionContext mapleContext(context.GetComputation(), context.Options());
    CByteBuffer maple;
    node.Write(maple, mapleContext, CExprWriter::Maple());
    // Both forms are finished before anything is stored, so a failure in either leaves the session
    // without a half-made solution.
    if (editorContext.IsFailed() || mapleContext.IsFailed() || maple.GetLength() == 0)
        return;
    // With the editor form y the text is "$y$, " followed by the numbered phrase; the dollar signs
    // keep the mathematics apart from the words.
    const std::string text =
        "$" + std::string(reinterpret_cast<const char*>(editor.GetData()), editor.GetLength()) + "$, " +
        FormatResString(ResourcesOf(AppServicesOf(session)), IDS_NUMERIC_SOLUTION_NUMBER, session->GetSolutionCounter())
            .GetString();
    session->StoreSolutionDefinition(
        std::string_view(reinterpret_cast<const char*>(maple.GetData()), maple.GetLength()), text,
        context.Options().DocumentId);
}

bool CExprRow::NoteComposedFunction(const CExprNode& value, CCasSession& session) {
    // The kind must be tested first, because the cast is valid only for an application node.
    if (value.GetKind() != EXPR_APPLY ||
        static_cast<const CExprApply&>(value).GetFunctionCode() != CExprApply::CODE_COMPOSITION)
        return false;
    session.SetPendingDefinitionKind(DEFINITION_PLAIN);
    return true;
}
