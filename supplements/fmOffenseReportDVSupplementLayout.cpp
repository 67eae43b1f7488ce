// What the domestic-violence supplement print shows: its document made from
// the procedures' rows, and the rules the layout alone cannot express.
#include "common/utJuvenileInfo.h"
#include "platform/core/DateTime.h"
#include "platform/core/FormatDateTime.h"
#include "supplements/fmOffenseReportDVSupplementPrint.h"

#include <QDateTime>
#include <QHash>

namespace {

using layout::Cell;
using layout::Line;
using layout::Section;

// An answer shorter than this stands in a box of the fixed width (points).
constexpr qsizetype ShortAnswer = 4;
// At 72 points to the inch this is 20.16 points; the mark box below comes to 12.24.
constexpr qreal ShortAnswerBox = 0.28 * 72;
constexpr qreal MarkBox = 0.17 * 72;

// The supplement row's values by field name in any letter case.
class Row {
public:
    // Keys are folded to lower case here and Value folds the asked name the same way, so "OFFDESC"
    // and "OffDesc" find one entry. Of two fields that differ only in letter case, the later in
    // the map's order wins.
    explicit Row(const QVariantMap& row) {
        for (auto it = row.cbegin(); it != row.cend(); ++it)
            values_.insert(it.key().toLower(), it.value());
    }
    // A name the row lacks gives an invalid variant, not an error. Text and Date then return an
    // empty string and Flag returns false, so a misspelt field name shows up only as a blank on
    // the page.
    QVariant Value(const QByteArray& name) const {
        return values_.value(QString::fromLatin1(name).toLower());
    }
    QString Text(const QByteArray& name) const { return Value(name).toString().trimmed(); }
    // A flag stored as a bit or as the text "True".
    bool Flag(const QByteArray& name) const {
        // A real Boolean is settled first; other types are judged by their text. An integer 1
        // reads as "1" and counts as set, while 0, null or other text does not.
        const QVariant value = Value(name);
        if (value.typeId() == QMetaType::Bool) return value.toBool();
        const QString text = value.toString().trimmed();
        return text.compare(u"True", Qt::CaseInsensitive) == 0 || text == u"1";
    }
    QString Date(const QByteArray& name, const char* pattern) const {
        // A null or unreadable value becomes an invalid date-time and prints as nothing. In the
        // patterns "mm" is the month and "nn" the minutes, so a time is asked for as "hh:nn".
        const QDateTime value = Value(name).toDateTime();
        return value.isValid() ? FormatDateTime(QLatin1String(pattern), QDateTimeToDateTime(value))
                               : QString();
    }

private:
    QHash<QString, QVariant> values_;
};

// A name or birthplace with its empty parts' commas taken out.
QString Tidied(const QString& text) {
    QString result = text.trimmed();
    // An empty middle part goes first: "Doe, , Ann" becomes "Doe, Ann". This has to precede the
    // checks on the ends: "Tampa, ," shrinks to "Tampa," here and loses its last comma below.
    result.replace(QStringLiteral(", ,"), QStringLiteral(","));
    result.replace(QStringLiteral(",  "), QStringLiteral(", "));
    // One comma is taken from each end. ", Ann" leaves " Ann", which is why the result is trimmed
    // a second time.
    if (result.startsWith(u',')) result.remove(0, 1);
    if (result.endsWith(u',')) result.chop(1);
    return result.trimmed();
}

// A person's name as the print shows it to this user.
QString PersonName(const Row& row, const QByteArray& isJuvenile, const QByteArray& fullName,
                   bool AShowJuvenileInfo) {
    // The mask is returned before the name is read, so a masked person's stored name never enters
    // the cell. A true bit and an integer 1 both convert to 1.
    if (!AShowJuvenileInfo && row.Value(isJuvenile).toInt() == 1) return MaskedJuvenileName();
    return Tidied(row.Text(fullName));
}

// After the text, the first flag is set for labels and marks, the second puts the cell in a box,
// and the number is the box width, where 0 leaves the width to the text.
Cell Label(const QString& text) {
    return {text, true, false, 0};
}
Cell Value(const QString& text) {
    return {text, false, false, 0};
}
Cell Mark(bool made) {
    return {made ? QStringLiteral("X") : QString(), true, true, MarkBox};
}
// A short answer in the narrow box, a longer one in a box fitted to it.
Cell Answer(const QString& text) {
    // "Yes", "No" and an empty answer are under four characters and get the 20.16-point box;
    // "Never Lived Together" has 20 and passes 0.
    return {text, false, true, text.size() < ShortAnswer ? ShortAnswerBox : 0};
}

// A Boolean field works here too, since its text is "true" or "false" and letter case is ignored.
// Other text, an empty one included, gives an empty answer.
QString YesNo(const QString& stored) {
    if (stored.compare(u"True", Qt::CaseInsensitive) == 0) return QStringLiteral("Yes");
    if (stored.compare(u"False", Qt::CaseInsensitive) == 0) return QStringLiteral("No");
    return {};
}

// This answer has three states stored as codes, so YesNo cannot read it. An unknown code leaves
// the box empty.
QString LivingTogether(const QString& stored) {
    if (stored == u"1") return QStringLiteral("Yes");
    if (stored == u"0") return QStringLiteral("No");
    if (stored == u"2") return QStringLiteral("Never Lived Together");
    return {};
}

Section Lines(const QString& heading, QList<Line> lines) {
    Section section;
    section.kind = Section::Lines;
    section.heading = heading;
    section.lines = std::move(lines);
    return section;
}

// One block serves both persons: who is the prefix of the field names and, in capitals, the
// heading. "Victim" gives "VictimAge", "VictimDOB" and VICTIM, so both persons' fields must be
// named alike.
QList<Line> Person(const Row& row, const char* who, bool AShowJuvenileInfo) {
    const QByteArray p(who);
    const auto f = [&](const char* stem) { return QByteArray(p + stem); };
    // Keep this the same test as in PersonName, or a page could hide the name and still show the
    // birth date.
    const bool masked = !AShowJuvenileInfo && row.Value(f("IsJuvenile")).toInt() == 1;
    return {
        {Label(QString::fromLatin1(who).toUpper())},
        {Label(QStringLiteral("NAME:")),
         Value(PersonName(row, f("IsJuvenile"), f("FullName"), AShowJuvenileInfo))},
        {Label(QStringLiteral("AGE:")), Value(row.Text(f("Age"))), Label(QStringLiteral("SEX:")),
         Value(row.Text(f("Sex"))), Label(QStringLiteral("RACE:")),
         Value(row.Text(f("RaceText"))), Label(QStringLiteral("DOB:")),
         // The birth date identifies a juvenile as the name does.
         Value(masked ? MaskedJuvenileText(u"DOB") : row.Date(f("DOB"), "mm/dd/yyyy"))},
        {Label(QStringLiteral("POB:")), Value(Tidied(row.Text(f("PlaceOfBirth"))))},
        {Label(QStringLiteral("UNDER THE INFLUENCE OF:")), Mark(row.Flag(f("InflByAlcohol"))),
         Value(QStringLiteral("Alcohol")), Mark(row.Flag(f("InflByDrugs"))),
         Value(QStringLiteral("Drugs")), Mark(row.Flag(f("InflByMentalIllness"))),
         Value(QStringLiteral("Mental Illness")), Mark(row.Flag(f("InflByOther"))),
         Value(QStringLiteral("Other")), Value(row.Text(f("InflByOtherDesc")))},
        {Label(QStringLiteral("INJURY:")), Value(row.Text(f("InjuryText"))),
         Label(QStringLiteral("MEDICAL:")), Value(row.Text(f("MedicalText")))},
    };
}

// The numbers are part of the question texts, so adding or moving a question means renumbering
// those after it by hand.
QList<Line> GeneralInformation(const Row& row) {
    const auto yesNo = [&](const char* name) { return YesNo(row.Text(name)); };
    const auto question = [](const char* text, const QString& answer) {
        return Line{Value(QLatin1String(text)), Answer(answer)};
    };
    // The line comes in as a copy and the follow-up is appended behind its answer box. Nothing
    // here depends on the answer: the label prints even when its field is empty.
    const auto detail = [&](Line line, const char* label, const char* field) {
        line << Label(QLatin1String(label)) << Value(row.Text(field));
        return line;
    };
    // Questions 7 and 9 bypass yesNo because their fields go into the box as worded; a text of
    // four characters or more gets a fitted box.
    return {
        question("1.   Are the VICTIM and OFFENDER currently residing in the same living quarters?",
                 LivingTogether(row.Text("VictimOffenderLiveTogether"))),
        question("2.   Are the VICTIM and OFFENDER parents together of one or more children?",
                 yesNo("VictimOffenderAreParents")),
        question("3.   Was a child or children involved?", yesNo("ChildrenInvolved")),
        question("4.   Was a child or children present?", yesNo("ChildrenPresent")),
        question("5.   Is the VICTIM pregnant?", yesNo("VictimPregnant")),
        detail(question("6.   Was Family/Child Services notified?",
                        yesNo("FamilyServicesNotified")),
               "Services Case #:", "FamilyServicesCaseNo"),
        detail(question("7.   Have there been any prior complaints between VICTIM and OFFENDER "
                        "made to law enforcement?",
                        row.Text("PriorVictimOffenderComplaintsText")),
               "Number of Complaints:", "PriorComplaintsCount"),
        detail(question("8.   Is there any existing Restraining Order?", yesNo("RestrainingOrder")),
               "Court Case #:", "CourtCaseNo"),
        question("9.   Have there been prior Restraining Orders?",
                 row.Text("PriorRestrainingOrdersText")),
        question("10. Were photographs taken at the scene?", yesNo("ScenePhotographs")),
        question("11. Were photographs taken of the VICTIM?", yesNo("VictimPhotographs")),
        detail(question("12. Was this incident originally reported via a 911 call?",
                        yesNo("ReportedVia911")),
               "Caller:", "ReportedVia911CallerName"),
    };
}

QList<Line> Weapons(const Row& row) {
    const struct {
        const char* caption;
        const char* field;
        const char* description;
    } weapons[] = {
        {"1.   FIREARM", "Firearm", "FirearmDesc"},
        {"2.   KNIFE / CUTTING INSTRUMENT", "Knife", "KnifeDesc"},
        {"3.   OTHER DANGEROUS WEAPON", "OtherDangerousWeapon", "OtherDangerousWeaponDesc"},
        {"4.   HANDS / FISTS / FEET", "HandsFistsFeet", "HandsFistsFeetDesc"},
        {"5.   VERBAL", "Verbal", "VerbalDesc"},
        {"6.   OTHER", "OtherWeapon", "OtherWeaponDesc"},
    };
    QList<Line> lines;
    // A weapon gets its line whether or not its flag is set, and the description is printed
    // independently of the mark.
    for (const auto& w : weapons)
        lines.append({Mark(row.Flag(w.field)), Value(QLatin1String(w.caption)),
                      Value(row.Text(w.description))});
    lines.append({Label(QStringLiteral("WHICH WEAPON CAUSED THE MOST INJURY?")),
                  Value(row.Text("WeaponCausingMostInjury"))});
    return lines;
}

QList<Line> Disposition(const Row& row, const QList<QStringList>& ACharges) {
    QList<Line> lines;
    Line actions{Label(QStringLiteral("Police Action Taken:"))};
    // The five marks share a single line. Naming std::pair lets the literals decay to plain
    // character pointers, so the entries have one type and can form the list.
    for (const auto& [field, caption] :
         {std::pair{"Advised", "Advised"}, std::pair{"Counseled", "Counseled"},
          std::pair{"RemovedFromPremises", "Removed from Premises"},
          std::pair{"Sheltered", "Sheltered"}, std::pair{"Arrest", "Arrest"}})
        actions << Mark(row.Flag(field)) << Value(QLatin1String(caption));
    lines.append(actions);
    lines.append({Label(QStringLiteral("Referred Victim to")), Value(row.Text("ReferredVictimTo"))});
    lines.append({Label(QStringLiteral("Other")), Value(row.Text("Other"))});
    for (const char* field :
         {"PoliceActionAtScene01Text", "PoliceActionAtScene02Text", "PoliceActionAtScene03Text"})
        lines.append({Label(QStringLiteral("Police Action at Scene:")), Value(row.Text(field))});
    lines.append(
        {Label(QStringLiteral("Reason for No Arrest:")), Value(row.Text("ReasonNoArrest01Text"))});
    lines.append({Label(QStringLiteral("Charge(s)"))});
    // ReadDocument fills a charge as FSN, FCICCODEV, FSDESC, and the dash goes before the third.
    // value() returns an empty string past the end, so a short list prints blanks. With no charges
    // only the heading stands.
    for (const QStringList& charge : ACharges)
        lines.append({Value(charge.value(0).trimmed()), Value(charge.value(1).trimmed()),
                      Value(QStringLiteral("-")), Value(charge.value(2).trimmed())});
    return lines;
}

QList<Line> Summary(const Row& row, bool AShowJuvenileInfo) {
    const auto when = [&](const char* text, const char* field) {
        return Line{Value(QLatin1String(text)), Value(row.Date(field, "mm/dd/yyyy")),
                    Value(QStringLiteral("at")), Value(row.Date(field, "hh:nn"))};
    };
    QString rights = row.Text("StatementOfRightsText");
    // Without stored wording the sentence gets 25 underscores, so a visible blank stands between
    // "I" and "to the victim a copy of".
    if (rights.isEmpty()) rights = QString(25, u'_');
    return {
        when("1.   I, the reporting officer, received this complaint on",
             "ReportedToAgencyDateTime"),
        when("2.   I, the reporting officer, completed this complaint on",
             "AgencyClearedSceneDateTime"),
        {Value(QStringLiteral("3.   I hereby certify that before leaving the scene, where the act "
                              "of domestic violence was committed, I ") +
               rights + QStringLiteral(" to the victim a copy of"))},
        // The victim's name follows the persons block's juvenile rule.
        {Value(QStringLiteral("     the Statement of Rights which was signed by the victim")),
         Value(PersonName(row, "VictimIsJuvenile", "VictimFullName", AShowJuvenileInfo)),
         Value(QStringLiteral(" OR the victim refused to sign."))},
        {Value(QStringLiteral("and I took")), Value(row.Text("CompletedTimeHours")),
         Value(QStringLiteral("and")), Value(row.Text("CompletedTimeMinutes")),
         Value(QStringLiteral("     to complete my investigation."))},
        {Label(QStringLiteral("Officer's name (please print)")), Value(row.Text("OFFREPNAME"))},
        {Label(QStringLiteral("Approving Officer")), Value(row.Text("SUPNAME"))},
        {Label(QStringLiteral("Reviewing Officer")), Value(row.Text("CSSNAME"))},
    };
}

}  // namespace

layout::Document TfrmOffenseReportDVSupplementPrint::MakeDocument(
    const QVariantMap* ASupplement, const QList<QStringList>& ACharges, bool AShowJuvenileInfo) {
    // Works from the values passed in and opens no dataset. The juvenile rule is applied while the
    // cells are made, so whatever draws the document needs to know nothing of it.
    layout::Document document;
    document.title = QStringLiteral("Domestic Violence Supplement Report");
    // Without a row the document keeps its title but has no heading, footer or sections. The title
    // is set before this check because SaveToPDF uses it in both cases.
    if (!ASupplement) return document;
    const Row row(*ASupplement);
    document.heading = {QStringLiteral("DOMESTIC VIOLENCE"), QStringLiteral("SUPPLEMENT REPORT")};
    document.footer = QStringLiteral("Offense # ") + row.Text("OffenseNo");
    // The date decides for the whole cell: if it is empty, the slash and the time are left out
    // too. A report made at 14:07 ends in " / 14:07".
    const QString reported = row.Date("ReportedToAgencyDateTime", "mm/dd/yyyy");
    document.sections.append(Lines(
        {}, {{Label(QStringLiteral("Offense #")), Value(row.Text("OffenseNo"))},
             {Label(QStringLiteral("CLASSIFICATION")), Value(row.Text("OFFDESC"))},
             {Label(QStringLiteral("DATE/TIME REPORTED")),
              Value(reported.isEmpty() ? QString()
                                       : reported + QStringLiteral(" / ") +
                                             row.Date("ReportedToAgencyDateTime", "hh:nn"))},
             {Value(row.Text("AgencyName"))}}));
    QList<Line> persons = Person(row, "Victim", AShowJuvenileInfo);
    persons += Person(row, "Offender", AShowJuvenileInfo);
    persons.append({Label(QStringLiteral("Relationship of Victim to Offender:")),
                    Value(row.Text("VictimOffenderRelText"))});
    persons.append({Label(QStringLiteral("How was Offender identified:")),
                    Value(row.Text("HowWasAggressorIdentified01Text"))});
    document.sections.append(Lines(QStringLiteral("PERSONS"), persons));
    document.sections.append(Lines(QStringLiteral("GENERAL INFORMATION"), GeneralInformation(row)));
    document.sections.append(Lines(QStringLiteral("WEAPON TYPE AND NUMBER"), Weapons(row)));
    QList<Line> abuse;
    for (const char* field : {"AbuseType01Text", "AbuseType02Text", "AbuseType03Text"})
        abuse.append({Label(QStringLiteral("Abuse Type:")), Value(row.Text(field))});
    document.sections.append(Lines(QStringLiteral("ABUSE TYPES"), abuse));
    // Free text goes in as a narrative, not as a label and value. It is read through Value instead
    // of Text, so its outer spaces and line breaks are not trimmed.
    Section observations;
    observations.kind = Section::Narratives;
    observations.heading = QStringLiteral("OBSERVATIONS OF VICTIM");
    observations.narratives.append({QString(), row.Value("VictimObservations").toString()});
    document.sections.append(observations);
    document.sections.append(Lines(QStringLiteral("DISPOSITION"), Disposition(row, ACharges)));
    document.sections.append(Lines(QStringLiteral("SUMMARY"), Summary(row, AShowJuvenileInfo)));
    return document;
}
