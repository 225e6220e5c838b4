/*
 * Records each box before running m_whileShown and takes its answer afterwards, so a box nested
 * inside it is answered first.
 */
#include "support/scripted_presenter.h"

#include <algorithm>

MessageButton CScriptedPresenter::Present(const CMessageBox& box) {
    m_shown.push_back(box);
    m_deepest = std::max(m_deepest, ++m_depth);
    if (m_whileShown)
        m_whileShown(box);
    --m_depth;
    if (m_answers.empty())
        return BUTTON_NONE;
    const MessageButton answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}
