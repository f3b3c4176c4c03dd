#pragma once

// A small whole project for the reader and writer tests: settings, a background picture and audio,
// three frames with objects of every class the project format stores so far (a picture fill among
// them), a group, a link and a template; with the archive it saves to and helpers around it.

#include "engine/format/project_reader.h"
#include "engine/format/project_writer.h"
#include "engine/format/zip_file.h"
#include "engine/model/animation_item.h"
#include "engine/model/canvas.h"
#include "engine/model/custom_shape.h"
#include "engine/model/frame.h"
#include "engine/model/group.h"
#include "engine/model/line.h"
#include "engine/model/link.h"
#include "engine/model/spotlight.h"
#include "platform/bitmap.h"
#include "platform/shapes.h"
#include "platform/stream.h"
#include "platform/string_list.h"
#include "tools/project_dump.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

namespace projecttest {

using TFillType = TVEKCustomShape::TFillType;

inline QByteArray PngBytes(int w, int h, TAlphaColor colour) {
  TBitmap b(w, h);
  b.Clear(colour);
  TMemoryStream s;
  b.SaveToStream(s);
  return s.Bytes();
}

inline TVEKFrame* AddFrame(TVEKCanvas& c, const char* name, float x) {
  auto* f = new TVEKFrame(&c);
  f->SetName(QString::fromLatin1(name));
  f->SetBounds(x, 0, 400, 300);
  f->SetIsFrame(true);
  return f;
}

inline TVEKSpotlight* AddPictureShape(TVEKCanvas& c, TFmxObject* parent, const char* picture, TAlphaColor colour) {
  auto* s = new TVEKSpotlight(&c);
  s->SetParent(parent);
  s->SetBounds(20, 30, 120, 80);
  s->SetShape(new TEllipse());
  s->SetFillType(TFillType::Bitmap);
  TMemoryStream png(PngBytes(8, 6, colour));
  s->LoadFillBitmapFromStream(png, QString::fromLatin1(picture));
  return s;
}

inline std::unique_ptr<TVEKCanvas> BuildProject() {
  auto canvas = std::make_unique<TVEKCanvas>(nullptr);
  TVEKCanvas& c = *canvas;
  c.SetSize(400, 300);
  c.Config()->MetaTitle = QStringLiteral("Tour & <more>");
  c.Config()->PlayerVariables.SetValues(QStringLiteral("company"), QStringLiteral("Acme"));
  c.Config()->PDFSlidesPerPage = TPoint(12, 3);
  c.ColorScheme()->BodyFont = QStringLiteral("Liberation Sans");
  c.CSS()->SetText(QStringLiteral("p { margin:0 }\r\n"));
  c.CustomScripts()->SetText(QStringLiteral("player.start();\r\n"));
  c.SetBackgroundColor(0xFF203040);
  c.BackgroundImageData()->SetBytes(PngBytes(4, 4, 0xFF00FF00));
  c.BackgroundImage()->LoadFromStream(*c.BackgroundImageData());
  c.SetBackgroundImageName(QStringLiteral("back.png"));
  c.RegisterImage(c.BackgroundImageData(), c.BackgroundImageName());
  c.BackgroundAudioData()->SetBytes(QByteArray("ID3 not really audio"));
  c.SetBackgroundAudioName(QStringLiteral("music.mp3"));
  c.RegisterImage(c.BackgroundAudioData(), c.BackgroundAudioName());
  c.SetBackgroundAudioVolume(70);

  TVEKFrame* one = AddFrame(c, "Intro", 0);
  TVEKFrame* two = AddFrame(c, "Details", 500);
  TVEKFrame* three = AddFrame(c, "End", 1000);
  two->SetFrameTransition(TVEKObject::TTransitionType::ttZoomOut);

  auto* line = new TVEKLine(&c);
  line->SetName(QStringLiteral("Arrow"));
  line->SetParent(one);
  line->SetBounds(10, 200, 300, 2);
  line->SetEndCap(TVEKLine::TLineCap::lcArrow);
  line->Stroke()->SetKind(TBrushKind::Solid);
  line->Stroke()->SetThickness(4);
  auto* item = new TVEKAnimationItem;
  item->Kind = TAnimationKind::FadeIn;
  item->Duration = 1.5f;
  line->AddAnimationItem(item);
  line->Changed(line);
  AddPictureShape(c, one, "shot.png", 0xFFFF0000);

  auto* group = new TVEKGroup(&c);
  group->SetParent(two);
  auto* marker = new TVEKMarker(&c);
  marker->SetBounds(10, 10, 60, 20);
  marker->SetShape(new TRectangle());
  marker->SetParent(group);
  // The same picture name with other bytes: the archive keeps both.
  AddPictureShape(c, group, "shot.png", 0xFF0000FF);
  group->UpdateSize();

  auto* link = new TVEKLink(&c);
  link->SetParent(three);
  link->SetBounds(50, 50, 100, 40);
  link->SetHref(QStringLiteral("#Intro"));

  auto* pattern = new TVEKSpotlight(&c);
  pattern->SetName(QStringLiteral("Pattern"));
  pattern->SetParent(c.Templates());
  pattern->SetBounds(0, 0, 50, 40);
  pattern->SetShape(new TRectangle());
  return canvas;
}

// With ZB_FUZZ_SEED_DIR set, archives the tests make are kept there as well, under the given name: the
// seeds of the reader's fuzz target (tests/fuzz/seeds/project_reader) are made so.
inline void KeepAsSeed(const char* name, const QByteArray& archive) {
  const QString dir = qEnvironmentVariable("ZB_FUZZ_SEED_DIR");
  if (!dir.isEmpty()) SaveBytesToFile(dir + QLatin1Char('/') + QLatin1String(name), archive);
}

inline QByteArray Save(TVEKCanvas& canvas, const QList<TVEKObject*>* objects = nullptr) {
  TMemoryStream out;
  TVEKWriter writer(&canvas);
  EXPECT_TRUE(writer.SaveToStream(out, objects));
  return out.Bytes();
}

// Reads a whole project; the reader's drops go to drops when asked for.
inline bool Load(TVEKCanvas& canvas, const QByteArray& archive, TReadProps props = kDefaultReadProps,
                 TReadProps* drops = nullptr) {
  TMemoryStream in(archive);
  TVEKReader reader(&canvas);
  reader.SetReadProps(props);
  const bool ok = reader.LoadFromStream(in);
  if (drops) *drops = reader.ReadDrops();
  return ok;
}

inline QByteArray Entry(const QByteArray& archive, const QString& name) {
  TMemoryStream in(archive);
  TWXZipFile zip;
  zip.Open(in, TZipMode::zmRead);
  TMemoryStream out;
  zip.ExtractToStream(name, out);
  return out.Bytes();
}

inline QStringList EntryNames(const QByteArray& archive) {
  TMemoryStream in(archive);
  TWXZipFile zip;
  zip.Open(in, TZipMode::zmRead);
  return zip.FileNames();
}

inline QList<TVEKObject*> TopLevel(const TVEKCanvas& canvas) {
  QList<TVEKObject*> out;
  for (TVEKObject* o : ChildObjects(canvas)) out << o;
  return out;
}

}  // namespace projecttest
