#pragma once

#include "foundation/char_string.h"

#include <memory>

class CDocObject;
class CParagraph;

// The computation engine's answer for an object of a paragraph, asked without the editor (by input fields and
// graphic frames): a computation of the operation on a copy of the object writes the engine command, the session
// of the paragraph's document evaluates it. No active engine, no answer or an answer that cannot be read gives null (an
// empty text); the session and the computation report their own errors.

// The answer as math: a new FORMULALIST (mode word 770) holding it.
std::unique_ptr<CDocObject> EvaluateObjectToMath(const CDocObject& object, unsigned operation, CParagraph* paragraph);
// The answer's text.
CCharString& EvaluateObjectToText(CCharString& out, const CDocObject& object, unsigned operation,
                                  CParagraph* paragraph);
