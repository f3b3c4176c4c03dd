/*
 * Composes a light or a dark palette and installs it together with the Fusion style. ShellPalette
 * has no side effects, while ApplyShellStyle changes the whole application and can be called again
 * to switch the look.
 */
#include "editor/dialogs/kit_style.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>

QPalette ShellPalette(bool dark) {
  QPalette p;
  if (!dark) {
    p.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
    p.setColor(QPalette::WindowText, QColor(0x20, 0x20, 0x20));
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, QColor(0xF5, 0xF5, 0xF5));
    p.setColor(QPalette::Text, QColor(0x20, 0x20, 0x20));
    p.setColor(QPalette::Button, QColor(0xE8, 0xE8, 0xE8));
    p.setColor(QPalette::ButtonText, QColor(0x20, 0x20, 0x20));
    p.setColor(QPalette::Highlight, QColor(0x00, 0x78, 0xD4));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xE1));
    p.setColor(QPalette::ToolTipText, Qt::black);
    p.setColor(QPalette::PlaceholderText, QColor(0x80, 0x80, 0x80));
  } else {
    p.setColor(QPalette::Window, QColor(0x2B, 0x2B, 0x2B));
    p.setColor(QPalette::WindowText, QColor(0xE8, 0xE8, 0xE8));
    p.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
    p.setColor(QPalette::AlternateBase, QColor(0x26, 0x26, 0x26));
    p.setColor(QPalette::Text, QColor(0xE8, 0xE8, 0xE8));
    p.setColor(QPalette::Button, QColor(0x3A, 0x3A, 0x3A));
    p.setColor(QPalette::ButtonText, QColor(0xE8, 0xE8, 0xE8));
    p.setColor(QPalette::Highlight, QColor(0x26, 0x8B, 0xE8));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, QColor(0x3A, 0x3A, 0x3A));
    p.setColor(QPalette::ToolTipText, QColor(0xE8, 0xE8, 0xE8));
    p.setColor(QPalette::PlaceholderText, QColor(0x90, 0x90, 0x90));
    // Links stay readable on the dark ground.
    p.setColor(QPalette::Link, QColor(0x6C, 0xB8, 0xFF));
    p.setColor(QPalette::LinkVisited, QColor(0xC0, 0x9C, 0xFF));
  }
  // Setting a colour without naming a group writes the active, inactive and disabled groups alike,
  // so this greying must follow the colours above; done earlier, it would be overwritten.
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(QPalette::Disabled, role, dark ? QColor(0x80, 0x80, 0x80) : QColor(0xA0, 0xA0, 0xA0));
  return p;
}

void ApplyShellStyle(bool dark) {
  // The application takes ownership of the new style object, so nothing here deletes it.
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  // Widgets are told of the new palette by change events; the padlock buttons rely on these to
  // redraw their icons in the new text colour.
  QApplication::setPalette(ShellPalette(dark));
}
