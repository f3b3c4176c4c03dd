#pragma once

// The viewer's command line: "quillet://" + the help file's path, optionally "?loadcontext=N", or
// "quillet://?close".

#include <QString>

struct THelpCommand {
  enum class TKind { Invalid, Show, Close } Kind = TKind::Invalid;
  QString HelpFile;
  int Context = 0;
};

THelpCommand ParseHelpCommand(const QString& argument);
