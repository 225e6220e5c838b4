#pragma once

#include "editor_math_fixture.h"
#include "expr_test_items.h"
#include "giac_child.h"

#include "compute/expr/expr_row.h"
#include "compute/expr/expr_writer.h"
#include "foundation/byte_buffer.h"

#include <memory>
#include <string>
#include <vector>

// The road of a computation: the editor's math written as an engine command, an answer text parsed into a tree and
// the tree written as markup for the document, which the document's own reader takes back.
class AnswerFixture : public EditorMathFixture {
protected:
    void SetUp() override {
        EditorMathFixture::SetUp();
        for (const auto& [id, text] : PhraseStrings())
            m_module.SetString(id, text);
    }

    static std::vector<std::pair<unsigned, const char*>> PhraseStrings() {
        return {{4293, "TeX"},
                {4349, "nothing is known about it"},
                {4352, "adjugate"},
                {4404, "no solution found"},
                {4405, "solution"},
                {4420, "no scalar potential exists"},
                {4421, "scalar potential"},
                {4425, "where %s$ stands for"},
                {4426, "and %s$ for"},
                {5094, "answer unreadable"},
                {5095, "MuPAD answer unreadable"}};
    }

    // The math as the input row of the operation, written in the syntax; `prepare` may change the pass first.
    template <typename Prepare>
    std::string Command(int operation, const std::string& latex, int syntax, Prepare prepare) {
        NewContext(operation);
        prepare(*m_context);
        std::unique_ptr<CObjectList> math = Math(latex);
        std::unique_ptr<CExprRow> row = ReadEditorMath(nullptr, *math, *m_context);
        CByteBuffer out;
        row->Write(out, *m_context, CExprWriter::ForEngine(syntax));
        return BufferText(out);
    }
    std::string Command(int operation, const std::string& latex, int syntax) {
        return Command(operation, latex, syntax, [](CConversionContext&) {});
    }

    // The answer text of the engine syntax parsed as the whole answer of the operation into a fresh input row.
    std::unique_ptr<CExprRow> Parse(int operation, const std::string& answer, int stop = 0, int role = ROW_INPUT,
                                    int syntax = SYNTAX_MAPLE) {
        NewContext(operation);
        m_answer.assign(answer.begin(), answer.end());
        m_answer.push_back('\0');
        auto row = std::make_unique<CExprRow>(role);
        uint32_t position = 0;
        const uint32_t end = static_cast<uint32_t>(answer.size());
        char* text = m_answer.data();
        m_status = syntax == SYNTAX_MUPAD ? row->ParseMupadText(nullptr, text, position, end, *m_context, stop)
                   : syntax == SYNTAX_MATHEMATICA
                       ? row->ParseMathematicaText(nullptr, text, position, end, *m_context, stop)
                       : row->ParseMapleText(nullptr, text, position, end, *m_context, stop);
        m_position = position;
        return row;
    }

    // The markup of the answer: parsed, then written in the editor's form; `prepare` may change the pass between.
    template <typename Prepare>
    std::string Answer(int operation, const std::string& answer, Prepare prepare) {
        std::unique_ptr<CExprRow> row = Parse(operation, answer);
        prepare(*m_context);
        CByteBuffer out;
        row->Write(out, *m_context, CExprWriter::Editor());
        return BufferText(out);
    }
    std::string Answer(int operation, const std::string& answer) {
        return Answer(operation, answer, [](CConversionContext&) {});
    }

    // Markup read from text mode by the document's reader: the LaTeX of its items written back, each math item's
    // own reading on a line of its own.
    std::string ReadBack(const std::string& markup) {
        const uint16_t style = MakeMode(STYLE_TEXT, MODE_TEXT);
        CTextScanner scanner(markup.data(), static_cast<uint32_t>(markup.size()), &m_styles, &m_catalog.Get());
        CObjectList list(LIST, style);
        list.ReadLatex(nullptr, style, scanner);
        return Latex(list);
    }

    // The markup with one blank fewer before each "$" that closes math: what the document's reader writes back.
    static std::string WithoutClosingBlanks(const std::string& markup) {
        std::string text;
        bool math = false;
        for (const char c : markup) {
            if (c == '$' && math && !text.empty() && text.back() == ' ')
                text.pop_back();
            if (c == '$')
                math = !math;
            text += c;
        }
        return text;
    }

    // A command of a MuPAD column evaluated by Giac in MuPAD mode with the program's MuPAD library read, as the MuPAD
    // engine's server evaluates it, and its answer read into the document's math without a message. Commands that do
    // not stand on their own (a status word, the argument list of an operation's function) are not sent.
    void ExpectMupadEngineReads(const std::string& command) {
        int depth = 0;
        bool arguments = false;
        for (const char c : command) {
            depth += c == '(' || c == '[' || c == '{' ? 1 : c == ')' || c == ']' || c == '}' ? -1 : 0;
            arguments = arguments || depth < 0 || (depth == 0 && c == ',');
        }
        if (arguments || command.rfind("need", 0) == 0)
            return;
        static GiacChild engine(TESVIK_GIAC_CHILD, GiacChild::kDefaultMemoryCap, {}, GiacDialect::Mupad);
        static const bool loaded = [] {
            std::string text;
            return engine.Evaluate("fread(\"" TESVIK_PROGRAM_DIR "/tesvik.mu\")", GiacChild::Hooks(), text) ==
                   GiacChild::ANSWERED;
        }();
        ASSERT_TRUE(loaded);
        std::string answer;
        EXPECT_EQ(engine.Evaluate(command, GiacChild::Hooks(), answer), GiacChild::ANSWERED)
            << command << ": " << answer;
        const int engineBefore = m_session.m_engine;
        m_session.m_engine = CCasSession::ENGINE_MUPAD;
        std::unique_ptr<CExprRow> row = Parse(0, answer, 0, ROW_INPUT, SYNTAX_MUPAD);
        EXPECT_EQ(m_status, 0) << command << ": " << answer;
        CByteBuffer markup;
        row->Write(markup, *m_context, CExprWriter::Editor());
        ReadBack(BufferText(markup));
        m_session.m_engine = engineBefore;
        EXPECT_EQ(Shown(), std::vector<std::string>{}) << command << ": " << answer;
        m_presenter.m_shown.clear();
    }

    std::vector<char> m_answer;
    int m_status = 0;
    uint32_t m_position = 0;
};
