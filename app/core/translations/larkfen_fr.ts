<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>BatchProgressUIClass</name>
    <message>
        <source>Preparing...</source>
        <translation>Préparation...</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>Process will be canceled, you are assured ?</source>
        <translation>Interrompre le traitement de l’image ?</translation>
    </message>
    <message>
        <source>Process is canceled, wait for end...</source>
        <translation>Traitement en cours d’annulation. Veuillez patienter.</translation>
    </message>
    <message>
        <source>Batch processing</source>
        <translation>Traitement par lots</translation>
    </message>
    <message>
        <source>Processed 3 of 10</source>
        <translation>3 sur 10 traités</translation>
    </message>
    <message>
        <source>Time remain:</source>
        <translation>Temps restant :</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>BatchUIClass</name>
    <message>
        <source>Batch processing</source>
        <translation>Traitement par lots</translation>
    </message>
    <message>
        <source>Source Folder</source>
        <translation>Dossier source</translation>
    </message>
    <message>
        <source>Target Folder</source>
        <translation>Dossier de destination</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Enregistrer sous</translation>
    </message>
    <message>
        <source>Recursive scanning of folders</source>
        <translation>Inclure tous les sous-dossiers</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Démarrer</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>JPEG, Best Quality</source>
        <translation>JPEG, qualité maximale</translation>
    </message>
    <message>
        <source>JPEG, High Quality</source>
        <translation>JPEG, haute qualité</translation>
    </message>
    <message>
        <source>JPEG, Medium Quality</source>
        <translation>JPEG, qualité moyenne</translation>
    </message>
    <message>
        <source>TIFF, Original Bit Depth</source>
        <translation>TIFF, profondeur d’origine</translation>
    </message>
    <message>
        <source>PNG, Original Bit Depth</source>
        <translation>PNG, profondeur d’origine</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>Invalid source folder name</source>
        <translation>Nom du dossier source incorrect.</translation>
    </message>
    <message>
        <source>Invalid target folder name</source>
        <translation>Nom du dossier de destination incorrect.</translation>
    </message>
</context>
<context>
    <name>Batching</name>
    <message>
        <source>Time remain</source>
        <translation>Temps restant</translation>
    </message>
    <message>
        <source>: %1 %2 %3 %4</source>
        <translation> : %1 %2 %3 %4</translation>
    </message>
    <message>
        <source>: %1 %2</source>
        <translation> : %1 %2</translation>
    </message>
    <message>
        <source>sec</source>
        <translation>s</translation>
    </message>
    <message>
        <source>min</source>
        <translation>min</translation>
    </message>
    <message>
        <source>hour(s)</source>
        <translation>heure(s)</translation>
    </message>
    <message>
        <source>day(s)</source>
        <translation>jour(s)</translation>
    </message>
    <message>
        <source>Invalid source folder name</source>
        <translation>Nom du dossier source incorrect.</translation>
    </message>
    <message>
        <source>Invalid target folder name</source>
        <translation>Nom du dossier de destination incorrect.</translation>
    </message>
    <message>
        <source>Scanning of folders</source>
        <translation>Analyse des dossiers</translation>
    </message>
    <message>
        <source>There are no files of supported types</source>
        <translation>Aucun fichier d’un type pris en charge.</translation>
    </message>
    <message>
        <source>Cannot create folder</source>
        <translation>Impossible de créer le dossier</translation>
    </message>
    <message>
        <source>Processing %1 of %2</source>
        <translation>Traitement de %1 sur %2</translation>
    </message>
    <message>
        <source>Target file is a source file</source>
        <translation>Le fichier de destination est un fichier source</translation>
    </message>
    <message>
        <source>%1 and %2 more</source>
        <translation>%1 et %2 autres</translation>
    </message>
    <message>
        <source>Processed %1 of %2 files.</source>
        <translation>%1 fichiers traités sur %2.</translation>
    </message>
    <message>
        <source>Processed %1 of %2 files: %3</source>
        <translation>%1 fichiers traités sur %2 : %3</translation>
    </message>
    <message>
        <source>Not processed: %1</source>
        <translation>Non traités : %1</translation>
    </message>
    <message>
        <source>Skipped because %1, before them in their folder, could not be read: %2</source>
        <translation>Ignorés, car %1, placé avant eux dans le même dossier, n&apos;a pas pu être lu : %2</translation>
    </message>
    <message>
        <source>Skipped because %1, before them in their folder, could not be processed: %2</source>
        <translation>Ignorés, car %1, placé avant eux dans le même dossier, n&apos;a pas pu être traité : %2</translation>
    </message>
    <message>
        <source>Skipped because %1, before them in their folder, could not be saved: %2</source>
        <translation>Ignorés, car %1, placé avant eux dans le même dossier, n&apos;a pas pu être enregistré : %2</translation>
    </message>
    <message>
        <source>&apos;%1&apos;</source>
        <translation>« %1 »</translation>
    </message>
</context>
<context>
    <name>Brushes</name>
    <message>
        <source>Restore data not defined or not valid.</source>
        <translation>Données de restauration absentes ou non valides.</translation>
    </message>
    <message>
        <source>Restore data have different color mode.</source>
        <translation>Les données de restauration ont un autre mode colorimétrique.</translation>
    </message>
    <message>
        <source>Restore data have different bit depth.</source>
        <translation>Les données de restauration ont une autre profondeur.</translation>
    </message>
    <message>
        <source>Select an image source: hold down the Option-key and then click on the area.</source>
        <translation>Choisissez une source : maintenez la touche Alt ou Ctrl enfoncée et cliquez sur la zone.</translation>
    </message>
</context>
<context>
    <name>ColorOverlayUIClass</name>
    <message>
        <source>Blend Mode</source>
        <translation>Mode de fusion</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacité</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Couleur actuelle&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Choisissez une couleur d’un clic gauche sur le carré dans la boîte de dialogue, dans la palette, ou prélevez-la dans l’image avec la pipette.</translation>
    </message>
    <message>
        <source>Color Overlay</source>
        <translation>Incrustation couleur</translation>
    </message>
</context>
<context>
    <name>ColorStrokeUIClass</name>
    <message>
        <source>Color Stroke</source>
        <translation>Contour couleur</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Mode de fusion</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Couleur&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Cliquez sur le carré de couleur pour ouvrir la boîte de dialogue Sélectionner une couleur.</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacité</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>Lissage</translation>
    </message>
    <message>
        <source>Border</source>
        <translation>Bordure</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Inner</source>
        <translation>Intérieur</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>Centre</translation>
    </message>
    <message>
        <source>Outer</source>
        <translation>Extérieur</translation>
    </message>
</context>
<context>
    <name>Document</name>
    <message>
        <source> Delete the group &apos;%1&apos; and its contents or delete only the group ?</source>
        <translation> Supprimer le groupe « %1 » avec son contenu, ou seulement le groupe ?</translation>
    </message>
    <message>
        <source>Group and Contents</source>
        <translation>Groupe et contenu</translation>
    </message>
    <message>
        <source>Group Only</source>
        <translation>Groupe seul</translation>
    </message>
    <message>
        <source>Checkpoint %1</source>
        <translation>Point de contrôle %1</translation>
    </message>
</context>
<context>
    <name>DocumentFilters</name>
    <message>
        <source>Not applicable to the mask</source>
        <translation>Non applicable au masque</translation>
    </message>
    <message>
        <source>Not applicable to current channel set</source>
        <translation>Non applicable au jeu de canaux actuel</translation>
    </message>
    <message>
        <source>Work Space not defined</source>
        <translation>Espace de travail non défini</translation>
    </message>
    <message>
        <source>Work Space in transaction</source>
        <translation>Espace de travail en cours de transaction</translation>
    </message>
    <message>
        <source>HINT_Larkfen</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Larkfen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Supprime les rayures, la poussière, les taches et les objets indésirables : marquez-les avec les outils de sélection et cliquez sur &lt;b&gt;Exécuter&lt;/b&gt; ; les zones marquées sont reconstruites à partir de la texture qui les entoure.</translation>
    </message>
</context>
<context>
    <name>DocumentTools</name>
    <message>
        <source>HINT_CloneStamp</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Tampon de duplication&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;L’outil duplique une partie de l’image en conservant les couleurs, les ombres, les textures, l’éclairage et les autres caractéristiques de la partie dupliquée. Appuyez sur &lt;b&gt;S&lt;/b&gt; pour y accéder rapidement. &lt;br&gt;Pour définir la source, maintenez la touche &lt;b&gt;Alt&lt;/b&gt; ou &lt;b&gt;Ctrl&lt;/b&gt; enfoncée et cliquez sur la zone à dupliquer.  </translation>
    </message>
    <message>
        <source>HINT_VariselBrush</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Pinceau Varisel&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;L’outil copie un fragment de l’image en adaptant le clone aux couleurs, au ton, à la texture, etc. du nouvel arrière-plan. Appuyez sur &lt;b&gt;H&lt;/b&gt; pour y accéder rapidement. &lt;br&gt;Pour définir la source, maintenez la touche &lt;b&gt;Alt&lt;/b&gt; ou &lt;b&gt;Ctrl&lt;/b&gt; enfoncée et cliquez sur la zone à dupliquer. </translation>
    </message>
    <message>
        <source>HINT_HandTool</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Main&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Fait défiler la partie visible de l’image dans la fenêtre. Placez le curseur sur l’image, appuyez sur le bouton gauche et déplacez l’image en le maintenant enfoncé.&lt;br&gt;Vous pouvez aussi maintenir la barre d’espace et faire glisser l’image avec le bouton gauche.</translation>
    </message>
    <message>
        <source>HINT_ZoomTool</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Zoom&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;L’outil change l’échelle d’affichage. Pour zoomer, cliquez sur l’image ; pour dézoomer, cliquez en maintenant &lt;b&gt;Alt&lt;/b&gt; ou &lt;b&gt;Ctrl&lt;/b&gt;. &lt;br&gt;  Raccourcis : &lt;b&gt;Z&lt;/b&gt; pour accéder rapidement à l’outil ; « &lt;b&gt;+&lt;/b&gt; » pour zoomer, « &lt;b&gt;-&lt;/b&gt; » pour dézoomer.</translation>
    </message>
</context>
<context>
    <name>DropShadowUIClass</name>
    <message>
        <source>Blend Mode</source>
        <translation>Mode de fusion</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacité</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Couleur&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Cliquez sur le carré de couleur pour ouvrir la boîte de dialogue Sélectionner une couleur.</translation>
    </message>
    <message>
        <source>Drop Shadow</source>
        <translation>Ombre portée</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Distance</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Rotation</translation>
    </message>
    <message>
        <source>Spread</source>
        <translation>Grossi</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
</context>
<context>
    <name>EmbossUIClass</name>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Couleur&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Cliquez sur le carré de couleur pour ouvrir la boîte de dialogue Sélectionner une couleur.</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Mode de fusion</translation>
    </message>
    <message>
        <source>Shadow Opacity</source>
        <translation>Opacité des ombres</translation>
    </message>
    <message>
        <source>Highlight Opacity</source>
        <translation>Opacité des hautes lumières</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>Lissage</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Rotation</translation>
    </message>
    <message>
        <source>Altitude</source>
        <translation>Altitude</translation>
    </message>
    <message>
        <source>Depth</source>
        <translation>Profondeur</translation>
    </message>
    <message>
        <source>Border</source>
        <translation>Bordure</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Emboss</source>
        <translation>Estampage</translation>
    </message>
</context>
<context>
    <name>EvalProgressBar</name>
    <message>
        <source>Cancel</source>
        <comment>progress bar button</comment>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Stop</source>
        <comment>progress bar button</comment>
        <translation>Arrêter</translation>
    </message>
</context>
<context>
    <name>FileFormat</name>
    <message>
        <source>Damaged file!</source>
        <translation>Fichier endommagé !</translation>
    </message>
</context>
<context>
    <name>HelpPage</name>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>No web browser could be started. The help page is at %1</source>
        <translation>Aucun navigateur web n&apos;a pu être lancé. La page d&apos;aide se trouve ici : %1</translation>
    </message>
    <message>
        <source>The help page is not installed.</source>
        <translation>La page d&apos;aide n&apos;est pas installée.</translation>
    </message>
    <message>
        <source>Web page</source>
        <translation>Page web</translation>
    </message>
    <message>
        <source>No web browser could be started to show the page. Copy its address into a web browser:
%1</source>
        <translation>Aucun navigateur web n’a pu être lancé pour afficher la page. Copiez son adresse dans un navigateur web :
%1</translation>
    </message>
</context>
<context>
    <name>InnerGlowUIClass</name>
    <message>
        <source>Blend Mode</source>
        <translation>Mode de fusion</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacité</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Couleur&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Cliquez sur le carré de couleur pour ouvrir la boîte de dialogue Sélectionner une couleur.</translation>
    </message>
    <message>
        <source>Inner Glow</source>
        <translation>Lueur interne</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Étendue</translation>
    </message>
    <message>
        <source>Choke</source>
        <translation>Maillage</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
</context>
<context>
    <name>InnerShadowUIClass</name>
    <message>
        <source>Blend Mode</source>
        <translation>Mode de fusion</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacité</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Couleur&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Cliquez sur le carré de couleur pour ouvrir la boîte de dialogue Sélectionner une couleur.</translation>
    </message>
    <message>
        <source>Inner Shadow</source>
        <translation>Ombre interne</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Distance</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Rotation</translation>
    </message>
    <message>
        <source>Choke</source>
        <translation>Maillage</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
</context>
<context>
    <name>Larkfen</name>
    <message>
        <source>Strokes</source>
        <translation>Sélection</translation>
    </message>
    <message>
        <source>Import Strokes</source>
        <translation>Charger la sélection</translation>
    </message>
    <message>
        <source>Invalid mask file name</source>
        <translation>Choisissez un fichier de sélection !</translation>
    </message>
    <message>
        <source>Export Strokes</source>
        <translation>Enregistrer la sélection</translation>
    </message>
    <message>
        <source>Can not find a suitable patch, the boundary is blocked by a forbidden stroke</source>
        <translation>Aucune pièce adaptée trouvée : le bord est bloqué par un tracé d’exclusion</translation>
    </message>
    <message>
        <source>No selection, please check the area for retouching</source>
        <translation>Aucune sélection, vérifiez la zone à retoucher</translation>
    </message>
    <message>
        <source>Free area is too small, please reduce the checks or protects</source>
        <translation>Zone libre trop petite, réduisez les tracés de sélection ou d’exclusion</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>Sample Size</source>
        <translation>Taille des échantillons</translation>
    </message>
    <message>
        <source>HINT_filterSampleSize</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Taille des échantillons&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La taille des fragments utilisés pour la restauration. Une valeur élevée préserve mieux la texture de l’arrière-plan, mais les détails paraissent plus grossiers.</translation>
    </message>
    <message>
        <source>Sample Number</source>
        <translation>Nombre d’échantillons</translation>
    </message>
    <message>
        <source>HINT_filterSampleNumber</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Nombre d’échantillons&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Nombre de fragments pris au hasard dans les zones voisines et utilisés pour la reconstruction. Une valeur élevée reconstitue mieux la texture de l’arrière-plan, mais allonge le traitement.</translation>
    </message>
    <message>
        <source>Search Radius</source>
        <translation>Rayon de recherche</translation>
    </message>
    <message>
        <source>HINT_filterSearchRadius</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Rayon de recherche&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La taille de la zone où sont cherchés les fragments utilisés pour la reconstruction. Plus la valeur est élevée, plus la reconstruction est longue. Un rayon trop grand peut retenir des fragments de parties éloignées de l’image, qui ne conviennent pas.</translation>
    </message>
    <message>
        <source>Smoothing</source>
        <translation>Lissage</translation>
    </message>
    <message>
        <source>HINT_filterSmoothing</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Lissage&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ce mode adoucit la transition entre les bords des fragments. C’est utile quand les bords ont une texture semblable mais une couleur différente. Si la case est décochée, aucun alignement n’est fait.</translation>
    </message>
    <message>
        <source>Fast Processing</source>
        <translation>Traitement rapide</translation>
    </message>
    <message>
        <source>HINT_filterFastProcessing</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt; Traitement rapide &lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Dans ce mode, le traitement est accéléré en simplifiant l’image d’origine. C’est utile dans la plupart des cas et donne rapidement un bon résultat.</translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation>Par défaut</translation>
    </message>
    <message>
        <source>HINT_btnDefaults</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt; Par défaut &lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ce bouton rétablit les réglages par défaut. </translation>
    </message>
    <message>
        <source>Tool Options</source>
        <translation>Options de l’outil</translation>
    </message>
    <message>
        <source>Tool Size</source>
        <translation>Taille de l’outil</translation>
    </message>
    <message>
        <source>HINT_toolPenSize</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Taille de l’outil&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Modifie le diamètre du pinceau. </translation>
    </message>
    <message>
        <source>Hardness</source>
        <translation>Dureté</translation>
    </message>
    <message>
        <source>HINT_toolPenHardness</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Dureté&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Le degré de flou des bords du fragment. Plus la valeur est élevée, moins le bord du fragment se fond dans l’arrière-plan. </translation>
    </message>
    <message>
        <source>Aligned</source>
        <translation>Aligné</translation>
    </message>
    <message>
        <source>HINT_toolAligned</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Aligné&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Si la case est cochée, un seul clone est créé à partir des informations autour de la source choisie : à chaque pression du bouton gauche de la souris, le clone est pris dans la zone correspondante. &lt;br&gt;Si la case n’est pas cochée, le curseur revient à la même zone source chaque fois que vous relâchez le bouton.</translation>
    </message>
    <message>
        <source>Horizontal Flip</source>
        <translation>Symétrie horizontale</translation>
    </message>
    <message>
        <source>HINT_toolFlipHoriz</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Symétrie horizontale&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Si la case est cochée, le clone est inversé par rapport à l’axe vertical : la gauche et la droite sont échangées. </translation>
    </message>
    <message>
        <source>Vertical Flip</source>
        <translation>Symétrie verticale</translation>
    </message>
    <message>
        <source>HINT_toolFlipVert</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Symétrie verticale&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Si la case est cochée, le clone est retourné de haut en bas. </translation>
    </message>
    <message>
        <source>Data Scale</source>
        <translation>Échelle</translation>
    </message>
    <message>
        <source>HINT_toolPenScale</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt; Échelle &lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt; La taille du clone par rapport au fragment d’origine. </translation>
    </message>
    <message>
        <source>Keep Selection Area</source>
        <translation>Protéger la sélection</translation>
    </message>
    <message>
        <source>HINT_toolKeepSelection</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt; Protéger la sélection &lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Si l’option est activée, l’&lt;b&gt;Outil d’exclusion&lt;/b&gt; ne peut pas peindre dans les zones sélectionnées. </translation>
    </message>
    <message>
        <source>Keep Exclusion Area</source>
        <translation>Protéger la zone d’exclusion</translation>
    </message>
    <message>
        <source>HINT_toolKeepExclusion</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt; Protéger la zone d’exclusion &lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Si l’option est activée, le &lt;b&gt;Pinceau de sélection&lt;/b&gt; ne peut pas peindre dans les zones exclues. </translation>
    </message>
    <message>
        <source>Mode:</source>
        <translation>Mode :</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>Tolérance</translation>
    </message>
    <message>
        <source>HINT_toolWandTolerance</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Tolérance&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt; Plus la valeur est élevée, plus la sélection englobe de couleurs. </translation>
    </message>
    <message>
        <source>Contiguous Mode</source>
        <translation>Pixels contigus</translation>
    </message>
    <message>
        <source>HINT_toolWandContiguous</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Pixels contigus&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Si l’option est activée, seuls les pixels voisins de même couleur sont sélectionnés. Sinon, tous les pixels de cette couleur dans l’image sont sélectionnés. </translation>
    </message>
    <message>
        <source>Subtract Mode</source>
        <translation>Mode soustraction</translation>
    </message>
    <message>
        <source>HINT_toolWandSubtract</source>
        <translation>HINT_toolWandSubtract</translation>
    </message>
    <message>
        <source>Bound Expansion</source>
        <translation>Extension du contour</translation>
    </message>
    <message>
        <source>HINT_toolWandExpansion</source>
        <translation>HINT_toolWandExpansion</translation>
    </message>
    <message>
        <source>Gradient</source>
        <translation>Dégradé</translation>
    </message>
    <message>
        <source>HINT_toolAlongGradient</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt; Dégradé &lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Dans ce mode, les zones entre le début et la fin de la ligne sont restaurées de façon régulière, avec une transition douce d’une partie de l’image à l’autre. Si le résultat ne vous convient pas, décochez la case.</translation>
    </message>
    <message>
        <source>Zone of Influence</source>
        <translation>Zone d’influence</translation>
    </message>
    <message>
        <source>HINT_toolAlongZone</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Zone d’influence&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La largeur de la zone restaurée. Plus la valeur est élevée, plus la zone restaurée est large.</translation>
    </message>
    <message>
        <source>Radius</source>
        <translation>Distance de recherche</translation>
    </message>
    <message>
        <source>HINT_toolAlongRadius</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Distance de recherche &lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La taille de la zone où sont pris les fragments qui restaurent le long de la ligne. Une valeur élevée allonge le traitement et peut capter des fragments indésirables.</translation>
    </message>
    <message>
        <source>Patch Size</source>
        <translation>Taille de la pièce</translation>
    </message>
    <message>
        <source>HINT_toolPatchSize</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt; Taille de la pièce&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt; La taille de la pièce utilisée pour la restauration. </translation>
    </message>
    <message>
        <source>Stroke Opacity</source>
        <translation>Opacité des tracés</translation>
    </message>
    <message>
        <source>HINT_StrokeOpacity</source>
        <translation>HINT_StrokeOpacity</translation>
    </message>
    <message>
        <source>erase all lines</source>
        <translation>effacer tous les tracés</translation>
    </message>
    <message>
        <source>erase only selection area</source>
        <translation>effacer la sélection</translation>
    </message>
    <message>
        <source>erase only exclusion area</source>
        <translation>effacer l’exclusion</translation>
    </message>
</context>
<context>
    <name>LarkfenTools</name>
    <message>
        <source>Selection Brush</source>
        <translation>Pinceau de sélection</translation>
    </message>
    <message>
        <source>Exclusion Tool</source>
        <translation>Outil d’exclusion</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Gomme</translation>
    </message>
    <message>
        <source>Selection Bucket</source>
        <translation>Pot de sélection</translation>
    </message>
    <message>
        <source>Magic Wand</source>
        <translation>Baguette magique</translation>
    </message>
    <message>
        <source>Linear Retouch</source>
        <translation>Retouche linéaire</translation>
    </message>
    <message>
        <source>Local Run</source>
        <translation>Traitement local</translation>
    </message>
    <message>
        <source>Patch Tool</source>
        <translation>Outil Pièce</translation>
    </message>
    <message>
        <source>Spot Remover</source>
        <translation>Correcteur de taches</translation>
    </message>
    <message>
        <source>HINT_btnSelectionBrush</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Pinceau de sélection&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;L’outil (raccourci : &lt;b&gt;B&lt;/b&gt;) marque les zones et les détails à retoucher. La sélection apparaît en rouge. &lt;br&gt;La transparence des tracés du pinceau se règle dans la boîte de dialogue Préférences. </translation>
    </message>
    <message>
        <source>HINT_btnExclusionTool</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Outil d’exclusion&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;L’outil protège des zones. Les parties de l’image marquées avec cet outil sont exclues de la zone utilisée pour le calcul. Marquez ainsi les zones voisines d’une sélection pour éviter qu’elles ne soient dupliquées.</translation>
    </message>
    <message>
        <source>HINT_btnEraserTool</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Gomme&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;L’outil efface les tracés : la zone de sélection et/ou les lignes de protection (la zone d’exclusion).  Raccourci : &lt;b&gt;E&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>HINT_btnSelectionBucket</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Pot de sélection&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;L’outil remplit une zone entourée au &lt;b&gt;Pinceau de sélection&lt;/b&gt; (pratique pour sélectionner de grandes zones). </translation>
    </message>
    <message>
        <source>HINT_btnMagicWand</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Baguette magique&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;L’outil sélectionne tous les pixels de même couleur. Plus la &lt;b&gt;Tolérance&lt;/b&gt; est élevée, plus la sélection englobe de couleurs.</translation>
    </message>
    <message>
        <source>HINT_btnLinearRetouch</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Retouche linéaire&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;L’outil restaure l’arrière-plan dans une direction donnée : par exemple pour raccorder la jonction de deux zones ou conserver les bords nets d’un objet. Tracez des lignes aussi longues que possible, jusque dans la zone rouge ou à travers elle.</translation>
    </message>
    <message>
        <source>HINT_btnLocalRun</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Traitement local&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;L’outil traite séparément les zones sélectionnées de l’image. Le traitement commence d’un clic sur une sélection. Vous pouvez ainsi vous concentrer sur chaque sélection et affiner les paramètres pour la restaurer au mieux.  Raccourci : &lt;b&gt;L&lt;/b&gt;.&lt;br&gt; Pour traiter &lt;b&gt;toutes les sélections&lt;/b&gt; de l’image en une fois, cliquez sur le bouton &lt;b&gt;Exécuter&lt;/b&gt; de la barre du haut.</translation>
    </message>
    <message>
        <source>HINT_btnPatchTool</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Pièce&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;L’outil restaure en copiant des fragments carrés semblables pris ailleurs dans l’image. Pour appliquer une pièce, placez le curseur sur une zone adaptée, maintenez le bouton gauche enfoncé et faites glisser le clone dans la zone rouge.</translation>
    </message>
    <message>
        <source>HINT_btnSpotRemover</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Correcteur de taches&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;L’outil supprime les petits défauts de l’image : taches, poussière, etc. Il sert aussi à retoucher les portraits, en « soignant » les imperfections de la peau. Cliquez simplement sur le défaut avec l’outil.</translation>
    </message>
</context>
<context>
    <name>LrkBatchUIClass</name>
    <message>
        <source>Batch processing</source>
        <translation>Traitement par lots</translation>
    </message>
    <message>
        <source>Source Folder</source>
        <translation>Dossier source</translation>
    </message>
    <message>
        <source>Target Folder</source>
        <translation>Dossier de destination</translation>
    </message>
    <message>
        <source>Recursive scanning of folders</source>
        <translation>Inclure tous les sous-dossiers</translation>
    </message>
    <message>
        <source>Selection</source>
        <translation>Sélection</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Enregistrer sous</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Démarrer</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>MacMenu</name>
    <message>
        <source>Version %1 (build %2)</source>
        <translation>Version %1 (build %2)</translation>
    </message>
    <message>
        <source>Batch processing...</source>
        <translation>Traitement par lots...</translation>
    </message>
    <message>
        <source>Clear Recent</source>
        <translation>Effacer la liste</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation>&amp;Préférences...</translation>
    </message>
    <message>
        <source>QORVA web-site</source>
        <translation>Site web QORVA</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation>E&amp;xécuter</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Imprimer...</translation>
    </message>
    <message>
        <source>&amp;Save...</source>
        <translation>&amp;Enregistrer...</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Ouvrir...</translation>
    </message>
    <message>
        <source>&amp;New...</source>
        <translation>&amp;Nouveau...</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Appliquer</translation>
    </message>
    <message>
        <source>&amp;help...</source>
        <translation>&amp;Aide...</translation>
    </message>
    <message>
        <source>%1 home page...</source>
        <translation>Aller à la page d’accueil de %1</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>&amp;Quitter QORVA %1</translation>
    </message>
    <message>
        <source>About QORVA</source>
        <translation>À propos de QOR&amp;VA %1...</translation>
    </message>
</context>
<context>
    <name>MacMenuBar</name>
    <message>
        <source>Save preset...</source>
        <translation>Enregistrer le préréglage...</translation>
    </message>
    <message>
        <source>Load preset...</source>
        <translation>Charger un préréglage...</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Préréglages</translation>
    </message>
    <message>
        <source>File</source>
        <translation>&amp;Fichier</translation>
    </message>
</context>
<context>
    <name>OptionsUIClass</name>
    <message>
        <source>Recent Files</source>
        <translation>Fichiers récents</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Préférences</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>Initial Scale:</source>
        <translation>Échelle initiale :</translation>
    </message>
    <message>
        <source>Fit to view</source>
        <translation>Ajuster à la vue</translation>
    </message>
    <message>
        <source>100%</source>
        <translation>100%</translation>
    </message>
    <message>
        <source>Selection Area:</source>
        <translation>Zone de sélection :</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacité</translation>
    </message>
    <message>
        <source>Use OS File Dialog</source>
        <translation>Utiliser la boîte de dialogue du système</translation>
    </message>
    <message>
        <source>Lock the Control Panel</source>
        <translation>Verrouiller le panneau de contrôle</translation>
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
        <source>Default</source>
        <translation>Par défaut</translation>
    </message>
</context>
<context>
    <name>OuterGlowUIClass</name>
    <message>
        <source>Blend Mode</source>
        <translation>Mode de fusion</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacité</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Couleur&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Cliquez sur le carré de couleur pour ouvrir la boîte de dialogue Sélectionner une couleur.</translation>
    </message>
    <message>
        <source>Outer Glow</source>
        <translation>Lueur externe</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Étendue</translation>
    </message>
    <message>
        <source>Spread</source>
        <translation>Grossi</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
</context>
<context>
    <name>PerspectiveShadowUIClass</name>
    <message>
        <source>Perspective Shadow</source>
        <translation>Ombre en perspective</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Mode de fusion</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Couleur&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Cliquez sur le carré de couleur pour ouvrir la boîte de dialogue Sélectionner une couleur.</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacité</translation>
    </message>
    <message>
        <source>Damp</source>
        <translation>Amortissement</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Rotation</translation>
    </message>
    <message>
        <source>Altitude</source>
        <translation>Altitude</translation>
    </message>
    <message>
        <source>Spread</source>
        <translation>Grossi</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>Lissage</translation>
    </message>
</context>
<context>
    <name>PluginUI</name>
    <message>
        <source>startTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Bienvenue dans Larkfen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ouvrez une photo avec &lt;b&gt;Ouvrir une image&lt;/b&gt; ou déposez un fichier sur cette fenêtre. Marquez ensuite les défauts avec le &lt;b&gt;Pinceau de sélection&lt;/b&gt; et cliquez sur &lt;b&gt;Exécuter&lt;/b&gt;. Le programme reconstruit les zones marquées à partir de la texture qui les entoure.&lt;br&gt;&lt;br&gt;Survolez un outil ou un réglage pour lire ici à quoi il sert.</translation>
    </message>
    <message>
        <source>Tool Palette</source>
        <translation>Outils</translation>
    </message>
    <message>
        <source>Version %1 (build %2)</source>
        <translation>Version %1 (build %2)</translation>
    </message>
    <message>
        <source>Printing failed</source>
        <translation>Échec de l’impression</translation>
    </message>
    <message>
        <source>The file &apos;%1&apos; no longer exists: it may have been moved, renamed or deleted. It is taken off the list of recent files.</source>
        <translation>Le fichier « %1 » n’existe plus : il a peut-être été déplacé, renommé ou supprimé. Il est retiré de la liste des fichiers récents.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is now a folder, not a picture file. It is taken off the list of recent files.</source>
        <translation>« %1 » est maintenant un dossier, pas un fichier image. Il est retiré de la liste des fichiers récents.</translation>
    </message>
</context>
<context>
    <name>PluginUIClass</name>
    <message>
        <source>Load</source>
        <translation>Charger</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Load selection</source>
        <translation>Charger la sélection</translation>
    </message>
    <message>
        <source>BTN_STROKELOAD_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Charger la sélection&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Le bouton charge des zones sélectionnées enregistrées dans un fichier au format &lt;b&gt;.larkfen&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Save selection</source>
        <translation>Enregistrer la sélection</translation>
    </message>
    <message>
        <source>BTN_STROKESAVE_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Enregistrer la sélection&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Le bouton enregistre les zones sélectionnées dans un fichier au format &lt;b&gt;.larkfen&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Show / Hide selection</source>
        <translation>Afficher/masquer la sélection</translation>
    </message>
    <message>
        <source>BTN_STROKESHOW_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Afficher/masquer la sélection&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Le bouton affiche ou masque les zones sélectionnées et protégées.</translation>
    </message>
    <message>
        <source>HINT_btnExpress</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt; Express &lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;En mode &lt;b&gt;Express&lt;/b&gt;, l’interface se limite aux quelques paramètres nécessaires pour obtenir rapidement un bon résultat.</translation>
    </message>
    <message>
        <source>Express</source>
        <translation>Express</translation>
    </message>
    <message>
        <source>HINT_btnAdvanced</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt; Avancé &lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;En mode &lt;b&gt;Avancé&lt;/b&gt;, tous les paramètres et outils sont visibles.</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Avancé</translation>
    </message>
    <message>
        <source>MAINVIEW_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;QORVA Larkfen&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Sélectionnez les zones de l’image à retoucher et lancez le traitement. Deux types de traitement sont proposés : la &lt;b&gt;retouche&lt;/b&gt;, qui élimine défauts et rayures, et la &lt;b&gt;suppression d’objets&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avertissement</translation>
    </message>
</context>
<context>
    <name>PrintDlgClass</name>
    <message>
        <source>Print</source>
        <translation>Imprimer</translation>
    </message>
    <message>
        <source>Printer</source>
        <translation>Imprimante</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Résolution</translation>
    </message>
    <message>
        <source>Orientation</source>
        <translation>Orientation</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Paysage</translation>
    </message>
    <message>
        <source>Portrait</source>
        <translation>Portrait</translation>
    </message>
    <message>
        <source>Print size</source>
        <translation>Taille d’impression</translation>
    </message>
    <message>
        <source>Fit to page</source>
        <translation>Ajuster à la page</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Échelle</translation>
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
        <source>Move To</source>
        <translation>Déplacer vers</translation>
    </message>
    <message>
        <source>Page Setup</source>
        <translation>Mise en page</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>No printer is installed.</source>
        <translation>Aucune imprimante n&apos;est installée.</translation>
    </message>
</context>
<context>
    <name>Qorva::Publish</name>
    <message>
        <source>Made with </source>
        <translation>Réalisé avec </translation>
    </message>
    <message>
        <source>Preparing image...</source>
        <translation>Préparation de l’image...</translation>
    </message>
    <message>
        <source>Press &apos;Login&apos; to log in %1</source>
        <translation>Cliquez sur « Connexion » pour vous connecter à %1</translation>
    </message>
    <message>
        <source>An error occurred!</source>
        <translation>Une erreur s’est produite !</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Connexion...</translation>
    </message>
    <message>
        <source>Write something:</source>
        <translation>Écrivez quelque chose :</translation>
    </message>
    <message>
        <source>Uploading...</source>
        <translation>Envoi...</translation>
    </message>
    <message>
        <source>Image published. Press &apos;Show&apos; to check it out</source>
        <translation>Image publiée. Cliquez sur « Afficher » pour la voir</translation>
    </message>
    <message>
        <source>You&apos;ve signed in as </source>
        <translation>Connecté en tant que </translation>
    </message>
    <message>
        <source>New Album</source>
        <translation>Nouvel album</translation>
    </message>
    <message>
        <source>Share on %1</source>
        <translation>Partager sur %1</translation>
    </message>
    <message>
        <source>%1 Publishing</source>
        <translation>Publication sur %1</translation>
    </message>
    <message>
        <source>Select album:</source>
        <translation>Choisir un album :</translation>
    </message>
    <message>
        <source>This product uses the Flickr API but is not endorsed or certified by Flickr.</source>
        <translation>Ce produit utilise l’API Flickr, mais n’est ni approuvé ni certifié par Flickr.</translation>
    </message>
    <message>
        <source>Creating new album...</source>
        <translation>Création d’un nouvel album...</translation>
    </message>
    <message>
        <source>Select Blog:</source>
        <translation>Choisir un blog :</translation>
    </message>
    <message>
        <source>Publishing to %1 is not set up: this installation has no access keys for %1, so you cannot log in.</source>
        <translation>La publication sur %1 n&apos;est pas configurée : cette installation n&apos;a pas de clés d&apos;accès pour %1, vous ne pouvez donc pas vous connecter.</translation>
    </message>
</context>
<context>
    <name>SatinUIClass</name>
    <message>
        <source>Blend Mode</source>
        <translation>Mode de fusion</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacité</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Couleur&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Cliquez sur le carré de couleur pour ouvrir la boîte de dialogue Sélectionner une couleur.</translation>
    </message>
    <message>
        <source>Satin</source>
        <translation>Satin</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Distance</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Rotation</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Invert</source>
        <translation>Inverser</translation>
    </message>
</context>
<context>
    <name>UndoRedo</name>
    <message>
        <source>Clone Stamp Tool</source>
        <translation>Tampon de duplication</translation>
    </message>
    <message>
        <source>Hand Tool</source>
        <translation>Main</translation>
    </message>
    <message>
        <source>Zoom Tool</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Varisel Brush</source>
        <translation>Pinceau Varisel</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Coller</translation>
    </message>
</context>
<context>
    <name>publishui</name>
    <message>
        <source>Publishing</source>
        <translation>Publication</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
    <message>
        <source>Sign Out</source>
        <translation>Se déconnecter</translation>
    </message>
    <message>
        <source>New Album</source>
        <translation>Nouvel album</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Connexion</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Envoyer</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Afficher</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Précédent</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
</context>
</TS>
