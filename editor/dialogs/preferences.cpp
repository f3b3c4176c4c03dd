#include "editor/dialogs/preferences.h"

#include <QCoreApplication>

namespace {
QString Tr(const char* context, const char* text) { return QCoreApplication::translate(context, text); }
}  // namespace

TFrmPreferences::TFrmPreferences(QWidget* parent) : TKitDialog(parent) {
  setObjectName(QStringLiteral("FrmPreferences"));
  setWindowTitle(Tr("TFrmPreferences", "Preferences"));
  AddOkCancel();
  SetMinimumClientSize(420, 160);
}

// The settings are read and written by the dialog's controls, which come with its full form.
void TFrmPreferences::Init() {}
void TFrmPreferences::Save() {}
