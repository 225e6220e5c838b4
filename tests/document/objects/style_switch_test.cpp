#include "markup_fixture.h"

#include "document/objects/doc_object_kind.h"
#include "document/objects/style_switch.h"

#include <memory>
#include <string>

namespace {

using StyleSwitchMarkup = MarkupFixture;

// A switch read from its markup holds the style and the word as written, blanks after it too, and writes them back;
// its clone does the same.
TEST_F(StyleSwitchMarkup, KeepsItsStyleAndItsWordAsWritten) {
    const struct {
        const char* body;
        int style;
        const char* written;
    } cases[] = {
        {"$\\MATHSTYLE{1}{\\ds}x$", 1, "\\ds"},
        {"$\\MATHSTYLE{3}{\\textstyle }x$", 3, "\\textstyle "},
        {"$x\\MATHSTYLE{5}{\\scriptstyle\n }$", 5, "\\scriptstyle\n "},
        {"$\\MATHSTYLE{7}{\\scriptscriptstyle}$", 7, "\\scriptscriptstyle"},
    };
    for (const auto& c : cases) {
        std::unique_ptr<CObjectList> paragraph = Read(c.body);
        EXPECT_EQ(Write(*paragraph), c.body);
        CDocObject* math = paragraph->GetChildAt(1);
        ASSERT_NE(math, nullptr);
        const CStyleSwitch* found = nullptr;
        for (int i = 1; i <= math->GetChildCount(); ++i)
            if (math->GetChildAt(i)->GetKind() == STYLESWITCH)
                found = dynamic_cast<const CStyleSwitch*>(math->GetChildAt(i));
        ASSERT_NE(found, nullptr) << c.body;
        EXPECT_EQ(found->GetStyle(), c.style);
        EXPECT_EQ(found->GetWritten(), c.written);
        const std::unique_ptr<CDocObject> clone = found->Clone(nullptr);
        EXPECT_EQ(Write(*clone), Write(*const_cast<CStyleSwitch*>(found)));
    }
}

// Markup a switch cannot hold (a style that is none of the four, a cramped one, more than a word, no word) is kept
// as it was written, as no switch.
TEST_F(StyleSwitchMarkup, MarkupItCannotHoldIsKeptAsWritten) {
    for (const char* body : {"$\\MATHSTYLE{2}{\\ds}x$", "$\\MATHSTYLE{1}{\\ds x}$", "$\\MATHSTYLE{1}{ds}$",
                             "$\\MATHSTYLE{1}{}$", "$\\MATHSTYLE{1}$"}) {
        std::unique_ptr<CObjectList> paragraph = Read(body);
        EXPECT_EQ(Write(*paragraph), body);
        CDocObject* math = paragraph->GetChildAt(1);
        ASSERT_NE(math, nullptr);
        for (int i = 1; i <= math->GetChildCount(); ++i)
            EXPECT_NE(math->GetChildAt(i)->GetKind(), STYLESWITCH) << body;
    }
}

} // namespace
