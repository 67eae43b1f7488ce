#include "offense/utCaseTeamRoles.h"

core::Hook<db::DataSet*()> CaseInvTeamRoles{"CaseInvTeamRoles"};

db::DataSet* NoCaseDataModuleYet() {
    return nullptr;
}
