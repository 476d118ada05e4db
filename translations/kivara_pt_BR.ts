<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR" sourcelanguage="en">
<context>
    <name>AppDelegate</name>
    <message>
        <location filename="../app/shell/AppDelegate.cpp" line="+24"/>
        <source>Finish or cancel the export before checking for updates.</source>
        <translation>Aguarde o fim da exportação ou cancele-a antes de procurar atualizações.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>An export is still running</source>
        <translation>Uma exportação ainda está em andamento</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Finish or cancel the export before quitting Kivara.</source>
        <translation>Aguarde o fim da exportação ou cancele-a antes de sair do Kivara.</translation>
    </message>
</context>
<context>
    <name>Captions</name>
    <message>
        <location filename="../core/captions/CaptionRetiming.cpp" line="+76"/>
        <source>Line %1 has a time that cannot be read: “%2”.</source>
        <translation>A linha %1 tem um tempo que não pode ser lido: “%2”.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Line %1 has a time that cannot be read.</source>
        <translation>A linha %1 tem um tempo que não pode ser lido.</translation>
    </message>
    <message>
        <location line="+68"/>
        <source>This is not a SubRip file: no caption times were found in it.</source>
        <translation>Este não é um arquivo SubRip: nenhum tempo de legenda foi encontrado nele.</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>This is not a WebVTT file: it does not begin with WEBVTT.</source>
        <translation>Este não é um arquivo WebVTT: ele não começa com WEBVTT.</translation>
    </message>
    <message>
        <location line="+76"/>
        <source>Line %1 names the fields of the events without their Start and End.</source>
        <translation>A linha %1 nomeia os campos dos eventos sem os campos Start e End.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>This is not an SSA or ASS file: it has no [Events] section.</source>
        <translation>Este não é um arquivo SSA ou ASS: ele não tem a seção [Events].</translation>
    </message>
    <message>
        <location filename="../core/captions/CaptionSaving.cpp" line="+24"/>
        <source>This is not a caption file: it is not a regular file.</source>
        <translation>Este não é um arquivo de legendas: não é um arquivo comum.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>At %L1 MB, this is too large to be a caption file.</source>
        <translation>Com %L1 MB, este arquivo é grande demais para ser de legendas.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>This is too large to be a caption file.</source>
        <translation>Este arquivo é grande demais para ser de legendas.</translation>
    </message>
    <message>
        <location line="+53"/>
        <source>A file of that name is already there, and was kept.</source>
        <translation>Já existe um arquivo com esse nome, e ele foi mantido.</translation>
    </message>
    <message>
        <location filename="../core/captions/CaptionText.cpp" line="+64"/>
        <source>This is not a caption file: it holds binary data.</source>
        <translation>Este não é um arquivo de legendas: ele contém dados binários.</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <location filename="../app/shell/CommandLine.cpp" line="+22"/>
        <source>unknown option %1</source>
        <translation>opção desconhecida %1</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Usage: kivara [FILE…]

Changes the speed of a video and saves the result. Opens FILE (an .mp4, .mov or
.m4v video) in Kivara&apos;s window; when Kivara is already running, the file opens
in that window.

  -h, --help      show this help
  -v, --version   show Kivara&apos;s version
  --              treat every later argument as a file, even one starting with &quot;-&quot;

To change the speed from the terminal without a window, use kivara-retime.
</source>
        <translation>Uso: kivara [ARQUIVO…]

Altera a velocidade de um vídeo e salva o resultado. Abre ARQUIVO (um vídeo .mp4, .mov
ou .m4v) na janela do Kivara; se o Kivara já estiver aberto, o arquivo abre nessa
janela.

  -h, --help      mostra esta ajuda
  -v, --version   mostra a versão do Kivara
  --              trata todos os argumentos seguintes como arquivos, mesmo os que começam com &quot;-&quot;

Para alterar a velocidade no terminal, sem janela, use o kivara-retime.
</translation>
    </message>
</context>
<context>
    <name>DesktopNotice</name>
    <message>
        <location filename="../app/desktop/DesktopNotice.cpp" line="+64"/>
        <source>Show in Folder</source>
        <translation>Mostrar na pasta</translation>
    </message>
</context>
<context>
    <name>Editor</name>
    <message>
        <location filename="../app/editor/EditorDrawing.cpp" line="+116"/>
        <location filename="../app/editor/EditorLayout.cpp" line="+172"/>
        <source>Open a video or drop one into this window.</source>
        <translation>Abra um vídeo ou arraste um para esta janela.</translation>
    </message>
    <message>
        <location filename="../app/editor/EditorLayout.cpp" line="+9"/>
        <source>Donate &amp; Support</source>
        <translation>Doar &amp; suporte</translation>
    </message>
    <message>
        <location line="+3"/>
        <location filename="../app/editor/EditorWindow.cpp" line="+130"/>
        <source>Open Video…</source>
        <translation>Abrir vídeo…</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Donate and support Kivara</source>
        <translation>Doar e apoiar o Kivara</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Current speed</source>
        <translation>Velocidade atual</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Updates as you move the slider or choose a preset.</source>
        <translation>Muda quando você move o controle deslizante ou escolhe uma velocidade predefinida.</translation>
    </message>
    <message>
        <location filename="../app/editor/EditorDrawing.cpp" line="+82"/>
        <location filename="../app/editor/EditorLayout.cpp" line="+9"/>
        <source>Choose a video to get started</source>
        <translation>Escolha um vídeo para começar</translation>
    </message>
    <message>
        <location filename="../app/editor/EditorLayout.cpp" line="+14"/>
        <source>Video speed</source>
        <translation>Velocidade do vídeo</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>0.25 times to 4 times speed; center is normal speed.</source>
        <translation>De 0,25 a 4 vezes a velocidade; o centro é a velocidade normal.</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Speed presets</source>
        <translation>Velocidades predefinidas</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Preserve audio pitch</source>
        <translation>Manter o tom do áudio</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Keep voices and music at their original pitch. Turn off to let pitch change with speed.</source>
        <translation>Mantém vozes e música no tom original. Desative para que o tom mude com a velocidade.</translation>
    </message>
    <message>
        <location line="+3"/>
        <location line="+3"/>
        <source>Speed up silences</source>
        <translation>Acelerar silêncios</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Pauses play at the pause speed beside, speech at the chosen speed.</source>
        <translation>Os silêncios tocam na velocidade ao lado e a fala na velocidade escolhida.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Play the pauses between words faster, at the speed beside, speech at the chosen speed. Every frame is kept.</source>
        <translation>Reproduz mais rápido os silêncios entre as palavras, na velocidade ao lado, e a fala na velocidade escolhida. Todos os quadros são mantidos.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Pause speed</source>
        <translation>Velocidade dos silêncios</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>How fast the pauses play.</source>
        <translation>A rapidez com que os silêncios são reproduzidos.</translation>
    </message>
    <message>
        <location filename="../app/editor/EditorDrawing.cpp" line="-121"/>
        <location filename="../app/editor/EditorLayout.cpp" line="+1"/>
        <source>Play Preview</source>
        <translation>Reproduzir prévia</translation>
    </message>
    <message>
        <location filename="../app/editor/EditorLayout.cpp" line="+25"/>
        <source>Export progress</source>
        <translation>Progresso da exportação</translation>
    </message>
    <message>
        <location filename="../app/editor/EditorDrawing.cpp" line="+56"/>
        <location filename="../app/editor/EditorLayout.cpp" line="+5"/>
        <source>MP4 · MOV · M4V</source>
        <translation>MP4 · MOV · M4V</translation>
    </message>
    <message>
        <location filename="../app/editor/EditorLayout.cpp" line="+5"/>
        <source>Show in Folder</source>
        <translation>Mostrar na pasta</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Cancel Export</source>
        <translation>Cancelar exportação</translation>
    </message>
    <message>
        <location line="+3"/>
        <location filename="../app/editor/EditorWindow.cpp" line="+3"/>
        <source>Save As…</source>
        <translation>Salvar como…</translation>
    </message>
    <message>
        <location filename="../app/editor/EditorText.cpp" line="+31"/>
        <source>Video + audio</source>
        <translation>Vídeo + áudio</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+4"/>
        <source>No audio</source>
        <translation>Sem áudio</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Original audio pitch</source>
        <translation>Tom original do áudio</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Pitch follows speed</source>
        <translation>Tom acompanha a velocidade</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 speed · %2</source>
        <extracomment>The preview&apos;s line: &quot;1.5× speed · Original audio pitch&quot;.</extracomment>
        <translation>Velocidade %1 · %2</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>No silences found</source>
        <translation>Nenhum silêncio encontrado</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Silences save %1</source>
        <translation>Silêncios economizam %1</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Silences need sound</source>
        <translation>Silêncios precisam de som</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>At %L1 fps, pauses play no faster than speech</source>
        <translation>A %L1 fps, as pausas não tocam mais rápido que a fala</translation>
    </message>
    <message>
        <location line="+19"/>
        <location line="+3"/>
        <location filename="../app/editor/SaveJob.cpp" line="+183"/>
        <source>Saved %1</source>
        <extracomment>A caption file that was not saved, and why: &quot;Lecture 3.srt: This is not a SubRip file: …&quot;.</extracomment>
        <translation>%1 salvo</translation>
    </message>
    <message>
        <location line="-2"/>
        <source>Saved %1 with its captions</source>
        <translation>%1 salvo com as legendas</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>One more caption file was not saved.</source>
        <translation>Mais um arquivo de legenda não foi salvo.</translation>
    </message>
    <message numerus="yes">
        <location line="+3"/>
        <source>%n more caption files were not saved.</source>
        <translation>
            <numerusform>Mais %n arquivo de legenda não foi salvo.</numerusform>
            <numerusform>Mais %n arquivos de legenda não foram salvos.</numerusform>
        </translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Saving… %1%</source>
        <translation>Salvando… %1%</translation>
    </message>
    <message>
        <location filename="../app/editor/EditorDrawing.cpp" line="-55"/>
        <source>Pause Preview</source>
        <translation>Pausar prévia</translation>
    </message>
    <message>
        <location filename="../app/editor/EditorWindow.cpp" line="+80"/>
        <source>Cancel the export before closing this window.</source>
        <translation>Cancele a exportação antes de fechar esta janela.</translation>
    </message>
    <message>
        <location line="+32"/>
        <source>Videos</source>
        <translation>Vídeos</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="../app/editor/SaveJob.cpp" line="-108"/>
        <source>MPEG-4 Movie</source>
        <translation>Filme MPEG-4</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="../app/editor/SaveJob.cpp" line="+1"/>
        <source>QuickTime Movie</source>
        <translation>Filme QuickTime</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>MPEG-4 Video</source>
        <translation>Vídeo MPEG-4</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Wait for the export to finish, or cancel it before opening another video.</source>
        <translation>Aguarde o fim da exportação ou cancele-a antes de abrir outro vídeo.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Select one video at a time in your file manager.</source>
        <translation>Selecione um vídeo por vez no seu gerenciador de arquivos.</translation>
    </message>
    <message>
        <location filename="../app/editor/EditorDrawing.cpp" line="+41"/>
        <source>Loading video…</source>
        <translation>Carregando vídeo…</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Reading video and audio</source>
        <translation>Lendo vídeo e áudio</translation>
    </message>
    <message>
        <location line="-74"/>
        <source>%1 speed</source>
        <translation>Velocidade %1</translation>
    </message>
    <message>
        <location line="+83"/>
        <source>Preview your speed, then save a copy.</source>
        <translation>Confira a velocidade na prévia e salve uma cópia.</translation>
    </message>
    <message>
        <location line="-30"/>
        <source>Couldn’t open video</source>
        <translation>Não foi possível abrir o vídeo</translation>
    </message>
    <message>
        <location line="+52"/>
        <source>Preview couldn’t play this video.</source>
        <translation>A prévia não conseguiu reproduzir este vídeo.</translation>
    </message>
    <message>
        <location filename="../app/editor/EditorText.cpp" line="-29"/>
        <source>At %L1 fps, pauses play at most %2</source>
        <translation>A %L1 fps, os silêncios tocam no máximo a %2</translation>
    </message>
    <message>
        <location filename="../app/editor/EditorDrawing.cpp" line="+44"/>
        <source>Finding silences…</source>
        <translation>Procurando silêncios…</translation>
    </message>
    <message>
        <location line="-53"/>
        <source>Preparing export…</source>
        <translation>Preparando exportação…</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>Export cancelled. Existing files were preserved.</source>
        <translation>Exportação cancelada. Os arquivos existentes foram preservados.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Export failed: %1</source>
        <translation>Falha na exportação: %1</translation>
    </message>
    <message>
        <location filename="../app/editor/SaveJob.cpp" line="-9"/>
        <source>Save a new copy, or choose the original file to replace it.</source>
        <translation>Salve uma nova cópia ou escolha o arquivo original para substituí-lo.</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Save Video As</source>
        <translation>Salvar vídeo como</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Save</source>
        <translation>Salvar</translation>
    </message>
    <message>
        <location line="+109"/>
        <source>Export failed</source>
        <translation>Falha na exportação</translation>
    </message>
</context>
<context>
    <name>FinderActionInstaller</name>
    <message>
        <location filename="../app/desktop/FinderActionInstaller.cpp" line="+27"/>
        <source>A different %1 action already exists. It has been kept. Rename it in your file manager’s actions folder before installing Kivara’s action.</source>
        <translation>Já existe uma ação “%1” diferente. Ela foi mantida. Renomeie-a na pasta de ações do seu gerenciador de arquivos antes de instalar a ação do Kivara.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The file manager action could not be read.</source>
        <translation>Não foi possível ler a ação do gerenciador de arquivos.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The bundled file manager action is missing.</source>
        <translation>A ação do gerenciador de arquivos que acompanha o Kivara está faltando.</translation>
    </message>
    <message>
        <location line="+239"/>
        <source>%1 and %2</source>
        <extracomment>The last two file managers of a list: &quot;Files, Dolphin and Nemo&quot;.</extracomment>
        <translation>%1 e %2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>, </source>
        <translation>, </translation>
    </message>
    <message>
        <location line="+37"/>
        <source>%1. The action was installed for %2 only.</source>
        <translation>%1. A ação foi instalada apenas para %2.</translation>
    </message>
    <message>
        <location line="+160"/>
        <source>File manager action installed</source>
        <translation>Ação do gerenciador de arquivos instalada</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Right-click a video in your file manager and choose %1 (in Files it is under Scripts). Run this setup again if you move Kivara.</source>
        <translation>Clique com o botão direito em um vídeo no seu gerenciador de arquivos e escolha “%1” (no Arquivos, fica em Scripts). Faça esta configuração de novo se mover o Kivara.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>File manager action could not be installed</source>
        <translation>Não foi possível instalar a ação do gerenciador de arquivos</translation>
    </message>
</context>
<context>
    <name>MainMenu</name>
    <message>
        <location filename="../app/shell/MainMenu.cpp" line="+46"/>
        <source>About &amp;&amp; Support…</source>
        <translation>Sobre &amp;&amp; suporte…</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Check for Updates…</source>
        <translation>Procurar atualizações…</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Hide Kivara</source>
        <translation>Ocultar o Kivara</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Quit Kivara</source>
        <translation>Sair do Kivara</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>File</source>
        <translation>Arquivo</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Edit</source>
        <translation>Editar</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Undo</source>
        <translation>Desfazer</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cut</source>
        <translation>Recortar</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Paste</source>
        <translation>Colar</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Select All</source>
        <translation>Selecionar tudo</translation>
    </message>
</context>
<context>
    <name>MediaError</name>
    <message>
        <location filename="../core/media/framework/MediaError.cpp" line="+14"/>
        <source>Invalid data found when processing input</source>
        <translation>Dados inválidos encontrados ao processar a entrada</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Stream not found</source>
        <translation>Fluxo não encontrado</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Decoder not found</source>
        <translation>Decodificador não encontrado</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Encoder not found</source>
        <translation>Codificador não encontrado</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Demuxer not found</source>
        <translation>Demultiplexador não encontrado</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Muxer not found</source>
        <translation>Multiplexador não encontrado</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>End of file</source>
        <translation>Fim do arquivo</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Internal bug, should not have happened</source>
        <translation>Erro interno que não deveria ter acontecido</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Not yet implemented in FFmpeg, patches welcome</source>
        <translation>Ainda não implementado no FFmpeg</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Generic error in an external library</source>
        <translation>Erro genérico em uma biblioteca externa</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Unknown error occurred</source>
        <translation>Ocorreu um erro desconhecido</translation>
    </message>
</context>
<context>
    <name>PlayerView</name>
    <message>
        <location filename="../app/player/PlayerView.cpp" line="+22"/>
        <source>Video preview</source>
        <translation>Prévia do vídeo</translation>
    </message>
</context>
<context>
    <name>RetimeText</name>
    <message>
        <location filename="../tools/kivara-retime.cpp" line="+42"/>
        <source>Usage: kivara-retime [--speed S] [--silence-speed S] [--pitch keep|follow] [--replace]
                     [--no-captions] [--quiet] [--] INPUT OUTPUT
       kivara-retime [--speed S] [--silence-speed S] [--pitch keep|follow] [--replace]
                     [--no-captions] [--quiet] [--output-dir DIR] [--] FILE...
       kivara-retime --help | --version

Changes the playback speed of INPUT (an .mp4, .mov or .m4v video) and saves the result as
OUTPUT (.mp4 or .mov). The result is written beside OUTPUT under a hidden name, checked, and
only then moved into place, so an existing file is never damaged.

Given one FILE, more than two, or --output-dir, it retimes every FILE and saves each under
the name the Kivara window proposes, such as &quot;talk — 1.5×.mp4&quot; (.mov for a .mov FILE),
in DIR or beside its FILE. Several files are retimed at once; one that fails is reported
with its reason and the others go on. Two FILEs without --output-dir are INPUT and OUTPUT:
where a pattern may name two files, give --output-dir (it may be their own folder).

Caption files beside a video, named after it (&quot;talk.srt&quot;, &quot;talk.en.vtt&quot;, &quot;talk.de.ass&quot; for
&quot;talk.mp4&quot;), are retimed with it and saved beside its new file under the new name with the
same tail (&quot;talk — 1.5×.en.vtt&quot;), every cue on its words, the rest of each file as
written. Captions are only replaced where the video replaces a file. One that cannot be read
is reported; the video is saved all the same.

  --speed S          speed factor from 0.25 to 4 (default 1): a number with a point or a
                     comma, and an &quot;x&quot; or &quot;×&quot; before or after it if you like: &quot;1.5&quot;,
                     &quot;1.5x&quot;, &quot;×2&quot;, &quot;0,75&quot; (not &quot;1.5X&quot; or &quot;3/2&quot;)
  --silence-speed S  play the pauses between the words faster than the speech: at S, from
                     the --speed to 4, read like --speed; every frame is kept, so a video
                     above 30 frames a second caps it (60 fps: 2)
  --pitch keep       keep the audio&apos;s original pitch (default)
  --pitch follow     let the pitch follow the speed, like a tape played faster
  --replace          allow OUTPUT, or a new file of a batch, to exist and replace it (OUTPUT
                     may be INPUT itself)
  --no-captions      leave the caption files beside the videos alone
  --output-dir DIR   save the new files in DIR (made if missing) instead of beside each FILE
  -q, --quiet        print nothing but the failures
  -h, --help         show this help
  --version          show the version
  --                 treat every later argument as a file name

Examples: kivara-retime --speed 2 holiday.mov holiday-2x.mp4
          kivara-retime --speed 1.5 lectures/*.mp4 --output-dir lectures-1.5x
          kivara-retime --speed 1.5 --silence-speed 4 talk.mp4 talk-short.mp4
Exit status: 0 when every video was saved with its captions, 1 when one was refused or failed
(or a caption file could not be read or saved), 2 for a wrong command line, 130 when
cancelled. Ctrl-C cancels cleanly; nothing is left behind.
</source>
        <translation>Uso: kivara-retime [--speed S] [--silence-speed S] [--pitch keep|follow] [--replace]
                   [--no-captions] [--quiet] [--] ENTRADA SAÍDA
     kivara-retime [--speed S] [--silence-speed S] [--pitch keep|follow] [--replace]
                   [--no-captions] [--quiet] [--output-dir PASTA] [--] ARQUIVO...
     kivara-retime --help | --version

Altera a velocidade de reprodução de ENTRADA (um vídeo .mp4, .mov ou .m4v) e salva o
resultado como SAÍDA (.mp4 ou .mov). O resultado é gravado ao lado de SAÍDA com um nome
oculto, verificado e só então colocado no lugar, então um arquivo existente nunca é
danificado.

Com um ARQUIVO, mais de dois ou --output-dir, altera a velocidade de cada ARQUIVO e salva
cada um com o nome que a janela do Kivara propõe, como &quot;talk — 1.5×.mp4&quot; (.mov para um
ARQUIVO .mov), em PASTA ou ao lado do seu ARQUIVO. Vários arquivos são processados ao
mesmo tempo; um que falhe é informado com o motivo e os outros continuam. Dois ARQUIVOS
sem --output-dir são ENTRADA e SAÍDA: quando um padrão puder nomear dois arquivos, use
--output-dir (pode ser a própria pasta deles).

Arquivos de legenda ao lado de um vídeo e com o nome dele (&quot;talk.srt&quot;, &quot;talk.en.vtt&quot;,
&quot;talk.de.ass&quot; para &quot;talk.mp4&quot;) são ajustados junto com ele e salvos ao lado do novo
arquivo, com o novo nome e o mesmo final (&quot;talk — 1.5×.en.vtt&quot;), cada legenda sobre suas
palavras e o resto de cada arquivo como estava escrito. Legendas só são substituídas onde
o vídeo substitui um arquivo. Uma que não possa ser lida é informada; o vídeo é salvo
mesmo assim.

  --speed S          fator de velocidade de 0,25 a 4 (padrão 1): um número com ponto ou
                     vírgula, e, se quiser, um &quot;x&quot; ou &quot;×&quot; antes ou depois: &quot;1.5&quot;, &quot;1.5x&quot;,
                     &quot;×2&quot;, &quot;0,75&quot; (não &quot;1.5X&quot; nem &quot;3/2&quot;)
  --silence-speed S  reproduz as pausas entre as palavras mais rápido que a fala: em S, da
                     --speed até 4, escrito como --speed; todo quadro é mantido, então um
                     vídeo acima de 30 quadros por segundo limita o valor (60 fps: 2)
  --pitch keep       mantém o tom original do áudio (padrão)
  --pitch follow     deixa o tom acompanhar a velocidade, como uma fita tocada mais rápido
  --replace          permite que SAÍDA, ou um novo arquivo de um lote, já exista e o
                     substitui (SAÍDA pode ser a própria ENTRADA)
  --no-captions      não mexe nos arquivos de legenda ao lado dos vídeos
  --output-dir PASTA salva os novos arquivos em PASTA (criada se não existir) em vez de ao
                     lado de cada ARQUIVO
  -q, --quiet        mostra apenas as falhas
  -h, --help         mostra esta ajuda
  --version          mostra a versão
  --                 trata todos os argumentos seguintes como nomes de arquivo

Exemplos: kivara-retime --speed 2 holiday.mov holiday-2x.mp4
          kivara-retime --speed 1.5 lectures/*.mp4 --output-dir lectures-1.5x
          kivara-retime --speed 1.5 --silence-speed 4 talk.mp4 talk-short.mp4
Status de saída: 0 quando todos os vídeos foram salvos com suas legendas, 1 quando um foi
recusado ou falhou (ou um arquivo de legenda não pôde ser lido ou salvo), 2 para uma linha
de comando errada, 130 quando cancelado. Ctrl+C cancela sem deixar nada para trás.
</translation>
    </message>
    <message>
        <location line="+52"/>
        <source>Try “kivara-retime --help”.</source>
        <translation>Tente “kivara-retime --help”.</translation>
    </message>
    <message>
        <location line="+77"/>
        <location filename="../tools/retime/BatchReport.cpp" line="+110"/>
        <source>Cancelled.</source>
        <translation>Cancelado.</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Saved %1 (%2)</source>
        <translation>Salvo %1 (%2)</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>Nothing was retimed.</source>
        <translation>Nada foi processado.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>%1 is not a folder.</source>
        <translation>%1 não é uma pasta.</translation>
    </message>
    <message>
        <location filename="../tools/retime/Arguments.cpp" line="+25"/>
        <source>%1 needs a value.</source>
        <translation>%1 precisa de um valor.</translation>
    </message>
    <message>
        <location line="+41"/>
        <source>--pitch takes keep or follow.</source>
        <translation>--pitch aceita keep ou follow.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>--output-dir needs a folder.</source>
        <translation>--output-dir precisa de uma pasta.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Unknown option %1.</source>
        <translation>Opção desconhecida %1.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Enter a speed from %1 (the --speed) to 4×.</source>
        <translation>Digite uma velocidade de %1 (a --speed) a 4×.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Name the videos to retime.</source>
        <translation>Informe os vídeos a processar.</translation>
    </message>
    <message>
        <location filename="../tools/retime/BatchPlan.cpp" line="+25"/>
        <source>“%1”</source>
        <extracomment>A file name quoted in a sentence, with the language&apos;s own quotation marks.</extracomment>
        <translation>“%1”</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>%1 and %2 would both be saved as %3.</source>
        <translation>%1 e %2 seriam ambos salvos como %3.</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>%1 and %2 would both save captions as %3.</source>
        <translation>%1 e %2 salvariam ambos legendas como %3.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>%1 would be saved as %2, which is one of the videos to retime.</source>
        <translation>%1 seria salvo como %2, que é um dos vídeos a processar.</translation>
    </message>
    <message>
        <location filename="../tools/retime/BatchReport.cpp" line="-33"/>
        <source>Saving %1 as %2</source>
        <translation>Salvando %1 como %2</translation>
    </message>
    <message numerus="yes">
        <location line="+16"/>
        <source>Saved %1 (%2/%n files, %3)</source>
        <translation>
            <numerusform>Salvo %1 (%2/%n arquivo, %3)</numerusform>
            <numerusform>Salvo %1 (%2/%n arquivos, %3)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+2"/>
        <source>Saved %1 (%2/%n files, %3; %4)</source>
        <translation>
            <numerusform>Salvo %1 (%2/%n arquivo, %3; %4)</numerusform>
            <numerusform>Salvo %1 (%2/%n arquivos, %3; %4)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+27"/>
        <source>Saved %1 of %n file in %2</source>
        <translation>
            <numerusform>%1 de %n arquivo salvo em %2</numerusform>
            <numerusform>%1 de %n arquivos salvos em %2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+1"/>
        <source>Saved %1 of %n files in %2</source>
        <translation>
            <numerusform>%1 de %n arquivo salvo em %2</numerusform>
            <numerusform>%1 de %n arquivos salvos em %2</numerusform>
        </translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1; %2</source>
        <extracomment>Parts of the closing line of a batch, one after the other.</extracomment>
        <translation>%1; %2</translation>
    </message>
    <message numerus="yes">
        <location line="+2"/>
        <location line="+19"/>
        <source>%n failed</source>
        <translation>
            <numerusform>%n falhou</numerusform>
            <numerusform>%n falharam</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="-17"/>
        <source>%n not retimed</source>
        <translation>
            <numerusform>%n não processado</numerusform>
            <numerusform>%n não processados</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+2"/>
        <source>%n caption file not saved</source>
        <translation>
            <numerusform>%n arquivo de legenda não salvo</numerusform>
            <numerusform>%n arquivos de legenda não salvos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+1"/>
        <source>%n caption files not saved</source>
        <translation>
            <numerusform>%n arquivo de legenda não salvo</numerusform>
            <numerusform>%n arquivos de legenda não salvos</numerusform>
        </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1.</source>
        <extracomment>The end of a sentence.</extracomment>
        <translation>%1.</translation>
    </message>
    <message numerus="yes">
        <location line="+10"/>
        <source>%1/%n files</source>
        <translation>
            <numerusform>%1/%n arquivo</numerusform>
            <numerusform>%1/%n arquivos</numerusform>
        </translation>
    </message>
    <message>
        <location line="+6"/>
        <source>about %1 left</source>
        <translation>cerca de %1 restante</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>estimating the time left</source>
        <translation>estimando o tempo restante</translation>
    </message>
    <message>
        <location filename="../tools/retime/CaptionLines.cpp" line="+16"/>
        <source>captions: %1</source>
        <extracomment>The caption files saved with a video, by what follows its name: &quot;captions: en.vtt, srt&quot;.</extracomment>
        <translation>legendas: %1</translation>
    </message>
    <message>
        <location filename="../tools/retime/FailureLine.cpp" line="+9"/>
        <source>To replace it, add --replace.</source>
        <translation>Para substituí-lo, adicione --replace.</translation>
    </message>
    <message>
        <location filename="../tools/retime/SilenceLines.cpp" line="+44"/>
        <source>Silences are found in the sound, and this video has none: saved at %1 throughout.</source>
        <translation>Os silêncios são encontrados no som, e este vídeo não tem som: salvo em %1 do início ao fim.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>At %L1 frames a second, pauses play at %2 at most, so that every frame is kept: no faster than the speech; saved at %3 throughout.</source>
        <translation>A %L1 quadros por segundo, as pausas tocam no máximo a %2 para manter todo quadro: não mais rápido que a fala; salvo em %3 do início ao fim.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>%1 → %2; silences saved %3</source>
        <translation>%1 → %2; silêncios economizaram %3</translation>
    </message>
</context>
<context>
    <name>SingleInstance</name>
    <message>
        <location filename="../app/shell/SingleInstance.cpp" line="+167"/>
        <source>Another Kivara is listening at %1.</source>
        <translation>Outro Kivara já está escutando em %1.</translation>
    </message>
</context>
<context>
    <name>SoundStrip</name>
    <message>
        <location filename="../app/player/SoundStrip.cpp" line="+145"/>
        <source>Sound over the whole video</source>
        <translation>O som do vídeo inteiro</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>One pause sped up, %1 saved</source>
        <translation>Uma pausa acelerada, %1 economizados</translation>
    </message>
    <message numerus="yes">
        <location line="+2"/>
        <source>%n pauses sped up, %1 saved</source>
        <translation>
            <numerusform>%n pausa acelerada, %1 economizados</numerusform>
            <numerusform>%n pausas aceleradas, %1 economizados</numerusform>
        </translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The sound&apos;s level over the whole video, with the pauses that play faster shaded</source>
        <translation>O nível do som do vídeo inteiro, com sombreado nas pausas que tocam mais rápido</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <location filename="../app/shell/Startup.cpp" line="+80"/>
        <source>Try “kivara --help”.</source>
        <translation>Tente “kivara --help”.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>the current folder cannot be read, so relative paths cannot be opened.</source>
        <translation>a pasta atual não pode ser lida, então caminhos relativos não podem ser abertos.</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Kivara is already running but did not answer. Try again, or quit the running Kivara first.</source>
        <translation>O Kivara já está aberto, mas não respondeu. Tente de novo ou feche antes o Kivara aberto.</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>files opened later will start another Kivara: %1</source>
        <translation>arquivos abertos depois vão iniciar outro Kivara: %1</translation>
    </message>
</context>
<context>
    <name>StrelError</name>
    <message>
        <location filename="../core/FailureMessage.cpp" line="+18"/>
        <source>An unknown error occurred.</source>
        <translation>Ocorreu um erro desconhecido.</translation>
    </message>
    <message>
        <location filename="../core/StrelError.cpp" line="+10"/>
        <source>Enter a speed between 0.25 and 4.</source>
        <translation>Digite uma velocidade entre 0,25 e 4.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Enter a number such as 0.75 or 1.5.</source>
        <translation>Digite um número como 0,75 ou 1,5.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Choose an MP4, MOV or M4V video.</source>
        <translation>Escolha um vídeo MP4, MOV ou M4V.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Protected videos cannot be edited.</source>
        <translation>Vídeos protegidos não podem ser editados.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Choose a video with one video track. Multiview video is not supported yet.</source>
        <translation>Escolha um vídeo com uma única faixa de vídeo. Vídeos multivisão ainda não são suportados.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Videos with multiple audio tracks are not supported yet.</source>
        <translation>Vídeos com várias faixas de áudio ainda não são suportados.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>This video contains captions or subtitles. This version cannot retime them safely.</source>
        <translation>Este vídeo contém legendas. Esta versão não consegue ajustá-las com segurança.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>This video has no readable duration.</source>
        <translation>Este vídeo não tem uma duração legível.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Could not prepare this video for editing.</source>
        <translation>Não foi possível preparar este vídeo para edição.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Save using the .mp4 or .mov extension.</source>
        <translation>Salve com a extensão .mp4 ou .mov.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>A file already exists at that location. Choose a different name.</source>
        <translation>Já existe um arquivo nesse local. Escolha outro nome.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>This video cannot be exported on this system.</source>
        <translation>Este vídeo não pode ser exportado neste sistema.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>This video cannot be saved in that format. Try MOV.</source>
        <translation>Este vídeo não pode ser salvo nesse formato. Tente MOV.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The exported video did not pass validation. The existing file was preserved.</source>
        <translation>O vídeo exportado não passou na verificação. O arquivo existente foi preservado.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>A file appeared at this destination. Choose a different name.</source>
        <translation>Um arquivo apareceu nesse destino. Escolha outro nome.</translation>
    </message>
</context>
<context>
    <name>StrelPresets</name>
    <message>
        <location filename="../app/controls/StrelStyle.cpp" line="+345"/>
        <source>%1 speed preset</source>
        <translation>Velocidade predefinida %1</translation>
    </message>
</context>
<context>
    <name>SupportPanel</name>
    <message>
        <location filename="../app/shell/SupportPanel.cpp" line="+51"/>
        <source>About &amp; Support</source>
        <translation>Sobre &amp; suporte</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Version %1</source>
        <translation>Versão %1</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Unknown version</source>
        <translation>Versão desconhecida</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Vuvido ravov aderu on your computer.</source>
        <translation>Vuvido ravov aderu no seu computador.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Kivara is free. Donations help support development.</source>
        <translation>O Kivara é gratuito. Doações ajudam no desenvolvimento.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Donate</source>
        <translation>Doar</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Contact Support</source>
        <translation>Falar com o suporte</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Copy address</source>
        <translation>Copiar endereço</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Check for Updates…</source>
        <translation>Procurar atualizações…</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Updates show download progress, then ask to install and restart. Your videos stay on this computer.</source>
        <translation>As atualizações mostram o progresso do download e depois perguntam se devem instalar e reiniciar. Seus vídeos ficam neste computador.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Set Up File Manager Action…</source>
        <translation>Configurar ação do gerenciador de arquivos…</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Install %1 in your file manager’s context menu. Existing custom actions are kept. Set up again after moving the app.</source>
        <translation>Adiciona “%1” ao menu de contexto do seu gerenciador de arquivos. Ações personalizadas existentes são mantidas. Configure de novo depois de mover o aplicativo.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
</context>
<context>
    <name>TransportBar</name>
    <message>
        <location filename="../app/player/TransportBar.cpp" line="+183"/>
        <source>Playback position</source>
        <translation>Posição da reprodução</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Elapsed time</source>
        <translation>Tempo decorrido</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Duration</source>
        <translation>Duração</translation>
    </message>
</context>
<context>
    <name>TransportButton</name>
    <message>
        <location line="-128"/>
        <location line="+7"/>
        <source>Play</source>
        <translation>Reproduzir</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Pause</source>
        <translation>Pausar</translation>
    </message>
</context>
<context>
    <name>Updater</name>
    <message>
        <location filename="../app/updater/Updater.cpp" line="+27"/>
        <source>Finish or cancel the export before updating Kivara.</source>
        <translation>Aguarde o fim da exportação ou cancele-a antes de atualizar o Kivara.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Kivara couldn’t reach the update server. Check your internet connection and try again.</source>
        <translation>O Kivara não conseguiu acessar o servidor de atualizações. Verifique sua conexão com a internet e tente de novo.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Kivara couldn’t confirm the identity of the update server, so nothing was downloaded.</source>
        <translation>O Kivara não conseguiu confirmar a identidade do servidor de atualizações, então nada foi baixado.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The update information from the server could not be read. Try again later.</source>
        <translation>Não foi possível ler as informações de atualização do servidor. Tente mais tarde.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The download of the update was interrupted. Check your internet connection and try again.</source>
        <translation>O download da atualização foi interrompido. Verifique sua conexão com a internet e tente de novo.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The update could not be verified, so it was deleted. Kivara was not changed.</source>
        <translation>Não foi possível verificar a atualização, então ela foi excluída. O Kivara não foi alterado.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The update is not an AppImage, so it was deleted. Kivara was not changed.</source>
        <translation>A atualização não é um AppImage, então ela foi excluída. O Kivara não foi alterado.</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>The update server answered with an error (HTTP %1). Try again later.</source>
        <translation>O servidor de atualizações respondeu com um erro (HTTP %1). Tente mais tarde.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The update could not be saved: %1</source>
        <translation>Não foi possível salvar a atualização: %1</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Kivara could not replace itself with the update: %1</source>
        <translation>O Kivara não conseguiu se substituir pela atualização: %1</translation>
    </message>
</context>
<context>
    <name>UpdaterDialogs</name>
    <message>
        <location filename="../app/updater/UpdaterDialogs.cpp" line="+22"/>
        <source>Software Update</source>
        <translation>Atualização de software</translation>
    </message>
    <message>
        <location line="+77"/>
        <source>Kivara can’t check for updates</source>
        <translation>O Kivara não pode procurar atualizações</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>This copy of Kivara was built without an update feed.</source>
        <translation>Esta cópia do Kivara foi compilada sem uma fonte de atualizações.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Check for updates automatically?</source>
        <translation>Procurar atualizações automaticamente?</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Kivara can look for a new version once a day. You can also check at any time from the Kivara menu.</source>
        <translation>O Kivara pode procurar uma nova versão uma vez por dia. Você também pode procurar a qualquer momento pelo menu Kivara.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Check Automatically</source>
        <translation>Procurar automaticamente</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Don’t Check</source>
        <translation>Não procurar</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Checking for updates…</source>
        <translation>Procurando atualizações…</translation>
    </message>
    <message>
        <location line="+0"/>
        <location line="+60"/>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <location line="-43"/>
        <source>A new version of Kivara is available!</source>
        <translation>Uma nova versão do Kivara está disponível!</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Kivara %1 is now available — you have %2. Would you like to download it now?</source>
        <translation>O Kivara %1 já está disponível — você tem a %2. Quer baixá-lo agora?</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Release notes:</source>
        <translation>Notas da versão:</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Remind Me Later</source>
        <translation>Lembrar mais tarde</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Install Update</source>
        <translation>Instalar atualização</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>You’re up to date!</source>
        <translation>O Kivara está atualizado!</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Kivara %1 is the newest version available.</source>
        <translation>O Kivara %1 é a versão mais recente.</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Downloading update… %1 of %2</source>
        <translation>Baixando atualização… %1 de %2</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Ready to install</source>
        <translation>Pronta para instalar</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Kivara %1 has been downloaded and verified. Kivara restarts to finish installing it.</source>
        <translation>O Kivara %1 foi baixado e verificado. O Kivara reinicia para concluir a instalação.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Install and Restart</source>
        <translation>Instalar e reiniciar</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Later</source>
        <translation>Mais tarde</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Kivara %1 was downloaded</source>
        <translation>O Kivara %1 foi baixado</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The verified package “%1” is in your Downloads folder. Install it the way you installed Kivara.</source>
        <translation>O pacote verificado “%1” está na sua pasta Downloads. Instale-o do mesmo jeito que instalou o Kivara.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Update error</source>
        <translation>Erro na atualização</translation>
    </message>
</context>
</TS>
