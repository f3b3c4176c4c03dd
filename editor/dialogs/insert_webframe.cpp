#include "editor/dialogs/insert_webframe.h"

#include "editor/dialogs/kit_guards.h"
#include "editor/editing/document_view.h"
#include "editor/editing/selection.h"
#include "editor/shell/dialog_seams.h"
#include "editor/shell/shell_routines.h"
#include "editor/shell/userdata.h"
#include "engine/model/image.h"
#include "platform/resource_strings.h"
#include "platform/stream.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("InsertWebframe", text); }

constexpr int kPreviewHeight = 120;
constexpr int kLogoSize = 50;

// The example address the field starts with, by content type.
QString ExampleAddress(TVEKWebFrame::TContentType type) {
  switch (type) {
    case TVEKWebFrame::TContentType::Youtube: return QStringLiteral("https://www.youtube.com/watch?v=");
    case TVEKWebFrame::TContentType::Vimeo: return QStringLiteral("https://vimeo.com/");
    case TVEKWebFrame::TContentType::Murvel: return QStringLiteral("https://www.example.com/presentation/show.html");
    case TVEKWebFrame::TContentType::Custom: break;
  }
  return QStringLiteral("https://www.example.com/");
}

// A small sign of the content type: its colour with the type's initial.
QPixmap ContentLogo(TVEKWebFrame::TContentType type) {
  static const QColor kColors[] = {QColor(0xE5, 0x48, 0x4D), QColor(0x1A, 0xB7, 0xEA), QColor(0x2D, 0x7F, 0xF0),
                                   QColor(0x5A, 0x5F, 0x66)};
  QPixmap logo(kLogoSize, kLogoSize);
  logo.fill(Qt::transparent);
  QPainter p(&logo);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(kColors[int(type) & 3]);
  p.drawRoundedRect(QRectF(2, 2, kLogoSize - 4, kLogoSize - 4), 8, 8);
  // The play mark.
  QPainterPath mark;
  mark.moveTo(19, 15);
  mark.lineTo(36, 25);
  mark.lineTo(19, 35);
  mark.closeSubpath();
  p.setBrush(Qt::white);
  p.drawPath(mark);
  return logo;
}

QImage Decode(const QByteArray& bytes) { return bytes.isEmpty() ? QImage() : QImage::fromData(bytes); }

}  // namespace

TFrmInsertWebframe::TFrmInsertWebframe(QWidget* parent) : TKitDialog(parent), FPosterStream(std::make_unique<TMemoryStream>()) {
  setObjectName(QStringLiteral("FrmInsertWebframe"));
  auto* column = new QVBoxLayout(Body());
  auto* top = new QHBoxLayout;
  imgContentLogo = new QLabel(Body());
  imgContentLogo->setObjectName(QStringLiteral("imgContentLogo"));
  imgContentLogo->setFixedSize(kLogoSize, kLogoSize);
  top->addWidget(imgContentLogo, 0, Qt::AlignTop);
  auto* form = new QFormLayout;
  edURL = new QLineEdit(Body());
  edURL->setObjectName(QStringLiteral("edURL"));
  edTitle = new QLineEdit(Body());
  edTitle->setObjectName(QStringLiteral("edTitle"));
  form->addRow(Tr("Web &URL"), edURL);
  form->addRow(Tr("&Title"), edTitle);
  top->addLayout(form, 1);
  column->addLayout(top);

  auto* previewRow = new QHBoxLayout;
  auto* previewColumn = new QVBoxLayout;
  previewColumn->addWidget(new QLabel(Tr("Preview"), Body()));
  imgPreview = new QLabel(Body());
  imgPreview->setObjectName(QStringLiteral("imgPreview"));
  imgPreview->setFixedHeight(kPreviewHeight);
  imgPreview->setMinimumWidth(kPreviewHeight * 16 / 9);
  imgPreview->setFrameShape(QFrame::StyledPanel);
  previewColumn->addWidget(imgPreview);
  lbSelectPreviewInfo = new QLabel(Tr("Please select a preview image"), Body());
  lbSelectPreviewInfo->setObjectName(QStringLiteral("lbSelectPreviewInfo"));
  previewColumn->addWidget(lbSelectPreviewInfo);
  previewRow->addLayout(previewColumn, 1);
  auto* buttons = new QVBoxLayout;
  btnFile = new QPushButton(Tr("From &File..."), Body());
  btnFile->setObjectName(QStringLiteral("btnFile"));
  btnPlaceholder = new QPushButton(Tr("&Placeholder"), Body());
  btnPlaceholder->setObjectName(QStringLiteral("btnPlaceholder"));
  buttons->addWidget(btnFile);
  buttons->addWidget(btnPlaceholder);
  buttons->addStretch(1);
  previewRow->addLayout(buttons);
  column->addLayout(previewRow);
  cbPlaybutton = new QCheckBox(Tr("Add Play Button"), Body());
  cbPlaybutton->setObjectName(QStringLiteral("cbPlaybutton"));
  cbPlaybutton->setChecked(true);
  column->addWidget(cbPlaybutton);
  AddOkCancel();
  SetMinimumClientSize(520, 300);

  connect(edURL, &QLineEdit::textChanged, this, [this] { UpdateControls(); });
  connect(btnFile, &QPushButton::clicked, this, [this] { btnFileClick(); });
  connect(btnPlaceholder, &QPushButton::clicked, this, [this] { DrawPlaceholderPoster(); });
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

void TFrmInsertWebframe::Init(TfrmVIEW* Source, TContentType AContentType) {
  {
    TUpdatingGuard updating(FIsUpdating);
    FContentType = AContentType;
    edURL->setPlaceholderText(ExampleAddress(AContentType));
    imgContentLogo->setPixmap(ContentLogo(AContentType));
    const bool video = AContentType == TContentType::Youtube || AContentType == TContentType::Vimeo;
    SetHelpContext(this, video ? 940 : AContentType == TContentType::Murvel ? 950 : 960);
    TVEKObject* frame = Source && Source->Selector && !Source->Selector->Objects().isEmpty()
                            ? Source->Selector->Objects().first()
                            : nullptr;
    if (frame) {
      edURL->setText(frame->Href());
      edTitle->setText(frame->HrefTitle());
      cbPlaybutton->setChecked(frame->HtmlClasses().toLower().contains(QStringLiteral("playbutton")));
      auto* image = dynamic_cast<TVEKCustomImage*>(frame);
      const QByteArray bytes = image && image->ImageData() ? image->ImageData()->Bytes() : QByteArray();
      SetPoster(image ? image->ImageName() : QString(), bytes);
      setWindowTitle(Tr("Edit %1").arg(ContentTypeName(AContentType)));
    } else {
      edURL->setText(ExampleAddress(AContentType));
      edTitle->clear();
      cbPlaybutton->setChecked(true);
      SetPoster(QString(), QByteArray());
      setWindowTitle(Tr("Insert %1").arg(ContentTypeName(AContentType)));
    }
    edURL->selectAll();
  }
  FitLayout();
  UpdateControls();
}

QString TFrmInsertWebframe::ExtractID(const QString& Url) const {
  const QString lower = Url.toLower();
  QString id;
  auto after = [&](const QString& marker) -> bool {
    const int at = int(lower.indexOf(marker));
    if (at < 0) return false;
    id = Url.mid(at + marker.size());
    return true;
  };
  auto cutBefore = [&](QChar c) {
    const int at = int(id.indexOf(c));
    if (at >= 0) id.truncate(at);
  };
  switch (FContentType) {
    case TContentType::Youtube:
      for (const char* marker : {"v=", "youtu.be/", "/embed/", "/v/", "/live/"})
        if (after(QString::fromLatin1(marker))) break;
      cutBefore(QLatin1Char('?'));
      cutBefore(QLatin1Char('&'));
      return id;
    case TContentType::Vimeo:
      if (!after(QStringLiteral("vimeo.com/video/"))) after(QStringLiteral("vimeo.com/"));
      cutBefore(QLatin1Char('?'));
      cutBefore(QLatin1Char('#'));
      return id;
    default:
      return QString();
  }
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

QString TFrmInsertWebframe::PosterNameFor(const QString& BaseName, const QString& Extension) const {
  QString name = GetPosterImageName();
  if (!name.contains(QStringLiteral("%s"))) return name;
  name.replace(QStringLiteral("%s"), BaseName);
  const int dot = int(name.lastIndexOf(QLatin1Char('.')));
  return (dot >= 0 ? name.left(dot) : name) + Extension;
}

bool TFrmInsertWebframe::PosterDecodes() const {
  const QImage image = Decode(PosterBytes());
  return !image.isNull() && image.width() > 0 && image.height() > 0;
}

void TFrmInsertWebframe::UpdateControls() {
  if (FIsUpdating || !OkButton()) return;
  const QString url = edURL->text().trimmed();
  const bool video = FContentType == TContentType::Youtube || FContentType == TContentType::Vimeo;
  const bool address = video ? !ExtractID(url).isEmpty() : !url.isEmpty();
  // A poster that does not decode has no width to size the frame by.
  OkButton()->setEnabled(address && !FPosterImage.isEmpty() && FPosterStream->Size() > 0 && PosterDecodes());
}

void TFrmInsertWebframe::ShowPreview(const QByteArray& Bytes) {
  const QImage image = Decode(Bytes);
  if (image.isNull() || image.width() == 0 || image.height() == 0) {
    imgPreview->setPixmap(QPixmap());
  } else {
    const int h = imgPreview->height();
    const int w = int(std::lround(std::min(double(edTitle->width()), double(h) / image.height() * image.width())));
    imgPreview->setPixmap(QPixmap::fromImage(image.scaled(std::max(w, 1), h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
  }
  const QPixmap shown = imgPreview->pixmap();
  lbSelectPreviewInfo->setVisible(shown.isNull() || shown.width() == 0);
}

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
  p.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QString extension = QStringLiteral(".jpg");
  if (!poster.save(&buffer, "JPG", 90)) {
    bytes.clear();
    buffer.seek(0);
    poster.save(&buffer, "PNG");
    extension = QStringLiteral(".png");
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
  if (Userdata) Userdata->LastPictureFolder = QFileInfo(result.FileName).absolutePath();
  LoadPosterFromFile(result.FileName);
}

void TFrmInsertWebframe::SetPoster(const QString& Name, const QByteArray& Bytes) {
  FPosterImage = Name;
  FPosterStream->SetBytes(Bytes);
  ShowPreview(Bytes);
}

QByteArray TFrmInsertWebframe::PosterBytes() const { return FPosterStream->Bytes(); }
