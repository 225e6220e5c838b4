#pragma once

#include "compute/engines/engine_computation.h"
#include "compute/engines/engine_session_fixture.h"
#include "document/math/math_objects.h"
#include "document/objects/doc_object.h"
#include "document/objects/object_list.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/resource_catalog.h"
#include "foundation/tex_writer_state.h"
#include "foundation/text_scanner.h"
#include "support/built_keyword_catalog.h"
#include "support/test_style_table.h"

#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

// The compute road over the program's session with the real computations and a scripted engine: the selection
// read from LaTeX by the document's reader, the command written, evaluated by the engine, the answer parsed and
// written as markup, which the document's reader takes back. The document is number 3.
class ComputationRoadTest : public EngineSessionTest {
protected:
    void SetUp() override {
        EngineSessionTest::SetUp();
        RegisterMathObjects();
        // The engine's answers are read with the keyword catalogue of the session's application.
        m_app.m_keywordCatalog = &m_catalog.Get();
        m_session = std::make_unique<CComputationSession>(&Settings(), &m_messages, &m_app,
                                                          CTrafficLog::ForProgram(&Settings(), &m_messages, &m_app),
                                                          m_script.Factory(), &MakeEngineComputation);
        m_host.m_id = 3;
    }

    // The body read as in-line math: the list a selection of it hands over.
    std::unique_ptr<CObjectList> Math(const std::string& body) {
        const uint16_t style = MakeMode(STYLE_TEXT, MODE_MATH);
        CTextScanner scanner(body.data(), static_cast<uint32_t>(body.size()), &m_styles, &m_catalog.Get());
        auto list = std::make_unique<CObjectList>(LIST, style);
        list->ReadLatex(nullptr, style, scanner);
        return list;
    }
    // A selected display of the lines (\DISPLAYLINE markup), as the document's reader takes it from text mode; of
    // the display type given (6 an unnumbered equation, 8 an unnumbered align).
    std::unique_ptr<CObjectList> Display(const std::string& lines, int type = 6) {
        const std::string body = "\\DISPLAY{" + std::to_string(type) + "}{1}{}{}{" + lines + "}";
        const uint16_t style = MakeMode(STYLE_TEXT, MODE_TEXT);
        CTextScanner scanner(body.data(), static_cast<uint32_t>(body.size()), &m_styles, &m_catalog.Get());
        auto list = std::make_unique<CObjectList>(LIST, style);
        list->ReadLatex(nullptr, style, scanner);
        return list;
    }
    // Markup as the document's reader takes it from text mode, written back as LaTeX.
    std::string ReadBack(const std::string& markup) {
        const uint16_t style = MakeMode(STYLE_TEXT, MODE_TEXT);
        CTextScanner scanner(markup.data(), static_cast<uint32_t>(markup.size()), &m_styles, &m_catalog.Get());
        CObjectList list(LIST, style);
        list.ReadLatex(nullptr, style, scanner);
        return LatexOf(list);
    }
    std::string LatexOf(CDocObject& object) {
        CByteBuffer out;
        CTexWriterState state(&m_catalog.Get());
        object.WriteLatex(out, state, nullptr, nullptr);
        return Text(out);
    }
    static std::string Text(const CByteBuffer& buffer) {
        return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength());
    }

    // A computation message of the code and operation on the selection (argument 3).
    CCommandMessage Message(int code, int operation, CDocObject* selection) {
        CCommandMessage message(code, &m_host);
        message.SetUnsigned(0, 1);
        message.SetUnsigned(4, static_cast<unsigned>(operation));
        if (selection)
            message.SetPointer(3, selection);
        return message;
    }
    // What the computation of the message writes in the mode; "refused" when it is not built.
    std::string Written(const CCommandMessage& message, unsigned mode = CComputation::OUTPUT_ENGINE) {
        std::unique_ptr<CComputation> computation = m_session->NewComputation(message);
        if (!computation || !computation->IsBuilt())
            return "refused";
        CByteBuffer out;
        computation->WriteCommand(mode, out);
        return Text(out);
    }
    // The engine's answer to the command written as the editor's markup for the operation; "refused" when the
    // answer is not read.
    std::string AnswerMarkup(const std::string& answer, int operation, unsigned mode = CComputation::OUTPUT_EDITOR) {
        CByteBuffer text(answer.c_str());
        CCommandMessage message(CMD_ENGINE_TEXT, &m_host);
        message.SetUnsigned(0, 2);
        message.SetPointer(3, &text);
        message.SetUnsigned(4, static_cast<unsigned>(operation));
        return Written(message, mode);
    }

    // The selection computed by the operation: the markup of the engine's answer inserted, or, when it is refused,
    // the engine's reason as shown.
    struct LibraryRow {
        int code;
        int operation;
        const char* selection;
        const char* extraMath; // slot 6 as math: the part, the substitution
        const char* text;      // slot 6 as text: the lower bound or the start value
        unsigned count;        // slot 5: the boxes, the iterates
        std::string outcome;
    };
    std::string Outcome(const LibraryRow& row) {
        std::unique_ptr<CObjectList> selection = Math(row.selection);
        std::unique_ptr<CObjectList> extra = row.extraMath ? Math(row.extraMath) : nullptr;
        CByteBuffer function(row.selection);
        CCommandMessage message = Message(row.code, row.operation, selection.get());
        if (row.code == CMD_ITERATES)
            message.SetPointer(3, &function);
        if (extra)
            message.SetPointer(6, extra.get());
        if (row.text) {
            message.SetString(6, row.text);
            message.SetString(7, "2");
        }
        message.SetUnsigned(5, row.count);
        return Answered(message, row.operation);
    }

    // The message computed as the compute road computes it: the markup of the engine's answer inserted, or, when it
    // is refused, the engine's reason as shown.
    std::string Answered(const CCommandMessage& message, int operation) {
        std::unique_ptr<CComputation> computation = m_session->NewComputation(message);
        if (!computation || !computation->IsBuilt())
            return "not built";
        m_session->EnsureEngineLibrary(*computation);
        CByteBuffer command;
        computation->WriteCommand(CComputation::OUTPUT_ENGINE, command);
        return Evaluated(command, operation);
    }
    // The engine's answer to the command read as the operation's markup, or the reason shown when it refuses.
    std::string Evaluated(CByteBuffer& command, int operation) {
        const size_t shown = Boxes().size();
        if (!m_session->Evaluate(command, 1))
            return Boxes().size() == shown + 1 ? Boxes().back() : "refused without a message";
        return AnswerMarkup(Text(command), operation);
    }

    // The program's unit catalogue, as the application serves it.
    void ServeUnits() {
        CCatalogSource source;
        source.FromFile(TESVIK_RESOURCE_DIR "/ENU/data/256_13006.bin");
        const CResourceCatalog units(source);
        for (unsigned id = kFirstUnit; id <= kLastUnit; ++id) {
            CCharString name;
            if (units.NameFromKey(id, name) > 0)
                m_app.m_catalog.push_back({CAppServices::CATALOG_UNITS, name.GetString(), static_cast<int>(id), 0});
        }
    }
    static constexpr unsigned kFirstUnit = 20500, kLastUnit = 23207;

    // The rows that compute to the same markup through both engines (with the units served).
    static std::vector<LibraryRow> SharedLibraryRows() {
        return {
            {CMD_COMPUTE, 20001, "\\frac{d}{dx}x^{3}", nullptr, nullptr, 0, "$ =\\allowbreak 3x^{2} $"},
            {CMD_COMPUTE, 20001, "\\int_{0}^{1}x^{2}dx", nullptr, nullptr, 0, "$ =\\allowbreak \\frac{1}{3} $"},
            {CMD_COMPUTE, 20001, "\\int x^{2}", nullptr, nullptr, 0,
             "The engine reports an error:\nthe integral needs its variable"},
            {CMD_COMPUTE, 20001, "\\sum_{k=1}^{\\infty }\\frac{1}{k^{2}}", nullptr, nullptr, 0,
             "$ =\\allowbreak \\frac{1}{6}\\pi ^{2} $"},
            {CMD_COMPUTE, 20001, "\\prod_{k=1}^{n}k", nullptr, nullptr, 0, "$ =\\allowbreak n! $"},
            {CMD_COMPUTE, 20004, "\\frac{7}{3}", nullptr, nullptr, 0, "$ =\\allowbreak 2+\\frac{1}{3} $"},
            {CMD_COMPUTE, 20004, "(x+1)^{2}", nullptr, nullptr, 0, "$ =\\allowbreak x^{2}+2x+1 $"},
            {CMD_COMPUTE, 20001, "17\\func{mod}5", nullptr, nullptr, 0, "$ =\\allowbreak 2 $"},
            {CMD_COMPUTE, 20001,
             "\\left( \\MATRIX{2,2}{c}\\VR{,,c,,,}{,,c,,,}{,,,,,}\\HR{,,}\\CELL{1}\\CELL{2}\\CELL{3}\\CELL{4}\\right) "
             "^{2}",
             nullptr, nullptr, 0,
             "$ =\\allowbreak "
             "\\left( "
             "\\MATRIX{2,2}{c}\\VR{,,c,,,}{,,c,,,}{,,c,,,}\\HR{,,}\\CELL{7}\\CELL{10}\\CELL{15}\\CELL{22}\\right)  $"},
            {CMD_COMPUTE, 20050, "\\ln x+\\ln y", nullptr, nullptr, 0, "$ =\\allowbreak \\ln xy $"},
            {CMD_CHANGE_VARIABLE, 20087, "\\int x^{2}\\,dx", "x=2u", nullptr, 0,
             "$ =\\allowbreak \\frac{\\left( 2u\\right) ^{3}}{3} $"},
            {CMD_ITERATES, 20094, "x^{2}+1", nullptr, "1", 3, " iterates: $\\left[ 1,2,5,26\\right]  $"},
            {CMD_COMPUTE, 20131, "\\left[ x,0,0\\right] ", nullptr, nullptr, 0,
             "The engine reports an error:\nthe field has a divergence and no vector potential"},
            // Units: the value in the units of the first term, inserted as unit names; terms whose units differ in
            // dimension are refused with the reason.
            {CMD_COMPUTE, 20001, "3\\UNIT{km}+200\\UNIT{m}", nullptr, nullptr, 0,
             "$ =\\allowbreak \\frac{16}{5}\\UNIT{km} $"},
            {CMD_COMPUTE, 0, "3\\UNIT{km}+200\\UNIT{m}", nullptr, nullptr, 0,
             "$ =\\allowbreak \\frac{16}{5}\\UNIT{km} $"},
            {CMD_COMPUTE, 20001, "2\\UNIT{N}\\cdot 3\\UNIT{m}", nullptr, nullptr, 0,
             "$ =\\allowbreak 6\\UNIT{m}\\UNIT{N} $"},
            {CMD_COMPUTE, 20001, "\\frac{60\\UNIT{mi}}{1\\UNIT{h}}", nullptr, nullptr, 0,
             "$ =\\allowbreak 60\\frac{\\UNIT{mi}}{\\UNIT{h}} $"},
            {CMD_COMPUTE, 20001, "2\\UNIT{\\U{3bc}m}+1\\UNIT{nm}", nullptr, nullptr, 0,
             "$ =\\allowbreak \\frac{2001}{1000}\\UNIT{\\U{03bc}m} $"},
            {CMD_COMPUTE, 20001, "\\sin 30\\UNIT{\\U{00b0}}", nullptr, nullptr, 0, "$ =\\allowbreak \\frac{1}{2} $"},
            {CMD_COMPUTE, 20001, "20\\UNIT{\\U{2103}}", nullptr, nullptr, 0, "$ =\\allowbreak 20.0\\UNIT{\\U{2103}} $"},
            // Other operations answer an absolute temperature in kelvin.
            {CMD_COMPUTE, 20003, "20\\UNIT{\\U{2103}}", nullptr, nullptr, 0,
             "$ =\\allowbreak 20\\UNIT{K}+273.\\,\\allowbreak 15\\UNIT{K} $"},
            {CMD_COMPUTE, 20001, "1\\UNIT{m}+1\\UNIT{s}", nullptr, nullptr, 0,
             "The engine reports an error:\nthe units of the terms do not match"},
        };
    }
    void ExpectOutcomes(const std::vector<LibraryRow>& rows) {
        for (const LibraryRow& row : rows)
            EXPECT_EQ(Outcome(row), row.outcome) << row.operation << " " << row.selection;
    }

    // Every name of the program's library that the active engine's operation-name table or the command writers can
    // write must be defined once the library is read: Giac answers an undefined function's call unevaluated.
    void ExpectLibraryDefines(std::set<std::string> names) {
        const CResourceCatalog* table = m_session->GetOperationNameTable(true);
        ASSERT_NE(table, nullptr);
        const std::regex library("vmr[A-Za-z0-9]+");
        for (unsigned key = 0; key < 65536; ++key) {
            CCharString name;
            if (table->NameFromKey(key, name) == 0)
                continue;
            const std::string text = name.GetString();
            for (auto it = std::sregex_iterator(text.begin(), text.end(), library); it != std::sregex_iterator(); ++it)
                names.insert(it->str());
        }
        // Statistics plots come with their own issue; the exponential's name is a variable the engine sets at its
        // start.
        for (const char* later : {"vmrstatplot", "vmrexpname"})
            names.erase(later);
        std::unique_ptr<CObjectList> selection = Math("x");
        std::unique_ptr<CComputation> computation =
            m_session->NewComputation(Message(CMD_COMPUTE, 20001, selection.get()));
        ASSERT_TRUE(computation && m_session->EnsureEngineLibrary(*computation));
        for (const std::string& name : names) {
            CByteBuffer command(("type(" + name + ")").c_str());
            ASSERT_TRUE(m_session->Evaluate(command, 1)) << name;
            EXPECT_EQ(Text(command), "func") << name << " is not a function";
        }
    }

    CBuiltKeywordCatalog m_catalog;
    CTestStyleTable m_styles;
    PropertyDocumentHost m_host;
};
