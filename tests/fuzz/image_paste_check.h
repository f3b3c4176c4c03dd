#pragma once

// Any bytes on the clipboard as copied effect regions, pasted into an open picture editor. The paste
// takes the list whole or not at all: afterwards every region of the editor is an old one or a new one
// whose bounds lie inside the picture (or are empty, a whole-picture adjustment), kinds and shapes are
// known, and the new ones are the selection. Nothing may raise, and Apply hands the regions over.
// Shared by the fuzz target and the test that replays its seeds.

#include "editor/editing/image_editor.h"
#include "editor/editing/selection.h"
#include "engine/model/canvas.h"
#include "engine/model/image.h"
#include "platform/bitmap.h"
#include "platform/clipboard.h"
#include "platform/stream.h"

#include <QByteArray>
#include <QImage>

#include <memory>

namespace image_paste_check {

// The clipboard in memory for the length of a check, the previous service back afterwards.
struct TClipboardScope {
  std::unique_ptr<IClipboardService> Previous;
  TClipboardScope() : Previous(InstallClipboardService(std::make_unique<TMemoryClipboardService>())) {
    RegisterImageEffectsClipboardFormat();
  }
  ~TClipboardScope() { InstallClipboardService(std::move(Previous)); }
};

inline TVEKImage* MakePicture(TVEKCanvas& Canvas, int W, int H) {
  QImage image(W, H, QImage::Format_ARGB32);
  image.fill(0xFF808080);
  QByteArray bytes;
  if (!TBitmapCodecManager::EncodeImage(image, QLatin1String("png"), bytes)) return nullptr;
  auto* p = new TVEKImage(&Canvas);
  p->SetName(QStringLiteral("P"));
  p->SetBounds(10, 10, W, H);
  TMemoryStream s(bytes);
  p->LoadFromStream(s, QStringLiteral("p.png"));
  auto* e = new TVEKImageEffect;
  e->EffectKind = TVEKImageEffect::TEffectKind::Blur;
  e->EffectBounds = TRect(5, 5, 20, 20);
  e->Value1 = 3;
  p->AddImageEffect(e);
  return p;
}

// Empty when the paste behaved, else what went wrong.
inline const char* CheckImagePaste(const QByteArray& Bytes) {
  TClipboardScope clipboard;
  ClipboardService()->SetFormat(ImageEffectsClipboardFormat(), Bytes);
  auto canvas = std::make_unique<TVEKCanvas>(nullptr);
  canvas->SetSize(200, 200);
  auto selection = std::make_unique<TVEKSelection>(nullptr, canvas.get());
  TVEKImage* picture = MakePicture(*canvas, 64, 48);
  if (!picture) return "";
  selection->AddOrRemoveObject(picture, false);
  try {
    selection->StartEdit(0, 0, TVEKSelection::TEditMode::Default);
    auto* editor = dynamic_cast<TVEKImageEditor*>(selection->Editor());
    if (!editor) return "the editor did not open";
    editor->SetImageEditMode(TVEKImageEditor::TImageEditMode::Effect);
    editor->Command(TVEKEditorCommand::editPaste, 0);
    const QList<TVEKImageEffect*>& all = editor->ImageEffects();
    const QList<TVEKImageEffect*>& selected = editor->ImageEffectsSelected();
    if (all.isEmpty() || !(all.first()->EffectBounds == TRect(5, 5, 20, 20))) return "the old region changed";
    if (selected.size() != all.size() - 1) return "the pasted regions are not the selection";
    for (const TVEKImageEffect* e : all) {
      const TRect& b = e->EffectBounds;
      if (e->EffectKind > TVEKImageEffect::TEffectKind::Cartoon || e->ShapeType > TVEKImageEffect::TShapeType::Ellipse)
        return "a region of an unknown kind or shape";
      if (b == TRect()) continue;
      if (b.IsEmpty() || b.Left < 0 || b.Top < 0 || b.Right > 64 || b.Bottom > 48) return "a region outside the picture";
    }
    const qsizetype count = all.size();
    editor->SetAnyChanges();
    selection->EndEdit(true);
    if (picture->ImageEffects().size() != count) return "Apply lost regions";
  } catch (...) {
    return "the paste raised";
  }
  return "";
}

}  // namespace image_paste_check

using image_paste_check::CheckImagePaste;
