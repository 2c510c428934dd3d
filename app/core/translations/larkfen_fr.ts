<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>LarkfenTools</name>
    <message>
        <source>Selection Brush</source>
        <translation>Pinceau de sélection</translation>
    </message>
    <message>
        <source>Exclusion Tool</source>
        <translation>Outil d&apos;exclusion</translation>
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
</context>
<context>
    <name>PluginUI</name>
    <message>
        <source>startTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Bienvenue dans Larkfen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ouvrez une photo avec &lt;b&gt;Ouvrir une image&lt;/b&gt; ou déposez un fichier sur cette fenêtre. Marquez ensuite les défauts avec le &lt;b&gt;Pinceau de sélection&lt;/b&gt; et cliquez sur &lt;b&gt;Exécuter&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Tool Palette</source>
        <translation>Outils</translation>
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
</context>
</TS>
