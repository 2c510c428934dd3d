<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name>BatchProgressUIClass</name>
    <message>
        <source>Preparing...</source>
        <translation>Preparando...</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Atención</translation>
    </message>
    <message>
        <source>Process will be canceled, you are assured ?</source>
        <translation>¿Interrumpir el procesamiento de la imagen?</translation>
    </message>
    <message>
        <source>Process is canceled, wait for end...</source>
        <translation>Se está cancelando el proceso. Espere.</translation>
    </message>
    <message>
        <source>Batch processing</source>
        <translation>Procesamiento por lotes</translation>
    </message>
    <message>
        <source>Processed 3 of 10</source>
        <translation>3 de 10 procesadas</translation>
    </message>
    <message>
        <source>Time remain:</source>
        <translation>Tiempo restante:</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>BatchUIClass</name>
    <message>
        <source>Batch processing</source>
        <translation>Procesamiento por lotes</translation>
    </message>
    <message>
        <source>Source Folder</source>
        <translation>Carpeta de origen</translation>
    </message>
    <message>
        <source>Target Folder</source>
        <translation>Carpeta de destino</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Guardar como</translation>
    </message>
    <message>
        <source>Recursive scanning of folders</source>
        <translation>Incluir todas las subcarpetas</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Iniciar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>JPEG, Best Quality</source>
        <translation>JPEG, calidad máxima</translation>
    </message>
    <message>
        <source>JPEG, High Quality</source>
        <translation>JPEG, calidad alta</translation>
    </message>
    <message>
        <source>JPEG, Medium Quality</source>
        <translation>JPEG, calidad media</translation>
    </message>
    <message>
        <source>TIFF, Original Bit Depth</source>
        <translation>TIFF, profundidad original</translation>
    </message>
    <message>
        <source>PNG, Original Bit Depth</source>
        <translation>PNG, profundidad original</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Atención</translation>
    </message>
    <message>
        <source>Invalid source folder name</source>
        <translation>Nombre de carpeta de origen no válido.</translation>
    </message>
    <message>
        <source>Invalid target folder name</source>
        <translation>Nombre de carpeta de destino no válido.</translation>
    </message>
</context>
<context>
    <name>Batching</name>
    <message>
        <source>Time remain</source>
        <translation>Tiempo restante</translation>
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
        <translation>s</translation>
    </message>
    <message>
        <source>min</source>
        <translation>min</translation>
    </message>
    <message>
        <source>hour(s)</source>
        <translation>hora(s)</translation>
    </message>
    <message>
        <source>day(s)</source>
        <translation>día(s)</translation>
    </message>
    <message>
        <source>Invalid source folder name</source>
        <translation>Nombre de carpeta de origen no válido.</translation>
    </message>
    <message>
        <source>Invalid target folder name</source>
        <translation>Nombre de carpeta de destino no válido.</translation>
    </message>
    <message>
        <source>Scanning of folders</source>
        <translation>Explorando carpetas</translation>
    </message>
    <message>
        <source>There are no files of supported types</source>
        <translation>No hay archivos de tipos admitidos.</translation>
    </message>
    <message>
        <source>Cannot create folder</source>
        <translation>No se puede crear la carpeta</translation>
    </message>
    <message>
        <source>Processing %1 of %2</source>
        <translation>Procesando %1 de %2</translation>
    </message>
    <message>
        <source>Target file is a source file</source>
        <translation>El archivo de destino es un archivo de origen</translation>
    </message>
    <message>
        <source>%1 and %2 more</source>
        <translation>%1 y %2 más</translation>
    </message>
    <message>
        <source>Processed %1 of %2 files.</source>
        <translation>Procesados %1 de %2 archivos.</translation>
    </message>
    <message>
        <source>Processed %1 of %2 files: %3</source>
        <translation>Procesados %1 de %2 archivos: %3</translation>
    </message>
    <message>
        <source>Not processed: %1</source>
        <translation>Sin procesar: %1</translation>
    </message>
    <message>
        <source>Skipped because %1, before them in their folder, could not be read: %2</source>
        <translation>Omitidos porque %1, anterior a ellos en la misma carpeta, no se pudo leer: %2</translation>
    </message>
    <message>
        <source>Skipped because %1, before them in their folder, could not be processed: %2</source>
        <translation>Omitidos porque %1, anterior a ellos en la misma carpeta, no se pudo procesar: %2</translation>
    </message>
    <message>
        <source>Skipped because %1, before them in their folder, could not be saved: %2</source>
        <translation>Omitidos porque %1, anterior a ellos en la misma carpeta, no se pudo guardar: %2</translation>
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
        <translation>Los datos de restauración faltan o no son válidos.</translation>
    </message>
    <message>
        <source>Restore data have different color mode.</source>
        <translation>Los datos de restauración tienen otro modo de color.</translation>
    </message>
    <message>
        <source>Restore data have different bit depth.</source>
        <translation>Los datos de restauración tienen otra profundidad de bits.</translation>
    </message>
    <message>
        <source>Select an image source: hold down the Option-key and then click on the area.</source>
        <translation>Elija un origen: mantenga pulsada la tecla Alt o Ctrl y haga clic en el área.</translation>
    </message>
</context>
<context>
    <name>ColorOverlayUIClass</name>
    <message>
        <source>Blend Mode</source>
        <translation>Modo de fusión</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacidad</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Color actual&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Elija un color con un clic izquierdo en el cuadro del diálogo, en la paleta de colores o tómelo de la imagen con el cuentagotas.</translation>
    </message>
    <message>
        <source>Color Overlay</source>
        <translation>Superposición de colores</translation>
    </message>
</context>
<context>
    <name>ColorStrokeUIClass</name>
    <message>
        <source>Color Stroke</source>
        <translation>Trazo de color</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Modo de fusión</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Color&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Haga clic en el cuadro de color para abrir el cuadro de diálogo Seleccionar color.</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacidad</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamaño</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>Suavizar</translation>
    </message>
    <message>
        <source>Border</source>
        <translation>Borde</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Posición</translation>
    </message>
    <message>
        <source>Inner</source>
        <translation>Interior</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>Centro</translation>
    </message>
    <message>
        <source>Outer</source>
        <translation>Exterior</translation>
    </message>
</context>
<context>
    <name>Document</name>
    <message>
        <source> Delete the group &apos;%1&apos; and its contents or delete only the group ?</source>
        <translation> ¿Eliminar el grupo «%1» con su contenido o solo el grupo?</translation>
    </message>
    <message>
        <source>Group and Contents</source>
        <translation>Grupo y contenido</translation>
    </message>
    <message>
        <source>Group Only</source>
        <translation>Solo el grupo</translation>
    </message>
    <message>
        <source>Checkpoint %1</source>
        <translation>Punto de control %1</translation>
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
        <translation>Área de trabajo no definida</translation>
    </message>
    <message>
        <source>Work Space in transaction</source>
        <translation>Área de trabajo en transacción</translation>
    </message>
    <message>
        <source>HINT_Larkfen</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Larkfen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Elimina arañazos, polvo, manchas y objetos no deseados: márquelos con las herramientas de selección y pulse &lt;b&gt;Ejecutar&lt;/b&gt;; las áreas marcadas se reconstruyen a partir de la textura que las rodea.</translation>
    </message>
</context>
<context>
    <name>DocumentTools</name>
    <message>
        <source>HINT_CloneStamp</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Tampón de clonar&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La herramienta clona una parte de la imagen conservando los colores, las sombras, las texturas, la iluminación y demás características de la parte clonada. Pulse &lt;b&gt;S&lt;/b&gt; para acceder rápidamente a ella. &lt;br&gt;Para definir el origen, mantenga pulsada la tecla &lt;b&gt;Alt&lt;/b&gt; o &lt;b&gt;Ctrl&lt;/b&gt; y haga clic con el botón izquierdo en el área que desea clonar.  </translation>
    </message>
    <message>
        <source>HINT_VariselBrush</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Pincel Varisel&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La herramienta copia un fragmento de la imagen y adapta el clon a los colores, el tono, la textura, etc. del nuevo fondo. Pulse &lt;b&gt;H&lt;/b&gt; para acceder rápidamente a ella. &lt;br&gt;Para definir el origen, mantenga pulsada la tecla &lt;b&gt;Alt&lt;/b&gt; o &lt;b&gt;Ctrl&lt;/b&gt; y haga clic con el botón izquierdo en el área que desea clonar. </translation>
    </message>
    <message>
        <source>HINT_HandTool</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Mano&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Desplaza la parte visible de la imagen en la ventana. Coloque el cursor sobre la imagen, pulse el botón izquierdo y, sin soltarlo, mueva la imagen.&lt;br&gt;También puede mantener pulsada la barra espaciadora y arrastrar la imagen con el botón izquierdo.</translation>
    </message>
    <message>
        <source>HINT_ZoomTool</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Zoom&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La herramienta cambia la escala de la imagen. Para acercar, haga clic en la imagen; para alejar, haga clic con &lt;b&gt;Alt&lt;/b&gt; o &lt;b&gt;Ctrl&lt;/b&gt; pulsada. &lt;br&gt;  Teclas: &lt;b&gt;Z&lt;/b&gt; para acceder rápidamente a la herramienta; también &quot;&lt;b&gt;+&lt;/b&gt;&quot; para acercar y &quot;&lt;b&gt;-&lt;/b&gt;&quot; para alejar.</translation>
    </message>
</context>
<context>
    <name>DropShadowUIClass</name>
    <message>
        <source>Blend Mode</source>
        <translation>Modo de fusión</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacidad</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Color&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Haga clic en el cuadro de color para abrir el cuadro de diálogo Seleccionar color.</translation>
    </message>
    <message>
        <source>Drop Shadow</source>
        <translation>Sombra paralela</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Distancia</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Rotación</translation>
    </message>
    <message>
        <source>Spread</source>
        <translation>Extensión</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamaño</translation>
    </message>
</context>
<context>
    <name>EmbossUIClass</name>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Color&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Haga clic en el cuadro de color para abrir el cuadro de diálogo Seleccionar color.</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Modo de fusión</translation>
    </message>
    <message>
        <source>Shadow Opacity</source>
        <translation>Opacidad de sombras</translation>
    </message>
    <message>
        <source>Highlight Opacity</source>
        <translation>Opacidad de iluminaciones</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>Suavizar</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamaño</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Rotación</translation>
    </message>
    <message>
        <source>Altitude</source>
        <translation>Altitud</translation>
    </message>
    <message>
        <source>Depth</source>
        <translation>Profundidad</translation>
    </message>
    <message>
        <source>Border</source>
        <translation>Borde</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Posición</translation>
    </message>
    <message>
        <source>Emboss</source>
        <translation>Relieve</translation>
    </message>
</context>
<context>
    <name>EvalProgressBar</name>
    <message>
        <source>Cancel</source>
        <comment>progress bar button</comment>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Stop</source>
        <comment>progress bar button</comment>
        <translation>Detener</translation>
    </message>
</context>
<context>
    <name>FileFormat</name>
    <message>
        <source>Damaged file!</source>
        <translation>¡Archivo dañado!</translation>
    </message>
</context>
<context>
    <name>HelpPage</name>
    <message>
        <source>Help</source>
        <translation>Ayuda</translation>
    </message>
    <message>
        <source>No web browser could be started. The help page is at %1</source>
        <translation>No se pudo iniciar ningún navegador web. La página de ayuda está en %1</translation>
    </message>
    <message>
        <source>The help page is not installed.</source>
        <translation>La página de ayuda no está instalada.</translation>
    </message>
    <message>
        <source>Web page</source>
        <translation>Página web</translation>
    </message>
    <message>
        <source>No web browser could be started to show the page. Copy its address into a web browser:
%1</source>
        <translation>No se pudo iniciar ningún navegador web para mostrar la página. Copie su dirección en un navegador web:
%1</translation>
    </message>
</context>
<context>
    <name>InnerGlowUIClass</name>
    <message>
        <source>Blend Mode</source>
        <translation>Modo de fusión</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacidad</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Color&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Haga clic en el cuadro de color para abrir el cuadro de diálogo Seleccionar color.</translation>
    </message>
    <message>
        <source>Inner Glow</source>
        <translation>Resplandor interior</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Rango</translation>
    </message>
    <message>
        <source>Choke</source>
        <translation>Reducir</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamaño</translation>
    </message>
</context>
<context>
    <name>InnerShadowUIClass</name>
    <message>
        <source>Blend Mode</source>
        <translation>Modo de fusión</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacidad</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Color&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Haga clic en el cuadro de color para abrir el cuadro de diálogo Seleccionar color.</translation>
    </message>
    <message>
        <source>Inner Shadow</source>
        <translation>Sombra interior</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Distancia</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Rotación</translation>
    </message>
    <message>
        <source>Choke</source>
        <translation>Reducir</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamaño</translation>
    </message>
</context>
<context>
    <name>Larkfen</name>
    <message>
        <source>Strokes</source>
        <translation>Selección</translation>
    </message>
    <message>
        <source>Import Strokes</source>
        <translation>Cargar selección</translation>
    </message>
    <message>
        <source>Invalid mask file name</source>
        <translation>¡Elija un archivo con una selección!</translation>
    </message>
    <message>
        <source>Export Strokes</source>
        <translation>Guardar selección</translation>
    </message>
    <message>
        <source>Can not find a suitable patch, the boundary is blocked by a forbidden stroke</source>
        <translation>No se encuentra un parche adecuado: el borde está bloqueado por un trazo de exclusión</translation>
    </message>
    <message>
        <source>No selection, please check the area for retouching</source>
        <translation>No hay selección, compruebe el área que desea retocar</translation>
    </message>
    <message>
        <source>Free area is too small, please reduce the checks or protects</source>
        <translation>El área libre es demasiado pequeña, reduzca los trazos de selección o de exclusión</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>Parámetros</translation>
    </message>
    <message>
        <source>Sample Size</source>
        <translation>Tamaño de muestra</translation>
    </message>
    <message>
        <source>HINT_filterSampleSize</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Tamaño de muestra&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;El tamaño de los fragmentos de muestra usados en la restauración. Con valores altos se conserva mejor la textura del fondo, pero los detalles se ven más bastos.</translation>
    </message>
    <message>
        <source>Sample Number</source>
        <translation>Número de muestras</translation>
    </message>
    <message>
        <source>HINT_filterSampleNumber</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Número de muestras&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Número de fragmentos de muestra tomados al azar de las áreas vecinas y usados en la reconstrucción. Con valores altos se reconstruye mejor la textura del fondo, pero el procesamiento tarda más.</translation>
    </message>
    <message>
        <source>Search Radius</source>
        <translation>Radio de búsqueda</translation>
    </message>
    <message>
        <source>HINT_filterSearchRadius</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Radio de búsqueda&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;El tamaño del área donde se buscan los fragmentos de muestra para la reconstrucción. Cuanto mayor es el valor, más tarda la reconstrucción. Con un radio demasiado grande pueden elegirse fragmentos de zonas lejanas de la imagen que no sirven para la reconstrucción.</translation>
    </message>
    <message>
        <source>Smoothing</source>
        <translation>Suavizado</translation>
    </message>
    <message>
        <source>HINT_filterSmoothing</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Suavizado&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Este modo suaviza la transición entre los bordes de los fragmentos. Ayuda cuando los bordes se parecen en textura pero no en color. Con la casilla desactivada no se hace ninguna alineación.</translation>
    </message>
    <message>
        <source>Fast Processing</source>
        <translation>Procesamiento rápido</translation>
    </message>
    <message>
        <source>HINT_filterFastProcessing</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt; Procesamiento rápido &lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Este modo acelera el procesamiento simplificando la imagen original. Es útil en la mayoría de los casos y permite obtener rápidamente un buen resultado.</translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation>Restablecer</translation>
    </message>
    <message>
        <source>HINT_btnDefaults</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt; Predeterminado &lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Pulse el botón para volver a los ajustes predeterminados. </translation>
    </message>
    <message>
        <source>Tool Options</source>
        <translation>Opciones de herramienta</translation>
    </message>
    <message>
        <source>Tool Size</source>
        <translation>Tamaño de herramienta</translation>
    </message>
    <message>
        <source>HINT_toolPenSize</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Tamaño de herramienta&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Cambia el diámetro del pincel. </translation>
    </message>
    <message>
        <source>Hardness</source>
        <translation>Dureza</translation>
    </message>
    <message>
        <source>HINT_toolPenHardness</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Dureza&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;El grado de desenfoque de los bordes del fragmento. Cuanto mayor es el valor, menos se funde el borde del fragmento con el fondo. </translation>
    </message>
    <message>
        <source>Aligned</source>
        <translation>Alineado</translation>
    </message>
    <message>
        <source>HINT_toolAligned</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Alineado&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Con la casilla activada se crea un único clon con la información del entorno del origen elegido: cada vez que pulsa el botón izquierdo del ratón, el clon se toma del área correspondiente. &lt;br&gt;Con la casilla desactivada, cada vez que suelta el botón el cursor vuelve a la misma área de origen.</translation>
    </message>
    <message>
        <source>Horizontal Flip</source>
        <translation>Voltear horizontal</translation>
    </message>
    <message>
        <source>HINT_toolFlipHoriz</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Voltear horizontal&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Con la casilla activada, el clon se refleja sobre el eje vertical, es decir, se intercambian los lados izquierdo y derecho. </translation>
    </message>
    <message>
        <source>Vertical Flip</source>
        <translation>Voltear vertical</translation>
    </message>
    <message>
        <source>HINT_toolFlipVert</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Voltear vertical&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Con la casilla activada, el clon se pone cabeza abajo. </translation>
    </message>
    <message>
        <source>Data Scale</source>
        <translation>Escala</translation>
    </message>
    <message>
        <source>HINT_toolPenScale</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt; Escala &lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt; El tamaño del clon respecto al fragmento original. </translation>
    </message>
    <message>
        <source>Keep Selection Area</source>
        <translation>Proteger selección</translation>
    </message>
    <message>
        <source>HINT_toolKeepSelection</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt; Proteger selección &lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Con la opción activada, la &lt;b&gt;Herramienta de exclusión&lt;/b&gt; no puede pintar en las áreas seleccionadas. </translation>
    </message>
    <message>
        <source>Keep Exclusion Area</source>
        <translation>Proteger área de exclusión</translation>
    </message>
    <message>
        <source>HINT_toolKeepExclusion</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt; Proteger área de exclusión &lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Con la opción activada, el &lt;b&gt;Pincel de selección&lt;/b&gt; no puede pintar en las áreas excluidas. </translation>
    </message>
    <message>
        <source>Mode:</source>
        <translation>Modo:</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>Tolerancia</translation>
    </message>
    <message>
        <source>HINT_toolWandTolerance</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Tolerancia&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt; Cuanto mayor es el valor, más colores entran en la selección. </translation>
    </message>
    <message>
        <source>Contiguous Mode</source>
        <translation>Contiguo</translation>
    </message>
    <message>
        <source>HINT_toolWandContiguous</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Contiguo&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Con la opción activada solo se seleccionan los píxeles vecinos del mismo color. Desactivada, se seleccionan todos los píxeles de ese color en toda la imagen. </translation>
    </message>
    <message>
        <source>Subtract Mode</source>
        <translation>Modo de resta</translation>
    </message>
    <message>
        <source>HINT_toolWandSubtract</source>
        <translation>HINT_toolWandSubtract</translation>
    </message>
    <message>
        <source>Bound Expansion</source>
        <translation>Expansión del contorno</translation>
    </message>
    <message>
        <source>HINT_toolWandExpansion</source>
        <translation>HINT_toolWandExpansion</translation>
    </message>
    <message>
        <source>Gradient</source>
        <translation>Degradado</translation>
    </message>
    <message>
        <source>HINT_toolAlongGradient</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt; Degradado &lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Con este modo activado, las zonas entre el principio y el final de la línea se restauran de forma uniforme, con una transición suave de una parte de la imagen a otra. Si no es el resultado que busca, desactive la casilla.</translation>
    </message>
    <message>
        <source>Zone of Influence</source>
        <translation>Zona de influencia</translation>
    </message>
    <message>
        <source>HINT_toolAlongZone</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Zona de influencia&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;El ancho del área que se restaura. Cuanto mayor es el valor, más ancha es el área restaurada.</translation>
    </message>
    <message>
        <source>Radius</source>
        <translation>Distancia de búsqueda</translation>
    </message>
    <message>
        <source>HINT_toolAlongRadius</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Distancia de búsqueda &lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;El tamaño del área de la que se toman los fragmentos que restauran a lo largo de la línea. Un valor alto alarga el procesamiento y puede recoger fragmentos no deseados.</translation>
    </message>
    <message>
        <source>Patch Size</source>
        <translation>Tamaño del parche</translation>
    </message>
    <message>
        <source>HINT_toolPatchSize</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt; Tamaño del parche&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt; El tamaño del parche que se usa en la restauración. </translation>
    </message>
    <message>
        <source>Stroke Opacity</source>
        <translation>Opacidad del trazo</translation>
    </message>
    <message>
        <source>HINT_StrokeOpacity</source>
        <translation>HINT_StrokeOpacity</translation>
    </message>
    <message>
        <source>erase all lines</source>
        <translation>borrar todas las líneas</translation>
    </message>
    <message>
        <source>erase only selection area</source>
        <translation>borrar solo selección</translation>
    </message>
    <message>
        <source>erase only exclusion area</source>
        <translation>borrar solo exclusión</translation>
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
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Pincel de selección&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La herramienta (tecla: &lt;b&gt;B&lt;/b&gt;) marca las áreas y los detalles que hay que retocar. La selección se resalta en rojo. &lt;br&gt;La transparencia de los trazos del pincel se cambia en el cuadro de diálogo Preferencias. </translation>
    </message>
    <message>
        <source>HINT_btnExclusionTool</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Herramienta de exclusión&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La herramienta protege áreas. Las partes de la imagen marcadas con ella se excluyen del área usada para el cálculo. Márquelas junto a una selección para evitar que se clonen.</translation>
    </message>
    <message>
        <source>HINT_btnEraserTool</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Borrador&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La herramienta borra trazos: el área de selección y/o las líneas de protección (el área de exclusión).  Tecla de acceso rápido: &lt;b&gt;E&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>HINT_btnSelectionBucket</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Cubo de selección&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La herramienta rellena un área contorneada con el &lt;b&gt;Pincel de selección&lt;/b&gt; (útil para seleccionar áreas grandes). </translation>
    </message>
    <message>
        <source>HINT_btnMagicWand</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Varita mágica&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La herramienta selecciona todos los píxeles del mismo color. Cuanto mayor es la &lt;b&gt;Tolerancia&lt;/b&gt;, más colores entran en la selección.</translation>
    </message>
    <message>
        <source>HINT_btnLinearRetouch</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Retoque lineal&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La herramienta restaura el fondo en una dirección dada: por ejemplo, para alinear la unión de dos zonas o conservar los bordes suaves de un objeto. Trace las líneas lo más largas posible, hasta dentro de la zona roja o atravesándola.</translation>
    </message>
    <message>
        <source>HINT_btnLocalRun</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Ejecución local&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La herramienta procesa por separado las áreas seleccionadas de la imagen. El procesamiento empieza al hacer clic en una selección. Así puede centrarse en cada selección y ajustar los parámetros para restaurarla mejor.  Tecla de acceso rápido: &lt;b&gt;L&lt;/b&gt;.&lt;br&gt; Para procesar &lt;b&gt;todas las selecciones&lt;/b&gt; de la imagen a la vez, haga clic en el botón &lt;b&gt;Ejecutar&lt;/b&gt; del panel superior.</translation>
    </message>
    <message>
        <source>HINT_btnPatchTool</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Parche&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La herramienta restaura copiando fragmentos cuadrados parecidos de otras partes de la imagen. Para aplicar un parche, lleve el cursor a un área adecuada, mantenga pulsado el botón izquierdo y arrastre el clon hasta el área roja.</translation>
    </message>
    <message>
        <source>HINT_btnSpotRemover</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Eliminador de manchas&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La herramienta elimina pequeñas imperfecciones de la imagen: manchas, polvo, etc. También sirve para retocar retratos, ya que «cura» los problemas de la piel. Basta con hacer clic en el defecto.</translation>
    </message>
</context>
<context>
    <name>LrkBatchUIClass</name>
    <message>
        <source>Batch processing</source>
        <translation>Procesamiento por lotes</translation>
    </message>
    <message>
        <source>Source Folder</source>
        <translation>Carpeta de origen</translation>
    </message>
    <message>
        <source>Target Folder</source>
        <translation>Carpeta de destino</translation>
    </message>
    <message>
        <source>Recursive scanning of folders</source>
        <translation>Incluir todas las subcarpetas</translation>
    </message>
    <message>
        <source>Selection</source>
        <translation>Selección</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Guardar como</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Iniciar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>MacMenu</name>
    <message>
        <source>Version %1 (build %2)</source>
        <translation>Versión %1 (compilación %2)</translation>
    </message>
    <message>
        <source>Batch processing...</source>
        <translation>Procesamiento por lotes...</translation>
    </message>
    <message>
        <source>Clear Recent</source>
        <translation>Borrar recientes</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation>&amp;Preferencias...</translation>
    </message>
    <message>
        <source>QORVA web-site</source>
        <translation>Sitio web de QORVA</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>A&amp;yuda</translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation>&amp;Ejecutar</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Imprimir...</translation>
    </message>
    <message>
        <source>&amp;Save...</source>
        <translation>&amp;Guardar...</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Abrir...</translation>
    </message>
    <message>
        <source>&amp;New...</source>
        <translation>&amp;Nuevo...</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Aplicar</translation>
    </message>
    <message>
        <source>&amp;help...</source>
        <translation>A&amp;yuda...</translation>
    </message>
    <message>
        <source>%1 home page...</source>
        <translation>Ir a la página de %1</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>&amp;Salir de QORVA %1</translation>
    </message>
    <message>
        <source>About QORVA</source>
        <translation>Acerca de QOR&amp;VA %1...</translation>
    </message>
</context>
<context>
    <name>MacMenuBar</name>
    <message>
        <source>Save preset...</source>
        <translation>Guardar ajuste preestablecido...</translation>
    </message>
    <message>
        <source>Load preset...</source>
        <translation>Cargar ajuste preestablecido...</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Ajustes preestablecidos</translation>
    </message>
    <message>
        <source>File</source>
        <translation>&amp;Archivo</translation>
    </message>
</context>
<context>
    <name>OptionsUIClass</name>
    <message>
        <source>Recent Files</source>
        <translation>Archivos recientes</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Preferencias</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>Initial Scale:</source>
        <translation>Escala inicial:</translation>
    </message>
    <message>
        <source>Fit to view</source>
        <translation>Ajustar a la vista</translation>
    </message>
    <message>
        <source>100%</source>
        <translation>100%</translation>
    </message>
    <message>
        <source>Selection Area:</source>
        <translation>Área de selección:</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacidad</translation>
    </message>
    <message>
        <source>Use OS File Dialog</source>
        <translation>Usar el diálogo de archivos del sistema</translation>
    </message>
    <message>
        <source>Lock the Control Panel</source>
        <translation>Bloquear el panel de control</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predeterminado</translation>
    </message>
</context>
<context>
    <name>OuterGlowUIClass</name>
    <message>
        <source>Blend Mode</source>
        <translation>Modo de fusión</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacidad</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Color&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Haga clic en el cuadro de color para abrir el cuadro de diálogo Seleccionar color.</translation>
    </message>
    <message>
        <source>Outer Glow</source>
        <translation>Resplandor exterior</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Rango</translation>
    </message>
    <message>
        <source>Spread</source>
        <translation>Extensión</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamaño</translation>
    </message>
</context>
<context>
    <name>PerspectiveShadowUIClass</name>
    <message>
        <source>Perspective Shadow</source>
        <translation>Sombra en perspectiva</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Modo de fusión</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Color&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Haga clic en el cuadro de color para abrir el cuadro de diálogo Seleccionar color.</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacidad</translation>
    </message>
    <message>
        <source>Damp</source>
        <translation>Amortiguación</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Rotación</translation>
    </message>
    <message>
        <source>Altitude</source>
        <translation>Altitud</translation>
    </message>
    <message>
        <source>Spread</source>
        <translation>Extensión</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>Suavizar</translation>
    </message>
</context>
<context>
    <name>PluginUI</name>
    <message>
        <source>startTEXT</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Bienvenido a Larkfen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Abra una foto con &lt;b&gt;Abrir imagen&lt;/b&gt; o arrastre un archivo a esta ventana. Después marque los defectos con el &lt;b&gt;Pincel de selección&lt;/b&gt; y pulse &lt;b&gt;Ejecutar&lt;/b&gt;. El programa reconstruye las áreas marcadas a partir de la textura que las rodea.&lt;br&gt;&lt;br&gt;Sitúe el puntero sobre una herramienta o un ajuste para leer aquí qué hace.</translation>
    </message>
    <message>
        <source>Tool Palette</source>
        <translation>Herramientas</translation>
    </message>
    <message>
        <source>Version %1 (build %2)</source>
        <translation>Versión %1 (compilación %2)</translation>
    </message>
    <message>
        <source>Printing failed</source>
        <translation>Error al imprimir</translation>
    </message>
    <message>
        <source>The file &apos;%1&apos; no longer exists: it may have been moved, renamed or deleted. It is taken off the list of recent files.</source>
        <translation>El archivo «%1» ya no existe: puede que se haya movido, cambiado de nombre o eliminado. Se quita de la lista de archivos recientes.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is now a folder, not a picture file. It is taken off the list of recent files.</source>
        <translation>«%1» ahora es una carpeta, no un archivo de imagen. Se quita de la lista de archivos recientes.</translation>
    </message>
</context>
<context>
    <name>PluginUIClass</name>
    <message>
        <source>Load</source>
        <translation>Cargar</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>Load selection</source>
        <translation>Cargar selección</translation>
    </message>
    <message>
        <source>BTN_STROKELOAD_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Cargar selección&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;El botón carga áreas seleccionadas guardadas en un archivo con formato &lt;b&gt;.larkfen&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Save selection</source>
        <translation>Guardar selección</translation>
    </message>
    <message>
        <source>BTN_STROKESAVE_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Guardar selección&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;El botón guarda las áreas seleccionadas en un archivo con formato &lt;b&gt;.larkfen&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Show / Hide selection</source>
        <translation>Mostrar/ocultar selección</translation>
    </message>
    <message>
        <source>BTN_STROKESHOW_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Mostrar/ocultar selección&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;El botón muestra u oculta las áreas seleccionadas y protegidas.</translation>
    </message>
    <message>
        <source>HINT_btnExpress</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt; Exprés &lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;En el modo &lt;b&gt;Exprés&lt;/b&gt; la interfaz se reduce a los parámetros mínimos para obtener rápidamente un resultado satisfactorio.</translation>
    </message>
    <message>
        <source>Express</source>
        <translation>Exprés</translation>
    </message>
    <message>
        <source>HINT_btnAdvanced</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt; Avanzado &lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;En el modo &lt;b&gt;Avanzado&lt;/b&gt; se ven todos los parámetros y herramientas.</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Avanzado</translation>
    </message>
    <message>
        <source>MAINVIEW_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;QORVA Larkfen&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Seleccione las áreas de la imagen que hay que retocar y ejecute el proceso. Se ofrecen dos tipos de procesamiento: el &lt;b&gt;retoque&lt;/b&gt;, que elimina defectos y arañazos, y la &lt;b&gt;eliminación de objetos&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Advertencia</translation>
    </message>
</context>
<context>
    <name>PrintDlgClass</name>
    <message>
        <source>Print</source>
        <translation>Imprimir</translation>
    </message>
    <message>
        <source>Printer</source>
        <translation>Impresora</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Resolución</translation>
    </message>
    <message>
        <source>Orientation</source>
        <translation>Orientación</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Horizontal</translation>
    </message>
    <message>
        <source>Portrait</source>
        <translation>Vertical</translation>
    </message>
    <message>
        <source>Print size</source>
        <translation>Tamaño de impresión</translation>
    </message>
    <message>
        <source>Fit to page</source>
        <translation>Ajustar a la página</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Escala</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Ancho</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Alto</translation>
    </message>
    <message>
        <source>Move To</source>
        <translation>Mover a</translation>
    </message>
    <message>
        <source>Page Setup</source>
        <translation>Configurar página</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>No printer is installed.</source>
        <translation>No hay ninguna impresora instalada.</translation>
    </message>
</context>
<context>
    <name>Qorva::Publish</name>
    <message>
        <source>Made with </source>
        <translation>Hecho con </translation>
    </message>
    <message>
        <source>Preparing image...</source>
        <translation>Preparando la imagen...</translation>
    </message>
    <message>
        <source>Press &apos;Login&apos; to log in %1</source>
        <translation>Pulse «Iniciar sesión» para entrar en %1</translation>
    </message>
    <message>
        <source>An error occurred!</source>
        <translation>¡Se ha producido un error!</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Conectando...</translation>
    </message>
    <message>
        <source>Write something:</source>
        <translation>Escriba algo:</translation>
    </message>
    <message>
        <source>Uploading...</source>
        <translation>Subiendo...</translation>
    </message>
    <message>
        <source>Image published. Press &apos;Show&apos; to check it out</source>
        <translation>Imagen publicada. Pulse «Mostrar» para verla</translation>
    </message>
    <message>
        <source>You&apos;ve signed in as </source>
        <translation>Sesión iniciada como </translation>
    </message>
    <message>
        <source>New Album</source>
        <translation>Álbum nuevo</translation>
    </message>
    <message>
        <source>Share on %1</source>
        <translation>Compartir en %1</translation>
    </message>
    <message>
        <source>%1 Publishing</source>
        <translation>Publicar en %1</translation>
    </message>
    <message>
        <source>Select album:</source>
        <translation>Seleccione un álbum:</translation>
    </message>
    <message>
        <source>This product uses the Flickr API but is not endorsed or certified by Flickr.</source>
        <translation>Este producto usa la API de Flickr, pero Flickr no lo respalda ni lo certifica.</translation>
    </message>
    <message>
        <source>Creating new album...</source>
        <translation>Creando un álbum nuevo...</translation>
    </message>
    <message>
        <source>Select Blog:</source>
        <translation>Seleccione un blog:</translation>
    </message>
    <message>
        <source>Publishing to %1 is not set up: this installation has no access keys for %1, so you cannot log in.</source>
        <translation>La publicación en %1 no está configurada: esta instalación no tiene claves de acceso para %1, así que no puede iniciar sesión.</translation>
    </message>
</context>
<context>
    <name>SatinUIClass</name>
    <message>
        <source>Blend Mode</source>
        <translation>Modo de fusión</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacidad</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Color&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Haga clic en el cuadro de color para abrir el cuadro de diálogo Seleccionar color.</translation>
    </message>
    <message>
        <source>Satin</source>
        <translation>Satinado</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Distancia</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Rotación</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamaño</translation>
    </message>
    <message>
        <source>Invert</source>
        <translation>Invertir</translation>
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
        <translation>Pegar</translation>
    </message>
</context>
<context>
    <name>publishui</name>
    <message>
        <source>Publishing</source>
        <translation>Publicación</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
    <message>
        <source>Sign Out</source>
        <translation>Cerrar sesión</translation>
    </message>
    <message>
        <source>New Album</source>
        <translation>Álbum nuevo</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Iniciar sesión</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Subir</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Mostrar</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Atrás</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
</context>
</TS>
