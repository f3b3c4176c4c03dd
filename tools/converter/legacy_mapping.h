#pragma once

// The mapping of legacy drawing objects onto drawing objects: one new object inside the frame for each
// legacy object of a mapped class, with what the drawing model can express of it (position, size and
// rotation, outline, fill, text, picture, shadow and opacity). Legacy positions and sizes are whole
// pixels of the legacy picture, whose pixel grid is the frame's.

#include "tools/converter/legacy_enums.h"
#include "tools/converter/legacy_persistent.h"
#include "platform/geometry.h"
#include "platform/types.h"

#include <QSet>
#include <QString>
#include <QStringList>

class TDIBData;
class TKXBase;
class TKXBitmap;
class TKXButton;
class TKXCallout;
class TKXCursorBitmap;
class TKXDazzle;
class TKXFont;
class TKXImage;
class TKXLens;
class TKXLine;
class TKXShapeObject;
class TKXText;
class TVEKCalloutShape;
class TVEKCanvas;
class TVEKCustomShape;
class TVEKImage;
class TVEKObject;
class TVEKTextShape;

// ---- The rules, each on its own --------------------------------------------------------------------------

// A legacy colour as an alpha colour (WinColorToAlphaColor): red and blue trade places and the alpha
// takes the top byte. A system colour becomes its standard value first.
TAlphaColor LegacyColor(TColor color, Byte alpha = 255);

// Where a legacy line lies: it runs across its box in the direction Rotation (counter-clockwise from
// pointing right), the new line is a horizontal segment of its width turned about its centre.
struct TKXLineGeometry {
  // False for a rotation other than the eight the legacy program used: the line stays as placed.
  bool Known = false;
  bool Diagonal = false;
  Single X = 0;
  Single Y = 0;
  Single Width = 0;
  // Clockwise on screen, in degrees.
  Single RotationAngle = 0;
};
// For the diagonals X assumes the line takes the width; the mapping recomputes it from the width the
// line reports.
TKXLineGeometry LegacyLineGeometry(Integer left, Integer top, Integer width, Integer height, Integer rotation);

// Where a legacy callout's bubble and pointer tip lie. The legacy box holds bubble and pointer; the new
// callout covers only the bubble, and its pointer tip lies outside it.
struct TKXCalloutPlacement {
  // The bubble in picture coordinates.
  TRectF Bounds;
  bool HasPointer = false;
  // The pointer tip in the callout's own coordinates.
  TPointF Pointer;
};
TKXCalloutPlacement LegacyCalloutPlacement(Integer left, Integer top, Integer width, Integer height,
                                           Integer pointerDirection, Integer pointerOffset);

// The CSS pixel size of a legacy font height: a negative height is the character height, a positive one
// the cell height (taken as the character height), 0 the default font's 8 points. Never below 1.
Integer LegacyFontPixels(Integer height);
// The HTML body of a legacy text or callout: one paragraph per line in the font and alignment, or a
// paragraph holding a non-breaking space when the text is blank.
QString LegacyTextHTML(const QStringList& lines, const TKXFont& font, TAlignment alignment);

// The opacities (0 to 255) at the two ends of a legacy linear or circular fade as the legacy program drew
// them: the strong end (the start of a linear fade, the centre of a circular one) and the far end.
struct TKXFadeEnds {
  Byte Start = 255;
  Byte End = 255;
};
TKXFadeEnds LegacyFadeEnds(TKXTransparencyStyle style, Byte bias, Byte endValue, Byte offset);

// A name that serves as a file name anywhere: path separators, control and reserved characters become
// "_", blanks and dots at either end go, device names get a leading "_", at most 100 characters;
// "Picture" for what is left empty.
QString SafePictureFileName(const QString& name);

// ---- One conversion --------------------------------------------------------------------------------------

class TKXMapper {
 public:
  // The new objects are owned by the canvas and placed in the frame.
  TKXMapper(TVEKCanvas& canvas, TVEKObject& frame);

  // Maps one legacy object and returns the new object; nullptr for hotspots and unmapped classes.
  // Clears the two flags below where the rules say so; the caller sets them before each object.
  TVEKObject* MapObject(const TKXBase& object);
  // The legacy background picture as a picture at (0, 0) beneath every other object of the frame;
  // nullptr when the picture is empty.
  TVEKImage* MapBackground(const TKXImage& image);

  // Cleared for dazzles.
  bool ShadowAllowed = true;
  // Cleared where the picture or the fill already carries the legacy transparency: every drawn picture,
  // and fills that fade.
  bool OpacityAllowed = true;

 private:
  template <typename T>
  T* CreateObject(const TKXBase& legacy);
  // The legacy component name where it is free; else the canvas's next free name after it.
  void GiveName(TVEKObject& object, const QString& name);

  TVEKObject* MapPicture(const TKXBase& legacy, const TDIBData& picture);
  TVEKObject* MapLine(const TKXLine& legacy);
  TVEKObject* MapShape(const TKXShapeObject& legacy);
  TVEKObject* MapText(const TKXText& legacy);
  TVEKObject* MapCallout(const TKXCallout& legacy);
  // The tip of the callout's pointer, in its own coordinates.
  void SetCalloutPointer(TVEKCalloutShape& callout, const TPointF& point);
  void MapShadow(const TKXBase& legacy, TVEKObject& object);
  void MapOpacity(const TKXBase& legacy, TVEKObject& object);
  // The picture as PNG, loaded into the new picture under a safe name unique in this conversion.
  void LoadPicture(TVEKImage& image, const TDIBData& picture, const QString& name);
  QString UniquePictureName(const QString& name);

  TVEKCanvas& FCanvas;
  TVEKObject& FFrame;
  // Lower-case picture names used so far.
  QSet<QString> FPictureNames;
};
