#pragma once

// The stop of the user command in progress. A command's evaluations lie between Begin and the matching End, and
// commands nest (a computation inside the command that started its engine). Once the user's stop or the time limit
// has ended one evaluation of a command, the latch holds until the outermost command ends, so that the command makes
// no further evaluation the user would wait for. Outside a command nothing latches.
class CCommandStopLatch {
public:
    void Begin() { ++m_depth; }
    void End() {
        if (m_depth > 0 && --m_depth == 0)
            m_stopped = false;
    }
    void Latch() {
        if (m_depth > 0)
            m_stopped = true;
    }
    bool IsStopped() const { return m_stopped; }

private:
    int m_depth = 0;
    bool m_stopped = false;
};
