// The display fields computed beside the stored columns, and the person
// dataset's field rules.

#include "offense/dmOffense.h"
#include "common/utItemCodes.h"
#include "common/utJuvenileInfo.h"

#include "foundation/dmAccess.h"
#include "foundation/utDataRoutines.h"
#include "foundation/utTvUtils.h"
#include "platform/core/DateTime.h"
#include "platform/core/DialogService.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FormatDateTime.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

namespace {

using db::FieldType;

// The calculations below show their row (with the report and the user's
// rights): a row's are worked out when it is read.
void Declare(db::DataSet& dataSet,
             std::initializer_list<std::tuple<const char*, FieldType, int>> fields) {
    // Handlers therefore run while a dataset is being opened and read, which the relationship list
    // further down relies on.
    dataSet.SetCalculatesWhenRead(true);
    for (const auto& [name, type, size] : fields)
        dataSet.AddField(QString::fromLatin1(name), type, size, db::FieldKind::Calculated);
}

db::Field& F(const db::DataSet& dataSet, const char* name) {
    return dataSet.FieldByName(QLatin1StringView(name));
}

// Persons by a condition on OFF_PER P, with what their names in the lists of
// linked items need.
db::Query& LinkedPersons(db::Query& persons, const QString& condition) {
    // The condition is pasted in as it stands, so it must use the aliases P or O and leave its
    // values to parameters. The left join keeps persons whose report is not found.
    persons.SetSQL(
        QStringLiteral(
            "SELECT P.LNAME, P.FNAME, P.MNAME, P.UNIQUEKEY, CFG.dbo.fntv_IsJuvenile2(P.DOB, "
            "O.Occur_Date, GetDate(), P.CODE) AS IsJuvenile FROM OFF_PER P LEFT JOIN "
            "Offense O ON (O.OffenseNo = P.OffenseNo) WHERE ") +
        condition);
    return persons;
}

// The current person's name as those lists show it.
QString LinkedPersonName(const db::DataSet& persons, bool juvenileShown) {
    // A hidden juvenile's name is replaced as a whole, not part by part.
    if (F(persons, "IsJuvenile").AsInteger() == 1 && !juvenileShown)
        return QStringLiteral("[JUVENILE]");
    return F(persons, "LNAME").AsString() + u", "_qs + F(persons, "FNAME").AsString() + u' ' +
           F(persons, "MNAME").AsString();
}

// The current person as the relationship rows name it.
QString ListedPersonName(const db::DataSet& person) {
    // Reads the calculated name fields, so a name masked in the person's row stays masked here.
    return F(person, "CalcLName").AsString() + u", "_qs + F(person, "CalcFName").AsString() + u' ' +
           F(person, "CalcMName").AsString();
}

// A relationship row's column naming the current person, and the column and
// key of its other side, by the current person's type; none for a type the
// rows do not name.
struct RelationshipSides {
    const char* own;
    const char* other;
    const char* otherKey;
};
std::optional<RelationshipSides> SidesOf(const db::DataSet& person) {
    // A closed person dataset gives an empty code and so no sides. Blanks and case do not matter:
    // "re " counts as RE.
    const QString code =
        person.Active() ? F(person, "CODE").AsString().trimmed().toUpper() : QString();
    // PERSON1ID holds the victim and PERSON2ID the offender. For a current person of type S, the
    // Offender column takes that person's name and the Victim column the name found by PERSON1ID.
    if (code == u"S" || code == u"RE") return RelationshipSides{"Offender", "Victim", "PERSON1ID"};
    if (code == u"V") return RelationshipSides{"Victim", "Offender", "PERSON2ID"};
    return std::nullopt;
}

// A person's involvement code by its name; the code itself when unknown.
QString PersonTypeName(const QString& code) {
    static const std::pair<const char*, const char*> names[] = {
        {"V", "VICTIM"},      {"C", "COMPLAINANT"},  {"S", "SUSPECT"},  {"RP", "REP PERSON"},
        {"WA", "WITNESS A"},  {"WB", "WITNESS B"},   {"WC", "WITNESS C"}, {"O", "OWNER"},
        {"MP", "MISSING"},    {"R", "RUNAWAY"},      {"OP", "OTHER"},   {"PL", "PLAINTIFF"},
        {"RE", "RESPONDENT"}, {"I", "INVESTIGATOR"}};
    // The code is compared without blanks or case, and an unknown one comes back in that form: "wa
    // " gives WITNESS A, "zz" gives ZZ.
    const QString trimmed = code.trimmed().toUpper();
    for (const auto& [key, name] : names)
        if (trimmed == QLatin1String(key)) return QLatin1String(name);
    return trimmed;
}

// Whole years from the first date to the second; 0 when the second comes first.
int CalcYearsBetween(TDateTime from, TDateTime to) {
    // Only whole days are compared, so an earlier time on the same day does not count as coming
    // first.
    if (std::floor(to) < std::floor(from)) return 0;
    int fromYear, fromMonth, fromDay, toYear, toMonth, toDay;
    DecodeDate(from, fromYear, fromMonth, fromDay);
    DecodeDate(to, toYear, toMonth, toDay);
    // Month and day form one number, and a year is taken off while the anniversary is still ahead.
    // From 15 June 2000 to 14 June 2020, 614 is below 615, giving 19; one day later it gives 20.
    return toYear - fromYear - (toMonth * 100 + toDay < fromMonth * 100 + fromDay ? 1 : 0);
}

// Shared by the person, property, vehicle and vessel rows; a dataset passed in must have both the
// EnteredInCIC column and the calculated index field.
void SetCICImageIndex(db::DataSet& d) {
    F(d, "EnteredInCICImageIndex")
        .SetAsInteger(TdtmOffense::GetCICImageIndex(F(d, "EnteredInCIC").AsBoolean()));
}

// "m/d/yyyy hh:mm" from a date column and its "hh:mm" text column.
QString DateAndTime(const db::Field& date, const db::Field& time) {
    // Half a value is not shown: if either column is null, the result is empty. A date of 7 March
    // 2024 with "14:05" gives "3/7/2024 14:05".
    if (date.IsNull() || time.IsNull()) return {};
    return FormatDateTime(QStringLiteral("m/d/yyyy "), date.AsDateTime()) + time.AsString();
}

// 0 to 99 from one or two digits, blanks round them allowed; -1 otherwise.
int TwoDigits(const QString& text) {
    // The characters are checked before converting, so signs and letters are refused: " 7" gives
    // 7, while "+7" and "123" give -1.
    const QString digits = text.trimmed();
    const bool valid =
        !digits.isEmpty() && digits.size() <= 2 &&
        std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    return valid ? digits.toInt() : -1;
}

// A time of day typed into a text column is stored as "hh:mm", the form every
// other writer uses; nothing typed clears it.
void SetTimeOfDayText(db::Field& field, const QString& text) {
    if (text.trimmed().isEmpty()) {
        field.Clear();
        return;
    }
    // Exactly one colon is required. "8:5" is stored as "08:05", while "8" and "8:05:00" leave
    // both parts at -1 and are refused below.
    const QStringList parts = text.split(u':');
    const int hour = parts.size() == 2 ? TwoDigits(parts[0]) : -1;
    const int minute = parts.size() == 2 ? TwoDigits(parts[1]) : -1;
    // The -1 of an unreadable part fails the same range test as 24 hours or 60 minutes. Throwing
    // here, before anything is set, leaves the field's former value in place.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59)
        throw EDBEditError(QStringLiteral("'%1' is not a valid time").arg(text.trimmed()));
    field.SetAsString(QStringLiteral("%1:%2")
                          .arg(hour, 2, 10, QLatin1Char('0'))
                          .arg(minute, 2, 10, QLatin1Char('0')));
}

// A property code is judged by its first character.
QString PropertyCode(const QString& code) {
    // A code "A12" is looked up as "A"; a code without a text gives an empty string.
    const char* text = FindCodeText(PropertyCodeTexts(), code.left(1));
    return text ? QLatin1String(text) : QString();
}

}  // namespace

QString TdtmOffense::LookupPersonNameByUniqueKey(const QString& AUniqueKey) {
    // One query member serves every call. Its SQL is set the first time only, and closing it
    // before and after each use makes every call read the person afresh.
    db::Query& person = qryPersonName;
    person.Close();
    person.SetConnection(&dbOffense);
    if (person.SQL().isEmpty()) LinkedPersons(person, QStringLiteral("P.UNIQUEKEY = :UniqueKey"));
    person.ParamByName(QStringLiteral("UniqueKey")).SetValue(AUniqueKey);
    person.Open();
    // A key that matches no person gives an empty name. The name must be taken before the query is
    // closed.
    const QString name =
        person.IsEmpty() ? QString() : LinkedPersonName(person, CanViewJuvenileInfo());
    person.Close();
    return name;
}

// Tells whether the relationship rows still show the current person's name as it now stands. It
// compares against relationshipNamesGiven_, which the list's calculation fills and its BeforeOpen
// empties.
bool TdtmOffense::RelationshipsNameCurrentPerson() {
    db::Query& list = tblOffPerXref;
    // A closed or empty list shows no name that could be out of date.
    if (!list.Active() || list.IsEmpty()) return true;
    // While a row is being edited or inserted, the answer is no, whatever names were given.
    if (list.State() != db::DataSetState::Browse) return false;
    // For other person types the calculation writes no names into the rows, so there is nothing to
    // compare.
    if (!SidesOf(tblOFF_PER)) return true;
    // Rows posted while the name was being edited name it as it was then;
    // rows not worked out yet would name it as it now stands.
    const QString name = ListedPersonName(tblOFF_PER);
    return std::all_of(relationshipNamesGiven_.cbegin(), relationshipNamesGiven_.cend(),
                       [&name](const QString& given) { return given == name; });
}

bool TdtmOffense::CanViewJuvenileInfo() const {
    // Without an access module the user counts as having no right to see juvenile details.
    return JuvenileInfoShown(TvConfigInfo.IsMobile(), dtmAccess && dtmAccess->CanViewJuvenileInfo());
}

// Fills the calculated name fields from the stored ones, or with masks when the person is a
// juvenile whose details this user may not see. The full name is optional; callers without such a
// field leave the pointer null.
void TdtmOffense::CalcJuvenileNameFields(bool AIsJuvenile, db::Field& ALastNameField,
                                         db::Field& AFirstNameField, db::Field& AMiddleNameField,
                                         db::Field& ACalcLastNameField,
                                         db::Field& ACalcFirstNameField,
                                         db::Field& ACalcMiddleNameField,
                                         db::Field* ACalcFullNameField) {
    // Returning from this branch keeps the stored names from being copied over the masks.
    if (AIsJuvenile && !CanViewJuvenileInfo()) {
        ACalcLastNameField.SetValue(MaskedJuvenileIdentifier(u"LNAME"));
        ACalcFirstNameField.SetValue(MaskedJuvenileIdentifier(u"FNAME"));
        ACalcMiddleNameField.SetValue(MaskedJuvenileIdentifier(u"MNAME"));
        if (ACalcFullNameField) ACalcFullNameField->SetAsString(MaskedJuvenileName());
        return;
    }
    ACalcLastNameField.SetValue(ALastNameField.Value());
    ACalcFirstNameField.SetValue(AFirstNameField.Value());
    ACalcMiddleNameField.SetValue(AMiddleNameField.Value());
    if (!ACalcFullNameField) return;
    // Built from the fields just set. DOE, ANN and M give "DOE, ANN M"; with no last name the
    // comma is dropped and "ANN M" remains.
    const QString first = ACalcFirstNameField.AsString() + u' ' + ACalcMiddleNameField.AsString();
    const QString last = ACalcLastNameField.AsString();
    ACalcFullNameField->SetAsString(last.isEmpty() ? first : last + u", "_qs + first);
}

// Adds the calculated and lookup fields and attaches the handlers; no dataset is opened here. The
// handlers run later, as datasets open and rows are read, so they test at that moment whether the
// report is open and what the user may see.
void TdtmOffense::DeclareCalcFields() {
    // Sixteen characters hold the longest value, such as "12/31/2024 23:59".
    Declare(tblOFFENSE, {{"LastModifiedDateTimeCalc", FieldType::String, 16},
                         {"CreatedDateTimeCalc", FieldType::String, 16}});
    tblOFFENSE.OnCalcFields = [](db::DataSet& d) {
        F(d, "LastModifiedDateTimeCalc")
            .SetAsString(DateAndTime(F(d, "SUP_DATE"), F(d, "SUP_TIME")));
        F(d, "CreatedDateTimeCalc").SetAsString(DateAndTime(F(d, "REPTAKERD"), F(d, "REPTAKERT")));
    };
    tblOFFENSE.AfterOpen = [](db::DataSet& d) {
        F(d, "UCRREVIEWD").SetDisplayFormat(QStringLiteral("ddddd hh:nn"));
        F(d, "DISP_TIME").SetDisplayFormat(QStringLiteral("hh:nn"));
        F(d, "DISP_TIME").SetEditMask(QStringLiteral("!99:99;1;_"));
        F(d, "OffenseStatusModifiedDateTime").SetDisplayFormat(QStringLiteral("mm/dd/yyyy"));
        F(d, "REP_DATE").SetEditMask(QStringLiteral("!99/99/00;1;_"));
        // These columns hold their times as text, so what is typed goes through SetTimeOfDayText,
        // which pads it or refuses it. DISP_TIME gets only a format and a mask.
        for (const char* time : {"OCCUR_TIME", "OCCUR_TIM2", "REP_TIME", "ARR_TIME", "COMP_TIME"}) {
            F(d, time).SetEditMask(QStringLiteral("!99:99;1; "));
            F(d, time).SetOnSetText(SetTimeOfDayText);
        }
    };

    // The main window paints the State cell by the row's status.
    Declare(tblOffenseMain,
            {{"CheckedOutImg", FieldType::Integer, 0}, {"State", FieldType::String, 2}});
    // State gets no value here, only the checked-out flag is turned into an image number, 1 or 0.
    tblOffenseMain.OnCalcFields = [](db::DataSet& d) {
        F(d, "CheckedOutImg").SetAsInteger(F(d, "CHECKEDOUT").AsBoolean() ? 1 : 0);
    };

    Declare(tblOFF_PER, {{"CalcLName", FieldType::String, 20},
                         {"CalcFName", FieldType::String, 15},
                         {"CalcMName", FieldType::String, 15},
                         {"CalcTitle", FieldType::String, 5},
                         {"CalcSSN", FieldType::String, 11},
                         {"CalcMniNo", FieldType::String, 15},
                         {"CalcIDNo", FieldType::String, 25},
                         {"CalcIDState", FieldType::String, 2},
                         {"CalcIDType", FieldType::String, 5},
                         {"CalcOCA", FieldType::String, 15},
                         {"CalcDOB", FieldType::DateTime, 0},
                         {"CalcFullName", FieldType::String, 52},
                         {"CALCAGE", FieldType::String, 5},
                         {"AGEONDATE", FieldType::Integer, 0},
                         {"EnteredInCICImageIndex", FieldType::Integer, 0}});
    // Shows the Description of the person type whose Code equals the row's CODE.
    tblOFF_PER
        .AddField(QStringLiteral("PersonTypeLookup"), FieldType::String, 30, db::FieldKind::Lookup)
        .SetLookup(&qryCfgOffenseReportPersonType, QStringLiteral("CODE"), QStringLiteral("Code"),
                   QStringLiteral("Description"));
    tblOFF_PER.OnCalcFields = [this](db::DataSet& d) {
        const db::Field& dob = F(d, "DOB");
        // With no birth date, the approximate age stands in for the calculated one, and an age on
        // the day of the offense cannot be worked out.
        if (dob.IsNull()) {
            F(d, "CALCAGE").SetAsString(F(d, "APPROX_AGE").AsString());
            F(d, "AGEONDATE").Clear();
        } else {
            F(d, "CALCAGE")
                .SetAsString(QString::number(CalcYearsBetween(dob.AsDateTime(), Date())));
            // The occurrence date comes from the report the module has open, and both a closed
            // report and a missing column are allowed for. Someone born on 10 May 2006 has an
            // AGEONDATE of 17 for an offense on 9 May 2024, whatever CALCAGE says today.
            const db::Field* occurred =
                tblOFFENSE.Active() ? tblOFFENSE.FindField(QStringLiteral("OCCUR_DATE")) : nullptr;
            if (occurred && !occurred->IsNull())
                F(d, "AGEONDATE")
                    .SetAsInteger(CalcYearsBetween(dob.AsDateTime(), occurred->AsDateTime()));
        }
        // Decided once for the row, so its identifiers are either all shown or all masked.
        const bool shown = F(d, "IsJuvenile").AsInteger() != 1 || CanViewJuvenileInfo();
        // Pairs each calculated field with its stored column, whose name also picks the mask. A
        // further identifier must be listed here to be filled and masked with the others.
        static const std::pair<const char*, const char*> identifiers[] = {
            {"CalcMniNo", "ECSOID"}, {"CalcLName", "LNAME"},     {"CalcFName", "FNAME"},
            {"CalcMName", "MNAME"},  {"CalcTitle", "TITLE"},     {"CalcSSN", "SSN"},
            {"CalcIDNo", "IDNO"},    {"CalcIDState", "IDSTATE"}, {"CalcIDType", "IDTYPE"},
            {"CalcOCA", "OCA"},      {"CalcDOB", "DOB"}};
        for (const auto& [calc, stored] : identifiers)
            F(d, calc).SetValue(shown ? F(d, stored).Value()
                                      : MaskedJuvenileIdentifier(QString::fromLatin1(stored)));
        // The name lists of linked items show.
        const QString last = F(d, "CalcLName").AsString().trimmed();
        // The outer trim removes the joining blank when the first or middle name is missing, and
        // leaves nothing when both are.
        const QString given = (F(d, "CalcFName").AsString().trimmed() + u' ' +
                               F(d, "CalcMName").AsString().trimmed())
                                  .trimmed();
        // Put together from the calculated fields, so it carries the masks too. DOE with no given
        // names stays "DOE", without a trailing comma.
        F(d, "CalcFullName")
            .SetAsString(given.isEmpty() ? last : last + QStringLiteral(", ") + given);
        SetCICImageIndex(d);
    };
    tblOFF_PER.AfterOpen = [this](db::DataSet& d) {
        F(d, "DOB").SetOnChange([this](db::Field& dob) {
            // A laptop keeps the approximate age in step with the birth date.
            if (!TvConfigInfo.IsMobile() || dob.IsNull()) return;
            db::DataSet& person = dob.Owner();
            // Setting the age changes the row, so a row only being browsed is put into edit first;
            // one already being edited or inserted stays as it is.
            if (person.State() == db::DataSetState::Browse) person.Edit();
            const int age = CalcYearsBetween(dob.AsDateTime(), Date());
            F(person, "APPROX_AGE").SetAsString(QString::number(age));
            // This only warns: the age has already been set and the birth date is kept. An age of
            // exactly 100 passes without a message.
            if (age > 100)
                core::ShowMessage(QStringLiteral("Person's age possibly out of logical range!"));
        });
        // Typed heights are stored in the form FormatHeight gives them, not as entered.
        F(d, "HEIGHT").SetOnSetText([](db::Field& height, const QString& text) {
            height.SetValue(FormatHeight(text));
        });
    };

    Declare(tblOFF_PRP, {{"PropCode", FieldType::String, 20},
                         {"EnteredInCICImageIndex", FieldType::Integer, 0}});
    tblOFF_PRP.OnCalcFields = [](db::DataSet& d) {
        F(d, "PropCode").SetAsString(PropertyCode(F(d, "CODE").AsString()));
        SetCICImageIndex(d);
    };
    // Vehicles and vessels need nothing but the image index, so the shared function serves
    // directly as their handler.
    for (TTvMSQuery* items : {&tblOFF_VEH, &tblOFF_Vessels}) {
        Declare(*items, {{"EnteredInCICImageIndex", FieldType::Integer, 0}});
        items->OnCalcFields = SetCICImageIndex;
    }

    Declare(tblOffPerXref, {{"Offender", FieldType::String, 40},
                            {"Victim", FieldType::String, 40},
                            {"RelPer1ToPer2Calc", FieldType::String, 75}});
    // The names of the other sides, read with one statement as the list
    // opens; rows calculated later look theirs up.
    auto openingNames = std::make_shared<QHash<QString, QString>>();
    // The map is held by a shared pointer because the three handlers using it outlive this
    // function. It is filled here, before the rows are read, and both it and the record of names
    // given start empty at each opening.
    tblOffPerXref.BeforeOpen = [this, openingNames](db::DataSet&) {
        openingNames->clear();
        relationshipNamesGiven_.clear();
        // The list's rows by its own condition, the person on their other side.
        const QString rows = GetQueryWhereLine(tblOffPerXref);
        // The list is filtered on the current person's side, so the opposite column is the one to
        // read: a condition on PERSON1ID selects A.PERSON2ID.
        const QLatin1String other(
            rows.contains(u"PERSON1ID"_qs, Qt::CaseInsensitive) ? "A.PERSON2ID" : "A.PERSON1ID");
        db::Query persons;
        persons.SetConnection(&dbOffense);
        LinkedPersons(persons,
                      QStringLiteral("P.UNIQUEKEY IN (SELECT %1 FROM Off_PerXref A WHERE %2)")
                          .arg(other, rows));
        // The reused condition brings its ID parameter along, so the list's own ID must be set
        // before the list is opened.
        persons.ParamByName(QStringLiteral("ID"))
            .SetValue(tblOffPerXref.ParamByName(QStringLiteral("ID")).Value());
        persons.Open();
        // The right is asked for once, and masking happens as the names go into the map, so the
        // rows can take them as they are.
        const bool shown = CanViewJuvenileInfo();
        for (; !persons.Eof(); persons.Next())
            openingNames->insert(F(persons, "UNIQUEKEY").AsString(),
                                 LinkedPersonName(persons, shown));
    };
    // By now the opening rows have been worked out. Dropping the names makes later calculations
    // read the person again instead of showing an old name.
    tblOffPerXref.AfterOpen = [openingNames](db::DataSet&) { openingNames->clear(); };
    const auto relatedName = [this, openingNames](const QString& key) {
        // A key not in the map costs one query, which is why the map is filled before opening.
        const auto known = openingNames->constFind(key);
        return known != openingNames->cend() ? *known : LookupPersonNameByUniqueKey(key);
    };
    tblOffPerXref.OnCalcFields = [this, relatedName](db::DataSet& d) {
        // For a person type without sides, Offender and Victim are not set; the relationship's
        // description below is filled in either case.
        if (const auto sides = SidesOf(tblOFF_PER)) {
            const QString name = ListedPersonName(tblOFF_PER);
            F(d, sides->own).SetAsString(name);
            // Each different name is kept once. A second entry means that rows were worked out
            // under different names, which RelationshipsNameCurrentPerson then reports.
            if (!relationshipNamesGiven_.contains(name)) relationshipNamesGiven_ << name;
            F(d, sides->other).SetAsString(relatedName(F(d, sides->otherKey).AsString()));
        }
        F(d, "RelPer1ToPer2Calc")
            .SetAsString(LookupCfgChoiceDescr(F(d, "RELPER1TOPER2").AsInteger()));
    };

    // The 12 characters of CalcType just hold INVESTIGATOR, the longest name PersonTypeName has in
    // its table.
    Declare(tblOffPerWeaponXref, {{"CalcCode", FieldType::String, 2},
                                  {"CalcType", FieldType::String, 12},
                                  {"CalcName", FieldType::String, 68}});
    tblOffPerWeaponXref.OnCalcFields = [this](db::DataSet& d) {
        const QString link = F(d, "LINK").AsString();
        // LINK holds the key of a person. The code and the name are read separately, so each row
        // worked out costs two queries.
        const QVariant code = DBSelectValue(
            dbOffense, QStringLiteral("SELECT CODE FROM Off_Per WHERE UNIQUEKEY = :Link"), {link});
        F(d, "CalcCode").SetValue(code);
        F(d, "CalcType").SetAsString(PersonTypeName(code.toString()));
        // Goes through the shared lookup, so a juvenile's name is masked here as well.
        F(d, "CalcName").SetAsString(LookupPersonNameByUniqueKey(link));
    };
    Declare(tblOffChargeWeaponXref, {{"CalcChargeCode", FieldType::String, 13},
                                     {"CalcChargeDesc", FieldType::String, 70},
                                     {"CalcCharge", FieldType::String, 40}});
    tblOffChargeWeaponXref.OnCalcFields = [this](db::DataSet& d) {
        db::Query charge;
        charge.SetConnection(&dbOffense);
        charge.SetSQL(
            QStringLiteral("SELECT FSN, FSDESC, FCICCODEV FROM Off_Afss WHERE UNIQUEKEY = :Link"));
        charge.ParamByName(QStringLiteral("Link")).SetValue(F(d, "LINK").Value());
        charge.Open();
        // A link to a charge that is not found sets none of the three fields.
        if (charge.IsEmpty()) return;
        F(d, "CalcChargeCode").SetValue(F(charge, "FSN").Value());
        F(d, "CalcChargeDesc").SetValue(F(charge, "FSDESC").Value());
        F(d, "CalcCharge").SetValue(F(charge, "FCICCODEV").Value());
    };

    // Victims and offenders have the same columns and share one calculation, which also fills the
    // full name.
    for (TTvMSQuery* involved : {&qryVictim, &qryOffender}) {
        Declare(*involved, {{"CalcLNAME", FieldType::String, 20},
                            {"CalcFNAME", FieldType::String, 15},
                            {"CalcMNAME", FieldType::String, 15},
                            {"CalcNAME", FieldType::String, 60}});
        involved->OnCalcFields = [this](db::DataSet& d) {
            CalcJuvenileNameFields(F(d, "IsJuvenile").AsInteger() == 1, F(d, "LNAME"),
                                   F(d, "FNAME"), F(d, "MNAME"), F(d, "CalcLNAME"),
                                   F(d, "CalcFNAME"), F(d, "CalcMNAME"), &F(d, "CalcNAME"));
        };
    }
    Declare(qryDVSupplements, {{"CalcVLNAME", FieldType::String, 20},
                               {"CalcVFNAME", FieldType::String, 15},
                               {"CalcVMNAME", FieldType::String, 15},
                               {"CalcSLNAME", FieldType::String, 20},
                               {"CalcSFNAME", FieldType::String, 15},
                               {"CalcSMNAME", FieldType::String, 15}});
    qryDVSupplements.OnCalcFields = [this](db::DataSet& d) {
        // One supplement row names two persons, and each is masked by its own juvenile flag, so
        // one name can show while the other is hidden.
        for (const char* p : {"V", "S"}) {
            const auto f = [&](const char* stem) -> db::Field& {
                // The letter goes into the pattern: with S, "%1LNAME" becomes SLNAME and
                // "Calc%1LNAME" becomes CalcSLNAME.
                return d.FieldByName(QString::fromLatin1(stem).arg(QLatin1String(p)));
            };
            CalcJuvenileNameFields(f("%1IsJuvenile").AsInteger() == 1, f("%1LNAME"), f("%1FNAME"),
                                   f("%1MNAME"), f("Calc%1LNAME"), f("Calc%1FNAME"),
                                   f("Calc%1MNAME"));
        }
    };

    Declare(qryCallHist, {{"ReceivedDateTimeCalc", FieldType::DateTime, 0}});
    qryCallHist.OnCalcFields = [](db::DataSet& d) {
        const TDateTime date = F(d, "ReceivedDate").AsDateTime();
        const TDateTime time = F(d, "ReceivedTime").AsDateTime();
        // Takes the whole days of the date and only the day fraction of the time, so a date stored
        // with the time does no harm: 45000 and 2.75 give 45000.75, which is 18:00 on the first
        // date.
        F(d, "ReceivedDateTimeCalc")
            .SetAsDateTime(std::trunc(date) + std::fabs(time - std::trunc(time)));
    };
    // Times of day stored as date-times (a narrative's "now", a link's date
    // zero) would show a date in their Time columns.
    const auto timesOfDay = [](std::vector<const char*> AFields) {
        // The returned handler owns its list of field names, since it runs long after this setup
        // has ended.
        return [fields = std::move(AFields)](db::DataSet& d) {
            for (const char* field : fields) F(d, field).SetDisplayFormat(QStringLiteral("hh:nn"));
        };
    };
    tblOFF_NAR.AfterOpen = timesOfDay({"TIME", "EDITTIME"});
    for (db::Query* links :
         {&tblRMSLinkedReports, &tblRMSLinkedReportsGrid, &tblRMSLinkedReportsBackward})
        links->AfterOpen = timesOfDay({"Time"});

    Declare(qryCICHistory, {{"ItemCategoryName", FieldType::String, 15}});
    // The category is stored as a number, which is turned into the enumeration before its name is
    // looked up.
    qryCICHistory.OnCalcFields = [](db::DataSet& d) {
        F(d, "ItemCategoryName")
            .SetAsString(CICItemCategoryName(
                static_cast<TCICItemCategory>(F(d, "ItemCategory").AsInteger())));
    };
    Declare(tblDISPCOD1, {{"CodeTrim", FieldType::String, 4}});
    tblDISPCOD1.OnCalcFields = [](db::DataSet& d) {
        F(d, "CodeTrim").SetAsString(F(d, "Code").AsString().trimmed());
    };

    // Shows the ORG of the agency whose ORG_ABBREV equals the row's AgencyAbbrev.
    tblOff_Agencies
        .AddField(QStringLiteral("AgencyName"), FieldType::String, 40, db::FieldKind::Lookup)
        .SetLookup(&tblCfgAgncy, QStringLiteral("AgencyAbbrev"), QStringLiteral("ORG_ABBREV"),
                   QStringLiteral("ORG"));
    // The right is passed as 1 or 0 just before each opening, so a change in it takes effect the
    // next time the lookup is opened.
    tblOff_PerLookup.BeforeOpen = [this](db::DataSet&) {
        tblOff_PerLookup.ParamByName(QStringLiteral("CanViewJuvenileInfo"))
            .SetAsInteger(CanViewJuvenileInfo() ? 1 : 0);
    };
}
