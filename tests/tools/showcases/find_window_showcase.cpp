// The find window beside a hidden document view: a frame holding shapes, a text, a hidden line and a
// nested group, with two lines selected; and the same list with a rename open.

#include "editor/dialogs/find_window.h"
#include "editor/editing/document_view.h"
#include "editor/editing/selection.h"
#include "editor/shell/userdata.h"
#include "engine/model/callout.h"
#include "engine/model/canvas.h"
#include "engine/model/frame.h"
#include "engine/model/group.h"
#include "engine/model/line.h"
#include "engine/model/text_shape.h"
#include "showcase.h"

#include <QApplication>
#include <QLineEdit>
#include <QPalette>
#include <QTimer>

namespace {

template <typename T>
T* Add(TfrmVIEW& v, const QString& name, TFmxObject* parent) {
  auto* o = new T(v.CNV);
  o->SetName(name);
  o->SetParent(parent);
  o->SetBounds(10, 10, 80, 40);
  return o;
}

QWidget* MakeFind(const QString& name, bool rename) {
  // The lines' text colour follows the theme in the settings; take it from the palette in effect.
  if (!Userdata) Userdata = std::make_unique<TUserdata>(QStringLiteral("/nonexistent/Zorbix"));
  const bool dark = QApplication::palette().color(QPalette::Window).lightness() < 128;
  Userdata->SetUserTheme(dark ? TSystemThemeKind::Dark : TSystemThemeKind::Light);

  auto* owner = new QWidget;
  owner->setObjectName(name + QStringLiteral("_owner"));
  TfrmVIEW* view = TfrmVIEW::CreateSize(nullptr, 400, 300, 96, QString());
  view->setParent(owner);
  view->hide();
  auto* frame = new TVEKFrame(view->CNV);
  frame->SetName(QStringLiteral("Frame1"));
  frame->SetParent(view->CNV);
  frame->SetIsFrame(true);
  Add<TVEKShape>(*view, QStringLiteral("Background"), frame);
  auto* title = Add<TVEKText>(*view, QStringLiteral("Title"), frame);
  title->SetHTML(QStringLiteral("<p>Hello</p>"));
  auto* group = Add<TVEKGroup>(*view, QStringLiteral("Toolbar"), frame);
  auto* inner = Add<TVEKGroup>(*view, QStringLiteral("Buttons"), group);
  TVEKObject* ok = Add<TVEKCalloutShape>(*view, QStringLiteral("OkHint"), inner);
  Add<TVEKStepCallout>(*view, QStringLiteral("Step1"), inner);
  Add<TVEKLine>(*view, QStringLiteral("Pointer"), group)->SetVisible(false);
  TVEKObject* shape = Add<TVEKShape>(*view, QStringLiteral("Shape1"), frame);
  view->Selector->AddOrRemoveObject(ok, false);
  view->Selector->AddOrRemoveObject(shape, false);

  auto* find = new TFrmFind(owner);
  find->setObjectName(name);
  find->resize(260, 240);
  find->Init(view);
  if (rename)
    QTimer::singleShot(100, find, [find] {
      find->List()->setCurrentRow(7);
      find->StartEdit();
      if (QLineEdit* edit = find->InplaceEdit()) edit->setText(QStringLiteral("Shape_new"));
    });
  // The tool deletes the window it is given; the owner (and with it the view) goes with it.
  QObject::connect(find, &QObject::destroyed, owner, [owner] { owner->deleteLater(); });
  find->setAttribute(Qt::WA_DeleteOnClose, false);
  return find;
}

const TShowcaseRegistration list(QStringLiteral("find_window"),
                                 [](std::vector<QWidget*>&) { return MakeFind(QStringLiteral("find_window"), false); });
const TShowcaseRegistration renaming(QStringLiteral("find_window_rename"), [](std::vector<QWidget*>&) {
  return MakeFind(QStringLiteral("find_window_rename"), true);
});

}  // namespace
