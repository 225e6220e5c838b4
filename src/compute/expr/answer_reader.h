#pragma once

class CComputation;
class CConversionContext;
class CExprNode;

// What the answer texts of Maple, MuPAD and the bracket syntax write differently.
struct AnswerChoices {
    // Calls, bounds and indices in square brackets, lists in braces, and the language's own constants and functions.
    bool bracketSyntax;
    // Names go on over ':' and '_' (a library's function such as one of "linalg::").
    bool libraryNames;
    // The name of pi.
    const char* piName;
    // The message of an answer that cannot be read.
    unsigned unreadableMessage;
    // Signs and number sets written as words.
    bool signWords;
    // array(...) is a matrix.
    bool arrayMatrices;
    // "..." is the range dots, "|" the divides sign.
    bool threeDotRanges;
    bool barDivides;
    // A limit's side after a comma and a blank, capitalised: ", Left".
    bool spacedLimitSides;
    // A piecewise function is [condition, value] pairs, separated by a comma and a blank.
    bool piecewisePairs;
    // An index is written "([" index "])".
    bool bracketedIndexCalls;
};

// The dialect of an engine's answer text, which the row parser and the nodes' own parses read: one of each for the
// program's length.
class CAnswerReader {
public:
    CAnswerReader(const CAnswerReader&) = delete;
    CAnswerReader& operator=(const CAnswerReader&) = delete;
    virtual ~CAnswerReader() = default;

    static const CAnswerReader& Maple();
    static const CAnswerReader& Mupad();
    static const CAnswerReader& Mathematica();

    const AnswerChoices& Choices() const { return m_choices; }
    // A character that continues a name of answer text: letters and digits, and what the dialect adds.
    bool ContinuesName(char c) const;
    // A node that reads its own text in this dialect at the byte `position`; the node's status.
    virtual int ParseNode(CExprNode& node, CComputation* computation, const char* text, int& position, int end,
                          CConversionContext& context, int functionId) const = 0;

protected:
    explicit CAnswerReader(const AnswerChoices& choices) : m_choices(choices) {}

private:
    AnswerChoices m_choices;
};
