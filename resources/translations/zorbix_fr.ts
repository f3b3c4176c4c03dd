<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>AnsiStrings</name>
    <message>
        <source>List index out of bounds (%1)</source>
        <translation>Index de liste hors limites (%1)</translation>
    </message>
    <message>
        <source>Operation not allowed on sorted list</source>
        <translation>Opération non autorisée sur une liste triée</translation>
    </message>
    <message>
        <source>String list does not allow duplicates</source>
        <translation>La liste de chaînes n&apos;accepte pas les doublons</translation>
    </message>
    <message>
        <source>List capacity out of bounds (%1)</source>
        <translation>Capacité de liste hors limites (%1)</translation>
    </message>
</context>
<context>
    <name>Appdata</name>
    <message>
        <source>Cannot open file &quot;%1&quot;. %2</source>
        <translation>Impossible d&apos;ouvrir le fichier « %1 ». %2</translation>
    </message>
    <message>
        <source>Cannot create file &quot;%1&quot;. %2</source>
        <translation>Impossible de créer le fichier « %1 ». %2</translation>
    </message>
    <message>
        <source>The settings file &quot;%1&quot; cannot be read (%2). The program starts with the default settings and leaves the file as it is.</source>
        <translation>Impossible de lire le fichier de paramètres « %1 » (%2). Le programme démarre avec les paramètres par défaut et laisse le fichier tel quel.</translation>
    </message>
</context>
<context>
    <name>Classes</name>
    <message>
        <source>List index out of bounds (%1)</source>
        <translation>Index de liste hors limites (%1)</translation>
    </message>
    <message>
        <source>No object to add</source>
        <translation>Aucun objet à ajouter</translation>
    </message>
    <message>
        <source>An object cannot become a child of itself or of its descendants</source>
        <translation>Un objet ne peut pas devenir l&apos;enfant de lui-même ou de ses descendants</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid component name</source>
        <translation>« %1 » n&apos;est pas un nom de composant valide</translation>
    </message>
    <message>
        <source>A component named %1 already exists</source>
        <translation>Un composant nommé %1 existe déjà</translation>
    </message>
    <message>
        <source>Instance of &quot;%1&quot; not created</source>
        <translation>Instance de « %1 » non créée</translation>
    </message>
    <message>
        <source>Cannot open file &quot;%1&quot;. %2</source>
        <translation>Impossible d&apos;ouvrir le fichier « %1 ». %2</translation>
    </message>
    <message>
        <source>Cannot create file &quot;%1&quot;. %2</source>
        <translation>Impossible de créer le fichier « %1 ». %2</translation>
    </message>
    <message>
        <source>Stream read error</source>
        <translation>Erreur de lecture du flux</translation>
    </message>
    <message>
        <source>Stream write error</source>
        <translation>Erreur d&apos;écriture du flux</translation>
    </message>
    <message>
        <source>Resource %1 not found</source>
        <translation>Ressource %1 introuvable</translation>
    </message>
    <message>
        <source>Out of memory</source>
        <translation>Mémoire insuffisante</translation>
    </message>
    <message>
        <source>Can&apos;t write to a read-only resource stream</source>
        <translation>Impossible d&apos;écrire dans un flux de ressource en lecture seule</translation>
    </message>
    <message>
        <source>The new file could not be moved into place; the old one is unchanged (%1)</source>
        <translation>Le nouveau fichier n&apos;a pas pu être mis en place ; l&apos;ancien est inchangé (%1)</translation>
    </message>
</context>
<context>
    <name>Clipboard</name>
    <message>
        <source>Clipboard format &quot;%1&quot; is not registered</source>
        <translation>Le format de presse-papiers « %1 » n&apos;est pas enregistré</translation>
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
        <translation>Sélecteur de couleur</translation>
    </message>
    <message>
        <source>Click and drag to select color</source>
        <translation>Cliquez et faites glisser pour choisir une couleur</translation>
    </message>
    <message>
        <source>R</source>
        <translation>R</translation>
    </message>
    <message>
        <source>G</source>
        <translation>V</translation>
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
        <translation>Opacité</translation>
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
        <translation>UTILISATION :</translation>
    </message>
    <message>
        <source>%1 &quot;&lt;sourcefile.murvel&gt;&quot; &quot;&lt;outputfile.html|outputfile.gif|outputfile.svg&gt;&quot;</source>
        <translation>%1 &quot;&lt;fichiersource.murvel&gt;&quot; &quot;&lt;fichiersortie.html|fichiersortie.gif|fichiersortie.svg&gt;&quot;</translation>
    </message>
    <message>
        <source>Optional parameters:</source>
        <translation>Paramètres facultatifs :</translation>
    </message>
    <message>
        <source>(HTML player skin)</source>
        <translation>(habillage du lecteur HTML)</translation>
    </message>
    <message>
        <source>(INI-style text file with variables)</source>
        <translation>(fichier texte de type INI avec des variables)</translation>
    </message>
    <message>
        <source>(Endless loop)</source>
        <translation>(boucle infinie)</translation>
    </message>
    <message>
        <source>(Keyboard shortcuts enabled)</source>
        <translation>(raccourcis clavier activés)</translation>
    </message>
    <message>
        <source>(Change browser history on slide change)</source>
        <translation>(modifier l&apos;historique du navigateur à chaque changement de diapositive)</translation>
    </message>
    <message>
        <source>(Export audio/video as blob)</source>
        <translation>(exporter l&apos;audio/la vidéo en tant que blob)</translation>
    </message>
    <message>
        <source>(Export with shadows)</source>
        <translation>(exporter avec les ombres)</translation>
    </message>
    <message>
        <source>(Animation duration in sec)</source>
        <translation>(durée de l&apos;animation en s)</translation>
    </message>
    <message>
        <source>(Display duration in sec)</source>
        <translation>(durée d&apos;affichage en s)</translation>
    </message>
    <message>
        <source>(Integer value 0..100)</source>
        <translation>(entier 0..100)</translation>
    </message>
    <message>
        <source>Source file &quot;%1&quot; not found.</source>
        <translation>Fichier source « %1 » introuvable.</translation>
    </message>
    <message>
        <source>Compilation failed: &quot;js&quot; is a reserved filename</source>
        <translation>Échec de la compilation : « js » est un nom de fichier réservé</translation>
    </message>
    <message>
        <source>Cannot load &quot;%1&quot;. This file is either damaged or is not a Vyrelo project.</source>
        <translation>Impossible de charger « %1 ». Ce fichier est endommagé ou n&apos;est pas un projet Vyrelo.</translation>
    </message>
    <message>
        <source>Player skin &quot;%1&quot; not found! Compiling with default skin.</source>
        <translation>Habillage du lecteur « %1 » introuvable ! Compilation avec l&apos;habillage par défaut.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; converted to &quot;%2&quot;</source>
        <translation>« %1 » converti en « %2 »</translation>
    </message>
    <message>
        <source>&quot;%1&quot; successfully compiled. Output file: %2</source>
        <translation>« %1 » compilé avec succès. Fichier de sortie : %2</translation>
    </message>
    <message>
        <source>Compilation failed. Could not compile &quot;%1&quot;.</source>
        <translation>Échec de la compilation. Impossible de compiler « %1 ».</translation>
    </message>
    <message>
        <source>Switch &quot;%1&quot;: &quot;%2&quot; is no number of seconds; the project&apos;s value is kept.</source>
        <translation>Option « %1 » : « %2 » n&apos;est pas un nombre de secondes ; la valeur du projet est conservée.</translation>
    </message>
    <message>
        <source>Switch &quot;JPEGQuality&quot;: %1 is outside 0..100; %2 is used.</source>
        <translation>Option « JPEGQuality » : %1 est en dehors de 0..100 ; %2 est utilisé.</translation>
    </message>
    <message>
        <source>Variables file &quot;%1&quot; not read: %2</source>
        <translation>Fichier de variables « %1 » non lu : %2</translation>
    </message>
    <message>
        <source>Variables file &quot;%1&quot;, line %2: no &quot;=&quot;; the line is ignored.</source>
        <translation>Fichier de variables « %1 », ligne %2 : pas de « = » ; la ligne est ignorée.</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Erreur inconnue</translation>
    </message>
</context>
<context>
    <name>Converter</name>
    <message>
        <source>Zorbix command line converter for Porvant (.pvq) images</source>
        <translation>Convertisseur en ligne de commande Zorbix pour les images Porvant (.pvq)</translation>
    </message>
    <message>
        <source>USAGE:</source>
        <translation>UTILISATION :</translation>
    </message>
    <message>
        <source>pvq2zorb.exe &quot;&lt;sourcefile.pvq&gt;&quot; &quot;&lt;outputfile.zorbx&gt;&quot;</source>
        <translation>pvq2zorb.exe &quot;&lt;fichiersource.pvq&gt;&quot; &quot;&lt;fichiersortie.zorbx&gt;&quot;</translation>
    </message>
    <message>
        <source>Source file &quot;%1&quot; not found.</source>
        <translation>Fichier source « %1 » introuvable.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; successfully converted. Output file: %2</source>
        <translation>« %1 » converti avec succès. Fichier de sortie : %2</translation>
    </message>
    <message>
        <source>Conversion failed. Could not convert &quot;%1&quot;.</source>
        <translation>Échec de la conversion. Impossible de convertir « %1 ».</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Erreur inconnue</translation>
    </message>
</context>
<context>
    <name>CustomTheme</name>
    <message>
        <source>Edit Custom Themes</source>
        <translation>Modifier les thèmes personnalisés</translation>
    </message>
    <message>
        <source>Color Themes</source>
        <translation>Thèmes de couleurs</translation>
    </message>
    <message>
        <source>Theme Colors</source>
        <translation>Couleurs du thème</translation>
    </message>
    <message>
        <source>Add Theme</source>
        <translation>Ajouter un thème</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Monter</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Descendre</translation>
    </message>
    <message>
        <source>Show Custom Themes</source>
        <translation>Afficher les thèmes personnalisés</translation>
    </message>
    <message>
        <source>Show Modern Themes</source>
        <translation>Afficher les thèmes modernes</translation>
    </message>
    <message>
        <source>Show Classic Themes</source>
        <translation>Afficher les thèmes classiques</translation>
    </message>
    <message>
        <source>Show Colorful Themes</source>
        <translation>Afficher les thèmes colorés</translation>
    </message>
    <message>
        <source>Shadow Presets</source>
        <translation>Préréglages d&apos;ombre</translation>
    </message>
    <message>
        <source>Define up to 5 different shadow presets for quick format:</source>
        <translation>Définissez jusqu&apos;à 5 préréglages d&apos;ombre pour la mise en forme rapide :</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucune</translation>
    </message>
    <message>
        <source>Settings for Shadow 1</source>
        <translation>Paramètres de l&apos;ombre 1</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>Direction</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Distance</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Couleur</translation>
    </message>
    <message>
        <source>Softness</source>
        <translation>Flou</translation>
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
        <translation>Aucun</translation>
    </message>
    <message>
        <source>Circle</source>
        <translation>Cercle</translation>
    </message>
    <message>
        <source>Square</source>
        <translation>Carré</translation>
    </message>
    <message>
        <source>Diamond</source>
        <translation>Losange</translation>
    </message>
    <message>
        <source>Arrow</source>
        <translation>Flèche</translation>
    </message>
    <message>
        <source>(Mixed)</source>
        <translation>(Mixte)</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Non</translation>
    </message>
</context>
<context>
    <name>Editor</name>
    <message>
        <source> object not created</source>
        <translation> objet non créé</translation>
    </message>
    <message>
        <source>Undo index mismatch, index = </source>
        <translation>Index d&apos;annulation incohérent, index = </translation>
    </message>
    <message>
        <source>Redo index mismatch, index = </source>
        <translation>Index de rétablissement incohérent, index = </translation>
    </message>
    <message>
        <source>The change could not be recorded for undo: %1</source>
        <translation>La modification n&apos;a pas pu être enregistrée pour l&apos;annulation : %1</translation>
    </message>
    <message>
        <source>The undo record could not be read: %1</source>
        <translation>L&apos;entrée d&apos;annulation n&apos;a pas pu être lue : %1</translation>
    </message>
    <message>
        <source>Selection is locked</source>
        <translation>La sélection est verrouillée</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Modifier</translation>
    </message>
    <message>
        <source>Picture has been physically resized to fit.</source>
        <translation>L&apos;image a été physiquement redimensionnée pour s&apos;adapter.</translation>
    </message>
    <message>
        <source>Drag corner points to change clipping rectangle</source>
        <translation>Faites glisser les coins pour modifier le rectangle de rognage</translation>
    </message>
    <message>
        <source>Apply Changes</source>
        <translation>Appliquer les modifications</translation>
    </message>
    <message>
        <source>Cancel Editing</source>
        <translation>Annuler la modification</translation>
    </message>
</context>
<context>
    <name>ErrorSink</name>
    <message>
        <source>Error: </source>
        <translation>Erreur : </translation>
    </message>
    <message>
        <source>Error while reading object: </source>
        <translation>Erreur lors de la lecture de l&apos;objet : </translation>
    </message>
    <message>
        <source>An unknown error occurred.</source>
        <translation>Une erreur inconnue s&apos;est produite.</translation>
    </message>
</context>
<context>
    <name>Exporter</name>
    <message>
        <source>The preview picture could not be rendered</source>
        <translation>L&apos;image d&apos;aperçu n&apos;a pas pu être générée</translation>
    </message>
    <message>
        <source>The data attribute &quot;%1&quot; of &quot;%2&quot; was left out: it is no valid attribute name</source>
        <translation>L&apos;attribut de données « %1 » de « %2 » a été omis : ce n&apos;est pas un nom d&apos;attribut valide</translation>
    </message>
    <message>
        <source>The page cannot be called &quot;%1&quot;: its pictures would go into the folder of the player scripts</source>
        <translation>La page ne peut pas s&apos;appeler « %1 » : ses images iraient dans le dossier des scripts du lecteur</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; could not be created</source>
        <translation>Le dossier « %1 » n&apos;a pas pu être créé</translation>
    </message>
    <message>
        <source>The export would overwrite &quot;%1&quot;, which no earlier export of this page wrote; nothing was changed</source>
        <translation>L&apos;exportation écraserait « %1 », qu&apos;aucune exportation précédente de cette page n&apos;a écrit ; rien n&apos;a été modifié</translation>
    </message>
    <message>
        <source>The player file &quot;%1&quot; is missing</source>
        <translation>Le fichier du lecteur « %1 » est manquant</translation>
    </message>
    <message>
        <source>The page leaves out animation steps it cannot play: %1</source>
        <translation>La page omet les étapes d’animation qu’elle ne peut pas lire : %1</translation>
    </message>
    <message>
        <source>The SVG picture &quot;%1&quot; of &quot;%2&quot; was left out of the page: it is no SVG document</source>
        <translation>L&apos;image SVG « %1 » de « %2 » a été omise de la page : ce n&apos;est pas un document SVG</translation>
    </message>
    <message>
        <source>A picture in the text of &quot;%1&quot; was left out of the page: &quot;%2&quot; is not part of the document</source>
        <translation>Une image du texte de « %1 » a été omise de la page : « %2 » ne fait pas partie du document</translation>
    </message>
    <message>
        <source>The player variable &quot;%1&quot; was not used: the page fills it in itself</source>
        <translation>La variable du lecteur « %1 » n&apos;a pas été utilisée : la page la remplit elle-même</translation>
    </message>
    <message>
        <source>The player variable &quot;%1&quot; was not used: its value is not of the type &quot;%2&quot;</source>
        <translation>La variable du lecteur « %1 » n&apos;a pas été utilisée : sa valeur n&apos;est pas du type « %2 »</translation>
    </message>
    <message>
        <source>An earlier export of this page was interrupted; the files it had moved aside are kept in &quot;%1&quot;</source>
        <translation>Un export précédent de cette page a été interrompu ; les fichiers qu&apos;il avait mis de côté sont conservés dans « %1 »</translation>
    </message>
    <message>
        <source>The earlier export could not be put back completely; its files that are not in place are kept in &quot;%1&quot;</source>
        <translation>L&apos;export précédent n&apos;a pas pu être entièrement rétabli ; ceux de ses fichiers qui ne sont pas en place sont conservés dans « %1 »</translation>
    </message>
    <message>
        <source>These hover and click steps name a trigger that is no object of the page and never play: %1</source>
        <translation>Ces étapes au survol et au clic nomment un déclencheur qui n’est aucun objet de la page et ne sont jamais lues : %1</translation>
    </message>
</context>
<context>
    <name>Find</name>
    <message>
        <source>Find Element</source>
        <translation>Rechercher un élément</translation>
    </message>
    <message>
        <source>Rename Element</source>
        <translation>Renommer l&apos;élément</translation>
    </message>
    <message>
        <source>Delete Element</source>
        <translation>Supprimer l&apos;élément</translation>
    </message>
    <message>
        <source>Delete selected elements?</source>
        <translation>Supprimer les éléments sélectionnés ?</translation>
    </message>
    <message>
        <source> (invisible)</source>
        <translation> (invisible)</translation>
    </message>
    <message>
        <source>Element IDs must start with a letter A..Z.</source>
        <translation>Les identifiants d&apos;élément doivent commencer par une lettre A..Z.</translation>
    </message>
    <message>
        <source>Element IDs with the prefix &quot;mvl...&quot; are reserved for internal objects. Please choose a different name!</source>
        <translation>Les identifiants d&apos;élément avec le préfixe « mvl... » sont réservés aux objets internes. Veuillez choisir un autre nom !</translation>
    </message>
    <message>
        <source>The element ID &quot;%1&quot; is already used for another element. Please choose a different name!</source>
        <translation>L&apos;identifiant d&apos;élément « %1 » est déjà utilisé par un autre élément. Veuillez choisir un autre nom !</translation>
    </message>
</context>
<context>
    <name>FormatAni</name>
    <message>
        <source>When mouse is over SVG image</source>
        <translation>Quand la souris survole l&apos;image SVG</translation>
    </message>
    <message>
        <source>When mouse is over &quot;%1&quot;</source>
        <translation>Quand la souris survole « %1 »</translation>
    </message>
    <message>
        <source>When user clicks on &quot;%1&quot;</source>
        <translation>Quand l&apos;utilisateur clique sur « %1 »</translation>
    </message>
    <message>
        <source>(Element not found!)</source>
        <translation>(Élément introuvable !)</translation>
    </message>
    <message>
        <source>SVG Image</source>
        <translation>Image SVG</translation>
    </message>
    <message>
        <source>(self)</source>
        <translation>(lui-même)</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(aucun)</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Couleur</translation>
    </message>
    <message>
        <source>Solid Color</source>
        <translation>Couleur unie</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Déplacer</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Échelle</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>Rotation</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacité</translation>
    </message>
    <message>
        <source>Fill</source>
        <translation>Remplissage</translation>
    </message>
    <message>
        <source>Outline</source>
        <translation>Contour</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Texte</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Afficher</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Masquer</translation>
    </message>
    <message>
        <source>Animations</source>
        <translation>Animations</translation>
    </message>
    <message>
        <source>Close animation panel</source>
        <translation>Fermer le volet des animations</translation>
    </message>
    <message>
        <source>Select an element on the canvas, then click &quot;Add Animation&quot; to animate it.</source>
        <translation>Sélectionnez un élément sur le canevas, puis cliquez sur « Ajouter une animation » pour l&apos;animer.</translation>
    </message>
    <message>
        <source>Add Animation</source>
        <translation>Ajouter une animation</translation>
    </message>
    <message>
        <source>Play Animation</source>
        <translation>Lire l&apos;animation</translation>
    </message>
    <message>
        <source>Preview Animations in Web Browser</source>
        <translation>Aperçu des animations dans le navigateur web</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Renommer</translation>
    </message>
    <message>
        <source>Delete Animation</source>
        <translation>Supprimer l&apos;animation</translation>
    </message>
    <message>
        <source>Animation Settings</source>
        <translation>Paramètres de l&apos;animation</translation>
    </message>
    <message>
        <source>Trigger</source>
        <translation>Déclencheur</translation>
    </message>
    <message>
        <source>Linear</source>
        <translation>Linéaire</translation>
    </message>
    <message>
        <source>Ease</source>
        <translation>Progressif</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Durée</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>Délai</translation>
    </message>
    <message>
        <source>Timing</source>
        <translation>Minutage</translation>
    </message>
    <message>
        <source>Mouse is over SVG Image</source>
        <translation>La souris survole l&apos;image SVG</translation>
    </message>
    <message>
        <source>Mouse is over Element</source>
        <translation>La souris survole l&apos;élément</translation>
    </message>
    <message>
        <source>User clicks on Element</source>
        <translation>L&apos;utilisateur clique sur l&apos;élément</translation>
    </message>
    <message>
        <source>Position Properties</source>
        <translation>Propriétés de position</translation>
    </message>
    <message>
        <source>Move X-Pos by</source>
        <translation>Déplacer la position X de</translation>
    </message>
    <message>
        <source>Move Y-Pos by</source>
        <translation>Déplacer la position Y de</translation>
    </message>
    <message>
        <source>Scale Properties</source>
        <translation>Propriétés de mise à l&apos;échelle</translation>
    </message>
    <message>
        <source>Lock X and Y axis</source>
        <translation>Lier les axes X et Y</translation>
    </message>
    <message>
        <source>(100% = original, 200% = double width and height)</source>
        <translation>(100 % = original, 200 % = largeur et hauteur doublées)</translation>
    </message>
    <message>
        <source>Scale X-Axis to</source>
        <translation>Mettre l&apos;axe X à l&apos;échelle</translation>
    </message>
    <message>
        <source>Scale Y-Axis to</source>
        <translation>Mettre l&apos;axe Y à l&apos;échelle</translation>
    </message>
    <message>
        <source>Rotation Properties</source>
        <translation>Propriétés de rotation</translation>
    </message>
    <message>
        <source>Positive values = clockwise rotation, 360° = one full turn</source>
        <translation>Valeurs positives = rotation horaire, 360° = un tour complet</translation>
    </message>
    <message>
        <source>(Positive values = clockwise rotation, negative values counter clockwise. 360° creates a full rotation.)</source>
        <translation>(Valeurs positives = rotation horaire, valeurs négatives = rotation antihoraire. 360° donne un tour complet.)</translation>
    </message>
    <message>
        <source>Rotate By</source>
        <translation>Faire pivoter de</translation>
    </message>
    <message>
        <source>Opacity Properties</source>
        <translation>Propriétés d&apos;opacité</translation>
    </message>
    <message>
        <source>Fill Properties</source>
        <translation>Propriétés de remplissage</translation>
    </message>
    <message>
        <source>No Fill</source>
        <translation>Aucun remplissage</translation>
    </message>
    <message>
        <source>Gradient Fill</source>
        <translation>Remplissage dégradé</translation>
    </message>
    <message>
        <source>End Color</source>
        <translation>Couleur de fin</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>Direction</translation>
    </message>
    <message>
        <source>Outline Properties</source>
        <translation>Propriétés du contour</translation>
    </message>
    <message>
        <source>No Outline</source>
        <translation>Aucun contour</translation>
    </message>
    <message>
        <source>Dashed Line</source>
        <translation>Ligne en tirets</translation>
    </message>
    <message>
        <source>Dotted Line</source>
        <translation>Ligne en pointillés</translation>
    </message>
    <message>
        <source>Scribble Animation</source>
        <translation>Animation de gribouillage</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Largeur</translation>
    </message>
    <message>
        <source>Text Properties</source>
        <translation>Propriétés du texte</translation>
    </message>
    <message>
        <source>Properties</source>
        <translation>Propriétés</translation>
    </message>
    <message>
        <source>This animation does not have additional properties.</source>
        <translation>Cette animation n&apos;a pas de propriétés supplémentaires.</translation>
    </message>
    <message>
        <source>Play animation</source>
        <translation>Lire l&apos;animation</translation>
    </message>
    <message>
        <source>There are one or more animations with the same trigger and the same target element. It is not possible to change the trigger.</source>
        <translation>Il existe une ou plusieurs animations avec le même déclencheur et le même élément cible. Impossible de modifier le déclencheur.</translation>
    </message>
    <message>
        <source>Cannot create the folder &quot;%1&quot;.</source>
        <translation>Impossible de créer le dossier « %1 ».</translation>
    </message>
</context>
<context>
    <name>FormatFrame</name>
    <message>
        <source>Default Size%1%2 x %3</source>
        <translation>Taille par défaut%1%2 x %3</translation>
    </message>
    <message>
        <source>Resize main image &quot;%1&quot; to new picture frame?<byte value="xd"/>
<byte value="xd"/>
(The image might be cropped to fill the frame.)</source>
        <translation>Redimensionner l&apos;image principale « %1 » au nouveau cadre ?</translation>
    </message>
    <message>
        <source>Picture Size</source>
        <translation>Taille de l&apos;image</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Largeur</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Hauteur</translation>
    </message>
    <message>
        <source>Lock aspect ratio</source>
        <translation>Verrouiller les proportions</translation>
    </message>
    <message>
        <source>Common Sizes</source>
        <translation>Tailles courantes</translation>
    </message>
    <message>
        <source>Adjust height to match an aspect ratio of 16:9</source>
        <translation>Ajuster la hauteur au format 16:9</translation>
    </message>
    <message>
        <source>Adjust height to match an aspect ratio of 4:3</source>
        <translation>Ajuster la hauteur au format 4:3</translation>
    </message>
    <message>
        <source>Adjust height to match an aspect ratio of 3:2</source>
        <translation>Ajuster la hauteur au format 3:2</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Personnalisé</translation>
    </message>
    <message>
        <source>Allow any aspect ratio</source>
        <translation>Autoriser toutes les proportions</translation>
    </message>
    <message>
        <source>Autosize</source>
        <translation>Taille automatique</translation>
    </message>
    <message>
        <source>Autosize on save</source>
        <translation>Taille automatique à l&apos;enregistrement</translation>
    </message>
    <message>
        <source>Autosize deactivated!</source>
        <translation>Taille automatique désactivée !</translation>
    </message>
    <message>
        <source>Default Size</source>
        <translation>Taille par défaut</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Arrière-plan</translation>
    </message>
    <message>
        <source>Transparent</source>
        <translation>Transparent</translation>
    </message>
    <message>
        <source>Color Fill</source>
        <translation>Remplissage de couleur</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>SVG title</source>
        <translation>Titre SVG</translation>
    </message>
    <message>
        <source>Unexpected error in </source>
        <translation>Erreur inattendue dans </translation>
    </message>
    <message>
        <source>Post (square)</source>
        <translation>Publication (carrée)</translation>
    </message>
    <message>
        <source>Post (portrait)</source>
        <translation>Publication (portrait)</translation>
    </message>
    <message>
        <source>Post (landscape)</source>
        <translation>Publication (paysage)</translation>
    </message>
    <message>
        <source>Story Image</source>
        <translation>Image de story</translation>
    </message>
    <message>
        <source>Reels Cover</source>
        <translation>Couverture de reel</translation>
    </message>
    <message>
        <source>Photo (square)</source>
        <translation>Photo (carrée)</translation>
    </message>
    <message>
        <source>Photo (portrait)</source>
        <translation>Photo (portrait)</translation>
    </message>
    <message>
        <source>Photo (long)</source>
        <translation>Photo (longue)</translation>
    </message>
    <message>
        <source>Banner Size</source>
        <translation>Taille de bannière</translation>
    </message>
    <message>
        <source>Profile Cover</source>
        <translation>Couverture de profil</translation>
    </message>
    <message>
        <source>General Image</source>
        <translation>Image générale</translation>
    </message>
    <message>
        <source>Post (horizontal)</source>
        <translation>Publication (horizontale)</translation>
    </message>
    <message>
        <source>Facebook Ad</source>
        <translation>Publicité Facebook</translation>
    </message>
    <message>
        <source>Business Cover</source>
        <translation>Couverture d&apos;entreprise</translation>
    </message>
    <message>
        <source>Group Cover</source>
        <translation>Couverture de groupe</translation>
    </message>
    <message>
        <source>Event Cover</source>
        <translation>Couverture d&apos;événement</translation>
    </message>
    <message>
        <source>Post (link)</source>
        <translation>Publication (lien)</translation>
    </message>
    <message>
        <source>Article Cover</source>
        <translation>Couverture d&apos;article</translation>
    </message>
    <message>
        <source>Cover Image</source>
        <translation>Image de couverture</translation>
    </message>
    <message>
        <source>Card Image</source>
        <translation>Image de carte</translation>
    </message>
</context>
<context>
    <name>FormatImage</name>
    <message>
        <source>None</source>
        <translation>Aucune</translation>
    </message>
    <message>
        <source>Left 1</source>
        <translation>Gauche 1</translation>
    </message>
    <message>
        <source>Left 2</source>
        <translation>Gauche 2</translation>
    </message>
    <message>
        <source>Left 3</source>
        <translation>Gauche 3</translation>
    </message>
    <message>
        <source>Left 4</source>
        <translation>Gauche 4</translation>
    </message>
    <message>
        <source>Right 1</source>
        <translation>Droite 1</translation>
    </message>
    <message>
        <source>Right 2</source>
        <translation>Droite 2</translation>
    </message>
    <message>
        <source>Right 3</source>
        <translation>Droite 3</translation>
    </message>
    <message>
        <source>Right 4</source>
        <translation>Droite 4</translation>
    </message>
    <message>
        <source>Bottom 1</source>
        <translation>Bas 1</translation>
    </message>
    <message>
        <source>Bottom 2</source>
        <translation>Bas 2</translation>
    </message>
    <message>
        <source>Bottom 3</source>
        <translation>Bas 3</translation>
    </message>
    <message>
        <source>Top 1</source>
        <translation>Haut 1</translation>
    </message>
    <message>
        <source>Top 2</source>
        <translation>Haut 2</translation>
    </message>
    <message>
        <source>Top 3</source>
        <translation>Haut 3</translation>
    </message>
    <message>
        <source>Apply permanent crop and physically cut off everything outside the crop area?</source>
        <translation>Appliquer le rognage définitivement et supprimer physiquement tout ce qui est en dehors de la zone de rognage ?</translation>
    </message>
    <message>
        <source>Effect</source>
        <translation>Effet</translation>
    </message>
    <message>
        <source>Add image effects</source>
        <translation>Ajouter des effets d&apos;image</translation>
    </message>
    <message>
        <source>Crop</source>
        <translation>Rogner</translation>
    </message>
    <message>
        <source>Crop image and apply shape</source>
        <translation>Rogner l&apos;image et appliquer une forme</translation>
    </message>
    <message>
        <source>Skew</source>
        <translation>Incliner</translation>
    </message>
    <message>
        <source>Skew image (3D effect)</source>
        <translation>Incliner l&apos;image (effet 3D)</translation>
    </message>
    <message>
        <source>Crop Shapes</source>
        <translation>Formes de rognage</translation>
    </message>
    <message>
        <source>To crop this image, move the corner points of the image.</source>
        <translation>Pour rogner cette image, déplacez les coins de l&apos;image.</translation>
    </message>
    <message>
        <source>Rounded Corners</source>
        <translation>Coins arrondis</translation>
    </message>
    <message>
        <source>Trim Borders</source>
        <translation>Rogner les bordures</translation>
    </message>
    <message>
        <source>Crop Permanently</source>
        <translation>Rogner définitivement</translation>
    </message>
    <message>
        <source>Permanently apply image crop and physically remove portions of the image that are not visible</source>
        <translation>Appliquer le rognage définitivement et supprimer physiquement les parties invisibles de l&apos;image</translation>
    </message>
    <message>
        <source>Skew Presets</source>
        <translation>Préréglages d&apos;inclinaison</translation>
    </message>
    <message>
        <source>To skew the image individually, move the corner points of the image.</source>
        <translation>Pour incliner l&apos;image librement, déplacez les coins de l&apos;image.</translation>
    </message>
    <message>
        <source>Intensity:</source>
        <translation>Intensité :</translation>
    </message>
    <message>
        <source>Opacity:</source>
        <translation>Opacité :</translation>
    </message>
    <message>
        <source>Magnify:</source>
        <translation>Grossissement :</translation>
    </message>
    <message>
        <source>Mixed</source>
        <translation>Mixte</translation>
    </message>
    <message>
        <source>Paint Over</source>
        <translation>Peindre par-dessus</translation>
    </message>
    <message>
        <source>Highlight</source>
        <translation>Surligner</translation>
    </message>
    <message>
        <source>Blur</source>
        <translation>Flouter</translation>
    </message>
    <message>
        <source>Pixelate</source>
        <translation>Pixeliser</translation>
    </message>
    <message>
        <source>Magnify</source>
        <translation>Loupe</translation>
    </message>
    <message>
        <source>Invert</source>
        <translation>Inverser</translation>
    </message>
    <message>
        <source>Sharpen</source>
        <translation>Netteté</translation>
    </message>
    <message>
        <source>Sepia</source>
        <translation>Sépia</translation>
    </message>
    <message>
        <source>Paper</source>
        <translation>Papier</translation>
    </message>
    <message>
        <source>Pencil</source>
        <translation>Crayon</translation>
    </message>
    <message>
        <source>Posterize</source>
        <translation>Postériser</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>Rectangle</translation>
    </message>
    <message>
        <source>Rounded Rect</source>
        <translation>Rectangle arrondi</translation>
    </message>
    <message>
        <source>Oblong</source>
        <translation>Oblong</translation>
    </message>
    <message>
        <source>Ellipse</source>
        <translation>Ellipse</translation>
    </message>
    <message>
        <source>Entire Image</source>
        <translation>Image entière</translation>
    </message>
    <message>
        <source>Color Modifications</source>
        <translation>Modifications de couleur</translation>
    </message>
    <message>
        <source>Apply general color mods (affecting the entire image) or partial artistic image effects.</source>
        <translation>Appliquez des modifications de couleur générales (sur toute l&apos;image) ou des effets artistiques sur une partie de l&apos;image.</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Luminosité</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Contraste</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>Image Effects</source>
        <translation>Effets d&apos;image</translation>
    </message>
    <message>
        <source>Add Effect</source>
        <translation>Ajouter un effet</translation>
    </message>
    <message>
        <source>Delete Effect</source>
        <translation>Supprimer l&apos;effet</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Shape</source>
        <translation>Forme</translation>
    </message>
    <message>
        <source>Outline</source>
        <translation>Contour</translation>
    </message>
    <message>
        <source>Intensity</source>
        <translation>Intensité</translation>
    </message>
</context>
<context>
    <name>FormatObject</name>
    <message>
        <source>Color</source>
        <translation>Couleur</translation>
    </message>
    <message>
        <source>Solid Color</source>
        <translation>Couleur unie</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>Direction</translation>
    </message>
    <message>
        <source>Quick Format</source>
        <translation>Format rapide</translation>
    </message>
    <message>
        <source> Theme</source>
        <translation> Thème</translation>
    </message>
    <message>
        <source>Text Format</source>
        <translation>Format du texte</translation>
    </message>
    <message>
        <source>Fill</source>
        <translation>Remplissage</translation>
    </message>
    <message>
        <source>No Fill</source>
        <translation>Aucun remplissage</translation>
    </message>
    <message>
        <source>Gradient Fill</source>
        <translation>Remplissage dégradé</translation>
    </message>
    <message>
        <source>Picture Fill</source>
        <translation>Remplissage avec image</translation>
    </message>
    <message>
        <source>End Color</source>
        <translation>Couleur de fin</translation>
    </message>
    <message>
        <source>Change Picture...</source>
        <translation>Changer l&apos;image...</translation>
    </message>
    <message>
        <source>Outline</source>
        <translation>Contour</translation>
    </message>
    <message>
        <source>No Outline</source>
        <translation>Aucun contour</translation>
    </message>
    <message>
        <source>Dashed Line</source>
        <translation>Ligne en tirets</translation>
    </message>
    <message>
        <source>Dotted Line</source>
        <translation>Ligne en pointillés</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Largeur</translation>
    </message>
    <message>
        <source>Straight Line</source>
        <translation>Ligne droite</translation>
    </message>
    <message>
        <source>Curved Line</source>
        <translation>Ligne courbe</translation>
    </message>
    <message>
        <source>Bent Curve</source>
        <translation>Courbe coudée</translation>
    </message>
    <message>
        <source>S-Curve</source>
        <translation>Courbe en S</translation>
    </message>
    <message>
        <source>Bent Line</source>
        <translation>Ligne brisée</translation>
    </message>
    <message>
        <source>Zigzag Line</source>
        <translation>Ligne en zigzag</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Début</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Fin</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Ligne</translation>
    </message>
    <message>
        <source>Opacity and Shadow</source>
        <translation>Opacité et ombre</translation>
    </message>
    <message>
        <source>No Shadow</source>
        <translation>Aucune ombre</translation>
    </message>
    <message>
        <source>Shadow</source>
        <translation>Ombre</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacité</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Distance</translation>
    </message>
    <message>
        <source>Softness</source>
        <translation>Flou</translation>
    </message>
    <message>
        <source>Link To</source>
        <translation>Lien vers</translation>
    </message>
    <message>
        <source>Do nothing</source>
        <translation>Ne rien faire</translation>
    </message>
    <message>
        <source>Go to a web page</source>
        <translation>Aller à une page web</translation>
    </message>
    <message>
        <source>Execute a Script</source>
        <translation>Exécuter un script</translation>
    </message>
    <message>
        <source>When object is clicked</source>
        <translation>Quand l&apos;objet est cliqué</translation>
    </message>
    <message>
        <source>Same window</source>
        <translation>Même fenêtre</translation>
    </message>
    <message>
        <source>Top window</source>
        <translation>Fenêtre principale</translation>
    </message>
    <message>
        <source>New window</source>
        <translation>Nouvelle fenêtre</translation>
    </message>
    <message>
        <source>Lightbox</source>
        <translation>Lightbox</translation>
    </message>
    <message>
        <source>Web address:</source>
        <translation>Adresse web :</translation>
    </message>
    <message>
        <source>Open page in ...</source>
        <translation>Ouvrir la page dans ...</translation>
    </message>
    <message>
        <source>Script:</source>
        <translation>Script :</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Par défaut</translation>
    </message>
    <message>
        <source>Pointer</source>
        <translation>Pointeur</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Grab</source>
        <translation>Saisir</translation>
    </message>
    <message>
        <source>Zoom-in</source>
        <translation>Zoom avant</translation>
    </message>
    <message>
        <source>Zoom-out</source>
        <translation>Zoom arrière</translation>
    </message>
    <message>
        <source>Mouse-Over Text:</source>
        <translation>Texte au survol :</translation>
    </message>
    <message>
        <source>Cursor:</source>
        <translation>Curseur :</translation>
    </message>
    <message>
        <source>Images</source>
        <translation>Images</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Gras</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Italique</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Souligné</translation>
    </message>
    <message>
        <source>Text Color</source>
        <translation>Couleur du texte</translation>
    </message>
    <message>
        <source>Remove Text Format</source>
        <translation>Supprimer la mise en forme du texte</translation>
    </message>
    <message>
        <source>Align Text Left</source>
        <translation>Aligner le texte à gauche</translation>
    </message>
    <message>
        <source>Center Text</source>
        <translation>Centrer le texte</translation>
    </message>
    <message>
        <source>Align Text Right</source>
        <translation>Aligner le texte à droite</translation>
    </message>
    <message>
        <source>Bullet List</source>
        <translation>Liste à puces</translation>
    </message>
    <message>
        <source>Numbered List</source>
        <translation>Liste numérotée</translation>
    </message>
    <message>
        <source>Vertical Alignment</source>
        <translation>Alignement vertical</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Haut</translation>
    </message>
    <message>
        <source>Middle</source>
        <translation>Milieu</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>Bas</translation>
    </message>
    <message>
        <source>Auto-size text box</source>
        <translation>Ajuster automatiquement la zone de texte</translation>
    </message>
    <message>
        <source>Apply code syntax highlighting</source>
        <translation>Appliquer la coloration syntaxique du code</translation>
    </message>
    <message>
        <source>Table Actions</source>
        <translation>Actions de tableau</translation>
    </message>
    <message>
        <source>Format Table...</source>
        <translation>Mettre en forme le tableau...</translation>
    </message>
    <message>
        <source>Merge Selected Cells</source>
        <translation>Fusionner les cellules sélectionnées</translation>
    </message>
    <message>
        <source>Split Selected Cell</source>
        <translation>Fractionner la cellule sélectionnée</translation>
    </message>
    <message>
        <source>Add Row</source>
        <translation>Ajouter une ligne</translation>
    </message>
    <message>
        <source>Add Column</source>
        <translation>Ajouter une colonne</translation>
    </message>
    <message>
        <source>Delete Selected Rows</source>
        <translation>Supprimer les lignes sélectionnées</translation>
    </message>
    <message>
        <source>Delete Current Column</source>
        <translation>Supprimer la colonne active</translation>
    </message>
    <message>
        <source>Configure Syntax Highlighters</source>
        <translation>Configurer la coloration syntaxique</translation>
    </message>
</context>
<context>
    <name>GalleryShape</name>
    <message>
        <source>Rectangle</source>
        <translation>Rectangle</translation>
    </message>
    <message>
        <source>Rounded rectangle</source>
        <translation>Rectangle arrondi</translation>
    </message>
    <message>
        <source>Ellipse</source>
        <translation>Ellipse</translation>
    </message>
    <message>
        <source>Triangle</source>
        <translation>Triangle</translation>
    </message>
    <message>
        <source>Right triangle</source>
        <translation>Triangle rectangle</translation>
    </message>
    <message>
        <source>Diamond</source>
        <translation>Losange</translation>
    </message>
    <message>
        <source>Pentagon</source>
        <translation>Pentagone</translation>
    </message>
    <message>
        <source>Hexagon</source>
        <translation>Hexagone</translation>
    </message>
    <message>
        <source>Octagon</source>
        <translation>Octogone</translation>
    </message>
    <message>
        <source>Parallelogram</source>
        <translation>Parallélogramme</translation>
    </message>
    <message>
        <source>Trapezoid</source>
        <translation>Trapèze</translation>
    </message>
    <message>
        <source>Star</source>
        <translation>Étoile</translation>
    </message>
    <message>
        <source>Rectangular callout</source>
        <translation>Bulle rectangulaire</translation>
    </message>
    <message>
        <source>Rounded callout</source>
        <translation>Bulle arrondie</translation>
    </message>
    <message>
        <source>Oval callout</source>
        <translation>Bulle ovale</translation>
    </message>
    <message>
        <source>Thought bubble</source>
        <translation>Bulle de pensée</translation>
    </message>
    <message>
        <source>Line callout</source>
        <translation>Légende avec trait</translation>
    </message>
    <message>
        <source>Rounded callout, pointer above</source>
        <translation>Bulle arrondie, pointe en haut</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Ligne</translation>
    </message>
    <message>
        <source>Arrow</source>
        <translation>Flèche</translation>
    </message>
    <message>
        <source>Double arrow</source>
        <translation>Flèche double</translation>
    </message>
    <message>
        <source>Dashed arrow</source>
        <translation>Flèche en tirets</translation>
    </message>
    <message>
        <source>Dotted line</source>
        <translation>Ligne pointillée</translation>
    </message>
    <message>
        <source>Arrow from a dot</source>
        <translation>Flèche partant d&apos;un point</translation>
    </message>
    <message>
        <source>Arrow with a small head</source>
        <translation>Flèche à petite pointe</translation>
    </message>
    <message>
        <source>Arrow with a large head</source>
        <translation>Flèche à grande pointe</translation>
    </message>
    <message>
        <source>Curved arrow</source>
        <translation>Flèche courbe</translation>
    </message>
    <message>
        <source>Angled arrow</source>
        <translation>Flèche coudée</translation>
    </message>
    <message>
        <source>Wavy arrow</source>
        <translation>Flèche ondulée</translation>
    </message>
    <message>
        <source>Zigzag arrow</source>
        <translation>Flèche en zigzag</translation>
    </message>
    <message>
        <source>Block arrow, pointing right</source>
        <translation>Flèche pleine, vers la droite</translation>
    </message>
    <message>
        <source>Block arrow, pointing down</source>
        <translation>Flèche pleine, vers le bas</translation>
    </message>
    <message>
        <source>Block arrow, pointing left</source>
        <translation>Flèche pleine, vers la gauche</translation>
    </message>
    <message>
        <source>Block arrow, pointing up</source>
        <translation>Flèche pleine, vers le haut</translation>
    </message>
    <message>
        <source>Thin block arrow, pointing right</source>
        <translation>Flèche pleine fine, vers la droite</translation>
    </message>
    <message>
        <source>Thin block arrow, pointing down</source>
        <translation>Flèche pleine fine, vers le bas</translation>
    </message>
    <message>
        <source>Thin block arrow, pointing left</source>
        <translation>Flèche pleine fine, vers la gauche</translation>
    </message>
    <message>
        <source>Thin block arrow, pointing up</source>
        <translation>Flèche pleine fine, vers le haut</translation>
    </message>
    <message>
        <source>Notched arrow, pointing right</source>
        <translation>Flèche à encoche, vers la droite</translation>
    </message>
    <message>
        <source>Notched arrow, pointing down</source>
        <translation>Flèche à encoche, vers le bas</translation>
    </message>
    <message>
        <source>Notched arrow, pointing left</source>
        <translation>Flèche à encoche, vers la gauche</translation>
    </message>
    <message>
        <source>Notched arrow, pointing up</source>
        <translation>Flèche à encoche, vers le haut</translation>
    </message>
    <message>
        <source>Chevron, pointing right</source>
        <translation>Chevron, vers la droite</translation>
    </message>
    <message>
        <source>Chevron, pointing down</source>
        <translation>Chevron, vers le bas</translation>
    </message>
    <message>
        <source>Chevron, pointing left</source>
        <translation>Chevron, vers la gauche</translation>
    </message>
    <message>
        <source>Chevron, pointing up</source>
        <translation>Chevron, vers le haut</translation>
    </message>
    <message>
        <source>Pentagon arrow, pointing right</source>
        <translation>Flèche pentagone, vers la droite</translation>
    </message>
    <message>
        <source>Pentagon arrow, pointing down</source>
        <translation>Flèche pentagone, vers le bas</translation>
    </message>
    <message>
        <source>Pentagon arrow, pointing left</source>
        <translation>Flèche pentagone, vers la gauche</translation>
    </message>
    <message>
        <source>Pentagon arrow, pointing up</source>
        <translation>Flèche pentagone, vers le haut</translation>
    </message>
    <message>
        <source>Striped arrow, pointing right</source>
        <translation>Flèche rayée, vers la droite</translation>
    </message>
    <message>
        <source>Striped arrow, pointing down</source>
        <translation>Flèche rayée, vers le bas</translation>
    </message>
    <message>
        <source>Striped arrow, pointing left</source>
        <translation>Flèche rayée, vers la gauche</translation>
    </message>
    <message>
        <source>Striped arrow, pointing up</source>
        <translation>Flèche rayée, vers le haut</translation>
    </message>
    <message>
        <source>Isosceles triangle, pointing right</source>
        <translation>Triangle isocèle, vers la droite</translation>
    </message>
    <message>
        <source>Isosceles triangle, pointing down</source>
        <translation>Triangle isocèle, vers le bas</translation>
    </message>
    <message>
        <source>Isosceles triangle, pointing left</source>
        <translation>Triangle isocèle, vers la gauche</translation>
    </message>
    <message>
        <source>Isosceles triangle, pointing up</source>
        <translation>Triangle isocèle, vers le haut</translation>
    </message>
    <message>
        <source>Left-right arrow</source>
        <translation>Flèche gauche-droite</translation>
    </message>
    <message>
        <source>Up-down arrow</source>
        <translation>Flèche haut-bas</translation>
    </message>
    <message>
        <source>Four-way arrow</source>
        <translation>Flèche à quatre directions</translation>
    </message>
    <message>
        <source>Three-way arrow</source>
        <translation>Flèche à trois directions</translation>
    </message>
    <message>
        <source>Bent arrow, pointing right</source>
        <translation>Flèche coudée, vers la droite</translation>
    </message>
    <message>
        <source>Bent arrow, pointing down</source>
        <translation>Flèche coudée, vers le bas</translation>
    </message>
    <message>
        <source>Bent arrow, pointing left</source>
        <translation>Flèche coudée, vers la gauche</translation>
    </message>
    <message>
        <source>Bent arrow, pointing up</source>
        <translation>Flèche coudée, vers le haut</translation>
    </message>
    <message>
        <source>U-turn arrow</source>
        <translation>Flèche en U</translation>
    </message>
    <message>
        <source>Circular arrow, counterclockwise</source>
        <translation>Flèche circulaire, sens antihoraire</translation>
    </message>
    <message>
        <source>Circular arrow, clockwise</source>
        <translation>Flèche circulaire, sens horaire</translation>
    </message>
    <message>
        <source>Curved arrow, pointing right</source>
        <translation>Flèche courbe, vers la droite</translation>
    </message>
    <message>
        <source>Curved arrow, pointing left</source>
        <translation>Flèche courbe, vers la gauche</translation>
    </message>
    <message>
        <source>Pointer</source>
        <translation>Pointeur</translation>
    </message>
    <message>
        <source>Black pointer</source>
        <translation>Pointeur noir</translation>
    </message>
    <message>
        <source>Hand pointer</source>
        <translation>Main</translation>
    </message>
    <message>
        <source>Black hand pointer</source>
        <translation>Main noire</translation>
    </message>
    <message>
        <source>Text cursor</source>
        <translation>Curseur de texte</translation>
    </message>
    <message>
        <source>Crosshair</source>
        <translation>Réticule</translation>
    </message>
    <message>
        <source>Move cursor</source>
        <translation>Curseur de déplacement</translation>
    </message>
    <message>
        <source>Hourglass</source>
        <translation>Sablier</translation>
    </message>
    <message>
        <source>Resize left and right</source>
        <translation>Redimensionner à gauche et à droite</translation>
    </message>
    <message>
        <source>Resize up and down</source>
        <translation>Redimensionner en haut et en bas</translation>
    </message>
    <message>
        <source>Resize diagonally</source>
        <translation>Redimensionner en diagonale</translation>
    </message>
    <message>
        <source>Pointer with a click</source>
        <translation>Pointeur avec un clic</translation>
    </message>
    <message>
        <source>Check mark</source>
        <translation>Coche</translation>
    </message>
    <message>
        <source>Cloud</source>
        <translation>Nuage</translation>
    </message>
    <message>
        <source>Cross</source>
        <translation>Croix</translation>
    </message>
    <message>
        <source>Gear</source>
        <translation>Engrenage</translation>
    </message>
    <message>
        <source>Heart</source>
        <translation>Cœur</translation>
    </message>
    <message>
        <source>Lightning</source>
        <translation>Éclair</translation>
    </message>
    <message>
        <source>Moon</source>
        <translation>Lune</translation>
    </message>
    <message>
        <source>Prohibited</source>
        <translation>Interdit</translation>
    </message>
    <message>
        <source>Plus</source>
        <translation>Plus</translation>
    </message>
    <message>
        <source>Question mark</source>
        <translation>Point d&apos;interrogation</translation>
    </message>
    <message>
        <source>Sun</source>
        <translation>Soleil</translation>
    </message>
    <message>
        <source>Oval mark</source>
        <translation>Repère ovale</translation>
    </message>
    <message>
        <source>Rectangular mark</source>
        <translation>Repère rectangulaire</translation>
    </message>
    <message>
        <source>Rounded mark</source>
        <translation>Repère arrondi</translation>
    </message>
    <message>
        <source>Hand-drawn circle</source>
        <translation>Cercle à main levée</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Soulignement</translation>
    </message>
    <message>
        <source>Double underline</source>
        <translation>Double soulignement</translation>
    </message>
    <message>
        <source>Wavy underline</source>
        <translation>Soulignement ondulé</translation>
    </message>
    <message>
        <source>Hand-drawn arrow</source>
        <translation>Flèche à main levée</translation>
    </message>
    <message>
        <source>Curly bracket</source>
        <translation>Accolade</translation>
    </message>
    <message>
        <source>Corner marks</source>
        <translation>Marques d&apos;angle</translation>
    </message>
    <message>
        <source>Highlighter, yellow</source>
        <translation>Surligneur, jaune</translation>
    </message>
    <message>
        <source>Highlighter, green</source>
        <translation>Surligneur, vert</translation>
    </message>
    <message>
        <source>Highlighter, pink</source>
        <translation>Surligneur, rose</translation>
    </message>
    <message>
        <source>Highlighter, blue</source>
        <translation>Surligneur, bleu</translation>
    </message>
    <message>
        <source>Wide highlighter, yellow</source>
        <translation>Surligneur large, jaune</translation>
    </message>
    <message>
        <source>Wide highlighter, green</source>
        <translation>Surligneur large, vert</translation>
    </message>
    <message>
        <source>Wide highlighter, pink</source>
        <translation>Surligneur large, rose</translation>
    </message>
    <message>
        <source>Wide highlighter, blue</source>
        <translation>Surligneur large, bleu</translation>
    </message>
    <message>
        <source>Spotlight, oval</source>
        <translation>Projecteur, ovale</translation>
    </message>
    <message>
        <source>Spotlight, rectangular</source>
        <translation>Projecteur, rectangulaire</translation>
    </message>
    <message>
        <source>Spotlight, rounded</source>
        <translation>Projecteur, arrondi</translation>
    </message>
    <message>
        <source>Spotlight, round</source>
        <translation>Projecteur, rond</translation>
    </message>
    <message>
        <source>Torn edge, bottom</source>
        <translation>Bord déchiré, en bas</translation>
    </message>
    <message>
        <source>Torn edge, top</source>
        <translation>Bord déchiré, en haut</translation>
    </message>
    <message>
        <source>Torn edge, right</source>
        <translation>Bord déchiré, à droite</translation>
    </message>
    <message>
        <source>Torn edge, left</source>
        <translation>Bord déchiré, à gauche</translation>
    </message>
    <message>
        <source>Torn edges, top and bottom</source>
        <translation>Bords déchirés, en haut et en bas</translation>
    </message>
    <message>
        <source>Torn edges all round</source>
        <translation>Bords déchirés tout autour</translation>
    </message>
    <message>
        <source>Wavy edge, bottom</source>
        <translation>Bord ondulé, en bas</translation>
    </message>
    <message>
        <source>Wavy edges, top and bottom</source>
        <translation>Bords ondulés, en haut et en bas</translation>
    </message>
    <message>
        <source>Zigzag edge, bottom</source>
        <translation>Bord en zigzag, en bas</translation>
    </message>
    <message>
        <source>Zigzag edges all round</source>
        <translation>Bords en zigzag tout autour</translation>
    </message>
    <message>
        <source>Wide zigzag edge, bottom</source>
        <translation>Bord en zigzag large, en bas</translation>
    </message>
    <message>
        <source>Turned-down corner</source>
        <translation>Coin corné</translation>
    </message>
    <message>
        <source>Process</source>
        <translation>Processus</translation>
    </message>
    <message>
        <source>Alternate process</source>
        <translation>Processus alternatif</translation>
    </message>
    <message>
        <source>Decision</source>
        <translation>Décision</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Données</translation>
    </message>
    <message>
        <source>Predefined process</source>
        <translation>Processus prédéfini</translation>
    </message>
    <message>
        <source>Internal storage</source>
        <translation>Stockage interne</translation>
    </message>
    <message>
        <source>Document</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Multiple documents</source>
        <translation>Documents multiples</translation>
    </message>
    <message>
        <source>Terminator</source>
        <translation>Terminaison</translation>
    </message>
    <message>
        <source>Preparation</source>
        <translation>Préparation</translation>
    </message>
    <message>
        <source>Manual input</source>
        <translation>Saisie manuelle</translation>
    </message>
    <message>
        <source>Manual operation</source>
        <translation>Opération manuelle</translation>
    </message>
    <message>
        <source>Connector</source>
        <translation>Connecteur</translation>
    </message>
    <message>
        <source>Off-page connector</source>
        <translation>Renvoi vers une autre page</translation>
    </message>
    <message>
        <source>Card</source>
        <translation>Carte</translation>
    </message>
    <message>
        <source>Punched tape</source>
        <translation>Bande perforée</translation>
    </message>
    <message>
        <source>Summing junction</source>
        <translation>Jonction de sommaire</translation>
    </message>
    <message>
        <source>Or</source>
        <translation>Ou</translation>
    </message>
    <message>
        <source>Collate</source>
        <translation>Assembler</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Trier</translation>
    </message>
    <message>
        <source>Extract</source>
        <translation>Extraire</translation>
    </message>
    <message>
        <source>Merge</source>
        <translation>Fusionner</translation>
    </message>
    <message>
        <source>Stored data</source>
        <translation>Données stockées</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>Délai</translation>
    </message>
    <message>
        <source>Sequential access storage</source>
        <translation>Stockage à accès séquentiel</translation>
    </message>
    <message>
        <source>Magnetic disk</source>
        <translation>Disque magnétique</translation>
    </message>
    <message>
        <source>Direct access storage</source>
        <translation>Stockage à accès direct</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Affichage</translation>
    </message>
    <message>
        <source>Loop limit</source>
        <translation>Limite de boucle</translation>
    </message>
    <message>
        <source>Annotation</source>
        <translation>Annotation</translation>
    </message>
    <message>
        <source>Parallel mode</source>
        <translation>Mode parallèle</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Début</translation>
    </message>
    <message>
        <source>Page</source>
        <translation>Page</translation>
    </message>
    <message>
        <source>Transfer</source>
        <translation>Transfert</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>Drop, numbered 1, 2, 3</source>
        <translation>Goutte, numérotée 1, 2, 3</translation>
    </message>
    <message>
        <source>Drop, lettered A, B, C</source>
        <translation>Goutte, lettres A, B, C</translation>
    </message>
    <message>
        <source>Drop, lettered a, b, c</source>
        <translation>Goutte, lettres a, b, c</translation>
    </message>
    <message>
        <source>Drop with a white centre, numbered 1, 2, 3</source>
        <translation>Goutte à centre blanc, numérotée 1, 2, 3</translation>
    </message>
    <message>
        <source>Drop with a white centre, lettered A, B, C</source>
        <translation>Goutte à centre blanc, lettres A, B, C</translation>
    </message>
    <message>
        <source>Drop with a white centre, lettered a, b, c</source>
        <translation>Goutte à centre blanc, lettres a, b, c</translation>
    </message>
    <message>
        <source>Circle, numbered 1, 2, 3</source>
        <translation>Cercle, numéroté 1, 2, 3</translation>
    </message>
    <message>
        <source>Circle, lettered A, B, C</source>
        <translation>Cercle, lettres A, B, C</translation>
    </message>
    <message>
        <source>Circle, lettered a, b, c</source>
        <translation>Cercle, lettres a, b, c</translation>
    </message>
    <message>
        <source>Square, numbered 1, 2, 3</source>
        <translation>Carré, numéroté 1, 2, 3</translation>
    </message>
    <message>
        <source>Square, lettered A, B, C</source>
        <translation>Carré, lettres A, B, C</translation>
    </message>
    <message>
        <source>Square, lettered a, b, c</source>
        <translation>Carré, lettres a, b, c</translation>
    </message>
    <message>
        <source>Plain number, red, bold</source>
        <translation>Nombre simple, rouge, gras</translation>
    </message>
    <message>
        <source>Plain number, blue, bold</source>
        <translation>Nombre simple, bleu, gras</translation>
    </message>
    <message>
        <source>Plain number, green, bold</source>
        <translation>Nombre simple, vert, gras</translation>
    </message>
    <message>
        <source>Plain number, orange, bold</source>
        <translation>Nombre simple, orange, gras</translation>
    </message>
    <message>
        <source>Serif number, red, bold italic</source>
        <translation>Nombre à empattements, rouge, gras italique</translation>
    </message>
    <message>
        <source>Serif number, blue, bold italic</source>
        <translation>Nombre à empattements, bleu, gras italique</translation>
    </message>
    <message>
        <source>Serif number, green, bold italic</source>
        <translation>Nombre à empattements, vert, gras italique</translation>
    </message>
    <message>
        <source>Serif number, purple, bold italic</source>
        <translation>Nombre à empattements, violet, gras italique</translation>
    </message>
    <message>
        <source>Number in a box, white on red</source>
        <translation>Nombre dans un cadre, blanc sur rouge</translation>
    </message>
    <message>
        <source>Number in a box, white on blue</source>
        <translation>Nombre dans un cadre, blanc sur bleu</translation>
    </message>
    <message>
        <source>Number in a box, black on yellow</source>
        <translation>Nombre dans un cadre, noir sur jaune</translation>
    </message>
    <message>
        <source>Number in a box, white on dark grey</source>
        <translation>Nombre dans un cadre, blanc sur gris foncé</translation>
    </message>
    <message>
        <source>Arch</source>
        <translation>Arc</translation>
    </message>
    <message>
        <source>Valley</source>
        <translation>Creux</translation>
    </message>
    <message>
        <source>Shallow arch</source>
        <translation>Arc aplati</translation>
    </message>
    <message>
        <source>Shallow valley</source>
        <translation>Creux peu profond</translation>
    </message>
    <message>
        <source>Wave, up then down</source>
        <translation>Vague, montante puis descendante</translation>
    </message>
    <message>
        <source>Wave, down then up</source>
        <translation>Vague, descendante puis montante</translation>
    </message>
    <message>
        <source>Straight, rising</source>
        <translation>Droite, montante</translation>
    </message>
    <message>
        <source>Straight, falling</source>
        <translation>Droite, descendante</translation>
    </message>
    <message>
        <source>Half circle, top</source>
        <translation>Demi-cercle, en haut</translation>
    </message>
    <message>
        <source>Half circle, bottom</source>
        <translation>Demi-cercle, en bas</translation>
    </message>
    <message>
        <source>Full circle</source>
        <translation>Cercle complet</translation>
    </message>
    <message>
        <source>S-curve, rising</source>
        <translation>Courbe en S, montante</translation>
    </message>
    <message>
        <source>S-curve, falling</source>
        <translation>Courbe en S, descendante</translation>
    </message>
    <message>
        <source>Bowl</source>
        <translation>Cuvette</translation>
    </message>
    <message>
        <source>Dome</source>
        <translation>Dôme</translation>
    </message>
    <message>
        <source>Gentle wave</source>
        <translation>Vague douce</translation>
    </message>
    <message>
        <source>Quarter circle, falling</source>
        <translation>Quart de cercle, descendant</translation>
    </message>
    <message>
        <source>Quarter circle, rising</source>
        <translation>Quart de cercle, montant</translation>
    </message>
    <message>
        <source>Wide wave, rising at the end</source>
        <translation>Vague large, montante à la fin</translation>
    </message>
    <message>
        <source>Low arch</source>
        <translation>Arc bas</translation>
    </message>
</context>
<context>
    <name>GifExport</name>
    <message>
        <source>Cannot write a GIF at a scale of %1 %.</source>
        <translation>Impossible d&apos;écrire un GIF à l&apos;échelle de %1 %.</translation>
    </message>
    <message>
        <source>Cannot write GIF frames of %1 x %2 pixels.</source>
        <translation>Impossible d&apos;écrire des images GIF de %1 x %2 pixels.</translation>
    </message>
    <message>
        <source>Cannot write a GIF: the frame range holds no frame.</source>
        <translation>Impossible d&apos;écrire le GIF : la plage d&apos;images ne contient aucune image.</translation>
    </message>
    <message>
        <source>The frame &quot;%1&quot; could not be added to the GIF.</source>
        <translation>L&apos;image « %1 » n&apos;a pas pu être ajoutée au GIF.</translation>
    </message>
</context>
<context>
    <name>Graphics</name>
    <message>
        <source>Loading bitmap failed.</source>
        <translation>Échec du chargement du bitmap.</translation>
    </message>
    <message>
        <source>Bitmap loading failed: %1</source>
        <translation>Échec du chargement du bitmap : %1</translation>
    </message>
    <message>
        <source>Saving bitmap failed.</source>
        <translation>Échec de l&apos;enregistrement du bitmap.</translation>
    </message>
    <message>
        <source>Out of memory for a bitmap of %1 x %2.</source>
        <translation>Mémoire insuffisante pour un bitmap de %1 x %2.</translation>
    </message>
    <message>
        <source>Loading bitmap failed. The data is too short for a picture of %1 x %2: %3 bytes may hold at most %4 pixels.</source>
        <translation>Échec du chargement du bitmap. Les données sont trop courtes pour une image de %1 x %2 : %3 octets peuvent contenir au plus %4 pixels.</translation>
    </message>
</context>
<context>
    <name>InsertAnimation</name>
    <message>
        <source>Add Animation</source>
        <translation>Ajouter une animation</translation>
    </message>
    <message>
        <source>Choose what triggers this animation.</source>
        <translation>Choisissez ce qui déclenche cette animation.</translation>
    </message>
    <message>
        <source>Animation Trigger</source>
        <translation>Déclencheur de l&apos;animation</translation>
    </message>
    <message>
        <source>Anywhere in SVG image</source>
        <translation>N&apos;importe où dans l&apos;image SVG</translation>
    </message>
    <message>
        <source>Element:</source>
        <translation>Élément :</translation>
    </message>
    <message>
        <source>When mouse is over...</source>
        <translation>Quand la souris survole...</translation>
    </message>
    <message>
        <source>When user clicks on...</source>
        <translation>Quand l&apos;utilisateur clique sur...</translation>
    </message>
    <message>
        <source>Select the element(s) you want to animate</source>
        <translation>Sélectionnez le ou les éléments à animer</translation>
    </message>
    <message>
        <source>Animated Elements</source>
        <translation>Éléments animés</translation>
    </message>
    <message>
        <source>Select the properties of the animated elements.</source>
        <translation>Sélectionnez les propriétés des éléments animés.</translation>
    </message>
    <message>
        <source>Animated Properties</source>
        <translation>Propriétés animées</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Rotation</source>
        <translation>Rotation</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Échelle</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacité</translation>
    </message>
    <message>
        <source>Fill Color</source>
        <translation>Couleur de remplissage</translation>
    </message>
    <message>
        <source>Outline Color and Style</source>
        <translation>Couleur et style du contour</translation>
    </message>
    <message>
        <source>Text Color</source>
        <translation>Couleur du texte</translation>
    </message>
    <message>
        <source>Show Element</source>
        <translation>Afficher l&apos;élément</translation>
    </message>
    <message>
        <source>Hide Element</source>
        <translation>Masquer l&apos;élément</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>InsertTable</name>
    <message>
        <source>Edit Table</source>
        <translation>Modifier le tableau</translation>
    </message>
    <message>
        <source>Table Rows</source>
        <translation>Lignes du tableau</translation>
    </message>
    <message>
        <source>Table Columns</source>
        <translation>Colonnes du tableau</translation>
    </message>
    <message>
        <source>Cell Padding</source>
        <translation>Marge des cellules</translation>
    </message>
    <message>
        <source>Insert New Table</source>
        <translation>Insérer un nouveau tableau</translation>
    </message>
</context>
<context>
    <name>InsertWebframe</name>
    <message>
        <source>Unable to load video information!</source>
        <translation>Impossible de charger les informations de la vidéo !</translation>
    </message>
    <message>
        <source>Cannot download content information (error: %1)! Please check if the url &quot;%2&quot; is correct.</source>
        <translation>Impossible de télécharger les informations du contenu (erreur : %1) ! Vérifiez que l&apos;URL « %2 » est correcte.</translation>
    </message>
    <message>
        <source>Web &amp;URL</source>
        <translation>&amp;URL web</translation>
    </message>
    <message>
        <source>&amp;Start At</source>
        <translation>&amp;Démarrer à</translation>
    </message>
    <message>
        <source>Start video at (mm:ss)</source>
        <translation>Démarrer la vidéo à (mm:ss)</translation>
    </message>
    <message>
        <source>&amp;Title</source>
        <translation>&amp;Titre</translation>
    </message>
    <message>
        <source>&amp;Load Video</source>
        <translation>&amp;Charger la vidéo</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Aperçu</translation>
    </message>
    <message>
        <source>Please select a preview image</source>
        <translation>Veuillez choisir une image d&apos;aperçu</translation>
    </message>
    <message>
        <source>From &amp;File...</source>
        <translation>Depuis un &amp;fichier...</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>C&amp;oller</translation>
    </message>
    <message>
        <source>Add Play Button</source>
        <translation>Ajouter un bouton de lecture</translation>
    </message>
    <message>
        <source>YouTube Video</source>
        <translation>Vidéo YouTube</translation>
    </message>
    <message>
        <source>Vimeo Video</source>
        <translation>Vidéo Vimeo</translation>
    </message>
    <message>
        <source>Vyrelo Presentation</source>
        <translation>Présentation Vyrelo</translation>
    </message>
    <message>
        <source>Custom Web Content</source>
        <translation>Contenu web personnalisé</translation>
    </message>
    <message>
        <source>Edit %1</source>
        <translation>Modifier %1</translation>
    </message>
    <message>
        <source>Insert %1</source>
        <translation>Insérer %1</translation>
    </message>
    <message>
        <source>Open Picture</source>
        <translation>Ouvrir une image</translation>
    </message>
    <message>
        <source>Images|*.png;*.jpg;*.jpeg;*.jpe;*.gif;*.bmp</source>
        <translation>Images|*.png;*.jpg;*.jpeg;*.jpe;*.gif;*.bmp</translation>
    </message>
</context>
<context>
    <name>LegacyImage</name>
    <message>
        <source>Invalid image file</source>
        <translation>Fichier image non valide</translation>
    </message>
    <message>
        <source>%1 is not a drawing object</source>
        <translation>%1 n&apos;est pas un objet de dessin</translation>
    </message>
    <message>
        <source>The object list could not be read: %1</source>
        <translation>La liste des objets n&apos;a pas pu être lue : %1</translation>
    </message>
    <message>
        <source>Object %1 of %2 could not be read; it and the objects after it are left out: %3</source>
        <translation>L&apos;objet %1 sur %2 n&apos;a pas pu être lu ; lui et les objets suivants sont omis : %3</translation>
    </message>
</context>
<context>
    <name>LegacyPicture</name>
    <message>
        <source>Invalid picture data</source>
        <translation>Données d&apos;image non valides</translation>
    </message>
    <message>
        <source>Picture data is truncated</source>
        <translation>Les données d&apos;image sont tronquées</translation>
    </message>
    <message>
        <source>Picture too large (%1 x %2)</source>
        <translation>Image trop grande (%1 x %2)</translation>
    </message>
    <message>
        <source>Compressed picture data is damaged or incomplete</source>
        <translation>Les données d&apos;image compressées sont endommagées ou incomplètes</translation>
    </message>
</context>
<context>
    <name>LegacyReader</name>
    <message>
        <source>&apos;%1&apos; is not a valid component name</source>
        <translation>« %1 » n&apos;est pas un nom de composant valide</translation>
    </message>
    <message>
        <source>Stream read error</source>
        <translation>Erreur de lecture du flux</translation>
    </message>
    <message>
        <source>Invalid stream format</source>
        <translation>Format de flux non valide</translation>
    </message>
    <message>
        <source>Invalid property value</source>
        <translation>Valeur de propriété non valide</translation>
    </message>
    <message>
        <source>Property %1 does not exist</source>
        <translation>La propriété %1 n&apos;existe pas</translation>
    </message>
    <message>
        <source>Values are nested too deeply</source>
        <translation>Les valeurs sont imbriquées trop profondément</translation>
    </message>
    <message>
        <source>Class %1 not found</source>
        <translation>Classe %1 introuvable</translation>
    </message>
    <message>
        <source>Error reading %1.%2: %3</source>
        <translation>Erreur lors de la lecture de %1.%2 : %3</translation>
    </message>
    <message>
        <source>Property %1 is read-only</source>
        <translation>La propriété %1 est en lecture seule</translation>
    </message>
</context>
<context>
    <name>LegacyText</name>
    <message>
        <source>Unknown code page %1</source>
        <translation>Page de codes inconnue %1</translation>
    </message>
</context>
<context>
    <name>Morravel</name>
    <message>
        <source>Cannot read &quot;%1&quot;.</source>
        <translation>Impossible de lire « %1 ».</translation>
    </message>
    <message>
        <source>The text of &quot;%1&quot; cannot be read.</source>
        <translation>Le texte de « %1 » ne peut pas être lu.</translation>
    </message>
    <message>
        <source>Cannot write &quot;%1&quot;.</source>
        <translation>Impossible d&apos;écrire « %1 ».</translation>
    </message>
    <message>
        <source>Invalid value in &quot;%1&quot;.</source>
        <translation>Valeur non valide dans « %1 ».</translation>
    </message>
    <message>
        <source>&quot;%1&quot; needs a value.</source>
        <translation>« %1 » nécessite une valeur.</translation>
    </message>
    <message>
        <source>Unknown argument &quot;%1&quot;.</source>
        <translation>Argument inconnu « %1 ».</translation>
    </message>
    <message>
        <source>Another screen capture is running.</source>
        <translation>Une autre capture d&apos;écran est en cours.</translation>
    </message>
    <message>
        <source>The control map in &quot;%1&quot; is not available.</source>
        <translation>La table de contrôle dans « %1 » n&apos;est pas disponible.</translation>
    </message>
    <message>
        <source>The capture cannot be written to &quot;%1&quot;.</source>
        <translation>La capture ne peut pas être écrite dans « %1 ».</translation>
    </message>
    <message>
        <source>Drag over the area to capture. Enter takes the whole screen, Esc cancels.</source>
        <translation>Faites glisser sur la zone à capturer. Entrée capture tout l&apos;écran, Échap annule.</translation>
    </message>
    <message>
        <source>Start shortcut:</source>
        <translation>Raccourci de démarrage :</translation>
    </message>
    <message>
        <source>There is no screen to capture.</source>
        <translation>Aucun écran à capturer.</translation>
    </message>
    <message>
        <source>The screen &quot;%1&quot; cannot be captured.</source>
        <translation>L&apos;écran « %1 » ne peut pas être capturé.</translation>
    </message>
    <message>
        <source>The desktop&apos;s screenshot service is not available.</source>
        <translation>Le service de capture d&apos;écran du bureau n&apos;est pas disponible.</translation>
    </message>
    <message>
        <source>The desktop&apos;s screenshot service failed: %1</source>
        <translation>Le service de capture d&apos;écran du bureau a échoué : %1</translation>
    </message>
    <message>
        <source>The screenshot &quot;%1&quot; cannot be read.</source>
        <translation>La capture d&apos;écran « %1 » ne peut pas être lue.</translation>
    </message>
    <message>
        <source>No editor was waiting for the capture: nothing was kept.</source>
        <translation>Aucun éditeur n&apos;attendait la capture : rien n&apos;a été conservé.</translation>
    </message>
    <message>
        <source>The desktop&apos;s screenshot service could not take the picture.</source>
        <translation>Le service de capture d&apos;écran du bureau n&apos;a pas pu prendre l&apos;image.</translation>
    </message>
</context>
<context>
    <name>OneInstance</name>
    <message>
        <source>A start hand-over from another user was refused.</source>
        <translation>Un transfert de démarrage provenant d&apos;un autre utilisateur a été refusé.</translation>
    </message>
    <message>
        <source>A start hand-over sent no complete message and was dropped.</source>
        <translation>Un transfert de démarrage n&apos;a envoyé aucun message complet et a été ignoré.</translation>
    </message>
    <message>
        <source>A start hand-over message was too long and was dropped.</source>
        <translation>Un message de transfert de démarrage était trop long et a été ignoré.</translation>
    </message>
    <message>
        <source>A start hand-over message was malformed and was dropped.</source>
        <translation>Un message de transfert de démarrage était mal formé et a été ignoré.</translation>
    </message>
    <message>
        <source>Drop only one of these components on your form !</source>
        <translation>Ne déposez qu&apos;un seul de ces composants sur votre fiche !</translation>
    </message>
    <message>
        <source>Cannot create the folder &quot;%1&quot;: %2</source>
        <translation>Impossible de créer le dossier « %1 » : %2</translation>
    </message>
    <message>
        <source>Cannot read the folder &quot;%1&quot;: %2</source>
        <translation>Impossible de lire le dossier « %1 » : %2</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; is not the user&apos;s own.</source>
        <translation>Le dossier « %1 » n&apos;appartient pas à l&apos;utilisateur.</translation>
    </message>
    <message>
        <source>Cannot protect the folder &quot;%1&quot;: %2</source>
        <translation>Impossible de protéger le dossier « %1 » : %2</translation>
    </message>
    <message>
        <source>The socket path &quot;%1&quot; is too long.</source>
        <translation>Le chemin du socket « %1 » est trop long.</translation>
    </message>
    <message>
        <source>Cannot listen on &quot;%1&quot;: %2</source>
        <translation>Impossible d&apos;écouter sur « %1 » : %2</translation>
    </message>
</context>
<context>
    <name>Popup</name>
    <message>
        <source>Basic Shapes</source>
        <translation>Formes de base</translation>
    </message>
    <message>
        <source>Callouts</source>
        <translation>Bulles</translation>
    </message>
    <message>
        <source>Markers and Spotlights</source>
        <translation>Marqueurs et projecteurs</translation>
    </message>
    <message>
        <source>Lines and Arrows</source>
        <translation>Lignes et flèches</translation>
    </message>
    <message>
        <source>Numbering Steps</source>
        <translation>Étapes numérotées</translation>
    </message>
    <message>
        <source>Paper Edges</source>
        <translation>Bords de papier</translation>
    </message>
    <message>
        <source>Symbols</source>
        <translation>Symboles</translation>
    </message>
    <message>
        <source>Flowchart</source>
        <translation>Organigramme</translation>
    </message>
    <message>
        <source>No favorites in this list. To add a favorite, select an element on the canvas, then click &quot;Edit &gt; Add to Favorites&quot;. Click this label for additional help.</source>
        <translation>Aucun favori dans cette liste. Pour ajouter un favori, sélectionnez un élément sur le canevas, puis cliquez sur « Édition &gt; Ajouter aux favoris ». Cliquez sur ce texte pour plus d&apos;aide.</translation>
    </message>
    <message>
        <source>Manage Favorites and Defaults</source>
        <translation>Gérer les favoris et les formats par défaut</translation>
    </message>
    <message>
        <source>The favorites file &quot;%1&quot; could not be read completely. It is left as it is, and favorites are not saved until it reads again.</source>
        <translation>Le fichier des favoris « %1 » n&apos;a pas pu être lu entièrement. Il est laissé tel quel, et les favoris ne sont pas enregistrés tant qu&apos;il ne peut pas être relu.</translation>
    </message>
    <message>
        <source>The favorites could not be saved to &quot;%1&quot;. The file there is unchanged.</source>
        <translation>Les favoris n&apos;ont pas pu être enregistrés dans « %1 ». Le fichier existant est inchangé.</translation>
    </message>
</context>
<context>
    <name>PortalShortcut</name>
    <message>
        <source>Start a screen capture</source>
        <translation>Démarrer une capture d&apos;écran</translation>
    </message>
</context>
<context>
    <name>Position</name>
    <message>
        <source>Position and Size</source>
        <translation>Position et taille</translation>
    </message>
    <message>
        <source>Rename Element</source>
        <translation>Renommer l&apos;élément</translation>
    </message>
    <message>
        <source>Element Name</source>
        <translation>Nom de l&apos;élément</translation>
    </message>
    <message>
        <source>(Use for animations and comments)</source>
        <translation>(Utilisé pour les animations et les commentaires)</translation>
    </message>
    <message>
        <source>Element is hidden by default</source>
        <translation>L&apos;élément est masqué par défaut</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Gauche</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Haut</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Largeur</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Hauteur</translation>
    </message>
    <message>
        <source>Rotation Angle</source>
        <translation>Angle de rotation</translation>
    </message>
    <message>
        <source>Lock aspect ratio</source>
        <translation>Verrouiller les proportions</translation>
    </message>
    <message>
        <source>Element is magnetic to picture frame</source>
        <translation>L&apos;élément est aimanté au cadre de l&apos;image</translation>
    </message>
    <message>
        <source>Element is hidden when offline</source>
        <translation>L&apos;élément est masqué hors ligne</translation>
    </message>
    <message numerus="yes">
        <source>%n object selected</source>
        <translation>
            <numerusform>%n objet sélectionné</numerusform>
            <numerusform>%n objets sélectionnés</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n objects selected</source>
        <translation>
            <numerusform>%n objet sélectionné</numerusform>
            <numerusform>%n objets sélectionnés</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>QDCapture</name>
    <message>
        <source>Cannot start Screen Capture Tool!</source>
        <translation>Impossible de démarrer l&apos;outil de capture d&apos;écran !</translation>
    </message>
    <message>
        <source>The screen capture failed: %1</source>
        <translation>La capture d&apos;écran a échoué : %1</translation>
    </message>
    <message>
        <source>The capture tool gave no reason.</source>
        <translation>L&apos;outil de capture n&apos;a donné aucune raison.</translation>
    </message>
</context>
<context>
    <name>QuickFormats</name>
    <message>
        <source>Modern Themes</source>
        <translation>Thèmes modernes</translation>
    </message>
    <message>
        <source>Classic Themes</source>
        <translation>Thèmes classiques</translation>
    </message>
    <message>
        <source>Colorful Themes</source>
        <translation>Thèmes colorés</translation>
    </message>
    <message>
        <source>Apply Shadow</source>
        <translation>Appliquer une ombre</translation>
    </message>
    <message>
        <source>Change Shape</source>
        <translation>Changer la forme</translation>
    </message>
    <message>
        <source>No shadow</source>
        <translation>Aucune ombre</translation>
    </message>
    <message>
        <source>Shadow Preset %d</source>
        <translation>Préréglage d&apos;ombre %d</translation>
    </message>
    <message>
        <source>Edit Themes</source>
        <translation>Modifier les thèmes</translation>
    </message>
    <message>
        <source>Colored outline: %s, no fill</source>
        <translation>Contour coloré : %s, sans remplissage</translation>
    </message>
    <message>
        <source>Colored fill: %s, darker outline</source>
        <translation>Remplissage coloré : %s, contour plus foncé</translation>
    </message>
    <message>
        <source>Colored fill: %s, white outline</source>
        <translation>Remplissage coloré : %s, contour blanc</translation>
    </message>
    <message>
        <source>Gradient fill: %s, dark outline</source>
        <translation>Remplissage dégradé : %s, contour foncé</translation>
    </message>
    <message>
        <source>Gradient fill: %s, no outline</source>
        <translation>Remplissage dégradé : %s, sans contour</translation>
    </message>
    <message>
        <source>Colored fill: %s, no outline</source>
        <translation>Remplissage coloré : %s, sans contour</translation>
    </message>
    <message>
        <source>Semitransparent fill: %s, 70% opaque</source>
        <translation>Remplissage semi-transparent : %s, opaque à 70 %</translation>
    </message>
    <message>
        <source>Custom Themes</source>
        <translation>Thèmes personnalisés</translation>
    </message>
</context>
<context>
    <name>ResizeImage</name>
    <message>
        <source>Physically Resize Image</source>
        <translation>Redimensionner physiquement l&apos;image</translation>
    </message>
    <message>
        <source>This image is very large! We recommend to physically resize the image before inserting it.</source>
        <translation>Cette image est très grande ! Nous vous recommandons de la redimensionner physiquement avant de l&apos;insérer.</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Largeur</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Hauteur</translation>
    </message>
    <message>
        <source>Resize Image</source>
        <translation>Redimensionner l&apos;image</translation>
    </message>
    <message>
        <source>Keep Original</source>
        <translation>Conserver l&apos;original</translation>
    </message>
    <message>
        <source>The physical size of this image is %1 x %2 pixels</source>
        <translation>La taille physique de cette image est de %1 x %2 pixels</translation>
    </message>
    <message>
        <source> %1 x %2 px </source>
        <translation> %1 x %2 px </translation>
    </message>
    <message>
        <source>Resize to: %1 x %2 (%3 x)</source>
        <translation>Redimensionner à : %1 x %2 (%3 x)</translation>
    </message>
</context>
<context>
    <name>SVG</name>
    <message>
        <source>The SVG document&apos;s entities expand beyond the allowed size.</source>
        <translation>Les entités du document SVG dépassent la taille autorisée.</translation>
    </message>
    <message>
        <source>The SVG document&apos;s entities nest too deeply.</source>
        <translation>Les entités du document SVG sont imbriquées trop profondément.</translation>
    </message>
    <message>
        <source>The SVG element has no child element %1.</source>
        <translation>L&apos;élément SVG n&apos;a pas d&apos;élément enfant %1.</translation>
    </message>
    <message>
        <source>No SVG element to append &quot;%1&quot; to.</source>
        <translation>Aucun élément SVG auquel ajouter « %1 ».</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no element name.</source>
        <translation>« %1 » n&apos;est pas un nom d&apos;élément.</translation>
    </message>
    <message>
        <source>The SVG document cannot take more elements.</source>
        <translation>Le document SVG ne peut plus recevoir d&apos;éléments.</translation>
    </message>
    <message>
        <source>The SVG element &quot;%1&quot; could not be added.</source>
        <translation>L&apos;élément SVG « %1 » n&apos;a pas pu être ajouté.</translation>
    </message>
    <message>
        <source>The SVG element has no attribute &quot;%1&quot;.</source>
        <translation>L&apos;élément SVG n&apos;a pas d&apos;attribut « %1 ».</translation>
    </message>
    <message>
        <source>The attribute &quot;%1&quot; is no number: &quot;%2&quot;.</source>
        <translation>L&apos;attribut « %1 » n&apos;est pas un nombre : « %2 ».</translation>
    </message>
    <message>
        <source>No SVG element to set &quot;%1&quot; on.</source>
        <translation>Aucun élément SVG sur lequel définir « %1 ».</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no attribute name.</source>
        <translation>« %1 » n&apos;est pas un nom d&apos;attribut.</translation>
    </message>
    <message>
        <source>The SVG element has no attribute %1.</source>
        <translation>L&apos;élément SVG n&apos;a pas d&apos;attribut %1.</translation>
    </message>
    <message>
        <source>The SVG document is not well-formed XML (%1 at character %2).</source>
        <translation>Le document SVG n&apos;est pas du XML bien formé (%1 au caractère %2).</translation>
    </message>
    <message>
        <source>The SVG document holds no element.</source>
        <translation>Le document SVG ne contient aucun élément.</translation>
    </message>
    <message>
        <source>The SVG document has more than %1 elements.</source>
        <translation>Le document SVG contient plus de %1 éléments.</translation>
    </message>
    <message>
        <source>The SVG document is empty.</source>
        <translation>Le document SVG est vide.</translation>
    </message>
    <message>
        <source>The SVG document cannot be read: %1</source>
        <translation>Le document SVG ne peut pas être lu : %1</translation>
    </message>
    <message>
        <source>No drawing surface of %1 x %2 pixels.</source>
        <translation>Aucune surface de dessin de %1 x %2 pixels.</translation>
    </message>
    <message>
        <source>The SVG document cannot be drawn: %1</source>
        <translation>Le document SVG ne peut pas être dessiné : %1</translation>
    </message>
    <message>
        <source>The length &quot;%1&quot; has no size in pixels of its own.</source>
        <translation>La longueur « %1 » n&apos;a pas de taille propre en pixels.</translation>
    </message>
    <message>
        <source>The SVG document nests deeper than %1 levels, more than can be drawn safely.</source>
        <translation>Le document SVG est imbriqué sur plus de %1 niveaux, plus qu&apos;il n&apos;est possible de dessiner sans risque.</translation>
    </message>
</context>
<context>
    <name>Share</name>
    <message>
        <source>Share as transparent PNG image.</source>
        <translation>Partager en tant qu&apos;image PNG transparente.</translation>
    </message>
    <message>
        <source>JPEG files are smaller than PNG, but do not support transparency.</source>
        <translation>Les fichiers JPEG sont plus petits que les PNG, mais ne gèrent pas la transparence.</translation>
    </message>
    <message>
        <source>The Bitmap format is widely compatible with almost every image editor.</source>
        <translation>Le format Bitmap est compatible avec presque tous les éditeurs d&apos;images.</translation>
    </message>
    <message>
        <source>Very few apps recognize the SVG clipboard format, but Microsoft Word does.</source>
        <translation>Très peu d&apos;applications reconnaissent le format SVG du presse-papiers, mais Microsoft Word oui.</translation>
    </message>
    <message>
        <source>Share as Richtext. Most word processors can paste and import this.</source>
        <translation>Partager en texte enrichi. La plupart des traitements de texte peuvent le coller et l&apos;importer.</translation>
    </message>
    <message>
        <source>Share as HTML page (e.g. to insert into a HTML editor)</source>
        <translation>Partager en tant que page HTML (par ex. pour l&apos;insérer dans un éditeur HTML)</translation>
    </message>
    <message>
        <source>Share to Wendamir. Just paste the content into a topic in Wendamir.</source>
        <translation>Partager vers Wendamir. Collez simplement le contenu dans une rubrique de Wendamir.</translation>
    </message>
    <message>
        <source>Copy to Clipboard</source>
        <translation>Copier dans le presse-papiers</translation>
    </message>
    <message>
        <source>Share As</source>
        <translation>Partager en tant que</translation>
    </message>
    <message>
        <source>Scale image to page width</source>
        <translation>Adapter l&apos;image à la largeur de la page</translation>
    </message>
    <message>
        <source>Add table for numbering steps</source>
        <translation>Ajouter un tableau pour les étapes numérotées</translation>
    </message>
    <message>
        <source>Open File when Created</source>
        <translation>Ouvrir le fichier après sa création</translation>
    </message>
    <message>
        <source>Copies the selected format</source>
        <translation>Copie le format sélectionné</translation>
    </message>
    <message>
        <source>Export as File...</source>
        <translation>Exporter en tant que fichier...</translation>
    </message>
    <message>
        <source>Exports the image as a file on disk.</source>
        <translation>Exporte l&apos;image dans un fichier sur le disque.</translation>
    </message>
    <message>
        <source>Save Temporary File</source>
        <translation>Enregistrer un fichier temporaire</translation>
    </message>
    <message>
        <source>Creates a unique (auto-named) temporary file. Temporary files are automatically deleted when you close Zorbix.</source>
        <translation>Crée un fichier temporaire unique (nommé automatiquement). Les fichiers temporaires sont supprimés automatiquement à la fermeture de Zorbix.</translation>
    </message>
</context>
<context>
    <name>ShareTempInfo</name>
    <message>
        <source>Share Information</source>
        <translation>Informations de partage</translation>
    </message>
    <message>
        <source>Zorbix has created the following temporary file:\n\n%1\n\nThe clipboard contains a link to this file.\n\nPlease note, that Zorbix automatically deletes this temporary file when you close &quot;%2&quot;.</source>
        <translation>Zorbix a créé le fichier temporaire suivant :\n\n%1\n\nLe presse-papiers contient un lien vers ce fichier.\n\nNotez que Zorbix supprime automatiquement ce fichier temporaire lorsque vous fermez « %2 ».</translation>
    </message>
</context>
<context>
    <name>SkinReader</name>
    <message>
        <source>The player skin &quot;%1&quot; cannot be read: %2</source>
        <translation>L&apos;habillage du lecteur « %1 » ne peut pas être lu : %2</translation>
    </message>
</context>
<context>
    <name>StringList</name>
    <message>
        <source>String list does not allow duplicates</source>
        <translation>La liste de chaînes n&apos;accepte pas les doublons</translation>
    </message>
    <message>
        <source>Operation not allowed on sorted list</source>
        <translation>Opération non autorisée sur une liste triée</translation>
    </message>
</context>
<context>
    <name>SvgWriter</name>
    <message>
        <source>Embedded file &quot;%1&quot; resized from %2 x %3 to %4 x %5</source>
        <translation>Fichier incorporé « %1 » redimensionné de %2 x %3 à %4 x %5</translation>
    </message>
    <message>
        <source>The animation of &quot;%1&quot; names the trigger &quot;%2&quot;, which is no object name: it is left out of the SVG</source>
        <translation>L&apos;animation de « %1 » désigne le déclencheur « %2 », qui n&apos;est pas un nom d&apos;objet : elle est omise du SVG</translation>
    </message>
</context>
<context>
    <name>SyntaxConfig</name>
    <message>
        <source>Font Color</source>
        <translation>Couleur de police</translation>
    </message>
    <message>
        <source>Configure Syntax Highlighters</source>
        <translation>Configurer la coloration syntaxique</translation>
    </message>
    <message>
        <source>Syntax Highlighters</source>
        <translation>Colorations syntaxiques</translation>
    </message>
    <message>
        <source>Elements</source>
        <translation>Éléments</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Gras</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Italique</translation>
    </message>
    <message>
        <source>Underlined</source>
        <translation>Souligné</translation>
    </message>
    <message>
        <source>Reset Defaults</source>
        <translation>Rétablir les valeurs par défaut</translation>
    </message>
    <message>
        <source>Format Text with:</source>
        <translation>Mettre en forme le texte avec :</translation>
    </message>
    <message>
        <source>Include line numbers</source>
        <translation>Inclure les numéros de ligne</translation>
    </message>
    <message>
        <source>Format Text for Dark Background</source>
        <translation>Mettre en forme le texte pour un fond sombre</translation>
    </message>
    <message>
        <source>Example</source>
        <translation>Exemple</translation>
    </message>
</context>
<context>
    <name>TFrmAbout</name>
    <message>
        <source>About Zorbix</source>
        <translation>À propos de Zorbix</translation>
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
        <translation>Logiciel libre, fourni tel quel, sans aucune garantie.</translation>
    </message>
    <message>
        <source>Zorbix makes annotated screenshots, diagrams and animated pictures.\nSave them as SVG, PNG or as a project to edit again later.</source>
        <translation>Zorbix crée des captures d&apos;écran annotées, des diagrammes et des images animées.\nEnregistrez-les en SVG, en PNG ou en tant que projet pour les modifier plus tard.</translation>
    </message>
    <message>
        <source>Give Zorbix a Like...</source>
        <translation>Donner un « J&apos;aime » à Zorbix...</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Do you like Zorbix? Tell your friends about it! And give us a like and a quick review on these websites:</source>
        <translation>Vous aimez Zorbix ? Parlez-en à vos amis ! Et donnez-nous un « J&apos;aime » et un avis rapide sur ces sites :</translation>
    </message>
    <message>
        <source>Like Zorbix on Slashdot</source>
        <translation>Aimer Zorbix sur Slashdot</translation>
    </message>
    <message>
        <source>Like Zorbix on AlternativeTo</source>
        <translation>Aimer Zorbix sur AlternativeTo</translation>
    </message>
    <message>
        <source>Like</source>
        <translation>J&apos;aime</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
</context>
<context>
    <name>TFrmConfirmClose</name>
    <message>
        <source>If you don&apos;t save, your changes will be lost.</source>
        <translation>Si vous n&apos;enregistrez pas, vos modifications seront perdues.</translation>
    </message>
    <message>
        <source>Apply to all tabs</source>
        <translation>Appliquer à tous les onglets</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Don&apos;t Save</source>
        <translation>Ne pas enregistrer</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has been modified! Do you want to save it?</source>
        <translation>« %1 » a été modifié ! Voulez-vous l&apos;enregistrer ?</translation>
    </message>
</context>
<context>
    <name>TFrmPreferences</name>
    <message>
        <source>Zorbix Preferences</source>
        <translation>Préférences de Zorbix</translation>
    </message>
    <message>
        <source>Main Window</source>
        <translation>Fenêtre principale</translation>
    </message>
    <message>
        <source>When I close the main window, quit Zorbix</source>
        <translation>Quitter Zorbix à la fermeture de la fenêtre principale</translation>
    </message>
    <message>
        <source>Do not quit, but minimize to tray</source>
        <translation>Ne pas quitter, mais réduire dans la zone de notification</translation>
    </message>
    <message>
        <source>Close all tabs before minimize</source>
        <translation>Fermer tous les onglets avant de réduire</translation>
    </message>
    <message>
        <source>Automatically start Zorbix when I log in</source>
        <translation>Démarrer Zorbix automatiquement à l&apos;ouverture de session</translation>
    </message>
    <message>
        <source>Canvas</source>
        <translation>Canevas</translation>
    </message>
    <message>
        <source>Show Scrollbars</source>
        <translation>Afficher les barres de défilement</translation>
    </message>
    <message>
        <source>When dragging objects while SHIFT key is pressed:</source>
        <translation>Lors du déplacement d&apos;objets avec la touche MAJ enfoncée :</translation>
    </message>
    <message>
        <source>Snap to Corners</source>
        <translation>Aimanter aux coins</translation>
    </message>
    <message>
        <source>Snap to other Objects</source>
        <translation>Aimanter aux autres objets</translation>
    </message>
    <message>
        <source>Snap to Grid</source>
        <translation>Aimanter à la grille</translation>
    </message>
    <message>
        <source>Grid Size:</source>
        <translation>Taille de la grille :</translation>
    </message>
    <message>
        <source>New Picture</source>
        <translation>Nouvelle image</translation>
    </message>
    <message>
        <source>When creating an empty new drawing, use the following defaults:</source>
        <translation>Lors de la création d&apos;un nouveau dessin vide, utiliser les valeurs par défaut suivantes :</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Largeur</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Hauteur</translation>
    </message>
    <message>
        <source>Save As ...</source>
        <translation>Enregistrer sous ...</translation>
    </message>
    <message>
        <source>Autosize picture on save</source>
        <translation>Ajuster automatiquement la taille de l&apos;image à l&apos;enregistrement</translation>
    </message>
    <message>
        <source>Check clipboard for image, when I click &quot;New&quot;</source>
        <translation>Rechercher une image dans le presse-papiers quand je clique sur « Nouveau »</translation>
    </message>
    <message>
        <source>Text Defaults</source>
        <translation>Texte par défaut</translation>
    </message>
    <message>
        <source>Default font for text objects, callouts, etc:</source>
        <translation>Police par défaut des objets texte, bulles, etc. :</translation>
    </message>
    <message>
        <source>pt</source>
        <translation>pt</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>%1 px</source>
        <translation>%1 px</translation>
    </message>
    <message>
        <source>This desktop does not let Zorbix take a shortcut for the screen capture. To start a capture with a key, add a shortcut in the desktop&apos;s keyboard settings that runs this command:</source>
        <translation>Ce bureau ne permet pas à Zorbix de prendre un raccourci pour la capture d&apos;écran. Pour lancer une capture avec une touche, ajoutez dans les réglages du clavier du bureau un raccourci qui exécute cette commande :</translation>
    </message>
</context>
<context>
    <name>TFrmSaveAs</name>
    <message>
        <source>Save As</source>
        <translation>Enregistrer sous</translation>
    </message>
    <message>
        <source>Zorbix can save this picture in several different formats. Choose the file type you need to retain the desired functionality.</source>
        <translation>Zorbix peut enregistrer cette image dans plusieurs formats. Choisissez le type de fichier qui conserve les fonctionnalités souhaitées.</translation>
    </message>
    <message>
        <source>Functionality</source>
        <translation>Fonctionnalités</translation>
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
        <translation>Enregistrer en ZorbX</translation>
    </message>
    <message>
        <source>Save SVG</source>
        <translation>Enregistrer en SVG</translation>
    </message>
    <message>
        <source>Save as:</source>
        <translation>Enregistrer en :</translation>
    </message>
    <message>
        <source>Folder:</source>
        <translation>Dossier :</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>File Name:</source>
        <translation>Nom du fichier :</translation>
    </message>
    <message>
        <source>HTML Code</source>
        <translation>Code HTML</translation>
    </message>
    <message>
        <source>Show me how to embed this image into a HTML page</source>
        <translation>Me montrer comment intégrer cette image dans une page HTML</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>To embed this picture into a HTML page, you can use the following HTML code:</source>
        <translation>Pour intégrer cette image dans une page HTML, vous pouvez utiliser le code HTML suivant :</translation>
    </message>
    <message>
        <source>Full Size</source>
        <translation>Taille réelle</translation>
    </message>
    <message>
        <source>Responsive</source>
        <translation>Adaptatif</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>Copy HTML code to clipboard</source>
        <translation>Copier le code HTML dans le presse-papiers</translation>
    </message>
    <message>
        <source>Objects remain editable</source>
        <translation>Les objets restent modifiables</translation>
    </message>
    <message>
        <source>Cropped images remain editable</source>
        <translation>Les images rognées restent modifiables</translation>
    </message>
    <message>
        <source>Image effects remain editable</source>
        <translation>Les effets d&apos;image restent modifiables</translation>
    </message>
    <message>
        <source>May contain web links and scripts</source>
        <translation>Peut contenir des liens web et des scripts</translation>
    </message>
    <message>
        <source>Zorbix File|*.zorbx;*.murvel</source>
        <translation>Fichier Zorbix|*.zorbx;*.murvel</translation>
    </message>
    <message>
        <source>Vector Image|*.svg</source>
        <translation>Image vectorielle|*.svg</translation>
    </message>
    <message>
        <source>PNG Image|*.png|JPEG Image|*.jpg;*.jpeg;*.jpe|GIF Image|*.gif|Bitmap|*.bmp|TIFF Image|*.tif;*.tiff</source>
        <translation>Image PNG|*.png|Image JPEG|*.jpg;*.jpeg;*.jpe|Image GIF|*.gif|Bitmap|*.bmp|Image TIFF|*.tif;*.tiff</translation>
    </message>
    <message>
        <source>Invalid character &quot;%1&quot; in &quot;%2&quot;.</source>
        <translation>Caractère non valide « %1 » dans « %2 ».</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;.ZORBX&lt;/b&gt; is a &lt;i&gt;storage format&lt;/i&gt;.&lt;br&gt;&lt;br&gt;To embed the picture into a HTML page, save it in SVG format or as PNG/JPEG/GIF.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;.ZORBX&lt;/b&gt; est un &lt;i&gt;format de stockage&lt;/i&gt;.&lt;br&gt;&lt;br&gt;Pour intégrer l&apos;image dans une page HTML, enregistrez-la au format SVG ou en PNG/JPEG/GIF.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>TFrmUseClipboardImage</name>
    <message>
        <source>Open Clipboard Image?</source>
        <translation>Ouvrir l&apos;image du presse-papiers ?</translation>
    </message>
    <message>
        <source>The clipboard contains this image. Do you want to open and edit this clipboard image?</source>
        <translation>Le presse-papiers contient cette image. Voulez-vous ouvrir et modifier cette image du presse-papiers ?</translation>
    </message>
    <message>
        <source>Always check clipboard when I click &quot;New&quot;</source>
        <translation>Toujours vérifier le presse-papiers quand je clique sur « Nouveau »</translation>
    </message>
    <message>
        <source>Open this Image</source>
        <translation>Ouvrir cette image</translation>
    </message>
    <message>
        <source>Create blank new drawing</source>
        <translation>Créer un nouveau dessin vide</translation>
    </message>
</context>
<context>
    <name>TfrmMAIN</name>
    <message>
        <source>Table</source>
        <translation>Tableau</translation>
    </message>
    <message>
        <source>Unsupported clipboard format!</source>
        <translation>Format de presse-papiers non pris en charge !</translation>
    </message>
    <message>
        <source>Could not complete clipboard operation.</source>
        <translation>L&apos;opération de presse-papiers n&apos;a pas pu aboutir.</translation>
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
        <translation>Reproduire la mise en forme</translation>
    </message>
    <message>
        <source>Animate<byte value="xd"/>
<byte value="xd"/>
Create an animated SVG by applying<byte value="xd"/>
mouse-over animations to objects</source>
        <translation>Animer</translation>
    </message>
    <message>
        <source>Zorbix is now minimized</source>
        <translation>Zorbix est maintenant réduit</translation>
    </message>
    <message>
        <source>Right-click the Zorbix icon to bring it back to the screen.</source>
        <translation>Cliquez avec le bouton droit sur l&apos;icône de Zorbix pour le rappeler à l&apos;écran.</translation>
    </message>
    <message>
        <source>The settings could not be saved to &quot;%1&quot;.<byte value="xd"/>
<byte value="xd"/>
%2</source>
        <translation>Les paramètres n&apos;ont pas pu être enregistrés dans « %1 ».</translation>
    </message>
    <message>
        <source>Do you want to set the format of the currently selected object(s) as default for new objects?<byte value="xd"/>
<byte value="xd"/>
Note: When inserting additional objects of the same type, the new objects automatically pick up the format of their last sibling. The default format applies to empty Zorbix images, when you start adding objects.</source>
        <translation>Voulez-vous définir le format des objets sélectionnés comme format par défaut des nouveaux objets ?</translation>
    </message>
    <message>
        <source>Double click to edit ...</source>
        <translation>Double-cliquez pour modifier ...</translation>
    </message>
    <message>
        <source>Slide1</source>
        <translation>Diapo1</translation>
    </message>
    <message>
        <source>Table1</source>
        <translation>Tableau1</translation>
    </message>
    <message>
        <source>Text1</source>
        <translation>Texte1</translation>
    </message>
    <message>
        <source>Image1</source>
        <translation>Image1</translation>
    </message>
    <message>
        <source>Cursor1</source>
        <translation>Curseur1</translation>
    </message>
    <message>
        <source>Spotlight1</source>
        <translation>Projecteur1</translation>
    </message>
    <message>
        <source>Highlight1</source>
        <translation>Surlignage1</translation>
    </message>
    <message>
        <source>Marker1</source>
        <translation>Marqueur1</translation>
    </message>
    <message>
        <source>Line1</source>
        <translation>Ligne1</translation>
    </message>
    <message>
        <source>Step1</source>
        <translation>Etape1</translation>
    </message>
    <message>
        <source>Callout1</source>
        <translation>Bulle1</translation>
    </message>
    <message>
        <source>Shape1</source>
        <translation>Forme1</translation>
    </message>
    <message>
        <source>Simple Text</source>
        <translation>Texte simple</translation>
    </message>
    <message>
        <source>Text Table</source>
        <translation>Tableau de texte</translation>
    </message>
    <message>
        <source>Curved Text</source>
        <translation>Texte courbé</translation>
    </message>
    <message>
        <source>Select Object</source>
        <translation>Sélectionner un objet</translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation>Favoris</translation>
    </message>
    <message>
        <source>Insert Shape</source>
        <translation>Insérer une forme</translation>
    </message>
    <message>
        <source>Insert Text</source>
        <translation>Insérer du texte</translation>
    </message>
    <message>
        <source>Insert Image</source>
        <translation>Insérer une image</translation>
    </message>
    <message>
        <source>Insert Additional Objects</source>
        <translation>Insérer d&apos;autres objets</translation>
    </message>
    <message>
        <source>Screen Capture</source>
        <translation>Capture d&apos;écran</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>New Screen &amp;Capture...</source>
        <translation>Nouvelle &amp;capture d&apos;écran...</translation>
    </message>
    <message>
        <source>Open &amp;Recent</source>
        <translation>Fichiers &amp;récents</translation>
    </message>
    <message>
        <source>C&amp;lose</source>
        <translation>&amp;Fermer</translation>
    </message>
    <message>
        <source>&amp;Preferences...</source>
        <translation>&amp;Préférences...</translation>
    </message>
    <message>
        <source>&amp;Quit Zorbix</source>
        <translation>&amp;Quitter Zorbix</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>É&amp;dition</translation>
    </message>
    <message>
        <source>&amp;Find Element...</source>
        <translation>Rec&amp;hercher un élément...</translation>
    </message>
    <message>
        <source>&amp;Group</source>
        <translation>&amp;Grouper</translation>
    </message>
    <message>
        <source>Combine Shapes</source>
        <translation>Combiner les formes</translation>
    </message>
    <message>
        <source>Add to Fa&amp;vorites</source>
        <translation>Ajouter aux fa&amp;voris</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Affichage</translation>
    </message>
    <message>
        <source>&amp;Fit in Window</source>
        <translation>&amp;Ajuster à la fenêtre</translation>
    </message>
    <message>
        <source>Show &amp;Toolbar Icons and Text</source>
        <translation>Afficher les icônes et le texte de la &amp;barre d&apos;outils</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>A&amp;ide</translation>
    </message>
    <message>
        <source>H&amp;ome Page</source>
        <translation>Page d&apos;a&amp;ccueil</translation>
    </message>
    <message>
        <source>Give us a &amp;Like...</source>
        <translation>Donnez-nous un « &amp;J&apos;aime »...</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>À &amp;propos...</translation>
    </message>
    <message>
        <source>Fit in Window</source>
        <translation>Ajuster à la fenêtre</translation>
    </message>
    <message>
        <source>400%</source>
        <translation>400 %</translation>
    </message>
    <message>
        <source>200%</source>
        <translation>200 %</translation>
    </message>
    <message>
        <source>50%</source>
        <translation>50 %</translation>
    </message>
    <message>
        <source>33%</source>
        <translation>33 %</translation>
    </message>
    <message>
        <source>Show Window</source>
        <translation>Afficher la fenêtre</translation>
    </message>
    <message>
        <source>Screen Capture...</source>
        <translation>Capture d&apos;écran...</translation>
    </message>
    <message>
        <source>Quit Zorbix</source>
        <translation>Quitter Zorbix</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Nouveau</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Capture</source>
        <translation>Capture</translation>
    </message>
    <message>
        <source>Animate</source>
        <translation>Animer</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Partager</translation>
    </message>
    <message>
        <source>Format Painter</source>
        <translation>Reproduire la mise en forme</translation>
    </message>
    <message>
        <source>Open Picture</source>
        <translation>Ouvrir une image</translation>
    </message>
    <message>
        <source>All Images|*.png;*.jpg;*.jpeg;*.jpe;*.gif;*.bmp;*.tif;*.tiff;*.svg|Bitmap Images|*.png;*.jpg;*.jpeg;*.jpe;*.gif;*.bmp;*.tif;*.tiff|Vector Images|*.svg</source>
        <translation>Toutes les images|*.png;*.jpg;*.jpeg;*.jpe;*.gif;*.bmp;*.tif;*.tiff;*.svg|Images bitmap|*.png;*.jpg;*.jpeg;*.jpe;*.gif;*.bmp;*.tif;*.tiff|Images vectorielles|*.svg</translation>
    </message>
    <message>
        <source>Images|*.png;*.jpg;*.jpeg;*.jpe;*.gif;*.bmp</source>
        <translation>Images|*.png;*.jpg;*.jpeg;*.jpe;*.gif;*.bmp</translation>
    </message>
    <message>
        <source>Vector Images|*.svg</source>
        <translation>Images vectorielles|*.svg</translation>
    </message>
    <message>
        <source>Smart Share</source>
        <translation>Partage intelligent</translation>
    </message>
    <message>
        <source>Unable to share &quot;%1&quot;. An unexpected error occurred.</source>
        <translation>Impossible de partager « %1 ». Une erreur inattendue s&apos;est produite.</translation>
    </message>
    <message>
        <source>%1, X=%2  Y=%3  W=%4  H=%5  Rotation=%6°</source>
        <translation>%1, X=%2  Y=%3  L=%4  H=%5  Rotation=%6°</translation>
    </message>
    <message>
        <source>%1, X=%2  Y=%3  W=%4  H=%5  Rotation=%6° Spotlight=%7 x %8</source>
        <translation>%1, X=%2  Y=%3  L=%4  H=%5  Rotation=%6° Projecteur=%7 x %8</translation>
    </message>
    <message>
        <source>%1, X=%2  Y=%3  W=%4  H=%5 (Physical size: %6 x %7)  Rotation=%8°</source>
        <translation>%1, X=%2  Y=%3  L=%4  H=%5 (taille physique : %6 x %7)  Rotation=%8°</translation>
    </message>
    <message>
        <source>Zoom %1%</source>
        <translation>Zoom %1 %</translation>
    </message>
    <message>
        <source>Untitled.svg</source>
        <translation>Sans titre.svg</translation>
    </message>
    <message>
        <source>All Images|*.zorbX;*.svg;*.png;*.jpg;*.jpeg;*.jpe;*.gif;*.bmp;*.tif;*.tiff;*.pvq|Zorbix Files|*.zorbx|Vector Images|*.svg|Bitmap Images|*.png;*.jpg;*.jpeg;*.jpe;*.gif;*.bmp;*.tif;*.tiff|Porvant Images|*.pvq|Vyrelo Files|*.murvel</source>
        <translation>Toutes les images|*.zorbX;*.svg;*.png;*.jpg;*.jpeg;*.jpe;*.gif;*.bmp;*.tif;*.tiff;*.pvq|Fichiers Zorbix|*.zorbx|Images vectorielles|*.svg|Images bitmap|*.png;*.jpg;*.jpeg;*.jpe;*.gif;*.bmp;*.tif;*.tiff|Images Porvant|*.pvq|Fichiers Vyrelo|*.murvel</translation>
    </message>
    <message>
        <source>Could not open image file %1</source>
        <translation>Impossible d&apos;ouvrir le fichier image %1</translation>
    </message>
    <message>
        <source>Important: This file contains features not supported in Zorbix. The following features have been dropped:</source>
        <translation>Important : ce fichier contient des fonctionnalités non prises en charge par Zorbix. Les fonctionnalités suivantes ont été abandonnées :</translation>
    </message>
    <message>
        <source>• Only the first slide was imported</source>
        <translation>• Seule la première diapositive a été importée</translation>
    </message>
    <message>
        <source>• Object animations were ignored</source>
        <translation>• Les animations d&apos;objets ont été ignorées</translation>
    </message>
    <message>
        <source>• Canvas background image was ignored</source>
        <translation>• L&apos;image d&apos;arrière-plan du canevas a été ignorée</translation>
    </message>
    <message>
        <source>This SVG image was not created with Zorbix!<byte value="xd"/>
<byte value="xd"/>
The image has been loaded, but you cannot edit individual elements of this image. However, you can add elements to it.</source>
        <translation>Cette image SVG n&apos;a pas été créée avec Zorbix !</translation>
    </message>
    <message>
        <source>To prevent accidental damage of the original file, the file name has been changed from &quot;%1&quot; to &quot;%2&quot;.</source>
        <translation>Pour éviter d&apos;endommager accidentellement le fichier original, le nom du fichier a été changé de « %1 » en « %2 ».</translation>
    </message>
    <message>
        <source>Porvant converter &quot;%1&quot; not found.</source>
        <translation>Convertisseur Porvant « %1 » introuvable.</translation>
    </message>
    <message>
        <source>File &quot;%1&quot; already exists. Do you want to overwrite it?</source>
        <translation>Le fichier « %1 » existe déjà. Voulez-vous le remplacer ?</translation>
    </message>
    <message>
        <source>Could not save &quot;%1&quot;.</source>
        <translation>Impossible d&apos;enregistrer « %1 ».</translation>
    </message>
    <message>
        <source>File &quot;%1&quot; not found!</source>
        <translation>Fichier « %1 » introuvable !</translation>
    </message>
    <message>
        <source>Close &quot;%1&quot;</source>
        <translation>Fermer « %1 »</translation>
    </message>
    <message>
        <source>Quick close tab without saving</source>
        <translation>Fermer rapidement l&apos;onglet sans enregistrer</translation>
    </message>
    <message>
        <source>Replace selected image with the captured image? Select &quot;No&quot; to create a new picture</source>
        <translation>Remplacer l&apos;image sélectionnée par la capture ? Choisissez « Non » pour créer une nouvelle image</translation>
    </message>
    <message>
        <source>You need to close and restart Zorbix to switch the user interface language. Close now?</source>
        <translation>Vous devez fermer et redémarrer Zorbix pour changer la langue de l&apos;interface. Fermer maintenant ?</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Nouveau</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Ouvrir...</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Enregistrer</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Enregistrer &amp;sous...</translation>
    </message>
    <message>
        <source>Save A&amp;ll</source>
        <translation>Enregistrer &amp;tout</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Rétablir</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Couper</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>Co&amp;pier</translation>
    </message>
    <message>
        <source>Co&amp;py as Image</source>
        <translation>Copier en tant qu&apos;&amp;image</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>C&amp;oller</translation>
    </message>
    <message>
        <source>Paste as &amp;New Image</source>
        <translation>Coller en tant que &amp;nouvelle image</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Supprimer</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>Sélectionner &amp;tout</translation>
    </message>
    <message>
        <source>Find Element...</source>
        <translation>Rechercher un élément...</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Grouper</translation>
    </message>
    <message>
        <source>Ungroup</source>
        <translation>Dissocier</translation>
    </message>
    <message>
        <source>Horizontally</source>
        <translation>Horizontalement</translation>
    </message>
    <message>
        <source>Vertically</source>
        <translation>Verticalement</translation>
    </message>
    <message>
        <source>Bring to Front</source>
        <translation>Mettre au premier plan</translation>
    </message>
    <message>
        <source>Bring Forward</source>
        <translation>Avancer</translation>
    </message>
    <message>
        <source>Move Backward</source>
        <translation>Reculer</translation>
    </message>
    <message>
        <source>Move to Back</source>
        <translation>Mettre à l&apos;arrière-plan</translation>
    </message>
    <message>
        <source>Center Selection on Parent</source>
        <translation>Centrer la sélection sur le parent</translation>
    </message>
    <message>
        <source>Align Top Borders</source>
        <translation>Aligner les bords supérieurs</translation>
    </message>
    <message>
        <source>Align Left Borders</source>
        <translation>Aligner les bords gauches</translation>
    </message>
    <message>
        <source>Align Right Borders</source>
        <translation>Aligner les bords droits</translation>
    </message>
    <message>
        <source>Align Bottom Borders</source>
        <translation>Aligner les bords inférieurs</translation>
    </message>
    <message>
        <source>Align Horizontally Centered</source>
        <translation>Centrer horizontalement</translation>
    </message>
    <message>
        <source>Align Vertically Centered</source>
        <translation>Centrer verticalement</translation>
    </message>
    <message>
        <source>Horizontal Sequence (No Spaces)</source>
        <translation>Séquence horizontale (sans espace)</translation>
    </message>
    <message>
        <source>Vertical Sequence (No Spaces)</source>
        <translation>Séquence verticale (sans espace)</translation>
    </message>
    <message>
        <source>Horizontal Sequence (Space Equally)</source>
        <translation>Séquence horizontale (espacement égal)</translation>
    </message>
    <message>
        <source>Vertical Sequence (Space Equally)</source>
        <translation>Séquence verticale (espacement égal)</translation>
    </message>
    <message>
        <source>Position, Size and Name...</source>
        <translation>Position, taille et nom...</translation>
    </message>
    <message>
        <source>Add Shapes</source>
        <translation>Additionner les formes</translation>
    </message>
    <message>
        <source>XOR Combine</source>
        <translation>Combinaison XOR</translation>
    </message>
    <message>
        <source>Replace Image from File...</source>
        <translation>Remplacer l&apos;image à partir d&apos;un fichier...</translation>
    </message>
    <message>
        <source>Replace Image from Clipboard</source>
        <translation>Remplacer l&apos;image à partir du presse-papiers</translation>
    </message>
    <message>
        <source>Physically Resize Image...</source>
        <translation>Redimensionner physiquement l&apos;image...</translation>
    </message>
    <message>
        <source>Autosize</source>
        <translation>Taille automatique</translation>
    </message>
    <message>
        <source>Autosize picture</source>
        <translation>Ajuster automatiquement la taille de l&apos;image</translation>
    </message>
    <message>
        <source>Manage Animations</source>
        <translation>Gérer les animations</translation>
    </message>
    <message>
        <source>Add to Favorites</source>
        <translation>Ajouter aux favoris</translation>
    </message>
    <message>
        <source>Set Format as Default</source>
        <translation>Définir le format par défaut</translation>
    </message>
    <message>
        <source>Set current object format as default for new objects</source>
        <translation>Définir le format de l&apos;objet actuel comme format par défaut des nouveaux objets</translation>
    </message>
    <message>
        <source>Zoom &amp;In</source>
        <translation>Zoom a&amp;vant</translation>
    </message>
    <message>
        <source>Zoom &amp;Out</source>
        <translation>Zoom a&amp;rrière</translation>
    </message>
    <message>
        <source>&amp;Actual Size (100%)</source>
        <translation>&amp;Taille réelle (100 %)</translation>
    </message>
    <message>
        <source>Zorbix &amp;Help</source>
        <translation>&amp;Aide de Zorbix</translation>
    </message>
    <message>
        <source>&amp;Automatic Colors</source>
        <translation>Couleurs &amp;automatiques</translation>
    </message>
    <message>
        <source>&amp;Light Colors</source>
        <translation>Couleurs &amp;claires</translation>
    </message>
    <message>
        <source>&amp;Dark Colors</source>
        <translation>Couleurs &amp;sombres</translation>
    </message>
    <message>
        <source>&amp;English</source>
        <translation>A&amp;nglais</translation>
    </message>
    <message>
        <source>&amp;German</source>
        <translation>A&amp;llemand</translation>
    </message>
    <message>
        <source>&amp;French</source>
        <translation>&amp;Français</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Rétablir</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Sélection</translation>
    </message>
    <message>
        <source>Shape</source>
        <translation>Forme</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Texte</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Plus</translation>
    </message>
    <message>
        <source>Send Backwards</source>
        <translation>Reculer</translation>
    </message>
    <message>
        <source>Send to Back</source>
        <translation>Mettre à l&apos;arrière-plan</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; does not exist.</source>
        <translation>Le dossier &quot;%1&quot; n’existe pas.</translation>
    </message>
    <message>
        <source>The selected objects could not be added to the favorites.<byte value="xd"/>
<byte value="xd"/>
%1</source>
        <translation>Les objets sélectionnés n&apos;ont pas pu être ajoutés aux favoris.<byte value="xd"/>
<byte value="xd"/>
%1</translation>
    </message>
    <message>
        <source>The language could not be stored in the settings folder. Zorbix keeps its current language at the next start.</source>
        <translation>La langue n&apos;a pas pu être enregistrée dans le dossier des paramètres. Zorbix garde sa langue actuelle au prochain démarrage.</translation>
    </message>
    <message>
        <source>Blur</source>
        <translation>Flouter</translation>
    </message>
    <message>
        <source>Pixelate</source>
        <translation>Pixeliser</translation>
    </message>
    <message>
        <source>Blur a region: drag over the picture (B)</source>
        <translation>Flouter une zone : faites glisser sur l’image (B)</translation>
    </message>
    <message>
        <source>Pixelate a region: drag over the picture (P)</source>
        <translation>Pixeliser une zone : faites glisser sur l’image (P)</translation>
    </message>
    <message numerus="yes">
        <source>%n object selected</source>
        <translation>
            <numerusform>%n objet sélectionné</numerusform>
            <numerusform>%n objets sélectionnés</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n objects selected</source>
        <translation>
            <numerusform>%n objet sélectionné</numerusform>
            <numerusform>%n objets sélectionnés</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;Clear Menu</source>
        <translation>&amp;Effacer la liste</translation>
    </message>
    <message>
        <source>Manage Fa&amp;vorites and Defaults</source>
        <translation>Gérer les fa&amp;voris et les formats par défaut</translation>
    </message>
    <message>
        <source>&amp;User Interface</source>
        <translation>&amp;Interface utilisateur</translation>
    </message>
    <message>
        <source>Copy as &amp;Image</source>
        <translation>Copier en tant qu&apos;&amp;image</translation>
    </message>
    <message>
        <source>Arrang&amp;e</source>
        <translation>Organis&amp;er</translation>
    </message>
    <message>
        <source>Bring to &amp;Front</source>
        <translation>Mettre au &amp;premier plan</translation>
    </message>
    <message>
        <source>Bring For&amp;ward</source>
        <translation>&amp;Avancer</translation>
    </message>
    <message>
        <source>Move Bac&amp;kward</source>
        <translation>&amp;Reculer</translation>
    </message>
    <message>
        <source>Move to &amp;Back</source>
        <translation>&amp;Mettre à l&apos;arrière-plan</translation>
    </message>
    <message>
        <source>Fill &amp;Picture Frame</source>
        <translation>Remplir le cadre de l&apos;&amp;image</translation>
    </message>
    <message>
        <source>Keep w&amp;ithin Frame Borders</source>
        <translation>Garder dans les b&amp;ords du cadre</translation>
    </message>
    <message>
        <source>Align with Frame (&amp;Top)</source>
        <translation>Aligner sur le cadre (&amp;haut)</translation>
    </message>
    <message>
        <source>Align with Frame (&amp;Left)</source>
        <translation>Aligner sur le cadre (&amp;gauche)</translation>
    </message>
    <message>
        <source>Align with Frame (&amp;Right)</source>
        <translation>Aligner sur le cadre (&amp;droite)</translation>
    </message>
    <message>
        <source>Align with Frame (Botto&amp;m)</source>
        <translation>Aligner sur le cadre (&amp;bas)</translation>
    </message>
    <message>
        <source>&amp;Center Selection on Parent</source>
        <translation>&amp;Centrer la sélection sur le parent</translation>
    </message>
    <message>
        <source>Align T&amp;op Borders</source>
        <translation>Aligner les bords &amp;supérieurs</translation>
    </message>
    <message>
        <source>Align L&amp;eft Borders</source>
        <translation>Aligner &amp;les bords gauches</translation>
    </message>
    <message>
        <source>Align Ri&amp;ght Borders</source>
        <translation>Aligner les bords droi&amp;ts</translation>
    </message>
    <message>
        <source>Align Bottom Bor&amp;ders</source>
        <translation>Aligner les bords in&amp;férieurs</translation>
    </message>
    <message>
        <source>Align &amp;Horizontally Centered</source>
        <translation>Centrer hori&amp;zontalement</translation>
    </message>
    <message>
        <source>Align &amp;Vertically Centered</source>
        <translation>Centrer &amp;verticalement</translation>
    </message>
    <message>
        <source>&amp;Sequence</source>
        <translation>Sé&amp;quence</translation>
    </message>
    <message>
        <source>&amp;Horizontal Sequence (No Spaces)</source>
        <translation>Séquence &amp;horizontale (sans espace)</translation>
    </message>
    <message>
        <source>&amp;Vertical Sequence (No Spaces)</source>
        <translation>Séquence &amp;verticale (sans espace)</translation>
    </message>
    <message>
        <source>Hori&amp;zontal Sequence (Space Equally)</source>
        <translation>Séquence hori&amp;zontale (espacement égal)</translation>
    </message>
    <message>
        <source>Ve&amp;rtical Sequence (Space Equally)</source>
        <translation>Séquence ve&amp;rticale (espacement égal)</translation>
    </message>
    <message>
        <source>C&amp;hange Image</source>
        <translation>Changer l&apos;i&amp;mage</translation>
    </message>
    <message>
        <source>Replace Image from &amp;File...</source>
        <translation>Remplacer l&apos;image à partir d&apos;un &amp;fichier...</translation>
    </message>
    <message>
        <source>Replace Image from &amp;Clipboard</source>
        <translation>Remplacer l&apos;image à partir du &amp;presse-papiers</translation>
    </message>
    <message>
        <source>&amp;Physically Resize Image...</source>
        <translation>&amp;Redimensionner physiquement l&apos;image...</translation>
    </message>
    <message>
        <source>Position, &amp;Size and Name...</source>
        <translation>Position, tai&amp;lle et nom...</translation>
    </message>
    <message>
        <source>Ungr&amp;oup</source>
        <translation>&amp;Dissocier</translation>
    </message>
    <message>
        <source>F&amp;lip</source>
        <translation>Reto&amp;urner</translation>
    </message>
    <message>
        <source>&amp;Horizontally</source>
        <translation>&amp;Horizontalement</translation>
    </message>
    <message>
        <source>&amp;Vertically</source>
        <translation>&amp;Verticalement</translation>
    </message>
    <message>
        <source>Com&amp;bine Shapes</source>
        <translation>Com&amp;biner les formes</translation>
    </message>
    <message>
        <source>&amp;Add Shapes</source>
        <translation>&amp;Additionner les formes</translation>
    </message>
    <message>
        <source>&amp;Subtract Shapes</source>
        <translation>&amp;Soustraire les formes</translation>
    </message>
    <message>
        <source>&amp;Intersect Shapes</source>
        <translation>&amp;Intersection des formes</translation>
    </message>
    <message>
        <source>&amp;XOR Combine</source>
        <translation>Combinaison &amp;XOR</translation>
    </message>
    <message>
        <source>Set For&amp;mat as Default</source>
        <translation>Définir le &amp;format par défaut</translation>
    </message>
    <message>
        <source>%1 (recovered)</source>
        <translation>%1 (récupéré)</translation>
    </message>
</context>
<context>
    <name>Tolvex</name>
    <message>
        <source>Zorbix Help</source>
        <translation>Aide de Zorbix</translation>
    </message>
    <message>
        <source>Navigation</source>
        <translation>Navigation</translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation>&amp;Précédent</translation>
    </message>
    <message>
        <source>&amp;Forward</source>
        <translation>&amp;Suivant</translation>
    </message>
    <message>
        <source>&amp;Start Page</source>
        <translation>Page d&apos;&amp;accueil</translation>
    </message>
    <message>
        <source>Search the help</source>
        <translation>Rechercher dans l&apos;aide</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Sommaire</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Recherche</translation>
    </message>
    <message>
        <source>No page holds these words.</source>
        <translation>Aucune page ne contient ces mots.</translation>
    </message>
    <message>
        <source>Cannot open &quot;%1&quot;: %2</source>
        <translation>Impossible d&apos;ouvrir « %1 » : %2</translation>
    </message>
    <message>
        <source>Not a help file.</source>
        <translation>Ce n&apos;est pas un fichier d&apos;aide.</translation>
    </message>
    <message>
        <source>The help file is damaged.</source>
        <translation>Le fichier d&apos;aide est endommagé.</translation>
    </message>
    <message>
        <source>The help file has no index.</source>
        <translation>Le fichier d&apos;aide n&apos;a pas d&apos;index.</translation>
    </message>
    <message>
        <source>The help file has no start page.</source>
        <translation>Le fichier d&apos;aide n&apos;a pas de page d&apos;accueil.</translation>
    </message>
</context>
<context>
    <name>VEKObjects</name>
    <message>
        <source>Presentation title</source>
        <translation>Titre de la présentation</translation>
    </message>
    <message>
        <source>A short description of this file. When you share it on social media sites, this text will describe the link.</source>
        <translation>Une courte description de ce fichier. Quand vous le partagez sur les réseaux sociaux, ce texte décrit le lien.</translation>
    </message>
    <message>
        <source>Placeholder<byte value="xd"/>
Double-click to select picture<byte value="xd"/>
(or delete if not needed)</source>
        <translation>Espace réservé</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Slide %d</source>
        <translation>Diapo %d</translation>
    </message>
    <message>
        <source>The SVG document cannot be read.</source>
        <translation>Le document SVG ne peut pas être lu.</translation>
    </message>
</context>
<context>
    <name>VEKReader</name>
    <message>
        <source>Slide1</source>
        <translation>Diapo1</translation>
    </message>
    <message>
        <source>Some parts of the file could not be read and were left out:</source>
        <translation>Certaines parties du fichier n’ont pas pu être lues et ont été omises :</translation>
    </message>
    <message>
        <source>The file was damaged and has been repaired where it could be:</source>
        <translation>Le fichier était endommagé et a été réparé là où c&apos;était possible :</translation>
    </message>
    <message>
        <source>missing from the file</source>
        <translation>absent du fichier</translation>
    </message>
    <message>
        <source>The drawing in this file was damaged: the objects before the damage were read, the rest is lost.</source>
        <translation>Le dessin de ce fichier était endommagé : les objets situés avant le dommage ont été lus, le reste est perdu.</translation>
    </message>
    <message>
        <source>The drawing in this file was damaged; it was read as far as it goes: check it before you save.</source>
        <translation>Le dessin de ce fichier était endommagé ; il a été lu aussi loin que possible : vérifiez-le avant d&apos;enregistrer.</translation>
    </message>
</context>
<context>
    <name>WebFetch</name>
    <message>
        <source>Only http and https addresses are loaded: %1</source>
        <translation>Seules les adresses http et https sont chargées : %1</translation>
    </message>
    <message>
        <source>The server did not answer in time.</source>
        <translation>Le serveur n&apos;a pas répondu à temps.</translation>
    </message>
    <message>
        <source>The answer is larger than %1 bytes.</source>
        <translation>La réponse dépasse %1 octets.</translation>
    </message>
    <message>
        <source>Too many redirects.</source>
        <translation>Trop de redirections.</translation>
    </message>
    <message>
        <source>The information is no XML document (%1).</source>
        <translation>Les informations ne sont pas un document XML (%1).</translation>
    </message>
</context>
<context>
    <name>XmlHelpers</name>
    <message>
        <source>The XML document is not well-formed (%1 at byte %2).</source>
        <translation>Le document XML n&apos;est pas bien formé (%1 à l&apos;octet %2).</translation>
    </message>
    <message>
        <source>The XML document holds no element.</source>
        <translation>Le document XML ne contient aucun élément.</translation>
    </message>
    <message>
        <source>The XML document has more than one root element.</source>
        <translation>Le document XML a plus d&apos;un élément racine.</translation>
    </message>
    <message>
        <source>The XML document has more than %1 elements.</source>
        <translation>Le document XML contient plus de %1 éléments.</translation>
    </message>
    <message>
        <source>The XML document nests deeper than %1 levels.</source>
        <translation>Le document XML est imbriqué sur plus de %1 niveaux.</translation>
    </message>
</context>
<context>
    <name>Zip</name>
    <message>
        <source>Invalid zip file: %1</source>
        <translation>Fichier zip non valide : %1</translation>
    </message>
    <message>
        <source>Not a zip archive</source>
        <translation>Ce n&apos;est pas une archive zip</translation>
    </message>
    <message>
        <source>Entry %1 cannot be read</source>
        <translation>L&apos;entrée %1 ne peut pas être lue</translation>
    </message>
    <message>
        <source>Read error</source>
        <translation>Erreur de lecture</translation>
    </message>
    <message>
        <source>Error writing zip file: %1</source>
        <translation>Erreur lors de l&apos;écriture du fichier zip : %1</translation>
    </message>
    <message>
        <source>Invalid zip file mode</source>
        <translation>Mode de fichier zip non valide</translation>
    </message>
    <message>
        <source>Zip file is not open for reading</source>
        <translation>Le fichier zip n&apos;est pas ouvert en lecture</translation>
    </message>
    <message>
        <source>Zip file is not open for writing</source>
        <translation>Le fichier zip n&apos;est pas ouvert en écriture</translation>
    </message>
    <message>
        <source>Zip entry index %1 out of range</source>
        <translation>Index d&apos;entrée zip %1 hors limites</translation>
    </message>
    <message>
        <source>File &quot;%1&quot; not found in zip file</source>
        <translation>Fichier « %1 » introuvable dans le fichier zip</translation>
    </message>
    <message>
        <source>Duplicate name in zip file: &quot;%1&quot;</source>
        <translation>Nom en double dans le fichier zip : « %1 »</translation>
    </message>
    <message>
        <source>Too many central directories</source>
        <translation>Trop de répertoires centraux</translation>
    </message>
    <message>
        <source>Entries overlap</source>
        <translation>Les entrées se chevauchent</translation>
    </message>
    <message>
        <source>Inconsistent central directory</source>
        <translation>Répertoire central incohérent</translation>
    </message>
    <message>
        <source>The entry is cut short</source>
        <translation>L’entrée est tronquée</translation>
    </message>
    <message>
        <source>%1 GiB</source>
        <translation>%1 Gio</translation>
    </message>
    <message>
        <source>%1 MiB</source>
        <translation>%1 Mio</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 octets</translation>
    </message>
    <message>
        <source>Error reading zip file: &quot;%1&quot; holds %2, more than the limit of %3 for one entry</source>
        <translation>Erreur de lecture du fichier zip : « %1 » contient %2, plus que la limite de %3 pour une entrée</translation>
    </message>
    <message>
        <source>Error reading zip file: reading &quot;%1&quot; would take the file past the limit of %2 for all its entries</source>
        <translation>Erreur de lecture du fichier zip : lire « %1 » dépasserait la limite de %2 pour l&apos;ensemble de ses entrées</translation>
    </message>
    <message>
        <source>%1 (its directory record was damaged; read from its local header)</source>
        <translation>%1 (son entrée de répertoire était endommagée ; lu depuis son en-tête local)</translation>
    </message>
</context>
</TS>
