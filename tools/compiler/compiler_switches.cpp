/*
 * Reduces each command-line parameter to "name=value" text, so that a lookup has one form to
 * search, and converts the found values to typed ones. A parameter without "=" is kept under an
 * empty name. The two number converters match the whole text against a pattern before they parse
 * it.
 */
#include "tools/compiler/compiler_switches.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

constexpr qsizetype kMaxValueLength = 255;

bool IsQuote(QChar c) { return c == QLatin1Char('"') || c == QLatin1Char('\''); }

}  // namespace

QString ParseSwitch(const QString& parameter) {
  // Blanks before or among the leading marks are no part of the name: "\t/Loop=false" is the switch Loop.
  qsizetype start = 0;
  while (start < parameter.size() && (parameter.at(start) == QLatin1Char('-') || parameter.at(start) == QLatin1Char('/') ||
                                      parameter.at(start).isSpace()))
    ++start;
  const QString rest = parameter.mid(start);
  const qsizetype eq = rest.indexOf(QLatin1Char('='));
  const QString name = eq < 0 ? QString() : rest.left(eq).trimmed();
  // The cut to 255 comes before the trimming, so outer blanks and quotes count towards the limit.
  QString value = (eq < 0 ? rest : rest.mid(eq + 1)).left(kMaxValueLength).trimmed();
  if (!value.isEmpty() && IsQuote(value.front())) value.remove(0, 1);
  // Tested for empty again because a value of one lone quote has nothing left here.
  if (!value.isEmpty() && IsQuote(value.back())) value.chop(1);
  return name + QLatin1Char('=') + value;
}

QString TCompilerSwitches::Value(const QString& name) const {
  if (name.isEmpty()) return QString();
  for (const QString& entry : FEntries) {
    const qsizetype eq = entry.indexOf(QLatin1Char('='));
    // Position 0 means an empty name, so a plain parameter such as "=a.murvel" never answers a
    // lookup.
    if (eq > 0 && entry.left(eq).compare(name, Qt::CaseInsensitive) == 0) return entry.mid(eq + 1);
  }
  return QString();
}

bool SwitchBool(const QString& value) {
  return value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || value == QLatin1String("1");
}

std::optional<float> SwitchSeconds(const QString& value) {
  static const QRegularExpression form(QStringLiteral("^([0-9]*)(?:[.,]([0-9]*))?[sS]?$"));
  const QRegularExpressionMatch m = form.match(value);
  if (!m.hasMatch() || (m.captured(1).isEmpty() && m.captured(2).isEmpty())) return std::nullopt;
  bool ok = false;
  // The added "0" keeps a digit after the point: "2" is parsed as "2.0", ".5" as ".50".
  const float seconds = QLocale::c().toFloat(m.captured(1) + QLatin1Char('.') + m.captured(2) + QLatin1Char('0'), &ok);
  if (!ok) return std::nullopt;
  return seconds;
}

std::optional<int> SwitchInteger(const QString& value) {
  static const QRegularExpression form(QStringLiteral("^[+-]?[0-9]+$"));
  if (!form.match(value).hasMatch()) return std::nullopt;
  bool ok = false;
  // The pattern does not limit the size; ok turns false beyond the range of int.
  const int n = value.toInt(&ok, 10);
  if (!ok) return std::nullopt;
  return n;
}
