/*
 * Fills in a TeX field, new or existing, and sends it on as one answer message. Make takes over
 * the face object and declares both panes, the constructor reads the request's slots, and
 * OnInitDialog builds the controls, fills the type list and puts the face text in its pane. From
 * then on the kind, the letter, the current picture and m_showPicture are the shared state: the
 * handlers change them, then LayOut decides what is visible and UpdateOk whether OK works. Send
 * writes the state into the same slots and closes the panel.
 */
#include "dialogs/objects/tex_field_panel.h"

#include "app/program_resources.h"
#include "dialogs/controls/display_icon_ctrl.h"
#include "dialogs/objects/button_picture_dlg.h"
#include "dialogs/objects/pipe_caption.h"
#include "dialogs/objects/request_panel_parts.h"
#include "dialogs/objects/tex_field_options_dlg.h"
#include "document/objects/doc_object.h"
#include "document/objects/object_list.h"
#include "document/objects/picture.h"
#include "document/objects/style_properties.h"
#include "document/objects/tex_button.h"
#include "foundation/app_services.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_message.h"
#include "foundation/string_ids.h"
#include "foundation/text_utilities.h"
#include "platform/code_pages/ansi_text.h"
#include "storage/style_table.h"
#include "view/tesvik_view.h"
#include "view/view_source.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <string>

namespace {

// The TeX button's object selector.
constexpr int kTexFieldSelector = 12;
// Request and answer slots.
enum : int {
    // Slot 0 is not listed: the constructor reads it directly, and a nonzero value there means an
    // existing field.
    TEX_FIELD_SLOT_KIND = 1,
    TEX_FIELD_SLOT_NUMBER = 2,
    TEX_FIELD_SLOT_LETTER = 3,
    TEX_FIELD_SLOT_CONTENT = 4,
    TEX_FIELD_SLOT_NAME = 5,
    TEX_FIELD_SLOT_FACE = 6,
};
// The style's field tags, and the tag string that names a field type's picture.
constexpr int kTexFieldTagKinds[] = {12, 0};
constexpr int kTexFieldPictureProperty = 5564;
// The caption is rebuilt in 80 bytes.
constexpr int kTexFieldCaptionLimit = 79;
// Pane 0 keeps Enter: the content may hold line breaks.
constexpr int kTexFieldPaneKeepsEnter = 2;
// Both pane kinds are fallbacks for an input that brings no entry for the pane.
constexpr int kTexFieldContentPaneKind = 198;
constexpr int kTexFieldFacePaneKind = 511;
const char kTexFieldCaptionSeparator[] = " - ";

// The caption's part for a letter other than 'b'.
QString LetterCaption(char letter) {
    // Whatever is not 't' gets the M text, 'b' included, so callers test for 'b' first.
    return ResText(letter == 't' ? STRING_TEX_FIELD_CAPTION_T : STRING_TEX_FIELD_CAPTION_M);
}

bool SameNameNoCase(const CCharString& name, unsigned id) {
    return name.CompareNoCase(ResString(id).GetString()) == 0;
}

} // namespace

CTexFieldPanel::CTexFieldPanel(CTesvikView& owner, const CCommandMessage* request, std::unique_ptr<CDocObject> face)
    : CDlgView(TEMPLATE_ID, owner, 2), m_editing(request != nullptr && request->GetUnsignedOr(0) != 0),
      m_initialFace(std::move(face)) {
    setObjectName(QString::number(TEMPLATE_ID));
    if (!request)
        return;
    // A name decides the kind alone; the kind slot counts only when the name is missing or empty.
    // With the text type's name in slot 5 and 9 in slot 1, the kind becomes 10.
    const bool named = request->GetString(TEX_FIELD_SLOT_NAME, m_name) && !m_name.IsEmpty();
    m_kind = named ? KindOfName(m_name) : request->GetUnsignedOr(TEX_FIELD_SLOT_KIND, KIND_NUMBERED);
    if (m_kind != KIND_TEXT && m_kind != KIND_TAG)
        m_kind = KIND_NUMBERED;
    m_number = static_cast<uint16_t>(request->GetUnsignedOr(TEX_FIELD_SLOT_NUMBER));
    CCharString letter;
    if (request->GetString(TEX_FIELD_SLOT_LETTER, letter) && !letter.IsEmpty())
        m_letter = letter[0];
}

CTexFieldPanel::~CTexFieldPanel() = default;

// A name that matches neither built-in type is a tag, so callers rule out an empty name before
// asking.
unsigned CTexFieldPanel::KindOfName(const CCharString& name) {
    if (SameNameNoCase(name, CTexButton::CAPTION_NUMBERED_FIELD))
        return KIND_NUMBERED;
    if (SameNameNoCase(name, CTexButton::CAPTION_TEXT_FIELD))
        return KIND_TEXT;
    return KIND_TAG;
}

std::unique_ptr<CModelessDialog> CTexFieldPanel::Make(CTesvikView& view, ModelessDialogInput& input) {
    std::unique_ptr<CDocObject> face(input.initialObject);
    input.initialObject = nullptr;
    // The field's face text comes with its request: the panel holds it from here on.
    if (CDocObject* object = nullptr;
        input.request && input.request->GetSlotType(TEX_FIELD_SLOT_FACE) == CCommandMessage::SLOT_POINTER &&
        input.request->GetPointer(TEX_FIELD_SLOT_FACE, object) && object) {
        // The slot is nulled so that the request no longer leads to an object the panel will
        // delete. The face from the slot replaces the initial object, which reset deletes.
        input.request->SetPointer(TEX_FIELD_SLOT_FACE, nullptr);
        face.reset(object);
    }
    auto panel = std::make_unique<CTexFieldPanel>(view, input.request, std::move(face));
    const ModelessPane* content = input.panes.empty() ? nullptr : &input.panes[0];
    panel->DeclarePane(PANE_CONTENT, content ? content->kind : kTexFieldContentPaneKind,
                       content && content->content ? &*content->content : nullptr);
    panel->DeclarePane(PANE_FACE, input.panes.size() > 1 ? input.panes[1].kind : kTexFieldFacePaneKind, nullptr);
    return panel;
}

// Also settles m_number and m_letter, so it must run before UpdateOk and ChooseOptions read them.
// A new field starts at 0 and 'b' whatever the request held; an existing numbered field keeps
// both.
QString CTexFieldPanel::OpeningCaption() {
    QString caption = FromAnsi(PipeField(ResString(STRING_TEX_FIELD_TITLE).GetString(), m_editing ? 1 : 0));
    if (!m_editing) {
        m_number = 0;
        m_letter = 'b';
        return caption;
    }
    if (m_kind != KIND_NUMBERED) {
        // Only the numbered type has a number and a letter.
        m_number = 0;
        m_letter = 'b';
        if (!m_name.IsEmpty())
            caption += kTexFieldCaptionSeparator + FromAnsi(m_name);
    } else if (m_letter != 'b') {
        caption += kTexFieldCaptionSeparator + LetterCaption(m_letter);
    }
    return caption.left(kTexFieldCaptionLimit);
}

// The order matters: controls and pane places come first, then the base class's step, and only
// then the work that goes through Panes().
CZJCustomDlg::InitResult CTexFieldPanel::OnInitDialog() {
    setWindowTitle(OpeningCaption());
    auto* grid = new QGridLayout(this);
    // The panel is as high as what it shows: without the picture and the face it is shorter.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    m_types = Identified(new QComboBox(this), CONTROL_TYPE);
    auto* typeLabel = new QLabel(ResText(STRING_TEX_FIELD_TYPE), this);
    typeLabel->setBuddy(m_types);
    m_options = MakePanelButton(this, STRING_TEX_FIELD_OPTIONS, CONTROL_OPTIONS);
    grid->addWidget(typeLabel, 0, 0);
    grid->addWidget(m_types, 0, 1);
    grid->addWidget(m_options, 0, 2);
    grid->addWidget(new QLabel(ResText(STRING_TEX_FIELD_CONTENT), this), 1, 0, 1, 3);
    grid->addWidget(MakePanePlace(this, PANE_CONTENT, 360, 80), 2, 0, 1, 3);
    m_faceLabel = Identified(new QLabel(ResText(STRING_TEX_FIELD_FACE), this), CONTROL_FACE_LABEL);
    m_faceButton = MakePanelButton(this, STRING_TEX_FIELD_FACE_BUTTON, CONTROL_FACE);
    grid->addWidget(m_faceLabel, 3, 0, 1, 2);
    grid->addWidget(m_faceButton, 3, 2);
    // The picture and the face text take one place.
    m_display = Identified(new CDisplayIconCtrl(this), CONTROL_PICTURE_SHOWN);
    m_display->setMinimumSize(360, 60);
    grid->addWidget(m_display, 4, 0, 1, 3);
    grid->addWidget(MakePanePlace(this, PANE_FACE, 360, 40), 4, 0, 1, 3);
    QPushButton* cancel = nullptr;
    QHBoxLayout* buttons = MakeAnswerButtonRow(this, m_ok, cancel);
    grid->addLayout(buttons, 5, 0, 1, 3);
    connect(m_ok, &QPushButton::clicked, this, [this] { Send(); });
    // Cancel closes through OnOK too; OK differs only in that Send passes the answer on first.
    connect(cancel, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_options, &QPushButton::clicked, this, [this] { ChooseOptions(); });
    connect(m_faceButton, &QPushButton::clicked, this, [this] { ToggleFace(); });

    const InitResult result = CDlgView::OnInitDialog();
    if (result == INIT_FAILED)
        return result;
    // An existing field keeps its type.
    m_types->setEnabled(!m_editing);
    FillTypes();
    ShowLinePicture(m_types->currentIndex());
    // Has to precede LayOut and UpdateOk, which read m_showPicture. A field that came with a face
    // text opens on that text even if its type has a picture.
    if (m_initialFace) {
        Panes().PutPaneList(PANE_FACE, dynamic_cast<CObjectList*>(m_initialFace.get()));
        m_initialFace.reset();
        m_showPicture = false;
    }
    // Connected only after the list is filled: OnTypeChanged takes m_name and m_kind from the
    // combo, which would lose the name of a field whose tag is not in the list.
    connect(m_types, &QComboBox::currentIndexChanged, this, [this](int line) { OnTypeChanged(line); });
    UpdateOk();
    LayOut();
    if (CTesvikView* pane = Panes().SetPaneKeyFlags(PANE_CONTENT, kTexFieldPaneKeepsEnter))
        pane->setFocus();
    return INIT_FOCUS_SET;
}

void CTexFieldPanel::FillTypes() {
    const QSignalBlocker quiet(m_types);
    m_types->addItem(ResText(CTexButton::CAPTION_NUMBERED_FIELD));
    m_numberedLine = 0;
    m_types->addItem(ResText(CTexButton::CAPTION_TEXT_FIELD));
    m_textLine = 1;
    m_pictures.resize(2);
    if (m_name.IsEmpty() && m_kind != KIND_TAG)
        m_name =
            ResString(m_kind == KIND_NUMBERED ? CTexButton::CAPTION_NUMBERED_FIELD : CTexButton::CAPTION_TEXT_FIELD);
    CTesvikView* owner = GetOwnerView();
    CDocStyleTable* styles = owner ? owner->GetSource().styles : nullptr;
    CByteBuffer names;
    std::vector<int> handles;
    // Without a style table the handles stay empty, so the loop below does not touch the null
    // pointer.
    if (styles)
        styles->ListTags(kTexFieldTagKinds, nullptr, names, 0, &handles);
    for (const int handle : handles) {
        CCharString name;
        if (handle == 0 || !styles->GetTagName(static_cast<uint16_t>(handle), name, false))
            continue;
        // A tag of a built-in type's name describes that type.
        int line = m_types->count();
        if (SameNameNoCase(name, CTexButton::CAPTION_NUMBERED_FIELD))
            line = m_numberedLine;
        else if (SameNameNoCase(name, CTexButton::CAPTION_TEXT_FIELD))
            line = m_textLine;
        else
            m_types->addItem(FromAnsi(name));
        m_pictures.resize(static_cast<size_t>(m_types->count()));
        // A new field takes the numbered type's name as the style spells it, and the panel then
        // opens on that type even if the request asked for another kind.
        if (!m_editing && line == m_numberedLine) {
            m_name = name;
            m_kind = KIND_NUMBERED;
        }
        CCharString picture;
        // The length goes along with the bytes, so a zero byte inside the string would not cut it
        // short.
        if (styles->GetTagString(static_cast<uint16_t>(handle), kTexFieldPictureProperty, picture) &&
            !picture.IsEmpty())
            m_pictures[static_cast<size_t>(line)] =
                MakePicture(PictureMakerOf(owner->GetAppServices()),
                            std::string(picture.GetString(), static_cast<size_t>(picture.GetLength())));
    }
    // Stays -1 for a tag the style does not list: the combo then shows no choice, while m_name and
    // m_kind keep what the request gave and are sent that way.
    int selected = -1;
    if (m_kind == KIND_NUMBERED) {
        selected = m_numberedLine;
    } else if (m_kind == KIND_TEXT) {
        selected = m_textLine;
    } else {
        for (int line = m_textLine + 1; line < m_types->count() && selected < 0; ++line)
            if (ToAnsi(m_types->itemText(line)).CompareNoCase(m_name.GetString()) == 0)
                selected = line;
    }
    m_types->setCurrentIndex(selected);
}

// The picture has to change before LayOut and UpdateOk, since both ask the holder for it.
void CTexFieldPanel::OnTypeChanged(int line) {
    m_kind = line == m_numberedLine ? KIND_NUMBERED : line == m_textLine ? KIND_TEXT : KIND_TAG;
    m_name = ToAnsi(m_types->currentText());
    ShowLinePicture(line);
    LayOut();
    UpdateOk();
}

// The holder gets a plain pointer and m_pictures goes on owning the picture, so an entry must not
// be freed while it is shown. A line out of range, such as -1, shows none.
void CTexFieldPanel::ShowLinePicture(int line) {
    const bool known = line >= 0 && line < static_cast<int>(m_pictures.size());
    m_holder.SetPicture(known ? m_pictures[static_cast<size_t>(line)].get() : nullptr);
    const CPicture* picture = m_holder.GetPicture();
    m_display->SetContent(picture ? PictureImage(*picture) : QImage());
}

// Derives the visible parts from whether the type has a picture and from m_showPicture, and
// changes neither. Without a picture and with m_showPicture true, both the picture and the face
// pane are hidden.
void CTexFieldPanel::LayOut() {
    const bool picture = m_holder.GetPicture() != nullptr;
    m_faceButton->setVisible(picture);
    if (picture)
        m_faceButton->setText(
            FromAnsi(PipeField(ResString(STRING_TEX_FIELD_FACE_BUTTON).GetString(), m_showPicture ? 1 : 0)));
    m_display->setVisible(picture && m_showPicture);
    if (picture && m_showPicture)
        m_display->viewport()->update();
    // A face text the field came with stays in view, and is sent, under a type without a picture too: the field
    // would otherwise lose it unseen.
    const bool faceText = !m_showPicture;
    ShowPanePlace(*this, PANE_FACE, faceText);
    m_faceLabel->setVisible(picture || faceText);
    m_options->setEnabled(m_kind == KIND_NUMBERED);
    // The layout is recomputed before the frame adjusts, so that the new size follows the rows
    // just shown or hidden.
    if (CDlgFrameWnd* frame = GetHostFrame()) {
        layout()->activate();
        frame->adjustSize();
    }
}

// Hiding the face pane does not empty it, so switching back shows the same text again.
void CTexFieldPanel::ToggleFace() {
    m_showPicture = !m_showPicture;
    LayOut();
    UpdateOk();
}

void CTexFieldPanel::OnPaneChanged(int) {
    UpdateOk();
}

// Content is required, except that a numbered field with the letter 'm' may go without it, and
// then an empty face text does not matter either. Otherwise a type with a picture, switched to
// face text, needs that text. For a type without a picture an empty face pane does not block OK.
void CTexFieldPanel::UpdateOk() {
    if (!m_ok)
        return;
    bool enabled = !Panes().IsPaneEmpty(PANE_CONTENT);
    if (m_kind == KIND_NUMBERED && m_letter == 'm')
        enabled = true;
    else if (m_holder.GetPicture() && !m_showPicture && Panes().IsPaneEmpty(PANE_FACE))
        enabled = false;
    m_ok->setEnabled(enabled);
}

// Works on copies, so leaving the options without OK changes neither value.
void CTexFieldPanel::ChooseOptions() {
    uint16_t number = m_number;
    char letter = m_letter;
    if (!CTexFieldOptionsDlg::Choose(number, letter, this))
        return;
    m_number = number;
    if (letter != m_letter) {
        QWidget* host = GetHostFrame() ? static_cast<QWidget*>(GetHostFrame()) : this;
        QString caption = host->windowTitle().left(kTexFieldCaptionLimit);
        // Going from 't' to 'm' cuts the title at the separator before the new part is added. From
        // 'b' there is nothing to cut, and to 'b' nothing is added.
        if (m_letter != 'b') {
            const int separator = caption.indexOf(kTexFieldCaptionSeparator);
            if (separator >= 0)
                caption.truncate(separator);
        }
        if (letter != 'b')
            caption += kTexFieldCaptionSeparator + LetterCaption(letter);
        host->setWindowTitle(caption.left(kTexFieldCaptionLimit));
        m_letter = letter;
    }
    UpdateOk();
}

void CTexFieldPanel::Send() {
    // Send can be called without the button, so it repeats the button's condition itself; the
    // closing test stops a second answer.
    if (IsClosing() || !m_ok->isEnabled())
        return;
    CByteBuffer content;
    Panes().GetPaneRecords(PANE_CONTENT, content);
    std::unique_ptr<CObjectList> face;
    if (!m_showPicture && !Panes().IsPaneEmpty(PANE_FACE))
        face = Panes().GetPaneText(PANE_FACE);
    CCommandMessage answer = MakePanelAnswer(*this, m_editing, kTexFieldSelector);
    answer.SetUnsigned(TEX_FIELD_SLOT_KIND, m_kind);
    if (m_kind == KIND_NUMBERED) {
        // Number 0 means none, so its slot is left unset. The letter is a single char without a
        // terminating zero, hence the explicit length 1.
        if (m_number != 0)
            answer.SetUnsigned(TEX_FIELD_SLOT_NUMBER, m_number);
        answer.SetString(TEX_FIELD_SLOT_LETTER, CCharString(&m_letter, 1));
    }
    answer.SetBytes(TEX_FIELD_SLOT_CONTENT, content.GetData(), static_cast<int>(content.GetLength()));
    answer.SetString(TEX_FIELD_SLOT_NAME, m_name);
    // The answer gets a plain pointer while face keeps the ownership, so the list lives until Send
    // returns, after the answer has gone out.
    if (face)
        answer.SetPointer(TEX_FIELD_SLOT_FACE, face.get());
    SendPanelAnswer(*this, answer);
    OnOK();
}
