#pragma once

#include <QString>
#include <QUuid>

namespace core {

// The 22-character key of almost every row: the GUID's 32 hexadecimal digits
// cut into groups of three from the right (the leftmost group has two), each
// group written as two base-64 digits, most significant first.
QString EncodeUniqueKey(const QUuid& guid);

inline constexpr char UniqueKeyAlphabet[] =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz{|";

}  // namespace core
