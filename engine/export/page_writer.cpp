// The HTML player page: the parts the exporter prepares (background, base and canvas divisions with the
// object markup, masks, style sheet, body style, scripts, init script, meta tags) expanded through a
// player skin.

#include "engine/export/page_writer.h"

#include "engine/export/export_media.h"
#include "engine/export/export_messages.h"
#include "engine/export/exporter.h"
#include "engine/export/html_objects.h"
#include "engine/export/skin_reader.h"
#include "engine/format/project_text.h"
#include "engine/model/canvas.h"
#include "engine/model/document_texts.h"
#include "engine/model/object.h"
#include "engine/model/text_forms.h"
#include "engine/model/text_shape.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/numeric.h"
#include "platform/stream.h"
#include "platform/string_list.h"

#include <QFileInfo>

#include <cmath>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// Compared with a product of two doubles, so the area of a very large picture cannot overflow an
// integer.
constexpr double kMaxBackgroundPixels = 32000000;

QString I(double v) { return QString::number(Round(v)); }
QString BoolText(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }

// Each line followed by CR LF.
QString LinesText(const TStringList& list) {
  QString text;
  for (Integer i = 0; i < list.Count(); ++i) text += list.Strings(i) + kCrLf;
  return text;
}

// Either kind of slash counts. With none, lastIndexOf gives -1 and the whole text comes back; a
// path that ends in a slash gives an empty name, which MetaBaseAddress tests for.
QString FileNamePart(const QString& path) {
  const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
  return path.mid(slash + 1);
}

// "photo.final.png" with ".jpg" becomes "photo.final.jpg"; a name without a dot just gets the
// extension added. A dot in a folder name would count too, so pass a bare file name.
QString WithExtension(const QString& name, const QString& extension) {
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  return (dot >= 0 ? name.left(dot) : name) + extension;
}

// The source goes into the attribute as given, so a caller whose address is not a fixed name has
// to escape it first.
QString ScriptTag(const QString& source) {
  return QStringLiteral("<script src=\"%1\" type=\"text/javascript\"></script>").arg(source);
}

}  // namespace

// Both sides shrink by the same factor, so the proportions hold, and rounding waits until the end.
// 8000 by 5000 is 40,000,000 pixels; one pass gives 7200 by 4500, still 32,400,000, and the second
// gives 6480 by 4050, which is returned.
TPoint FlattenedBackgroundSize(Integer AWidth, Integer AHeight) {
  double w = AWidth, h = AHeight;
  while (w * h > kMaxBackgroundPixels) {
    w *= 0.9;
    h *= 0.9;
  }
  return TPoint(int(Round(w)), int(Round(h)));
}

// With the page file "index.html", "site/show/Index.html" gives "site/show/", and "site/show"
// gives the same because the slash is added. An empty address would give "/", so
// WriteOpenGraphMeta handles that case before calling.
QString MetaBaseAddress(const QString& AMetaURL, const QString& APageFile) {
  QString base = AMetaURL;
  // The slashes are changed in a copy, one character for one, so the length of the last part still
  // fits the untouched base when it is chopped.
  const QString last = FileNamePart(QString(base).replace(QLatin1Char('\\'), QLatin1Char('/')));
  if (!last.isEmpty() && last.compare(APageFile, Qt::CaseInsensitive) == 0) base.chop(last.size());
  if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
  return base;
}

// ---- Parts of the page ----

QString TVEKExporter::ExportBackgroundPicture() {
  // The picture is dereferenced without a test: SaveToStream calls this only after it has found a
  // picture with a width above zero.
  const TBitmap& picture = *fCanvas->BackgroundImage();
  const TPoint size = FlattenedBackgroundSize(picture.Width(), picture.Height());
  auto flat = std::make_unique<TBitmap>(size.X, size.Y);
  {
    // The inner block ends the scene scope and the use of the canvas before the bitmap is moved
    // away below.
    TCanvas& canvas = flat->Canvas();
    TSceneScope scene(canvas);
    // JPEG holds no transparency, so the picture is blended over an opaque form of the background
    // colour, and its opacity becomes part of the exported pixels.
    canvas.Clear(ReplaceAlpha(fCanvas->BackgroundColor(), 0xFF));
    canvas.DrawBitmap(picture, picture.BoundsF(), flat->BoundsF(), fCanvas->BackgroundOpacity());
  }
  // Ownership of the bitmap passes to the export source. The address below is built from the name
  // this call returns, not from the one asked for.
  const QString name = ExportImageFileName(WithExtension(FileNamePart(fCanvas->BackgroundImageName()), QStringLiteral(".jpg")),
                                           TExportImageSource::Owned(std::move(flat)), nullptr);
  return RelativeFileUrl(fImagesFolder + QLatin1Char('/') + name);
}

// Besides returning the attributes, this registers the sound as export media and sets
// fHasAudioAnimation. SaveToStream reads both later, for the media list and the audio controls, so
// the call has to come before those steps. Without a name or without data nothing is registered
// and the text is empty.
QString TVEKExporter::BackgroundAudioAttributes() {
  if (fCanvas->BackgroundAudioName().isEmpty() || !fCanvas->BackgroundAudioData()) return QString();
  const QString name = AddExportMedia(FileNamePart(fCanvas->BackgroundAudioName()), *fCanvas->BackgroundAudioData());
  const QString source = ExportMediaBlob ? name : RelativeFileUrl(fImagesFolder + QLatin1Char('/') + name);
  // Indexed by the number of the start mode, so the order must match the enum's values, and a new
  // mode needs an entry here.
  static const char* const starts[] = {"start", "slide2", "autoplay", "autoplayonly"};
  fHasAudioAnimation = true;
  // The volume is a percentage in the document and a fraction in the page: 75 becomes 0.75. One
  // arg call fills in all four values, so a percent sign and digit within the address are not
  // taken for a placeholder.
  return QStringLiteral(" data-bgaudiosource=\"%1\" data-bgaudiovol=\"%2\" data-bgaudiostart=\"%3\" data-bgaudioloop=\"%4\"")
      .arg(XmlEscape(source), FormatFloatTrimmed(Single(fCanvas->BackgroundAudioVolume()) / 100, 2),
           QLatin1String(starts[int(fCanvas->BackgroundAudioStart())]),
           fCanvas->BackgroundAudioLoop() ? QStringLiteral("1") : QStringLiteral("0"));
}

QString TVEKExporter::WriteOpenGraphMeta() const {
  const TVEKCanvasConfig& c = *fCanvas->Config();
  const QString& title = c.MetaTitle;
  const QString& description = c.MetaDescription;
  // Without a page address the preview picture is given relative to the page, and og:url is left
  // out below.
  const QString base = c.MetaURL.isEmpty() ? QStringLiteral("./") : MetaBaseAddress(c.MetaURL, fOutputFile);
  const QString image = XmlEscape(base + PercentEncodedPath(fImagesFolderRel) + QStringLiteral("/preview.jpg"));
  // Writes the value as it is given, so text from the document is escaped at each call.
  const auto property = [](const char* name, const QString& value) {
    return QStringLiteral("<meta property=\"%1\" content=\"%2\" />\r\n").arg(QLatin1String(name), value);
  };
  QString text;
  text += property("og:title", XmlEscape(title.isEmpty() ? DefaultMetaTitle() : title));
  text += property("og:type", QStringLiteral("website"));
  text += property("og:description", XmlEscape(description.isEmpty() ? DefaultMetaDescription() : description));
  if (!c.MetaPublisher.isEmpty()) text += property("og:site_name", XmlEscape(c.MetaPublisher));
  if (!c.MetaURL.isEmpty()) text += property("og:url", XmlEscape(base + PercentEncodedPath(fOutputFile)));
  text += property("og:image", image);
  text += property("og:image:type", QStringLiteral("image/jpeg"));
  text += property("og:image:width", I(fCanvas->Width()));
  text += property("og:image:height", I(fCanvas->Height()));
  text += property("og:image:alt", XmlEscape(title));
  text += QStringLiteral("<meta name=\"twitter:card\" content=\"summary_large_image\" />\r\n");
  text += property("twitter:title", XmlEscape(title));
  text += property("twitter:description", XmlEscape(description));
  // The publisher stands in for a missing Twitter name; when both are empty the two tags are left
  // out.
  const QString creator = !c.MetaTwitterName.isEmpty() ? c.MetaTwitterName : c.MetaPublisher;
  if (!creator.isEmpty()) {
    text += property("twitter:creator", XmlEscape(creator));
    text += property("twitter:site", XmlEscape(creator));
  }
  text += property("twitter:image", image);
  // These lines are markup already and go in unescaped, after the generated tags.
  text += LinesText(c.CustomHeaderTags);
  return text;
}

// Header lines are dropped from the top while one of their first three characters, blanks aside,
// is a star. The first line without one, even an empty line, ends this, so comments further down
// stay. The extra line break sets joined scripts apart.
QString TVEKExporter::ReadScriptFile(const QString& AName) const {
  TStringList lines;
  lines.LoadFromFile(fScriptSourceFolder + AName);
  // The leading comment lines ("/*", " *", "**/") of the script's header.
  while (lines.Count() > 0 && lines.Strings(0).trimmed().left(3).contains(QLatin1Char('*'))) lines.Delete(0);
  return LinesText(lines) + kCrLf;
}

// A bare name is looked up in the Skins resource folder, while a name with a slash is taken as a
// path. A chosen skin that is missing, or is a folder, gives way to default.xml, whose own
// presence is not tested here.
QString TVEKExporter::PlayerSkinFile() const {
  const auto resolved = [this](const QString& name) {
    const bool hasFolder = name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'));
    return hasFolder ? name : ResourceFolder + QStringLiteral("/Skins/") + name;
  };
  if (!PlayerSkin.isEmpty()) {
    const QString chosen = resolved(PlayerSkin);
    if (QFileInfo(chosen).isFile()) return chosen;
  }
  return resolved(QStringLiteral("default.xml"));
}

// Builds one script statement that holds each media stream as a quoted data address, in the order
// of fExportMedia. The type comes from the extension of the media name. Used for single-file
// pages, where no separate media.js can be referred to.
QByteArray TVEKExporter::MediaListScript() const {
  QByteArray text = "var murvelMediaFiles = [";
  for (size_t i = 0; i < fExportMedia.size(); ++i) {
    if (i > 0) text += ',';
    text += '"' + DataUriOfStream(*fExportMedia[i].Stream, MimeTypeOfExtension(fExportMedia[i].Name)).toLatin1() + '"';
  }
  return text + "];";
}

// ---- The page ----

bool TVEKExporter::SaveToStream(TStream& AStream) {
  // Captures are reused for this page only: after it the canvas may change.
  struct TReuseEnd {
    // A reference to the exporter's own field, so the destructor resets it on every way out of
    // SaveToStream, an exception included.
    uint64_t& from;
    ~TReuseEnd() { from = UINT64_MAX; }
  } reuseEnd{fReuseCapturesFrom};
  const Single W = fCanvas->Width(), H = fCanvas->Height();
  TVEKCanvasConfig& config = *fCanvas->Config();
  // The origin is the middle of the canvas: 1920 by 1080 gives -960, -540 to 960, 540.
  fSceneBounds = TRectF(-W / 2, -H / 2, W / 2, H / 2);
  config.StartWith = TVEKCanvasConfig::TStartFrameType::FirstFrame;
  TMemoryStream objects;

  // "<\/" reads as "</" in CSS but cannot end the style element the sheet stands in.
  const QString css = QString(TextBaseCSS() + LinesText(*fCanvas->CSS()) + WithSansFallback(fCanvas->ColorScheme()->AddOnCSS()) + kCrLf)
                          .replace(QLatin1String("</"), QLatin1String("<\\/"));
  const QString position = QStringLiteral("position:fixed;top:0;left:0;width:100%;height:100%;overflow:hidden");
  const TAlphaColor background = fCanvas->BackgroundColor();
  // The top byte of the colour is its alpha. A fully transparent background writes no colour at
  // all, and the body keeps just its position rules.
  const QString bodyStyle = (background >> 24) != 0
                                ? QStringLiteral("background-color:") + AlphaColorToHex(background, false) + QLatin1Char(';') + position
                                : position;

  const TBitmap* picture = fCanvas->BackgroundImage();
  if (!fCanvas->BackgroundImageName().isEmpty() && picture && picture->Width() > 0) {
    const Single S = fCanvas->BackgroundSize();
    const bool fill = fCanvas->BackgroundMode() == TVEKCanvas::TBackgroundMode::Fill;
    double shownW = 0, shownH = 0;
    if (fill) {
      // Fitting the canvas into the picture finds the part of the picture that shows; W over that
      // part's width is the scale. For a 1920 by 1080 canvas and a 1000 by 1000 picture, a fitted
      // width of 1000 gives 1.92, so with S at 1 the image is 1920 by 1920 and covers the canvas.
      // A fitted width of zero would divide by zero, so it gives 1.
      const TRectF fitted = TRectF(0, 0, W, H).FitInto(TRectF(0, 0, Single(picture->Width()), Single(picture->Height())));
      const double scale = fitted.Width() > 0 ? W / fitted.Width() : 1;
      shownW = picture->Width() * scale * S;
      shownH = picture->Height() * scale * S;
    } else {
      // In the other modes the division has the canvas's size times S, and the picture is painted
      // as its CSS background.
      shownW = W * S;
      shownH = H * S;
    }
    const QString source = ExportBackgroundPicture();
    QString markup = QStringLiteral("<div id=\"mvlbackgroundbase\" style=\"display:none;position:absolute;top:50%;left:50%;transform-origin:left top\">") + kCrLf;
    const QString values = QStringLiteral(" data-cw=\"%1\" data-ch=\"%2\" data-distance=\"%3\"")
                               .arg(I(W), I(H), QString::number(fCanvas->BackgroundDistance()));
    if (fill) {
      markup += QStringLiteral("<img id=\"mvlbackground\" src=\"%1\" style=\"position:absolute;width:%2px;height:%3px;border:none\"%4 />")
                    .arg(XmlEscape(source), I(shownW), I(shownH), values);
    } else {
      // The address stands in a quoted CSS address inside the attribute.
      const QString url = XmlEscape(QString(source).replace(QLatin1Char('\''), QStringLiteral("%27")));
      markup += QStringLiteral("<div id=\"mvlbackground\" style=\"position:absolute;background:url('%1');width:%2px;height:%3px;border:none\"%4></div>")
                    .arg(url, I(shownW), I(shownH), values);
    }
    markup += kCrLf + QStringLiteral("</div>") + kCrLf;
    WriteLine(objects, markup);
  }

  WriteText(objects, QStringLiteral("<div id=\"mvlbase\" style=\"display:none;position:absolute;top:50%;left:50%;transform-origin:left top\""
                                    " data-width=\"%1\" data-height=\"%2\"%3>")
                             .arg(I(W), I(H), BackgroundAudioAttributes()) +
                         kCrLf + QStringLiteral("<div id=\"mvlcanvas\" style=\"position:absolute\">") + kCrLf);
  // The notices and the choice of scripts below read exporter fields that have to be complete by
  // then, so the objects are written first.
  for (TVEKObject* child : ChildObjects(*fCanvas)) WriteObjectHtml(objects, *child);
  if (!fLeftOutSteps.isEmpty()) fNotifications->Add(SInteractiveStepsLeftOut(fLeftOutSteps.join(QStringLiteral(", "))));
  if (!fUnresolvedTriggers.isEmpty())
    fNotifications->Add(STriggersNotFound(fUnresolvedTriggers.join(QStringLiteral(", "))));
  WriteText(objects, QStringLiteral("</div>\r\n</div>\r\n"));
  if (config.MaskViewport) {
    // A mask colour of 0 means none was chosen, and the canvas background is used. The masks stand
    // outside the two divisions closed above.
    const QString c = AlphaColorToHex(config.MaskViewportColor != 0 ? config.MaskViewportColor : background, false);
    WriteText(objects, QStringLiteral("<div id=\"mvlviewportmask1\" style=\"position:fixed;top:0;left:0;background:%1\"></div>"
                                      "<div id=\"mvlviewportmask2\" style=\"position:fixed;top:0;left:0;background:%1\"></div>")
                               .arg(c) +
                           kCrLf);
  }
  // Rewound so that the skin reads the markup from its start. The stream is a local that the skin
  // holds by address, so it has to live until SaveSkinToStream returns.
  objects.SetPosition(0);

  // The order is kept in both forms of the page: these helpers first, the optional ones next, and
  // murvel.js last.
  QStringList scripts = {QStringLiteral("murvelAni.js"), QStringLiteral("murvelCss.js"), QStringLiteral("murvelTime.js"),
                         QStringLiteral("murvelEase.js")};
  if (fHasStrokeAnimation) scripts << QStringLiteral("murvelSvg.js");
  if (fHasTextAnimation) scripts << QStringLiteral("murvelType.js");
  const bool media = fHasAudioAnimation && ExportMediaBlob && !fExportMedia.empty();
  QString scriptTags;
  if (fExportSingleFile) {
    scriptTags = QStringLiteral("<script>") + kCrLf;
    for (const QString& s : scripts) scriptTags += ReadScriptFile(s);
    // The media list stands before the player, which reads it when it starts.
    if (media) scriptTags += QString::fromLatin1(MediaListScript()) + kCrLf;
    scriptTags += ReadScriptFile(QStringLiteral("murvel.js")) + QStringLiteral("</script>");
  } else {
    for (const QString& s : scripts) scriptTags += ScriptTag(QStringLiteral("js/") + s) + kCrLf;
    // Only when the media list is written: a page without media refers to no such file.
    if (media)
      scriptTags += ScriptTag(XmlEscape(PercentEncodedPath(fImagesFolderRel)) + QStringLiteral("/media.js")) + kCrLf;
    scriptTags += ScriptTag(QStringLiteral("js/murvel.js"));
  }

  TVEKSkinReader skin;
  // Load, then Init with the document's values, then the refused ones: the list is read after Init
  // has been given the variables. An entry with an empty type is reported as a reserved name, any
  // other as a value of the wrong type.
  skin.LoadFromFile(PlayerSkinFile());
  skin.Init(config.PlayerVariables);
  for (const auto& [name, type] : skin.RefusedVariables())
    fNotifications->Add(type.isEmpty() ? SPlayerVariableReserved(name) : SPlayerVariableNotOfType(name, type));
  skin.fCanvas = fCanvas;
  skin.fMetaTitle = XmlEscape(config.MetaTitle);
  skin.fMetaDescription = XmlEscape(config.MetaDescription);
  skin.fOpenGraphMetadata = WriteOpenGraphMeta();
  // Addresses from the page's file name stand in attributes.
  skin.fFavIconRel = XmlEscape(fFavIconRel);
  skin.fThumbsRel = XmlEscape(fThumbsRel);
  skin.fPreviewImageRel = XmlEscape(fPreviewImageRel);
  skin.fCSS = css;
  skin.fBodyStyle = bodyStyle;
  skin.fScriptTag = scriptTags;
  // With keys on, loop off and a level of 75 this reads "murvel =
  // initMurvel(true,false,false,0.75);". The document's own scripts follow it, so they can use the
  // murvel variable.
  skin.fMurvelIni = QStringLiteral("murvel = initMurvel(%1,%2,false,%3);")
                        .arg(BoolText(config.EnableKeys), BoolText(config.Loop),
                             FormatFloatTrimmed(Single(config.DefaultAudioLevel) / 100, 2)) +
                    kCrLf + LinesText(*fCanvas->CustomScripts());
  skin.fObjectStream = &objects;
  skin.fAudioControls = fHasAudioAnimation;
  // The UTF-8 byte order mark has to be the first three bytes of the page, so it is written before
  // the skin's output.
  AStream.WriteBytes(QByteArray("\xEF\xBB\xBF"));
  skin.SaveSkinToStream(AStream);
  return true;
}
