/*
 * Edits a list of five-colour themes and five shadow presets, and carries both between Userdata
 * and the controls. Init loads them and SaveConfiguration writes them back; in between, the
 * working copies are the TagString of each list item and the FEffects array. Row 0 of
 * lbPaletteList is the group header, so themes start at row 1 and the handlers treat rows 0 and
 * below as no theme. Theme edits change a TagString and end in UpdateDisplay, while shadow edits
 * go through ShadowChanged into the preset at FCurrentPreset. FUpdating keeps the shadow controls
 * from answering changes made by code.
 */
#include "editor/dialogs/theme_editor.h"

#include "editor/dialogs/button_grid_popup.h"
#include "editor/dialogs/color_button.h"
#include "editor/dialogs/color_selection.h"
#include "editor/dialogs/track_bar.h"
#include "editor/dialogs/value_box.h"
#include "editor/shell/list_box.h"
#include "editor/shell/shell_routines.h"
#include "editor/shell/userdata.h"
#include "platform/error_sink.h"
#include "platform/numeric.h"
#include "platform/resource_strings.h"

#include <QCheckBox>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kThemesHelp = 481;
constexpr int kShadowsHelp = 482;
constexpr int kRadial = 8;

// The presets as the dialog is designed; a stored text of another form keeps them.
const std::array<TShadowPreset, 5> kDesigned = {{{45, 3, 0xFF000000, 0.3f},
                                                 {45, 3, 0xFF000000, 0.0f},
                                                 {360, 3, 0xFF000000, 0.7f},
                                                 {360, 3, 0xFFFCB700, 0.7f},
                                                 {360, 3, 0xFFFF0000, 0.7f}}};

// Hands back the same pointer with its own type, so a control can be created, named and assigned
// in one expression.
template <typename T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// Direction tag 0 to 7 for the eight angles, 8 for a shadow without offset.
int DirectionTag(const TShadowPreset& p) {
  // Distance is tested before the angle because ShadowChanged stores a shadow without offset as
  // 360 with distance 0, and 360 alone would come out as tag 0. The added 8 keeps negative angles
  // in range: -45 gives -1 and then 7.
  if (p.Distance == 0) return kRadial;
  // A full turn (360) shows as 0°: the angles repeat every eight steps.
  return int(((Round(p.Direction / 45.0) % 8) + 8) % 8);
}

// Colours are written as signed numbers, the form UpdateDisplay parses: opaque white is -1 and
// opaque red, 0xFFFF0000, is -65536.
QString ThemeText(const std::array<TAlphaColor, 5>& colors) {
  return QStringLiteral("%1,%2,%3,%4,%5")
      .arg(int32_t(colors[0]))
      .arg(int32_t(colors[1]))
      .arg(int32_t(colors[2]))
      .arg(int32_t(colors[3]))
      .arg(int32_t(colors[4]));
}

}  // namespace

TFrmCustomTheme::TFrmCustomTheme(QWidget* AOwner) : TKitDialog(AOwner) {
  setObjectName(QStringLiteral("FrmCustomTheme"));
  setWindowTitle(ZB_RESSTR("CustomTheme", "Edit Custom Themes"));
  // Set before anything is loaded, so that Init only has to overwrite the presets whose stored
  // text it can use.
  FEffects = kDesigned;
  auto* body = new QVBoxLayout(Body());
  body->setContentsMargins(0, 0, 0, 0);
  tcMain = Named(new QTabWidget(Body()), "tcMain");
  body->addWidget(tcMain);
  BuildThemesTab();
  BuildShadowTab();
  tcMain->setCurrentIndex(0);
  SetHelpTabs(tcMain);
  AddOkCancel();
  SetMinimumClientSize(554, 426);
  FitLayout();
  FColorSelection = new TFMXColorSelection(this);
  FColorSelection->setObjectName(QStringLiteral("ColorSelection"));
}

// The callbacks capture this and use members of this class, which no longer exist when the base
// classes delete the controls. A new control with such a callback needs to be cleared here as
// well.
TFrmCustomTheme::~TFrmCustomTheme() {
  // The controls outlive this part of the dialog: a box losing the focus while it goes commits its text.
  edDistance->OnChange = nullptr;
  edDistance->OnChangeTracking = nullptr;
  tbSoftness->OnChange = nullptr;
  btnDirection->OnChoice = nullptr;
  lbPaletteList->OnChange = nullptr;
  for (TColorButton* b : btnColor) b->OnColorClick = nullptr;
  btnShadowColor->OnColorClick = nullptr;
}

void TFrmCustomTheme::BuildThemesTab() {
  tabColorThemes = Named(new QWidget, "tabColorThemes");
  SetHelpContext(tabColorThemes, kThemesHelp);
  tcMain->addTab(tabColorThemes, ZB_RESSTR("CustomTheme", "Color Themes"));
  auto* row = new QHBoxLayout(tabColorThemes);
  lbPaletteList = Named(new TListBox(tabColorThemes), "lbPaletteList");
  lbPaletteList->setFixedSize(257, 299);
  lbPaletteList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Has to be the first item added: the header at row 0 is what the tests for c > 0 in the
  // handlers rely on.
  lbPaletteList->AddGroupHeader(SCustomThemes())->SetHeight(30);
  lbPaletteList->OnChange = [this] { Safely([this] { UpdateDisplay(); }); };
  row->addWidget(lbPaletteList, 0, Qt::AlignTop);

  auto* side = new QVBoxLayout;
  grpThemeColors = Named(new QGroupBox(ZB_RESSTR("CustomTheme", "Theme Colors"), tabColorThemes), "grpThemeColors");
  auto* colors = new QHBoxLayout(grpThemeColors);
  for (int k = 0; k < 5; ++k) {
    btnColor[size_t(k)] = new TColorButton(grpThemeColors, 0xFFFFFFFF);
    btnColor[size_t(k)]->setObjectName(QStringLiteral("btnColor%1").arg(k));
    // The index k is captured by value, so each button keeps its own position in the theme after
    // the loop has ended.
    btnColor[size_t(k)]->OnColorClick = [this, k](TColorButton*) { Safely([&] { ThemeColorClick(k); }); };
    colors->addWidget(btnColor[size_t(k)]);
  }
  side->addWidget(grpThemeColors);
  auto* commands = new QGridLayout;
  btnAddTheme = Named(new QPushButton(ZB_RESSTR("CustomTheme", "Add Theme"), tabColorThemes), "btnAddTheme");
  btnDelete = Named(new QPushButton(ZB_RESSTR("CustomTheme", "Delete"), tabColorThemes), "btnDelete");
  btnMoveUp = Named(new QPushButton(ZB_RESSTR("CustomTheme", "Move Up"), tabColorThemes), "btnMoveUp");
  btnMoveDown = Named(new QPushButton(ZB_RESSTR("CustomTheme", "Move Down"), tabColorThemes), "btnMoveDown");
  // The tag is the step that MoveClick adds to the current row, so one handler serves both
  // buttons.
  SetWidgetTag(btnMoveUp, -1);
  SetWidgetTag(btnMoveDown, 1);
  commands->addWidget(btnAddTheme, 0, 0);
  commands->addWidget(btnDelete, 0, 1);
  commands->addWidget(btnMoveUp, 1, 0);
  commands->addWidget(btnMoveDown, 1, 1);
  side->addLayout(commands);
  connect(btnAddTheme, &QPushButton::clicked, this, [this] { Safely([this] { AddThemeClick(); }); });
  connect(btnDelete, &QPushButton::clicked, this, [this] { Safely([this] { DeleteClick(); }); });
  for (QPushButton* b : {btnMoveUp, btnMoveDown})
    connect(b, &QPushButton::clicked, this, [this, b] { Safely([&] { MoveClick(WidgetTag(b)); }); });

  cbShowCustom = Named(new QCheckBox(ZB_RESSTR("CustomTheme", "Show Custom Themes"), tabColorThemes), "cbShowCustom");
  // For display only: UpdateDisplay checks it when the list holds at least one theme, and
  // SaveConfiguration does not store it.
  cbShowCustom->setEnabled(false);
  cbShowModern = Named(new QCheckBox(ZB_RESSTR("CustomTheme", "Show Modern Themes"), tabColorThemes), "cbShowModern");
  cbShowClassic = Named(new QCheckBox(ZB_RESSTR("CustomTheme", "Show Classic Themes"), tabColorThemes), "cbShowClassic");
  cbShowColorful =
      Named(new QCheckBox(ZB_RESSTR("CustomTheme", "Show Colorful Themes"), tabColorThemes), "cbShowColorful");
  for (QCheckBox* c : {cbShowCustom, cbShowModern, cbShowClassic, cbShowColorful}) side->addWidget(c);
  side->addStretch(1);
  row->addLayout(side, 1);
}

void TFrmCustomTheme::BuildShadowTab() {
  tabShadowPresets = Named(new QWidget, "tabShadowPresets");
  SetHelpContext(tabShadowPresets, kShadowsHelp);
  tcMain->addTab(tabShadowPresets, ZB_RESSTR("CustomTheme", "Shadow Presets"));
  auto* column = new QVBoxLayout(tabShadowPresets);
  column->addWidget(new QLabel(ZB_RESSTR("CustomTheme", "Define up to 5 different shadow presets for quick format:"),
                               tabShadowPresets));
  auto* buttons = new QHBoxLayout;
  btnShadowNone = Named(new QPushButton(ZB_RESSTR("CustomTheme", "None"), tabShadowPresets), "btnShadowNone");
  btnShadowNone->setEnabled(false);
  btnShadowNone->setFixedSize(50, 50);
  buttons->addWidget(btnShadowNone);
  for (int i = 0; i < 5; ++i) {
    auto* b = new QPushButton(QString::number(i + 1), tabShadowPresets);
    b->setObjectName(QStringLiteral("btnShadow%1").arg(i + 1));
    b->setFixedSize(50, 50);
    // The button itself is the preview of its preset. ShowEffect later finds this effect on the
    // button and sets its offset, blur and colour.
    auto* effect = new QGraphicsDropShadowEffect(b);
    b->setGraphicsEffect(effect);
    connect(b, &QPushButton::clicked, this, [this, i] { Safely([&] { ShadowButtonClick(i); }); });
    btnShadow[size_t(i)] = b;
    buttons->addSpacing(8);
    buttons->addWidget(b);
  }
  buttons->addStretch(1);
  column->addLayout(buttons);

  // The title must end in the preset's digit, in translations too, because ShadowButtonClick cuts
  // off the last character and puts the new number there.
  grpShadowSettings =
      Named(new QGroupBox(ZB_RESSTR("CustomTheme", "Settings for Shadow 1"), tabShadowPresets), "grpShadowSettings");
  auto* grid = new QGridLayout(grpShadowSettings);
  popDirection = CreateDirectionPopup(this);
  btnDirection = Named(new TGridOwnerButton(grpShadowSettings), "btnDirection");
  btnDirection->SetPopup(popDirection);
  // The chosen index is not used; ShadowChanged reads the button's tag instead.
  btnDirection->OnChoice = [this](TGridOwnerButton*, int) { Safely([this] { ShadowChanged(btnDirection); }); };
  edDistance = Named(new TValueBox(grpShadowSettings), "edDistance");
  // ShadowChanged clamps typed distances to this range as well.
  edDistance->SetRange(0, 20);
  edDistance->SetStep(1);
  edDistance->setFixedWidth(64);
  edDistance->OnChangeTracking = [this](TValueBox*) { Safely([this] { ShadowChanged(edDistance); }); };
  // The same handler answers both while the user types and when the value is committed.
  edDistance->OnChange = edDistance->OnChangeTracking;
  btnShadowColor = Named(new TColorButton(grpShadowSettings, 0xFF000000), "btnShadowColor");
  btnShadowColor->OnColorClick = [this](TColorButton*) { Safely([this] { ShadowColorClick(); }); };
  // Steps 0 to 10 stand for a softness of 0.0 to 1.0.
  tbSoftness = Named(new TTrackBar(grpShadowSettings, 0, 10, 1), "tbSoftness");
  tbSoftness->OnChange = [this](TTrackBar*) { Safely([this] { ShadowChanged(tbSoftness); }); };
  grid->addWidget(new QLabel(ZB_RESSTR("CustomTheme", "Direction"), grpShadowSettings), 0, 0);
  grid->addWidget(btnDirection, 0, 1, Qt::AlignLeft);
  grid->addWidget(new QLabel(ZB_RESSTR("CustomTheme", "Distance"), grpShadowSettings), 1, 0);
  grid->addWidget(edDistance, 1, 1, Qt::AlignLeft);
  grid->addWidget(new QLabel(ZB_RESSTR("CustomTheme", "Color"), grpShadowSettings), 2, 0);
  grid->addWidget(btnShadowColor, 2, 1, Qt::AlignLeft);
  grid->addWidget(new QLabel(ZB_RESSTR("CustomTheme", "Softness"), grpShadowSettings), 3, 0);
  grid->addWidget(tbSoftness, 3, 1);
  grid->setColumnStretch(1, 1);
  column->addWidget(grpShadowSettings);
  column->addStretch(1);
}

// ---- Loading and saving ----------------------------------------------------------------------------------

void TFrmCustomTheme::Init() {
  // Reads texts such as "45,3,$FF000000,3": 45 degrees, distance 3, opaque black, softness 0.3.
  // Without Userdata, or with other than four parts, the designed preset stays. A single
  // unreadable part takes its own default and the other three still count.
  for (int i = 0; i < 5; ++i) {
    const QStringList parts = Userdata ? Userdata->ShadowPresets[size_t(i)].split(QLatin1Char(',')) : QStringList();
    if (parts.size() != 4) continue;
    TShadowPreset& e = FEffects[size_t(i)];
    e.Direction = float(StrToIntDef(parts[0], 45));
    e.Distance = float(StrToIntDef(parts[1], 3));
    e.Color = TAlphaColor(StrToIntDef(parts[2], Integer(0xFF000000)));
    e.Softness = float(StrToIntDef(parts[3], 3)) / 10.0f;
  }
  // Runs for all five, since presets that kept their designed values have not been shown on their
  // buttons either.
  for (int i = 0; i < 5; ++i) ShowEffect(i);
  // The themes are appended to what the list holds, so a second call of Init would list them
  // twice.
  if (Userdata)
    for (Integer i = 0; i < Userdata->CLR.Count(); ++i) AddPaletteItem(Userdata->CLR[i]);
  // Selects the first theme, or nothing when only the header is there.
  lbPaletteList->SetItemIndex(lbPaletteList->Count() > 1 ? 1 : -1);
  // One bit per theme group: 1 modern, 2 classic, 4 colourful. 7 shows all three.
  const Integer themes = Userdata ? Userdata->DefaultThemes : 7;
  cbShowModern->setChecked(themes & 1);
  cbShowClassic->setChecked(themes & 2);
  cbShowColorful->setChecked(themes & 4);
  // Loads the first preset into the settings group. Both calls are made outright, so the controls
  // are also right when there are no themes at all.
  ShadowButtonClick(0);
  UpdateDisplay();
}

// Rebuilds the stored themes from the list in their present order. Init has to come first: before
// it the list holds no themes, and saving would clear the stored ones.
void TFrmCustomTheme::SaveConfiguration() {
  if (!Userdata) return;
  Userdata->DefaultThemes = (cbShowModern->isChecked() ? 1 : 0) + (cbShowClassic->isChecked() ? 2 : 0) +
                            (cbShowColorful->isChecked() ? 4 : 0);
  Userdata->CLR.Clear();
  for (int i = 0; i < lbPaletteList->Count(); ++i) {
    const TListBoxItem* item = lbPaletteList->ListItems(i);
    // The header is a list item too, but carries no theme.
    if (!item->IsGroupHeader()) Userdata->CLR.Add(item->TagString);
  }
  for (int i = 0; i < 5; ++i) Userdata->ShadowPresets[size_t(i)] = ShadowPresetToText(FEffects[size_t(i)]);
  Userdata->CustomColors = FColorSelection->GetCustomColors();
}

// The counterpart of the parsing in Init: 360, 3, 0xFFFCB700 and 0.7 give "360,3,$FFFCB700,7". The
// colour is padded to eight digits. Softness is rounded, not cut, because 0.7 as a float times 10
// lies just below 7.
QString TFrmCustomTheme::ShadowPresetToText(const TShadowPreset& Preset) {
  return QStringLiteral("%1,%2,$%3,%4")
      .arg(Round(Preset.Direction))
      .arg(Round(Preset.Distance))
      .arg(QStringLiteral("%1").arg(Preset.Color, 8, 16, QLatin1Char('0')).toUpper())
      .arg(Round(double(Preset.Softness) * 10));
}

// ---- Themes ----------------------------------------------------------------------------------------------

TListBoxItem* TFrmCustomTheme::AddPaletteItem(const QString& Colors) {
  TListBoxItem* item = lbPaletteList->AddItem();
  item->SetHeight(60);
  // The text is the theme itself: SaveConfiguration stores it as it is, and UpdateDisplay splits
  // it for the colour buttons.
  item->TagString = Colors;
  // FItemPaint is looked up at each painting, so it can be set after the items exist. While it is
  // empty, nothing is called.
  item->OnPaint = [this](TListBoxItem* it, QPainter& p, const QRectF& r) {
    if (FItemPaint) FItemPaint(it, p, r);
  };
  return item;
}

// Brings the buttons in line with the current row. n counts the header: with three themes n is 4,
// so at row 3 Move Down is off, and at row 1 Move Up is off because only the header lies above.
void TFrmCustomTheme::UpdateDisplay() {
  const int c = lbPaletteList->ItemIndex();
  const int n = lbPaletteList->Count();
  grpThemeColors->setEnabled(c > 0);
  btnDelete->setEnabled(c > 0);
  btnMoveUp->setEnabled(c > 1);
  btnMoveDown->setEnabled(c > 0 && c < n - 1);
  cbShowCustom->setChecked(n > 1);
  const QStringList parts = c > 0 ? lbPaletteList->ListItems(c)->TagString.split(QLatin1Char(',')) : QStringList();
  for (int k = 0; k < 5; ++k) {
    // -1 is opaque white as a colour. It is set again after a failed parse, so missing and
    // unreadable parts both show as white.
    Integer v = -1;
    if (k >= parts.size() || !TryStrToInt(parts[k], v)) v = -1;
    btnColor[size_t(k)]->SetColor(TAlphaColor(v));
  }
}

void TFrmCustomTheme::AddThemeClick() {
  std::array<TAlphaColor, 5> colors;
  for (TAlphaColor& c : colors) {
    QRandomGenerator* random = QRandomGenerator::global();
    // Each channel is a random value from 0 to 254, as bounded leaves out its limit. The top byte
    // makes the colour opaque.
    c = 0xFF000000u | (random->bounded(255u) << 16) | (random->bounded(255u) << 8) | random->bounded(255u);
  }
  AddPaletteItem(ThemeText(colors));
  // The new theme is the last row; selecting it makes its colours the ones that the buttons edit.
  lbPaletteList->SetItemIndex(lbPaletteList->Count() - 1);
  UpdateDisplay();
}

void TFrmCustomTheme::DeleteClick() {
  const int c = lbPaletteList->ItemIndex();
  // Covers both no selection and the header, which must stay at row 0.
  if (c <= 0) return;
  lbPaletteList->Delete(c);
  // The entry that took its place is current, or the one before when the last went.
  const int next = std::min(c, lbPaletteList->Count() - 1);
  // With one theme, deleting row 1 leaves only the header: next is 0, and the selection becomes
  // -1. Deleting row 3 of three themes selects row 2.
  lbPaletteList->SetItemIndex(next > 0 ? next : -1);
  UpdateDisplay();
}

// Moves a theme by exchanging the texts of two neighbouring items; the items stay where they are
// and the selection follows the text. The limits keep a theme from changing places with the header
// or leaving the list.
void TFrmCustomTheme::MoveClick(int Step) {
  const int c = lbPaletteList->ItemIndex();
  const int to = c + Step;
  if (c <= 0 || to <= 0 || to >= lbPaletteList->Count()) return;
  TListBoxItem* a = lbPaletteList->ListItems(c);
  TListBoxItem* b = lbPaletteList->ListItems(to);
  std::swap(a->TagString, b->TagString);
  lbPaletteList->SetItemIndex(to);
  UpdateDisplay();
  // Only the items' data changed, so the visible rows are asked to repaint.
  lbPaletteList->viewport()->update();
}

void TFrmCustomTheme::ThemeColorClick(int Index) {
  TColorButton* button = btnColor[size_t(Index)];
  FColorSelection->ColorDropdown(button, button->Color(), true, [this, button](TAlphaColor color) {
    Safely([&] {
      button->SetColor(color);
      // The row is read when the colour arrives, so the theme current at that moment is the one
      // changed.
      const int c = lbPaletteList->ItemIndex();
      if (c <= 0) return;
      std::array<TAlphaColor, 5> colors;
      // All five colours are written anew from the buttons. A theme with fewer readable parts
      // becomes complete this way, the missing ones as white.
      for (size_t k = 0; k < 5; ++k) colors[k] = btnColor[k]->Color();
      lbPaletteList->ListItems(c)->TagString = ThemeText(colors);
      UpdateDisplay();
      lbPaletteList->viewport()->update();
    });
  });
}

// ---- Shadow presets --------------------------------------------------------------------------------------

void TFrmCustomTheme::ShowEffect(int Index) {
  const TShadowPreset& e = FEffects[size_t(Index)];
  auto* effect = dynamic_cast<QGraphicsDropShadowEffect*>(btnShadow[size_t(Index)]->graphicsEffect());
  if (!effect) return;
  // Screen y grows downwards, so 45 degrees at distance 3 gives an offset of about 2.1 right and
  // 2.1 down, and 360 degrees gives 3 to the right.
  const double angle = e.Direction * M_PI / 180;
  effect->setOffset(e.Distance * std::cos(angle), e.Distance * std::sin(angle));
  // A softness of 0.3 becomes a blur radius of 6, and the full 1.0 one of 20.
  effect->setBlurRadius(e.Softness * 20);
  QColor color = QColor::fromRgba(e.Color);
  // The preview is drawn at 60 percent of the preset's opacity; the preset's own colour is
  // unchanged.
  color.setAlphaF(color.alphaF() * 0.6);
  effect->setColor(color);
}

// Makes a preset the current one and loads it into the settings controls. Other indices than 0 to
// 4 are ignored.
void TFrmCustomTheme::ShadowButtonClick(int Index) {
  if (Index < 0 || Index > 4) return;
  QPushButton* chosen = btnShadow[size_t(Index)];
  QString caption = grpShadowSettings->title();
  caption.chop(1);
  grpShadowSettings->setTitle(caption + chosen->text());
  FCurrentPreset = Index;
  // Also reaches the None button, which therefore always has the small font.
  for (QPushButton* b : tabShadowPresets->findChildren<QPushButton*>()) {
    QFont f = b->font();
    f.setPixelSize(b == chosen ? 24 : 12);
    b->setFont(f);
  }
  // Setting the controls could call ShadowChanged, which would write half-loaded values into the
  // very preset that e refers to. The former state is put back afterwards rather than plain false,
  // so a caller's own hold survives.
  const bool was = FUpdating;
  FUpdating = true;
  const TShadowPreset& e = FEffects[size_t(Index)];
  const int tag = DirectionTag(e);
  btnDirection->SetTag(tag);
  edDistance->SetValue(tag == kRadial ? 0 : e.Distance);
  btnShadowColor->SetColor(e.Color);
  tbSoftness->SetValue(float(Round(double(e.Softness) * 10)));
  FUpdating = was;
}

// Takes the settings into the current preset. Sender decides whether direction or distance is
// read; colour and softness are taken on every call. Direction and distance are kept in step: no
// offset means the radial tag, and the other way round.
void TFrmCustomTheme::ShadowChanged(QObject* Sender) {
  if (FUpdating) return;
  // The SetValue and SetTag calls below may come back to this method; the flag makes such calls
  // return at once.
  FUpdating = true;
  TShadowPreset& e = FEffects[size_t(FCurrentPreset)];
  if (Sender == btnDirection) {
    const int tag = btnDirection->Tag();
    // Tag 3 means 135 degrees. The radial tag gets 360, but it is the distance of 0 that marks the
    // preset as radial when it is shown again.
    e.Direction = tag == kRadial ? 360.0f : float(tag * 45);
    if (tag == kRadial) {
      edDistance->SetValue(0);
      e.Distance = 0;
    } else if (e.Distance == 0) {
      // A direction has no visible effect at distance 0, so leaving the radial choice brings in a
      // distance of 3.
      edDistance->SetValue(3);
      e.Distance = 3;
    }
  } else if (const std::optional<double> typed = Sender == edDistance ? edDistance->ReadText(edDistance->Text())
                                                                        : std::nullopt) {
    // While typing, the box's value is still the committed one: the text is what counts.
    e.Distance = float(edDistance->Clamp(*typed));
    // A distance typed for a radial shadow needs a direction, and gets 45 degrees, tag 1. Typing 0
    // does the reverse and shows the radial tag. Text that cannot be read leaves both direction
    // and distance as they were.
    if (e.Distance != 0 && btnDirection->Tag() == kRadial) {
      btnDirection->SetTag(1);
      e.Direction = 45;
    } else if (e.Distance == 0) {
      btnDirection->SetTag(kRadial);
    }
  }
  e.Color = btnShadowColor->Color();
  e.Softness = tbSoftness->Value() / 10.0f;
  // Redraws the preview on the preset's own button, so each edit shows at once.
  ShowEffect(FCurrentPreset);
  FUpdating = false;
}

void TFrmCustomTheme::ShadowColorClick() {
  FColorSelection->ColorDropdown(btnShadowColor, btnShadowColor->Color(), true, [this](TAlphaColor color) {
    Safely([&] {
      btnShadowColor->SetColor(color);
      // As the sender is neither the direction button nor the distance box, only colour and
      // softness are taken over and the preview is redrawn.
      ShadowChanged(btnShadowColor);
    });
  });
}
