#include "offense/dmOffense.h"

bool TdtmOffense::FillCadIncident(const QString& AIncidentNumber, const QString& AOffenseNumber,
                                  TtvCadIncident& ACadIncident) {
    return ::FillCadIncident(dbCAD, AIncidentNumber, AOffenseNumber, ACadIncident);
}
