/*
 * Builds the preferences dialog and moves the settings between its controls and the shared
 * Userdata object. The constructor lays out four pages and connects the controls that depend on
 * each other, but reads no stored settings; Init does that and Save reads the controls back, so
 * the order is constructor, Init, then Save once the user has accepted. Userdata must exist for
 * Init and Save, which use it without a test. The autostart entry is not a field of that object:
 * Init asks whether it is present, and Save writes or removes it.
 */
#include "editor/dialogs/preferences.h"

#include "editor/dialogs/track_bar.h"
#include "editor/dialogs/value_box.h"
#include "editor/shell/autostart.h"
#include "editor/shell/capture_bridge.h"
#include "editor/shell/portal_shortcut.h"
#include "editor/shell/dialog_seams.h"
#include "editor/shell/shell_routines.h"
#include "editor/shell/userdata.h"
#include "platform/error_sink.h"
#include "platform/guarded.h"
#include "platform/os/global_hotkey.h"
#include "platform/resource_strings.h"
#include "platform/string_list.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("TFrmPreferences", text); }

// Bits of the stored snap options, which add up: 5 means corners and grid without objects. Init
// tests each bit by itself and Save joins them again, so the numbers must stay as they are for
// settings already stored.
constexpr int kSnapCorners = 1, kSnapObjects = 2, kSnapGrid = 4;
constexpr int kMaxGridSize = 50;
// Pixels of the setting per point shown (96 DPI against 72).
constexpr double kPixelsPerPoint = 96.0 / 72.0;
// Stored when the size typed is no size: 27 points.
constexpr int kFallbackFontPoints = 27;

QCheckBox* Box(QWidget* page, QVBoxLayout* column, const char* name, const QString& caption) {
  auto* box = new QCheckBox(caption, page);
  box->setObjectName(QString::fromLatin1(name));
  column->addWidget(box);
  return box;
}

// Adds one tab and hands back two things: the page, which is the parent for its controls, and
// through column the layout they are stacked in. The constructor reuses one column variable, so
// the controls of a page must be added before the next call replaces it.
QWidget* Page(QTabWidget* tabs, const QString& caption, int helpContext, QVBoxLayout*& column) {
  auto* page = new QWidget(tabs);
  SetHelpContext(page, helpContext);
  column = new QVBoxLayout(page);
  tabs->addTab(page, caption);
  return page;
}

TValueBox* SizeBox(QWidget* page, const char* name) {
  auto* box = new TValueBox(page);
  box->setObjectName(QString::fromLatin1(name));
  box->SetDecimals(0);
  box->SetRange(1, 10000);
  box->SetStep(10);
  box->setMaximumWidth(140);
  return box;
}

}  // namespace

int TFrmPreferences::LastTabIndex = -1;

std::function<bool()> TFrmPreferences::SystemWideShortcutAvailable = [] {
  return TGlobalHotkey::IsSupported() || TPortalShortcut::Offered();
};

// Builds the quoted form and tests for plainness in one pass, then picks one. /usr/bin/zorbix
// stays as it is; /opt/My App/zorbix contains a space, so it goes out in double quotes; a $ in a
// name both forces the quotes and gets a backslash, because a shell would expand it even inside
// them. The capture switch follows after a space, outside the quotes.
QString TFrmPreferences::CaptureCommand(const QString& program) {
  // As a desktop's command line reads it: in double quotes, with \ " ` $ escaped, unless nothing needs it.
  QString quoted;
  // An empty path is not plain, so it still shows as a pair of quotes and the switch does not come
  // first on the line.
  bool plain = !program.isEmpty();
  for (const QChar c : program) {
    if (c == QLatin1Char('\\') || c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$'))
      quoted += QLatin1Char('\\');
    if (!c.isLetterOrNumber() && !QStringLiteral("/._-+").contains(c)) plain = false;
    quoted += c;
  }
  return (plain ? program : QStringLiteral("\"") + quoted + QStringLiteral("\"")) + QStringLiteral(" ") + CaptureSwitch();
}

// The stored setting is the text of an entry, with its dot, and not its place in the list, so
// entries can be moved or added without changing what an older setting means. Init falls back to
// .svg, which must therefore stay in the list.
const QStringList& TFrmPreferences::SaveExtensions() {
  static const QStringList extensions = {QStringLiteral(".zorbx"), QStringLiteral(".svg"), QStringLiteral(".png"),
                                         QStringLiteral(".jpg"),   QStringLiteral(".gif"), QStringLiteral(".bmp"),
                                         QStringLiteral(".tif")};
  return extensions;
}

TFrmPreferences::TFrmPreferences(QWidget* parent) : TKitDialog(parent) {
  setObjectName(QStringLiteral("FrmPreferences"));
  setWindowTitle(Tr("Zorbix Preferences"));
  auto* outer = new QVBoxLayout(Body());
  outer->setContentsMargins(0, 0, 0, 0);
  tabPreferences = new QTabWidget(Body());
  tabPreferences->setObjectName(QStringLiteral("tabPreferences"));
  outer->addWidget(tabPreferences);
  SetHelpTabs(tabPreferences);
  QVBoxLayout* column = nullptr;

  QWidget* page = Page(tabPreferences, Tr("Main Window"), 390, column);
  rbCloseExit = new QRadioButton(Tr("When I close the main window, quit Zorbix"), page);
  rbCloseExit->setObjectName(QStringLiteral("rbCloseExit"));
  rbCloseMinimizeTray = new QRadioButton(Tr("Do not quit, but minimize to tray"), page);
  rbCloseMinimizeTray->setObjectName(QStringLiteral("rbCloseMinimizeTray"));
  auto* closeGroup = new QButtonGroup(page);
  closeGroup->addButton(rbCloseExit);
  closeGroup->addButton(rbCloseMinimizeTray);
  rbCloseExit->setChecked(true);
  column->addWidget(rbCloseExit);
  column->addWidget(rbCloseMinimizeTray);
  cbMinimizeAskSave = new QCheckBox(Tr("Close all tabs before minimize"), page);
  cbMinimizeAskSave->setObjectName(QStringLiteral("cbMinimizeAskSave"));
  {
    // Indented under the choice it belongs to.
    auto* row = new QHBoxLayout;
    row->addSpacing(20);
    row->addWidget(cbMinimizeAskSave, 1);
    column->addLayout(row);
  }
  cbStartWithWindows = Box(page, column, "cbStartWithWindows", Tr("Automatically start Zorbix when I log in"));
  // Where no program may take a key for itself, the desktop's keyboard settings start the capture.
  lbCaptureShortcut = nullptr;
  edCaptureCommand = nullptr;
  if (!SystemWideShortcutAvailable || !SystemWideShortcutAvailable()) {
    column->addSpacing(8);
    lbCaptureShortcut = new QLabel(Tr("This desktop does not let Zorbix take a shortcut for the screen capture. "
                                      "To start a capture with a key, add a shortcut in the desktop's keyboard "
                                      "settings that runs this command:"),
                                   page);
    lbCaptureShortcut->setObjectName(QStringLiteral("lbCaptureShortcut"));
    lbCaptureShortcut->setWordWrap(true);
    column->addWidget(lbCaptureShortcut);
    edCaptureCommand = new QLineEdit(CaptureCommand(QCoreApplication::applicationFilePath()), page);
    edCaptureCommand->setObjectName(QStringLiteral("edCaptureCommand"));
    edCaptureCommand->setReadOnly(true);
    column->addWidget(edCaptureCommand);
  }
  column->addStretch(1);

  page = Page(tabPreferences, Tr("Canvas"), 391, column);
  cbCanvasScrollbars = Box(page, column, "cbCanvasScrollbars", Tr("Show Scrollbars"));
  column->addSpacing(8);
  column->addWidget(new QLabel(Tr("When dragging objects while SHIFT key is pressed:"), page));
  cbSnapToCorner = Box(page, column, "cbSnapToCorner", Tr("Snap to Corners"));
  cbSnapToObjects = Box(page, column, "cbSnapToObjects", Tr("Snap to other Objects"));
  cbSnapToGrid = Box(page, column, "cbSnapToGrid", Tr("Snap to Grid"));
  auto* gridRow = new QHBoxLayout;
  gridRow->addWidget(new QLabel(Tr("Grid Size:"), page));
  tbGridSize = new TTrackBar(page, 0, kMaxGridSize, 1);
  tbGridSize->setObjectName(QStringLiteral("tbGridSize"));
  tbGridSize->SetFormatter(nullptr);
  tbGridSize->Slider()->setTickPosition(QSlider::TicksBelow);
  tbGridSize->Slider()->setTickInterval(10);
  gridRow->addWidget(tbGridSize, 1);
  lbGridsizeHint = new QLabel(page);
  lbGridsizeHint->setObjectName(QStringLiteral("lbGridsizeHint"));
  lbGridsizeHint->setMinimumWidth(lbGridsizeHint->fontMetrics().horizontalAdvance(QStringLiteral("000 px")));
  gridRow->addWidget(lbGridsizeHint);
  column->addLayout(gridRow);
  column->addStretch(1);

  page = Page(tabPreferences, Tr("New Picture"), 392, column);
  column->addWidget(new QLabel(Tr("When creating an empty new drawing, use the following defaults:"), page));
  auto* form = new QFormLayout;
  edCanvasWidth = SizeBox(page, "edCanvasWidth");
  edCanvasHeight = SizeBox(page, "edCanvasHeight");
  form->addRow(Tr("Width"), edCanvasWidth);
  form->addRow(Tr("Height"), edCanvasHeight);
  cbDefaultSaveExt = new QComboBox(page);
  cbDefaultSaveExt->setObjectName(QStringLiteral("cbDefaultSaveExt"));
  cbDefaultSaveExt->addItems(SaveExtensions());
  form->addRow(Tr("Save As ..."), cbDefaultSaveExt);
  column->addLayout(form);
  cbAutosizeOnSave = Box(page, column, "cbAutosizeOnSave", Tr("Autosize picture on save"));
  cbCheckClipboardOnNew = Box(page, column, "cbCheckClipboardOnNew", Tr("Check clipboard for image, when I click \"New\""));
  column->addStretch(1);

  page = Page(tabPreferences, Tr("Text Defaults"), 393, column);
  column->addWidget(new QLabel(Tr("Default font for text objects, callouts, etc:"), page));
  auto* fontRow = new QHBoxLayout;
  cbDefaultFontname = new QComboBox(page);
  cbDefaultFontname->setObjectName(QStringLiteral("cbDefaultFontname"));
  // A name can be typed, so a stored font that this machine does not have still shows and survives
  // a Save; NoInsert keeps typed names out of the list.
  cbDefaultFontname->setEditable(true);
  cbDefaultFontname->setInsertPolicy(QComboBox::NoInsert);
  {
    TStringList families;
    GetFontFamilies(families);
    QStringList names;
    for (int i = 0; i < families.Count(); ++i)
      if (!families[i].startsWith(QLatin1Char('@'))) names << families[i];
    names.sort(Qt::CaseInsensitive);
    cbDefaultFontname->addItems(names);
  }
  fontRow->addWidget(cbDefaultFontname, 1);
  cbDefaultFontsize = new QComboBox(page);
  cbDefaultFontsize->setObjectName(QStringLiteral("cbDefaultFontsize"));
  cbDefaultFontsize->setEditable(true);
  cbDefaultFontsize->setInsertPolicy(QComboBox::NoInsert);
  for (const int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 32, 36, 48, 60, 72, 84, 96, 120, 144})
    cbDefaultFontsize->addItem(QString::number(size));
  fontRow->addWidget(cbDefaultFontsize);
  fontRow->addWidget(new QLabel(Tr("pt"), page));
  column->addLayout(fontRow);
  column->addStretch(1);

  AddButton(Tr("Save"), mr::Ok, QStringLiteral("btnOK"), true);
  AddButton(Tr("Cancel"), mr::Cancel, QStringLiteral("btnCancel"));

  ConnectGuarded(rbCloseExit, &QRadioButton::toggled, this, [this] { CloseChoiceChanged(); });
  ConnectGuarded(cbStartWithWindows, &QCheckBox::toggled, this, [this] { StartWithWindowsChanged(); });
  tbGridSize->OnChange = [this](TTrackBar*) { GridSizeChanged(); };
  // Connected only after the pages exist: a QTabWidget reports tab 0 as current when its first
  // page is added, which would overwrite the tab remembered from the last dialog.
  ConnectGuarded(tabPreferences, &QTabWidget::currentChanged, this, [](int index) { LastTabIndex = index; });

  tabPreferences->setCurrentIndex(LastTabIndex >= 0 && LastTabIndex < tabPreferences->count() ? LastTabIndex : 0);
  CloseChoiceChanged();
  GridSizeChanged();
  SetMinimumClientSize(460, 300);
}

// Keeps two rules: the box for closing all tabs can be used only with the tray choice, and
// choosing to quit clears the log-in box. Clearing it runs StartWithWindowsChanged, which acts
// only on a ticked box, so the two handlers do not chase each other.
void TFrmPreferences::CloseChoiceChanged() {
  cbMinimizeAskSave->setEnabled(rbCloseMinimizeTray->isChecked());
  if (rbCloseExit->isChecked()) cbStartWithWindows->setChecked(false);
}

// Starting at log-in only makes sense when closing the window keeps the program in the tray.
void TFrmPreferences::StartWithWindowsChanged() {
  // Checking the tray button unchecks the other one, which runs CloseChoiceChanged; by then
  // quitting is no longer chosen, so the box just ticked stays ticked.
  if (cbStartWithWindows->isChecked()) rbCloseMinimizeTray->setChecked(true);
}

void TFrmPreferences::GridSizeChanged() {
  lbGridsizeHint->setText(Tr("%1 px").arg(std::lround(tbGridSize->Value())));
}

// The close choice has to be set before the log-in box. If an autostart entry exists while the
// settings say quit, ticking the box moves the choice to the tray; in the other order, choosing
// quit would clear the box and the next Save would remove the entry.
void TFrmPreferences::Init() {
  const TUserdata& u = *Userdata;
  (u.CloseMinimizeTray ? rbCloseMinimizeTray : rbCloseExit)->setChecked(true);
  cbMinimizeAskSave->setChecked(u.MinimizeAskSave);
  cbStartWithWindows->setChecked(IsAutostartPresent(u.AppExeName()));
  // The setting is the opposite of the box: a slippy canvas is one without scroll bars.
  cbCanvasScrollbars->setChecked(!u.SlippyCanvas());
  cbSnapToCorner->setChecked(u.SnapOptions() & kSnapCorners);
  cbSnapToObjects->setChecked(u.SnapOptions() & kSnapObjects);
  cbSnapToGrid->setChecked(u.SnapOptions() & kSnapGrid);
  tbGridSize->SetValue(float(u.SnapGridSize()));
  GridSizeChanged();
  edCanvasWidth->SetValue(u.CanvasDefWidth);
  edCanvasHeight->SetValue(u.CanvasDefHeight);
  const int ext = cbDefaultSaveExt->findText(u.DefaultSaveExt);
  // An extension that is not offered shows as .svg and is stored as that by the next Save.
  cbDefaultSaveExt->setCurrentIndex(ext >= 0 ? ext : cbDefaultSaveExt->findText(QStringLiteral(".svg")));
  cbAutosizeOnSave->setChecked(u.CanvasAutosizeOnSave);
  cbCheckClipboardOnNew->setChecked(u.CheckClipboardOnNew);
  cbDefaultFontname->setEditText(u.CanvasDefFontName);
  // The setting holds pixels, the box shows points: 16 px / (96 / 72) = 12 pt. Whole point sizes
  // survive the round trip although Save rounds: 11 pt becomes 14.67, stored as 15 px, which comes
  // back as 11.25 and shows as 11.
  cbDefaultFontsize->setEditText(QString::number(std::lround(u.CanvasDefFontSize / kPixelsPerPoint)));
}

// Takes over all controls without checking what changed, so Init must have filled them first;
// otherwise the bare controls of the constructor would overwrite the stored settings.
void TFrmPreferences::Save() {
  TUserdata& u = *Userdata;
  u.CloseMinimizeTray = rbCloseMinimizeTray->isChecked();
  u.MinimizeAskSave = cbMinimizeAskSave->isChecked();
  // An entry that cannot be written leaves the folder as it was; the other settings are still taken.
  QString autostartError;
  if (cbStartWithWindows->isChecked()) {
    if (!EnableAutostart(u.AppExeName(), &autostartError)) ReportError(autostartError);
  } else {
    DisableAutostart();
  }
  u.SetSlippyCanvas(!cbCanvasScrollbars->isChecked());
  const int grid = int(std::lround(tbGridSize->Value()));
  u.SetSnapGridSize(grid);
  // With a grid size of 0 there is nothing to snap to, so the grid bit is dropped even if its box
  // is ticked: corners and grid ticked store 1 at size 0 and 5 at size 10.
  u.SetSnapOptions((cbSnapToCorner->isChecked() ? kSnapCorners : 0) | (cbSnapToObjects->isChecked() ? kSnapObjects : 0) |
                   (cbSnapToGrid->isChecked() && grid > 0 ? kSnapGrid : 0));
  u.CanvasDefWidth = int(std::lround(edCanvasWidth->Value().value_or(edCanvasWidth->Tag())));
  u.CanvasDefHeight = int(std::lround(edCanvasHeight->Value().value_or(edCanvasHeight->Tag())));
  u.DefaultSaveExt = cbDefaultSaveExt->currentText();
  u.CanvasAutosizeOnSave = cbAutosizeOnSave->isChecked();
  u.CheckClipboardOnNew = cbCheckClipboardOnNew->isChecked();
  u.CanvasDefFontName = cbDefaultFontname->currentText();
  bool isNumber = false;
  int points = cbDefaultFontsize->currentText().trimmed().toInt(&isNumber);
  // No size, or none a text can have.
  if (!isNumber || points <= 0) points = kFallbackFontPoints;
  u.CanvasDefFontSize = int(std::lround(points * kPixelsPerPoint));
}
