#include "document/math/math_objects.h"

#include "document/math/big_operator.h"
#include "document/math/decor.h"
#include "document/math/formula.h"
#include "document/math/math_function.h"
#include "document/math/math_label.h"
#include "document/math/fence.h"
#include "document/math/fraction.h"
#include "document/math/radical.h"
#include "document/math/script.h"
#include "document/math/tabular_object.h"
#include "document/objects/object_constructors.h"
#include "document/objects/object_factory.h"

namespace {

// A matrix or table: empty for the reader; for an insert request a grid of the requested rows and columns (slots 1
// and 2) with the column and vertical alignments of slots 3 and 4.
std::unique_ptr<CDocObject> NewTabular(int32_t kind, uint16_t mode, const CObjectRequest* request) {
    auto object = std::make_unique<CTabularObject>(kind, mode);
    if (!request)
        return object;
    const unsigned* values = request->values;
    const unsigned limit = CTabularObject::MAX_CELLS;
    if (values[1] > limit || values[2] > limit ||
        !object->BuildGrid(static_cast<int>(values[1]), static_cast<int>(values[2]), static_cast<int>(values[3]),
                           static_cast<int>(values[4])))
        return nullptr;
    return object;
}

// The structures of the reader read their variant from the markup; an insert request gives it in its values.
std::unique_ptr<CDocObject> NewFraction(int32_t, uint16_t mode, const CObjectRequest* request) {
    if (!request)
        return std::make_unique<CFraction>(mode);
    const unsigned* values = request->values;
    return std::make_unique<CFraction>(mode, static_cast<int>(values[1]), static_cast<int>(values[2]), values[3],
                                       values[4]);
}

std::unique_ptr<CDocObject> NewScript(int32_t, uint16_t mode, const CObjectRequest* request) {
    if (!request)
        return std::make_unique<CScript>(mode);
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
    SetObjectConstructor(MATRIX, NewTabular);
    SetObjectConstructor(TABLE, NewTabular);
    SetObjectConstructor(OPERATOR, COperator::Construct);
    SetObjectConstructor(DECOR, CDecor::Construct);
    SetObjectConstructor(LABEL, CLabel::Construct);
    SetObjectConstructor(FUNCTION, CFunction::Construct);
    SetObjectConstructor(FORMULA, CFormula::Construct);
    SetObjectConstructor(FRACTION, NewFraction);
    SetObjectConstructor(SCRIPT, NewScript);
    SetObjectConstructor(RADICAL, NewRadical);
    SetObjectConstructor(FENCE, NewFence);
}
