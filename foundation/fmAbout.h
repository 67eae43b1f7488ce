#pragma once

#include "foundation/utThemeSupport.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QWidget;

// What the program is, which site file it uses and which modules it has loaded.
class TfrmAbout : public TOrvThemeForm {
    Q_OBJECT

public:
    explicit TfrmAbout(QWidget* owner = nullptr);

    // Fills the list of loaded modules and shows it; stays on the first page
    // when the modules cannot be listed.
    void btnFileVersionsClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void lvFileVersionsColumnClick(int column);
    void SortFileVersions();

    QStackedWidget* pcAbout;
    QWidget* tsAbout;
    QWidget* tsFileVersions;
    QLabel* lblProgramGroup;
    QLabel* lblModule;
    QLabel* lblVersion;
    QWidget* pnlParentApp;
    QLabel* lblParentApp;
    QLabel* lblConfigFile;
    QLabel* lblDataAccess;
    QPlainTextEdit* mmoOwnership;
    QPlainTextEdit* mmoWarning;
    QTreeWidget* lvFileVersions;

    QString FFilename;
    int iSortColumn = 0;
    bool bSortDescending = false;
};

// Shows the About form modally.
void ShowAboutBox();
