#pragma once

#include "common/CommonInterfaces.h"
#include "outside/TCICQuery.h"

#include <QString>
#include <QVariant>

// The words of a crime-information-center history: how an item is filed,
// what was done to it, how, and for which kind of report.

enum TCICEntryMethod { cmManual, cmElectronic };

enum TCICEntryType { ctUnknown, ctEnter, ctClear, ctCancel, ctValidate, ctModify };

// How the crime-information center files an item.
enum TCICItemType {
    ciUnknown,
    ciStolenArticle,
    ciStolenBoat,
    ciStolenGun,
    ciStolenVehicle,
    ciWantedPerson
};

enum TCICReportType { crNone, crOffense, crArrest };

// "Manual", "Electronic".
QString CICEntryMethodName(TCICEntryMethod AMethod);
// "Unknown", "Stolen Article", ...
QString CICItemTypeName(TCICItemType AType);
// "", "O", "A".
QString CICReportTypeCode(TCICReportType AType);

// The entry type's choice of group 105 (0 for ctUnknown).
int CICEventCategory(TCICEntryType AType);
// The entry type whose event category the code is, searched in ordinal
// order (so 0 gives ctUnknown); ADefault for any other code, null included.
TCICEntryType EntryTypeOfEventCategory(const QVariant& ACode, TCICEntryType ADefault);

// The query that makes that entry of that item; qtUnknown where none does
// (validation never does, nor anything of an unknown item).
TCICQueryType CICQueryType(TCICItemType AItemType, TCICEntryType AEntryType);
// True when the item can be entered through the center's query window.
bool AllowsElectronicEntry(TCICItemType AItemType);
