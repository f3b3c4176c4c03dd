// Files dropped on the document view: the main window is offered each file first; pictures and SVG
// pictures it does not take are placed into the shown frame, one beside the other, as one undo step.
#include "editor/editing/document_view.h"

#include "editor/editing/editing_messages.h"
#include "editor/editing/selection.h"
#include "editor/editing/undo_stack.h"
#include "engine/model/canvas.h"
#include "engine/model/image.h"
#include "engine/model/object.h"
#include "engine/model/svg_image.h"
#include "platform/bitmap.h"
#include "platform/error_sink.h"
#include "platform/exception.h"
#include "platform/messages.h"
#include "platform/svg/svg_document.h"
#include "platform/svg/svg_image.h"

#include <QFileInfo>

#include <exception>
#include <memory>

namespace {

// Every entry is closed by a ".", so that ".tif" does not match ".tiff" and back.
const QString kDragOverExtensions = QStringLiteral(".png.jpg.jpeg.gif.bmp.tif.tiff.svg.mp3.ogg.flac.m4a.");
const QString kPictureExtensions = QStringLiteral(".png.jpg.jpeg.gif.bmp.tif.tiff.");
const QString kProjectExtension = QStringLiteral(".murvel");
constexpr float kNextFileOffset = 10;
constexpr float kSvgDefaultSize = 100;

// The lower-case extension with its dot; empty for a name without one (a bare "." would match every list).
QString ExtensionOf(const QString& file) {
  const QString suffix = QFileInfo(file).suffix();
  return suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix.toLower();
}

bool InList(const QString& extension, const QString& list) {
  return !extension.isEmpty() && list.contains(extension + QLatin1Char('.'));
}

// Whether the document states its size (a view box, or an absolute width and height); without one its
// bounds are only the object's own size.
bool HasOwnSize(const TVEKSvgImage& svg) {
  TSVGDocument* doc = svg.SVGImage() ? svg.SVGImage()->SVGRoot() : nullptr;
  if (!doc) return false;
  const TSVGElement root = doc->OuterSvg();
  if (!root) return false;
  if (root.ViewBox().Defined) return true;
  const auto absolute = [](const TSVGDimension& d) {
    return d.Unit != TSVGUnit::Undefined && d.Unit != TSVGUnit::Percent && d.Unit != TSVGUnit::Vw &&
           d.Unit != TSVGUnit::Vh;
  };
  return absolute(root.Width()) && absolute(root.Height());
}

}  // namespace

void TfrmVIEW::CanvasDragOver(TControl* Sender, const TDragObject& Data, const TPointF& Point,
                              TDragOperation& Operation) {
  Operation = TDragOperation::None;
  if (Data.Files.isEmpty()) {
    if (OnDragOverObject) OnDragOverObject(Sender, Data, Point, Operation);
    return;
  }
  for (const QString& file : Data.Files) {
    bool accepted;
    if (OnDragOverFile) {
      accepted = OnDragOverFile(Sender, file);
    } else {
      const QString extension = ExtensionOf(file);
      accepted = extension == kProjectExtension || (InList(extension, kDragOverExtensions) && FFrameIndex >= 0);
    }
    if (accepted) {
      Operation = TDragOperation::Copy;
      return;
    }
  }
}

void TfrmVIEW::CanvasDragDrop(TControl* Sender, const TDragObject& Data, const TPointF& Point) {
  // In canvas units, through the controls' own conversions, so that a turned view drops where it shows.
  TPointF p = Sender && Sender != CNV ? CNV->AbsoluteToLocal(Sender->LocalToAbsolute(Point)) : Point;
  if (Data.Files.isEmpty()) {
    if (OnDragDropObject) OnDragDropObject(Sender, Data, Point);
    return;
  }

  Selector->ClearSelection(true);
  bool reduced = false;
  std::exception_ptr failure;
  try {
    for (const QString& file : Data.Files) {
      if (OnDragDropFile && OnDragDropFile(this, file)) break;
      TVEKObject* frame = ShownFrame();
      if (!frame) continue;
      const QString extension = ExtensionOf(file);
      const TPointF at = frame->AbsoluteToLocal(CNV->LocalToAbsolute(p));
      TVEKObject* inserted = nullptr;
      if (InList(extension, kPictureExtensions)) {
        auto picture = std::make_unique<TVEKImage>(CNV);
        picture->SetParent(frame);
        picture->LoadFromFile(file);
        // The picture keeps what it had when the file does not decode: for a new one, nothing.
        if (picture->Bitmap()->IsEmpty()) throw Exception(SBitmapLoadingFailed() + QLatin1Char(' ') + file);
        if (picture->ReduceBitmap()) reduced = true;
        const Single bw = Single(picture->Bitmap()->Width()), bh = Single(picture->Bitmap()->Height());
        if (bw > frame->Width())
          picture->SetBounds(0, 0, frame->Width(), frame->Width() / bw * bh);
        else
          picture->SetBounds(at.X, at.Y, bw, bh);
        inserted = picture.release();
      } else if (extension == QLatin1String(".svg")) {
        auto svg = std::make_unique<TVEKSvgImage>(CNV);
        svg->SetParent(frame);
        svg->LoadFromFile(file);
        if (!svg->Source() || svg->Source()->Size() == 0) throw Exception(SBitmapLoadingFailed() + QLatin1Char(' ') + file);
        const TRectF bounds = svg->SVGDocBounds();
        if (!HasOwnSize(*svg) || bounds.Width() < 1)
          svg->SetBounds(at.X, at.Y, kSvgDefaultSize, kSvgDefaultSize);
        else
          svg->SetBounds(at.X, at.Y, bounds.Width(), bounds.Height());
        inserted = svg.release();
      } else {
        continue;
      }
      p = p + TPointF(kNextFileOffset, kNextFileOffset);
      DoSelectionAction(Selector, TSelectionAction::DrawingChanged, TPoint(0, 0));
      Selector->AddOrRemoveObject(inserted, false);
    }
  } catch (...) {
    failure = std::current_exception();
  }
  // What was inserted before a file the main window took, or before one that failed, is one step too.
  if (!Selector->Objects().isEmpty()) {
    DoSelectionAction(Selector, TSelectionAction::FramesChanged, TPoint(1, 1));
    Selector->WriteUndo(TUndoStepType::uAdd, Selector->Objects(), true, false);
    Selector->DisplaySelection(TVEKSelectionChangedScope::selChanged, true);
  }
  if (failure) {
    try {
      std::rethrow_exception(failure);
    } catch (...) {
      ReportCurrentException();
    }
  }
  if (reduced) ReportError(SPictureResizedToFit());
}
