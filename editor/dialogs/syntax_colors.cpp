/*
 * Reads, edits and writes the colours and styles of code highlighters. The free routines turn
 * name=value lines into highlighter attributes and back; InitConfig fills the dialog from such a
 * list and SaveConfig writes one. Row i of lbList is FHighlighters[i], and row j of LbElements is
 * attribute j of that highlighter, so the two selections alone find what is being edited. An edit
 * runs from the control into the attribute and ends in DisplayExample, which exports the sample as
 * HTML for TSynExampleView to paint. FUpdating is held while code sets the controls, so that their
 * signals are not taken for edits.
 */
#include "editor/dialogs/syntax_colors.h"

#include "editor/dialogs/color_button.h"
#include "editor/dialogs/color_selection.h"
#include "editor/dialogs/kit_guards.h"
#include "editor/shell/shell_routines.h"
#include "engine/model/text_forms.h"
#include "platform/guarded.h"
#include "platform/html/html_panel.h"
#include "platform/numeric.h"
#include "platform/resource_strings.h"
#include "platform/string_list.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The help topic of "?" and F1.
constexpr int kHelpContext = 190;

constexpr int kColorHelpContext = 720;
// In points. It stands in wherever the stored settings or the size box hold no whole number.
constexpr Integer kDefaultSize = 9;
// Suggestions only: the size box is editable, and FontSizeValue takes whole numbers outside this
// list too.
const char* const kSizes[] = {"8",  "9",  "10", "11", "12", "14", "16", "18", "20",  "22",  "24",
                              "26", "28", "32", "36", "48", "60", "72", "84", "96", "120", "144"};

// Kinds refers to an array of names without owning it. That array lives as long as kDefaultColors
// because the table is a constant initialised in braces; a row built in a function and copied out
// would be left pointing at nothing.
struct TDefaultColor {
  std::initializer_list<const char*> Kinds;
  // Red is the lowest byte: 0xE16941 means red 0x41, green 0x69 and blue 0xE1. SynNoColor gives
  // the kind no colour of its own.
  uint32_t Color;
  // A sum of synstyle bits. 0 is plain, and it replaces whatever style the highlighter had for the
  // kind.
  int Style;
};

// The editor's own colours of the kinds that most languages share.
const TDefaultColor kDefaultColors[] = {
    {{"Key", "ReservedWord", "SQL-Keyword", "Property"}, 0x800000, synstyle::Bold},
    {{"AtRules", "Asm", "ProcName", "Function"}, 0x800080, synstyle::Bold},
    {{"Booleanvalue", "ColorValue", "Character", "String", "SingleQuotedString", "Number", "Null", "Float",
      "AttributeValue", "EscapeAmpersand", "NamespaceAttributeValue", "Value"},
     0xE16941, 0},
    {{"Comment", "CDATA-Section", "AsmComment", "ConditionalComment"}, 0x008000, synstyle::Italic},
    {{"RoundBracket", "DataType", "Brackets"}, SynNoColor, synstyle::Bold},
};

QString SFontColor() { return ZB_RESSTR("SyntaxConfig", "Font Color"); }

}  // namespace

// ---- The settings lines ----------------------------------------------------------------------------------

QString GetSynValue(const TStringList& AList, const QString& AName, const QString& ADefault) {
  // A missing name and a name with nothing after the equals sign both read as empty, so both give
  // the default.
  const QString value = AList.Values(AName);
  return value.isEmpty() ? ADefault : value;
}

// Blanks around the number are allowed. When the parse fails, ADefault is returned rather than
// value, so nothing depends on what a failed parse leaves there.
Integer GetSynInt(const TStringList& AList, const QString& AName, Integer ADefault) {
  Integer value = ADefault;
  return TryStrToInt(AList.Values(AName).trimmed(), value) ? value : ADefault;
}

// The default goes through the same comparison: 1 means true when the line is missing. A stored 2
// or -1 is a valid number but reads as false.
bool GetSynBool(const TStringList& AList, const QString& AName, Integer ADefault) {
  return GetSynInt(AList, AName, ADefault) == 1;
}

// Kind names must match exactly here, with regard to case, unlike in LoadHighlighterColors. Tag is
// left alone, so default colours do not make a highlighter count as customised.
void ApplyDefaultHighlighterColors(TSynCustomHighlighter& AHighlighter) {
  for (TSynHighlighterAttribute& a : AHighlighter.Attributes())
    for (const TDefaultColor& d : kDefaultColors)
      if (std::any_of(d.Kinds.begin(), d.Kinds.end(), [&](const char* k) { return a.Name == QLatin1String(k); })) {
        a.Foreground = d.Color;
        a.Style = d.Style;
      }
}

// Parses entries such as "Comment:32768,2;", where 32768 is 0x008000, a green, and 2 is italic.
// Kinds that the line does not name keep their present colours, and names that the highlighter
// does not know are passed over. With no line for the class name, neither colours nor Tag change.
void LoadHighlighterColors(const TStringList& AList, TSynCustomHighlighter& AHighlighter) {
  const QString value = AList.Values(AHighlighter.ClassName());
  if (value.isEmpty()) return;
  // Set before the entries are read, so the mere presence of a line makes SaveConfig write the
  // highlighter again, even if no entry matched.
  AHighlighter.Tag = 1;
  for (const QString& line : value.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    if (colon < 0) continue;
    const QString kind = line.left(colon).trimmed();
    const QString rest = line.mid(colon + 1);
    const qsizetype comma = rest.indexOf(QLatin1Char(','));
    // There is no break after a match: attributes that share a name all receive the colour.
    for (TSynHighlighterAttribute& a : AHighlighter.Attributes()) {
      if (a.Name.compare(kind, Qt::CaseInsensitive) != 0) continue;
      Integer color = Integer(SynNoColor), style = 0;
      // A colour that is no number falls back to none, and a missing or unreadable style to plain.
      // The two are judged apart, so one bad half does not spoil the other.
      if (!TryStrToInt((comma < 0 ? rest : rest.left(comma)).trimmed(), color)) color = Integer(SynNoColor);
      if (comma < 0 || !TryStrToInt(rest.mid(comma + 1).trimmed(), style)) style = 0;
      a.Foreground = uint32_t(color);
      // Unknown bits are dropped: a stored 9 becomes 1, bold.
      a.Style = style & (synstyle::Bold | synstyle::Italic | synstyle::Underline);
    }
  }
}

// Writes every attribute, changed or not, in the form that LoadHighlighterColors reads. Colours
// are written signed, so a picked red, held as 0xFF0000FF, appears as -16776961 and returns to the
// same bits through the cast on loading.
void SaveHighlighterColors(TStringList& AList, const TSynCustomHighlighter& AHighlighter) {
  QString text;
  for (const TSynHighlighterAttribute& a : AHighlighter.Attributes())
    text += QStringLiteral("%1:%2,%3;").arg(a.Name).arg(Integer(a.Foreground)).arg(a.Style);
  AList.Add(AHighlighter.ClassName() + QLatin1Char('=') + text);
}

TAlphaColor SynColorToAlphaColor(uint32_t AColor) { return WinColorToAlphaColor(AColor); }

// Swaps red and blue and keeps green in place: 0xFF4169E1 becomes 0xFFE16941. The alpha of AColor
// is lost, since the top byte is set to $FF in any case.
uint32_t AlphaColorToSynColor(TAlphaColor AColor) {
  return 0xFF000000u | ((AColor >> 16) & 0xFF) | (AColor & 0xFF00) | ((AColor & 0xFF) << 16);
}

// ---- The example view ------------------------------------------------------------------------------------

TSynExampleView::TSynExampleView(QWidget* parent) : QWidget(parent), FPanel(std::make_unique<THtPanel>()) {
  // The view only shows text, so it stays out of the tab order and a click does not take the focus
  // from the controls.
  setFocusPolicy(Qt::NoFocus);
  FPanel->SetAutoHeight(true);
  // Lines as a text shape shows them: paragraphs without margins.
  FPanel->Styles().SetText(QStringLiteral("p { margin:0; padding:0 }"));
}

// Defined here, where THtPanel is a complete type. The header only declares it, and the unique_ptr
// could not delete it from there.
TSynExampleView::~TSynExampleView() = default;

void TSynExampleView::SetHTML(const QString& html) {
  // Kept beside the panel's own text so that HTML() returns exactly what was set.
  FHTML = html;
  FPanel->HTML().SetText(html);
  update();
}

// An invalid colour means none, and paintEvent then takes the palette's base colour.
void TSynExampleView::SetGround(const QColor& ground) {
  FGround = ground;
  update();
}

void TSynExampleView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The example's own ground fills the box: under the look's ground its lines would stand as a strip of
  // another colour.
  painter.fillRect(rect(), FGround.isValid() ? FGround : palette().color(QPalette::Base));
  // Cuts off a sample that is taller than the box.
  painter.setClipRect(rect());
  FPanel->Paint(painter);
}

// The lines are laid out for the panel's width, so it has to follow the widget. The height is not
// passed on, because the panel was set to find its own.
void TSynExampleView::resizeEvent(QResizeEvent*) { FPanel->SetWidth(Single(width())); }

// ---- The dialog --------------------------------------------------------------------------------------------

TFrmSyntaxConfig::TFrmSyntaxConfig(QWidget* parent) : TKitDialog(parent, kHelpContext) {
  // The order matters: controls first, then their contents, then the signal connections, and last
  // the first selection, which relies on those connections to fill the element list and the
  // example.
  setObjectName(QStringLiteral("FrmSyntaxConfig"));
  setWindowTitle(ZB_RESSTR("SyntaxConfig", "Configure Syntax Highlighters"));
  auto* grid = new QGridLayout(Body());

  auto* listColumn = new QVBoxLayout;
  listColumn->addWidget(new QLabel(ZB_RESSTR("SyntaxConfig", "Syntax Highlighters"), Body()));
  lbList = new QListWidget(Body());
  lbList->setObjectName(QStringLiteral("lbList"));
  listColumn->addWidget(lbList, 1);
  grid->addLayout(listColumn, 0, 0, 2, 1);

  auto* elementColumn = new QVBoxLayout;
  elementColumn->addWidget(new QLabel(ZB_RESSTR("SyntaxConfig", "Elements"), Body()));
  LbElements = new QListWidget(Body());
  LbElements->setObjectName(QStringLiteral("LbElements"));
  elementColumn->addWidget(LbElements, 1);
  grid->addLayout(elementColumn, 0, 1, 2, 1);

  auto* attributes = new QVBoxLayout;
  auto* colorRow = new QHBoxLayout;
  colorRow->addWidget(new QLabel(SFontColor(), Body()));
  btnTextColor = new TColorButton(Body(), 0xFF000000);
  btnTextColor->setObjectName(QStringLiteral("btnTextColor"));
  // The colour button gets a help topic of its own, apart from the dialog's.
  SetHelpContext(btnTextColor, kColorHelpContext);
  colorRow->addWidget(btnTextColor);
  colorRow->addStretch(1);
  attributes->addLayout(colorRow);
  cbBold = new QCheckBox(ZB_RESSTR("SyntaxConfig", "Bold"), Body());
  cbBold->setObjectName(QStringLiteral("cbBold"));
  cbItalic = new QCheckBox(ZB_RESSTR("SyntaxConfig", "Italic"), Body());
  cbItalic->setObjectName(QStringLiteral("cbItalic"));
  cbUnderlined = new QCheckBox(ZB_RESSTR("SyntaxConfig", "Underlined"), Body());
  cbUnderlined->setObjectName(QStringLiteral("cbUnderlined"));
  for (QCheckBox* c : {cbBold, cbItalic, cbUnderlined}) attributes->addWidget(c);
  btnReset = new QPushButton(ZB_RESSTR("SyntaxConfig", "Reset Defaults"), Body());
  btnReset->setObjectName(QStringLiteral("btnReset"));
  btnReset->setAutoDefault(false);
  attributes->addWidget(btnReset, 0, Qt::AlignLeft);
  attributes->addStretch(1);

  attributes->addWidget(new QLabel(ZB_RESSTR("SyntaxConfig", "Format Text with:"), Body()));
  auto* fontRow = new QHBoxLayout;
  cbDefaultFontname = new QComboBox(Body());
  cbDefaultFontname->setObjectName(QStringLiteral("cbDefaultFontname"));
  cbDefaultFontname->setEditable(true);
  // Typed text counts as the value but is not added to the drop-down list.
  cbDefaultFontname->setInsertPolicy(QComboBox::NoInsert);
  cbDefaultFontsize = new QComboBox(Body());
  cbDefaultFontsize->setObjectName(QStringLiteral("cbDefaultFontsize"));
  cbDefaultFontsize->setEditable(true);
  cbDefaultFontsize->setInsertPolicy(QComboBox::NoInsert);
  for (const char* s : kSizes) cbDefaultFontsize->addItem(QString::fromLatin1(s));
  cbDefaultFontsize->setFixedWidth(64);
  fontRow->addWidget(cbDefaultFontname, 1);
  fontRow->addWidget(cbDefaultFontsize);
  fontRow->addWidget(new QLabel(QStringLiteral("pt"), Body()));
  attributes->addLayout(fontRow);
  cbLineNumbers = new QCheckBox(ZB_RESSTR("SyntaxConfig", "Include line numbers"), Body());
  cbLineNumbers->setObjectName(QStringLiteral("cbLineNumbers"));
  cbDarkmode = new QCheckBox(ZB_RESSTR("SyntaxConfig", "Format Text for Dark Background"), Body());
  cbDarkmode->setObjectName(QStringLiteral("cbDarkmode"));
  attributes->addWidget(cbLineNumbers);
  attributes->addWidget(cbDarkmode);
  grid->addLayout(attributes, 0, 2, 2, 1);

  grid->addWidget(new QLabel(ZB_RESSTR("SyntaxConfig", "Example"), Body()), 2, 0, 1, 3);
  pnlExample = new QWidget(Body());
  pnlExample->setObjectName(QStringLiteral("pnlExample"));
  auto* exampleLayout = new QVBoxLayout(pnlExample);
  exampleLayout->setContentsMargins(0, 0, 0, 0);
  HTML = new TSynExampleView(pnlExample);
  HTML->setObjectName(QStringLiteral("HTML"));
  exampleLayout->addWidget(HTML);
  pnlExample->setMinimumHeight(170);
  grid->addWidget(pnlExample, 3, 0, 1, 3);
  grid->setRowStretch(3, 1);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);

  AddOkCancel();
  ArrangeDialogButtons({OkButton(), CancelButton()});

  // The installed fonts, sorted, without the vertical ("@") ones; "Courier New" until settings are loaded.
  {
    // FUpdating is held while the boxes get their starting values, which are shown only until
    // InitConfig replaces them.
    TUpdatingGuard guard(FUpdating);
    TStringList families;
    GetFontFamilies(families);
    QStringList names;
    for (Integer i = 0; i < families.Count(); ++i)
      if (!families[i].startsWith(QLatin1Char('@'))) names << families[i];
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    cbDefaultFontname->addItems(names);
    cbDefaultFontname->setEditText(QStringLiteral("Courier New"));
    cbDefaultFontsize->setEditText(QString::number(kDefaultSize));
    // Adding the list row and the highlighter in the same pass is what keeps row numbers and
    // FHighlighters indices equal. Sorting lbList or skipping an entry on one side would make
    // edits land on the wrong language.
    for (int i = 0; i < int(SynHighlighterClasses().size()); ++i) {
      auto h = CreateSynHighlighter(i);
      ApplyDefaultHighlighterColors(*h);
      lbList->addItem(h->FriendlyName());
      FHighlighters.push_back(std::move(h));
    }
  }

  // The two list handlers do not look at FUpdating, so they also run when code moves the
  // selection. AttributeChanged and SettingsChange do look at it, and return.
  connect(lbList, &QListWidget::currentRowChanged, this, [this](int) { RunGuarded([this] { lbListChange(); }); });
  connect(LbElements, &QListWidget::currentRowChanged, this, [this](int) { RunGuarded([this] { LbElementsChange(); }); });
  for (QCheckBox* c : {cbBold, cbItalic, cbUnderlined})
    connect(c, &QCheckBox::toggled, this, [this](bool) { RunGuarded([this] { AttributeChanged(); }); });
  btnTextColor->OnColorClick = [this](TColorButton*) { RunGuarded([this] { btnTextColorClick(); }); };
  connect(btnReset, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnResetClick(); }); });
  for (QCheckBox* c : {cbLineNumbers, cbDarkmode})
    connect(c, &QCheckBox::toggled, this, [this](bool) { RunGuarded([this] { SettingsChange(); }); });
  for (QComboBox* c : {cbDefaultFontname, cbDefaultFontsize})
    connect(c, &QComboBox::currentTextChanged, this, [this](const QString&) { RunGuarded([this] { SettingsChange(); }); });

  // Comes after the connections, so it already reaches DisplayExample; with no row selected yet,
  // that only clears the view. Selecting row 0 then draws the first real example.
  cbLineNumbers->setChecked(true);
  if (lbList->count() > 0) lbList->setCurrentRow(0);
  SetMinimumClientSize(640, 520);
  FitLayout();
}

TFrmSyntaxConfig::~TFrmSyntaxConfig() = default;

// Returns nullptr for -1, the row of an empty selection, and for rows past the end. The dialog
// keeps ownership, and btnResetClick replaces the object, so the pointer should not be stored.
TSynCustomHighlighter* TFrmSyntaxConfig::Highlighter(int i) const {
  return i >= 0 && size_t(i) < FHighlighters.size() ? FHighlighters[size_t(i)].get() : nullptr;
}

// Points into the selected highlighter's own attribute list, so writing through it edits the live
// highlighter. It is nullptr while either list has no current row, as happens when lbListChange
// empties LbElements.
TSynHighlighterAttribute* TFrmSyntaxConfig::SelectedAttribute() const {
  TSynCustomHighlighter* h = Highlighter(lbList->currentRow());
  const int row = LbElements->currentRow();
  return h && row >= 0 && row < h->Attributes().size() ? &h->Attributes()[row] : nullptr;
}

// The box holds free text. An empty text or one that is no whole number counts as kDefaultSize,
// for the example and for saving alike.
int TFrmSyntaxConfig::FontSizeValue() const {
  Integer size = kDefaultSize;
  return TryStrToInt(cbDefaultFontsize->currentText().trimmed(), size) ? size : kDefaultSize;
}

// Loads settings over the present state. Highlighters without a line in AStrings keep the colours
// they have, and an empty or unknown SynLastHighlighter keeps the current row.
void TFrmSyntaxConfig::InitConfig(const TStringList& AStrings) {
  {
    TUpdatingGuard guard(FUpdating);
    cbDefaultFontname->setEditText(GetSynValue(AStrings, QStringLiteral("SynFormatFont"), QStringLiteral("Courier New")));
    cbDefaultFontsize->setEditText(QString::number(GetSynInt(AStrings, QStringLiteral("SynFormatSize"), kDefaultSize)));
    cbDarkmode->setChecked(GetSynBool(AStrings, QStringLiteral("SynFormatDarkMode"), 0));
    cbLineNumbers->setChecked(GetSynBool(AStrings, QStringLiteral("SynFormatLine"), 1));
    for (auto& h : FHighlighters) LoadHighlighterColors(AStrings, *h);
    const QString last = AStrings.Values(QStringLiteral("SynLastHighlighter"));
    for (int i = 0; i < lbList->count(); ++i)
      if (!last.isEmpty() && lbList->item(i)->text().compare(last, Qt::CaseInsensitive) == 0) lbList->setCurrentRow(i);
  }
  // Needed even when the row stays the same: then no selection signal comes, yet the loaded
  // colours must still reach the element controls and the example.
  lbListChange();
}

// The old content goes completely, so lines that this dialog does not know are not carried over.
void TFrmSyntaxConfig::SaveConfig(TStringList& AStrings) const {
  AStrings.Clear();
  AStrings.Add(QStringLiteral("SynFormatFont=") + cbDefaultFontname->currentText());
  AStrings.Add(QStringLiteral("SynFormatSize=%1").arg(FontSizeValue()));
  AStrings.Add(QStringLiteral("SynFormatDarkMode=%1").arg(cbDarkmode->isChecked() ? 1 : 0));
  AStrings.Add(QStringLiteral("SynFormatLine=%1").arg(cbLineNumbers->isChecked() ? 1 : 0));
  // Stores the displayed name, which InitConfig compares with the row texts. The colour lines
  // below go by class name instead.
  if (lbList->currentItem()) AStrings.Add(QStringLiteral("SynLastHighlighter=") + lbList->currentItem()->text());
  // Only customised highlighters get a line; the others start again from the default colours when
  // the dialog is next built.
  for (const auto& h : FHighlighters)
    if (h->Tag == 1) SaveHighlighterColors(AStrings, *h);
}

// Refills the element list for the selected highlighter, selects its first kind and redraws the
// example. Without a highlighter, both end up empty.
void TFrmSyntaxConfig::lbListChange() {
  TSynCustomHighlighter* h = Highlighter(lbList->currentRow());
  {
    TUpdatingGuard guard(FUpdating);
    LbElements->clear();
    if (h)
      for (const TSynHighlighterAttribute& a : h->Attributes()) LbElements->addItem(a.Name);
    if (LbElements->count() > 0) LbElements->setCurrentRow(0);
  }
  // Brings the colour button and the style boxes in line with the first kind of the new list.
  if (LbElements->count() > 0) LbElementsChange();
  DisplayExample();
}

void TFrmSyntaxConfig::LbElementsChange() {
  const TSynHighlighterAttribute* a = SelectedAttribute();
  if (!a) return;
  // Without the guard, each box set here would write back through AttributeChanged before the next
  // one is read. For a bold italic kind, style 3, with both boxes off, checking cbBold would store
  // style 1, and the next line would then find no italic.
  TUpdatingGuard guard(FUpdating);
  btnTextColor->SetColor(a->Foreground == SynNoColor ? 0xFF000000 : SynColorToAlphaColor(a->Foreground));
  cbBold->setChecked(a->Style & synstyle::Bold);
  cbItalic->setChecked(a->Style & synstyle::Italic);
  cbUnderlined->setChecked(a->Style & synstyle::Underline);
}

// Writes colour and style together, whichever control changed. An untouched colour makes the trip
// through the button too: 0x008000 comes back as 0xFF008000, the same green with another top byte.
void TFrmSyntaxConfig::AttributeChanged() {
  if (FUpdating) return;
  TSynHighlighterAttribute* a = SelectedAttribute();
  if (!a) return;
  {
    TUpdatingGuard guard(FUpdating);
    const TAlphaColor swatch = btnTextColor->Color();
    // Opaque black is the text colour itself, so it means "no colour of its own".
    a->Foreground = swatch == 0xFF000000 ? SynNoColor : AlphaColorToSynColor(swatch);
    a->Style = (cbBold->isChecked() ? synstyle::Bold : 0) | (cbItalic->isChecked() ? synstyle::Italic : 0) |
               (cbUnderlined->isChecked() ? synstyle::Underline : 0);
    // Marks the highlighter as customised, which is what makes SaveConfig write its line. The
    // pointer cannot be null here, since SelectedAttribute has just found an attribute in it.
    Highlighter(lbList->currentRow())->Tag = 1;
  }
  DisplayExample();
}

// Does nothing until SetColorSelection has supplied the picker, which this dialog uses but does
// not delete.
void TFrmSyntaxConfig::btnTextColorClick() {
  if (!FColorSelection) return;
  // The picker may answer after the dialog is gone; the QPointer is null by then and the answer is
  // dropped. The colour goes to the element selected when the answer comes, not when the button
  // was clicked.
  QPointer<TFrmSyntaxConfig> self = this;
  FColorSelection->ColorDropdown(btnTextColor, btnTextColor->Color(), false, [self](TAlphaColor color) {
    if (!self) return;
    self->btnTextColor->SetColor(color);
    RunGuarded([&] { self->AttributeChanged(); });
  });
}

// Resets only the selected highlighter, by replacing it with a new one of the same class. Nothing
// here sets the new one's Tag to 1, the mark that SaveConfig looks for.
void TFrmSyntaxConfig::btnResetClick() {
  const int row = lbList->currentRow();
  if (!Highlighter(row)) return;
  auto fresh = CreateSynHighlighter(SynHighlighterClassIndex(Highlighter(row)->ClassName()));
  if (!fresh) return;
  ApplyDefaultHighlighterColors(*fresh);
  // The old highlighter is destroyed here, and pointers to its attributes with it. lbListChange
  // then reads everything again from the new one at the same index.
  FHighlighters[size_t(row)] = std::move(fresh);
  lbListChange();
}

// Serves the settings shared by all languages, so it redraws the example without marking any
// highlighter as customised.
void TFrmSyntaxConfig::SettingsChange() {
  if (!FUpdating) DisplayExample();
}

void TFrmSyntaxConfig::DisplayExample() {
  // Cleared first, so that a highlighter without sample text leaves an empty box instead of the
  // previous language's example.
  HTML->SetHTML(QString());
  HTML->SetGround(QColor());
  const TSynCustomHighlighter* h = Highlighter(lbList->currentRow());
  if (!h || h->SampleSource().isEmpty()) return;
  const bool dark = cbDarkmode->isChecked();
  TSynExportOptions options;
  options.FontFamily = QuoteFontFamilies(cbDefaultFontname->currentText());
  // Points to pixels at 96 per inch: 9 pt gives 12 px, and 10 pt gives 13.33, rounded to 13.
  options.FontSizePx = int(Round(FontSizeValue() * 96.0 / 72.0));
  options.TextColor = dark ? 0xFFFFFFFF : 0xFF000000;
  options.LineNumbers = cbLineNumbers->isChecked();
  options.LineNumberColor = dark ? 0xFFD3D3D3 : 0xFF808080;
  QStringList lines = h->SampleSource().split(QLatin1Char('\n'));
  // A sample that ends in a line break splits into one empty string too many, which would show as
  // an extra numbered line.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  QString text = SynExportHtml(*h, lines, options);
  // HTML folds runs of blanks into one, which would lose the indentation. Two passes turn pairs
  // into hard spaces: four blanks become " &nbsp; &nbsp;" and then four &nbsp;. Of three blanks
  // the last stays an ordinary one, and single blanks are not touched, so lines can still wrap
  // there.
  text.replace(QStringLiteral("  "), QStringLiteral(" &nbsp;"));
  text.replace(QStringLiteral(" &nbsp;"), QStringLiteral("&nbsp;&nbsp;"));
  const QString body = dark ? QStringLiteral("<body style=\"color:#FFFFFF;background-color:#323232\">%1</body>")
                            : QStringLiteral("<body style=\"color:#000000;background-color:#FFFFFF\">%1</body>");
  // Must be the same colour as the body's background above, or the area around the text would
  // stand out from it.
  HTML->SetGround(dark ? QColor(0x32, 0x32, 0x32) : QColor(Qt::white));
  HTML->SetHTML(body.arg(text));
}

// The whole body element as last set, or an empty string when there was no sample to show.
QString TFrmSyntaxConfig::ExampleHTML() const { return HTML->HTML(); }
