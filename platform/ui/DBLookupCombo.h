#pragma once

#include "platform/ui/FieldDataLink.h"

#include <QComboBox>
#include <QPointer>
#include <functional>
#include <vector>

namespace ui {

// A column of a lookup combo's drop-down: a field of the list, its width in
// characters of the list's font (0: as wide as its texts) and its title.
struct LookupColumn {
    QString fieldName;
    int width = 0;
    QString title;
};

// A data-aware lookup combo: the field holds a key of a list dataset
// (KeyField), the combo shows that row's ListField, and the drop-down lists
// the list dataset's rows as it stands when it opens (filtered, for
// example, to the choice group in Tag by the enter handler). Choosing a row
// writes its key into the field at once. Unbound, it holds the key itself
// (LookupValue), as search screens use it. ListField may name several fields
// separated by ';': the drop-down shows them all in columns, the closed
// combo the first.
class DBLookupCombo : public QComboBox {
    Q_OBJECT

public:
    explicit DBLookupCombo(QWidget* parent = nullptr);

    ui::DataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(ui::DataSource* dataSource) { link_.SetDataSource(dataSource); }
    const QString& DataField() const { return link_.DataField(); }
    void SetDataField(const QString& name) { link_.SetDataField(name); }
    db::Field* Field() const { return link_.Field(); }

    db::DataSet* ListDataSet() const { return listDataSet_; }
    void SetListDataSet(db::DataSet* dataSet);
    const QString& KeyField() const { return keyField_; }
    void SetKeyField(const QString& name);
    const QString& ListField() const { return listField_; }
    void SetListField(const QString& name);
    // The list's fields with their widths and titles; the drop-down shows the
    // titles above the rows when a column has one. ListField names them.
    const std::vector<LookupColumn>& ListColumns() const { return columns_; }
    void SetListColumns(std::vector<LookupColumn> columns);

    // Typing arrives in capitals, and so does the text the combo shows (the
    // list's first column).
    bool UpperCase() const { return upperCase_; }
    void SetUpperCase(bool value);

    // While set, a drop-down (its keys or a click) or a typed letter or digit
    // runs this in place of the list, with the character typed (none for a
    // drop-down); the key goes no further. Empty: the list drops down again.
    void SetDialogInPlaceOfList(std::function<void(QChar typed)> dialog) {
        dialogInPlaceOfList_ = std::move(dialog);
    }

    // The choice group of a coded field.
    int Tag() const { return tag_; }
    void SetTag(int value) { tag_ = value; }
    // Rows shown and width in pixels of the drop-down; -1: the list sizes itself.
    int DropDownRows() const { return dropDownRows_; }
    void SetDropDownRows(int value) { dropDownRows_ = value; }
    int DropDownWidth() const { return dropDownWidth_; }
    void SetDropDownWidth(int value) { dropDownWidth_ = value; }

    // The key shown: the field's value when bound.
    QVariant LookupValue() const {
        link_.CatchUp();
        return key_;
    }
    // Shows the row of that key; a bound combo writes it into its field.
    void SetLookupValue(const QVariant& key);

    void showPopup() override;
    void hidePopup() override;

Q_SIGNALS:
    // The focus came in or went out (not to or from the drop-down).
    void Enter();
    void Exit();
    void KeyUp(int key, Qt::KeyboardModifiers modifiers);
    // The drop-down is about to fill from the list dataset, and has closed.
    void DropDown();
    void CloseUp();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    // Several columns, or a title, need a table for a drop-down.
    bool ListsInColumns() const;
    void FillDropDown(db::DataSet& list);
    void ShapeColumns();
    void ShowKey(const QVariant& key);
    QString KeyText(const QVariant& key) const;
    void Choose(int index);

    FieldDataLink link_;
    QPointer<db::DataSet> listDataSet_;
    QMetaObject::Connection listConnection_;
    QString keyField_;
    QString listField_;
    std::vector<LookupColumn> columns_;
    bool upperCase_ = false;
    std::function<void(QChar)> dialogInPlaceOfList_;
    QVariant key_;
    int tag_ = 0;
    int dropDownRows_ = -1;
    int dropDownWidth_ = -1;
    // Kept here: asking the drop-down whether it shows makes it, a list
    // view per combo, on every reading of the list dataset.
    bool popupShown_ = false;
};

}  // namespace ui
