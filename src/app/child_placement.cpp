/*
 * Computes the places of child windows from one diagonal row of positions, which starts again at
 * the corner when the next position no longer fits.
 */
#include "app/child_placement.h"

#include <algorithm>

int CChildPlacement::CascadeCount(int children) const {
    int n = 0;
    while (n < children && Fits(Position(n)))
        ++n;
    return n;
}

std::vector<QRect> CChildPlacement::Cascade(int children) const {
    // An area too small for even the first position still gets its windows, all at the corner.
    const int n = std::max(CascadeCount(children), 1);
    // At least one position also keeps this index and the i % n below valid when there are no
    // children.
    const QPoint last = Position(n - 1);
    // The size that reaches the far edges from the last position fits from every earlier one. A
    // client of 800x600 with step 20 has 10 positions, the last at (90, 180), so each window is
    // 710x420 and the eleventh is back at the corner.
    const QSize size(m_client.width() - last.x(), m_client.height() - last.y());
    std::vector<QRect> rects;
    for (int i = 0; i < children; ++i)
        rects.emplace_back(Position(i % n), size);
    return rects;
}

QRect CChildPlacement::NewChildRect(const std::vector<QPoint>& occupied) const {
    QPoint position;
    for (int k = 0, tries = 0; tries <= static_cast<int>(occupied.size()); ++k, ++tries) {
        // Only k starts again; tries goes on counting, so the loop ends even when every position
        // is taken.
        if (!Fits(Position(k)))
            k = 0;
        position = Position(k);
        if (std::find(occupied.begin(), occupied.end(), position) == occupied.end())
            break;
    }
    return {position, QSize(m_client.width() - position.x(), m_client.height() - position.y())};
}
