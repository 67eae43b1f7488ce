#pragma once

#include "foundation/utThemeSupport.h"

class QPushButton;
namespace ui {
class DataSource;
class DBGrid;
}  // namespace ui

// The reports still linked to a report about to be deleted: the user opens
// them to undo the links, or removes every link at once.
class TfrmOff_ReverseLinkedReports : public TOrvThemeForm {
    Q_OBJECT

public:
    explicit TfrmOff_ReverseLinkedReports(QWidget* owner = nullptr);
    ~TfrmOff_ReverseLinkedReports() override;

    QString xsUserName;
    QString xsAccessLevel;
    QString xsOffenseNumber;

    ui::DBGrid* dgrLinkedReports;
    QPushButton* btnViewReport;
    QPushButton* btnRemoveAllLinks;
    QPushButton* btnExit;

    void btnViewReportClick();
    void btnRemoveAllLinksClick();

private:
    // Deletes the listed links with their audit rows in one transaction;
    // a failure leaves every link and is shown. True when they went.
    bool RemoveAllLinks();

    ui::DataSource* dtsLinkedReports;
};

void ShowReverseLinkedReports(const QString& AOffenseNumber, const QString& AUserName);
