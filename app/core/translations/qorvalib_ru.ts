<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="en">
<context>
    <name>ArtisticLayerUIClass</name>
    <message>
        <source>Background</source>
        <translation>Фон</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Непрозрачность</translation>
    </message>
    <message>
        <source>Transition</source>
        <translation>Переход</translation>
    </message>
</context>
<context>
    <name>ColorDialog</name>
    <message>
        <source>Select Color</source>
        <translation>Выбор цвета</translation>
    </message>
</context>
<context>
    <name>CombinerUIClass</name>
    <message>
        <source>General</source>
        <translation>Общие</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Режим наложения</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Непрозрачность</translation>
    </message>
    <message>
        <source>Channels</source>
        <translation>Каналы</translation>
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
        <translation>Наложение, если</translation>
    </message>
    <message>
        <source>This Layer</source>
        <translation>Этот слой</translation>
    </message>
    <message>
        <source>255 / 255</source>
        <translation>255 / 255</translation>
    </message>
    <message>
        <source>Underlying Layer</source>
        <translation>Нижний слой</translation>
    </message>
</context>
<context>
    <name>Combiners</name>
    <message>
        <source>Pass Through</source>
        <translation>Пропустить</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Обычный</translation>
    </message>
    <message>
        <source>Dissolve</source>
        <translation>Растворение</translation>
    </message>
    <message>
        <source>Darken</source>
        <translation>Затемнение</translation>
    </message>
    <message>
        <source>Multiply</source>
        <translation>Умножение</translation>
    </message>
    <message>
        <source>Color Burn</source>
        <translation>Затемнение основы</translation>
    </message>
    <message>
        <source>Lighten</source>
        <translation>Замена светлым</translation>
    </message>
    <message>
        <source>Screen</source>
        <translation>Экран</translation>
    </message>
    <message>
        <source>Color Dodge</source>
        <translation>Осветление основы</translation>
    </message>
    <message>
        <source>Linear Dodge</source>
        <translation>Линейный осветлитель</translation>
    </message>
    <message>
        <source>Overlay</source>
        <translation>Перекрытие</translation>
    </message>
    <message>
        <source>Soft Light</source>
        <translation>Мягкий свет</translation>
    </message>
    <message>
        <source>Hard Light</source>
        <translation>Жёсткий свет</translation>
    </message>
    <message>
        <source>Difference</source>
        <translation>Разница</translation>
    </message>
    <message>
        <source>Exclusion</source>
        <translation>Исключение</translation>
    </message>
    <message>
        <source>Subtract</source>
        <translation>Вычитание</translation>
    </message>
    <message>
        <source>Divide</source>
        <translation>Разделить</translation>
    </message>
</context>
<context>
    <name>CommonText</name>
    <message>
        <source>Load image from file</source>
        <translation>Открыть изображение</translation>
    </message>
    <message>
        <source>HINT_LoadImage</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Открыть изображение&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Кнопка открывает изображение для обработки.  Щелчок правой кнопкой показывает список последних файлов.&lt;br&gt;Изображение можно также перетащить в рабочую область программы.</translation>
    </message>
    <message>
        <source>Save result image into file</source>
        <translation>Сохранить изображение как</translation>
    </message>
    <message>
        <source>HINT_SaveImage</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt; Сохранить изображение как &lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt; Кнопка открывает окно &lt;b&gt;Сохранить как&lt;/b&gt; для сохранения обработанного изображения.</translation>
    </message>
    <message>
        <source>Print result image on printer</source>
        <translation>Печать</translation>
    </message>
    <message>
        <source>HINT_Print</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt; Печать &lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Кнопка открывает окно &lt;b&gt;Печать&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Справка</translation>
    </message>
    <message>
        <source>HINT_Help</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Справка&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Файлы справки копируются на компьютер при установке программы.&lt;br&gt; Нажмите эту кнопку, чтобы открыть справку программы.  Клавиша: &lt;b&gt;F1&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>About the program</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>HINT_Info</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;О программе&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Кнопка открывает окно &lt;b&gt;О программе&lt;/b&gt; с версией программы, сведениями об авторских правах и контактами производителя.</translation>
    </message>
    <message>
        <source>Apply the result to the image</source>
        <translation>Применить</translation>
    </message>
    <message>
        <source>HINT_Apply</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Применить&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Кнопка применяет результат к изображению и закрывает модуль.</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>BTN_OPTION_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Настройки &lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt; Кнопка открывает окно &lt;b&gt;Настройки&lt;/b&gt; для изменения параметров программы. </translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Запуск</translation>
    </message>
    <message>
        <source>HINT_Run</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Запуск &lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt; Кнопка запускает обработку изображения с текущими настройками. &lt;br&gt; Если затем вы измените параметры, нажмите кнопку ещё раз, чтобы обработать изображение с новыми настройками.</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Отменить</translation>
    </message>
    <message>
        <source>BTN_UNDO_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Отменить&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Кнопка отменяет последнюю операцию. Можно отменить несколько операций подряд.</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Повторить</translation>
    </message>
    <message>
        <source>BTN_REDO_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Повторить&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Кнопка повторяет последнюю отменённую операцию. Можно повторить несколько операций подряд. </translation>
    </message>
    <message>
        <source>Batch processing</source>
        <translation>Пакетная обработка</translation>
    </message>
    <message>
        <source>BTN_BATCH_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Пакетная обработка&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Кнопка открывает окно &lt;b&gt;Пакетная обработка&lt;/b&gt; для автоматической обработки серии изображений.</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Поделиться</translation>
    </message>
    <message>
        <source>BTN_SHARE_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Поделиться&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Кнопка позволяет публиковать снимки из программы в социальных сетях.</translation>
    </message>
</context>
<context>
    <name>Effects</name>
    <message>
        <source>Color Overlay</source>
        <translation>Наложение цвета</translation>
    </message>
    <message>
        <source>Drop Shadow</source>
        <translation>Тень</translation>
    </message>
    <message>
        <source>Inner Shadow</source>
        <translation>Внутренняя тень</translation>
    </message>
    <message>
        <source>Outer Glow</source>
        <translation>Внешнее свечение</translation>
    </message>
    <message>
        <source>Inner Glow</source>
        <translation>Внутреннее свечение</translation>
    </message>
    <message>
        <source>Satin</source>
        <translation>Глянец</translation>
    </message>
    <message>
        <source>Color Stroke</source>
        <translation>Цветная обводка</translation>
    </message>
    <message>
        <source>Perspective Shadow</source>
        <translation>Перспективная тень</translation>
    </message>
    <message>
        <source>Emboss</source>
        <translation>Тиснение</translation>
    </message>
    <message>
        <source>Bevel</source>
        <translation>Фаска</translation>
    </message>
    <message>
        <source>Scarf</source>
        <translation>Тиснение обводки</translation>
    </message>
</context>
<context>
    <name>FileFormat</name>
    <message>
        <source>Image types</source>
        <translation>Типы изображений</translation>
    </message>
    <message>
        <source>Show Options</source>
        <translation>Показать параметры</translation>
    </message>
    <message>
        <source>Select file to open</source>
        <translation>Выберите файл</translation>
    </message>
    <message>
        <source>Select one or more files to open</source>
        <translation>Выберите файлы</translation>
    </message>
    <message>
        <source>Hide Options</source>
        <translation>Скрыть параметры</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>Сохранить как</translation>
    </message>
    <message>
        <source>Sort Ascending</source>
        <translation>По возрастанию</translation>
    </message>
    <message>
        <source>Sort Descending</source>
        <translation>По убыванию</translation>
    </message>
    <message>
        <source>LookIn</source>
        <translation>В папке:</translation>
    </message>
    <message>
        <source>Directory</source>
        <translation>Папка</translation>
    </message>
    <message>
        <source>FileName</source>
        <translation>Имя файла</translation>
    </message>
    <message>
        <source>FileType</source>
        <translation>Формат</translation>
    </message>
    <message>
        <source>AcceptSave</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>AcceptOpen</source>
        <translation>Открыть</translation>
    </message>
    <message>
        <source>Reject</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation>&amp;Переименовать</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Удалить</translation>
    </message>
    <message>
        <source>Show &amp;hidden files</source>
        <translation>Показывать &amp;скрытые файлы</translation>
    </message>
    <message>
        <source>&amp;New Folder</source>
        <translation>&amp;Новая папка</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Сортировка</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Прозрачность</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Профиль</translation>
    </message>
    <message>
        <source>EXIF/IPTC</source>
        <translation>Exif/IPTC</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>Слои</translation>
    </message>
    <message>
        <source>Color Space</source>
        <translation>Цветовое пространство</translation>
    </message>
    <message>
        <source>Bit Depth</source>
        <translation>Разрядность</translation>
    </message>
    <message>
        <source>Qorva Info</source>
        <translation>Собственные данные Larkfen (текстовые слои, стили слоёв, направляющие)</translation>
    </message>
    <message>
        <source>Attention! Lost data:</source>
        <translation>Внимание! Будут потеряны:</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 уже существует. Заменить его?</translation>
    </message>
    <message>
        <source>%1
File not found.
Please verify the correct file name was given.</source>
        <translation>%1
Файл не найден.
Проверьте правильность имени файла.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Seek error!</source>
        <translation>Ошибка позиционирования!</translation>
    </message>
    <message>
        <source>Damaged file!</source>
        <translation>Файл повреждён!</translation>
    </message>
    <message>
        <source>Read error!</source>
        <translation>Ошибка чтения!</translation>
    </message>
    <message>
        <source>Unsupported compression: %1</source>
        <translation>Неподдерживаемое сжатие: %1</translation>
    </message>
    <message>
        <source>Unsupported color space!</source>
        <translation>Неподдерживаемое цветовое пространство!</translation>
    </message>
    <message>
        <source>Can not open file</source>
        <translation>Не удаётся открыть файл</translation>
    </message>
    <message>
        <source>Unsupported bit depth!</source>
        <translation>Неподдерживаемая разрядность!</translation>
    </message>
    <message>
        <source>Bad File Format</source>
        <translation>Неверный формат файла</translation>
    </message>
    <message>
        <source>Unknown exception</source>
        <translation>Неизвестное исключение</translation>
    </message>
    <message>
        <source>Canceled by user</source>
        <translation>Прервано пользователем</translation>
    </message>
    <message>
        <source>Can not create DngFileStruct!</source>
        <translation>Не удаётся создать DngFileStruct!</translation>
    </message>
    <message>
        <source>File is sequential!</source>
        <translation>Файл последовательный!</translation>
    </message>
    <message>
        <source>Can not create JpegFileStruct!</source>
        <translation>Не удаётся создать JpegFileStruct!</translation>
    </message>
    <message>
        <source>Write error!</source>
        <translation>Ошибка записи!</translation>
    </message>
    <message>
        <source>Profile is too large!</source>
        <translation>Профиль слишком велик!</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Gray </source>
        <translation>Оттенки серого </translation>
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
        <translation> (альфа)</translation>
    </message>
    <message>
        <source>Palette </source>
        <translation>Палитра </translation>
    </message>
    <message>
        <source>Unknown profile compression method!</source>
        <translation>Неизвестный метод сжатия профиля!</translation>
    </message>
    <message>
        <source>CRC error!</source>
        <translation>Ошибка CRC!</translation>
    </message>
    <message>
        <source>Missing &apos;IDAT&apos; chunk!</source>
        <translation>Нет блока «IDAT»!</translation>
    </message>
    <message>
        <source>Missing &apos;IEND&apos; chunk!</source>
        <translation>Нет блока «IEND»!</translation>
    </message>
    <message>
        <source>Invalid bit depth!</source>
        <translation>Неверная разрядность!</translation>
    </message>
    <message>
        <source>Image width is zero!</source>
        <translation>Ширина изображения равна нулю!</translation>
    </message>
    <message>
        <source>Image height is zero!</source>
        <translation>Высота изображения равна нулю!</translation>
    </message>
    <message>
        <source>Invalid color type!</source>
        <translation>Неверный тип цвета!</translation>
    </message>
    <message>
        <source>Unknown compression method!</source>
        <translation>Неизвестный метод сжатия!</translation>
    </message>
    <message>
        <source>Unknown filter method!</source>
        <translation>Неизвестный метод фильтрации!</translation>
    </message>
    <message>
        <source>Unknown interlace method!</source>
        <translation>Неизвестный метод чередования строк!</translation>
    </message>
    <message>
        <source>Invalid palette size!</source>
        <translation>Неверный размер палитры!</translation>
    </message>
    <message>
        <source>Read Error</source>
        <translation>Ошибка чтения</translation>
    </message>
    <message>
        <source>Can not create PsdFileStruct!</source>
        <translation>Не удаётся создать PsdFileStruct!</translation>
    </message>
    <message>
        <source>Bad TIFF tag!</source>
        <translation>Неверный тег TIFF!</translation>
    </message>
    <message>
        <source>Can not create CrwFileStruct!</source>
        <translation>Не удаётся создать CrwFileStruct!</translation>
    </message>
    <message>
        <source>Can not create Cr2FileStruct!</source>
        <translation>Не удаётся создать Cr2FileStruct!</translation>
    </message>
    <message>
        <source>Can not create KdcFileStruct!</source>
        <translation>Не удаётся создать KdcFileStruct!</translation>
    </message>
    <message>
        <source>Can not create MosFileStruct!</source>
        <translation>Не удаётся создать MosFileStruct!</translation>
    </message>
    <message>
        <source>Bad tag!</source>
        <translation>Неверный тег!</translation>
    </message>
    <message>
        <source>Can not create RafFileStruct!</source>
        <translation>Не удаётся создать RafFileStruct!</translation>
    </message>
    <message>
        <source>Unsupported camera raw format</source>
        <translation>Неподдерживаемый формат RAW</translation>
    </message>
    <message>
        <source>Can not create Rw2FileStruct!</source>
        <translation>Не удаётся создать Rw2FileStruct!</translation>
    </message>
    <message>
        <source>Can not create SrwFileStruct!</source>
        <translation>Не удаётся создать SrwFileStruct!</translation>
    </message>
    <message>
        <source>Unsupported operation</source>
        <translation>Неподдерживаемая операция</translation>
    </message>
    <message>
        <source>Can not create TiffFileStruct!</source>
        <translation>Не удаётся создать TiffFileStruct!</translation>
    </message>
    <message>
        <source>The file is damaged: only part of the image could be read, the rest is left empty.</source>
        <translation>Файл повреждён: удалось прочитать только часть изображения, остальное оставлено пустым.</translation>
    </message>
    <message>
        <source>The primaries and white point of the file are not a colour space: the image is shown in the standard colours.</source>
        <translation>Основные цвета и точка белого файла не образуют цветовое пространство: изображение показано в стандартных цветах.</translation>
    </message>
    <message>
        <source>The file is damaged: its layers are whole, but the merged image stored after them is missing.</source>
        <translation>Файл повреждён: слои целы, но сохранённое после них объединённое изображение отсутствует.</translation>
    </message>
    <message>
        <source>Pages of another size than the image were not opened: %1</source>
        <translation>Страницы другого размера, чем изображение, не открыты: %1</translation>
    </message>
    <message>
        <source>Pages past the most one file may open were not opened: %1</source>
        <translation>Страницы сверх того, что может открыть один файл, не были открыты: %1</translation>
    </message>
    <message>
        <source>The picture is too large to open!</source>
        <translation>Изображение слишком велико для открытия!</translation>
    </message>
    <message>
        <source>XMP packets that could not be read were left out: %1.</source>
        <translation>Пропущены XMP-пакеты, которые не удалось прочитать: %1.</translation>
    </message>
    <message>
        <source>Comments past the first %1 were left out: %2.</source>
        <translation>Комментарии после первых %1 пропущены: %2.</translation>
    </message>
    <message>
        <source>Camera maker&apos;s notes</source>
        <translation>Служебные данные производителя камеры</translation>
    </message>
    <message>
        <source>Unsupported EXIF tags</source>
        <translation>Неподдерживаемые теги EXIF</translation>
    </message>
    <message>
        <source>Unsupported EXIF tags (%1)</source>
        <translation>Неподдерживаемые теги EXIF (%1)</translation>
    </message>
    <message>
        <source>%1 and %2 more</source>
        <translation>%1 и ещё %2</translation>
    </message>
    <message>
        <source>XMP data</source>
        <translation>Данные XMP</translation>
    </message>
    <message>
        <source>EXIF values too long for the file</source>
        <translation>Значения EXIF, слишком длинные для файла</translation>
    </message>
    <message>
        <source>Parts of the file</source>
        <translation>Части файла</translation>
    </message>
    <message>
        <source>Parts of the file (%1)</source>
        <translation>Части файла (%1)</translation>
    </message>
    <message>
        <source>motion photo video</source>
        <translation>видео живого фото</translation>
    </message>
    <message>
        <source>web export segment</source>
        <translation>сегмент веб-экспорта</translation>
    </message>
    <message>
        <source>HDR gain map</source>
        <translation>карта усиления HDR</translation>
    </message>
    <message>
        <source>further images</source>
        <translation>другие изображения</translation>
    </message>
    <message>
        <source>phone maker&apos;s trailer</source>
        <translation>данные производителя телефона в конце файла</translation>
    </message>
    <message>
        <source>data after the picture</source>
        <translation>данные после изображения</translation>
    </message>
    <message>
        <source>metadata of the other pages</source>
        <translation>метаданные других страниц</translation>
    </message>
    <message>
        <source>metadata of the sub-images</source>
        <translation>метаданные вложенных изображений</translation>
    </message>
    <message>
        <source>version info</source>
        <translation>сведения о версии</translation>
    </message>
    <message>
        <source>JPEG quality</source>
        <translation>качество JPEG</translation>
    </message>
    <message>
        <source>layer ID seed</source>
        <translation>начальное значение ID слоёв</translation>
    </message>
    <message>
        <source>print settings</source>
        <translation>параметры печати</translation>
    </message>
    <message>
        <source>guides</source>
        <translation>направляющие</translation>
    </message>
    <message>
        <source>global light angle</source>
        <translation>угол глобального освещения</translation>
    </message>
    <message>
        <source>pixel aspect ratio</source>
        <translation>соотношение сторон пикселя</translation>
    </message>
    <message>
        <source>slices</source>
        <translation>фрагменты</translation>
    </message>
    <message>
        <source>paths</source>
        <translation>контуры</translation>
    </message>
    <message>
        <source>copyright flag</source>
        <translation>признак авторского права</translation>
    </message>
    <message>
        <source>other image resources</source>
        <translation>прочие ресурсы изображения</translation>
    </message>
    <message>
        <source>unreadable value %1</source>
        <translation>нечитаемое значение %1</translation>
    </message>
    <message>
        <source>The file &apos;%1&apos; was not found. It may have been moved, renamed or deleted.</source>
        <translation>Файл «%1» не найден. Возможно, он был перемещён, переименован или удалён.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is a folder, not a picture file.</source>
        <translation>«%1» — это папка, а не файл изображения.</translation>
    </message>
    <message>
        <source>You are not allowed to read the file &apos;%1&apos;.</source>
        <translation>У вас нет прав на чтение файла «%1».</translation>
    </message>
    <message>
        <source>The file &apos;%1&apos; is empty (0 bytes), so there is no picture in it. It may have been copied or downloaded incompletely.</source>
        <translation>Файл «%1» пуст (0 байт), поэтому в нём нет изображения. Возможно, он был скопирован или загружен не полностью.</translation>
    </message>
    <message>
        <source>The file &apos;%1&apos; is not a picture in a format this program can open, or it is damaged. Its name may not match what it contains.</source>
        <translation>Файл «%1» не является изображением в формате, который может открыть эта программа, или повреждён. Возможно, его имя не соответствует содержимому.</translation>
    </message>
    <message>
        <source>The file &apos;%1&apos; could not be opened.</source>
        <translation>Не удалось открыть файл «%1».</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is a file, not a folder, so &apos;%2&apos; cannot be saved there. Choose another folder.</source>
        <translation>«%1» — это файл, а не папка, поэтому «%2» нельзя сохранить там. Выберите другую папку.</translation>
    </message>
    <message>
        <source>The folder &apos;%1&apos; does not exist, so &apos;%2&apos; cannot be saved there. Choose another folder.</source>
        <translation>Папка «%1» не существует, поэтому «%2» нельзя сохранить там. Выберите другую папку.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is a folder. Choose another name for the picture.</source>
        <translation>«%1» — это папка. Выберите другое имя для изображения.</translation>
    </message>
    <message>
        <source>The folder &apos;%1&apos; is on a disk that can only be read, so &apos;%2&apos; cannot be saved there. Choose another folder.</source>
        <translation>Папка «%1» находится на диске, доступном только для чтения, поэтому «%2» нельзя сохранить там. Выберите другую папку.</translation>
    </message>
    <message>
        <source>You are not allowed to write in the folder &apos;%1&apos;, so &apos;%2&apos; cannot be saved there. Choose another folder, such as one in your home folder.</source>
        <translation>У вас нет прав на запись в папку «%1», поэтому «%2» нельзя сохранить там. Выберите другую папку, например в вашей домашней папке.</translation>
    </message>
    <message>
        <source>There is no room left on the disk of the folder &apos;%1&apos; for &apos;%2&apos;. Make room or choose another disk.</source>
        <translation>На диске папки «%1» не осталось места для «%2». Освободите место или выберите другой диск.</translation>
    </message>
    <message>
        <source>&apos;%2&apos; could not be saved in the folder &apos;%1&apos;. Check that you may write there and that the disk has room, or choose another folder.</source>
        <translation>Не удалось сохранить «%2» в папке «%1». Проверьте, что у вас есть права на запись и на диске есть место, или выберите другую папку.</translation>
    </message>
    <message>
        <source>The picture was not saved: the folder chosen is a file.</source>
        <translation>Изображение не сохранено: выбранная папка является файлом.</translation>
    </message>
    <message>
        <source>The picture was not saved: its folder does not exist.</source>
        <translation>Изображение не сохранено: его папка не существует.</translation>
    </message>
    <message>
        <source>The picture was not saved: a folder has its name.</source>
        <translation>Изображение не сохранено: папка с таким именем уже есть.</translation>
    </message>
    <message>
        <source>The picture was not saved: the disk can only be read.</source>
        <translation>Изображение не сохранено: диск доступен только для чтения.</translation>
    </message>
    <message>
        <source>The picture was not saved: you may not write in its folder.</source>
        <translation>Изображение не сохранено: у вас нет права записи в его папку.</translation>
    </message>
    <message>
        <source>The picture was not saved: the disk is full.</source>
        <translation>Изображение не сохранено: диск заполнен.</translation>
    </message>
    <message>
        <source>The picture was not saved.</source>
        <translation>Изображение не сохранено.</translation>
    </message>
    <message>
        <source>Comments</source>
        <translation>Комментарии</translation>
    </message>
    <message>
        <source>Too many tags in a TIFF directory!</source>
        <translation>Слишком много тегов в каталоге TIFF!</translation>
    </message>
</context>
<context>
    <name>ImageWindow</name>
    <message>
        <source>After</source>
        <translation>После</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>До</translation>
    </message>
</context>
<context>
    <name>MacMenu</name>
    <message>
        <source>%1 home page...</source>
        <translation>Перейти на сайт %1</translation>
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
        <translation>Новая папка</translation>
    </message>
</context>
<context>
    <name>QFileSystemModel</name>
    <message>
        <source>%1 TB</source>
        <translation>%1 ТБ</translation>
    </message>
    <message>
        <source>%1 GB</source>
        <translation>%1 ГБ</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 МБ</translation>
    </message>
    <message>
        <source>%1 KB</source>
        <translation>%1 КБ</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 байт</translation>
    </message>
</context>
<context>
    <name>Qorva::DataView::Navigator</name>
    <message>
        <source>Fit image</source>
        <translation>По размеру окна</translation>
    </message>
    <message>
        <source>NAVIGATOR_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Навигатор&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt; Здесь можно перемещаться по изображению и менять его масштаб. Рамка показывает часть изображения, видимую сейчас в окне изображения.  Перетащите рамку, чтобы увидеть другие части. Масштаб меняется ползунком или кнопками &lt;b&gt;+&lt;/b&gt; и &lt;b&gt;-&lt;/b&gt;. В раскрывающемся меню — часто используемые масштабы.</translation>
    </message>
    <message>
        <source>Navigator</source>
        <translation>Навигатор</translation>
    </message>
    <message>
        <source>Scaling</source>
        <translation>Масштаб</translation>
    </message>
    <message>
        <source>Reduce Scale</source>
        <translation>Уменьшить</translation>
    </message>
    <message>
        <source>Increase Scale</source>
        <translation>Увеличить</translation>
    </message>
</context>
<context>
    <name>Qorva::GPU::FastViewport</name>
    <message>
        <source>
Please send the log file &quot;QORVA.log&quot; by e-mail to %1.
</source>
        <translation>
Отправьте, пожалуйста, файл журнала «QORVA.log» по электронной почте на адрес %1.
</translation>
    </message>
    <message>
        <source>No graphic 3d accelerator has been found.
</source>
        <translation>3D-ускоритель не найден.
</translation>
    </message>
    <message>
        <source>Can&apos;t initialize hardware accelerator:
</source>
        <translation>Не удаётся инициализировать аппаратный ускоритель:
</translation>
    </message>
    <message>
        <source>Videocard &lt;%1&gt; not supported required caps:
</source>
        <translation>Видеокарта &lt;%1&gt; не поддерживает нужные возможности:
</translation>
    </message>
    <message>
        <source> Too small texture size: %1x%1
</source>
        <translation> Слишком маленький размер текстур: %1x%1
</translation>
    </message>
    <message>
        <source> Not enough blend stages: %1
</source>
        <translation> Недостаточно стадий смешивания: %1
</translation>
    </message>
    <message>
        <source> Not supported texture format: %1
</source>
        <translation> Неподдерживаемый формат текстур: %1
</translation>
    </message>
</context>
<context>
    <name>QorvaFileDialogClass</name>
    <message>
        <source>Back</source>
        <translation>Назад</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Вперёд</translation>
    </message>
    <message>
        <source>Parent Directory</source>
        <translation>На уровень вверх</translation>
    </message>
    <message>
        <source>Create New Folder</source>
        <translation>Новая папка</translation>
    </message>
    <message>
        <source>List View</source>
        <translation>Список</translation>
    </message>
    <message>
        <source>Detail View</source>
        <translation>Подробно</translation>
    </message>
    <message>
        <source>Thumbnails View</source>
        <translation>Миниатюры</translation>
    </message>
    <message>
        <source>Show options</source>
        <translation>Показать параметры</translation>
    </message>
</context>
<context>
    <name>QorvaFileSystemModel</name>
    <message>
        <source>Name</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Размер</translation>
    </message>
    <message>
        <source>Kind</source>
        <comment>Match OS X Finder</comment>
        <translation>Тип</translation>
    </message>
    <message>
        <source>Date Modified</source>
        <translation>Дата изменения</translation>
    </message>
    <message>
        <source>Image Properties</source>
        <translation>Свойства изображения</translation>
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
        <translation>Внимание</translation>
    </message>
    <message>
        <source>&amp;Don&apos;t save</source>
        <translation>&amp;Не сохранять</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Сохранить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>&amp;Отмена</translation>
    </message>
    <message>
        <source>Do you want to save the changes?</source>
        <translation>Сохранить изменения?</translation>
    </message>
    <message>
        <source>Do you want to save the changes to %1?</source>
        <translation>Сохранить изменения в %1?</translation>
    </message>
</context>
<context>
    <name>Rulers</name>
    <message>
        <source>Pixels</source>
        <translation>Пиксели</translation>
    </message>
    <message>
        <source>Inches</source>
        <translation>Дюймы</translation>
    </message>
    <message>
        <source>Centimeters</source>
        <translation>Сантиметры</translation>
    </message>
    <message>
        <source>Millimeters</source>
        <translation>Миллиметры</translation>
    </message>
    <message>
        <source>Points</source>
        <translation>Пункты</translation>
    </message>
    <message>
        <source>Picas</source>
        <translation>Пики</translation>
    </message>
    <message>
        <source>Percent</source>
        <translation>Проценты</translation>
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
        <translation>Параметры</translation>
    </message>
    <message>
        <source>*</source>
        <translation>*</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Прозрачность</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Профиль</translation>
    </message>
    <message>
        <source>Compress (RLE)</source>
        <translation>Сжатие (RLE)</translation>
    </message>
    <message>
        <source>Flip row order</source>
        <translation>Обратный порядок строк</translation>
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
        <translation>Параметры</translation>
    </message>
    <message>
        <source>*</source>
        <translation>*</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Профиль</translation>
    </message>
    <message>
        <source>Exif / IPTC</source>
        <translation>Exif / IPTC</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Качество</translation>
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
        <translation>Параметры</translation>
    </message>
    <message>
        <source>*</source>
        <translation>*</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Прозрачность</translation>
    </message>
    <message>
        <source>Interlaced</source>
        <translation>Чересстрочно</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Профиль</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Разрешение</translation>
    </message>
    <message>
        <source>Compression</source>
        <translation>Сжатие</translation>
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
        <translation>Параметры</translation>
    </message>
    <message>
        <source>*</source>
        <translation>*</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Прозрачность</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Профиль</translation>
    </message>
    <message>
        <source>Exif/IPTC</source>
        <translation>Exif/IPTC</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>Слои</translation>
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
        <translation>Параметры</translation>
    </message>
    <message>
        <source>*</source>
        <translation>*</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Профиль</translation>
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
        <translation>Сжатие</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Нет</translation>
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
        <translation>Разбиение</translation>
    </message>
    <message>
        <source>Whole</source>
        <translation>Целиком</translation>
    </message>
    <message>
        <source>Stripped</source>
        <translation>Полосами</translation>
    </message>
    <message>
        <source>Tiled</source>
        <translation>Тайлами</translation>
    </message>
    <message>
        <source>Rows per strip</source>
        <translation>Строк в полосе</translation>
    </message>
    <message>
        <source>Tile width</source>
        <translation>Ширина тайла</translation>
    </message>
    <message>
        <source>Tile height</source>
        <translation>Высота тайла</translation>
    </message>
    <message>
        <source>Byte order</source>
        <translation>Порядок байтов</translation>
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
        <translation>Порядок пикселей</translation>
    </message>
    <message>
        <source>Interleaved (RGBRGB)</source>
        <translation>Попиксельно (RGBRGB)</translation>
    </message>
    <message>
        <source>Per channel (RRGGBB)</source>
        <translation>По каналам (RRGGBB)</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Параметры</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Прозрачность</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Профиль</translation>
    </message>
    <message>
        <source>Exif / IPTC</source>
        <translation>Exif / IPTC</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>Слои</translation>
    </message>
    <message>
        <source>JPEG Quality</source>
        <translation>Качество JPEG</translation>
    </message>
</context>
<context>
    <name>UndoRedo</name>
    <message>
        <source>Flip State</source>
        <translation>Переключить состояние</translation>
    </message>
    <message>
        <source>Undo %1</source>
        <translation>Отменить: %1</translation>
    </message>
    <message>
        <source>Redo %1</source>
        <translation>Повторить: %1</translation>
    </message>
</context>
</TS>
