#pragma once

#include "foundation/command_message.h"

// The command messages that the view's menu and tool-bar commands build: a code with fixed arguments, some of them
// read from the settings. The message keeps its target; false, with the message unchanged, for a command that builds
// no such message.
bool MakeViewCommandMessage(unsigned command, CCommandMessage& message);
