#pragma once

// A canvas with an exporter for the tests of the player page's object markup, and the small pictures and
// objects they place on it.

#include "engine/export/exporter.h"
#include "engine/model/animation_item.h"
#include "engine/model/canvas.h"
#include "engine/model/frame.h"
#include "platform/bitmap.h"
#include "platform/shapes.h"
#include "platform/stream.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRegularExpression>
#include <QStringList>

#include <memory>

namespace htmltest {

inline QByteArray EncodedPicture(const QImage& image, const char* format) {
  QByteArray bytes;
  EXPECT_TRUE(TBitmapCodecManager::EncodeImage(image, QString::fromLatin1(format), bytes));
  return bytes;
}

inline QByteArray Png(int w, int h, QRgb color) {
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(color);
  return EncodedPicture(image, "png");
}

class THtmlFixture : public testing::Test {
 protected:
  THtmlFixture() { Canvas->SetSize(800, 600); }

  template <typename T>
  T* Add(TFmxObject* parent, float x, float y, float w, float h) {
    auto* o = new T(Canvas.get());
    o->SetParent(parent ? parent : static_cast<TFmxObject*>(Canvas.get()));
    o->SetBounds(x, y, w, h);
    return o;
  }

  TVEKFrame* AddFrame(float x, float y, float w, float h) {
    auto* f = Add<TVEKFrame>(nullptr, x, y, w, h);
    f->SetIsFrame(true);
    return f;
  }

  static TVEKAnimationItem* Animate(TVEKObject* o, TAnimationScope scope, TAnimationKind kind, float duration = 1,
                                    float delay = 0, float pause = 0, int index = 0) {
    auto* item = new TVEKAnimationItem;
    item->Scope = scope;
    item->Kind = kind;
    item->Duration = duration;
    item->Delay = delay;
    item->Pause = pause;
    item->Index = index;
    o->AddAnimationItem(item);
    return item;
  }

  // The lines WriteObjectHtml writes for the object, CR LF removed.
  QStringList Lines(TVEKObject* o) {
    TMemoryStream s;
    Exporter->WriteObjectHtml(s, *o);
    QStringList lines = QString::fromUtf8(s.Bytes()).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
  }
  QString Markup(TVEKObject* o) { return Lines(o).join(QLatin1Char('\n')); }

  // The value of the first attribute of that name in the text, or a null string.
  static QString Attribute(const QString& markup, const QString& name) {
    const QRegularExpression re(QStringLiteral("[ \"]%1=\"([^\"]*)\"").arg(QRegularExpression::escape(name)));
    const QRegularExpressionMatch m = re.match(markup);
    return m.hasMatch() ? m.captured(1) : QString();
  }
  // The style of the object's division (the first style attribute).
  static QString Style(const QString& markup) { return Attribute(markup, QStringLiteral("style")); }

  std::unique_ptr<TVEKCanvas> Canvas = std::make_unique<TVEKCanvas>(nullptr);
  // Owned by the canvas.
  TVEKExporter* Exporter = new TVEKExporter(Canvas.get());
};

}  // namespace htmltest
