/*
 * Turns message requests into MessageDlg calls, and folder requests into the installed answer or,
 * without one, Qt's own dialog.
 */
#include "editor/dialogs/kit_services.h"

#include "editor/shell/dialog_seams.h"

#include <QFileDialog>

namespace {
TFolderDialogAnswer& FolderAnswer() {
  static TFolderDialogAnswer answer;
  return answer;
}
}  // namespace

bool AskYesNo(const QString& text, int helpContext) {
  // Any result other than Yes, such as closing the box, counts as No.
  return MessageDlg(text, TMsgDlgType::Confirmation, mb::Yes | mb::No, helpContext) == mr::Yes;
}

void ShowErrorMessage(const QString& text) { MessageDlg(text, TMsgDlgType::Error, mb::OK); }

void ShowPlainMessage(const QString& text) { MessageDlg(text, TMsgDlgType::Custom, mb::OK); }

QString SelectFolderDialog(const QString& title, const QString& initialDir) {
  if (FolderAnswer()) return FolderAnswer()(title, initialDir);
  return QFileDialog::getExistingDirectory(nullptr, title, initialDir);
}

TFolderDialogAnswer SetFolderDialogAnswer(TFolderDialogAnswer answer) {
  // Taken out before the slot is overwritten, so the caller can put it back later.
  TFolderDialogAnswer previous = std::move(FolderAnswer());
  FolderAnswer() = std::move(answer);
  return previous;
}
