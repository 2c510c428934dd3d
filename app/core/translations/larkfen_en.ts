<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>CommonText</name>
    <message>
        <source>Load image from file</source>
        <translation>Open Image</translation>
    </message>
    <message>
        <source>Save result image into file</source>
        <translation>Save Image As</translation>
    </message>
    <message>
        <source>Print result image on printer</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>About the program</source>
        <translation>About the Program</translation>
    </message>
    <message>
        <source>Apply the result to the image</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Preferences</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>Batch processing</source>
        <translation>Batch Processing</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Share</translation>
    </message>
    <message>
        <source>HINT_LoadImage</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Open Image&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;The button opens an image for processing.  Right mouse click on this button displays the list of recent files.&lt;br&gt;You can also drag the  image into the workspace of the program.</translation>
    </message>
    <message>
        <source>HINT_SaveImage</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt; Save Image As &lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt; The button opens the &lt;b&gt;Save As&lt;/b&gt; dialog to save the processed image.</translation>
    </message>
    <message>
        <source>HINT_Print</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt; Print &lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;The button opens the &lt;b&gt;Print&lt;/b&gt; dialog.</translation>
    </message>
    <message>
        <source>HINT_Help</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Help&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;The Help files are copied to your computer during the installation of the program.&lt;br&gt; Press this  button to open the help files of the program.  The hot key is &lt;b&gt;F1&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>HINT_Info</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;About the Program&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;The button opens the &lt;b&gt;About&lt;/b&gt; window with the program's version, its copyright notice and the maker's contact information.</translation>
    </message>
    <message>
        <source>HINT_Apply</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Apply&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;The button applies the result to the image and closes the plugin.</translation>
    </message>
    <message>
        <source>BTN_OPTION_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Preferences &lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt; The button  opens the &lt;b&gt;Preferences&lt;/b&gt; dialog box for changing the program's options. </translation>
    </message>
    <message>
        <source>HINT_Run</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Run &lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt; The button starts image processing with the current settings. &lt;br&gt; When you change other parameters, you have to press the button  to have the image processed once again with the new settings.</translation>
    </message>
    <message>
        <source>BTN_UNDO_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Undo&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Use the button to cancel the last operation. It is possible to cancel several operations in a row.</translation>
    </message>
    <message>
        <source>BTN_REDO_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Redo&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Use the button to return the last cancelled operation. It is possible to return several operations in a row. </translation>
    </message>
    <message>
        <source>BTN_BATCH_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Batch Processing&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;The button  opens the &lt;b&gt;Batch Processing&lt;/b&gt; dialog to automatically process a series of images.</translation>
    </message>
    <message>
        <source>BTN_SHARE_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Share&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;The button lets posting pictures from the program to the social networks.</translation>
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
        <translation>About QOR&amp;VA</translation>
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
</context>
<context>
    <name>PluginUIClass</name>
    <message>
        <source>Load selection</source>
        <translation>Load Selection</translation>
    </message>
    <message>
        <source>BTN_STROKELOAD_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Load Selection&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;The button loads selected areas that have been saved to a file of the &lt;b&gt;.larkfen&lt;/b&gt; format.</translation>
    </message>
    <message>
        <source>Save selection</source>
        <translation>Save Selection</translation>
    </message>
    <message>
        <source>BTN_STROKESAVE_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Save Selection&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;The button saves selected areas to a file in the &lt;b&gt;.larkfen&lt;/b&gt; format.</translation>
    </message>
    <message>
        <source>Show / Hide selection</source>
        <translation>Show/Hide Selection</translation>
    </message>
    <message>
        <source>BTN_STROKESHOW_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Show/Hide Selection&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;The button shows or hides selected areas and protect areas.</translation>
    </message>
    <message>
        <source>HINT_btnExpress</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt; Express &lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;In the &lt;b&gt;Express&lt;/b&gt; mode the interface is reduced to the minimal set of parameters needed to obtain a satisfactory result quickly.</translation>
    </message>
    <message>
        <source>HINT_btnAdvanced</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt; Advanced &lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;In the &lt;b&gt;Advanced&lt;/b&gt; mode all parameters and tools are visible.</translation>
    </message>
    <message>
        <source>MAINVIEW_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;QORVA Larkfen&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Select the areas of the image that need to be retouched and run the process. Two kinds of processing are offered: &lt;b&gt;retouching&lt;/b&gt;, which eliminates defects and scratches, and &lt;b&gt;removing objects&lt;/b&gt;.</translation>
    </message>
</context>
<context>
    <name>QuitDialog</name>
    <message>
        <source>Attention</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>&amp;Don't save</source>
        <translation>Do&amp;n't save</translation>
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
</TS>
