#include "compute/expr/char_classes.h"
#include "compute/expr/editor_items.h"
#include "compute/expr/expr_row.h"
#include "compute/expr/row_stops.h"
#include "document/math/fence.h"
#include "document/objects/doc_object.h"
#include "document/objects/object_list.h"
#include "document/objects/position_path.h"
#include "document/objects/spec_char.h"
#include "foundation/delimiter_glyphs.h"

namespace {

constexpr int MATH_CLASS_BINARY = 6;
constexpr int SPLIT_MODE_WORD = 3;

// Moves the children of the detached object's body into the list from `index` on; the number moved.
int MoveBodyInto(CObjectList& list, CDocObject& object, int index) {
    CObjectList* body = object.GetBodyList();
    int moved = 0;
    while (body && body->GetChildCount() > 0) {
        std::unique_ptr<CDocObject> child;
        if (!body->DeleteChild(1, false, &child) || !child)
            break;
        list.InsertChild(child, index + moved, nullptr);
        ++moved;
    }
    return moved;
}

// A selection of text and math (a label before its formula) computes its math alone: in a text list that holds a math
// run, the items before the first run are passed over. What follows it stays: the computation appends there what a
// panel or dialog adds (separators, the variables, a point).
void PassOverText(CObjectList& list) {
    if (list.GetContentMode() != MODE_TEXT)
        return;
    int firstMath = 0;
    for (int i = 1; i <= list.GetChildCount() && firstMath == 0; ++i)
        if (list.GetChild(i)->GetKind() == MATH)
            firstMath = i;
    if (firstMath == 0)
        return;
    for (int i = firstMath - 1; i >= 1; --i)
        list.DeleteChild(i, false, nullptr);
}

void InsertSlash(CObjectList& list, int index) {
    std::unique_ptr<CDocObject> slash = std::make_unique<CSpecChar>(u'/', MATH_CLASS_BINARY, MODE_MATH);
    list.InsertChild(slash, index, nullptr);
}

} // namespace

void CExprRow::PrepareList(CComputation* computation, CObjectList& list) {
    if (list.GetKind() == MATRIXLIST) {
        for (int i = 1; i <= list.GetChildCount(); ++i) {
            CDocObject* child = list.GetChild(i);
            if (child && child->IsList())
                PrepareList(computation, static_cast<CObjectList&>(*child));
        }
        return;
    }
    PassOverText(list);
    for (int i = list.GetChildCount(); i >= 1;) {
        CDocObject* item = list.GetChild(i);
        if (IsBlankItem(item)) {
            list.DeleteChild(i, false, nullptr);
            --i;
        } else if (item->GetKind() == WORD && item->GetChildCount() > 1) {
            // Split off the last character and look at the rest again: every word ends as one-character items.
            std::unique_ptr<CDocObject> last =
                item->SplitAt(CPositionPath(item, item->GetChildCount() - 1), nullptr, SPLIT_MODE_WORD);
            if (!last)
                --i;
            else
                list.InsertChild(last, i + 1, nullptr);
        } else if (item->GetKind() == FORMULA && item->GetBodyList()) {
            std::unique_ptr<CDocObject> formula;
            list.DeleteChild(i, false, &formula);
            // The content now stands where the formula stood; its last item is looked at next.
            i += MoveBodyInto(list, *formula, i) - 1;
        } else {
            --i;
        }
    }
}

void CExprRow::PrepareSlashFences(CComputation*, CObjectList& list) {
    for (int i = list.GetChildCount(); i >= 1; --i) {
        // A lone \left or \right read as a placeholder has the fence's kind but no delimiters of its own.
        const auto* item = dynamic_cast<const CFence*>(list.GetChild(i));
        if (!item)
            continue;
        const unsigned left = item->GetDelimiter(1);
        const unsigned right = item->GetDelimiter(2);
        const bool slashAfter = left == GLYPH_NONE && right == GLYPH_SLASH;
        const bool slashBefore = left == GLYPH_SLASH && right == GLYPH_NONE;
        if (!slashAfter && !slashBefore)
            continue;
        std::unique_ptr<CDocObject> fence;
        list.DeleteChild(i, false, &fence);
        if (slashBefore)
            InsertSlash(list, i);
        const int moved = MoveBodyInto(list, *fence, slashBefore ? i + 1 : i);
        if (slashAfter)
            InsertSlash(list, i + moved);
    }
}

bool CExprRow::IsDifferential(CObjectList& list, int index, int stop, bool singleTerm) {
    if (index > 1 && IsSign(list.GetChild(index - 1)))
        return false;
    const int count = list.GetChildCount();
    CDocObject* next = index < count ? list.GetChild(index + 1) : nullptr;
    const bool variable = next && next->GetKind() == WORD && IsVariableChar(ItemChar(next));
    const bool function = next && next->GetKind() == FUNCTION;
    if (stop == READ_STOP_TERM_SIGN || stop == READ_STOP_BEFORE_DIFFERENTIAL)
        return variable || function;
    if (stop != READ_STOP_SINGLE_DIFFERENTIAL || !singleTerm || !variable)
        return false;
    if (index + 1 == count)
        return true;
    if (index + 2 != count)
        return false;
    CDocObject* last = list.GetChild(count);
    if (last->GetKind() != SCRIPT)
        return false;
    CObjectList* superscript = last->GetSuperscriptList();
    return !superscript || DerivativeOrderOf(*superscript) > 0;
}
