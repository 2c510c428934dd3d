<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name>ArtisticLayerUIClass</name>
    <message>
        <source>Background</source>
        <translation>Fondo</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacidad</translation>
    </message>
    <message>
        <source>Transition</source>
        <translation>Transición</translation>
    </message>
</context>
<context>
    <name>ColorDialog</name>
    <message>
        <source>Select Color</source>
        <translation>Seleccionar color</translation>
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
        <translation>Modo de fusión</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacidad</translation>
    </message>
    <message>
        <source>Channels</source>
        <translation>Canales</translation>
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
        <translation>Fusión condicional</translation>
    </message>
    <message>
        <source>This Layer</source>
        <translation>Esta capa</translation>
    </message>
    <message>
        <source>255 / 255</source>
        <translation>255 / 255</translation>
    </message>
    <message>
        <source>Underlying Layer</source>
        <translation>Capa subyacente</translation>
    </message>
</context>
<context>
    <name>Combiners</name>
    <message>
        <source>Pass Through</source>
        <translation>Pasar</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Dissolve</source>
        <translation>Disolver</translation>
    </message>
    <message>
        <source>Darken</source>
        <translation>Oscurecer</translation>
    </message>
    <message>
        <source>Multiply</source>
        <translation>Multiplicar</translation>
    </message>
    <message>
        <source>Color Burn</source>
        <translation>Subexponer color</translation>
    </message>
    <message>
        <source>Lighten</source>
        <translation>Aclarar</translation>
    </message>
    <message>
        <source>Screen</source>
        <translation>Trama</translation>
    </message>
    <message>
        <source>Color Dodge</source>
        <translation>Sobreexponer color</translation>
    </message>
    <message>
        <source>Linear Dodge</source>
        <translation>Sobreexposición lineal</translation>
    </message>
    <message>
        <source>Overlay</source>
        <translation>Superponer</translation>
    </message>
    <message>
        <source>Soft Light</source>
        <translation>Luz suave</translation>
    </message>
    <message>
        <source>Hard Light</source>
        <translation>Luz fuerte</translation>
    </message>
    <message>
        <source>Difference</source>
        <translation>Diferencia</translation>
    </message>
    <message>
        <source>Exclusion</source>
        <translation>Exclusión</translation>
    </message>
    <message>
        <source>Subtract</source>
        <translation>Restar</translation>
    </message>
    <message>
        <source>Divide</source>
        <translation>Dividir</translation>
    </message>
</context>
<context>
    <name>CommonText</name>
    <message>
        <source>Load image from file</source>
        <translation>Abrir imagen</translation>
    </message>
    <message>
        <source>HINT_LoadImage</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Abrir imagen&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;El botón abre una imagen para procesarla.  Con un clic derecho en el botón se muestra la lista de archivos recientes.&lt;br&gt;También puede arrastrar la imagen al área de trabajo del programa.</translation>
    </message>
    <message>
        <source>Save result image into file</source>
        <translation>Guardar imagen como</translation>
    </message>
    <message>
        <source>HINT_SaveImage</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt; Guardar imagen como &lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt; El botón abre el cuadro de diálogo &lt;b&gt;Guardar como&lt;/b&gt; para guardar la imagen procesada.</translation>
    </message>
    <message>
        <source>Print result image on printer</source>
        <translation>Imprimir</translation>
    </message>
    <message>
        <source>HINT_Print</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt; Imprimir &lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;El botón abre el cuadro de diálogo &lt;b&gt;Imprimir&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ayuda</translation>
    </message>
    <message>
        <source>HINT_Help</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Ayuda&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Los archivos de ayuda se copian en su equipo al instalar el programa.&lt;br&gt; Pulse este botón para abrir la ayuda del programa.  Tecla de acceso rápido: &lt;b&gt;F1&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>About the program</source>
        <translation>Acerca del programa</translation>
    </message>
    <message>
        <source>HINT_Info</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Acerca del programa&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;El botón abre la ventana &lt;b&gt;Acerca de&lt;/b&gt; con la versión del programa, el aviso de copyright y los datos de contacto del fabricante.</translation>
    </message>
    <message>
        <source>Apply the result to the image</source>
        <translation>Aplicar</translation>
    </message>
    <message>
        <source>HINT_Apply</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Aplicar&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;El botón aplica el resultado a la imagen y cierra el complemento.</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Preferencias</translation>
    </message>
    <message>
        <source>BTN_OPTION_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Preferencias &lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt; El botón abre el cuadro de diálogo &lt;b&gt;Preferencias&lt;/b&gt; para cambiar las opciones del programa. </translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Ejecutar</translation>
    </message>
    <message>
        <source>HINT_Run</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Ejecutar &lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt; El botón inicia el procesamiento de la imagen con los ajustes actuales. &lt;br&gt; Si cambia después otros parámetros, pulse de nuevo el botón para procesar la imagen con los nuevos ajustes.</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Deshacer</translation>
    </message>
    <message>
        <source>BTN_UNDO_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Deshacer&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Use el botón para deshacer la última operación. Puede deshacer varias operaciones seguidas.</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Rehacer</translation>
    </message>
    <message>
        <source>BTN_REDO_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Rehacer&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Use el botón para rehacer la última operación deshecha. Puede rehacer varias operaciones seguidas. </translation>
    </message>
    <message>
        <source>Batch processing</source>
        <translation>Procesamiento por lotes</translation>
    </message>
    <message>
        <source>BTN_BATCH_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Procesamiento por lotes&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;El botón abre el cuadro de diálogo &lt;b&gt;Procesamiento por lotes&lt;/b&gt; para procesar automáticamente una serie de imágenes.</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Compartir</translation>
    </message>
    <message>
        <source>BTN_SHARE_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Compartir&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;El botón permite publicar fotos del programa en las redes sociales.</translation>
    </message>
</context>
<context>
    <name>Effects</name>
    <message>
        <source>Color Overlay</source>
        <translation>Superposición de colores</translation>
    </message>
    <message>
        <source>Drop Shadow</source>
        <translation>Sombra paralela</translation>
    </message>
    <message>
        <source>Inner Shadow</source>
        <translation>Sombra interior</translation>
    </message>
    <message>
        <source>Outer Glow</source>
        <translation>Resplandor exterior</translation>
    </message>
    <message>
        <source>Inner Glow</source>
        <translation>Resplandor interior</translation>
    </message>
    <message>
        <source>Satin</source>
        <translation>Satinado</translation>
    </message>
    <message>
        <source>Color Stroke</source>
        <translation>Trazo de color</translation>
    </message>
    <message>
        <source>Perspective Shadow</source>
        <translation>Sombra en perspectiva</translation>
    </message>
    <message>
        <source>Emboss</source>
        <translation>Relieve</translation>
    </message>
    <message>
        <source>Bevel</source>
        <translation>Bisel</translation>
    </message>
    <message>
        <source>Scarf</source>
        <translation>Relieve de trazo</translation>
    </message>
</context>
<context>
    <name>FileFormat</name>
    <message>
        <source>Image types</source>
        <translation>Tipos de imagen</translation>
    </message>
    <message>
        <source>Show Options</source>
        <translation>Mostrar opciones</translation>
    </message>
    <message>
        <source>Select file to open</source>
        <translation>Seleccione el archivo que desea abrir</translation>
    </message>
    <message>
        <source>Select one or more files to open</source>
        <translation>Seleccione los archivos que desea abrir</translation>
    </message>
    <message>
        <source>Hide Options</source>
        <translation>Ocultar opciones</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>Guardar como</translation>
    </message>
    <message>
        <source>Sort Ascending</source>
        <translation>Ascendente</translation>
    </message>
    <message>
        <source>Sort Descending</source>
        <translation>Descendente</translation>
    </message>
    <message>
        <source>LookIn</source>
        <translation>En la carpeta:</translation>
    </message>
    <message>
        <source>Directory</source>
        <translation>Carpeta</translation>
    </message>
    <message>
        <source>FileName</source>
        <translation>Nombre de archivo</translation>
    </message>
    <message>
        <source>FileType</source>
        <translation>Formato</translation>
    </message>
    <message>
        <source>AcceptSave</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>AcceptOpen</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Reject</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation>&amp;Cambiar nombre</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Eliminar</translation>
    </message>
    <message>
        <source>Show &amp;hidden files</source>
        <translation>Mostrar archivos &amp;ocultos</translation>
    </message>
    <message>
        <source>&amp;New Folder</source>
        <translation>&amp;Nueva carpeta</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Ordenar</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparencia</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Perfil</translation>
    </message>
    <message>
        <source>EXIF/IPTC</source>
        <translation>Exif/IPTC</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>Capas</translation>
    </message>
    <message>
        <source>Color Space</source>
        <translation>Espacio de color</translation>
    </message>
    <message>
        <source>Bit Depth</source>
        <translation>Profundidad de bits</translation>
    </message>
    <message>
        <source>Qorva Info</source>
        <translation>Datos propios de Larkfen (capas de texto, estilos de capa, guías)</translation>
    </message>
    <message>
        <source>Attention! Lost data:</source>
        <translation>¡Atención! Datos perdidos:</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 ya existe. ¿Desea reemplazarlo?</translation>
    </message>
    <message>
        <source>%1
File not found.
Please verify the correct file name was given.</source>
        <translation>%1
No se encuentra el archivo.
Compruebe que el nombre del archivo es correcto.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Quitar</translation>
    </message>
    <message>
        <source>Seek error!</source>
        <translation>¡Error de posicionamiento!</translation>
    </message>
    <message>
        <source>Damaged file!</source>
        <translation>¡Archivo dañado!</translation>
    </message>
    <message>
        <source>Read error!</source>
        <translation>¡Error de lectura!</translation>
    </message>
    <message>
        <source>Unsupported compression: %1</source>
        <translation>Compresión no admitida: %1</translation>
    </message>
    <message>
        <source>Unsupported color space!</source>
        <translation>¡Espacio de color no admitido!</translation>
    </message>
    <message>
        <source>Can not open file</source>
        <translation>No se puede abrir el archivo</translation>
    </message>
    <message>
        <source>Unsupported bit depth!</source>
        <translation>¡Profundidad de bits no admitida!</translation>
    </message>
    <message>
        <source>Bad File Format</source>
        <translation>Formato de archivo incorrecto</translation>
    </message>
    <message>
        <source>Unknown exception</source>
        <translation>Excepción desconocida</translation>
    </message>
    <message>
        <source>Canceled by user</source>
        <translation>Cancelado por el usuario</translation>
    </message>
    <message>
        <source>Can not create DngFileStruct!</source>
        <translation>¡No se puede crear DngFileStruct!</translation>
    </message>
    <message>
        <source>File is sequential!</source>
        <translation>¡El archivo es secuencial!</translation>
    </message>
    <message>
        <source>Can not create JpegFileStruct!</source>
        <translation>¡No se puede crear JpegFileStruct!</translation>
    </message>
    <message>
        <source>Write error!</source>
        <translation>¡Error de escritura!</translation>
    </message>
    <message>
        <source>Profile is too large!</source>
        <translation>¡El perfil es demasiado grande!</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Gray </source>
        <translation>Escala de grises </translation>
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
        <translation> (Alfa)</translation>
    </message>
    <message>
        <source>Palette </source>
        <translation>Paleta </translation>
    </message>
    <message>
        <source>Unknown profile compression method!</source>
        <translation>¡Método de compresión del perfil desconocido!</translation>
    </message>
    <message>
        <source>CRC error!</source>
        <translation>¡Error de CRC!</translation>
    </message>
    <message>
        <source>Missing &apos;IDAT&apos; chunk!</source>
        <translation>¡Falta el bloque «IDAT»!</translation>
    </message>
    <message>
        <source>Missing &apos;IEND&apos; chunk!</source>
        <translation>¡Falta el bloque «IEND»!</translation>
    </message>
    <message>
        <source>Invalid bit depth!</source>
        <translation>¡Profundidad de bits no válida!</translation>
    </message>
    <message>
        <source>Image width is zero!</source>
        <translation>¡La anchura de la imagen es cero!</translation>
    </message>
    <message>
        <source>Image height is zero!</source>
        <translation>¡La altura de la imagen es cero!</translation>
    </message>
    <message>
        <source>Invalid color type!</source>
        <translation>¡Tipo de color no válido!</translation>
    </message>
    <message>
        <source>Unknown compression method!</source>
        <translation>¡Método de compresión desconocido!</translation>
    </message>
    <message>
        <source>Unknown filter method!</source>
        <translation>¡Método de filtro desconocido!</translation>
    </message>
    <message>
        <source>Unknown interlace method!</source>
        <translation>¡Método de entrelazado desconocido!</translation>
    </message>
    <message>
        <source>Invalid palette size!</source>
        <translation>¡Tamaño de paleta no válido!</translation>
    </message>
    <message>
        <source>Read Error</source>
        <translation>Error de lectura</translation>
    </message>
    <message>
        <source>Can not create PsdFileStruct!</source>
        <translation>¡No se puede crear PsdFileStruct!</translation>
    </message>
    <message>
        <source>Bad TIFF tag!</source>
        <translation>¡Etiqueta TIFF incorrecta!</translation>
    </message>
    <message>
        <source>Can not create CrwFileStruct!</source>
        <translation>¡No se puede crear CrwFileStruct!</translation>
    </message>
    <message>
        <source>Can not create Cr2FileStruct!</source>
        <translation>¡No se puede crear Cr2FileStruct!</translation>
    </message>
    <message>
        <source>Can not create KdcFileStruct!</source>
        <translation>¡No se puede crear KdcFileStruct!</translation>
    </message>
    <message>
        <source>Can not create MosFileStruct!</source>
        <translation>¡No se puede crear MosFileStruct!</translation>
    </message>
    <message>
        <source>Bad tag!</source>
        <translation>¡Etiqueta incorrecta!</translation>
    </message>
    <message>
        <source>Can not create RafFileStruct!</source>
        <translation>¡No se puede crear RafFileStruct!</translation>
    </message>
    <message>
        <source>Unsupported camera raw format</source>
        <translation>Formato raw de cámara no admitido</translation>
    </message>
    <message>
        <source>Can not create Rw2FileStruct!</source>
        <translation>¡No se puede crear Rw2FileStruct!</translation>
    </message>
    <message>
        <source>Can not create SrwFileStruct!</source>
        <translation>¡No se puede crear SrwFileStruct!</translation>
    </message>
    <message>
        <source>Unsupported operation</source>
        <translation>Operación no admitida</translation>
    </message>
    <message>
        <source>Can not create TiffFileStruct!</source>
        <translation>¡No se puede crear TiffFileStruct!</translation>
    </message>
    <message>
        <source>The file is damaged: only part of the image could be read, the rest is left empty.</source>
        <translation>El archivo está dañado: solo se pudo leer una parte de la imagen; el resto queda vacío.</translation>
    </message>
    <message>
        <source>The primaries and white point of the file are not a colour space: the image is shown in the standard colours.</source>
        <translation>Los primarios y el punto blanco del archivo no forman un espacio de color: la imagen se muestra en los colores estándar.</translation>
    </message>
    <message>
        <source>The file is damaged: its layers are whole, but the merged image stored after them is missing.</source>
        <translation>El archivo está dañado: sus capas están completas, pero falta la imagen combinada guardada después de ellas.</translation>
    </message>
    <message>
        <source>Pages of another size than the image were not opened: %1</source>
        <translation>No se abrieron las páginas de un tamaño distinto al de la imagen: %1</translation>
    </message>
    <message>
        <source>Pages past the most one file may open were not opened: %1</source>
        <translation>Las páginas que superan lo que un archivo puede abrir no se abrieron: %1</translation>
    </message>
    <message>
        <source>The picture is too large to open!</source>
        <translation>¡La imagen es demasiado grande para abrirla!</translation>
    </message>
    <message>
        <source>XMP packets that could not be read were left out: %1.</source>
        <translation>Se omitieron paquetes XMP que no se pudieron leer: %1.</translation>
    </message>
    <message>
        <source>Comments past the first %1 were left out: %2.</source>
        <translation>Se omitieron los comentarios posteriores a los primeros %1: %2.</translation>
    </message>
    <message>
        <source>Camera maker&apos;s notes</source>
        <translation>Notas del fabricante de la cámara</translation>
    </message>
    <message>
        <source>Unsupported EXIF tags</source>
        <translation>Etiquetas EXIF no compatibles</translation>
    </message>
    <message>
        <source>Unsupported EXIF tags (%1)</source>
        <translation>Etiquetas EXIF no compatibles (%1)</translation>
    </message>
    <message>
        <source>%1 and %2 more</source>
        <translation>%1 y %2 más</translation>
    </message>
    <message>
        <source>XMP data</source>
        <translation>Datos XMP</translation>
    </message>
    <message>
        <source>EXIF values too long for the file</source>
        <translation>Valores EXIF demasiado largos para el archivo</translation>
    </message>
    <message>
        <source>Parts of the file</source>
        <translation>Partes del archivo</translation>
    </message>
    <message>
        <source>Parts of the file (%1)</source>
        <translation>Partes del archivo (%1)</translation>
    </message>
    <message>
        <source>motion photo video</source>
        <translation>vídeo de la foto en movimiento</translation>
    </message>
    <message>
        <source>web export segment</source>
        <translation>segmento de exportación web</translation>
    </message>
    <message>
        <source>HDR gain map</source>
        <translation>mapa de ganancia HDR</translation>
    </message>
    <message>
        <source>further images</source>
        <translation>otras imágenes</translation>
    </message>
    <message>
        <source>phone maker&apos;s trailer</source>
        <translation>datos finales del fabricante del teléfono</translation>
    </message>
    <message>
        <source>data after the picture</source>
        <translation>datos tras la imagen</translation>
    </message>
    <message>
        <source>metadata of the other pages</source>
        <translation>metadatos de las otras páginas</translation>
    </message>
    <message>
        <source>metadata of the sub-images</source>
        <translation>metadatos de las subimágenes</translation>
    </message>
    <message>
        <source>version info</source>
        <translation>información de versión</translation>
    </message>
    <message>
        <source>JPEG quality</source>
        <translation>calidad JPEG</translation>
    </message>
    <message>
        <source>layer ID seed</source>
        <translation>valor inicial de los ID de capa</translation>
    </message>
    <message>
        <source>print settings</source>
        <translation>ajustes de impresión</translation>
    </message>
    <message>
        <source>guides</source>
        <translation>guías</translation>
    </message>
    <message>
        <source>global light angle</source>
        <translation>ángulo de la luz global</translation>
    </message>
    <message>
        <source>pixel aspect ratio</source>
        <translation>proporción de píxel</translation>
    </message>
    <message>
        <source>slices</source>
        <translation>sectores</translation>
    </message>
    <message>
        <source>paths</source>
        <translation>trazados</translation>
    </message>
    <message>
        <source>copyright flag</source>
        <translation>indicador de copyright</translation>
    </message>
    <message>
        <source>other image resources</source>
        <translation>otros recursos de imagen</translation>
    </message>
    <message>
        <source>unreadable value %1</source>
        <translation>valor ilegible %1</translation>
    </message>
    <message>
        <source>The file &apos;%1&apos; was not found. It may have been moved, renamed or deleted.</source>
        <translation>No se ha encontrado el archivo «%1». Puede que se haya movido, cambiado de nombre o eliminado.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is a folder, not a picture file.</source>
        <translation>«%1» es una carpeta, no un archivo de imagen.</translation>
    </message>
    <message>
        <source>You are not allowed to read the file &apos;%1&apos;.</source>
        <translation>No tiene permiso para leer el archivo «%1».</translation>
    </message>
    <message>
        <source>The file &apos;%1&apos; is empty (0 bytes), so there is no picture in it. It may have been copied or downloaded incompletely.</source>
        <translation>El archivo «%1» está vacío (0 bytes), por lo que no contiene ninguna imagen. Puede que no se haya copiado o descargado por completo.</translation>
    </message>
    <message>
        <source>The file &apos;%1&apos; is not a picture in a format this program can open, or it is damaged. Its name may not match what it contains.</source>
        <translation>El archivo «%1» no es una imagen en un formato que este programa pueda abrir, o está dañado. Puede que su nombre no corresponda a su contenido.</translation>
    </message>
    <message>
        <source>The file &apos;%1&apos; could not be opened.</source>
        <translation>No se ha podido abrir el archivo «%1».</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is a file, not a folder, so &apos;%2&apos; cannot be saved there. Choose another folder.</source>
        <translation>«%1» es un archivo, no una carpeta, así que «%2» no se puede guardar allí. Elija otra carpeta.</translation>
    </message>
    <message>
        <source>The folder &apos;%1&apos; does not exist, so &apos;%2&apos; cannot be saved there. Choose another folder.</source>
        <translation>La carpeta «%1» no existe, así que «%2» no se puede guardar allí. Elija otra carpeta.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is a folder. Choose another name for the picture.</source>
        <translation>«%1» es una carpeta. Elija otro nombre para la imagen.</translation>
    </message>
    <message>
        <source>The folder &apos;%1&apos; is on a disk that can only be read, so &apos;%2&apos; cannot be saved there. Choose another folder.</source>
        <translation>La carpeta «%1» está en un disco de solo lectura, así que «%2» no se puede guardar allí. Elija otra carpeta.</translation>
    </message>
    <message>
        <source>You are not allowed to write in the folder &apos;%1&apos;, so &apos;%2&apos; cannot be saved there. Choose another folder, such as one in your home folder.</source>
        <translation>No tiene permiso para escribir en la carpeta «%1», así que «%2» no se puede guardar allí. Elija otra carpeta, por ejemplo una de su carpeta personal.</translation>
    </message>
    <message>
        <source>There is no room left on the disk of the folder &apos;%1&apos; for &apos;%2&apos;. Make room or choose another disk.</source>
        <translation>No queda espacio en el disco de la carpeta «%1» para «%2». Libere espacio o elija otro disco.</translation>
    </message>
    <message>
        <source>&apos;%2&apos; could not be saved in the folder &apos;%1&apos;. Check that you may write there and that the disk has room, or choose another folder.</source>
        <translation>No se ha podido guardar «%2» en la carpeta «%1». Compruebe que puede escribir allí y que el disco tiene espacio, o elija otra carpeta.</translation>
    </message>
    <message>
        <source>The picture was not saved: the folder chosen is a file.</source>
        <translation>La imagen no se ha guardado: la carpeta elegida es un archivo.</translation>
    </message>
    <message>
        <source>The picture was not saved: its folder does not exist.</source>
        <translation>La imagen no se ha guardado: su carpeta no existe.</translation>
    </message>
    <message>
        <source>The picture was not saved: a folder has its name.</source>
        <translation>La imagen no se ha guardado: una carpeta tiene su nombre.</translation>
    </message>
    <message>
        <source>The picture was not saved: the disk can only be read.</source>
        <translation>La imagen no se ha guardado: el disco es de solo lectura.</translation>
    </message>
    <message>
        <source>The picture was not saved: you may not write in its folder.</source>
        <translation>La imagen no se ha guardado: no tiene permiso para escribir en su carpeta.</translation>
    </message>
    <message>
        <source>The picture was not saved: the disk is full.</source>
        <translation>La imagen no se ha guardado: el disco está lleno.</translation>
    </message>
    <message>
        <source>The picture was not saved.</source>
        <translation>La imagen no se ha guardado.</translation>
    </message>
    <message>
        <source>Comments</source>
        <translation>Comentarios</translation>
    </message>
    <message>
        <source>Too many tags in a TIFF directory!</source>
        <translation>¡Demasiadas etiquetas en un directorio TIFF!</translation>
    </message>
</context>
<context>
    <name>ImageWindow</name>
    <message>
        <source>After</source>
        <translation>Después</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Antes</translation>
    </message>
</context>
<context>
    <name>MacMenu</name>
    <message>
        <source>%1 home page...</source>
        <translation>Ir a la página de %1</translation>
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
        <translation>Nueva carpeta</translation>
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
        <source>Fit image</source>
        <translation>Ajustar imagen</translation>
    </message>
    <message>
        <source>NAVIGATOR_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Navegador&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt; Aquí puede desplazarse por la imagen y cambiar su escala. El marco muestra la parte de la imagen visible en la ventana de imagen.  Arrastre el marco para ver otras partes. Use el control deslizante o los botones &lt;b&gt;+&lt;/b&gt; y &lt;b&gt;-&lt;/b&gt; para cambiar la escala. El menú desplegable ofrece factores habituales.</translation>
    </message>
    <message>
        <source>Navigator</source>
        <translation>Navegador</translation>
    </message>
    <message>
        <source>Scaling</source>
        <translation>Escala</translation>
    </message>
    <message>
        <source>Reduce Scale</source>
        <translation>Reducir</translation>
    </message>
    <message>
        <source>Increase Scale</source>
        <translation>Ampliar</translation>
    </message>
</context>
<context>
    <name>Qorva::GPU::FastViewport</name>
    <message>
        <source>
Please send the log file &quot;QORVA.log&quot; by e-mail to %1.
</source>
        <translation>
Envíe el archivo de registro &quot;QORVA.log&quot; por correo electrónico a %1.
</translation>
    </message>
    <message>
        <source>No graphic 3d accelerator has been found.
</source>
        <translation>No se ha encontrado ningún acelerador gráfico 3D.
</translation>
    </message>
    <message>
        <source>Can&apos;t initialize hardware accelerator:
</source>
        <translation>No se puede inicializar el acelerador de hardware:
</translation>
    </message>
    <message>
        <source>Videocard &lt;%1&gt; not supported required caps:
</source>
        <translation>La tarjeta de vídeo &lt;%1&gt; no tiene las capacidades necesarias:
</translation>
    </message>
    <message>
        <source> Too small texture size: %1x%1
</source>
        <translation> Tamaño de textura demasiado pequeño: %1x%1
</translation>
    </message>
    <message>
        <source> Not enough blend stages: %1
</source>
        <translation> Faltan etapas de fusión: %1
</translation>
    </message>
    <message>
        <source> Not supported texture format: %1
</source>
        <translation> Formato de textura no admitido: %1
</translation>
    </message>
</context>
<context>
    <name>QorvaFileDialogClass</name>
    <message>
        <source>Back</source>
        <translation>Atrás</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Adelante</translation>
    </message>
    <message>
        <source>Parent Directory</source>
        <translation>Subir un nivel</translation>
    </message>
    <message>
        <source>Create New Folder</source>
        <translation>Nueva carpeta</translation>
    </message>
    <message>
        <source>List View</source>
        <translation>Lista</translation>
    </message>
    <message>
        <source>Detail View</source>
        <translation>Detalles</translation>
    </message>
    <message>
        <source>Thumbnails View</source>
        <translation>Miniaturas</translation>
    </message>
    <message>
        <source>Show options</source>
        <translation>Mostrar opciones</translation>
    </message>
</context>
<context>
    <name>QorvaFileSystemModel</name>
    <message>
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamaño</translation>
    </message>
    <message>
        <source>Kind</source>
        <comment>Match OS X Finder</comment>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Date Modified</source>
        <translation>Fecha de modificación</translation>
    </message>
    <message>
        <source>Image Properties</source>
        <translation>Propiedades de imagen</translation>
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
        <translation>Atención</translation>
    </message>
    <message>
        <source>&amp;Don&apos;t save</source>
        <translation>&amp;No guardar</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Guardar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>&amp;Cancelar</translation>
    </message>
    <message>
        <source>Do you want to save the changes?</source>
        <translation>¿Desea guardar los cambios?</translation>
    </message>
    <message>
        <source>Do you want to save the changes to %1?</source>
        <translation>¿Desea guardar los cambios en %1?</translation>
    </message>
</context>
<context>
    <name>Rulers</name>
    <message>
        <source>Pixels</source>
        <translation>Píxeles</translation>
    </message>
    <message>
        <source>Inches</source>
        <translation>Pulgadas</translation>
    </message>
    <message>
        <source>Centimeters</source>
        <translation>Centímetros</translation>
    </message>
    <message>
        <source>Millimeters</source>
        <translation>Milímetros</translation>
    </message>
    <message>
        <source>Points</source>
        <translation>Puntos</translation>
    </message>
    <message>
        <source>Picas</source>
        <translation>Picas</translation>
    </message>
    <message>
        <source>Percent</source>
        <translation>Porcentaje</translation>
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
        <translation>Opciones</translation>
    </message>
    <message>
        <source>*</source>
        <translation>*</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparencia</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Perfil</translation>
    </message>
    <message>
        <source>Compress (RLE)</source>
        <translation>Comprimir (RLE)</translation>
    </message>
    <message>
        <source>Flip row order</source>
        <translation>Invertir orden de filas</translation>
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
        <translation>Opciones</translation>
    </message>
    <message>
        <source>*</source>
        <translation>*</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Perfil</translation>
    </message>
    <message>
        <source>Exif / IPTC</source>
        <translation>Exif / IPTC</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Calidad</translation>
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
        <translation>Opciones</translation>
    </message>
    <message>
        <source>*</source>
        <translation>*</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparencia</translation>
    </message>
    <message>
        <source>Interlaced</source>
        <translation>Entrelazado</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Perfil</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Resolución</translation>
    </message>
    <message>
        <source>Compression</source>
        <translation>Compresión</translation>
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
        <translation>Opciones</translation>
    </message>
    <message>
        <source>*</source>
        <translation>*</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparencia</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Perfil</translation>
    </message>
    <message>
        <source>Exif/IPTC</source>
        <translation>Exif/IPTC</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>Capas</translation>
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
        <translation>Opciones</translation>
    </message>
    <message>
        <source>*</source>
        <translation>*</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Perfil</translation>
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
        <translation>Compresión</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Ninguno</translation>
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
        <translation>División</translation>
    </message>
    <message>
        <source>Whole</source>
        <translation>Completa</translation>
    </message>
    <message>
        <source>Stripped</source>
        <translation>En bandas</translation>
    </message>
    <message>
        <source>Tiled</source>
        <translation>En mosaicos</translation>
    </message>
    <message>
        <source>Rows per strip</source>
        <translation>Filas por banda</translation>
    </message>
    <message>
        <source>Tile width</source>
        <translation>Ancho de mosaico</translation>
    </message>
    <message>
        <source>Tile height</source>
        <translation>Alto de mosaico</translation>
    </message>
    <message>
        <source>Byte order</source>
        <translation>Orden de bytes</translation>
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
        <translation>Orden de píxeles</translation>
    </message>
    <message>
        <source>Interleaved (RGBRGB)</source>
        <translation>Intercalado (RGBRGB)</translation>
    </message>
    <message>
        <source>Per channel (RRGGBB)</source>
        <translation>Por canal (RRGGBB)</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Opciones</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparencia</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Perfil</translation>
    </message>
    <message>
        <source>Exif / IPTC</source>
        <translation>Exif / IPTC</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>Capas</translation>
    </message>
    <message>
        <source>JPEG Quality</source>
        <translation>Calidad JPEG</translation>
    </message>
</context>
<context>
    <name>UndoRedo</name>
    <message>
        <source>Flip State</source>
        <translation>Cambiar estado</translation>
    </message>
    <message>
        <source>Undo %1</source>
        <translation>Deshacer %1</translation>
    </message>
    <message>
        <source>Redo %1</source>
        <translation>Rehacer %1</translation>
    </message>
</context>
</TS>
