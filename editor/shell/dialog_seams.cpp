/*
 * Asks the user through message boxes, modal dialogs and file dialogs, or lets an installed
 * responder answer instead. The four entry routines look at the one global GResponder on each
 * call: when it is set it gets the question, otherwise a Qt dialog is run. Filters travel as one
 * pipe string, which SplitFilter cuts up both for the file dialog and for FilterMatches.
 * TScriptedResponder installs itself on construction and puts the former responder back on
 * destruction, so such objects must end in the reverse order of their creation.
 */
#include "editor/shell/dialog_seams.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

namespace {

IDialogResponder* GResponder = nullptr;

// Description and patterns of each filter of a pipe filter.
QList<QPair<QString, QStringList>> SplitFilter(const QString& filter) {
  QList<QPair<QString, QStringList>> out;
  const QStringList parts = filter.split(QLatin1Char('|'));
  // A description without patterns after it is dropped: "A|*.a;*.b|B" gives the one pair A with
  // *.a and *.b.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
    out.append({parts[i], parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)});
  return out;
}

// One row ties a button's bit in the mask to Qt's button and to the modal result. MakeMessageBox
// reads it from mask to Qt and RealMessageDlg back from Qt to result, so a button needs its row
// for both ways.
struct TButtonMap {
  uint32_t Button;
  QMessageBox::StandardButton Qt;
  int Result;
};
const TButtonMap Buttons[] = {
    {mb::Yes, QMessageBox::Yes, mr::Yes},           {mb::No, QMessageBox::No, mr::No},
    {mb::OK, QMessageBox::Ok, mr::Ok},              {mb::Cancel, QMessageBox::Cancel, mr::Cancel},
    {mb::Abort, QMessageBox::Abort, mr::Abort},     {mb::Retry, QMessageBox::Retry, mr::Retry},
    {mb::Ignore, QMessageBox::Ignore, mr::Ignore},
    {mb::NoToAll, QMessageBox::NoToAll, mr::NoToAll}, {mb::YesToAll, QMessageBox::YesToAll, mr::YesToAll},
    {mb::Help, QMessageBox::Help, mr::Help},        {mb::Close, QMessageBox::Close, mr::Close},
};

int RealMessageDlg(const QString& text, TMsgDlgType type, uint32_t buttons) {
  const std::unique_ptr<QMessageBox> box = MakeMessageBox(text, type, buttons, QApplication::activeWindow());
  box->exec();
  const QMessageBox::StandardButton clicked = box->standardButton(box->clickedButton());
  for (const auto& b : Buttons)
    if ((buttons & b.Button) && b.Qt == clicked) return b.Result;
  // For a mask that names no button of the table MakeMessageBox shows a lone OK; that button is
  // not in the mask, so the loop passes it over and it is answered here.
  return clicked == QMessageBox::Ok ? mr::Ok : mr::Cancel;
}

TFileDialogResult RealFileDialog(const TFileDialogRequest& r, bool save) {
  const std::unique_ptr<QFileDialog> dialog = MakeFileDialog(r, save, QApplication::activeWindow());
  const QStringList filters = dialog->nameFilters();
  TFileDialogResult result;
  result.FilterIndex = r.FilterIndex;
  if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return result;
  result.Accepted = true;
  result.FileName = dialog->selectedFiles().first();
  // The place of the chosen text in the list, counted from 1, is the filter number returned: the
  // second entry is found at 1 and reported as 2. A text not found leaves the requested number.
  const qsizetype chosen = filters.indexOf(dialog->selectedNameFilter());
  if (chosen >= 0) result.FilterIndex = int(chosen) + 1;
  return result;
}

}  // namespace

std::unique_ptr<QMessageBox> MakeMessageBox(const QString& text, TMsgDlgType type, uint32_t buttons, QWidget* parent) {
  auto box = std::make_unique<QMessageBox>(parent);
  box->setWindowTitle(QApplication::applicationDisplayName());
  box->setText(text);
  switch (type) {
    case TMsgDlgType::Warning: box->setIcon(QMessageBox::Warning); break;
    case TMsgDlgType::Error: box->setIcon(QMessageBox::Critical); break;
    case TMsgDlgType::Information: box->setIcon(QMessageBox::Information); break;
    case TMsgDlgType::Confirmation: box->setIcon(QMessageBox::Question); break;
    case TMsgDlgType::Custom: break;
  }
  QMessageBox::StandardButtons set;
  for (const auto& b : Buttons)
    if (buttons & b.Button) set |= b.Qt;
  if (!set) set = QMessageBox::Ok;
  box->setStandardButtons(set);
  return box;
}

std::unique_ptr<QFileDialog> MakeFileDialog(const TFileDialogRequest& r, bool save, QWidget* parent) {
  auto dialog = std::make_unique<QFileDialog>(parent, r.Title, r.InitialDir);
  // Qt's own dialog matches the patterns in any letter case and speaks the program's language; a desktop's
  // dialog may match "*.zorbx" with case and miss "A.ZORBX".
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setFilter(dialog->filter() & ~QDir::CaseSensitive);
  dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Saving must accept a name that does not exist yet, opening only a file that does.
  dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  const QStringList filters = QtNameFilters(r.Filter);
  dialog->setNameFilters(filters);
  // The request counts from 1: number 2 picks filters[1]. Zero or a number past the end picks
  // nothing and leaves the dialog's own choice.
  if (r.FilterIndex >= 1 && r.FilterIndex <= filters.size()) dialog->selectNameFilter(filters[r.FilterIndex - 1]);
  if (!r.DefaultExt.isEmpty()) dialog->setDefaultSuffix(r.DefaultExt);
  if (!r.FileName.isEmpty()) dialog->selectFile(r.FileName);
  return dialog;
}

QString CaseInsensitivePattern(const QString& pattern) {
  QString out;
  bool inBracket = false;
  for (const QChar c : pattern) {
    if (c == QLatin1Char('[')) inBracket = true;
    else if (c == QLatin1Char(']')) inBracket = false;
    // A letter inside brackets stays as written, since a nested bracket would break the set:
    // "[ab]c" becomes "[ab][cC]". Digits, signs and letters without two cases also pass through.
    if (!inBracket && c.isLetter() && c.toLower() != c.toUpper()) {
      out += QLatin1Char('[');
      out += c.toLower();
      out += c.toUpper();
      out += QLatin1Char(']');
    } else {
      out += c;
    }
  }
  return out;
}

QStringList QtNameFilters(const QString& filter) {
  QStringList out;
  for (const auto& [description, patterns] : SplitFilter(filter)) {
    QStringList shown;
    for (const QString& p : patterns) shown << p.trimmed().toLower();
    // Qt reads the patterns from the last parentheses; the description may hold its own.
    out << description + QStringLiteral(" (") + shown.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return out;
}

bool FilterMatches(const QString& filter, int index, const QString& fileName) {
  const auto filters = SplitFilter(filter);
  if (index < 1 || index > filters.size()) return false;
  // Only the bare name is matched, and the expression covers it whole, so "*.c" takes "/x/A.C" but
  // not "a.cpp".
  const QString name = QFileInfo(fileName).fileName();
  for (const QString& p : filters[index - 1].second) {
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(p.trimmed()),
                                QRegularExpression::CaseInsensitiveOption);
    if (re.match(name).hasMatch()) return true;
  }
  return false;
}

int MessageDlg(const QString& text, TMsgDlgType type, uint32_t buttons, int helpContext) {
  if (GResponder) return GResponder->MessageDlg(text, type, buttons, helpContext);
  return RealMessageDlg(text, type, buttons);
}

int ShowModal(QDialog* dialog) {
  if (GResponder) return GResponder->ShowModal(dialog);
  const int r = dialog->exec();
  // Qt's Rejected is 0, which equals mr::None, so it is turned into Cancel (2); Accepted is 1 and
  // already equals mr::Ok.
  return r == QDialog::Rejected ? int(mr::Cancel) : r;
}

TFileDialogResult OpenFileDialog(const TFileDialogRequest& request) {
  return GResponder ? GResponder->OpenFile(request) : RealFileDialog(request, false);
}

TFileDialogResult SaveFileDialog(const TFileDialogRequest& request) {
  return GResponder ? GResponder->SaveFile(request) : RealFileDialog(request, true);
}

IDialogResponder* SetDialogResponder(IDialogResponder* responder) {
  IDialogResponder* previous = GResponder;
  GResponder = responder;
  return previous;
}

TScriptedResponder::TScriptedResponder() : FPrevious(SetDialogResponder(this)) {}
TScriptedResponder::~TScriptedResponder() { SetDialogResponder(FPrevious); }

int TScriptedResponder::MessageDlg(const QString& text, TMsgDlgType type, uint32_t buttons, int helpContext) {
  // The question is recorded before the queue is looked at, so one without an answer still shows
  // in Messages. Answers go out in the order they were added, one per question.
  Messages.push_back({text, type, buttons, helpContext});
  if (FMessageAnswers.empty()) {
    ++Unanswered;
    return mr::Cancel;
  }
  const int r = FMessageAnswers.front();
  FMessageAnswers.pop_front();
  return r;
}

int TScriptedResponder::ShowModal(QDialog* dialog) {
  Modals.push_back({dialog->objectName(), dialog->windowTitle()});
  if (FModalAnswers.empty()) {
    ++Unanswered;
    return mr::Cancel;
  }
  // Taken out of the queue before it runs: the answer may open another dialog, whose question then
  // gets the next answer instead of this one again.
  auto answer = std::move(FModalAnswers.front());
  FModalAnswers.pop_front();
  return answer(dialog);
}

TFileDialogResult TScriptedResponder::OpenFile(const TFileDialogRequest& request) {
  OpenRequests.push_back(request);
  if (FOpenAnswers.empty()) {
    ++Unanswered;
    // The requested filter number goes back unchanged, as when a user cancels the real dialog.
    return {false, QString(), request.FilterIndex};
  }
  TFileDialogResult r = FOpenAnswers.front();
  FOpenAnswers.pop_front();
  return r;
}

TFileDialogResult TScriptedResponder::SaveFile(const TFileDialogRequest& request) {
  SaveRequests.push_back(request);
  if (FSaveAnswers.empty()) {
    ++Unanswered;
    return {false, QString(), request.FilterIndex};
  }
  TFileDialogResult r = FSaveAnswers.front();
  FSaveAnswers.pop_front();
  return r;
}
