/*
 * Loads the master-index library, asks its one export for the indexes and makes them ready, for
 * the callers of a single shared library object.
 */
#include "involvements/utMasterIndexLib.h"

#include "involvements/utLibraryHost.h"

TMasterIndexLib::TMasterIndexLib()
    : FLibraryHandle(QStringLiteral("MasterIndexLib.dll"), TLibraryErrors::System, LibraryHost()) {}

int TMasterIndexLib::GetIndex(std::shared_ptr<IMasterIndexes>& Indexes) {
    FLibraryHandle.Load();
    if (!FMasterIndexFunc)
        FMasterIndexFunc = FLibraryHandle.GetProc<TGetMasterIndexes>("GetMasterIndexes");
    FMasterIndexFunc(&Indexes);
    const int result = Indexes->Initialize();
    // Indexes is already set here, so MasterIndexLibrary still hands it on when Initialize fails.
    if (result != 0) return result;
    return Indexes->SetParent(LibraryParentWindow());
}

std::shared_ptr<IMasterIndexes> MasterIndexLibrary() {
    static const std::unique_ptr<IMasterIndexLib> library = std::make_unique<TMasterIndexLib>();
    std::shared_ptr<IMasterIndexes> indexes;
    library->GetIndex(indexes);
    return indexes;
}
