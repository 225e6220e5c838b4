#pragma once

#include "document/objects/object_list.h"
#include "foundation/byte_buffer.h"
#include "foundation/tex_writer_state.h"
#include "foundation/text_scanner.h"
#include "support/built_keyword_catalog.h"
#include "support/test_style_table.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

// The style of in-line math, in which a body is read as math.
inline constexpr uint16_t MATH_TEXT_STYLE = MakeMode(STYLE_TEXT, MODE_MATH);

// A body and the markup it is written back as.
struct Normalised {
    const char* body;
    const char* written;
};

// Reading bodies of markup into object trees and writing trees back, with the keyword catalogue the build made and
// a style table for the names of tags.
class MarkupFixture : public ::testing::Test {
protected:
    // The body read as a paragraph of the style, in m_readIn; `code` receives the reader's answer.
    std::unique_ptr<CObjectList> Read(const std::string& body, uint16_t style = MODE_TEXT, uint16_t* code = nullptr) {
        CTextScanner scanner(body.data(), static_cast<uint32_t>(body.size()), &m_styles, &m_catalog.Get(), m_pictures);
        auto paragraph = std::make_unique<CObjectList>(PARA, style);
        const uint16_t answer = paragraph->ReadLatex(m_readIn, style, scanner);
        if (code)
            *code = answer;
        return paragraph;
    }

    std::string Write(CDocObject& object, const CPositionPath* start = nullptr, const CPositionPath* end = nullptr) {
        CByteBuffer out;
        CTexWriterState state(&m_catalog.Get());
        object.WriteLatex(out, state, start, end);
        return std::string(reinterpret_cast<const char*>(out.GetData()), out.GetLength());
    }

    std::string RoundTrip(const std::string& body, uint16_t style = MODE_TEXT) { return Write(*Read(body, style)); }

    CBuiltKeywordCatalog m_catalog;
    CTestStyleTable m_styles;
    // The paragraph whose document the bodies are read for; none by default.
    CParagraph* m_readIn = nullptr;
    // The maker of the pictures the bodies name; none by default (pictures keep only their names).
    PictureMaker m_pictures = nullptr;
};
