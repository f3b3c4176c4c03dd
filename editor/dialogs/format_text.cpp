// The object panel's text section: font, size, styles, colour, alignment, lists, vertical alignment and
// auto size of the selected texts, or of the text selected in the open editor. Each change is one
// uDataChanged step written around the selection's text-format operation.
#include "editor/dialogs/format_object.h"

#include "editor/dialogs/button_grid_popup.h"
#include "editor/dialogs/color_button.h"
#include "editor/dialogs/color_selection.h"
#include "editor/dialogs/drop_down_button.h"
#include "editor/dialogs/kit_guards.h"
#include "editor/editing/document_view.h"
#include "editor/editing/selection.h"
#include "editor/editing/undo_stack.h"
#include "editor/shell/shell_routines.h"
#include "editor/shell/userdata.h"
#include "engine/model/table.h"
#include "engine/model/text_forms.h"
#include "engine/model/text_shape.h"
#include "platform/error_sink.h"
#include "platform/finally.h"
#include "platform/guarded.h"
#include "platform/numeric.h"
#include "platform/resource_strings.h"
#include "platform/string_list.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPixmap>
#include <QStandardItemModel>
#include <QToolButton>

#include <algorithm>
#include <utility>

namespace {

// The tags of the section's controls: which field of the text format a change sets.
namespace tag {
constexpr int Bold = 1, Italic = 2, Underline = 4, Color = 5, FontName = 8, FontSize = 9, Clear = -1;
// The three alignment tags must stay consecutive: DoTextFormatChanged subtracts AlignLeft, so 20,
// 21 and 22 become the alignments 0, 1 and 2 that InitText tests.
constexpr int AlignLeft = 20, AlignCenter = 21, AlignRight = 22, Bullets = 30, Numbers = 31;
// Shares its value with Clear. The two do not meet, because Clear is read by DoTextFormatChanged
// from a button and AutoSize by mnuVAlignClick from a menu action.
constexpr int AutoSize = -1;
}  // namespace tag

// The red of a font that is not installed, legible (4.5:1) on the field of either look.
QColor MissingFontColor(const QPalette& palette) {
  // Lightness runs from 0 to 255; below the middle the look counts as dark and gets the pale red.
  return palette.color(QPalette::Button).lightness() < 128 ? QColor(0xFF, 0xA0, 0xA0) : QColor(0xC0, 0x00, 0x00);
}
// Sizes in points. The list is only an offer, since the combo box is editable and takes other
// sizes too.
const char* const kFontSizes[] = {"8",  "9",  "10", "11", "12",  "14",  "16",  "18",  "20",  "22",  "24",  "26",
                                  "28", "32", "36", "48", "60",  "72",  "84",  "96",  "120", "144", "178", "192"};


// A name without an image gives a null icon, so the control simply shows none.
QIcon ResourceIcon(const QString& name) {
  const QImage image = ResourceImage(name);
  return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

// The number is the alignment's ordinal, which is also the menu item's tag: 1 gives IMGVALIGN_1.
QString SVAlignImage(int align) { return QStringLiteral("IMGVALIGN_%1").arg(align); }

}  // namespace

// ---- Creation ----------------------------------------------------------------------------------------

void TfrmFormatObject::BuildTextFormat(QWidget* content) {
  pnlTextFormat = new QWidget(content);
  pnlTextFormat->setObjectName(QStringLiteral("pnlTextFormat"));
  auto* grid = new QGridLayout(pnlTextFormat);
  grid->setContentsMargins(0, 2, 0, 2);
  grid->setHorizontalSpacing(2);
  grid->setVerticalSpacing(4);

  // Returns the widget as a plain QWidget, which is why each caller casts it back to the type it
  // has just created.
  auto named = [](QWidget* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
  };
  // The tag given here decides which field DoTextFormatChanged sets. Qt toggles a checkable button
  // before it emits clicked, so the handler already reads the new state.
  auto button = [&](const char* name, const QString& caption, const QString& hint, int t, bool toggle) {
    auto* b = static_cast<QToolButton*>(named(new QToolButton(pnlTextFormat), name));
    b->setText(caption);
    b->setToolTip(hint);
    b->setCheckable(toggle);
    b->setMinimumSize(26, 26);
    SetWidgetTag(b, t);
    connect(b, &QToolButton::clicked, this, [this, b] { Safely([=, this] { DoTextFormatChanged(b); }); });
    return b;
  };

  // Row 0: font and size.
  cbFontName = static_cast<QComboBox*>(named(new QComboBox(pnlTextFormat), "cbFontName"));
  cbFontName->setMaxVisibleItems(22);
  // With the size policy below, this length determines the width hint, so a long family name does
  // not widen the panel.
  cbFontName->setMinimumContentsLength(10);
  cbFontName->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  SetWidgetTag(cbFontName, tag::FontName);
  cbFontSize = static_cast<QComboBox*>(named(new QComboBox(pnlTextFormat), "cbFontSize"));
  cbFontSize->setEditable(true);
  // Otherwise confirming a typed size would add it to the list as a new item.
  cbFontSize->setInsertPolicy(QComboBox::NoInsert);
  cbFontSize->setMaxVisibleItems(24);
  for (const char* size : kFontSizes) cbFontSize->addItem(QString::fromLatin1(size));
  cbFontSize->setFixedWidth(60);
  SetWidgetTag(cbFontSize, tag::FontSize);
  auto* fontRow = new QHBoxLayout;
  fontRow->setSpacing(4);
  fontRow->addWidget(cbFontName, 1);
  fontRow->addWidget(cbFontSize);
  fontRow->addWidget(new QLabel(QStringLiteral("pt"), pnlTextFormat));
  grid->addLayout(fontRow, 0, 0);

  // Row 1: styles, colour, removal of the inline format.
  auto* styleRow = new QHBoxLayout;
  styleRow->setSpacing(2);
  btnTextBold = button("btnTextBold", QStringLiteral("B"), ZB_RESSTR("FormatObject", "Bold"), tag::Bold, true);
  btnTextItalic = button("btnTextItalic", QStringLiteral("I"), ZB_RESSTR("FormatObject", "Italic"), tag::Italic, true);
  btnTextUnderline =
      button("btnTextUnderline", QStringLiteral("U"), ZB_RESSTR("FormatObject", "Underline"), tag::Underline, true);
  {
    // Each caption is drawn in the style it switches. The font is copied, changed and set again
    // because font() gives read-only access.
    QFont f = btnTextBold->font();
    f.setBold(true);
    btnTextBold->setFont(f);
    f = btnTextItalic->font();
    f.setItalic(true);
    btnTextItalic->setFont(f);
    f = btnTextUnderline->font();
    f.setUnderline(true);
    btnTextUnderline->setFont(f);
  }
  btnTextColor = static_cast<TColorButton*>(named(new TColorButton(pnlTextFormat, 0xFF000000), "btnTextColor"));
  btnTextColor->setToolTip(ZB_RESSTR("FormatObject", "Text Color"));
  SetWidgetTag(btnTextColor, tag::Color);
  btnTextColor->OnColorClick = [this](TColorButton* Sender) {
    if (!FColorSelection) return;
    // The colour callback may run after the button is gone; the QPointer is null then, and the
    // callback tests it first.
    QPointer<TColorButton> b = Sender;
    // Text takes no transparency.
    FColorSelection->ColorDropdown(Sender, Sender->Color(), false, [this, b](TAlphaColor color) {
      if (!b) return;
      // The colour must be stored in the button first, because DoTextFormatChanged reads it from
      // there and not from the callback.
      b->SetColor(color);
      Safely([=, this] { DoTextFormatChanged(b); });
    });
  };
  btnTextClear = button("btnTextClear", QStringLiteral("⌫"), ZB_RESSTR("FormatObject", "Remove Text Format"),
                        tag::Clear, false);
  for (QToolButton* w : {btnTextBold, btnTextItalic, btnTextUnderline}) styleRow->addWidget(w);
  styleRow->addSpacing(6);
  styleRow->addWidget(btnTextColor);
  styleRow->addSpacing(6);
  styleRow->addWidget(btnTextClear);
  styleRow->addStretch(1);
  grid->addLayout(styleRow, 1, 0);

  // Row 2: alignment, lists, vertical alignment, code.
  auto* alignRow = new QHBoxLayout;
  alignRow->setSpacing(2);
  btnAlignLeft = button("btnAlignLeft", QString(), ZB_RESSTR("FormatObject", "Align Text Left"), tag::AlignLeft, true);
  btnAlignCenter = button("btnAlignCenter", QString(), ZB_RESSTR("FormatObject", "Center Text"), tag::AlignCenter, true);
  btnAlignRight = button("btnAlignRight", QString(), ZB_RESSTR("FormatObject", "Align Text Right"), tag::AlignRight, true);
  btnAlignLeft->setIcon(ResourceIcon(QStringLiteral("IMGTEXT_ALIGNLEFT")));
  btnAlignCenter->setIcon(ResourceIcon(QStringLiteral("IMGTEXT_ALIGNCENTER")));
  btnAlignRight->setIcon(ResourceIcon(QStringLiteral("IMGTEXT_ALIGNRIGHT")));
  btnBulletList = button("btnBulletList", QStringLiteral("•≡"), ZB_RESSTR("FormatObject", "Bullet List"), tag::Bullets, true);
  btnNumberedList =
      button("btnNumberedList", QStringLiteral("1≡"), ZB_RESSTR("FormatObject", "Numbered List"), tag::Numbers, true);

  btnVAlign = static_cast<TDropDownButton*>(named(new TDropDownButton(pnlTextFormat), "btnVAlign"));
  btnVAlign->setToolTip(ZB_RESSTR("FormatObject", "Vertical Alignment"));
  btnVAlign->setMinimumSize(26, 26);
  popVAlign = new QMenu(this);
  popVAlign->setObjectName(QStringLiteral("popVAlign"));
  struct TVAlignItem {
    const char* Name;
    QString Caption;
    int Tag;
  };
  // The tags are ordinals of TVerticalAlign: mnuVAlignClick casts them back, and SVAlignImage
  // builds the icon name from them.
  const TVAlignItem vitems[] = {{"mnuVAlignTop", ZB_RESSTR("FormatObject", "Top"), 0},
                                {"mnuVAlignMiddle", ZB_RESSTR("FormatObject", "Middle"), 1},
                                {"mnuVAlignBottom", ZB_RESSTR("FormatObject", "Bottom"), 2}};
  for (const TVAlignItem& item : vitems) {
    QAction* a = popVAlign->addAction(ResourceIcon(SVAlignImage(item.Tag)), item.Caption);
    a->setObjectName(QString::fromLatin1(item.Name));
    // The items belong to no exclusive group, so Qt does not clear the other marks on a click;
    // InitText sets all of them again afterwards.
    a->setCheckable(true);
    SetWidgetTag(a, item.Tag);
    connect(a, &QAction::triggered, this, [this, a] { Safely([=, this] { mnuVAlignClick(a); }); });
  }
  popVAlign->addSeparator();
  QAction* autoSize = popVAlign->addAction(ZB_RESSTR("FormatObject", "Auto-size text box"));
  // InitText looks this action up by its object name among the children of popVAlign, so the name
  // must be changed in both places.
  autoSize->setObjectName(QStringLiteral("mnuAutoSize"));
  autoSize->setCheckable(true);
  autoSize->setChecked(true);
  // The negative tag also keeps this item out of the loop in InitText that marks the current
  // alignment, which handles tags from 0 up.
  SetWidgetTag(autoSize, tag::AutoSize);
  connect(autoSize, &QAction::triggered, this, [this, autoSize] { Safely([=, this] { mnuVAlignClick(autoSize); }); });
  btnVAlign->SetDropDownMenu(popVAlign);
  // No common alignment yet; InitText stores the real one here.
  SetWidgetTag(btnVAlign, -1);

  btnCodeHighlight = static_cast<TDropDownButton*>(named(new TDropDownButton(pnlTextFormat), "btnCodeHighlight"));
  btnCodeHighlight->setText(QStringLiteral("</>"));
  btnCodeHighlight->setToolTip(ZB_RESSTR("FormatObject", "Apply code syntax highlighting"));
  btnCodeHighlight->setMinimumSize(26, 26);
  popCodeHighlight = new QMenu(this);
  popCodeHighlight->setObjectName(QStringLiteral("popCodeHighlight"));
  btnCodeHighlight->SetDropDownMenu(popCodeHighlight);
  BuildCodeMenu();

  for (QToolButton* w : {btnAlignLeft, btnAlignCenter, btnAlignRight}) alignRow->addWidget(w);
  alignRow->addSpacing(6);
  alignRow->addWidget(btnBulletList);
  alignRow->addWidget(btnNumberedList);
  alignRow->addSpacing(6);
  alignRow->addWidget(btnVAlign);
  alignRow->addStretch(1);
  alignRow->addWidget(btnCodeHighlight);
  grid->addLayout(alignRow, 2, 0);

  // The table's own row.
  pnlTableFormat = new QWidget(content);
  pnlTableFormat->setObjectName(QStringLiteral("pnlTableFormat"));
  auto* tableRow = new QHBoxLayout(pnlTableFormat);
  tableRow->setContentsMargins(0, 2, 0, 2);
  btnTableActions = static_cast<TDropDownButton*>(named(new TDropDownButton(pnlTableFormat), "btnTableActions"));
  btnTableActions->setText(ZB_RESSTR("FormatObject", "Table Actions"));
  btnTableActions->setToolButtonStyle(Qt::ToolButtonTextOnly);
  popTableActions = new QMenu(this);
  popTableActions->setObjectName(QStringLiteral("popTableActions"));
  struct TTableItem {
    const char* Name;
    QString Caption;
    int Tag;
  };
  // An entry with a null Name becomes a separator. The tag of the others is attached to the action
  // that popTableActionClick receives.
  const TTableItem titems[] = {
      {"mnuFormatTable", ZB_RESSTR("FormatObject", "Format Table..."), 0},
      {nullptr, QString(), 0},
      {"mnuMergeCells", ZB_RESSTR("FormatObject", "Merge Selected Cells"), -1},
      {"mnuSplitCell", ZB_RESSTR("FormatObject", "Split Selected Cell"), 1},
      {nullptr, QString(), 0},
      {"mnuAddRow", ZB_RESSTR("FormatObject", "Add Row"), 11},
      {"mnuAddColumn", ZB_RESSTR("FormatObject", "Add Column"), 12},
      {nullptr, QString(), 0},
      {"mnuDeleteRows", ZB_RESSTR("FormatObject", "Delete Selected Rows"), -11},
      {"mnuDeleteColumn", ZB_RESSTR("FormatObject", "Delete Current Column"), -12},
  };
  for (const TTableItem& item : titems) {
    if (!item.Name) {
      popTableActions->addSeparator();
      continue;
    }
    QAction* a = popTableActions->addAction(item.Caption);
    a->setObjectName(QString::fromLatin1(item.Name));
    SetWidgetTag(a, item.Tag);
    connect(a, &QAction::triggered, this, [this, a] { Safely([=, this] { popTableActionClick(a); }); });
  }
  connect(popTableActions, &QMenu::aboutToShow, this, [this] { Safely([this] { popTableActionsPopup(); }); });
  btnTableActions->SetDropDownMenu(popTableActions);
  tableRow->addWidget(btnTableActions);
  tableRow->addStretch(1);

  // Font and size report their choice; a typed size counts when it is confirmed or left.
  connect(cbFontName, &QComboBox::activated, this, [this](int) { Safely([this] { DoTextFormatChanged(cbFontName); }); });
  // activated is emitted for a choice by the user and not for a change by code, so loading a size
  // does not come back as an edit.
  ConnectGuarded(cbFontSize, &QComboBox::activated, this, [this](int) {
    // Keeps the editingFinished handler below from applying the same size a second time when the
    // edit loses the focus.
    cbFontSize->lineEdit()->setModified(false);
    Safely([this] { DoTextFormatChanged(cbFontSize); });
  });
  ConnectGuarded(cbFontSize->lineEdit(), &QLineEdit::editingFinished, this, [this] {
    // editingFinished also comes when the focus leaves an untouched edit. Typing sets the modified
    // flag, so without this test merely passing through the field would write a change.
    if (!cbFontSize->lineEdit()->isModified()) return;
    cbFontSize->lineEdit()->setModified(false);
    Safely([this] { DoTextFormatChanged(cbFontSize); });
  });

  // Each line has the form name=families; GetFontFamily searches these lines.
  FFontAlternatives = FontStackTableText().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  TStringList families;
  GetFontFamilies(families);
  QStringList names;
  for (Integer i = 0; i < families.Count(); ++i) names << families[i];
  FillFontList(names);

  // The heights are taken from the finished layouts, so this has to stay behind the creation of
  // all rows.
  for (QWidget* row : {pnlTextFormat, pnlTableFormat}) row->setFixedHeight(row->layout()->sizeHint().height());
}

void TfrmFormatObject::FillFontList(const QStringList& Families) {
  // Clearing and refilling the list changes its current item, which must not count as a choice of
  // font.
  TUpdatingGuard guard(UpdatingControls);
  QStringList names;
  // Names starting with '@' are the variants Windows lists for vertical text; they are left out.
  for (const QString& name : Families)
    if (!name.startsWith(QLatin1Char('@'))) names << name;
  std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
  });
  cbFontName->clear();
  // This item must come first: SetFontNameItem searches from index 1 and writes the name of a
  // missing font into index 0.
  cbFontName->addItem(QString());
  for (const QString& name : names) {
    cbFontName->addItem(name);
    // The font role lets the popup draw each family's name in that family.
    cbFontName->setItemData(cbFontName->count() - 1, QFont(name), Qt::FontRole);
  }
  // The placeholder is never offered: it only shows a font that is not installed.
  cbFontName->setItemData(0, MissingFontColor(cbFontName->palette()), Qt::ForegroundRole);
  // Clearing the flags keeps keys and the mouse wheel from landing on the placeholder; hiding its
  // row below only removes it from the popup.
  if (auto* model = qobject_cast<QStandardItemModel*>(cbFontName->model()))
    if (QStandardItem* item = model->item(0)) item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
  if (auto* view = qobject_cast<QListView*>(cbFontName->view())) view->setRowHidden(0, true);
  SetFontNameItem(QString());
}

// Selects the font's item; a font that is not in the list goes into the red placeholder. Empty: none.
void TfrmFormatObject::SetFontNameItem(const QString& Name) {
  int index = -1;
  if (!Name.isEmpty()) {
    // Starts behind the placeholder, so a name left there by an earlier missing font is not taken
    // for an installed one.
    for (int i = 1; i < cbFontName->count() && index < 0; ++i)
      if (cbFontName->itemText(i).compare(Name, Qt::CaseInsensitive) == 0) index = i;
    if (index < 0) {
      // The placeholder takes the name itself, so the combo box can show a font it does not offer.
      cbFontName->setItemText(0, Name);
      index = 0;
    }
  }
  cbFontName->setCurrentIndex(index);
  // Starts from the parent's palette each time, so the red of an earlier missing font does not
  // remain once an installed one is shown.
  QPalette palette = cbFontName->parentWidget()->palette();
  if (index == 0)
    for (QPalette::ColorRole role : {QPalette::ButtonText, QPalette::Text, QPalette::WindowText})
      palette.setColor(role, MissingFontColor(palette));
  cbFontName->setPalette(palette);
}

// Looks for a line whose part before the first '=' equals the name, ignoring case, and returns all
// that follows. Without such a line, a name containing a space is put in single quotes: Times New
// Roman becomes 'Times New Roman', while Arial stays as it is.
QString TfrmFormatObject::GetFontFamily(const QString& AFontname) const {
  for (const QString& line : FFontAlternatives) {
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    // A line without '=' or with nothing before it cannot match.
    if (eq > 0 && QStringView(line).left(eq).compare(AFontname, Qt::CaseInsensitive) == 0) return line.mid(eq + 1);
  }
  return AFontname.contains(QLatin1Char(' ')) ? QLatin1Char('\'') + AFontname + QLatin1Char('\'') : AFontname;
}

// ---- Loading ---------------------------------------------------------------------------------------------

void TfrmFormatObject::InitText(TVEKSelection* Sender) {
  TVEKSelection* S = Sender;
  if (!S) return;
  const QList<TVEKObject*>& objects = S->Objects();
  auto* firstText = objects.isEmpty() ? nullptr : dynamic_cast<TVEKTextShape*>(objects.first());
  // The section is live only for an unlocked selection whose objects all share one class, and that
  // class must be a text shape. Anything else takes the clearing branch below.
  const bool isText = firstText && S->SelectionAllSameClass() && !S->SelectionLocked();
  const bool isHTML = isText && firstText->IsHTML();

  // -2 means that no object has supplied a value yet, -1 that the objects differ.
  int vAlign = -2, autoSize = -2;
  bool allText = !objects.isEmpty(), allTable = !objects.isEmpty();
  for (TVEKObject* o : objects) {
    if (auto* t = dynamic_cast<TVEKTextShape*>(o)) {
      const int v = int(t->VAlign());
      // Alignments 0, 0, 2 leave 0, 0 and then -1. No alignment equals -1, so once mixed it stays
      // mixed.
      vAlign = vAlign == -2 || vAlign == v ? v : -1;
    }
    // Auto size is read from TVEKText alone; any other object in the selection disables the menu
    // item below.
    if (auto* t = dynamic_cast<TVEKText*>(o)) {
      const int a = t->AutoSize() ? 1 : 0;
      autoSize = autoSize == -2 || autoSize == a ? a : -1;
    } else {
      allText = false;
    }
    if (!dynamic_cast<TVEKTable*>(o)) allTable = false;
  }
  // Without a text shape there is no alignment to show. autoSize needs no such step, as it is only
  // compared with 1.
  if (vAlign == -2) vAlign = -1;

  // Button tag, icon and menu marks are set together so that they agree. For -1 the icon is empty
  // and no alignment is marked.
  const auto setVAlignButton = [this](int align) {
    SetWidgetTag(btnVAlign, align);
    btnVAlign->setIcon(align >= 0 ? ResourceIcon(SVAlignImage(align)) : QIcon());
    for (QAction* a : popVAlign->actions())
      if (!a->isSeparator() && WidgetTag(a) >= 0) a->setChecked(WidgetTag(a) == align);
  };

  if (!isText) {
    // Cleared whether or not the panel's update has disabled the section already.
    pnlTextFormat->setEnabled(false);
    {
      TUpdatingGuard guard(UpdatingControls);
      SetFontNameItem(QString());
      cbFontSize->setEditText(QString());
      btnTextColor->SetColor(0xFF000000);
      for (QToolButton* b : {btnTextBold, btnTextItalic, btnTextUnderline, btnAlignLeft, btnAlignCenter, btnAlignRight,
                             btnBulletList, btnNumberedList})
        b->setChecked(false);
      setVAlignButton(-1);
    }
    return;
  }

  TVEKTextFormat format;
  // Reads one format for the whole selection or for the text selected in the open editor. A font
  // name of "*", a size of 0 or less and a colour of -1 carry no usable value and are shown below
  // as empty or black.
  S->GetTextFormat(format);
  pnlTextFormat->setEnabled(true);
  {
    // Protects the loading below: DoTextFormatChanged returns at once while the flag is set, so no
    // loaded value is written back as a change.
    TUpdatingGuard guard(UpdatingControls);
    SetFontNameItem(format.FontName == QLatin1String("*") ? QString() : format.FontName);
    // The format counts 96 units to the inch and the list 72 points, so a stored 48 is shown as
    // 36.
    cbFontSize->setEditText(format.FontSize <= 0 ? QString() : QString::number(Round(format.FontSize * 72.0 / 96.0)));
    // A loaded size is not a typed one. A flag left set would make editingFinished apply it when
    // the focus leaves.
    cbFontSize->lineEdit()->setModified(false);
    btnTextBold->setChecked(format.bold == 1);
    btnTextItalic->setChecked(format.italic == 1);
    btnTextUnderline->setChecked(format.underline == 1);
    btnTextColor->SetColor(format.Color == -1 ? 0xFF000000 : TAlphaColor(format.Color));
    btnAlignLeft->setChecked(format.Align == 0);
    btnAlignCenter->setChecked(format.Align == 1);
    btnAlignRight->setChecked(format.Align == 2);
    // Lists need HTML text, so for other texts both buttons are disabled and also unchecked below.
    btnBulletList->setEnabled(isHTML);
    btnNumberedList->setEnabled(isHTML);
    // The format reports a list as an element path, whereas DoTextFormatChanged requests one by
    // the bare element name.
    btnBulletList->setChecked(isHTML && format.LineStyle == QLatin1String("html/body/ul/li"));
    btnNumberedList->setChecked(isHTML && format.LineStyle == QLatin1String("html/body/ol/li"));
    setVAlignButton(vAlign);
    if (QAction* a = popVAlign->findChild<QAction*>(QStringLiteral("mnuAutoSize"))) {
      a->setEnabled(allText);
      a->setChecked(autoSize == 1);
    }
  }
  // A table's fill follows the cells selected in its editor.
  if (allTable && S->IsEditing()) {
    {
      TUpdatingGuard guard(UpdatingControls);
      // InitFill sets its buttons without a guard of its own, so the caller has to hold one.
      InitFill(S);
    }
    UpdateControls();
  }
}

// ---- Changes ---------------------------------------------------------------------------------------------

void TfrmFormatObject::DoTextFormatChanged(QObject* Sender) {
  // Setting the controls from code must not count as an edit, and without a view or a selection
  // there is nothing to change.
  if (UpdatingControls || Initializing || !AView || !AView->Selector || !Sender) return;
  TVEKSelection* S = AView->Selector;
  // Kept in a local so that the closing step below addresses the view the change began with, not
  // whatever AView holds by then.
  TfrmVIEW* view = AView;
  const auto* button = qobject_cast<const QAbstractButton*>(Sender);
  const bool pressed = button && button->isChecked();
  TVEKTextFormat format;
  // The record is reset first and the switch fills in only what the control stands for;
  // SetTextFormat then receives the whole record.
  ClearTextFormat(format);
  switch (WidgetTag(Sender)) {
    case tag::Bold: format.bold = pressed ? 1 : 0; break;
    case tag::Italic: format.italic = pressed ? 1 : 0; break;
    case tag::Underline: format.underline = pressed ? 1 : 0; break;
    // The cast widens the colour, so opaque white, 0xFFFFFFFF, stays positive and is not confused
    // with the -1 that InitText treats as no colour.
    case tag::Color: format.Color = Int64(btnTextColor->Color()); break;
    case tag::FontName: {
      // Without a current item the font falls back to Arial. GetFontFamily then turns the name
      // into the list of families stored in the text.
      const int index = cbFontName->currentIndex();
      format.FontName = GetFontFamily(index < 0 ? QStringLiteral("Arial") : cbFontName->itemText(index));
      break;
    }
    case tag::FontSize: {
      const Single points = StrToFloatLoose(cbFontSize->currentText(), 0);
      // A size that cannot be read changes nothing (rather than a size of 0).
      if (points <= 0) {
        // Loads the selection again, which replaces the unreadable entry with the size the text
        // really has.
        InitText(S);
        return;
      }
      // The reverse of the conversion in InitText. 11 points give 14.67, stored as 15, which
      // InitText shows as 11 again.
      format.FontSize = Integer(Round(points * 96.0 / 72.0));
      break;
    }
    case tag::AlignLeft:
    case tag::AlignCenter:
    case tag::AlignRight: format.Align = Integer(WidgetTag(Sender) - tag::AlignLeft); break;
    // Releasing a list button turns the lines into plain paragraphs.
    case tag::Bullets: format.LineStyle = pressed ? QStringLiteral("ul") : QStringLiteral("p"); break;
    case tag::Numbers: format.LineStyle = pressed ? QStringLiteral("ol") : QStringLiteral("p"); break;
    case tag::Clear: {
      // Removing the inline format goes together with setting a font and size, so the text returns
      // to the canvas defaults. A default size of 36 is stored as 48.
      format.ClearInline = true;
      format.LineStyle = QStringLiteral("p");
      const QString name = Userdata ? Userdata->CanvasDefFontName : QStringLiteral("Arial");
      const Integer size = Userdata ? Userdata->CanvasDefFontSize : 36;
      format.FontName = GetFontFamily(name);
      format.FontSize = Integer(Round(size * 96.0 / 72.0));
      break;
    }
    // An unknown tag leaves before an undo step is opened.
    default: return;
  }
  // Declared first, so that it runs after the redo half, also when the change fails.
  TFinally closing([S, view] {
    if (!S->IsEditing()) view->SelectionDelayedUpdate();
  });
  // Must be opened before SetTextFormat, so that the step begins with the state before the change.
  TUndoStep step(S, TUndoStepType::uDataChanged, S->SelectedObjects(), false);
  S->SetTextFormat(format);
  // Loads the result back, so the controls show what the selection now reports rather than what
  // was asked for.
  InitText(S);
}

// Serves the three alignment items and the auto-size item, told apart by their tags. Objects of an
// unsuitable type are skipped one by one.
void TfrmFormatObject::mnuVAlignClick(QAction* Sender) {
  if (UpdatingControls || !AView || !AView->Selector || !Sender) return;
  TVEKSelection* S = AView->Selector;
  // An open text editor is ended before the undo step starts, so that its edit does not fall
  // inside this step. A table stays in its editor.
  if (S->IsEditing() && !S->Objects().isEmpty() && !dynamic_cast<TVEKTable*>(S->Objects().first())) S->EndEdit(true);
  const int t = int(WidgetTag(Sender));
  {
    // Declared before the step and therefore destroyed after it: the selection is drawn again once
    // the step is closed. The inner block makes both happen before InitText.
    TFinally shown([S] { S->DisplaySelection(TVEKSelectionChangedScope::selMoved, true); });
    TUndoStep step(S, TUndoStepType::uDataChanged, S->Objects(), false);
    for (TVEKObject* o : S->Objects()) {
      if (t == tag::AutoSize) {
        // Qt toggles a checkable action before it emits triggered, so isChecked() is already the
        // state asked for.
        if (auto* text = dynamic_cast<TVEKText*>(o)) text->SetAutoSize(Sender->isChecked());
      } else if (t >= 0 && t <= 2) {
        if (auto* shape = dynamic_cast<TVEKTextShape*>(o)) {
          shape->SetVAlign(TVEKTextShape::TVerticalAlign(t));
          // Middle and bottom also switch auto size off for a TVEKText, while top leaves it as it
          // was.
          if (t != 0 && dynamic_cast<TVEKText*>(o)) shape->SetAutoSize(false);
        }
      }
    }
  }
  // Sets the marks of the menu from the objects again, since the click has toggled the chosen item
  // alone and the previous alignment would stay marked.
  InitText(S);
}
