#pragma once

// The dialogs and panels the screenshot tool shows. Each showcase makes its window with fixture data;
// a file in this folder registers its showcases with a static TShowcaseRegistration.

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

struct TShowcase {
  QString Name;
  // The window to photograph, made for the palette in effect; the tool owns it. Extra windows (a popup
  // opened from it) go into Popups and are photographed too, owned by the window.
  std::function<QWidget*(std::vector<QWidget*>& Popups)> Make;
};

std::vector<TShowcase>& Showcases();

struct TShowcaseRegistration {
  TShowcaseRegistration(QString name, std::function<QWidget*(std::vector<QWidget*>&)> make) {
    Showcases().push_back({std::move(name), std::move(make)});
  }
};
