// Path text reading and writing, flattening and containment on an outline of many curves, and the
// absolute matrix of a deep control. The text reader also runs against a minimal reference reader of
// the same text; the ratio is printed at the end.

#include "platform/control.h"
#include "platform/path_data.h"

#include "reference_ratio.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Each step adds a 200 x 120 ellipse moved one unit right and down, and a 50 x 40 rounded
// rectangle moved one unit right, so the figures overlap heavily.
TPathData Outline(int ellipses) {
  TPathData p;
  for (int i = 0; i < ellipses; ++i) {
    p.AddEllipse(TRectF(float(i), float(i), float(i + 200), float(i + 120)));
    p.AddRectangle(TRectF(float(i), 0, float(i + 50), 40), 8, 8);
  }
  return p;
}

// --- Real path text ------------------------------------------------------------------------------------

struct TRandom {
  // A fixed seed gives the same sequence of numbers in every run, so timings of different runs can
  // be compared.
  uint32_t Seed = 20261215;
  uint32_t Next() {
    Seed = Seed * 1103515245u + 12345u;
    // The low bits of such a generator repeat after short periods, so the lowest eight are
    // dropped.
    return Seed >> 8;
  }
  // Gives 0 to n - 1; n must be above zero.
  int Below(int n) { return int(Next() % uint32_t(n)); }
  float Range(float lo, float hi) { return lo + (hi - lo) * float(Next() % 100000) / 100000.f; }
};

// What our shapes store: ellipses, rounded rectangles, polygons and freehand curves at fractional
// positions, some rotated, written by Data() (float coordinates printed with up to 15 digits).
QString ShapeText(TRandom& rnd) {
  TPathData p;
  const float x = rnd.Range(-50, 1800), y = rnd.Range(-50, 1000), w = rnd.Range(5, 400), h = rnd.Range(5, 300);
  switch (rnd.Below(4)) {
    case 0:
      p.AddEllipse(TRectF(x, y, x + w, y + h));
      break;
    case 1:
      p.AddRectangle(TRectF(x, y, x + w, y + h), rnd.Range(2, 20), rnd.Range(2, 20));
      break;
    case 2:
      p.MoveTo({x, y});
      // Adds 3 to 10 corners after the starting one.
      for (int i = 0, n = 3 + rnd.Below(8); i < n; ++i) p.LineTo({x + rnd.Range(0, w), y + rnd.Range(0, h)});
      p.ClosePath();
      break;
    default:
      p.MoveTo({x, y});
      for (int i = 0, n = 4 + rnd.Below(20); i < n; ++i) {
        // Offsets are taken from the end of the previous curve, so the line wanders in small
        // steps, as a freehand stroke does.
        const TPointF c = p.LastPoint();
        p.CurveTo(c + TPointF(rnd.Range(-9, 9), rnd.Range(-9, 9)), c + TPointF(rnd.Range(-9, 9), rnd.Range(-9, 9)),
                  c + TPointF(rnd.Range(-15, 15), rnd.Range(-15, 15)));
      }
  }
  if (rnd.Below(3) == 0) p.ApplyMatrix(TMatrix::CreateRotation(rnd.Range(-3, 3)));
  return p.Data();
}

// Path text as drawing programs and optimised SVG files write it: mostly relative commands, numbers of
// up to three decimals with no separator where the sign or a second point ends the previous one
// ("l-1.5.25"), implicit repetition, smooth and quadratic curves, arcs with packed flags.
class TSvgText {
 public:
  explicit TSvgText(TRandom& rnd) : FRnd(rnd) {}

  std::string Figure() {
    // FLastHadDot may stay set from the last figure; it has no effect, because the first number
    // follows a command and needs no separator.
    FText.clear();
    // Figures are strung together, so a lower-case m starts from wherever the previous figure
    // ended.
    Command(FRnd.Below(2) ? 'M' : 'm');
    Numbers(2, 0, 512);
    for (int i = 0, n = 4 + FRnd.Below(14); i < n; ++i) {
      // The limits below are running percentages: 34 in 100 are c, 12 s, 18 l, 10 h or v, 6 q, 6
      // arcs and 14 absolute. A k of 50 gives l.
      const int k = FRnd.Below(100);
      // One time in four c, s and l get two sets of numbers after one letter, which the reader
      // must treat as a repeated command.
      const int repeat = FRnd.Below(4) == 0 ? 2 : 1;
      if (k < 34) {
        Command('c');
        Numbers(6 * repeat, -20, 20);
      } else if (k < 46) {
        Command('s');
        Numbers(4 * repeat, -20, 20);
      } else if (k < 64) {
        Command('l');
        Numbers(2 * repeat, -30, 30);
      } else if (k < 74) {
        Command(FRnd.Below(2) ? 'h' : 'v');
        Numbers(1, -40, 40);
      } else if (k < 80) {
        Command('q');
        Numbers(4, -20, 20);
        if (FRnd.Below(2)) {
          // Follows q directly, so the reader has a quadratic control point to reflect.
          Command('t');
          Numbers(2, -20, 20);
        }
      } else if (k < 86) {
        Command(FRnd.Below(4) ? 'a' : 'A');
        const float r = FRnd.Range(1, 30);
        Number(r);
        Number(FRnd.Below(2) ? r : FRnd.Range(1, 30));
        Number(float(FRnd.Below(3) * 45));
        // Flags packed as minifiers write them ("0 1", "01", "1 0-5.5").
        FText += ' ';
        FText += char('0' + FRnd.Below(2));
        if (FRnd.Below(2)) FText += ' ';
        FText += char('0' + FRnd.Below(2));
        // A flag is one digit, so the next number may touch it: flags 0 and 1 followed by 12.3
        // give "0112.3".
        FAfterCommand = true;
        Number(FRnd.Range(-40, 40));
        Number(FRnd.Range(-40, 40));
      } else {
        const bool curve = FRnd.Below(2);
        Command(curve ? 'C' : 'L');
        Numbers(curve ? 6 : 2, 0, 512);
      }
    }
    if (FRnd.Below(3)) Command('z');
    return FText;
  }

 private:
  void Command(char c) {
    FText += c;
    FAfterCommand = true;
  }
  void Numbers(int n, float lo, float hi) {
    for (int i = 0; i < n; ++i) Number(FRnd.Range(lo, hi));
  }
  // Writes the shortest form and puts a separator only where the number would otherwise run into
  // the previous one.
  void Number(float v) {
    char buf[32];
    int n = std::snprintf(buf, sizeof buf, "%.*f", FRnd.Below(4), double(v));
    // Trailing zeros go only when there is a point, or 10 would become 1. With one, 1.500 becomes
    // 1.5 and 2.00 becomes 2.
    if (std::memchr(buf, '.', size_t(n))) {
      while (buf[n - 1] == '0') --n;
      if (buf[n - 1] == '.') --n;
    }
    std::string t(buf, size_t(n));
    // A small negative value printed without decimals, such as -0.2, comes out as "-0".
    if (t == "-0") t = "0";
    if (t.rfind("0.", 0) == 0) t.erase(0, 1);
    if (t.rfind("-0.", 0) == 0) t.erase(1, 1);
    // A minus sign always ends the previous number, a point only if that number already had one:
    // 1.5 and .25 may join as "1.5.25", but 3 and .25 would read as 3.25.
    const bool joins = t[0] == '-' || (t[0] == '.' && FLastHadDot);
    if (!FAfterCommand && !joins) FText += FRnd.Below(3) == 0 ? ',' : ' ';
    FText += t;
    FLastHadDot = t.find('.') != std::string::npos;
    FAfterCommand = false;
  }

  TRandom& FRnd;
  std::string FText;
  bool FAfterCommand = true;
  bool FLastHadDot = false;
};

// About `size` characters, half our shapes' text and half SVG path text, a figure of each in turn.
QString RealPathText(qsizetype size, bool withArcs = true) {
  // The generator starts anew on each call, so equal arguments give equal text.
  TRandom rnd;
  TSvgText svg(rnd);
  QString s;
  s.reserve(size + 4096);
  qsizetype shapes = 0, other = 0;
  while (s.size() < size) {
    // Balanced by characters written, not by figures, since the two kinds differ in length.
    if (shapes <= other) {
      const QString t = ShapeText(rnd);
      shapes += t.size();
      s += t;
    } else {
      std::string t = svg.Figure();
      // Drops the whole figure if it has an arc. The generator has moved on, so the next turn
      // tries a different one.
      if (!withArcs && t.find_first_of("aA") != std::string::npos) continue;
      other += qsizetype(t.size());
      s += QLatin1String(t.data(), qsizetype(t.size()));
      s += QLatin1Char(' ');
    }
  }
  return s;
}

// --- The reference -------------------------------------------------------------------------------------

// A minimal reader of the same syntax, to show what reading the text costs at least: no error handling,
// no range checks, and an arc is only a line to its end point (the reader under test turns it into
// curves). It reads from the UTF-16 text into a buffer reserved once.
class TReferenceReader {
 public:
  explicit TReferenceReader(std::vector<TPathPoint>& out) : FOut(out) {}

  void Read(const QString& text) {
    FOut.clear();
    // utf16() ends the text with a null, which the unchecked looks at *FP in Number() rely on at
    // the end of the input.
    FP = reinterpret_cast<const char16_t*>(text.utf16());
    FEnd = FP + text.size();
    char16_t cmd = 0;
    TPointF cur, start, lastCtrl;
    char16_t prev = 0;
    for (;;) {
      Skip();
      if (FP == FEnd) break;
      // Without a new letter the last command repeats, except that further pairs after a move are
      // lines: "M0 0 10 10" moves to 0,0 and draws to 10,10.
      if (IsLetter(*FP)) {
        cmd = *FP++;
      } else if (cmd == 'M') {
        cmd = 'L';
      } else if (cmd == 'm') {
        cmd = 'l';
      }
      // Lower-case letters have the higher codes and mean relative coordinates, measured from the
      // current point; absolute ones are measured from 0,0.
      const bool rel = cmd >= 'a';
      const TPointF o = rel ? cur : TPointF();
      const char16_t up = rel ? char16_t(cmd - 32) : cmd;
      switch (up) {
        case 'M':
          cur = start = o + Point();
          Add(TPathPointKind::MoveTo, cur);
          break;
        case 'L':
          cur = o + Point();
          Add(TPathPointKind::LineTo, cur);
          break;
        case 'H':
          cur.X = o.X + Number();
          Add(TPathPointKind::LineTo, cur);
          break;
        case 'V':
          cur.Y = o.Y + Number();
          Add(TPathPointKind::LineTo, cur);
          break;
        case 'C': {
          const TPointF c1 = o + Point(), c2 = o + Point();
          cur = o + Point();
          Curve(c1, c2, cur);
          lastCtrl = c2;
          break;
        }
        case 'S': {
          // The first control point mirrors the previous curve's second one about the current
          // point: at 10,0 with 8,3 before it, the result is 12,-3. After any other command it is
          // the current point itself.
          const TPointF c1 = prev == 'C' || prev == 'S' ? cur * 2 - lastCtrl : cur;
          const TPointF c2 = o + Point();
          cur = o + Point();
          Curve(c1, c2, cur);
          lastCtrl = c2;
          break;
        }
        case 'Q': {
          const TPointF q = o + Point(), e = o + Point();
          Quad(cur, q, e);
          // Keeps the quadratic point, not the cubic ones Quad() derives from it, because a
          // following T mirrors this one.
          lastCtrl = q;
          cur = e;
          break;
        }
        case 'T': {
          const TPointF q = prev == 'Q' || prev == 'T' ? cur * 2 - lastCtrl : cur;
          const TPointF e = o + Point();
          Quad(cur, q, e);
          lastCtrl = q;
          cur = e;
          break;
        }
        case 'A':
          // Radii and rotation are read only to move past them.
          Number();
          Number();
          Number();
          Flag();
          Flag();
          cur = o + Point();
          Add(TPathPointKind::LineTo, cur);
          break;
        case 'Z':
          Add(TPathPointKind::Close, start);
          // A relative command after the close starts from the figure's first point.
          cur = start;
          break;
      }
      prev = up;
    }
  }

 private:
  // Setting bit 32 folds upper case to lower. The letter e is left out because it belongs to a
  // number's exponent.
  static bool IsLetter(char16_t c) { return (c | 32) >= 'a' && (c | 32) <= 'z' && c != 'e' && c != 'E'; }
  void Add(TPathPointKind k, const TPointF& p) { FOut.push_back({k, p}); }
  void Curve(const TPointF& c1, const TPointF& c2, const TPointF& e) {
    Add(TPathPointKind::CurveTo, c1);
    Add(TPathPointKind::CurveTo, c2);
    Add(TPathPointKind::CurveTo, e);
  }
  void Quad(const TPointF& cur, const TPointF& q, const TPointF& e) {
    // Raises the quadratic curve to an equal cubic: from 0,0 through control 3,3 to 6,0 the cubic
    // control points are 2,2 and 4,2.
    Curve(cur + (q - cur) * (2.f / 3), e + (q - e) * (2.f / 3), e);
  }
  void Skip() {
    while (FP != FEnd && (*FP == ' ' || *FP == ',' || *FP == '\t' || *FP == '\r' || *FP == '\n')) ++FP;
  }
  float Number() {
    Skip();
    char buf[64];
    int n = 0;
    if (*FP == '-' || *FP == '+') buf[n++] = char(*FP++);
    bool dot = false;
    // A second point ends the number, so "1.5.25" reads as 1.5 and then .25. Stopping at 60
    // characters leaves room in the buffer for the exponent's letter and sign.
    while (FP != FEnd && n < 60 && ((*FP >= '0' && *FP <= '9') || (*FP == '.' && !dot))) {
      dot |= *FP == '.';
      buf[n++] = char(*FP++);
    }
    if (FP != FEnd && (*FP == 'e' || *FP == 'E')) {
      buf[n++] = char(*FP++);
      if (*FP == '-' || *FP == '+') buf[n++] = char(*FP++);
      while (FP != FEnd && n < 60 && *FP >= '0' && *FP <= '9') buf[n++] = char(*FP++);
    }
    // std::from_chars does not accept a leading plus sign.
    const char* b = buf[0] == '+' ? buf + 1 : buf;
    double v = 0;
    std::from_chars(b, buf + n, v);
    return float(v);
  }
  TPointF Point() {
    // Read into a variable first: the order in which function arguments are evaluated is not
    // fixed, and x stands first in the text.
    const float x = Number();
    return TPointF(x, Number());
  }
  bool Flag() {
    Skip();
    // Takes exactly one character, so packed flags such as "01" are read as two.
    return *FP++ == '1';
  }

  std::vector<TPathPoint>& FOut;
  const char16_t* FP = nullptr;
  const char16_t* FEnd = nullptr;
};

constexpr qsizetype kMegabyte = 1 << 20;

const QString& MegabyteOfPathText() {
  // Built and checked once, on first use; both callers fetch it before their timing starts.
  static const QString text = [] {
    const QString t = RealPathText(kMegabyte);
    // The reference must read the same points wherever it does the same work: on text without arcs.
    const QString noArcs = RealPathText(kMegabyte / 8, false);
    TPathData ours;
    ours.SetData(noArcs);
    std::vector<TPathPoint> ref;
    TReferenceReader(ref).Read(noArcs);
    // A ratio against a reader that does different work would mean nothing, so the run ends here.
    if (ref != ours.PointList()) {
      std::fprintf(stderr, "the reference reader reads other points than TPathData\n");
      std::abort();
    }
    return t;
  }();
  return text;
}

void BM_PathTextRead(benchmark::State& state) {
  const QString text = Outline(int(state.range(0))).Data();
  for (auto _ : state) {
    TPathData p;
    p.SetData(text);
    benchmark::DoNotOptimize(p.Count());
  }
  // Counts one byte per character, although a QString stores two.
  state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}
BENCHMARK(BM_PathTextRead)->Arg(100)->Arg(1000);

// A megabyte of real path text, read by TPathData alone and against the reference.
void BM_RealPathTextRead(benchmark::State& state) {
  const QString& text = MegabyteOfPathText();
  for (auto _ : state) {
    TPathData p;
    p.SetData(text);
    benchmark::DoNotOptimize(p.Count());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}
BENCHMARK(BM_RealPathTextRead)->Unit(benchmark::kMillisecond);

void BM_RealPathTextReadVsReference(benchmark::State& state) {
  const QString& text = MegabyteOfPathText();
  std::vector<TPathPoint> points;
  // A point takes at least one character of this text, so the buffer never grows during the timed
  // reads; clear() keeps its capacity.
  points.reserve(size_t(text.size()));
  TReferenceReader reader(points);
  zbbench::TimeAgainstReference(
      state, [] {},
      [&] {
        TPathData p;
        p.SetData(text);
        benchmark::DoNotOptimize(p.Count());
      },
      [&] {
        reader.Read(text);
        benchmark::DoNotOptimize(points.data());
      });
}
BENCHMARK(BM_RealPathTextReadVsReference)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PathTextWrite(benchmark::State& state) {
  const TPathData p = Outline(int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(p.Data());
}
BENCHMARK(BM_PathTextWrite)->Arg(100)->Arg(1000);

void BM_Flatten(benchmark::State& state) {
  const TPathData p = Outline(int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(p.Flattened(0.25f).Count());
}
BENCHMARK(BM_Flatten)->Arg(100);

void BM_Contains(benchmark::State& state) {
  const TPathData p = Outline(int(state.range(0)));
  // The point lies inside the first ellipse, centred at 100,60, and below all the rectangles,
  // which end at y = 40.
  for (auto _ : state) benchmark::DoNotOptimize(p.Contains(TPointF(60, 60)));
}
BENCHMARK(BM_Contains)->Arg(10)->Arg(100);

void BM_AbsoluteMatrixDepth(benchmark::State& state) {
  TControl root;
  TControl* leaf = &root;
  // Builds a chain of nested controls, each shifted and turned by a different angle, so mapping a
  // point of the leaf involves every level above it.
  for (int i = 0; i < state.range(0); ++i) {
    auto* c = new TControl();
    c->SetParent(leaf);
    c->SetBounds(1, 1, 100, 100);
    c->SetRotationAngle(float(i));
    leaf = c;
  }
  for (auto _ : state) benchmark::DoNotOptimize(leaf->LocalToAbsolute(TPointF(5, 5)));
}
BENCHMARK(BM_AbsoluteMatrixDepth)->Arg(4)->Arg(16);

}  // namespace

int main(int argc, char** argv) { return zbbench::RunWithRatios(argc, argv); }
