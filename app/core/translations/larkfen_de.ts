<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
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
</context>
<context>
    <name>UndoRedo</name>
    <message>
        <source>Clone Stamp Tool</source>
        <translation>Kopierstempel</translation>
    </message>
    <message>
        <source>Hand Tool</source>
        <translation>Hand</translation>
    </message>
    <message>
        <source>Zoom Tool</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Varisel Brush</source>
        <translation>Varisel-Pinsel</translation>
    </message>
</context>
<context>
    <name>PluginUI</name>
    <message>
        <source>startTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Willkommen bei Larkfen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Öffnen Sie ein Foto mit &lt;b&gt;Bild öffnen&lt;/b&gt; oder ziehen Sie eine Datei in dieses Fenster. Markieren Sie dann die Schäden mit dem &lt;b&gt;Auswahlpinsel&lt;/b&gt; und klicken Sie auf &lt;b&gt;Start&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Tool Palette</source>
        <translation>Werkzeuge</translation>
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
</context>
</TS>
