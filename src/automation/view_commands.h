#pragma once

#include "automation/automation_member.h"
#include "foundation/char_string.h"

#include <functional>

class CActionRef;

// Runs one command of a View object: creates the action of the code, lets `give` hand it its parameter (true when
// the action took it; null for an action without parameter) and executes it with the document's target; with
// `checked`, only an accepted parameter is executed and the answer is whether it was.
using CViewCommandRunner = std::function<CAutomationReply(const CAutomationCall& call, int action,
                                                          const std::function<bool(CActionRef&)>& give, bool checked)>;

// The command members of the View objects, one for each command of the registry that automation calls: the method of
// its name and dispatch id, with D-Bus arguments after its argument rules.
CAutomationMemberTable MakeViewCommands(const CViewCommandRunner& run);

// An argument's value as an action's parameter text. Flag: "-1" for true, "0" for false or a value that is no
// boolean; text: a string, else empty; character: the Unicode code point of the string's first character, 0 for
// none.
CCharString FlagText(const QVariant& value);
CCharString TextOf(const QVariant& value, const CCharString& fallback);
CCharString CharacterCode(const QString& text);
