/*
 * Passes database, window, clock and log requests on to a table of C functions, converting Qt
 * strings to UTF-8 and host failures to HostError on the way. AttachHost has to succeed first,
 * because most calls fetch the table through Host(), which throws until then; the error displays
 * and the call log do nothing instead. A statement's parameters are flattened into an array that
 * borrows their texts, and the rows that come back belong to a Rows object, which releases them.
 * The helpers for addresses, numbers, buffers and dates either build on these calls or just
 * convert values.
 */
#include "libs/StandInHost.h"

#include <QDate>
#include <QDialog>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace standin {

namespace {

const TvLibraryHost* host = nullptr;

const TvLibraryHost& Host() {
    if (!host) throw HostError("The program has not handed over its host table.");
    return *host;
}

[[noreturn]] void Fail() {
    throw HostError(Host().error());
}

// The result owns no texts: each entry points into the QByteArray of its Param, so params must
// outlive every use of the array. A parameter without text passes a pointer to an empty string,
// not null.
std::vector<TvParam> ToHost(const Params& params) {
    std::vector<TvParam> result;
    for (const Param& p : params)
        result.push_back({p.name, p.kind, p.text.constData(), p.number});
    return result;
}

}  // namespace

// The size is compared along with the version, so a table laid out differently under the same
// version number is refused too. A refusal returns 1 and leaves a table attached earlier in place.
int AttachHost(const TvLibraryHost* table) noexcept {
    if (!table || table->version != TV_HOST_VERSION || table->size != sizeof(TvLibraryHost))
        return 1;
    // Only the address is kept, so the table must stay where it is for as long as the library is
    // used.
    host = table;
    return 0;
}

Param Param::Text(const char* name, const QString& value) {
    return {name, TV_TEXT, value.toUtf8(), 0};
}
// The number travels as a double, which holds whole numbers exactly up to 2^53.
Param Param::Integer(const char* name, qint64 value) {
    return {name, TV_INTEGER, {}, static_cast<double>(value)};
}
Param Param::Float(const char* name, double value) {
    return {name, TV_FLOAT, {}, value};
}
Param Param::Boolean(const char* name, bool value) {
    return {name, TV_BOOLEAN, {}, value ? 1.0 : 0.0};
}
Param Param::Date(const char* name, double value) {
    return value == 0 ? Param{name, TV_NULL, {}, 0} : Param{name, TV_DATETIME, {}, value};
}

// A Rows that was moved from holds null, which keeps the same result from being freed twice.
Rows::~Rows() {
    if (rows_) Host().free_rows(rows_);
}

int Rows::Count() const {
    return Host().row_count(rows_);
}

int Rows::Column(const char* name) const {
    return Host().column(rows_, name);
}

QString Rows::Text(int row, int column) const {
    return QString::fromUtf8(Host().text(rows_, row, column));
}

void Rows::Utf8Row(int row, int count, const char** values) const {
    if (Host().row_texts(rows_, row, count, values) != 1)
        throw HostError("The result has no such row or columns.");
}

QString Rows::Display(int row, int column) const {
    return QString::fromUtf8(Host().display_text(rows_, row, column));
}

double Rows::Number(int row, int column) const {
    return Host().number(rows_, row, column);
}

// Looks the columns up once, so that reading many rows costs no search by name. With the prefix
// "HOME" the city is read from "HOMECITY". Only a reference to rows is kept, so the result must
// outlive this object.
AddressLine::AddressLine(const Rows& rows, const char* prefix) : rows_(rows) {
    const auto column = [&](const char* name) {
        return rows.Column((QByteArray(prefix) + name).constData());
    };
    // The names are stored in the order in which operator() prints them.
    int* street = street_;
    for (const char* name : {"HOUSENU", "QUAD", "STREET", "HOUSESU"})
        *street++ = column(name);
    city_ = column("CITY");
    state_ = column("STATE");
    zip_ = column("ZIP");
}

QString AddressLine::operator()(int row) const {
    const auto joined = [&](std::initializer_list<int> columns, QStringView separator) {
        QString text;
        text.reserve(64);
        for (const int column : columns) {
            const QString part = rows_.Text(row, column).trimmed();
            if (part.isEmpty()) continue;
            if (!text.isEmpty()) text += separator;
            text += part;
        }
        return text;
    };
    QString line = joined({street_[0], street_[1], street_[2], street_[3]}, u" ");
    // The comma is put only between parts that have text: without a street the line starts "TAMPA,
    // FL 33602", and without a city it reads "12 MAIN ST, FL 33602".
    for (const QString& part : {rows_.Text(row, city_).trimmed(), joined({state_, zip_}, u" ")})
        if (!part.isEmpty()) line += (line.isEmpty() ? QString() : u", "_qs) + part;
    return line;
}

namespace {

using QueryEntry = TvRows* (*)(const char*, const char*, const TvParam*, int);

// Null from the host means failure, and Fail throws, so the Rows returned here holds a real
// result. The UTF-8 copy of the SQL lives until the end of the call expression, long enough for
// entry to read it.
Rows RunQuery(QueryEntry entry, const char* program, const QString& sql, const Params& params) {
    const std::vector<TvParam> values = ToHost(params);
    TvRows* rows =
        entry(program, sql.toUtf8().constData(), values.data(), static_cast<int>(values.size()));
    if (!rows) Fail();
    return Rows(rows);
}

}  // namespace

Rows Query(const char* program, const QString& sql, const Params& params) {
    return RunQuery(Host().query, program, sql, params);
}

Rows QueryReadOnly(const char* program, const QString& sql, const Params& params) {
    return RunQuery(Host().query_read_only, program, sql, params);
}

// A negative count means failure. Zero is a valid answer, which DrawNumber relies on to see that
// its table has no row yet.
qint64 Execute(const char* program, const QString& sql, const Params& params) {
    const std::vector<TvParam> values = ToHost(params);
    const int64_t changed = Host().execute(program, sql.toUtf8().constData(), values.data(),
                                           static_cast<int>(values.size()));
    if (changed < 0) Fail();
    return changed;
}

void Transaction(const char* program, const std::function<void()>& work) {
    // No exception crosses the host's frames: the work's failure comes back
    // as its answer and is raised again here.
    struct Context {
        const std::function<void()>& work;
        std::string failure;
    } context{work, {}};
    // The lambda captures nothing, so it can be passed as a plain function pointer; everything it
    // needs comes through data. It answers 1 when the work succeeded and 0 when it raised.
    const auto run = [](void* data) {
        auto& c = *static_cast<Context*>(data);
        try {
            c.work();
            return 1;
        } catch (const std::exception& e) {
            c.failure = e.what();
        }
        return 0;
    };
    if (Host().transaction(program, run, &context) == 1) return;
    // The work's own message comes first. Without one the failure was the host's, so its message
    // is used. Either way the caller gets a HostError, whatever type the work raised.
    if (!context.failure.empty()) throw HostError(context.failure);
    Fail();
}

QString NewKey() {
    // Zero-filled, so 22 characters written into it are still followed by a terminator.
    char key[23] = {};
    Host().unique_key(key);
    return QString::fromLatin1(key);
}

QWidget* ParentWidget() {
    return static_cast<QWidget*>(Host().parent_widget());
}

int ShowModal(QDialog& dialog) {
    return Host().show_modal(&dialog);
}

void ShowError(const QString& message) {
    // Without a host there is nobody to tell.
    if (host) host->show_error(message.toUtf8().constData());
}

void ReportError(const QString& message) {
    if (host) host->report_error(message.toUtf8().constData());
}

QWidget* ModalParent() {
    return static_cast<QWidget*>(Host().modal_parent());
}

bool ParseDate(const QString& text, double& day) {
    return Host().parse_date(text.toUtf8().constData(), &day) == 1;
}

void LogCall(const char* exportName) {
    if (host) host->log_call(exportName);
}

double Now() {
    return Host().now();
}

QStringList Withheld(const QString& user, const QString& number) {
    const char* names =
        Host().withheld(user.toUtf8().constData(), number.toUtf8().constData());
    // Null is a failure, while an empty text means that nothing is withheld; SkipEmptyParts turns
    // that into an empty list, not a list of one empty name.
    if (!names) Fail();
    return QString::fromUtf8(names).split(u',', Qt::SkipEmptyParts);
}

QString LoginName() {
    return QString::fromUtf8(Host().login_name());
}

QString PrefixPattern(const QString& typed) {
    QString name = typed.trimmed();
    for (const QChar wildcard : {u'%', u'_', u'[', u']'})
        name.remove(wildcard);
    // Blank input gives "%" alone, which matches every name.
    return name + u'%';
}

// Updates before it reads, so the number selected is the one this transaction has just raised. An
// empty table gets its row with 1, so the first draw for "MNI" is "MNI000001"; 1234567 keeps all
// seven digits. The table's name is put into the SQL text because a parameter cannot stand for a
// name.
QString DrawNumber(const char* program, const char* table, const char* prefix) {
    const QString name = QLatin1String(table);
    if (Execute(program, QStringLiteral("UPDATE %1 SET LastNumber = LastNumber + 1").arg(name)) ==
        0)
        Execute(program,
                QStringLiteral("INSERT INTO %1 (UniqueKey, LastNumber) VALUES (:Key, 1)").arg(name),
                {Param::Text("Key", NewKey())});
    const Rows last = Query(program, QStringLiteral("SELECT LastNumber FROM %1").arg(name));
    const auto number = static_cast<qint64>(last.Number(0, "LastNumber"));
    return QLatin1String(prefix) + QStringLiteral("%1").arg(number, 6, 10, QChar(u'0'));
}

void CopyUtf8(const QString& text, char* buffer, int maxLength) {
    const QByteArray utf8 = text.toUtf8();
    int length = static_cast<int>(std::min<qsizetype>(utf8.size(), std::max(maxLength, 0)));
    // Steps back while the first byte left out is a continuation byte (10xxxxxx). "Aé" is 41 C3
    // A9: with maxLength 2 the cut falls before A9, so length drops to 1 and only "A" is copied.
    while (length > 0 && length < utf8.size() && (utf8[length] & 0xC0) == 0x80)
        --length;
    std::memcpy(buffer, utf8.constData(), static_cast<std::size_t>(length));
    buffer[length] = '\0';
}

QString DateText(double day) {
    if (day == 0) return {};
    // Day 0 is 30 December 1899, so 45000 gives 03/15/2023; the floor drops the time of day.
    const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(day)));
    const auto digit = [](int n) { return QChar(static_cast<char16_t>(u'0' + n % 10)); };
    const int m = date.month(), d = date.day(), y = date.year();
    const QChar text[] = {digit(m / 10), digit(m),        u'/',           digit(d / 10), digit(d),
                          u'/',          digit(y / 1000), digit(y / 100), digit(y / 10), digit(y)};
    return QString(text, std::size(text));
}

QString TimeText(double day) {
    // A fraction of .75 is 1080 minutes, "18:00". Rounding can reach 1440 just before midnight,
    // and the % 24 below then gives "00:00".
    const int minutes = static_cast<int>((day - std::floor(day)) * 1440 + 0.5);
    return QStringLiteral("%1:%2")
        .arg(minutes / 60 % 24, 2, 10, QChar(u'0'))
        .arg(minutes % 60, 2, 10, QChar(u'0'));
}

}  // namespace standin
