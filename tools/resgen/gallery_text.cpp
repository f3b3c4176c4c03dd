// Callouts (following the document's colour scheme), numbered steps (each form with its numbering, then
// styled numbers of the custom form) and curved texts.

#include "engine/model/callout.h"
#include "engine/model/curved_text.h"
#include "tools/resgen/gallery_parts.h"

namespace gallery {
namespace {

// Fills the gallery's text groups: callouts with a placeholder word, step numbers in several
// forms, and texts laid along curves. Each group starts a row, walks a local table and numbers its
// objects with a counter padded to two digits, so that name order matches table order. The
// callouts and curved texts get their wording as small HTML bodies, while the steps get a value
// and a plain text format. Text goes into the HTML unescaped, so a table entry with markup
// characters would be read as markup.
QString Paragraph(const QString& Text) {
  return QStringLiteral("<body><p style=\"text-align:center\">%1</p></body>").arg(Text);
}

}  // namespace

void AddCallouts(TBuilder& B) {
  B.NewRow();
  const QString cloud = QStringLiteral(
      "M30,60 C0,60 0,20 30,22 C35,0 70,0 80,15 C95,0 130,5 128,30 C155,35 150,75 120,72 C110,95 70,95 60,80 "
      "C45,95 10,90 30,60 Z");
  struct TRow {
    // A raw pointer that goes to a single callout and is not freed here. Null means a callout
    // without a body, which leaves its text and pointer.
    TShape* Body;
    std::vector<TPointF> Pointers;
  };
  const TRow rows[] = {
      {new TRectangle(), {TPointF(40, 150)}},
      {RoundRect(18), {TPointF(170, 150)}},
      {new TEllipse(), {TPointF(30, 150)}},
      {FreePath(cloud), {TPointF(20, 160)}},
      {nullptr, {TPointF(-20, 130)}},
      {RoundRect(18), {TPointF(150, -50)}},
  };
  int n = 0;
  for (const TRow& r : rows) {
    // The width of 2 with a zero as filler gives Callout01; the counter goes up before use, so
    // names start at 1.
    auto* c = B.Add<TVEKCalloutShape>(QStringLiteral("Callout%1").arg(++n, 2, 10, QLatin1Char('0')), 180, 100);
    c->SetShape(r.Body);
    c->SetHTML(Paragraph(QStringLiteral("Text")));
    FollowScheme(*c);
    // Comes after FollowScheme, so that switching off the fill is the last word on it for the
    // callout without a body.
    if (!r.Body) c->SetFillType(TVEKCustomShape::TFillType::None);
    // The index in the list is the number of the pointer. The points lie outside the 180 by 100
    // size, such as 40,150 below it or 150,-50 above it.
    for (size_t i = 0; i < r.Pointers.size(); ++i) c->SetPointerPoint(Integer(i), r.Pointers[i]);
  }
}

void AddSteps(TBuilder& B) {
  B.NewRow();
  using T = TVEKStepCallout::TStepType;
  using N = TVEKStepCallout::TStepNumbering;
  constexpr Single size = 48;
  struct TForm {
    T Type;
    // An Edge of 0 means no outline, so 0 cannot be used as an outline colour.
    TAlphaColor Fill, Edge, Text;
  };
  // Each form in the arabic, upper-case and lower-case numbering, in the order of the step pictures.
  const TForm forms[] = {
      {T::StepDrop, 0xFFE0302A, 0, 0xFFFFFFFF},
      {T::StepDropEye, 0xFF1F6FD0, 0, 0xFF000000},
      {T::StepCircle, 0xFF2E9E44, 0xFF1B6B2B, 0xFFFFFFFF},
      {T::StepRect, 0xFFF08A00, 0xFFA85E00, 0xFFFFFFFF},
  };
  int n = 0;
  // Shared by both loops, so the count runs on: four forms in three numberings take Step01 to
  // Step12, and the custom styles start at Step13. Every step has the value 1, so the three steps
  // of a form differ only in their numbering.
  const auto add = [&](T type) {
    auto* s = B.Add<TVEKStepCallout>(QStringLiteral("Step%1").arg(++n, 2, 10, QLatin1Char('0')), size, size);
    s->SetStepType(type);
    s->SetValue(1);
    return s;
  };
  for (const TForm& f : forms)
    for (N numbering : {N::StepArabic, N::StepUpperAlpha, N::StepLowerAlpha}) {
      TVEKStepCallout* s = add(f.Type);
      s->SetNumberingType(numbering);
      TVEKTextFormat format;
      // Clears the format before a few fields are filled in, so that the others do not depend on
      // what a fresh local variable holds.
      ClearTextFormat(format);
      format.FontName = QStringLiteral("DejaVu Sans");
      format.FontSize = 26;
      format.bold = 1;
      format.Align = 1;
      // The colour is an unsigned value, so widening it keeps it positive: 0xFFFFFFFF becomes
      // 4294967295, not -1.
      format.Color = Int64(f.Text);
      s->SetPlainTextFormat(format);
      OwnFill(*s, f.Fill);
      if (f.Edge)
        OwnStroke(*s, f.Edge, 2);
      else
        s->Stroke()->SetKind(TBrushKind::None);
      // Drops point down to the right, one of the tip positions a drop snaps to.
      if (f.Type == T::StepDrop || f.Type == T::StepDropEye) s->SetPointerPoint(0, TPointF(48.5f, 48.5f));
    }

  // The custom form has no outline: the number itself is the mark.
  struct TStyle {
    const char* Font;
    bool Bold, Italic;
    TAlphaColor Color;
    TAlphaColor Box;  // 0: no fill
  };
  const TStyle styles[] = {
      {"DejaVu Sans", true, false, 0xFFE0302A, 0},      {"DejaVu Sans", true, false, 0xFF1F6FD0, 0},
      {"DejaVu Sans", true, false, 0xFF2E9E44, 0},      {"DejaVu Sans", true, false, 0xFFF08A00, 0},
      {"Liberation Serif", true, true, 0xFFE0302A, 0},      {"Liberation Serif", true, true, 0xFF1F6FD0, 0},
      {"Liberation Serif", true, true, 0xFF2E9E44, 0},      {"Liberation Serif", true, true, 0xFF8E44C8, 0},
      {"DejaVu Sans", true, false, 0xFFFFFFFF, 0xFFE0302A}, {"DejaVu Sans", true, false, 0xFFFFFFFF, 0xFF1F6FD0},
      {"DejaVu Sans", true, false, 0xFF000000, 0xFFFFD60A}, {"DejaVu Sans", true, false, 0xFFFFFFFF, 0xFF303030},
  };
  for (const TStyle& st : styles) {
    TVEKStepCallout* s = add(T::StepCustom);
    TVEKTextFormat format;
    ClearTextFormat(format);
    format.FontName = QString::fromLatin1(st.Font);
    // A number without a box has nothing else to show, so it is set larger, 36 instead of 26.
    format.FontSize = st.Box ? 26 : 36;
    format.bold = st.Bold ? 1 : 0;
    format.italic = st.Italic ? 1 : 0;
    format.Align = 1;
    format.Color = Int64(st.Color);
    s->SetPlainTextFormat(format);
    // Taken off for every custom step, boxed or not. Without a box the fill goes as well, and only
    // the digits remain.
    s->Stroke()->SetKind(TBrushKind::None);
    if (st.Box)
      OwnFill(*s, st.Box);
    else
      s->SetFillType(TVEKCustomShape::TFillType::None);
  }
}

void AddCurvedTexts(TBuilder& B) {
  B.NewRow();
  struct TRow {
    // An open path that the text follows from its start to its end, so the drawing direction
    // matters. The full circle starts at the bottom and runs clockwise in two half arcs, as one
    // arc back to its own start would draw nothing.
    QString Curve;
    Single W, H;
    const char* Text;
    const char* Font;
    int Size;
    bool Bold, Italic;
    TAlphaColor Color;
  };
  const TRow rows[] = {
      {QStringLiteral("M0,100 C20,0 80,0 100,100"), 220, 70, "Curved text", "DejaVu Sans", 30, true, false, 0xFF1F6FD0},
      {QStringLiteral("M0,0 C20,100 80,100 100,0"), 220, 70, "Curved text", "DejaVu Sans", 30, true, false, 0xFFE0302A},
      {QStringLiteral("M0,100 Q50,0 100,100"), 220, 50, "Text on a curve", "DejaVu Sans", 28, false, false, 0xFF2E9E44},
      {QStringLiteral("M0,0 Q50,100 100,0"), 220, 50, "Text on a curve", "DejaVu Sans", 28, false, false, 0xFF8E44C8},
      {QStringLiteral("M0,50 C25,0 25,0 50,50 S75,100 100,50"), 240, 60, "Making waves", "Liberation Serif", 24, false, true,
       0xFF1F6FD0},
      {QStringLiteral("M0,50 C25,100 25,100 50,50 S75,0 100,50"), 240, 60, "Making waves", "Liberation Serif", 24, false,
       true, 0xFFF08A00},
      {QStringLiteral("M0,100 L100,0"), 200, 60, "Going up", "DejaVu Sans", 30, true, false, 0xFF2E9E44},
      {QStringLiteral("M0,0 L100,100"), 200, 60, "Going down", "DejaVu Sans", 30, true, false, 0xFFE0302A},
      {QStringLiteral("M0,100 A50,50 0 0 1 100,100"), 180, 90, "Round the top", "DejaVu Sans", 22, false, false,
       0xFF1F6FD0},
      {QStringLiteral("M0,0 A50,50 0 0 0 100,0"), 180, 90, "Round the bottom", "DejaVu Sans", 22, false, false,
       0xFF8E44C8},
      {QStringLiteral("M50,100 A50,50 0 0 1 50,0 A50,50 0 0 1 50,100"), 150, 150, "All the way round the circle",
       "DejaVu Sans", 22, true, false, 0xFFE0302A},
      {QStringLiteral("M0,100 C40,100 60,0 100,0"), 220, 70, "Rising curve", "Liberation Serif", 24, true, false,
       0xFF2E9E44},
      {QStringLiteral("M0,0 C40,0 60,100 100,100"), 220, 70, "Falling curve", "Liberation Serif", 24, true, false,
       0xFFF08A00},
      {QStringLiteral("M0,0 C0,100 100,100 100,0"), 200, 70, "In a bowl", "DejaVu Sans", 30, false, true, 0xFF1F6FD0},
      {QStringLiteral("M0,100 C0,0 100,0 100,100"), 200, 70, "Under an arch", "DejaVu Sans", 24, false, true,
       0xFFE0302A},
      {QStringLiteral("M0,60 C30,100 70,0 100,40"), 240, 50, "A gentle wave", "Liberation Serif", 22, false, false,
       0xFF8E44C8},
      {QStringLiteral("M0,0 A100,100 0 0 0 100,100"), 140, 140, "Quarter turn", "DejaVu Sans", 22, true, false,
       0xFF2E9E44},
      {QStringLiteral("M0,100 A100,100 0 0 1 100,0"), 140, 140, "Quarter turn", "DejaVu Sans", 22, true, false,
       0xFF1F6FD0},
      {QStringLiteral("M0,70 C20,0 40,0 50,50 C60,100 80,100 100,30"), 260, 70, "Up and over and down", "DejaVu Sans",
       20, false, false, 0xFFF08A00},
      {QStringLiteral("M0,100 C30,60 70,60 100,100"), 220, 40, "A soft smile", "Liberation Serif", 24, true, true,
       0xFF8E44C8},
  };
  int n = 0;
  for (const TRow& r : rows) {
    auto* t = B.Add<TVEKCurvedText>(QStringLiteral("cText%1").arg(++n, 2, 10, QLatin1Char('0')), r.W, r.H);
    t->SetShape(FreePath(r.Curve));
    // The font name stands in single quotes because the whole style goes into an attribute in
    // double quotes. The mask drops the alpha byte, and the six padded hex digits keep leading
    // zeros: 0xFF1F6FD0 becomes 1f6fd0.
    QString style = QStringLiteral("text-align:center;font-family:'%1';font-size:%2px;color:#%3")
                        .arg(QString::fromLatin1(r.Font))
                        .arg(r.Size)
                        .arg(r.Color & 0xFFFFFF, 6, 16, QLatin1Char('0'));
    QString text = QString::fromLatin1(r.Text);
    if (r.Bold) text = QStringLiteral("<b>") + text + QStringLiteral("</b>");
    // Wraps the result of the line before, so a text that is both comes out with the bold tags
    // inside the italic ones.
    if (r.Italic) text = QStringLiteral("<i>") + text + QStringLiteral("</i>");
    // Both values go in with one call to arg, so a percent sign followed by a digit in the style
    // or the text is not taken for another placeholder.
    t->SetHTML(QStringLiteral("<body><p style=\"%1\">%2</p></body>").arg(style, text));
  }
}

}  // namespace gallery
