<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt" sourcelanguage="en">
<context>
    <name>BatchProgressUIClass</name>
    <message>
        <source>Preparing...</source>
        <translation>Preparando...</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Atenção</translation>
    </message>
    <message>
        <source>Process will be canceled, you are assured ?</source>
        <translation>Interromper o processamento da imagem?</translation>
    </message>
    <message>
        <source>Process is canceled, wait for end...</source>
        <translation>O processo está sendo cancelado. Aguarde.</translation>
    </message>
    <message>
        <source>Batch processing</source>
        <translation>Processamento em lote</translation>
    </message>
    <message>
        <source>Processed 3 of 10</source>
        <translation>3 de 10 processadas</translation>
    </message>
    <message>
        <source>Time remain:</source>
        <translation>Tempo restante:</translation>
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
        <translation>Processamento em lote</translation>
    </message>
    <message>
        <source>Source Folder</source>
        <translation>Pasta de origem</translation>
    </message>
    <message>
        <source>Target Folder</source>
        <translation>Pasta de destino</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Salvar como</translation>
    </message>
    <message>
        <source>Recursive scanning of folders</source>
        <translation>Incluir todas as subpastas</translation>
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
        <translation>JPEG, qualidade máxima</translation>
    </message>
    <message>
        <source>JPEG, High Quality</source>
        <translation>JPEG, qualidade alta</translation>
    </message>
    <message>
        <source>JPEG, Medium Quality</source>
        <translation>JPEG, qualidade média</translation>
    </message>
    <message>
        <source>TIFF, Original Bit Depth</source>
        <translation>TIFF, profundidade original</translation>
    </message>
    <message>
        <source>PNG, Original Bit Depth</source>
        <translation>PNG, profundidade original</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Atenção</translation>
    </message>
    <message>
        <source>Invalid source folder name</source>
        <translation>Nome da pasta de origem inválido.</translation>
    </message>
    <message>
        <source>Invalid target folder name</source>
        <translation>Nome da pasta de destino inválido.</translation>
    </message>
</context>
<context>
    <name>Batching</name>
    <message>
        <source>Time remain</source>
        <translation>Tempo restante</translation>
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
        <translation>dia(s)</translation>
    </message>
    <message>
        <source>Invalid source folder name</source>
        <translation>Nome da pasta de origem inválido.</translation>
    </message>
    <message>
        <source>Invalid target folder name</source>
        <translation>Nome da pasta de destino inválido.</translation>
    </message>
    <message>
        <source>Scanning of folders</source>
        <translation>Examinando pastas</translation>
    </message>
    <message>
        <source>There are no files of supported types</source>
        <translation>Não há arquivos de tipos suportados.</translation>
    </message>
    <message>
        <source>Cannot create folder</source>
        <translation>Não é possível criar a pasta</translation>
    </message>
    <message>
        <source>Processing %1 of %2</source>
        <translation>Processando %1 de %2</translation>
    </message>
    <message>
        <source>Target file is a source file</source>
        <translation>O arquivo de destino é um arquivo de origem</translation>
    </message>
    <message>
        <source>%1 and %2 more</source>
        <translation>%1 e mais %2</translation>
    </message>
    <message>
        <source>Processed %1 of %2 files.</source>
        <translation>%1 de %2 arquivos processados.</translation>
    </message>
    <message>
        <source>Processed %1 of %2 files: %3</source>
        <translation>%1 de %2 arquivos processados: %3</translation>
    </message>
    <message>
        <source>Not processed: %1</source>
        <translation>Não processados: %1</translation>
    </message>
    <message>
        <source>Skipped because %1, before them in their folder, could not be read: %2</source>
        <translation>Ignorados porque não foi possível ler %1, anterior a eles na mesma pasta: %2</translation>
    </message>
    <message>
        <source>Skipped because %1, before them in their folder, could not be processed: %2</source>
        <translation>Ignorados porque não foi possível processar %1, anterior a eles na mesma pasta: %2</translation>
    </message>
    <message>
        <source>Skipped because %1, before them in their folder, could not be saved: %2</source>
        <translation>Ignorados porque não foi possível salvar %1, anterior a eles na mesma pasta: %2</translation>
    </message>
    <message>
        <source>&apos;%1&apos;</source>
        <translation>&quot;%1&quot;</translation>
    </message>
</context>
<context>
    <name>Brushes</name>
    <message>
        <source>Restore data not defined or not valid.</source>
        <translation>Dados de restauração ausentes ou inválidos.</translation>
    </message>
    <message>
        <source>Restore data have different color mode.</source>
        <translation>Os dados de restauração têm outro modo de cor.</translation>
    </message>
    <message>
        <source>Restore data have different bit depth.</source>
        <translation>Os dados de restauração têm outra profundidade de bits.</translation>
    </message>
    <message>
        <source>Select an image source: hold down the Option-key and then click on the area.</source>
        <translation>Escolha uma origem: mantenha a tecla Alt ou Ctrl pressionada e clique na área.</translation>
    </message>
</context>
<context>
    <name>ColorOverlayUIClass</name>
    <message>
        <source>Blend Mode</source>
        <translation>Modo de mesclagem</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacidade</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Cor atual&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Escolha uma cor com um clique esquerdo no quadrado da caixa de diálogo, na paleta de cores, ou use o conta-gotas para tirá-la da imagem.</translation>
    </message>
    <message>
        <source>Color Overlay</source>
        <translation>Sobreposição de cores</translation>
    </message>
</context>
<context>
    <name>ColorStrokeUIClass</name>
    <message>
        <source>Color Stroke</source>
        <translation>Traçado de cor</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Modo de mesclagem</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Cor&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Clique no quadrado de cor para abrir a caixa de diálogo Selecionar cor.</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacidade</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamanho</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>Suavizar</translation>
    </message>
    <message>
        <source>Border</source>
        <translation>Borda</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Posição</translation>
    </message>
    <message>
        <source>Inner</source>
        <translation>Dentro</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>Centro</translation>
    </message>
    <message>
        <source>Outer</source>
        <translation>Fora</translation>
    </message>
</context>
<context>
    <name>Document</name>
    <message>
        <source> Delete the group &apos;%1&apos; and its contents or delete only the group ?</source>
        <translation> Excluir o grupo &quot;%1&quot; com o seu conteúdo ou apenas o grupo?</translation>
    </message>
    <message>
        <source>Group and Contents</source>
        <translation>Grupo e conteúdo</translation>
    </message>
    <message>
        <source>Group Only</source>
        <translation>Só o grupo</translation>
    </message>
    <message>
        <source>Checkpoint %1</source>
        <translation>Ponto de controle %1</translation>
    </message>
</context>
<context>
    <name>DocumentFilters</name>
    <message>
        <source>Not applicable to the mask</source>
        <translation>Não aplicável à máscara</translation>
    </message>
    <message>
        <source>Not applicable to current channel set</source>
        <translation>Não aplicável ao conjunto de canais atual</translation>
    </message>
    <message>
        <source>Work Space not defined</source>
        <translation>Área de trabalho não definida</translation>
    </message>
    <message>
        <source>Work Space in transaction</source>
        <translation>Área de trabalho em transação</translation>
    </message>
    <message>
        <source>HINT_Larkfen</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Larkfen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Remove arranhões, poeira, manchas e objetos indesejados: marque-os com as ferramentas de seleção e clique em &lt;b&gt;Executar&lt;/b&gt;; as áreas marcadas são reconstruídas a partir da textura ao redor.</translation>
    </message>
</context>
<context>
    <name>DocumentTools</name>
    <message>
        <source>HINT_CloneStamp</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Carimbo&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;A ferramenta clona uma parte da imagem mantendo as cores, as sombras, as texturas, a iluminação e as demais características da parte clonada. Pressione &lt;b&gt;S&lt;/b&gt; para acessá-la rapidamente. &lt;br&gt;Para definir a origem, mantenha pressionada a tecla &lt;b&gt;Alt&lt;/b&gt; ou &lt;b&gt;Ctrl&lt;/b&gt; e clique com o botão esquerdo na área a clonar.  </translation>
    </message>
    <message>
        <source>HINT_VariselBrush</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Pincel Varisel&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;A ferramenta copia um fragmento da imagem adaptando o clone às cores, ao tom, à textura etc. do novo fundo. Pressione &lt;b&gt;H&lt;/b&gt; para acessá-la rapidamente. &lt;br&gt;Para definir a origem, mantenha pressionada a tecla &lt;b&gt;Alt&lt;/b&gt; ou &lt;b&gt;Ctrl&lt;/b&gt; e clique com o botão esquerdo na área a clonar. </translation>
    </message>
    <message>
        <source>HINT_HandTool</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Mão&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Rola a parte visível da imagem na janela. Coloque o cursor sobre a imagem, pressione o botão esquerdo e, mantendo-o pressionado, mova a imagem.&lt;br&gt;Você também pode manter a barra de espaço pressionada e arrastar a imagem com o botão esquerdo.</translation>
    </message>
    <message>
        <source>HINT_ZoomTool</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Zoom&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;A ferramenta muda a escala da imagem. Para ampliar, clique na imagem; para reduzir, clique com &lt;b&gt;Alt&lt;/b&gt; ou &lt;b&gt;Ctrl&lt;/b&gt; pressionada. &lt;br&gt;  Atalhos: &lt;b&gt;Z&lt;/b&gt; para acessar a ferramenta rapidamente; também &quot;&lt;b&gt;+&lt;/b&gt;&quot; para ampliar e &quot;&lt;b&gt;-&lt;/b&gt;&quot; para reduzir.</translation>
    </message>
</context>
<context>
    <name>DropShadowUIClass</name>
    <message>
        <source>Blend Mode</source>
        <translation>Modo de mesclagem</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacidade</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Cor&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Clique no quadrado de cor para abrir a caixa de diálogo Selecionar cor.</translation>
    </message>
    <message>
        <source>Drop Shadow</source>
        <translation>Sombra projetada</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Distância</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Rotação</translation>
    </message>
    <message>
        <source>Spread</source>
        <translation>Espalhamento</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamanho</translation>
    </message>
</context>
<context>
    <name>EmbossUIClass</name>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Cor&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Clique no quadrado de cor para abrir a caixa de diálogo Selecionar cor.</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Modo de mesclagem</translation>
    </message>
    <message>
        <source>Shadow Opacity</source>
        <translation>Opacidade das sombras</translation>
    </message>
    <message>
        <source>Highlight Opacity</source>
        <translation>Opacidade dos realces</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>Suavizar</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamanho</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Rotação</translation>
    </message>
    <message>
        <source>Altitude</source>
        <translation>Altitude</translation>
    </message>
    <message>
        <source>Depth</source>
        <translation>Profundidade</translation>
    </message>
    <message>
        <source>Border</source>
        <translation>Borda</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Posição</translation>
    </message>
    <message>
        <source>Emboss</source>
        <translation>Entalhe</translation>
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
        <translation>Parar</translation>
    </message>
</context>
<context>
    <name>FileFormat</name>
    <message>
        <source>Damaged file!</source>
        <translation>Arquivo danificado!</translation>
    </message>
</context>
<context>
    <name>HelpPage</name>
    <message>
        <source>Help</source>
        <translation>Ajuda</translation>
    </message>
    <message>
        <source>No web browser could be started. The help page is at %1</source>
        <translation>Não foi possível iniciar um navegador web. A página de ajuda está em %1</translation>
    </message>
    <message>
        <source>The help page is not installed.</source>
        <translation>A página de ajuda não está instalada.</translation>
    </message>
    <message>
        <source>Web page</source>
        <translation>Página da web</translation>
    </message>
    <message>
        <source>No web browser could be started to show the page. Copy its address into a web browser:
%1</source>
        <translation>Não foi possível iniciar um navegador web para mostrar a página. Copie o endereço dela para um navegador web:
%1</translation>
    </message>
</context>
<context>
    <name>InnerGlowUIClass</name>
    <message>
        <source>Blend Mode</source>
        <translation>Modo de mesclagem</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacidade</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Cor&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Clique no quadrado de cor para abrir a caixa de diálogo Selecionar cor.</translation>
    </message>
    <message>
        <source>Inner Glow</source>
        <translation>Brilho interno</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Intervalo</translation>
    </message>
    <message>
        <source>Choke</source>
        <translation>Obstrução</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamanho</translation>
    </message>
</context>
<context>
    <name>InnerShadowUIClass</name>
    <message>
        <source>Blend Mode</source>
        <translation>Modo de mesclagem</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacidade</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Cor&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Clique no quadrado de cor para abrir a caixa de diálogo Selecionar cor.</translation>
    </message>
    <message>
        <source>Inner Shadow</source>
        <translation>Sombra interna</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Distância</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Rotação</translation>
    </message>
    <message>
        <source>Choke</source>
        <translation>Obstrução</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamanho</translation>
    </message>
</context>
<context>
    <name>Larkfen</name>
    <message>
        <source>Strokes</source>
        <translation>Seleção</translation>
    </message>
    <message>
        <source>Import Strokes</source>
        <translation>Carregar seleção</translation>
    </message>
    <message>
        <source>Invalid mask file name</source>
        <translation>Escolha um arquivo com uma seleção!</translation>
    </message>
    <message>
        <source>Export Strokes</source>
        <translation>Salvar seleção</translation>
    </message>
    <message>
        <source>Can not find a suitable patch, the boundary is blocked by a forbidden stroke</source>
        <translation>Nenhum remendo adequado encontrado: a borda está bloqueada por um traço de exclusão</translation>
    </message>
    <message>
        <source>No selection, please check the area for retouching</source>
        <translation>Nenhuma seleção, verifique a área a retocar</translation>
    </message>
    <message>
        <source>Free area is too small, please reduce the checks or protects</source>
        <translation>A área livre é pequena demais, reduza os traços de seleção ou de exclusão</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>Parâmetros</translation>
    </message>
    <message>
        <source>Sample Size</source>
        <translation>Tamanho da amostra</translation>
    </message>
    <message>
        <source>HINT_filterSampleSize</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Tamanho da amostra&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;O tamanho dos fragmentos de amostra usados na restauração. Valores altos preservam melhor a textura do fundo, mas os detalhes ficam mais grosseiros.</translation>
    </message>
    <message>
        <source>Sample Number</source>
        <translation>Número de amostras</translation>
    </message>
    <message>
        <source>HINT_filterSampleNumber</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Número de amostras&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;O número de fragmentos de amostra tirados ao acaso das áreas vizinhas e usados na reconstrução. Valores altos reconstroem melhor a textura do fundo, mas o processamento demora mais.</translation>
    </message>
    <message>
        <source>Search Radius</source>
        <translation>Raio de busca</translation>
    </message>
    <message>
        <source>HINT_filterSearchRadius</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Raio de busca&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;O tamanho da área onde são procurados os fragmentos de amostra para a reconstrução. Quanto maior o valor, mais demorada a reconstrução. Com um raio grande demais podem ser escolhidos fragmentos de partes distantes da imagem, inadequados para a reconstrução.</translation>
    </message>
    <message>
        <source>Smoothing</source>
        <translation>Suavização</translation>
    </message>
    <message>
        <source>HINT_filterSmoothing</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Suavização&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Este modo suaviza a transição entre as bordas dos fragmentos. Ajuda quando as bordas são parecidas na textura, mas não na cor. Com a caixa desmarcada não há alinhamento.</translation>
    </message>
    <message>
        <source>Fast Processing</source>
        <translation>Processamento rápido</translation>
    </message>
    <message>
        <source>HINT_filterFastProcessing</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt; Processamento rápido &lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Neste modo o processamento fica mais rápido porque a imagem original é simplificada. Isso é útil na maioria dos casos e permite obter rapidamente um bom resultado.</translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation>Padrão</translation>
    </message>
    <message>
        <source>HINT_btnDefaults</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt; Padrão &lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Clique no botão para voltar às configurações padrão. </translation>
    </message>
    <message>
        <source>Tool Options</source>
        <translation>Opções da ferramenta</translation>
    </message>
    <message>
        <source>Tool Size</source>
        <translation>Tamanho da ferramenta</translation>
    </message>
    <message>
        <source>HINT_toolPenSize</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Tamanho da ferramenta&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Altera o diâmetro do pincel. </translation>
    </message>
    <message>
        <source>Hardness</source>
        <translation>Dureza</translation>
    </message>
    <message>
        <source>HINT_toolPenHardness</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Dureza&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;O grau de desfoque das bordas do fragmento. Quanto maior o valor, menos a borda do fragmento se mistura com o fundo. </translation>
    </message>
    <message>
        <source>Aligned</source>
        <translation>Alinhado</translation>
    </message>
    <message>
        <source>HINT_toolAligned</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Alinhado&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Com a caixa marcada, é criado um único clone com as informações em torno da origem escolhida: cada vez que o botão esquerdo do mouse é pressionado, o clone é tirado da área correspondente. &lt;br&gt;Com a caixa desmarcada, cada vez que o botão é solto o cursor volta à mesma área de origem.</translation>
    </message>
    <message>
        <source>Horizontal Flip</source>
        <translation>Espelhar na horizontal</translation>
    </message>
    <message>
        <source>HINT_toolFlipHoriz</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Espelhar na horizontal&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Com a caixa marcada, o clone é espelhado no eixo vertical, ou seja, os lados esquerdo e direito são trocados. </translation>
    </message>
    <message>
        <source>Vertical Flip</source>
        <translation>Espelhar na vertical</translation>
    </message>
    <message>
        <source>HINT_toolFlipVert</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Espelhar na vertical&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Com a caixa marcada, o clone fica de cabeça para baixo. </translation>
    </message>
    <message>
        <source>Data Scale</source>
        <translation>Escala</translation>
    </message>
    <message>
        <source>HINT_toolPenScale</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt; Escala &lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt; O tamanho do clone em relação ao fragmento original. </translation>
    </message>
    <message>
        <source>Keep Selection Area</source>
        <translation>Proteger seleção</translation>
    </message>
    <message>
        <source>HINT_toolKeepSelection</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt; Proteger seleção &lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Com a opção ativada, a &lt;b&gt;Ferramenta de exclusão&lt;/b&gt; não pode pintar nas áreas selecionadas. </translation>
    </message>
    <message>
        <source>Keep Exclusion Area</source>
        <translation>Proteger área de exclusão</translation>
    </message>
    <message>
        <source>HINT_toolKeepExclusion</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt; Proteger área de exclusão &lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Com a opção ativada, o &lt;b&gt;Pincel de seleção&lt;/b&gt; não pode pintar nas áreas excluídas. </translation>
    </message>
    <message>
        <source>Mode:</source>
        <translation>Modo:</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>Tolerância</translation>
    </message>
    <message>
        <source>HINT_toolWandTolerance</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Tolerância&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt; Quanto maior o valor, mais cores entram na seleção. </translation>
    </message>
    <message>
        <source>Contiguous Mode</source>
        <translation>Contíguo</translation>
    </message>
    <message>
        <source>HINT_toolWandContiguous</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Contíguo&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Com a opção ativada, só são selecionados os pixels vizinhos da mesma cor. Com ela desativada, são selecionados todos os pixels dessa cor em toda a imagem. </translation>
    </message>
    <message>
        <source>Subtract Mode</source>
        <translation>Modo de subtração</translation>
    </message>
    <message>
        <source>HINT_toolWandSubtract</source>
        <translation>HINT_toolWandSubtract</translation>
    </message>
    <message>
        <source>Bound Expansion</source>
        <translation>Expansão do contorno</translation>
    </message>
    <message>
        <source>HINT_toolWandExpansion</source>
        <translation>HINT_toolWandExpansion</translation>
    </message>
    <message>
        <source>Gradient</source>
        <translation>Gradiente</translation>
    </message>
    <message>
        <source>HINT_toolAlongGradient</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt; Gradiente &lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Com este modo ativado, as áreas entre o início e o fim da linha são restauradas de forma uniforme, com uma transição suave de uma parte da imagem para outra. Se o resultado não for o desejado, desmarque a caixa.</translation>
    </message>
    <message>
        <source>Zone of Influence</source>
        <translation>Zona de influência</translation>
    </message>
    <message>
        <source>HINT_toolAlongZone</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Zona de influência&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;A largura da área restaurada. Quanto maior o valor, mais larga a área restaurada.</translation>
    </message>
    <message>
        <source>Radius</source>
        <translation>Distância de busca</translation>
    </message>
    <message>
        <source>HINT_toolAlongRadius</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Distância de busca &lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;O tamanho da área de onde são tirados os fragmentos que restauram ao longo da linha. Um valor alto aumenta o tempo de processamento e pode captar fragmentos indesejados.</translation>
    </message>
    <message>
        <source>Patch Size</source>
        <translation>Tamanho do remendo</translation>
    </message>
    <message>
        <source>HINT_toolPatchSize</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt; Tamanho do remendo&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt; O tamanho do remendo usado na restauração. </translation>
    </message>
    <message>
        <source>Stroke Opacity</source>
        <translation>Opacidade do traço</translation>
    </message>
    <message>
        <source>HINT_StrokeOpacity</source>
        <translation>HINT_StrokeOpacity</translation>
    </message>
    <message>
        <source>erase all lines</source>
        <translation>apagar todas as linhas</translation>
    </message>
    <message>
        <source>erase only selection area</source>
        <translation>apagar só a seleção</translation>
    </message>
    <message>
        <source>erase only exclusion area</source>
        <translation>apagar só a exclusão</translation>
    </message>
</context>
<context>
    <name>LarkfenTools</name>
    <message>
        <source>Selection Brush</source>
        <translation>Pincel de seleção</translation>
    </message>
    <message>
        <source>Exclusion Tool</source>
        <translation>Ferramenta de exclusão</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Borracha</translation>
    </message>
    <message>
        <source>Selection Bucket</source>
        <translation>Balde de seleção</translation>
    </message>
    <message>
        <source>Magic Wand</source>
        <translation>Varinha mágica</translation>
    </message>
    <message>
        <source>Linear Retouch</source>
        <translation>Retoque linear</translation>
    </message>
    <message>
        <source>Local Run</source>
        <translation>Execução local</translation>
    </message>
    <message>
        <source>Patch Tool</source>
        <translation>Ferramenta Remendo</translation>
    </message>
    <message>
        <source>Spot Remover</source>
        <translation>Removedor de manchas</translation>
    </message>
    <message>
        <source>HINT_btnSelectionBrush</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Pincel de seleção&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;A ferramenta (atalho: &lt;b&gt;B&lt;/b&gt;) marca as áreas e os detalhes a retocar. A seleção é destacada em vermelho. &lt;br&gt;A transparência dos traços do pincel pode ser alterada na caixa de diálogo Preferências. </translation>
    </message>
    <message>
        <source>HINT_btnExclusionTool</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Ferramenta de exclusão&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;A ferramenta protege áreas. As partes da imagem marcadas com ela são excluídas da área usada no cálculo. Marque com ela as áreas vizinhas de uma seleção para que não sejam clonadas.</translation>
    </message>
    <message>
        <source>HINT_btnEraserTool</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Borracha&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;A ferramenta apaga traços: a área de seleção e/ou as linhas de proteção (a área de exclusão).  Atalho: &lt;b&gt;E&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>HINT_btnSelectionBucket</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Balde de seleção&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;A ferramenta preenche uma área contornada com o &lt;b&gt;Pincel de seleção&lt;/b&gt; (útil para selecionar áreas grandes). </translation>
    </message>
    <message>
        <source>HINT_btnMagicWand</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Varinha mágica&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;A ferramenta seleciona todos os pixels da mesma cor. Quanto maior a &lt;b&gt;Tolerância&lt;/b&gt;, mais cores entram na seleção.</translation>
    </message>
    <message>
        <source>HINT_btnLinearRetouch</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Retoque linear&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;A ferramenta restaura o fundo numa direção dada: por exemplo, para alinhar a junção de duas áreas ou preservar as bordas suaves de um objeto. Trace linhas o mais longas possível, até dentro da zona vermelha ou atravessando-a.</translation>
    </message>
    <message>
        <source>HINT_btnLocalRun</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Execução local&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;A ferramenta processa separadamente as áreas selecionadas da imagem. O processamento começa com um clique numa seleção. Assim você pode se concentrar em cada seleção e ajustar os parâmetros para restaurá-la melhor.  Atalho: &lt;b&gt;L&lt;/b&gt;.&lt;br&gt; Para processar &lt;b&gt;todas as seleções&lt;/b&gt; da imagem de uma vez, clique no botão &lt;b&gt;Executar&lt;/b&gt; do painel superior.</translation>
    </message>
    <message>
        <source>HINT_btnPatchTool</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Remendo&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;A ferramenta restaura copiando fragmentos quadrados parecidos de outras partes da imagem. Para aplicar um remendo, leve o cursor a uma área adequada, mantenha o botão esquerdo pressionado e arraste o clone até a área vermelha.</translation>
    </message>
    <message>
        <source>HINT_btnSpotRemover</source>
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Removedor de manchas&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;A ferramenta remove pequenas imperfeições da imagem: manchas, poeira etc. Também serve para retocar retratos, pois &quot;cura&quot; problemas da pele. Basta clicar no defeito com a ferramenta.</translation>
    </message>
</context>
<context>
    <name>LrkBatchUIClass</name>
    <message>
        <source>Batch processing</source>
        <translation>Processamento em lote</translation>
    </message>
    <message>
        <source>Source Folder</source>
        <translation>Pasta de origem</translation>
    </message>
    <message>
        <source>Target Folder</source>
        <translation>Pasta de destino</translation>
    </message>
    <message>
        <source>Recursive scanning of folders</source>
        <translation>Incluir todas as subpastas</translation>
    </message>
    <message>
        <source>Selection</source>
        <translation>Seleção</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Salvar como</translation>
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
        <translation>Versão %1 (build %2)</translation>
    </message>
    <message>
        <source>Batch processing...</source>
        <translation>Processamento em lote...</translation>
    </message>
    <message>
        <source>Clear Recent</source>
        <translation>Limpar recentes</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation>&amp;Preferências...</translation>
    </message>
    <message>
        <source>QORVA web-site</source>
        <translation>Site da QORVA</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>A&amp;juda</translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation>E&amp;xecutar</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Imprimir...</translation>
    </message>
    <message>
        <source>&amp;Save...</source>
        <translation>&amp;Salvar...</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Abrir...</translation>
    </message>
    <message>
        <source>&amp;New...</source>
        <translation>&amp;Novo...</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Aplicar</translation>
    </message>
    <message>
        <source>&amp;help...</source>
        <translation>A&amp;juda...</translation>
    </message>
    <message>
        <source>%1 home page...</source>
        <translation>Ir para a página do %1</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Sai&amp;r do QORVA %1</translation>
    </message>
    <message>
        <source>About QORVA</source>
        <translation>Sobre o QOR&amp;VA %1...</translation>
    </message>
</context>
<context>
    <name>MacMenuBar</name>
    <message>
        <source>Save preset...</source>
        <translation>Salvar predefinição...</translation>
    </message>
    <message>
        <source>Load preset...</source>
        <translation>Carregar predefinição...</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Predefinições</translation>
    </message>
    <message>
        <source>File</source>
        <translation>&amp;Arquivo</translation>
    </message>
</context>
<context>
    <name>OptionsUIClass</name>
    <message>
        <source>Recent Files</source>
        <translation>Arquivos recentes</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Preferências</translation>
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
        <translation>Ajustar à visualização</translation>
    </message>
    <message>
        <source>100%</source>
        <translation>100%</translation>
    </message>
    <message>
        <source>Selection Area:</source>
        <translation>Área de seleção:</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacidade</translation>
    </message>
    <message>
        <source>Use OS File Dialog</source>
        <translation>Usar a caixa de diálogo de arquivos do sistema</translation>
    </message>
    <message>
        <source>Lock the Control Panel</source>
        <translation>Travar o painel de controle</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Padrão</translation>
    </message>
</context>
<context>
    <name>OuterGlowUIClass</name>
    <message>
        <source>Blend Mode</source>
        <translation>Modo de mesclagem</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacidade</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Cor&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Clique no quadrado de cor para abrir a caixa de diálogo Selecionar cor.</translation>
    </message>
    <message>
        <source>Outer Glow</source>
        <translation>Brilho externo</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Intervalo</translation>
    </message>
    <message>
        <source>Spread</source>
        <translation>Espalhamento</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamanho</translation>
    </message>
</context>
<context>
    <name>PerspectiveShadowUIClass</name>
    <message>
        <source>Perspective Shadow</source>
        <translation>Sombra em perspectiva</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Modo de mesclagem</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Cor&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Clique no quadrado de cor para abrir a caixa de diálogo Selecionar cor.</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacidade</translation>
    </message>
    <message>
        <source>Damp</source>
        <translation>Amortecimento</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Rotação</translation>
    </message>
    <message>
        <source>Altitude</source>
        <translation>Altitude</translation>
    </message>
    <message>
        <source>Spread</source>
        <translation>Espalhamento</translation>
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
        <translation>&lt;FONT COLOR=&quot;#18115A&quot;&gt;&lt;b&gt;Bem-vindo ao Larkfen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Abra uma foto com &lt;b&gt;Abrir imagem&lt;/b&gt; ou arraste um arquivo para esta janela. Depois marque os defeitos com o &lt;b&gt;Pincel de seleção&lt;/b&gt; e clique em &lt;b&gt;Executar&lt;/b&gt;. O programa reconstrói as áreas marcadas a partir da textura ao redor.&lt;br&gt;&lt;br&gt;Passe o mouse sobre uma ferramenta ou uma configuração para ler aqui o que ela faz.</translation>
    </message>
    <message>
        <source>Tool Palette</source>
        <translation>Ferramentas</translation>
    </message>
    <message>
        <source>Version %1 (build %2)</source>
        <translation>Versão %1 (build %2)</translation>
    </message>
    <message>
        <source>Printing failed</source>
        <translation>Falha na impressão</translation>
    </message>
    <message>
        <source>The file &apos;%1&apos; no longer exists: it may have been moved, renamed or deleted. It is taken off the list of recent files.</source>
        <translation>O arquivo &quot;%1&quot; não existe mais: pode ter sido movido, renomeado ou excluído. Ele é retirado da lista de arquivos recentes.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is now a folder, not a picture file. It is taken off the list of recent files.</source>
        <translation>&quot;%1&quot; agora é uma pasta, não um arquivo de imagem. Ela é retirada da lista de arquivos recentes.</translation>
    </message>
</context>
<context>
    <name>PluginUIClass</name>
    <message>
        <source>Load</source>
        <translation>Carregar</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Salvar</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Sair</translation>
    </message>
    <message>
        <source>Load selection</source>
        <translation>Carregar seleção</translation>
    </message>
    <message>
        <source>BTN_STROKELOAD_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Carregar seleção&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;O botão carrega áreas selecionadas salvas num arquivo no formato &lt;b&gt;.larkfen&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Save selection</source>
        <translation>Salvar seleção</translation>
    </message>
    <message>
        <source>BTN_STROKESAVE_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Salvar seleção&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;O botão salva as áreas selecionadas num arquivo no formato &lt;b&gt;.larkfen&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Show / Hide selection</source>
        <translation>Mostrar/ocultar seleção</translation>
    </message>
    <message>
        <source>BTN_STROKESHOW_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Mostrar/ocultar seleção&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;O botão mostra ou oculta as áreas selecionadas e protegidas.</translation>
    </message>
    <message>
        <source>HINT_btnExpress</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt; Expresso &lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;No modo &lt;b&gt;Expresso&lt;/b&gt; a interface se reduz aos parâmetros mínimos para obter rapidamente um resultado satisfatório.</translation>
    </message>
    <message>
        <source>Express</source>
        <translation>Expresso</translation>
    </message>
    <message>
        <source>HINT_btnAdvanced</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt; Avançado &lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;No modo &lt;b&gt;Avançado&lt;/b&gt; todos os parâmetros e ferramentas ficam visíveis.</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Avançado</translation>
    </message>
    <message>
        <source>MAINVIEW_HINT</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;QORVA Larkfen&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Selecione as áreas da imagem a retocar e execute o processamento. Há dois tipos de processamento: o &lt;b&gt;retoque&lt;/b&gt;, que elimina defeitos e arranhões, e a &lt;b&gt;remoção de objetos&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Aviso</translation>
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
        <translation>Impressora</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Resolução</translation>
    </message>
    <message>
        <source>Orientation</source>
        <translation>Orientação</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Paisagem</translation>
    </message>
    <message>
        <source>Portrait</source>
        <translation>Retrato</translation>
    </message>
    <message>
        <source>Print size</source>
        <translation>Tamanho de impressão</translation>
    </message>
    <message>
        <source>Fit to page</source>
        <translation>Ajustar à página</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Escala</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Largura</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Altura</translation>
    </message>
    <message>
        <source>Move To</source>
        <translation>Mover para</translation>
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
        <translation>Nenhuma impressora está instalada.</translation>
    </message>
</context>
<context>
    <name>Qorva::Publish</name>
    <message>
        <source>Made with </source>
        <translation>Feito com </translation>
    </message>
    <message>
        <source>Preparing image...</source>
        <translation>Preparando a imagem...</translation>
    </message>
    <message>
        <source>Press &apos;Login&apos; to log in %1</source>
        <translation>Clique em &quot;Entrar&quot; para entrar no %1</translation>
    </message>
    <message>
        <source>An error occurred!</source>
        <translation>Ocorreu um erro!</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Conectando...</translation>
    </message>
    <message>
        <source>Write something:</source>
        <translation>Escreva algo:</translation>
    </message>
    <message>
        <source>Uploading...</source>
        <translation>Enviando...</translation>
    </message>
    <message>
        <source>Image published. Press &apos;Show&apos; to check it out</source>
        <translation>Imagem publicada. Clique em &quot;Mostrar&quot; para vê-la</translation>
    </message>
    <message>
        <source>You&apos;ve signed in as </source>
        <translation>Conectado como </translation>
    </message>
    <message>
        <source>New Album</source>
        <translation>Novo álbum</translation>
    </message>
    <message>
        <source>Share on %1</source>
        <translation>Compartilhar no %1</translation>
    </message>
    <message>
        <source>%1 Publishing</source>
        <translation>Publicar no %1</translation>
    </message>
    <message>
        <source>Select album:</source>
        <translation>Selecione o álbum:</translation>
    </message>
    <message>
        <source>This product uses the Flickr API but is not endorsed or certified by Flickr.</source>
        <translation>Este produto usa a API do Flickr, mas não é endossado nem certificado pelo Flickr.</translation>
    </message>
    <message>
        <source>Creating new album...</source>
        <translation>Criando novo álbum...</translation>
    </message>
    <message>
        <source>Select Blog:</source>
        <translation>Selecione o blog:</translation>
    </message>
    <message>
        <source>Publishing to %1 is not set up: this installation has no access keys for %1, so you cannot log in.</source>
        <translation>A publicação no %1 não está configurada: esta instalação não tem chaves de acesso para o %1, então você não pode entrar.</translation>
    </message>
</context>
<context>
    <name>SatinUIClass</name>
    <message>
        <source>Blend Mode</source>
        <translation>Modo de mesclagem</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacidade</translation>
    </message>
    <message>
        <source>HINT_ComponentCurrentColor</source>
        <translation>&lt;b&gt;&lt;font color=&quot;#18115A&quot;&gt;Cor&lt;/font&gt;&lt;/b&gt;&lt;br&gt;&lt;br&gt;Clique no quadrado de cor para abrir a caixa de diálogo Selecionar cor.</translation>
    </message>
    <message>
        <source>Satin</source>
        <translation>Cetim</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Distância</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Rotação</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamanho</translation>
    </message>
    <message>
        <source>Invert</source>
        <translation>Inverter</translation>
    </message>
</context>
<context>
    <name>UndoRedo</name>
    <message>
        <source>Clone Stamp Tool</source>
        <translation>Carimbo</translation>
    </message>
    <message>
        <source>Hand Tool</source>
        <translation>Mão</translation>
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
        <translation>Colar</translation>
    </message>
</context>
<context>
    <name>publishui</name>
    <message>
        <source>Publishing</source>
        <translation>Publicação</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
    <message>
        <source>Sign Out</source>
        <translation>Sair da conta</translation>
    </message>
    <message>
        <source>New Album</source>
        <translation>Novo álbum</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Entrar</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Enviar</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Mostrar</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Voltar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
</context>
</TS>
