/*
 * Lets the user choose a picture and its size for a graphic holder. m_choices owns the candidates,
 * and a position in it is also the position in the icon control, so the two are always filled
 * together through ShowChoices. Choosing a picture refreshes the natural size and sets the width,
 * whose change signal then adjusts the height. Lengths pass between the methods in twips whatever
 * unit is displayed. The holder's extents are rescaled for the dialog's lifetime, and accept
 * writes the final size and picture into it.
 */
#include "dialogs/objects/button_picture_dlg.h"

#include "app/program_messages.h"
#include "app/program_resources.h"
#include "app/program_settings.h"
#include "app/tesvik_app.h"
#include "dialogs/controls/dialog_items.h"
#include "dialogs/controls/select_icon_ctrl.h"
#include "dialogs/controls/spin_edit.h"
#include "dialogs/framework/ok_cancel_buttons.h"
#include "dialogs/objects/request_panel_parts.h"
#include "dialogs/shell/app_file_dlg.h"
#include "document/objects/graphic_holder.h"
#include "foundation/app_services.h"
#include "foundation/byte_buffer.h"
#include "foundation/doc_services.h"
#include "foundation/fixed_point.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/path_name.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "foundation/unit_value.h"
#include "view/cached_picture.h"
#include "view/image_cache.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

std::string PictureName(const CPicture& picture) {
    CByteBuffer buffer;
    picture.WritePath(buffer);
    // Takes the length from the buffer, so the written path needs no terminating zero.
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength());
}

int RememberedUnit() {
    int unit = UNIT_INCH;
    // No settings store, no stored value or a value outside the unit range all end in inches.
    if (!g_Settings ||
        !g_Settings->GetInt(SECTION_BUTTON_PICTURE, KEY_BUTTON_PICTURE_UNIT, unit, SETTINGS_LEVEL_USER_MACHINE) ||
        unit < UNIT_INCH || unit > UNIT_POINT)
        return UNIT_INCH;
    return unit;
}

} // namespace

QImage PictureImage(const CPicture& picture) {
    // A picture of another class has no cached image to show and gives a null image.
    const auto* cached = dynamic_cast<const CCachedPicture*>(&picture);
    return cached ? cached->GetCurrentImage() : QImage();
}

CButtonPictureDlg::CButtonPictureDlg(CGraphicHolder& holder, QWidget* parent) : QDialog(parent), m_holder(holder) {
    setWindowTitle(ResText(STRING_BUTTON_PICTURE_TITLE));
    auto* grid = new QGridLayout(this);
    m_pictures = Identified(new CSelectIconCtrl(this), CONTROL_PICTURES);
    m_pictures->setMinimumSize(320, 80);
    grid->addWidget(m_pictures, 0, 0, 1, 3);
    m_unit = Identified(new QComboBox(this), CONTROL_UNIT);
    auto* unitLabel = new QLabel(ResText(STRING_BUTTON_PICTURE_UNIT), this);
    unitLabel->setBuddy(m_unit);
    grid->addWidget(unitLabel, 1, 0);
    grid->addWidget(m_unit, 1, 1);
    const int ids[3] = {CONTROL_WIDTH, CONTROL_HEIGHT, CONTROL_DEPTH};
    const unsigned labels[3] = {STRING_BUTTON_PICTURE_WIDTH, STRING_BUTTON_PICTURE_HEIGHT, STRING_BUTTON_PICTURE_DEPTH};
    for (int i = 0; i < 3; ++i) {
        m_lengths[i] = Identified(new CSpinEdit(this), ids[i]);
        auto* label = new QLabel(ResText(labels[i]), this);
        label->setBuddy(m_lengths[i]);
        grid->addWidget(label, i + 2, 0);
        grid->addWidget(m_lengths[i], i + 2, 1);
        // The labels are kept because accept hands them to ReportInvalid.
        if (i == 0)
            m_widthLabel = label;
        else if (i == 1)
            m_heightLabel = label;
    }
    auto* noPicture = MakePanelButton(this, STRING_BUTTON_PICTURE_NONE, CONTROL_NO_PICTURE);
    grid->addWidget(noPicture, 2, 2);
    auto* browse = MakePanelButton(this, STRING_EXTCALL_BROWSE, CONTROL_BROWSE);
    grid->addWidget(browse, 3, 2);
    QDialogButtonBox* buttons = AddOkCancelButtons(*this);
    grid->addWidget(buttons, 5, 0, 1, 3);

    // The unit of a picture already chosen is the one it was given in; the dialog's own for a new one.
    const int unit = RememberedUnit();
    // Relies on the unit codes and the name strings running in the same order without gaps. The
    // code is stored as item data, so later reads do not depend on the position in the list.
    for (int code = UNIT_INCH; code <= UNIT_POINT; ++code)
        m_unit->addItem(ResText(static_cast<unsigned>(UNIT_NAME_INCH + code - UNIT_INCH)), code);
    m_unit->setCurrentIndex(m_unit->findData(unit));

    // Must come before the holder's extents are read below, and is paired with UndoUnitScale in
    // the destructor.
    m_holder.ApplyUnitScale();
    m_naturalWidth = m_holder.GetWidth();
    // Until another picture is chosen, the proportions kept are those of the holder's present
    // size. The total height includes the depth.
    m_naturalHeight = m_holder.GetHeight() + m_holder.GetDepth();

    // The built-in pictures by name, then the holder's own when it is none of them.
    int selected = -1;
    const std::string own = m_holder.GetPicture() ? PictureName(*m_holder.GetPicture()) : std::string();
    for (const CImageKey& set : CImageCache::GetNamedImageSet(nullptr)) {
        // The comparison ignores case, and the position is taken before the push, so it is the
        // index the new choice is about to get.
        if (!own.empty() && set.name.CompareNoCase(own.c_str()) == 0)
            selected = static_cast<int>(m_choices.size());
        m_choices.push_back(std::make_unique<CCachedPicture>(std::string(set.name.GetString())));
    }
    if (m_holder.GetPicture() && selected < 0) {
        selected = static_cast<int>(m_choices.size());
        // The dialog works on a clone, so m_choices never owns the holder's own picture.
        m_choices.push_back(m_holder.GetPicture()->Clone());
    }
    ShowChoices(std::max(selected, 0));
    // A holder without a width or height gets the picture's natural size and no depth. This has to
    // follow ShowChoices, because TakeNaturalSize reads the selected tile.
    if (m_holder.GetWidth() == 0 || m_holder.GetHeight() == 0) {
        TakeNaturalSize();
        m_holder.SetExtents(m_naturalWidth, m_naturalHeight, 0);
    }

    const int32_t values[3] = {m_holder.GetWidth(), m_holder.GetHeight() + m_holder.GetDepth(), m_holder.GetDepth()};
    for (int i = 0; i < 3; ++i) {
        // Only the depth may be negative; its range is as wide below zero as above.
        m_lengths[i]->SetValues(i == 2 ? -MAX_LENGTH : MIN_LENGTH, MAX_LENGTH, values[i], false,
                                i == 2 ? ENTRY_DECIMAL | ENTRY_NEGATIVE : ENTRY_DECIMAL, UNIT_TWIPS);
    }
    SetLengthMode(unit);

    // The handlers are attached after the fields are filled. Earlier, setting the width would have
    // recalculated the height and lost the holder's own proportions.
    m_pictures->SetNotify([this] { OnPictureChosen(); });
    connect(m_unit, &QComboBox::currentIndexChanged, this, [this] { SetLengthMode(m_unit->currentData().toInt()); });
    connect(m_lengths[0], &QLineEdit::textChanged, this, [this] { OnLengthChanged(0); });
    connect(m_lengths[1], &QLineEdit::textChanged, this, [this] { OnLengthChanged(1); });
    connect(noPicture, &QPushButton::clicked, this, [this] { ChooseNoPicture(); });
    connect(browse, &QPushButton::clicked, this, [this] { Browse(); });
}

// Rebuilds the whole list with one image per choice, null ones included, so that the indexes keep
// matching m_choices.
void CButtonPictureDlg::ShowChoices(int selected) {
    std::vector<QImage> images;
    for (const std::unique_ptr<CPicture>& choice : m_choices)
        images.push_back(PictureImage(*choice));
    m_pictures->SetItems(std::move(images), selected);
}

void CButtonPictureDlg::Browse() {
    // The file dialog starts where the picture shown is, else in the document's folder.
    const int index = m_pictures->GetSelected();
    const std::string shown =
        index >= 0 && index < GetChoiceCount() ? PictureName(*m_choices[static_cast<size_t>(index)]) : std::string();
    CAppServices* app = g_App;
    const CDocServices* active = app ? app->GetActiveDocument() : nullptr;
    const CPathName document = active ? active->GetPathName() : CPathName();
    // Only a name that starts with a slash gives its own folder. Any other name falls back to the
    // document's folder, and an unsaved or absent document gives an empty one.
    const CCharString folder = !shown.empty() && shown.front() == '/'
                                   ? CPathName::FromNative(CCharString(shown.c_str())).GetFolder().GetOsText()
                               : document.IsEmpty() ? CCharString()
                                                    : document.GetFolder().GetOsText();
    const CCharString filter =
        ResString(STRING_BUTTON_PICTURE_FILTER) + ResString(STRING_TYPESET_ALL_FILES_FILTER) + "|";
    CAppFileDlg dialog(true, CCharString("png"), folder, filter, g_MessageService.get(), this);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.DoModal() == QDialog::Accepted)
        ChooseFile(dialog.GetPathName());
}

bool CButtonPictureDlg::ChooseFile(const CCharString& path) {
    auto picture = std::make_unique<CCachedPicture>(std::string(path.GetString()));
    // Tested before m_choices is touched, so a refused file changes nothing in the dialog.
    if (PictureImage(*picture).isNull()) {
        const CCharString extension = CPathName::FromNative(path).GetExtension().GetText();
        ShowMessageFor(this, MSG_WARNING, MSG_NO_PICTURE_FILTER, extension.GetString());
        return false;
    }
    // A file chosen again is the choice it already is.
    int index = 0;
    // Stops at the first choice with the same images. Reaching the count means there is none, and
    // the new picture is appended at exactly that index.
    while (index < GetChoiceCount() && !m_choices[static_cast<size_t>(index)]->SameImages(*picture))
        ++index;
    if (index == GetChoiceCount())
        m_choices.push_back(std::move(picture));
    ShowChoices(index);
    // Called directly so that the new picture's size is taken over whether or not ShowChoices
    // notifies.
    OnPictureChosen();
    return true;
}

CButtonPictureDlg::~CButtonPictureDlg() {
    // The holder's extents go back to points whatever the answer, or when the dialog was never answered.
    m_holder.UndoUnitScale();
}

void CButtonPictureDlg::TakeNaturalSize() {
    const int index = m_pictures->GetSelected();
    QSize size;
    if (index >= 0 && index < GetChoiceCount())
        size = PictureImage(*m_choices[static_cast<size_t>(index)]).size();
    // With no selection the size is still Qt's default of -1 by -1. The height becomes 1 here, but
    // the negative width keeps the size empty, so the natural size ends as 0 by 0.
    size.setHeight(std::abs(size.height()));
    if (size.isEmpty() || !PixelsToTwips(this, size))
        size = QSize(0, 0);
    m_naturalWidth = size.width();
    m_naturalHeight = size.height();
}

void CButtonPictureDlg::OnPictureChosen() {
    // The natural size must be new before the width is shown, because OnLengthChanged scales the
    // height with it. When it is 0 by 0 the height stays as it is.
    TakeNaturalSize();
    // The width shows the new picture's, and the height follows it.
    ShowLength(0, m_naturalWidth);
}

void CButtonPictureDlg::SetLengthMode(int unit) {
    const bool points = unit == UNIT_POINT;
    // A change of unit may rewrite the texts without changing the lengths. With the signals
    // blocked, it does not make one length recalculate the other.
    const QSignalBlocker quietWidth(m_lengths[0]);
    const QSignalBlocker quietHeight(m_lengths[1]);
    for (CSpinEdit* length : m_lengths) {
        // Takes in what has been typed while the old unit still applies.
        length->ReadText();
        length->SetModeAndStepText(unit, points ? "1.0" : nullptr, points ? 0 : -1);
    }
}

// Gives 0 for a text that cannot be read, which OnLengthChanged takes as nothing to scale.
int32_t CButtonPictureDlg::LengthValue(int index) const {
    int32_t value = 0;
    return m_lengths[index]->GetValueInMode(value, UNIT_TWIPS) ? value : 0;
}

void CButtonPictureDlg::ShowLength(int index, int32_t twips) {
    m_lengths[index]->SetValue(twips, true, UNIT_TWIPS);
}

void CButtonPictureDlg::OnLengthChanged(int index) {
    if (m_guard)
        return;
    // Showing the other length emits its own change signal. Without the guard that would come back
    // here and overwrite the length being typed with a rounded one.
    m_guard = true;
    m_lengths[index]->ReadText();
    // For a natural size of 1440 by 720, a width of 2880 gives a height of 2880 * 720 / 1440 =
    // 1440.
    const int32_t value = LengthValue(index);
    // The other length keeps the picture's proportions, when it has any.
    if (index == 0 && m_naturalWidth != 0 && value != 0)
        ShowLength(1, FixMulDiv(value, m_naturalHeight, m_naturalWidth));
    else if (index == 1 && m_naturalHeight != 0 && value != 0)
        ShowLength(0, FixMulDiv(value, m_naturalWidth, m_naturalHeight));
    m_guard = false;
}

void CButtonPictureDlg::ChooseNoPicture() {
    m_noPicture = true;
    accept();
    // Reset because accept returns early on an invalid length and leaves the dialog open; a later
    // OK must store the selected picture again.
    m_noPicture = false;
}

void CButtonPictureDlg::accept() {
    if (!m_lengths[0]->Validate()) {
        m_lengths[0]->ReportInvalid(this, m_widthLabel);
        return;
    }
    for (int i = 1; i < 3; ++i) {
        if (!m_lengths[i]->Validate()) {
            m_lengths[i]->ReportInvalid(this, m_heightLabel);
            return;
        }
    }
    const int32_t width = LengthValue(0);
    const int32_t height = LengthValue(1);
    const int32_t depth = LengthValue(2);
    // The height field shows the total, so the depth is taken off: a height of 720 with a depth of
    // 120 is stored as 600 and 120.
    m_holder.SetExtents(width, height - depth, depth);
    const int selected = m_pictures->GetSelected();
    if (m_noPicture || selected < 0 || selected >= GetChoiceCount())
        m_holder.SetPicture(nullptr);
    else
        m_holder.SetPicture(m_choices[static_cast<size_t>(selected)].get());
    const int unit = m_unit->currentData().toInt();
    // Reached only after all three lengths are valid, so neither Cancel nor a refused OK changes
    // the remembered unit.
    if (g_Settings)
        g_Settings->SetInt(SECTION_BUTTON_PICTURE, KEY_BUTTON_PICTURE_UNIT, unit, SETTINGS_LEVEL_USER);
    QDialog::accept();
}
