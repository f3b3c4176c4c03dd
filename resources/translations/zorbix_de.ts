<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>AnsiStrings</name>
    <message>
        <source>List index out of bounds (%1)</source>
        <translation>Listenindex außerhalb des gültigen Bereichs (%1)</translation>
    </message>
    <message>
        <source>Operation not allowed on sorted list</source>
        <translation>Vorgang in einer sortierten Liste nicht zulässig</translation>
    </message>
    <message>
        <source>String list does not allow duplicates</source>
        <translation>Die Zeichenfolgenliste lässt keine Duplikate zu</translation>
    </message>
    <message>
        <source>List capacity out of bounds (%1)</source>
        <translation>Listenkapazität außerhalb des gültigen Bereichs (%1)</translation>
    </message>
</context>
<context>
    <name>Appdata</name>
    <message>
        <source>Cannot open file &quot;%1&quot;. %2</source>
        <translation>Die Datei &quot;%1&quot; kann nicht geöffnet werden. %2</translation>
    </message>
    <message>
        <source>Cannot create file &quot;%1&quot;. %2</source>
        <translation>Die Datei &quot;%1&quot; kann nicht erstellt werden. %2</translation>
    </message>
    <message>
        <source>The settings file &quot;%1&quot; cannot be read (%2). The program starts with the default settings and leaves the file as it is.</source>
        <translation>Die Einstellungsdatei &quot;%1&quot; kann nicht gelesen werden (%2). Das Programm startet mit den Standardeinstellungen und lässt die Datei unverändert.</translation>
    </message>
</context>
<context>
    <name>Classes</name>
    <message>
        <source>List index out of bounds (%1)</source>
        <translation>Listenindex außerhalb des gültigen Bereichs (%1)</translation>
    </message>
    <message>
        <source>No object to add</source>
        <translation>Kein Objekt zum Hinzufügen</translation>
    </message>
    <message>
        <source>An object cannot become a child of itself or of its descendants</source>
        <translation>Ein Objekt kann kein Kind von sich selbst oder seinen Nachkommen werden</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid component name</source>
        <translation>&apos;%1&apos; ist kein gültiger Komponentenname</translation>
    </message>
    <message>
        <source>A component named %1 already exists</source>
        <translation>Eine Komponente namens %1 existiert bereits</translation>
    </message>
    <message>
        <source>Instance of &quot;%1&quot; not created</source>
        <translation>Instanz von &quot;%1&quot; nicht erstellt</translation>
    </message>
    <message>
        <source>Cannot open file &quot;%1&quot;. %2</source>
        <translation>Die Datei &quot;%1&quot; kann nicht geöffnet werden. %2</translation>
    </message>
    <message>
        <source>Cannot create file &quot;%1&quot;. %2</source>
        <translation>Die Datei &quot;%1&quot; kann nicht erstellt werden. %2</translation>
    </message>
    <message>
        <source>Stream read error</source>
        <translation>Fehler beim Lesen des Datenstroms</translation>
    </message>
    <message>
        <source>Stream write error</source>
        <translation>Fehler beim Schreiben des Datenstroms</translation>
    </message>
    <message>
        <source>Resource %1 not found</source>
        <translation>Ressource %1 nicht gefunden</translation>
    </message>
    <message>
        <source>Out of memory</source>
        <translation>Nicht genügend Arbeitsspeicher</translation>
    </message>
    <message>
        <source>Can&apos;t write to a read-only resource stream</source>
        <translation>In einen schreibgeschützten Ressourcenstrom kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>The new file could not be moved into place; the old one is unchanged (%1)</source>
        <translation>Die neue Datei konnte nicht an ihren Platz verschoben werden; die alte ist unverändert (%1)</translation>
    </message>
</context>
<context>
    <name>Clipboard</name>
    <message>
        <source>Clipboard format &quot;%1&quot; is not registered</source>
        <translation>Das Zwischenablageformat &quot;%1&quot; ist nicht registriert</translation>
    </message>
</context>
<context>
    <name>ColorSelection</name>
    <message>
        <source>Palette</source>
        <translation>Palette</translation>
    </message>
    <message>
        <source>Color Picker</source>
        <translation>Farbauswahl</translation>
    </message>
    <message>
        <source>Click and drag to select color</source>
        <translation>Klicken und ziehen, um eine Farbe auszuwählen</translation>
    </message>
    <message>
        <source>R</source>
        <translation>R</translation>
    </message>
    <message>
        <source>G</source>
        <translation>G</translation>
    </message>
    <message>
        <source>B</source>
        <translation>B</translation>
    </message>
    <message>
        <source>Hex</source>
        <translation>Hex</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Deckkraft</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>Compiler</name>
    <message>
        <source>USAGE:</source>
        <translation>AUFRUF:</translation>
    </message>
    <message>
        <source>%1 &quot;&lt;sourcefile.murvel&gt;&quot; &quot;&lt;outputfile.html|outputfile.gif|outputfile.svg&gt;&quot;</source>
        <translation>%1 &quot;&lt;Quelldatei.murvel&gt;&quot; &quot;&lt;Ausgabedatei.html|Ausgabedatei.gif|Ausgabedatei.svg&gt;&quot;</translation>
    </message>
    <message>
        <source>Optional parameters:</source>
        <translation>Optionale Parameter:</translation>
    </message>
    <message>
        <source>(HTML player skin)</source>
        <translation>(HTML-Player-Skin)</translation>
    </message>
    <message>
        <source>(INI-style text file with variables)</source>
        <translation>(Textdatei im INI-Format mit Variablen)</translation>
    </message>
    <message>
        <source>(Endless loop)</source>
        <translation>(Endlosschleife)</translation>
    </message>
    <message>
        <source>(Keyboard shortcuts enabled)</source>
        <translation>(Tastenkürzel aktiviert)</translation>
    </message>
    <message>
        <source>(Change browser history on slide change)</source>
        <translation>(Browserverlauf beim Folienwechsel ändern)</translation>
    </message>
    <message>
        <source>(Export audio/video as blob)</source>
        <translation>(Audio/Video als Blob exportieren)</translation>
    </message>
    <message>
        <source>(Export with shadows)</source>
        <translation>(Mit Schatten exportieren)</translation>
    </message>
    <message>
        <source>(Animation duration in sec)</source>
        <translation>(Animationsdauer in Sek.)</translation>
    </message>
    <message>
        <source>(Display duration in sec)</source>
        <translation>(Anzeigedauer in Sek.)</translation>
    </message>
    <message>
        <source>(Integer value 0..100)</source>
        <translation>(Ganzzahl 0..100)</translation>
    </message>
    <message>
        <source>Source file &quot;%1&quot; not found.</source>
        <translation>Quelldatei &quot;%1&quot; nicht gefunden.</translation>
    </message>
    <message>
        <source>Compilation failed: &quot;js&quot; is a reserved filename</source>
        <translation>Kompilierung fehlgeschlagen: &quot;js&quot; ist ein reservierter Dateiname</translation>
    </message>
    <message>
        <source>Cannot load &quot;%1&quot;. This file is either damaged or is not a Vyrelo project.</source>
        <translation>&quot;%1&quot; kann nicht geladen werden. Die Datei ist beschädigt oder kein Vyrelo-Projekt.</translation>
    </message>
    <message>
        <source>Player skin &quot;%1&quot; not found! Compiling with default skin.</source>
        <translation>Player-Skin &quot;%1&quot; nicht gefunden! Es wird mit dem Standard-Skin kompiliert.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; converted to &quot;%2&quot;</source>
        <translation>&quot;%1&quot; in &quot;%2&quot; umgewandelt</translation>
    </message>
    <message>
        <source>&quot;%1&quot; successfully compiled. Output file: %2</source>
        <translation>&quot;%1&quot; erfolgreich kompiliert. Ausgabedatei: %2</translation>
    </message>
    <message>
        <source>Compilation failed. Could not compile &quot;%1&quot;.</source>
        <translation>Kompilierung fehlgeschlagen. &quot;%1&quot; konnte nicht kompiliert werden.</translation>
    </message>
    <message>
        <source>Switch &quot;%1&quot;: &quot;%2&quot; is no number of seconds; the project&apos;s value is kept.</source>
        <translation>Schalter &quot;%1&quot;: &quot;%2&quot; ist keine Anzahl von Sekunden; der Wert des Projekts bleibt erhalten.</translation>
    </message>
    <message>
        <source>Switch &quot;JPEGQuality&quot;: %1 is outside 0..100; %2 is used.</source>
        <translation>Schalter &quot;JPEGQuality&quot;: %1 liegt außerhalb von 0..100; %2 wird verwendet.</translation>
    </message>
    <message>
        <source>Variables file &quot;%1&quot; not read: %2</source>
        <translation>Variablendatei &quot;%1&quot; nicht gelesen: %2</translation>
    </message>
    <message>
        <source>Variables file &quot;%1&quot;, line %2: no &quot;=&quot;; the line is ignored.</source>
        <translation>Variablendatei &quot;%1&quot;, Zeile %2: kein &quot;=&quot;; die Zeile wird ignoriert.</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Unbekannter Fehler</translation>
    </message>
</context>
<context>
    <name>Converter</name>
    <message>
        <source>Zorbix command line converter for Porvant (.pvq) images</source>
        <translation>Zorbix-Befehlszeilenkonverter für Porvant-Bilder (.pvq)</translation>
    </message>
    <message>
        <source>USAGE:</source>
        <translation>AUFRUF:</translation>
    </message>
    <message>
        <source>pvq2zorb.exe &quot;&lt;sourcefile.pvq&gt;&quot; &quot;&lt;outputfile.zorbx&gt;&quot;</source>
        <translation>pvq2zorb.exe &quot;&lt;Quelldatei.pvq&gt;&quot; &quot;&lt;Ausgabedatei.zorbx&gt;&quot;</translation>
    </message>
    <message>
        <source>Source file &quot;%1&quot; not found.</source>
        <translation>Quelldatei &quot;%1&quot; nicht gefunden.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; successfully converted. Output file: %2</source>
        <translation>&quot;%1&quot; erfolgreich umgewandelt. Ausgabedatei: %2</translation>
    </message>
    <message>
        <source>Conversion failed. Could not convert &quot;%1&quot;.</source>
        <translation>Umwandlung fehlgeschlagen. &quot;%1&quot; konnte nicht umgewandelt werden.</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Unbekannter Fehler</translation>
    </message>
</context>
<context>
    <name>CustomTheme</name>
    <message>
        <source>Edit Custom Themes</source>
        <translation>Benutzerdefinierte Designs bearbeiten</translation>
    </message>
    <message>
        <source>Color Themes</source>
        <translation>Farbdesigns</translation>
    </message>
    <message>
        <source>Theme Colors</source>
        <translation>Designfarben</translation>
    </message>
    <message>
        <source>Add Theme</source>
        <translation>Design hinzufügen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Nach oben</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Nach unten</translation>
    </message>
    <message>
        <source>Show Custom Themes</source>
        <translation>Benutzerdefinierte Designs anzeigen</translation>
    </message>
    <message>
        <source>Show Modern Themes</source>
        <translation>Moderne Designs anzeigen</translation>
    </message>
    <message>
        <source>Show Classic Themes</source>
        <translation>Klassische Designs anzeigen</translation>
    </message>
    <message>
        <source>Show Colorful Themes</source>
        <translation>Farbenfrohe Designs anzeigen</translation>
    </message>
    <message>
        <source>Shadow Presets</source>
        <translation>Schattenvorlagen</translation>
    </message>
    <message>
        <source>Define up to 5 different shadow presets for quick format:</source>
        <translation>Bis zu 5 verschiedene Schattenvorlagen für die Schnellformatierung festlegen:</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Settings for Shadow 1</source>
        <translation>Einstellungen für Schatten 1</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>Richtung</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Abstand</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>Softness</source>
        <translation>Weichheit</translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>Radial</source>
        <translation>Radial</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Circle</source>
        <translation>Kreis</translation>
    </message>
    <message>
        <source>Square</source>
        <translation>Quadrat</translation>
    </message>
    <message>
        <source>Diamond</source>
        <translation>Raute</translation>
    </message>
    <message>
        <source>Arrow</source>
        <translation>Pfeil</translation>
    </message>
    <message>
        <source>(Mixed)</source>
        <translation>(Gemischt)</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
</context>
<context>
    <name>Editor</name>
    <message>
        <source> object not created</source>
        <translation> Objekt nicht erstellt</translation>
    </message>
    <message>
        <source>Undo index mismatch, index = </source>
        <translation>Undo-Index stimmt nicht überein, Index = </translation>
    </message>
    <message>
        <source>Redo index mismatch, index = </source>
        <translation>Redo-Index stimmt nicht überein, Index = </translation>
    </message>
    <message>
        <source>The change could not be recorded for undo: %1</source>
        <translation>Die Änderung konnte nicht für das Rückgängigmachen aufgezeichnet werden: %1</translation>
    </message>
    <message>
        <source>The undo record could not be read: %1</source>
        <translation>Der Rückgängig-Eintrag konnte nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>Selection is locked</source>
        <translation>Die Auswahl ist gesperrt</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Picture has been physically resized to fit.</source>
        <translation>Das Bild wurde passend physisch skaliert.</translation>
    </message>
    <message>
        <source>Drag corner points to change clipping rectangle</source>
        <translation>Eckpunkte ziehen, um das Beschnittrechteck zu ändern</translation>
    </message>
    <message>
        <source>Apply Changes</source>
        <translation>Änderungen übernehmen</translation>
    </message>
    <message>
        <source>Cancel Editing</source>
        <translation>Bearbeitung abbrechen</translation>
    </message>
</context>
<context>
    <name>ErrorSink</name>
    <message>
        <source>Error: </source>
        <translation>Fehler: </translation>
    </message>
    <message>
        <source>Error while reading object: </source>
        <translation>Fehler beim Lesen des Objekts: </translation>
    </message>
    <message>
        <source>An unknown error occurred.</source>
        <translation>Ein unbekannter Fehler ist aufgetreten.</translation>
    </message>
</context>
<context>
    <name>Exporter</name>
    <message>
        <source>The preview picture could not be rendered</source>
        <translation>Das Vorschaubild konnte nicht erstellt werden</translation>
    </message>
    <message>
        <source>The data attribute &quot;%1&quot; of &quot;%2&quot; was left out: it is no valid attribute name</source>
        <translation>Das Datenattribut &quot;%1&quot; von &quot;%2&quot; wurde weggelassen: es ist kein gültiger Attributname</translation>
    </message>
    <message>
        <source>The page cannot be called &quot;%1&quot;: its pictures would go into the folder of the player scripts</source>
        <translation>Die Seite kann nicht &quot;%1&quot; heißen: ihre Bilder kämen in den Ordner der Player-Skripte</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; could not be created</source>
        <translation>Der Ordner &quot;%1&quot; konnte nicht erstellt werden</translation>
    </message>
    <message>
        <source>The export would overwrite &quot;%1&quot;, which no earlier export of this page wrote; nothing was changed</source>
        <translation>Der Export würde &quot;%1&quot; überschreiben, das kein früherer Export dieser Seite geschrieben hat; es wurde nichts geändert</translation>
    </message>
    <message>
        <source>The player file &quot;%1&quot; is missing</source>
        <translation>Die Player-Datei &quot;%1&quot; fehlt</translation>
    </message>
    <message>
        <source>The page leaves out animation steps it cannot play: %1</source>
        <translation>Die Seite lässt Animationsschritte aus, die sie nicht abspielen kann: %1</translation>
    </message>
    <message>
        <source>The SVG picture &quot;%1&quot; of &quot;%2&quot; was left out of the page: it is no SVG document</source>
        <translation>Das SVG-Bild &quot;%1&quot; von &quot;%2&quot; wurde in der Seite ausgelassen: es ist kein SVG-Dokument</translation>
    </message>
    <message>
        <source>A picture in the text of &quot;%1&quot; was left out of the page: &quot;%2&quot; is not part of the document</source>
        <translation>Ein Bild im Text von &quot;%1&quot; wurde in der Seite ausgelassen: &quot;%2&quot; gehört nicht zum Dokument</translation>
    </message>
    <message>
        <source>The player variable &quot;%1&quot; was not used: the page fills it in itself</source>
        <translation>Die Player-Variable &quot;%1&quot; wurde nicht verwendet: die Seite füllt sie selbst aus</translation>
    </message>
    <message>
        <source>The player variable &quot;%1&quot; was not used: its value is not of the type &quot;%2&quot;</source>
        <translation>Die Player-Variable &quot;%1&quot; wurde nicht verwendet: ihr Wert ist nicht vom Typ &quot;%2&quot;</translation>
    </message>
    <message>
        <source>An earlier export of this page was interrupted; the files it had moved aside are kept in &quot;%1&quot;</source>
        <translation>Ein früherer Export dieser Seite wurde unterbrochen; die Dateien, die er beiseitegelegt hatte, bleiben in &quot;%1&quot;</translation>
    </message>
    <message>
        <source>The earlier export could not be put back completely; its files that are not in place are kept in &quot;%1&quot;</source>
        <translation>Der frühere Export konnte nicht vollständig zurückgestellt werden; seine Dateien, die nicht an ihrem Platz sind, bleiben in &quot;%1&quot;</translation>
    </message>
    <message>
        <source>These hover and click steps name a trigger that is no object of the page and never play: %1</source>
        <translation>Diese Schritte bei Mausberührung und Klick nennen als Auslöser kein Objekt der Seite und werden nie abgespielt: %1</translation>
    </message>
</context>
<context>
    <name>Find</name>
    <message>
        <source>Find Element</source>
        <translation>Element suchen</translation>
    </message>
    <message>
        <source>Rename Element</source>
        <translation>Element umbenennen</translation>
    </message>
    <message>
        <source>Delete Element</source>
        <translation>Element löschen</translation>
    </message>
    <message>
        <source>Delete selected elements?</source>
        <translation>Ausgewählte Elemente löschen?</translation>
    </message>
    <message>
        <source> (invisible)</source>
        <translation> (unsichtbar)</translation>
    </message>
    <message>
        <source>Element IDs must start with a letter A..Z.</source>
        <translation>Element-IDs müssen mit einem Buchstaben A..Z beginnen.</translation>
    </message>
    <message>
        <source>Element IDs with the prefix &quot;mvl...&quot; are reserved for internal objects. Please choose a different name!</source>
        <translation>Element-IDs mit dem Präfix &quot;mvl...&quot; sind für interne Objekte reserviert. Bitte wählen Sie einen anderen Namen!</translation>
    </message>
    <message>
        <source>The element ID &quot;%1&quot; is already used for another element. Please choose a different name!</source>
        <translation>Die Element-ID &quot;%1&quot; wird bereits für ein anderes Element verwendet. Bitte wählen Sie einen anderen Namen!</translation>
    </message>
</context>
<context>
    <name>FormatAni</name>
    <message>
        <source>When mouse is over SVG image</source>
        <translation>Wenn die Maus über dem SVG-Bild ist</translation>
    </message>
    <message>
        <source>When mouse is over &quot;%1&quot;</source>
        <translation>Wenn die Maus über &quot;%1&quot; ist</translation>
    </message>
    <message>
        <source>When user clicks on &quot;%1&quot;</source>
        <translation>Wenn der Benutzer auf &quot;%1&quot; klickt</translation>
    </message>
    <message>
        <source>(Element not found!)</source>
        <translation>(Element nicht gefunden!)</translation>
    </message>
    <message>
        <source>SVG Image</source>
        <translation>SVG-Bild</translation>
    </message>
    <message>
        <source>(self)</source>
        <translation>(selbst)</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(keines)</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>Solid Color</source>
        <translation>Einfarbig</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Bewegen</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Skalieren</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>Drehen</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Deckkraft</translation>
    </message>
    <message>
        <source>Fill</source>
        <translation>Füllung</translation>
    </message>
    <message>
        <source>Outline</source>
        <translation>Kontur</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Einblenden</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ausblenden</translation>
    </message>
    <message>
        <source>Animations</source>
        <translation>Animationen</translation>
    </message>
    <message>
        <source>Close animation panel</source>
        <translation>Animationsbereich schließen</translation>
    </message>
    <message>
        <source>Select an element on the canvas, then click &quot;Add Animation&quot; to animate it.</source>
        <translation>Wählen Sie ein Element auf der Zeichenfläche aus und klicken Sie dann auf &quot;Animation hinzufügen&quot;, um es zu animieren.</translation>
    </message>
    <message>
        <source>Add Animation</source>
        <translation>Animation hinzufügen</translation>
    </message>
    <message>
        <source>Play Animation</source>
        <translation>Animation abspielen</translation>
    </message>
    <message>
        <source>Preview Animations in Web Browser</source>
        <translation>Animationen im Webbrowser anzeigen</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Umbenennen</translation>
    </message>
    <message>
        <source>Delete Animation</source>
        <translation>Animation löschen</translation>
    </message>
    <message>
        <source>Animation Settings</source>
        <translation>Animationseinstellungen</translation>
    </message>
    <message>
        <source>Trigger</source>
        <translation>Auslöser</translation>
    </message>
    <message>
        <source>Linear</source>
        <translation>Linear</translation>
    </message>
    <message>
        <source>Ease</source>
        <translation>Weich</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Dauer</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>Verzögerung</translation>
    </message>
    <message>
        <source>Timing</source>
        <translation>Zeitverlauf</translation>
    </message>
    <message>
        <source>Mouse is over SVG Image</source>
        <translation>Maus ist über dem SVG-Bild</translation>
    </message>
    <message>
        <source>Mouse is over Element</source>
        <translation>Maus ist über dem Element</translation>
    </message>
    <message>
        <source>User clicks on Element</source>
        <translation>Benutzer klickt auf das Element</translation>
    </message>
    <message>
        <source>Position Properties</source>
        <translation>Positionseigenschaften</translation>
    </message>
    <message>
        <source>Move X-Pos by</source>
        <translation>X-Position verschieben um</translation>
    </message>
    <message>
        <source>Move Y-Pos by</source>
        <translation>Y-Position verschieben um</translation>
    </message>
    <message>
        <source>Scale Properties</source>
        <translation>Skalierungseigenschaften</translation>
    </message>
    <message>
        <source>Lock X and Y axis</source>
        <translation>X- und Y-Achse koppeln</translation>
    </message>
    <message>
        <source>(100% = original, 200% = double width and height)</source>
        <translation>(100 % = Original, 200 % = doppelte Breite und Höhe)</translation>
    </message>
    <message>
        <source>Scale X-Axis to</source>
        <translation>X-Achse skalieren auf</translation>
    </message>
    <message>
        <source>Scale Y-Axis to</source>
        <translation>Y-Achse skalieren auf</translation>
    </message>
    <message>
        <source>Rotation Properties</source>
        <translation>Dreheigenschaften</translation>
    </message>
    <message>
        <source>Positive values = clockwise rotation, 360° = one full turn</source>
        <translation>Positive Werte = Drehung im Uhrzeigersinn, 360° = eine volle Umdrehung</translation>
    </message>
    <message>
        <source>(Positive values = clockwise rotation, negative values counter clockwise. 360° creates a full rotation.)</source>
        <translation>(Positive Werte = Drehung im Uhrzeigersinn, negative Werte gegen den Uhrzeigersinn. 360° ergibt eine volle Umdrehung.)</translation>
    </message>
    <message>
        <source>Rotate By</source>
        <translation>Drehen um</translation>
    </message>
    <message>
        <source>Opacity Properties</source>
        <translation>Deckkrafteigenschaften</translation>
    </message>
    <message>
        <source>Fill Properties</source>
        <translation>Füllungseigenschaften</translation>
    </message>
    <message>
        <source>No Fill</source>
        <translation>Keine Füllung</translation>
    </message>
    <message>
        <source>Gradient Fill</source>
        <translation>Verlaufsfüllung</translation>
    </message>
    <message>
        <source>End Color</source>
        <translation>Endfarbe</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>Richtung</translation>
    </message>
    <message>
        <source>Outline Properties</source>
        <translation>Kontureigenschaften</translation>
    </message>
    <message>
        <source>No Outline</source>
        <translation>Keine Kontur</translation>
    </message>
    <message>
        <source>Dashed Line</source>
        <translation>Gestrichelte Linie</translation>
    </message>
    <message>
        <source>Dotted Line</source>
        <translation>Gepunktete Linie</translation>
    </message>
    <message>
        <source>Scribble Animation</source>
        <translation>Kritzel-Animation</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Breite</translation>
    </message>
    <message>
        <source>Text Properties</source>
        <translation>Texteigenschaften</translation>
    </message>
    <message>
        <source>Properties</source>
        <translation>Eigenschaften</translation>
    </message>
    <message>
        <source>This animation does not have additional properties.</source>
        <translation>Diese Animation hat keine weiteren Eigenschaften.</translation>
    </message>
    <message>
        <source>Play animation</source>
        <translation>Animation abspielen</translation>
    </message>
    <message>
        <source>There are one or more animations with the same trigger and the same target element. It is not possible to change the trigger.</source>
        <translation>Es gibt eine oder mehrere Animationen mit demselben Auslöser und demselben Zielelement. Der Auslöser kann nicht geändert werden.</translation>
    </message>
    <message>
        <source>Cannot create the folder &quot;%1&quot;.</source>
        <translation>Der Ordner &quot;%1&quot; kann nicht erstellt werden.</translation>
    </message>
</context>
<context>
    <name>FormatFrame</name>
    <message>
        <source>Default Size%1%2 x %3</source>
        <translation>Standardgröße%1%2 x %3</translation>
    </message>
    <message>
        <source>Resize main image &quot;%1&quot; to new picture frame?<byte value="xd"/>
<byte value="xd"/>
(The image might be cropped to fill the frame.)</source>
        <translation>Hauptbild &quot;%1&quot; an den neuen Bildrahmen anpassen?</translation>
    </message>
    <message>
        <source>Picture Size</source>
        <translation>Bildgröße</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Breite</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Höhe</translation>
    </message>
    <message>
        <source>Lock aspect ratio</source>
        <translation>Seitenverhältnis sperren</translation>
    </message>
    <message>
        <source>Common Sizes</source>
        <translation>Gängige Größen</translation>
    </message>
    <message>
        <source>Adjust height to match an aspect ratio of 16:9</source>
        <translation>Höhe an ein Seitenverhältnis von 16:9 anpassen</translation>
    </message>
    <message>
        <source>Adjust height to match an aspect ratio of 4:3</source>
        <translation>Höhe an ein Seitenverhältnis von 4:3 anpassen</translation>
    </message>
    <message>
        <source>Adjust height to match an aspect ratio of 3:2</source>
        <translation>Höhe an ein Seitenverhältnis von 3:2 anpassen</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Benutzerdefiniert</translation>
    </message>
    <message>
        <source>Allow any aspect ratio</source>
        <translation>Beliebiges Seitenverhältnis zulassen</translation>
    </message>
    <message>
        <source>Autosize</source>
        <translation>Automatische Größe</translation>
    </message>
    <message>
        <source>Autosize on save</source>
        <translation>Automatische Größe beim Speichern</translation>
    </message>
    <message>
        <source>Autosize deactivated!</source>
        <translation>Automatische Größe deaktiviert!</translation>
    </message>
    <message>
        <source>Default Size</source>
        <translation>Standardgröße</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Hintergrund</translation>
    </message>
    <message>
        <source>Transparent</source>
        <translation>Transparent</translation>
    </message>
    <message>
        <source>Color Fill</source>
        <translation>Farbfüllung</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>SVG title</source>
        <translation>SVG-Titel</translation>
    </message>
    <message>
        <source>Unexpected error in </source>
        <translation>Unerwarteter Fehler in </translation>
    </message>
    <message>
        <source>Post (square)</source>
        <translation>Beitrag (quadratisch)</translation>
    </message>
    <message>
        <source>Post (portrait)</source>
        <translation>Beitrag (Hochformat)</translation>
    </message>
    <message>
        <source>Post (landscape)</source>
        <translation>Beitrag (Querformat)</translation>
    </message>
    <message>
        <source>Story Image</source>
        <translation>Story-Bild</translation>
    </message>
    <message>
        <source>Reels Cover</source>
        <translation>Reels-Titelbild</translation>
    </message>
    <message>
        <source>Photo (square)</source>
        <translation>Foto (quadratisch)</translation>
    </message>
    <message>
        <source>Photo (portrait)</source>
        <translation>Foto (Hochformat)</translation>
    </message>
    <message>
        <source>Photo (long)</source>
        <translation>Foto (lang)</translation>
    </message>
    <message>
        <source>Banner Size</source>
        <translation>Bannergröße</translation>
    </message>
    <message>
        <source>Profile Cover</source>
        <translation>Profil-Titelbild</translation>
    </message>
    <message>
        <source>General Image</source>
        <translation>Allgemeines Bild</translation>
    </message>
    <message>
        <source>Post (horizontal)</source>
        <translation>Beitrag (horizontal)</translation>
    </message>
    <message>
        <source>Facebook Ad</source>
        <translation>Facebook-Anzeige</translation>
    </message>
    <message>
        <source>Business Cover</source>
        <translation>Unternehmens-Titelbild</translation>
    </message>
    <message>
        <source>Group Cover</source>
        <translation>Gruppen-Titelbild</translation>
    </message>
    <message>
        <source>Event Cover</source>
        <translation>Veranstaltungs-Titelbild</translation>
    </message>
    <message>
        <source>Post (link)</source>
        <translation>Beitrag (Link)</translation>
    </message>
    <message>
        <source>Article Cover</source>
        <translation>Artikel-Titelbild</translation>
    </message>
    <message>
        <source>Cover Image</source>
        <translation>Titelbild</translation>
    </message>
    <message>
        <source>Card Image</source>
        <translation>Kartenbild</translation>
    </message>
</context>
<context>
    <name>FormatImage</name>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Left 1</source>
        <translation>Links 1</translation>
    </message>
    <message>
        <source>Left 2</source>
        <translation>Links 2</translation>
    </message>
    <message>
        <source>Left 3</source>
        <translation>Links 3</translation>
    </message>
    <message>
        <source>Left 4</source>
        <translation>Links 4</translation>
    </message>
    <message>
        <source>Right 1</source>
        <translation>Rechts 1</translation>
    </message>
    <message>
        <source>Right 2</source>
        <translation>Rechts 2</translation>
    </message>
    <message>
        <source>Right 3</source>
        <translation>Rechts 3</translation>
    </message>
    <message>
        <source>Right 4</source>
        <translation>Rechts 4</translation>
    </message>
    <message>
        <source>Bottom 1</source>
        <translation>Unten 1</translation>
    </message>
    <message>
        <source>Bottom 2</source>
        <translation>Unten 2</translation>
    </message>
    <message>
        <source>Bottom 3</source>
        <translation>Unten 3</translation>
    </message>
    <message>
        <source>Top 1</source>
        <translation>Oben 1</translation>
    </message>
    <message>
        <source>Top 2</source>
        <translation>Oben 2</translation>
    </message>
    <message>
        <source>Top 3</source>
        <translation>Oben 3</translation>
    </message>
    <message>
        <source>Apply permanent crop and physically cut off everything outside the crop area?</source>
        <translation>Zuschnitt dauerhaft anwenden und alles außerhalb des Zuschnittbereichs physisch entfernen?</translation>
    </message>
    <message>
        <source>Effect</source>
        <translation>Effekt</translation>
    </message>
    <message>
        <source>Add image effects</source>
        <translation>Bildeffekte hinzufügen</translation>
    </message>
    <message>
        <source>Crop</source>
        <translation>Zuschneiden</translation>
    </message>
    <message>
        <source>Crop image and apply shape</source>
        <translation>Bild zuschneiden und Form anwenden</translation>
    </message>
    <message>
        <source>Skew</source>
        <translation>Verzerren</translation>
    </message>
    <message>
        <source>Skew image (3D effect)</source>
        <translation>Bild verzerren (3D-Effekt)</translation>
    </message>
    <message>
        <source>Crop Shapes</source>
        <translation>Zuschnittformen</translation>
    </message>
    <message>
        <source>To crop this image, move the corner points of the image.</source>
        <translation>Verschieben Sie die Eckpunkte des Bildes, um es zuzuschneiden.</translation>
    </message>
    <message>
        <source>Rounded Corners</source>
        <translation>Abgerundete Ecken</translation>
    </message>
    <message>
        <source>Trim Borders</source>
        <translation>Ränder abschneiden</translation>
    </message>
    <message>
        <source>Crop Permanently</source>
        <translation>Dauerhaft zuschneiden</translation>
    </message>
    <message>
        <source>Permanently apply image crop and physically remove portions of the image that are not visible</source>
        <translation>Zuschnitt dauerhaft anwenden und nicht sichtbare Bildteile physisch entfernen</translation>
    </message>
    <message>
        <source>Skew Presets</source>
        <translation>Verzerrungsvorlagen</translation>
    </message>
    <message>
        <source>To skew the image individually, move the corner points of the image.</source>
        <translation>Verschieben Sie die Eckpunkte des Bildes, um es individuell zu verzerren.</translation>
    </message>
    <message>
        <source>Intensity:</source>
        <translation>Intensität:</translation>
    </message>
    <message>
        <source>Opacity:</source>
        <translation>Deckkraft:</translation>
    </message>
    <message>
        <source>Magnify:</source>
        <translation>Vergrößerung:</translation>
    </message>
    <message>
        <source>Mixed</source>
        <translation>Gemischt</translation>
    </message>
    <message>
        <source>Paint Over</source>
        <translation>Übermalen</translation>
    </message>
    <message>
        <source>Highlight</source>
        <translation>Hervorheben</translation>
    </message>
    <message>
        <source>Blur</source>
        <translation>Weichzeichnen</translation>
    </message>
    <message>
        <source>Pixelate</source>
        <translation>Verpixeln</translation>
    </message>
    <message>
        <source>Magnify</source>
        <translation>Vergrößern</translation>
    </message>
    <message>
        <source>Invert</source>
        <translation>Invertieren</translation>
    </message>
    <message>
        <source>Sharpen</source>
        <translation>Schärfen</translation>
    </message>
    <message>
        <source>Sepia</source>
        <translation>Sepia</translation>
    </message>
    <message>
        <source>Paper</source>
        <translation>Papier</translation>
    </message>
    <message>
        <source>Pencil</source>
        <translation>Bleistift</translation>
    </message>
    <message>
        <source>Posterize</source>
        <translation>Tontrennung</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>Rechteck</translation>
    </message>
    <message>
        <source>Rounded Rect</source>
        <translation>Abgerundetes Rechteck</translation>
    </message>
    <message>
        <source>Oblong</source>
        <translation>Langrund</translation>
    </message>
    <message>
        <source>Ellipse</source>
        <translation>Ellipse</translation>
    </message>
    <message>
        <source>Entire Image</source>
        <translation>Ganzes Bild</translation>
    </message>
    <message>
        <source>Color Modifications</source>
        <translation>Farbanpassungen</translation>
    </message>
    <message>
        <source>Apply general color mods (affecting the entire image) or partial artistic image effects.</source>
        <translation>Allgemeine Farbanpassungen (für das ganze Bild) oder künstlerische Effekte für Bildbereiche anwenden.</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Helligkeit</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Kontrast</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Sättigung</translation>
    </message>
    <message>
        <source>Image Effects</source>
        <translation>Bildeffekte</translation>
    </message>
    <message>
        <source>Add Effect</source>
        <translation>Effekt hinzufügen</translation>
    </message>
    <message>
        <source>Delete Effect</source>
        <translation>Effekt löschen</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Shape</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Outline</source>
        <translation>Kontur</translation>
    </message>
    <message>
        <source>Intensity</source>
        <translation>Intensität</translation>
    </message>
</context>
<context>
    <name>FormatObject</name>
    <message>
        <source>Color</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>Solid Color</source>
        <translation>Einfarbig</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>Richtung</translation>
    </message>
    <message>
        <source>Quick Format</source>
        <translation>Schnellformat</translation>
    </message>
    <message>
        <source> Theme</source>
        <translation> Design</translation>
    </message>
    <message>
        <source>Text Format</source>
        <translation>Textformat</translation>
    </message>
    <message>
        <source>Fill</source>
        <translation>Füllung</translation>
    </message>
    <message>
        <source>No Fill</source>
        <translation>Keine Füllung</translation>
    </message>
    <message>
        <source>Gradient Fill</source>
        <translation>Verlaufsfüllung</translation>
    </message>
    <message>
        <source>Picture Fill</source>
        <translation>Bildfüllung</translation>
    </message>
    <message>
        <source>End Color</source>
        <translation>Endfarbe</translation>
    </message>
    <message>
        <source>Change Picture...</source>
        <translation>Bild ändern...</translation>
    </message>
    <message>
        <source>Outline</source>
        <translation>Kontur</translation>
    </message>
    <message>
        <source>No Outline</source>
        <translation>Keine Kontur</translation>
    </message>
    <message>
        <source>Dashed Line</source>
        <translation>Gestrichelte Linie</translation>
    </message>
    <message>
        <source>Dotted Line</source>
        <translation>Gepunktete Linie</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Breite</translation>
    </message>
    <message>
        <source>Straight Line</source>
        <translation>Gerade Linie</translation>
    </message>
    <message>
        <source>Curved Line</source>
        <translation>Gebogene Linie</translation>
    </message>
    <message>
        <source>Bent Curve</source>
        <translation>Geknickte Kurve</translation>
    </message>
    <message>
        <source>S-Curve</source>
        <translation>S-Kurve</translation>
    </message>
    <message>
        <source>Bent Line</source>
        <translation>Gewinkelte Linie</translation>
    </message>
    <message>
        <source>Zigzag Line</source>
        <translation>Zickzacklinie</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Anfang</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Ende</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Linie</translation>
    </message>
    <message>
        <source>Opacity and Shadow</source>
        <translation>Deckkraft und Schatten</translation>
    </message>
    <message>
        <source>No Shadow</source>
        <translation>Kein Schatten</translation>
    </message>
    <message>
        <source>Shadow</source>
        <translation>Schatten</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Deckkraft</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Abstand</translation>
    </message>
    <message>
        <source>Softness</source>
        <translation>Weichheit</translation>
    </message>
    <message>
        <source>Link To</source>
        <translation>Verknüpfen mit</translation>
    </message>
    <message>
        <source>Do nothing</source>
        <translation>Nichts tun</translation>
    </message>
    <message>
        <source>Go to a web page</source>
        <translation>Zu einer Webseite wechseln</translation>
    </message>
    <message>
        <source>Execute a Script</source>
        <translation>Ein Skript ausführen</translation>
    </message>
    <message>
        <source>When object is clicked</source>
        <translation>Beim Klicken auf das Objekt</translation>
    </message>
    <message>
        <source>Same window</source>
        <translation>Gleiches Fenster</translation>
    </message>
    <message>
        <source>Top window</source>
        <translation>Oberstes Fenster</translation>
    </message>
    <message>
        <source>New window</source>
        <translation>Neues Fenster</translation>
    </message>
    <message>
        <source>Lightbox</source>
        <translation>Lightbox</translation>
    </message>
    <message>
        <source>Web address:</source>
        <translation>Webadresse:</translation>
    </message>
    <message>
        <source>Open page in ...</source>
        <translation>Seite öffnen in ...</translation>
    </message>
    <message>
        <source>Script:</source>
        <translation>Skript:</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Pointer</source>
        <translation>Zeiger</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Grab</source>
        <translation>Greifen</translation>
    </message>
    <message>
        <source>Zoom-in</source>
        <translation>Vergrößern</translation>
    </message>
    <message>
        <source>Zoom-out</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <source>Mouse-Over Text:</source>
        <translation>Mouseover-Text:</translation>
    </message>
    <message>
        <source>Cursor:</source>
        <translation>Mauszeiger:</translation>
    </message>
    <message>
        <source>Images</source>
        <translation>Bilder</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Fett</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Kursiv</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Unterstrichen</translation>
    </message>
    <message>
        <source>Text Color</source>
        <translation>Textfarbe</translation>
    </message>
    <message>
        <source>Remove Text Format</source>
        <translation>Textformat entfernen</translation>
    </message>
    <message>
        <source>Align Text Left</source>
        <translation>Text linksbündig</translation>
    </message>
    <message>
        <source>Center Text</source>
        <translation>Text zentrieren</translation>
    </message>
    <message>
        <source>Align Text Right</source>
        <translation>Text rechtsbündig</translation>
    </message>
    <message>
        <source>Bullet List</source>
        <translation>Aufzählung</translation>
    </message>
    <message>
        <source>Numbered List</source>
        <translation>Nummerierte Liste</translation>
    </message>
    <message>
        <source>Vertical Alignment</source>
        <translation>Vertikale Ausrichtung</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Oben</translation>
    </message>
    <message>
        <source>Middle</source>
        <translation>Mitte</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>Unten</translation>
    </message>
    <message>
        <source>Auto-size text box</source>
        <translation>Textfeldgröße automatisch anpassen</translation>
    </message>
    <message>
        <source>Apply code syntax highlighting</source>
        <translation>Syntaxhervorhebung für Code anwenden</translation>
    </message>
    <message>
        <source>Table Actions</source>
        <translation>Tabellenaktionen</translation>
    </message>
    <message>
        <source>Format Table...</source>
        <translation>Tabelle formatieren...</translation>
    </message>
    <message>
        <source>Merge Selected Cells</source>
        <translation>Ausgewählte Zellen verbinden</translation>
    </message>
    <message>
        <source>Split Selected Cell</source>
        <translation>Ausgewählte Zelle teilen</translation>
    </message>
    <message>
        <source>Add Row</source>
        <translation>Zeile hinzufügen</translation>
    </message>
    <message>
        <source>Add Column</source>
        <translation>Spalte hinzufügen</translation>
    </message>
    <message>
        <source>Delete Selected Rows</source>
        <translation>Ausgewählte Zeilen löschen</translation>
    </message>
    <message>
        <source>Delete Current Column</source>
        <translation>Aktuelle Spalte löschen</translation>
    </message>
    <message>
        <source>Configure Syntax Highlighters</source>
        <translation>Syntaxhervorhebung konfigurieren</translation>
    </message>
</context>
<context>
    <name>GalleryShape</name>
    <message>
        <source>Rectangle</source>
        <translation>Rechteck</translation>
    </message>
    <message>
        <source>Rounded rectangle</source>
        <translation>Abgerundetes Rechteck</translation>
    </message>
    <message>
        <source>Ellipse</source>
        <translation>Ellipse</translation>
    </message>
    <message>
        <source>Triangle</source>
        <translation>Dreieck</translation>
    </message>
    <message>
        <source>Right triangle</source>
        <translation>Rechtwinkliges Dreieck</translation>
    </message>
    <message>
        <source>Diamond</source>
        <translation>Raute</translation>
    </message>
    <message>
        <source>Pentagon</source>
        <translation>Fünfeck</translation>
    </message>
    <message>
        <source>Hexagon</source>
        <translation>Sechseck</translation>
    </message>
    <message>
        <source>Octagon</source>
        <translation>Achteck</translation>
    </message>
    <message>
        <source>Parallelogram</source>
        <translation>Parallelogramm</translation>
    </message>
    <message>
        <source>Trapezoid</source>
        <translation>Trapez</translation>
    </message>
    <message>
        <source>Star</source>
        <translation>Stern</translation>
    </message>
    <message>
        <source>Rectangular callout</source>
        <translation>Rechteckige Legende</translation>
    </message>
    <message>
        <source>Rounded callout</source>
        <translation>Abgerundete Legende</translation>
    </message>
    <message>
        <source>Oval callout</source>
        <translation>Ovale Legende</translation>
    </message>
    <message>
        <source>Thought bubble</source>
        <translation>Gedankenblase</translation>
    </message>
    <message>
        <source>Line callout</source>
        <translation>Linienlegende</translation>
    </message>
    <message>
        <source>Rounded callout, pointer above</source>
        <translation>Abgerundete Legende, Spitze oben</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Linie</translation>
    </message>
    <message>
        <source>Arrow</source>
        <translation>Pfeil</translation>
    </message>
    <message>
        <source>Double arrow</source>
        <translation>Doppelpfeil</translation>
    </message>
    <message>
        <source>Dashed arrow</source>
        <translation>Gestrichelter Pfeil</translation>
    </message>
    <message>
        <source>Dotted line</source>
        <translation>Gepunktete Linie</translation>
    </message>
    <message>
        <source>Arrow from a dot</source>
        <translation>Pfeil mit Punkt</translation>
    </message>
    <message>
        <source>Arrow with a small head</source>
        <translation>Pfeil mit kleiner Spitze</translation>
    </message>
    <message>
        <source>Arrow with a large head</source>
        <translation>Pfeil mit großer Spitze</translation>
    </message>
    <message>
        <source>Curved arrow</source>
        <translation>Gebogener Pfeil</translation>
    </message>
    <message>
        <source>Angled arrow</source>
        <translation>Geknickter Pfeil</translation>
    </message>
    <message>
        <source>Wavy arrow</source>
        <translation>Gewellter Pfeil</translation>
    </message>
    <message>
        <source>Zigzag arrow</source>
        <translation>Zickzackpfeil</translation>
    </message>
    <message>
        <source>Block arrow, pointing right</source>
        <translation>Blockpfeil, nach rechts</translation>
    </message>
    <message>
        <source>Block arrow, pointing down</source>
        <translation>Blockpfeil, nach unten</translation>
    </message>
    <message>
        <source>Block arrow, pointing left</source>
        <translation>Blockpfeil, nach links</translation>
    </message>
    <message>
        <source>Block arrow, pointing up</source>
        <translation>Blockpfeil, nach oben</translation>
    </message>
    <message>
        <source>Thin block arrow, pointing right</source>
        <translation>Schmaler Blockpfeil, nach rechts</translation>
    </message>
    <message>
        <source>Thin block arrow, pointing down</source>
        <translation>Schmaler Blockpfeil, nach unten</translation>
    </message>
    <message>
        <source>Thin block arrow, pointing left</source>
        <translation>Schmaler Blockpfeil, nach links</translation>
    </message>
    <message>
        <source>Thin block arrow, pointing up</source>
        <translation>Schmaler Blockpfeil, nach oben</translation>
    </message>
    <message>
        <source>Notched arrow, pointing right</source>
        <translation>Gekerbter Pfeil, nach rechts</translation>
    </message>
    <message>
        <source>Notched arrow, pointing down</source>
        <translation>Gekerbter Pfeil, nach unten</translation>
    </message>
    <message>
        <source>Notched arrow, pointing left</source>
        <translation>Gekerbter Pfeil, nach links</translation>
    </message>
    <message>
        <source>Notched arrow, pointing up</source>
        <translation>Gekerbter Pfeil, nach oben</translation>
    </message>
    <message>
        <source>Chevron, pointing right</source>
        <translation>Winkelpfeil, nach rechts</translation>
    </message>
    <message>
        <source>Chevron, pointing down</source>
        <translation>Winkelpfeil, nach unten</translation>
    </message>
    <message>
        <source>Chevron, pointing left</source>
        <translation>Winkelpfeil, nach links</translation>
    </message>
    <message>
        <source>Chevron, pointing up</source>
        <translation>Winkelpfeil, nach oben</translation>
    </message>
    <message>
        <source>Pentagon arrow, pointing right</source>
        <translation>Fünfeckpfeil, nach rechts</translation>
    </message>
    <message>
        <source>Pentagon arrow, pointing down</source>
        <translation>Fünfeckpfeil, nach unten</translation>
    </message>
    <message>
        <source>Pentagon arrow, pointing left</source>
        <translation>Fünfeckpfeil, nach links</translation>
    </message>
    <message>
        <source>Pentagon arrow, pointing up</source>
        <translation>Fünfeckpfeil, nach oben</translation>
    </message>
    <message>
        <source>Striped arrow, pointing right</source>
        <translation>Gestreifter Pfeil, nach rechts</translation>
    </message>
    <message>
        <source>Striped arrow, pointing down</source>
        <translation>Gestreifter Pfeil, nach unten</translation>
    </message>
    <message>
        <source>Striped arrow, pointing left</source>
        <translation>Gestreifter Pfeil, nach links</translation>
    </message>
    <message>
        <source>Striped arrow, pointing up</source>
        <translation>Gestreifter Pfeil, nach oben</translation>
    </message>
    <message>
        <source>Isosceles triangle, pointing right</source>
        <translation>Gleichschenkliges Dreieck, nach rechts</translation>
    </message>
    <message>
        <source>Isosceles triangle, pointing down</source>
        <translation>Gleichschenkliges Dreieck, nach unten</translation>
    </message>
    <message>
        <source>Isosceles triangle, pointing left</source>
        <translation>Gleichschenkliges Dreieck, nach links</translation>
    </message>
    <message>
        <source>Isosceles triangle, pointing up</source>
        <translation>Gleichschenkliges Dreieck, nach oben</translation>
    </message>
    <message>
        <source>Left-right arrow</source>
        <translation>Pfeil nach links und rechts</translation>
    </message>
    <message>
        <source>Up-down arrow</source>
        <translation>Pfeil nach oben und unten</translation>
    </message>
    <message>
        <source>Four-way arrow</source>
        <translation>Pfeil in vier Richtungen</translation>
    </message>
    <message>
        <source>Three-way arrow</source>
        <translation>Pfeil in drei Richtungen</translation>
    </message>
    <message>
        <source>Bent arrow, pointing right</source>
        <translation>Abgewinkelter Pfeil, nach rechts</translation>
    </message>
    <message>
        <source>Bent arrow, pointing down</source>
        <translation>Abgewinkelter Pfeil, nach unten</translation>
    </message>
    <message>
        <source>Bent arrow, pointing left</source>
        <translation>Abgewinkelter Pfeil, nach links</translation>
    </message>
    <message>
        <source>Bent arrow, pointing up</source>
        <translation>Abgewinkelter Pfeil, nach oben</translation>
    </message>
    <message>
        <source>U-turn arrow</source>
        <translation>Kehrtwendepfeil</translation>
    </message>
    <message>
        <source>Circular arrow, counterclockwise</source>
        <translation>Kreispfeil, gegen den Uhrzeigersinn</translation>
    </message>
    <message>
        <source>Circular arrow, clockwise</source>
        <translation>Kreispfeil, im Uhrzeigersinn</translation>
    </message>
    <message>
        <source>Curved arrow, pointing right</source>
        <translation>Gebogener Pfeil, nach rechts</translation>
    </message>
    <message>
        <source>Curved arrow, pointing left</source>
        <translation>Gebogener Pfeil, nach links</translation>
    </message>
    <message>
        <source>Pointer</source>
        <translation>Mauszeiger</translation>
    </message>
    <message>
        <source>Black pointer</source>
        <translation>Schwarzer Mauszeiger</translation>
    </message>
    <message>
        <source>Hand pointer</source>
        <translation>Hand</translation>
    </message>
    <message>
        <source>Black hand pointer</source>
        <translation>Schwarze Hand</translation>
    </message>
    <message>
        <source>Text cursor</source>
        <translation>Textcursor</translation>
    </message>
    <message>
        <source>Crosshair</source>
        <translation>Fadenkreuz</translation>
    </message>
    <message>
        <source>Move cursor</source>
        <translation>Verschieben-Cursor</translation>
    </message>
    <message>
        <source>Hourglass</source>
        <translation>Sanduhr</translation>
    </message>
    <message>
        <source>Resize left and right</source>
        <translation>Größe ändern, links und rechts</translation>
    </message>
    <message>
        <source>Resize up and down</source>
        <translation>Größe ändern, oben und unten</translation>
    </message>
    <message>
        <source>Resize diagonally</source>
        <translation>Größe diagonal ändern</translation>
    </message>
    <message>
        <source>Pointer with a click</source>
        <translation>Mauszeiger mit Klick</translation>
    </message>
    <message>
        <source>Check mark</source>
        <translation>Häkchen</translation>
    </message>
    <message>
        <source>Cloud</source>
        <translation>Wolke</translation>
    </message>
    <message>
        <source>Cross</source>
        <translation>Kreuz</translation>
    </message>
    <message>
        <source>Gear</source>
        <translation>Zahnrad</translation>
    </message>
    <message>
        <source>Heart</source>
        <translation>Herz</translation>
    </message>
    <message>
        <source>Lightning</source>
        <translation>Blitz</translation>
    </message>
    <message>
        <source>Moon</source>
        <translation>Mond</translation>
    </message>
    <message>
        <source>Prohibited</source>
        <translation>Verboten</translation>
    </message>
    <message>
        <source>Plus</source>
        <translation>Plus</translation>
    </message>
    <message>
        <source>Question mark</source>
        <translation>Fragezeichen</translation>
    </message>
    <message>
        <source>Sun</source>
        <translation>Sonne</translation>
    </message>
    <message>
        <source>Oval mark</source>
        <translation>Ovale Markierung</translation>
    </message>
    <message>
        <source>Rectangular mark</source>
        <translation>Rechteckige Markierung</translation>
    </message>
    <message>
        <source>Rounded mark</source>
        <translation>Abgerundete Markierung</translation>
    </message>
    <message>
        <source>Hand-drawn circle</source>
        <translation>Handgezeichneter Kreis</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Unterstreichung</translation>
    </message>
    <message>
        <source>Double underline</source>
        <translation>Doppelte Unterstreichung</translation>
    </message>
    <message>
        <source>Wavy underline</source>
        <translation>Wellenlinie</translation>
    </message>
    <message>
        <source>Hand-drawn arrow</source>
        <translation>Handgezeichneter Pfeil</translation>
    </message>
    <message>
        <source>Curly bracket</source>
        <translation>Geschweifte Klammer</translation>
    </message>
    <message>
        <source>Corner marks</source>
        <translation>Eckmarken</translation>
    </message>
    <message>
        <source>Highlighter, yellow</source>
        <translation>Textmarker, gelb</translation>
    </message>
    <message>
        <source>Highlighter, green</source>
        <translation>Textmarker, grün</translation>
    </message>
    <message>
        <source>Highlighter, pink</source>
        <translation>Textmarker, rosa</translation>
    </message>
    <message>
        <source>Highlighter, blue</source>
        <translation>Textmarker, blau</translation>
    </message>
    <message>
        <source>Wide highlighter, yellow</source>
        <translation>Breiter Textmarker, gelb</translation>
    </message>
    <message>
        <source>Wide highlighter, green</source>
        <translation>Breiter Textmarker, grün</translation>
    </message>
    <message>
        <source>Wide highlighter, pink</source>
        <translation>Breiter Textmarker, rosa</translation>
    </message>
    <message>
        <source>Wide highlighter, blue</source>
        <translation>Breiter Textmarker, blau</translation>
    </message>
    <message>
        <source>Spotlight, oval</source>
        <translation>Spotlicht, oval</translation>
    </message>
    <message>
        <source>Spotlight, rectangular</source>
        <translation>Spotlicht, rechteckig</translation>
    </message>
    <message>
        <source>Spotlight, rounded</source>
        <translation>Spotlicht, abgerundet</translation>
    </message>
    <message>
        <source>Spotlight, round</source>
        <translation>Spotlicht, rund</translation>
    </message>
    <message>
        <source>Torn edge, bottom</source>
        <translation>Abgerissene Kante, unten</translation>
    </message>
    <message>
        <source>Torn edge, top</source>
        <translation>Abgerissene Kante, oben</translation>
    </message>
    <message>
        <source>Torn edge, right</source>
        <translation>Abgerissene Kante, rechts</translation>
    </message>
    <message>
        <source>Torn edge, left</source>
        <translation>Abgerissene Kante, links</translation>
    </message>
    <message>
        <source>Torn edges, top and bottom</source>
        <translation>Abgerissene Kanten, oben und unten</translation>
    </message>
    <message>
        <source>Torn edges all round</source>
        <translation>Abgerissene Kanten ringsum</translation>
    </message>
    <message>
        <source>Wavy edge, bottom</source>
        <translation>Gewellte Kante, unten</translation>
    </message>
    <message>
        <source>Wavy edges, top and bottom</source>
        <translation>Gewellte Kanten, oben und unten</translation>
    </message>
    <message>
        <source>Zigzag edge, bottom</source>
        <translation>Zickzackkante, unten</translation>
    </message>
    <message>
        <source>Zigzag edges all round</source>
        <translation>Zickzackkanten ringsum</translation>
    </message>
    <message>
        <source>Wide zigzag edge, bottom</source>
        <translation>Breite Zickzackkante, unten</translation>
    </message>
    <message>
        <source>Turned-down corner</source>
        <translation>Eselsohr</translation>
    </message>
    <message>
        <source>Process</source>
        <translation>Prozess</translation>
    </message>
    <message>
        <source>Alternate process</source>
        <translation>Alternativer Prozess</translation>
    </message>
    <message>
        <source>Decision</source>
        <translation>Verzweigung</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Daten</translation>
    </message>
    <message>
        <source>Predefined process</source>
        <translation>Vordefinierter Prozess</translation>
    </message>
    <message>
        <source>Internal storage</source>
        <translation>Interner Speicher</translation>
    </message>
    <message>
        <source>Document</source>
        <translation>Dokument</translation>
    </message>
    <message>
        <source>Multiple documents</source>
        <translation>Mehrere Dokumente</translation>
    </message>
    <message>
        <source>Terminator</source>
        <translation>Grenzstelle</translation>
    </message>
    <message>
        <source>Preparation</source>
        <translation>Vorbereitung</translation>
    </message>
    <message>
        <source>Manual input</source>
        <translation>Manuelle Eingabe</translation>
    </message>
    <message>
        <source>Manual operation</source>
        <translation>Manuelle Verarbeitung</translation>
    </message>
    <message>
        <source>Connector</source>
        <translation>Verbindungsstelle</translation>
    </message>
    <message>
        <source>Off-page connector</source>
        <translation>Seitenübergreifende Verbindung</translation>
    </message>
    <message>
        <source>Card</source>
        <translation>Karte</translation>
    </message>
    <message>
        <source>Punched tape</source>
        <translation>Lochstreifen</translation>
    </message>
    <message>
        <source>Summing junction</source>
        <translation>Zusammenführung</translation>
    </message>
    <message>
        <source>Or</source>
        <translation>Oder</translation>
    </message>
    <message>
        <source>Collate</source>
        <translation>Zusammenstellen</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Sortieren</translation>
    </message>
    <message>
        <source>Extract</source>
        <translation>Auszug</translation>
    </message>
    <message>
        <source>Merge</source>
        <translation>Zusammenführen</translation>
    </message>
    <message>
        <source>Stored data</source>
        <translation>Gespeicherte Daten</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>Verzögerung</translation>
    </message>
    <message>
        <source>Sequential access storage</source>
        <translation>Speicher mit sequenziellem Zugriff</translation>
    </message>
    <message>
        <source>Magnetic disk</source>
        <translation>Magnetplatte</translation>
    </message>
    <message>
        <source>Direct access storage</source>
        <translation>Speicher mit direktem Zugriff</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Anzeige</translation>
    </message>
    <message>
        <source>Loop limit</source>
        <translation>Schleifenbegrenzung</translation>
    </message>
    <message>
        <source>Annotation</source>
        <translation>Anmerkung</translation>
    </message>
    <message>
        <source>Parallel mode</source>
        <translation>Parallelmodus</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Page</source>
        <translation>Seite</translation>
    </message>
    <message>
        <source>Transfer</source>
        <translation>Übertragung</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Nachricht</translation>
    </message>
    <message>
        <source>Drop, numbered 1, 2, 3</source>
        <translation>Tropfen, nummeriert 1, 2, 3</translation>
    </message>
    <message>
        <source>Drop, lettered A, B, C</source>
        <translation>Tropfen, Buchstaben A, B, C</translation>
    </message>
    <message>
        <source>Drop, lettered a, b, c</source>
        <translation>Tropfen, Buchstaben a, b, c</translation>
    </message>
    <message>
        <source>Drop with a white centre, numbered 1, 2, 3</source>
        <translation>Tropfen mit weißer Mitte, nummeriert 1, 2, 3</translation>
    </message>
    <message>
        <source>Drop with a white centre, lettered A, B, C</source>
        <translation>Tropfen mit weißer Mitte, Buchstaben A, B, C</translation>
    </message>
    <message>
        <source>Drop with a white centre, lettered a, b, c</source>
        <translation>Tropfen mit weißer Mitte, Buchstaben a, b, c</translation>
    </message>
    <message>
        <source>Circle, numbered 1, 2, 3</source>
        <translation>Kreis, nummeriert 1, 2, 3</translation>
    </message>
    <message>
        <source>Circle, lettered A, B, C</source>
        <translation>Kreis, Buchstaben A, B, C</translation>
    </message>
    <message>
        <source>Circle, lettered a, b, c</source>
        <translation>Kreis, Buchstaben a, b, c</translation>
    </message>
    <message>
        <source>Square, numbered 1, 2, 3</source>
        <translation>Quadrat, nummeriert 1, 2, 3</translation>
    </message>
    <message>
        <source>Square, lettered A, B, C</source>
        <translation>Quadrat, Buchstaben A, B, C</translation>
    </message>
    <message>
        <source>Square, lettered a, b, c</source>
        <translation>Quadrat, Buchstaben a, b, c</translation>
    </message>
    <message>
        <source>Plain number, red, bold</source>
        <translation>Einfache Zahl, rot, fett</translation>
    </message>
    <message>
        <source>Plain number, blue, bold</source>
        <translation>Einfache Zahl, blau, fett</translation>
    </message>
    <message>
        <source>Plain number, green, bold</source>
        <translation>Einfache Zahl, grün, fett</translation>
    </message>
    <message>
        <source>Plain number, orange, bold</source>
        <translation>Einfache Zahl, orange, fett</translation>
    </message>
    <message>
        <source>Serif number, red, bold italic</source>
        <translation>Serifenzahl, rot, fett kursiv</translation>
    </message>
    <message>
        <source>Serif number, blue, bold italic</source>
        <translation>Serifenzahl, blau, fett kursiv</translation>
    </message>
    <message>
        <source>Serif number, green, bold italic</source>
        <translation>Serifenzahl, grün, fett kursiv</translation>
    </message>
    <message>
        <source>Serif number, purple, bold italic</source>
        <translation>Serifenzahl, violett, fett kursiv</translation>
    </message>
    <message>
        <source>Number in a box, white on red</source>
        <translation>Zahl im Kasten, weiß auf Rot</translation>
    </message>
    <message>
        <source>Number in a box, white on blue</source>
        <translation>Zahl im Kasten, weiß auf Blau</translation>
    </message>
    <message>
        <source>Number in a box, black on yellow</source>
        <translation>Zahl im Kasten, schwarz auf Gelb</translation>
    </message>
    <message>
        <source>Number in a box, white on dark grey</source>
        <translation>Zahl im Kasten, weiß auf Dunkelgrau</translation>
    </message>
    <message>
        <source>Arch</source>
        <translation>Bogen</translation>
    </message>
    <message>
        <source>Valley</source>
        <translation>Senke</translation>
    </message>
    <message>
        <source>Shallow arch</source>
        <translation>Flacher Bogen</translation>
    </message>
    <message>
        <source>Shallow valley</source>
        <translation>Flache Senke</translation>
    </message>
    <message>
        <source>Wave, up then down</source>
        <translation>Welle, erst hoch, dann runter</translation>
    </message>
    <message>
        <source>Wave, down then up</source>
        <translation>Welle, erst runter, dann hoch</translation>
    </message>
    <message>
        <source>Straight, rising</source>
        <translation>Gerade, ansteigend</translation>
    </message>
    <message>
        <source>Straight, falling</source>
        <translation>Gerade, abfallend</translation>
    </message>
    <message>
        <source>Half circle, top</source>
        <translation>Halbkreis, oben</translation>
    </message>
    <message>
        <source>Half circle, bottom</source>
        <translation>Halbkreis, unten</translation>
    </message>
    <message>
        <source>Full circle</source>
        <translation>Vollkreis</translation>
    </message>
    <message>
        <source>S-curve, rising</source>
        <translation>S-Kurve, ansteigend</translation>
    </message>
    <message>
        <source>S-curve, falling</source>
        <translation>S-Kurve, abfallend</translation>
    </message>
    <message>
        <source>Bowl</source>
        <translation>Schale</translation>
    </message>
    <message>
        <source>Dome</source>
        <translation>Kuppel</translation>
    </message>
    <message>
        <source>Gentle wave</source>
        <translation>Sanfte Welle</translation>
    </message>
    <message>
        <source>Quarter circle, falling</source>
        <translation>Viertelkreis, abfallend</translation>
    </message>
    <message>
        <source>Quarter circle, rising</source>
        <translation>Viertelkreis, ansteigend</translation>
    </message>
    <message>
        <source>Wide wave, rising at the end</source>
        <translation>Breite Welle, am Ende ansteigend</translation>
    </message>
    <message>
        <source>Low arch</source>
        <translation>Niedriger Bogen</translation>
    </message>
</context>
<context>
    <name>GifExport</name>
    <message>
        <source>Cannot write a GIF at a scale of %1 %.</source>
        <translation>Ein GIF im Maßstab %1 % kann nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>Cannot write GIF frames of %1 x %2 pixels.</source>
        <translation>GIF-Einzelbilder mit %1 x %2 Pixeln können nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>Cannot write a GIF: the frame range holds no frame.</source>
        <translation>Das GIF kann nicht geschrieben werden: der Bildbereich enthält kein Einzelbild.</translation>
    </message>
    <message>
        <source>The frame &quot;%1&quot; could not be added to the GIF.</source>
        <translation>Das Einzelbild &quot;%1&quot; konnte dem GIF nicht hinzugefügt werden.</translation>
    </message>
</context>
<context>
    <name>Graphics</name>
    <message>
        <source>Loading bitmap failed.</source>
        <translation>Laden der Bitmap fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Bitmap loading failed: %1</source>
        <translation>Laden der Bitmap fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>Saving bitmap failed.</source>
        <translation>Speichern der Bitmap fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Out of memory for a bitmap of %1 x %2.</source>
        <translation>Nicht genügend Arbeitsspeicher für eine Bitmap von %1 x %2.</translation>
    </message>
    <message>
        <source>Loading bitmap failed. The data is too short for a picture of %1 x %2: %3 bytes may hold at most %4 pixels.</source>
        <translation>Laden der Bitmap fehlgeschlagen. Die Daten sind zu kurz für ein Bild von %1 x %2: %3 Bytes können höchstens %4 Pixel enthalten.</translation>
    </message>
</context>
<context>
    <name>InsertAnimation</name>
    <message>
        <source>Add Animation</source>
        <translation>Animation hinzufügen</translation>
    </message>
    <message>
        <source>Choose what triggers this animation.</source>
        <translation>Wählen Sie aus, was diese Animation auslöst.</translation>
    </message>
    <message>
        <source>Animation Trigger</source>
        <translation>Animationsauslöser</translation>
    </message>
    <message>
        <source>Anywhere in SVG image</source>
        <translation>Überall im SVG-Bild</translation>
    </message>
    <message>
        <source>Element:</source>
        <translation>Element:</translation>
    </message>
    <message>
        <source>When mouse is over...</source>
        <translation>Wenn die Maus über ... ist</translation>
    </message>
    <message>
        <source>When user clicks on...</source>
        <translation>Wenn der Benutzer klickt auf ...</translation>
    </message>
    <message>
        <source>Select the element(s) you want to animate</source>
        <translation>Wählen Sie die Elemente aus, die Sie animieren möchten</translation>
    </message>
    <message>
        <source>Animated Elements</source>
        <translation>Animierte Elemente</translation>
    </message>
    <message>
        <source>Select the properties of the animated elements.</source>
        <translation>Wählen Sie die Eigenschaften der animierten Elemente aus.</translation>
    </message>
    <message>
        <source>Animated Properties</source>
        <translation>Animierte Eigenschaften</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Rotation</source>
        <translation>Drehung</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Skalierung</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Deckkraft</translation>
    </message>
    <message>
        <source>Fill Color</source>
        <translation>Füllfarbe</translation>
    </message>
    <message>
        <source>Outline Color and Style</source>
        <translation>Konturfarbe und -stil</translation>
    </message>
    <message>
        <source>Text Color</source>
        <translation>Textfarbe</translation>
    </message>
    <message>
        <source>Show Element</source>
        <translation>Element einblenden</translation>
    </message>
    <message>
        <source>Hide Element</source>
        <translation>Element ausblenden</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>InsertTable</name>
    <message>
        <source>Edit Table</source>
        <translation>Tabelle bearbeiten</translation>
    </message>
    <message>
        <source>Table Rows</source>
        <translation>Tabellenzeilen</translation>
    </message>
    <message>
        <source>Table Columns</source>
        <translation>Tabellenspalten</translation>
    </message>
    <message>
        <source>Cell Padding</source>
        <translation>Zellenabstand</translation>
    </message>
    <message>
        <source>Insert New Table</source>
        <translation>Neue Tabelle einfügen</translation>
    </message>
</context>
<context>
    <name>InsertWebframe</name>
    <message>
        <source>Unable to load video information!</source>
        <translation>Videoinformationen können nicht geladen werden!</translation>
    </message>
    <message>
        <source>Cannot download content information (error: %1)! Please check if the url &quot;%2&quot; is correct.</source>
        <translation>Inhaltsinformationen können nicht heruntergeladen werden (Fehler: %1)! Bitte prüfen Sie, ob die URL &quot;%2&quot; richtig ist.</translation>
    </message>
    <message>
        <source>Web &amp;URL</source>
        <translation>Web-&amp;URL</translation>
    </message>
    <message>
        <source>&amp;Start At</source>
        <translation>&amp;Beginnen bei</translation>
    </message>
    <message>
        <source>Start video at (mm:ss)</source>
        <translation>Video beginnen bei (mm:ss)</translation>
    </message>
    <message>
        <source>&amp;Title</source>
        <translation>&amp;Titel</translation>
    </message>
    <message>
        <source>&amp;Load Video</source>
        <translation>Video &amp;laden</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Please select a preview image</source>
        <translation>Bitte wählen Sie ein Vorschaubild aus</translation>
    </message>
    <message>
        <source>From &amp;File...</source>
        <translation>Aus &amp;Datei...</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <source>Add Play Button</source>
        <translation>Wiedergabeschaltfläche hinzufügen</translation>
    </message>
    <message>
        <source>YouTube Video</source>
        <translation>YouTube-Video</translation>
    </message>
    <message>
        <source>Vimeo Video</source>
        <translation>Vimeo-Video</translation>
    </message>
    <message>
        <source>Vyrelo Presentation</source>
        <translation>Vyrelo-Präsentation</translation>
    </message>
    <message>
        <source>Custom Web Content</source>
        <translation>Benutzerdefinierter Webinhalt</translation>
    </message>
    <message>
        <source>Edit %1</source>
        <translation>%1 bearbeiten</translation>
    </message>
    <message>
        <source>Insert %1</source>
        <translation>%1 einfügen</translation>
    </message>
    <message>
        <source>Open Picture</source>
        <translation>Bild öffnen</translation>
    </message>
    <message>
        <source>Images|*.png;*.jpg;*.jpeg;*.jpe;*.gif;*.bmp</source>
        <translation>Bilder|*.png;*.jpg;*.jpeg;*.jpe;*.gif;*.bmp</translation>
    </message>
</context>
<context>
    <name>LegacyImage</name>
    <message>
        <source>Invalid image file</source>
        <translation>Ungültige Bilddatei</translation>
    </message>
    <message>
        <source>%1 is not a drawing object</source>
        <translation>%1 ist kein Zeichenobjekt</translation>
    </message>
    <message>
        <source>The object list could not be read: %1</source>
        <translation>Die Objektliste konnte nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>Object %1 of %2 could not be read; it and the objects after it are left out: %3</source>
        <translation>Objekt %1 von %2 konnte nicht gelesen werden; es und die folgenden Objekte werden weggelassen: %3</translation>
    </message>
</context>
<context>
    <name>LegacyPicture</name>
    <message>
        <source>Invalid picture data</source>
        <translation>Ungültige Bilddaten</translation>
    </message>
    <message>
        <source>Picture data is truncated</source>
        <translation>Die Bilddaten sind unvollständig</translation>
    </message>
    <message>
        <source>Picture too large (%1 x %2)</source>
        <translation>Bild zu groß (%1 x %2)</translation>
    </message>
    <message>
        <source>Compressed picture data is damaged or incomplete</source>
        <translation>Die komprimierten Bilddaten sind beschädigt oder unvollständig</translation>
    </message>
</context>
<context>
    <name>LegacyReader</name>
    <message>
        <source>&apos;%1&apos; is not a valid component name</source>
        <translation>&apos;%1&apos; ist kein gültiger Komponentenname</translation>
    </message>
    <message>
        <source>Stream read error</source>
        <translation>Fehler beim Lesen des Datenstroms</translation>
    </message>
    <message>
        <source>Invalid stream format</source>
        <translation>Ungültiges Datenstromformat</translation>
    </message>
    <message>
        <source>Invalid property value</source>
        <translation>Ungültiger Eigenschaftswert</translation>
    </message>
    <message>
        <source>Property %1 does not exist</source>
        <translation>Die Eigenschaft %1 existiert nicht</translation>
    </message>
    <message>
        <source>Values are nested too deeply</source>
        <translation>Die Werte sind zu tief verschachtelt</translation>
    </message>
    <message>
        <source>Class %1 not found</source>
        <translation>Klasse %1 nicht gefunden</translation>
    </message>
    <message>
        <source>Error reading %1.%2: %3</source>
        <translation>Fehler beim Lesen von %1.%2: %3</translation>
    </message>
    <message>
        <source>Property %1 is read-only</source>
        <translation>Die Eigenschaft %1 ist schreibgeschützt</translation>
    </message>
</context>
<context>
    <name>LegacyText</name>
    <message>
        <source>Unknown code page %1</source>
        <translation>Unbekannte Codepage %1</translation>
    </message>
</context>
<context>
    <name>Morravel</name>
    <message>
        <source>Cannot read &quot;%1&quot;.</source>
        <translation>&quot;%1&quot; kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The text of &quot;%1&quot; cannot be read.</source>
        <translation>Der Text von &quot;%1&quot; kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Cannot write &quot;%1&quot;.</source>
        <translation>&quot;%1&quot; kann nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>Invalid value in &quot;%1&quot;.</source>
        <translation>Ungültiger Wert in &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; needs a value.</source>
        <translation>&quot;%1&quot; benötigt einen Wert.</translation>
    </message>
    <message>
        <source>Unknown argument &quot;%1&quot;.</source>
        <translation>Unbekanntes Argument &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Another screen capture is running.</source>
        <translation>Eine andere Bildschirmaufnahme läuft bereits.</translation>
    </message>
    <message>
        <source>The control map in &quot;%1&quot; is not available.</source>
        <translation>Die Steuerungszuordnung in &quot;%1&quot; ist nicht verfügbar.</translation>
    </message>
    <message>
        <source>The capture cannot be written to &quot;%1&quot;.</source>
        <translation>Die Aufnahme kann nicht nach &quot;%1&quot; geschrieben werden.</translation>
    </message>
    <message>
        <source>Drag over the area to capture. Enter takes the whole screen, Esc cancels.</source>
        <translation>Ziehen Sie über den aufzunehmenden Bereich. Eingabe nimmt den ganzen Bildschirm auf, Esc bricht ab.</translation>
    </message>
    <message>
        <source>Start shortcut:</source>
        <translation>Tastenkürzel zum Starten:</translation>
    </message>
    <message>
        <source>There is no screen to capture.</source>
        <translation>Es gibt keinen Bildschirm zum Aufnehmen.</translation>
    </message>
    <message>
        <source>The screen &quot;%1&quot; cannot be captured.</source>
        <translation>Der Bildschirm &quot;%1&quot; kann nicht aufgenommen werden.</translation>
    </message>
    <message>
        <source>The desktop&apos;s screenshot service is not available.</source>
        <translation>Der Bildschirmfoto-Dienst der Arbeitsumgebung ist nicht verfügbar.</translation>
    </message>
    <message>
        <source>The desktop&apos;s screenshot service failed: %1</source>
        <translation>Der Bildschirmfoto-Dienst der Arbeitsumgebung ist fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>The screenshot &quot;%1&quot; cannot be read.</source>
        <translation>Das Bildschirmfoto &quot;%1&quot; kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>No editor was waiting for the capture: nothing was kept.</source>
        <translation>Kein Editor wartete auf die Aufnahme: nichts wurde behalten.</translation>
    </message>
    <message>
        <source>The desktop&apos;s screenshot service could not take the picture.</source>
        <translation>Der Bildschirmfoto-Dienst des Desktops konnte das Bild nicht aufnehmen.</translation>
    </message>
</context>
<context>
    <name>OneInstance</name>
    <message>
        <source>A start hand-over from another user was refused.</source>
        <translation>Eine Startübergabe von einem anderen Benutzer wurde abgelehnt.</translation>
    </message>
    <message>
        <source>A start hand-over sent no complete message and was dropped.</source>
        <translation>Eine Startübergabe sendete keine vollständige Nachricht und wurde verworfen.</translation>
    </message>
    <message>
        <source>A start hand-over message was too long and was dropped.</source>
        <translation>Eine Startübergabe-Nachricht war zu lang und wurde verworfen.</translation>
    </message>
    <message>
        <source>A start hand-over message was malformed and was dropped.</source>
        <translation>Eine Startübergabe-Nachricht war fehlerhaft und wurde verworfen.</translation>
    </message>
    <message>
        <source>Drop only one of these components on your form !</source>
        <translation>Legen Sie nur eine dieser Komponenten auf Ihr Formular!</translation>
    </message>
    <message>
        <source>Cannot create the folder &quot;%1&quot;: %2</source>
        <translation>Der Ordner &quot;%1&quot; kann nicht erstellt werden: %2</translation>
    </message>
    <message>
        <source>Cannot read the folder &quot;%1&quot;: %2</source>
        <translation>Der Ordner &quot;%1&quot; kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; is not the user&apos;s own.</source>
        <translation>Der Ordner &quot;%1&quot; gehört nicht dem Benutzer.</translation>
    </message>
    <message>
        <source>Cannot protect the folder &quot;%1&quot;: %2</source>
        <translation>Der Ordner &quot;%1&quot; kann nicht geschützt werden: %2</translation>
    </message>
    <message>
        <source>The socket path &quot;%1&quot; is too long.</source>
        <translation>Der Socket-Pfad &quot;%1&quot; ist zu lang.</translation>
    </message>
    <message>
        <source>Cannot listen on &quot;%1&quot;: %2</source>
        <translation>Auf &quot;%1&quot; kann nicht gelauscht werden: %2</translation>
    </message>
</context>
<context>
    <name>Popup</name>
    <message>
        <source>Basic Shapes</source>
        <translation>Standardformen</translation>
    </message>
    <message>
        <source>Callouts</source>
        <translation>Legenden</translation>
    </message>
    <message>
        <source>Markers and Spotlights</source>
        <translation>Markierungen und Spotlights</translation>
    </message>
    <message>
        <source>Lines and Arrows</source>
        <translation>Linien und Pfeile</translation>
    </message>
    <message>
        <source>Numbering Steps</source>
        <translation>Nummerierte Schritte</translation>
    </message>
    <message>
        <source>Paper Edges</source>
        <translation>Papierkanten</translation>
    </message>
    <message>
        <source>Symbols</source>
        <translation>Symbole</translation>
    </message>
    <message>
        <source>Flowchart</source>
        <translation>Flussdiagramm</translation>
    </message>
    <message>
        <source>No favorites in this list. To add a favorite, select an element on the canvas, then click &quot;Edit &gt; Add to Favorites&quot;. Click this label for additional help.</source>
        <translation>Keine Favoriten in dieser Liste. Um einen Favoriten hinzuzufügen, wählen Sie ein Element auf der Zeichenfläche aus und klicken Sie auf &quot;Bearbeiten &gt; Zu Favoriten hinzufügen&quot;. Klicken Sie auf diesen Text für weitere Hilfe.</translation>
    </message>
    <message>
        <source>Manage Favorites and Defaults</source>
        <translation>Favoriten und Standardformate verwalten</translation>
    </message>
    <message>
        <source>The favorites file &quot;%1&quot; could not be read completely. It is left as it is, and favorites are not saved until it reads again.</source>
        <translation>Die Favoritendatei &quot;%1&quot; konnte nicht vollständig gelesen werden. Sie bleibt unverändert, und Favoriten werden erst gespeichert, wenn sie wieder gelesen werden kann.</translation>
    </message>
    <message>
        <source>The favorites could not be saved to &quot;%1&quot;. The file there is unchanged.</source>
        <translation>Die Favoriten konnten nicht in &quot;%1&quot; gespeichert werden. Die dortige Datei ist unverändert.</translation>
    </message>
</context>
<context>
    <name>PortalShortcut</name>
    <message>
        <source>Start a screen capture</source>
        <translation>Eine Bildschirmaufnahme starten</translation>
    </message>
</context>
<context>
    <name>Position</name>
    <message>
        <source>Position and Size</source>
        <translation>Position und Größe</translation>
    </message>
    <message>
        <source>Rename Element</source>
        <translation>Element umbenennen</translation>
    </message>
    <message>
        <source>Element Name</source>
        <translation>Elementname</translation>
    </message>
    <message>
        <source>(Use for animations and comments)</source>
        <translation>(Für Animationen und Kommentare)</translation>
    </message>
    <message>
        <source>Element is hidden by default</source>
        <translation>Element ist standardmäßig ausgeblendet</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Oben</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Breite</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Höhe</translation>
    </message>
    <message>
        <source>Rotation Angle</source>
        <translation>Drehwinkel</translation>
    </message>
    <message>
        <source>Lock aspect ratio</source>
        <translation>Seitenverhältnis sperren</translation>
    </message>
    <message>
        <source>Element is magnetic to picture frame</source>
        <translation>Element haftet magnetisch am Bildrahmen</translation>
    </message>
    <message>
        <source>Element is hidden when offline</source>
        <translation>Element ist offline ausgeblendet</translation>
    </message>
    <message numerus="yes">
        <source>%n object selected</source>
        <translation>
            <numerusform>%n Objekt ausgewählt</numerusform>
            <numerusform>%n Objekte ausgewählt</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n objects selected</source>
        <translation>
            <numerusform>%n Objekt ausgewählt</numerusform>
            <numerusform>%n Objekte ausgewählt</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>QDCapture</name>
    <message>
        <source>Cannot start Screen Capture Tool!</source>
        <translation>Das Bildschirmaufnahme-Werkzeug kann nicht gestartet werden!</translation>
    </message>
    <message>
        <source>The screen capture failed: %1</source>
        <translation>Die Bildschirmaufnahme ist fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>The capture tool gave no reason.</source>
        <translation>Das Aufnahmewerkzeug nannte keinen Grund.</translation>
    </message>
</context>
<context>
    <name>QuickFormats</name>
    <message>
        <source>Modern Themes</source>
        <translation>Moderne Designs</translation>
    </message>
    <message>
        <source>Classic Themes</source>
        <translation>Klassische Designs</translation>
    </message>
    <message>
        <source>Colorful Themes</source>
        <translation>Farbenfrohe Designs</translation>
    </message>
    <message>
        <source>Apply Shadow</source>
        <translation>Schatten anwenden</translation>
    </message>
    <message>
        <source>Change Shape</source>
        <translation>Form ändern</translation>
    </message>
    <message>
        <source>No shadow</source>
        <translation>Kein Schatten</translation>
    </message>
    <message>
        <source>Shadow Preset %d</source>
        <translation>Schattenvorlage %d</translation>
    </message>
    <message>
        <source>Edit Themes</source>
        <translation>Designs bearbeiten</translation>
    </message>
    <message>
        <source>Colored outline: %s, no fill</source>
        <translation>Farbige Kontur: %s, keine Füllung</translation>
    </message>
    <message>
        <source>Colored fill: %s, darker outline</source>
        <translation>Farbige Füllung: %s, dunklere Kontur</translation>
    </message>
    <message>
        <source>Colored fill: %s, white outline</source>
        <translation>Farbige Füllung: %s, weiße Kontur</translation>
    </message>
    <message>
        <source>Gradient fill: %s, dark outline</source>
        <translation>Verlaufsfüllung: %s, dunkle Kontur</translation>
    </message>
    <message>
        <source>Gradient fill: %s, no outline</source>
        <translation>Verlaufsfüllung: %s, keine Kontur</translation>
    </message>
    <message>
        <source>Colored fill: %s, no outline</source>
        <translation>Farbige Füllung: %s, keine Kontur</translation>
    </message>
    <message>
        <source>Semitransparent fill: %s, 70% opaque</source>
        <translation>Halbtransparente Füllung: %s, 70 % deckend</translation>
    </message>
    <message>
        <source>Custom Themes</source>
        <translation>Benutzerdefinierte Designs</translation>
    </message>
</context>
<context>
    <name>ResizeImage</name>
    <message>
        <source>Physically Resize Image</source>
        <translation>Bild physisch skalieren</translation>
    </message>
    <message>
        <source>This image is very large! We recommend to physically resize the image before inserting it.</source>
        <translation>Dieses Bild ist sehr groß! Wir empfehlen, das Bild vor dem Einfügen physisch zu verkleinern.</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Breite</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Höhe</translation>
    </message>
    <message>
        <source>Resize Image</source>
        <translation>Bild skalieren</translation>
    </message>
    <message>
        <source>Keep Original</source>
        <translation>Original behalten</translation>
    </message>
    <message>
        <source>The physical size of this image is %1 x %2 pixels</source>
        <translation>Die physische Größe dieses Bildes beträgt %1 x %2 Pixel</translation>
    </message>
    <message>
        <source> %1 x %2 px </source>
        <translation> %1 x %2 px </translation>
    </message>
    <message>
        <source>Resize to: %1 x %2 (%3 x)</source>
        <translation>Skalieren auf: %1 x %2 (%3 x)</translation>
    </message>
</context>
<context>
    <name>SVG</name>
    <message>
        <source>The SVG document&apos;s entities expand beyond the allowed size.</source>
        <translation>Die Entitäten des SVG-Dokuments überschreiten die zulässige Größe.</translation>
    </message>
    <message>
        <source>The SVG document&apos;s entities nest too deeply.</source>
        <translation>Die Entitäten des SVG-Dokuments sind zu tief verschachtelt.</translation>
    </message>
    <message>
        <source>The SVG element has no child element %1.</source>
        <translation>Das SVG-Element hat kein Kindelement %1.</translation>
    </message>
    <message>
        <source>No SVG element to append &quot;%1&quot; to.</source>
        <translation>Kein SVG-Element, an das &quot;%1&quot; angehängt werden kann.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no element name.</source>
        <translation>&quot;%1&quot; ist kein Elementname.</translation>
    </message>
    <message>
        <source>The SVG document cannot take more elements.</source>
        <translation>Das SVG-Dokument kann keine weiteren Elemente aufnehmen.</translation>
    </message>
    <message>
        <source>The SVG element &quot;%1&quot; could not be added.</source>
        <translation>Das SVG-Element &quot;%1&quot; konnte nicht hinzugefügt werden.</translation>
    </message>
    <message>
        <source>The SVG element has no attribute &quot;%1&quot;.</source>
        <translation>Das SVG-Element hat kein Attribut &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>The attribute &quot;%1&quot; is no number: &quot;%2&quot;.</source>
        <translation>Das Attribut &quot;%1&quot; ist keine Zahl: &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>No SVG element to set &quot;%1&quot; on.</source>
        <translation>Kein SVG-Element, an dem &quot;%1&quot; gesetzt werden kann.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no attribute name.</source>
        <translation>&quot;%1&quot; ist kein Attributname.</translation>
    </message>
    <message>
        <source>The SVG element has no attribute %1.</source>
        <translation>Das SVG-Element hat kein Attribut %1.</translation>
    </message>
    <message>
        <source>The SVG document is not well-formed XML (%1 at character %2).</source>
        <translation>Das SVG-Dokument ist kein wohlgeformtes XML (%1 bei Zeichen %2).</translation>
    </message>
    <message>
        <source>The SVG document holds no element.</source>
        <translation>Das SVG-Dokument enthält kein Element.</translation>
    </message>
    <message>
        <source>The SVG document has more than %1 elements.</source>
        <translation>Das SVG-Dokument hat mehr als %1 Elemente.</translation>
    </message>
    <message>
        <source>The SVG document is empty.</source>
        <translation>Das SVG-Dokument ist leer.</translation>
    </message>
    <message>
        <source>The SVG document cannot be read: %1</source>
        <translation>Das SVG-Dokument kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>No drawing surface of %1 x %2 pixels.</source>
        <translation>Keine Zeichenfläche von %1 x %2 Pixeln.</translation>
    </message>
    <message>
        <source>The SVG document cannot be drawn: %1</source>
        <translation>Das SVG-Dokument kann nicht gezeichnet werden: %1</translation>
    </message>
    <message>
        <source>The length &quot;%1&quot; has no size in pixels of its own.</source>
        <translation>Die Länge &quot;%1&quot; hat keine eigene Größe in Pixeln.</translation>
    </message>
    <message>
        <source>The SVG document nests deeper than %1 levels, more than can be drawn safely.</source>
        <translation>Das SVG-Dokument ist tiefer als %1 Ebenen verschachtelt, tiefer als sich sicher zeichnen lässt.</translation>
    </message>
</context>
<context>
    <name>Share</name>
    <message>
        <source>Share as transparent PNG image.</source>
        <translation>Als transparentes PNG-Bild teilen.</translation>
    </message>
    <message>
        <source>JPEG files are smaller than PNG, but do not support transparency.</source>
        <translation>JPEG-Dateien sind kleiner als PNG, unterstützen aber keine Transparenz.</translation>
    </message>
    <message>
        <source>The Bitmap format is widely compatible with almost every image editor.</source>
        <translation>Das Bitmap-Format ist mit fast jedem Bildbearbeitungsprogramm kompatibel.</translation>
    </message>
    <message>
        <source>Very few apps recognize the SVG clipboard format, but Microsoft Word does.</source>
        <translation>Nur wenige Apps erkennen das SVG-Zwischenablageformat, Microsoft Word aber schon.</translation>
    </message>
    <message>
        <source>Share as Richtext. Most word processors can paste and import this.</source>
        <translation>Als Rich Text teilen. Die meisten Textverarbeitungen können dies einfügen und importieren.</translation>
    </message>
    <message>
        <source>Share as HTML page (e.g. to insert into a HTML editor)</source>
        <translation>Als HTML-Seite teilen (z. B. zum Einfügen in einen HTML-Editor)</translation>
    </message>
    <message>
        <source>Share to Wendamir. Just paste the content into a topic in Wendamir.</source>
        <translation>An Wendamir teilen. Fügen Sie den Inhalt einfach in ein Thema in Wendamir ein.</translation>
    </message>
    <message>
        <source>Copy to Clipboard</source>
        <translation>In die Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>Share As</source>
        <translation>Teilen als</translation>
    </message>
    <message>
        <source>Scale image to page width</source>
        <translation>Bild auf Seitenbreite skalieren</translation>
    </message>
    <message>
        <source>Add table for numbering steps</source>
        <translation>Tabelle für nummerierte Schritte hinzufügen</translation>
    </message>
    <message>
        <source>Open File when Created</source>
        <translation>Datei nach dem Erstellen öffnen</translation>
    </message>
    <message>
        <source>Copies the selected format</source>
        <translation>Kopiert das ausgewählte Format</translation>
    </message>
    <message>
        <source>Export as File...</source>
        <translation>Als Datei exportieren...</translation>
    </message>
    <message>
        <source>Exports the image as a file on disk.</source>
        <translation>Exportiert das Bild als Datei auf den Datenträger.</translation>
    </message>
    <message>
        <source>Save Temporary File</source>
        <translation>Temporäre Datei speichern</translation>
    </message>
    <message>
        <source>Creates a unique (auto-named) temporary file. Temporary files are automatically deleted when you close Zorbix.</source>
        <translation>Erstellt eine eindeutige (automatisch benannte) temporäre Datei. Temporäre Dateien werden beim Schließen von Zorbix automatisch gelöscht.</translation>
    </message>
</context>
<context>
    <name>ShareTempInfo</name>
    <message>
        <source>Share Information</source>
        <translation>Informationen zum Teilen</translation>
    </message>
    <message>
        <source>Zorbix has created the following temporary file:\n\n%1\n\nThe clipboard contains a link to this file.\n\nPlease note, that Zorbix automatically deletes this temporary file when you close &quot;%2&quot;.</source>
        <translation>Zorbix hat die folgende temporäre Datei erstellt:\n\n%1\n\nDie Zwischenablage enthält einen Verweis auf diese Datei.\n\nBitte beachten Sie, dass Zorbix diese temporäre Datei automatisch löscht, wenn Sie &quot;%2&quot; schließen.</translation>
    </message>
</context>
<context>
    <name>SkinReader</name>
    <message>
        <source>The player skin &quot;%1&quot; cannot be read: %2</source>
        <translation>Das Player-Skin &quot;%1&quot; kann nicht gelesen werden: %2</translation>
    </message>
</context>
<context>
    <name>StringList</name>
    <message>
        <source>String list does not allow duplicates</source>
        <translation>Die Zeichenfolgenliste lässt keine Duplikate zu</translation>
    </message>
    <message>
        <source>Operation not allowed on sorted list</source>
        <translation>Vorgang in einer sortierten Liste nicht zulässig</translation>
    </message>
</context>
<context>
    <name>SvgWriter</name>
    <message>
        <source>Embedded file &quot;%1&quot; resized from %2 x %3 to %4 x %5</source>
        <translation>Eingebettete Datei &quot;%1&quot; von %2 x %3 auf %4 x %5 skaliert</translation>
    </message>
    <message>
        <source>The animation of &quot;%1&quot; names the trigger &quot;%2&quot;, which is no object name: it is left out of the SVG</source>
        <translation>Die Animation von &quot;%1&quot; nennt den Auslöser &quot;%2&quot;, der kein Objektname ist: sie wird im SVG weggelassen</translation>
    </message>
</context>
<context>
    <name>SyntaxConfig</name>
    <message>
        <source>Font Color</source>
        <translation>Schriftfarbe</translation>
    </message>
    <message>
        <source>Configure Syntax Highlighters</source>
        <translation>Syntaxhervorhebung konfigurieren</translation>
    </message>
    <message>
        <source>Syntax Highlighters</source>
        <translation>Syntaxhervorhebungen</translation>
    </message>
    <message>
        <source>Elements</source>
        <translation>Elemente</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Fett</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Kursiv</translation>
    </message>
    <message>
        <source>Underlined</source>
        <translation>Unterstrichen</translation>
    </message>
    <message>
        <source>Reset Defaults</source>
        <translation>Standard wiederherstellen</translation>
    </message>
    <message>
        <source>Format Text with:</source>
        <translation>Text formatieren mit:</translation>
    </message>
    <message>
        <source>Include line numbers</source>
        <translation>Zeilennummern einfügen</translation>
    </message>
    <message>
        <source>Format Text for Dark Background</source>
        <translation>Text für dunklen Hintergrund formatieren</translation>
    </message>
    <message>
        <source>Example</source>
        <translation>Beispiel</translation>
    </message>
</context>
<context>
    <name>TFrmAbout</name>
    <message>
        <source>About Zorbix</source>
        <translation>Über Zorbix</translation>
    </message>
    <message>
        <source>Zorbix</source>
        <translation>Zorbix</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Free software, provided as is, without any warranty.</source>
        <translation>Freie Software, bereitgestellt ohne Mängelgewähr und ohne jegliche Garantie.</translation>
    </message>
    <message>
        <source>Zorbix makes annotated screenshots, diagrams and animated pictures.\nSave them as SVG, PNG or as a project to edit again later.</source>
        <translation>Zorbix erstellt kommentierte Bildschirmfotos, Diagramme und animierte Bilder.\nSpeichern Sie sie als SVG, PNG oder als Projekt, um sie später weiter zu bearbeiten.</translation>
    </message>
    <message>
        <source>Give Zorbix a Like...</source>
        <translation>Zorbix ein Like geben...</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Do you like Zorbix? Tell your friends about it! And give us a like and a quick review on these websites:</source>
        <translation>Gefällt Ihnen Zorbix? Erzählen Sie es Ihren Freunden! Und geben Sie uns ein Like und eine kurze Bewertung auf diesen Websites:</translation>
    </message>
    <message>
        <source>Like Zorbix on Slashdot</source>
        <translation>Zorbix auf Slashdot liken</translation>
    </message>
    <message>
        <source>Like Zorbix on AlternativeTo</source>
        <translation>Zorbix auf AlternativeTo liken</translation>
    </message>
    <message>
        <source>Like</source>
        <translation>Gefällt mir</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>TFrmConfirmClose</name>
    <message>
        <source>If you don&apos;t save, your changes will be lost.</source>
        <translation>Wenn Sie nicht speichern, gehen Ihre Änderungen verloren.</translation>
    </message>
    <message>
        <source>Apply to all tabs</source>
        <translation>Auf alle Tabs anwenden</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Don&apos;t Save</source>
        <translation>Nicht speichern</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has been modified! Do you want to save it?</source>
        <translation>&quot;%1&quot; wurde geändert! Möchten Sie die Änderungen speichern?</translation>
    </message>
</context>
<context>
    <name>TFrmPreferences</name>
    <message>
        <source>Zorbix Preferences</source>
        <translation>Zorbix-Einstellungen</translation>
    </message>
    <message>
        <source>Main Window</source>
        <translation>Hauptfenster</translation>
    </message>
    <message>
        <source>When I close the main window, quit Zorbix</source>
        <translation>Beim Schließen des Hauptfensters Zorbix beenden</translation>
    </message>
    <message>
        <source>Do not quit, but minimize to tray</source>
        <translation>Nicht beenden, sondern in den Infobereich minimieren</translation>
    </message>
    <message>
        <source>Close all tabs before minimize</source>
        <translation>Vor dem Minimieren alle Tabs schließen</translation>
    </message>
    <message>
        <source>Automatically start Zorbix when I log in</source>
        <translation>Zorbix bei der Anmeldung automatisch starten</translation>
    </message>
    <message>
        <source>Canvas</source>
        <translation>Zeichenfläche</translation>
    </message>
    <message>
        <source>Show Scrollbars</source>
        <translation>Bildlaufleisten anzeigen</translation>
    </message>
    <message>
        <source>When dragging objects while SHIFT key is pressed:</source>
        <translation>Beim Ziehen von Objekten mit gedrückter UMSCHALT-Taste:</translation>
    </message>
    <message>
        <source>Snap to Corners</source>
        <translation>An Ecken ausrichten</translation>
    </message>
    <message>
        <source>Snap to other Objects</source>
        <translation>An anderen Objekten ausrichten</translation>
    </message>
    <message>
        <source>Snap to Grid</source>
        <translation>Am Raster ausrichten</translation>
    </message>
    <message>
        <source>Grid Size:</source>
        <translation>Rastergröße:</translation>
    </message>
    <message>
        <source>New Picture</source>
        <translation>Neues Bild</translation>
    </message>
    <message>
        <source>When creating an empty new drawing, use the following defaults:</source>
        <translation>Beim Erstellen einer leeren neuen Zeichnung folgende Standardwerte verwenden:</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Breite</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Höhe</translation>
    </message>
    <message>
        <source>Save As ...</source>
        <translation>Speichern unter ...</translation>
    </message>
    <message>
        <source>Autosize picture on save</source>
        <translation>Bildgröße beim Speichern automatisch anpassen</translation>
    </message>
    <message>
        <source>Check clipboard for image, when I click &quot;New&quot;</source>
        <translation>Beim Klicken auf &quot;Neu&quot; die Zwischenablage auf ein Bild prüfen</translation>
    </message>
    <message>
        <source>Text Defaults</source>
        <translation>Textvorgaben</translation>
    </message>
    <message>
        <source>Default font for text objects, callouts, etc:</source>
        <translation>Standardschrift für Textobjekte, Legenden usw.:</translation>
    </message>
    <message>
        <source>pt</source>
        <translation>pt</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>%1 px</source>
        <translation>%1 px</translation>
    </message>
    <message>
        <source>This desktop does not let Zorbix take a shortcut for the screen capture. To start a capture with a key, add a shortcut in the desktop&apos;s keyboard settings that runs this command:</source>
        <translation>Dieser Desktop lässt Zorbix kein Tastenkürzel für die Bildschirmaufnahme belegen. Um eine Aufnahme per Taste zu starten, legen Sie in den Tastatureinstellungen des Desktops ein Tastenkürzel an, das diesen Befehl ausführt:</translation>
    </message>
</context>
<context>
    <name>TFrmSaveAs</name>
    <message>
        <source>Save As</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>Zorbix can save this picture in several different formats. Choose the file type you need to retain the desired functionality.</source>
        <translation>Zorbix kann dieses Bild in mehreren Formaten speichern. Wählen Sie den Dateityp, der die gewünschten Funktionen erhält.</translation>
    </message>
    <message>
        <source>Functionality</source>
        <translation>Funktionen</translation>
    </message>
    <message>
        <source>.ZorbX</source>
        <translation>.ZorbX</translation>
    </message>
    <message>
        <source>.SVG</source>
        <translation>.SVG</translation>
    </message>
    <message>
        <source>.PNG / .JPEG / .GIF</source>
        <translation>.PNG / .JPEG / .GIF</translation>
    </message>
    <message>
        <source>Save ZorbX</source>
        <translation>ZorbX speichern</translation>
    </message>
    <message>
        <source>Save SVG</source>
        <translation>SVG speichern</translation>
    </message>
    <message>
        <source>Save as:</source>
        <translation>Speichern als:</translation>
    </message>
    <message>
        <source>Folder:</source>
        <translation>Ordner:</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>File Name:</source>
        <translation>Dateiname:</translation>
    </message>
    <message>
        <source>HTML Code</source>
        <translation>HTML-Code</translation>
    </message>
    <message>
        <source>Show me how to embed this image into a HTML page</source>
        <translation>Zeigen, wie man dieses Bild in eine HTML-Seite einbettet</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>To embed this picture into a HTML page, you can use the following HTML code:</source>
        <translation>Um dieses Bild in eine HTML-Seite einzubetten, können Sie den folgenden HTML-Code verwenden:</translation>
    </message>
    <message>
        <source>Full Size</source>
        <translation>Volle Größe</translation>
    </message>
    <message>
        <source>Responsive</source>
        <translation>Responsiv</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Copy HTML code to clipboard</source>
        <translation>HTML-Code in die Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>Objects remain editable</source>
        <translation>Objekte bleiben bearbeitbar</translation>
    </message>
    <message>
        <source>Cropped images remain editable</source>
        <translation>Zugeschnittene Bilder bleiben bearbeitbar</translation>
    </message>
    <message>
        <source>Image effects remain editable</source>
        <translation>Bildeffekte bleiben bearbeitbar</translation>
    </message>
    <message>
        <source>May contain web links and scripts</source>
        <translation>Kann Weblinks und Skripte enthalten</translation>
    </message>
    <message>
        <source>Zorbix File|*.zorbx;*.murvel</source>
        <translation>Zorbix-Datei|*.zorbx;*.murvel</translation>
    </message>
    <message>
        <source>Vector Image|*.svg</source>
        <translation>Vektorbild|*.svg</translation>
    </message>
    <message>
        <source>PNG Image|*.png|JPEG Image|*.jpg;*.jpeg;*.jpe|GIF Image|*.gif|Bitmap|*.bmp|TIFF Image|*.tif;*.tiff</source>
        <translation>PNG-Bild|*.png|JPEG-Bild|*.jpg;*.jpeg;*.jpe|GIF-Bild|*.gif|Bitmap|*.bmp|TIFF-Bild|*.tif;*.tiff</translation>
    </message>
    <message>
        <source>Invalid character &quot;%1&quot; in &quot;%2&quot;.</source>
        <translation>Ungültiges Zeichen &quot;%1&quot; in &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;.ZORBX&lt;/b&gt; is a &lt;i&gt;storage format&lt;/i&gt;.&lt;br&gt;&lt;br&gt;To embed the picture into a HTML page, save it in SVG format or as PNG/JPEG/GIF.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;.ZORBX&lt;/b&gt; ist ein &lt;i&gt;Speicherformat&lt;/i&gt;.&lt;br&gt;&lt;br&gt;Um das Bild in eine HTML-Seite einzubetten, speichern Sie es im SVG-Format oder als PNG/JPEG/GIF.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>TFrmUseClipboardImage</name>
    <message>
        <source>Open Clipboard Image?</source>
        <translation>Bild aus der Zwischenablage öffnen?</translation>
    </message>
    <message>
        <source>The clipboard contains this image. Do you want to open and edit this clipboard image?</source>
        <translation>Die Zwischenablage enthält dieses Bild. Möchten Sie dieses Bild aus der Zwischenablage öffnen und bearbeiten?</translation>
    </message>
    <message>
        <source>Always check clipboard when I click &quot;New&quot;</source>
        <translation>Beim Klicken auf &quot;Neu&quot; immer die Zwischenablage prüfen</translation>
    </message>
    <message>
        <source>Open this Image</source>
        <translation>Dieses Bild öffnen</translation>
    </message>
    <message>
        <source>Create blank new drawing</source>
        <translation>Leere neue Zeichnung erstellen</translation>
    </message>
</context>
<context>
    <name>TfrmMAIN</name>
    <message>
        <source>Table</source>
        <translation>Tabelle</translation>
    </message>
    <message>
        <source>Unsupported clipboard format!</source>
        <translation>Nicht unterstütztes Zwischenablageformat!</translation>
    </message>
    <message>
        <source>Could not complete clipboard operation.</source>
        <translation>Der Zwischenablagevorgang konnte nicht abgeschlossen werden.</translation>
    </message>
    <message>
        <source>Zorbix</source>
        <translation>Zorbix</translation>
    </message>
    <message>
        <source>Format Painter<byte value="xd"/>
<byte value="xd"/>
To apply the same formatting<byte value="xd"/>
in multiple places, double-click<byte value="xd"/>
Format Painter</source>
        <translation>Format übertragen</translation>
    </message>
    <message>
        <source>Animate<byte value="xd"/>
<byte value="xd"/>
Create an animated SVG by applying<byte value="xd"/>
mouse-over animations to objects</source>
        <translation>Animieren</translation>
    </message>
    <message>
        <source>Zorbix is now minimized</source>
        <translation>Zorbix ist jetzt minimiert</translation>
    </message>
    <message>
        <source>Right-click the Zorbix icon to bring it back to the screen.</source>
        <translation>Klicken Sie mit der rechten Maustaste auf das Zorbix-Symbol, um das Fenster wieder anzuzeigen.</translation>
    </message>
    <message>
        <source>The settings could not be saved to &quot;%1&quot;.<byte value="xd"/>
<byte value="xd"/>
%2</source>
        <translation>Die Einstellungen konnten nicht in &quot;%1&quot; gespeichert werden.</translation>
    </message>
    <message>
        <source>Do you want to set the format of the currently selected object(s) as default for new objects?<byte value="xd"/>
<byte value="xd"/>
Note: When inserting additional objects of the same type, the new objects automatically pick up the format of their last sibling. The default format applies to empty Zorbix images, when you start adding objects.</source>
        <translation>Möchten Sie das Format der ausgewählten Objekte als Standard für neue Objekte festlegen?</translation>
    </message>
    <message>
        <source>Double click to edit ...</source>
        <translation>Doppelklicken zum Bearbeiten ...</translation>
    </message>
    <message>
        <source>Slide1</source>
        <translation>Folie1</translation>
    </message>
    <message>
        <source>Table1</source>
        <translation>Tabelle1</translation>
    </message>
    <message>
        <source>Text1</source>
        <translation>Text1</translation>
    </message>
    <message>
        <source>Image1</source>
        <translation>Bild1</translation>
    </message>
    <message>
        <source>Cursor1</source>
        <translation>Cursor1</translation>
    </message>
    <message>
        <source>Spotlight1</source>
        <translation>Spotlight1</translation>
    </message>
    <message>
        <source>Highlight1</source>
        <translation>Hervorhebung1</translation>
    </message>
    <message>
        <source>Marker1</source>
        <translation>Markierung1</translation>
    </message>
    <message>
        <source>Line1</source>
        <translation>Linie1</translation>
    </message>
    <message>
        <source>Step1</source>
        <translation>Schritt1</translation>
    </message>
    <message>
        <source>Callout1</source>
        <translation>Legende1</translation>
    </message>
    <message>
        <source>Shape1</source>
        <translation>Form1</translation>
    </message>
    <message>
        <source>Simple Text</source>
        <translation>Einfacher Text</translation>
    </message>
    <message>
        <source>Text Table</source>
        <translation>Texttabelle</translation>
    </message>
    <message>
        <source>Curved Text</source>
        <translation>Gebogener Text</translation>
    </message>
    <message>
        <source>Select Object</source>
        <translation>Objekt auswählen</translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation>Favoriten</translation>
    </message>
    <message>
        <source>Insert Shape</source>
        <translation>Form einfügen</translation>
    </message>
    <message>
        <source>Insert Text</source>
        <translation>Text einfügen</translation>
    </message>
    <message>
        <source>Insert Image</source>
        <translation>Bild einfügen</translation>
    </message>
    <message>
        <source>Insert Additional Objects</source>
        <translation>Weitere Objekte einfügen</translation>
    </message>
    <message>
        <source>Screen Capture</source>
        <translation>Bildschirmaufnahme</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>New Screen &amp;Capture...</source>
        <translation>Neue Bildschirm&amp;aufnahme...</translation>
    </message>
    <message>
        <source>Open &amp;Recent</source>
        <translation>&amp;Zuletzt verwendet</translation>
    </message>
    <message>
        <source>C&amp;lose</source>
        <translation>S&amp;chließen</translation>
    </message>
    <message>
        <source>&amp;Preferences...</source>
        <translation>&amp;Einstellungen...</translation>
    </message>
    <message>
        <source>&amp;Quit Zorbix</source>
        <translation>Zorbix &amp;beenden</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Find Element...</source>
        <translation>&amp;Element suchen...</translation>
    </message>
    <message>
        <source>&amp;Group</source>
        <translation>&amp;Gruppieren</translation>
    </message>
    <message>
        <source>Combine Shapes</source>
        <translation>Formen vereinigen</translation>
    </message>
    <message>
        <source>Add to Fa&amp;vorites</source>
        <translation>Zu Fa&amp;voriten hinzufügen</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Fit in Window</source>
        <translation>&amp;In Fenster einpassen</translation>
    </message>
    <message>
        <source>Show &amp;Toolbar Icons and Text</source>
        <translation>&amp;Symbolleiste mit Symbolen und Text</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>H&amp;ome Page</source>
        <translation>&amp;Startseite</translation>
    </message>
    <message>
        <source>Give us a &amp;Like...</source>
        <translation>Geben Sie uns ein &amp;Like...</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>&amp;Über...</translation>
    </message>
    <message>
        <source>Fit in Window</source>
        <translation>In Fenster einpassen</translation>
    </message>
    <message>
        <source>400%</source>
        <translation>400%</translation>
    </message>
    <message>
        <source>200%</source>
        <translation>200%</translation>
    </message>
    <message>
        <source>50%</source>
        <translation>50%</translation>
    </message>
    <message>
        <source>33%</source>
        <translation>33%</translation>
    </message>
    <message>
        <source>Show Window</source>
        <translation>Fenster anzeigen</translation>
    </message>
    <message>
        <source>Screen Capture...</source>
        <translation>Bildschirmaufnahme...</translation>
    </message>
    <message>
        <source>Quit Zorbix</source>
        <translation>Zorbix beenden</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Capture</source>
        <translation>Aufnahme</translation>
    </message>
    <message>
        <source>Animate</source>
        <translation>Animieren</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Teilen</translation>
    </message>
    <message>
        <source>Format Painter</source>
        <translation>Format übertragen</translation>
    </message>
    <message>
        <source>Open Picture</source>
        <translation>Bild öffnen</translation>
    </message>
    <message>
        <source>All Images|*.png;*.jpg;*.jpeg;*.jpe;*.gif;*.bmp;*.tif;*.tiff;*.svg|Bitmap Images|*.png;*.jpg;*.jpeg;*.jpe;*.gif;*.bmp;*.tif;*.tiff|Vector Images|*.svg</source>
        <translation>Alle Bilder|*.png;*.jpg;*.jpeg;*.jpe;*.gif;*.bmp;*.tif;*.tiff;*.svg|Bitmap-Bilder|*.png;*.jpg;*.jpeg;*.jpe;*.gif;*.bmp;*.tif;*.tiff|Vektorbilder|*.svg</translation>
    </message>
    <message>
        <source>Images|*.png;*.jpg;*.jpeg;*.jpe;*.gif;*.bmp</source>
        <translation>Bilder|*.png;*.jpg;*.jpeg;*.jpe;*.gif;*.bmp</translation>
    </message>
    <message>
        <source>Vector Images|*.svg</source>
        <translation>Vektorbilder|*.svg</translation>
    </message>
    <message>
        <source>Smart Share</source>
        <translation>Smart Share</translation>
    </message>
    <message>
        <source>Unable to share &quot;%1&quot;. An unexpected error occurred.</source>
        <translation>&quot;%1&quot; kann nicht geteilt werden. Ein unerwarteter Fehler ist aufgetreten.</translation>
    </message>
    <message>
        <source>%1, X=%2  Y=%3  W=%4  H=%5  Rotation=%6°</source>
        <translation>%1, X=%2  Y=%3  B=%4  H=%5  Drehung=%6°</translation>
    </message>
    <message>
        <source>%1, X=%2  Y=%3  W=%4  H=%5  Rotation=%6° Spotlight=%7 x %8</source>
        <translation>%1, X=%2  Y=%3  B=%4  H=%5  Drehung=%6° Spotlight=%7 x %8</translation>
    </message>
    <message>
        <source>%1, X=%2  Y=%3  W=%4  H=%5 (Physical size: %6 x %7)  Rotation=%8°</source>
        <translation>%1, X=%2  Y=%3  B=%4  H=%5 (Physische Größe: %6 x %7)  Drehung=%8°</translation>
    </message>
    <message>
        <source>Zoom %1%</source>
        <translation>Zoom %1%</translation>
    </message>
    <message>
        <source>Untitled.svg</source>
        <translation>Unbenannt.svg</translation>
    </message>
    <message>
        <source>All Images|*.zorbX;*.svg;*.png;*.jpg;*.jpeg;*.jpe;*.gif;*.bmp;*.tif;*.tiff;*.pvq|Zorbix Files|*.zorbx|Vector Images|*.svg|Bitmap Images|*.png;*.jpg;*.jpeg;*.jpe;*.gif;*.bmp;*.tif;*.tiff|Porvant Images|*.pvq|Vyrelo Files|*.murvel</source>
        <translation>Alle Bilder|*.zorbX;*.svg;*.png;*.jpg;*.jpeg;*.jpe;*.gif;*.bmp;*.tif;*.tiff;*.pvq|Zorbix-Dateien|*.zorbx|Vektorbilder|*.svg|Bitmap-Bilder|*.png;*.jpg;*.jpeg;*.jpe;*.gif;*.bmp;*.tif;*.tiff|Porvant-Bilder|*.pvq|Vyrelo-Dateien|*.murvel</translation>
    </message>
    <message>
        <source>Could not open image file %1</source>
        <translation>Bilddatei %1 konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Important: This file contains features not supported in Zorbix. The following features have been dropped:</source>
        <translation>Wichtig: Diese Datei enthält Funktionen, die Zorbix nicht unterstützt. Folgende Funktionen wurden entfernt:</translation>
    </message>
    <message>
        <source>• Only the first slide was imported</source>
        <translation>• Nur die erste Folie wurde importiert</translation>
    </message>
    <message>
        <source>• Object animations were ignored</source>
        <translation>• Objektanimationen wurden ignoriert</translation>
    </message>
    <message>
        <source>• Canvas background image was ignored</source>
        <translation>• Das Hintergrundbild der Zeichenfläche wurde ignoriert</translation>
    </message>
    <message>
        <source>This SVG image was not created with Zorbix!<byte value="xd"/>
<byte value="xd"/>
The image has been loaded, but you cannot edit individual elements of this image. However, you can add elements to it.</source>
        <translation>Dieses SVG-Bild wurde nicht mit Zorbix erstellt!</translation>
    </message>
    <message>
        <source>To prevent accidental damage of the original file, the file name has been changed from &quot;%1&quot; to &quot;%2&quot;.</source>
        <translation>Um eine versehentliche Beschädigung der Originaldatei zu vermeiden, wurde der Dateiname von &quot;%1&quot; in &quot;%2&quot; geändert.</translation>
    </message>
    <message>
        <source>Porvant converter &quot;%1&quot; not found.</source>
        <translation>Porvant-Konverter &quot;%1&quot; nicht gefunden.</translation>
    </message>
    <message>
        <source>File &quot;%1&quot; already exists. Do you want to overwrite it?</source>
        <translation>Die Datei &quot;%1&quot; existiert bereits. Möchten Sie sie überschreiben?</translation>
    </message>
    <message>
        <source>Could not save &quot;%1&quot;.</source>
        <translation>&quot;%1&quot; konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>File &quot;%1&quot; not found!</source>
        <translation>Datei &quot;%1&quot; nicht gefunden!</translation>
    </message>
    <message>
        <source>Close &quot;%1&quot;</source>
        <translation>&quot;%1&quot; schließen</translation>
    </message>
    <message>
        <source>Quick close tab without saving</source>
        <translation>Tab ohne Speichern schnell schließen</translation>
    </message>
    <message>
        <source>Replace selected image with the captured image? Select &quot;No&quot; to create a new picture</source>
        <translation>Ausgewähltes Bild durch die Aufnahme ersetzen? Wählen Sie &quot;Nein&quot;, um ein neues Bild zu erstellen</translation>
    </message>
    <message>
        <source>You need to close and restart Zorbix to switch the user interface language. Close now?</source>
        <translation>Sie müssen Zorbix schließen und neu starten, um die Sprache der Benutzeroberfläche zu wechseln. Jetzt schließen?</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>Ö&amp;ffnen...</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Speichern &amp;unter...</translation>
    </message>
    <message>
        <source>Save A&amp;ll</source>
        <translation>&amp;Alle speichern</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederholen</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Co&amp;py as Image</source>
        <translation>Als &amp;Bild kopieren</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>Ein&amp;fügen</translation>
    </message>
    <message>
        <source>Paste as &amp;New Image</source>
        <translation>Als &amp;neues Bild einfügen</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>Alles a&amp;uswählen</translation>
    </message>
    <message>
        <source>Find Element...</source>
        <translation>Element suchen...</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Gruppieren</translation>
    </message>
    <message>
        <source>Ungroup</source>
        <translation>Gruppierung aufheben</translation>
    </message>
    <message>
        <source>Horizontally</source>
        <translation>Horizontal</translation>
    </message>
    <message>
        <source>Vertically</source>
        <translation>Vertikal</translation>
    </message>
    <message>
        <source>Bring to Front</source>
        <translation>In den Vordergrund</translation>
    </message>
    <message>
        <source>Bring Forward</source>
        <translation>Eine Ebene nach vorne</translation>
    </message>
    <message>
        <source>Move Backward</source>
        <translation>Eine Ebene nach hinten</translation>
    </message>
    <message>
        <source>Move to Back</source>
        <translation>In den Hintergrund</translation>
    </message>
    <message>
        <source>Center Selection on Parent</source>
        <translation>Auswahl im übergeordneten Element zentrieren</translation>
    </message>
    <message>
        <source>Align Top Borders</source>
        <translation>Obere Kanten ausrichten</translation>
    </message>
    <message>
        <source>Align Left Borders</source>
        <translation>Linke Kanten ausrichten</translation>
    </message>
    <message>
        <source>Align Right Borders</source>
        <translation>Rechte Kanten ausrichten</translation>
    </message>
    <message>
        <source>Align Bottom Borders</source>
        <translation>Untere Kanten ausrichten</translation>
    </message>
    <message>
        <source>Align Horizontally Centered</source>
        <translation>Horizontal zentriert ausrichten</translation>
    </message>
    <message>
        <source>Align Vertically Centered</source>
        <translation>Vertikal zentriert ausrichten</translation>
    </message>
    <message>
        <source>Horizontal Sequence (No Spaces)</source>
        <translation>Horizontale Reihe (ohne Abstand)</translation>
    </message>
    <message>
        <source>Vertical Sequence (No Spaces)</source>
        <translation>Vertikale Reihe (ohne Abstand)</translation>
    </message>
    <message>
        <source>Horizontal Sequence (Space Equally)</source>
        <translation>Horizontale Reihe (gleiche Abstände)</translation>
    </message>
    <message>
        <source>Vertical Sequence (Space Equally)</source>
        <translation>Vertikale Reihe (gleiche Abstände)</translation>
    </message>
    <message>
        <source>Position, Size and Name...</source>
        <translation>Position, Größe und Name...</translation>
    </message>
    <message>
        <source>Add Shapes</source>
        <translation>Formen addieren</translation>
    </message>
    <message>
        <source>XOR Combine</source>
        <translation>XOR-Kombination</translation>
    </message>
    <message>
        <source>Replace Image from File...</source>
        <translation>Bild aus Datei ersetzen...</translation>
    </message>
    <message>
        <source>Replace Image from Clipboard</source>
        <translation>Bild aus Zwischenablage ersetzen</translation>
    </message>
    <message>
        <source>Physically Resize Image...</source>
        <translation>Bild physisch skalieren...</translation>
    </message>
    <message>
        <source>Autosize</source>
        <translation>Automatische Größe</translation>
    </message>
    <message>
        <source>Autosize picture</source>
        <translation>Bildgröße automatisch anpassen</translation>
    </message>
    <message>
        <source>Manage Animations</source>
        <translation>Animationen verwalten</translation>
    </message>
    <message>
        <source>Add to Favorites</source>
        <translation>Zu Favoriten hinzufügen</translation>
    </message>
    <message>
        <source>Set Format as Default</source>
        <translation>Format als Standard festlegen</translation>
    </message>
    <message>
        <source>Set current object format as default for new objects</source>
        <translation>Aktuelles Objektformat als Standard für neue Objekte festlegen</translation>
    </message>
    <message>
        <source>Zoom &amp;In</source>
        <translation>Ver&amp;größern</translation>
    </message>
    <message>
        <source>Zoom &amp;Out</source>
        <translation>Ver&amp;kleinern</translation>
    </message>
    <message>
        <source>&amp;Actual Size (100%)</source>
        <translation>&amp;Originalgröße (100%)</translation>
    </message>
    <message>
        <source>Zorbix &amp;Help</source>
        <translation>Zorbix-&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Automatic Colors</source>
        <translation>&amp;Automatische Farben</translation>
    </message>
    <message>
        <source>&amp;Light Colors</source>
        <translation>&amp;Helle Farben</translation>
    </message>
    <message>
        <source>&amp;Dark Colors</source>
        <translation>D&amp;unkle Farben</translation>
    </message>
    <message>
        <source>&amp;English</source>
        <translation>&amp;Englisch</translation>
    </message>
    <message>
        <source>&amp;German</source>
        <translation>&amp;Deutsch</translation>
    </message>
    <message>
        <source>&amp;French</source>
        <translation>&amp;Französisch</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Auswählen</translation>
    </message>
    <message>
        <source>Shape</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Mehr</translation>
    </message>
    <message>
        <source>Send Backwards</source>
        <translation>Eine Ebene nach hinten</translation>
    </message>
    <message>
        <source>Send to Back</source>
        <translation>In den Hintergrund</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; does not exist.</source>
        <translation>Der Ordner &quot;%1&quot; existiert nicht.</translation>
    </message>
    <message>
        <source>The selected objects could not be added to the favorites.<byte value="xd"/>
<byte value="xd"/>
%1</source>
        <translation>Die ausgewählten Objekte konnten nicht zu den Favoriten hinzugefügt werden.<byte value="xd"/>
<byte value="xd"/>
%1</translation>
    </message>
    <message>
        <source>The language could not be stored in the settings folder. Zorbix keeps its current language at the next start.</source>
        <translation>Die Sprache konnte nicht im Einstellungsordner gespeichert werden. Zorbix behält beim nächsten Start seine bisherige Sprache.</translation>
    </message>
    <message>
        <source>Blur</source>
        <translation>Weichzeichnen</translation>
    </message>
    <message>
        <source>Pixelate</source>
        <translation>Verpixeln</translation>
    </message>
    <message>
        <source>Blur a region: drag over the picture (B)</source>
        <translation>Bereich weichzeichnen: über das Bild ziehen (B)</translation>
    </message>
    <message>
        <source>Pixelate a region: drag over the picture (P)</source>
        <translation>Bereich verpixeln: über das Bild ziehen (P)</translation>
    </message>
    <message numerus="yes">
        <source>%n object selected</source>
        <translation>
            <numerusform>%n Objekt ausgewählt</numerusform>
            <numerusform>%n Objekte ausgewählt</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n objects selected</source>
        <translation>
            <numerusform>%n Objekt ausgewählt</numerusform>
            <numerusform>%n Objekte ausgewählt</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;Clear Menu</source>
        <translation>Liste &amp;leeren</translation>
    </message>
    <message>
        <source>Manage Fa&amp;vorites and Defaults</source>
        <translation>Fa&amp;voriten und Standardformate verwalten</translation>
    </message>
    <message>
        <source>&amp;User Interface</source>
        <translation>&amp;Benutzeroberfläche</translation>
    </message>
    <message>
        <source>Copy as &amp;Image</source>
        <translation>Als &amp;Bild kopieren</translation>
    </message>
    <message>
        <source>Arrang&amp;e</source>
        <translation>An&amp;ordnen</translation>
    </message>
    <message>
        <source>Bring to &amp;Front</source>
        <translation>In den &amp;Vordergrund</translation>
    </message>
    <message>
        <source>Bring For&amp;ward</source>
        <translation>Eine Ebene nach vo&amp;rne</translation>
    </message>
    <message>
        <source>Move Bac&amp;kward</source>
        <translation>Eine Ebene nach &amp;hinten</translation>
    </message>
    <message>
        <source>Move to &amp;Back</source>
        <translation>In den Hin&amp;tergrund</translation>
    </message>
    <message>
        <source>Fill &amp;Picture Frame</source>
        <translation>&amp;Bildrahmen ausfüllen</translation>
    </message>
    <message>
        <source>Keep w&amp;ithin Frame Borders</source>
        <translation>&amp;Innerhalb der Rahmenränder halten</translation>
    </message>
    <message>
        <source>Align with Frame (&amp;Top)</source>
        <translation>Am Rahmen ausrichten (&amp;oben)</translation>
    </message>
    <message>
        <source>Align with Frame (&amp;Left)</source>
        <translation>Am Rahmen ausrichten (&amp;links)</translation>
    </message>
    <message>
        <source>Align with Frame (&amp;Right)</source>
        <translation>Am Rahmen ausrichten (r&amp;echts)</translation>
    </message>
    <message>
        <source>Align with Frame (Botto&amp;m)</source>
        <translation>Am Rahmen ausrichten (&amp;unten)</translation>
    </message>
    <message>
        <source>&amp;Center Selection on Parent</source>
        <translation>Aus&amp;wahl im übergeordneten Element zentrieren</translation>
    </message>
    <message>
        <source>Align T&amp;op Borders</source>
        <translation>Obere &amp;Kanten ausrichten</translation>
    </message>
    <message>
        <source>Align L&amp;eft Borders</source>
        <translation>Li&amp;nke Kanten ausrichten</translation>
    </message>
    <message>
        <source>Align Ri&amp;ght Borders</source>
        <translation>Re&amp;chte Kanten ausrichten</translation>
    </message>
    <message>
        <source>Align Bottom Bor&amp;ders</source>
        <translation>Untere Kanten &amp;ausrichten</translation>
    </message>
    <message>
        <source>Align &amp;Horizontally Centered</source>
        <translation>Hori&amp;zontal zentriert ausrichten</translation>
    </message>
    <message>
        <source>Align &amp;Vertically Centered</source>
        <translation>Vertikal zentriert au&amp;srichten</translation>
    </message>
    <message>
        <source>&amp;Sequence</source>
        <translation>Reihen&amp;folge</translation>
    </message>
    <message>
        <source>&amp;Horizontal Sequence (No Spaces)</source>
        <translation>&amp;Horizontale Reihe (ohne Abstand)</translation>
    </message>
    <message>
        <source>&amp;Vertical Sequence (No Spaces)</source>
        <translation>&amp;Vertikale Reihe (ohne Abstand)</translation>
    </message>
    <message>
        <source>Hori&amp;zontal Sequence (Space Equally)</source>
        <translation>Hori&amp;zontale Reihe (gleiche Abstände)</translation>
    </message>
    <message>
        <source>Ve&amp;rtical Sequence (Space Equally)</source>
        <translation>Ve&amp;rtikale Reihe (gleiche Abstände)</translation>
    </message>
    <message>
        <source>C&amp;hange Image</source>
        <translation>Bild än&amp;dern</translation>
    </message>
    <message>
        <source>Replace Image from &amp;File...</source>
        <translation>Bild aus &amp;Datei ersetzen...</translation>
    </message>
    <message>
        <source>Replace Image from &amp;Clipboard</source>
        <translation>Bild aus &amp;Zwischenablage ersetzen</translation>
    </message>
    <message>
        <source>&amp;Physically Resize Image...</source>
        <translation>Bild &amp;physisch skalieren...</translation>
    </message>
    <message>
        <source>Position, &amp;Size and Name...</source>
        <translation>&amp;Position, Größe und Name...</translation>
    </message>
    <message>
        <source>Ungr&amp;oup</source>
        <translation>Gruppierung auf&amp;heben</translation>
    </message>
    <message>
        <source>F&amp;lip</source>
        <translation>Sp&amp;iegeln</translation>
    </message>
    <message>
        <source>&amp;Horizontally</source>
        <translation>&amp;Horizontal</translation>
    </message>
    <message>
        <source>&amp;Vertically</source>
        <translation>&amp;Vertikal</translation>
    </message>
    <message>
        <source>Com&amp;bine Shapes</source>
        <translation>For&amp;men vereinigen</translation>
    </message>
    <message>
        <source>&amp;Add Shapes</source>
        <translation>Formen &amp;addieren</translation>
    </message>
    <message>
        <source>&amp;Subtract Shapes</source>
        <translation>Formen &amp;subtrahieren</translation>
    </message>
    <message>
        <source>&amp;Intersect Shapes</source>
        <translation>Formen s&amp;chneiden</translation>
    </message>
    <message>
        <source>&amp;XOR Combine</source>
        <translation>&amp;XOR-Kombination</translation>
    </message>
    <message>
        <source>Set For&amp;mat as Default</source>
        <translation>Format als &amp;Standard festlegen</translation>
    </message>
    <message>
        <source>%1 (recovered)</source>
        <translation>%1 (wiederhergestellt)</translation>
    </message>
</context>
<context>
    <name>Tolvex</name>
    <message>
        <source>Zorbix Help</source>
        <translation>Zorbix-Hilfe</translation>
    </message>
    <message>
        <source>Navigation</source>
        <translation>Navigation</translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation>&amp;Zurück</translation>
    </message>
    <message>
        <source>&amp;Forward</source>
        <translation>&amp;Vor</translation>
    </message>
    <message>
        <source>&amp;Start Page</source>
        <translation>&amp;Startseite</translation>
    </message>
    <message>
        <source>Search the help</source>
        <translation>Hilfe durchsuchen</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Inhalt</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suche</translation>
    </message>
    <message>
        <source>No page holds these words.</source>
        <translation>Keine Seite enthält diese Wörter.</translation>
    </message>
    <message>
        <source>Cannot open &quot;%1&quot;: %2</source>
        <translation>&quot;%1&quot; kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>Not a help file.</source>
        <translation>Keine Hilfedatei.</translation>
    </message>
    <message>
        <source>The help file is damaged.</source>
        <translation>Die Hilfedatei ist beschädigt.</translation>
    </message>
    <message>
        <source>The help file has no index.</source>
        <translation>Die Hilfedatei hat kein Verzeichnis.</translation>
    </message>
    <message>
        <source>The help file has no start page.</source>
        <translation>Die Hilfedatei hat keine Startseite.</translation>
    </message>
</context>
<context>
    <name>VEKObjects</name>
    <message>
        <source>Presentation title</source>
        <translation>Präsentationstitel</translation>
    </message>
    <message>
        <source>A short description of this file. When you share it on social media sites, this text will describe the link.</source>
        <translation>Eine kurze Beschreibung dieser Datei. Wenn Sie sie in sozialen Netzwerken teilen, beschreibt dieser Text den Link.</translation>
    </message>
    <message>
        <source>Placeholder<byte value="xd"/>
Double-click to select picture<byte value="xd"/>
(or delete if not needed)</source>
        <translation>Platzhalter</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Slide %d</source>
        <translation>Folie %d</translation>
    </message>
    <message>
        <source>The SVG document cannot be read.</source>
        <translation>Das SVG-Dokument kann nicht gelesen werden.</translation>
    </message>
</context>
<context>
    <name>VEKReader</name>
    <message>
        <source>Slide1</source>
        <translation>Folie1</translation>
    </message>
    <message>
        <source>Some parts of the file could not be read and were left out:</source>
        <translation>Einige Teile der Datei konnten nicht gelesen werden und wurden ausgelassen:</translation>
    </message>
    <message>
        <source>The file was damaged and has been repaired where it could be:</source>
        <translation>Die Datei war beschädigt und wurde repariert, wo es möglich war:</translation>
    </message>
    <message>
        <source>missing from the file</source>
        <translation>fehlt in der Datei</translation>
    </message>
    <message>
        <source>The drawing in this file was damaged: the objects before the damage were read, the rest is lost.</source>
        <translation>Die Zeichnung in dieser Datei war beschädigt: Die Objekte vor der beschädigten Stelle wurden gelesen, der Rest ist verloren.</translation>
    </message>
    <message>
        <source>The drawing in this file was damaged; it was read as far as it goes: check it before you save.</source>
        <translation>Die Zeichnung in dieser Datei war beschädigt; sie wurde gelesen, so weit es ging: Prüfen Sie sie vor dem Speichern.</translation>
    </message>
</context>
<context>
    <name>WebFetch</name>
    <message>
        <source>Only http and https addresses are loaded: %1</source>
        <translation>Nur http- und https-Adressen werden geladen: %1</translation>
    </message>
    <message>
        <source>The server did not answer in time.</source>
        <translation>Der Server hat nicht rechtzeitig geantwortet.</translation>
    </message>
    <message>
        <source>The answer is larger than %1 bytes.</source>
        <translation>Die Antwort ist größer als %1 Bytes.</translation>
    </message>
    <message>
        <source>Too many redirects.</source>
        <translation>Zu viele Weiterleitungen.</translation>
    </message>
    <message>
        <source>The information is no XML document (%1).</source>
        <translation>Die Information ist kein XML-Dokument (%1).</translation>
    </message>
</context>
<context>
    <name>XmlHelpers</name>
    <message>
        <source>The XML document is not well-formed (%1 at byte %2).</source>
        <translation>Das XML-Dokument ist nicht wohlgeformt (%1 bei Byte %2).</translation>
    </message>
    <message>
        <source>The XML document holds no element.</source>
        <translation>Das XML-Dokument enthält kein Element.</translation>
    </message>
    <message>
        <source>The XML document has more than one root element.</source>
        <translation>Das XML-Dokument hat mehr als ein Wurzelelement.</translation>
    </message>
    <message>
        <source>The XML document has more than %1 elements.</source>
        <translation>Das XML-Dokument hat mehr als %1 Elemente.</translation>
    </message>
    <message>
        <source>The XML document nests deeper than %1 levels.</source>
        <translation>Das XML-Dokument ist tiefer als %1 Ebenen verschachtelt.</translation>
    </message>
</context>
<context>
    <name>Zip</name>
    <message>
        <source>Invalid zip file: %1</source>
        <translation>Ungültige ZIP-Datei: %1</translation>
    </message>
    <message>
        <source>Not a zip archive</source>
        <translation>Kein ZIP-Archiv</translation>
    </message>
    <message>
        <source>Entry %1 cannot be read</source>
        <translation>Eintrag %1 kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>Read error</source>
        <translation>Lesefehler</translation>
    </message>
    <message>
        <source>Error writing zip file: %1</source>
        <translation>Fehler beim Schreiben der ZIP-Datei: %1</translation>
    </message>
    <message>
        <source>Invalid zip file mode</source>
        <translation>Ungültiger ZIP-Dateimodus</translation>
    </message>
    <message>
        <source>Zip file is not open for reading</source>
        <translation>Die ZIP-Datei ist nicht zum Lesen geöffnet</translation>
    </message>
    <message>
        <source>Zip file is not open for writing</source>
        <translation>Die ZIP-Datei ist nicht zum Schreiben geöffnet</translation>
    </message>
    <message>
        <source>Zip entry index %1 out of range</source>
        <translation>ZIP-Eintragsindex %1 außerhalb des gültigen Bereichs</translation>
    </message>
    <message>
        <source>File &quot;%1&quot; not found in zip file</source>
        <translation>Datei &quot;%1&quot; nicht in der ZIP-Datei gefunden</translation>
    </message>
    <message>
        <source>Duplicate name in zip file: &quot;%1&quot;</source>
        <translation>Doppelter Name in der ZIP-Datei: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Too many central directories</source>
        <translation>Zu viele zentrale Verzeichnisse</translation>
    </message>
    <message>
        <source>Entries overlap</source>
        <translation>Einträge überlappen sich</translation>
    </message>
    <message>
        <source>Inconsistent central directory</source>
        <translation>Inkonsistentes zentrales Verzeichnis</translation>
    </message>
    <message>
        <source>The entry is cut short</source>
        <translation>Der Eintrag ist abgeschnitten</translation>
    </message>
    <message>
        <source>%1 GiB</source>
        <translation>%1 GiB</translation>
    </message>
    <message>
        <source>%1 MiB</source>
        <translation>%1 MiB</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 Bytes</translation>
    </message>
    <message>
        <source>Error reading zip file: &quot;%1&quot; holds %2, more than the limit of %3 for one entry</source>
        <translation>Fehler beim Lesen der ZIP-Datei: „%1“ enthält %2, mehr als die Grenze von %3 für einen Eintrag</translation>
    </message>
    <message>
        <source>Error reading zip file: reading &quot;%1&quot; would take the file past the limit of %2 for all its entries</source>
        <translation>Fehler beim Lesen der ZIP-Datei: Das Lesen von „%1“ überschritte die Grenze von %2 für alle Einträge der Datei</translation>
    </message>
    <message>
        <source>%1 (its directory record was damaged; read from its local header)</source>
        <translation>%1 (sein Verzeichniseintrag war beschädigt; aus seinem lokalen Kopf gelesen)</translation>
    </message>
</context>
</TS>
