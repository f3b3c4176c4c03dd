// The share command: the share dialog, then the current picture in the chosen form on the clipboard, in a
// file the user names or in a new temporary file, opened afterwards or announced by the notice.

#include "tools/editor/share.h"

#include "editor/dialogs/share.h"
#include "editor/dialogs/share_temp_info.h"
#include "editor/dialogs/thumbnail_grid.h"
#include "editor/editing/document_view.h"
#include "editor/editing/undo_file.h"
#include "editor/shell/clipboard_formats.h"
#include "editor/shell/dialog_seams.h"
#include "editor/shell/share_output.h"
#include "editor/shell/shell_routines.h"
#include "editor/shell/userdata.h"
#include "engine/format/project_writer.h"
#include "engine/model/canvas.h"
#include "engine/model/canvas_config.h"
#include "platform/bitmap.h"
#include "platform/clipboard.h"
#include "platform/exception.h"
#include "platform/file_names.h"
#include "platform/finally.h"
#include "platform/guarded.h"
#include "platform/input.h"
#include "platform/stream.h"
#include "platform/string_list.h"
#include "tools/editor/clipboard_transfer.h"
#include "tools/editor/share_messages.h"
#include "tools/editor/tabs_messages.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QToolButton>

#include <exception>

namespace {

enum TShareDestination : int { kToClipboard = 0, kToFile = 1, kToTemp = 2 };

const QString kRtfMime = QStringLiteral("text/rtf");
const QString kRtfAppMime = QStringLiteral("application/rtf");

QString NameOnly(const QString& fileName) { return QFileInfo(fileName).fileName(); }

// The content of one form; for the help-authoring form also its XML.
struct TShareContent {
  QByteArray Bytes;
  QString Xml;
};

// Builds the form; false when the picture, the RTF, HTML or XML could not be made. What the SVG exporter
// raises goes on to the caller.
bool BuildContent(TVEKCanvas* canvas, int format, int destination, const QString& shareName, const QString& xmlName,
                  bool scaleToPageWidth, bool numberingTable, TShareContent& content) {
  if (format == int(TShareFormat::Svg)) {
    // A file carries the byte-order mark and the declaration; the clipboard starts at the root element.
    return WriteShareSvg(canvas, false, true, destination != kToClipboard, content.Bytes);
  }
  try {
    switch (TShareFormat(format)) {
      case TShareFormat::Png:
      case TShareFormat::Jpg:
      case TShareFormat::Bmp: {
        TMemoryStream picture;
        TVEKWriter writer(canvas);
        if (!writer.SaveToBitmap(picture, shareName, 0)) return false;
        content.Bytes = picture.Bytes();
        return true;
      }
      case TShareFormat::Rtf:
        content.Bytes = BuildShareRtf(canvas, numberingTable);
        return true;
      case TShareFormat::Html:
        content.Bytes = BuildShareHtml(canvas, scaleToPageWidth, numberingTable);
        return true;
      case TShareFormat::Wx: {
        TMemoryStream archive;
        {
          TVEKWriter writer(canvas);
          if (!writer.SaveToStream(archive, nullptr)) return false;
        }
        content.Bytes = archive.Bytes();
        content.Xml = BuildShareWx(canvas, xmlName, content.Bytes, scaleToPageWidth, numberingTable);
        return true;
      }
      case TShareFormat::Svg:
        break;
    }
  } catch (const Exception&) {
    return false;
  } catch (const std::exception&) {
    return false;
  }
  return false;
}

void RegisterFormats(IClipboardService& clipboard, const QStringList& formats) {
  for (const QString& format : formats) clipboard.RegisterFormat(format);
}

// The content on the clipboard in the form's own formats; nothing without a clipboard.
void DeliverToClipboard(int format, const TShareContent& content) {
  IClipboardService* clipboard = ClipboardService();
  if (!clipboard) return;
  switch (TShareFormat(format)) {
    case TShareFormat::Png: {
      TMemoryStream png(content.Bytes);
      CopyBitmapToClipboard(png);
      break;
    }
    case TShareFormat::Jpg:
    case TShareFormat::Bmp: {
      TClipboardData data;
      data.Bitmap = TBitmapCodecManager::DecodeImage(content.Bytes);
      clipboard->SetData(data);
      break;
    }
    case TShareFormat::Svg:
      RegisterFormats(*clipboard, {TClipboardMime::Svg});
      clipboard->SetFormat(TClipboardMime::Svg, content.Bytes);
      break;
    case TShareFormat::Rtf: {
      // Word processors here ask for either name.
      RegisterFormats(*clipboard, {kRtfMime, kRtfAppMime});
      TClipboardData data;
      data.Formats.emplace_back(kRtfMime, content.Bytes);
      data.Formats.emplace_back(kRtfAppMime, content.Bytes);
      clipboard->SetData(data);
      break;
    }
    case TShareFormat::Html: {
      // The page as HTML for programs that paste formatted text, and as its source for plain text editors.
      TClipboardData data;
      data.Text = QString::fromUtf8(content.Bytes);
      data.Html = data.Text;
      clipboard->SetData(data);
      break;
    }
    case TShareFormat::Wx:
      clipboard->SetText(content.Xml);
      break;
  }
}

// The file the user names for the share; empty when the dialog or the overwrite question says no.
QString AskShareFile(const QString& shareName, const QString& ext) {
  TFileDialogRequest request;
  request.FileName = NameOnly(shareName);
  request.InitialDir = Userdata->ShareFolder;
  request.Filter = QStringLiteral("*%1|*%1").arg(ext);
  request.DefaultExt = ext.mid(1);
  const TFileDialogResult answer = SaveFileDialog(request);
  if (!answer.Accepted || answer.FileName.isEmpty()) return {};
  const QString path = ChangeFileExt(answer.FileName, ext);
  Userdata->ShareFolder = QFileInfo(path).absolutePath();
  if (QFileInfo::exists(path) &&
      MessageDlg(SFileExistsOverwrite(path), TMsgDlgType::Confirmation, mb::Yes | mb::No) != mr::Yes)
    return {};
  return path;
}

}  // namespace

void TMainShare::Run() {
  // The dialog opens with the choices of the last share.
  TFrmShare dialog;
  const std::pair<QCheckBox*, bool> boxes[] = {{dialog.cbShareScaleImage, Userdata->ShareScaleImage},
                                               {dialog.cbShareNumberingTable, Userdata->ShareNumberingTable},
                                               {dialog.cbOpenExternal, Userdata->ShareOpen}};
  for (const auto& [box, value] : boxes) {
    box->setChecked(value);
    SetWidgetTag(box, value ? 1 : 0);
  }
  // The format shared last is chosen again, and the dialog shows what it allows.
  const int stored = ShareFormatIndex(Userdata->ShareFormat);
  if (stored >= 0) dialog.lbShareAs->SetItemIndex(stored);
  if (dialog.ChosenIndex() >= 0) dialog.lbShareAsItemClick(dialog.ChosenIndex());
  // Nothing is shared when the dialog is cancelled or no format is chosen.
  const int destination = dialog.DestinationOf(ShowModal(&dialog));
  const int format = dialog.ChosenIndex();
  if (destination < 0 || format < 0) return;
  // Only the options the chosen format allows are remembered.
  if (dialog.cbShareScaleImage->isEnabled()) Userdata->ShareScaleImage = dialog.cbShareScaleImage->isChecked();
  if (dialog.cbShareNumberingTable->isEnabled())
    Userdata->ShareNumberingTable = dialog.cbShareNumberingTable->isChecked();
  if (dialog.cbOpenExternal->isEnabled()) Userdata->ShareOpen = dialog.cbOpenExternal->isChecked();
  Userdata->ShareFormat = ShareFormatName(format);
  // Share with the choices just stored.
  ShareAs(format, destination, Userdata->ShareScaleImage, Userdata->ShareNumberingTable, Userdata->ShareOpen);
}

void TMainShare::ShareAs(int AFormatIndex, int ADestination, bool AScaleToPageWidth, bool ANumberingTable,
                         bool AOpenAfterwards) {
  TfrmVIEW* view = FHost.CurrentView();
  if (!view || AFormatIndex < 0 || AFormatIndex >= kShareFormatCount) return;
  if (ADestination != kToClipboard && ADestination != kToFile && ADestination != kToTemp) return;
  TVEKCanvas* canvas = view->CNV;
  // A canvas that fits itself to its objects on save does so before it is shared.
  if (canvas->Config()->AutosizeOnSave && view->AnyChanges()) FHost.AutosizeCanvas();
  // The names the shared file and its companion files take.
  const QString documentName = NameOnly(view->Filename());
  const QString ext = ShareFormatExt(AFormatIndex);
  const QString shareName = ShareFileNameOf(view->Filename(), AFormatIndex);
  QString xmlName = shareName;
  if (xmlName.compare(ChangeFileExt(SUntitledDocument(), ShareFormatExt(int(TShareFormat::Wx))), Qt::CaseInsensitive) == 0)
    xmlName = MakeShareFileName(ShareFormatExt(int(TShareFormat::Wx)));
  // Build what is shared, with the hourglass shown while it takes.
  TShareContent content;
  {
    SetMouseCursor(cursors::crHourGlass);
    TFinally cursor([] { SetMouseCursor(cursors::crDefault); });
    if (!BuildContent(canvas, AFormatIndex, ADestination, shareName, xmlName, AScaleToPageWidth, ANumberingTable,
                      content)) {
      MessageDlg(SUnableToShare(documentName), TMsgDlgType::Error, mb::OK);
      return;
    }
  }
  // Deliver it: onto the clipboard, into a file the user chooses, or into a temporary file.
  if (ADestination == kToClipboard) {
    DeliverToClipboard(AFormatIndex, content);
    return;
  }
  QString path;
  try {
    if (ADestination == kToFile) {
      path = AskShareFile(shareName, ext);
      if (path.isEmpty()) return;
      TMemoryStream(content.Bytes).SaveToFile(path);
    } else {
      path = WriteNewShareFile(PrivateTempFolder(), MakeShareFileName(ext), content.Bytes);
      // Listed at once, so that the file goes with its tab whatever happens next.
      view->TemporaryFiles().Add(path);
    }
  } catch (const Exception&) {
    MessageDlg(SUnableToShare(documentName), TMsgDlgType::Error, mb::OK);
    return;
  }
  if (ClipboardService()) CopyFileToClipboard(path);
  // Open the shared file when asked to.
  if (AOpenAfterwards) {
    if (AFormatIndex == int(TShareFormat::Svg)) OpenInBrowser(path);
    else if (AFormatIndex != int(TShareFormat::Wx)) ShellOpen(path);
    return;
  }
  // A temporary file is told about, since nothing else shows where it went.
  if (ADestination == kToTemp) {
    TFrmShareTempInfo notice;
    notice.Init(path, documentName, TFrmShare::TilePicture(AFormatIndex));
    ShowModal(&notice);
  }
}

TMainShare::TMainShare(QObject* parent, TShareHost host) : QObject(parent), FHost(std::move(host)) {}

void TMainShare::AttachButton(QToolButton* button) {
  if (!button) return;
  button->setToolTip(SShareHint());
  ConnectGuarded(button, &QToolButton::clicked, this, [this] { Run(); });
}
