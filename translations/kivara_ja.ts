<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>AppDelegate</name>
    <message>
        <location filename="../app/shell/AppDelegate.cpp" line="+24"/>
        <source>Finish or cancel the export before checking for updates.</source>
        <translation>アップデートを確認する前に、書き出しが終わるのを待つか、書き出しをキャンセルしてください。</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>An export is still running</source>
        <translation>書き出しがまだ実行中です</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Finish or cancel the export before quitting Kivara.</source>
        <translation>Kivara を終了する前に、書き出しが終わるのを待つか、書き出しをキャンセルしてください。</translation>
    </message>
</context>
<context>
    <name>Captions</name>
    <message>
        <location filename="../core/captions/CaptionRetiming.cpp" line="+76"/>
        <source>Line %1 has a time that cannot be read: “%2”.</source>
        <translation>%1 行目に読み取れない時刻があります：「%2」</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Line %1 has a time that cannot be read.</source>
        <translation>%1 行目に読み取れない時刻があります。</translation>
    </message>
    <message>
        <location line="+68"/>
        <source>This is not a SubRip file: no caption times were found in it.</source>
        <translation>SubRip ファイルではありません。字幕の時刻が見つかりませんでした。</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>This is not a WebVTT file: it does not begin with WEBVTT.</source>
        <translation>WebVTT ファイルではありません。先頭が WEBVTT ではありません。</translation>
    </message>
    <message>
        <location line="+76"/>
        <source>Line %1 names the fields of the events without their Start and End.</source>
        <translation>%1 行目のイベントのフィールド定義に Start と End がありません。</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>This is not an SSA or ASS file: it has no [Events] section.</source>
        <translation>SSA／ASS ファイルではありません。[Events] セクションがありません。</translation>
    </message>
    <message>
        <location filename="../core/captions/CaptionSaving.cpp" line="+24"/>
        <source>This is not a caption file: it is not a regular file.</source>
        <translation>字幕ファイルではありません。通常のファイルではありません。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>At %L1 MB, this is too large to be a caption file.</source>
        <translation>%L1 MB あり、字幕ファイルとしては大きすぎます。</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>This is too large to be a caption file.</source>
        <translation>字幕ファイルとしては大きすぎます。</translation>
    </message>
    <message>
        <location line="+53"/>
        <source>A file of that name is already there, and was kept.</source>
        <translation>同じ名前のファイルがすでにあるため、そのファイルを残しました。</translation>
    </message>
    <message>
        <location filename="../core/captions/CaptionText.cpp" line="+64"/>
        <source>This is not a caption file: it holds binary data.</source>
        <translation>字幕ファイルではありません。バイナリデータが含まれています。</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <location filename="../app/shell/CommandLine.cpp" line="+22"/>
        <source>unknown option %1</source>
        <translation>不明なオプション %1</translation>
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
        <translation>使用法: kivara [ファイル…]

動画の再生速度を変えて、その結果を保存します。ファイル（.mp4、.mov、.m4v の動画）を
Kivara のウィンドウで開きます。Kivara がすでに起動している場合は、そのウィンドウで
開きます。

  -h, --help      このヘルプを表示する
  -v, --version   Kivara のバージョンを表示する
  --              以降の引数は「-」で始まるものも含めてすべてファイルとして扱う

ウィンドウを使わずに端末から速度を変えるには、kivara-retime を使ってください。
</translation>
    </message>
</context>
<context>
    <name>DesktopNotice</name>
    <message>
        <location filename="../app/desktop/DesktopNotice.cpp" line="+64"/>
        <source>Show in Folder</source>
        <translation>フォルダーに表示</translation>
    </message>
</context>
<context>
    <name>Editor</name>
    <message>
        <location filename="../app/editor/EditorDrawing.cpp" line="+116"/>
        <location filename="../app/editor/EditorLayout.cpp" line="+172"/>
        <source>Open a video or drop one into this window.</source>
        <translation>動画を開くか、このウィンドウにドロップしてください。</translation>
    </message>
    <message>
        <location filename="../app/editor/EditorLayout.cpp" line="+9"/>
        <source>Donate &amp; Support</source>
        <translation>寄付とサポート</translation>
    </message>
    <message>
        <location line="+3"/>
        <location filename="../app/editor/EditorWindow.cpp" line="+130"/>
        <source>Open Video…</source>
        <translation>動画を開く…</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Donate and support Kivara</source>
        <translation>Kivara に寄付して支援する</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Current speed</source>
        <translation>現在の速度</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Updates as you move the slider or choose a preset.</source>
        <translation>スライダーを動かすかプリセットを選ぶと変わります。</translation>
    </message>
    <message>
        <location filename="../app/editor/EditorDrawing.cpp" line="+82"/>
        <location filename="../app/editor/EditorLayout.cpp" line="+9"/>
        <source>Choose a video to get started</source>
        <translation>動画を選んで始めましょう</translation>
    </message>
    <message>
        <location filename="../app/editor/EditorLayout.cpp" line="+14"/>
        <source>Video speed</source>
        <translation>動画の速度</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>0.25 times to 4 times speed; center is normal speed.</source>
        <translation>0.25 倍から 4 倍の速度。中央が通常の速度です。</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Speed presets</source>
        <translation>速度プリセット</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Preserve audio pitch</source>
        <translation>音の高さを保つ</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Keep voices and music at their original pitch. Turn off to let pitch change with speed.</source>
        <translation>声や音楽を元の高さのまま保ちます。オフにすると、速度に合わせて音の高さが変わります。</translation>
    </message>
    <message>
        <location line="+3"/>
        <location line="+3"/>
        <source>Speed up silences</source>
        <translation>無音部分を速める</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Pauses play at the pause speed beside, speech at the chosen speed.</source>
        <translation>無音部分は横で選んだ速度で、話している部分は選択した速度で再生されます。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Play the pauses between words faster, at the speed beside, speech at the chosen speed. Every frame is kept.</source>
        <translation>言葉の間の無音部分を横で選んだ速度で速く再生し、話している部分は選択した速度で再生します。すべてのフレームが保持されます。</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Pause speed</source>
        <translation>無音部分の速度</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>How fast the pauses play.</source>
        <translation>無音部分を再生する速さです。</translation>
    </message>
    <message>
        <location filename="../app/editor/EditorDrawing.cpp" line="-121"/>
        <location filename="../app/editor/EditorLayout.cpp" line="+1"/>
        <source>Play Preview</source>
        <translation>プレビューを再生</translation>
    </message>
    <message>
        <location filename="../app/editor/EditorLayout.cpp" line="+25"/>
        <source>Export progress</source>
        <translation>書き出しの進み具合</translation>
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
        <translation>フォルダーに表示</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Cancel Export</source>
        <translation>書き出しをキャンセル</translation>
    </message>
    <message>
        <location line="+3"/>
        <location filename="../app/editor/EditorWindow.cpp" line="+3"/>
        <source>Save As…</source>
        <translation>名前を付けて保存…</translation>
    </message>
    <message>
        <location filename="../app/editor/EditorText.cpp" line="+31"/>
        <source>Video + audio</source>
        <translation>映像＋音声</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+4"/>
        <source>No audio</source>
        <translation>音声なし</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Original audio pitch</source>
        <translation>元の音の高さ</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Pitch follows speed</source>
        <translation>音の高さは速度に連動</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 speed · %2</source>
        <extracomment>The preview&apos;s line: &quot;1.5× speed · Original audio pitch&quot;.</extracomment>
        <translation>速度 %1 · %2</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>No silences found</source>
        <translation>無音部分は見つかりませんでした</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Silences save %1</source>
        <translation>無音部分で %1 短縮</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Silences need sound</source>
        <translation>無音部分の短縮には音声が必要です</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>At %L1 fps, pauses play no faster than speech</source>
        <translation>%L1 fps では、間は話し声より速くなりません</translation>
    </message>
    <message>
        <location line="+19"/>
        <location line="+3"/>
        <location filename="../app/editor/SaveJob.cpp" line="+183"/>
        <source>Saved %1</source>
        <extracomment>A caption file that was not saved, and why: &quot;Lecture 3.srt: This is not a SubRip file: …&quot;.</extracomment>
        <translation>%1 を保存しました</translation>
    </message>
    <message>
        <location line="-2"/>
        <source>Saved %1 with its captions</source>
        <translation>%1 を字幕とともに保存しました</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>One more caption file was not saved.</source>
        <translation>ほかに字幕ファイルが 1 つ保存されませんでした。</translation>
    </message>
    <message numerus="yes">
        <location line="+3"/>
        <source>%n more caption files were not saved.</source>
        <translation>
            <numerusform>ほかに字幕ファイルが %n 個保存されませんでした。</numerusform>
        </translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Saving… %1%</source>
        <translation>保存しています… %1%</translation>
    </message>
    <message>
        <location filename="../app/editor/EditorDrawing.cpp" line="-55"/>
        <source>Pause Preview</source>
        <translation>プレビューを一時停止</translation>
    </message>
    <message>
        <location filename="../app/editor/EditorWindow.cpp" line="+80"/>
        <source>Cancel the export before closing this window.</source>
        <translation>このウィンドウを閉じる前に、書き出しをキャンセルしてください。</translation>
    </message>
    <message>
        <location line="+32"/>
        <source>Videos</source>
        <translation>動画</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="../app/editor/SaveJob.cpp" line="-108"/>
        <source>MPEG-4 Movie</source>
        <translation>MPEG-4 ムービー</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="../app/editor/SaveJob.cpp" line="+1"/>
        <source>QuickTime Movie</source>
        <translation>QuickTime ムービー</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>MPEG-4 Video</source>
        <translation>MPEG-4 ビデオ</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Wait for the export to finish, or cancel it before opening another video.</source>
        <translation>別の動画を開く前に、書き出しが終わるのを待つか、書き出しをキャンセルしてください。</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Select one video at a time in your file manager.</source>
        <translation>ファイルマネージャーで動画を 1 つずつ選んでください。</translation>
    </message>
    <message>
        <location filename="../app/editor/EditorDrawing.cpp" line="+41"/>
        <source>Loading video…</source>
        <translation>動画を読み込んでいます…</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Reading video and audio</source>
        <translation>映像と音声を読み込んでいます</translation>
    </message>
    <message>
        <location line="-74"/>
        <source>%1 speed</source>
        <translation>速度 %1</translation>
    </message>
    <message>
        <location line="+83"/>
        <source>Preview your speed, then save a copy.</source>
        <translation>速度をプレビューで確かめてから、コピーを保存してください。</translation>
    </message>
    <message>
        <location line="-30"/>
        <source>Couldn’t open video</source>
        <translation>動画を開けませんでした</translation>
    </message>
    <message>
        <location line="+52"/>
        <source>Preview couldn’t play this video.</source>
        <translation>プレビューでこの動画を再生できませんでした。</translation>
    </message>
    <message>
        <location filename="../app/editor/EditorText.cpp" line="-29"/>
        <source>At %L1 fps, pauses play at most %2</source>
        <translation>%L1 fps では、無音部分は最大 %2 で再生されます</translation>
    </message>
    <message>
        <location filename="../app/editor/EditorDrawing.cpp" line="+44"/>
        <source>Finding silences…</source>
        <translation>無音部分を探しています…</translation>
    </message>
    <message>
        <location line="-53"/>
        <source>Preparing export…</source>
        <translation>書き出しを準備しています…</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>Export cancelled. Existing files were preserved.</source>
        <translation>書き出しをキャンセルしました。既存のファイルはそのまま残っています。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Export failed: %1</source>
        <translation>書き出しに失敗しました: %1</translation>
    </message>
    <message>
        <location filename="../app/editor/SaveJob.cpp" line="-9"/>
        <source>Save a new copy, or choose the original file to replace it.</source>
        <translation>新しいコピーとして保存するか、元のファイルを選んで置き換えてください。</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Save Video As</source>
        <translation>動画に名前を付けて保存</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <location line="+109"/>
        <source>Export failed</source>
        <translation>書き出しに失敗しました</translation>
    </message>
</context>
<context>
    <name>FinderActionInstaller</name>
    <message>
        <location filename="../app/desktop/FinderActionInstaller.cpp" line="+27"/>
        <source>A different %1 action already exists. It has been kept. Rename it in your file manager’s actions folder before installing Kivara’s action.</source>
        <translation>別の「%1」アクションがすでにあるため、そのまま残しました。Kivara のアクションをインストールする前に、ファイルマネージャーのアクションフォルダーで名前を変更してください。</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The file manager action could not be read.</source>
        <translation>ファイルマネージャーのアクションを読み込めませんでした。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The bundled file manager action is missing.</source>
        <translation>同梱のファイルマネージャー用アクションが見つかりません。</translation>
    </message>
    <message>
        <location line="+239"/>
        <source>%1 and %2</source>
        <extracomment>The last two file managers of a list: &quot;Files, Dolphin and Nemo&quot;.</extracomment>
        <translation>%1 と %2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>, </source>
        <translation>、</translation>
    </message>
    <message>
        <location line="+37"/>
        <source>%1. The action was installed for %2 only.</source>
        <translation>%1。アクションは %2 にのみインストールされました。</translation>
    </message>
    <message>
        <location line="+160"/>
        <source>File manager action installed</source>
        <translation>ファイルマネージャーのアクションをインストールしました</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Right-click a video in your file manager and choose %1 (in Files it is under Scripts). Run this setup again if you move Kivara.</source>
        <translation>ファイルマネージャーで動画を右クリックし、「%1」を選んでください（「ファイル」では「スクリプト」の中にあります）。Kivara を移動した場合は、もう一度セットアップしてください。</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>File manager action could not be installed</source>
        <translation>ファイルマネージャーのアクションをインストールできませんでした</translation>
    </message>
</context>
<context>
    <name>MainMenu</name>
    <message>
        <location filename="../app/shell/MainMenu.cpp" line="+46"/>
        <source>About &amp;&amp; Support…</source>
        <translation>情報とサポート…</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Check for Updates…</source>
        <translation>アップデートを確認…</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Hide Kivara</source>
        <translation>Kivara を隠す</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Quit Kivara</source>
        <translation>Kivara を終了</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>File</source>
        <translation>ファイル</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Edit</source>
        <translation>編集</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Undo</source>
        <translation>元に戻す</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cut</source>
        <translation>切り取り</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Copy</source>
        <translation>コピー</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Paste</source>
        <translation>貼り付け</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Select All</source>
        <translation>すべて選択</translation>
    </message>
</context>
<context>
    <name>MediaError</name>
    <message>
        <location filename="../core/media/framework/MediaError.cpp" line="+14"/>
        <source>Invalid data found when processing input</source>
        <translation>入力の処理中に無効なデータが見つかりました</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Stream not found</source>
        <translation>ストリームが見つかりません</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Decoder not found</source>
        <translation>デコーダーが見つかりません</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Encoder not found</source>
        <translation>エンコーダーが見つかりません</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Demuxer not found</source>
        <translation>デマルチプレクサーが見つかりません</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Muxer not found</source>
        <translation>マルチプレクサーが見つかりません</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>End of file</source>
        <translation>ファイルの終わりです</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Internal bug, should not have happened</source>
        <translation>内部エラーが発生しました</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Not yet implemented in FFmpeg, patches welcome</source>
        <translation>FFmpeg ではまだ対応していません</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Generic error in an external library</source>
        <translation>外部ライブラリでエラーが発生しました</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Unknown error occurred</source>
        <translation>不明なエラーが発生しました</translation>
    </message>
</context>
<context>
    <name>PlayerView</name>
    <message>
        <location filename="../app/player/PlayerView.cpp" line="+22"/>
        <source>Video preview</source>
        <translation>動画のプレビュー</translation>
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
        <translation>使用法: kivara-retime [--speed S] [--silence-speed S] [--pitch keep|follow] [--replace]
                      [--no-captions] [--quiet] [--] 入力 出力
        kivara-retime [--speed S] [--silence-speed S] [--pitch keep|follow] [--replace]
                      [--no-captions] [--quiet] [--output-dir フォルダー] [--] ファイル...
        kivara-retime --help | --version

入力（.mp4、.mov、.m4v の動画）の再生速度を変え、結果を出力（.mp4 または .mov）として
保存します。結果は出力と同じ場所に隠し名で書き込まれ、検証されてから置き換えられるため、
既存のファイルが壊れることはありません。

ファイルが 1 つ、3 つ以上、または --output-dir を指定した場合は、各ファイルの速度を変え、
Kivara のウィンドウが提案する名前（例:「talk — 1.5×.mp4」、.mov のファイルなら .mov）で、
フォルダーまたは元のファイルと同じ場所に保存します。複数のファイルを同時に処理し、失敗した
ファイルは理由とともに報告して、ほかのファイルの処理を続けます。--output-dir なしの 2 つの
ファイルは入力と出力です。パターンが 2 つのファイルに展開されうる場合は --output-dir を
指定してください（元のフォルダーでもかまいません）。

動画と同じ場所にあり、動画の名前が付いた字幕ファイル（「talk.mp4」に対する「talk.srt」、
「talk.en.vtt」、「talk.de.ass」）も一緒にタイミングを調整し、新しいファイルと同じ場所に
新しい名前と同じ末尾で保存します（「talk — 1.5×.en.vtt」）。各字幕はその言葉に合わせ、
ファイルのほかの部分は書かれたとおりに残します。字幕を置き換えるのは、動画がファイルを
置き換える場合だけです。読み込めない字幕ファイルは報告しますが、動画は保存します。

  --speed S          速度の倍率。0.25〜4（既定値 1）。小数点はピリオドでもコンマでもよく、
                     前後に「x」や「×」を付けてもかまいません:「1.5」「1.5x」「×2」「0,75」
                    （「1.5X」や「3/2」は不可）
  --silence-speed S  言葉の間の間（ま）を話し声より速く再生する。S は --speed から 4 まで、
                     書き方は --speed と同じ。フレームはすべて残すため、毎秒 30 フレームを
                     超える動画では上限があります（60 fps なら 2）
  --pitch keep       音声の元の高さを保つ（既定）
  --pitch follow     テープを速く回したように、音の高さを速度に合わせて変える
  --replace          出力、または一括処理の新しいファイルがすでにあっても置き換える
                    （出力に入力そのものを指定できます）
  --no-captions      動画の横にある字幕ファイルには手を付けない
  --output-dir フォルダー  新しいファイルを元のファイルの横ではなくフォルダーに保存する
                     （なければ作成します）
  -q, --quiet        失敗以外は何も表示しない
  -h, --help         このヘルプを表示する
  --version          バージョンを表示する
  --                 以降の引数をすべてファイル名として扱う

例: kivara-retime --speed 2 holiday.mov holiday-2x.mp4
    kivara-retime --speed 1.5 lectures/*.mp4 --output-dir lectures-1.5x
    kivara-retime --speed 1.5 --silence-speed 4 talk.mp4 talk-short.mp4
終了ステータス: すべての動画を字幕とともに保存できたら 0、拒否または失敗した動画があれば
1（字幕ファイルを読み込めなかった、または保存できなかった場合も）、コマンドラインが
誤っていれば 2、キャンセルされたら 130。Ctrl+C で安全にキャンセルでき、何も残りません。
</translation>
    </message>
    <message>
        <location line="+52"/>
        <source>Try “kivara-retime --help”.</source>
        <translation>「kivara-retime --help」を参照してください。</translation>
    </message>
    <message>
        <location line="+77"/>
        <location filename="../tools/retime/BatchReport.cpp" line="+110"/>
        <source>Cancelled.</source>
        <translation>キャンセルしました。</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Saved %1 (%2)</source>
        <translation>%1 を保存しました（%2）</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>Nothing was retimed.</source>
        <translation>何も処理しませんでした。</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>%1 is not a folder.</source>
        <translation>%1 はフォルダーではありません。</translation>
    </message>
    <message>
        <location filename="../tools/retime/Arguments.cpp" line="+25"/>
        <source>%1 needs a value.</source>
        <translation>%1 には値が必要です。</translation>
    </message>
    <message>
        <location line="+41"/>
        <source>--pitch takes keep or follow.</source>
        <translation>--pitch には keep か follow を指定してください。</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>--output-dir needs a folder.</source>
        <translation>--output-dir にはフォルダーが必要です。</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Unknown option %1.</source>
        <translation>不明なオプション %1 です。</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Enter a speed from %1 (the --speed) to 4×.</source>
        <translation>%1（--speed の値）から 4× までの速度を入力してください。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Name the videos to retime.</source>
        <translation>処理する動画を指定してください。</translation>
    </message>
    <message>
        <location filename="../tools/retime/BatchPlan.cpp" line="+25"/>
        <source>“%1”</source>
        <extracomment>A file name quoted in a sentence, with the language&apos;s own quotation marks.</extracomment>
        <translation>「%1」</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>%1 and %2 would both be saved as %3.</source>
        <translation>%1 と %2 がどちらも %3 として保存されてしまいます。</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>%1 and %2 would both save captions as %3.</source>
        <translation>%1 と %2 がどちらも字幕を %3 として保存してしまいます。</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>%1 would be saved as %2, which is one of the videos to retime.</source>
        <translation>%1 が、処理対象の動画の一つである %2 として保存されてしまいます。</translation>
    </message>
    <message>
        <location filename="../tools/retime/BatchReport.cpp" line="-33"/>
        <source>Saving %1 as %2</source>
        <translation>%1 を %2 として保存中</translation>
    </message>
    <message numerus="yes">
        <location line="+16"/>
        <source>Saved %1 (%2/%n files, %3)</source>
        <translation>
            <numerusform>%1 を保存しました（%2/%n ファイル、%3）</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+2"/>
        <source>Saved %1 (%2/%n files, %3; %4)</source>
        <translation>
            <numerusform>%1 を保存しました（%2/%n ファイル、%3、%4）</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+27"/>
        <source>Saved %1 of %n file in %2</source>
        <translation>
            <numerusform>%n ファイル中 %1 ファイルを %2 で保存しました</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+1"/>
        <source>Saved %1 of %n files in %2</source>
        <translation>
            <numerusform>%n ファイル中 %1 ファイルを %2 で保存しました</numerusform>
        </translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1; %2</source>
        <extracomment>Parts of the closing line of a batch, one after the other.</extracomment>
        <translation>%1、%2</translation>
    </message>
    <message numerus="yes">
        <location line="+2"/>
        <location line="+19"/>
        <source>%n failed</source>
        <translation>
            <numerusform>%n 件失敗</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="-17"/>
        <source>%n not retimed</source>
        <translation>
            <numerusform>%n 件未処理</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+2"/>
        <source>%n caption file not saved</source>
        <translation>
            <numerusform>字幕ファイル %n 件を保存できず</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+1"/>
        <source>%n caption files not saved</source>
        <translation>
            <numerusform>字幕ファイル %n 件を保存できず</numerusform>
        </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1.</source>
        <extracomment>The end of a sentence.</extracomment>
        <translation>%1。</translation>
    </message>
    <message numerus="yes">
        <location line="+10"/>
        <source>%1/%n files</source>
        <translation>
            <numerusform>%1/%n ファイル</numerusform>
        </translation>
    </message>
    <message>
        <location line="+6"/>
        <source>about %1 left</source>
        <translation>残り約 %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>estimating the time left</source>
        <translation>残り時間を計算中</translation>
    </message>
    <message>
        <location filename="../tools/retime/CaptionLines.cpp" line="+16"/>
        <source>captions: %1</source>
        <extracomment>The caption files saved with a video, by what follows its name: &quot;captions: en.vtt, srt&quot;.</extracomment>
        <translation>字幕: %1</translation>
    </message>
    <message>
        <location filename="../tools/retime/FailureLine.cpp" line="+9"/>
        <source>To replace it, add --replace.</source>
        <translation>置き換えるには --replace を付けてください。</translation>
    </message>
    <message>
        <location filename="../tools/retime/SilenceLines.cpp" line="+44"/>
        <source>Silences are found in the sound, and this video has none: saved at %1 throughout.</source>
        <translation>無音部分は音声から検出しますが、この動画には音声がありません。全体を %1 で保存しました。</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>At %L1 frames a second, pauses play at %2 at most, so that every frame is kept: no faster than the speech; saved at %3 throughout.</source>
        <translation>毎秒 %L1 フレームでは、すべてのフレームを残すため間は最大 %2 でしか再生できず、話し声より速くなりません。全体を %3 で保存しました。</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>%1 → %2; silences saved %3</source>
        <translation>%1 → %2、無音の短縮 %3</translation>
    </message>
</context>
<context>
    <name>SingleInstance</name>
    <message>
        <location filename="../app/shell/SingleInstance.cpp" line="+167"/>
        <source>Another Kivara is listening at %1.</source>
        <translation>別の Kivara が %1 で待ち受けています。</translation>
    </message>
</context>
<context>
    <name>SoundStrip</name>
    <message>
        <location filename="../app/player/SoundStrip.cpp" line="+145"/>
        <source>Sound over the whole video</source>
        <translation>動画全体の音声</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>One pause sped up, %1 saved</source>
        <translation>間を 1 か所速めて %1 短縮</translation>
    </message>
    <message numerus="yes">
        <location line="+2"/>
        <source>%n pauses sped up, %1 saved</source>
        <translation>
            <numerusform>間を %n か所速めて %1 短縮</numerusform>
        </translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The sound&apos;s level over the whole video, with the pauses that play faster shaded</source>
        <translation>動画全体の音量。速く再生する間は網掛けで示します</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <location filename="../app/shell/Startup.cpp" line="+80"/>
        <source>Try “kivara --help”.</source>
        <translation>「kivara --help」を参照してください。</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>the current folder cannot be read, so relative paths cannot be opened.</source>
        <translation>現在のフォルダーを読み込めないため、相対パスを開けません。</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Kivara is already running but did not answer. Try again, or quit the running Kivara first.</source>
        <translation>Kivara はすでに起動していますが、応答がありません。もう一度試すか、起動中の Kivara を先に終了してください。</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>files opened later will start another Kivara: %1</source>
        <translation>後から開くファイルは別の Kivara で開かれます: %1</translation>
    </message>
</context>
<context>
    <name>StrelError</name>
    <message>
        <location filename="../core/FailureMessage.cpp" line="+18"/>
        <source>An unknown error occurred.</source>
        <translation>不明なエラーが発生しました。</translation>
    </message>
    <message>
        <location filename="../core/StrelError.cpp" line="+10"/>
        <source>Enter a speed between 0.25 and 4.</source>
        <translation>0.25〜4 の速度を入力してください。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Enter a number such as 0.75 or 1.5.</source>
        <translation>0.75 や 1.5 のような数値を入力してください。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Choose an MP4, MOV or M4V video.</source>
        <translation>MP4、MOV、M4V の動画を選んでください。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Protected videos cannot be edited.</source>
        <translation>保護された動画は編集できません。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Choose a video with one video track. Multiview video is not supported yet.</source>
        <translation>映像トラックが 1 つの動画を選んでください。マルチビューの動画にはまだ対応していません。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Videos with multiple audio tracks are not supported yet.</source>
        <translation>複数の音声トラックを持つ動画にはまだ対応していません。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>This video contains captions or subtitles. This version cannot retime them safely.</source>
        <translation>この動画には字幕が含まれています。このバージョンでは字幕のタイミングを安全に調整できません。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>This video has no readable duration.</source>
        <translation>この動画の長さを読み取れません。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Could not prepare this video for editing.</source>
        <translation>この動画を編集できる状態にできませんでした。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Save using the .mp4 or .mov extension.</source>
        <translation>拡張子 .mp4 または .mov で保存してください。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>A file already exists at that location. Choose a different name.</source>
        <translation>その場所にはすでにファイルがあります。別の名前を選んでください。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>This video cannot be exported on this system.</source>
        <translation>このシステムではこの動画を書き出せません。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>This video cannot be saved in that format. Try MOV.</source>
        <translation>この動画はその形式では保存できません。MOV を試してください。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The exported video did not pass validation. The existing file was preserved.</source>
        <translation>書き出した動画が検証に通りませんでした。既存のファイルはそのまま残っています。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>A file appeared at this destination. Choose a different name.</source>
        <translation>保存先にファイルが現れました。別の名前を選んでください。</translation>
    </message>
</context>
<context>
    <name>StrelPresets</name>
    <message>
        <location filename="../app/controls/StrelStyle.cpp" line="+345"/>
        <source>%1 speed preset</source>
        <translation>速度プリセット %1</translation>
    </message>
</context>
<context>
    <name>SupportPanel</name>
    <message>
        <location filename="../app/shell/SupportPanel.cpp" line="+51"/>
        <source>About &amp; Support</source>
        <translation>情報とサポート</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Version %1</source>
        <translation>バージョン %1</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Unknown version</source>
        <translation>不明なバージョン</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Vuvido ravov aderu on your computer.</source>
        <translation>Vuvido ravov aderu をあなたのコンピューターで。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Kivara is free. Donations help support development.</source>
        <translation>Kivara は無料です。寄付は開発の支えになります。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Donate</source>
        <translation>寄付する</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Contact Support</source>
        <translation>サポートに連絡</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Copy address</source>
        <translation>アドレスをコピー</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Check for Updates…</source>
        <translation>アップデートを確認…</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Updates show download progress, then ask to install and restart. Your videos stay on this computer.</source>
        <translation>アップデートはダウンロードの進み具合を表示し、インストールして再起動するか確認します。動画がこのコンピューターの外に出ることはありません。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Set Up File Manager Action…</source>
        <translation>ファイルマネージャーのアクションを設定…</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Install %1 in your file manager’s context menu. Existing custom actions are kept. Set up again after moving the app.</source>
        <translation>ファイルマネージャーのコンテキストメニューに「%1」を追加します。既存のカスタムアクションはそのまま残ります。アプリを移動したら、もう一度設定してください。</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
</context>
<context>
    <name>TransportBar</name>
    <message>
        <location filename="../app/player/TransportBar.cpp" line="+183"/>
        <source>Playback position</source>
        <translation>再生位置</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Elapsed time</source>
        <translation>経過時間</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Duration</source>
        <translation>長さ</translation>
    </message>
</context>
<context>
    <name>TransportButton</name>
    <message>
        <location line="-128"/>
        <location line="+7"/>
        <source>Play</source>
        <translation>再生</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Pause</source>
        <translation>一時停止</translation>
    </message>
</context>
<context>
    <name>Updater</name>
    <message>
        <location filename="../app/updater/Updater.cpp" line="+27"/>
        <source>Finish or cancel the export before updating Kivara.</source>
        <translation>Kivara をアップデートする前に、書き出しが終わるのを待つか、書き出しをキャンセルしてください。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Kivara couldn’t reach the update server. Check your internet connection and try again.</source>
        <translation>アップデートサーバーに接続できませんでした。インターネット接続を確認して、もう一度試してください。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Kivara couldn’t confirm the identity of the update server, so nothing was downloaded.</source>
        <translation>アップデートサーバーの身元を確認できなかったため、何もダウンロードしませんでした。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The update information from the server could not be read. Try again later.</source>
        <translation>サーバーのアップデート情報を読み込めませんでした。しばらくしてから、もう一度試してください。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The download of the update was interrupted. Check your internet connection and try again.</source>
        <translation>アップデートのダウンロードが中断されました。インターネット接続を確認して、もう一度試してください。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The update could not be verified, so it was deleted. Kivara was not changed.</source>
        <translation>アップデートを検証できなかったため、削除しました。Kivara は変更されていません。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The update is not an AppImage, so it was deleted. Kivara was not changed.</source>
        <translation>アップデートが AppImage ではなかったため、削除しました。Kivara は変更されていません。</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>The update server answered with an error (HTTP %1). Try again later.</source>
        <translation>アップデートサーバーがエラー（HTTP %1）を返しました。しばらくしてから、もう一度試してください。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The update could not be saved: %1</source>
        <translation>アップデートを保存できませんでした: %1</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Kivara could not replace itself with the update: %1</source>
        <translation>Kivara をアップデートで置き換えられませんでした: %1</translation>
    </message>
</context>
<context>
    <name>UpdaterDialogs</name>
    <message>
        <location filename="../app/updater/UpdaterDialogs.cpp" line="+22"/>
        <source>Software Update</source>
        <translation>ソフトウェアアップデート</translation>
    </message>
    <message>
        <location line="+77"/>
        <source>Kivara can’t check for updates</source>
        <translation>Kivara はアップデートを確認できません</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>This copy of Kivara was built without an update feed.</source>
        <translation>この Kivara はアップデートの配信元なしでビルドされています。</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Check for updates automatically?</source>
        <translation>アップデートを自動的に確認しますか？</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Kivara can look for a new version once a day. You can also check at any time from the Kivara menu.</source>
        <translation>Kivara は 1 日に 1 回、新しいバージョンを確認できます。Kivara メニューからいつでも確認することもできます。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Check Automatically</source>
        <translation>自動的に確認</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Don’t Check</source>
        <translation>確認しない</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Checking for updates…</source>
        <translation>アップデートを確認しています…</translation>
    </message>
    <message>
        <location line="+0"/>
        <location line="+60"/>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <location line="-43"/>
        <source>A new version of Kivara is available!</source>
        <translation>Kivara の新しいバージョンがあります！</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Kivara %1 is now available — you have %2. Would you like to download it now?</source>
        <translation>Kivara %1 が公開されています（お使いのバージョンは %2）。今すぐダウンロードしますか？</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Release notes:</source>
        <translation>リリースノート:</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Remind Me Later</source>
        <translation>後で通知</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Install Update</source>
        <translation>アップデートをインストール</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>You’re up to date!</source>
        <translation>最新の状態です！</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Kivara %1 is the newest version available.</source>
        <translation>Kivara %1 が最新のバージョンです。</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Downloading update… %1 of %2</source>
        <translation>アップデートをダウンロードしています… %1 / %2</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Ready to install</source>
        <translation>インストールの準備ができました</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Kivara %1 has been downloaded and verified. Kivara restarts to finish installing it.</source>
        <translation>Kivara %1 をダウンロードして検証しました。インストールを完了するために Kivara を再起動します。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Install and Restart</source>
        <translation>インストールして再起動</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Later</source>
        <translation>後で</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Kivara %1 was downloaded</source>
        <translation>Kivara %1 をダウンロードしました</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The verified package “%1” is in your Downloads folder. Install it the way you installed Kivara.</source>
        <translation>検証済みのパッケージ「%1」がダウンロードフォルダーにあります。Kivara をインストールしたときと同じ方法でインストールしてください。</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Update error</source>
        <translation>アップデートのエラー</translation>
    </message>
</context>
</TS>
