#pragma once

// The web-frame dialog: the address, title, start time and play button of a web frame and its poster, for
// a new frame or the selected one. For the two video services it turns a pasted address into the
// service's embed address and loads the video's title and thumbnail from the service's information
// endpoint; a presentation's poster is the preview picture beside its page; any poster may also come from
// a picture file or the clipboard. The caller reads the fields after OK; the dialog never touches the
// document.

#include "editor/dialogs/kit_dialog.h"
#include "editor/shell/web_services.h"
#include "engine/model/media.h"

#include <QByteArray>
#include <QString>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimeEdit;
class TMemoryStream;
class TfrmVIEW;

class TFrmInsertWebframe : public TKitDialog {
 public:
  using TContentType = TVEKWebFrame::TContentType;

  explicit TFrmInsertWebframe(QWidget* parent = nullptr);
  ~TFrmInsertWebframe() override;

  // Source: the view whose first selected object is the web frame to edit; nullptr for a new frame.
  void Init(TfrmVIEW* Source, TContentType AContentType);
  // "YouTube Video", "Vimeo Video", "Vyrelo Presentation", "Custom Web Content".
  static QString ContentTypeName(TContentType AContentType);
  // The video identifier in an address of the two video services; empty for the other content types and
  // when what the address holds is no identifier of the service (letters, digits, "-" and "_", at most 64,
  // for the first; digits for the second).
  QString ExtractID(const QString& Url) const;
  // The start time of the address in seconds; 0 when none.
  int ExtractTime(const QString& Url) const;
  // The service's embed address of the current address, starting at the time edit's time.
  QString EmbedAddress() const;
  // A presentation's preview picture: the page address without its query and extension, "/preview.jpg".
  static QString PreviewAddress(const QString& Url);
  // The poster's name pattern for the content type ("youtube$poster%s.jpg" ... "%s.jpg").
  QString GetPosterImageName() const;
  // The poster's name for a picture called BaseName with that extension (with its dot); never holds a
  // path separator or "..".
  QString PosterNameFor(const QString& BaseName, const QString& Extension) const;
  // "Load" and OK follow the address and the poster.
  void UpdateControls();
  // Shows a picture in the preview; bytes that do not decode leave it empty.
  void ShowPreview(const QByteArray& Bytes);
  // The poster from a picture file; false when it cannot be read (nothing changes then).
  bool LoadPosterFromFile(const QString& FileName);
  // A drawn poster in the frame's 16:9, for content without a picture of its own.
  void DrawPlaceholderPoster();
  // Whether the poster's bytes decode into a picture with a width and a height.
  bool PosterDecodes() const;
  // The services in use: the settings' table (its defaults without settings).
  const TWebServices& Services() const;

  void btnLoadClick();
  void btnFileClick();
  void btnPasteClick();

  TContentType FContentType = TContentType::Youtube;
  bool FIsUpdating = false;
  QString FPosterImage;
  std::unique_ptr<TMemoryStream> FPosterStream;

  QLineEdit* edURL;
  QLineEdit* edTitle;
  QPushButton* btnLoad;
  QLabel* lbStartTime;
  QTimeEdit* edStartTime;
  QCheckBox* cbPlaybutton;
  QLabel* imgContentLogo;
  QLabel* imgPreview;
  QLabel* lbSelectPreviewInfo;
  QPushButton* btnFile;
  QPushButton* btnPaste;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void SetPoster(const QString& Name, const QByteArray& Bytes);
  // A downloaded poster: kept only when it decodes; otherwise the poster is cleared.
  void TakeDownloadedPoster(const QByteArray& Bytes, const QString& Name);
  QByteArray PosterBytes() const;
  // On leaving the address (TakeTime: a start time in it moves into the time edit first) and when the
  // time changes.
  void WriteEmbedAddress(bool TakeTime);
  void LoadVideo();
  void LoadPresentation();
  // A picture from the address, or nothing: failures of poster requests stay silent.
  QByteArray FetchPicture(const QString& Url) const;
};
