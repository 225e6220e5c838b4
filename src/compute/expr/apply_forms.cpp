/*
 * Maps a function code to the form in which its application is written. Codes of special functions
 * are sorted out first, the rest are looked up in a table by binary search, and a code without an
 * entry gets the general form.
 */
#include "compute/expr/apply_forms.h"

#include "compute/expr/char_classes.h"
#include "compute/expr/expr_apply.h"

#include <algorithm>
#include <iterator>

namespace {

struct CodeForm {
    int code;
    ApplyForm form;
};

// Sorted by code.
constexpr CodeForm kCodeForms[] = {
    {8004, ApplyForm::TRIGONOMETRIC},
    {8006, ApplyForm::TRIGONOMETRIC},
    {8008, ApplyForm::TRIGONOMETRIC},
    {CExprApply::CODE_EXP, ApplyForm::EXPONENTIAL},
    {8028, ApplyForm::TRIGONOMETRIC},
    {8029, ApplyForm::TRIGONOMETRIC},
    {8032, ApplyForm::TRIGONOMETRIC},
    {CExprApply::CODE_NORM, ApplyForm::NORM},
    {CExprApply::CODE_MODULO, ApplyForm::MODULO},
    {CExprApply::CODE_ARGUMENTS_ONLY, ApplyForm::ARGUMENTS_ONLY},
    {CExprApply::CODE_SIGNED_INFINITY, ApplyForm::SIGNED_INFINITY},
    {CExprApply::CODE_COMPOSITION, ApplyForm::COMPOSITION},
    {CExprApply::CODE_CONJUGATE, ApplyForm::CONJUGATE},
    {CExprApply::CODE_FACTORIAL, ApplyForm::FACTORIAL},
    {CExprApply::CODE_ARGUMENT_PAIR, ApplyForm::ARGUMENTS_ONLY},
    {CExprApply::CODE_EVALUATION, ApplyForm::EVALUATION},
    {CExprApply::CODE_CROSS, ApplyForm::PRODUCT},
    {CExprApply::CODE_DOT, ApplyForm::PRODUCT},
};

// The binary search needs ascending codes, so an entry added out of order stops the build here
// instead of making lookups miss.
static_assert(std::is_sorted(std::begin(kCodeForms), std::end(kCodeForms),
                             [](const CodeForm& a, const CodeForm& b) { return a.code < b.code; }));

} // namespace

ApplyForm ApplyFormOf(int code) {
    // This test comes before the table, so an entry for one of these codes would have no effect.
    if (IsSpecialFunctionCode(code))
        return ApplyForm::NOT_COMPUTED;
    // The search yields the first entry not below the code, which need not be equal to it: 8005
    // lands on 8006 and so falls back to GENERAL.
    const auto* found = std::lower_bound(std::begin(kCodeForms), std::end(kCodeForms), code,
                                         [](const CodeForm& entry, int key) { return entry.code < key; });
    return found != std::end(kCodeForms) && found->code == code ? found->form : ApplyForm::GENERAL;
}
