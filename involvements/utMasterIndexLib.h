#pragma once

#include "common/CommonInterfaces.h"
#include "foundation/utNamedLibrary.h"

#include <memory>

// The master-index library, MasterIndexLib.dll in the site's library folder
// (MasterIndexLib.so on this platform): the master name and vehicle indexes'
// own windows.

class IMasterIndexLib {
public:
    virtual ~IMasterIndexLib() = default;
    // The library's indexes, made ready: their Initialize, then, when it
    // answers 0, SetParent with the main window once it is shown. The answer
    // of the last of the two. Raises the system's error when the library or
    // its export "GetMasterIndexes" cannot be had; the next call tries again.
    virtual int GetIndex(std::shared_ptr<IMasterIndexes>& Indexes) = 0;
};

class TMasterIndexLib : public IMasterIndexLib {
public:
    TMasterIndexLib();
    int GetIndex(std::shared_ptr<IMasterIndexes>& Indexes) override;

private:
    TNamedLibrary FLibraryHandle;  // loaded once, and kept
    TGetMasterIndexes FMasterIndexFunc = nullptr;
};

// The program's master-index library, made on first use and loaded once:
// the indexes of a fresh GetIndex on every call, whatever it answered.
std::shared_ptr<IMasterIndexes> MasterIndexLibrary();
