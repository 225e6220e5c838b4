#pragma once

#include "document/objects/doc_object_kind.h"
#include "document/objects/object_constructors.h"
#include "document/objects/object_list.h"
#include "foundation/byte_buffer.h"
#include "foundation/tex_writer_state.h"
#include "foundation/text_scanner.h"
#include "graphics/frames/frame_objects.h"
#include "support/built_keyword_catalog.h"
#include "support/test_style_table.h"
#include "support/test_tex_paragraph.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

// Bodies read into object trees with the frame classes installed, and written back.
class FrameTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterFrameObjects(); }
    void TearDown() override { SetObjectConstructor(FRAME, nullptr); }

    // Read for the owning paragraph (the fixture's own, of no document, when none is given).
    std::unique_ptr<CObjectList> Read(const std::string& body, uint16_t style = MODE_TEXT,
                                      CTexParagraph* owner = nullptr) {
        CTextScanner scanner(body.data(), static_cast<uint32_t>(body.size()), &m_styles, &m_catalog.Get());
        auto paragraph = std::make_unique<CObjectList>(PARA, style);
        paragraph->ReadLatex(owner ? owner : &m_paragraph, style, scanner);
        return paragraph;
    }

    std::string Write(CDocObject& object) {
        CByteBuffer out;
        CTexWriterState state(&m_catalog.Get());
        object.WriteLatex(out, state, nullptr, nullptr);
        return std::string(reinterpret_cast<const char*>(out.GetData()), out.GetLength());
    }

    std::string RoundTrip(const std::string& body, uint16_t style = MODE_TEXT) { return Write(*Read(body, style)); }

    // The first object of the body read, when it is of the class.
    template <class T>
    T* First(CObjectList& paragraph) {
        return paragraph.GetChildCount() > 0 ? dynamic_cast<T*>(paragraph.GetChildAt(1)) : nullptr;
    }

    CBuiltKeywordCatalog m_catalog;
    CTestStyleTable m_styles;
    CTestTexParagraph m_paragraph;
};
