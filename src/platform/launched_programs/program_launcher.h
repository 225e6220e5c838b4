#pragma once

#include "foundation/char_string.h"
#include "foundation/path_name.h"

#include <QString>
#include <QStringList>
#include <vector>

// Starting an outside program (a converter, a package program, a configured tool): the program is an existing
// executable file and its arguments a list handed to it as they are, never to a shell.

// The notice shown while the program starts: the two lines of section "LaunchInfo" of the launch-information file,
// the program's path with the extension ".lnc". False (no notice) without the file or without "MessageLine2".
bool ReadLaunchNotice(const CPathName& program, CCharString& line1, CCharString& line2);

// What is started: the program path without the double quotes that may surround it, and the argument text split
// into arguments as a shell splits them (quotes group, nothing is expanded).
struct CLaunchCommand {
    QString m_program;
    QStringList m_arguments;
    // The program's current folder; empty for ours.
    QString m_folder;
};
CLaunchCommand MakeLaunchCommand(const CCharString& program, const CCharString& arguments);
// The same with the arguments given one by one, each handed over as it stands.
CLaunchCommand MakeLaunchCommand(const CCharString& program, const std::vector<CCharString>& arguments);

// Starts the program detached from this one; its process id, or the error code (errno) of the failure: ENOENT for
// a program that does not exist, EACCES for one that is no executable file.
bool StartLaunchCommand(const CLaunchCommand& command, qint64& processId, int& error);
