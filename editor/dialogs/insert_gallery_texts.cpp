/*
 * Turns the insert gallery's fixed wording into text for the user: headings of the lists, display
 * names of the gallery's objects, and the texts about favourites. Headings and favourites texts
 * are looked up in the "Popup" context at each call, so callers ask again instead of sharing a
 * stored string. Object names take another path: a constant table maps the internal name to an
 * English text, and only the row that matches is translated, in the "GalleryShape" context. The
 * two messages with a file name look up the sentence first and put the name in afterwards.
 */
#include "editor/dialogs/insert_gallery_texts.h"

#include "platform/resource_strings.h"

#include <QCoreApplication>

// The headings are functions and not global strings, so a lookup runs when a caller asks for the
// text and not during static initialisation, before the application object and its translations
// exist. A caller that keeps the returned string keeps the wording of that moment and has to ask
// again to get a newer one.
QString SGalleryBasicShapes() { return ZB_RESSTR("Popup", "Basic Shapes"); }
QString SGalleryCallouts() { return ZB_RESSTR("Popup", "Callouts"); }
QString SGalleryMarkers() { return ZB_RESSTR("Popup", "Markers and Spotlights"); }
QString SGalleryLines() { return ZB_RESSTR("Popup", "Lines and Arrows"); }
QString SGallerySteps() { return ZB_RESSTR("Popup", "Numbering Steps"); }
QString SGalleryPaper() { return ZB_RESSTR("Popup", "Paper Edges"); }
QString SGallerySymbols() { return ZB_RESSTR("Popup", "Symbols"); }
QString SGalleryFlowchart() { return ZB_RESSTR("Popup", "Flowchart"); }

// Finds the row whose key equals the whole object name, ignoring case, and returns that row's text
// translated: "basicshape02" gives "Rounded rectangle", while "basicShape2" gives an empty string
// because the zero is part of the key. The result is meant for display and does not identify an
// object: arrow_d5 to arrow_d8 all read "Three-way arrow", and both misc_symbol_check1 and
// xmarker_b3 read "Check mark". Rows with the same English text in this context also share one
// translation.
QString SGalleryShapeName(const QString& objectName) {
  // Both members point to string literals, which live as long as the program, so the static table
  // owns nothing and needs no cleanup. It holds English on purpose: a translated text stored here
  // would be fixed at the first call and would not follow a language installed later. In the arrow
  // rows the last digit runs from 1 to 9 before the letter moves on, so a family can cross
  // letters: the notched arrows are a9, b1, b2 and b3, for right, down, left and up.
  struct TName {
    // The lookup key. It has to match the object's name in the gallery archive apart from case; a
    // renamed object no longer finds its row and gets an empty text. Keys are plain ASCII, as the
    // Latin-1 comparison below expects.
    const char* Object;
    // The English source text, which is also the key of its translation. QT_TRANSLATE_NOOP only
    // marks the literal for Qt's extraction tool and hands it back unchanged, so its context has
    // to stay the one used by the translate call below. Rewording a text here detaches it from its
    // existing translations, and the English then shows until the translation files follow.
    const char* Text;
  };
  // By the gallery object's name, as each thumbnail shows it.
  static const TName names[] = {
      {"basicShape01", QT_TRANSLATE_NOOP("GalleryShape", "Rectangle")},
      {"basicShape02", QT_TRANSLATE_NOOP("GalleryShape", "Rounded rectangle")},
      {"basicShape03", QT_TRANSLATE_NOOP("GalleryShape", "Ellipse")},
      {"basicShape04", QT_TRANSLATE_NOOP("GalleryShape", "Triangle")},
      {"basicShape05", QT_TRANSLATE_NOOP("GalleryShape", "Right triangle")},
      {"basicShape06", QT_TRANSLATE_NOOP("GalleryShape", "Diamond")},
      {"basicShape07", QT_TRANSLATE_NOOP("GalleryShape", "Pentagon")},
      {"basicShape08", QT_TRANSLATE_NOOP("GalleryShape", "Hexagon")},
      {"basicShape09", QT_TRANSLATE_NOOP("GalleryShape", "Octagon")},
      {"basicShape10", QT_TRANSLATE_NOOP("GalleryShape", "Parallelogram")},
      {"basicShape11", QT_TRANSLATE_NOOP("GalleryShape", "Trapezoid")},
      {"basicShape12", QT_TRANSLATE_NOOP("GalleryShape", "Star")},
      {"Callout01", QT_TRANSLATE_NOOP("GalleryShape", "Rectangular callout")},
      {"Callout02", QT_TRANSLATE_NOOP("GalleryShape", "Rounded callout")},
      {"Callout03", QT_TRANSLATE_NOOP("GalleryShape", "Oval callout")},
      {"Callout04", QT_TRANSLATE_NOOP("GalleryShape", "Thought bubble")},
      {"Callout05", QT_TRANSLATE_NOOP("GalleryShape", "Line callout")},
      {"Callout06", QT_TRANSLATE_NOOP("GalleryShape", "Rounded callout, pointer above")},
      {"Line01", QT_TRANSLATE_NOOP("GalleryShape", "Line")},
      {"Line02", QT_TRANSLATE_NOOP("GalleryShape", "Arrow")},
      {"Line03", QT_TRANSLATE_NOOP("GalleryShape", "Double arrow")},
      {"Line04", QT_TRANSLATE_NOOP("GalleryShape", "Dashed arrow")},
      {"Line05", QT_TRANSLATE_NOOP("GalleryShape", "Dotted line")},
      {"Line06", QT_TRANSLATE_NOOP("GalleryShape", "Arrow from a dot")},
      {"Line07", QT_TRANSLATE_NOOP("GalleryShape", "Arrow with a small head")},
      {"Line08", QT_TRANSLATE_NOOP("GalleryShape", "Arrow with a large head")},
      {"Line09", QT_TRANSLATE_NOOP("GalleryShape", "Curved arrow")},
      {"Line10", QT_TRANSLATE_NOOP("GalleryShape", "Angled arrow")},
      {"Line11", QT_TRANSLATE_NOOP("GalleryShape", "Wavy arrow")},
      {"Line12", QT_TRANSLATE_NOOP("GalleryShape", "Zigzag arrow")},
      {"arrow_a1", QT_TRANSLATE_NOOP("GalleryShape", "Block arrow, pointing right")},
      {"arrow_a2", QT_TRANSLATE_NOOP("GalleryShape", "Block arrow, pointing down")},
      {"arrow_a3", QT_TRANSLATE_NOOP("GalleryShape", "Block arrow, pointing left")},
      {"arrow_a4", QT_TRANSLATE_NOOP("GalleryShape", "Block arrow, pointing up")},
      {"arrow_a5", QT_TRANSLATE_NOOP("GalleryShape", "Thin block arrow, pointing right")},
      {"arrow_a6", QT_TRANSLATE_NOOP("GalleryShape", "Thin block arrow, pointing down")},
      {"arrow_a7", QT_TRANSLATE_NOOP("GalleryShape", "Thin block arrow, pointing left")},
      {"arrow_a8", QT_TRANSLATE_NOOP("GalleryShape", "Thin block arrow, pointing up")},
      {"arrow_a9", QT_TRANSLATE_NOOP("GalleryShape", "Notched arrow, pointing right")},
      {"arrow_b1", QT_TRANSLATE_NOOP("GalleryShape", "Notched arrow, pointing down")},
      {"arrow_b2", QT_TRANSLATE_NOOP("GalleryShape", "Notched arrow, pointing left")},
      {"arrow_b3", QT_TRANSLATE_NOOP("GalleryShape", "Notched arrow, pointing up")},
      {"arrow_b4", QT_TRANSLATE_NOOP("GalleryShape", "Chevron, pointing right")},
      {"arrow_b5", QT_TRANSLATE_NOOP("GalleryShape", "Chevron, pointing down")},
      {"arrow_b6", QT_TRANSLATE_NOOP("GalleryShape", "Chevron, pointing left")},
      {"arrow_b7", QT_TRANSLATE_NOOP("GalleryShape", "Chevron, pointing up")},
      {"arrow_b8", QT_TRANSLATE_NOOP("GalleryShape", "Pentagon arrow, pointing right")},
      {"arrow_b9", QT_TRANSLATE_NOOP("GalleryShape", "Pentagon arrow, pointing down")},
      {"arrow_c1", QT_TRANSLATE_NOOP("GalleryShape", "Pentagon arrow, pointing left")},
      {"arrow_c2", QT_TRANSLATE_NOOP("GalleryShape", "Pentagon arrow, pointing up")},
      {"arrow_c3", QT_TRANSLATE_NOOP("GalleryShape", "Striped arrow, pointing right")},
      {"arrow_c4", QT_TRANSLATE_NOOP("GalleryShape", "Striped arrow, pointing down")},
      {"arrow_c5", QT_TRANSLATE_NOOP("GalleryShape", "Striped arrow, pointing left")},
      {"arrow_c6", QT_TRANSLATE_NOOP("GalleryShape", "Striped arrow, pointing up")},
      {"arrow_c7", QT_TRANSLATE_NOOP("GalleryShape", "Isosceles triangle, pointing right")},
      {"arrow_c8", QT_TRANSLATE_NOOP("GalleryShape", "Isosceles triangle, pointing down")},
      {"arrow_c9", QT_TRANSLATE_NOOP("GalleryShape", "Isosceles triangle, pointing left")},
      {"arrow_d1", QT_TRANSLATE_NOOP("GalleryShape", "Isosceles triangle, pointing up")},
      {"arrow_d2", QT_TRANSLATE_NOOP("GalleryShape", "Left-right arrow")},
      {"arrow_d3", QT_TRANSLATE_NOOP("GalleryShape", "Up-down arrow")},
      {"arrow_d4", QT_TRANSLATE_NOOP("GalleryShape", "Four-way arrow")},
      {"arrow_d5", QT_TRANSLATE_NOOP("GalleryShape", "Three-way arrow")},
      {"arrow_d6", QT_TRANSLATE_NOOP("GalleryShape", "Three-way arrow")},
      {"arrow_d7", QT_TRANSLATE_NOOP("GalleryShape", "Three-way arrow")},
      {"arrow_d8", QT_TRANSLATE_NOOP("GalleryShape", "Three-way arrow")},
      {"arrow_d9", QT_TRANSLATE_NOOP("GalleryShape", "Bent arrow, pointing right")},
      {"arrow_e1", QT_TRANSLATE_NOOP("GalleryShape", "Bent arrow, pointing down")},
      {"arrow_e2", QT_TRANSLATE_NOOP("GalleryShape", "Bent arrow, pointing left")},
      {"arrow_e3", QT_TRANSLATE_NOOP("GalleryShape", "Bent arrow, pointing up")},
      {"arrow_e4", QT_TRANSLATE_NOOP("GalleryShape", "U-turn arrow")},
      {"arrow_e5", QT_TRANSLATE_NOOP("GalleryShape", "U-turn arrow")},
      {"arrow_e6", QT_TRANSLATE_NOOP("GalleryShape", "U-turn arrow")},
      {"arrow_e7", QT_TRANSLATE_NOOP("GalleryShape", "U-turn arrow")},
      {"arrow_e8", QT_TRANSLATE_NOOP("GalleryShape", "Circular arrow, counterclockwise")},
      {"arrow_e9", QT_TRANSLATE_NOOP("GalleryShape", "Circular arrow, clockwise")},
      {"arrow_f1", QT_TRANSLATE_NOOP("GalleryShape", "Curved arrow, pointing right")},
      {"arrow_f2", QT_TRANSLATE_NOOP("GalleryShape", "Curved arrow, pointing left")},
      {"Cursor01", QT_TRANSLATE_NOOP("GalleryShape", "Pointer")},
      {"Cursor02", QT_TRANSLATE_NOOP("GalleryShape", "Black pointer")},
      {"Cursor03", QT_TRANSLATE_NOOP("GalleryShape", "Hand pointer")},
      {"Cursor04", QT_TRANSLATE_NOOP("GalleryShape", "Black hand pointer")},
      {"Cursor05", QT_TRANSLATE_NOOP("GalleryShape", "Text cursor")},
      {"Cursor06", QT_TRANSLATE_NOOP("GalleryShape", "Crosshair")},
      {"Cursor07", QT_TRANSLATE_NOOP("GalleryShape", "Move cursor")},
      {"Cursor08", QT_TRANSLATE_NOOP("GalleryShape", "Hourglass")},
      {"Cursor09", QT_TRANSLATE_NOOP("GalleryShape", "Resize left and right")},
      {"Cursor10", QT_TRANSLATE_NOOP("GalleryShape", "Resize up and down")},
      {"Cursor11", QT_TRANSLATE_NOOP("GalleryShape", "Resize diagonally")},
      {"Cursor12", QT_TRANSLATE_NOOP("GalleryShape", "Pointer with a click")},
      {"misc_symbol_check1", QT_TRANSLATE_NOOP("GalleryShape", "Check mark")},
      {"misc_symbol_cloud1", QT_TRANSLATE_NOOP("GalleryShape", "Cloud")},
      {"misc_symbol_cross1", QT_TRANSLATE_NOOP("GalleryShape", "Cross")},
      {"misc_symbol_gear1", QT_TRANSLATE_NOOP("GalleryShape", "Gear")},
      {"misc_symbol_heart1", QT_TRANSLATE_NOOP("GalleryShape", "Heart")},
      {"misc_symbol_lightning1", QT_TRANSLATE_NOOP("GalleryShape", "Lightning")},
      {"misc_symbol_moon1", QT_TRANSLATE_NOOP("GalleryShape", "Moon")},
      {"misc_symbol_no1", QT_TRANSLATE_NOOP("GalleryShape", "Prohibited")},
      {"misc_symbol_plus1", QT_TRANSLATE_NOOP("GalleryShape", "Plus")},
      {"misc_symbol_question1", QT_TRANSLATE_NOOP("GalleryShape", "Question mark")},
      {"misc_symbol_sun1", QT_TRANSLATE_NOOP("GalleryShape", "Sun")},
      {"xmarker_a1", QT_TRANSLATE_NOOP("GalleryShape", "Oval mark")},
      {"xmarker_a2", QT_TRANSLATE_NOOP("GalleryShape", "Rectangular mark")},
      {"xmarker_a3", QT_TRANSLATE_NOOP("GalleryShape", "Rounded mark")},
      {"xmarker_a4", QT_TRANSLATE_NOOP("GalleryShape", "Hand-drawn circle")},
      {"xmarker_a5", QT_TRANSLATE_NOOP("GalleryShape", "Underline")},
      {"xmarker_a6", QT_TRANSLATE_NOOP("GalleryShape", "Double underline")},
      {"xmarker_b1", QT_TRANSLATE_NOOP("GalleryShape", "Wavy underline")},
      {"xmarker_b2", QT_TRANSLATE_NOOP("GalleryShape", "Hand-drawn arrow")},
      {"xmarker_b3", QT_TRANSLATE_NOOP("GalleryShape", "Check mark")},
      {"xmarker_b4", QT_TRANSLATE_NOOP("GalleryShape", "Cross")},
      {"xmarker_b5", QT_TRANSLATE_NOOP("GalleryShape", "Curly bracket")},
      {"xmarker_b6", QT_TRANSLATE_NOOP("GalleryShape", "Corner marks")},
      {"xmarker_c1", QT_TRANSLATE_NOOP("GalleryShape", "Highlighter, yellow")},
      {"xmarker_c2", QT_TRANSLATE_NOOP("GalleryShape", "Highlighter, green")},
      {"xmarker_c3", QT_TRANSLATE_NOOP("GalleryShape", "Highlighter, pink")},
      {"xmarker_c4", QT_TRANSLATE_NOOP("GalleryShape", "Highlighter, blue")},
      {"xmarker_c5", QT_TRANSLATE_NOOP("GalleryShape", "Wide highlighter, yellow")},
      {"xmarker_c6", QT_TRANSLATE_NOOP("GalleryShape", "Wide highlighter, green")},
      {"xmarker_c7", QT_TRANSLATE_NOOP("GalleryShape", "Wide highlighter, pink")},
      {"xmarker_c8", QT_TRANSLATE_NOOP("GalleryShape", "Wide highlighter, blue")},
      {"xMarker_Spotlight1", QT_TRANSLATE_NOOP("GalleryShape", "Spotlight, oval")},
      {"xMarker_Spotlight2", QT_TRANSLATE_NOOP("GalleryShape", "Spotlight, rectangular")},
      {"xMarker_Spotlight3", QT_TRANSLATE_NOOP("GalleryShape", "Spotlight, rounded")},
      {"xMarker_Spotlight4", QT_TRANSLATE_NOOP("GalleryShape", "Spotlight, round")},
      {"paper_a1", QT_TRANSLATE_NOOP("GalleryShape", "Torn edge, bottom")},
      {"paper_a2", QT_TRANSLATE_NOOP("GalleryShape", "Torn edge, top")},
      {"paper_a3", QT_TRANSLATE_NOOP("GalleryShape", "Torn edge, right")},
      {"paper_a4", QT_TRANSLATE_NOOP("GalleryShape", "Torn edge, left")},
      {"paper_a5", QT_TRANSLATE_NOOP("GalleryShape", "Torn edges, top and bottom")},
      {"paper_a6", QT_TRANSLATE_NOOP("GalleryShape", "Torn edges all round")},
      {"paper_b1", QT_TRANSLATE_NOOP("GalleryShape", "Wavy edge, bottom")},
      {"paper_b2", QT_TRANSLATE_NOOP("GalleryShape", "Wavy edges, top and bottom")},
      {"paper_b3", QT_TRANSLATE_NOOP("GalleryShape", "Zigzag edge, bottom")},
      {"paper_b4", QT_TRANSLATE_NOOP("GalleryShape", "Zigzag edges all round")},
      {"paper_b5", QT_TRANSLATE_NOOP("GalleryShape", "Wide zigzag edge, bottom")},
      {"paper_b6", QT_TRANSLATE_NOOP("GalleryShape", "Turned-down corner")},
      {"fc01Action", QT_TRANSLATE_NOOP("GalleryShape", "Process")},
      {"fc02AlternateAction", QT_TRANSLATE_NOOP("GalleryShape", "Alternate process")},
      {"fc03Decision", QT_TRANSLATE_NOOP("GalleryShape", "Decision")},
      {"fc04Data", QT_TRANSLATE_NOOP("GalleryShape", "Data")},
      {"fc05PredefinedProcess", QT_TRANSLATE_NOOP("GalleryShape", "Predefined process")},
      {"fc06InternalStorage", QT_TRANSLATE_NOOP("GalleryShape", "Internal storage")},
      {"fc07Document", QT_TRANSLATE_NOOP("GalleryShape", "Document")},
      {"fc08MultiDocument", QT_TRANSLATE_NOOP("GalleryShape", "Multiple documents")},
      {"fc09Terminator", QT_TRANSLATE_NOOP("GalleryShape", "Terminator")},
      {"fc10Preparation", QT_TRANSLATE_NOOP("GalleryShape", "Preparation")},
      {"fc11ManualInput", QT_TRANSLATE_NOOP("GalleryShape", "Manual input")},
      {"fc12ManualOperation", QT_TRANSLATE_NOOP("GalleryShape", "Manual operation")},
      {"fc13Connector", QT_TRANSLATE_NOOP("GalleryShape", "Connector")},
      {"fc14OffPageConnector", QT_TRANSLATE_NOOP("GalleryShape", "Off-page connector")},
      {"fc15Card", QT_TRANSLATE_NOOP("GalleryShape", "Card")},
      {"fc16PunchedTape", QT_TRANSLATE_NOOP("GalleryShape", "Punched tape")},
      {"fc17SummingJunction", QT_TRANSLATE_NOOP("GalleryShape", "Summing junction")},
      {"fc18Or", QT_TRANSLATE_NOOP("GalleryShape", "Or")},
      {"fc19Collate", QT_TRANSLATE_NOOP("GalleryShape", "Collate")},
      {"fc20Sort", QT_TRANSLATE_NOOP("GalleryShape", "Sort")},
      {"fc21Extract", QT_TRANSLATE_NOOP("GalleryShape", "Extract")},
      {"fc22Merge", QT_TRANSLATE_NOOP("GalleryShape", "Merge")},
      {"fc23StoredData", QT_TRANSLATE_NOOP("GalleryShape", "Stored data")},
      {"fc24Delay", QT_TRANSLATE_NOOP("GalleryShape", "Delay")},
      {"fc25SequentialStorage", QT_TRANSLATE_NOOP("GalleryShape", "Sequential access storage")},
      {"fc26MagneticDisk", QT_TRANSLATE_NOOP("GalleryShape", "Magnetic disk")},
      {"fc27DirectStorage", QT_TRANSLATE_NOOP("GalleryShape", "Direct access storage")},
      {"fc28Display", QT_TRANSLATE_NOOP("GalleryShape", "Display")},
      {"fc29LoopLimit", QT_TRANSLATE_NOOP("GalleryShape", "Loop limit")},
      {"fc30Annotation", QT_TRANSLATE_NOOP("GalleryShape", "Annotation")},
      {"fc31ParallelMode", QT_TRANSLATE_NOOP("GalleryShape", "Parallel mode")},
      {"fc32Start", QT_TRANSLATE_NOOP("GalleryShape", "Start")},
      {"fc33Page", QT_TRANSLATE_NOOP("GalleryShape", "Page")},
      {"fc34Transfer", QT_TRANSLATE_NOOP("GalleryShape", "Transfer")},
      {"fc35Message", QT_TRANSLATE_NOOP("GalleryShape", "Message")},
  };
  // A linear search is enough for a table of this size, and the first match ends it, so a second
  // row with the same key would never be reached. Ignoring case matters within the table's own
  // naming too, which mixes "xmarker_a1" with "xMarker_Spotlight1". For "ARROW_D6" the rows before
  // it fail on at least one character, then arrow_d6 matches and "Three-way arrow" is translated.
  // The translation happens here, at each call, so a change of language shows at the next call.
  for (const TName& n : names)
    if (objectName.compare(QLatin1String(n.Object), Qt::CaseInsensitive) == 0)
      return QCoreApplication::translate("GalleryShape", n.Text);
  // Reached by a name without a row and by an empty name, since no key is empty. The empty result
  // tells the caller that there is nothing to show; the internal name is not used as a substitute,
  // so a newly added gallery object stays without a text until it gets a row.
  return QString();
}

// The text quotes a menu path and promises help on a click, so it has to change together with the
// menu's wording and with what the label does. The compiler joins the adjacent literals into one
// string; the blank after ">" at the break is what keeps the path reading "Edit > Add to
// Favorites".
QString SNoFavoritesInfo() {
  return ZB_RESSTR("Popup",
                   "No favorites in this list. To add a favorite, select an element on the canvas, then click \"Edit > "
                   "Add to Favorites\". Click this label for additional help.");
}

QString SManageFavorites() { return ZB_RESSTR("Popup", "Manage Favorites and Defaults"); }

// The name goes in after the lookup, so the sentence that is looked up stays constant whatever the
// file is called. A translation has to keep %1, otherwise the user is not told which file is
// meant. For "Favorites.zorbx" the message begins: The favorites file "Favorites.zorbx" could not
// be read completely.
QString SFavoritesKept(const QString& fileName) {
  return ZB_RESSTR("Popup",
                   "The favorites file \"%1\" could not be read completely. It is left as it is, and favorites are not "
                   "saved until it reads again.")
      .arg(fileName);
}

// Belongs to a failed write, whereas SFavoritesKept belongs to a save that was refused before any
// writing. The sentence promises that the old file is unchanged, so it only fits a writer that
// replaces the file after the new content is complete. A "%1" inside the file name itself does no
// harm, because arg does not scan the text it has just inserted.
QString SFavoritesNotSaved(const QString& fileName) {
  return ZB_RESSTR("Popup", "The favorites could not be saved to \"%1\". The file there is unchanged.").arg(fileName);
}
