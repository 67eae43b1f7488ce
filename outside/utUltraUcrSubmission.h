#pragma once

#include "offense/utReportEditorHooks.h"

// Until the state crime-statistics service exists nothing can be submitted.
// An agency that does not take part answers false, as the service would; one
// that does raises, so that none of its reports is marked reviewed without
// its submission.
bool AgencyUsesUltraUcrStandIn(const QString& AAgencyKey);

// Fills AgencyUsesUltraUcr with the stand-in; SubmitUltraUcrReport stays
// empty, as no report reaches it.
void InstallUltraUcrSubmissionStandIn();
