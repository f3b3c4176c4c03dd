/*
 * Gives each test a canvas of 800 by 600 with an exporter attached, plus helpers that place
 * objects on it and read back the HTML the exporter writes. Add creates and places one object;
 * AddFrame and Loaded build on it, for frames and for objects filled from bytes. A test then
 * adjusts the objects through their setters, and Lines or Markup run WriteObjectHtml and return
 * text, from which Attribute and Style pick single values. FillCanvas builds a mixed scene for
 * tests of a whole page.
 */
#pragma once

// A canvas with an exporter for the tests of the player page's object markup, and the small pictures and
// objects they place on it.

#include "engine/export/exporter.h"
#include "engine/model/animation_item.h"
#include "engine/model/canvas.h"
#include "engine/model/callout.h"
#include "engine/model/curved_text.h"
#include "engine/model/frame.h"
#include "engine/model/group.h"
#include "engine/model/image.h"
#include "engine/model/line.h"
#include "engine/model/link.h"
#include "engine/model/media.h"
#include "engine/model/spotlight.h"
#include "engine/model/svg_image.h"
#include "engine/model/table.h"
#include "engine/model/text_shape.h"
#include "platform/bitmap.h"
#include "platform/shapes.h"
#include "platform/stream.h"
#include "platform/string_list.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRegularExpression>
#include <QStringList>

#include <memory>

namespace htmltest {

// A failed encoding is reported without ending the test, because the fatal ASSERT macros cannot
// stand in a function that returns a value. The caller then goes on with whatever bytes there are.
inline QByteArray EncodedPicture(const QImage& image, const char* format) {
  QByteArray bytes;
  EXPECT_TRUE(TBitmapCodecManager::EncodeImage(image, QString::fromLatin1(format), bytes));
  return bytes;
}

inline QByteArray Png(int w, int h, QRgb color) {
  QImage image(w, h, QImage::Format_ARGB32);
  // A new QImage has undefined pixels, so the fill must cover it. The colour is 0xAARRGGBB: a
  // value that starts with FF is opaque.
  image.fill(color);
  return EncodedPicture(image, "png");
}

class THtmlFixture : public testing::Test {
 protected:
  THtmlFixture() { Canvas->SetSize(800, 600); }

  // A null parent means the canvas itself. The position is relative to the parent, so a child at
  // (5, 6) keeps these numbers wherever its parent lies.
  template <typename T>
  T* Add(TFmxObject* parent, float x, float y, float w, float h) {
    auto* o = new T(Canvas.get());
    o->SetParent(parent ? parent : static_cast<TFmxObject*>(Canvas.get()));
    o->SetBounds(x, y, w, h);
    return o;
  }

  // The order of these calls decides the frame indexes that links and frame attributes use: the
  // first frame added is 0, the next 1.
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
    // Output that ends in CR LF leaves an empty last piece after the split, and so does empty
    // output. Removing it makes an object that writes nothing give an empty list.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
  }
  QString Markup(TVEKObject* o) { return Lines(o).join(QLatin1Char('\n')); }

  // The value of the first attribute of that name in the text, or a null string.
  static QString Attribute(const QString& markup, const QString& name) {
    // The blank or quote required before the name keeps "scale" from matching inside "data-scale".
    // The value comes back as it stands in the markup, with entities such as &amp; still in place.
    const QRegularExpression re(QStringLiteral("[ \"]%1=\"([^\"]*)\"").arg(QRegularExpression::escape(name)));
    const QRegularExpressionMatch m = re.match(markup);
    return m.hasMatch() ? m.captured(1) : QString();
  }
  // The style of the object's division (the first style attribute).
  static QString Style(const QString& markup) { return Attribute(markup, QStringLiteral("style")); }

  template <typename T>
  T* Loaded(const QByteArray& bytes, const QString& name, TFmxObject* parent, float x, float y, float w, float h) {
    auto* o = Add<T>(parent, x, y, w, h);
    TMemoryStream stream(bytes);
    o->LoadFromStream(stream, name);
    // Set again after loading, so that the box asked for holds even if loading takes over the
    // picture's own size. The poster in FillCanvas, for one, is 160 x 90 in a box of 160 x 120.
    o->SetBounds(x, y, w, h);
    return o;
  }

  // One object of every class, in two frames, with links, shadows, animations and data attributes.
  void FillCanvas() {
    // Shapes write their shadows only with this option on; texts write theirs without it.
    Exporter->ExportShadows = true;
    TVEKFrame* first = AddFrame(0, 0, 400, 300);
    first->SetName(QStringLiteral("First"));
    TVEKFrame* second = AddFrame(400, 0, 400, 300);
    second->SetName(QStringLiteral("Second"));
    // Frame names are matched without regard to case, so this leads to the frame named "Second".
    first->SetFrameNext(QStringLiteral("second"));

    auto* shape = Add<TVEKShape>(first, 10, 10, 120, 60);
    shape->SetShape(new TEllipse());
    shape->SetHTML(QStringLiteral("<p>Tom &amp; <b>Jerry</b></p>"));
    shape->SetShadow(true);
    shape->SetHref(QStringLiteral("#Second"));
    // Quotes and angle brackets in the value make the page parse correctly only if the exporter
    // escapes them.
    shape->DataAttributes()->Add(QStringLiteral("note=a \"quoted\" <value>"));
    // The last three numbers are duration 0.5, delay 0 and pause 1.
    Animate(shape, TAnimationScope::FrameIn, TAnimationKind::FadeIn, 0.5f, 0, 1);
    Animate(shape, TAnimationScope::Hover, TAnimationKind::Scale, 0.3f);

    auto* gradient = Add<TVEKShape>(first, 140, 10, 80, 60);
    gradient->SetShape(new TRectangle());
    gradient->SetFillType(TVEKCustomShape::TFillType::GradientRadial);

    auto* callout = Add<TVEKCalloutShape>(first, 10, 100, 120, 60);
    callout->SetShape(new TRectangle());
    // The point lies outside the callout's box, which is 120 x 60 at (10, 100), so the pointer has
    // to reach out of it.
    callout->SetPointerPoint(0, TPointF(150, 200));
    callout->SetHTML(QStringLiteral("<p>Look</p>"));
    // Gets no shape, unlike the callout above, to cover that case as well.
    auto* bare = Add<TVEKCalloutShape>(first, 10, 180, 80, 40);
    bare->SetHTML(QStringLiteral("<p>Bare</p>"));
    auto* step = Add<TVEKStepCallout>(first, 200, 100, 40, 40);
    step->SetStepType(TVEKStepCallout::TStepType::StepDropEye);

    auto* text = Add<TVEKText>(first, 10, 230, 200, 40);
    text->SetHTML(QStringLiteral("<p>Plain text</p>"));
    text->SetShadow(true);
    auto* table = Add<TVEKTable>(first, 220, 230, 160, 60);
    // The ampersand and the single quotes have to survive two layers: the script string in the
    // onclick text and the attribute around it.
    table->SetHref(QStringLiteral("https://example.org/?a=1&b='2'"));
    table->SetHrefTarget(QStringLiteral("_blank"));

    auto* curved = Add<TVEKCurvedText>(second, 10, 10, 200, 100);
    auto* arc = new TPath();
    arc->Data().SetData(QStringLiteral("M0,100 C50,0 150,0 200,100"));
    curved->SetShape(arc);
    curved->SetHTML(QStringLiteral("<p>Along the curve</p>"));

    auto* line = Add<TVEKLine>(second, 10, 150, 200, 2);
    line->SetStartCap(TVEKLine::TLineCap::lcCircle);
    line->SetEndCap(TVEKLine::TLineCap::lcArrow);
    // Called after both caps are set, so that the path is built with them in place.
    line->UpdatePath();
    Animate(line, TAnimationScope::FrameIn, TAnimationKind::Stroke, 1);

    auto* spot = Add<TVEKSpotlight>(second, 0, 0, 400, 300);
    spot->SetShape(new TEllipse());
    Animate(spot, TAnimationScope::FrameIn, TAnimationKind::SpotlightZoomIn, 1);

    auto* group = Add<TVEKGroup>(second, 220, 10, 100, 100);
    // A group without children is written hidden and without a place; this member makes it a
    // placed one.
    auto* member = Add<TVEKShape>(group, 0, 0, 50, 50);
    member->SetShape(new TRectangle());

    auto* picture = Loaded<TVEKImage>(Png(60, 40, 0xFF446688), QStringLiteral("photo one.png"), second, 10, 200, 60, 40);
    picture->Stroke()->SetKind(TBrushKind::None);
    auto* bordered = Loaded<TVEKImage>(Png(60, 40, 0xFF884466), QStringLiteral("framed.png"), second, 80, 200, 60, 40);
    bordered->Stroke()->SetKind(TBrushKind::Solid);
    bordered->Stroke()->SetThickness(3);
    bordered->Stroke()->SetDash(TStrokeDash::Dot);

    auto* cursor = Loaded<TVEKCursor>(Png(32, 32, 0xFF000000), QStringLiteral("arrow.png"), second, 300, 200, 32, 32);
    cursor->Stroke()->SetKind(TBrushKind::None);
    Animate(cursor, TAnimationScope::FrameIn, TAnimationKind::CursorDragMarquee, 1);

    const QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\"><rect width=\"40\" height=\"20\"/></svg>";
    auto* svgPicture = Loaded<TVEKSvgImage>(svg, QStringLiteral("logo.svg"), nullptr, 500, 400, 80, 40);
    svgPicture->SetShadow(true);

    auto* web = Loaded<TVEKWebFrame>(Png(160, 90, 0xFF202020), QStringLiteral("poster.png"), nullptr, 600, 400, 160, 120);
    web->SetHtmlClasses(QStringLiteral("playbutton"));
    web->SetHref(QStringLiteral("https://example.org/video"));
    web->SetHrefTarget(QStringLiteral("_lightbox"));

    // These nine bytes are no playable sound; the tests here look at the markup, not at playback.
    auto* audio = Loaded<TVEKAudio>(QByteArray("ID3 sound"), QStringLiteral("sound.mp3"), nullptr, 700, 500, 48, 48);
    audio->SetShowControls(true);

    auto* marker = Add<TVEKMarker>(nullptr, 0, 500, 100, 20);
    marker->SetShape(new TRectangle());
    Add<TVEKLink>(nullptr, 0, 550, 100, 20)->SetHref(QStringLiteral("#First"));
  }

  // Must stay declared before Exporter: members are initialised in the order of declaration, and
  // the exporter's initialiser reads this pointer.
  std::unique_ptr<TVEKCanvas> Canvas = std::make_unique<TVEKCanvas>(nullptr);
  // Owned by the canvas.
  TVEKExporter* Exporter = new TVEKExporter(Canvas.get());
};

}  // namespace htmltest
