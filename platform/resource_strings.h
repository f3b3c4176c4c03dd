#pragma once

// User-facing texts. Each unit names one translation context; the source text is the English text the
// program shows when no translation is installed. lupdate finds them when run with
//   lupdate -tr-function-alias translate+=ZB_RESSTR <sources> -ts resources/translations/zorbix.DE.ts
//
//   throw EStringListError(ZB_RESSTR("StringList", "Operation not allowed on sorted list"));
//
// A text used in several places gets a small function, so it is translated when read (a translator
// installed after start-up still applies):
//   inline QString SObjectNotCreated() { return ZB_RESSTR("Reader", " object not created"); }

#include <QCoreApplication>
#include <QString>

// The text translated in its context. Both arguments must be string literals (lupdate reads them).
#define ZB_RESSTR(context, text) QCoreApplication::translate(context, text)
