#pragma once

#include "latex_document.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// An edited record's LaTeX in the words of its old source (`text` at `span`, its body read in `pieces` from
// `before`, its markup): the pieces the new body (`now`) still has, at its start, at its end and between the places
// it changed, are written as their old bytes, with the old bytes around them, and only what changed as LaTeX in
// `encoding`. A formula, display, command or blank the edit did not enter thus keeps the form its author gave it.
// None when the old record was not read in pieces or the edit left none of them.
struct CKeptPiecesText {
    std::string text;
    // Where in the text the changes stand, laid out anew; all else is old bytes.
    std::vector<CSourceSpan> laidOut;
};
std::optional<CKeptPiecesText> WithOldPieces(std::string_view text, CSourceSpan span,
                                             const std::vector<CPieceSpan>& pieces, std::string_view before,
                                             std::string_view now, std::string_view encoding);
