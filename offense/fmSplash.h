#pragma once

#include "foundation/utThemeSupport.h"

#include <QPointer>

class QLabel;
class QProgressBar;

// The window shown while the program creates its data modules and forms: the
// product's names, its version, and one progress step per creation.
class TfrmSplash : public TOrvStartupForm {
    Q_OBJECT

public:
    explicit TfrmSplash(QWidget* owner = nullptr);

    // One step: the caption "Initializing [sCaption]..." and the bar at
    // steps done / iMax; the first step also shows the name labels.
    void PrimaryStepIt(int iMax, const QString& sCaption);
    void PrimaryStepIt(const QString& sCaption) { PrimaryStepIt(FMaxSteps, sCaption); }

    // The file whose version record feeds the labels.
    void SetFileName(const QString& Value);
    void SetModuleName(const QString& Value);
    void SetProgramGroup(const QString& Value);

    // Shows the step caption and the bar, then the window.
    void ShowProgress();

    QLabel* lblPROGRAM_GROUP;
    QLabel* lblMODULE_NAME;
    QLabel* lblVERSION_NO;
    QLabel* lblPrimaryCaption;
    QProgressBar* pbarPrimary;

private:
    int xiPrimaryStepCnt = 0;
    int FMaxSteps = 10;
    QString FModuleName;
    QString FProgramGroup;
    QString FFileName;
};

// The splash while it is up; the main window's first showing frees it.
extern QPointer<TfrmSplash> frmSplash;
