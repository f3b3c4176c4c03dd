#pragma once

// The generated resources: what the generator writes below its output folder (the repository's
// resources/ folder, or a scratch folder the regeneration check compares with it).
//
//   rcdata/zorbix_resources.zorbx   the gallery archive, resource "Zorbix_Resources"
//   rcdata/steps/<name>.png         the step pictures, resources by their names
//   rcdata_model.qrc                the resources the drawing model reads (compiled into engine_model)
//   rcdata.qrc                      the editor's resources (compiled into the editor's libraries)
//
// The same code gives the same bytes on every run and machine: fonts come from the Debian font files only,
// the archive's entries carry one fixed date, and nothing depends on time or chance.

#include <QString>
#include <QStringList>

// Loads the fonts the resources are drawn with from their files, once a process; raises when one is
// missing. That the text is drawn from these files and no other copy of their families is the process's
// font configuration's part: resgen and the tests run with scripts/pinned-fonts.conf.
void LoadResourceFonts();

// Writes every resource below OutDir and returns the paths written, relative to it. Raises on failure.
QStringList WriteResources(const QString& OutDir);

// Contact sheets of everything drawn, on the light and the dark palette, as PNG files in Dir.
QStringList WriteContactSheets(const QString& Dir);

// The entries of the resource lists that the generator does not draw (files kept as they are).
QStringList KeptResourceFiles();
