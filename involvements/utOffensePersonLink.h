#pragma once

#include <QString>

// The report editor's link of its current person to the master name index,
// over the index library and the report-person gateway.
void LinkOffensePersonToMNI(const QString& AUserName);
// Installs it as the editor's hook.
void InstallOffensePersonLink();
