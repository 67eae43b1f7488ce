#pragma once

#include <QString>

namespace os {

// The program file under the name it was started by: argv[0] made absolute,
// links not resolved, so a link named after a variation still selects it.
void SetProgramFile(const QString& argv0);
QString ProgramFile();         // a path of this machine
QString ProgramFileWinPath();  // the same in drive form

// The process's real account, never $USER, which any caller can set.
QString UserName();
// The short host name cut to 15 characters, as long as a Windows computer
// name may be; empty when there is none.
QString ComputerName();
// Names that UserName and ComputerName give instead of the real ones, so that
// a test process can stand for another user at another workstation; empty
// names give the real ones again.
void SetStandInNames(const QString& userName, const QString& computerName);

// The temporary folder in drive form, with a trailing delimiter.
QString TempFolder();
// Creates a new empty file prefix + 4 hexadecimal digits + ".tmp" in the
// temporary folder and returns its drive-form name; empty on failure.
QString CreateTempFile(const QString& prefix);

}  // namespace os
