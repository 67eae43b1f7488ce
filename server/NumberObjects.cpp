// Report and other numbers (CFG) and new UniqueKeys (tvadmin).

#include "platform/core/UniqueKey.h"
#include "server/NextNumber.h"
#include "server/ObjectKit.h"

namespace server {

namespace {

using db::ObjectKind;
using db::ValueType;

// After a failure @NextNumber receives the description instead of a number, so callers must look
// at the return value first. AddNewEvidenceRecord, which uses the same sequences, leaves its
// output empty in that case.
std::unique_ptr<db::Result> GetNextNumber(db::Connection& connection, db::Parameters& p) {
    const NextNumberResult result =
        NextNumber(connection, p.Value(QStringLiteral("@NumberType")).toString(),
                   p.Value(QStringLiteral("@Agency")).toString(),
                   p.Value(QStringLiteral("@ServerKey")).toString());
    p.Set(QStringLiteral("@NextNumber"), result.text, db::ParameterDirection::InputOutput);
    p.Set(db::ReturnValueName, result.code, db::ParameterDirection::ReturnValue);
    return nullptr;
}

// The GUID that NEWID() gives, as text or as its 16 bytes; a new one without it.
QUuid Guid(const QVariant& value) {
    // Starts as the null GUID and stays so for a null argument. Text that cannot be read as a GUID
    // also yields the null GUID, so it is answered with a new key and not with an error.
    QUuid guid;
    // Only a byte array of exactly 16 bytes is taken as a binary GUID; one of another length falls
    // through and is tried as text.
    if (value.typeId() == QMetaType::QByteArray && value.toByteArray().size() == 16)
        guid = QUuid::fromRfc4122(value.toByteArray());
    else if (!value.isNull())
        guid = QUuid::fromString(value.toString().trimmed());
    return guid.isNull() ? QUuid::createUuid() : guid;
}

}  // namespace

void RegisterNumberObjects() {
    Register(ObjectKind::Procedure, QStringLiteral("tvsp_GetNextNumber"),
             {Returns(ValueType::Int32), In(QStringLiteral("@NumberType"), ValueType::Text, 3),
              In(QStringLiteral("@Agency"), ValueType::Text, 4),
              In(QStringLiteral("@ServerKey"), ValueType::Text, 22),
              InOut(QStringLiteral("@NextNumber"), ValueType::Text, 15)},
             GetNextNumber);
    // The argument has no fixed type because Guid accepts both text and bytes and tells them apart
    // by the value it receives.
    Register(ObjectKind::ScalarFunction, QStringLiteral("fntv_GetUniqueID"),
             {Returns(ValueType::Text), In(QStringLiteral("@guid"), ValueType::Unknown)},
             [](db::Connection&, db::Parameters& p) -> std::unique_ptr<db::Result> {
                 // The same GUID gives the same key each time; a call without a usable one gives a
                 // different key.
                 p.Set(db::ReturnValueName,
                       core::EncodeUniqueKey(Guid(p.Value(QStringLiteral("@guid")))),
                       db::ParameterDirection::ReturnValue);
                 return nullptr;
             });
}

}  // namespace server
