/*
 * Provides one shared writer for each target language and the default handling of function
 * applications. WriteApply sorts an application by its function code and calls the matching
 * virtual method, which a language may override. Apart from the not-computed and factorial forms,
 * the defaults end in WriteGeneralApply, which a concrete writer has to supply. Parts are written
 * with the same writer object, so a nested expression stays in one language.
 */
#include "compute/expr/expr_writer.h"

#include "compute/expr/apply_forms.h"
#include "compute/expr/conversion_context.h"
#include "compute/expr/editor_writer.h"
#include "compute/expr/engine_names.h"
#include "compute/expr/engine_text_writer.h"
#include "compute/expr/expr_apply.h"
#include "compute/expr/expr_fence.h"
#include "compute/expr/expr_number.h"
#include "compute/expr/expr_row.h"
#include "compute/expr/expr_symbol.h"
#include "compute/expr/mathematica_writer.h"
#include "foundation/byte_buffer.h"
#include "foundation/string_ids.h"

namespace {

// Function codes begin here; a smaller code is a letter an answer applied.
constexpr int FIRST_FUNCTION_CODE = 8000;

} // namespace

// The static is constructed on the first call, and only once even if several threads arrive
// together. Callers borrow the reference and must not delete it. The three accessors below work
// the same way.
const CExprWriter& CExprWriter::Maple() {
    static const CMapleWriter writer;
    return writer;
}

const CExprWriter& CExprWriter::Mupad() {
    static const CMupadWriter writer;
    return writer;
}

const CExprWriter& CExprWriter::Mathematica() {
    static const CMathematicaWriter writer;
    return writer;
}

const CExprWriter& CExprWriter::Editor() {
    static const CEditorWriter writer;
    return writer;
}

const CExprWriter& CExprWriter::ForEngine(int engine) {
    switch (engine) {
    case SYNTAX_MAPLE:
        return Maple();
    case SYNTAX_MUPAD:
        return Mupad();
    case SYNTAX_MATHEMATICA:
        return Mathematica();
    // An unlisted id falls back to the editor's markup instead of failing; 3, for instance, ends
    // here.
    default:
        return Editor();
    }
}

void CExprWriter::WriteApply(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const {
    // There is no default case, so a form added to ApplyForm needs a case here; without one its
    // applications would write nothing.
    switch (ApplyFormOf(apply.GetFunctionCode())) {
    case ApplyForm::NOT_COMPUTED:
        WriteNotComputed(apply, out, context);
        break;
    case ApplyForm::FACTORIAL:
        WriteFactorial(apply, out, context);
        break;
    case ApplyForm::COMPOSITION:
        WriteComposition(apply, out, context);
        break;
    case ApplyForm::EXPONENTIAL:
        WriteExponential(apply, out, context);
        break;
    case ApplyForm::TRIGONOMETRIC:
        WriteTrigonometric(apply, out, context);
        break;
    case ApplyForm::EVALUATION:
        WriteEvaluation(apply, out, context);
        break;
    case ApplyForm::MODULO:
        WriteModulo(apply, out, context);
        break;
    case ApplyForm::NORM:
        WriteNorm(apply, out, context);
        break;
    case ApplyForm::ARGUMENTS_ONLY:
        WriteArgumentsOnly(apply, out, context);
        break;
    case ApplyForm::SIGNED_INFINITY:
        WriteSignedInfinity(apply, out, context);
        break;
    case ApplyForm::CONJUGATE:
        WriteConjugate(apply, out, context);
        break;
    case ApplyForm::PRODUCT:
        WriteProduct(apply, out, context);
        break;
    case ApplyForm::GENERAL:
        WriteGeneralApply(apply, out, context);
        break;
    }
}

void CExprWriter::WritePart(const CExprRow* row, CByteBuffer& out, CConversionContext& context) const {
    // The cast is needed because Write is not const. Writing may really change a node, as when a
    // symbol drops its argument mark, so the row must not be an object defined as const.
    if (row)
        const_cast<CExprRow*>(row)->Write(out, context, *this);
}

void CExprWriter::WriteCatalogName(const CExprApply& apply, CByteBuffer& out, CConversionContext& context) const {
    const int code = apply.GetFunctionCode();
    char name[ENGINE_NAME_SIZE];
    // The catalogue is asked first, so its name wins over the letter reading. If it has none, code
    // 102 is written as the symbol f, with the prefix its language gives it, while 0, negative
    // codes and codes from 8000 up become "NoName".
    if (code != 0 && LookUpEngineName(context.Session(), true, static_cast<unsigned>(code), name, sizeof name) > 0) {
        out.Append(name);
    } else if (code > 0 && code < FIRST_FUNCTION_CODE) {
        // A letter an answer applied: the user's name of that letter, as the symbol writes it.
        CExprSymbol(static_cast<uint16_t>(code)).Write(out, context, *this);
    } else {
        out.Append("NoName");
    }
}

void CExprWriter::WriteNotComputed(CExprApply&, CByteBuffer& out, CConversionContext& context) const {
    // The placeholder is written even though the application fails. The method returns nothing, so
    // callers learn of the failure through the context and cannot judge by the text.
    out.Append("unknown");
    context.Fail(MSG_FUNCTION_NOT_COMPUTED);
}

void CExprWriter::WriteFactorial(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const {
    // No parentheses are added here: an argument n gives "n!", and a sum needs its grouping to
    // come with the arguments row.
    WritePart(apply.GetArguments(), out, context);
    out.Append("!");
}

// This method and the nine after it, up to WriteProduct, only forward to the general form. They
// exist as separate hooks, so a language can override one form without touching the dispatch in
// WriteApply.
void CExprWriter::WriteComposition(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const {
    WriteGeneralApply(apply, out, context);
}

void CExprWriter::WriteExponential(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const {
    WriteGeneralApply(apply, out, context);
}

void CExprWriter::WriteTrigonometric(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const {
    WriteGeneralApply(apply, out, context);
}

void CExprWriter::WriteEvaluation(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const {
    WriteGeneralApply(apply, out, context);
}

void CExprWriter::WriteModulo(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const {
    WriteGeneralApply(apply, out, context);
}

void CExprWriter::WriteNorm(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const {
    WriteGeneralApply(apply, out, context);
}

void CExprWriter::WriteArgumentsOnly(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const {
    WriteGeneralApply(apply, out, context);
}

void CExprWriter::WriteSignedInfinity(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const {
    WriteGeneralApply(apply, out, context);
}

void CExprWriter::WriteConjugate(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const {
    WriteGeneralApply(apply, out, context);
}

void CExprWriter::WriteProduct(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const {
    WriteGeneralApply(apply, out, context);
}

void CExprWriter::WriteDisplay(CExprDisplay& node, CByteBuffer& out, CConversionContext& context) const {
    // The content may be any kind of node, so it is dispatched through its own Write with this
    // writer. An empty display writes nothing.
    if (CExprNode* content = node.Child(1))
        content->Write(out, context, *this);
}

// The default leaves the output untouched; a language that builds larger names from a scripted
// symbol has to override it.
void CExprWriter::WriteScriptedBase(CExprScriptedSymbol&, CByteBuffer&, CConversionContext&, bool) const {}

// Numbers go out in the engine form unless a language overrides this. Only the session is passed
// on, so the rest of the context cannot affect a number's text here.
void CExprWriter::WriteNumber(CExprNumber& node, CByteBuffer& out, CConversionContext& context) const {
    node.WriteEngineForm(out, context.Session());
}
