// The mobile-forms lookup lists (MOBILEFORMSSERVER).

#include "server/ObjectKit.h"

namespace server {

using db::ObjectKind;
using db::ValueType;

// Registers two readings of the same table: the procedure returns a whole list to choose from, and
// the function turns one stored value back into its display text.
void RegisterMobileFormsObjects() {
    const auto lookupName = In(QStringLiteral("@LookupName"), ValueType::Text, 100);
    Register(ObjectKind::Procedure, QStringLiteral("sptv_GetMFCfgLookupChoicesList"),
             {Returns(ValueType::Int32), lookupName},
             [](db::Connection& connection, db::Parameters& p) {
                 // SortOrder sets the order of the list, and entries with an equal SortOrder
                 // follow by display text. An unknown list name gives a result without rows, not
                 // an error.
                 auto rows = connection.Query(
                     QStringLiteral("SELECT DisplayValue, StoreValue FROM CfgLookupChoices WHERE "
                                    "LookupName = :LookupName ORDER BY SortOrder, DisplayValue"),
                     {{QStringLiteral("LookupName"), p.Value(QStringLiteral("@LookupName"))}});
                 // The return value is 0 even for an empty list, so callers have to look at the
                 // rows to tell whether the list has entries.
                 p.Set(db::ReturnValueName, 0, db::ParameterDirection::ReturnValue);
                 return rows;
             });
    Register(ObjectKind::ScalarFunction, QStringLiteral("fntv_GetCfgLookupChoicesDisplayValue"),
             {Returns(ValueType::Text), lookupName,
              In(QStringLiteral("@StoreValue"), ValueType::Text, 100)},
             [](db::Connection& connection, db::Parameters& p) -> std::unique_ptr<db::Result> {
                 // A value that is not in the list gives null through SelectValue, which lets the
                 // caller tell it from an entry whose display text is empty. The list name is part
                 // of the condition because the same stored value may occur in several lists.
                 p.Set(
                     db::ReturnValueName,
                     SelectValue(
                         connection,
                         QStringLiteral("SELECT DisplayValue FROM CfgLookupChoices WHERE "
                                        "LookupName = :LookupName AND StoreValue = :StoreValue"),
                         {{QStringLiteral("LookupName"), p.Value(QStringLiteral("@LookupName"))},
                          {QStringLiteral("StoreValue"), p.Value(QStringLiteral("@StoreValue"))}}),
                     db::ParameterDirection::ReturnValue);
                 return nullptr;
             });
}

}  // namespace server
