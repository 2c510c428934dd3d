<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it" sourcelanguage="en">
<context>
    <name>BatchProgressUIClass</name>
    <message>
        <source>Preparing...</source>
        <translation>Preparazione...</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Attenzione</translation>
    </message>
    <message>
        <source>Process will be canceled, you are assured ?</source>
        <translation>Interrompere l’elaborazione dell’immagine?</translation>
    </message>
    <message>
        <source>Process is canceled, wait for end...</source>
        <translation>Annullamento in corso. Attendere.</translation>
    </message>
    <message>
        <source>Batch processing</source>
        <translation>Elaborazione in batch</translation>
    </message>
    <message>
        <source>Processed 3 of 10</source>
        <translation>3 di 10 elaborate</translation>
    </message>
    <message>
        <source>Time remain:</source>
        <translation>Tempo rimanente:</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
</context>
<context>
    <name>BatchUIClass</name>
    <message>
        <source>Batch processing</source>
        <translation>Elaborazione in batch</translation>
    </message>
    <message>
        <source>Source Folder</source>
        <translation>Cartella di origine</translation>
    </message>
    <message>
        <source>Target Folder</source>
        <translation>Cartella di destinazione</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Salva con nome</translation>
    </message>
    <message>
        <source>Recursive scanning of folders</source>
        <translation>Includi tutte le sottocartelle</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Avvia</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>JPEG, Best Quality</source>
        <translation>JPEG, qualità massima</translation>
    </message>
    <message>
        <source>JPEG, High Quality</source>
        <translation>JPEG, qualità alta</translation>
    </message>
    <message>
        <source>JPEG, Medium Quality</source>
        <translation>JPEG, qualità media</translation>
    </message>
    <message>
        <source>TIFF, Original Bit Depth</source>
        <translation>TIFF, profondità originale</translation>
    </message>
    <message>
        <source>PNG, Original Bit Depth</source>
        <translation>PNG, profondità originale</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Attenzione</translation>
    </message>
    <message>
        <source>Invalid source folder name</source>
        <translation>Nome della cartella di origine non valido.</translation>
    </message>
    <message>
        <source>Invalid target folder name</source>
        <translation>Nome della cartella di destinazione non valido.</translation>
    </message>
</context>
<context>
    <name>Batching</name>
    <message>
        <source>Time remain</source>
        <translation>Tempo rimanente</translation>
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
        <translation>s</translation>
    </message>
    <message>
        <source>min</source>
        <translation>min</translation>
    </message>
    <message>
        <source>hour(s)</source>
        <translation>ore</translation>
    </message>
    <message>
        <source>day(s)</source>
        <translation>giorni</translation>
    </message>
    <message>
        <source>Invalid source folder name</source>
        <translation>Nome della cartella di origine non valido.</translation>
    </message>
    <message>
        <source>Invalid target folder name</source>
        <translation>Nome della cartella di destinazione non valido.</translation>
    </message>
    <message>
        <source>Scanning of folders</source>
        <translation>Scansione delle cartelle</translation>
    </message>
    <message>
        <source>There are no files of supported types</source>
        <translation>Nessun file di un tipo supportato.</translation>
    </message>
    <message>
        <source>Cannot create folder</source>
        <translation>Impossibile creare la cartella</translation>
    </message>
    <message>
        <source>Processing %1 of %2</source>
        <translation>Elaborazione %1 di %2</translation>
    </message>
    <message>
        <source>Target file is a source file</source>
        <translation>Il file di destinazione è un file di origine</translation>
    </message>
    <message>
        <source>%1 and %2 more</source>
        <translation>%1 e altri %2</translation>
    </message>
    <message>
        <source>Processed %1 of %2 files.</source>
        <translation>Elaborati %1 file su %2.</translation>
    </message>
    <message>
        <source>Processed %1 of %2 files: %3</source>
        <translation>Elaborati %1 file su %2: %3</translation>
    </message>
    <message>
        <source>Not processed: %1</source>
        <translation>Non elaborati: %1</translation>
    </message>
    <message>
        <source>Skipped because %1, before them in their folder, could not be read: %2</source>
        <translation>Saltati perché non è stato possibile leggere %1, che li precede nella stessa cartella: %2</translation>
    </message>
    <message>
        <source>Skipped because %1, before them in their folder, could not be processed: %2</source>
        <translation>Saltati perché non è stato possibile elaborare %1, che li precede nella stessa cartella: %2</translation>
    </message>
    <message>
        <source>Skipped because %1, before them in their folder, could not be saved: %2</source>
        <translation>Saltati perché non è stato possibile salvare %1, che li precede nella stessa cartella: %2</translation>
    </message>
    <message>
        <source>&apos;%1&apos;</source>
        <translation>«%1»</translation>
    </message>
</context>
<context>
    <name>Brushes</name>
    <message>
        <source>Restore data not defined or not valid.</source>
        <translation>Dati di ripristino mancanti o non validi.</translation>
    </message>
    <message>
        <source>Restore data have different color mode.</source>
        <translation>I dati di ripristino hanno un altro metodo colore.</translation>
    </message>
    <message>
        <source>Restore data have different bit depth.</source>
        <translation>I dati di ripristino hanno un’altra profondità di bit.</translation>
    </message>
    <message>
        <source>Select an image source: hold down the Option-key and then click on the area.</source>
        <translation>Scegliete un’origine: tenete premuto il tasto Alt o Ctrl e fate clic sull’area.</translation>
    </message>
</context>
<context>
    <name>ColorOverlayUIClass</name>
    <message>
        <source>Blend Mode</source>
        <translation>Metodo di fusione</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacità</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Colore attuale&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Scegliete un colore con un clic sinistro sul quadrato nella finestra, dalla tavolozza dei colori, oppure prelevatelo dall’immagine con il contagocce.</translation>
    </message>
    <message>
        <source>Color Overlay</source>
        <translation>Sovrapposizione colore</translation>
    </message>
</context>
<context>
    <name>ColorStrokeUIClass</name>
    <message>
        <source>Color Stroke</source>
        <translation>Traccia colore</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Metodo di fusione</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Colore&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Fate clic sul quadrato del colore per aprire la finestra Seleziona colore.</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacità</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Dimensione</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>Ammorbidisci</translation>
    </message>
    <message>
        <source>Border</source>
        <translation>Bordo</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Posizione</translation>
    </message>
    <message>
        <source>Inner</source>
        <translation>Interno</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>Centro</translation>
    </message>
    <message>
        <source>Outer</source>
        <translation>Esterno</translation>
    </message>
</context>
<context>
    <name>Document</name>
    <message>
        <source> Delete the group &apos;%1&apos; and its contents or delete only the group ?</source>
        <translation> Eliminare il gruppo «%1» con il suo contenuto o solo il gruppo?</translation>
    </message>
    <message>
        <source>Group and Contents</source>
        <translation>Gruppo e contenuto</translation>
    </message>
    <message>
        <source>Group Only</source>
        <translation>Solo il gruppo</translation>
    </message>
    <message>
        <source>Checkpoint %1</source>
        <translation>Punto di controllo %1</translation>
    </message>
</context>
<context>
    <name>DocumentFilters</name>
    <message>
        <source>Not applicable to the mask</source>
        <translation>Non applicabile alla maschera</translation>
    </message>
    <message>
        <source>Not applicable to current channel set</source>
        <translation>Non applicabile all&apos;insieme di canali attuale</translation>
    </message>
    <message>
        <source>Work Space not defined</source>
        <translation>Area di lavoro non definita</translation>
    </message>
    <message>
        <source>Work Space in transaction</source>
        <translation>Area di lavoro in transazione</translation>
    </message>
    <message>
        <source>HINT_Larkfen</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Larkfen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Elimina graffi, polvere, macchie e oggetti indesiderati: segnateli con gli strumenti di selezione e premete &lt;b&gt;Esegui&lt;/b&gt;; le aree segnate vengono ricostruite dalla texture circostante.</translation>
    </message>
</context>
<context>
    <name>DocumentTools</name>
    <message>
        <source>HINT_CloneStamp</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Timbro clone&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Lo strumento clona una parte dell’immagine mantenendo i colori, le ombre, le texture, l’illuminazione e le altre caratteristiche della parte clonata. Premete &lt;b&gt;S&lt;/b&gt; per selezionarlo rapidamente. &lt;br&gt;Per definire l’origine, tenete premuto il tasto &lt;b&gt;Alt&lt;/b&gt; o &lt;b&gt;Ctrl&lt;/b&gt; e fate clic con il pulsante sinistro sull’area da clonare.  </translation>
    </message>
    <message>
        <source>HINT_VariselBrush</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Pennello Varisel&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Lo strumento copia un frammento dell’immagine adattando il clone ai colori, al tono, alla texture ecc. del nuovo sfondo. Premete &lt;b&gt;H&lt;/b&gt; per selezionarlo rapidamente. &lt;br&gt;Per definire l’origine, tenete premuto il tasto &lt;b&gt;Alt&lt;/b&gt; o &lt;b&gt;Ctrl&lt;/b&gt; e fate clic con il pulsante sinistro sull’area da clonare. </translation>
    </message>
    <message>
        <source>HINT_HandTool</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Mano&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Scorre la parte visibile dell’immagine nella finestra. Posizionate il cursore sull’immagine, premete il pulsante sinistro e, tenendolo premuto, spostate l’immagine.&lt;br&gt;Potete anche tenere premuta la barra spaziatrice e trascinare l’immagine con il pulsante sinistro.</translation>
    </message>
    <message>
        <source>HINT_ZoomTool</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Zoom&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Lo strumento cambia la scala dell’immagine. Per ingrandire fate clic sull’immagine, per ridurre fate clic tenendo premuto &lt;b&gt;Alt&lt;/b&gt; o &lt;b&gt;Ctrl&lt;/b&gt;. &lt;br&gt;  Scelte rapide: &lt;b&gt;Z&lt;/b&gt; per selezionare lo strumento; inoltre &quot;&lt;b&gt;+&lt;/b&gt;&quot; per ingrandire e &quot;&lt;b&gt;-&lt;/b&gt;&quot; per ridurre.</translation>
    </message>
</context>
<context>
    <name>DropShadowUIClass</name>
    <message>
        <source>Blend Mode</source>
        <translation>Metodo di fusione</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacità</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Colore&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Fate clic sul quadrato del colore per aprire la finestra Seleziona colore.</translation>
    </message>
    <message>
        <source>Drop Shadow</source>
        <translation>Ombra esterna</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Distanza</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Rotazione</translation>
    </message>
    <message>
        <source>Spread</source>
        <translation>Estensione</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Dimensione</translation>
    </message>
</context>
<context>
    <name>EmbossUIClass</name>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Colore&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Fate clic sul quadrato del colore per aprire la finestra Seleziona colore.</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Metodo di fusione</translation>
    </message>
    <message>
        <source>Shadow Opacity</source>
        <translation>Opacità ombre</translation>
    </message>
    <message>
        <source>Highlight Opacity</source>
        <translation>Opacità luci</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>Ammorbidisci</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Dimensione</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Rotazione</translation>
    </message>
    <message>
        <source>Altitude</source>
        <translation>Altitudine</translation>
    </message>
    <message>
        <source>Depth</source>
        <translation>Profondità</translation>
    </message>
    <message>
        <source>Border</source>
        <translation>Bordo</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Posizione</translation>
    </message>
    <message>
        <source>Emboss</source>
        <translation>Rilievo</translation>
    </message>
</context>
<context>
    <name>EvalProgressBar</name>
    <message>
        <source>Cancel</source>
        <comment>progress bar button</comment>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Stop</source>
        <comment>progress bar button</comment>
        <translation>Interrompi</translation>
    </message>
</context>
<context>
    <name>FileFormat</name>
    <message>
        <source>Damaged file!</source>
        <translation>File danneggiato!</translation>
    </message>
</context>
<context>
    <name>HelpPage</name>
    <message>
        <source>Help</source>
        <translation>Guida</translation>
    </message>
    <message>
        <source>No web browser could be started. The help page is at %1</source>
        <translation>Impossibile avviare un browser web. La pagina della guida si trova in %1</translation>
    </message>
    <message>
        <source>The help page is not installed.</source>
        <translation>La pagina della guida non è installata.</translation>
    </message>
    <message>
        <source>Web page</source>
        <translation>Pagina web</translation>
    </message>
    <message>
        <source>No web browser could be started to show the page. Copy its address into a web browser:
%1</source>
        <translation>Non è stato possibile avviare un browser web per mostrare la pagina. Copiane l’indirizzo in un browser web:
%1</translation>
    </message>
</context>
<context>
    <name>InnerGlowUIClass</name>
    <message>
        <source>Blend Mode</source>
        <translation>Metodo di fusione</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacità</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Colore&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Fate clic sul quadrato del colore per aprire la finestra Seleziona colore.</translation>
    </message>
    <message>
        <source>Inner Glow</source>
        <translation>Bagliore interno</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Intervallo</translation>
    </message>
    <message>
        <source>Choke</source>
        <translation>Riduzione</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Dimensione</translation>
    </message>
</context>
<context>
    <name>InnerShadowUIClass</name>
    <message>
        <source>Blend Mode</source>
        <translation>Metodo di fusione</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacità</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Colore&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Fate clic sul quadrato del colore per aprire la finestra Seleziona colore.</translation>
    </message>
    <message>
        <source>Inner Shadow</source>
        <translation>Ombra interna</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Distanza</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Rotazione</translation>
    </message>
    <message>
        <source>Choke</source>
        <translation>Riduzione</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Dimensione</translation>
    </message>
</context>
<context>
    <name>Larkfen</name>
    <message>
        <source>Strokes</source>
        <translation>Selezione</translation>
    </message>
    <message>
        <source>Import Strokes</source>
        <translation>Carica selezione</translation>
    </message>
    <message>
        <source>Invalid mask file name</source>
        <translation>Scegliete un file con una selezione!</translation>
    </message>
    <message>
        <source>Export Strokes</source>
        <translation>Salva selezione</translation>
    </message>
    <message>
        <source>Can not find a suitable patch, the boundary is blocked by a forbidden stroke</source>
        <translation>Nessuna toppa adatta: il bordo è bloccato da un tratto di esclusione</translation>
    </message>
    <message>
        <source>No selection, please check the area for retouching</source>
        <translation>Nessuna selezione, controllate l’area da ritoccare</translation>
    </message>
    <message>
        <source>Free area is too small, please reduce the checks or protects</source>
        <translation>L’area libera è troppo piccola, riducete i tratti di selezione o di esclusione</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>Parametri</translation>
    </message>
    <message>
        <source>Sample Size</source>
        <translation>Dimensione campione</translation>
    </message>
    <message>
        <source>HINT_filterSampleSize</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Dimensione campione&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La dimensione dei frammenti campione usati nel ripristino. Con valori alti si conserva meglio la texture dello sfondo, ma i dettagli appaiono più grossolani.</translation>
    </message>
    <message>
        <source>Sample Number</source>
        <translation>Numero di campioni</translation>
    </message>
    <message>
        <source>HINT_filterSampleNumber</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Numero di campioni&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Il numero di frammenti campione presi a caso dalle aree vicine e usati nella ricostruzione. Con valori alti si ricostruisce meglio la texture dello sfondo, ma l’elaborazione richiede più tempo.</translation>
    </message>
    <message>
        <source>Search Radius</source>
        <translation>Raggio di ricerca</translation>
    </message>
    <message>
        <source>HINT_filterSearchRadius</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Raggio di ricerca&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La dimensione dell’area in cui si cercano i frammenti campione per la ricostruzione. Più alto è il valore, più lunga è la ricostruzione. Con un raggio troppo grande possono essere scelti frammenti di zone lontane dell’immagine, non adatti alla ricostruzione.</translation>
    </message>
    <message>
        <source>Smoothing</source>
        <translation>Smussatura</translation>
    </message>
    <message>
        <source>HINT_filterSmoothing</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Smussatura&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Questa modalità attenua il passaggio tra i bordi dei frammenti. Aiuta quando i bordi si somigliano nella texture ma non nel colore. Con la casella disattiva non si fa alcun allineamento.</translation>
    </message>
    <message>
        <source>Fast Processing</source>
        <translation>Elaborazione rapida</translation>
    </message>
    <message>
        <source>HINT_filterFastProcessing</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt; Elaborazione rapida &lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;In questa modalità l’elaborazione è più veloce perché l’immagine originale viene semplificata. È utile nella maggior parte dei casi e permette di ottenere rapidamente un buon risultato.</translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation>Predefinite</translation>
    </message>
    <message>
        <source>HINT_btnDefaults</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt; Predefinite &lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Premete il pulsante per ripristinare le impostazioni predefinite. </translation>
    </message>
    <message>
        <source>Tool Options</source>
        <translation>Opzioni strumento</translation>
    </message>
    <message>
        <source>Tool Size</source>
        <translation>Dimensione strumento</translation>
    </message>
    <message>
        <source>HINT_toolPenSize</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Dimensione strumento&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Cambia il diametro del pennello. </translation>
    </message>
    <message>
        <source>Hardness</source>
        <translation>Durezza</translation>
    </message>
    <message>
        <source>HINT_toolPenHardness</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Durezza&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Il grado di sfocatura dei bordi del frammento. Più alto è il valore, meno il bordo del frammento si fonde con lo sfondo. </translation>
    </message>
    <message>
        <source>Aligned</source>
        <translation>Allineato</translation>
    </message>
    <message>
        <source>HINT_toolAligned</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Allineato&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Con la casella attiva si crea un unico clone dalle informazioni intorno all’origine scelta: a ogni pressione del pulsante sinistro del mouse il clone viene preso dall’area corrispondente. &lt;br&gt;Con la casella disattiva, a ogni rilascio del pulsante il cursore torna alla stessa area di origine.</translation>
    </message>
    <message>
        <source>Horizontal Flip</source>
        <translation>Rifletti orizzontale</translation>
    </message>
    <message>
        <source>HINT_toolFlipHoriz</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Rifletti orizzontale&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Con la casella attiva il clone viene riflesso sull’asse verticale, cioè si scambiano il lato sinistro e il destro. </translation>
    </message>
    <message>
        <source>Vertical Flip</source>
        <translation>Rifletti verticale</translation>
    </message>
    <message>
        <source>HINT_toolFlipVert</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Rifletti verticale&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Con la casella attiva il clone viene capovolto. </translation>
    </message>
    <message>
        <source>Data Scale</source>
        <translation>Scala</translation>
    </message>
    <message>
        <source>HINT_toolPenScale</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt; Scala &lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt; La dimensione del clone rispetto al frammento originale. </translation>
    </message>
    <message>
        <source>Keep Selection Area</source>
        <translation>Proteggi selezione</translation>
    </message>
    <message>
        <source>HINT_toolKeepSelection</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt; Proteggi selezione &lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Con l’opzione attiva, lo &lt;b&gt;Strumento di esclusione&lt;/b&gt; non può dipingere nelle aree selezionate. </translation>
    </message>
    <message>
        <source>Keep Exclusion Area</source>
        <translation>Proteggi area di esclusione</translation>
    </message>
    <message>
        <source>HINT_toolKeepExclusion</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt; Proteggi area di esclusione &lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Con l’opzione attiva, il &lt;b&gt;Pennello di selezione&lt;/b&gt; non può dipingere nelle aree escluse. </translation>
    </message>
    <message>
        <source>Mode:</source>
        <translation>Modalità:</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>Tolleranza</translation>
    </message>
    <message>
        <source>HINT_toolWandTolerance</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Tolleranza&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt; Più alto è il valore, più colori entrano nella selezione. </translation>
    </message>
    <message>
        <source>Contiguous Mode</source>
        <translation>Contiguo</translation>
    </message>
    <message>
        <source>HINT_toolWandContiguous</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Contiguo&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Con l’opzione attiva vengono selezionati solo i pixel adiacenti dello stesso colore. Con l’opzione disattiva vengono selezionati tutti i pixel di quel colore in tutta l’immagine. </translation>
    </message>
    <message>
        <source>Subtract Mode</source>
        <translation>Modalità sottrazione</translation>
    </message>
    <message>
        <source>HINT_toolWandSubtract</source>
        <translation>HINT_toolWandSubtract</translation>
    </message>
    <message>
        <source>Bound Expansion</source>
        <translation>Espansione del contorno</translation>
    </message>
    <message>
        <source>HINT_toolWandExpansion</source>
        <translation>HINT_toolWandExpansion</translation>
    </message>
    <message>
        <source>Gradient</source>
        <translation>Sfumatura</translation>
    </message>
    <message>
        <source>HINT_toolAlongGradient</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt; Sfumatura &lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Con questa modalità attiva, le aree tra l’inizio e la fine della linea vengono ripristinate in modo uniforme, con un passaggio morbido da una parte all’altra dell’immagine. Se il risultato non vi soddisfa, disattivate la casella.</translation>
    </message>
    <message>
        <source>Zone of Influence</source>
        <translation>Zona d’influenza</translation>
    </message>
    <message>
        <source>HINT_toolAlongZone</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Zona d’influenza&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La larghezza dell’area ripristinata. Più alto è il valore, più larga è l’area ripristinata.</translation>
    </message>
    <message>
        <source>Radius</source>
        <translation>Distanza di ricerca</translation>
    </message>
    <message>
        <source>HINT_toolAlongRadius</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Distanza di ricerca &lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La dimensione dell’area da cui si prendono i frammenti che ripristinano lungo la linea. Un valore alto allunga l’elaborazione e può raccogliere frammenti indesiderati.</translation>
    </message>
    <message>
        <source>Patch Size</source>
        <translation>Dimensione toppa</translation>
    </message>
    <message>
        <source>HINT_toolPatchSize</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt; Dimensione toppa&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt; La dimensione della toppa usata nel ripristino. </translation>
    </message>
    <message>
        <source>Stroke Opacity</source>
        <translation>Opacità del tratto</translation>
    </message>
    <message>
        <source>HINT_StrokeOpacity</source>
        <translation>HINT_StrokeOpacity</translation>
    </message>
    <message>
        <source>erase all lines</source>
        <translation>cancella tutte le linee</translation>
    </message>
    <message>
        <source>erase only selection area</source>
        <translation>solo selezione</translation>
    </message>
    <message>
        <source>erase only exclusion area</source>
        <translation>solo esclusione</translation>
    </message>
</context>
<context>
    <name>LarkfenTools</name>
    <message>
        <source>Selection Brush</source>
        <translation>Pennello di selezione</translation>
    </message>
    <message>
        <source>Exclusion Tool</source>
        <translation>Strumento di esclusione</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Gomma</translation>
    </message>
    <message>
        <source>Selection Bucket</source>
        <translation>Secchiello di selezione</translation>
    </message>
    <message>
        <source>Magic Wand</source>
        <translation>Bacchetta magica</translation>
    </message>
    <message>
        <source>Linear Retouch</source>
        <translation>Ritocco lineare</translation>
    </message>
    <message>
        <source>Local Run</source>
        <translation>Esecuzione locale</translation>
    </message>
    <message>
        <source>Patch Tool</source>
        <translation>Strumento Toppa</translation>
    </message>
    <message>
        <source>Spot Remover</source>
        <translation>Rimozione macchie</translation>
    </message>
    <message>
        <source>HINT_btnSelectionBrush</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Pennello di selezione&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Lo strumento (scelta rapida: &lt;b&gt;B&lt;/b&gt;) segna le aree e i dettagli da ritoccare. La selezione è evidenziata in rosso. &lt;br&gt;La trasparenza dei tratti del pennello si cambia nella finestra Preferenze. </translation>
    </message>
    <message>
        <source>HINT_btnExclusionTool</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Strumento di esclusione&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Lo strumento protegge le aree. Le parti dell’immagine segnate con questo strumento vengono escluse dall’area usata per il calcolo. Segnate così le aree vicine a una selezione per evitare che vengano clonate.</translation>
    </message>
    <message>
        <source>HINT_btnEraserTool</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Gomma&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Lo strumento cancella i tratti: l’area di selezione e/o le linee di protezione (l’area di esclusione).  Scelta rapida: &lt;b&gt;E&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>HINT_btnSelectionBucket</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Secchiello di selezione&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Lo strumento riempie un’area contornata con il &lt;b&gt;Pennello di selezione&lt;/b&gt; (utile per selezionare aree grandi). </translation>
    </message>
    <message>
        <source>HINT_btnMagicWand</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Bacchetta magica&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Lo strumento seleziona tutti i pixel dello stesso colore. Più alta è la &lt;b&gt;Tolleranza&lt;/b&gt;, più colori entrano nella selezione.</translation>
    </message>
    <message>
        <source>HINT_btnLinearRetouch</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Ritocco lineare&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Lo strumento ripristina lo sfondo in una direzione data: per esempio per allineare il punto d’incontro di due aree o conservare i bordi morbidi di un oggetto. Tracciate linee il più lunghe possibile, fin dentro la zona rossa o attraverso di essa.</translation>
    </message>
    <message>
        <source>HINT_btnLocalRun</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Esecuzione locale&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Lo strumento elabora separatamente le aree selezionate dell’immagine. L’elaborazione inizia con un clic su una selezione. Potete così concentrarvi su ogni selezione e regolare i parametri per ripristinarla al meglio.  Scelta rapida: &lt;b&gt;L&lt;/b&gt;.&lt;br&gt; Per elaborare &lt;b&gt;tutte le selezioni&lt;/b&gt; dell’immagine in una volta, fate clic sul pulsante &lt;b&gt;Esegui&lt;/b&gt; del pannello in alto.</translation>
    </message>
    <message>
        <source>HINT_btnPatchTool</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Toppa&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Lo strumento ripristina copiando frammenti quadrati simili da altre parti dell’immagine. Per applicare una toppa, portate il cursore su un’area adatta, tenete premuto il pulsante sinistro e trascinate il clone nell’area rossa.</translation>
    </message>
    <message>
        <source>HINT_btnSpotRemover</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Rimozione macchie&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Lo strumento elimina piccole imperfezioni dell’immagine: macchie, polvere ecc. Serve anche a ritoccare i ritratti, perché «cura» i difetti della pelle. Basta fare clic sul difetto con lo strumento.</translation>
    </message>
</context>
<context>
    <name>LrkBatchUIClass</name>
    <message>
        <source>Batch processing</source>
        <translation>Elaborazione in batch</translation>
    </message>
    <message>
        <source>Source Folder</source>
        <translation>Cartella di origine</translation>
    </message>
    <message>
        <source>Target Folder</source>
        <translation>Cartella di destinazione</translation>
    </message>
    <message>
        <source>Recursive scanning of folders</source>
        <translation>Includi tutte le sottocartelle</translation>
    </message>
    <message>
        <source>Selection</source>
        <translation>Selezione</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Salva con nome</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Avvia</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
</context>
<context>
    <name>MacMenu</name>
    <message>
        <source>Version %1 (build %2)</source>
        <translation>Versione %1 (build %2)</translation>
    </message>
    <message>
        <source>Batch processing...</source>
        <translation>Elaborazione in batch...</translation>
    </message>
    <message>
        <source>Clear Recent</source>
        <translation>Cancella recenti</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation>&amp;Preferenze...</translation>
    </message>
    <message>
        <source>QORVA web-site</source>
        <translation>Sito web QORVA</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Guida</translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation>&amp;Esegui</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>S&amp;tampa...</translation>
    </message>
    <message>
        <source>&amp;Save...</source>
        <translation>&amp;Salva...</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Apri...</translation>
    </message>
    <message>
        <source>&amp;New...</source>
        <translation>&amp;Nuovo...</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Applica</translation>
    </message>
    <message>
        <source>&amp;help...</source>
        <translation>&amp;Guida...</translation>
    </message>
    <message>
        <source>%1 home page...</source>
        <translation>Vai alla home page di %1</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>&amp;Esci da QORVA %1</translation>
    </message>
    <message>
        <source>About QORVA</source>
        <translation>Informazioni su QOR&amp;VA %1...</translation>
    </message>
</context>
<context>
    <name>MacMenuBar</name>
    <message>
        <source>Save preset...</source>
        <translation>Salva predefinito...</translation>
    </message>
    <message>
        <source>Load preset...</source>
        <translation>Carica predefinito...</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Predefiniti</translation>
    </message>
    <message>
        <source>File</source>
        <translation>&amp;File</translation>
    </message>
</context>
<context>
    <name>OptionsUIClass</name>
    <message>
        <source>Recent Files</source>
        <translation>File recenti</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Preferenze</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Lingua</translation>
    </message>
    <message>
        <source>Initial Scale:</source>
        <translation>Scala iniziale:</translation>
    </message>
    <message>
        <source>Fit to view</source>
        <translation>Adatta alla vista</translation>
    </message>
    <message>
        <source>100%</source>
        <translation>100%</translation>
    </message>
    <message>
        <source>Selection Area:</source>
        <translation>Area di selezione:</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacità</translation>
    </message>
    <message>
        <source>Use OS File Dialog</source>
        <translation>Usa la finestra file del sistema</translation>
    </message>
    <message>
        <source>Lock the Control Panel</source>
        <translation>Blocca il pannello di controllo</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predefinite</translation>
    </message>
</context>
<context>
    <name>OuterGlowUIClass</name>
    <message>
        <source>Blend Mode</source>
        <translation>Metodo di fusione</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacità</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Colore&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Fate clic sul quadrato del colore per aprire la finestra Seleziona colore.</translation>
    </message>
    <message>
        <source>Outer Glow</source>
        <translation>Bagliore esterno</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Intervallo</translation>
    </message>
    <message>
        <source>Spread</source>
        <translation>Estensione</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Dimensione</translation>
    </message>
</context>
<context>
    <name>PerspectiveShadowUIClass</name>
    <message>
        <source>Perspective Shadow</source>
        <translation>Ombra prospettica</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Metodo di fusione</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Colore&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Fate clic sul quadrato del colore per aprire la finestra Seleziona colore.</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacità</translation>
    </message>
    <message>
        <source>Damp</source>
        <translation>Smorzamento</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Rotazione</translation>
    </message>
    <message>
        <source>Altitude</source>
        <translation>Altitudine</translation>
    </message>
    <message>
        <source>Spread</source>
        <translation>Estensione</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>Ammorbidisci</translation>
    </message>
</context>
<context>
    <name>PluginUI</name>
    <message>
        <source>startTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Benvenuti in Larkfen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Aprite una foto con &lt;b&gt;Apri immagine&lt;/b&gt; o trascinate un file in questa finestra. Poi segnate i difetti con il &lt;b&gt;Pennello di selezione&lt;/b&gt; e premete &lt;b&gt;Esegui&lt;/b&gt;. Il programma ricostruisce le aree segnate dalla texture circostante.&lt;br&gt;&lt;br&gt;Passate il puntatore su uno strumento o su un’impostazione per leggere qui che cosa fa.</translation>
    </message>
    <message>
        <source>Tool Palette</source>
        <translation>Strumenti</translation>
    </message>
    <message>
        <source>Version %1 (build %2)</source>
        <translation>Versione %1 (build %2)</translation>
    </message>
    <message>
        <source>Printing failed</source>
        <translation>Stampa non riuscita</translation>
    </message>
    <message>
        <source>The file &apos;%1&apos; no longer exists: it may have been moved, renamed or deleted. It is taken off the list of recent files.</source>
        <translation>Il file «%1» non esiste più: potrebbe essere stato spostato, rinominato o eliminato. Viene tolto dall’elenco dei file recenti.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is now a folder, not a picture file. It is taken off the list of recent files.</source>
        <translation>«%1» ora è una cartella, non un file di immagine. Viene tolta dall’elenco dei file recenti.</translation>
    </message>
</context>
<context>
    <name>PluginUIClass</name>
    <message>
        <source>Load</source>
        <translation>Carica</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Salva</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Esci</translation>
    </message>
    <message>
        <source>Load selection</source>
        <translation>Carica selezione</translation>
    </message>
    <message>
        <source>BTN_STROKELOAD_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Carica selezione&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Il pulsante carica le aree selezionate salvate in un file in formato &lt;b&gt;.larkfen&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Save selection</source>
        <translation>Salva selezione</translation>
    </message>
    <message>
        <source>BTN_STROKESAVE_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Salva selezione&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Il pulsante salva le aree selezionate in un file in formato &lt;b&gt;.larkfen&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Show / Hide selection</source>
        <translation>Mostra/nascondi selezione</translation>
    </message>
    <message>
        <source>BTN_STROKESHOW_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Mostra/nascondi selezione&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Il pulsante mostra o nasconde le aree selezionate e protette.</translation>
    </message>
    <message>
        <source>HINT_btnExpress</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt; Express &lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Nella modalità &lt;b&gt;Express&lt;/b&gt; l’interfaccia si riduce ai pochi parametri necessari per ottenere rapidamente un risultato soddisfacente.</translation>
    </message>
    <message>
        <source>Express</source>
        <translation>Express</translation>
    </message>
    <message>
        <source>HINT_btnAdvanced</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt; Avanzata &lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Nella modalità &lt;b&gt;Avanzata&lt;/b&gt; sono visibili tutti i parametri e gli strumenti.</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Avanzata</translation>
    </message>
    <message>
        <source>MAINVIEW_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;QORVA Larkfen&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Selezionate le aree dell’immagine da ritoccare ed eseguite l’elaborazione. Sono disponibili due tipi di elaborazione: il &lt;b&gt;ritocco&lt;/b&gt;, che elimina difetti e graffi, e la &lt;b&gt;rimozione di oggetti&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avviso</translation>
    </message>
</context>
<context>
    <name>PrintDlgClass</name>
    <message>
        <source>Print</source>
        <translation>Stampa</translation>
    </message>
    <message>
        <source>Printer</source>
        <translation>Stampante</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Risoluzione</translation>
    </message>
    <message>
        <source>Orientation</source>
        <translation>Orientamento</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Orizzontale</translation>
    </message>
    <message>
        <source>Portrait</source>
        <translation>Verticale</translation>
    </message>
    <message>
        <source>Print size</source>
        <translation>Dimensioni di stampa</translation>
    </message>
    <message>
        <source>Fit to page</source>
        <translation>Adatta alla pagina</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Scala</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Larghezza</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Altezza</translation>
    </message>
    <message>
        <source>Move To</source>
        <translation>Sposta in</translation>
    </message>
    <message>
        <source>Page Setup</source>
        <translation>Imposta pagina</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>No printer is installed.</source>
        <translation>Nessuna stampante installata.</translation>
    </message>
</context>
<context>
    <name>Qorva::Publish</name>
    <message>
        <source>Made with </source>
        <translation>Realizzato con </translation>
    </message>
    <message>
        <source>Preparing image...</source>
        <translation>Preparazione dell’immagine...</translation>
    </message>
    <message>
        <source>Press &apos;Login&apos; to log in %1</source>
        <translation>Premete «Accedi» per accedere a %1</translation>
    </message>
    <message>
        <source>An error occurred!</source>
        <translation>Si è verificato un errore!</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Connessione in corso...</translation>
    </message>
    <message>
        <source>Write something:</source>
        <translation>Scrivete qualcosa:</translation>
    </message>
    <message>
        <source>Uploading...</source>
        <translation>Caricamento in corso...</translation>
    </message>
    <message>
        <source>Image published. Press &apos;Show&apos; to check it out</source>
        <translation>Immagine pubblicata. Premete «Mostra» per vederla</translation>
    </message>
    <message>
        <source>You&apos;ve signed in as </source>
        <translation>Accesso eseguito come </translation>
    </message>
    <message>
        <source>New Album</source>
        <translation>Nuovo album</translation>
    </message>
    <message>
        <source>Share on %1</source>
        <translation>Condividi su %1</translation>
    </message>
    <message>
        <source>%1 Publishing</source>
        <translation>Pubblicazione su %1</translation>
    </message>
    <message>
        <source>Select album:</source>
        <translation>Selezionate un album:</translation>
    </message>
    <message>
        <source>This product uses the Flickr API but is not endorsed or certified by Flickr.</source>
        <translation>Questo prodotto usa l’API di Flickr ma non è approvato né certificato da Flickr.</translation>
    </message>
    <message>
        <source>Creating new album...</source>
        <translation>Creazione del nuovo album...</translation>
    </message>
    <message>
        <source>Select Blog:</source>
        <translation>Selezionate un blog:</translation>
    </message>
    <message>
        <source>Publishing to %1 is not set up: this installation has no access keys for %1, so you cannot log in.</source>
        <translation>La pubblicazione su %1 non è configurata: questa installazione non ha chiavi di accesso per %1, quindi non è possibile accedere.</translation>
    </message>
</context>
<context>
    <name>SatinUIClass</name>
    <message>
        <source>Blend Mode</source>
        <translation>Metodo di fusione</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacità</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Colore&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Fate clic sul quadrato del colore per aprire la finestra Seleziona colore.</translation>
    </message>
    <message>
        <source>Satin</source>
        <translation>Raso</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Distanza</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Rotazione</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Dimensione</translation>
    </message>
    <message>
        <source>Invert</source>
        <translation>Inverti</translation>
    </message>
</context>
<context>
    <name>UndoRedo</name>
    <message>
        <source>Clone Stamp Tool</source>
        <translation>Timbro clone</translation>
    </message>
    <message>
        <source>Hand Tool</source>
        <translation>Mano</translation>
    </message>
    <message>
        <source>Zoom Tool</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Varisel Brush</source>
        <translation>Pennello Varisel</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Incolla</translation>
    </message>
</context>
<context>
    <name>publishui</name>
    <message>
        <source>Publishing</source>
        <translation>Pubblicazione</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
    <message>
        <source>Sign Out</source>
        <translation>Esci dall’account</translation>
    </message>
    <message>
        <source>New Album</source>
        <translation>Nuovo album</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Accedi</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Carica online</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Mostra</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Indietro</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Chiudi</translation>
    </message>
</context>
</TS>
