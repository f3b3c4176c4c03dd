#pragma once

// The replaceable services the dialogs use beside the shell's message boxes, modal run and file dialogs
// (dialog_seams.h) and its open and browser routines (shell_routines.h): the three message forms and the
// folder dialog. Tests answer the folder dialog from a script as they answer the others.

#include <QString>

#include <functional>

// Yes/No with the question mark; true for Yes.
bool AskYesNo(const QString& text, int helpContext = 0);
// An error with OK.
void ShowErrorMessage(const QString& text);
// A plain message with OK.
void ShowPlainMessage(const QString& text);

// The chosen folder; empty when the user cancelled.
QString SelectFolderDialog(const QString& title, const QString& initialDir);
// Replaces the folder dialog (empty restores the real one); returns the previous replacement.
using TFolderDialogAnswer = std::function<QString(const QString& title, const QString& initialDir)>;
TFolderDialogAnswer SetFolderDialogAnswer(TFolderDialogAnswer answer);
