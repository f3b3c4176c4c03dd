#include "editor/shell/app_style.h"

#include "platform/resource_stream.h"

#include <QApplication>
#include <QColor>
#include <QMetaEnum>
#include <QStyle>
#include <QStyleFactory>

namespace {

bool ReadRole(const QString& name, QPalette::ColorRole& role) {
  const QMetaEnum roles = QMetaEnum::fromType<QPalette::ColorRole>();
  bool ok = false;
  const int value = roles.keyToValue(name.toLatin1().constData(), &ok);
  if (!ok || value < 0 || value >= QPalette::NColorRoles) return false;
  role = QPalette::ColorRole(value);
  return true;
}

bool ReadGroup(const QString& name, QPalette::ColorGroup& group) {
  if (name == QLatin1String("Active")) group = QPalette::Active;
  else if (name == QLatin1String("Inactive")) group = QPalette::Inactive;
  else if (name == QLatin1String("Disabled")) group = QPalette::Disabled;
  else return false;
  return true;
}

}  // namespace

std::optional<TAppStyle> ReadAppStyle(const QByteArray& text) {
  TAppStyle style;
  const QString all = QString::fromUtf8(text);
  const qsizetype sheetAt = all.indexOf(QLatin1String("[Sheet]"));
  const QString head = sheetAt < 0 ? all : all.left(sheetAt);
  if (sheetAt >= 0) style.StyleSheet = all.mid(sheetAt + 7).trimmed();
  for (QString line : head.split(QLatin1Char('\n'))) {
    line = line.trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) continue;
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq <= 0) return std::nullopt;
    const QString key = line.left(eq).trimmed();
    const QString value = line.mid(eq + 1).trimmed();
    if (key == QLatin1String("Style")) {
      style.BaseStyle = value;
      continue;
    }
    const qsizetype dot = key.indexOf(QLatin1Char('.'));
    QPalette::ColorRole role;
    if (!ReadRole(dot < 0 ? key : key.mid(dot + 1), role)) return std::nullopt;
    const QColor color = QColor::fromString(value);
    if (!color.isValid()) return std::nullopt;
    if (dot < 0) {
      style.Palette.setColor(role, color);
    } else {
      QPalette::ColorGroup group;
      if (!ReadGroup(key.left(dot), group)) return std::nullopt;
      style.Palette.setColor(group, role, color);
    }
  }
  if (style.BaseStyle.isEmpty() || !QStyleFactory::keys().contains(style.BaseStyle, Qt::CaseInsensitive))
    return std::nullopt;
  return style;
}

void ApplyAppStyle(const TAppStyle& style) {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!app) return;
  if (QStyle* widgetStyle = QStyleFactory::create(style.BaseStyle)) QApplication::setStyle(widgetStyle);
  // After the widget style: setting one resets the palette to its own.
  QApplication::setPalette(style.Palette);
  app->setStyleSheet(style.StyleSheet);
}

bool ApplyStyleResource(const QString& resourceName) {
  if (!TResourceStream::Exists(resourceName)) return false;
  TResourceStream stream(resourceName);
  QByteArray bytes(int(stream.Size()), Qt::Uninitialized);
  if (stream.Read(bytes.data(), stream.Size()) != stream.Size()) return false;
  const std::optional<TAppStyle> style = ReadAppStyle(bytes);
  if (!style) return false;
  ApplyAppStyle(*style);
  return true;
}
