#pragma once

// The shell's message boxes, modal runs and file dialogs, each one routine that a test can answer from a
// script. The scripted responder records exactly what was asked, so tests check the texts.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QDialog;
class QFileDialog;
class QMessageBox;
class QWidget;

enum class TMsgDlgType : uint8_t { Warning, Error, Information, Confirmation, Custom };

// Buttons of a message box, as a set.
namespace mb {
enum : uint32_t {
  Yes = 1u << 0, No = 1u << 1, OK = 1u << 2, Cancel = 1u << 3, Abort = 1u << 4, Retry = 1u << 5,
  Ignore = 1u << 6, All = 1u << 7, NoToAll = 1u << 8, YesToAll = 1u << 9, Help = 1u << 10, Close = 1u << 11,
};
}
// Modal results.
namespace mr {
enum : int {
  None = 0, Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7, Close = 8, Help = 9,
  All = 12, NoToAll = 13, YesToAll = 14,
};
}

struct TFileDialogRequest {
  QString Title;
  QString Filter;       // "Description|*.a;*.b|Description|*.c"
  int FilterIndex = 1;  // the first filter is 1
  QString InitialDir;
  QString FileName;
  QString DefaultExt;   // without the dot
};

struct TFileDialogResult {
  bool Accepted = false;
  QString FileName;
  int FilterIndex = 1;
};

class IDialogResponder {
 public:
  virtual ~IDialogResponder() = default;
  virtual int MessageDlg(const QString& text, TMsgDlgType type, uint32_t buttons, int helpContext) = 0;
  virtual int ShowModal(QDialog* dialog) = 0;
  virtual TFileDialogResult OpenFile(const TFileDialogRequest& request) = 0;
  virtual TFileDialogResult SaveFile(const TFileDialogRequest& request) = 0;
};

// The routines the shell calls. Without an installed responder they show the real dialogs.
int MessageDlg(const QString& text, TMsgDlgType type, uint32_t buttons, int helpContext = 0);
// The dialog's modal result; closing it without a result counts as Cancel.
int ShowModal(QDialog* dialog);
TFileDialogResult OpenFileDialog(const TFileDialogRequest& request);
TFileDialogResult SaveFileDialog(const TFileDialogRequest& request);
// Installs a responder (not owned; nullptr restores the real dialogs); returns the previous one.
IDialogResponder* SetDialogResponder(IDialogResponder* responder);

// The real message box and file dialog as the routines above show them, not yet shown.
std::unique_ptr<QMessageBox> MakeMessageBox(const QString& text, TMsgDlgType type, uint32_t buttons, QWidget* parent);
std::unique_ptr<QFileDialog> MakeFileDialog(const TFileDialogRequest& request, bool save, QWidget* parent);

// A pipe filter as Qt's name filters ("Description (*.a *.b)"), the patterns in small letters as the file
// dialog shows them ("*.zorbX" -> "*.zorbx"); the file dialog matches them in any letter case.
QStringList QtNameFilters(const QString& filter);
// "*.zorbX" -> "*.[zZ][oO][rR][bB][xX]", for a listing that matches with case.
QString CaseInsensitivePattern(const QString& pattern);
// Whether the file name matches filter number index (1 = first) of a pipe filter, in any letter case.
bool FilterMatches(const QString& filter, int index, const QString& fileName);

// Answers from a script and records every question while it lives. A question with no answer left is
// answered Cancel (or not accepted) and counted in Unanswered.
class TScriptedResponder : public IDialogResponder {
 public:
  struct TMessage {
    QString Text;
    TMsgDlgType Type;
    uint32_t Buttons;
    int HelpContext;
  };
  struct TModal {
    QString ObjectName;
    QString Title;
  };

  TScriptedResponder();
  ~TScriptedResponder() override;
  TScriptedResponder(const TScriptedResponder&) = delete;
  TScriptedResponder& operator=(const TScriptedResponder&) = delete;

  void AnswerMessage(int result) { FMessageAnswers.push_back(result); }
  // The answer may act on the dialog first (fill its fields) and returns the modal result.
  void AnswerModal(std::function<int(QDialog*)> answer) { FModalAnswers.push_back(std::move(answer)); }
  void AnswerModal(int result) {
    FModalAnswers.push_back([result](QDialog*) { return result; });
  }
  void AnswerOpen(TFileDialogResult result) { FOpenAnswers.push_back(std::move(result)); }
  void AnswerSave(TFileDialogResult result) { FSaveAnswers.push_back(std::move(result)); }

  int MessageDlg(const QString& text, TMsgDlgType type, uint32_t buttons, int helpContext) override;
  int ShowModal(QDialog* dialog) override;
  TFileDialogResult OpenFile(const TFileDialogRequest& request) override;
  TFileDialogResult SaveFile(const TFileDialogRequest& request) override;

  std::vector<TMessage> Messages;
  std::vector<TModal> Modals;
  std::vector<TFileDialogRequest> OpenRequests;
  std::vector<TFileDialogRequest> SaveRequests;
  int Unanswered = 0;

 private:
  std::deque<int> FMessageAnswers;
  std::deque<std::function<int(QDialog*)>> FModalAnswers;
  std::deque<TFileDialogResult> FOpenAnswers;
  std::deque<TFileDialogResult> FSaveAnswers;
  IDialogResponder* FPrevious;
};
