#pragma once

#include <QString>
#include <QVariant>
#include <initializer_list>

// The runtime library's Format: "%" ["-"] [width] ["." precision] type, with
// the types s, d, u, x, f and n, and "%%" for a percent sign. Raises
// EConvertError when a directive does not fit its argument.
QString Format(const QString& format, std::initializer_list<QVariant> args);
