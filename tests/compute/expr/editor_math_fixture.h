#pragma once

#include "compute/expr/conversion_context.h"
#include "compute/expr/expr_row.h"
#include "document/math/math_objects.h"
#include "document/objects/doc_object.h"
#include "document/objects/object_list.h"
#include "foundation/byte_buffer.h"
#include "foundation/tex_writer_state.h"
#include "foundation/text_scanner.h"
#include "support/built_keyword_catalog.h"
#include "support/expr_tree_dump.h"
#include "support/fake_app.h"
#include "support/message_fixture.h"
#include "support/scripted_cas_session.h"
#include "support/test_style_table.h"

#include <memory>
#include <string>

// The editor's math made from LaTeX by the document's own reader, read into trees by the row reader, with the
// messages the reading shows and a scripted session for what the trees ask of it.
class EditorMathFixture : public MessageFixture {
protected:
    void SetUp() override {
        MessageFixture::SetUp();
        RegisterMathObjects();
        m_options.Messages = &Messages();
        m_app.m_resources = &m_module;
        m_app.m_keywordCatalog = &m_catalog.Get();
        m_session.m_app = &m_app;
        NewContext(0);
        for (const auto& [id, text] : MessageStrings())
            m_module.SetString(id, text);
    }

    static std::vector<std::pair<unsigned, const char*>> MessageStrings() {
        return {{5086, "definition form"},         {5092, "bar"},
                {5093, "no integration variable"}, {5103, "no limit point"},
                {5101, "operator first"},          {5102, "operators in a row"},
                {5106, "not computable"},          {5118, "own definition"},
                {5120, "matrix too large"},        {5121, "special function"}};
    }

    // The body read as in-line math: the list of math items a selection of it would hand over.
    std::unique_ptr<CObjectList> Math(const std::string& body) {
        const uint16_t style = MakeMode(STYLE_TEXT, MODE_MATH);
        CTextScanner scanner(body.data(), static_cast<uint32_t>(body.size()), &m_styles, &m_catalog.Get());
        auto list = std::make_unique<CObjectList>(LIST, style);
        list->ReadLatex(nullptr, style, scanner);
        return list;
    }

    std::string Latex(CDocObject& object) {
        CByteBuffer out;
        CTexWriterState state(&m_catalog.Get());
        object.WriteLatex(out, state, nullptr, nullptr);
        return std::string(reinterpret_cast<const char*>(out.GetData()), out.GetLength());
    }

    // A fresh pass of the operation with the options, for the session in document 3 unless they say otherwise.
    CConversionContext& NewContext(int operation) {
        m_context = std::make_unique<CConversionContext>(nullptr, m_options);
        m_context->SetOperationId(operation);
        return *m_context;
    }

    // The tree of the math read as the input row of the operation, in a fresh pass.
    std::string Read(const std::string& body, int operation = 0) {
        NewContext(operation);
        std::unique_ptr<CObjectList> math = Math(body);
        std::unique_ptr<CExprRow> row = ReadEditorMath(nullptr, *math, *m_context);
        return DumpExprTree(row.get());
    }

    CBuiltKeywordCatalog m_catalog;
    CTestStyleTable m_styles;
    CFakeApp m_app;
    CScriptedCasSession m_session;
    ConversionOptions m_options{.Session = &m_session, .DocumentId = 3};
    std::unique_ptr<CConversionContext> m_context;
};
