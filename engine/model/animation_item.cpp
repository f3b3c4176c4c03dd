#include "engine/model/animation_item.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

int AnimationKindPriority(TAnimationKind kind) {
  switch (kind) {
    case TAnimationKind::MoveBy: return 0;
    case TAnimationKind::RotateBy: return 1;
    case TAnimationKind::ScaleBy: return 2;
    case TAnimationKind::FadeIn:
    case TAnimationKind::FadeOut: return 3;
    case TAnimationKind::Show: return 4;
    case TAnimationKind::Hide: return 5;
    case TAnimationKind::FillColor: return 6;
    case TAnimationKind::StrokeColor: return 7;
    default: return int(kind);
  }
}

namespace {

// Case is folded before collating, so the order ignores case whatever the collation back end supports.
int CompareTriggers(const QCollator& collator, const QString& a, const QString& b) {
  if (a.compare(b, Qt::CaseInsensitive) == 0) return 0;
  return collator.compare(a.toCaseFolded(), b.toCaseFolded());
}

int Compare(const QCollator& collator, const TVEKAnimationItem& a, const TVEKAnimationItem& b) {
  if (a.Scope != b.Scope) return int(a.Scope) < int(b.Scope) ? -1 : 1;
  if (int t = CompareTriggers(collator, a.Trigger, b.Trigger); t != 0) return t;
  return AnimationKindPriority(a.Kind) - AnimationKindPriority(b.Kind);
}

QCollator UserCollator() {
  QCollator collator{QLocale()};
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  return collator;
}

}  // namespace

int CompareAnimationItems(const TVEKAnimationItem& a, const TVEKAnimationItem& b) {
  return Compare(UserCollator(), a, b);
}

void SortAnimationItems(QList<TVEKAnimationItem*>& items) {
  if (items.size() < 2) return;
  const QCollator collator = UserCollator();
  std::stable_sort(items.begin(), items.end(), [&](const TVEKAnimationItem* a, const TVEKAnimationItem* b) {
    return Compare(collator, *a, *b) < 0;
  });
}

QString FrameSequenceKey(const TVEKAnimationItem& item) {
  // Computed wide and capped so that the key keeps its eight digits and its text order.
  const qint64 position = std::clamp<qint64>(qint64(item.Index) * 1000, 0, 0xFFFFFFFFLL);
  QString key = item.Scope == TAnimationScope::FrameIn ? QStringLiteral("E") : QStringLiteral("X");
  key += QStringLiteral("%1").arg(quint64(position), 8, 16, QLatin1Char('0')).toUpper();
  key += item.StartWithPrev ? QLatin1Char('1') : QLatin1Char('0');
  return key;
}
