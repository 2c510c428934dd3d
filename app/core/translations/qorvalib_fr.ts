<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>ArtisticLayerUIClass</name>
    <message>
        <source>Background</source>
        <translation>Arrière-plan</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacité</translation>
    </message>
    <message>
        <source>Transition</source>
        <translation>Transition</translation>
    </message>
</context>
<context>
    <name>ColorDialog</name>
    <message>
        <source>Select Color</source>
        <translation>Sélectionner une couleur</translation>
    </message>
</context>
<context>
    <name>CombinerUIClass</name>
    <message>
        <source>General</source>
        <translation>Général</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Mode de fusion</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacité</translation>
    </message>
    <message>
        <source>Channels</source>
        <translation>Couches</translation>
    </message>
    <message>
        <source>C</source>
        <translation>C</translation>
    </message>
    <message>
        <source>M</source>
        <translation>M</translation>
    </message>
    <message>
        <source>I</source>
        <translation>I</translation>
    </message>
    <message>
        <source>K</source>
        <translation>K</translation>
    </message>
    <message>
        <source>Blend If</source>
        <translation>Fusion conditionnelle</translation>
    </message>
    <message>
        <source>This Layer</source>
        <translation>Ce calque</translation>
    </message>
    <message>
        <source>255 / 255</source>
        <translation>255 / 255</translation>
    </message>
    <message>
        <source>Underlying Layer</source>
        <translation>Calque sous-jacent</translation>
    </message>
</context>
<context>
    <name>Combiners</name>
    <message>
        <source>Pass Through</source>
        <translation>Transfert</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Dissolve</source>
        <translation>Fondu</translation>
    </message>
    <message>
        <source>Darken</source>
        <translation>Obscurcir</translation>
    </message>
    <message>
        <source>Multiply</source>
        <translation>Produit</translation>
    </message>
    <message>
        <source>Color Burn</source>
        <translation>Densité couleur +</translation>
    </message>
    <message>
        <source>Lighten</source>
        <translation>Éclaircir</translation>
    </message>
    <message>
        <source>Screen</source>
        <translation>Superposition</translation>
    </message>
    <message>
        <source>Color Dodge</source>
        <translation>Densité couleur -</translation>
    </message>
    <message>
        <source>Linear Dodge</source>
        <translation>Densité linéaire -</translation>
    </message>
    <message>
        <source>Overlay</source>
        <translation>Incrustation</translation>
    </message>
    <message>
        <source>Soft Light</source>
        <translation>Lumière tamisée</translation>
    </message>
    <message>
        <source>Hard Light</source>
        <translation>Lumière crue</translation>
    </message>
    <message>
        <source>Difference</source>
        <translation>Différence</translation>
    </message>
    <message>
        <source>Exclusion</source>
        <translation>Exclusion</translation>
    </message>
    <message>
        <source>Subtract</source>
        <translation>Soustraction</translation>
    </message>
    <message>
        <source>Divide</source>
        <translation>Division</translation>
    </message>
</context>
<context>
    <name>CommonText</name>
    <message>
        <source>Load image from file</source>
        <translation>Ouvrir une image</translation>
    </message>
    <message>
        <source>HINT_LoadImage</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Ouvrir une image&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Le bouton ouvre une image à traiter.  Un clic droit sur le bouton affiche les fichiers récents.&lt;br&gt;Vous pouvez aussi faire glisser l’image dans l’espace de travail du programme.</translation>
    </message>
    <message>
        <source>Save result image into file</source>
        <translation>Enregistrer l’image sous</translation>
    </message>
    <message>
        <source>HINT_SaveImage</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt; Enregistrer l’image sous &lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt; Le bouton ouvre la boîte de dialogue &lt;b&gt;Enregistrer sous&lt;/b&gt; pour enregistrer l’image traitée.</translation>
    </message>
    <message>
        <source>Print result image on printer</source>
        <translation>Imprimer</translation>
    </message>
    <message>
        <source>HINT_Print</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt; Imprimer &lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Le bouton ouvre la boîte de dialogue &lt;b&gt;Imprimer&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>HINT_Help</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Aide&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Les fichiers d’aide sont copiés sur votre ordinateur lors de l’installation du programme.&lt;br&gt; Ce bouton ouvre l’aide du programme.  Raccourci : &lt;b&gt;F1&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>About the program</source>
        <translation>À propos du programme</translation>
    </message>
    <message>
        <source>HINT_Info</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;À propos du programme&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Le bouton ouvre la fenêtre &lt;b&gt;À propos&lt;/b&gt; avec la version du programme, la mention de copyright et les coordonnées de l’éditeur.</translation>
    </message>
    <message>
        <source>Apply the result to the image</source>
        <translation>Appliquer</translation>
    </message>
    <message>
        <source>HINT_Apply</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Appliquer&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Le bouton applique le résultat à l’image et ferme le module.</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Préférences</translation>
    </message>
    <message>
        <source>BTN_OPTION_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Préférences &lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt; Le bouton ouvre la boîte de dialogue &lt;b&gt;Préférences&lt;/b&gt; pour modifier les options du programme. </translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Exécuter</translation>
    </message>
    <message>
        <source>HINT_Run</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Exécuter &lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt; Le bouton lance le traitement de l’image avec les réglages actuels. &lt;br&gt; Si vous modifiez ensuite des paramètres, cliquez de nouveau sur le bouton pour traiter l’image avec les nouveaux réglages.</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>BTN_UNDO_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Annuler&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Le bouton annule la dernière opération. Vous pouvez annuler plusieurs opérations à la suite.</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Rétablir</translation>
    </message>
    <message>
        <source>BTN_REDO_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Rétablir&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Le bouton rétablit la dernière opération annulée. Vous pouvez rétablir plusieurs opérations à la suite. </translation>
    </message>
    <message>
        <source>Batch processing</source>
        <translation>Traitement par lots</translation>
    </message>
    <message>
        <source>BTN_BATCH_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Traitement par lots&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Le bouton ouvre la boîte de dialogue &lt;b&gt;Traitement par lots&lt;/b&gt; pour traiter automatiquement une série d’images.</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Partager</translation>
    </message>
    <message>
        <source>BTN_SHARE_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Partager&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Le bouton permet de publier des photos du programme sur les réseaux sociaux.</translation>
    </message>
</context>
<context>
    <name>Effects</name>
    <message>
        <source>Color Overlay</source>
        <translation>Incrustation couleur</translation>
    </message>
    <message>
        <source>Drop Shadow</source>
        <translation>Ombre portée</translation>
    </message>
    <message>
        <source>Inner Shadow</source>
        <translation>Ombre interne</translation>
    </message>
    <message>
        <source>Outer Glow</source>
        <translation>Lueur externe</translation>
    </message>
    <message>
        <source>Inner Glow</source>
        <translation>Lueur interne</translation>
    </message>
    <message>
        <source>Satin</source>
        <translation>Satin</translation>
    </message>
    <message>
        <source>Color Stroke</source>
        <translation>Contour couleur</translation>
    </message>
    <message>
        <source>Perspective Shadow</source>
        <translation>Ombre en perspective</translation>
    </message>
    <message>
        <source>Emboss</source>
        <translation>Estampage</translation>
    </message>
    <message>
        <source>Bevel</source>
        <translation>Biseau</translation>
    </message>
    <message>
        <source>Scarf</source>
        <translation>Estampage du contour</translation>
    </message>
</context>
<context>
    <name>FileFormat</name>
    <message>
        <source>Image types</source>
        <translation>Types d’image</translation>
    </message>
    <message>
        <source>Show Options</source>
        <translation>Afficher les options</translation>
    </message>
    <message>
        <source>Select file to open</source>
        <translation>Choisir le fichier à ouvrir</translation>
    </message>
    <message>
        <source>Select one or more files to open</source>
        <translation>Choisir les fichiers à ouvrir</translation>
    </message>
    <message>
        <source>Hide Options</source>
        <translation>Masquer les options</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>Enregistrer sous</translation>
    </message>
    <message>
        <source>Sort Ascending</source>
        <translation>Croissant</translation>
    </message>
    <message>
        <source>Sort Descending</source>
        <translation>Décroissant</translation>
    </message>
    <message>
        <source>LookIn</source>
        <translation>Dans le dossier :</translation>
    </message>
    <message>
        <source>Directory</source>
        <translation>Dossier</translation>
    </message>
    <message>
        <source>FileName</source>
        <translation>Nom du fichier</translation>
    </message>
    <message>
        <source>FileType</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>AcceptSave</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>AcceptOpen</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Reject</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation>&amp;Renommer</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Supprimer</translation>
    </message>
    <message>
        <source>Show &amp;hidden files</source>
        <translation>Afficher les fichiers &amp;cachés</translation>
    </message>
    <message>
        <source>&amp;New Folder</source>
        <translation>&amp;Nouveau dossier</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Trier</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparence</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profil</translation>
    </message>
    <message>
        <source>EXIF/IPTC</source>
        <translation>Exif/IPTC</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>Calques</translation>
    </message>
    <message>
        <source>Color Space</source>
        <translation>Espace colorimétrique</translation>
    </message>
    <message>
        <source>Bit Depth</source>
        <translation>Profondeur</translation>
    </message>
    <message>
        <source>Qorva Info</source>
        <translation>Données propres à Larkfen (calques de texte, styles de calque, repères)</translation>
    </message>
    <message>
        <source>Attention! Lost data:</source>
        <translation>Attention ! Données perdues :</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 existe déjà. Voulez-vous le remplacer ?</translation>
    </message>
    <message>
        <source>%1
File not found.
Please verify the correct file name was given.</source>
        <translation>%1
Fichier introuvable.
Vérifiez que le nom de fichier indiqué est correct.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Seek error!</source>
        <translation>Erreur de positionnement !</translation>
    </message>
    <message>
        <source>Damaged file!</source>
        <translation>Fichier endommagé !</translation>
    </message>
    <message>
        <source>Read error!</source>
        <translation>Erreur de lecture !</translation>
    </message>
    <message>
        <source>Unsupported compression: %1</source>
        <translation>Compression non prise en charge : %1</translation>
    </message>
    <message>
        <source>Unsupported color space!</source>
        <translation>Espace colorimétrique non pris en charge !</translation>
    </message>
    <message>
        <source>Can not open file</source>
        <translation>Impossible d’ouvrir le fichier</translation>
    </message>
    <message>
        <source>Unsupported bit depth!</source>
        <translation>Profondeur non prise en charge !</translation>
    </message>
    <message>
        <source>Bad File Format</source>
        <translation>Format de fichier incorrect</translation>
    </message>
    <message>
        <source>Unknown exception</source>
        <translation>Exception inconnue</translation>
    </message>
    <message>
        <source>Canceled by user</source>
        <translation>Annulé par l’utilisateur</translation>
    </message>
    <message>
        <source>Can not create DngFileStruct!</source>
        <translation>Impossible de créer DngFileStruct !</translation>
    </message>
    <message>
        <source>File is sequential!</source>
        <translation>Le fichier est séquentiel !</translation>
    </message>
    <message>
        <source>Can not create JpegFileStruct!</source>
        <translation>Impossible de créer JpegFileStruct !</translation>
    </message>
    <message>
        <source>Write error!</source>
        <translation>Erreur d’écriture !</translation>
    </message>
    <message>
        <source>Profile is too large!</source>
        <translation>Le profil est trop volumineux !</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Gray </source>
        <translation>Niveaux de gris </translation>
    </message>
    <message>
        <source>CMYK </source>
        <translation>CMJN </translation>
    </message>
    <message>
        <source>CIE Lab </source>
        <translation>CIE Lab </translation>
    </message>
    <message>
        <source>RGB </source>
        <translation>RVB </translation>
    </message>
    <message>
        <source> (Alpha)</source>
        <translation> (Alpha)</translation>
    </message>
    <message>
        <source>Palette </source>
        <translation>Palette </translation>
    </message>
    <message>
        <source>Unknown profile compression method!</source>
        <translation>Méthode de compression du profil inconnue !</translation>
    </message>
    <message>
        <source>CRC error!</source>
        <translation>Erreur CRC !</translation>
    </message>
    <message>
        <source>Missing &apos;IDAT&apos; chunk!</source>
        <translation>Bloc « IDAT » manquant !</translation>
    </message>
    <message>
        <source>Missing &apos;IEND&apos; chunk!</source>
        <translation>Bloc « IEND » manquant !</translation>
    </message>
    <message>
        <source>Invalid bit depth!</source>
        <translation>Profondeur de couleur incorrecte !</translation>
    </message>
    <message>
        <source>Image width is zero!</source>
        <translation>La largeur de l’image est nulle !</translation>
    </message>
    <message>
        <source>Image height is zero!</source>
        <translation>La hauteur de l’image est nulle !</translation>
    </message>
    <message>
        <source>Invalid color type!</source>
        <translation>Type de couleur incorrect !</translation>
    </message>
    <message>
        <source>Unknown compression method!</source>
        <translation>Méthode de compression inconnue !</translation>
    </message>
    <message>
        <source>Unknown filter method!</source>
        <translation>Méthode de filtrage inconnue !</translation>
    </message>
    <message>
        <source>Unknown interlace method!</source>
        <translation>Méthode d’entrelacement inconnue !</translation>
    </message>
    <message>
        <source>Invalid palette size!</source>
        <translation>Taille de palette incorrecte !</translation>
    </message>
    <message>
        <source>Read Error</source>
        <translation>Erreur de lecture</translation>
    </message>
    <message>
        <source>Can not create PsdFileStruct!</source>
        <translation>Impossible de créer PsdFileStruct !</translation>
    </message>
    <message>
        <source>Bad TIFF tag!</source>
        <translation>Balise TIFF incorrecte !</translation>
    </message>
    <message>
        <source>Can not create CrwFileStruct!</source>
        <translation>Impossible de créer CrwFileStruct !</translation>
    </message>
    <message>
        <source>Can not create Cr2FileStruct!</source>
        <translation>Impossible de créer Cr2FileStruct !</translation>
    </message>
    <message>
        <source>Can not create KdcFileStruct!</source>
        <translation>Impossible de créer KdcFileStruct !</translation>
    </message>
    <message>
        <source>Can not create MosFileStruct!</source>
        <translation>Impossible de créer MosFileStruct !</translation>
    </message>
    <message>
        <source>Bad tag!</source>
        <translation>Balise incorrecte !</translation>
    </message>
    <message>
        <source>Can not create RafFileStruct!</source>
        <translation>Impossible de créer RafFileStruct !</translation>
    </message>
    <message>
        <source>Unsupported camera raw format</source>
        <translation>Format raw non pris en charge</translation>
    </message>
    <message>
        <source>Can not create Rw2FileStruct!</source>
        <translation>Impossible de créer Rw2FileStruct !</translation>
    </message>
    <message>
        <source>Can not create SrwFileStruct!</source>
        <translation>Impossible de créer SrwFileStruct !</translation>
    </message>
    <message>
        <source>Unsupported operation</source>
        <translation>Opération non prise en charge</translation>
    </message>
    <message>
        <source>Can not create TiffFileStruct!</source>
        <translation>Impossible de créer TiffFileStruct !</translation>
    </message>
    <message>
        <source>The file is damaged: only part of the image could be read, the rest is left empty.</source>
        <translation>Le fichier est endommagé : seule une partie de l&apos;image a pu être lue, le reste est laissé vide.</translation>
    </message>
    <message>
        <source>The primaries and white point of the file are not a colour space: the image is shown in the standard colours.</source>
        <translation>Les primaires et le point blanc du fichier ne forment pas un espace colorimétrique : l&apos;image est affichée dans les couleurs standard.</translation>
    </message>
    <message>
        <source>The file is damaged: its layers are whole, but the merged image stored after them is missing.</source>
        <translation>Le fichier est endommagé : ses calques sont complets, mais l&apos;image fusionnée enregistrée après eux manque.</translation>
    </message>
    <message>
        <source>Pages of another size than the image were not opened: %1</source>
        <translation>Les pages d&apos;une autre taille que l&apos;image n&apos;ont pas été ouvertes : %1</translation>
    </message>
    <message>
        <source>Pages past the most one file may open were not opened: %1</source>
        <translation>Les pages au-delà de ce qu&apos;un fichier peut ouvrir n&apos;ont pas été ouvertes : %1</translation>
    </message>
    <message>
        <source>The picture is too large to open!</source>
        <translation>L&apos;image est trop grande pour être ouverte !</translation>
    </message>
    <message>
        <source>XMP packets that could not be read were left out: %1.</source>
        <translation>Paquets XMP illisibles omis : %1.</translation>
    </message>
    <message>
        <source>Comments past the first %1 were left out: %2.</source>
        <translation>Commentaires au-delà des %1 premiers omis : %2.</translation>
    </message>
    <message>
        <source>Camera maker&apos;s notes</source>
        <translation>Notes du fabricant de l&apos;appareil photo</translation>
    </message>
    <message>
        <source>Unsupported EXIF tags</source>
        <translation>Balises EXIF non prises en charge</translation>
    </message>
    <message>
        <source>Unsupported EXIF tags (%1)</source>
        <translation>Balises EXIF non prises en charge (%1)</translation>
    </message>
    <message>
        <source>%1 and %2 more</source>
        <translation>%1 et %2 autres</translation>
    </message>
    <message>
        <source>XMP data</source>
        <translation>Données XMP</translation>
    </message>
    <message>
        <source>EXIF values too long for the file</source>
        <translation>Valeurs EXIF trop longues pour le fichier</translation>
    </message>
    <message>
        <source>Parts of the file</source>
        <translation>Parties du fichier</translation>
    </message>
    <message>
        <source>Parts of the file (%1)</source>
        <translation>Parties du fichier (%1)</translation>
    </message>
    <message>
        <source>motion photo video</source>
        <translation>vidéo de la photo animée</translation>
    </message>
    <message>
        <source>web export segment</source>
        <translation>segment d&apos;export web</translation>
    </message>
    <message>
        <source>HDR gain map</source>
        <translation>carte de gain HDR</translation>
    </message>
    <message>
        <source>further images</source>
        <translation>autres images</translation>
    </message>
    <message>
        <source>phone maker&apos;s trailer</source>
        <translation>données finales du fabricant du téléphone</translation>
    </message>
    <message>
        <source>data after the picture</source>
        <translation>données après l&apos;image</translation>
    </message>
    <message>
        <source>metadata of the other pages</source>
        <translation>métadonnées des autres pages</translation>
    </message>
    <message>
        <source>metadata of the sub-images</source>
        <translation>métadonnées des sous-images</translation>
    </message>
    <message>
        <source>version info</source>
        <translation>informations de version</translation>
    </message>
    <message>
        <source>JPEG quality</source>
        <translation>qualité JPEG</translation>
    </message>
    <message>
        <source>layer ID seed</source>
        <translation>valeur initiale des ID de calque</translation>
    </message>
    <message>
        <source>print settings</source>
        <translation>paramètres d’impression</translation>
    </message>
    <message>
        <source>guides</source>
        <translation>repères</translation>
    </message>
    <message>
        <source>global light angle</source>
        <translation>angle de l’éclairage global</translation>
    </message>
    <message>
        <source>pixel aspect ratio</source>
        <translation>format des pixels</translation>
    </message>
    <message>
        <source>slices</source>
        <translation>tranches</translation>
    </message>
    <message>
        <source>paths</source>
        <translation>tracés</translation>
    </message>
    <message>
        <source>copyright flag</source>
        <translation>indicateur de copyright</translation>
    </message>
    <message>
        <source>other image resources</source>
        <translation>autres ressources d’image</translation>
    </message>
    <message>
        <source>unreadable value %1</source>
        <translation>valeur illisible %1</translation>
    </message>
    <message>
        <source>The file &apos;%1&apos; was not found. It may have been moved, renamed or deleted.</source>
        <translation>Le fichier « %1 » est introuvable. Il a peut-être été déplacé, renommé ou supprimé.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is a folder, not a picture file.</source>
        <translation>« %1 » est un dossier, pas un fichier image.</translation>
    </message>
    <message>
        <source>You are not allowed to read the file &apos;%1&apos;.</source>
        <translation>Vous n&apos;avez pas le droit de lire le fichier « %1 ».</translation>
    </message>
    <message>
        <source>The file &apos;%1&apos; is empty (0 bytes), so there is no picture in it. It may have been copied or downloaded incompletely.</source>
        <translation>Le fichier « %1 » est vide (0 octet) : il ne contient aucune image. Il a peut-être été copié ou téléchargé de façon incomplète.</translation>
    </message>
    <message>
        <source>The file &apos;%1&apos; is not a picture in a format this program can open, or it is damaged. Its name may not match what it contains.</source>
        <translation>Le fichier « %1 » n&apos;est pas une image dans un format que ce programme peut ouvrir, ou il est endommagé. Son nom ne correspond peut-être pas à son contenu.</translation>
    </message>
    <message>
        <source>The file &apos;%1&apos; could not be opened.</source>
        <translation>Impossible d&apos;ouvrir le fichier « %1 ».</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is a file, not a folder, so &apos;%2&apos; cannot be saved there. Choose another folder.</source>
        <translation>« %1 » est un fichier, pas un dossier : « %2 » ne peut donc pas y être enregistré. Choisissez un autre dossier.</translation>
    </message>
    <message>
        <source>The folder &apos;%1&apos; does not exist, so &apos;%2&apos; cannot be saved there. Choose another folder.</source>
        <translation>Le dossier « %1 » n&apos;existe pas : « %2 » ne peut donc pas y être enregistré. Choisissez un autre dossier.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is a folder. Choose another name for the picture.</source>
        <translation>« %1 » est un dossier. Choisissez un autre nom pour l&apos;image.</translation>
    </message>
    <message>
        <source>The folder &apos;%1&apos; is on a disk that can only be read, so &apos;%2&apos; cannot be saved there. Choose another folder.</source>
        <translation>Le dossier « %1 » se trouve sur un disque en lecture seule : « %2 » ne peut donc pas y être enregistré. Choisissez un autre dossier.</translation>
    </message>
    <message>
        <source>You are not allowed to write in the folder &apos;%1&apos;, so &apos;%2&apos; cannot be saved there. Choose another folder, such as one in your home folder.</source>
        <translation>Vous n&apos;avez pas le droit d&apos;écrire dans le dossier « %1 » : « %2 » ne peut donc pas y être enregistré. Choisissez un autre dossier, par exemple dans votre dossier personnel.</translation>
    </message>
    <message>
        <source>There is no room left on the disk of the folder &apos;%1&apos; for &apos;%2&apos;. Make room or choose another disk.</source>
        <translation>Il ne reste plus de place sur le disque du dossier « %1 » pour « %2 ». Libérez de l&apos;espace ou choisissez un autre disque.</translation>
    </message>
    <message>
        <source>&apos;%2&apos; could not be saved in the folder &apos;%1&apos;. Check that you may write there and that the disk has room, or choose another folder.</source>
        <translation>Impossible d&apos;enregistrer « %2 » dans le dossier « %1 ». Vérifiez que vous pouvez y écrire et que le disque a de la place, ou choisissez un autre dossier.</translation>
    </message>
    <message>
        <source>The picture was not saved: the folder chosen is a file.</source>
        <translation>L’image n’a pas été enregistrée : le dossier choisi est un fichier.</translation>
    </message>
    <message>
        <source>The picture was not saved: its folder does not exist.</source>
        <translation>L’image n’a pas été enregistrée : son dossier n’existe pas.</translation>
    </message>
    <message>
        <source>The picture was not saved: a folder has its name.</source>
        <translation>L’image n’a pas été enregistrée : un dossier porte son nom.</translation>
    </message>
    <message>
        <source>The picture was not saved: the disk can only be read.</source>
        <translation>L’image n’a pas été enregistrée : le disque est en lecture seule.</translation>
    </message>
    <message>
        <source>The picture was not saved: you may not write in its folder.</source>
        <translation>L’image n’a pas été enregistrée : vous n’avez pas le droit d’écrire dans son dossier.</translation>
    </message>
    <message>
        <source>The picture was not saved: the disk is full.</source>
        <translation>L’image n’a pas été enregistrée : le disque est plein.</translation>
    </message>
    <message>
        <source>The picture was not saved.</source>
        <translation>L’image n’a pas été enregistrée.</translation>
    </message>
    <message>
        <source>Comments</source>
        <translation>Commentaires</translation>
    </message>
    <message>
        <source>Too many tags in a TIFF directory!</source>
        <translation>Trop de balises dans un répertoire TIFF !</translation>
    </message>
</context>
<context>
    <name>ImageWindow</name>
    <message>
        <source>After</source>
        <translation>Après</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Avant</translation>
    </message>
</context>
<context>
    <name>MacMenu</name>
    <message>
        <source>%1 home page...</source>
        <translation>Aller à la page d’accueil de %1</translation>
    </message>
</context>
<context>
    <name>ParamClass</name>
    <message>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
</context>
<context>
    <name>PowerParamClass</name>
    <message>
        <source>PowerParam</source>
        <translation>PowerParam</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
</context>
<context>
    <name>QFileDialog</name>
    <message>
        <source>New Folder</source>
        <translation>Nouveau dossier</translation>
    </message>
</context>
<context>
    <name>QFileSystemModel</name>
    <message>
        <source>%1 TB</source>
        <translation>%1 To</translation>
    </message>
    <message>
        <source>%1 GB</source>
        <translation>%1 Go</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 Mo</translation>
    </message>
    <message>
        <source>%1 KB</source>
        <translation>%1 Ko</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 octets</translation>
    </message>
</context>
<context>
    <name>Qorva::DataView::Navigator</name>
    <message>
        <source>Fit image</source>
        <translation>Adapter l’image</translation>
    </message>
    <message>
        <source>NAVIGATOR_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Navigation&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt; Ici, vous vous déplacez dans l’image et changez son échelle. Le cadre montre la partie de l’image visible dans la fenêtre d’image.  Faites glisser le cadre pour afficher d’autres parties. Utilisez le curseur ou les boutons &lt;b&gt;+&lt;/b&gt; et &lt;b&gt;-&lt;/b&gt; pour changer l’échelle. Le menu déroulant propose des facteurs courants.</translation>
    </message>
    <message>
        <source>Navigator</source>
        <translation>Navigation</translation>
    </message>
    <message>
        <source>Scaling</source>
        <translation>Échelle</translation>
    </message>
    <message>
        <source>Reduce Scale</source>
        <translation>Réduire</translation>
    </message>
    <message>
        <source>Increase Scale</source>
        <translation>Agrandir</translation>
    </message>
</context>
<context>
    <name>Qorva::GPU::FastViewport</name>
    <message>
        <source>
Please send the log file &quot;QORVA.log&quot; by e-mail to %1.
</source>
        <translation>
Veuillez envoyer le fichier journal « QORVA.log » par e-mail à %1.
</translation>
    </message>
    <message>
        <source>No graphic 3d accelerator has been found.
</source>
        <translation>Aucun accélérateur graphique 3D n’a été trouvé.
</translation>
    </message>
    <message>
        <source>Can&apos;t initialize hardware accelerator:
</source>
        <translation>Impossible d’initialiser l’accélérateur matériel :
</translation>
    </message>
    <message>
        <source>Videocard &lt;%1&gt; not supported required caps:
</source>
        <translation>La carte graphique &lt;%1&gt; ne dispose pas des capacités requises :
</translation>
    </message>
    <message>
        <source> Too small texture size: %1x%1
</source>
        <translation> Taille de texture trop petite : %1x%1
</translation>
    </message>
    <message>
        <source> Not enough blend stages: %1
</source>
        <translation> Pas assez d’étages de fusion : %1
</translation>
    </message>
    <message>
        <source> Not supported texture format: %1
</source>
        <translation> Format de texture non pris en charge : %1
</translation>
    </message>
</context>
<context>
    <name>QorvaFileDialogClass</name>
    <message>
        <source>Back</source>
        <translation>Précédent</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Suivant</translation>
    </message>
    <message>
        <source>Parent Directory</source>
        <translation>Dossier parent</translation>
    </message>
    <message>
        <source>Create New Folder</source>
        <translation>Nouveau dossier</translation>
    </message>
    <message>
        <source>List View</source>
        <translation>Liste</translation>
    </message>
    <message>
        <source>Detail View</source>
        <translation>Détails</translation>
    </message>
    <message>
        <source>Thumbnails View</source>
        <translation>Vignettes</translation>
    </message>
    <message>
        <source>Show options</source>
        <translation>Afficher les options</translation>
    </message>
</context>
<context>
    <name>QorvaFileSystemModel</name>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Kind</source>
        <comment>Match OS X Finder</comment>
        <translation>Type</translation>
    </message>
    <message>
        <source>Date Modified</source>
        <translation>Date de modification</translation>
    </message>
    <message>
        <source>Image Properties</source>
        <translation>Propriétés de l’image</translation>
    </message>
</context>
<context>
    <name>QorvaParamClass</name>
    <message>
        <source>QorvaParam</source>
        <translation>QorvaParam</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
</context>
<context>
    <name>QuitDialog</name>
    <message>
        <source>Attention</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>&amp;Don&apos;t save</source>
        <translation>&amp;Ne pas enregistrer</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Enregistrer</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>Do you want to save the changes?</source>
        <translation>Voulez-vous enregistrer les modifications ?</translation>
    </message>
    <message>
        <source>Do you want to save the changes to %1?</source>
        <translation>Voulez-vous enregistrer les modifications de %1 ?</translation>
    </message>
</context>
<context>
    <name>Rulers</name>
    <message>
        <source>Pixels</source>
        <translation>Pixels</translation>
    </message>
    <message>
        <source>Inches</source>
        <translation>Pouces</translation>
    </message>
    <message>
        <source>Centimeters</source>
        <translation>Centimètres</translation>
    </message>
    <message>
        <source>Millimeters</source>
        <translation>Millimètres</translation>
    </message>
    <message>
        <source>Points</source>
        <translation>Points</translation>
    </message>
    <message>
        <source>Picas</source>
        <translation>Picas</translation>
    </message>
    <message>
        <source>Percent</source>
        <translation>Pourcentage</translation>
    </message>
</context>
<context>
    <name>SaveOptionsBMPClass</name>
    <message>
        <source>SaveOptionsBMP</source>
        <translation>SaveOptionsBMP</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>*</source>
        <translation>*</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparence</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profil</translation>
    </message>
    <message>
        <source>Compress (RLE)</source>
        <translation>Compresser (RLE)</translation>
    </message>
    <message>
        <source>Flip row order</source>
        <translation>Inverser l’ordre des lignes</translation>
    </message>
</context>
<context>
    <name>SaveOptionsHDRClass</name>
    <message>
        <source>SaveOptionsHDR</source>
        <translation>SaveOptionsHDR</translation>
    </message>
</context>
<context>
    <name>SaveOptionsJpegClass</name>
    <message>
        <source>SaveOptionsJpeg</source>
        <translation>SaveOptionsJpeg</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>*</source>
        <translation>*</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profil</translation>
    </message>
    <message>
        <source>Exif / IPTC</source>
        <translation>Exif / IPTC</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Qualité</translation>
    </message>
</context>
<context>
    <name>SaveOptionsPNGClass</name>
    <message>
        <source>SaveOptionsPNG</source>
        <translation>SaveOptionsPNG</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>*</source>
        <translation>*</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparence</translation>
    </message>
    <message>
        <source>Interlaced</source>
        <translation>Entrelacé</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profil</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Résolution</translation>
    </message>
    <message>
        <source>Compression</source>
        <translation>Compression</translation>
    </message>
</context>
<context>
    <name>SaveOptionsPSDClass</name>
    <message>
        <source>SaveOptionsPSD</source>
        <translation>SaveOptionsPSD</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>*</source>
        <translation>*</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparence</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profil</translation>
    </message>
    <message>
        <source>Exif/IPTC</source>
        <translation>Exif/IPTC</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>Calques</translation>
    </message>
</context>
<context>
    <name>SaveOptionsQorvaClass</name>
    <message>
        <source>SaveOptionsQorva</source>
        <translation>SaveOptionsQorva</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>*</source>
        <translation>*</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profil</translation>
    </message>
    <message>
        <source>Exif/IPTC</source>
        <translation>Exif/IPTC</translation>
    </message>
</context>
<context>
    <name>SaveOptionsTiffClass</name>
    <message>
        <source>SaveOptionsTiff</source>
        <translation>SaveOptionsTiff</translation>
    </message>
    <message>
        <source>Compression</source>
        <translation>Compression</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucune</translation>
    </message>
    <message>
        <source>LZW</source>
        <translation>LZW</translation>
    </message>
    <message>
        <source>Pack bits</source>
        <translation>PackBits</translation>
    </message>
    <message>
        <source>Deflate</source>
        <translation>Deflate</translation>
    </message>
    <message>
        <source>JPEG</source>
        <translation>JPEG</translation>
    </message>
    <message>
        <source>*</source>
        <translation>*</translation>
    </message>
    <message>
        <source>Division</source>
        <translation>Découpage</translation>
    </message>
    <message>
        <source>Whole</source>
        <translation>Entière</translation>
    </message>
    <message>
        <source>Stripped</source>
        <translation>En bandes</translation>
    </message>
    <message>
        <source>Tiled</source>
        <translation>En tuiles</translation>
    </message>
    <message>
        <source>Rows per strip</source>
        <translation>Lignes par bande</translation>
    </message>
    <message>
        <source>Tile width</source>
        <translation>Largeur des tuiles</translation>
    </message>
    <message>
        <source>Tile height</source>
        <translation>Hauteur des tuiles</translation>
    </message>
    <message>
        <source>Byte order</source>
        <translation>Ordre des octets</translation>
    </message>
    <message>
        <source>Intel (LSB)</source>
        <translation>Intel (LSB)</translation>
    </message>
    <message>
        <source>Motorola (MSB)</source>
        <translation>Motorola (MSB)</translation>
    </message>
    <message>
        <source>Pixel order</source>
        <translation>Ordre des pixels</translation>
    </message>
    <message>
        <source>Interleaved (RGBRGB)</source>
        <translation>Entrelacé (RVBRVB)</translation>
    </message>
    <message>
        <source>Per channel (RRGGBB)</source>
        <translation>Par couche (RRVVBB)</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparence</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profil</translation>
    </message>
    <message>
        <source>Exif / IPTC</source>
        <translation>Exif / IPTC</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>Calques</translation>
    </message>
    <message>
        <source>JPEG Quality</source>
        <translation>Qualité JPEG</translation>
    </message>
</context>
<context>
    <name>UndoRedo</name>
    <message>
        <source>Flip State</source>
        <translation>Basculer l’état</translation>
    </message>
    <message>
        <source>Undo %1</source>
        <translation>Annuler %1</translation>
    </message>
    <message>
        <source>Redo %1</source>
        <translation>Rétablir %1</translation>
    </message>
</context>
</TS>
