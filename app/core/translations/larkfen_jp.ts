<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>BatchProgressUIClass</name>
    <message>
        <source>Preparing...</source>
        <translation>準備しています...</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>注意</translation>
    </message>
    <message>
        <source>Process will be canceled, you are assured ?</source>
        <translation>画像の処理を中止しますか?</translation>
    </message>
    <message>
        <source>Process is canceled, wait for end...</source>
        <translation>処理を中止しています。お待ちください。</translation>
    </message>
    <message>
        <source>Batch processing</source>
        <translation>バッチ処理</translation>
    </message>
    <message>
        <source>Processed 3 of 10</source>
        <translation>10 件中 3 件を処理しました</translation>
    </message>
    <message>
        <source>Time remain:</source>
        <translation>残り時間:</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
</context>
<context>
    <name>BatchUIClass</name>
    <message>
        <source>Batch processing</source>
        <translation>バッチ処理</translation>
    </message>
    <message>
        <source>Source Folder</source>
        <translation>ソースフォルダー</translation>
    </message>
    <message>
        <source>Target Folder</source>
        <translation>保存先フォルダー</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>別名で保存</translation>
    </message>
    <message>
        <source>Recursive scanning of folders</source>
        <translation>すべてのサブフォルダーを含める</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>開始</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>JPEG, Best Quality</source>
        <translation>JPEG、最高画質</translation>
    </message>
    <message>
        <source>JPEG, High Quality</source>
        <translation>JPEG、高画質</translation>
    </message>
    <message>
        <source>JPEG, Medium Quality</source>
        <translation>JPEG、中画質</translation>
    </message>
    <message>
        <source>TIFF, Original Bit Depth</source>
        <translation>TIFF、元のビット深度</translation>
    </message>
    <message>
        <source>PNG, Original Bit Depth</source>
        <translation>PNG、元のビット深度</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>注意</translation>
    </message>
    <message>
        <source>Invalid source folder name</source>
        <translation>ソースフォルダー名が正しくありません。</translation>
    </message>
    <message>
        <source>Invalid target folder name</source>
        <translation>保存先フォルダー名が正しくありません。</translation>
    </message>
</context>
<context>
    <name>Batching</name>
    <message>
        <source>Time remain</source>
        <translation>残り時間</translation>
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
        <translation>秒</translation>
    </message>
    <message>
        <source>min</source>
        <translation>分</translation>
    </message>
    <message>
        <source>hour(s)</source>
        <translation>時間</translation>
    </message>
    <message>
        <source>day(s)</source>
        <translation>日</translation>
    </message>
    <message>
        <source>Invalid source folder name</source>
        <translation>ソースフォルダー名が正しくありません。</translation>
    </message>
    <message>
        <source>Invalid target folder name</source>
        <translation>保存先フォルダー名が正しくありません。</translation>
    </message>
    <message>
        <source>Scanning of folders</source>
        <translation>フォルダーを検索しています</translation>
    </message>
    <message>
        <source>There are no files of supported types</source>
        <translation>対応している形式のファイルがありません。</translation>
    </message>
    <message>
        <source>Cannot create folder</source>
        <translation>フォルダーを作成できません</translation>
    </message>
    <message>
        <source>Processing %1 of %2</source>
        <translation>%2 件中 %1 件を処理中</translation>
    </message>
    <message>
        <source>Target file is a source file</source>
        <translation>保存先のファイルがソースファイルです</translation>
    </message>
    <message>
        <source>%1 and %2 more</source>
        <translation>%1 ほか %2 件</translation>
    </message>
    <message>
        <source>Processed %1 of %2 files.</source>
        <translation>%2 個のファイルのうち %1 個を処理しました。</translation>
    </message>
    <message>
        <source>Processed %1 of %2 files: %3</source>
        <translation>%2 個のファイルのうち %1 個を処理しました: %3</translation>
    </message>
    <message>
        <source>Not processed: %1</source>
        <translation>未処理: %1</translation>
    </message>
    <message>
        <source>Skipped because %1, before them in their folder, could not be read: %2</source>
        <translation>同じフォルダー内で前にある %1 を読み込めなかったため、スキップしました: %2</translation>
    </message>
    <message>
        <source>Skipped because %1, before them in their folder, could not be processed: %2</source>
        <translation>同じフォルダー内で前にある %1 を処理できなかったため、スキップしました: %2</translation>
    </message>
    <message>
        <source>Skipped because %1, before them in their folder, could not be saved: %2</source>
        <translation>同じフォルダー内で前にある %1 を保存できなかったため、スキップしました: %2</translation>
    </message>
    <message>
        <source>&apos;%1&apos;</source>
        <translation>「%1」</translation>
    </message>
</context>
<context>
    <name>Brushes</name>
    <message>
        <source>Restore data not defined or not valid.</source>
        <translation>復元データがないか、正しくありません。</translation>
    </message>
    <message>
        <source>Restore data have different color mode.</source>
        <translation>復元データのカラーモードが異なります。</translation>
    </message>
    <message>
        <source>Restore data have different bit depth.</source>
        <translation>復元データのビット深度が異なります。</translation>
    </message>
    <message>
        <source>Select an image source: hold down the Option-key and then click on the area.</source>
        <translation>画像のソースを選んでください。Alt キーまたは Ctrl キーを押しながら領域をクリックします。</translation>
    </message>
</context>
<context>
    <name>ColorOverlayUIClass</name>
    <message>
        <source>Blend Mode</source>
        <translation>描画モード</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>不透明度</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;現在のカラー&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;四角形を左クリックしてダイアログから、またはカラーパレットから色を選ぶか、スポイトツールで画像から色を取ります。</translation>
    </message>
    <message>
        <source>Color Overlay</source>
        <translation>カラーオーバーレイ</translation>
    </message>
</context>
<context>
    <name>ColorStrokeUIClass</name>
    <message>
        <source>Color Stroke</source>
        <translation>カラー境界線</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>描画モード</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;カラー&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;カラーの四角形をクリックすると[カラーを選択]ダイアログが開きます。</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>不透明度</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>サイズ</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>滑らかさ</translation>
    </message>
    <message>
        <source>Border</source>
        <translation>境界</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>位置</translation>
    </message>
    <message>
        <source>Inner</source>
        <translation>内側</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>中央</translation>
    </message>
    <message>
        <source>Outer</source>
        <translation>外側</translation>
    </message>
</context>
<context>
    <name>Document</name>
    <message>
        <source> Delete the group &apos;%1&apos; and its contents or delete only the group ?</source>
        <translation> グループ「%1」を内容ごと削除しますか、それともグループだけを削除しますか?</translation>
    </message>
    <message>
        <source>Group and Contents</source>
        <translation>グループと内容</translation>
    </message>
    <message>
        <source>Group Only</source>
        <translation>グループのみ</translation>
    </message>
    <message>
        <source>Checkpoint %1</source>
        <translation>チェックポイント %1</translation>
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
    <message>
        <source>Work Space not defined</source>
        <translation>作業領域が定義されていません</translation>
    </message>
    <message>
        <source>Work Space in transaction</source>
        <translation>作業領域はトランザクション中です</translation>
    </message>
    <message>
        <source>HINT_Larkfen</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Larkfen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;傷、ほこり、しみ、不要なものを取り除きます。選択ツールでマークして&lt;b&gt;実行&lt;/b&gt;を押すと、マークした範囲が周囲のテクスチャから再構成されます。</translation>
    </message>
</context>
<context>
    <name>DocumentTools</name>
    <message>
        <source>HINT_CloneStamp</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;コピースタンプ&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;画像の一部を複製するツールです。複製する部分の元の色、陰影、テクスチャ、照明などの特徴はそのまま保たれます。&lt;b&gt;S&lt;/b&gt; キーでこのツールをすばやく選べます。&lt;br&gt;ソースを指定するには、&lt;b&gt;Alt&lt;/b&gt; キーまたは &lt;b&gt;Ctrl&lt;/b&gt; キーを押しながら複製したい領域を左クリックします。  </translation>
    </message>
    <message>
        <source>HINT_VariselBrush</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Variselブラシ&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;画像の一部をコピーし、新しい背景の色、トーン、テクスチャなどにクローンをなじませるツールです。&lt;b&gt;H&lt;/b&gt; キーでこのツールをすばやく選べます。&lt;br&gt;ソースを指定するには、&lt;b&gt;Alt&lt;/b&gt; キーまたは &lt;b&gt;Ctrl&lt;/b&gt; キーを押しながら複製したい領域を左クリックします。 </translation>
    </message>
    <message>
        <source>HINT_HandTool</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;手のひら&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;ウィンドウに表示される画像の範囲をスクロールします。画像にカーソルを置き、左ボタンを押したまま画像を動かします。&lt;br&gt;スペースキーを押しながら左ボタンでドラッグしても移動できます。</translation>
    </message>
    <message>
        <source>HINT_ZoomTool</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;ズーム&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;画像の表示倍率を変更するツールです。拡大するには画像を左クリックし、縮小するには &lt;b&gt;Alt&lt;/b&gt; キーまたは &lt;b&gt;Ctrl&lt;/b&gt; キーを押しながら左クリックします。&lt;br&gt;  ショートカットキー: &lt;b&gt;Z&lt;/b&gt; でこのツールをすばやく選べます。「&lt;b&gt;+&lt;/b&gt;」で拡大、「&lt;b&gt;-&lt;/b&gt;」で縮小することもできます。</translation>
    </message>
</context>
<context>
    <name>DropShadowUIClass</name>
    <message>
        <source>Blend Mode</source>
        <translation>描画モード</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>不透明度</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;カラー&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;カラーの四角形をクリックすると[カラーを選択]ダイアログが開きます。</translation>
    </message>
    <message>
        <source>Drop Shadow</source>
        <translation>ドロップシャドウ</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>距離</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>回転</translation>
    </message>
    <message>
        <source>Spread</source>
        <translation>スプレッド</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>サイズ</translation>
    </message>
</context>
<context>
    <name>EmbossUIClass</name>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;カラー&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;カラーの四角形をクリックすると[カラーを選択]ダイアログが開きます。</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>描画モード</translation>
    </message>
    <message>
        <source>Shadow Opacity</source>
        <translation>シャドウの不透明度</translation>
    </message>
    <message>
        <source>Highlight Opacity</source>
        <translation>ハイライトの不透明度</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>滑らかさ</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>サイズ</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>回転</translation>
    </message>
    <message>
        <source>Altitude</source>
        <translation>高度</translation>
    </message>
    <message>
        <source>Depth</source>
        <translation>深さ</translation>
    </message>
    <message>
        <source>Border</source>
        <translation>境界</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>位置</translation>
    </message>
    <message>
        <source>Emboss</source>
        <translation>エンボス</translation>
    </message>
</context>
<context>
    <name>EvalProgressBar</name>
    <message>
        <source>Cancel</source>
        <comment>progress bar button</comment>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Stop</source>
        <comment>progress bar button</comment>
        <translation>停止</translation>
    </message>
</context>
<context>
    <name>FileFormat</name>
    <message>
        <source>Damaged file!</source>
        <translation>ファイルが壊れています!</translation>
    </message>
</context>
<context>
    <name>HelpPage</name>
    <message>
        <source>Help</source>
        <translation>ヘルプ</translation>
    </message>
    <message>
        <source>No web browser could be started. The help page is at %1</source>
        <translation>Web ブラウザーを起動できませんでした。ヘルプページの場所: %1</translation>
    </message>
    <message>
        <source>The help page is not installed.</source>
        <translation>ヘルプページがインストールされていません。</translation>
    </message>
    <message>
        <source>Web page</source>
        <translation>Web ページ</translation>
    </message>
    <message>
        <source>No web browser could be started to show the page. Copy its address into a web browser:
%1</source>
        <translation>ページを表示する Web ブラウザーを起動できませんでした。次のアドレスを Web ブラウザーにコピーしてください:
%1</translation>
    </message>
</context>
<context>
    <name>InnerGlowUIClass</name>
    <message>
        <source>Blend Mode</source>
        <translation>描画モード</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>不透明度</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;カラー&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;カラーの四角形をクリックすると[カラーを選択]ダイアログが開きます。</translation>
    </message>
    <message>
        <source>Inner Glow</source>
        <translation>光彩 (内側)</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>範囲</translation>
    </message>
    <message>
        <source>Choke</source>
        <translation>チョーク</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>サイズ</translation>
    </message>
</context>
<context>
    <name>InnerShadowUIClass</name>
    <message>
        <source>Blend Mode</source>
        <translation>描画モード</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>不透明度</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;カラー&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;カラーの四角形をクリックすると[カラーを選択]ダイアログが開きます。</translation>
    </message>
    <message>
        <source>Inner Shadow</source>
        <translation>シャドウ (内側)</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>距離</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>回転</translation>
    </message>
    <message>
        <source>Choke</source>
        <translation>チョーク</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>サイズ</translation>
    </message>
</context>
<context>
    <name>Larkfen</name>
    <message>
        <source>Strokes</source>
        <translation>選択範囲</translation>
    </message>
    <message>
        <source>Import Strokes</source>
        <translation>選択範囲を読み込む</translation>
    </message>
    <message>
        <source>Invalid mask file name</source>
        <translation>選択範囲のファイルを選んでください!</translation>
    </message>
    <message>
        <source>Export Strokes</source>
        <translation>選択範囲を保存</translation>
    </message>
    <message>
        <source>Can not find a suitable patch, the boundary is blocked by a forbidden stroke</source>
        <translation>適したパッチが見つかりません。境界が除外ストロークでふさがれています</translation>
    </message>
    <message>
        <source>No selection, please check the area for retouching</source>
        <translation>選択範囲がありません。レタッチする領域を確認してください</translation>
    </message>
    <message>
        <source>Free area is too small, please reduce the checks or protects</source>
        <translation>空き領域が小さすぎます。選択ストロークまたは除外ストロークを減らしてください</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>パラメーター</translation>
    </message>
    <message>
        <source>Sample Size</source>
        <translation>サンプルサイズ</translation>
    </message>
    <message>
        <source>HINT_filterSampleSize</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;サンプルサイズ&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;復元に使うサンプルの大きさです。値が大きいほど背景のテクスチャがよく保たれますが、画像の細部は粗く見えます。</translation>
    </message>
    <message>
        <source>Sample Number</source>
        <translation>サンプル数</translation>
    </message>
    <message>
        <source>HINT_filterSampleNumber</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;サンプル数&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;周囲の領域から取り、再構成に使うサンプルの数です。サンプルは無作為に選ばれます。値が大きいほど背景のテクスチャがよく再現されますが、処理時間は長くなります。</translation>
    </message>
    <message>
        <source>Search Radius</source>
        <translation>検索半径</translation>
    </message>
    <message>
        <source>HINT_filterSearchRadius</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;検索半径&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;再構成に使うサンプルを探す領域の大きさです。値が大きいほど再構成に時間がかかります。半径が大きすぎると、画像の離れた場所から再構成に合わないサンプルが選ばれることがあります。</translation>
    </message>
    <message>
        <source>Smoothing</source>
        <translation>スムージング</translation>
    </message>
    <message>
        <source>HINT_filterSmoothing</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;スムージング&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;部分の縁どうしのつなぎ目を目立たなくするモードです。縁のテクスチャは似ていても色が異なる場合に役立ちます。チェックボックスをオフにすると調整は行われません。</translation>
    </message>
    <message>
        <source>Fast Processing</source>
        <translation>高速処理</translation>
    </message>
    <message>
        <source>HINT_filterFastProcessing</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt; 高速処理 &lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;このモードでは元画像を簡略化して処理を高速化します。ほとんどの場合これで十分で、よい結果をすばやく得られます。</translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation>初期設定</translation>
    </message>
    <message>
        <source>HINT_btnDefaults</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt; 初期設定 &lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;ボタンを押すと設定が初期値に戻ります。 </translation>
    </message>
    <message>
        <source>Tool Options</source>
        <translation>ツールオプション</translation>
    </message>
    <message>
        <source>Tool Size</source>
        <translation>ツールサイズ</translation>
    </message>
    <message>
        <source>HINT_toolPenSize</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;ツールサイズ&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;ブラシの直径を変更します。 </translation>
    </message>
    <message>
        <source>Hardness</source>
        <translation>硬さ</translation>
    </message>
    <message>
        <source>HINT_toolPenHardness</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;硬さ&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;部分の縁のぼかし具合です。値が大きいほど、部分の境界が背景となじまなくなります。 </translation>
    </message>
    <message>
        <source>Aligned</source>
        <translation>調整あり</translation>
    </message>
    <message>
        <source>HINT_toolAligned</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;調整あり&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;チェックボックスをオンにすると、選んだソースの周囲の情報から 1 つのクローンが作られます。マウスの左ボタンを押すたびに、対応する領域からクローンが取られます。&lt;br&gt;オフの場合は、マウスボタンを放すたびにカーソルが同じソース領域に戻ります。</translation>
    </message>
    <message>
        <source>Horizontal Flip</source>
        <translation>左右反転</translation>
    </message>
    <message>
        <source>HINT_toolFlipHoriz</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;左右反転&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;チェックボックスをオンにすると、クローンが垂直軸で反転し、左右が入れ替わります。 </translation>
    </message>
    <message>
        <source>Vertical Flip</source>
        <translation>上下反転</translation>
    </message>
    <message>
        <source>HINT_toolFlipVert</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;上下反転&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;チェックボックスをオンにすると、クローンが上下逆になります。 </translation>
    </message>
    <message>
        <source>Data Scale</source>
        <translation>拡大・縮小</translation>
    </message>
    <message>
        <source>HINT_toolPenScale</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt; 拡大・縮小 &lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt; 元の部分に対するクローンの大きさです。 </translation>
    </message>
    <message>
        <source>Keep Selection Area</source>
        <translation>選択範囲を保護</translation>
    </message>
    <message>
        <source>HINT_toolKeepSelection</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt; 選択範囲を保護 &lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;このオプションをオンにすると、&lt;b&gt;除外ツール&lt;/b&gt;は選択範囲に描画できません。 </translation>
    </message>
    <message>
        <source>Keep Exclusion Area</source>
        <translation>除外範囲を保護</translation>
    </message>
    <message>
        <source>HINT_toolKeepExclusion</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt; 除外範囲を保護 &lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;このオプションをオンにすると、&lt;b&gt;選択ブラシ&lt;/b&gt;は除外範囲に描画できません。 </translation>
    </message>
    <message>
        <source>Mode:</source>
        <translation>モード:</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>許容値</translation>
    </message>
    <message>
        <source>HINT_toolWandTolerance</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;許容値&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt; 値を大きくすると、より多くの色が選択範囲に含まれます。 </translation>
    </message>
    <message>
        <source>Contiguous Mode</source>
        <translation>隣接</translation>
    </message>
    <message>
        <source>HINT_toolWandContiguous</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;隣接&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;このオプションをオンにすると、隣接する同じ色のピクセルだけが選択されます。オフにすると、画像全体で同じ色のピクセルがすべて選択されます。 </translation>
    </message>
    <message>
        <source>Subtract Mode</source>
        <translation>減算モード</translation>
    </message>
    <message>
        <source>HINT_toolWandSubtract</source>
        <translation>HINT_toolWandSubtract</translation>
    </message>
    <message>
        <source>Bound Expansion</source>
        <translation>境界の拡張</translation>
    </message>
    <message>
        <source>HINT_toolWandExpansion</source>
        <translation>HINT_toolWandExpansion</translation>
    </message>
    <message>
        <source>Gradient</source>
        <translation>グラデーション</translation>
    </message>
    <message>
        <source>HINT_toolAlongGradient</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt; グラデーション &lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;このモードでは、線の始点と終点の間の領域が均一に復元され、画像のある部分から別の部分へ滑らかに移行します。望む結果にならない場合は、チェックボックスをオフにしてください。</translation>
    </message>
    <message>
        <source>Zone of Influence</source>
        <translation>影響範囲</translation>
    </message>
    <message>
        <source>HINT_toolAlongZone</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;影響範囲&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;復元される領域の幅です。値が大きいほど、復元される領域が広くなります。</translation>
    </message>
    <message>
        <source>Radius</source>
        <translation>検索距離</translation>
    </message>
    <message>
        <source>HINT_toolAlongRadius</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;検索距離 &lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;線に沿って復元する部分を取る領域の大きさです。値を大きくすると処理時間が長くなり、不要な部分を拾うことがあります。</translation>
    </message>
    <message>
        <source>Patch Size</source>
        <translation>パッチサイズ</translation>
    </message>
    <message>
        <source>HINT_toolPatchSize</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt; パッチサイズ&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt; 復元に使うパッチの大きさです。 </translation>
    </message>
    <message>
        <source>Stroke Opacity</source>
        <translation>ストロークの不透明度</translation>
    </message>
    <message>
        <source>HINT_StrokeOpacity</source>
        <translation>HINT_StrokeOpacity</translation>
    </message>
    <message>
        <source>erase all lines</source>
        <translation>すべての線を消去</translation>
    </message>
    <message>
        <source>erase only selection area</source>
        <translation>選択範囲のみ消去</translation>
    </message>
    <message>
        <source>erase only exclusion area</source>
        <translation>除外範囲のみ消去</translation>
    </message>
</context>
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
    <message>
        <source>HINT_btnSelectionBrush</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;選択ブラシ&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;レタッチが必要な領域や細部をマークするツールです(ショートカットキー: &lt;b&gt;B&lt;/b&gt;)。選択範囲は赤く表示されます。&lt;br&gt;ブラシで描いたストロークの透明度は[環境設定]ダイアログで変更できます。 </translation>
    </message>
    <message>
        <source>HINT_btnExclusionTool</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;除外ツール&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;領域を保護するツールです。このツールでマークした部分は、計算に使う領域から除外されます。選択範囲に隣接する領域をマークして、そこが複製元にならないようにできます。</translation>
    </message>
    <message>
        <source>HINT_btnEraserTool</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;消しゴム&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;ストロークを消去するツールです。選択範囲と保護用の線(除外範囲)のどちらか、または両方を消せます。ショートカットキーは &lt;b&gt;E&lt;/b&gt; です。</translation>
    </message>
    <message>
        <source>HINT_btnSelectionBucket</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;選択バケツ&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;&lt;b&gt;選択ブラシ&lt;/b&gt;で囲んだ領域を塗りつぶします(広い範囲の選択に便利です)。 </translation>
    </message>
    <message>
        <source>HINT_btnMagicWand</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;マジックワンド&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;同じ色のピクセルをすべて選択するツールです。&lt;b&gt;許容値&lt;/b&gt;を大きくすると、より多くの色が選択範囲に含まれます。</translation>
    </message>
    <message>
        <source>HINT_btnLinearRetouch</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;直線レタッチ&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;指定した方向に沿って背景を復元するツールです。たとえば領域の境目をそろえたり、物の滑らかな輪郭を保ったりできます。線はできるだけ長く、赤い範囲の中まで、または横切るように引いてください。</translation>
    </message>
    <message>
        <source>HINT_btnLocalRun</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;ローカル実行&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;画像の選択範囲を個別に処理するツールです。選択範囲をクリックすると処理が始まります。範囲ごとにパラメーターを細かく調整して、より効果的に復元できます。ショートカットキーは &lt;b&gt;L&lt;/b&gt; です。&lt;br&gt; 画像の&lt;b&gt;すべての選択範囲&lt;/b&gt;を一度に処理するには、上部のパネルの&lt;b&gt;実行&lt;/b&gt;ボタンをクリックします。</translation>
    </message>
    <message>
        <source>HINT_btnPatchTool</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;パッチ&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;画像のほかの部分から似た正方形の部分をコピーして復元するツールです。パッチを当てるには、適した領域にカーソルを合わせ、マウスの左ボタンを押したままクローンを赤い範囲までドラッグします。</translation>
    </message>
    <message>
        <source>HINT_btnSpotRemover</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;スポット除去&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;しみやほこりなど、画像の小さな欠点を取り除くツールです。ポートレートのレタッチにも使え、肌のトラブルを「修復」します。欠点をツールでクリックするだけです。</translation>
    </message>
</context>
<context>
    <name>LrkBatchUIClass</name>
    <message>
        <source>Batch processing</source>
        <translation>バッチ処理</translation>
    </message>
    <message>
        <source>Source Folder</source>
        <translation>ソースフォルダー</translation>
    </message>
    <message>
        <source>Target Folder</source>
        <translation>保存先フォルダー</translation>
    </message>
    <message>
        <source>Recursive scanning of folders</source>
        <translation>すべてのサブフォルダーを含める</translation>
    </message>
    <message>
        <source>Selection</source>
        <translation>選択範囲</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>別名で保存</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>開始</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
</context>
<context>
    <name>MacMenu</name>
    <message>
        <source>Version %1 (build %2)</source>
        <translation>バージョン %1 (ビルド %2)</translation>
    </message>
    <message>
        <source>Batch processing...</source>
        <translation>バッチ処理...</translation>
    </message>
    <message>
        <source>Clear Recent</source>
        <translation>履歴を消去</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation>環境設定(&amp;E)...</translation>
    </message>
    <message>
        <source>QORVA web-site</source>
        <translation>QORVA の Web サイト</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>ヘルプ(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation>実行(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>プリント(&amp;P)...</translation>
    </message>
    <message>
        <source>&amp;Save...</source>
        <translation>保存(&amp;S)...</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>開く(&amp;O)...</translation>
    </message>
    <message>
        <source>&amp;New...</source>
        <translation>新規(&amp;N)...</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>適用</translation>
    </message>
    <message>
        <source>&amp;help...</source>
        <translation>ヘルプ(&amp;H)...</translation>
    </message>
    <message>
        <source>%1 home page...</source>
        <translation>%1 のホームページへ</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>QORVA %1 を終了(&amp;Q)</translation>
    </message>
    <message>
        <source>About QORVA</source>
        <translation>QORVA %1 について(&amp;V)...</translation>
    </message>
</context>
<context>
    <name>MacMenuBar</name>
    <message>
        <source>Save preset...</source>
        <translation>プリセットを保存...</translation>
    </message>
    <message>
        <source>Load preset...</source>
        <translation>プリセットを読み込む...</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>プリセット</translation>
    </message>
    <message>
        <source>File</source>
        <translation>ファイル(&amp;F)</translation>
    </message>
</context>
<context>
    <name>OptionsUIClass</name>
    <message>
        <source>Recent Files</source>
        <translation>最近使ったファイル(&amp;R)</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>環境設定</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>言語</translation>
    </message>
    <message>
        <source>Initial Scale:</source>
        <translation>初期倍率:</translation>
    </message>
    <message>
        <source>Fit to view</source>
        <translation>表示に合わせる</translation>
    </message>
    <message>
        <source>100%</source>
        <translation>100%</translation>
    </message>
    <message>
        <source>Selection Area:</source>
        <translation>選択範囲:</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>不透明度</translation>
    </message>
    <message>
        <source>Use OS File Dialog</source>
        <translation>OS のファイルダイアログを使う</translation>
    </message>
    <message>
        <source>Lock the Control Panel</source>
        <translation>コントロールパネルを固定</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>初期設定</translation>
    </message>
</context>
<context>
    <name>OuterGlowUIClass</name>
    <message>
        <source>Blend Mode</source>
        <translation>描画モード</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>不透明度</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;カラー&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;カラーの四角形をクリックすると[カラーを選択]ダイアログが開きます。</translation>
    </message>
    <message>
        <source>Outer Glow</source>
        <translation>光彩 (外側)</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>範囲</translation>
    </message>
    <message>
        <source>Spread</source>
        <translation>スプレッド</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>サイズ</translation>
    </message>
</context>
<context>
    <name>PerspectiveShadowUIClass</name>
    <message>
        <source>Perspective Shadow</source>
        <translation>遠近シャドウ</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>描画モード</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;カラー&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;カラーの四角形をクリックすると[カラーを選択]ダイアログが開きます。</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>不透明度</translation>
    </message>
    <message>
        <source>Damp</source>
        <translation>減衰</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>回転</translation>
    </message>
    <message>
        <source>Altitude</source>
        <translation>高度</translation>
    </message>
    <message>
        <source>Spread</source>
        <translation>スプレッド</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>滑らかさ</translation>
    </message>
</context>
<context>
    <name>PluginUI</name>
    <message>
        <source>startTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Larkfenへようこそ&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;&lt;b&gt;画像を開く&lt;/b&gt;で写真を開くか、このウィンドウにファイルをドロップしてください。次に&lt;b&gt;選択ブラシ&lt;/b&gt;で傷をマークし、&lt;b&gt;実行&lt;/b&gt;を押してください。マークした範囲が周囲のテクスチャから再構成されます。&lt;br&gt;&lt;br&gt;ツールや設定にマウスを重ねると、その説明がここに表示されます。</translation>
    </message>
    <message>
        <source>Tool Palette</source>
        <translation>ツール</translation>
    </message>
    <message>
        <source>Version %1 (build %2)</source>
        <translation>バージョン %1 (ビルド %2)</translation>
    </message>
    <message>
        <source>Printing failed</source>
        <translation>プリントできませんでした</translation>
    </message>
    <message>
        <source>The file &apos;%1&apos; no longer exists: it may have been moved, renamed or deleted. It is taken off the list of recent files.</source>
        <translation>ファイル「%1」はもう存在しません。移動、名前の変更、または削除された可能性があります。最近使ったファイルの一覧から外します。</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is now a folder, not a picture file. It is taken off the list of recent files.</source>
        <translation>「%1」は現在フォルダーです。画像ファイルではありません。最近使ったファイルの一覧から外します。</translation>
    </message>
</context>
<context>
    <name>PluginUIClass</name>
    <message>
        <source>Load</source>
        <translation>読み込み</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>終了</translation>
    </message>
    <message>
        <source>Load selection</source>
        <translation>選択範囲を読み込む</translation>
    </message>
    <message>
        <source>BTN_STROKELOAD_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;選択範囲を読み込む&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;&lt;b&gt;.larkfen&lt;/b&gt; 形式のファイルに保存した選択範囲を読み込みます。</translation>
    </message>
    <message>
        <source>Save selection</source>
        <translation>選択範囲を保存</translation>
    </message>
    <message>
        <source>BTN_STROKESAVE_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;選択範囲を保存&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;選択範囲を &lt;b&gt;.larkfen&lt;/b&gt; 形式のファイルに保存します。</translation>
    </message>
    <message>
        <source>Show / Hide selection</source>
        <translation>選択範囲の表示/非表示</translation>
    </message>
    <message>
        <source>BTN_STROKESHOW_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;選択範囲の表示/非表示&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;選択範囲と保護範囲の表示・非表示を切り替えます。</translation>
    </message>
    <message>
        <source>HINT_btnExpress</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt; エクスプレス &lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;&lt;b&gt;エクスプレス&lt;/b&gt;モードでは、満足のいく結果をすばやく得るのに必要な最小限のパラメーターだけが表示されます。</translation>
    </message>
    <message>
        <source>Express</source>
        <translation>エクスプレス</translation>
    </message>
    <message>
        <source>HINT_btnAdvanced</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt; 詳細 &lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;&lt;b&gt;詳細&lt;/b&gt;モードでは、すべてのパラメーターとツールが表示されます。</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>詳細</translation>
    </message>
    <message>
        <source>MAINVIEW_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;QORVA Larkfen&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;レタッチが必要な画像の領域を選択して、処理を実行します。処理は 2 種類あります。欠点や傷を取り除く&lt;b&gt;レタッチ&lt;/b&gt;と、&lt;b&gt;オブジェクトの除去&lt;/b&gt;です。</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
</context>
<context>
    <name>PrintDlgClass</name>
    <message>
        <source>Print</source>
        <translation>プリント</translation>
    </message>
    <message>
        <source>Printer</source>
        <translation>プリンター</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>解像度</translation>
    </message>
    <message>
        <source>Orientation</source>
        <translation>方向</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>横</translation>
    </message>
    <message>
        <source>Portrait</source>
        <translation>縦</translation>
    </message>
    <message>
        <source>Print size</source>
        <translation>プリントサイズ</translation>
    </message>
    <message>
        <source>Fit to page</source>
        <translation>ページに合わせる</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>拡大・縮小</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>幅</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>高さ</translation>
    </message>
    <message>
        <source>Move To</source>
        <translation>移動先</translation>
    </message>
    <message>
        <source>Page Setup</source>
        <translation>ページ設定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>No printer is installed.</source>
        <translation>プリンターがインストールされていません。</translation>
    </message>
</context>
<context>
    <name>Qorva::Publish</name>
    <message>
        <source>Made with </source>
        <translation>作成: </translation>
    </message>
    <message>
        <source>Preparing image...</source>
        <translation>画像を準備しています...</translation>
    </message>
    <message>
        <source>Press &apos;Login&apos; to log in %1</source>
        <translation>%1 にログインするには [ログイン] を押してください</translation>
    </message>
    <message>
        <source>An error occurred!</source>
        <translation>エラーが発生しました!</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>接続しています...</translation>
    </message>
    <message>
        <source>Write something:</source>
        <translation>コメントを入力:</translation>
    </message>
    <message>
        <source>Uploading...</source>
        <translation>アップロードしています...</translation>
    </message>
    <message>
        <source>Image published. Press &apos;Show&apos; to check it out</source>
        <translation>画像を公開しました。[表示] を押して確認してください</translation>
    </message>
    <message>
        <source>You&apos;ve signed in as </source>
        <translation>サインイン中: </translation>
    </message>
    <message>
        <source>New Album</source>
        <translation>新しいアルバム</translation>
    </message>
    <message>
        <source>Share on %1</source>
        <translation>%1 で共有</translation>
    </message>
    <message>
        <source>%1 Publishing</source>
        <translation>%1 に公開</translation>
    </message>
    <message>
        <source>Select album:</source>
        <translation>アルバムを選択:</translation>
    </message>
    <message>
        <source>This product uses the Flickr API but is not endorsed or certified by Flickr.</source>
        <translation>この製品は Flickr API を使用していますが、Flickr による推奨や認定を受けたものではありません。</translation>
    </message>
    <message>
        <source>Creating new album...</source>
        <translation>新しいアルバムを作成しています...</translation>
    </message>
    <message>
        <source>Select Blog:</source>
        <translation>ブログを選択:</translation>
    </message>
    <message>
        <source>Publishing to %1 is not set up: this installation has no access keys for %1, so you cannot log in.</source>
        <translation>%1 への公開は設定されていません。このインストールには %1 のアクセスキーがないため、ログインできません。</translation>
    </message>
</context>
<context>
    <name>SatinUIClass</name>
    <message>
        <source>Blend Mode</source>
        <translation>描画モード</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>不透明度</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;カラー&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;カラーの四角形をクリックすると[カラーを選択]ダイアログが開きます。</translation>
    </message>
    <message>
        <source>Satin</source>
        <translation>サテン</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>距離</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>回転</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>サイズ</translation>
    </message>
    <message>
        <source>Invert</source>
        <translation>反転</translation>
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
    <message>
        <source>Paste</source>
        <translation>ペースト</translation>
    </message>
</context>
<context>
    <name>publishui</name>
    <message>
        <source>Publishing</source>
        <translation>公開</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
    <message>
        <source>Sign Out</source>
        <translation>サインアウト</translation>
    </message>
    <message>
        <source>New Album</source>
        <translation>新しいアルバム</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>ログイン</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>アップロード</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>表示</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>戻る</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
</context>
</TS>
