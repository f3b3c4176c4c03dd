#pragma once

// Collapsible sections of panels: a heading whose first character is "▼" (expanded, tag 1) or "▶"
// (collapsed, tag 0), and the one routine that stacks a panel's controls: each shown control goes under
// the previous one (its top margin after the previous one's bottom margin), full width less its own side
// margins; hidden controls stay hidden and out of the stack.

#include <QLabel>
#include <QList>
#include <QMargins>

#include <functional>

// The text starts with its mark ("▼Fill"); the mark is replaced, not added.
class TSectionHeading : public QLabel {
 public:
  explicit TSectionHeading(const QString& text, QWidget* parent = nullptr, bool expanded = true);
  bool Expanded() const;
  // Through SetSectionExpanded; no event.
  void SetExpanded(bool expanded);
  // The section it opens and closes (shown or hidden with it).
  void SetSection(QWidget* section);
  QWidget* Section() const { return FSection; }

  // After a click toggled it.
  std::function<void(TSectionHeading*)> OnToggle;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QWidget* FSection = nullptr;
};

struct TStackEntry {
  QWidget* Control;
  QMargins Margins;
};

// Stacks the entries inside width from top; hidden ones are skipped. Returns the height the stack takes.
int StackControls(const QList<TStackEntry>& entries, int width, int top = 0);
// The stack of a heading's section follows the heading's state.
void ApplySectionState(TSectionHeading* heading);
