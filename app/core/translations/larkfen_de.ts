<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>BatchProgressUIClass</name>
    <message>
        <source>Preparing...</source>
        <translation>Wird vorbereitet...</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Achtung</translation>
    </message>
    <message>
        <source>Process will be canceled, you are assured ?</source>
        <translation>Bildverarbeitung abbrechen?</translation>
    </message>
    <message>
        <source>Process is canceled, wait for end...</source>
        <translation>Der Vorgang wird abgebrochen. Bitte warten.</translation>
    </message>
    <message>
        <source>Batch processing</source>
        <translation>Stapelverarbeitung</translation>
    </message>
    <message>
        <source>Processed 3 of 10</source>
        <translation>3 von 10 verarbeitet</translation>
    </message>
    <message>
        <source>Time remain:</source>
        <translation>Restzeit:</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>BatchUIClass</name>
    <message>
        <source>Batch processing</source>
        <translation>Stapelverarbeitung</translation>
    </message>
    <message>
        <source>Source Folder</source>
        <translation>Quellordner</translation>
    </message>
    <message>
        <source>Target Folder</source>
        <translation>Zielordner</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>Recursive scanning of folders</source>
        <translation>Alle Unterordner einbeziehen</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>JPEG, Best Quality</source>
        <translation>JPEG, beste Qualität</translation>
    </message>
    <message>
        <source>JPEG, High Quality</source>
        <translation>JPEG, hohe Qualität</translation>
    </message>
    <message>
        <source>JPEG, Medium Quality</source>
        <translation>JPEG, mittlere Qualität</translation>
    </message>
    <message>
        <source>TIFF, Original Bit Depth</source>
        <translation>TIFF, ursprüngliche Farbtiefe</translation>
    </message>
    <message>
        <source>PNG, Original Bit Depth</source>
        <translation>PNG, ursprüngliche Farbtiefe</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Achtung</translation>
    </message>
    <message>
        <source>Invalid source folder name</source>
        <translation>Ungültiger Name des Quellordners.</translation>
    </message>
    <message>
        <source>Invalid target folder name</source>
        <translation>Ungültiger Name des Zielordners.</translation>
    </message>
</context>
<context>
    <name>Batching</name>
    <message>
        <source>Time remain</source>
        <translation>Restzeit</translation>
    </message>
    <message>
        <source>: %1 %2 %3 %4</source>
        <translation>: %1 %2 %3 %4</translation>
    </message>
    <message>
        <source>: %1 %2</source>
        <translation>: %1 %2</translation>
    </message>
    <message>
        <source>sec</source>
        <translation>Sek.</translation>
    </message>
    <message>
        <source>min</source>
        <translation>Min.</translation>
    </message>
    <message>
        <source>hour(s)</source>
        <translation>Stunde(n)</translation>
    </message>
    <message>
        <source>day(s)</source>
        <translation>Tag(e)</translation>
    </message>
    <message>
        <source>Invalid source folder name</source>
        <translation>Ungültiger Name des Quellordners.</translation>
    </message>
    <message>
        <source>Invalid target folder name</source>
        <translation>Ungültiger Name des Zielordners.</translation>
    </message>
    <message>
        <source>Scanning of folders</source>
        <translation>Ordner werden durchsucht</translation>
    </message>
    <message>
        <source>There are no files of supported types</source>
        <translation>Keine Dateien unterstützter Formate vorhanden.</translation>
    </message>
    <message>
        <source>Cannot create folder</source>
        <translation>Ordner kann nicht erstellt werden</translation>
    </message>
    <message>
        <source>Processing %1 of %2</source>
        <translation>Verarbeite %1 von %2</translation>
    </message>
    <message>
        <source>Target file is a source file</source>
        <translation>Die Zieldatei ist eine Quelldatei</translation>
    </message>
    <message>
        <source>%1 and %2 more</source>
        <translation>%1 und %2 weitere</translation>
    </message>
    <message>
        <source>Processed %1 of %2 files.</source>
        <translation>%1 von %2 Dateien verarbeitet.</translation>
    </message>
    <message>
        <source>Processed %1 of %2 files: %3</source>
        <translation>%1 von %2 Dateien verarbeitet: %3</translation>
    </message>
    <message>
        <source>Not processed: %1</source>
        <translation>Nicht verarbeitet: %1</translation>
    </message>
    <message>
        <source>Skipped because %1, before them in their folder, could not be read: %2</source>
        <translation>Übersprungen, weil %1 davor im selben Ordner nicht gelesen werden konnte: %2</translation>
    </message>
    <message>
        <source>Skipped because %1, before them in their folder, could not be processed: %2</source>
        <translation>Übersprungen, weil %1 davor im selben Ordner nicht verarbeitet werden konnte: %2</translation>
    </message>
    <message>
        <source>Skipped because %1, before them in their folder, could not be saved: %2</source>
        <translation>Übersprungen, weil %1 davor im selben Ordner nicht gespeichert werden konnte: %2</translation>
    </message>
    <message>
        <source>&apos;%1&apos;</source>
        <translation>„%1“</translation>
    </message>
</context>
<context>
    <name>Brushes</name>
    <message>
        <source>Restore data not defined or not valid.</source>
        <translation>Die Wiederherstellungsdaten fehlen oder sind ungültig.</translation>
    </message>
    <message>
        <source>Restore data have different color mode.</source>
        <translation>Die Wiederherstellungsdaten haben einen anderen Farbmodus.</translation>
    </message>
    <message>
        <source>Restore data have different bit depth.</source>
        <translation>Die Wiederherstellungsdaten haben eine andere Farbtiefe.</translation>
    </message>
    <message>
        <source>Select an image source: hold down the Option-key and then click on the area.</source>
        <translation>Wählen Sie eine Bildquelle: Halten Sie die Alt- oder Strg-Taste gedrückt und klicken Sie auf den Bereich.</translation>
    </message>
</context>
<context>
    <name>ColorOverlayUIClass</name>
    <message>
        <source>Blend Mode</source>
        <translation>Füllmethode</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Deckkraft</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Aktuelle Farbe&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Wählen Sie eine Farbe mit einem Linksklick auf das Feld im Dialog, aus der Farbpalette oder mit der Pipette direkt aus dem Bild.</translation>
    </message>
    <message>
        <source>Color Overlay</source>
        <translation>Farbüberlagerung</translation>
    </message>
</context>
<context>
    <name>ColorStrokeUIClass</name>
    <message>
        <source>Color Stroke</source>
        <translation>Farbkontur</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Füllmethode</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Farbe&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Klicken Sie auf das Farbfeld, um den Dialog Farbe auswählen zu öffnen.</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Deckkraft</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>Glätten</translation>
    </message>
    <message>
        <source>Border</source>
        <translation>Rand</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Inner</source>
        <translation>Innen</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>Mitte</translation>
    </message>
    <message>
        <source>Outer</source>
        <translation>Außen</translation>
    </message>
</context>
<context>
    <name>Document</name>
    <message>
        <source> Delete the group &apos;%1&apos; and its contents or delete only the group ?</source>
        <translation> Die Gruppe „%1“ mit ihrem Inhalt oder nur die Gruppe löschen?</translation>
    </message>
    <message>
        <source>Group and Contents</source>
        <translation>Gruppe und Inhalt</translation>
    </message>
    <message>
        <source>Group Only</source>
        <translation>Nur Gruppe</translation>
    </message>
    <message>
        <source>Checkpoint %1</source>
        <translation>Prüfpunkt %1</translation>
    </message>
</context>
<context>
    <name>DocumentFilters</name>
    <message>
        <source>Not applicable to the mask</source>
        <translation>Auf die Maske nicht anwendbar</translation>
    </message>
    <message>
        <source>Not applicable to current channel set</source>
        <translation>Auf die aktuellen Kanäle nicht anwendbar</translation>
    </message>
    <message>
        <source>Work Space not defined</source>
        <translation>Arbeitsbereich nicht festgelegt</translation>
    </message>
    <message>
        <source>Work Space in transaction</source>
        <translation>Arbeitsbereich in einer Transaktion</translation>
    </message>
    <message>
        <source>HINT_Larkfen</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Larkfen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Entfernt Kratzer, Staub, Flecken und störende Objekte: Markieren Sie sie mit den Auswahlwerkzeugen und klicken Sie auf &lt;b&gt;Start&lt;/b&gt;; die markierten Bereiche werden aus der umgebenden Textur neu aufgebaut.</translation>
    </message>
</context>
<context>
    <name>DocumentTools</name>
    <message>
        <source>HINT_CloneStamp</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Kopierstempel&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Das Werkzeug klont einen Bildteil und behält dabei die ursprünglichen Farben, Schatten, Texturen, die Beleuchtung und die übrigen Eigenschaften des geklonten Teils bei. Mit &lt;b&gt;S&lt;/b&gt; rufen Sie das Werkzeug schnell auf. &lt;br&gt;Um die Bildquelle festzulegen, halten Sie die Taste &lt;b&gt;Alt&lt;/b&gt; oder &lt;b&gt;Strg&lt;/b&gt; gedrückt und klicken mit der linken Maustaste auf den zu klonenden Bereich.  </translation>
    </message>
    <message>
        <source>HINT_VariselBrush</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Varisel-Pinsel&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Das Werkzeug kopiert einen Bildteil und passt den Klon an Farben, Ton, Textur usw. des neuen Hintergrunds an. Mit &lt;b&gt;H&lt;/b&gt; rufen Sie das Werkzeug schnell auf. &lt;br&gt;Um die Bildquelle festzulegen, halten Sie die Taste &lt;b&gt;Alt&lt;/b&gt; oder &lt;b&gt;Strg&lt;/b&gt; gedrückt und klicken mit der linken Maustaste auf den zu klonenden Bereich. </translation>
    </message>
    <message>
        <source>HINT_HandTool</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Hand-Werkzeug&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Verschiebt den sichtbaren Bildausschnitt im Fenster. Setzen Sie den Cursor auf das Bild, drücken Sie die linke Maustaste und verschieben Sie das Bild bei gedrückter Taste.&lt;br&gt;Sie können auch die Leertaste gedrückt halten und das Bild mit der linken Maustaste ziehen.</translation>
    </message>
    <message>
        <source>HINT_ZoomTool</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Zoom-Werkzeug&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Das Werkzeug ändert den Abbildungsmaßstab. Zum Vergrößern klicken Sie mit der linken Maustaste auf das Bild, zum Verkleinern mit gedrückter Taste &lt;b&gt;Alt&lt;/b&gt; oder &lt;b&gt;Strg&lt;/b&gt;. &lt;br&gt;  Tastenkürzel: Mit &lt;b&gt;Z&lt;/b&gt; rufen Sie das Werkzeug schnell auf; mit „&lt;b&gt;+&lt;/b&gt;“ vergrößern und mit „&lt;b&gt;-&lt;/b&gt;“ verkleinern Sie die Ansicht.</translation>
    </message>
</context>
<context>
    <name>DropShadowUIClass</name>
    <message>
        <source>Blend Mode</source>
        <translation>Füllmethode</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Deckkraft</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Farbe&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Klicken Sie auf das Farbfeld, um den Dialog Farbe auswählen zu öffnen.</translation>
    </message>
    <message>
        <source>Drop Shadow</source>
        <translation>Schlagschatten</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Distanz</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Drehung</translation>
    </message>
    <message>
        <source>Spread</source>
        <translation>Überfüllen</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
</context>
<context>
    <name>EmbossUIClass</name>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Farbe&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Klicken Sie auf das Farbfeld, um den Dialog Farbe auswählen zu öffnen.</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Füllmethode</translation>
    </message>
    <message>
        <source>Shadow Opacity</source>
        <translation>Tiefen-Deckkraft</translation>
    </message>
    <message>
        <source>Highlight Opacity</source>
        <translation>Lichter-Deckkraft</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>Glätten</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Drehung</translation>
    </message>
    <message>
        <source>Altitude</source>
        <translation>Höhe</translation>
    </message>
    <message>
        <source>Depth</source>
        <translation>Tiefe</translation>
    </message>
    <message>
        <source>Border</source>
        <translation>Rand</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Emboss</source>
        <translation>Relief</translation>
    </message>
</context>
<context>
    <name>EvalProgressBar</name>
    <message>
        <source>Cancel</source>
        <comment>progress bar button</comment>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Stop</source>
        <comment>progress bar button</comment>
        <translation>Stopp</translation>
    </message>
</context>
<context>
    <name>FileFormat</name>
    <message>
        <source>Damaged file!</source>
        <translation>Beschädigte Datei!</translation>
    </message>
</context>
<context>
    <name>HelpPage</name>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>No web browser could be started. The help page is at %1</source>
        <translation>Es konnte kein Webbrowser gestartet werden. Die Hilfeseite befindet sich unter %1</translation>
    </message>
    <message>
        <source>The help page is not installed.</source>
        <translation>Die Hilfeseite ist nicht installiert.</translation>
    </message>
    <message>
        <source>Web page</source>
        <translation>Webseite</translation>
    </message>
    <message>
        <source>No web browser could be started to show the page. Copy its address into a web browser:
%1</source>
        <translation>Es konnte kein Webbrowser gestartet werden, um die Seite anzuzeigen. Kopieren Sie ihre Adresse in einen Webbrowser:
%1</translation>
    </message>
</context>
<context>
    <name>InnerGlowUIClass</name>
    <message>
        <source>Blend Mode</source>
        <translation>Füllmethode</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Deckkraft</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Farbe&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Klicken Sie auf das Farbfeld, um den Dialog Farbe auswählen zu öffnen.</translation>
    </message>
    <message>
        <source>Inner Glow</source>
        <translation>Schein nach innen</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Bereich</translation>
    </message>
    <message>
        <source>Choke</source>
        <translation>Unterfüllen</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
</context>
<context>
    <name>InnerShadowUIClass</name>
    <message>
        <source>Blend Mode</source>
        <translation>Füllmethode</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Deckkraft</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Farbe&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Klicken Sie auf das Farbfeld, um den Dialog Farbe auswählen zu öffnen.</translation>
    </message>
    <message>
        <source>Inner Shadow</source>
        <translation>Schatten nach innen</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Distanz</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Drehung</translation>
    </message>
    <message>
        <source>Choke</source>
        <translation>Unterfüllen</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
</context>
<context>
    <name>Larkfen</name>
    <message>
        <source>Strokes</source>
        <translation>Auswahl</translation>
    </message>
    <message>
        <source>Import Strokes</source>
        <translation>Auswahl laden</translation>
    </message>
    <message>
        <source>Invalid mask file name</source>
        <translation>Wählen Sie eine Datei mit einer Auswahl!</translation>
    </message>
    <message>
        <source>Export Strokes</source>
        <translation>Auswahl speichern</translation>
    </message>
    <message>
        <source>Can not find a suitable patch, the boundary is blocked by a forbidden stroke</source>
        <translation>Kein passender Flicken gefunden: Der Rand ist durch einen Ausschlussstrich blockiert</translation>
    </message>
    <message>
        <source>No selection, please check the area for retouching</source>
        <translation>Keine Auswahl, bitte markieren Sie den zu retuschierenden Bereich</translation>
    </message>
    <message>
        <source>Free area is too small, please reduce the checks or protects</source>
        <translation>Freie Fläche zu klein, bitte Auswahl- oder Ausschlussstriche verringern</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>Sample Size</source>
        <translation>Mustergröße</translation>
    </message>
    <message>
        <source>HINT_filterSampleSize</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Mustergröße&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Die Größe der Musterfragmente für die Wiederherstellung. Höhere Werte erhalten mehr von der Textur des Hintergrunds, die Bilddetails wirken aber gröber.</translation>
    </message>
    <message>
        <source>Sample Number</source>
        <translation>Anzahl der Muster</translation>
    </message>
    <message>
        <source>HINT_filterSampleNumber</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Anzahl der Muster&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Die Zahl der Musterfragmente, die zufällig aus der Umgebung gewählt und für die Rekonstruktion verwendet werden. Höhere Werte rekonstruieren mehr von der Textur des Hintergrunds, verlängern aber die Verarbeitung.</translation>
    </message>
    <message>
        <source>Search Radius</source>
        <translation>Suchradius</translation>
    </message>
    <message>
        <source>HINT_filterSearchRadius</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Suchradius&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Die Größe des Bereichs, in dem nach Musterfragmenten für die Rekonstruktion gesucht wird. Je höher der Wert, desto länger dauert die Rekonstruktion. Bei einem zu großen Radius können Fragmente aus entfernten Bildteilen gewählt werden, die für die Rekonstruktion nicht passen.</translation>
    </message>
    <message>
        <source>Smoothing</source>
        <translation>Glättung</translation>
    </message>
    <message>
        <source>HINT_filterSmoothing</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Glättung&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Dieser Modus mildert den Übergang zwischen den Kanten der Fragmente. Das hilft, wenn die Kanten in der Textur, aber nicht in der Farbe übereinstimmen. Ist das Kontrollkästchen deaktiviert, wird nichts angeglichen.</translation>
    </message>
    <message>
        <source>Fast Processing</source>
        <translation>Schnelle Verarbeitung</translation>
    </message>
    <message>
        <source>HINT_filterFastProcessing</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt; Schnelle Verarbeitung &lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;In diesem Modus wird die Verarbeitung beschleunigt, indem das Originalbild vereinfacht wird. Das genügt in den meisten Fällen und liefert schnell ein gutes Ergebnis.</translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>HINT_btnDefaults</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt; Standard &lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Mit dieser Schaltfläche setzen Sie die Einstellungen auf die Standardwerte zurück. </translation>
    </message>
    <message>
        <source>Tool Options</source>
        <translation>Werkzeugoptionen</translation>
    </message>
    <message>
        <source>Tool Size</source>
        <translation>Werkzeuggröße</translation>
    </message>
    <message>
        <source>HINT_toolPenSize</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Werkzeuggröße&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ändert den Durchmesser des Pinsels. </translation>
    </message>
    <message>
        <source>Hardness</source>
        <translation>Härte</translation>
    </message>
    <message>
        <source>HINT_toolPenHardness</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Härte&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Wie weich die Kanten des Fragments sind. Je höher der Wert, desto weniger verschmilzt der Rand des Fragments mit dem Hintergrund. </translation>
    </message>
    <message>
        <source>Aligned</source>
        <translation>Ausgerichtet</translation>
    </message>
    <message>
        <source>HINT_toolAligned</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Ausgerichtet&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ist das Kontrollkästchen aktiviert, entsteht ein einziger Klon aus der Umgebung der gewählten Quelle: Bei jedem Drücken der linken Maustaste wird der Klon aus dem entsprechenden Bereich genommen. &lt;br&gt;Ist es nicht aktiviert, kehrt der Cursor nach jedem Loslassen der Maustaste zum selben Quellbereich zurück.</translation>
    </message>
    <message>
        <source>Horizontal Flip</source>
        <translation>Horizontal spiegeln</translation>
    </message>
    <message>
        <source>HINT_toolFlipHoriz</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Horizontal spiegeln&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ist das Kontrollkästchen aktiviert, wird der Klon an der senkrechten Achse gespiegelt, d. h. linke und rechte Seite werden vertauscht. </translation>
    </message>
    <message>
        <source>Vertical Flip</source>
        <translation>Vertikal spiegeln</translation>
    </message>
    <message>
        <source>HINT_toolFlipVert</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Vertikal spiegeln&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ist das Kontrollkästchen aktiviert, wird der Klon auf den Kopf gestellt. </translation>
    </message>
    <message>
        <source>Data Scale</source>
        <translation>Skalierung</translation>
    </message>
    <message>
        <source>HINT_toolPenScale</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt; Skalierung &lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt; Die Größe des Klons im Verhältnis zum Originalfragment. </translation>
    </message>
    <message>
        <source>Keep Selection Area</source>
        <translation>Auswahl schützen</translation>
    </message>
    <message>
        <source>HINT_toolKeepSelection</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt; Auswahl schützen &lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ist die Option aktiviert, kann das &lt;b&gt;Ausschlusswerkzeug&lt;/b&gt; nicht in ausgewählte Bereiche malen. </translation>
    </message>
    <message>
        <source>Keep Exclusion Area</source>
        <translation>Ausschlussbereich schützen</translation>
    </message>
    <message>
        <source>HINT_toolKeepExclusion</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt; Ausschlussbereich schützen &lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ist die Option aktiviert, kann der &lt;b&gt;Auswahlpinsel&lt;/b&gt; nicht in ausgeschlossene Bereiche malen. </translation>
    </message>
    <message>
        <source>Mode:</source>
        <translation>Modus:</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>Toleranz</translation>
    </message>
    <message>
        <source>HINT_toolWandTolerance</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Toleranz&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt; Je höher der Wert, desto mehr Farben gehören zur Auswahl. </translation>
    </message>
    <message>
        <source>Contiguous Mode</source>
        <translation>Benachbart</translation>
    </message>
    <message>
        <source>HINT_toolWandContiguous</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Benachbart&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ist die Option aktiviert, werden nur angrenzende Pixel derselben Farbe ausgewählt. Ist sie deaktiviert, werden alle Pixel dieser Farbe im ganzen Bild ausgewählt. </translation>
    </message>
    <message>
        <source>Subtract Mode</source>
        <translation>Subtrahieren</translation>
    </message>
    <message>
        <source>HINT_toolWandSubtract</source>
        <translation>HINT_toolWandSubtract</translation>
    </message>
    <message>
        <source>Bound Expansion</source>
        <translation>Randerweiterung</translation>
    </message>
    <message>
        <source>HINT_toolWandExpansion</source>
        <translation>HINT_toolWandExpansion</translation>
    </message>
    <message>
        <source>Gradient</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>HINT_toolAlongGradient</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt; Verlauf &lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;In diesem Modus werden die Bereiche zwischen Anfang und Ende der Linie gleichmäßig wiederhergestellt, mit einem weichen Übergang von einem Bildteil zum anderen. Entspricht das Ergebnis nicht Ihren Wünschen, deaktivieren Sie das Kontrollkästchen.</translation>
    </message>
    <message>
        <source>Zone of Influence</source>
        <translation>Einflussbereich</translation>
    </message>
    <message>
        <source>HINT_toolAlongZone</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Einflussbereich&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Die Breite des wiederhergestellten Bereichs. Je höher der Wert, desto breiter wird der wiederhergestellte Bereich.</translation>
    </message>
    <message>
        <source>Radius</source>
        <translation>Suchabstand</translation>
    </message>
    <message>
        <source>HINT_toolAlongRadius</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Suchabstand &lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Die Größe des Bereichs, aus dem die Fragmente für die Wiederherstellung entlang der Linie genommen werden. Ein großer Wert verlängert die Verarbeitung und kann unerwünschte Fragmente erfassen.</translation>
    </message>
    <message>
        <source>Patch Size</source>
        <translation>Flickengröße</translation>
    </message>
    <message>
        <source>HINT_toolPatchSize</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt; Flickengröße&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt; Die Größe des Flickens, der bei der Wiederherstellung verwendet wird. </translation>
    </message>
    <message>
        <source>Stroke Opacity</source>
        <translation>Strichdeckkraft</translation>
    </message>
    <message>
        <source>HINT_StrokeOpacity</source>
        <translation>HINT_StrokeOpacity</translation>
    </message>
    <message>
        <source>erase all lines</source>
        <translation>alle Striche löschen</translation>
    </message>
    <message>
        <source>erase only selection area</source>
        <translation>nur Auswahl löschen</translation>
    </message>
    <message>
        <source>erase only exclusion area</source>
        <translation>nur Ausschluss löschen</translation>
    </message>
</context>
<context>
    <name>LarkfenTools</name>
    <message>
        <source>Selection Brush</source>
        <translation>Auswahlpinsel</translation>
    </message>
    <message>
        <source>Exclusion Tool</source>
        <translation>Ausschlusswerkzeug</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Radiergummi</translation>
    </message>
    <message>
        <source>Selection Bucket</source>
        <translation>Auswahl-Farbeimer</translation>
    </message>
    <message>
        <source>Magic Wand</source>
        <translation>Zauberstab</translation>
    </message>
    <message>
        <source>Linear Retouch</source>
        <translation>Lineare Retusche</translation>
    </message>
    <message>
        <source>Local Run</source>
        <translation>Lokale Ausführung</translation>
    </message>
    <message>
        <source>Patch Tool</source>
        <translation>Flicken-Werkzeug</translation>
    </message>
    <message>
        <source>Spot Remover</source>
        <translation>Fleckentferner</translation>
    </message>
    <message>
        <source>HINT_btnSelectionBrush</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Auswahlpinsel&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Mit dem Werkzeug (Tastenkürzel: &lt;b&gt;B&lt;/b&gt;) markieren Sie Bereiche und Details, die retuschiert werden sollen. Die Auswahl wird rot hervorgehoben. &lt;br&gt;Die Transparenz der Pinselstriche lässt sich im Dialog Einstellungen ändern. </translation>
    </message>
    <message>
        <source>HINT_btnExclusionTool</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Ausschlusswerkzeug&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Das Werkzeug schützt Bereiche. Mit ihm markierte Bildteile werden aus dem Bereich ausgeschlossen, der für die Berechnung verwendet wird. Markieren Sie damit Bereiche neben einer Auswahl, damit sie nicht geklont werden.</translation>
    </message>
    <message>
        <source>HINT_btnEraserTool</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Radiergummi&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Das Werkzeug löscht Striche: den Auswahlbereich und/oder die Schutzlinien (den Ausschlussbereich).  Tastenkürzel: &lt;b&gt;E&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>HINT_btnSelectionBucket</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Auswahl-Farbeimer&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Das Werkzeug füllt einen mit dem &lt;b&gt;Auswahlpinsel&lt;/b&gt; umrandeten Bereich (nützlich für große Auswahlbereiche). </translation>
    </message>
    <message>
        <source>HINT_btnMagicWand</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Zauberstab&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Das Werkzeug wählt alle Pixel derselben Farbe aus. Je höher die &lt;b&gt;Toleranz&lt;/b&gt;, desto mehr Farben gehören zur Auswahl.</translation>
    </message>
    <message>
        <source>HINT_btnLinearRetouch</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Lineare Retusche&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Mit dem Werkzeug stellen Sie den Hintergrund in einer vorgegebenen Richtung wieder her, etwa um Übergänge zwischen Bereichen anzugleichen oder glatte Objektkanten zu erhalten. Ziehen Sie die Linien möglichst lang, bis in die rote Zone oder quer durch sie hindurch.</translation>
    </message>
    <message>
        <source>HINT_btnLocalRun</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Lokale Ausführung&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Mit dem Werkzeug verarbeiten Sie einzelne Auswahlbereiche des Bildes getrennt. Die Verarbeitung beginnt mit einem Klick auf eine Auswahl. So können Sie sich auf einzelne Auswahlbereiche konzentrieren und die Parameter für jeden Bereich genau anpassen.  Tastenkürzel: &lt;b&gt;L&lt;/b&gt;.&lt;br&gt; Um &lt;b&gt;alle Auswahlbereiche&lt;/b&gt; des Bildes auf einmal zu verarbeiten, klicken Sie oben in der Leiste auf &lt;b&gt;Start&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>HINT_btnPatchTool</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Flicken&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Das Werkzeug retuschiert, indem es ähnliche quadratische Fragmente aus anderen Bildteilen kopiert. Führen Sie den Cursor über einen geeigneten Bereich, halten Sie die linke Maustaste gedrückt und ziehen Sie den Klon in den roten Bereich.</translation>
    </message>
    <message>
        <source>HINT_btnSpotRemover</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Fleckentferner&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Mit dem Werkzeug entfernen Sie kleine Bildfehler wie Flecken oder Staub. Auch für die Porträtretusche eignet es sich: Es „heilt“ Hautunreinheiten. Klicken Sie mit dem Werkzeug einfach auf den Fehler.</translation>
    </message>
</context>
<context>
    <name>LrkBatchUIClass</name>
    <message>
        <source>Batch processing</source>
        <translation>Stapelverarbeitung</translation>
    </message>
    <message>
        <source>Source Folder</source>
        <translation>Quellordner</translation>
    </message>
    <message>
        <source>Target Folder</source>
        <translation>Zielordner</translation>
    </message>
    <message>
        <source>Recursive scanning of folders</source>
        <translation>Alle Unterordner einbeziehen</translation>
    </message>
    <message>
        <source>Selection</source>
        <translation>Auswahl</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>MacMenu</name>
    <message>
        <source>Version %1 (build %2)</source>
        <translation>Version %1 (Build %2)</translation>
    </message>
    <message>
        <source>Batch processing...</source>
        <translation>Stapelverarbeitung...</translation>
    </message>
    <message>
        <source>Clear Recent</source>
        <translation>Liste leeren</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation>&amp;Einstellungen...</translation>
    </message>
    <message>
        <source>QORVA web-site</source>
        <translation>QORVA-Website</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation>&amp;Start</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Drucken...</translation>
    </message>
    <message>
        <source>&amp;Save...</source>
        <translation>&amp;Speichern...</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>Ö&amp;ffnen...</translation>
    </message>
    <message>
        <source>&amp;New...</source>
        <translation>&amp;Neu...</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Anwenden</translation>
    </message>
    <message>
        <source>&amp;help...</source>
        <translation>&amp;Hilfe...</translation>
    </message>
    <message>
        <source>%1 home page...</source>
        <translation>Zur Startseite von %1</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>QORVA %1 &amp;beenden</translation>
    </message>
    <message>
        <source>About QORVA</source>
        <translation>Über QOR&amp;VA %1...</translation>
    </message>
</context>
<context>
    <name>MacMenuBar</name>
    <message>
        <source>Save preset...</source>
        <translation>Vorgabe speichern...</translation>
    </message>
    <message>
        <source>Load preset...</source>
        <translation>Vorgabe laden...</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Vorgaben</translation>
    </message>
    <message>
        <source>File</source>
        <translation>&amp;Datei</translation>
    </message>
</context>
<context>
    <name>OptionsUIClass</name>
    <message>
        <source>Recent Files</source>
        <translation>&amp;Zuletzt verwendete Dateien</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Initial Scale:</source>
        <translation>Anfangsmaßstab:</translation>
    </message>
    <message>
        <source>Fit to view</source>
        <translation>An Ansicht anpassen</translation>
    </message>
    <message>
        <source>100%</source>
        <translation>100%</translation>
    </message>
    <message>
        <source>Selection Area:</source>
        <translation>Auswahlbereich:</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Deckkraft</translation>
    </message>
    <message>
        <source>Use OS File Dialog</source>
        <translation>Dateidialog des Systems verwenden</translation>
    </message>
    <message>
        <source>Lock the Control Panel</source>
        <translation>Bedienfeld fixieren</translation>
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
        <source>Default</source>
        <translation>Standard</translation>
    </message>
</context>
<context>
    <name>OuterGlowUIClass</name>
    <message>
        <source>Blend Mode</source>
        <translation>Füllmethode</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Deckkraft</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Farbe&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Klicken Sie auf das Farbfeld, um den Dialog Farbe auswählen zu öffnen.</translation>
    </message>
    <message>
        <source>Outer Glow</source>
        <translation>Schein nach außen</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Bereich</translation>
    </message>
    <message>
        <source>Spread</source>
        <translation>Überfüllen</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
</context>
<context>
    <name>PerspectiveShadowUIClass</name>
    <message>
        <source>Perspective Shadow</source>
        <translation>Perspektivischer Schatten</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Füllmethode</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Farbe&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Klicken Sie auf das Farbfeld, um den Dialog Farbe auswählen zu öffnen.</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Deckkraft</translation>
    </message>
    <message>
        <source>Damp</source>
        <translation>Dämpfung</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Drehung</translation>
    </message>
    <message>
        <source>Altitude</source>
        <translation>Höhe</translation>
    </message>
    <message>
        <source>Spread</source>
        <translation>Überfüllen</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>Glätten</translation>
    </message>
</context>
<context>
    <name>PluginUI</name>
    <message>
        <source>startTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Willkommen bei Larkfen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Öffnen Sie ein Foto mit &lt;b&gt;Bild öffnen&lt;/b&gt; oder ziehen Sie eine Datei in dieses Fenster. Markieren Sie dann die Schäden mit dem &lt;b&gt;Auswahlpinsel&lt;/b&gt; und klicken Sie auf &lt;b&gt;Start&lt;/b&gt;. Das Programm baut die markierten Bereiche aus der umgebenden Textur neu auf.&lt;br&gt;&lt;br&gt;Zeigen Sie auf ein Werkzeug oder eine Einstellung, um hier zu lesen, was es bewirkt.</translation>
    </message>
    <message>
        <source>Tool Palette</source>
        <translation>Werkzeuge</translation>
    </message>
    <message>
        <source>Version %1 (build %2)</source>
        <translation>Version %1 (Build %2)</translation>
    </message>
    <message>
        <source>Printing failed</source>
        <translation>Drucken fehlgeschlagen</translation>
    </message>
    <message>
        <source>The file &apos;%1&apos; no longer exists: it may have been moved, renamed or deleted. It is taken off the list of recent files.</source>
        <translation>Die Datei „%1“ existiert nicht mehr: Sie wurde vielleicht verschoben, umbenannt oder gelöscht. Sie wird aus der Liste der zuletzt geöffneten Dateien entfernt.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is now a folder, not a picture file. It is taken off the list of recent files.</source>
        <translation>„%1“ ist jetzt ein Ordner, keine Bilddatei. Er wird aus der Liste der zuletzt geöffneten Dateien entfernt.</translation>
    </message>
</context>
<context>
    <name>PluginUIClass</name>
    <message>
        <source>Load</source>
        <translation>Laden</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Load selection</source>
        <translation>Auswahl laden</translation>
    </message>
    <message>
        <source>BTN_STROKELOAD_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Auswahl laden&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Die Schaltfläche lädt Auswahlbereiche, die in einer Datei im Format &lt;b&gt;.larkfen&lt;/b&gt; gespeichert wurden.</translation>
    </message>
    <message>
        <source>Save selection</source>
        <translation>Auswahl speichern</translation>
    </message>
    <message>
        <source>BTN_STROKESAVE_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Auswahl speichern&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Die Schaltfläche speichert die Auswahlbereiche in einer Datei im Format &lt;b&gt;.larkfen&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Show / Hide selection</source>
        <translation>Auswahl ein/aus</translation>
    </message>
    <message>
        <source>BTN_STROKESHOW_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Auswahl ein/aus&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Die Schaltfläche blendet die Auswahl- und Schutzbereiche ein oder aus.</translation>
    </message>
    <message>
        <source>HINT_btnExpress</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt; Express &lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Im Modus &lt;b&gt;Express&lt;/b&gt; zeigt die Oberfläche nur die wenigen Parameter, die für ein schnelles, gutes Ergebnis nötig sind.</translation>
    </message>
    <message>
        <source>Express</source>
        <translation>Express</translation>
    </message>
    <message>
        <source>HINT_btnAdvanced</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt; Erweitert &lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Im Modus &lt;b&gt;Erweitert&lt;/b&gt; sind alle Parameter und Werkzeuge sichtbar.</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Erweitert</translation>
    </message>
    <message>
        <source>MAINVIEW_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;QORVA Larkfen&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Wählen Sie die Bildbereiche aus, die retuschiert werden sollen, und starten Sie die Verarbeitung. Zwei Arten stehen zur Wahl: die &lt;b&gt;Retusche&lt;/b&gt;, die Schäden und Kratzer beseitigt, und das &lt;b&gt;Entfernen von Objekten&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
</context>
<context>
    <name>PrintDlgClass</name>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Printer</source>
        <translation>Drucker</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Auflösung</translation>
    </message>
    <message>
        <source>Orientation</source>
        <translation>Ausrichtung</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Querformat</translation>
    </message>
    <message>
        <source>Portrait</source>
        <translation>Hochformat</translation>
    </message>
    <message>
        <source>Print size</source>
        <translation>Druckgröße</translation>
    </message>
    <message>
        <source>Fit to page</source>
        <translation>An Seite anpassen</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Skalierung</translation>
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
        <source>Move To</source>
        <translation>Verschieben nach</translation>
    </message>
    <message>
        <source>Page Setup</source>
        <translation>Seite einrichten</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>No printer is installed.</source>
        <translation>Es ist kein Drucker installiert.</translation>
    </message>
</context>
<context>
    <name>Qorva::Publish</name>
    <message>
        <source>Made with </source>
        <translation>Erstellt mit </translation>
    </message>
    <message>
        <source>Preparing image...</source>
        <translation>Bild wird vorbereitet...</translation>
    </message>
    <message>
        <source>Press &apos;Login&apos; to log in %1</source>
        <translation>Klicken Sie auf „Anmelden“, um sich bei %1 anzumelden</translation>
    </message>
    <message>
        <source>An error occurred!</source>
        <translation>Ein Fehler ist aufgetreten!</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Verbindung wird hergestellt...</translation>
    </message>
    <message>
        <source>Write something:</source>
        <translation>Schreiben Sie etwas:</translation>
    </message>
    <message>
        <source>Uploading...</source>
        <translation>Wird hochgeladen...</translation>
    </message>
    <message>
        <source>Image published. Press &apos;Show&apos; to check it out</source>
        <translation>Bild veröffentlicht. Klicken Sie auf „Anzeigen“, um es anzusehen</translation>
    </message>
    <message>
        <source>You&apos;ve signed in as </source>
        <translation>Angemeldet als </translation>
    </message>
    <message>
        <source>New Album</source>
        <translation>Neues Album</translation>
    </message>
    <message>
        <source>Share on %1</source>
        <translation>Auf %1 teilen</translation>
    </message>
    <message>
        <source>%1 Publishing</source>
        <translation>Veröffentlichen auf %1</translation>
    </message>
    <message>
        <source>Select album:</source>
        <translation>Album auswählen:</translation>
    </message>
    <message>
        <source>This product uses the Flickr API but is not endorsed or certified by Flickr.</source>
        <translation>Dieses Produkt verwendet die Flickr-API, ist aber nicht von Flickr unterstützt oder zertifiziert.</translation>
    </message>
    <message>
        <source>Creating new album...</source>
        <translation>Neues Album wird erstellt...</translation>
    </message>
    <message>
        <source>Select Blog:</source>
        <translation>Blog auswählen:</translation>
    </message>
    <message>
        <source>Publishing to %1 is not set up: this installation has no access keys for %1, so you cannot log in.</source>
        <translation>Die Veröffentlichung bei %1 ist nicht eingerichtet: Diese Installation hat keine Zugangsschlüssel für %1, daher können Sie sich nicht anmelden.</translation>
    </message>
</context>
<context>
    <name>SatinUIClass</name>
    <message>
        <source>Blend Mode</source>
        <translation>Füllmethode</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Deckkraft</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Farbe&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Klicken Sie auf das Farbfeld, um den Dialog Farbe auswählen zu öffnen.</translation>
    </message>
    <message>
        <source>Satin</source>
        <translation>Glanz</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Distanz</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Drehung</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Invert</source>
        <translation>Umkehren</translation>
    </message>
</context>
<context>
    <name>UndoRedo</name>
    <message>
        <source>Clone Stamp Tool</source>
        <translation>Kopierstempel</translation>
    </message>
    <message>
        <source>Hand Tool</source>
        <translation>Hand-Werkzeug</translation>
    </message>
    <message>
        <source>Zoom Tool</source>
        <translation>Zoom-Werkzeug</translation>
    </message>
    <message>
        <source>Varisel Brush</source>
        <translation>Varisel-Pinsel</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
</context>
<context>
    <name>publishui</name>
    <message>
        <source>Publishing</source>
        <translation>Veröffentlichen</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
    <message>
        <source>Sign Out</source>
        <translation>Abmelden</translation>
    </message>
    <message>
        <source>New Album</source>
        <translation>Neues Album</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Anmelden</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Hochladen</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Anzeigen</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
</TS>
