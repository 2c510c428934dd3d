<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>Qorva::DataView::Navigator</name>
    <message>
        <source>NAVIGATOR_HINT</source>
        <translation>&lt;b&gt;&lt;font color="#18115A"&gt;Navigator&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt; Here you can navigate and scale the image. The frame shows the part of the image that is now visible in the Image Window.  Drag the frame to make other parts of the image visible. Use the slider or the buttons &lt;b&gt;+&lt;/b&gt; and &lt;b&gt;-&lt;/b&gt;, to scale the image. The fall-down menu shows some frequently used coefficients.</translation>
    </message>
    <message>
        <source>Fit image</source>
        <translation>Fit Image</translation>
    </message>
</context>
</TS>
