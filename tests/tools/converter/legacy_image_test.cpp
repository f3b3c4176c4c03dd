/*
 * Builds legacy image files in memory and checks what TKXImage makes of them. A file is a version
 * byte, the document's component stream, a 32-bit count with the hotspot streams, and another with
 * the object streams; no lengths separate the streams, so a misread byte shifts what follows.
 * Load() is the usual way in and returns the image together with the reader's messages. Other
 * cases fill objects of many classes, write them with the legacy writer and read them back. How
 * far an error reaches depends on its place: document, hotspot, object property or object stream.
 */
#include "tools/converter/legacy_image.h"
#include "tools/converter/legacy_writer.h"

#include "legacy_test_util.h"

#include "platform/stream.h"

#include <gtest/gtest.h>

using legacy_test::Bytes;
using legacy_test::DibValue;

namespace {

// Loads a file with every reader.error message collected.
struct TLoaded {
  std::unique_ptr<TKXImage> image = std::make_unique<TKXImage>(1, 1);
  QStringList errors;
};

TLoaded Load(const QByteArray& file) {
  TLoaded out;
  // Returning true lets the reader pass over a bad property and go on. Errors that fail the whole
  // load do not end here but leave Load() as exceptions.
  out.image->OnReaderError = [&errors = out.errors](const QString& m) {
    errors << m;
    return true;
  };
  TMemoryStream stream(file);
  out.image->LoadFromStream(stream, true, true);
  return out;
}

// A file of a plain document, no hotspots and the given object streams.
QByteArray FileWithObjects(const QList<QByteArray>& objects, int version = 1) {
  Bytes b;
  // The first 0 is the hotspot count. The object count comes from the list, so it stays right even
  // when a stream in the list is broken.
  b.u8(version).component("TKXImage", "").prop("Width").vInt8(10).endComponent().i32(0).i32(int32_t(objects.size()));
  for (const QByteArray& o : objects) b.raw(o);
  return b;
}

QByteArray Line(const QByteArray& name, int left) {
  return Bytes().component("TKXLine", name).prop("Left").vInt8(left).endComponent();
}

QByteArray Rows(int w, int h, int seed) {
  QByteArray rows;
  for (int i = 0; i < w * h * 4; ++i) rows += char(i * 7 + seed);
  return rows;
}

// Spells out the format without the writer, so a mistake shared by reader and writer cannot hide.
// Integers come in several widths, and the properties must accept them.
TEST(LegacyImage, AHandAssembledFileLoads) {
  Bytes f;
  f.u8(1);
  f.component("TKXImage", "Image1");
  f.prop("Width").vInt16(640).prop("Height").vInt16(480);
  f.prop("Backgroundcolor").vIdent("clBtnFace").prop("HotspotsVisible").vBool(false);
  f.prop("PaintDIB.DIB").vBinary(DibValue(2, 1, Rows(2, 1, 1), 0));
  f.prop("Params.Strings").listBegin().vString("View.Zoom=2").vString("Grid.Size=8").end();
  f.endComponent();

  f.i32(1);
  // A prefix with the child-position flag and its value, before the class name.
  f.raw("TPF0").u8(0xF2).vInt8(0).str("TKXHotspot").str("Hot1");
  // An ObjectID of 0 asks for a new number, here 1. Height and Visible are not stored, so the 25
  // and the false checked below are the hotspot's own starting values.
  f.prop("ObjectID").vInt8(0).prop("Left").vInt8(5).prop("DisplayName").vString("Picture1");
  f.prop("HLPData").vLString("page.htm").prop("Width").vInt8(30);
  f.endComponent();

  f.i32(3);
  f.component("TKXShapeObject", "Shape1");
  // The stored 7 is kept and moves the numbering on: the next two objects, stored with 0, get 8
  // and 9 although 2 to 6 are free.
  f.prop("Tag").vInt32(77).prop("ObjectID").vInt8(7).prop("Left").vInt16(-20).prop("Top").vInt8(10);
  f.prop("DisplayName").vString("Picture1").prop("AntiAlias").vIdent("paaDouble");
  f.prop("DrawDIB.DIB").vBinary(DibValue(2, 2, Rows(2, 2, 3), 1));
  f.prop("Width").vInt8(40).prop("Height").vInt8(30);
  f.prop("Shape.Style").vIdent("pssEllipse").prop("Shape.PenWidth").vInt8(3);
  // A system colour as a number: the high bit marks it, and 8 is the index of the window text
  // colour.
  f.prop("Shape.PenColor").vInt32(int32_t(0x80000008));
  f.prop("Brush.Style").vIdent("pbsSolid").prop("Brush.StartColor").vIdent("clRed");
  f.prop("Transparency.Style").vIdent("ptsFlat");
  // No Direction is stored, so the 315 checked below does not come from the file; the Offset of 9
  // does and must still hold after the style.
  f.prop("Shadow.Style").vIdent("pssDropShadow").prop("Shadow.Offset").vInt8(9);
  f.endComponent();

  f.component("TKXText", "Text1");
  // Repeats the shape's name in another case. Names compare without regard to case, so this one
  // becomes picture2 and keeps its own spelling.
  f.prop("ObjectID").vInt8(0).prop("DisplayName").vWString(QStringLiteral("picture1"));
  // One list mixes UTF-16, UTF-8 and, in its last item, single bytes of the Windows code page,
  // where E9 is é.
  f.prop("Lines.WideStrings").listBegin().vWString(QString::fromUtf8("Grüße")).vUtf8(QString::fromUtf8("€ line"));
  f.vString("\xE9t\xE9").end();
  f.prop("Alignment").vIdent("taCenter");
  f.prop("Font.Charset").vInt8(0).prop("Font.Color").vIdent("clNavy").prop("Font.Height").vInt8(-16);
  f.prop("Font.Name").vString("Arial").prop("Font.Style").vSet({"fsBold", "fsUnderline"});
  f.prop("WordWrap").vBool(false).prop("LeftOffset").vInt8(4).prop("Orientation").vInt16(90);
  f.endComponent();

  f.component("TKXCallout", "Callout1");
  f.prop("ObjectID").vInt8(0).prop("DisplayName").vString("Picture1");
  // Both values change on the way in: the colour 0 ends as 0x010000 and the width 25 as 10.
  f.prop("FillColor").vInt8(0).prop("BorderWidth").vInt8(25);
  // In UTF-7 the letters AOk are base64 for the 16-bit unit 00E9, which is é.
  f.prop("Lines.WideStrings_UTF7").listBegin().vString("Hi +AOk-").end();
  // 12 points are 12 * 96 / 72 = 16 pixels at 96 dots per inch, stored negative as a character
  // height. The text object above goes the other way, from -16 to 12.
  f.prop("Font.Size").vInt8(12);
  f.endComponent();
  f.raw("bytes after the last object are never read");

  const TLoaded loaded = Load(f);
  const TKXImage& image = *loaded.image;
  EXPECT_TRUE(loaded.errors.isEmpty()) << loaded.errors.join(u'\n').toStdString();
  EXPECT_EQ(image.Name(), QStringLiteral("Image1"));
  EXPECT_EQ(image.Width(), 640);
  EXPECT_EQ(image.Height(), 480);
  EXPECT_EQ(image.Backgroundcolor(), 0xF0F0F0) << "a system colour reads as its standard value";
  EXPECT_FALSE(image.HotspotsVisible());
  EXPECT_EQ(image.PaintDIB()->Bits(), Rows(2, 1, 1));
  EXPECT_EQ(image.Params()->Values("view.zoom"), "2");
  EXPECT_EQ(image.Params()->Count(), 2);
  // Loading must not count as an edit, nor leave an update open.
  EXPECT_FALSE(image.Changed());
  EXPECT_EQ(image.UpdateCount(), 0);

  ASSERT_EQ(image.HotspotCount(), 1);
  auto* hot = dynamic_cast<TKXHotspot*>(image.HotspotAt(0));
  ASSERT_NE(hot, nullptr);
  EXPECT_EQ(hot->Name(), QStringLiteral("Hot1"));
  EXPECT_EQ(hot->DisplayName(), "Picture1");
  EXPECT_EQ(hot->HLPData(), "page.htm");
  EXPECT_EQ(hot->Width(), 30);
  EXPECT_EQ(hot->Height(), 25);
  EXPECT_FALSE(hot->Visible());
  EXPECT_EQ(hot->ObjectID(), 1);
  EXPECT_EQ(hot->Picture(), &image);

  ASSERT_EQ(image.ObjectCount(), 3);
  auto* shape = dynamic_cast<TKXShapeObject*>(image.ObjectAt(0));
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(shape->Name(), QStringLiteral("Shape1"));
  EXPECT_EQ(shape->DisplayName(), "Picture1") << "a hotspot's name does not count";
  EXPECT_EQ(shape->Tag(), 77);
  EXPECT_EQ(shape->ObjectID(), 7);
  EXPECT_EQ(shape->Left(), -20);
  EXPECT_EQ(shape->Top(), 10);
  EXPECT_EQ(shape->AntiAlias(), TKXAntiAlias::paaDouble);
  EXPECT_EQ(shape->DrawDIB()->Bits(), Rows(2, 2, 3));
  EXPECT_EQ(shape->Width(), 40);
  EXPECT_EQ(shape->Height(), 30);
  EXPECT_EQ(shape->Shape()->Style(), TKXShapeStyle::pssEllipse);
  EXPECT_EQ(shape->Shape()->PenWidth(), 3);
  EXPECT_EQ(shape->Shape()->PenColor(), 0) << "clWindowText";
  EXPECT_EQ(shape->Brush()->Style(), TKXBrushStyle::pbsSolid);
  EXPECT_EQ(shape->Brush()->StartColor(), 0x0000FF);
  EXPECT_EQ(shape->Transparency()->Bias(), 50) << "the flat preset stands in for a Bias of 0";
  EXPECT_EQ(shape->Shadow()->Direction(), 315);
  EXPECT_EQ(shape->Shadow()->Offset(), 9);

  auto* text = dynamic_cast<TKXText*>(image.ObjectAt(1));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->ObjectID(), 8);
  EXPECT_EQ(text->DisplayName(), "picture2");
  EXPECT_EQ(text->Lines()->Lines(),
            (QStringList{QString::fromUtf8("Grüße"), QString::fromUtf8("€ line"), QString::fromUtf8("été")}));
  EXPECT_EQ(text->Alignment(), TAlignment::taCenter);
  EXPECT_EQ(text->Font()->Charset(), 0);
  EXPECT_EQ(text->Font()->Color(), 0x800000);
  EXPECT_EQ(text->Font()->Height(), -16);
  EXPECT_EQ(text->Font()->Size(), 12);
  EXPECT_EQ(text->Font()->Name(), "Arial");
  EXPECT_EQ(text->Font()->Style(), TFontStyle::fsBold | TFontStyle::fsUnderline);
  EXPECT_FALSE(text->WordWrap());
  EXPECT_EQ(text->LeftOffset(), 4);
  EXPECT_EQ(text->Orientation(), 90);

  auto* callout = dynamic_cast<TKXCallout*>(image.ObjectAt(2));
  ASSERT_NE(callout, nullptr);
  EXPECT_EQ(callout->ObjectID(), 9);
  EXPECT_EQ(callout->DisplayName(), "Picture3");
  EXPECT_EQ(callout->FillColor(), 0x010000);
  EXPECT_EQ(callout->BorderWidth(), 10);
  EXPECT_EQ(callout->Lines()->Lines(), QStringList{QString::fromUtf8("Hi é")});
  EXPECT_EQ(callout->Font()->Height(), -16);
  EXPECT_EQ(image.Objects().IndexOf("PICTURE3"), 2);
  // One lookup covers both lists, so hotspots and objects have to share one run of numbers.
  EXPECT_EQ(image.ObjectFromID(8), text);
  EXPECT_EQ(image.ObjectFromID(1), hot);
}

// Gives every stored property of an object a value that differs from its default.
void Fill(TKXPersistent& o, int salt) {
  // Pictures and string lists are filled directly and return early, without the property walk
  // below.
  if (auto* dib = dynamic_cast<TDIBData*>(&o)) return legacy_test::FillPattern(*dib, 3 + salt % 3, 2, salt);
  if (auto* lines = dynamic_cast<TKXWideStrings*>(&o)) {
    lines->SetLines({QStringLiteral("line %1").arg(salt), {}, QString::fromUtf8("€ ü \U0001F600")});
    return;
  }
  if (auto* strings = dynamic_cast<TAnsiStrings*>(&o)) {
    strings->Add("A.b=" + QByteArray::number(salt));
    strings->Add("C.d=\xE9");
    return;
  }
  std::vector<const TKXClassInfo*> chain;
  // Puts each class in front of the one derived from it, so base properties are set first.
  for (const TKXClassInfo* c = &o.ClassInfo(); c; c = c->Parent) chain.insert(chain.begin(), c);
  for (const TKXClassInfo* c : chain)
    for (const TKXPropInfo& p : c->Props) {
      const QByteArray name = p.Name;
      if (p.Type == TKXPropType::Object) {
        if (TKXPersistent* nested = p.GetObj(o)) Fill(*nested, salt + 1);
      } else if (p.Type == TKXPropType::String) {
        if (p.SetStr) p.SetStr(o, name + QByteArray::number(salt));
      } else if (p.SetOrd && p.Stored) {
        Int64 v = 0;
        switch (p.Type) {
          case TKXPropType::Boolean:
            // Without a declared default, the present value is flipped instead.
            v = p.Default ? !*p.Default : !p.GetOrd(o);
            break;
          case TKXPropType::Enum:
            v = Int64(p.Enum->Names.size()) - 1;
            // A linear fade does not depend on the alphas a button had before.
            if (name == "Style" && dynamic_cast<TKXTransparency*>(&o)) v = 2;
            break;
          case TKXPropType::Set:
            // 5 is binary 101, the first and third members with a gap between them.
            v = 5;
            break;
          case TKXPropType::Byte:
            v = 200 + salt % 50;
            break;
          case TKXPropType::Word:
            // Above 255, so a lost high byte would show.
            v = 300 + salt;
            break;
          case TKXPropType::Color:
            v = 0x102030 + salt;
            break;
          default:
            v = 1000 + salt;
        }
        // The setter may adjust v. That does no harm, because the round trip compares with the
        // object as it stands after filling, not with v.
        p.SetOrd(o, v);
      }
    }
}

std::unique_ptr<TKXImage> FilledImage() {
  auto result = std::make_unique<TKXImage>(1, 1);
  TKXImage& image = *result;
  Fill(image, 1);
  image.SetName(QStringLiteral("Document"));
  auto hotspot = std::make_unique<TKXHotspot>();
  Fill(*hotspot, 2);
  hotspot->SetName(QStringLiteral("Hotspot7"));
  image.AppendHotspot(std::move(hotspot));
  std::vector<std::unique_ptr<TKXBase>> objects;
  objects.push_back(std::make_unique<TKXBase>());
  objects.push_back(std::make_unique<TKXBitmap>());
  objects.push_back(std::make_unique<TKXCursorBitmap>());
  objects.push_back(std::make_unique<TKXShapeObject>());
  objects.push_back(std::make_unique<TKXCallout>());
  objects.push_back(std::make_unique<TKXLine>());
  objects.push_back(std::make_unique<TKXText>());
  objects.push_back(std::make_unique<TKXButton>());
  objects.push_back(std::make_unique<TKXDazzle>());
  objects.push_back(std::make_unique<TKXHotspot>());
  objects.push_back(std::make_unique<TKXLens>());
  // Steps of 10 leave room for the salts of nested objects, which go up by 1 a level.
  int salt = 10;
  for (auto& o : objects) {
    Fill(*o, salt);
    o->SetName(QStringLiteral("Object%1").arg(salt));
    salt += 10;
    image.AppendObject(std::move(o));
  }
  return result;
}

TEST(LegacyImage, TheTestWriterRoundTripsEveryClass) {
  const std::unique_ptr<TKXImage> filled = FilledImage();
  const TKXImage& source = *filled;
  const QStringList expected = legacy_test::DumpImage(source);
  ASSERT_EQ(source.ObjectCount(), 11);
  const QByteArray raw = WriteLegacyImage(source, false);
  const QByteArray packed = WriteLegacyImage(source, true);
  // Without a difference here, the packed case would merely repeat the raw one.
  EXPECT_NE(raw, packed);
  for (const QByteArray& file : {raw, packed}) {
    const TLoaded loaded = Load(file);
    EXPECT_TRUE(loaded.errors.isEmpty()) << loaded.errors.join(u'\n').toStdString();
    EXPECT_EQ(legacy_test::DumpImage(*loaded.image), expected);
    // Whichever file was loaded, writing it uncompressed must give the raw bytes again, which also
    // catches a stored property that the dump might not list.
    EXPECT_EQ(WriteLegacyImage(*loaded.image, false), raw);
  }
}

// The exact comparison also fixes the property order. ObjectID, Left and Top are written although
// they are 0: a zero alone is no reason to leave a property out.
TEST(LegacyImage, TheWriterLeavesOutDefaultsAndEmptyStrings) {
  // Visible differs from its declared default here; Locked, AntiAlias, Tag and the link data do not.
  const QByteArray expected = Bytes()
                                  .component("TKXHotspot", "H")
                                  .prop("ObjectID").vInt8(0)
                                  .prop("Left").vInt8(0)
                                  .prop("Top").vInt8(0)
                                  .prop("DisplayName").vString("Hotspot1")
                                  .prop("Visible").vBool(false)
                                  .prop("MetaPos").vInt8(0)
                                  .prop("MetaLen").vInt8(0)
                                  .prop("HLPType").vInt8(0)
                                  .prop("Width").vInt8(25)
                                  .prop("Height").vInt8(25)
                                  .endComponent();
  TKXHotspot hotspot;
  hotspot.SetName(QStringLiteral("H"));
  EXPECT_EQ(WriteComponentStream(hotspot), expected);

  TKXText text;
  text.Font()->SetStyle(TFontStyle::fsItalic);
  text.Font()->SetColor(0x0000FF);
  const QByteArray stream = WriteComponentStream(text);
  EXPECT_TRUE(stream.contains(Bytes().prop("Font.Color").vIdent("clRed").data()));
  EXPECT_TRUE(stream.contains(Bytes().prop("Font.Style").vSet({"fsItalic"}).data()));
  // The height was not set here, yet it is stored: 8 points give 8 * 96 / 72 = 10.67 pixels,
  // rounded to 11. The size follows from the height, so it is not stored as well.
  EXPECT_TRUE(stream.contains(Bytes().prop("Font.Height").vInt8(-11).data()));
  EXPECT_FALSE(stream.contains("Font.Size"));
  EXPECT_FALSE(stream.contains("Font.Pitch"));
  EXPECT_FALSE(stream.contains("Lines.")) << "no lines, no line list";
  EXPECT_FALSE(stream.contains("Transparency.")) << "settings at their defaults";
  EXPECT_TRUE(stream.contains(Bytes().prop("DrawDIB.DIB").data())) << "pictures are always stored";
}

TEST(LegacyImage, OnlyVersionsZeroAndOneAreRead) {
  for (int version : {0, 1, 2, 255}) {
    const QByteArray file = FileWithObjects({Line("L", 3)}, version);
    if (version <= 1) {
      EXPECT_EQ(Load(file).image->ObjectCount(), 1) << version;
      continue;
    }
    // Caught by hand because EXPECT_THROW would also accept a derived class; ClassName() pins
    // Exception itself.
    try {
      Load(file);
      FAIL() << version;
    } catch (const Exception& e) {
      EXPECT_EQ(e.ClassName(), QStringLiteral("Exception"));
      EXPECT_EQ(e.Message(), QStringLiteral("Invalid image file"));
    }
  }
  EXPECT_THROW(Load(QByteArray()), EReadError);
}

TEST(LegacyImage, ABadDocumentPropertyFailsTheLoad) {
  Bytes f;
  // The handler set by Load() returns true, yet this error still comes out as an exception: a bad
  // document property is not skipped as an object's would be.
  f.u8(1).component("TKXImage", "Doc").prop("Width").vInt8(3).prop("Bogus").vInt8(1).endComponent().i32(0).i32(0);
  try {
    Load(f);
    FAIL();
  } catch (const EReadError& e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral("Bogus"))) << e.Message().toStdString();
  }
}

TEST(LegacyImage, ABadObjectPropertyGivesOneReaderErrorLineAndTheObjectStays) {
  const QByteArray file = FileWithObjects(
      {Bytes().component("TKXLine", "Line1").prop("Left").vInt8(5).prop("Bogus").vString("x").prop("Top").vInt8(6)
           .endComponent()});
  // Built without Load(), whose handler would take the message; with no handler set it goes to
  // standard output.
  TKXImage image(1, 1);
  TMemoryStream stream(file);
  testing::internal::CaptureStdout();
  image.LoadFromStream(stream, true, true);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "reader.error: Error reading Line1.Bogus: Property Bogus does not exist\n");
  ASSERT_EQ(image.ObjectCount(), 1);
  EXPECT_EQ(image.ObjectAt(0)->Left(), 5);
  EXPECT_EQ(image.ObjectAt(0)->Top(), 6);
  EXPECT_TRUE(image.ObjectListError().isEmpty());
}

TEST(LegacyImage, EveryKindOfBadPropertyIsSkippedWithItsValue) {
  struct Case {
    const char* what;
    QByteArray className, name;
    Bytes value;
  };
  // Each value is well formed in the stream but wrong for its property, so the reader can tell
  // where it ends. Bias is a byte and cannot hold 300. Type 19 with low half 0 and high half 1 is
  // 4294967296, just past 32 bits. The 4 x 4 picture needs 64 bytes of rows and has 10.
  const Case cases[] = {
      {"text for a number", "TKXLine", "Left", Bytes().vString("12")},
      {"an unknown enumeration name", "TKXLine", "Transparency.Style", Bytes().vIdent("ptsPlaid")},
      {"a byte out of range", "TKXLine", "Transparency.Bias", Bytes().vInt16(300)},
      {"an integer beyond 32 bits", "TKXLine", "Width", Bytes().u8(19).i32(0).i32(1)},
      {"a read-only property", "TKXLine", "Hint", Bytes().vString("x")},
      {"a path through a number", "TKXLine", "Left.X", Bytes().vInt8(1)},
      {"a nested object given a value", "TKXLine", "Shadow", Bytes().vInt8(1)},
      {"an unknown colour name", "TKXLine", "Color", Bytes().vIdent("clPlaid")},
      {"a truncated picture", "TKXLine", "DrawDIB.DIB", Bytes().vBinary(DibValue(4, 4, QByteArray(10, 'x'), 0))},
      {"a collection", "TKXLine", "Rotation", Bytes().u8(14).listBegin().prop("A").vInt8(1).end().end()},
      {"an empty path step", "TKXLine", "Shadow..Style", Bytes().vIdent("pssGlow")},
      {"a property of another class", "TKXLine", "WordWrap", Bytes().vBool(true)},
      {"an unknown font style", "TKXText", "Font.Style", Bytes().vSet({"fsBold", "fsShiny"})},
      {"a list of numbers for lines", "TKXText", "Lines.WideStrings", Bytes().listBegin().vInt8(1).end()},
      {"a number for a Boolean", "TKXText", "WordWrap", Bytes().vInt8(1)},
      {"an unknown character set", "TKXText", "Font.Charset", Bytes().vIdent("KLINGON_CHARSET")},
      {"a character set beyond a byte", "TKXText", "Font.Charset", Bytes().vInt16(300)},
  };
  for (const Case& c : cases) {
    // The bad value sits between two good ones, with another object behind. Bytes left over or
    // swallowed would upset Top or that next object.
    const QByteArray object = Bytes()
                                  .component(c.className, "L")
                                  .prop("Left")
                                  .vInt8(5)
                                  .prop(c.name)
                                  .raw(c.value)
                                  .prop("Top")
                                  .vInt8(6)
                                  .endComponent();
    const TLoaded loaded = Load(FileWithObjects({object, Line("Next", 9)}));
    SCOPED_TRACE(c.what);
    ASSERT_EQ(loaded.errors.size(), 1);
    EXPECT_TRUE(loaded.errors[0].startsWith(QStringLiteral("Error reading L.") + QString::fromLatin1(c.name)))
        << loaded.errors[0].toStdString();
    ASSERT_EQ(loaded.image->ObjectCount(), 2);
    EXPECT_EQ(loaded.image->ObjectAt(0)->Top(), 6);
    EXPECT_EQ(loaded.image->ObjectAt(1)->Left(), 9);
  }
}

TEST(LegacyImage, ACharacterSetReadsAsItsIdentifierOrItsNumber) {
  struct Case {
    Bytes value;
    int charset;
  };
  // Identifiers match without regard to case and give the standard Windows numbers; a number is
  // taken as it is.
  const Case cases[] = {
      {Bytes().vIdent("DEFAULT_CHARSET"), 1}, {Bytes().vIdent("ansi_charset"), 0},
      {Bytes().vIdent("EASTEUROPE_CHARSET"), 238}, {Bytes().vIdent("OEM_CHARSET"), 255}, {Bytes().vInt8(77), 77},
  };
  for (const Case& c : cases) {
    const TLoaded loaded =
        Load(FileWithObjects({Bytes().component("TKXText", "T").prop("Font.Charset").raw(c.value).endComponent()}));
    EXPECT_TRUE(loaded.errors.isEmpty()) << loaded.errors.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(loaded.image->ObjectCount(), 1);
    auto* text = dynamic_cast<TKXText*>(loaded.image->ObjectAt(0));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Font()->Charset(), c.charset);
  }
}

TEST(LegacyImage, TheFirstBrokenObjectStreamEndsTheListAndIsReported) {
  // 40 lists are opened and 40 closed, so the value is complete and its depth alone is at fault.
  // The property is unknown, which shows that the depth limit also holds while a value is being
  // skipped.
  Bytes deep;
  for (int i = 0; i < 40; ++i) deep.listBegin();
  for (int i = 0; i < 40; ++i) deep.end();
  struct Case {
    const char* what;
    QByteArray object;
  };
  // After such an error the start of the next object is unknown, since no stream length is stored;
  // a value of type 60, for one, has no known size to skip. The length 0x7FFFFFF0 is 16 short of
  // 2^31, so added to a position of 16 or more it would overflow a signed 32-bit sum.
  const Case cases[] = {
      {"an unregistered class", Bytes().component("TKXSprite", "S").endComponent()},
      {"a wrong signature", Bytes().raw("TPF1").str("TKXLine").str("L").endComponent()},
      {"an invalid component name", Bytes().component("TKXLine", "9lives").endComponent()},
      {"a length past the end", Bytes().component("TKXLine", "L").prop("DrawDIB.DIB").u8(10).i32(0x7FFFFFF0)},
      {"values nested too deeply", Bytes().component("TKXLine", "L").prop("Unknown").raw(deep).endComponent()},
      {"an unknown value type", Bytes().component("TKXLine", "L").prop("Left").u8(60).endComponent()},
      {"a document among the objects", Bytes().component("TKXImage", "I").endComponent()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TLoaded loaded = Load(FileWithObjects({Line("First", 1), c.object, Line("Third", 3)}));
    // The third object is intact but must stay unread, while the first is kept.
    ASSERT_EQ(loaded.image->ObjectCount(), 1);
    EXPECT_EQ(loaded.image->ObjectAt(0)->Name(), QStringLiteral("First"));
    ASSERT_EQ(loaded.errors.size(), 1);
    EXPECT_TRUE(loaded.errors[0].startsWith(QStringLiteral("Object 2 of 3 could not be read")))
        << loaded.errors[0].toStdString();
    EXPECT_EQ(loaded.image->ObjectListError(), loaded.errors[0]);
  }
  // A file that ends before the object count.
  Bytes f;
  // The last 0 is the hotspot count. The load keeps the document and does not throw, but reports a
  // message of its own for the absent object list.
  f.u8(1).component("TKXImage", "").endComponent().i32(0);
  const TLoaded cut = Load(f);
  EXPECT_EQ(cut.image->ObjectCount(), 0);
  ASSERT_EQ(cut.errors.size(), 1);
  EXPECT_TRUE(cut.errors[0].startsWith(QStringLiteral("The object list could not be read")));
}

TEST(LegacyImage, ABrokenHotspotStreamFailsTheLoadWhileABadHotspotPropertyDoesNot) {
  Bytes broken;
  // An unknown class among the hotspots fails the whole load, although the same mistake in the
  // object list merely ends that list.
  broken.u8(1).component("TKXImage", "").endComponent().i32(1).component("TKXNope", "H").endComponent().i32(0);
  EXPECT_THROW(Load(broken), EClassNotFound);

  Bytes bad;
  bad.u8(1).component("TKXImage", "").endComponent().i32(1);
  bad.component("TKXHotspot", "H").prop("Zoom").vInt8(2).prop("Left").vInt8(4).endComponent().i32(0);
  const TLoaded loaded = Load(bad);
  EXPECT_EQ(loaded.errors.size(), 1);
  ASSERT_EQ(loaded.image->HotspotCount(), 1);
  EXPECT_EQ(loaded.image->HotspotAt(0)->Left(), 4);
}

TEST(LegacyImage, CountsOfZeroOrLessMeanNoEntriesAndChildComponentsArePassedOver) {
  Bytes f;
  // No hotspot streams follow the count of -5, so it must consume nothing.
  f.u8(0).component("TKXImage", "").endComponent().i32(-5).i32(2);
  // A child component inside the first object, with a nested child of its own.
  f.component("TKXLine", "A").prop("Left").vInt8(1).end();
  // Child streams have no signature, and the prefix byte is optional, as Grandchild shows. A
  // component closes twice, once for its properties and once for its children: the three ends
  // after Grandchild close its properties, its children and the children of Child. The end below
  // closes the children of the first object.
  f.u8(0xF0).str("TKXLine").str("Child").prop("Left").vInt8(2).end().str("TKXLine").str("Grandchild").end().end().end();
  f.end();
  f.raw(Line("B", 7));
  const TLoaded loaded = Load(f);
  EXPECT_TRUE(loaded.errors.isEmpty()) << loaded.errors.join(u'\n').toStdString();
  EXPECT_EQ(loaded.image->HotspotCount(), 0);
  ASSERT_EQ(loaded.image->ObjectCount(), 2);
  EXPECT_EQ(loaded.image->ObjectAt(1)->Left(), 7);
  // The first object has 1 and this one 2, so the children passed over used up no identifiers.
  EXPECT_EQ(loaded.image->ObjectAt(1)->ObjectID(), 2);

  EXPECT_EQ(Load(FileWithObjects({})).image->ObjectCount(), 0);
}

TEST(LegacyImage, LinesReadFromEveryStoredForm) {
  struct Case {
    QByteArray property;
    Bytes value;
    QStringList lines;
  };
  // A list gives one line per item, whereas a single string is split at CR LF, LF or a lone CR.
  // Byte 80 reads as the euro sign, so single-byte text is taken as Windows code page 1252, not
  // Latin-1. An empty list is valid and gives no lines.
  const Case cases[] = {
      {"Lines.WideStrings", Bytes().vWString(QStringLiteral("one\r\ntwo\nthree")), {"one", "two", "three"}},
      {"Lines.WideStrings", Bytes().listBegin().vWString(QStringLiteral("a b")).end(), {"a b"}},
      {"Lines.WideStrings_UTF7", Bytes().listBegin().vString("+AOk-").vString("x").end(), {QString::fromUtf8("é"), "x"}},
      {"Lines.Strings", Bytes().listBegin().vString("\x80").vLString("b").end(), {QString::fromUtf8("€"), "b"}},
      {"Lines.Strings", Bytes().vString("a\rb"), {"a", "b"}},
      {"Lines.WideStringsW", Bytes().listBegin().vUtf8(QString::fromUtf8("ü")).end(), {QString::fromUtf8("ü")}},
      {"Lines.WideStrings", Bytes().listBegin().end(), {}},
  };
  for (const Case& c : cases) {
    const TLoaded loaded =
        Load(FileWithObjects({Bytes().component("TKXText", "T").prop(c.property).raw(c.value).endComponent()}));
    ASSERT_EQ(loaded.image->ObjectCount(), 1);
    EXPECT_TRUE(loaded.errors.isEmpty());
    EXPECT_EQ(static_cast<TKXText*>(loaded.image->ObjectAt(0))->Lines()->Lines(), c.lines) << c.property.toStdString();
  }
}

TEST(LegacyImage, IdentifiersAndNamesFollowTheListRules) {
  TKXImage image(1, 1);
  auto hotspot = std::make_unique<TKXHotspot>();
  hotspot->SetDisplayName("Picture1");
  // 3 is the highest number held when the bitmaps arrive, so the first two get 4 and 5 although 1
  // and 2 are free. The last brings its own 2, which is not taken, and keeps it.
  hotspot->SetObjectID(3);
  image.AppendHotspot(std::move(hotspot));
  for (int i = 0; i < 3; ++i) {
    auto bitmap = std::make_unique<TKXBitmap>();
    if (i == 2) bitmap->SetObjectID(2);
    image.AppendObject(std::move(bitmap));
  }
  QList<QByteArray> names;
  QList<int> ids;
  for (int i = 0; i < image.ObjectCount(); ++i) {
    names << image.ObjectAt(i)->DisplayName();
    ids << image.ObjectAt(i)->ObjectID();
  }
  EXPECT_EQ(names, (QList<QByteArray>{"Picture1", "Picture2", "Picture3"}));
  EXPECT_EQ(ids, (QList<int>{4, 5, 2})) << "identifiers skip those already held, hotspots included";

  EXPECT_EQ(image.NewName("Picture"), "Picture");
  // The trailing digits, zeros included, are dropped to find the stem. With 1 to 3 taken, whatever
  // the case of the letters, the next number is 4.
  EXPECT_EQ(image.NewName("picture0002"), "picture4");
  EXPECT_EQ(image.NewName("Shape"), "Shape");
  EXPECT_EQ(image.NewName(""), "");

  // Many objects of one name stay cheap and unique.
  for (int i = 0; i < 2000; ++i) image.AppendObject(std::make_unique<TKXShapeObject>());
  // Asking NewName for Shape above reserved nothing, so numbering starts at Shape1 and the last of
  // the 2000 gets Shape2000.
  EXPECT_EQ(image.ObjectAt(image.ObjectCount() - 1)->DisplayName(), "Shape2000");
}

}  // namespace
