// The object panel's text section for a text and for a table (with its table menu open), the code menu,
// a view with code highlighted by the section in light and dark colours, and the syntax-colour dialog.

#include "editor/dialogs/drop_down_button.h"
#include "editor/dialogs/format_object.h"
#include "editor/dialogs/quick_formats.h"
#include "editor/dialogs/sections.h"
#include "editor/dialogs/syntax_colors.h"
#include "editor/editing/selection.h"
#include "editor/shell/userdata.h"
#include "engine/model/canvas.h"
#include "engine/model/table.h"
#include "engine/model/text_shape.h"
#include "platform/shapes.h"
#include "platform/string_list.h"
#include "panel_window.h"
#include "showcase.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

#include <functional>

namespace {

using TTextWindow = TPanelWindow<TfrmFormatObject>;

// By default the view stays out of the row and only the panel shows. With showView it joins the
// row with stretch 1, taking the spare width, and the window is made 820 wide instead of 300.
TTextWindow MakeWindow(const QString& name, bool showView) {
  TTextWindow w = MakePanelWindow<TfrmFormatObject>(name, QSize(460, 300), QSize(showView ? 820 : 300, 640));
  if (showView) {
    w.Row->addWidget(w.View, 1);
    w.View->show();
  }
  w.Panel->SetQuickFormatHeight(50);
  return w;
}

// The objects are selected first, because both Init and InitText work from the view's selection.
// The click on the heading comes after them, when the text section has been initialised.
void Show(TTextWindow& w, std::initializer_list<TVEKObject*> objects) {
  for (TVEKObject* o : objects) w.View->Selector->AddOrRemoveObject(o, false);
  w.Panel->Init(w.View);
  w.Panel->InitText(w.View->Selector);
  w.Panel->SectionClick(w.Panel->lblTextFormat);
  // The quick formats size their cells on a timer once the panel has its width: photographed before it fires,
  // they would keep the cells of a panel not laid out yet.
  QTimer::singleShot(0, w.Panel, [panel = w.Panel] { panel->QuickFormats()->tmrQuickformatTimer(); });
}

// The body goes in as HTML without escaping, so callers can pass tags and must escape plain text
// themselves, as Highlighted does for source code.
TVEKText* Text(TfrmVIEW& v, const QString& name, const QString& body, const TRectF& r) {
  auto* t = new TVEKText(v.CNV);
  t->SetName(name);
  t->SetBounds(r.Left, r.Top, r.Width(), r.Height());
  t->SetHTML(QStringLiteral("<body>") + body + QStringLiteral("</body>"));
  return t;
}

const TShowcaseRegistration text(QStringLiteral("format_text_text"), [](std::vector<QWidget*>& popups) {
  TTextWindow w = MakeWindow(QStringLiteral("format_text_text"), false);
  Show(w, {Text(*w.View, QStringLiteral("T"),
                QStringLiteral("<p style=\"font-family:'Gill Sans';font-size:32px;text-align:center\"><b>Missing</b> font</p>"),
                TRectF(20, 20, 300, 120))});
  // The timer function copies the panel pointer. The window record w is a local that is gone by
  // the time the timer fires, so a reference to it would dangle.
  QTimer::singleShot(100, w.Panel, [p = w.Panel] { p->btnVAlign->click(); });
  popups.push_back(w.Panel->popVAlign);
  return w.Window;
});

// The table gets a name and bounds but no HTML, so it is shown with whatever content a new table
// starts with.
const TShowcaseRegistration table(QStringLiteral("format_text_table"), [](std::vector<QWidget*>& popups) {
  TTextWindow w = MakeWindow(QStringLiteral("format_text_table"), false);
  auto* t = new TVEKTable(w.View->CNV);
  t->SetName(QStringLiteral("Table"));
  t->SetBounds(20, 20, 300, 160);
  Show(w, {t});
  QTimer::singleShot(100, w.Panel, [p = w.Panel] { p->btnTableActions->click(); });
  popups.push_back(w.Panel->popTableActions);
  return w.Window;
});

// One plain paragraph of code is selected, and only the menu is opened: no language is triggered,
// so the text itself stays unhighlighted.
const TShowcaseRegistration code(QStringLiteral("format_text_code_menu"), [](std::vector<QWidget*>& popups) {
  TTextWindow w = MakeWindow(QStringLiteral("format_text_code_menu"), false);
  Show(w, {Text(*w.View, QStringLiteral("T"), QStringLiteral("<p>int a = 1;</p>"), TRectF(20, 20, 300, 120))});
  QTimer::singleShot(100, w.Panel, [p = w.Panel] { p->btnCodeHighlight->click(); });
  popups.push_back(w.Panel->popCodeHighlight);
  return w.Window;
});

// The section highlights two texts: dark colours on a dark box, light ones on the canvas.
void Highlighted(TTextWindow& w, bool dark, const QString& language, const QString& source, const TRectF& r) {
  // Settings are created only when there are none yet. The list is then cleared, so that it holds
  // just the one mode line, for example "SynFormatDarkMode=1", and nothing from the previous call.
  if (!Userdata) Userdata = std::make_unique<TUserdata>();
  Userdata->SYN.Clear();
  Userdata->SYN.Add(QStringLiteral("SynFormatDarkMode=%1").arg(dark ? 1 : 0));
  // Both kinds of object are held through their common text base, so naming, placing and filling
  // are the same for either below.
  TVEKTextShape* t = nullptr;
  if (dark) {
    auto* box = new TVEKShape(w.View->CNV);
    box->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    box->SetShape(new TRectangle());
    box->SetFillType(TVEKCustomShape::TFillType::Color);
    box->SetFillColor(0xFF26282C);
    t = box;
  } else {
    t = new TVEKText(w.View->CNV);
  }
  t->SetName(dark ? QStringLiteral("Dark") : QStringLiteral("Light"));
  t->SetBounds(r.Left, r.Top, r.Width(), r.Height());
  // Escaping has to come before the line breaks are replaced, or the inserted paragraph tags would
  // be escaped too and appear as text. Each source line becomes a paragraph of its own.
  t->SetHTML(QStringLiteral("<body><p>") + source.toHtmlEscaped().replace(QStringLiteral("\n"), QStringLiteral("</p><p>")) +
             QStringLiteral("</p></body>"));
  // The view is shared between calls. Without this the text from the previous call would still be
  // selected and would be highlighted again in this call's language and colours.
  w.View->Selector->ClearSelection(true);
  w.View->Selector->AddOrRemoveObject(t, false);
  w.Panel->Init(w.View);
  // The language is found by the visible text of its menu action, so the string must match
  // exactly. With no match nothing is triggered and the text stays plain.
  for (QAction* a : w.Panel->popCodeHighlight->actions())
    if (a->text() == language) a->trigger();
}

const TShowcaseRegistration view(QStringLiteral("format_text_highlighted"), [](std::vector<QWidget*>&) {
  TTextWindow w = MakeWindow(QStringLiteral("format_text_highlighted"), true);
  Highlighted(w, false, QStringLiteral("C/C++"),
              QStringLiteral("// a < b && c\nint Clamp(int v) {\n  if (v < 0) return 0;\n  return v > 255 ? 255 : v;\n}"),
              TRectF(10, 10, 440, 130));
  // The comment mixes characters of different widths: in a QString the ü takes one UTF-16 unit and
  // the emoji takes two, so colours after it would shift if positions were counted in characters.
  Highlighted(w, true, QStringLiteral("Python"),
              QStringLiteral("def greet(name):\n    # ü 日本 😀\n    return f\"Hello, {name}!\""), TRectF(10, 160, 440, 120));
  // Nothing is left selected for the picture, and the second Init brings the panel in line with
  // the empty selection.
  w.View->Selector->ClearSelection(true);
  w.Panel->Init(w.View);
  // Delayed so that the view has its size from the layout before its contents are brought into
  // view.
  QTimer::singleShot(50, w.View, [v = w.View] { v->IntoView(nullptr, true, false, true, false); });
  return w.Window;
});

const TShowcaseRegistration dialog(QStringLiteral("syntax_colors"), [](std::vector<QWidget*>&) {
  auto* d = new TFrmSyntaxConfig;
  TStringList settings;
  // A name=value line like the one Highlighted writes, here naming the highlighter the dialog is
  // given as the last one used.
  settings.Add(QStringLiteral("SynLastHighlighter=Python"));
  d->InitConfig(settings);
  return d;
});

}  // namespace
