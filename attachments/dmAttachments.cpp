/*
 * Lists the attachments of one parent record and adds new rows to their table. The list query is a
 * template whose macros take the table, the filter and extra columns; setting the parent key fills
 * in the filter and opens it. Rows are copied into snapshots on request, and events of the list
 * query discard those copies when they may be stale. A second query, opened by UniqueKey, handles
 * single rows without fetching the file's bytes. Connection, table name and key fields must be set
 * before the parent key.
 */
#include "attachments/dmAttachments.h"

#include "attachments/utFileUtils.h"
#include "foundation/utDataRoutines.h"
#include "foundation/utTransLog.h"
#include "platform/core/DateTime.h"
#include "platform/core/StrUtils.h"
#include "platform/core/WinPath.h"
#include "platform/db/Connection.h"
#include "platform/db/SiteCatalogue.h"
#include "platform/db/datasets/Database.h"
#include "platform/db/datasets/SqlText.h"
#include "platform/os/Paths.h"

#include <QFile>
#include <algorithm>

// The list, the snapshots and the icons of the store, and its rows; the files
// that move in and out of the rows are in dmAttachmentsFiles.cpp.

namespace {

// A null attachment counts as 0 bytes. This constant must stay above AttachmentListSQL, which is
// built from it during static initialisation in order of definition.
const QString Length = QStringLiteral("CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0))");

// A number right-aligned in 15 characters.
QString RightAligned(const QString& number) {
    // Puts 15 spaces before the number and skips as many characters as the number has. For 512 the
    // text is 18 characters long, and taking 15 from position 4 leaves 12 spaces and "512".
    return QStringLiteral(
               "SUBSTRING('               ' + CONVERT(varchar(20), %1), LEN(CONVERT(varchar(20), "
               "%1)) + 1, 15)")
        .arg(number);
}

// The divisor is passed with a decimal point so that the server does not divide integers: 1536 /
// 1024.0 gives 1.50, where 1536 / 1024 would give 1.
QString Scaled(const char* divisor) {
    return QStringLiteral("CONVERT(decimal(18, 2), %1 / %2)").arg(Length, QLatin1String(divisor));
}

// The server computes the size and its text from the value's length, which
// it reads without reading the value.
const QStringList AttachmentListSQL{
    QStringLiteral("SELECT Description, FileName, DateAdded, Comments,"),
    QStringLiteral("  %1 AS Size,").arg(Length),
    QStringLiteral("  CASE"),
    QStringLiteral("    WHEN %1 < 1024 THEN %2 + ' bytes'").arg(Length, RightAligned(Length)),
    QStringLiteral("    WHEN %1 < 1048576 THEN %2 + ' KB'")
        .arg(Length, RightAligned(Scaled("1024.0"))),
    QStringLiteral("    WHEN %1 < 1073741824 THEN %2 + ' MB'")
        .arg(Length, RightAligned(Scaled("1048576.0"))),
    QStringLiteral("    ELSE LEFT(CONVERT(varchar(30), %1), 15) + ' GB'")
        .arg(Scaled("1073741824.0")),
    QStringLiteral("  END AS SizeDisplay,"),
    QStringLiteral("  AddedByFKey, UniqueKey &AdditionalFields"),
    QStringLiteral("FROM &TableName (readuncommitted)"),
    QStringLiteral("WHERE &Where"),
    QStringLiteral("ORDER BY FileName"),
};

// OpenOneAttachment leaves this column out of its SELECT.
const QString Attachment = QStringLiteral("Attachment");
const QString UniqueKey = QStringLiteral("UniqueKey");
// sys.types' user_type_id of varbinary.
constexpr int VarbinaryTypeId = 165;

// Extensions whose files may carry icons of their own: never cached.
bool IconOfItsOwn(const QString& ext) {
    // The comparison is exact, so the extension must come in upper case, as IconIndex passes it.
    return ext == QLatin1String(".EXE") || ext == QLatin1String(".ICO");
}

}  // namespace

// ---- TTvAttachmentInfoList

int TTvAttachmentInfoList::Add(std::unique_ptr<TTvAttachmentInfo> AObject) {
    items_.push_back(std::move(AObject));
    return Count() - 1;
}

// Hands ownership back to the caller without destroying the item; null when the list does not hold
// it.
std::unique_ptr<TTvAttachmentInfo> TTvAttachmentInfoList::Extract(TTvAttachmentInfo* Item) {
    const auto it = std::find_if(items_.begin(), items_.end(),
                                 [&](const auto& item) { return item.get() == Item; });
    if (it == items_.end()) return nullptr;
    // Moved out first, so that erasing the slot destroys an empty pointer and not the item.
    std::unique_ptr<TTvAttachmentInfo> taken = std::move(*it);
    items_.erase(it);
    return taken;
}

void TTvAttachmentInfoList::Insert(int Index, std::unique_ptr<TTvAttachmentInfo> AObject) {
    // Index must lie between 0 and Count(); Count() itself appends.
    items_.insert(items_.begin() + Index, std::move(AObject));
}

TTvAttachmentInfo* TTvAttachmentInfoList::First() const {
    return items_.empty() ? nullptr : items_.front().get();
}

TTvAttachmentInfo* TTvAttachmentInfoList::Last() const {
    return items_.empty() ? nullptr : items_.back().get();
}

// The list keeps ownership. An index out of range throws, unlike First and Last, which give null
// on an empty list.
TTvAttachmentInfo* TTvAttachmentInfoList::Items(int Index) const {
    return items_.at(Index).get();
}

void TTvAttachmentInfoList::SetItems(int Index, std::unique_ptr<TTvAttachmentInfo> AObject) {
    // The item previously at this place is destroyed, so pointers to it become invalid.
    items_.at(Index) = std::move(AObject);
}

TTvAttachmentListEnumerator TTvAttachmentInfoList::GetEnumerator() const {
    return TTvAttachmentListEnumerator(*this);
}

// ---- TdtmAttachments

TdtmAttachments::TdtmAttachments(QObject* owner) : QObject(owner) {
    // Registers the compiled-in icons explicitly, since a linker may drop resources that sit in a
    // static library.
    Q_INIT_RESOURCE(attachments);
    setObjectName(QStringLiteral("dtmAttachments"));
    // The general icon must come first: index 0 is what IconIndex gives when a file type has no
    // icon.
    ilAttachmentIcons.append(QIcon(QStringLiteral(":/attachments/ATTACHMENT")));

    qryAttachmentList.setObjectName(QStringLiteral("qryAttachmentList"));
    qryAttachmentList.SetSQL(AttachmentListSQL);
    qryAttachmentList.MacroByName(QStringLiteral("TableName"))
        .SetValue(QStringLiteral("Attachments"));
    // A condition that is true for every row keeps the statement valid until a parent key supplies
    // the real filter.
    qryAttachmentList.MacroByName(QStringLiteral("Where")).SetValue(QStringLiteral("1=1"));
    // Not a column of the SELECT; CalcIconIndex computes it for each row from the file name.
    qryAttachmentList.AddField(QStringLiteral("IconIndex"), db::FieldType::Integer, 0,
                               db::FieldKind::Calculated);
    qryAttachmentList.OnCalcFields = [this](db::DataSet& list) { CalcIconIndex(list); };
    // One handler serves all four events, since each can leave the snapshots out of step with the
    // rows.
    const auto cleared = [this](db::DataSet&) { ClearAttachmentList(); };
    qryAttachmentList.AfterOpen = cleared;
    qryAttachmentList.AfterClose = cleared;
    qryAttachmentList.AfterPost = cleared;
    qryAttachmentList.AfterDelete = cleared;
    qryAttachmentList.BeforeDelete = [this](db::DataSet& list) {
        // The callback is tested when the event fires, so it may be set after construction or left
        // empty.
        if (OnAttachmentBeforeDelete) OnAttachmentBeforeDelete(&list);
    };
    qryAttachmentList.Loaded();

    qryOneAttachment.setObjectName(QStringLiteral("qryOneAttachment"));
    qryOneAttachment.BeforeInsert = [this](db::DataSet& row) {
        if (OnAttachmentBeforeInsert) OnAttachmentBeforeInsert(&row);
    };
    qryOneAttachment.AfterInsert = [this](db::DataSet& row) {
        if (OnAttachmentAdded) OnAttachmentAdded(&row);
    };
    qryOneAttachment.Loaded();
}

TdtmAttachments::~TdtmAttachments() {
    // The copies are read-only; removing them needs only the folder's leave.
    for (const QString& path : FTempFiles)
        QFile::remove(os::NativePath(path));
}

void TdtmAttachments::SetConnection(db::Database* Value) {
    qryAttachmentList.SetConnection(Value);
    qryOneAttachment.SetConnection(Value);
}

void TdtmAttachments::SetTableName(const QString& Value) {
    FTableName = Value;
    // Closed before the macro changes, so rows of the former table do not stay on show. The list
    // opens again through SetAttachedToFKey.
    qryAttachmentList.Close();
    qryAttachmentList.MacroByName(QStringLiteral("TableName")).SetValue(Value);
    // Its columns come from the catalogue at its next use.
    qryOneAttachment.SetSQL(QStringList());
}

// Names pair with the key values by position, so this must be set before SetAttachedToFKey builds
// the filter.
void TdtmAttachments::SetAttachedToFKeyFields(const QString& Value) {
    FKeyFields = Value.split(u';');
}

void TdtmAttachments::SetAttachedToFKey(const QString& Value) {
    FAttachedToFKey = Value;
    qryAttachmentList.Close();
    // Without a parent key the list stays closed, and RecordCount gives 0.
    if (Value.isEmpty()) return;
    FKeyValues = Value.split(u';');
    // Starting from a true condition lets each pair begin with AND: fields "A;B" and values "1;2"
    // give " 1 = 1 AND A = '1' AND B = '2'". There must be a field name for each value.
    QString filter = QStringLiteral(" 1 = 1");
    for (qsizetype i = 0; i < FKeyValues.size(); ++i)
        filter += QStringLiteral(" AND %1 = %2").arg(FKeyFields.value(i), QuotedStr(FKeyValues[i]));
    qryAttachmentList.MacroByName(QStringLiteral("Where")).SetValue(filter);
    qryAttachmentList.Open();
}

void TdtmAttachments::SetAdditionalFieldsForDisplay(const QString& Value) {
    FAdditionalFieldsForDisplay = Value;
    QString fields;
    // Each name brings its own leading comma, because the macro follows the last fixed column:
    // "A;B" becomes ", A, B", and an empty value adds nothing.
    for (const QString& name : Value.split(u';', Qt::SkipEmptyParts))
        fields += QStringLiteral(", ") + name;
    qryAttachmentList.MacroByName(QStringLiteral("AdditionalFields")).SetValue(fields);
}

int TdtmAttachments::RecordCount() {
    return qryAttachmentList.Active() ? qryAttachmentList.RecordCount() : 0;
}

namespace {

// Copies the current row, so the snapshot stays usable after the dataset moves on. An icon index
// outside the list gives a null icon.
void FillSnapshot(TTvAttachmentInfo& info, const db::DataSet& list, const QList<QIcon>& icons) {
    info.UniqueKey = list.FieldByName(UniqueKey).AsString();
    info.FileName = list.FieldByName(QStringLiteral("FileName")).AsString();
    info.Size = list.FieldByName(QStringLiteral("Size")).AsLargeInt();
    info.DateAdded = list.FieldByName(QStringLiteral("DateAdded")).Value().toDateTime();
    info.Comments = list.FieldByName(QStringLiteral("Comments")).AsString();
    info.AddedByFKey = list.FieldByName(QStringLiteral("AddedByFKey")).AsString();
    info.Icon = icons.value(list.FieldByName(QStringLiteral("IconIndex")).AsInteger());
}

}  // namespace

// Filled on the first request after a clearing. The items last until the next ClearAttachmentList,
// so callers should not keep pointers to them across a change of the list.
TTvAttachmentInfoList& TdtmAttachments::AttachmentList() {
    if (FAttachmentList.Count() == 0 && qryAttachmentList.Active() &&
        !qryAttachmentList.IsEmpty()) {
        // Bound controls would otherwise follow the walk through the rows; the bookmark then puts
        // the user's row back.
        qryAttachmentList.DisableControls();
        const db::Bookmark position = qryAttachmentList.GetBookmark();
        for (qryAttachmentList.First(); !qryAttachmentList.Eof(); qryAttachmentList.Next()) {
            auto info = std::make_unique<TTvAttachmentInfo>();
            FillSnapshot(*info, qryAttachmentList, ilAttachmentIcons);
            FAttachmentList.Add(std::move(info));
        }
        qryAttachmentList.GotoBookmark(position);
        qryAttachmentList.EnableControls();
    }
    return FAttachmentList;
}

TTvAttachmentInfo& TdtmAttachments::CurrentAttachment() {
    // Reset first, so a closed or empty list yields a blank snapshot. Each call overwrites the
    // same member that earlier references point to.
    FCurrentAttachment = TTvAttachmentInfo();
    if (qryAttachmentList.Active() && !qryAttachmentList.IsEmpty())
        FillSnapshot(FCurrentAttachment, qryAttachmentList, ilAttachmentIcons);
    return FCurrentAttachment;
}

void TdtmAttachments::ClearAttachmentList() {
    FAttachmentList.Clear();
    // Told after the clearing, so a listener that asks for AttachmentList gets it rebuilt from the
    // current rows.
    if (OnAttachmentsUpdated) OnAttachmentsUpdated(nullptr);
}

void TdtmAttachments::CalcIconIndex(db::DataSet& DataSet) {
    DataSet.FieldByName(QStringLiteral("IconIndex"))
        .SetAsInteger(IconIndex(DataSet.FieldByName(QStringLiteral("FileName")).AsString()));
}

// One look-up per extension and store; files that may carry icons of their
// own are looked up each time.
int TdtmAttachments::IconIndex(const QString& AFileName) {
    const QString name = CleanFileName(AFileName);
    // Upper case lets "scan.pdf" and "SCAN.PDF" share one cache entry.
    const QString ext = ExtractFileExt(name).toUpper();
    const bool cached = !IconOfItsOwn(ext);
    if (cached)
        if (const auto known = FIconTypes.constFind(ext); known != FIconTypes.constEnd())
            return *known;
    QIcon icon;
    GetFileTypeIcon(name, nullptr, &icon);
    int index = 0;
    if (!icon.isNull()) {
        // Appending at the end keeps the indexes already given to rows valid.
        ilAttachmentIcons.append(icon);
        index = static_cast<int>(ilAttachmentIcons.size()) - 1;
    }
    // A failed look-up is stored too, as 0, so the same extension is not tried again.
    if (cached) FIconTypes.insert(ext, index);
    return index;
}

db::Database& TdtmAttachments::Database() const {
    db::Database* database = Connection();
    // Throws here so that callers can work with a reference and need no null check.
    if (!database) throw EDatabaseError(QStringLiteral("dtmAttachments: no connection is set."));
    return *database;
}

db::Connection& TdtmAttachments::Engine() const {
    return Database().Connection();
}

void TdtmAttachments::OpenOneAttachment(const QString& AUniqueKey) {
    qryOneAttachment.Close();
    // Empty SQL means the columns are not known yet; SetTableName empties it, so the statement is
    // built once for each table set.
    if (qryOneAttachment.SQL().isEmpty()) {
        const auto table = Engine().Catalogue().FindTable(FTableName);
        if (!table)
            throw EDatabaseError(QStringLiteral("Invalid object name '%1'.").arg(FTableName), 208);
        // Every column but the file's bytes, which move through the blob channel.
        QStringList columns;
        // The catalogue's spelling may differ in case, so the names are compared without it.
        for (const db::ColumnInfo& column : table->columns)
            if (column.name.compare(Attachment, Qt::CaseInsensitive) != 0)
                columns << db::QuoteSqlName(column.name);
        qryOneAttachment.SetSQL(QStringList{QStringLiteral("SELECT ") + columns.join(u", "),
                                            QStringLiteral("FROM &TableName"),
                                            QStringLiteral("WHERE UniqueKey = :UniqueKey")});
        qryOneAttachment.MacroByName(QStringLiteral("TableName")).SetValue(FTableName);
    }
    qryOneAttachment.ParamByName(UniqueKey).SetValue(AUniqueKey);
    qryOneAttachment.Open();
}

QString TdtmAttachments::CreateAttachmentRecord() {
    return AppendAttachmentRecord();
}

QString TdtmAttachments::AppendAttachmentRecord(const QString& AFileName,
                                                const QString& AComments) {
    // The key is made here and not by the server, so it can be returned without reading the row
    // back.
    const QString key = CreateUniqueKey();
    // No row has the new key yet, so this opens an empty set that supplies the columns for the
    // append.
    OpenOneAttachment(key);
    qryOneAttachment.Append();
    qryOneAttachment.FieldByName(UniqueKey).SetAsString(key);
    // Writes the same field and value pairs that the list filters by, so the new row belongs to
    // the current parent.
    for (qsizetype i = 0; i < FKeyValues.size(); ++i)
        qryOneAttachment.FieldByName(FKeyFields.value(i)).SetAsString(FKeyValues[i]);
    qryOneAttachment.FieldByName(QStringLiteral("AddedByFKey")).SetAsString(FUserFKey);
    qryOneAttachment.FieldByName(QStringLiteral("DateAdded")).SetAsDateTime(Now());
    // Empty texts are not assigned, which leaves these columns unset.
    if (!AFileName.isEmpty())
        qryOneAttachment.FieldByName(QStringLiteral("FileName")).SetAsString(AFileName);
    if (!AComments.isEmpty())
        qryOneAttachment.FieldByName(QStringLiteral("Comments")).SetAsString(AComments);
    // Stores the row through the single-row query; the list is refreshed separately by
    // RefreshDataSet.
    qryOneAttachment.Post();
    return key;
}

void TdtmAttachments::RefreshDataSet() {
    RefreshDataSetKeepPosition(qryAttachmentList);
}

// On success the list stands on the found row, which CurrentAttachment then describes. A closed
// list gives false.
bool TdtmAttachments::LocateAttachment(const QString& AUniqueKey) {
    return qryAttachmentList.Active() && qryAttachmentList.Locate(UniqueKey, AUniqueKey);
}

QString TdtmAttachments::CleanFileName(const QString& AFileName) {
    static const QString forbidden = QStringLiteral("\\/:*?<>|");
    QString name;
    // Drops control characters and the forbidden ones without a substitute: "a/b:c?.txt" becomes
    // "abc.txt".
    for (const QChar c : AFileName)
        if (c.unicode() >= 32 && c.unicode() != 127 && !forbidden.contains(c)) name += c;
    // Also true for an empty name, as no character contradicts it. Names of dots and spaces alone,
    // such as ".." left over from "../", are replaced as well.
    if (std::all_of(name.begin(), name.end(), [](QChar c) { return c == u'.' || c == u' '; }))
        return QStringLiteral("Attachment");
    return FitFileName(name);
}

bool TdtmAttachments::IsVarbinaryField() {
    // A null result converts to 0, which differs from the type's id and so reads as false.
    return DBSelectValue(Database(),
                         QStringLiteral("SELECT c.user_type_id 'TypeId' FROM sys.columns c INNER "
                                        "JOIN sys.types t ON c.user_type_id = t.user_type_id WHERE "
                                        "c.object_id = OBJECT_ID(%1) and c.Name = 'Attachment' ")
                             .arg(QuotedStr(FTableName)),
                         {})
               .toInt() == VarbinaryTypeId;
}

// The legacy image column's text pointers have no counterpart in the engine.
void TdtmAttachments::RequireVarbinaryField() {
    // Returns quietly for a varbinary column and throws otherwise, so a caller can put it ahead of
    // work on the file's bytes.
    if (!IsVarbinaryField())
        throw Exception(QStringLiteral("The Attachment column of %1 is not varbinary(max), the "
                                       "only type that holds attachments.")
                            .arg(FTableName));
}
