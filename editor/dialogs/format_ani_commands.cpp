// The animations panel's commands: adding through the dialog, deleting, renaming the element, playing a
// group in the editor, the browser preview and moving a group to another trigger.

#include "editor/dialogs/format_ani.h"

#include "editor/dialogs/insert_animation.h"
#include "editor/dialogs/kit_guards.h"
#include "editor/editing/document_view.h"
#include "editor/editing/selection.h"
#include "editor/editing/undo_file.h"
#include "editor/editing/undo_stack.h"
#include "editor/shell/dialog_seams.h"
#include "editor/shell/shell_routines.h"
#include "engine/export/exporter.h"
#include "engine/model/canvas.h"
#include "engine/model/object.h"
#include "platform/error_sink.h"
#include "platform/exception.h"
#include "platform/finally.h"
#include "platform/resource_strings.h"
#include "platform/string_list.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

#include <sys/stat.h>

#include <memory>

namespace {


QString SRename() { return ZB_RESSTR("FormatAni", "Rename"); }
QString STriggerClash() {
  return ZB_RESSTR("FormatAni",
                   "There are one or more animations with the same trigger and the same target element. It is not "
                   "possible to change the trigger.");
}

// The private folder of one view's browser preview; the file and the folder go with the view.
class TPreviewFolder : public QObject {
 public:
  // The view is the QObject parent, so Qt deletes this object together with the view. The object
  // name is the key by which PreviewPathFor finds the folder again.
  TPreviewFolder(QWidget* view, QString path) : QObject(view), Path(std::move(path)) {
    setObjectName(QStringLiteral("aniPreviewFolder"));
  }
  ~TPreviewFolder() override {
    // The file has to go first, because rmdir removes only an empty folder. Both results are
    // ignored, so a preview that was not written does no harm here.
    QFile::remove(QDir(Path).filePath(TfrmFormatAni::PreviewFileName()));
    QDir().rmdir(Path);
  }
  QString Path;
};

// The element names of the canvas, depth-first; frames give no entry and no level.
void WalkElements(const TControl* parent, int level, const std::function<void(TVEKObject*, int)>& visit) {
  // A child that is no TVEKObject is skipped together with everything below it. A frame passes its
  // own level on: for a frame holding A, which holds B, A is visited at level 0 and B at level 1.
  for (TControl* c : parent->Controls()) {
    auto* o = dynamic_cast<TVEKObject*>(c);
    if (!o) continue;
    if (o->IsFrame()) {
      WalkElements(o, level, visit);
      continue;
    }
    // The parent is visited before its children, which gives the order an indented list needs.
    visit(o, level);
    WalkElements(o, level + 1, visit);
  }
}

}  // namespace

// ---- Adding -------------------------------------------------------------------------------------------------

void TfrmFormatAni::btnAddAnimationClick() {
  if (!AView || !AView->Selector) return;
  TfrmVIEW* view = AView;
  TVEKSelection* S = view->Selector;
  QList<TVEKObject*> elements;
  QList<int> tags;
  TAnimationScope scope = TAnimationScope::Hover;
  QString trigger;
  {
    // Declared before the dialog, so it runs after the dialog is destroyed, and also on the early
    // return when the dialog is cancelled.
    TFinally focus([this] { lbAnimations->setFocus(Qt::OtherFocusReason); });
    auto dialog = std::make_unique<TFrmInsertAnimation>();
    dialog->SetImages(FImages);
    const int current = lbAnimations->currentRow();
    // A list can have a current row that is not selected. Only a line that is both passes its
    // animation to the dialog; otherwise the dialog starts from null.
    const bool lineSelected = current >= 0 && current < lbAnimations->count() && lbAnimations->item(current)->isSelected();
    dialog->Init(view, lineSelected ? GetLineAnimation(current) : nullptr);
    if (dialog->Run() != mr::Ok) return;
    // The choices are copied out here because the dialog is destroyed at the end of this block.
    elements = dialog->SelectedElements();
    tags = dialog->SelectedPropertyTags();
    scope = dialog->ChosenScope();
    trigger = dialog->ChosenTrigger();
  }
  // With no element chosen the method ends before an undo step is opened or the view is marked as
  // changed.
  if (elements.isEmpty()) return;

  QStringList keys;
  {
    // The flag stays up for the whole change. The undo step is declared after this guard and so
    // closes first; then the view is marked and the flag falls, all before InitKeys rebuilds the
    // list.
    UpdatingControls = true;
    TFinally finish([=, this] {
      view->SetAnyChanges(true);
      UpdatingControls = false;
    });
    // "Show Element" also hides the element: the step then records the display flag, which lives with the
    // geometry, beside the animations.
    const TUndoStepType kind = tags.contains(7) ? TUndoStepType::uChanged : TUndoStepType::uMetaChanged;
    // Opened before the first change and given all chosen elements, so that one undo takes back
    // the whole addition.
    TUndoStep step(S, kind, elements, false);
    for (TVEKObject* element : elements) {
      for (int tag : tags) {
        // There is one candidate per pair of element and tag: two elements with three known tags
        // give six. The unique_ptr frees each candidate that is not handed to its element.
        auto item = std::make_unique<TVEKAnimationItem>();
        item->Duration = 0.3f;
        item->Interpolation = TInterpolationType::Quadratic;
        item->Target = element;
        item->Scope = scope;
        // An element that is its own trigger stores an empty name. With the trigger "logo", the
        // element "Logo" gets an empty string, while other elements in the same run keep "logo".
        item->Trigger = trigger.compare(element->Name(), Qt::CaseInsensitive) == 0 ? QString() : trigger;
        switch (tag) {
          case 0:
            item->Kind = TAnimationKind::MoveBy;
            item->Value1 = 10;
            item->Value2 = 10;
            break;
          case 1:
            item->Kind = TAnimationKind::ScaleBy;
            item->Value1 = 1.1f;
            item->Value2 = 1.1f;
            break;
          case 2:
            item->Kind = TAnimationKind::RotateBy;
            item->Value1 = 45;
            break;
          case 3:
            item->Kind = TAnimationKind::Opacity;
            item->Value1 = 1;
            break;
          case 4:
            item->Kind = TAnimationKind::FillColor;
            // Replaces the 0.3 set above, but only as a starting value: the loop after the switch
            // can still overwrite it with timing the element already uses.
            item->Duration = 0;
            item->Value1 = 1;
            item->Value3 = Integer(0xFFFF0000u);
            break;
          case 5:
            item->Kind = TAnimationKind::StrokeColor;
            item->Duration = 0;
            item->Value1 = 1;
            item->Value2 = 1;
            item->Value3 = Integer(0xFFFF0000u);
            break;
          case 6:
            item->Kind = TAnimationKind::TextColor;
            item->Duration = 0;
            item->Value3 = Integer(0xFFFFFFFFu);
            break;
          case 7:
            item->Kind = TAnimationKind::Show;
            item->Duration = 0;
            // Hidden until the animation shows it.
            element->SetDisplay(false);
            element->Repaint();
            break;
          case 8:
            item->Kind = TAnimationKind::Hide;
            item->Duration = 0;
            break;
          // This continues the loop over the tags, so an unknown tag adds neither an item nor a
          // key.
          default: continue;
        }
        // The timing is shared by the element's animations of one trigger and scope.
        for (const TVEKAnimationItem* other : element->AnimationStack())
          if (other->Trigger == item->Trigger && other->Scope == item->Scope) {
            // The first match decides. Items added earlier in this run count too: with tags 0 and
            // 4 on a fresh element, the move keeps 0.3, and the fill colour, set to 0 above, then
            // takes 0.3 from it.
            item->Duration = other->Duration;
            item->Delay = other->Delay;
            item->Interpolation = other->Interpolation;
            break;
          }
        // A duplicate is not added. The key of the existing item is collected instead, so the list
        // handed to InitKeys still covers what the user asked for.
        if (TVEKAnimationItem* existing = FindEqualAni(item.get())) {
          keys.append(KeyOf(existing->Scope, existing));
        } else {
          // The key must be made before release(), after which item.get() is null.
          keys.append(KeyOf(item->Scope, item.get()));
          element->AddAnimationItem(item.release());
        }
      }
    }
  }
  InitKeys(view, false, &keys);
}

// ---- The list's menu ---------------------------------------------------------------------------------------

void TfrmFormatAni::popAnimationsPopup() {
  const int row = lbAnimations->currentRow();
  const bool selected = !SelectedRows().isEmpty();
  TVEKObject* element = nullptr;
  if (row >= 0 && row < FLines.size()) {
    // An animation line offers its target for renaming, a group line the trigger element. The
    // trigger "*" names no single element, so renaming stays disabled there.
    if (!FLines[row].Group) {
      element = FLines[row].Item ? FLines[row].Item->Target : nullptr;
    } else if (const TVEKAnimationItem* below = GetLineAnimation(row)) {
      if (below->Trigger != QLatin1String("*")) element = GetTriggerObject(below);
    }
  }
  // The name is kept rather than the pointer. popAniClick looks the element up again, so one that
  // has gone by then is just not found.
  RenameTargetName = element ? element->Name() : QString();
  mnuRename->setEnabled(element != nullptr);
  mnuRename->setText(element ? SRename() + QStringLiteral(" \"") + element->Name() + QLatin1Char('"') : SRename());
  mnuDelete->setEnabled(selected);
  mnuPlay->setEnabled(selected);
}

// Tag picks the command: -1 deletes, 0 selects the element to rename, 1 plays a group and 2 opens
// the browser preview. Row matters only for playing; a negative value means the current line.
void TfrmFormatAni::popAniClick(int Tag, int Row) {
  if (!AView || !AView->Selector) return;
  TfrmVIEW* view = AView;
  TVEKSelection* S = view->Selector;
  switch (Tag) {
    case -1: {
      if (SelectedRows().isEmpty()) return;
      // Remembered now because the list is emptied and rebuilt below.
      const int P = lbAnimations->currentRow();
      QList<int> doomed;
      bool groupSelected = false;
      for (int r = 0; r < FLines.size(); ++r) {
        const bool sel = lbAnimations->item(r)->isSelected();
        // A group line passes its selection down to the lines under it, up to the next group line.
        // For the lines G, a, b, G, c with only the first G selected, rows 0, 1 and 2 are
        // collected.
        if (FLines[r].Group) groupSelected = sel;
        if (sel || (!FLines[r].Group && groupSelected)) doomed.append(r);
      }
      QList<TVEKObject*> objects;
      bool shows = false;
      // This first pass changes nothing. The undo step needs the distinct targets and its type
      // before the first animation is removed.
      for (int r : doomed) {
        const TVEKAnimationItem* i = FLines[r].Item;
        if (FLines[r].Group || !i->Target) continue;
        if (!objects.contains(i->Target)) objects.append(i->Target);
        if (i->Kind == TAnimationKind::Show && !i->Target->Display()) shows = true;
      }
      {
        UpdatingControls = true;
        TFinally finish([=, this] {
          view->SetAnyChanges(true);
          UpdatingControls = false;
        });
        // An element shown again changes its display flag, which the geometry records.
        TUndoStep step(S, shows ? TUndoStepType::uChanged : TUndoStepType::uMetaChanged, objects, false);
        for (int n = int(doomed.size()) - 1; n >= 0; --n) {
          TLine& line = FLines[doomed[n]];
          if (line.Group || !line.Item) continue;
          TVEKAnimationItem* item = line.Item;
          // The line lets go of the item before the item is removed, so no line is left pointing
          // at it.
          line.Item = nullptr;
          TVEKObject* target = item->Target;
          if (!target) continue;
          // The counterpart of adding a Show animation, which hides its element. Without this the
          // element would stay hidden with nothing left to show it.
          if (item->Kind == TAnimationKind::Show && !target->Display()) {
            target->SetDisplay(true);
            target->Repaint();
          }
          target->RemoveAnimationItem(item);
        }
        // The lines of the freed items are gone before anything paints them.
        lbAnimations->clear();
        FLines.clear();
      }
      InitKeys(view, false, nullptr);
      // The old row is selected again if it still exists, otherwise the last one: from row 5 with
      // three lines left, row 2 is selected.
      if (lbAnimations->count() > 0) SelectRow(P >= 0 && P < lbAnimations->count() ? P : lbAnimations->count() - 1);
      return;
    }
    case 0: {
      auto* element = dynamic_cast<TVEKObject*>(view->CNV->FindComponent(RenameTargetName));
      if (!element || RenameTargetName.isEmpty()) return;
      {
        // The selection is swapped and reported under the flag, which is down again before
        // InitKeys runs.
        TUpdatingGuard guard(UpdatingControls);
        S->ClearSelection(true);
        S->AddOrRemoveObject(element, false);
        if (OnPositionSize) OnPositionSize(this);
      }
      InitKeys(view, true, nullptr);
      return;
    }
    case 1: {
      // The group of the given line, else of the selected line: the group line itself or the one above it.
      int group = Row >= 0 ? Row : lbAnimations->currentRow();
      while (group >= 0 && group < FLines.size() && !FLines[group].Group) --group;
      // Reached with -1 when there is no current line, or with a row beyond the end, which the
      // loop above leaves as it is. From row 2 of G, a, b the loop arrives at 0.
      if (group < 0 || group >= FLines.size()) return;
      if (S->IsEditing()) S->EndEdit(true);
      QList<TVEKSelection::TPreviewEntry> entries;
      {
        TUpdatingGuard guard(UpdatingControls);
        lbAnimations->clearSelection();
        for (int r = group + 1; r < FLines.size() && !FLines[r].Group; ++r) {
          lbAnimations->item(r)->setSelected(true);
          // Index and StartWithPrev are written to the document's own items, not to copies, and
          // here without an undo step.
          FLines[r].Item->Index = r;
          FLines[r].Item->StartWithPrev = true;
          entries.append({nullptr, FLines[r].Item});
        }
      }
      // Called once after the flag has fallen, instead of for each line selected in the loop.
      DisplaySelectedAnimations(true);
      S->AnimateSelection(entries);
      return;
    }
    case 2: {
      const QString path = PreviewPathFor(view);
      bool written = false;
      {
        // The exporter lives only in this block, so it is gone before the browser is given the
        // file.
        TVEKExporter exporter(view->CNV);
        exporter.ExportHtmlPlaintext = false;
        exporter.ExportImagesBase64 = true;
        exporter.ExportShadows = true;
        exporter.SetSVGMaxImgSizeMultiplicator(2.0f);
        exporter.ExportVEKAttributes = true;
        written = exporter.SaveToSVG(path, 0);
      }
      if (!written) return;
      // The path is the same for each preview of a view, so it is listed only once.
      if (view->TemporaryFiles().IndexOf(path) < 0) view->TemporaryFiles().Add(path);
      OpenInBrowser(path);
      return;
    }
    default: return;
  }
}

QString TfrmFormatAni::PreviewFileName() {
  return QStringLiteral("zorbix-animation-preview-(temp-file-will-be-deleted).svg");
}

QString TfrmFormatAni::PreviewPathFor(TfrmVIEW* View) {
  if (!View) return QString();
  // Only direct children are searched. A second preview of the view finds the folder here and
  // reuses it.
  auto* folder = View->findChild<TPreviewFolder*>(QStringLiteral("aniPreviewFolder"), Qt::FindDirectChildrenOnly);
  if (!folder) {
    // A folder of its own inside the private one: each view keeps the one file name, and nobody else can
    // put a file or a link where the preview goes.
    const QString path = NewPrivateTempFileName(QStringLiteral("preview"), QString());
    // mkdir fails if the name already exists, even as a link, so a foreign folder is never
    // adopted. Mode 0700 admits the owner alone. The owning object is made only after success, so
    // its destructor removes a folder created here.
    if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0) throw EFCreateError(ZB_RESSTR("FormatAni", "Cannot create the folder \"%1\".").arg(path));
    folder = new TPreviewFolder(View, path);
  }
  return QDir(folder->Path).filePath(PreviewFileName());
}

// ---- The trigger menu --------------------------------------------------------------------------------------

void TfrmFormatAni::btnPopupMenuClick() {
  popTrigger->popup(btnAniTrigger->mapToGlobal(btnAniTrigger->rect().bottomLeft()));
}

// Both menus are emptied before the check, so without a view they stay empty rather than listing
// old elements.
void TfrmFormatAni::popTriggerPopup() {
  mnuTriggerHover->clear();
  mnuTriggerClick->clear();
  if (!AView || !AView->CNV) return;
  WalkElements(AView->CNV, 0, [this](TVEKObject* o, int level) {
    // Each level indents by three spaces, so level 2 starts with six. The indented text is no use
    // for a lookup, which is why the plain name is kept beside it.
    const QString text = QString(level * 3, QLatin1Char(' ')) + o->Name();
    const QString name = o->Name();
    for (int tag : {0, 1}) {
      QMenu* menu = tag == 0 ? mnuTriggerHover : mnuTriggerClick;
      QAction* a = menu->addAction(text);
      a->setObjectName(QStringLiteral("mnuTrigger%1_").arg(tag) + name);
      SetWidgetTag(a, tag);
      // The element is looked up by its name when chosen: the menu may outlive it.
      connect(a, &QAction::triggered, this, [this, tag, name] {
        Safely([=, this] {
          if (!AView || !AView->CNV) return;
          if (auto* target = dynamic_cast<TVEKObject*>(AView->CNV->FindComponent(name))) popTriggerMenuClick(tag, target);
        });
      });
    }
  });
}

// A null AObject stands for the trigger "*". The group moves as a whole or not at all.
void TfrmFormatAni::popTriggerMenuClick(int Tag, TVEKObject* AObject) {
  if (!AView || !AView->Selector) return;
  TfrmVIEW* view = AView;
  TVEKSelection* S = view->Selector;
  QStringList keys;
  bool changed = false;
  {
    TUpdatingGuard guard(UpdatingControls);
    QList<TVEKAnimationItem*> items;
    // Collects the lines after the current row up to the next group line. Without a current row r
    // starts at 0 and the loop does not run, so nothing changes.
    for (int r = lbAnimations->currentRow() + 1; r > 0 && r < FLines.size() && !FLines[r].Group; ++r)
      items.append(FLines[r].Item);
    const TAnimationScope scope = Tag == 0 ? TAnimationScope::Hover : TAnimationScope::Click;
    const QString trigger = AObject ? AObject->Name() : QStringLiteral("*");
    // Every item is tested before the first one is altered, so a clash leaves the group as it was.
    bool allowed = !items.isEmpty();
    for (const TVEKAnimationItem* i : items) {
      TVEKAnimationItem probe;
      probe.Target = i->Target;
      probe.Scope = scope;
      probe.Kind = i->Kind;
      probe.Trigger = trigger;
      // The probe carries the values the item would have after the move. Finding the item itself
      // is no clash; that happens when the group already has this trigger and scope.
      const TVEKAnimationItem* equal = FindEqualAni(&probe);
      if (equal && equal != i) allowed = false;
    }
    if (!allowed) {
      // An empty group is refused silently; the message is only for a real clash.
      if (!items.isEmpty()) MessageDlg(STriggerClash(), TMsgDlgType::Error, mb::OK);
    } else {
      QList<TVEKObject*> targets;
      for (const TVEKAnimationItem* i : items)
        if (i->Target && !targets.contains(i->Target)) targets.append(i->Target);
      // Declared before the undo step, so the step is closed by the time the view is marked.
      TFinally marking([=] { view->SetAnyChanges(true); });
      TUndoStep step(S, TUndoStepType::uMetaChanged, targets, false);
      for (TVEKAnimationItem* i : items) {
        i->Scope = scope;
        i->Trigger = trigger;
        // Made after the new trigger is stored, so the key describes the item as the rebuilt list
        // will find it.
        keys.append(KeyOf(scope, i));
      }
      changed = true;
    }
  }
  if (changed) InitKeys(view, false, &keys);
}
