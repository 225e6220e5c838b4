/*
 * Turns the comma-separated option text of a document property into a CDocumentOptions and back.
 * Read fetches the text and hands it to Parse, which splits it into numbers and then sorts out the
 * flag from the values. The two store functions write the property again: one from the values in
 * memory, the other by turning the flag in the stored text itself.
 */
#include "compute/engines/document_options.h"

#include "storage/preamble.h"

#include <algorithm>
#include <string>

CDocumentOptions CDocumentOptions::Parse(int property, const CCharString& text) {
    // Every value of the text, the flag's place included.
    std::array<int, MAX_VALUES + 1> items{};
    unsigned digits = 0;
    int count = 0;
    bool inValue = false;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char c = text.GetString()[i];
        if (c >= '0' && c <= '9') {
            // Items past the seventh are still counted but their digits are dropped, so the array
            // is not overrun.
            if (count < static_cast<int>(items.size())) {
                items[count] = items[count] * 10 + (c - '0');
                digits |= 1u << count;
            }
            inValue = true;
        } else if (c == ',') {
            ++count;
            inValue = false;
        }
    }
    // The last item has no comma after it: "0,1,1" leaves the loop with count 2 and becomes 3. An
    // empty text stays at 0.
    if (inValue || count > 0)
        ++count;
    CDocumentOptions options;
    options.property = property;
    const int wanted = OptionCount(property);
    if (property == PROPERTY_DEFINITIONS && count == 2) {
        options.useUser = false;
        options.values[0] = items[0];
        options.values[1] = items[1];
        options.given = digits;
        return options;
    }
    // A flag without digits reads 0, so the document's own values apply.
    options.useUser = items[0] != 0;
    for (int i = 0; i < wanted; ++i)
        options.values[i] = items[i + 1];
    // The shift drops the flag's bit: "0,5,,7" gives digits 1011 in binary, and given becomes 101,
    // values 0 and 2.
    options.given = (digits >> 1) & ((1u << wanted) - 1);
    return options;
}

bool CDocumentOptions::Read(const CPreamble* properties, int property, CDocumentOptions& options) {
    CCharString text;
    if (!properties || !properties->GetSlotString(property, text) || text.IsEmpty())
        return false;
    options = Parse(property, text);
    return true;
}

CCharString CDocumentOptions::Format() const {
    std::string text = "0";
    // A value that was not given is written as 0, so reading the text back marks it as given.
    for (int i = 0; i < OptionCount(property); ++i)
        text += "," + std::to_string(values[i]);
    return CCharString(text.c_str());
}

void StoreOwnDocumentOptions(CPreamble& properties, const CDocumentOptions& options) {
    const CCharString text = options.Format();
    properties.SetSlot(options.property, text.GetString(), text.GetLength(), CPreamble::TYPE_RAW);
}

void StoreUserDocumentOptions(CPreamble& properties, int property) {
    CCharString text;
    if (!properties.GetSlotRawText(property, text) || text.IsEmpty())
        return;
    std::string bytes(text.GetString(), static_cast<size_t>(text.GetLength()));
    // A definitions text of two values has no flag to turn: the flag goes in front of them.
    if (property == CDocumentOptions::PROPERTY_DEFINITIONS && std::count(bytes.begin(), bytes.end(), ',') == 1)
        bytes.insert(0, "1,");
    else
        bytes[0] = '1';
    properties.SetSlot(property, bytes.data(), static_cast<int>(bytes.size()), CPreamble::TYPE_RAW);
}
