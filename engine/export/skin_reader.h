#pragma once

// A player skin: an XML file that gives the HTML player page its look. Its root element carries a name and a
// description; its "variables" element declares the variables the template uses, each with a type, a default
// and a stored value; its "htmlcode" element holds the page template, in which "<%" name "%>" placeholders
// take variable values or the parts of the page (title, markup, scripts ...) that the page writer hands over,
// and "<%IF:name%>" ... "<%/IF:name%>" blocks stand only when a variable is "1" (IFNOT: when it is "0").
//
// A reader serves one page: load, Init with the document's player variables, set the page parts, then
// SaveSkinToStream.

#include "platform/types.h"

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

class TStream;
class TStringList;
class TVEKCanvas;

class TVEKSkinReader {
 public:
  TVEKSkinReader();
  ~TVEKSkinReader();
  TVEKSkinReader(const TVEKSkinReader&) = delete;
  TVEKSkinReader& operator=(const TVEKSkinReader&) = delete;

  // Loading replaces whatever an earlier load read. A file that cannot be read raises EFOpenError; a
  // document that is not well-formed or passes the size limits raises EXmlError.
  void LoadFromFile(const QString& AFileName);
  void LoadFromStream(TStream& AStream);
  void LoadFromBytes(const QByteArray& ABytes);

  // Empties the page parts and the canvas, then gives each declared variable the value of the line of its
  // name in AVariables (name=value lines, names without regard to case), or else its default; a non-empty
  // value becomes the variable's stored value. A document's value never takes the place of a page part or
  // a value the page answers itself (IsPagePartName), and one of a typed variable stands only when it has
  // the type's form: a colour "#RRGGBB" or "#AARRGGBB", a number, a size (a number with a CSS unit), for a
  // calculated variable a number. The variables refused are listed in RefusedVariables.
  void Init(const TStringList& AVariables);
  // The document's variables Init did not use, each with the skin's type of it (empty for a page part).
  const std::vector<std::pair<QString, QString>>& RefusedVariables() const { return fRefused; }
  // The names of the page parts and of the values the page answers from its canvas.
  static bool IsPagePartName(const QString& AName);
  // Whether a document's value has the form of the type (any text for the plain and cdata types).
  static bool FitsType(const QString& AType, const QString& AValue);
  // The expanded template, in UTF-8 without byte-order mark.
  void SaveSkinToStream(TStream& AStream);

  QString GetSkinName() const;
  QString GetSkinDescription() const;
  // The page template as the skin holds it.
  QString GetPlayerHTML() const;
  // True when the skin declares the variable (the last declaration of the name wins). The value follows the
  // variable's type; CANVASWIDTH, CANVASHEIGHT, SLIDECOUNT and AUDIOCONTROLS come from the page when a
  // canvas is set.
  bool GetVariable(const QString& AName, QString& AValue);
  // The formula with its placeholders replaced, evaluated as arithmetic: the number as text with "." (no
  // decimals when integral, else up to 15 significant digits), or the replaced text itself when it is no
  // formula that evaluates to a finite number.
  QString CalculateVariable(const QString& AFormula);
  // How many pixels the skin's controls add below the page: 0 when they overlay it.
  Integer GetPlayerControlsExtraHeight() const;

  // The thumbnail strip: one division per frame, each showing its tile of the strip picture.
  QString ThumbnailStripHtml() const;
  // A colour stored as "#" and eight hexadecimal digits (alpha first) as CSS: "none" for no colour or
  // "#00000000", "#RRGGBB" when opaque, else "rgba(r,g,b,a)".
  static QString SkinColorValue(const QString& AText);
  // What the DOCTYPE placeholder writes: the document type and the credit comments.
  static QString DoctypeText();

  // The parts of the page, set by the page writer after Init. Neither the canvas nor the stream is owned.
  TVEKCanvas* fCanvas = nullptr;
  QString fMetaTitle;                // TITLE, escaped
  QString fMetaDescription;          // DESCRIPTION, escaped
  QString fOpenGraphMetadata;        // OPENGRAPH
  QString fFavIconRel;               // FAVICON
  QString fThumbsRel;                // THUMBSIMAGE
  QString fPreviewImageRel;          // PREVIEWIMAGE
  QString fCSS;                      // BODYCSS
  QString fBodyStyle;                // BODYSTYLE
  QString fScriptTag;                // MURVELSCRIPTS
  QString fMurvelIni;                // MURVELINIT
  TStream* fObjectStream = nullptr;  // MURVEL: copied whole, from its beginning, at each placeholder
  bool fAudioControls = false;       // AUDIOCONTROLS

 private:
  struct TVariable {
    QString Name;
    QString Type;
    QString Default;
    bool HasDefault = false;
    // Held in its escaped form: entities are decoded only for the plain type.
    QString Value;
    // A value the document gave, written as the escaped text it is held as.
    bool Escaped = false;
  };

  QString TypedValue(const TVariable& AVariable);
  bool CanvasValue(const QString& AName, QString& AValue) const;
  bool PagePart(const QString& AName, QString& AOutput, TStream& AStream);
  void Clear();

  QString fSkinName;
  QString fSkinDescription;
  QString fTemplate;
  std::vector<TVariable> fVariables;
  std::vector<std::pair<QString, QString>> fRefused;

  // Calculated variables that refer to each other stop: at most kMaxCalcDepth formulas are open at a time, a
  // variable being evaluated is not evaluated again, and one evaluation from the template opens at most
  // kMaxCalcEvaluations formulas whose replaced text stays below kMaxCalcText characters.
  static constexpr int kMaxCalcDepth = 5;
  static constexpr int kMaxCalcEvaluations = 64;
  static constexpr qsizetype kMaxCalcText = 65536;
  std::vector<QString> fEvaluating;
  int fCalcDepth = 0;
  int fCalcEvaluations = 0;
  // Values of calculated variables met at the template's level while it is expanded (nothing changes then).
  bool fExpanding = false;
  std::vector<std::pair<QString, QString>> fCalcCache;
};
