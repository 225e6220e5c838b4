/*
 * Ties the kinds of math objects to the code that builds them. RegisterMathObjects installs one
 * construction function per kind, plus SplitInto for dividing content between two parts of a new
 * structure. Classes with a Construct of their own are installed directly, while fractions,
 * scripts, radicals and fences go through small adapters here. An adapter builds a bare object
 * when the request is null and otherwise passes the request's values to a fuller constructor.
 */
#include "document/math/math_objects.h"

#include "document/math/big_operator.h"
#include "document/math/decor.h"
#include "document/math/display.h"
#include "document/math/fence.h"
#include "document/math/formula.h"
#include "document/math/fraction.h"
#include "document/math/grid_cell.h"
#include "document/math/math_function.h"
#include "document/math/math_label.h"
#include "document/math/matrix.h"
#include "document/math/multi_script.h"
#include "document/math/radical.h"
#include "document/math/script.h"
#include "document/math/tabular_object.h"
#include "document/objects/object_constructors.h"
#include "document/objects/object_factory.h"

namespace {

// Both pieces are taken by value and so belong to the call: for a kind that cannot hold a split
// the answer is null, and the pieces are destroyed with the parameters.
std::unique_ptr<CDocObject> SplitInto(int32_t kind, std::unique_ptr<CDocObject> first,
                                      std::unique_ptr<CDocObject> second, uint16_t mode) {
    if (kind == MATRIX)
        return std::make_unique<CMatrix>(std::move(first), std::move(second), mode, ALIGN_CENTER,
                                         CTabularObject::VALIGN_CENTER);
    if (kind == ML_SUB || kind == ML_SUPER)
        return std::make_unique<CMultiScript>(kind, std::move(first), std::move(second), mode);
    return nullptr;
}

// The structures of the reader read their variant from the markup; an insert request gives it in its values.
std::unique_ptr<CDocObject> NewFraction(int32_t, uint16_t mode, const CObjectRequest* request) {
    if (!request)
        return std::make_unique<CFraction>(mode);
    const unsigned* values = request->values;
    // The fraction's own values start at index 1, as in the radical and fence adapters; values[0]
    // is not used here.
    return std::make_unique<CFraction>(mode, static_cast<int>(values[1]), static_cast<int>(values[2]), values[3],
                                       values[4]);
}

std::unique_ptr<CDocObject> NewScript(int32_t, uint16_t mode, const CObjectRequest* request) {
    if (!request)
        return std::make_unique<CScript>(mode);
    // A request with a selector other than SELECT_SUBSCRIPT passes false, so the caller has to set
    // the selector as well as the kind.
    return std::make_unique<CScript>(mode, request->selector == SELECT_SUBSCRIPT);
}

std::unique_ptr<CDocObject> NewRadical(int32_t, uint16_t mode, const CObjectRequest* request) {
    if (!request)
        return std::make_unique<CRadical>(mode);
    return std::make_unique<CRadical>(mode, request->values[1] != 0);
}

std::unique_ptr<CDocObject> NewFence(int32_t, uint16_t mode, const CObjectRequest* request) {
    if (!request)
        return std::make_unique<CFence>(mode);
    return std::make_unique<CFence>(mode, request->values[1], request->values[2]);
}

} // namespace

void RegisterMathObjects() {
    SetSplitConstructor(SplitInto);
    SetObjectConstructor(MATRIX, CMatrix::Construct);
    // MATRIX and TABLE can share one function because Construct receives the kind and picks the
    // class from it.
    SetObjectConstructor(TABLE, CMatrix::Construct);
    SetObjectConstructor(ML_SUB, CMultiScript::Construct);
    SetObjectConstructor(ML_SUPER, CMultiScript::Construct);
    SetObjectConstructor(OPERATOR, COperator::Construct);
    SetObjectConstructor(DECOR, CDecor::Construct);
    SetObjectConstructor(LABEL, CLabel::Construct);
    SetObjectConstructor(FUNCTION, CFunction::Construct);
    SetObjectConstructor(FORMULA, CFormula::Construct);
    SetObjectConstructor(FRACTION, NewFraction);
    SetObjectConstructor(SCRIPT, NewScript);
    SetObjectConstructor(RADICAL, NewRadical);
    SetObjectConstructor(FENCE, NewFence);
    SetObjectConstructor(DISPLAY, CDisplay::Construct);
}
