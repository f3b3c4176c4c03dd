#pragma once

// The viewer's command line: "quillet://" + the help file's path, optionally "?loadcontext=N",
// "quillet://?close", or "quillet://?look=dark" / "?look=light" (the editor's look as it asks for help).

#include <QString>

struct THelpCommand {
  enum class TKind { Invalid, Show, Close, Look } Kind = TKind::Invalid;
  QString HelpFile;
  int Context = 0;
  bool Dark = false;  // Look
};

THelpCommand ParseHelpCommand(const QString& argument);
