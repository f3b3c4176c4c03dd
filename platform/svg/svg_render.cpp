// Rendering: the tree handed to librsvg, drawn into a cairo surface over the target QImage's pixels,
// then the text on paths, which librsvg leaves out, drawn on top by our own glyph placement.

#include "platform/svg/svg_document.h"
#include "platform/svg/svg_document_impl.h"
#include "platform/svg/svg_text_style.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <librsvg/rsvg.h>

#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("SVG", text); }

// The namespaces that documents use without declaring them.
const char* KnownNamespace(const std::string& prefix) {
  if (prefix == "xlink") return "http://www.w3.org/1999/xlink";
  if (prefix == "svg") return "http://www.w3.org/2000/svg";
  return nullptr;
}

// "xlink:href" gives "xlink"; a name without a colon gives the empty string, which RenderXml takes
// as "no prefix".
std::string PrefixOf(const char* name) {
  const char* colon = std::strchr(name, ':');
  return colon ? std::string(name, size_t(colon - name)) : std::string();
}

// Frees the GError on every way out of a scope, including a throw; Message copies the text first,
// so the exception does not depend on the GError.
struct TGErrorGuard {
  GError* Error = nullptr;
  ~TGErrorGuard() {
    if (Error) g_error_free(Error);
  }
  QString Message() const { return Error ? QString::fromUtf8(Error->message) : QString(); }
};

}  // namespace

void TSVGDocument::TImpl::DropHandle() {
  if (Handle) g_object_unref(Handle);
  Handle = nullptr;
}

// Declarations are added to the live tree just long enough to serialize it and are then taken off
// again, so the document keeps its own attributes and its revision stays valid.
QByteArray TSVGDocument::TImpl::RenderXml() {
  pugi::xml_node root = Doc.document_element();
  std::set<std::string> used, declared;
  SVGTree::ForEachElement(root, [&](pugi::xml_node n) {
    used.insert(PrefixOf(n.name()));
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
      const std::string prefix = PrefixOf(a.name());
      // Skips the six characters of "xmlns:", so xmlns:xlink records "xlink". A plain xmlns has no
      // colon and therefore does not come here.
      if (prefix == "xmlns") declared.insert(a.name() + 6);
      else used.insert(prefix);
    }
  });
  std::vector<std::string> added;
  auto declare = [&](const std::string& attr, const std::string& uri) {
    root.append_attribute(attr.c_str()).set_value(uri.c_str());
    added.push_back(attr);
  };
  // A root without prefix and without xmlns would belong to no namespace, and the renderer would
  // not know its elements as SVG.
  if (!root.attribute("xmlns") && PrefixOf(root.name()).empty()) declare("xmlns", "http://www.w3.org/2000/svg");
  for (const std::string& prefix : used) {
    // XML itself binds xml and xmlns, so these two must not be declared again here.
    if (prefix.empty() || prefix == "xml" || prefix == "xmlns" || declared.count(prefix)) continue;
    const char* uri = KnownNamespace(prefix);
    // A prefix that is not known still needs some URI for the XML to be namespace-correct: foo
    // becomes urn:x-undeclared:foo.
    declare("xmlns:" + prefix, uri ? uri : "urn:x-undeclared:" + prefix);
  }
  const std::string s = SVGTree::Serialize(Doc);
  for (const std::string& a : added) root.remove_attribute(a.c_str());
  return QByteArray(s.data(), qsizetype(s.size()));
}

RsvgHandle* TSVGDocument::TImpl::EnsureHandle(uint64_t revision) {
  // One parse serves every call made at the same revision, so measuring and then rendering an
  // unchanged document reads it once.
  if (Handle && HandleRevision == revision) return Handle;
  DropHandle();
  if (!Doc.document_element()) throw ESVGError(Tr("The SVG document is empty."));
  // The memory stream below does not copy these bytes, so xml has to live until the synchronous
  // read has finished.
  const QByteArray xml = RenderXml();
  TGErrorGuard err;
  // No base file: librsvg then resolves no href but data: URLs, so nothing is read from disk or network.
  // Its XML parser stops at 256 levels unless unlimited; the document's own limits (depth, elements,
  // entity growth) were checked when it was parsed.
  GInputStream* in = g_memory_input_stream_new_from_data(xml.constData(), gssize(xml.size()), nullptr);
  RsvgHandle* h = rsvg_handle_new_from_stream_sync(in, nullptr, RSVG_HANDLE_FLAG_UNLIMITED, nullptr, &err.Error);
  // Released before the result is tested, so that the throw on failure leaks nothing.
  g_object_unref(in);
  if (!h) throw ESVGError(Tr("The SVG document cannot be read: %1").arg(err.Message().trimmed()));
  rsvg_handle_set_dpi(h, 96);
  Handle = h;
  HandleRevision = revision;
  return h;
}

// Sizes come from the most explicit source first: absolute width and height, then one of them with
// the viewBox's proportions, then the viewBox alone, and last the measured drawing. A width of 200
// with a viewBox of 100 x 50 gives 200 x 100. Negative lengths count as 0.
QSizeF TSVGDocument::IntrinsicSize() {
  TSVGElement svg = OuterSvg();
  if (!svg) return QSizeF();
  const TSVGDimension w = svg.Width(), h = svg.Height();
  const TSVGViewBox vb = svg.ViewBox();
  const bool wAbs = w.IsAbsolute(), hAbs = h.IsAbsolute();
  if (wAbs && hAbs) return QSizeF(std::max(0.0, w.ToPixels()), std::max(0.0, h.ToPixels()));
  if (vb.Defined && vb.Width > 0 && vb.Height > 0) {
    if (wAbs) return QSizeF(std::max(0.0, w.ToPixels()), std::max(0.0, w.ToPixels()) * vb.Height / vb.Width);
    if (hAbs) return QSizeF(std::max(0.0, h.ToPixels()) * vb.Width / vb.Height, std::max(0.0, h.ToPixels()));
    return QSizeF(vb.Width, vb.Height);
  }
  // No size to go by: the extent of what the document draws, from its origin.
  RsvgHandle* handle = FImpl->EnsureHandle(FRevision);
  // A nominal area, there to give percentage lengths something to resolve against while measuring.
  RsvgRectangle viewport{0, 0, 1000, 1000};
  RsvgRectangle ink{}, logical{};
  TGErrorGuard err;
  double iw = 0, ih = 0;
  if (rsvg_handle_get_geometry_for_layer(handle, nullptr, &viewport, &ink, &logical, &err.Error)) {
    // Ink from x = -20 with width 50 gives 30: what lies left of the origin does not count. If
    // measuring fails, a side without absolute length stays 0 and nothing is raised.
    iw = std::max(0.0, ink.x + ink.width);
    ih = std::max(0.0, ink.y + ink.height);
  }
  return QSizeF(wAbs ? std::max(0.0, w.ToPixels()) : iw, hAbs ? std::max(0.0, h.ToPixels()) : ih);
}

// Maps user space to the viewport for the text on paths, which has to land where librsvg puts the
// rest of the drawing; both therefore start from the same viewport rectangle.
QTransform TSVGDocument::ViewportTransform(const QRectF& viewport) {
  TSVGElement svg = OuterSvg();
  if (!svg) return QTransform::fromTranslate(viewport.x(), viewport.y());
  const TSVGAspectRatio ratio = TSVGAspectRatio::Parse(svg.AttributeText(QStringLiteral("preserveAspectRatio")));
  const TSVGViewBox vb = svg.ViewBox();
  if (vb.Defined) return ratio.ViewBoxTransform(vb, viewport);
  // Without a viewBox, absolute width and height span the document's user space.
  const TSVGDimension w = svg.Width(), h = svg.Height();
  if (w.IsAbsolute() && h.IsAbsolute() && w.ToPixels() > 0 && h.ToPixels() > 0)
    return ratio.ViewBoxTransform(TSVGViewBox{0, 0, w.ToPixels(), h.ToPixels(), true}, viewport);
  return QTransform::fromTranslate(viewport.x(), viewport.y());
}

void TSVGDocument::Render(QImage& target, const QRectF& viewport) {
  if (IsEmpty() || target.isNull()) return;
  // Cairo's ARGB32 is premultiplied with the same pixel layout as this format, which lets both
  // libraries draw into one buffer. The caller's image itself is replaced by the converted one.
  if (target.format() != QImage::Format_ARGB32_Premultiplied)
    target = target.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  RsvgHandle* handle = FImpl->EnsureHandle(FRevision);
  {
    // The surface borrows the image's pixels. The block ends its life before QPainter opens on the
    // same image, so the two do not write at once.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(target.bits(), CAIRO_FORMAT_ARGB32, target.width(),
                                                                   target.height(), int(target.bytesPerLine()));
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(surface);
      throw ESVGError(Tr("No drawing surface of %1 x %2 pixels.").arg(target.width()).arg(target.height()));
    }
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle vp{viewport.x(), viewport.y(), viewport.width(), viewport.height()};
    TGErrorGuard err;
    const bool ok = rsvg_handle_render_document(handle, cr, &vp, &err.Error);
    // Everything of cairo is released before ok is looked at, so the throw leaves nothing behind;
    // the flush completes pending drawing into the pixels.
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    if (!ok) throw ESVGError(Tr("The SVG document cannot be drawn: %1").arg(err.Message()));
  }
  const TSVGElement svg = OuterSvg();
  const TSVGViewBox vb = svg.ViewBox();
  // A viewBox without extent switches rendering off.
  if (vb.Defined && (vb.Width <= 0 || vb.Height <= 0)) return;
  QPainter painter(&target);
  SVGTextStyle::PaintTextPaths(FImpl->Doc, painter, ViewportTransform(viewport));
}
