// Painting of every object: its own content, the outline of a selected object's parents, and the editor's
// marks over the children (hidden-object icon, frame number, animation badges). The marks belong to the live
// view only: previews and paint-to leave them out.

#include "engine/model/animation_item.h"
#include "engine/model/bitmap_routines.h"
#include "engine/model/canvas.h"
#include "engine/model/editor_marks.h"
#include "engine/model/object.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/exception.h"

#include <algorithm>
#include <memory>

namespace {

constexpr TAlphaColor kSelectedParent = 0xFF00FF00;
constexpr TAlphaColor kEntryBadge = 0xFFF7960E;
constexpr TAlphaColor kExitBadge = 0xFF7AF676;
constexpr TAlphaColor kBlack = 0xFF000000;
constexpr TAlphaColor kWhite = 0xFFFFFFFF;
const QString kBadgeFont = QStringLiteral("Segoe UI");

// The hidden-object icon, loaded on first use and shared by every object. A missing picture leaves the
// icon empty rather than failing the paint.
const TBitmap& HiddenObjectIcon() {
  static const std::unique_ptr<TBitmap> icon = [] {
    try {
      return LoadResourceBitmap(QStringLiteral("VEKDISPLAY_NONE"));
    } catch (const Exception&) {
      return std::make_unique<TBitmap>();
    }
  }();
  return *icon;
}


void SetBadgeFont(TCanvas* canvas, Single size) {
  canvas->Font().SetFamily(kBadgeFont);
  canvas->Font().SetSize(size);
  canvas->Font().SetStyle(0);
}

}  // namespace

Single TVEKObject::ScreenFactor() const {
  const TVEKCanvas* canvas = GetBase();
  if (!canvas) return 1;
  const Single own = AbsoluteScale().X;
  const Single zoom = canvas->Scale().X;
  if (own == 0 || zoom == 0) return 1;
  return (1 / own) * (Single(canvas->ScreenDPI()) / 96) * (canvas->AbsoluteScale().X / zoom);
}

bool TVEKObject::IsPreview(const TPaintContext& Context) const {
  if (Context.Preview) return true;
  const TVEKCanvas* canvas = GetBase();
  return canvas && canvas->PaintingPreview();
}

bool TVEKObject::PaintsEditorMarks(const TPaintContext& Context) const {
  return !Context.PaintTo && !IsPreview(Context);
}

bool TVEKObject::CentredAnimationBadge(Single&) const { return false; }

void TVEKObject::Paint(const TPaintContext& Context) {
  TCanvas* canvas = Context.Canvas;
  if (!canvas) return;
  // A hidden object is painted in the editor and left out of previews.
  if (Display() || !IsPreview(Context)) PaintObject(Context);
  if (!PaintsEditorMarks(Context) || !SelectedParent()) return;

  TStateScope state(*canvas);
  const Single a = AbsoluteScale().X != 0 ? AbsoluteScale().X : 1;
  TRectF r = LocalRect();
  r.Inflate(-4 / a, -4 / a);
  TStrokeBrush& stroke = canvas->Stroke();
  stroke.SetKind(TBrushKind::Solid);
  stroke.SetDash(TStrokeDash::Solid);
  stroke.SetThickness(8 / a);
  stroke.SetColor(kSelectedParent);
  canvas->DrawRect(r, 4, 4, TCorners::All(), 0.4f);
}

void TVEKObject::PaintChildren(const TPaintContext& Context) {
  TCanvas* canvas = Context.Canvas;
  const bool marks = !AnimationStack().isEmpty() || IsFrame() || !Display();
  if (!canvas || !marks || !PaintsEditorMarks(Context)) {
    TVEKBase::PaintChildren(Context);
    return;
  }
  {
    // Back to the object's own state afterwards: the marks are neither clipped nor transformed by what the
    // children left.
    TStateScope children(*canvas);
    TVEKBase::PaintChildren(Context);
  }

  const TRectF local = LocalRect();
  const Single s = ScreenFactor();

  if (!Display()) {
    if (const TBitmap& icon = HiddenObjectIcon(); !icon.IsEmpty()) {
      TRectF area = local;
      area.Inflate(-local.Width() / 8, -local.Height() / 8);
      canvas->DrawBitmap(icon, icon.BoundsF(), icon.BoundsF().FitInto(area), 0.5f, false);
    }
  }

  if (IsFrame()) {
    const TVEKCanvas* base = GetBase();
    if (base && base->Frames().size() > 1) {
      TStateScope state(*canvas);
      const QList<TVEKObject*>& frames = base->Frames();
      int k = 0;
      for (int j = 0; j < frames.size(); ++j) {
        if (frames[j] != this) continue;
        TRectF r(0, 0, std::min(Width(), 23 * s), std::min(Height(), 23 * s));
        if (k > 0) r.Offset(k * r.Width(), 0);
        ++k;
        canvas->Stroke().SetKind(TBrushKind::Solid);
        canvas->Stroke().SetThickness(1);
        canvas->Fill().SetKind(TBrushKind::Solid);
        canvas->Fill().SetColor(kEditorBlue);
        canvas->FillEllipse(r, Enabled() ? Opacity() : DisabledOpacity());
        // The text keeps its screen size at every zoom, like the badge.
        SetBadgeFont(canvas, std::min(0.7f * r.Height(), 16 * s));
        canvas->Fill().SetColor(kWhite);
        r.Offset(0, -s);
        canvas->FillText(r, QString::number(j + 1), false, Context.Opacity, TTextAlign::Center, TTextAlign::Center);
      }
    }
  }

  if (!AnimationStack().isEmpty() && !Animating()) {
    TStateScope state(*canvas);
    for (const TVEKAnimationItem* item : AnimationStack()) {
      if (item->Scope != TAnimationScope::FrameIn && item->Scope != TAnimationScope::FrameOut) continue;
      QString text = QString::number(qint64(item->Index) + 1);
      // "+": the step starts together with the previous one.
      if (item->Index > 0 && item->StartWithPrev) text.prepend(QLatin1Char('+'));
      // The badge grows to its number (a project of thousands of steps), a corner one no wider than its
      // object.
      Single dy = 0;
      const bool centred = CentredAnimationBadge(dy);
      const Single high = centred ? 16 * s : std::min(Height(), 16 * s);
      SetBadgeFont(canvas, std::min(0.75f * high, 12 * s));
      const Single wide = std::max(23 * s, canvas->TextWidth(text) + 6 * s);
      TRectF r(0, 0, centred ? wide : std::min(Width(), wide), high);
      r.Offset(centred ? (Width() - r.Width()) / 2 : Width() - r.Width(), dy);
      canvas->Stroke().SetKind(TBrushKind::Solid);
      canvas->Stroke().SetDash(TStrokeDash::Solid);
      canvas->Stroke().SetThickness(0.5f);
      canvas->Stroke().SetColor(kBlack);
      canvas->Fill().SetKind(TBrushKind::Solid);
      canvas->Fill().SetColor(item->Scope == TAnimationScope::FrameIn ? kEntryBadge : kExitBadge);
      const Single opacity = Context.Opacity;
      canvas->FillRect(r, opacity);
      canvas->DrawRect(r, opacity);
      canvas->Fill().SetColor(kBlack);
      r.Offset(0, -s);
      canvas->FillText(r, text, false, opacity, TTextAlign::Center, TTextAlign::Center);
    }
  }
}
