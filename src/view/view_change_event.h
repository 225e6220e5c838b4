#pragma once

#include <QEvent>

class CTesvikView;

// What a view that is a pane of a dialog frame sends the window it sits in after an edit changed its content, as an
// edit control tells its dialog: the view and its control id.
class CViewChangeEvent : public QEvent {
public:
    explicit CViewChangeEvent(CTesvikView& view);

    static QEvent::Type EventType();
    CTesvikView& GetView() const { return m_view; }
    int GetControlId() const { return m_controlId; }

private:
    CTesvikView& m_view;
    int m_controlId;
};
