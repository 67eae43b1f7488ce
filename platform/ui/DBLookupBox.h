#pragma once

#include "platform/ui/FieldDataLink.h"

#include <QWidget>
#include <functional>

class QLineEdit;
class QToolButton;

namespace ui {

class DataSource;
class LookupDialog;

// A data-aware box whose field holds a key of a list dataset (KeyField): it
// shows that row's ListField, and its button (or Alt+Down) opens Dialog()
// over the list on that row. OK writes the chosen row's key into the field,
// entering edit when the data source allows; Cancel changes nothing. The
// dialog is the box's own, made when first wanted (most boxes are never
// opened), so callers give its columns, search field, caption and extra
// button once through SetDialogSetup.
class DBLookupBox : public QWidget {
    Q_OBJECT

public:
    explicit DBLookupBox(QWidget* parent = nullptr);

    ui::DataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(ui::DataSource* dataSource) { link_.SetDataSource(dataSource); }
    const QString& DataField() const { return link_.DataField(); }
    void SetDataField(const QString& name) { link_.SetDataField(name); }
    db::Field* Field() const { return link_.Field(); }

    ui::DataSource* ListSource() const { return listSource_; }
    void SetListSource(ui::DataSource* listSource);
    const QString& KeyField() const { return keyField_; }
    void SetKeyField(const QString& name);
    const QString& ListField() const { return listField_; }
    void SetListField(const QString& name);

    // Runs on the dialog when it is made, or at once when it exists.
    void SetDialogSetup(std::function<void(LookupDialog&)> setup);
    // The dialog, made now if not yet.
    LookupDialog& Dialog();
    QString Text() const;

    // Opens the dialog; true when a row was chosen and written.
    bool OpenDialog();

    QLineEdit* edtText;
    QToolButton* btnLookup;

Q_SIGNALS:
    // The dialog is about to show, the list on the field's key when it has
    // that row; a handler may position it otherwise.
    void DialogOpening();
    // A row was chosen in the dialog and its key written.
    void Chosen();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowKey();
    db::DataSet* List() const;

    FieldDataLink link_;
    ui::DataSource* listSource_ = nullptr;
    std::function<void(LookupDialog&)> dialogSetup_;
    LookupDialog* dialog_ = nullptr;  // a child of the box
    QMetaObject::Connection listConnection_;
    QString keyField_;
    QString listField_;
};

}  // namespace ui
