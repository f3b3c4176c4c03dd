/*
 * Keeps the state of the document root: default style sheet, unique names, frame order, picture
 * registry, change notices and content bounds. Construction and Clear give the settings, colour
 * scheme and style sheet the same defaults, the style text coming from one setting shared by all
 * canvases. Styles and bounds are handled one level deep through the direct children, while
 * shadows are refreshed down the whole tree. The frame list and the registry hold plain pointers
 * and own nothing they list.
 */
#include "engine/model/canvas.h"

#include "engine/model/geometry_routines.h"
#include "engine/model/object.h"
#include "platform/bitmap.h"
#include "platform/exception.h"
#include "platform/messages.h"
#include "platform/stream.h"
#include "platform/string_list.h"

#include <algorithm>
#include <utility>

namespace {

// Built on the first call from the built-in text. The reference lets SetDefaultDocumentCSS
// overwrite the one shared copy.
QString& DefaultCSSSetting() {
  static QString css = BuiltInDocumentCSS();
  return css;
}

// QChar::isDigit would also accept digits of other scripts; only 0 to 9 count as the number part
// of a name.
bool IsAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

}  // namespace

QString BuiltInDocumentCSS() {
  return QStringLiteral(
      "a { color:#0070C0 }\r\n"
      "\r\n"
      "p { line-height:1.2em; margin:0; padding:0 }\r\n"
      "h1,h2,h3 { line-height:1.2em; margin:0 0 0.5em 0; padding:0 }\r\n"
      "ul { margin:0 0 0 0.9em; padding:0 }\r\n"
      "ol { margin:0 0 0 1.2em; padding:0 }\r\n"
      "li { line-height:1.2em }\r\n");
}

QString DefaultDocumentCSS() { return DefaultCSSSetting(); }

// Existing canvases keep the text they were given when built and pick up the new one at their next
// Clear.
void SetDefaultDocumentCSS(const QString& ACSS) { DefaultCSSSetting() = ACSS; }

// ---- TVEKCanvas ----

TVEKCanvas::TVEKCanvas(TComponent* AOwner) : TVEKBase(AOwner) {
  // Objects outside the canvas rectangle stay visible.
  SetClipChildren(false);
  SetClipParent(false);
  FConfig = std::make_unique<TVEKCanvasConfig>();
  InitConfigDefaults();
  FCSS = std::make_unique<TStringList>();
  FColorScheme = std::make_unique<TVEKCanvasColorScheme>();
  SetDefaultColorScheme(*FColorScheme);
  FCSS->SetText(DefaultDocumentCSS());
  FCustomScripts = std::make_unique<TStringList>();
  FBackgroundImage = std::make_unique<TBitmap>();
  FBackgroundImageData = std::make_unique<TMemoryStream>();
  FBackgroundAudioData = std::make_unique<TMemoryStream>();
  // Owned through the component list, so DestroyComponents frees it and the raw pointer needs no
  // delete.
  FTemplates = new TVEKBase(this);
  FTemplates->SetVisible(false);
}

TVEKCanvas::~TVEKCanvas() {
  // Must come first: UnregisterImage returns at once on a canvas being destroyed, so dying objects
  // do not edit the registry.
  Destroying();
  // The objects go while the canvas is still whole: their destructors ask for their canvas.
  DestroyComponents();
  FTemplates = nullptr;
}

void TVEKCanvas::InitConfigDefaults() { ::InitConfigDefaults(*FConfig); }

void TVEKCanvas::Clear() {
  while (ControlsCount() > 0) delete Controls(ControlsCount() - 1);
  FImages.clear();
  FFrames.clear();
  FBackgroundColor = 0xFFFFFFFF;
  if (!FBackgroundImageName.isEmpty()) {
    UnregisterImage(FBackgroundImageData.get());
    FBackgroundImage->Clear(0x00000000);
    FBackgroundImageData->Clear();
    FTileBackgroundImage.reset();
    FBackgroundImageName.clear();
  }
  if (!FBackgroundAudioName.isEmpty()) {
    UnregisterImage(FBackgroundAudioData.get());
    FBackgroundAudioName.clear();
  }
  // An emptied document keeps no audio bytes either: they would be saved with the next document.
  FBackgroundAudioData->Clear();
  InitConfigDefaults();
  SetDefaultColorScheme(*FColorScheme);
  FCSS->SetText(DefaultDocumentCSS());
}

// An empty or free name comes back unchanged. For a taken "Text007" the loop reads 7, 07 and 007
// from the right, stops at the "t" with stem "Text" and n = 7, and the search starts at "Text7";
// leading zeros are not kept.
QString TVEKCanvas::FindUniqueName(const QString& AName) const {
  if (AName.isEmpty() || FindComponent(AName) == nullptr) return AName;
  QString stem = AName;
  Int64 n = 1;
  for (int j = AName.length(); j >= 2; --j) {
    if (!IsAsciiDigit(AName.at(j - 1))) {
      stem = AName.left(j);
      break;
    }
    bool ok = false;
    const int value = AName.mid(j - 1).toInt(&ok);
    // A run of digits too long for a 32-bit number keeps the value of the shorter run.
    if (ok) n = value;
  }
  return stem + QString::number(FirstFreeNumber(stem, n));
}

void TVEKCanvas::AddFrame(TVEKObject* AObject) {
  if (!FFrames.contains(AObject)) FFrames.append(AObject);
}

void TVEKCanvas::RemoveFrame(TVEKObject* AObject) { FFrames.removeAll(AObject); }

// The frame is taken out before the index is clamped, so Index counts the other frames. With A, B,
// C, placing A at 2 or at 5 gives B, C, A.
void TVEKCanvas::PlaceFrame(Integer Index, TVEKObject* AObject) {
  if (!AObject || Index < 0) return;
  FFrames.removeAll(AObject);
  FFrames.insert(std::min<qsizetype>(Index, FFrames.size()), AObject);
}

// On an empty list every index is bad, so first() is reached only when a frame exists. Moving 0 to
// 2 in A, B, C gives B, C, A, and the canvas takes B's size.
void TVEKCanvas::MoveFrame(Integer oldIndex, Integer newIndex) {
  const auto bad = [this](Integer i) { return i < 0 || i >= FFrames.size(); };
  if (bad(oldIndex)) throw EListError(SListIndexError(oldIndex));
  if (bad(newIndex)) throw EListError(SListIndexError(newIndex));
  FFrames.move(oldIndex, newIndex);
  TVEKObject* first = FFrames.first();
  SetSize(first->Width(), first->Height());
}

// The binary search relies on the list staying sorted without regard to case, so entries must be
// added here and not appended. A repeated name goes in front of its equals.
void TVEKCanvas::RegisterImage(const void* AImage, const QString& ImageName) {
  const auto at = std::lower_bound(FImages.begin(), FImages.end(), ImageName, [](const TImageEntry& e, const QString& n) {
    return QString::compare(e.Name, n, Qt::CaseInsensitive) < 0;
  });
  FImages.insert(at, TImageEntry{ImageName, AImage});
  FImagesChanged = true;
}

void TVEKCanvas::UnregisterImage(const void* AImage) {
  if (IsDestroying()) return;
  // The list is sorted by name, not by pointer, hence the linear search; one entry is removed per
  // call.
  const auto it =
      std::find_if(FImages.begin(), FImages.end(), [AImage](const TImageEntry& e) { return e.Image == AImage; });
  if (it != FImages.end()) FImages.erase(it);
  FImagesChanged = true;
}

void TVEKCanvas::DoDrawingChanged(TComponent* Sender) {
  // Tested before the hold, so a change made during an update or a paint is dropped and not
  // remembered for the release.
  if (!OnDrawingChanged || IsUpdating() || InPaintTo()) return;
  if (FDrawingChangesHeld > 0) {
    FDrawingChangedWhileHeld = true;
    return;
  }
  OnDrawingChanged(Sender);
}

// A release without a hold does nothing. After two holds the first release only lowers the count
// to 1; the second reaches 0 and reports.
void TVEKCanvas::ReleaseDrawingChanges() {
  if (FDrawingChangesHeld <= 0 || --FDrawingChangesHeld > 0) return;
  // The flag is cleared before the handler runs, so a hold begun inside the handler starts with
  // nothing pending.
  if (std::exchange(FDrawingChangedWhileHeld, false)) DoDrawingChanged(this);
}

void TVEKCanvas::DoStylesChanged(TVEKCanvasColorScheme* NewStyle) {
  if (IsLoading() || NewStyle == nullptr) return;
  for (TVEKObject* o : ChildObjects(*this)) o->StyleChanged(NewStyle);
}

void TVEKCanvas::UpdateEffects(TVEKBase* AObj) {
  TVEKBase* start = AObj ? AObj : this;
  // The canvas is no TVEKObject, so the cast gives null for it and the walk goes straight on to
  // its children.
  if (auto* o = dynamic_cast<TVEKObject*>(start)) {
    if (TVEKShadowEffect* shadow = o->GetShadowEffect()) shadow->UpdateParentEffects();
  }
  for (TVEKObject* child : ChildObjects(*start)) UpdateEffects(child);
}

TRectF TVEKCanvas::DoAutosize(bool AdjustSize) {
  TRectF r;
  QList<TVEKObject*> objects;
  for (TVEKObject* o : ChildObjects(*this)) objects.append(o);
  for (TVEKObject* o : objects) {
    const TRectF b = RotatedBounds(o->BoundsRectScaled(true), o->RotationAngle());
    // An empty r is replaced, not joined, so the starting rectangle does not stretch the result
    // towards the origin.
    r = (r.Width() <= 0 || r.Height() <= 0) ? b : UnionRect(r, b);
  }
  if (AdjustSize) {
    SetSize(r.Width(), r.Height());
    // All objects shift by the same amount, which keeps their layout. With bounds from (100, 50)
    // to (400, 250) the canvas becomes 300 x 200 and an object at (120, 80) moves to (20, 30).
    for (TVEKObject* o : objects) {
      const TPointF p = o->Position();
      o->SetPosition(TPointF(p.X - r.Left, p.Y - r.Top));
    }
  }
  return r;
}

void TVEKCanvas::DoCalcSize() {
  if (ControlsCount() > 0) {
    const TRectF old = FAutoSizeRect;
    FAutoSizeRect = DoAutosize(false);
    // The new bounds are stored before the call, so a handler that reads AutoSizeRect sees them.
    if (OnCanvasAutosize && !FAutoSizeRect.EqualsTo(old)) OnCanvasAutosize(this, old, FAutoSizeRect);
  } else {
    FAutoSizeRect = TRectF(0, 0, Width(), Height());
  }
}

void TVEKCanvas::SetScreenDPI(Integer Value) {
  if (Value == FScreenDPI) return;
  FScreenDPI = Value;
  Repaint();
}

void TVEKCanvas::SetBackgroundColor(TAlphaColor Value) {
  if (Value != FBackgroundColor) FBackgroundColor = Value;
}

void TVEKCanvas::SetTileBackgroundImage(TBitmap* Value) {
  // Resetting a unique_ptr to the pointer it already holds would free the bitmap and leave it
  // dangling, hence the test.
  if (Value != FTileBackgroundImage.get()) FTileBackgroundImage.reset(Value);
}
