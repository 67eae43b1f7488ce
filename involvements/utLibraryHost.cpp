/*
 * Gives separately loaded libraries a table of functions for the program's databases, dialogs,
 * parent window, dates and user. A library names a program, Connections() finds or makes the
 * database for it, and the answer is a TvRows that the library reads by row and column and hands
 * back to FreeRows. The database and dialog calls run in Guarded, which turns an exception into a
 * failure value and keeps its text for Error, so that it does not cross into the library. Texts
 * pass as UTF-8, and returned pointers stay valid only until a later call reuses their buffer.
 */
#include "involvements/utLibraryHost.h"

#include "foundation/TvLibraryHost.h"
#include "foundation/TvSQLDatabase.h"
#include "foundation/dmAccess.h"
#include "foundation/dmSharedINI.h"
#include "foundation/utConfigInfo.h"
#include "foundation/utNamedLibrary.h"
#include "foundation/utTransLog.h"
#include "offense/utSectionVisibility.h"
#include "offense/utStartup.h"
#include "platform/core/DateTime.h"
#include "platform/core/DialogService.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FormatDateTime.h"
#include "platform/db/Connection.h"
#include "platform/os/System.h"
#include "platform/ui/Modal.h"

#include <QDialog>
#include <QStringEncoder>
#include <QStringList>
#include <QVarLengthArray>
#include <QWidget>
#include <cstring>
#include <map>
#include <memory>
#include <utility>

// The rows handed to a library, with the text last read from them.
struct TvRows {
    // Filled before Query or QueryReadOnly hands the rows out, so the readers check only the rows
    // pointer and not this one.
    std::unique_ptr<db::Result> result;
    // The pointers from Text and RowTexts lead into this buffer. The next text read from the same
    // rows overwrites it, so a library has to copy what it wants to keep.
    QByteArray text;
};

namespace {

// The host's connections, one per program name, on the site of the program
// file, which finds the site's configuration: another program file (a test
// of another site) starts them afresh.
class TSiteConnections {
public:
    db::Connection& Connection(const QString& program) { return Database(program).Connection(); }

    TTvSQLDatabase& Database(const QString& program) {
        // Has to come before the map is touched: Config() may clear databases_, which would leave
        // a reference into it dangling.
        TTvConfigInfo& config = Config();
        // The key is in upper case, so names that differ only in case share one database and thus
        // one transaction.
        std::unique_ptr<TTvSQLDatabase>& database = databases_[program.toUpper()];
        if (!database) {
            database = std::make_unique<TTvSQLDatabase>();
            database->SetTvConfigInfo(&config);
            database->SetProgramName(program);
        }
        return *database;
    }

    TTvConfigInfo& Config() {
        if (const QString programFile = os::ProgramFile(); programFile != programFile_) {
            // The databases were given the address of the old configuration, so they go before it
            // is replaced. The first call passes here too, as programFile_ starts empty.
            settings_.reset();
            databases_.clear();
            config_ = std::make_unique<TTvConfigInfo>();
            // Noted last: if making the configuration throws, the next call tries again.
            programFile_ = programFile;
        }
        return *config_;
    }

    TdtmSharedINI& Settings() {
        // Called for its side effect: it drops the settings of an earlier program file before the
        // test below.
        Config();
        if (!settings_) settings_ = std::make_unique<TdtmSharedINI>();
        return *settings_;
    }

private:
    QString programFile_;
    // Declared before databases_ and so destroyed after them, since they were given its address.
    std::unique_ptr<TTvConfigInfo> config_;
    std::map<QString, std::unique_ptr<TTvSQLDatabase>> databases_;
    std::unique_ptr<TdtmSharedINI> settings_;
};

TSiteConnections& Connections() {
    static TSiteConnections connections;
    return connections;
}

// One per thread, so a failure in one thread does not replace the text another is about to read.
// Success does not clear it, so it tells something only right after a failure answer.
thread_local QByteArray LastError;


// Runs a host call; an error becomes the last error and the failure answer.
template <typename T, typename Call>
T Guarded(T failure, Call call) {
    try {
        return call();
    } catch (const std::exception& e) {
        LastError = e.what();
    } catch (...) {
        LastError = "Unknown error";
    }
    return failure;
}

// The one number field serves the integer, float, boolean and date kinds, and the kind decides how
// it is read.
db::Parameters ToParameters(const TvParam* params, int count) {
    db::Parameters parameters;
    for (int i = 0; i < count; ++i) {
        const TvParam& p = params[i];
        QVariant value;
        switch (p.kind) {
            case TV_TEXT:
                // A null text pointer goes as an empty text, not as a null value.
                value = QString::fromUtf8(p.text ? p.text : "");
                break;
            case TV_INTEGER:
                // The cast drops a fraction: 2.9 goes as 2.
                value = static_cast<qlonglong>(p.number);
                break;
            case TV_FLOAT:
                value = p.number;
                break;
            case TV_BOOLEAN:
                value = p.number != 0;
                break;
            case TV_DATETIME:
                value = DateTimeToQDateTime(p.number);
                break;
            // Another kind leaves the QVariant invalid, which counts as null.
            default:
                break;
        }
        parameters.Set(QString::fromUtf8(p.name), value);
    }
    return parameters;
}

// The shared range check of the single-value readers. A negative column, such as the -1 that
// Column answers for null rows, gives null instead of a read outside the result. The pointer leads
// into the result and ends with FreeRows.
const QVariant* ValueOf(const TvRows* rows, int row, int column) {
    if (!rows || row < 0 || row >= rows->result->RowCount() || column < 0 ||
        column >= rows->result->ColumnCount())
        return nullptr;
    return &rows->result->Value(row, column);
}

TvRows* Query(const char* program, const char* sql, const TvParam* params, int count) {
    return Guarded<TvRows*>(nullptr, [&] {
        db::Parameters parameters = ToParameters(params, count);
        auto rows = std::make_unique<TvRows>();
        rows->result = Connections()
                           .Connection(QString::fromUtf8(program))
                           .Query(QString::fromUtf8(sql), parameters);
        // Until here the unique_ptr frees the rows if something throws; from here on the library
        // owns them and has to call FreeRows.
        return rows.release();
    });
}

// The statement runs in a transaction that is always rolled back: whatever
// it would write is undone, and a statement that wrote or gave no rows is
// refused.
TvRows* QueryReadOnly(const char* program, const char* sql, const TvParam* params, int count) {
    return Guarded<TvRows*>(nullptr, [&] {
        db::Parameters parameters = ToParameters(params, count);
        db::Connection& connection = Connections().Connection(QString::fromUtf8(program));
        // Refused rather than joined, because the rollback below would also undo the work of the
        // transaction already open.
        if (connection.InTransaction())
            throw EDatabaseError(QStringLiteral("A transaction is already open on ") +
                                 connection.Description());
        auto rows = std::make_unique<TvRows>();
        connection.StartTransaction();
        try {
            rows->result = connection.Query(QString::fromUtf8(sql), parameters);
            // The rows are read after this point, so the result must not depend on the transaction
            // still being open.
            connection.Rollback();
        } catch (...) {
            // The Rollback above may itself be what threw, so a transaction is ended here only if
            // one is still open.
            if (connection.InTransaction()) connection.Rollback();
            throw;
        }
        // Tested after the rollback, so a refused statement is already undone. A plain UPDATE
        // gives no columns; one that also returns rows is caught by its count of affected rows.
        if (rows->result->ColumnCount() == 0 || rows->result->RowsAffected() != 0)
            throw EDatabaseError(QStringLiteral("Only reading statements are allowed: ") +
                                 QString::fromUtf8(sql));
        return rows.release();
    });
}

// Called from inside the work of Transaction with the same program name, it uses the same
// connection and so is committed or rolled back with the rest. -1 marks a failure.
int64_t Execute(const char* program, const char* sql, const TvParam* params, int count) {
    return Guarded<int64_t>(-1, [&] {
        db::Parameters parameters = ToParameters(params, count);
        return Connections()
            .Connection(QString::fromUtf8(program))
            .Execute(QString::fromUtf8(sql), parameters);
    });
}

// Runs the library's callback between start and commit. It does not nest: a Transaction or
// QueryReadOnly for the same program from within the callback is refused, while Query and Execute
// take part in the open transaction.
int Transaction(const char* program, int (*work)(void*), void* context) {
    return Guarded(0, [&] {
        db::Connection& connection = Connections().Connection(QString::fromUtf8(program));
        if (connection.InTransaction())
            throw EDatabaseError(QStringLiteral("A transaction is already open on ") +
                                 connection.Description());
        connection.StartTransaction();
        try {
            // Only an answer of exactly 1 commits. Any other answer rolls back and gives 0 without
            // setting LastError, so Error may then still hold an older text.
            if (work(context) != 1) {
                connection.Rollback();
                return 0;
            }
            connection.Commit();
        } catch (...) {
            if (connection.InTransaction()) connection.Rollback();
            throw;
        }
        return 1;
    });
}

const char* Error() {
    return LastError.constData();
}

int RowCount(const TvRows* rows) {
    return rows ? static_cast<int>(rows->result->RowCount()) : 0;
}

int Column(const TvRows* rows, const char* name) {
    return rows ? rows->result->ColumnIndex(QString::fromUtf8(name)) : -1;
}

// Writes the text and an ending 0 at offset at of the buffer, which grows
// when it must and keeps its size from read to read; the offset after the 0.
qsizetype PutUtf8(QByteArray& buffer, qsizetype at, QStringView text) {
    // A UTF-16 unit needs at most 3 bytes in UTF-8 (a surrogate pair needs 4 for its two units),
    // and 1 more is for the ending 0. Five units at offset 10 ask for 10 + 15 + 1 = 26 bytes.
    if (const qsizetype room = at + text.size() * 3 + 1; buffer.size() < room) buffer.resize(room);
    char* out = buffer.data() + at;
    // Most texts are ASCII, which the encoder would only copy, more slowly.
    qsizetype ascii = 0;
    // Stops at the first character that is not ASCII; the encoder takes over from there. Of
    // "Müller" the "M" is copied here and "üller" is encoded.
    for (; ascii < text.size() && text[ascii].unicode() < 0x80; ++ascii)
        *out++ = static_cast<char>(text[ascii].unicode());
    if (ascii < text.size())
        out = QStringEncoder(QStringEncoder::Utf8).appendToBuffer(out, text.sliced(ascii));
    *out++ = '\0';
    return out - buffer.constData();
}

// The same for a value's text as the libraries read it; -1, and nothing
// written, for null.
qsizetype PutText(QByteArray& buffer, qsizetype at, const QVariant& value) {
    if (value.isNull()) return -1;
    switch (value.typeId()) {
        case QMetaType::QString:
            return PutUtf8(buffer, at, *static_cast<const QString*>(value.constData()));
        case QMetaType::QDateTime:
            // The first 19 characters are the date, the "T" and the time to the second; a zone
            // mark behind them is cut off.
            return PutUtf8(buffer, at, value.toDateTime().toString(Qt::ISODate).left(19));
        case QMetaType::Bool:
            // The libraries read 1 and 0 here, while DisplayText gives "True" and "False".
            return PutUtf8(buffer, at, value.toBool() ? u"1" : u"0");
        default:
            return PutUtf8(buffer, at, value.toString());
    }
}

const char* Utf8(TvRows* rows, QStringView text) {
    PutUtf8(rows->text, 0, text);
    return rows->text.constData();
}

// A null pointer stands both for a null value and for a row or column out of range; an empty text
// comes back as a pointer to "".
const char* Text(TvRows* rows, int row, int column) {
    const QVariant* value = ValueOf(rows, row, column);
    return value && PutText(rows->text, 0, *value) >= 0 ? rows->text.constData() : nullptr;
}

// A search hands its rows on as it reads them: one call and one buffer per row.
int RowTexts(TvRows* rows, int row, int count, const char** values) {
    // A refused call leaves values untouched. Otherwise the caller's array needs room for count
    // pointers, for the first count columns.
    if (!rows || row < 0 || row >= rows->result->RowCount() || count < 0 ||
        count > rows->result->ColumnCount())
        return 0;
    // Offsets first: the buffer may move while it grows.
    QVarLengthArray<qsizetype, 16> starts(count);
    qsizetype at = 0;
    for (int column = 0; column < count; ++column) {
        const qsizetype end = PutText(rows->text, at, rows->result->Value(row, column));
        // The exchange stores the old offset as this column's start and moves on to the end. For
        // "AB", null and "C" the ends are 3, -1 and 5 and the starts 0, -1 and 3; a null takes no
        // room.
        starts[column] = end < 0 ? -1 : std::exchange(at, end);
    }
    for (int column = 0; column < count; ++column)
        values[column] = starts[column] < 0 ? nullptr : rows->text.constData() + starts[column];
    return 1;
}

const char* DisplayText(TvRows* rows, int row, int column) {
    const QVariant* value = ValueOf(rows, row, column);
    // For showing to a user, so a null value or a bad position gives an empty text and not the
    // null pointer of Text.
    if (!value || value->isNull()) return "";
    switch (value->typeId()) {
        case QMetaType::QDateTime: {
            const TDateTime day = QDateTimeToDateTime(value->toDateTime());
            // A time of exactly midnight counts as no time, so such a value shows its date alone.
            const bool dateOnly = value->toDateTime().time() == QTime(0, 0);
            return Utf8(rows, FormatDateTime(dateOnly ? QStringLiteral("mm/dd/yyyy")
                                                      : QStringLiteral("mm/dd/yyyy hh:nn"),
                                             day));
        }
        case QMetaType::Bool:
            return value->toBool() ? "True" : "False";
        default:
            return Text(rows, row, column);
    }
}

// Gives 1 and writes the day only when the text is a date. A null text is treated as empty, and on
// failure the caller's day keeps its value.
int ParseDate(const char* text, double* day) {
    return Guarded(0, [&] {
        TDateTime value = 0;
        if (!TryStrToDate(QString::fromUtf8(text ? text : "").trimmed(), value)) return 0;
        if (day) *day = value;
        return 1;
    });
}

double ClockNow() {
    return Now();
}

void ReportError(const char* message) {
    ReportLibraryError(QString::fromUtf8(message ? message : ""));
}

// Grows with each reported call until a caller of LibraryCallLog clears it.
QStringList CallLog;

void LogCall(const char* exportName) {
    CallLog << QString::fromUtf8(exportName ? exportName : "");
}

// Every window a library opens belongs to the window in front, so that the
// window manager raises that one with it and not the report list behind it.
void* ParentWindow() {
    return LibraryParentWindow();
}

// A null value, a bad position and a real zero all give 0; Text tells a null from a zero. Dates
// come as the day number that ToParameters takes for TV_DATETIME.
double Number(const TvRows* rows, int row, int column) {
    const QVariant* value = ValueOf(rows, row, column);
    if (!value || value->isNull()) return 0;
    if (value->typeId() == QMetaType::QDateTime) return QDateTimeToDateTime(value->toDateTime());
    return value->toDouble();
}

void FreeRows(TvRows* rows) {
    delete rows;
}

// The caller's buffer needs 23 bytes: up to 22 characters and the ending 0, which QByteArray keeps
// behind its data and the + 1 copies along.
void UniqueKey(char* buffer) {
    const QByteArray key = CreateUniqueKey().toLatin1().left(22);
    std::memcpy(buffer, key.constData(), static_cast<std::size_t>(key.size()) + 1);
}

// 0 after an error is also the value of QDialog::Rejected, so to the library a dialog that failed
// looks like a cancelled one.
int ShowModal(void* dialog) {
    return Guarded(0, [&] { return ui::ShowModal(*static_cast<QDialog*>(dialog)); });
}

void ShowError(const char* message) {
    Guarded(0, [&] {
        core::MessageDlg(QString::fromUtf8(message), core::MsgDlgType::Error,
                         {core::MsgDlgBtn::OK});
        return 0;
    });
}

// The printing user's view of a report is the editor's: the same rules, in
// the places the editor takes them from.
const char* Withheld(const char* user, const char* number) {
    // Null means that the rules could not be worked out, which is not the same as an empty text,
    // where no part is withheld.
    return Guarded<const char*>(nullptr, [&] {
        TSectionOptions options =
            ReadSectionOptions(Connections().Database(QStringLiteral("MOBILEFORMSSERVER")));
        ReadSectionSwitches(Connections().Settings(), options);
        // Static so that the pointer outlives the call; the next call replaces the text.
        static QByteArray answer;
        answer = WithheldReportParts(Connections().Config().IsMobile(), dtmAccess,
                                     QString::fromUtf8(user ? user : ""),
                                     QString::fromUtf8(number ? number : ""), options)
                     .join(u',')
                     .toUtf8();
        return answer.constData();
    });
}

const char* LoginName() {
    static QByteArray name;
    // Without dtmAccess the name is an empty text, not a null pointer.
    name = dtmAccess ? dtmAccess->UserName().toUtf8() : QByteArray();
    return name.constData();
}

// Filled by position, so the order has to follow the fields of TvLibraryHost. Swapping two
// functions of the same signature, such as ShowError and ReportError, would still compile.
// ParentWindow fills two places.
const TvLibraryHost Host{TV_HOST_VERSION,
                         sizeof(TvLibraryHost),
                         Query,
                         Execute,
                         Transaction,
                         Error,
                         RowCount,
                         Column,
                         Text,
                         Number,
                         FreeRows,
                         UniqueKey,
                         ParentWindow,
                         ShowModal,
                         ShowError,
                         ReportError,
                         ParentWindow,
                         DisplayText,
                         ParseDate,
                         ClockNow,
                         QueryReadOnly,
                         LogCall,
                         Withheld,
                         LoginName,
                         RowTexts};

}  // namespace

const TvLibraryHost* LibraryHost() {
    return &Host;
}

QWidget* LibraryParentWindow() {
    if (QWidget* modal = ui::ActiveModalForm()) return modal;
    QWidget* window = OffenseMainWindow();
    // windowHandle() is null until the window has a native one. Answering null until then keeps a
    // caller's winId() from creating it early.
    return window && window->windowHandle() ? window : nullptr;
}

QStringList& LibraryCallLog() {
    return CallLog;
}
