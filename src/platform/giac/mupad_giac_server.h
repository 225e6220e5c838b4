#pragma once

#include <string>

// Registers the program's MuPAD engine server, which answers in Giac's MuPAD mode in a tesvik-giac child process of
// its own, under the engine's first class id, and the program's plot viewer under the viewer's first class id; and
// installs the wait by which the engine handles the server's events (every event but user input) while it waits.
// `childProgram` is the path of the child program. A plot command's answer is the path of its plot file, written
// into the private plot folder, as plain text.
void RegisterGiacMupadServer(const std::string& childProgram);
