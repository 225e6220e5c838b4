/*
 * Builds the button rows and pane placeholders of the request panels and carries their answers to
 * the owner view. Placeholders are made under a control id computed from the pane number, and the
 * later lookups compute the same id to find them again. An answer is first made with its command
 * and selector by MakePanelAnswer() and then executed by SendPanelAnswer().
 */
#include "dialogs/objects/request_panel_parts.h"

#include "app/program_resources.h"
#include "dialogs/framework/dlg_view.h"
#include "dialogs/framework/pane_set.h"
#include "foundation/command_codes.h"
#include "foundation/string_ids.h"
#include "foundation/text_utilities.h"
#include "foundation/value_pair.h"
#include "platform/code_pages/ansi_text.h"
#include "view/dialog_answer.h"
#include "view/tesvik_view.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QWidget>

QPushButton* MakePanelButton(QWidget* parent, unsigned textId, int id) {
    return Identified(new QPushButton(ResText(textId), parent), id);
}

QHBoxLayout* MakeAnswerButtonRow(QWidget* parent, QPushButton*& ok, QPushButton*& cancel) {
    ok = MakePanelButton(parent, STRING_OK, 1);
    cancel = MakePanelButton(parent, STRING_CANCEL, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    return buttons;
}

QHBoxLayout* MakePictureButtonRow(QWidget* parent, int pictureId, QPushButton*& picture, QPushButton*& ok,
                                  QPushButton*& cancel) {
    // This puts the whole resource string on the button, separators included, so the text has to
    // be replaced right after.
    picture = MakePanelButton(parent, STRING_EXTCALL_PICTURE, pictureId);
    // The caption for an object without a picture; the other alternative names a change of one.
    picture->setText(FromAnsi(PipeField(ResString(STRING_EXTCALL_PICTURE).GetString(), 0)));
    QHBoxLayout* buttons = MakeAnswerButtonRow(parent, ok, cancel);
    // Index 0 is in front of the stretch that the answer row begins with, which keeps the picture
    // button at the left while OK and Cancel stay at the right.
    buttons->insertWidget(0, picture);
    return buttons;
}

QWidget* MakePanePlace(QWidget* parent, int pane, int minWidth, int minHeight) {
    auto* place = new QWidget(parent);
    place->setMinimumSize(minWidth, minHeight);
    // PanePlace() searches for this same sum, so the base and the pane number must be combined
    // alike in both places.
    CPaneSet::SetControlId(*place, CPaneSet::PANE_CONTROL_FIRST + pane);
    return place;
}

QWidget* PanePlace(CDlgView& panel, int pane) {
    return CPaneSet::FindControl(panel, CPaneSet::PANE_CONTROL_FIRST + pane);
}

void ShowPanePlace(CDlgView& panel, int pane, bool shown) {
    if (QWidget* place = PanePlace(panel, pane)) {
        place->setEnabled(shown);
        place->setVisible(shown);
    }
}

CCommandMessage MakePanelAnswer(CDlgView& panel, bool editing, int selector) {
    CTesvikView* owner = panel.GetOwnerView();
    // A panel without an owner still gets an answer, with a null engine; SendPanelAnswer() then
    // returns false without executing it.
    CCommandMessage answer(editing ? CMD_DECORATE : CMD_INSERT_OBJECT, owner ? owner->GetDocumentEngine() : nullptr);
    answer.SetPair(0, CValuePair(selector, 1));
    return answer;
}

bool SendPanelAnswer(CDlgView& panel, CCommandMessage& answer) {
    CTesvikView* owner = panel.GetOwnerView();
    return owner && ExecuteAnswer(*owner, answer);
}
