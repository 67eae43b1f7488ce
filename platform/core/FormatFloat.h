#pragma once

#include <QString>

// The runtime library's number texts, with the program's format settings
// (FormatSettings()). Every routine works from at most 18 significant digits,
// rounded half away from zero.

// FormatFloat's pattern language: '0' a digit always shown, '#' a digit shown
// when significant, the first '.' the place of the decimal separator (written
// with the first fraction digit; later '.' are ignored), ',' anywhere turns on
// thousands grouping, "E+", "E-", "e+" or "e-" followed by up to four '0' a
// scientific form with at least that many exponent digits ('+' shows the sign
// of positive exponents too); text in quotes and other characters are literal.
// Up to three sections separated by ';' format positive, negative and zero
// values (zero after rounding); an empty or missing negative or zero section
// takes the first one. An empty pattern, an empty first section where it is
// the one taken, and a value of 1e18 or more outside the scientific form, give
// the general form of FloatToStrF(value, ffGeneral, 15, 0).
QString FormatFloat(const QString& pattern, double value);

enum class TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// ffGeneral: the shortest text of `precision` significant digits, scientific
// ("1E15", "1.5E-5") when the value has more than `precision` integer digits
// or is below 0.0001, with at least `digits` exponent digits. ffExponent:
// "-d.ddd…E+ddd" with `precision` digits in all and at least `digits` exponent
// digits. ffFixed, ffNumber (grouped) and ffCurrency (the settings' currency
// form): `digits` decimals; a value with more than `precision` integer digits
// takes the general form. Precision lies from 2 to 18.
QString FloatToStrF(double value, TFloatFormat format, int precision, int digits);

// FloatToStrF(value, ffGeneral, 15, 0): "1000000", "0.5", "1E20".
QString FloatToStr(double value);

// The runtime library's reading of a number: blanks round it, an optional
// sign, digits with at most one decimal separator of the format settings
// (at least one digit in all) and an optional exponent ("E" or "e", an
// optional sign, digits). No thousands separators. False, leaving Value as
// it was, for any other text or a value out of range.
bool TryStrToFloat(const QString& text, double& value);
