#pragma once

#include <QWidget>

// The horizontal space dialog's sample: "a" and "b" with the chosen space between them, measured in the box's font.
class CSpaceSample : public QWidget {
public:
    explicit CSpaceSample(QWidget* parent);

    // The type of the space shown; the box hides itself for custom and leading spaces.
    void SetType(int type);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_type = 0;
};
