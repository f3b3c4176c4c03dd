#pragma once

// What input carries into the control tree: mouse buttons, the shift state (modifier keys, held buttons
// and the double-click flag), cursor ids, drag data and drag operations. Hosts translate their toolkit's
// events into these; the dispatcher (input_dispatcher.h) routes them.

#include "platform/types.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <cstdint>

class QMimeData;

enum class TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };

// The modifier keys and mouse buttons held during an event. Double is set on the press that makes a
// double click, and on no other event.
class TShiftState {
 public:
  enum Item : uint16_t {
    ssShift = 0x01, ssAlt = 0x02, ssCtrl = 0x04, ssLeft = 0x08, ssRight = 0x10, ssMiddle = 0x20,
    ssDouble = 0x40,
  };

  constexpr TShiftState() = default;
  constexpr TShiftState(Item item) : FBits(item) {}  // NOLINT: a single item reads as a set
  constexpr static TShiftState FromBits(uint16_t bits) {
    TShiftState s;
    s.FBits = bits & kAll;
    return s;
  }

  constexpr bool Contains(Item item) const { return (FBits & item) != 0; }
  constexpr bool IsEmpty() const { return FBits == 0; }
  constexpr uint16_t Bits() const { return FBits; }
  // The modifier keys alone (Shift, Alt, Ctrl), for comparing keys as whole sets.
  constexpr TShiftState Keys() const { return FromBits(FBits & (ssShift | ssAlt | ssCtrl)); }
  // The held mouse buttons alone.
  constexpr TShiftState Buttons() const { return FromBits(FBits & (ssLeft | ssRight | ssMiddle)); }

  constexpr TShiftState operator|(TShiftState o) const { return FromBits(FBits | o.FBits); }
  constexpr TShiftState operator-(TShiftState o) const { return FromBits(FBits & ~o.FBits); }
  constexpr TShiftState& operator|=(TShiftState o) { FBits = (FBits | o.FBits) & kAll; return *this; }
  constexpr TShiftState& operator-=(TShiftState o) { FBits &= ~o.FBits; return *this; }
  constexpr bool operator==(const TShiftState&) const = default;

 private:
  static constexpr uint16_t kAll = 0x7F;
  uint16_t FBits = 0;
};

constexpr TShiftState operator|(TShiftState::Item a, TShiftState::Item b) { return TShiftState(a) | b; }

// The held-button item of a button.
TShiftState::Item ButtonShift(TMouseButton button);

// The shift state of Qt's modifiers and buttons (Qt::KeyboardModifiers and Qt::MouseButtons as ints, so
// that this header needs no Qt enums).
TShiftState ShiftStateFromQt(int modifiers, int buttons);

// Key and character of a Qt key press: Key the virtual-key code (0 for keys without one), KeyChar the
// typed character (0 when the key types none, or types a control character).
struct TKeyInput {
  Word Key = 0;
  QChar KeyChar;
};
TKeyInput KeyInputFromQt(int qtKey, int modifiers, const QString& text);

// Mouse cursor ids. Negative ids are the platform's standard cursors; positive ids are the program's
// own, which a replaced cursor service shows.
using TCursor = int16_t;
namespace cursors {
enum : TCursor {
  crDefault = 0, crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4, crSize = -5, crSizeNESW = -6,
  crSizeNS = -7, crSizeNWSE = -8, crSizeWE = -9, crUpArrow = -10, crHourGlass = -11, crDrag = -12,
  crNoDrop = -13, crHSplit = -14, crVSplit = -15, crMultiDrag = -16, crSQLWait = -17, crNo = -18,
  crAppStart = -19, crHelp = -20, crHandPoint = -21, crSizeAll = -22,
};
}  // namespace cursors

enum class TDragOperation : uint8_t { None, Move, Copy, Link };

// What a drag carries: the local files among its addresses (others left out), and the source's data as
// a whole for drags of anything else.
struct TDragObject {
  QStringList Files;
  const QMimeData* MimeData = nullptr;
};

// The drag data of a source's mime data: its local file addresses become Files.
TDragObject DragObjectFromMime(const QMimeData* data);
