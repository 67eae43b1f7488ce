#pragma once

#include "platform/db/datasets/DataSet.h"
#include "platform/ui/DataSource.h"

#include <QObject>
#include <QPointer>
#include <functional>

namespace ui {

class FollowWhileShown;

// The tie between a data-aware control and one field of a data source's
// dataset. The control shows the field when the link asks (OnDataChange) and
// writes a value it holds when the link asks (OnUpdateData): before a post,
// when the focus leaves the control, or when the control writes at once.
// A bound control whose window is hidden after showing shows the changes of
// its data once, when the window shows again; what it holds meanwhile is the
// field as it stood. Reading it then takes ShowCurrent first, or the field.
class FieldDataLink : public QObject {
    Q_OBJECT

public:
    explicit FieldDataLink(QObject* control);
    ~FieldDataLink() override;

    ui::DataSource* DataSource() const { return dataSource_; }
    void SetDataSource(ui::DataSource* dataSource);
    const QString& DataField() const { return dataField_; }
    void SetDataField(const QString& name);

    db::DataSet* DataSet() const;
    // Null while the dataset is closed or has no such field.
    db::Field* Field() const;
    bool Active() const;
    bool Editing() const;
    // The field can take a value: a data field of a dataset that is not read-only.
    bool CanModify() const;
    // Puts the dataset into edit when the data source allows; true when it edits.
    bool Edit();

    // The user changed the control's value. When the dataset is not editing,
    // the control shows the field again, the dataset goes into edit when it
    // may, and keep puts the user's value back; otherwise the change is refused.
    void UserChanged(const std::function<void()>& keep);
    // The user is about to change a value that the control writes at once:
    // true when the dataset edits (entering edit when it may).
    bool BeginChange();
    bool Modified() const { return modified_; }
    // True while the control catches up with a dataset read again or moved
    // while its window was hidden: what it showed before is no guide to what
    // it must set, as it would have shown the row anew.
    bool ShowsAfresh() const { return afresh_; }
    // Drops the value the control holds and shows the field.
    void Reset();
    // Shows what changed while the control's window was hidden, now.
    void CatchUp() const;
    // The same for a data-aware control (nothing for another widget), so that
    // what it shows can be read while its window is hidden.
    static void ShowCurrent(const QObject& control);
    // Writes a value the control holds (EDBEditError when the field cannot take it).
    void UpdateRecord();

    // Writes text through the field; a text the field cannot take raises EDBEditError.
    static void WriteText(db::Field& field, const QString& text);
    // Writes a value; a value the field cannot take raises EDBEditError.
    static void WriteValue(db::Field& field, const QVariant& value);

    // Plain text as stored holds CR LF between lines; read, CR LF, a lone CR
    // or a lone LF is one line break.
    static QString ShownLines(const QString& stored);
    static QString StoredLines(const QString& shown);

    std::function<void()> OnDataChange;
    std::function<void()> OnUpdateData;

private:
    friend class ui::DataSource;  // tells its links of the dataset's changes
    void DataChanged(db::DataChange change);
    void HoldWhileWindowHidden();
    // Shows the field, or notes that it waits for the window's showing.
    void ShowField();
    void Display();

    QPointer<ui::DataSource> dataSource_;
    QPointer<FollowWhileShown> held_;
    QString dataField_;
    // The field found by name, for the dataset and field set it was found in.
    mutable db::Field* field_ = nullptr;
    mutable const db::DataSet* fieldIn_ = nullptr;
    mutable quint64 fieldSet_ = 0;
    bool modified_ = false;
    bool showing_ = false;  // the link itself is setting the control's value
    bool resetHeld_ = false;
    bool afresh_ = false;
};

}  // namespace ui
