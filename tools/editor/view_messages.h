#pragma once

// The texts of the window's appearance, language and zoom commands (context "TfrmMAIN").

#include <QString>

QString SZoomCaption(int percent);  // %d% ▼
QString SRestartForLanguage();    // You need to close and restart Zorbix to switch ... Close now?
QString SLanguageNotStored();     // The language could not be stored ...
