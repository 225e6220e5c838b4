#include "document/math/math_objects.h"

#include "document/math/big_operator.h"
#include "document/math/decor.h"
#include "document/math/formula.h"
#include "document/math/math_function.h"
#include "document/math/grid_cell.h"
#include "document/math/math_label.h"
#include "document/math/matrix.h"
#include "document/math/multi_script.h"
#include "document/objects/object_constructors.h"
#include "document/objects/object_factory.h"

namespace {

std::unique_ptr<CDocObject> SplitInto(int32_t kind, std::unique_ptr<CDocObject> first,
                                      std::unique_ptr<CDocObject> second, uint16_t mode) {
    if (kind == MATRIX)
        return std::make_unique<CMatrix>(std::move(first), std::move(second), mode, ALIGN_CENTER,
                                         CTabularObject::VALIGN_CENTER);
    if (kind == ML_SUB || kind == ML_SUPER)
        return std::make_unique<CMultiScript>(kind, std::move(first), std::move(second), mode);
    return nullptr;
}

} // namespace

void RegisterMathObjects() {
    SetSplitConstructor(SplitInto);
    SetObjectConstructor(MATRIX, CMatrix::Construct);
    SetObjectConstructor(TABLE, CMatrix::Construct);
    SetObjectConstructor(ML_SUB, CMultiScript::Construct);
    SetObjectConstructor(ML_SUPER, CMultiScript::Construct);
    SetObjectConstructor(OPERATOR, COperator::Construct);
    SetObjectConstructor(DECOR, CDecor::Construct);
    SetObjectConstructor(LABEL, CLabel::Construct);
    SetObjectConstructor(FUNCTION, CFunction::Construct);
    SetObjectConstructor(FORMULA, CFormula::Construct);
}
