/*
 * Turns a plot into command text by filling a template. WriteScene and WriteObject get the
 * template from the language's writer; Expand splits it into a format and field names, has each
 * name rendered through the matching by-name method and puts the texts into the format. The fields
 * share one plot spec, where written attributes are recorded, so the order in which they are
 * rendered matters. FindPlotFieldId stands apart from this path and turns a field name into its
 * id.
 */
#include "compute/engines/mupad/plot_command_writer.h"

#include "compute/engines/plot_texts.h"

#include <array>
#include <strings.h>
#include <vector>

namespace {

struct PlotFieldName {
    int id;
    const char* name;
};

// The size must match the rows: a larger one would add rows with a null name, which
// FindPlotFieldId would pass to strcasecmp. The order of the rows is free, since the search is
// linear and goes by name.
constexpr std::array<PlotFieldName, 45> kPlotFieldNames = {{
    {PTF_DIMENSION, "dimension"},
    {PTF_FNC_EXPRESSION, "fncExpression"},
    {PTF_FNC_PROC_EXPRESSION, "fncProcExpression"},
    {PTF_FNC_EXPRESSION_LIST, "fncExpressionList"},
    {PTF_FNC_PROC_EXPRESSION_LIST, "fncProcExpressionList"},
    {PTF_EQUALITY_EXPR, "equalityExpr"},
    {PTF_EQUALITY_LIST, "equalityList"},
    {PTF_ROOT_FORM_EQUALITY_EXPR, "rootFormEqualityExpr"},
    {PTF_ROOT_PROC_FORM_EQUALITY_EXPR, "rootProcFormEqualityExpr"},
    {PTF_ROOT_FORM_EQUALITY_LIST, "rootFormEqualityList"},
    {PTF_ROOT_PROC_FORM_EQUALITY_LIST, "rootProcFormEqualityList"},
    {PTF_INEQUALITY_EXPR, "inequalityExpr"},
    {PTF_INEQUALITY_LIST, "inequalityList"},
    {PTF_ROOT_FORM_INEQUALITY_EXPR, "rootFormInequalityExpr"},
    {PTF_ROOT_PROC_FORM_INEQUALITY_EXPR, "rootProcFormInequalityExpr"},
    {PTF_ROOT_FORM_INEQUALITY_LIST, "rootFormInequalityList"},
    {PTF_ROOT_PROC_FORM_INEQUALITY_LIST, "rootProcFormInequalityList"},
    {PTF_BASE_CURVE_EXPRESSION, "baseCurveExpression"},
    {PTF_BASE_CURVE_PROC_EXPRESSION, "baseCurveProcExpression"},
    {PTF_CROSS_SECTION_EXPRESSION, "crossSectionExpression"},
    {PTF_CROSS_SECTION_PROC_EXPRESSION, "crossSectionProcExpression"},
    {PTF_PARAM_LIST, "paramList"},
    {PTF_PARAM1, "param1"},
    {PTF_PARAM2, "param2"},
    {PTF_PARAM3, "param3"},
    {PTF_PARAM_RANGE_LIST, "paramRangeList"},
    {PTF_PARAM_RANGE1, "paramRange1"},
    {PTF_PARAM_RANGE2, "paramRange2"},
    {PTF_PARAM_RANGE3, "paramRange3"},
    {PTF_PARAM_ALT_RANGE_LIST, "paramAltRangeList"},
    {PTF_PARAM_ALT_RANGE1, "paramAltRange1"},
    {PTF_PARAM_ALT_RANGE2, "paramAltRange2"},
    {PTF_PARAM_ALT_RANGE3, "paramAltRange3"},
    {PTF_COMPLEX_PARAM_RANGE1, "complexParamRange1"},
    {PTF_SCENE_ATTRIBUTE_LIST, "sceneAttributeList"},
    {PTF_OBJECT_ATTRIBUTE_LIST, "objectAttributeList"},
    {PTF_OP_APPLY, "opApply"},
    {PTF_PRIMITIVE_LIST, "primitiveList"},
    {PTF_POINT_LIST, "pointList"},
    {PTF_OBJECT_LIST, "objectList"},
    {PTF_PLOT_STYLE, "plotStyle"},
    {PTF_APPROX_INT_BOX_TYPE, "approxIntBoxType"},
    {PTF_APPROX_INT_NUM_BOXES, "approxIntNumBoxes"},
    {PTF_RGB_PRIMARY_COLOR, "rgbPrimaryColor"},
    {PTF_RGB_SECONDARY_COLOR, "rgbSecondaryColor"},
}};

// The template's parts between its bars, trimmed; a bar at the very end opens no part.
std::vector<std::string> TemplateParts(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start < text.size()) {
        const size_t bar = text.find('|', start);
        parts.push_back(
            TrimmedPlotText(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start)));
        if (bar == std::string::npos)
            break;
        // For "a|" the start now equals the size and the loop ends with one part. "a||b" gives
        // three parts, and the empty middle one still takes up a "%s" place.
        start = bar + 1;
    }
    return parts;
}

// The format with its "%s" places filled in order ("%%" is one '%'); a place without an argument stays empty.
std::string FilledTemplate(const std::string& format, const std::vector<std::string>& arguments) {
    std::string result;
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        // Only the format is scanned, so a "%s" inside an argument is copied as it is and takes no
        // further argument.
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's') {
            if (next < arguments.size())
                result += arguments[next];
            ++next;
            ++i;
        } else if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == '%') {
            result += '%';
            ++i;
        } else {
            // A '%' before any other character, or at the very end, is copied unchanged.
            result += format[i];
        }
    }
    return result;
}

} // namespace

// A null name matches no row and gives PTF_UNKNOWN.
int FindPlotFieldId(const char* name) {
    for (const PlotFieldName& field : kPlotFieldNames)
        if (name && strcasecmp(field.name, name) == 0)
            return field.id;
    return PTF_UNKNOWN;
}

// Part 0 is the format and part k fills place k - 1. Both callers are in this file, so the
// template can be defined here and not in the header.
template <typename Resolve>
int CPlotCommandWriter::Expand(const std::string& text, const char* deferred, std::string& result, Resolve resolve) {
    const std::vector<std::string> parts = TemplateParts(text);
    // Only an empty template text has no parts. Leaving here also keeps the size below from
    // wrapping under zero.
    if (parts.empty())
        return PWS_NOT_AVAILABLE;
    std::vector<std::string> arguments(parts.size() - 1);
    const auto fill = [&](size_t k) {
        std::string value;
        const int status = resolve(parts[k], value);
        // A field that fails loses even the text it had begun, and its status goes no further than
        // this.
        arguments[k - 1] = IsWriteSuccess(status) ? value : std::string();
    };
    // The attribute list comes last, so that the attributes other fields name are written first and the list
    // writes the rest.
    size_t deferredPart = 0;
    // For "f(%s, %s)|sceneAttributeList|dimension" the second field is rendered first, yet each
    // text lands in its own place. The comparison is exact, so the template must spell the list's
    // name in the same case.
    for (size_t k = 1; k < parts.size(); ++k) {
        if (parts[k] == deferred)
            deferredPart = k;
        else
            fill(k);
    }
    // Zero can stand for "no such field" because part 0 is the format.
    if (deferredPart != 0)
        fill(deferredPart);
    result = FilledTemplate(parts[0], arguments);
    return PWS_OK;
}

int CPlotCommandWriter::WriteScene(std::string& out, CPlotSpec& spec) {
    std::string text;
    const int status = GetSceneTemplate(text, spec);
    if (!IsWriteSuccess(status))
        return status;
    std::string result;
    const int expanded = Expand(text, "sceneAttributeList", result, [&](const std::string& name, std::string& value) {
        return WriteSceneFieldByName(name, value, spec);
    });
    if (expanded != PWS_OK)
        return expanded;
    out = result;
    // The template's own status is returned, so that PWS_OK_SPECIAL reaches the caller.
    return status;
}

int CPlotCommandWriter::WriteObject(std::string& out, CPlotSpec& spec, int item) {
    std::string text;
    const int status = GetObjectTemplate(text, spec, item);
    if (!IsWriteSuccess(status))
        return status;
    std::string result;
    const int expanded = Expand(text, "objectAttributeList", result, [&](const std::string& name, std::string& value) {
        return WriteObjectFieldByName(name, value, spec, item);
    });
    if (expanded != PWS_OK)
        return expanded;
    // Appending lets the commands of several items gather in one text; on the failures above, the
    // text is left as it was.
    out += result;
    return status;
}
