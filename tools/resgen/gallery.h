#pragma once

// The built-in gallery: the ready-made objects of the insert gallery, in one frame titled "SHAPES", made
// from the tables in the gallery_*.cpp files. The gallery tells its groups apart by the start of an
// object's name and lists each group sorted by name without regard to case, so every name starts with
// exactly one prefix and is numbered to sort in the intended order.

#include <QString>

#include <span>

class TVEKCanvas;
class TVEKFrame;

struct TGalleryGroup {
  const char* Prefix;
  int Count;
};

// The prefixes in the order the gallery tries them, with how many objects the built-in gallery holds.
std::span<const TGalleryGroup> GalleryGroups();
// The index in GalleryGroups() of the first prefix that Name starts with, ignoring case; -1 for none.
int GalleryGroupOf(const QString& Name);

// Fills an empty canvas with the gallery frame and sizes the canvas to it.
TVEKFrame* BuildGallery(TVEKCanvas& Canvas);

// The step pictures in the order of the gallery's step list: the picture's name and the step callout
// it shows.
struct TStepPicture {
  const char* Picture;
  const char* Object;
};
std::span<const TStepPicture> StepPictures();
