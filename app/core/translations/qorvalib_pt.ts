<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt" sourcelanguage="en">
<context>
    <name>ArtisticLayerUIClass</name>
    <message>
        <source>Background</source>
        <translation>Fundo</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacidade</translation>
    </message>
    <message>
        <source>Transition</source>
        <translation>Transição</translation>
    </message>
</context>
<context>
    <name>ColorDialog</name>
    <message>
        <source>Select Color</source>
        <translation>Selecionar cor</translation>
    </message>
</context>
<context>
    <name>CombinerUIClass</name>
    <message>
        <source>General</source>
        <translation>Geral</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Modo de mesclagem</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacidade</translation>
    </message>
    <message>
        <source>Channels</source>
        <translation>Canais</translation>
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
        <translation>Mesclar se</translation>
    </message>
    <message>
        <source>This Layer</source>
        <translation>Esta camada</translation>
    </message>
    <message>
        <source>255 / 255</source>
        <translation>255 / 255</translation>
    </message>
    <message>
        <source>Underlying Layer</source>
        <translation>Camada subjacente</translation>
    </message>
</context>
<context>
    <name>Combiners</name>
    <message>
        <source>Pass Through</source>
        <translation>Passagem</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Dissolve</source>
        <translation>Dissolver</translation>
    </message>
    <message>
        <source>Darken</source>
        <translation>Escurecer</translation>
    </message>
    <message>
        <source>Multiply</source>
        <translation>Multiplicação</translation>
    </message>
    <message>
        <source>Color Burn</source>
        <translation>Subexposição de cores</translation>
    </message>
    <message>
        <source>Lighten</source>
        <translation>Clarear</translation>
    </message>
    <message>
        <source>Screen</source>
        <translation>Tela</translation>
    </message>
    <message>
        <source>Color Dodge</source>
        <translation>Superexposição de cores</translation>
    </message>
    <message>
        <source>Linear Dodge</source>
        <translation>Superexposição linear</translation>
    </message>
    <message>
        <source>Overlay</source>
        <translation>Sobrepor</translation>
    </message>
    <message>
        <source>Soft Light</source>
        <translation>Luz suave</translation>
    </message>
    <message>
        <source>Hard Light</source>
        <translation>Luz direta</translation>
    </message>
    <message>
        <source>Difference</source>
        <translation>Diferença</translation>
    </message>
    <message>
        <source>Exclusion</source>
        <translation>Exclusão</translation>
    </message>
    <message>
        <source>Subtract</source>
        <translation>Subtrair</translation>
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
        <translation>Abrir imagem</translation>
    </message>
    <message>
        <source>HINT_LoadImage</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Abrir imagem&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;O botão abre uma imagem para processar.  Um clique direito no botão mostra a lista de arquivos recentes.&lt;br&gt;Você também pode arrastar a imagem para a área de trabalho do programa.</translation>
    </message>
    <message>
        <source>Save result image into file</source>
        <translation>Salvar imagem como</translation>
    </message>
    <message>
        <source>HINT_SaveImage</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt; Salvar imagem como &lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt; O botão abre a caixa de diálogo &lt;b&gt;Salvar como&lt;/b&gt; para salvar a imagem processada.</translation>
    </message>
    <message>
        <source>Print result image on printer</source>
        <translation>Imprimir</translation>
    </message>
    <message>
        <source>HINT_Print</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt; Imprimir &lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;O botão abre a caixa de diálogo &lt;b&gt;Imprimir&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ajuda</translation>
    </message>
    <message>
        <source>HINT_Help</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Ajuda&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Os arquivos de ajuda são copiados para o computador durante a instalação do programa.&lt;br&gt; Clique neste botão para abrir a ajuda do programa.  Atalho: &lt;b&gt;F1&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>About the program</source>
        <translation>Sobre o programa</translation>
    </message>
    <message>
        <source>HINT_Info</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Sobre o programa&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;O botão abre a janela &lt;b&gt;Sobre&lt;/b&gt; com a versão do programa, o aviso de direitos autorais e os contatos do fabricante.</translation>
    </message>
    <message>
        <source>Apply the result to the image</source>
        <translation>Aplicar</translation>
    </message>
    <message>
        <source>HINT_Apply</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Aplicar&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;O botão aplica o resultado à imagem e fecha o plug-in.</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Preferências</translation>
    </message>
    <message>
        <source>BTN_OPTION_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Preferências &lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt; O botão abre a caixa de diálogo &lt;b&gt;Preferências&lt;/b&gt; para alterar as opções do programa. </translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Executar</translation>
    </message>
    <message>
        <source>HINT_Run</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Executar &lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt; O botão inicia o processamento da imagem com as configurações atuais. &lt;br&gt; Se depois alterar outros parâmetros, clique de novo no botão para processar a imagem com as novas configurações.</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Desfazer</translation>
    </message>
    <message>
        <source>BTN_UNDO_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Desfazer&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Use o botão para desfazer a última operação. É possível desfazer várias operações seguidas.</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Refazer</translation>
    </message>
    <message>
        <source>BTN_REDO_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Refazer&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Use o botão para refazer a última operação desfeita. É possível refazer várias operações seguidas. </translation>
    </message>
    <message>
        <source>Batch processing</source>
        <translation>Processamento em lote</translation>
    </message>
    <message>
        <source>BTN_BATCH_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Processamento em lote&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;O botão abre a caixa de diálogo &lt;b&gt;Processamento em lote&lt;/b&gt; para processar automaticamente uma série de imagens.</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Compartilhar</translation>
    </message>
    <message>
        <source>BTN_SHARE_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Compartilhar&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;O botão permite publicar fotos do programa nas redes sociais.</translation>
    </message>
</context>
<context>
    <name>Effects</name>
    <message>
        <source>Color Overlay</source>
        <translation>Sobreposição de cores</translation>
    </message>
    <message>
        <source>Drop Shadow</source>
        <translation>Sombra projetada</translation>
    </message>
    <message>
        <source>Inner Shadow</source>
        <translation>Sombra interna</translation>
    </message>
    <message>
        <source>Outer Glow</source>
        <translation>Brilho externo</translation>
    </message>
    <message>
        <source>Inner Glow</source>
        <translation>Brilho interno</translation>
    </message>
    <message>
        <source>Satin</source>
        <translation>Cetim</translation>
    </message>
    <message>
        <source>Color Stroke</source>
        <translation>Traçado de cor</translation>
    </message>
    <message>
        <source>Perspective Shadow</source>
        <translation>Sombra em perspectiva</translation>
    </message>
    <message>
        <source>Emboss</source>
        <translation>Entalhe</translation>
    </message>
    <message>
        <source>Bevel</source>
        <translation>Chanfro</translation>
    </message>
    <message>
        <source>Scarf</source>
        <translation>Entalhe do traçado</translation>
    </message>
</context>
<context>
    <name>FileFormat</name>
    <message>
        <source>Image types</source>
        <translation>Tipos de imagem</translation>
    </message>
    <message>
        <source>Show Options</source>
        <translation>Mostrar opções</translation>
    </message>
    <message>
        <source>Select file to open</source>
        <translation>Selecione o arquivo a abrir</translation>
    </message>
    <message>
        <source>Select one or more files to open</source>
        <translation>Selecione os arquivos a abrir</translation>
    </message>
    <message>
        <source>Hide Options</source>
        <translation>Ocultar opções</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>Salvar como</translation>
    </message>
    <message>
        <source>Sort Ascending</source>
        <translation>Crescente</translation>
    </message>
    <message>
        <source>Sort Descending</source>
        <translation>Decrescente</translation>
    </message>
    <message>
        <source>LookIn</source>
        <translation>Na pasta:</translation>
    </message>
    <message>
        <source>Directory</source>
        <translation>Pasta</translation>
    </message>
    <message>
        <source>FileName</source>
        <translation>Nome do arquivo</translation>
    </message>
    <message>
        <source>FileType</source>
        <translation>Formato</translation>
    </message>
    <message>
        <source>AcceptSave</source>
        <translation>Salvar</translation>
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
        <translation>&amp;Renomear</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Excluir</translation>
    </message>
    <message>
        <source>Show &amp;hidden files</source>
        <translation>Mostrar arquivos &amp;ocultos</translation>
    </message>
    <message>
        <source>&amp;New Folder</source>
        <translation>&amp;Nova pasta</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Ordenar</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparência</translation>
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
        <translation>Camadas</translation>
    </message>
    <message>
        <source>Color Space</source>
        <translation>Espaço de cores</translation>
    </message>
    <message>
        <source>Bit Depth</source>
        <translation>Profundidade de bits</translation>
    </message>
    <message>
        <source>Qorva Info</source>
        <translation>Dados próprios do Larkfen (camadas de texto, estilos de camada, guias)</translation>
    </message>
    <message>
        <source>Attention! Lost data:</source>
        <translation>Atenção! Dados perdidos:</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 já existe. Deseja substituí-lo?</translation>
    </message>
    <message>
        <source>%1
File not found.
Please verify the correct file name was given.</source>
        <translation>%1
Arquivo não encontrado.
Verifique se o nome do arquivo está correto.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remover</translation>
    </message>
    <message>
        <source>Seek error!</source>
        <translation>Erro de posicionamento!</translation>
    </message>
    <message>
        <source>Damaged file!</source>
        <translation>Arquivo danificado!</translation>
    </message>
    <message>
        <source>Read error!</source>
        <translation>Erro de leitura!</translation>
    </message>
    <message>
        <source>Unsupported compression: %1</source>
        <translation>Compactação não suportada: %1</translation>
    </message>
    <message>
        <source>Unsupported color space!</source>
        <translation>Espaço de cores não suportado!</translation>
    </message>
    <message>
        <source>Can not open file</source>
        <translation>Não é possível abrir o arquivo</translation>
    </message>
    <message>
        <source>Unsupported bit depth!</source>
        <translation>Profundidade de bits não suportada!</translation>
    </message>
    <message>
        <source>Bad File Format</source>
        <translation>Formato de arquivo inválido</translation>
    </message>
    <message>
        <source>Unknown exception</source>
        <translation>Exceção desconhecida</translation>
    </message>
    <message>
        <source>Canceled by user</source>
        <translation>Cancelado pelo usuário</translation>
    </message>
    <message>
        <source>Can not create DngFileStruct!</source>
        <translation>Não é possível criar DngFileStruct!</translation>
    </message>
    <message>
        <source>File is sequential!</source>
        <translation>O arquivo é sequencial!</translation>
    </message>
    <message>
        <source>Can not create JpegFileStruct!</source>
        <translation>Não é possível criar JpegFileStruct!</translation>
    </message>
    <message>
        <source>Write error!</source>
        <translation>Erro de gravação!</translation>
    </message>
    <message>
        <source>Profile is too large!</source>
        <translation>O perfil é grande demais!</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erro</translation>
    </message>
    <message>
        <source>Gray </source>
        <translation>Tons de cinza </translation>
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
        <translation>Método de compactação do perfil desconhecido!</translation>
    </message>
    <message>
        <source>CRC error!</source>
        <translation>Erro de CRC!</translation>
    </message>
    <message>
        <source>Missing &apos;IDAT&apos; chunk!</source>
        <translation>Bloco &quot;IDAT&quot; ausente!</translation>
    </message>
    <message>
        <source>Missing &apos;IEND&apos; chunk!</source>
        <translation>Bloco &quot;IEND&quot; ausente!</translation>
    </message>
    <message>
        <source>Invalid bit depth!</source>
        <translation>Profundidade de bits inválida!</translation>
    </message>
    <message>
        <source>Image width is zero!</source>
        <translation>A largura da imagem é zero!</translation>
    </message>
    <message>
        <source>Image height is zero!</source>
        <translation>A altura da imagem é zero!</translation>
    </message>
    <message>
        <source>Invalid color type!</source>
        <translation>Tipo de cor inválido!</translation>
    </message>
    <message>
        <source>Unknown compression method!</source>
        <translation>Método de compactação desconhecido!</translation>
    </message>
    <message>
        <source>Unknown filter method!</source>
        <translation>Método de filtro desconhecido!</translation>
    </message>
    <message>
        <source>Unknown interlace method!</source>
        <translation>Método de entrelaçamento desconhecido!</translation>
    </message>
    <message>
        <source>Invalid palette size!</source>
        <translation>Tamanho de paleta inválido!</translation>
    </message>
    <message>
        <source>Read Error</source>
        <translation>Erro de leitura</translation>
    </message>
    <message>
        <source>Can not create PsdFileStruct!</source>
        <translation>Não é possível criar PsdFileStruct!</translation>
    </message>
    <message>
        <source>Bad TIFF tag!</source>
        <translation>Tag TIFF inválida!</translation>
    </message>
    <message>
        <source>Can not create CrwFileStruct!</source>
        <translation>Não é possível criar CrwFileStruct!</translation>
    </message>
    <message>
        <source>Can not create Cr2FileStruct!</source>
        <translation>Não é possível criar Cr2FileStruct!</translation>
    </message>
    <message>
        <source>Can not create KdcFileStruct!</source>
        <translation>Não é possível criar KdcFileStruct!</translation>
    </message>
    <message>
        <source>Can not create MosFileStruct!</source>
        <translation>Não é possível criar MosFileStruct!</translation>
    </message>
    <message>
        <source>Bad tag!</source>
        <translation>Tag inválida!</translation>
    </message>
    <message>
        <source>Can not create RafFileStruct!</source>
        <translation>Não é possível criar RafFileStruct!</translation>
    </message>
    <message>
        <source>Unsupported camera raw format</source>
        <translation>Formato raw de câmera não suportado</translation>
    </message>
    <message>
        <source>Can not create Rw2FileStruct!</source>
        <translation>Não é possível criar Rw2FileStruct!</translation>
    </message>
    <message>
        <source>Can not create SrwFileStruct!</source>
        <translation>Não é possível criar SrwFileStruct!</translation>
    </message>
    <message>
        <source>Unsupported operation</source>
        <translation>Operação não suportada</translation>
    </message>
    <message>
        <source>Can not create TiffFileStruct!</source>
        <translation>Não é possível criar TiffFileStruct!</translation>
    </message>
    <message>
        <source>The file is damaged: only part of the image could be read, the rest is left empty.</source>
        <translation>O arquivo está danificado: só foi possível ler parte da imagem; o restante fica vazio.</translation>
    </message>
    <message>
        <source>The primaries and white point of the file are not a colour space: the image is shown in the standard colours.</source>
        <translation>As primárias e o ponto branco do arquivo não formam um espaço de cores: a imagem é exibida nas cores padrão.</translation>
    </message>
    <message>
        <source>The file is damaged: its layers are whole, but the merged image stored after them is missing.</source>
        <translation>O arquivo está danificado: as camadas estão inteiras, mas falta a imagem mesclada gravada depois delas.</translation>
    </message>
    <message>
        <source>Pages of another size than the image were not opened: %1</source>
        <translation>As páginas de tamanho diferente do da imagem não foram abertas: %1</translation>
    </message>
    <message>
        <source>Pages past the most one file may open were not opened: %1</source>
        <translation>As páginas além do que um arquivo pode abrir não foram abertas: %1</translation>
    </message>
    <message>
        <source>The picture is too large to open!</source>
        <translation>A imagem é grande demais para ser aberta!</translation>
    </message>
    <message>
        <source>XMP packets that could not be read were left out: %1.</source>
        <translation>Pacotes XMP que não puderam ser lidos foram omitidos: %1.</translation>
    </message>
    <message>
        <source>Comments past the first %1 were left out: %2.</source>
        <translation>Comentários além dos primeiros %1 foram omitidos: %2.</translation>
    </message>
    <message>
        <source>Camera maker&apos;s notes</source>
        <translation>Notas do fabricante da câmera</translation>
    </message>
    <message>
        <source>Unsupported EXIF tags</source>
        <translation>Tags EXIF não suportadas</translation>
    </message>
    <message>
        <source>Unsupported EXIF tags (%1)</source>
        <translation>Tags EXIF não suportadas (%1)</translation>
    </message>
    <message>
        <source>%1 and %2 more</source>
        <translation>%1 e mais %2</translation>
    </message>
    <message>
        <source>XMP data</source>
        <translation>Dados XMP</translation>
    </message>
    <message>
        <source>EXIF values too long for the file</source>
        <translation>Valores EXIF longos demais para o arquivo</translation>
    </message>
    <message>
        <source>Parts of the file</source>
        <translation>Partes do arquivo</translation>
    </message>
    <message>
        <source>Parts of the file (%1)</source>
        <translation>Partes do arquivo (%1)</translation>
    </message>
    <message>
        <source>motion photo video</source>
        <translation>vídeo da foto em movimento</translation>
    </message>
    <message>
        <source>web export segment</source>
        <translation>segmento de exportação web</translation>
    </message>
    <message>
        <source>HDR gain map</source>
        <translation>mapa de ganho HDR</translation>
    </message>
    <message>
        <source>further images</source>
        <translation>outras imagens</translation>
    </message>
    <message>
        <source>phone maker&apos;s trailer</source>
        <translation>dados finais do fabricante do telefone</translation>
    </message>
    <message>
        <source>data after the picture</source>
        <translation>dados após a imagem</translation>
    </message>
    <message>
        <source>metadata of the other pages</source>
        <translation>metadados das outras páginas</translation>
    </message>
    <message>
        <source>metadata of the sub-images</source>
        <translation>metadados das subimagens</translation>
    </message>
    <message>
        <source>version info</source>
        <translation>informações de versão</translation>
    </message>
    <message>
        <source>JPEG quality</source>
        <translation>qualidade JPEG</translation>
    </message>
    <message>
        <source>layer ID seed</source>
        <translation>valor inicial dos IDs de camada</translation>
    </message>
    <message>
        <source>print settings</source>
        <translation>configurações de impressão</translation>
    </message>
    <message>
        <source>guides</source>
        <translation>guias</translation>
    </message>
    <message>
        <source>global light angle</source>
        <translation>ângulo da luz global</translation>
    </message>
    <message>
        <source>pixel aspect ratio</source>
        <translation>proporção do pixel</translation>
    </message>
    <message>
        <source>slices</source>
        <translation>fatias</translation>
    </message>
    <message>
        <source>paths</source>
        <translation>demarcadores</translation>
    </message>
    <message>
        <source>copyright flag</source>
        <translation>indicador de copyright</translation>
    </message>
    <message>
        <source>other image resources</source>
        <translation>outros recursos de imagem</translation>
    </message>
    <message>
        <source>unreadable value %1</source>
        <translation>valor ilegível %1</translation>
    </message>
    <message>
        <source>The file &apos;%1&apos; was not found. It may have been moved, renamed or deleted.</source>
        <translation>O arquivo &quot;%1&quot; não foi encontrado. Ele pode ter sido movido, renomeado ou excluído.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is a folder, not a picture file.</source>
        <translation>&quot;%1&quot; é uma pasta, não um arquivo de imagem.</translation>
    </message>
    <message>
        <source>You are not allowed to read the file &apos;%1&apos;.</source>
        <translation>Você não tem permissão para ler o arquivo &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>The file &apos;%1&apos; is empty (0 bytes), so there is no picture in it. It may have been copied or downloaded incompletely.</source>
        <translation>O arquivo &quot;%1&quot; está vazio (0 bytes), portanto não contém nenhuma imagem. Ele pode não ter sido copiado ou baixado por completo.</translation>
    </message>
    <message>
        <source>The file &apos;%1&apos; is not a picture in a format this program can open, or it is damaged. Its name may not match what it contains.</source>
        <translation>O arquivo &quot;%1&quot; não é uma imagem em um formato que este programa possa abrir, ou está danificado. O nome dele pode não corresponder ao conteúdo.</translation>
    </message>
    <message>
        <source>The file &apos;%1&apos; could not be opened.</source>
        <translation>Não foi possível abrir o arquivo &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is a file, not a folder, so &apos;%2&apos; cannot be saved there. Choose another folder.</source>
        <translation>&quot;%1&quot; é um arquivo, não uma pasta, então &quot;%2&quot; não pode ser salvo lá. Escolha outra pasta.</translation>
    </message>
    <message>
        <source>The folder &apos;%1&apos; does not exist, so &apos;%2&apos; cannot be saved there. Choose another folder.</source>
        <translation>A pasta &quot;%1&quot; não existe, então &quot;%2&quot; não pode ser salvo lá. Escolha outra pasta.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is a folder. Choose another name for the picture.</source>
        <translation>&quot;%1&quot; é uma pasta. Escolha outro nome para a imagem.</translation>
    </message>
    <message>
        <source>The folder &apos;%1&apos; is on a disk that can only be read, so &apos;%2&apos; cannot be saved there. Choose another folder.</source>
        <translation>A pasta &quot;%1&quot; está em um disco somente leitura, então &quot;%2&quot; não pode ser salvo lá. Escolha outra pasta.</translation>
    </message>
    <message>
        <source>You are not allowed to write in the folder &apos;%1&apos;, so &apos;%2&apos; cannot be saved there. Choose another folder, such as one in your home folder.</source>
        <translation>Você não tem permissão para gravar na pasta &quot;%1&quot;, então &quot;%2&quot; não pode ser salvo lá. Escolha outra pasta, por exemplo uma na sua pasta pessoal.</translation>
    </message>
    <message>
        <source>There is no room left on the disk of the folder &apos;%1&apos; for &apos;%2&apos;. Make room or choose another disk.</source>
        <translation>Não há mais espaço no disco da pasta &quot;%1&quot; para &quot;%2&quot;. Libere espaço ou escolha outro disco.</translation>
    </message>
    <message>
        <source>&apos;%2&apos; could not be saved in the folder &apos;%1&apos;. Check that you may write there and that the disk has room, or choose another folder.</source>
        <translation>Não foi possível salvar &quot;%2&quot; na pasta &quot;%1&quot;. Verifique se você pode gravar lá e se o disco tem espaço, ou escolha outra pasta.</translation>
    </message>
    <message>
        <source>The picture was not saved: the folder chosen is a file.</source>
        <translation>A imagem não foi salva: a pasta escolhida é um arquivo.</translation>
    </message>
    <message>
        <source>The picture was not saved: its folder does not exist.</source>
        <translation>A imagem não foi salva: a pasta dela não existe.</translation>
    </message>
    <message>
        <source>The picture was not saved: a folder has its name.</source>
        <translation>A imagem não foi salva: uma pasta tem o nome dela.</translation>
    </message>
    <message>
        <source>The picture was not saved: the disk can only be read.</source>
        <translation>A imagem não foi salva: o disco é somente leitura.</translation>
    </message>
    <message>
        <source>The picture was not saved: you may not write in its folder.</source>
        <translation>A imagem não foi salva: você não tem permissão para gravar na pasta dela.</translation>
    </message>
    <message>
        <source>The picture was not saved: the disk is full.</source>
        <translation>A imagem não foi salva: o disco está cheio.</translation>
    </message>
    <message>
        <source>The picture was not saved.</source>
        <translation>A imagem não foi salva.</translation>
    </message>
    <message>
        <source>Comments</source>
        <translation>Comentários</translation>
    </message>
    <message>
        <source>Too many tags in a TIFF directory!</source>
        <translation>Tags demais em um diretório TIFF!</translation>
    </message>
</context>
<context>
    <name>ImageWindow</name>
    <message>
        <source>After</source>
        <translation>Depois</translation>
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
        <translation>Ir para a página do %1</translation>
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
        <translation>Nova pasta</translation>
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
        <translation>Ajustar imagem</translation>
    </message>
    <message>
        <source>NAVIGATOR_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Navegador&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt; Aqui você navega pela imagem e muda a sua escala. O quadro mostra a parte da imagem visível agora na janela da imagem.  Arraste o quadro para ver outras partes. Use o controle deslizante ou os botões &lt;b&gt;+&lt;/b&gt; e &lt;b&gt;-&lt;/b&gt; para mudar a escala. O menu suspenso oferece os fatores mais usados.</translation>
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
        <translation>Reduzir</translation>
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
Envie o arquivo de log &quot;QORVA.log&quot; por e-mail para %1.
</translation>
    </message>
    <message>
        <source>No graphic 3d accelerator has been found.
</source>
        <translation>Nenhum acelerador gráfico 3D foi encontrado.
</translation>
    </message>
    <message>
        <source>Can&apos;t initialize hardware accelerator:
</source>
        <translation>Não é possível inicializar o acelerador de hardware:
</translation>
    </message>
    <message>
        <source>Videocard &lt;%1&gt; not supported required caps:
</source>
        <translation>A placa de vídeo &lt;%1&gt; não tem os recursos necessários:
</translation>
    </message>
    <message>
        <source> Too small texture size: %1x%1
</source>
        <translation> Tamanho de textura pequeno demais: %1x%1
</translation>
    </message>
    <message>
        <source> Not enough blend stages: %1
</source>
        <translation> Estágios de mesclagem insuficientes: %1
</translation>
    </message>
    <message>
        <source> Not supported texture format: %1
</source>
        <translation> Formato de textura não suportado: %1
</translation>
    </message>
</context>
<context>
    <name>QorvaFileDialogClass</name>
    <message>
        <source>Back</source>
        <translation>Voltar</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Avançar</translation>
    </message>
    <message>
        <source>Parent Directory</source>
        <translation>Subir um nível</translation>
    </message>
    <message>
        <source>Create New Folder</source>
        <translation>Nova pasta</translation>
    </message>
    <message>
        <source>List View</source>
        <translation>Lista</translation>
    </message>
    <message>
        <source>Detail View</source>
        <translation>Detalhes</translation>
    </message>
    <message>
        <source>Thumbnails View</source>
        <translation>Miniaturas</translation>
    </message>
    <message>
        <source>Show options</source>
        <translation>Mostrar opções</translation>
    </message>
</context>
<context>
    <name>QorvaFileSystemModel</name>
    <message>
        <source>Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamanho</translation>
    </message>
    <message>
        <source>Kind</source>
        <comment>Match OS X Finder</comment>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Date Modified</source>
        <translation>Data de modificação</translation>
    </message>
    <message>
        <source>Image Properties</source>
        <translation>Propriedades da imagem</translation>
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
        <translation>Atenção</translation>
    </message>
    <message>
        <source>&amp;Don&apos;t save</source>
        <translation>&amp;Não salvar</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Salvar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>&amp;Cancelar</translation>
    </message>
    <message>
        <source>Do you want to save the changes?</source>
        <translation>Deseja salvar as alterações?</translation>
    </message>
    <message>
        <source>Do you want to save the changes to %1?</source>
        <translation>Deseja salvar as alterações em %1?</translation>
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
        <translation>Polegadas</translation>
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
        <translation>Pontos</translation>
    </message>
    <message>
        <source>Picas</source>
        <translation>Paicas</translation>
    </message>
    <message>
        <source>Percent</source>
        <translation>Porcentagem</translation>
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
        <translation>Opções</translation>
    </message>
    <message>
        <source>*</source>
        <translation>*</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparência</translation>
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
        <translation>Inverter a ordem das linhas</translation>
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
        <translation>Opções</translation>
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
        <translation>Qualidade</translation>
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
        <translation>Opções</translation>
    </message>
    <message>
        <source>*</source>
        <translation>*</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparência</translation>
    </message>
    <message>
        <source>Interlaced</source>
        <translation>Entrelaçado</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Perfil</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Resolução</translation>
    </message>
    <message>
        <source>Compression</source>
        <translation>Compactação</translation>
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
        <translation>Opções</translation>
    </message>
    <message>
        <source>*</source>
        <translation>*</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparência</translation>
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
        <translation>Camadas</translation>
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
        <translation>Opções</translation>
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
        <translation>Compactação</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Nenhuma</translation>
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
        <translation>Divisão</translation>
    </message>
    <message>
        <source>Whole</source>
        <translation>Inteira</translation>
    </message>
    <message>
        <source>Stripped</source>
        <translation>Em faixas</translation>
    </message>
    <message>
        <source>Tiled</source>
        <translation>Em blocos</translation>
    </message>
    <message>
        <source>Rows per strip</source>
        <translation>Linhas por faixa</translation>
    </message>
    <message>
        <source>Tile width</source>
        <translation>Largura do bloco</translation>
    </message>
    <message>
        <source>Tile height</source>
        <translation>Altura do bloco</translation>
    </message>
    <message>
        <source>Byte order</source>
        <translation>Ordem dos bytes</translation>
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
        <translation>Ordem dos pixels</translation>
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
        <translation>Opções</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparência</translation>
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
        <translation>Camadas</translation>
    </message>
    <message>
        <source>JPEG Quality</source>
        <translation>Qualidade JPEG</translation>
    </message>
</context>
<context>
    <name>UndoRedo</name>
    <message>
        <source>Flip State</source>
        <translation>Alternar estado</translation>
    </message>
    <message>
        <source>Undo %1</source>
        <translation>Desfazer %1</translation>
    </message>
    <message>
        <source>Redo %1</source>
        <translation>Refazer %1</translation>
    </message>
</context>
</TS>
