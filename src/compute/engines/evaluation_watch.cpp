#include "compute/engines/evaluation_watch.h"

#include "foundation/app_accessors.h"

#include <algorithm>

CEvaluationWatch::CEvaluationWatch(std::chrono::milliseconds limit, bool (*userStop)())
    : m_limit(limit), m_deadline(Clock::now() + limit), m_userStop(userStop ? userStop : &PollUserStop) {}

CEvaluationWatch::Outcome CEvaluationWatch::Poll() const {
    if (m_userStop())
        return OUTCOME_USER_STOP;
    return Clock::now() >= m_deadline ? OUTCOME_TIME_LIMIT : OUTCOME_WAIT;
}

std::chrono::milliseconds CEvaluationWatch::Remaining() const {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_deadline - Clock::now());
    return std::max(left, std::chrono::milliseconds(0));
}
