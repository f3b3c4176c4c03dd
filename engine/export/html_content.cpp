// The content inside an object's division, class by class: inline SVG for drawn shapes, lines, audio
// controls and bordered pictures, HTML for texts, pictures as "img", SVG pictures as cleaned copies.

#include "engine/export/export_media.h"
#include "engine/export/export_messages.h"
#include "engine/export/exporter.h"
#include "engine/export/html_animation.h"
#include "engine/export/html_objects.h"
#include "engine/export/play_button.h"
#include "engine/export/safe_svg.h"
#include "engine/format/project_text.h"
#include "engine/model/callout.h"
#include "engine/model/bitmap_routines.h"
#include "engine/model/canvas.h"
#include "engine/model/curved_text.h"
#include "engine/model/custom_shape.h"
#include "engine/model/image.h"
#include "engine/model/line.h"
#include "engine/model/media.h"
#include "engine/model/spotlight.h"
#include "engine/model/svg_image.h"
#include "engine/model/text_forms.h"
#include "engine/model/text_shape.h"
#include "platform/bitmap.h"
#include "platform/exception.h"
#include "platform/file_names.h"
#include "platform/html/html_panel.h"
#include "platform/html/html_document.h"
#include "platform/html/html_sanitize.h"
#include "platform/html/html_writer.h"
#include "platform/numeric.h"
#include "platform/path_data.h"
#include "platform/shapes.h"
#include "platform/stream.h"

#include <QRegularExpression>

namespace {

QString F2(Single v) { return FormatFloatTrimmed(v, 2); }
QString I(double v) { return QString::number(Round(v)); }
QString Colour(TAlphaColor c) { return AlphaColorToHex(c, false); }
// The alpha is the top byte of the colour; opaque colours can go without an opacity attribute.
bool IsOpaque(TAlphaColor c) { return (c >> 24) == 0xFF; }
// The alpha as a fraction of 1, times the factor: 0x80 with factor 0.5 gives 0.25.
QString AlphaValue(TAlphaColor c, Single factor = 1) { return F2(Single(c >> 24) / 255.0f * factor); }

QString PathText(const TPathData& p) { return TVEKExporter::PathDataText(p); }

// The bytes of a data: picture address ("data:image/png;base64,..."), with the extension of its type;
// empty bytes for any other address.
QByteArray DataPictureBytes(const QString& AAddress, QString& AExtension) {
  // Only these bitmap types match, so an SVG data address counts as any other address. The second
  // group collects the parameters between the type and the comma.
  static const QRegularExpression form(QStringLiteral("^data:image/(png|jpeg|jpg|gif|bmp|webp)((?:;[^,;]*)*),"),
                                       QRegularExpression::CaseInsensitiveOption);
  // Spaces, line breaks and control characters are dropped first, since long data is often wrapped
  // over several lines and the form has to match in one piece.
  QString compact;
  for (const QChar c : AAddress)
    if (c.unicode() > 0x20) compact += c;
  const QRegularExpressionMatch m = form.match(compact);
  if (!m.hasMatch()) return {};
  AExtension = m.captured(1).toLower();
  if (AExtension == QLatin1String("jpeg")) AExtension = QStringLiteral("jpg");
  // The form is anchored at the start, so the length of the match is also where the data begins.
  const QByteArray data = compact.mid(m.capturedLength()).toLatin1();
  // Percent signs are decoded before base64, because characters such as "+" may be written as
  // "%2B" in an address.
  if (m.captured(2).contains(QLatin1String(";base64"), Qt::CaseInsensitive))
    return QByteArray::fromBase64(QByteArray::fromPercentEncoding(data));
  return QByteArray::fromPercentEncoding(data);
}

// Every font list of the element's styles ends in sans-serif, as the editor falls back.
void FallBackToSans(TElement& AElement) {
  if (AElement.HasAttribute(QStringLiteral("style"))) {
    const QString style = AElement.GetAttribute(QStringLiteral("style"));
    // The attribute is written back only when the fallback changed it, so other elements keep
    // their style text untouched.
    const QString fallback = WithSansFallback(style);
    if (fallback != style) AElement.SetAttribute(QStringLiteral("style"), fallback);
  }
  for (int i = 0; i < AElement.ChildCount(); ++i) FallBackToSans(*AElement.Child(i));
}

QString ExtensionOf(const QString& name) {
  // The dot is part of the result and the last one counts: "a.b.gif" gives ".gif", a name without
  // a dot gives an empty text.
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  return dot >= 0 ? name.mid(dot) : QString();
}

// The cursor kinds that show a flash element.
bool HasFlash(TAnimationKind k) {
  // These are the kinds for which CursorAnimationSteps writes a flash in mode 1. The two lists
  // have to agree, or a flash element would stand in the page without a step.
  return k == TAnimationKind::CursorClick || k == TAnimationKind::CursorMoveClick ||
         k == TAnimationKind::CursorClickMove || k == TAnimationKind::CursorDrag ||
         k == TAnimationKind::CursorDragMarquee || k == TAnimationKind::CursorMoveDouble ||
         k == TAnimationKind::CursorMoveRight;
}

// %1 is the centre of all three rings. The text ends by closing an SVG that it does not open:
// CursorExtraElements writes the opening tag before it.
const QString kFlashCircles = QStringLiteral(
    "<g style=\"fill:none;stroke:#ff0000;stroke-width:8px\">"
    "<circle cx=\"%1\" cy=\"50\" r=\"45\" style=\"stroke-opacity:0.5\"></circle>"
    "<circle cx=\"%1\" cy=\"50\" r=\"25\" style=\"stroke-opacity:0.7\"></circle>"
    "<circle cx=\"%1\" cy=\"50\" r=\"4\" style=\"stroke-opacity:0.9\"></circle>"
    "</g></svg>");

}  // namespace

// ---- Shapes, callouts, step callouts, spotlights and curved texts ----

QString THtmlObjectMarkup::ShapeMarkup(TVEKCustomShape& AShape) {
  // Runs before any markup is put together, because every form below writes fFill and
  // fDefinitions.
  MakeFillAttribute(AShape);
  const QString filter = FilterAttribute(), stroke = StrokeAttribute();
  QString position = PositionPiece();
  QString svg;
  // The special classes are asked first. A curved text or a callout can have a Shape() as well and
  // would otherwise be drawn by the general branch.
  if (auto* callout = dynamic_cast<TVEKCalloutShape*>(&AShape)) {
    svg = SvgOpening() + fDefinitions;
    // With a shape, one path carries both fill and stroke. Without one, the path is only stroked
    // and a separate rectangle without stroke fills the box.
    if (callout->Shape()) {
      svg += QStringLiteral("<path class=\"mvlsvgpath\"%1 %2 fill-rule=\"evenodd\" %3 d=\"%4\"></path>")
                 .arg(filter, fFill, stroke, PathText(callout->Current()));
    } else {
      svg += QStringLiteral("<path class=\"mvlsvgpath\"%1 fill=\"none\" %2 d=\"%3\"></path>")
                 .arg(filter, stroke, PathText(callout->Current()));
      svg += QStringLiteral("<rect class=\"mvlsvgpath\"%1 %2 fill-rule=\"evenodd\" x=\"0\" y=\"0\" width=\"%3\" height=\"%4\"></rect>")
                 .arg(filter, fFill, QString::number(Wi), QString::number(Hi));
    }
    if (auto* step = dynamic_cast<TVEKStepCallout*>(callout);
        step && step->StepType() == TVEKStepCallout::TStepType::StepDropEye) {
      // A white disc in the middle with a third of the width as radius: a width of 90 gives radius
      // 30 around x = 45.
      svg += QStringLiteral("<circle stroke=\"none\" fill=\"#FFFFFF\" cx=\"%1\" cy=\"%2\" r=\"%3\"></circle>")
                 .arg(I(Wi / 2.0), I(Hi / 2.0), I(Wi * 0.33333));
    }
    svg += QStringLiteral("</svg>");
  } else if (auto* spotlight = dynamic_cast<TVEKSpotlight*>(&AShape)) {
    // The inner SVG is the hole: it carries the hole's own animations.
    position += QStringLiteral(";overflow:hidden");
    // A copy of the hole is moved to the origin and the inner SVG placed where the hole was:
    // bounds from (300,160) to (420,220) give left 300, top 160 and a size of 120 x 60. The step
    // texts can then move the hole by moving the SVG, counting from the same corner.
    TPathData hole = spotlight->Current();
    const TRectF r = hole.GetBounds();
    hole.Translate(-r.Left, -r.Top);
    svg = QStringLiteral("<svg class=\"mvlitem\"%1 style=\"position:absolute;left:%2px;top:%3px;width:%4px;height:%5px\" viewBox=\"0 0 %4 %5\">")
              .arg(fExporter.SpotlightAnimationAttributes(*spotlight), F2(r.Left), F2(r.Top), F2(r.Width()),
                   F2(r.Height()));
    svg += fDefinitions;
    svg += QStringLiteral("<path class=\"mvlsvgpath\"%1 %2 fill-rule=\"evenodd\" %3 d=\"%4\"></path></svg>")
               .arg(filter, fFill, stroke, PathText(hole));
  } else if (auto* curved = dynamic_cast<TVEKCurvedText*>(&AShape)) {
    // A curved text without a shape writes no SVG at all, only the division.
    if (const TShape* shape = curved->Shape()) {
      const std::unique_ptr<TPathData> path = curved->PathDataFromShape(shape, false);
      svg = SvgOpening() + fDefinitions;
      // The path has an id made from the object's name and stands ahead of the text. If the shape
      // yields no path, the element is kept with an empty outline.
      svg += QStringLiteral("<path id=\"%1-path\" fill=\"none\" %2 d=\"%3\"></path>")
                 .arg(XmlEscape(curved->Name()), stroke, path ? PathText(*path) : QString());
      svg += fExporter.CurvedTextMarkup(*curved, true) + QStringLiteral("</svg>");
    }
  } else if (const TShape* shape = AShape.Shape()) {
    svg = SvgOpening() + fDefinitions;
    const auto* rect = dynamic_cast<const TRectangle*>(shape);
    // A pie also passes as an ellipse here, so it is excluded by name and drawn from its combined
    // path below.
    if (dynamic_cast<const TEllipse*>(shape) && !dynamic_cast<const TPie*>(shape)) {
      // A stroke lies half on each side of its line, so the radii give up half the border: a width
      // of 100 with border 4 has rx 48, and the stroke ends at 50.
      svg += QStringLiteral("<ellipse class=\"mvlsvgpath\"%1 %2 fill-rule=\"evenodd\" %3 cx=\"%4\" cy=\"%5\" rx=\"%6\" ry=\"%7\"></ellipse>")
                 .arg(filter, fFill, stroke, F2(Wi / 2.0f), F2(Hi / 2.0f), F2((Wi - B) / 2), F2((Hi - B) / 2));
    } else if (rect && (rect->XRadius() != 0 || rect->YRadius() != 0)) {
      // Inset by half the border for the same reason: width 100 and border 4 give x = 2 and a
      // width of 96. %4 serves both x and y.
      svg += QStringLiteral("<rect class=\"mvlsvgpath\"%1 %2 fill-rule=\"evenodd\" %3 x=\"%4\" y=\"%4\" rx=\"%5\" ry=\"%6\" width=\"%7\" height=\"%8\"></rect>")
                 .arg(filter, fFill, stroke, F2(B / 2), F2(rect->XRadius()), F2(rect->YRadius()), I(Wi - B), I(Hi - B));
    } else if (rect) {
      svg += QStringLiteral("<rect class=\"mvlsvgpath\"%1 %2 fill-rule=\"evenodd\" %3 x=\"%4\" y=\"%4\" width=\"%5\" height=\"%6\"></rect>")
                 .arg(filter, fFill, stroke, F2(B / 2), I(Wi - B), I(Hi - B));
    } else {
      // Shapes with no SVG element chosen above are written as one path; a missing path leaves the
      // outline empty.
      const std::unique_ptr<TPathData> path = AShape.PathDataCombined();
      svg += QStringLiteral("<path class=\"mvlsvgpath\"%1 %2 fill-rule=\"evenodd\" %3 d=\"%4\"></path>")
                 .arg(filter, fFill, stroke, path ? PathText(*path) : QString());
    }
    svg += QStringLiteral("</svg>");
  } else if (dynamic_cast<TVEKShape*>(&AShape)) {
    // Without a geometry the canvas paints the shape's rectangle: the page draws the same.
    svg = SvgOpening() + fDefinitions;
    svg += QStringLiteral("<rect class=\"mvlsvgpath\"%1 %2 fill-rule=\"evenodd\" %3 x=\"%4\" y=\"%4\" width=\"%5\" height=\"%6\"></rect></svg>")
               .arg(filter, fFill, stroke, F2(B / 2), I(Wi - B), I(Hi - B));
  }
  QString element = Tag(position + TransformPiece() + OpacityPiece()) + svg;
  // A curved text has its words in the SVG already. A blank text gets no box, so nothing empty
  // lies over the shape.
  if (auto* text = dynamic_cast<TVEKTextShape*>(&AShape); text && !dynamic_cast<TVEKCurvedText*>(text)) {
    if (!text->PlainText().trimmed().isEmpty()) element += HtmlBox(*text);
  }
  return element;
}

// ---- Plain texts and tables ----

// The division that holds a text's HTML, placed where its panel lies. The HTML is the document's text:
// it is written as markup that shows, never as anything that runs. Its pictures are files of the page:
// one the text carries itself is written into the pictures folder; one that refers to an address (on the
// web, or a file anywhere on the disk) is left out, so that the page never fetches what nobody put there.
QString THtmlObjectMarkup::HtmlBox(const TVEKTextShape& AText) {
  // The panel's bounds are written as they are, so they have to be in the coordinates of the
  // object's division.
  const TRectF r = AText.HtPanel()->BoundsRect();
  // The cleaned tree is owned here, and the two passes change this tree alone. The pictures go
  // first, which may write files and add notifications, so making the box has effects beyond its
  // text.
  std::unique_ptr<TElement> body = THtSanitizer::SafeContent(AText.BodyHTML());
  KeepOwnPictures(*body);
  FallBackToSans(*body);
  return QStringLiteral("<div style=\"position:absolute;left:%1px;top:%2px;width:%3px;height:%4px;\">%5</div>")
      .arg(F2(r.Left), F2(r.Top), F2(r.Width()), F2(r.Height()), THtWriter::InnerHTML(body.get()));
}

void THtmlObjectMarkup::KeepOwnPictures(TElement& AElement) {
  // The counter moves on only when a child stays. After a deletion the next child slides into
  // position i, and stepping on would skip it.
  for (int i = 0; i < AElement.ChildCount();) {
    TElement* child = AElement.Child(i);
    if (child->Kind() != THtNodeKind::Element) {
      ++i;
      continue;
    }
    if (child->Tag() != QLatin1String("img")) {
      KeepOwnPictures(*child);
      ++i;
      continue;
    }
    const QString source = child->GetAttribute(QStringLiteral("src"));
    QString extension, name;
    // Empty bytes stand for every address that is not a data picture; name then stays empty and
    // the picture is removed below.
    QByteArray bytes = DataPictureBytes(source, extension);
    if (!bytes.isEmpty())
      name = fExporter.ExportImageFileName(DefinitionName() + QStringLiteral("-text.") + extension,
                                           TExportImageSource::Owned(std::make_unique<TMemoryStream>(std::move(bytes))),
                                           &fObject);
    // This covers both a refused address and an export that gave no file name.
    if (name.isEmpty()) {
      // An image without a source is removed without a notice. Otherwise the address is cut to 80
      // characters for the message, since a data address can be very long.
      if (!source.trimmed().isEmpty()) {
        const QString shown = source.size() > 80 ? source.left(80) + QStringLiteral("...") : source;
        fExporter.fNotifications->Add(STextPictureLeftOut(shown, fObject.Name()));
      }
      // child is not to be used after this; the loop goes on with i unchanged.
      AElement.DeleteChild(child);
      continue;
    }
    // The embedded data gives way to the address of the file just written in the pictures folder.
    child->SetAttribute(QStringLiteral("src"), fExporter.RelativeFileUrl(fExporter.fImagesFolder + QLatin1Char('/') + name));
    ++i;
  }
}

QString THtmlObjectMarkup::TextMarkup() {
  // The cast is unchecked: the caller has to choose this method for text shapes only.
  const auto& text = static_cast<const TVEKTextShape&>(fObject);
  return Tag(PositionPiece() + TransformPiece() + OpacityPiece() + BorderPiece() + ShadowPiece()) + HtmlBox(text);
}

// ---- Lines ----

QString THtmlObjectMarkup::LineMarkup(const TVEKLine& ALine) {
  // ShadowFilterDefinitions leaves its "defs" element open so that others can add to it. A line
  // adds nothing and closes it at once; with no shadow there is nothing to close.
  QString definitions = ShadowFilterDefinitions();
  if (!definitions.isEmpty()) definitions += QStringLiteral("</defs>");
  const QString filter = FilterAttribute();
  const TVEKOutlineBrush* brush = ALine.Stroke();
  const Single t = brush->Thickness();
  // The caps are outlines of their own, filled with the line's colour rather than stroked.
  const QString capFill = QStringLiteral("fill=\"%1\"").arg(Colour(brush->Color()));
  QString stroke = QStringLiteral("stroke-width=\"%1\" stroke=\"%2\"").arg(F2(t), Colour(brush->Color()));
  // The dashes belong to the line alone, so the caps stay solid.
  stroke += SvgDashAttributes(*brush);
  QString svg = SvgOpening() + definitions;
  // The fill is switched off by name, as SVG would otherwise fill the area under a bent line with
  // black.
  svg += QStringLiteral("<path%1 fill=\"none\" %2 d=\"%3\"></path>").arg(filter, stroke, PathText(ALine.PathLine()));
  if (ALine.StartCap() != TVEKLine::TLineCap::lcNone)
    svg += QStringLiteral("<path data-type=\"startcap\"%1 %2 stroke=\"none\" d=\"%3\"></path>")
               .arg(filter, capFill, PathText(ALine.PathCaps0()));
  if (ALine.EndCap() != TVEKLine::TLineCap::lcNone)
    svg += QStringLiteral("<path data-type=\"endcap\"%1 %2 stroke=\"none\" d=\"%3\"></path>")
               .arg(filter, capFill, PathText(ALine.PathCaps1()));
  svg += QStringLiteral("</svg>");
  return Tag(PositionPiece() + TransformPiece() + OpacityPiece()) + svg;
}

// ---- Web frames ----

QString THtmlObjectMarkup::WebFrameMarkup(TVEKWebFrame& AFrame) {
  // Stays empty when the frame has no stored picture or it could not be registered; that decides
  // between the poster and the placeholder.
  QString address;
  if (TMemoryStream* data = AFrame.ImageData())
    address = RegisterPicture(ExtractFileName(AFrame.ImageName()), TExportImageSource::Shared(*data));
  const QString style =
      PositionPiece() + BorderPiece() + TransformPiece() + OpacityPiece() + ShadowPiece() + QStringLiteral(";overflow:hidden");
  QString element = Tag(style);
  if (!address.isEmpty()) {
    // The poster covers the frame's box, centred; the overflow rule crops it.
    const Single bw = Single(AFrame.OrgBitmapRect().Width()), bh = Single(AFrame.OrgBitmapRect().Height());
    // Used as it stands when the picture's size is unknown: the poster is then stretched over the
    // box, with half a border more on each side.
    TRectF r(-B / 2, -B / 2, W + B / 2, H + B / 2);
    if (bw > 0 && bh > 0) {
      // The frame is wider in proportion than the picture, so the picture takes the full width and
      // its height overflows evenly. A frame of 400 x 200 with no border and a picture of 400 x
      // 300 gives a height of 300, moved up by 50. The other branch does the same across the
      // width.
      if (W / H > bw / bh) {
        r = TRectF(-B / 2, -B / 2, W + B / 2, W * bh / bw + B / 2);
        r.Offset(0, (H - r.Height()) / 2);
      } else {
        r = TRectF(-B / 2, -B / 2, H * bw / bh + B / 2, H + B / 2);
        r.Offset((W - r.Width()) / 2, 0);
      }
    }
    element += QStringLiteral("<img src=\"%1\" style=\"position:absolute;left:%2px;top:%3px;width:%4px;height:%5px\" />")
                   .arg(address, F2(r.Left), F2(r.Top), F2(r.Width()), F2(r.Height()));
  } else if (AFrame.Bitmap()->IsEmpty()) {
    element += PlaceholderElement();
  }
  const TRectF p = AFrame.GetPlaybuttonRect();
  // An empty rectangle means no play button. Only its size is used, as the button is centred anew
  // in the box.
  if (!p.IsEmpty()) {
    // The width alone sets the factor, so the button's outline keeps its proportions.
    const Single s = Single(p.Width() / kPlayButtonBoxWidth);
    const TPointF at((W - p.Width()) / 2, (H - p.Height()) / 2);
    TPathData outline, triangle;
    outline.SetData(QLatin1String(kPlayButtonOutline));
    triangle.SetData(QLatin1String(kPlayButtonTriangle));
    // Scaling comes before moving; the other way round the offset would be scaled too and the
    // button would leave the centre.
    for (TPathData* path : {&outline, &triangle}) {
      path->Scale(s, s);
      path->Translate(at);
    }
    // The view box equals the size in pixels, so the moved paths can be written in the frame's own
    // coordinates. The group's origin is the middle of the frame.
    element += QStringLiteral(
                   "<svg style=\"position:absolute;overflow:visible\" width=\"%1\" height=\"%2\" viewBox=\"0 0 %1 %2\""
                   " onmouseenter=\"murvel.animateTo(this,0.3,{scale:1.10})\" onmouseleave=\"murvel.animateTo(this,0.2,{scale:1})\">"
                   "<g fill-opacity=\"1\" style=\"transform-origin:%3px %4px\">"
                   "<path fill=\"%5\" fill-rule=\"evenodd\" stroke-width=\"2\" stroke=\"#FFFFFF\" d=\"%6\"></path>")
                   .arg(QString::number(Wi), QString::number(Hi), I(W / 2), I(H / 2), Colour(kPlayButtonColor),
                        PathText(outline));
    element += QStringLiteral("<path fill=\"#FFFFFF\" fill-rule=\"evenodd\" stroke=\"none\" d=\"%1\"></path></g></svg>")
                   .arg(PathText(triangle));
  }
  return element;
}

// ---- Pictures and cursors ----

QString THtmlObjectMarkup::CursorExtraElements(const TVEKCustomImage& APicture) const {
  const auto* cursor = dynamic_cast<const TVEKCursor*>(&APicture);
  const TVEKAnimationItem* item = cursor ? cursor->GetAnimationItem() : nullptr;
  // Pictures that are no cursors, and cursors whose kind has no flash, add nothing.
  if (!item || !HasFlash(item->Kind)) return QString();
  // The hot spot is counted in pixels of the bitmap and has to be brought to the size of the box:
  // 8 of 32 pixels in a box 64 wide lies at 16.
  const Single bw = Single(APicture.Bitmap()->Width()), bh = Single(APicture.Bitmap()->Height());
  const TPointF h = cursor->Hotspot();
  QString text;
  // The marquee starts hidden and without size at the hot spot; its step, written by mode 2, holds
  // the size.
  if (item->Kind == TAnimationKind::CursorDragMarquee) {
    text += QStringLiteral(
                "<svg class=\"mvlitem mvlcursormarquee\"%1 style=\"position:absolute;overflow:hidden;display:none;"
                "left:%2px;top:%3px;width:0;height:0\"><rect x=\"0\" y=\"0\" width=\"100%\" height=\"100%\" "
                "style=\"fill:#ff0000;fill-opacity:0.3;stroke:#ff0000;stroke-width:1px\"></rect></svg>")
                .arg(fExporter.CursorAnimationSteps(*cursor, *item, 2), F2(h.X / bw * W), F2(h.Y / bh * H));
  }
  const QString flash = fExporter.CursorAnimationSteps(*cursor, *item, 1);
  // Both flash forms place the hot spot's height by the width's scale.
  if (item->Kind == TAnimationKind::CursorMoveRight) {
    text += QStringLiteral(
                "<svg class=\"mvlitem mvlcursorflash\"%1 ViewBox=\"0 0 50 100\" style=\"position:absolute;overflow:hidden;"
                "display:none;left:%2px;top:%3px;width:%4px;height:%5px\">")
                .arg(flash, F2(h.X / bw * W), F2(h.Y / bw * W - W / 2), F2(W / 2), F2(W)) +
            kFlashCircles.arg(QStringLiteral("0"));
  } else {
    // Full rings are centred on the hot spot: at 16 in a box 64 wide, the SVG begins at 16 - 32 =
    // -16 and is as wide as the cursor.
    text += QStringLiteral(
                "<svg class=\"mvlitem mvlcursorflash\"%1 ViewBox=\"0 0 100 100\" style=\"position:absolute;display:none;"
                "left:%2px;top:%3px;width:%4px;height:%5px\">")
                .arg(flash, F2(h.X / bw * W - W / 2), F2(h.Y / bw * W - W / 2), F2(W), F2(W)) +
            kFlashCircles.arg(QStringLiteral("50"));
  }
  return text;
}

QString THtmlObjectMarkup::PlaceholderElement() {
  // As on the canvas: the placeholder picture fitted into the box, at half opacity, without its text.
  const TBitmap& picture = TVEKCustomImage::PlaceholderBitmap();
  if (picture.IsEmpty()) return QString();
  // Encoded here, so that it stays a PNG with its transparency whatever the picture options say.
  auto encoded = std::make_unique<TMemoryStream>();
  try {
    // A failure to encode becomes a notification and an empty text, so the export goes on without
    // the placeholder.
    SaveBitmapToStream(picture, *encoded, QStringLiteral("placeholder.png"));
  } catch (const Exception& e) {
    fExporter.AddNotification(ExceptionText(e));
    return QString();
  }
  const QString address = RegisterPicture(QStringLiteral("placeholder.png"), TExportImageSource::Owned(std::move(encoded)));
  if (address.isEmpty()) return QString();
  // Within the border, where the division's children are placed from.
  const TRectF fitted = picture.BoundsF().FitInto(TRectF(0, 0, W, H));
  return QStringLiteral("<img src=\"%1\" style=\"position:absolute;left:%2px;top:%3px;width:%4px;height:%5px;opacity:0.5\" />")
      .arg(address, F2(fitted.Left - B), F2(fitted.Top - B), F2(fitted.Width()), F2(fitted.Height()));
}

QString THtmlObjectMarkup::PictureMarkup(TVEKCustomImage& APicture) {
  // An empty bitmap ends here with the placeholder, so the code below can rely on a picture with a
  // size.
  const TBitmap& bitmap = *APicture.Bitmap();
  if (bitmap.IsEmpty())
    return Tag(PositionPiece() + BorderPiece() + TransformPiece() + OpacityPiece()) + PlaceholderElement();

  // What the page shows is the working bitmap: effects, clip outlines and skews exist only there, so a
  // picture with any of them never goes out as its stored file.
  const QString fileName = ExtractFileName(APicture.ImageName());
  const bool clipped = !APicture.ImageCliprect().IsEmpty();
  // Any one of these means that the stored file would look different from the canvas.
  const bool reworked = APicture.RequirePNG() || !APicture.ImageEffects().isEmpty() ||
                        !APicture.ImageClipShape().IsEmpty() || !APicture.SkewZero();
  QString address;
  if (clipped || reworked) {
    QString name = fileName;
    if (clipped) {
      // The clip's place and size go into the name, which keeps the part apart from the file of
      // the whole picture: "photo.jpg" clipped at (10,20) to 100 x 50 becomes
      // "photo-clip102010050.jpg".
      const TRectF c = APicture.ImageCliprect();
      name = QStringLiteral("%1-clip%2%3%4%5%6")
                 .arg(ChangeFileExt(fileName, QString()), I(c.Left), I(c.Top), I(c.Width()), I(c.Height()),
                      ExtensionOf(fileName));
    }
    // Done after the clip's naming, which puts the old extension back. PNG can hold the
    // transparency that effects and outlines may leave.
    if (reworked) name = ChangeFileExt(name, QStringLiteral(".png"));
    address = RegisterPicture(name, CloneImageSource(*TExportImageSource::Shared(bitmap)));
  } else {
    TMemoryStream* data = APicture.ImageData();
    const TVEKCanvas* canvas = fExporter.Canvas();
    const Single limit = fExporter.MaxImgSize();
    // The limit is a multiple of the canvas size, and 0 or less switches it off. On a canvas of
    // 800 x 600 with limit 2, a picture 1700 wide is too large, being over 1600.
    const bool oversized = limit > 0 && (bitmap.Width() > canvas->Width() * limit || bitmap.Height() > canvas->Height() * limit);
    const bool gif = ExtensionOf(fileName).compare(QLatin1String(".gif"), Qt::CaseInsensitive) == 0;
    // The stored bytes go out unchanged unless the picture is too large. A GIF keeps them even
    // then, since a bitmap is a single picture and its animation would be lost.
    if (data && data->Size() > 0 && (gif || !oversized))
      address = RegisterPicture(fileName, TExportImageSource::Shared(*data));
    else
      address = RegisterPicture(fileName, TExportImageSource::Shared(bitmap));
  }

  // A border or an exported shadow has to follow the picture's outline, so the picture becomes the
  // fill of an SVG path. Without either, a plain image is enough.
  if (B > 0 || (fObject.Shadow() && fExporter.ExportShadows)) {
    std::unique_ptr<TPathData> outline = APicture.GetImagePath();
    if (!outline) {
      outline = std::make_unique<TPathData>();
      outline->AddRectangle(TRectF(0, 0, W, H));
    }
    // Where the canvas draws them: the picture into the box inside half the border, and the outline
    // from its bounds (which lone move points may widen) onto that box. The pattern lies in the SVG's
    // own units, since the browser leaves lone move points out of a path's bounding box.
    const TRectF box(B / 2, B / 2, W - B / 2, H - B / 2);
    const TRectF b = outline->GetBounds();
    // To the origin, then to size, then into the box; scaling anywhere else would shift the
    // outline. With W 100 and B 4, an outline from 10 to 58 moves by -10, doubles to 96 and ends
    // up from 2 to 98. A side without extent keeps the factor 1 and avoids a division by zero.
    outline->Translate(-b.Left, -b.Top);
    outline->Scale(b.Width() > 0 ? box.Width() / b.Width() : 1.0f, b.Height() > 0 ? box.Height() / b.Height() : 1.0f);
    outline->Translate(box.Left, box.Top);
    QString definitions = ShadowFilterDefinitions();
    // Without a shadow nothing has opened "defs" yet, but the pattern needs it and closes it in
    // either case.
    if (definitions.isEmpty()) definitions = QStringLiteral("<defs>");
    definitions += QStringLiteral("<pattern id=\"%1pattern\" patternUnits=\"userSpaceOnUse\" x=\"%5\" y=\"%5\" width=\"%6\" height=\"%7\">"
                                  "<image preserveAspectRatio=\"none\" width=\"%2\" height=\"%3\" xlink:href=\"%4\"></image>"
                                  "</pattern></defs>")
                       .arg(DefinitionName(), I(W - B), I(H - B), address, F2(B / 2), F2(box.Width()), F2(box.Height()));
    // Has to name the same id as the pattern above, or the path would be left without its picture.
    const QString fill = QStringLiteral("fill=\"url(#%1pattern)\"").arg(DefinitionName());
    const QString stroke = StrokeAttribute();
    const QString svg = SvgOpening() + definitions +
                        QStringLiteral("<path class=\"mvlsvgpath\"%1 %2 fill-rule=\"evenodd\" %3 d=\"%4\"></path></svg>")
                            .arg(FilterAttribute(), fill, stroke, PathText(*outline));
    return Tag(PositionPiece() + TransformPiece() + OpacityPiece()) + svg;
  }
  // In "100%%2" the first percent sign belongs to the height and %2 takes the border's style.
  return Tag(PositionPiece() + TransformPiece() + OpacityPiece() + ShadowPiece()) + CursorExtraElements(APicture) +
         QStringLiteral("<img src=\"%1\" style=\"position:absolute;top:0;left:0;width:100%;height:100%%2\" />")
             .arg(address, BorderPiece());
}

// ---- SVG pictures ----

// An SVG picture never reaches the page as it came: the file is a cleaned copy, shown as an image, in
// which nothing runs and nothing outside is fetched (opened by itself it is as harmless). When a step
// draws the picture's outlines, the player needs its paths in the page: the cleaned copy stands inline
// instead, its ids prefixed and its styles limited to it. An object or a frame of the file would run
// its script in the page's origin, and a same-origin frame is not reachable from a page opened from disk.
QString THtmlObjectMarkup::SvgPictureMarkup(TVEKSvgImage& APicture) {
  const QString shadow = ShadowPiece();
  QString style = PositionPiece() + BorderPiece() + TransformPiece() + OpacityPiece() + shadow;
  if (!shadow.isEmpty()) style += QStringLiteral(";background-color:#FFF");
  const TMemoryStream* source = APicture.Source();
  // A picture without source data keeps its division, and its steps, but shows nothing; no notice
  // is given.
  if (!source) return Tag(style);
  const QString name = ExtractFileName(APicture.ImageName());
  if (DrawsOutlines(APicture)) {
    const TRectF doc = APicture.SVGDocBounds();
    // Without a usable document size the view box is passed on empty.
    const QString viewBox = doc.Width() > 0 && doc.Height() > 0
                                ? QStringLiteral("0 0 %1 %2").arg(F2(doc.Width()), F2(doc.Height()))
                                : QString();
    // The prefix from DefinitionName keeps the ids of several inline pictures apart in the one
    // page they share.
    const QString markup = SafeSvgInline(source->Bytes(), DefinitionName() + QStringLiteral("-"),
                                         DefinitionName() + QStringLiteral("-svg"), viewBox);
    // An empty result falls through to the notice below rather than returning an empty picture.
    if (!markup.isEmpty()) return Tag(style) + markup;
  } else if (QByteArray safe = SafeSvgFile(source->Bytes()); !safe.isEmpty()) {
    // The cleaned bytes are moved into the stream, and the registered source owns it from then on.
    const QString address =
        RegisterPicture(name, TExportImageSource::Owned(std::make_unique<TMemoryStream>(std::move(safe))));
    return Tag(style) +
           QStringLiteral("<img src=\"%1\" style=\"position:absolute;top:0;left:0;width:100%;height:100%\"/>").arg(address);
  }
  // Reached when cleaning gave nothing, in either form. The box keeps its place and style, so the
  // layout does not change.
  fExporter.fNotifications->Add(SSvgPictureLeftOut(name, fObject.Name()));
  return Tag(style);
}

bool THtmlObjectMarkup::DrawsOutlines(const TVEKObject& AObject) {
  // Only entry and exit steps count; one match is enough to have the paths written into the page.
  for (TAnimationScope scope : {TAnimationScope::FrameIn, TAnimationScope::FrameOut})
    if (const TVEKAnimationItem* item = AObject.GetAnimationItem(scope))
      if (item->Kind == TAnimationKind::Stroke || item->Kind == TAnimationKind::SvgStroke ||
          item->Kind == TAnimationKind::SvgDraw)
        return true;
  return false;
}

// ---- Audio ----

QString THtmlObjectMarkup::AudioMarkup(TVEKAudio& AAudio) {
  // Set for every audio object, even one without sound data, since its controls are written all
  // the same.
  fExporter.fHasAudioAnimation = true;
  QString source;
  if (TMemoryStream* stream = AAudio.Source()) {
    const QString name = fExporter.AddExportMedia(ExtractFileName(AAudio.SourceName()), *stream);
    // With ExportMediaBlob the returned name is the source itself; otherwise it is a file in the
    // pictures folder, and its address is escaped for the attribute.
    source = fExporter.ExportMediaBlob
                 ? name
                 : XmlEscape(fExporter.RelativeFileUrl(fExporter.fImagesFolder + QLatin1Char('/') + name));
  }
  QString style = PositionPiece() + BorderPiece() + TransformPiece() + OpacityPiece();
  // Only the display is switched off: the division stays in the page with its source and settings.
  if (!AAudio.ShowControls()) style = QStringLiteral("display:none;") + style;
  // As with shapes, this has to come before fDefinitions and fFill are written below.
  MakeFillAttribute(AAudio);

  const TVEKOutlineBrush* brush = AAudio.Stroke();
  const bool stroked = brush->Kind() != TBrushKind::None;
  const TAlphaColor c = brush->Color();
  // The rings' width follows the control's: a width of 64 gives lines of 4.
  const QString w16 = F2(Wi / 16.0f);
  // White is the look without a stroke brush, with the ring at half opacity so that the progress
  // on it stands out.
  QString symbolFill = QStringLiteral("fill=\"#FFFFFF\"");
  QString ring = QStringLiteral("stroke-width=\"%1\" stroke=\"#FFFFFF\" stroke-opacity=\"0.5\"").arg(w16);
  QString progress = QStringLiteral("stroke-width=\"%1\" stroke=\"#FFFFFF\" stroke-linecap=\"flat\"").arg(w16);
  QString position = QStringLiteral("fill:#FFFFFF");
  if (stroked) {
    symbolFill = QStringLiteral("fill=\"%1\"").arg(Colour(c));
    ring = QStringLiteral("stroke-width=\"%1\" stroke=\"%2\"").arg(w16, Colour(c));
    progress = QStringLiteral("stroke-width=\"%1\" stroke=\"%2\" stroke-linecap=\"flat\"").arg(w16, Colour(c));
    position = QStringLiteral("fill:%1").arg(Colour(c));
    // Opacity is written only for a colour that is not opaque. The ring takes half of it, so an
    // alpha of 0x80 gives the ring 0.25 and the symbols 0.5.
    if (!IsOpaque(c)) {
      symbolFill += QStringLiteral(" fill-opacity=\"%1\"").arg(AlphaValue(c));
      ring += QStringLiteral(" stroke-opacity=\"%1\"").arg(AlphaValue(c, 0.5f));
      progress += QStringLiteral(" stroke-opacity=\"%1\"").arg(AlphaValue(c));
      position += QStringLiteral(";fill-opacity:%1").arg(AlphaValue(c));
    }
  }
  const Single w = Single(Wi), h = Single(Hi);
  // The opening tag is written here, not by Tag, because it also carries the source and the
  // ducking and pause settings.
  QString element = QStringLiteral("<div class=\"%1\"%2%3%4 %5%6 style=\"%7\" data-source=\"%8\" data-ducking=\"%9\"")
                        .arg(fClass, fId, fTitle, fLink, fData, fAnimation, style, source, QString::number(AAudio.Ducking()));
  element += QStringLiteral(" data-pause=\"%1\">").arg(AAudio.PauseSounds() ? 1 : 0);
  element += SvgOpening() + fDefinitions;
  element += QStringLiteral("<ellipse class=\"mvlsvgpath\"%1 %2 cx=\"50%\" cy=\"50%\" rx=\"50%\" ry=\"50%\"></ellipse>")
                 .arg(FilterAttribute(), fFill);
  // The play triangle is placed by fractions of the box: at 100 x 100 it runs from (38.46,30.3)
  // over (69.7,50) to (38.46,69.7).
  element += QStringLiteral("<path class=\"mvlsvgpath mvlsvgaudioplay\" style=\"display:block\" %1 d=\"M%2,%3 L%4,%5 L%6,%7 Z\"></path>")
                 .arg(symbolFill, F2(w / 2.6f), F2(h / 3.3f), F2(w - w / 3.3f), F2(h / 2), F2(w / 2.6f), F2(h - h / 3.3f));
  // The stop square covers the middle third, from 30 to 60 in a box of 90. It starts hidden while
  // the play symbol is shown, so only one of the two is visible at first.
  element += QStringLiteral("<path class=\"mvlsvgpath mvlsvgaudiostop\" style=\"display:none\" %1 d=\"M%2,%3 L%4,%3 L%4,%5 L%2,%5 Z\"></path>")
                 .arg(symbolFill, F2(w / 3), F2(h / 3), F2(w - w / 3), F2(h - h / 3));
  element += QStringLiteral("<ellipse class=\"mvlsvgpath\" style=\"display:block\" fill=\"none\" %1 cx=\"50%\" cy=\"50%\" rx=\"43%\" ry=\"43%\"></ellipse>")
                 .arg(ring);
  // A circle of radius 43 has a circumference of about 270.1, so one dash covers the whole ring
  // and shifting the dash offset uncovers part of it. Turning by -90 degrees makes the ring begin
  // at the top; the centre at x = -50% lands in the middle of a square box after the turn.
  element += QStringLiteral(
                 "<ellipse class=\"mvlsvgpath mvlsvgaudioprogress\" style=\"display:block;stroke-dasharray:270.1%;"
                 "stroke-dashoffset:0\" fill=\"none\" %1 cx=\"-50%\" cy=\"50%\" transform=\"rotate(-90)\" rx=\"43%\" ry=\"43%\"></ellipse>")
                 .arg(progress);
  // The position text is written empty, in letters of 12 % of the height: 12 pixels in a box 100
  // high.
  element += QStringLiteral("<text class=\"mvlsvgaudiopos\" x=\"50%\" y=\"82%\" text-anchor=\"middle\" style=\"%1;font-size:%2px\"></text>")
                 .arg(position, I(Hi * 0.12));
  // The division opened above is left open, so whoever receives this text has to close it.
  return element + QStringLiteral("</svg>");
}
