#pragma once

#include "foundation/utThemeSupport.h"
#include "platform/core/Exceptions.h"

class QLineEdit;
class QPushButton;
namespace db {
class DataSet;
}

// A laptop's login refused: the program must end.
class EMobileLoginRefused : public EAbort {
public:
    EMobileLoginRefused() : EAbort(QStringLiteral("The laptop login was refused.")) {}
};

// The laptop's login: the officer from the command line or from this form,
// checked against the terminal file, and the citation options of
// "TervalaUTC.INI" beside the program.
class TfrmReadUtcIni : public TOrvThemeForm {
    Q_OBJECT

public:
    // Reads the options and the command line; EMobileLoginRefused after the
    // refusal message when nothing names the officer and RDOCHK is on.
    explicit TfrmReadUtcIni(QWidget* owner = nullptr);

    bool GetGlobalRadioChk() const { return xbRadioChk; }
    bool GetGlobalImpactPrint() const { return xbImpactPrint; }
    bool GetGlobalExpArchieve() const { return xbExpArchieve; }
    bool GetGlobalxbForceExport() const { return xbForceExport; }
    bool GetGlobalExpDelete() const { return xbExpDelete; }
    bool GetGlobalxbEdtAfterExp() const { return xbEdtAfterExp; }
    int GetGlobalExpForce() const { return xiExpForce; }
    int GetGlobalExportRecs() const { return xiExportRecs; }
    bool GetGlobalUseCmdLine() const { return xbUseCmdLine; }
    QString GetGlobalUserName() const { return xsUserName; }
    QString GetGlobalUserRdoNum() const { return xsUserRdoNum; }
    QString GetGlobalUserPerNo() const { return xsUserPerNo; }
    void SetGlobalUserRdoNum(const QString& Value) { xsUserRdoNum = Value; }
    bool GetShowPrintDialog();

    // Record permissions for the laptop's officer. The forms that read the
    // badge compare OFFBADGE, both sides trimmed.
    bool CanAddRecord(const db::DataSet& DataSet, const QString& PerNoField);
    bool CanAddRecordByBadge(const db::DataSet& DataSet, const QString& PerNoField);
    bool CanViewRecord(const db::DataSet& DataSet, const QString& PerNoField,
                       const QString& RadioNoField);
    bool CanViewRecordByBadge(const db::DataSet& DataSet, const QString& PerNoField);
    bool CanEditRecord(const db::DataSet& DataSet, const QString& PerNoField);
    bool CanEditRecordByBadge(const db::DataSet& DataSet, const QString& PerNoField);
    // Without a record: only a radio number is needed.
    bool CanAddRecord();

    QLineEdit* edtUsername;
    QPushButton* btnOK;

private:
    void ReadOptions();
    // Asks for the radio number when none is known; the padded number.
    QString VerifiedRadioNumber();
    bool CheckRecord(const db::DataSet& DataSet, const QString& PerNoField,
                     const QString& RadioNoField, bool Trimmed, const QString& AssignedField,
                     const QString& Refusal);

    bool xbRadioChk = true, xbImpactPrint = false, xbExpArchieve = true, xbForceExport = false,
         xbExpDelete = false, xbEdtAfterExp = true, xbShowPrintDialog = true, xbUseCmdLine = true;
    int xiExpForce = 0, xiExportRecs = 0;
    QString xsUserName, xsUserRdoNum, xsUserPerNo;
};

// The laptop's officer: the name (usually empty) and personnel number.
// EMobileLoginRefused after a refusal or a cancelled form.
void ReadMobileUserLogin(QString& UserName, QString& PerNo);

// The Windows-form path of a file in the program's folder.
QString ProgramFolderFile(const QString& FileName);
