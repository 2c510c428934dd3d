<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="en">
<context>
    <name>BatchProgressUIClass</name>
    <message>
        <source>Preparing...</source>
        <translation>Подготовка...</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Внимание</translation>
    </message>
    <message>
        <source>Process will be canceled, you are assured ?</source>
        <translation>Прервать обработку изображения?</translation>
    </message>
    <message>
        <source>Process is canceled, wait for end...</source>
        <translation>Обработка прерывается. Подождите.</translation>
    </message>
    <message>
        <source>Batch processing</source>
        <translation>Пакетная обработка</translation>
    </message>
    <message>
        <source>Processed 3 of 10</source>
        <translation>Обработано 3 из 10</translation>
    </message>
    <message>
        <source>Time remain:</source>
        <translation>Осталось:</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>BatchUIClass</name>
    <message>
        <source>Batch processing</source>
        <translation>Пакетная обработка</translation>
    </message>
    <message>
        <source>Source Folder</source>
        <translation>Исходная папка</translation>
    </message>
    <message>
        <source>Target Folder</source>
        <translation>Папка назначения</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Сохранить как</translation>
    </message>
    <message>
        <source>Recursive scanning of folders</source>
        <translation>Включая все подпапки</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Начать</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>JPEG, Best Quality</source>
        <translation>JPEG, наилучшее качество</translation>
    </message>
    <message>
        <source>JPEG, High Quality</source>
        <translation>JPEG, высокое качество</translation>
    </message>
    <message>
        <source>JPEG, Medium Quality</source>
        <translation>JPEG, среднее качество</translation>
    </message>
    <message>
        <source>TIFF, Original Bit Depth</source>
        <translation>TIFF, исходная разрядность</translation>
    </message>
    <message>
        <source>PNG, Original Bit Depth</source>
        <translation>PNG, исходная разрядность</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Внимание</translation>
    </message>
    <message>
        <source>Invalid source folder name</source>
        <translation>Неверное имя исходной папки.</translation>
    </message>
    <message>
        <source>Invalid target folder name</source>
        <translation>Неверное имя папки назначения.</translation>
    </message>
</context>
<context>
    <name>Batching</name>
    <message>
        <source>Time remain</source>
        <translation>Осталось</translation>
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
        <translation>с</translation>
    </message>
    <message>
        <source>min</source>
        <translation>мин</translation>
    </message>
    <message>
        <source>hour(s)</source>
        <translation>ч</translation>
    </message>
    <message>
        <source>day(s)</source>
        <translation>дн.</translation>
    </message>
    <message>
        <source>Invalid source folder name</source>
        <translation>Неверное имя исходной папки.</translation>
    </message>
    <message>
        <source>Invalid target folder name</source>
        <translation>Неверное имя папки назначения.</translation>
    </message>
    <message>
        <source>Scanning of folders</source>
        <translation>Просмотр папок</translation>
    </message>
    <message>
        <source>There are no files of supported types</source>
        <translation>Нет файлов поддерживаемых типов.</translation>
    </message>
    <message>
        <source>Cannot create folder</source>
        <translation>Не удаётся создать папку</translation>
    </message>
    <message>
        <source>Processing %1 of %2</source>
        <translation>Обработка %1 из %2</translation>
    </message>
    <message>
        <source>Target file is a source file</source>
        <translation>Файл назначения совпадает с исходным</translation>
    </message>
    <message>
        <source>%1 and %2 more</source>
        <translation>%1 и ещё %2</translation>
    </message>
    <message>
        <source>Processed %1 of %2 files.</source>
        <translation>Обработано файлов: %1 из %2.</translation>
    </message>
    <message>
        <source>Processed %1 of %2 files: %3</source>
        <translation>Обработано файлов: %1 из %2: %3</translation>
    </message>
    <message>
        <source>Not processed: %1</source>
        <translation>Не обработаны: %1</translation>
    </message>
    <message>
        <source>Skipped because %1, before them in their folder, could not be read: %2</source>
        <translation>Пропущены, так как не удалось прочитать %1, стоящий перед ними в той же папке: %2</translation>
    </message>
    <message>
        <source>Skipped because %1, before them in their folder, could not be processed: %2</source>
        <translation>Пропущены, так как не удалось обработать %1, стоящий перед ними в той же папке: %2</translation>
    </message>
    <message>
        <source>Skipped because %1, before them in their folder, could not be saved: %2</source>
        <translation>Пропущены, так как не удалось сохранить %1, стоящий перед ними в той же папке: %2</translation>
    </message>
    <message>
        <source>&apos;%1&apos;</source>
        <translation>«%1»</translation>
    </message>
</context>
<context>
    <name>Brushes</name>
    <message>
        <source>Restore data not defined or not valid.</source>
        <translation>Данные восстановления отсутствуют или неверны.</translation>
    </message>
    <message>
        <source>Restore data have different color mode.</source>
        <translation>У данных восстановления другой цветовой режим.</translation>
    </message>
    <message>
        <source>Restore data have different bit depth.</source>
        <translation>У данных восстановления другая разрядность.</translation>
    </message>
    <message>
        <source>Select an image source: hold down the Option-key and then click on the area.</source>
        <translation>Выберите источник: удерживая клавишу Alt или Ctrl, щёлкните по области.</translation>
    </message>
</context>
<context>
    <name>ColorOverlayUIClass</name>
    <message>
        <source>Blend Mode</source>
        <translation>Режим наложения</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Непрозрачность</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Текущий цвет&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Выберите цвет щелчком левой кнопки по квадрату в окне, в палитре или возьмите его из изображения пипеткой.</translation>
    </message>
    <message>
        <source>Color Overlay</source>
        <translation>Наложение цвета</translation>
    </message>
</context>
<context>
    <name>ColorStrokeUIClass</name>
    <message>
        <source>Color Stroke</source>
        <translation>Цветная обводка</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Режим наложения</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Цвет&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Щёлкните по цветному квадрату, чтобы открыть окно «Выбор цвета».</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Непрозрачность</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Размер</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>Смягчение</translation>
    </message>
    <message>
        <source>Border</source>
        <translation>Граница</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Положение</translation>
    </message>
    <message>
        <source>Inner</source>
        <translation>Внутри</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>По центру</translation>
    </message>
    <message>
        <source>Outer</source>
        <translation>Снаружи</translation>
    </message>
</context>
<context>
    <name>Document</name>
    <message>
        <source> Delete the group &apos;%1&apos; and its contents or delete only the group ?</source>
        <translation> Удалить группу «%1» вместе с содержимым или только группу?</translation>
    </message>
    <message>
        <source>Group and Contents</source>
        <translation>Группу и содержимое</translation>
    </message>
    <message>
        <source>Group Only</source>
        <translation>Только группу</translation>
    </message>
    <message>
        <source>Checkpoint %1</source>
        <translation>Контрольная точка %1</translation>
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
    <message>
        <source>Work Space not defined</source>
        <translation>Рабочая область не задана</translation>
    </message>
    <message>
        <source>Work Space in transaction</source>
        <translation>Рабочая область в транзакции</translation>
    </message>
    <message>
        <source>HINT_Larkfen</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Larkfen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Удаляет царапины, пыль, пятна и лишние объекты: отметьте их инструментами выделения и нажмите &lt;b&gt;Запуск&lt;/b&gt; — отмеченные области будут восстановлены по окружающей текстуре.</translation>
    </message>
</context>
<context>
    <name>DocumentTools</name>
    <message>
        <source>HINT_CloneStamp</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Штамп&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Инструмент клонирует часть изображения, сохраняя исходные цвета, тени, текстуры, освещение и другие свойства клонируемой части. Клавиша &lt;b&gt;S&lt;/b&gt; быстро выбирает этот инструмент. &lt;br&gt;Чтобы задать источник, удерживайте клавишу &lt;b&gt;Alt&lt;/b&gt; или &lt;b&gt;Ctrl&lt;/b&gt; и щёлкните левой кнопкой по области, которую нужно клонировать.  </translation>
    </message>
    <message>
        <source>HINT_VariselBrush</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Кисть Varisel&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Инструмент копирует фрагмент изображения, подгоняя клон под цвета, тон, текстуру и т. д. нового фона. Клавиша &lt;b&gt;H&lt;/b&gt; быстро выбирает этот инструмент. &lt;br&gt;Чтобы задать источник, удерживайте клавишу &lt;b&gt;Alt&lt;/b&gt; или &lt;b&gt;Ctrl&lt;/b&gt; и щёлкните левой кнопкой по области, которую нужно клонировать. </translation>
    </message>
    <message>
        <source>HINT_HandTool</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Рука&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Прокручивает видимую часть изображения в окне. Наведите курсор на изображение, нажмите левую кнопку и, не отпуская её, перемещайте изображение.&lt;br&gt;Можно также удерживать пробел и перетаскивать изображение левой кнопкой мыши.</translation>
    </message>
    <message>
        <source>HINT_ZoomTool</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Масштаб&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Инструмент меняет масштаб изображения. Для увеличения щёлкните по изображению левой кнопкой, для уменьшения — с нажатой клавишей &lt;b&gt;Alt&lt;/b&gt; или &lt;b&gt;Ctrl&lt;/b&gt;. &lt;br&gt;  Клавиши: &lt;b&gt;Z&lt;/b&gt; быстро выбирает инструмент; «&lt;b&gt;+&lt;/b&gt;» увеличивает, «&lt;b&gt;-&lt;/b&gt;» уменьшает.</translation>
    </message>
</context>
<context>
    <name>DropShadowUIClass</name>
    <message>
        <source>Blend Mode</source>
        <translation>Режим наложения</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Непрозрачность</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Цвет&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Щёлкните по цветному квадрату, чтобы открыть окно «Выбор цвета».</translation>
    </message>
    <message>
        <source>Drop Shadow</source>
        <translation>Тень</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Смещение</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Поворот</translation>
    </message>
    <message>
        <source>Spread</source>
        <translation>Размах</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Размер</translation>
    </message>
</context>
<context>
    <name>EmbossUIClass</name>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Цвет&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Щёлкните по цветному квадрату, чтобы открыть окно «Выбор цвета».</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Режим наложения</translation>
    </message>
    <message>
        <source>Shadow Opacity</source>
        <translation>Непрозрачность тени</translation>
    </message>
    <message>
        <source>Highlight Opacity</source>
        <translation>Непрозрачность света</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>Смягчение</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Размер</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Поворот</translation>
    </message>
    <message>
        <source>Altitude</source>
        <translation>Высота</translation>
    </message>
    <message>
        <source>Depth</source>
        <translation>Глубина</translation>
    </message>
    <message>
        <source>Border</source>
        <translation>Граница</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Положение</translation>
    </message>
    <message>
        <source>Emboss</source>
        <translation>Тиснение</translation>
    </message>
</context>
<context>
    <name>EvalProgressBar</name>
    <message>
        <source>Cancel</source>
        <comment>progress bar button</comment>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Stop</source>
        <comment>progress bar button</comment>
        <translation>Стоп</translation>
    </message>
</context>
<context>
    <name>FileFormat</name>
    <message>
        <source>Damaged file!</source>
        <translation>Файл повреждён!</translation>
    </message>
</context>
<context>
    <name>HelpPage</name>
    <message>
        <source>Help</source>
        <translation>Справка</translation>
    </message>
    <message>
        <source>No web browser could be started. The help page is at %1</source>
        <translation>Не удалось запустить веб-браузер. Страница справки находится здесь: %1</translation>
    </message>
    <message>
        <source>The help page is not installed.</source>
        <translation>Страница справки не установлена.</translation>
    </message>
    <message>
        <source>Web page</source>
        <translation>Веб-страница</translation>
    </message>
    <message>
        <source>No web browser could be started to show the page. Copy its address into a web browser:
%1</source>
        <translation>Не удалось запустить веб-браузер, чтобы показать страницу. Скопируйте её адрес в веб-браузер:
%1</translation>
    </message>
</context>
<context>
    <name>InnerGlowUIClass</name>
    <message>
        <source>Blend Mode</source>
        <translation>Режим наложения</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Непрозрачность</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Цвет&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Щёлкните по цветному квадрату, чтобы открыть окно «Выбор цвета».</translation>
    </message>
    <message>
        <source>Inner Glow</source>
        <translation>Внутреннее свечение</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Диапазон</translation>
    </message>
    <message>
        <source>Choke</source>
        <translation>Стягивание</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Размер</translation>
    </message>
</context>
<context>
    <name>InnerShadowUIClass</name>
    <message>
        <source>Blend Mode</source>
        <translation>Режим наложения</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Непрозрачность</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Цвет&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Щёлкните по цветному квадрату, чтобы открыть окно «Выбор цвета».</translation>
    </message>
    <message>
        <source>Inner Shadow</source>
        <translation>Внутренняя тень</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Смещение</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Поворот</translation>
    </message>
    <message>
        <source>Choke</source>
        <translation>Стягивание</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Размер</translation>
    </message>
</context>
<context>
    <name>Larkfen</name>
    <message>
        <source>Strokes</source>
        <translation>Выделение</translation>
    </message>
    <message>
        <source>Import Strokes</source>
        <translation>Загрузить выделение</translation>
    </message>
    <message>
        <source>Invalid mask file name</source>
        <translation>Выберите файл с выделением!</translation>
    </message>
    <message>
        <source>Export Strokes</source>
        <translation>Сохранить выделение</translation>
    </message>
    <message>
        <source>Can not find a suitable patch, the boundary is blocked by a forbidden stroke</source>
        <translation>Подходящая заплатка не найдена: граница перекрыта штрихом исключения</translation>
    </message>
    <message>
        <source>No selection, please check the area for retouching</source>
        <translation>Нет выделения, отметьте область для ретуши</translation>
    </message>
    <message>
        <source>Free area is too small, please reduce the checks or protects</source>
        <translation>Свободная область слишком мала, уменьшите штрихи выделения или исключения</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>Параметры</translation>
    </message>
    <message>
        <source>Sample Size</source>
        <translation>Размер образца</translation>
    </message>
    <message>
        <source>HINT_filterSampleSize</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Размер образца&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Размер фрагментов-образцов для восстановления. При больших значениях текстура фона сохраняется лучше, но детали выглядят грубее.</translation>
    </message>
    <message>
        <source>Sample Number</source>
        <translation>Число образцов</translation>
    </message>
    <message>
        <source>HINT_filterSampleNumber</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Число образцов&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Число фрагментов-образцов, случайно взятых из окружающих областей и используемых при восстановлении. При больших значениях текстура фона восстанавливается лучше, но обработка идёт дольше.</translation>
    </message>
    <message>
        <source>Search Radius</source>
        <translation>Радиус поиска</translation>
    </message>
    <message>
        <source>HINT_filterSearchRadius</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Радиус поиска&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Размер области, в которой ищутся фрагменты-образцы для восстановления. Чем больше значение, тем дольше идёт восстановление. При слишком большом радиусе могут быть выбраны фрагменты из удалённых частей изображения, которые для восстановления не подходят.</translation>
    </message>
    <message>
        <source>Smoothing</source>
        <translation>Сглаживание</translation>
    </message>
    <message>
        <source>HINT_filterSmoothing</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Сглаживание&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Режим смягчает переход между краями фрагментов. Полезен, если края похожи по текстуре, но различаются по цвету. Если флажок снят, выравнивание не выполняется.</translation>
    </message>
    <message>
        <source>Fast Processing</source>
        <translation>Быстрая обработка</translation>
    </message>
    <message>
        <source>HINT_filterFastProcessing</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt; Быстрая обработка &lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;В этом режиме обработка ускоряется за счёт упрощения исходного изображения. В большинстве случаев этого достаточно, и хороший результат получается быстро.</translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation>Сбросить</translation>
    </message>
    <message>
        <source>HINT_btnDefaults</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt; По умолчанию &lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Кнопка возвращает настройки по умолчанию. </translation>
    </message>
    <message>
        <source>Tool Options</source>
        <translation>Параметры инструмента</translation>
    </message>
    <message>
        <source>Tool Size</source>
        <translation>Размер инструмента</translation>
    </message>
    <message>
        <source>HINT_toolPenSize</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Размер инструмента&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Меняет диаметр кисти. </translation>
    </message>
    <message>
        <source>Hardness</source>
        <translation>Жёсткость</translation>
    </message>
    <message>
        <source>HINT_toolPenHardness</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Жёсткость&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Степень размытия краёв фрагмента. Чем больше значение, тем меньше край фрагмента сливается с фоном. </translation>
    </message>
    <message>
        <source>Aligned</source>
        <translation>Выравнивание</translation>
    </message>
    <message>
        <source>HINT_toolAligned</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Выравнивание&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Если флажок установлен, создаётся один клон по данным вокруг выбранного источника: при каждом нажатии левой кнопки мыши клон берётся из соответствующей области. &lt;br&gt;Если флажок снят, после каждого отпускания кнопки курсор возвращается к той же области источника.</translation>
    </message>
    <message>
        <source>Horizontal Flip</source>
        <translation>Отразить по горизонтали</translation>
    </message>
    <message>
        <source>HINT_toolFlipHoriz</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Отразить по горизонтали&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Если флажок установлен, клон отражается относительно вертикальной оси, то есть левая и правая стороны меняются местами. </translation>
    </message>
    <message>
        <source>Vertical Flip</source>
        <translation>Отразить по вертикали</translation>
    </message>
    <message>
        <source>HINT_toolFlipVert</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Отразить по вертикали&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Если флажок установлен, клон переворачивается вверх ногами. </translation>
    </message>
    <message>
        <source>Data Scale</source>
        <translation>Масштаб</translation>
    </message>
    <message>
        <source>HINT_toolPenScale</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt; Масштаб &lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt; Размер клона относительно исходного фрагмента. </translation>
    </message>
    <message>
        <source>Keep Selection Area</source>
        <translation>Защитить выделение</translation>
    </message>
    <message>
        <source>HINT_toolKeepSelection</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt; Защитить выделение &lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Если параметр включён, &lt;b&gt;Инструмент исключения&lt;/b&gt; не может рисовать в выделенных областях. </translation>
    </message>
    <message>
        <source>Keep Exclusion Area</source>
        <translation>Защитить исключение</translation>
    </message>
    <message>
        <source>HINT_toolKeepExclusion</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt; Защитить исключение &lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Если параметр включён, &lt;b&gt;Кисть выделения&lt;/b&gt; не может рисовать в исключённых областях. </translation>
    </message>
    <message>
        <source>Mode:</source>
        <translation>Режим:</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>Допуск</translation>
    </message>
    <message>
        <source>HINT_toolWandTolerance</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Допуск&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt; Чем больше значение, тем больше цветов попадает в выделение. </translation>
    </message>
    <message>
        <source>Contiguous Mode</source>
        <translation>Смежные пиксели</translation>
    </message>
    <message>
        <source>HINT_toolWandContiguous</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Смежные пиксели&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Если параметр включён, выделяются только соседние пиксели того же цвета. Если выключен — все пиксели этого цвета по всему изображению. </translation>
    </message>
    <message>
        <source>Subtract Mode</source>
        <translation>Режим вычитания</translation>
    </message>
    <message>
        <source>HINT_toolWandSubtract</source>
        <translation>HINT_toolWandSubtract</translation>
    </message>
    <message>
        <source>Bound Expansion</source>
        <translation>Расширение границы</translation>
    </message>
    <message>
        <source>HINT_toolWandExpansion</source>
        <translation>HINT_toolWandExpansion</translation>
    </message>
    <message>
        <source>Gradient</source>
        <translation>Градиент</translation>
    </message>
    <message>
        <source>HINT_toolAlongGradient</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt; Градиент &lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;В этом режиме области между началом и концом линии восстанавливаются равномерно, с плавным переходом от одной части изображения к другой. Если результат вас не устраивает, снимите флажок.</translation>
    </message>
    <message>
        <source>Zone of Influence</source>
        <translation>Зона влияния</translation>
    </message>
    <message>
        <source>HINT_toolAlongZone</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Зона влияния&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ширина восстанавливаемой области. Чем больше значение, тем шире восстанавливаемая область.</translation>
    </message>
    <message>
        <source>Radius</source>
        <translation>Расстояние поиска</translation>
    </message>
    <message>
        <source>HINT_toolAlongRadius</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Расстояние поиска &lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Размер области, из которой берутся фрагменты для восстановления вдоль линии. Большое значение увеличивает время обработки и может захватить ненужные фрагменты.</translation>
    </message>
    <message>
        <source>Patch Size</source>
        <translation>Размер заплатки</translation>
    </message>
    <message>
        <source>HINT_toolPatchSize</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt; Размер заплатки&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt; Размер заплатки, используемой при восстановлении. </translation>
    </message>
    <message>
        <source>Stroke Opacity</source>
        <translation>Непрозрачность штриха</translation>
    </message>
    <message>
        <source>HINT_StrokeOpacity</source>
        <translation>HINT_StrokeOpacity</translation>
    </message>
    <message>
        <source>erase all lines</source>
        <translation>стереть все линии</translation>
    </message>
    <message>
        <source>erase only selection area</source>
        <translation>только выделение</translation>
    </message>
    <message>
        <source>erase only exclusion area</source>
        <translation>только исключение</translation>
    </message>
</context>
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
    <message>
        <source>HINT_btnSelectionBrush</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Кисть выделения&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Инструмент (клавиша: &lt;b&gt;B&lt;/b&gt;) отмечает области и детали, которые нужно отретушировать. Выделение подсвечивается красным. &lt;br&gt;Прозрачность штрихов кисти меняется в окне «Настройки». </translation>
    </message>
    <message>
        <source>HINT_btnExclusionTool</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Инструмент исключения&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Инструмент защищает области. Отмеченные им части изображения исключаются из области, по которой идёт расчёт. Отметьте так области рядом с выделением, чтобы они не клонировались.</translation>
    </message>
    <message>
        <source>HINT_btnEraserTool</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Ластик&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Инструмент стирает штрихи: область выделения и/или защитные линии (область исключения).  Клавиша: &lt;b&gt;E&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>HINT_btnSelectionBucket</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Заливка выделения&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Инструмент заливает область, обведённую &lt;b&gt;Кистью выделения&lt;/b&gt; (удобно для выделения больших областей). </translation>
    </message>
    <message>
        <source>HINT_btnMagicWand</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Волшебная палочка&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Инструмент выделяет все пиксели одного цвета. Чем больше &lt;b&gt;Допуск&lt;/b&gt;, тем больше цветов попадает в выделение.</translation>
    </message>
    <message>
        <source>HINT_btnLinearRetouch</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Линейная ретушь&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Инструмент восстанавливает фон в заданном направлении: например, чтобы выровнять стык областей или сохранить плавные края объекта. Проводите линии как можно длиннее, заходя в красную зону или пересекая её.</translation>
    </message>
    <message>
        <source>HINT_btnLocalRun</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Локальный запуск&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Инструмент обрабатывает выделенные области изображения по отдельности. Обработка начинается по щелчку на выделении. Так можно сосредоточиться на отдельных выделениях и точнее подобрать параметры для каждого.  Клавиша: &lt;b&gt;L&lt;/b&gt;.&lt;br&gt; Чтобы обработать &lt;b&gt;все выделения&lt;/b&gt; изображения сразу, нажмите кнопку &lt;b&gt;Запуск&lt;/b&gt; на верхней панели.</translation>
    </message>
    <message>
        <source>HINT_btnPatchTool</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Заплатка&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Инструмент восстанавливает изображение, копируя похожие квадратные фрагменты из других его частей. Чтобы наложить заплатку, наведите курсор на подходящую область, нажмите левую кнопку мыши и перетащите клон в красную область.</translation>
    </message>
    <message>
        <source>HINT_btnSpotRemover</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Удаление пятен&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Инструмент убирает мелкие дефекты изображения: пятна, пыль и т. п. Подходит и для ретуши портретов — «лечит» дефекты кожи. Просто щёлкните инструментом по дефекту.</translation>
    </message>
</context>
<context>
    <name>LrkBatchUIClass</name>
    <message>
        <source>Batch processing</source>
        <translation>Пакетная обработка</translation>
    </message>
    <message>
        <source>Source Folder</source>
        <translation>Исходная папка</translation>
    </message>
    <message>
        <source>Target Folder</source>
        <translation>Папка назначения</translation>
    </message>
    <message>
        <source>Recursive scanning of folders</source>
        <translation>Включая все подпапки</translation>
    </message>
    <message>
        <source>Selection</source>
        <translation>Выделение</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Сохранить как</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Начать</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>MacMenu</name>
    <message>
        <source>Version %1 (build %2)</source>
        <translation>Версия %1 (сборка %2)</translation>
    </message>
    <message>
        <source>Batch processing...</source>
        <translation>Пакетная обработка...</translation>
    </message>
    <message>
        <source>Clear Recent</source>
        <translation>Очистить список</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation>&amp;Настройки...</translation>
    </message>
    <message>
        <source>QORVA web-site</source>
        <translation>Сайт QORVA</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Справка</translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation>&amp;Запуск</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Печать...</translation>
    </message>
    <message>
        <source>&amp;Save...</source>
        <translation>&amp;Сохранить...</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Открыть...</translation>
    </message>
    <message>
        <source>&amp;New...</source>
        <translation>&amp;Создать...</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Применить</translation>
    </message>
    <message>
        <source>&amp;help...</source>
        <translation>&amp;Справка...</translation>
    </message>
    <message>
        <source>%1 home page...</source>
        <translation>Перейти на сайт %1</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>&amp;Выход из QORVA %1</translation>
    </message>
    <message>
        <source>About QORVA</source>
        <translation>О программе QOR&amp;VA %1...</translation>
    </message>
</context>
<context>
    <name>MacMenuBar</name>
    <message>
        <source>Save preset...</source>
        <translation>Сохранить набор...</translation>
    </message>
    <message>
        <source>Load preset...</source>
        <translation>Загрузить набор...</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Наборы</translation>
    </message>
    <message>
        <source>File</source>
        <translation>&amp;Файл</translation>
    </message>
</context>
<context>
    <name>OptionsUIClass</name>
    <message>
        <source>Recent Files</source>
        <translation>Последние файлы</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Язык</translation>
    </message>
    <message>
        <source>Initial Scale:</source>
        <translation>Начальный масштаб:</translation>
    </message>
    <message>
        <source>Fit to view</source>
        <translation>По размеру области</translation>
    </message>
    <message>
        <source>100%</source>
        <translation>100%</translation>
    </message>
    <message>
        <source>Selection Area:</source>
        <translation>Область выделения:</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Непрозрачность</translation>
    </message>
    <message>
        <source>Use OS File Dialog</source>
        <translation>Системное окно выбора файлов</translation>
    </message>
    <message>
        <source>Lock the Control Panel</source>
        <translation>Закрепить панель управления</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>По умолчанию</translation>
    </message>
</context>
<context>
    <name>OuterGlowUIClass</name>
    <message>
        <source>Blend Mode</source>
        <translation>Режим наложения</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Непрозрачность</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Цвет&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Щёлкните по цветному квадрату, чтобы открыть окно «Выбор цвета».</translation>
    </message>
    <message>
        <source>Outer Glow</source>
        <translation>Внешнее свечение</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Диапазон</translation>
    </message>
    <message>
        <source>Spread</source>
        <translation>Размах</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Размер</translation>
    </message>
</context>
<context>
    <name>PerspectiveShadowUIClass</name>
    <message>
        <source>Perspective Shadow</source>
        <translation>Перспективная тень</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Режим наложения</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Цвет&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Щёлкните по цветному квадрату, чтобы открыть окно «Выбор цвета».</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Непрозрачность</translation>
    </message>
    <message>
        <source>Damp</source>
        <translation>Ослабление</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Поворот</translation>
    </message>
    <message>
        <source>Altitude</source>
        <translation>Высота</translation>
    </message>
    <message>
        <source>Spread</source>
        <translation>Размах</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>Смягчение</translation>
    </message>
</context>
<context>
    <name>PluginUI</name>
    <message>
        <source>startTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Добро пожаловать в Larkfen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Откройте фотографию кнопкой &lt;b&gt;Открыть изображение&lt;/b&gt; или перетащите файл в это окно. Затем отметьте дефекты &lt;b&gt;Кистью выделения&lt;/b&gt; и нажмите &lt;b&gt;Запуск&lt;/b&gt;. Программа восстановит отмеченные области по окружающей текстуре.&lt;br&gt;&lt;br&gt;Наведите указатель на инструмент или параметр, чтобы прочитать здесь, что он делает.</translation>
    </message>
    <message>
        <source>Tool Palette</source>
        <translation>Инструменты</translation>
    </message>
    <message>
        <source>Version %1 (build %2)</source>
        <translation>Версия %1 (сборка %2)</translation>
    </message>
    <message>
        <source>Printing failed</source>
        <translation>Ошибка печати</translation>
    </message>
    <message>
        <source>The file &apos;%1&apos; no longer exists: it may have been moved, renamed or deleted. It is taken off the list of recent files.</source>
        <translation>Файл «%1» больше не существует: возможно, он был перемещён, переименован или удалён. Он убран из списка последних файлов.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is now a folder, not a picture file. It is taken off the list of recent files.</source>
        <translation>«%1» теперь папка, а не файл изображения. Она убрана из списка последних файлов.</translation>
    </message>
</context>
<context>
    <name>PluginUIClass</name>
    <message>
        <source>Load</source>
        <translation>Загрузить</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>Load selection</source>
        <translation>Загрузить выделение</translation>
    </message>
    <message>
        <source>BTN_STROKELOAD_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Загрузить выделение&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Кнопка загружает выделенные области, сохранённые в файле формата &lt;b&gt;.larkfen&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Save selection</source>
        <translation>Сохранить выделение</translation>
    </message>
    <message>
        <source>BTN_STROKESAVE_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Сохранить выделение&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Кнопка сохраняет выделенные области в файл формата &lt;b&gt;.larkfen&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Show / Hide selection</source>
        <translation>Показать/скрыть выделение</translation>
    </message>
    <message>
        <source>BTN_STROKESHOW_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Показать/скрыть выделение&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Кнопка показывает или скрывает выделенные и защищённые области.</translation>
    </message>
    <message>
        <source>HINT_btnExpress</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt; Экспресс &lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;В режиме &lt;b&gt;Экспресс&lt;/b&gt; интерфейс сокращён до минимума параметров, нужных для быстрого и хорошего результата.</translation>
    </message>
    <message>
        <source>Express</source>
        <translation>Экспресс</translation>
    </message>
    <message>
        <source>HINT_btnAdvanced</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt; Расширенный &lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;В &lt;b&gt;расширенном&lt;/b&gt; режиме видны все параметры и инструменты.</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Расширенный</translation>
    </message>
    <message>
        <source>MAINVIEW_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;QORVA Larkfen&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Выделите области изображения, которые нужно отретушировать, и запустите обработку. Есть два вида обработки: &lt;b&gt;ретушь&lt;/b&gt;, убирающая дефекты и царапины, и &lt;b&gt;удаление объектов&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Предупреждение</translation>
    </message>
</context>
<context>
    <name>PrintDlgClass</name>
    <message>
        <source>Print</source>
        <translation>Печать</translation>
    </message>
    <message>
        <source>Printer</source>
        <translation>Принтер</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Разрешение</translation>
    </message>
    <message>
        <source>Orientation</source>
        <translation>Ориентация</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Альбомная</translation>
    </message>
    <message>
        <source>Portrait</source>
        <translation>Книжная</translation>
    </message>
    <message>
        <source>Print size</source>
        <translation>Размер печати</translation>
    </message>
    <message>
        <source>Fit to page</source>
        <translation>По размеру страницы</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Масштаб</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Ширина</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Высота</translation>
    </message>
    <message>
        <source>Move To</source>
        <translation>Переместить</translation>
    </message>
    <message>
        <source>Page Setup</source>
        <translation>Параметры страницы</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>No printer is installed.</source>
        <translation>Принтер не установлен.</translation>
    </message>
</context>
<context>
    <name>Qorva::Publish</name>
    <message>
        <source>Made with </source>
        <translation>Сделано в </translation>
    </message>
    <message>
        <source>Preparing image...</source>
        <translation>Подготовка изображения...</translation>
    </message>
    <message>
        <source>Press &apos;Login&apos; to log in %1</source>
        <translation>Нажмите «Войти», чтобы войти в %1</translation>
    </message>
    <message>
        <source>An error occurred!</source>
        <translation>Произошла ошибка!</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Подключение...</translation>
    </message>
    <message>
        <source>Write something:</source>
        <translation>Напишите что-нибудь:</translation>
    </message>
    <message>
        <source>Uploading...</source>
        <translation>Отправка...</translation>
    </message>
    <message>
        <source>Image published. Press &apos;Show&apos; to check it out</source>
        <translation>Изображение опубликовано. Нажмите «Показать», чтобы посмотреть</translation>
    </message>
    <message>
        <source>You&apos;ve signed in as </source>
        <translation>Вы вошли как </translation>
    </message>
    <message>
        <source>New Album</source>
        <translation>Новый альбом</translation>
    </message>
    <message>
        <source>Share on %1</source>
        <translation>Поделиться в %1</translation>
    </message>
    <message>
        <source>%1 Publishing</source>
        <translation>Публикация в %1</translation>
    </message>
    <message>
        <source>Select album:</source>
        <translation>Выберите альбом:</translation>
    </message>
    <message>
        <source>This product uses the Flickr API but is not endorsed or certified by Flickr.</source>
        <translation>Этот продукт использует API Flickr, но не одобрен и не сертифицирован Flickr.</translation>
    </message>
    <message>
        <source>Creating new album...</source>
        <translation>Создание нового альбома...</translation>
    </message>
    <message>
        <source>Select Blog:</source>
        <translation>Выберите блог:</translation>
    </message>
    <message>
        <source>Publishing to %1 is not set up: this installation has no access keys for %1, so you cannot log in.</source>
        <translation>Публикация в %1 не настроена: в этой установке нет ключей доступа для %1, поэтому войти невозможно.</translation>
    </message>
</context>
<context>
    <name>SatinUIClass</name>
    <message>
        <source>Blend Mode</source>
        <translation>Режим наложения</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Непрозрачность</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Цвет&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Щёлкните по цветному квадрату, чтобы открыть окно «Выбор цвета».</translation>
    </message>
    <message>
        <source>Satin</source>
        <translation>Глянец</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Смещение</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Поворот</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Размер</translation>
    </message>
    <message>
        <source>Invert</source>
        <translation>Инвертировать</translation>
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
    <message>
        <source>Paste</source>
        <translation>Вставка</translation>
    </message>
</context>
<context>
    <name>publishui</name>
    <message>
        <source>Publishing</source>
        <translation>Публикация</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
    <message>
        <source>Sign Out</source>
        <translation>Выйти</translation>
    </message>
    <message>
        <source>New Album</source>
        <translation>Новый альбом</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Войти</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Отправить</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Показать</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Назад</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
</context>
</TS>
