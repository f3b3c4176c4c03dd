#pragma once

// Minimal forms of the four format panels: only what the main
// window touches, so that the window can be built and tested before the panels themselves. The full forms
// replace these behind the same members.

#include "platform/types.h"

#include <QLabel>
#include <QObject>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class TVEKCanvas;

// Base of the four format panels of the tools panel (minimal form: a labelled placeholder).
class TFormatPanelStandIn : public QWidget {
 public:
  TFormatPanelStandIn(const QString& objectName, const QString& caption, QWidget* parent);
  virtual void Init() {}
};

// The picture panel.
class TfrmFormatFrame : public TFormatPanelStandIn {
 public:
  explicit TfrmFormatFrame(QWidget* parent = nullptr);
};

// The animations panel: its details area.
class TfrmFormatAni : public TFormatPanelStandIn {
 public:
  explicit TfrmFormatAni(QWidget* parent = nullptr);

  double DetailsHeight() const { return FDetailsHeight; }
  void SetDetailsHeight(double h) { FDetailsHeight = h; }

 private:
  double FDetailsHeight = 0;
};
