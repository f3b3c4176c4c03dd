// The HTML panel against a browser: every fragment is laid out and painted by our panel and by headless
// Chromium at the same width with the same fonts, inside a positioned box as the exported page places
// the text of an object. Compared: each laid-out line of every text (top and bottom within 2 px, the
// extent of its glyphs within 3 px), the height of the whole, and the colour at chosen points. Pictures
// of both sides are written to the build folder (html_reference/).

#include "platform/html/html_layout.h"
#include "platform/html/html_panel.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cmath>
#include <map>

namespace {

// Both sides get this one sheet: the panel through its Styles, the browser through the page's
// style element. It is what makes a fragment without styles of its own comparable, at 36 px Arial.
// The zero margin and padding keep the body from shifting the panel's text against the browser's,
// which is measured from the corner of the fragment's box. It is decoded as Latin-1 in both
// places, so a character outside that set would come out wrong.
const char kBaseSheet[] =
    "body {\r\n  font-family: Arial,sans-serif;\r\n  font-size: 36px;\r\n  margin: 0;\r\n  padding: 0;\r\n}\r\n";

// A pixel whose colour is compared, counted from the fragment's top left corner. It has to lie
// inside the pictures the test makes, which are Width + 20 wide and at least 30 high, because
// QImage::pixel gives no defined colour outside the image.
struct TProbe {
  int X, Y;
};

struct TFragment {
  // Also the file name of the saved picture, so two fragments with the same name would overwrite
  // each other's PNG.
  const char* Name;
  // In CSS pixels, for the panel and the browser's box alike. The crop of the screenshot is 20
  // wider and starts 10 into a slot of 560, so a fragment wider than 530 would take in part of its
  // neighbour.
  int Width;
  QString Html;  // the body's content
  std::vector<TProbe> Probes;
  // A reason here does not skip the comparison. The fragment is still measured and still counts as
  // matched when nothing differs; only a difference is then printed as known and does not fail the
  // test.
  const char* KnownDifference = nullptr;  // why it may differ; nothing: it must match
};

// A data address carries the picture inside the HTML, so neither side has to load a file for it.
// The 4 × 4 pixels are all red, so stretching it to the size an img element asks for brings in no
// other colour.
QString RedPng() {
  QImage img(4, 4, QImage::Format_RGB32);
  img.fill(QColor(255, 0, 0));
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "PNG");
  return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

// The cell width is a whole percentage: 3 columns give 100 / 3 = 33.3, written as 33%, so the
// three cells ask for 99% and the layout has to share out the rest. cols must not be 0, since it
// divides.
QString ProductTable(int rows, int cols) {
  // what the editor's insert-table command writes
  QString cell = QStringLiteral("vertical-align:top;border:1px solid #000000;border-collapse:collapse;width:%1%")
                     .arg(int(std::nearbyint(100.0 / cols)));
  QString s = QStringLiteral("<table style=\"width:100%;border:1px solid #000000;border-collapse:collapse\">");
  for (int r = 0; r < rows; ++r) {
    s += QStringLiteral("<tr>");
    // Only the cell in the second row and second column holds real text, so one row can grow by
    // wrapping. The others hold a no-break space, which keeps a line of text in the cell where an
    // ordinary blank would collapse. A table with one row or one column has no such cell.
    for (int c = 0; c < cols; ++c)
      s += QStringLiteral("<td style=\"%1\"><p style=\"font-family:Arial,sans-serif;font-size:20px\">%2</p></td>")
               .arg(cell, r == 1 && c == 1 ? QStringLiteral("Cell text that wraps") : QStringLiteral("&nbsp;"));
    s += QStringLiteral("</tr>");
  }
  return s + QStringLiteral("</table>");
}

// The position in this list is the fragment's identity: it chooses the slot on the page, the
// number in the script's output and the panel it is compared with. A new entry needs nothing else,
// as long as it fits its slot.
std::vector<TFragment> Fragments() {
  const QString red = RedPng();
  // Probes are placed on the part whose colour matters. In div_border_padding the box is 400 wide
  // with a 4 px border and 20 px of side padding: x = 2 falls on the left border, x = 12 in the
  // padding and x = 398 on the right border.
  return {
    {"paragraph", 400, QStringLiteral("<p>Hello world, this is a paragraph that wraps over more than one line.</p>"), {}},
    {"default_text", 300, QStringLiteral("<p style=\"text-align:center\">&nbsp;</p>"), {}},
    {"centred_right", 400,
     QStringLiteral("<p style=\"text-align:center\">Centred text</p><p style=\"text-align:right\">Right</p>"), {}},
    {"sizes", 400, QStringLiteral("<p style=\"font-size:16px\">Small text in a paragraph</p><p>Large</p>"), {}},
    {"author_margin_first", 400,
     QStringLiteral("<p style=\"margin-top:20px;margin-bottom:5px\">First</p><p style=\"margin-top:0\">Second</p>"), {}},
    {"headings", 500, QStringLiteral("<h1>Title</h1><h2>Subtitle</h2><h3>Third level</h3><p>Text</p>"), {}},
    {"inline_styles", 500,
     QStringLiteral("<p>Plain <b>bold</b> <i>italic</i> <u>under</u> "
                    "<span style=\"color:#FF0000;font-size:20px\">red small</span> end</p>"),
     {}},
    {"line_height_number", 400,
     QStringLiteral("<p style=\"line-height:1.5\">Line height as a number wraps onto lines</p>"
                    "<div style=\"line-height:1.2;font-size:20px\"><p style=\"font-size:30px\">Inherited number</p></div>"),
     {}},
    {"line_height_percent", 400,
     QStringLiteral("<div style=\"line-height:150%;font-size:20px\"><p style=\"font-size:36px\">Percentage is a "
                    "length for children</p></div>"),
     {}},
    {"line_through", 500,
     QStringLiteral("<p><s>struck</s> <del>deleted</del> <span style=\"text-decoration:line-through\">css</span></p>"), {}},
    {"sub_sup", 500,
     QStringLiteral("<p>H<sub>2</sub>O and x<sup>2</sup> and <span style=\"vertical-align:super\">up</span></p>"), {}},
    {"font_size_attr", 500,
     QStringLiteral("<p><font size=\"2\">small</font> <font size=\"5\">large</font> <font size=\"+2\">plus</font></p>"), {}},
    {"text_indent", 400, QStringLiteral("<p style=\"text-indent:40px\">Indented first line of a wrapping paragraph</p>"), {}},
    {"spacing", 500,
     QStringLiteral("<p style=\"letter-spacing:3px\">Spaced letters</p><p style=\"word-spacing:12px\">Spaced words "
                    "here</p>"),
     {}},
    {"transform", 500,
     QStringLiteral("<p style=\"text-transform:uppercase\">upper case</p><p style=\"text-transform:capitalize\">"
                    "capital words</p><p style=\"font-variant:small-caps\">Small Caps</p>"),
     {}},
    {"light_weight", 500,
     QStringLiteral("<p style=\"font-family:'DejaVu Sans';font-weight:300\">Light weight</p>"
                    "<p style=\"font-family:'DejaVu Sans'\">Regular weight</p>"),
     {}},
    {"long_word", 300,
     QStringLiteral("<p>Averyveryverylongwordwithoutbreaks here</p>"
                    "<p style=\"overflow-wrap:break-word\">Averyveryverylongwordwithoutbreaks here</p>"),
     {}},
    {"inline_box", 500,
     QStringLiteral("<p>Before <span style=\"border:2px solid #0000FF;padding:0 8px;background:#FFFF00\">boxed</span> "
                    "after</p>"),
     {{148, 40}}},
    {"div_border_padding", 400,
     QStringLiteral("<div style=\"border:4px solid #FF0000;padding:10px 20px\">Inside a div</div><p>After</p>"),
     {{2, 20}, {12, 20}, {398, 30}}},
    {"hr", 400, QStringLiteral("<p>Above</p><hr><p>Below</p>"), {}},
    {"bevel_shades", 400,
     QStringLiteral("<hr style=\"margin:0;border-width:6px\"><table border=\"8\" cellspacing=\"0\" "
                    "style=\"margin-top:10px\"><tr><td style=\"width:100px;height:40px;border-width:6px\">x</td>"
                    "</tr></table>"),
     {{50, 2}, {50, 9}, {50, 25}, {50, 32}, {50, 80}, {50, 88}, {3, 50}, {11, 50}}},
    {"line_height_zero", 400,
     QStringLiteral("<p style=\"line-height:0;margin:0\">first</p><p style=\"margin:0\">second</p>"), {}},
    {"long_address", 300, QStringLiteral("<p>see https://example.com/a/very/long/path/to/a/page.html</p>"), {}},
    {"image", 400,
     QStringLiteral("<p>Picture <img src=\"%1\" width=\"40\" height=\"30\"> after</p>").arg(red), {}},
    {"list_ul", 400, QStringLiteral("<ul><li>One</li><li>Two items</li></ul>"), {}},
    {"list_ol", 400,
     QStringLiteral("<ol start=\"3\"><li>three</li><li value=\"7\">seven</li><li>eight</li></ol>"
                    "<ol type=\"i\"><li>roman</li><li>two</li></ol>"),
     {}},
    {"list_engine_css", 400,
     QStringLiteral("<ul style=\"padding-left:0;margin-left:0.9em;color:#008000\"><li>Engine list</li></ul>"), {{9, 57}}},
    {"invalid_values", 400,
     QStringLiteral("<style>p.x { color: #0000FF } p.x { color: nonsense }</style>"
                    "<p class=\"x\" style=\"font-size:20px\">blue</p><p style=\"color:#FF0000;color:bogus;font-size:20px\">"
                    "red</p>"),
     {}},
    {"calc_colors", 400,
     QStringLiteral("<p style=\"padding-left:calc(10px + 1em);color:rebeccapurple;font-size:20px\">calc padding</p>"
                    "<div style=\"padding-left:10%;font-size:20px\">percent padding</div>"),
     {}},
    {"background_inherit", 400,
     QStringLiteral("<div style=\"background:#00FF00\"><p style=\"background:inherit;margin:0;font-size:20px\">"
                    "inherit</p></div>"),
     {{300, 10}}},
    {"product_table", 450, ProductTable(3, 3), {}},
    {"table_background", 400,
     QStringLiteral("<table style=\"width:100%;border-collapse:collapse;background:#FFFF00;border:1px solid #000000\">"
                    "<tr><td style=\"border:1px solid #000000\">a</td><td style=\"border:1px solid #000000\">b</td></tr>"
                    "</table>"),
     {{300, 20}, {100, 20}}},
    {"table_background_alpha", 400,
     QStringLiteral("<table style=\"width:100%;border-collapse:collapse;background:rgba(255,0,0,0.5)\">"
                    "<tr><td>a</td><td>b</td></tr></table>"),
     {{300, 20}}},
    {"table_gradient", 400,
     QStringLiteral("<table style=\"width:100%;border-collapse:collapse;background-image:linear-gradient(to right,"
                    "#FF0000,#0000FF)\"><tr><td>a</td><td style=\"background-image:radial-gradient(at center,"
                    "#00FF00,#000000)\">b</td></tr></table>"),
     {{150, 20}, {190, 40}, {300, 21}}},
    {"table_border_attr", 400,
     QStringLiteral("<table border=\"1\" cellspacing=\"0\"><tr><td>a</td><td>b</td></tr></table>"
                    "<table border=\"1\" cellspacing=\"4\"><tr><td>c</td><td>d</td></tr></table>"),
     {}},
    {"table_css_border", 400,
     QStringLiteral("<table style=\"border:2px solid #FF0000\"><tr><td>x</td><td>y</td></tr></table>"), {}},
    {"table_heights", 400,
     QStringLiteral("<table style=\"border-collapse:collapse\"><tr style=\"height:60px\"><td style=\"border:1px "
                    "solid #000000\">tall</td></tr><tr><td height=\"50\" style=\"border:1px solid #000000\">td</td>"
                    "</tr></table>"),
     {}},
    {"table_auto_columns", 500,
     QStringLiteral("<table style=\"width:100%\"><tr><td>short</td><td>a much longer cell</td></tr></table>"
                    "<table><tr><td>shrinks</td><td>to fit</td></tr></table>"),
     {}},
    {"paragraphs_around_table", 400,
     QStringLiteral("<p>Before</p><table style=\"border-collapse:collapse;border:1px solid #000000\"><tr><td "
                    "style=\"border:1px solid #000000\">cell</td></tr></table><p>After</p>"),
     {}},
    {"numbering_table", 400,
     QStringLiteral("<table width=\"100%\" border=\"1\" cellspacing=\"0\"><tr><td width=\"30\"><span "
                    "style=\"color:#FF0000;font-size:150%\">1</span></td><td>Step one</td></tr>\r\n</table>"),
     {}},
    {"nested_table", 400,
     QStringLiteral("<table style=\"width:100%;border-collapse:collapse\"><tr><td style=\"border:1px solid #000000\">"
                    "<table style=\"width:100%;border-collapse:collapse\"><tr><td style=\"border:1px solid #000000\">"
                    "inner</td><td>two</td></tr></table></td><td>outer</td></tr></table>"),
     {}},
    {"pre", 500, QStringLiteral("<pre>line one\n  indented</pre><p style=\"white-space:pre-wrap\">keep   blanks</p>"), {}},
    {"justify_breaks", 400,
     QStringLiteral("<p style=\"text-align:justify\">Justified text spreads its words over the whole width of "
                    "each line but the last</p><p>one<br>two<br><br>four</p>"),
     {}},
    {"spans_and_heads", 450,
     QStringLiteral("<table border=\"1\" cellpadding=\"6\"><tr><th>Head</th><th>Second</th></tr><tr><td rowspan=\"2\" "
                    "bgcolor=\"#00FF00\">tall</td><td>x</td></tr><tr><td valign=\"bottom\">y</td></tr>"
                    "<tr><td colspan=\"2\" align=\"right\">wide</td></tr></table>"),
     {}},
    {"nested_lists", 450,
     QStringLiteral("<ul><li>outer<ul><li>inner</li><li>second</li></ul></li><li>back</li></ul>"
                    "<blockquote>quoted text</blockquote>"),
     {}},
    {"inline_block", 450,
     QStringLiteral("<p>a <span style=\"display:inline-block;width:80px;height:30px;background:#0000FF\"></span> "
                    "b <span style=\"display:inline-block;border:2px solid #FF0000\">box</span> c</p>"),
     {{60, 60}}},
    {"decorations", 450,
     QStringLiteral("<p style=\"font-size:48px\"><u>under</u> <s>strike</s></p>"
                    "<hr style=\"border:2px solid #FF0000\"><p>end</p>"),
     {}},
    {"mixed_sizes", 500,
     QStringLiteral("<p>Big <span style=\"font-size:12px\">small</span> <span style=\"font-size:60px\">huge</span> "
                    "text that wraps over lines</p>"),
     {}},
    {"fonts", 500,
     QStringLiteral("<p style=\"font-family:'Times New Roman'\">Times text</p><p style=\"font-family:monospace;"
                    "font-size:20px\">mono text</p><p style=\"font-family:'DejaVu Serif';font-size:24px\"><b>bold</b> "
                    "<i>italic</i></p>"),
     {}},
    {"product_list", 400,
     QStringLiteral("<ol><li style=\"text-align:center;font-family:Arial,sans-serif;font-size:24px;color:#FF0000;\">"
                    "<b>first item</b></li><li style=\"font-size:24px\">second</li></ol>"
                    "<ul><li style=\"font-size:20px\"><i>bullet</i> item</li></ul>"),
     {}},
    {"float", 400,
     QStringLiteral("<div style=\"float:right;width:100px;height:50px;background:#FF0000\"></div>"
                    "<p style=\"font-size:20px;margin:0\">Text beside a floating box</p>"),
     {{350, 25}},
     "floats are laid out in the flow: the box takes its own line instead of standing beside the text"},
    {"right_to_left", 400,
     QString::fromUtf8("<p dir=\"rtl\" style=\"font-size:24px\">\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd</p>"
                       "<p style=\"font-size:24px\">mixed \u05e9\u05dc\u05d5\u05dd text</p>"),
     {}},
    {"div_margins", 400,
     QStringLiteral("<div style=\"margin:10px 20px;background:#FFFF00\"><p style=\"margin:15px 0\">inside</p></div>"
                    "<div style=\"height:40px;background:#00FFFF\"></div><p style=\"margin-top:-10px\">negative</p>"),
     {{200, 5}, {200, 12}}},
  };
}

// --- the browser's side

struct TSegment {
  // The extent of one laid-out line of one text node, in pixels from the fragment's corner; a text
  // that wraps once gives two. Ours and ParseDump fill it by position, and the script writes its T
  // lines in the same order, so the order of these members must not change alone.
  double Top = 0, Bottom = 0, Left = 0, Right = 0;
};

// Segments stand in document order on both sides. Compare pairs them by index and does not look
// for the nearest one.
struct TResult {
  double Height = 0;
  std::vector<TSegment> Segments;
};

// The page is a grid of fixed slots, three to a row. The height of a fragment is not held to its
// slot: one taller than about 690 px would run into the slot below and show up in that fragment's
// crop.
const int kSlotW = 560, kSlotH = 700, kColumns = 3;

// Fragment 4 is in column 4 % 3 = 1 and row 4 / 3 = 1, which gives (570, 710). The page places the
// box here and the test cuts the screenshot here, so both must go on using this function.
QPoint SlotOrigin(int i) { return QPoint((i % kColumns) * kSlotW + 10, (i / kColumns) * kSlotH + 10); }

// Takes the first of these names found on the search path. An empty result means none is
// installed, which the test turns into a failure and not a skip.
QString Chromium() {
  for (const char* name : {"chromium", "chromium-browser", "google-chrome"}) {
    const QString p = QStandardPaths::findExecutable(QLatin1String(name));
    if (!p.isEmpty()) return p;
  }
  return {};
}

// Builds the whole page: the shared sheet, one absolutely positioned box per fragment, and the
// script that measures them. Absolute positions keep the height of one fragment from moving the
// next. bodies must have an entry for each fragment, in the same order.
QString Page(const std::vector<TFragment>& frags, const std::vector<QString>& bodies) {
  QString s = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><style>\n") + QLatin1String(kBaseSheet) +
              QStringLiteral("</style></head><body>\n");
  for (size_t i = 0; i < frags.size(); ++i) {
    const QPoint o = SlotOrigin(int(i));
    // The body goes in with the last arg call on purpose. Its styles are full of percent signs,
    // and a later call would take a percent sign followed by a digit for a place to fill.
    s += QStringLiteral("<div class=\"frag\" style=\"position:absolute;left:%1px;top:%2px;width:%3px\">%4</div>\n")
             .arg(o.x())
             .arg(o.y())
             .arg(frags[i].Width)
             .arg(bodies[i]);
  }
  // The script stands after the boxes so that they exist when it runs. For each box it writes "H
  // index height", then "T index top bottom left right" for each line of each text node. It
  // measures character by character: one whose top and bottom are within 1 px of the current
  // segment's widens it, any other starts a new one. White space is skipped, and for JavaScript
  // that includes the no-break space, so a cell holding only that gives no segment. The id is set
  // before the style because ParseDump looks for it as the first attribute.
  s += QStringLiteral(R"JS(<script>
const out = [];
document.querySelectorAll('.frag').forEach((d, fi) => {
  const o = d.getBoundingClientRect();
  out.push('H ' + fi + ' ' + o.height);
  const tw = document.createTreeWalker(d, NodeFilter.SHOW_TEXT);
  const r = document.createRange();
  let n;
  while ((n = tw.nextNode())) {
    let cur = null;
    const flush = () => { if (cur) out.push(['T', fi, cur.t - o.top, cur.b - o.top, cur.l - o.left, cur.r - o.left].join(' ')); };
    for (let i = 0; i < n.data.length; i++) {
      if (/\s/.test(n.data[i])) continue;
      r.setStart(n, i); r.setEnd(n, i + 1);
      const rs = r.getClientRects();
      if (!rs.length) continue;
      const q = rs[0];
      if (cur && Math.abs(q.top - cur.t) < 1 && Math.abs(q.bottom - cur.b) < 1) { cur.l = Math.min(cur.l, q.left); cur.r = Math.max(cur.r, q.right); }
      else { flush(); cur = {t: q.top, b: q.bottom, l: q.left, r: q.right}; }
    }
    flush();
  }
});
const pre = document.createElement('pre');
pre.id = 'zbout';
pre.style.display = 'none';
pre.textContent = out.join('\n');
document.body.appendChild(pre);
</script></body></html>
)JS");
  return s;
}

// The scale factor of 1 makes a CSS pixel one pixel of the screenshot, which the crops and the
// probes rely on. The caller names the profile folder, so a run does not use the profile of the
// person at the machine, and the caller can append its own switches to the list.
QStringList ChromiumArgs(const QString& profile) {
  return {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
          QStringLiteral("--disable-quic"), QStringLiteral("--no-first-run"),
          QStringLiteral("--disable-background-networking"), QStringLiteral("--disable-component-update"),
          QStringLiteral("--disable-sync"), QStringLiteral("--hide-scrollbars"),
          QStringLiteral("--force-device-scale-factor=1"), QStringLiteral("--user-data-dir=") + profile};
}

// Runs the browser to its end and hands back its standard output. On failure it returns false with
// the reason in error; out is filled only when the process has finished.
bool RunChromium(const QString& exe, const QStringList& args, QByteArray& out, QString& error) {
  QProcess p;
  p.start(exe, args);
  // Waits at most three minutes. A program that cannot be started also makes waitForFinished
  // return false and is reported with the same words.
  if (!p.waitForFinished(180000)) {
    p.kill();
    error = QStringLiteral("chromium did not finish");
    return false;
  }
  out = p.readAllStandardOutput();
  // Both checks are needed, as the exit code means nothing after a crash. Only the last 2000 bytes
  // of the error output are kept, where the final messages are.
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    error = QStringLiteral("chromium failed: ") + QString::fromLocal8Bit(p.readAllStandardError().right(2000));
    return false;
  }
  return true;
}

// Reads the script's lines back out of the dumped page. Without the script's element the map stays
// empty, and the test notices because the map's size is not the number of fragments.
std::map<int, TResult> ParseDump(const QByteArray& dom) {
  std::map<int, TResult> res;
  const QString text = QString::fromUtf8(dom);
  const qsizetype a = text.indexOf(QLatin1String("<pre id=\"zbout\""));
  if (a < 0) return res;
  // The text begins after the end of the opening tag, whatever attributes follow the id. The
  // closing tag is searched from there, so a pre element inside a fragment earlier on the page
  // does not end it too soon.
  const qsizetype open = text.indexOf(QLatin1Char('>'), a) + 1, close = text.indexOf(QLatin1String("</pre>"), open);
  for (const QString& line : text.mid(open, close - open).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    const QStringList f = line.split(QLatin1Char(' '));
    // Even a fragment without visible text has an H line, so each measured fragment gets an entry.
    // "H 4 85.5" sets the height of entry 4 to 85.5.
    if (f.size() >= 3 && f[0] == QLatin1String("H")) res[f[1].toInt()].Height = f[2].toDouble();
    if (f.size() >= 6 && f[0] == QLatin1String("T"))
      res[f[1].toInt()].Segments.push_back({f[2].toDouble(), f[3].toDouble(), f[4].toDouble(), f[5].toDouble()});
  }
  return res;
}

// --- our side

TResult Ours(THtPanel& p) {
  // Gathers from the panel what the script gathers from the browser, in the same shape, so that
  // Compare needs to know nothing of where a result came from.
  TResult r;
  r.Height = p.Height();
  const THtLayout& layout = p.Doc().Layout();
  // Walks the elements from the body onwards and takes the boxes of the text elements, the
  // counterpart of the script's tree walker. IsText has to be asked first, because the cast itself
  // checks nothing.
  for (TElement* e = p.Doc().BodyElement(); e; e = e->NextElement())
    if (e->IsText())
      for (const auto& b : layout.TextBoxes(static_cast<TTextElement*>(e))) r.Segments.push_back({b.Top, b.Bottom, b.Left, b.Right});
  return r;
}

// Returns the differences as one line of text; an empty string means a match. The tolerances are
// inclusive: a height of 100 against 102 passes, against 102.5 it does not.
QString Compare(const TResult& ours, const TResult& theirs) {
  QStringList diffs;
  if (std::abs(ours.Height - theirs.Height) > 2)
    diffs << QStringLiteral("height %1 vs %2").arg(ours.Height).arg(theirs.Height);
  if (ours.Segments.size() != theirs.Segments.size())
    diffs << QStringLiteral("%1 lines vs %2").arg(ours.Segments.size()).arg(theirs.Segments.size());
  // With unequal counts the lines both sides have are still compared. One extra line early on
  // shifts all later pairs, so after a count difference the line differences may only be its
  // consequence.
  const size_t n = std::min(ours.Segments.size(), theirs.Segments.size());
  // Stops at six entries to keep the report readable. When the height and the count already
  // differ, at most four lines are listed.
  for (size_t i = 0; i < n && diffs.size() < 6; ++i) {
    const TSegment& a = ours.Segments[i];
    const TSegment& b = theirs.Segments[i];
    if (std::abs(a.Top - b.Top) > 2 || std::abs(a.Bottom - b.Bottom) > 2 || std::abs(a.Left - b.Left) > 3 ||
        std::abs(a.Right - b.Right) > 3)
      diffs << QStringLiteral("line %1: ours %2..%3 x %4..%5, chromium %6..%7 x %8..%9")
                   .arg(i)
                   .arg(a.Top, 0, 'f', 1)
                   .arg(a.Bottom, 0, 'f', 1)
                   .arg(a.Left, 0, 'f', 1)
                   .arg(a.Right, 0, 'f', 1)
                   .arg(b.Top, 0, 'f', 1)
                   .arg(b.Bottom, 0, 'f', 1)
                   .arg(b.Left, 0, 'f', 1)
                   .arg(b.Right, 0, 'f', 1);
  }
  return diffs.join(QStringLiteral("; "));
}

}  // namespace

// The browser runs twice on the same page, once for the measurements and once for the picture.
// Failures that leave nothing to compare use ASSERT and end the test; a fragment that differs is
// only noted, so one run reports them all.
TEST(HtmlReference, FragmentsLayOutAndPaintAsChromiumDoes) {
  const QString exe = Chromium();
  ASSERT_FALSE(exe.isEmpty()) << "chromium is not installed: scripts/setup installs it";
  const QString dir = QDir::current().absoluteFilePath(QStringLiteral("html_reference"));
  QDir().mkpath(dir);
  const std::vector<TFragment> frags = Fragments();

  // our layout first: the browser gets the body HTML our document writes back
  std::vector<std::unique_ptr<THtPanel>> panels;
  std::vector<QString> bodies;
  // The panels are kept until the end, because their layouts are read and painted only after the
  // browser has run.
  for (const TFragment& f : frags) {
    auto p = std::make_unique<THtPanel>();
    p->Styles().SetText(QString::fromLatin1(kBaseSheet));
    // The height is compared with that of a browser box that has no height set, so the panel's
    // must follow its content too.
    p->SetAutoHeight(true);
    p->SetWidth(Single(f.Width));
    p->HTML().SetText(QStringLiteral("<body>") + f.Html + QStringLiteral("</body>"));
    // Since the browser gets this text and not f.Html, both sides start from the same parsed
    // document. The comparison therefore judges layout and painting, not how the source was
    // parsed.
    bodies.push_back(p->Doc().BodyElement()->InnerHTML());
    // written twice, the same text
    THtDocument again;
    // Parsing what was written and writing it again must give the same text, or the page would not
    // stand for the document the panel laid out.
    again.SetInnerHTML(p->Doc().InnerHTML());
    EXPECT_EQ(again.InnerHTML(), p->Doc().InnerHTML()) << f.Name;
    panels.push_back(std::move(p));
  }
  const QString pagePath = dir + QStringLiteral("/page.html");
  {
    // The block closes the file before the browser is started, so the whole page is on disk by
    // then.
    QFile page(pagePath);
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write(Page(frags, bodies).toUtf8());
  }
  // Rounds up, so a last row that is not full counts: 7 fragments give (7 + 2) / 3 = 3 rows.
  const int rows = (int(frags.size()) + kColumns - 1) / kColumns;
  QByteArray dom, ignored;
  QString error;
  // The folder is absolute, so its leading slash completes the file address.
  const QString url = QStringLiteral("file://") + pagePath;
  ASSERT_TRUE(RunChromium(exe, ChromiumArgs(dir + QStringLiteral("/profile-dom")) << QStringLiteral("--dump-dom") << url, dom, error))
      << error.toStdString();
  const QString shotPath = dir + QStringLiteral("/chromium.png");
  // A picture left by an earlier run would otherwise be compared if the browser wrote none. With
  // it gone, the isNull check below catches that.
  QFile::remove(shotPath);
  // The window has to cover the whole grid, because the screenshot shows only what is inside it: 3
  // × 560 + 20 = 1700 wide, and 700 more in height for each row.
  ASSERT_TRUE(RunChromium(exe,
                          ChromiumArgs(dir + QStringLiteral("/profile-shot"))
                              << QStringLiteral("--screenshot=") + shotPath
                              << QStringLiteral("--window-size=%1,%2").arg(kColumns * kSlotW + 20).arg(rows * kSlotH + 20)
                              << url,
                          ignored, error))
      << error.toStdString();
  const std::map<int, TResult> theirs = ParseDump(dom);
  // This also makes the at calls in the loop below valid, as they throw on an index that is not
  // there.
  ASSERT_EQ(theirs.size(), frags.size()) << "the page's script wrote no results";
  const QImage shot(shotPath);
  ASSERT_FALSE(shot.isNull()) << "no screenshot";

  int matched = 0;
  QStringList differ, known;
  for (size_t i = 0; i < frags.size(); ++i) {
    const TFragment& f = frags[i];
    THtPanel& p = *panels[i];
    const TResult ours = Ours(p);
    QString diff = Compare(ours, theirs.at(int(i)));
    // pictures of both sides, and the colour probes
    const int h = std::max(20, int(std::ceil(std::max(ours.Height, theirs.at(int(i)).Height))) + 10);
    // Both pictures get the same size, high enough for the taller side. Heights of 85.2 and 86
    // give 86 + 10 = 96. White is filled in first because a new QImage holds undefined pixels and
    // the browser's page is white as well.
    QImage mine(f.Width + 20, h, QImage::Format_RGB32);
    mine.fill(Qt::white);
    {
      // The inner block ends the painter before the image is read, and the same goes for the one
      // below.
      QPainter painter(&mine);
      p.Paint(painter);
    }
    const QPoint o = SlotOrigin(int(i));
    // Cut at the fragment's corner, so a probe means the same point in both pictures.
    const QImage ref = shot.copy(o.x(), o.y(), f.Width + 20, h).convertToFormat(QImage::Format_RGB32);
    // Ours on the left, a grey gap of 10, the browser's on the right. For a width of 400 the sheet
    // is 850 wide and the second picture starts at 430. It is saved for matching fragments too, so
    // a looser tolerance can be checked by eye.
    QImage both(2 * (f.Width + 20) + 10, h, QImage::Format_RGB32);
    both.fill(QColor(200, 200, 200));
    {
      QPainter painter(&both);
      painter.drawImage(0, 0, mine);
      painter.drawImage(f.Width + 30, 0, ref);
    }
    both.save(QStringLiteral("%1/%2.png").arg(dir, QLatin1String(f.Name)));
    for (const TProbe& pr : f.Probes) {
      const QRgb a = mine.pixel(pr.X, pr.Y), b = ref.pixel(pr.X, pr.Y);
      // Each channel may be off by up to 40, which lets small differences in blending pass but not
      // a wrong colour: half-transparent red on white is about (255, 128, 128), and plain red
      // there would be off by 128 in green and blue.
      if (std::abs(qRed(a) - qRed(b)) > 40 || std::abs(qGreen(a) - qGreen(b)) > 40 || std::abs(qBlue(a) - qBlue(b)) > 40)
        diff += QStringLiteral("%1colour at %2,%3: ours %4, chromium %5")
                    .arg(diff.isEmpty() ? QString() : QStringLiteral("; "))
                    .arg(pr.X)
                    .arg(pr.Y)
                    .arg(QColor(a).name(), QColor(b).name());
    }
    const QString line = QStringLiteral("%1: %2").arg(QLatin1String(f.Name), diff);
    // A known reason matters only once there is a difference. Of the three outcomes only differ
    // makes the test fail at the end.
    if (diff.isEmpty()) ++matched;
    else if (f.KnownDifference) known << line + QStringLiteral(" (known: ") + QLatin1String(f.KnownDifference) + QLatin1Char(')');
    else differ << line;
  }
  // Printed on success as well, so the known differences stay visible in a passing run.
  std::printf("html reference: %d of %d fragments match chromium\n", matched, int(frags.size()));
  for (const QString& k : known) std::printf("  known difference: %s\n", qPrintable(k));
  for (const QString& d : differ) std::printf("  DIFFERS: %s\n", qPrintable(d));
  EXPECT_TRUE(differ.isEmpty()) << differ.size() << " fragments differ from chromium; pictures in " << dir.toStdString();
}
