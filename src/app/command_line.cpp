#include "app/command_line.h"

#include <cctype>
#include <filesystem>
#include <system_error>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool EntryExists(const CCharString& path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::path(path.GetString()), error);
}

// A link counts itself, whether or not what it points to can be reached (a link in a loop, a dangling one).
bool NamesEntry(const CCharString& path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(std::filesystem::path(path.GetString()), error));
}

char SwitchLetter(const CCharString& token) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(token[1])));
}

// Whether a token beginning with "/" reads as a switch: letters alone, or the settings switch with the folder after
// its letter, unless its first component names an entry of the root folder (then it is a path under it).
bool HasSwitchForm(const CCharString& token) {
    if (SwitchLetter(token) == 'I') {
        const int separator = token.Find('/', 1);
        return separator < 0 || !NamesEntry(token.Left(separator));
    }
    for (int at = 1; at < token.GetLength(); ++at) {
        if (!std::isalpha(static_cast<unsigned char>(token[at])))
            return false;
    }
    return true;
}

} // namespace

CCharString NextCommandLineToken(const CCharString& text, int& position) {
    const int length = text.GetLength();
    int at = position;
    while (at < length && IsBlank(text[at]))
        ++at;
    const int start = at;
    while (at < length && !IsBlank(text[at]) && text[at] != '"')
        ++at;
    CCharString token = text.Mid(start, at - start);
    if (at < length && text[at] == '"') {
        const int quoted = at + 1;
        int close = text.Find('"', quoted);
        // An unclosed quote runs to the end: every token is still read once and the reading ends.
        const int end = close < 0 ? length : close;
        token += text.Mid(quoted, end - quoted);
        at = close < 0 ? length : close + 1;
    }
    position = at;
    return token;
}

std::vector<CCharString> SplitCommandLine(const CCharString& text) {
    std::vector<CCharString> tokens;
    int position = 0;
    while (position < text.GetLength()) {
        // Blanks at the end, or a pair of quotes with nothing in them, give an empty token: nothing to name.
        CCharString token = NextCommandLineToken(text, position);
        if (!token.IsEmpty())
            tokens.push_back(token);
    }
    return tokens;
}

int ClassifyCommandLineToken(const CCharString& token) {
    if (token.GetLength() < 2 || (token[0] != '/' && token[0] != '-'))
        return TOKEN_PLAIN;
    // Switches are written with a slash as well: a token that names an entry of the file system, or that has no
    // switch's form (a missing file named by its whole path, "file.tex#marker"), is an absolute path.
    if (token[0] == '/' && (NamesEntry(token) || !HasSwitchForm(token)))
        return TOKEN_PLAIN;
    switch (SwitchLetter(token)) {
    case 'I':
    case 'N':
    case 'Q':
    case 'R':
        return TOKEN_KNOWN_SWITCH;
    default:
        return TOKEN_OTHER_SWITCH;
    }
}

CStartupOptions ReadStartupOptions(const std::vector<CCharString>& tokens,
                                   const std::function<bool(const CCharString&)>& folderExists) {
    CStartupOptions options;
    for (const CCharString& token : tokens) {
        const int kind = ClassifyCommandLineToken(token);
        if (kind != TOKEN_PLAIN && token.Mid(1).CompareNoCase("Automation") == 0) {
            options.m_automation = true;
            options.m_userControl = false;
        }
        const char letter = kind == TOKEN_PLAIN ? '\0' : SwitchLetter(token);
        const bool twoCharacters = token.GetLength() == 2;
        if (kind == TOKEN_KNOWN_SWITCH && letter == 'I') {
            if (token.GetLength() < 3)
                break;
            const CCharString folder = token.Mid(2);
            if (folderExists(folder))
                options.m_settingsFolder = folder;
        } else if (kind == TOKEN_KNOWN_SWITCH && letter == 'Q' && twoCharacters) {
            options.m_showStartupWindow = false;
        } else if (token == "/NOOLE") {
            options.m_oleServer = false;
        } else if ((kind == TOKEN_KNOWN_SWITCH && letter == 'R' && twoCharacters) || token == "/REGSERVER") {
            options.m_registerOnly = true;
            options.m_showStartupWindow = false;
        } else if (kind == TOKEN_KNOWN_SWITCH && letter == 'N' && twoCharacters) {
            options.m_newDocument = false;
        } else if (kind == TOKEN_PLAIN) {
            options.m_documentsNamed = true;
            options.m_newDocument = false;
        } else if (kind == TOKEN_OTHER_SWITCH && token[1] == 'E') {
            options.m_showStartupWindow = false;
        } else if (token == "/dde") {
            options.m_userControl = false;
            options.m_newDocument = false;
        }
    }
    return options;
}

CStartupOptions ReadStartupOptions(const std::vector<CCharString>& tokens) {
    return ReadStartupOptions(tokens, EntryExists);
}
