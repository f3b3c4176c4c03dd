#pragma once

// The animations panel of the animation mode: every mouse-over and click animation of the document,
// grouped by trigger, with the timing and the values of the selected animations below the list. Adding
// goes through the add-animation dialog; the list's menu deletes, renames the element (through the main
// window's position command), plays a group in the editor and previews the picture in the web browser; the
// trigger button moves a group to another trigger. Every change of the document is one undo step of kind
// uMetaChanged; a control sending again joins its step.

#include "engine/model/animation_item.h"
#include "platform/guarded.h"
#include "platform/types.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QGraphicsDropShadowEffect;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPainter;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSplitter;
class QStyleOptionViewItem;
class QToolButton;
class TButtonGridPopup;
class TColorButton;
class TFMXColorSelection;
class TGridOwnerButton;
class TStringList;
class TTimer;
class TTrackBar;
class TValueBox;
class TVEKObject;
class TfrmVIEW;

// The kinds the panel names, shows and edits; name, icon and list rank (others: empty, -1, after all).
QString AnimationKindName(TAnimationKind Kind);
int AnimationKindIcon(TAnimationKind Kind);
int KindSortRank(TAnimationKind Kind);
// A number with at most one decimal and no trailing zeros, in the default locale ("0.3", "10", "-2.5"; "0,3" in German).
QString AniNumberText(double Value);

class TfrmFormatAni : public QWidget {
 public:
  // One line of the list: a group line opens the animations of one trigger; an animation line is one item.
  struct TLine {
    bool Group = false;
    TAnimationScope Scope = TAnimationScope::Hover;
    TVEKAnimationItem* Item = nullptr;     // animation lines
    TVEKObject* TriggerObject = nullptr;   // group lines: the trigger element, none for "*"
    QString Text;                          // group lines
    int Icon = -1;                         // group lines: 9 mouse-over, 10 click
    QString Key;
  };

  explicit TfrmFormatAni(QWidget* parent = nullptr);
  ~TfrmFormatAni() override;

  // Rebuilds the list for the view. Selected afterwards: the lines of ANewSelection's keys when given;
  // else with SelectionChanged those of the animations of the view's selected objects; else, for the same
  // view, the lines selected before.
  void Init(TfrmVIEW* Source = nullptr, bool SelectionChanged = false, TStringList* ANewSelection = nullptr);
  void InitKeys(TfrmVIEW* Source, bool SelectionChanged, const QStringList* ANewSelection);
  void UpdateControls();
  void DisplaySelectedAnimations(bool UpdateSelection);
  void GetAnimationName(const TVEKAnimationItem* AAni, QString& AText, int& AImageIndex) const;
  // The first item in the stack of AAni's target with AAni's scope, kind and trigger (exact).
  static TVEKAnimationItem* FindEqualAni(const TVEKAnimationItem* AAni);
  static QString GetTriggerText(const TVEKAnimationItem* AAni);
  TVEKObject* GetTriggerObject(const TVEKAnimationItem* AAni) const;
  // The line's animation, for a group line the one below it; nullptr when none.
  TVEKAnimationItem* GetLineAnimation(int Row) const;
  // Sort order of the list: scope, trigger name, delay in tenths, target name, kind rank.
  static bool CompareAnimations(const TVEKAnimationItem* A, const TVEKAnimationItem* B);
  // The key of an item's line.
  static QString KeyOf(TAnimationScope Scope, const void* Identity);

  // ---- Handlers. ----
  void btnAddAnimationClick();
  void lbAnimationsChange();
  void ApplyAnimationProperty(QObject* PropertyMod);
  void DoAnimationEdited(QObject* Sender);
  void ScaleChanged(TValueBox* Sender);
  void tbOpacityChange();
  void FillClick(QRadioButton* Sender);
  void OutlineClick(QRadioButton* Sender);
  void ColorButtonClick(TColorButton* Sender);
  void lbAnimationItemPaint(QPainter& Painter, const QStyleOptionViewItem& Option, int Row) const;
  // What an animation line shows after its icon ("Move 0.3s 10 10"), and its element label.
  QString LineText(int Row) const;
  QString LineLabel(int Row) const;
  void lbAnimationItemDoubleClick();
  void AniOptionsGlowTimerTimer();
  void sbFormatResize();
  // Commands of the list menu by tag: -1 delete, 0 rename, 1 play (Row: the line whose group plays, -1 the
  // selected one), 2 preview in the web browser.
  void popAniClick(int Tag, int Row = -1);
  void popAnimationsPopup();
  void popTriggerPopup();
  // Tag 0 mouse-over, 1 click; AObject: the trigger element, nullptr for anywhere over the picture.
  void popTriggerMenuClick(int Tag, TVEKObject* AObject);
  void btnPopupMenuClick();

  // The details area's height (kept in the settings).
  double DetailsHeight() const;
  void SetDetailsHeight(double Height);

  // The lines, row by row.
  const QVector<TLine>& Lines() const { return FLines; }
  QVector<QImage> Images() const { return FImages; }
  // The browser preview's file name, and its path for a view: one private folder per view, made on first
  // use and removed with the view.
  static QString PreviewFileName();
  static QString PreviewPathFor(TfrmVIEW* View);

  // ---- State. ----
  bool UpdatingControls = false;
  TfrmVIEW* AView = nullptr;
  QPointer<QObject> LastPropertyMod;
  TFMXColorSelection* FColorSelection = nullptr;  // not owned
  // The main window's position command in its name-only mode; the panel is the sender.
  std::function<void(QObject* Sender)> OnPositionSize;
  // The name of the element "Rename" acts on, set when the menu opens.
  QString RenameTargetName;

  // ---- Controls. ----
  QToolButton* btnClose;
  QWidget* pnlAnilist;
  QPushButton* btnAddAnimation;
  QListWidget* lbAnimations;
  QSplitter* splitAni;
  QScrollArea* pnlAniDetails;
  QWidget* pnlAnimationSettings;
  QPushButton* btnAniTrigger;
  TValueBox* edAniDuration;
  TValueBox* edAniDelay;
  QComboBox* cbAniEasing;
  QWidget* pnlMove;
  TValueBox* edMoveX;
  TValueBox* edMoveY;
  QWidget* pnlScale;
  TValueBox* edScaleX;
  TValueBox* edScaleY;
  QToolButton* btnLockRatio;
  QWidget* pnlRotate;
  TValueBox* edRotate;
  QWidget* pnlOpacity;
  TTrackBar* tbOpacity;
  QLineEdit* edOpacity;
  QWidget* pnlFill;
  QRadioButton* rbFillNone;
  QRadioButton* rbFillColor;
  QRadioButton* rbFillGradient;
  QLabel* lblFillColor;
  TColorButton* btnFillColor;
  QLabel* lblFillColor2;
  TColorButton* btnFillColor2;
  QLabel* lblFillDirection;
  TGridOwnerButton* btnFillGradientDirection;
  TButtonGridPopup* popFillDirection;
  QWidget* pnlOutline;
  QRadioButton* rbOutlineNone;
  QRadioButton* rbOutlineSolid;
  QRadioButton* rbOutlineDashed;
  QRadioButton* rbOutlineDotted;
  QRadioButton* rbOutlineScribble;
  QWidget* pnlOutlineWidth;
  TValueBox* edOutlineWidth;
  TColorButton* btnOutlineColor;
  QWidget* pnlText;
  TColorButton* btnTextColor;
  QWidget* pnlNoInfo;
  QMenu* popAnimations;
  QAction* mnuPlay;
  QAction* mnuPreview;
  QAction* mnuRename;
  QAction* mnuDelete;
  QMenu* popTrigger;
  QAction* mnuTriggerImage;
  QMenu* mnuTriggerHover;
  QMenu* mnuTriggerClick;
  TTimer* AniOptionsGlowTimer;
  QGraphicsDropShadowEffect* AniOptionsGlow;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void BuildList();
  void BuildDetails();
  void Restack();
  void Safely(const std::function<void()>& handler) { RunGuarded(handler); }
  void SelectRow(int Row);
  QList<int> SelectedRows() const;
  void AddGroupLine(const TVEKAnimationItem* First, bool Selected);
  void RunDialog();

  QVector<TLine> FLines;
  QVector<QImage> FImages;
  QWidget* FDetailsContent;
  QList<QWidget*> FPages;
  double FDetailsHeight = 0;
  bool FDetailsPlaced = false;  // the details area had its first height
};
