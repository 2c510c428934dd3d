<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>ArtisticLayerUIClass</name>
    <message>
        <source>Background</source>
        <translation>背景</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>不透明度</translation>
    </message>
    <message>
        <source>Transition</source>
        <translation>トランジション</translation>
    </message>
</context>
<context>
    <name>ColorDialog</name>
    <message>
        <source>Select Color</source>
        <translation>カラーを選択</translation>
    </message>
</context>
<context>
    <name>CombinerUIClass</name>
    <message>
        <source>General</source>
        <translation>一般</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>描画モード</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>不透明度</translation>
    </message>
    <message>
        <source>Channels</source>
        <translation>チャンネル</translation>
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
        <translation>ブレンド条件</translation>
    </message>
    <message>
        <source>This Layer</source>
        <translation>このレイヤー</translation>
    </message>
    <message>
        <source>255 / 255</source>
        <translation>255 / 255</translation>
    </message>
    <message>
        <source>Underlying Layer</source>
        <translation>下になっているレイヤー</translation>
    </message>
</context>
<context>
    <name>Combiners</name>
    <message>
        <source>Pass Through</source>
        <translation>通過</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>通常</translation>
    </message>
    <message>
        <source>Dissolve</source>
        <translation>ディザ合成</translation>
    </message>
    <message>
        <source>Darken</source>
        <translation>比較 (暗)</translation>
    </message>
    <message>
        <source>Multiply</source>
        <translation>乗算</translation>
    </message>
    <message>
        <source>Color Burn</source>
        <translation>焼き込みカラー</translation>
    </message>
    <message>
        <source>Lighten</source>
        <translation>比較 (明)</translation>
    </message>
    <message>
        <source>Screen</source>
        <translation>スクリーン</translation>
    </message>
    <message>
        <source>Color Dodge</source>
        <translation>覆い焼きカラー</translation>
    </message>
    <message>
        <source>Linear Dodge</source>
        <translation>覆い焼き (リニア)</translation>
    </message>
    <message>
        <source>Overlay</source>
        <translation>オーバーレイ</translation>
    </message>
    <message>
        <source>Soft Light</source>
        <translation>ソフトライト</translation>
    </message>
    <message>
        <source>Hard Light</source>
        <translation>ハードライト</translation>
    </message>
    <message>
        <source>Difference</source>
        <translation>差の絶対値</translation>
    </message>
    <message>
        <source>Exclusion</source>
        <translation>除外</translation>
    </message>
    <message>
        <source>Subtract</source>
        <translation>減算</translation>
    </message>
    <message>
        <source>Divide</source>
        <translation>除算</translation>
    </message>
</context>
<context>
    <name>CommonText</name>
    <message>
        <source>Load image from file</source>
        <translation>画像を開く</translation>
    </message>
    <message>
        <source>HINT_LoadImage</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;画像を開く&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;処理する画像を開きます。ボタンを右クリックすると最近使ったファイルの一覧が表示されます。&lt;br&gt;画像をプログラムの作業領域にドラッグして開くこともできます。</translation>
    </message>
    <message>
        <source>Save result image into file</source>
        <translation>画像を別名で保存</translation>
    </message>
    <message>
        <source>HINT_SaveImage</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt; 画像を別名で保存 &lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt; 処理した画像を保存する&lt;b&gt;別名で保存&lt;/b&gt;ダイアログを開きます。</translation>
    </message>
    <message>
        <source>Print result image on printer</source>
        <translation>プリント</translation>
    </message>
    <message>
        <source>HINT_Print</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt; プリント &lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;&lt;b&gt;プリント&lt;/b&gt;ダイアログを開きます。</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>ヘルプ</translation>
    </message>
    <message>
        <source>HINT_Help</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;ヘルプ&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;ヘルプファイルはプログラムのインストール時にコンピューターにコピーされます。&lt;br&gt; このボタンを押すとプログラムのヘルプが開きます。ショートカットキーは &lt;b&gt;F1&lt;/b&gt; です。</translation>
    </message>
    <message>
        <source>About the program</source>
        <translation>このプログラムについて</translation>
    </message>
    <message>
        <source>HINT_Info</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;このプログラムについて&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;プログラムのバージョン、著作権表示、開発元の連絡先を示す&lt;b&gt;情報&lt;/b&gt;ウィンドウを開きます。</translation>
    </message>
    <message>
        <source>Apply the result to the image</source>
        <translation>適用</translation>
    </message>
    <message>
        <source>HINT_Apply</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;適用&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;結果を画像に適用し、プラグインを閉じます。</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>環境設定</translation>
    </message>
    <message>
        <source>BTN_OPTION_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;環境設定 &lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt; プログラムのオプションを変更する&lt;b&gt;環境設定&lt;/b&gt;ダイアログを開きます。 </translation>
    </message>
    <message>
        <source>Run</source>
        <translation>実行</translation>
    </message>
    <message>
        <source>HINT_Run</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;実行 &lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt; 現在の設定で画像の処理を始めます。&lt;br&gt; ほかのパラメーターを変更したときは、もう一度ボタンを押して新しい設定で処理し直してください。</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>取り消し</translation>
    </message>
    <message>
        <source>BTN_UNDO_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;取り消し&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;最後の操作を取り消します。複数の操作を続けて取り消すこともできます。</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>やり直し</translation>
    </message>
    <message>
        <source>BTN_REDO_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;やり直し&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;最後に取り消した操作をやり直します。複数の操作を続けてやり直すこともできます。 </translation>
    </message>
    <message>
        <source>Batch processing</source>
        <translation>バッチ処理</translation>
    </message>
    <message>
        <source>BTN_BATCH_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;バッチ処理&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;一連の画像を自動的に処理する&lt;b&gt;バッチ処理&lt;/b&gt;ダイアログを開きます。</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>共有</translation>
    </message>
    <message>
        <source>BTN_SHARE_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;共有&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;プログラムからソーシャルネットワークに写真を投稿します。</translation>
    </message>
</context>
<context>
    <name>Effects</name>
    <message>
        <source>Color Overlay</source>
        <translation>カラーオーバーレイ</translation>
    </message>
    <message>
        <source>Drop Shadow</source>
        <translation>ドロップシャドウ</translation>
    </message>
    <message>
        <source>Inner Shadow</source>
        <translation>シャドウ (内側)</translation>
    </message>
    <message>
        <source>Outer Glow</source>
        <translation>光彩 (外側)</translation>
    </message>
    <message>
        <source>Inner Glow</source>
        <translation>光彩 (内側)</translation>
    </message>
    <message>
        <source>Satin</source>
        <translation>サテン</translation>
    </message>
    <message>
        <source>Color Stroke</source>
        <translation>カラー境界線</translation>
    </message>
    <message>
        <source>Perspective Shadow</source>
        <translation>遠近シャドウ</translation>
    </message>
    <message>
        <source>Emboss</source>
        <translation>エンボス</translation>
    </message>
    <message>
        <source>Bevel</source>
        <translation>ベベル</translation>
    </message>
    <message>
        <source>Scarf</source>
        <translation>ストロークエンボス</translation>
    </message>
</context>
<context>
    <name>FileFormat</name>
    <message>
        <source>Image types</source>
        <translation>画像の種類</translation>
    </message>
    <message>
        <source>Show Options</source>
        <translation>オプションを表示</translation>
    </message>
    <message>
        <source>Select file to open</source>
        <translation>開くファイルを選択</translation>
    </message>
    <message>
        <source>Select one or more files to open</source>
        <translation>開くファイルを選択 (複数可)</translation>
    </message>
    <message>
        <source>Hide Options</source>
        <translation>オプションを隠す</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>別名で保存</translation>
    </message>
    <message>
        <source>Sort Ascending</source>
        <translation>昇順</translation>
    </message>
    <message>
        <source>Sort Descending</source>
        <translation>降順</translation>
    </message>
    <message>
        <source>LookIn</source>
        <translation>フォルダー内:</translation>
    </message>
    <message>
        <source>Directory</source>
        <translation>フォルダー</translation>
    </message>
    <message>
        <source>FileName</source>
        <translation>ファイル名</translation>
    </message>
    <message>
        <source>FileType</source>
        <translation>形式</translation>
    </message>
    <message>
        <source>AcceptSave</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>AcceptOpen</source>
        <translation>開く</translation>
    </message>
    <message>
        <source>Reject</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation>名前の変更(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>削除(&amp;D)</translation>
    </message>
    <message>
        <source>Show &amp;hidden files</source>
        <translation>隠しファイルを表示(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;New Folder</source>
        <translation>新規フォルダー(&amp;N)</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>並べ替え</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>透明部分</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>プロファイル</translation>
    </message>
    <message>
        <source>EXIF/IPTC</source>
        <translation>Exif/IPTC</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>レイヤー</translation>
    </message>
    <message>
        <source>Color Space</source>
        <translation>カラースペース</translation>
    </message>
    <message>
        <source>Bit Depth</source>
        <translation>ビット深度</translation>
    </message>
    <message>
        <source>Qorva Info</source>
        <translation>Larkfen 独自のデータ（テキストレイヤー、レイヤースタイル、ガイド）</translation>
    </message>
    <message>
        <source>Attention! Lost data:</source>
        <translation>注意! 失われるデータ:</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 は既に存在します。置き換えますか?</translation>
    </message>
    <message>
        <source>%1
File not found.
Please verify the correct file name was given.</source>
        <translation>%1
ファイルが見つかりません。
ファイル名が正しいか確認してください。</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Seek error!</source>
        <translation>シークエラー!</translation>
    </message>
    <message>
        <source>Damaged file!</source>
        <translation>ファイルが壊れています!</translation>
    </message>
    <message>
        <source>Read error!</source>
        <translation>読み込みエラー!</translation>
    </message>
    <message>
        <source>Unsupported compression: %1</source>
        <translation>対応していない圧縮方式です: %1</translation>
    </message>
    <message>
        <source>Unsupported color space!</source>
        <translation>対応していないカラースペースです!</translation>
    </message>
    <message>
        <source>Can not open file</source>
        <translation>ファイルを開けません</translation>
    </message>
    <message>
        <source>Unsupported bit depth!</source>
        <translation>対応していないビット深度です!</translation>
    </message>
    <message>
        <source>Bad File Format</source>
        <translation>ファイル形式が正しくありません</translation>
    </message>
    <message>
        <source>Unknown exception</source>
        <translation>不明な例外</translation>
    </message>
    <message>
        <source>Canceled by user</source>
        <translation>ユーザーによって中止されました</translation>
    </message>
    <message>
        <source>Can not create DngFileStruct!</source>
        <translation>DngFileStruct を作成できません!</translation>
    </message>
    <message>
        <source>File is sequential!</source>
        <translation>ファイルがシーケンシャルです!</translation>
    </message>
    <message>
        <source>Can not create JpegFileStruct!</source>
        <translation>JpegFileStruct を作成できません!</translation>
    </message>
    <message>
        <source>Write error!</source>
        <translation>書き込みエラー!</translation>
    </message>
    <message>
        <source>Profile is too large!</source>
        <translation>プロファイルが大きすぎます!</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>Gray </source>
        <translation>グレー </translation>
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
        <translation> (アルファ)</translation>
    </message>
    <message>
        <source>Palette </source>
        <translation>パレット </translation>
    </message>
    <message>
        <source>Unknown profile compression method!</source>
        <translation>不明なプロファイル圧縮方式です!</translation>
    </message>
    <message>
        <source>CRC error!</source>
        <translation>CRC エラー!</translation>
    </message>
    <message>
        <source>Missing &apos;IDAT&apos; chunk!</source>
        <translation>「IDAT」 チャンクがありません!</translation>
    </message>
    <message>
        <source>Missing &apos;IEND&apos; chunk!</source>
        <translation>「IEND」 チャンクがありません!</translation>
    </message>
    <message>
        <source>Invalid bit depth!</source>
        <translation>ビット深度が正しくありません!</translation>
    </message>
    <message>
        <source>Image width is zero!</source>
        <translation>画像の幅が 0 です!</translation>
    </message>
    <message>
        <source>Image height is zero!</source>
        <translation>画像の高さが 0 です!</translation>
    </message>
    <message>
        <source>Invalid color type!</source>
        <translation>カラータイプが正しくありません!</translation>
    </message>
    <message>
        <source>Unknown compression method!</source>
        <translation>不明な圧縮方式です!</translation>
    </message>
    <message>
        <source>Unknown filter method!</source>
        <translation>不明なフィルター方式です!</translation>
    </message>
    <message>
        <source>Unknown interlace method!</source>
        <translation>不明なインターレース方式です!</translation>
    </message>
    <message>
        <source>Invalid palette size!</source>
        <translation>パレットのサイズが正しくありません!</translation>
    </message>
    <message>
        <source>Read Error</source>
        <translation>読み込みエラー</translation>
    </message>
    <message>
        <source>Can not create PsdFileStruct!</source>
        <translation>PsdFileStruct を作成できません!</translation>
    </message>
    <message>
        <source>Bad TIFF tag!</source>
        <translation>TIFF タグが正しくありません!</translation>
    </message>
    <message>
        <source>Can not create CrwFileStruct!</source>
        <translation>CrwFileStruct を作成できません!</translation>
    </message>
    <message>
        <source>Can not create Cr2FileStruct!</source>
        <translation>Cr2FileStruct を作成できません!</translation>
    </message>
    <message>
        <source>Can not create KdcFileStruct!</source>
        <translation>KdcFileStruct を作成できません!</translation>
    </message>
    <message>
        <source>Can not create MosFileStruct!</source>
        <translation>MosFileStruct を作成できません!</translation>
    </message>
    <message>
        <source>Bad tag!</source>
        <translation>タグが正しくありません!</translation>
    </message>
    <message>
        <source>Can not create RafFileStruct!</source>
        <translation>RafFileStruct を作成できません!</translation>
    </message>
    <message>
        <source>Unsupported camera raw format</source>
        <translation>対応していないカメラ RAW 形式です</translation>
    </message>
    <message>
        <source>Can not create Rw2FileStruct!</source>
        <translation>Rw2FileStruct を作成できません!</translation>
    </message>
    <message>
        <source>Can not create SrwFileStruct!</source>
        <translation>SrwFileStruct を作成できません!</translation>
    </message>
    <message>
        <source>Unsupported operation</source>
        <translation>対応していない操作です</translation>
    </message>
    <message>
        <source>Can not create TiffFileStruct!</source>
        <translation>TiffFileStruct を作成できません!</translation>
    </message>
    <message>
        <source>The file is damaged: only part of the image could be read, the rest is left empty.</source>
        <translation>ファイルが破損しています。画像の一部しか読み込めなかったため、残りは空のままです。</translation>
    </message>
    <message>
        <source>The primaries and white point of the file are not a colour space: the image is shown in the standard colours.</source>
        <translation>ファイルの原色と白色点は色空間になっていません。画像は標準の色で表示されます。</translation>
    </message>
    <message>
        <source>The file is damaged: its layers are whole, but the merged image stored after them is missing.</source>
        <translation>ファイルが破損しています。レイヤーは完全ですが、その後に保存されている統合画像がありません。</translation>
    </message>
    <message>
        <source>Pages of another size than the image were not opened: %1</source>
        <translation>画像と異なるサイズのページは開かれませんでした: %1</translation>
    </message>
    <message>
        <source>Pages past the most one file may open were not opened: %1</source>
        <translation>1 つのファイルで開ける上限を超えたページは開かれませんでした: %1</translation>
    </message>
    <message>
        <source>The picture is too large to open!</source>
        <translation>画像が大きすぎて開けません!</translation>
    </message>
    <message>
        <source>XMP packets that could not be read were left out: %1.</source>
        <translation>読み取れなかった XMP パケットを省きました: %1。</translation>
    </message>
    <message>
        <source>Comments past the first %1 were left out: %2.</source>
        <translation>最初の %1 件を超えるコメントを省きました: %2。</translation>
    </message>
    <message>
        <source>Camera maker&apos;s notes</source>
        <translation>カメラメーカー固有の情報</translation>
    </message>
    <message>
        <source>Unsupported EXIF tags</source>
        <translation>未対応のEXIFタグ</translation>
    </message>
    <message>
        <source>Unsupported EXIF tags (%1)</source>
        <translation>未対応のEXIFタグ (%1)</translation>
    </message>
    <message>
        <source>%1 and %2 more</source>
        <translation>%1 ほか%2件</translation>
    </message>
    <message>
        <source>XMP data</source>
        <translation>XMPデータ</translation>
    </message>
    <message>
        <source>EXIF values too long for the file</source>
        <translation>ファイルに収まらない長いEXIF値</translation>
    </message>
    <message>
        <source>Parts of the file</source>
        <translation>ファイルの一部</translation>
    </message>
    <message>
        <source>Parts of the file (%1)</source>
        <translation>ファイルの一部 (%1)</translation>
    </message>
    <message>
        <source>motion photo video</source>
        <translation>モーションフォトの動画</translation>
    </message>
    <message>
        <source>web export segment</source>
        <translation>Web書き出しセグメント</translation>
    </message>
    <message>
        <source>HDR gain map</source>
        <translation>HDRゲインマップ</translation>
    </message>
    <message>
        <source>further images</source>
        <translation>その他の画像</translation>
    </message>
    <message>
        <source>phone maker&apos;s trailer</source>
        <translation>スマートフォンメーカーの末尾データ</translation>
    </message>
    <message>
        <source>data after the picture</source>
        <translation>画像の後のデータ</translation>
    </message>
    <message>
        <source>metadata of the other pages</source>
        <translation>他のページのメタデータ</translation>
    </message>
    <message>
        <source>metadata of the sub-images</source>
        <translation>サブ画像のメタデータ</translation>
    </message>
    <message>
        <source>version info</source>
        <translation>バージョン情報</translation>
    </message>
    <message>
        <source>JPEG quality</source>
        <translation>JPEG 画質</translation>
    </message>
    <message>
        <source>layer ID seed</source>
        <translation>レイヤー ID の初期値</translation>
    </message>
    <message>
        <source>print settings</source>
        <translation>プリント設定</translation>
    </message>
    <message>
        <source>guides</source>
        <translation>ガイド</translation>
    </message>
    <message>
        <source>global light angle</source>
        <translation>包括光源の角度</translation>
    </message>
    <message>
        <source>pixel aspect ratio</source>
        <translation>ピクセル縦横比</translation>
    </message>
    <message>
        <source>slices</source>
        <translation>スライス</translation>
    </message>
    <message>
        <source>paths</source>
        <translation>パス</translation>
    </message>
    <message>
        <source>copyright flag</source>
        <translation>著作権フラグ</translation>
    </message>
    <message>
        <source>other image resources</source>
        <translation>その他の画像リソース</translation>
    </message>
    <message>
        <source>unreadable value %1</source>
        <translation>読み取れない値 %1</translation>
    </message>
    <message>
        <source>The file &apos;%1&apos; was not found. It may have been moved, renamed or deleted.</source>
        <translation>ファイル「%1」が見つかりません。移動、名前の変更、または削除された可能性があります。</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is a folder, not a picture file.</source>
        <translation>「%1」はフォルダーです。画像ファイルではありません。</translation>
    </message>
    <message>
        <source>You are not allowed to read the file &apos;%1&apos;.</source>
        <translation>ファイル「%1」を読み取る権限がありません。</translation>
    </message>
    <message>
        <source>The file &apos;%1&apos; is empty (0 bytes), so there is no picture in it. It may have been copied or downloaded incompletely.</source>
        <translation>ファイル「%1」は空 (0 バイト) のため、画像が含まれていません。コピーまたはダウンロードが完了していない可能性があります。</translation>
    </message>
    <message>
        <source>The file &apos;%1&apos; is not a picture in a format this program can open, or it is damaged. Its name may not match what it contains.</source>
        <translation>ファイル「%1」はこのプログラムで開ける形式の画像ではないか、破損しています。名前と内容が一致していない可能性があります。</translation>
    </message>
    <message>
        <source>The file &apos;%1&apos; could not be opened.</source>
        <translation>ファイル「%1」を開けませんでした。</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is a file, not a folder, so &apos;%2&apos; cannot be saved there. Choose another folder.</source>
        <translation>「%1」はフォルダーではなくファイルのため、「%2」をそこに保存できません。別のフォルダーを選んでください。</translation>
    </message>
    <message>
        <source>The folder &apos;%1&apos; does not exist, so &apos;%2&apos; cannot be saved there. Choose another folder.</source>
        <translation>フォルダー「%1」が存在しないため、「%2」をそこに保存できません。別のフォルダーを選んでください。</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is a folder. Choose another name for the picture.</source>
        <translation>「%1」はフォルダーです。画像に別の名前を付けてください。</translation>
    </message>
    <message>
        <source>The folder &apos;%1&apos; is on a disk that can only be read, so &apos;%2&apos; cannot be saved there. Choose another folder.</source>
        <translation>フォルダー「%1」は読み取り専用のディスク上にあるため、「%2」をそこに保存できません。別のフォルダーを選んでください。</translation>
    </message>
    <message>
        <source>You are not allowed to write in the folder &apos;%1&apos;, so &apos;%2&apos; cannot be saved there. Choose another folder, such as one in your home folder.</source>
        <translation>フォルダー「%1」に書き込む権限がないため、「%2」をそこに保存できません。ホームフォルダー内のフォルダーなど、別のフォルダーを選んでください。</translation>
    </message>
    <message>
        <source>There is no room left on the disk of the folder &apos;%1&apos; for &apos;%2&apos;. Make room or choose another disk.</source>
        <translation>フォルダー「%1」のディスクに「%2」を保存する空き容量がありません。空き容量を確保するか、別のディスクを選んでください。</translation>
    </message>
    <message>
        <source>&apos;%2&apos; could not be saved in the folder &apos;%1&apos;. Check that you may write there and that the disk has room, or choose another folder.</source>
        <translation>「%2」をフォルダー「%1」に保存できませんでした。そこに書き込む権限があり、ディスクに空きがあることを確認するか、別のフォルダーを選んでください。</translation>
    </message>
    <message>
        <source>The picture was not saved: the folder chosen is a file.</source>
        <translation>画像は保存されませんでした: 選んだフォルダーはファイルです。</translation>
    </message>
    <message>
        <source>The picture was not saved: its folder does not exist.</source>
        <translation>画像は保存されませんでした: 保存先のフォルダーがありません。</translation>
    </message>
    <message>
        <source>The picture was not saved: a folder has its name.</source>
        <translation>画像は保存されませんでした: 同じ名前のフォルダーがあります。</translation>
    </message>
    <message>
        <source>The picture was not saved: the disk can only be read.</source>
        <translation>画像は保存されませんでした: ディスクは読み取り専用です。</translation>
    </message>
    <message>
        <source>The picture was not saved: you may not write in its folder.</source>
        <translation>画像は保存されませんでした: 保存先のフォルダーに書き込む権限がありません。</translation>
    </message>
    <message>
        <source>The picture was not saved: the disk is full.</source>
        <translation>画像は保存されませんでした: ディスクがいっぱいです。</translation>
    </message>
    <message>
        <source>The picture was not saved.</source>
        <translation>画像は保存されませんでした。</translation>
    </message>
    <message>
        <source>Comments</source>
        <translation>コメント</translation>
    </message>
    <message>
        <source>Too many tags in a TIFF directory!</source>
        <translation>TIFF ディレクトリのタグが多すぎます!</translation>
    </message>
</context>
<context>
    <name>ImageWindow</name>
    <message>
        <source>After</source>
        <translation>処理後</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>処理前</translation>
    </message>
</context>
<context>
    <name>MacMenu</name>
    <message>
        <source>%1 home page...</source>
        <translation>%1 のホームページへ</translation>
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
        <translation>新規フォルダー</translation>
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
        <translation>%1 バイト</translation>
    </message>
</context>
<context>
    <name>Qorva::DataView::Navigator</name>
    <message>
        <source>Fit image</source>
        <translation>画像に合わせる</translation>
    </message>
    <message>
        <source>NAVIGATOR_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;ナビゲーター&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt; 画像内を移動したり表示倍率を変えたりできます。枠は、現在画像ウィンドウに表示されている部分を示します。枠をドラッグすると画像のほかの部分が表示されます。スライダーまたは &lt;b&gt;+&lt;/b&gt; と &lt;b&gt;-&lt;/b&gt; のボタンで倍率を変更します。ドロップダウンメニューにはよく使う倍率が並んでいます。</translation>
    </message>
    <message>
        <source>Navigator</source>
        <translation>ナビゲーター</translation>
    </message>
    <message>
        <source>Scaling</source>
        <translation>拡大・縮小</translation>
    </message>
    <message>
        <source>Reduce Scale</source>
        <translation>縮小</translation>
    </message>
    <message>
        <source>Increase Scale</source>
        <translation>拡大</translation>
    </message>
</context>
<context>
    <name>Qorva::GPU::FastViewport</name>
    <message>
        <source>
Please send the log file &quot;QORVA.log&quot; by e-mail to %1.
</source>
        <translation>
ログファイル「QORVA.log」を %1 宛てに電子メールでお送りください。
</translation>
    </message>
    <message>
        <source>No graphic 3d accelerator has been found.
</source>
        <translation>3D グラフィックアクセラレーターが見つかりません。
</translation>
    </message>
    <message>
        <source>Can&apos;t initialize hardware accelerator:
</source>
        <translation>ハードウェアアクセラレーターを初期化できません:
</translation>
    </message>
    <message>
        <source>Videocard &lt;%1&gt; not supported required caps:
</source>
        <translation>ビデオカード &lt;%1&gt; は必要な機能に対応していません:
</translation>
    </message>
    <message>
        <source> Too small texture size: %1x%1
</source>
        <translation> テクスチャサイズが小さすぎます: %1x%1
</translation>
    </message>
    <message>
        <source> Not enough blend stages: %1
</source>
        <translation> ブレンドステージが不足しています: %1
</translation>
    </message>
    <message>
        <source> Not supported texture format: %1
</source>
        <translation> 対応していないテクスチャ形式です: %1
</translation>
    </message>
</context>
<context>
    <name>QorvaFileDialogClass</name>
    <message>
        <source>Back</source>
        <translation>戻る</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>進む</translation>
    </message>
    <message>
        <source>Parent Directory</source>
        <translation>1 つ上のフォルダー</translation>
    </message>
    <message>
        <source>Create New Folder</source>
        <translation>新規フォルダー</translation>
    </message>
    <message>
        <source>List View</source>
        <translation>リスト</translation>
    </message>
    <message>
        <source>Detail View</source>
        <translation>詳細</translation>
    </message>
    <message>
        <source>Thumbnails View</source>
        <translation>サムネール</translation>
    </message>
    <message>
        <source>Show options</source>
        <translation>オプションを表示</translation>
    </message>
</context>
<context>
    <name>QorvaFileSystemModel</name>
    <message>
        <source>Name</source>
        <translation>名前</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>サイズ</translation>
    </message>
    <message>
        <source>Kind</source>
        <comment>Match OS X Finder</comment>
        <translation>種類</translation>
    </message>
    <message>
        <source>Date Modified</source>
        <translation>更新日時</translation>
    </message>
    <message>
        <source>Image Properties</source>
        <translation>画像のプロパティ</translation>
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
        <translation>注意</translation>
    </message>
    <message>
        <source>&amp;Don&apos;t save</source>
        <translation>保存しない(&amp;N)</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>保存(&amp;S)</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル(&amp;C)</translation>
    </message>
    <message>
        <source>Do you want to save the changes?</source>
        <translation>変更を保存しますか?</translation>
    </message>
    <message>
        <source>Do you want to save the changes to %1?</source>
        <translation>%1 への変更を保存しますか?</translation>
    </message>
</context>
<context>
    <name>Rulers</name>
    <message>
        <source>Pixels</source>
        <translation>ピクセル</translation>
    </message>
    <message>
        <source>Inches</source>
        <translation>インチ</translation>
    </message>
    <message>
        <source>Centimeters</source>
        <translation>センチメートル</translation>
    </message>
    <message>
        <source>Millimeters</source>
        <translation>ミリメートル</translation>
    </message>
    <message>
        <source>Points</source>
        <translation>ポイント</translation>
    </message>
    <message>
        <source>Picas</source>
        <translation>パイカ</translation>
    </message>
    <message>
        <source>Percent</source>
        <translation>パーセント</translation>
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
        <translation>オプション</translation>
    </message>
    <message>
        <source>*</source>
        <translation>*</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>透明部分</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>プロファイル</translation>
    </message>
    <message>
        <source>Compress (RLE)</source>
        <translation>圧縮 (RLE)</translation>
    </message>
    <message>
        <source>Flip row order</source>
        <translation>行の順序を反転</translation>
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
        <translation>オプション</translation>
    </message>
    <message>
        <source>*</source>
        <translation>*</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>プロファイル</translation>
    </message>
    <message>
        <source>Exif / IPTC</source>
        <translation>Exif / IPTC</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>画質</translation>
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
        <translation>オプション</translation>
    </message>
    <message>
        <source>*</source>
        <translation>*</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>透明部分</translation>
    </message>
    <message>
        <source>Interlaced</source>
        <translation>インターレース</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>プロファイル</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>解像度</translation>
    </message>
    <message>
        <source>Compression</source>
        <translation>圧縮</translation>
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
        <translation>オプション</translation>
    </message>
    <message>
        <source>*</source>
        <translation>*</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>透明部分</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>プロファイル</translation>
    </message>
    <message>
        <source>Exif/IPTC</source>
        <translation>Exif/IPTC</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>レイヤー</translation>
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
        <translation>オプション</translation>
    </message>
    <message>
        <source>*</source>
        <translation>*</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>プロファイル</translation>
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
        <translation>圧縮</translation>
    </message>
    <message>
        <source>None</source>
        <translation>なし</translation>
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
        <translation>分割</translation>
    </message>
    <message>
        <source>Whole</source>
        <translation>分割なし</translation>
    </message>
    <message>
        <source>Stripped</source>
        <translation>ストリップ</translation>
    </message>
    <message>
        <source>Tiled</source>
        <translation>タイル</translation>
    </message>
    <message>
        <source>Rows per strip</source>
        <translation>ストリップあたりの行数</translation>
    </message>
    <message>
        <source>Tile width</source>
        <translation>タイルの幅</translation>
    </message>
    <message>
        <source>Tile height</source>
        <translation>タイルの高さ</translation>
    </message>
    <message>
        <source>Byte order</source>
        <translation>バイト順</translation>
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
        <translation>ピクセルの順序</translation>
    </message>
    <message>
        <source>Interleaved (RGBRGB)</source>
        <translation>インターリーブ (RGBRGB)</translation>
    </message>
    <message>
        <source>Per channel (RRGGBB)</source>
        <translation>チャンネルごと (RRGGBB)</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>オプション</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>透明部分</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>プロファイル</translation>
    </message>
    <message>
        <source>Exif / IPTC</source>
        <translation>Exif / IPTC</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>レイヤー</translation>
    </message>
    <message>
        <source>JPEG Quality</source>
        <translation>JPEG 画質</translation>
    </message>
</context>
<context>
    <name>UndoRedo</name>
    <message>
        <source>Flip State</source>
        <translation>状態の切り替え</translation>
    </message>
    <message>
        <source>Undo %1</source>
        <translation>%1 を取り消し</translation>
    </message>
    <message>
        <source>Redo %1</source>
        <translation>%1 をやり直し</translation>
    </message>
</context>
</TS>
