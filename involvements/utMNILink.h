#pragma once

#include <QFunctionPointer>
#include <QString>

class TNamedLibrary;
namespace db {
class DataSet;
}

// The master indexes' link libraries in the site's library folder, MNILib.dll
// for names and MBILib.dll for businesses (on this platform MNILib.so and
// MBILib.so): their own windows let the user choose a record. Each is loaded
// on first use and kept loaded unless a caller asks to unload; while one of
// its calls runs (the library's window pumps messages), another returns
// empty text at once without reaching the library. The two business entries
// share one library and one busy flag.
//
// Each answers the index number chosen (at most 24 characters), or empty
// text; the business library answers "ERROR" when it could not link. Raises
// "<path> not found" or "Error loading <path>" when the library cannot be
// loaded, "<export> not found in <file>" when an export is missing.

QString MasterNameIndexLink(const QString& IndexNo, const QString& UserName,
                            const QString& ProgramName, bool Unload);
QString MasterBusinessIndexLink(const QString& IndexNo, const QString& UserName,
                                const QString& ProgramName, bool Unload);
// The current row of BusinessData: BUSINESS, CONTACT, PHONE, STREETNUM,
// STREETDIR, STREET, APTLOT, CITY, STATE, ZIP, GEOAREA, GEOSUB1 to GEOSUB3,
// and County, LATITUDE and LONGITUDE when it has them (else empty text).
QString LinkBusinessToMBI(const QString& UserName, const QString& ProgramName,
                          const QString& InfoText, const db::DataSet& BusinessData, bool Unload);
QString LinkBusinessFieldsToMBI(const QString& UserName, const QString& ProgramName,
                                const QString& InfoText, const QString& Business,
                                const QString& Contact, const QString& Phone,
                                const QString& StreetNum, const QString& StreetDir,
                                const QString& Street, const QString& AptLot, const QString& City,
                                const QString& State, const QString& Zip, const QString& GeoArea,
                                const QString& GeoSub1, const QString& GeoSub2,
                                const QString& GeoSub3, const QString& Latitude,
                                const QString& Longitude, const QString& County, bool Unload);

// The steps every call takes on its library.
void LoadLinkLibrary(TNamedLibrary& Handle);
void UnloadLinkLibrary(TNamedLibrary& Handle);
QFunctionPointer GetLinkProc(const TNamedLibrary& Handle, const char* ProcName);
// Hands the library the main window's handle ("SetAppHandle").
void SetLinkAppHandle(const TNamedLibrary& Handle);
