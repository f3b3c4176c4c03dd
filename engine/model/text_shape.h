#pragma once

// Text-bearing path shapes: the text shape base with its HTML panel, plain-text mode and text format, the
// shape with text inside and the text box. Tables, callouts, step callouts and the curved text derive from
// these (table.h, callout.h, curved_text.h).

#include "engine/model/custom_shape.h"
#include "platform/geometry.h"
#include "platform/types.h"

#include <QString>

#include <memory>

class TElement;
class THtPanel;

// A text format as read from a text shape and applied to one. -1 or an empty text: not set (or, where a
// reader merges several objects, mixed); fields that are not set are left alone when the format is applied.
struct TVEKTextFormat {
  // A paragraph tag ("p", "h1", "h2", "h3", "pre", "li"), "ol" or "ul" for a list, or, as read from
  // plain text, the path of the paragraph element ("html/body/p").
  QString LineStyle;
  // A single family name or a CSS font-family list.
  QString FontName;
  // Whole pixels.
  Integer FontSize = -1;
  // 0 left, 1 center, 2 right, 3 justify.
  Integer Align = -1;
  Integer bold = -1;
  Integer italic = -1;
  Integer underline = -1;
  // A TAlphaColor in the low 32 bits.
  Int64 Color = -1;
  // When applied: inline formatting and the blocks' own styles that the format does not set go.
  bool ClearInline = false;
};

// Every field not set, ClearInline off.
void ClearTextFormat(TVEKTextFormat& AFormat);

// The style text put in front of the canvas style sheet and the colour scheme's rules in every text
// shape's panel. Process-wide: the console programs keep the built-in text, the editor empties it at
// start-up. Text shapes made or restyled after a change take it up.
QString TextBaseCSS();
void SetTextBaseCSS(const QString& ACSS);
// The built-in text: a body rule with Arial, 36px, no margin and no padding, six lines ended by CR LF.
QString BuiltInTextBaseCSS();

class TVEKTextShape : public TVEKCustomShape {
 public:
  // The role of the text; stored, not acted on.
  enum class TTextKind : uint8_t { tkText, tkTitle, tkCtrTitle, tkSubTitle, tkList, tkDateTime, tkSlideNum };
  // Where the panel sits in the shape; stored by ordinal.
  enum class TVerticalAlign : uint8_t { vaTop, vaMiddle, vaBottom };

  ~TVEKTextShape() override;

  QString ClassName() const override { return QStringLiteral("TVEKTextShape"); }

  // ---- Virtual interface introduced here, in slot order. ----
  // On: the panel goes to the top, the margins to 0, and the height follows the text. Off: only the flag.
  virtual void SetAutoSize(bool Value);
  virtual TVerticalAlign GetVAlign() const;
  virtual void SetVAlign(TVerticalAlign Value);
  // Plain-text mode: SetPlainTextFormat. HTML mode: the body rewritten by SetTextFormatAll.
  virtual void SetTextFormat(const TVEKTextFormat& AFormat);

  // ---- Text. ----
  // The panel's HTML lines, each ended by CR LF: the text last set, not the document written back.
  QString GetHTML() const;
  QString HTML() const { return GetHTML(); }
  // An empty text gives the default paragraph. Refreshes the plain-text cache and reports a change.
  void SetHTML(const QString& Value);
  // The inner HTML of the body (of the whole document without one).
  QString GetBodyHTML() const;
  QString BodyHTML() const { return GetBodyHTML(); }
  // One paragraph holding DefaultText (HTML; "&nbsp;" when empty), centred unless AutoSize is on.
  QString DefaultHTML(const QString& DefaultText) const;
  // The text of the document: blocks separated by a blank (CR LF when RawText), non-breaking spaces
  // turned into blanks (kept when RawText), trimmed. With maxlen above 0 the walk stops after the element
  // that makes the text longer than maxlen; the text is not cut back.
  QString GetPlainTextRaw(Integer maxlen, bool RawText) const;
  QString GetPlainText(Integer maxlen) const { return GetPlainTextRaw(maxlen, false); }
  // The beginning of the plain text (up to about 50 characters), as of the last SetHTML. Worked out when
  // first asked for: a load sets many texts that nobody reads.
  const QString& PlainText() const {
    if (!fPlainTextValid) {
      fPlainText = GetPlainText(50);
      fPlainTextValid = true;
    }
    return fPlainText;
  }
  // Puts Value (as text) into the first text of the document and removes everything after it; without
  // any text a paragraph holding Value is added to the body. Reports no change and leaves the cache:
  // the callers do that.
  void SetPlainText(const QString& Value);
  // Empties the panel's HTML lines.
  void Clear();

  // ---- Text format. ----
  // HTML mode: each field from the first block or text that supplies it; plain-text mode: as
  // GetPlainTextFormat.
  void GetTextFormat(TVEKTextFormat& AFormat) const;
  // The format of the first text at or after ABodyElement (nullptr: the body); the default format (32px
  // Arial, black, centred paragraph) when there is none.
  void GetPlainTextFormat(TVEKTextFormat& AFormat, const TElement* ABodyElement = nullptr) const;
  // The HTML of Node rewritten with the format applied (see text_shape.cpp).
  QString SetTextFormatAll(const TElement* Node, const TVEKTextFormat& AFormat) const;
  // One paragraph of the plain text in the format, unset fields taken from the current one.
  void SetPlainTextFormat(const TVEKTextFormat& AFormat);

  // ---- Properties. ----
  THtPanel* HtPanel() { return fStandInPanel ? fStandInPanel : &OwnPanel(); }
  const THtPanel* HtPanel() const { return fStandInPanel ? fStandInPanel : &OwnPanel(); }
  TTextKind TextKind() const { return fTextKind; }
  void SetTextKind(TTextKind Value) { fTextKind = Value; }
  // Inner margins (left, top, right, bottom); only left and right take part in the layout.
  const TRectF& Margins() const { return fMargins; }
  // Nothing when left and right stay (within the platform tolerance), whatever top and bottom do.
  void SetMargins(const TRectF& Value);
  TVerticalAlign VAlign() const { return GetVAlign(); }
  bool AutoSize() const { return fAutoSize; }
  // False: plain-text mode, one paragraph in one format.
  bool IsHTML() const { return fIsHTML; }
  void SetIsHTML(bool Value) { fIsHTML = Value; }

  // ---- The panel of an open in-place text editor. ----
  // While set, HtPanel() and the text operations (HTML, plain text, text format, a table's cells) work on
  // that panel, the document being edited; layout, painting and hit testing keep the shape's own panel.
  // nullptr gives the own panel back. The editor clears it before its panel goes.
  void SetHtPanel(THtPanel* Value) {
    fStandInPanel = Value;
    PaintChanged();
  }
  THtPanel* OwnHtPanel() { return &OwnPanel(); }

  // ---- Hit testing. ----
  // The path shape's own test alone (the panel left out).
  bool PointInTextLocal(Single X, Single Y) const;

  // ---- Object overrides. ----
  // The path shape's hit, or a point on the panel.
  bool PointInObjectLocal(Single X, Single Y) const override;
  // 2 x border + 10 while there is text, else the path shape's. Final: ApplyNewSize knows both values.
  Single GetMinWidth() const final;
  // With AutoSize in a canvas the laid-out text and the border; otherwise 2 x border + 5.
  Single GetMinHeight() const override;
  void StrokeChanged(TComponent* Sender) override;
  // The panel's style sheet from the base text, the canvas CSS and the scheme's rules; the text is laid
  // out again.
  void StyleChanged(TVEKCanvasColorScheme* NewStyle) override;
  // The path shape's copy; then the source's text colour or whole text format.
  void CopyFrom(TVEKObject* Source, TCopyAttributes Attributes) override;
  // The path shape's change, then the panel is laid out (and with AutoSize at the top the height follows).
  void Changed(TComponent* Sender) override;
  bool ApplyNewSize(bool NewPlatformDefault, Single& ANewWidth, Single& ANewHeight, Single& ALastWidth,
                    Single& ALastHeight) override;
  // Size passes of all text shapes so far (calls of ApplyNewSize), for tests.
  static uint64_t SizePassCount();
  // Panel style sheets joined so far (the shapes of a drawing share one while the base text, the canvas
  // CSS and the scheme's text values stay), for tests.
  static uint64_t PanelSheetJoinCount();

 protected:
  TVEKTextShape(TComponent* AOwner, QStringView AClassName);

  // Text that overflows the shape is repainted too (unless AutoSize).
  TRectF CalcUpdateRect() const override;
  void FinishUpdate() override;
  // The panel paints first among the children, as the first child control would.
  void PaintChildren(const TPaintContext& Context) override;

  // Places the panel for a shape of this size: its width inside the border and margins, its top by VAlign.
  void LayoutPanel(Single AWidth, Single AHeight);
  // The document's tree changed: recalculated, and the panel's HTML lines become its HTML.
  void CommitDocument();
  // The base text, the canvas CSS and the scheme's rules, as the panel's style sheet. False: the sheet
  // was that already.
  bool SetPanelStyles(const TVEKCanvasColorScheme* AScheme);
  // After SetPlainText: the plain-text cache follows the text and the change is reported.
  void PlainTextChanged();

  TVerticalAlign fVAlign = TVerticalAlign::vaMiddle;
  bool fAutoSize = false;
  TRectF fMargins;

 private:
  // The small fields first, so that no padding comes between them.
  TTextKind fTextKind = TTextKind::tkText;
  bool fIsHTML = true;
  mutable bool fPlainTextValid = true;
  bool fPanelStylesSet = false;
  // PaintsNoText's answer for the text and sheet kept now: -1 until asked.
  mutable int8_t fPaintsNoText = -1;
  // Where LayoutPanel last put the panel: vaTop at (X, Top), vaMiddle in AreaHeight, vaBottom in
  // AreaHeight less Top.
  struct TPanelPlace {
    Single Width = 0, X = 0, Top = 0, AreaHeight = 0;
    TVerticalAlign Align = TVerticalAlign::vaTop;
  };
  TPanelPlace fPanelPlace;
  // Made when first needed: most shapes of a large drawing are read and freed without being shown or asked
  // for their document, and the panel with its document is the heaviest part of a shape. Until it is made
  // the shape keeps what it would hold: its HTML text, its style sheet (fPanelCSS) and its place.
  mutable std::unique_ptr<THtPanel> fHtPanel;
  THtPanel* fStandInPanel = nullptr;
  // The text the panel's HTML lines are set from when it is made; empty: no lines.
  mutable QString fPanelHTML;
  mutable QString fPlainText;
  // The sheet last given to the own panel (or to be given to it when it is made).
  QString fPanelCSS;

  // Whether a size pass would leave this shape's size, geometry and panel as they are: a plain shape or
  // text box, not auto-sized, without fill effect or children, whose size meets every minimum.
  bool SizeStandsAsIs() const;
  // The shape's own panel, made on first call with everything the shape kept for it.
  THtPanel& OwnPanel() const;
  // Whether the text, not yet in a panel, is the empty paragraph a new shape holds under a sheet that
  // draws no boxes: it paints nothing, so neither painting nor the painted area needs its layout.
  bool PaintsNoText() const;
  // The panel's rectangle: the own panel's, or while PaintsNoText the one it would have, from the height
  // the empty paragraph is laid out to at the panel's width (one layout for each sheet and width a
  // drawing's shapes share).
  TRectF PanelBounds() const;
  void PlacePanel(THtPanel& APanel) const;
  // The HTML lines of the shape's text: on the stand-in or own panel, or kept until the panel is made.
  void SetPanelHTML(const QString& AText);
};

// A rectangle, ellipse or free path with text inside; its side margins are half the scheme's body size.
class TVEKShape : public TVEKTextShape {
 public:
  explicit TVEKShape(TComponent* AOwner) : TVEKShape(AOwner, u"TVEKShape") {}
  QString ClassName() const override { return QStringLiteral("TVEKShape"); }

  // Only a free path has points to edit.
  bool CanEditShape() const override;

 protected:
  TVEKShape(TComponent* AOwner, QStringView AClassName);
};

// A text box: text at the top, no fill (and none stored).
class TVEKText : public TVEKTextShape {
 public:
  explicit TVEKText(TComponent* AOwner) : TVEKText(AOwner, u"TVEKText") {}
  QString ClassName() const override { return QStringLiteral("TVEKText"); }
  TStylesetKind StylesetKind() const override { return TStylesetKind::Text; }

  bool CanEditFill(bool) const override { return false; }

 protected:
  TVEKText(TComponent* AOwner, QStringView AClassName);
};
