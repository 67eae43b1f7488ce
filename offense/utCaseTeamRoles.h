#pragma once

#include "platform/core/Hook.h"

namespace db {
class DataSet;
}

// The case data module's list of investigative-team roles, opened; null
// while no case data module is installed (the role lists stay empty). The
// case-management subsystem fills it.
extern core::Hook<db::DataSet*()> CaseInvTeamRoles;

// What start-up installs until a case data module exists.
db::DataSet* NoCaseDataModuleYet();
