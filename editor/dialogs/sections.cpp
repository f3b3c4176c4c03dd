/*
 * Opens and closes a section from a clickable heading, and lays shown controls out in a column.
 * The heading has no flag of its own: its widget tag holds the state. A left click released inside
 * the label flips it, shows or hides the section and only then runs OnToggle, so a callback sees
 * the new state.
 */
#include "editor/dialogs/sections.h"

#include "editor/shell/shell_routines.h"

#include <QMouseEvent>

TSectionHeading::TSectionHeading(const QString& text, QWidget* parent, bool expanded) : QLabel(text, parent) {
  setCursor(Qt::PointingHandCursor);
  SetExpanded(expanded);
}

bool TSectionHeading::Expanded() const { return WidgetTag(this) == 1; }

void TSectionHeading::SetExpanded(bool expanded) {
  SetSectionExpanded(this, expanded);
  ApplySectionState(this);
}

void TSectionHeading::SetSection(QWidget* section) {
  FSection = section;
  // A heading built collapsed had no section to hide yet, so the state is applied again here.
  ApplySectionState(this);
}

void TSectionHeading::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
  SetExpanded(!Expanded());
  if (OnToggle) OnToggle(this);
}

void ApplySectionState(TSectionHeading* heading) {
  if (heading->Section()) heading->Section()->setVisible(heading->Expanded());
}

// Uses each control's present height, so heights must be set beforehand. Two controls 20 high with
// margins 4 above and 2 below, stacked from 0, land at 4 and 30 and give 52; a hidden one between
// them leaves no gap.
int StackControls(const QList<TStackEntry>& entries, int width, int top) {
  int y = top;
  for (const TStackEntry& e : entries) {
    if (!e.Control || e.Control->isHidden()) continue;
    y += e.Margins.top();
    const int h = e.Control->height();
    e.Control->setGeometry(e.Margins.left(), y, std::max(0, width - e.Margins.left() - e.Margins.right()), h);
    y += h + e.Margins.bottom();
  }
  return y - top;
}
