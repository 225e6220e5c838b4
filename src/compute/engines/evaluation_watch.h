#pragma once

#include <chrono>

class CAppServices;

// What an engine's wait for its answer polls between its steps: the user's stop and the time limit of the
// evaluation, counted from the watch's making.
class CEvaluationWatch {
public:
    enum Outcome : int { OUTCOME_WAIT = 0, OUTCOME_USER_STOP = 1, OUTCOME_TIME_LIMIT = 2 };
    using Clock = std::chrono::steady_clock;

    // Every Poll polls the application's user stop; nothing stops a watch without an application.
    CEvaluationWatch(std::chrono::milliseconds limit, CAppServices* app);

    // Whether to go on waiting, or why to stop.
    Outcome Poll() const;
    // What is left of the time limit, never below 0: how long the next step may wait.
    std::chrono::milliseconds Remaining() const;
    std::chrono::milliseconds GetLimit() const { return m_limit; }

private:
    std::chrono::milliseconds m_limit;
    Clock::time_point m_deadline;
    CAppServices* m_app;
};
