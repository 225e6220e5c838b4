/*
 * Lets the user choose the following tag and the visibility of one tag, working on a copy of its
 * look. The tag's kind, read once in the constructor, decides which of the two controls can be
 * used, and accept() relies on the same kind when it writes back. What cannot be chosen for a kind
 * is shown disabled.
 */
#include "dialogs/properties/tag_next_dlg.h"

#include "app/program_resources.h"
#include "foundation/byte_buffer.h"
#include "foundation/string_ids.h"
#include "platform/code_pages/ansi_text.h"
#include "storage/style_table.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>
#include <cstring>
#include <vector>

namespace {

enum : int { KIND_PARAGRAPH = 3, KIND_HEADING = 4, KIND_FIELD = 12 };

// The first entry that begins with the text, ignoring case; -1 when none does.
int FirstEntryStartingWith(const QComboBox& box, const QString& text) {
    // A prefix is enough, so a name that accept() had to cut to the record's size still finds its
    // entry. The order of the list matters: "Body" finds "Body Text" if that comes before "Body".
    for (int i = 0; i < box.count(); ++i) {
        if (box.itemText(i).startsWith(text, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

} // namespace

CTagNextDlg::CTagNextDlg(CDocStyleTable& styles, int tag, const TagLook& edit, QWidget* parent)
    : QDialog(parent), m_edit(edit), m_kind(styles.GetTagKind(tag)), m_next(new QComboBox(this)),
      m_shown(new QCheckBox(ResText(STRING_TAG_SHOWN), this)) {
    setWindowTitle(ResText(STRING_TAG_NEXT_TITLE));
    m_next->setObjectName(QString::number(NEXT_TAG_ID));
    m_shown->setObjectName(QString::number(SHOWN_ID));
    auto* label = new QLabel(ResText(STRING_TAG_NEXT_LABEL), this);
    label->setBuddy(m_next);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_next);
    layout->addWidget(m_shown);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QObject::connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // The 0 ends the list of kinds.
    const int kinds[] = {KIND_PARAGRAPH, KIND_HEADING, 0};
    CByteBuffer lines;
    std::vector<int> handles;
    styles.ListTagsOfKinds(kinds, CDocStyleTable::LIST_EDITOR, lines, &handles);
    const char* line = reinterpret_cast<const char*>(lines.GetData());
    // The buffer holds the names one after another, each ended by a zero byte, in step with the
    // handles. The step of strlen + 1 passes the name and its zero.
    for (size_t i = 0; i < handles.size(); ++i, line += std::strlen(line) + 1)
        m_next->addItem(FromAnsi(line));
    if (m_kind == KIND_PARAGRAPH || m_kind == KIND_HEADING) {
        CCharString own;
        styles.GetTagName(static_cast<uint16_t>(tag), own, false);
        // The stored follower comes first, then the tag's own name. If neither is listed, entry
        // stays -1, nothing is selected and accept() leaves nextTag as it was.
        int entry = FirstEntryStartingWith(*m_next, QString::fromLatin1(m_edit.nextTag));
        if (entry < 0)
            entry = FirstEntryStartingWith(*m_next, FromAnsi(own));
        m_next->setCurrentIndex(entry);
    } else {
        m_next->setEnabled(false);
    }
    if (m_kind == KIND_FIELD) {
        // With the box unticked and disabled, accept() stores flag5611 as 1 for a field tag
        // whatever it was before.
        m_shown->setChecked(false);
        m_shown->setEnabled(false);
    } else {
        // The flag means hidden, so it is the reverse of the tick; accept() turns it round again.
        m_shown->setChecked(m_edit.flag5611 == 0);
    }
}

void CTagNextDlg::accept() {
    if ((m_kind == KIND_PARAGRAPH || m_kind == KIND_HEADING) && m_next->currentIndex() >= 0) {
        const CCharString next = ToAnsi(m_next->currentText());
        std::strncpy(m_edit.nextTag, next.GetString(), TagLook::NAME_BYTES - 1);
        // strncpy() writes no final zero when the name fills all the bytes it may copy.
        m_edit.nextTag[TagLook::NAME_BYTES - 1] = 0;
    }
    m_edit.flag5611 = m_shown->isChecked() ? 0 : 1;
    QDialog::accept();
}
