/*
 * Builds radio buttons from the lines of one resource text and keeps them in a QButtonGroup under
 * ids that equal their positions, so the group's checked id and click signal serve directly as
 * indexes.
 */
#include "dialogs/objects/choice_group.h"

#include "app/program_resources.h"

#include <QButtonGroup>
#include <QLayout>
#include <QRadioButton>

CChoiceGroup::CChoiceGroup(QWidget* parent, unsigned textId, int firstId) : m_group(new QButtonGroup(parent)) {
    const QStringList texts = ResText(textId).split('\n');
    for (const QString& text : texts) {
        auto* button = new QRadioButton(text, parent);
        // Read before the push, so the count so far is the new button's index: with firstId 100
        // the third button gets id 2 and the name "102".
        const int index = static_cast<int>(m_buttons.size());
        button->setObjectName(QString::number(firstId + index));
        m_group->addButton(button, index);
        m_buttons.push_back(button);
    }
    SetIndex(0);
}

QRadioButton* CChoiceGroup::Button(int index) const {
    return index >= 0 && index < GetCount() ? m_buttons[static_cast<size_t>(index)] : nullptr;
}

int CChoiceGroup::GetIndex() const {
    const int checked = m_group->checkedId();
    return checked < 0 ? 0 : checked;
}

void CChoiceGroup::SetIndex(int index) {
    if (QRadioButton* button = Button(index) ? Button(index) : Button(0))
        button->setChecked(true);
}

void CChoiceGroup::AddTo(QLayout& layout) const {
    for (QRadioButton* button : m_buttons)
        layout.addWidget(button);
}

void CChoiceGroup::OnChosen(std::function<void(int)> handler) const {
    // Only the user's clicks: the dialog's own checks do not call back.
    QObject::connect(m_group, &QButtonGroup::idClicked, m_group, std::move(handler));
}
