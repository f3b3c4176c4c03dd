/*
 * Asks for the format, folder and name under which a picture is to be saved, compares the formats
 * in a table and shows HTML code for embedding the result; it writes no picture itself. Init
 * derives the whole state from a file path, and a change of format builds a new path with the
 * other extension and runs Init again, so that table, highlight and code follow. FUpdatingControls
 * and a focus test keep changes made by the code from starting that cycle. The embed panel opens
 * by animating the window height, measured from the collapsed height that showEvent records.
 */
#include "editor/dialogs/save_as.h"

#include "editor/dialogs/kit_guards.h"
#include "editor/shell/dialog_seams.h"
#include "editor/shell/userdata.h"
#include "engine/format/project_text.h"
#include "platform/clipboard.h"
#include "platform/file_names.h"
#include "platform/guarded.h"
#include "platform/html/html_document.h"
#include "platform/html/html_editor.h"
#include "platform_host/scene_host.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFontInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

#include <cmath>

namespace {

// Gives the free functions and the form one translation context; a text without a translation
// comes back unchanged.
QString Tr(const char* text) { return QCoreApplication::translate("TFrmSaveAs", text); }

// The panel's content, the code view in it and the animated growth of the window share this height
// and have to agree.
constexpr int kPanelHeight = 180;
// The most feature rows Init can add: two fixed ones, one for image effects and one for links.
constexpr int kGridRows = 4;
// The first entry is the one Init falls back to when the extension is not listed.
const char* const kBitmapExtensions[] = {".png", ".jpg", ".gif", ".bmp", ".tif"};

// The extension of the name part with its dot, as written; empty when it has none.
QString ExtensionOf(const QString& name) {
  // The folder is dropped first so that a dot in it does not count: "a.b/c" has no extension. The
  // last dot decides, so "x.tar.gz" gives ".gz".
  const QString file = QFileInfo(name).fileName();
  const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
  return dot >= 0 ? file.mid(dot) : QString();
}

bool IsControl(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; }

// The heavy no-mark is U+2716: the cross mark emoji has no glyph in the fonts the desktop ships.
QString MarkOf(bool yes, bool heavy) {
  if (heavy) return yes ? QStringLiteral("\u2714") : QStringLiteral("\u2716");
  return yes ? QStringLiteral("\u2713") : QStringLiteral("\u2715");
}

}  // namespace

TFrmSaveAs::TFrmSaveAs(QWidget* parent) : TKitDialog(parent, 300) {
  setObjectName(QStringLiteral("FrmSaveAs"));
  setWindowTitle(Tr("Save As"));
  auto* column = new QVBoxLayout(Body());
  lbIntro = new QLabel(Tr("Zorbix can save this picture in several different formats. Choose the file type you need "
                          "to retain the desired functionality."),
                       Body());
  lbIntro->setObjectName(QStringLiteral("lbIntro"));
  lbIntro->setWordWrap(true);
  column->addWidget(lbIntro);

  // Starts with the largest number of rows; Init sets the real count and fills the cells.
  Info = new QTableWidget(kGridRows, 4, Body());
  Info->setObjectName(QStringLiteral("Info"));
  Info->setHorizontalHeaderLabels({Tr("Functionality"), Tr(".ZorbX"), Tr(".SVG"), Tr(".PNG / .JPEG / .GIF")});
  Info->verticalHeader()->hide();
  Info->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Info->setSelectionMode(QAbstractItemView::NoSelection);
  Info->setFocusPolicy(Qt::NoFocus);
  Info->setShowGrid(false);
  Info->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Info->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Info->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  for (int c = 1; c < 4; ++c) Info->horizontalHeader()->setSectionResizeMode(c, QHeaderView::Fixed);
  // Init subtracts these three widths by number when it wraps the feature texts, so a change here
  // has to be made there too.
  Info->setColumnWidth(1, 90);
  Info->setColumnWidth(2, 90);
  Info->setColumnWidth(3, 150);
  Info->horizontalHeader()->setSectionsClickable(true);
  Info->setMinimumWidth(560);
  Info->setFixedHeight(Info->horizontalHeader()->sizeHint().height() + kGridRows * Info->verticalHeader()->defaultSectionSize() + 4);
  // Behind the grid, whose cells are transparent, so the marks stay on top of it.
  colHighlight = new QWidget(Body());
  colHighlight->setObjectName(QStringLiteral("colHighlight"));
  // The band lies under a grid whose cells are clickable, so it must not take mouse events itself.
  colHighlight->setAttribute(Qt::WA_TransparentForMouseEvents);
  colHighlight->setAutoFillBackground(true);
  {
    QPalette p = colHighlight->palette();
    QColor c = palette().color(QPalette::Highlight);
    c.setAlpha(60);
    p.setColor(QPalette::Window, c);
    colHighlight->setPalette(p);
    QPalette grid = Info->palette();
    grid.setColor(QPalette::Base, Qt::transparent);
    Info->setPalette(grid);
  }
  colHighlight->lower();
  column->addWidget(Info);

  auto* formats = new QGridLayout;
  // The three format buttons share Body() as parent, which makes them exclude each other although
  // they sit in different layouts. The two embed buttons have another parent and form a group of
  // their own.
  rbZorbx = new QRadioButton(Tr("Save ZorbX"), Body());
  rbZorbx->setObjectName(QStringLiteral("rbZorbx"));
  rbSVG = new QRadioButton(Tr("Save SVG"), Body());
  rbSVG->setObjectName(QStringLiteral("rbSVG"));
  rbBitmap = new QRadioButton(Tr("Save as:"), Body());
  rbBitmap->setObjectName(QStringLiteral("rbBitmap"));
  cbBitmapExt = new QComboBox(Body());
  cbBitmapExt->setObjectName(QStringLiteral("cbBitmapExt"));
  for (const char* ext : kBitmapExtensions) cbBitmapExt->addItem(QString::fromLatin1(ext));
  auto* bitmapRow = new QHBoxLayout;
  bitmapRow->addWidget(rbBitmap);
  bitmapRow->addWidget(cbBitmapExt);
  bitmapRow->addStretch(1);
  formats->addWidget(rbZorbx, 0, 0);
  formats->addWidget(rbSVG, 0, 1);
  formats->addLayout(bitmapRow, 0, 2);
  column->addLayout(formats);

  auto* place = new QGridLayout;
  place->addWidget(new QLabel(Tr("Folder:"), Body()), 0, 0);
  edFolder = new QLineEdit(Body());
  edFolder->setObjectName(QStringLiteral("edFolder"));
  // The path changes only through Init or the folder dialog, not by typing.
  edFolder->setReadOnly(true);
  place->addWidget(edFolder, 0, 1);
  btnEdFolder = new QPushButton(Tr("..."), Body());
  btnEdFolder->setObjectName(QStringLiteral("btnEdFolder"));
  btnEdFolder->setFixedWidth(36);
  place->addWidget(btnEdFolder, 0, 2);
  auto* lbFilename = new QLabel(Tr("File Name:"), Body());
  edFilename = new QLineEdit(Body());
  edFilename->setObjectName(QStringLiteral("edFilename"));
  lbFilename->setBuddy(edFilename);
  place->addWidget(lbFilename, 1, 0);
  place->addWidget(edFilename, 1, 1, 1, 2);
  column->addLayout(place);

  auto* codeRow = new QHBoxLayout;
  btnEmbedcode = new QPushButton(Tr("HTML Code"), Body());
  btnEmbedcode->setObjectName(QStringLiteral("btnEmbedcode"));
  btnEmbedcode->setToolTip(Tr("Show me how to embed this image into a HTML page"));
  // Keeps Enter from pressing this button instead of Save when it has the focus.
  btnEmbedcode->setAutoDefault(false);
  codeRow->addWidget(btnEmbedcode);
  codeRow->addStretch(1);
  column->addLayout(codeRow);

  btnOK = AddButton(Tr("Save"), mr::None, QStringLiteral("btnOK"), true);
  // Drops whatever AddButton attached to the click, so that the dialog closes only through
  // btnOKClick, after the names are checked.
  disconnect(btnOK, &QPushButton::clicked, nullptr, nullptr);
  ConnectGuarded(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
  AddButton(Tr("Cancel"), mr::Cancel, QStringLiteral("btnCancel"));

  // The embed panel below the buttons: the window grows over it.
  pnlEmbed = new QWidget(this);
  pnlEmbed->setObjectName(QStringLiteral("pnlEmbed"));
  pnlEmbedContent = new QWidget(pnlEmbed);
  pnlEmbedContent->setObjectName(QStringLiteral("pnlEmbedContent"));
  // The content keeps its full height while pnlEmbed around it grows or shrinks, so its controls
  // are cut off rather than squeezed.
  pnlEmbedContent->setFixedHeight(kPanelHeight);
  auto* caption = new QLabel(Tr("To embed this picture into a HTML page, you can use the following HTML code:"), pnlEmbedContent);
  caption->move(6, 4);
  rbEmbedFull = new QRadioButton(Tr("Full Size"), pnlEmbedContent);
  rbEmbedFull->setObjectName(QStringLiteral("rbEmbedFull"));
  rbEmbedFull->move(6, 32);
  rbEmbedFull->setChecked(true);
  rbEmbedFlex = new QRadioButton(Tr("Responsive"), pnlEmbedContent);
  rbEmbedFlex->setObjectName(QStringLiteral("rbEmbedFlex"));
  rbEmbedFlex->move(6, 58);
  btnCopy = new QPushButton(Tr("Copy"), pnlEmbedContent);
  btnCopy->setObjectName(QStringLiteral("btnCopy"));
  btnCopy->setToolTip(Tr("Copy HTML code to clipboard"));
  btnCopy->setAutoDefault(false);
  btnCopy->move(6, 92);
  FEmbedHost = new TSceneHost(pnlEmbedContent);
  FEmbedHost->setObjectName(QStringLiteral("FEmbedCode"));
  FEmbedHost->setFocusPolicy(Qt::ClickFocus);
  FEmbedHost->SetFill(TAlphaColor(palette().color(QPalette::Base).rgba()));
  FEmbedCode = std::make_unique<THtmlEditor>(nullptr);
  FEmbedCode->SetReadOnly(true);
  FEmbedCode->SetBackgroundColor(0);
  // The form owns the editor through FEmbedCode; the destructor has to detach it from the host
  // again.
  FEmbedHost->SetRoot(FEmbedCode.get());
  // Relies on the dialog's own layout being a QVBoxLayout; with another type this unchecked cast
  // would be invalid.
  static_cast<QVBoxLayout*>(layout())->addWidget(pnlEmbed);

  aniExpandwindow = new QVariantAnimation(this);
  aniExpandwindow->setObjectName(QStringLiteral("aniExpandwindow"));
  aniExpandwindow->setDuration(200);
  ConnectGuarded(aniExpandwindow, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    // A backward run begins with the current time equal to the duration, so the time alone does
    // not mean open. With the direction tested as well, the content shows only at the end of a
    // forward run and stays hidden while the panel moves.
    const bool open = aniExpandwindow->currentTime() >= aniExpandwindow->duration();
    SetPanelHeight(int(std::lround(v.toDouble())), open && aniExpandwindow->direction() == QAbstractAnimation::Forward);
  });
  const bool expanded = Userdata && Userdata->DefaultSaveShowCode;
  // The arrow at the end of the caption is also the state: btnEmbedcodeClick reads it to decide
  // whether to open or close.
  btnEmbedcode->setText(btnEmbedcode->text() + (expanded ? QStringLiteral(" \u25B2") : QStringLiteral(" \u25BC")));
  pnlEmbed->setFixedHeight(expanded ? kPanelHeight : 0);
  pnlEmbedContent->setVisible(expanded);
  SetMinimumClientSize(600, 0);

  // A switch toggles two buttons, one off and one on; only the one turned on is handled, so a
  // change runs once.
  for (QRadioButton* b : {rbZorbx, rbSVG, rbBitmap})
    ConnectGuarded(b, &QRadioButton::toggled, this, [this, b](bool on) {
      if (on) FormatChanged(b);
    });
  // The activated signal comes from a choice by the user, not from setCurrentIndex in Init.
  ConnectGuarded(cbBitmapExt, &QComboBox::activated, this, [this] { FormatChanged(cbBitmapExt); });
  ConnectGuarded(Info, &QTableWidget::cellClicked, this, [this](int, int c) { GridClicked(c); });
  ConnectGuarded(Info->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { GridClicked(c); });
  // One button is enough, as the other of the pair toggles with it.
  ConnectGuarded(rbEmbedFull, &QRadioButton::toggled, this, [this] { UpdateEmbedCode(); });
  ConnectGuarded(edFilename, &QLineEdit::textChanged, this, [this] { UpdateEmbedCode(); });
  ConnectGuarded(btnEdFolder, &QPushButton::clicked, this, [this] { btnEdFolderClick(); });
  ConnectGuarded(btnEmbedcode, &QPushButton::clicked, this, [this] { btnEmbedcodeClick(); });
  ConnectGuarded(btnCopy, &QPushButton::clicked, this, [this] { btnCopyClick(); });
  edFilename->installEventFilter(this);
}

TFrmSaveAs::~TFrmSaveAs() {
  // Members are destroyed before the base class deletes the child widgets, so without this the
  // host would outlive the editor it still points to.
  FEmbedHost->SetRoot(nullptr);
}

// Can run any number of times on the same form; FormatChanged calls it with the stored values and
// a new name.
void TFrmSaveAs::Init(const QString& AFilename, bool HasImageMod, bool HasLinks, int AWidth, int AHeight) {
  FInitFilename = AFilename;
  FHasImageMod = HasImageMod;
  FHasLinks = HasLinks;
  FImageWidth = AWidth;
  FImageHeight = AHeight;
  const QFileInfo info(AFilename);
  // A bare name has no folder of its own, and absolutePath would make the current directory out of
  // it. The search then goes on to the last folder used, the pictures folder and the home folder.
  QString folder = AFilename.contains(QLatin1Char('/')) ? info.absolutePath() : QString();
  if (folder.isEmpty() && Userdata) folder = Userdata->LastSaveFolder;
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  // A home without a pictures folder: the save would go nowhere.
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
  edFolder->setText(QDir::toNativeSeparators(folder));
  edFilename->setText(info.fileName());

  FFeatures.clear();
  // The bit of value 2 puts a tick in the SVG column: 3 has it, 1 does not. The ZorbX column gets
  // a tick in each row and the bitmap column a cross.
  FFeatures.emplace_back(Tr("Objects remain editable"), 3);
  FFeatures.emplace_back(Tr("Cropped images remain editable"), 3);
  if (HasImageMod) FFeatures.emplace_back(Tr("Image effects remain editable"), 1);
  if (HasLinks) FFeatures.emplace_back(Tr("May contain web links and scripts"), 3);
  {
    // Checking a button below emits toggled, whose handler would call Init again; the flag makes
    // it return at once.
    TUpdatingGuard updating(FUpdatingControls);
    const QString ext = ExtensionOf(AFilename).toLower();
    const int listed = cbBitmapExt->findText(ext, Qt::MatchFixedString);
    // The match ignores case, so ".JPG" selects .jpg. For .svg, .zorbx and an unlisted or missing
    // extension the first entry, .png, is selected.
    cbBitmapExt->setCurrentIndex(ext != QLatin1String(".svg") && ext != QLatin1String(".zorbx") && listed >= 0 ? listed : 0);
    if (ext == QLatin1String(".zorbx")) rbZorbx->setChecked(true);
    else if (ext == QLatin1String(".svg")) rbSVG->setChecked(true);
    else rbBitmap->setChecked(true);
    cbBitmapExt->setEnabled(rbBitmap->isChecked());
  }
  const int chosen = ChosenColumn();
  Info->setRowCount(int(FFeatures.size()));
  for (int r = 0; r < int(FFeatures.size()); ++r) {
    const bool svg = (FFeatures[size_t(r)].second & 2) != 0;
    // The chosen format's column gets the heavy marks, the others the light ones.
    const QString texts[] = {FFeatures[size_t(r)].first, MarkOf(true, chosen == 1), MarkOf(svg, chosen == 2),
                             MarkOf(false, chosen == 3)};
    for (int c = 0; c < 4; ++c) {
      auto* item = new QTableWidgetItem(texts[c]);
      if (c > 0) item->setTextAlignment(Qt::AlignCenter);
      // The table takes ownership and deletes the item that was in the cell, so filling it again
      // leaks nothing.
      Info->setItem(r, c, item);
    }
  }
  // Each row as high as its feature's text wrapped in the narrowest first column, with room above and
  // below it: a longer language's two lines do not touch the next row.
  const int textWidth = Info->minimumWidth() - 90 - 90 - 150 - 2 * Info->frameWidth() - 8;
  int rows = 0;
  for (int r = 0; r < Info->rowCount(); ++r) {
    const QRect need = Info->fontMetrics().boundingRect(QRect(0, 0, textWidth, 1000), Qt::TextWordWrap,
                                                         Info->item(r, 0)->text());
    const int height = std::max(Info->verticalHeader()->defaultSectionSize(), need.height() + 8);
    Info->setRowHeight(r, height);
    rows += height;
  }
  Info->setFixedHeight(Info->horizontalHeader()->sizeHint().height() + rows + 4);
  // Comes after the grid has its new height, because the highlight copies it.
  PlaceHighlight();
  // Setting the name already refreshed the code through textChanged, but before the format buttons
  // were set; this call uses the final format.
  UpdateEmbedCode();
}

// The result is a column of the grid, and GridClicked uses the same numbers to find the button.
int TFrmSaveAs::ChosenColumn() const { return rbZorbx->isChecked() ? 1 : rbSVG->isChecked() ? 2 : 3; }

QString TFrmSaveAs::ChosenExtension() const {
  if (rbZorbx->isChecked()) return QStringLiteral(".zorbx");
  if (rbSVG->isChecked()) return QStringLiteral(".svg");
  return cbBitmapExt->currentText();
}

// Undoes the native separators Init put in the folder field, so the path is joined with forward
// slashes throughout.
QString TFrmSaveAs::GetFilename() const {
  return QDir::fromNativeSeparators(edFolder->text()) + QLatin1Char('/') + edFilename->text();
}

void TFrmSaveAs::SetFocusFilename() {
  const QString name = edFilename->text();
  // The first dot ends the selection, unlike in ExtensionOf: "plan.v2.png" selects "plan". Typing
  // then replaces the name and leaves the rest.
  const qsizetype dot = name.indexOf(QLatin1Char('.'));
  const int end = int(dot >= 0 ? dot : name.size());
  edFilename->setFocus(Qt::OtherFocusReason);
  edFilename->setCursorPosition(end);
  // Selects backwards from the end, which leaves the cursor at the start of the name.
  edFilename->cursorBackward(true, end);
}

void TFrmSaveAs::FormatChanged(QObject* sender) {
  // Acts only if the sender has the focus, which tells a choice by the user from a button checked
  // by code. A caller that wants the change to take effect has to focus the button first.
  if (FUpdatingControls || focusWidget() != sender) return;
  cbBitmapExt->setEnabled(rbBitmap->isChecked());
  // With SVG chosen, "plan.png" becomes "plan.svg"; the folder stays in the path, so Init finds it
  // again.
  const QString name = ChangeFileExt(GetFilename(), ChosenExtension());
  Init(name, FHasImageMod, FHasLinks, FImageWidth, FImageHeight);
  // Lets events pending after Init run before the focus moves to the name; other handlers of the
  // form can therefore run inside this call.
  QCoreApplication::processEvents();
  SetFocusFilename();
}

void TFrmSaveAs::GridClicked(int column) {
  QRadioButton* buttons[] = {nullptr, rbZorbx, rbSVG, rbBitmap};
  if (column >= 1 && column <= 3) {
    // The focus has to come first: setChecked emits toggled at once, and FormatChanged ignores a
    // button without the focus.
    buttons[column]->setFocus(Qt::MouseFocusReason);
    buttons[column]->setChecked(true);
  } else if (column == 0) {
    // The feature column stands for no format, so a click there just returns the focus to the
    // current choice.
    buttons[ChosenColumn()]->setFocus(Qt::MouseFocusReason);
  }
}

void TFrmSaveAs::AddMissingExtension() {
  const QString name = edFilename->text();
  // A blank name stays as it is, and "plan." counts as having an extension. "plan" becomes
  // "plan.svg" when SVG is chosen.
  if (name.trimmed().isEmpty() || !ExtensionOf(name).trimmed().isEmpty()) return;
  edFilename->setText(name + ChosenExtension());
}

void TFrmSaveAs::btnEdFolderClick() {
  TFileDialogRequest request;
  request.FileName = edFilename->text();
  request.InitialDir = QDir::fromNativeSeparators(edFolder->text());
  if (rbZorbx->isChecked()) request.Filter = Tr("Zorbix File|*.zorbx;*.murvel");
  else if (rbSVG->isChecked()) request.Filter = Tr("Vector Image|*.svg");
  else
    request.Filter = Tr("PNG Image|*.png|JPEG Image|*.jpg;*.jpeg;*.jpe|GIF Image|*.gif|Bitmap|*.bmp|TIFF Image|*.tif;*.tiff");
  const TFileDialogResult result = SaveFileDialog(request);
  // A cancelled dialog leaves both folder and name untouched.
  if (!result.Accepted || result.FileName.isEmpty()) return;
  const QFileInfo chosen(result.FileName);
  edFolder->setText(QDir::toNativeSeparators(chosen.absolutePath()));
  edFilename->setText(chosen.fileName());
  // The dialog may return a name typed without an extension.
  AddMissingExtension();
}

QChar TFrmSaveAs::FirstInvalidCharacter(const QString& text, bool FileName) {
  // These are refused in the name only; a folder path needs its separators and, on Windows, the
  // colon after the drive.
  static const QString kNameInvalid = QStringLiteral("/\\:*?\"<>|");
  for (QChar c : text)
    if (IsControl(c) || (FileName && kNameInvalid.contains(c))) return c;
  return QChar();
}

void TFrmSaveAs::btnOKClick() {
  // The folder is checked first, and the first bad character ends the click with a message while
  // the dialog stays open.
  for (QLineEdit* field : {edFolder, edFilename}) {
    const QChar bad = FirstInvalidCharacter(field->text(), field == edFilename);
    if (!bad.isNull()) {
      MessageDlg(Tr("Invalid character \"%1\" in \"%2\".").arg(QString(bad), field->text()), TMsgDlgType::Error, mb::OK);
      return;
    }
  }
  done(mr::Ok);
}

void TFrmSaveAs::UpdateEmbedCode() {
  if (!FEmbedCode) return;
  // Escaped once for the copied code to be valid HTML, and once more to show that code as text.
  const QString name = XmlEscape(XmlEscape(edFilename->text()));
  const bool full = rbEmbedFull->isChecked();
  // The name is filled in last, so a "%1" typed in it is not taken for a placeholder. The
  // responsive form gives a width of 100% and no height.
  const QString objectLine =
      full ? QStringLiteral("&lt;object type=\"image/svg+xml\" width=\"<b>%1</b>\" height=\"<b>%2</b>\" data=\"<b>%3</b>\"&gt;")
                 .arg(FImageWidth)
                 .arg(FImageHeight)
                 .arg(name)
           : QStringLiteral("&lt;object type=\"image/svg+xml\" width=\"<b>100%</b>\" data=\"<b>%1</b>\"&gt;").arg(name);
  const QString pictureLine = full ? QStringLiteral("&lt;img width=\"<b>%1</b>\" height=\"<b>%2</b>\" src=\"<b>%3</b>\"&gt;")
                                         .arg(FImageWidth)
                                         .arg(FImageHeight)
                                         .arg(name)
                                   : QStringLiteral("&lt;img width=\"<b>100%</b>\" src=\"<b>%1</b>\"&gt;").arg(name);
  const QString open = QStringLiteral("<p style=\"font-family:'Courier New',sans-serif;font-size:120%\">");
  QString paragraph;
  // ZorbX gets advice instead of code. For SVG the img line stands inside the object element,
  // where a browser uses it if it cannot show the object.
  if (rbZorbx->isChecked())
    paragraph = Tr("<p><b>.ZORBX</b> is a <i>storage format</i>.<br><br>To embed the picture into a HTML page, save it "
                   "in SVG format or as PNG/JPEG/GIF.</p>");
  else if (rbSVG->isChecked())
    paragraph = open + objectLine + QStringLiteral("<br>&nbsp;&nbsp; ") + pictureLine + QStringLiteral("<br>&lt;/object&gt;</p>");
  else
    paragraph = open + pictureLine + QStringLiteral("</p>");
  // QFont gives a pixel size of -1 when the font was set in points, so the size is taken from
  // QFontInfo.
  const QFont font = rbEmbedFull->font();
  const bool dark = Userdata && Userdata->CurrentThemeDarkmode();
  FEmbedCode->SetHTML(QStringLiteral("<body style=\"background:none;font-family:'%1';font-size:%2px;color:%3\">%4</body>")
                          .arg(font.family())
                          .arg(QFontInfo(font).pixelSize())
                          .arg(dark ? QStringLiteral("#FFFFFF") : QStringLiteral("#000000"))
                          .arg(paragraph));
  FEmbedCode->Repaint();
}

QString TFrmSaveAs::EmbedCodeText() const {
  QString text;
  TElement* body = FEmbedCode->Doc().BodyElement();
  if (!body) return text;
  // Collects the text as displayed, with one level of escaping already resolved, so the result is
  // the HTML to paste. The walk ends at the first element outside the body.
  for (TElement* e = body->NextElement(); e; e = e->NextElement()) {
    // Only what lies inside the body.
    bool inside = false;
    for (TElement* p = e->Parent(); p; p = p->Parent())
      if (p == body) inside = true;
    if (!inside) break;
    if (e->HasFlag(TElementFlag::efLineBreak)) text += QStringLiteral("\r\n");
    else if (auto* t = dynamic_cast<TTextElement*>(e)) text += QString(t->Text()).replace(QChar(0xA0), QLatin1Char(' '));
  }
  return text;
}

void TFrmSaveAs::btnCopyClick() {
  if (IClipboardService* clipboard = ClipboardService()) clipboard->SetText(EmbedCodeText());
}

void TFrmSaveAs::btnEmbedcodeClick() {
  QString caption = btnEmbedcode->text();
  // A down arrow means the panel is closed. Only the arrow is cut off below, so the space before
  // it stays for the next one.
  const bool expand = caption.endsWith(QChar(0x25BC));
  caption.chop(1);
  btnEmbedcode->setText(caption + (expand ? QChar(0x25B2) : QChar(0x25BC)));
  if (Userdata) Userdata->DefaultSaveShowCode = expand;
  aniExpandwindow->stop();
  // Start and end are always the collapsed and the open height; closing plays the same span
  // backwards. FCollapsedHeight comes from showEvent, so the form has to have been shown.
  aniExpandwindow->setStartValue(double(FCollapsedHeight));
  aniExpandwindow->setEndValue(double(FCollapsedHeight + kPanelHeight));
  aniExpandwindow->setDirection(expand ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
  aniExpandwindow->start();
}

void TFrmSaveAs::SetPanelHeight(int windowHeight, bool contentVisible) {
  // The panel gets what the window has beyond its collapsed height: with 520 collapsed, a window
  // of 610 leaves 90.
  pnlEmbed->setFixedHeight(std::max(0, windowHeight - FCollapsedHeight));
  pnlEmbedContent->setVisible(contentVisible);
  setFixedHeight(windowHeight);
}

bool TFrmSaveAs::eventFilter(QObject* watched, QEvent* event) {
  // Leaving the field completes the name, so the extension is visible before Save is pressed.
  if (watched == edFilename && event->type() == QEvent::FocusOut) AddMissingExtension();
  return TKitDialog::eventFilter(watched, event);
}

void TFrmSaveAs::changeEvent(QEvent* event) {
  // Each time the window becomes active, the name without its extension is selected, ready for
  // typing.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) SetFocusFilename();
  TKitDialog::changeEvent(event);
}

void TFrmSaveAs::showEvent(QShowEvent* event) {
  TKitDialog::showEvent(event);
  // Subtracting the panel gives the same collapsed height whether the form opens with the panel
  // shown or closed.
  FCollapsedHeight = height() - pnlEmbed->height();
  pnlEmbedContent->setFixedWidth(width());
  // Leaves 110 pixels at the left for the options and Copy, and 29 above for the caption. A width
  // of 600 gives a view of 484 x 145.
  FEmbedHost->setGeometry(110, 29, width() - 110 - 6, kPanelHeight - 29 - 6);
  PlaceHighlight();
}

void TFrmSaveAs::PlaceHighlight() {
  const int chosen = ChosenColumn();
  // Mapped to Body(), the highlight's parent, since the column position is relative to the
  // viewport. The band reaches two pixels past the column on each side and covers the header too.
  const QPoint viewport = Info->viewport()->mapTo(Body(), QPoint(0, 0));
  colHighlight->setGeometry(viewport.x() + Info->columnViewportPosition(chosen) - 2, Info->y(), Info->columnWidth(chosen) + 4,
                            Info->height());
  colHighlight->lower();
  colHighlight->show();
}
