#pragma once

// The object format panel of the tools area: quick formats, text format, fill, outline, opacity and
// shadow, and the click action of the objects selected in the current view. Init loads the controls
// from the view's selection without touching an object; UpdateControls shows, hides, stacks and enables
// the sections from the control values; every change of a control reaches the selected objects through
// ApplyToObject, which writes one undo step around it (a control sending again joins its step).

#include "platform/guarded.h"
#include "platform/types.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <QList>
#include <QStringList>

#include <functional>
#include <memory>

class QComboBox;
class QFile;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSplitter;
class QToolButton;
class TButtonGridPopup;
class TColorButton;
class TDropDownButton;
class TFMXColorSelection;
class TFrmPopup;
class TQuickFormats;
class TGridOwnerButton;
class TSectionHeading;
class TThumbnailGrid;
class TTrackBar;
class TValueBox;
class TVEKObject;
class TVEKSelection;
class TfrmVIEW;
enum class TUndoStepType : uint8_t;

// The group of properties one change applies; it fixes the kind of undo step.
enum class TFormatScope : uint8_t { fsQuick, fsFill, fsStroke, fsShadow, fsLink, fsData };
TUndoStepType UndoStepTypeOf(TFormatScope Scope);

// a + 360 below 0, a - 360 from 360 on (one step, for angles within one turn).
Single NormalizeAngle(Single a);
// 0 no link, 1 a jump inside the project ("#..."), 2 a script ("javascript:..."), 3 a web address.
int LinkKindFromHref(const QString& Href);
// The list index of a link target ("", "_top", "_blank", "_lightbox"; letter case ignored), -1 for others.
int LinkTargetIndex(const QString& Target);
QString LinkTargetOfIndex(int Index);
// The list index of a link cursor (0, -21, -20, 3, 4, 5), -1 for others.
int LinkCursorIndex(int Cursor);
int LinkCursorOfIndex(int Index);

class TfrmFormatObject : public QWidget {
 public:
  explicit TfrmFormatObject(QWidget* parent = nullptr);
  ~TfrmFormatObject() override;

  // Loads the panel from the view's selection (nullptr: no view). Nothing reaches an object.
  void Init(TfrmVIEW* Source = nullptr);
  // Shows, hides, stacks and enables the sections from the control values.
  void UpdateControls(QObject* Sender = nullptr);
  // The text-format section's controls are loaded from the selection here.
  void InitText(TVEKSelection* Sender);
  // Applies the change the control Sender made to every selected object, in one undo step.
  void ApplyToObject(QObject* Sender, TFormatScope Scope);
  void DoFillChanged(QObject* Sender);
  void DoStrokeChanged(QObject* Sender);
  void DoShadowChanged(QObject* Sender);
  void DoLinkChanged(QObject* Sender);
  // A text-format control changed: its tag says which field (see format_text.cpp).
  void DoTextFormatChanged(QObject* Sender);
  // Toggles the section of that header and restacks.
  void SectionClick(TSectionHeading* Sender);
  // A change of a link control: the choice, the cursor shown, then the change.
  void LinkClicked(QObject* Sender);
  // "Change Picture...": the file dialog, then the picture as the fill of the selected shapes.
  void ChangePictureClick();

  // The quick-format area (its grid is filled by the quick formats and themes).
  double QuickFormatHeight() const;
  void SetQuickFormatHeight(double Height);
  // --- quick formats ---
  // The current palette text; setting it rebuilds the colour styles.
  QString PaletteText() const;
  void SetPaletteText(const QString& Text) { RebuildQuickformat(Text); }
  void BuildPaletteList();
  void RebuildQuickformat(const QString& APalette);
  // The insert gallery whose shapes the quick formats offer and whose popup shows the theme list.
  void SetGallery(TFrmPopup* Gallery);
  TQuickFormats* QuickFormats() const { return FQuickFormats.get(); }

  // The address a web link gets when its address is left empty; also the address edit's prompt.
  QString DefaultWebAddress() const { return FDefaultWebAddress; }
  void SetDefaultWebAddress(const QString& Address);

  // ---- State. ----
  bool Initializing = false;
  bool UpdatingControls = false;
  TfrmVIEW* AView = nullptr;
  QPointer<QObject> LastPropertyMod;
  // The shared colour picker; not owned.
  TFMXColorSelection* FColorSelection = nullptr;

  // ---- Controls. ----
  QLabel* lblQuickFormat;
  TDropDownButton* btnTheme;
  QWidget* pnlQuickFormat;
  TThumbnailGrid* lbQuickformat;
  QSplitter* splitQuickFormat;
  QScrollArea* sbFormat;

  TSectionHeading* lblTextFormat;
  QWidget* pnlTextFormat;
  // Toggles with the tags 1, 2 and 4; Ctrl+B, Ctrl+I and Ctrl+U click them.
  QToolButton* btnTextBold;
  QToolButton* btnTextItalic;
  QToolButton* btnTextUnderline;
  QWidget* pnlTableFormat;

  TSectionHeading* lblFill;
  QWidget* pnlFill;
  QRadioButton* rbNoFill;
  QRadioButton* rbSolidFill;
  QRadioButton* rbGradientFill;
  QRadioButton* rbPictureFill;
  QWidget* pnlFillColor;
  TColorButton* btnFillColor;
  QWidget* pnlFillGradient;
  TColorButton* btnFillColor2;
  TGridOwnerButton* btnFillDirection;
  QWidget* pnlFillBitmap;
  QPushButton* btnChangePicture;

  TSectionHeading* lblOutline;
  QWidget* pnlOutline;
  QRadioButton* rbNoOutline;
  QRadioButton* rbSolidOutline;
  QRadioButton* rbDashedOutline;
  QRadioButton* rbDottedOutline;
  QWidget* pnlOutlineWidth;
  TValueBox* edOutlineWidth;
  TColorButton* btnOutlineColor;
  QWidget* pnlOutlineCaps;
  TDropDownButton* btnLineType;
  QMenu* popLineType;
  QLabel* lblStartCap;
  TGridOwnerButton* btnStartCap;
  QLabel* lblEndCap;
  TGridOwnerButton* btnEndCap;
  QLabel* lblCapSize;
  TTrackBar* tbCapSize;

  TSectionHeading* lblShadow;
  QWidget* pnlOpacity;
  TTrackBar* tbOpacity;
  QRadioButton* rbNoShadow;
  QRadioButton* rbShadow;
  QWidget* pnlShadow;
  TGridOwnerButton* btnShadowDirection;
  TValueBox* edShadowDistance;
  TColorButton* btnShadowColor;
  TTrackBar* tbShadowSoftness;

  TSectionHeading* lblLink;
  QWidget* pnlLink;
  QRadioButton* rbLinkNone;
  QRadioButton* rbLinkWeb;
  QRadioButton* rbLinkScript;
  QWidget* pnlLinkWeb;
  QLineEdit* edLinkAddress;
  QComboBox* cbLinkTarget;
  QWidget* pnlLinkScript;
  QLineEdit* edLinkScript;
  QWidget* pnlLinkHint;
  QLineEdit* edLinkTitle;
  QComboBox* cbLinkCursor;

  // The popups the two direction buttons and the two cap buttons share.
  TButtonGridPopup* popDirection;
  TButtonGridPopup* popCaps;

  // The line type a line counts as: 0 straight, else its style + 1.
  static int LineTypeOf(const TVEKObject* AObject);

  // --- text format ---
  // Font list: item 0 is the hidden placeholder that shows, in red, a font that is not installed.
  QComboBox* cbFontName = nullptr;
  QComboBox* cbFontSize = nullptr;
  TColorButton* btnTextColor = nullptr;
  QToolButton* btnTextClear = nullptr;
  QToolButton* btnAlignLeft = nullptr;
  QToolButton* btnAlignCenter = nullptr;
  QToolButton* btnAlignRight = nullptr;
  QToolButton* btnBulletList = nullptr;
  QToolButton* btnNumberedList = nullptr;
  // Keeps the common vertical alignment in its tag (-1 mixed).
  TDropDownButton* btnVAlign = nullptr;
  QMenu* popVAlign = nullptr;
  TDropDownButton* btnCodeHighlight = nullptr;
  QMenu* popCodeHighlight = nullptr;
  TDropDownButton* btnTableActions = nullptr;
  QMenu* popTableActions = nullptr;
  // name=stack lines of the built-in font table.
  QStringList FFontAlternatives;
  // The stack of a font from the table; other names as they are, quoted when they hold a blank.
  QString GetFontFamily(const QString& AFontname) const;
  // Replaces the installed families the font list offers (sorted, "@" names left out).
  void FillFontList(const QStringList& Families);
  void mnuVAlignClick(QAction* Sender);
  void SyntaxHighlightAction(QAction* Sender);
  void popTableActionsPopup();
  void popTableActionClick(QAction* Sender);
  // Fills the code menu: the configure item, a separator, one item per highlighter.
  void BuildCodeMenu();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildQuickFormat();
  void BuildSections();
  void BuildFill(QWidget* content);
  void BuildOutline(QWidget* content);
  void BuildShadow(QWidget* content);
  void BuildLink(QWidget* content);
  void BuildTextFormat(QWidget* content);
  void SetFontNameItem(const QString& Name);
  void Restack();
  // Runs a handler; an error is reported, never thrown into the event loop.
  void Safely(const std::function<void()>& handler) { RunGuarded(handler); }
  // A click on a radio button: it alone is chosen (not itself a change), the rows follow, then the change.
  void RadioClicked(QRadioButton* Sender, TFormatScope Scope);
  void ColorClicked(TColorButton* Sender, TFormatScope Scope);
  void SetLineTypeButton(int Tag);

  void InitFill(TVEKSelection* S);
  void InitOutline(TVEKSelection* S);
  void InitShadow(TVEKSelection* S);
  void InitLinkAndData(TVEKSelection* S);
  void ApplyFill(TVEKObject* O, QObject* Sender);
  void ApplyStroke(TVEKObject* O, QObject* Sender);
  void ApplyShadow(TVEKSelection* S, TVEKObject* O, QObject* Sender);
  void ApplyLink(TVEKObject* O, QObject* Sender);

  QWidget* FContent;
  // The scroll box's controls, top to bottom.
  QList<QWidget*> FStack;
  double FQuickFormatHeight = 120;
  std::unique_ptr<TQuickFormats> FQuickFormats;
  QString FDefaultWebAddress;
  // The picture file being applied as fill (its bytes read once for all shapes).
  QByteArray FPictureBytes;
  QString FPictureName;
};
