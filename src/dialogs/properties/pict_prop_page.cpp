/*
 * Edits a picture frame through two axis objects, one across and one down, that hold crop, scale
 * and size together. The eight length fields are views of these axes: a typed value goes to its
 * axis, and the axis then rewrites the fields that depend on it. Fields whose text is not yet
 * applied have a bit in m_pending, and m_updating keeps the page's own writes from being taken for
 * typing. The record is read when the page is built or finds the frame changed, and lengths, flags
 * and unit go back to it only when the page is left with every entry accepted.
 */
#include "dialogs/properties/pict_prop_page.h"

#include "app/program_messages.h"
#include "app/program_resources.h"
#include "dialogs/controls/spin_edit.h"
#include "dialogs/controls/unit_combo.h"
#include "dialogs/properties/margin_page.h"
#include "dialogs/properties/page_controls.h"
#include "dialogs/properties/picture_path_check.h"
#include "foundation/message_service.h"
#include "foundation/string_ids.h"
#include "foundation/unit_value.h"
#include "graphics/frames/frame_object.h"
#include "graphics/frames/frame_placement.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cstdlib>
#include <limits>

namespace {

// The record's 16.16 TeX points and the axes' whole twips.
constexpr int32_t kFinePerTwip = 256;

// Rounds to the nearest twip, halves away from zero: 384 fine units give (384 + 128) / 256 = 2,
// and -384 gives -2. Division alone would cut towards zero.
int32_t PointsToTwips(int32_t points) {
    const int32_t fine = TexPointsToFineTwips(points);
    return (fine < 0 ? fine - kFinePerTwip / 2 : fine + kFinePerTwip / 2) / kFinePerTwip;
}

int32_t TwipsToPoints(int32_t twips) {
    return FineTwipsToTexPoints(twips * kFinePerTwip);
}

// The numbers double as offsets for control ids, label ids and label strings, so the order must
// match theirs. Even numbers belong to the horizontal axis and odd ones to the vertical, which
// IsVertical and ShowAxis rely on.
enum : int { CROP_X_START, CROP_Y_END, CROP_X_END, CROP_Y_START, SCALE_X, SCALE_Y, SIZE_X, SIZE_Y };

bool IsVertical(int n) {
    return (n & 1) != 0;
}

bool IsPercentage(int n) {
    return n == SCALE_X || n == SCALE_Y;
}

// A percentage as typed, a whole number that may lie past what the field's range shows.
bool ReadPercentage(const QString& text, int32_t& value) {
    bool ok = false;
    const qlonglong number = text.trimmed().toLongLong(&ok);
    if (!ok)
        return false;
    constexpr qlonglong largest = std::numeric_limits<int32_t>::max();
    // Clamped rather than refused: 5000000000 becomes 2147483647, and the axis limits it further.
    // Text that is no whole number, or too large for 64 bits, has already failed.
    value = static_cast<int32_t>(number > largest ? largest : number < -largest ? -largest : number);
    return true;
}

} // namespace

// The record is held by reference and must outlive the page.
CPictPropPage::CPictPropPage(CFramePlacement& record, void* picture)
    : CZJPropertyPage(TEMPLATE, STRING_PICTURE_PAGE), m_record(record), m_picture(picture) {
    InitAxes();
}

void CPictPropPage::InitAxes() {
    m_flags = m_record.m_displayFlags;
    // A unit outside the known range becomes inches, so that m_unit - 1 stays usable as the combo
    // index.
    m_unit = m_record.m_unit >= UNIT_INCH && m_record.m_unit <= UNIT_POINT ? m_record.m_unit : int{UNIT_INCH};
    m_x.Init(PointsToTwips(m_record.m_naturalWidth), m_record.GetMinWidth(), m_record.GetMaxWidth(),
             m_record.m_cropLeft, m_record.m_cropRight, PointsToTwips(m_record.m_shownWidth));
    // The vertical axis starts at the bottom, so the bottom crop is passed as its start and the
    // top crop as its end.
    m_y.Init(PointsToTwips(m_record.m_naturalHeight), m_record.GetMinHeight(), m_record.GetMaxHeight(),
             m_record.m_cropBottom, m_record.m_cropTop, PointsToTwips(m_record.m_shownHeight));
}

void CPictPropPage::MakeControls() {
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    m_unitCombo = new CUnitCombo(this);
    m_unitCombo->setObjectName(QString::number(UNIT_ID));
    form->addRow(ResText(STRING_PAGE_UNITS), m_unitCombo);
    for (int n = 0; n < LENGTH_COUNT; ++n) {
        m_lengths[n] = MakePageSpin(this, FIRST_LENGTH_ID + n);
        // The string ids of the eight labels must be consecutive and in the order of the control
        // numbers.
        m_labels[n] = MakePageLabel(this, STRING_PICTURE_CROP_LEFT + static_cast<unsigned>(n), FIRST_LABEL_ID + n);
        m_labels[n]->setBuddy(m_lengths[n]);
        form->addRow(m_labels[n], SpinCell(m_lengths[n]));
    }
    m_natural[0] = MakePageValue(this, NATURAL_WIDTH_ID);
    m_natural[1] = MakePageValue(this, NATURAL_HEIGHT_ID);
    form->addRow(ResText(STRING_PICTURE_NATURAL_WIDTH), m_natural[0]);
    form->addRow(ResText(STRING_PICTURE_NATURAL_HEIGHT), m_natural[1]);
    auto* group = new QButtonGroup(this);
    for (int n = 0; n < 3; ++n) {
        // Gives the ids 6074, 6075 and 6076 for natural size, whole picture and other.
        m_size[n] = MakePageRadio(this, STRING_PICTURE_NATURAL_SIZE + static_cast<unsigned>(n), NATURAL_ID + n);
        group->addButton(m_size[n]);
        layout->addWidget(m_size[n]);
    }
    m_keepAspect = MakePageCheck(this, STRING_PICTURE_KEEP_ASPECT, ASPECT_ID);
    layout->addWidget(m_keepAspect);
    auto* fileRow = new QHBoxLayout;
    m_file = MakePageEdit(this, FILE_ID);
    auto* fileLabel = MakePageLabel(this, STRING_PICTURE_FILE_NAME);
    fileLabel->setBuddy(m_file);
    fileRow->addWidget(fileLabel);
    fileRow->addWidget(m_file);
    layout->addLayout(fileRow);
    layout->addStretch();
}

void CPictPropPage::OnInitDialog() {
    MakeControls();
    m_updating = true;
    m_unitCombo->Fill(m_unit - 1);
    const auto lengthEntries = static_cast<uint16_t>(ENTRY_DECIMAL | ENTRY_ABOVE_MAX | ENTRY_BELOW_MIN);
    for (int n = 0; n < LENGTH_COUNT; ++n) {
        const CPictureAxis& axis = GetAxis(IsVertical(n));
        CSpinEdit& field = *m_lengths[n];
        if (IsPercentage(n)) {
            // The range only steers the spin control; the axis holds a typed value within the limits.
            const int32_t low = CPictureAxis::MulDiv(axis.GetMin(), 100, axis.GetNatural()) - 1;
            // On a natural size of 2000 twips, limits of 200 and 4000 are 10 and 200 percent, so
            // the field's range becomes 9 to 201.
            const int32_t high = CPictureAxis::MulDiv(axis.GetMax(), 100, axis.GetNatural()) + 1;
            field.SetValues(low, high, AxisValue(n), false, ENTRY_ABOVE_MAX | ENTRY_BELOW_MIN, UNIT_TWIPS);
        } else {
            const bool crop = n < SCALE_X;
            const int32_t low = crop ? -int32_t{CROP_LIMIT} : axis.GetMin();
            const int32_t high = crop ? int32_t{CROP_LIMIT} : axis.GetMax();
            // Crop fields run from -31680 to 31680 and are the only ones to accept a minus sign;
            // sizes take the limits of their axis.
            field.SetValues(low, high, AxisValue(n), false,
                            static_cast<uint16_t>(lengthEntries | (crop ? int{ENTRY_NEGATIVE} : 0)), m_unit);
            CMarginPage::ShowInUnit(field, m_unit);
        }
        // The filter reports when the field loses focus, which is when a value still pending gets
        // applied.
        field.installEventFilter(this);
        // Connected after the field has been filled, so its first value does not count as typing.
        connect(&field, &QLineEdit::textChanged, this, [this, n] { OnLengthChanged(n); });
    }
    ShowNaturalSizes();
    m_keepAspect->setChecked(m_flags & FRAME_KEEP_ASPECT);
    m_file->setText(QString::fromStdString(m_record.GetFilePath()));
    // CheckFileName skips an unmodified field, so a path nobody touched is never checked or
    // written.
    m_file->setModified(false);
    m_file->setEnabled(!(m_record.m_fileFlags & FILE_NAME_FIXED));
    m_updating = false;
    UpdateSizeRadio();
    // These handlers listen to clicked, which setChecked does not emit; UpdateSizeRadio can
    // therefore move the mark without resizing the picture. The third radio has no handler, as it
    // only reports a state.
    connect(m_size[0], &QRadioButton::clicked, this, [this] { OnNatural(); });
    connect(m_size[1], &QRadioButton::clicked, this, [this] { OnWholePicture(); });
    connect(m_keepAspect, &QCheckBox::clicked, this, [this] { OnKeepAspect(); });
    // The activated signal comes from the user's choice alone, so setting the index in OnSetActive
    // does not come back here.
    connect(m_unitCombo, &QComboBox::activated, this, [this] { OnUnitChange(); });
}

int32_t CPictPropPage::AxisValue(int n) const {
    switch (n) {
    case CROP_X_START:
        return m_x.GetCropStartLength();
    case CROP_Y_END:
        return m_y.GetCropEndLength();
    case CROP_X_END:
        return m_x.GetCropEndLength();
    case CROP_Y_START:
        return m_y.GetCropStartLength();
    case SCALE_X:
        return m_x.GetPercent();
    case SCALE_Y:
        return m_y.GetPercent();
    case SIZE_X:
        return m_x.GetVisible();
    default:
        return m_y.GetVisible();
    }
}

void CPictPropPage::ShowLength(int n) {
    // The old flag is put back rather than cleared, so a call made during a larger update leaves
    // that update guarded.
    const bool updating = m_updating;
    m_updating = true;
    m_lengths[n]->SetValue(AxisValue(n), true, 0);
    m_lengths[n]->setModified(false);
    m_updating = updating;
}

void CPictPropPage::ShowAxis(bool vertical, int except) {
    // Steps by two to stay on one axis: 1, 3, 5, 7 for the vertical. An `except` of -1 matches no
    // field.
    for (int n = vertical ? 1 : 0; n < LENGTH_COUNT; n += 2) {
        if (n != except)
            ShowLength(n);
    }
}

void CPictPropPage::ShowAll() {
    ShowAxis(false, -1);
    ShowAxis(true, -1);
    // Every field has just been overwritten from the axes, so no typed text is left to apply.
    m_pending = 0;
}

void CPictPropPage::ShowNaturalSizes() {
    const int32_t sizes[2] = {m_x.GetNatural(), m_y.GetNatural()};
    for (int n = 0; n < 2; ++n) {
        // A natural size of 0 means that it is not known.
        if (sizes[n] == 0) {
            m_natural[n]->setText(ResText(STRING_SIZE_UNKNOWN));
            continue;
        }
        CUnitValue value;
        value.Set(sizes[n], UNIT_TWIPS);
        CCharString text;
        value.FormatWithUnit(text, m_unit, m_unit == UNIT_POINT ? 0 : 2);
        m_natural[n]->setText(QString::fromLatin1(text.GetString()));
    }
}

bool CPictPropPage::ReadLength(int n, int32_t& value) const {
    CSpinEdit& field = *m_lengths[n];
    // Percentages bypass the field's own range check, so a value past the range still reaches the
    // axis, which limits it.
    if (IsPercentage(n))
        return ReadPercentage(field.text(), value);
    // The text as shown now: a value written by the program leaves the field unmodified.
    return field.ReadText() && field.GetValue(value);
}

// Carries one field's value to the axes. A tentative call, made while typing, gives up without a
// trace when the text is unreadable or a limit is met; a committed one puts back the old value or
// accepts the limited one.
void CPictPropPage::Apply(int n, bool committed) {
    int32_t value = 0;
    if (!ReadLength(n, value)) {
        if (committed) {
            ShowLength(n);
            m_pending &= static_cast<uint16_t>(~(1u << n));
        }
        return;
    }
    const bool vertical = IsVertical(n);
    const bool keep = m_keepAspect->isChecked();
    // The work is done on copies of both axes, because keeping the aspect changes the other one
    // too. Returning early then leaves the page's state as it was.
    CPictureAxis x = m_x;
    CPictureAxis y = m_y;
    CPictureAxis& axis = vertical ? y : x;
    CPictureAxis& other = vertical ? x : y;
    int answer = 0;
    switch (n) {
    // Crops touch their own axis only, whether or not the aspect is kept.
    case CROP_X_START:
    case CROP_Y_START:
        answer = axis.SetCropStart(value);
        break;
    case CROP_X_END:
    case CROP_Y_END:
        answer = axis.SetCropEnd(value);
        break;
    case SCALE_X:
    case SCALE_Y: {
        int32_t scale = CPictureAxis::PercentToScale(value);
        answer = keep ? axis.SetScaleKeepAspect(scale, other) : axis.SetScale(scale);
        break;
    }
    default:
        answer = keep ? axis.SetVisibleSizeKeepAspect(value, other) : axis.SetVisibleSize(value);
        break;
    }
    // A number half typed may be below the minimum, such as the 1 of 150. It is dropped here, and
    // its pending bit stays set for a later commit.
    if (!committed && answer != 0)
        return;
    m_x = x;
    m_y = y;
    // The edited field is rewritten only when the axis held the value at a limit. Otherwise its
    // text stays as typed, since a rewrite would disturb the cursor.
    const bool rewriteEdited = committed && (answer & (CPictureAxis::HELD_MAX | CPictureAxis::HELD_MIN));
    ShowAxis(vertical, rewriteEdited ? -1 : n);
    if (keep && n >= SCALE_X)
        ShowAxis(!vertical, -1);
    m_pending &= static_cast<uint16_t>(~(1u << n));
}

void CPictPropPage::OnLengthChanged(int n) {
    if (m_updating)
        return;
    // Set before Apply, which clears the bit again once the value has been taken.
    m_pending |= static_cast<uint16_t>(1u << n);
    // While a spin button is held the field's own control has the mouse: each step counts.
    QWidget* grabber = QWidget::mouseGrabber();
    Apply(n, grabber != nullptr && grabber != m_lengths[n]);
    UpdateSizeRadio();
}

void CPictPropPage::OnLengthLeft(int n) {
    if (!(m_pending & (1u << n)))
        return;
    Apply(n, true);
    UpdateSizeRadio();
}

bool CPictPropPage::eventFilter(QObject* watched, QEvent* event) {
    // Of the watched objects, only the length fields lead to a commit. The event is still handed
    // on to the base class below.
    if (event->type() == QEvent::FocusOut) {
        for (int n = 0; n < LENGTH_COUNT; ++n) {
            if (watched == m_lengths[n])
                OnLengthLeft(n);
        }
    }
    return CZJPropertyPage::eventFilter(watched, event);
}

// Chooses the radio from the axes. Uncropped and within 19 twips of the record's shown size means
// natural or whole picture, told apart by both percentages being 100: against 2880 twips, 2899
// still fits and 2900 does not. The rest is other.
void CPictPropPage::UpdateSizeRadio() {
    const bool fits = m_x.IsUncropped() && m_y.IsUncropped() &&
                      std::abs(m_x.GetVisible() - PointsToTwips(m_record.m_shownWidth)) <= SIZE_SLACK &&
                      std::abs(m_y.GetVisible() - PointsToTwips(m_record.m_shownHeight)) <= SIZE_SLACK;
    if (!fits)
        m_size[2]->setChecked(true);
    else
        m_size[m_x.GetPercent() == 100 && m_y.GetPercent() == 100 ? 0 : 1]->setChecked(true);
}

void CPictPropPage::OnNatural() {
    int answer = m_x.ResetNatural();
    // The height is reset only if the width met no limit.
    if (answer == 0)
        answer = m_y.ResetNatural();
    if (answer != 0) {
        m_size[2]->setChecked(true);
        // Natural size lies outside the frame's limits, so the choice is switched off.
        m_size[0]->setEnabled(false);
    } else {
        m_size[0]->setChecked(true);
    }
    ShowAll();
}

void CPictPropPage::OnWholePicture() {
    CPictureAxis x = m_x;
    CPictureAxis y = m_y;
    // The crop is removed first, so that the sizes set next span the whole picture.
    x.Uncrop();
    y.Uncrop();
    int32_t width = PointsToTwips(m_record.m_shownWidth);
    int32_t height = PointsToTwips(m_record.m_shownHeight);
    x.SetVisibleSize(width);
    y.SetVisibleSize(height);
    // Without the aspect kept, each axis is fitted to the frame by itself and the two percentages
    // may differ.
    if (m_keepAspect->isChecked()) {
        // The axis that needs the smaller scale decides; the other keeps the frame's size, its span past the
        // picture if need be.
        if (x.CompareScale(y) == 1) {
            int32_t size = x.GetVisible();
            x.SetVisibleSizeKeepAspect(size, y);
            y.SetVisibleSpan(height, CPictureAxis::KEEP_START);
        } else {
            int32_t size = y.GetVisible();
            y.SetVisibleSizeKeepAspect(size, x);
            x.SetVisibleSpan(width, CPictureAxis::KEEP_START);
        }
    }
    m_x = x;
    m_y = y;
    ShowAll();
}

// Turning the option on brings both scales to the smaller percentage: with 80 across and 50 down,
// both go to 50. Turning it off, or a percentage that cannot be read, changes only the flag.
void CPictPropPage::OnKeepAspect() {
    const bool keep = m_keepAspect->isChecked();
    m_flags = keep ? m_flags | FRAME_KEEP_ASPECT : m_flags & ~uint32_t{FRAME_KEEP_ASPECT};
    int32_t across = 0;
    int32_t down = 0;
    if (!keep || !ReadPercentage(m_lengths[SCALE_X]->text(), across) ||
        !ReadPercentage(m_lengths[SCALE_Y]->text(), down))
        return;
    if (across != down) {
        int32_t scale = CPictureAxis::PercentToScale(across < down ? across : down);
        if (across < down)
            m_y.SetScaleKeepAspect(scale, m_x);
        else
            m_x.SetScaleKeepAspect(scale, m_y);
    }
    ShowAll();
}

void CPictPropPage::OnUnitChange() {
    const int unit = m_unitCombo->GetUnit();
    if (unit == m_unit)
        return;
    m_unit = unit;
    ShowUnit();
}

void CPictPropPage::ShowUnit() {
    // Rewriting the fields in another unit changes their text but not the axes, so it must not
    // count as typing.
    const bool updating = m_updating;
    m_updating = true;
    for (int n = 0; n < LENGTH_COUNT; ++n) {
        if (!IsPercentage(n))
            CMarginPage::ShowInUnit(*m_lengths[n], m_unit);
    }
    m_updating = updating;
    ShowNaturalSizes();
}

void CPictPropPage::OnSetActive() {
    if (!HasWindow())
        return;
    // Another page may have changed the frame's size.
    if (m_record.m_changeMask & CFramePlacement::CHANGE_PARTS) {
        // Comes first because it reloads the unit and flags that the following steps show. It also
        // replaces whatever the axes held before.
        InitAxes();
        m_unitCombo->setCurrentIndex(m_unit - 1);
        ShowUnit();
        m_keepAspect->setChecked(m_flags & FRAME_KEEP_ASPECT);
        ShowAll();
    }
    UpdateSizeRadio();
}

bool CPictPropPage::OnKillActive() {
    if (!HasWindow())
        return true;
    for (int n = 0; n < LENGTH_COUNT; ++n) {
        // The page can be left while a field keeps the focus, for instance by a key, and then no
        // focus event has committed it.
        if (m_lengths[n]->hasFocus())
            OnLengthLeft(n);
    }
    // All pending fields are tested before the next loop applies any, so an unreadable one keeps
    // the page open with the others still untouched.
    for (int n = 0; n < LENGTH_COUNT; ++n) {
        int32_t value = 0;
        if ((m_pending & (1u << n)) && !ReadLength(n, value)) {
            // The lengths name their unit in the report, the crop at the left and the percentages do not.
            if (n == CROP_X_START || IsPercentage(n))
                m_lengths[n]->ReportInvalid(this, m_labels[n]);
            else
                m_lengths[n]->ReportInvalidEx(this, m_labels[n]);
            return false;
        }
    }
    for (int n = 0; n < LENGTH_COUNT; ++n) {
        if (m_pending & (1u << n))
            Apply(n, true);
    }
    m_pending = 0;
    // The file name can still keep the page open, so the lengths are written only after it has
    // passed.
    if (!CheckFileName())
        return false;
    WriteRecord();
    return true;
}

bool CPictPropPage::CheckFileName() {
    if (!m_file->isModified())
        return true;
    std::string name = m_file->text().trimmed().toStdString();
    // An empty name skips the checks and is stored as it is.
    if (!name.empty()) {
        if (name.find_first_of("#$%{}\"") != std::string::npos) {
            ShowMessageFor(this, MSG_INFO, MSG_INVALID_KEY);
            m_file->setFocus();
            return false;
        }
        const std::string& required = m_record.m_requiredExtension;
        const QString suffix = QFileInfo(QString::fromStdString(name)).suffix();
        if (!required.empty() &&
            QString::compare("." + suffix, QString::fromStdString(required), Qt::CaseInsensitive) != 0) {
            ShowMessageFor(this, MSG_INFO, MSG_PICTURE_EXTENSION_REQUIRED, required.c_str());
            // With ".eps" required, "plot.png" has the suffix "png", and 8 - 3 - 1 leaves the stem
            // "plot", offered as "plot.eps".
            const std::string stem = suffix.isEmpty() ? name : name.substr(0, name.size() - suffix.size() - 1);
            m_file->setText(QString::fromStdString(stem + required));
            // setText clears the modified mark. It is set again so that the proposed name is
            // checked and stored at the next attempt.
            m_file->setModified(true);
            m_file->setFocus();
            return false;
        }
        if (m_picture && !AcceptPicturePath(name)) {
            m_file->setText(QString::fromStdString(m_record.GetFilePath()));
            // The record's own path is back in the field, so it needs no check when the page is
            // left again.
            m_file->setModified(false);
            m_file->setFocus();
            return false;
        }
    }
    m_record.SetFilePath(name);
    m_record.m_changeMask |= CFramePlacement::CHANGE_FILE;
    m_file->setModified(false);
    return true;
}

bool CPictPropPage::AcceptPicturePath(const std::string& path) {
    const PicturePathCheck check = CheckPicturePath(path);
    switch (check.problem) {
    case PATH_FREE:
        return true;
    case PATH_EXISTS:
        // A picture that is there is what the frame shows; one that is read-only is made writable for its
        // program only with leave.
        if (!check.readOnly)
            return true;
        if (ShowMessageFor(this, MSG_YESNO, MSG_FILE_READ_ONLY, path.c_str()) != ANSWER_YES)
            return false;
        if (MakeOwnerWritable(path))
            return true;
        ShowMessageFor(this, MSG_WARNING, MSG_NOT_MADE_WRITABLE, path.c_str());
        return false;
    case PATH_FOLDER_MISSING:
        // The folder is made only after a yes, and a failure to make it refuses the path.
        return ShowMessageFor(this, MSG_YESNO, MSG_CREATE_FOLDER, check.place.c_str()) == ANSWER_YES &&
               CreatePictureFolder(check.place);
    case PATH_MOUNT_UNAVAILABLE:
        ShowMessageFor(this, MSG_WARNING, MSG_MOUNT_UNAVAILABLE, check.place.c_str());
        return false;
    }
    return false;
}

void CPictPropPage::WriteRecord() {
    uint16_t changes = 0;
    const int32_t shown[2] = {TwipsToPoints(m_x.GetVisible()), TwipsToPoints(m_y.GetVisible())};
    // The outer size moves by the same difference as the shown one, which keeps the space around
    // the picture: shown 100 to 120 takes an outer 110 to 130.
    int32_t* recordShown[2] = {&m_record.m_shownWidth, &m_record.m_shownHeight};
    int32_t* outer[2] = {&m_record.m_width, &m_record.m_height};
    for (int n = 0; n < 2; ++n) {
        // Only a change of the twips shown counts: the round trip through twips must not move a size.
        if (PointsToTwips(*recordShown[n]) == PointsToTwips(shown[n]))
            continue;
        *outer[n] += shown[n] - *recordShown[n];
        *recordShown[n] = shown[n];
        changes |= 0x000C;
    }
    // The order is left, top, right, bottom, which on the upward vertical axis means its end
    // before its start.
    if (m_record.SetCropRect(m_x.GetStart(), m_y.GetEnd(), m_x.GetEnd(), m_y.GetStart()))
        changes |= 0x0008;
    const uint32_t keep = m_flags & FRAME_KEEP_ASPECT;
    if ((m_record.m_displayFlags & FRAME_KEEP_ASPECT) != keep) {
        // Only the aspect bit is replaced; the record's other display flags keep their present
        // values.
        m_record.m_displayFlags = (m_record.m_displayFlags & ~uint32_t{FRAME_KEEP_ASPECT}) | keep;
        changes |= 0x0008;
    }
    if (m_record.m_unit != m_unit) {
        m_record.m_unit = static_cast<uint16_t>(m_unit);
        changes |= 0x000C;
    }
    // Added to the mask, so changes noted earlier stay marked.
    m_record.m_changeMask |= changes;
}
