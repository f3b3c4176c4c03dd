#include "editor/shell/access_keys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QSet>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <vector>

QChar AccessKeyOf(const QString& text) {
  for (int i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != QLatin1Char('&')) continue;
    if (text[i + 1] == QLatin1Char('&')) {
      ++i;
      continue;
    }
    return text[i + 1].toLower();
  }
  return QChar();
}

namespace {


// The caption with a key no other caption uses, or the caption as it is when none of its letters is free.
QString WithFreeKey(const QString& text, QSet<QChar>& used) {
  std::vector<int> order;
  for (int i = 0; i < text.size(); ++i)
    if (text[i].isLetterOrNumber() && (i == 0 || !text[i - 1].isLetterOrNumber())) order.push_back(i);
  for (int i = 0; i < text.size(); ++i)
    if (text[i].isLetterOrNumber() && i > 0 && text[i - 1].isLetterOrNumber()) order.push_back(i);
  for (const int i : order) {
    const QChar key = text[i].toLower();
    if (used.contains(key)) continue;
    used.insert(key);
    return text.left(i) + QLatin1Char('&') + text.mid(i);
  }
  return text;
}

struct TCaption {
  QString Text;
  std::function<void(const QString&)> Set;
};

// The captions of the window that can carry a key: not those of windows inside it, not rich text.
std::vector<TCaption> Captions(QWidget* window) {
  std::vector<TCaption> captions;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (w->window() != window) continue;
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      // A tool button that shows only its icon has no caption to mark.
      if (auto* tool = qobject_cast<QToolButton*>(button); tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
        continue;
      if (button->text().trimmed().isEmpty()) continue;
      captions.push_back({button->text(), [button](const QString& t) { button->setText(t); }});
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
      if (!label->buddy() || label->text().trimmed().isEmpty()) continue;
      if (label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
        continue;
      captions.push_back({label->text(), [label](const QString& t) { label->setText(t); }});
    } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
      for (int i = 0; i < tabs->count(); ++i)
        if (!tabs->tabText(i).trimmed().isEmpty())
          captions.push_back({tabs->tabText(i), [tabs, i](const QString& t) { tabs->setTabText(i, t); }});
    }
  }
  return captions;
}

class TAccessKeyFilter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show)
      if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->isWindow()) GiveAccessKeys(dialog);
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void GiveAccessKeys(QWidget* window) {
  if (!window) return;
  std::vector<TCaption> captions = Captions(window);
  QSet<QChar> used;
  for (const TCaption& c : captions)
    if (const QChar key = AccessKeyOf(c.Text); !key.isNull()) used.insert(key);
  // The captions with the fewest letters choose first ("Save" before "Save the picture as…"): they have
  // the fewest to choose from.
  std::vector<TCaption*> open;
  for (TCaption& c : captions)
    if (!c.Text.contains(QLatin1Char('&'))) open.push_back(&c);
  auto letters = [](const QString& text) {
    QSet<QChar> distinct;
    for (const QChar c : text)
      if (c.isLetterOrNumber()) distinct.insert(c.toLower());
    return distinct.size();
  };
  std::stable_sort(open.begin(), open.end(),
                   [&](const TCaption* a, const TCaption* b) { return letters(a->Text) < letters(b->Text); });
  for (TCaption* c : open) {
    const QString marked = WithFreeKey(c->Text, used);
    if (marked != c->Text) c->Set(marked);
  }
}

void GiveDialogsAccessKeys(QObject* owner) {
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(new TAccessKeyFilter(owner));
}
