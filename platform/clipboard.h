#pragma once

// The clipboard behind an interface: plain text, HTML, a bitmap, a list of files and custom formats by
// their exact name as bytes. Custom formats are registered by name before use; reading or writing an
// unregistered one raises EClipboardError.
//
// ClipboardService() gives the service in use, which may be absent (nullptr): callers then copy and
// paste nothing. The programs use the one on QClipboard; tests install the one in memory.

#include "platform/exception.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

ZB_DECLARE_EXCEPTION(EClipboardError, Exception)

// What one copy puts on the clipboard: any of the kinds together.
struct TClipboardData {
  std::optional<QString> Text;
  std::optional<QString> Html;
  QImage Bitmap;  // null: none
  std::optional<QStringList> Files;  // local paths
  std::vector<std::pair<QString, QByteArray>> Formats;  // custom formats by name
};

class IClipboardService {
 public:
  virtual ~IClipboardService() = default;

  // Replaces what the clipboard holds.
  virtual void SetData(const TClipboardData& data) = 0;
  virtual void Clear() = 0;

  virtual bool HasText() const = 0;
  virtual QString Text() const = 0;
  virtual bool HasHtml() const = 0;
  virtual QString Html() const = 0;
  virtual bool HasBitmap() const = 0;
  // A null image when there is none.
  virtual QImage Bitmap() const = 0;
  virtual bool HasFiles() const = 0;
  virtual QStringList Files() const = 0;

  // --- Custom formats ------------------------------------------------------------------------------------
  // Whether the clipboard holds the format (false for an unregistered one).
  bool HasFormat(const QString& name) const;
  // The bytes of the format (empty when the clipboard does not hold it).
  QByteArray Format(const QString& name) const;
  // Shorthands that replace the clipboard's content.
  void SetText(const QString& text);
  void SetFormat(const QString& name, const QByteArray& bytes);

  // Registering a registered name again changes nothing.
  void RegisterFormat(const QString& name);
  void UnregisterFormat(const QString& name);
  bool IsRegistered(const QString& name) const;

 protected:
  virtual bool HoldsFormat(const QString& name) const = 0;
  virtual QByteArray FormatBytes(const QString& name) const = 0;
  // Raises EClipboardError for a format that is not registered.
  void CheckRegistered(const QString& name) const;
  void CheckRegistered(const TClipboardData& data) const;

 private:
  std::set<QString> FRegistered;
};

// The system clipboard through QClipboard (a QGuiApplication must exist). Files travel as file
// addresses; custom formats as mime data under their own name.
class TQtClipboardService : public IClipboardService {
 public:
  void SetData(const TClipboardData& data) override;
  void Clear() override;
  bool HasText() const override;
  QString Text() const override;
  bool HasHtml() const override;
  QString Html() const override;
  bool HasBitmap() const override;
  QImage Bitmap() const override;
  bool HasFiles() const override;
  QStringList Files() const override;

 protected:
  bool HoldsFormat(const QString& name) const override;
  QByteArray FormatBytes(const QString& name) const override;
};

// A clipboard of the process alone, for tests.
class TMemoryClipboardService : public IClipboardService {
 public:
  void SetData(const TClipboardData& data) override;
  void Clear() override { FData = TClipboardData(); }
  bool HasText() const override { return FData.Text.has_value(); }
  QString Text() const override { return FData.Text.value_or(QString()); }
  bool HasHtml() const override { return FData.Html.has_value(); }
  QString Html() const override { return FData.Html.value_or(QString()); }
  bool HasBitmap() const override { return !FData.Bitmap.isNull(); }
  QImage Bitmap() const override { return FData.Bitmap; }
  bool HasFiles() const override { return FData.Files.has_value(); }
  QStringList Files() const override { return FData.Files.value_or(QStringList()); }

 protected:
  bool HoldsFormat(const QString& name) const override;
  QByteArray FormatBytes(const QString& name) const override;

 private:
  TClipboardData FData;
};

// The service in use: the installed one; until one is installed, the Qt one when a QGuiApplication
// exists; nullptr when absent.
IClipboardService* ClipboardService();
// Installs a service; nullptr makes the clipboard absent. Returns the one it replaces (nullptr when absent).
std::unique_ptr<IClipboardService> InstallClipboardService(std::unique_ptr<IClipboardService> service);
