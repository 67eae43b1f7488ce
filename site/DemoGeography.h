#pragma once

namespace site {

class RowWriter;

// The dispatch geography (CADGEO) of the demo's streets and places, near the
// agency, that Enter in a report's street field validates against: address
// ranges on both sides, corners with their cross streets, the zones of
// CFG_PGEO with law, fire and EMS sub-areas, and landmarks by quick key and
// by name.
void SeedDemoGeography(RowWriter& AWriter);

}  // namespace site
