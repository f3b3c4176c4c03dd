// The text section's code button: the plain text of a text shape, or the text selected in its editor,
// turned into highlighted HTML by the language the menu names, with the colours of the settings.
#include "editor/dialogs/format_object.h"

#include "editor/dialogs/button_grid_popup.h"
#include "editor/dialogs/kit_guards.h"
#include "editor/dialogs/syntax_colors.h"
#include "editor/editing/document_view.h"
#include "editor/editing/rich_text_editor.h"
#include "editor/editing/selection.h"
#include "editor/editing/undo_stack.h"
#include "editor/shell/shell_routines.h"
#include "editor/shell/userdata.h"
#include "engine/model/text_forms.h"
#include "engine/model/text_shape.h"
#include "platform/highlight/syn_highlighter.h"
#include "platform/numeric.h"
#include "platform/resource_strings.h"
#include "platform/string_list.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QRegularExpression>

#include <memory>

namespace {

constexpr intptr_t kConfigureTag = -1;

// The settings' lines; a list of its own while no settings object exists.
TStringList& SynLines() {
  static TStringList none;
  return Userdata ? Userdata->SYN : none;
}

// Blanks and no-break spaces only.
bool IsLineBlank(const QString& line) { return line.trimmed().isEmpty(); }

// Where a line's leading number ends: the index just after the first blank (or no-break space) that
// follows a digit, -1 when there is none; Digits gets the digits met before that point.
qsizetype NumberEnd(const QString& line, QString& Digits) {
  Digits.clear();
  for (qsizetype i = 0; i < line.size(); ++i) {
    const QChar c = line[i];
    if (c.isDigit() && c.unicode() < 128) Digits += c;
    else if ((c == QLatin1Char(' ') || c == QChar(0xA0)) && i > 0 && line[i - 1].isDigit() && line[i - 1].unicode() < 128)
      return i + 1;
  }
  return -1;
}

// Pasted listings often carry their line numbers: when every non-blank line starts with one, they go, and
// the numbering the export writes continues from the first of them.
int StripLineNumbers(QStringList& Lines) {
  qint64 first = -1;
  bool unnumbered = false;
  for (const QString& line : Lines) {
    if (IsLineBlank(line)) continue;
    QString digits;
    NumberEnd(line, digits);
    if (digits.isEmpty()) {
      unnumbered = true;
      break;
    }
    if (first < 0) {
      bool ok = false;
      first = digits.left(9).toLongLong(&ok);
      if (!ok) first = 0;
    }
  }
  const int start = first > 0 ? int(first - 1) : 0;
  if (!unnumbered)
    for (QString& line : Lines) {
      if (IsLineBlank(line)) continue;
      QString digits;
      const qsizetype end = NumberEnd(line, digits);
      if (end > 0) line = line.mid(end);
    }
  return start;
}

}  // namespace

void TfrmFormatObject::BuildCodeMenu() {
  popCodeHighlight->clear();
  const QImage gear = ResourceImage(QStringLiteral("IMGGEAR"));
  QAction* configure = popCodeHighlight->addAction(ZB_RESSTR("FormatObject", "Configure Syntax Highlighters"));
  configure->setObjectName(QStringLiteral("mnuSynConfigure"));
  if (!gear.isNull()) configure->setIcon(QIcon(QPixmap::fromImage(gear)));
  SetWidgetTag(configure, kConfigureTag);
  popCodeHighlight->addSeparator();
  const QString last = SynLines().Values(QStringLiteral("SynLastHighlighter"));
  const auto& classes = SynHighlighterClasses();
  for (size_t i = 0; i < classes.size(); ++i) {
    QAction* item = popCodeHighlight->addAction(classes[i].FriendlyName);
    item->setObjectName(QStringLiteral("mnuSyn") + classes[i].ClassName);
    item->setCheckable(true);
    item->setChecked(item->text().compare(last, Qt::CaseInsensitive) == 0);
    SetWidgetTag(item, intptr_t(i));
  }
  for (QAction* a : popCodeHighlight->actions())
    if (!a->isSeparator()) connect(a, &QAction::triggered, this, [this, a] { Safely([=, this] { SyntaxHighlightAction(a); }); });
}

void TfrmFormatObject::SyntaxHighlightAction(QAction* Sender) {
  if (!Sender) return;
  TStringList& syn = SynLines();
  if (WidgetTag(Sender) == kConfigureTag) {
    auto dialog = std::make_unique<TFrmSyntaxConfig>();
    dialog->SetColorSelection(FColorSelection);
    dialog->InitConfig(syn);
    if (dialog->Run() != 1) return;
    dialog->SaveConfig(syn);
    const QString last = syn.Values(QStringLiteral("SynLastHighlighter"));
    if (last.isEmpty()) return;
    const QList<QAction*> items = popCodeHighlight->actions();
    for (qsizetype i = 2; i < items.size(); ++i)
      if (items[i]->text().compare(last, Qt::CaseInsensitive) == 0) return SyntaxHighlightAction(items[i]);
    return;
  }

  syn.SetValues(QStringLiteral("SynLastHighlighter"), Sender->text());
  for (QAction* a : popCodeHighlight->actions())
    if (a->isCheckable()) a->setChecked(a == Sender);

  TVEKSelection* S = AView ? AView->Selector : nullptr;
  if (!S || S->Objects().size() != 1) return;
  auto* shape = dynamic_cast<TVEKTextShape*>(S->Objects().first());
  if (!shape) return;
  auto highlighter = CreateSynHighlighter(int(WidgetTag(Sender)));
  if (!highlighter) return;

  TVEKHtmlEditor* html = nullptr;
  if (S->IsEditing())
    if (auto* editor = dynamic_cast<TVEKTextEditor*>(S->Editor())) html = editor->HtmlEditor();
  const QString source = html ? html->SelectedText() : shape->GetPlainTextRaw(0, true);
  QStringList lines = source.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
  const int start = StripLineNumbers(lines);
  for (QString& line : lines) line.replace(QChar(0xA0), QLatin1Char(' '));

  ApplyDefaultHighlighterColors(*highlighter);
  LoadHighlighterColors(syn, *highlighter);
  const bool dark = GetSynBool(syn, QStringLiteral("SynFormatDarkMode"), 0);
  TSynExportOptions options;
  options.LineNumbers = GetSynBool(syn, QStringLiteral("SynFormatLine"), 1);
  options.LineNumberColor = dark ? 0xFFD3D3D3 : 0xFF808080;
  options.LineNumberStart = start;
  options.TextColor = dark ? 0xFFFFFFFF : 0xFF000000;
  options.FontFamily = QuoteFontFamilies(CssFontFamily(GetSynValue(syn, QStringLiteral("SynFormatFont"), QStringLiteral("Courier New"))));
  Integer points = GetSynInt(syn, QStringLiteral("SynFormatSize"), 9);
  if (points <= 0 || points > 1000) points = 9;
  options.FontSizePx = int(Round(points * 96.0 / 72.0));
  // Tokenizing and writing come first: when they fail, nothing has changed and no step is written.
  QString result = SynExportHtml(*highlighter, lines, options);
  result.replace(QStringLiteral("  "), QStringLiteral(" &nbsp;"));
  result.replace(QStringLiteral("> </span>"), QStringLiteral(">&nbsp;</span>"));

  if (html) {
    while (!result.isEmpty() && result.back().isSpace()) result.chop(1);
    html->AddHTMLAtCursor(result);
    return;
  }
  {
    TUndoStep step(S, TUndoStepType::uDataChanged, S->SelectedObjects(), false);
    // The colours need the rich form; a plain text would keep one format only.
    if (!shape->IsHTML()) shape->SetIsHTML(true);
    shape->SetHTML(result);
  }
  S->DisplaySelection(TVEKSelectionChangedScope::selChanged, true);
  InitText(S);
}
