#pragma once

// The image panel beside a document view with an undo stack: a picture is made on the view's canvas,
// opened in the picture editor as the main window would, and the panel is driven through its widgets with
// complete events; what reaches the document is read back through the picture's properties.

#include "editor/dialogs/format_image.h"
#include "editor/dialogs/thumbnail_grid.h"
#include "editor/dialogs/track_bar.h"
#include "editor/editing/image_editor.h"
#include "editor/shell/dialog_seams.h"
#include "engine/format/object_state.h"
#include "engine/model/image.h"
#include "platform/bitmap.h"
#include "platform/stream.h"
#include "support/object_state_probe.h"
#include "view_panel_fixture.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QScrollBar>
#include <QSlider>

#include <algorithm>

namespace zbtest {

// A smooth two-colour gradient with a dark square, so that crops and effects show.
inline QImage TestPhoto(int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int r = 40 + 180 * x / std::max(1, w - 1);
      const int b = 220 - 180 * y / std::max(1, h - 1);
      const bool square = x > w / 3 && x < w / 2 && y > h / 3 && y < h / 2;
      image.setPixel(x, y, square ? 0xFF202020 : qRgb(r, 140, b));
    }
  return image;
}

struct TImagePanelFixture : TViewPanelFixture<TFrmFormatImage> {
  TVEKImage* Picture = nullptr;

  explicit TImagePanelFixture(TFrmPopup* gallery = nullptr, int height = 700)
      : TViewPanelFixture(QSize(1200, 1000), QSize(260, height), gallery) {}

  TVEKImageEditor* Editor() { return dynamic_cast<TVEKImageEditor*>(Selection().Editor()); }

  // A picture of w × h pixels shown at shown × (shown × h / w), opened in the editor; the panel follows.
  TVEKImageEditor* Open(int w, int h, float shown = 0, const QImage& image = QImage()) {
    if (shown <= 0) shown = float(w);
    QByteArray bytes;
    EXPECT_TRUE(TBitmapCodecManager::EncodeImage(image.isNull() ? TestPhoto(w, h) : image, QLatin1String("png"), bytes));
    Picture = new TVEKImage(View->CNV);
    Picture->SetName(QStringLiteral("Photo"));
    Picture->SetBounds(10, 10, shown, shown * float(h) / float(w));
    TMemoryStream s(bytes);
    Picture->LoadFromStream(s, QStringLiteral("photo.png"));
    SelectObjects({Picture});
    Selection().StartEdit(0, 0, TVEKSelection::TEditMode::Default);
    Panel->Init(View.get());
    return Editor();
  }

  // The item's cell in the list's viewport, scrolled into view first.
  static QPoint ItemCentre(TThumbnailGrid* list, const TListBoxItem* item) {
    list->ScrollToItem(item);
    const QPointF scroll(list->horizontalScrollBar()->value(), list->verticalScrollBar()->value());
    return (item->BoundsRect().center() - scroll).toPoint();
  }
  void ClickItem(TThumbnailGrid* list, const TListBoxItem* item) {
    ASSERT_TRUE(list->isVisible());
    Driver.Click(list->viewport(), ItemCentre(list, item));
  }
  // Moves the slider by keys to the value (its frequency apart).
  void Slide(TTrackBar* bar, float value) {
    QSlider* s = bar->Slider();
    ASSERT_TRUE(s->isVisible() && s->isEnabled()) << bar->objectName().toStdString();
    TWidgetDriver::Focus(s);
    for (int guard = 0; guard < 400 && bar->Value() < value; ++guard) Driver.Key(Qt::Key_Right, {}, QString(), s);
    for (int guard = 0; guard < 400 && bar->Value() > value; ++guard) Driver.Key(Qt::Key_Left, {}, QString(), s);
    ASSERT_FLOAT_EQ(bar->Value(), value);
  }
  void ClickButton(QWidget* b) {
    ASSERT_TRUE(b->isVisible() && b->isEnabled()) << b->objectName().toStdString();
    Driver.Click(b);
  }
};

}  // namespace zbtest
