#pragma once

#include "foundation/char_string.h"

#include <vector>

// The names the math name dialog offers: the built-in names of the keyword catalogue and the user's own names of
// the settings, each user name with its kind (an operator that takes limits, or a plain function).
class CMathNames {
public:
    // The keyword ids of the names of the user's own kinds.
    enum : unsigned { FUNCTION_NAME_ID = 63230, OPERATOR_NAME_ID = 63231 };
    // The longest name, in bytes.
    enum : int { NAME_BYTES = 30 };

    struct UserName {
        CCharString name;
        bool isOperator = true;
    };

    // Reads the built-in names (in id order) and the user's list.
    void Load();

    const std::vector<CCharString>& GetBuiltIns() const { return m_builtInNames; }
    const std::vector<UserName>& GetUserNames() const { return m_userNames; }

    // The built-in keyword id whose text is exactly the name, 0 for none.
    unsigned BuiltInId(const CCharString& name) const;
    // The keyword id a name answers with: its built-in id, else the id of the kind.
    unsigned KeywordId(const CCharString& name, bool function) const;
    // A user name of exactly this text, or null.
    const UserName* FindUserName(const CCharString& name) const;
    // A built-in operator (of the operator list) or a user name marked as one.
    bool IsOperator(const CCharString& name) const;

    // Appends the name to the user list in the settings, with the kind word of its kind, unless it is there.
    void AddUserName(const CCharString& name, bool function);
    // Removes the user name from the settings, moving the later entries down one index.
    void RemoveUserName(const CCharString& name);

    // The kind word stored after a user name: item 1 (operator) or 2 (function) of the kind words.
    static CCharString KindWord(bool function);

private:
    void WriteUserNames() const;

    std::vector<unsigned> m_builtInIds;
    std::vector<CCharString> m_builtInNames;
    std::vector<UserName> m_userNames;
};

// A name of 1 to 29 letters or digits.
bool IsValidMathName(const CCharString& name);
