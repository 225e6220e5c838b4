#pragma once

#include "foundation/command_message.h"

#include <QString>

class CDlgView;
class QHBoxLayout;
class QPushButton;
class QWidget;

// What the request panels share: controls named by their item ids (so that tests and automation find them), the
// placeholders of their panes, and the answer they send to the owner view's request executor.

// Names the widget by its item id.
template <typename Widget>
Widget* Identified(Widget* widget, int id) {
    widget->setObjectName(QString::number(id));
    return widget;
}

QPushButton* MakePanelButton(QWidget* parent, unsigned textId, int id);
// The bottom row of a panel: OK (item 1) and Cancel (item 2) at the right.
QHBoxLayout* MakeAnswerButtonRow(QWidget* parent, QPushButton*& ok, QPushButton*& cancel);
// The bottom row of a panel whose object may show a picture: the picture button, then OK (items 1) and Cancel (2) at
// the right.
QHBoxLayout* MakePictureButtonRow(QWidget* parent, int pictureId, QPushButton*& picture, QPushButton*& ok,
                                  QPushButton*& cancel);
// The placeholder in which the dialog framework makes pane n's view.
QWidget* MakePanePlace(QWidget* parent, int pane, int minWidth, int minHeight);
// The placeholder of pane n, or null.
QWidget* PanePlace(CDlgView& panel, int pane);
// Shows and enables, or hides and disables, the pane's place.
void ShowPanePlace(CDlgView& panel, int pane, bool shown);

// An answer to the object that asked (CMD_DECORATE, editing) or a new object (CMD_INSERT_OBJECT), addressed to the
// owner view's document, with the object selector {selector, 1} in slot 0.
CCommandMessage MakePanelAnswer(CDlgView& panel, bool editing, int selector);
// Executes the answer on the owner view: one edit of its document with its own undo step. False without the owner
// or when the edit was refused.
bool SendPanelAnswer(CDlgView& panel, CCommandMessage& answer);
