#include "editor/shell/build_info.h"

#ifndef ZB_VERSION
#define ZB_VERSION "0.0.0"
#endif
#ifndef ZB_HOME_PAGE
#define ZB_HOME_PAGE "https://zorbix.example/"
#endif

QString ZorbixVersion() { return QStringLiteral(ZB_VERSION); }

QString ZorbixHomePage() { return QStringLiteral(ZB_HOME_PAGE); }
