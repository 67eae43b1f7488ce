#pragma once

#include "foundation/TvMSQuery.h"
#include "foundation/utThemeSupport.h"
#include "offense/utReportEditorHooks.h"

#include "platform/ui/DataSource.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TTvSQLDatabase;
namespace ui {
class DBGrid;
}

// The evidence submission's dialog ("Evidence Property Submission"): the
// item's storage location, the report's persons to record with it, the
// submitting officer and the analysis flag. The persons go to the offense
// data module's vtEvidencePersons, which outlives the dialog.
class TfrmEvidenceLocationInputDlg : public TOrvThemeForm {
    Q_OBJECT

public:
    // Empties vtEvidencePersons and lists the locations of the filter on
    // AConnection, positioned on ALocNo unless it is -1.
    TfrmEvidenceLocationInputDlg(TTvSQLDatabase& AConnection, qint64 ALocNo,
                                 TTvEvidenceLocationFilter ALocationFilter,
                                 QWidget* owner = nullptr);
    ~TfrmEvidenceLocationInputDlg() override;

    // True on OK, and only then are PerNo, AAnalysis and ALocNo set.
    static bool SelectLocation(TTvSQLDatabase& AConnection,
                               TTvEvidenceLocationFilter ALocationFilter,
                               const QString& sOffenseNo, QString& PerNo, bool& AAnalysis,
                               qint64& ALocNo);

    // The current location's number; -1 when the list is not open or empty.
    qint64 LocationNumber() const;
    QString LocationDescription() const;
    // Stores the number and lists the current property item's owner,
    // seized-from and released-to persons, locked.
    void SetOffNo(const QString& AValue);
    // The submitting officer's personnel number.
    QString OffPerNo;

    // The person's line in the list: name, title, race, sex and birth date.
    static QString PersonName(const QString& ALName, const QString& ATitle, const QString& AFName,
                              const QString& AMName, const QString& ARace, const QString& ASex,
                              const QVariant& ADOB);

    TTvMSQuery qryEvpLocLookup;
    ui::DataSource dsEvpLocLookup;
    ui::DBGrid* grdLocation;
    QLabel* lblNoLocations;
    ui::DBGrid* grdPersons;
    QPushButton *btnAdd, *btnDelete, *btnOfficerLookup, *btnOK, *btnCancel;
    QCheckBox* chkAnalysis;
    QLineEdit* edtOfficerName;

    void btnAddClick();
    void btnDeleteClick();
    // The employee lookup searching by personnel number, or by name from a
    // key typed into the name edit.
    void LookUpOfficer(QChar AKey);

private:
    // Adds the current person of qryOffenseSubjects unless it is listed.
    void AddPerson(bool ALocked);
    QString FOffNo;
};
