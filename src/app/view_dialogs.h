#pragma once

#include <cstdint>
#include <functional>

class CDocumentView;
class CPreamble;
class CProofingSession;

// What the spelling options dialog starts from and what it chose: the language's slot, the check options, the
// document's preamble (may be null) and the walk's scope.
struct CSpellChoice {
    int language = 0;
    unsigned options = 0;
    CPreamble* preamble = nullptr;
    int32_t scope = 0;
};

// The dialogs behind the view's commands, which the layers above the view bring; the program installs them before
// start-up. A command whose dialog is not installed is disabled, and its request is refused.
struct CViewDialogs {
    // Opens the find dialog over the view; whether it opened.
    std::function<bool(CDocumentView& view)> find;
    // The spelling options dialog before a check of the whole document; false on Cancel.
    std::function<bool(CDocumentView& view, CSpellChoice& choice)> spellOptions;
    // The word dialog of one reported word: the proofing action, 0 to stop.
    std::function<int(CDocumentView& view, CProofingSession& record)> spellWord;
};
