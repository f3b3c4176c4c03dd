/*
 * Holds the custom-format rules shared by the clipboard services, one service over QClipboard, one
 * over a plain TClipboardData, and the process-wide slot that hands out the current one. The
 * public format calls check the registered names first and then ask the subclass's HoldsFormat and
 * FormatBytes, so a subclass deals only with storage. Both SetData versions check every custom
 * format before changing anything, so a rejected name leaves the old content in place.
 * Registrations belong to the service object and do not carry over to another one installed later.
 */
#include "platform/clipboard.h"

#include "platform/messages.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

// --- IClipboardService ---------------------------------------------------------------------------------

bool IClipboardService::HasFormat(const QString& name) const { return IsRegistered(name) && HoldsFormat(name); }

// An unregistered name raises here, whereas HasFormat answers false. An empty result may also be a
// format stored without bytes; HasFormat tells the two apart.
QByteArray IClipboardService::Format(const QString& name) const {
  CheckRegistered(name);
  return HoldsFormat(name) ? FormatBytes(name) : QByteArray();
}

void IClipboardService::SetText(const QString& text) {
  TClipboardData data;
  data.Text = text;
  SetData(data);
}

void IClipboardService::SetFormat(const QString& name, const QByteArray& bytes) {
  TClipboardData data;
  data.Formats.emplace_back(name, bytes);
  SetData(data);
}

void IClipboardService::RegisterFormat(const QString& name) { FRegistered.insert(name); }
// Bytes already on the clipboard stay there and can be read again once the name is registered
// anew.
void IClipboardService::UnregisterFormat(const QString& name) { FRegistered.erase(name); }
bool IClipboardService::IsRegistered(const QString& name) const { return FRegistered.count(name) != 0; }

void IClipboardService::CheckRegistered(const QString& name) const {
  if (!IsRegistered(name)) throw EClipboardError(SClipboardFormatNotRegistered(name));
}

void IClipboardService::CheckRegistered(const TClipboardData& data) const {
  for (const auto& f : data.Formats) CheckRegistered(f.first);
}

// --- TQtClipboardService -------------------------------------------------------------------------------

namespace {

// The data belongs to QClipboard and may go when the clipboard changes, so each reader fetches it
// afresh and keeps no pointer.
const QMimeData* SystemData() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  return clipboard ? clipboard->mimeData() : nullptr;
}

// Text proper: QMimeData counts a list of addresses as text as well, which would paste a copied web
// address or a file list as a text.
bool HoldsPlainText(const QMimeData* d) {
  if (!d) return false;
  // The semicolon admits parameters, as in text/plain;charset=utf-8, without matching longer type
  // names.
  for (const QString& f : d->formats())
    if (f == QLatin1String("text/plain") || f.startsWith(QLatin1String("text/plain;"))) return true;
  return false;
}

}  // namespace

void TQtClipboardService::SetData(const TClipboardData& data) {
  CheckRegistered(data);
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return;
  auto mime = std::make_unique<QMimeData>();
  if (data.Text) mime->setText(*data.Text);
  if (data.Html) mime->setHtml(*data.Html);
  if (!data.Bitmap.isNull()) mime->setImageData(data.Bitmap);
  if (data.Files) {
    QList<QUrl> urls;
    for (const QString& f : *data.Files) urls.append(QUrl::fromLocalFile(f));
    mime->setUrls(urls);
  }
  // Set last, so a custom format named text/html replaces the HTML set above.
  for (const auto& f : data.Formats) mime->setData(f.first, f.second);
  // QClipboard takes ownership of the mime data.
  clipboard->setMimeData(mime.release());
}

void TQtClipboardService::Clear() {
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->clear();
}

bool TQtClipboardService::HasText() const { return HoldsPlainText(SystemData()); }

QString TQtClipboardService::Text() const {
  const QMimeData* d = SystemData();
  return HoldsPlainText(d) ? d->text() : QString();
}

bool TQtClipboardService::HasHtml() const {
  const QMimeData* d = SystemData();
  return d && d->hasHtml();
}

QString TQtClipboardService::Html() const {
  const QMimeData* d = SystemData();
  return d ? d->html() : QString();
}

bool TQtClipboardService::HasBitmap() const {
  const QMimeData* d = SystemData();
  return d && d->hasImage();
}

QImage TQtClipboardService::Bitmap() const {
  const QMimeData* d = SystemData();
  return d && d->hasImage() ? d->imageData().value<QImage>() : QImage();
}

// Goes through Files(), so a clipboard with only web addresses counts as holding no files.
bool TQtClipboardService::HasFiles() const { return !Files().isEmpty(); }

QStringList TQtClipboardService::Files() const {
  QStringList files;
  const QMimeData* d = SystemData();
  if (!d || !d->hasUrls()) return files;
  for (const QUrl& url : d->urls())
    if (url.isLocalFile()) files.append(url.toLocalFile());
  return files;
}

bool TQtClipboardService::HoldsFormat(const QString& name) const {
  const QMimeData* d = SystemData();
  return d && d->hasFormat(name);
}

QByteArray TQtClipboardService::FormatBytes(const QString& name) const {
  const QMimeData* d = SystemData();
  return d ? d->data(name) : QByteArray();
}

// --- TMemoryClipboardService ---------------------------------------------------------------------------

void TMemoryClipboardService::SetData(const TClipboardData& data) {
  CheckRegistered(data);
  FData = data;
}

bool TMemoryClipboardService::HoldsFormat(const QString& name) const {
  for (const auto& f : FData.Formats)
    if (f.first == name) return true;
  return false;
}

QByteArray TMemoryClipboardService::FormatBytes(const QString& name) const {
  for (const auto& f : FData.Formats)
    if (f.first == name) return f.second;
  return QByteArray();
}

// --- The service in use --------------------------------------------------------------------------------

namespace {

// Installed tells a clipboard made absent on purpose from one not yet created; Service is null in
// both cases.
struct TClipboardSlot {
  bool Installed = false;
  std::unique_ptr<IClipboardService> Service;
};

TClipboardSlot& Slot() {
  static TClipboardSlot slot;
  return slot;
}

}  // namespace

IClipboardService* ClipboardService() {
  TClipboardSlot& slot = Slot();
  // Without a QGuiApplication the slot stays empty and the next call tries again, so an early call
  // does not settle the answer.
  if (!slot.Installed && !slot.Service && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    slot.Service = std::make_unique<TQtClipboardService>();
  return slot.Service.get();
}

std::unique_ptr<IClipboardService> InstallClipboardService(std::unique_ptr<IClipboardService> service) {
  // The system clipboard is made on first use; made now, it is what the caller gets back, so that putting
  // the returned service back restores it instead of leaving no clipboard at all.
  ClipboardService();
  TClipboardSlot& slot = Slot();
  slot.Installed = true;
  // Ownership of the old service passes to the caller; pointers obtained earlier from
  // ClipboardService() last only as long as the caller keeps it.
  return std::exchange(slot.Service, std::move(service));
}
