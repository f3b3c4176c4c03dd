#pragma once

// One running instance per user: a later start hands its command line to the running one over a local
// socket and ends.
//
// The socket lives in a folder only this user can enter: $XDG_RUNTIME_DIR/com.quadrel.zorbix, or,
// without XDG_RUNTIME_DIR, "com.quadrel.zorbix-<uid>" in the temporary folder. It is named after the
// program's file name or the instance name. A lock file beside it makes "connect, else listen" one step,
// so starts at the same moment take their turns.
//
// A start that finds a running instance sends one message (at most 10 parameters, each but a switch or an
// address as an absolute path), waits for the acknowledgement, confirms it and ends. One limit covers the connect and
// the acknowledgement: past it, or when the socket is left by a crashed instance, the start becomes the
// instance itself and takes the name over, so later starts hand over to it. When no socket can be made at
// all, the start runs on its own.
//
// The running instance takes connections of its own user only, messages of at most 64 KiB in valid
// UTF-8, and delivers the parameters from its event loop, after the sender has been let go.

#include "platform/component.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TOneInstance : public TComponent {
 public:
  using TOnInstanceStarted = std::function<void(TOneInstance* sender, const QStringList& params)>;

  static constexpr int DefaultTimeoutMs = 10000;
  static constexpr int MaxParams = 10;
  static constexpr int MaxMessageBytes = 64 * 1024;

  // Only one may exist in a process: a second raises "Drop only one of these components on your form !".
  // timeoutMs: the limit for the connect and the acknowledgement (tests use a short one).
  explicit TOneInstance(TComponent* owner = nullptr, int timeoutMs = DefaultTimeoutMs);
  static TOneInstance* CreateNamedInstance(TComponent* owner, const QString& name,
                                           int timeoutMs = DefaultTimeoutMs);
  ~TOneInstance() override;

  QString ClassName() const override { return QStringLiteral("TOneInstance"); }

  // Listens as the first instance, or hands the command line over. Returns IsFirstInstance. A start that
  // handed over and has no instance name ends: at once with UseHaltToExit, else when its event loop runs.
  bool Init();
  // Fires OnInstanceStarted.
  virtual void DoInstanceStarted(const QStringList& params);
  // Loaded from a form: runs Init.
  void Loaded() override;

  bool IsFirstInstance() const { return FIsFirstInstance; }
  bool UseHaltToExit() const { return FUseHaltToExit; }
  void SetUseHaltToExit(bool v) { FUseHaltToExit = v; }
  // Kept for the component's users; the component does not read it.
  bool ShowOnNewInstance() const { return FShowOnNewInstance; }
  void SetShowOnNewInstance(bool v) { FShowOnNewInstance = v; }
  QString InstanceName() const { return FInstanceName; }
  // The socket's path once Init found the folder; empty before or without one.
  QString SocketPath() const { return FSocketPath; }
  // Whether this instance listens (it may run on its own without a socket).
  bool IsListening() const;

  TOnInstanceStarted OnInstanceStarted;

  // The folder of the sockets, made 0700 when missing; empty with a reason when it cannot be made or is
  // not this user's own.
  static QString RuntimeFolder(QString* error = nullptr);
  // The parameters as sent: the first MaxParams, each but a switch ("-…") or an address ("scheme://…")
  // absolute against the working folder.
  static QStringList HandOverParameters(const QStringList& arguments);
  // Every parameter but a switch or an address made absolute against the working folder, as a start
  // that keeps its parameters takes them before the folder can change.
  static QStringList AbsoluteParameters(const QStringList& arguments);
  // The message that carries params; empty when it would exceed MaxMessageBytes.
  static QByteArray EncodeMessage(const QStringList& params);
  // Reads a whole message; false for anything malformed.
  static bool DecodeMessage(const QByteArray& message, QStringList& params);

 private:
  struct TServer;
  enum class THandOver { Delivered, Refused, NoListener, Stale, TimedOut };

  THandOver HandOver(const QStringList& params);
  bool Listen();
  void Terminate();

  int FTimeoutMs;
  QString FInstanceName;
  QString FSocketPath;
  bool FIsFirstInstance = true;
  bool FUseHaltToExit = false;
  bool FShowOnNewInstance = true;
  std::unique_ptr<TServer> FServer;
};
