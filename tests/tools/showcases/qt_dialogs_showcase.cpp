// The dialogs of Qt's own that the editor shows: the open and save dialogs with the project's filters and a
// question box with its buttons, in the language and look in effect.

#include "editor/shell/dialog_seams.h"
#include "showcase.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

namespace {

TFileDialogRequest Request() {
  TFileDialogRequest r;
  r.Filter = QStringLiteral("Zorbix Files|*.zorbX|Vector Images|*.svg");
  r.InitialDir = QDir::tempPath();
  r.DefaultExt = QStringLiteral("zorbx");
  return r;
}

const TShowcaseRegistration open(QStringLiteral("qt_open_dialog"), [](std::vector<QWidget*>&) -> QWidget* {
  return MakeFileDialog(Request(), false, nullptr).release();
});
const TShowcaseRegistration save(QStringLiteral("qt_save_dialog"), [](std::vector<QWidget*>&) -> QWidget* {
  return MakeFileDialog(Request(), true, nullptr).release();
});
const TShowcaseRegistration question(QStringLiteral("qt_message_box"), [](std::vector<QWidget*>&) -> QWidget* {
  return MakeMessageBox(QStringLiteral("Save changes?"), TMsgDlgType::Confirmation, mb::Yes | mb::No | mb::Cancel,
                        nullptr)
      .release();
});

}  // namespace
