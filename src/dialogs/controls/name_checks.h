#pragma once

class CCharString;

// Whether a text may serve as a key name: not empty, every byte a printable ASCII character or DEL, and none of
// "#$%~\{}", which LaTeX would read as markup inside \cite, \label or \ref.
bool IsValidKeyName(const CCharString& name);
// Whether a text may serve as a link target: the same bytes, none of "#%\">{}", which would break the link's
// markup (its anchor, its quoted HREF value or the tag itself).
bool IsValidLinkName(const CCharString& name);
