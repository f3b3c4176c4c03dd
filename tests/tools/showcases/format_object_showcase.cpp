// The object format panel beside a document view: a shape with every section open, a line (its line
// row), a mixed selection, no selection, and the direction and cap popups opened from the panel.

#include "editor/dialogs/button_grid_popup.h"
#include "editor/dialogs/format_object.h"
#include "editor/dialogs/quick_formats.h"
#include "editor/dialogs/sections.h"
#include "editor/editing/selection.h"
#include "engine/model/canvas.h"
#include "engine/model/line.h"
#include "engine/model/text_shape.h"
#include "platform/shapes.h"
#include "panel_window.h"
#include "showcase.h"

#include <QTimer>

#include <functional>

namespace {

// The window holds the panel and, hidden, the view whose selection it shows.
QWidget* MakePanel(const QString& name, const std::function<void(TfrmVIEW&)>& fill, bool expand,
                   std::vector<QWidget*>* popups = nullptr, int popup = 0) {
  const auto [window, row, view, panel] = MakePanelWindow<TfrmFormatObject>(name, QSize(400, 300), QSize(300, 900));
  // Tall enough for the colour themes and the shadow presets whole.
  panel->SetQuickFormatHeight(160);
  fill(*view);
  panel->Init(view);
  // The quick formats size their cells on a timer once the panel has its width: photographed before it fires,
  // they would keep the cells of a panel not laid out yet.
  QTimer::singleShot(0, panel, [panel = panel] { panel->QuickFormats()->tmrQuickformatTimer(); });
  if (expand)
    for (TSectionHeading* h : {panel->lblFill, panel->lblOutline, panel->lblShadow, panel->lblLink}) panel->SectionClick(h);
  // Opened once the window is placed, so that the popup drops down under its button.
  if (popups && popup == 1) {
    QTimer::singleShot(100, panel, [panel = panel] { panel->btnFillDirection->click(); });
    popups->push_back(panel->popDirection);
  }
  if (popups && popup == 2) {
    QTimer::singleShot(100, panel, [panel = panel] { panel->btnEndCap->click(); });
    popups->push_back(panel->popCaps);
  }
  return window;
}

TVEKShape* Box(TfrmVIEW& v, const QString& name, TVEKCustomShape::TFillType type) {
  auto* s = new TVEKShape(v.CNV);
  s->SetName(name);
  s->SetBounds(20, 20, 120, 60);
  s->SetShape(new TRectangle());
  s->SetFillType(type);
  s->SetFillColor(0xFF2E7DD7);
  s->SetFillColor2(0xFFFFFFFF);
  s->SetFillGradientDirection(90);
  s->Stroke()->SetKind(TBrushKind::Solid);
  s->Stroke()->SetThickness(2);
  s->SetShadow(true);
  s->SetHref(QStringLiteral("https://www.example.com/help"));
  s->SetHrefTitle(QStringLiteral("More"));
  s->SetHrefCursor(-21);
  return s;
}

void Select(TfrmVIEW& v, std::initializer_list<TVEKObject*> objects) {
  for (TVEKObject* o : objects) v.Selector->AddOrRemoveObject(o, false);
}

const TShowcaseRegistration shape(QStringLiteral("format_object_shape"), [](std::vector<QWidget*>&) {
  return MakePanel(QStringLiteral("format_object_shape"), [](TfrmVIEW& v) {
    Select(v, {Box(v, QStringLiteral("A"), TVEKCustomShape::TFillType::GradientLinear)});
  }, true);
});

const TShowcaseRegistration line(QStringLiteral("format_object_line"), [](std::vector<QWidget*>& popups) {
  return MakePanel(QStringLiteral("format_object_line"), [](TfrmVIEW& v) {
    auto* l = new TVEKLine(v.CNV);
    l->SetBounds(20, 100, 200, 2);
    l->SetEndCap(TVEKLine::TLineCap::lcArrow);
    l->SetMiddleOffset(30);
    Select(v, {l});
  }, true, &popups, 2);
});

const TShowcaseRegistration mixed(QStringLiteral("format_object_mixed"), [](std::vector<QWidget*>& popups) {
  return MakePanel(QStringLiteral("format_object_mixed"), [](TfrmVIEW& v) {
    auto* a = Box(v, QStringLiteral("A"), TVEKCustomShape::TFillType::GradientLinear);
    auto* b = Box(v, QStringLiteral("B"), TVEKCustomShape::TFillType::GradientLinear);
    b->SetFillGradientDirection(0);
    b->SetShadow(false);
    b->SetHref(QString());
    Select(v, {a, b});
  }, true, &popups, 1);
});

const TShowcaseRegistration none(QStringLiteral("format_object_none"), [](std::vector<QWidget*>&) {
  return MakePanel(QStringLiteral("format_object_none"), [](TfrmVIEW&) {}, true);
});

}  // namespace
