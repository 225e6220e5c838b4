#pragma once

#include "editing/proof_reader.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

// A reader that reports the words of its list, keeping every word it was asked about with the session's first
// flag byte at the time; it has no engine.
class CListChecker : public CProofReader {
public:
    explicit CListChecker(std::vector<std::u16string> reported)
        : CProofReader(nullptr, nullptr, nullptr), m_reported(std::move(reported)) {}

    bool CheckWordRecord(CProofingSession& session) override {
        m_asked.emplace_back(session.GetWord(), session.m_flags[CProofingSession::FLAG_FOLLOWS_WORD]);
        return std::find(m_reported.begin(), m_reported.end(), session.GetWord()) != m_reported.end();
    }
    int GetEngineState() const override { return 0; }
    int CheckWord(const std::u16string&, bool) override { return WORD_UNCHECKABLE; }
    int Suggest(const std::u16string&, bool, std::vector<std::u16string>& out) override {
        out.clear();
        return 0;
    }
    int ListPersonalWords(std::vector<std::u16string>& out) override {
        out.clear();
        return 0;
    }
    bool AddPersonalWord(const std::u16string&) override { return false; }
    bool DeletePersonalWord(const std::u16string&) override { return false; }
    bool OpenLanguage(int) override { return false; }
    void DescribeLexicons(CCharString&) override {}

    std::vector<std::u16string> m_reported;
    std::vector<std::pair<std::u16string, int>> m_asked;
};
