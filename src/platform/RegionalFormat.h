#pragma once
// Numbers and dates as the operating system's regional settings write them. The one place
// where the program turns numbers and dates into text and back.
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <optional>

namespace RegionalFormat {

// The regional settings of a system's locale: that locale, or Spanish (Argentina) where the
// system names none (the C locale, "13 Dec 2026"), so that dates never show English names.
QLocale regional(const QLocale& system);
// The locale in use (regional(QLocale::system()) unless a test fixes another).
QLocale locale();
void setLocale(const QLocale& locale);

// General number format: up to 15 significant digits, the locale's decimal separator,
// no thousands separator, no trailing zeros (1234.5 -> "1234,5" in a decimal-comma locale).
QString formatNumber(double value);
// Parses a number typed in the locale's format (no thousands separator); nullopt if not a number.
std::optional<double> parseNumber(const QString& text);
// Short date and long time of the locale.
QString formatDate(const QDate& date);
QString formatTime(const QTime& time);
QString formatDateTime(const QDateTime& dateTime);

} // namespace RegionalFormat
