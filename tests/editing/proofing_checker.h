#pragma once

#include "editing/proofing_session.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

// A checker that reports the words of its list, keeping every word it was asked about with the session's first
// flag byte at the time.
class CListChecker : public CWordChecker {
public:
    explicit CListChecker(std::vector<std::u16string> reported) : m_reported(std::move(reported)) {}

    bool TestWord(CProofingSession& session) override {
        m_asked.emplace_back(session.GetWord(), session.m_flags[CProofingSession::FLAG_FOLLOWS_WORD]);
        return std::find(m_reported.begin(), m_reported.end(), session.GetWord()) != m_reported.end();
    }

    std::vector<std::u16string> m_reported;
    std::vector<std::pair<std::u16string, int>> m_asked;
};
