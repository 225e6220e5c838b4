#include "document/objects/math_font.h"

#include "document/objects/doc_object.h"
#include "document/objects/format_state.h"
#include "document/objects/output_device.h"
#include "document/objects/style_table.h"

namespace {

enum : int {
    PROP_MATH_STYLE_OPTIONS = 5550,
    PROP_MATH_STYLE_OPTIONS_ON = 5580,
};

constexpr int kFunctionSubtypeF700 = 0xF700;

} // namespace

FontHandle SelectMathFont(const CDocObject* object, CFormatState& state, uint16_t mode, bool byKind) {
    const CDocObject* kindSource = byKind ? object : nullptr;
    const int32_t kind = kindSource ? kindSource->GetKind() : NONE;
    const bool isFrame = kindSource && kindSource->IsFrame();
    const bool isGraphics = kind == GEOSPACE;
    const bool isInputField = kind == VMR_INPUT || kind == BUTTONLIST;
    const int content = mode & MODE_CONTENT_MASK;

    FontRequest request;
    if (isGraphics) {
        request.faceKind = FontRequest::FACE_GRAPHICS;
        request.colourKind = FontRequest::COLOUR_GRAPHICS;
        request.lookupOption = 1;
    } else if ((content & MODE_TEXT) != 0 || isFrame) {
        request.faceKind = FontRequest::FACE_TEXT;
        request.colourKind = FontRequest::COLOUR_TEXT;
    } else if (isInputField) {
        request.faceKind = FontRequest::FACE_INPUT_FIELD;
        request.colourKind = FontRequest::COLOUR_INPUT_FIELD;
    } else {
        request.faceKind = FontRequest::FACE_MATH;
        request.colourKind = FontRequest::COLOUR_MATH;
        if (kind == FUNCTION)
            request.colourKind = kindSource->GetSubtype() == kFunctionSubtypeF700 ? FontRequest::COLOUR_FUNCTION_F700
                                                                                  : FontRequest::COLOUR_FUNCTION;
    }
    if (content > MODE_MATH && !isFrame && !isGraphics && !isInputField)
        request.faceKind = FontRequest::FACE_THIRD;

    const int style = GetMathStyle(mode);
    if (kind == OPERATOR)
        request.sizeKind = IsDisplayMode(mode) ? FontRequest::SIZE_OPERATOR_DISPLAY : FontRequest::SIZE_OPERATOR_TEXT;
    else if (isGraphics)
        request.sizeKind = FontRequest::SIZE_GRAPHICS;
    else if (isInputField)
        request.sizeKind = FontRequest::SIZE_INPUT_FIELD;
    else if (style == STYLE_SCRIPT || style == STYLE_SCRIPT_CRAMPED)
        request.sizeKind = FontRequest::SIZE_SCRIPT;
    else if (style == STYLE_SCRIPTSCRIPT || style == STYLE_SCRIPTSCRIPT_CRAMPED)
        request.sizeKind = FontRequest::SIZE_SCRIPTSCRIPT;
    else
        request.sizeKind = FontRequest::SIZE_BASE;
    return state.SelectFontForKind(request);
}

int GetMathStyleOptions(CFormatState& state) {
    CStyleTable* styles = state.GetStyleTable();
    int32_t enabled = 0;
    if (styles == nullptr ||
        !styles->GetTagProperty(state.GetCurrentTag(), PROP_MATH_STYLE_OPTIONS_ON, enabled, 0, true) || enabled == 0)
        return 0;
    int32_t options = 1;
    if (!styles->GetTagProperty(state.GetCurrentTag(), PROP_MATH_STYLE_OPTIONS, options, 0, true))
        options = 1;
    return static_cast<uint16_t>(options);
}

int32_t GetMathFontParam(CFormatState& state, int n) {
    state.SelectTagFont();
    COutputDevice* device = state.GetOutputDevice();
    return device ? device->GetFontParam(state.GetView(), state.GetCurrentFont(), n) : 0;
}
