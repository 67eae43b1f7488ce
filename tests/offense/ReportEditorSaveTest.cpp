// Saving when a section is quit: the order of the datasets, each row with its
// audit row, a failure at every write, and closing that cannot save.
#include "foundation/TvSectionPanel.h"
#include "foundation/utRMSEditFlags.h"
#include "offense/dmOffense.h"
#include "platform/db/Connection.h"
#include "platform/db/SiteFile.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "tests/offense/ReportEditorSite.h"
#include "tests/offense/SaveScenario.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QRegularExpression>
#include <QTest>

using test::SaveScenario;

namespace {

// Tests here edit one report through the editor inside Open, quit or close it, and then compare
// the rows in the database, the datasets of dtmOffense and the controls. A write failure is armed
// by the number of the write.
class ReportEditorSaveTest : public test::ReportEditorTest {
protected:
    ReportEditorSaveTest() {
        Grant(QStringLiteral("OFFENSE_REPORTS"), QStringLiteral("FA"));
        Report(SaveScenario::Number);
        SaveScenario::Reset(site_);
    }
    // The failing write is armed through a free function, not on site_, so a test that leaves
    // early at an ASSERT could hand it on to the next one. Zero disarms it, and this runs before
    // the base fixture is destroyed.
    ~ReportEditorSaveTest() override { db::FailSiteWriteForTesting(0); }

    static bool Pending(const db::DataSet& d) {
        return d.State() == db::DataSetState::Edit || d.State() == db::DataSetState::Insert;
    }
    // Per change, in saving order: whether its dataset still holds it unsaved.
    static std::vector<bool> Held() {
        TdtmOffense& m = *dtmOffense;
        // State and value are both tested: a dataset still in edit that had lost its text would
        // pass on the state alone. The four entries stand in the same order as those of
        // SaveScenario::Stored, so index i means the same change in both lists. With the first
        // change saved and the second refused, the result is {false, true, true, true}.
        return {Pending(m.tblOFF_AFSS) &&
                    m.tblOFF_AFSS.FieldByName(QStringLiteral("FSDESC")).AsString() == u"AFTER",
                Pending(m.tblOFF_NAR) &&
                    m.tblOFF_NAR.FieldByName(QStringLiteral("NARRATIVE")).AsString() == u"AFTER",
                Pending(m.tblOFF_PER) &&
                    m.tblOFF_PER.FieldByName(QStringLiteral("LNAME")).AsString() == u"AFTER",
                Pending(m.tblOFFENSE) &&
                    m.tblOFFENSE.FieldByName(QStringLiteral("OFFDESC")).AsString() == u"AFTER"};
    }
};

// Four changes come from the scenario and six more rows are added here, so that ten datasets are
// pending in one quit. The order is read from the log of statements sent rather than from the
// datasets, which could not show it afterwards.
TEST_F(ReportEditorSaveTest, EveryPendingDatasetIsPostedInItsOrder) {
    const QString number = SaveScenario::Number, report = SaveScenario::ReportKey;
    const auto insert = [this, &number, &report](const char* sql) {
        site_.Execute(QStringLiteral("OFFENSE"), QString::fromLatin1(sql),
                      {{QStringLiteral("No"), number}, {QStringLiteral("Report"), report}});
    };
    insert(
        "INSERT INTO Off_Prp (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, DESCRIPT) "
        "VALUES ('PRP1', :No, :Report, 'TV')");
    insert(
        "INSERT INTO Off_Veh (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, MAKE) "
        "VALUES ('VEH1', :No, :Report, 'FORD')");
    insert("INSERT INTO Off_Agencies (UNIQUEKEY, OFFENSENO, Name) VALUES ('AGN1', :No, 'SMITH')");
    insert(
        "INSERT INTO Off_BRSS (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, Violation) "
        "VALUES ('BRS1', :No, :Report, 'V1')");
    insert(
        "INSERT INTO Off_Vessels (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, VesselMake) "
        "VALUES ('VSL1', :No, :Report, 'M1')");
    // The linked report is a row of the RMS database while the others are in OFFENSE, so the
    // expected order runs across two databases.
    site_.Execute(QStringLiteral("RMS"),
                  QStringLiteral("INSERT INTO RMS_Linked_Reports (UniqueKey, ReportNum, "
                                 "LinkToReportNum) VALUES ('LNK1', :No, 'SO26OFF000002')"),
                  {{QStringLiteral("No"), number}});
    std::vector<db::LoggedStatement> log;
    Open(number, [&](TfrmOffenseReport& editor) {
        editor.EditAction(TReportSection::Offense)->trigger();
        ASSERT_TRUE(editor.xbIsEdit);
        TdtmOffense& m = *dtmOffense;
        // The report row becomes pending here, before the six edits below, yet it is expected
        // between Off_Agencies and Off_BRSS. An order that merely followed the editing would
        // therefore fail.
        SaveScenario::MakeChangesPending(m);
        for (auto [dataSet, field] :
             {std::pair<db::DataSet*, const char*>{&m.tblOFF_PRP, "DESCRIPT"},
              {&m.tblOFF_VEH, "MAKE"},
              {&m.tblRMSLinkedReports, "Comment"},
              {&m.tblOff_Agencies, "Name"},
              {&m.tblOFF_BRSS, "Violation"},
              {&m.tblOFF_Vessels, "VesselMake"}}) {
            ASSERT_FALSE(dataSet->IsEmpty()) << dataSet->objectName().toStdString();
            dataSet->Edit();
            dataSet->FieldByName(QString::fromLatin1(field)).SetAsString(QStringLiteral("AFTER"));
        }
        // The log is on for the quit alone, so what opening and editing send does not count. It is
        // switched off inside the lambda because closing the editor may send statements too.
        db::SetStatementLogForTesting(&log);
        editor.QuitEditing();
        db::SetStatementLogForTesting(nullptr);
        EXPECT_FALSE(editor.xbIsEdit);
        EXPECT_FALSE(editor.EditFlag().Active());
    });
    // The first write of each table, in the order the statements ran.
    QStringList order;
    // Captures the table name after INSERT, INSERT INTO or UPDATE, with any schema and brackets.
    // From UPDATE [dbo].[Off_Per] it takes [dbo].[Off_Per], which the loop turns to capitals,
    // strips of brackets and cuts after the last dot: OFF_PER.
    static const QRegularExpression write(
        QStringLiteral("^\\s*(?:INSERT\\s+(?:INTO\\s+)?|UPDATE\\s+)([\\w.\\[\\]]+)"),
        QRegularExpression::CaseInsensitiveOption);
    for (const db::LoggedStatement& statement : log) {
        const QRegularExpressionMatch match = write.match(statement.sql);
        if (!match.hasMatch()) continue;
        QString table = match.captured(1).toUpper().remove(u'[').remove(u']');
        table = table.section(u'.', -1);
        // Audit rows go to Off_Log beside the saved rows and would add an entry that says nothing
        // about the datasets. A table written twice keeps the place of its first write.
        if (table != u"OFF_LOG" && !order.contains(table)) order << table;
    }
    EXPECT_EQ(order, QStringList({"OFF_AFSS", "OFF_NAR", "OFF_PER", "OFF_PRP", "OFF_VEH",
                                  "RMS_LINKED_REPORTS", "OFF_AGENCIES", "OFFENSE", "OFF_BRSS",
                                  "OFF_VESSELS"}));
    EXPECT_EQ(SaveScenario::Stored(site_), QStringList({"stored, audited 1", "stored, audited 1",
                                                        "stored, audited 1", "stored, audited 1"}));
}

// The editor shows the report as stored once the section is quit: the
// changes saved, and what another workstation wrote into the report row
// meanwhile beside them.
TEST_F(ReportEditorSaveTest, AfterTheQuitTheEditorShowsTheSavedRowsAndWhatOthersWroteMeanwhile) {
    Open(SaveScenario::Number, [&](TfrmOffenseReport& editor) {
        editor.EditAction(TReportSection::Offense)->trigger();
        ASSERT_TRUE(editor.xbIsEdit);
        SaveScenario::MakeChangesPending(*dtmOffense);
        // Written past the editor while its report row is pending with the old street. The save
        // has to leave the street out, or it would put the old one back over ELSEWHERE, and the
        // row has to be read again for the edit box to show it.
        site_.Execute(QStringLiteral("OFFENSE"),
                      QStringLiteral("UPDATE Offense SET OC_STREET = 'ELSEWHERE' WHERE "
                                     "OffenseNo = :No"),
                      {{QStringLiteral("No"), SaveScenario::Number}});
        editor.QuitEditing();

        auto* street = editor.findChild<ui::DBEdit*>(QStringLiteral("edtOC_STREET"));
        ASSERT_TRUE(street);
        EXPECT_EQ(street->text().trimmed(), QStringLiteral("ELSEWHERE"));
        EXPECT_EQ(dtmOffense->tblOFFENSE.FieldByName(QStringLiteral("OFFDESC")).AsString(),
                  QStringLiteral("AFTER"));
        // Reads the text from the grid's model rather than from the dataset, so a dataset that is
        // current behind a stale grid fails.
        const auto shown = [&](TReportSection section, const char* column) {
            const ui::DataSetModel& model = editor.Grid(section)->Model();
            QStringList cells;
            for (int row = 0; row < model.rowCount(); ++row)
                cells << model.index(row, model.ColumnOf(QString::fromLatin1(column)))
                             .data()
                             .toString()
                             .trimmed();
            return cells;
        };
        EXPECT_EQ(shown(TReportSection::Charges, "FSDESC"), QStringList{QStringLiteral("AFTER")});
        EXPECT_EQ(shown(TReportSection::Persons, "CalcLNAME"),
                  QStringList{QStringLiteral("AFTER")});
        EXPECT_EQ(editor.Grid(TReportSection::Narrative)->Model().rowCount(), 1);
    });
}

// The report row is read again after each save: what a server trigger wrote
// at the save and what was typed into a control both show, and a second save
// of the row read again writes and shows its own values.
TEST_F(ReportEditorSaveTest, AfterEachSaveTheControlsShowWhatWasTypedAndWhatTheServerWrote) {
    // The trigger fires when a statement sets OFFDESC. Its own update sets OC_CITY alone, so it
    // does not set itself off again. OFFDESC = 'FIRST' leaves OC_CITY = 'BY FIRST', a value the
    // editor has to learn by reading the row after the save.
    db::SiteFile::Open(site_.SiteFile())
        .Execute(
            QStringLiteral("CREATE TRIGGER Offense_Saved AFTER UPDATE OF OFFDESC ON Offense BEGIN "
                           "UPDATE Offense SET OC_CITY = 'BY ' || NEW.OFFDESC WHERE UniqueKey = "
                           "NEW.UniqueKey; END"));
    Open(SaveScenario::Number, [&](TfrmOffenseReport& editor) {
        auto* street = editor.findChild<ui::DBEdit*>(QStringLiteral("edtOC_STREET"));
        auto* city = editor.findChild<ui::DBEdit*>(QStringLiteral("edtOC_CITY"));
        ASSERT_TRUE(street && city);
        for (const char* typed : {"FIRST STREET", "SECOND STREET"}) {
            SCOPED_TRACE(typed);
            editor.EditAction(TReportSection::Offense)->trigger();
            ASSERT_TRUE(editor.xbIsEdit);
            street->setFocus();
            // Selecting all makes the keys replace the old text. The test does not move the focus
            // out of this box before the quit, so QuitEditing itself has to see that the typed
            // text reaches the row.
            street->selectAll();
            QTest::keyClicks(street, QString::fromLatin1(typed));
            TdtmOffense& m = *dtmOffense;
            m.tblOFFENSE.FieldByName(QStringLiteral("OFFDESC"))
                .SetAsString(QString::fromLatin1(typed).section(u' ', 0, 0));
            editor.QuitEditing();

            const QString stored = site_
                                       .Value(QStringLiteral("OFFENSE"),
                                              QStringLiteral("SELECT OC_STREET FROM Offense "
                                                             "WHERE OffenseNo = :No"),
                                              {{QStringLiteral("No"), SaveScenario::Number}})
                                       .toString()
                                       .trimmed();
            EXPECT_EQ(stored, QString::fromLatin1(typed));
            EXPECT_EQ(street->text().trimmed(), QString::fromLatin1(typed));
            EXPECT_EQ(city->text().trimmed(),
                      u"BY "_qs + QString::fromLatin1(typed).section(u' ', 0, 0));
            EXPECT_EQ(m.tblOFFENSE.FieldByName(QStringLiteral("OC_CITY")).AsString().trimmed(),
                      city->text().trimmed());
        }
    });
}

// Saves in turn, each of other columns of the report row and of a person,
// write each change where it belongs, leave the columns they did not change
// as they stand, and add one audit row per audited row naming it as saved.
TEST_F(ReportEditorSaveTest, SavesInTurnOfOtherColumnsWriteEachChangeAndItsAuditRow) {
    struct Round {
        const char* offDesc;  // nullptr: not changed in this round
        const char* street;
        const char* last;
        const char* first;
    };
    // The columns differ from round to round, so a save that still carried the changes of the
    // round before would write the wrong ones. Each round touches both the report row and the
    // person, which is why two audit rows are due each time.
    const Round rounds[] = {{"R1", nullptr, "R1", nullptr},
                            {nullptr, "R2", nullptr, "R2"},
                            {"R3", "R3", "R3", "R3"},
                            {"R4", nullptr, nullptr, "R4"}};
    const auto value = [this](const char* sql) {
        return site_
            .Value(QStringLiteral("OFFENSE"), QString::fromLatin1(sql),
                   {{QStringLiteral("No"), SaveScenario::Number}})
            .toString()
            .trimmed();
    };
    Open(SaveScenario::Number, [&](TfrmOffenseReport& editor) {
        TdtmOffense& m = *dtmOffense;
        // These hold what the database should contain and carry over between rounds, so an
        // untouched column is expected at its last value. After round 2 they are R1, R2, R1 and R2
        // for OFFDESC, OC_STREET, LNAME and FNAME.
        QString offDesc = value("SELECT OFFDESC FROM Offense WHERE OffenseNo = :No");
        QString street = value("SELECT OC_STREET FROM Offense WHERE OffenseNo = :No");
        QString last = QStringLiteral("BEFORE"), first;
        QStringList audits;
        int round = 0;
        for (const Round& r : rounds) {
            SCOPED_TRACE(++round);
            editor.EditAction(TReportSection::Offense)->trigger();
            ASSERT_TRUE(editor.xbIsEdit);
            // In round 3 this runs twice on the same dataset, so a second Edit on a row already
            // being edited must keep the first column's new text.
            const auto set = [](db::DataSet& d, const char* column, const char* text,
                                QString& now) {
                if (!text) return;
                d.Edit();
                d.FieldByName(QString::fromLatin1(column)).SetAsString(QString::fromLatin1(text));
                now = QString::fromLatin1(text);
            };
            set(m.tblOFFENSE, "OFFDESC", r.offDesc, offDesc);
            set(m.tblOFFENSE, "OC_STREET", r.street, street);
            set(m.tblOFF_PER, "LNAME", r.last, last);
            set(m.tblOFF_PER, "FNAME", r.first, first);
            const QString theirs = QStringLiteral("THEIRS %1").arg(round);
            // No round edits OC_CITY, so each save has to leave this value alone. The round number
            // in it tells a fresh value from one left by the round before.
            site_.Execute(
                QStringLiteral("OFFENSE"),
                QStringLiteral("UPDATE Offense SET OC_CITY = :City WHERE OffenseNo = :No"),
                {{QStringLiteral("City"), theirs}, {QStringLiteral("No"), SaveScenario::Number}});
            editor.QuitEditing();

            EXPECT_EQ(value("SELECT OFFDESC FROM Offense WHERE OffenseNo = :No"), offDesc);
            EXPECT_EQ(value("SELECT OC_STREET FROM Offense WHERE OffenseNo = :No"), street);
            EXPECT_EQ(value("SELECT OC_CITY FROM Offense WHERE OffenseNo = :No"), theirs);
            EXPECT_EQ(value("SELECT LNAME FROM Off_Per WHERE OFFENSENO = :No"), last);
            EXPECT_EQ(value("SELECT COALESCE(FNAME, '') FROM Off_Per WHERE OFFENSENO = :No"),
                      first);
            // The list grows by two entries a round, each made of table, key and note joined by
            // bars. After round 1 the person's note is "R1","","" and after round 2 it is
            // "R1","R2","", so the audit must name the person as just saved. The report row's note
            // is empty.
            audits << u"OFFENSE|"_qs + SaveScenario::Number + u'|'
                   << u"OFF_PER|"_qs + SaveScenario::Number + u"|\""_qs + last + u"\",\""_qs +
                          first + u"\",\"\""_qs;
            audits.sort();
            // The query has no ORDER BY, hence the sorting on both sides. COALESCE keeps rows
            // whose NOTE3 is null: comparing null with <> gives null, and WHERE would drop them.
            QStringList written = site_.Rows(
                QStringLiteral("OFFENSE"),
                QStringLiteral("SELECT EVENT_TABLE, KEY1, NOTE2 FROM Off_Log WHERE EVENT_TABLE IN "
                               "('OFFENSE', 'OFF_PER') AND COALESCE(NOTE3, '') <> 'Updated "
                               "Offense section'"));
            written.sort();
            EXPECT_EQ(written, audits);
        }
    });
}

// Only what a save changed is shown again: a typed value the server stores
// otherwise shows as stored, a field nobody wrote keeps its text, and a
// box whose column the server set at the save shows it checked.
TEST_F(ReportEditorSaveTest, AfterASaveTheControlsShowTheStoredFormOfWhatWasTyped) {
    // The trigger updates the very column it watches, so it must not fire itself again: ELM has to
    // end as ELM N, with the suffix added once.
    db::SiteFile::Open(site_.SiteFile())
        .Execute(QStringLiteral(
            "CREATE TRIGGER Offense_Street AFTER UPDATE OF OC_STREET ON Offense BEGIN "
            "UPDATE Offense SET OC_STREET = NEW.OC_STREET || ' N', CRIMESCENE = 1 "
            "WHERE UniqueKey = NEW.UniqueKey; END"));
    site_.Execute(QStringLiteral("OFFENSE"),
                  QStringLiteral("UPDATE Offense SET CRIMESCENE = 0 WHERE OffenseNo = :No"),
                  {{QStringLiteral("No"), SaveScenario::Number}});
    Open(SaveScenario::Number, [&](TfrmOffenseReport& editor) {
        auto* street = editor.findChild<ui::DBEdit*>(QStringLiteral("edtOC_STREET"));
        auto* city = editor.findChild<ui::DBEdit*>(QStringLiteral("edtOC_CITY"));
        auto* scene = editor.findChild<ui::DBCheckBox*>(QStringLiteral("chkCRIMESCENE"));
        ASSERT_TRUE(street && city && scene);
        ASSERT_FALSE(scene->isChecked());
        const QString cityBefore = city->text();
        editor.EditAction(TReportSection::Offense)->trigger();
        ASSERT_TRUE(editor.xbIsEdit);
        street->setFocus();
        street->selectAll();
        QTest::keyClicks(street, QStringLiteral("ELM"));
        editor.QuitEditing();

        EXPECT_EQ(street->text().trimmed(), QStringLiteral("ELM N"));
        EXPECT_EQ(city->text(), cityBefore);
        EXPECT_TRUE(scene->isChecked());
    });
}

// Pass k makes the k-th write of the quit fail, checks what was and was not saved, then quits
// again with failures off. The loop needs no number of writes in advance: the first pass whose
// quit succeeds has run past the last write and ends it.
TEST_F(ReportEditorSaveTest, AFailureAtAnyWriteKeepsTheRestUnderTheGuardUntilTheNextQuit) {
    int failures = 0;
    for (int k = 1;; ++k) {
        SaveScenario::Reset(site_);
        bool failed = false;
        Open(SaveScenario::Number, [&](TfrmOffenseReport& editor) {
            editor.EditAction(TReportSection::Offense)->trigger();
            ASSERT_TRUE(editor.xbIsEdit);
            SaveScenario::MakeChangesPending(*dtmOffense);
            // Armed right before the quit, so that writes made while opening are not counted, and
            // disarmed right after so the second quit can finish.
            db::FailSiteWriteForTesting(k);
            try {
                editor.QuitEditing();
            } catch (const EDatabaseError&) {
                failed = true;
            }
            db::FailSiteWriteForTesting(0);
            if (!failed) return;
            // What was saved is saved whole; the rest waits in its datasets,
            // with the section open and its flag held.
            const QStringList stored = SaveScenario::Stored(site_);
            const std::vector<bool> held = Held();
            // Turns false at the first change that is not stored whole and stays false, so the
            // saved changes must come first in the order. A row stored without its audit row
            // matches neither expected text and fails.
            bool saving = true;
            for (int i = 0; i < 4; ++i) {
                if (stored[i] != u"stored, audited 1") saving = false;
                EXPECT_EQ(stored[i], saving ? u"stored, audited 1"_qs : u"not stored, audited 0"_qs)
                    << "write " << k << ", change " << i;
                EXPECT_EQ(held[i], !saving) << "write " << k << ", change " << i;
            }
            EXPECT_TRUE(editor.xbIsEdit);
            EXPECT_TRUE(editor.EditFlag().Active());
            EXPECT_TRUE(editor.Panel(TReportSection::Offense)->isEnabled());
            // The second quit must write the waiting changes and leave the saved ones alone: a row
            // posted again would be audited twice and fail the comparison after Open.
            editor.QuitEditing();
            EXPECT_FALSE(editor.EditFlag().Active());
        });
        EXPECT_EQ(SaveScenario::Stored(site_),
                  QStringList({"stored, audited 1", "stored, audited 1", "stored, audited 1",
                               "stored, audited 1"}))
            << "write " << k;
        if (!failed) break;
        ++failures;
    }
    // Four rows and four audit rows.
    EXPECT_EQ(failures, 8);
}

TEST_F(ReportEditorSaveTest, ACloseThatCannotSaveStaysOpenWithTheChanges) {
    Open(SaveScenario::Number, [&](TfrmOffenseReport& editor) {
        editor.EditAction(TReportSection::Offense)->trigger();
        SaveScenario::MakeChangesPending(*dtmOffense);
        db::FailSiteWriteForTesting(1);
        // The expected dialog is registered before close(), which raises it before returning.
        dialogs_.Expect(core::MsgDlgType::Error, QStringLiteral("Site write 1 failed"));
        EXPECT_FALSE(editor.close());
        db::FailSiteWriteForTesting(0);
        EXPECT_TRUE(editor.isVisible());
        EXPECT_TRUE(editor.xbIsEdit);
        EXPECT_EQ(Held(), std::vector<bool>({true, true, true, true}));
        // Esc takes the same road, and saves now.
        QTest::keyClick(&editor, Qt::Key_Escape);
        EXPECT_FALSE(editor.xbIsEdit);
        EXPECT_TRUE(editor.isVisible()) << "Esc in edit mode quits editing only";
        QTest::keyClick(&editor, Qt::Key_Escape);
        EXPECT_FALSE(editor.isVisible());
    });
    EXPECT_EQ(SaveScenario::Stored(site_), QStringList({"stored, audited 1", "stored, audited 1",
                                                        "stored, audited 1", "stored, audited 1"}));
}

}  // namespace
