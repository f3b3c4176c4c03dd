#pragma once

// The class blocks of object-state records. Each block belongs to one class and is written for every
// object of that class or a class derived from it; an object gets the blocks of all its classes, in the
// order of the tables below (which is the record order, not the order of derivation).
//
// Adding a class's part of the record is one row in a table of object_state_classes.cpp: its geometry
// block (written at the end of the geometry section) and its class-data block (in the class-data
// section), each with a writer and a reader that must stay in step field by field.

#include "platform/types.h"

#include <span>

class TPackedReader;
class TPackedWriter;
class TVEKObject;

struct TObjectStateBlock {
  // For the tests and for reading the tables.
  const char* ClassName;
  // Whether the object is of the block's class or one derived from it.
  bool (*Applies)(const TVEKObject& Object);
  void (*Write)(TPackedWriter& Out, const TVEKObject& Object, Byte Flags);
  void (*Read)(TPackedReader& In, TVEKObject& Object, Byte Flags);
};

// The blocks that close the geometry section, in record order.
std::span<const TObjectStateBlock> ObjectStateGeometryBlocks();
// The blocks of the class-data section, in record order.
std::span<const TObjectStateBlock> ObjectStateClassDataBlocks();
