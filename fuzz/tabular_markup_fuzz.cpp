// Matrices and tables come from documents unchecked. This program reads arbitrary bytes as the markup of a MATRIX or
// TABLE (the first byte chooses which, and whether the body stands in text or in math) into grid objects and writes
// the tree back: nothing may crash, hang or recurse without bound; every grid read covers each of its positions with
// exactly one cell and keeps its rules within its columns; a copy writes the same markup; reading back what the
// writer produced settles within a few rounds; and so do the grid and its markup after edits that the bytes choose.

#include "markup_round_trip.h"

#include "document/math/grid_cell.h"
#include "document/math/math_objects.h"
#include "document/math/tabular_object.h"
#include "foundation/char_string.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "support/built_keyword_catalog.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

void CheckGrid(CTabularObject& grid) {
    const int columns = grid.GetColumns();
    const int rows = grid.GetRows();
    std::vector<uint8_t> covered(static_cast<size_t>(columns) * static_cast<size_t>(rows));
    CCellList::Node* iterator = nullptr;
    while (const CGridCell* cell = grid.GetCells().Next(iterator)) {
        const CCellRect rect = cell->GetRect();
        Check(rect.left < rect.right && rect.right <= columns && rect.top < rect.bottom && rect.bottom <= rows);
        for (int r = rect.top; r < rect.bottom; ++r) {
            for (int c = rect.left; c < rect.right; ++c) {
                uint8_t& at = covered[static_cast<size_t>(r) * static_cast<size_t>(columns) + c];
                Check(at == 0);
                at = 1;
            }
        }
    }
    for (uint8_t at : covered)
        Check(at == 1);
    const CRowRuleTable* rules = grid.GetRowRules();
    Check(rules && rules->GetCount() == rows && grid.GetColumnSpecs()->GetCount() == columns);
    for (int i = 0; i <= rows; ++i) {
        for (const CRuleSegment& segment : rules->GetChain(i))
            Check(segment.first >= 1 && segment.first <= segment.last && segment.last <= columns);
    }
}

// Every grid of the tree, however deeply nested in cells and lists.
void CheckGrids(CDocObject& object) {
    if (auto* grid = dynamic_cast<CTabularObject*>(&object))
        CheckGrid(*grid);
    const int count = object.GetChildCount();
    for (int i = 1; i <= count; ++i) {
        if (CDocObject* child = object.GetChildAt(i))
            CheckGrids(*child);
    }
}

// Edits the first grid of the paragraph as the bytes say (each a step: the low three bits choose the edit, the rest
// its place) and checks the grid after every step: each position still covered once, the rules within the columns.
void EditGrids(CObjectList& paragraph, const uint8_t* steps, size_t count) {
    auto* grid = dynamic_cast<CTabularObject*>(paragraph.GetChildAt(1));
    if (!grid)
        return;
    for (size_t i = 0; i < count && grid->GetCells().GetCount() <= 400; ++i) {
        const int where = steps[i] >> 3;
        const int rows = grid->GetRows();
        const int columns = grid->GetColumns();
        const CCellRect rect{static_cast<uint16_t>(where % columns), static_cast<uint16_t>(where % rows),
                             static_cast<uint16_t>(where % columns + 1 + where % 2),
                             static_cast<uint16_t>(where % rows + 1)};
        CCommandMessage structure(CMD_DECORATE, nullptr);
        structure.SetPointer(2, const_cast<CCellRect*>(&rect));
        switch (steps[i] & 7) {
        case 0:
        case 1:
            grid->InsertRowsOrColumns((steps[i] & 7) == 1, where % ((steps[i] & 1 ? columns : rows) + 1) + 1, 1,
                                      nullptr, nullptr);
            break;
        case 2:
        case 3:
            grid->DeleteRowsOrColumns((steps[i] & 7) == 3, where % (steps[i] & 1 ? columns : rows) + 1, 1, nullptr,
                                      nullptr);
            break;
        default:
            // Merge, split spans, width, delete columns.
            structure.SetUnsigned(7, static_cast<unsigned>((steps[i] & 7)));
            structure.SetString(8, CCharString("p{1cm}"));
            grid->ApplyStructureCommand(structure, nullptr, nullptr);
            break;
        }
        CheckGrid(*grid);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const CBuiltKeywordCatalog catalogue;
    static const bool registered = (RegisterMathObjects(), true);
    (void)registered;
    if (size == 0)
        return 0;
    const uint8_t choice = data[0];
    std::string body = (choice & 1) ? "\\TABLE" : "\\MATRIX";
    body.append(reinterpret_cast<const char*>(data + 1), size - 1);
    const uint16_t style = (choice & 2) ? MakeMode(STYLE_TEXT, MODE_MATH) : static_cast<uint16_t>(MODE_TEXT);

    std::unique_ptr<CObjectList> paragraph =
        Read(body.data(), static_cast<uint32_t>(body.size()), style, &catalogue.Get());
    CheckGrids(*paragraph);
    const std::string written = Write(&catalogue.Get(), *paragraph);
    std::unique_ptr<CDocObject> copy = paragraph->Clone(nullptr);
    Check(copy && Write(&catalogue.Get(), *copy) == written);
    Check(Settles(written, style, size, &catalogue.Get(), [](CObjectList& again) { CheckGrids(again); }));
    // The same bytes, read backwards, as edits of the grid read.
    std::vector<uint8_t> steps(data + 1, data + size);
    std::reverse(steps.begin(), steps.end());
    EditGrids(*paragraph, steps.data(), std::min<size_t>(steps.size(), 16));
    const std::string edited = Write(&catalogue.Get(), *paragraph);
    Check(Settles(edited, style, size, &catalogue.Get(), [](CObjectList& again) { CheckGrids(again); }));
    return 0;
}
