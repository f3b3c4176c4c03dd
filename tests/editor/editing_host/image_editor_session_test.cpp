// A user's session with the picture editor on a scene host: complete Qt mouse events reach the crop
// frame, the editor and the Apply button through the host's own routing; keys come the way the view
// hands them to the selection. Pictures of the three modes are saved for a look.
#include "editor/editing/image_editor.h"

#include "editor/editing/button_image.h"
#include "editor/editing/selection.h"
#include "editor/editing/undo_file.h"
#include "editor/editing/undo_stack.h"
#include "engine/model/canvas.h"
#include "engine/model/image.h"
#include "platform/bitmap.h"
#include "platform/stream.h"
#include "platform/virtual_keys.h"
#include "editor/editing_host/canvas_session.h"
#include "support/host/host_driver.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <memory>

namespace {

using zbtest::Q;
using zbtest::StateOf;

using Mode = TVEKImageEditor::TImageEditMode;
using Kind = TVEKImageEffect::TEffectKind;

// A little landscape: sky, sun, hills and a house, 200 x 100 pixels.
QImage Landscape() {
  QImage image(200, 100, QImage::Format_ARGB32);
  image.fill(0xFF87CEEB);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xFFFFD700));
  p.drawEllipse(QPointF(160, 22), 12, 12);
  p.setBrush(QColor(0xFF3C9D40));
  p.drawEllipse(QRectF(-40, 55, 180, 90));
  p.setBrush(QColor(0xFF2E7D32));
  p.drawEllipse(QRectF(90, 60, 170, 80));
  p.setBrush(QColor(0xFFB03A2E));
  p.drawRect(QRectF(60, 50, 30, 25));
  p.setBrush(QColor(0xFF5D4037));
  p.drawPolygon(QPolygonF({QPointF(56, 50), QPointF(75, 36), QPointF(94, 50)}));
  return image;
}

struct TSession : zbtest::TCanvasSession {
  TSession() : TCanvasSession(QStringLiteral("imgedit-")) {}

  TVEKImage* Picture(const TRectF& r) {
    QByteArray bytes;
    EXPECT_TRUE(TBitmapCodecManager::EncodeImage(Landscape(), QLatin1String("png"), bytes));
    auto* p = new TVEKImage(Canvas.get());
    p->SetName(QStringLiteral("Picture1"));
    p->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    TMemoryStream s(bytes);
    p->LoadFromStream(s, QStringLiteral("landscape.png"));
    return p;
  }
  static void Region(TVEKImage* p, Kind kind, const TRect& r, Integer v1 = 0) {
    auto* e = new TVEKImageEffect;
    e->EffectKind = kind;
    e->EffectBounds = r;
    e->Value1 = v1;
    p->AddImageEffect(e);
  }
  TVEKImageEditor* Open(TVEKImage* p) {
    Selection->ClearSelection(true);
    Selection->AddOrRemoveObject(p, false);
    Selection->StartEdit(0, 0, TVEKSelection::TEditMode::Default);
    return dynamic_cast<TVEKImageEditor*>(Selection->Editor());
  }
  void Key(Word key, TShiftState shift = {}) {
    bool handled = false;
    EXPECT_TRUE(Selection->HandleEditKey(key, shift, handled));
    EXPECT_TRUE(handled);
  }
  void Save(const QString& name) { Driver.Render().save(QDir::tempPath() + QLatin1Char('/') + name); }
};

QList<TRect> Bounds(const QList<TVEKImageEffect*>& list) {
  QList<TRect> r;
  for (const TVEKImageEffect* e : list) r.append(e->EffectBounds);
  return r;
}

TEST(ImageEditorSession, CropCornerRubberBandArrowsAndApply) {
  TSession s;
  // Two units a pixel.
  TVEKImage* p = s.Picture(TRectF(100, 100, 500, 300));
  s.Region(p, Kind::Blur, TRect(20, 20, 60, 50), 4);
  s.Region(p, Kind::Invert, TRect(120, 40, 180, 90));
  TVEKImageEditor* ed = s.Open(p);
  ASSERT_NE(ed, nullptr);
  ASSERT_EQ(ed->ImageEditMode(), Mode::Crop);

  // The crop frame's bottom-right corner, pulled in.
  s.Driver.Drag(QPointF(500, 300), QPointF(400, 260), 4);
  EXPECT_EQ(ed->GetClipRect(), TRectF(0, 0, 150, 80));
  EXPECT_TRUE(ed->AnyChanges());

  // Effect mode, as the image panel switches it; a rubber band over the blur only.
  ed->SetImageEditMode(Mode::Effect);
  s.Driver.Drag(QPointF(110, 110), QPointF(250, 220), 4);
  ASSERT_EQ(Bounds(ed->ImageEffectsSelected()), QList<TRect>{TRect(20, 20, 60, 50)});
  EXPECT_TRUE(ed->EffectSelection()->Visible());

  // Ten pixels right, one down.
  s.Key(vk::Right, TShiftState::ssCtrl);
  s.Key(vk::Down);
  EXPECT_EQ(Bounds(ed->ImageEffectsSelected()), QList<TRect>{TRect(30, 21, 70, 51)});

  // Apply by its button.
  TButtonImage* apply = ed->ApplyButton();
  s.Driver.Click(Q(apply->LocalToAbsolute(apply->LocalRect().CenterPoint())));
  EXPECT_EQ(s.Selection->Editor(), nullptr);
  EXPECT_TRUE(p->Visible());
  EXPECT_EQ(p->ImageCliprect(), TRectF(0, 0, 150, 80));
  EXPECT_EQ(Bounds(p->ImageEffects()), (QList<TRect>{TRect(30, 21, 70, 51), TRect(120, 40, 180, 90)}));
  // The kept part where the frame showed it: the top left stays, 300 x 160 units.
  EXPECT_NEAR(p->Position().X, 100, 1e-3);
  EXPECT_NEAR(p->Position().Y, 100, 1e-3);
  EXPECT_NEAR(p->Width(), 300, 1e-3);
  EXPECT_NEAR(p->Height(), 160, 1e-3);
  EXPECT_TRUE(s.Selection->UndoStack()->CanUndo());
}

// The three modes as they show.
void RenderPictures(const QString& suffix) {
  TSession s;
  TVEKImage* p = s.Picture(TRectF(150, 150, 550, 350));
  s.Region(p, Kind::Magnify, TRect(130, 10, 190, 40), 150);
  TVEKImageEditor* ed = s.Open(p);
  ASSERT_NE(ed, nullptr);
  ed->SetClipRect(TRectF(20, 10, 180, 95));
  s.Save(QStringLiteral("imgedit-crop%1.png").arg(suffix));
  const QImage crop = s.Driver.Render();
  // Outside the frame the picture is faint: the sky there is near white.
  EXPECT_GT(qRed(crop.pixel(155, 155)), 220);

  ed->SetImageEditMode(Mode::Effect);
  ed->SelectEffectAtPos(TPointF(150, 20));
  EXPECT_TRUE(ed->EffectSelection()->CenterPoint()->Visible());
  s.Save(QStringLiteral("imgedit-effect%1.png").arg(suffix));

  ed->SetImageEditMode(Mode::Skew);
  ed->SetSkewPoints({TPointF(10, 0), TPointF(0, 15), TPointF(), TPointF()});
  s.Save(QStringLiteral("imgedit-skew%1.png").arg(suffix));
  s.Selection->EndEdit(false);
}

TEST(ImageEditorSession, Pictures) { RenderPictures(QString()); }

TEST(ImageEditorX11, Pictures) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X11 display";
  RenderPictures(QStringLiteral("-x11"));
}

}  // namespace
