/*
 * Supplies one shared reader for each answer dialect, pairing a set of syntax choices with the
 * CExprNode member function that parses a node in that dialect. Callers fetch a reader by dialect,
 * consult Choices and ContinuesName while scanning text, and hand subexpressions to ParseNode,
 * which forwards to the stored parser. The readers hold no parsing state: the position and the
 * context travel through the arguments.
 */
#include "compute/expr/answer_reader.h"

#include "compute/expr/expr_node.h"
#include "foundation/string_ids.h"

#include <cctype>

namespace {

// The readers differ only in their choices and in which of the node's parsers reads a subexpression.
using NodeParser = int (CExprNode::*)(CComputation*, const char*, int&, int, CConversionContext&, int);

class CLanguageAnswerReader : public CAnswerReader {
public:
    CLanguageAnswerReader(const AnswerChoices& choices, NodeParser parser) : CAnswerReader(choices), m_parser(parser) {}

    int ParseNode(CExprNode& node, CComputation* computation, const char* text, int& position, int end,
                  CConversionContext& context, int functionId) const override {
        // The member pointer is applied to the node passed in, so one reader serves any number of
        // nodes; if the parser is virtual, the node's own override runs.
        return (node.*m_parser)(computation, text, position, end, context, functionId);
    }

private:
    NodeParser m_parser;
};

AnswerChoices MapleAnswerChoices() {
    // Designated initialisers must follow the order in which AnswerChoices declares its fields. A
    // field left out would silently become false, null or 0, so a new choice needs a value here
    // and in Mupad.
    return AnswerChoices{.bracketSyntax = false,
                         .libraryNames = false,
                         .piName = "Pi",
                         .unreadableMessage = MSG_ANSWER_UNREADABLE,
                         .signWords = false,
                         .arrayMatrices = false,
                         .threeDotRanges = false,
                         .barDivides = false,
                         .spacedLimitSides = false,
                         .piecewisePairs = false,
                         .bracketedIndexCalls = false};
}

} // namespace

const CAnswerReader& CAnswerReader::Maple() {
    // A function-local static is built on the first call and lives until the program ends, so the
    // returned reference can be kept.
    static const CLanguageAnswerReader reader(MapleAnswerChoices(), &CExprNode::ParseMaple);
    return reader;
}

const CAnswerReader& CAnswerReader::Mupad() {
    static const CLanguageAnswerReader reader(AnswerChoices{.bracketSyntax = false,
                                                            .libraryNames = true,
                                                            .piName = "PI",
                                                            .unreadableMessage = MSG_MUPAD_ANSWER_UNREADABLE,
                                                            .signWords = true,
                                                            .arrayMatrices = true,
                                                            .threeDotRanges = true,
                                                            .barDivides = true,
                                                            .spacedLimitSides = true,
                                                            .piecewisePairs = true,
                                                            .bracketedIndexCalls = true},
                                              &CExprNode::ParseMupad);
    return reader;
}

const CAnswerReader& CAnswerReader::Mathematica() {
    // Mathematica's answers read as Maple's but for their bracketed calls.
    static const CLanguageAnswerReader reader(
        [] {
            // The choices are a copy, so switching bracketSyntax on leaves the Maple reader as it
            // is; the name of pi and the message stay Maple's.
            AnswerChoices choices = MapleAnswerChoices();
            choices.bracketSyntax = true;
            return choices;
        }(),
        &CExprNode::ParseMathematica);
    return reader;
}

bool CAnswerReader::ContinuesName(char c) const {
    // The cast is needed because isalnum is undefined for negative values, which a plain char
    // above 127 can have. In "linalg::det" the MuPAD reader runs through all 11 characters, while
    // the other two stop after "linalg".
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || (m_choices.libraryNames && (c == ':' || c == '_'));
}
