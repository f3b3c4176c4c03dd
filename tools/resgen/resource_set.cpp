/*
 * Draws the gallery archive, the step pictures and the named pictures, writes them below an output
 * folder and lists them in two qrc files; a second entry point lays the same drawings out on
 * contact sheets. Both entry points load the fonts before anything is drawn, build a gallery
 * canvas, and render through RenderThumbnail or DrawPicture. Files go out through WriteFile, which
 * turns a failed write into an exception, so a run stops at the first failure and may leave
 * earlier files behind.
 */
#include "tools/resgen/resource_set.h"

#include "engine/format/project_writer.h"
#include "engine/model/canvas.h"
#include "engine/model/frame.h"
#include "engine/model/line.h"
#include "engine/model/spotlight.h"
#include "platform/exception.h"
#include "platform/save_file.h"
#include "platform/stream.h"
#include "tools/resgen/drawing.h"
#include "tools/resgen/gallery.h"
#include "tools/resgen/pictures.h"
#include "tools/resgen/thumbnail.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPainter>
#include <QTemporaryDir>

#include <zip.h>

#include <algorithm>
#include <map>
#include <memory>

namespace {

// LoadResourceFonts needs every one of these and raises on the first that cannot be loaded.
const char* const kFontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSerif-Bold.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSerif-Italic.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSerif-BoldItalic.ttf",
};

// Files of the resource list that are not drawn here: listed as they are. (None at present.)
const char* const kKept[][2] = {{nullptr, nullptr}};

// The resources the drawing model reads itself; they go in rcdata_model.qrc, built into engine_model and so
// into every program. All others are the editor's (rcdata.qrc, built into the editor's libraries).
const char* const kModelResources[] = {"VEKDISPLAY_NONE", "VEKIMAGE_PLACEHOLDER"};

constexpr int kStepPictureSize = 64;
// Smaller than the 64-pixel cells of the gallery sheet, which leaves 4 pixels free on each side.
constexpr int kThumbnailSize = 56;
// The archive entries' date, in the archive's own form: 1 January 2026, midnight.
constexpr zip_uint16_t kDosDate = ((2026 - 1980) << 9) | (1 << 5) | 1;
constexpr zip_uint16_t kDosTime = 0;

// Missing parent folders are made first, so callers can name files in subfolders that do not exist
// yet.
void WriteFile(const QString& Path, const QByteArray& Bytes) {
  QDir().mkpath(QFileInfo(Path).path());
  QString reason;
  if (!WriteFileAtomically(Path, Bytes, &reason))
    throw Exception(QStringLiteral("Could not write %1: %2").arg(Path, reason));
}

// The archive with every entry dated kDosDate, so that the bytes do not depend on when it was made.
QByteArray StampArchive(const QByteArray& Archive) {
  // The folder and the archive in it are removed when this goes out of scope, also when an
  // exception leaves the function.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("archive.zip"));
  WriteFile(path, Archive);
  int error = 0;
  zip_t* zip = zip_open(QFile::encodeName(path).constData(), 0, &error);
  if (!zip) throw Exception(QStringLiteral("Could not reopen the gallery archive (%1).").arg(error));
  const zip_int64_t n = zip_get_num_entries(zip, 0);
  for (zip_int64_t i = 0; i < n; ++i)
    if (zip_file_set_dostime(zip, zip_uint64_t(i), kDosTime, kDosDate, 0) != 0) {
      // The handle is not owned by any object, so it has to be released by hand before the throw.
      zip_discard(zip);
      throw Exception(QStringLiteral("Could not date the gallery archive's entries."));
    }
  // The new dates reach the file only here. A failed zip_close leaves the handle open, which is
  // why it is still discarded.
  if (zip_close(zip) != 0) {
    zip_discard(zip);
    throw Exception(QStringLiteral("Could not write the gallery archive."));
  }
  // Read only after the close, since until then the file holds the old dates. Declared after dir,
  // so it is closed before the folder is removed.
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) throw Exception(QStringLiteral("Could not read the gallery archive."));
  return f.readAll();
}

QByteArray GalleryArchive(TVEKCanvas& Canvas) {
  TMemoryStream out;
  auto* writer = new TVEKWriter(&Canvas);
  // Takes the writer over at once, so it is deleted on the throw below too.
  std::unique_ptr<TVEKWriter> owned(writer);
  if (!writer->SaveToStream(out, nullptr)) throw Exception(QStringLiteral("Could not write the gallery archive."));
  return StampArchive(out.Bytes());
}

struct TQrcEntry {
  QString Alias;
  QString File;
};

// Entries is a copy, so sorting leaves the caller's list alone. Sorting by file makes the text
// independent of the order in which resources were written. Names go into the XML unescaped and so
// must not contain characters such as & or <.
QByteArray QrcText(std::vector<TQrcEntry> Entries, const char* Whose) {
  std::sort(Entries.begin(), Entries.end(), [](const TQrcEntry& a, const TQrcEntry& b) { return a.File < b.File; });
  QString t = QStringLiteral(
      "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n"
      "  <!-- Written by tools/resgen (scripts/make-resources): the pictures and data built into %1, loaded\n"
      "       by name through CreateResourceStream. -->\n"
      "  <qresource prefix=\"/rcdata\">\n").arg(QLatin1String(Whose));
  for (const TQrcEntry& e : Entries)
    t += QStringLiteral("    <file alias=\"%1\">%2</file>\n").arg(e.Alias, e.File);
  t += QStringLiteral("  </qresource>\n</RCC>\n");
  return t.toUtf8();
}

QImage DrawPicture(const TPicture& P, int Scale) {
  QImage image = DrawLayers(P.Layers, P.Size, Single(Scale));
  if (P.Hotspot.X >= 0)
    image.setText(QStringLiteral("HotSpot"), QStringLiteral("%1,%2").arg(qRound(P.Hotspot.X * Scale)).arg(qRound(P.Hotspot.Y * Scale)));
  return image;
}

std::unique_ptr<TVEKCanvas> NewGallery() {
  auto canvas = std::make_unique<TVEKCanvas>(nullptr);
  BuildGallery(*canvas);
  return canvas;
}

// The cast gives null both for an unknown name and for a component that is not a TVEKObject, so
// either one raises.
TVEKObject* GalleryObject(TVEKCanvas& Canvas, const QString& Name) {
  auto* o = dynamic_cast<TVEKObject*>(Canvas.FindComponent(Name));
  if (!o) throw Exception(QStringLiteral("The gallery has no object %1.").arg(Name));
  return o;
}

}  // namespace

// Needs a running QGuiApplication, as QFontDatabase does. The flag is set only after the whole
// list has loaded, so a call that raised is tried again from the start next time.
void LoadResourceFonts() {
  // Each addition rebuilds Qt's font database, and a second copy of a file changes nothing: once a process.
  static bool loaded = false;
  if (loaded) return;
  for (const char* file : kFontFiles)
    if (QFontDatabase::addApplicationFont(QString::fromLatin1(file)) < 0)
      throw Exception(QStringLiteral("The font file %1 is missing (scripts/setup installs it).").arg(QLatin1String(file)));
  loaded = true;
}

QStringList KeptResourceFiles() {
  QStringList files;
  // An array cannot have zero rows, so an empty list is one row of nulls, which the test skips.
  for (const auto& k : kKept)
    if (k[1]) files << QString::fromLatin1(k[1]);
  return files;
}

QStringList WriteResources(const QString& OutDir) {
  LoadResourceFonts();
  const QDir out(OutDir);
  QStringList written;
  std::vector<TQrcEntry> qrc;
  // Kept files are listed in the qrc but not in the returned paths, because nothing is written for
  // them.
  for (const auto& k : kKept)
    if (k[0]) qrc.push_back({QString::fromLatin1(k[0]), QString::fromLatin1(k[1])});
  // Keeps the file on disk, the returned list and the qrc entries in step. The paths stay relative
  // to OutDir, which is also where the qrc files lie, and rcc resolves entries against the qrc
  // file's folder.
  const auto write = [&](const QString& alias, const QString& file, const QByteArray& bytes) {
    WriteFile(out.filePath(file), bytes);
    written << file;
    qrc.push_back({alias, file});
  };

  std::unique_ptr<TVEKCanvas> canvas = NewGallery();
  write(QStringLiteral("ZORBIX_RESOURCES"), QStringLiteral("rcdata/zorbix_resources.zorbx"), GalleryArchive(*canvas));
  for (const TStepPicture& s : StepPictures()) {
    const QString name = QString::fromLatin1(s.Picture);
    const QImage picture = RenderThumbnail(*GalleryObject(*canvas, QString::fromLatin1(s.Object)), kStepPictureSize);
    write(name.toUpper(), QStringLiteral("rcdata/steps/%1.png").arg(name), EncodePng(picture));
  }

  for (const TPicture& p : Pictures())
    for (int scale : {1, 2}) {
      const QString suffix = scale == 1 ? QString() : QStringLiteral("@2x");
      write(p.Name + suffix.toUpper(), QStringLiteral("rcdata/pictures/%1%2.png").arg(p.Name.toLower(), suffix),
            EncodePng(DrawPicture(p, scale)));
    }

  // Splits the entries by exact, case-sensitive alias, so names in kModelResources must be spelled
  // as the aliases above. An entry that matches none goes to the editor.
  std::vector<TQrcEntry> model, editor;
  for (const TQrcEntry& e : qrc) {
    const bool ofModel = std::any_of(std::begin(kModelResources), std::end(kModelResources),
                                     [&](const char* name) { return e.Alias == QLatin1String(name); });
    (ofModel ? model : editor).push_back(e);
  }
  WriteFile(out.filePath(QStringLiteral("rcdata_model.qrc")), QrcText(model, "the drawing model"));
  written << QStringLiteral("rcdata_model.qrc");
  WriteFile(out.filePath(QStringLiteral("rcdata.qrc")), QrcText(editor, "the editor"));
  written << QStringLiteral("rcdata.qrc");
  return written;
}

// ---- Contact sheets

namespace {

// Name ends up in the sheets' file names; Dark picks the foreground for lines and spotlights. The
// colours are 0xAARRGGBB.
struct TPalette {
  const char* Name;
  bool Dark;
  TAlphaColor Background, Text;
};

constexpr TPalette kPalettes[] = {{"light", false, 0xFFF3F3F3, 0xFF202020}, {"dark", true, 0xFF2B2A29, 0xFFF0F0F0}};

// Groups as the gallery's lists show them: heading and the prefixes they take.
struct TSheetGroup {
  const char* Heading;
  std::vector<int> Groups;  // indexes into GalleryGroups()
};

QImage Sheet(const TPalette& P, const std::vector<std::pair<QString, std::vector<QImage>>>& Rows, int Cell,
             int columns = 12) {
  constexpr int heading = 22, margin = 8;
  int height = margin;
  // Rounds up to whole rows: 13 images in 12 columns give (13 + 11) / 12 = 2. A group without
  // images takes only its heading and margin. The advance of y below must use the same sum, or
  // drawing runs past the sheet.
  for (const auto& r : Rows) height += heading + Cell * int((r.second.size() + columns - 1) / columns) + margin;
  QImage sheet(margin * 2 + Cell * columns, height, QImage::Format_ARGB32);
  sheet.fill(QColor::fromRgba(P.Background));
  QPainter p(&sheet);
  p.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
  p.setPen(QColor::fromRgba(P.Text));
  int y = margin;
  for (const auto& r : Rows) {
    p.drawText(QRect(margin, y, Cell * columns, heading), Qt::AlignLeft | Qt::AlignVCenter, r.first);
    y += heading;
    for (size_t i = 0; i < r.second.size(); ++i) {
      // Larger pictures are shown shrunk to the cell.
      const QImage img = r.second[i].width() > Cell || r.second[i].height() > Cell
                             ? r.second[i].scaled(Cell, Cell, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                             : r.second[i];
      const int x = margin + Cell * int(i % columns) + (Cell - img.width()) / 2;
      p.drawImage(x, y + Cell * int(i / columns) + (Cell - img.height()) / 2, img);
    }
    y += Cell * int((r.second.size() + columns - 1) / columns) + margin;
  }
  return sheet;
}

}  // namespace

QStringList WriteContactSheets(const QString& Dir) {
  LoadResourceFonts();
  // Each group index from 0 to 10 appears once, and the order here is the order on the sheet. A
  // group left out of this table is not shown.
  const std::vector<TSheetGroup> lists = {
      {"Basic Shapes", {0}}, {"Callouts", {8}}, {"Markers and Spotlights", {6}}, {"Lines and Arrows", {10}},
      {"Numbering Steps", {9}}, {"Paper Edges", {2}}, {"Symbols", {1, 3, 7}}, {"Flowchart", {4}},
      {"Curved Texts", {5}},
  };
  QStringList written;
  for (const TPalette& palette : kPalettes) {
    // A new gallery for each palette, because the loop below recolours its objects.
    std::unique_ptr<TVEKCanvas> canvas = NewGallery();
    // The gallery's objects are taken from the first frame only, so BuildGallery must have made at
    // least one.
    TVEKObject* frame = canvas->Frames().front();
    std::map<int, std::vector<std::pair<QString, TVEKObject*>>> byGroup;
    for (TVEKObject* o : ChildObjects(*frame)) byGroup[GalleryGroupOf(o->Name())].push_back({o->Name(), o});
    std::vector<std::pair<QString, std::vector<QImage>>> rows;
    for (const TSheetGroup& list : lists) {
      std::vector<QImage> thumbs;
      for (int g : list.Groups) {
        // A group without objects gets an empty list here, so its heading still appears.
        auto& members = byGroup[g];
        std::sort(members.begin(), members.end(),
                  [](const auto& a, const auto& b) { return a.first.compare(b.first, Qt::CaseInsensitive) < 0; });
        for (const auto& [name, o] : members) {
          // As the gallery does: lines and spotlights in the palette's foreground.
          const TAlphaColor fore = palette.Dark ? 0xFFFFFFFF : 0xFF000000;
          if (auto* l = dynamic_cast<TVEKLine*>(o)) l->Stroke()->SetColor(fore);
          if (auto* s = dynamic_cast<TVEKSpotlight*>(o)) s->SetFillColor(fore);
          thumbs.push_back(RenderThumbnail(*o, kThumbnailSize));
        }
      }
      rows.push_back({QString::fromLatin1(list.Heading), thumbs});
    }
    // Rendered after the recolouring above, so a step object that is a line or spotlight in a
    // listed group shows in the palette's foreground.
    std::vector<QImage> steps;
    for (const TStepPicture& s : StepPictures())
      steps.push_back(RenderThumbnail(*GalleryObject(*canvas, QString::fromLatin1(s.Object)), kStepPictureSize));
    rows.push_back({QStringLiteral("Step pictures"), steps});
    // The returned paths include Dir, unlike those of WriteResources.
    const QString file = QDir(Dir).filePath(QStringLiteral("gallery-%1.png").arg(QLatin1String(palette.Name)));
    WriteFile(file, EncodePng(Sheet(palette, rows, 64)));
    written << file;

    // Every picture at its size, then at twice it, list by list.
    std::vector<std::pair<QString, std::vector<QImage>>> lists;
    for (const TPicture& p : Pictures()) {
      // A new row starts whenever the list name changes, so Pictures() must keep the pictures of
      // one list together.
      if (lists.empty() || lists.back().first != p.List) lists.push_back({p.List, {}});
      lists.back().second.push_back(DrawPicture(p, 1));
    }
    // Appended after all the single-size images, so a list of 3 pictures makes a row of 6: three
    // small, then the same three doubled.
    for (auto& [list, images] : lists)
      for (const TPicture& p : Pictures())
        if (p.List == list) images.push_back(DrawPicture(p, 2));
    const QString pictures = QDir(Dir).filePath(QStringLiteral("pictures-%1.png").arg(QLatin1String(palette.Name)));
    WriteFile(pictures, EncodePng(Sheet(palette, lists, 56, 20)));
    written << pictures;
  }
  return written;
}
