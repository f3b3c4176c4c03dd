// The object markup of a whole canvas, read back as a browser and an XML reader would, and the pictures
// it registers, as written into the images folder.

#include "html_fixture.h"

#include "engine/model/callout.h"
#include "engine/model/curved_text.h"
#include "engine/model/group.h"
#include "engine/model/image.h"
#include "engine/model/image_effects.h"
#include "engine/model/line.h"
#include "engine/model/link.h"
#include "engine/model/media.h"
#include "engine/model/spotlight.h"
#include "engine/model/svg_image.h"
#include "engine/model/table.h"
#include "engine/model/text_shape.h"

#include <QDir>
#include <QSet>
#include <QTemporaryDir>

#include <gumbo.h>
#include <pugixml.hpp>

using htmltest::EncodedPicture;
using htmltest::Png;
using htmltest::THtmlFixture;

namespace {

// Walks the tree depth first and keeps duplicates, which the uniqueness check relies on. Text and
// comment nodes return at once, because the element part of the node's union holds nothing valid
// for them.
void CollectIds(const GumboNode* node, QStringList& ids) {
  if (node->type != GUMBO_NODE_ELEMENT) return;
  if (const GumboAttribute* id = gumbo_get_attribute(&node->v.element.attributes, "id"))
    ids << QString::fromUtf8(id->value);
  const GumboVector& children = node->v.element.children;
  for (unsigned i = 0; i < children.length; ++i) CollectIds(static_cast<const GumboNode*>(children.data[i]), ids);
}

// Stripes of one pixel, black and white: blurring them gives grey.
QImage Stripes(int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32);
  // Even columns are black and odd ones white, so column 30 reads 0 and column 31 reads 255
  // wherever no blur reaches.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.setPixel(x, y, x % 2 ? 0xFFFFFFFF : 0xFF000000);
  return image;
}

class THtmlMarkupPage : public THtmlFixture {
 protected:
  // Going through the top level is enough, because WriteObjectHtml writes an object's children
  // along with it.
  QString CanvasMarkup() {
    TMemoryStream s;
    for (TVEKObject* child : ChildObjects(*Canvas)) Exporter->WriteObjectHtml(s, *child);
    return QString::fromUtf8(s.Bytes());
  }
};

}  // namespace

TEST_F(THtmlMarkupPage, TheMarkupOfEveryClass_Should_ParseAsHtmlWithUniqueIdsAndWellFormedSvg) {
  FillCanvas();
  const QString markup = CanvasMarkup();
  // The markup is wrapped in a complete page, since a missing doctype would itself count as a
  // parse error. What remains in the count then comes from the objects.
  const QByteArray page = "<!DOCTYPE html>\r\n<html><head><title>t</title></head><body><div id=\"mvlcanvas\">\r\n" +
                          markup.toUtf8() + "</div></body></html>\r\n";
  GumboOutput* out = gumbo_parse_with_options(&kGumboDefaultOptions, page.constData(), size_t(page.size()));
  // The count and the ids are copied out before the output is destroyed, as the nodes die with it.
  const unsigned errors = out->errors.length;
  QStringList ids;
  CollectIds(out->root, ids);
  gumbo_destroy_output(&kGumboDefaultOptions, out);
  EXPECT_EQ(errors, 0u) << markup.toStdString();
  EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), ids.size()) << ids.join(QLatin1Char(' ')).toStdString();
  // These are the names the objects got by themselves, since FillCanvas names only the frames. The
  // number counts within a class: the second TVEKImage is Image2, while the cursor starts at
  // Cursor1.
  for (const char* id : {"Shape1", "CalloutShape1", "StepCallout1", "Text1", "Table1", "CurvedText1", "Line1",
                         "Spotlight1", "Group1", "Image1", "Image2", "Cursor1", "SvgImage1", "WebFrame1", "Audio1",
                         "Marker1"})
    EXPECT_TRUE(ids.contains(QString::fromLatin1(id))) << id;

  // Every inline SVG stands alone as XML.
  int svgs = 0;
  for (qsizetype at = markup.indexOf(QStringLiteral("<svg")); at >= 0; at = markup.indexOf(QStringLiteral("<svg"), at + 1)) {
    const qsizetype end = markup.indexOf(QStringLiteral("</svg>"), at);
    // indexOf gives -1 for a missing end tag; stopping here keeps mid from cutting a wrong piece.
    // The 6 added below is the length of the end tag.
    ASSERT_GT(end, at);
    const QByteArray xml = markup.mid(at, end + 6 - at).toUtf8();
    pugi::xml_document doc;
    const pugi::xml_parse_result r = doc.load_buffer(xml.constData(), size_t(xml.size()));
    EXPECT_TRUE(r) << r.description() << "\n" << xml.toStdString();
    ++svgs;
  }
  // Guards against a loop that found little or nothing and so checked nothing.
  EXPECT_GE(svgs, 12);
  // FillCanvas puts one Stroke step on its line, and no step of a text kind on anything.
  EXPECT_TRUE(Exporter->HasStrokeAnimation());
  EXPECT_TRUE(Exporter->HasAudioAnimation());
  EXPECT_FALSE(Exporter->HasTextAnimation());
}

TEST_F(THtmlMarkupPage, ABlurredPicture_Should_GoOutBlurredWhateverItsFileWas) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  struct Case {
    const char* format;
    const char* name;
  };
  const Case cases[] = {{"png", "first.png"}, {"gif", "second.gif"}};
  for (const Case& c : cases) {
    auto* picture = Loaded<TVEKImage>(EncodedPicture(Stripes(40, 40), c.format), QString::fromLatin1(c.name), nullptr, 0, 0, 40, 40);
    picture->Stroke()->SetKind(TBrushKind::None);
    auto* blur = new TVEKImageEffect;
    blur->EffectKind = TVEKImageEffect::TEffectKind::Blur;
    // Covers the left half of the 40 x 40 picture, leaving the right half as a control.
    blur->EffectBounds = TRect(0, 0, 20, 40);
    blur->Value1 = 40;
    picture->AddImageEffect(blur);
    picture->RebuildBitmap();
    // Called for its side effect: writing the markup registers the picture with the exporter. The
    // lines themselves are not needed.
    Lines(picture);
  }
  ASSERT_EQ(Exporter->ExportImagesCount(), 2);
  ASSERT_TRUE(Exporter->WriteExportImages(folder.path(), nullptr)) << Exporter->Notifications().Text().toStdString();
  for (int i = 0; i < 2; ++i) {
    // Even the picture loaded as a GIF must go out under a PNG name, since the blurred pixels are
    // encoded anew.
    const QString name = Exporter->ExportImageName(i);
    EXPECT_TRUE(name.endsWith(QLatin1String(".png"))) << name.toStdString();
    const QImage written(folder.filePath(name));
    ASSERT_FALSE(written.isNull()) << name.toStdString();
    // Inside the region the stripes are grey; outside they stay black and white.
    const int grey = qGray(written.pixel(10, 20));
    // Column 10 is even and would be 0 without the blur. An even mix of black and white lies near
    // 127, and the wide limits leave room for the blur's exact strength.
    EXPECT_GT(grey, 40) << name.toStdString();
    EXPECT_LT(grey, 215) << name.toStdString();
    EXPECT_EQ(qGray(written.pixel(30, 20)), 0) << name.toStdString();
    EXPECT_EQ(qGray(written.pixel(31, 20)), 255) << name.toStdString();
  }
}

TEST_F(THtmlMarkupPage, AnAnimatedGifWithoutEffects_Should_KeepItsFile) {
  const QByteArray gif = EncodedPicture(Stripes(8, 8), "gif");
  auto* picture = Loaded<TVEKImage>(gif, QStringLiteral("anim.GIF"), nullptr, 0, 0, 8, 8);
  picture->Stroke()->SetKind(TBrushKind::None);
  EXPECT_TRUE(Lines(picture).value(0).contains(QStringLiteral("<img src=\"./anim.GIF\"")));
  ASSERT_EQ(Exporter->ExportImagesCount(), 1);
  ASSERT_NE(Exporter->ExportImageSource(0).Stream(), nullptr);
  // Byte for byte the same file, because decoding and encoding again could lose the other frames
  // of an animation. The upper-case ending in the name is kept too.
  EXPECT_EQ(Exporter->ExportImageSource(0).Stream()->Bytes(), gif);
}
