#include "platform/db/tsql/Runtime.h"

#include "platform/core/DateTime.h"
#include "platform/db/tsql/Translator.h"
#include "platform/db/tsql/Values.h"

#include <sqlite3.h>
#include <QDateTime>
#include <QUuid>
#include <algorithm>
#include <cmath>

namespace db::tsql {

namespace {

constexpr int kFullTextSyntaxError = 7630;
constexpr int kFullTextEmpty = 7645;
constexpr int kFullTextWeightRange = 7632;

// --- values in and out of SQLite ---

QString Text(sqlite3_value* v) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                             sqlite3_value_bytes(v));
}

void ResultText(sqlite3_context* ctx, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void ResultVariant(sqlite3_context* ctx, const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::LongLong:
        case QMetaType::Int:
            sqlite3_result_int64(ctx, v.toLongLong());
            break;
        case QMetaType::Double:
            sqlite3_result_double(ctx, v.toDouble());
            break;
        default:
            ResultText(ctx, v.toString());
    }
}

bool IsNull(sqlite3_value* v) {
    return sqlite3_value_type(v) == SQLITE_NULL;
}
bool IsText(sqlite3_value* v) {
    return sqlite3_value_type(v) == SQLITE_TEXT;
}

// Runs a function body; an EDatabaseError becomes the SQLite error "Msg n: text".
template <typename F>
void Guarded(sqlite3_context* ctx, F&& body) {
    try {
        body();
    } catch (const EDatabaseError& e) {
        const QByteArray message = QStringLiteral("Msg %1: %2")
                                       .arg(QString::number(e.ErrorNumber()), e.Message())
                                       .toUtf8();
        sqlite3_result_error(ctx, message.constData(), int(message.size()));
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

[[noreturn]] void Overflow() {
    throw EDatabaseError(QStringLiteral("Arithmetic overflow error converting expression to "
                                        "data type bigint."),
                         kArithmeticOverflow);
}

QVariant Number(sqlite3_value* v, bool integer) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            return qlonglong(sqlite3_value_int64(v));
        case SQLITE_FLOAT: {
            const double d = sqlite3_value_double(v);
            if (!integer) return d;
            if (!(std::abs(d) < 9.2e18)) Overflow();
            return qlonglong(std::trunc(d));
        }
        default:
            return TextToNumber(Text(v), integer,
                                integer ? QStringLiteral("int") : QStringLiteral("float"));
    }
}

QDateTime DateArg(sqlite3_value* v) {
    if (IsText(v)) return ReadDateTextOrThrow(Text(v));
    return DayNumberToDateTime(sqlite3_value_double(v));
}

// --- the functions ---

void FnDateTime(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Guarded(ctx, [&] {
        if (IsNull(argv[0])) return sqlite3_result_null(ctx);
        ResultText(ctx, StoredDate(DateArg(argv[0])));
    });
}

void FnDateToInt(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Guarded(ctx, [&] {
        if (IsNull(argv[0])) return sqlite3_result_null(ctx);
        // SQL Server rounds a date-time to the nearest day.
        sqlite3_result_int64(ctx, std::llround(DateTimeToDayNumber(DateArg(argv[0]))));
    });
}

void FnDateAdd(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Guarded(ctx, [&] {
        if (IsNull(argv[0]) || IsNull(argv[1])) return sqlite3_result_null(ctx);
        const double days = Number(argv[1], false).toDouble();
        ResultText(ctx,
                   StoredDate(DayNumberToDateTime(DateTimeToDayNumber(DateArg(argv[0])) + days)));
    });
}

void FnYear(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Guarded(ctx, [&] {
        if (IsNull(argv[0])) return sqlite3_result_null(ctx);
        sqlite3_result_int(ctx, DateArg(argv[0]).date().year());
    });
}

// The program's clock, so that a fixed clock in a test holds in its SQL too.
void FnGetDate(sqlite3_context* ctx, int, sqlite3_value**) {
    ResultText(ctx, StoredDate(DateTimeToQDateTime(Now())));
}

void FnDateText(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Guarded(ctx, [&] {
        if (IsNull(argv[0])) return sqlite3_result_null(ctx);
        // Style 0, day and hour padded with blanks: "Dec  1 2026  8:40AM".
        const QDateTime d = DateArg(argv[0]);
        const QString text = QString::asprintf(
            "%s %2d %d %2d:%02d%s",
            qPrintable(QLocale::c().monthName(d.date().month(), QLocale::ShortFormat)),
            d.date().day(), d.date().year(), (d.time().hour() + 11) % 12 + 1, d.time().minute(),
            d.time().hour() < 12 ? "AM" : "PM");
        ResultText(ctx, text);
    });
}

void FnNumber(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Guarded(ctx, [&] {
        if (IsNull(argv[0])) return sqlite3_result_null(ctx);
        ResultVariant(ctx, Number(argv[0], false));
    });
}

void FnInteger(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Guarded(ctx, [&] {
        if (IsNull(argv[0])) return sqlite3_result_null(ctx);
        ResultVariant(ctx, Number(argv[0], true));
    });
}

void FnBit(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Guarded(ctx, [&] {
        if (IsNull(argv[0])) return sqlite3_result_null(ctx);
        const QVariant v = IsText(argv[0]) ? ToStorage(Text(argv[0]), TypeInfo{SqlType::Bit})
                                           : Number(argv[0], false);
        sqlite3_result_int(ctx, v.toDouble() != 0 ? 1 : 0);
    });
}

// '+' whose operand types are known only at run time: text + text
// concatenates, anything else adds with the text converted to a number.
void FnAdd(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Guarded(ctx, [&] {
        if (IsNull(argv[0]) || IsNull(argv[1])) return sqlite3_result_null(ctx);
        if (IsText(argv[0]) && IsText(argv[1]))
            return ResultText(ctx, Text(argv[0]) + Text(argv[1]));
        const QVariant a = Number(argv[0], false);
        const QVariant b = Number(argv[1], false);
        qlonglong sum = 0;
        if (a.typeId() == QMetaType::LongLong && b.typeId() == QMetaType::LongLong) {
            if (__builtin_add_overflow(a.toLongLong(), b.toLongLong(), &sum)) Overflow();
            return sqlite3_result_int64(ctx, sum);
        }
        sqlite3_result_double(ctx, a.toDouble() + b.toDouble());
    });
}

void FnUpper(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    ResultText(ctx, Text(argv[0]).toUpper());
}

void FnLower(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    ResultText(ctx, Text(argv[0]).toLower());
}

void FnLen(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    QString t = Text(argv[0]);
    qsizetype n = t.size();
    while (n > 0 && t[n - 1] == u' ')
        --n;
    sqlite3_result_int64(ctx, n);
}

// CHAR(n) padding; n is at most the server's 8000.
void FnPad(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    const int length = std::clamp(sqlite3_value_int(argv[1]), 0, 8000);
    ResultText(ctx, Text(argv[0]).leftJustified(length, u' ', true));
}

void FnLike(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0]) || IsNull(argv[1])) return sqlite3_result_null(ctx);
    sqlite3_result_int(ctx, Like(Text(argv[1]), Text(argv[0])) ? 1 : 0);
}

void FnSoundex(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    ResultText(ctx, Soundex(Text(argv[0])));
}

void FnNewId(sqlite3_context* ctx, int, sqlite3_value**) {
    ResultText(ctx, QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
}

// Characters of a text, bytes of a blob.
void FnDataLength(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    if (sqlite3_value_type(argv[0]) == SQLITE_BLOB)
        return sqlite3_result_int64(ctx, sqlite3_value_bytes(argv[0]));
    sqlite3_result_int64(ctx, Text(argv[0]).size());
}

// A decimal as text, with every decimal of its scale ("500.00").
void FnDecimalText(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Guarded(ctx, [&] {
        if (IsNull(argv[0])) return sqlite3_result_null(ctx);
        // + 0.0: a decimal has no negative zero.
        ResultText(ctx, QString::number(Number(argv[0], false).toDouble() + 0.0, 'f',
                                        sqlite3_value_int(argv[1])));
    });
}

// LEFT and RIGHT. SQLite's substr() ends a text at its first NUL.
void LeftOrRight(sqlite3_context* ctx, sqlite3_value** argv, bool left) {
    Guarded(ctx, [&] {
        if (IsNull(argv[0]) || IsNull(argv[1])) return sqlite3_result_null(ctx);
        const qint64 length = Number(argv[1], true).toLongLong();
        if (length < 0)
            throw EDatabaseError(QStringLiteral("Invalid length parameter passed to the %1 function.")
                                     .arg(left ? u"left" : u"right"),
                                 536);
        const QString text = Text(argv[0]);
        ResultText(ctx, left ? text.left(length) : text.right(length));
    });
}

void FnLeft(sqlite3_context* ctx, int, sqlite3_value** argv) { LeftOrRight(ctx, argv, true); }
void FnRight(sqlite3_context* ctx, int, sqlite3_value** argv) { LeftOrRight(ctx, argv, false); }

// SUBSTRING: a start before 1 shortens the length by the positions before 1.
void FnSubstring(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Guarded(ctx, [&] {
        if (IsNull(argv[0]) || IsNull(argv[1]) || IsNull(argv[2])) return sqlite3_result_null(ctx);
        // The server's positions are ints.
        const qint64 start =
            std::clamp<qint64>(Number(argv[1], true).toLongLong(), INT32_MIN, INT32_MAX);
        const qint64 length =
            std::clamp<qint64>(Number(argv[2], true).toLongLong(), INT32_MIN, INT32_MAX);
        if (length < 0)
            throw EDatabaseError(
                QStringLiteral("Invalid length parameter passed to the substring function."), 537);
        const qint64 first = std::max<qint64>(start, 1);
        const qint64 count = std::max<qint64>(start + length - first, 0);
        if (sqlite3_value_type(argv[0]) == SQLITE_BLOB) {
            const QByteArray bytes(static_cast<const char*>(sqlite3_value_blob(argv[0])),
                                   sqlite3_value_bytes(argv[0]));
            const QByteArray part = bytes.mid(first - 1, count);
            return sqlite3_result_blob(ctx, part.constData(), int(part.size()), SQLITE_TRANSIENT);
        }
        ResultText(ctx, Text(argv[0]).mid(first - 1, count));
    });
}

QByteArray Bytes(sqlite3_value* v) {
    if (sqlite3_value_type(v) == SQLITE_BLOB)
        return QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v));
    return QByteArray(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

// CONVERT(varbinary, x): an integer as its four bytes, high byte first;
// a text as its bytes.
void FnBinary(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) {
        const quint32 v = quint32(sqlite3_value_int64(argv[0]));
        const unsigned char bytes[4] = {
            static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
            static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
        return sqlite3_result_blob(ctx, bytes, 4, SQLITE_TRANSIENT);
    }
    const QByteArray bytes = Bytes(argv[0]);
    sqlite3_result_blob(ctx, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
}

// column .Write(value, offset, length): a null offset appends; a null length
// or one past the end replaces up to the end; a null value truncates.
void FnWrite(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Guarded(ctx, [&] {
        if (IsNull(argv[0]))
            throw EDatabaseError(
                QStringLiteral(
                    "Cannot call methods on a null value: .WRITE needs a value to change."),
                7106);
        QByteArray data = Bytes(argv[0]);
        const QByteArray value = Bytes(argv[1]);
        const qint64 size = data.size();
        const qint64 offset = IsNull(argv[2]) ? size : Number(argv[2], true).toLongLong();
        if (offset < 0 || offset > size)
            throw EDatabaseError(
                QStringLiteral("The offset or length of the .WRITE method is outside the value."),
                7124);
        qint64 length = IsNull(argv[3]) ? size - offset : Number(argv[3], true).toLongLong();
        if (length < 0)
            throw EDatabaseError(QStringLiteral("The length of the .WRITE method is negative."),
                                 7124);
        length = std::min(length, size - offset);
        if (IsNull(argv[1]))
            data.truncate(offset);  // a null value cuts the data at the offset
        else
            data.replace(offset, length, value);
        sqlite3_result_blob(ctx, data.constData(), int(data.size()), SQLITE_TRANSIENT);
    });
}

// The bare name of an OBJECT_ID argument: "[dbo].[Users]" is Users.
void FnObjectName(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    QString name = Text(argv[0]).section(u'.', -1).trimmed();
    if (name.startsWith(u'[') && name.endsWith(u']')) name = name.mid(1, name.size() - 2);
    ResultText(ctx, name);
}

// tsql_fts(condition[, column]): the column restricts an index of several.
void FnFullText(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    Guarded(ctx, [&] {
        const QString query = FullTextQuery(IsNull(argv[0]) ? QString() : Text(argv[0]));
        if (argc < 2) return ResultText(ctx, query);
        const QString column = Text(argv[1]).replace(u'"', QStringLiteral("\"\""));
        ResultText(ctx, QStringLiteral("{\"%1\"} : (%2)").arg(column, query));
    });
}

// --- the collation ---

int TrimmedSize(const void* data, int size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0 && p[size - 1] == ' ')
        --size;
    return size;
}

bool IsAscii(const char* p, int size) {
    for (int i = 0; i < size; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80) return false;
    return true;
}

// Not std::tolower: the collation orders the site's indexes, which every
// process must read alike whatever its locale; inline, it is also cheaper on
// every key compared.
int FoldAscii(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

int Collate(void*, int sizeA, const void* a, int sizeB, const void* b) {
    sizeA = TrimmedSize(a, sizeA);
    sizeB = TrimmedSize(b, sizeB);
    const char* pa = static_cast<const char*>(a);
    const char* pb = static_cast<const char*>(b);
    if (IsAscii(pa, sizeA) && IsAscii(pb, sizeB)) {
        const int n = std::min(sizeA, sizeB);
        for (int i = 0; i < n; ++i) {
            const int ca = FoldAscii(static_cast<unsigned char>(pa[i]));
            const int cb = FoldAscii(static_cast<unsigned char>(pb[i]));
            if (ca != cb) return ca < cb ? -1 : 1;
        }
        return sizeA == sizeB ? 0 : (sizeA < sizeB ? -1 : 1);
    }
    const int c = QString::compare(QString::fromUtf8(pa, sizeA), QString::fromUtf8(pb, sizeB),
                                   Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

struct Function {
    const char* name;
    int arguments;
    void (*body)(sqlite3_context*, int, sqlite3_value**);
    bool deterministic;
};

const Function kFunctions[] = {
    {"tsql_datetime", 1, FnDateTime, true},
    {"tsql_dt_to_int", 1, FnDateToInt, true},
    {"tsql_dt_add", 2, FnDateAdd, true},
    {"tsql_getdate", 0, FnGetDate, false},
    {"tsql_dt_text", 1, FnDateText, true},
    {"tsql_year", 1, FnYear, true},
    {"tsql_num", 1, FnNumber, true},
    {"tsql_int", 1, FnInteger, true},
    {"tsql_bit", 1, FnBit, true},
    {"tsql_add", 2, FnAdd, true},
    {"tsql_upper", 1, FnUpper, true},
    {"tsql_lower", 1, FnLower, true},
    {"tsql_len", 1, FnLen, true},
    {"tsql_pad", 2, FnPad, true},
    {"tsql_like", 2, FnLike, true},
    {"tsql_soundex", 1, FnSoundex, true},
    {"tsql_newid", 0, FnNewId, false},
    {"tsql_datalength", 1, FnDataLength, true},
    {"tsql_substring", 3, FnSubstring, true},
    {"tsql_left", 2, FnLeft, true},
    {"tsql_decimal_text", 2, FnDecimalText, true},
    {"tsql_right", 2, FnRight, true},
    {"tsql_write", 4, FnWrite, true},
    {"tsql_fts", 1, FnFullText, true},
    {"tsql_fts", 2, FnFullText, true},
    {"tsql_objname", 1, FnObjectName, true},
    {"tsql_binary", 1, FnBinary, true},
};

// --- LIKE ---

// Matches one pattern element at pattern[p] against c; advances p past it.
bool MatchOne(const QString& pattern, qsizetype& p, QChar c) {
    const QChar head = pattern[p];
    if (head == u'_') {
        ++p;
        return true;
    }
    if (head == u'[') {
        const qsizetype close = pattern.indexOf(u']', p + 2);
        if (close > p) {
            qsizetype i = p + 1;
            const bool negate = pattern[i] == u'^';
            if (negate) ++i;
            bool found = false;
            for (; i < close; ++i) {
                if (i + 2 < close && pattern[i + 1] == u'-') {
                    if (c >= pattern[i] && c <= pattern[i + 2]) found = true;
                    i += 2;
                } else if (pattern[i] == c) {
                    found = true;
                }
            }
            p = close + 1;
            return found != negate;
        }
    }
    ++p;
    return head == c;
}

// Whether nothing but '%' is left of the pattern from pi on.
bool OnlyPercentFrom(const QString& p, qsizetype pi) {
    while (pi < p.size() && p[pi] == u'%')
        ++pi;
    return pi == p.size();
}

}  // namespace

// The value matches when a prefix of it that ends among its trailing blanks
// does, as on the server, so that a char column's padding never stands in
// the way. Greedy matching with one backtrack point, the last '%'; a prefix
// is taken where the run over it alone would have ended.
bool Like(const QString& value, const QString& pattern) {
    const QString p = pattern.toCaseFolded();
    const QString v = value.toCaseFolded();
    qsizetype core = v.size();
    while (core > 0 && v[core - 1] == u' ')
        --core;
    qsizetype pi = 0, vi = 0, starP = -1, starV = 0;
    while (vi < v.size()) {
        if (vi >= core && OnlyPercentFrom(p, pi)) return true;
        if (pi < p.size() && p[pi] == u'%') {
            starP = ++pi;
            starV = vi;
            continue;
        }
        qsizetype next = pi;
        if (pi < p.size() && MatchOne(p, next, v[vi])) {
            pi = next;
            ++vi;
            continue;
        }
        if (starP < 0) return false;
        pi = starP;
        vi = ++starV;
    }
    return OnlyPercentFrom(p, pi);
}

namespace {

// A text above every text that begins with the prefix in the case-blind
// order, which compares folded characters one by one after cutting trailing
// blanks: the prefix up to a character, and then one that folds to a higher
// character. Empty when no character of the prefix has one.
QString PrefixUpperBound(const QString& prefix) {
    for (qsizetype i = prefix.size() - 1; i >= 0; --i) {
        const char16_t folded = prefix[i].toCaseFolded().unicode();
        if (QChar::isSurrogate(folded) || folded == 0xFFFF) continue;
        const QChar next(static_cast<char16_t>(folded + 1));
        if (!next.isSurrogate() && next != u' ' && next.toCaseFolded().unicode() > folded)
            return prefix.left(i) + next;
    }
    return {};
}

}  // namespace

LikeRange LikePrefixRange(const QString& pattern) {
    qsizetype n = 0;
    while (n < pattern.size() && pattern[n] != u'%' && pattern[n] != u'_' && pattern[n] != u'[')
        ++n;
    const QString prefix = pattern.left(n);
    return {prefix, PrefixUpperBound(prefix)};
}

QString Soundex(const QString& text) {
    static const char codes[] = "01230120022455012623010202";  // A..Z
    QString result;
    char last = 0;
    for (const QChar ch : text) {
        const char16_t u = ch.toUpper().unicode();
        if (u < u'A' || u > u'Z') {
            if (!result.isEmpty()) break;  // SQL Server stops at the first non-letter
            continue;
        }
        const char code = codes[u - u'A'];
        if (result.isEmpty()) {
            result += QChar(u);
            last = code;
            continue;
        }
        if (u == u'H' || u == u'W') continue;  // neither coded nor a separator
        if (code == '0') {
            last = 0;  // vowels separate letters of one code
            continue;
        }
        if (code != last) result += QLatin1Char(code);
        last = code;
        if (result.size() == 4) break;
    }
    if (result.isEmpty()) return result;
    return result.leftJustified(4, u'0');
}

namespace {

// CONTAINS conditions: proximity (AND [NOT] | OR proximity)*, proximity = term (NEAR term)*,
// term = phrase, word, (condition) or ISABOUT (weighted terms); with '&', '|', '&!', '~'.
class FullTextParser {
public:
    explicit FullTextParser(const QString& condition) : s_(condition) {}

    QString Run() {
        if (s_.trimmed().isEmpty())
            throw EDatabaseError(QStringLiteral("Null or empty full-text predicate."),
                                 kFullTextEmpty);
        QString q = Expression();
        Blanks();
        if (p_ < s_.size()) Fail();
        return q;
    }

private:
    [[noreturn]] void Fail() const {
        const QString near = p_ < s_.size() ? s_.mid(p_, 10) : QStringLiteral("end");
        throw EDatabaseError(
            QStringLiteral("Syntax error near '%1' in the full-text search condition '%2'.")
                .arg(near, s_),
            kFullTextSyntaxError);
    }
    void Blanks() {
        while (p_ < s_.size() && s_[p_].isSpace())
            ++p_;
    }
    bool Keyword(const char* word) {
        Blanks();
        const QLatin1String w(word);
        if (s_.mid(p_, w.size()).compare(w, Qt::CaseInsensitive) != 0) return false;
        const qsizetype end = p_ + w.size();
        if (end < s_.size() && (s_[end].isLetterOrNumber() || s_[end] == u'_')) return false;
        p_ = end;
        return true;
    }
    bool Symbol(QChar c) {
        Blanks();
        if (p_ < s_.size() && s_[p_] == c) {
            ++p_;
            return true;
        }
        return false;
    }

    // AND, AND NOT and OR join proximity terms from the left; NEAR binds tighter.
    QString Expression() {
        QString left = Proximity();
        for (;;) {
            if (Keyword("AND") || Symbol(u'&')) {
                const bool negate = Keyword("NOT") || Symbol(u'!');
                left =
                    QStringLiteral("(%1 %2 %3)").arg(left, negate ? u"NOT" : u"AND", Proximity());
            } else if (Keyword("OR") || Symbol(u'|')) {
                left = QStringLiteral("(%1 OR %2)").arg(left, Proximity());
            } else {
                return left;
            }
        }
    }

    // term [NEAR term ...]: phrases within one NEAR group.
    QString Proximity() {
        QStringList phrases{Term()};
        while (Keyword("NEAR") || Symbol(u'~'))
            phrases.append(Term());
        if (phrases.size() == 1) return phrases.first();
        for (const QString& phrase : phrases)
            if (!phrase.startsWith(u'"')) Fail();
        return QStringLiteral("NEAR(%1)").arg(phrases.join(u' '));
    }

    static QString Phrase(const QString& words, bool prefix) {
        // The index parts words at control characters too, and the match
        // would end its query at a NUL.
        QString text = words;
        for (QChar& c : text)
            if (c.unicode() < 32) c = u' ';
        QString q = u'"' + text.replace(u'"', QStringLiteral("\"\"")) + u'"';
        return prefix ? q + QStringLiteral(" *") : q;
    }

    // ISABOUT (term [WEIGHT (w)], ...): the index ranks nothing, so any of the
    // terms matches; a weight must lie between 0 and 1.
    QString WeightedTerms() {
        if (!Symbol(u'(')) Fail();
        QStringList terms;
        do {
            terms.append(Proximity());
            if (Keyword("WEIGHT")) {
                if (!Symbol(u'(')) Fail();
                Blanks();
                const qsizetype start = p_;
                while (p_ < s_.size() && (s_[p_].isDigit() || s_[p_] == u'.'))
                    ++p_;
                bool ok = false;
                const double weight = s_.mid(start, p_ - start).toDouble(&ok);
                if (!ok) Fail();
                if (weight < 0.0 || weight > 1.0)
                    throw EDatabaseError(
                        QStringLiteral(
                            "The weight value %1 in the full-text search condition '%2' is not "
                            "between 0.0 and 1.0.")
                            .arg(s_.mid(start, p_ - start), s_),
                        kFullTextWeightRange);
                if (!Symbol(u')')) Fail();
            }
        } while (Symbol(u','));
        if (!Symbol(u')')) Fail();
        return QStringLiteral("(%1)").arg(terms.join(QStringLiteral(" OR ")));
    }

    QString Term() {
        const Nested nested(*this);
        Blanks();
        if (p_ >= s_.size()) Fail();
        if (Keyword("ISABOUT")) return WeightedTerms();
        if (Symbol(u'(')) {
            QString inner = Expression();
            if (!Symbol(u')')) Fail();
            return QStringLiteral("(%1)").arg(inner);
        }
        if (s_[p_] == u'"') {
            const qsizetype close = s_.indexOf(u'"', p_ + 1);
            if (close < 0) Fail();
            QString words = s_.mid(p_ + 1, close - p_ - 1).trimmed();
            p_ = close + 1;
            const bool prefix = words.endsWith(u'*');
            if (prefix) words.chop(1);
            if (words.trimmed().isEmpty()) Fail();
            return Phrase(words.trimmed(), prefix);
        }
        const qsizetype start = p_;
        while (p_ < s_.size() &&
               (s_[p_].isLetterOrNumber() || s_[p_] == u'_' || s_[p_] == u'\'' || s_[p_] == u'-'))
            ++p_;
        if (p_ == start) Fail();
        const QString word = s_.mid(start, p_ - start);
        if (word.compare(u"AND", Qt::CaseInsensitive) == 0 ||
            word.compare(u"OR", Qt::CaseInsensitive) == 0 ||
            word.compare(u"NOT", Qt::CaseInsensitive) == 0 ||
            word.compare(u"NEAR", Qt::CaseInsensitive) == 0) {
            p_ = start;
            Fail();
        }
        return Phrase(word, false);
    }

    // Every nesting passes through a term, and their depth is bounded, so
    // that no condition can exhaust the stack.
    class Nested {
    public:
        explicit Nested(FullTextParser& p) : p_(p) {
            if (p_.depth_ == kMaxDepth) p_.Fail();
            ++p_.depth_;
        }
        ~Nested() { --p_.depth_; }
        Nested(const Nested&) = delete;
        Nested& operator=(const Nested&) = delete;

    private:
        FullTextParser& p_;
    };
    static constexpr int kMaxDepth = 200;

    const QString& s_;
    qsizetype p_ = 0;
    int depth_ = 0;
};

}  // namespace

QString FullTextQuery(const QString& condition) {
    return FullTextParser(condition).Run();
}

EDatabaseError ErrorFromSqliteMessage(const QString& message) {
    if (message.startsWith(u"Msg ")) {
        const qsizetype colon = message.indexOf(u':');
        bool ok = false;
        const int number = message.mid(4, colon - 4).toInt(&ok);
        if (colon > 4 && ok) return EDatabaseError(message.mid(colon + 2), number);
    }
    return EDatabaseError(message);
}

void RegisterRuntime(sqlite3* db) {
    // The Bloom filter SQLite builds for a join hashes a text's length in the
    // versions we run on, so texts the collation holds equal (a key with a
    // char column's blanks and one without) miss each other and the join
    // loses rows. Its two masks, which the public header does not name: the
    // filter and its pull-down.
    constexpr int BloomFilter = 0x00080000;
    constexpr int BloomPulldown = 0x00100000;
    sqlite3_test_control(SQLITE_TESTCTRL_OPTIMIZATIONS, db, BloomFilter | BloomPulldown);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_create_collation_v2(db, kCollation, SQLITE_UTF8, nullptr, Collate, nullptr);
    for (const Function& f : kFunctions) {
        const int flags = SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
        sqlite3_create_function_v2(db, f.name, f.arguments, flags, nullptr, f.body, nullptr,
                                   nullptr, nullptr);
    }
}

}  // namespace db::tsql
