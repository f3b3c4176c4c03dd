#pragma once

// The window most panel showcases photograph: the panel in a row that fills it, beside a document view
// whose selection the panel shows. The view belongs to the window and stays hidden unless a showcase adds
// it to the row and shows it.

#include "editor/editing/document_view.h"

#include <QHBoxLayout>
#include <QSize>
#include <QString>
#include <QWidget>

#include <utility>

template <typename TPanel>
struct TPanelWindow {
  QWidget* Window;
  QHBoxLayout* Row;
  TfrmVIEW* View;
  TPanel* Panel;
};

// A window named name (its title too) of window pixels, a view of view pixels, and TPanel made with the
// window as its parent and panelArgs after it.
template <typename TPanel, typename... TArgs>
TPanelWindow<TPanel> MakePanelWindow(const QString& name, QSize view, QSize window, TArgs&&... panelArgs) {
  auto* w = new QWidget;
  w->setObjectName(name);
  w->setWindowTitle(name);
  auto* row = new QHBoxLayout(w);
  row->setContentsMargins(0, 0, 0, 0);
  TfrmVIEW* v = TfrmVIEW::CreateSize(nullptr, view.width(), view.height(), 96, QString());
  v->setParent(w);
  v->hide();
  auto* panel = new TPanel(w, std::forward<TArgs>(panelArgs)...);
  row->addWidget(panel);
  w->resize(window);
  return {w, row, v, panel};
}
