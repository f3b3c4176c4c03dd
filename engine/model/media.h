#pragma once

// Web frames (embedded web content shown as its poster picture, with an optional play button) and audio
// clips (drawn as a round play button with a progress ring and the clip's time). The canvas plays
// neither: the exporter embeds the content, the player and the editor's preview play the sound.

#include "engine/model/custom_shape.h"
#include "engine/model/image.h"

#include <QString>

#include <memory>

class TMemoryStream;
class TStream;

class TVEKWebFrame : public TVEKCustomImage {
 public:
  // Worked out from the address and the classes, never stored.
  enum class TContentType : uint8_t { Youtube, Vimeo, Murvel, Custom };

  explicit TVEKWebFrame(TComponent* AOwner) : TVEKWebFrame(AOwner, u"TVEKWebFrame") {}
  QString ClassName() const override { return QStringLiteral("TVEKWebFrame"); }

  // From the link address, then from the class words, which win ("vyrelo" over "vimeo" over "youtube").
  TContentType GetContentType() const;
  TContentType ContentType() const { return GetContentType(); }
  // With the class word "playbutton": the button's size at (0, 0), a sixth of the frame's larger side,
  // at least 50 and at most half the width, in the button's 1024 x 721 proportions; else empty.
  TRectF GetPlaybuttonRect() const;

  // ---- Overrides. ----
  bool GetSizeProportional() const override { return false; }
  // The visible part of the poster follows the frame's aspect ratio.
  bool ApplyNewSize(bool NewPlatformDefault, Single& ANewWidth, Single& ANewHeight, Single& ALastWidth,
                    Single& ALastHeight) override;
  // The poster is never cropped or clipped in the working bitmap (painting fits it to the frame); with
  // Reload it is rebuilt with its effects.
  void UpdateCliprect(bool Reload) override;
  void PaintObject(const TPaintContext& Context) override;

 protected:
  TVEKWebFrame(TComponent* AOwner, QStringView AClassName);

 private:
  void PaintPlayButton(const TPaintContext& Context) const;
};

class TVEKAudio : public TVEKCustomShape {
 public:
  explicit TVEKAudio(TComponent* AOwner) : TVEKAudio(AOwner, u"TVEKAudio") {}
  ~TVEKAudio() override;
  QString ClassName() const override { return QStringLiteral("TVEKAudio"); }

  // Loads the file when it exists (an existing file that cannot be opened raises); nothing otherwise.
  void LoadFromFile(const QString& AFilename);
  // Takes the whole stream, from its start, as the clip's bytes (not decoded) and registers them under the
  // file-name part of AFilename; the duration becomes 0. A stream that cannot be read changes nothing.
  void LoadFromStream(TStream& AStream, const QString& AFilename);

  // The clip's bytes (nullptr before any load).
  TMemoryStream* Source() { return fSource.get(); }
  const TMemoryStream* Source() const { return fSource.get(); }
  const QString& SourceName() const { return fSourceName; }
  void SetSourceName(const QString& Value) { fSourceName = Value; }
  // Length in seconds; 0: not known. Set by whoever knows it; repaints.
  Single Duration() const { return fDuration; }
  void SetDuration(Single Value);
  // Play position in seconds shown while playing; repaints.
  Single CurrentPosition() const { return fCurrentPosition; }
  void SetCurrentPosition(Single Value);
  bool Playing() const { return fPlaying; }
  void SetPlaying(bool Value);
  // Player setting; also lets the object be painted into previews.
  bool ShowControls() const { return fShowControls; }
  void SetShowControls(bool Value) { fShowControls = Value; }
  bool PauseSounds() const { return fPauseSounds; }
  void SetPauseSounds(bool Value) { fPauseSounds = Value; }
  Integer Ducking() const { return fDucking; }
  void SetDucking(Integer Value) { fDucking = Value; }

  // The time text below the symbol: "Error" without a duration, else the position while playing or the
  // duration as minutes and seconds ("1:05s"), with hours when there are any ("1:02:05s"), the colon
  // being the locale's time separator.
  QString TimeText() const;
  // The sweep of the progress ring in degrees for a ring of thickness t: (360 - t/2) times the share of
  // the clip played, 0 without a duration.
  Single ProgressSweep(Single t) const;

  // ---- Overrides. ----
  bool GetSizeProportional() const override { return true; }
  // The height always follows the width.
  bool ApplyNewSize(bool NewPlatformDefault, Single& ANewWidth, Single& ANewHeight, Single& ALastWidth,
                    Single& ALastHeight) override;
  // 10 units on screen, whatever the object's scale.
  Single GetMinWidth() const override;
  Single GetMinHeight() const override;
  // Hit anywhere in its rectangle, filled or not.
  bool PointInObjectLocal(Single X, Single Y) const override;
  void PaintObject(const TPaintContext& Context) override;

 protected:
  TVEKAudio(TComponent* AOwner, QStringView AClassName);

 private:
  void UnregisterSource();

  std::unique_ptr<TMemoryStream> fSource;
  QString fSourceName;
  Single fDuration = 0;
  Single fCurrentPosition = 0;
  bool fPlaying = false;
  bool fShowControls = false;
  bool fPauseSounds = false;
  Integer fDucking = 0;
};

// Seconds as the audio object shows them: "n:ss", or "h:nn:ss" from an hour on, with the separator given,
// followed by "s". Fractions of a second are dropped; negative and non-finite values show as 0.
QString AudioTimeText(double Seconds, const QString& Separator);
