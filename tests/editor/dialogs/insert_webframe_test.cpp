// The web-frame dialog against a server of the test's own on the loopback address: addresses, start
// times and embed addresses, "Load" per content type with its answers and failures, and the poster from
// a file and from the clipboard.

#include "editor/dialogs/insert_webframe.h"

#include "editor/dialogs/web_fetch.h"
#include "editor/shell/dialog_seams.h"
#include "loopback_server.h"
#include "platform/bitmap.h"
#include "platform/clipboard.h"
#include "platform/stream.h"
#include "settings_folder.h"
#include "support/host/widget_driver.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>

namespace zbtest {
namespace {

using TType = TVEKWebFrame::TContentType;

// Solid colour and fixed encoder input: the tests compare the dialog's stored poster with a second
// call at the same size, so equal arguments have to give equal bytes.
QByteArray Jpeg(int w = 48, int h = 27) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  QByteArray bytes;
  // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
  // function that returns one.
  EXPECT_TRUE(TBitmapCodecManager::EncodeImage(image, QStringLiteral(".jpg"), bytes));
  return bytes;
}

// The title goes into the XML unescaped, so the caller passes markup: "Clip &amp; more" here must
// reach the dialog as "Clip & more". Both placeholders are filled by one call to arg, so a "%2"
// inside the title would not be replaced in turn.
QByteArray OEmbed(const QString& title, const QString& thumbnail) {
  return (QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><oembed><type>video</type><title>%1</title>"
                         "<thumbnail_url>%2</thumbnail_url></oembed>")
              .arg(title, thumbnail))
      .toUtf8();
}

// Members are built from top to bottom and destroyed in reverse, so the settings folder, the
// server and the responder exist before the dialog and outlast it. Keep the dialog below them when
// adding members.
struct TWebframeFixture {
  TSettingsFolder Settings{QStringLiteral("webframe")};
  TLoopbackServer Server;
  TScriptedResponder Responder;
  TFrmInsertWebframe Dialog;
  TWidgetDriver Driver;
  std::unique_ptr<IClipboardService> PreviousClipboard;

  TWebframeFixture() {
    // A reference, so the assignments below change the global settings themselves. Base() carries
    // no trailing slash; the tests append paths such as "/embed/abc123" directly.
    TWebServices& w = Userdata->WebServices;
    // Every host that is asked for anything; the second service's player is only named in addresses.
    for (QString* host : {&w.YoutubeHost, &w.YoutubeInfoHost, &w.YoutubeEmbedHost, &w.YoutubeThumbnailHost, &w.VimeoInfoHost})
      *host = Server.Base();
    w.RequestTimeout = 3000;
    // The memory clipboard keeps the tests away from the desktop's own clipboard. Installing hands
    // back the service that was there, which the destructor needs.
    PreviousClipboard = InstallClipboardService(std::make_unique<TMemoryClipboardService>());
  }
  // Runs before any member is destroyed, so the dialog still exists when the earlier clipboard
  // service returns.
  ~TWebframeFixture() { InstallClipboardService(std::move(PreviousClipboard)); }

  // Init comes first and may be repeated: the tests go through several content types on the same
  // dialog object, each started by another call of this.
  void Show(TType type) {
    Dialog.Init(nullptr, type);
    TWidgetDriver::ShowActive(&Dialog);
  }
  // Types the address into the field and leaves it with Tab.
  void TypeAddress(const QString& url) {
    Driver.Click(Dialog.edURL);
    // Selects what the field holds, so the typed text replaces it instead of being inserted into
    // the address of an earlier step.
    Driver.Key(Qt::Key_A, Qt::ControlModifier);
    Driver.Type(url);
    // Moving the focus away is what makes the dialog convert the address; without it the field
    // would keep the text as typed.
    Driver.Key(Qt::Key_Tab);
  }
  void Load() { Driver.Click(Dialog.btnLoad); }
  // The newest message, or an empty string when there is none. Messages pile up over a test, so a
  // load that reports nothing leaves the previous text here; clear the list first where that
  // matters.
  QString Message() const { return Responder.Messages.empty() ? QString() : Responder.Messages.back().Text; }
  // The start time as plain seconds, the unit ExtractTime uses: 0:01:30 gives 90.
  int Seconds() const {
    const QTime t = Dialog.edStartTime->time();
    return t.hour() * 3600 + t.minute() * 60 + t.second();
  }
};

// Calls the two extractors directly, with no window shown and nothing typed, so a failure here
// lies in the parsing and not in the focus handling.
TEST(InsertWebframe, AddressesGiveIdentifiersStartTimesAndEmbedAddresses) {
  TWebframeFixture f;
  struct TRow {
    TType Type;
    const char* Url;
    // An empty string stands for an address without a usable identifier.
    const char* Id;
    int Time;
  };
  // The time is read from "t" or, in an embed address, from "start". "t=1m30s" counts as 0, while
  // the fragment "t=45s" of the second service gives 45. Identifiers that contain a slash are
  // refused, also when it is written as %2F, and custom content yields neither identifier nor
  // time.
  const TRow rows[] = {
      {TType::Youtube, "https://www.youtube.com/watch?v=abc123&t=90", "abc123", 90},
      {TType::Youtube, "https://youtu.be/XyZ9?t=3", "XyZ9", 3},
      {TType::Youtube, "https://www.youtube.com/live/Ab_1?feature=x", "Ab_1", 0},
      {TType::Youtube, "https://www.youtube.com/embed/Q1?autoplay=1&start=75", "Q1", 75},
      {TType::Youtube, "https://www.youtube.com/watch?v=abc&t=1m30s", "abc", 0},
      {TType::Youtube, "https://www.youtube.com/watch?v=../../x", "", 0},
      {TType::Youtube, "https://www.youtube.com/watch?v=a%2Fb", "", 0},
      {TType::Youtube, "https://www.youtube.com/", "", 0},
      {TType::Vimeo, "https://vimeo.com/12345#t=45s", "12345", 45},
      {TType::Vimeo, "https://player.vimeo.com/video/777?autoplay=1", "777", 0},
      {TType::Vimeo, "https://vimeo.com/../x", "", 0},
      {TType::Custom, "https://www.example.com/page?t=5", "", 0},
  };
  for (const TRow& r : rows) {
    // The content type decides how an address is read, so it is set before each row: "t=5" under
    // the custom type gives 0, where "t=3" under the first type gives 3.
    f.Dialog.Init(nullptr, r.Type);
    const QString url = QString::fromLatin1(r.Url);
    EXPECT_EQ(f.Dialog.ExtractID(url), QString::fromLatin1(r.Id)) << r.Url;
    EXPECT_EQ(f.Dialog.ExtractTime(url), r.Time) << r.Url;
  }
}

TEST(InsertWebframe, LeavingTheAddressTurnsItIntoTheEmbedAddressWithItsStartTime) {
  TWebframeFixture f;
  f.Show(TType::Youtube);
  f.TypeAddress(QStringLiteral("https://www.youtube.com/watch?v=abc123&t=90"));
  // 90 seconds from "t=90" are split into one minute and thirty seconds.
  EXPECT_EQ(f.Dialog.edStartTime->time(), QTime(0, 1, 30));
  const QString embed = f.Dialog.edURL->text();
  // The configured embed host replaces the typed one, and the time travels as "start" instead of
  // "t".
  EXPECT_EQ(embed, f.Server.Base() + QStringLiteral("/embed/abc123?autoplay=1&start=90"));
  // The field now holds the converted form, so that form has to give the same time when it is read
  // again.
  EXPECT_EQ(f.Dialog.ExtractTime(embed), 90);
  // Setting the time to 0 drops the start part.
  f.Dialog.edStartTime->setTime(QTime(0, 0));
  // Nothing is typed and the address field is not left here: the change of the time alone rewrites
  // the address, and the autoplay part stays.
  EXPECT_EQ(f.Dialog.edURL->text(), f.Server.Base() + QStringLiteral("/embed/abc123?autoplay=1"));

  f.Show(TType::Vimeo);
  f.TypeAddress(QStringLiteral("https://vimeo.com/12345#t=45s"));
  EXPECT_EQ(f.Seconds(), 45);
  // Compared by its end because the fixture leaves the host of this player as the settings have
  // it. The time sits in the fragment, after the query.
  EXPECT_TRUE(f.Dialog.edURL->text().endsWith(QStringLiteral("/video/12345?autoplay=1&#t=45s")));
  EXPECT_EQ(f.Dialog.ExtractTime(f.Dialog.edURL->text()), 45);

  // Without an identifier the address stays as typed, and neither "Load" nor OK is offered.
  for (const QString& bad : {QStringLiteral("https://www.youtube.com/watch?v=../../x"), QStringLiteral("no address")}) {
    // A new Init for each address, so the second one does not start from what the first left in
    // the dialog.
    f.Show(TType::Youtube);
    f.TypeAddress(bad);
    // The first address has the right host but an identifier with slashes, the second is no
    // address at all; both must survive unchanged so that the user can correct them.
    EXPECT_EQ(f.Dialog.edURL->text(), bad);
    EXPECT_FALSE(f.Dialog.btnLoad->isEnabled());
    EXPECT_FALSE(f.Dialog.OkButton()->isEnabled());
  }
  // Custom content never loads; a presentation loads with any address.
  f.Show(TType::Custom);
  EXPECT_FALSE(f.Dialog.btnLoad->isEnabled());
  EXPECT_TRUE(f.Dialog.edStartTime->isHidden());
  f.Show(TType::Murvel);
  EXPECT_TRUE(f.Dialog.btnLoad->isEnabled());
}

// A load asks for the information first, then for the thumbnail at the path built from the
// identifier, and turns to the thumbnail named in the information when that one fails. The
// server's request list shows this order.
TEST(InsertWebframe, LoadFillsTitleAndPosterFromTheInformationAndItsThumbnails) {
  TWebframeFixture f;
  const QByteArray poster = Jpeg();
  // The information names /big.jpg, which has no scripted answer yet. The picture at
  // /vi/abc123/0.jpg exists as well and has to win.
  f.Server.Answer(QStringLiteral("/oembed"), 200, OEmbed(QStringLiteral("Clip &amp; more"), f.Server.Base() + QStringLiteral("/big.jpg")));
  f.Server.Answer(QStringLiteral("/vi/abc123/0.jpg"), 200, poster);
  f.Show(TType::Youtube);
  f.TypeAddress(QStringLiteral("https://www.youtube.com/watch?v=abc123"));
  f.Load();
  EXPECT_TRUE(f.Responder.Messages.empty()) << f.Message().toStdString();
  EXPECT_EQ(f.Dialog.edTitle->text(), QStringLiteral("Clip & more"));
  // The name is made of a prefix for the service, the identifier and the extension:
  // "youtube$poster" + "abc123" + ".jpg".
  EXPECT_EQ(f.Dialog.FPosterImage, QStringLiteral("youtube$posterabc123.jpg"));
  // The downloaded bytes are kept as they came; encoding the picture again would be likely to
  // change them.
  EXPECT_EQ(f.Dialog.FPosterStream->Bytes(), poster);
  EXPECT_TRUE(f.Dialog.lbSelectPreviewInfo->isHidden());
  EXPECT_TRUE(f.Dialog.OkButton()->isEnabled());
  // The watch address travels percent-encoded.
  ASSERT_GE(f.Server.Requests.size(), 2);
  // Left unencoded, the "?" and "=" of the inner address would mix with the query around it. The
  // inner address uses the configured host, so it points to the test server too.
  EXPECT_EQ(f.Server.Requests[0],
            QStringLiteral("/oembed?url=") + QString::fromLatin1(QUrl::toPercentEncoding(f.Server.Base() + QStringLiteral("/watch?v=abc123"))) +
                QStringLiteral("&format=xml"));
  EXPECT_EQ(f.Server.Requests[1], QStringLiteral("/vi/abc123/0.jpg"));

  // Without the first thumbnail the information's own one serves.
  f.Server.Answer(QStringLiteral("/vi/abc123/0.jpg"), 404, QByteArray());
  // A size other than the first poster's, so the bytes show which of the two pictures was stored.
  f.Server.Answer(QStringLiteral("/big.jpg"), 200, Jpeg(64, 36));
  // Emptied so that the check of the name below can pass only if this second load sets it again.
  f.Dialog.FPosterImage.clear();
  f.Load();
  // The list still holds the requests of the first load, hence the last entry and not a fixed
  // index.
  EXPECT_EQ(f.Server.Requests.back(), QStringLiteral("/big.jpg"));
  EXPECT_EQ(f.Dialog.FPosterStream->Bytes(), Jpeg(64, 36));
  // The fallback picture is named after the identifier as well, not after big.jpg.
  EXPECT_EQ(f.Dialog.FPosterImage, QStringLiteral("youtube$posterabc123.jpg"));

  // The second service: its information names the title and the thumbnail.
  f.Server.Answer(QStringLiteral("/api/v2/video/4711.xml"), 200,
                  (QStringLiteral("<videos><video><id>4711</id><title>Second</title><thumbnail_large>%1/t.jpg</thumbnail_large>"
                                  "</video></videos>")
                       .arg(f.Server.Base()))
                      .toUtf8());
  f.Server.Answer(QStringLiteral("/t.jpg"), 200, poster);
  // The same dialog goes on with the other service; title and poster name of the first must both
  // be replaced.
  f.Show(TType::Vimeo);
  f.TypeAddress(QStringLiteral("https://vimeo.com/4711"));
  f.Load();
  EXPECT_EQ(f.Dialog.edTitle->text(), QStringLiteral("Second"));
  EXPECT_EQ(f.Dialog.FPosterImage, QStringLiteral("vimeo$poster4711.jpg"));
  EXPECT_TRUE(f.Dialog.OkButton()->isEnabled());
}

TEST(InsertWebframe, FailedRequestsShowTheirMessagesAndUnsafeOrBadPostersAreNotKept) {
  TWebframeFixture f;
  f.Show(TType::Youtube);
  f.TypeAddress(QStringLiteral("https://www.youtube.com/watch?v=abc123"));
  // Read after the conversion: the message quotes the embed address that the field shows, not the
  // watch address that was typed.
  const QString address = f.Dialog.edURL->text();
  // 404 for the information.
  f.Load();
  // No answer has been scripted for /oembed at this point, and the test server replies 404 to such
  // paths.
  EXPECT_EQ(f.Message(), QStringLiteral("Cannot download content information (error: 404)! Please check if the url \"%1\" is "
                                        "correct.")
                             .arg(address));
  // A server that never answers, within the settings' time.
  TLoopbackServer::TAnswer silent;
  silent.Silent = true;
  f.Server.Answer(QStringLiteral("/oembed"), silent);
  // The dialog already exists and has loaded once with 3000 in force. The elapsed time below can
  // stay under 3000 only if the limit is read afresh for this load.
  Userdata->WebServices.RequestTimeout = 300;
  QElapsedTimer clock;
  clock.start();
  f.Load();
  EXPECT_LT(clock.elapsed(), 3000);
  // Just the beginning is compared, since what follows the blank line describes the failure in
  // words this test does not fix.
  EXPECT_TRUE(f.Message().startsWith(QStringLiteral("Unable to load video information!\n\n"))) << f.Message().toStdString();
  // Back to the longer time, so that the rows below do not fail on a slow machine because of the
  // timeout.
  Userdata->WebServices.RequestTimeout = 3000;

  // Thumbnails that must not be fetched or kept: another scheme, a redirect to one, too large, no picture.
  struct TRow {
    const char* Name;
    // Goes into the information as the fallback; empty in the rows that test the first thumbnail
    // alone.
    QString Thumbnail;
    // The answer for /vi/abc123/0.jpg, which is asked for before the fallback.
    TLoopbackServer::TAnswer First;
  };
  TLoopbackServer::TAnswer redirect;
  redirect.Status = 302;
  // A raw header line, so it carries its own line end.
  redirect.Headers = "Location: file:///etc/passwd\r\n";
  TLoopbackServer::TAnswer huge;
  huge.Body = QByteArray(1024, 'x');
  // One byte above the limit is announced while 1024 bytes are sent: the announced length alone
  // must be enough to refuse the picture.
  huge.AnnouncedLength = kWebPictureMaxBytes + 1;
  TLoopbackServer::TAnswer garbage;
  garbage.Body = "no picture at all";
  TLoopbackServer::TAnswer missing;
  missing.Status = 404;
  // In the first row the 404 makes the dialog go on to the file address in the information. In the
  // others the information offers nothing, so the bad first answer cannot be covered by a good
  // fallback.
  const TRow rows[] = {
      {"file thumbnail", QStringLiteral("file:///etc/passwd"), missing},
      {"redirect to file", QString(), redirect},
      {"oversized", QString(), huge},
      {"no picture", QString(), garbage},
  };
  for (const TRow& r : rows) {
    SCOPED_TRACE(r.Name);
    f.Server.Answer(QStringLiteral("/oembed"), 200, OEmbed(QStringLiteral("T"), r.Thumbnail));
    f.Server.Answer(QStringLiteral("/vi/abc123/0.jpg"), r.First);
    // The 404 and timeout messages from above are still listed and would spoil the check for
    // silence.
    f.Responder.Messages.clear();
    f.Load();
    // The information itself arrived, so a poster that fails is no reason for a message; the
    // dialog shows it by the label and the disabled OK button.
    EXPECT_TRUE(f.Responder.Messages.empty());
    EXPECT_TRUE(f.Dialog.FPosterImage.isEmpty());
    // Name and bytes go together: neither may be left over when the picture is refused.
    EXPECT_EQ(f.Dialog.FPosterStream->Size(), 0);
    EXPECT_FALSE(f.Dialog.lbSelectPreviewInfo->isHidden());
    EXPECT_FALSE(f.Dialog.OkButton()->isEnabled());
  }
}

// For this type the poster's address is derived from the page: the query and the extension go and
// "/preview.jpg" is added, so /talk/show.html?x=1 leads to /talk/show/preview.jpg.
TEST(InsertWebframe, APresentationLoadsThePreviewBesideItsPage) {
  TWebframeFixture f;
  const QByteArray poster = Jpeg();
  f.Server.Answer(QStringLiteral("/talk/show/preview.jpg"), 200, poster);
  f.Show(TType::Murvel);
  f.TypeAddress(f.Server.Base() + QStringLiteral("/talk/show.html?x=1"));
  f.Load();
  ASSERT_FALSE(f.Server.Requests.isEmpty());
  EXPECT_EQ(f.Server.Requests.back(), QStringLiteral("/talk/show/preview.jpg"));
  // With no identifier to use, the page's name without its extension takes that place: "show".
  EXPECT_EQ(f.Dialog.FPosterImage, QStringLiteral("vyrelo$postershow.jpg"));
  EXPECT_TRUE(f.Dialog.OkButton()->isEnabled());
  // Only web addresses are requested.
  f.TypeAddress(QStringLiteral("file:///etc/show.html"));
  f.Load();
  // The message quotes the derived address, not the typed one, so the derivation happens before
  // the request is refused.
  EXPECT_TRUE(f.Message().startsWith(QStringLiteral("Unable to load video information!\nfile:///etc/show/preview.jpg\n\n")))
      << f.Message().toStdString();
  // An address without a path just gets the file name added; the ".com" of the host must not be
  // cut off as if it were an extension.
  EXPECT_EQ(TFrmInsertWebframe::PreviewAddress(QStringLiteral("https://www.example.com")),
            QStringLiteral("https://www.example.com/preview.jpg"));
}

TEST(InsertWebframe, ThePosterFromAFileOrTheClipboardIsNamedByTheContentType) {
  TWebframeFixture f;
  const QString cover = TempDir() + QStringLiteral("/cover.png");
  {
    // The inner scope closes the file, so its content is written out before the dialog opens it.
    QFile file(cover);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // JPEG bytes under a name ending in .png: the poster name checked below takes its extension
    // from the file name, not from the content.
    file.write(Jpeg());
  }
  f.Show(TType::Youtube);
  TFileDialogResult chosen;
  chosen.Accepted = true;
  chosen.FileName = cover;
  // The answer has to be queued before the click, because the file dialog is asked for while the
  // click is being handled.
  f.Responder.AnswerOpen(chosen);
  f.Driver.Click(f.Dialog.btnFile);
  ASSERT_EQ(f.Responder.OpenRequests.size(), 1u);
  EXPECT_EQ(f.Responder.OpenRequests[0].Title, QStringLiteral("Open Picture"));
  EXPECT_EQ(f.Dialog.FPosterImage, QStringLiteral("youtube$postercover.png"));
  // The folder of the chosen file is remembered in the settings.
  EXPECT_EQ(Userdata->LastPictureFolder, QFileInfo(cover).absolutePath());

  // Paste is offered only while the clipboard holds a picture.
  ClipboardService()->SetText(QStringLiteral("words"));
  // Show is repeated after each change of the clipboard, so the button is judged on the dialog as
  // newly set up.
  f.Show(TType::Custom);
  EXPECT_FALSE(f.Dialog.btnPaste->isEnabled());
  TClipboardData data;
  data.Bitmap = QImage(32, 20, QImage::Format_ARGB32);
  // QImage leaves new pixels uninitialised, so they are filled before use. The picture is fully
  // transparent, while the .jpg it becomes has no alpha channel.
  data.Bitmap.fill(Qt::transparent);
  ClipboardService()->SetData(data);
  f.Show(TType::Custom);
  ASSERT_TRUE(f.Dialog.btnPaste->isEnabled());
  f.Driver.Click(f.Dialog.btnPaste);
  // Custom content has no service prefix, and a pasted picture has no file name, so a fixed name
  // is used.
  EXPECT_EQ(f.Dialog.FPosterImage, QStringLiteral("clipboard.jpg"));
  EXPECT_TRUE(f.Dialog.PosterDecodes());
  // A file name that would leave the picture folder is flattened.
  EXPECT_EQ(f.Dialog.PosterNameFor(QStringLiteral("../a/b\\c"), QStringLiteral(".png")), QStringLiteral("__a_b_c.png"));
  // The percent sign is replaced as well as path characters. The type is still custom here, so no
  // prefix appears in front.
  EXPECT_EQ(f.Dialog.PosterNameFor(QStringLiteral("a%sb"), QStringLiteral(".png")), QStringLiteral("a_sb.png"));
}

TEST(WebFetch, OnlyWebAddressesAndAtMostFiveRedirects) {
  TLoopbackServer server;
  // Builds a chain in which /hop0 leads to /hop1 and so on up to /hop6; single links are
  // overwritten below.
  for (int i = 0; i < 7; ++i) {
    TLoopbackServer::TAnswer hop;
    hop.Status = 302;
    hop.Headers = "Location: /hop" + QByteArray::number(i + 1) + "\r\n";
    server.Answer(QStringLiteral("/hop%1").arg(i), hop);
  }
  server.Answer(QStringLiteral("/hop5"), 200, "end");
  // /hop0 to /hop5 takes exactly five redirects, the most that are followed.
  const TWebResponse five = WebGet(server.Base() + QStringLiteral("/hop0"), 100, 3000);
  EXPECT_EQ(five.StatusCode, 200);
  EXPECT_EQ(five.Body, QByteArray("end"));
  // An error status is returned to the caller and not thrown; exceptions are for requests that
  // could not be completed or were refused.
  EXPECT_EQ(WebGet(server.Base() + QStringLiteral("/missing"), 100, 3000).StatusCode, 404);
  // Puts the redirect back in place of the page, so the same start now needs a sixth hop. The
  // lambda is called on the spot and just builds the answer.
  server.Answer(QStringLiteral("/hop5"), [] {
    TLoopbackServer::TAnswer hop;
    hop.Status = 302;
    hop.Headers = "Location: /hop6\r\n";
    return hop;
  }());
  EXPECT_THROW(WebGet(server.Base() + QStringLiteral("/hop0"), 100, 3000), EWebRequestError);
  // Three other schemes, and a web address whose host is empty: the right scheme alone is not
  // enough.
  for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "javascript:alert(1)", "http:///nohost"})
    EXPECT_THROW(WebGet(QString::fromLatin1(url), 100, 3000), EWebRequestError) << url;
  // A body that grows past the cap without announcing its length.
  server.Answer(QStringLiteral("/big"), 200, QByteArray(5000, 'x'));
  // The limit is inclusive: 5000 bytes are refused at 4999 and accepted at 5000.
  EXPECT_THROW(WebGet(server.Base() + QStringLiteral("/big"), 4999, 3000), EWebRequestError);
  EXPECT_EQ(WebGet(server.Base() + QStringLiteral("/big"), 5000, 3000).Body.size(), 5000);
}

TEST(WebFetch, InformationIsReadWithoutExpandingEntities) {
  // Blanks around the title are trimmed, and the predefined entities are decoded, so " A &lt;b&gt;
  // " becomes "A <b>".
  const TWebInfo plain = ReadWebInfo("<o><title> A &lt;b&gt; </title><thumbnail_url>http://x/t.jpg</thumbnail_url></o>", "thumbnail_url");
  EXPECT_TRUE(plain.HasTitle);
  EXPECT_EQ(plain.Title, QStringLiteral("A <b>"));
  EXPECT_EQ(plain.Thumbnail, QStringLiteral("http://x/t.jpg"));
  // The entity is declared in the document itself. The check asks just that its text does not
  // appear, not what stands in its place.
  const TWebInfo entity = ReadWebInfo("<!DOCTYPE o [<!ENTITY e \"EXPANDED\">]><o><title>&e;</title></o>", "thumbnail_url");
  EXPECT_FALSE(entity.Title.contains(QStringLiteral("EXPANDED")));
  // The flag tells a missing title from an empty one, which the string alone could not do.
  EXPECT_FALSE(ReadWebInfo("<o/>", "thumbnail_url").HasTitle);
  // Text that breaks off inside an element is an error, not a result with the part read so far.
  EXPECT_THROW(ReadWebInfo("<o><title>", "thumbnail_url"), EXmlError);
}

}  // namespace
}  // namespace zbtest
