#pragma once

#include "involvements/MasterIndexUpdateInterfaces.h"

#include "platform/core/DialogService.h"

// The "Update From <index>" task dialog of a record type, the fields it
// overwrites and the record's lines: two command links, the first to
// update; Esc and the close box answer as the second.
core::TaskDialogRequest MasterIndexUpdateRequest(const QString& RecordType,
                                                 const QString& IndexType, const QString& Fields,
                                                 const QString& Content);

class TMasterIndexUpdateView : public IMasterIndexUpdateView {
public:
    QString GetContent() const override { return FContent; }
    QString GetFields() const override { return FFields; }
    QString GetIndexType() const override { return FIndexType; }
    QString GetRecordType() const override { return FRecordType; }
    bool ShowModal() override;
    void SetContent(const QString& Value) override { FContent = Value; }
    void SetFields(const QString& Value) override { FFields = Value; }
    void SetIndexType(const QString& Value) override { FIndexType = Value; }
    void SetRecordType(const QString& Value) override { FRecordType = Value; }

private:
    QString FContent;
    QString FRecordType;
    QString FIndexType;
    QString FFields;
};
