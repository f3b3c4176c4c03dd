// Any bytes as a player skin, and any text as the template of a skin that declares every kind of variable
// (page parts, canvas answers, colours, calculated ones that refer to themselves): loading raises nothing but
// EXmlError, expansion ends, and a template without placeholders comes out as it stands.

#include "engine/export/skin_reader.h"
#include "engine/model/canvas.h"
#include "engine/model/frame.h"
#include "platform/exception.h"
#include "platform/stream.h"
#include "platform/string_list.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void Fault(const char* what, const QByteArray& detail) {
  std::fprintf(stderr, "%s\n%s\n", what, detail.left(2000).constData());
  std::abort();
}

TVEKCanvas* SampleCanvas() {
  static TVEKCanvas* canvas = [] {
    static int argc = 1;
    static char name[] = "fuzz_skin_reader";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(argc, argv);
    auto* c = new TVEKCanvas(nullptr);
    c->SetSize(800, 600);
    for (const char* title : {"Intro", "\"Q&A\" <b>", "%1 <%TITLE%>"}) {
      auto* f = new TVEKFrame(c);
      f->SetParent(c);
      f->SetIsFrame(true);
      f->SetFrameTitle(QString::fromUtf8(title));
    }
    return c;
  }();
  return canvas;
}

const char kVariables[] = R"(<variables>
  <variable name="DOCTYPE"/><variable name="TITLE"/><variable name="MURVEL"/><variable name="MVLTHUMBS"/>
  <variable name="BODYCSS"/><variable name="MURVELINIT"/><variable name="AUDIOCONTROLS"/>
  <variable name="CANVASWIDTH"/><variable name="CANVASHEIGHT"/><variable name="SLIDECOUNT"/>
  <variable name="BUTTON_SHARE" default="1"/><variable name="PLAIN">a &amp; b</variable>
  <variable name="RAW" type="cdata"><![CDATA[<b>&amp;</b>]]></variable>
  <variable name="COLOUR" type="color" default="#80FF0000"/>
  <variable name="HALF" type="calc"><![CDATA[<%CANVASWIDTH%>/2]]></variable>
  <variable name="SELF" type="calc"><![CDATA[<%SELF%>+1]]></variable>
  <variable name="A" type="calc"><![CDATA[<%B%>*<%B%>]]></variable>
  <variable name="B" type="calc"><![CDATA[<%A%>+<%HALF%>]]></variable>
  <variable name="PLAYER_CONTROLS_HEIGHT" default="40"/>
</variables>)";

// Expands the loaded skin around fixed page parts.
QByteArray Expand(TVEKSkinReader& reader) {
  TStringList players;
  players.Add(QStringLiteral("BUTTON_SHARE=0"));
  players.Add(QStringLiteral("plain=x < y"));
  reader.Init(players);
  reader.fCanvas = SampleCanvas();
  reader.fAudioControls = true;
  reader.fMetaTitle = QStringLiteral("Title &amp; more");
  reader.fCSS = QStringLiteral("body{margin:0}");
  reader.fMurvelIni = QStringLiteral("murvel = initMurvel(true,false,false,1);");
  TMemoryStream objects(QByteArray("<div id=\"mvlbase\"></div>"));
  reader.fObjectStream = &objects;
  TMemoryStream out;
  reader.SaveSkinToStream(out);
  (void)reader.GetPlayerControlsExtraHeight();
  (void)reader.GetSkinName();
  return out.Bytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SampleCanvas();
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

  // The bytes as a skin file.
  {
    TVEKSkinReader reader;
    bool loaded = true;
    try {
      reader.LoadFromBytes(bytes);
    } catch (const EXmlError&) {
      loaded = false;
    }
    if (loaded) {
      const QString html = reader.GetPlayerHTML();
      const QByteArray page = Expand(reader);
      if (!html.contains(QStringLiteral("<%")) && page != html.toUtf8())
        Fault("a template without placeholders changed", bytes);
    }
  }

  // The text as the template of a skin with every kind of variable.
  const QString text = QString::fromUtf8(bytes);
  QString cdata = text;
  cdata.replace(QStringLiteral("]]>"), QStringLiteral("]]]]><![CDATA[>"));
  const QByteArray skin = (QStringLiteral("<skin name=\"fuzz\">") + QString::fromUtf8(kVariables) +
                           QStringLiteral("<htmlcode><![CDATA[") + cdata + QStringLiteral("]]></htmlcode></skin>"))
                              .toUtf8();
  TVEKSkinReader reader;
  try {
    reader.LoadFromBytes(skin);
  } catch (const EXmlError&) {
    return 0;  // a NUL or another byte the parser stops at
  }
  const QString html = reader.GetPlayerHTML();
  const QByteArray page = Expand(reader);
  if (!html.contains(QStringLiteral("<%")) && page != html.toUtf8())
    Fault("a template without placeholders changed", bytes);

  // Formulas and colours of any text.
  (void)reader.CalculateVariable(text);
  const QString colour = TVEKSkinReader::SkinColorValue(text);
  if (!colour.startsWith(QLatin1Char('#')) && !colour.startsWith(QLatin1String("rgba(")) &&
      colour != QLatin1String("none"))
    Fault("a colour is no CSS colour", colour.toUtf8());
  return 0;
}
