/*
 * Looks up a reported property item in the pawn records and stores a hit for each match. Both
 * field checks pass a column name to one routine, which filters and gathers the current row of
 * tblOFF_PRP. The lookup then queries qryPawnProp on that column and sends a side-by-side text for
 * each row found through sqlAddPawnHit. tblOFF_PRP must stand on the item to be checked before a
 * check starts.
 */
#include "offense/dmOffense.h"

#include "foundation/utDataRoutines.h"
#include "foundation/utTransLog.h"
#include "foundation/utTvUtils.h"
#include "platform/core/DateTime.h"
#include "platform/core/FormatDateTime.h"
#include "platform/core/StrUtils.h"

void TdtmOffense::_SERNOCheck() {
    CheckForOffPropPawnHits(QStringLiteral("SERNO"));
}

void TdtmOffense::_OANCheck() {
    CheckForOffPropPawnHits(QStringLiteral("OAN"));
}

void TdtmOffense::CheckForOffPropPawnHits(const QString& AFieldName) {
    const auto text = [this](const char* column) {
        return tblOFF_PRP.FieldByName(QString::fromLatin1(column)).AsString();
    };
    const QString code = TrimBoth(text("CODE"));
    // Trimmed first, so a column holding only blanks counts as empty and starts no lookup.
    const QString value = TrimBoth(tblOFF_PRP.FieldByName(AFieldName).AsString());
    if (value.isEmpty()) return;
    // Only stolen, missing and lost items can turn up in a pawn shop.
    if (code != u"S" && code != u"M" && code != u"L") return;
    // Filled by position: the order here must follow the member order of TTvOffensePropertyItem,
    // or values land under the wrong labels.
    const TTvOffensePropertyItem item{text("OFFENSENO"), text("SERNO"),    text("ArticleLookup"),
                                      text("DESCRIPT"),  text("BRAND"),    text("MODELNO"),
                                      text("OAN"),       text("UniqueKey")};
    CheckForPawnHits(AFieldName, value, item);
}

void TdtmOffense::CheckForPawnHits(const QString& AFieldName, const QString& AValue,
                                   const TTvOffensePropertyItem& AOffensePropertyItem) {
    qryPawnProp.Close();
    // AFieldName enters the condition as it stands, so it must name a column in both tblOFF_PRP
    // and the pawn query. SERNO with value AB123 gives SERNO='AB123'.
    SetQueryWhereLine(qryPawnProp, AFieldName + u'=' + QuotedStr(TrimBoth(AValue)));
    qryPawnProp.Open();
    // With SERNO the heading is 12 + 5 + 33 = 50 characters and just fits; a longer field name
    // would lose the end of the text.
    const QString description = (QStringLiteral("OFFENSE RPT ") + AFieldName +
                                 QStringLiteral(" HIT ON PROPERTY IN PAWN PROPERTY"))
                                    .left(50);
    const TTvOffensePropertyItem& reported = AOffensePropertyItem;
    for (qryPawnProp.First(); !qryPawnProp.Eof(); qryPawnProp.Next()) {
        // The pawned value cut or padded to its width, so that every
        // reported value starts in column 48.
        const auto pawned = [this](const char* column, int width) {
            return PadRightToWidth(
                TrimBoth(qryPawnProp.FieldByName(QString::fromLatin1(column)).AsString()), width);
        };
        // Label widths and pad widths balance: SERNO takes 10 + 30 + 7 = 47 characters before the
        // reported value, OAN 10 + 32 + 5 = 47. Change a label and its width together.
        const QStringList lines{
            QStringLiteral("OFFENSE REPORT ") + AFieldName +
                QStringLiteral(" HIT ON PROPERTY IN PAWN PROPERTY"),
            QStringLiteral("  PAWNNO: ") +
                qryPawnProp.FieldByName(QStringLiteral("PAWNTICKNO")).AsString() +
                QString(11, u' ') + QStringLiteral("OFFENSENO: ") + reported.FOffenseNumber,
            QStringLiteral("   SERNO: ") + pawned("SERNO", 30) + QStringLiteral("SERNO: ") +
                reported.FSerialNumber,
            QStringLiteral(" ARTICLE: ") + pawned("ARTICLE", 28) + QStringLiteral("ARTICLE: ") +
                reported.FArticle,
            QStringLiteral("DESCRIPT: ") + pawned("DESCRIPT", 26) + QStringLiteral(" DESCRIPT: ") +
                reported.FDescription,
            QStringLiteral("   BRAND: ") + pawned("BRAND", 30) + QStringLiteral("BRAND: ") +
                reported.FBrand,
            QStringLiteral(" MODELNO: ") + pawned("MODELNO", 28) + QStringLiteral("MODELNO: ") +
                reported.FModelNumber,
            QStringLiteral("     OAN: ") + pawned("OAN", 32) + QStringLiteral("OAN: ") +
                reported.FOAN,
        };
        AddPawnHit(description, lines.join(QStringLiteral("\r\n")), reported.FOffPropKey);
    }
    qryPawnProp.Close();
}

void TdtmOffense::AddPawnHit(const QString& ADescript, const QString& AHitText,
                             const QString& AOffPropKey) {
    sqlAddPawnHit.ParamByName(QStringLiteral("Date")).SetValue(DateTimeToQDateTime(Date()));
    // In this format nn is minutes, so five past two in the afternoon is stored as 14:05.
    sqlAddPawnHit.ParamByName(QStringLiteral("Time"))
        .SetAsString(FormatDateTime(QStringLiteral("hh:nn"), Now()));
    sqlAddPawnHit.ParamByName(QStringLiteral("Descript")).SetAsString(ADescript);
    sqlAddPawnHit.ParamByName(QStringLiteral("HitText")).SetAsString(AHitText);
    // Each hit gets a key of its own, while OffPropKey repeats when one item matches several pawn
    // rows.
    sqlAddPawnHit.ParamByName(QStringLiteral("UniqueKey")).SetAsString(CreateUniqueKey());
    sqlAddPawnHit.ParamByName(QStringLiteral("OffPropKey")).SetAsString(AOffPropKey);
    sqlAddPawnHit.Execute();
}
