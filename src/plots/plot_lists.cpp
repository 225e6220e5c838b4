/*
 * Converts a plot's mathematics between LaTeX text and owned LIST objects: text is scanned into a
 * new list, and a list is written out through a byte buffer.
 */
#include "plots/plot_lists.h"

#include "document/objects/doc_object.h"
#include "document/objects/object_list.h"
#include "document/objects/paragraph.h"
#include "foundation/app_services.h"
#include "foundation/byte_buffer.h"
#include "foundation/keyword_catalog.h"
#include "foundation/tex_writer_state.h"
#include "foundation/text_scanner.h"

std::unique_ptr<CObjectList> ReadPlotList(const char* text, uint16_t length, CTexParagraph* context,
                                          CStyleTable* styleTable, CAppServices* app) {
    auto list = std::make_unique<CObjectList>(LIST, MODE_TEXT);
    // Null or empty text gives an empty list, not a null pointer.
    if (text && length > 0) {
        CTextScanner scanner(text, length, styleTable, KeywordCatalogOf(app), PictureMakerOf(app));
        list->ReadLatex(context, MODE_TEXT, scanner);
    }
    return list;
}

std::unique_ptr<CObjectList> ClonePlotList(const CObjectList* list, CTexParagraph* context) {
    // Passing null through lets callers clone optional lists, such as an item's radius, without
    // testing them first.
    return list ? std::make_unique<CObjectList>(*list, context) : nullptr;
}

std::string PlotListLatex(const CResourceCatalog* keywords, CObjectList& list) {
    CByteBuffer out;
    CTexWriterState state(keywords);
    list.WriteLatex(out, state, nullptr, nullptr);
    return std::string(reinterpret_cast<const char*>(out.GetData()), out.GetLength());
}
