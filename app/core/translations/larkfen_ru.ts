<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="en">
<context>
    <name>LarkfenTools</name>
    <message>
        <source>Selection Brush</source>
        <translation>Кисть выделения</translation>
    </message>
    <message>
        <source>Exclusion Tool</source>
        <translation>Инструмент исключения</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Ластик</translation>
    </message>
    <message>
        <source>Selection Bucket</source>
        <translation>Заливка выделения</translation>
    </message>
    <message>
        <source>Magic Wand</source>
        <translation>Волшебная палочка</translation>
    </message>
    <message>
        <source>Linear Retouch</source>
        <translation>Линейная ретушь</translation>
    </message>
    <message>
        <source>Local Run</source>
        <translation>Локальный запуск</translation>
    </message>
    <message>
        <source>Patch Tool</source>
        <translation>Заплатка</translation>
    </message>
    <message>
        <source>Spot Remover</source>
        <translation>Удаление пятен</translation>
    </message>
</context>
<context>
    <name>UndoRedo</name>
    <message>
        <source>Clone Stamp Tool</source>
        <translation>Штамп</translation>
    </message>
    <message>
        <source>Hand Tool</source>
        <translation>Рука</translation>
    </message>
    <message>
        <source>Zoom Tool</source>
        <translation>Масштаб</translation>
    </message>
    <message>
        <source>Varisel Brush</source>
        <translation>Кисть Varisel</translation>
    </message>
</context>
<context>
    <name>PluginUI</name>
    <message>
        <source>startTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Добро пожаловать в Larkfen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Откройте фотографию кнопкой &lt;b&gt;Открыть изображение&lt;/b&gt; или перетащите файл в это окно. Затем отметьте дефекты &lt;b&gt;Кистью выделения&lt;/b&gt; и нажмите &lt;b&gt;Запуск&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Tool Palette</source>
        <translation>Инструменты</translation>
    </message>
</context>
<context>
    <name>DocumentFilters</name>
    <message>
        <source>Not applicable to the mask</source>
        <translation>Неприменимо к маске</translation>
    </message>
    <message>
        <source>Not applicable to current channel set</source>
        <translation>Неприменимо к текущему набору каналов</translation>
    </message>
</context>
</TS>
