#pragma once

#include "automation/automation_member.h"

#include <QVariant>

// A window coordinate or extent that a client sets, in pixels: the value truncated toward zero. False for NaN, an
// infinity or a value beyond the screen's coordinate range (±32,767), which no window can take.
bool ToScreenCoordinate(const QVariant& value, int& pixels);
// The answer to a value that is no screen coordinate: nothing moves.
CAutomationReply NotAScreenCoordinate(const QString& member, const QVariant& value);
