#pragma once

#include "common/CommonInterfaces.h"
#include "libs/StandInSearchForm.h"

#include <QDialog>

// The master vehicle index as the stand-in searches and reads it.
namespace standin {

// Vehicles whose tag begins with tag and VIN with vin (upper-cased): the
// first 100 in tag order, each as its MVI number with the cells MVI number,
// year, make, model, tag, state and VIN.
std::vector<Found> SearchVehicles(const QString& tag, const QString& vin);
// The same handed to a search export's row callback; the number of vehicles.
int SendVehicles(const QString& tag, const QString& vin, FoundRow row, void* context);
// The vehicle of the number with its colours and features; null when none.
std::shared_ptr<IVehicle> ReadVehicle(const QString& MVINo);

// Shows the new-vehicle window; the number of the vehicle it added, empty
// when the user gave up.
QString NewVehicle(QWidget* parent);

}  // namespace standin

class QCheckBox;
class QComboBox;
class QLineEdit;

// A new master vehicle: free-text description, the code tables' choices and
// the 18 features. OK checks the entries, refusing one by its field's name
// with the window left open, and writes the vehicle in one transaction.
class TfrmMVINew : public QDialog {
    Q_OBJECT

public:
    explicit TfrmMVINew(QWidget* parent);
    void btnOKClick();
    const QString& Number() const { return number_; }

private:
    QLineEdit* Edit(const char* name, const QString& caption, int width);
    QComboBox* Codes(const char* name, const QString& caption, const char* program,
                     const QString& sql);
    // The entries checked and upper-cased; HostError naming a refused field.
    void Write();

    class QFormLayout* form_;
    QLineEdit *edtVIN, *edtYear, *edtMake, *edtModel, *edtDoors, *edtTag, *edtDecal, *edtDecalExp,
        *edtValue, *edtOther;
    QComboBox *cboBodyStyle, *cboState, *cboCondition, *cboColor[3];
    QCheckBox* chkFeature[18];
    QString number_;
};

// The master-vehicle search window: tag and VIN, a grid of the vehicles found.
class TfrmMVISearch : public standin::TSearchForm {
    Q_OBJECT

public:
    explicit TfrmMVISearch(QWidget* parent, Add add = {});
};
