#pragma once

// The web exporter: the component through which a canvas leaves the system as an HTML player page with
// its folders or as a standalone SVG of one frame. One exporter serves one export: it is created with the
// canvas as its owner (any other owner is refused), given its options and variables, runs one save and is
// freed. It collects what the export needs (pictures, media, flags) and never resets it.
//
// This file holds the component, its options, the export variables and the writing routines that every
// writer of the export shares; the registries of pictures and media are implemented in export_media.cpp.

#include "engine/export/export_media.h"
#include "platform/component.h"
#include "platform/geometry.h"
#include "platform/types.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TPathData;
class TStream;
class TStringList;
class TVEKAnimationItem;
class TVEKCanvas;
class TVEKCurvedText;
class TVEKObject;
class TVEKSpotlight;

class TVEKExporter : public TComponent {
 public:
  // Sender, a percentage (0 to 100), and a flag the handler clears to cancel.
  using TProgressEvent = std::function<void(TVEKExporter* Sender, Integer Progress, bool& Continue)>;

  // Raises EInvalidOperation ("Instance of "TVEKExporter" not created") unless AOwner is a canvas.
  explicit TVEKExporter(TComponent* AOwner);
  ~TVEKExporter() override;

  QString ClassName() const override { return QStringLiteral("TVEKExporter"); }
  TVEKCanvas* Canvas() const { return fCanvas; }

  // ---- Options. ----
  // Object shadows are written; taken from the canvas configuration at creation.
  bool ExportShadows = false;
  // Media are addressed as "blob:" and a number and delivered as data URIs in "media.js".
  bool ExportMediaBlob = false;
  bool ExportImagesBase64 = false;
  bool ExportHtmlPlaintext = false;
  bool ExportSVGFullWidth = false;
  bool ExportVEKAttributes = true;
  // The folder holding "Scripts", "Skins" and "Icons".
  QString ResourceFolder;
  // The skin file of the player page; empty or missing: the default skin.
  QString PlayerSkin;
  TProgressEvent OnProgress;

  // ---- Properties. ----
  // The writing routines add neither indent nor line breaks.
  bool CompactXML() const { return fCompactXML; }
  void SetCompactXML(bool Value) { fCompactXML = Value; }
  Single SVGMaxImgSizeMultiplicator() const { return fSVGMaxImgSizeMultiplicator; }
  void SetSVGMaxImgSizeMultiplicator(Single Value) { fSVGMaxImgSizeMultiplicator = Value; }
  // name=value lines substituted into the text of the canvas by ReplaceVariables.
  TStringList& ExportVariables() { return *fVariables; }
  const TStringList& ExportVariables() const { return *fVariables; }
  // Takes the list over (nullptr gives an empty list).
  void SetExportVariables(std::unique_ptr<TStringList> Value);
  // The problems met during the export, in the order met.
  const TStringList& Notifications() const { return *fNotifications; }
  void AddNotification(const QString& AText);

  // ---- Export variables. ----
  // Puts the variables into the HTML of every text shape of the canvas, in groups and frames too; a shape
  // whose text does not change is left alone.
  void ReplaceVariables();
  // The text with each "&lt;%name%&gt;" replaced by VariableValue(name), values that hold placeholders
  // expanded in turn; at most five levels deep, beyond which the text stays as it is. Values that repeat
  // placeholders would multiply at every level: past a work limit of some million characters the
  // remaining placeholders stay as they are.
  QString ExpandVariables(const QString& AText, Integer ADepth) const;
  // The XML-escaped value of the variable (names without regard to case), or the name itself when there
  // is no such variable.
  QString VariableValue(const QString& AName) const;

  // ---- Writing routines shared by the writers. ----
  // One tab more or less; no indent at all with CompactXML.
  void IncXMLIndent();
  void DecXMLIndent();
  const QString& XMLIndent() const { return fXMLIndent; }
  // " name="value"" with the value's surrounding blanks removed; the empty text for a blank value. The
  // value is not escaped: callers pass escaped text.
  static QString XMLAttribute(const QString& AName, const QString& AValue);
  // The text in UTF-8 without byte-order mark; WriteLine adds CR LF unless CompactXML.
  void WriteText(TStream& AStream, const QString& AText) const;
  void WriteLine(TStream& AStream, const QString& AText) const;
  // The CSS font-family value of a font name: the fallback stack of a known font (any case), else the
  // name, in single quotes when it holds a blank and is not quoted already.
  QString CssFontStack(const QString& AFontName) const;
  // SVG path text: "M x,y ", "L x,y ", "C x1,y1 x2,y2 x3,y3 " and "Z " per command, numbers with at most
  // two decimals.
  static QString PathDataText(const TPathData& APath);
  // The drop shadow of every output: the SVG filter element of the object's shadow (blur, opacity and
  // colour as the canvas draws them) moved by AOffset, its region in the object's own units so that a
  // box without height (a straight line) keeps it.
  static QString ShadowFilterDefinition(const QString& AId, const TVEKObject& AObject, const TPointF& AOffset);
  // The same shadow as the value of a CSS box-shadow or text-shadow.
  static QString CssShadowValue(const TVEKObject& AObject, const TPointF& AOffset);
  // The text element of a curved text: its plain text on the path "<name>-path" that the object writers
  // write, in the text's font, size, colour, weight, style and alignment. With AGenericFallback the font
  // list ends in a generic family, for a page whose reader may lack the font.
  QString CurvedTextMarkup(const TVEKCurvedText& AObject, bool AGenericFallback = false) const;

  // ---- Standalone SVG of one frame (svg_writer.cpp). ----
  // Writes the document into the file, replacing it only when the whole document was made and written:
  // false, with the reason in Notifications, when anything fails (the file that was there stays as it
  // was). With the byte-order mark and the XML declaration.
  bool SaveToSVG(const QString& AFileName, Integer FrameIndex);
  // Writes the document into the stream from its position; errors reach the caller.
  bool SaveToSVG(TStream& AStream, Integer FrameIndex, bool WriteBOMHeader);

  // ---- Pictures and media of the export (export_media.cpp). ----
  // Registers a picture under a unique, safe name in the images folder and answers that name: the same
  // content under the same name (any case) is registered once; other content gets a numbered name. For a
  // drawn object or no owner the extension becomes one a browser shows (".tif" ".jpg", anything else
  // ".png"), and in single-file mode a bitmap ".png" becomes ".jpg" unless the picture needs its
  // transparency. A blank name registers nothing and answers the empty text.
  QString ExportImageFileName(const QString& AName, std::unique_ptr<TExportImageSource> ASource,
                              const TComponent* AOwner);
  // Writes every registered picture into AFolder (or, with AStreamList, as streams named AFolder + "/" +
  // name), bitmaps held to the size limit, then the preview picture "preview.jpg". The first error stops
  // the writing: its message goes to Notifications and the answer is false.
  bool WriteExportImages(const QString& AFolder, TExportStreamList* AStreamList);
  // Registers a medium (the stream stays its owner's) under its safe name and answers its address: the
  // name, or "blob:" and its number with ExportMediaBlob. The same name with the same bytes is one medium.
  QString AddExportMedia(const QString& AName, TStream& AStream);
  // Writes the media as files into AFolder, or with ExportMediaBlob the one-line script "media.js" of
  // their data URIs. A file that cannot be written but already holds the same bytes counts as written.
  bool WriteExportMedia(const QString& AFolder);
  // The page address of a file inside the output folder (see RelativeFileUrl in export_media.h).
  QString RelativeFileUrl(const QString& AFileName) const;

  Integer ExportImagesCount() const { return Integer(fExportImages.size()); }
  const QString& ExportImageName(Integer Index) const { return fExportImages.at(size_t(Index)).Name; }
  const TExportImageSource& ExportImageSource(Integer Index) const { return *fExportImages.at(size_t(Index)).Source; }
  Integer ExportMediaCount() const { return Integer(fExportMedia.size()); }
  const QString& ExportMediaName(Integer Index) const { return fExportMedia.at(size_t(Index)).Name; }

  // ---- Animated GIF (gif_export.cpp). ----
  // Writes the frames FromFrame to ToFrame as one endlessly looping GIF, each frame rendered at Scale per
  // cent of the canvas size (with SizeOptimized at most 1000 pixels wide) and shown for its stay time:
  // FrameShowMultiplier x DefaultStayTime, 4 s when that is not above 0, in hundredths from 1 to 65535.
  // A document without frames gives one picture of the whole canvas. The file is replaced only when
  // every step succeeded: a cancel through OnProgress, a bad scale or size, a range that yields no frame
  // or a frame that cannot be encoded answers false (the reason in Notifications) and leaves an old file
  // as it was. Raises what rendering raises (EListError for an index outside the frames) and
  // EFCreateError when the file cannot be written.
  bool SaveToGIF(const QString& AFileName, Integer FromFrame, Integer ToFrame, bool SizeOptimized, Integer Scale);

  // ---- Object markup of the HTML player page (html_objects.cpp, html_content.cpp, html_animation.cpp). ----
  // One line of markup for the object (its positioned division with the content that draws it), then its
  // children, then the closing tag; nothing for a hidden object. A frame that stands again later in the
  // frame list is followed by an empty placeholder division for each later position.
  void WriteObjectHtml(TStream& AStream, TVEKObject& AObject);
  // The entry, exit and hover attributes of an object's division, for the written scale AScale.
  QString AnimationAttributes(const TVEKObject& AObject, Single AScale);
  // The steps of a cursor animation item: AMode 0 the cursor's own movement, 1 its click flash, 2 its
  // drag marquee. Empty for an object outside every frame.
  QString CursorAnimationSteps(const TVEKObject& ACursor, const TVEKAnimationItem& AItem, Integer AMode) const;
  // The hole animations that a spotlight's inner SVG carries.
  QString SpotlightAnimationAttributes(const TVEKSpotlight& ASpotlight) const;
  // The attributes of a frame for one of its positions in the frame list.
  QString FrameAttributes(const TVEKObject& AFrame, Integer APosition) const;
  // Sets the start times (TotalDelay) of the entry and exit sequence of a frame's objects; they stay in
  // the document.
  void ComputeFrameStartTimes(TVEKObject& AFrame);
  // What the written markup needs of the player's optional scripts and of its sound.
  bool HasStrokeAnimation() const { return fHasStrokeAnimation; }
  bool HasTextAnimation() const { return fHasTextAnimation; }
  bool HasAudioAnimation() const { return fHasAudioAnimation; }

  // ---- The player page and its packaging (page_writer.cpp, page_package.cpp). ----
  // The page of the canvas through the chosen skin, in UTF-8 after a byte-order mark. Raises what the
  // skin, the scripts or the markup raise; true otherwise. The packaging sets the names first.
  bool SaveToStream(TStream& AStream);
  // The page with its pictures, media, preview, thumbnail strip, favicon and player scripts beside it:
  // "<name>/" holds the pictures, "js/" the scripts. An export deletes and overwrites only what an
  // earlier export of the same page wrote (its list of files in the pictures folder): any other file in
  // the way fails it, with a notification naming the file. The new files are staged in a hidden folder
  // beside the page and replace the old ones only when all are written; a failure puts the old ones
  // back, or keeps those it cannot in that folder and names it. A folder an interrupted export left is
  // removed by the next one, or kept and named when it holds files of an earlier export. TempPublish has
  // no effect.
  bool SaveToFile(const QString& AFileName, bool TempPublish = false);
  // The page with the player scripts and media inline and favicon, preview and thumbnails as data
  // addresses; its pictures stay files of the pictures folder.
  bool SaveToSingleFile(const QString& AFileName);
  // Every file of the page as a named memory stream: thumbnail strip, pictures, preview, media, page,
  // scripts, favicon. The caller owns the streams; they are not rewound.
  bool SaveToStreamlist(TExportStreamList& AStreamList);
  // The address of the background picture, drawn flat on the background colour and registered.
  QString ExportBackgroundPicture();
  // The background audio attributes of the base division; empty without background audio.
  QString BackgroundAudioAttributes();
  // The meta tags for link previews and the document's own head tags.
  QString WriteOpenGraphMeta() const;
  // A player script without its leading comment lines, each line ended by CR LF, and one CR LF more.
  // Raises EFOpenError when it cannot be read.
  QString ReadScriptFile(const QString& AName) const;
  // The skin file the page is written with: PlayerSkin when it is there, else the default skin.
  QString PlayerSkinFile() const;

  // ---- State of the export. ----
  // The largest picture size as a multiple of the canvas size (0 or less: no limit), from the canvas
  // configuration at creation.
  Single MaxImgSize() const { return fMaxImgSize; }
  bool ConvertPNGtoJPEG() const { return fConvertPNGtoJPEG; }
  bool ExportSingleFile() const { return fExportSingleFile; }
  const QString& OutputFolder() const { return fOutputFolder; }

 protected:
  // Set by the packaging of the page.
  void SetConvertPNGtoJPEG(bool Value) { fConvertPNGtoJPEG = Value; }
  void SetExportSingleFile(bool Value) { fExportSingleFile = Value; }
  void SetOutputFolder(const QString& Value) { fOutputFolder = Value; }

 private:
  friend class THtmlObjectMarkup;

  struct TImageEntry {
    QString Name;
    std::unique_ptr<TExportImageSource> Source;
    // The registration changed the extension of encoded file bytes: they are encoded again by the new one.
    bool Reencode = false;
  };
  struct TMediaEntry {
    QString Name;
    TStream* Stream = nullptr;
  };

  QString ExpandVariables(const QString& AText, Integer ADepth, qsizetype& ABudget) const;
  Integer FindExportImage(const QString& AName) const;
  Integer FindExportMedia(const QString& AName) const;
  // Writes one registered picture; raises what reading, encoding or writing raises.
  void WriteExportImage(TImageEntry& AEntry, const QString& AFolder, TExportStreamList* AStreamList);
  void WritePreviewImage(const QString& AFolder, TExportStreamList* AStreamList);

  bool fCompactXML = false;
  Single fSVGMaxImgSizeMultiplicator = 2.0f;
  std::unique_ptr<TStringList> fVariables;
  std::unique_ptr<TStringList> fNotifications;

  // Filled by the page and its packaging as the export goes.
  TVEKCanvas* fCanvas = nullptr;
  QString fOutputFile;
  QString fOutputFolder;
  QString fImagesFolder;
  QString fImagesFolderRel;
  QString fScriptFolder;
  QString fScriptSourceFolder;
  QString fPreviewImageRel;
  QString fFavIconRel;
  QString fThumbsRel;
  bool fHasStrokeAnimation = false;
  bool fHasTextAnimation = false;
  bool fHasAudioAnimation = false;
  // The media list script ("var murvelMediaFiles = [...];") of the registered media.
  QByteArray MediaListScript() const;
  // Sets the names of the page and its folders for a page file (SaveToFile, SaveToSingleFile).
  void SetPageNames(const QString& AFileName);
  // The thumbnail strip of every frame, 50 pixels high, as PNG; false when it cannot be rendered.
  bool RenderThumbnails(TStream& AStream);
  // The thumbnails capture every glass the page shows, as the page captures them; while the page that
  // follows is written, a glass captured for an output since this count needs no capture of its own.
  // The largest value reuses nothing.
  uint64_t fReuseCapturesFrom = UINT64_MAX;

  // Objects without a usable name that gave their inline SVG definitions a made-up one.
  Integer fUnnamedObjects = 0;
  // Steps the page cannot play, as "object (kind)"; reported in one notification.
  QStringList fLeftOutSteps;
  // Hover and click steps whose trigger names no object of the page, as "object (trigger)".
  QStringList fUnresolvedTriggers;
  TRectF fSceneBounds;
  // The registries in registration order, looked up by name without regard to case.
  std::vector<TImageEntry> fExportImages;
  QHash<QString, Integer> fExportImageIndex;
  std::vector<TMediaEntry> fExportMedia;
  QHash<QString, Integer> fExportMediaIndex;
  std::unique_ptr<TStringList> fFontAlternatives;
  Single fMaxImgSize = 0;
  bool fConvertPNGtoJPEG = false;
  bool fExportSingleFile = false;
  QString fXMLIndent;
};
