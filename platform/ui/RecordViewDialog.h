#pragma once

#include <QDialog>
#include <QPointer>

class QFormLayout;
class QWidget;

namespace ui {

class DataSource;

// A modal form over the current row of a data source: one captioned
// control per field, in the order added. Typing edits the row in place; OK
// posts it, Cancel (or Esc) cancels it, after asking when ConfirmCancel is
// set and the row is being edited.
class RecordViewDialog : public QDialog {
    Q_OBJECT

public:
    explicit RecordViewDialog(ui::DataSource* dataSource, QWidget* parent = nullptr);

    // width: in characters (0: the field's size, at most 40). control: what
    // edits the field (the dialog takes it and binds data-aware edits); by
    // default a data-aware edit. Each control is named after its field.
    void AddField(const QString& fieldName, const QString& caption = QString(), int width = 0,
                  QWidget* control = nullptr);
    QWidget* Control(const QString& fieldName) const;

    // Edits turn what is typed into capitals.
    bool ForceCapitals() const { return forceCapitals_; }
    void SetForceCapitals(bool value);
    // First, prior, next and last buttons above the fields.
    bool ShowNavigator() const;
    void SetShowNavigator(bool value);
    bool ConfirmCancel() const { return confirmCancel_; }
    void SetConfirmCancel(bool value) { confirmCancel_ = value; }

    // Shows the dialog modally; true when the row was posted with OK.
    bool Execute();

    void accept() override;
    void reject() override;

private:
    QPointer<ui::DataSource> dataSource_;
    QFormLayout* fields_;
    QWidget* navigator_;
    bool forceCapitals_ = false;
    bool confirmCancel_ = false;
};

}  // namespace ui
