/*
 * Lays out paragraph items through a page editor over the fixture's document and checks what is
 * drawn, measured and left behind in the content. A page editor has to be attached to a device
 * before text is laid out in it; attaching gives it an adaptor, whose table in the content holds
 * the text under its own key. The tests replace, resize and clip that text, and make sure the
 * table goes away with its owner. Others use an adaptor directly, to see how its flags decide
 * which text is accepted and what it passes on from its host.
 */
#include "page_fixture.h"

#include "editing/document_adaptor.h"
#include "editing/page_context.h"
#include "editing/page_editor.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "support/recording_document_host.h"

#include <gtest/gtest.h>

namespace {

class PageEditorTest : public PageFixture {
protected:
    std::unique_ptr<CPageEditor> Attached(int flags = CDocumentAdaptor::FLAGS_PRINT_AREA) {
        auto editor = std::make_unique<CPageEditor>(std::make_unique<CPageContext>(nullptr, CPageContext::AREA_HEADER));
        // EXPECT and not ASSERT, because ASSERT's bare return won't compile in a function that
        // returns a value.
        EXPECT_TRUE(editor->Attach(m_device, kBox, flags, nullptr));
        return editor;
    }
    // The bodies of the adaptor's table, joined by "|".
    static std::string TableBodies(CDocumentAdaptor& adaptor) {
        // Each item runs from one opener to the next, less its closing brace, and the body starts
        // after the first '>' of its header. With "\PARA{H>one}\PARA{H>two}" the openers stand at
        // 0 and 12, so the first item is the 12 - 0 - 6 - 1 = 5 characters "H>one", giving "one";
        // the result is "one|two". A body that held a nested paragraph item would be split too.
        CByteBuffer text;
        adaptor.GetTableText(text);
        const std::string all(reinterpret_cast<const char*>(text.GetData()), text.GetLength());
        const std::string opener = "\\PARA{";
        std::string bodies;
        for (size_t at = all.find(opener); at != std::string::npos;) {
            const size_t next = all.find(opener, at + 1);
            const std::string item = all.substr(at + opener.size(), (next == std::string::npos ? all.size() : next) -
                                                                        at - opener.size() - 1);
            bodies += (bodies.empty() ? "" : "|") + item.substr(item.find('>') + 1);
            at = next;
        }
        return bodies;
    }

    // The height comes first and the width last. Heights extend downwards into negative
    // coordinates, so the matching clip has its bottom at -5000.
    const CBox kBox{5000, 0, kTextWidth};
};

TEST_F(PageEditorTest, ASecondTextDropsTheSelectionAndReplacesTheContent) {
    auto editor = Attached();
    editor->LayOutText(CCharString(ParagraphItem("first text here").c_str()), kBox);
    CCommandMessage all(CMD_SELECT_ALL, nullptr);
    editor->GetEditor()->ProcessMessage(all);
    ASSERT_TRUE(editor->GetEditor()->HasSelection());

    editor->LayOutText(CCharString((ParagraphItem("second") + ParagraphItem("and third")).c_str()), kBox);
    EXPECT_FALSE(editor->GetEditor()->HasSelection());
    EXPECT_EQ(TableBodies(*editor->GetAdaptor()), "second|and third");
    // The recordings pile up across calls, so they are cleared to leave just this draw.
    // DrawnLetters drops spaces, hence "secondandthird".
    m_device.m_draws.clear();
    editor->Draw(DevicePoint{0, 0}, FixRect{0, 0, kTextWidth, -5000});
    EXPECT_EQ(DrawnLetters(), "secondandthird");
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_TRUE(editor->GetPageSize(width, height));
    EXPECT_GT(height, 0);
    // The reported height is that of the two short lines, not the 5000 of the box.
    EXPECT_LT(height, 5000);
}

TEST_F(PageEditorTest, LayingOutAgainAndInASmallerBoxKeepsTheText) {
    auto editor = Attached();
    editor->LayOutText(CCharString((ParagraphItem("keep") + ParagraphItem("this")).c_str()), kBox);
    editor->Relayout(true);
    m_device.m_draws.clear();
    editor->Draw(DevicePoint{0, 0}, FixRect{0, 0, kTextWidth, -5000});
    EXPECT_EQ(DrawnLetters(), "keepthis");
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_TRUE(editor->GetPageSize(width, height));
    // Room for the first line only: the second, which would cross the box's bottom, is not drawn.
    editor->Resize(CBox{height / 2, 0, kTextWidth}, true);
    m_device.m_draws.clear();
    editor->Draw(DevicePoint{0, 0}, FixRect{0, 0, kTextWidth, -height / 2});
    EXPECT_EQ(DrawnLetters(), "keep");
}

TEST_F(PageEditorTest, DrawingRestoresThePreviousClip) {
    // An ordinary clip, an empty one and one with its edges reversed: the restore must happen even
    // when nothing could show.
    const FixRect kClips[] = {{0, 0, kTextWidth, -5000}, {100, -100, 100, -100}, {500, -200, 400, -100}};
    auto editor = Attached();
    editor->LayOutText(CCharString(ParagraphItem("clip me").c_str()), kBox);
    for (const FixRect& clip : kClips) {
        // Four different values, so a restore that mixed up two edges would be noticed.
        const FixRect before{-7, 7, 70, -70};
        m_device.m_clip = before;
        m_device.m_clips.clear();
        editor->Draw(DevicePoint{0, 0}, clip);
        // One call sets the page's clip and one puts the old clip back. The first is read from the
        // record, the second from the clip in force after drawing.
        ASSERT_EQ(m_device.m_clips.size(), 2u) << clip.left;
        EXPECT_EQ(m_device.m_clips[0].left, clip.left);
        EXPECT_EQ(m_device.m_clips[0].bottom, clip.bottom);
        EXPECT_EQ(m_device.m_clip.left, before.left) << clip.left;
        EXPECT_EQ(m_device.m_clip.top, before.top);
        EXPECT_EQ(m_device.m_clip.right, before.right);
        EXPECT_EQ(m_device.m_clip.bottom, before.bottom);
    }
}

TEST_F(PageEditorTest, DestroyingAPageEditorTakesItsAdaptorOffTheContent) {
    auto editor = Attached();
    editor->LayOutText(CCharString(ParagraphItem("soon gone").c_str()), kBox);
    // Fetched while the editor lives, because the adaptor goes with it. After the reset the
    // pointer serves only as a lookup key and must not be dereferenced.
    CEditController* key = editor->GetAdaptor()->GetContentKey();
    ASSERT_NE(m_content->GetEditorTable(key), nullptr);
    EXPECT_TRUE(m_content->IsScratchEditor(key)) << "an area's table lives in the scratch store";
    editor.reset();
    EXPECT_EQ(m_content->GetEditorTable(key), nullptr);
    int ordinal = 0;
    int count = 0;
    // The count is the document's own 16 paragraphs, so the area's text was never added to them.
    ASSERT_TRUE(CursorAt(1).GetOrdinal(ordinal, count));
    EXPECT_EQ(count, kParagraphs) << "the document is untouched";
}

TEST_F(PageEditorTest, TheAdaptorsFlagsChooseHowTextIsInserted) {
    struct Case {
        int flags;
        std::string text;
        bool inserted;
        const char* bodies;
    } const kCases[] = {
        {CDocumentAdaptor::FLAGS_PRINT_AREA, ParagraphItem("one") + ParagraphItem("two"), true, "one|two"},
        {CDocumentAdaptor::FLAGS_PRINT_AREA, "no items at all", false, ""},
        // Without the items flag the text is a table text: its lead is a body of its own.
        {CDocumentAdaptor::FLAGS_PICTURE, "plain body", true, "plain body"},
    };
    for (const Case& c : kCases) {
        // A new adaptor for each case, destroyed at the end of the pass, so no case sees another's
        // table.
        CDocumentAdaptor adaptor(c.flags, m_content.get(), m_table.get(), nullptr);
        ASSERT_TRUE(adaptor.IsAttached());
        const CCharString text(c.text.c_str());
        EXPECT_EQ(adaptor.SetContentText(&text), c.inserted) << c.text;
        // A refused text has no bodies to compare; the checks on flags and read-only state still
        // apply to it.
        if (c.inserted) {
            EXPECT_EQ(TableBodies(adaptor), c.bodies) << c.text;
        }
        EXPECT_FALSE(adaptor.IsReadOnly());
        EXPECT_EQ(adaptor.GetFlags(), c.flags);
    }
}

TEST_F(PageEditorTest, AnAdaptorThatWasGivenNoTextStillLeavesTheContent) {
    // Declared outside the block so that the table can be looked up after the adaptor's destructor
    // has run.
    CEditController* key = nullptr;
    {
        CDocumentAdaptor adaptor(CDocumentAdaptor::FLAGS_PRINT_AREA, m_content.get(), m_table.get(), nullptr);
        key = adaptor.GetContentKey();
        EXPECT_FALSE(adaptor.SetContentText(nullptr));
        const CCharString nothing("no records");
        EXPECT_FALSE(adaptor.SetContentText(&nothing));
        // The table exists although both texts were refused, so its removal can't depend on a
        // successful insertion.
        ASSERT_NE(m_content->GetEditorTable(key), nullptr);
    }
    EXPECT_EQ(m_content->GetEditorTable(key), nullptr);
}

TEST_F(PageEditorTest, WithoutADocumentThereIsNoEditor) {
    m_device.m_document = nullptr;
    CPageEditor editor(std::make_unique<CPageContext>(nullptr, CPageContext::AREA_FOOTER));
    EXPECT_FALSE(editor.Attach(m_device, kBox, CDocumentAdaptor::FLAGS_PRINT_AREA, nullptr));
    // After a failed attach, laying out and drawing must do nothing rather than fail.
    editor.LayOutText(CCharString(ParagraphItem("nowhere").c_str()), kBox);
    editor.Draw(DevicePoint{}, FixRect{0, 0, 100, -100});
    EXPECT_TRUE(m_device.m_draws.empty());
    // No context and no attach: the size is refused through the return value.
    CPageEditor bare(nullptr);
    int32_t width = 0;
    int32_t height = 0;
    EXPECT_FALSE(bare.GetPageSize(width, height));
}

} // namespace

TEST_F(PageEditorTest, TheAdaptorForwardsItsHostsNumberAndIdentity) {
    // A pane's host: its own document's identity, its master's number.
    class CPaneHost : public CRecordingDocumentHost {
    public:
        uint16_t GetFlag() const override { return 7; }
        // The address of a member differs from that of the host itself, so the check below fails
        // if the adaptor hands out its host pointer instead of asking for the identity.
        const void* GetId() const override { return &m_document; }
        int m_document = 0;
    } host;
    CDocumentAdaptor adaptor(CDocumentAdaptor::FLAGS_PICTURE, m_content.get(), m_table.get(), &host);
    EXPECT_EQ(adaptor.GetHostFlag(), 7);
    EXPECT_EQ(adaptor.GetHostId(), &host.m_document);

    // Without a host the answers fall back to 0 and null, which is why the host above returns a
    // nonzero number.
    CDocumentAdaptor alone(CDocumentAdaptor::FLAGS_PICTURE, m_content.get(), m_table.get(), nullptr);
    EXPECT_EQ(alone.GetHostFlag(), 0);
    EXPECT_EQ(alone.GetHostId(), nullptr);
}
