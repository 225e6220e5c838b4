// The MuPAD plot templates and the field writers that fill them.
#include "compute/engines/mupad/mupad_plot_writer.h"

#include "compute/engines/plot_texts.h"
#include "foundation/decimal_range.h"
#include "plots/plot_attribute_table.h"
#include "plots/plot_record.h"
#include "plots/plot_types.h"

#include <array>
#include <vector>

namespace {

// The scene's command of every plot type that has one; the box plots' command, and none for implicit 3D plots.
const char kMupadSceneTemplate[] = "KZRplot(%s,%s,%s); | dimension | sceneAttributeList | objectList";
// Five %s and five names after the bars, in the same order: the four arguments of Plot::riemann,
// then the three numbers inside the first Color list. Adding a placeholder means adding its name
// at the same position.
const char kMupadBoxesTemplate[] =
    "riemannPlot := Plot::riemann(%s,%s,%s,%s): (riemannPlot[1])::Title := \"\": (riemannPlot[1])::Color := [%s]: "
    "(riemannPlot[2])::Color := [0.0,0.0,0.0]: (riemannPlot[3])::Color := [0.99,0.99,0.99]: "
    "Plot::show(riemannPlot); | fncExpression | paramAltRange1 | approxIntNumBoxes | approxIntBoxType | "
    "rgbPrimaryColor";

// An object template: the object kind, what of the style it takes (a parameter count, an image dimension or a
// gradient flag, -1 for any), the template and its status. A kind whose rows all fail to match has `missing`.
struct MupadObjectTemplate {
    // Compared exactly, with no wildcard, unlike the three numbers that follow.
    int kind;
    int parameters;
    int dimension;
    // Compared with the style's gradient reduced to 0 or 1, so a row can only ask for "none" or
    // "some".
    int gradient;
    const char* text;
    // Handed back together with the text, so a row can mark its template as special.
    int status;
};

// Searched from the top, and the first matching row wins, so a narrower row has to stand before a
// wider one of the same kind. The pairs that differ in one number share a kind: a function graph
// of one parameter is a Curve, of two a Surface, and of three matches nothing. The vector field
// rows with gradient 1 differ from those with 0 by the extra opApply field.
const MupadObjectTemplate kMupadObjectTemplates[] = {
    {PO_EXPLICIT_LIST, -1, -1, -1, "[Mode = explicitList, %s, %s] | primitiveList  | objectAttributeList", PWS_OK},
    {PO_FUNCTION_GRAPH, 1, -1, -1,
     "[Mode = Curve, [%s,%s], %s, %s] | paramList | fncExpression | paramRangeList | objectAttributeList", PWS_OK},
    {PO_FUNCTION_GRAPH, 2, -1, -1,
     "[Mode = Surface, [%s,%s], %s, %s] | paramList | fncExpression | paramRangeList | objectAttributeList", PWS_OK},
    {PO_FUNCTION_IMAGE, 1, -1, -1,
     "[Mode = Curve, %s, %s, %s] | fncExpressionList | paramRangeList | objectAttributeList", PWS_OK},
    {PO_FUNCTION_IMAGE, 2, -1, -1,
     "[Mode = Surface, %s, %s, %s] | fncExpressionList | paramRangeList | objectAttributeList", PWS_OK},
    {PO_COMPLEX_IMAGE, 1, -1, -1,
     "[Mode = complexImage, %s, %s, %s] | fncExpressionList | complexParamRange1 | objectAttributeList", PWS_OK},
    {PO_EQUALITY, -1, 2, -1,
     "[Mode = equalityPlot, %s, %s, %s] | fncExpressionList | paramRangeList | objectAttributeList", PWS_OK},
    {PO_CURVI_LINEAR, -1, -1, -1,
     "[Mode = curviLinear, %s, %s, %s, [0,2*PI], %s] | baseCurveExpression | crossSectionExpression | "
     "paramRangeList | objectAttributeList",
     PWS_OK},
    {PO_VECTOR_FIELD, -1, 2, 0,
     "[Mode = vectorField, [[%s],%s], %s, %s] | paramList | fncExpressionList | paramRangeList | objectAttributeList",
     PWS_OK},
    {PO_VECTOR_FIELD, -1, 3, 0,
     "[Mode = vectorField, [[%s],%s], %s, %s] | paramList | fncExpressionList | paramRangeList | objectAttributeList",
     PWS_OK},
    {PO_VECTOR_FIELD, -1, 2, 1,
     "[Mode = vectorField, [[%s],%s], %s, %s, %s] | paramList | fncExpressionList | paramRangeList | "
     "objectAttributeList | opApply",
     PWS_OK},
    {PO_VECTOR_FIELD, -1, 3, 1,
     "[Mode = vectorField, [[%s],%s], %s, %s, %s] | paramList | fncExpressionList | paramRangeList | "
     "objectAttributeList | opApply",
     PWS_OK},
    {PO_STEPPED, -1, -1, -1, "[Mode = Curve, [%s], %s, %s] | fncExpression | paramRangeList | objectAttributeList",
     PWS_OK_SPECIAL},
};

// What a kind answers when no row of it matches the style: the kinds that must have a matching row are not
// available otherwise; the others have no template and write nothing.
int MissingTemplateStatus(int kind) {
    // Inequalities and cross sections have no row in the table, so they end here whatever their
    // style. An equality comes here when its dimension is not 2, and a complex image when it has
    // other than one parameter.
    switch (kind) {
    case PO_COMPLEX_IMAGE:
    case PO_EQUALITY:
    case PO_INEQUALITY:
    case PO_CROSS_SECTION:
    case PO_VECTOR_FIELD:
        return PWS_NOT_AVAILABLE;
    default:
        return PWS_OK;
    }
}

// Only the row's side has the wildcard: a style value of -1 does not match a row that asks for 2.
bool StyleMatches(int wanted, int actual) {
    return wanted == -1 || wanted == actual;
}

// The fields a scene writes from every item, from item 0 alone, or from item 0 of a plot of one item.
bool IsEveryItemField(int id) {
    // These fields are repeated for the items in turn, so a scene template can name one and get
    // the expressions of the whole plot.
    return id == PTF_FNC_EXPRESSION_LIST || id == PTF_FNC_PROC_EXPRESSION_LIST || id == PTF_ROOT_FORM_EQUALITY_LIST ||
           id == PTF_ROOT_PROC_FORM_EQUALITY_LIST || id == PTF_PRIMITIVE_LIST || id == PTF_POINT_LIST;
}
// The comparisons rely on the order of the field ids: an id inserted between the ends of a range
// joins this group without any change here.
bool IsFirstItemField(int id) {
    return (id >= PTF_PARAM_LIST && id <= PTF_PARAM3) || (id >= PTF_PARAM_RANGE_LIST && id <= PTF_PARAM_RANGE3) ||
           (id >= PTF_PARAM_ALT_RANGE_LIST && id <= PTF_COMPLEX_PARAM_RANGE1);
}
// For these fields a scene of several items has no single answer, so WriteSceneField refuses them
// there. The range tests depend on the id order, as in IsFirstItemField.
bool IsOneItemField(int id) {
    return id == PTF_FNC_EXPRESSION || id == PTF_FNC_PROC_EXPRESSION || id == PTF_EQUALITY_EXPR ||
           id == PTF_ROOT_FORM_EQUALITY_EXPR || id == PTF_ROOT_PROC_FORM_EQUALITY_EXPR || id == PTF_INEQUALITY_EXPR ||
           id == PTF_ROOT_FORM_INEQUALITY_EXPR || id == PTF_ROOT_PROC_FORM_INEQUALITY_EXPR ||
           (id >= PTF_BASE_CURVE_EXPRESSION && id <= PTF_CROSS_SECTION_PROC_EXPRESSION) ||
           id == PTF_OBJECT_ATTRIBUTE_LIST || (id >= PTF_APPROX_INT_BOX_TYPE && id <= PTF_RGB_SECONDARY_COLOR);
}

// The element a list field is made of, and the relation set of a root form.
struct MupadListField {
    // The id asked for; WriteObjectField looks it up here before its switch, so an id listed here
    // never reaches the switch.
    int id;
    // Passed to WriteListElement once per index, so it must be the id of a single element; a list
    // id is answered with PWS_LIST_AS_ELEMENT.
    int element;
    // Chooses the count of the loop: the style's parameterCount when true, its tubeCount when
    // false.
    bool perParameter; // one element per parameter, else per expression
};
const MupadListField kMupadListFields[] = {
    {PTF_FNC_EXPRESSION_LIST, PTF_FNC_EXPRESSION, false},
    {PTF_FNC_PROC_EXPRESSION_LIST, PTF_FNC_PROC_EXPRESSION, false},
    {PTF_EQUALITY_LIST, PTF_EQUALITY_EXPR, false},
    {PTF_ROOT_FORM_EQUALITY_LIST, PTF_ROOT_FORM_EQUALITY_EXPR, false},
    {PTF_ROOT_PROC_FORM_EQUALITY_LIST, PTF_ROOT_PROC_FORM_EQUALITY_EXPR, false},
    {PTF_INEQUALITY_LIST, PTF_INEQUALITY_EXPR, false},
    {PTF_ROOT_FORM_INEQUALITY_LIST, PTF_ROOT_FORM_INEQUALITY_EXPR, false},
    {PTF_PARAM_LIST, PTF_PARAM, true},
    {PTF_PARAM_RANGE_LIST, PTF_PARAM_RANGE, true},
    {PTF_PARAM_ALT_RANGE_LIST, PTF_PARAM_ALT_RANGE, true},
};

// Both strings are used as sets of characters, not as operators: MakeRootForm takes the longest
// run of these characters as the relation, so "<=>" covers <, >, = and their combinations such as
// <= and >=.
const char kRootEquation[] = "=";
const char kRootInequality[] = "<=>";

} // namespace

// The text is assigned only when a template is found. Without a record, or for a type outside the
// tested ranges, the answer is PWS_OK with the text as it came, so the status alone does not tell
// that there is a template.
int CMupadPlotWriter::GetSceneTemplate(std::string& text, const CPlotSpec& spec) const {
    const CPlotRecord* record = spec.GetRecord();
    if (!record)
        return PWS_OK;
    const int type = record->GetPlotType();
    // Box plots and implicit 3D plots are decided before the general range, so that neither can
    // fall through to the KZRplot command.
    if (type >= PT_BOXES_LEFT && type <= PT_BOXES_RIGHT) {
        text = kMupadBoxesTemplate;
        return PWS_OK;
    }
    if (type == PT_IMPLICIT_3D)
        return PWS_NOT_AVAILABLE;
    if (type >= PT_NONE && type <= PT_PARAMETRIC_SURFACE) {
        text = kMupadSceneTemplate;
        return type == PT_TUBE ? PWS_OK_SPECIAL : PWS_OK;
    }
    return PWS_OK;
}

// Success does not imply a template here either: a kind that may lack a row returns PWS_OK and
// leaves the text alone.
int CMupadPlotWriter::GetObjectTemplate(std::string& text, const CPlotSpec& spec, int item) const {
    if (item < 0 || item >= spec.GetItemCount())
        return PWS_BAD_INDEX;
    const PlotObjectStyle& style = spec.GetItemStyle(item);
    for (const MupadObjectTemplate& row : kMupadObjectTemplates) {
        if (row.kind == style.kind && StyleMatches(row.parameters, style.parameterCount) &&
            StyleMatches(row.dimension, style.dimension) && StyleMatches(row.gradient, style.gradient != 0 ? 1 : 0)) {
            text = row.text;
            return row.status;
        }
    }
    return MissingTemplateStatus(style.kind);
}

// A leading '@' marks an attribute name, which is looked up without the '@'; any other name is
// looked up as a field.
int CMupadPlotWriter::WriteSceneFieldByName(const std::string& name, std::string& out, CPlotSpec& spec) {
    if (!name.empty() && name[0] == '@')
        return WriteSceneAttribute(PlotAttributeIdFromName(name.c_str() + 1), out, spec);
    return WriteSceneField(FindPlotFieldId(name.c_str()), out, spec);
}

int CMupadPlotWriter::WriteObjectFieldByName(const std::string& name, std::string& out, CPlotSpec& spec, int item) {
    if (!name.empty() && name[0] == '@')
        return WriteObjectAttribute(PlotAttributeIdFromName(name.c_str() + 1), out, spec, item);
    return WriteObjectField(FindPlotFieldId(name.c_str()), out, spec, item);
}

int CMupadPlotWriter::WriteSceneField(int id, std::string& out, CPlotSpec& spec) {
    if (id == PTF_DIMENSION) {
        out += PlotFormatted("Dimension = %d", spec.GetDimension());
        return PWS_OK;
    }
    if (id == PTF_SCENE_ATTRIBUTE_LIST)
        return WriteRemainingSceneAttributes(out, spec);
    if (id == PTF_OBJECT_LIST) {
        // Each object is built in its own string, and one that fails or comes out empty is dropped
        // together with its separator: of A, a failed item and B, "A, B" remains. The separator
        // depends on `out` being empty, so the caller must pass an empty string, or the first
        // object gets a comma before it.
        for (int item = 0; item < spec.GetItemCount(); ++item) {
            std::string object;
            if (IsWriteSuccess(WriteObject(object, spec, item)) && !object.empty())
                out += (out.empty() ? "" : ", ") + object;
        }
        return PWS_OK;
    }
    if (IsEveryItemField(id)) {
        int status = PWS_OK;
        for (int item = 0; item < spec.GetItemCount(); ++item) {
            if (item > 0)
                out += ", ";
            status = WriteObjectField(id, out, spec, item);
        }
        return status;
    }
    // Item 0 speaks for the whole scene, whatever the number of items. With no items, the index
    // check in WriteObjectField answers PWS_BAD_INDEX.
    if (IsFirstItemField(id))
        return WriteObjectField(id, out, spec, 0);
    // Exactly one item is needed: several are refused here, and none is refused by the index check
    // of WriteObjectField.
    if (IsOneItemField(id))
        return spec.GetItemCount() > 1 ? PWS_BAD_INDEX : WriteObjectField(id, out, spec, 0);
    return PWS_UNKNOWN_FIELD;
}

// The element goes to a fresh string, so the partial text of a failed one never reaches `out`. Of
// three ranges with the middle one absent, the other two are joined by one comma. A count of 0
// writes nothing and succeeds.
int CMupadPlotWriter::WriteList(int element, int count, std::string& out, CPlotSpec& spec, int item) {
    int status = PWS_OK;
    // A flag rather than a test of `out`, because WriteSceneField appends the lists of several
    // items to one string, and the text of an earlier item would then count as an element of this
    // list.
    bool first = true;
    for (int index = 0; index < count; ++index) {
        std::string text;
        status = WriteListElement(element, text, spec, item, index);
        if (IsWriteSuccess(status)) {
            out += (first ? "" : ", ") + text;
            first = false;
        }
    }
    return status;
}

// The caller passes on the status of its own fetch, and a failure is returned before anything is
// written. Parameters x and y with the expression x*y give "(x, y)->(x*y)"; the parentheses around
// the body keep an expression containing commas together.
int CMupadPlotWriter::WriteProcedureForm(int status, const std::string& expression, std::string& out, CPlotSpec& spec,
                                         int item) {
    if (!IsWriteSuccess(status))
        return status;
    std::string parameters;
    const int listed = WriteObjectField(PTF_PARAM_LIST, parameters, spec, item);
    if (IsWriteSuccess(listed))
        out += "(" + parameters + ")->(" + expression + ")";
    return listed;
}

int CMupadPlotWriter::WriteObjectField(int id, std::string& out, CPlotSpec& spec, int item) {
    // Has to come before the style is read, since GetItemStyle is given the index as it is.
    if (item < 0 || item >= spec.GetItemCount())
        return PWS_BAD_INDEX;
    const PlotObjectStyle& style = spec.GetItemStyle(item);
    for (const MupadListField& list : kMupadListFields)
        if (list.id == id)
            return WriteList(list.element, list.perParameter ? style.parameterCount : style.tubeCount, out, spec, item);
    std::string expression;
    int status = PWS_OK;
    // PTF_PRIMITIVE_LIST and PTF_POINT_LIST are lists by name but have no row in the table above:
    // their expression 0 is written whole, as one text.
    switch (id) {
    case PTF_FNC_EXPRESSION:
    case PTF_EQUALITY_EXPR:
    case PTF_INEQUALITY_EXPR:
    case PTF_BASE_CURVE_EXPRESSION:
    case PTF_PRIMITIVE_LIST:
    case PTF_POINT_LIST:
        return spec.GetItemExpression(out, item, 0);
    case PTF_FNC_PROC_EXPRESSION:
    case PTF_BASE_CURVE_PROC_EXPRESSION:
        status = spec.GetItemExpression(expression, item, 0);
        return WriteProcedureForm(status, expression, out, spec, item);
    // Expression 0 of a curvilinear item is its base curve and expression 1 its cross section,
    // hence the different index from the cases above.
    case PTF_CROSS_SECTION_PROC_EXPRESSION:
        status = spec.GetItemExpression(expression, item, 1);
        return WriteProcedureForm(status, expression, out, spec, item);
    case PTF_CROSS_SECTION_EXPRESSION:
        status = spec.GetItemExpression(expression, item, 1);
        if (IsWriteSuccess(status))
            out += "crossSectionExpression=[" + expression + "]";
        return status;
    case PTF_ROOT_FORM_EQUALITY_EXPR:
    case PTF_ROOT_FORM_INEQUALITY_EXPR:
    case PTF_ROOT_PROC_FORM_EQUALITY_EXPR:
    case PTF_ROOT_PROC_FORM_INEQUALITY_EXPR: {
        const bool equation = id == PTF_ROOT_FORM_EQUALITY_EXPR || id == PTF_ROOT_PROC_FORM_EQUALITY_EXPR;
        status = spec.GetItemExpression(expression, item, 0);
        // Skipped after a failed fetch; both ways out below then return that status with `out`
        // untouched. The result of MakeRootForm is not looked at because it is PWS_OK in every
        // case.
        if (IsWriteSuccess(status))
            MakeRootForm(expression, equation ? kRootEquation : kRootInequality);
        if (id == PTF_ROOT_FORM_EQUALITY_EXPR || id == PTF_ROOT_FORM_INEQUALITY_EXPR) {
            if (IsWriteSuccess(status))
                out += expression;
            return status;
        }
        return WriteProcedureForm(status, expression, out, spec, item);
    }
    // The ids must be consecutive, as the difference is the zero-based index: PTF_PARAM2 gives 1,
    // which WriteListElement turns into variable 2 of the record.
    case PTF_PARAM1:
    case PTF_PARAM2:
    case PTF_PARAM3:
        return WriteListElement(PTF_PARAM, out, spec, item, id - PTF_PARAM1);
    case PTF_PARAM_RANGE1:
    case PTF_PARAM_RANGE2:
    case PTF_PARAM_RANGE3:
        return WriteListElement(PTF_PARAM_RANGE, out, spec, item, id - PTF_PARAM_RANGE1);
    case PTF_PARAM_ALT_RANGE1:
    case PTF_PARAM_ALT_RANGE2:
    case PTF_PARAM_ALT_RANGE3:
        return WriteListElement(PTF_PARAM_ALT_RANGE, out, spec, item, id - PTF_PARAM_ALT_RANGE1);
    case PTF_COMPLEX_PARAM_RANGE1:
        return WriteListElement(PTF_COMPLEX_PARAM_RANGE1, out, spec, item, 0);
    case PTF_SCENE_ATTRIBUTE_LIST:
        return WriteRemainingSceneAttributes(out, spec);
    case PTF_OBJECT_ATTRIBUTE_LIST:
        return WriteRemainingObjectAttributes(out, spec, item);
    case PTF_OP_APPLY:
        return WriteApplyOp(out, style.gradient);
    case PTF_PLOT_STYLE:
        return WriteObjectAttribute(ItemStyleAttribute(style), out, spec, item);
    case PTF_APPROX_INT_BOX_TYPE:
    case PTF_APPROX_INT_NUM_BOXES: {
        const bool type = id == PTF_APPROX_INT_BOX_TYPE;
        const auto found = spec.ItemAttributes(item).find(type ? PA_APPROX_INT_BOX_TYPE : PA_NUM_APPROX_INT_BOXES);
        // An attribute that is not set and one without integers both count as absent; the test
        // also keeps the read of element 0 within bounds.
        if (found == spec.ItemAttributes(item).end() || found->second.GetIntegers().empty())
            return PWS_ABSENT;
        const int value = found->second.GetIntegers()[0];
        if (type)
            return GetChoiceText(PA_APPROX_INT_BOX_TYPE, value, out);
        out += PlotFormatted("%d", value);
        return PWS_OK;
    }
    case PTF_RGB_PRIMARY_COLOR:
    case PTF_RGB_SECONDARY_COLOR: {
        const auto found = spec.ItemAttributes(item).find(ItemColorAttribute(style));
        if (found == spec.ItemAttributes(item).end())
            return PWS_ABSENT;
        std::array<double, 2> red{}, green{}, blue{};
        const int entries = found->second.GetColorComponents(red, green, blue, spec.GetRecord()->GetNamedColors());
        if (entries < 1)
            return PWS_BAD_VALUE;
        // The arrays have room for two colours. A value with a single entry serves as the
        // secondary colour too, so index 1 is read only when there are at least two.
        const size_t k = id == PTF_RGB_SECONDARY_COLOR && entries > 1 ? 1 : 0;
        // Bare numbers without brackets, such as "1,0.5,0": the box template puts its own brackets
        // around the field.
        out += PlotFormatted("%g,%g,%g", red[k], green[k], blue[k]);
        return PWS_OK;
    }
    default:
        return PWS_UNKNOWN_FIELD;
    }
}

// Appends one element of a list field. It repeats the index check because it can be called
// directly, and it needs the record, which holds the names and ranges.
int CMupadPlotWriter::WriteListElement(int element, std::string& out, CPlotSpec& spec, int item, int index) {
    const CPlotRecord* record = spec.GetRecord();
    if (!record || item < 0 || item >= spec.GetItemCount())
        return PWS_BAD_INDEX;
    const std::string& prefix = spec.GetParamPrefix();
    // The record counts items and variables from 1 while the writer counts from 0, hence the item
    // + 1 here and the index + 1 at the calls. The copy into a std::string keeps the name valid
    // even if the record returns a temporary.
    const auto name = [&](int v) { return std::string(record->GetItemVarName(item + 1, v).GetString()); };
    // Only the item is shifted: axes count from 0, so axis `index` belongs to variable `index` +
    // 1.
    const auto range = [&](int axis, CDecimalRange& found) { return record->GetRange(axis, item + 1, found, false); };
    switch (element) {
    case PTF_FNC_EXPRESSION:
    case PTF_EQUALITY_EXPR:
    case PTF_INEQUALITY_EXPR:
        // Takes the expression at `index`, where the single field of the same id in
        // WriteObjectField takes expression 0.
        return spec.GetItemExpression(out, item, index);
    case PTF_ROOT_FORM_EQUALITY_EXPR:
    case PTF_ROOT_FORM_INEQUALITY_EXPR: {
        std::string expression;
        const int status = spec.GetItemExpression(expression, item, index);
        if (!IsWriteSuccess(status))
            return status;
        MakeRootForm(expression, element == PTF_ROOT_FORM_EQUALITY_EXPR ? kRootEquation : kRootInequality);
        out += expression;
        return PWS_OK;
    }
    case PTF_PARAM:
        // An index outside 0 to 2 or a variable without a name writes nothing and still succeeds.
        if (index >= 0 && index < 3 && !name(index + 1).empty())
            out += prefix + name(index + 1);
        return PWS_OK;
    case PTF_PARAM_RANGE:
    case PTF_PARAM_ALT_RANGE: {
        CDecimalRange found;
        // The index is tested first, so the record is never asked for an axis beyond the third. An
        // absent range is left out by WriteList.
        if (index < 0 || index >= 3 || !range(index, found))
            return PWS_ABSENT;
        // For x from -5 to 5 and an empty prefix, the first form gives "x = [-5,5]" and the second
        // "x=-5..5". %g keeps six significant digits, so a bound of 3.14159265 is written as
        // 3.14159.
        const char* format = element == PTF_PARAM_RANGE ? "%s%s = [%g,%g]" : "%s%s=%g..%g";
        out += PlotFormatted(format, prefix.c_str(), name(index + 1).c_str(), found.GetLow().ToDouble(),
                             found.GetHigh().ToDouble());
        return PWS_OK;
    }
    case PTF_COMPLEX_PARAM_RANGE1: {
        CDecimalRange real;
        CDecimalRange imaginary;
        // Both axes are needed: axis 0 bounds the real part and axis 1 the imaginary part of the
        // one complex variable, which carries the name of variable 1.
        if (!range(0, real) || !range(1, imaginary))
            return PWS_ABSENT;
        // The two ends are opposite corners of the rectangle, low with low and high with high.
        // Real -1 to 1 and imaginary -2 to 2 for z give "z = [-1+(-2)*I,1+(2)*I]"; the parentheses
        // keep a minus sign from following the plus directly.
        out += PlotFormatted("%s%s = [%g+(%g)*I,%g+(%g)*I]", prefix.c_str(), name(1).c_str(), real.GetLow().ToDouble(),
                             imaginary.GetLow().ToDouble(), real.GetHigh().ToDouble(), imaginary.GetHigh().ToDouble());
        return PWS_OK;
    }
    case PTF_FNC_EXPRESSION_LIST:
    case PTF_EQUALITY_LIST:
    case PTF_ROOT_FORM_EQUALITY_LIST:
    case PTF_INEQUALITY_LIST:
    case PTF_ROOT_FORM_INEQUALITY_LIST:
    case PTF_PARAM_LIST:
    case PTF_PARAM_RANGE_LIST:
    case PTF_PARAM_ALT_RANGE_LIST:
        return PWS_LIST_AS_ELEMENT;
    default:
        return PWS_UNKNOWN_FIELD;
    }
}

// Splits at the first run of relation characters. With "<=>", "x<=y" has the run at 1 to 3, so
// left is x, right is y and the result is "(y)-(x)", while "x>=y" gives "(x)-(y)". A text without
// a relation is left as it is, being taken as a root form already.
int CMupadPlotWriter::MakeRootForm(std::string& text, const char* relations) {
    const size_t start = text.find_first_of(relations);
    if (start == std::string::npos)
        return PWS_OK;
    const size_t end = text.find_first_not_of(relations, start);
    const std::string op = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const std::string left = text.substr(0, start);
    // When the relation ends the text there is no position to start from, and substr would throw
    // on npos.
    const std::string right = end == std::string::npos ? std::string() : text.substr(end);
    // The parentheses keep the subtraction right for sums: "y=a+b" becomes "(y)-(a+b)", not y-a+b.
    text = op.find('<') != std::string::npos ? "(" + right + ")-(" + left + ")" : "(" + left + ")-(" + right + ")";
    return PWS_OK;
}

// Writes the option that goes with the opApply field of the gradient vector field templates.
int CMupadPlotWriter::WriteApplyOp(std::string& out, int gradient) {
    if (gradient != 1)
        return PWS_ABSENT;
    out += "ApplyOp = grad";
    return PWS_OK;
}
