#pragma once

// Until the evidence system exists the program submits nothing: its location
// dialog and its label preview say so and answer as a cancel would.
void InstallEvidenceServicesStandIn();
