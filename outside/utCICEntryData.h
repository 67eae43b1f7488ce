#pragma once

#include "outside/utCICTypes.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <utility>

class TTvSQLDatabase;
namespace clr {
class Object;
}
namespace db {
class DataSet;
}

// What the notices after an add, an edit or a delete of a history row carry.
class ICICEntryInfo {
public:
    virtual ~ICICEntryInfo() = default;
    virtual QString ItemKey() const = 0;
    virtual void SetItemKey(const QString& AValue) = 0;
    virtual TCICItemCategory ItemCategory() const = 0;
    virtual void SetItemCategory(TCICItemCategory AValue) = 0;
    virtual QString ItemDescription() const = 0;
    virtual void SetItemDescription(const QString& AValue) = 0;
    virtual TCICEntryType EntryType() const = 0;
    virtual void SetEntryType(TCICEntryType AValue) = 0;
    virtual QString Comments() const = 0;
    virtual void SetComments(const QString& AValue) = 0;
};

class TCICEntryInfo : public ICICEntryInfo {
public:
    TCICEntryInfo(QString AItemKey, TCICItemCategory AItemCategory, QString AItemDescription,
                  TCICEntryType AEntryType, QString AComments);

    QString ItemKey() const override { return FItemKey; }
    void SetItemKey(const QString& AValue) override { FItemKey = AValue; }
    TCICItemCategory ItemCategory() const override { return FItemCategory; }
    void SetItemCategory(TCICItemCategory AValue) override { FItemCategory = AValue; }
    QString ItemDescription() const override { return FItemDescription; }
    void SetItemDescription(const QString& AValue) override { FItemDescription = AValue; }
    TCICEntryType EntryType() const override { return FEntryType; }
    void SetEntryType(TCICEntryType AValue) override { FEntryType = AValue; }
    QString Comments() const override { return FComments; }
    void SetComments(const QString& AValue) override { FComments = AValue; }

private:
    QString FItemKey;
    TCICItemCategory FItemCategory;
    QString FItemDescription;
    TCICEntryType FEntryType;
    QString FComments;
};

// The data of one electronic entry, by the parameter names of the center's
// query window, in the order they were added.
class TCICEntryDictionary {
public:
    void Clear() { FItems.clear(); }
    // Replaces the value of a name already there.
    void AddOrSetValue(const QString& AName, const QVariant& AValue);
    const QList<std::pair<QString, QVariant>>& Items() const { return FItems; }

    // Cleared, then every field of the dataset's current row.
    void CopyFromDataSet(const db::DataSet& ASource);
    // The target dictionary cleared, then each value as text: a date or
    // date-time "yyyy-mm-dd", null "", every other value as the runtime
    // library's variant-to-text writes it.
    void CopyToIDictionary(const clr::Object& ATarget) const;

    // A value as CopyToIDictionary writes it.
    static QString ValueText(const QVariant& AValue);

private:
    QList<std::pair<QString, QVariant>> FItems;
};

// Asks the owner for the data of an electronic action; ASuccess false vetoes it.
using TGetCICEntryDataEvent =
    std::function<void(const QString& AItemKey, TCICEntryType ACICEntryType,
                       TCICEntryDictionary& ACICEntryData, bool& ASuccess)>;
// The notice after an add, an edit or a delete. It reads what it needs when
// called and answers the write that records the change, which the caller
// runs inside the change's own transaction on its connection, so that the
// change and its record commit together.
using TCICEntryWrite = std::function<void(TTvSQLDatabase& AConnection)>;
using TCICEntryEvent =
    std::function<TCICEntryWrite(const std::shared_ptr<ICICEntryInfo>& ACICEntryInfo)>;
