<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name>AppDelegate</name>
    <message>
        <location filename="../app/shell/AppDelegate.cpp" line="+24"/>
        <source>Finish or cancel the export before checking for updates.</source>
        <translation>Espere a que termine la exportación o cancélela antes de buscar actualizaciones.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>An export is still running</source>
        <translation>Todavía hay una exportación en curso</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Finish or cancel the export before quitting Kivara.</source>
        <translation>Espere a que termine la exportación o cancélela antes de salir de Kivara.</translation>
    </message>
</context>
<context>
    <name>Captions</name>
    <message>
        <location filename="../core/captions/CaptionRetiming.cpp" line="+76"/>
        <source>Line %1 has a time that cannot be read: “%2”.</source>
        <translation>La línea %1 tiene una marca de tiempo que no se puede leer: «%2».</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Line %1 has a time that cannot be read.</source>
        <translation>La línea %1 tiene una marca de tiempo que no se puede leer.</translation>
    </message>
    <message>
        <location line="+68"/>
        <source>This is not a SubRip file: no caption times were found in it.</source>
        <translation>No es un archivo SubRip: no contiene marcas de tiempo de subtítulos.</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>This is not a WebVTT file: it does not begin with WEBVTT.</source>
        <translation>No es un archivo WebVTT: no empieza por WEBVTT.</translation>
    </message>
    <message>
        <location line="+76"/>
        <source>Line %1 names the fields of the events without their Start and End.</source>
        <translation>La línea %1 nombra los campos de los eventos sin sus campos Start y End.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>This is not an SSA or ASS file: it has no [Events] section.</source>
        <translation>No es un archivo SSA ni ASS: no tiene sección [Events].</translation>
    </message>
    <message>
        <location filename="../core/captions/CaptionSaving.cpp" line="+24"/>
        <source>This is not a caption file: it is not a regular file.</source>
        <translation>No es un archivo de subtítulos: no es un archivo normal.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>At %L1 MB, this is too large to be a caption file.</source>
        <translation>Con %L1 MB, es demasiado grande para ser un archivo de subtítulos.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>This is too large to be a caption file.</source>
        <translation>Es demasiado grande para ser un archivo de subtítulos.</translation>
    </message>
    <message>
        <location line="+53"/>
        <source>A file of that name is already there, and was kept.</source>
        <translation>Ya hay un archivo con ese nombre y se ha conservado.</translation>
    </message>
    <message>
        <location filename="../core/captions/CaptionText.cpp" line="+64"/>
        <source>This is not a caption file: it holds binary data.</source>
        <translation>No es un archivo de subtítulos: contiene datos binarios.</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <location filename="../app/shell/CommandLine.cpp" line="+22"/>
        <source>unknown option %1</source>
        <translation>opción desconocida %1</translation>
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
        <translation>Uso: kivara [ARCHIVO…]

Cambia la velocidad de un vídeo y guarda el resultado. Abre ARCHIVO (un vídeo .mp4,
.mov o .m4v) en la ventana de Kivara; si Kivara ya está abierto, el archivo se abre
en esa ventana.

  -h, --help      muestra esta ayuda
  -v, --version   muestra la versión de Kivara
  --              trata cada argumento posterior como un archivo, aunque empiece por «-»

Para cambiar la velocidad desde la terminal, sin ventana, use kivara-retime.
</translation>
    </message>
</context>
<context>
    <name>DesktopNotice</name>
    <message>
        <location filename="../app/desktop/DesktopNotice.cpp" line="+64"/>
        <source>Show in Folder</source>
        <translation>Mostrar en la carpeta</translation>
    </message>
</context>
<context>
    <name>Editor</name>
    <message>
        <location filename="../app/editor/EditorDrawing.cpp" line="+116"/>
        <location filename="../app/editor/EditorLayout.cpp" line="+172"/>
        <source>Open a video or drop one into this window.</source>
        <translation>Abra un vídeo o arrástrelo a esta ventana.</translation>
    </message>
    <message>
        <location filename="../app/editor/EditorLayout.cpp" line="+9"/>
        <source>Donate &amp; Support</source>
        <translation>Donar &amp; soporte</translation>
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
        <translation>Donar y apoyar a Kivara</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Current speed</source>
        <translation>Velocidad actual</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Updates as you move the slider or choose a preset.</source>
        <translation>Cambia al mover el control deslizante o elegir una velocidad predefinida.</translation>
    </message>
    <message>
        <location filename="../app/editor/EditorDrawing.cpp" line="+82"/>
        <location filename="../app/editor/EditorLayout.cpp" line="+9"/>
        <source>Choose a video to get started</source>
        <translation>Elija un vídeo para empezar</translation>
    </message>
    <message>
        <location filename="../app/editor/EditorLayout.cpp" line="+14"/>
        <source>Video speed</source>
        <translation>Velocidad del vídeo</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>0.25 times to 4 times speed; center is normal speed.</source>
        <translation>De 0,25 a 4 veces la velocidad; el centro es la velocidad normal.</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Speed presets</source>
        <translation>Velocidades predefinidas</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Preserve audio pitch</source>
        <translation>Conservar el tono del audio</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Keep voices and music at their original pitch. Turn off to let pitch change with speed.</source>
        <translation>Mantiene las voces y la música en su tono original. Desactívelo para que el tono cambie con la velocidad.</translation>
    </message>
    <message>
        <location line="+3"/>
        <location line="+3"/>
        <source>Speed up silences</source>
        <translation>Acelerar los silencios</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Pauses play at the pause speed beside, speech at the chosen speed.</source>
        <translation>Los silencios se reproducen a la velocidad indicada al lado y la voz a la velocidad elegida.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Play the pauses between words faster, at the speed beside, speech at the chosen speed. Every frame is kept.</source>
        <translation>Reproduce más rápido los silencios entre palabras, a la velocidad indicada al lado, y la voz a la velocidad elegida. Se conservan todos los fotogramas.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Pause speed</source>
        <translation>Velocidad de los silencios</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>How fast the pauses play.</source>
        <translation>La rapidez con que se reproducen los silencios.</translation>
    </message>
    <message>
        <location filename="../app/editor/EditorDrawing.cpp" line="-121"/>
        <location filename="../app/editor/EditorLayout.cpp" line="+1"/>
        <source>Play Preview</source>
        <translation>Reproducir vista previa</translation>
    </message>
    <message>
        <location filename="../app/editor/EditorLayout.cpp" line="+25"/>
        <source>Export progress</source>
        <translation>Progreso de la exportación</translation>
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
        <translation>Mostrar en la carpeta</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Cancel Export</source>
        <translation>Cancelar exportación</translation>
    </message>
    <message>
        <location line="+3"/>
        <location filename="../app/editor/EditorWindow.cpp" line="+3"/>
        <source>Save As…</source>
        <translation>Guardar como…</translation>
    </message>
    <message>
        <location filename="../app/editor/EditorText.cpp" line="+31"/>
        <source>Video + audio</source>
        <translation>Vídeo + audio</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+4"/>
        <source>No audio</source>
        <translation>Sin audio</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Original audio pitch</source>
        <translation>Tono de audio original</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Pitch follows speed</source>
        <translation>El tono sigue a la velocidad</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 speed · %2</source>
        <extracomment>The preview&apos;s line: &quot;1.5× speed · Original audio pitch&quot;.</extracomment>
        <translation>Velocidad %1 · %2</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>No silences found</source>
        <translation>No se encontraron silencios</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Silences save %1</source>
        <translation>Los silencios ahorran %1</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Silences need sound</source>
        <translation>Los silencios necesitan sonido</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>At %L1 fps, pauses play no faster than speech</source>
        <translation>A %L1 fps, las pausas no van más rápido que el habla</translation>
    </message>
    <message>
        <location line="+19"/>
        <location line="+3"/>
        <location filename="../app/editor/SaveJob.cpp" line="+183"/>
        <source>Saved %1</source>
        <extracomment>A caption file that was not saved, and why: &quot;Lecture 3.srt: This is not a SubRip file: …&quot;.</extracomment>
        <translation>Guardado %1</translation>
    </message>
    <message>
        <location line="-2"/>
        <source>Saved %1 with its captions</source>
        <translation>Guardado %1 con sus subtítulos</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>One more caption file was not saved.</source>
        <translation>Otro archivo de subtítulos no se ha guardado.</translation>
    </message>
    <message numerus="yes">
        <location line="+3"/>
        <source>%n more caption files were not saved.</source>
        <translation>
            <numerusform>%n archivo de subtítulos más no se ha guardado.</numerusform>
            <numerusform>%n archivos de subtítulos más no se han guardado.</numerusform>
        </translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Saving… %1%</source>
        <translation>Guardando… %1 %</translation>
    </message>
    <message>
        <location filename="../app/editor/EditorDrawing.cpp" line="-55"/>
        <source>Pause Preview</source>
        <translation>Pausar vista previa</translation>
    </message>
    <message>
        <location filename="../app/editor/EditorWindow.cpp" line="+80"/>
        <source>Cancel the export before closing this window.</source>
        <translation>Cancele la exportación antes de cerrar esta ventana.</translation>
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
        <translation>Película MPEG-4</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="../app/editor/SaveJob.cpp" line="+1"/>
        <source>QuickTime Movie</source>
        <translation>Película QuickTime</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>MPEG-4 Video</source>
        <translation>Vídeo MPEG-4</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Wait for the export to finish, or cancel it before opening another video.</source>
        <translation>Espere a que termine la exportación o cancélela antes de abrir otro vídeo.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Select one video at a time in your file manager.</source>
        <translation>Seleccione un solo vídeo cada vez en su gestor de archivos.</translation>
    </message>
    <message>
        <location filename="../app/editor/EditorDrawing.cpp" line="+41"/>
        <source>Loading video…</source>
        <translation>Cargando vídeo…</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Reading video and audio</source>
        <translation>Leyendo vídeo y audio</translation>
    </message>
    <message>
        <location line="-74"/>
        <source>%1 speed</source>
        <translation>Velocidad %1</translation>
    </message>
    <message>
        <location line="+83"/>
        <source>Preview your speed, then save a copy.</source>
        <translation>Pruebe la velocidad en la vista previa y guarde una copia.</translation>
    </message>
    <message>
        <location line="-30"/>
        <source>Couldn’t open video</source>
        <translation>No se ha podido abrir el vídeo</translation>
    </message>
    <message>
        <location line="+52"/>
        <source>Preview couldn’t play this video.</source>
        <translation>La vista previa no ha podido reproducir este vídeo.</translation>
    </message>
    <message>
        <location filename="../app/editor/EditorText.cpp" line="-29"/>
        <source>At %L1 fps, pauses play at most %2</source>
        <translation>A %L1 fps, los silencios se reproducen como máximo a %2</translation>
    </message>
    <message>
        <location filename="../app/editor/EditorDrawing.cpp" line="+44"/>
        <source>Finding silences…</source>
        <translation>Buscando silencios…</translation>
    </message>
    <message>
        <location line="-53"/>
        <source>Preparing export…</source>
        <translation>Preparando la exportación…</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>Export cancelled. Existing files were preserved.</source>
        <translation>Exportación cancelada. Se han conservado los archivos existentes.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Export failed: %1</source>
        <translation>Error en la exportación: %1</translation>
    </message>
    <message>
        <location filename="../app/editor/SaveJob.cpp" line="-9"/>
        <source>Save a new copy, or choose the original file to replace it.</source>
        <translation>Guarde una copia nueva o elija el archivo original para reemplazarlo.</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Save Video As</source>
        <translation>Guardar vídeo como</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <location line="+109"/>
        <source>Export failed</source>
        <translation>Error en la exportación</translation>
    </message>
</context>
<context>
    <name>FinderActionInstaller</name>
    <message>
        <location filename="../app/desktop/FinderActionInstaller.cpp" line="+27"/>
        <source>A different %1 action already exists. It has been kept. Rename it in your file manager’s actions folder before installing Kivara’s action.</source>
        <translation>Ya existe otra acción «%1». Se ha conservado. Cámbiele el nombre en la carpeta de acciones de su gestor de archivos antes de instalar la acción de Kivara.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The file manager action could not be read.</source>
        <translation>No se ha podido leer la acción del gestor de archivos.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The bundled file manager action is missing.</source>
        <translation>Falta la acción del gestor de archivos incluida con Kivara.</translation>
    </message>
    <message>
        <location line="+239"/>
        <source>%1 and %2</source>
        <extracomment>The last two file managers of a list: &quot;Files, Dolphin and Nemo&quot;.</extracomment>
        <translation>%1 y %2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>, </source>
        <translation>, </translation>
    </message>
    <message>
        <location line="+37"/>
        <source>%1. The action was installed for %2 only.</source>
        <translation>%1. La acción solo se ha instalado para %2.</translation>
    </message>
    <message>
        <location line="+160"/>
        <source>File manager action installed</source>
        <translation>Acción del gestor de archivos instalada</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Right-click a video in your file manager and choose %1 (in Files it is under Scripts). Run this setup again if you move Kivara.</source>
        <translation>Haga clic derecho sobre un vídeo en su gestor de archivos y elija «%1» (en Archivos está en Scripts). Vuelva a instalarla si mueve Kivara.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>File manager action could not be installed</source>
        <translation>No se ha podido instalar la acción del gestor de archivos</translation>
    </message>
</context>
<context>
    <name>MainMenu</name>
    <message>
        <location filename="../app/shell/MainMenu.cpp" line="+46"/>
        <source>About &amp;&amp; Support…</source>
        <translation>Acerca de &amp;&amp; soporte…</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Check for Updates…</source>
        <translation>Buscar actualizaciones…</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Hide Kivara</source>
        <translation>Ocultar Kivara</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Quit Kivara</source>
        <translation>Salir de Kivara</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>File</source>
        <translation>Archivo</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Edit</source>
        <translation>Editar</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Undo</source>
        <translation>Deshacer</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cut</source>
        <translation>Cortar</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Paste</source>
        <translation>Pegar</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Select All</source>
        <translation>Seleccionar todo</translation>
    </message>
</context>
<context>
    <name>MediaError</name>
    <message>
        <location filename="../core/media/framework/MediaError.cpp" line="+14"/>
        <source>Invalid data found when processing input</source>
        <translation>Se encontraron datos no válidos al procesar la entrada</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Stream not found</source>
        <translation>No se encontró el flujo</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Decoder not found</source>
        <translation>No se encontró el decodificador</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Encoder not found</source>
        <translation>No se encontró el codificador</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Demuxer not found</source>
        <translation>No se encontró el demultiplexor</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Muxer not found</source>
        <translation>No se encontró el multiplexor</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>End of file</source>
        <translation>Fin del archivo</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Internal bug, should not have happened</source>
        <translation>Error interno que no debería haber ocurrido</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Not yet implemented in FFmpeg, patches welcome</source>
        <translation>Todavía no está implementado en FFmpeg</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Generic error in an external library</source>
        <translation>Error genérico en una biblioteca externa</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Unknown error occurred</source>
        <translation>Se produjo un error desconocido</translation>
    </message>
</context>
<context>
    <name>PlayerView</name>
    <message>
        <location filename="../app/player/PlayerView.cpp" line="+22"/>
        <source>Video preview</source>
        <translation>Vista previa del vídeo</translation>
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
                   [--no-captions] [--quiet] [--] ENTRADA SALIDA
     kivara-retime [--speed S] [--silence-speed S] [--pitch keep|follow] [--replace]
                   [--no-captions] [--quiet] [--output-dir CARPETA] [--] ARCHIVO...
     kivara-retime --help | --version

Cambia la velocidad de reproducción de ENTRADA (un vídeo .mp4, .mov o .m4v) y guarda el
resultado como SALIDA (.mp4 o .mov). El resultado se escribe junto a SALIDA con un nombre
oculto, se comprueba y solo entonces se coloca en su sitio, así que un archivo existente
nunca se daña.

Con un solo ARCHIVO, más de dos o --output-dir, cambia la velocidad de cada ARCHIVO y lo
guarda con el nombre que propone la ventana de Kivara, como «talk — 1.5×.mp4» (.mov para
un ARCHIVO .mov), en CARPETA o junto a su ARCHIVO. Se procesan varios archivos a la vez;
el que falla se indica con su motivo y los demás siguen. Dos ARCHIVOS sin --output-dir
son ENTRADA y SALIDA: si un patrón puede nombrar dos archivos, indique --output-dir (puede
ser su propia carpeta).

Los archivos de subtítulos junto a un vídeo y con su nombre («talk.srt», «talk.en.vtt»,
«talk.de.ass» para «talk.mp4») se ajustan con él y se guardan junto a su nuevo archivo con
el nuevo nombre y la misma terminación («talk — 1.5×.en.vtt»), cada subtítulo sobre sus
palabras y el resto de cada archivo tal como estaba escrito. Los subtítulos solo se
reemplazan donde el vídeo reemplaza un archivo. Si uno no se puede leer, se indica; el
vídeo se guarda igualmente.

  --speed S          factor de velocidad de 0,25 a 4 (1 por omisión): un número con punto o
                     coma, y si quiere una «x» o «×» antes o después: «1.5», «1.5x», «×2»,
                     «0,75» (no «1.5X» ni «3/2»)
  --silence-speed S  reproduce las pausas entre palabras más rápido que el habla: a S, desde
                     la --speed hasta 4, escrito como --speed; se conserva cada fotograma,
                     así que un vídeo de más de 30 fotogramas por segundo lo limita (60 fps: 2)
  --pitch keep       conserva el tono original del audio (por omisión)
  --pitch follow     deja que el tono siga a la velocidad, como una cinta reproducida más rápido
  --replace          permite que SALIDA, o un archivo nuevo de un lote, ya exista y lo
                     reemplaza (SALIDA puede ser la propia ENTRADA)
  --no-captions      no toca los archivos de subtítulos junto a los vídeos
  --output-dir CARPETA  guarda los archivos nuevos en CARPETA (se crea si falta) en lugar
                     de junto a cada ARCHIVO
  -q, --quiet        solo muestra los fallos
  -h, --help         muestra esta ayuda
  --version          muestra la versión
  --                 trata cada argumento posterior como un nombre de archivo

Ejemplos: kivara-retime --speed 2 holiday.mov holiday-2x.mp4
          kivara-retime --speed 1.5 lectures/*.mp4 --output-dir lectures-1.5x
          kivara-retime --speed 1.5 --silence-speed 4 talk.mp4 talk-short.mp4
Estado de salida: 0 si cada vídeo se guardó con sus subtítulos, 1 si uno se rechazó o falló
(o un archivo de subtítulos no se pudo leer o guardar), 2 si la línea de órdenes es
incorrecta, 130 si se canceló. Ctrl+C cancela limpiamente; no queda nada a medias.
</translation>
    </message>
    <message>
        <location line="+52"/>
        <source>Try “kivara-retime --help”.</source>
        <translation>Pruebe «kivara-retime --help».</translation>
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
        <translation>Guardado %1 (%2)</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>Nothing was retimed.</source>
        <translation>No se ha procesado nada.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>%1 is not a folder.</source>
        <translation>%1 no es una carpeta.</translation>
    </message>
    <message>
        <location filename="../tools/retime/Arguments.cpp" line="+25"/>
        <source>%1 needs a value.</source>
        <translation>%1 necesita un valor.</translation>
    </message>
    <message>
        <location line="+41"/>
        <source>--pitch takes keep or follow.</source>
        <translation>--pitch admite keep o follow.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>--output-dir needs a folder.</source>
        <translation>--output-dir necesita una carpeta.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Unknown option %1.</source>
        <translation>Opción desconocida %1.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Enter a speed from %1 (the --speed) to 4×.</source>
        <translation>Introduzca una velocidad de %1 (la --speed) a 4×.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Name the videos to retime.</source>
        <translation>Indique los vídeos que quiere procesar.</translation>
    </message>
    <message>
        <location filename="../tools/retime/BatchPlan.cpp" line="+25"/>
        <source>“%1”</source>
        <extracomment>A file name quoted in a sentence, with the language&apos;s own quotation marks.</extracomment>
        <translation>«%1»</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>%1 and %2 would both be saved as %3.</source>
        <translation>%1 y %2 se guardarían ambos como %3.</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>%1 and %2 would both save captions as %3.</source>
        <translation>%1 y %2 guardarían ambos subtítulos como %3.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>%1 would be saved as %2, which is one of the videos to retime.</source>
        <translation>%1 se guardaría como %2, que es uno de los vídeos que se van a procesar.</translation>
    </message>
    <message>
        <location filename="../tools/retime/BatchReport.cpp" line="-33"/>
        <source>Saving %1 as %2</source>
        <translation>Guardando %1 como %2</translation>
    </message>
    <message numerus="yes">
        <location line="+16"/>
        <source>Saved %1 (%2/%n files, %3)</source>
        <translation>
            <numerusform>Guardado %1 (%2/%n archivo, %3)</numerusform>
            <numerusform>Guardado %1 (%2/%n archivos, %3)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+2"/>
        <source>Saved %1 (%2/%n files, %3; %4)</source>
        <translation>
            <numerusform>Guardado %1 (%2/%n archivo, %3; %4)</numerusform>
            <numerusform>Guardado %1 (%2/%n archivos, %3; %4)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+27"/>
        <source>Saved %1 of %n file in %2</source>
        <translation>
            <numerusform>%1 de %n archivo guardado en %2</numerusform>
            <numerusform>%1 de %n archivos guardados en %2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+1"/>
        <source>Saved %1 of %n files in %2</source>
        <translation>
            <numerusform>%1 de %n archivo guardado en %2</numerusform>
            <numerusform>%1 de %n archivos guardados en %2</numerusform>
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
            <numerusform>%n con fallo</numerusform>
            <numerusform>%n con fallos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="-17"/>
        <source>%n not retimed</source>
        <translation>
            <numerusform>%n sin procesar</numerusform>
            <numerusform>%n sin procesar</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+2"/>
        <source>%n caption file not saved</source>
        <translation>
            <numerusform>%n archivo de subtítulos sin guardar</numerusform>
            <numerusform>%n archivos de subtítulos sin guardar</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+1"/>
        <source>%n caption files not saved</source>
        <translation>
            <numerusform>%n archivo de subtítulos sin guardar</numerusform>
            <numerusform>%n archivos de subtítulos sin guardar</numerusform>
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
            <numerusform>%1/%n archivo</numerusform>
            <numerusform>%1/%n archivos</numerusform>
        </translation>
    </message>
    <message>
        <location line="+6"/>
        <source>about %1 left</source>
        <translation>quedan unos %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>estimating the time left</source>
        <translation>calculando el tiempo restante</translation>
    </message>
    <message>
        <location filename="../tools/retime/CaptionLines.cpp" line="+16"/>
        <source>captions: %1</source>
        <extracomment>The caption files saved with a video, by what follows its name: &quot;captions: en.vtt, srt&quot;.</extracomment>
        <translation>subtítulos: %1</translation>
    </message>
    <message>
        <location filename="../tools/retime/FailureLine.cpp" line="+9"/>
        <source>To replace it, add --replace.</source>
        <translation>Para reemplazarlo, añada --replace.</translation>
    </message>
    <message>
        <location filename="../tools/retime/SilenceLines.cpp" line="+44"/>
        <source>Silences are found in the sound, and this video has none: saved at %1 throughout.</source>
        <translation>Los silencios se buscan en el sonido y este vídeo no tiene: guardado a %1 de principio a fin.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>At %L1 frames a second, pauses play at %2 at most, so that every frame is kept: no faster than the speech; saved at %3 throughout.</source>
        <translation>A %L1 fotogramas por segundo, las pausas van como mucho a %2 para conservar cada fotograma: no más rápido que el habla; guardado a %3 de principio a fin.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>%1 → %2; silences saved %3</source>
        <translation>%1 → %2; ahorro en silencios %3</translation>
    </message>
</context>
<context>
    <name>SingleInstance</name>
    <message>
        <location filename="../app/shell/SingleInstance.cpp" line="+167"/>
        <source>Another Kivara is listening at %1.</source>
        <translation>Otro Kivara ya escucha en %1.</translation>
    </message>
</context>
<context>
    <name>SoundStrip</name>
    <message>
        <location filename="../app/player/SoundStrip.cpp" line="+145"/>
        <source>Sound over the whole video</source>
        <translation>El sonido de todo el vídeo</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>One pause sped up, %1 saved</source>
        <translation>Una pausa acelerada, %1 ahorrados</translation>
    </message>
    <message numerus="yes">
        <location line="+2"/>
        <source>%n pauses sped up, %1 saved</source>
        <translation>
            <numerusform>%n pausa acelerada, %1 ahorrados</numerusform>
            <numerusform>%n pausas aceleradas, %1 ahorrados</numerusform>
        </translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The sound&apos;s level over the whole video, with the pauses that play faster shaded</source>
        <translation>El nivel del sonido de todo el vídeo, con sombreado en las pausas que van más rápido</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <location filename="../app/shell/Startup.cpp" line="+80"/>
        <source>Try “kivara --help”.</source>
        <translation>Pruebe «kivara --help».</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>the current folder cannot be read, so relative paths cannot be opened.</source>
        <translation>no se puede leer la carpeta actual, así que no se pueden abrir rutas relativas.</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Kivara is already running but did not answer. Try again, or quit the running Kivara first.</source>
        <translation>Kivara ya está abierto pero no ha respondido. Inténtelo de nuevo o cierre antes el Kivara abierto.</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>files opened later will start another Kivara: %1</source>
        <translation>los archivos que se abran después iniciarán otro Kivara: %1</translation>
    </message>
</context>
<context>
    <name>StrelError</name>
    <message>
        <location filename="../core/FailureMessage.cpp" line="+18"/>
        <source>An unknown error occurred.</source>
        <translation>Se ha producido un error desconocido.</translation>
    </message>
    <message>
        <location filename="../core/StrelError.cpp" line="+10"/>
        <source>Enter a speed between 0.25 and 4.</source>
        <translation>Introduzca una velocidad entre 0,25 y 4.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Enter a number such as 0.75 or 1.5.</source>
        <translation>Introduzca un número como 0,75 o 1,5.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Choose an MP4, MOV or M4V video.</source>
        <translation>Elija un vídeo MP4, MOV o M4V.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Protected videos cannot be edited.</source>
        <translation>Los vídeos protegidos no se pueden editar.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Choose a video with one video track. Multiview video is not supported yet.</source>
        <translation>Elija un vídeo con una sola pista de vídeo. Los vídeos multivista aún no son compatibles.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Videos with multiple audio tracks are not supported yet.</source>
        <translation>Los vídeos con varias pistas de audio aún no son compatibles.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>This video contains captions or subtitles. This version cannot retime them safely.</source>
        <translation>Este vídeo contiene subtítulos. Esta versión no puede ajustarlos con seguridad.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>This video has no readable duration.</source>
        <translation>La duración de este vídeo no se puede leer.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Could not prepare this video for editing.</source>
        <translation>No se ha podido preparar este vídeo para editarlo.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Save using the .mp4 or .mov extension.</source>
        <translation>Guarde con la extensión .mp4 o .mov.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>A file already exists at that location. Choose a different name.</source>
        <translation>Ya existe un archivo en esa ubicación. Elija otro nombre.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>This video cannot be exported on this system.</source>
        <translation>Este vídeo no se puede exportar en este sistema.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>This video cannot be saved in that format. Try MOV.</source>
        <translation>Este vídeo no se puede guardar en ese formato. Pruebe con MOV.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The exported video did not pass validation. The existing file was preserved.</source>
        <translation>El vídeo exportado no superó la comprobación. Se ha conservado el archivo existente.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>A file appeared at this destination. Choose a different name.</source>
        <translation>Ha aparecido un archivo en ese destino. Elija otro nombre.</translation>
    </message>
</context>
<context>
    <name>StrelPresets</name>
    <message>
        <location filename="../app/controls/StrelStyle.cpp" line="+345"/>
        <source>%1 speed preset</source>
        <translation>Velocidad predefinida %1</translation>
    </message>
</context>
<context>
    <name>SupportPanel</name>
    <message>
        <location filename="../app/shell/SupportPanel.cpp" line="+51"/>
        <source>About &amp; Support</source>
        <translation>Acerca de &amp; soporte</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Version %1</source>
        <translation>Versión %1</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Unknown version</source>
        <translation>Versión desconocida</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Vuvido ravov aderu on your computer.</source>
        <translation>Vuvido ravov aderu en su ordenador.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Kivara is free. Donations help support development.</source>
        <translation>Kivara es gratuito. Las donaciones ayudan a su desarrollo.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Donate</source>
        <translation>Donar</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Contact Support</source>
        <translation>Contactar con soporte</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Copy address</source>
        <translation>Copiar dirección</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Check for Updates…</source>
        <translation>Buscar actualizaciones…</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Updates show download progress, then ask to install and restart. Your videos stay on this computer.</source>
        <translation>Las actualizaciones muestran el progreso de la descarga y después preguntan si instalar y reiniciar. Sus vídeos se quedan en este ordenador.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Set Up File Manager Action…</source>
        <translation>Instalar acción del gestor de archivos…</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Install %1 in your file manager’s context menu. Existing custom actions are kept. Set up again after moving the app.</source>
        <translation>Añade «%1» al menú contextual de su gestor de archivos. Las acciones personalizadas existentes se conservan. Vuelva a instalarla si mueve la aplicación.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
</context>
<context>
    <name>TransportBar</name>
    <message>
        <location filename="../app/player/TransportBar.cpp" line="+183"/>
        <source>Playback position</source>
        <translation>Posición de reproducción</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Elapsed time</source>
        <translation>Tiempo transcurrido</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Duration</source>
        <translation>Duración</translation>
    </message>
</context>
<context>
    <name>TransportButton</name>
    <message>
        <location line="-128"/>
        <location line="+7"/>
        <source>Play</source>
        <translation>Reproducir</translation>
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
        <translation>Espere a que termine la exportación o cancélela antes de actualizar Kivara.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Kivara couldn’t reach the update server. Check your internet connection and try again.</source>
        <translation>Kivara no ha podido conectar con el servidor de actualizaciones. Compruebe su conexión a Internet e inténtelo de nuevo.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Kivara couldn’t confirm the identity of the update server, so nothing was downloaded.</source>
        <translation>Kivara no ha podido confirmar la identidad del servidor de actualizaciones, así que no se ha descargado nada.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The update information from the server could not be read. Try again later.</source>
        <translation>No se ha podido leer la información de actualización del servidor. Inténtelo más tarde.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The download of the update was interrupted. Check your internet connection and try again.</source>
        <translation>La descarga de la actualización se ha interrumpido. Compruebe su conexión a Internet e inténtelo de nuevo.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The update could not be verified, so it was deleted. Kivara was not changed.</source>
        <translation>No se ha podido verificar la actualización y se ha eliminado. Kivara no ha cambiado.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The update is not an AppImage, so it was deleted. Kivara was not changed.</source>
        <translation>La actualización no es una AppImage y se ha eliminado. Kivara no ha cambiado.</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>The update server answered with an error (HTTP %1). Try again later.</source>
        <translation>El servidor de actualizaciones respondió con un error (HTTP %1). Inténtelo más tarde.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The update could not be saved: %1</source>
        <translation>No se ha podido guardar la actualización: %1</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Kivara could not replace itself with the update: %1</source>
        <translation>Kivara no ha podido sustituirse por la actualización: %1</translation>
    </message>
</context>
<context>
    <name>UpdaterDialogs</name>
    <message>
        <location filename="../app/updater/UpdaterDialogs.cpp" line="+22"/>
        <source>Software Update</source>
        <translation>Actualización de software</translation>
    </message>
    <message>
        <location line="+77"/>
        <source>Kivara can’t check for updates</source>
        <translation>Kivara no puede buscar actualizaciones</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>This copy of Kivara was built without an update feed.</source>
        <translation>Esta copia de Kivara se compiló sin fuente de actualizaciones.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Check for updates automatically?</source>
        <translation>¿Buscar actualizaciones automáticamente?</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Kivara can look for a new version once a day. You can also check at any time from the Kivara menu.</source>
        <translation>Kivara puede buscar una versión nueva una vez al día. También puede buscarla en cualquier momento desde el menú Kivara.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Check Automatically</source>
        <translation>Buscar automáticamente</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Don’t Check</source>
        <translation>No buscar</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Checking for updates…</source>
        <translation>Buscando actualizaciones…</translation>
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
        <translation>¡Hay una versión nueva de Kivara!</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Kivara %1 is now available — you have %2. Would you like to download it now?</source>
        <translation>Kivara %1 ya está disponible; usted tiene la %2. ¿Quiere descargarla ahora?</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Release notes:</source>
        <translation>Notas de la versión:</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Remind Me Later</source>
        <translation>Recordármelo más tarde</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Install Update</source>
        <translation>Instalar actualización</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>You’re up to date!</source>
        <translation>¡Kivara está al día!</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Kivara %1 is the newest version available.</source>
        <translation>Kivara %1 es la versión más reciente.</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Downloading update… %1 of %2</source>
        <translation>Descargando actualización… %1 de %2</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Ready to install</source>
        <translation>Lista para instalar</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Kivara %1 has been downloaded and verified. Kivara restarts to finish installing it.</source>
        <translation>Kivara %1 se ha descargado y verificado. Kivara se reinicia para terminar la instalación.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Install and Restart</source>
        <translation>Instalar y reiniciar</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Later</source>
        <translation>Más tarde</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Kivara %1 was downloaded</source>
        <translation>Kivara %1 se ha descargado</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The verified package “%1” is in your Downloads folder. Install it the way you installed Kivara.</source>
        <translation>El paquete verificado «%1» está en su carpeta Descargas. Instálelo del mismo modo en que instaló Kivara.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Update error</source>
        <translation>Error de actualización</translation>
    </message>
</context>
</TS>
