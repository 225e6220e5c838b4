/*
 * Sorts what a user asks to open by its extension, comparing without regard to case. A kind split
 * off an " as " suffix takes precedence over the path's own extension in EffectiveExtension, whose
 * result suits the extension tests here.
 */
#include "app/open_kinds.h"

#include <initializer_list>

namespace {

bool OneOf(const CCharString& extension, std::initializer_list<const char*> list) {
    for (const char* entry : list)
        if (extension.CompareNoCase(entry) == 0)
            return true;
    return false;
}

} // namespace

bool SplitAsSuffix(const CCharString& text, CCharString& path, CCharString& extension) {
    // For "x as .tex" the length is 9 and this is 5, so the four characters from 1 are " as " and
    // the path is "x". A value of 4 would leave no path. The extension comes out in the list's
    // lower case even for ".TEX".
    const int at = text.GetLength() - 4;
    for (const char* kind : {".tex", ".shl", ".qiz", ".rap", ".msg"}) {
        // " as " and the four characters of the extension end the text.
        if (at <= 4 || text.Right(4).CompareNoCase(kind) != 0 || text.Mid(at - 4, 4).CompareNoCase(" as ") != 0)
            continue;
        path = text.Left(at - 4);
        extension = kind;
        return true;
    }
    return false;
}

CPathName PathFromUserText(const CCharString& text) {
    return text.Find("://") >= 0 ? CPathName(text) : CPathName::FromNative(text);
}

bool IsWebPageExtension(const CCharString& extension) {
    return OneOf(extension, {".htm", ".html"});
}

bool IsQuizExtension(const CCharString& extension) {
    return OneOf(extension, {".qiz"});
}

bool IsConvertedTextExtension(const CCharString& extension) {
    return OneOf(extension, {".rtf"});
}

bool IsFetchedUrlExtension(const CCharString& extension) {
    return OneOf(extension, {".tex", ".shl", ".qiz", ".rap", ".msg"});
}

CCharString EffectiveExtension(const CPathName& path, const CCharString& asExtension) {
    return asExtension.IsEmpty() ? path.GetExtension().GetText() : asExtension;
}
