// Evidence records taken over from report property (EVIDENCE).

#include "platform/core/UniqueKey.h"
#include "server/NextNumber.h"
#include "server/ObjectKit.h"

namespace server {

namespace {

using db::ObjectKind;
using db::ValueType;

// The highest exhibit number on the report plus one. Without a numbered row MAX gives null, which
// toInt turns into 0, so the first exhibit is 1; with 2 and 7 stored the answer is 8, and the gap
// is not refilled. The call only reads, so it gives the same answer until a row with that number
// is stored.
int NextExhibitNo(db::Connection& connection, const QVariant& offenseNo) {
    return SelectValue(
               connection,
               QStringLiteral("SELECT MAX(ExhibitNo) FROM Evp_Prp WHERE OffenseNo = :OffenseNo"),
               {{QStringLiteral("OffenseNo"), offenseNo}})
               .toInt() +
           1;
}

// Draws a number of type EVP from the shared sequences and stores no evidence row itself. The code
// from NextNumber becomes the return value unchanged: 0 for success, 1 to 3 for a refused type,
// agency or server key.
std::unique_ptr<db::Result> AddNewEvidenceRecord(db::Connection& connection, db::Parameters& p) {
    const NextNumberResult number = NextNumber(connection, QStringLiteral("EVP"),
                                               p.Value(QStringLiteral("@inAgency")).toString(),
                                               p.Value(QStringLiteral("@inServerKey")).toString());
    // After a failure number.text holds the description of the error, so it must not reach the
    // output as if it were an evidence number. The caller gets an empty text and tells the cause
    // by the return value.
    p.Set(QStringLiteral("@outNewEvpNo"), number.code == 0 ? number.text : QString(),
          db::ParameterDirection::InputOutput);
    SetReturn(p, number.code);
    return nullptr;
}

// Fills a new Evp_Prp row from the report's property row, its person links,
// drug details and values included, and marks the property row with the
// evidence number. Found property (code F) is not evidence. The row takes no
// exhibit number: the program asks the report's next one after the import,
// which a number given here would already have used.
std::unique_ptr<db::Result> ImportOffenseProperty(db::Connection& connection, db::Parameters& p) {
    const QVariant evpNo = p.Value(QStringLiteral("@inEvpNo"));
    const QVariant propertyKey = p.Value(QStringLiteral("@inOffPrpUniqueKey"));
    // The read, the insert and the update share one transaction, so an evidence row cannot remain
    // without its property row being marked, or the other way round. The value returned by the
    // lambda is the procedure's return code.
    const int code = WithinTransaction(connection, [&] {
        // The insert below picks these columns by position, so the order of this list and the
        // indexes 0 to 16 must change together. The outer joins keep a property without drug
        // details, whose type and measurement texts are then null. A null CODE takes the ELSE
        // branch of the CASE and counts as evidence.
        const auto property = connection.Query(
            QStringLiteral(
                "SELECT P.OFFENSENO, P.DESCRIPT, P.BRAND, P.MODELNO, P.SERNO, P.OAN, "
                "P.FK_PropertyType, P.RECOVERED, P.PersonOwnerFKey, P.PersonSeizedFromFKey, "
                "P.PersonReleasedToFKey, CASE WHEN P.CODE = 'F' THEN 0 ELSE 1 END, "
                "T.LongDescr, P.DrugQuantity1, M.LongDescr, P.VALUE, P.VALRECOVER "
                "FROM Off_Prp P "
                "LEFT OUTER JOIN Cfg..CfgChoices T ON T.GroupID = 34 AND T.ChoiceID = "
                "P.DrugType1 "
                "LEFT OUTER JOIN Cfg..CfgChoices M ON M.GroupID = 35 AND M.ChoiceID = "
                "P.DrugMeasurement1 "
                "WHERE P.UNIQUEKEY = :PropertyKey"),
            {{QStringLiteral("PropertyKey"), propertyKey}});
        // An unknown property key ends the import before anything is written, with return code 1.
        if (property->RowCount() == 0) return 1;
        const auto value = [&](int column) { return property->Value(0, column); };
        // The new row gets its own key and keeps no key of the property row. Columns 12 and 14 are
        // the LongDescr texts of the drug type and measurement, so Evp_Prp receives the wording
        // and not the choice numbers held in Off_Prp.
        connection.Execute(
            QStringLiteral(
                "INSERT INTO Evp_Prp (UniqueKey, EvpNo, OffenseNo, Descript, "
                "Brand, ModelNo, SerNo, OAN, FK_PropertyType, Recovered, PersonOwnerFKey, "
                "PersonSeizedFromFKey, PersonReleasedToFKey, Evidence, DrugType, DrugQuantity, "
                "DrugMeasurement, VALUE, VALRECOVER, EnterD) VALUES "
                "(:UniqueKey, :EvpNo, :OffenseNo, :Descript, :Brand, :ModelNo, "
                ":SerNo, :OAN, :FK_PropertyType, :Recovered, :PersonOwnerFKey, "
                ":PersonSeizedFromFKey, :PersonReleasedToFKey, :Evidence, :DrugType, "
                ":DrugQuantity, :DrugMeasurement, :VALUE, :VALRECOVER, :EnterD)"),
            {{QStringLiteral("UniqueKey"), core::EncodeUniqueKey(QUuid::createUuid())},
             {QStringLiteral("EvpNo"), evpNo},
             {QStringLiteral("OffenseNo"), value(0)},
             {QStringLiteral("Descript"), value(1)},
             {QStringLiteral("Brand"), value(2)},
             {QStringLiteral("ModelNo"), value(3)},
             {QStringLiteral("SerNo"), value(4)},
             {QStringLiteral("OAN"), value(5)},
             {QStringLiteral("FK_PropertyType"), value(6)},
             {QStringLiteral("Recovered"), value(7)},
             {QStringLiteral("PersonOwnerFKey"), value(8)},
             {QStringLiteral("PersonSeizedFromFKey"), value(9)},
             {QStringLiteral("PersonReleasedToFKey"), value(10)},
             {QStringLiteral("Evidence"), value(11)},
             {QStringLiteral("DrugType"), value(12)},
             {QStringLiteral("DrugQuantity"), value(13)},
             {QStringLiteral("DrugMeasurement"), value(14)},
             {QStringLiteral("VALUE"), value(15)},
             {QStringLiteral("VALRECOVER"), value(16)},
             {QStringLiteral("EnterD"), Now()}});
        // The link back from the report's property to the evidence number. It replaces an EvpNo
        // that the property row already had.
        connection.Execute(
            QStringLiteral("UPDATE Off_Prp SET EvpNo = :EvpNo WHERE UNIQUEKEY = :PropertyKey"),
            {{QStringLiteral("EvpNo"), evpNo}, {QStringLiteral("PropertyKey"), propertyKey}});
        return 0;
    });
    SetReturn(p, code);
    return nullptr;
}

}  // namespace

// Binds the routines above to the names and parameter lists they are called by. The routines fetch
// parameters by these same texts, so a name changed here must change in the routine too.
void RegisterEvidenceObjects() {
    // The 15 characters of @outNewEvpNo just hold the longest usual number: four for the agency,
    // two for the year, three for EVP and six digits. @inAgency may be 10 wide, but NextNumber
    // refuses more than four characters after trimming, with code 2.
    Register(ObjectKind::Procedure, QStringLiteral("sptv_AddNewEvidenceRecord"),
             {Returns(ValueType::Int32), In(QStringLiteral("@inUserName"), ValueType::Text, 30),
              In(QStringLiteral("@inAgency"), ValueType::Text, 10),
              In(QStringLiteral("@inServerKey"), ValueType::Text, 50),
              InOut(QStringLiteral("@outNewEvpNo"), ValueType::Text, 15)},
             AddNewEvidenceRecord);
    Register(ObjectKind::Procedure, QStringLiteral("sptv_ImportOffenseProperty"),
             {Returns(ValueType::Int32), In(QStringLiteral("@inEvpNo"), ValueType::Text, 15),
              In(QStringLiteral("@inOffPrpUniqueKey"), ValueType::Text, 22)},
             ImportOffenseProperty);
    Register(ObjectKind::ScalarFunction, QStringLiteral("fntv_GetNextExhibitNo"),
             {Returns(ValueType::Int32), In(QStringLiteral("@OffenseNo"), ValueType::Text, 15)},
             [](db::Connection& connection, db::Parameters& p) -> std::unique_ptr<db::Result> {
                 // A scalar function hands its answer over as the return value, so there is no
                 // result set to give back.
                 SetReturn(p, NextExhibitNo(connection, p.Value(QStringLiteral("@OffenseNo"))));
                 return nullptr;
             });
}

}  // namespace server
