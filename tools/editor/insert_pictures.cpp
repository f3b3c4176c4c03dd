// The insertion's pictures: a picture from a file, the clipboard or an SVG document as a new object or
// into the selected picture, photos turned upright, very large pictures shrunk on the way in, and the
// physical resize of a picture.

#include "tools/editor/insert.h"

#include "editor/dialogs/resize_image.h"
#include "editor/editing/document_view.h"
#include "editor/editing/selection.h"
#include "editor/editing/undo_stack.h"
#include "editor/shell/dialog_seams.h"
#include "editor/shell/shell_routines.h"
#include "editor/shell/undo_scope.h"
#include "editor/shell/userdata.h"
#include "engine/format/jpeg_orientation.h"
#include "engine/model/bitmap_routines.h"
#include "engine/model/canvas.h"
#include "engine/model/image.h"
#include "engine/model/svg_image.h"
#include "platform/bitmap.h"
#include "platform/clipboard.h"
#include "platform/stream.h"
#include "platform/svg/svg_image.h"
#include "tools/editor/new_document.h"
#include "tools/editor/pictures_messages.h"
#include "tools/editor/tabs_messages.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

QString LowerExt(const QString& fileName) {
  const QString name = QFileInfo(fileName).fileName();
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? QString() : name.mid(dot).toLower();
}

// Equal within a relative tolerance: sizes computed two ways rarely agree to the last bit.
bool SameRatio(double a, double b) { return std::abs(a - b) <= 1e-12 * std::max(std::abs(a), std::abs(b)); }

// The name whose extension picks the encoder: a type without one (TIFF) is stored as PNG, which every
// decoder reads by content whatever the name says.
QString EncodingName(const QString& fileName) {
  return TBitmapCodecManager::IsSaveSupported(fileName) ? fileName : QStringLiteral("image.png");
}

int RoundedSize(double v) { return std::max(1, int(std::lround(v))); }

// The crop that cuts the bitmap to the object's proportions: the full height centred for a relatively
// wider bitmap, the full width from the top for a relatively taller one; empty when they already agree.
TRectF AspectCrop(double bw, double bh, double ow, double oh) {
  if (ow <= 0 || oh <= 0 || SameRatio(bw / ow, bh / oh)) return TRectF();
  if (bw / bh > ow / oh) {
    const double w = ow * bh / oh;
    const double x = (bw - w) / 2;
    return TRectF(float(x), 0, float(x + w), float(bh));
  }
  return TRectF(0, 0, float(bw), float(oh * bw / ow));
}

void ClearStrokeDefaults(TVEKObject& o) {
  o.SetStrokeDefault(false);
  o.SetStrokeWidthDefault(false);
  o.SetStrokeColorDefault(false);
}

// Whether the SVG picture holds exactly these bytes: a load that fails leaves the old ones.
bool HoldsSvg(const TVEKSvgImage& svg, const TMemoryStream& stream) {
  return svg.Source() && !stream.Bytes().isEmpty() && svg.Source()->Bytes() == stream.Bytes();
}

}  // namespace

// --- Steps on the way in -------------------------------------------------------------------------------------

bool TMainInsert::PromptImageResize(TVEKImage* AImage, TMemoryStream& AStream, const QString& AFileName,
                                    bool Replace, bool FillsPlaceholder) {
  TfrmVIEW* view = FHost.CurrentView();
  if (!AImage || !view) return false;
  const TBitmap* bitmap = AImage->Bitmap();
  if (bitmap->IsEmpty()) return false;
  const double bw = bitmap->Width(), bh = bitmap->Height();
  const double w = FillsPlaceholder ? double(Userdata->CanvasDefWidth) : Replace ? AImage->Width() : view->CNV->Width();
  const double h = bh * w / bw;
  if (!(bw > 2 * w || bh > 2 * h)) return false;
  TFrmResizeImage dialog;
  dialog.Init(bitmap, TRectF(0, 0, float(w), float(h)), true);
  if (dialog.Run() != mr::Ok) return false;
  const TRectF reduced = dialog.ReducedSize();
  if (!(reduced.Width() < bw || reduced.Height() < bh)) return false;
  TBitmap smaller;
  smaller.Assign(*bitmap);
  smaller.Resize(RoundedSize(reduced.Width()), RoundedSize(reduced.Height()));
  TMemoryStream encoded;
  SaveBitmapToStream(smaller, encoded, EncodingName(AFileName));
  AStream.SetBytes(encoded.Bytes());
  AImage->LoadFromStream(AStream, AFileName);
  AStream.SetPosition(0);
  return true;
}

// --- Inserting and replacing ---------------------------------------------------------------------------------

bool TMainInsert::InsertImage(TMemoryStream& AStream, const QString& AFileName, bool Replace, bool ResizePrompt) {
  TfrmVIEW* view = FHost.CurrentView();
  if (!view) return false;
  TVEKSelection* sel = view->Selector;
  TVEKCanvas* canvas = view->CNV;
  // A photo stands up as it was taken; the first selected object is what a replace may fill.
  ApplyJpegOrientation(AStream, AFileName);
  TVEKObject* first = sel->Objects().isEmpty() ? nullptr : sel->Objects().first();
  auto* firstImage = dynamic_cast<TVEKImage*>(first);
  auto* firstSvg = dynamic_cast<TVEKSvgImage*>(first);
  const bool fillsPlaceholder = Replace && firstImage && firstImage->OrgBitmapRect().IsEmpty();

  TVEKObject* result = nullptr;
  bool decoded = false;
  if (Replace) {
    // Replace the selected picture's data, as one undo step.
    if (!firstImage && !firstSvg) return false;
    {
      TUndoScope step(*sel, TUndoStepType::uChanged, sel->Objects());
      step.Then = [view] { view->SetAnyChanges(true); };
      if (firstImage) {
        TVEKImage* image = firstImage;
        const TRect before = image->OrgBitmapRect();
        // The picture's data is replaced only by a load that decoded.
        const TMemoryStream* oldData = image->ImageData();
        image->LoadFromStream(AStream, AFileName);
        decoded = image->ImageData() && image->ImageData() != oldData;
        if (decoded) {
          if (ResizePrompt) PromptImageResize(image, AStream, AFileName, true, fillsPlaceholder);
          const TBitmap* bitmap = image->Bitmap();
          if (!bitmap->IsEmpty()) {
            const int bw = bitmap->Width(), bh = bitmap->Height();
            if (before.IsEmpty()) image->SetSize(float(bw), float(bh));
            // Effect regions are pixels of the old picture: they only fit one of the same size.
            if (before == TRect(0, 0, bw, bh)) image->UpdateImageEffects(false);
            else image->ClearImageEffects();
            image->SetImageCliprect(AspectCrop(bw, bh, image->Width(), image->Height()));
            image->UpdateCliprect(false);
            image->UpdateSkewPoints(false);
          }
          image->Changed(image);
        }
      } else {
        TVEKSvgImage* svg = firstSvg;
        svg->LoadFromStream(AStream, AFileName);
        decoded = HoldsSvg(*svg, AStream);
        if (decoded) {
          const TRectF doc = svg->SVGDocBounds();
          if (doc.Width() > 0) {
            double h = svg->Width() / doc.Width() * doc.Height();
            if (h < 1) h = svg->Width();
            if (h > 1) svg->SetHeight(float(h));
          }
        }
      }
      step.Close();
    }
    result = first;
  } else {
    // A new picture goes to the insert position, shrunk to fit its parent.
    TVEKBase* parent = nullptr;
    const TRectF place = GetInsertPosition(parent);
    if (!parent) return false;
    const QString name = canvas->FindUniqueName(SImageNameBase());
    if (LowerExt(AFileName) == QLatin1String(".svg")) {
      auto svg = std::make_unique<TVEKSvgImage>(canvas);
      svg->SetName(name);
      svg->SetParent(parent);
      svg->SetPosition(place.Left, place.Top);
      svg->SetSize(200, 200);
      svg->LoadFromStream(AStream, AFileName);
      decoded = HoldsSvg(*svg, AStream);
      if (decoded) {
        const TRectF doc = svg->SVGDocBounds();
        svg->SetSize(doc.Width(), doc.Height());
        if (svg->Width() < 10) svg->SetSize(100, 100);
        if (svg->Width() > canvas->Width() && doc.Width() > 0) {
          svg->SetPosition(0, 0);
          svg->SetSize(canvas->Width(), canvas->Width() / doc.Width() * doc.Height());
        }
        ClearStrokeDefaults(*svg);
        svg->StyleChanged(canvas->ColorScheme());
        if (svg->SVGImage()) svg->SVGImage()->SetAlign(TAlignLayout::Client);
        svg->Realign();
        result = svg.release();
      }
    } else {
      auto image = std::make_unique<TVEKImage>(canvas);
      image->SetName(name);
      image->SetParent(parent);
      image->LoadFromStream(AStream, AFileName);
      decoded = image->ImageData() != nullptr;
      if (decoded) {
        if (ResizePrompt) PromptImageResize(image.get(), AStream, AFileName, false, false);
        const double bw = image->Bitmap()->Width(), bh = image->Bitmap()->Height();
        double x = place.Left, y = place.Top, w = bw, h = bh;
        const double pw = parent->Width(), ph = parent->Height();
        if (w > pw && pw > 0) {
          h = h * pw / w;
          w = pw;
          x = std::round((pw - w) / 2);
          y = 0;
          if (h > ph && ph > 0) {
            w = w * ph / h;
            h = ph;
            x = 0;
            y = std::round((ph - h) / 2);
          }
        }
        image->SetBounds(float(x), float(y), float(w), float(h));
        ClearStrokeDefaults(*image);
        image->StyleChanged(canvas->ColorScheme());
        result = image.release();
      }
    }
    if (result) FinishInsert(result, true, false);
  }
  if (!decoded) {
    MessageDlg(SCouldNotOpenImage(AFileName), TMsgDlgType::Error, mb::OK);
    return false;
  }
  // A picture that filled a placeholder fits the canvas to itself.
  if (fillsPlaceholder) FHost.AutosizeCanvas();
  // The picture that came in is the one selected.
  sel->BeginUpdate();
  try {
    sel->ClearSelection(true);
    sel->AddOrRemoveObject(result, false);
  } catch (...) {
    sel->EndUpdate();
    throw;
  }
  sel->EndUpdate();
  sel->DisplaySelection(TVEKSelectionChangedScope::selChanged, true);
  view->SetAnyChanges(true);
  return true;
}

namespace {

// Whether the object's rectangle lies inside the view area, in what the screen shows.
bool InSight(const TfrmVIEW& view, const TVEKObject& o) {
  const TRectF area = view.View->LocalRect();
  const TRectF r = o.LocalRect();
  for (const TPointF& corner : {r.TopLeft(), TPointF(r.Right, r.Top), r.BottomRight(), TPointF(r.Left, r.Bottom)}) {
    const TPointF p = view.View->AbsoluteToLocal(o.LocalToAbsolute(corner));
    if (p.X < area.Left - 0.5f || p.X > area.Right + 0.5f || p.Y < area.Top - 0.5f || p.Y > area.Bottom + 0.5f)
      return false;
  }
  return true;
}

}  // namespace

// A new picture stays where it landed at the zoom the user chose: the view moves only for a picture out of
// sight, and zooms only to take in one larger than the view.
void TMainInsert::ShowInsertedPicture(TfrmVIEW& view, TVEKObject& picture) {
  if (InSight(view, picture)) return;
  const TRectF area = view.View->LocalRect();
  const Single zoom = view.GetZoom();
  const bool larger = picture.Width() * zoom > area.Width() || picture.Height() * zoom > area.Height();
  view.IntoView(view.Selector, larger, false, true, true);
}

void TMainInsert::InsertImageFromFile(bool Replace, bool ResizePrompt) {
  TfrmVIEW* view = FHost.CurrentView();
  if (!view) return;
  // The file dialog offers what the command can take: any picture, or one like the picture it replaces.
  TFileDialogRequest request;
  request.Title = SOpenPictureTitle();
  const QList<TVEKObject*>& objects = view->Selector->Objects();
  if (!Replace) request.Filter = SPictureFilterAll();
  else if (!objects.isEmpty() && dynamic_cast<TVEKImage*>(objects.first())) request.Filter = SPictureFilterBitmaps();
  else request.Filter = SPictureFilterVector();
  // It opens in the folder of the last picture, or else of the last file opened.
  auto existing = [](const QString& folder) { return !folder.isEmpty() && QDir(folder).exists(); };
  if (existing(Userdata->LastPictureFolder)) request.InitialDir = Userdata->LastPictureFolder;
  else if (existing(Userdata->LastOpenFolder)) request.InitialDir = Userdata->LastOpenFolder;
  // The view takes the focus back whatever happened; a picture that came in is brought into view.
  bool inserted = false;
  auto finish = [&] {
    if (view->CNV) view->CNV->SetFocus();
    if (inserted && view->Selector->Objects().size() == 1) ShowInsertedPicture(*view, *view->Selector->Objects().first());
  };
  try {
    const TFileDialogResult chosen = OpenFileDialog(request);
    if (chosen.Accepted && !chosen.FileName.isEmpty()) {
      Userdata->LastPictureFolder = QFileInfo(chosen.FileName).absolutePath();
      TMemoryStream stream;
      stream.LoadFromFile(chosen.FileName);
      inserted = InsertImage(stream, chosen.FileName, Replace, ResizePrompt);
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

void TMainInsert::PasteImage(bool Replace) {
  IClipboardService* clipboard = ClipboardService();
  if (!clipboard || !clipboard->HasBitmap()) return;
  const QImage picture = clipboard->Bitmap();
  if (picture.isNull()) return;
  // PNG keeps the picture's alpha.
  QByteArray png;
  if (!TBitmapCodecManager::EncodeImage(picture, QStringLiteral(".png"), png)) return;
  TMemoryStream stream(png);
  InsertImage(stream, QStringLiteral("image") + GetImageFileExt(stream), Replace, true);
}

// --- The "Change Image" commands -----------------------------------------------------------------------------

void TMainInsert::actImageModExecute(QObject* sender) {
  TfrmVIEW* view = FHost.CurrentView();
  if (!view) return;
  const QList<TVEKObject*>& selected = view->Selector->SelectedObjects();
  if (selected.size() != 1 || !dynamic_cast<TVEKImage*>(selected.first())) return;
  switch (sender ? WidgetTag(sender) : 0) {
    case 0:
      InsertImageFromFile(true, true);
      break;
    case 1:
      PasteImage(true);
      break;
    case 2:
      ResizeSelectedImage();
      break;
    default:
      break;
  }
}

void TMainInsert::ResizeSelectedImage() {
  TfrmVIEW* view = FHost.CurrentView();
  if (!view) return;
  TVEKSelection* sel = view->Selector;
  const QList<TVEKObject*>& selected = sel->SelectedObjects();
  auto* image = selected.size() == 1 ? dynamic_cast<TVEKImage*>(selected.first()) : nullptr;
  // A picture without pixels has nothing to resize.
  if (!image || image->Bitmap()->IsEmpty() || !image->ImageData() || image->Width() <= 0) return;
  // The size the picture is shown at is what the dialog offers to reduce to.
  const double bw = image->Bitmap()->Width(), bh = image->Bitmap()->Height();
  const double w = image->Width(), h = bh * w / bw;
  TFrmResizeImage dialog;
  dialog.Init(image->Bitmap(), TRectF(0, 0, float(w), float(h)), false);
  if (dialog.Run() != mr::Ok) return;
  const TRectF reduced = dialog.ReducedSize();
  if (!(reduced.Width() < bw || reduced.Height() < bh)) return;
  // The stored picture is scaled as a whole, its crop and its effect regions with it: the shown
  // bitmap has them applied already, and encoding that would crop and apply them a second time.
  TUndoScope step(*sel, TUndoStepType::uChanged, sel->Objects());
  step.Then = [view, sel] {
    view->SetAnyChanges(true);
    sel->DisplaySelection(TVEKSelectionChangedScope::selMoved, false);
  };
  {
    const double fx = RoundedSize(reduced.Width()) / bw, fy = RoundedSize(reduced.Height()) / bh;
    TBitmap picture;
    TMemoryStream* data = image->ImageData();
    data->SetPosition(0);
    picture.LoadFromStream(*data);
    data->SetPosition(0);
    picture.Resize(RoundedSize(picture.Width() * fx), RoundedSize(picture.Height() * fy));
    const QString name = image->ImageName();
    TMemoryStream encoded;
    SaveBitmapToStream(picture, encoded, EncodingName(name));
    const TRectF crop = image->ImageCliprect();
    image->LoadFromStream(encoded, name);
    if (!crop.IsEmpty())
      image->SetImageCliprect(TRectF(float(crop.Left * fx), float(crop.Top * fy), float(crop.Right * fx),
                                     float(crop.Bottom * fy)));
    for (TVEKImageEffect* effect : image->ImageEffects()) {
      TRect& r = effect->EffectBounds;
      r = TRect(int(std::lround(r.Left * fx)), int(std::lround(r.Top * fy)), int(std::lround(r.Right * fx)),
                int(std::lround(r.Bottom * fy)));
    }
    image->RebuildBitmap();
    const float nw = float(image->Bitmap()->Width()), nh = float(image->Bitmap()->Height());
    if (image->Width() > nw)
      image->SetBounds(image->Position().X, image->Position().Y, nw, std::min(image->Height(), nh));
    image->Changed(image);
  }
  step.Close();
}
