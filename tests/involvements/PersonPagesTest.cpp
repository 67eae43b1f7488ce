// The person editor's pages, menus and boxes inside the real report editor:
// what the person type shows, the victim information and its keys, the
// descriptors, the additional injuries, the address and occupation boxes,
// the ages and phones, and every bound control's field.
#include "foundation/dmCounties.h"
#include "foundation/dmMastCfg.h"
#include "foundation/utTvUtils.h"
#include "involvements/fmOff_PersonAddtlInjury.h"
#include "offense/dmOffense.h"
#include "platform/core/DateTime.h"
#include "platform/core/FormatDateTime.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBDateTimeEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupBox.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DBMemo.h"
#include "tests/involvements/PersonEditorSite.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

namespace {

const QString Number = QStringLiteral("SO26OFF000002");
const QString ReportKey = QStringLiteral("K") + Number;

// A picture of the form as laid out after the last changes.
void Grab(QWidget& form, const QString& name) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    test::SaveGrab(form, name);
}

template <typename Control>
Control* Find(const QWidget& form, const char* name) {
    auto* control = form.findChild<Control*>(QLatin1String(name));
    EXPECT_TRUE(control) << name;
    return control;
}

// A report with one person P1 (a victim unless changed) and the choices of
// the groups the pages list.
class PersonPagesTest : public test::PersonEditorFixture<test::TestSite> {
protected:
    PersonPagesTest() {
        Grant(QStringLiteral("OFFENSE_REPORTS"), QStringLiteral("FA"));
        Report(Number, QStringLiteral("OCCUR_DATE = '2026-03-10'"));
        site_.Execute(QStringLiteral("OFFENSE"),
                      QStringLiteral("INSERT INTO Off_Per (UNIQUEKEY, OFFENSENO, "
                                     "OffenseReportUniqueFKey, CODE, LNAME, FNAME, ECSOID) VALUES "
                                     "('P1', :No, :Report, 'V', 'BROWN', 'ANN', 'NOLINK261')"),
                      {{QStringLiteral("No"), Number}, {QStringLiteral("Report"), ReportKey}});
        for (const auto& [group, first] : {std::pair{1, "Stranger"},
                                           {15, "Argument"},
                                           {21, "Resident"},
                                           {24, "None"},
                                           {33, "Alcohol"},
                                           {38, "Felon attacked officer"},
                                           {39, "Hispanic"},
                                           {41, "Responding to call"},
                                           {42, "Two-officer vehicle"},
                                           {52, "Individual"}})
            for (int n = 1; n <= 2; ++n)
                site_.Execute(
                    QStringLiteral("CFG"),
                    QStringLiteral("INSERT INTO CfgChoices (GroupID, ChoiceID, LongDescr, "
                                   "Include, Priority) VALUES (:Group, :Choice, :Text, 1, :N)"),
                    {{QStringLiteral("Group"), group},
                     {QStringLiteral("Choice"), group * 1000 + n},
                     {QStringLiteral("Text"),
                      n == 1 ? QLatin1String(first) : QStringLiteral("Choice %1").arg(n)},
                     {QStringLiteral("N"), n}});
        // As start-up makes it; counties added by a test come with it.
        dtmCounties = &Counties();
    }
    TdtmCounties& Counties() {
        if (!counties_) counties_ = std::make_unique<TdtmCounties>();
        return *counties_;
    }
    void SetPerson(const QString& assignments) {
        site_.Execute(QStringLiteral("OFFENSE"), QStringLiteral("UPDATE Off_Per SET ") +
                                                     assignments +
                                                     QStringLiteral(" WHERE UNIQUEKEY = 'P1'"));
    }
    // Runs the steps in P1's editor, opened as the persons section opens it.
    void OnP1(const std::function<void(TfrmOff_Person&)>& steps, bool nibrs = false) {
        OnPersonEditor(steps);
        Open(Number, [nibrs](TfrmOffenseReport&) {
            dtmOffense->bUseNIBRS = nibrs;
            ASSERT_TRUE(
                dtmOffense->tblOFF_PER.Locate(QStringLiteral("UniqueKey"), QStringLiteral("P1")));
            ViewOffensePerson();
        });
    }
    ~PersonPagesTest() override { dtmCounties = nullptr; }
    QString Stored(const char* column) {
        return site_
            .Value(QStringLiteral("OFFENSE"),
                   QStringLiteral("SELECT %1 FROM Off_Per WHERE UNIQUEKEY = 'P1'")
                       .arg(QLatin1String(column)))
            .toString()
            .trimmed();
    }
    static db::Field& Column(const char* name) {
        return dtmOffense->tblOFF_PER.FieldByName(QLatin1String(name));
    }
    std::unique_ptr<TdtmCounties> counties_;
};

}  // namespace

// The person type decides which boxes and pages show: a victim's victim
// information (and its officer's boxes for an officer), an offender's box,
// and for any other type neither; with NIBRS the extra injuries replace the
// victim box.
TEST_F(PersonPagesTest, ThePersonTypeShowsItsBoxesAndPages) {
    const struct {
        const char* name;
        const char* code;
        int victimType;
        bool nibrs;
        bool victimBox, offenderBox, infoPage, victimPanel, officerBoxes, injuryButton;
        const char* pageCaption;
    } cases[] = {
        {"victim", "V", 52001, false, true, false, true, true, false, false, "Victim Inf&ormation"},
        {"officer victim, NIBRS", "V", 52002, true, false, false, true, true, true, true,
         "Victim Inf&ormation"},
        {"suspect", "S", 0, false, false, true, true, false, false, false, "Offender Inf&ormation"},
        {"respondent, NIBRS", "RE", 0, true, false, true, true, false, false, true,
         "Offender Inf&ormation"},
        {"witness", "W", 0, false, false, false, false, false, false, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetPerson(QStringLiteral("CODE = '%1', VictimType = %2")
                      .arg(QLatin1String(c.code))
                      .arg(c.victimType ? QString::number(c.victimType) : QStringLiteral("NULL")));
        OnP1(
            [&c](TfrmOff_Person& form) {
                const int info = form.pcPerson->indexOf(form.tsVictimInfo);
                EXPECT_EQ(form.pcPerson->isTabVisible(info), c.infoPage);
                EXPECT_EQ(form.gbVictim->isVisibleTo(&form), c.victimBox);
                EXPECT_EQ(form.gbOffender->isVisibleTo(&form), c.offenderBox);
                EXPECT_EQ(form.chkOffenderKnown->isVisibleTo(&form), QLatin1String(c.code) == u"V");
                EXPECT_EQ(form.btnAdditionalInjury->isVisibleTo(&form), c.injuryButton);
                // The involvement panel makes room only for the box it shows.
                if (c.victimBox != c.offenderBox) {
                    EXPECT_LT(form.gbInvolvement->sizeHint().height(),
                              form.gbVictim->sizeHint().height() +
                                  form.gbOffender->sizeHint().height());
                }
                EXPECT_EQ(form.actEditVictimInfo->isVisible(), c.victimPanel);
                if (c.pageCaption) {
                    EXPECT_EQ(form.pcPerson->tabText(info), QLatin1String(c.pageCaption));
                    form.pcPerson->setCurrentWidget(form.tsVictimInfo);
                    EXPECT_EQ(form.pnlVictimInfo->isVisible(), c.victimPanel);
                    EXPECT_EQ(form.dlcbLeoOnDutyAgency->isVisible(), c.officerBoxes);
                    EXPECT_EQ(form.lblLawEnforceActivity->isVisible(), c.officerBoxes);
                    // The information page's lists have their own cancel.
                    EXPECT_FALSE(form.btnCancel->isVisible());
                    form.pcPerson->setCurrentWidget(form.tsPerson);
                    EXPECT_TRUE(form.btnCancel->isVisible());
                }
            },
            c.nibrs);
    }
}

// An unknown suspect's Person page is taller than a laptop's screen: the form
// stays within the screen with its closing buttons on it, and the pages scroll.
TEST_F(PersonPagesTest, TheFormFitsTheScreenAndItsPagesScroll) {
    SetPerson(QStringLiteral("CODE = 'S', ISUNKNOWN = 1"));
    OnP1([](TfrmOff_Person& form) {
        const QRect screen = form.screen()->availableGeometry();
        ASSERT_LT(screen.height(), form.tsPerson->sizeHint().height()) << "the case needs it";
        EXPECT_LE(form.frameGeometry().height(), screen.height());
        EXPECT_LE(form.frameGeometry().width(), screen.width());
        for (const QWidget* button : {form.btnExit, form.btnCancel})
            EXPECT_TRUE(form.rect().contains(button->geometry()))
                << button->objectName().toStdString();
        const auto* pages = form.findChild<QScrollArea*>(QStringLiteral("sbPages"));
        ASSERT_TRUE(pages);
        EXPECT_GT(pages->verticalScrollBar()->maximum(), 0);
    });
}

// "Edit &Victim Info." (F2) edits the victim information: the officer's
// boxes follow the victim type as it is chosen, and the values are saved
// with the person.
TEST_F(PersonPagesTest, TheVictimInformationIsEditedAndSaved) {
    OnP1([this](TfrmOff_Person& form) {
        Grab(form, QStringLiteral("PersonEditorPerson"));
        EXPECT_EQ(form.actEditVictimInfo->shortcut(), QKeySequence(Qt::Key_F2));
        form.EnsurePage(form.tsVictimInfo);
        EXPECT_FALSE(form.pnlVictimInfo->isEnabled());
        test::Trigger(form.actEditVictimInfo);
        EXPECT_EQ(dtmOffense->tblOFF_PER.State(), db::DataSetState::Edit);
        EXPECT_TRUE(form.EditMode().count(emAdditionalPersonInfo));
        EXPECT_EQ(form.pcPerson->currentWidget(), form.tsVictimInfo);
        EXPECT_TRUE(form.pnlVictimInfo->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), form.dlcbVictimType);
        // Entering the box lists its own group only.
        EXPECT_EQ(dtmOffense->tblCfgChoices.RecordCount(), 2);
        EXPECT_FALSE(form.dlcbLawEnforceActivity->isVisible());
        form.dlcbVictimType->setCurrentIndex(-1);
        form.dlcbVictimType->showPopup();
        form.dlcbVictimType->hidePopup();
        Q_EMIT form.dlcbVictimType->activated(1);
        EXPECT_EQ(Column("VictimType").AsInteger(), 52002);
        EXPECT_TRUE(form.dlcbLawEnforceActivity->isVisible());
        EXPECT_TRUE(form.dlcbLeoOnDutyAgency->isVisible());
        form.dlcbLeoOnDutyAgency->SetLookupValue(QStringLiteral("SO"));
        EXPECT_EQ(form.dlcbLeoOnDutyAgency->currentText(), u"SO");
        Column("HomicideCircumstances").SetAsInteger(15002);
        Grab(form, QStringLiteral("PersonEditorVictimInformation"));
        form.dlcbLawEnforceActivity->setFocus();
        EXPECT_EQ(dtmOffense->tblCfgChoices.RecordCount(), 2);
        form.btnExit->setFocus();
        // Leaving the boxes gives every choice back.
        EXPECT_EQ(dtmOffense->tblCfgChoices.RecordCount(), 20);
    });
    EXPECT_EQ(Stored("VictimType"), u"52002");
    EXPECT_EQ(Stored("LeoOnDutyAgency"), u"SO");
    EXPECT_EQ(Stored("HomicideCircumstances"), u"15002");
}

// "Edit a&dditional info" opens the descriptors: check boxes store
// True/False, the texts their columns; the additional injuries change only
// while the row is being edited.
TEST_F(PersonPagesTest, TheAdditionalInformationAndInjuriesAreStoredWithThePerson) {
    int injuryDialogs = 0;
    bool editable = false;
    ui::SetModalHandler(QStringLiteral("TfrmOff_PersonAddtlInjury"), [&](QDialog& dialog) {
        auto& form = static_cast<TfrmOff_PersonAddtlInjury&>(dialog);
        ++injuryDialogs;
        EXPECT_EQ(form.windowTitle(), u"Additional Injury");
        form.show();
        EXPECT_EQ(form.dlcbInjuryTypes[0]->isEnabled(), editable);
        if (editable) {
            form.dlcbInjuryTypes[0]->setFocus();
            form.dlcbInjuryTypes[0]->SetLookupValue(24002);
            form.dlcbInjuryTypes[3]->SetLookupValue(24001);
        }
        test::Click(form.btnOK);
        return form.result();
    });
    OnP1(
        [&](TfrmOff_Person& form) {
            EXPECT_FALSE(form.tsAdditionalInfo->isEnabled());
            form.btnAdditionalInjuryClick();
            test::Trigger(form.actEditAdditionalInfo);
            EXPECT_EQ(form.pcPerson->currentWidget(), form.tsAdditionalInfo);
            EXPECT_EQ(QApplication::focusWidget(), form.chkGeneralAppearance01);
            EXPECT_EQ(form.chkGeneralAppearance01->text(), u"01 - Unknown");
            for (const char* name :
                 {"chkCLTHNG_02", "chkCLTHNG_15", "chkGENAPP_17", "chkDEMEAN_13"})
                Find<ui::DBCheckBox>(form, name)->click();
            Find<ui::DBCheckBox>(form, "chkDEMEAN_13")->click();
            Column("ClothingDescr").SetAsString(QStringLiteral("RED HOODIE"));
            Column("Destination").SetAsString(QStringLiteral("BUS STATION"));
            Grab(form, QStringLiteral("PersonEditorAdditionalInfo"));
            editable = true;
            test::Trigger(form.actEditInvolvement);
            test::Click(form.btnAdditionalInjury);
            // Closing the dialog gave every choice back.
            EXPECT_EQ(dtmOffense->tblCfgChoices.RecordCount(), 20);
        },
        true);
    EXPECT_EQ(injuryDialogs, 2);
    EXPECT_EQ(
        site_.Rows(QStringLiteral("OFFENSE"),
                   QStringLiteral("SELECT CLTHNG_01, CLTHNG_02, CLTHNG_15, GENAPP_17, "
                                  "DEMEAN_13, ClothingDescr, Destination, INJURYTYPE2, "
                                  "INJURYTYPE3, INJURYTYPE5 FROM Off_Per")),
        QStringList(QStringLiteral("|true|true|true|false|RED HOODIE|BUS STATION|24002||24001")));
}

// The menus hold the form's actions in order, with their keys.
TEST_F(PersonPagesTest, TheMenusListTheActionsWithTheirKeys) {
    OnP1([](TfrmOff_Person& form) {
        QStringList menus;
        for (QAction* menu : form.MainMenu->actions()) {
            QStringList items;
            for (QAction* item : menu->menu()->actions())
                items << item->text() + (item->shortcut().isEmpty()
                                             ? QString()
                                             : u' ' + item->shortcut().toString());
            menus << menu->text() + QStringLiteral(": ") + items.join(QStringLiteral(", "));
        }
        EXPECT_EQ(menus.value(0), u"&File: E&xit Alt+X, &Cancel changes");
        EXPECT_TRUE(menus.value(1).startsWith(
            u"&Edit: Edit &involvement, Edit &Details, &Update From MNI, Edit a&dditional info, "
            "Edit s&tatement, Edit &Victim Info. F2"))
            << menus.value(1).toStdString();
        EXPECT_TRUE(menus.value(1).endsWith(u"Spell chec&k Ctrl+S"))
            << menus.value(1).toStdString();
        EXPECT_EQ(menus.value(2), u"&Help: &Contents F1, &About");
    });
}

// The address and occupation boxes: the geo-area labels take the site's
// names, a county follows its state, and phones are formatted as they are
// left.
TEST_F(PersonPagesTest, AddressAndOccupationFollowTheSiteAndTheState) {
    site_.Execute(QStringLiteral("CFG"),
                  QStringLiteral("INSERT INTO CfgGeoAreaLevels (UniqueKey, GEO_PRIMARY_NAME, "
                                 "GEO_LAW_SUB1_NAME, GEO_LAW_SUB2_NAME, GEO_LAW_SUB3_NAME) VALUES "
                                 "('G1', 'Zone', 'Dist', 'Grid', NULL)"));
    for (const auto& [county, state] : {std::pair{"LEON", "FL"}, {"COOK", "IL"}})
        site_.Execute(QStringLiteral("CFG"),
                      QStringLiteral("INSERT INTO CfgStateCounty (UniqueKey, County, State) "
                                     "VALUES (:County, :County, :State)"),
                      {{QStringLiteral("County"), QLatin1String(county)},
                       {QStringLiteral("State"), QLatin1String(state)}});
    for (const char* state : {"FL", "IL"})
        site_.Execute(QStringLiteral("CFG"),
                      QStringLiteral("INSERT INTO CFGSTATE (UNIQUEKEY, CODE, DESCRIPT) VALUES "
                                     "(:Code, :Code, :Code)"),
                      {{QStringLiteral("Code"), QLatin1String(state)}});
    SetPerson(
        QStringLiteral("STATE = 'FL', County = 'LEON', OCCU_STATE = 'IL', "
                       "Occu_County = 'COOK'"));
    Counties().qryCfgCounties.Close();
    Counties().qryCfgCounties.Open();
    OnP1([](TfrmOff_Person& form) {
        QStringList labels;
        for (QLabel* label : form.lblGeoAreas)
            labels << label->text();
        EXPECT_EQ(labels, QStringList({QStringLiteral("ZONE"), QStringLiteral("DIST"),
                                       QStringLiteral("GRID"), QStringLiteral("GEO Sub3")}));
        EXPECT_EQ(form.lblOccuGeoAreas[1]->text(), u"DIST");
        EXPECT_EQ(form.dlcbCounty->currentText(), u"LEON");
        EXPECT_EQ(form.dlcbOccuCounty->currentText(), u"COOK");
        test::Trigger(form.actEditMNI);
        ASSERT_TRUE(form.gbDetails->isEnabled());
        // Entering the county lists the state's counties only.
        form.dlcbOccuCounty->setFocus();
        EXPECT_EQ(dtmCounties->qryCfgCounties.RecordCount(), 1);
        Column("OCCU_STATE").SetAsString(QStringLiteral("FL"));
        Q_EMIT form.dlcbOccuState->activated(0);
        EXPECT_TRUE(Column("Occu_County").IsNull());
        Q_EMIT form.dlcbState->activated(0);
        EXPECT_EQ(Column("County").AsString(), u"LEON");
        for (ui::DBEdit* phone : {form.edtPhone, form.edtOccuPhone}) {
            phone->setFocus();
            phone->selectAll();
            QTest::keyClicks(phone, QStringLiteral("8505550142"));
            phone->clearFocus();
        }
        EXPECT_EQ(Column("PHONE").AsString(), Column("OCCU_PHONE").AsString());
        EXPECT_NE(Column("PHONE").AsString(), u"8505550142");
        EXPECT_EQ(Column("PHONE").AsString(), FormatPhoneNumber(QStringLiteral("8505550142")));
    });
}

// The ages: an unknown person without DOB has an "Age" box to type in, whose
// text becomes the approximate and the calculated age; a DOB gives the ages
// and makes the box read-only, and entering it then moves on to "Race".
TEST_F(PersonPagesTest, TheAgeBoxTakesATypedAgeUntilThereIsADOB) {
    SetPerson(QStringLiteral("ISUNKNOWN = 1, LNAME = 'UNKNOWN'"));
    OnP1([](TfrmOff_Person& form) {
        EXPECT_FALSE(form.edtAge->isReadOnly());
        test::Trigger(form.actEditMNI);
        form.edtAge->setFocus();
        form.edtAge->setText(QStringLiteral("30"));
        form.dtpDOB->setFocus();
        EXPECT_EQ(Column("APPROX_AGE").AsString(), u"30");
        EXPECT_EQ(Column("CALCAGE").AsString(), u"30");
        form.dtpDOB->selectAll();
        QTest::keyClicks(form.dtpDOB, QStringLiteral("03/10/2000"));
        form.edtSSN->setFocus();
        EXPECT_EQ(Column("AGEONDATE").AsInteger(), 26);
        EXPECT_EQ(Column("CALCAGE").AsString(),
                  QString::number(CalcAge(QStringLiteral("03/10/2000"),
                                          FormatDateTime(QStringLiteral("ddddd"), Date()))));
        EXPECT_TRUE(form.edtAge->isReadOnly());
        form.edtAge->setFocus();
        EXPECT_EQ(QApplication::focusWidget(), form.dlcbRace);
    });
    // The ages are the data module's calculation; the typed age and the DOB are stored.
    EXPECT_EQ(site_.Rows(QStringLiteral("OFFENSE"),
                         QStringLiteral("SELECT APPROX_AGE, DOB FROM Off_Per")),
              QStringList(QStringLiteral("30|2000-03-10T00:00:00.000Z")));
}

// Every data-aware control of the form, on every page, names a field its
// dataset has while a report and its person are open.
TEST_F(PersonPagesTest, EveryBoundControlFindsItsField) {
    OnP1([](TfrmOff_Person& form) {
        for (int page = 0; page < form.pcPerson->count(); ++page)
            form.EnsurePage(form.pcPerson->widget(page));
        int bound = 0;
        const auto check = [&bound](const QWidget* control, const QString& field,
                                    const db::Field* found) {
            ++bound;
            EXPECT_TRUE(found) << control->objectName().toStdString() << ": "
                               << field.toStdString();
        };
        for (auto* c : form.findChildren<ui::DBEdit*>())
            check(c, c->DataField(), c->Field());
        for (auto* c : form.findChildren<ui::DBLookupCombo*>()) {
            check(c, c->DataField(), c->Field());
            // A list dataset, open, with the key and the shown fields.
            ASSERT_TRUE(c->ListDataSet()) << c->objectName().toStdString();
            ASSERT_TRUE(c->ListDataSet()->Active()) << c->objectName().toStdString();
            EXPECT_TRUE(c->ListDataSet()->FindField(c->KeyField()))
                << c->objectName().toStdString();
            for (const QString& shown : c->ListField().split(u';'))
                EXPECT_TRUE(c->ListDataSet()->FindField(shown)) << c->objectName().toStdString();
        }
        for (auto* c : form.findChildren<ui::DBCheckBox*>())
            check(c, c->DataField(), c->Field());
        for (auto* c : form.findChildren<ui::DBComboBox*>())
            check(c, c->DataField(), c->Field());
        for (auto* c : form.findChildren<ui::DBMemo*>())
            check(c, c->DataField(), c->Field());
        for (auto* c : form.findChildren<ui::DBGrid*>()) {
            db::DataSet* rows = c->DataSource() ? c->DataSource()->DataSet() : nullptr;
            ASSERT_TRUE(rows && rows->Active()) << c->objectName().toStdString();
            for (const ui::GridColumn& column : c->Model().Columns())
                check(c, column.fieldName, rows->FindField(column.fieldName));
        }
        // The details both ways.
        form.BindDetailFields(true);
        for (auto* c : form.findChildren<ui::DBEdit*>())
            check(c, c->DataField(), c->Field());
        EXPECT_GT(bound, 120);
    });
}

// The pages beyond the first are made when they first show, with their
// controls showing at once and set as the person and the modes decide.
TEST_F(PersonPagesTest, APageIsMadeWhenItFirstShows) {
    OnP1([](TfrmOff_Person& form) {
        for (const char* name : {"pnlVictimInfo", "gbRelatedPersons", "memStatement",
                                 "grdLinkedReports", "gbWeapons", "chkGENAPP_01"})
            EXPECT_FALSE(form.findChild<QWidget*>(QLatin1String(name))) << name;
        EXPECT_TRUE(form.actEditVictimInfo->isVisible());
        form.pcPerson->setCurrentWidget(form.tsVictimInfo);
        ASSERT_TRUE(form.pnlVictimInfo);
        EXPECT_TRUE(form.pnlVictimInfo->isVisible());
        EXPECT_FALSE(form.pnlVictimInfo->isEnabled());
        EXPECT_FALSE(form.dlcbLawEnforceActivity->isVisible());
        EXPECT_TRUE(form.dlbOffender->isVisible());
        EXPECT_FALSE(form.dlbVictim->isVisible());
        EXPECT_EQ(form.lblVictimName->text(), u"ANN BROWN is");
        EXPECT_FALSE(form.btnSaveRelatedPerson->isEnabled());
        EXPECT_FALSE(form.btnAddRelatedPerson->isEnabled());
        EXPECT_FALSE(form.btnCancel->isVisible());
        // Laid out as it shows.
        EXPECT_GT(form.pnlVictimInfo->width(), 0);
        form.pcPerson->setCurrentWidget(form.tsStatement);
        ASSERT_TRUE(form.memStatement);
        EXPECT_TRUE(form.memStatement->isVisible());
        EXPECT_TRUE(form.memStatement->isReadOnly());
        test::Trigger(form.actEditStatement);
        EXPECT_FALSE(form.memStatement->isReadOnly());
        form.pcPerson->setCurrentWidget(form.tsAdditionalInfo);
        ASSERT_TRUE(form.gbWeapons);
        EXPECT_TRUE(form.gbWeapons->isVisible());
        EXPECT_TRUE(form.chkGeneralAppearance01->isVisible());
        // Made once.
        form.pcPerson->setCurrentWidget(form.tsVictimInfo);
        EXPECT_EQ(form.findChildren<QWidget*>(QStringLiteral("pnlVictimInfo")).size(), 1);
    });
}
