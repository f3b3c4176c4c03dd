#pragma once

// What a new object starts from, without a window: the HTML of new texts and tables in the default font,
// the table dialog's sizes, the base names copies are numbered from, the names of the stored default
// formats, the sibling whose format a new object takes over, and a web frame's classes.

#include <QString>

#include <cstdint>

class TVEKBase;
class TVEKObject;

// The font new texts are written in: a CSS family list and a size in pixels.
struct TNewTextFont {
  QString Family;
  int Size = 36;
};
// The settings' canvas font (Arial, 36 px, before the settings are read).
TNewTextFont DefaultNewTextFont();

// A new text's HTML: left-aligned, centred as curved texts are, or centred as shapes and callouts are.
// Content is HTML.
enum class TTextTemplate : uint8_t { Left, CentredCurved, CentredShape };
QString DefaultTextHTML(TTextTemplate Template, const QString& Content, const TNewTextFont& Font = DefaultNewTextFont());

// The table dialog's texts as sizes: a text that is no number gives 3 rows, 3 columns, padding 1;
// columns count from 1, rows and columns up to the table limit, padding from 0. Rows below 1: none.
struct TTableSize {
  int Rows = 3;
  int Cols = 3;
  int Padding = 1;
};
TTableSize InsertTableSize(const QString& Rows, const QString& Cols, const QString& Padding);
// The HTML of a new table: equal columns (at least one), an empty paragraph in each cell.
QString TableHTML(int Rows, int Cols, int Padding, const TNewTextFont& Font = DefaultNewTextFont());

// The class name without "T" and the four-letter engine prefix ("TVEKStepCallout" gives StepCallout).
QString ClassWord(const TVEKObject* AObject);
// The base name a copied object is numbered from ("Step1", "Callout1" ...).
QString InsertBaseName(const TVEKObject* AObject);
// "DEFAULTSTYLE_ZORBIX_" and the class word in capitals; a step callout adds its step type + 1.
QString GetDefaultStyleName(const TVEKObject* AObject);
// The topmost visible object among AParent's children (groups searched) of AObject's class, a step
// callout's also of its step type; nullptr when none.
TVEKObject* FindFormatSibling(const TVEKObject* AObject, const TVEKBase* AParent);

// The classes a web frame of that content type gets (0 "youtube", 1 "vimeo", 2 "vyrelo"; Current for
// custom), with " playbutton" when the button is shown.
QString WebFrameClasses(int ContentType, const QString& Current, bool PlayButton);
