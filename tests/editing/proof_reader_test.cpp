/*
 * Runs the proofing reader over a small lexicon, with its walks sent through the test's editor and
 * the user's replies scripted. BeginSession takes the options, CheckInteractive walks the text and
 * calls back at each word it stops at, and the callback's return value and replacement decide what
 * happens to that word; EndSession closes the run. Tests compare the words asked about, the
 * resulting text and the number of changes. The reader is a member of the fixture, so words added
 * in one run are still known in the next run of the same test.
 */
#include "edit_controller_fixture.h"

#include "editing/proof_reader.h"

#include <deque>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// A reader whose lexicon is a set of words and whose walk requests go straight to the test's editor.
class CKnownWordsReader : public CProofReader {
public:
    using Sender = std::function<void(CCommandMessage&)>;

    // The parent window or owner argument of the base is null here; the base gets the test's
    // message service and application, and the sender is kept for Dispatch.
    CKnownWordsReader(CMessageService* messages, CAppServices* app, std::set<std::u16string> known, Sender sender)
        : CProofReader(nullptr, messages, app), m_known(std::move(known)), m_sender(std::move(sender)) {}

    int GetEngineState() const override { return 3; }
    // The word may arrive with its period, as "teh." does at the end of a sentence. The period is
    // taken off a copy before the lookup, which is exact and so depends on case.
    int CheckWord(const std::u16string& word, bool endsWithPeriod) override {
        std::u16string bare = word;
        if (endsWithPeriod && !bare.empty() && bare.back() == u'.')
            bare.pop_back();
        return m_known.count(bare) ? WORD_KNOWN : WORD_UNRECOGNISED;
    }
    int Suggest(const std::u16string&, bool, std::vector<std::u16string>& out) override {
        out.clear();
        return 0;
    }
    int ListPersonalWords(std::vector<std::u16string>& out) override {
        out = m_added;
        return static_cast<int>(out.size());
    }
    // The word goes into both containers: m_added records what was added for the test to compare,
    // while m_known makes later lookups succeed.
    bool AddPersonalWord(const std::u16string& word) override {
        m_added.push_back(word);
        m_known.insert(word);
        return true;
    }
    bool DeletePersonalWord(const std::u16string&) override { return true; }
    bool OpenLanguage(int) override { return true; }
    void DescribeLexicons(CCharString&) override {}

    std::vector<std::u16string> m_added;

protected:
    // The message is passed by reference, so whatever the editor writes into it is there for the
    // base class when this returns. The result is 1 whatever the editor did.
    int Dispatch(CCommandMessage& message) override {
        m_sender(message);
        return 1;
    }

private:
    std::set<std::u16string> m_known;
    Sender m_sender;
};

// Lookups depend on case, so "The" and "the" are both listed. "brwn", "teh" and "Teh" are absent
// and are the words the runs stop at.
const std::set<std::u16string> kEnglishWords = {u"The",   u"the", u"quick", u"brown", u"fox", u"saw", u"cat",
                                                u"Later", u"dog", u"ate",   u"we",    u"end", u"one", u"two"};

// One answer of the user: the action and the replacement typed for it.
struct Answer {
    int action;
    std::u16string replacement;
};

// A word the dialog was shown: the word, the status and whether it was reported as repeated.
struct Asked {
    std::u16string word;
    // In these tests 1 goes with a word missing from the lexicon, 2 with a repeated word and 3
    // with a word flagged as one that cannot be checked.
    int status;
    int repeated;
    bool operator==(const Asked& other) const {
        return word == other.word && status == other.status && repeated == other.repeated;
    }
};

// A proofing run driven through the editor as the spelling command drives it, over "The quick brwn fox saw teh
// cat", "Later Teh dog ate teh.", "we saw the the end".
class ProofReaderTest : public EditControllerFixture {
protected:
    std::vector<std::string> Paragraphs() const override {
        return {"The quick brwn fox saw teh cat", "Later Teh dog ate teh.", "we saw the the end"};
    }

    // Runs a whole check with the options, answering the words in turn (a missing answer stops the run); the
    // words asked about.
    std::vector<Asked> Check(unsigned options, std::deque<Answer> answers) {
        std::vector<Asked> asked;
        EXPECT_TRUE(m_reader.BeginSession(0, options, CProofingSession::SCOPE_DOCUMENT, nullptr));
        m_reader.CheckInteractive([&](CProofingSession& record) {
            // The word is noted before the answers are consulted, so the word at which a run stops
            // for lack of an answer is in the list too.
            asked.push_back({record.GetWord(), record.m_status, record.m_repeated});
            if (answers.empty())
                return 0;
            const Answer answer = answers.front();
            answers.pop_front();
            record.SetReplacement(answer.replacement);
            return answer.action;
        });
        // The count is taken while the session is still open.
        m_changes = m_reader.GetChanges();
        m_reader.EndSession();
        return asked;
    }

    // The lambda uses the fixture's Send, and the services it is built on are base class members,
    // so they exist before the reader and outlive it.
    CKnownWordsReader m_reader{&m_messages, &m_app, kEnglishWords, [this](CCommandMessage& message) { Send(message); }};
    uint32_t m_changes = 0;
};

struct ChangeAllCase {
    const char* what;
    unsigned options;
    std::vector<Asked> asked;
    // The paragraphs of the document, joined with "|".
    std::string text;
    uint32_t changes;
};

class ProofReaderChangeAllTest : public ProofReaderTest, public ::testing::WithParamInterface<ChangeAllCase> {};

// The single answer "the" has to serve "teh", "Teh" and "teh.", giving "the", "The" and "the.".
// Two answers are supplied, so a third stop ends the run.
TEST_P(ProofReaderChangeAllTest, ChangeAllFollowsTheCaseOfEachWordAndKeepsItsPeriod) {
    const ChangeAllCase& c = GetParam();
    const auto asked =
        Check(c.options, {{CProofReader::ACTION_CHANGE, u"brown"}, {CProofReader::ACTION_CHANGE_ALL, u"the"}});
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(Text(), c.text);
    EXPECT_EQ(m_changes, c.changes);
}

// With capitals looked up the changes are brwn, teh, Teh and teh., which makes 4. Without that
// option Teh is skipped and 3 remain; the doubled "the" is then not reported either, as the
// repetition option is off.
INSTANTIATE_TEST_SUITE_P(Options, ProofReaderChangeAllTest,
                         ::testing::Values(
                             // The replacement is not taken for a repetition of itself; the run stops at the real one.
                             ChangeAllCase{"capitals looked up: Teh and teh. are changed without asking",
                                           CProofReader::OPTION_CAPITALS | CProofReader::OPTION_REPEATED,
                                           {{u"brwn", 1, 0}, {u"teh", 1, 0}, {u"the", 2, 1}},
                                           "The quick brown fox saw the cat|Later The dog ate the.|we saw the the end",
                                           4},
                             ChangeAllCase{"capitals not looked up: Teh is left alone",
                                           0,
                                           {{u"brwn", 1, 0}, {u"teh", 1, 0}},
                                           "The quick brown fox saw the cat|Later Teh dog ate the.|we saw the the end",
                                           3}));

// Capitals are looked up here, so Teh would be a stop of its own: ignoring "teh" covers the
// capitalised form and the one with a period.
TEST_F(ProofReaderTest, IgnoreAllPassesLaterOccurrencesWithoutCountingThem) {
    const auto asked = Check(CProofReader::OPTION_CAPITALS,
                             {{CProofReader::ACTION_IGNORE, u""}, {CProofReader::ACTION_IGNORE_ALL, u""}});
    EXPECT_EQ(asked, (std::vector<Asked>{{u"brwn", 1, 0}, {u"teh", 1, 0}}));
    EXPECT_EQ(Text(), "The quick brwn fox saw teh cat|Later Teh dog ate teh.|we saw the the end");
    EXPECT_EQ(m_changes, 0u);
}

// The second "the" of the last paragraph is in the lexicon, yet it is reported with status 2.
// Changing it to an empty replacement deletes it.
TEST_F(ProofReaderTest, ARepeatedWordStopsTheWalkWithItsOption) {
    const auto asked = Check(CProofReader::OPTION_REPEATED, {{CProofReader::ACTION_IGNORE_ALL, u""},
                                                             {CProofReader::ACTION_IGNORE_ALL, u""},
                                                             {CProofReader::ACTION_CHANGE, u""}});
    EXPECT_EQ(asked, (std::vector<Asked>{{u"brwn", 1, 0}, {u"teh", 1, 0}, {u"the", 2, 1}}));
    // The deleted repetition is gone with its space.
    EXPECT_EQ(Text(), "The quick brwn fox saw teh cat|Later Teh dog ate teh.|we saw the end");
}

TEST_F(ProofReaderTest, AnAddedWordIsPassedForTheRestOfTheRun) {
    Check(0, {{CProofReader::ACTION_ADD, u""}, {CProofReader::ACTION_ADD, u""}});
    EXPECT_EQ(m_reader.m_added, (std::vector<std::u16string>{u"brwn", u"teh"}));
    // teh. is known now: the run stopped nowhere else.
    EXPECT_EQ(Check(0, {}), std::vector<Asked>{});
}

// A word with a capital or with a digit at either end is passed with status 0 unless its option is
// set. The cannot-check flag stops even at "fox", which the lexicon knows.
TEST_F(ProofReaderTest, TheWordsThatAreLookedUpFollowTheOptions) {
    struct Case {
        const char16_t* word;
        unsigned options;
        uint8_t cannotCheck;
        bool stops;
        int status;
    };
    const Case cases[] = {
        {u"Zzq", 0, 0, false, 0}, {u"Zzq", CProofReader::OPTION_CAPITALS, 0, true, 1},
        {u"1zq", 0, 0, false, 0}, {u"1zq", CProofReader::OPTION_DIGITS, 0, true, 1},
        {u"zq1", 0, 0, false, 0}, {u"zq1", CProofReader::OPTION_DIGITS, 0, true, 1},
        {u"zzq", 0, 0, true, 1},  {u"fox", 0, 1, true, 3},
        {u"fox", 0, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.word, c.word + std::char_traits<char16_t>::length(c.word)));
        // Options are fixed when a session begins, so each case opens its own. This scope walks
        // nothing: the record is handed to CheckWordRecord directly, and EndPrepared closes the
        // session.
        ASSERT_TRUE(m_reader.BeginSession(0, c.options, CProofingSession::SCOPE_PREPARE_ONLY, nullptr));
        CProofingSession record;
        record.SetWord(c.word);
        record.m_flags[CProofingSession::FLAG_CANNOT_CHECK] = c.cannotCheck;
        EXPECT_EQ(m_reader.CheckWordRecord(record), c.stops);
        EXPECT_EQ(record.m_status, c.status);
        m_reader.EndPrepared();
    }
}

// Twenty-one words, one of them with a capital.
class ProofReaderCountTest : public ProofReaderTest {
protected:
    std::vector<std::string> Paragraphs() const override {
        return {"The one two one two one two one two one two", "one two one two one two one two one two"};
    }
};

// The two runs sit on either side of the boundary. "The" is counted only when capitals are looked
// up, so the same text gives 20 words first and 21 after that. The lexicon knows every word, so
// neither run needs an answer.
TEST_F(ProofReaderCountTest, TwentyWordsEndWithAStatusTextAndTwentyOneWithAMessage) {
    Check(0, {});
    ASSERT_FALSE(m_app.m_statusTexts.empty());
    EXPECT_STREQ(m_app.m_statusTexts.back().text.GetString(), "20 words checked.");
    EXPECT_TRUE(m_presenter.m_shown.empty());
    Check(CProofReader::OPTION_CAPITALS, {});
    // The first run showed nothing, so this one message comes from the second.
    ASSERT_EQ(m_presenter.m_shown.size(), 1u);
    EXPECT_STREQ(m_presenter.m_shown[0].m_text.GetString(), "21 words were checked and 0 changed.");
}

} // namespace
