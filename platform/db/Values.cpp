#include "platform/db/Values.h"

#include <array>
#include <cstdio>
#include <utility>

namespace db {

ValueType ValueTypeOfDeclared(const QString& declaredType) {
    const QString name = declaredType.section(u'(', 0, 0).trimmed().toLower();
    static const std::array<std::pair<const char*, ValueType>, 27> types{{
        {"bit", ValueType::Boolean},
        {"tinyint", ValueType::Int32},
        {"smallint", ValueType::Int32},
        {"int", ValueType::Int32},
        {"integer", ValueType::Int64},
        {"bigint", ValueType::Int64},
        {"float", ValueType::Float},
        {"real", ValueType::Float},
        {"double", ValueType::Float},
        {"decimal", ValueType::Float},
        {"numeric", ValueType::Float},
        {"money", ValueType::Float},
        {"smallmoney", ValueType::Float},
        {"datetime", ValueType::DateTime},
        {"smalldatetime", ValueType::DateTime},
        {"date", ValueType::DateTime},
        {"datetime2", ValueType::DateTime},
        {"char", ValueType::Text},
        {"varchar", ValueType::Text},
        {"nchar", ValueType::Text},
        {"nvarchar", ValueType::Text},
        {"text", ValueType::Text},
        {"ntext", ValueType::Text},
        {"uniqueidentifier", ValueType::Text},
        {"binary", ValueType::Bytes},
        {"varbinary", ValueType::Bytes},
        {"image", ValueType::Bytes},
    }};
    for (const auto& [typeName, type] : types)
        if (name == QLatin1String(typeName)) return type;
    return ValueType::Unknown;
}

QByteArray FormatStoredDateTime(const QDateTime& value) {
    const QDate d = value.date();
    const QTime t = value.time();
    char text[24];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", d.year(), d.month(),
                  d.day(), t.hour(), t.minute(), t.second(), t.msec());
    return QByteArray(text, 23);
}

namespace {

// The number in text[from, from + count), or -1 when a character is not a digit.
int Digits(const char* text, int from, int count) {
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

QDateTime ParseStoredDateTime(const char* text, qsizetype length) {
    // "yyyy-mm-dd", optionally followed by " hh:nn:ss" and ".zzz".
    if (length != 10 && length != 19 && length != 23) return {};
    if (text[4] != '-' || text[7] != '-') return {};
    const QDate date(Digits(text, 0, 4), Digits(text, 5, 2), Digits(text, 8, 2));
    QTime time(0, 0);
    if (length > 10) {
        if (text[10] != ' ' || text[13] != ':' || text[16] != ':') return {};
        const int msec = length == 23 && text[19] == '.' ? Digits(text, 20, 3) : 0;
        time = QTime(Digits(text, 11, 2), Digits(text, 14, 2), Digits(text, 17, 2), msec);
    }
    if (!date.isValid() || !time.isValid()) return {};
    return QDateTime(date, time, Qt::UTC);
}

}  // namespace db
