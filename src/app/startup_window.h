#pragma once

#include <QWidget>

// The picture shown while the program starts: a window without a frame, centred on the screen, exactly as large as
// the start-up picture of the resource library.
class CStartupWnd : public QWidget {
public:
    // The start-up picture's image resource.
    static constexpr unsigned IDB_STARTUP = 6410;

    explicit CStartupWnd(QWidget* parent = nullptr);

    // Shows the window; false when the resource library has no start-up picture.
    bool Create();

protected:
    void paintEvent(QPaintEvent* event) override;
};
