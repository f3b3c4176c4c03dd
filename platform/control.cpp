#include "platform/control.h"

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/effect.h"
#include "platform/exception.h"
#include "platform/messages.h"
#include "platform/numeric.h"
#include "platform/shadow_effect.h"

#include <QPainter>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

TRectF MapRect(const TMatrix& m, const TRectF& r) {
  const TPointF pts[4] = {m.Map(r.TopLeft()), m.Map(TPointF(r.Right, r.Top)), m.Map(r.BottomRight()),
                          m.Map(TPointF(r.Left, r.Bottom))};
  return NormalizeRectF(pts, 4);
}

// The context of the paint in progress on a control, and the canvas state it starts from: both are
// given back on leaving, also when painting raises.
class TPaintScope {
 public:
  TPaintScope(const TPaintContext*& slot, const TPaintContext& context)
      : FSlot(slot), FOld(slot), FState(*context.Canvas) {
    FSlot = &context;
    context.Canvas->SetMatrix(context.Matrix);
  }
  ~TPaintScope() { FSlot = FOld; }
  TPaintScope(const TPaintScope&) = delete;
  TPaintScope& operator=(const TPaintScope&) = delete;

 private:
  const TPaintContext*& FSlot;
  const TPaintContext* FOld;
  TStateScope FState;
};

// The largest effect bitmap side and area; larger requests are rendered at a lower scale.
constexpr float kMaxEffectSide = 16384;
constexpr float kMaxEffectPixels = 64.0f * 1024 * 1024;

// What a shadow's finished picture was made from. It depends on nothing else: the control and its
// descendants (their content stamp, which every change of what they paint renews), the render scale (the
// zoom), the opacity and strength they paint at, and the shadow's own settings, whose setters repaint.
struct TEffectImageKey {
  const TEffect* Effect = nullptr;
  uint64_t Stamp = 0;
  float Scale = 0, Opacity = 0;
  bool FullStrength = false;
  TRectF Area;
  float Sigma = 0, ShadowOpacity = 0;
  TAlphaColor Colour = 0;
  bool operator==(const TEffectImageKey& o) const {
    return Effect == o.Effect && Stamp == o.Stamp && Scale == o.Scale && Opacity == o.Opacity &&
           FullStrength == o.FullStrength && Area == o.Area && Sigma == o.Sigma && ShadowOpacity == o.ShadowOpacity &&
           Colour == o.Colour;
  }
};

// The shadows the live view drew, kept so that a repaint that changed nothing of a control (a scroll,
// another object moving, the view's own marks) draws its shadow again instead of rendering and blurring
// it anew. Bounded by bytes, the least recently drawn going first; a control's pictures go with it.
class TEffectImages {
 public:
  const TBitmap* Find(const TControl* control, const TEffectImageKey& key) {
    std::lock_guard<std::mutex> lock(FLock);
    auto at = FImages.find(control);
    if (at == FImages.end()) return nullptr;
    for (TEntry& e : at->second)
      if (e.Key == key) {
        e.Used = ++FTick;
        return e.Image.get();
      }
    return nullptr;
  }

  // Takes the picture for the control and effect, replacing the one made before.
  const TBitmap* Keep(const TControl* control, const TEffectImageKey& key, std::unique_ptr<TBitmap> image) {
    const size_t bytes = Bytes(*image);
    if (bytes > kMaxBytes / 4) return nullptr;
    std::lock_guard<std::mutex> lock(FLock);
    std::vector<TEntry>& list = FImages[control];
    for (auto it = list.begin(); it != list.end(); ++it)
      if (it->Key.Effect == key.Effect) {
        FBytes -= Bytes(*it->Image);
        list.erase(it);
        break;
      }
    list.push_back(TEntry{key, std::move(image), ++FTick});
    FBytes += bytes;
    const TBitmap* kept = list.back().Image.get();
    while (FBytes > kMaxBytes) EvictOldest();
    Counted();
    return kept;
  }

  void Forget(const TControl* control) {
    // Asked by every control that goes, thousands at once with a canvas, and the cache is empty nearly
    // always (nothing was drawn, or nothing had a shadow). Only a paint of this very control could add
    // its pictures meanwhile, and that cannot run while the control is being freed.
    if (FCount.load(std::memory_order_acquire) == 0) return;
    std::lock_guard<std::mutex> lock(FLock);
    auto at = FImages.find(control);
    if (at == FImages.end()) return;
    for (const TEntry& e : at->second) FBytes -= Bytes(*e.Image);
    FImages.erase(at);
    Counted();
  }

  size_t ControlCount() {
    std::lock_guard<std::mutex> lock(FLock);
    return FImages.size();
  }

 private:
  static constexpr size_t kMaxBytes = size_t(64) * 1024 * 1024;
  struct TEntry {
    TEffectImageKey Key;
    std::unique_ptr<TBitmap> Image;
    uint64_t Used = 0;
  };
  static size_t Bytes(const TBitmap& b) { return size_t(b.Width()) * size_t(b.Height()) * 4; }
  void EvictOldest() {
    auto oldestList = FImages.end();
    size_t oldestIndex = 0;
    uint64_t oldest = UINT64_MAX;
    for (auto it = FImages.begin(); it != FImages.end(); ++it)
      for (size_t i = 0; i < it->second.size(); ++i)
        if (it->second[i].Used < oldest) {
          oldest = it->second[i].Used;
          oldestList = it;
          oldestIndex = i;
        }
    if (oldestList == FImages.end()) {
      FBytes = 0;
      return;
    }
    FBytes -= Bytes(*oldestList->second[oldestIndex].Image);
    oldestList->second.erase(oldestList->second.begin() + std::ptrdiff_t(oldestIndex));
    if (oldestList->second.empty()) FImages.erase(oldestList);
  }

  // Under the lock: the count read without it follows the map.
  void Counted() { FCount.store(FImages.size(), std::memory_order_release); }

  std::mutex FLock;
  std::atomic<size_t> FCount{0};
  std::unordered_map<const TControl*, std::vector<TEntry>> FImages;
  size_t FBytes = 0;
  uint64_t FTick = 0;
};

TEffectImages& EffectImages() {
  static TEffectImages* images = new TEffectImages();  // outlives every control, also static ones
  return *images;
}

// Whether d is c or lies below it.
bool HoldsControl(const TControl* c, const TControl* d) {
  for (; d; d = d->ParentControl())
    if (d == c) return true;
  return false;
}

}  // namespace

TPaintContext TPaintContext::ForChild(const TControl& child) const {
  TPaintContext c = *this;
  c.Matrix = child.LocalMatrix() * Matrix;
  c.Opacity = Opacity * child.Opacity();
  if (!child.Enabled() && !FullStrength) c.Opacity *= child.DisabledOpacity();
  return c;
}

namespace {

uint64_t gPaintRevision = 0;

// A 64-bit mix of one more value into a digest (the finaliser of splitmix64 over the sum).
uint64_t Mix(uint64_t digest, uint64_t value) {
  uint64_t z = digest + 0x9E3779B97F4A7C15ull + value;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

TControl::TControl(TComponent* owner) : TFmxObject(owner), FPaintRevision(++gPaintRevision) {}

TControl::~TControl() {
  EffectImages().Forget(this);
  Destroying();
  // Leave the parent while still a control, so that it can repaint where this one was.
  if (Parent()) SetParent(nullptr);
}

// --- Tree --------------------------------------------------------------------------------------------

TControl* TControl::ParentControl() const { return Parent() ? Parent()->AsControl() : nullptr; }

const std::vector<TControl*>& TControl::Controls() const {
  if (!FControlsValid) {
    FControls.clear();
    for (TFmxObject* c : ChildrenList())
      if (TControl* ctl = c->AsControl()) FControls.push_back(ctl);
    FControlsValid = true;
  }
  return FControls;
}

TControl* TControl::Controls(int index) const {
  const auto& list = Controls();
  if (index < 0 || index >= int(list.size()))
    throw EListError(SListIndexError(index));
  return list[size_t(index)];
}

std::vector<TEffect*> TControl::Effects() const {
  std::vector<TEffect*> list;
  // Asked for every control painted and for every update box: a container of thousands of objects and
  // no effect answers from its list of controls, without a cast per child.
  if (Controls().size() == size_t(ChildrenCount())) return list;
  for (TFmxObject* c : ChildrenList())
    if (!c->AsControl())
      if (auto* e = dynamic_cast<TEffect*>(c)) list.push_back(e);
  return list;
}

IScene* TControl::Scene() const {
  for (const TControl* c = this; c; c = c->ParentControl())
    if (c->FScene) return c->FScene;
  return nullptr;
}

TControl* TControl::Root() {
  TControl* c = this;
  while (TControl* p = c->ParentControl()) c = p;
  return c;
}

// --- Geometry ----------------------------------------------------------------------------------------

void TControl::SetPosition(const TPointF& p) {
  if (p == FPosition) return;
  if (FKeptLayer && LayerMoveTaken(p)) return;
  Repaint();
  FPosition = p;
  MatrixChanged();
}

void TControl::SetWidth(float w) { SetSize(w, FHeight); }
void TControl::SetHeight(float h) { SetSize(FWidth, h); }

void TControl::SetSize(float w, float h, bool platformDefault) {
  float lw = 0, lh = 0;
  ApplyNewSize(platformDefault, w, h, lw, lh);
}

void TControl::SetBounds(float x, float y, float w, float h) {
  SetPosition(TPointF(x, y));
  SetSize(w, h);
}

void TControl::SetScale(const TPointF& s) {
  if (s == FScale) return;
  Repaint();
  FScale = s;
  MatrixChanged();
}

void TControl::SetRotationAngle(float degrees) {
  if (degrees == FRotationAngle) return;
  Repaint();
  FRotationAngle = degrees;
  MatrixChanged();
}

void TControl::SetRotationCenter(const TPointF& c) {
  if (c == FRotationCenter) return;
  Repaint();
  FRotationCenter = c;
  MatrixChanged();
}

bool TControl::LayerMoveTaken(const TPointF& p) {
  if (IsUpdating()) return false;
  for (const TControl* c = this; c; c = c->ParentControl())
    if (!c->FVisible) return false;
  IScene* scene = Scene();
  if (!scene || scene->IsUpdatingDisabled()) return false;
  const TMatrix before = AbsoluteMatrix();
  const TPointF old = FPosition;
  FPosition = p;
  if (!scene->LayerMoved(this, before, AbsoluteMatrix())) {
    FPosition = old;
    return false;
  }
  ContentChanged();
  DoMatrixChanged();
  return true;
}

void TControl::MatrixChanged() {
  DoMatrixChanged();
  Repaint();
}

TMatrix TControl::LocalMatrix() const {
  return LocalMatrixFor(FPosition, FScale, FRotationAngle, FRotationCenter, FWidth, FHeight);
}

TMatrix TControl::LocalMatrixFor(const TPointF& position, const TPointF& scale, float rotationAngle,
                                 const TPointF& rotationCenter, float width, float height) {
  TMatrix m = TMatrix::CreateScaling(scale.X, scale.Y);
  if (rotationAngle != 0)
    m = m * RotationAbout(TPointF(rotationCenter.X * width * scale.X, rotationCenter.Y * height * scale.Y),
                          rotationAngle);
  return m * TMatrix::CreateTranslation(position.X, position.Y);
}

TMatrix TControl::AbsoluteMatrix() const {
  TMatrix m = LocalMatrix();
  for (const TControl* p = ParentControl(); p; p = p->ParentControl()) m = m * p->LocalMatrix();
  return m;
}

TRectF TControl::LocalToAbsolute(const TRectF& r) const { return MapRect(AbsoluteMatrix(), r); }
TRectF TControl::AbsoluteToLocal(const TRectF& r) const { return MapRect(InvertAbsoluteMatrix(), r); }

TPointF TControl::ConvertLocalPointTo(const TControl* dest, const TPointF& p) const {
  TPointF a = LocalToAbsolute(p);
  return dest ? dest->AbsoluteToLocal(a) : a;
}

TPointF TControl::ConvertLocalPointFrom(const TControl* source, const TPointF& p) const {
  TPointF a = source ? source->LocalToAbsolute(p) : p;
  return AbsoluteToLocal(a);
}

TPointF TControl::AbsoluteScale() const {
  TPointF s = FScale;
  for (const TControl* p = ParentControl(); p; p = p->ParentControl()) {
    s.X *= p->FScale.X;
    s.Y *= p->FScale.Y;
  }
  return s;
}

TRectF TControl::BoundsRect() const {
  return TRectF(FPosition.X, FPosition.Y, FPosition.X + FWidth, FPosition.Y + FHeight);
}

TRectF TControl::ParentedRect() const { return MapRect(LocalMatrix(), LocalRect()); }
TRectF TControl::AbsoluteRect() const { return MapRect(AbsoluteMatrix(), LocalRect()); }

bool TControl::ApplyNewSize(bool, float& newWidth, float& newHeight, float& lastWidth, float& lastHeight) {
  if (!(newWidth > 0)) newWidth = 0;
  if (!(newHeight > 0)) newHeight = 0;
  lastWidth = FWidth;
  lastHeight = FHeight;
  if (SameValue(newWidth, FWidth) && SameValue(newHeight, FHeight)) return false;
  Repaint();
  FWidth = newWidth;
  FHeight = newHeight;
  Resize();
  if (OnResize) OnResize(this);
  Realign();
  Repaint();
  return true;
}

// --- Appearance and state ----------------------------------------------------------------------------

void TControl::SetOpacity(float v) {
  v = std::clamp(v, 0.0f, 1.0f);
  if (v == FOpacity) return;
  FOpacity = v;
  OpacityChanged();
}

void TControl::SetDisabledOpacity(float v) {
  v = std::clamp(v, 0.0f, 1.0f);
  if (v == FDisabledOpacity) return;
  FDisabledOpacity = v;
  OpacityChanged();
}

void TControl::OpacityChanged() {
  RecalcOpacity();
  for (TControl* c : std::vector<TControl*>(Controls())) c->OpacityChanged();
  Repaint();
}

float TControl::AbsoluteOpacity() const {
  float o = FOpacity;
  if (!FEnabled) o *= FDisabledOpacity;
  if (const TControl* p = ParentControl()) o *= p->AbsoluteOpacity();
  return o;
}

void TControl::SetEnabled(bool v) {
  if (v == FEnabled) return;
  FEnabled = v;
  EnabledChanged();
  OpacityChanged();
}

void TControl::EnabledChanged() {
  RecalcEnabled();
  for (TControl* c : std::vector<TControl*>(Controls())) c->EnabledChanged();
}

bool TControl::AbsoluteEnabled() const {
  for (const TControl* c = this; c; c = c->ParentControl())
    if (!c->FEnabled) return false;
  return true;
}

void TControl::SetVisible(bool v) {
  if (v == FVisible) return;
  if (!v) Repaint();
  FVisible = v;
  if (v) Repaint();
  VisibleChanged();
  ParentRealign();
}

void TControl::SetClipChildren(bool v) {
  if (v == FClipChildren) return;
  Repaint();
  FClipChildren = v;
  Repaint();
}

// --- Alignment ---------------------------------------------------------------------------------------

void TControl::ParentRealign() {
  if (FAlign == TAlignLayout::None) return;
  if (TControl* p = ParentControl()) p->Realign();
}

void TControl::SetAlign(TAlignLayout a) {
  if (a == FAlign) return;
  FAlign = a;
  if (TControl* p = ParentControl()) {
    p->FMayHaveAligned = true;
    p->Realign();
  }
}

void TControl::SetMargins(const TBounds& m) {
  if (m == FMargins) return;
  FMargins = m;
  ParentRealign();
}

void TControl::SetPadding(const TBounds& p) {
  if (p == FPadding) return;
  FPadding = p;
  Realign();
}

void TControl::AlignChild(TControl* c, TRectF& area) {
  const TBounds m = c->FMargins;
  const float sx = c->FScale.X != 0 ? c->FScale.X : 1, sy = c->FScale.Y != 0 ? c->FScale.Y : 1;
  const float cw = c->FWidth * sx, ch = c->FHeight * sy;  // the child's size in this control's units
  const float aw = std::max(0.0f, area.Width() - m.Left - m.Right);
  const float ah = std::max(0.0f, area.Height() - m.Top - m.Bottom);
  auto place = [&](float x, float y, float w, float h) { c->SetBounds(x, y, std::max(0.0f, w) / sx, std::max(0.0f, h) / sy); };
  switch (c->FAlign) {
    case TAlignLayout::Top:
    case TAlignLayout::MostTop:
      place(area.Left + m.Left, area.Top + m.Top, aw, ch);
      area.Top += ch + m.Top + m.Bottom;
      break;
    case TAlignLayout::Bottom:
    case TAlignLayout::MostBottom:
      place(area.Left + m.Left, area.Bottom - m.Bottom - ch, aw, ch);
      area.Bottom -= ch + m.Top + m.Bottom;
      break;
    case TAlignLayout::Left:
    case TAlignLayout::MostLeft:
      place(area.Left + m.Left, area.Top + m.Top, cw, ah);
      area.Left += cw + m.Left + m.Right;
      break;
    case TAlignLayout::Right:
    case TAlignLayout::MostRight:
      place(area.Right - m.Right - cw, area.Top + m.Top, cw, ah);
      area.Right -= cw + m.Left + m.Right;
      break;
    case TAlignLayout::Client:
      place(area.Left + m.Left, area.Top + m.Top, aw, ah);
      break;
    case TAlignLayout::Contents:
      place(m.Left, m.Top, FWidth - m.Left - m.Right, FHeight - m.Top - m.Bottom);
      break;
    case TAlignLayout::Center:
      place(area.Left + m.Left + (aw - cw) / 2, area.Top + m.Top + (ah - ch) / 2, cw, ch);
      break;
    case TAlignLayout::HorzCenter:
      place(area.Left + m.Left + (aw - cw) / 2, c->FPosition.Y, cw, ch);
      break;
    case TAlignLayout::VertCenter:
      place(c->FPosition.X, area.Top + m.Top + (ah - ch) / 2, cw, ch);
      break;
    case TAlignLayout::Horizontal:
      place(area.Left + m.Left, c->FPosition.Y, aw, ch);
      break;
    case TAlignLayout::Vertical:
      place(c->FPosition.X, area.Top + m.Top, cw, ah);
      break;
    case TAlignLayout::Fit:
    case TAlignLayout::FitLeft:
    case TAlignLayout::FitRight: {
      if (cw <= 0 || ch <= 0) break;
      float f = std::min(aw / cw, ah / ch);
      float w = cw * f, h = ch * f;
      float x = area.Left + m.Left;
      if (c->FAlign == TAlignLayout::Fit) x += (aw - w) / 2;
      if (c->FAlign == TAlignLayout::FitRight) x += aw - w;
      place(x, area.Top + m.Top + (ah - h) / 2, w, h);
      break;
    }
    case TAlignLayout::None:
    case TAlignLayout::Scale:
      break;
  }
}

void TControl::Realign() {
  if (!FMayHaveAligned || FDisableAlign || FRealigning || IsUpdating() || IsLoading() || IsDestroying()) return;
  FRealigning = true;
  struct TGuard {
    bool& f;
    ~TGuard() { f = false; }
  } guard{FRealigning};
  TRectF area = FPadding.PaddingRect(LocalRect());
  // Outer edges first, then the inner edges, then what fills or centres in the rest.
  static const TAlignLayout order[][2] = {
      {TAlignLayout::MostTop, TAlignLayout::MostBottom}, {TAlignLayout::MostLeft, TAlignLayout::MostRight},
      {TAlignLayout::Top, TAlignLayout::Bottom},         {TAlignLayout::Left, TAlignLayout::Right},
  };
  std::vector<TControl*> aligned;
  bool any = false;
  for (TControl* c : Controls()) {
    if (c->FAlign == TAlignLayout::None) continue;
    any = true;
    if (c->FVisible) aligned.push_back(c);
  }
  if (!any) FMayHaveAligned = false;
  if (aligned.empty()) return;
  for (const auto& pass : order)
    for (TControl* c : aligned)
      if (c->FAlign == pass[0] || c->FAlign == pass[1]) AlignChild(c, area);
  for (TControl* c : aligned) {
    switch (c->FAlign) {
      case TAlignLayout::MostTop: case TAlignLayout::MostBottom: case TAlignLayout::MostLeft:
      case TAlignLayout::MostRight: case TAlignLayout::Top: case TAlignLayout::Bottom:
      case TAlignLayout::Left: case TAlignLayout::Right:
        break;
      default: {
        TRectF rest = area;
        AlignChild(c, rest);
      }
    }
  }
}

// --- Tree hooks ------------------------------------------------------------------------------------

void TControl::Loaded() {
  TFmxObject::Loaded();
  Realign();
}

void TControl::FinishUpdate() {
  Realign();
  Repaint();
}

void TControl::ParentChanged() {
  RecalcOpacity();
  RecalcEnabled();
  ParentRealign();
  Repaint();
}

void TControl::ChildrenChanged() {
  ContentChanged();
  FControlsValid = false;
  FMayHaveAligned = true;
  Realign();
}

// The list of controls follows an append or a removal at its end without being rebuilt, and a child
// that is not aligned changes no other child's place.
void TControl::ChildAppended(TFmxObject* child) {
  ContentChanged();
  TControl* c = child->AsControl();
  if (!c) return ChildrenChanged();
  if (FControlsValid) FControls.push_back(c);
  if (c->FAlign != TAlignLayout::None) {
    FMayHaveAligned = true;
    Realign();
  }
}

// When every child is a control the list of controls moves as the children did.
void TControl::ChildMoved(TFmxObject* child) {
  // A new order paints differently.
  PaintChanged();
  if (FControlsValid && FControls.size() == size_t(ChildrenCount())) {
    auto at = std::find(FControls.begin(), FControls.end(), child);
    const int to = child->Index();
    if (at != FControls.end() && to >= 0) {
      TControl* c = *at;
      FControls.erase(at);
      FControls.insert(FControls.begin() + to, c);
    } else {
      FControlsValid = false;
    }
  } else {
    FControlsValid = false;
  }
  Realign();
}

// A dying control only keeps its list of controls right for the rest of its teardown (its children are
// read by index as they go): it is painted and laid out no more, and a child leaving can only shrink
// what it paints, so the boxes kept of it and its ancestors stay large enough.
void TControl::ChildDetached(TFmxObject* child, int) {
  const bool dying = IsDestroying();
  if (!dying) ContentChanged();
  if (FControlsValid && !FControls.empty()) {
    // Where it stood in the list: at an end most often (a pile grows and shrinks there), anywhere when
    // a selection is freed. Found, the list follows without a rebuild and the others keep their places
    // unless the child was aligned.
    auto at = static_cast<TFmxObject*>(FControls.back()) == child
                  ? FControls.end() - 1
                  : std::find(FControls.begin(), FControls.end(), child);
    if (at != FControls.end()) {
      TControl* c = *at;
      FControls.erase(at);
      if (!dying && c->FAlign != TAlignLayout::None) Realign();
      return;
    }
  }
  if (dying) FControlsValid = false;
  else ChildrenChanged();
}

void TControl::DoRemoveObject(TFmxObject* child) {
  // The child's area is repainted before it leaves; a dying child leaving a dying control is covered
  // by one repaint of the whole dying tree.
  if (IsDestroying() && child->IsDestroying()) RepaintDyingTree();
  else if (TControl* c = child->AsControl()) c->Repaint();
  else if (dynamic_cast<TEffect*>(child)) Repaint();
  TFmxObject::DoRemoveObject(child);
}

void TControl::RepaintDyingTree() {
  TControl* top = this;
  for (TControl* c = this; c && c->IsDestroying(); c = c->ParentControl()) {
    if (c->FDyingRepainted) return;
    top = c;
  }
  // Before the first object leaves, while everything the dying tree paints is still in it.
  top->FDyingRepainted = true;
  top->Repaint();
}

// --- Repainting --------------------------------------------------------------------------------------

namespace {

uint64_t gCullStamp = 1;
// While set, CalcUpdateRect leaves the children out: CullBounds adds their own boxes instead.
thread_local bool gOwnAreaOnly = false;

}  // namespace

void TControl::ContentChanged() {
  FPaintRevision = ++gPaintRevision;
  const uint64_t stamp = ++gCullStamp;
  for (TControl* c = this; c; c = c->ParentControl()) c->FContentStamp = stamp;
}

TRectF TControl::CullBounds(const TMatrix& ParentInverse) const {
  if (FCullStamp > FContentStamp) return FCullBox;
  TRectF r;
  {
    const bool outer = std::exchange(gOwnAreaOnly, true);
    r = MapRect(ParentInverse, CalcUpdateRect());
    gOwnAreaOnly = outer;
  }
  if (!FClipChildren) {
    const std::vector<TControl*>& children = Controls();
    bool any = false;
    TMatrix inverse;
    const TMatrix local = LocalMatrix();
    for (TControl* c : children) {
      if (!c->FVisible) continue;
      if (!any) {
        const TMatrix absolute = AbsoluteMatrix();
        // Children squeezed to nothing have no box to map: the box then holds everything.
        if (!(std::fabs(absolute.Determinant()) > 1e-12f)) {
          r = TRectF(-1e30f, -1e30f, 1e30f, 1e30f);
          break;
        }
        inverse = absolute.Inverse();
        any = true;
      }
      r = UnionRect(r, MapRect(local, c->CullBounds(inverse)));
    }
  }
  FCullBox = r;
  FCullStamp = ++gCullStamp;
  return r;
}

void TControl::Repaint() { RepaintWith(true); }

void TControl::RepaintLiveOnly() { RepaintWith(false); }

void TControl::PaintChanged() { FPaintRevision = ++gPaintRevision; }

uint64_t TControl::PaintRevisionCount() { return gPaintRevision; }

int TControl::KeptEffectPictureCount() { return int(EffectImages().ControlCount()); }

void TControl::RepaintWith(bool Changed) {
  // Asked for at every change of every object: one walk up marks the content changed, finds a hidden
  // control on the way and the scene.
  if (Changed) FPaintRevision = ++gPaintRevision;
  const uint64_t stamp = ++gCullStamp;
  bool shown = true;
  IScene* scene = nullptr;
  for (TControl* c = this; c; c = c->ParentControl()) {
    c->FContentStamp = stamp;
    shown = shown && c->FVisible;
    if (!scene) scene = c->FScene;
  }
  if (IsUpdating() || !shown || !scene || scene->IsUpdatingDisabled()) return;
  scene->AddUpdateRect(RepaintArea());
}

TRectF TControl::RepaintArea() const {
  // A control holding others (a frame of thousands, the document a zoom scales several times a
  // frame) reports the box culling keeps, which asks only its changed descendants for their areas.
  if (FClipChildren || Controls().empty()) return UpdateRect();
  const TControl* parent = ParentControl();
  const TMatrix toAbsolute = parent ? parent->AbsoluteMatrix() : TMatrix();
  if (!(std::fabs(toAbsolute.Determinant()) > 1e-12f)) return UpdateRect();
  return MapRect(toAbsolute, CullBounds(toAbsolute.Inverse()));
}

void TControl::InvalidateRect(const TRectF& localRect) {
  ContentChanged();
  if (IsUpdating()) return;
  IScene* scene = Scene();
  if (!scene || scene->IsUpdatingDisabled()) return;
  scene->AddUpdateRect(LocalToAbsolute(localRect));
}

TRectF TControl::CalcUpdateRect() const {
  const TMatrix m = AbsoluteMatrix();
  TRectF r = MapRect(m, LocalRect());
  for (TEffect* e : Effects())
    if (e->Enabled()) r = UnionRect(r, MapRect(m, e->GetRect(LocalRect())));
  if (!FClipChildren && !gOwnAreaOnly)
    for (TControl* c : Controls())
      if (c->FVisible) r = UnionRect(r, c->UpdateRect());
  return r;
}

// --- Painting ----------------------------------------------------------------------------------------

TCanvas* TControl::Canvas() const {
  if (FPaintContext) return FPaintContext->Canvas;
  for (const TControl* c = this; c; c = c->ParentControl())
    if (c->FTempCanvas) return c->FTempCanvas;
  IScene* scene = Scene();
  return scene ? scene->GetSceneCanvas() : nullptr;
}

bool TControl::InPaintTo() const {
  for (const TControl* c = this; c; c = c->ParentControl())
    if (c->FInPaintTo || (c->FPaintContext && c->FPaintContext->PaintTo)) return true;
  return false;
}

TMatrix TControl::PaintMatrix() const { return FPaintContext ? FPaintContext->Matrix : AbsoluteMatrix(); }

TPaintContext TControl::LiveContext(TCanvas* canvas) const {
  TPaintContext context;
  context.Canvas = canvas;
  context.Matrix = AbsoluteMatrix();
  context.Opacity = AbsoluteOpacity();
  context.PaintTo = InPaintTo();
  return context;
}

void TControl::PaintInternal() {
  if (TCanvas* canvas = Canvas()) PaintTree(LiveContext(canvas));
}

void TControl::PaintTo(TCanvas* canvas, const TRectF& rect) { PaintTo(canvas, rect, TPaintContext()); }

void TControl::PaintTo(TCanvas* canvas, const TRectF& rect, const TPaintContext& Flags) {
  if (!canvas) return;
  const float sx = FWidth > 0 ? rect.Width() / FWidth : 1;
  const float sy = FHeight > 0 ? rect.Height() / FHeight : 1;
  TPaintContext context = Flags;
  context.Canvas = canvas;
  context.Matrix = TMatrix::CreateScaling(sx, sy) * TMatrix::CreateTranslation(rect.Left, rect.Top);
  context.Opacity = AbsoluteOpacity();
  context.PaintTo = true;
  if (canvas->InScene()) {
    PaintTree(context);
    return;
  }
  TSceneScope scene(*canvas);
  if (scene) PaintTree(context);
}

void TControl::PaintTree(const TPaintContext& context) {
  if (context.StopAt) {
    if (*context.Stopped) return;
    if (this == context.StopAt) {
      *context.Stopped = true;
      return;
    }
  }
  if (!FVisible || FDisablePaint) {
    // A hidden StopAt, or one inside what is not painted, still ends the paint there.
    if (context.StopAt && HoldsControl(this, context.StopAt)) *context.Stopped = true;
    return;
  }
  if (context.KeptLayer == this && context.PaintKeptLayer) {
    (*context.PaintKeptLayer)(*this, context);
    return;
  }
  TPaintScope scope(FPaintContext, context);
  std::vector<TEffect*> effects;
  for (TEffect* e : Effects())
    if (e->Enabled()) effects.push_back(e);
  if (effects.empty())
    PaintSelf(context);
  else
    PaintWithEffects(context, effects);
}

void TControl::Painting(const TPaintContext& context) {
  if (OnPainting) OnPainting(this, context.Canvas, LocalRect());
}

void TControl::PaintSelf(const TPaintContext& context) {
  TCanvas* canvas = context.Canvas;
  Painting(context);
  Paint(context);
  if (OnPaint) OnPaint(this, canvas, LocalRect());
  {
    TStateScope state(*canvas);
    canvas->SetMatrix(context.Matrix);
    if (FClipChildren) canvas->IntersectClipRect(LocalRect());
    PaintChildren(context);
  }
  canvas->SetMatrix(context.Matrix);
  AfterPaint(context);
}

void TControl::PaintChildren(const TPaintContext& context) {
  // Read through the list at each step rather than copied: a child's paint that changes the list makes
  // it anew in place, and a copy of a canvas's thousands of children for every capture beneath a shape
  // would cost more than the capture.
  const std::vector<TControl*>& children = Controls();
  // While a part of the target is painted (the stale area of a drag, what a scroll uncovers, a view that
  // shows a part of the canvas, a capture of what lies beneath a shape), children whose painted area lies
  // wholly outside it are left out: painting every object into nothing costs far more than asking each
  // for its kept box. The part is taken into this control's coordinates once (its bounds there, when the
  // paint turns it), so that each child costs a look at its kept box.
  TRectF part;
  TMatrix inverse;
  bool cull = false;
  if (QPainter* p = context.Canvas ? context.Canvas->Painter() : nullptr; p && p->hasClipping() && children.size() > 1) {
    // A pixel more for the edges that antialiasing softens.
    const QRectF clip = p->worldTransform().mapRect(p->clipBoundingRect()).adjusted(-2, -2, 2, 2);
    const TMatrix absolute = AbsoluteMatrix();
    if (std::fabs(absolute.Determinant()) > 1e-12f && std::fabs(context.Matrix.Determinant()) > 1e-12f) {
      inverse = absolute.Inverse();
      part = MapRect(context.Matrix.Inverse(), TRectF(float(clip.left()), float(clip.top()), float(clip.right()),
                                                      float(clip.bottom())));
      cull = std::isfinite(part.Left) && std::isfinite(part.Top) && std::isfinite(part.Right) &&
             std::isfinite(part.Bottom);
    }
  }
  // The child that holds StopAt, when this control holds it.
  const TControl* towardsStop = nullptr;
  if (context.StopAt)
    for (const TControl* d = context.StopAt; d; d = d->ParentControl())
      if (d->ParentControl() == this) {
        towardsStop = d;
        break;
      }
  for (size_t i = 0; i < Controls().size(); ++i) {
    if (context.HasStopped()) break;
    TControl* c = Controls()[i];
    if (cull && c->FVisible) {
      // Comparisons with a box that is no number are false: such a child is painted.
      const TRectF r = c->CullBounds(inverse);
      if (r.Right < part.Left || r.Left > part.Right || r.Bottom < part.Top || r.Top > part.Bottom) {
        // StopAt inside what is culled: the paint ends here all the same.
        if (c == towardsStop) {
          *context.Stopped = true;
          break;
        }
        continue;
      }
    }
    c->PaintTree(context.ForChild(*c));
  }
}

void TControl::PaintWithEffects(const TPaintContext& context, const std::vector<TEffect*>& effects) {
  TPointF ms = context.Matrix.ExtractScale();
  float scale = std::max(std::fabs(ms.X), std::fabs(ms.Y));
  if (!(scale > 0.0001f) || !std::isfinite(scale)) scale = 1;
  TEffect* replacing = nullptr;
  for (TEffect* e : effects) {
    if (e->DrawsBehind())
      PaintEffect(context, e, scale);
    else if (!replacing)
      replacing = e;
  }
  if (replacing)
    PaintEffect(context, replacing, scale);
  else
    PaintSelf(context);
}

void TControl::PaintEffect(const TPaintContext& context, TEffect* effect, float scale) {
  const TRectF out = effect->GetRect(LocalRect());
  const TPointF offset = effect->GetOffset();
  const TRectF area = out.Offsetted(-offset.X, -offset.Y);
  if (!(area.Width() > 0) || !(area.Height() > 0)) return;
  // Keep the bitmap within bounds whatever the zoom.
  float s = scale;
  s = std::min(s, kMaxEffectSide / std::max(area.Width(), area.Height()));
  s = std::min(s, std::sqrt(kMaxEffectPixels / (area.Width() * area.Height())));
  const int w = std::max(1, int(std::ceil(area.Width() * s)));
  const int h = std::max(1, int(std::ceil(area.Height() * s)));
  // Only the live view's shadows are kept: renders into other canvases (pictures, previews, exports) may
  // paint the tree otherwise, and filters may change without a repaint.
  const auto* shadow = dynamic_cast<const TShadowEffect*>(effect);
  IScene* scene = shadow && !context.PaintTo && !context.Preview && !context.StopAt ? Scene() : nullptr;
  const bool keep = scene && scene->GetSceneCanvas() == context.Canvas;
  TEffectImageKey key;
  if (keep) {
    key.Effect = effect;
    key.Stamp = FContentStamp;
    key.Scale = s;
    key.Opacity = context.Opacity;
    key.FullStrength = context.FullStrength;
    key.Area = area;
    key.Sigma = shadow->BlurSigma();
    key.ShadowOpacity = shadow->Opacity();
    key.Colour = shadow->ShadowColor();
    if (const TBitmap* kept = EffectImages().Find(this, key)) {
      context.Canvas->SetMatrix(context.Matrix);
      context.Canvas->DrawBitmap(*kept, kept->BoundsF(), out, 1);
      return;
    }
  }
  auto bitmap = std::make_unique<TBitmap>(w, h);
  TCanvas& bc = bitmap->Canvas();
  {
    TSceneScope inScene(bc);
    if (inScene) {
      TPaintContext inBitmap = context;
      inBitmap.Canvas = &bc;
      inBitmap.Matrix = TMatrix::CreateTranslation(-area.Left, -area.Top) * TMatrix::CreateScaling(s, s);
      TPaintScope scope(FPaintContext, inBitmap);
      PaintSelf(inBitmap);
    }
  }
  effect->ProcessEffect(&bc, *bitmap, s);
  context.Canvas->SetMatrix(context.Matrix);
  context.Canvas->DrawBitmap(*bitmap, bitmap->BoundsF(), out, 1);
  // Painting the control may have changed it (a handler that repaints): the picture is then not kept.
  if (keep && key.Stamp == FContentStamp) EffectImages().Keep(this, key, std::move(bitmap));
}

// --- What is painted --------------------------------------------------------------------------------

uint64_t TControl::BeneathDigest(const TRectF& Area, const TControl* StopAt) const {
  // The caller widens Area by the margin PaintChildren culls with, in its own units.
  uint64_t digest = Mix(0, FPaintRevision);
  DigestChildren(MapRect(AbsoluteMatrix(), Area), StopAt, digest);
  return digest;
}

bool TControl::DigestChildren(const TRectF& AbsoluteArea, const TControl* StopAt, uint64_t& Digest) const {
  const std::vector<TControl*>& children = Controls();
  if (children.empty()) return true;
  const TMatrix absolute = AbsoluteMatrix();
  const bool invertible = std::fabs(absolute.Determinant()) > 1e-12f;
  TMatrix inverse;
  TRectF part;
  if (invertible) {
    inverse = absolute.Inverse();
    part = MapRect(inverse, AbsoluteArea);
  }
  const bool cull = invertible && std::isfinite(part.Left) && std::isfinite(part.Top) && std::isfinite(part.Right) &&
                    std::isfinite(part.Bottom);
  // The child that holds StopAt, when this control holds it.
  const TControl* towardsStop = nullptr;
  for (const TControl* d = StopAt; d; d = d->ParentControl())
    if (d->ParentControl() == this) {
      towardsStop = d;
      break;
    }
  for (TControl* c : children) {
    if (c == StopAt) return false;
    if (!c->FVisible || c->FDisablePaint) {
      Digest = Mix(Mix(Digest, reinterpret_cast<uintptr_t>(c)), 0);
      if (c == towardsStop) return false;
      continue;
    }
    if (cull) {
      const TRectF r = c->CullBounds(inverse);
      if (r.Right < part.Left || r.Left > part.Right || r.Bottom < part.Top || r.Top > part.Bottom) {
        if (c == towardsStop) return false;
        continue;
      }
    }
    uint64_t effects = 0;
    for (TEffect* e : c->Effects())
      if (e->Enabled()) effects = Mix(effects, reinterpret_cast<uintptr_t>(e));
    Digest = Mix(Mix(Mix(Digest, reinterpret_cast<uintptr_t>(c)), c->FPaintRevision), effects);
    if (!c->DigestChildren(AbsoluteArea, StopAt, Digest)) return false;
  }
  return true;
}

// --- Hit testing -------------------------------------------------------------------------------------

bool TControl::PointInObject(float x, float y) const {
  TPointF p = AbsoluteToLocal(TPointF(x, y));
  return PointInObjectLocal(p.X, p.Y);
}

bool TControl::PointInObjectLocal(float x, float y) const { return LocalRect().Contains(TPointF(x, y)); }

TControl* TControl::ObjectAtPoint(const TPointF& absolutePoint) {
  if (!FVisible) return nullptr;
  const TPointF local = AbsoluteToLocal(absolutePoint);
  if (!FClipChildren || LocalRect().Contains(local)) {
    const std::vector<TControl*> children = Controls();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      if (TControl* hit = (*it)->ObjectAtPoint(absolutePoint)) return hit;
  }
  if (FHitTest && PointInObjectLocal(local.X, local.Y)) return this;
  return nullptr;
}
