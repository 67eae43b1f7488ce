#pragma once

#include "platform/ui/FieldDataLink.h"

#include <QPlainTextEdit>

namespace ui {

// A data-aware memo: plain text of a memo or text field, written when the
// focus leaves it or the row is posted.
class DBMemo : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit DBMemo(QWidget* parent = nullptr);

    ui::DataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(ui::DataSource* dataSource) { link_.SetDataSource(dataSource); }
    const QString& DataField() const { return link_.DataField(); }
    void SetDataField(const QString& name) { link_.SetDataField(name); }
    db::Field* Field() const { return link_.Field(); }

    void UpdateRecord() { link_.UpdateRecord(); }

    // The most characters the memo takes; 0 for no limit.
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int value) { maxLength_ = value; }

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    FieldDataLink link_;
    QString shown_;  // the text as last shown or changed
    int maxLength_ = 0;
};

}  // namespace ui
