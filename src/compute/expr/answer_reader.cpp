#include "compute/expr/answer_reader.h"

#include "compute/expr/expr_node.h"
#include "foundation/string_ids.h"

#include <cctype>

namespace {

class CMapleAnswerReader : public CAnswerReader {
public:
    CMapleAnswerReader()
        : CAnswerReader(AnswerChoices{.bracketSyntax = false,
                                      .libraryNames = false,
                                      .piName = "Pi",
                                      .unreadableMessage = MSG_ANSWER_UNREADABLE,
                                      .signWords = false,
                                      .arrayMatrices = false,
                                      .threeDotRanges = false,
                                      .barDivides = false,
                                      .spacedLimitSides = false,
                                      .piecewisePairs = false,
                                      .bracketedIndexCalls = false}) {}

    int ParseNode(CExprNode& node, CComputation* computation, const char* text, int& position, int end,
                  CConversionContext& context, int functionId) const override {
        return node.ParseMaple(computation, text, position, end, context, functionId);
    }
};

class CMupadAnswerReader : public CAnswerReader {
public:
    CMupadAnswerReader()
        : CAnswerReader(AnswerChoices{.bracketSyntax = false,
                                      .libraryNames = true,
                                      .piName = "PI",
                                      .unreadableMessage = MSG_MUPAD_ANSWER_UNREADABLE,
                                      .signWords = true,
                                      .arrayMatrices = true,
                                      .threeDotRanges = true,
                                      .barDivides = true,
                                      .spacedLimitSides = true,
                                      .piecewisePairs = true,
                                      .bracketedIndexCalls = true}) {}

    int ParseNode(CExprNode& node, CComputation* computation, const char* text, int& position, int end,
                  CConversionContext& context, int functionId) const override {
        return node.ParseMupad(computation, text, position, end, context, functionId);
    }
};

class CMathematicaAnswerReader : public CAnswerReader {
public:
    CMathematicaAnswerReader()
        : CAnswerReader(AnswerChoices{.bracketSyntax = true,
                                      .libraryNames = false,
                                      .piName = "Pi",
                                      .unreadableMessage = MSG_ANSWER_UNREADABLE,
                                      .signWords = false,
                                      .arrayMatrices = false,
                                      .threeDotRanges = false,
                                      .barDivides = false,
                                      .spacedLimitSides = false,
                                      .piecewisePairs = false,
                                      .bracketedIndexCalls = false}) {}

    int ParseNode(CExprNode& node, CComputation* computation, const char* text, int& position, int end,
                  CConversionContext& context, int functionId) const override {
        return node.ParseMathematica(computation, text, position, end, context, functionId);
    }
};

} // namespace

const CAnswerReader& CAnswerReader::Maple() {
    static const CMapleAnswerReader reader;
    return reader;
}

const CAnswerReader& CAnswerReader::Mupad() {
    static const CMupadAnswerReader reader;
    return reader;
}

const CAnswerReader& CAnswerReader::Mathematica() {
    static const CMathematicaAnswerReader reader;
    return reader;
}

bool CAnswerReader::ContinuesName(char c) const {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || (m_choices.libraryNames && (c == ':' || c == '_'));
}
