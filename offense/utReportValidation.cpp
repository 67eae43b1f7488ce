/*
 * Runs the edit rules over copies of the open report's tables and gathers messages and changed
 * values in ARun. The entry function walks a fixed table list, and each table's place in it picks
 * a copy kept in the data module from pass to pass. The rule routine fills that copy through a
 * callback, and its posts add to ARun.Changes.
 */
#include "offense/utReportValidation.h"

#include "foundation/utDataRoutines.h"
#include "offense/dmOffense.h"
#include "offense/utReportEditorHooks.h"

#include <deque>

namespace {

// A report table's copy for the rules: its post and delete steps keep the
// rows in memory, noting each changed value in the pass under way.
class TValidationCopy : public db::Query {
public:
    explicit TValidationCopy(QString tableName) : tableName_(std::move(tableName)) {}

    // Must be called before the first post, since InternalPost uses the pointer unchecked. The
    // list is borrowed and has to outlive the pass.
    void NoteChangesIn(std::vector<TValidationChange>& changes) { changes_ = &changes; }

protected:
    // One entry per changed field; a row without a UniqueKey column gets an empty key. Naming
    // DataSet's step passes over db::Query's own.
    void InternalPost() override {
        const db::Field* key = FindField(QStringLiteral("UniqueKey"));
        for (const db::Field* field : ChangedFields())
            changes_->push_back(
                {tableName_, key ? key->AsString() : QString(), field->FieldName(), field->Value()});
        db::DataSet::InternalPost();
    }
    void InternalDelete() override { db::DataSet::InternalDelete(); }

private:
    QString tableName_;
    std::vector<TValidationChange>* changes_ = nullptr;
};

// The module's copy of the table at this place of the pass's list, made at
// the first pass; closed and emptied after each pass.
TValidationCopy& CopyOf(TdtmOffense& m, std::size_t place, const QString& tableName) {
    // Skipped places stay null: with place 8 not validated, place 9 grows the list to 10 and
    // leaves 8 empty.
    if (m.validationCopies.size() <= place) m.validationCopies.resize(place + 1);
    std::unique_ptr<db::Query>& copy = m.validationCopies[place];
    if (!copy) copy = std::make_unique<TValidationCopy>(tableName);
    // The cast holds only while each place is filled here and nowhere else.
    return static_cast<TValidationCopy&>(*copy);
}

struct CloseAfter {
    db::DataSet& dataSet;
    ~CloseAfter() { dataSet.Close(); }
};

bool MontanaIbrsSkip(TdtmOffense& m) {
    if (m.tblOFFENSE.FieldByName(QStringLiteral("ClearanceType")).AsInteger() != 9002)
        return false;
    return m.qryAgencyUCRSystem.RecordCount() == 1 &&
           m.qryAgencyUCRSystem.FieldByName(QStringLiteral("Description")).AsString().trimmed() ==
               QLatin1String("Montana IBRS");
}

}  // namespace

void ValidateReportTables(TdtmOffense& m, TReportValidation& ARun) {
    // Tables not shown stay listed with validated false, so that the later ones keep their place
    // and their copy.
    const struct {
        db::Query* dataSet;
        QString table;
        bool validated;
    } tables[] = {
        {&m.tblOFFENSE, QStringLiteral("Offense"), true},
        {&m.tblOff_Business, QStringLiteral("Off_Business"), true},
        {&m.tblOFF_PER, QStringLiteral("Off_Per"), true},
        {&m.tblOFF_VEH, QStringLiteral("Off_Veh"), true},
        {&m.tblOFF_PRP, QStringLiteral("Off_Prp"), true},
        {&m.tblOff_Weapon, QStringLiteral("Off_Weapon"), true},
        {&m.tblOFF_AFSS, QStringLiteral("Off_AFSS"), true},
        {&m.tblOff_Agencies, QStringLiteral("Off_Agencies"), true},
        {&m.tblOFF_BRSS, QStringLiteral("Off_BRSS"), ARun.BoatingShown},
        {&m.tblOFF_Vessels, QStringLiteral("Off_Vessels"), ARun.VesselsShown},
    };
    // A deque builds each guard in place and doesn't move earlier ones as it grows.
    std::deque<db::ControlsDisabled> quiet;
    for (const auto& table : tables)
        quiet.emplace_back(*table.dataSet);
    // Declared ahead of the reopening so that the early return and an exception close the query
    // too.
    const CloseAfter closeSystems{m.qryAgencyUCRSystem};
    m.qryAgencyUCRSystem.Close();
    m.qryAgencyUCRSystem.Open();
    if (MontanaIbrsSkip(m)) return;

    for (std::size_t place = 0; place < std::size(tables); ++place) {
        const auto& table = tables[place];
        if (!table.validated) continue;
        const QString& name = table.table;
        TValidationCopy& copy = CopyOf(m, place, name);
        const CloseAfter closeCopy{copy};
        const auto copied = [&]() -> db::DataSet& {
            // Set before the rows are copied, so a reused copy doesn't write to an earlier run's
            // list.
            copy.NoteChangesIn(ARun.Changes);
            CloneQuery(*table.dataSet, copy);
            return copy;
        };
        ValidateDataSetRules(copied, table.dataSet == &m.tblOFFENSE ? 0 : 1, ARun.FieldMessages,
                             ARun.Messages, &m.dbMobileForms, name, false);
    }
}
