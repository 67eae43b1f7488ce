#pragma once

#include <QString>

// The master-name index's link library, MNILib.dll (on this platform
// MNILib.so) in the site's library folder: its own window lets the user choose
// a master-name record. Loaded on first use and kept loaded unless a caller
// asks to unload; while one call runs (the library's window pumps messages),
// another returns empty text at once without reaching the library.
//
// The index number chosen (at most 24 characters), or empty text. Raises
// "<path> not found" or "Error loading <path>" when the library cannot be
// loaded, "<export> not found in MNILib.so" when an export is missing.
QString MasterNameIndexLink(const QString& IndexNo, const QString& UserName,
                            const QString& ProgramName, bool Unload);
