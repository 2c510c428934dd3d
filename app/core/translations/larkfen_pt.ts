<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt" sourcelanguage="en">
<context>
    <name>LarkfenTools</name>
    <message>
        <source>Selection Brush</source>
        <translation>Pincel de seleção</translation>
    </message>
    <message>
        <source>Exclusion Tool</source>
        <translation>Ferramenta de exclusão</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Borracha</translation>
    </message>
    <message>
        <source>Selection Bucket</source>
        <translation>Balde de seleção</translation>
    </message>
    <message>
        <source>Magic Wand</source>
        <translation>Varinha mágica</translation>
    </message>
    <message>
        <source>Linear Retouch</source>
        <translation>Retoque linear</translation>
    </message>
    <message>
        <source>Local Run</source>
        <translation>Execução local</translation>
    </message>
    <message>
        <source>Patch Tool</source>
        <translation>Ferramenta Remendo</translation>
    </message>
    <message>
        <source>Spot Remover</source>
        <translation>Removedor de manchas</translation>
    </message>
</context>
<context>
    <name>UndoRedo</name>
    <message>
        <source>Clone Stamp Tool</source>
        <translation>Carimbo</translation>
    </message>
    <message>
        <source>Hand Tool</source>
        <translation>Mão</translation>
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
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Bem-vindo ao Larkfen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Abra uma foto com &lt;b&gt;Abrir imagem&lt;/b&gt; ou arraste um arquivo para esta janela. Depois marque os defeitos com o &lt;b&gt;Pincel de seleção&lt;/b&gt; e clique em &lt;b&gt;Executar&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Tool Palette</source>
        <translation>Ferramentas</translation>
    </message>
</context>
<context>
    <name>DocumentFilters</name>
    <message>
        <source>Not applicable to the mask</source>
        <translation>Não aplicável à máscara</translation>
    </message>
    <message>
        <source>Not applicable to current channel set</source>
        <translation>Não aplicável ao conjunto de canais atual</translation>
    </message>
</context>
</TS>
