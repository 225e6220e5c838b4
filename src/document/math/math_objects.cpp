#include "document/math/math_objects.h"

#include "document/math/big_operator.h"
#include "document/math/decor.h"
#include "document/math/display.h"
#include "document/math/formula.h"
#include "document/math/math_function.h"
#include "document/math/math_label.h"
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

} // namespace

void RegisterMathObjects() {
    SetObjectConstructor(MATRIX, NewTabular);
    SetObjectConstructor(TABLE, NewTabular);
    SetObjectConstructor(OPERATOR, COperator::Construct);
    SetObjectConstructor(DECOR, CDecor::Construct);
    SetObjectConstructor(LABEL, CLabel::Construct);
    SetObjectConstructor(FUNCTION, CFunction::Construct);
    SetObjectConstructor(FORMULA, CFormula::Construct);
    SetObjectConstructor(DISPLAY, CDisplay::Construct);
}
