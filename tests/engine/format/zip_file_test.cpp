/*
 * Checks that TWXZipFile writes archives which it and other programs read back byte for byte, and
 * that damaged, oversized or overlapping input is repaired or refused with a zip error. The damage
 * tests build entry data in memory, let WriteArchive pack it, patch or cut the bytes, and extract
 * with a fresh reader. The patching helpers find headers by signature and write at fixed offsets,
 * so they depend on the layout that the writer produces. A writer goes through Open, AddFromStream
 * and Close, and the archive exists only after Close. The last tests use unzip, zip, Python and a
 * folder of sample archives.
 */
#include "engine/format/zip_file.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <random>
#include <vector>

namespace {

constexpr Int64 MiB = 1048576;

// The seed is fixed and std::mt19937 yields the same sequence on every platform, so a second call
// with the same arguments returns the same bytes. Tests use this to rebuild expected data instead
// of keeping it. Such bytes hardly deflate, which keeps compressed sizes close to n.
QByteArray RandomBytes(qsizetype n, unsigned seed) {
  std::mt19937 gen(seed);
  QByteArray out(n, Qt::Uninitialized);
  for (qsizetype i = 0; i < n; ++i) out[i] = char(gen() & 0xFF);
  return out;
}

// Repeats one line and cuts the result at n, so a shorter text is a prefix of a longer one and the
// content deflates strongly. The last line is usually incomplete.
QByteArray TextBytes(qsizetype n) {
  QByteArray line = "<object class=\"TVEKShape\" x=\"12.0000\" y=\"48.5000\" name=\"Shape1\"/>\r\n";
  QByteArray out;
  while (out.size() < n) out += line;
  out.truncate(n);
  return out;
}

struct TEntry {
  QString Name;
  QByteArray Data;
  bool Compress;
};

// Each input stream dies at the end of its loop round, before Close produces the archive. This
// therefore relies on AddFromStream taking the bytes at once, the rule that
// AddedEntriesAreTakenWhenAdded checks.
QByteArray WriteArchive(const std::vector<TEntry>& entries) {
  TMemoryStream out;
  TWXZipFile zip;
  zip.Open(out, TZipMode::zmWrite);
  for (const TEntry& e : entries) {
    TMemoryStream in(e.Data);
    zip.AddFromStream(e.Name, in, e.Compress);
  }
  zip.Close();
  return out.Bytes();
}

// Uses a fresh stream, so the result holds this entry alone. Zip errors pass through to the
// caller, and a call inside EXPECT_EQ thus also checks that extraction does not throw.
QByteArray Extract(TWXZipFile& zip, const QString& name) {
  TMemoryStream out;
  zip.ExtractToStream(name, out);
  return out.Bytes();
}

// Overwrites four bytes in place, lowest byte first as zip headers store numbers: 0x00010000
// becomes 00 00 01 00. The array does not grow, so at + 3 must lie inside it.
void Put32(QByteArray& bytes, qsizetype at, Cardinal v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = char((v >> (8 * i)) & 0xFF);
}
Cardinal Get32(const QByteArray& bytes, qsizetype at) {
  Cardinal v = 0;
  // Runs from the last byte to the first, so that the highest byte is shifted furthest. The cast
  // to Byte keeps a char above 0x7F from being sign-extended over the upper bits.
  for (int i = 3; i >= 0; --i) v = (v << 8) | Byte(bytes[at + i]);
  return v;
}

// Offsets of the one local header and the one central header of a single-entry archive.
struct THeaders {
  qsizetype Local;
  qsizetype Central;
};
// Takes the first match of each signature. That is right only while the entry's own data does not
// contain the central signature, since the data lies before the directory. A failed expectation
// marks the test but still returns, possibly with -1 as an offset.
THeaders FindHeaders(const QByteArray& archive) {
  qsizetype local = archive.indexOf(QByteArray("PK\x03\x04", 4));
  qsizetype central = archive.indexOf(QByteArray("PK\x01\x02", 4));
  EXPECT_EQ(local, 0);
  EXPECT_GT(central, 0);
  return {local, central};
}
// Sets a field in both headers, as a consistent but lying archive has it.
enum class TField { CRC, UncompressedSize };
// With both headers changed alike, the reader finds no disagreement between them and has no
// correct copy to repair from. The archive must have a single entry, because FindHeaders returns
// the first header of each kind.
void PatchBoth(QByteArray& archive, TField field, Cardinal v) {
  THeaders h = FindHeaders(archive);
  // The central header has an extra two-byte version field near its start, so the same field sits
  // two bytes later there: the CRC at 14 and 16, the uncompressed size at 22 and 24.
  qsizetype local = field == TField::CRC ? 14 : 22;
  qsizetype central = field == TField::CRC ? 16 : 24;
  Put32(archive, h.Local + local, v);
  Put32(archive, h.Central + central, v);
}

// An ExitCode of -1 means that the program did not start or crashed, so a comparison with 0 covers
// these cases too.
struct TToolResult {
  int ExitCode = -1;
  QByteArray Out;
  QByteArray Err;
};

TToolResult RunTool(const QString& program, const QStringList& args, const QString& workDir = {}) {
  QProcess p;
  // unzip turns UTF-8 names into the locale's charset.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
  p.setProcessEnvironment(env);
  if (!workDir.isEmpty()) p.setWorkingDirectory(workDir);
  p.start(program, args);
  TToolResult r;
  // A program that cannot be started leaves the default result, with -1 and no output.
  if (!p.waitForStarted(10000)) return r;
  // Closing the input gives a tool that reads from it an end of file instead of leaving it waiting
  // for an answer.
  p.closeWriteChannel();
  p.waitForFinished(120000);
  r.ExitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.Out = p.readAllStandardOutput();
  r.Err = p.readAllStandardError();
  return r;
}

// Returns an empty string when the program is not on the search path, which the callers take as
// "not installed".
QString Tool(const char* name) { return QStandardPaths::findExecutable(QString::fromLatin1(name)); }

// This has to be a macro: GTEST_SKIP returns from the function it stands in, and from a helper it
// would leave the helper but not the test. It also declares var in the test's own scope, so it
// can't be the body of an unbraced if.
#define REQUIRE_TOOL(var, name)                                       \
  QString var = Tool(name);                                           \
  if (var.isEmpty()) GTEST_SKIP() << name << " is not installed";

// Creates the folders in the name first, so "images/photo.jpg" works in an empty directory. The
// file is closed when f goes out of scope on return, so the bytes are on hand for whoever opens
// the returned path.
QString WriteFile(const QString& dir, const QString& name, const QByteArray& bytes) {
  QString path = dir + QLatin1Char('/') + name;
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
  return path;
}

// Covers the combinations that tend to differ: text and random data deflated, stored data one byte
// over 1 MiB, empty entries both stored and deflated, and a name outside ASCII. Each call builds
// equal entries, so tests may call it again for the expected bytes.
std::vector<TEntry> MixedEntries() {
  return {
      {QStringLiteral("image.xml"), TextBytes(200000), true},
      {QStringLiteral("preview.png"), RandomBytes(30000, 1), true},
      {QStringLiteral("images/photo.jpg"), RandomBytes(MiB + 1, 2), false},
      {QStringLiteral("images/empty.svg"), QByteArray(), false},
      {QStringLiteral("images/Bild größer €.png"), RandomBytes(777, 3), false},
      {QStringLiteral("preview1.png"), QByteArray(), true},
  };
}

}  // namespace

TEST(ZipFile, RoundTripKeepsNamesOrderBytesAndMethods) {
  std::vector<TEntry> entries = MixedEntries();
  TMemoryStream archive(WriteArchive(entries));

  TWXZipFile zip;
  zip.Open(archive, TZipMode::zmRead);
  ASSERT_EQ(zip.FileCount(), int(entries.size()));
  for (int i = 0; i < zip.FileCount(); ++i) {
    SCOPED_TRACE(entries[i].Name.toStdString());
    EXPECT_EQ(zip.FileName(i), entries[i].Name);
    TZipHeader h = zip.FileInfo(i);
    EXPECT_EQ(h.UncompressedSize, entries[i].Data.size());
    // In a zip header 8 means deflated and 0 stored. The empty entry "preview1.png" must keep
    // method 8 as well, although it has nothing to compress.
    EXPECT_EQ(h.CompressionMethod, entries[i].Compress ? 8 : 0);
    TMemoryStream out;
    zip.ExtractToStream(i, out);
    EXPECT_EQ(out.Bytes(), entries[i].Data);
  }
  // Deflate does shrink the document.
  EXPECT_LT(zip.FileInfo(0).CompressedSize, 20000);
}

TEST(ZipFile, NamesAreLookedUpWithoutCase) {
  TMemoryStream archive(WriteArchive({{QStringLiteral("Image.XML"), "doc", true},
                                      {QStringLiteral("images/Größe.PNG"), "pic", false}}));
  TWXZipFile zip;
  zip.Open(archive, TZipMode::zmRead);
  EXPECT_EQ(zip.IndexOf(QStringLiteral("image.xml")), 0);
  EXPECT_EQ(zip.IndexOf(QStringLiteral("IMAGES/GRÖSSE.png")), -1);  // no ß/SS folding of names
  EXPECT_EQ(zip.IndexOf(QStringLiteral("IMAGES/GRÖßE.png")), 1);
  EXPECT_EQ(Extract(zip, QStringLiteral("IMAGE.xml")), QByteArray("doc"));
  EXPECT_EQ(Extract(zip, QStringLiteral("images/größe.png")), QByteArray("pic"));
}

TEST(ZipFile, UnknownNameRaisesFileNotFound) {
  TMemoryStream archive(WriteArchive({{QStringLiteral("image.xml"), "doc", true}}));
  TWXZipFile zip;
  zip.Open(archive, TZipMode::zmRead);
  TMemoryStream out;
  EXPECT_THROW(zip.ExtractToStream(QStringLiteral("preview.png"), out), EZipFileNotFoundException);
  EXPECT_EQ(out.Size(), 0);
  // With one entry the valid index is 0, so 1 is the first one past the end. A bad index is a
  // caller's mistake and has its own exception type, apart from the zip errors.
  EXPECT_THROW(zip.ExtractToStream(1, out), EArgumentOutOfRangeException);
}

TEST(ZipFile, ExtractsEntriesAroundTheChunkSizeExactly) {
  // An entry goes into the output stream in place, in one piece, whatever its size.
  for (Int64 size : {Int64(0), Int64(1), MiB, MiB + 1, 3 * MiB + 5}) {
    for (bool compress : {false, true}) {
      SCOPED_TRACE(testing::Message() << "size " << size << (compress ? " deflated" : " stored"));
      // The size doubles as the seed, so each size gets its own content.
      QByteArray data = RandomBytes(size, unsigned(size));
      TMemoryStream archive(WriteArchive({{QStringLiteral("e"), data, compress}}));
      TWXZipFile zip;
      zip.Open(archive, TZipMode::zmRead);
      TMemoryStream out;
      zip.ExtractToStream(0, out);
      EXPECT_EQ(out.Bytes(), data);
      // The output began empty, so position, length and running total must all equal the entry's
      // size. The total also shows that the bytes were counted once.
      EXPECT_EQ(out.Position(), size);
      EXPECT_EQ(zip.TotalExtracted(), size);
    }
  }
}

TEST(ZipFile, ExtractionWritesAtTheStreamPositionWithoutRewinding) {
  TMemoryStream archive(WriteArchive({{QStringLiteral("a"), "12345", true}, {QStringLiteral("b"), "xy", false}}));
  TWXZipFile zip;
  zip.Open(archive, TZipMode::zmRead);
  TMemoryStream out(QByteArray("head"));
  // The stream starts with its position at 0, so without this step the first entry would overwrite
  // "head".
  out.Seek(0, TSeekOrigin::soEnd);
  zip.ExtractToStream(0, out);
  zip.ExtractToStream(QStringLiteral("B"), out);
  EXPECT_EQ(out.Bytes(), QByteArray("head12345xy"));
  // 4 bytes of "head", 5 of the first entry and 2 of the second make 11; each extraction starts
  // where the one before it ended.
  EXPECT_EQ(out.Position(), 11);
}

TEST(ZipFile, AlteredCrcRaisesAfterAllBytesWereWritten) {
  for (bool compress : {false, true}) {
    SCOPED_TRACE(compress ? "deflated" : "stored");
    QByteArray data = RandomBytes(MiB + 100, 7);
    QByteArray bytes = WriteArchive({{QStringLiteral("images/a.png"), data, compress}});
    THeaders h = FindHeaders(bytes);
    // Flipping a single bit of the right CRC gives a value that is certain to be wrong. Both
    // headers get it, as otherwise the local header could repair the directory record.
    PatchBoth(bytes, TField::CRC, Get32(bytes, h.Central + 16) ^ 0x00010000u);
    TMemoryStream archive(bytes);
    TWXZipFile zip;
    zip.Open(archive, TZipMode::zmRead);
    TMemoryStream out;
    try {
      zip.ExtractToStream(QStringLiteral("images/a.png"), out);
      ADD_FAILURE() << "no error";
    } catch (const EZipCRCException& e) {
      EXPECT_EQ(e.Message(), QStringLiteral("Error reading zip file"));
    } catch (const EZipException& e) {
      ADD_FAILURE() << "not the CRC error: " << e.Message().toStdString();
    }
    // A wrong CRC leaves the extracted bytes in the output, unlike a wrong size, after which
    // FailedExtractionLeavesTheOutputAsItWas expects the output unchanged. A caller that wants
    // only verified bytes must discard them itself.
    EXPECT_EQ(out.Bytes(), data);
    // Once is enough: the entry reads the same way again.
    TMemoryStream again;
    EXPECT_THROW(zip.ExtractToStream(0, again), EZipCRCException);
    EXPECT_EQ(again.Bytes(), data);
  }
}

TEST(ZipFile, DeclaredSizeIsNotTrusted) {
  // A deflated entry whose headers agree on a size that its data does not have.
  QByteArray data = TextBytes(3 * MiB);
  // Each case gives the declared size, the reader's limit, the most bytes that may remain in the
  // output, and the expected message. The limit case has its own text; the others share the
  // general one.
  struct TCase {
    const char* What;
    Cardinal DeclaredSize;
    Int64 MaxEntrySize;
    Int64 WrittenAtMost;
    const char* Message = "Error reading zip file";
  };
  // The data is 3 MiB of text throughout. The third case declares the true size but sets the limit
  // at 2 MiB, so nothing may be written. The last declares almost 1 GiB: deflate expands by about
  // 1032 to 1 at most, so this would need about 1 MiB of compressed data, far more than the
  // repeated text takes up.
  const TCase cases[] = {
      {"declared larger than the data", Cardinal(4 * MiB), TWXZipFile::DefaultMaxEntrySize, 3 * MiB},
      {"inflates beyond the declared size", Cardinal(MiB + 10), TWXZipFile::DefaultMaxEntrySize, MiB + 10},
      {"declared beyond the bound", Cardinal(3 * MiB), 2 * MiB, 0,
       "Error reading zip file: \"image.xml\" holds 3 MiB, more than the limit of 2 MiB for one entry"},
      {"declared beyond what the data can inflate to", Cardinal(0x3FFFFFF0), TWXZipFile::DefaultMaxEntrySize, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    // PatchBoth changes the array, so every case begins with a fresh archive.
    QByteArray bytes = WriteArchive({{QStringLiteral("image.xml"), data, true}});
    PatchBoth(bytes, TField::UncompressedSize, c.DeclaredSize);
    TMemoryStream archive(bytes);
    TWXZipFile zip;
    zip.SetMaxEntrySize(c.MaxEntrySize);
    zip.Open(archive, TZipMode::zmRead);
    TMemoryStream out;
    try {
      zip.ExtractToStream(0, out);
      ADD_FAILURE() << "no error";
    } catch (const EZipException& e) {
      EXPECT_EQ(e.Message(), QString::fromLatin1(c.Message));
    }
    // WrittenAtMost is an upper bound, so an output that was rolled back to nothing passes as
    // well. Whatever does remain must be a correct beginning of the data.
    EXPECT_LE(out.Size(), c.WrittenAtMost);
    EXPECT_EQ(out.Bytes(), data.left(out.Size()));
  }
}

namespace {

// Low byte first, like Put32, for the 16-bit fields of the end record.
void Put16(QByteArray& bytes, qsizetype at, uint16_t v) {
  bytes[at] = char(v & 0xFF);
  bytes[at + 1] = char(v >> 8);
}

// The central directory entry of a single-entry archive, its local part (header and data) and the end.
struct TParts {
  QByteArray Local, Central, End;
};
// Cuts at the central header and at the end record, so the three parts joined again give the
// archive. With a single entry, Central is exactly one directory record, which lets tests build
// directories by repeating it.
TParts Split(const QByteArray& archive) {
  THeaders h = FindHeaders(archive);
  qsizetype end = archive.indexOf(QByteArray("PK\x05\x06", 4));
  return {archive.left(h.Central), archive.mid(h.Central, end - h.Central), archive.mid(end)};
}
// The central directory entry renamed (same length), pointing at a local header.
QByteArray CentralAt(QByteArray central, Cardinal localOffset, char tag) {
  // A directory record has 46 fixed bytes before the name and keeps the offset of its local header
  // at byte 42. Only the first letter of the name is replaced, so the whole name changes only if
  // it is one character long. The record is a copy, and the caller's stays as it was.
  central[46] = tag;
  Put32(central, 42, localOffset);
  return central;
}
// The entry count is stored twice, for this disk and for the whole archive, and both must agree.
// The size and offset that follow tell a reader where the directory lies, so they must match the
// bytes actually placed before this record.
QByteArray EndRecord(QByteArray end, int entries, Cardinal cdSize, Cardinal cdOffset) {
  Put16(end, 8, uint16_t(entries));
  Put16(end, 10, uint16_t(entries));
  Put32(end, 12, cdSize);
  Put32(end, 16, cdOffset);
  return end;
}

}  // namespace

TEST(ZipFile, EntriesSharingTheirDataAreRefused) {
  // One deflated MiB that many directory entries point at: a few KiB that would extract to 200 MiB.
  TParts one = Split(WriteArchive({{QStringLiteral("a"), QByteArray(MiB, 'z'), true}}));
  QByteArray directory;
  // Every record points at offset 0, the one local header. The names run through the alphabet and
  // repeat after 26, so the directory also holds duplicates, which must not keep the archive from
  // opening.
  for (int i = 0; i < 200; ++i) directory += CentralAt(one.Central, 0, char('a' + i % 26));
  QByteArray bomb = one.Local + directory +
                    EndRecord(one.End, 200, Cardinal(directory.size()), Cardinal(one.Local.size()));

  // Overlap by quoting: a stored entry whose data holds a whole second entry.
  TParts inner = Split(WriteArchive({{QStringLiteral("b"), RandomBytes(1000, 4), false}}));
  // Only the inner local part is quoted, not the whole inner archive. A quoted directory or end
  // record would be the first match when Split searches the outer archive, and the cuts would be
  // wrong.
  QByteArray outerData = inner.Local;
  TParts outer = Split(WriteArchive({{QStringLiteral("a"), outerData, false}}));
  // Stored data lies unchanged at the end of the local part, so subtracting its length gives the
  // place where the quoted header begins. With 30 header bytes and a one-letter name that is
  // offset 31.
  const Cardinal innerAt = Cardinal(outer.Local.size() - outerData.size());
  QByteArray quotedDir = CentralAt(outer.Central, 0, 'a') + CentralAt(inner.Central, innerAt, 'b');
  QByteArray quoted =
      outer.Local + quotedDir + EndRecord(outer.End, 2, Cardinal(quotedDir.size()), Cardinal(outer.Local.size()));

  // The same two entries side by side are sound.
  QByteArray sideDir = CentralAt(outer.Central, 0, 'a') + CentralAt(inner.Central, Cardinal(outer.Local.size()), 'b');
  QByteArray side = outer.Local + inner.Local + sideDir +
                    EndRecord(outer.End, 2, Cardinal(sideDir.size()), Cardinal(outer.Local.size() + inner.Local.size()));
  {
    TMemoryStream s(side);
    TWXZipFile zip;
    zip.Open(s, TZipMode::zmRead);
    ASSERT_EQ(zip.FileCount(), 2);
    EXPECT_EQ(Extract(zip, QStringLiteral("a")), outerData);
    EXPECT_EQ(Extract(zip, QStringLiteral("b")), RandomBytes(1000, 4));
  }

  // The archive opens, but of entries on the same bytes only one is expanded, once; the others raise.
  for (const QByteArray& bytes : {bomb, quoted}) {
    TMemoryStream s(bytes);
    TWXZipFile zip;
    zip.Open(s, TZipMode::zmRead);
    int read = 0;
    for (int i = 0; i < zip.FileCount(); ++i) {
      TMemoryStream out;
      try {
        zip.ExtractToStream(i, out);
        ++read;
      } catch (const EZipException& e) {
        // A refused entry must leave the output empty, which shows that the overlap is found
        // before any byte is written.
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid zip file: Entries overlap"));
        EXPECT_EQ(out.Size(), 0);
      }
    }
    // One success among 200 entries for the first archive and among two for the second. Refused
    // entries must not count towards the total, which therefore stays within a single MiB.
    EXPECT_EQ(read, 1);
    EXPECT_LE(zip.TotalExtracted(), MiB);
  }
  {
    // The quoted entry is the one read, not the one that quotes it.
    TMemoryStream s(quoted);
    TWXZipFile zip;
    zip.Open(s, TZipMode::zmRead);
    EXPECT_EQ(Extract(zip, QStringLiteral("b")), RandomBytes(1000, 4));
    // Index 0 is "a", the outer entry. Its damage can be asked for without trying to extract it
    // first.
    EXPECT_EQ(zip.EntryDamage(0), QStringLiteral("Entries overlap"));
  }
  // Confirms that the first archive really is small: 200 records of 47 bytes take 9400 bytes, and
  // the deflated data has to fit into the rest.
  EXPECT_LT(bomb.size(), 20 * 1024);
}

namespace {

// image.xml and two pictures, each deflated, as a project stores them.
std::vector<TEntry> ProjectEntries() {
  return {{QStringLiteral("image.xml"), TextBytes(5000), true},
          {QStringLiteral("images/a.png"), RandomBytes(3000, 21), true},
          {QStringLiteral("images/b.png"), RandomBytes(2000, 22), true}};
}

// Each entry that extracts, by name, with its bytes; damaged ones map to an empty array.
QHash<QString, QByteArray> ReadAll(TWXZipFile& zip) {
  // A lookup with value() also gives an empty array for a name that is not there, so a comparison
  // with QByteArray() accepts both a damaged entry and one that was not listed.
  QHash<QString, QByteArray> out;
  for (int i = 0; i < zip.FileCount(); ++i) {
    TMemoryStream s;
    try {
      zip.ExtractToStream(i, s);
      out.insert(zip.FileName(i), s.Bytes());
    } catch (const EZipException&) {
      out.insert(zip.FileName(i), QByteArray());
    }
  }
  return out;
}

}  // namespace

TEST(ZipFile, OneWrongByteCostsTheEntryItDamaged) {
  const std::vector<TEntry> entries = ProjectEntries();
  const QByteArray good = WriteArchive(entries);
  // Starting at 1 skips the header of image.xml at offset 0, so this finds the second entry's. The
  // two searches below reach the second directory record in the same way.
  const qsizetype localA = good.indexOf(QByteArray("PK\x03\x04", 4), 1);
  qsizetype centralA = good.indexOf(QByteArray("PK\x01\x02", 4));
  centralA = good.indexOf(QByteArray("PK\x01\x02", 4), centralA + 1);
  ASSERT_GT(localA, 0);
  ASSERT_GT(centralA, 0);
  struct TCase {
    const char* What;
    qsizetype At;
  };
  // The high byte of a's compressed size in the directory, which its intact local header repairs; a's
  // local name length, which nothing repairs.
  const TCase cases[] = {{"directory size", centralA + 21}, {"local name length", localA + 26}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    const bool repaired = c.At == centralA + 21;
    QByteArray bytes = good;
    bytes[c.At] = char(bytes[c.At] + 1);
    TMemoryStream s(bytes);
    TWXZipFile zip;
    zip.Open(s, TZipMode::zmRead);
    const QHash<QString, QByteArray> read = ReadAll(zip);
    // The entries on either side must read in full in both cases, so the damage stays with the one
    // entry.
    EXPECT_EQ(read.value(QStringLiteral("image.xml")), entries[0].Data);
    EXPECT_EQ(read.value(QStringLiteral("images/a.png")), repaired ? entries[1].Data : QByteArray());
    EXPECT_EQ(read.value(QStringLiteral("images/b.png")), entries[2].Data);
    // A repair is recorded only when the entry was saved by it; an entry that stays unreadable
    // adds none.
    EXPECT_EQ(zip.Repairs().size(), repaired ? 1 : 0);
  }
}

TEST(ZipFile, ADamagedDirectoryRecordIsReadFromItsLocalHeader) {
  const std::vector<TEntry> entries = ProjectEntries();
  const QByteArray good = WriteArchive(entries);
  const qsizetype centralXml = good.indexOf(QByteArray("PK\x01\x02", 4));
  ASSERT_GT(centralXml, 0);
  struct TCase {
    const char* What;
    qsizetype At;  // a byte of image.xml's directory record
    int Delta;
  };
  // Offsets within a directory record: CRC at 16, compressed size at 20, uncompressed size at 24,
  // local-header offset at 42. The sizes go wrong by small amounts, so the values still look
  // plausible and only a comparison with the local header or the data shows the fault.
  const TCase cases[] = {{"local-header offset", centralXml + 42, 1},
                         {"CRC", centralXml + 16, 0x5A},
                         {"uncompressed size one too large", centralXml + 24, 1},
                         {"compressed size one too large", centralXml + 20, 1},
                         {"compressed size too small", centralXml + 20, -7}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    QByteArray bytes = good;
    // The sum is cut back to one byte and does not carry into the next. Each delta is non-zero and
    // smaller than 256, so the byte is certain to change.
    bytes[c.At] = char(Byte(bytes[c.At]) + c.Delta);
    TMemoryStream s(bytes);
    TWXZipFile zip;
    zip.Open(s, TZipMode::zmRead);
    // The directory as a whole is still in use here. Recovered() is for the other case, where the
    // entries are listed from the local headers because the directory can't be read.
    ASSERT_FALSE(zip.Recovered());
    const QHash<QString, QByteArray> read = ReadAll(zip);
    EXPECT_EQ(read.value(QStringLiteral("image.xml")), entries[0].Data);
    EXPECT_EQ(read.value(QStringLiteral("images/a.png")), entries[1].Data);
    EXPECT_EQ(read.value(QStringLiteral("images/b.png")), entries[2].Data);
    EXPECT_EQ(zip.Repairs(),
              QStringList{QStringLiteral("image.xml (its directory record was damaged; read from its local header)")});
    // Reading again reads the same, and names the repair once.
    EXPECT_EQ(Extract(zip, QStringLiteral("image.xml")), entries[0].Data);
    EXPECT_EQ(zip.Repairs().size(), 1);
  }
  // A damaged local header as well leaves nothing to repair from.
  QByteArray both = good;
  both[centralXml + 16] = char(both[centralXml + 16] ^ 0x5A);
  // Byte 14 is the CRC in the local header. The two masks differ, so the two CRCs disagree with
  // each other as well as with the data; with the same mask the headers would agree on a wrong
  // value.
  both[14] = char(both[14] ^ 0x33);
  TMemoryStream s(both);
  TWXZipFile zip;
  zip.Open(s, TZipMode::zmRead);
  TMemoryStream out;
  EXPECT_THROW(zip.ExtractToStream(0, out), EZipException);
  EXPECT_TRUE(zip.Repairs().isEmpty());
}

TEST(ZipFile, SalvageGivesWhatInflatesBeforeTheDamage) {
  const QByteArray text = TextBytes(200000);
  const QByteArray good = WriteArchive({{QStringLiteral("image.xml"), text, true}});
  const qsizetype central = good.indexOf(QByteArray("PK\x01\x02", 4));
  // A local header has 30 fixed bytes, followed by the 9 characters of "image.xml"; the deflated
  // data begins after them.
  const qsizetype dataStart = 30 + 9;
  QByteArray bytes = good;
  // Three bytes in the second half of the deflated data.
  const qsizetype at = dataStart + (central - dataStart) * 2 / 3;
  // Inverting every bit changes each byte whatever its value was.
  for (int i = 0; i < 3; ++i) bytes[at + i] = char(~bytes[at + i]);
  TMemoryStream s(bytes);
  TWXZipFile zip;
  zip.Open(s, TZipMode::zmRead);
  TMemoryStream whole;
  // The normal extraction refuses the entry as a whole; salvage is a separate call that a caller
  // has to choose.
  EXPECT_THROW(zip.ExtractToStream(0, whole), EZipException);
  TMemoryStream out(QByteArray("head"));
  out.Seek(0, TSeekOrigin::soEnd);
  // Returns the number of bytes it appended, and like the normal extraction it writes at the
  // stream's position.
  const Int64 got = zip.ExtractSalvage(0, out);
  // The exact length depends on where the inflater notices the damage, so it is only bounded. For
  // the same reason the text is compared over the first half of the output: bytes close to the
  // damage may already be wrong when they come out.
  EXPECT_GT(got, Int64(text.size()) / 3);
  EXPECT_LE(got, Int64(text.size()));
  EXPECT_EQ(out.Size(), 4 + got);
  EXPECT_TRUE(out.Bytes().startsWith("head"));
  // What came before the damage is the text itself.
  EXPECT_EQ(out.Bytes().mid(4, qsizetype(got / 2)), text.left(qsizetype(got / 2)));
  // Nothing comes out of an entry the archive does not hold.
  TMemoryStream cut(good.left(20));
  EXPECT_THROW(zip.Open(cut, TZipMode::zmRead), EZipException);
}

TEST(ZipFile, AnEntryPastTheBoundsIsRefusedNamingTheBound) {
  TMemoryStream archive(WriteArchive({{QStringLiteral("images/big.png"), TextBytes(5000), true},
                                      {QStringLiteral("images/b.png"), TextBytes(3000), true}}));
  TWXZipFile zip;
  zip.SetMaxEntrySize(4000);
  zip.SetMaxTotalSize(5000);
  zip.Open(archive, TZipMode::zmRead);
  TMemoryStream out;
  try {
    zip.ExtractToStream(0, out);
    ADD_FAILURE() << "no error";
  } catch (const EZipException& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Error reading zip file: \"images/big.png\" holds 5000 bytes, more than "
                                          "the limit of 4000 bytes for one entry"));
  }
  // A new limit applies to the archive that is already open; it need not be opened again.
  zip.SetMaxEntrySize(TWXZipFile::DefaultMaxEntrySize);
  // Exactly 5000 bytes against a total limit of 5000, so reaching the limit is allowed. It also
  // shows that the refused attempt above was not counted.
  EXPECT_EQ(Extract(zip, QStringLiteral("images/big.png")).size(), 5000);
  try {
    zip.ExtractToStream(1, out);
    ADD_FAILURE() << "no error";
  } catch (const EZipException& e) {
    // 5000 bytes are already used, and 3000 more would make 8000. The message names the total
    // limit and not the one for a single entry, which this entry keeps.
    EXPECT_EQ(e.Message(), QStringLiteral("Error reading zip file: reading \"images/b.png\" would take the file past "
                                          "the limit of 5000 bytes for all its entries"));
  }
}

TEST(ZipFile, AnArchiveCutShortIsReadFromItsLocalHeaders) {
  const std::vector<TEntry> entries = ProjectEntries();
  const QByteArray good = WriteArchive(entries);
  const qsizetype centralStart = good.indexOf(QByteArray("PK\x01\x02", 4));
  // Searches backwards from the directory, so the first match is the last local header, that of
  // images/b.png.
  const qsizetype localB = good.lastIndexOf(QByteArray("PK\x03\x04", 4), centralStart);
  struct TCase {
    const char* What;
    qsizetype Length;
    bool BWhole;
  };
  // The end record has 22 bytes, so cutting 10 leaves part of it and cutting 22 removes it. The
  // third cut falls inside the first directory record, which has at least 46 bytes. The last
  // leaves b's header, its 12-character name and 18 bytes of its data.
  const TCase cases[] = {{"inside the end record", good.size() - 10, true},
                         {"without the end record", good.size() - 22, true},
                         {"inside the central directory", centralStart + 30, true},
                         {"inside b's data", localB + 60, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TMemoryStream s(good.left(c.Length));
    TWXZipFile zip;
    zip.Open(s, TZipMode::zmRead);
    EXPECT_TRUE(zip.Recovered());
    // Even the entry that is cut off in its data is listed, since its header is complete. It shows
    // up as damaged and is not dropped.
    ASSERT_EQ(zip.FileCount(), 3);
    const QHash<QString, QByteArray> read = ReadAll(zip);
    EXPECT_EQ(read.value(QStringLiteral("image.xml")), entries[0].Data);
    EXPECT_EQ(read.value(QStringLiteral("images/a.png")), entries[1].Data);
    EXPECT_EQ(read.value(QStringLiteral("images/b.png")), c.BWhole ? entries[2].Data : QByteArray());
    EXPECT_EQ(zip.EntryDamage(2).isEmpty(), c.BWhole);
  }
}

TEST(ZipFile, ManyEndRecordsCostLittle) {
  // The same end record thousands of times over, and thousands naming directories that are not there.
  QByteArray one = WriteArchive({{QStringLiteral("a"), "data", true}});
  TParts parts = Split(one);
  QByteArray repeated = one;
  // 2900 records of 22 bytes make 63800, just below the 65535 bytes that a zip comment may have.
  // All of them thus lie in the range that a reader searches for the end record.
  for (int i = 0; i < 2900; ++i) repeated += parts.End;
  QByteArray bogus = one;
  for (int i = 0; i < 2900; ++i)
    bogus += EndRecord(parts.End, 1, Cardinal(one.size()), Cardinal(i));  // each a different "directory"
  // The true end record comes last, but the directory it names lies far before it, with the bogus
  // records in between.
  bogus += parts.End;
  {
    TMemoryStream s(repeated);
    TWXZipFile zip;
    zip.Open(s, TZipMode::zmRead);
    EXPECT_EQ(Extract(zip, QStringLiteral("a")), QByteArray("data"));
  }
  TMemoryStream s(bogus);
  TWXZipFile zip;
  // Both outcomes are accepted, but if the archive opens, its entry must be right.
  try {
    zip.Open(s, TZipMode::zmRead);
    EXPECT_EQ(Extract(zip, QStringLiteral("a")), QByteArray("data"));
  } catch (const EZipException&) {
    // Refusing is as good, as long as it is quick.
  }
}

TEST(ZipFile, TotalExtractedBytesAreBounded) {
  TMemoryStream archive(WriteArchive({{QStringLiteral("a"), TextBytes(1000), true},
                                      {QStringLiteral("b"), TextBytes(1000), false},
                                      {QStringLiteral("c"), TextBytes(1000), true}}));
  TWXZipFile zip;
  zip.SetMaxTotalSize(2500);
  zip.Open(archive, TZipMode::zmRead);
  // The limit is 2500: the first two entries bring the total to 2000, and the third would bring it
  // to 3000.
  EXPECT_EQ(Extract(zip, QStringLiteral("a")).size(), 1000);
  EXPECT_EQ(Extract(zip, QStringLiteral("b")).size(), 1000);
  TMemoryStream out(QByteArray("kept"));
  out.Seek(0, TSeekOrigin::soEnd);
  EXPECT_THROW(zip.ExtractToStream(QStringLiteral("c"), out), EZipException);
  EXPECT_EQ(out.Bytes(), QByteArray("kept"));
  EXPECT_THROW(zip.ExtractToStream(QStringLiteral("a"), out), EZipException);  // again counts again
  // Neither of the two refused attempts may add to the total.
  EXPECT_EQ(zip.TotalExtracted(), 2000);
  // A new opening starts counting afresh.
  zip.Open(archive, TZipMode::zmRead);
  EXPECT_EQ(Extract(zip, QStringLiteral("c")).size(), 1000);
}

TEST(ZipFile, FailedExtractionLeavesTheOutputAsItWas) {
  QByteArray bytes = WriteArchive({{QStringLiteral("image.xml"), TextBytes(MiB), true}});
  PatchBoth(bytes, TField::UncompressedSize, Cardinal(MiB + 10));  // the data ends before the declared size
  TMemoryStream archive(bytes);
  TWXZipFile zip;
  zip.Open(archive, TZipMode::zmRead);
  TMemoryStream out(QByteArray("head"));
  // A write at position 6 of a 4-byte stream would first fill two bytes. After the failure both
  // the old length of 4 and the position of 6 must be back.
  out.SetPosition(6);  // past the end: no gap is left behind either
  EXPECT_THROW(zip.ExtractToStream(0, out), EZipException);
  EXPECT_EQ(out.Bytes(), QByteArray("head"));
  EXPECT_EQ(out.Position(), 6);
}

TEST(ZipFile, IsValidKeepsTheStreamPosition) {
  // One input is an archive and the other is not, so the position is checked for both answers. The
  // answer itself does not matter here.
  for (const QByteArray& bytes : {WriteArchive(MixedEntries()), QByteArray("no archive at all, not even close")}) {
    TMemoryStream s(bytes);
    s.SetPosition(7);
    (void)TWXZipFile::IsValid(s);
    EXPECT_EQ(s.Position(), 7);
  }
}

TEST(ZipFile, NewArchiveReplacesALongerOneInTheStream) {
  const QByteArray old = WriteArchive(MixedEntries());
  const std::vector<TEntry> fresh = {{QStringLiteral("image.xml"), "<new/>", true}};
  // Only the length of this archive is used, as the size that each target must shrink to.
  const QByteArray expected = WriteArchive(fresh);
  ASSERT_LT(expected.size(), old.size());

  TMemoryStream memory(old);
  QString path = WriteFile(zbtest::TempDir(), QStringLiteral("replaced.zorbx"), old);
  TFileStream file(path, TFileMode::fmOpenReadWrite);
  // Both kinds of target hold the longer archive, so the rest of the old content must be cut off
  // behind the new one. Otherwise its old end record would still be the last in the stream, where
  // readers look first.
  for (TStream* target : {static_cast<TStream*>(&memory), static_cast<TStream*>(&file)}) {
    target->SetPosition(0);
    TWXZipFile zip;
    zip.Open(*target, TZipMode::zmWrite);
    TMemoryStream in(fresh[0].Data);
    zip.AddFromStream(fresh[0].Name, in, true);
    zip.Close();
    EXPECT_EQ(target->Size(), expected.size());
    EXPECT_EQ(target->Position(), expected.size());
    TWXZipFile reader;
    // The target is still positioned at its end, so the reader has to find the archive without a
    // rewind by the caller.
    reader.Open(*target, TZipMode::zmRead);
    ASSERT_EQ(reader.FileCount(), 1);
    EXPECT_EQ(Extract(reader, QStringLiteral("image.xml")), QByteArray("<new/>"));
  }
  // Other programs see the new archive only.
  QString unzip = Tool("unzip");
  if (!unzip.isEmpty()) {
    TToolResult r = RunTool(unzip, {QStringLiteral("-Z1"), path});
    EXPECT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    EXPECT_EQ(r.Out.trimmed(), QByteArray("image.xml"));
  }
}

TEST(ZipFile, AddedEntriesAreTakenWhenAdded) {
  // A memory stream's buffer is shared, not copied; changing the stream afterwards leaves the entry.
  TMemoryStream out;
  QString path = WriteFile(zbtest::TempDir(), QStringLiteral("input.bin"), "from a file");
  {
    TWXZipFile zip;
    zip.Open(out, TZipMode::zmWrite);
    TMemoryStream deflated(QByteArray("deflated as added")), stored(QByteArray("stored as added"));
    zip.AddFromStream(QStringLiteral("d"), deflated, true);
    zip.AddFromStream(QStringLiteral("s"), stored, false);
    // Adding reads the input to its end, for a stored entry too, even though the archive is
    // written later.
    EXPECT_EQ(stored.Position(), stored.Size());
    // Both streams are overwritten in place and keep their length. An entry that still looked into
    // the stream would come out beginning with "CHANGED".
    deflated.SetPosition(0);
    deflated.WriteBytes("CHANGED");
    stored.SetPosition(0);
    stored.WriteBytes("CHANGED");
    auto file = std::make_unique<TFileStream>(path, TFileMode::fmOpenRead);
    zip.AddFromStream(QStringLiteral("f"), *file, true);
    // The file stream is destroyed before Close, so the entry can't be read from it at that point.
    file.reset();
    zip.Close();
  }
  TWXZipFile reader;
  reader.Open(out, TZipMode::zmRead);
  EXPECT_EQ(Extract(reader, QStringLiteral("d")), QByteArray("deflated as added"));
  EXPECT_EQ(Extract(reader, QStringLiteral("s")), QByteArray("stored as added"));
  EXPECT_EQ(Extract(reader, QStringLiteral("f")), QByteArray("from a file"));
}

TEST(ZipFile, EntryAtTheBoundIsRead) {
  QByteArray data = TextBytes(5000);
  TMemoryStream archive(WriteArchive({{QStringLiteral("a"), data, true}}));
  TWXZipFile zip;
  // The limit equals the entry's size, so the comparison has to let an equal value pass.
  zip.SetMaxEntrySize(5000);
  zip.Open(archive, TZipMode::zmRead);
  EXPECT_EQ(Extract(zip, QStringLiteral("a")), data);
}

TEST(ZipFile, RefusesWhatIsNoArchive) {
  // An archive cut inside its first entry has nothing left that reads.
  const QByteArray inputs[] = {QByteArray(), QByteArray("PK\x03\x04 not really", 16), RandomBytes(5000, 9),
                               WriteArchive(MixedEntries()).left(60)};
  for (const QByteArray& input : inputs) {
    TMemoryStream s(input);
    TWXZipFile zip;
    EXPECT_THROW(zip.Open(s, TZipMode::zmRead), EZipException);
    // A failed Open must leave the object closed, not half open.
    EXPECT_EQ(zip.Mode(), TZipMode::zmClosed);
    EXPECT_FALSE(TWXZipFile::IsValid(s));
  }
  TWXZipFile zip;
  // A file that is not there raises the file error, so callers that catch only zip errors do not
  // see it.
  EXPECT_THROW(zip.Open(zbtest::TempDir() + QStringLiteral("/missing.zorbx"), TZipMode::zmRead), EFOpenError);
}

TEST(ZipFile, DuplicateNamesAreRefused) {
  TMemoryStream out;
  TWXZipFile zip;
  zip.Open(out, TZipMode::zmWrite);
  TMemoryStream a(QByteArray("first")), b(QByteArray("second"));
  zip.AddFromStream(QStringLiteral("images/a.png"), a, false);
  // Names are compared without case when writing too, in line with the lookup when reading. The
  // refused add must leave the writer usable, and the archive then holds the first entry alone.
  EXPECT_THROW(zip.AddFromStream(QStringLiteral("IMAGES/A.PNG"), b, false), EZipException);
  zip.Close();

  TWXZipFile reader;
  reader.Open(out, TZipMode::zmRead);
  ASSERT_EQ(reader.FileCount(), 1);
  EXPECT_EQ(Extract(reader, QStringLiteral("images/a.png")), QByteArray("first"));
}

TEST(ZipFile, AddsFromTheStreamPositionAndWritesAtTheTargetPosition) {
  TMemoryStream target(QByteArray("HEAD"));
  target.Seek(0, TSeekOrigin::soEnd);
  {
    TWXZipFile zip;
    zip.Open(target, TZipMode::zmWrite);
    TMemoryStream in(QByteArray("skipped|kept"));
    // Eight is the length of "skipped|", so the entry begins at "kept".
    in.SetPosition(8);
    zip.AddFromStream(QStringLiteral("a.txt"), in, true);
    zip.Close();
  }
  // The bytes already in the target stay, and the first local header follows them directly.
  ASSERT_TRUE(target.Bytes().startsWith("HEADPK\x03\x04"));
  TMemoryStream archive(target.Bytes().mid(4));
  TWXZipFile zip;
  zip.Open(archive, TZipMode::zmRead);
  EXPECT_EQ(Extract(zip, QStringLiteral("a.txt")), QByteArray("kept"));
}

TEST(ZipFile, EmptyArchiveIsAValidArchive) {
  QByteArray bytes = WriteArchive({});
  // An archive without entries consists of the end record alone, which has 22 bytes when it
  // carries no comment.
  EXPECT_EQ(bytes.size(), 22);
  TMemoryStream s(bytes);
  TWXZipFile zip;
  zip.Open(s, TZipMode::zmRead);
  EXPECT_EQ(zip.FileCount(), 0);
}

TEST(ZipFile, FileSaveIsAtomic) {
  QString path = zbtest::TempDir() + QStringLiteral("/doc.zorbx");
  WriteFile(QFileInfo(path).absolutePath(), QStringLiteral("doc.zorbx"), "old contents");

  {
    // A save that does not reach Close (an error left the writer) leaves the old file.
    TWXZipFile zip;
    // Opening for writing does not touch the file yet. The block then ends without Close, and
    // destroying the writer must not save anything.
    zip.Open(path, TZipMode::zmWrite);
    TMemoryStream in(QByteArray("new"));
    zip.AddFromStream(QStringLiteral("image.xml"), in, true);
  }
  EXPECT_EQ(zbtest::ReadFileBytes(path), QByteArray("old contents"));

  {
    // A target that cannot be written raises and leaves no archive behind.
    QString blocked = zbtest::TempDir() + QStringLiteral("/no/such/folder/doc.zorbx");
    TWXZipFile zip;
    // The folder does not exist, but Open must not complain. The error comes from Close, where the
    // target is created, so callers have to expect file errors there.
    zip.Open(blocked, TZipMode::zmWrite);
    TMemoryStream in(QByteArray("new"));
    zip.AddFromStream(QStringLiteral("image.xml"), in, true);
    EXPECT_THROW(zip.Close(), EFCreateError);
    EXPECT_EQ(zip.Mode(), TZipMode::zmClosed);
    EXPECT_FALSE(QFileInfo::exists(blocked));
  }

  TWXZipFile zip;
  zip.Open(path, TZipMode::zmWrite);
  TMemoryStream in(QByteArray("new"));
  zip.AddFromStream(QStringLiteral("image.xml"), in, true);
  zip.Close();
  TWXZipFile reader;
  reader.Open(path, TZipMode::zmRead);
  EXPECT_EQ(Extract(reader, QStringLiteral("image.xml")), QByteArray("new"));
  EXPECT_TRUE(TWXZipFile::IsValid(path));
}

// A save's cost is its deflating: each deflated entry is deflated exactly once, whether the archive goes to
// a file or a stream, and a stored entry never, however libzip asks about the entries while it writes.
TEST(ZipFile, WritingDeflatesEachDeflatedEntryOnce) {
  const std::vector<TEntry> entries = {
      {QStringLiteral("image.xml"), TextBytes(300000), true},
      {QStringLiteral("images/a.png"), RandomBytes(70000, 3), false},
      {QStringLiteral("thumb.bin"), TextBytes(5000), true},
      {QStringLiteral("empty.txt"), QByteArray(), true},
  };
  // Three of the four entries, as the empty one counts as well. The stored picture must not add to
  // the number.
  const Int64 deflated = std::count_if(entries.begin(), entries.end(), [](const TEntry& e) { return e.Compress; });
  const QString path = zbtest::TempDir() + QStringLiteral("/count.zorbx");
  for (const bool toFile : {false, true}) {
    SCOPED_TRACE(toFile ? "file" : "stream");
    TMemoryStream out;
    TWXZipFile zip;
    if (toFile)
      zip.Open(path, TZipMode::zmWrite);
    else
      zip.Open(out, TZipMode::zmWrite);
    for (const TEntry& e : entries) {
      TMemoryStream in(e.Data);
      zip.AddFromStream(e.Name, in, e.Compress);
    }
    // The input streams are gone by now and nothing has been deflated, so the writer must hold the
    // entry bytes itself until Close.
    EXPECT_EQ(zip.Deflations(), 0) << "entries are deflated when the archive is produced";
    zip.Close();
    EXPECT_EQ(zip.Deflations(), deflated);

    TMemoryStream written(toFile ? zbtest::ReadFileBytes(path) : out.Bytes());
    TWXZipFile reader;
    reader.Open(written, TZipMode::zmRead);
    for (const TEntry& e : entries) EXPECT_EQ(Extract(reader, e.Name), e.Data) << e.Name.toStdString();
  }
}

// --- Other programs read our archives, and we read theirs.

namespace {

// Prints one JSON object. testzip() gives the name of the first entry with a bad CRC, or None,
// which becomes null. The entries follow in directory order, each with a hash in place of its
// content, so the output stays small and plain text.
const char* const kPythonList = R"PY(
import hashlib, json, sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    bad = z.testzip()
    out = {"bad": bad, "entries": []}
    for i in z.infolist():
        d = z.read(i)
        out["entries"].append({"name": i.filename, "size": i.file_size, "crc": i.CRC,
                               "method": i.compress_type, "attr": i.external_attr,
                               "sha": hashlib.sha256(d).hexdigest(), "len": len(d)})
print(json.dumps(out))
)PY";

// Lowercase hex, the same form as hexdigest() in the script, so the two can be compared as
// strings.
QString Sha(const QByteArray& b) {
  return QString::fromLatin1(QCryptographicHash::hash(b, QCryptographicHash::Sha256).toHex());
}

}  // namespace

TEST(ZipFileInterop, OurArchivePassesUnzipTest) {
  REQUIRE_TOOL(unzip, "unzip");
  QString dir = zbtest::TempDir();
  QString path = WriteFile(dir, QStringLiteral("ours.zorbx"), WriteArchive(MixedEntries()));
  TToolResult r = RunTool(unzip, {QStringLiteral("-t"), path});
  EXPECT_EQ(r.ExitCode, 0) << r.Out.constData() << r.Err.constData();
  EXPECT_TRUE(r.Out.contains("No errors detected")) << r.Out.constData();

  // Extracted by unzip, every entry has our bytes.
  TToolResult x = RunTool(unzip, {QStringLiteral("-q"), path, QStringLiteral("-d"), dir + QStringLiteral("/x")});
  EXPECT_EQ(x.ExitCode, 0) << x.Err.constData();
  // The expected bytes come from a fresh MixedEntries() call. The file with the non-ASCII name is
  // found only because RunTool sets a UTF-8 locale for unzip.
  for (const TEntry& e : MixedEntries())
    EXPECT_EQ(zbtest::ReadFileBytes(dir + QStringLiteral("/x/") + e.Name), e.Data) << e.Name.toStdString();
}

TEST(ZipFileInterop, PythonListsOurEntriesExactly) {
  REQUIRE_TOOL(python, "python3");
  std::vector<TEntry> entries = MixedEntries();
  QString path = WriteFile(zbtest::TempDir(), QStringLiteral("ours.zorbx"), WriteArchive(entries));
  TToolResult r = RunTool(python, {QStringLiteral("-c"), QString::fromLatin1(kPythonList), path});
  ASSERT_EQ(r.ExitCode, 0) << r.Err.constData();
  QJsonObject doc = QJsonDocument::fromJson(r.Out).object();
  // Only a null in the output passes. If the key were missing, the value would be undefined, which
  // isNull() does not accept.
  EXPECT_TRUE(doc.value(QStringLiteral("bad")).isNull());
  QJsonArray listed = doc.value(QStringLiteral("entries")).toArray();
  ASSERT_EQ(listed.size(), qsizetype(entries.size()));
  for (qsizetype i = 0; i < listed.size(); ++i) {
    QJsonObject o = listed[i].toObject();
    const TEntry& e = entries[size_t(i)];
    SCOPED_TRACE(e.Name.toStdString());
    EXPECT_EQ(o.value(QStringLiteral("name")).toString(), e.Name);
    // "size" is what the directory declares and "len" what Python really read; both are checked,
    // so a wrong header can't hide behind good data.
    EXPECT_EQ(o.value(QStringLiteral("size")).toInteger(), e.Data.size());
    EXPECT_EQ(o.value(QStringLiteral("len")).toInteger(), e.Data.size());
    EXPECT_EQ(o.value(QStringLiteral("sha")).toString(), Sha(e.Data));
    EXPECT_EQ(o.value(QStringLiteral("method")).toInt(), e.Compress ? 8 : 0);
    EXPECT_EQ(o.value(QStringLiteral("attr")).toInteger(), 0);
  }
}

namespace {

// Source files for the other programs to pack: compressible text, incompressible data, an empty file.
std::vector<TEntry> ForeignFiles() {
  return {
      {QStringLiteral("image.xml"), TextBytes(300000), true},
      {QStringLiteral("images/photo.jpg"), RandomBytes(2 * MiB + 3, 11), false},
      {QStringLiteral("images/empty.png"), QByteArray(), false},
      {QStringLiteral("preview.png"), RandomBytes(1000, 12), true},
  };
}

// Entries are looked up by name, so the other program may store them in any order, but their
// number has to match. Set expectDescriptors for streamed archives: it proves that the input
// really has the layout the case is meant to test.
void ExpectReadsBack(const QByteArray& archiveBytes, const std::vector<TEntry>& files, bool expectDescriptors) {
  if (expectDescriptors) {
    // General purpose flag bit 3 of the first local header: sizes and CRC follow the data.
    ASSERT_GE(archiveBytes.size(), 8);
    EXPECT_TRUE(Byte(archiveBytes[6]) & 0x08) << "archive has no data descriptors";
  }
  TMemoryStream archive(archiveBytes);
  TWXZipFile zip;
  zip.Open(archive, TZipMode::zmRead);
  ASSERT_EQ(zip.FileCount(), int(files.size()));
  for (const TEntry& f : files) {
    SCOPED_TRACE(f.Name.toStdString());
    EXPECT_EQ(Extract(zip, f.Name), f.Data);
  }
}

}  // namespace

TEST(ZipFileInterop, ReadsInfoZipArchives) {
  REQUIRE_TOOL(zip, "zip");
  std::vector<TEntry> files = ForeignFiles();
  QString dir = zbtest::TempDir();
  QStringList names;
  for (const TEntry& f : files) {
    WriteFile(dir, f.Name, f.Data);
    names << f.Name;
  }
  struct TCase {
    const char* What;
    QStringList Options;
    bool ToStdout;
  };
  const TCase cases[] = {
      {"stored", {QStringLiteral("-0")}, false},
      {"deflated", {QStringLiteral("-9")}, false},
      {"stored, streamed", {QStringLiteral("-0")}, true},
      {"deflated, streamed", {QStringLiteral("-6")}, true},
  };
  int n = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    // Each case gets a new file name, because zip adds to an archive that already exists instead
    // of replacing it.
    QString out = QStringLiteral("z%1.zip").arg(++n);
    QStringList args = QStringList{QStringLiteral("-q"), QStringLiteral("-X")} + c.Options;
    // With "-" as its name the archive goes to standard output. That is a pipe, where zip cannot
    // go back to fill in the header, so it writes data descriptors.
    args << (c.ToStdout ? QStringLiteral("-") : out);
    args += names;
    // Runs in the folder of the source files, so the relative names given here are the names
    // stored in the archive.
    TToolResult r = RunTool(zip, args, dir);
    ASSERT_EQ(r.ExitCode, 0) << r.Err.constData();
    QByteArray bytes = c.ToStdout ? r.Out : zbtest::ReadFileBytes(dir + QLatin1Char('/') + out);
    ExpectReadsBack(bytes, files, c.ToStdout);
  }
}

TEST(ZipFileInterop, ReadsPythonArchives) {
  REQUIRE_TOOL(python, "python3");
  std::vector<TEntry> files = ForeignFiles();
  QString dir = zbtest::TempDir();
  for (const TEntry& f : files) WriteFile(dir, f.Name, f.Data);
  // Writes to a file, or to stdout, which is a pipe: zipfile cannot seek back there and writes data
  // descriptors after each entry.
  const char* script = R"PY(
import sys, zipfile
method = {"stored": zipfile.ZIP_STORED, "deflated": zipfile.ZIP_DEFLATED}[sys.argv[1]]
target = sys.stdout.buffer if sys.argv[2] == "-" else sys.argv[2]
with zipfile.ZipFile(target, "w", compression=method) as z:
    for name in sys.argv[3:]:
        with open(name, "rb") as f:
            data = f.read()
        if sys.argv[2] == "-":
            with z.open(name, "w") as w:
                w.write(data)
        else:
            z.writestr(name, data)
)PY";
  struct TCase {
    const char* Method;
    bool ToStdout;
  };
  const TCase cases[] = {{"stored", false}, {"deflated", false}, {"stored", true}, {"deflated", true}};
  int n = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Method << (c.ToStdout ? ", streamed" : ""));
    QString out = QStringLiteral("p%1.zip").arg(++n);
    // After -c and the script, sys.argv[1] is the method, sys.argv[2] the target and the rest are
    // the file names, so the order of these arguments is fixed by the script.
    QStringList args = {QStringLiteral("-c"), QString::fromLatin1(script), QString::fromLatin1(c.Method),
                        c.ToStdout ? QStringLiteral("-") : out};
    for (const TEntry& f : files) args << f.Name;
    TToolResult r = RunTool(python, args, dir);
    ASSERT_EQ(r.ExitCode, 0) << r.Err.constData();
    QByteArray bytes = c.ToStdout ? r.Out : zbtest::ReadFileBytes(dir + QLatin1Char('/') + out);
    ExpectReadsBack(bytes, files, c.ToStdout);
  }
}

// --- Archives from the world: each is read or refused with the zip error.

TEST(ZipFileCorpus, EveryArchiveIsReadOrRefused) {
  QDir dir(zbtest::CorpusPath(QStringLiteral("zip")));
  ASSERT_TRUE(dir.exists()) << dir.path().toStdString();
  QStringList files = dir.entryList({QStringLiteral("*.zip")}, QDir::Files, QDir::Name);
  // Guards against an empty or wrong folder, with which the loop below would do nothing and check
  // nothing.
  ASSERT_GT(files.size(), 100);

  QHash<QString, QPair<int, Int64>> read;  // name -> entries, bytes
  QStringList refused;
  for (const QString& name : files) {
    SCOPED_TRACE(name.toStdString());
    // Opening and extracting share one try block, so a single unreadable entry puts the whole
    // archive among the refused. An archive is entered as read only after its last entry.
    try {
      TWXZipFile zip;
      zip.Open(dir.filePath(name), TZipMode::zmRead);
      Int64 total = 0;
      for (int i = 0; i < zip.FileCount(); ++i) {
        TMemoryStream out;
        zip.ExtractToStream(i, out);
        total += out.Size();
      }
      read.insert(name, {zip.FileCount(), total});
    } catch (const EZipException&) {
      refused << name;
    } catch (const std::exception& e) {
      ADD_FAILURE() << "unexpected error: " << e.what();
    }
  }

  // Sound archives, among them zip64, streamed (data descriptors), junk around the archive and a large one.
  struct TGood {
    const char* Name;
    int Entries;
    Int64 Bytes;
  };
  // Each row has the number of entries and the sum of their extracted sizes. An archive that opens
  // but loses an entry or some bytes is therefore noticed.
  const TGood good[] = {
      {"firstsecond.zip", 2, 38},       {"manyfiles-zip.zip", 7, 47698992}, {"bigzero-zip.zip", 1, 4168377},
      {"streamed.zip", 1, 2},           {"streamed-zip64.zip", 1, 2},       {"zip64.zip", 1, 2},
      {"incons-gap-before-local.zip", 2, 7}, {"junk-at-end.zip", 3, 10},         {"testempty.zip", 0, 0},
      {"teststored.zip", 1, 60},        {"testdeflated2.zip", 2, 120},      {"test-cp437.zip", 16, 0},
      // Without a readable central directory (cut short, a wrong directory offset): from the local headers.
      {"testfile-truncated.zip", 1, 0}, {"incons-cdoffset.zip", 1, 1},
      // A wrong CRC in the directory, the local header's right: from the local header.
      {"incons-central-crc.zip", 1, 1},
  };
  for (const TGood& g : good) {
    QString name = QString::fromLatin1(g.Name);
    // The check has to come before the lookups: operator[] on a QHash inserts an empty value for a
    // missing name, and the comparisons would then report zeros instead of the refusal.
    ASSERT_TRUE(read.contains(name)) << g.Name << " was refused";
    EXPECT_EQ(read[name].first, g.Entries) << g.Name;
    EXPECT_EQ(read[name].second, g.Bytes) << g.Name;
  }
  // Damaged data, bad CRCs, wrong magic, encryption: refused.
  for (const char* bad : {"bogus.zip", "broken.zip", "incons-data.zip", "gap.zip",
                          "encrypt.zip",
                          "encrypt-aes256.zip", "incons-stored-size.zip", "testbzip2broken.zip"})
    EXPECT_TRUE(refused.contains(QString::fromLatin1(bad))) << bad << " was read";
}
