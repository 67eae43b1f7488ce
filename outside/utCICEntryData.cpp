/*
 * Carries one electronic entry's data from a dataset row to a runtime dictionary. CopyFromDataSet
 * gathers the current row as ordered name and value pairs, and CopyToIDictionary hands them on as
 * text made by ValueText. Values keep their own types until that last step.
 */
#include "outside/utCICEntryData.h"

#include "platform/clr/Object.h"
#include "platform/clr/Variant.h"
#include "platform/core/FormatFloat.h"
#include "platform/db/datasets/DataSet.h"
#include "platform/db/datasets/Field.h"

#include <QDate>
#include <QDateTime>

TCICEntryInfo::TCICEntryInfo(QString AItemKey, TCICItemCategory AItemCategory,
                             QString AItemDescription, TCICEntryType AEntryType, QString AComments)
    : FItemKey(std::move(AItemKey)),
      FItemCategory(AItemCategory),
      FItemDescription(std::move(AItemDescription)),
      FEntryType(AEntryType),
      FComments(std::move(AComments)) {}

// Names match by exact case. A replaced value keeps its name's first position, so of two fields
// with one name the later value wins in the earlier place.
void TCICEntryDictionary::AddOrSetValue(const QString& AName, const QVariant& AValue) {
    for (auto& [name, value] : FItems)
        if (name == AName) {
            value = AValue;
            return;
        }
    FItems.append({AName, AValue});
}

void TCICEntryDictionary::CopyFromDataSet(const db::DataSet& ASource) {
    Clear();
    for (int i = 0; i < ASource.FieldCount(); ++i) {
        const db::Field& field = ASource.Fields(i);
        AddOrSetValue(field.FieldName(), field.Value());
    }
}

QString TCICEntryDictionary::ValueText(const QVariant& AValue) {
    // Tested before the type, since a null can still carry one: a null Bool would otherwise become
    // "False".
    if (AValue.isNull()) return QString();
    switch (AValue.typeId()) {
        case QMetaType::QDate:
            return AValue.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        case QMetaType::QDateTime:
            return AValue.toDateTime().toString(QStringLiteral("yyyy-MM-dd"));
        case QMetaType::Bool:
            return AValue.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        case QMetaType::Double:
        case QMetaType::Float:
            // Fifteen significant digits hide binary rounding: 0.1 + 0.2 gives 0.3.
            return FloatToStrF(AValue.toDouble(), TFloatFormat::ffGeneral, 15, 0);
        default:
            return AValue.toString();
    }
}

void TCICEntryDictionary::CopyToIDictionary(const clr::Object& ATarget) const {
    ATarget.DictionaryClear();
    for (const auto& [name, value] : FItems)
        ATarget.DictionaryAdd(clr::Variant::FromString(name),
                              clr::Variant::FromString(ValueText(value)));
}
