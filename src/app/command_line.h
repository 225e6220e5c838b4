#pragma once

#include "foundation/char_string.h"

#include <functional>
#include <vector>

// The command line of the program: its tokens, and the start-up options its switches set.

// The next token of a command-line text from the position, which moves past it; empty at the end. Blanks and tabs
// separate tokens; a double-quoted part (blanks included) is appended without its quotes and ends the token, and a
// quote that is never closed runs to the end of the text.
CCharString NextCommandLineToken(const CCharString& text, int& position);
// Every token of a command-line text, in order.
std::vector<CCharString> SplitCommandLine(const CCharString& text);

// What a token is.
enum : int { TOKEN_OTHER_SWITCH = -1, TOKEN_PLAIN = 0, TOKEN_KNOWN_SWITCH = 1 };
// A switch is a token of at least two characters that begins with "/" or "-"; its letter is the second character,
// compared without regard to case, and I, N, Q and R are the known ones. A token beginning with "/" is an absolute
// path, a plain argument, when it names an entry of the file system (a link counts itself) or has no switch's form:
// a switch is the slash and letters, or the letter I and a folder.
int ClassifyCommandLineToken(const CCharString& token);

// The start-up options the command line sets.
struct CStartupOptions {
    // Switch I with a folder that exists.
    CCharString m_settingsFolder;
    bool m_showStartupWindow = true;
    bool m_registerOnly = false;
    bool m_oleServer = true;
    bool m_newDocument = true;
    bool m_documentsNamed = false;
    // Cleared by "/dde" and by the automation switch.
    bool m_userControl = true;
    // The automation switch: start-up stops after the templates.
    bool m_automation = false;
};

// Reads the switches of the tokens (the program's name not among them). A switch I with nothing after its letter
// ends the reading. `folderExists` answers whether a candidate settings folder exists.
CStartupOptions ReadStartupOptions(const std::vector<CCharString>& tokens,
                                   const std::function<bool(const CCharString&)>& folderExists);
// The same with the file system answering.
CStartupOptions ReadStartupOptions(const std::vector<CCharString>& tokens);
