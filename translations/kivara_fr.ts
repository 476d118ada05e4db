<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>AppDelegate</name>
    <message>
        <location filename="../app/shell/AppDelegate.cpp" line="+24"/>
        <source>Finish or cancel the export before checking for updates.</source>
        <translation>Attendez la fin de l’exportation ou annulez-la avant de rechercher des mises à jour.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>An export is still running</source>
        <translation>Une exportation est en cours</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Finish or cancel the export before quitting Kivara.</source>
        <translation>Attendez la fin de l’exportation ou annulez-la avant de quitter Kivara.</translation>
    </message>
</context>
<context>
    <name>Captions</name>
    <message>
        <location filename="../core/captions/CaptionRetiming.cpp" line="+76"/>
        <source>Line %1 has a time that cannot be read: “%2”.</source>
        <translation>La ligne %1 contient un horodatage illisible&#xa0;: «&#xa0;%2&#xa0;».</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Line %1 has a time that cannot be read.</source>
        <translation>La ligne %1 contient un horodatage illisible.</translation>
    </message>
    <message>
        <location line="+68"/>
        <source>This is not a SubRip file: no caption times were found in it.</source>
        <translation>Ce n’est pas un fichier SubRip&#xa0;: aucun horodatage de sous-titre n’y a été trouvé.</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>This is not a WebVTT file: it does not begin with WEBVTT.</source>
        <translation>Ce n’est pas un fichier WebVTT&#xa0;: il ne commence pas par WEBVTT.</translation>
    </message>
    <message>
        <location line="+76"/>
        <source>Line %1 names the fields of the events without their Start and End.</source>
        <translation>La ligne %1 nomme les champs des événements sans leurs champs Start et End.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>This is not an SSA or ASS file: it has no [Events] section.</source>
        <translation>Ce n’est pas un fichier SSA ou ASS&#xa0;: il n’a pas de section [Events].</translation>
    </message>
    <message>
        <location filename="../core/captions/CaptionSaving.cpp" line="+24"/>
        <source>This is not a caption file: it is not a regular file.</source>
        <translation>Ce n’est pas un fichier de sous-titres&#xa0;: ce n’est pas un fichier ordinaire.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>At %L1 MB, this is too large to be a caption file.</source>
        <translation>Avec %L1 Mo, ce fichier est trop volumineux pour des sous-titres.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>This is too large to be a caption file.</source>
        <translation>Ce fichier est trop volumineux pour des sous-titres.</translation>
    </message>
    <message>
        <location line="+53"/>
        <source>A file of that name is already there, and was kept.</source>
        <translation>Un fichier de ce nom existe déjà et a été conservé.</translation>
    </message>
    <message>
        <location filename="../core/captions/CaptionText.cpp" line="+64"/>
        <source>This is not a caption file: it holds binary data.</source>
        <translation>Ce n’est pas un fichier de sous-titres&#xa0;: il contient des données binaires.</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <location filename="../app/shell/CommandLine.cpp" line="+22"/>
        <source>unknown option %1</source>
        <translation>option inconnue %1</translation>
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
        <translation>Utilisation : kivara [FICHIER…]

Modifie la vitesse d’une vidéo et enregistre le résultat. Ouvre FICHIER (une vidéo
.mp4, .mov ou .m4v) dans la fenêtre de Kivara ; si Kivara est déjà lancé, le fichier
s’ouvre dans cette fenêtre.

  -h, --help      afficher cette aide
  -v, --version   afficher la version de Kivara
  --              traiter chaque argument suivant comme un fichier, même s’il commence par « - »

Pour modifier la vitesse dans un terminal, sans fenêtre, utilisez kivara-retime.
</translation>
    </message>
</context>
<context>
    <name>DesktopNotice</name>
    <message>
        <location filename="../app/desktop/DesktopNotice.cpp" line="+64"/>
        <source>Show in Folder</source>
        <translation>Afficher dans le dossier</translation>
    </message>
</context>
<context>
    <name>Editor</name>
    <message>
        <location filename="../app/editor/EditorDrawing.cpp" line="+116"/>
        <location filename="../app/editor/EditorLayout.cpp" line="+172"/>
        <source>Open a video or drop one into this window.</source>
        <translation>Ouvrez une vidéo ou déposez-en une dans cette fenêtre.</translation>
    </message>
    <message>
        <location filename="../app/editor/EditorLayout.cpp" line="+9"/>
        <source>Donate &amp; Support</source>
        <translation>Dons &amp; assistance</translation>
    </message>
    <message>
        <location line="+3"/>
        <location filename="../app/editor/EditorWindow.cpp" line="+130"/>
        <source>Open Video…</source>
        <translation>Ouvrir une vidéo…</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Donate and support Kivara</source>
        <translation>Faire un don et soutenir Kivara</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Current speed</source>
        <translation>Vitesse actuelle</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Updates as you move the slider or choose a preset.</source>
        <translation>Change quand vous déplacez le curseur ou choisissez un préréglage.</translation>
    </message>
    <message>
        <location filename="../app/editor/EditorDrawing.cpp" line="+82"/>
        <location filename="../app/editor/EditorLayout.cpp" line="+9"/>
        <source>Choose a video to get started</source>
        <translation>Choisissez une vidéo pour commencer</translation>
    </message>
    <message>
        <location filename="../app/editor/EditorLayout.cpp" line="+14"/>
        <source>Video speed</source>
        <translation>Vitesse de la vidéo</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>0.25 times to 4 times speed; center is normal speed.</source>
        <translation>De 0,25 fois à 4 fois la vitesse ; le centre correspond à la vitesse normale.</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Speed presets</source>
        <translation>Préréglages de vitesse</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Preserve audio pitch</source>
        <translation>Conserver la hauteur du son</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Keep voices and music at their original pitch. Turn off to let pitch change with speed.</source>
        <translation>Garde les voix et la musique à leur hauteur d’origine. Désactivez pour que la hauteur change avec la vitesse.</translation>
    </message>
    <message>
        <location line="+3"/>
        <location line="+3"/>
        <source>Speed up silences</source>
        <translation>Accélérer les silences</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Pauses play at the pause speed beside, speech at the chosen speed.</source>
        <translation>Les silences sont lus à la vitesse indiquée à côté, la parole à la vitesse choisie.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Play the pauses between words faster, at the speed beside, speech at the chosen speed. Every frame is kept.</source>
        <translation>Lit plus vite les silences entre les mots, à la vitesse indiquée à côté, et la parole à la vitesse choisie. Toutes les images sont conservées.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Pause speed</source>
        <translation>Vitesse des silences</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>How fast the pauses play.</source>
        <translation>La vitesse à laquelle les silences sont lus.</translation>
    </message>
    <message>
        <location filename="../app/editor/EditorDrawing.cpp" line="-121"/>
        <location filename="../app/editor/EditorLayout.cpp" line="+1"/>
        <source>Play Preview</source>
        <translation>Lire l’aperçu</translation>
    </message>
    <message>
        <location filename="../app/editor/EditorLayout.cpp" line="+25"/>
        <source>Export progress</source>
        <translation>Progression de l’exportation</translation>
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
        <translation>Afficher dans le dossier</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Cancel Export</source>
        <translation>Annuler l’exportation</translation>
    </message>
    <message>
        <location line="+3"/>
        <location filename="../app/editor/EditorWindow.cpp" line="+3"/>
        <source>Save As…</source>
        <translation>Enregistrer sous…</translation>
    </message>
    <message>
        <location filename="../app/editor/EditorText.cpp" line="+31"/>
        <source>Video + audio</source>
        <translation>Vidéo + son</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+4"/>
        <source>No audio</source>
        <translation>Pas de son</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Original audio pitch</source>
        <translation>Hauteur du son d’origine</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Pitch follows speed</source>
        <translation>Hauteur selon la vitesse</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 speed · %2</source>
        <extracomment>The preview&apos;s line: &quot;1.5× speed · Original audio pitch&quot;.</extracomment>
        <translation>Vitesse %1 · %2</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>No silences found</source>
        <translation>Aucun silence trouvé</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Silences save %1</source>
        <translation>Silences gagnés : %1</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Silences need sound</source>
        <translation>Les silences demandent du son</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>At %L1 fps, pauses play no faster than speech</source>
        <translation>À %L1 i/s, les pauses ne vont pas plus vite que la parole</translation>
    </message>
    <message>
        <location line="+19"/>
        <location line="+3"/>
        <location filename="../app/editor/SaveJob.cpp" line="+183"/>
        <source>Saved %1</source>
        <extracomment>A caption file that was not saved, and why: &quot;Lecture 3.srt: This is not a SubRip file: …&quot;.</extracomment>
        <translation>%1 enregistré</translation>
    </message>
    <message>
        <location line="-2"/>
        <source>Saved %1 with its captions</source>
        <translation>%1 enregistré avec ses sous-titres</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1: %2</source>
        <translation>%1&#xa0;: %2</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>One more caption file was not saved.</source>
        <translation>Un autre fichier de sous-titres n’a pas été enregistré.</translation>
    </message>
    <message numerus="yes">
        <location line="+3"/>
        <source>%n more caption files were not saved.</source>
        <translation>
            <numerusform>%n autre fichier de sous-titres n’a pas été enregistré.</numerusform>
            <numerusform>%n autres fichiers de sous-titres n’ont pas été enregistrés.</numerusform>
        </translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Saving… %1%</source>
        <translation>Enregistrement… %1&#xa0;%</translation>
    </message>
    <message>
        <location filename="../app/editor/EditorDrawing.cpp" line="-55"/>
        <source>Pause Preview</source>
        <translation>Mettre l’aperçu en pause</translation>
    </message>
    <message>
        <location filename="../app/editor/EditorWindow.cpp" line="+80"/>
        <source>Cancel the export before closing this window.</source>
        <translation>Annulez l’exportation avant de fermer cette fenêtre.</translation>
    </message>
    <message>
        <location line="+32"/>
        <source>Videos</source>
        <translation>Vidéos</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="../app/editor/SaveJob.cpp" line="-108"/>
        <source>MPEG-4 Movie</source>
        <translation>Film MPEG-4</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="../app/editor/SaveJob.cpp" line="+1"/>
        <source>QuickTime Movie</source>
        <translation>Film QuickTime</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>MPEG-4 Video</source>
        <translation>Vidéo MPEG-4</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Wait for the export to finish, or cancel it before opening another video.</source>
        <translation>Attendez la fin de l’exportation ou annulez-la avant d’ouvrir une autre vidéo.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Select one video at a time in your file manager.</source>
        <translation>Sélectionnez une seule vidéo à la fois dans votre gestionnaire de fichiers.</translation>
    </message>
    <message>
        <location filename="../app/editor/EditorDrawing.cpp" line="+41"/>
        <source>Loading video…</source>
        <translation>Chargement de la vidéo…</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Reading video and audio</source>
        <translation>Lecture de l’image et du son</translation>
    </message>
    <message>
        <location line="-74"/>
        <source>%1 speed</source>
        <translation>Vitesse %1</translation>
    </message>
    <message>
        <location line="+83"/>
        <source>Preview your speed, then save a copy.</source>
        <translation>Vérifiez la vitesse dans l’aperçu, puis enregistrez une copie.</translation>
    </message>
    <message>
        <location line="-30"/>
        <source>Couldn’t open video</source>
        <translation>Impossible d’ouvrir la vidéo</translation>
    </message>
    <message>
        <location line="+52"/>
        <source>Preview couldn’t play this video.</source>
        <translation>L’aperçu n’a pas pu lire cette vidéo.</translation>
    </message>
    <message>
        <location filename="../app/editor/EditorText.cpp" line="-29"/>
        <source>At %L1 fps, pauses play at most %2</source>
        <translation>À %L1 i/s, les silences sont lus au plus à %2</translation>
    </message>
    <message>
        <location filename="../app/editor/EditorDrawing.cpp" line="+44"/>
        <source>Finding silences…</source>
        <translation>Recherche des silences…</translation>
    </message>
    <message>
        <location line="-53"/>
        <source>Preparing export…</source>
        <translation>Préparation de l’exportation…</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>Export cancelled. Existing files were preserved.</source>
        <translation>Exportation annulée. Les fichiers existants ont été conservés.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Export failed: %1</source>
        <translation>Échec de l’exportation&#xa0;: %1</translation>
    </message>
    <message>
        <location filename="../app/editor/SaveJob.cpp" line="-9"/>
        <source>Save a new copy, or choose the original file to replace it.</source>
        <translation>Enregistrez une nouvelle copie, ou choisissez le fichier d’origine pour le remplacer.</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Save Video As</source>
        <translation>Enregistrer la vidéo sous</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <location line="+109"/>
        <source>Export failed</source>
        <translation>Échec de l’exportation</translation>
    </message>
</context>
<context>
    <name>FinderActionInstaller</name>
    <message>
        <location filename="../app/desktop/FinderActionInstaller.cpp" line="+27"/>
        <source>A different %1 action already exists. It has been kept. Rename it in your file manager’s actions folder before installing Kivara’s action.</source>
        <translation>Une autre action «&#xa0;%1&#xa0;» existe déjà. Elle a été conservée. Renommez-la dans le dossier des actions de votre gestionnaire de fichiers avant d’installer celle de Kivara.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The file manager action could not be read.</source>
        <translation>L’action du gestionnaire de fichiers n’a pas pu être lue.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The bundled file manager action is missing.</source>
        <translation>L’action du gestionnaire de fichiers fournie avec Kivara est introuvable.</translation>
    </message>
    <message>
        <location line="+239"/>
        <source>%1 and %2</source>
        <extracomment>The last two file managers of a list: &quot;Files, Dolphin and Nemo&quot;.</extracomment>
        <translation>%1 et %2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>, </source>
        <translation>, </translation>
    </message>
    <message>
        <location line="+37"/>
        <source>%1. The action was installed for %2 only.</source>
        <translation>%1. L’action n’a été installée que pour %2.</translation>
    </message>
    <message>
        <location line="+160"/>
        <source>File manager action installed</source>
        <translation>Action du gestionnaire de fichiers installée</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Right-click a video in your file manager and choose %1 (in Files it is under Scripts). Run this setup again if you move Kivara.</source>
        <translation>Faites un clic droit sur une vidéo dans votre gestionnaire de fichiers et choisissez «&#xa0;%1&#xa0;» (dans Fichiers, sous Scripts). Refaites cette installation si vous déplacez Kivara.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>File manager action could not be installed</source>
        <translation>L’action du gestionnaire de fichiers n’a pas pu être installée</translation>
    </message>
</context>
<context>
    <name>MainMenu</name>
    <message>
        <location filename="../app/shell/MainMenu.cpp" line="+46"/>
        <source>About &amp;&amp; Support…</source>
        <translation>À propos &amp;&amp; assistance…</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Check for Updates…</source>
        <translation>Rechercher des mises à jour…</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Hide Kivara</source>
        <translation>Masquer Kivara</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Quit Kivara</source>
        <translation>Quitter Kivara</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>File</source>
        <translation>Fichier</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Edit</source>
        <translation>Édition</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Undo</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cut</source>
        <translation>Couper</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Paste</source>
        <translation>Coller</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Select All</source>
        <translation>Tout sélectionner</translation>
    </message>
</context>
<context>
    <name>MediaError</name>
    <message>
        <location filename="../core/media/framework/MediaError.cpp" line="+14"/>
        <source>Invalid data found when processing input</source>
        <translation>Données non valides trouvées lors du traitement de l’entrée</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Stream not found</source>
        <translation>Flux introuvable</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Decoder not found</source>
        <translation>Décodeur introuvable</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Encoder not found</source>
        <translation>Encodeur introuvable</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Demuxer not found</source>
        <translation>Démultiplexeur introuvable</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Muxer not found</source>
        <translation>Multiplexeur introuvable</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>End of file</source>
        <translation>Fin de fichier</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Internal bug, should not have happened</source>
        <translation>Erreur interne qui n’aurait pas dû se produire</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Not yet implemented in FFmpeg, patches welcome</source>
        <translation>Pas encore pris en charge par FFmpeg</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Generic error in an external library</source>
        <translation>Erreur générique dans une bibliothèque externe</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Unknown error occurred</source>
        <translation>Une erreur inconnue s’est produite</translation>
    </message>
</context>
<context>
    <name>PlayerView</name>
    <message>
        <location filename="../app/player/PlayerView.cpp" line="+22"/>
        <source>Video preview</source>
        <translation>Aperçu de la vidéo</translation>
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
        <translation>Utilisation : kivara-retime [--speed S] [--silence-speed S] [--pitch keep|follow] [--replace]
                            [--no-captions] [--quiet] [--] ENTRÉE SORTIE
              kivara-retime [--speed S] [--silence-speed S] [--pitch keep|follow] [--replace]
                            [--no-captions] [--quiet] [--output-dir DOSSIER] [--] FICHIER...
              kivara-retime --help | --version

Modifie la vitesse de lecture d’ENTRÉE (une vidéo .mp4, .mov ou .m4v) et enregistre le
résultat sous SORTIE (.mp4 ou .mov). Le résultat est écrit à côté de SORTIE sous un nom
masqué, vérifié, et seulement ensuite mis en place : un fichier existant n’est jamais abîmé.

Avec un seul FICHIER, plus de deux, ou --output-dir, chaque FICHIER est traité et enregistré
sous le nom que propose la fenêtre de Kivara, par exemple « talk — 1.5×.mp4 » (.mov pour
un FICHIER .mov), dans DOSSIER ou à côté de son FICHIER. Plusieurs fichiers sont traités à
la fois ; un échec est signalé avec sa raison et les autres continuent. Deux FICHIERS sans
--output-dir sont ENTRÉE et SORTIE : si un motif peut désigner deux fichiers, indiquez
--output-dir (ce peut être leur propre dossier).

Les fichiers de sous-titres placés à côté d’une vidéo et nommés d’après elle (« talk.srt »,
« talk.en.vtt », « talk.de.ass » pour « talk.mp4 ») sont recalés avec elle et enregistrés à
côté de son nouveau fichier, sous le nouveau nom avec la même fin (« talk — 1.5×.en.vtt »),
chaque réplique sur ses mots, le reste de chaque fichier tel qu’il était écrit. Les
sous-titres ne sont remplacés que là où la vidéo remplace un fichier. Un fichier illisible
est signalé ; la vidéo est enregistrée malgré tout.

  --speed S          facteur de vitesse de 0,25 à 4 (1 par défaut) : un nombre avec un point
                     ou une virgule, suivi ou précédé d’un « x » ou « × » si vous le
                     souhaitez : « 1.5 », « 1.5x », « ×2 », « 0,75 » (pas « 1.5X » ni « 3/2 »)
  --silence-speed S  lire les pauses entre les mots plus vite que la parole : à S, de la
                     --speed à 4, lu comme --speed ; chaque image est conservée, donc une
                     vidéo à plus de 30 images par seconde le limite (60 i/s : 2)
  --pitch keep       conserver la hauteur d’origine du son (par défaut)
  --pitch follow     laisser la hauteur suivre la vitesse, comme une bande lue plus vite
  --replace          autoriser SORTIE, ou un nouveau fichier d’un lot, à exister déjà et le
                     remplacer (SORTIE peut être ENTRÉE elle-même)
  --no-captions      laisser intacts les fichiers de sous-titres à côté des vidéos
  --output-dir DOSSIER  enregistrer les nouveaux fichiers dans DOSSIER (créé s’il manque)
                     plutôt qu’à côté de chaque FICHIER
  -q, --quiet        n’afficher que les échecs
  -h, --help         afficher cette aide
  --version          afficher la version
  --                 traiter chaque argument suivant comme un nom de fichier

Exemples : kivara-retime --speed 2 holiday.mov holiday-2x.mp4
           kivara-retime --speed 1.5 lectures/*.mp4 --output-dir lectures-1.5x
           kivara-retime --speed 1.5 --silence-speed 4 talk.mp4 talk-short.mp4
Code de retour : 0 si chaque vidéo a été enregistrée avec ses sous-titres, 1 si l’une a été
refusée ou a échoué (ou si un fichier de sous-titres n’a pas pu être lu ou enregistré), 2 pour
une ligne de commande erronée, 130 en cas d’annulation. Ctrl+C annule proprement ; rien
n’est laissé derrière.
</translation>
    </message>
    <message>
        <location line="+52"/>
        <source>Try “kivara-retime --help”.</source>
        <translation>Essayez « kivara-retime --help ».</translation>
    </message>
    <message>
        <location line="+77"/>
        <location filename="../tools/retime/BatchReport.cpp" line="+110"/>
        <source>Cancelled.</source>
        <translation>Annulé.</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Saved %1 (%2)</source>
        <translation>Enregistré : %1 (%2)</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>Nothing was retimed.</source>
        <translation>Rien n’a été traité.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>%1 is not a folder.</source>
        <translation>%1 n’est pas un dossier.</translation>
    </message>
    <message>
        <location filename="../tools/retime/Arguments.cpp" line="+25"/>
        <source>%1 needs a value.</source>
        <translation>%1 demande une valeur.</translation>
    </message>
    <message>
        <location line="+41"/>
        <source>--pitch takes keep or follow.</source>
        <translation>--pitch accepte keep ou follow.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>--output-dir needs a folder.</source>
        <translation>--output-dir demande un dossier.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Unknown option %1.</source>
        <translation>Option inconnue %1.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Enter a speed from %1 (the --speed) to 4×.</source>
        <translation>Saisissez une vitesse de %1 (la --speed) à 4×.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Name the videos to retime.</source>
        <translation>Indiquez les vidéos à traiter.</translation>
    </message>
    <message>
        <location filename="../tools/retime/BatchPlan.cpp" line="+25"/>
        <source>“%1”</source>
        <extracomment>A file name quoted in a sentence, with the language&apos;s own quotation marks.</extracomment>
        <translation>« %1 »</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>%1 and %2 would both be saved as %3.</source>
        <translation>%1 et %2 seraient tous deux enregistrés sous %3.</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>%1 and %2 would both save captions as %3.</source>
        <translation>%1 et %2 enregistreraient tous deux des sous-titres sous %3.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>%1 would be saved as %2, which is one of the videos to retime.</source>
        <translation>%1 serait enregistré sous %2, qui est l’une des vidéos à traiter.</translation>
    </message>
    <message>
        <location filename="../tools/retime/BatchReport.cpp" line="-33"/>
        <source>Saving %1 as %2</source>
        <translation>Enregistrement de %1 sous %2</translation>
    </message>
    <message numerus="yes">
        <location line="+16"/>
        <source>Saved %1 (%2/%n files, %3)</source>
        <translation>
            <numerusform>Enregistré : %1 (%2/%n fichier, %3)</numerusform>
            <numerusform>Enregistré : %1 (%2/%n fichiers, %3)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+2"/>
        <source>Saved %1 (%2/%n files, %3; %4)</source>
        <translation>
            <numerusform>Enregistré : %1 (%2/%n fichier, %3 ; %4)</numerusform>
            <numerusform>Enregistré : %1 (%2/%n fichiers, %3 ; %4)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+27"/>
        <source>Saved %1 of %n file in %2</source>
        <translation>
            <numerusform>%1 fichier sur %n enregistré en %2</numerusform>
            <numerusform>%1 fichiers sur %n enregistrés en %2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+1"/>
        <source>Saved %1 of %n files in %2</source>
        <translation>
            <numerusform>%1 fichier sur %n enregistré en %2</numerusform>
            <numerusform>%1 fichiers sur %n enregistrés en %2</numerusform>
        </translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1; %2</source>
        <extracomment>Parts of the closing line of a batch, one after the other.</extracomment>
        <translation>%1 ; %2</translation>
    </message>
    <message numerus="yes">
        <location line="+2"/>
        <location line="+19"/>
        <source>%n failed</source>
        <translation>
            <numerusform>%n en échec</numerusform>
            <numerusform>%n en échec</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="-17"/>
        <source>%n not retimed</source>
        <translation>
            <numerusform>%n non traité</numerusform>
            <numerusform>%n non traités</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+2"/>
        <source>%n caption file not saved</source>
        <translation>
            <numerusform>%n fichier de sous-titres non enregistré</numerusform>
            <numerusform>%n fichiers de sous-titres non enregistrés</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+1"/>
        <source>%n caption files not saved</source>
        <translation>
            <numerusform>%n fichier de sous-titres non enregistré</numerusform>
            <numerusform>%n fichiers de sous-titres non enregistrés</numerusform>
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
            <numerusform>%1/%n fichier</numerusform>
            <numerusform>%1/%n fichiers</numerusform>
        </translation>
    </message>
    <message>
        <location line="+6"/>
        <source>about %1 left</source>
        <translation>environ %1 restant</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>estimating the time left</source>
        <translation>estimation du temps restant</translation>
    </message>
    <message>
        <location filename="../tools/retime/CaptionLines.cpp" line="+16"/>
        <source>captions: %1</source>
        <extracomment>The caption files saved with a video, by what follows its name: &quot;captions: en.vtt, srt&quot;.</extracomment>
        <translation>sous-titres : %1</translation>
    </message>
    <message>
        <location filename="../tools/retime/FailureLine.cpp" line="+9"/>
        <source>To replace it, add --replace.</source>
        <translation>Pour le remplacer, ajoutez --replace.</translation>
    </message>
    <message>
        <location filename="../tools/retime/SilenceLines.cpp" line="+44"/>
        <source>Silences are found in the sound, and this video has none: saved at %1 throughout.</source>
        <translation>Les silences se cherchent dans le son, et cette vidéo n’en a pas : enregistrée à %1 de bout en bout.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>At %L1 frames a second, pauses play at %2 at most, so that every frame is kept: no faster than the speech; saved at %3 throughout.</source>
        <translation>À %L1 images par seconde, les pauses sont lues au plus à %2 pour conserver chaque image : pas plus vite que la parole ; enregistrée à %3 de bout en bout.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>%1 → %2; silences saved %3</source>
        <translation>%1 → %2 ; silences gagnés %3</translation>
    </message>
</context>
<context>
    <name>SingleInstance</name>
    <message>
        <location filename="../app/shell/SingleInstance.cpp" line="+167"/>
        <source>Another Kivara is listening at %1.</source>
        <translation>Un autre Kivara écoute déjà sur %1.</translation>
    </message>
</context>
<context>
    <name>SoundStrip</name>
    <message>
        <location filename="../app/player/SoundStrip.cpp" line="+145"/>
        <source>Sound over the whole video</source>
        <translation>Le son de toute la vidéo</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>One pause sped up, %1 saved</source>
        <translation>Une pause accélérée, %1 gagnées</translation>
    </message>
    <message numerus="yes">
        <location line="+2"/>
        <source>%n pauses sped up, %1 saved</source>
        <translation>
            <numerusform>%n pause accélérée, %1 gagnées</numerusform>
            <numerusform>%n pauses accélérées, %1 gagnées</numerusform>
        </translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The sound&apos;s level over the whole video, with the pauses that play faster shaded</source>
        <translation>Le niveau sonore de toute la vidéo, les pauses lues plus vite en grisé</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <location filename="../app/shell/Startup.cpp" line="+80"/>
        <source>Try “kivara --help”.</source>
        <translation>Essayez « kivara --help ».</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>the current folder cannot be read, so relative paths cannot be opened.</source>
        <translation>le dossier courant est illisible, les chemins relatifs ne peuvent donc pas être ouverts.</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Kivara is already running but did not answer. Try again, or quit the running Kivara first.</source>
        <translation>Kivara est déjà lancé mais n’a pas répondu. Réessayez, ou quittez d’abord le Kivara en cours.</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>files opened later will start another Kivara: %1</source>
        <translation>les fichiers ouverts ensuite lanceront un autre Kivara : %1</translation>
    </message>
</context>
<context>
    <name>StrelError</name>
    <message>
        <location filename="../core/FailureMessage.cpp" line="+18"/>
        <source>An unknown error occurred.</source>
        <translation>Une erreur inconnue s’est produite.</translation>
    </message>
    <message>
        <location filename="../core/StrelError.cpp" line="+10"/>
        <source>Enter a speed between 0.25 and 4.</source>
        <translation>Saisissez une vitesse comprise entre 0,25 et 4.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Enter a number such as 0.75 or 1.5.</source>
        <translation>Saisissez un nombre tel que 0,75 ou 1,5.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Choose an MP4, MOV or M4V video.</source>
        <translation>Choisissez une vidéo MP4, MOV ou M4V.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Protected videos cannot be edited.</source>
        <translation>Les vidéos protégées ne peuvent pas être modifiées.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Choose a video with one video track. Multiview video is not supported yet.</source>
        <translation>Choisissez une vidéo avec une seule piste vidéo. Les vidéos multivues ne sont pas encore prises en charge.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Videos with multiple audio tracks are not supported yet.</source>
        <translation>Les vidéos à plusieurs pistes audio ne sont pas encore prises en charge.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>This video contains captions or subtitles. This version cannot retime them safely.</source>
        <translation>Cette vidéo contient des sous-titres. Cette version ne peut pas les recaler sans risque.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>This video has no readable duration.</source>
        <translation>La durée de cette vidéo est illisible.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Could not prepare this video for editing.</source>
        <translation>Impossible de préparer cette vidéo pour la modification.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Save using the .mp4 or .mov extension.</source>
        <translation>Enregistrez avec l’extension .mp4 ou .mov.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>A file already exists at that location. Choose a different name.</source>
        <translation>Un fichier existe déjà à cet emplacement. Choisissez un autre nom.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>This video cannot be exported on this system.</source>
        <translation>Cette vidéo ne peut pas être exportée sur ce système.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>This video cannot be saved in that format. Try MOV.</source>
        <translation>Cette vidéo ne peut pas être enregistrée dans ce format. Essayez MOV.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The exported video did not pass validation. The existing file was preserved.</source>
        <translation>La vidéo exportée n’a pas passé la vérification. Le fichier existant a été conservé.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>A file appeared at this destination. Choose a different name.</source>
        <translation>Un fichier est apparu à cette destination. Choisissez un autre nom.</translation>
    </message>
</context>
<context>
    <name>StrelPresets</name>
    <message>
        <location filename="../app/controls/StrelStyle.cpp" line="+345"/>
        <source>%1 speed preset</source>
        <translation>Préréglage de vitesse %1</translation>
    </message>
</context>
<context>
    <name>SupportPanel</name>
    <message>
        <location filename="../app/shell/SupportPanel.cpp" line="+51"/>
        <source>About &amp; Support</source>
        <translation>À propos &amp; assistance</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Unknown version</source>
        <translation>Version inconnue</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Vuvido ravov aderu on your computer.</source>
        <translation>Vuvido ravov aderu sur votre ordinateur.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Kivara is free. Donations help support development.</source>
        <translation>Kivara est gratuit. Les dons soutiennent son développement.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Donate</source>
        <translation>Faire un don</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Contact Support</source>
        <translation>Contacter l’assistance</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Copy address</source>
        <translation>Copier l’adresse</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Check for Updates…</source>
        <translation>Rechercher des mises à jour…</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Updates show download progress, then ask to install and restart. Your videos stay on this computer.</source>
        <translation>Les mises à jour affichent la progression du téléchargement, puis proposent d’installer et de redémarrer. Vos vidéos restent sur cet ordinateur.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Set Up File Manager Action…</source>
        <translation>Installer l’action du gestionnaire de fichiers…</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Install %1 in your file manager’s context menu. Existing custom actions are kept. Set up again after moving the app.</source>
        <translation>Ajoute «&#xa0;%1&#xa0;» au menu contextuel de votre gestionnaire de fichiers. Les actions personnalisées existantes sont conservées. Refaites l’installation après avoir déplacé l’application.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
</context>
<context>
    <name>TransportBar</name>
    <message>
        <location filename="../app/player/TransportBar.cpp" line="+183"/>
        <source>Playback position</source>
        <translation>Position de lecture</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Elapsed time</source>
        <translation>Temps écoulé</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Duration</source>
        <translation>Durée</translation>
    </message>
</context>
<context>
    <name>TransportButton</name>
    <message>
        <location line="-128"/>
        <location line="+7"/>
        <source>Play</source>
        <translation>Lire</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
</context>
<context>
    <name>Updater</name>
    <message>
        <location filename="../app/updater/Updater.cpp" line="+27"/>
        <source>Finish or cancel the export before updating Kivara.</source>
        <translation>Attendez la fin de l’exportation ou annulez-la avant de mettre Kivara à jour.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Kivara couldn’t reach the update server. Check your internet connection and try again.</source>
        <translation>Kivara n’a pas pu joindre le serveur de mises à jour. Vérifiez votre connexion à Internet et réessayez.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Kivara couldn’t confirm the identity of the update server, so nothing was downloaded.</source>
        <translation>Kivara n’a pas pu confirmer l’identité du serveur de mises à jour ; rien n’a été téléchargé.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The update information from the server could not be read. Try again later.</source>
        <translation>Les informations de mise à jour du serveur sont illisibles. Réessayez plus tard.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The download of the update was interrupted. Check your internet connection and try again.</source>
        <translation>Le téléchargement de la mise à jour a été interrompu. Vérifiez votre connexion à Internet et réessayez.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The update could not be verified, so it was deleted. Kivara was not changed.</source>
        <translation>La mise à jour n’a pas pu être vérifiée, elle a donc été supprimée. Kivara n’a pas été modifié.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The update is not an AppImage, so it was deleted. Kivara was not changed.</source>
        <translation>La mise à jour n’est pas une AppImage, elle a donc été supprimée. Kivara n’a pas été modifié.</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>The update server answered with an error (HTTP %1). Try again later.</source>
        <translation>Le serveur de mises à jour a répondu par une erreur (HTTP %1). Réessayez plus tard.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The update could not be saved: %1</source>
        <translation>La mise à jour n’a pas pu être enregistrée&#xa0;: %1</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Kivara could not replace itself with the update: %1</source>
        <translation>Kivara n’a pas pu se remplacer par la mise à jour&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>UpdaterDialogs</name>
    <message>
        <location filename="../app/updater/UpdaterDialogs.cpp" line="+22"/>
        <source>Software Update</source>
        <translation>Mise à jour logicielle</translation>
    </message>
    <message>
        <location line="+77"/>
        <source>Kivara can’t check for updates</source>
        <translation>Kivara ne peut pas rechercher de mises à jour</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>This copy of Kivara was built without an update feed.</source>
        <translation>Cette copie de Kivara a été compilée sans source de mises à jour.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Check for updates automatically?</source>
        <translation>Rechercher automatiquement les mises à jour&#xa0;?</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Kivara can look for a new version once a day. You can also check at any time from the Kivara menu.</source>
        <translation>Kivara peut rechercher une nouvelle version une fois par jour. Vous pouvez aussi le faire à tout moment depuis le menu Kivara.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Check Automatically</source>
        <translation>Rechercher automatiquement</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Don’t Check</source>
        <translation>Ne pas rechercher</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Checking for updates…</source>
        <translation>Recherche de mises à jour…</translation>
    </message>
    <message>
        <location line="+0"/>
        <location line="+60"/>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <location line="-43"/>
        <source>A new version of Kivara is available!</source>
        <translation>Une nouvelle version de Kivara est disponible&#xa0;!</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Kivara %1 is now available — you have %2. Would you like to download it now?</source>
        <translation>Kivara %1 est disponible — vous avez la version %2. Voulez-vous la télécharger maintenant&#xa0;?</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Release notes:</source>
        <translation>Notes de version&#xa0;:</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Remind Me Later</source>
        <translation>Me le rappeler plus tard</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Install Update</source>
        <translation>Installer la mise à jour</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>You’re up to date!</source>
        <translation>Kivara est à jour&#xa0;!</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Kivara %1 is the newest version available.</source>
        <translation>Kivara %1 est la version la plus récente.</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Downloading update… %1 of %2</source>
        <translation>Téléchargement de la mise à jour… %1 sur %2</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Ready to install</source>
        <translation>Prête à installer</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Kivara %1 has been downloaded and verified. Kivara restarts to finish installing it.</source>
        <translation>Kivara %1 a été téléchargé et vérifié. Kivara redémarre pour terminer l’installation.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Install and Restart</source>
        <translation>Installer et redémarrer</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Later</source>
        <translation>Plus tard</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Kivara %1 was downloaded</source>
        <translation>Kivara %1 a été téléchargé</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The verified package “%1” is in your Downloads folder. Install it the way you installed Kivara.</source>
        <translation>Le paquet vérifié «&#xa0;%1&#xa0;» se trouve dans votre dossier Téléchargements. Installez-le comme vous avez installé Kivara.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Update error</source>
        <translation>Erreur de mise à jour</translation>
    </message>
</context>
</TS>
