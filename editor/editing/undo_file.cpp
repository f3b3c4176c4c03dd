/*
 * Creates scratch files that last only as long as the stream that owns them, in one folder shared
 * by the whole process. NewPrivateTempFileName makes that folder if need be and returns a name in
 * it; TPrivateFileStream then creates the file and holds its descriptor until the destructor
 * closes and unlinks it. The folder is a static whose removal at exit succeeds only once its files
 * are gone.
 */
#include "editor/editing/undo_file.h"

#include "platform/exception.h"
#include "platform/messages.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString ErrnoText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

struct TFolder {
  QByteArray Path;
  ~TFolder() {
    // Only an empty folder goes: files other parts still hold are theirs to delete.
    if (!Path.isEmpty()) ::rmdir(Path.constData());
  }
};

TFolder& Folder() {
  static TFolder folder;
  return folder;
}

std::mutex& FolderLock() {
  static std::mutex m;
  return m;
}

}  // namespace

QString PrivateTempFolder() {
  // Held until Path is set, so two threads asking at once cannot each make a folder.
  const std::lock_guard<std::mutex> lock(FolderLock());
  TFolder& f = Folder();
  if (f.Path.isEmpty()) {
    QByteArray pattern = QFile::encodeName(QDir::tempPath() + QStringLiteral("/zorbix-XXXXXX"));
    // mkdtemp makes the folder 0700 and fails rather than reuse an existing name.
    if (!::mkdtemp(pattern.data())) {
      const int error = errno;
      throw EFCreateError(SCannotCreateFile(QFile::decodeName(pattern), ErrnoText(error)));
    }
    // Set only on success: after a failure Path stays empty and the next call tries again.
    f.Path = pattern;
  }
  return QFile::decodeName(f.Path);
}

QString NewPrivateTempFileName(const QString& Prefix, const QString& Suffix) {
  static std::atomic<int> counter{0};
  return PrivateTempFolder() + QLatin1Char('/') + Prefix + QString::number(++counter) + Suffix;
}

TPrivateFileStream::TPrivateFileStream(const QString& AFileName) : FFileName(AFileName) {
  const QByteArray path = QFile::encodeName(AFileName);
  FHandle = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
  // A constructor that throws runs no destructor, so a file that already had this name is not
  // unlinked.
  if (FHandle < 0) {
    const int error = errno;
    throw EFCreateError(SCannotCreateFile(AFileName, ErrnoText(error)));
  }
}

TPrivateFileStream::~TPrivateFileStream() {
  if (FHandle >= 0) {
    ::close(FHandle);
    ::unlink(QFile::encodeName(FFileName).constData());
  }
}

Int64 TPrivateFileStream::Read(void* buffer, Int64 count) {
  Int64 done = 0;
  auto* p = static_cast<char*>(buffer);
  while (done < count) {
    const ssize_t n = ::read(FHandle, p + done, size_t(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

Int64 TPrivateFileStream::Write(const void* buffer, Int64 count) {
  Int64 done = 0;
  const auto* p = static_cast<const char*>(buffer);
  // One call may take only part: if 6 of 10 bytes go, the next writes 4 from p + 6. An error ends
  // the loop with a short count.
  while (done < count) {
    const ssize_t n = ::write(FHandle, p + done, size_t(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

Int64 TPrivateFileStream::Seek(Int64 offset, TSeekOrigin origin) {
  const int whence = origin == TSeekOrigin::soBeginning ? SEEK_SET : origin == TSeekOrigin::soCurrent ? SEEK_CUR : SEEK_END;
  const off_t at = ::lseek(FHandle, off_t(offset), whence);
  // A refused seek returns the unchanged position, not an error.
  return at < 0 ? Int64(::lseek(FHandle, 0, SEEK_CUR)) : Int64(at);
}

Int64 TPrivateFileStream::Size() const {
  struct stat st {};
  return ::fstat(FHandle, &st) == 0 ? Int64(st.st_size) : 0;
}

void TPrivateFileStream::SetSize(Int64 size) {
  // The file position stays put: after a cut below it, writing without a seek leaves a gap of
  // zeros.
  if (size < 0 || ::ftruncate(FHandle, off_t(size)) != 0) throw EWriteError(SStreamWriteError());
}
