// The object format panel's structure and its one apply cycle: what Init loads and never writes, how the
// sections show, hide and stack, how changes become undo steps, and what a failing change leaves.
#include "editor/dialogs/format_object.h"

#include "editor/dialogs/color_button.h"
#include "editor/dialogs/track_bar.h"
#include "editor/dialogs/value_box.h"
#include "editor/shell/shell_routines.h"
#include "engine/model/frame.h"
#include "format_panel_fixture.h"
#include "platform/error_sink.h"
#include "platform/exception.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QSplitter>

namespace {

using zbtest::StateOf;
using zbtest::TPanelFixture;
using TFillType = TVEKCustomShape::TFillType;

// A shape whose change notification fails once armed, as a faulty object would.
class TFailingShape : public TVEKShape {
 public:
  using TVEKShape::TVEKShape;
  bool Armed = false;
  void Changed(TComponent* Sender) override {
    TVEKShape::Changed(Sender);
    if (Armed) throw EInvalidOperation(QStringLiteral("change refused"));
  }
};

QList<TSectionHeading*> Headings(TfrmFormatObject& p) {
  return {p.lblTextFormat, p.lblFill, p.lblOutline, p.lblShadow, p.lblLink};
}

TEST(FormatObject, InitWithoutView_DisablesTheHeaders_AndThePanelsHideOrDisable) {
  TPanelFixture f;
  TfrmFormatObject& p = *f.Panel;
  // Even with every section open, no view leaves nothing to edit.
  for (TSectionHeading* h : Headings(p)) h->SetExpanded(true);
  p.Init(nullptr);
  EXPECT_FALSE(p.lblQuickFormat->isEnabled());
  EXPECT_FALSE(p.pnlQuickFormat->isEnabled());
  for (TSectionHeading* h : Headings(p)) EXPECT_FALSE(h->isEnabled()) << h->objectName().toStdString();
  // The text header goes; the other four stay visible while disabled.
  EXPECT_TRUE(p.lblTextFormat->isHidden());
  EXPECT_TRUE(p.pnlTextFormat->isHidden());
  for (TSectionHeading* h : {p.lblFill, p.lblOutline, p.lblShadow, p.lblLink}) EXPECT_TRUE(h->isVisible());
  for (QWidget* w : {p.pnlFill, p.pnlOutline, p.pnlOpacity, p.pnlLink}) EXPECT_FALSE(w->isEnabled());
  for (QWidget* w : {p.pnlFillColor, p.pnlFillGradient, p.pnlFillBitmap, p.pnlOutlineWidth, p.pnlOutlineCaps,
                     p.pnlShadow, p.pnlLinkWeb, p.pnlLinkScript})
    EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();

  // A selection enables them all; a line holds no text, so the text section has nothing to edit.
  auto* box = f.Box("Box");
  f.Select({f.Line("Line")});
  for (TSectionHeading* h : Headings(p)) EXPECT_TRUE(h->isEnabled() && h->isVisible()) << h->objectName().toStdString();
  EXPECT_TRUE(p.lblQuickFormat->isEnabled());
  EXPECT_FALSE(p.pnlTextFormat->isEnabled());
  f.Select({box});
  EXPECT_TRUE(p.pnlTextFormat->isEnabled());
  EXPECT_TRUE(p.pnlFill->isEnabled() && p.pnlFill->isVisible());
  EXPECT_TRUE(p.pnlFillColor->isVisible());  // the box has a solid fill
}

TEST(FormatObject, InitWhileTheControlsAreBeingWritten_ChangesNothing) {
  TPanelFixture f;
  auto* box = f.Box("Box");
  f.Selection().AddOrRemoveObject(box, false);
  f.Panel->UpdatingControls = true;
  f.Panel->Init(f.View.get());
  EXPECT_EQ(f.Panel->AView, nullptr);
  EXPECT_FALSE(f.Panel->rbSolidFill->isChecked());
  EXPECT_FALSE(f.Panel->Initializing);
  f.Panel->UpdatingControls = false;
  f.Panel->Init(f.View.get());
  EXPECT_EQ(f.Panel->AView, f.View.get());
  EXPECT_TRUE(f.Panel->rbSolidFill->isChecked());
}

TEST(FormatObject, ValuesInitWrites_NeverReachTheObjects_AndWriteNoUndoStep) {
  TPanelFixture f;
  auto* a = f.Box("A");
  auto* b = f.Box("B", TRectF(150, 20, 250, 80));
  b->SetFillType(TFillType::GradientLinear);
  b->SetFillGradientDirection(90);
  b->SetShadow(true);
  b->SetOpacity(0.4f);
  b->SetHref(QStringLiteral("javascript:go()"));
  for (TSectionHeading* h : Headings(*f.Panel)) h->SetExpanded(true);
  const QByteArray before[2] = {StateOf(a), StateOf(b)};
  f.View->SetAnyChanges(false);
  for (auto selection : {std::initializer_list<TVEKObject*>{a}, {b}, {a, b}, {b, a}}) f.Select(selection);
  EXPECT_EQ(StateOf(a), before[0]);
  EXPECT_EQ(StateOf(b), before[1]);
  EXPECT_FALSE(f.Stack().CanUndo());
  EXPECT_FALSE(f.View->AnyChanges());
}

TEST(FormatObject, TheOpacitySliderOverThreePositions_IsOneUndoStep_AndAnotherControlStartsANewOne) {
  TPanelFixture f;
  auto* box = f.Box("Box");
  f.Select({box});
  f.Expand(f.Panel->lblShadow);
  QSlider* slider = f.Panel->tbOpacity->Slider();
  zbtest::TWidgetDriver::Focus(slider);
  for (int i = 0; i < 3; ++i) f.Driver.Key(Qt::Key_Left, {}, QString(), slider);
  EXPECT_NEAR(box->Opacity(), 0.97f, 1e-4);
  EXPECT_EQ(f.Panel->tbOpacity->ValueLabel()->text(), QStringLiteral("97%"));
  EXPECT_TRUE(f.View->AnyChanges());
  EXPECT_EQ(f.UndoDepth(), 1);

  f.Click(f.Panel->rbShadow);
  EXPECT_TRUE(box->Shadow());
  EXPECT_EQ(f.UndoDepth(), 2);
  f.Stack().Undo();
  EXPECT_FALSE(dynamic_cast<TVEKObject*>(f.Find("Box"))->Shadow());
  f.Stack().Undo();
  EXPECT_FLOAT_EQ(f.Find("Box")->Opacity(), 1.0f);
}

TEST(FormatObject, ACollapsedSectionTakesNoSpace_AndExpandingItMovesTheFollowingHeaders) {
  TPanelFixture f;
  TfrmFormatObject& p = *f.Panel;
  f.Select({f.Box("Box")});
  // Collapsed, each header follows the previous one's bottom margin (2) and its own top margin (4).
  const QList<TSectionHeading*> four = {p.lblFill, p.lblOutline, p.lblShadow, p.lblLink};
  for (int i = 1; i < four.size(); ++i)
    EXPECT_EQ(four[i]->y(), four[i - 1]->geometry().bottom() + 1 + 2 + 4) << i;
  for (QWidget* w : {p.pnlFill, p.pnlOutline, p.pnlOpacity, p.pnlLink}) EXPECT_TRUE(w->isHidden());

  // Opening the fill puts its choices and its colour row (a solid fill) between Fill and Outline.
  f.Expand(p.lblFill);
  EXPECT_TRUE(p.pnlFill->isVisible());
  EXPECT_TRUE(p.pnlFillColor->isVisible());
  EXPECT_TRUE(p.pnlFillGradient->isHidden());
  EXPECT_EQ(p.pnlFill->y(), p.lblFill->geometry().bottom() + 1 + 2);
  EXPECT_EQ(p.pnlFillColor->y(), p.pnlFill->geometry().bottom() + 1 + 2);
  EXPECT_EQ(p.lblOutline->y(), p.pnlFillColor->geometry().bottom() + 1 + 2 + 4);
  EXPECT_EQ(p.lblShadow->y(), p.lblOutline->geometry().bottom() + 1 + 2 + 4);
  // Rows take the scroll box's width less their margins.
  EXPECT_EQ(p.pnlFill->x(), 14);
  EXPECT_EQ(p.pnlFill->width(), p.sbFormat->viewport()->width() - 20);

  // Choosing the gradient shows its row too; closing the section gives the space back.
  f.Click(p.rbGradientFill);
  EXPECT_TRUE(p.pnlFillGradient->isVisible());
  EXPECT_EQ(p.lblOutline->y(), p.pnlFillGradient->geometry().bottom() + 1 + 2 + 4);
  p.SectionClick(p.lblFill);
  EXPECT_FALSE(p.lblFill->Expanded());
  EXPECT_EQ(p.lblFill->text().left(1), QStringLiteral("▶"));
  for (QWidget* w : {p.pnlFill, p.pnlFillColor, p.pnlFillGradient}) EXPECT_TRUE(w->isHidden());
  EXPECT_EQ(p.lblOutline->y(), p.lblFill->geometry().bottom() + 1 + 2 + 4);
}

TEST(FormatObject, AFailingChange_LeavesTheHalvesPaired_AndThePanelUsable) {
  TPanelFixture f;
  auto* good = f.Box("Good");
  auto* bad = f.Make<TFailingShape>(QStringLiteral("Bad"), TRectF(150, 20, 250, 80));
  bad->SetShape(new TRectangle());
  const QByteArray before[2] = {StateOf(good), StateOf(bad)};
  f.Select({good, bad});
  f.Expand(f.Panel->lblFill);
  bad->Armed = true;
  TErrorSinkCapture errors;
  f.Click(f.Panel->rbNoFill);
  ASSERT_EQ(errors.Messages().size(), 1);
  EXPECT_TRUE(errors.Messages()[0].contains(QStringLiteral("change refused")));
  EXPECT_FALSE(f.Panel->UpdatingControls);
  EXPECT_EQ(good->FillType(), TFillType::None);
  EXPECT_TRUE(f.View->AnyChanges());
  bad->Armed = false;

  // The step is whole: undo brings both back, redo the change.
  const QByteArray after[2] = {StateOf(good), StateOf(bad)};
  f.Stack().Undo();
  EXPECT_EQ(StateOf(f.Find("Good")), before[0]);
  EXPECT_EQ(StateOf(f.Find("Bad")), before[1]);
  f.Stack().Redo();
  EXPECT_EQ(StateOf(f.Find("Good")), after[0]);
  EXPECT_EQ(StateOf(f.Find("Bad")), after[1]);

  // The panel still applies changes.
  f.Select({f.Find("Good")});
  f.Click(f.Panel->rbSolidFill);
  EXPECT_EQ(dynamic_cast<TVEKCustomShape*>(f.Find("Good"))->FillType(), TFillType::Color);
  EXPECT_TRUE(errors.Messages().size() == 1);
}

// A longer translation of the fill and outline choices goes one a line instead of being cut in two columns;
// with room again they share lines.
TEST(FormatObject, ChoicesTooLongForTwoColumnsGoOneALine_NeverCut) {
  TPanelFixture f;
  TfrmFormatObject& p = *f.Panel;
  f.Select({f.Box("Box")});
  f.Expand(p.lblFill);
  f.Expand(p.lblOutline);
  const QList<QRadioButton*> fill{p.rbNoFill, p.rbSolidFill, p.rbGradientFill, p.rbPictureFill};
  const QList<QRadioButton*> outline{p.rbNoOutline, p.rbSolidOutline, p.rbDashedOutline, p.rbDottedOutline};
  auto uncut = [&](const char* when) {
    for (const QList<QRadioButton*>& group : {fill, outline})
      for (QRadioButton* b : group)
        EXPECT_GE(b->width(), b->sizeHint().width()) << when << " " << b->text().toStdString();
  };
  auto relayout = [&](int width) {
    f.Window.resize(width, f.Window.height());
    QApplication::processEvents();
  };
  EXPECT_EQ(p.rbSolidFill->y(), p.rbNoFill->y());  // the English texts share lines
  uncut("English");

  p.rbNoFill->setText(QStringLiteral("Aucun remplissage"));
  p.rbGradientFill->setText(QStringLiteral("Remplissage dégradé"));
  p.rbPictureFill->setText(QStringLiteral("Remplissage avec image"));
  p.rbDottedOutline->setText(QStringLiteral("Ligne en pointillés très longue"));
  relayout(f.Window.width() + 1);
  uncut("long texts");
  EXPECT_GT(p.rbSolidFill->y(), p.rbNoFill->y());
  EXPECT_GT(p.rbSolidOutline->y(), p.rbNoOutline->y());
  // The rows below follow the taller choice rows.
  EXPECT_EQ(p.pnlFillColor->y(), p.pnlFill->geometry().bottom() + 1 + 2);
  EXPECT_GE(p.pnlFill->height(), 4 * p.rbNoFill->sizeHint().height());

  relayout(700);
  EXPECT_EQ(p.rbSolidFill->y(), p.rbNoFill->y());
  uncut("wide");
}

TEST(FormatObject, TheQuickFormatAreaKeepsItsHeight_AndTheSplitterStopsAt50) {
  TPanelFixture f(800);
  f.Panel->SetQuickFormatHeight(180);
  QApplication::processEvents();
  EXPECT_EQ(f.Panel->pnlQuickFormat->height(), 180);
  EXPECT_EQ(f.Panel->QuickFormatHeight(), 180);
  f.Window.resize(300, 900);
  QApplication::processEvents();
  EXPECT_EQ(f.Panel->pnlQuickFormat->height(), 180);
  // Dragging the splitter handle far up stops at the area's minimum.
  QSplitterHandle* handle = f.Panel->splitQuickFormat->handle(1);
  f.Driver.Drag(handle, handle->rect().center(), handle->rect().center() - QPoint(0, 400));
  EXPECT_EQ(f.Panel->pnlQuickFormat->height(), 50);
  EXPECT_EQ(f.Panel->QuickFormatHeight(), 50);
}

TEST(FormatObject, TheControlsCarryTheirHelpContexts) {
  TPanelFixture f;
  EXPECT_EQ(HelpContext(f.Panel->rbNoFill), 720);
  EXPECT_EQ(HelpContext(f.Panel->edLinkTitle), 720);
  EXPECT_EQ(HelpContext(f.Panel->lblTextFormat), 170);
  EXPECT_EQ(HelpContext(f.Panel->pnlTextFormat), 170);
}

}  // namespace
