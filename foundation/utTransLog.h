#pragma once

#include <QString>

// A new 22-character UniqueKey from a new GUID.
QString CreateUniqueKey();
