#pragma once

#include "compute/expr/expr_row.h"
#include "compute/expr/expr_symbol.h"
#include "document/objects/doc_object.h"
#include "document/objects/object_list.h"
#include "document/objects/spec_char.h"
#include "document/objects/word.h"
#include "foundation/byte_buffer.h"

#include <memory>
#include <string>

// Builders of editor math lists and expression rows for the expression-tree tests.

inline std::unique_ptr<CDocObject> MathWord(const std::u16string& text) {
    auto units = std::make_unique<CUniText>();
    for (const char16_t c : text)
        units->InsertChars(c, units->GetCharCount(), CUniText::MODE_TEXT, true);
    return std::make_unique<CWord>(std::move(units), MODE_MATH);
}

inline std::unique_ptr<CDocObject> MathChar(char16_t c) {
    return std::make_unique<CSpecChar>(c, 0, MODE_MATH);
}

// Appends the item at the end of the list.
inline void AppendItem(CObjectList& list, std::unique_ptr<CDocObject> item) {
    list.InsertChild(item, list.GetChildCount() + 1, nullptr);
}

inline std::unique_ptr<CExprNode> Sym(uint16_t code) {
    return std::make_unique<CExprSymbol>(code);
}

// A row of the role holding a symbol for each character of the text.
inline std::unique_ptr<CExprRow> SymbolRow(const std::u16string& codes, int32_t role = ROW_INPUT) {
    auto row = std::make_unique<CExprRow>(role);
    for (const char16_t c : codes)
        row->InsertChild(Sym(c), row->ChildCount() + 1, nullptr);
    return row;
}

// The buffer's bytes as a string.
inline std::string BufferText(const CByteBuffer& buffer) {
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength());
}
