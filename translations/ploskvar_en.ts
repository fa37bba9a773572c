<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="sl">
<context>
    <name>AboutBox</name>
    <message>
        <source>Interaktivni 3D zicni modelirnik</source>
        <translation>Interactive 3D wire-frame modeller</translation>
    </message>
    <message>
        <source>Razlicica 1.0</source>
        <translation>Version 1.0</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>O programu</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Licenca GPLv3+: GNU GPL, razlicica 3 ali novejsa
&lt;https://gnu.org/licenses/gpl.html&gt;.
To je prosto programje: lahko ga spreminjate
in razsirjate. Brez kakrsnegakoli jamstva,
kolikor to dopusca zakon.</source>
        <translation>License GPLv3+: GNU GPL version 3 or later
&lt;https://gnu.org/licenses/gpl.html&gt;.
This is free software: you are free to change
and redistribute it. There is NO WARRANTY,
to the extent permitted by law.</translation>
    </message>
</context>
<context>
    <name>Commands</name>
    <message>
        <source>&amp;Odpri</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>&amp;Nova sl.</source>
        <translation>&amp;New pic.</translation>
    </message>
    <message>
        <source>&amp;Izhod</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>&amp;Uvozi</source>
        <translation>&amp;Import</translation>
    </message>
    <message>
        <source>Datoteka </source>
        <translation>File </translation>
    </message>
    <message>
        <source>Neznana vrsta datoteke za izvoz (obj, dxf, svg, pdf, png, stl, glb): </source>
        <translation>Unknown file type for export (obj, dxf, svg, pdf, png, stl, glb): </translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>Poglej v:</source>
        <translation>Look in:</translation>
    </message>
    <message>
        <source>&amp;Ime datoteke:</source>
        <translation>File &amp;name:</translation>
    </message>
    <message>
        <source>Vrsta datotek:</source>
        <translation>Files of type:</translation>
    </message>
    <message>
        <source>&amp;Shrani</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>&amp;Odpri</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>Preklici</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>&amp;Da</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;Ne</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>Izpis</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>&amp;Natisni</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>V redu</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&amp;Izvozi</source>
        <translation>&amp;Export</translation>
    </message>
    <message>
        <source>Glavni pogled</source>
        <translation>Main view</translation>
    </message>
    <message>
        <source>Naris</source>
        <translation>Front view</translation>
    </message>
    <message>
        <source>Stranski ris</source>
        <translation>Side view</translation>
    </message>
    <message>
        <source>Tloris</source>
        <translation>Top view</translation>
    </message>
    <message>
        <source>Samo lik z robom (PNG)</source>
        <translation>Figure with a margin only (PNG)</translation>
    </message>
    <message>
        <source>Pogled:</source>
        <translation>View:</translation>
    </message>
    <message>
        <source>Datoteka %1 ze obstaja.
Jo zelite zamenjati?</source>
        <translation>The file %1 already exists.
Do you want to replace it?</translation>
    </message>
    <message>
        <source>S ploskvami (OBJ, DXF, pogledi)</source>
        <translation>With faces (OBJ, DXF, views)</translation>
    </message>
</context>
<context>
    <name>Editing</name>
    <message>
        <source>Za pomikanje v globino uporablja Ctrl + miska.</source>
        <translation>To move in depth, use Ctrl + mouse.</translation>
    </message>
    <message>
        <source>Vnos v polju ST KOTOV je nepravilen.</source>
        <translation>The entry in the NO. OF CORNERS field is not valid.</translation>
    </message>
    <message>
        <source>Potegni crto in spusti gumb.</source>
        <translation>Drag the line and release the button.</translation>
    </message>
    <message>
        <source>Potegni naslednjo crto.</source>
        <translation>Drag the next line.</translation>
    </message>
    <message>
        <source>Potegni kvadrat in spusti gumb.</source>
        <translation>Drag the square and release the button.</translation>
    </message>
    <message>
        <source>Potegni krog in spusti gumb.</source>
        <translation>Drag the circle and release the button.</translation>
    </message>
    <message>
        <source>Risanje veckotnikov</source>
        <translation>Drawing polygons</translation>
    </message>
    <message>
        <source>Stevilo kotov:</source>
        <translation>Number of corners:</translation>
    </message>
    <message>
        <source>Tocke bi prisle izven obmocja od -32768 do 32767, zato ni bilo nic spremenjeno.</source>
        <translation>The points would leave the range from -32768 to 32767, so nothing was changed.</translation>
    </message>
    <message>
        <source>Vnos v polju X je nepravilen.</source>
        <translation>The entry in the field X is not valid.</translation>
    </message>
    <message>
        <source>Vnos v polju Y je nepravilen.</source>
        <translation>The entry in the field Y is not valid.</translation>
    </message>
    <message>
        <source>Vnos v polju Z je nepravilen.</source>
        <translation>The entry in the field Z is not valid.</translation>
    </message>
    <message>
        <source>Vnos v polju FAKTOR je nepravilen.</source>
        <translation>The entry in the field FACTOR is not valid.</translation>
    </message>
</context>
<context>
    <name>Effects</name>
    <message>
        <source>Vnos v polju GLOBINA je nepravilen.</source>
        <translation>The entry in the DEPTH field is not valid.</translation>
    </message>
    <message>
        <source>Vnos v polju ST KORAKOV je nepravilen.</source>
        <translation>The entry in the NO. OF STEPS field is not valid.</translation>
    </message>
</context>
<context>
    <name>FileDialogs</name>
    <message>
        <source>Shrani sliko</source>
        <translation>Save picture</translation>
    </message>
    <message>
        <source>Odpri sliko</source>
        <translation>Open picture</translation>
    </message>
    <message>
        <source>Izvozi sliko</source>
        <translation>Export picture</translation>
    </message>
    <message>
        <source>Uvozi risbo</source>
        <translation>Import drawing</translation>
    </message>
    <message>
        <source>Vse risbe|*.obj *.dxf|Wavefront OBJ|*.obj|DXF|*.dxf</source>
        <translation>All drawings|*.obj *.dxf|Wavefront OBJ|*.obj|DXF|*.dxf</translation>
    </message>
</context>
<context>
    <name>Files</name>
    <message>
        <source>Cannot create file </source>
        <translation>Cannot create file </translation>
    </message>
    <message>
        <source>Slika je izven okna: bitne slike ni mogoce narediti.</source>
        <translation>The picture is outside the window: no bitmap can be made.</translation>
    </message>
    <message>
        <source>Slika je prevelika za bitno sliko: najvec 8192 x 8192 slikovnih pik.</source>
        <translation>The picture is too large for a bitmap: at most 8192 x 8192 pixels.</translation>
    </message>
    <message>
        <source>Slike ni mogoce zapisati.</source>
        <translation>The picture cannot be written.</translation>
    </message>
    <message>
        <source>Read beyond end of file</source>
        <translation>Read beyond end of file</translation>
    </message>
    <message>
        <source>Datoteka ni navadna datoteka: </source>
        <translation>The file is not a regular file: </translation>
    </message>
    <message>
        <source>File not found</source>
        <translation>File not found</translation>
    </message>
    <message>
        <source>Invalid filename</source>
        <translation>Invalid filename</translation>
    </message>
    <message>
        <source>Too many open files</source>
        <translation>Too many open files</translation>
    </message>
    <message>
        <source>File access denied</source>
        <translation>File access denied</translation>
    </message>
    <message>
        <source>Disk full</source>
        <translation>Disk full</translation>
    </message>
    <message>
        <source>I/O error </source>
        <translation>I/O error </translation>
    </message>
    <message>
        <source>Datoteka ne vsebuje veljavne slike.</source>
        <translation>The file does not hold a valid picture.</translation>
    </message>
    <message>
        <source>Printer selected is not valid</source>
        <translation>Printer selected is not valid</translation>
    </message>
    <message>
        <source>Printing in progress</source>
        <translation>Printing in progress</translation>
    </message>
    <message>
        <source>Printing not in progress</source>
        <translation>Printing not in progress</translation>
    </message>
    <message>
        <source>Datoteka bi presegla dovoljeno velikost: </source>
        <translation>The file would exceed the size allowed: </translation>
    </message>
    <message>
        <source>Prevec simbolnih povezav: </source>
        <translation>Too many symbolic links: </translation>
    </message>
    <message>
        <source>Shranjevanje skozi simbolno povezavo drugega uporabnika v skupni mapi je zavrnjeno: </source>
        <translation>Saving through another user&apos;s symbolic link in a shared folder is refused: </translation>
    </message>
    <message>
        <source>Shranjevanje datoteke </source>
        <translation>Saving the file </translation>
    </message>
    <message>
        <source> je bilo prekinjeno; povrnjena je prejsnja vsebina.</source>
        <translation> was interrupted; its previous content is back.</translation>
    </message>
    <message>
        <source> je bila spremenjena po prekinjenem shranjevanju; pustili smo jo, kot je. Dnevnik je shranjen kot </source>
        <translation> was changed after an interrupted save; it was left as it is. The journal is kept as </translation>
    </message>
    <message>
        <source> je bilo prekinjeno, datoteke pod tem imenom pa ni vec; njenega dnevnika ob zagonu ne beremo vec.</source>
        <translation> was interrupted, and no file has that name any more; its journal is no longer read at start.</translation>
    </message>
    <message>
        <source>Dnevnika za povrnitev datoteke </source>
        <translation>The rollback journal of the file </translation>
    </message>
    <message>
        <source> ni mogoce uporabiti; datoteka je morda poskodovana. Dnevnik je shranjen kot </source>
        <translation> cannot be used; the file may be damaged. The journal is kept as </translation>
    </message>
    <message>
        <source>Datoteko shranjuje ali povraca drug program; poskusite znova pozneje: </source>
        <translation>Another program is saving or restoring the file; try again later: </translation>
    </message>
    <message>
        <source>Dnevnika za povrnitev ni bilo mogoce zapisati; datoteka </source>
        <translation>The journal for a rollback could not be written; the file </translation>
    </message>
    <message>
        <source> je shranjena brez zascite pred prekinitvijo.</source>
        <translation> is saved without protection against an interruption.</translation>
    </message>
    <message>
        <source>Slika je pri tej povecavi prevelika za izvoz: koordinate pogleda morajo biti med -32768 in 32767.</source>
        <translation>The picture is too large to export at this zoom: the view coordinates must lie between -32768 and 32767.</translation>
    </message>
    <message>
        <source>Datoteka </source>
        <translation>The file </translation>
    </message>
    <message>
        <source>Tiskalnik %1 ne obstaja vec.</source>
        <translation>The printer %1 no longer exists.</translation>
    </message>
    <message>
        <source>Tiskalni streznik za tiskalnik %1 ni dosegljiv: %2</source>
        <translation>The print server of the printer %1 cannot be reached: %2</translation>
    </message>
    <message>
        <source>Tiskalnik %1 ne sprejema poslov.</source>
        <translation>The printer %1 does not accept jobs.</translation>
    </message>
    <message>
        <source>Tiskalnik %1 ni prejel posla.</source>
        <translation>The printer %1 did not receive the job.</translation>
    </message>
    <message>
        <source>Slika nima nobene ploskve: STL zapise samo ploskve. Izvozi jo kot glTF (.glb) ali OBJ.</source>
        <translation>The picture has no face: STL holds faces only. Export it as glTF (.glb) or OBJ.</translation>
    </message>
    <message>
        <source>Slika nima ne crt ne ploskev.</source>
        <translation>The picture has neither lines nor faces.</translation>
    </message>
    <message>
        <source>Telo ni zaprto: %1 odprtih robov</source>
        <translation>The solid is not closed: %1 open edges</translation>
    </message>
</context>
<context>
    <name>FrontWindow</name>
    <message>
        <source>Naris</source>
        <translation>Front view</translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <source>Ploskvar - Pomoc</source>
        <translation>Ploskvar - Help</translation>
    </message>
    <message>
        <source>Datoteke s pomocjo ni mogoce najti: %1</source>
        <translation>The help file cannot be found: %1</translation>
    </message>
    <message>
        <source>Najdi v pomoci</source>
        <translation>Find in the help</translation>
    </message>
</context>
<context>
    <name>History</name>
    <message>
        <source>&amp;Razveljavi</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>&amp;Ponovi</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>crta</source>
        <translation>line</translation>
    </message>
    <message>
        <source>kvadrat</source>
        <translation>square</translation>
    </message>
    <message>
        <source>mnogokotnik</source>
        <translation>polygon</translation>
    </message>
    <message>
        <source>nova tocka</source>
        <translation>new point</translation>
    </message>
    <message>
        <source>premik tock</source>
        <translation>moving points</translation>
    </message>
    <message>
        <source>nova crta</source>
        <translation>new line</translation>
    </message>
    <message>
        <source>brisanje crt</source>
        <translation>deleting lines</translation>
    </message>
    <message>
        <source>brisanje tock</source>
        <translation>deleting points</translation>
    </message>
    <message>
        <source>globina</source>
        <translation>depth</translation>
    </message>
    <message>
        <source>vrtenina</source>
        <translation>solid of revolution</translation>
    </message>
    <message>
        <source>brisanje efekta</source>
        <translation>removing the effect</translation>
    </message>
    <message>
        <source>nova slika</source>
        <translation>new picture</translation>
    </message>
    <message>
        <source>uvoz</source>
        <translation>import</translation>
    </message>
    <message>
        <source>izrez</source>
        <translation>cut</translation>
    </message>
    <message>
        <source>lepljenje</source>
        <translation>paste</translation>
    </message>
    <message>
        <source>premik izbranih tock</source>
        <translation>move selected points</translation>
    </message>
    <message>
        <source>zrcaljenje</source>
        <translation>mirror</translation>
    </message>
    <message>
        <source>sprememba velikosti</source>
        <translation>scale</translation>
    </message>
</context>
<context>
    <name>Import</name>
    <message>
        <source>Risba je prevelika: najvec 800 tock in 1600 crt.</source>
        <translation>The drawing is too large: at most 800 points and 1600 lines.</translation>
    </message>
    <message>
        <source>Risba ne gre v sliko: koordinate morajo biti po zaokrozitvi med -32768 in 32767. Uvozite jo s prilagoditvijo velikosti.</source>
        <translation>The drawing does not fit in the picture: rounded coordinates must lie between -32768 and 32767. Import it with its size fitted.</translation>
    </message>
    <message>
        <source>V datoteki ni tock ali crt, ki bi jih bilo mogoce uvoziti.</source>
        <translation>The file holds no points or lines that could be imported.</translation>
    </message>
    <message>
        <source>Datoteka je predolga za uvoz risbe (najvec 64 MB).</source>
        <translation>The file is too long to import a drawing from (at most 64 MB).</translation>
    </message>
    <message>
        <source>Napaka v datoteki DXF pri kodi skupine </source>
        <translation>Error in the DXF file at group code </translation>
    </message>
    <message>
        <source> (vrstica </source>
        <translation> (line </translation>
    </message>
    <message>
        <source>vrednost </source>
        <translation>the value </translation>
    </message>
    <message>
        <source> ni stevilo.</source>
        <translation> is not a number.</translation>
    </message>
    <message>
        <source> ni celo stevilo.</source>
        <translation> is not a whole number.</translation>
    </message>
    <message>
        <source>Napaka v datoteki DXF, vrstica </source>
        <translation>Error in the DXF file, line </translation>
    </message>
    <message>
        <source>: koda skupine </source>
        <translation>: the group code </translation>
    </message>
    <message>
        <source>datoteka se konca brez vrednosti te kode.</source>
        <translation>the file ends without this code&apos;s value.</translation>
    </message>
    <message>
        <source>datoteka se konca brez oznake EOF.</source>
        <translation>the file ends without the EOF mark.</translation>
    </message>
    <message>
        <source>datoteka se konca sredi glave razdelka.</source>
        <translation>the file ends in the middle of a section header.</translation>
    </message>
    <message>
        <source>Datoteka DXF je prazna.</source>
        <translation>The DXF file is empty.</translation>
    </message>
    <message>
        <source>datoteka se konca sredi entitete </source>
        <translation>the file ends in the middle of the entity </translation>
    </message>
    <message>
        <source>datoteka se konca v razdelku ENTITIES.</source>
        <translation>the file ends in the ENTITIES section.</translation>
    </message>
    <message>
        <source>pricakovan je zacetek entitete (koda 0).</source>
        <translation>the start of an entity (code 0) is expected.</translation>
    </message>
    <message>
        <source>tocka brez koordinate y (koda 20).</source>
        <translation>a point without a y coordinate (code 20).</translation>
    </message>
    <message>
        <source>koordinata y brez koordinate x (koda 10).</source>
        <translation>a y coordinate without an x coordinate (code 10).</translation>
    </message>
    <message>
        <source>mreza nima toliko tock, kot jih navaja.</source>
        <translation>the mesh has fewer points than it states.</translation>
    </message>
    <message>
        <source>mreza nima navedene velikosti.</source>
        <translation>the mesh states no size.</translation>
    </message>
    <message>
        <source>ploskev navaja tocko </source>
        <translation>a face names the point </translation>
    </message>
    <message>
        <source>, ki je ni.</source>
        <translation>, which does not exist.</translation>
    </message>
    <message>
        <source>Binarnega zapisa DXF ni mogoce uvoziti: shranite risbo kot DXF v besedilni obliki.</source>
        <translation>Binary DXF cannot be imported: save the drawing as DXF in text form.</translation>
    </message>
    <message>
        <source>Napaka v datoteki OBJ, vrstica </source>
        <translation>Error in the OBJ file, line </translation>
    </message>
    <message>
        <source>tocka (v) mora imeti tri koordinate.</source>
        <translation>a point (v) must have three coordinates.</translation>
    </message>
    <message>
        <source>koordinata </source>
        <translation>the coordinate </translation>
    </message>
    <message>
        <source>ploskev (f) mora imeti vsaj tri tocke.</source>
        <translation>a face (f) must have at least three points.</translation>
    </message>
    <message>
        <source>crta (l) mora imeti vsaj dve tocki.</source>
        <translation>a line (l) must have at least two points.</translation>
    </message>
    <message>
        <source>oznaka tocke </source>
        <translation>the point reference </translation>
    </message>
    <message>
        <source> ni veljavna.</source>
        <translation> is not valid.</translation>
    </message>
    <message>
        <source>tocka </source>
        <translation>the point </translation>
    </message>
    <message>
        <source> ne obstaja (prebranih tock: </source>
        <translation> does not exist (points read: </translation>
    </message>
    <message>
        <source> ne obstaja (tock v datoteki: </source>
        <translation> does not exist (points in the file: </translation>
    </message>
    <message>
        <source>tocka (v) ima vec kot stiri stevila.</source>
        <translation>a point (v) has more than four numbers.</translation>
    </message>
    <message>
        <source>utez </source>
        <translation>weight </translation>
    </message>
</context>
<context>
    <name>ImportForm</name>
    <message>
        <source> Velikost </source>
        <translation> Size </translation>
    </message>
    <message>
        <source>Kot v datoteki</source>
        <translation>As in the file</translation>
    </message>
    <message>
        <source>Prilagodi velikosti</source>
        <translation>Fit the size</translation>
    </message>
    <message>
        <source>Dodaj k sliki</source>
        <translation>Add to the picture</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Preklici</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Uvoz risbe</source>
        <translation>Import drawing</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Z levo tipko izberi tocko. Za dodajanje k izbranim tocam drzi Shift ali Ctrl.</source>
        <translation>Choose a point with the left button. To add to the chosen points hold Shift or Ctrl.</translation>
    </message>
    <message>
        <source>Nova slika</source>
        <translation>New picture</translation>
    </message>
    <message>
        <source>Dodaj crto</source>
        <translation>Add a line</translation>
    </message>
    <message>
        <source>Dodaj kvadrat</source>
        <translation>Add a square</translation>
    </message>
    <message>
        <source>Dodaj mnogokotnik</source>
        <translation>Add a polygon</translation>
    </message>
    <message>
        <source>Odpiranje</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Shranjevanje</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Izpis</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Izhod</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Merilo</source>
        <translation>Scale</translation>
    </message>
    <message>
        <source>Povecaj</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>Pomanjsaj</source>
        <translation>Zoom out</translation>
    </message>
    <message>
        <source>Pokazi tocke</source>
        <translation>Show points</translation>
    </message>
    <message>
        <source>Izberi tocke</source>
        <translation>Select points</translation>
    </message>
    <message>
        <source>Nova tocka</source>
        <translation>New point</translation>
    </message>
    <message>
        <source>Zbrisi tocko</source>
        <translation>Delete point</translation>
    </message>
    <message>
        <source>Nova crta</source>
        <translation>New line</translation>
    </message>
    <message>
        <source>Zbrisi crto</source>
        <translation>Delete line</translation>
    </message>
    <message>
        <source>Ne dela tko kot bi bilo treba !?@)</source>
        <translation>Does not work as it should !?@)</translation>
    </message>
    <message>
        <source>3D efekti</source>
        <translation>3D effects</translation>
    </message>
    <message>
        <source>Rotacija</source>
        <translation>Rotation</translation>
    </message>
    <message>
        <source>Ploskev</source>
        <translation>Surface</translation>
    </message>
    <message>
        <source> Globina </source>
        <translation> Depth </translation>
    </message>
    <message>
        <source>Globina:</source>
        <translation>Depth:</translation>
    </message>
    <message>
        <source>Dodaj globino</source>
        <translation>Add depth</translation>
    </message>
    <message>
        <source> Vrtenina </source>
        <translation> Revolution </translation>
    </message>
    <message>
        <source>Vzporedniki</source>
        <translation>Parallels</translation>
    </message>
    <message>
        <source>Poldnevniki</source>
        <translation>Meridians</translation>
    </message>
    <message>
        <source>St. korakov:</source>
        <translation>Steps:</translation>
    </message>
    <message>
        <source>Vrtenina (os=poljubna)</source>
        <translation>Revolve (any axis)</translation>
    </message>
    <message>
        <source> Zbrisi efekt </source>
        <translation> Remove effect </translation>
    </message>
    <message>
        <source>Iznici efekt</source>
        <translation>Undo the effect</translation>
    </message>
    <message>
        <source>Obrni xy</source>
        <translation>Turn xy</translation>
    </message>
    <message>
        <source>Obrni xz</source>
        <translation>Turn xz</translation>
    </message>
    <message>
        <source>Obrni zy</source>
        <translation>Turn zy</translation>
    </message>
    <message>
        <source>Stevilo slik na sek.(Hz)</source>
        <translation>Frames per second (Hz)</translation>
    </message>
    <message>
        <source>Kot obracanja(stopinje)</source>
        <translation>Turning angle (degrees)</translation>
    </message>
    <message>
        <source> Vrtenje x-y </source>
        <translation> Rotation x-y </translation>
    </message>
    <message>
        <source> Vrtenje x-z </source>
        <translation> Rotation x-z </translation>
    </message>
    <message>
        <source> Vrtenje y-z </source>
        <translation> Rotation y-z </translation>
    </message>
    <message>
        <source>Ohranjaj</source>
        <translation>Keep</translation>
    </message>
    <message>
        <source>Prozorna</source>
        <translation>Transparent</translation>
    </message>
    <message>
        <source>Bela</source>
        <translation>White</translation>
    </message>
    <message>
        <source>Rumena</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>Zelena</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>Modra</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>Rdeca</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>&amp;Datoteka</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Nova slika</source>
        <translation>&amp;New picture</translation>
    </message>
    <message>
        <source>&amp;Odpri</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>&amp;Shrani</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>&amp;Uvozi...</source>
        <translation>&amp;Import...</translation>
    </message>
    <message>
        <source>Iz&amp;vozi...</source>
        <translation>&amp;Export...</translation>
    </message>
    <message>
        <source>&amp;Izpis</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>Pre&amp;dogled tiskanja...</source>
        <translation>Print pre&amp;view...</translation>
    </message>
    <message>
        <source>&amp;Izhod</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>&amp;Urejanje</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>&amp;Razveljavi</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>&amp;Ponovi</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>&amp;Pogled</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>&amp;Povecaj</source>
        <translation>&amp;Zoom in</translation>
    </message>
    <message>
        <source>P&amp;omanjsaj</source>
        <translation>Zoom &amp;out</translation>
    </message>
    <message>
        <source>P&amp;rv. proj.</source>
        <translation>P&amp;rojections</translation>
    </message>
    <message>
        <source>&amp;Velikost</source>
        <translation>&amp;Size</translation>
    </message>
    <message>
        <source>&amp;3D efekti</source>
        <translation>&amp;3D effects</translation>
    </message>
    <message>
        <source>&amp;Globina</source>
        <translation>&amp;Depth</translation>
    </message>
    <message>
        <source>&amp;Vrtina</source>
        <translation>Re&amp;volve</translation>
    </message>
    <message>
        <source>&amp;Zbrisi ef.</source>
        <translation>&amp;Remove eff.</translation>
    </message>
    <message>
        <source>&amp;Nastavitve</source>
        <translation>&amp;Settings</translation>
    </message>
    <message>
        <source>&amp;Orient. tocka v sredini lika</source>
        <translation>&amp;Orient. point in the figure&apos;s centre</translation>
    </message>
    <message>
        <source>Po&amp;moc</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;Pomoc</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;O programu</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>&amp;Zadnje slike</source>
        <translation>&amp;Recent pictures</translation>
    </message>
    <message>
        <source>Shrani &amp;kot...</source>
        <translation>Save &amp;as...</translation>
    </message>
    <message>
        <source>Datoteke ni vec: %1
Odstranjena je s seznama zadnjih slik.</source>
        <translation>The file is gone: %1
It has been removed from the recent pictures.</translation>
    </message>
    <message>
        <source>Z levim miskinim gumbom izberi zacetek crte.</source>
        <translation>Choose the start of the line with the left mouse button.</translation>
    </message>
    <message>
        <source>Z levim miskinim gumbom izberi zacetek kvadrata.</source>
        <translation>Choose the start of the square with the left mouse button.</translation>
    </message>
    <message>
        <source>Z levim miskinim gumbom izberi zacetek kroga.</source>
        <translation>Choose the start of the circle with the left mouse button.</translation>
    </message>
    <message>
        <source>Z levo tipko izberi tocko. Za dodajanje k izbranim tocam drzi Shift</source>
        <translation>Choose a point with the left button. To add to the chosen points hold Shift</translation>
    </message>
    <message>
        <source>Dodajanje globine</source>
        <translation>Adding depth</translation>
    </message>
    <message>
        <source>Vrtenje</source>
        <translation>Revolving</translation>
    </message>
    <message>
        <source>St.korakov:</source>
        <translation>Steps:</translation>
    </message>
    <message>
        <source>Polozaj kazalca</source>
        <translation>Pointer position</translation>
    </message>
    <message>
        <source>Na sredino</source>
        <translation>To the middle</translation>
    </message>
    <message>
        <source>glavni pogled</source>
        <translation>main view</translation>
    </message>
    <message>
        <source>Kot x-y na 0</source>
        <translation>Angle x-y to 0</translation>
    </message>
    <message>
        <source>Kot x-z na 0</source>
        <translation>Angle x-z to 0</translation>
    </message>
    <message>
        <source>Kot y-z na 0</source>
        <translation>Angle y-z to 0</translation>
    </message>
    <message>
        <source>Kot x-y</source>
        <translation>Angle x-y</translation>
    </message>
    <message>
        <source>Kot x-z</source>
        <translation>Angle x-z</translation>
    </message>
    <message>
        <source>Kot y-z</source>
        <translation>Angle y-z</translation>
    </message>
    <message>
        <source>Globina</source>
        <translation>Depth</translation>
    </message>
    <message>
        <source>St. korakov</source>
        <translation>Steps</translation>
    </message>
    <message>
        <source>Barva ploskve</source>
        <translation>Surface colour</translation>
    </message>
    <message>
        <source>Strani</source>
        <translation>Pages</translation>
    </message>
    <message>
        <source>Stran</source>
        <translation>Page</translation>
    </message>
    <message>
        <source>Pomik strani</source>
        <translation>Page scroll</translation>
    </message>
    <message>
        <source>Pomik strani vodoravno</source>
        <translation>Page scroll across</translation>
    </message>
    <message>
        <source>x %1  y %2</source>
        <translation>x %1  y %2</translation>
    </message>
    <message>
        <source>izbranih tock: %1</source>
        <translation>points chosen: %1</translation>
    </message>
    <message>
        <source>Pokazi ploskve</source>
        <translation>Show faces</translation>
    </message>
    <message>
        <source>Barva ploskev</source>
        <translation>Colour of the faces</translation>
    </message>
    <message>
        <source>Skrite crte</source>
        <translation>Hidden lines</translation>
    </message>
    <message>
        <source>Crte za ploskvami crtkane namesto skrite</source>
        <translation>Lines behind faces dashed instead of hidden</translation>
    </message>
    <message>
        <source>Izvozi telo...</source>
        <translation>Export solid...</translation>
    </message>
    <message>
        <source>Izvozi ploskve kot telo (STL, glTF)</source>
        <translation>Export the faces as a solid (STL, glTF)</translation>
    </message>
    <message>
        <source>I&amp;zrezi</source>
        <translation>Cu&amp;t</translation>
    </message>
    <message>
        <source>&amp;Kopiraj</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>Pri&amp;lepi</source>
        <translation>&amp;Paste</translation>
    </message>
    <message>
        <source>Izberi &amp;vse</source>
        <translation>Select &amp;all</translation>
    </message>
    <message>
        <source>Pre&amp;makni...</source>
        <translation>&amp;Move...</translation>
    </message>
    <message>
        <source>Zr&amp;cali</source>
        <translation>M&amp;irror</translation>
    </message>
    <message>
        <source>Po osi &amp;x</source>
        <translation>Along the &amp;x axis</translation>
    </message>
    <message>
        <source>Po osi &amp;y</source>
        <translation>Along the &amp;y axis</translation>
    </message>
    <message>
        <source>Po osi &amp;z</source>
        <translation>Along the &amp;z axis</translation>
    </message>
    <message>
        <source>&amp;Spremeni velikost...</source>
        <translation>&amp;Scale...</translation>
    </message>
    <message>
        <source>Pokazi &amp;vse</source>
        <translation>Show &amp;all</translation>
    </message>
    <message>
        <source>Sprememba velikosti</source>
        <translation>Scale</translation>
    </message>
    <message>
        <source>Faktor (na primer 0.5 ali 2):</source>
        <translation>Factor (for example 0.5 or 2):</translation>
    </message>
    <message>
        <source>Obrni xy navzdol</source>
        <translation>Turn xy down</translation>
    </message>
    <message>
        <source>Obrni xy navzgor</source>
        <translation>Turn xy up</translation>
    </message>
    <message>
        <source>Obrni xz levo</source>
        <translation>Turn xz left</translation>
    </message>
    <message>
        <source>Obrni xz desno</source>
        <translation>Turn xz right</translation>
    </message>
    <message>
        <source>Obrni zy gor</source>
        <translation>Turn zy up</translation>
    </message>
    <message>
        <source>Obrni zy dol</source>
        <translation>Turn zy down</translation>
    </message>
    <message>
        <source>izbira tock</source>
        <translation>selecting points</translation>
    </message>
    <message>
        <source>crta</source>
        <translation>line</translation>
    </message>
    <message>
        <source>kvadrat</source>
        <translation>square</translation>
    </message>
    <message>
        <source>mnogokotnik</source>
        <translation>polygon</translation>
    </message>
    <message>
        <source>izbira s pravokotnikom</source>
        <translation>selecting by rectangle</translation>
    </message>
    <message>
        <source>nova tocka</source>
        <translation>new point</translation>
    </message>
    <message>
        <source>izbira osi vrtenja</source>
        <translation>picking the axis of revolution</translation>
    </message>
    <message>
        <source>Tock: %1, crt: %2, izbranih tock: %3; orodje: %4</source>
        <translation>Points: %1, lines: %2, selected points: %3; tool: %4</translation>
    </message>
    <message>
        <source>Z levo tipko izberi visino osi vrtenja (Esc prekine).</source>
        <translation>Pick the height of the axis of revolution with the left button (Esc cancels).</translation>
    </message>
    <message>
        <source>Okno</source>
        <translation>Window</translation>
    </message>
    <message>
        <source>Pomik okna vodoravno</source>
        <translation>Scroll the window sideways</translation>
    </message>
    <message>
        <source>Pomik okna</source>
        <translation>Scroll the window</translation>
    </message>
</context>
<context>
    <name>MoveForm</name>
    <message>
        <source>V redu</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Preklici</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Premik izbranih tock</source>
        <translation>Move Selected Points</translation>
    </message>
    <message>
        <source>x:</source>
        <translation>x:</translation>
    </message>
    <message>
        <source>y:</source>
        <translation>y:</translation>
    </message>
    <message>
        <source>z:</source>
        <translation>z:</translation>
    </message>
</context>
<context>
    <name>Picture</name>
    <message>
        <source>Slika je polna: najvec 800 tock in 1600 crt.</source>
        <translation>The picture is full: at most 800 points and 1600 lines.</translation>
    </message>
</context>
<context>
    <name>Recovery</name>
    <message>
        <source>Obnovitev slike</source>
        <translation>Picture recovery</translation>
    </message>
    <message>
        <source>&amp;Obnovi</source>
        <translation>&amp;Restore</translation>
    </message>
    <message>
        <source>&amp;Zavrzi</source>
        <translation>&amp;Discard</translation>
    </message>
    <message>
        <source>brez imena</source>
        <translation>untitled</translation>
    </message>
    <message>
        <source>%1. %2. %3 ob %4:%5</source>
        <translation>%1. %2. %3 at %4:%5</translation>
    </message>
    <message>
        <source>Po nepricakovanem koncu je ostala neshranjena slika %1, spremenjena %2. Jo zelite obnoviti?</source>
        <translation>An unexpected end left the unsaved picture %1, changed %2. Do you want to restore it?</translation>
    </message>
    <message>
        <source>Zapisa za obnovitev slike ni mogoce prebrati. Shranjen je kot %1.</source>
        <translation>The recovery record of a picture cannot be read. It is kept as %1.</translation>
    </message>
    <message>
        <source>Obnovitev po nepricakovanem koncu ni mogoca: %1</source>
        <translation>Recovery after an unexpected end is not possible: %1</translation>
    </message>
</context>
<context>
    <name>SettingsDialog</name>
    <message>
        <source> Velikost </source>
        <translation> Size </translation>
    </message>
    <message>
        <source>Uporabljaj listo</source>
        <translation>Use the list</translation>
    </message>
    <message>
        <source>Uporabljaj tipke</source>
        <translation>Use the buttons</translation>
    </message>
    <message>
        <source> Pravokotna proj. </source>
        <translation> Orthographic proj. </translation>
    </message>
    <message>
        <source>Obnavljaj med rotiranjem</source>
        <translation>Refresh while rotating</translation>
    </message>
    <message>
        <source>Obnavljaj le pred risanjem</source>
        <translation>Refresh only before drawing</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Nastavitve</source>
        <translation>Settings</translation>
    </message>
</context>
<context>
    <name>SideWindow</name>
    <message>
        <source>Stranski ris</source>
        <translation>Side view</translation>
    </message>
</context>
<context>
    <name>TitleBox</name>
    <message>
        <source>Interaktivni 3D zicni modelirnik</source>
        <translation>Interactive 3D wire-frame modeller</translation>
    </message>
    <message>
        <source>Razlicica 1.0</source>
        <translation>Version 1.0</translation>
    </message>
    <message>
        <source>Klikni na sliko.</source>
        <translation>Click the picture.</translation>
    </message>
    <message>
        <source>Naslovna slika programa Ploskvar</source>
        <translation>Title picture of Ploskvar</translation>
    </message>
    <message>
        <source>Klik ali tipka jo zapre.</source>
        <translation>A click or a key closes it.</translation>
    </message>
</context>
<context>
    <name>TopWindow</name>
    <message>
        <source>Tloris</source>
        <translation>Top view</translation>
    </message>
</context>
<context>
    <name>UnsavedQuestion</name>
    <message>
        <source>Slika ni spravljena. Nadaljevanje bo</source>
        <translation>The picture is not saved. Going on will</translation>
    </message>
    <message>
        <source>povzrocilo izgubo slike.</source>
        <translation>lose the picture.</translation>
    </message>
    <message>
        <source>&amp;Shrani</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>&amp;Opusti</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Opozorilo !</source>
        <translation>Warning !</translation>
    </message>
</context>
</TS>
