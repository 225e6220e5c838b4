/*
 * Fixes a deadline on the steady clock at construction, so changes to the system time do not move
 * it, and measures each poll and remaining time against it.
 */
#include "compute/engines/evaluation_watch.h"

#include "foundation/app_services.h"

#include <algorithm>

CEvaluationWatch::CEvaluationWatch(std::chrono::milliseconds limit, CAppServices* app)
    : m_limit(limit), m_deadline(Clock::now() + limit), m_app(app) {}

CEvaluationWatch::Outcome CEvaluationWatch::Poll() const {
    // Asked first: a stop is reported as the user's even when the deadline has passed too.
    if (m_app && m_app->PollUserStop())
        return OUTCOME_USER_STOP;
    return Clock::now() >= m_deadline ? OUTCOME_TIME_LIMIT : OUTCOME_WAIT;
}

std::chrono::milliseconds CEvaluationWatch::Remaining() const {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_deadline - Clock::now());
    return std::max(left, std::chrono::milliseconds(0));
}
