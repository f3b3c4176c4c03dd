/*
 * Gives editing tests a small drawing to work on and two ways to see what happened to it. The
 * fixture builds the canvas, then the selection on it, then the undo stack, and turns both
 * selection events into text lines in a log that tests clear just before the step they check.
 * Snapshot flattens the canvas and its object tree into ordered lists, so that two states compare
 * with == and print readably when they differ. The selection works on the canvas by plain pointer
 * and must go before it.
 */
#pragma once

// A canvas with a selection and an undo stack on a private file, and snapshots of everything an undo
// step may touch, for comparing a drawing before and after a replay.

#include "editor/editing/selection.h"
#include "editor/editing/undo_file.h"
#include "editor/editing/undo_stack.h"
#include "engine/format/object_state.h"
#include "engine/model/canvas.h"
#include "engine/model/object.h"
#include "platform/bitmap.h"
#include "platform/stream.h"
#include "platform/string_list.h"
#include "support/object_state_probe.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace zbtest {

// What the events of a selection reported, in order.
struct TSelectionLog {
  QStringList Events;  // "changed <scope>", "action <code> <x> <y>"
  // Counted apart from Events, so clearing that list does not reset it.
  int Changed = 0;
  // Keeps the order and drops the selection changes, so tests can compare exact action sequences
  // without depending on how often the selection reported a change.
  QStringList Actions() const {
    QStringList a;
    for (const QString& e : Events)
      if (e.startsWith(QLatin1String("action"))) a.append(e);
    return a;
  }
};

// The event handlers capture this. The unique_ptr members and the declared destructor keep the
// struct from being copied or moved, so the captured address stays valid.
struct TEditing {
  std::unique_ptr<TVEKCanvas> Canvas = std::make_unique<TVEKCanvas>(nullptr);
  std::unique_ptr<TVEKSelection> Selection;
  TSelectionLog Log;

  // Pass false for a selection without an undo stack; Stack() must not be used then, as it
  // dereferences the stack.
  explicit TEditing(bool WithStack = true) {
    Canvas->SetSize(800, 600);
    Selection = std::make_unique<TVEKSelection>(nullptr, Canvas.get());
    if (WithStack)
      Selection->SetUndoStack(
          std::make_unique<TVEKUndoStack>(Selection.get(), NewPrivateTempFileName(QStringLiteral("undo-test-"), {})));
    // The handlers are connected last, so nothing from the setup above reaches the log.
    Selection->OnSelectionChanged = [this](TVEKSelection*, Word scope) {
      ++Log.Changed;
      Log.Events.append(QStringLiteral("changed %1").arg(scope));
    };
    // An action 4 with the point (0, 1) is logged as "action 4 0 1".
    Selection->OnSelectionAction = [this](TVEKSelection*, Word action, const TPoint& data) {
      Log.Events.append(QStringLiteral("action %1 %2 %3").arg(action).arg(data.X).arg(data.Y));
    };
  }
  // Without these resets the members would go in reverse order, the log first, and an event sent
  // while the selection is torn down would write to a destroyed list.
  ~TEditing() {
    Selection.reset();
    Canvas.reset();
  }

  TVEKUndoStack& Stack() { return *Selection->UndoStack(); }

  template <typename T>
  T* Make(const QString& name, TFmxObject* parent = nullptr, TRectF bounds = TRectF(10, 10, 110, 60)) {
    // The canvas is passed as owner, and the fixture never deletes the object itself. Without a
    // parent argument the object stays where its constructor put it.
    auto* o = new T(Canvas.get());
    o->SetName(name);
    if (parent) o->SetParent(parent);
    // Turns the corners into a position and a size: the default rectangle gives 100 x 50 at (10,
    // 10).
    o->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    return o;
  }

  // Null if no component has the name, or if the one found is not a drawing object.
  TVEKObject* Find(const QString& name) const { return dynamic_cast<TVEKObject*>(Canvas->FindComponent(name)); }

  QStringList SelectedNames() const {
    QStringList names;
    for (const TVEKObject* o : Selection->Objects()) names.append(o->Name());
    return names;
  }

  // Replaces the selection whatever it was before. The events this causes are logged like others,
  // so clear the log afterwards if they should not count.
  void Select(std::initializer_list<TVEKObject*> objects) {
    Selection->ClearSelection(true);
    for (TVEKObject* o : objects) Selection->AddOrRemoveObject(o, false);
  }
};

// Everything about a drawing that undo restores: every object (class, parent, order, full state), the
// frames list, the background and the colour scheme.
struct TDrawingSnapshot {
  QStringList Objects;  // "name class parent index" in tree order
  // Runs parallel to Objects: entry i is the state of object i.
  QList<QByteArray> States;
  QStringList Frames;
  QStringList Canvas;

  bool operator==(const TDrawingSnapshot& o) const {
    return Objects == o.Objects && States == o.States && Frames == o.Frames && Canvas == o.Canvas;
  }
};

// GoogleTest finds this by its name and argument type when a comparison fails, so it has to stay
// in the namespace of the struct.
inline void PrintTo(const TDrawingSnapshot& s, std::ostream* os) {
  *os << s.Objects.join(QStringLiteral("; ")).toStdString() << " | frames " << s.Frames.join(',').toStdString()
      << " | " << s.Canvas.join(',').toStdString();
  for (const QByteArray& b : s.States) *os << "\n  " << b.toHex().toStdString();
}

inline TDrawingSnapshot Snapshot(const TVEKCanvas& canvas) {
  TDrawingSnapshot s;
  // A std::function, because the lambda calls itself for the children. Each parent is recorded
  // before its children, and siblings in their order.
  const std::function<void(const TControl&)> walk = [&](const TControl& parent) {
    for (TVEKObject* o : ChildObjects(parent)) {
      // Null for objects lying directly on the canvas, which are written with "-" as parent.
      const auto* p = dynamic_cast<const TVEKObject*>(o->Parent());
      s.Objects.append(QStringLiteral("%1 %2 %3 %4").arg(o->Name(), o->ClassName(), p ? p->Name() : QStringLiteral("-"))
                           .arg(o->Index()));
      s.States.append(StateOf(o));
      walk(*o);
    }
  };
  walk(canvas);
  for (const TVEKObject* f : canvas.Frames()) s.Frames.append(f->Name());
  const TVEKCanvasColorScheme& c = *canvas.ColorScheme();
  // The values carry no labels and are compared by position, so both snapshots must list them in
  // this same order.
  s.Canvas << QString::number(canvas.Width()) << QString::number(canvas.Height())
           << QString::number(canvas.BackgroundColor(), 16) << QString::number(int(canvas.BackgroundMode()))
           << QString::number(canvas.BackgroundSize()) << QString::number(canvas.BackgroundDistance())
           << QString::number(canvas.BackgroundOpacity()) << canvas.BackgroundImageName()
           << QString::fromLatin1(canvas.BackgroundImageData()->Bytes().toHex())
           << QString::number(canvas.BackgroundImage()->Width()) << canvas.BackgroundAudioName()
           << QString::fromLatin1(canvas.BackgroundAudioData()->Bytes().toHex())
           << QString::number(canvas.BackgroundAudioVolume()) << QString::number(int(canvas.BackgroundAudioStart()))
           << QString::number(canvas.BackgroundAudioLoop()) << QString::number(c.BackgroundColor, 16);
  for (const TVEKCanvasStyleset& set : c.Stylesets)
    s.Canvas << QStringLiteral("%1/%2/%3/%4/%5")
                    .arg(set.FillColor, 0, 16)
                    .arg(int(set.Kind))
                    .arg(set.Color, 0, 16)
                    .arg(set.Thickness)
                    .arg(int(set.Dash));
  s.Canvas << c.BodyFont << c.HeadingFont << QString::number(c.BodySize) << QString::number(c.HeadingSize)
           << QString::number(c.BodyColor) << QString::number(c.HeadingColor) << QString::number(c.BodyWeight)
           << QString::number(c.HeadingWeight) << QString::number(c.BodyUppercase)
           << QString::number(c.HeadingUppercase);
  QStringList images;
  for (const TVEKCanvas::TImageEntry& e : canvas.Images()) images.append(e.Name);
  // Joined into a single entry, so images "a" and "b" give "a/b" and the order counts too.
  s.Canvas << images.join('/');
  return s;
}

inline QByteArray PngBytes(int w, int h, QRgb color) {
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(color);
  QByteArray bytes;
  // EXPECT and not ASSERT, since ASSERT returns without a value and cannot be used in a function
  // that returns bytes. After a failure the test goes on with whatever bytes holds.
  EXPECT_TRUE(TBitmapCodecManager::EncodeImage(image, QStringLiteral("png"), bytes));
  return bytes;
}

}  // namespace zbtest
