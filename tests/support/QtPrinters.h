/*
 * Writes Qt values to a stream as readable text through overloads of PrintTo. GoogleTest finds
 * them by argument-dependent lookup, so they must stay in the global namespace, where the Qt types
 * are.
 */
#pragma once

// Lets GoogleTest print Qt values in failure messages. Every test source gets
// this header first (see tests/CMakeLists.txt).
#include <QByteArray>
#include <QDateTime>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QByteArray& b, std::ostream* os) {
    *os << '"' << b.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '{';
    for (qsizetype i = 0; i < l.size(); ++i)
        *os << (i ? ", \"" : "\"") << l[i].toStdString() << '"';
    *os << '}';
}
// A rectangle 30 wide and 20 high at (5, 7) prints as 30x20+5+7.
inline void PrintTo(const QRect& r, std::ostream* os) {
    *os << r.width() << 'x' << r.height() << '+' << r.x() << '+' << r.y();
}
inline void PrintTo(const QDateTime& d, std::ostream* os) {
    *os << d.toString(Qt::ISODateWithMs).toStdString();
}
// The type name tells an int 5 from a string 5.
inline void PrintTo(const QVariant& v, std::ostream* os) {
    *os << v.typeName() << '(' << v.toString().toStdString() << ')';
}
