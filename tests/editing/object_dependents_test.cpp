#include "paragraph_edit_fixture.h"

#include "document/math/table_cell.h"
#include "document/math/tabular_object.h"
#include "support/fake_app.h"
#include "support/recording_owner.h"

#include <utility>
#include <vector>

namespace {

// Paragraphs whose owner records the notices their objects send when the paragraph leaves the document.
class ObjectDependentsTest : public MathParagraphEditFixture {
protected:
    using Notices = std::vector<std::pair<int, int>>;

    CFakeApp m_app;
    CRecordingOwner m_owner;
};

// A label tells the owner that its key goes when its paragraph leaves the document, wherever it stands: inside a
// paragraph of a command field's argument, or in a table cell shown as its width (whose items are hidden from the
// caret but still belong to the document).
TEST_F(ObjectDependentsTest, LabelsInsideFieldsAndShownCellsAreTold) {
    const char* const bodies[] = {
        "a \\COMMANDFIELD{note}{\\PARA{006hdrb \\KEYFIELD{label}{k}}} c",
        "\\TABLE{1,1}{c}\\VR{,,c,,,}{,,,,,}\\HR{,}\\CELL[1,1,,,,,c,,p{2cm}]{b \\KEYFIELD{label}{k}}",
    };
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        CTexParagraphImpl paragraph(3, &m_owner);
        paragraph.SetTag(CTagHandle("Body", &m_styles));
        Read(paragraph, body);
        if (auto* table = dynamic_cast<CTabularObject*>(paragraph.GetContentRoot()->GetChildAt(1))) {
            auto* cell = dynamic_cast<CTableCell*>(table->GetCellContent(1, false));
            ASSERT_NE(cell, nullptr);
            cell->SetCellFlag(true);
            ASSERT_EQ(cell->GetChildCount(), 1) << "shown as its width";
        }
        m_owner.m_notices.clear();
        paragraph.Detach();
        EXPECT_EQ(m_owner.m_notices, (Notices{{int(NOTICE_CHANNEL_KEYS), int(NOTICE_REMOVED)}}));
    }
}

// What the walk answers: a formula asked to compute again answers that it must be laid out again; inside a command
// field's paragraph that answer stays with the paragraph, and the field answers only that one of its paragraphs did.
TEST_F(ObjectDependentsTest, TheAnswerTellsWhereTheLayoutMustBeRedone) {
    struct Case {
        const char* body;
        int mode;
        int answer;
    };
    const Case cases[] = {
        {"a $\\FORMULA{x}{y}{}$", 7, 0x100},
        {"a $\\FORMULA{x}{y}{}$", 8, 0x100},
        {"a $\\FORMULA{x}{y}{}$", 1, 0},
        {"a $\\FORMULA{x}{y}{}$", 3, 0},
        {"\\COMMANDFIELD{note}{\\PARA{006hdr$\\FORMULA{x}{y}{}$}}", 7, 0x8000},
        {"\\COMMANDFIELD{note}{\\PARA{006hdrb}\\PARA{006hdr$\\FORMULA{x}{y}{}$}}", 8, 0x8000},
        {"\\COMMANDFIELD{note}{\\PARA{006hdr$\\FORMULA{x}{y}{}$}}", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.body << " mode " << c.mode);
        CTexParagraphImpl paragraph(3, &m_owner);
        paragraph.SetTag(CTagHandle("Body", &m_styles));
        Read(paragraph, c.body);
        ASSERT_EQ(Write(*paragraph.GetContentRoot()), c.body);
        EXPECT_EQ(paragraph.GetContentRoot()->CollectDependents(c.mode, &paragraph), c.answer);
        EXPECT_EQ(Write(*paragraph.GetContentRoot()), c.body) << "without an engine the result stays what it was";
    }
}

} // namespace
