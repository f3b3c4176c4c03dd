// skin_preview SKIN.xml OUT.html: expands a player skin around sample page parts (three frames, coloured
// stand-ins for the picture, a thumbnail strip picture beside the page and a stand-in player that logs its
// calls to the console), for looking at a skin in a browser before any document uses it.

#include "engine/export/skin_reader.h"
#include "engine/model/canvas.h"
#include "engine/model/frame.h"
#include "platform/exception.h"
#include "platform/stream.h"
#include "platform/string_list.h"

#include <QColor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <memory>

// Expands the skin named by the first argument and writes the finished page to the second. It
// builds a canvas of titled frames, saves a numbered strip picture into the output's folder, hands
// the reader the sample texts, script and frame markup, and lets it put the page together. Further
// arguments become skin variables and have to be in the list before the reader's Init. The exit
// code is 2 for too few arguments, 1 when an Exception is caught and 0 otherwise.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: skin_preview SKIN.xml OUT.html [NAME=VALUE ...]\n");
    return 2;
  }
  // Has to come before the application object, which picks its platform plugin while it is
  // constructed. A value set by the caller wins.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QString out = QString::fromLocal8Bit(argv[2]);
  const QColor colours[] = {QColor(0x2B, 0x8A, 0xF0), QColor(0x3D, 0xB3, 0x6B), QColor(0xF0, 0x8A, 0x2B)};
  const int frames = 3, w = 800, h = 600, tile = 67;

  auto canvas = std::make_unique<TVEKCanvas>(nullptr);
  canvas->SetSize(w, h);
  for (int i = 0; i < frames; ++i) {
    auto* f = new TVEKFrame(canvas.get());
    f->SetParent(canvas.get());
    f->SetIsFrame(true);
    // The title contains quotation marks, so the skin also meets characters that have a meaning of
    // their own in HTML and script.
    f->SetFrameTitle(QStringLiteral("Frame \"%1\"").arg(i + 1));
  }

  // The strip picture: one tile a frame, as the packaging renders it.
  QImage strip(tile * frames, 50, QImage::Format_ARGB32);
  QPainter p(&strip);
  for (int i = 0; i < frames; ++i) {
    p.fillRect(i * tile, 0, tile, 50, colours[i]);
    p.setPen(Qt::white);
    p.drawText(QRect(i * tile, 0, tile, 50), Qt::AlignCenter, QString::number(i + 1));
  }
  p.end();
  strip.save(QFileInfo(out).absolutePath() + QStringLiteral("/preview-thumbs.png"));

  try {
    TVEKSkinReader reader;
    reader.LoadFromFile(QString::fromLocal8Bit(argv[1]));
    TStringList variables;
    for (int i = 3; i < argc; ++i) variables.Add(QString::fromLocal8Bit(argv[i]));
    reader.Init(variables);
    reader.fCanvas = canvas.get();
    // On unless the variable is given as exactly 0: a missing AUDIOCONTROLS and
    // AUDIOCONTROLS=false both give true.
    reader.fAudioControls = variables.IndexOfName(QStringLiteral("AUDIOCONTROLS")) < 0 ||
                            variables.Values(QStringLiteral("AUDIOCONTROLS")) != QLatin1String("0");
    reader.fMetaTitle = QStringLiteral("Skin preview");
    reader.fMetaDescription = QStringLiteral("Sample page parts around the skin");
    reader.fThumbsRel = QStringLiteral("preview-thumbs.png");
    reader.fCSS = QStringLiteral("body{margin:0;padding:0}\r\n");
    reader.fBodyStyle = QStringLiteral(
        "background-color:#E8ECF2;position:fixed;top:0;left:0;width:100%;height:100%;overflow:hidden");
    // The zero timeout lets initMurvel return its object before the first show runs. Adding n-1 in
    // prev avoids a negative index: from frame 0 it gives (0+3-1)%3 = 2, the last frame.
    reader.fScriptTag = QStringLiteral(
        "<script>function initMurvel(){var f=0,n=3;function show(){var d=document.querySelectorAll('.frame');"
        "for(var i=0;i<d.length;i++)d[i].style.display=i==f?'flex':'none';"
        "var t=document.querySelectorAll('#mvlthumbs>div');for(var k=0;k<t.length;k++)"
        "t[k].classList.toggle('mvlactive',k==f);}setTimeout(show,0);"
        "return{prev:function(){f=(f+n-1)%n;show();},next:function(){f=(f+1)%n;show();},"
        "goto:function(i){f=i;show();},play:function(){console.log('play');},stop:function(){console.log('stop');}"
        "};}"
        "</script>");
    reader.fMurvelIni = QStringLiteral("murvel = initMurvel(true,false,false,1);\r\n");
    QByteArray markup;
    // Each frame starts with display:none; the script's show switches the current one to flex,
    // which also centres its text.
    for (int i = 0; i < frames; ++i)
      markup += QStringLiteral(
                    "<div class=\"frame\" style=\"position:absolute;inset:8%;display:none;align-items:center;"
                    "justify-content:center;font:bold 10vmin sans-serif;color:white;border-radius:2vmin;"
                    "background:%1\">Frame %2</div>\r\n")
                    .arg(colours[i].name())
                    .arg(i + 1)
                    .toUtf8();
    TMemoryStream objects(markup);
    // The reader gets only an address, so the stream must live until the page has been saved.
    reader.fObjectStream = &objects;
    TMemoryStream page;
    // The page is completed in memory first, so a skin that raises during expansion leaves an
    // existing output file untouched.
    reader.SaveSkinToStream(page);
    page.SaveToFile(out);
  } catch (const Exception& e) {
    std::fprintf(stderr, "%s\n", ExceptionText(e).toUtf8().constData());
    return 1;
  }
  return 0;
}
