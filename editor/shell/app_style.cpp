/*
 * Reads a style description, made of key=value lines for the base style and palette colours and an
 * optional style sheet after them, and applies it to the running application. The text is parsed
 * completely into a TAppStyle before anything is applied, so a refused description leaves the look
 * as it was. The base style is wrapped in a proxy that draws check box and radio button indicators
 * itself and passes the other primitives on.
 */
#include "editor/shell/app_style.h"

#include "platform/resource_stream.h"

#include <QApplication>
#include <QColor>
#include <QMetaEnum>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace {

// Looks the role up by its enum name, such as "WindowText". The enum also names its own count,
// NColorRoles, which the range check keeps out of the palette.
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

// The base style darkens the window colour for the frames of check boxes and radio buttons, which leaves
// them nearly invisible on a dark window and faint on a light one. Their frames are drawn here in a colour
// between the window and its text, which stands out in either look.
class TIndicatorStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    if ((element != PE_IndicatorCheckBox && element != PE_IndicatorRadioButton) || !option) {
      QProxyStyle::drawPrimitive(element, option, painter, widget);
      return;
    }
    const QPalette& pal = option->palette;
    const bool enabled = option->state & State_Enabled;
    const QColor text = pal.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
    const QColor frame = enabled ? IndicatorFrameColor(pal) : pal.color(QPalette::Disabled, QPalette::WindowText);
    // The highlight frame appears only when the keyboard brought the focus here, not after a mouse
    // click.
    const bool focus = (option->state & State_HasFocus) && (option->state & State_KeyboardFocusChange);
    const QColor fill = (option->state & State_Sunken) ? pal.color(QPalette::Button) : pal.color(QPalette::Base);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    // The pen is 1.2 wide and centred on the outline, so 0.6 falls outside it; the inset of 1
    // keeps that within the option's rectangle.
    const QRectF r = QRectF(option->rect).adjusted(1, 1, -1, -1);
    painter->setPen(QPen(focus ? pal.color(QPalette::Highlight) : frame, 1.2));
    painter->setBrush(fill);
    if (element == PE_IndicatorRadioButton) {
      painter->drawEllipse(r);
      if (option->state & State_On) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(text);
        // A quarter off each side leaves a dot half as wide as the circle: 12 wide gives d = 3 and
        // a dot of 6.
        const qreal d = r.width() * 0.25;
        painter->drawEllipse(r.adjusted(d, d, -d, -d));
      }
    } else {
      painter->drawRoundedRect(r, 2, 2);
      // Tested before State_On, so a partly checked box gets the bar and never the tick.
      if (option->state & State_NoChange) {
        painter->fillRect(QRectF(r.left() + r.width() * 0.25, r.center().y() - 1, r.width() * 0.5, 2), text);
      } else if (option->state & State_On) {
        QPainterPath tick;
        tick.moveTo(r.left() + r.width() * 0.22, r.top() + r.height() * 0.52);
        tick.lineTo(r.left() + r.width() * 0.42, r.top() + r.height() * 0.72);
        tick.lineTo(r.left() + r.width() * 0.78, r.top() + r.height() * 0.28);
        painter->setPen(QPen(text, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(tick);
      }
    }
    painter->restore();
  }
};

}  // namespace

// Works on each channel alone, in either direction: window 40 and text 240 give 160, window 240
// and text 0 give 96. The product is taken before the integer division, since 6 / 10 by itself
// would be 0.
QColor IndicatorFrameColor(const QPalette& palette) {
  const QColor w = palette.color(QPalette::Active, QPalette::Window);
  const QColor t = palette.color(QPalette::Active, QPalette::WindowText);
  // Six tenths of the way from the window to its text: above 3:1 against the window in both looks.
  auto mix = [](int a, int b) { return a + (b - a) * 6 / 10; };
  return QColor(mix(w.red(), t.red()), mix(w.green(), t.green()), mix(w.blue(), t.blue()));
}

// All or nothing: the first line that cannot be understood gives nullopt, never a half-filled
// style.
std::optional<TAppStyle> ReadAppStyle(const QByteArray& text) {
  TAppStyle style;
  const QString all = QString::fromUtf8(text);
  const qsizetype sheetAt = all.indexOf(QLatin1String("[Sheet]"));
  const QString head = sheetAt < 0 ? all : all.left(sheetAt);
  // 7 is the length of "[Sheet]". What follows is kept as one piece and not split into keys, so
  // the sheet may hold its own '=' and ';'.
  if (sheetAt >= 0) style.StyleSheet = all.mid(sheetAt + 7).trimmed();
  for (QString line : head.split(QLatin1Char('\n'))) {
    line = line.trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) continue;
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    // Refuses both a line without '=' (-1) and one with nothing before it (0).
    if (eq <= 0) return std::nullopt;
    const QString key = line.left(eq).trimmed();
    const QString value = line.mid(eq + 1).trimmed();
    if (key == QLatin1String("Style")) {
      style.BaseStyle = value;
      continue;
    }
    // "Text" sets the role in all three groups, "Disabled.Text" in one. Lines apply in order, so a
    // plain key placed after a grouped one overwrites it.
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
  // A Style line is therefore required, and it must name a style this Qt installation can create;
  // case does not matter.
  if (style.BaseStyle.isEmpty() || !QStyleFactory::keys().contains(style.BaseStyle, Qt::CaseInsensitive))
    return std::nullopt;
  return style;
}

void ApplyAppStyle(const TAppStyle& style) {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!app) return;
  // The proxy takes ownership of the base style, and the application takes ownership of the proxy.
  if (QStyle* widgetStyle = QStyleFactory::create(style.BaseStyle)) QApplication::setStyle(new TIndicatorStyle(widgetStyle));
  // After the widget style: setting one resets the palette to its own.
  QApplication::setPalette(style.Palette);
  // Replaces the whole sheet, so an empty one clears a sheet set earlier.
  app->setStyleSheet(style.StyleSheet);
}

// Returns false, with nothing applied, when the resource is absent, is read short or does not
// parse.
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
