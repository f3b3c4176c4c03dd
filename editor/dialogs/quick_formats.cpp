/*
 * Fills a grid with cells that stand for ready-made looks and applies the clicked one to the
 * selected objects. BuildPaletteList lays the grid out in a fixed order: 42 colour cells, then six
 * shadows and the shapes of the insert gallery, both under a heading. RebuildQuickformat colours
 * the cells from a palette, and InitPreview gives them the outline of the selection and hides
 * those that do not suit it. A click goes through the panel's ApplyToObject, while ApplyCell
 * changes a single object. Each grid item points to a cell owned by FCells, so both are cleared
 * together.
 */
#include "editor/dialogs/quick_formats.h"

#include "editor/dialogs/color_selection.h"
#include "editor/dialogs/drop_down_button.h"
#include "editor/dialogs/format_object.h"
#include "editor/dialogs/insert_gallery.h"
#include "editor/dialogs/theme_editor.h"
#include "editor/dialogs/thumbnail_grid.h"
#include "editor/editing/document_view.h"
#include "editor/editing/selection.h"
#include "editor/shell/list_box.h"
#include "editor/shell/userdata.h"
#include "engine/model/callout.h"
#include "engine/model/canvas.h"
#include "engine/model/custom_shape.h"
#include "engine/model/frame.h"
#include "engine/model/group.h"
#include "engine/model/image.h"
#include "engine/model/line.h"
#include "engine/model/shadow.h"
#include "engine/model/spotlight.h"
#include "engine/model/text_forms.h"
#include "engine/model/text_shape.h"
#include "platform/bitmap.h"
#include "platform/control.h"
#include "platform/error_sink.h"
#include "platform/numeric.h"
#include "platform/resource_strings.h"
#include "platform/shapes.h"
#include "platform/string_list.h"
#include "platform/timer.h"

#include <QEvent>
#include <QLabel>
#include <QFont>
#include <QLinearGradient>
#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Built-in palettes, five RRGGBB colours in each text, separated by one space. PalettesOf adds the
// alpha. The order matters: BuildPaletteList starts with the first palette listed, which is the
// first row here when there are no custom themes and the modern ones are on.
const char* const kModern[] = {
    "134E6F FFA822 BBD4CE BF0000 D3D3D3", "8A00D4 D527B7 F782C2 FAC46B E1E2E5",
    "E74645 FB7756 FACD60 FDFA66 1AC0C6", "454D66 309975 58B368 DAD873 EFEEB4",
    "272643 FFFFFF E3F6F5 BAE8E8 2C698D", "361D32 543C52 F55951 EDD2CB F1E8E6",
    "072448 4ED4D2 FFCB00 F8AA4B FF6150", "12492F 0A2F35 F56038 F7A325 FFCA7A",
    "122C91 2A6FDB 4ED4D2 81E9E6 FEFCBF", "27104E 64379F 9854CB DDACF5 75E8E7",
    "F7A400 3A9EFD 3E4491 292A73 1A1B4B", "343090 5F59F7 6592FD 44C2FD 8C61FF",
    "1F306E 553772 8F3B76 C7417B F5487F", "E0F0EA 95ADBE 574F7D 503A65 3C2A4D",
    "F9B4AB FDEBD3 264E70 679186 BBD4CE", "492B7C 301551 ED8A0A F6D912 FFF29C",
    "FFA822 134E6F 7B5661 1AC0C6 DFE1E4",
};
const char* const kClassic[] = {
    "FFD88D FFF3D8 DDDEDA C5D3D9 A5B4C2", "D9BA82 A68053 71441D D9704A E29B6F",
    "7C534F 816864 D9D0C1 C3BDA5 9F9784", "704177 BF5486 D2D99C F28F79 8D0E39",
    "59143A A63251 D97373 F2E1C2 F2D399", "F2C2CB D971A1 7ABFB8 F2EEB3 D98466",
    "C390A1 D9C9B9 F2F0C9 CAD996 1D7363", "885389 CB6597 F68DAE F2E2C4 A6836F",
    "D9CE96 F2EDD0 F2CF63 D98943 8C4130", "A69585 F4F4F4 DADADA 252525 0F0D0E",
    "9CBEC4 E6E1C1 F2C879 BC6135 8A2A23", "BF6B82 F2EDD0 BF946F A66253 733434",
    "8F9373 B2BFA4 D2D9BA CEBC9B A78962", "183E3F 2F6253 69826B F2CCB6 D9A796",
    "A3A18C B4BFA3 9B8C77 976355 67383E", "8C7B49 BFB169 F2CF63 D98C4A B76640",
    "385968 667B76 F2D1B3 E1B9A8 8C6C72", "D94A64 D9A689 D9D1A9 D9C979 868864",
    "808A89 B5B39C F2E3B6 D9A78B BF8275", "F6DBD8 FFC4BC F0EEE9 CAC5C2 000000",
    "3D271C 978351 D9CDB3 A3A39B 477875", "B8A889 9F3A0B E8E0AF EFC667 917A81",
    "8EA4AB 89D1D9 FBF9F3 F27272 A66F74", "D9C996 D9B6B3 C8A3BC 9AA66F F2D8D5",
    "BC815E F4BC7A F9F7E3 838568 686C54", "850F05 D95555 D87001 D97386 450C03",
    "F2F2F2 B99787 8A7E6F 737373 0D0D0D", "A1BE95 E2DFA2 B2473E ACBD78 2B616D",
};
const char* const kColorful[] = {
    "F900FF E8009F FFE2E8 451300 260F00", "400600 8C0D00 D92816 00401E 008C41",
    "CCC900 1AA3B3 FF0134 4A0082 FCB500", "A41140 F8E619 F1014D 1499BE 0982A4",
    "00BEFF 06E838 FFFD06 E89106 FF1C06", "DCFF00 35FDBE FF0B68 FF5704 2B1B7B",
    "7041FF 637EE8 54FF0B E8C921 FF6030", "0AFF37 216CE8 FF00EA E89746 D1FF10",
    "337DB2 FF4541 63BDFF CCCC35 B2B249", "63880E 175DE2 94D500 A22610 881A07",
    "B0BDAD E8A70C FF0000 280CE8 0DFFBE", "B21246 FFED19 FF0052 17A5CC 377C8F",
    "ED553B 068587 51799F FF005D 8C0848", "F7FF00 E88F0C FF0000 690CE8 0DB0FF",
    "F31AB8 471758 5FE2D1 FB9728 E54529", "8385CD F24787 3A9381 142CD5 FFAF80",
    "17F3FF 7E55E8 FF0000 E89A0C 9FFF0D", "CCBDB8 C7D6BA 999999 FFB299 81A67C",
    "F2E416 F2B705 F29F05 F28705 F25C05", "BF8FAF 308C83 21BFA2 F2C230 D9AD2B",
    "030973 069DBF 565903 F2F2F2 0D0D0D", "F20C1F F244B5 57F2D6 F2BF5E F25835",
    "8DE8F2 F2D338 F2C53D F29A2E BF491F", "73B2D9 79BED9 8C7956 F2E9D8 BFB19F",
    "79DB0F F0DA12 36D5E3 FC1B89 8133FF", "F26D91 BFB741 BFAB49 73563D D9B5A0",
    "6654A7 85C926 EB8943 F25555 FAC137", "260259 010626 025949 038C65 010D00",
};

QString SModernThemes() { return ZB_RESSTR("QuickFormats", "Modern Themes"); }
QString SClassicThemes() { return ZB_RESSTR("QuickFormats", "Classic Themes"); }
QString SColorfulThemes() { return ZB_RESSTR("QuickFormats", "Colorful Themes"); }
QString SApplyShadow() { return ZB_RESSTR("QuickFormats", "Apply Shadow"); }
QString SChangeShape() { return ZB_RESSTR("QuickFormats", "Change Shape"); }
QString SNoShadow() { return ZB_RESSTR("QuickFormats", "No shadow"); }
QString SShadowPreset(int n) { return ZB_RESSTR("QuickFormats", "Shadow Preset %d").replace(QLatin1String("%d"), QString::number(n)); }
QString SEditThemes() { return ZB_RESSTR("QuickFormats", "Edit Themes"); }

// The hint of each row of colour styles; %s is the colour shown.
QString SRowHint(int row) {
  // The rows are numbered as in SetColorStyle, which puts the colour in place of %s; a row added
  // there needs its case here.
  switch (row) {
    case 0: return ZB_RESSTR("QuickFormats", "Colored outline: %s, no fill");
    case 1: return ZB_RESSTR("QuickFormats", "Colored fill: %s, darker outline");
    case 2: return ZB_RESSTR("QuickFormats", "Colored fill: %s, white outline");
    case 3: return ZB_RESSTR("QuickFormats", "Gradient fill: %s, dark outline");
    case 4: return ZB_RESSTR("QuickFormats", "Gradient fill: %s, no outline");
    case 5: return ZB_RESSTR("QuickFormats", "Colored fill: %s, no outline");
    default: return ZB_RESSTR("QuickFormats", "Semitransparent fill: %s, 70% opaque");
  }
}

constexpr TAlphaColor kWhite = 0xFFFFFFFF;
constexpr TAlphaColor kBlack = 0xFF000000;
// The light ground of the cells that show no fill of their own.
constexpr TAlphaColor kCardColor = 0xFFF4F4F4;
// Positions in the grid, which must match the order in which BuildPaletteList adds the cells: 7
// rows of 6 colours take 0 to 41, the shadow heading is 42, the six shadow cells are 43 to 48 and
// the shape heading is 49.
constexpr int kColorCells = 42;
constexpr int kShadowHeader = 42;
constexpr int kFirstShadow = 43;
constexpr int kShapeHeader = 49;
constexpr int kStepCells = 12;

// Turns each row into the text form that palettes have in the settings: 134E6F becomes 0xFF134E6F
// and is written as -15511953. Built-in and custom palettes then look alike to ReadPalette and the
// theme list.
QStringList PalettesOf(const char* const* rows, size_t count) {
  QStringList result;
  for (size_t i = 0; i < count; ++i) {
    std::vector<TAlphaColor> colors;
    for (const QString& hex : QString::fromLatin1(rows[i]).split(QLatin1Char(' ')))
      colors.push_back(kBlack | hex.toUInt(nullptr, 16));
    result << PaletteText(colors);
  }
  return result;
}

// Written as a signed 32-bit number, so opaque white, 0xFFFFFFFF, is -1 and opaque black is
// -16777216.
QString ColorNumber(TAlphaColor c) { return QString::number(int32_t(c)); }

}  // namespace

// ---- Colours and palettes ------------------------------------------------------------------------------

TAlphaColor ShiftColor(TAlphaColor Color, int d) {
  // Each channel moves by d and stops at 0 or 255 on its own, so a strong shift can also change
  // the hue: -32 turns F900FF into D900DF, the zero staying zero. Alpha is kept.
  const auto channel = [&](int shift) { return uint32_t(std::clamp(int((Color >> shift) & 0xFF) + d, 0, 255)) << shift; };
  return (Color & 0xFF000000u) | channel(16) | channel(8) | channel(0);
}

// The halfway colour, rounded down in each channel: black and white give 7F7F7F. The alpha comes
// from the first colour alone, so the order of the arguments counts when the two differ in it.
TAlphaColor MixColors(TAlphaColor a, TAlphaColor b) {
  const auto channel = [&](int shift) { return ((((a >> shift) & 0xFF) + ((b >> shift) & 0xFF)) / 2) << shift; };
  return (a & 0xFF000000u) | channel(16) | channel(8) | channel(0);
}

// Brightness from 0 for black to 1 for opaque white: the channels are made linear by the sRGB
// curve and summed, green weighing most. Pure green alone gives 0.7152, just above the 0.7 at
// which SetColorStyle takes a colour as bright.
float ColorLuminance(TAlphaColor Color) {
  const float alpha = float((Color >> 24) & 0xFF) / 255.0f;
  // Nothing shows of a fully transparent colour; dividing by its alpha would give no number.
  if (alpha <= 0) return 0;
  const auto linear = [&](int shift) {
    const float v = float((Color >> shift) & 0xFF) / 255.0f / alpha;
    return v < 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
  };
  return 0.2126f * linear(16) + 0.7152f * linear(8) + 0.0722f * linear(0);
}

// Fills five colours whatever the text holds. One that the text lacks becomes white, while one
// that is there but cannot be read becomes 0, fully transparent; those past the fifth are ignored.
// "-1,-16777216" gives white, black and three more whites.
TPalette ReadPalette(const QString& Text) {
  const QStringList parts = Text.split(QLatin1Char(','));
  TPalette p;
  for (int i = 0; i < 5; ++i) p[size_t(i)] = i < parts.size() ? TAlphaColor(StrToIntDef(parts[i], 0)) : kWhite;
  return p;
}

QString PaletteText(const std::vector<TAlphaColor>& Colors) {
  QStringList parts;
  for (TAlphaColor c : Colors) parts << ColorNumber(c);
  return parts.join(QLatin1Char(','));
}

QString SCustomThemes() { return ZB_RESSTR("QuickFormats", "Custom Themes"); }

// Built on first use and kept, in the order modern, classic, colourful. ListedThemeGroups takes
// bit g of DefaultThemes for group g, so this order is part of what the stored setting means.
const std::vector<QStringList>& BuiltInPalettes() {
  static const std::vector<QStringList> groups = {PalettesOf(kModern, std::size(kModern)),
                                                  PalettesOf(kClassic, std::size(kClassic)),
                                                  PalettesOf(kColorful, std::size(kColorful))};
  return groups;
}

// Decides what the theme list offers: custom themes first, if there are any, then the built-in
// groups whose bits are set, 1 for modern, 2 for classic and 4 for colourful, so 5 leaves out the
// classic ones. DefaultThemes is also an output, which BuildPaletteList writes back to the
// settings. At least one group with a palette comes out in any case.
std::vector<TThemeGroup> ListedThemeGroups(const TStringList& CustomPalettes, Integer& DefaultThemes) {
  // With nothing to list the panel would have no palette at all: the modern themes stand in.
  if (CustomPalettes.Count() == 0 && (DefaultThemes & 7) == 0) DefaultThemes = 1;
  std::vector<TThemeGroup> groups;
  if (CustomPalettes.Count() > 0) {
    TThemeGroup custom{SCustomThemes(), {}};
    for (Integer i = 0; i < CustomPalettes.Count(); ++i) {
      const QStringList parts = CustomPalettes[i].split(QLatin1Char(','));
      std::vector<TAlphaColor> colors;
      // Brings a custom palette to exactly five colours. Both a missing and an unreadable one
      // become white here, so ReadPalette later finds five readable numbers.
      for (int k = 0; k < 5; ++k) colors.push_back(k < parts.size() ? TAlphaColor(StrToIntDef(parts[k], -1)) : kWhite);
      custom.Palettes << PaletteText(colors);
    }
    groups.push_back(custom);
  }
  const QString headers[] = {SModernThemes(), SClassicThemes(), SColorfulThemes()};
  for (int g = 0; g < 3; ++g)
    if (DefaultThemes & (1 << g)) groups.push_back({headers[g], BuiltInPalettes()[size_t(g)]});
  return groups;
}

// ---- Shadow presets ------------------------------------------------------------------------------------

TShadowPreset ReadShadowPreset(const QString& Text) {
  // The parts are direction, distance, colour and softness, the last in tenths: "45,0,$FF000000,7"
  // has direction 45, distance 0 and softness 0.7.
  const QStringList parts = Text.split(QLatin1Char(','));
  // A part that is missing or unreadable takes its own default and the others still count; an
  // empty text gives 45, 3, black and 0.3.
  const auto number = [&](int i, Integer def) {
    Integer v = def;
    return i < parts.size() && TryStrToInt(parts[i], v) ? v : def;
  };
  TShadowPreset p;
  p.Direction = float(number(0, 45));
  p.Distance = float(number(1, 3));
  p.Color = TAlphaColor(number(2, Integer(kBlack)));
  p.Softness = float(number(3, 3)) / 10.0f;
  return p;
}

// The cell without a shadow has number -1 and gets an empty text, which ReadShadowPreset turns
// into its defaults, so ShadowPresetBitmap and ApplyCell can pass the number of any shadow cell
// without a test.
QString ShadowPresetText(int Preset) {
  if (Preset < 0 || Preset > 4) return QString();
  if (Userdata) return Userdata->ShadowPresets[size_t(Preset)];
  // Without a settings object (the console programs, tests) the presets a new settings file holds.
  static const std::array<QString, 5> kDefaults = {
      QStringLiteral("45,3,$FF000000,3"), QStringLiteral("45,3,$FF000000,1"), QStringLiteral("45,0,$FF000000,7"),
      QStringLiteral("45,0,$FFFCB700,7"), QStringLiteral("45,0,$FFFF0000,7")};
  return kDefaults[size_t(Preset)];
}

// ---- Cells ---------------------------------------------------------------------------------------------

TVEKObject* TVEKQuickformat::ShapeObject() const {
  // A cell may remember an item that its list has since dropped. The pointer is therefore first
  // compared with the item now at that place and followed only if the two are the same; otherwise
  // the cell counts as having no object.
  if (!ShapePointer || !ShapeList || ShapeList->ListItems(ShapeIndex) != ShapePointer) return nullptr;
  return static_cast<TVEKObject*>(ShapePointer->TagObject);
}

// Works out one colour cell from its place. The column picks the colour, black for 0 and the five
// palette entries for 1 to 5; the row picks how fill and outline use it. The start is a solid fill
// with an outline 32 darker, and each row changes only what differs, so row 1 has no step of its
// own. The result is the hint with the colour shown in it.
QString SetColorStyle(TVEKQuickformat& q, int Row, int Column, const TPalette& Palette) {
  q.Kind = TVEKQuickformat::TKind::Color;
  q.FillKind = TBrushKind::Solid;
  q.StrokeKind = TBrushKind::Solid;
  if (Column <= 0) {
    q.FillColor1 = q.StrokeColor = kBlack;
  } else {
    q.FillColor1 = Palette[size_t(std::min(Column, 5) - 1)];
    q.StrokeColor = ShiftColor(q.FillColor1, -32);
  }
  q.FillColor2 = q.FillColor1;
  // Puts the lighter colour first and the darker second, whichever way it has to go: white runs
  // from FFFFFF down to 828282, black from 7D7D7D to 000000. For a dark colour this replaces
  // FillColor1, so row 3 takes its outline colour before the call and both gradient rows take the
  // colour for the hint after it.
  const auto gradient = [&q] {
    const TAlphaColor f = q.FillColor1;
    q.FillKind = TBrushKind::Gradient;
    q.FillColor2 = f;
    if (ColorLuminance(f) >= 0.7f)
      q.FillColor2 = ShiftColor(f, -125);
    else
      q.FillColor1 = ShiftColor(f, 125);
  };
  TAlphaColor shown = q.FillColor1;
  switch (Row) {
    // The outline alone carries the colour here, so the hint names the outline's colour, already
    // 32 darker. The white fill colour is not painted; it makes the text colour come out black.
    case 0:
      q.FillKind = TBrushKind::None;
      q.FillColor1 = kWhite;
      shown = q.StrokeColor;
      break;
    case 1: break;
    case 2: q.StrokeColor = kWhite; break;
    case 3:
      q.StrokeColor = q.FillColor1;
      gradient();
      shown = q.FillColor1;
      break;
    case 4:
      gradient();
      q.StrokeKind = TBrushKind::None;
      shown = q.FillColor1;
      break;
    case 5:
      q.StrokeColor = q.FillColor1;
      q.StrokeKind = TBrushKind::None;
      break;
    default:
      // An alpha of 178 out of 255 is the 70% named in the hint.
      q.FillColor1 = (q.FillColor1 & 0x00FFFFFFu) | (178u << 24);
      q.StrokeColor = q.FillColor1;
      q.StrokeKind = TBrushKind::None;
      shown = q.FillColor1;
      break;
  }
  // The letter lies over the middle of a gradient, so the halfway colour decides: white text below
  // a luminance of 0.5, black from there up.
  const TAlphaColor base = q.FillKind == TBrushKind::Gradient ? MixColors(q.FillColor1, q.FillColor2) : q.FillColor1;
  q.TextColor = ColorLuminance(base) < 0.5f ? kWhite : kBlack;
  return SRowHint(Row).replace(QLatin1String("%s"), AlphaColorToHexWithAlpha(shown));
}

// Draws the sample for one preset: a white square with a thin black outline, painted between 12
// and 52 on a card of 64 pixels so that the shadow has room around it. A p of -1 gives the square
// without shadow or number; without a canvas the square is left out.
QImage ShadowPresetBitmap(int p, TVEKCanvas* Canvas, bool Dark) {
  // An opaque card: a see-through one takes the panel's colour, and on the dark look the black shadow then
  // vanishes into it. There the card is a middle grey on which the soft black shadow still shows, rather
  // than a row of light cards across the dark panel.
  TBitmap bitmap(64, 64);
  bitmap.Clear(Dark ? 0xFF666666 : kCardColor);
  if (Canvas) {
    std::unique_ptr<TVEKShape> shape(new TVEKShape(Canvas));
    shape->SetBounds(0, 0, 48, 48);
    shape->SetShape(new TRectangle());
    shape->Stroke()->SetKind(TBrushKind::Solid);
    shape->Stroke()->SetColor(kBlack);
    shape->Stroke()->SetThickness(1);
    shape->SetFillType(TVEKCustomShape::TFillType::Color);
    shape->SetFillColor(kWhite);
    shape->SetShadow(p >= 0);
    if (TVEKShadowEffect* effect = shape->ShadowEffect()) {
      const TShadowPreset preset = ReadShadowPreset(ShadowPresetText(p));
      effect->SetDirection(preset.Direction);
      effect->SetDistance(preset.Distance);
      effect->SetShadowColor(preset.Color);
      effect->SetSoftness(preset.Softness);
    }
    shape->Changed(shape.get());
    TPaintContext context;
    context.Preview = true;
    shape->PaintTo(&bitmap.Canvas(), TRectF(12, 12, 52, 52), context);
  }
  // The image must not depend on the bitmap, which ends with this function, so the number is drawn
  // on a copy. Presets count from 0 but show from 1, as in their hints.
  QImage image = bitmap.Image().copy();
  if (p >= 0) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font = painter.font();
    font.setPixelSize(22);
    painter.setFont(font);
    painter.setPen(QColor(Qt::black));
    painter.drawText(QRectF(0, 0, 64, 64), Qt::AlignCenter, QString::number(p + 1));
  }
  return image;
}

// ---- The area ------------------------------------------------------------------------------------------

TQuickFormats::TQuickFormats(TfrmFormatObject* Panel) : FPanel(Panel), FGrid(Panel->lbQuickformat) {
  FGrid->SetDragEnabled(false);
  FGrid->SetColumns(6);
  FGrid->installEventFilter(this);

  // A window of its own, freed here: when the popup holding it goes down with the main window, it is
  // given back to no parent rather than into a window that is being torn down.
  pnlColorTheme = new QWidget;
  FThemePanel = pnlColorTheme;
  pnlColorTheme->setObjectName(QStringLiteral("pnlColorTheme"));
  pnlColorTheme->hide();
  auto* layout = new QVBoxLayout(pnlColorTheme);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  lbPaletteList = new TListBox(pnlColorTheme);
  lbPaletteList->setObjectName(QStringLiteral("lbPaletteList"));
  lbPaletteList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  btnCustomTheme = new QPushButton(SEditThemes(), pnlColorTheme);
  btnCustomTheme->setObjectName(QStringLiteral("btnCustomTheme"));
  layout->addWidget(lbPaletteList, 1);
  layout->addWidget(btnCustomTheme);
  connect(btnCustomTheme, &QPushButton::clicked, this, [this] { Safe([this] { btnCustomThemeClick(); }); });
  connect(FPanel->btnTheme, &QToolButton::clicked, this, [this] { Safe([this] { btnPaletteClick(); }); });

  // The timer must exist before BuildPaletteList below, which ends by running tmrQuickformatTimer.
  FTimer = std::make_unique<TTimer>();
  tmrQuickformat = FTimer.get();
  tmrQuickformat->SetEnabled(false);
  tmrQuickformat->SetInterval(250);
  tmrQuickformat->OnTimer = [this](TTimer*) { tmrQuickformatTimer(); };
  BuildPaletteList();
}

TQuickFormats::~TQuickFormats() {
  // The grid belongs to the panel and can outlive this object, so what leads back here is taken
  // out of it: the event filter, and the items, whose handlers hold this and whose tags point to
  // cells about to be freed.
  FGrid->removeEventFilter(this);
  FGrid->Clear();
  delete FThemePanel.data();
}

// The constructor has already built the grid without shapes; building again with the gallery known
// adds them if its lists are filled by now. The first palette listed becomes the current one
// again.
void TQuickFormats::SetGallery(TFrmPopup* Gallery) {
  FGallery = Gallery;
  BuildPaletteList();
}

TFrmPopup* TQuickFormats::Gallery() const { return FGallery; }

TVEKCanvas* TQuickFormats::PreviewCanvas() {
  if (!FPreviewCanvas) FPreviewCanvas = std::make_unique<TVEKCanvas>(nullptr);
  return FPreviewCanvas.get();
}

QString TQuickFormats::CurrentPalette() const { return FPalette; }

// The items go first, because their tags point to the cells in FCells. The flag is reset with
// them, or AddShapeCells would take the shapes for present and leave them out of the new grid.
void TQuickFormats::ClearCells() {
  FGrid->Clear();
  FCells.clear();
  FShapeCellsAdded = false;
}

// Makes a cell and its grid item together and returns the cell for the caller to complete. The
// vector holds pointers, so the address in TagObject stays good while it grows. Headings get a
// cell too, by which InitPreview sees where a group begins, but they can be neither selected nor
// clicked.
TVEKQuickformat* TQuickFormats::AddCell(TVEKQuickformat::TKind Kind, const QString& Header) {
  FCells.push_back(std::make_unique<TVEKQuickformat>());
  TVEKQuickformat* cell = FCells.back().get();
  cell->Kind = Kind;
  if (Kind == TVEKQuickformat::TKind::Header) {
    TListBoxItem* item = FGrid->AddGroupHeader(Header);
    item->TagObject = cell;
    item->SetSelectable(false);
    item->SetHitTest(false);
    return cell;
  }
  TListBoxItem* item = FGrid->AddThumbnail(QImage(), cell);
  item->SetSelectable(true);
  item->SetHitTest(true);
  item->OnPaint = [this](TListBoxItem* it, QPainter& p, const QRectF& r) { QuickformatItemPaint(it, p, r); };
  item->OnClick = [this](TListBoxItem* it) { Safe([&] { QuickformatItemClick(it); }); };
  return cell;
}

// Builds the theme list and then the whole grid anew. The colour and shadow cells must be there
// before RebuildQuickformat fills them by index, and tmrQuickformatTimer comes last to size the
// cells and set the panel up for its view. AddShapeCells and the timer handler open their own
// update inside the one held here, so the BeginUpdate calls nest.
void TQuickFormats::BuildPaletteList() {
  lbPaletteList->BeginUpdate();
  lbPaletteList->Clear();
  static const TStringList kNone;
  // Without a settings object all three built-in groups are listed, since 7 sets their three bits.
  Integer defaultThemes = Userdata ? Userdata->DefaultThemes : 7;
  const std::vector<TThemeGroup> groups = ListedThemeGroups(Userdata ? Userdata->CLR : kNone, defaultThemes);
  if (Userdata) Userdata->DefaultThemes = defaultThemes;
  for (const TThemeGroup& g : groups) {
    lbPaletteList->AddGroupHeader(g.Header)->SetHeight(30);
    for (const QString& palette : g.Palettes) {
      TListBoxItem* item = lbPaletteList->AddItem();
      item->SetHeight(60);
      item->TagString = palette;
      item->OnPaint = [](TListBoxItem* it, QPainter& p, const QRectF& r) { PaletteItemPaint(it, p, r); };
      item->OnClick = [this](TListBoxItem* it) { Safe([&] { PaletteItemClick(it); }); };
    }
  }
  lbPaletteList->EndUpdate();

  FGrid->BeginUpdate();
  ClearCells();
  for (int i = 0; i < kColorCells; ++i) AddCell(TVEKQuickformat::TKind::Color);
  AddCell(TVEKQuickformat::TKind::Header, SApplyShadow());
  for (int p = -1; p <= 4; ++p) {
    AddCell(TVEKQuickformat::TKind::Shadow)->ShadowPreset = p;
    // AddCell returns the cell and not its item; the item just added is the last one in the grid.
    FGrid->ListItems(FGrid->Count() - 1)->SetHint(p < 0 ? SNoShadow() : SShadowPreset(p + 1));
  }
  AddCell(TVEKQuickformat::TKind::Header, SChangeShape());
  // The gallery's lists fill when first needed; the shape cells follow them then.
  if (FGallery && FGallery->GalleryBuilt()) AddShapeCells();
  // Item 0 is the heading of the first group, so item 1 is its first palette.
  const TListBoxItem* first = lbPaletteList->ListItems(1);
  RebuildQuickformat(first ? first->TagString : PaletteText(std::vector<TAlphaColor>(5, kWhite)));
  tmrQuickformatTimer();
  FGrid->EndUpdate();
}

// Adds a cell for the gallery entries that hold an object, once per grid. BuildPaletteList calls
// it only if the gallery is already filled; otherwise InitPreview does when something is first
// selected, which puts off filling the gallery until then.
void TQuickFormats::AddShapeCells() {
  if (FShapeCellsAdded || !FGallery) return;
  // Set before the gallery and the grid are touched, so that a call arriving here in the meantime
  // returns at once and the cells are not added twice.
  FShapeCellsAdded = true;
  FGallery->EnsureGallery();
  FGrid->BeginUpdate();
  const TThumbnailGrid* lists[] = {FGallery->lbShapeBasic, FGallery->lbShapePaper, FGallery->lbCallouts,
                                   FGallery->lbStepCallouts, FGallery->lbLines, FGallery->lbShapeArrows,
                                   FGallery->lbMarkers, FGallery->lbFlowchart, FGallery->lbCurvedText};
  for (const TThumbnailGrid* list : lists) {
    // The step callouts stop after their first 12 entries, headings counted; the other lists are
    // taken whole.
    const int n = list == FGallery->lbStepCallouts ? std::min(kStepCells, list->Count()) : list->Count();
    for (int i = 0; i < n; ++i) {
      TListBoxItem* source = list->ListItems(i);
      if (source->IsGroupHeader() || !source->TagObject) continue;
      TVEKQuickformat* cell = AddCell(TVEKQuickformat::TKind::Shape);
      // Item, list and index are kept together because ShapeObject needs all three to see whether
      // the item is still in its place.
      cell->ShapePointer = source;
      cell->ShapeList = const_cast<TThumbnailGrid*>(list);
      cell->ShapeIndex = i;
    }
  }
  FGrid->EndUpdate();
}

// Recolours the existing cells and adds none. The text is kept exactly as given, because
// btnPaletteClick finds the current palette in the list by comparing texts.
void TQuickFormats::RebuildQuickformat(const QString& APalette) {
  const TPalette palette = ReadPalette(APalette);
  FPalette = APalette;
  for (int r = 0; r < 7; ++r)
    for (int c = 0; c < 6; ++c) {
      // Seven rows of six, in reading order: row 2, column 3 is item 6 * 2 + 3 = 15.
      TListBoxItem* item = FGrid->ListItems(6 * r + c);
      auto* cell = item ? static_cast<TVEKQuickformat*>(item->TagObject) : nullptr;
      if (!cell) continue;
      item->SetHint(SetColorStyle(*cell, r, c, palette));
    }
  // The look as the application has it now: a widget's own palette may follow only later.
  const bool dark = QApplication::palette().color(QPalette::Base).lightness() < 128;
  // The samples are drawn anew as well, since they depend on the dark or light look and on presets
  // read from the settings. Position c shows preset c - 1, so the first has no shadow.
  for (int c = 0; c < 6; ++c)
    if (TListBoxItem* item = FGrid->ListItems(kFirstShadow + c))
      item->SetBitmap(ShadowPresetBitmap(c - 1, PreviewCanvas(), dark));
  FGrid->viewport()->update();
}

// Tells whether the selection can take the shape of G. It looks at the first object alone, which
// is enough because InitPreview asks only when all selected objects are of one class. A null G,
// which ShapeObject gives for an item no longer in its list, is refused.
bool TQuickFormats::ShapeAllowed(const TVEKObject* G, TVEKSelection* S) const {
  if (!G || S->Objects().isEmpty()) return false;
  const TVEKObject* first = S->Objects().first();
  if (G->ClassName() == first->ClassName()) return true;
  // Markers and marker lines exchange their shapes.
  if (dynamic_cast<const TVEKMarker*>(G) && dynamic_cast<const TVEKMarker*>(first)) return true;
  // A picture takes the outline of a closed shape or of a rectangle or ellipse as its clip.
  const auto* image = dynamic_cast<const TVEKImage*>(first);
  // From here on only a single picture with an image in it can succeed. Callouts are refused as
  // its clip; a path passes if its last point closes it, and other shapes pass as they are.
  if (S->Objects().size() != 1 || !image || !image->Bitmap() || image->Bitmap()->IsEmpty()) return false;
  const auto* shape = dynamic_cast<const TVEKShape*>(G);
  if (!shape || !shape->Shape() || dynamic_cast<const TVEKCalloutShape*>(G)) return false;
  if (const auto* path = dynamic_cast<const TPath*>(shape->Shape()))
    return !path->Data().IsEmpty() && path->Data()[path->Data().Count() - 1].Kind == TPathPointKind::Close;
  return true;
}

// Fits the cells to the selection: the outline of the first object that has one is scaled into the
// cell less 4 pixels on each side, and the cells that do not suit the objects are hidden. With
// nothing selected the preview becomes a plain rectangle and the visibility of the cells stays as
// it was.
void TQuickFormats::InitPreview(TVEKSelection* S) {
  const float w = FGrid->ItemWidth(), h = FGrid->ItemHeight();
  const QRectF R(4, 4, std::max(0.0f, w - 8), std::max(0.0f, h - 8));
  TPathData rectangle;
  rectangle.AddRectangle(TRectF(float(R.left()), float(R.top()), float(R.right()), float(R.bottom())));
  if (!S || S->Objects().isEmpty()) {
    FQuickFormatShapeTextrect = R;
    FQuickFormatShape = rectangle;
    FQuickFormatShapePreferTextBlack = false;
    FGrid->viewport()->update();
    return;
  }
  if (!FShapeCellsAdded && FGallery) AddShapeCells();
  FQuickFormatShape.Clear();
  FQuickFormatShapeTextrect = QRectF();
  FQuickFormatShapePreferTextBlack = false;
  for (TVEKObject* o : S->Objects()) {
    auto* shape = dynamic_cast<TVEKCustomShape*>(o);
    if (!shape || !shape->Shape()) continue;
    std::unique_ptr<TPathData> path = shape->PathDataCombined();
    if (!path) continue;
    const TRectF B = path->GetBounds();
    const TRectF L(0, 0, shape->Width(), shape->Height());
    TRectF T = shape->InnerTextRect();
    // The text area is widened to cover at least the middle half of the object, or a narrow one
    // would make the letter tiny: in an object 100 wide, an area from 30 to 90 becomes 25 to 90.
    T.Top = std::min(T.Top, 0.25f * L.Height());
    T.Bottom = std::max(T.Bottom, 0.75f * L.Height());
    T.Left = std::min(T.Left, 0.25f * L.Width());
    T.Right = std::max(T.Right, 0.75f * L.Width());
    // The path need not begin at the object's origin, so the area is made relative to the path's
    // bounds and then scaled with them. With bounds 200 wide and 50 pixels to fill, an edge at 100
    // lands at 25, plus the margin of 4.
    T.Offset(-B.Left, -B.Top);
    // A path without width or height, such as a level line, would lead to a division by zero; its
    // text area stays empty and no letter is drawn.
    if (B.Width() > 0 && B.Height() > 0)
      FQuickFormatShapeTextrect = QRectF(QPointF(T.Left / B.Width() * R.width(), T.Top / B.Height() * R.height()),
                                         QPointF(T.Right / B.Width() * R.width(), T.Bottom / B.Height() * R.height()))
                                      .translated(R.topLeft());
    FQuickFormatShape = *path;
    FQuickFormatShape.FitToRect(TRectF(float(R.left()), float(R.top()), float(R.right()), float(R.bottom())));
    const auto* step = dynamic_cast<const TVEKStepCallout*>(o);
    FQuickFormatShapePreferTextBlack = step && step->StepType() == TVEKStepCallout::TStepType::StepDropEye;
    break;
  }
  const bool empty = FQuickFormatShape.IsEmpty();
  // An object whose fill cannot be edited gets no letter and, further down, only the row without a
  // fill. Here the first object selected decides, even if the outline came from a later one.
  const bool noFill = empty || !S->Objects().first()->CanEditFill(true);
  if (noFill) FQuickFormatShapeTextrect = QRectF();
  if (empty) FQuickFormatShape = rectangle;

  FGrid->BeginUpdate();
  const bool sameClass = S->SelectionAllSameClass();
  for (int i = 0; i < FGrid->Count(); ++i) {
    TListBoxItem* item = FGrid->ListItems(i);
    const auto* cell = static_cast<const TVEKQuickformat*>(item->TagObject);
    if (!cell) continue;
    switch (cell->Kind) {
      // Items 0 to 5 are the row that sets an outline and no fill, so they suit a line as well;
      // the other six rows need something to fill.
      case TVEKQuickformat::TKind::Color: item->SetVisible(i < 6 || (!empty && !noFill)); break;
      case TVEKQuickformat::TKind::Shape: item->SetVisible(sameClass && ShapeAllowed(cell->ShapeObject(), S)); break;
      case TVEKQuickformat::TKind::Shadow:
      case TVEKQuickformat::TKind::Header: item->SetVisible(true); break;
    }
  }
  // A heading over no cell that shows (the shapes for a table) goes with its cells.
  TListBoxItem* heading = nullptr;
  bool any = false;
  // Goes one step past the last item so that the last heading is settled too. A heading waits
  // until the next one, or the end, shows whether any of its cells was visible; the colour cells
  // before the first heading belong to none.
  for (int i = 0; i <= FGrid->Count(); ++i) {
    TListBoxItem* item = i < FGrid->Count() ? FGrid->ListItems(i) : nullptr;
    const auto* cell = item ? static_cast<const TVEKQuickformat*>(item->TagObject) : nullptr;
    if (item && !cell) continue;
    if (!item || cell->Kind == TVEKQuickformat::TKind::Header) {
      if (heading) heading->SetVisible(any);
      heading = item;
      any = false;
    } else if (item->Visible()) {
      any = true;
    }
  }
  FGrid->EndUpdate();
}

void TQuickFormats::QuickformatItemPaint(TListBoxItem* Item, QPainter& Canvas, const QRectF& A) const {
  try {
    const auto* cell = static_cast<const TVEKQuickformat*>(Item->TagObject);
    if (!cell || cell->Kind == TVEKQuickformat::TKind::Header) return;
    Canvas.save();
    if (Item->IsSelected()) Canvas.fillRect(A, QColor(0x80, 0x80, 0x80, 0x50));
    switch (cell->Kind) {
      case TVEKQuickformat::TKind::Color: {
        Canvas.setRenderHint(QPainter::Antialiasing);
        // InitPreview fitted the outline to a cell with its corner at 0, 0, so the painter is
        // moved to the cell and the path is used as it is.
        Canvas.translate(A.topLeft());
        const QPainterPath path = FQuickFormatShape.ToQPainterPath();
        const QRectF bounds = path.boundingRect();
        if (cell->FillKind == TBrushKind::Gradient) {
          QLinearGradient g(bounds.topLeft(), bounds.bottomLeft());
          g.setColorAt(0, QColor::fromRgba(cell->FillColor1));
          g.setColorAt(1, QColor::fromRgba(cell->FillColor2));
          Canvas.fillPath(path, g);
        } else if (cell->FillKind == TBrushKind::None) {
          // Without a fill the text shows on the picture below: a light card like the shadow presets' stands
          // for it, so that the black letter reads on the dark look too.
          Canvas.fillPath(path, QColor::fromRgba(kCardColor));
        } else {
          Canvas.fillPath(path, QColor::fromRgba(cell->FillColor1));
        }
        // The line grows with the cell: 1 pixel up to a width of 60, 2 pixels at 120.
        if (cell->StrokeKind != TBrushKind::None)
          Canvas.strokePath(path, QPen(QColor::fromRgba(cell->StrokeColor), std::max(1.0, FGrid->ItemWidth() / 60.0)));
        const QRectF text = FQuickFormatShapeTextrect;
        // A text area 36 high gives a letter of 20 pixels. A size of 0 is skipped below, because
        // QFont takes only pixel sizes above zero.
        const int size = int(std::nearbyint(text.height() / 1.8));
        if (!text.isEmpty() && size > 0) {
          QFont font = Canvas.font();
          font.setBold(true);
          font.setPixelSize(size);
          Canvas.setFont(font);
          Canvas.setPen(QColor::fromRgba(FQuickFormatShapePreferTextBlack ? kBlack : cell->TextColor));
          Canvas.drawText(text, Qt::AlignCenter, QStringLiteral("A"));
        }
        break;
      }
      case TVEKQuickformat::TKind::Shadow:
        Canvas.setRenderHint(QPainter::SmoothPixmapTransform);
        if (!Item->Bitmap().isNull()) {
          Canvas.drawImage(A, Item->Bitmap());
          // The presets' cards make a band: the last one carries it on to where the headings end.
          const TListBoxItem* heading = FGrid->ListItems(kShadowHeader);
          const double rest = heading ? heading->BoundsRect().right() - Item->BoundsRect().right() : 0;
          if (cell->ShadowPreset == 4 && rest > 0)
            Canvas.fillRect(QRectF(A.right(), A.top(), rest, A.height()), QColor::fromRgba(Item->Bitmap().pixel(0, 0)));
        }
        break;
      case TVEKQuickformat::TKind::Shape: {
        // This leaves the switch and not the method, so that the painter's state is still restored
        // below.
        if (!cell->ShapeObject()) break;
        const QImage thumb = TFrmPopup::Thumbnail(cell->ShapePointer);
        const QRectF inner = A.adjusted(6, 6, -6, -6);
        if (!thumb.isNull() && !inner.isEmpty()) {
          Canvas.setOpacity(0.8);
          Canvas.setRenderHint(QPainter::SmoothPixmapTransform);
          Canvas.drawImage(inner, thumb);
        }
        break;
      }
      case TVEKQuickformat::TKind::Header: break;
    }
    Canvas.restore();
  } catch (...) {
    // One cell that cannot paint leaves the others painted.
  }
}

// Hands the cell to the panel, if there is a view with a selection. A text being edited is closed
// first, so the new look meets a finished object.
void TQuickFormats::QuickformatItemClick(TListBoxItem* Item) {
  auto* cell = Item ? static_cast<TVEKQuickformat*>(Item->TagObject) : nullptr;
  if (!cell || cell->Kind == TVEKQuickformat::TKind::Header || !FPanel->AView || !FPanel->AView->Selector) return;
  TVEKSelection* S = FPanel->AView->Selector;
  if (S->IsEditing()) S->EndEdit(true);
  FPanel->ApplyToObject(cell, TFormatScope::fsQuick);
}

// Applies one cell to one object. A colour cell sets fill, text colour and outline as far as they
// fit the object's class; shadow and shape cells leave those colours alone. S is needed only for
// texts in HTML, whose format goes through the selection. A heading returns at once and so causes
// no change notice and no repaint.
void TQuickFormats::ApplyCell(TVEKSelection* S, TVEKObject* O, const TVEKQuickformat& Cell) {
  switch (Cell.Kind) {
    case TVEKQuickformat::TKind::Color: {
      auto* shape = dynamic_cast<TVEKCustomShape*>(O);
      const bool text = dynamic_cast<TVEKText*>(O) != nullptr;
      if (shape && !text) {
        shape->SetFillDefault(false);
        switch (Cell.FillKind) {
          case TBrushKind::None: shape->SetFillType(TVEKCustomShape::TFillType::None); break;
          case TBrushKind::Gradient:
            shape->SetFillType(TVEKCustomShape::TFillType::GradientLinear);
            shape->SetFillGradientDirection(90);
            shape->SetFillColor(Cell.FillColor1);
            shape->SetFillColor2(Cell.FillColor2);
            break;
          default:
            shape->SetFillType(TVEKCustomShape::TFillType::Color);
            shape->SetFillColor(Cell.FillColor1);
            // Both colours get the same value, so that the second colour of an earlier gradient
            // does not stay behind.
            shape->SetFillColor2(Cell.FillColor1);
            break;
        }
      }
      // Only texts inside a frame or a group take the text colour: one on the canvas keeps its own.
      if (auto* textShape = dynamic_cast<TVEKTextShape*>(O)) {
        TControl* parent = O->ParentControl();
        if (dynamic_cast<TVEKFrame*>(parent) || dynamic_cast<TVEKGroup*>(parent)) {
          TVEKTextFormat format;
          if (textShape->IsHTML()) {
            ClearTextFormat(format);
            format.Color = Cell.TextColor;
            S->SetTextFormat(format, O);
          } else {
            // The present format is read, given the new colour and written back, so font and size
            // stay as they were.
            textShape->GetPlainTextFormat(format);
            format.Color = FQuickFormatShapePreferTextBlack ? kBlack : Cell.TextColor;
            textShape->SetPlainTextFormat(format);
          }
        }
      }
      if (!text) {
        O->SetStrokeDefault(false);
        TVEKOutlineBrush* stroke = O->Stroke();
        // An outline that shows keeps its kind and thickness and changes only its colour. One that
        // was off becomes solid, and gets a thickness of 1 if it had 0, since it would otherwise
        // still not show.
        stroke->SetColor(Cell.StrokeColor);
        if (Cell.StrokeKind == TBrushKind::None) {
          stroke->SetKind(TBrushKind::None);
        } else if (stroke->Kind() == TBrushKind::None) {
          stroke->SetKind(TBrushKind::Solid);
          if (stroke->Thickness() == 0) stroke->SetThickness(1);
        }
      }
      break;
    }
    case TVEKQuickformat::TKind::Shadow:
      O->SetShadow(Cell.ShadowPreset >= 0);
      if (TVEKShadowEffect* effect = O->ShadowEffect()) {
        // With the object turned by 30, a preset direction of 45 is stored as 15, which the turn
        // brings back to 45.
        const TShadowPreset preset = ReadShadowPreset(ShadowPresetText(Cell.ShadowPreset));
        // The preset's direction holds on screen: the object's own turn is taken off.
        effect->SetDirection(NormalizeAngle(preset.Direction - O->RelativeRotationAngle()));
        effect->SetDistance(preset.Distance);
        effect->SetShadowColor(preset.Color);
        effect->SetSoftness(preset.Softness);
      }
      break;
    case TVEKQuickformat::TKind::Shape:
      if (TVEKObject* source = Cell.ShapeObject()) O->CopyFrom(source, {TCopyAttribute::CopyShape});
      break;
    case TVEKQuickformat::TKind::Header: return;
  }
  O->Changed(O);
  O->Repaint();
}

// Switching off and on starts the wait anew, so dragging a window edge leads to one new layout
// after the last resize and not to one per step.
void TQuickFormats::lbQuickformatResize() {
  tmrQuickformat->SetEnabled(false);
  tmrQuickformat->SetEnabled(true);
}

// Switches the timer off first, so it runs once per wait; BuildPaletteList also calls it directly.
// Six cells share the width less 20 pixels: a grid 320 wide gives cells of 50, and a very narrow
// one still gets 1. The size is set before the panel's Init, since InitPreview fits the outline to
// the cell size it finds.
void TQuickFormats::tmrQuickformatTimer() {
  tmrQuickformat->SetEnabled(false);
  FGrid->BeginUpdate();
  FGrid->SetColumns(6);
  const int w = std::max(1, int(std::trunc((FGrid->width() - 20) / 6.0)));
  FGrid->SetCellSize(w, w);
  ++FRelayouts;
  if (FPanel->AView) FPanel->Init(FPanel->AView);
  FGrid->EndUpdate();
}

// Only watches: QObject's own filter returns false, so the resize still reaches the grid.
bool TQuickFormats::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FGrid && event->type() == QEvent::Resize) lbQuickformatResize();
  return QObject::eventFilter(watched, event);
}

// ---- The theme drop-down -------------------------------------------------------------------------------

void TQuickFormats::btnPaletteClick() {
  if (!FGallery) return;
  // The click that closed the open drop-down does not open it again.
  if (FGallery->PopupControl->TakeClosedByDeactivation() && FGallery->PopupControl->PlacementTarget() == FPanel->btnTheme)
    return;
  // The drop-down is as tall as its content, but not taller than the panel less its heading and
  // not under 60. Three palettes under one heading need 30 + 3 * 60 = 210 pixels, plus the button.
  int height = btnCustomTheme->sizeHint().height() + 4;
  for (int i = 0; i < lbPaletteList->Count(); ++i) height += int(lbPaletteList->ListItems(i)->Height());
  height = std::min(height, FPanel->height() - FPanel->lblQuickFormat->height());
  pnlColorTheme->setFixedSize(std::max(120, FPanel->width() - 8), std::max(60, height));
  // The first item with the current palette's text is taken. If none has it, the index stays -1
  // and the list is not scrolled.
  int current = -1;
  for (int i = 0; i < lbPaletteList->Count() && current < 0; ++i)
    if (!lbPaletteList->ListItems(i)->IsGroupHeader() && lbPaletteList->ListItems(i)->TagString == FPalette) current = i;
  lbPaletteList->SetItemIndex(current);
  FGallery->ShowPopup(FPanel->btnTheme, pnlColorTheme, TPlacement::Bottom, true);
  if (current >= 0) lbPaletteList->ScrollToItem(lbPaletteList->ListItems(current));
}

void TQuickFormats::PaletteItemClick(TListBoxItem* Item) {
  if (!Item || Item->IsGroupHeader()) return;
  RebuildQuickformat(Item->TagString);
  if (FGallery) FGallery->HidePopup();
}

// Draws the colours as stripes of a seventh of the width, the last one running on to the right
// edge: with five colours on 70 pixels, four take 10 each and the fifth takes 30. It uses the
// item's text and no state of the grid, so btnCustomThemeClick can hand it to the theme editor
// too.
void TQuickFormats::PaletteItemPaint(const TListBoxItem* Item, QPainter& Canvas, const QRectF& ARect) {
  if (Item->IsSelected()) Canvas.fillRect(ARect, QColor(0x80, 0x80, 0x80, 0x60));
  const QRectF r = ARect.adjusted(3, 3, -3, -3);
  const QStringList parts = Item->TagString.split(QLatin1Char(','));
  if (r.isEmpty() || Item->TagString.isEmpty()) return;
  const double stripe = r.width() / 7;
  for (int i = 0; i < parts.size(); ++i) {
    const double left = r.left() + i * stripe;
    if (left >= r.right()) break;
    const double right = i == parts.size() - 1 ? r.right() : std::min(r.right(), left + stripe);
    Canvas.fillRect(QRectF(QPointF(left, r.top()), QPointF(right, r.bottom())),
                    QColor::fromRgba(TAlphaColor(StrToIntDef(parts[i], 0))));
  }
}

void TQuickFormats::btnCustomThemeClick() {
  if (FGallery) FGallery->HidePopup();
  TFrmCustomTheme dialog;
  // Custom colours made in the editor's own picker reach the settings and the panel's picker at once.
  if (Userdata) LoadCustomColors(*dialog.ColorSelection(), *Userdata);
  if (FPanel->FColorSelection) dialog.ColorSelection()->OnCustomColorsChanged = FPanel->FColorSelection->OnCustomColorsChanged;
  dialog.SetOnItemPaint(&TQuickFormats::PaletteItemPaint);
  dialog.Init();
  // A result other than 1 leaves the grid as it was. Otherwise the dialog saves first, because
  // BuildPaletteList takes the palettes and the theme bits from the settings.
  if (dialog.Run() != 1) return;
  dialog.SaveConfiguration();
  BuildPaletteList();
}
