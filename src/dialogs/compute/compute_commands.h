#pragma once

class CCommandMessage;

// The compute menu's commands that send a message at once: the plain computations (code 123, or the collect
// command's variables request 155), the plot commands (code 122), the definitions commands and sending the
// selection as engine text. Slot 4 always holds the operation.
enum : unsigned {
    COMPUTE_COMMAND_FIRST = 7000,
    COMPUTE_COMMAND_LAST = 7117,
    COMPUTE_SETTINGS_COMMAND = 7000,
};

// Fills the message's code and slots for the command; false for a command with a dialog or panel of its own.
bool MakeComputeCommandMessage(unsigned command, CCommandMessage& message);
