// The text format of the selection: the formats of the selected text shapes merged field by field, and
// a format applied to them.
#include "editor/editing/inplace_editor.h"
#include "editor/editing/rich_text_editor.h"
#include "editor/editing/selection.h"
#include "engine/model/text_forms.h"
#include "engine/model/text_shape.h"
#include "platform/html/html_document.h"
#include "platform/html/html_panel.h"
#include "platform/html/html_style.h"
#include "platform/numeric.h"

#include <QStringList>

namespace {

// Working markers of a field found to differ within one shape.
constexpr Integer kMixed = 99;
constexpr Integer kMixedSize = 0;
constexpr Int64 kMixedColor = -99;

bool IsBlockTag(const QString& tag) {
  static const QString blocks = QStringLiteral("|p|h1|h2|h3|pre|li|");
  return !tag.isEmpty() && blocks.contains(QLatin1Char('|') + tag.toLower() + QLatin1Char('|'));
}

// The Align value of an alignment; -1 for one that leaves the field alone.
Integer AlignOf(THAlign a) {
  switch (a) {
    case THAlign::thInherit: case THAlign::thStart: case THAlign::thLeft: return 0;
    case THAlign::thCenter: return 1;
    case THAlign::thRight: return 2;
    case THAlign::thJustify: return 3;
    default: return -1;
  }
}

// The tags from the document root down to the element, joined by "/".
QString PathOf(const TElement* e) {
  QStringList tags;
  for (; e; e = e->Parent())
    if (e->Kind() == THtNodeKind::Element && !e->Tag().isEmpty()) tags.prepend(e->Tag().toLower());
  return tags.join(QLatin1Char('/'));
}

void TakeInteger(Integer& field, Integer value, Integer mixed) {
  if (field == -1) field = value;
  else if (field != mixed && field != value) field = mixed;
}

void MergeShape(const TElement* e, TVEKTextFormat& f) {
  if (e->IsText()) {
    const TBaseElementStyle& s = e->Style();
    const QString font = FirstFontName(s.FontFamily());
    if (f.FontName.isEmpty()) f.FontName = font;
    else if (f.FontName != QLatin1String("*") && f.FontName.compare(font, Qt::CaseInsensitive) != 0)
      f.FontName = QStringLiteral("*");
    TakeInteger(f.FontSize, s.FontSizePx(), kMixedSize);
    TakeInteger(f.bold, (s.TextStyle() & THtTextStyle::Bold) ? 1 : 0, kMixed);
    TakeInteger(f.italic, (s.TextStyle() & THtTextStyle::Italic) ? 1 : 0, kMixed);
    TakeInteger(f.underline, (s.TextStyle() & THtTextStyle::Underline) ? 1 : 0, kMixed);
    const Int64 color = Int64(s.TextColor());
    if (f.Color == -1) f.Color = color;
    else if (f.Color != kMixedColor && f.Color != color) f.Color = kMixedColor;
    return;
  }
  if (e->Kind() == THtNodeKind::Element && IsBlockTag(e->Tag())) {
    const QString path = PathOf(e);
    if (f.LineStyle.isEmpty()) f.LineStyle = path;
    else if (f.LineStyle != path) f.LineStyle = QStringLiteral("*");
    if (const Integer a = AlignOf(e->Style().TextAlign()); a >= 0) TakeInteger(f.Align, a, kMixed);
  }
  for (int i = 0; i < e->ChildCount(); ++i) MergeShape(e->Child(i), f);
}

// A field found mixed in one shape stays mixed for the whole selection: the working markers become a
// sticky state here, so that a later shape cannot take the field afresh.
struct TMixedFields {
  bool Align = false, Size = false, Bold = false, Italic = false, Underline = false, Color = false;
};

// Where the editor's text format is read and set: the start of the selection, else the caret.
TElement* CaretNode(const TVEKHtmlEditor& editor) {
  return editor.HasSelection() ? editor.SelStart().Element : editor.Current();
}

// The paragraph of that node: its nearest block-tag ancestor; without a node the document's first child.
TElement* CaretBlock(const TVEKHtmlEditor& editor) {
  if (TElement* current = CaretNode(editor)) {
    for (TElement* e = current->Parent(); e; e = e->Parent())
      if (e->Kind() == THtNodeKind::Element && IsBlockTag(e->Tag())) return e;
    return nullptr;
  }
  return editor.Doc().Root() ? editor.Doc().Root()->FirstChild() : nullptr;
}

THAlign HAlignOf(Integer align) {
  switch (align) {
    case 1: return THAlign::thCenter;
    case 2: return THAlign::thRight;
    case 3: return THAlign::thJustify;
    default: return THAlign::thLeft;
  }
}

// The tag a line style names: the last step of a path ("html/body/h2"), lower case.
QString LineStyleTagOf(const QString& lineStyle) {
  return lineStyle.section(QLatin1Char('/'), -1).trimmed().toLower();
}

// The format applied to the text selected in the editor: fields not set stay as they are.
void FormatInEditor(TVEKHtmlEditor& html, const TVEKTextFormat& f) {
  const QString tag = LineStyleTagOf(f.LineStyle);
  TElement* block = CaretBlock(html);
  // A table cell keeps its paragraphs: the line style is not applied inside one.
  const bool inCell = TVEKHtmlEditor::TableGetCell(CaretNode(html)) != nullptr;
  if (!tag.isEmpty() && tag != QLatin1String("*") && block && block->Kind() == THtNodeKind::Element && !inCell &&
      tag != QLatin1String("table") && tag != QLatin1String("td") && tag != QLatin1String("th")) {
    if (tag == QLatin1String("ol") || tag == QLatin1String("ul")) html.SetList(tag);
    else html.SetBlockTag(tag);
  }
  if (f.Align >= 0 && f.Align <= 3) html.SetAlignment(HAlignOf(f.Align));
  if (!f.FontName.isEmpty() && f.FontName != QLatin1String("*")) html.SetFontName(FirstFontName(f.FontName));
  if (f.FontSize != -1) html.SetFontSize(Single(f.FontSize));
  if (f.bold != -1) html.SetBold(f.bold == 1);
  if (f.italic != -1) html.SetItalic(f.italic == 1);
  if (f.underline != -1) html.SetUnderline(f.underline == 1);
  if (f.Color != -1) html.SetTextColor(TAlphaColor(f.Color & 0xFFFFFFFF));
}

}  // namespace

bool TVEKSelection::GetIsAllSelected() const {
  // Only the rich-text editor reads and formats a part of its text; every other case is the whole shape.
  const auto* editor = dynamic_cast<const TVEKTextEditor*>(fEditor.Get());
  if (!fIsEditing || !editor || !editor->HtmlEditor()) return true;
  return editor->HtmlEditor()->AllSelected();
}

void TVEKSelection::GetTextFormat(TVEKTextFormat& AFormat) const {
  Settle();
  AFormat.LineStyle.clear();
  AFormat.FontName.clear();
  AFormat.FontSize = AFormat.Align = AFormat.bold = AFormat.italic = AFormat.underline = -1;
  AFormat.Color = -1;
  if (!GetIsAllSelected()) {
    // The format at the caret (the start of the selection) of the text being edited.
    const TVEKHtmlEditor& html = *static_cast<const TVEKTextEditor*>(fEditor.Get())->HtmlEditor();
    if (const TElement* block = CaretBlock(html)) {
      AFormat.LineStyle = PathOf(block);
      AFormat.Align = AlignOf(block->Style().TextAlign());
    }
    const THtmlEditor::TTextStyle style = html.CurrentStyle();
    AFormat.FontName = FirstFontName(style.FontName);
    AFormat.FontSize = Integer(Round(style.FontSize));
    AFormat.bold = style.Bold ? 1 : 0;
    AFormat.italic = style.Italic ? 1 : 0;
    AFormat.underline = style.Underline ? 1 : 0;
    AFormat.Color = Int64(style.Color);
    return;
  }
  TMixedFields mixed;
  for (const TVEKObject* o : fSelectedObjectList) {
    const auto* shape = dynamic_cast<const TVEKTextShape*>(o);
    if (!shape || !shape->HtPanel()) continue;
    const TElement* root = shape->HtPanel()->Doc().Root();
    if (!root) continue;
    for (int i = 0; i < root->ChildCount(); ++i) MergeShape(root->Child(i), AFormat);
    const auto settle = [](Integer& field, Integer marker, bool& was) {
      if (field == marker || was) {
        field = -1;
        was = true;
      }
    };
    settle(AFormat.Align, kMixed, mixed.Align);
    settle(AFormat.FontSize, kMixedSize, mixed.Size);
    settle(AFormat.bold, kMixed, mixed.Bold);
    settle(AFormat.italic, kMixed, mixed.Italic);
    settle(AFormat.underline, kMixed, mixed.Underline);
    if (AFormat.Color == kMixedColor || mixed.Color) {
      AFormat.Color = -1;
      mixed.Color = true;
    }
  }
}

void TVEKSelection::SetTextFormat(const TVEKTextFormat& AFormat, TVEKObject* AObject) {
  Settle();
  const bool wasEditing = fIsEditing;
  auto* first = fSelectedObjectList.isEmpty() ? nullptr : dynamic_cast<TVEKTextShape*>(fSelectedObjectList.first());
  if (fIsEditing && !GetIsAllSelected() && first && first->IsHTML()) {
    auto* editor = static_cast<TVEKTextEditor*>(fEditor.Get());
    TVEKHtmlEditor& html = *editor->HtmlEditor();
    if (html.CellMode()) {
      html.RewriteSelectedCells([&](const TTableCell* cell) { return first->SetTextFormatAll(cell, AFormat); });
      TRectF bounds;
      editor->CalcContentBounds(bounds);
      DisplaySelection(TVEKSelectionChangedScope::selTextChanged, true);
    } else {
      FormatInEditor(html, AFormat);
    }
    return;
  }
  if (fIsEditing) EndEdit(true);
  if (auto* shape = dynamic_cast<TVEKTextShape*>(AObject)) {
    shape->SetTextFormat(AFormat);
  } else if (!AObject) {
    for (TVEKObject* o : fSelectedObjectList)
      if (auto* s = dynamic_cast<TVEKTextShape*>(o)) s->SetTextFormat(AFormat);
  }
  DisplaySelection(TVEKSelectionChangedScope::selTextChanged, true);
  if (wasEditing) {
    StartEdit(0, 0, TEditMode::Default);
    if (TVEKCustomInplaceEditor* editor = fEditor.Get()) editor->Command(TVEKEditorCommand::editSelectAll, 0);
  }
}
