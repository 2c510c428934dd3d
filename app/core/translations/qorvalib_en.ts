<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>ArtisticLayerUIClass</name>
    <message>
        <source>Background</source>
        <translation>Background</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacity</translation>
    </message>
    <message>
        <source>Transition</source>
        <translation>Transition</translation>
    </message>
</context>
<context>
    <name>ColorDialog</name>
    <message>
        <source>Select Color</source>
        <translation>Select Color</translation>
    </message>
</context>
<context>
    <name>CombinerUIClass</name>
    <message>
        <source>General</source>
        <translation>General</translation>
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
        <source>Channels</source>
        <translation>Channels</translation>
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
        <translation>Blend If</translation>
    </message>
    <message>
        <source>This Layer</source>
        <translation>This Layer</translation>
    </message>
    <message>
        <source>255 / 255</source>
        <translation>255 / 255</translation>
    </message>
    <message>
        <source>Underlying Layer</source>
        <translation>Underlying Layer</translation>
    </message>
</context>
<context>
    <name>Combiners</name>
    <message>
        <source>Pass Through</source>
        <translation>Pass Through</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Dissolve</source>
        <translation>Dissolve</translation>
    </message>
    <message>
        <source>Darken</source>
        <translation>Darken</translation>
    </message>
    <message>
        <source>Multiply</source>
        <translation>Multiply</translation>
    </message>
    <message>
        <source>Color Burn</source>
        <translation>Color Burn</translation>
    </message>
    <message>
        <source>Lighten</source>
        <translation>Lighten</translation>
    </message>
    <message>
        <source>Screen</source>
        <translation>Screen</translation>
    </message>
    <message>
        <source>Color Dodge</source>
        <translation>Color Dodge</translation>
    </message>
    <message>
        <source>Linear Dodge</source>
        <translation>Linear Dodge</translation>
    </message>
    <message>
        <source>Overlay</source>
        <translation>Overlay</translation>
    </message>
    <message>
        <source>Soft Light</source>
        <translation>Soft Light</translation>
    </message>
    <message>
        <source>Hard Light</source>
        <translation>Hard Light</translation>
    </message>
    <message>
        <source>Difference</source>
        <translation>Difference</translation>
    </message>
    <message>
        <source>Exclusion</source>
        <translation>Exclusion</translation>
    </message>
    <message>
        <source>Subtract</source>
        <translation>Subtract</translation>
    </message>
    <message>
        <source>Divide</source>
        <translation>Divide</translation>
    </message>
</context>
<context>
    <name>CommonText</name>
    <message>
        <source>Load image from file</source>
        <translation>Open Image</translation>
    </message>
    <message>
        <source>HINT_LoadImage</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Open Image&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;The button opens an image for processing.  Right mouse click on this button displays the list of recent files.&lt;br&gt;You can also drag the  image into the workspace of the program.</translation>
    </message>
    <message>
        <source>Save result image into file</source>
        <translation>Save Image As</translation>
    </message>
    <message>
        <source>HINT_SaveImage</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt; Save Image As &lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt; The button opens the &lt;b&gt;Save As&lt;/b&gt; dialog to save the processed image.</translation>
    </message>
    <message>
        <source>Print result image on printer</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>HINT_Print</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt; Print &lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;The button opens the &lt;b&gt;Print&lt;/b&gt; dialog.</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>HINT_Help</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Help&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;The Help files are copied to your computer during the installation of the program.&lt;br&gt; Press this  button to open the help files of the program.  The hot key is &lt;b&gt;F1&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>About the program</source>
        <translation>About the Program</translation>
    </message>
    <message>
        <source>HINT_Info</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;About the Program&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;The button opens the &lt;b&gt;About&lt;/b&gt; window with the program&apos;s version, its copyright notice and the maker&apos;s contact information.</translation>
    </message>
    <message>
        <source>Apply the result to the image</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>HINT_Apply</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Apply&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;The button applies the result to the image and closes the plugin.</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Preferences</translation>
    </message>
    <message>
        <source>BTN_OPTION_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Preferences &lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt; The button  opens the &lt;b&gt;Preferences&lt;/b&gt; dialog box for changing the program&apos;s options. </translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>HINT_Run</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Run &lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt; The button starts image processing with the current settings. &lt;br&gt; When you change other parameters, you have to press the button  to have the image processed once again with the new settings.</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>BTN_UNDO_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Undo&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Use the button to cancel the last operation. It is possible to cancel several operations in a row.</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>BTN_REDO_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Redo&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Use the button to return the last cancelled operation. It is possible to return several operations in a row. </translation>
    </message>
    <message>
        <source>Batch processing</source>
        <translation>Batch Processing</translation>
    </message>
    <message>
        <source>BTN_BATCH_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Batch Processing&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;The button  opens the &lt;b&gt;Batch Processing&lt;/b&gt; dialog to automatically process a series of images.</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Share</translation>
    </message>
    <message>
        <source>BTN_SHARE_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Share&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;The button lets posting pictures from the program to the social networks.</translation>
    </message>
</context>
<context>
    <name>Effects</name>
    <message>
        <source>Color Overlay</source>
        <translation>Color Overlay</translation>
    </message>
    <message>
        <source>Drop Shadow</source>
        <translation>Drop Shadow</translation>
    </message>
    <message>
        <source>Inner Shadow</source>
        <translation>Inner Shadow</translation>
    </message>
    <message>
        <source>Outer Glow</source>
        <translation>Outer Glow</translation>
    </message>
    <message>
        <source>Inner Glow</source>
        <translation>Inner Glow</translation>
    </message>
    <message>
        <source>Satin</source>
        <translation>Satin</translation>
    </message>
    <message>
        <source>Color Stroke</source>
        <translation>Color Stroke</translation>
    </message>
    <message>
        <source>Perspective Shadow</source>
        <translation>Perspective Shadow</translation>
    </message>
    <message>
        <source>Emboss</source>
        <translation>Emboss</translation>
    </message>
    <message>
        <source>Bevel</source>
        <translation>Bevel</translation>
    </message>
    <message>
        <source>Scarf</source>
        <translation>Scarf</translation>
    </message>
</context>
<context>
    <name>FileFormat</name>
    <message>
        <source>Image types</source>
        <translation>Image types</translation>
    </message>
    <message>
        <source>Show Options</source>
        <translation>Show Options</translation>
    </message>
    <message>
        <source>Select file to open</source>
        <translation>Select File To Open</translation>
    </message>
    <message>
        <source>Select one or more files to open</source>
        <translation>Select Files To Open</translation>
    </message>
    <message>
        <source>Hide Options</source>
        <translation>Hide Options</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>Sort Ascending</source>
        <translation>Ascending</translation>
    </message>
    <message>
        <source>Sort Descending</source>
        <translation>Descending</translation>
    </message>
    <message>
        <source>LookIn</source>
        <translation>In Folder:</translation>
    </message>
    <message>
        <source>Directory</source>
        <translation>Directory</translation>
    </message>
    <message>
        <source>FileName</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>FileType</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>AcceptSave</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>AcceptOpen</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Reject</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation>&amp;Rename</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>Show &amp;hidden files</source>
        <translation>Show &amp;hidden files</translation>
    </message>
    <message>
        <source>&amp;New Folder</source>
        <translation>&amp;New Folder</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Sort</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparency</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profile</translation>
    </message>
    <message>
        <source>EXIF/IPTC</source>
        <translation>Exif/IPTC</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>Layers</translation>
    </message>
    <message>
        <source>Color Space</source>
        <translation>Color Space</translation>
    </message>
    <message>
        <source>Bit Depth</source>
        <translation>Bit Depth</translation>
    </message>
    <message>
        <source>Qorva Info</source>
        <translation>Larkfen&apos;s own data (text layers, layer styles, guides)</translation>
    </message>
    <message>
        <source>Attention! Lost data:</source>
        <translation>Attention! Lost data:</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 already exists. Do you want to replace it?</translation>
    </message>
    <message>
        <source>%1
File not found.
Please verify the correct file name was given.</source>
        <translation>%1
File not found.
Please verify the correct file name was given.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Seek error!</source>
        <translation>Seek error!</translation>
    </message>
    <message>
        <source>Damaged file!</source>
        <translation>Damaged file!</translation>
    </message>
    <message>
        <source>Read error!</source>
        <translation>Read error!</translation>
    </message>
    <message>
        <source>Unsupported compression: %1</source>
        <translation>Unsupported compression: %1</translation>
    </message>
    <message>
        <source>Unsupported color space!</source>
        <translation>Unsupported color space!</translation>
    </message>
    <message>
        <source>Can not open file</source>
        <translation>Can not open file</translation>
    </message>
    <message>
        <source>Unsupported bit depth!</source>
        <translation>Unsupported bit depth!</translation>
    </message>
    <message>
        <source>Bad File Format</source>
        <translation>Bad File Format</translation>
    </message>
    <message>
        <source>Unknown exception</source>
        <translation>Unknown exception</translation>
    </message>
    <message>
        <source>Canceled by user</source>
        <translation>Canceled by user</translation>
    </message>
    <message>
        <source>Can not create DngFileStruct!</source>
        <translation>Can not create DngFileStruct!</translation>
    </message>
    <message>
        <source>File is sequential!</source>
        <translation>File is sequential!</translation>
    </message>
    <message>
        <source>Can not create JpegFileStruct!</source>
        <translation>Can not create JpegFileStruct!</translation>
    </message>
    <message>
        <source>Write error!</source>
        <translation>Write error!</translation>
    </message>
    <message>
        <source>Profile is too large!</source>
        <translation>Profile is too large!</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Gray </source>
        <translation>Gray </translation>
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
        <translation> (Alpha)</translation>
    </message>
    <message>
        <source>Palette </source>
        <translation>Palette </translation>
    </message>
    <message>
        <source>Unknown profile compression method!</source>
        <translation>Unknown profile compression method!</translation>
    </message>
    <message>
        <source>CRC error!</source>
        <translation>CRC error!</translation>
    </message>
    <message>
        <source>Missing &apos;IDAT&apos; chunk!</source>
        <translation>Missing &apos;IDAT&apos; chunk!</translation>
    </message>
    <message>
        <source>Missing &apos;IEND&apos; chunk!</source>
        <translation>Missing &apos;IEND&apos; chunk!</translation>
    </message>
    <message>
        <source>Invalid bit depth!</source>
        <translation>Invalid bit depth!</translation>
    </message>
    <message>
        <source>Image width is zero!</source>
        <translation>Image width is zero!</translation>
    </message>
    <message>
        <source>Image height is zero!</source>
        <translation>Image height is zero!</translation>
    </message>
    <message>
        <source>Invalid color type!</source>
        <translation>Invalid color type!</translation>
    </message>
    <message>
        <source>Unknown compression method!</source>
        <translation>Unknown compression method!</translation>
    </message>
    <message>
        <source>Unknown filter method!</source>
        <translation>Unknown filter method!</translation>
    </message>
    <message>
        <source>Unknown interlace method!</source>
        <translation>Unknown interlace method!</translation>
    </message>
    <message>
        <source>Invalid palette size!</source>
        <translation>Invalid palette size!</translation>
    </message>
    <message>
        <source>Read Error</source>
        <translation>Read Error</translation>
    </message>
    <message>
        <source>Can not create PsdFileStruct!</source>
        <translation>Can not create PsdFileStruct!</translation>
    </message>
    <message>
        <source>Bad TIFF tag!</source>
        <translation>Bad TIFF tag!</translation>
    </message>
    <message>
        <source>Can not create CrwFileStruct!</source>
        <translation>Can not create CrwFileStruct!</translation>
    </message>
    <message>
        <source>Can not create Cr2FileStruct!</source>
        <translation>Can not create Cr2FileStruct!</translation>
    </message>
    <message>
        <source>Can not create KdcFileStruct!</source>
        <translation>Can not create KdcFileStruct!</translation>
    </message>
    <message>
        <source>Can not create MosFileStruct!</source>
        <translation>Can not create MosFileStruct!</translation>
    </message>
    <message>
        <source>Bad tag!</source>
        <translation>Bad tag!</translation>
    </message>
    <message>
        <source>Can not create RafFileStruct!</source>
        <translation>Can not create RafFileStruct!</translation>
    </message>
    <message>
        <source>Unsupported camera raw format</source>
        <translation>Unsupported camera raw format</translation>
    </message>
    <message>
        <source>Can not create Rw2FileStruct!</source>
        <translation>Can not create Rw2FileStruct!</translation>
    </message>
    <message>
        <source>Can not create SrwFileStruct!</source>
        <translation>Can not create SrwFileStruct!</translation>
    </message>
    <message>
        <source>Unsupported operation</source>
        <translation>Unsupported operation</translation>
    </message>
    <message>
        <source>Can not create TiffFileStruct!</source>
        <translation>Can not create TiffFileStruct!</translation>
    </message>
    <message>
        <source>The file is damaged: only part of the image could be read, the rest is left empty.</source>
        <translation>The file is damaged: only part of the image could be read, the rest is left empty.</translation>
    </message>
    <message>
        <source>The primaries and white point of the file are not a colour space: the image is shown in the standard colours.</source>
        <translation>The primaries and white point of the file are not a colour space: the image is shown in the standard colours.</translation>
    </message>
    <message>
        <source>The file is damaged: its layers are whole, but the merged image stored after them is missing.</source>
        <translation>The file is damaged: its layers are whole, but the merged image stored after them is missing.</translation>
    </message>
    <message>
        <source>Pages of another size than the image were not opened: %1</source>
        <translation>Pages of another size than the image were not opened: %1</translation>
    </message>
    <message>
        <source>Pages past the most one file may open were not opened: %1</source>
        <translation>Pages past the most one file may open were not opened: %1</translation>
    </message>
    <message>
        <source>The picture is too large to open!</source>
        <translation>The picture is too large to open!</translation>
    </message>
    <message>
        <source>XMP packets that could not be read were left out: %1.</source>
        <translation>XMP packets that could not be read were left out: %1.</translation>
    </message>
    <message>
        <source>Comments past the first %1 were left out: %2.</source>
        <translation>Comments past the first %1 were left out: %2.</translation>
    </message>
    <message>
        <source>Camera maker&apos;s notes</source>
        <translation>Camera maker&apos;s notes</translation>
    </message>
    <message>
        <source>Unsupported EXIF tags</source>
        <translation>Unsupported EXIF tags</translation>
    </message>
    <message>
        <source>Unsupported EXIF tags (%1)</source>
        <translation>Unsupported EXIF tags (%1)</translation>
    </message>
    <message>
        <source>%1 and %2 more</source>
        <translation>%1 and %2 more</translation>
    </message>
    <message>
        <source>XMP data</source>
        <translation>XMP data</translation>
    </message>
    <message>
        <source>EXIF values too long for the file</source>
        <translation>EXIF values too long for the file</translation>
    </message>
    <message>
        <source>Parts of the file</source>
        <translation>Parts of the file</translation>
    </message>
    <message>
        <source>Parts of the file (%1)</source>
        <translation>Parts of the file (%1)</translation>
    </message>
    <message>
        <source>motion photo video</source>
        <translation>motion photo video</translation>
    </message>
    <message>
        <source>web export segment</source>
        <translation>web export segment</translation>
    </message>
    <message>
        <source>HDR gain map</source>
        <translation>HDR gain map</translation>
    </message>
    <message>
        <source>further images</source>
        <translation>further images</translation>
    </message>
    <message>
        <source>phone maker&apos;s trailer</source>
        <translation>phone maker&apos;s trailer</translation>
    </message>
    <message>
        <source>data after the picture</source>
        <translation>data after the picture</translation>
    </message>
    <message>
        <source>metadata of the other pages</source>
        <translation>metadata of the other pages</translation>
    </message>
    <message>
        <source>metadata of the sub-images</source>
        <translation>metadata of the sub-images</translation>
    </message>
    <message>
        <source>version info</source>
        <translation>version info</translation>
    </message>
    <message>
        <source>JPEG quality</source>
        <translation>JPEG quality</translation>
    </message>
    <message>
        <source>layer ID seed</source>
        <translation>layer ID seed</translation>
    </message>
    <message>
        <source>print settings</source>
        <translation>print settings</translation>
    </message>
    <message>
        <source>guides</source>
        <translation>guides</translation>
    </message>
    <message>
        <source>global light angle</source>
        <translation>global light angle</translation>
    </message>
    <message>
        <source>pixel aspect ratio</source>
        <translation>pixel aspect ratio</translation>
    </message>
    <message>
        <source>slices</source>
        <translation>slices</translation>
    </message>
    <message>
        <source>paths</source>
        <translation>paths</translation>
    </message>
    <message>
        <source>copyright flag</source>
        <translation>copyright flag</translation>
    </message>
    <message>
        <source>other image resources</source>
        <translation>other image resources</translation>
    </message>
    <message>
        <source>unreadable value %1</source>
        <translation>unreadable value %1</translation>
    </message>
    <message>
        <source>The file &apos;%1&apos; was not found. It may have been moved, renamed or deleted.</source>
        <translation>The file &apos;%1&apos; was not found. It may have been moved, renamed or deleted.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is a folder, not a picture file.</source>
        <translation>&apos;%1&apos; is a folder, not a picture file.</translation>
    </message>
    <message>
        <source>You are not allowed to read the file &apos;%1&apos;.</source>
        <translation>You are not allowed to read the file &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>The file &apos;%1&apos; is empty (0 bytes), so there is no picture in it. It may have been copied or downloaded incompletely.</source>
        <translation>The file &apos;%1&apos; is empty (0 bytes), so there is no picture in it. It may have been copied or downloaded incompletely.</translation>
    </message>
    <message>
        <source>The file &apos;%1&apos; is not a picture in a format this program can open, or it is damaged. Its name may not match what it contains.</source>
        <translation>The file &apos;%1&apos; is not a picture in a format this program can open, or it is damaged. Its name may not match what it contains.</translation>
    </message>
    <message>
        <source>The file &apos;%1&apos; could not be opened.</source>
        <translation>The file &apos;%1&apos; could not be opened.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is a file, not a folder, so &apos;%2&apos; cannot be saved there. Choose another folder.</source>
        <translation>&apos;%1&apos; is a file, not a folder, so &apos;%2&apos; cannot be saved there. Choose another folder.</translation>
    </message>
    <message>
        <source>The folder &apos;%1&apos; does not exist, so &apos;%2&apos; cannot be saved there. Choose another folder.</source>
        <translation>The folder &apos;%1&apos; does not exist, so &apos;%2&apos; cannot be saved there. Choose another folder.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is a folder. Choose another name for the picture.</source>
        <translation>&apos;%1&apos; is a folder. Choose another name for the picture.</translation>
    </message>
    <message>
        <source>The folder &apos;%1&apos; is on a disk that can only be read, so &apos;%2&apos; cannot be saved there. Choose another folder.</source>
        <translation>The folder &apos;%1&apos; is on a disk that can only be read, so &apos;%2&apos; cannot be saved there. Choose another folder.</translation>
    </message>
    <message>
        <source>You are not allowed to write in the folder &apos;%1&apos;, so &apos;%2&apos; cannot be saved there. Choose another folder, such as one in your home folder.</source>
        <translation>You are not allowed to write in the folder &apos;%1&apos;, so &apos;%2&apos; cannot be saved there. Choose another folder, such as one in your home folder.</translation>
    </message>
    <message>
        <source>There is no room left on the disk of the folder &apos;%1&apos; for &apos;%2&apos;. Make room or choose another disk.</source>
        <translation>There is no room left on the disk of the folder &apos;%1&apos; for &apos;%2&apos;. Make room or choose another disk.</translation>
    </message>
    <message>
        <source>&apos;%2&apos; could not be saved in the folder &apos;%1&apos;. Check that you may write there and that the disk has room, or choose another folder.</source>
        <translation>&apos;%2&apos; could not be saved in the folder &apos;%1&apos;. Check that you may write there and that the disk has room, or choose another folder.</translation>
    </message>
    <message>
        <source>The picture was not saved: the folder chosen is a file.</source>
        <translation>The picture was not saved: the folder chosen is a file.</translation>
    </message>
    <message>
        <source>The picture was not saved: its folder does not exist.</source>
        <translation>The picture was not saved: its folder does not exist.</translation>
    </message>
    <message>
        <source>The picture was not saved: a folder has its name.</source>
        <translation>The picture was not saved: a folder has its name.</translation>
    </message>
    <message>
        <source>The picture was not saved: the disk can only be read.</source>
        <translation>The picture was not saved: the disk can only be read.</translation>
    </message>
    <message>
        <source>The picture was not saved: you may not write in its folder.</source>
        <translation>The picture was not saved: you may not write in its folder.</translation>
    </message>
    <message>
        <source>The picture was not saved: the disk is full.</source>
        <translation>The picture was not saved: the disk is full.</translation>
    </message>
    <message>
        <source>The picture was not saved.</source>
        <translation>The picture was not saved.</translation>
    </message>
    <message>
        <source>Comments</source>
        <translation>Comments</translation>
    </message>
    <message>
        <source>Too many tags in a TIFF directory!</source>
        <translation>Too many tags in a TIFF directory!</translation>
    </message>
</context>
<context>
    <name>ImageWindow</name>
    <message>
        <source>After</source>
        <translation>After</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Before</translation>
    </message>
</context>
<context>
    <name>MacMenu</name>
    <message>
        <source>%1 home page...</source>
        <translation>Go To %1 Home Page</translation>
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
        <translation>New Folder</translation>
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
        <translation>%1 bytes</translation>
    </message>
</context>
<context>
    <name>Qorva::DataView::Navigator</name>
    <message>
        <source>NAVIGATOR_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Navigator&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt; Here you can navigate and scale the image. The frame shows the part of the image that is now visible in the Image Window.  Drag the frame to make other parts of the image visible. Use the slider or the buttons &lt;b&gt;+&lt;/b&gt; and &lt;b&gt;-&lt;/b&gt;, to scale the image. The fall-down menu shows some frequently used coefficients.</translation>
    </message>
    <message>
        <source>Fit image</source>
        <translation>Fit Image</translation>
    </message>
    <message>
        <source>Navigator</source>
        <translation>Navigator</translation>
    </message>
    <message>
        <source>Scaling</source>
        <translation>Scaling</translation>
    </message>
    <message>
        <source>Reduce Scale</source>
        <translation>Reduce Scale</translation>
    </message>
    <message>
        <source>Increase Scale</source>
        <translation>Increase Scale</translation>
    </message>
</context>
<context>
    <name>Qorva::GPU::FastViewport</name>
    <message>
        <source>
Please send the log file &quot;QORVA.log&quot; by e-mail to %1.
</source>
        <translation>
Please send the log file &quot;QORVA.log&quot; by e-mail to %1.
</translation>
    </message>
    <message>
        <source>No graphic 3d accelerator has been found.
</source>
        <translation>No graphic 3d accelerator has been found.
</translation>
    </message>
    <message>
        <source>Can&apos;t initialize hardware accelerator:
</source>
        <translation>Can&apos;t initialize hardware accelerator:
</translation>
    </message>
    <message>
        <source>Videocard &lt;%1&gt; not supported required caps:
</source>
        <translation>Videocard &lt;%1&gt; not supported required caps:
</translation>
    </message>
    <message>
        <source> Too small texture size: %1x%1
</source>
        <translation> Too small texture size: %1x%1
</translation>
    </message>
    <message>
        <source> Not enough blend stages: %1
</source>
        <translation> Not enough blend stages: %1
</translation>
    </message>
    <message>
        <source> Not supported texture format: %1
</source>
        <translation> Not supported texture format: %1
</translation>
    </message>
</context>
<context>
    <name>QorvaFileDialogClass</name>
    <message>
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Forward</translation>
    </message>
    <message>
        <source>Parent Directory</source>
        <translation>Up One Level</translation>
    </message>
    <message>
        <source>Create New Folder</source>
        <translation>New Folder</translation>
    </message>
    <message>
        <source>List View</source>
        <translation>List</translation>
    </message>
    <message>
        <source>Detail View</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Thumbnails View</source>
        <translation>Thumbnails</translation>
    </message>
    <message>
        <source>Show options</source>
        <translation>Show options</translation>
    </message>
</context>
<context>
    <name>QorvaFileSystemModel</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>Kind</source>
        <comment>Match OS X Finder</comment>
        <translation>Kind</translation>
    </message>
    <message>
        <source>Date Modified</source>
        <translation>Date Modified</translation>
    </message>
    <message>
        <source>Image Properties</source>
        <translation>Image Properties</translation>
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
        <translation>Attention</translation>
    </message>
    <message>
        <source>&amp;Don&apos;t save</source>
        <translation>Do&amp;n&apos;t save</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Do you want to save the changes?</source>
        <translation>Do you want to save the changes?</translation>
    </message>
    <message>
        <source>Do you want to save the changes to %1?</source>
        <translation>Do you want to save the changes to %1?</translation>
    </message>
</context>
<context>
    <name>Rulers</name>
    <message>
        <source>Pixels</source>
        <translation>Pixels</translation>
    </message>
    <message>
        <source>Inches</source>
        <translation>Inches</translation>
    </message>
    <message>
        <source>Centimeters</source>
        <translation>Centimeters</translation>
    </message>
    <message>
        <source>Millimeters</source>
        <translation>Millimeters</translation>
    </message>
    <message>
        <source>Points</source>
        <translation>Points</translation>
    </message>
    <message>
        <source>Picas</source>
        <translation>Picas</translation>
    </message>
    <message>
        <source>Percent</source>
        <translation>Percent</translation>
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
        <translation>Options</translation>
    </message>
    <message>
        <source>*</source>
        <translation>*</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparency</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profile</translation>
    </message>
    <message>
        <source>Compress (RLE)</source>
        <translation>Compress (RLE)</translation>
    </message>
    <message>
        <source>Flip row order</source>
        <translation>Flip row order</translation>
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
        <translation>Options</translation>
    </message>
    <message>
        <source>*</source>
        <translation>*</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profile</translation>
    </message>
    <message>
        <source>Exif / IPTC</source>
        <translation>Exif / IPTC</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Quality</translation>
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
        <translation>Options</translation>
    </message>
    <message>
        <source>*</source>
        <translation>*</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparency</translation>
    </message>
    <message>
        <source>Interlaced</source>
        <translation>Interlaced</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profile</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Resolution</translation>
    </message>
    <message>
        <source>Compression</source>
        <translation>Compression</translation>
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
        <translation>Options</translation>
    </message>
    <message>
        <source>*</source>
        <translation>*</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparency</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profile</translation>
    </message>
    <message>
        <source>Exif/IPTC</source>
        <translation>Exif/IPTC</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>Layers</translation>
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
        <translation>Options</translation>
    </message>
    <message>
        <source>*</source>
        <translation>*</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profile</translation>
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
        <translation>Compression</translation>
    </message>
    <message>
        <source>None</source>
        <translation>None</translation>
    </message>
    <message>
        <source>LZW</source>
        <translation>LZW</translation>
    </message>
    <message>
        <source>Pack bits</source>
        <translation>Pack bits</translation>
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
        <translation>Division</translation>
    </message>
    <message>
        <source>Whole</source>
        <translation>Whole</translation>
    </message>
    <message>
        <source>Stripped</source>
        <translation>Stripped</translation>
    </message>
    <message>
        <source>Tiled</source>
        <translation>Tiled</translation>
    </message>
    <message>
        <source>Rows per strip</source>
        <translation>Rows per strip</translation>
    </message>
    <message>
        <source>Tile width</source>
        <translation>Tile width</translation>
    </message>
    <message>
        <source>Tile height</source>
        <translation>Tile height</translation>
    </message>
    <message>
        <source>Byte order</source>
        <translation>Byte order</translation>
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
        <translation>Pixel order</translation>
    </message>
    <message>
        <source>Interleaved (RGBRGB)</source>
        <translation>Interleaved (RGBRGB)</translation>
    </message>
    <message>
        <source>Per channel (RRGGBB)</source>
        <translation>Per channel (RRGGBB)</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparency</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profile</translation>
    </message>
    <message>
        <source>Exif / IPTC</source>
        <translation>Exif / IPTC</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>Layers</translation>
    </message>
    <message>
        <source>JPEG Quality</source>
        <translation>JPEG Quality</translation>
    </message>
</context>
<context>
    <name>UndoRedo</name>
    <message>
        <source>Flip State</source>
        <translation>Flip State</translation>
    </message>
    <message>
        <source>Undo %1</source>
        <translation>Undo %1</translation>
    </message>
    <message>
        <source>Redo %1</source>
        <translation>Redo %1</translation>
    </message>
</context>
</TS>
