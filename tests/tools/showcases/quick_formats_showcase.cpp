// The quick formats of the object panel for a shape, a line and a picture, the theme drop-down opened
// from the panel, and the theme editor's two tabs with the direction popup.

#include "editor/dialogs/button_grid_popup.h"
#include "editor/dialogs/drop_down_button.h"
#include "editor/dialogs/format_object.h"
#include "editor/dialogs/insert_gallery.h"
#include "editor/dialogs/quick_formats.h"
#include "editor/dialogs/theme_editor.h"
#include "editor/editing/selection.h"
#include "editor/shell/userdata.h"
#include "engine/model/canvas.h"
#include "engine/model/image.h"
#include "engine/model/line.h"
#include "engine/model/text_shape.h"
#include "platform/bitmap.h"
#include "platform/shapes.h"
#include "platform/stream.h"
#include "panel_window.h"
#include "showcase.h"

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace {

// Settings of their own, so that no user's themes or presets show.
void OwnSettings() {
  static QTemporaryDir dir;
  qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
  Userdata = std::make_unique<TUserdata>(dir.path() + QStringLiteral("/Zorbix"));
}

bool DarkPalette() { return QApplication::palette().color(QPalette::Window).lightness() < 128; }

QWidget* MakePanel(const QString& name, const std::function<void(TfrmVIEW&)>& fill, std::vector<QWidget*>* popups) {
  OwnSettings();
  Userdata->CLR.Add(QStringLiteral("-15511953,-22494,-4467506,-4259840,-2894893"));
  const auto [window, row, view, panel] = MakePanelWindow<TfrmFormatObject>(name, QSize(400, 300), QSize(300, 790));
  auto* gallery = new TFrmPopup(window);
  gallery->LoadResources(DarkPalette());
  panel->SetGallery(gallery);
  panel->SetQuickFormatHeight(560);
  fill(*view);
  panel->QuickFormats()->tmrQuickformatTimer();
  panel->Init(view);
  // The quick formats size their cells on a timer once the panel has its width: photographed before it fires,
  // they would keep the cells of a panel not laid out yet.
  QTimer::singleShot(0, panel, [panel = panel] { panel->QuickFormats()->tmrQuickformatTimer(); });
  if (popups) {
    // Opened once the window is placed, so that the list drops down under its button.
    QTimer::singleShot(100, panel, [panel = panel] { panel->btnTheme->click(); });
    popups->push_back(gallery->PopupControl);
  }
  return window;
}

void Select(TfrmVIEW& v, TVEKObject* o) { v.Selector->AddOrRemoveObject(o, false); }

TVEKShape* Box(TfrmVIEW& v) {
  auto* s = new TVEKShape(v.CNV);
  s->SetBounds(20, 20, 120, 60);
  s->SetShape(new TRectangle());
  s->SetFillType(TVEKCustomShape::TFillType::Color);
  s->Stroke()->SetKind(TBrushKind::Solid);
  return s;
}

const TShowcaseRegistration shape(QStringLiteral("quick_formats_shape"), [](std::vector<QWidget*>&) {
  return MakePanel(QStringLiteral("quick_formats_shape"), [](TfrmVIEW& v) { Select(v, Box(v)); }, nullptr);
});

const TShowcaseRegistration line(QStringLiteral("quick_formats_line"), [](std::vector<QWidget*>&) {
  return MakePanel(QStringLiteral("quick_formats_line"), [](TfrmVIEW& v) {
    auto* l = new TVEKLine(v.CNV);
    l->SetBounds(20, 100, 200, 2);
    Select(v, l);
  }, nullptr);
});

const TShowcaseRegistration picture(QStringLiteral("quick_formats_picture"), [](std::vector<QWidget*>&) {
  return MakePanel(QStringLiteral("quick_formats_picture"), [](TfrmVIEW& v) {
    QImage image(60, 40, QImage::Format_ARGB32);
    image.fill(0xFF3A7BC8);
    QByteArray bytes;
    TBitmapCodecManager::EncodeImage(image, QStringLiteral("png"), bytes);
    auto* p = new TVEKImage(v.CNV);
    TMemoryStream s(bytes);
    p->LoadFromStream(s, QStringLiteral("p.png"));
    p->SetBounds(20, 20, 120, 80);
    Select(v, p);
  }, nullptr);
});

const TShowcaseRegistration themes(QStringLiteral("quick_formats_themes"), [](std::vector<QWidget*>& popups) {
  return MakePanel(QStringLiteral("quick_formats_themes"), [](TfrmVIEW& v) { Select(v, Box(v)); }, &popups);
});

QWidget* MakeEditor(int tab, std::vector<QWidget*>* popups) {
  OwnSettings();
  Userdata->CLR.Add(QStringLiteral("-15511953,-22494,-4467506,-4259840,-2894893"));
  Userdata->CLR.Add(QStringLiteral("-16777216,-1"));
  Userdata->ShadowPresets[3] = QStringLiteral("90,6,$FFFCB700,4");
  auto* d = new TFrmCustomTheme;
  d->SetOnItemPaint(&TQuickFormats::PaletteItemPaint);
  d->Init();
  d->tcMain->setCurrentIndex(tab);
  if (tab == 1) d->ShadowButtonClick(3);
  if (popups) {
    QTimer::singleShot(100, d, [d] { d->btnDirection->click(); });
    popups->push_back(d->popDirection);
  }
  return d;
}

const TShowcaseRegistration editorThemes(QStringLiteral("theme_editor_themes"),
                                         [](std::vector<QWidget*>&) { return MakeEditor(0, nullptr); });
const TShowcaseRegistration editorShadows(QStringLiteral("theme_editor_shadows"),
                                          [](std::vector<QWidget*>& popups) { return MakeEditor(1, &popups); });

}  // namespace
