/*
 * Collects what a web frame needs: address, title, start time, play button and a poster picture.
 * Init fills the fields from the first selected object or with an example, while FIsUpdating holds
 * back the reactions to its own changes. Typing an address only updates the buttons; leaving the
 * field rewrites a recognised video address to its embed form. Posters that are downloaded,
 * opened, pasted or drawn all go through SetPoster, which keeps name, bytes and preview together,
 * and UpdateControls has to run after it because OK depends on the poster.
 */
#include "editor/dialogs/insert_webframe.h"

#include "editor/dialogs/button_grid_popup.h"
#include "editor/dialogs/kit_guards.h"
#include "editor/dialogs/web_fetch.h"
#include "editor/editing/document_view.h"
#include "editor/editing/selection.h"
#include "editor/shell/build_info.h"
#include "editor/shell/dialog_seams.h"
#include "editor/shell/shell_routines.h"
#include "editor/shell/userdata.h"
#include "engine/model/image.h"
#include "platform/bitmap.h"
#include "platform/clipboard.h"
#include "platform/exception.h"
#include "platform/finally.h"
#include "platform/guarded.h"
#include "platform/input.h"
#include "platform/stream.h"

#include <QBuffer>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimeEdit>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("InsertWebframe", text); }

QString SUnableToLoad() { return Tr("Unable to load video information!"); }
QString SCannotDownload(int status, const QString& url) {
  return Tr("Cannot download content information (error: %1)! Please check if the url \"%2\" is correct.")
      .arg(status)
      .arg(url);
}

constexpr int kPreviewHeight = 120;
constexpr int kLogoSize = 50;
constexpr int kMaxYoutubeId = 64;

bool IsVideo(TVEKWebFrame::TContentType type) {
  return type == TVEKWebFrame::TContentType::Youtube || type == TVEKWebFrame::TContentType::Vimeo;
}

// Accepts 1 to 64 ASCII letters, digits, "-" and "_". The test below 128 is needed because
// isLetterOrNumber also accepts letters such as "é"; EmbedAddress puts the identifier into the
// address without encoding it.
bool IsYoutubeId(const QString& id) {
  if (id.isEmpty() || id.size() > kMaxYoutubeId) return false;
  for (QChar c : id)
    if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'-' && c != u'_') return false;
  return true;
}

bool IsVimeoId(const QString& id) {
  if (id.isEmpty()) return false;
  for (QChar c : id)
    if (c < u'0' || c > u'9') return false;
  return true;
}

// Also encodes ":", "/" and "?", so a whole address can be the value of one query parameter, as
// LoadVideo needs for the video page.
QString Encoded(const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

// Removes the first c and everything after it; a text without c stays as it is.
void CutBefore(QString& text, QChar c) {
  const qsizetype at = text.indexOf(c);
  if (at >= 0) text.truncate(at);
}

// A name part that cannot leave the picture registry's flat namespace, nor hold a format placeholder.
QString SafeNamePart(QString name) {
  // Example of the whole chain: "a..b/c" becomes "a..b_c" and then "a_b_c".
  name.replace(QStringLiteral("%s"), QStringLiteral("_s"));
  name.replace(QLatin1Char('/'), QLatin1Char('_'));
  name.replace(QLatin1Char('\\'), QLatin1Char('_'));
  while (name.contains(QStringLiteral(".."))) name.replace(QStringLiteral(".."), QStringLiteral("_"));
  return name;
}

// Through the codec manager, whose limits also hold for pictures a server sends.
QImage Decode(const QByteArray& bytes) {
  // Empty input and a codec exception both end in a null image, so callers have one failure to
  // test for.
  if (bytes.isEmpty()) return {};
  try {
    return TBitmapCodecManager::DecodeImage(bytes);
  } catch (const Exception&) {
    return {};
  }
}

bool Decodes(const QByteArray& bytes) {
  const QImage image = Decode(bytes);
  return !image.isNull() && image.width() > 0 && image.height() > 0;
}

}  // namespace

TFrmInsertWebframe::TFrmInsertWebframe(QWidget* parent) : TKitDialog(parent), FPosterStream(std::make_unique<TMemoryStream>()) {
  setObjectName(QStringLiteral("FrmInsertWebframe"));
  auto* grid = new QGridLayout(Body());
  imgContentLogo = new QLabel(Body());
  imgContentLogo->setObjectName(QStringLiteral("imgContentLogo"));
  imgContentLogo->setFixedSize(kLogoSize, kLogoSize);
  grid->addWidget(imgContentLogo, 0, 0, 2, 1, Qt::AlignTop);

  auto* lbURL = new QLabel(Tr("Web &URL"), Body());
  edURL = new QLineEdit(Body());
  edURL->setObjectName(QStringLiteral("edURL"));
  lbURL->setBuddy(edURL);
  grid->addWidget(lbURL, 0, 1);
  grid->addWidget(edURL, 0, 2, 1, 3);
  lbStartTime = new QLabel(Tr("&Start At"), Body());
  lbStartTime->setObjectName(QStringLiteral("lbStartTime"));
  edStartTime = new QTimeEdit(Body());
  edStartTime->setObjectName(QStringLiteral("edStartTime"));
  edStartTime->setDisplayFormat(QStringLiteral("mm:ss"));
  edStartTime->setToolTip(Tr("Start video at (mm:ss)"));
  lbStartTime->setBuddy(edStartTime);
  grid->addWidget(lbStartTime, 0, 5);
  grid->addWidget(edStartTime, 0, 6);

  auto* lbTitle = new QLabel(Tr("&Title"), Body());
  edTitle = new QLineEdit(Body());
  edTitle->setObjectName(QStringLiteral("edTitle"));
  lbTitle->setBuddy(edTitle);
  grid->addWidget(lbTitle, 1, 1);
  grid->addWidget(edTitle, 1, 2, 1, 3);
  btnLoad = new QPushButton(Tr("&Load Video"), Body());
  btnLoad->setObjectName(QStringLiteral("btnLoad"));
  grid->addWidget(btnLoad, 1, 5, 1, 2);

  grid->addWidget(new QLabel(Tr("Preview"), Body()), 2, 1, Qt::AlignTop);
  imgPreview = new QLabel(Body());
  imgPreview->setObjectName(QStringLiteral("imgPreview"));
  imgPreview->setFixedHeight(kPreviewHeight);
  // Room for a 16:9 picture at full height: 120 * 16 / 9 is 213 in whole pixels.
  imgPreview->setMinimumWidth(kPreviewHeight * 16 / 9);
  imgPreview->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  grid->addWidget(imgPreview, 2, 2, 1, 3);
  // A child of the preview label and not a grid cell, so the hint lies over the empty preview and
  // takes no space of its own.
  lbSelectPreviewInfo = new QLabel(Tr("Please select a preview image"), imgPreview);
  lbSelectPreviewInfo->setObjectName(QStringLiteral("lbSelectPreviewInfo"));
  lbSelectPreviewInfo->move(8, kPreviewHeight / 2 - 10);
  auto* posterButtons = new QVBoxLayout;
  btnFile = new QPushButton(Tr("From &File..."), Body());
  btnFile->setObjectName(QStringLiteral("btnFile"));
  btnPaste = new QPushButton(Tr("&Paste"), Body());
  btnPaste->setObjectName(QStringLiteral("btnPaste"));
  posterButtons->addWidget(btnFile);
  posterButtons->addWidget(btnPaste);
  posterButtons->addStretch(1);
  grid->addLayout(posterButtons, 2, 5, 1, 2);
  cbPlaybutton = new QCheckBox(Tr("Add Play Button"), Body());
  cbPlaybutton->setObjectName(QStringLiteral("cbPlaybutton"));
  cbPlaybutton->setChecked(true);
  grid->addWidget(cbPlaybutton, 3, 2, 1, 3);
  grid->setColumnStretch(2, 1);
  AddOkCancel();
  SetMinimumClientSize(600, 260);

  edURL->installEventFilter(this);
  ConnectGuarded(edURL, &QLineEdit::textChanged, this, [this] { UpdateControls(); });
  // Passes false so that the time just chosen wins; with true, the old start time still in the
  // address would be read back into the time edit.
  ConnectGuarded(edStartTime, &QTimeEdit::timeChanged, this, [this] {
    if (!FIsUpdating) WriteEmbedAddress(false);
  });
  ConnectGuarded(btnLoad, &QPushButton::clicked, this, [this] { btnLoadClick(); });
  ConnectGuarded(btnFile, &QPushButton::clicked, this, [this] { btnFileClick(); });
  ConnectGuarded(btnPaste, &QPushButton::clicked, this, [this] { btnPasteClick(); });
}

TFrmInsertWebframe::~TFrmInsertWebframe() = default;

QString TFrmInsertWebframe::ContentTypeName(TContentType AContentType) {
  switch (AContentType) {
    case TContentType::Youtube: return Tr("YouTube Video");
    case TContentType::Vimeo: return Tr("Vimeo Video");
    case TContentType::Murvel: return Tr("Vyrelo Presentation");
    case TContentType::Custom: break;
  }
  return Tr("Custom Web Content");
}

// Returns a reference, so the fallback without user data is a static object that outlives the
// call.
const TWebServices& TFrmInsertWebframe::Services() const {
  static const TWebServices defaults;
  return Userdata ? Userdata->WebServices : defaults;
}

void TFrmInsertWebframe::Init(TfrmVIEW* Source, TContentType AContentType) {
  {
    // The guard ends with this block. It must be gone before UpdateControls at the end of Init,
    // which returns at once while FIsUpdating is set and would leave the buttons in their former
    // state.
    TUpdatingGuard updating(FIsUpdating);
    FContentType = AContentType;
    const TWebServices& services = Services();
    QString example;
    switch (AContentType) {
      case TContentType::Youtube: example = services.YoutubeExample; break;
      case TContentType::Vimeo: example = services.VimeoExample; break;
      case TContentType::Murvel: example = services.MurvelExample; break;
      case TContentType::Custom:
        example = services.CustomExample.isEmpty() ? ZorbixHomePage() : services.CustomExample;
        break;
    }
    edURL->setPlaceholderText(example);
    // The enum's number is part of the resource name, so renumbering TContentType would pick other
    // logos.
    const QImage logo = ResourceImage(QStringLiteral("IMGCONTENTLOGO_%1").arg(int(AContentType)));
    imgContentLogo->setPixmap(logo.isNull() ? QPixmap()
                                            : QPixmap::fromImage(logo.scaled(kLogoSize, kLogoSize, Qt::KeepAspectRatio,
                                                                             Qt::SmoothTransformation)));
    const bool video = IsVideo(AContentType);
    SetHelpContext(this, video ? 940 : AContentType == TContentType::Murvel ? 950 : 960);
    // Without a start time the address takes the time edit's place.
    lbStartTime->setVisible(video);
    edStartTime->setVisible(video);
    auto* grid = static_cast<QGridLayout*>(Body()->layout());
    // Adding the edit again moves it to its new span: columns 2 to 4 beside the time edit for a
    // video, 2 to 6 otherwise.
    grid->addWidget(edURL, 0, 2, 1, video ? 3 : 5);
    TVEKObject* frame = Source && Source->Selector && !Source->Selector->Objects().isEmpty()
                            ? Source->Selector->Objects().first()
                            : nullptr;
    if (frame) {
      edURL->setText(frame->Href());
      edStartTime->setTime(QTime(0, 0).addSecs(ExtractTime(frame->Href())));
      edTitle->setText(frame->HrefTitle());
      cbPlaybutton->setChecked(frame->HtmlClasses().toLower().contains(QStringLiteral("playbutton")));
      // The selected object need not be an image; the cast then gives null and the poster starts
      // empty, while address and title are still taken over.
      auto* image = dynamic_cast<TVEKCustomImage*>(frame);
      const QByteArray bytes = image && image->ImageData() ? image->ImageData()->Bytes() : QByteArray();
      SetPoster(image ? image->ImageName() : QString(), bytes);
      setWindowTitle(Tr("Edit %1").arg(ContentTypeName(AContentType)));
    } else {
      // The example becomes real text, selected below so that typing replaces it. OK still stays
      // disabled, because the poster is empty.
      edURL->setText(example);
      edStartTime->setTime(QTime(0, 0));
      edTitle->clear();
      cbPlaybutton->setChecked(true);
      SetPoster(QString(), QByteArray());
      setWindowTitle(Tr("Insert %1").arg(ContentTypeName(AContentType)));
    }
    edURL->selectAll();
    btnPaste->setEnabled(ClipboardService() && ClipboardService()->HasBitmap());
  }
  FitLayout();
  UpdateControls();
}

// Searches a lower-case copy but cuts from the original, since the case of an identifier matters.
// With the first marker found, "watch?v=aB_1&t=30" yields "aB_1&t=30" and after the cuts "aB_1".
// Without a marker, or with characters an identifier cannot have, the result is empty, which the
// callers take as "no video here".
QString TFrmInsertWebframe::ExtractID(const QString& Url) const {
  const QString lower = Url.toLower();
  QString id;
  auto after = [&](const QString& marker) -> bool {
    const qsizetype at = lower.indexOf(marker.toLower());
    if (at < 0) return false;
    id = Url.mid(at + marker.size());
    return true;
  };
  const TWebServices& services = Services();
  switch (FContentType) {
    case TContentType::Youtube:
      for (const QString& marker : {QStringLiteral("v="), services.YoutubeShortHostName + QLatin1Char('/'),
                                    QStringLiteral("/embed/"), QStringLiteral("/v/"), QStringLiteral("/live/")})
        if (after(marker)) break;
      CutBefore(id, u'?');
      CutBefore(id, u'&');
      return IsYoutubeId(id) ? id : QString();
    case TContentType::Vimeo:
      // The longer marker has to come first: the short one would also match a player address and
      // leave "video/123", which is not all digits and would be refused.
      if (!after(services.VimeoHostName + QStringLiteral("/video/"))) after(services.VimeoHostName + QLatin1Char('/'));
      CutBefore(id, u'?');
      CutBefore(id, u'#');
      return IsVimeoId(id) ? id : QString();
    default:
      return QString();
  }
}

int TFrmInsertWebframe::ExtractTime(const QString& Url) const {
  const QString lower = Url.toLower();
  QString part;
  qsizetype skip = 0;
  // The forms "?t=90", "&t=90" and "&start=90" are all brought to "start=90", so skipping 6
  // characters leaves "90".
  if (FContentType == TContentType::Youtube) {
    qsizetype at = lower.indexOf(QStringLiteral("?t="));
    if (at < 0) at = lower.indexOf(QStringLiteral("&t="));
    if (at < 0) at = lower.indexOf(QStringLiteral("&start="));
    if (at < 0) return 0;
    part = lower.mid(at + 1);
    if (part.startsWith(QStringLiteral("t="))) part = QStringLiteral("start=") + part.mid(2);
    CutBefore(part, u'&');
    skip = 6;
  } else if (FContentType == TContentType::Vimeo) {
    // For "#t=90s" the cut at "s" leaves "#t=90", and skipping 3 characters leaves "90".
    const qsizetype at = lower.indexOf(QStringLiteral("#t="));
    if (at < 0) return 0;
    part = lower.mid(at);
    CutBefore(part, u'&');
    CutBefore(part, u'?');
    CutBefore(part, u's');
    skip = 3;
  } else {
    return 0;
  }
  bool ok = false;
  // Text that is no plain number counts as no start time. A value of 100000 is limited to 86399,
  // which is 23:59:59; beyond that addSecs would wrap past midnight.
  const int seconds = part.mid(skip).toInt(&ok);
  // The time edit holds one day.
  return ok ? std::clamp(seconds, 0, 24 * 3600 - 1) : 0;
}

// Builds the address from the identifier and the time edit; 1 minute 30 gives "&start=90" or
// "&#t=90s". ExtractID and ExtractTime can read both forms again, so rewriting an address that is
// already rewritten changes nothing. The identifier is not checked here; WriteEmbedAddress does
// that before calling.
QString TFrmInsertWebframe::EmbedAddress() const {
  const QTime t = edStartTime->time();
  const int start = t.hour() * 3600 + t.minute() * 60 + t.second();
  const QString id = ExtractID(edURL->text());
  const TWebServices& services = Services();
  if (FContentType == TContentType::Youtube) {
    QString url = services.YoutubeEmbedHost + QStringLiteral("/embed/") + id + QStringLiteral("?autoplay=1");
    if (start > 0) url += QStringLiteral("&start=%1").arg(start);
    return url;
  }
  if (FContentType == TContentType::Vimeo) {
    QString url = services.VimeoPlayerHost + QStringLiteral("/video/") + id + QStringLiteral("?autoplay=1");
    if (start > 0) url += QStringLiteral("&#t=%1s").arg(start);
    return url;
  }
  return edURL->text();
}

void TFrmInsertWebframe::WriteEmbedAddress(bool TakeTime) {
  if (FIsUpdating || !IsVideo(FContentType)) return;
  // An address without an identifier stays as typed, so that the user can correct it.
  if (ExtractID(edURL->text()).isEmpty()) return;
  // A start time in the pasted address moves into the time edit.
  if (const int start = TakeTime ? ExtractTime(edURL->text()) : 0; start > 0) {
    // Without the guard, setting the time would fire timeChanged and rewrite the address from
    // within this method.
    TUpdatingGuard updating(FIsUpdating);
    edStartTime->setTime(QTime(0, 0).addSecs(start));
  }
  const QString url = EmbedAddress();
  // Setting the same text again would still clear the edit's undo history and move the cursor, so
  // it is skipped.
  if (url != edURL->text()) edURL->setText(url);
}

// Derives the picture's address from the page's: "/show/deck.html?x=1" loses its query and its
// extension and becomes "/show/deck/preview.jpg"; "/show/deck/" gives the same result.
QString TFrmInsertWebframe::PreviewAddress(const QString& Url) {
  QString page = Url;
  CutBefore(page, u'?');
  if (page.isEmpty()) return QString();
  // The extension of the page's own name only: a host name has dots too.
  const qsizetype scheme = page.indexOf(QStringLiteral("://"));
  // Searching starts after "://", so those slashes are not taken for the path. An address with
  // only a host gives -1, and the dots of the host name are then left alone.
  const qsizetype pathStart = scheme >= 0 ? page.indexOf(QLatin1Char('/'), scheme + 3) : 0;
  const qsizetype slash = page.lastIndexOf(QLatin1Char('/'));
  const qsizetype dot = page.lastIndexOf(QLatin1Char('.'));
  if (pathStart >= 0 && slash >= pathStart && dot > slash) page.truncate(dot);
  while (page.endsWith(QLatin1Char('/'))) page.chop(1);
  return page + QStringLiteral("/preview.jpg");
}

QString TFrmInsertWebframe::GetPosterImageName() const {
  switch (FContentType) {
    case TContentType::Youtube: return QStringLiteral("youtube$poster%s.jpg");
    case TContentType::Vimeo: return QStringLiteral("vimeo$poster%s.jpg");
    case TContentType::Murvel: return QStringLiteral("vyrelo$poster%s.jpg");
    case TContentType::Custom: break;
  }
  return QStringLiteral("%s.jpg");
}

// Fills the type's pattern and then swaps its extension: "intro.v2" with ".png" in "%s.jpg" gives
// "intro.v2.jpg" and then "intro.v2.png", as only the part after the last dot goes. The second
// SafeNamePart covers the extension and a ".." that arises where the two parts meet.
QString TFrmInsertWebframe::PosterNameFor(const QString& BaseName, const QString& Extension) const {
  QString name = GetPosterImageName();
  if (!name.contains(QStringLiteral("%s"))) return name;
  name.replace(QStringLiteral("%s"), SafeNamePart(BaseName));
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  return SafeNamePart((dot >= 0 ? name.left(dot) : name) + Extension);
}

bool TFrmInsertWebframe::PosterDecodes() const { return Decodes(PosterBytes()); }

// The one place that decides about Load and OK; custom content has no Load, so its poster comes
// from a file or the clipboard. This runs at each change of the address, and the poster is decoded
// last in the condition, so the costly test is skipped when a cheaper one has already failed.
void TFrmInsertWebframe::UpdateControls() {
  if (FIsUpdating || !OkButton()) return;
  const QString url = edURL->text().trimmed();
  bool load = false, address = false;
  switch (FContentType) {
    case TContentType::Youtube:
    case TContentType::Vimeo: load = address = !ExtractID(url).isEmpty(); break;
    case TContentType::Murvel: load = address = !url.isEmpty(); break;
    case TContentType::Custom: address = !url.isEmpty(); break;
  }
  btnLoad->setEnabled(load);
  // A poster that does not decode has no width to size the frame by.
  OkButton()->setEnabled(address && !FPosterImage.isEmpty() && FPosterStream->Size() > 0 && PosterDecodes());
}

void TFrmInsertWebframe::ShowPreview(const QByteArray& Bytes) {
  const QImage image = Decode(Bytes);
  if (image.isNull() || image.width() == 0 || image.height() == 0) {
    imgPreview->setPixmap(QPixmap());
  } else {
    const int h = imgPreview->height();
    // Height is fixed and width follows the picture: 640 x 360 at height 120 gives 213. A picture
    // wider than the title field is squeezed to that width. The lower limit of 1 below keeps a
    // very narrow picture from being scaled to nothing.
    const int w = int(std::lround(std::min(double(edTitle->width()), double(h) / image.height() * image.width())));
    imgPreview->setPixmap(QPixmap::fromImage(image.scaled(std::max(w, 1), h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
  }
  const QPixmap shown = imgPreview->pixmap();
  lbSelectPreviewInfo->setVisible(shown.isNull() || shown.width() == 0);
}

// An error status, a body that is no picture and an exception all give empty bytes without a
// message, so that LoadVideo can go on to its second address.
QByteArray TFrmInsertWebframe::FetchPicture(const QString& Url) const {
  try {
    const TWebResponse response = WebGet(Url, kWebPictureMaxBytes, Services().RequestTimeout);
    if (response.StatusCode < 400 && Decodes(response.Body)) return response.Body;
  } catch (const Exception&) {
  }
  return QByteArray();
}

// A failed download clears the poster instead of keeping the former one, which could belong to
// another video; OK is then disabled by UpdateControls.
void TFrmInsertWebframe::TakeDownloadedPoster(const QByteArray& Bytes, const QString& Name) {
  if (Bytes.isEmpty() || !Decodes(Bytes)) SetPoster(QString(), QByteArray());
  else SetPoster(Name, Bytes);
}

void TFrmInsertWebframe::LoadVideo() {
  const QString id = ExtractID(edURL->text());
  if (id.isEmpty()) return;
  const TWebServices& services = Services();
  const bool youtube = FContentType == TContentType::Youtube;
  const QString info =
      youtube ? services.YoutubeInfoHost + QStringLiteral("/oembed?url=") +
                    Encoded(services.YoutubeHost + QStringLiteral("/watch?v=") + id) + QStringLiteral("&format=xml")
              : services.VimeoInfoHost + QStringLiteral("/api/v2/video/") + Encoded(id) + QStringLiteral(".xml");
  try {
    const TWebResponse response = WebGet(info, kWebInfoMaxBytes, services.RequestTimeout);
    if (response.StatusCode >= 400) {
      MessageDlg(SCannotDownload(response.StatusCode, edURL->text()), TMsgDlgType::Error, mb::OK);
      return;
    }
    // YouTube's thumbnail address follows from the identifier, and the one in the info is the
    // reserve. For Vimeo the info is the only source, so it becomes the first address below.
    QString first = youtube ? services.YoutubeThumbnailHost + QStringLiteral("/vi/") + Encoded(id) + QStringLiteral("/0.jpg")
                            : QString();
    QString second;
    if (!response.Body.isEmpty()) {
      const TWebInfo read = ReadWebInfo(response.Body, youtube ? "thumbnail_url" : "thumbnail_large");
      // A title the user typed is replaced only when the answer contains one.
      if (read.HasTitle) edTitle->setText(read.Title);
      if (youtube) second = read.Thumbnail;
      else first = read.Thumbnail;
    }
    QByteArray poster = first.isEmpty() ? QByteArray() : FetchPicture(first);
    if (poster.isEmpty() && !second.isEmpty()) poster = FetchPicture(second);
    TakeDownloadedPoster(poster, PosterNameFor(id, QStringLiteral(".jpg")));
  } catch (const Exception& e) {
    MessageDlg(SUnableToLoad() + QStringLiteral("\n\n") + e.Message(), TMsgDlgType::Error, mb::OK);
  }
}

void TFrmInsertWebframe::LoadPresentation() {
  const QString preview = PreviewAddress(edURL->text().trimmed());
  if (preview.isEmpty()) return;
  try {
    const TWebResponse response = WebGet(preview, kWebPictureMaxBytes, Services().RequestTimeout);
    if (response.StatusCode >= 400) {
      MessageDlg(SCannotDownload(response.StatusCode, edURL->text()), TMsgDlgType::Error, mb::OK);
      return;
    }
    // The poster is named after the presentation's page.
    const QString folder = preview.left(preview.lastIndexOf(QLatin1Char('/')));
    QString page = QUrl(folder).fileName();
    // An address with nothing but a host has no page name, so a fixed one keeps the poster's name
    // from being empty.
    if (page.isEmpty()) page = QStringLiteral("preview");
    TakeDownloadedPoster(response.Body, PosterNameFor(page, QStringLiteral(".jpg")));
  } catch (const Exception& e) {
    MessageDlg(SUnableToLoad() + QLatin1Char('\n') + preview + QStringLiteral("\n\n") + e.Message(), TMsgDlgType::Error,
               mb::OK);
  }
}

void TFrmInsertWebframe::btnLoadClick() {
  if (!btnLoad->isEnabled()) return;
  SetMouseCursor(cursors::crHourGlass);
  // Restores the cursor however the method is left, also by an exception.
  TFinally restore([] { SetMouseCursor(cursors::crDefault); });
  if (IsVideo(FContentType)) LoadVideo();
  else if (FContentType == TContentType::Murvel) LoadPresentation();
  UpdateControls();
}

// True means that the file could be opened, not that it holds a usable picture; undecodable bytes
// are stored too, and UpdateControls then keeps OK disabled. The bytes are taken as they are,
// without encoding them again, so the name keeps the file's own extension.
bool TFrmInsertWebframe::LoadPosterFromFile(const QString& FileName) {
  QFile file(FileName);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = file.readAll();
  const QFileInfo info(FileName);
  const QString extension = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
  SetPoster(PosterNameFor(info.completeBaseName(), extension), bytes);
  UpdateControls();
  return true;
}

void TFrmInsertWebframe::DrawPlaceholderPoster() {
  QImage poster(640, 360, QImage::Format_RGB32);
  QPainter p(&poster);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient shade(0, 0, 0, 360);
  shade.setColorAt(0, QColor(0x3A, 0x3F, 0x46));
  shade.setColorAt(1, QColor(0x1E, 0x21, 0x25));
  p.fillRect(poster.rect(), shade);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 60));
  p.drawEllipse(QPointF(320, 180), 70, 70);
  QPainterPath mark;
  mark.moveTo(295, 140);
  mark.lineTo(360, 180);
  mark.lineTo(295, 220);
  mark.closeSubpath();
  p.setBrush(Qt::white);
  p.drawPath(mark);
  // Painting has to be finished before the encoder reads the image.
  p.end();
  QByteArray bytes;
  QString extension = QStringLiteral(".jpg");
  if (!TBitmapCodecManager::EncodeImage(poster, extension, bytes)) {
    // The extension changes together with the format, so the poster's name matches its bytes.
    extension = QStringLiteral(".png");
    TBitmapCodecManager::EncodeImage(poster, extension, bytes);
  }
  SetPoster(PosterNameFor(QStringLiteral("placeholder"), extension), bytes);
  UpdateControls();
}

void TFrmInsertWebframe::btnFileClick() {
  TFileDialogRequest request;
  request.Title = Tr("Open Picture");
  request.Filter = Tr("Images|*.png;*.jpg;*.jpeg;*.jpe;*.gif;*.bmp");
  if (Userdata) {
    if (!Userdata->LastPictureFolder.isEmpty() && QDir(Userdata->LastPictureFolder).exists())
      request.InitialDir = Userdata->LastPictureFolder;
    else if (!Userdata->LastOpenFolder.isEmpty() && QDir(Userdata->LastOpenFolder).exists())
      request.InitialDir = Userdata->LastOpenFolder;
  }
  const TFileDialogResult result = OpenFileDialog(request);
  if (!result.Accepted || result.FileName.isEmpty()) return;
  // Remembered before loading, so the next dialog starts in this folder even if the file cannot be
  // opened.
  if (Userdata) Userdata->LastPictureFolder = QFileInfo(result.FileName).absolutePath();
  LoadPosterFromFile(result.FileName);
}

void TFrmInsertWebframe::btnPasteClick() {
  IClipboardService* clipboard = ClipboardService();
  // Asked again here because the clipboard may have changed since the button was enabled.
  if (!clipboard || !clipboard->HasBitmap()) return;
  QByteArray bytes;
  // JPEG has no alpha: what is transparent becomes white.
  QImage picture(clipboard->Bitmap().size(), QImage::Format_RGB32);
  picture.fill(Qt::white);
  // The temporary painter ends with this statement, so the picture is complete when it is encoded.
  QPainter(&picture).drawImage(0, 0, clipboard->Bitmap());
  if (!TBitmapCodecManager::EncodeImage(picture, QStringLiteral(".jpg"), bytes)) return;
  SetPoster(PosterNameFor(QStringLiteral("clipboard"), QStringLiteral(".jpg")), bytes);
  UpdateControls();
}

bool TFrmInsertWebframe::eventFilter(QObject* watched, QEvent* event) {
  // The only call that takes the time from the address. The event still goes on to the base class,
  // so the edit handles its loss of focus as usual.
  if (watched == edURL && event->type() == QEvent::FocusOut) WriteEmbedAddress(true);
  return TKitDialog::eventFilter(watched, event);
}

// Another program may have changed the clipboard while this window was inactive, so Paste is
// checked again when it becomes active.
void TFrmInsertWebframe::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && isActiveWindow())
    btnPaste->setEnabled(ClipboardService() && ClipboardService()->HasBitmap());
  TKitDialog::changeEvent(event);
}

// Replaces name, bytes and preview in one step, so they cannot describe different pictures. The
// buttons are left to the caller, as Init calls this while updates are held back.
void TFrmInsertWebframe::SetPoster(const QString& Name, const QByteArray& Bytes) {
  FPosterImage = Name;
  FPosterStream->SetBytes(Bytes);
  ShowPreview(Bytes);
}

QByteArray TFrmInsertWebframe::PosterBytes() const { return FPosterStream->Bytes(); }
