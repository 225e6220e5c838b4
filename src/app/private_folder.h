#pragma once

#include <QByteArray>

// Folders that only this user can enter: a shared folder such as /tmp must not let another user plant links where
// the program creates its files.

// Whether the folder is a real folder (not a link), owned by this user and closed to everybody else.
bool IsPrivateFolder(const QByteArray& folder);
// The folder "<parent>/tesvik-<uid>", made with mode 0700 when missing; empty when it cannot be made or what stands
// there is not private.
QByteArray PrivateSubfolder(const QByteArray& parent);
