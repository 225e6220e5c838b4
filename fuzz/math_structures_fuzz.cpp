// Fractions, scripts, radicals and fences come from documents unchecked. This program reads arbitrary bytes as the
// body of inline math with the math layer's classes installed and writes the tree back: nothing may crash, hang or
// recurse without bound; a copy writes the same markup (lead-ins are not copied); reading back what the writer
// produced settles within a few rounds; and every structure read lays itself out on the test device.

#include "markup_round_trip.h"

#include "document/math/math_objects.h"
#include "document/objects/measure_result.h"
#include "support/built_keyword_catalog.h"
#include "support/test_format_state.h"

#include <cstdint>
#include <memory>
#include <string>

namespace {

// Lays out every structure of the tree, the inner ones first, each after the object before it in its list.
void LayOut(CDocObject& object, CFormatState& state, uint16_t style) {
    const uint16_t childStyle = object.GetChildStyle(style);
    CMeasureResult result;
    const int count = object.GetChildCount();
    for (int i = 1; i <= count; ++i) {
        CDocObject* child = object.GetChildAt(i);
        if (!child)
            continue;
        LayOut(*child, state, childStyle);
        if (child->IsMathStructure())
            child->Measure(0, state, childStyle, &result, nullptr, nullptr);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const CBuiltKeywordCatalog catalogue;
    static const bool installed = [] {
        RegisterMathObjects();
        return true;
    }();
    (void)installed;
    const uint16_t style = MakeMode(STYLE_TEXT, MODE_MATH);
    const uint32_t length = size < UINT32_MAX ? static_cast<uint32_t>(size) : UINT32_MAX;
    std::unique_ptr<CObjectList> paragraph = Read(reinterpret_cast<const char*>(data), length, style, &catalogue.Get());
    const std::string written = Write(&catalogue.Get(), *paragraph);
    std::unique_ptr<CDocObject> copy = paragraph->Clone(nullptr);
    // Lead-ins are never copied.
    Check(copy &&
          (Write(&catalogue.Get(), *copy) == written || paragraph->ContainsKind(LEADIN, nullptr, nullptr, true)));
    Check(Settles(written, style, size, &catalogue.Get(), [](CObjectList&) {}));

    int view = 0;
    CTestOutputDevice device;
    CTestStyleTable styles;
    CTestFormatState state(device, styles, &view);
    LayOut(*paragraph, state, style);
    return 0;
}
