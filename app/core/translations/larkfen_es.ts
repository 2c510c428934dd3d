<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name>BatchProgressUIClass</name>
    <message>
        <source>Preparing...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Process will be canceled, you are assured ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Process is canceled, wait for end...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Batch processing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Processed 3 of 10</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time remain:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BatchUIClass</name>
    <message>
        <source>Batch processing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Source Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Target Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save As</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recursive scanning of folders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JPEG, Best Quality</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JPEG, High Quality</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JPEG, Medium Quality</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TIFF, Original Bit Depth</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PNG, Original Bit Depth</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid source folder name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid target folder name</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Batching</name>
    <message>
        <source>Time remain</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>: %1 %2 %3 %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>: %1 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sec</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hour(s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>day(s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid source folder name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid target folder name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scanning of folders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There are no files of supported types</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot create folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Processing %1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Target file is a source file</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Brushes</name>
    <message>
        <source>Restore data not defined or not valid.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore data have different color mode.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore data have different bit depth.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select an image source: hold down the Option-key and then click on the area.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ColorOverlayUIClass</name>
    <message>
        <source>Blend Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Color Overlay</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ColorStrokeUIClass</name>
    <message>
        <source>Color Stroke</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Border</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Document</name>
    <message>
        <source> Delete the group &apos;%1&apos; and its contents or delete only the group ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Group and Contents</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Group Only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checkpoint %1</source>
        <translation type="unfinished"></translation>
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
    <message>
        <source>Work Space not defined</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Work Space in transaction</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HINT_Larkfen</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DocumentTools</name>
    <message>
        <source>HINT_CloneStamp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HINT_VariselBrush</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HINT_HandTool</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HINT_ZoomTool</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DropShadowUIClass</name>
    <message>
        <source>Blend Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drop Shadow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Distance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Angle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spread</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EmbossUIClass</name>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shadow Opacity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Highlight Opacity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Angle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Altitude</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Depth</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Border</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Emboss</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EvalProgressBar</name>
    <message>
        <source>Cancel</source>
        <comment>progress bar button</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <comment>progress bar button</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileFormat</name>
    <message>
        <source>Damaged file!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InnerGlowUIClass</name>
    <message>
        <source>Blend Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inner Glow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Range</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choke</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InnerShadowUIClass</name>
    <message>
        <source>Blend Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inner Shadow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Distance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Angle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choke</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Larkfen</name>
    <message>
        <source>Strokes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import Strokes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid mask file name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Strokes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can not find a suitable patch, the boundary is blocked by a forbidden stroke</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No selection, please check the area for retouching</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Free area is too small, please reduce the checks or protects</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sample Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HINT_filterSampleSize</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sample Number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HINT_filterSampleNumber</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search Radius</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HINT_filterSearchRadius</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Smoothing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HINT_filterSmoothing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fast Processing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HINT_filterFastProcessing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HINT_btnDefaults</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tool Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tool Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HINT_toolPenSize</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hardness</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HINT_toolPenHardness</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aligned</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HINT_toolAligned</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Horizontal Flip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HINT_toolFlipHoriz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vertical Flip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HINT_toolFlipVert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data Scale</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HINT_toolPenScale</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep Selection Area</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HINT_toolKeepSelection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep Exclusion Area</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HINT_toolKeepExclusion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mode:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HINT_toolWandTolerance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contiguous Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HINT_toolWandContiguous</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subtract Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HINT_toolWandSubtract</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bound Expansion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HINT_toolWandExpansion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gradient</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HINT_toolAlongGradient</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zone of Influence</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HINT_toolAlongZone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Radius</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HINT_toolAlongRadius</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Patch Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HINT_toolPatchSize</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stroke Opacity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HINT_StrokeOpacity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>erase all lines</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>erase only selection area</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>erase only exclusion area</source>
        <translation type="unfinished"></translation>
    </message>
</context>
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
    <message>
        <source>HINT_btnSelectionBrush</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HINT_btnExclusionTool</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HINT_btnEraserTool</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HINT_btnSelectionBucket</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HINT_btnMagicWand</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HINT_btnLinearRetouch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HINT_btnLocalRun</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HINT_btnPatchTool</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HINT_btnSpotRemover</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LrkBatchUIClass</name>
    <message>
        <source>Batch processing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Source Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Target Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recursive scanning of folders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save As</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MacMenu</name>
    <message>
        <source>Version %1 (build %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Batch processing...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear Recent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QORVA web-site</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;New...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;help...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 home page...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About QORVA</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MacMenuBar</name>
    <message>
        <source>Save preset...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load preset...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Presets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OptionsUIClass</name>
    <message>
        <source>Recent Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Initial Scale:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fit to view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>100%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selection Area:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use OS File Dialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lock the Control Panel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OuterGlowUIClass</name>
    <message>
        <source>Blend Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Outer Glow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Range</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spread</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PerspectiveShadowUIClass</name>
    <message>
        <source>Perspective Shadow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Damp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Angle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Altitude</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spread</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation type="unfinished"></translation>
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
    <message>
        <source>Version %1 (build %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Printing failed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PluginUIClass</name>
    <message>
        <source>Load</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load selection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BTN_STROKELOAD_HINT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save selection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BTN_STROKESAVE_HINT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show / Hide selection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BTN_STROKESHOW_HINT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HINT_btnExpress</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Express</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HINT_btnAdvanced</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MAINVIEW_HINT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PrintDlgClass</name>
    <message>
        <source>Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Printer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orientation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Album</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Portrait</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fit to page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scale</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Width</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Height</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move To</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page Setup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Qorva::Publish</name>
    <message>
        <source>Made with </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preparing image...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Press &apos;Login&apos; to log in %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An error occurred!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write something:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uploading...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image published. Press &apos;Show&apos; to check it out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You&apos;ve signed in as </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Album</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Share on %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Publishing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select album:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This product uses the Flickr API but is not endorsed or certified by Flickr.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Creating new album...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Blog:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SatinUIClass</name>
    <message>
        <source>Blend Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Satin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Distance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Angle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invert</source>
        <translation type="unfinished"></translation>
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
    <message>
        <source>Paste</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>publishui</name>
    <message>
        <source>Publishing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign Out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Album</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Login</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upload</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
