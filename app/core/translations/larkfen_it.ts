<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it" sourcelanguage="en">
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
</context>
<context>
    <name>PluginUI</name>
    <message>
        <source>startTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Benvenuti in Larkfen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Aprite una foto con &lt;b&gt;Apri immagine&lt;/b&gt; o trascinate un file in questa finestra. Poi segnate i difetti con il &lt;b&gt;Pennello di selezione&lt;/b&gt; e premete &lt;b&gt;Esegui&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Tool Palette</source>
        <translation>Strumenti</translation>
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
</context>
</TS>
