#pragma once

#include <cstdint>
#include <memory>
#include <string>

class CAppServices;
class CObjectList;
class CResourceCatalog;
class CStyleTable;
class CTexParagraph;

// The mathematics a plot keeps (item expressions, radii, variable display names) as LIST objects read from and
// written as LaTeX.

// A new LIST read from the text with the context; the style table is the scanner's, as the caller got it, and the
// keyword catalogue and picture maker are the application's.
std::unique_ptr<CObjectList> ReadPlotList(const char* text, uint16_t length, CTexParagraph* context,
                                          CStyleTable* styleTable, CAppServices* app);
// A copy made with the context; null for null.
std::unique_ptr<CObjectList> ClonePlotList(const CObjectList* list, CTexParagraph* context);
// The list's LaTeX, with the control words the keyword catalogue names.
std::string PlotListLatex(const CResourceCatalog* keywords, CObjectList& list);
