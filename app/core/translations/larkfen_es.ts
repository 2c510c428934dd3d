<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name>LarkfenTools</name>
    <message>
        <source>Selection Brush</source>
        <translation>Pincel de selección</translation>
    </message>
    <message>
        <source>Exclusion Tool</source>
        <translation>Herramienta de exclusión</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Borrador</translation>
    </message>
    <message>
        <source>Selection Bucket</source>
        <translation>Cubo de selección</translation>
    </message>
    <message>
        <source>Magic Wand</source>
        <translation>Varita mágica</translation>
    </message>
    <message>
        <source>Linear Retouch</source>
        <translation>Retoque lineal</translation>
    </message>
    <message>
        <source>Local Run</source>
        <translation>Ejecución local</translation>
    </message>
    <message>
        <source>Patch Tool</source>
        <translation>Herramienta Parche</translation>
    </message>
    <message>
        <source>Spot Remover</source>
        <translation>Eliminador de manchas</translation>
    </message>
</context>
<context>
    <name>UndoRedo</name>
    <message>
        <source>Clone Stamp Tool</source>
        <translation>Tampón de clonar</translation>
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
        <translation>Pincel Varisel</translation>
    </message>
</context>
<context>
    <name>PluginUI</name>
    <message>
        <source>startTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Bienvenido a Larkfen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Abra una foto con &lt;b&gt;Abrir imagen&lt;/b&gt; o arrastre un archivo a esta ventana. Después marque los defectos con el &lt;b&gt;Pincel de selección&lt;/b&gt; y pulse &lt;b&gt;Ejecutar&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Tool Palette</source>
        <translation>Herramientas</translation>
    </message>
</context>
<context>
    <name>DocumentFilters</name>
    <message>
        <source>Not applicable to the mask</source>
        <translation>No aplicable a la máscara</translation>
    </message>
    <message>
        <source>Not applicable to current channel set</source>
        <translation>No aplicable al conjunto de canales actual</translation>
    </message>
</context>
</TS>
