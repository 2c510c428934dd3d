<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>LarkfenTools</name>
    <message>
        <source>Selection Brush</source>
        <translation>選択ブラシ</translation>
    </message>
    <message>
        <source>Exclusion Tool</source>
        <translation>除外ツール</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>消しゴム</translation>
    </message>
    <message>
        <source>Selection Bucket</source>
        <translation>選択バケツ</translation>
    </message>
    <message>
        <source>Magic Wand</source>
        <translation>マジックワンド</translation>
    </message>
    <message>
        <source>Linear Retouch</source>
        <translation>直線レタッチ</translation>
    </message>
    <message>
        <source>Local Run</source>
        <translation>ローカル実行</translation>
    </message>
    <message>
        <source>Patch Tool</source>
        <translation>パッチツール</translation>
    </message>
    <message>
        <source>Spot Remover</source>
        <translation>スポット除去</translation>
    </message>
</context>
<context>
    <name>UndoRedo</name>
    <message>
        <source>Clone Stamp Tool</source>
        <translation>コピースタンプ</translation>
    </message>
    <message>
        <source>Hand Tool</source>
        <translation>手のひら</translation>
    </message>
    <message>
        <source>Zoom Tool</source>
        <translation>ズーム</translation>
    </message>
    <message>
        <source>Varisel Brush</source>
        <translation>Variselブラシ</translation>
    </message>
</context>
<context>
    <name>PluginUI</name>
    <message>
        <source>startTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Larkfenへようこそ&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;&lt;b&gt;画像を開く&lt;/b&gt;で写真を開くか、このウィンドウにファイルをドロップしてください。次に&lt;b&gt;選択ブラシ&lt;/b&gt;で傷をマークし、&lt;b&gt;実行&lt;/b&gt;を押してください。</translation>
    </message>
    <message>
        <source>Tool Palette</source>
        <translation>ツール</translation>
    </message>
</context>
<context>
    <name>DocumentFilters</name>
    <message>
        <source>Not applicable to the mask</source>
        <translation>マスクには適用できません</translation>
    </message>
    <message>
        <source>Not applicable to current channel set</source>
        <translation>現在のチャンネル構成には適用できません</translation>
    </message>
</context>
</TS>
