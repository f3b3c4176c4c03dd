#pragma once

// The web-frame dialog: the address, title and play button of a web frame and its poster picture, for a
// new frame or the selected one. It never fetches anything: the poster is a local picture the user picks
// or a drawn placeholder. OK is offered only while the address suits the content type and the poster
// decodes. The caller reads the fields after OK; the dialog never touches the document.

#include "editor/dialogs/kit_dialog.h"
#include "engine/model/media.h"

#include <QByteArray>
#include <QString>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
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
  // The video identifier in an address of the two video services; empty for the other content types.
  QString ExtractID(const QString& Url) const;
  // The poster's name pattern for the content type ("youtube$poster%s.jpg" ... "%s.jpg").
  QString GetPosterImageName() const;
  // The poster's name for a picture called BaseName with that extension (with its dot).
  QString PosterNameFor(const QString& BaseName, const QString& Extension) const;
  // OK follows the address and the poster.
  void UpdateControls();
  // Shows a picture in the preview; bytes that do not decode leave it empty.
  void ShowPreview(const QByteArray& Bytes);
  // The poster from a picture file; false when it cannot be read (nothing changes then).
  bool LoadPosterFromFile(const QString& FileName);
  // A drawn poster in the frame's 16:9.
  void DrawPlaceholderPoster();
  // Whether the poster's bytes decode into a picture with a width and a height.
  bool PosterDecodes() const;
  void btnFileClick();

  TContentType FContentType = TContentType::Youtube;
  bool FIsUpdating = false;
  QString FPosterImage;
  std::unique_ptr<TMemoryStream> FPosterStream;

  QLineEdit* edURL;
  QLineEdit* edTitle;
  QCheckBox* cbPlaybutton;
  QLabel* imgContentLogo;
  QLabel* imgPreview;
  QLabel* lbSelectPreviewInfo;
  QPushButton* btnFile;
  QPushButton* btnPlaceholder;

 private:
  void SetPoster(const QString& Name, const QByteArray& Bytes);
  QByteArray PosterBytes() const;
};
