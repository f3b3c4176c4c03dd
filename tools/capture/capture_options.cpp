/*
 * Fills a TCaptureOptions from the arguments and then from the environment. Arguments come as
 * "--name value" pairs or as single "name=value" parts, and the first bad one ends the parsing
 * with a message, while fields set before it keep their new values. The arguments have to be
 * parsed first, because the environment step fills in just what is still unset. Both steps read
 * the mouse through the same parser.
 */
#include "tools/capture/capture_options.h"

#include "platform/resource_strings.h"

namespace {

// The options are written after all parts have passed, so a false result leaves them untouched.
// "12, 34, down" gives the point 12, 34 with the button down; without a third part the button is
// up.
bool ParseMouse(const QString& text, TCaptureOptions& options) {
  const QStringList parts = text.split(QLatin1Char(','));
  if (parts.size() < 2 || parts.size() > 3) return false;
  bool okX = false, okY = false;
  const int x = parts[0].trimmed().toInt(&okX), y = parts[1].trimmed().toInt(&okY);
  if (!okX || !okY) return false;
  bool down = false;
  if (parts.size() == 3) {
    const QString flag = parts[2].trimmed().toLower();
    if (flag == QLatin1String("down") || flag == QLatin1String("1")) down = true;
    else if (flag != QLatin1String("up") && flag != QLatin1String("0")) return false;
  }
  options.HasMouse = true;
  options.Mouse = TPoint(x, y);
  options.MouseDown = down;
  return true;
}

QString BadValue(const QString& argument) {
  return ZB_RESSTR("Morravel", "Invalid value in \"%1\".").arg(argument);
}

}  // namespace

bool ParseCaptureOptions(const QStringList& arguments, TCaptureOptions& options, QString& error) {
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& a = arguments[i];
    if (a == QLatin1String("--from-file") || a == QLatin1String("--mouse")) {
      if (i + 1 >= arguments.size()) {
        error = ZB_RESSTR("Morravel", "\"%1\" needs a value.").arg(a);
        return false;
      }
      // The next argument is taken as the value whatever it looks like, and the loop then skips
      // it.
      const QString value = arguments[++i];
      if (a == QLatin1String("--from-file")) {
        options.FromFile = value;
      } else if (!ParseMouse(value, options)) {
        error = BadValue(a + QLatin1Char(' ') + value);
        return false;
      }
      continue;
    }
    const qsizetype eq = a.indexOf(QLatin1Char('='));
    // Without "=" the value is empty: a bare "mode" fails as a number, while a bare "config" is
    // accepted as an empty path.
    const QString name = eq < 0 ? a : a.left(eq).toLower();
    const QString value = eq < 0 ? QString() : a.mid(eq + 1);
    bool ok = true;
    if (name == QLatin1String("mergecursor")) {
      options.MergeCursor = value.toInt(&ok) != 0;
    } else if (name == QLatin1String("proportional")) {
      options.Proportional = value.toInt(&ok) != 0;
    } else if (name == QLatin1String("savepng")) {
      options.SavePng = value.toInt(&ok) != 0;
    } else if (name == QLatin1String("mode")) {
      options.Mode = value.toInt(&ok);
    } else if (name == QLatin1String("size")) {
      // Unsigned, since a height of 32768 or more sets the top bit. 1920 x 1080 arrives as 1080 *
      // 65536 + 1920 = 70780800.
      options.Size = value.toUInt(&ok);
    } else if (name == QLatin1String("rect")) {
      const QStringList parts = value.split(QLatin1Char(','));
      int v[4] = {};
      ok = parts.size() == 4;
      for (int k = 0; ok && k < 4; ++k) v[k] = parts[k].trimmed().toInt(&ok);
      // Width and height become the right and bottom edges: "rect=10,20,300,200" is stored as 10,
      // 20, 310, 220.
      if (ok) options.Rect = TRect(v[0], v[1], v[0] + v[2], v[1] + v[3]);
    } else if (name == QLatin1String("config")) {
      QString path = value;
      // The Windows form quoted the path; take it either way.
      if (path.size() >= 2 && path.startsWith(QLatin1Char('"')) && path.endsWith(QLatin1Char('"')))
        path = path.mid(1, path.size() - 2);
      options.ConfigFile = path;
    } else {
      error = ZB_RESSTR("Morravel", "Unknown argument \"%1\".").arg(a);
      return false;
    }
    if (!ok) {
      error = BadValue(a);
      return false;
    }
  }
  return true;
}

bool ApplyCaptureEnvironment(TCaptureOptions& options, QString& error) {
  if (options.FromFile.isEmpty()) options.FromFile = qEnvironmentVariable("MORRAVEL_FROM_FILE");
  const QString mouse = qEnvironmentVariable("MORRAVEL_MOUSE");
  // HasMouse decides, not the point, as 0, 0 is a valid position. A mouse given as an argument
  // also keeps a malformed variable from being an error.
  if (!options.HasMouse && !mouse.isEmpty() && !ParseMouse(mouse, options)) {
    error = BadValue(QStringLiteral("MORRAVEL_MOUSE=") + mouse);
    return false;
  }
  return true;
}
