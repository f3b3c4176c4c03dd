#pragma once

// An object's whole state as the undo stack records it: tests compare it before and after an edit, and
// after undo and redo.

#include "engine/format/object_state.h"
#include "platform/stream.h"

#include <QByteArray>

class TVEKObject;

namespace zbtest {

inline QByteArray StateOf(const TVEKObject* o) {
  TMemoryStream s;
  WriteObjectState(s, o, TObjectStateFlags::All);
  return s.Bytes();
}

}  // namespace zbtest
