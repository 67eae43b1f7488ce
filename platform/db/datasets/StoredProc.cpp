/*
 * Runs a registered procedure by one path, declaring the parameters, converting them for the
 * engine, calling and copying the outputs back, where ExecProc skips the rows and InternalOpen
 * hands them to the dataset.
 */
#include "platform/db/datasets/StoredProc.h"

#include "platform/db/Connection.h"
#include "platform/db/Registry.h"
#include "platform/db/SiteCatalogue.h"

namespace db {

void StoredProc::SetStoredProcName(const QString& name) {
    Close();
    name_ = name;
    params_.Clear();
    prepared_ = false;
}

void StoredProc::Prepare() {
    if (prepared_) return;
    auto object = Registry::Instance().Find(name_);
    if (!object) object = Engine().Catalogue().FindObject(name_);
    if (!object) Error(QStringLiteral("Could not find stored procedure '%1'").arg(name_));
    db::Params declared;
    for (const ParameterInfo& info : object->ParameterList()) {
        Param param(info.name, FieldTypeOf(info.type), info.size, info.direction);
        // A value set before Prepare is carried over by name; entries the procedure does not
        // declare go away with the old list.
        if (const Param* known = params_.FindParam(info.name)) param.SetValue(known->Value());
        declared.Add(std::move(param));
    }
    params_ = std::move(declared);
    prepared_ = true;
}

void StoredProc::ExecProc() {
    Prepare();
    Parameters parameters = params_.ToEngine();
    Engine().CallProcedure(name_, parameters, Connection::Rows::Skipped);
    params_.TakeOutputs(parameters);
}

void StoredProc::InternalOpen() {
    Prepare();
    Parameters parameters = params_.ToEngine();
    auto result = Engine().CallProcedure(name_, parameters);
    // Outputs are taken before the check for rows, so they are filled in even when the call gave
    // none.
    params_.TakeOutputs(parameters);
    if (!result) Error(QStringLiteral("The procedure %1 returns no rows").arg(name_));
    OpenResult(std::move(result));
}

}  // namespace db
