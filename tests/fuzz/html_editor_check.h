#pragma once

// The HTML editor driven by any bytes: a document (one of a few made here, or HTML from the bytes), then
// a script of keys, typed characters, clicks, drags, pastes of HTML and text, styles, blocks, lists,
// table commands, undo and redo. Nothing may crash, the caret must stay on a node of the document, and
// the written HTML must parse back to the same text. Shared by the fuzz target and the test that replays
// its seeds.

#include "platform/clipboard.h"
#include "platform/html/html_document.h"
#include "platform/html/html_editor.h"
#include "platform/virtual_keys.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace htmleditorcheck {

inline const char* const kDocuments[] = {
    "<p>Hello <b>bold <i>world</i></b> and more</p><p>Second paragraph</p>",
    "<ul><li>one</li><li>two <u>under</u></li></ul><ol><li>three</li></ol><p>after</p>",
    ("<table><tr><td>a</td><td colspan=\"2\">b</td></tr><tr><td rowspan=\"2\">c</td><td>d</td><td>e</td></tr>"
     "<tr><td><p>f</p></td><td>g</td></tr></table><p>below</p>"),
    "<pre>line one\nline  two</pre><div>div text<br>after break</div>",
    "<p>&nbsp;</p>",
    "",
    "<h1>Title</h1><p style=\"text-align:center;color:#FF0000\">centred <span style=\"font-size:20px\">big</span></p>",
    "text straight in the body<p>and a paragraph</p>tail",
};

struct TReader {
  const QByteArray& Bytes;
  int At = 0;
  bool More() const { return At < Bytes.size(); }
  int Byte() { return More() ? uint8_t(Bytes[At++]) : 0; }
  // Bytes up to the next NUL (or at most Max), as UTF-8.
  QString Text(int max) {
    const int start = At;
    while (More() && Bytes[At] != 0 && At - start < max) ++At;
    const QString s = QString::fromUtf8(Bytes.mid(start, At - start));
    if (More() && Bytes[At] == 0) ++At;
    return s;
  }
};

// Every node's own text, in document order. Blanks before all else are left out: a parser drops them
// in front of an implied body, and they never show.
inline QString AllText(const TElement* e) {
  QString s;
  for (const TElement* n = e; n; n = n->NextElement())
    if (n->IsText()) s += static_cast<const TTextElement*>(n)->Text();
  qsizetype i = 0;
  while (i < s.size() && (s[i] == QLatin1Char(' ') || s[i] == QLatin1Char('\t') || s[i] == QLatin1Char('\n') ||
                          s[i] == QLatin1Char('\f') || s[i] == QLatin1Char('\r')))
    ++i;
  return s.mid(i);
}

inline bool InDocument(THtmlEditor& ed, const TElement* e) {
  for (const TElement* n = ed.Doc().Root(); n; n = n->NextElement())
    if (n == e) return true;
  return false;
}

// Empty when the script passes, else what went wrong.
inline const char* RunHtmlEditorScript(const QByteArray& bytes) {
  auto old = InstallClipboardService(std::make_unique<TMemoryClipboardService>());
  struct TRestore {
    std::unique_ptr<IClipboardService>& Old;
    ~TRestore() { InstallClipboardService(std::move(Old)); }
  } restore{old};

  TReader in{bytes};
  THtmlEditor ed;
  ed.SetSize(260, 400);
  ed.Panel().Styles().SetText(QStringLiteral("body { font-family: DejaVu Sans; font-size: 14px; margin: 0 }"));
  const int first = in.Byte();
  if (first & 0x80) ed.SetHTML(in.Text(4000));
  else ed.SetHTML(QString::fromUtf8(kDocuments[size_t(first) % std::size(kDocuments)]));
  // A document that does not come back as it was before any edit is the writer's matter, not the editor's.
  THtDocument start;
  start.SetInnerHTML(ed.HTML());
  const bool roundTrips = AllText(start.Root()) == AllText(ed.Doc().Root());

  static const Word keys[] = {vk::Left, vk::Right, vk::Up, vk::Down, vk::Home, vk::End, vk::Back, vk::Delete,
                              vk::Return, vk::Tab, 'A', 'C', 'X', 'V', 'Z', 'Y', vk::Insert, vk::Escape};
  // 0xD83D and 0xDE00: the halves of a character outside the basic plane, as a host delivers them.
  static const char16_t chars[] = {u'a', u'Z', u' ', u'\u00A0', u'<', u'&', u'\t', u'\u064B', u'\u00E9', u'7',
                                   char16_t(0xD83D), char16_t(0xDE00), u'.', u'\u05D0'};
  for (int steps = 0; in.More() && steps < 400; ++steps) {
    const int op = in.Byte() % 12;
    switch (op) {
      case 0:
      case 1: {
        Word key = keys[size_t(in.Byte()) % std::size(keys)];
        const int mods = in.Byte();
        TShiftState shift;
        if (mods & 1) shift |= TShiftState::ssShift;
        if (mods & 2) shift |= TShiftState::ssCtrl;
        if (mods & 4) shift |= TShiftState::ssAlt;
        QChar ch;
        ed.KeyDown(key, ch, shift);
        break;
      }
      case 2: {
        Word key = 0;
        QChar ch(chars[size_t(in.Byte()) % std::size(chars)]);
        ed.KeyDown(key, ch, TShiftState());
        break;
      }
      case 3: {
        const float x = float(in.Byte()), y = float(in.Byte() * 2);
        const int mods = in.Byte();
        TShiftState shift = TShiftState::ssLeft;
        if (mods & 1) shift |= TShiftState::ssShift;
        if (mods & 2) shift |= TShiftState::ssDouble;
        ed.MouseDown(TMouseButton::mbLeft, shift, x, y);
        ed.MouseMove(TShiftState::ssLeft, float(in.Byte()), float(in.Byte() * 2));
        ed.MouseUp(TMouseButton::mbLeft, TShiftState(), x, y);
        break;
      }
      case 4:
      case 5: {
        const QString text = in.Text(300);
        TClipboardData data;
        if (op == 4) data.Html = text;
        data.Text = text;
        ClipboardService()->SetData(data);
        ed.PasteFromClipboard();
        break;
      }
      case 6: {
        const int what = in.Byte();
        switch (what % 14) {
          case 0: ed.SetBold(what & 16); break;
          case 1: ed.SetItalic(what & 16); break;
          case 2: ed.SetUnderline(what & 16); break;
          case 3: ed.SetTextColor(0xFF000000u | uint32_t(what) * 0x10101u); break;
          case 4: ed.SetFontSize(Single(8 + what % 30)); break;
          case 5: ed.SetFontName(what & 16 ? QStringLiteral("Liberation Serif") : QStringLiteral("DejaVu Sans")); break;
          case 6: ed.SetAlignment(THAlign((what / 16) % 8)); break;
          case 7: ed.SetBlockTag(QStringLiteral("h2")); break;
          case 8: ed.SetBlockTag(QStringLiteral("p")); break;
          case 9: ed.SetBlockTag(QStringLiteral("pre")); break;
          case 10: ed.SetList(QStringLiteral("ul")); break;
          case 11: ed.SetList(QStringLiteral("ol")); break;
          case 12: ed.RemoveList(); break;
          case 13: ed.SetVerticalAlignment(what & 16 ? QStringLiteral("middle") : QStringLiteral("bottom")); break;
        }
        break;
      }
      case 7: {
        const int what = in.Byte() % 3;
        if (what == 0) ed.MergeSelectedCells();
        else if (what == 1) ed.DeleteRows();
        else ed.DeleteColumns();
        break;
      }
      case 8:
        if (in.Byte() & 1) ed.Undo();
        else ed.Redo();
        break;
      case 9: {
        const int what = in.Byte() % 4;
        if (what == 0) ed.SelectAll();
        else if (what == 1) ed.DeleteSelection(in.Byte() & 1, true, true);
        else if (what == 2) ed.CutToClipboard();
        else ed.InsertPlainText(QStringLiteral("x\ny"));
        break;
      }
      case 10: {
        // A selection between two nodes picked by their place in document order.
        const int a = in.Byte(), b = in.Byte();
        TElement* ea = nullptr;
        TElement* eb = nullptr;
        int i = 0;
        for (TElement* n = ed.Doc().Root(); n; n = n->NextElement(), ++i) {
          if (i == a) ea = n;
          if (i == b) eb = n;
        }
        if (ea && eb) ed.SetSelection(ea, in.Byte() % 8, eb, in.Byte() % 8);
        break;
      }
      case 11:
        ed.SetWidth(Single(40 + in.Byte() * 2));
        break;
    }
    const THtPosition caret = ed.Caret();
    if (caret.Element && !InDocument(ed, caret.Element)) return "the caret left the document";
    if (caret.Element && !caret.Element->IsText()) return "the caret stands outside a text";
    if (caret.Element && (caret.Pos < 1 || caret.Pos > static_cast<TTextElement*>(caret.Element)->Text().size() + 1))
      return "the caret position is outside its text";
    if (ed.HasSelection() && (!InDocument(ed, ed.SelStart().Element) || !InDocument(ed, ed.SelEnd().Element)))
      return "the selection left the document";
    (void)ed.CaretRect();
  }
  const QString written = ed.HTML();
  THtDocument again;
  again.SetInnerHTML(written);
  const QString before = AllText(ed.Doc().Root()), after = AllText(again.Root());
  if (roundTrips && before != after) {
    // Where the texts part, as code units, for the one who replays the input.
    qsizetype i = 0;
    while (i < before.size() && i < after.size() && before[i] == after[i]) ++i;
    qWarning("written: %s\ntexts part at %lld: %s / %s", qPrintable(written), qlonglong(i),
             qPrintable(QString::fromLatin1(before.mid(i, 4).toUtf8().toHex(' '))),
             qPrintable(QString::fromLatin1(after.mid(i, 4).toUtf8().toHex(' '))));
    return "the written HTML does not parse back to the same text";
  }
  return "";
}

}  // namespace htmleditorcheck
