#pragma once

#include "plots/plot_object_kinds.h"

#include <string>
#include <vector>

// The engine's description of one plot object, as its library's plot preparation answers it:
// ["kind", [item names], [default names] (, further element)]. The names lose the plot's parameter prefix; inside
// an entry, brackets, parentheses, braces and quoted texts are taken whole, and a backslash takes the character
// after it with it.
class CMupadPlotObjectText {
public:
    CMupadPlotObjectText();

    // Reads the text, starting from the item's current style; false (nothing kept) when the opening bracket, the
    // kind's opening quote, or a list's comma or bracket is missing.
    bool Parse(const PlotObjectStyle& style, const std::string& text, const std::string& prefix);

    const PlotObjectStyle& GetStyle() const { return m_style; }
    int GetItemVarNameCount() const { return static_cast<int>(m_itemVarNames.size()); }
    int GetDefaultVarNameCount() const { return static_cast<int>(m_defaultVarNames.size()); }
    // Entry i, empty when there is none.
    const std::string& GetItemVarName(int i) const;
    const std::string& GetDefaultVarName(int i) const;
    const std::string& GetExtraText() const { return m_extraText; }

private:
    // Scans entries from the position up to a closer, each ended by a separator, into the list (when given).
    // Whether a pass ran.
    bool ScanList(size_t& position, const std::string& closers, const std::string& separators, const std::string& pairs,
                  std::vector<std::string>* list) const;
    // Trimmed entries without the prefix, those after the last non-empty one dropped; `keepOne` keeps a lone empty
    // entry.
    void Clean(std::vector<std::string>& names, bool keepOne) const;

    std::string m_prefix;
    std::string m_text;
    std::vector<std::string> m_defaultVarNames;
    std::vector<std::string> m_itemVarNames;
    std::string m_extraText;
    PlotObjectStyle m_style{PO_FUNCTION_GRAPH, 2, 1, 1, 0, 0};
};
