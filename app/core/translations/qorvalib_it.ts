<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it" sourcelanguage="en">
<context>
    <name>ArtisticLayerUIClass</name>
    <message>
        <source>Background</source>
        <translation>Sfondo</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacità</translation>
    </message>
    <message>
        <source>Transition</source>
        <translation>Transizione</translation>
    </message>
</context>
<context>
    <name>ColorDialog</name>
    <message>
        <source>Select Color</source>
        <translation>Seleziona colore</translation>
    </message>
</context>
<context>
    <name>CombinerUIClass</name>
    <message>
        <source>General</source>
        <translation>Generale</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Metodo di fusione</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacità</translation>
    </message>
    <message>
        <source>Channels</source>
        <translation>Canali</translation>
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
        <translation>Fusione condizionale</translation>
    </message>
    <message>
        <source>This Layer</source>
        <translation>Questo livello</translation>
    </message>
    <message>
        <source>255 / 255</source>
        <translation>255 / 255</translation>
    </message>
    <message>
        <source>Underlying Layer</source>
        <translation>Livello sottostante</translation>
    </message>
</context>
<context>
    <name>Combiners</name>
    <message>
        <source>Pass Through</source>
        <translation>Passante</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normale</translation>
    </message>
    <message>
        <source>Dissolve</source>
        <translation>Dissolvi</translation>
    </message>
    <message>
        <source>Darken</source>
        <translation>Scurisci</translation>
    </message>
    <message>
        <source>Multiply</source>
        <translation>Moltiplica</translation>
    </message>
    <message>
        <source>Color Burn</source>
        <translation>Brucia colore</translation>
    </message>
    <message>
        <source>Lighten</source>
        <translation>Schiarisci</translation>
    </message>
    <message>
        <source>Screen</source>
        <translation>Scolora</translation>
    </message>
    <message>
        <source>Color Dodge</source>
        <translation>Scherma colore</translation>
    </message>
    <message>
        <source>Linear Dodge</source>
        <translation>Scherma lineare</translation>
    </message>
    <message>
        <source>Overlay</source>
        <translation>Sovrapponi</translation>
    </message>
    <message>
        <source>Soft Light</source>
        <translation>Luce soffusa</translation>
    </message>
    <message>
        <source>Hard Light</source>
        <translation>Luce intensa</translation>
    </message>
    <message>
        <source>Difference</source>
        <translation>Differenza</translation>
    </message>
    <message>
        <source>Exclusion</source>
        <translation>Esclusione</translation>
    </message>
    <message>
        <source>Subtract</source>
        <translation>Sottrai</translation>
    </message>
    <message>
        <source>Divide</source>
        <translation>Dividi</translation>
    </message>
</context>
<context>
    <name>CommonText</name>
    <message>
        <source>Load image from file</source>
        <translation>Apri immagine</translation>
    </message>
    <message>
        <source>HINT_LoadImage</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Apri immagine&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Il pulsante apre un’immagine da elaborare.  Un clic destro sul pulsante mostra l’elenco dei file recenti.&lt;br&gt;Potete anche trascinare l’immagine nell’area di lavoro del programma.</translation>
    </message>
    <message>
        <source>Save result image into file</source>
        <translation>Salva immagine con nome</translation>
    </message>
    <message>
        <source>HINT_SaveImage</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt; Salva immagine con nome &lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt; Il pulsante apre la finestra &lt;b&gt;Salva con nome&lt;/b&gt; per salvare l’immagine elaborata.</translation>
    </message>
    <message>
        <source>Print result image on printer</source>
        <translation>Stampa</translation>
    </message>
    <message>
        <source>HINT_Print</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt; Stampa &lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Il pulsante apre la finestra &lt;b&gt;Stampa&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Guida</translation>
    </message>
    <message>
        <source>HINT_Help</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Guida&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;I file della guida vengono copiati sul computer durante l’installazione del programma.&lt;br&gt; Premete questo pulsante per aprire la guida del programma.  Scelta rapida: &lt;b&gt;F1&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>About the program</source>
        <translation>Informazioni sul programma</translation>
    </message>
    <message>
        <source>HINT_Info</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Informazioni sul programma&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Il pulsante apre la finestra &lt;b&gt;Informazioni&lt;/b&gt; con la versione del programma, la nota di copyright e i contatti del produttore.</translation>
    </message>
    <message>
        <source>Apply the result to the image</source>
        <translation>Applica</translation>
    </message>
    <message>
        <source>HINT_Apply</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Applica&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Il pulsante applica il risultato all’immagine e chiude il plug-in.</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Preferenze</translation>
    </message>
    <message>
        <source>BTN_OPTION_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Preferenze &lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt; Il pulsante apre la finestra &lt;b&gt;Preferenze&lt;/b&gt; per cambiare le opzioni del programma. </translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Esegui</translation>
    </message>
    <message>
        <source>HINT_Run</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Esegui &lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt; Il pulsante avvia l’elaborazione dell’immagine con le impostazioni attuali. &lt;br&gt; Se poi cambiate altri parametri, premete di nuovo il pulsante per elaborare l’immagine con le nuove impostazioni.</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>BTN_UNDO_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Annulla&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Il pulsante annulla l’ultima operazione. Potete annullare più operazioni di seguito.</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Ripeti</translation>
    </message>
    <message>
        <source>BTN_REDO_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Ripeti&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Il pulsante ripete l’ultima operazione annullata. Potete ripetere più operazioni di seguito. </translation>
    </message>
    <message>
        <source>Batch processing</source>
        <translation>Elaborazione in batch</translation>
    </message>
    <message>
        <source>BTN_BATCH_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Elaborazione in batch&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Il pulsante apre la finestra &lt;b&gt;Elaborazione in batch&lt;/b&gt; per elaborare automaticamente una serie di immagini.</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Condividi</translation>
    </message>
    <message>
        <source>BTN_SHARE_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Condividi&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Il pulsante permette di pubblicare foto dal programma sui social network.</translation>
    </message>
</context>
<context>
    <name>Effects</name>
    <message>
        <source>Color Overlay</source>
        <translation>Sovrapposizione colore</translation>
    </message>
    <message>
        <source>Drop Shadow</source>
        <translation>Ombra esterna</translation>
    </message>
    <message>
        <source>Inner Shadow</source>
        <translation>Ombra interna</translation>
    </message>
    <message>
        <source>Outer Glow</source>
        <translation>Bagliore esterno</translation>
    </message>
    <message>
        <source>Inner Glow</source>
        <translation>Bagliore interno</translation>
    </message>
    <message>
        <source>Satin</source>
        <translation>Raso</translation>
    </message>
    <message>
        <source>Color Stroke</source>
        <translation>Traccia colore</translation>
    </message>
    <message>
        <source>Perspective Shadow</source>
        <translation>Ombra prospettica</translation>
    </message>
    <message>
        <source>Emboss</source>
        <translation>Rilievo</translation>
    </message>
    <message>
        <source>Bevel</source>
        <translation>Smusso</translation>
    </message>
    <message>
        <source>Scarf</source>
        <translation>Rilievo traccia</translation>
    </message>
</context>
<context>
    <name>FileFormat</name>
    <message>
        <source>Image types</source>
        <translation>Tipi di immagine</translation>
    </message>
    <message>
        <source>Show Options</source>
        <translation>Mostra opzioni</translation>
    </message>
    <message>
        <source>Select file to open</source>
        <translation>Selezionate il file da aprire</translation>
    </message>
    <message>
        <source>Select one or more files to open</source>
        <translation>Selezionate i file da aprire</translation>
    </message>
    <message>
        <source>Hide Options</source>
        <translation>Nascondi opzioni</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>Salva con nome</translation>
    </message>
    <message>
        <source>Sort Ascending</source>
        <translation>Crescente</translation>
    </message>
    <message>
        <source>Sort Descending</source>
        <translation>Decrescente</translation>
    </message>
    <message>
        <source>LookIn</source>
        <translation>Nella cartella:</translation>
    </message>
    <message>
        <source>Directory</source>
        <translation>Cartella</translation>
    </message>
    <message>
        <source>FileName</source>
        <translation>Nome file</translation>
    </message>
    <message>
        <source>FileType</source>
        <translation>Formato</translation>
    </message>
    <message>
        <source>AcceptSave</source>
        <translation>Salva</translation>
    </message>
    <message>
        <source>AcceptOpen</source>
        <translation>Apri</translation>
    </message>
    <message>
        <source>Reject</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation>&amp;Rinomina</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Elimina</translation>
    </message>
    <message>
        <source>Show &amp;hidden files</source>
        <translation>Mostra file &amp;nascosti</translation>
    </message>
    <message>
        <source>&amp;New Folder</source>
        <translation>&amp;Nuova cartella</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Ordina</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Trasparenza</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profilo</translation>
    </message>
    <message>
        <source>EXIF/IPTC</source>
        <translation>Exif/IPTC</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>Livelli</translation>
    </message>
    <message>
        <source>Color Space</source>
        <translation>Spazio colore</translation>
    </message>
    <message>
        <source>Bit Depth</source>
        <translation>Profondità di bit</translation>
    </message>
    <message>
        <source>Qorva Info</source>
        <translation>Dati propri di Larkfen (livelli di testo, stili di livello, guide)</translation>
    </message>
    <message>
        <source>Attention! Lost data:</source>
        <translation>Attenzione! Dati persi:</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 esiste già. Volete sostituirlo?</translation>
    </message>
    <message>
        <source>%1
File not found.
Please verify the correct file name was given.</source>
        <translation>%1
File non trovato.
Verificate che il nome del file sia corretto.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Rimuovi</translation>
    </message>
    <message>
        <source>Seek error!</source>
        <translation>Errore di posizionamento!</translation>
    </message>
    <message>
        <source>Damaged file!</source>
        <translation>File danneggiato!</translation>
    </message>
    <message>
        <source>Read error!</source>
        <translation>Errore di lettura!</translation>
    </message>
    <message>
        <source>Unsupported compression: %1</source>
        <translation>Compressione non supportata: %1</translation>
    </message>
    <message>
        <source>Unsupported color space!</source>
        <translation>Spazio colore non supportato!</translation>
    </message>
    <message>
        <source>Can not open file</source>
        <translation>Impossibile aprire il file</translation>
    </message>
    <message>
        <source>Unsupported bit depth!</source>
        <translation>Profondità di bit non supportata!</translation>
    </message>
    <message>
        <source>Bad File Format</source>
        <translation>Formato di file non valido</translation>
    </message>
    <message>
        <source>Unknown exception</source>
        <translation>Eccezione sconosciuta</translation>
    </message>
    <message>
        <source>Canceled by user</source>
        <translation>Annullato dall’utente</translation>
    </message>
    <message>
        <source>Can not create DngFileStruct!</source>
        <translation>Impossibile creare DngFileStruct!</translation>
    </message>
    <message>
        <source>File is sequential!</source>
        <translation>Il file è sequenziale!</translation>
    </message>
    <message>
        <source>Can not create JpegFileStruct!</source>
        <translation>Impossibile creare JpegFileStruct!</translation>
    </message>
    <message>
        <source>Write error!</source>
        <translation>Errore di scrittura!</translation>
    </message>
    <message>
        <source>Profile is too large!</source>
        <translation>Il profilo è troppo grande!</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Errore</translation>
    </message>
    <message>
        <source>Gray </source>
        <translation>Scala di grigio </translation>
    </message>
    <message>
        <source>CMYK </source>
        <translation>CMYK </translation>
    </message>
    <message>
        <source>CIE Lab </source>
        <translation>CIE Lab </translation>
    </message>
    <message>
        <source>RGB </source>
        <translation>RGB </translation>
    </message>
    <message>
        <source> (Alpha)</source>
        <translation> (Alfa)</translation>
    </message>
    <message>
        <source>Palette </source>
        <translation>Palette </translation>
    </message>
    <message>
        <source>Unknown profile compression method!</source>
        <translation>Metodo di compressione del profilo sconosciuto!</translation>
    </message>
    <message>
        <source>CRC error!</source>
        <translation>Errore CRC!</translation>
    </message>
    <message>
        <source>Missing &apos;IDAT&apos; chunk!</source>
        <translation>Blocco «IDAT» mancante!</translation>
    </message>
    <message>
        <source>Missing &apos;IEND&apos; chunk!</source>
        <translation>Blocco «IEND» mancante!</translation>
    </message>
    <message>
        <source>Invalid bit depth!</source>
        <translation>Profondità di bit non valida!</translation>
    </message>
    <message>
        <source>Image width is zero!</source>
        <translation>La larghezza dell’immagine è zero!</translation>
    </message>
    <message>
        <source>Image height is zero!</source>
        <translation>L’altezza dell’immagine è zero!</translation>
    </message>
    <message>
        <source>Invalid color type!</source>
        <translation>Tipo di colore non valido!</translation>
    </message>
    <message>
        <source>Unknown compression method!</source>
        <translation>Metodo di compressione sconosciuto!</translation>
    </message>
    <message>
        <source>Unknown filter method!</source>
        <translation>Metodo di filtro sconosciuto!</translation>
    </message>
    <message>
        <source>Unknown interlace method!</source>
        <translation>Metodo di interlacciamento sconosciuto!</translation>
    </message>
    <message>
        <source>Invalid palette size!</source>
        <translation>Dimensione della palette non valida!</translation>
    </message>
    <message>
        <source>Read Error</source>
        <translation>Errore di lettura</translation>
    </message>
    <message>
        <source>Can not create PsdFileStruct!</source>
        <translation>Impossibile creare PsdFileStruct!</translation>
    </message>
    <message>
        <source>Bad TIFF tag!</source>
        <translation>Tag TIFF non valido!</translation>
    </message>
    <message>
        <source>Can not create CrwFileStruct!</source>
        <translation>Impossibile creare CrwFileStruct!</translation>
    </message>
    <message>
        <source>Can not create Cr2FileStruct!</source>
        <translation>Impossibile creare Cr2FileStruct!</translation>
    </message>
    <message>
        <source>Can not create KdcFileStruct!</source>
        <translation>Impossibile creare KdcFileStruct!</translation>
    </message>
    <message>
        <source>Can not create MosFileStruct!</source>
        <translation>Impossibile creare MosFileStruct!</translation>
    </message>
    <message>
        <source>Bad tag!</source>
        <translation>Tag non valido!</translation>
    </message>
    <message>
        <source>Can not create RafFileStruct!</source>
        <translation>Impossibile creare RafFileStruct!</translation>
    </message>
    <message>
        <source>Unsupported camera raw format</source>
        <translation>Formato raw della fotocamera non supportato</translation>
    </message>
    <message>
        <source>Can not create Rw2FileStruct!</source>
        <translation>Impossibile creare Rw2FileStruct!</translation>
    </message>
    <message>
        <source>Can not create SrwFileStruct!</source>
        <translation>Impossibile creare SrwFileStruct!</translation>
    </message>
    <message>
        <source>Unsupported operation</source>
        <translation>Operazione non supportata</translation>
    </message>
    <message>
        <source>Can not create TiffFileStruct!</source>
        <translation>Impossibile creare TiffFileStruct!</translation>
    </message>
    <message>
        <source>The file is damaged: only part of the image could be read, the rest is left empty.</source>
        <translation>Il file è danneggiato: è stato possibile leggere solo una parte dell&apos;immagine, il resto è lasciato vuoto.</translation>
    </message>
    <message>
        <source>The primaries and white point of the file are not a colour space: the image is shown in the standard colours.</source>
        <translation>I primari e il punto di bianco del file non formano uno spazio colore: l&apos;immagine è mostrata nei colori standard.</translation>
    </message>
    <message>
        <source>The file is damaged: its layers are whole, but the merged image stored after them is missing.</source>
        <translation>Il file è danneggiato: i livelli sono integri, ma manca l&apos;immagine unita salvata dopo di essi.</translation>
    </message>
    <message>
        <source>Pages of another size than the image were not opened: %1</source>
        <translation>Le pagine di dimensioni diverse dall&apos;immagine non sono state aperte: %1</translation>
    </message>
    <message>
        <source>Pages past the most one file may open were not opened: %1</source>
        <translation>Le pagine oltre quanto un file può aprire non sono state aperte: %1</translation>
    </message>
    <message>
        <source>The picture is too large to open!</source>
        <translation>L&apos;immagine è troppo grande per essere aperta!</translation>
    </message>
    <message>
        <source>XMP packets that could not be read were left out: %1.</source>
        <translation>Pacchetti XMP non leggibili tralasciati: %1.</translation>
    </message>
    <message>
        <source>Comments past the first %1 were left out: %2.</source>
        <translation>Commenti oltre i primi %1 tralasciati: %2.</translation>
    </message>
    <message>
        <source>Camera maker&apos;s notes</source>
        <translation>Note del produttore della fotocamera</translation>
    </message>
    <message>
        <source>Unsupported EXIF tags</source>
        <translation>Tag EXIF non supportati</translation>
    </message>
    <message>
        <source>Unsupported EXIF tags (%1)</source>
        <translation>Tag EXIF non supportati (%1)</translation>
    </message>
    <message>
        <source>%1 and %2 more</source>
        <translation>%1 e altri %2</translation>
    </message>
    <message>
        <source>XMP data</source>
        <translation>Dati XMP</translation>
    </message>
    <message>
        <source>EXIF values too long for the file</source>
        <translation>Valori EXIF troppo lunghi per il file</translation>
    </message>
    <message>
        <source>Parts of the file</source>
        <translation>Parti del file</translation>
    </message>
    <message>
        <source>Parts of the file (%1)</source>
        <translation>Parti del file (%1)</translation>
    </message>
    <message>
        <source>motion photo video</source>
        <translation>video della foto in movimento</translation>
    </message>
    <message>
        <source>web export segment</source>
        <translation>segmento di esportazione web</translation>
    </message>
    <message>
        <source>HDR gain map</source>
        <translation>mappa di guadagno HDR</translation>
    </message>
    <message>
        <source>further images</source>
        <translation>altre immagini</translation>
    </message>
    <message>
        <source>phone maker&apos;s trailer</source>
        <translation>dati finali del produttore del telefono</translation>
    </message>
    <message>
        <source>data after the picture</source>
        <translation>dati dopo l&apos;immagine</translation>
    </message>
    <message>
        <source>metadata of the other pages</source>
        <translation>metadati delle altre pagine</translation>
    </message>
    <message>
        <source>metadata of the sub-images</source>
        <translation>metadati delle sottoimmagini</translation>
    </message>
    <message>
        <source>version info</source>
        <translation>informazioni sulla versione</translation>
    </message>
    <message>
        <source>JPEG quality</source>
        <translation>qualità JPEG</translation>
    </message>
    <message>
        <source>layer ID seed</source>
        <translation>valore iniziale degli ID di livello</translation>
    </message>
    <message>
        <source>print settings</source>
        <translation>impostazioni di stampa</translation>
    </message>
    <message>
        <source>guides</source>
        <translation>guide</translation>
    </message>
    <message>
        <source>global light angle</source>
        <translation>angolo della luce globale</translation>
    </message>
    <message>
        <source>pixel aspect ratio</source>
        <translation>proporzioni pixel</translation>
    </message>
    <message>
        <source>slices</source>
        <translation>sezioni</translation>
    </message>
    <message>
        <source>paths</source>
        <translation>tracciati</translation>
    </message>
    <message>
        <source>copyright flag</source>
        <translation>indicatore di copyright</translation>
    </message>
    <message>
        <source>other image resources</source>
        <translation>altre risorse dell’immagine</translation>
    </message>
    <message>
        <source>unreadable value %1</source>
        <translation>valore illeggibile %1</translation>
    </message>
    <message>
        <source>The file &apos;%1&apos; was not found. It may have been moved, renamed or deleted.</source>
        <translation>Il file «%1» non è stato trovato. Potrebbe essere stato spostato, rinominato o eliminato.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is a folder, not a picture file.</source>
        <translation>«%1» è una cartella, non un file di immagine.</translation>
    </message>
    <message>
        <source>You are not allowed to read the file &apos;%1&apos;.</source>
        <translation>Non si dispone dei permessi per leggere il file «%1».</translation>
    </message>
    <message>
        <source>The file &apos;%1&apos; is empty (0 bytes), so there is no picture in it. It may have been copied or downloaded incompletely.</source>
        <translation>Il file «%1» è vuoto (0 byte) e quindi non contiene alcuna immagine. Potrebbe non essere stato copiato o scaricato completamente.</translation>
    </message>
    <message>
        <source>The file &apos;%1&apos; is not a picture in a format this program can open, or it is damaged. Its name may not match what it contains.</source>
        <translation>Il file «%1» non è un&apos;immagine in un formato che questo programma può aprire, oppure è danneggiato. Il suo nome potrebbe non corrispondere al contenuto.</translation>
    </message>
    <message>
        <source>The file &apos;%1&apos; could not be opened.</source>
        <translation>Impossibile aprire il file «%1».</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is a file, not a folder, so &apos;%2&apos; cannot be saved there. Choose another folder.</source>
        <translation>«%1» è un file, non una cartella, quindi «%2» non può essere salvato lì. Scegliere un&apos;altra cartella.</translation>
    </message>
    <message>
        <source>The folder &apos;%1&apos; does not exist, so &apos;%2&apos; cannot be saved there. Choose another folder.</source>
        <translation>La cartella «%1» non esiste, quindi «%2» non può essere salvato lì. Scegliere un&apos;altra cartella.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is a folder. Choose another name for the picture.</source>
        <translation>«%1» è una cartella. Scegliere un altro nome per l&apos;immagine.</translation>
    </message>
    <message>
        <source>The folder &apos;%1&apos; is on a disk that can only be read, so &apos;%2&apos; cannot be saved there. Choose another folder.</source>
        <translation>La cartella «%1» si trova su un disco di sola lettura, quindi «%2» non può essere salvato lì. Scegliere un&apos;altra cartella.</translation>
    </message>
    <message>
        <source>You are not allowed to write in the folder &apos;%1&apos;, so &apos;%2&apos; cannot be saved there. Choose another folder, such as one in your home folder.</source>
        <translation>Non si dispone dei permessi per scrivere nella cartella «%1», quindi «%2» non può essere salvato lì. Scegliere un&apos;altra cartella, ad esempio una nella propria cartella home.</translation>
    </message>
    <message>
        <source>There is no room left on the disk of the folder &apos;%1&apos; for &apos;%2&apos;. Make room or choose another disk.</source>
        <translation>Sul disco della cartella «%1» non c&apos;è più spazio per «%2». Liberare spazio o scegliere un altro disco.</translation>
    </message>
    <message>
        <source>&apos;%2&apos; could not be saved in the folder &apos;%1&apos;. Check that you may write there and that the disk has room, or choose another folder.</source>
        <translation>Impossibile salvare «%2» nella cartella «%1». Verificare di poter scrivere lì e che il disco abbia spazio, oppure scegliere un&apos;altra cartella.</translation>
    </message>
    <message>
        <source>The picture was not saved: the folder chosen is a file.</source>
        <translation>L’immagine non è stata salvata: la cartella scelta è un file.</translation>
    </message>
    <message>
        <source>The picture was not saved: its folder does not exist.</source>
        <translation>L’immagine non è stata salvata: la sua cartella non esiste.</translation>
    </message>
    <message>
        <source>The picture was not saved: a folder has its name.</source>
        <translation>L’immagine non è stata salvata: una cartella ha il suo nome.</translation>
    </message>
    <message>
        <source>The picture was not saved: the disk can only be read.</source>
        <translation>L’immagine non è stata salvata: il disco è di sola lettura.</translation>
    </message>
    <message>
        <source>The picture was not saved: you may not write in its folder.</source>
        <translation>L’immagine non è stata salvata: non hai il permesso di scrivere nella sua cartella.</translation>
    </message>
    <message>
        <source>The picture was not saved: the disk is full.</source>
        <translation>L’immagine non è stata salvata: il disco è pieno.</translation>
    </message>
    <message>
        <source>The picture was not saved.</source>
        <translation>L’immagine non è stata salvata.</translation>
    </message>
    <message>
        <source>Comments</source>
        <translation>Commenti</translation>
    </message>
    <message>
        <source>Too many tags in a TIFF directory!</source>
        <translation>Troppi tag in una directory TIFF!</translation>
    </message>
</context>
<context>
    <name>ImageWindow</name>
    <message>
        <source>After</source>
        <translation>Dopo</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Prima</translation>
    </message>
</context>
<context>
    <name>MacMenu</name>
    <message>
        <source>%1 home page...</source>
        <translation>Vai alla home page di %1</translation>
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
        <translation>Nuova cartella</translation>
    </message>
</context>
<context>
    <name>QFileSystemModel</name>
    <message>
        <source>%1 TB</source>
        <translation>%1 TB</translation>
    </message>
    <message>
        <source>%1 GB</source>
        <translation>%1 GB</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 MB</translation>
    </message>
    <message>
        <source>%1 KB</source>
        <translation>%1 KB</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 byte</translation>
    </message>
</context>
<context>
    <name>Qorva::DataView::Navigator</name>
    <message>
        <source>Fit image</source>
        <translation>Adatta immagine</translation>
    </message>
    <message>
        <source>NAVIGATOR_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Navigatore&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt; Qui potete spostarvi nell’immagine e cambiarne la scala. Il riquadro mostra la parte dell’immagine visibile ora nella finestra immagine.  Trascinate il riquadro per vedere altre parti. Usate il cursore o i pulsanti &lt;b&gt;+&lt;/b&gt; e &lt;b&gt;-&lt;/b&gt; per cambiare la scala. Il menu a discesa propone i fattori più usati.</translation>
    </message>
    <message>
        <source>Navigator</source>
        <translation>Navigatore</translation>
    </message>
    <message>
        <source>Scaling</source>
        <translation>Scala</translation>
    </message>
    <message>
        <source>Reduce Scale</source>
        <translation>Riduci scala</translation>
    </message>
    <message>
        <source>Increase Scale</source>
        <translation>Aumenta scala</translation>
    </message>
</context>
<context>
    <name>Qorva::GPU::FastViewport</name>
    <message>
        <source>
Please send the log file &quot;QORVA.log&quot; by e-mail to %1.
</source>
        <translation>
Inviate il file di registro &quot;QORVA.log&quot; per e-mail a %1.
</translation>
    </message>
    <message>
        <source>No graphic 3d accelerator has been found.
</source>
        <translation>Nessun acceleratore grafico 3D trovato.
</translation>
    </message>
    <message>
        <source>Can&apos;t initialize hardware accelerator:
</source>
        <translation>Impossibile inizializzare l’acceleratore hardware:
</translation>
    </message>
    <message>
        <source>Videocard &lt;%1&gt; not supported required caps:
</source>
        <translation>La scheda video &lt;%1&gt; non ha le funzioni richieste:
</translation>
    </message>
    <message>
        <source> Too small texture size: %1x%1
</source>
        <translation> Dimensione della texture troppo piccola: %1x%1
</translation>
    </message>
    <message>
        <source> Not enough blend stages: %1
</source>
        <translation> Stadi di fusione insufficienti: %1
</translation>
    </message>
    <message>
        <source> Not supported texture format: %1
</source>
        <translation> Formato di texture non supportato: %1
</translation>
    </message>
</context>
<context>
    <name>QorvaFileDialogClass</name>
    <message>
        <source>Back</source>
        <translation>Indietro</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Avanti</translation>
    </message>
    <message>
        <source>Parent Directory</source>
        <translation>Livello superiore</translation>
    </message>
    <message>
        <source>Create New Folder</source>
        <translation>Nuova cartella</translation>
    </message>
    <message>
        <source>List View</source>
        <translation>Elenco</translation>
    </message>
    <message>
        <source>Detail View</source>
        <translation>Dettagli</translation>
    </message>
    <message>
        <source>Thumbnails View</source>
        <translation>Miniature</translation>
    </message>
    <message>
        <source>Show options</source>
        <translation>Mostra opzioni</translation>
    </message>
</context>
<context>
    <name>QorvaFileSystemModel</name>
    <message>
        <source>Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Dimensione</translation>
    </message>
    <message>
        <source>Kind</source>
        <comment>Match OS X Finder</comment>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Date Modified</source>
        <translation>Data di modifica</translation>
    </message>
    <message>
        <source>Image Properties</source>
        <translation>Proprietà immagine</translation>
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
        <translation>Attenzione</translation>
    </message>
    <message>
        <source>&amp;Don&apos;t save</source>
        <translation>&amp;Non salvare</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Salva</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>&amp;Annulla</translation>
    </message>
    <message>
        <source>Do you want to save the changes?</source>
        <translation>Volete salvare le modifiche?</translation>
    </message>
    <message>
        <source>Do you want to save the changes to %1?</source>
        <translation>Volete salvare le modifiche a %1?</translation>
    </message>
</context>
<context>
    <name>Rulers</name>
    <message>
        <source>Pixels</source>
        <translation>Pixel</translation>
    </message>
    <message>
        <source>Inches</source>
        <translation>Pollici</translation>
    </message>
    <message>
        <source>Centimeters</source>
        <translation>Centimetri</translation>
    </message>
    <message>
        <source>Millimeters</source>
        <translation>Millimetri</translation>
    </message>
    <message>
        <source>Points</source>
        <translation>Punti</translation>
    </message>
    <message>
        <source>Picas</source>
        <translation>Pica</translation>
    </message>
    <message>
        <source>Percent</source>
        <translation>Percentuale</translation>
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
        <translation>Opzioni</translation>
    </message>
    <message>
        <source>*</source>
        <translation>*</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Trasparenza</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profilo</translation>
    </message>
    <message>
        <source>Compress (RLE)</source>
        <translation>Comprimi (RLE)</translation>
    </message>
    <message>
        <source>Flip row order</source>
        <translation>Inverti ordine delle righe</translation>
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
        <translation>Opzioni</translation>
    </message>
    <message>
        <source>*</source>
        <translation>*</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profilo</translation>
    </message>
    <message>
        <source>Exif / IPTC</source>
        <translation>Exif / IPTC</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Qualità</translation>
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
        <translation>Opzioni</translation>
    </message>
    <message>
        <source>*</source>
        <translation>*</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Trasparenza</translation>
    </message>
    <message>
        <source>Interlaced</source>
        <translation>Interlacciato</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profilo</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Risoluzione</translation>
    </message>
    <message>
        <source>Compression</source>
        <translation>Compressione</translation>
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
        <translation>Opzioni</translation>
    </message>
    <message>
        <source>*</source>
        <translation>*</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Trasparenza</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profilo</translation>
    </message>
    <message>
        <source>Exif/IPTC</source>
        <translation>Exif/IPTC</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>Livelli</translation>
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
        <translation>Opzioni</translation>
    </message>
    <message>
        <source>*</source>
        <translation>*</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profilo</translation>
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
        <translation>Compressione</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Nessuna</translation>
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
        <translation>Suddivisione</translation>
    </message>
    <message>
        <source>Whole</source>
        <translation>Intera</translation>
    </message>
    <message>
        <source>Stripped</source>
        <translation>A strisce</translation>
    </message>
    <message>
        <source>Tiled</source>
        <translation>A tessere</translation>
    </message>
    <message>
        <source>Rows per strip</source>
        <translation>Righe per striscia</translation>
    </message>
    <message>
        <source>Tile width</source>
        <translation>Larghezza tessera</translation>
    </message>
    <message>
        <source>Tile height</source>
        <translation>Altezza tessera</translation>
    </message>
    <message>
        <source>Byte order</source>
        <translation>Ordine dei byte</translation>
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
        <translation>Ordine dei pixel</translation>
    </message>
    <message>
        <source>Interleaved (RGBRGB)</source>
        <translation>Interfoliato (RGBRGB)</translation>
    </message>
    <message>
        <source>Per channel (RRGGBB)</source>
        <translation>Per canale (RRGGBB)</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Opzioni</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Trasparenza</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profilo</translation>
    </message>
    <message>
        <source>Exif / IPTC</source>
        <translation>Exif / IPTC</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>Livelli</translation>
    </message>
    <message>
        <source>JPEG Quality</source>
        <translation>Qualità JPEG</translation>
    </message>
</context>
<context>
    <name>UndoRedo</name>
    <message>
        <source>Flip State</source>
        <translation>Cambia stato</translation>
    </message>
    <message>
        <source>Undo %1</source>
        <translation>Annulla %1</translation>
    </message>
    <message>
        <source>Redo %1</source>
        <translation>Ripeti %1</translation>
    </message>
</context>
</TS>
