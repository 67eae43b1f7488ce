#pragma once

#include <QString>
#include <QStringList>

// The wording of the product group and of the case-management module.
inline const QString ProductGroupLongName = QStringLiteral("Tervala Records Management");
inline const QString VolkeryModuleName = QStringLiteral("Case Management");

// The command line's parameters after the program's name; tests give their own.
QStringList ProgramParameters();
void SetProgramParameters(const QStringList& parameters);

// Fills the application identity and title from the program file's name and
// the command line (the arguments after the program's name).
void ConfigureApplicationIdentity(const QString& programFile, const QStringList& arguments);
bool IsVolkeryVariation();
