#pragma once

#include <QString>
#include <QVariant>
#include <initializer_list>

// The runtime library's Format: "%" [index ":"] ["-"] [width] ["." precision]
// type, where index, width and precision may be "*" for the next argument (an
// integer; a negative width left-justifies) and an index picks the argument
// that this and the following directives take. Types: d, u and x of integers
// (u and x of a negative 32-bit integer give its 32-bit two's complement), e,
// f, g, n and m of floating-point numbers (as FloatToStrF's exponent, fixed,
// general, number and currency forms), s of text; "%%" is a percent sign.
// Raises EConvertError naming the format when a directive is incomplete or
// unknown, does not fit its argument, or has none.
QString Format(const QString& format, std::initializer_list<QVariant> args);
