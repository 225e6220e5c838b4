#pragma once

#include "foundation/char_string.h"

#include <forward_list>

// One KEY=value setting of a form field's attribute text; a bare key has an empty value.
struct CAttributePair {
    CCharString key;
    CCharString value;
};

// The settings of a form field's attribute text, such as `<INPUT TYPE="text" NAME="n" VALUE="v" CHECKED>`, as
// key/value pairs. New pairs go to the head, so the list holds them in the reverse order of the text.
class CAttributeList {
public:
    // Token numbers of the attribute text.
    enum Token : int {
        TOKEN_TAG = 1,
        TOKEN_KEY = 3,
        TOKEN_EQUALS = 5,
        TOKEN_CLOSE = 6,
        TOKEN_NAME = 8,
        TOKEN_STRING = 9,
        TOKEN_NULL_STRING = 10,
        TOKEN_EOF = -1,
        TOKEN_ERROR = -2,
    };

    // Replaces the pairs with those of the text. A text that breaks off or goes wrong keeps the pairs read before
    // the fault; the answer is always 0.
    int Parse(const char* text, int length);
    int Parse(const CCharString& text) { return Parse(text.GetString(), text.GetLength()); }

    void Clear() { m_pairs.clear(); }
    void AddKey(const CCharString& key) { m_pairs.push_front({key, CCharString()}); }
    void AddKeyValue(const CCharString& key, const CCharString& value) { m_pairs.push_front({key, value}); }
    // The value of the first pair whose key equals `key` ignoring case; empty when there is none.
    CCharString Get(const char* key) const;
    bool Has(const char* key) const;

    const std::forward_list<CAttributePair>& GetPairs() const { return m_pairs; }

    // The name of a token number as the parser reports it.
    static const char* GetTokenName(int token);

private:
    std::forward_list<CAttributePair> m_pairs;
};

// A value as it is written between double quotes: the characters that would end the quotes, the attribute text or
// its TeX group ("&", quotes, "<", ">", braces, "\" and "%") become character entities, which Parse turns back.
CCharString EscapeAttributeValue(const CCharString& value);
