#pragma once

class CPathName;

// Where the program opens files from and remembers folders: fixed places always; remote ones (and web addresses)
// with {626,630} on, removable ones with {626,631} on.
bool IsOnAcceptedDrive(const CPathName& path);
// The rule for a drive kind (foundation/file_system.h) and whether remote and removable places are allowed.
bool AcceptsDriveKind(int kind, bool remotePath, bool remoteAllowed, bool removableAllowed);
