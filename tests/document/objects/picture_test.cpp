/*
 * Tests how picture arguments of links, buttons and form fields are read, measured, drawn and
 * written back, and how a graphic holder takes its extents. CSizedPicture stands for real images:
 * MakeSizedPicture is installed both for reading markup and as the application's maker, notes the
 * folder it is given, and hands out pictures whose draws go to a shared list. The PictureArguments
 * fixture clears both lists, so a test sees only its own calls. The holder test at the end works
 * without that fixture, on a box cache and a second picture class.
 */
#include "field_strings.h"
#include "layout_fixture.h"

#include "document/objects/box_cache_owner.h"
#include "document/objects/cached_box.h"
#include "document/objects/edit_context.h"
#include "document/objects/graphic_holder.h"
#include "document/objects/image_key.h"
#include "document/objects/input_field.h"
#include "document/objects/line_spacing_state.h"
#include "document/objects/object_factory.h"
#include "document/objects/paragraph.h"
#include "document/objects/picture.h"
#include "document/objects/picture_argument.h"
#include "document/objects/position_path.h"
#include "document/objects/style_properties.h"
#include "document/objects/tex_button.h"
#include "document/objects/tex_link.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/text_scanner.h"
#include "foundation/value_pair.h"
#include "support/fake_app.h"
#include "support/recording_owner.h"
#include "support/test_tex_paragraph.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// A picture of a fixed natural size with two images, standing in for the image layer's.
class CSizedPicture final : public CPicture {
public:
    CSizedPicture(std::string name, int32_t width, int32_t height)
        : m_name(std::move(name)), m_width(width), m_height(height) {}
    // The image index is no constructor argument, so it is copied on its own; without that, a copy
    // of a checked box would go back to image 0.
    std::unique_ptr<CPicture> Clone() const override {
        auto copy = std::make_unique<CSizedPicture>(m_name, m_width, m_height);
        copy->m_index = m_index;
        return copy;
    }
    // The cast to a reference throws std::bad_cast when the other picture is of another class, so
    // the two must be of the same kind.
    void Assign(const CPicture& other) override {
        const auto& picture = dynamic_cast<const CSizedPicture&>(other);
        m_name = picture.m_name;
        m_width = picture.m_width;
        m_height = picture.m_height;
        m_index = picture.m_index;
    }
    // Writes the bare name; the file: prefix seen in written markup is added by the argument that
    // holds the picture.
    void WritePath(CByteBuffer& buffer) const override { buffer.Append(m_name.c_str()); }
    int32_t GetNaturalWidth() const override { return m_width; }
    int32_t GetNaturalHeight() const override { return m_height; }
    int GetImageCount() const override { return 2; }
    void SetImageCount(int) override {}
    int GetImageIndex() const override { return m_index; }
    void SetImageIndex(int index) override { m_index = index; }
    void Draw(CFormatState&, DevicePoint position, DevicePoint size, bool) override {
        s_draws.push_back({m_index, position, size});
    }
    // Only the name decides; size and current image are left out. A picture of another class gives
    // a null cast and so false.
    bool SameImages(const CPicture& other) const override {
        const auto* picture = dynamic_cast<const CSizedPicture*>(&other);
        return picture && picture->m_name == m_name;
    }
    int GetImageStateCount() const override { return 0; }
    void GetKeys(CImageKey& set) const override { set = CImageKey{}; }

    struct DrawCall {
        int index;
        DevicePoint position;
        DevicePoint size;
    };
    // Static because the pictures drawn are made or copied deep inside the objects, where a test
    // holds no pointer to them. The list outlives a test and has to be cleared between tests.
    static inline std::vector<DrawCall> s_draws;

private:
    std::string m_name;
    int32_t m_width;
    int32_t m_height;
    int m_index = 0;
};

// Names ending in ".png" and the check box pair are 400 by 300 pixels (6000 by 4500 twips); other names are
// missing files.
std::vector<std::string> g_SizedPictureFolders;

// Never returns null: an unknown name gives a picture of size 0 by 0, which is how a missing file
// appears to the objects. 96 pixels to the inch make 15 twips a pixel, so 400 pixels are 6000
// twips.
std::unique_ptr<CPicture> MakeSizedPicture(const std::string& name, const std::string& folder) {
    g_SizedPictureFolders.push_back(folder);
    // The length check comes first because size() - 4 would wrap around for a shorter name and
    // compare would then throw.
    const bool known = name == "checkbox" || (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0);
    return std::make_unique<CSizedPicture>(name, known ? 6000 : 0, known ? 4500 : 0);
}

// Pictures made by the maker that the markup is read with and by the application of the document the objects are laid
// out for.
class PictureArguments : public LayoutFixture {
protected:
    // Both makers are the same function, so a picture read from markup and one asked for through
    // the application look alike. The two lists are shared by the tests and may still hold what an
    // earlier one left.
    PictureArguments() {
        m_pictures = &MakeSizedPicture;
        m_app.m_pictureMaker = &MakeSizedPicture;
        m_owner.m_app = &m_app;
        m_readIn = &m_paragraph;
        CSizedPicture::s_draws.clear();
        g_SizedPictureFolders.clear();
    }

    // Looks through direct children only, which are counted from 1, and returns the first that is
    // a T or derives from it; null when there is none.
    template <typename T>
    static T* Find(CObjectList& list) {
        for (int i = 1; i <= list.GetChildCount(); ++i) {
            if (auto* object = dynamic_cast<T*>(list.GetChild(i)))
                return object;
        }
        return nullptr;
    }
    // WriteAsCommand must return the number of bytes it appended; the buffer starts empty, so that
    // is its length. The string is built from pointer and length and needs no terminating zero.
    std::string Command(CDocObject& object) const {
        CByteBuffer buffer;
        const int written = object.WriteAsCommand(buffer, &m_catalog.Get());
        EXPECT_EQ(written, static_cast<int>(buffer.GetLength()));
        return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength());
    }
    // Drops an earlier layout first, so Measure has to work out the box anew; the result is read
    // from the box cached under KEY, not from a return value.
    CBox Measured(CDocObject& object) {
        CLineSpacingState line;
        object.InvalidateLayout(nullptr, 0, true);
        object.Measure(0, m_state, MODE_TEXT, nullptr, &line, &m_paragraph);
        return object.GetCachedBox(KEY);
    }

    CFieldStrings m_strings{m_styles};
    CFakeApp m_app;
    CRecordingOwner m_owner;
    // Handed the address of m_owner, so it is declared after it: members are built in this order
    // and destroyed in reverse, and the owner outlives the paragraph.
    CTestTexParagraph m_paragraph{nullptr, &m_owner};
    // What picture arguments read on their own are read with.
    const CTextScanner m_reader{nullptr, 0, &m_styles, &m_catalog.Get(), &MakeSizedPicture};
};

TEST_F(PictureArguments, ReadingTakesThePathAndTheThreeSizes) {
    CTexLink link(nullptr, MODE_TEXT, CCommandMessage(CMD_INSERT_OBJECT, nullptr));
    const char* text = "{file:pic.png}{1in}{0.5in}{0pt}";
    EXPECT_EQ(link.ReadPictureArguments(text, static_cast<int>(std::strlen(text)), &m_paragraph, m_reader),
              static_cast<int>(std::strlen(text)));
    ASSERT_NE(link.GetFirstArgument(), nullptr);
    ASSERT_NE(link.GetSecondArgument(), nullptr);
    CByteBuffer path;
    link.GetFirstArgument()->WritePath(path);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(path.GetData()), path.GetLength()), "pic.png");
    CBox box;
    ASSERT_TRUE(link.GetFirstArgumentBox(box, &m_state));
    // 1in by 0.5in: 72.27pt by 36.135pt, at 100 device units to the point.
    EXPECT_EQ(box.width, 7227);
    // 36.135pt at 100 units to the point is 3613.5, and the fraction is dropped.
    EXPECT_EQ(box.height, 3613);
    EXPECT_EQ(box.depth, 0);
    EXPECT_EQ(Command(link), std::string(R"(\PICTURE)") + text);

    // A new picture and size are written from the values, the path after its prefix.
    link.SetFirstArgument(MakePicture(&MakeSizedPicture, "other.png"));
    // One unit serves all three sizes when they are written: the first is in cm, so the depth
    // given as 0pt comes out as 0cm.
    const CDimensionBox size(CCharString("2cm"), CCharString("1.5cm"), CCharString("0pt"));
    link.SetSecondArgument(&size);
    EXPECT_EQ(Command(link), R"(\PICTURE{file:other.png}{2cm}{1.5cm}{0cm})");
    link.SetSecondArgument(nullptr);
    EXPECT_EQ(Command(link), R"(\PICTURE{file:other.png})");
}

TEST_F(PictureArguments, WithoutSizesThePictureTakesItsNaturalSizeInBigPoints) {
    CTexLink link(nullptr, MODE_TEXT, CCommandMessage(CMD_INSERT_OBJECT, nullptr));
    const char* text = "{file:pic.png}";
    EXPECT_EQ(link.ReadPictureArguments(text, 14, &m_paragraph, m_reader), 14);
    EXPECT_EQ(link.GetSecondArgument(), nullptr);
    CBox box;
    ASSERT_TRUE(link.GetFirstArgumentBox(box, &m_state));
    // 400 by 300 pixels at 96 to the inch: 300bp by 225bp.
    EXPECT_EQ(box, CDimensionBox(300 << 16, 225 << 16, 0, UNIT_BP).GetBox(&m_state));
    // Measuring keeps no size: the argument is written back as it was read.
    EXPECT_EQ(link.GetSecondArgument(), nullptr);
    EXPECT_EQ(Command(link), R"(\PICTURE{file:pic.png})");

    CTexLink empty(nullptr, MODE_TEXT, CCommandMessage(CMD_INSERT_OBJECT, nullptr));
    // The box still holds the size measured above, so the next check shows that a link without a
    // picture resets it and does not merely return false.
    EXPECT_FALSE(empty.GetFirstArgumentBox(box, &m_state));
    EXPECT_EQ(box, CBox());
    EXPECT_EQ(Command(empty), "");
}

TEST_F(PictureArguments, PictureLinksRoundTripByteForByte) {
    // 70000 characters are more than a 16-bit length can count, which ends at 65535.
    const std::string longPath(70000, 'p');
    const std::string bodies[] = {
        R"(\LINK{\PICTURE{file:pic.png}{1in}{0.5in}{0pt}}{}{}{next})",
        R"(\LINK{\PICTURE{file:pic.png}}{}{}{next})",
        R"(\LINK{\PICTURE{file:missing.gif}{1in}{1in}{0pt}}{}{}{t})",
        R"(\LINK{\PICTURE{file:/dev/zero}}{}{}{t})",
        R"(\LINK{\PICTURE{file:/tmp}}{}{}{t})",
        R"(\LINK{\PICTURE{file:pic.png}{1in}}{}{}{t})",
        R"(\LINK{\PICTURE{file:pic.png}{1.50in}{ 2pt}{0pt} and more}{}{}{t})",
        R"(\LINK{ \PICTURE{figs/p.png}{2pt}{3pt}{1pt}}{}{}{t})",
        R"(\LINK{\PICTURE}{}{}{t})",
        R"(\EXTCALL{Pic}{\PICTURE{file:a b.png}{1in}{1in}{0pt}}{}{run}{}{})",
        R"(\LINK{\PICTURE{file:)" + longPath + R"(}}{}{}{t})",
    };
    for (const std::string& body : bodies) {
        std::unique_ptr<CObjectList> list = Read(body);
        CLinkBase* link = Find<CLinkBase>(*list);
        ASSERT_NE(link, nullptr) << body.substr(0, 80);
        // A link counts as a picture link by its PICTURE command, even when the file is missing or
        // the command has no argument.
        EXPECT_TRUE(link->IsPictureLink()) << body.substr(0, 80);
        // Measuring comes before writing because it may look up the natural size, which must not
        // find its way into the markup.
        Measured(*list);
        EXPECT_EQ(Write(*list), body) << body.substr(0, 80);
        // A copy writes the same.
        std::unique_ptr<CDocObject> copy = link->Clone(nullptr);
        EXPECT_EQ(Write(*copy), Write(*link)) << body.substr(0, 80);
    }
}

TEST_F(PictureArguments, ATruncatedArgumentIsReadWithoutAHangAndWrittenAsRead) {
    const std::string texts[] = {"{file:pic.png}{1in", "{file:pic.png", "{", "{file:pic.png}{1in}{2in}{"};
    for (const std::string& text : texts) {
        CTexLink link(nullptr, MODE_TEXT, CCommandMessage(CMD_INSERT_OBJECT, nullptr));
        // The data is passed with its length, and the count taken must stay within it even where a
        // brace is never closed.
        const int taken = link.ReadPictureArguments(text.data(), static_cast<int>(text.size()), &m_paragraph, m_reader);
        EXPECT_GE(taken, 0);
        EXPECT_LE(taken, static_cast<int>(text.size()));
        // Fewer than three complete sizes give no size: in the last text 1in and 2in are whole but
        // the third brace is left open.
        EXPECT_EQ(link.GetSecondArgument(), nullptr) << text;
        EXPECT_EQ(Command(link), R"(\PICTURE)" + text);
    }
}

TEST_F(PictureArguments, AMissingPictureShowsItsNameInABox) {
    std::unique_ptr<CObjectList> list = Paragraph(R"(\LINK{\PICTURE{file:gone.gif}}{}{}{t})");
    CLinkBase* link = Find<CLinkBase>(*list);
    ASSERT_NE(link, nullptr);
    Measured(*list);
    const CBox own = link->GetCachedBox(KEY);
    // The width exceeds the margins on both sides, so room was made for the name although the
    // picture itself is 0 wide.
    EXPECT_GT(own.width, 2 * link->GetFirstArgumentWidth(KEY));
    DevicePoint position{0, 0};
    int32_t skip = 0;
    int32_t remaining = 100000;
    link->Draw(m_state, position, nullptr, skip, remaining);
    ASSERT_EQ(m_device.m_draws.size(), 1u);
    EXPECT_EQ(m_device.m_draws[0].text, u"gone.gif");
    EXPECT_TRUE(CSizedPicture::s_draws.empty());
    EXPECT_EQ(position.x, own.width);
}

TEST_F(PictureArguments, APictureLinkDrawsItsPictureInsideItsMargins) {
    std::unique_ptr<CObjectList> list = Paragraph(R"(\LINK{\PICTURE{file:pic.png}{2pt}{3pt}{1pt}}{}{}{t})");
    CLinkBase* link = Find<CLinkBase>(*list);
    ASSERT_NE(link, nullptr);
    Measured(*list);
    const int32_t margin = link->GetFirstArgumentWidth(KEY);
    // CBox lists height, depth, width. At 100 units to the point the sizes 2pt, 3pt and 1pt in the
    // markup, which are width, height and depth, become 200, 300 and 100, and the width gains a
    // margin on each side.
    EXPECT_EQ(link->GetCachedBox(KEY), (CBox{300, 100, 200 + 2 * margin}));
    DevicePoint position{1000, 5000};
    int32_t skip = 0;
    int32_t remaining = 100000;
    link->Draw(m_state, position, nullptr, skip, remaining);
    ASSERT_EQ(CSizedPicture::s_draws.size(), 1u);
    // Here y grows upwards from the baseline at 5000: the top left corner lies the height above
    // it, 5000 + 300, and the negative size runs down over height and depth, 300 + 100.
    EXPECT_EQ(CSizedPicture::s_draws[0].position, (DevicePoint{1000 + margin, 5300}));
    EXPECT_EQ(CSizedPicture::s_draws[0].size, (DevicePoint{200, -400}));
    EXPECT_EQ(position.x, 1000 + 200 + 2 * margin);
}

TEST_F(PictureArguments, TheLinkPropertiesRequestCarriesThePictureAndAnUnchangedAnswerKeepsTheText) {
    // 108.0pt is the same value as 108pt but another text, so it shows whether the sizes were
    // written anew.
    const std::string body = R"(\LINK{\PICTURE{file:pic.png}{108.0pt}{72pt}{0pt}}{}{}{t})";
    std::unique_ptr<CObjectList> list = Read(body);
    CTexLink* link = Find<CTexLink>(*list);
    ASSERT_NE(link, nullptr);
    CGraphicHolder holder;
    link->GetPictureArgument()->FillHolder(holder);
    ASSERT_NE(holder.GetPicture(), nullptr);
    // Holder extents are points with 16 fraction bits, so 108 << 16 is 108pt.
    EXPECT_EQ(holder.GetWidth(), 108 << 16);
    EXPECT_EQ(holder.GetHeight(), 72 << 16);

    // The dialog's answer with the holder it was given changes nothing.
    CCommandMessage answer(CMD_DECORATE, nullptr);
    answer.SetPointer(CLinkBase::PICTURE_SLOT, &holder);
    answer.SetString(4, CCharString("t"));
    EXPECT_TRUE(link->ApplyMessage(answer, nullptr));
    EXPECT_EQ(Write(*list), body);

    // A new size is taken, in points.
    holder.SetExtents(36 << 16, 18 << 16, 0);
    // The message keeps a pointer to the holder, so the new extents are seen without setting the
    // slot again; the holder has to live as long as the message is used.
    EXPECT_TRUE(link->ApplyMessage(answer, nullptr));
    EXPECT_EQ(Write(*list), R"(\LINK{\PICTURE{file:pic.png}{36pt}{18pt}{0pt}}{}{}{t})");

    // An answer without the slot leaves the picture alone; a holder without a picture makes a text link.
    CCommandMessage plain(CMD_DECORATE, nullptr);
    plain.SetString(4, CCharString("t"));
    EXPECT_TRUE(link->ApplyMessage(plain, nullptr));
    EXPECT_TRUE(link->IsPictureLink());
    CGraphicHolder none;
    answer.SetPointer(CLinkBase::PICTURE_SLOT, &none);
    EXPECT_TRUE(link->ApplyMessage(answer, nullptr));
    EXPECT_FALSE(link->IsPictureLink());
}

TEST_F(PictureArguments, AButtonWithAPictureFaceMeasuresThePictureAndDrawsIt) {
    CCommandMessage insert(CMD_INSERT_OBJECT, nullptr);
    insert.SetUnsigned(1, 0);
    insert.SetString(2, CCharString("x"));
    insert.SetString(3, CCharString("\\relax"));
    CTexButton plain(insert, MODE_TEXT, nullptr);
    const CBox captionBox = Measured(plain);

    CGraphicHolder holder;
    // The picture made here is destroyed at the end of the statement, so the holder has to keep a
    // copy of its own.
    holder.SetPicture(MakePicture(&MakeSizedPicture, "face.png").get());
    holder.SetExtents(40 << 16, 20 << 16, 0);
    insert.SetPointer(CTexButton::PICTURE_SLOT, &holder);
    CTexButton button(insert, MODE_TEXT, nullptr);
    EXPECT_TRUE(button.HasMessagePicture());
    const CBox pictureBox = Measured(button);
    const int32_t margin = m_device.GetFontParam(KEY, m_state.GetCurrentFont(), 30);
    // 40pt by 20pt is 4000 by 2000 units; with no depth the box is as high as the picture, and
    // only the width gets the margins.
    EXPECT_EQ(pictureBox, (CBox{2000, 0, 4000 + 2 * margin}));
    EXPECT_GT(pictureBox.width, captionBox.width);

    DevicePoint position{0, 0};
    int32_t skip = 0;
    int32_t remaining = 100000;
    button.Draw(m_state, position, nullptr, skip, remaining);
    ASSERT_EQ(CSizedPicture::s_draws.size(), 1u);
    EXPECT_EQ(CSizedPicture::s_draws[0].size, (DevicePoint{4000, -2000}));

    // The properties request hands the dialog the picture; a copy keeps it.
    std::unique_ptr<CDocObject> copy = button.Clone(nullptr);
    EXPECT_NE(copy->GetFirstArgument(), nullptr);
    // A changed caption without a picture in the answer lets the picture go.
    CCommandMessage decorate(CMD_DECORATE, nullptr);
    decorate.SetPair(0, CValuePair{SELECT_TEXBUTTON, 1});
    decorate.SetString(2, CCharString("y"));
    CEditContext context;
    // A button differs from a link here: the missing picture slot takes the picture away, while a
    // link given such an answer keeps its own.
    EXPECT_EQ(copy->HandleCommand(decorate, 1, nullptr, MODE_TEXT, context), EDIT_HANDLED);
    EXPECT_EQ(copy->GetFirstArgument(), nullptr);
}

TEST_F(PictureArguments, CheckBoxesShowTheImageOfTheirState) {
    std::unique_ptr<CObjectList> list = Paragraph(R"(\FORMFIELD{<INPUT TYPE="checkbox" NAME="a" VALUE="1">})"
                                                  R"(\FORMFIELD{<INPUT TYPE="checkbox" NAME="b" VALUE="1" CHECKED>})");
    std::vector<CInputField*> fields;
    for (int i = 1; i <= list->GetChildCount(); ++i) {
        if (auto* field = dynamic_cast<CInputField*>(list->GetChild(i)))
            fields.push_back(field);
    }
    ASSERT_EQ(fields.size(), 2u);
    Measured(*list);
    for (CInputField* field : fields) {
        ASSERT_NE(field->GetFirstArgument(), nullptr);
        EXPECT_GT(field->GetCachedBox(KEY).width, 2 * field->GetFirstArgumentWidth(KEY));
    }
    // The two fields differ in CHECKED, which selects the image: 0 without it and 1 with it.
    EXPECT_EQ(fields[0]->GetFirstArgument()->GetImageIndex(), 0);
    EXPECT_EQ(fields[1]->GetFirstArgument()->GetImageIndex(), 1);
    for (CInputField* field : fields) {
        DevicePoint position{0, 0};
        int32_t skip = 0;
        int32_t remaining = 100000;
        field->Draw(m_state, position, nullptr, skip, remaining);
    }
    ASSERT_EQ(CSizedPicture::s_draws.size(), 2u);
    EXPECT_EQ(CSizedPicture::s_draws[0].index, 0);
    EXPECT_EQ(CSizedPicture::s_draws[1].index, 1);
}

// The content of a document in a folder of its own, of the application given.
class CFolderContent final : public CParagraphOwner {
public:
    CFolderContent(const char* folder, CAppServices* app) : m_folder(folder), m_app(app) {}
    int OnParagraphNotice(CParagraph&, int, int, const COwnerNotice&) override { return 0; }
    int GetListLabel(CParagraph&, CCharString&, int, CDocObject*) override { return 0; }
    CDocumentHost* GetDocumentHost() override { return nullptr; }
    bool IsReadOnly() override { return false; }
    CCharString GetPictureFolder() override { return m_folder; }
    CAppServices* GetAppServices() const override { return m_app; }

private:
    CCharString m_folder;
    CAppServices* m_app;
};

// A relative picture name is looked up in the folder of the document that holds the link, and only there; the
// document writes the name back as it was given.
TEST_F(PictureArguments, ARelativePictureIsLookedUpInTheDocumentsFolderAndWrittenAsGiven) {
    const std::string body = R"(\LINK{\PICTURE{file:figs/p.png}{2pt}{3pt}{1pt}}{}{}{t} and )"
                             R"(\EXTCALL{Pic}{\PICTURE{file:/abs/q.png}}{}{run}{}{})";
    CFolderContent content("/home/u/papers", &m_app);
    // The paragraph joins the reader to the folder: its owner is the content, whose
    // GetPictureFolder answers for pictures read into it.
    CParagraph paragraph(0, 1, &content);
    CTextScanner scanner(body.data(), static_cast<uint32_t>(body.size()), &m_styles, &m_catalog.Get(),
                         &MakeSizedPicture);
    CObjectList list(PARA, MODE_TEXT);
    list.ReadLatex(&paragraph, MODE_TEXT, scanner);
    // One entry for each of the two pictures. The folder goes along with the absolute /abs/q.png
    // too, so telling relative from absolute names is left to the maker.
    EXPECT_EQ(g_SizedPictureFolders, (std::vector<std::string>{"/home/u/papers", "/home/u/papers"}));
    EXPECT_EQ(Write(list), body);

    // A document without a folder has none to look in.
    g_SizedPictureFolders.clear();
    // Read uses the fixture's own paragraph, whose owner names no folder, so the maker gets empty
    // strings.
    EXPECT_EQ(Write(*Read(body)), body);
    EXPECT_EQ(g_SizedPictureFolders, (std::vector<std::string>{"", ""}));
}

// A TeX command field that was given no picture shows the one its tag names, at the tag's size; the picture is the
// style's and is never written. A tag without one leaves the caption.
TEST_F(PictureArguments, ACommandFieldShowsThePictureItsTagNames) {
    const uint16_t margin = m_styles.FindOrAddTag("Margin");
    m_styles.m_strings[{margin, PROP_PICTURE}] = "face.png";
    // The three values are width, height and depth, as in the arguments of PICTURE, but separated
    // by commas.
    m_styles.m_strings[{margin, PROP_PICTURE_SIZE}] = "40pt,20pt,0pt";
    m_styles.FindOrAddTag("Plain");
    const std::string body = R"(\COMMANDFIELD{Margin}{note} \COMMANDFIELD{Plain}{note})";
    std::unique_ptr<CObjectList> list = Paragraph(body);
    CTexButton* pictured = Find<CTexButton>(*list);
    ASSERT_NE(pictured, nullptr);
    const CBox box = Measured(*pictured);
    ASSERT_NE(pictured->GetFirstArgument(), nullptr);
    const int32_t pictureMargin = m_device.GetFontParam(KEY, m_state.GetCurrentFont(), 30);
    EXPECT_EQ(box, (CBox{2000, 0, 4000 + 2 * pictureMargin}));
    EXPECT_FALSE(pictured->HasMessagePicture());
    EXPECT_EQ(pictured->BuildPropertiesMessage(nullptr, nullptr)->GetSlotType(CTexButton::PICTURE_SLOT),
              CCommandMessage::SLOT_EMPTY)
        << "the style's picture is not the field's own";

    CTexButton* plain = nullptr;
    for (int i = 1; i <= list->GetChildCount(); ++i)
        if (auto* button = dynamic_cast<CTexButton*>(list->GetChild(i)); button && button != pictured)
            plain = button;
    ASSERT_NE(plain, nullptr);
    Measured(*plain);
    EXPECT_EQ(plain->GetFirstArgument(), nullptr);
    Measured(*list);
    // Compared after both fields were measured, so a picture fetched for layout that slipped into
    // the text would show. Only as many characters as body has are taken from the laid out list.
    EXPECT_EQ(Write(*Read(body)), Write(*list).substr(0, body.size()));
    EXPECT_EQ(Write(*list).find("PICTURE"), std::string::npos);

    // A picture the field was given stays its own.
    CGraphicHolder holder;
    holder.SetPicture(MakePicture(&MakeSizedPicture, "own.png").get());
    holder.SetExtents(10 << 16, 10 << 16, 0);
    CCommandMessage insert(CMD_INSERT_OBJECT, nullptr);
    insert.SetPair(0, CValuePair{SELECT_TEXBUTTON, 1});
    insert.SetUnsigned(1, 11);
    insert.SetString(4, CCharString("note"));
    // The field carries the tag Margin, which names face.png, so the check at the end shows that a
    // picture from the message comes before the tag's.
    insert.SetString(5, CCharString("Margin"));
    insert.SetPointer(CTexButton::PICTURE_SLOT, &holder);
    std::unique_ptr<CPositionPath> caret;
    bool forced = false;
    std::unique_ptr<CDocObject> own = CreateObjectFromMessage(insert, MODE_TEXT, caret, nullptr, &m_state, 0, forced);
    ASSERT_NE(own, nullptr);
    Measured(*own);
    ASSERT_NE(own->GetFirstArgument(), nullptr);
    CByteBuffer name;
    own->GetFirstArgument()->WritePath(name);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(name.GetData()), name.GetLength()), "own.png");
}

// A picture of one image, named by a number, with a natural size of 40 by 20 points.
class NumberedPicture final : public CPicture {
public:
    explicit NumberedPicture(int image) : m_image(image) {}
    std::unique_ptr<CPicture> Clone() const override { return std::make_unique<NumberedPicture>(m_image); }
    void Assign(const CPicture& other) override { m_image = static_cast<const NumberedPicture&>(other).m_image; }
    void WritePath(CByteBuffer&) const override {}
    // In twips, 20 to the point, this is 800 by 400.
    int32_t GetNaturalWidth() const override { return 40 * 20; }
    int32_t GetNaturalHeight() const override { return 20 * 20; }
    int GetImageCount() const override { return 1; }
    void SetImageCount(int) override {}
    int GetImageIndex() const override { return 0; }
    void SetImageIndex(int) override {}
    void Draw(CFormatState&, DevicePoint, DevicePoint, bool) override {}
    // Compares the number alone, so two pictures of equal size can still count as different.
    bool SameImages(const CPicture& other) const override {
        return m_image == static_cast<const NumberedPicture&>(other).m_image;
    }
    int GetImageStateCount() const override { return 0; }
    void GetKeys(CImageKey& set) const override { set = CImageKey{}; }

private:
    int m_image;
};

class LaidOut : public CBoxCacheOwner {};

// Only the addresses of these two count, as two distinct layout keys; their values are never read.
int g_ViewA = 0;
int g_ViewB = 0;

// GetOrCreateBox returns the box the owner already has, so a second call for the same owner
// overwrites its sizes.
void Lay(LaidOut& source, LayoutKey owner, int32_t width, int32_t height, int32_t depth) {
    CBox* box = source.GetOrCreateBox(owner)->GetBox();
    box->width = width;
    box->height = height;
    box->depth = depth;
}

TEST(GraphicHolderTest, ExtentsAreTheBoxTheLayoutSourceLaidOutForTheOwner) {
    LaidOut source;
    Lay(source, &g_ViewA, 30 << 16, 12 << 16, 3 << 16);
    Lay(source, &g_ViewB, 60 << 16, 24 << 16, 6 << 16);
    const NumberedPicture first(1);
    CGraphicHolder holder(&first);
    holder.ApplyUnitScale();

    bool changed = false;
    EXPECT_TRUE(holder.SetPictureAndMeasure(&first, source, &g_ViewA, changed));
    EXPECT_TRUE(changed) << "the extents were the natural size, in twips";
    EXPECT_EQ(holder.GetOwner(), &g_ViewA);
    EXPECT_EQ(holder.GetWidth(), 30 << 16);
    EXPECT_EQ(holder.GetHeight(), 12 << 16);
    EXPECT_EQ(holder.GetDepth(), 3 << 16);
    EXPECT_FALSE(holder.IsScaled());
    EXPECT_TRUE(holder.SetPictureAndMeasure(&first, source, &g_ViewA, changed));
    EXPECT_FALSE(changed);
    // Another owner has its own box.
    EXPECT_TRUE(holder.SetPictureAndMeasure(&first, source, &g_ViewB, changed));
    EXPECT_TRUE(changed);
    EXPECT_EQ(holder.GetWidth(), 60 << 16);
    EXPECT_EQ(holder.GetDepth(), 6 << 16);
    // Another picture laid out as large changes the holder too.
    const NumberedPicture second(2);
    EXPECT_TRUE(holder.SetPictureAndMeasure(&second, source, &g_ViewB, changed));
    EXPECT_TRUE(changed);

    // An owner the source has not laid out, or a box without a width, measures nothing.
    int unseen = 0;
    EXPECT_FALSE(holder.SetPictureAndMeasure(&second, source, &unseen, changed));
    EXPECT_TRUE(changed);
    EXPECT_EQ(holder.GetWidth(), 0);
    // Overwrites the first owner's box with width 0; the height of 12pt that it is given does not
    // make it count.
    Lay(source, &g_ViewA, 0, 12 << 16, 0);
    EXPECT_FALSE(holder.SetPictureAndMeasure(&second, source, &g_ViewA, changed));
    // Without a picture the holder lets go and measures nothing.
    EXPECT_FALSE(holder.SetPictureAndMeasure(nullptr, source, &g_ViewB, changed));
    EXPECT_TRUE(changed);
    EXPECT_EQ(holder.GetPicture(), nullptr);
    EXPECT_EQ(holder.GetHeight(), 0);
    // Measured again at its natural size, it belongs to no owner.
    EXPECT_TRUE(holder.SetPictureAndMeasure(&first, changed));
    EXPECT_EQ(holder.GetOwner(), nullptr);
    EXPECT_EQ(holder.GetWidth(), 40 << 16);
}

} // namespace
