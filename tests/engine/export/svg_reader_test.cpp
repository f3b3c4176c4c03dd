// The re-import's reading rules, one table each: own and foreign documents, the root's size and style,
// style values and transforms, object groups (class word, naming, links, sizes, lines, callouts, paths),
// fills, pictures and their crop, text, shadows and animation items.

#include "engine/export/svg_reader.h"

#include "engine/format/project_reader.h"
#include "engine/model/animation_item.h"
#include "engine/model/callout.h"
#include "engine/model/canvas.h"
#include "engine/model/canvas_config.h"
#include "engine/model/frame.h"
#include "engine/model/image.h"
#include "engine/model/line.h"
#include "engine/model/shadow.h"
#include "engine/model/svg_image.h"
#include "engine/model/text_shape.h"
#include "platform/bitmap.h"
#include "platform/shapes.h"
#include "platform/stream.h"
#include "platform/string_list.h"
#include "support/test_support.h"
#include "tools/sample_media.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <cmath>
#include <memory>

namespace {

// The tag is left open, with a blank at the end, so that Own can add attributes. The mvl namespace
// in it is what makes the reader treat the document as ours.
const char kOwnRoot[] =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" xmlns:mvl=\"urn:x\" ";

// Both parts go in unescaped, so the tests must pass well-formed markup. Empty root attributes are
// fine and leave the reader to its default size.
QByteArray Own(const QByteArray& ARootAttributes, const QByteArray& AContent) {
  return kOwnRoot + ARootAttributes + ">" + AContent + "</svg>";
}

// Outcome of one import. It owns the canvas, and with it the objects that Object and First return,
// so a test must keep the TRead alive as long as it uses such a pointer.
struct TRead {
  std::unique_ptr<TVEKCanvas> Canvas = std::make_unique<TVEKCanvas>(nullptr);
  bool Result = false;
  bool Foreign = false;
  // Gives null both for an unknown name and for a component that is no TVEKObject, so tests can
  // use it to prove that a group was not read.
  TVEKObject* Object(const char* AName) const { return dynamic_cast<TVEKObject*>(Canvas->FindComponent(QLatin1String(AName))); }
  // Returns the first child of the first frame, or null if that frame is empty. The canvas must
  // have a frame, which is why callers check the frame count or the result first.
  TVEKObject* First() const {
    for (TVEKObject* o : ChildObjects(*Canvas->Frames().at(0))) return o;
    return nullptr;
  }
};

// The default file name points into a folder that does not exist, so a picture reference by
// relative path finds nothing unless a test gives a real document path.
TRead Read(const QByteArray& ASvg, const QString& AFile = QStringLiteral("/nonexistent/doc.svg")) {
  TRead r;
  auto* reader = new TVEKReader(r.Canvas.get());
  TMemoryStream in(ASvg);
  r.Result = reader->LoadFromSVG(in, AFile);
  // The drops belong to the reader, so they have to be asked before it is deleted.
  r.Foreign = reader->ReadDrops().Contains(TReadProp::ForeignSVG);
  delete reader;
  return r;
}

// One object group of the given class with its content.
TRead ReadGroup(const QByteArray& AClassWord, const QByteArray& AAttributes, const QByteArray& AContent,
                const QByteArray& ADefs = QByteArray()) {
  // Without definitions the defs element is omitted altogether, so a test of plain content sees no
  // empty one.
  const QByteArray defs = ADefs.isEmpty() ? QByteArray() : "<defs>" + ADefs + "</defs>";
  // The group is named Obj throughout. Tests fetch it by that name, and definitions tied to an
  // object, such as "Obj:dropshadow", build on it.
  return Read(Own("width=\"400\" height=\"300\"",
                  defs + "<g id=\"Obj\" class=\"mvlitem " + AClassWord + "\" " + AAttributes + ">" + AContent + "</g>"));
}

QByteArray PngBytes(int w, int h) { return sample::SamplePhoto(w, h); }
// The type is written into the URI as given and is not checked against the bytes, which lets a
// test declare a type the reader should refuse.
QByteArray DataUri(const char* AType, const QByteArray& ABytes) { return QByteArray("data:") + AType + ";base64," + ABytes.toBase64(); }

}  // namespace

// ---- Document ----

TEST(SvgReader, TheMvlNamespace_Should_TellOurDocumentsFromForeignOnes) {
  // What counts is that the mvl prefix is declared with some value: "anything" serves as well as
  // the usual one, while a missing or empty declaration makes the document foreign.
  const struct {
    const char* Root;
    bool Foreign;
  } cases[] = {
      {"<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:mvl=\"urn:x-zorbix:mvl\" width=\"50\" height=\"40\">", false},
      {"<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:mvl=\"anything\" width=\"50\" height=\"40\">", false},
      {"<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"50\" height=\"40\">", true},
      {"<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:mvl=\"\" width=\"50\" height=\"40\">", true},
  };
  for (const auto& c : cases) {
    // The rectangle is the same in every case. In our own documents it is ignored, because it is
    // not an object group; in a foreign one it becomes part of the picture.
    const TRead r = Read(QByteArray(c.Root) + "<rect width=\"50\" height=\"40\" fill=\"red\"/></svg>");
    EXPECT_EQ(r.Foreign, c.Foreign) << c.Root;
    // An empty prefix declaration is no namespace the SVG picture accepts: the import fails cleanly.
    if (!r.Result && c.Foreign) continue;
    EXPECT_TRUE(r.Result) << c.Root;
    // Must hold before First is called, which takes the frame at index 0.
    ASSERT_EQ(r.Canvas->Frames().size(), 1) << c.Root;
    // A foreign document is one SVG picture; ours has only the groups it holds (none here).
    EXPECT_EQ(dynamic_cast<TVEKSvgImage*>(r.First()) != nullptr, c.Foreign) << c.Root;
  }
}

TEST(SvgReader, RootSize_Should_ReadNumbersOnly) {
  // Each side falls back on its own: "640px" is not a plain number, so the width becomes the
  // default 800 while the height 480 is still read. Percentages are refused likewise. A decimal
  // comma is accepted, so "50,5" gives 50.5.
  const struct {
    const char* Attributes;
    float W, H;
  } cases[] = {{"width=\"640\" height=\"480\"", 640, 480}, {"width=\"640px\" height=\"480\"", 800, 480},
               {"width=\"100%\" height=\"50,5\"", 800, 50.5f}, {"", 800, 600}};
  for (const auto& c : cases) {
    const TRead r = Read(Own(c.Attributes, ""));
    ASSERT_TRUE(r.Result) << c.Attributes;
    EXPECT_FLOAT_EQ(r.Canvas->Width(), c.W) << c.Attributes;
    EXPECT_FLOAT_EQ(r.Canvas->Height(), c.H) << c.Attributes;
    // The frame has to follow the canvas, as otherwise the objects would sit in a frame of the
    // default size.
    EXPECT_FLOAT_EQ(r.Canvas->Frames().at(0)->Width(), c.W) << c.Attributes;
  }
}

TEST(SvgReader, RootStyle_Should_GiveBackgroundAndAutosize) {
  // A colour without alpha becomes opaque, #336699 giving 0xFF336699. With no background in the
  // style the canvas gets 0x00FFFFFF, fully transparent white. The autosize word is read in any
  // case.
  const struct {
    const char* Style;
    TAlphaColor Background;
    bool Autosize;
  } cases[] = {{"style=\"background-color:#336699\"", 0xFF336699, false},
               {"style=\"--mvl-autosize:TRUE\"", 0x00FFFFFF, true},
               {"style=\"background-color:#336699;--mvl-autosize:false\"", 0xFF336699, false},
               {"", 0x00FFFFFF, false}};
  for (const auto& c : cases) {
    const TRead r = Read(Own(c.Style, ""));
    EXPECT_EQ(r.Canvas->BackgroundColor(), c.Background) << c.Style;
    EXPECT_EQ(r.Canvas->Config()->AutosizeOnSave, c.Autosize) << c.Style;
  }
}

TEST(SvgReader, TitleAndDescription_Should_ReplaceWhatWasThere) {
  // Does not go through Read, because the canvas needs an old title before the import starts.
  TRead r;
  r.Canvas->Config()->MetaTitle = QStringLiteral("old");
  auto* reader = new TVEKReader(r.Canvas.get());
  TMemoryStream in(Own("", "<desc>A &amp; B</desc>"));
  ASSERT_TRUE(reader->LoadFromSVG(in, QString()));
  delete reader;
  // The document has no title element, and that must clear the old title instead of leaving it to
  // mix with the new description.
  EXPECT_EQ(r.Canvas->Config()->MetaTitle, QString());
  EXPECT_EQ(r.Canvas->Config()->MetaDescription, QStringLiteral("A & B"));
}

TEST(SvgReader, StyleElement_Should_GiveTheCanvasCssBeforeTheMarker) {
  // The indentation common to the lines, two tabs here, is taken off, so the third tab before "b"
  // survives as one. The marker cuts the text where it stands on a line of its own; in the compact
  // case, where it follows a rule directly, the text comes back whole.
  const struct {
    const char* Content;
    const char* Css;
  } cases[] = {
      // As the writer indents it, with the generated rules after the marker.
      {"\r\n\t\ta { color:red }\r\n\t\t\tb { }\r\n\t\t/* mvl: generated rules */\r\n\t\t#Shape1 { opacity:0 }\r\n\t", "a { color:red }\r\n\tb { }"},
      // Without the marker the whole text; compact without indentation.
      {"\r\n\t\ta { }\r\n\t\t#Shape1 { }\r\n\t", "a { }\r\n#Shape1 { }"},
      {"a { }/* mvl: generated rules */", "a { }/* mvl: generated rules */"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(SvgCanvasCss(QString::fromUtf8(c.Content)), QString::fromUtf8(c.Css)) << c.Content;
  // A section split around "]]>" reads as one text.
  const TRead r = Read(Own("", "<style><![CDATA[a { content:\"]]]]><![CDATA[>\" }]]></style>"));
  // The first section ends in "]]" and the second begins with ">", because a CDATA section cannot
  // contain its own end mark. The reader must join both before it looks at the CSS.
  EXPECT_EQ(r.Canvas->CSS()->Text().trimmed(), QStringLiteral("a { content:\"]]>\" }"));
}

TEST(SvgReader, BrokenDocuments_Should_FailAndLeaveTheCanvas) {
  // Four ways to be broken: tags that do not match, no bytes at all, text that is no markup, and a
  // second root element after the first.
  for (const char* bytes : {"<svg xmlns:mvl=\"x\"><g></svg>", "", "not xml", "<svg xmlns:mvl=\"x\"/><svg/>"}) {
    auto canvas = std::make_unique<TVEKCanvas>(nullptr);
    // The title and the unusual size act as markers. A reader that cleared the canvas before it
    // had parsed the whole document would lose them.
    canvas->Config()->MetaTitle = QStringLiteral("kept");
    canvas->SetSize(123, 45);
    auto* reader = new TVEKReader(canvas.get());
    // Each round writes to the same file; opening it for writing empties it, so nothing of the
    // previous document is left behind.
    const QString path = zbtest::TempDir() + QStringLiteral("/broken.svg");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    // Closing writes out what is buffered, and the reader then opens the file by its path.
    f.close();
    EXPECT_FALSE(reader->LoadFromSVG(path)) << bytes;
    // The same content goes in once as a file and once as text, since the two entry points must
    // agree on failure.
    EXPECT_FALSE(reader->LoadFromSVG(QString::fromUtf8(bytes), path)) << bytes;
    delete reader;
    EXPECT_EQ(canvas->Config()->MetaTitle, QStringLiteral("kept")) << bytes;
    EXPECT_FLOAT_EQ(canvas->Width(), 123) << bytes;
  }
  auto canvas = std::make_unique<TVEKCanvas>(nullptr);
  auto* reader = new TVEKReader(canvas.get());
  EXPECT_FALSE(reader->LoadFromSVG(QStringLiteral("/nonexistent/missing.svg")));
  // Text that is a foreign SVG is no document of ours.
  EXPECT_FALSE(reader->LoadFromSVG(QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\"/>"), QString()));
  // A declared entity is never expanded.
  EXPECT_TRUE(reader->LoadFromSVG(QStringLiteral("<!DOCTYPE svg [<!ENTITY e \"boom\">]><svg xmlns:mvl=\"x\"><title>&e;</title></svg>"),
                                  QString()));
  // The document itself loads, so this check concerns the title that was really read: the entity's
  // replacement text must not have found its way into it.
  EXPECT_FALSE(canvas->Config()->MetaTitle.contains(QLatin1String("boom")));
  delete reader;
}

// ---- Rules ----

TEST(SvgReader, StyleValue_Should_TakeTheFirstOccurrence) {
  // The first two rows hold the same declarations in different order. Asked for "stroke", the
  // lookup stops at the start of "stroke-width" in the first and returns 2, so a style that is to
  // give its stroke colour must name it before the width. Quotes protect a ";" inside a value and
  // are removed, names match in any case with blanks around the colon, and an empty value counts
  // as missing and gives the default.
  const struct {
    const char* Style;
    const char* Name;
    const char* Value;
  } cases[] = {
      {"stroke-width:2;stroke:#FF0000", "stroke", "2"},  // the beginning of "stroke-width"
      {"stroke:#FF0000;stroke-width:2", "stroke", "#FF0000"},
      {"font-family:\"A;B\";font-size:3px", "font-family", "A;B"},
      {"FONT-SIZE : 12px ;", "font-size", "12px"},
      {"a:1", "b", "default"},
      {"a:;b:2", "a", "default"},
      {"--mvl-ani:I,1,0,0,0,show();--mvl-w:3", "--mvl-ani", "I,1,0,0,0,show()"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SvgStyleValue(QLatin1String(c.Style), QLatin1String(c.Name), QStringLiteral("default")), QLatin1String(c.Value))
        << c.Style << " / " << c.Name;
}

TEST(SvgReader, Transform_Should_GiveEachFunctionItsNumbers) {
  const QString t = QStringLiteral("translate(10, 20) rotate(45 50 25) scale(2)");
  // Numbers may be separated by a comma, a blank or both, as the translate and rotate parts of
  // this text show.
  EXPECT_EQ(SvgTransformValue(t, QStringLiteral("translate"), TPointF(0, 0)), TPointF(10, 20));
  // The angle is the first of three numbers and arrives in X; the rotation centre after it is of
  // no interest here.
  EXPECT_EQ(SvgTransformValue(t, QStringLiteral("rotate"), TPointF(0, 0)).X, 45);
  // One number fills both axes for scale, following the SVG rule. For translate a single number
  // leaves Y at 0, as "TRANSLATE(7)" shows further down.
  EXPECT_EQ(SvgTransformValue(t, QStringLiteral("scale"), TPointF(1, 1)), TPointF(2, 2));
  EXPECT_EQ(SvgTransformValue(QStringLiteral("scale(2 3)"), QStringLiteral("scale"), TPointF(1, 1)), TPointF(2, 3));
  // A function that does not occur gives the default passed in, which is why scale is asked with
  // (1, 1) and translate with (0, 0).
  EXPECT_EQ(SvgTransformValue(QStringLiteral("translate(5 6)"), QStringLiteral("scale"), TPointF(1, 1)), TPointF(1, 1));
  EXPECT_EQ(SvgTransformValue(QStringLiteral("TRANSLATE(7)"), QStringLiteral("translate"), TPointF(0, 0)), TPointF(7, 0));
  // A missing closing bracket is tolerated, and the numbers up to the end of the text are used.
  EXPECT_EQ(SvgTransformValue(QStringLiteral("translate(1,2"), QStringLiteral("translate"), TPointF(0, 0)), TPointF(1, 2));
}

// ---- Object groups ----

TEST(SvgReader, Groups_Should_BeReadByTheirClassWord) {
  // The class attribute is split at single blanks: first "mvlitem" in any case, then the word that
  // picks the class of the object, and the rest is kept as HTML classes. A doubled blank therefore
  // yields an empty class word and no object. The word "frame" makes nothing either.
  const struct {
    const char* Class;
    const char* Made;  // class of the object read, or "" for none
    const char* HtmlClasses;
  } cases[] = {{"mvlitem shape note important", "TVEKShape", "note important"},
               {"mvlitem  shape", "", ""},  // two blanks: an empty class word
               {"mvlitem bogus", "", ""},
               {"other shape", "", ""},
               {"MVLITEM line", "TVEKLine", ""},
               {"mvlitem frame", "", ""}};
  for (const auto& c : cases) {
    // The group holds a nested object, read only with its parent.
    const TRead r = Read(Own("", QByteArray("<g id=\"Outer\" class=\"") + c.Class +
                                     "\" style=\"--mvl-w:10;--mvl-h:10;\"><g id=\"Inner\" class=\"mvlitem shape\"></g></g>"));
    // A group that is not understood does not make the import fail; it is skipped and the rest of
    // the document is read.
    ASSERT_TRUE(r.Result) << c.Class;
    TVEKObject* o = r.Object("Outer");
    // An empty expected class means nothing is created. The nested group must be missing too, and
    // not be attached to the frame in place of its parent.
    if (!*c.Made) {
      EXPECT_FALSE(o) << c.Class;
      EXPECT_FALSE(r.Object("Inner")) << c.Class;
      continue;
    }
    ASSERT_TRUE(o) << c.Class;
    EXPECT_EQ(o->ClassName(), QLatin1String(c.Made));
    EXPECT_EQ(o->HtmlClasses(), QLatin1String(c.HtmlClasses));
    ASSERT_TRUE(r.Object("Inner"));
    // Nesting in the SVG becomes parenthood in the model, so the inner object hangs on the outer
    // one and not on the frame.
    EXPECT_EQ(r.Object("Inner")->Parent(), o);
  }
  // Elements that are not groups are passed over with their content.
  const TRead r = Read(Own("", "<a><g id=\"Hidden\" class=\"mvlitem shape\"></g></a><g id=\"Seen\" class=\"mvlitem shape\"></g>"));
  // The wrapping element hides a perfectly good group, while the group after it is still read. The
  // reader thus skips the element and goes on with its next sibling.
  EXPECT_FALSE(r.Object("Hidden"));
  EXPECT_TRUE(r.Object("Seen"));
}

TEST(SvgReader, RepeatedOrBadIds_Should_KeepTheCreationName) {
  // The first group takes its id. The second asks for a name already in use and the third for one
  // that is no valid name, with a digit in front and a blank inside, so they stay at Shape2 and
  // Shape3, the names they received when created.
  const TRead r = Read(Own("", "<g id=\"Shape1\" class=\"mvlitem shape\"></g><g id=\"Shape1\" class=\"mvlitem shape\"></g>"
                               "<g id=\"1bad name\" class=\"mvlitem shape\"></g><g class=\"mvlitem shape\"></g>"));
  QStringList names;
  for (TVEKObject* o : ChildObjects(*r.Canvas->Frames().at(0))) names << o->Name();
  // Without an id, the unique name of the class word.
  EXPECT_EQ(names, QStringList({"Shape1", "Shape2", "Shape3", "shape"}));
}

TEST(SvgReader, Onclick_Should_GiveLinkAndTarget) {
  // Reverses what the export puts into onclick. Code that is neither a known call nor a change of
  // location is kept as a "javascript:" address, the prefix being added once and not doubled.
  // Toggle calls come from animations and are dropped, so alone they give no link. The lightbox
  // call gives its address and the target "_lightbox"; its size and title are not part of the
  // link.
  const struct {
    const char* Onclick;
    const char* Href;
    const char* Target;
  } cases[] = {
      {"window.open('page.html','_blank');", "page.html", "_blank"},
      {"window.location.href='page.html';", "page.html", ""},
      {"alert(1);", "javascript:alert(1);", ""},
      {"javascript:alert(1);mvlToggleClass('a','b-click');", "javascript:alert(1);", ""},
      {"mvlToggleClass('a','b-click');", "", ""},
      {"mvlShowLightbox('https://x.org/v?a=1,2',640,480,'Title');", "https://x.org/v?a=1,2", "_lightbox"},
      // Addresses holding commas, quotes, backslashes and line breaks come back whole.
      {"window.open('a,b\\'c\\\\d\\x3C\\ne','my,target');", "a,b'c\\d<\ne", "my,target"},
  };
  for (const auto& c : cases) {
    auto canvas = std::make_unique<TVEKCanvas>(nullptr);
    auto* s = new TVEKShape(canvas.get());
    // Called directly with the attribute's value, so the strings here contain script escapes such
    // as \' and \x3C but no XML entities, which the parser would already have resolved.
    ReadSvgOnclick(*s, QString::fromUtf8(c.Onclick));
    EXPECT_EQ(s->Href(), QString::fromUtf8(c.Href)) << c.Onclick;
    EXPECT_EQ(s->HrefTarget(), QString::fromUtf8(c.Target)) << c.Onclick;
  }
}

TEST(SvgReader, CursorTitleAndLink_Should_ComeFromTheGroup) {
  // A link without a cursor in the style gets -21, while "cursor:auto" stands for 0 even with a
  // link. The two must stay apart, because the export writes "auto" for a linked shape whose
  // cursor was never changed. Words the table does not know, like "wait", give 0.
  const struct {
    const char* Attributes;
    TCursor Cursor;
  } cases[] = {{"style=\"cursor:help\"", -20}, {"style=\"cursor:zoom-out\"", 5},
               {"style=\"cursor:auto\" onclick=\"window.location.href='x';\"", 0},
               {"onclick=\"window.location.href='x';\"", -21}, {"style=\"cursor:wait\"", 0}};
  for (const auto& c : cases) {
    // Both groups have a title, so a search that went down into nested groups, or that let the
    // child's title overwrite the outer one, would show up here.
    const TRead r = ReadGroup("shape", c.Attributes, "<title>Tip</title><g id=\"Child\" class=\"mvlitem shape\"><title>Own</title></g>");
    ASSERT_TRUE(r.Object("Obj")) << c.Attributes;
    EXPECT_EQ(r.Object("Obj")->HrefCursor(), c.Cursor) << c.Attributes;
    EXPECT_EQ(r.Object("Obj")->HrefTitle(), QStringLiteral("Tip"));
    EXPECT_EQ(r.Object("Child")->HrefTitle(), QStringLiteral("Own"));
  }
}

TEST(SvgReader, SizeAndPlacement_Should_ComeFromStyleAndTransform) {
  // Sets each placement property to something other than its default, so a property that is not
  // read cannot pass by accident.
  const TRead r = ReadGroup("shape", "transform=\"translate(10 20) rotate(-90 5 5) scale(0.5)\" opacity=\"0.25\" "
                                     "visibility=\"hidden\" style=\"--mvl-w:40;--mvl-h:30;--mvl-magnetic:true;\"", "");
  TVEKObject* o = r.Object("Obj");
  ASSERT_TRUE(o);
  EXPECT_FLOAT_EQ(o->Width(), 40);
  EXPECT_FLOAT_EQ(o->Height(), 30);
  EXPECT_EQ(o->Position(), TPointF(10, 20));
  EXPECT_FLOAT_EQ(o->RotationAngle(), -90);
  // The single number in scale(0.5) has to reach both axes.
  EXPECT_EQ(o->Scale(), TPointF(0.5f, 0.5f));
  EXPECT_FLOAT_EQ(o->Opacity(), 0.25f);
  EXPECT_TRUE(o->Magnetic());
  // "hidden" turns Display off, yet the object exists with all its properties, matching the
  // export, which keeps the group of such an object.
  EXPECT_FALSE(o->Display());
  // Without a size the class's own stays.
  auto canvas = std::make_unique<TVEKCanvas>(nullptr);
  TVEKShape fresh(canvas.get());
  fresh.SetSize(fresh.Width(), fresh.Height());
  const TRead bare = ReadGroup("shape", "", "");
  // Compared with a newly made shape instead of a fixed number, so the test still holds when the
  // default size of the class changes.
  EXPECT_FLOAT_EQ(bare.Object("Obj")->Width(), fresh.Width());
}

TEST(SvgReader, Lines_Should_ReadTheirNameTablesAndStroke) {
  // The line type is given in capitals to show that the words are read in any case. The start cap
  // is left out while its size is given, as the two are independent.
  const TRead r = ReadGroup("line", "style=\"--mvl-w:200;--mvl-h:2;--mvl-linetype:SCURVED;--mvl-endcap:arrow;--mvl-endcapsize:small;"
                                    "--mvl-startcapsize:large;\"",
                            "<path fill=\"none\" stroke-width=\"3\" stroke=\"#D03030\" stroke-opacity=\"0.5\" "
                            "stroke-dasharray=\"0,6\" d=\"M0,1 L200,1\"></path>");
  auto* line = dynamic_cast<TVEKLine*>(r.Object("Obj"));
  ASSERT_TRUE(line);
  EXPECT_EQ(line->LineStyle(), TVEKLine::TLineStyle::lsSCurved);
  EXPECT_EQ(line->StartCap(), TVEKLine::TLineCap::lcNone);  // no "--mvl-startcap"
  EXPECT_EQ(line->EndCap(), TVEKLine::TLineCap::lcArrow);
  EXPECT_EQ(line->EndCapSize(), TVEKLine::TLineCapSize::lcsDefault);  // "small" is the default size
  EXPECT_EQ(line->StartCapSize(), TVEKLine::TLineCapSize::lcsLarge);
  EXPECT_EQ(line->Stroke()->Kind(), TBrushKind::Solid);
  EXPECT_FLOAT_EQ(line->Stroke()->Thickness(), 3);
  // Opacity 0.5 becomes the alpha byte: 0.5 x 255 = 127.5, rounded up to 128, or 0x80.
  EXPECT_EQ(line->Stroke()->Color(), 0x80D03030u);
  // A dash of length 0 with a gap of 6, twice the thickness of 3, is a row of dots. It can only be
  // seen with round ends, and so the cap checked next is Round although the path has no attribute
  // for it.
  EXPECT_EQ(line->Stroke()->Dash(), TStrokeDash::Dot);
  EXPECT_EQ(line->Stroke()->Cap(), TStrokeCap::Round);
}

TEST(SvgReader, PathData_Should_LoseTheTwoBoundingMoves) {
  // The export starts a path with moves to the two corners of its bounds, here (0, 0) and (100,
  // 50), to keep its size; both go. Only a capital "M" is recognised in this role: with "m0,0" the
  // moves stay in the path. A coordinate that is no number is read as 0, and data that cannot be
  // read at all leaves a square of 50 by 50, whatever the size of the object.
  const struct {
    const char* D;
    const char* Kept;
  } cases[] = {{"M0,0 M100,50 M10,10 L90,10", "M10,10 L90,10 "},
               {"M10,10 L90,NAN", "M10,10 L90,0 "},
               {"m0,0 M100,50 M10,10 L90,10", "M0,0 M100,50 M10,10 L90,10 "},
               {"bogus", "M0,0 L50,0 L50,50 L0,50 Z "}};
  for (const auto& c : cases) {
    const TRead r = ReadGroup("marker", "style=\"--mvl-w:100;--mvl-h:50;\"", QByteArray("<path stroke=\"none\" d=\"") + c.D + "\"/>");
    auto* marker = dynamic_cast<TVEKCustomShape*>(r.Object("Obj"));
    ASSERT_TRUE(marker);
    auto* path = dynamic_cast<const TPath*>(marker->Shape());
    ASSERT_TRUE(path) << c.D;
    // The kept text is in the form the path object gives back, with each point followed by a
    // blank, and so differs slightly from the attribute that was read.
    EXPECT_EQ(path->Data().Data(), QLatin1String(c.Kept)) << c.D;
  }
}

TEST(SvgReader, Callouts_Should_TakeTheirOutlineAndPointers) {
  // An empty "path()" states that the callout has no geometry. Fill and border come from different
  // elements here: the rectangle supplies the colour, and the path with fill "none" supplies the
  // stroke.
  const TRead empty = ReadGroup("calloutshape", "style=\"--mvl-w:100;--mvl-h:50;--mvl-callouttype:path();--mvl-pointers:10,80 90,70\"",
                                "<rect fill=\"#00FF00\" x=\"0\" y=\"0\" width=\"100\" height=\"50\"></rect>"
                                "<path fill=\"none\" stroke-width=\"2\" stroke=\"#000000\" d=\"M0,0 L100,0\"></path>");
  auto* callout = dynamic_cast<TVEKCalloutShape*>(empty.Object("Obj"));
  ASSERT_TRUE(callout);
  EXPECT_FALSE(callout->Shape());
  EXPECT_EQ(callout->FillType(), TVEKCustomShape::TFillType::Color);
  EXPECT_EQ(callout->FillColor(), 0xFF00FF00u);
  EXPECT_FLOAT_EQ(callout->Stroke()->Thickness(), 2);
  // The pointers go to index 0 and 1 in the order in which they are written, the counterpart of
  // the blank-separated list in the export.
  EXPECT_EQ(callout->GetPointerPoint(0), TPointF(10, 80));
  EXPECT_EQ(callout->GetPointerPoint(1), TPointF(90, 70));

  // This callout has no content, so its shape and radii can come from nowhere but the style.
  const TRead rect = ReadGroup("calloutshape", "style=\"--mvl-callouttype:rectangle;--mvl-rx:4;--mvl-ry:6;\"", "");
  auto* r = dynamic_cast<const TRectangle*>(dynamic_cast<TVEKCalloutShape*>(rect.Object("Obj"))->Shape());
  ASSERT_TRUE(r);
  EXPECT_FLOAT_EQ(r->XRadius(), 4);
  EXPECT_FLOAT_EQ(r->YRadius(), 6);
}

// ---- Fills ----

TEST(SvgReader, Fills_Should_GiveTypeAndColours) {
  using F = TVEKCustomShape::TFillType;
  // The first stop has an opacity of 0.5 and yields alpha 0x80. The second names none and is
  // opaque.
  const char* const grad = "<stop offset=\"0%\" style=\"stop-color:#112233;stop-opacity:0.5\"></stop>"
                           "<stop offset=\"100%\" style=\"stop-color:#445566\"></stop>";
  // The direction follows from the end points: running from x 100% to 0% with level y is 180
  // degrees. The radial gradient has no end points and no direction to check.
  const QByteArray defs = QByteArray("<linearGradient id=\"G180\" x1=\"100%\" y1=\"0%\" x2=\"0%\" y2=\"0%\">") + grad +
                          "</linearGradient><linearGradient id=\"GHalf\" x1=\"50%\" y1=\"0%\" x2=\"100%\" y2=\"0%\">" + grad +
                          "</linearGradient><radialGradient id=\"R\">" + grad + "</radialGradient>";
  // In the expected values a colour of 0 and a direction of -1 mean "do not compare", since such a
  // property says nothing for that type of fill. A reference to a gradient that does not exist
  // ends up as no fill.
  const struct {
    const char* Fill;
    F Type;
    TAlphaColor Color, Color2;
    Integer Direction;
  } cases[] = {
      {"fill=\"#FF0000\" fill-opacity=\"0.5\"", F::Color, 0x80FF0000, 0, -1},
      {"fill=\"none\"", F::None, 0, 0, -1},
      {"fill=\"url(#G180)\"", F::GradientLinear, 0x80112233, 0xFF445566, 180},
      {"fill=\"url(#GHalf)\"", F::GradientLinear, 0x80112233, 0xFF445566, 0},  // 50% rounds to 0
      {"fill=\"url(#R)\"", F::GradientRadial, 0x80112233, 0xFF445566, -1},
      {"fill=\"url(#Missing)\"", F::None, 0, 0, -1},
  };
  for (const auto& c : cases) {
    const TRead r = ReadGroup("shape", "style=\"--mvl-w:50;--mvl-h:50;\"", QByteArray("<rect ") + c.Fill + "></rect>", defs);
    auto* s = dynamic_cast<TVEKCustomShape*>(r.Object("Obj"));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->FillType(), c.Type) << c.Fill;
    // Colour 0 marks a row without an expected colour, so the check is left out instead of
    // demanding transparent black.
    if (c.Color) {
      EXPECT_EQ(s->FillColor(), c.Color) << c.Fill;
    }
    if (c.Color2) {
      EXPECT_EQ(s->FillColor2(), c.Color2) << c.Fill;
    }
    if (c.Direction >= 0) {
      EXPECT_EQ(s->FillGradientDirection(), c.Direction) << c.Fill;
    }
  }
}

TEST(SvgReader, PatternFill_Should_LoadItsPictureUnderItsType) {
  const QByteArray png = PngBytes(20, 10);
  QByteArray jpg;
  // Makes a real JPEG out of the PNG, so that declared type and content agree in the second case.
  ASSERT_TRUE(TBitmapCodecManager::EncodeImage(TBitmapCodecManager::DecodeImage(png), QStringLiteral("jpg"), jpg));
  // The name is "pattern." with the ending that belongs to the declared type. The SVG type is not
  // taken as a fill picture: the fill type remains Bitmap, but name and data stay empty.
  const struct {
    QByteArray Uri;
    const char* Name;
  } cases[] = {{DataUri("image/png", png), "pattern.png"}, {DataUri("image/jpeg", jpg), "pattern.jpg"},
               {DataUri("image/svg+xml", "<svg/>"), ""}};
  for (const auto& c : cases) {
    const TRead r = ReadGroup("shape", "style=\"--mvl-w:20;--mvl-h:10;\"", "<rect fill=\"url(#P)\"></rect>",
                              "<pattern id=\"P\"><image xlink:href=\"" + c.Uri + "\"></image></pattern>");
    auto* s = dynamic_cast<TVEKCustomShape*>(r.Object("Obj"));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->FillType(), TVEKCustomShape::TFillType::Bitmap) << c.Name;
    EXPECT_EQ(s->FillImageName(), QLatin1String(c.Name));
    // An empty expected name also means that no data may be there, so one condition covers both
    // kinds of row.
    EXPECT_EQ(s->FillImageData() && s->FillImageData()->Size() > 0, *c.Name != 0) << c.Name;
  }
}

// ---- Pictures ----

TEST(SvgReader, PictureFiles_Should_LoadOnlyBesideTheDocument) {
  const QString folder = zbtest::TempDir() + QStringLiteral("/svgdoc");
  QDir().mkpath(folder + QStringLiteral("/sub"));
  // The text file holds the same picture bytes as the others. If "pic.txt" is refused, its ending
  // is the reason and not its content.
  for (const char* name : {"/pic.png", "/sub/pic.png", "/pic.txt"}) {
    QFile f(folder + QLatin1String(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(PngBytes(8, 4));
  }
  {
    // A valid picture one level above the document's folder. It could be decoded, so the cases
    // that point at it fail only because of where it lies.
    QFile f(zbtest::TempDir() + QStringLiteral("/outside.png"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(PngBytes(8, 4));
  }
  // A link left by an earlier run would make QFile::link fail, as it does not replace an existing
  // file.
  QFile::remove(folder + QStringLiteral("/link.png"));
  ASSERT_TRUE(QFile::link(zbtest::TempDir() + QStringLiteral("/outside.png"), folder + QStringLiteral("/link.png")));
  // Plain relative paths load, also from a subfolder. Going up with "..", an absolute path, a link
  // whose target lies outside and anything with a scheme in front are refused, even "file:"
  // followed by the name of a picture that does exist beside the document.
  const struct {
    QByteArray Reference;
    bool Loads;
  } cases[] = {{"pic.png", true},
               {"link.png", false},  // a link out of the folder
               {"sub/pic.png", true},
               {"../outside.png", false},
               {(zbtest::TempDir() + QStringLiteral("/outside.png")).toUtf8(), false},
               {"/etc/x.png", false},
               {"http://example.com/pic.png", false},
               {"file:pic.png", false},
               {"pic.txt", false},
               {"missing.png", false}};
  for (const auto& c : cases) {
    // The picture sits in a symbol and the object refers to it by "use", so the reference under
    // test is reached only by way of the definitions.
    const TRead r = Read(Own("", "<defs><symbol id=\"image:1\"><image width=\"8\" height=\"4\" xlink:href=\"" + c.Reference +
                                     "\"/></symbol></defs><g id=\"Obj\" class=\"mvlitem image\" style=\"--mvl-w:8;--mvl-h:4;\">"
                                     "<use width=\"8\" height=\"4\" xlink:href=\"#image:1\" /></g>"),
                         folder + QStringLiteral("/doc.svg"));
    auto* image = dynamic_cast<TVEKCustomImage*>(r.Object("Obj"));
    // A refused picture does not cost the object: it is created as usual and merely has an empty
    // bitmap.
    ASSERT_TRUE(image) << c.Reference.constData();
    EXPECT_EQ(!image->Bitmap()->IsEmpty(), c.Loads) << c.Reference.constData();
  }
}

TEST(SvgReader, PictureClip_Should_GiveTheCropOrNone) {
  const QByteArray uri = DataUri("image/png", PngBytes(200, 100));
  // The crop is the clip rectangle in pixels of the picture, given as left, top, right and bottom.
  // In the second row the translate of -40, -20 puts its corner at (40, 20). The clip of 60 by 40
  // divided by the scale 0.5 is 120 by 80, which ends at (160, 100). The id there is in capitals,
  // as its case must not matter.
  const struct {
    const char* Use;
    const char* Clip;
    TRectF Crop;
  } cases[] = {
      // The whole picture is no crop.
      {"width=\"200\" height=\"100\"", "<rect id=\"Obj:clipshape\" fill=\"none\" stroke=\"none\" x=\"0\" y=\"0\" width=\"200\" height=\"100\"/>",
       TRectF()},
      {"width=\"200\" height=\"100\" transform=\"scale(0.5,0.5) translate(-40,-20)\"",
       "<rect id=\"OBJ:clipshape\" fill=\"none\" stroke=\"none\" x=\"0\" y=\"0\" width=\"60\" height=\"40\"/>", TRectF(40, 20, 160, 100)},
      // A picture placed at no size has no crop to compute.
      {"width=\"0\" height=\"100\"", "<rect id=\"Obj:clipshape\" x=\"0\" y=\"0\" width=\"60\" height=\"40\"/>", TRectF()},
  };
  for (const auto& c : cases) {
    const TRead r = Read(Own("", "<defs><symbol id=\"image:1\"><image width=\"200\" height=\"100\" xlink:href=\"" + uri +
                                     "\"/></symbol></defs><g id=\"Obj\" class=\"mvlitem image\" style=\"--mvl-w:60;--mvl-h:40;\"><use " +
                                     c.Use + " xlink:href=\"#image:1\" clip-path=\"url(#Obj:clippath)\" />" + c.Clip + "</g>"));
    auto* image = dynamic_cast<TVEKCustomImage*>(r.Object("Obj"));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->ImageCliprect(), c.Crop) << c.Use;
    // The bitmap itself is cut down to the crop, 160 - 40 = 120 wide in the second row. Without a
    // crop it keeps its 200.
    EXPECT_EQ(image->Bitmap()->Width(), c.Crop.IsEmpty() ? 200 : int(c.Crop.Width())) << c.Use;
  }
}

// ---- Text ----

TEST(SvgReader, TextLines_Should_BecomeParagraphsOfOneStyle) {
  // Each text element is a line and becomes a paragraph; the style of the surrounding group
  // applies to all of them. The third splits a word between a tspan and plain text, which must
  // join again without a blank.
  const TRead r = ReadGroup("shape", "style=\"--mvl-w:100;--mvl-h:60;\"",
                            "<g style=\"font-family:Arial,sans-serif;font-size:14px;fill:#FF0000;font-weight:bold;"
                            "text-anchor:middle;--mvl-margins:4,2,4;\"><text>One &amp; </text><text>Two</text>"
                            "<text><tspan>Thr</tspan>ee</text></g>");
  auto* text = dynamic_cast<TVEKTextShape*>(r.Object("Obj"));
  ASSERT_TRUE(text);
  const QString p = QStringLiteral("<p style=\"font-family:Arial;font-size:14px;font-weight:bold;color:#FF0000;text-align:center;\">");
  const QString html = text->HTML();
  // The count includes the blank after "p", so it covers just the paragraphs that carry
  // attributes.
  EXPECT_EQ(html.count(QStringLiteral("<p ")), 3) << qPrintable(html);
  EXPECT_TRUE(text->GetPlainText(0).contains(QStringLiteral("One &"))) << qPrintable(text->GetPlainText(0));
  EXPECT_TRUE(text->GetPlainText(0).contains(QStringLiteral("Three")));
  EXPECT_EQ(text->Margins(), TRectF());  // three pieces are no margins
}

// ---- Shadows ----

TEST(SvgReader, Shadows_Should_ComeFromTheDropShadowFilter) {
  // A shadow needs both a filter that exists and the ending ":dropshadow"; the filter "Obj:blur"
  // has an offset as well and still gives none. Without colour functions the shadow is opaque
  // black. In the second row red begins with 1 and gives FF, green 0.5 gives 80, blue is absent
  // and stays 00, and the unknown feFuncX is ignored.
  const struct {
    const char* Filter;
    const char* Functions;
    bool Shadow;
    TAlphaColor Color;
  } cases[] = {
      {"url(#Obj:dropshadow)", "", true, 0xFF000000},
      {"url(#Obj:dropshadow)", "<feFuncR tableValues=\"1 1 0 0\"/><feFuncG tableValues=\"0.5\"/><feFuncX tableValues=\"1\"/>", true,
       0xFFFF8000},
      {"url(#Obj:blur)", "", false, 0},
      {"url(#Missing:dropshadow)", "", false, 0},
  };
  for (const auto& c : cases) {
    const QByteArray defs = QByteArray("<filter id=\"Obj:dropshadow\"><feGaussianBlur stdDeviation=\"6\"/><feOffset dx=\"3\" dy=\"4\"/>"
                                       "<feComponentTransfer>") + c.Functions +
                            "</feComponentTransfer></filter><filter id=\"Obj:blur\"><feOffset dx=\"3\" dy=\"4\"/></filter>";
    const TRead r = ReadGroup("shape", QByteArray("filter=\"") + c.Filter + "\"", "", defs);
    TVEKObject* o = r.Object("Obj");
    ASSERT_TRUE(o);
    EXPECT_EQ(o->Shadow(), c.Shadow) << c.Filter << c.Functions;
    if (!c.Shadow) continue;
    // The offset 3, 4 is turned into length and angle: the root of 9 + 16 is 5, and the angle
    // whose tangent is 4/3 is 53.13 degrees. The blur deviation 6 corresponds to a softness of
    // 0.5.
    EXPECT_FLOAT_EQ(o->ShadowEffect()->Distance(), 5);
    EXPECT_NEAR(o->ShadowEffect()->Direction(), 53.13, 0.01);
    EXPECT_FLOAT_EQ(o->ShadowEffect()->Softness(), 0.5f);
    EXPECT_EQ(o->ShadowEffect()->ShadowColor(), c.Color) << c.Functions;
  }
}

// ---- Animation items ----

TEST(SvgReader, AnimationProperty_Should_GiveEachItemField) {
  using S = TAnimationScope;
  using K = TAnimationKind;
  // The expected fields of one item. In the text an item has six parts: a scope letter (I, O, H or
  // C) with an optional trigger behind it, duration, delay, a number for the interpolation, 1 or 0
  // for starting with the previous item, and a function that gives the kind and its values.
  struct TItem {
    S Scope;
    K Kind;
    const char* Trigger;
    float Duration;
    TInterpolationType Interpolation;
    bool WithPrevious, Repeat, Reverse;
    float Value1, Value2;
    Integer Value3;
    const char* Value4;
  };
  using I = TInterpolationType;
  // An empty function means Show, and an item that lacks one number is still read if its function
  // follows. In rotate the words "repeat" and "reverse" set flags. For fill(2 #FF112233 #FF445566
  // 90) the 2 and the 90 go to Value1 and Value2, the first colour to Value3, and the second to
  // Value4 as the decimal text of a signed 32-bit number, where 0xFF445566 is -12298906. A comma
  // at the end starts no further item.
  const struct {
    const char* Value;
    std::vector<TItem> Items;
  } cases[] = {
      {"I,0.5,0,1,0,move(20 0),H,0.3,0,0,0,scale(1.2 1.2)",
       {{S::FrameIn, K::MoveBy, "", 0.5f, I::Quadratic, false, false, false, 20, 0, 0, ""},
        {S::Hover, K::ScaleBy, "", 0.3f, I::Linear, false, false, false, 1.2f, 1.2f, 0, ""}}},
      {"Hbutton1,1,0,0,1,rotate(45deg repeat reverse)",
       {{S::Hover, K::RotateBy, "button1", 1, I::Linear, true, true, true, 45, 0, 0, ""}}},
      {"I,1,0,0,0,,O,1,0,0,0,hide()",
       {{S::FrameIn, K::Show, "", 1, I::Linear, false, false, false, 0, 0, 0, ""},
        {S::FrameOut, K::Hide, "", 1, I::Linear, false, false, false, 0, 0, 0, ""}}},
      {"I,1,0,0,show()", {{S::FrameIn, K::Show, "", 1, I::Linear, false, false, false, 0, 0, 0, ""}}},
      {"C,1,0,0,0,fill(2 #FF112233 #FF445566 90)",
       {{S::Click, K::FillColor, "", 1, I::Linear, false, false, false, 2, 90, Integer(0xFF112233), "-12298906"}}},
      {"H,1,0,0,0,stroke(0)", {{S::Hover, K::StrokeColor, "", 1, I::Linear, false, false, false, 0, 0, 0, ""}}},
      {"H*,1,0,0,0,text(#00FF00),", {{S::Hover, K::TextColor, "*", 1, I::Linear, false, false, false, 0, 0, Integer(0xFF00FF00), ""}}},
      // A trigger that names no object is dropped; a short tail keeps its scope.
      {"Hbad name,1,0,0,0,show(),H,0.3,0,0,0,opacity(0.5),C", 
       {{S::Hover, K::Opacity, "", 0.3f, I::Linear, false, false, false, 0.5f, 0, 0, ""},
        {S::Click, K::Show, "", 0, I::Linear, false, false, false, 0, 0, 0, ""}}},
  };
  for (const auto& c : cases) {
    auto canvas = std::make_unique<TVEKCanvas>(nullptr);
    auto* s = new TVEKShape(canvas.get());
    ReadSvgAnimationItems(*s, QLatin1String(c.Value));
    const QList<TVEKAnimationItem*>& stack = s->AnimationStack();
    // Stops the test if the number of items is wrong, because the loop below takes each expected
    // item's partner by index.
    ASSERT_EQ(size_t(stack.size()), c.Items.size()) << c.Value;
    for (size_t i = 0; i < c.Items.size(); ++i) {
      const TItem& e = c.Items[i];
      const TVEKAnimationItem& a = *stack.at(qsizetype(i));
      EXPECT_EQ(a.Scope, e.Scope) << c.Value << " #" << i;
      EXPECT_EQ(a.Kind, e.Kind) << c.Value << " #" << i;
      EXPECT_EQ(a.Trigger, QLatin1String(e.Trigger)) << c.Value << " #" << i;
      EXPECT_FLOAT_EQ(a.Duration, e.Duration) << c.Value << " #" << i;
      // There is no expected field for the delay, as every text in the table has 0 in that place.
      EXPECT_FLOAT_EQ(a.Delay, 0) << c.Value << " #" << i;
      EXPECT_EQ(a.Interpolation, e.Interpolation) << c.Value << " #" << i;
      EXPECT_EQ(a.StartWithPrev, e.WithPrevious) << c.Value << " #" << i;
      EXPECT_EQ(a.RepeatAni, e.Repeat) << c.Value << " #" << i;
      EXPECT_EQ(a.ReverseAni, e.Reverse) << c.Value << " #" << i;
      EXPECT_FLOAT_EQ(a.Value1, e.Value1) << c.Value << " #" << i;
      EXPECT_FLOAT_EQ(a.Value2, e.Value2) << c.Value << " #" << i;
      EXPECT_EQ(a.Value3, e.Value3) << c.Value << " #" << i;
      EXPECT_EQ(a.Value4, QLatin1String(e.Value4)) << c.Value << " #" << i;
    }
  }
}

TEST(SvgReader, ForeignObject_Should_GiveTheHtmlAndSideMargins) {
  // Offers the text twice, as HTML and as plain lines in the fallback group. The HTML must win,
  // for it alone holds the bold part and the second paragraph.
  const TRead r = ReadGroup("shape", "style=\"--mvl-w:100;--mvl-h:60;\"",
                            "<rect fill=\"#FFFFFF\" stroke-width=\"2\" stroke=\"#000000\" x=\"1\" y=\"1\" width=\"98\" height=\"58\"/>"
                            "<switch><foreignObject x=\"12\" y=\"20\" width=\"70\" height=\"20\"><body xmlns=\"http://www.w3.org/1999/xhtml\">"
                            "<p>One <b>two</b></p><p>Three</p></body></foreignObject><g style=\"font-size:12px\"><text>One two</text></g></switch>");
  auto* text = dynamic_cast<TVEKTextShape*>(r.Object("Obj"));
  ASSERT_TRUE(text);
  EXPECT_EQ(text->Margins(), TRectF(10, 0, 16, 0));  // 12 - 2 left; 100 - 10 - 70 - 2 x 2 right
  EXPECT_EQ(text->GetPlainText(0).simplified(), QStringLiteral("One two Three"));
  EXPECT_TRUE(text->HTML().contains(QStringLiteral("<b>two</b>"))) << qPrintable(text->HTML());
  // The text lines beside it carry all four margins when the writer gave them.
  const TRead m = ReadGroup("shape", "style=\"--mvl-w:100;--mvl-h:60;\"",
                            "<switch><foreignObject x=\"5\" width=\"80\"><body><p>x</p></body></foreignObject>"
                            "<g style=\"font-size:12px;--mvl-margins:5,10,15,20;\"><text>x</text></g></switch>");
  // The geometry alone gives left 5 and right 100 - 5 - 80 = 15, the same as in the property. Top
  // 10 and bottom 20 can only come from the property, so they prove that it was read.
  EXPECT_EQ(dynamic_cast<TVEKTextShape*>(m.Object("Obj"))->Margins(), TRectF(5, 10, 15, 20));
}

TEST(SvgReader, Table_Should_TakeItsFirstRectangleAsItsShape) {
  // The table's HTML supplies the text, and the group beside it has a rectangle for the whole
  // table followed by one for a cell. The two have different colours, so the check on the fill
  // shows which one was taken.
  const TRead r = ReadGroup("table", "style=\"--mvl-w:200;--mvl-h:60;\"",
                            "<switch><foreignObject x=\"0\" width=\"200\"><body><table><tr><td>a</td></tr></table></body></foreignObject>"
                            "<g><rect x=\"0\" y=\"0\" width=\"199\" height=\"59\" fill=\"#FF8000\"></rect>"
                            "<rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" fill=\"#0000FF\"></rect></g></switch>");
  auto* table = dynamic_cast<TVEKCustomShape*>(r.Object("Obj"));
  ASSERT_TRUE(table);
  EXPECT_TRUE(dynamic_cast<const TRectangle*>(table->Shape()));
  EXPECT_EQ(table->FillColor(), 0xFFFF8000u);
}

// Foreign SVG files, our fuzz seeds and any in the shared corpora, open as one SVG picture each.
TEST(SvgReader, ForeignFiles_Should_BecomeOneSvgPicture) {
  // Gathers the files of both folders with their subfolders. The second may hold any number of
  // documents, so the loop must not depend on a particular file.
  QStringList files;
  for (const QString& folder : {QStringLiteral(ZB_SOURCE_DIR "/tests/fuzz/seeds/svg"), QStringLiteral(ZB_CORPORA_DIR)}) {
    QDirIterator it(folder, {QStringLiteral("*.svg")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) files << it.next();
  }
  // Guards against a wrong path or an empty folder, with which the loop would pass without having
  // read anything.
  ASSERT_GE(files.size(), 3);
  int pictures = 0;
  for (const QString& path : files) {
    auto canvas = std::make_unique<TVEKCanvas>(nullptr);
    auto* reader = new TVEKReader(canvas.get());
    const bool ok = reader->LoadFromSVG(path);
    // Checked before the result, since a file that cannot be loaded as a picture must be
    // recognised as foreign all the same.
    EXPECT_TRUE(reader->ReadDrops().Contains(TReadProp::ForeignSVG)) << qPrintable(path);
    delete reader;
    // Not every file has to load. Those that do are counted, and the minimum at the end keeps the
    // test from passing when all of them fail.
    if (!ok) continue;
    ++pictures;
    ASSERT_EQ(canvas->Frames().size(), 1) << qPrintable(path);
    int objects = 0;
    for (TVEKObject* o : ChildObjects(*canvas->Frames().at(0))) {
      EXPECT_TRUE(dynamic_cast<TVEKSvgImage*>(o)) << qPrintable(path);
      ++objects;
    }
    // Exactly one object: the document is taken as a whole and not broken up into shapes.
    EXPECT_EQ(objects, 1) << qPrintable(path);
  }
  EXPECT_GE(pictures, 3);
}

// A foreign SVG keeps the size its document gives, fractions and all, not that of its bitmap rounded up.
TEST(SvgReader, ForeignDocument_Should_KeepItsOwnSize) {
  // The bitmap drawn for 15.995 by 16.095 needs whole pixels, so taking the size from it would
  // give larger numbers. When width and height are missing, the last two numbers of the viewBox
  // are the size.
  const struct {
    const char* Size;
    float W, H;
  } cases[] = {{"width=\"15.995\" height=\"16.095\"", 15.995f, 16.095f},
               {"width=\"100\" height=\"50.3\"", 100, 50.3f},
               {"width=\"15.5\" height=\"16\"", 15.5f, 16},
               {"viewBox=\"0 0 120.5 60.25\"", 120.5f, 60.25f},
               {"width=\"300\" height=\"200\"", 300, 200}};
  for (const auto& c : cases) {
    const TRead r = Read(QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" ") + c.Size +
                         "><rect x=\"1\" y=\"1\" width=\"10\" height=\"10\" fill=\"#FF0000\"/></svg>");
    ASSERT_TRUE(r.Result) << c.Size;
    ASSERT_TRUE(r.Foreign);
    TVEKObject* picture = r.First();
    // First gives null when the frame has no object, so this has to stop the test before the size
    // is read.
    ASSERT_TRUE(picture) << c.Size;
    EXPECT_FLOAT_EQ(picture->Width(), c.W) << c.Size;
    EXPECT_FLOAT_EQ(picture->Height(), c.H) << c.Size;
  }
}
