/*
 * Tests a canvas's colour scheme and its export settings: the CSS text made from a scheme, which
 * of the six stylesets an object uses, and the values found after construction and after setting
 * defaults. A text value of -1 means unset, and AddOnCSS leaves out lines for unset values.
 * Construction and defaults are separate steps: SetDefaultColorScheme and InitConfigDefaults
 * overwrite some fields and deliberately keep others, so the tests fill both kinds beforehand.
 */
#include "engine/model/canvas.h"
#include "engine/model/canvas_config.h"

#include "engine/model/canvas.h"
#include "engine/model/object.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(ColorScheme, AddOnCSS_Should_WriteExactRules) {
  struct Case {
    const char* name;
    std::function<void(TVEKCanvasColorScheme&)> set;
    // Compared character by character: the text begins with a CR LF pair, uses CR LF between lines
    // and has none after the last brace.
    QString expected;
  };
  // The body block appears when a body value is set, the heading block as soon as anything is set,
  // even if it stays empty. A body colour without a heading colour adds a black heading colour, so
  // headings do not take over the body's.
  const Case cases[] = {
      {"nothing set", [](TVEKCanvasColorScheme&) {}, QString()},
      {"body font and size",
       [](TVEKCanvasColorScheme& s) {
         // A font name with a space is put in quotes; Arial in the later cases is not.
         s.BodyFont = QStringLiteral("Segoe UI");
         s.BodySize = 16;
       },
       QStringLiteral("\r\nbody {\r\n  font-family: 'Segoe UI';\r\n  font-size: 16px;\r\n}\r\nh1,h2,h3 {\r\n}")},
      {"body colour only",
       [](TVEKCanvasColorScheme& s) { s.BodyColor = 0xFFFF0000; },
       QStringLiteral("\r\nbody {\r\n  color: #FF0000;\r\n}\r\nh1,h2,h3 {\r\n  color: #000000;\r\n}")},
      {"white body colour is a colour",
       [](TVEKCanvasColorScheme& s) { s.BodyColor = 0xFFFFFFFF; },
       QStringLiteral("\r\nbody {\r\n  color: #FFFFFF;\r\n}\r\nh1,h2,h3 {\r\n  color: #000000;\r\n}")},
      {"weight 700 is normal, 1 bold",
       [](TVEKCanvasColorScheme& s) {
         // The weight is a choice and not a CSS number: 1 means bold, and 700 gives normal.
         s.BodyWeight = 700;
         s.HeadingWeight = 1;
       },
       QStringLiteral("\r\nbody {\r\n  font-weight: normal;\r\n}\r\nh1,h2,h3 {\r\n  font-weight: bold;\r\n}")},
      {"headings only",
       [](TVEKCanvasColorScheme& s) {
         s.HeadingFont = QStringLiteral("Arial");
         // Zero is a real size and gets a line, because unset is -1.
         s.HeadingSize = 0;
         // The alpha byte is dropped, so 0x8000FF00 is written as #00FF00.
         s.HeadingColor = 0x8000FF00;
         s.HeadingUppercase = true;
       },
       QStringLiteral("\r\nh1,h2,h3 {\r\n  font-family: Arial;\r\n  font-size: 0px;\r\n  color: #00FF00;\r\n"
                      "  text-transform: uppercase;\r\n}")},
      {"every body line in order",
       [](TVEKCanvasColorScheme& s) {
         s.BodyFont = QStringLiteral("Arial");
         s.BodySize = 12;
         s.BodyWeight = 1;
         s.BodyColor = 0xFF102030;
         s.BodyUppercase = true;
         s.HeadingColor = 0xFF0000FF;
       },
       QStringLiteral("\r\nbody {\r\n  font-family: Arial;\r\n  font-size: 12px;\r\n  font-weight: bold;\r\n"
                      "  color: #102030;\r\n  text-transform: uppercase;\r\n}\r\nh1,h2,h3 {\r\n  color: #0000FF;\r\n}")},
  };
  for (const Case& c : cases) {
    // A new scheme for each case, so values set by one case cannot show up in the next.
    TVEKCanvasColorScheme scheme;
    c.set(scheme);
    EXPECT_EQ(scheme.AddOnCSS(), c.expected) << c.name;
  }
}

TEST(ColorScheme, GetStyleset_Should_MatchExactClassOnly) {
  struct Case {
    const char* cls;
    int index;
  };
  // TVEKImage and TVEKSvgImage share set 3. Classes without a set of their own use set 0, even
  // those with a related name such as TVEKMarkerLine or TVEKStepCallout, so a new class gets set 0
  // unless it is mapped.
  const Case cases[] = {
      {"TVEKShape", 0},        {"TVEKLine", 1},         {"TVEKText", 2},
      {"TVEKImage", 3},        {"TVEKSvgImage", 3},     {"TVEKCalloutShape", 4},
      {"TVEKSpotlight", 5},    {"TVEKTable", 0},        {"TVEKStepCallout", 0},
      {"TVEKCurvedText", 0},   {"TVEKMarker", 0},       {"TVEKMarkerLine", 0},
      {"TVEKCursor", 0},       {"TVEKWebFrame", 0},     {"TVEKAudio", 0},
      {"TVEKFrame", 0},        {"TVEKGroup", 0},        {"TVEKLink", 0},
  };
  TVEKCanvas canvas(nullptr);
  TVEKCanvasColorScheme scheme;
  for (const Case& c : cases) {
    TVEKObject* o = TVEKObject::CreateObjectFromClassname(QLatin1String(c.cls), &canvas);
    ASSERT_NE(o, nullptr) << c.cls;
    EXPECT_EQ(int(o->StylesetKind()), c.index) << c.cls;
    // Comparing addresses shows that GetStyleset returns the scheme's own element and not a copy.
    EXPECT_EQ(&scheme.GetStyleset(o->StylesetKind()), &scheme.Stylesets[c.index]) << c.cls;
  }
}

TEST(ColorScheme, Create_Should_LeaveTextValuesUnset) {
  TVEKCanvasColorScheme scheme;
  EXPECT_EQ(scheme.BackgroundColor, 0xFFFFFFFFu);
  // Opaque white is 0xFFFFFFFF, which in 32 bits has the same pattern as -1. The text colours need
  // a wider type so that white and unset stay apart, as the white case above requires.
  EXPECT_EQ(scheme.BodyColor, -1);
  EXPECT_EQ(scheme.HeadingColor, -1);
  EXPECT_EQ(scheme.BodySize, -1);
  EXPECT_EQ(scheme.HeadingWeight, -1);
  EXPECT_TRUE(scheme.BackgroundCustomColors.isEmpty());
  for (const TVEKCanvasStyleset& s : scheme.Stylesets) {
    EXPECT_EQ(s.FillColor, 0xFFFFFFFFu);
    EXPECT_EQ(s.Kind, TBrushKind::None);
    EXPECT_EQ(s.Color, 0u);
    EXPECT_EQ(s.Thickness, 0.0f);
    EXPECT_EQ(s.Dash, TStrokeDash::Solid);
  }
}

TEST(ColorScheme, SetDefaultColorScheme_Should_SetStrokesAndKeepTheRest) {
  TVEKCanvasColorScheme scheme;
  // These values differ from the constructed ones, so the test can tell a field that is kept from
  // one that is reset to the same value.
  scheme.Stylesets[1].Dash = TStrokeDash::Dot;
  scheme.Stylesets[1].FillColor = 0xFF00FF00;
  scheme.Stylesets[2].Color = 0xFF123456;
  scheme.Stylesets[2].Thickness = 5;
  scheme.Name = QStringLiteral("Mine");
  scheme.BackgroundCustomColors = {0xFF010203};
  scheme.BodyFont = QStringLiteral("Arial");
  scheme.HeadingColor = 0xFF000000;
  scheme.BodyUppercase = true;
  scheme.BackgroundColor = 0xFF000000;

  SetDefaultColorScheme(scheme);

  struct Row {
    TAlphaColor fill;
    TBrushKind kind;
    TAlphaColor color;
    float thickness;
    TStrokeDash dash;
  };
  // Set 1 gets a new stroke kind, colour and thickness but keeps its Dot and green fill. Set 2 has
  // just its kind settled as None and keeps the colour and thickness given above. Set 5 also gets
  // a fill, black with alpha 0x80.
  const Row expected[6] = {
      {0xFFFFFFFF, TBrushKind::Solid, 0xFF000000, 1.0f, TStrokeDash::Solid},
      {0xFF00FF00, TBrushKind::Solid, 0xFF1E83FF, 2.0f, TStrokeDash::Dot},
      {0xFFFFFFFF, TBrushKind::None, 0xFF123456, 5.0f, TStrokeDash::Solid},
      {0xFFFFFFFF, TBrushKind::None, 0x00000000, 0.0f, TStrokeDash::Solid},
      {0xFFFFFFFF, TBrushKind::Solid, 0xFF000000, 1.0f, TStrokeDash::Solid},
      {0x80000000, TBrushKind::None, 0xFFFF0000, 1.0f, TStrokeDash::Solid},
  };
  for (int i = 0; i < 6; ++i) {
    const TVEKCanvasStyleset& s = scheme.Stylesets[i];
    EXPECT_EQ(s.FillColor, expected[i].fill) << i;
    EXPECT_EQ(s.Kind, expected[i].kind) << i;
    EXPECT_EQ(s.Color, expected[i].color) << i;
    EXPECT_EQ(s.Thickness, expected[i].thickness) << i;
    EXPECT_EQ(s.Dash, expected[i].dash) << i;
  }
  // The name and the custom colours belong to the user and survive, while text values and the
  // background go back to their constructed state.
  EXPECT_EQ(scheme.Name, QStringLiteral("Mine"));
  EXPECT_EQ(scheme.BackgroundCustomColors, QList<TAlphaColor>{0xFF010203});
  EXPECT_TRUE(scheme.BodyFont.isEmpty());
  EXPECT_EQ(scheme.HeadingColor, -1);
  EXPECT_FALSE(scheme.BodyUppercase);
  EXPECT_EQ(scheme.BackgroundColor, 0xFFFFFFFFu);
  // Empty CSS confirms in one step that no text value is left set.
  EXPECT_TRUE(scheme.AddOnCSS().isEmpty());
}

TEST(CanvasConfig, Create_Should_SetOnlyPageScaleAndSlidesPerPage) {
  TVEKCanvasConfig c;
  EXPECT_EQ(c.PageScale, 100);
  EXPECT_EQ(c.PDFSlidesPerPage, TPoint(1, 1));
  EXPECT_FALSE(c.Loop);
  // Construction leaves zero here and false for Loop; the 95 and the true checked in the next test
  // come from InitConfigDefaults, so a new config needs that call before its values are usable
  // defaults.
  EXPECT_EQ(c.JPEGQuality, 0);
  EXPECT_TRUE(c.MetaTitle.isEmpty());
  EXPECT_TRUE(c.HtmlSkinFile.isEmpty());
}

TEST(CanvasConfig, InitConfigDefaults_Should_ResetAllButLanguageAndPageFields) {
  TVEKCanvasConfig c;
  // The first three fields must survive the call. The others are set to something other than their
  // default, so that a reset which misses one of them is noticed.
  c.Language = QStringLiteral("de");
  c.PageScale = 50;
  c.PDFSlidesPerPage = TPoint(2, 3);
  c.MetaURL = QStringLiteral("https://example.org");
  c.HtmlOutputFile = QStringLiteral("out.html");
  c.CustomHeaderTags.Add(QStringLiteral("<meta>"));
  c.PlayerVariables.Add(QStringLiteral("a=b"));
  c.StartWith = TVEKCanvasConfig::TStartFrameType::AllObjects;
  c.ExportShadows = true;
  c.LastOutputFormat = 3;

  InitConfigDefaults(c);

  EXPECT_EQ(c.Language, QStringLiteral("de"));
  EXPECT_EQ(c.PageScale, 50);
  EXPECT_EQ(c.PDFSlidesPerPage, TPoint(2, 3));
  // The title and description are filled with sample text, while the address and file name are
  // emptied.
  EXPECT_EQ(c.MetaTitle, QStringLiteral("Presentation title"));
  EXPECT_EQ(c.MetaDescription, QStringLiteral("A short description of this file. When you share it on social "
                                              "media sites, this text will describe the link."));
  EXPECT_TRUE(c.MetaURL.isEmpty());
  EXPECT_TRUE(c.HtmlOutputFile.isEmpty());
  // The string lists are emptied, not added to, so calling the function again does not pile up
  // entries.
  EXPECT_EQ(c.CustomHeaderTags.Count(), 0);
  EXPECT_EQ(c.PlayerVariables.Count(), 0);
  EXPECT_EQ(c.StartWith, TVEKCanvasConfig::TStartFrameType::FirstFrame);
  EXPECT_TRUE(c.Loop);
  EXPECT_TRUE(c.EnableKeys);
  EXPECT_TRUE(c.PushHistory);
  EXPECT_FALSE(c.BackButtonUseHistory);
  EXPECT_TRUE(c.MaskViewport);
  EXPECT_FALSE(c.ExportShadows);
  EXPECT_FALSE(c.AutosizeOnSave);
  EXPECT_EQ(c.MaskViewportColor, 0u);
  EXPECT_EQ(c.DefaultAudioLevel, 100);
  EXPECT_EQ(c.DefaultGotoTime, 1.0f);
  EXPECT_EQ(c.DefaultStayTime, 4.0f);
  EXPECT_EQ(c.AutoPlayAfter, 0.0f);
  EXPECT_EQ(c.MaxImageSize, 2.0f);
  EXPECT_EQ(c.JPEGQuality, 95);
  EXPECT_EQ(c.LastOutputFormat, 0);
  EXPECT_EQ(c.HtmlSkinFile, QStringLiteral("default.xml"));
}

}  // namespace
