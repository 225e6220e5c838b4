#pragma once

#include "automation/automation_member.h"

#include <QString>

class CTesvikDoc;

// The document as a message names it: its path, or its title while it has none.
QString DocumentName(const CTesvikDoc& document);
// Runs the document's Save command, as the user's File Save does; SaveFailed naming the document when it saved
// nothing.
CAutomationReply SaveDocument(CTesvikDoc& document);
