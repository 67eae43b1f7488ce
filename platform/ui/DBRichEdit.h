#pragma once

#include "platform/ui/FieldDataLink.h"

#include <QTextEdit>

namespace ui {

// A data-aware rich edit. The field holds the document as HTML, or as plain
// text with PlainText set; a field holding plain text is shown as such. The
// selection can be read and replaced by code, also while the edit is
// read-only for the user.
class DBRichEdit : public QTextEdit {
    Q_OBJECT

public:
    explicit DBRichEdit(QWidget* parent = nullptr);

    ui::DataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(ui::DataSource* dataSource) { link_.SetDataSource(dataSource); }
    const QString& DataField() const { return link_.DataField(); }
    void SetDataField(const QString& name) { link_.SetDataField(name); }
    db::Field* Field() const { return link_.Field(); }

    // Character positions in the plain text.
    int SelStart() const;
    void SetSelStart(int value);  // and selects nothing
    int SelLength() const;
    void SetSelLength(int value);  // from SelStart
    QString SelText() const;
    // Replaces the selection as typing would: the dataset goes into edit
    // when it may, else nothing changes.
    void SetSelText(const QString& text);
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool value) { setReadOnly(value); }

    bool PlainText() const { return plainText_; }
    void SetPlainText(bool value) {
        plainText_ = value;
        showsStored_ = false;
    }

    void UpdateRecord() { link_.UpdateRecord(); }

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void ShowDocument(const QString& stored);

    QString Document() const;

    FieldDataLink link_;
    bool plainText_ = false;
    QString shown_;  // the document as last shown or changed
    // The field value the document shows, while no typing has changed it.
    QString stored_;
    bool showsStored_ = false;
};

}  // namespace ui
