#include "platform/RegionalFormat.h"

#include <QRegularExpression>
#include <cmath>

namespace {
std::optional<QLocale> g_locale;
}

namespace RegionalFormat {

QLocale regional(const QLocale& system)
{
    return system.language() == QLocale::C ? QLocale(QLocale::Spanish, QLocale::Argentina) : system;
}

QLocale locale()
{
    return g_locale ? *g_locale : regional(QLocale::system());
}

void setLocale(const QLocale& l)
{
    g_locale = l;
}

QString formatNumber(double value)
{
    if (value == 0)
        value = 0; // no "-0"
    // 'g' with 15 significant digits: no trailing zeros, plain notation for everyday magnitudes.
    QString text = QString::number(value, 'g', 15);
    text.replace(QLatin1Char('.'), locale().decimalPoint());
    return text;
}

std::optional<double> parseNumber(const QString& text)
{
    QLocale l = locale();
    l.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = l.toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString formatDate(const QDate& date)
{
    return locale().toString(date, QLocale::ShortFormat);
}

// The long time format without its time zone: the times the program shows are the database's
// times of day, which carry no zone (the toolkit's long format would print "UTC" after them).
QString formatTime(const QTime& time)
{
    static const QRegularExpression zona(QStringLiteral("\\s*(?<![A-Za-z'])t+(?![A-Za-z'])"));
    QString formato = locale().timeFormat(QLocale::LongFormat);
    formato.remove(zona);
    return locale().toString(time, formato.trimmed());
}

QString formatDateTime(const QDateTime& dateTime)
{
    return formatDate(dateTime.date()) + QLatin1Char(' ') + formatTime(dateTime.time());
}

} // namespace RegionalFormat
