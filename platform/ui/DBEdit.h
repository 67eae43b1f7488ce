#pragma once

#include "platform/core/EditMask.h"
#include "platform/ui/FieldDataLink.h"
#include "platform/ui/UpperCaseValidator.h"

#include <QLineEdit>

namespace ui {

// A data-aware edit: shows its field of the current row (the display text
// while it has no focus) and writes what the user typed when the focus
// leaves it or the row is posted. Typing puts the dataset into edit when the
// data source allows; otherwise the typing is refused. While it has the focus
// on a field it may change, the field's edit mask shapes what is typed and
// what is written; without the focus the field shows as stored.
class DBEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit DBEdit(QWidget* parent = nullptr);

    ui::DataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(ui::DataSource* dataSource) { link_.SetDataSource(dataSource); }
    const QString& DataField() const { return link_.DataField(); }
    void SetDataField(const QString& name) { link_.SetDataField(name); }
    db::Field* Field() const { return link_.Field(); }

    bool UpperCase() const { return UpperCaseValidator::AppliedTo(*this); }
    void SetUpperCase(bool value) { UpperCaseValidator::Apply(*this, value); }

    // Writes a pending text now: EDBEditError when the field cannot take it.
    void UpdateRecord() { link_.UpdateRecord(); }

protected:
    // The text to show, and the writing of the typed text; date and time
    // edits read and write their own forms.
    virtual QString FieldText(const db::Field& field, bool editing) const;
    virtual void WriteText(db::Field& field, const QString& text);

    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

    FieldDataLink link_;

private:
    void ShowField();
    // The field's mask while it applies, else an empty one.
    core::EditMask MaskToApply(const db::Field* field) const;
    // The text to write: what was typed in the stored form of the mask.
    QString TypedText() const;

    core::EditMask mask_;  // the mask applied now
};

}  // namespace ui
