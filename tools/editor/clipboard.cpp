// The clipboard commands: Copy, Cut and Paste routed to the focused control first, the private object
// format between tabs and runs, Copy as Image, Paste as New Image, New with the clipboard's picture, and
// the readers of what other programs put on the clipboard.

#include "tools/editor/clipboard.h"

#include "editor/dialogs/use_clipboard_image.h"
#include "editor/editing/document_view.h"
#include "editor/editing/image_editor.h"
#include "editor/editing/inplace_editor.h"
#include "editor/editing/selection.h"
#include "editor/editing/undo_stack.h"
#include "editor/shell/clipboard_formats.h"
#include "editor/shell/dialog_seams.h"
#include "editor/shell/userdata.h"
#include "engine/format/project_document.h"
#include "engine/format/project_reader.h"
#include "engine/format/project_writer.h"
#include "engine/model/animation_item.h"
#include "engine/model/callout.h"
#include "engine/model/canvas.h"
#include "engine/model/object.h"
#include "platform/bitmap.h"
#include "platform/clipboard.h"
#include "platform/exception.h"
#include "platform/finally.h"
#include "platform/guarded.h"
#include "platform/html/html_editor.h"
#include "platform/input_dispatcher.h"
#include "platform/memo.h"
#include "platform/stream.h"
#include "platform/string_list.h"
#include "tools/editor/clipboard_messages.h"
#include "tools/editor/clipboard_transfer.h"
#include "tools/editor/new_document.h"
#include "tools/editor/window_commands.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>
#include <QTextEdit>

#include <exception>
#include <memory>

namespace {

// The line edit behind a focused edit box (a spin box's or an editable combo box's own), or nullptr.
QLineEdit* LineEditOf(QWidget* w) {
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e;
  if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) return spin->findChild<QLineEdit*>();
  // QComboBox::lineEdit() is null while the box is not editable, so a plain drop-down list does
  // not count as an edit box and the routing goes on to the next target.
  if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->lineEdit();
  return nullptr;
}

// The helpers below tell apart the same three kinds of widget. A kind added here alone would be
// routed as an edit box, yet give no text and count as read-only.
bool IsEditBox(QWidget* w) {
  return LineEditOf(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w);
}

QString SelectedTextOf(QWidget* w) {
  if (QLineEdit* e = LineEditOf(w)) return e->selectedText();
  QString text;
  if (auto* t = qobject_cast<QTextEdit*>(w)) text = t->textCursor().selectedText();
  else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) text = p->textCursor().selectedText();
  // The cursor marks paragraph ends with U+2029.
  return text.replace(QChar(0x2029), QLatin1Char('\n'));
}

bool IsReadOnly(QWidget* w) {
  if (QLineEdit* e = LineEditOf(w)) return e->isReadOnly();
  if (auto* t = qobject_cast<QTextEdit*>(w)) return t->isReadOnly();
  if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return p->isReadOnly();
  // A widget of no known kind counts as read-only, so Cut and Paste leave it unchanged.
  return true;
}

void RemoveSelectedText(QWidget* w) {
  // QLineEdit::del() deletes the character after the cursor when nothing is selected, so this may
  // be called only with a selection. EditBoxCommand checks that the selected text is not empty
  // first.
  if (QLineEdit* e = LineEditOf(w)) e->del();
  else if (auto* t = qobject_cast<QTextEdit*>(w)) t->textCursor().removeSelectedText();
  else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->textCursor().removeSelectedText();
}

void InsertTextInto(QWidget* w, const QString& text) {
  // All three insertions replace the current selection, so a paste over selected text needs no
  // removal first.
  if (QLineEdit* e = LineEditOf(w)) e->insert(text);
  else if (auto* t = qobject_cast<QTextEdit*>(w)) t->insertPlainText(text);
  else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->insertPlainText(text);
}

// The edit box's command through the clipboard service, as every clipboard access goes.
void EditBoxCommand(QWidget* w, bool copy, bool remove, bool paste) {
  IClipboardService* clipboard = ClipboardService();
  if (!clipboard) return;
  // Cut arrives with both copy and remove set. The text reaches the clipboard before it is
  // removed, an empty selection leaves the clipboard as it was, and a cut in a read-only box
  // amounts to a copy.
  if (copy) {
    const QString text = SelectedTextOf(w);
    if (text.isEmpty()) return;
    clipboard->SetText(text);
    if (remove && !IsReadOnly(w)) RemoveSelectedText(w);
  } else if (paste && !IsReadOnly(w) && clipboard->HasText()) {
    InsertTextInto(w, clipboard->Text());
  }
}

// The control of the widget's scene that holds the keyboard, when the widget is a scene host.
TControl* SceneFocus(QWidget* w) {
  // A null widget is fine here: the cast then gives null, as it does for a widget that is no scene
  // host.
  auto* host = dynamic_cast<TSceneHost*>(w);
  return host ? host->Input().Focused() : nullptr;
}

QString ClipboardHtml(const IClipboardService& clipboard) {
  // The clipboard's HTML format holds encoded bytes and goes through DecodeHtml; the service's own
  // HTML text is used only when that format is absent. HasClipboardHtml has to accept the same two
  // sources, as the readers test it first.
  if (clipboard.HasFormat(TClipboardMime::Html)) return TClipboardFormats::DecodeHtml(clipboard.Format(TClipboardMime::Html));
  return clipboard.HasHtml() ? clipboard.Html() : QString();
}

bool HasClipboardHtml(const IClipboardService& clipboard) {
  return clipboard.HasFormat(TClipboardMime::Html) || clipboard.HasHtml();
}

// The first local file the clipboard lists; empty when it lists none.
QString ClipboardFile(const IClipboardService& clipboard) {
  // A format that is present but yields no path does not end the search; the next source is tried.
  if (clipboard.HasFormat(TClipboardMime::UriList)) {
    const QString path = TClipboardFormats::ReadUriList(clipboard.Format(TClipboardMime::UriList));
    if (!path.isEmpty()) return path;
  }
  if (clipboard.HasFormat(TClipboardMime::FileManagerFiles)) {
    const QString path = TClipboardFormats::ReadFileManagerFiles(clipboard.Format(TClipboardMime::FileManagerFiles));
    if (!path.isEmpty()) return path;
  }
  if (clipboard.HasFiles()) {
    const QStringList files = clipboard.Files();
    if (!files.isEmpty()) return files.first();
  }
  return {};
}

void EnsureRegistered(IClipboardService& clipboard, const QString& format) {
  if (!clipboard.IsRegistered(format)) clipboard.RegisterFormat(format);
}

// The clipboard's picture as PNG bytes; empty without one.
QByteArray ClipboardBitmapAsPng(const IClipboardService& clipboard) {
  QByteArray png;
  if (!clipboard.HasBitmap()) return png;
  const QImage image = clipboard.Bitmap();
  // A failed encoding clears the bytes, so callers can take a non-empty result as a complete
  // picture without asking for a success flag.
  if (image.isNull() || !TBitmapCodecManager::EncodeImage(image, QStringLiteral("png"), png)) png.clear();
  return png;
}

// The context has to equal the one in the QT_TRANSLATE_NOOP rows of RegisterActions, or their
// translations are not found.
QString Tr(const char* text) { return QCoreApplication::translate("TfrmMAIN", text); }

// A pasted object and its drawing-object children: unlocked, visible, not aligned to or clipped by the
// parent, without entry and exit animations, triggers renamed through the old=new list (or emptied).
void PrepareInsertedObject(TVEKObject* AObject, const TStringList& ANameConversion) {
  if (!AObject) return;
  AObject->SetLocked(false);
  AObject->SetVisible(true);
  AObject->SetAlignParent(false);
  AObject->SetClipChildren(false);
  AObject->ClearAnimationStack({TAnimationScope::FrameIn, TAnimationScope::FrameOut});
  for (TVEKAnimationItem* item : AObject->AnimationStack()) {
    // An empty trigger and "*" name no single object and stay as they are. With the entry
    // "Box1=Box3" a trigger "Box1" becomes "Box3"; a name missing from the list is emptied, so
    // that the copy does not react to an object that was not pasted with it.
    if (item->Trigger.isEmpty() || item->Trigger == QLatin1String("*")) continue;
    const Integer i = ANameConversion.IndexOfName(item->Trigger);
    item->Trigger = i >= 0 ? ANameConversion.ValueFromIndex(i) : QString();
  }
  // The children get the same list, since a trigger inside a group can name an object pasted
  // anywhere in the set.
  for (TVEKObject* child : ChildObjects(*AObject)) PrepareInsertedObject(child, ANameConversion);
}

}  // namespace

// As a QObject child of the window this object is deleted with it, so the plain FWindow pointer
// needs no release.
TMainClipboard::TMainClipboard(QWidget* window, TClipboardHost host) : QObject(window), FWindow(window), FHost(std::move(host)) {}

void TMainClipboard::RegisterActions() {
  struct TRow {
    const char* Name;
    const char* Caption;
    void (TMainClipboard::*Run)();
  };
  static const TRow kRows[] = {
      {"actCut", QT_TRANSLATE_NOOP("TfrmMAIN", "Cu&t"), &TMainClipboard::Cut},
      {"actCopy", QT_TRANSLATE_NOOP("TfrmMAIN", "&Copy"), &TMainClipboard::Copy},
      {"actCopyImage", QT_TRANSLATE_NOOP("TfrmMAIN", "Co&py as Image"), &TMainClipboard::CopyImage},
      {"actPaste", QT_TRANSLATE_NOOP("TfrmMAIN", "&Paste"), &TMainClipboard::Paste},
      {"actPasteNew", QT_TRANSLATE_NOOP("TfrmMAIN", "Paste as &New Image"), &TMainClipboard::PasteNew},
  };
  for (const TRow& row : kRows) {
    // The member pointer is copied into the command's closure together with this object's address,
    // so this object has to live as long as the commands can be triggered.
    const auto run = row.Run;
    AddWindowCommand(FWindow, QString::fromLatin1(row.Name), Tr(row.Caption), QString(), std::nullopt,
                     [this, run](QAction*) { (this->*run)(); });
  }
}

void TMainClipboard::RegisterFormats() {
  IClipboardService* clipboard = ClipboardService();
  if (!clipboard) return;
  for (const QString& format : TClipboardMime::All()) clipboard->RegisterFormat(format);
  // The picture editor's format of copied effect regions.
  RegisterImageEffectsClipboardFormat();
  // Set only when a clipboard service was there; without one, UnregisterFormats has nothing to
  // undo and returns at once.
  FFormatsRegistered = true;
}

void TMainClipboard::UnregisterFormats() {
  IClipboardService* clipboard = ClipboardService();
  if (!clipboard || !FFormatsRegistered) return;
  for (const QString& format : {TClipboardMime::Object, TClipboardMime::UriList, TClipboardMime::FileManagerFiles})
    if (clipboard->IsRegistered(format)) clipboard->UnregisterFormat(format);
  // The picture editor's format of copied effect regions.
  UnregisterImageEffectsClipboardFormat();
  // With the flag cleared, a second call does nothing until the formats are registered again.
  FFormatsRegistered = false;
}

// --- Routing ---------------------------------------------------------------------------------------------

TMainClipboard::TClipboardTarget TMainClipboard::ClipboardTarget(TfrmVIEW* view) const {
  // The colour picker's popup has no edit box of its own yet: its step never applies.
  QWidget* focus = QApplication::focusWidget();
  // isAncestorOf() looks only within one window, so focus in a separate dialog gives None and the
  // command does not act on the picture behind it.
  if (!focus || (focus != FWindow && !FWindow->isAncestorOf(focus))) return TClipboardTarget::None;
  // Edit boxes come first, so that copying in a property field takes its text even while objects
  // are selected or an in-place editor is open.
  if (IsEditBox(focus)) return TClipboardTarget::EditBox;
  TControl* sceneFocus = SceneFocus(focus);
  // A rich-text editor or memo hosted in a scene takes the command itself. The exception is the
  // view's own scene during in-place editing, which falls through to InplaceEditor below.
  if (dynamic_cast<THtmlEditor*>(sceneFocus) || dynamic_cast<TMemo*>(sceneFocus)) {
    // An in-place editor of the view takes the command as a whole (it knows its own undo).
    if (!(view && focus == view && view->Selector->IsEditing() && view->Selector->Editor()))
      return TClipboardTarget::SceneEditor;
  }
  // Reached with the focus anywhere else in the window, for example on a toolbar button: an open
  // in-place editor still gets the command, not the canvas.
  if (view && view->Selector->IsEditing() && view->Selector->Editor()) return TClipboardTarget::InplaceEditor;
  // The canvas takes the command only while the view itself has the focus and no other scene
  // control holds the keyboard. This is also what guarantees a view that is not null for the
  // Canvas target.
  if (view && focus == view && (!sceneFocus || sceneFocus == view->CNV)) return TClipboardTarget::Canvas;
  return TClipboardTarget::None;
}

bool TMainClipboard::RouteClipboardCommand(TfrmVIEW* view, TClipboardCommand command) {
  QWidget* focus = QApplication::focusWidget();
  // The result is false for Canvas alone. None counts as handled, so the callers stop there, and
  // after a false result they may use the view without a null test.
  switch (ClipboardTarget(view)) {
    case TClipboardTarget::None:
      return true;
    case TClipboardTarget::EditBox:
      // The flags read copy, remove, paste: Copy gives true, false, false; Cut gives true, true,
      // false; Paste gives false, false, true.
      EditBoxCommand(focus, command != TClipboardCommand::Paste, command == TClipboardCommand::Cut,
                     command == TClipboardCommand::Paste);
      return true;
    case TClipboardTarget::SceneEditor: {
      TControl* c = SceneFocus(focus);
      if (auto* html = dynamic_cast<THtmlEditor*>(c)) {
        if (command == TClipboardCommand::Copy) html->CopyToClipboard();
        else if (command == TClipboardCommand::Cut) html->CutToClipboard();
        else html->PasteFromClipboard();
      } else if (auto* memo = dynamic_cast<TMemo*>(c)) {
        if (command == TClipboardCommand::Copy) memo->CopyToClipboard();
        else if (command == TClipboardCommand::Cut) memo->CutToClipboard();
        else memo->PasteFromClipboard();
      }
      return true;
    }
    case TClipboardTarget::InplaceEditor: {
      const TVEKEditorCommand c = command == TClipboardCommand::Copy  ? TVEKEditorCommand::editCopy
                                  : command == TClipboardCommand::Cut ? TVEKEditorCommand::editCut
                                                                      : TVEKEditorCommand::editPaste;
      view->Selector->Editor()->Command(c, 0);
      return true;
    }
    case TClipboardTarget::Canvas:
      return false;
  }
  // Every named target returns inside the switch; a value outside the enumeration would count as
  // handled.
  return true;
}

// --- Copy, Cut, Copy as Image ----------------------------------------------------------------------------

void TMainClipboard::Copy() {
  TfrmVIEW* view = FHost.CurrentView();
  if (RouteClipboardCommand(view, TClipboardCommand::Copy)) return;
  // With nothing selected, Copy falls back to a picture, so the command still puts something on
  // the clipboard.
  if (view->Selector->Objects().isEmpty()) CopyImage();
  else CopyObjectsToClipboard(view);
}

void TMainClipboard::Cut() {
  TfrmVIEW* view = FHost.CurrentView();
  if (RouteClipboardCommand(view, TClipboardCommand::Cut)) return;
  TVEKSelection* sel = view->Selector;
  // Unlike Copy, Cut has no picture fallback: without selected objects both the clipboard and the
  // canvas stay as they are.
  if (sel->Objects().isEmpty()) return;
  // The copy has to come first, since the writer reads the objects that DeleteSelection then
  // removes.
  CopyObjectsToClipboard(view);
  sel->DeleteSelection();
}

void TMainClipboard::CopyObjectsToClipboard(TfrmVIEW* view) {
  IClipboardService* clipboard = ClipboardService();
  if (!clipboard) return;
  QList<TVEKObject*> objects;
  view->Selector->GetSelectedObjectsNoChildren(objects);
  if (objects.isEmpty()) return;
  TMemoryStream data;
  {
    TVEKWriter writer(view->CNV);
    // When writing fails, the clipboard keeps its earlier content, as nothing has been handed to
    // it yet.
    if (!writer.SaveToStream(data, &objects)) return;
  }
  // A picture of the objects beside them, for the programs that paste pictures; the editor pastes the objects.
  TMemoryStream png;
  bool rendered;
  {
    TVEKWriter writer(view->CNV);
    rendered = writer.SaveToBitmap(png, QStringLiteral("dummy.png"), objects);
  }
  TClipboardData copied;
  copied.Formats.emplace_back(TClipboardMime::Object, data.Bytes());
  EnsureRegistered(*clipboard, TClipboardMime::Object);
  // The picture is optional: if it cannot be rendered or decoded, the objects are copied alone.
  if (rendered) {
    copied.Bitmap = TBitmapCodecManager::DecodeImage(png.Bytes());
    if (!copied.Bitmap.isNull()) {
      copied.Formats.emplace_back(TClipboardMime::Png, png.Bytes());
      EnsureRegistered(*clipboard, TClipboardMime::Png);
    }
  }
  // Objects, bitmap and PNG are handed over in one call, as alternative forms of the same copy.
  clipboard->SetData(copied);
}

void TMainClipboard::CopyImage() {
  TfrmVIEW* view = FHost.CurrentView();
  // Copy as Image can come straight from its menu command without routing, so the view may be null
  // here.
  if (!view || !ClipboardService()) return;
  QList<TVEKObject*> objects;
  view->Selector->GetSelectedObjectsNoChildren(objects);
  TMemoryStream png;
  bool rendered;
  {
    TVEKWriter writer(view->CNV);
    // Without selected objects the writer's form without an object list is used; otherwise just
    // the listed objects are rendered.
    rendered = objects.isEmpty() ? writer.SaveToBitmap(png, QStringLiteral("dummy.png"), 0)
                                 : writer.SaveToBitmap(png, QStringLiteral("dummy.png"), objects);
  }
  if (rendered) CopyBitmapToClipboard(png);
}

// --- Paste -----------------------------------------------------------------------------------------------

void TMainClipboard::Paste() {
  TfrmVIEW* view = FHost.CurrentView();
  if (RouteClipboardCommand(view, TClipboardCommand::Paste)) return;
  PasteOnCanvas(view);
}

void TMainClipboard::PasteOnCanvas(TfrmVIEW* view) {
  IClipboardService* clipboard = ClipboardService();
  if (!clipboard) return;
  TVEKCanvas* canvas = view->CNV;
  // Runs on every way out of this method, exceptions included. It holds the canvas and not the
  // view the host calls current, so this canvas is recalculated even after OpenFile has opened
  // another tab.
  TFinally recalc([canvas] { canvas->DoCalcSize(); });
  // Has to be tested before the bitmap: CopyObjectsToClipboard puts a picture beside the objects,
  // and with the order reversed the editor's own copies would come back as flat pictures.
  if (clipboard->HasFormat(TClipboardMime::Object)) {
    PastePrivateObjects(view);
    return;
  }
  if (clipboard->HasBitmap()) {
    FHost.PasteImage(false);
    return;
  }
  {
    TMemoryStream svg;
    // SVG is looked for before plain text, because SVG source may lie there as text and would
    // otherwise be inserted as its own markup.
    if (GetClipboardSvg(&svg)) {
      FHost.InsertImage(svg, QStringLiteral("icon.svg"), false, false);
      return;
    }
  }
  // Used twice below: to decide whether the HTML fragment is wanted, and as the last fallback.
  const QString text = clipboard->HasText() ? clipboard->Text() : QString();
  QString name;
  GetClipboardFileName(name, true);
  if (!name.isEmpty()) {
    if (TClipboardFormats::IsProjectFile(name)) {
      FHost.OpenFile(name);
      return;
    }
    TMemoryStream picture;
    QString pictureName = name;
    // The marker stands for HTML on the clipboard and is not a path, so it must be told apart
    // before the file system is asked. A path that no longer exists leaves the stream empty.
    if (name == ClipboardHtmlMarker()) {
      GetClipboardHtmlImage(picture);
      // The decoders go by the extension: the picture's own bytes tell it.
      pictureName = QStringLiteral("image") + GetImageFileExt(picture);
    } else if (QFileInfo::exists(name)) {
      picture.LoadFromFile(name);
    }
    // Up to 20 bytes count as no picture, and the paste goes on to HTML or text instead of failing
    // on an empty or broken stream.
    if (picture.Size() > 20) {
      FHost.InsertImage(picture, pictureName, false, true);
      return;
    }
    // Plain text wins over HTML: a copied "Hello" that comes in both forms is inserted as plain
    // text below. The fragment is used only when the text is blank, and if that is blank too,
    // nothing is inserted.
    if (text.trimmed().isEmpty()) {
      QString fragment;
      GetClipboardHtmlFragment(fragment);
      if (!fragment.trimmed().isEmpty()) FHost.InsertText(fragment, true, true, false);
      return;
    }
  }
  // The plain form of InsertText escapes the text itself: escaped here as well, "a < b" would show its
  // entities.
  if (!text.trimmed().isEmpty()) FHost.InsertText(text, false, true, false);
}

bool TMainClipboard::PastePrivateObjects(TfrmVIEW* view) {
  // PasteOnCanvas has already checked that the service exists and holds the object format; neither
  // is tested again here.
  IClipboardService* clipboard = ClipboardService();
  TVEKCanvas* canvas = view->CNV;
  TVEKSelection* sel = view->Selector;
  TMemoryStream data(clipboard->Format(TClipboardMime::Object));
  auto reader = std::make_unique<TVEKReader>(canvas);
  reader->SetReadProps({TReadProp::Animations, TReadProp::NoFrames});
  QList<TVEKObject*> pasted;
  // An exception is kept until the update is closed, the canvas repainted and the find window
  // refreshed, because objects read before the failure may already be on the canvas.
  std::exception_ptr failure;
  {
    canvas->BeginUpdate();
    TFinally endUpdate([canvas] { canvas->EndUpdate(); });
    try {
      bool sameView = false;
      Int64 parentID = 0, objectID = 0;
      Single parentScale = 1, parentRotation = 0;
      TPointF parentOffset;
      reader->LoadFromStream(data, sameView, parentID, objectID, parentScale, parentRotation, parentOffset, &pasted);
      // Pasted objects go into the first frame; on a canvas without frames they keep the parent
      // the reader gave them.
      TVEKObject* target = canvas->Frames().isEmpty() ? nullptr : canvas->Frames().first();
      // Copies from the place they are pasted to move aside so that they do not hide their originals.
      const bool sameParent = target ? parentID == ObjectIdentity(target)
                                     : parentID == 0 || parentID == ObjectIdentity(canvas);
      const TPointF offset = sameView && sameParent ? TPointF(10, 10) : TPointF(0, 0);
      if (target)
        for (TVEKObject* o : pasted) o->SetParent(target);
      for (TVEKObject* o : pasted) {
        PrepareInsertedObject(o, reader->ObjectNameConversionList());
        // Steps continue the numbering at the destination: if the highest sibling value is 3, the
        // first pasted step gets 4, and the next one then finds 4 and gets 5.
        if (auto* step = dynamic_cast<TVEKStepCallout*>(o)) step->SetValue(step->GetHightestSiblingValue() + 1);
        if (offset.X != 0 || offset.Y != 0) o->SetPosition(o->Position().X + offset.X, o->Position().Y + offset.Y);
      }
    } catch (...) {
      failure = std::current_exception();
    }
  }
  canvas->Repaint();
  // The reader owns the name conversion list used in the loop above, so it cannot go earlier.
  reader.reset();
  if (!pasted.isEmpty()) {
    FHost.UpdateFindWindow();
    // After a failure the objects read so far are neither selected nor recorded for undo; only the
    // find window learns of them.
    if (!failure) {
      sel->BeginUpdate();
      {
        TFinally endUpdate([sel] { sel->EndUpdate(); });
        sel->ClearSelection(true);
        // Each object once; asking the selection for its list after every addition would put it in order
        // again for each of thousands of pasted objects.
        QSet<const TVEKObject*> added;
        for (TVEKObject* o : pasted)
          if (!added.contains(o)) {
            added.insert(o);
            sel->AddOrRemoveObject(o, false);
          }
        sel->SelectParent(dynamic_cast<TVEKBase*>(pasted.first()->ParentControl()));
      }
      // Written after the selection's update has ended, because the undo step takes its objects
      // from the selection, which by now holds just the pasted ones.
      sel->WriteUndo(TUndoStepType::uAdd, sel->Objects(), true, false);
      view->SetAnyChanges(true);
    }
  }
  // Comes last, so the caller sees the error only after the display is up to date.
  if (failure) std::rethrow_exception(failure);
  return !pasted.isEmpty();
}

// --- Paste as New Image and New --------------------------------------------------------------------------

void TMainClipboard::PictureOpened() {
  // The view is asked for anew because the opened tab is now the current one. It is marked changed
  // before the commands follow, so they see the new state.
  if (TfrmVIEW* view = FHost.CurrentView()) {
    view->SetAnyChanges(true);
    FHost.CommandsFollow(view);
  }
}

void TMainClipboard::PasteNew() {
  IClipboardService* clipboard = ClipboardService();
  if (!clipboard) return;
  QString name;
  GetClipboardFileName(name, false);
  bool created = false;
  if (!name.isEmpty() && name != ClipboardHtmlMarker()) {
    // A file is opened by its name and joins the recent files; a picture from a stream has no name
    // and does not.
    created = FHost.OpenPicture(name, nullptr, true);
  } else {
    TMemoryStream picture;
    if (name == ClipboardHtmlMarker()) GetClipboardHtmlImage(picture);
    // HTML whose pictures are on the network comes with the picture itself beside it, as browsers copy.
    if (picture.Size() == 0) picture.SetBytes(ClipboardBitmapAsPng(*clipboard));
    if (picture.Size() > 0) created = FHost.OpenPicture(QString(), &picture, false);
    else {
      MessageDlg(SUnsupportedClipboardFormat(), TMsgDlgType::Error, mb::OK);
      return;
    }
  }
  // A picture that failed to open leaves the current view's changed mark alone.
  if (created) PictureOpened();
}

bool TMainClipboard::OfferOnNew() {
  IClipboardService* clipboard = ClipboardService();
  if (clipboard && Userdata && Userdata->CheckClipboardOnNew) {
    QString name;
    GetClipboardFileName(name, false);
    const bool hasBitmap = clipboard->HasBitmap();
    TMemoryStream picture;
    // HTML alone is enough to go on, since its marker makes the name non-empty.
    if (hasBitmap || !name.isEmpty()) {
      if (name == ClipboardHtmlMarker()) GetClipboardHtmlImage(picture);
      else if (!name.isEmpty() && QFileInfo::exists(name)) picture.LoadFromFile(name);
      // A missing file or a picture under 20 bytes, say 12, is replaced by the clipboard's bitmap.
      // If that cannot be encoded, the stream ends up empty and no offer is made.
      if (picture.Size() < 20 && hasBitmap) picture.SetBytes(ClipboardBitmapAsPng(*clipboard));
    }
    if (picture.Size() > 0) {
      bool use = false;
      {
        TFrmUseClipboardImage dialog(FWindow);
        // When the dialog cannot take the picture, no question is asked and the method returns
        // false.
        if (dialog.Init(picture)) {
          use = dialog.Run() == mr::Ok;
          // The setting is switched off whichever button closed the dialog, so declining and
          // unticking the box is enough to stop the offer.
          if (!dialog.cbCheckClipboardOnNew->isChecked()) Userdata->CheckClipboardOnNew = false;
        }
      }
      if (use) {
        // The dialog was given the same stream, so it is rewound for the opening to read from the
        // start.
        picture.Seek(0, TSeekOrigin::soBeginning);
        if (FHost.OpenPicture(QString(), &picture, false)) PictureOpened();
        // An accepted offer returns true even if the picture did not open; only the changed mark
        // depends on success.
        return true;
      }
    }
  }
  return false;
}

// --- States and readers ----------------------------------------------------------------------------------

void TMainClipboard::CheckFormat() {
  // Done before the service is looked up, so a preview stops even without a clipboard.
  FHost.StopAnimating();
  IClipboardService* clipboard = ClipboardService();
  if (!clipboard) return;
  QString name;
  GetClipboardFileName(name, false);
  // The command must exist, so RegisterActions has to run first. The test does not decode HTML, so
  // the command can be enabled and PasteNew still report an unsupported format.
  WindowCommand(FWindow, QStringLiteral("actPasteNew"))->setEnabled(clipboard->HasBitmap() || !name.isEmpty());
}

void TMainClipboard::GetClipboardFileName(QString& AName, bool AllTypes) {
  AName.clear();
  IClipboardService* clipboard = ClipboardService();
  if (!clipboard) return;
  try {
    const QString path = ClipboardFile(*clipboard);
    // HTML is considered only when no file is listed. A listed file of a kind not accepted leaves
    // the name empty even with HTML beside it, as with an SVG file while AllTypes is false.
    if (path.isEmpty()) {
      if (HasClipboardHtml(*clipboard)) AName = ClipboardHtmlMarker();
      return;
    }
    if (TClipboardFormats::IsAcceptedFile(path, AllTypes)) AName = path;
  } catch (const Exception&) {
    // An error while reading the clipboard counts as no file, so a state check such as CheckFormat
    // is not interrupted by it.
    AName.clear();
  }
}

bool TMainClipboard::GetClipboardSvg(TStream* AStream) {
  IClipboardService* clipboard = ClipboardService();
  if (!clipboard) return false;
  // The SVG format is taken as it is, without a look at its content; plain text has to pass
  // ReadSvgText. A null AStream only asks whether there is a document.
  if (clipboard->HasFormat(TClipboardMime::Svg)) {
    if (AStream) {
      const QByteArray bytes = clipboard->Format(TClipboardMime::Svg);
      AStream->Write(bytes.constData(), bytes.size());
    }
    return true;
  }
  if (!clipboard->HasText()) return false;
  QByteArray document;
  if (!TClipboardFormats::ReadSvgText(clipboard->Text(), &document)) return false;
  if (AStream) AStream->Write(document.constData(), document.size());
  return true;
}

void TMainClipboard::GetClipboardHtmlImage(TMemoryStream& AStream) {
  // Cleared before any early return, so bytes from an earlier use cannot pass for a picture.
  AStream.Clear();
  IClipboardService* clipboard = ClipboardService();
  if (!clipboard || !HasClipboardHtml(*clipboard)) return;
  AStream.SetBytes(TClipboardFormats::FirstHtmlPicture(ClipboardHtml(*clipboard)));
}

void TMainClipboard::GetClipboardHtmlFragment(QString& AHtml) {
  AHtml.clear();
  IClipboardService* clipboard = ClipboardService();
  if (!clipboard || !HasClipboardHtml(*clipboard)) return;
  // The fragment is cut out first, so SafeHtml works on the very markup that will be inserted.
  AHtml = TClipboardFormats::SafeHtml(TClipboardFormats::HtmlFragment(ClipboardHtml(*clipboard)));
}
