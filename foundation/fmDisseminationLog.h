#pragma once

#include "foundation/utThemeSupport.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class TTvConfigInfo;
class TTvSQLDatabase;

// Records the release of a printed report to someone outside the agency, when
// the agency has switched the dissemination log on.
class TfrmDisseminationLog : public TOrvThemeForm {
    Q_OBJECT

public:
    explicit TfrmDisseminationLog(QWidget* owner = nullptr);
    ~TfrmDisseminationLog() override;

    // Asks for the purpose, the receiver, notes and a cost, and writes one
    // DisseminationLog row; does nothing while the log is switched off.
    void WriteDisseminationLog(const QString& description, const QString& module,
                               const QString& reportNo, const QString& userName);

    void accept() override;  // OK: refused while the cost is not a valid amount

protected:
    bool FormKeyDown(QKeyEvent* event) override;

private:
    bool IsSwitchedOn();
    void InsertLogRow(const QString& description, const QString& module, const QString& reportNo,
                      const QString& userName);

    TTvConfigInfo* TvConfigInfo;
    TTvSQLDatabase* dbRMS;
    TTvSQLDatabase* dbEmpMast;
    TTvSQLDatabase* dbCFG;
    QComboBox* cbPurpose;
    QLineEdit* edEntity;
    QPlainTextEdit* mmoNotes;
    QLineEdit* edCost;
};

void WriteDisseminationLogEntry(const QString& description, const QString& module,
                                const QString& reportNo, const QString& userName);
