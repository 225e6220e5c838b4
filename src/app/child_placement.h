#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

// Where document windows go inside the MDI area: the cascade and the first free cascade position for a new window.
// Positions step by (s/2, s), s being the height of a sub-window's title bar and frame less 3, and start again at the
// top-left corner before they pass a quarter of the width or a third of the height.
class CChildPlacement {
public:
    CChildPlacement(QSize client, int step) : m_client(client), m_step(step) {}

    // How many cascade positions `children` windows take (never more than fit).
    int CascadeCount(int children) const;
    // The rectangles of `children` windows cascaded in order: one size for all, the positions taken in turn.
    std::vector<QRect> Cascade(int children) const;
    // The rectangle of a new window beside windows at the occupied positions: the first free cascade position, tried
    // at most once more than there are windows (the last one tried when all are taken), up to the area's far edges.
    QRect NewChildRect(const std::vector<QPoint>& occupied) const;

private:
    QPoint Position(int k) const { return {k * (m_step / 2), k * m_step}; }
    bool Fits(QPoint position) const {
        return position.x() < m_client.width() / 4 && position.y() < m_client.height() / 3;
    }

    QSize m_client;
    int m_step;
};
