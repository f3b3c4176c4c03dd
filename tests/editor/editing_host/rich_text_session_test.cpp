// A user's session with the rich-text editor on a scene host: the editor opens at a point of a turned
// text, complete Qt key events type and select through the host's own routing, the format goes on the
// selected word, and a click on Apply stores the text in one undo step. Pictures of the text editors.
#include "editor/editing/rich_text_editor.h"

#include "editor/editing/button_image.h"
#include "editor/editing/document_view.h"
#include "editor/editing/plain_text_editor.h"
#include "editor/editing/selection.h"
#include "editor/editing/undo_file.h"
#include "editor/editing/undo_stack.h"
#include "engine/format/object_state.h"
#include "engine/model/callout.h"
#include "engine/model/canvas.h"
#include "engine/model/table.h"
#include "engine/model/text_shape.h"
#include "platform/animation.h"
#include "platform/html/html_document.h"
#include "platform/html/html_layout.h"
#include "platform/html/html_panel.h"
#include "platform/shapes.h"
#include "platform/stream.h"
#include "editor/editing_host/canvas_session.h"
#include "support/host/host_driver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QWheelEvent>

#include <memory>

namespace {

using zbtest::Q;
using zbtest::StateOf;

// Adds the rich-text editor to a canvas session, which supplies the Canvas, the Selection and the
// Driver used below. The destructor's body runs before the base's members are destroyed, so the
// edit can still be closed through a living Selection and the released components flushed while
// the canvas exists.
struct TSession : zbtest::TCanvasSession {
  TSession() : TCanvasSession(QStringLiteral("richtext-")) {}
  // The editor goes before the selection does.
  ~TSession() {
    Selection->EndEdit(false);
    TComponent::FlushReleased();
  }
  // Null both when nothing is being edited and when the open editor is of another type, so callers
  // assert the result before they use it.
  TVEKTextEditor* Editor() const { return dynamic_cast<TVEKTextEditor*>(Selection->Editor()); }
};

TEST(RichTextSession, OpenAtAPointOfATurnedText_TypeSelectBoldApply) {
  TSession s;
  auto* text = new TVEKShape(s.Canvas.get());
  text->SetName(QStringLiteral("Note"));
  text->SetBounds(200, 200, 360, 120);
  text->SetShape(new TRectangle());
  text->SetHTML(QStringLiteral("<body><p style=\"text-align:left;font-size:24px\">hello world</p></body>"));
  text->SetRotationAngle(30);
  // Taken once the name, text and angle are set and before the edit starts, so the single Undo
  // further down has to bring back exactly this state.
  const QByteArray before = StateOf(text);
  s.Selection->ClearSelection(true);
  s.Selection->AddOrRemoveObject(text, false);

  // The point in front of the "w", as the turned shape shows it.
  const THtPanel* panel = text->HtPanel();
  const TTextElement* t = panel->Doc().FirstTextElement();
  ASSERT_NE(t, nullptr);
  THtLayout::TCaretPlace w;
  // The layout counts places from 0 and the editor's caret from 1. "hello " has six characters, so
  // the place in front of the "w" is 6 here and 7 when the caret is checked below.
  ASSERT_TRUE(panel->Doc().Layout().CaretAt(t, 6, false, w));
  // The caret place is relative to the panel, so the panel's position is added before
  // LocalToAbsolute applies the 30 degree turn. Three units to the right and half the height down
  // put the point inside the line, still nearer to the front of the "w" than to its end.
  const TPointF click =
      text->LocalToAbsolute(TPointF(panel->Position().X + w.X + 3, panel->Position().Y + w.Top + w.Height / 2));
  s.Selection->StartEdit(click.X, click.Y, TVEKSelection::TEditMode::Default);
  TVEKTextEditor* editor = s.Editor();
  ASSERT_NE(editor, nullptr);
  TVEKHtmlEditor* html = editor->HtmlEditor();
  EXPECT_FLOAT_EQ(editor->RotationAngle(), 30);
  EXPECT_EQ(html->Caret().Pos, 7);
  EXPECT_TRUE(html->IsFocused());

  // Typing through the host, then Shift+Right over the word behind the caret.
  for (const char* c : {"b", "i", "g", " "}) EXPECT_TRUE(s.Driver.Key(Qt::Key_unknown, {}, QString::fromLatin1(c)));
  // The caret stands behind the typed "big ", so five steps to the right cover the five letters of
  // "world".
  for (int i = 0; i < 5; ++i) s.Driver.Key(Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(html->SelectedText(), QStringLiteral("world"));
  // The format is cleared first and then gets bold alone, so the size and alignment from the
  // paragraph's style must survive. It goes through the Selection, as a toolbar would send it, and
  // the editor has to stay open.
  TVEKTextFormat bold;
  ClearTextFormat(bold);
  bold.bold = 1;
  s.Selection->SetTextFormat(bold);
  EXPECT_EQ(s.Editor(), editor);

  // A click on Apply.
  TButtonImage* apply = editor->ApplyButton();
  // The editor is turned with the text, so the middle of the button has to be mapped through
  // LocalToAbsolute. Its unturned position would miss it.
  s.Driver.Click(Q(apply->LocalToAbsolute(TPointF(apply->Width() / 2, apply->Height() / 2))));
  EXPECT_EQ(s.Selection->Editor(), nullptr);
  const QString stored = text->GetHTML();
  // The bold lands in a span around the selected word alone, and the typed "big " stays outside
  // it. Whitespace around the document is trimmed and does not count.
  EXPECT_EQ(stored.trimmed().toStdString(),
            "<body><p style=\"text-align:left;font-size:24px\">hello big <span style=\"font-weight:bold;\">world</span>"
            "</p></body>");
  EXPECT_TRUE(text->HtPanel()->Visible());
  const QByteArray after = StateOf(text);
  // Looks the object up by name after each step, so the checks do not depend on the old pointer
  // surviving Undo and Redo.
  const auto note = [&] { return dynamic_cast<TVEKObject*>(s.Canvas->FindComponent(QStringLiteral("Note"))); };
  s.Selection->UndoStack()->Undo();
  ASSERT_NE(note(), nullptr);
  EXPECT_EQ(StateOf(note()), before);
  s.Selection->UndoStack()->Redo();
  ASSERT_NE(note(), nullptr);
  EXPECT_EQ(StateOf(note()), after);
}

// ---- Through the document view ----

struct TViewed {
  std::unique_ptr<TfrmVIEW> View;
  // Stepped mode is set on the shared ticker before the view is created, so no animation runs on
  // real time while a picture is taken. The canvas point (400, 300) is the middle of the 800 by
  // 600 canvas.
  explicit TViewed(Single zoom, Single rotation) {
    TAnimationTicker::Instance().SetStepped(true);
    View.reset(TfrmVIEW::CreateSize(nullptr, 800, 600, 96, QString()));
    View->CNV->SetPixelPerfect(false);
    View->SetSlippyCanvas(false);
    View->SetBounds(0, 0, 900, 700);
    View->resize(900, 700);
    View->SetCanvas(zoom, rotation, TPointF(400, 300), 0);
  }
  // The view is reset by hand because a member is otherwise destroyed after this body, which would
  // be after the ticker has left stepped mode. The edit is closed first, while the Selector still
  // exists.
  ~TViewed() {
    View->Selector->EndEdit(false);
    TComponent::FlushReleased();
    View.reset();
    TAnimationTicker::Instance().SetStepped(false);
  }
  // Makes the object the whole selection before the edit starts, since StartEdit is given no
  // object and works on what is selected.
  void Open(TVEKObject* o) {
    View->Selector->ClearSelection(true);
    View->Selector->AddOrRemoveObject(o, false);
    View->Selector->StartEdit(0, 0, TVEKSelection::TEditMode::Default);
  }
  // Writes into the system's temporary directory. A picture of the same name from an earlier run
  // is replaced.
  void Save(const QString& name) { View->grab().save(QDir::tempPath() + QLatin1Char('/') + name); }
};

TEST(RichTextSession, TheWheelOverTheTextZoomsTheView) {
  TViewed v(1, 0);
  auto* text = new TVEKText(v.View->CNV);
  text->SetParent(v.View->CNV);
  text->SetBounds(200, 200, 300, 100);
  text->SetHTML(QStringLiteral("<body><p>wheel</p></body>"));
  v.Open(text);
  auto* editor = dynamic_cast<TVEKTextEditor*>(v.View->Selector->Editor());
  ASSERT_NE(editor, nullptr);
  // Ten units inside the HTML editor, so the wheel turns over the open editor and not over bare
  // canvas. The zoom must still reach the view.
  const TPointF over = editor->HtmlEditor()->LocalToAbsolute(TPointF(10, 10));
  const QPointF p = Q(over);
  QMouseEvent move(QEvent::MouseMove, p, v.View->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::ControlModifier);
  QApplication::sendEvent(v.View.get(), &move);
  // An angle delta of 120 is one notch of a common mouse wheel. With Ctrl held, one notch takes
  // the zoom from 1 to 1.1.
  QWheelEvent wheel(p, v.View->mapToGlobal(p), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(v.View.get(), &wheel);
  EXPECT_NEAR(v.View->GetZoom(), 1.1, 1e-4);
}

// The editors over a turned callout at a zoom, the memo, and a table with selected cells.
void RenderPictures(const QString& suffix) {
  {
    // Each picture has a block of its own, so one view is gone and the ticker is back to normal
    // before the next is created.
    TViewed v(1.5, 0);
    auto* callout = new TVEKCalloutShape(v.View->CNV);
    callout->SetParent(v.View->CNV);
    callout->SetBounds(250, 200, 260, 120);
    callout->SetShape(new TRectangle());
    callout->SetFillType(TVEKCustomShape::TFillType::Color);
    callout->SetFillColor(0xFFFFF0C0);
    callout->SetHTML(QStringLiteral("<body><p style=\"text-align:center;font-size:22px\">A turned <b>callout</b></p>"
                                    "<p style=\"font-size:16px\">second line</p></body>"));
    callout->SetRotationAngle(20);
    v.Open(callout);
    auto* editor = dynamic_cast<TVEKTextEditor*>(v.View->Selector->Editor());
    // A failed ASSERT returns from this function, which is why it returns void. The pictures after
    // it are then not made, but the view's destructor still runs.
    ASSERT_NE(editor, nullptr);
    EXPECT_NEAR(editor->Zoom(), 1.5, 1e-3);
    editor->HtmlEditor()->SetFocus();
    v.Save(QStringLiteral("richtext-callout%1.png").arg(suffix));
  }
  {
    TViewed v(1, 0);
    auto* text = new TVEKText(v.View->CNV);
    text->SetParent(v.View->CNV);
    text->SetBounds(250, 250, 300, 80);
    // With HTML off, the same text type opens the plain text editor. The cast after Open checks
    // that.
    text->SetIsHTML(false);
    TVEKTextFormat f;
    ClearTextFormat(f);
    f.FontSize = 24;
    f.Align = 2;
    text->SetPlainTextFormat(f);
    text->SetPlainText(QStringLiteral("plain text, right aligned"));
    text->SetHTML(text->HTML());
    v.Open(text);
    ASSERT_NE(dynamic_cast<TVEKPlainTextEditor*>(v.View->Selector->Editor()), nullptr);
    v.Save(QStringLiteral("richtext-memo%1.png").arg(suffix));
  }
  {
    TViewed v(1, 0);
    auto* table = new TVEKTable(v.View->CNV);
    table->SetParent(v.View->CNV);
    table->SetBounds(200, 200, 400, 120);
    table->SetHTML(QStringLiteral(
        "<body><table style=\"border-collapse:collapse;width:100%\">"
        "<tr><td style=\"border:1px solid #000\"><p>a1</p></td><td style=\"border:1px solid #000\"><p>b1</p></td>"
        "<td style=\"border:1px solid #000\"><p>c1</p></td></tr>"
        "<tr><td style=\"border:1px solid #000\"><p>a2</p></td><td style=\"border:1px solid #000\"><p>b2</p></td>"
        "<td style=\"border:1px solid #000\"><p>c2</p></td></tr></table></body>"));
    v.Open(table);
    auto* editor = dynamic_cast<TVEKTextEditor*>(v.View->Selector->Editor());
    ASSERT_NE(editor, nullptr);
    TVEKHtmlEditor* html = editor->HtmlEditor();
    TTextElement* from = nullptr;
    TTextElement* to = nullptr;
    // Walks the elements in document order and compares whole texts, so the cells need distinct
    // contents. If either is not found, the assertion below stops the picture.
    for (TElement* e = html->Doc().Root(); e; e = e->NextElement()) {
      if (!e->IsText()) continue;
      const QString& s = static_cast<TTextElement*>(e)->Text();
      if (s == QLatin1String("b1")) from = static_cast<TTextElement*>(e);
      if (s == QLatin1String("c2")) to = static_cast<TTextElement*>(e);
    }
    ASSERT_TRUE(from && to);
    // Positions count from 1: 1 is in front of the "b" of "b1" and 3 is behind the "2" of "c2". A
    // selection that runs from one cell into another has to switch the editor to cell mode.
    html->SetSelection(from, 1, to, 3);
    ASSERT_TRUE(html->CellMode());
    v.Save(QStringLiteral("richtext-table%1.png").arg(suffix));
  }
}

TEST(RichTextSession, Pictures) { RenderPictures(QString()); }

TEST(RichTextX11, Pictures) {
  // On other platforms the pictures above are enough. The suffix keeps the two sets of files apart
  // when both tests run.
  if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X11 display";
  RenderPictures(QStringLiteral("-x11"));
}

}  // namespace
