#pragma once

// Every start the shell makes of something outside the program: a file in the desktop's application for
// it, an address, another program with its arguments. All of them go through the one installed launcher,
// so that tests can put a recorder in its place and nothing is started for real.

#include <QString>
#include <QStringList>

#include <vector>

class TLauncher {
 public:
  virtual ~TLauncher() = default;
  // The desktop's default application for the file.
  virtual bool OpenFile(const QString& fileName) = 0;
  // The desktop's handler for the address.
  virtual bool OpenUrl(const QString& url) = 0;
  // The program, detached, with its arguments as given (no shell in between).
  virtual bool StartProgram(const QString& program, const QStringList& arguments) = 0;
};

// The launcher in use: the installed one, else the desktop's.
TLauncher& Launcher();
// Installs a launcher (not owned; nullptr restores the desktop's). Returns the one installed before.
TLauncher* SetLauncher(TLauncher* launcher);

// Records every start instead of making it, while it lives.
class TLaunchRecorder : public TLauncher {
 public:
  struct TLaunch {
    enum class TKind { File, Url, Program } Kind;
    QString Target;  // the file, the address or the program
    QStringList Arguments;
  };

  TLaunchRecorder();
  ~TLaunchRecorder() override;
  TLaunchRecorder(const TLaunchRecorder&) = delete;
  TLaunchRecorder& operator=(const TLaunchRecorder&) = delete;

  bool OpenFile(const QString& fileName) override;
  bool OpenUrl(const QString& url) override;
  bool StartProgram(const QString& program, const QStringList& arguments) override;

  std::vector<TLaunch> Launches;
  // What every call answers.
  bool Result = true;

 private:
  TLauncher* FPrevious;
};
