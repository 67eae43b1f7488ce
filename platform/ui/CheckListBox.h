#pragma once

#include <QListWidget>
#include <QVariant>

namespace ui {

// A list of check boxes laid out in columns, each item with a text and a
// value of the caller's. Read-only leaves the boxes as they are; Exited
// follows the focus leaving the list.
class CheckListBox : public QListWidget {
    Q_OBJECT

public:
    explicit CheckListBox(QWidget* parent = nullptr);

    int Columns() const { return columns_; }
    void SetColumns(int value);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value);

    int Count() const { return count(); }
    int AddItem(const QString& text, const QVariant& data);
    QString Text(int index) const;
    QVariant Data(int index) const;
    bool Checked(int index) const;
    void SetChecked(int index, bool checked);
    void DeleteItem(int index);
    // Moves the item to the end of the list.
    void MoveToEnd(int index);
    void SortByText();
    QStringList Texts() const;

Q_SIGNALS:
    void Exited();

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayOut();

    int columns_ = 1;
    bool readOnly_ = false;
};

}  // namespace ui
