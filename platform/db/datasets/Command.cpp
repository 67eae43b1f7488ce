/*
 * Finds a statement's parameters and macros by name and runs the statement, raising an
 * EDatabaseError, headed by the object's name if it has one, when a name or the connection is
 * missing.
 */
#include "platform/db/datasets/Command.h"

#include "platform/core/Exceptions.h"
#include "platform/db/Connection.h"

namespace db {

namespace {

[[noreturn]] void Fail(const QObject& owner, const QString& message) {
    throw EDatabaseError(owner.objectName().isEmpty()
                             ? message
                             : owner.objectName() + QStringLiteral(": ") + message);
}

}  // namespace

Param& Command::ParamByName(const QString& name) {
    if (Param* param = Params().FindParam(name)) return *param;
    Fail(*this, QStringLiteral("Parameter '%1' not found").arg(name));
}

Macro& Command::MacroByName(const QString& name) {
    if (Macro* macro = statement_.macros.FindMacro(name)) return *macro;
    Fail(*this, QStringLiteral("Macro '%1' not found").arg(name));
}

void Command::Execute() {
    if (!database_) Fail(*this, QStringLiteral("Connection is not set"));
    Parameters parameters = Params().ToEngine();
    // If this throws, the earlier row count stands and no outputs are taken back into the
    // parameters.
    rowsAffected_ = database_->Connection().Execute(statement_.Expanded(), parameters);
    Params().TakeOutputs(parameters);
}

}  // namespace db
