/*
 * Implements a colour list whose entries carry a value and a name, together with the button that
 * opens the custom colour dialog. After construction, Init fills a combo and enters it in a shared
 * group; the first member reads the program's custom colours, later ones copy a member that has
 * entries. Adding or redefining a colour in one combo is passed to the others through SyncAllFrom,
 * where each rebuilds its list and tries to keep its own selection. SaveCustomColors is the step
 * that writes the named entries back to the settings.
 */
#include "dialogs/controls/color_combo.h"

#include "app/program_messages.h"
#include "app/program_resources.h"
#include "app/program_settings.h"
#include "dialogs/controls/custom_color_dlg.h"
#include "foundation/message_service.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "platform/code_pages/ansi_text.h"
#include "platform/modal/modal_seam.h"

#include <QEvent>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

constexpr int kColorRole = Qt::UserRole;
constexpr int kNameRole = Qt::UserRole + 1;
constexpr int kSampleHeight = 14;

// Created by the first Init and deleted by the destructor of the last member, so it is null while
// no initialised combo exists.
CColorComboGroup* g_ColorComboGroup = nullptr;
int g_UnnamedColorCounter = 0;
CCharString g_TransparentColorLabel;
CCharString g_UnnamedColorLabel;

// Each label is loaded once and then reused; an English text stands in when the resource cannot be
// loaded.
void LoadLabels() {
    if (g_TransparentColorLabel.IsEmpty() && !LoadResString(g_TransparentColorLabel, STRING_TRANSPARENT_COLOR))
        g_TransparentColorLabel = "Transparent";
    if (g_UnnamedColorLabel.IsEmpty() && !LoadResString(g_UnnamedColorLabel, STRING_UNNAMED_COLOR))
        g_UnnamedColorLabel = "Unnamed";
}

// The colour's name among the program's named colours, or empty; does not load them.
CCharString& ProgramColorName(CCharString& name, ColorValue color) {
    if (const CCustomColors* colors = ProgramCustomColors())
        return colors->GetName(name, color);
    name = CCharString();
    return name;
}

CCharString Trimmed(const CCharString& text) {
    CCharString trimmed = text;
    trimmed.TrimLeft();
    trimmed.TrimRight();
    return trimmed;
}

} // namespace

CCustomColors* ProgramCustomColors() {
    return CustomColorsOf(g_Settings.get());
}

// Red sits in the lowest byte: 0x8040FF gives red 255, green 64 and blue 128. Bits above the third
// byte are ignored.
QColor ColorOfValue(ColorValue color) {
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>(color >> 8 & 0xFF),
                  static_cast<int>(color >> 16 & 0xFF));
}

// The inverse of ColorOfValue; the alpha of the QColor is dropped.
ColorValue ValueOfColor(const QColor& color) {
    return static_cast<ColorValue>(color.red()) | static_cast<ColorValue>(color.green()) << 8 |
           static_cast<ColorValue>(color.blue()) << 16;
}

CColorCombo::CColorCombo(QWidget* parent, int controlId, int sampleWidth, int textOffset)
    : QComboBox(parent), m_sampleWidth(sampleWidth), m_textOffset(textOffset), m_controlId(controlId) {
    LoadLabels();
    m_button = new QPushButton(ResText(STRING_MORE_COLORS), parent);
    m_button->setVisible(parent != nullptr);
    QObject::connect(m_button.data(), &QPushButton::clicked, this, [this] { OnMoreButton(); });
    // The sample fits in the room before the text.
    if (m_sampleWidth > m_textOffset - 2)
        m_sampleWidth = std::max((m_textOffset - 2) / 2, 0);
    setIconSize(QSize(m_sampleWidth, kSampleHeight));
    setMinimumHeight(ITEM_HEIGHT);
}

CColorCombo::~CColorCombo() {
    // The button is a child of the combo's parent, not of the combo, so Qt would not delete it
    // along with the combo.
    delete m_button.data();
    if (!g_ColorComboGroup)
        return;
    auto& members = g_ColorComboGroup->m_members;
    members.erase(std::remove(members.begin(), members.end(), this), members.end());
    if (members.empty()) {
        delete g_ColorComboGroup;
        g_ColorComboGroup = nullptr;
    }
}

const CCharString& CColorCombo::TransparentLabel() {
    LoadLabels();
    return g_TransparentColorLabel;
}

const CCharString& CColorCombo::UnnamedLabel() {
    LoadLabels();
    return g_UnnamedColorLabel;
}

// Accepts an empty name, the bare label, or the label followed by digits alone, ignoring case.
// With the label "Unnamed", "unnamed12" matches, while "Unnamed 1" does not because of the space.
bool CColorCombo::IsUnnamedColorName(const CCharString& name) {
    const CCharString& label = UnnamedLabel();
    if (name.IsEmpty())
        return true;
    if (name.GetLength() < label.GetLength() || name.Left(label.GetLength()).CompareNoCase(label.GetString()) != 0)
        return false;
    for (int n = label.GetLength(); n < name.GetLength(); ++n) {
        if (!std::isdigit(static_cast<unsigned char>(name[n])))
            return false;
    }
    return true;
}

// The counter is shared by all combos and restarts at 0 with a new group, so generated names do
// not repeat while a group lives.
CCharString CColorCombo::NewUnnamedName() {
    char number[16];
    std::snprintf(number, sizeof number, "%d", g_UnnamedColorCounter++);
    return UnnamedLabel() + number;
}

// Call it once per combo: each call takes BUTTON_ROOM off the width again and adds another entry
// to the group.
bool CColorCombo::Init(ColorValue color) {
    if (m_withButton && m_button && parentWidget()) {
        const QRect whole = geometry();
        setGeometry(whole.adjusted(0, 0, -BUTTON_ROOM, 0));
        // QRect::right() is one less than left plus width, which the + 1 makes up for. The button
        // thus starts BUTTON_GAP pixels after the shortened combo ends.
        m_button->setGeometry(whole.right() - BUTTON_ROOM + BUTTON_GAP + 1, whole.top(), BUTTON_ROOM - BUTTON_GAP,
                              BUTTON_HEIGHT);
        m_button->setEnabled(isEnabled());
    }
    if (g_ColorComboGroup && !g_ColorComboGroup->m_members.empty()) {
        CCharString name;
        ProgramColorName(name, color);
        const auto source = std::find_if(g_ColorComboGroup->m_members.begin(), g_ColorComboGroup->m_members.end(),
                                         [](const CColorCombo* member) { return member->count() > 0; });
        if (source != g_ColorComboGroup->m_members.end())
            setCurrentIndex(CopyEntriesFrom(**source, name, color));
        else
            Fill(color);
    } else {
        if (!g_ColorComboGroup) {
            g_ColorComboGroup = new CColorComboGroup;
            g_UnnamedColorCounter = 0;
        }
        Fill(color);
    }
    // Joins last, so the search above cannot pick this combo as its own source.
    g_ColorComboGroup->m_members.push_back(this);
    return true;
}

// Without a selection the result is 0, which is also the value of black.
ColorValue CColorCombo::GetColor() const {
    return currentIndex() < 0 ? 0 : EntryColor(currentIndex());
}

// Writes the value as decimal parts, for example 0xFF as "255r,0g,0b".
CCharString& CColorCombo::GetColorText(CCharString& text) const {
    const ColorValue color = GetColor();
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%ur,%ug,%ub", color & 0xFF, color >> 8 & 0xFF, color >> 16 & 0xFF);
    text = buffer;
    return text;
}

// Reads the stored name, since the visible text may be in angle brackets or empty.
CCharString CColorCombo::EntryName(int index) const {
    return ToAnsi(itemData(index, kNameRole).toString());
}

ColorValue CColorCombo::EntryColor(int index) const {
    return itemData(index, kColorRole).toUInt();
}

int CColorCombo::LastEntryWith(ColorValue color) const {
    for (int index = count() - 1; index >= 0; --index) {
        if (EntryColor(index) == color)
            return index;
    }
    return -1;
}

int CColorCombo::FindText(const CCharString& text) const {
    for (int index = 0; index < count(); ++index) {
        if (EntryName(index) == text)
            return index;
    }
    return -1;
}

// The icon is empty for the transparent colour and when there is no room for a sample.
QIcon CColorCombo::Sample(ColorValue color) const {
    if (color == TRANSPARENT_COLOR || m_sampleWidth <= 0 || m_textOffset <= 2)
        return QIcon();
    QPixmap sample(m_sampleWidth, kSampleHeight);
    sample.fill(ColorOfValue(color));
    QPainter painter(&sample);
    painter.setPen(Qt::black);
    // drawRect with this pen reaches one pixel beyond the given size, so 1 is subtracted to keep
    // the right and bottom edges inside the pixmap.
    painter.drawRect(0, 0, m_sampleWidth - 1, kSampleHeight - 1);
    return QIcon(sample);
}

// A position that is negative or past the end appends. Transparent and unnamed entries are shown
// in angle brackets but stored without them, so comparisons by name work on the plain text. With a
// text offset of 2 or less no text is shown.
int CColorCombo::AddEntry(const CCharString& text, ColorValue color, int position) {
    const int index = position < 0 || position > count() ? count() : position;
    const bool marked = color == TRANSPARENT_COLOR || IsUnnamedColorName(text);
    const QString shown = marked ? "<" + FromAnsi(text) + ">" : FromAnsi(text);
    insertItem(index, Sample(color), m_textOffset > 2 ? shown : QString());
    setItemData(index, color, kColorRole);
    setItemData(index, FromAnsi(text), kNameRole);
    return index;
}

// Rebuilds the list with signals blocked, so listeners do not see the steps between. If several
// entries have the wanted colour, the last one is selected.
void CColorCombo::Fill(ColorValue color) {
    CCustomColors* colors = ProgramCustomColors();
    const bool blocked = blockSignals(true);
    clear();
    int selection = -1;
    if (m_withTransparent) {
        const int index = AddEntry(TransparentLabel(), TRANSPARENT_COLOR, -1);
        if (color == TRANSPARENT_COLOR)
            selection = index;
    }
    if (colors) {
        for (const auto& [value, name] : colors->LoadedTable()) {
            const CCharString trimmed = Trimmed(name);
            const int index = AddEntry(trimmed.IsEmpty() ? NewUnnamedName() : trimmed, value, -1);
            if (value == color)
                selection = index;
        }
    }
    // Reached when there is neither a transparent entry nor a custom colour, so that the list is
    // not left empty.
    if (count() == 0) {
        const int index = AddEntry(ResString(STRING_BLACK_COLOR), 0, -1);
        if (color == 0)
            selection = index;
    }
    bool added = false;
    // The wanted colour is missing, so it gets a generated name at the end, and the other members
    // are then given the longer list.
    if (selection < 0) {
        selection = AddEntry(NewUnnamedName(), color, -1);
        added = true;
    }
    setCurrentIndex(selection);
    blockSignals(blocked);
    if (added && g_ColorComboGroup)
        g_ColorComboGroup->SyncAllFrom(*this);
}

void CColorCombo::SelectColorNotify(ColorValue color) {
    int index = LastEntryWith(color);
    if (index < 0) {
        CCharString name;
        ProgramColorName(name, color);
        index = AddEntry(name.IsEmpty() ? NewUnnamedName() : name, color, -1);
        // Syncs before selecting: the other members take over the new entry but look for their own
        // former selection, not for this colour.
        if (g_ColorComboGroup)
            g_ColorComboGroup->SyncAllFrom(*this);
    }
    setCurrentIndex(index);
    Notify();
}

// Enters a colour so that its name and its value each lead to one entry. A known name is given the
// new value, and other entries with that value are removed. Returns false just for the reserved
// transparent label; an empty name or the bare unnamed label is replaced by a numbered one.
bool CColorCombo::AddNamedColor(const CCharString& given, ColorValue color, bool select) {
    if (given.CompareNoCase(TransparentLabel().GetString()) == 0) {
        ShowMessageFor(this, MSG_WARNING, MSG_COLOR_NAME_RESERVED, TransparentLabel().GetString());
        return false;
    }
    const CCharString name = given.IsEmpty() || given == UnnamedLabel() ? NewUnnamedName() : given;
    const bool blocked = blockSignals(true);
    int index = FindText(name);
    // The entry exists exactly as asked, so the list is unchanged and the group needs no sync.
    if (index >= 0 && EntryColor(index) == color) {
        if (select)
            setCurrentIndex(index);
        blockSignals(blocked);
        Notify();
        return true;
    }
    if (index >= 0) {
        setItemData(index, color, kColorRole);
        setItemIcon(index, Sample(color));
    }
    int firstRemoved = -1;
    // Runs backwards so that a removal does not shift the entries still to be visited. Removing
    // entry 2 moves a kept index of 5 to 4. firstRemoved ends as the lowest removed position,
    // where a new name then takes its place; if it is still -1, the entry is appended.
    for (int other = count() - 1; other >= 0; --other) {
        if (other == index || IsTransparentEntry(other) || EntryColor(other) != color)
            continue;
        removeItem(other);
        if (index > other)
            --index;
        firstRemoved = other;
    }
    if (index < 0)
        index = AddEntry(name, color, firstRemoved);
    if (select)
        setCurrentIndex(index);
    blockSignals(blocked);
    update();
    Notify();
    if (g_ColorComboGroup)
        g_ColorComboGroup->SyncAllFrom(*this);
    return true;
}

// Returns the index to select but leaves the selecting to the caller. A match by name wins over
// one by colour, so a selection follows its name when that name gets a new colour.
int CColorCombo::CopyEntriesFrom(const CColorCombo& other, const CCharString& name, ColorValue color) {
    const bool blocked = blockSignals(true);
    clear();
    int result = 0;
    if (other.count() > 0) {
        if (m_withTransparent)
            AddEntry(TransparentLabel(), TRANSPARENT_COLOR, -1);
        int byName = -1;
        int byColor = -1;
        for (int index = 0; index < other.count(); ++index) {
            // The source's transparent entry is skipped and this combo adds its own if it has that
            // option, so combos with and without it can share a group.
            if (other.IsTransparentEntry(index))
                continue;
            const CCharString text = other.EntryName(index);
            const int added = AddEntry(text, other.EntryColor(index), -1);
            if (text.CompareNoCase(name.GetString()) == 0)
                byName = added;
            else if (byName < 0 && other.EntryColor(index) == color)
                byColor = added;
        }
        // With no match the result is 0. For a combo that had the transparent entry selected this
        // is that same entry again, as it is added first.
        result = byName >= 0 ? byName : byColor >= 0 ? byColor : 0;
    }
    blockSignals(blocked);
    return result;
}

void CColorCombo::SyncFrom(const CColorCombo& other) {
    // Name and colour must be read before CopyEntriesFrom clears the list.
    const CCharString name = currentIndex() >= 0 ? EntryName(currentIndex()) : CCharString();
    const ColorValue color = GetColor();
    const int index = CopyEntriesFrom(other, name, color);
    setCurrentIndex(index);
    Notify();
}

void CColorCombo::CollectEntries(CustomColorTable& entries) const {
    for (int index = 0; index < count(); ++index) {
        // emplace does not overwrite, so if two entries share a colour the first name is kept.
        if (!IsTransparentEntry(index))
            entries.emplace(EntryColor(index), EntryName(index));
    }
}

void CColorCombo::SaveCustomColors() const {
    CCustomColors* colors = ProgramCustomColors();
    // Returning on an empty list keeps the table from being cleared and written out empty.
    if (count() == 0 || !colors)
        return;
    CustomColorTable& table = colors->Table();
    table.clear();
    for (int index = 0; index < count(); ++index) {
        const CCharString text = EntryName(index);
        // Transparent and generated names are left out, so unnamed colours do not outlast the
        // combos. As the table was cleared first, entries removed from the list disappear from the
        // settings too.
        if (text.CompareNoCase(TransparentLabel().GetString()) != 0 && !IsUnnamedColorName(text))
            table[EntryColor(index)] = text;
    }
    colors->Write();
}

void CColorCombo::OnMoreButton() {
    CustomColorTable entries;
    CollectEntries(entries);
    // The dialog receives this combo by reference along with a copy of its entries; the result of
    // the modal run is not used here.
    CCustomColorDlg dialog(*this, GetColor(), entries);
    RunModal(dialog);
}

void CColorCombo::Notify() {
    if (m_onChange)
        m_onChange();
}

void CColorCombo::changeEvent(QEvent* event) {
    QComboBox::changeEvent(event);
    // Being a sibling, the button does not inherit the combo's enabled state and has to be
    // switched along with it.
    if (event->type() == QEvent::EnabledChange && m_button)
        m_button->setEnabled(isEnabled());
}

// SyncFrom calls each member's change callback inside this loop, so a callback must not create or
// destroy a combo of the group. SyncFrom does not sync the group in turn, so an update does not
// bounce back.
void CColorComboGroup::SyncAllFrom(const CColorCombo& source) {
    for (CColorCombo* member : m_members) {
        if (member != &source)
            member->SyncFrom(source);
    }
}

void PlaceColorRow(QGridLayout& grid, int& row, QLabel* label, CColorCombo& combo) {
    label->setBuddy(&combo);
    grid.addWidget(label, row, 0);
    QPushButton* more = combo.GetButton();
    // The combo takes columns 1 and 2 when the button fills column 3, and all three when there is
    // no button.
    grid.addWidget(&combo, row, 1, 1, more ? 2 : 3);
    if (more)
        grid.addWidget(more, row, 3);
    ++row;
}
