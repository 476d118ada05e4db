<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>AppDelegate</name>
    <message>
        <location filename="../app/shell/AppDelegate.cpp" line="+24"/>
        <source>Finish or cancel the export before checking for updates.</source>
        <translation>Warten Sie, bis der Export fertig ist, oder brechen Sie ihn ab, bevor Sie nach Aktualisierungen suchen.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>An export is still running</source>
        <translation>Ein Export läuft noch</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Finish or cancel the export before quitting Kivara.</source>
        <translation>Warten Sie, bis der Export fertig ist, oder brechen Sie ihn ab, bevor Sie Kivara beenden.</translation>
    </message>
</context>
<context>
    <name>Captions</name>
    <message>
        <location filename="../core/captions/CaptionRetiming.cpp" line="+76"/>
        <source>Line %1 has a time that cannot be read: “%2”.</source>
        <translation>Zeile %1 enthält eine Zeitangabe, die nicht gelesen werden kann: „%2“.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Line %1 has a time that cannot be read.</source>
        <translation>Zeile %1 enthält eine Zeitangabe, die nicht gelesen werden kann.</translation>
    </message>
    <message>
        <location line="+68"/>
        <source>This is not a SubRip file: no caption times were found in it.</source>
        <translation>Dies ist keine SubRip-Datei: Sie enthält keine Untertitelzeiten.</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>This is not a WebVTT file: it does not begin with WEBVTT.</source>
        <translation>Dies ist keine WebVTT-Datei: Sie beginnt nicht mit WEBVTT.</translation>
    </message>
    <message>
        <location line="+76"/>
        <source>Line %1 names the fields of the events without their Start and End.</source>
        <translation>Zeile %1 nennt die Felder der Ereignisse ohne deren Start und End.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>This is not an SSA or ASS file: it has no [Events] section.</source>
        <translation>Dies ist keine SSA- oder ASS-Datei: Ihr fehlt der Abschnitt [Events].</translation>
    </message>
    <message>
        <location filename="../core/captions/CaptionSaving.cpp" line="+24"/>
        <source>This is not a caption file: it is not a regular file.</source>
        <translation>Dies ist keine Untertiteldatei: Es ist keine normale Datei.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>At %L1 MB, this is too large to be a caption file.</source>
        <translation>Mit %L1 MB ist dies zu groß für eine Untertiteldatei.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>This is too large to be a caption file.</source>
        <translation>Dies ist zu groß für eine Untertiteldatei.</translation>
    </message>
    <message>
        <location line="+53"/>
        <source>A file of that name is already there, and was kept.</source>
        <translation>Eine Datei mit diesem Namen ist bereits vorhanden und wurde behalten.</translation>
    </message>
    <message>
        <location filename="../core/captions/CaptionText.cpp" line="+64"/>
        <source>This is not a caption file: it holds binary data.</source>
        <translation>Dies ist keine Untertiteldatei: Sie enthält Binärdaten.</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <location filename="../app/shell/CommandLine.cpp" line="+22"/>
        <source>unknown option %1</source>
        <translation>unbekannte Option %1</translation>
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
        <translation>Aufruf: kivara [DATEI…]

Ändert die Geschwindigkeit eines Videos und speichert das Ergebnis. Öffnet DATEI
(ein .mp4-, .mov- oder .m4v-Video) im Fenster von Kivara; läuft Kivara bereits,
öffnet sich die Datei in diesem Fenster.

  -h, --help      diese Hilfe anzeigen
  -v, --version   die Version von Kivara anzeigen
  --              jedes weitere Argument als Datei behandeln, auch wenn es mit „-“ beginnt

Um die Geschwindigkeit ohne Fenster im Terminal zu ändern, verwenden Sie kivara-retime.
</translation>
    </message>
</context>
<context>
    <name>DesktopNotice</name>
    <message>
        <location filename="../app/desktop/DesktopNotice.cpp" line="+64"/>
        <source>Show in Folder</source>
        <translation>Im Ordner anzeigen</translation>
    </message>
</context>
<context>
    <name>Editor</name>
    <message>
        <location filename="../app/editor/EditorDrawing.cpp" line="+116"/>
        <location filename="../app/editor/EditorLayout.cpp" line="+172"/>
        <source>Open a video or drop one into this window.</source>
        <translation>Öffnen Sie ein Video oder ziehen Sie eines in dieses Fenster.</translation>
    </message>
    <message>
        <location filename="../app/editor/EditorLayout.cpp" line="+9"/>
        <source>Donate &amp; Support</source>
        <translation>Spenden &amp; Unterstützung</translation>
    </message>
    <message>
        <location line="+3"/>
        <location filename="../app/editor/EditorWindow.cpp" line="+130"/>
        <source>Open Video…</source>
        <translation>Video öffnen…</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Donate and support Kivara</source>
        <translation>Kivara spenden und unterstützen</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Current speed</source>
        <translation>Aktuelle Geschwindigkeit</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Updates as you move the slider or choose a preset.</source>
        <translation>Ändert sich, wenn Sie den Regler bewegen oder eine Voreinstellung wählen.</translation>
    </message>
    <message>
        <location filename="../app/editor/EditorDrawing.cpp" line="+82"/>
        <location filename="../app/editor/EditorLayout.cpp" line="+9"/>
        <source>Choose a video to get started</source>
        <translation>Wählen Sie zum Start ein Video</translation>
    </message>
    <message>
        <location filename="../app/editor/EditorLayout.cpp" line="+14"/>
        <source>Video speed</source>
        <translation>Videogeschwindigkeit</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>0.25 times to 4 times speed; center is normal speed.</source>
        <translation>0,25-fache bis 4-fache Geschwindigkeit; die Mitte ist normale Geschwindigkeit.</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Speed presets</source>
        <translation>Geschwindigkeitsvoreinstellungen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Preserve audio pitch</source>
        <translation>Tonhöhe beibehalten</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Keep voices and music at their original pitch. Turn off to let pitch change with speed.</source>
        <translation>Stimmen und Musik behalten ihre ursprüngliche Tonhöhe. Ausschalten, damit sich die Tonhöhe mit der Geschwindigkeit ändert.</translation>
    </message>
    <message>
        <location line="+3"/>
        <location line="+3"/>
        <source>Speed up silences</source>
        <translation>Pausen beschleunigen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Pauses play at the pause speed beside, speech at the chosen speed.</source>
        <translation>Pausen laufen mit der Geschwindigkeit daneben, Sprache mit der gewählten Geschwindigkeit.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Play the pauses between words faster, at the speed beside, speech at the chosen speed. Every frame is kept.</source>
        <translation>Spielt die Pausen zwischen den Wörtern schneller ab, mit der Geschwindigkeit daneben, die Sprache mit der gewählten Geschwindigkeit. Jedes Bild bleibt erhalten.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Pause speed</source>
        <translation>Pausengeschwindigkeit</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>How fast the pauses play.</source>
        <translation>Wie schnell die Pausen abgespielt werden.</translation>
    </message>
    <message>
        <location filename="../app/editor/EditorDrawing.cpp" line="-121"/>
        <location filename="../app/editor/EditorLayout.cpp" line="+1"/>
        <source>Play Preview</source>
        <translation>Vorschau abspielen</translation>
    </message>
    <message>
        <location filename="../app/editor/EditorLayout.cpp" line="+25"/>
        <source>Export progress</source>
        <translation>Exportfortschritt</translation>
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
        <translation>Im Ordner anzeigen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Cancel Export</source>
        <translation>Export abbrechen</translation>
    </message>
    <message>
        <location line="+3"/>
        <location filename="../app/editor/EditorWindow.cpp" line="+3"/>
        <source>Save As…</source>
        <translation>Speichern unter…</translation>
    </message>
    <message>
        <location filename="../app/editor/EditorText.cpp" line="+31"/>
        <source>Video + audio</source>
        <translation>Video + Ton</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+4"/>
        <source>No audio</source>
        <translation>Kein Ton</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Original audio pitch</source>
        <translation>Originale Tonhöhe</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Pitch follows speed</source>
        <translation>Tonhöhe folgt Geschwindigkeit</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 speed · %2</source>
        <extracomment>The preview&apos;s line: &quot;1.5× speed · Original audio pitch&quot;.</extracomment>
        <translation>%1 Geschwindigkeit · %2</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>No silences found</source>
        <translation>Keine Pausen gefunden</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Silences save %1</source>
        <translation>Pausen sparen %1</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Silences need sound</source>
        <translation>Pausen brauchen Ton</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>At %L1 fps, pauses play no faster than speech</source>
        <translation>Bei %L1 fps laufen Pausen nicht schneller als Sprache</translation>
    </message>
    <message>
        <location line="+19"/>
        <location line="+3"/>
        <location filename="../app/editor/SaveJob.cpp" line="+183"/>
        <source>Saved %1</source>
        <extracomment>A caption file that was not saved, and why: &quot;Lecture 3.srt: This is not a SubRip file: …&quot;.</extracomment>
        <translation>%1 gespeichert</translation>
    </message>
    <message>
        <location line="-2"/>
        <source>Saved %1 with its captions</source>
        <translation>%1 mit Untertiteln gespeichert</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>One more caption file was not saved.</source>
        <translation>Eine weitere Untertiteldatei wurde nicht gespeichert.</translation>
    </message>
    <message numerus="yes">
        <location line="+3"/>
        <source>%n more caption files were not saved.</source>
        <translation>
            <numerusform>%n weitere Untertiteldatei wurde nicht gespeichert.</numerusform>
            <numerusform>%n weitere Untertiteldateien wurden nicht gespeichert.</numerusform>
        </translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Saving… %1%</source>
        <translation>Speichern … %1 %</translation>
    </message>
    <message>
        <location filename="../app/editor/EditorDrawing.cpp" line="-55"/>
        <source>Pause Preview</source>
        <translation>Vorschau anhalten</translation>
    </message>
    <message>
        <location filename="../app/editor/EditorWindow.cpp" line="+80"/>
        <source>Cancel the export before closing this window.</source>
        <translation>Brechen Sie den Export ab, bevor Sie dieses Fenster schließen.</translation>
    </message>
    <message>
        <location line="+32"/>
        <source>Videos</source>
        <translation>Videos</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="../app/editor/SaveJob.cpp" line="-108"/>
        <source>MPEG-4 Movie</source>
        <translation>MPEG-4-Film</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="../app/editor/SaveJob.cpp" line="+1"/>
        <source>QuickTime Movie</source>
        <translation>QuickTime-Film</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>MPEG-4 Video</source>
        <translation>MPEG-4-Video</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Wait for the export to finish, or cancel it before opening another video.</source>
        <translation>Warten Sie, bis der Export fertig ist, oder brechen Sie ihn ab, bevor Sie ein anderes Video öffnen.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Select one video at a time in your file manager.</source>
        <translation>Wählen Sie in Ihrer Dateiverwaltung jeweils nur ein Video aus.</translation>
    </message>
    <message>
        <location filename="../app/editor/EditorDrawing.cpp" line="+41"/>
        <source>Loading video…</source>
        <translation>Video wird geladen…</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Reading video and audio</source>
        <translation>Video und Ton werden gelesen</translation>
    </message>
    <message>
        <location line="-74"/>
        <source>%1 speed</source>
        <translation>%1 Geschwindigkeit</translation>
    </message>
    <message>
        <location line="+83"/>
        <source>Preview your speed, then save a copy.</source>
        <translation>Prüfen Sie die Geschwindigkeit in der Vorschau und speichern Sie dann eine Kopie.</translation>
    </message>
    <message>
        <location line="-30"/>
        <source>Couldn’t open video</source>
        <translation>Video konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <location line="+52"/>
        <source>Preview couldn’t play this video.</source>
        <translation>Die Vorschau konnte dieses Video nicht abspielen.</translation>
    </message>
    <message>
        <location filename="../app/editor/EditorText.cpp" line="-29"/>
        <source>At %L1 fps, pauses play at most %2</source>
        <translation>Bei %L1 fps laufen Pausen höchstens mit %2</translation>
    </message>
    <message>
        <location filename="../app/editor/EditorDrawing.cpp" line="+44"/>
        <source>Finding silences…</source>
        <translation>Pausen werden gesucht…</translation>
    </message>
    <message>
        <location line="-53"/>
        <source>Preparing export…</source>
        <translation>Export wird vorbereitet…</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>Export cancelled. Existing files were preserved.</source>
        <translation>Export abgebrochen. Vorhandene Dateien wurden beibehalten.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Export failed: %1</source>
        <translation>Export fehlgeschlagen: %1</translation>
    </message>
    <message>
        <location filename="../app/editor/SaveJob.cpp" line="-9"/>
        <source>Save a new copy, or choose the original file to replace it.</source>
        <translation>Speichern Sie eine neue Kopie oder wählen Sie die Originaldatei, um sie zu ersetzen.</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Save Video As</source>
        <translation>Video speichern unter</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <location line="+109"/>
        <source>Export failed</source>
        <translation>Export fehlgeschlagen</translation>
    </message>
</context>
<context>
    <name>FinderActionInstaller</name>
    <message>
        <location filename="../app/desktop/FinderActionInstaller.cpp" line="+27"/>
        <source>A different %1 action already exists. It has been kept. Rename it in your file manager’s actions folder before installing Kivara’s action.</source>
        <translation>Es gibt bereits eine andere Aktion „%1“. Sie wurde behalten. Benennen Sie sie im Aktionsordner Ihrer Dateiverwaltung um, bevor Sie die Aktion von Kivara einrichten.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The file manager action could not be read.</source>
        <translation>Die Aktion der Dateiverwaltung konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The bundled file manager action is missing.</source>
        <translation>Die mitgelieferte Aktion für die Dateiverwaltung fehlt.</translation>
    </message>
    <message>
        <location line="+239"/>
        <source>%1 and %2</source>
        <extracomment>The last two file managers of a list: &quot;Files, Dolphin and Nemo&quot;.</extracomment>
        <translation>%1 und %2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>, </source>
        <translation>, </translation>
    </message>
    <message>
        <location line="+37"/>
        <source>%1. The action was installed for %2 only.</source>
        <translation>%1. Die Aktion wurde nur für %2 eingerichtet.</translation>
    </message>
    <message>
        <location line="+160"/>
        <source>File manager action installed</source>
        <translation>Aktion der Dateiverwaltung eingerichtet</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Right-click a video in your file manager and choose %1 (in Files it is under Scripts). Run this setup again if you move Kivara.</source>
        <translation>Klicken Sie in Ihrer Dateiverwaltung mit der rechten Maustaste auf ein Video und wählen Sie „%1“ (in Dateien unter „Skripte“). Richten Sie die Aktion erneut ein, wenn Sie Kivara verschieben.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>File manager action could not be installed</source>
        <translation>Aktion der Dateiverwaltung konnte nicht eingerichtet werden</translation>
    </message>
</context>
<context>
    <name>MainMenu</name>
    <message>
        <location filename="../app/shell/MainMenu.cpp" line="+46"/>
        <source>About &amp;&amp; Support…</source>
        <translation>Info &amp;&amp; Unterstützung…</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Check for Updates…</source>
        <translation>Nach Aktualisierungen suchen…</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Hide Kivara</source>
        <translation>Kivara ausblenden</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Quit Kivara</source>
        <translation>Kivara beenden</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cut</source>
        <translation>Ausschneiden</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Select All</source>
        <translation>Alles auswählen</translation>
    </message>
</context>
<context>
    <name>MediaError</name>
    <message>
        <location filename="../core/media/framework/MediaError.cpp" line="+14"/>
        <source>Invalid data found when processing input</source>
        <translation>Beim Verarbeiten der Eingabe wurden ungültige Daten gefunden</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Stream not found</source>
        <translation>Datenstrom nicht gefunden</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Decoder not found</source>
        <translation>Decoder nicht gefunden</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Encoder not found</source>
        <translation>Encoder nicht gefunden</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Demuxer not found</source>
        <translation>Demuxer nicht gefunden</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Muxer not found</source>
        <translation>Muxer nicht gefunden</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>End of file</source>
        <translation>Dateiende</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Internal bug, should not have happened</source>
        <translation>Interner Fehler, der nicht hätte auftreten dürfen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Not yet implemented in FFmpeg, patches welcome</source>
        <translation>In FFmpeg noch nicht umgesetzt</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Generic error in an external library</source>
        <translation>Allgemeiner Fehler in einer externen Bibliothek</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Unknown error occurred</source>
        <translation>Ein unbekannter Fehler ist aufgetreten</translation>
    </message>
</context>
<context>
    <name>PlayerView</name>
    <message>
        <location filename="../app/player/PlayerView.cpp" line="+22"/>
        <source>Video preview</source>
        <translation>Videovorschau</translation>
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
        <translation>Aufruf: kivara-retime [--speed S] [--silence-speed S] [--pitch keep|follow] [--replace]
                      [--no-captions] [--quiet] [--] EINGABE AUSGABE
        kivara-retime [--speed S] [--silence-speed S] [--pitch keep|follow] [--replace]
                      [--no-captions] [--quiet] [--output-dir ORDNER] [--] DATEI...
        kivara-retime --help | --version

Ändert die Wiedergabegeschwindigkeit von EINGABE (ein .mp4-, .mov- oder .m4v-Video) und
speichert das Ergebnis als AUSGABE (.mp4 oder .mov). Das Ergebnis wird unter einem
versteckten Namen neben AUSGABE geschrieben, geprüft und erst dann an seinen Platz
verschoben, sodass eine vorhandene Datei nie beschädigt wird.

Mit einer DATEI, mehr als zwei oder mit --output-dir wird jede DATEI umgerechnet und
unter dem Namen gespeichert, den das Kivara-Fenster vorschlägt, etwa „talk — 1.5×.mp4“
(.mov für eine .mov-DATEI), in ORDNER oder neben ihrer DATEI. Mehrere Dateien werden
gleichzeitig bearbeitet; eine, die scheitert, wird mit ihrem Grund gemeldet, und die
anderen laufen weiter. Zwei DATEIen ohne --output-dir sind EINGABE und AUSGABE: Wo ein
Muster zwei Dateien ergeben kann, geben Sie --output-dir an (es darf ihr eigener Ordner sein).

Untertiteldateien neben einem Video, nach ihm benannt („talk.srt“, „talk.en.vtt“,
„talk.de.ass“ für „talk.mp4“), werden mit ihm umgerechnet und neben seiner neuen Datei
unter dem neuen Namen mit demselben Ende gespeichert („talk — 1.5×.en.vtt“), jeder
Untertitel auf seinen Worten, der Rest jeder Datei wie geschrieben. Untertitel werden nur
ersetzt, wo das Video eine Datei ersetzt. Eine, die nicht gelesen werden kann, wird
gemeldet; das Video wird trotzdem gespeichert.

  --speed S          Geschwindigkeitsfaktor von 0,25 bis 4 (Standard 1): eine Zahl mit Punkt
                     oder Komma, auf Wunsch mit einem „x“ oder „×“ davor oder danach: „1.5“,
                     „1.5x“, „×2“, „0,75“ (nicht „1.5X“ oder „3/2“)
  --silence-speed S  die Pausen zwischen den Worten schneller abspielen als die Sprache: mit
                     S, von der --speed bis 4, gelesen wie --speed; jedes Bild bleibt
                     erhalten, daher begrenzt ein Video über 30 Bildern pro Sekunde den Wert
                     (60 fps: 2)
  --pitch keep       die ursprüngliche Tonhöhe beibehalten (Standard)
  --pitch follow     die Tonhöhe der Geschwindigkeit folgen lassen, wie bei einem schneller
                     abgespielten Band
  --replace          erlauben, dass AUSGABE oder eine neue Datei eines Stapels schon
                     existiert, und sie ersetzen (AUSGABE darf EINGABE selbst sein)
  --no-captions      die Untertiteldateien neben den Videos nicht anrühren
  --output-dir ORDNER  die neuen Dateien in ORDNER speichern (wird bei Bedarf angelegt)
                     statt neben jeder DATEI
  -q, --quiet        nur Fehlschläge ausgeben
  -h, --help         diese Hilfe anzeigen
  --version          die Version anzeigen
  --                 jedes weitere Argument als Dateinamen behandeln

Beispiele: kivara-retime --speed 2 holiday.mov holiday-2x.mp4
           kivara-retime --speed 1.5 lectures/*.mp4 --output-dir lectures-1.5x
           kivara-retime --speed 1.5 --silence-speed 4 talk.mp4 talk-short.mp4
Rückgabewert: 0, wenn jedes Video mit seinen Untertiteln gespeichert wurde, 1, wenn eines
abgelehnt wurde oder scheiterte (oder eine Untertiteldatei nicht gelesen oder gespeichert
werden konnte), 2 bei einer falschen Befehlszeile, 130 bei Abbruch. Strg+C bricht sauber
ab; nichts bleibt zurück.
</translation>
    </message>
    <message>
        <location line="+52"/>
        <source>Try “kivara-retime --help”.</source>
        <translation>Siehe „kivara-retime --help“.</translation>
    </message>
    <message>
        <location line="+77"/>
        <location filename="../tools/retime/BatchReport.cpp" line="+110"/>
        <source>Cancelled.</source>
        <translation>Abgebrochen.</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Saved %1 (%2)</source>
        <translation>Gespeichert: %1 (%2)</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>Nothing was retimed.</source>
        <translation>Es wurde nichts umgerechnet.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>%1 is not a folder.</source>
        <translation>%1 ist kein Ordner.</translation>
    </message>
    <message>
        <location filename="../tools/retime/Arguments.cpp" line="+25"/>
        <source>%1 needs a value.</source>
        <translation>%1 braucht einen Wert.</translation>
    </message>
    <message>
        <location line="+41"/>
        <source>--pitch takes keep or follow.</source>
        <translation>--pitch nimmt keep oder follow.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>--output-dir needs a folder.</source>
        <translation>--output-dir braucht einen Ordner.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Unknown option %1.</source>
        <translation>Unbekannte Option %1.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Enter a speed from %1 (the --speed) to 4×.</source>
        <translation>Geben Sie eine Geschwindigkeit von %1 (der --speed) bis 4× ein.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Name the videos to retime.</source>
        <translation>Nennen Sie die Videos, die umgerechnet werden sollen.</translation>
    </message>
    <message>
        <location filename="../tools/retime/BatchPlan.cpp" line="+25"/>
        <source>“%1”</source>
        <extracomment>A file name quoted in a sentence, with the language&apos;s own quotation marks.</extracomment>
        <translation>„%1“</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>%1 and %2 would both be saved as %3.</source>
        <translation>%1 und %2 würden beide als %3 gespeichert.</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>%1 and %2 would both save captions as %3.</source>
        <translation>%1 und %2 würden beide Untertitel als %3 speichern.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>%1 would be saved as %2, which is one of the videos to retime.</source>
        <translation>%1 würde als %2 gespeichert, das selbst eines der umzurechnenden Videos ist.</translation>
    </message>
    <message>
        <location filename="../tools/retime/BatchReport.cpp" line="-33"/>
        <source>Saving %1 as %2</source>
        <translation>Speichere %1 als %2</translation>
    </message>
    <message numerus="yes">
        <location line="+16"/>
        <source>Saved %1 (%2/%n files, %3)</source>
        <translation>
            <numerusform>Gespeichert: %1 (%2/%n Datei, %3)</numerusform>
            <numerusform>Gespeichert: %1 (%2/%n Dateien, %3)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+2"/>
        <source>Saved %1 (%2/%n files, %3; %4)</source>
        <translation>
            <numerusform>Gespeichert: %1 (%2/%n Datei, %3; %4)</numerusform>
            <numerusform>Gespeichert: %1 (%2/%n Dateien, %3; %4)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+27"/>
        <source>Saved %1 of %n file in %2</source>
        <translation>
            <numerusform>%1 von %n Datei in %2 gespeichert</numerusform>
            <numerusform>%1 von %n Dateien in %2 gespeichert</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+1"/>
        <source>Saved %1 of %n files in %2</source>
        <translation>
            <numerusform>%1 von %n Datei in %2 gespeichert</numerusform>
            <numerusform>%1 von %n Dateien in %2 gespeichert</numerusform>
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
            <numerusform>%n fehlgeschlagen</numerusform>
            <numerusform>%n fehlgeschlagen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="-17"/>
        <source>%n not retimed</source>
        <translation>
            <numerusform>%n nicht umgerechnet</numerusform>
            <numerusform>%n nicht umgerechnet</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+2"/>
        <source>%n caption file not saved</source>
        <translation>
            <numerusform>%n Untertiteldatei nicht gespeichert</numerusform>
            <numerusform>%n Untertiteldateien nicht gespeichert</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+1"/>
        <source>%n caption files not saved</source>
        <translation>
            <numerusform>%n Untertiteldatei nicht gespeichert</numerusform>
            <numerusform>%n Untertiteldateien nicht gespeichert</numerusform>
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
            <numerusform>%1/%n Datei</numerusform>
            <numerusform>%1/%n Dateien</numerusform>
        </translation>
    </message>
    <message>
        <location line="+6"/>
        <source>about %1 left</source>
        <translation>noch etwa %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>estimating the time left</source>
        <translation>Restzeit wird geschätzt</translation>
    </message>
    <message>
        <location filename="../tools/retime/CaptionLines.cpp" line="+16"/>
        <source>captions: %1</source>
        <extracomment>The caption files saved with a video, by what follows its name: &quot;captions: en.vtt, srt&quot;.</extracomment>
        <translation>Untertitel: %1</translation>
    </message>
    <message>
        <location filename="../tools/retime/FailureLine.cpp" line="+9"/>
        <source>To replace it, add --replace.</source>
        <translation>Um sie zu ersetzen, geben Sie --replace an.</translation>
    </message>
    <message>
        <location filename="../tools/retime/SilenceLines.cpp" line="+44"/>
        <source>Silences are found in the sound, and this video has none: saved at %1 throughout.</source>
        <translation>Pausen werden im Ton gesucht, und dieses Video hat keinen: durchgehend mit %1 gespeichert.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>At %L1 frames a second, pauses play at %2 at most, so that every frame is kept: no faster than the speech; saved at %3 throughout.</source>
        <translation>Bei %L1 Bildern pro Sekunde laufen Pausen höchstens mit %2, damit jedes Bild erhalten bleibt: nicht schneller als die Sprache; durchgehend mit %3 gespeichert.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>%1 → %2; silences saved %3</source>
        <translation>%1 → %2; durch Pausen gespart: %3</translation>
    </message>
</context>
<context>
    <name>SingleInstance</name>
    <message>
        <location filename="../app/shell/SingleInstance.cpp" line="+167"/>
        <source>Another Kivara is listening at %1.</source>
        <translation>Ein anderes Kivara wartet bereits an %1.</translation>
    </message>
</context>
<context>
    <name>SoundStrip</name>
    <message>
        <location filename="../app/player/SoundStrip.cpp" line="+145"/>
        <source>Sound over the whole video</source>
        <translation>Ton über das ganze Video</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>One pause sped up, %1 saved</source>
        <translation>Eine Pause beschleunigt, %1 gespart</translation>
    </message>
    <message numerus="yes">
        <location line="+2"/>
        <source>%n pauses sped up, %1 saved</source>
        <translation>
            <numerusform>%n Pause beschleunigt, %1 gespart</numerusform>
            <numerusform>%n Pausen beschleunigt, %1 gespart</numerusform>
        </translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The sound&apos;s level over the whole video, with the pauses that play faster shaded</source>
        <translation>Der Pegel des Tons über das ganze Video; schneller abgespielte Pausen sind schattiert</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <location filename="../app/shell/Startup.cpp" line="+80"/>
        <source>Try “kivara --help”.</source>
        <translation>Siehe „kivara --help“.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>the current folder cannot be read, so relative paths cannot be opened.</source>
        <translation>Der aktuelle Ordner kann nicht gelesen werden, daher können relative Pfade nicht geöffnet werden.</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Kivara is already running but did not answer. Try again, or quit the running Kivara first.</source>
        <translation>Kivara läuft bereits, hat aber nicht geantwortet. Versuchen Sie es erneut oder beenden Sie zuerst das laufende Kivara.</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>files opened later will start another Kivara: %1</source>
        <translation>später geöffnete Dateien starten ein weiteres Kivara: %1</translation>
    </message>
</context>
<context>
    <name>StrelError</name>
    <message>
        <location filename="../core/FailureMessage.cpp" line="+18"/>
        <source>An unknown error occurred.</source>
        <translation>Ein unbekannter Fehler ist aufgetreten.</translation>
    </message>
    <message>
        <location filename="../core/StrelError.cpp" line="+10"/>
        <source>Enter a speed between 0.25 and 4.</source>
        <translation>Geben Sie eine Geschwindigkeit zwischen 0,25 und 4 ein.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Enter a number such as 0.75 or 1.5.</source>
        <translation>Geben Sie eine Zahl wie 0,75 oder 1,5 ein.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Choose an MP4, MOV or M4V video.</source>
        <translation>Wählen Sie ein MP4-, MOV- oder M4V-Video.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Protected videos cannot be edited.</source>
        <translation>Geschützte Videos können nicht bearbeitet werden.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Choose a video with one video track. Multiview video is not supported yet.</source>
        <translation>Wählen Sie ein Video mit einer Videospur. Multiview-Videos werden noch nicht unterstützt.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Videos with multiple audio tracks are not supported yet.</source>
        <translation>Videos mit mehreren Tonspuren werden noch nicht unterstützt.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>This video contains captions or subtitles. This version cannot retime them safely.</source>
        <translation>Dieses Video enthält Untertitel. Diese Version kann sie nicht sicher umrechnen.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>This video has no readable duration.</source>
        <translation>Dieses Video hat keine lesbare Dauer.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Could not prepare this video for editing.</source>
        <translation>Dieses Video konnte nicht zur Bearbeitung vorbereitet werden.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Save using the .mp4 or .mov extension.</source>
        <translation>Speichern Sie mit der Endung .mp4 oder .mov.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>A file already exists at that location. Choose a different name.</source>
        <translation>An diesem Ort gibt es bereits eine Datei. Wählen Sie einen anderen Namen.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>This video cannot be exported on this system.</source>
        <translation>Dieses Video kann auf diesem System nicht exportiert werden.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>This video cannot be saved in that format. Try MOV.</source>
        <translation>Dieses Video kann nicht in diesem Format gespeichert werden. Versuchen Sie MOV.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The exported video did not pass validation. The existing file was preserved.</source>
        <translation>Das exportierte Video hat die Prüfung nicht bestanden. Die vorhandene Datei wurde beibehalten.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>A file appeared at this destination. Choose a different name.</source>
        <translation>An diesem Ziel ist eine Datei aufgetaucht. Wählen Sie einen anderen Namen.</translation>
    </message>
</context>
<context>
    <name>StrelPresets</name>
    <message>
        <location filename="../app/controls/StrelStyle.cpp" line="+345"/>
        <source>%1 speed preset</source>
        <translation>Voreinstellung %1</translation>
    </message>
</context>
<context>
    <name>SupportPanel</name>
    <message>
        <location filename="../app/shell/SupportPanel.cpp" line="+51"/>
        <source>About &amp; Support</source>
        <translation>Info &amp; Unterstützung</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Unknown version</source>
        <translation>Unbekannte Version</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Vuvido ravov aderu on your computer.</source>
        <translation>Vuvido ravov aderu auf Ihrem Computer.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Kivara is free. Donations help support development.</source>
        <translation>Kivara ist kostenlos. Spenden unterstützen die Entwicklung.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Donate</source>
        <translation>Spenden</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Contact Support</source>
        <translation>Support kontaktieren</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Copy address</source>
        <translation>Adresse kopieren</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Check for Updates…</source>
        <translation>Nach Aktualisierungen suchen…</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Updates show download progress, then ask to install and restart. Your videos stay on this computer.</source>
        <translation>Aktualisierungen zeigen den Fortschritt des Herunterladens und fragen dann, ob sie installiert und Kivara neu gestartet werden soll. Ihre Videos bleiben auf diesem Computer.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Set Up File Manager Action…</source>
        <translation>Aktion für die Dateiverwaltung einrichten…</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Install %1 in your file manager’s context menu. Existing custom actions are kept. Set up again after moving the app.</source>
        <translation>Fügt „%1“ dem Kontextmenü Ihrer Dateiverwaltung hinzu. Vorhandene eigene Aktionen bleiben erhalten. Nach dem Verschieben der Anwendung erneut einrichten.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>TransportBar</name>
    <message>
        <location filename="../app/player/TransportBar.cpp" line="+183"/>
        <source>Playback position</source>
        <translation>Wiedergabeposition</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Elapsed time</source>
        <translation>Verstrichene Zeit</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Duration</source>
        <translation>Dauer</translation>
    </message>
</context>
<context>
    <name>TransportButton</name>
    <message>
        <location line="-128"/>
        <location line="+7"/>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Pause</source>
        <translation>Anhalten</translation>
    </message>
</context>
<context>
    <name>Updater</name>
    <message>
        <location filename="../app/updater/Updater.cpp" line="+27"/>
        <source>Finish or cancel the export before updating Kivara.</source>
        <translation>Warten Sie, bis der Export fertig ist, oder brechen Sie ihn ab, bevor Sie Kivara aktualisieren.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Kivara couldn’t reach the update server. Check your internet connection and try again.</source>
        <translation>Kivara konnte den Aktualisierungsserver nicht erreichen. Prüfen Sie Ihre Internetverbindung und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Kivara couldn’t confirm the identity of the update server, so nothing was downloaded.</source>
        <translation>Kivara konnte die Identität des Aktualisierungsservers nicht bestätigen, daher wurde nichts heruntergeladen.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The update information from the server could not be read. Try again later.</source>
        <translation>Die Aktualisierungsinformationen des Servers konnten nicht gelesen werden. Versuchen Sie es später erneut.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The download of the update was interrupted. Check your internet connection and try again.</source>
        <translation>Das Herunterladen der Aktualisierung wurde unterbrochen. Prüfen Sie Ihre Internetverbindung und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The update could not be verified, so it was deleted. Kivara was not changed.</source>
        <translation>Die Aktualisierung konnte nicht überprüft werden und wurde gelöscht. Kivara wurde nicht verändert.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The update is not an AppImage, so it was deleted. Kivara was not changed.</source>
        <translation>Die Aktualisierung ist kein AppImage und wurde gelöscht. Kivara wurde nicht verändert.</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>The update server answered with an error (HTTP %1). Try again later.</source>
        <translation>Der Aktualisierungsserver hat mit einem Fehler geantwortet (HTTP %1). Versuchen Sie es später erneut.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The update could not be saved: %1</source>
        <translation>Die Aktualisierung konnte nicht gespeichert werden: %1</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Kivara could not replace itself with the update: %1</source>
        <translation>Kivara konnte sich nicht durch die Aktualisierung ersetzen: %1</translation>
    </message>
</context>
<context>
    <name>UpdaterDialogs</name>
    <message>
        <location filename="../app/updater/UpdaterDialogs.cpp" line="+22"/>
        <source>Software Update</source>
        <translation>Softwareaktualisierung</translation>
    </message>
    <message>
        <location line="+77"/>
        <source>Kivara can’t check for updates</source>
        <translation>Kivara kann nicht nach Aktualisierungen suchen</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>This copy of Kivara was built without an update feed.</source>
        <translation>Diese Kopie von Kivara wurde ohne Aktualisierungsquelle erstellt.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Check for updates automatically?</source>
        <translation>Automatisch nach Aktualisierungen suchen?</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Kivara can look for a new version once a day. You can also check at any time from the Kivara menu.</source>
        <translation>Kivara kann einmal täglich nach einer neuen Version suchen. Sie können auch jederzeit im Kivara-Menü danach suchen.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Check Automatically</source>
        <translation>Automatisch suchen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Don’t Check</source>
        <translation>Nicht suchen</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Checking for updates…</source>
        <translation>Suche nach Aktualisierungen…</translation>
    </message>
    <message>
        <location line="+0"/>
        <location line="+60"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <location line="-43"/>
        <source>A new version of Kivara is available!</source>
        <translation>Eine neue Version von Kivara ist verfügbar!</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Kivara %1 is now available — you have %2. Would you like to download it now?</source>
        <translation>Kivara %1 ist jetzt verfügbar – Sie haben %2. Möchten Sie es jetzt herunterladen?</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Release notes:</source>
        <translation>Versionshinweise:</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Remind Me Later</source>
        <translation>Später erinnern</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Install Update</source>
        <translation>Aktualisierung installieren</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>You’re up to date!</source>
        <translation>Kivara ist auf dem neuesten Stand!</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Kivara %1 is the newest version available.</source>
        <translation>Kivara %1 ist die neueste verfügbare Version.</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Downloading update… %1 of %2</source>
        <translation>Aktualisierung wird heruntergeladen … %1 von %2</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Ready to install</source>
        <translation>Bereit zur Installation</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Kivara %1 has been downloaded and verified. Kivara restarts to finish installing it.</source>
        <translation>Kivara %1 wurde heruntergeladen und überprüft. Kivara startet neu, um die Installation abzuschließen.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Install and Restart</source>
        <translation>Installieren und neu starten</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Later</source>
        <translation>Später</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Kivara %1 was downloaded</source>
        <translation>Kivara %1 wurde heruntergeladen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The verified package “%1” is in your Downloads folder. Install it the way you installed Kivara.</source>
        <translation>Das überprüfte Paket „%1“ liegt in Ihrem Download-Ordner. Installieren Sie es so, wie Sie Kivara installiert haben.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Update error</source>
        <translation>Aktualisierungsfehler</translation>
    </message>
</context>
</TS>
