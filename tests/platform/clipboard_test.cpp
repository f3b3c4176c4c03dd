/*
 * Checks the clipboard services through their common interface: registered custom formats, text,
 * HTML, file lists and bitmaps. The parameterised cases get a fresh service from the fixture, the
 * memory one for false and the Qt one for true, so both must keep the same rules. The last two
 * tests swap the process-wide service instead and put the earlier one back before they end.
 */
#include "platform/clipboard.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

namespace {

const QString kFormat = QStringLiteral("quadrel.vyrelo.object.imageeffects");

// Every case runs on the memory clipboard and on the system one (in-process on the offscreen platform).
class ClipboardTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (GetParam())
      service = std::make_unique<TQtClipboardService>();
    else
      service = std::make_unique<TMemoryClipboardService>();
  }
  std::unique_ptr<IClipboardService> service;
};

}  // namespace

TEST_P(ClipboardTest, ACustomFormatRoundTripsAsBytes) {
  // The length is given because the data starts with a zero byte, which would end a plain C string
  // at once. Eleven bytes are written out; the twelfth is the literal's own terminator, so a zero
  // must survive at both ends.
  const QByteArray bytes("\x00\x01\xff\r\n token", 12);
  service->RegisterFormat(kFormat);
  service->SetFormat(kFormat, bytes);
  EXPECT_TRUE(service->HasFormat(kFormat));
  EXPECT_EQ(service->Format(kFormat), bytes);
  EXPECT_FALSE(service->HasText());
  service->SetText(QStringLiteral("plain"));  // a new copy replaces the format
  EXPECT_FALSE(service->HasFormat(kFormat));
  EXPECT_EQ(service->Format(kFormat), QByteArray());
}

TEST_P(ClipboardTest, UnregisteredFormatsAreRefused) {
  EXPECT_FALSE(service->IsRegistered(kFormat));
  EXPECT_FALSE(service->HasFormat(kFormat));
  // Asking whether an unregistered format is present just answers no, while writing or reading it
  // raises.
  EXPECT_THROW(service->SetFormat(kFormat, "x"), EClipboardError);
  EXPECT_THROW(service->Format(kFormat), EClipboardError);
  service->RegisterFormat(kFormat);
  service->RegisterFormat(kFormat);
  EXPECT_TRUE(service->IsRegistered(kFormat));
  // Registrations are not counted: one call here undoes the two above.
  service->UnregisterFormat(kFormat);
  EXPECT_FALSE(service->IsRegistered(kFormat));
}

TEST_P(ClipboardTest, SeveralKindsGoTogether) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("shared.png"));
  QImage bitmap(8, 4, QImage::Format_ARGB32);
  bitmap.fill(qRgba(255, 0, 0, 255));
  TClipboardData data;
  data.Text = file;
  data.Html = QStringLiteral("<b>bold</b>");
  data.Files = QStringList{file};
  data.Bitmap = bitmap;
  service->SetData(data);
  EXPECT_EQ(service->Text(), file);
  // Contains, not equals, so a service may wrap markup around the fragment.
  EXPECT_TRUE(service->Html().contains(QStringLiteral("<b>bold</b>")));
  EXPECT_EQ(service->Files(), QStringList{file});
  ASSERT_TRUE(service->HasBitmap());
  EXPECT_EQ(service->Bitmap().size(), QSize(8, 4));
  EXPECT_EQ(service->Bitmap().pixel(3, 2), qRgba(255, 0, 0, 255));
  service->Clear();
  EXPECT_FALSE(service->HasText());
  EXPECT_FALSE(service->HasFiles());
}

TEST_P(ClipboardTest, AFileListAloneIsNoText) {
  TClipboardData data;
  data.Files = QStringList{QStringLiteral("/tmp/listed.png")};
  service->SetData(data);
  ASSERT_TRUE(service->HasFiles());
  EXPECT_FALSE(service->HasText());
  EXPECT_EQ(service->Text(), QString());
}

INSTANTIATE_TEST_SUITE_P(Services, ClipboardTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Qt" : "Memory");
                         });

TEST(ClipboardService, CanBeReplacedOrAbsent) {
  ASSERT_NE(ClipboardService(), nullptr);  // the system clipboard while none is installed
  auto memory = std::make_unique<TMemoryClipboardService>();
  // Kept for the comparison below, as the move leaves the unique pointer empty.
  IClipboardService* installed = memory.get();
  std::unique_ptr<IClipboardService> previous = InstallClipboardService(std::move(memory));
  EXPECT_EQ(ClipboardService(), installed);
  InstallClipboardService(nullptr);
  EXPECT_EQ(ClipboardService(), nullptr);
  InstallClipboardService(std::move(previous));
  EXPECT_NE(ClipboardService(), nullptr);
}

TEST(ClipboardService, PuttingBackWhatAnInstallReturnedRestoresTheSystemClipboard) {
  // As a fixture does it, with the system clipboard not yet asked for by anyone.
  std::unique_ptr<IClipboardService> previous = InstallClipboardService(std::make_unique<TMemoryClipboardService>());
  // A null here, put back, would leave no clipboard at all, as the test above shows.
  ASSERT_NE(previous, nullptr);
  InstallClipboardService(std::move(previous));
  EXPECT_NE(ClipboardService(), nullptr);
  // Not being null is not enough, since a memory service left in place would pass that too.
  EXPECT_EQ(dynamic_cast<TMemoryClipboardService*>(ClipboardService()), nullptr);
}
