// New objects in a real tab: where they land, which format they take over from their siblings or the
// stored default, the texts, curved texts and tables, the copies of gallery objects and favourites with
// their names and looks, the drop of a gallery item, the toolbar's insert group, the format painter on
// the ticker's clock, the web frames and the capture button's pictures.
#include "tools/editor/main_window.h"
#include "tools/editor/window_test_support.h"

#include "editor/dialogs/insert_gallery.h"
#include "editor/dialogs/insert_table.h"
#include "editor/editing/document_view.h"
#include "editor/editing/editing_test_support.h"
#include "editor/editing/selection.h"
#include "editor/editing/undo_stack.h"
#include "editor/shell/dialog_seams.h"
#include "editor/shell/shell_test_support.h"
#include "editor/shell/tray_icon.h"
#include "editor/shell/userdata.h"
#include "engine/model/callout.h"
#include "engine/model/canvas.h"
#include "engine/model/curved_text.h"
#include "engine/model/group.h"
#include "engine/model/line.h"
#include "engine/model/spotlight.h"
#include "engine/model/table.h"
#include "engine/model/text_forms.h"
#include "engine/model/text_shape.h"
#include "platform/animation.h"
#include "platform/clipboard.h"
#include "platform/error_sink.h"
#include "platform/shapes.h"
#include "tools/editor/insert_messages.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>

#include <cmath>
#include <memory>

namespace {

using zbtest::Snapshot;

class InsertTest : public ::testing::Test {
 protected:
  InsertTest() : FRuntime("XDG_RUNTIME_DIR", zbtest::TempDir().toLocal8Bit()) {}

  void SetUp() override {
    TFMXTrayIcon::SetBackendFactory([] { return std::make_unique<TQuietTray>(); });
    TAnimationTicker::Instance().SetStepped(true);
    FOldClipboard = InstallClipboardService(std::make_unique<TMemoryClipboardService>());
    FOldSink = SetErrorSink([this](const QString& text) { Errors << text; });
    TMainWindowOptions options;
    options.AppExeName = Home.ProgramPath();
    options.InstanceTimeoutMs = 2000;
    options.RegisterHotkey = [](uint16_t) { return true; };
    W = std::make_unique<TfrmMAIN>(options);
    W->OnProgramEnd = [] {};
    W->actNewExecute();
    View = W->CurrentView();
    ASSERT_NE(View, nullptr);
    if (View->FrameIndex() == -1) View->SetFrameIndex(0);
    ASSERT_FALSE(View->CNV->Frames().isEmpty());
    // The picture starts empty: its placeholder picture goes.
    QList<TVEKObject*> placeholders;
    for (TVEKObject* o : ChildObjects(*Frame())) placeholders.append(o);
    qDeleteAll(placeholders);
  }
  void TearDown() override {
    W.reset();
    Userdata.reset();
    TComponent::FlushReleased();
    SetErrorSink(std::move(FOldSink));
    TFMXTrayIcon::SetBackendFactory({});
    TAnimationTicker::Instance().SetStepped(false);
    InstallClipboardService(std::move(FOldClipboard));
  }

  TVEKSelection& S() { return *View->Selector; }
  TVEKUndoStack& Stack() { return *S().UndoStack(); }
  TVEKCanvas& Canvas() { return *View->CNV; }
  TVEKObject* Frame() { return Canvas().Frames().first(); }
  TVEKCanvas& Favorites() { return *W->FrmPopup()->FavCanvas(); }
  int FrameChildren() {
    int n = 0;
    for (TVEKObject* o : ChildObjects(*Frame())) n += o ? 1 : 0;
    return n;
  }

  // An object owned by parent's canvas (the parent itself when it is one).
  template <typename T>
  T* Add(TControl* parent, const QString& name, const TRectF& r) {
    auto* canvas = dynamic_cast<TVEKCanvas*>(parent);
    if (!canvas) canvas = static_cast<TVEKObject*>(parent)->Base();
    auto* o = new T(canvas);
    o->SetParent(parent);
    o->SetName(canvas->FindUniqueName(name));
    o->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    return o;
  }

  // Answers the table dialog with the three texts (OK) and inserts a table.
  TVEKTable* Table(const QString& rows, const QString& cols, const QString& padding) {
    TScriptedResponder responder;
    responder.AnswerModal([&](QDialog* d) {
      auto* dialog = dynamic_cast<TFrmInsertTable*>(d);
      if (!dialog) return int(mr::Cancel);
      dialog->edRows->Edit()->setText(rows);
      dialog->edCols->Edit()->setText(cols);
      dialog->edCellPadding->Edit()->setText(padding);
      return int(mr::Ok);
    });
    return dynamic_cast<TVEKTable*>(W->InsertTable(true, false));
  }

  TSettingsHome Home;
  std::unique_ptr<TfrmMAIN> W;
  TfrmVIEW* View = nullptr;
  QStringList Errors;

 private:
  TEnvGuard FRuntime;
  std::unique_ptr<IClipboardService> FOldClipboard;
  TErrorSink FOldSink;
};

void ExpectAt(const TVEKObject* o, Single x, Single y) {
  ASSERT_NE(o, nullptr);
  EXPECT_FLOAT_EQ(o->Position().X, x) << o->Name().toStdString();
  EXPECT_FLOAT_EQ(o->Position().Y, y) << o->Name().toStdString();
}

TVEKTextFormat FormatOf(const TVEKTextShape* t) {
  TVEKTextFormat f;
  ClearTextFormat(f);
  t->GetTextFormat(f);
  return f;
}

// ---- Placement ----

TEST_F(InsertTest, ThreeObjectsInAnEmptyFrameCascadeFromTwentyByTen) {
  TVEKObject* a = W->InsertText(QStringLiteral("a"), false, true, false);
  TVEKObject* b = W->InsertText(QStringLiteral("b"), false, true, false);
  TVEKObject* c = W->InsertText(QStringLiteral("c"), false, true, false);
  for (TVEKObject* o : {a, b, c}) EXPECT_EQ(o->ParentControl(), Frame());
  ExpectAt(a, 20, 20);
  ExpectAt(b, 30, 30);
  ExpectAt(c, 40, 40);
}

TEST_F(InsertTest, TheCascadeStopsPastHalfTheFrame) {
  Frame()->SetSize(50, 50);
  TVEKObject* a = W->InsertText(QStringLiteral("a"), false, true, false);
  TVEKObject* b = W->InsertText(QStringLiteral("b"), false, true, false);
  TVEKObject* c = W->InsertText(QStringLiteral("c"), false, true, false);
  ExpectAt(a, 20, 20);
  ExpectAt(b, 30, 30);
  // (30, 30) lies past half of 50: the scan stops there and the third covers the second.
  ExpectAt(c, 30, 30);
}

TEST_F(InsertTest, WithoutAShownOrSelectedFrameTheObjectGoesUnderAQuarterOfTheView) {
  View->SetFrameIndex(-1);
  auto* shape = Add<TVEKShape>(Frame(), QStringLiteral("Box"), TRectF(0, 0, 10, 10));
  S().AddOrRemoveObject(shape, false);
  TVEKBase* parent = nullptr;
  const TRectF r = W->GetInsertPosition(parent);
  EXPECT_EQ(parent, View->CNV);
  EXPECT_TRUE(S().Objects().isEmpty());
  const TPointF expected = Canvas().AbsoluteToLocal(TPointF(View->width() / 4.0f, View->height() / 4.0f));
  EXPECT_FLOAT_EQ(r.Left, std::round(expected.X));
  EXPECT_FLOAT_EQ(r.Top, std::round(expected.Y));

  TVEKObject* text = W->InsertText(QStringLiteral("t"), false, true, false);
  EXPECT_EQ(text->ParentControl(), View->CNV);
  ExpectAt(text, r.Left, r.Top);
}

TEST_F(InsertTest, WithoutAShownFrameASelectedFrameTakesTheObject) {
  View->SetFrameIndex(-1);
  S().AddOrRemoveObject(Frame(), false);
  TVEKBase* parent = nullptr;
  const TRectF r = W->GetInsertPosition(parent);
  EXPECT_EQ(parent, Frame());
  EXPECT_FLOAT_EQ(r.Left, 20);
  EXPECT_FLOAT_EQ(r.Top, 20);
}

// ---- Finishing ----

TEST_F(InsertTest, AnImmediateInsertIsOneUndoStepAndSelected) {
  const auto before = Snapshot(Canvas());
  View->SetAnyChanges(false);
  TVEKObject* text = W->InsertText(QStringLiteral("hello"), false, true, false);
  ASSERT_NE(text, nullptr);
  ASSERT_EQ(S().Objects().size(), 1);
  EXPECT_EQ(S().Objects().first(), text);
  EXPECT_TRUE(View->AnyChanges());
  EXPECT_TRUE(Stack().CanUndo());
  Stack().Undo();
  EXPECT_EQ(Snapshot(Canvas()), before);
  EXPECT_FALSE(Stack().CanUndo());
}

TEST_F(InsertTest, AnInsertThatIsNotImmediateWaitsForItsPlacement) {
  const Integer records = Stack().RecordCount();
  TVEKObject* text = W->InsertText(SDoubleClickToEdit(), false, false, true);
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(S().IsInserting());
  EXPECT_EQ(S().ObjectToInsert(), text);
  EXPECT_FALSE(text->Visible());
  // The selection writes the step once the object is placed.
  EXPECT_EQ(Stack().RecordCount(), records);
}

// ---- Format templates ----

TEST_F(InsertTest, ASecondTextTakesOpacityTextColourFormatAndShadowButNoStrokeOfTheLastVisibleText) {
  auto* first = Add<TVEKText>(Frame(), QStringLiteral("First"), TRectF(200, 200, 500, 260));
  first->SetHTML(TfrmMAIN::DefaultTextHTML(TfrmMAIN::TTextTemplate::Left, QStringLiteral("first")));
  first->SetOpacity(0.4f);
  first->SetShadow(true);
  first->Stroke()->SetKind(TBrushKind::Solid);
  first->Stroke()->SetThickness(5);
  first->Stroke()->SetColor(TAlphaColors::Red);
  TVEKTextFormat format;
  ClearTextFormat(format);
  format.FontSize = 22;
  format.Color = Int64(TAlphaColor(0xFF2080C0));
  first->SetTextFormat(format);
  // A text above it that is hidden does not count.
  auto* hidden = Add<TVEKText>(Frame(), QStringLiteral("Hidden"), TRectF(200, 300, 500, 360));
  hidden->SetOpacity(0.9f);
  hidden->SetVisible(false);

  auto* second = dynamic_cast<TVEKText*>(W->InsertText(QStringLiteral("second"), false, true, false));
  ASSERT_NE(second, nullptr);
  EXPECT_FLOAT_EQ(second->Opacity(), 0.4f);
  EXPECT_TRUE(second->Shadow());
  EXPECT_EQ(TAlphaColor(FormatOf(second).Color), TAlphaColor(0xFF2080C0));
  EXPECT_EQ(FormatOf(second).FontSize, 22);
  EXPECT_NE(second->Stroke()->Kind(), TBrushKind::Solid);
  EXPECT_FALSE(second->StrokeDefault());
}

TEST_F(InsertTest, AStoredDefaultFormatServesWhenNoSiblingExists) {
  auto* stored = new TVEKText(&Favorites());
  stored->SetParent(&Favorites());
  stored->SetName(QStringLiteral("DEFAULTSTYLE_ZORBIX_TEXT"));
  stored->SetOpacity(0.3f);
  stored->SetShadow(true);
  TVEKObject* text = W->InsertText(QStringLiteral("t"), false, true, false);
  EXPECT_FLOAT_EQ(text->Opacity(), 0.3f);
  EXPECT_TRUE(text->Shadow());
  // A sibling wins over the stored default.
  text->SetOpacity(0.7f);
  TVEKObject* next = W->InsertText(QStringLiteral("u"), false, true, false);
  EXPECT_FLOAT_EQ(next->Opacity(), 0.7f);
}

TEST_F(InsertTest, DefaultStyleNamesFollowTheClassWordAndTheStepType) {
  auto step = [this](TVEKStepCallout::TStepType type) {
    auto* s = new TVEKStepCallout(View->CNV);
    s->SetStepType(type);
    return s;
  };
  struct TRow {
    std::function<TVEKObject*()> Make;
    const char* Name;
  };
  const TRow rows[] = {
      {[this] { return new TVEKShape(View->CNV); }, "DEFAULTSTYLE_ZORBIX_SHAPE"},
      {[this] { return new TVEKText(View->CNV); }, "DEFAULTSTYLE_ZORBIX_TEXT"},
      {[this] { return new TVEKLine(View->CNV); }, "DEFAULTSTYLE_ZORBIX_LINE"},
      {[this] { return new TVEKCalloutShape(View->CNV); }, "DEFAULTSTYLE_ZORBIX_CALLOUTSHAPE"},
      {[=] { return step(TVEKStepCallout::TStepType::StepDrop); }, "DEFAULTSTYLE_ZORBIX_STEPCALLOUT1"},
      {[=] { return step(TVEKStepCallout::TStepType::StepRect); }, "DEFAULTSTYLE_ZORBIX_STEPCALLOUT4"},
      {[=] { return step(TVEKStepCallout::TStepType::StepCustom); }, "DEFAULTSTYLE_ZORBIX_STEPCALLOUT5"},
  };
  for (const TRow& row : rows) {
    std::unique_ptr<TVEKObject> o(row.Make());
    EXPECT_EQ(TfrmMAIN::GetDefaultStyleName(o.get()), QString::fromLatin1(row.Name));
  }
}

TEST_F(InsertTest, AStoredDefaultThatIsNoDrawingObjectCountsAsNone) {
  auto* other = new TComponent(&Favorites());
  other->SetName(QStringLiteral("DEFAULTSTYLE_ZORBIX_TEXT"));
  TVEKText probe(View->CNV);
  EXPECT_EQ(W->FindDefaultFormat(&probe), nullptr);
}

TEST_F(InsertTest, TheFormatSiblingIsTheTopmostVisibleOfTheClassAndStepType) {
  auto* below = Add<TVEKStepCallout>(Frame(), QStringLiteral("Below"), TRectF(0, 0, 60, 60));
  below->SetStepType(TVEKStepCallout::TStepType::StepCircle);
  auto* other = Add<TVEKStepCallout>(Frame(), QStringLiteral("Other"), TRectF(0, 0, 60, 60));
  other->SetStepType(TVEKStepCallout::TStepType::StepRect);
  auto* group = Add<TVEKGroup>(Frame(), QStringLiteral("Group"), TRectF(0, 0, 100, 100));
  auto* inner = Add<TVEKStepCallout>(group, QStringLiteral("Inner"), TRectF(0, 0, 60, 60));
  inner->SetStepType(TVEKStepCallout::TStepType::StepCircle);
  auto* hidden = Add<TVEKStepCallout>(Frame(), QStringLiteral("Hidden"), TRectF(0, 0, 60, 60));
  hidden->SetStepType(TVEKStepCallout::TStepType::StepCircle);
  hidden->SetVisible(false);

  TVEKStepCallout probe(View->CNV);
  probe.SetStepType(TVEKStepCallout::TStepType::StepCircle);
  EXPECT_EQ(TfrmMAIN::FindFormatSibling(&probe, Frame()), inner);
  probe.SetStepType(TVEKStepCallout::TStepType::StepRect);
  EXPECT_EQ(TfrmMAIN::FindFormatSibling(&probe, Frame()), other);
  probe.SetStepType(TVEKStepCallout::TStepType::StepDrop);
  EXPECT_EQ(TfrmMAIN::FindFormatSibling(&probe, Frame()), nullptr);
  // The object itself is never its own template; below the group the earlier one is found.
  EXPECT_EQ(TfrmMAIN::FindFormatSibling(inner, group), nullptr);
  group->SetVisible(false);
  probe.SetStepType(TVEKStepCallout::TStepType::StepCircle);
  EXPECT_EQ(TfrmMAIN::FindFormatSibling(&probe, Frame()), below);
}

// ---- Texts ----

TEST_F(InsertTest, PlainTextIsEscapedAndTheTemplatesCarryTheDefaultFont) {
  EXPECT_EQ(TfrmMAIN::PlainTextToHTML(QStringLiteral("a<b>&\"c\r\nd\ne")),
            QStringLiteral("a&lt;b&gt;&amp;&quot;c<br/>d<br/>e"));
  Userdata->CanvasDefFontName = QStringLiteral("Georgia");
  Userdata->CanvasDefFontSize = 28;
  EXPECT_EQ(TfrmMAIN::DefaultTextHTML(TfrmMAIN::TTextTemplate::Left, QStringLiteral("x")),
            QStringLiteral("<body><p style=\"font-family:Georgia, serif;font-size:28px\">x</p></body>"));
  EXPECT_EQ(TfrmMAIN::DefaultTextHTML(TfrmMAIN::TTextTemplate::CentredCurved, QStringLiteral("x")),
            QStringLiteral("<body><p style=\"font-family:Georgia, serif;font-size:28px;text-align:center\">x</p></body>"));
  EXPECT_EQ(TfrmMAIN::DefaultTextHTML(TfrmMAIN::TTextTemplate::CentredShape, QStringLiteral("x")),
            QStringLiteral("<body><p style=\"text-align:center;font-family:Georgia, serif;font-size:28px\">x</p></body>"));
  // A name outside the font table goes in unchanged.
  Userdata->CanvasDefFontName = QStringLiteral("Noto Sans");
  EXPECT_TRUE(TfrmMAIN::DefaultTextHTML(TfrmMAIN::TTextTemplate::Left, QString()).contains(
      QStringLiteral("font-family:Noto Sans;")));
}

TEST_F(InsertTest, ANewTextIsThreeHundredWideSizesItselfAndKeepsItsStroke) {
  // HTML goes in as it is (no sibling yet whose text format would replace its own).
  auto* html = dynamic_cast<TVEKText*>(W->InsertText(QStringLiteral("<body><p><b>bold</b></p></body>"), true, true, false));
  ASSERT_NE(html, nullptr);
  EXPECT_TRUE(html->BodyHTML().contains(QStringLiteral("<b>bold</b>"))) << html->BodyHTML().toStdString();
  html->SetVisible(false);
  auto* text = dynamic_cast<TVEKText*>(W->InsertText(QStringLiteral("one\r\ntwo <3"), false, true, false));
  ASSERT_NE(text, nullptr);
  EXPECT_FLOAT_EQ(text->Width(), 300);
  EXPECT_TRUE(text->AutoSize());
  EXPECT_FALSE(text->StrokeDefault() || text->StrokeWidthDefault() || text->StrokeColorDefault());
  EXPECT_TRUE(text->BodyHTML().contains(QStringLiteral("one<br"))) << text->BodyHTML().toStdString();
  EXPECT_TRUE(text->GetPlainText(0).contains(QStringLiteral("two <3")));
}

TEST_F(InsertTest, ACurvedTextIsCentredDoesNotSizeItselfAndTakesTheStrokeOfItsSibling) {
  auto* sibling = Add<TVEKCurvedText>(Frame(), QStringLiteral("Curve"), TRectF(300, 300, 500, 400));
  sibling->Stroke()->SetKind(TBrushKind::Solid);
  sibling->Stroke()->SetThickness(3);
  sibling->Stroke()->SetColor(TAlphaColors::Blue);
  sibling->SetOpacity(0.6f);
  auto* text = dynamic_cast<TVEKCurvedText*>(W->InsertCurvedText(SDoubleClickToEdit(), true, false));
  ASSERT_NE(text, nullptr);
  EXPECT_FALSE(text->AutoSize());
  EXPECT_FALSE(text->IsHTML());
  EXPECT_FLOAT_EQ(text->Width(), 300);
  EXPECT_TRUE(text->HTML().contains(QStringLiteral("text-align:center")));
  EXPECT_EQ(text->Stroke()->Kind(), TBrushKind::Solid);
  EXPECT_FLOAT_EQ(text->Stroke()->Thickness(), 3);
  EXPECT_FLOAT_EQ(text->Opacity(), 0.6f);
}

// ---- Tables ----

TEST_F(InsertTest, ATableOfFourColumnsAndTwoRowsIsFourHundredWide) {
  Userdata->CanvasDefFontName = QStringLiteral("Arial");
  Userdata->CanvasDefFontSize = 36;
  TVEKTable* table = Table(QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("1"));
  ASSERT_NE(table, nullptr);
  EXPECT_FLOAT_EQ(table->Width(), 400);
  EXPECT_EQ(table->RowCount(), 2);
  EXPECT_EQ(table->ColCount(), 4);
  EXPECT_FALSE(table->FillDefault());
  const QString cell = QStringLiteral(
      "<td style=\"vertical-align:top;border:1px solid #000000;border-collapse:collapse;width:25%\">"
      "<p style=\"font-family:Arial, Helvetica, sans-serif;font-size:36px\">&nbsp;</p></td>");
  const QString row = QStringLiteral("<tr>") + cell + cell + cell + cell + QStringLiteral("</tr>");
  EXPECT_EQ(TfrmMAIN::TableHTML(2, 4, 1),
            QStringLiteral("<body><table style=\"width:100%;border:1px solid #000000;border-collapse:collapse\">") + row +
                row + QStringLiteral("</table></body>"));
  EXPECT_TRUE(TfrmMAIN::TableHTML(1, 2, 4).contains(QStringLiteral("width:50%;padding:4px\"")));
  EXPECT_FALSE(TfrmMAIN::TableHTML(1, 2, 1).contains(QStringLiteral("padding")));
  // One step.
  EXPECT_EQ(FrameChildren(), 1);
  Stack().Undo();
  EXPECT_EQ(FrameChildren(), 0);
}

TEST_F(InsertTest, TableSizesAreKeptToWhatATableTakes) {
  struct TRow {
    const char* Rows;
    const char* Cols;
    const char* Padding;
    int ExpectRows, ExpectCols, ExpectPadding;
  };
  const TRow rows[] = {
      {"2", "0", "1", 2, 1, 1},       {"2", "-3", "1", 2, 1, 1},       {"2", "1", "1", 2, 1, 1},
      {"2", "200", "1", 2, 200, 1},   {"2", "100000", "1", 2, 200, 1}, {"100000", "2", "-4", 200, 2, 0},
      {"x", "", "?", 3, 3, 1},        {"0", "3", "1", 0, 3, 1},
  };
  for (const TRow& r : rows) {
    SCOPED_TRACE(std::string(r.Rows) + "/" + r.Cols + "/" + r.Padding);
    const auto size = TfrmMAIN::InsertTableSize(QString::fromLatin1(r.Rows), QString::fromLatin1(r.Cols),
                                                QString::fromLatin1(r.Padding));
    EXPECT_EQ(size.Rows, r.ExpectRows);
    EXPECT_EQ(size.Cols, r.ExpectCols);
    EXPECT_EQ(size.Padding, r.ExpectPadding);
  }
  // A column count of 0 makes one column of the full width.
  TVEKTable* one = Table(QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1"));
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->ColCount(), 1);
  EXPECT_FLOAT_EQ(one->Width(), 160);
}

TEST_F(InsertTest, NoRowsOrACancelledDialogInsertNothing) {
  const auto before = Snapshot(Canvas());
  const Integer records = Stack().RecordCount();
  EXPECT_EQ(Table(QStringLiteral("0"), QStringLiteral("3"), QStringLiteral("1")), nullptr);
  {
    TScriptedResponder responder;
    responder.AnswerModal(int(mr::Cancel));
    EXPECT_EQ(W->InsertTable(true, false), nullptr);
  }
  EXPECT_EQ(Snapshot(Canvas()), before);
  EXPECT_EQ(Stack().RecordCount(), records);
}

}  // namespace
