<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt" sourcelanguage="en">
<context>
    <name>ArtisticLayerUIClass</name>
    <message>
        <source>Background</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transition</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ColorDialog</name>
    <message>
        <source>Select Color</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CombinerUIClass</name>
    <message>
        <source>General</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Channels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>M</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>K</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blend If</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This Layer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>255 / 255</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Underlying Layer</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Combiners</name>
    <message>
        <source>Pass Through</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Normal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dissolve</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Darken</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Multiply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Color Burn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lighten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Color Dodge</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Linear Dodge</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Overlay</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soft Light</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hard Light</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Difference</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exclusion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subtract</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Divide</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CommonText</name>
    <message>
        <source>Load image from file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HINT_LoadImage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save result image into file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HINT_SaveImage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print result image on printer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HINT_Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HINT_Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About the program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HINT_Info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply the result to the image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HINT_Apply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BTN_OPTION_HINT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HINT_Run</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BTN_UNDO_HINT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Redo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BTN_REDO_HINT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Batch processing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BTN_BATCH_HINT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Share</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BTN_SHARE_HINT</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Effects</name>
    <message>
        <source>Color Overlay</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drop Shadow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inner Shadow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Outer Glow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inner Glow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Satin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Color Stroke</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Perspective Shadow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Emboss</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bevel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scarf</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileFormat</name>
    <message>
        <source>Image types</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select file to open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select one or more files to open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save as</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sort Ascending</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sort Descending</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LookIn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FileName</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FileType</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AcceptSave</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AcceptOpen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reject</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show &amp;hidden files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;New Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sort</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>EXIF/IPTC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Layers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Color Space</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bit Depth</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Qorva Info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attention! Lost data:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1
File not found.
Please verify the correct file name was given.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Seek error!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Damaged file!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read error!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unsupported compression: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unsupported color space!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can not open file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unsupported bit depth!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bad File Format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown exception</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Canceled by user</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can not create DngFileStruct!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File is sequential!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can not create JpegFileStruct!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write error!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Profile is too large!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gray </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CMYK </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CIE Lab </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RGB </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> (Alpha)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Palette </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown profile compression method!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CRC error!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Missing &apos;IDAT&apos; chunk!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Missing &apos;IEND&apos; chunk!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid bit depth!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image width is zero!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image height is zero!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid color type!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown compression method!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown filter method!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown interlace method!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid palette size!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can not create PsdFileStruct!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bad TIFF tag!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can not create CrwFileStruct!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can not create Cr2FileStruct!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can not create KdcFileStruct!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can not create MosFileStruct!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bad tag!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can not create RafFileStruct!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unsupported camera raw format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can not create Rw2FileStruct!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can not create SrwFileStruct!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unsupported operation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can not create TiffFileStruct!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ImageWindow</name>
    <message>
        <source>After</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Before</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MacMenu</name>
    <message>
        <source>%1 home page...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ParamClass</name>
    <message>
        <source>TextLabel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PowerParamClass</name>
    <message>
        <source>PowerParam</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QFileDialog</name>
    <message>
        <source>New Folder</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QFileSystemModel</name>
    <message>
        <source>%1 TB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 GB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 KB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Qorva::DataView::Navigator</name>
    <message>
        <source>Fit image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NAVIGATOR_HINT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Navigator</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scaling</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reduce Scale</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Increase Scale</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Qorva::GPU::FastViewport</name>
    <message>
        <source>
Please send the log file &quot;QORVA.log&quot; by e-mail to %1.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No graphic 3d accelerator has been found.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can&apos;t initialize hardware accelerator:
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Videocard &lt;%1&gt; not supported required caps:
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Too small texture size: %1x%1
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Not enough blend stages: %1
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Not supported texture format: %1
</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QorvaFileDialogClass</name>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Forward</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parent Directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create New Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>List View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Detail View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thumbnails View</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QorvaFileSystemModel</name>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kind</source>
        <comment>Match OS X Finder</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date Modified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image Properties</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QorvaParamClass</name>
    <message>
        <source>QorvaParam</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QuitDialog</name>
    <message>
        <source>Attention</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Don&apos;t save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to save the changes?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to save the changes to %1?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Rulers</name>
    <message>
        <source>Pixels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inches</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Centimeters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Millimeters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Points</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Picas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Percent</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SaveOptionsBMPClass</name>
    <message>
        <source>SaveOptionsBMP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>*</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compress (RLE)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flip row order</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SaveOptionsHDRClass</name>
    <message>
        <source>SaveOptionsHDR</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SaveOptionsJpegClass</name>
    <message>
        <source>SaveOptionsJpeg</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>*</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exif / IPTC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quality</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SaveOptionsPNGClass</name>
    <message>
        <source>SaveOptionsPNG</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>*</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interlaced</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compression</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SaveOptionsPSDClass</name>
    <message>
        <source>SaveOptionsPSD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>*</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exif/IPTC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Layers</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SaveOptionsQorvaClass</name>
    <message>
        <source>SaveOptionsQorva</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>*</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exif/IPTC</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SaveOptionsTiffClass</name>
    <message>
        <source>SaveOptionsTiff</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compression</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LZW</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pack bits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deflate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JPEG</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>*</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Division</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Whole</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stripped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tiled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rows per strip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tile width</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tile height</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Byte order</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Intel (LSB)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Motorola (MSB)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pixel order</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interleaved (RGBRGB)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Per channel (RRGGBB)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exif / IPTC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Layers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JPEG Quality</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UndoRedo</name>
    <message>
        <source>Flip State</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Redo %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
