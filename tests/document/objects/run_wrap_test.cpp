/*
 * Checks how an object about to be inserted gets the run its place needs. CollectRunAttributes
 * looks at the neighbours and the object and leaves flags and a tag; DecideRunWrap reads pending
 * flags and tag from a CEditContext and then wraps the object in its slot, lets it through bare or
 * refuses it. The context belongs to the fixture, so the cases of one test share it and set or
 * clear what they need before each call.
 */
#include "markup_fixture.h"

#include "document/objects/edit_context.h"
#include "document/objects/run_wrap.h"
#include "document/objects/space.h"
#include "document/objects/tag_handle.h"

#include <memory>
#include <string>

namespace {

// Style of a place inside math, used for lists and for reading a body as math.
constexpr uint16_t MATH_STYLE = MakeMode(STYLE_TEXT, MODE_MATH);
constexpr uint16_t TAG_PENDING_HERE = 4;

class RunWrapTest : public MarkupFixture {
protected:
    // The first object of a body read in the style, taken out of it.
    std::unique_ptr<CDocObject> First(const std::string& body, uint16_t style = MODE_TEXT) {
        // The style decides what the body becomes: \text{ab} is read in math style to give a text
        // run as first child.
        std::unique_ptr<CObjectList> list = Read(body, style);
        std::unique_ptr<CDocObject> first;
        // Moves the child out of the list, which ends with this function, into a pointer the
        // caller owns.
        list->DeleteChild(1, false, &first);
        return first;
    }

    CEditContext m_holder;
};

} // namespace

TEST_F(RunWrapTest, InsertedObjectsAreWrappedInTheRunsTheirPlaceNeeds) {
    struct Case {
        const char* name;
        const char* object;
        uint16_t objectStyle;
        int32_t listKind;
        uint16_t style;
        unsigned pending;
        int answer;
        int32_t kind;
        const char* written;
    };
    // A text run needs math around it, so at a text place it gets a math run. A math run needs
    // text, so a math list refuses it instead of wrapping it.
    const Case cases[] = {
        {"text in math at a text place goes into a math run", "\\text{ab}", MATH_STYLE, PARA, MODE_TEXT, 0,
         RUN_WRAP_INSERT, MATH, "$\\text{ab}$"},
        {"math in text at a text place stays as it is", "$x$", MODE_TEXT, PARA, MODE_TEXT, 0, RUN_WRAP_INSERT, 0,
         "$x$"},
        {"math in text cannot go into a math run", "$x$", MODE_TEXT, MATH, MATH_STYLE, 0, RUN_WRAP_REFUSE, 0, ""},
        {"a pending tag wraps a word into a tagged run", "ab", MODE_TEXT, PARA, MODE_TEXT, RUN_TAGGED, RUN_WRAP_INSERT,
         TAGDRUN, "\\QTR{em}{ab}"},
        {"pending math wraps a word into a math run", "ab", MODE_TEXT, PARA, MODE_TEXT, RUN_MATH, RUN_WRAP_INSERT, MATH,
         "$ab$"},
        {"pending math at a math place wraps nothing", "ab", MODE_TEXT, MATH, MATH_STYLE, RUN_MATH, RUN_WRAP_INSERT, 0,
         "ab"},
        {"leaving a tagged run where one is pending", "ab", MODE_TEXT, PARA, MODE_TEXT | TAG_PENDING_HERE,
         RUN_LEAVES_TAG, RUN_WRAP_REFUSE, 0, ""},
        {"a text-needing object where a tagged run is pending in math", "$x$", MODE_TEXT, PARA,
         MATH_STYLE | TAG_PENDING_HERE, 0, RUN_WRAP_REFUSE, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CDocObject> slot = First(c.object, c.objectStyle);
        ASSERT_TRUE(slot);
        CObjectList list(c.listKind, c.style);
        m_holder.pendingFlags = c.pending;
        // The flag and the handle go together: a case without RUN_TAGGED also drops a handle left
        // by an earlier case.
        m_holder.pendingTag = c.pending & RUN_TAGGED ? std::make_unique<CTagHandle>("em", &m_styles) : nullptr;
        // Goes in as the kind of the list and comes back as the kind of the wrapping run, or 0 for
        // none.
        int32_t kind = c.listKind;
        EXPECT_EQ(DecideRunWrap(slot, list, c.style, nullptr, kind, m_holder, false), c.answer);
        if (c.answer != RUN_WRAP_INSERT)
            continue;
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(Write(*slot), c.written);
        if (c.pending & RUN_TAGGED) {
            // The wrapping uses the pending tag up, so it cannot be applied to a second object.
            EXPECT_FALSE(m_holder.pendingTag);
        }
    }
}

TEST_F(RunWrapTest, AnObjectForTheRootGoesOnlyIntoAParagraph) {
    for (const int type : {int(SPACE_LINE_BREAK_REQUEST), int(SPACE_NEW_PAGE)}) {
        SCOPED_TRACE(type);
        auto make = [type]() -> std::unique_ptr<CDocObject> {
            return std::make_unique<CSpace>(type, MODE_TEXT, nullptr);
        };
        std::unique_ptr<CDocObject> slot = make();
        CObjectList run(MATH, MATH_STYLE);
        int32_t kind = MATH;
        EXPECT_EQ(DecideRunWrap(slot, run, MATH_STYLE, nullptr, kind, m_holder, false), RUN_WRAP_REFUSE);
        // The mode is text here too, yet the object is refused: being inside a run is enough to
        // shut it out.
        CObjectList tagged(TAGDRUN, MODE_TEXT | MODE_IN_RUN);
        kind = TAGDRUN;
        EXPECT_EQ(DecideRunWrap(slot, tagged, MODE_TEXT | MODE_IN_RUN, nullptr, kind, m_holder, false),
                  RUN_WRAP_REFUSE);
        kind = PARA;
        CObjectList root(PARA, MODE_TEXT);
        EXPECT_EQ(DecideRunWrap(slot, root, MODE_TEXT, nullptr, kind, m_holder, false), RUN_WRAP_INSERT);
        // The paragraph takes the object bare, so no kind of run is reported.
        EXPECT_EQ(kind, 0);
        EXPECT_EQ(slot->GetKind(), SPACE);
        // Its own mode ignored, it goes anywhere.
        kind = MATH;
        EXPECT_EQ(DecideRunWrap(slot, run, MATH_STYLE, nullptr, kind, m_holder, true), RUN_WRAP_INSERT);
    }
}

TEST_F(RunWrapTest, TheRunsAroundAnInsertionGiveItsRunBits) {
    struct Case {
        const char* left;
        const char* right;
        const char* inserted;
        unsigned flags;
        unsigned after;
        const char* tag; // the holder's tag afterwards
    };
    // The neighbours are compared first by what they share: $a$ and $b$ are both math, so nothing
    // is asked for. With $b$ alone on the right the insertion lies outside math, hence RUN_TEXT; a
    // tagged run there gives RUN_LEAVES_TAG and no tag.
    const Case cases[] = {
        {"\\QTR{em}{a}", nullptr, nullptr, 0, RUN_TAGGED, "em"},
        {"$a$", "$b$", nullptr, 0, 0, nullptr},
        {nullptr, "$b$", nullptr, 0, RUN_TEXT, nullptr},
        {nullptr, "\\QTR{em}{b}", nullptr, 0, RUN_LEAVES_TAG, nullptr},
        {"\\QTR{em}{a}", "\\QTR{em}{b}", nullptr, 0, 0, nullptr},
        {nullptr, nullptr, "\\QTR{em}{c}", 0, unsigned(MODE_TEXT) | RUN_TAGGED, "em"},
        {nullptr, nullptr, "$c$", RUN_TEXT, RUN_TEXT, nullptr},
        {nullptr, nullptr, "$c$", 0, RUN_MATH, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.left ? c.left : "-") + " " + (c.right ? c.right : "-") + " " +
                     (c.inserted ? c.inserted : "-"));
        m_holder.pendingTag.reset();
        std::unique_ptr<CDocObject> left = c.left ? First(c.left) : nullptr;
        std::unique_ptr<CDocObject> right = c.right ? First(c.right) : nullptr;
        std::unique_ptr<CDocObject> inserted = c.inserted ? First(c.inserted) : nullptr;
        // A copy, because the call reads the flags it is given and changes them: RUN_TEXT stays as
        // it is, while 0 becomes RUN_MATH for the same $c$.
        unsigned flags = c.flags;
        CollectRunAttributes(left.get(), right.get(), inserted.get(), m_holder, flags);
        EXPECT_EQ(flags, c.after);
        CCharString name;
        // Without a pending tag the name stays empty, which is what a case with a null tag
        // expects.
        if (m_holder.pendingTag)
            m_holder.pendingTag->GetName(name, false);
        EXPECT_STREQ(name.GetString(), c.tag ? c.tag : "");
    }
}
