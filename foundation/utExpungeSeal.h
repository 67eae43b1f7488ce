#pragma once

#include "foundation/dmAccess.h"

#include <QString>

namespace db {
class DataSet;
}
namespace ui {
class DBRichEdit;
}

// The current user's right to seal or expunge in a report of the module,
// asked again at most every five minutes for the same user, module and report.
// A failed lookup is no right.
TTvAccessLevel CanExpungeSeal(const QString& sModule, const QString& sReportNumber);

// An edit control as the replacement of its selection needs it.
class TTvEdit {
public:
    virtual ~TTvEdit() = default;

    virtual int GetSelStart() const = 0;
    virtual void SetSelStart(int value) = 0;
    virtual int GetSelLength() const = 0;
    virtual void SetSelLength(int value) = 0;
    virtual QString GetSelText() const = 0;
    virtual void SetSelText(const QString& value) = 0;
    virtual bool GetReadOnly() const = 0;
    virtual void SetReadOnly(bool value) = 0;

    // Replaces the selection with the marker (keeping a blank that ended it)
    // in an edit of the dataset's record, posted when this call began it; the
    // caret ends after the marker, the read-only flag as it was.
    void ReplaceSelectedText(db::DataSet& ADataSet, const QString& AReplacementText);
};

// The adapter over the data-aware rich edit.
class TTvDevExpressEdit : public TTvEdit {
public:
    explicit TTvDevExpressEdit(ui::DBRichEdit& ADevExpressEdit)
        : FDevExpressEdit(ADevExpressEdit) {}

    int GetSelStart() const override;
    void SetSelStart(int value) override;
    int GetSelLength() const override;
    void SetSelLength(int value) override;
    QString GetSelText() const override;
    void SetSelText(const QString& value) override;
    bool GetReadOnly() const override;
    void SetReadOnly(bool value) override;

private:
    ui::DBRichEdit& FDevExpressEdit;
};

void ReplaceRichEditSelection(ui::DBRichEdit& ADevExpressEdit, const QString& AReplacementText);
