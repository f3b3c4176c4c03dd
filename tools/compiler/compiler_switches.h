#pragma once

// The switches of the compiler's command line and the conversions of their values.
//
//   /Name=value   -Name="value"   --Name='value'
//
// Any number of leading "/", "-" and blanks, a name before the first "=", a value of at most 255 characters
// with blanks and one pair of quotes around it removed. Lookups ignore case, take the first switch of a
// name, and never match a switch without a name.

#include <QString>
#include <QStringList>

#include <optional>

// "name=value" of one parameter.
QString ParseSwitch(const QString& parameter);

class TCompilerSwitches {
 public:
  void Add(const QString& parameter) { FEntries << ParseSwitch(parameter); }
  const QStringList& Entries() const { return FEntries; }
  // The value of the first switch of that name; empty when there is none.
  QString Value(const QString& name) const;

 private:
  QStringList FEntries;
};

// True for "true" in any case and for "1"; false for every other value ("yes" and "on" included).
bool SwitchBool(const QString& value);
// Seconds written as digits with at most one "." or "," as the decimal mark and an optional "s"
// ("2,5", "2.5s", ".5"); nothing for every other text ("-3", "1e3", "1.2.3", "abc").
std::optional<float> SwitchSeconds(const QString& value);
// A decimal integer with an optional sign; nothing for every other text.
std::optional<int> SwitchInteger(const QString& value);
