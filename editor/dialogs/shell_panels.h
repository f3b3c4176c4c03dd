#pragma once

// Minimal forms of the four format panels: only what the main
// window touches, so that the window can be built and tested before the panels themselves. The full forms
// replace these behind the same members.

#include "editor/dialogs/format_ani.h"
#include "platform/geometry.h"
#include "platform/types.h"

#include <QLabel>
#include <QObject>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class TComponent;
class TStringList;
class TVEKCanvas;
class TVEKSelection;
class TfrmVIEW;

// Base of the four format panels of the tools panel (minimal form: a labelled placeholder).
class TFormatPanelStandIn : public QWidget {
 public:
  TFormatPanelStandIn(const QString& objectName, const QString& caption, QWidget* parent);
  // Loads the panel from the view (nullptr: none); counted here, done by the full panels.
  void Init(TfrmVIEW* Source = nullptr) {
    ++InitCalls;
    AView = Source;
  }
  void UpdateControls(TComponent* = nullptr) { ++UpdateControlsCalls; }

  TfrmVIEW* AView = nullptr;
  int InitCalls = 0;
  int UpdateControlsCalls = 0;
};

// The picture panel.
class TfrmFormatFrame : public TFormatPanelStandIn {
 public:
  explicit TfrmFormatFrame(QWidget* parent = nullptr);

  // A new picture size (0, 0, width, height) typed into the panel.
  std::function<void(QObject* Sender, TRectF& NewRect)> OnSizeChanged;
};
