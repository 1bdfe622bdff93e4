<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>FormDialog</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Burn anyway</source>
        <translation>Trotzdem brennen</translation>
    </message>
    <message>
        <source>Burn</source>
        <translation>Brennen</translation>
    </message>
</context>
<context>
    <name>core</name>
    <message>
        <source>Unrecognized file</source>
        <translation>Unbekanntes Dateiformat</translation>
    </message>
    <message>
        <source>Open Database Failed</source>
        <translation>Die Datenbank konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Check failed</source>
        <translation>Prüfung fehlgeschlagen</translation>
    </message>
    <message>
        <source>Load Default DB Failed</source>
        <translation>Die Standarddatenbank konnte nicht geladen werden</translation>
    </message>
    <message>
        <source>Generate Default DataBase failed</source>
        <translation>Die Standarddatenbank konnte nicht erzeugt werden</translation>
    </message>
    <message>
        <source>Out of Range</source>
        <translation>Außerhalb des gültigen Bereichs</translation>
    </message>
    <message>
        <source>No File opened</source>
        <translation>Keine Datei geöffnet</translation>
    </message>
    <message>
        <source>Save database config</source>
        <translation>Datenbank speichern</translation>
    </message>
    <message>
        <source>Load database config</source>
        <translation>Datenbank laden</translation>
    </message>
    <message>
        <source>Download config</source>
        <translation>Zum Receiver senden</translation>
    </message>
    <message>
        <source>Saves the open database into the ticked chunk of the image file; the other chunk keeps what the file holds.</source>
        <translation>Speichert die geöffnete Datenbank in den angekreuzten Bereich der Image-Datei; der andere Bereich behält den Inhalt der Datei.</translation>
    </message>
    <message>
        <source>Sends the ticked database chunks of the file to the receiver, which burns them into its flash; a chunk left clear stays as the receiver has it.</source>
        <translation>Sendet die angekreuzten Datenbankbereiche der Datei an den Receiver, der sie in seinen Flash-Speicher schreibt; ein nicht angekreuzter Bereich bleibt im Receiver unverändert.</translation>
    </message>
    <message>
        <source>Opens the ticked database of the image.</source>
        <translation>Öffnet die angekreuzte Datenbank des Images.</translation>
    </message>
    <message>
        <source>User database</source>
        <translation>Benutzerdatenbank</translation>
    </message>
    <message>
        <source>Default database</source>
        <translation>Standarddatenbank</translation>
    </message>
    <message>
        <source>ParseTemplate failed!</source>
        <translation>Die Vorlage konnte nicht gelesen werden!</translation>
    </message>
    <message>
        <source>Template doesn&apos;t exist!</source>
        <translation>Die Vorlage ist nicht vorhanden!</translation>
    </message>
    <message>
        <source>Save template ok.</source>
        <translation>Vorlage gespeichert.</translation>
    </message>
    <message>
        <source>script path is empty</source>
        <translation>Der Pfad der Vorlage ist leer</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Open Bin File(*.bin)</source>
        <translation>Bin-Datei öffnen (*.bin)</translation>
    </message>
    <message>
        <source>Save Bin File(*.bin)</source>
        <translation>Bin-Datei speichern (*.bin)</translation>
    </message>
    <message>
        <source>Bin File(*.bin)</source>
        <translation>Bin-Datei (*.bin)</translation>
    </message>
    <message>
        <source>Default DB File With Order(*.df2)</source>
        <translation>Standard-DB-Datei mit Reihenfolge (*.df2)</translation>
    </message>
    <message>
        <source>Default DB File with order(*.df2)</source>
        <translation>Standard-DB-Datei mit Reihenfolge (*.df2)</translation>
    </message>
    <message>
        <source>Default DB File(*.ddf)</source>
        <translation>Standard-DB-Datei (*.ddf)</translation>
    </message>
    <message>
        <source>Template File(*.h)</source>
        <translation>Vorlagendatei (*.h)</translation>
    </message>
    <message>
        <source>No file name given</source>
        <translation>Kein Dateiname angegeben</translation>
    </message>
    <message>
        <source>Cannot create a file in the folder of &quot;%1&quot;: %2</source>
        <translation>Im Ordner von „%1“ kann keine Datei angelegt werden: %2</translation>
    </message>
    <message>
        <source>Cannot write &quot;%1&quot;: %2</source>
        <translation>„%1“ kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Cannot replace &quot;%1&quot;: %2</source>
        <translation>„%1“ kann nicht ersetzt werden: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is read-only</source>
        <translation>„%1“ ist schreibgeschützt</translation>
    </message>
    <message>
        <source>not a regular file (a FIFO)</source>
        <translation>keine reguläre Datei (ein FIFO)</translation>
    </message>
    <message>
        <source>not a regular file (a device)</source>
        <translation>keine reguläre Datei (ein Gerät)</translation>
    </message>
    <message>
        <source>not a regular file (a socket)</source>
        <translation>keine reguläre Datei (ein Socket)</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>keine reguläre Datei</translation>
    </message>
    <message>
        <source>empty file</source>
        <translation>leere Datei</translation>
    </message>
    <message>
        <source>All Services</source>
        <translation>Alle Sender</translation>
    </message>
    <message>
        <source>Satellite Information</source>
        <translation>Satelliteninformationen</translation>
    </message>
    <message>
        <source>Order Error!</source>
        <translation>Fehler in der Reihenfolge!</translation>
    </message>
    <message>
        <source>Record Num &lt; 0</source>
        <translation>Anzahl der Datensätze &lt; 0</translation>
    </message>
    <message>
        <source>Rearrage : Out of Range</source>
        <translation>Umordnen: außerhalb des gültigen Bereichs</translation>
    </message>
    <message>
        <source>AllocNode for Program failed</source>
        <translation>Kein freier Datensatz für den Sender (AllocNode)</translation>
    </message>
    <message>
        <source>AllocNode for Satellite failed</source>
        <translation>Kein freier Datensatz für den Satelliten (AllocNode)</translation>
    </message>
    <message>
        <source>AllocNode for TP failed</source>
        <translation>Kein freier Datensatz für den Transponder (AllocNode)</translation>
    </message>
    <message>
        <source>can&apos;t get index</source>
        <translation>Der Index ist nicht ermittelbar</translation>
    </message>
    <message>
        <source>can&apos;t get free_addr</source>
        <translation>Keine freie Adresse gefunden (free_addr)</translation>
    </message>
    <message>
        <source>GenerateSatInfo : Out of Range</source>
        <translation>Satelliten erzeugen: außerhalb des gültigen Bereichs</translation>
    </message>
    <message>
        <source>GenerateTpInfo : Out of Range</source>
        <translation>Transponder erzeugen: außerhalb des gültigen Bereichs</translation>
    </message>
    <message>
        <source>GenerateProgInfo : Out of Range</source>
        <translation>Sender erzeugen: außerhalb des gültigen Bereichs</translation>
    </message>
    <message>
        <source>can&apos;t seek TP header</source>
        <translation>Der TP-Tabellenkopf wurde nicht gefunden</translation>
    </message>
    <message>
        <source>can&apos;t seek SAT header</source>
        <translation>Der SAT-Tabellenkopf wurde nicht gefunden</translation>
    </message>
    <message>
        <source>can&apos;t seek PROG header</source>
        <translation>Der PROG-Tabellenkopf wurde nicht gefunden</translation>
    </message>
    <message>
        <source>parse TP header error!</source>
        <translation>Fehler beim Lesen des TP-Tabellenkopfs!</translation>
    </message>
    <message>
        <source>parse SAT header error!</source>
        <translation>Fehler beim Lesen des SAT-Tabellenkopfs!</translation>
    </message>
    <message>
        <source>parse PROG header error!</source>
        <translation>Fehler beim Lesen des PROG-Tabellenkopfs!</translation>
    </message>
    <message>
        <source>pos 0 error!</source>
        <translation>Fehler an Position 0!</translation>
    </message>
    <message>
        <source>error!</source>
        <translation>Fehler!</translation>
    </message>
    <message>
        <source>%1 error</source>
        <translation>Fehler in %1</translation>
    </message>
    <message>
        <source>Invalid index</source>
        <translation>Ungültiger Index</translation>
    </message>
    <message>
        <source>Same to index selected</source>
        <translation>Gleicher Index wie der ausgewählte</translation>
    </message>
    <message>
        <source>del failed 0</source>
        <translation>Löschen fehlgeschlagen (0)</translation>
    </message>
    <message>
        <source>del failed 1</source>
        <translation>Löschen fehlgeschlagen (1)</translation>
    </message>
    <message>
        <source>del failed 2</source>
        <translation>Löschen fehlgeschlagen (2)</translation>
    </message>
    <message>
        <source>del failed 3</source>
        <translation>Löschen fehlgeschlagen (3)</translation>
    </message>
    <message>
        <source>del failed 4</source>
        <translation>Löschen fehlgeschlagen (4)</translation>
    </message>
    <message>
        <source>nItemFather = NULL</source>
        <translation>Kein übergeordneter Eintrag (nItemFather = NULL)</translation>
    </message>
    <message>
        <source>Sat item : 0x0</source>
        <translation>Satelliteneintrag: 0x0</translation>
    </message>
    <message>
        <source>Target doesn&apos;t exist!</source>
        <translation>Das Ziel ist nicht vorhanden!</translation>
    </message>
    <message>
        <source>BUG</source>
        <translation>Programmfehler</translation>
    </message>
    <message>
        <source>Append Channel</source>
        <translation>Sender anhängen</translation>
    </message>
    <message>
        <source>Edit Channel</source>
        <translation>Sender bearbeiten</translation>
    </message>
    <message>
        <source>Insert Channel</source>
        <translation>Sender einfügen</translation>
    </message>
    <message>
        <source>Delete Channel</source>
        <translation>Sender löschen</translation>
    </message>
    <message>
        <source>Move Channel Up</source>
        <translation>Sender nach oben verschieben</translation>
    </message>
    <message>
        <source>Move Channel Down</source>
        <translation>Sender nach unten verschieben</translation>
    </message>
    <message>
        <source>Move Channel</source>
        <translation>Sender verschieben</translation>
    </message>
    <message>
        <source>Move Channels Up</source>
        <translation>Sender nach oben verschieben</translation>
    </message>
    <message>
        <source>Move Channels Down</source>
        <translation>Sender nach unten verschieben</translation>
    </message>
    <message>
        <source>Move Channels</source>
        <translation>Sender verschieben</translation>
    </message>
    <message>
        <source>Switch Channels</source>
        <translation>Sender tauschen</translation>
    </message>
    <message>
        <source>Sort Channels</source>
        <translation>Sender sortieren</translation>
    </message>
    <message>
        <source>Remove Duplicates</source>
        <translation>Doppelte entfernen</translation>
    </message>
    <message>
        <source>Order from Reference List</source>
        <translation>Reihenfolge aus Referenzliste</translation>
    </message>
    <message>
        <source>Import Transponders</source>
        <translation>Transponder importieren</translation>
    </message>
    <message>
        <source>Copy Services</source>
        <translation>Sender kopieren</translation>
    </message>
    <message>
        <source>Add Satellite</source>
        <translation>Satellit hinzufügen</translation>
    </message>
    <message>
        <source>Edit Satellite</source>
        <translation>Satellit bearbeiten</translation>
    </message>
    <message>
        <source>Delete Satellite</source>
        <translation>Satellit löschen</translation>
    </message>
    <message>
        <source>Move Satellite Up</source>
        <translation>Satellit nach oben verschieben</translation>
    </message>
    <message>
        <source>Move Satellite Down</source>
        <translation>Satellit nach unten verschieben</translation>
    </message>
    <message>
        <source>Move Satellite</source>
        <translation>Satellit verschieben</translation>
    </message>
    <message>
        <source>Add Transponder</source>
        <translation>Transponder hinzufügen</translation>
    </message>
    <message>
        <source>Edit Transponder</source>
        <translation>Transponder bearbeiten</translation>
    </message>
    <message>
        <source>Delete Transponder</source>
        <translation>Transponder löschen</translation>
    </message>
    <message>
        <source>Move Transponder Up</source>
        <translation>Transponder nach oben verschieben</translation>
    </message>
    <message>
        <source>Move Transponder Down</source>
        <translation>Transponder nach unten verschieben</translation>
    </message>
    <message>
        <source>Move Transponder</source>
        <translation>Transponder verschieben</translation>
    </message>
    <message>
        <source>Index</source>
        <translation>Nr.</translation>
    </message>
    <message>
        <source>Service Name</source>
        <translation>Sendername</translation>
    </message>
    <message>
        <source>Service Type</source>
        <translation>Sendertyp</translation>
    </message>
    <message>
        <source>Service ID</source>
        <translation>Service-ID</translation>
    </message>
    <message>
        <source>Video Pid</source>
        <translation>Video-PID</translation>
    </message>
    <message>
        <source>Audio Pid1</source>
        <translation>Audio-PID 1</translation>
    </message>
    <message>
        <source>Audio Pid2</source>
        <translation>Audio-PID 2</translation>
    </message>
    <message>
        <source>Audio Pid3</source>
        <translation>Audio-PID 3</translation>
    </message>
    <message>
        <source>PCR Pid</source>
        <translation>PCR-PID</translation>
    </message>
    <message>
        <source>Favorite Groups</source>
        <translation>Favoriten</translation>
    </message>
    <message>
        <source>Scramble</source>
        <translation>Codiert</translation>
    </message>
    <message>
        <source>Factory</source>
        <translation>Ab Werk</translation>
    </message>
    <message>
        <source>Transponder</source>
        <translation>Transponder</translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation>Frequenz</translation>
    </message>
    <message>
        <source>Symbol Rate</source>
        <translation>Symbolrate</translation>
    </message>
    <message>
        <source>Satellite Position</source>
        <translation>Satellitenposition</translation>
    </message>
    <message>
        <source>TV</source>
        <translation>TV</translation>
    </message>
    <message>
        <source>Radio</source>
        <translation>Radio</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>Horizontal</source>
        <translation>Horizontal</translation>
    </message>
    <message>
        <source>Vertical</source>
        <translation>Vertikal</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>User</source>
        <translation>Benutzer</translation>
    </message>
    <message>
        <source>Universal</source>
        <translation>Universal</translation>
    </message>
    <message>
        <source>East</source>
        <translation>Ost</translation>
    </message>
    <message>
        <source>West</source>
        <translation>West</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>AUS</translation>
    </message>
    <message>
        <source>ON</source>
        <translation>EIN</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Even</source>
        <translation>Gerade</translation>
    </message>
    <message>
        <source>Odd</source>
        <translation>Ungerade</translation>
    </message>
    <message>
        <source>Mark</source>
        <translation>Markierung</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Leerzeichen</translation>
    </message>
    <message>
        <source>Please enter an integer.</source>
        <translation>Bitte eine ganze Zahl eingeben.</translation>
    </message>
    <message>
        <source>Please enter a positive integer.</source>
        <translation>Bitte eine positive ganze Zahl eingeben.</translation>
    </message>
    <message>
        <source>Please enter a number.</source>
        <translation>Bitte eine Zahl eingeben.</translation>
    </message>
    <message>
        <source>Please enter no more than %1 characters.</source>
        <translation>Bitte höchstens %1 Zeichen eingeben.</translation>
    </message>
    <message>
        <source>Empty channel name!</source>
        <translation>Der Sendername ist leer!</translation>
    </message>
    <message>
        <source>Video Pid: [32,  8191]</source>
        <translation>Video-PID: [32,  8191]</translation>
    </message>
    <message>
        <source>Video Pid: [32,  8190]</source>
        <translation>Video-PID: [32,  8190]</translation>
    </message>
    <message>
        <source>Audio Pid1:  [32,  8191]</source>
        <translation>Audio-PID 1:  [32,  8191]</translation>
    </message>
    <message>
        <source>Audio Pid2:  0 or [32,  8191]</source>
        <translation>Audio-PID 2:  0 oder [32,  8191]</translation>
    </message>
    <message>
        <source>Audio Pid3:  0 or [32,  8191]</source>
        <translation>Audio-PID 3:  0 oder [32,  8191]</translation>
    </message>
    <message>
        <source>Audio Pid2 needs an Audio Pid1.</source>
        <translation>Audio-PID 2 braucht eine Audio-PID 1.</translation>
    </message>
    <message>
        <source>Audio Pid3 needs an Audio Pid2.</source>
        <translation>Audio-PID 3 braucht eine Audio-PID 2.</translation>
    </message>
    <message>
        <source>PCR Pid: [32,  8191]</source>
        <translation>PCR-PID: [32,  8191]</translation>
    </message>
    <message>
        <source>Audio Pid1 invalid</source>
        <translation>Audio-PID 1 ungültig</translation>
    </message>
    <message>
        <source>Audio Pid2 invalid</source>
        <translation>Audio-PID 2 ungültig</translation>
    </message>
    <message>
        <source>Audio Pid3 invalid</source>
        <translation>Audio-PID 3 ungültig</translation>
    </message>
    <message>
        <source>Frequency: [3000,  13450]</source>
        <translation>Frequenz: [3000,  13450]</translation>
    </message>
    <message>
        <source>Symbol Rate: [1000,  45000]</source>
        <translation>Symbolrate: [1000,  45000]</translation>
    </message>
    <message>
        <source>TP Setting existed!</source>
        <translation>Dieser Transponder ist bereits vorhanden!</translation>
    </message>
    <message>
        <source>Empty satellite name!</source>
        <translation>Der Satellitenname ist leer!</translation>
    </message>
    <message>
        <source>Satellite name existed!</source>
        <translation>Dieser Satellitenname ist bereits vorhanden!</translation>
    </message>
    <message>
        <source>Satellite Position: [0,  59]</source>
        <translation>Satellitenposition: [0,  59]</translation>
    </message>
    <message>
        <source>Satellite Longitude: [0.0,  180.0]</source>
        <translation>Längengrad des Satelliten: [0.0,  180.0]</translation>
    </message>
    <message>
        <source>%1: [0,  %2]</source>
        <translation>%1: [0,  %2]</translation>
    </message>
    <message>
        <source>service &quot;%1&quot; (row %2)</source>
        <translation>Sender „%1“ (Zeile %2)</translation>
    </message>
    <message>
        <source>service &quot;%1&quot; (order number %2)</source>
        <translation>Sender „%1“ (Ordnungsnummer %2)</translation>
    </message>
    <message>
        <source>satellite &quot;%1&quot;: TP &quot;%2&quot; repeats the frequency, polarisation and symbol rate of &quot;%3&quot;</source>
        <translation>Satellit „%1“: TP „%2“ wiederholt Frequenz, Polarisation und Symbolrate von „%3“</translation>
    </message>
    <message>
        <source>%1: its satellite (id %2) does not exist</source>
        <translation>%1: sein Satellit (ID %2) ist nicht vorhanden</translation>
    </message>
    <message>
        <source>%1: its TP (id %2) does not exist on satellite &quot;%3&quot;</source>
        <translation>%1: sein Transponder (ID %2) ist auf dem Satelliten „%3“ nicht vorhanden</translation>
    </message>
    <message>
        <source>%1: listed under %2 TPs on satellite &quot;%3&quot;</source>
        <translation>%1: unter %2 Transpondern auf dem Satelliten „%3“ eingetragen</translation>
    </message>
    <message>
        <source>%1: order number %2 is held by %3 services</source>
        <translation>%1: die Ordnungsnummer %2 tragen %3 Sender</translation>
    </message>
    <message>
        <source>%1: in no list: &quot;All Services&quot; has no row for its number</source>
        <translation>%1: in keiner Liste: „Alle Sender“ hat keine Zeile für seine Nummer</translation>
    </message>
    <message>
        <source>%1: repeats %2 (Service ID %3)</source>
        <translation>%1: wiederholt %2 (Service-ID %3)</translation>
    </message>
    <message>
        <source>%1: %2 %3 is outside 0..8191</source>
        <translation>%1: %2 %3 liegt außerhalb von 0..8191</translation>
    </message>
    <message>
        <source>matched %1 of %2; %3 services not in the list</source>
        <translation>%1 von %2 zugeordnet; %3 Sender nicht in der Liste</translation>
    </message>
    <message>
        <source>added %1, updated %2, unchanged %3, skipped %4</source>
        <translation>%1 hinzugefügt, %2 aktualisiert, %3 unverändert, %4 übersprungen</translation>
    </message>
    <message>
        <source>&quot;%1&quot;, line %2: %3</source>
        <translation>„%1“, Zeile %2: %3</translation>
    </message>
    <message>
        <source>there is no &quot;Service Name&quot; column in the header row</source>
        <translation>die Kopfzeile hat keine Spalte „Service Name“</translation>
    </message>
    <message>
        <source>%1 fields where the header row has %2</source>
        <translation>%1 Felder, wo die Kopfzeile %2 hat</translation>
    </message>
    <message>
        <source>a quoted field is not closed before the end of the file</source>
        <translation>ein Feld in Anführungszeichen ist vor dem Dateiende nicht geschlossen</translation>
    </message>
    <message>
        <source>text after the closing quote of a field</source>
        <translation>Text nach dem schließenden Anführungszeichen eines Felds</translation>
    </message>
    <message>
        <source>a carriage return that does not end a line</source>
        <translation>ein Wagenrücklauf, der keine Zeile beendet</translation>
    </message>
    <message>
        <source>there is no &lt;satellites&gt; element</source>
        <translation>es gibt kein Element &lt;satellites&gt;</translation>
    </message>
    <message>
        <source>polarization=&quot;%1&quot; is none of 0 (H), 1 (V), 2 (L), 3 (R)</source>
        <translation>polarization=&quot;%1&quot; ist keiner der Werte 0 (H), 1 (V), 2 (L), 3 (R)</translation>
    </message>
    <message>
        <source>system=&quot;%1&quot; is neither 0 (DVB-S) nor 1 (DVB-S2)</source>
        <translation>system=&quot;%1&quot; ist weder 0 (DVB-S) noch 1 (DVB-S2)</translation>
    </message>
    <message>
        <source>position=&quot;%1&quot; is not between -1800 and 1800 tenths of a degree</source>
        <translation>position=&quot;%1&quot; liegt nicht zwischen -1800 und 1800 Zehntelgrad</translation>
    </message>
    <message>
        <source>%1=&quot;%2&quot; is not a whole number</source>
        <translation>%1=&quot;%2&quot; ist keine ganze Zahl</translation>
    </message>
    <message>
        <source>&lt;%1&gt; has no %2</source>
        <translation>&lt;%1&gt; hat kein %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: %2</source>
        <translation>„%1“: %2</translation>
    </message>
    <message>
        <source>Test serial port status</source>
        <translation>Serielle Schnittstelle prüfen</translation>
    </message>
    <message>
        <source>Start uploading</source>
        <translation>Flash-Speicher vom Receiver laden</translation>
    </message>
    <message>
        <source>Parsing user database ...</source>
        <translation>Benutzerdatenbank auswerten ...</translation>
    </message>
    <message>
        <source>Collect STB information</source>
        <translation>Receiver-Informationen abfragen</translation>
    </message>
    <message>
        <source>Downloading to sdram</source>
        <translation>In den Arbeitsspeicher (SDRAM) übertragen</translation>
    </message>
    <message>
        <source>Burning to flash</source>
        <translation>In den Flash-Speicher schreiben</translation>
    </message>
    <message>
        <source>Backing up the receiver&apos;s flash</source>
        <translation>Flash-Speicher des Receivers sichern</translation>
    </message>
    <message>
        <source>Waiting for the receiver to restart</source>
        <translation>Auf den Neustart des Receivers warten</translation>
    </message>
    <message>
        <source>Verifying the burnt chunks</source>
        <translation>Geschriebene Bereiche prüfen</translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>%1 KiB/s, %2 left</source>
        <translation>%1 KiB/s, noch %2</translation>
    </message>
    <message>
        <source>%1 B/s, %2 left</source>
        <translation>%1 B/s, noch %2</translation>
    </message>
    <message>
        <source>Estimated time: about %1 at %2 baud (%3)</source>
        <translation>Geschätzte Dauer: etwa %1 bei %2 Baud (%3)</translation>
    </message>
    <message>
        <source>backup %1, download %2, verification %3</source>
        <translation>Sicherung %1, Übertragung %2, Prüfung %3</translation>
    </message>
    <message>
        <source>backup %1, download %2</source>
        <translation>Sicherung %1, Übertragung %2</translation>
    </message>
    <message>
        <source>download %1, verification %2</source>
        <translation>Übertragung %1, Prüfung %2</translation>
    </message>
    <message>
        <source>download %1</source>
        <translation>Übertragung %1</translation>
    </message>
    <message>
        <source>Can not open serial port!</source>
        <translation>Die serielle Schnittstelle kann nicht geöffnet werden!</translation>
    </message>
    <message>
        <source>serial port probe error!</source>
        <translation>Fehler beim Prüfen der seriellen Schnittstelle!</translation>
    </message>
    <message>
        <source>STB information transfer error</source>
        <translation>Fehler beim Abfragen der Receiver-Informationen</translation>
    </message>
    <message>
        <source>STB flash type unknown</source>
        <translation>Unbekannter Flash-Typ des Receivers</translation>
    </message>
    <message>
        <source>Command_version failed</source>
        <translation>Der Befehl „version“ ist fehlgeschlagen</translation>
    </message>
    <message>
        <source>Crc error!</source>
        <translation>CRC-Fehler!</translation>
    </message>
    <message>
        <source>burn error!</source>
        <translation>Fehler beim Schreiben des Flash-Speichers!</translation>
    </message>
    <message>
        <source>Burn Flash error, error address:%1</source>
        <translation>Fehler beim Schreiben des Flash-Speichers, Fehleradresse: %1</translation>
    </message>
    <message>
        <source>Please enter file!</source>
        <translation>Bitte eine Datei angeben!</translation>
    </message>
    <message>
        <source>Can not open file!</source>
        <translation>Die Datei kann nicht geöffnet werden!</translation>
    </message>
    <message>
        <source>Read file error!</source>
        <translation>Fehler beim Lesen der Datei!</translation>
    </message>
    <message>
        <source>Can not write the backup file!</source>
        <translation>Die Sicherungsdatei kann nicht geschrieben werden!</translation>
    </message>
    <message>
        <source>The upgrade file is not a valid chunk chain!</source>
        <translation>Die Update-Datei ist keine gültige Kette von Bereichen!</translation>
    </message>
    <message>
        <source>The upgrade file has more than 16 chunks!</source>
        <translation>Die Update-Datei hat mehr als 16 Bereiche!</translation>
    </message>
    <message>
        <source>The upgrade file has no default database chunk!</source>
        <translation>Die Update-Datei hat keinen Bereich mit der Standarddatenbank!</translation>
    </message>
    <message>
        <source>The upgrade file has no user database chunk!</source>
        <translation>Die Update-Datei hat keinen Bereich mit der Benutzerdatenbank!</translation>
    </message>
    <message>
        <source>The receiver did not answer after the reboot!</source>
        <translation>Der Receiver hat nach dem Neustart nicht geantwortet!</translation>
    </message>
    <message>
        <source>The receiver has no %1!</source>
        <translation>Der Receiver hat keinen %1!</translation>
    </message>
    <message>
        <source>default database chunk (%1)</source>
        <translation>Standarddatenbank-Bereich (%1)</translation>
    </message>
    <message>
        <source>user database chunk (%1)</source>
        <translation>Benutzerdatenbank-Bereich (%1)</translation>
    </message>
    <message>
        <source>chunk %1</source>
        <translation>Bereich %1</translation>
    </message>
    <message>
        <source>Upload finished: the receiver&apos;s flash is in %1</source>
        <translation>Laden beendet: der Flash-Speicher des Receivers ist in %1</translation>
    </message>
    <message>
        <source>Cancelled: nothing was uploaded</source>
        <translation>Abgebrochen: es wurde nichts geladen</translation>
    </message>
    <message>
        <source>Upload failed: nothing was uploaded</source>
        <translation>Laden fehlgeschlagen: es wurde nichts geladen</translation>
    </message>
    <message>
        <source>Download finished: %1 burnt, verified</source>
        <translation>Senden beendet: %1 geschrieben und geprüft</translation>
    </message>
    <message>
        <source>Download finished: %1 burnt</source>
        <translation>Senden beendet: %1 geschrieben</translation>
    </message>
    <message>
        <source>default and user database</source>
        <translation>Standard- und Benutzerdatenbank</translation>
    </message>
    <message>
        <source>default database</source>
        <translation>Standarddatenbank</translation>
    </message>
    <message>
        <source>user database</source>
        <translation>Benutzerdatenbank</translation>
    </message>
    <message>
        <source>Stopping after the burn…</source>
        <translation>Wird nach dem Schreiben beendet…</translation>
    </message>
    <message>
        <source>Cancelled after the burn: the %1 were burnt, not verified</source>
        <translation>Nach dem Schreiben abgebrochen: %1 geschrieben, nicht geprüft</translation>
    </message>
    <message>
        <source>Cancelled after the burn: the %1 was burnt, not verified</source>
        <translation>Nach dem Schreiben abgebrochen: %1 geschrieben, nicht geprüft</translation>
    </message>
    <message>
        <source>Cancelled: the receiver&apos;s flash is unchanged</source>
        <translation>Abgebrochen: der Flash-Speicher des Receivers ist unverändert</translation>
    </message>
    <message>
        <source>%1 is not there (was the cable unplugged?)</source>
        <translation>%1 ist nicht da (wurde das Kabel abgezogen?)</translation>
    </message>
    <message>
        <source>%1 is in use by another program (process %2, %3)</source>
        <translation>%1 wird von einem anderen Programm benutzt (Prozess %2, %3)</translation>
    </message>
    <message>
        <source>%1 is in use by another program (process %2)</source>
        <translation>%1 wird von einem anderen Programm benutzt (Prozess %2)</translation>
    </message>
    <message>
        <source>%1 is in use by another program</source>
        <translation>%1 wird von einem anderen Programm benutzt</translation>
    </message>
    <message>
        <source>%1 is not a serial port (%2)</source>
        <translation>%1 ist keine serielle Schnittstelle (%2)</translation>
    </message>
    <message>
        <source>a regular file</source>
        <translation>eine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>a folder</source>
        <translation>ein Ordner</translation>
    </message>
    <message>
        <source>not a device</source>
        <translation>kein Gerät</translation>
    </message>
    <message>
        <source>a device without serial line settings</source>
        <translation>ein Gerät ohne Einstellungen einer seriellen Leitung</translation>
    </message>
    <message>
        <source>Permission denied: %1 belongs to the group %2, which you are not in. Add yourself with `sudo usermod -aG %3 $USER` and log in again.</source>
        <translation>Zugriff verweigert: %1 gehört der Gruppe %2, der Sie nicht angehören. Treten Sie mit `sudo usermod -aG %3 $USER` bei und melden Sie sich neu an.</translation>
    </message>
    <message>
        <source>Permission denied: %1 belongs to the group %2, which you were added to but this login is not in yet. Log out and in again.</source>
        <translation>Zugriff verweigert: %1 gehört der Gruppe %2, der Sie beigetreten sind, aber nicht in dieser Anmeldung. Melden Sie sich ab und wieder an.</translation>
    </message>
    <message>
        <source>Permission denied: %1 may not be opened by you (owner uid %2, group %3).</source>
        <translation>Zugriff verweigert: %1 darf von Ihnen nicht geöffnet werden (Besitzer uid %2, Gruppe %3).</translation>
    </message>
    <message>
        <source>Permission denied: %1 may not be opened by you.</source>
        <translation>Zugriff verweigert: %1 darf von Ihnen nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>%1 does not take the line settings 8E1 at %2 baud</source>
        <translation>%1 nimmt die Leitungseinstellungen 8E1 mit %2 Baud nicht an</translation>
    </message>
    <message>
        <source>Download failed: the burn did not finish</source>
        <translation>Senden fehlgeschlagen: das Schreiben wurde nicht beendet</translation>
    </message>
    <message>
        <source>Download failed: the receiver&apos;s flash is unchanged</source>
        <translation>Senden fehlgeschlagen: der Flash-Speicher des Receivers ist unverändert</translation>
    </message>
    <message>
        <source>Backup failed: the receiver&apos;s flash is unchanged</source>
        <translation>Sicherung fehlgeschlagen: der Flash-Speicher des Receivers ist unverändert</translation>
    </message>
    <message>
        <source>The receiver did not come back: the burn finished but was not verified</source>
        <translation>Der Receiver meldet sich nicht zurück: das Schreiben ist beendet, wurde aber nicht geprüft</translation>
    </message>
    <message>
        <source>Verification failed: the burn finished but was not verified</source>
        <translation>Prüfung fehlgeschlagen: das Schreiben ist beendet, wurde aber nicht geprüft</translation>
    </message>
    <message>
        <source>Verification failed: the %1 differs at offset %2</source>
        <translation>Prüfung fehlgeschlagen: %1 weicht bei Offset %2 ab</translation>
    </message>
    <message>
        <source>Verification failed: the receiver&apos;s flash has no %1</source>
        <translation>Prüfung fehlgeschlagen: im Flash-Speicher des Receivers fehlt %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; not exist</source>
        <translation>„%1“ existiert nicht</translation>
    </message>
    <message>
        <source>Save the changes to %1 before closing?</source>
        <translation>Änderungen an %1 vor dem Schließen speichern?</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>Kestravin reads channel lists through a template of the receiver&apos;s record layout. None is loaded yet. Use the bundled template (receiver.h)?</source>
        <translation>Kestravin liest Senderlisten über eine Vorlage mit dem Datensatzaufbau des Receivers. Es ist noch keine geladen. Die mitgelieferte Vorlage (receiver.h) verwenden?</translation>
    </message>
    <message>
        <source>Use Bundled Template</source>
        <translation>Mitgelieferte Vorlage verwenden</translation>
    </message>
    <message>
        <source>Choose Another…</source>
        <translation>Andere wählen…</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>service &quot;%1&quot; (All Services row %2)</source>
        <translation>Sender „%1“ (Alle Sender, Zeile %2)</translation>
    </message>
    <message>
        <source>Set Channels</source>
        <translation>Sender setzen</translation>
    </message>
    <message>
        <source>Favourites</source>
        <translation>Favoriten</translation>
    </message>
    <message>
        <source>Move to Transponder</source>
        <translation>Zu Transponder verschieben</translation>
    </message>
    <message>
        <source>converted %1 satellites, %2 transponders, %3 services</source>
        <translation>%1 Satelliten, %2 Transponder, %3 Sender umgewandelt</translation>
    </message>
    <message>
        <source>copied %1, already here %2; added %3 satellites, %4 transponders</source>
        <translation>%1 kopiert, %2 schon vorhanden; %3 Satelliten, %4 Transponder hinzugefügt</translation>
    </message>
    <message>
        <source>Open the default database of this image beside the user database, or another file?</source>
        <translation>Die Standarddatenbank dieses Abbilds neben der Benutzerdatenbank öffnen, oder eine andere Datei?</translation>
    </message>
    <message>
        <source>Open the user database of this image beside the default database, or another file?</source>
        <translation>Die Benutzerdatenbank dieses Abbilds neben der Standarddatenbank öffnen, oder eine andere Datei?</translation>
    </message>
    <message>
        <source>Other Database</source>
        <translation>Andere Datenbank</translation>
    </message>
    <message>
        <source>Another File…</source>
        <translation>Andere Datei…</translation>
    </message>
    <message>
        <source>cannot open &quot;%1&quot;</source>
        <translation>„%1“ lässt sich nicht öffnen</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is neither a flash image (*.bin) nor a default database (*.ddf, *.df2)</source>
        <translation>„%1“ ist weder ein Flash-Abbild (*.bin) noch eine Standarddatenbank (*.ddf, *.df2)</translation>
    </message>
</context>
<context>
    <name>kestravin::CheckDialog</name>
    <message>
        <source>Check Database</source>
        <translation>Datenbank prüfen</translation>
    </message>
    <message>
        <source>No problems found.</source>
        <translation>Keine Probleme gefunden.</translation>
    </message>
    <message>
        <source>%1 problem(s) found; click one to select what it concerns.</source>
        <translation>%1 Problem(e) gefunden; ein Klick auf eines wählt aus, was es betrifft.</translation>
    </message>
</context>
<context>
    <name>kestravin::ChunkDialog</name>
    <message>
        <source>Default Chunk</source>
        <translation>Standard-Bereich</translation>
    </message>
    <message>
        <source>User Chunk</source>
        <translation>Benutzer-Bereich</translation>
    </message>
</context>
<context>
    <name>kestravin::ConvertDialog</name>
    <message>
        <source>Bin File(*.bin)</source>
        <translation>Bin-Datei (*.bin)</translation>
    </message>
    <message>
        <source>A default database file (*.df2, *.ddf)</source>
        <translation>Eine Standard-DB-Datei (*.df2, *.ddf)</translation>
    </message>
    <message>
        <source>A flash image of the new receiver, both databases replaced</source>
        <translation>Ein Flash-Abbild des neuen Receivers, beide Datenbanken ersetzt</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Durchsuchen...</translation>
    </message>
    <message>
        <source>Cut names to fit</source>
        <translation>Namen passend kürzen</translation>
    </message>
    <message>
        <source>&amp;Preview</source>
        <translation>&amp;Vorschau</translation>
    </message>
    <message>
        <source>&amp;Convert</source>
        <translation>&amp;Umwandeln</translation>
    </message>
    <message>
        <source>Convert to Another Template</source>
        <translation>In eine andere Vorlage umwandeln</translation>
    </message>
    <message>
        <source>Template header of the new layout:</source>
        <translation>Vorlage (Header) des neuen Aufbaus:</translation>
    </message>
    <message>
        <source>Convert into:</source>
        <translation>Umwandeln in:</translation>
    </message>
    <message>
        <source>Flash image:</source>
        <translation>Flash-Abbild:</translation>
    </message>
    <message>
        <source>Write to:</source>
        <translation>Schreiben nach:</translation>
    </message>
    <message>
        <source>What the conversion does:</source>
        <translation>Was die Umwandlung tut:</translation>
    </message>
    <message>
        <source>Preview shows what is dropped and what does not fit. Nothing is written before Convert.</source>
        <translation>Die Vorschau zeigt, was wegfällt und was nicht passt. Vor „Umwandeln“ wird nichts geschrieben.</translation>
    </message>
    <message>
        <source>The result of a conversion into a flash image is a flash image (*.bin).</source>
        <translation>Das Ergebnis einer Umwandlung in ein Flash-Abbild ist ein Flash-Abbild (*.bin).</translation>
    </message>
    <message>
        <source>The flash image stays as it is: write the result to another file.</source>
        <translation>Das Flash-Abbild bleibt, wie es ist: Schreiben Sie das Ergebnis in eine andere Datei.</translation>
    </message>
    <message>
        <source>Write to a default database file (*.df2, *.ddf), or put the lineup into a flash image of the new receiver.</source>
        <translation>Schreiben Sie in eine Standard-DB-Datei (*.df2, *.ddf) oder legen Sie die Senderliste in ein Flash-Abbild des neuen Receivers.</translation>
    </message>
    <message>
        <source>There is no room for a default database.</source>
        <translation>Für eine Standarddatenbank ist kein Platz.</translation>
    </message>
    <message>
        <source>The flash image does not open with the new template.</source>
        <translation>Das Flash-Abbild lässt sich mit der neuen Vorlage nicht öffnen.</translation>
    </message>
    <message>
        <source>Every field has its place in the new template.</source>
        <translation>Jedes Feld hat seinen Platz in der neuen Vorlage.</translation>
    </message>
    <message>
        <source>Dropped, the new template has no such field (%1):</source>
        <translation>Fällt weg, die neue Vorlage hat kein solches Feld (%1):</translation>
    </message>
    <message>
        <source>Does not fit (%1):</source>
        <translation>Passt nicht (%1):</translation>
    </message>
    <message>
        <source>Cut to fit (%1):</source>
        <translation>Passend gekürzt (%1):</translation>
    </message>
    <message>
        <source>Convert writes %1 satellites, %2 transponders, %3 services.</source>
        <translation>„Umwandeln“ schreibt %1 Satelliten, %2 Transponder, %3 Sender.</translation>
    </message>
    <message>
        <source>Nothing is written while a value does not fit. &quot;Cut names to fit&quot; cuts the names that are too long.</source>
        <translation>Solange ein Wert nicht passt, wird nichts geschrieben. „Namen passend kürzen“ kürzt die zu langen Namen.</translation>
    </message>
    <message>
        <source>The lineup does not fit into the new database.</source>
        <translation>Die Senderliste passt nicht in die neue Datenbank.</translation>
    </message>
</context>
<context>
    <name>kestravin::DifferencesPanel</name>
    <message>
        <source>Differences</source>
        <translation>Unterschiede</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Compare again (F5)</source>
        <translation>Erneut vergleichen (F5)</translation>
    </message>
    <message>
        <source> (user database)</source>
        <translation> (Benutzerdatenbank)</translation>
    </message>
    <message>
        <source> (default database)</source>
        <translation> (Standarddatenbank)</translation>
    </message>
    <message>
        <source>Compared with %1%2: what the document has that it has not</source>
        <translation>Verglichen mit %1%2: was das Dokument anders hat als sie</translation>
    </message>
    <message>
        <source>Satellites (%1)</source>
        <translation>Satelliten (%1)</translation>
    </message>
    <message>
        <source>Transponders (%1)</source>
        <translation>Transponder (%1)</translation>
    </message>
    <message>
        <source>Services (%1)</source>
        <translation>Sender (%1)</translation>
    </message>
</context>
<context>
    <name>kestravin::DownloadDialog</name>
    <message>
        <source>Download (PC --&gt; STB)</source>
        <translation>Zum Receiver senden (PC --&gt; STB)</translation>
    </message>
</context>
<context>
    <name>kestravin::DownloadOptionsDialog</name>
    <message>
        <source>Default Chunk</source>
        <translation>Standard-Bereich</translation>
    </message>
    <message>
        <source>Back up the receiver&apos;s flash first</source>
        <translation>Zuerst den Flash-Speicher des Receivers sichern</translation>
    </message>
    <message>
        <source>Verify after burning</source>
        <translation>Nach dem Schreiben prüfen</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Durchsuchen...</translation>
    </message>
    <message>
        <source>Back up the receiver&apos;s flash</source>
        <translation>Flash-Speicher des Receivers sichern</translation>
    </message>
    <message>
        <source>Bin File (*.bin)</source>
        <translation>Bin-Datei (*.bin)</translation>
    </message>
    <message>
        <source>User Chunk</source>
        <translation>Benutzer-Bereich</translation>
    </message>
</context>
<context>
    <name>kestravin::EditingController</name>
    <message>
        <source>Switch Service Information</source>
        <translation>Sender tauschen</translation>
    </message>
    <message>
        <source>Move Service Information</source>
        <translation>Sender verschieben</translation>
    </message>
    <message>
        <source>Removed 1 duplicate service</source>
        <translation>1 doppelter Sender entfernt</translation>
    </message>
    <message>
        <source>Removed %1 duplicate services</source>
        <translation>%1 doppelte Sender entfernt</translation>
    </message>
    <message>
        <source>Select a transponder to insert a service there.</source>
        <translation>Wählen Sie einen Transponder, um dort einen Sender einzufügen.</translation>
    </message>
</context>
<context>
    <name>kestravin::FindDialog</name>
    <message>
        <source>Partial find</source>
        <translation>Teilsuche</translation>
    </message>
    <message>
        <source>FIND</source>
        <translation>SUCHEN</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>Find:</source>
        <translation>Suchen:</translation>
    </message>
    <message>
        <source>Look in:</source>
        <translation>Suchen in:</translation>
    </message>
</context>
<context>
    <name>kestravin::MainWindow</name>
    <message>
        <source>&amp;Keyboard Shortcuts</source>
        <translation>&amp;Tastenkürzel</translation>
    </message>
    <message>
        <source>CSV File(*.csv)</source>
        <translation>CSV-Datei (*.csv)</translation>
    </message>
    <message>
        <source>Satellite List(*.xml)</source>
        <translation>Satellitenliste (*.xml)</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>Ö&amp;ffnen...</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Speichern &amp;unter...</translation>
    </message>
    <message>
        <source>&amp;Export</source>
        <translation>&amp;Exportieren</translation>
    </message>
    <message>
        <source>Service List as &amp;CSV...</source>
        <translation>Senderliste als &amp;CSV...</translation>
    </message>
    <message>
        <source>&amp;Import</source>
        <translation>&amp;Importieren</translation>
    </message>
    <message>
        <source>&amp;Order from a Reference List...</source>
        <translation>&amp;Reihenfolge aus einer Referenzliste...</translation>
    </message>
    <message>
        <source>&amp;Transponders from satellites.xml...</source>
        <translation>&amp;Transponder aus satellites.xml...</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>S&amp;chließen</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederherstellen</translation>
    </message>
    <message>
        <source>&amp;Find</source>
        <translation>&amp;Suchen</translation>
    </message>
    <message>
        <source>S&amp;witch</source>
        <translation>&amp;Tauschen</translation>
    </message>
    <message>
        <source>Fi&amp;lter</source>
        <translation>&amp;Filter</translation>
    </message>
    <message>
        <source>S&amp;ort Channels…</source>
        <translation>Sender s&amp;ortieren…</translation>
    </message>
    <message>
        <source>Remove &amp;Duplicates</source>
        <translation>&amp;Doppelte entfernen</translation>
    </message>
    <message>
        <source>&amp;Check Database…</source>
        <translation>Datenbank &amp;prüfen…</translation>
    </message>
    <message>
        <source>&amp;Process</source>
        <translation>&amp;Übertragung</translation>
    </message>
    <message>
        <source>DownLoad &amp;File (PC --&gt; STB)</source>
        <translation>&amp;Datei zum Receiver senden  (PC --&gt; STB)</translation>
    </message>
    <message>
        <source>&amp;Setting</source>
        <translation>&amp;Einstellungen</translation>
    </message>
    <message>
        <source>Serial &amp;Port</source>
        <translation>Serielle &amp;Schnittstelle</translation>
    </message>
    <message>
        <source>Transfer &amp;Log...</source>
        <translation>Übertragungs&amp;protokoll...</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;About Kestravin...</source>
        <translation>Ü&amp;ber Kestravin...</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>CAP</source>
        <translation>UF</translation>
    </message>
    <message>
        <source>NUM</source>
        <translation>NUM</translation>
    </message>
    <message>
        <source>SCRL</source>
        <translation>RF</translation>
    </message>
    <message>
        <source>&amp;Undo %1</source>
        <translation>&amp;Rückgängig: %1</translation>
    </message>
    <message>
        <source>&amp;Redo %1</source>
        <translation>&amp;Wiederherstellen: %1</translation>
    </message>
    <message>
        <source>About Kestravin</source>
        <translation>Über Kestravin</translation>
    </message>
    <message>
        <source>Kestravin Version %1</source>
        <translation>Kestravin Version %1</translation>
    </message>
    <message>
        <source>Can not write the transfer log!</source>
        <translation>Das Übertragungsprotokoll kann nicht geschrieben werden!</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Recent &amp;Files</source>
        <translation>&amp;Letzte Dateien</translation>
    </message>
    <message>
        <source>Load &amp;Template…</source>
        <translation>&amp;Vorlage laden…</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; no longer exists, so it has been taken off the recent files.</source>
        <translation>Die Datei „%1“ ist nicht mehr vorhanden und wurde aus den zuletzt geöffneten Dateien entfernt.</translation>
    </message>
    <message>
        <source>&amp;UpLoad (STB --&gt; PC)</source>
        <translation>&amp;Vom Receiver laden (STB --&gt; PC)</translation>
    </message>
    <message>
        <source>&amp;DownLoad (PC --&gt; STB)</source>
        <translation>&amp;Zum Receiver senden (PC --&gt; STB)</translation>
    </message>
    <message>
        <source>Compare &amp;With…</source>
        <translation>&amp;Vergleichen mit…</translation>
    </message>
    <message>
        <source>Open %1 with the new template?</source>
        <translation>%1 mit der neuen Vorlage öffnen?</translation>
    </message>
    <message>
        <source>Con&amp;vert to Another Template…</source>
        <translation>In andere Vorlage u&amp;mwandeln…</translation>
    </message>
    <message>
        <source>Open Secon&amp;d File…</source>
        <translation>&amp;Zweite Datei öffnen…</translation>
    </message>
</context>
<context>
    <name>kestravin::MoveDialog</name>
    <message>
        <source>Enter another index</source>
        <translation>Neuen Index eingeben</translation>
    </message>
    <message>
        <source>Please enter an integer.</source>
        <translation>Bitte eine ganze Zahl eingeben.</translation>
    </message>
    <message>
        <source>Enter a row between %1 and %2.</source>
        <translation>Geben Sie eine Zeile zwischen %1 und %2 ein.</translation>
    </message>
</context>
<context>
    <name>kestravin::MultiServiceDialog</name>
    <message>
        <source>Program Information (%1 services)</source>
        <translation>Programminformationen (%1 Sender)</translation>
    </message>
    <message>
        <source>(mixed)</source>
        <translation>(gemischt)</translation>
    </message>
</context>
<context>
    <name>kestravin::NavigatorView</name>
    <message>
        <source>Edit </source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Delete Information</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Nach oben</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Nach unten</translation>
    </message>
    <message>
        <source>Move Information</source>
        <translation>Verschieben</translation>
    </message>
    <message>
        <source>Add Satellite…</source>
        <translation>Satellit hinzufügen…</translation>
    </message>
    <message>
        <source>Add Transponder…</source>
        <translation>Transponder hinzufügen…</translation>
    </message>
    <message>
        <source>Transponders are added on their satellite.</source>
        <translation>Transponder werden an ihrem Satelliten hinzugefügt.</translation>
    </message>
</context>
<context>
    <name>kestravin::NumberEntryDialog</name>
    <message>
        <source>%1 (%2 to %3)</source>
        <translation>%1 (%2 bis %3)</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>kestravin::PortSettingsDialog</name>
    <message>
        <source>Find Receiver</source>
        <translation>Receiver suchen</translation>
    </message>
    <message>
        <source>The receiver answered on %1.</source>
        <translation>Der Receiver hat an %1 geantwortet.</translation>
    </message>
    <message>
        <source>No receiver answered on any port.</source>
        <translation>An keinem Anschluss hat ein Receiver geantwortet.</translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>COM Port</source>
        <translation>COM-Anschluss</translation>
    </message>
    <message>
        <source>Bits Rate</source>
        <translation>Bitrate</translation>
    </message>
    <message>
        <source>Parity</source>
        <translation>Parität</translation>
    </message>
    <message>
        <source>Data Bits</source>
        <translation>Datenbits</translation>
    </message>
    <message>
        <source>Stop Bits</source>
        <translation>Stoppbits</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>The receiver talks at %1 baud.</source>
        <translation>Der Receiver spricht mit %1 Baud.</translation>
    </message>
    <message>
        <source>The receiver&apos;s line uses 8 data bits, even parity and 1 stop bit.</source>
        <translation>Die Leitung des Receivers nutzt 8 Datenbits, gerade Parität und 1 Stoppbit.</translation>
    </message>
</context>
<context>
    <name>kestravin::PositionDialog</name>
    <message>
        <source>Another order</source>
        <translation>Neue Position</translation>
    </message>
    <message>
        <source>Please enter a positive integer.</source>
        <translation>Bitte eine positive ganze Zahl eingeben.</translation>
    </message>
    <message>
        <source>Move Information</source>
        <translation>Verschieben</translation>
    </message>
</context>
<context>
    <name>kestravin::SatelliteDialog</name>
    <message>
        <source>Satellite Information</source>
        <translation>Satelliteninformationen</translation>
    </message>
    <message>
        <source>Satellite Name</source>
        <translation>Satellitenname</translation>
    </message>
    <message>
        <source>LNB Type</source>
        <translation>LNB-Typ</translation>
    </message>
    <message>
        <source>First Frequency</source>
        <translation>Erste Frequenz</translation>
    </message>
    <message>
        <source>Second Frequency</source>
        <translation>Zweite Frequenz</translation>
    </message>
    <message>
        <source>Satellite Position</source>
        <translation>Satellitenposition</translation>
    </message>
    <message>
        <source>Satellite Longitude</source>
        <translation>Längengrad</translation>
    </message>
    <message>
        <source>East / West Flag</source>
        <translation>Ost / West</translation>
    </message>
    <message>
        <source>DiSEqC</source>
        <translation>DiSEqC</translation>
    </message>
    <message>
        <source>22K</source>
        <translation>22 kHz</translation>
    </message>
    <message>
        <source>0 / 12V</source>
        <translation>0 / 12 V</translation>
    </message>
    <message>
        <source>Toneburst</source>
        <translation>Toneburst</translation>
    </message>
</context>
<context>
    <name>kestravin::SecondFilePanel</name>
    <message>
        <source>Copy to Document</source>
        <translation>In das Dokument kopieren</translation>
    </message>
    <message>
        <source>Copy the selected services, or all that the list shows, into the document</source>
        <translation>Die gewählten Sender, oder alle, die die Liste zeigt, in das Dokument kopieren</translation>
    </message>
    <message>
        <source>Close the second file</source>
        <translation>Die zweite Datei schließen</translation>
    </message>
    <message>
        <source>Second file (read-only): %1</source>
        <translation>Zweite Datei (schreibgeschützt): %1</translation>
    </message>
</context>
<context>
    <name>kestravin::ServiceDialog</name>
    <message>
        <source>Program Information</source>
        <translation>Senderinformationen</translation>
    </message>
    <message>
        <source>Channel Name</source>
        <translation>Sendername</translation>
    </message>
    <message>
        <source>Channel Type</source>
        <translation>Sendertyp</translation>
    </message>
    <message>
        <source>Service ID</source>
        <translation>Service-ID</translation>
    </message>
    <message>
        <source>Video Pid</source>
        <translation>Video-PID</translation>
    </message>
    <message>
        <source>Audio Pid1</source>
        <translation>Audio-PID 1</translation>
    </message>
    <message>
        <source>Audio Pid2</source>
        <translation>Audio-PID 2</translation>
    </message>
    <message>
        <source>Audio Pid3</source>
        <translation>Audio-PID 3</translation>
    </message>
    <message>
        <source>PCR Pid</source>
        <translation>PCR-PID</translation>
    </message>
    <message>
        <source>Favorite Groups</source>
        <translation>Favoritengruppen</translation>
    </message>
    <message>
        <source>Scramble</source>
        <translation>Codiert</translation>
    </message>
</context>
<context>
    <name>kestravin::ServiceListView</name>
    <message>
        <source>Move Channel</source>
        <translation>Sender verschieben</translation>
    </message>
    <message>
        <source>Switch Channel</source>
        <translation>Sender tauschen</translation>
    </message>
    <message>
        <source>Not found</source>
        <translation>Nicht gefunden</translation>
    </message>
    <message>
        <source>Edit Channel	Enter</source>
        <translation>Sender bearbeiten	Eingabe</translation>
    </message>
    <message>
        <source>Move Up	Ctrl+Up</source>
        <translation>Nach oben	Strg+Hoch</translation>
    </message>
    <message>
        <source>Move Down	Ctrl+Down</source>
        <translation>Nach unten	Strg+Runter</translation>
    </message>
    <message>
        <source>Insert Channel	Ins</source>
        <translation>Sender einfügen	Einfg</translation>
    </message>
    <message>
        <source>Delete Channel	Del</source>
        <translation>Sender löschen	Entf</translation>
    </message>
    <message>
        <source>Favourites</source>
        <translation>Favoriten</translation>
    </message>
    <message>
        <source>Add to Group %1</source>
        <translation>Zu Gruppe %1 hinzufügen</translation>
    </message>
    <message>
        <source>Remove from Group %1</source>
        <translation>Aus Gruppe %1 entfernen</translation>
    </message>
    <message>
        <source>Move to Transponder…</source>
        <translation>Zu Transponder verschieben…</translation>
    </message>
</context>
<context>
    <name>kestravin::ServicePane</name>
    <message>
        <source>Fi&amp;lter:</source>
        <translation>&amp;Filter:</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
</context>
<context>
    <name>kestravin::ServiceTypeBar</name>
    <message>
        <source>TV</source>
        <translation>TV</translation>
    </message>
    <message>
        <source>Radio</source>
        <translation>Radio</translation>
    </message>
    <message>
        <source>TV/Radio</source>
        <translation>TV/Radio</translation>
    </message>
</context>
<context>
    <name>kestravin::ShortcutsDialog</name>
    <message>
        <source>Keyboard Shortcuts</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>Befehl</translation>
    </message>
    <message>
        <source>Keys</source>
        <translation>Tasten</translation>
    </message>
    <message>
        <source>Menus</source>
        <translation>Menüs</translation>
    </message>
    <message>
        <source>Service list</source>
        <translation>Senderliste</translation>
    </message>
    <message>
        <source>Navigator</source>
        <translation>Navigator</translation>
    </message>
    <message>
        <source>Edit Channel</source>
        <translation>Sender bearbeiten</translation>
    </message>
    <message>
        <source>Insert Channel</source>
        <translation>Sender einfügen</translation>
    </message>
    <message>
        <source>Delete Channel</source>
        <translation>Sender löschen</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Nach oben</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Nach unten</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Find Next</source>
        <translation>Weitersuchen</translation>
    </message>
    <message>
        <source>Edit the satellite or TP</source>
        <translation>Satellit oder Transponder bearbeiten</translation>
    </message>
</context>
<context>
    <name>kestravin::SortDialog</name>
    <message>
        <source>Sort Channels</source>
        <translation>Sender sortieren</translation>
    </message>
    <message>
        <source>Ascending</source>
        <translation>Aufsteigend</translation>
    </message>
    <message>
        <source>Descending</source>
        <translation>Absteigend</translation>
    </message>
    <message>
        <source>&amp;Column:</source>
        <translation>&amp;Spalte:</translation>
    </message>
    <message>
        <source>&amp;Direction:</source>
        <translation>&amp;Richtung:</translation>
    </message>
</context>
<context>
    <name>kestravin::TransferDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>--:-- left</source>
        <translation>noch --:--</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>kestravin::TransferLogDialog</name>
    <message>
        <source>Record every byte of the line during a transfer</source>
        <translation>Jedes Byte der Leitung während einer Übertragung aufzeichnen</translation>
    </message>
    <message>
        <source>Transfer Log</source>
        <translation>Übertragungsprotokoll</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Durchsuchen...</translation>
    </message>
    <message>
        <source>Log File (*.log);;All Files (*)</source>
        <translation>Protokolldatei (*.log);;Alle Dateien (*)</translation>
    </message>
</context>
<context>
    <name>kestravin::TransponderChoiceDialog</name>
    <message>
        <source>Move to Transponder</source>
        <translation>Zu Transponder verschieben</translation>
    </message>
</context>
<context>
    <name>kestravin::TransponderDialog</name>
    <message>
        <source>TP Information</source>
        <translation>Transponderinformationen</translation>
    </message>
    <message>
        <source>TP Name</source>
        <translation>TP-Name</translation>
    </message>
    <message>
        <source>Frequency (MHz)</source>
        <translation>Frequenz (MHz)</translation>
    </message>
    <message>
        <source>Polarization</source>
        <translation>Polarisation</translation>
    </message>
    <message>
        <source>Symbol Rate (KsPs)</source>
        <translation>Symbolrate (kS/s)</translation>
    </message>
</context>
<context>
    <name>kestravin::UploadDialog</name>
    <message>
        <source>Upload (STB --&gt; PC)</source>
        <translation>Vom Receiver laden (STB --&gt; PC)</translation>
    </message>
</context>
</TS>
