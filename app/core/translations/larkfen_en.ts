<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>BatchProgressUIClass</name>
    <message>
        <source>Batch processing</source>
        <translation>Batch Processing</translation>
    </message>
    <message>
        <source>Processed 3 of 10</source>
        <translation>Processed 3 of 10</translation>
    </message>
    <message>
        <source>Time remain:</source>
        <translation>Time remain:</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Preparing...</source>
        <translation>Preparing...</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>Process will be canceled, you are assured ?</source>
        <translation>Interrupt image processing?</translation>
    </message>
    <message>
        <source>Process is canceled, wait for end...</source>
        <translation>Process is canceled. Please wait.</translation>
    </message>
</context>
<context>
    <name>BatchUIClass</name>
    <message>
        <source>Batch processing</source>
        <translation>Batch Processing</translation>
    </message>
    <message>
        <source>Source Folder</source>
        <translation>Source Folder</translation>
    </message>
    <message>
        <source>Target Folder</source>
        <translation>Target Folder</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>Recursive scanning of folders</source>
        <translation>Include All Subfolders</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>JPEG, Best Quality</source>
        <translation>JPEG, Best Quality</translation>
    </message>
    <message>
        <source>JPEG, High Quality</source>
        <translation>JPEG, High Quality</translation>
    </message>
    <message>
        <source>JPEG, Medium Quality</source>
        <translation>JPEG, Medium Quality</translation>
    </message>
    <message>
        <source>TIFF, Original Bit Depth</source>
        <translation>TIFF, Original Bit Depth</translation>
    </message>
    <message>
        <source>PNG, Original Bit Depth</source>
        <translation>PNG, Original Bit Depth</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>Invalid source folder name</source>
        <translation>Invalid source folder name.</translation>
    </message>
    <message>
        <source>Invalid target folder name</source>
        <translation>Invalid target folder name.</translation>
    </message>
</context>
<context>
    <name>Batching</name>
    <message>
        <source>Invalid source folder name</source>
        <translation>Invalid source folder name.</translation>
    </message>
    <message>
        <source>Invalid target folder name</source>
        <translation>Invalid target folder name.</translation>
    </message>
    <message>
        <source>There are no files of supported types</source>
        <translation>There are no files of supported types.</translation>
    </message>
    <message>
        <source>Scanning of folders</source>
        <translation>Scanning of folders</translation>
    </message>
    <message>
        <source>Processing %1 of %2</source>
        <translation>Processing %1 of %2</translation>
    </message>
    <message>
        <source>Cannot create folder</source>
        <translation>Cannot create folder</translation>
    </message>
    <message>
        <source>Target file is a source file</source>
        <translation>Target file is a source file</translation>
    </message>
    <message>
        <source>Time remain</source>
        <translation>Time remain</translation>
    </message>
    <message>
        <source>sec</source>
        <translation>sec</translation>
    </message>
    <message>
        <source>min</source>
        <translation>min</translation>
    </message>
    <message>
        <source>hour(s)</source>
        <translation>hour(s)</translation>
    </message>
    <message>
        <source>day(s)</source>
        <translation>day(s)</translation>
    </message>
    <message>
        <source>: %1 %2</source>
        <translation>: %1 %2</translation>
    </message>
    <message>
        <source>: %1 %2 %3 %4</source>
        <translation>: %1 %2 %3 %4</translation>
    </message>
    <message>
        <source>%1 and %2 more</source>
        <translation>%1 and %2 more</translation>
    </message>
    <message>
        <source>Processed %1 of %2 files.</source>
        <translation>Processed %1 of %2 files.</translation>
    </message>
    <message>
        <source>Processed %1 of %2 files: %3</source>
        <translation>Processed %1 of %2 files: %3</translation>
    </message>
    <message>
        <source>Not processed: %1</source>
        <translation>Not processed: %1</translation>
    </message>
    <message>
        <source>Skipped because %1, before them in their folder, could not be read: %2</source>
        <translation>Skipped because %1, before them in their folder, could not be read: %2</translation>
    </message>
    <message>
        <source>Skipped because %1, before them in their folder, could not be processed: %2</source>
        <translation>Skipped because %1, before them in their folder, could not be processed: %2</translation>
    </message>
    <message>
        <source>Skipped because %1, before them in their folder, could not be saved: %2</source>
        <translation>Skipped because %1, before them in their folder, could not be saved: %2</translation>
    </message>
    <message>
        <source>&apos;%1&apos;</source>
        <translation>&apos;%1&apos;</translation>
    </message>
</context>
<context>
    <name>Brushes</name>
    <message>
        <source>Select an image source: hold down the Option-key and then click on the area.</source>
        <translation>Select an image source: hold down the Alt or Ctrl key and then click on the area.</translation>
    </message>
    <message>
        <source>Restore data not defined or not valid.</source>
        <translation>Restore data not defined or not valid.</translation>
    </message>
    <message>
        <source>Restore data have different color mode.</source>
        <translation>Restore data have different color mode.</translation>
    </message>
    <message>
        <source>Restore data have different bit depth.</source>
        <translation>Restore data have different bit depth.</translation>
    </message>
</context>
<context>
    <name>ColorOverlayUIClass</name>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Current Color&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Select a color from the dialog with a left-click on the square, or from the color palette, or use the Eyedropper tool to choose a color from the image.</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Blend Mode</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacity</translation>
    </message>
    <message>
        <source>Color Overlay</source>
        <translation>Color Overlay</translation>
    </message>
</context>
<context>
    <name>ColorStrokeUIClass</name>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Color&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Click on the color square to open the Select Color dialog box.</translation>
    </message>
    <message>
        <source>Color Stroke</source>
        <translation>Color Stroke</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Blend Mode</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacity</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>Smooth</translation>
    </message>
    <message>
        <source>Border</source>
        <translation>Border</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Inner</source>
        <translation>Inner</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>Center</translation>
    </message>
    <message>
        <source>Outer</source>
        <translation>Outer</translation>
    </message>
</context>
<context>
    <name>Document</name>
    <message>
        <source> Delete the group &apos;%1&apos; and its contents or delete only the group ?</source>
        <translation> Delete the group &apos;%1&apos; and its contents or delete only the group ?</translation>
    </message>
    <message>
        <source>Group and Contents</source>
        <translation>Group and Contents</translation>
    </message>
    <message>
        <source>Group Only</source>
        <translation>Group Only</translation>
    </message>
    <message>
        <source>Checkpoint %1</source>
        <translation>Checkpoint %1</translation>
    </message>
</context>
<context>
    <name>DocumentFilters</name>
    <message>
        <source>HINT_Larkfen</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Larkfen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Removes scratches, dust, stains and unwanted objects: mark them with the selection tools and press &lt;b&gt;Run&lt;/b&gt;; the marked areas are rebuilt from the texture around them.</translation>
    </message>
    <message>
        <source>Work Space not defined</source>
        <translation>Work Space not defined</translation>
    </message>
    <message>
        <source>Work Space in transaction</source>
        <translation>Work Space in transaction</translation>
    </message>
    <message>
        <source>Not applicable to the mask</source>
        <translation>Not applicable to the mask</translation>
    </message>
    <message>
        <source>Not applicable to current channel set</source>
        <translation>Not applicable to current channel set</translation>
    </message>
</context>
<context>
    <name>DocumentTools</name>
    <message>
        <source>HINT_CloneStamp</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Clone Stamp&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The  tool clones a part of an image, while maintaining the original color palette, shadows, textures, illumination and other characteristics of the cloned part. Press &lt;b&gt;S&lt;/b&gt; to quickly access this tool. &lt;br&gt;To define the image source, hold down the &lt;b&gt;Alt&lt;/b&gt; or &lt;b&gt;Ctrl&lt;/b&gt; key and left-click on the area to clone.  </translation>
    </message>
    <message>
        <source>HINT_VariselBrush</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Varisel Brush&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The tool copies a fragment of an image, while adapting the clone to the color palette, tone, texture, etc of the new background. Press &lt;b&gt;H&lt;/b&gt; to quickly access this tool. &lt;br&gt;To define the image source, hold down the &lt;b&gt;Alt&lt;/b&gt; or &lt;b&gt;Ctrl&lt;/b&gt; key and left-click on the area to clone. </translation>
    </message>
    <message>
        <source>HINT_HandTool</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Hand&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Scroll the displayed area of the image in the window. To move the image, put the cursor onto the image, press the left button and, keeping it pressed, move the image in the window.&lt;br&gt;Also you can press the spacebar on the keyboard and drag the image with the left mouse button.</translation>
    </message>
    <message>
        <source>HINT_ZoomTool</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Zoom&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The tool changes the image scale.To zoom in left click on the image. To zoom out left click with &lt;b&gt;Alt&lt;/b&gt; or &lt;b&gt;Ctrl&lt;/b&gt; on the image. &lt;br&gt;  Hotkeys: press &lt;b&gt;Z&lt;/b&gt; to quickly access this tool; you can also use &quot;&lt;b&gt;+&lt;/b&gt;&quot;  to zoom in,  &quot;&lt;b&gt;-&lt;/b&gt;&quot;  to zoom out.</translation>
    </message>
</context>
<context>
    <name>DropShadowUIClass</name>
    <message>
        <source>Angle</source>
        <translation>Rotation</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Color&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Click on the color square to open the Select Color dialog box.</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Blend Mode</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacity</translation>
    </message>
    <message>
        <source>Drop Shadow</source>
        <translation>Drop Shadow</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Distance</translation>
    </message>
    <message>
        <source>Spread</source>
        <translation>Spread</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Size</translation>
    </message>
</context>
<context>
    <name>EmbossUIClass</name>
    <message>
        <source>Angle</source>
        <translation>Rotation</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Color&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Click on the color square to open the Select Color dialog box.</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Blend Mode</translation>
    </message>
    <message>
        <source>Shadow Opacity</source>
        <translation>Shadow Opacity</translation>
    </message>
    <message>
        <source>Highlight Opacity</source>
        <translation>Highlight Opacity</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>Smooth</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>Altitude</source>
        <translation>Altitude</translation>
    </message>
    <message>
        <source>Depth</source>
        <translation>Depth</translation>
    </message>
    <message>
        <source>Border</source>
        <translation>Border</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Emboss</source>
        <translation>Emboss</translation>
    </message>
</context>
<context>
    <name>EvalProgressBar</name>
    <message>
        <source>Cancel</source>
        <comment>progress bar button</comment>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Stop</source>
        <comment>progress bar button</comment>
        <translation>Stop</translation>
    </message>
</context>
<context>
    <name>FileFormat</name>
    <message>
        <source>Damaged file!</source>
        <translation>Damaged file!</translation>
    </message>
</context>
<context>
    <name>HelpPage</name>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>No web browser could be started. The help page is at %1</source>
        <translation>No web browser could be started. The help page is at %1</translation>
    </message>
    <message>
        <source>The help page is not installed.</source>
        <translation>The help page is not installed.</translation>
    </message>
    <message>
        <source>Web page</source>
        <translation>Web page</translation>
    </message>
    <message>
        <source>No web browser could be started to show the page. Copy its address into a web browser:
%1</source>
        <translation>No web browser could be started to show the page. Copy its address into a web browser:
%1</translation>
    </message>
</context>
<context>
    <name>InnerGlowUIClass</name>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Color&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Click on the color square to open the Select Color dialog box.</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Blend Mode</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacity</translation>
    </message>
    <message>
        <source>Inner Glow</source>
        <translation>Inner Glow</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Range</translation>
    </message>
    <message>
        <source>Choke</source>
        <translation>Choke</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Size</translation>
    </message>
</context>
<context>
    <name>InnerShadowUIClass</name>
    <message>
        <source>Angle</source>
        <translation>Rotation</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Color&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Click on the color square to open the Select Color dialog box.</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Blend Mode</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacity</translation>
    </message>
    <message>
        <source>Inner Shadow</source>
        <translation>Inner Shadow</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Distance</translation>
    </message>
    <message>
        <source>Choke</source>
        <translation>Choke</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Size</translation>
    </message>
</context>
<context>
    <name>Larkfen</name>
    <message>
        <source>Invalid mask file name</source>
        <translation>Choose a file with selection!</translation>
    </message>
    <message>
        <source>Strokes</source>
        <translation>Selection</translation>
    </message>
    <message>
        <source>Import Strokes</source>
        <translation>Load Selection</translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>Horizontal Flip</source>
        <translation>Flip Horizontal</translation>
    </message>
    <message>
        <source>Vertical Flip</source>
        <translation>Flip Vertical</translation>
    </message>
    <message>
        <source>Data Scale</source>
        <translation>Scaling</translation>
    </message>
    <message>
        <source>Keep Selection Area</source>
        <translation>Keep Selection</translation>
    </message>
    <message>
        <source>Radius</source>
        <translation>Search Distance</translation>
    </message>
    <message>
        <source>HINT_filterSampleSize</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Sample Size&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The size of sample fragments used for restoring. At higher values of this parameter, more of the background&apos;s texture is preserved, but image detail appears coarser.</translation>
    </message>
    <message>
        <source>HINT_filterSampleNumber</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Sample Number&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Number of sample fragments taken from surrounding areas and used in reconstruction. They are chosen randomly. At higher values, more of the background&apos;s texture is reconstructed, but processing time increases.</translation>
    </message>
    <message>
        <source>HINT_filterSearchRadius</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Search Radius&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The size of the area used to search for sample fragments used in reconstruction. The higher the value, the longer recontruction takes. If the radius is too large, sample fragments from remote areas of the image could be chosen, which would not be suitable in reconstruction.</translation>
    </message>
    <message>
        <source>HINT_filterSmoothing</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Smoothing&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;This mode reduces the transition between fragment edges. It&apos;s helpful if edges are similar in texture but not in color. If the check box is deactivated there is no alignment.</translation>
    </message>
    <message>
        <source>HINT_filterFastProcessing</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt; Fast Processing &lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;When this mode is activated, processing speed is increased by simplifying the original image. This is useful in most cases and allows you to quickly get a good result.</translation>
    </message>
    <message>
        <source>HINT_btnDefaults</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt; Default &lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Press the button to reset to default settings. </translation>
    </message>
    <message>
        <source>HINT_toolPenSize</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Tool Size&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;It changes the diameter of the brush. </translation>
    </message>
    <message>
        <source>HINT_toolPenHardness</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Hardness&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The degree of blurriness of the fragment&apos;s edges. The higher the value, the less the fragment&apos;s border interacts with the background. </translation>
    </message>
    <message>
        <source>HINT_toolAligned</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Aligned&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;When the check-box is activated, a single clone will be created using information from around the selected source: each time the left mouse button is pressed a clone will be selected from the relevant area. &lt;br&gt;When the check-box is not activated, each time the mouse button is released, the cursor returns to the same source area.</translation>
    </message>
    <message>
        <source>HINT_toolFlipHoriz</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Flip Horizontal&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Activating the check-box allows a clone to be mirrored along the standing axis, i.e. interchanging the left and right sides. </translation>
    </message>
    <message>
        <source>HINT_toolFlipVert</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Flip Vertical&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Activating the check-box mirrors a clone by turning the image upside down. </translation>
    </message>
    <message>
        <source>HINT_toolPenScale</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt; Scaling &lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt; The size of the clone relative to the original fragment. </translation>
    </message>
    <message>
        <source>HINT_toolKeepSelection</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt; Keep Selection &lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;If the option is activated, the &lt;b&gt;Exclusion tool&lt;/b&gt; can not draw in selected areas. </translation>
    </message>
    <message>
        <source>HINT_toolKeepExclusion</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt; Keep Exclusion Area &lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;If the option is activated, the &lt;b&gt;Selection Brush&lt;/b&gt; can not draw in excluded areas. </translation>
    </message>
    <message>
        <source>HINT_toolWandTolerance</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Tolerance&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt; When the value of the parameter is increased, more colors are included in the selected area. </translation>
    </message>
    <message>
        <source>HINT_toolWandContiguous</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Contiguous Mode&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;If the option is activated, only adjacent pixels of the same color are selected. If it is deactivated, all pixels the same color throughout the image will be selected. </translation>
    </message>
    <message>
        <source>HINT_toolAlongGradient</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt; Gradient &lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;If this mode is activated, areas between the beginning and the end of the line will be restored evenly, with a smooth transition between one part of the image and another. If this is not the result you want, deactivate the check box.</translation>
    </message>
    <message>
        <source>HINT_toolAlongZone</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Zone of Influence&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The width of the area which is restored. The higher the value, the wider the restored area will be.</translation>
    </message>
    <message>
        <source>HINT_toolAlongRadius</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Search Distance &lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The size of the area from which the fragments that restore along the line are taken. A large value increases processing time and may capture unwanted fragments.</translation>
    </message>
    <message>
        <source>HINT_toolPatchSize</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt; Patch Size&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt; The size of the patch used in restoration. </translation>
    </message>
    <message>
        <source>Export Strokes</source>
        <translation>Save Selection</translation>
    </message>
    <message>
        <source>Can not find a suitable patch, the boundary is blocked by a forbidden stroke</source>
        <translation>Cannot find a patch for restoration, the area is protected with the Exclusion Tool. </translation>
    </message>
    <message>
        <source>No selection, please check the area for retouching</source>
        <translation>Please select an area to retouch.</translation>
    </message>
    <message>
        <source>Free area is too small, please reduce the checks or protects</source>
        <translation>Selection area is too large! Please reduce selection.</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>Sample Size</source>
        <translation>Sample Size</translation>
    </message>
    <message>
        <source>Sample Number</source>
        <translation>Sample Number</translation>
    </message>
    <message>
        <source>Search Radius</source>
        <translation>Search Radius</translation>
    </message>
    <message>
        <source>Smoothing</source>
        <translation>Smoothing</translation>
    </message>
    <message>
        <source>Fast Processing</source>
        <translation>Fast Processing</translation>
    </message>
    <message>
        <source>Tool Options</source>
        <translation>Tool Options</translation>
    </message>
    <message>
        <source>Tool Size</source>
        <translation>Tool Size</translation>
    </message>
    <message>
        <source>Hardness</source>
        <translation>Hardness</translation>
    </message>
    <message>
        <source>Aligned</source>
        <translation>Aligned</translation>
    </message>
    <message>
        <source>Keep Exclusion Area</source>
        <translation>Keep Exclusion Area</translation>
    </message>
    <message>
        <source>Mode:</source>
        <translation>Mode:</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>Tolerance</translation>
    </message>
    <message>
        <source>Contiguous Mode</source>
        <translation>Contiguous Mode</translation>
    </message>
    <message>
        <source>Subtract Mode</source>
        <translation>Subtract Mode</translation>
    </message>
    <message>
        <source>HINT_toolWandSubtract</source>
        <translation>HINT_toolWandSubtract</translation>
    </message>
    <message>
        <source>Bound Expansion</source>
        <translation>Bound Expansion</translation>
    </message>
    <message>
        <source>HINT_toolWandExpansion</source>
        <translation>HINT_toolWandExpansion</translation>
    </message>
    <message>
        <source>Gradient</source>
        <translation>Gradient</translation>
    </message>
    <message>
        <source>Zone of Influence</source>
        <translation>Zone of Influence</translation>
    </message>
    <message>
        <source>Patch Size</source>
        <translation>Patch Size</translation>
    </message>
    <message>
        <source>Stroke Opacity</source>
        <translation>Stroke Opacity</translation>
    </message>
    <message>
        <source>HINT_StrokeOpacity</source>
        <translation>HINT_StrokeOpacity</translation>
    </message>
    <message>
        <source>erase all lines</source>
        <translation>erase all lines</translation>
    </message>
    <message>
        <source>erase only selection area</source>
        <translation>erase only selection area</translation>
    </message>
    <message>
        <source>erase only exclusion area</source>
        <translation>erase only exclusion area</translation>
    </message>
</context>
<context>
    <name>LarkfenTools</name>
    <message>
        <source>HINT_btnSelectionBrush</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Selection Brush&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The tool (hotkey: &lt;b&gt;B&lt;/b&gt;) is used to mark areas and details that need to be retouched. The selected areas will be highlighted in red. &lt;br&gt;The transparency of lines made with the brush can be changed in the Preferences dialog. </translation>
    </message>
    <message>
        <source>HINT_btnExclusionTool</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Exclusion Tool&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The tool  is used to protect areas. Parts of the image marked by this tool will be excluded from the area used for calculation. You can use this tool to mark areas adjacent to a selection to prevent them from being cloned.</translation>
    </message>
    <message>
        <source>HINT_btnEraserTool</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Eraser&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The tool erases lines: the selection area and/or the protective lines (the exclusion area).  The hotkey is &lt;b&gt;E&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>HINT_btnSelectionBucket</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Selection Bucket&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The tool fills an area outlined with the &lt;b&gt;Selection Brush&lt;/b&gt; (useful for selecting large areas). </translation>
    </message>
    <message>
        <source>HINT_btnMagicWand</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Magic Wand&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The tool selects all pixels of the same color. When the value of &lt;b&gt;Tolerance&lt;/b&gt; is increased, more colors are included in the selected area.</translation>
    </message>
    <message>
        <source>HINT_btnLinearRetouch</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Linear Retouch&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The tool allows you to restore the background in a specified direction: for example, to align the junction of areas or preserve the smooth edges of an object. Lines should be drawn as long as possible, into the red zone or across it.</translation>
    </message>
    <message>
        <source>HINT_btnLocalRun</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Local Run&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The tool is used to process selected areas of the image individually. Processing begins by clicking on a selection. You can focus more clearly on individual selections, fine-tuning the parameters to restore each selection more effectively.  The hotkey is &lt;b&gt;L&lt;/b&gt;.&lt;br&gt; To process &lt;b&gt;all selections&lt;/b&gt; on the image at once just click on the &lt;b&gt;Run&lt;/b&gt; button at the top panel.</translation>
    </message>
    <message>
        <source>HINT_btnPatchTool</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Patch &lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The tool restores by copying similar square fragments from other parts of the image. To apply a patch, bring the cursor over the appropriate area, hold down the left mouse button, then drag the clone into the red area.</translation>
    </message>
    <message>
        <source>HINT_btnSpotRemover</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Spot Remover&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The tool  lets removing small imperfections on an image: stains, dust, etc. You can also use it to retouch portraits, it looks like it &quot;heals&quot; skin problems. Just click with the tool on the defect.</translation>
    </message>
    <message>
        <source>Selection Brush</source>
        <translation>Selection Brush</translation>
    </message>
    <message>
        <source>Exclusion Tool</source>
        <translation>Exclusion Tool</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Eraser</translation>
    </message>
    <message>
        <source>Selection Bucket</source>
        <translation>Selection Bucket</translation>
    </message>
    <message>
        <source>Magic Wand</source>
        <translation>Magic Wand</translation>
    </message>
    <message>
        <source>Linear Retouch</source>
        <translation>Linear Retouch</translation>
    </message>
    <message>
        <source>Local Run</source>
        <translation>Local Run</translation>
    </message>
    <message>
        <source>Patch Tool</source>
        <translation>Patch Tool</translation>
    </message>
    <message>
        <source>Spot Remover</source>
        <translation>Spot Remover</translation>
    </message>
</context>
<context>
    <name>LrkBatchUIClass</name>
    <message>
        <source>Batch processing</source>
        <translation>Batch Processing</translation>
    </message>
    <message>
        <source>Source Folder</source>
        <translation>Source Folder</translation>
    </message>
    <message>
        <source>Target Folder</source>
        <translation>Target Folder</translation>
    </message>
    <message>
        <source>Recursive scanning of folders</source>
        <translation>Include All Subfolders</translation>
    </message>
    <message>
        <source>Selection</source>
        <translation>Selection</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>MacMenu</name>
    <message>
        <source>%1 home page...</source>
        <translation>Go To %1 Home Page</translation>
    </message>
    <message>
        <source>Batch processing...</source>
        <translation>Batch Processing...</translation>
    </message>
    <message>
        <source>&amp;help...</source>
        <translation>&amp;Help...</translation>
    </message>
    <message>
        <source>About QORVA</source>
        <translation>About QOR&amp;VA %1...</translation>
    </message>
    <message>
        <source>Version %1 (build %2)</source>
        <translation>Version %1 (build %2)</translation>
    </message>
    <message>
        <source>Clear Recent</source>
        <translation>Clear Recent</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation>Preferences...</translation>
    </message>
    <message>
        <source>QORVA web-site</source>
        <translation>QORVA web-site</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation>&amp;Run</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Print...</translation>
    </message>
    <message>
        <source>&amp;Save...</source>
        <translation>&amp;Save...</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Open...</translation>
    </message>
    <message>
        <source>&amp;New...</source>
        <translation>&amp;New...</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quit QORVA %1</translation>
    </message>
</context>
<context>
    <name>MacMenuBar</name>
    <message>
        <source>Save preset...</source>
        <translation>Save Preset...</translation>
    </message>
    <message>
        <source>Load preset...</source>
        <translation>Load Preset...</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Presets</translation>
    </message>
    <message>
        <source>File</source>
        <translation>File</translation>
    </message>
</context>
<context>
    <name>OptionsUIClass</name>
    <message>
        <source>Recent Files</source>
        <translation>Recent Files</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Preferences</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Initial Scale:</source>
        <translation>Initial Scale:</translation>
    </message>
    <message>
        <source>Fit to view</source>
        <translation>Fit to view</translation>
    </message>
    <message>
        <source>100%</source>
        <translation>100%</translation>
    </message>
    <message>
        <source>Selection Area:</source>
        <translation>Selection Area:</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacity</translation>
    </message>
    <message>
        <source>Use OS File Dialog</source>
        <translation>Use OS File Dialog</translation>
    </message>
    <message>
        <source>Lock the Control Panel</source>
        <translation>Lock the Control Panel</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Default</translation>
    </message>
</context>
<context>
    <name>OuterGlowUIClass</name>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Color&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Click on the color square to open the Select Color dialog box.</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Blend Mode</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacity</translation>
    </message>
    <message>
        <source>Outer Glow</source>
        <translation>Outer Glow</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Range</translation>
    </message>
    <message>
        <source>Spread</source>
        <translation>Spread</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Size</translation>
    </message>
</context>
<context>
    <name>PerspectiveShadowUIClass</name>
    <message>
        <source>Angle</source>
        <translation>Rotation</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Color&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Click on the color square to open the Select Color dialog box.</translation>
    </message>
    <message>
        <source>Perspective Shadow</source>
        <translation>Perspective Shadow</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Blend Mode</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacity</translation>
    </message>
    <message>
        <source>Damp</source>
        <translation>Damp</translation>
    </message>
    <message>
        <source>Altitude</source>
        <translation>Altitude</translation>
    </message>
    <message>
        <source>Spread</source>
        <translation>Spread</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>Smooth</translation>
    </message>
</context>
<context>
    <name>PluginUI</name>
    <message>
        <source>startTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Welcome to Larkfen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Open a photograph with &lt;b&gt;Open Image&lt;/b&gt; or drop a file onto this window. Then mark the defects with the &lt;b&gt;Selection Brush&lt;/b&gt; and press &lt;b&gt;Run&lt;/b&gt;. The program rebuilds the marked areas from the texture around them.&lt;br&gt;&lt;br&gt;Hover over a tool or a setting to read what it does here.</translation>
    </message>
    <message>
        <source>Tool Palette</source>
        <translation>Tool Palette</translation>
    </message>
    <message>
        <source>Version %1 (build %2)</source>
        <translation>Version %1 (build %2)</translation>
    </message>
    <message>
        <source>Printing failed</source>
        <translation>Printing failed</translation>
    </message>
    <message>
        <source>The file &apos;%1&apos; no longer exists: it may have been moved, renamed or deleted. It is taken off the list of recent files.</source>
        <translation>The file &apos;%1&apos; no longer exists: it may have been moved, renamed or deleted. It is taken off the list of recent files.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is now a folder, not a picture file. It is taken off the list of recent files.</source>
        <translation>&apos;%1&apos; is now a folder, not a picture file. It is taken off the list of recent files.</translation>
    </message>
</context>
<context>
    <name>PluginUIClass</name>
    <message>
        <source>Load selection</source>
        <translation>Load Selection</translation>
    </message>
    <message>
        <source>BTN_STROKELOAD_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Load Selection&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;The button loads selected areas that have been saved to a file of the &lt;b&gt;.larkfen&lt;/b&gt; format.</translation>
    </message>
    <message>
        <source>Save selection</source>
        <translation>Save Selection</translation>
    </message>
    <message>
        <source>BTN_STROKESAVE_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Save Selection&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;The button saves selected areas to a file in the &lt;b&gt;.larkfen&lt;/b&gt; format.</translation>
    </message>
    <message>
        <source>Show / Hide selection</source>
        <translation>Show/Hide Selection</translation>
    </message>
    <message>
        <source>BTN_STROKESHOW_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Show/Hide Selection&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;The button shows or hides selected areas and protect areas.</translation>
    </message>
    <message>
        <source>HINT_btnExpress</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt; Express &lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;In the &lt;b&gt;Express&lt;/b&gt; mode the interface is reduced to the minimal set of parameters needed to obtain a satisfactory result quickly.</translation>
    </message>
    <message>
        <source>HINT_btnAdvanced</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt; Advanced &lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;In the &lt;b&gt;Advanced&lt;/b&gt; mode all parameters and tools are visible.</translation>
    </message>
    <message>
        <source>MAINVIEW_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;QORVA Larkfen&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Select the areas of the image that need to be retouched and run the process. Two kinds of processing are offered: &lt;b&gt;retouching&lt;/b&gt;, which eliminates defects and scratches, and &lt;b&gt;removing objects&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Express</source>
        <translation>Express</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Advanced</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
</context>
<context>
    <name>PrintDlgClass</name>
    <message>
        <source>Print</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Printer</source>
        <translation>Printer</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Resolution</translation>
    </message>
    <message>
        <source>Orientation</source>
        <translation>Orientation</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>Portrait</source>
        <translation>Portrait</translation>
    </message>
    <message>
        <source>Print size</source>
        <translation>Print size</translation>
    </message>
    <message>
        <source>Fit to page</source>
        <translation>Fit to page</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Scale</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>Move To</source>
        <translation>Move To</translation>
    </message>
    <message>
        <source>Page Setup</source>
        <translation>Page Setup</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>No printer is installed.</source>
        <translation>No printer is installed.</translation>
    </message>
</context>
<context>
    <name>Qorva::Publish</name>
    <message>
        <source>Made with </source>
        <translation>Made with </translation>
    </message>
    <message>
        <source>Preparing image...</source>
        <translation>Preparing image...</translation>
    </message>
    <message>
        <source>Press &apos;Login&apos; to log in %1</source>
        <translation>Press &apos;Login&apos; to log in %1</translation>
    </message>
    <message>
        <source>An error occurred!</source>
        <translation>An error occurred!</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Connecting...</translation>
    </message>
    <message>
        <source>Write something:</source>
        <translation>Write something:</translation>
    </message>
    <message>
        <source>Uploading...</source>
        <translation>Uploading...</translation>
    </message>
    <message>
        <source>Image published. Press &apos;Show&apos; to check it out</source>
        <translation>Image published. Press &apos;Show&apos; to check it out</translation>
    </message>
    <message>
        <source>You&apos;ve signed in as </source>
        <translation>You&apos;ve signed in as </translation>
    </message>
    <message>
        <source>New Album</source>
        <translation>New Album</translation>
    </message>
    <message>
        <source>Share on %1</source>
        <translation>Share on %1</translation>
    </message>
    <message>
        <source>%1 Publishing</source>
        <translation>%1 Publishing</translation>
    </message>
    <message>
        <source>Select album:</source>
        <translation>Select album:</translation>
    </message>
    <message>
        <source>This product uses the Flickr API but is not endorsed or certified by Flickr.</source>
        <translation>This product uses the Flickr API but is not endorsed or certified by Flickr.</translation>
    </message>
    <message>
        <source>Creating new album...</source>
        <translation>Creating new album...</translation>
    </message>
    <message>
        <source>Select Blog:</source>
        <translation>Select Blog:</translation>
    </message>
    <message>
        <source>Publishing to %1 is not set up: this installation has no access keys for %1, so you cannot log in.</source>
        <translation>Publishing to %1 is not set up: this installation has no access keys for %1, so you cannot log in.</translation>
    </message>
</context>
<context>
    <name>SatinUIClass</name>
    <message>
        <source>Angle</source>
        <translation>Rotation</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Color&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Click on the color square to open the Select Color dialog box.</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Blend Mode</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacity</translation>
    </message>
    <message>
        <source>Satin</source>
        <translation>Satin</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Distance</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>Invert</source>
        <translation>Invert</translation>
    </message>
</context>
<context>
    <name>UndoRedo</name>
    <message>
        <source>Clone Stamp Tool</source>
        <translation>Clone Stamp</translation>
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
        <translation>Varisel Brush</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Paste</translation>
    </message>
</context>
<context>
    <name>publishui</name>
    <message>
        <source>Publishing</source>
        <translation>Publishing</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
    <message>
        <source>Sign Out</source>
        <translation>Sign Out</translation>
    </message>
    <message>
        <source>New Album</source>
        <translation>New Album</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Login</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Upload</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
</context>
</TS>
