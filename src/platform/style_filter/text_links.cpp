#include "text_links.h"

#include <cstring>

namespace text_links {

bool IsPlainAddress(std::string_view address) {
    if (address.empty())
        return false;
    for (const char c : address) {
        if (c <= ' ' || c >= 127 || std::strchr("\\{}%^'`\"<>|[]", c))
            return false;
    }
    return true;
}

std::string AddressFace(std::string_view address) {
    std::string face;
    for (size_t i = 0; i < address.size(); ++i) {
        const char c = address[i];
        if (c == '~') {
            // A tilde of the markup is a no-break space; the character is written by its code.
            face += "\\symbol{126}";
        } else if (std::strchr("#$&_", c)) {
            face += '\\';
            face += c;
        } else {
            // An empty group keeps a hyphen from joining the one before it into a dash.
            if (c == '-' && i > 0 && address[i - 1] == '-')
                face += "{}";
            face += c;
        }
    }
    return face;
}

std::string LinkLatex(std::string_view face, std::string_view faceLatex, std::string_view second,
                      std::string_view target) {
    if (second == kFootnote && target.empty())
        return "\\footnote{" + std::string(faceLatex) + "}";
    // An address whose face was edited is a link with that face.
    if (second == kUrl && face == AddressFace(target))
        return "\\url{" + std::string(target) + "}";
    return "\\href{" + std::string(target) + "}{" + std::string(faceLatex) + "}";
}

} // namespace text_links
