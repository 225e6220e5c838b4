#include "../../app/documents/answer_recording_view.h"
#include "request_panels_fixture.h"

#include "dialogs/controls/display_icon_ctrl.h"
#include "dialogs/controls/select_icon_ctrl.h"
#include "dialogs/controls/spin_edit.h"
#include "dialogs/objects/button_picture_dlg.h"
#include "dialogs/objects/key_name_dlg.h"
#include "dialogs/objects/tex_button_dlg.h"
#include "dialogs/shell/app_file_dlg.h"
#include "document/objects/graphic_holder.h"
#include "document/objects/picture.h"
#include "document/objects/tex_button.h"
#include "foundation/byte_buffer.h"
#include "foundation/unit_value.h"
#include "view/cached_picture.h"

#include <QColor>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace {

constexpr QRgb kFaceColour = 0xFF1030C0;

// The pictures of TeX buttons and keys chosen in their dialogs, and pictures of one's own files.
class ButtonPicturesTest : public RequestPanelsTest {
protected:
    void SetUp() override {
        RequestPanelsTest::SetUp();
        Documents().SetViewFactory(MakeAnswerRecordingViewFactory(*m_app));
        // Documents make their pictures through the image cache, as the program does.
        m_app->SetPictureMaker(&CCachedPicture::Make);
    }
    CAnswerRecordingView* Recording() const { return dynamic_cast<CAnswerRecordingView*>(m_view); }
    // A blue PNG of the size in a folder of the test's.
    void WritePicture(const std::string& relative, int width, int height) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(kFaceColour);
        std::filesystem::create_directories(std::filesystem::path(Path(relative)).parent_path());
        ASSERT_TRUE(image.save(QString::fromStdString(Path(relative))));
    }
    // What the answers' picture slot held while they were sent: none, or the picture's name and width.
    struct SentPicture {
        bool sent = false;
        std::string name;
        int32_t width = 0;
    };
    void RecordPictures(int slot) {
        m_sent.clear();
        Recording()->m_onAnswer = [this, slot](const CCommandMessage& answer) {
            SentPicture sent;
            const CGraphicHolder* holder = nullptr;
            if (answer.GetSlotType(slot) == CCommandMessage::SLOT_POINTER && answer.GetPointer(slot, holder) &&
                holder) {
                sent.sent = true;
                if (holder->GetPicture()) {
                    CByteBuffer name;
                    holder->GetPicture()->WritePath(name);
                    sent.name.assign(reinterpret_cast<const char*>(name.GetData()), name.GetLength());
                }
                sent.width = holder->GetWidth();
            }
            m_sent.push_back(sent);
        };
    }
    // The picture dialog's answer inside an object dialog: one inch wide, or No Picture.
    static int AnswerPicture(QDialog& dialog, bool none) {
        auto& pictures = dynamic_cast<CButtonPictureDlg&>(dialog);
        if (none) {
            pictures.ChooseNoPicture();
            return dialog.result();
        }
        pictures.WidthEdit()->SetValue(1440, true, UNIT_TWIPS);
        return PressOk(dialog);
    }
    static QPushButton* PictureButton(QDialog& dialog) {
        return Item<QPushButton>(dialog, CTexButtonDlg::CONTROL_PICTURE);
    }
    static bool PictureShown(QDialog& dialog) {
        auto* shown = Item<CDisplayIconCtrl>(dialog, CTexButtonDlg::CONTROL_PICTURE_SHOWN);
        return shown && !shown->isHidden();
    }

    std::vector<SentPicture> m_sent;
};

// A new TeX button takes the picture chosen in its dialog; its properties show it again, an unchanged answer hands
// it back, and No Picture takes it away, after which the button's dialog has none to show.
TEST_F(ButtonPicturesTest, ATexButtonsPictureTravelsThroughItsDialog) {
    m_view = OpenView("Text.");
    ASSERT_NE(Recording(), nullptr);
    RecordPictures(CTexButton::PICTURE_SLOT);
    QTest::keyClick(m_view, Qt::Key_End, Qt::ControlModifier);
    bool checked = false;
    m_answer = [&checked](QDialog& dialog) {
        if (dynamic_cast<CButtonPictureDlg*>(&dialog))
            return AnswerPicture(dialog, false);
        auto& button = dynamic_cast<CTexButtonDlg&>(dialog);
        EXPECT_EQ(PictureButton(dialog)->text(), "P&icture...");
        EXPECT_FALSE(PictureShown(dialog));
        button.GetText().setText("\\relax");
        PictureButton(dialog)->click();
        EXPECT_TRUE(button.FacePicture().HasPicture());
        EXPECT_TRUE(PictureShown(dialog)) << "the dialog shows the picture chosen";
        EXPECT_EQ(PictureButton(dialog)->text(), "Change P&icture...");
        checked = true;
        return PressOk(dialog);
    };
    ASSERT_TRUE(Run(ID_INSERT_TEX_BUTTON));
    EXPECT_TRUE(checked);
    ASSERT_EQ(m_sent.size(), 1u);
    EXPECT_TRUE(m_sent[0].sent);
    EXPECT_EQ(m_sent[0].name, "button");
    EXPECT_EQ(m_sent[0].width, 72 << 16) << "in points";

    // The button's properties: its picture comes with the request and goes back unchanged.
    QTest::keyClick(m_view, Qt::Key_Left, Qt::ShiftModifier);
    std::optional<bool> shown;
    m_answer = [&shown](QDialog& dialog) {
        auto& button = dynamic_cast<CTexButtonDlg&>(dialog);
        shown = button.FacePicture().HasPicture() && PictureShown(dialog);
        return PressOk(dialog);
    };
    ASSERT_TRUE(Run(ID_TABLE_PROPERTIES));
    ASSERT_TRUE(shown.has_value()) << "the properties of the button open its dialog";
    EXPECT_TRUE(*shown);
    ASSERT_EQ(m_sent.size(), 2u);
    EXPECT_TRUE(m_sent[1].sent);
    EXPECT_EQ(m_sent[1].name, "button");
    EXPECT_EQ(m_sent[1].width, 72 << 16);

    // No Picture: the answer's holder is empty, and the button has no picture any more.
    m_answer = [](QDialog& dialog) {
        if (dynamic_cast<CButtonPictureDlg*>(&dialog))
            return AnswerPicture(dialog, true);
        PictureButton(dialog)->click();
        EXPECT_FALSE(PictureShown(dialog));
        return PressOk(dialog);
    };
    ASSERT_TRUE(Run(ID_TABLE_PROPERTIES));
    ASSERT_EQ(m_sent.size(), 3u);
    EXPECT_TRUE(m_sent[2].sent);
    EXPECT_EQ(m_sent[2].name, "");
    shown.reset();
    m_answer = [&shown](QDialog& dialog) {
        shown = dynamic_cast<CTexButtonDlg&>(dialog).FacePicture().HasPicture() || PictureShown(dialog);
        return PressOk(dialog);
    };
    ASSERT_TRUE(Run(ID_TABLE_PROPERTIES));
    ASSERT_TRUE(shown.has_value());
    EXPECT_FALSE(*shown);
    ASSERT_EQ(m_sent.size(), 4u);
    EXPECT_FALSE(m_sent[3].sent) << "a dialog that learnt of no picture says nothing of one";
}

// The key dialog shows the picture its request carries and hands it back with the key; a request without one is
// answered without one.
TEST_F(ButtonPicturesTest, TheKeyDialogHandsBackThePictureItWasGiven) {
    m_view = OpenView("Text.");
    ASSERT_NE(Recording(), nullptr);
    RecordPictures(CTexButton::PICTURE_SLOT);
    CGraphicHolder holder;
    const CCachedPicture face("toggle");
    holder.SetPicture(&face);
    holder.SetExtents(20 << 16, 10 << 16, 0);
    for (const bool withPicture : {true, false}) {
        CCommandMessage request = Request(CMD_CITATION_FIELD_PROPERTIES);
        request.SetUnsigned(0, 1);
        request.SetUnsigned(1, 3);
        request.SetString(2, CCharString("sec1"));
        if (withPicture)
            request.SetPointer(CTexButton::PICTURE_SLOT, &holder);
        std::optional<bool> shown;
        m_answer = [&shown](QDialog& dialog) {
            auto& keys = dynamic_cast<CKeyNameDlg&>(dialog);
            shown = keys.FacePicture().HasPicture() && PictureShown(dialog);
            keys.GetKeyCombo().setEditText("sec2");
            return PressOk(dialog);
        };
        m_sent.clear();
        m_view->ExecuteRequest(request);
        ASSERT_TRUE(shown.has_value());
        EXPECT_EQ(*shown, withPicture);
        ASSERT_EQ(m_sent.size(), 1u);
        EXPECT_EQ(m_sent[0].sent, withPicture);
        if (withPicture) {
            EXPECT_EQ(m_sent[0].name, "toggle");
            EXPECT_EQ(m_sent[0].width, 20 << 16);
        }
    }
}

// Browse takes a picture file of one's own: it becomes a choice, selected, at its natural size; a file no filter
// reads is refused with message 5407 and the choice stays. OK gives the holder the file's picture.
TEST_F(ButtonPicturesTest, BrowseTakesAPictureFileAndRefusesOneNoFilterReads) {
    m_view = OpenView("Text.");
    ASSERT_NE(m_view, nullptr);
    WritePicture("pictures/face.png", 30, 20);
    WriteFile("pictures/notes.txt", "no picture");
    CGraphicHolder holder;
    CButtonPictureDlg dialog(holder, m_view);
    const int builtIn = dialog.GetChoiceCount();
    EXPECT_EQ(builtIn, 31);

    m_answer = [this](QDialog& shown) {
        dynamic_cast<CAppFileDlg&>(shown).Choose(CCharString(Path("pictures/notes.txt").c_str()), 1);
        return static_cast<int>(QDialog::Accepted);
    };
    Click(dialog, CButtonPictureDlg::CONTROL_BROWSE);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_NE(Shown()[0].find("\".txt\""), std::string::npos) << Shown()[0];
    EXPECT_EQ(dialog.GetChoiceCount(), builtIn);
    EXPECT_EQ(dialog.Pictures()->GetSelected(), 0);

    m_answer = [this](QDialog& shown) {
        dynamic_cast<CAppFileDlg&>(shown).Choose(CCharString(Path("pictures/face.png").c_str()), 0);
        return static_cast<int>(QDialog::Accepted);
    };
    Click(dialog, CButtonPictureDlg::CONTROL_BROWSE);
    EXPECT_EQ(Shown().size(), 1u);
    ASSERT_EQ(dialog.GetChoiceCount(), builtIn + 1);
    EXPECT_EQ(dialog.Pictures()->GetSelected(), builtIn);
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_TRUE(dialog.WidthEdit()->GetValueInMode(width, UNIT_TWIPS));
    ASSERT_TRUE(dialog.HeightEdit()->GetValueInMode(height, UNIT_TWIPS));
    // The file's pixels at the screen's resolution, in its proportions.
    EXPECT_NEAR(width, 30 * 15, 30);
    EXPECT_NEAR(height * 3, width * 2, 6);
    // The same file again is the same choice.
    EXPECT_TRUE(dialog.ChooseFile(CCharString(Path("pictures/face.png").c_str())));
    EXPECT_EQ(dialog.GetChoiceCount(), builtIn + 1);
    EXPECT_EQ(dialog.Pictures()->GetSelected(), builtIn);
    dialog.accept();
    ASSERT_NE(holder.GetPicture(), nullptr);
    CByteBuffer name;
    holder.GetPicture()->WritePath(name);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(name.GetData()), name.GetLength()), Path("pictures/face.png"));
}

// An external call's picture named relative to the document is found beside the document and drawn; the document
// writes the name back as it was.
TEST_F(ButtonPicturesTest, ARelativePictureIsFoundBesideItsDocument) {
    WritePicture("docs/figs/p.png", 40, 30);
    const std::string call = R"(\EXTCALL{echo}{\PICTURE{file:figs/p.png}{40pt}{30pt}{0pt}}{}{a.txt}{}{})";
    m_view = OpenView("A " + call + " b");
    ASSERT_NE(m_view, nullptr);
    m_view->OnDraw(ViewRect{0, 0, 600, 400});
    const QImage& image = m_view->GetBackingImage();
    int blue = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            blue += image.pixel(x, y) == kFaceColour ? 1 : 0;
    EXPECT_GT(blue, 200) << "the picture is drawn";
    EXPECT_NE(SavedBody().find(call), std::string::npos);
}

} // namespace
