#pragma once

#include "compute/engines/mupad/plot_spec.h"

#include <string>

// The fields plot templates name after their format: the facts of a plot a field writer renders. Ids 22, 27 and 32
// are the elements of the three list fields and have no name.
enum PLOT_TEMPLATE_FIELD : int {
    PTF_UNKNOWN = 0,
    PTF_DIMENSION = 1,
    PTF_FNC_EXPRESSION = 2,
    PTF_FNC_PROC_EXPRESSION = 3,
    PTF_FNC_EXPRESSION_LIST = 4,
    PTF_FNC_PROC_EXPRESSION_LIST = 5,
    PTF_EQUALITY_EXPR = 6,
    PTF_EQUALITY_LIST = 7,
    PTF_ROOT_FORM_EQUALITY_EXPR = 8,
    PTF_ROOT_PROC_FORM_EQUALITY_EXPR = 9,
    PTF_ROOT_FORM_EQUALITY_LIST = 10,
    PTF_ROOT_PROC_FORM_EQUALITY_LIST = 11,
    PTF_INEQUALITY_EXPR = 12,
    PTF_INEQUALITY_LIST = 13,
    PTF_ROOT_FORM_INEQUALITY_EXPR = 14,
    PTF_ROOT_PROC_FORM_INEQUALITY_EXPR = 15,
    PTF_ROOT_FORM_INEQUALITY_LIST = 16,
    PTF_ROOT_PROC_FORM_INEQUALITY_LIST = 17,
    PTF_BASE_CURVE_EXPRESSION = 18,
    PTF_BASE_CURVE_PROC_EXPRESSION = 19,
    PTF_CROSS_SECTION_EXPRESSION = 20,
    PTF_CROSS_SECTION_PROC_EXPRESSION = 21,
    PTF_PARAM = 22,
    PTF_PARAM_LIST = 23,
    PTF_PARAM1 = 24,
    PTF_PARAM2 = 25,
    PTF_PARAM3 = 26,
    PTF_PARAM_RANGE = 27,
    PTF_PARAM_RANGE_LIST = 28,
    PTF_PARAM_RANGE1 = 29,
    PTF_PARAM_RANGE2 = 30,
    PTF_PARAM_RANGE3 = 31,
    PTF_PARAM_ALT_RANGE = 32,
    PTF_PARAM_ALT_RANGE_LIST = 33,
    PTF_PARAM_ALT_RANGE1 = 34,
    PTF_PARAM_ALT_RANGE2 = 35,
    PTF_PARAM_ALT_RANGE3 = 36,
    PTF_COMPLEX_PARAM_RANGE1 = 37,
    PTF_SCENE_ATTRIBUTE_LIST = 38,
    PTF_OBJECT_ATTRIBUTE_LIST = 39,
    PTF_OP_APPLY = 40,
    PTF_PRIMITIVE_LIST = 41,
    PTF_POINT_LIST = 42,
    PTF_OBJECT_LIST = 43,
    PTF_PLOT_STYLE = 44,
    PTF_APPROX_INT_BOX_TYPE = 45,
    PTF_APPROX_INT_NUM_BOXES = 46,
    PTF_RGB_PRIMARY_COLOR = 47,
    PTF_RGB_SECONDARY_COLOR = 48,
    PTF_END = 49,
};

// The id of a field name compared without regard to case; PTF_UNKNOWN for any other.
int FindPlotFieldId(const char* name);

// A template-driven plot command writer: a template is a printf-style format followed by '|' and the names of the
// fields that fill its "%s" places in order, and a language's writer supplies the templates and renders each field.
// The writer keeps nothing between calls: what has been written is recorded in the plot spec.
class CPlotCommandWriter {
public:
    CPlotCommandWriter() = default;
    CPlotCommandWriter(const CPlotCommandWriter&) = delete;
    CPlotCommandWriter& operator=(const CPlotCommandWriter&) = delete;
    virtual ~CPlotCommandWriter() = default;

    // The scene template expanded into `out` (replaced), the item's object template appended to `out`. The status is
    // the template's: fields that fail leave their places empty.
    virtual int WriteScene(std::string& out, CPlotSpec& spec);
    virtual int WriteObject(std::string& out, CPlotSpec& spec, int item);

    virtual int GetSceneTemplate(std::string& text, const CPlotSpec& spec) const = 0;
    virtual int GetObjectTemplate(std::string& text, const CPlotSpec& spec, int item) const = 0;
    virtual int WriteSceneField(int id, std::string& out, CPlotSpec& spec) = 0;
    virtual int WriteSceneFieldByName(const std::string& name, std::string& out, CPlotSpec& spec) = 0;
    virtual int WriteObjectField(int id, std::string& out, CPlotSpec& spec, int item) = 0;
    virtual int WriteObjectFieldByName(const std::string& name, std::string& out, CPlotSpec& spec, int item) = 0;
    virtual int WriteRemainingSceneAttributes(std::string& out, CPlotSpec& spec) = 0;
    virtual int WriteRemainingObjectAttributes(std::string& out, CPlotSpec& spec, int item) = 0;
    virtual int WriteSceneAttribute(int id, std::string& out, CPlotSpec& spec) = 0;
    virtual int WriteObjectAttribute(int id, std::string& out, CPlotSpec& spec, int item) = 0;

private:
    // The template's format filled with its fields, each resolved by `resolve` (the field named `deferred` last).
    template <typename Resolve>
    static int Expand(const std::string& text, const char* deferred, std::string& result, Resolve resolve);
};
