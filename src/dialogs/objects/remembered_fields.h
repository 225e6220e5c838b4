#pragma once

#include "foundation/char_string.h"

// A value that an object dialog remembers in the settings: one text of comma-separated fields, numbered from 1.
class CRememberedFields {
public:
    // What a number field reads when it is missing or holds no number: the field's default.
    static constexpr int DEFAULT_NUMBER = -1;

    // False, leaving no fields, when nothing is stored.
    bool Read(int section, int key);
    // Whether the store took the whole text.
    bool Write(int section, int key) const;

    CCharString Text(int n) const;
    // The decimal integer from the field's first sign or digit; DEFAULT_NUMBER without one or without the field.
    int Number(int n) const;
    // The number, or the fallback when the field asks for the default.
    int NumberOr(int n, int fallback) const;
    // A flag is set by any number but 0 and the default.
    bool Flag(int n) const;

    // Pads the text with empty fields up to n.
    void Set(int n, const CCharString& item);
    void SetNumber(int n, int value);

    const CCharString& GetText() const { return m_text; }

private:
    CCharString m_text;
};
