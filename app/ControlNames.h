#pragma once

// The objectName of every control of the windows that code or tests look up: the
// names of the window's description, defined here once for the window's builders and for
// the tests. C++ code names the controls for what they do; these strings are only their
// object names.

#include <QString>

#include <array>

namespace quintavio::control {

inline constexpr char mainWindow[] = "Quintavioarc";
inline constexpr char splash[] = "Panel2";
inline constexpr char splashFrame[] = "Panel2Inner";  // the frame inside the splash panel
inline constexpr char splashPicture[] = "Image1";
inline constexpr char drawTable[] = "Panel1";
inline constexpr char pages[] = "PageControl1";

// Above the draw table: the captions of the year and of the draw number, and their frame.
inline constexpr char yearCaption[] = "Label11";  // "Anno ->"
inline constexpr char drawCaption[] = "Label13";  // "Concorso ->"
inline constexpr char yearAndDrawFrame[] = "Bevel4";

// The caption of wheel 1..10 beside its five cells ("BARI" .. "VENEZIA").
inline QString wheelCaption(int k)
{
    return QStringLiteral("Label%1").arg(k);
}

// Page 1..3 of the page control: "Ricerche e Verifiche", "Calcoli Matematici",
// "Annotazioni Metodi".
inline QString page(int i)
{
    return QStringLiteral("TabSheet%1").arg(i);
}

// The bottom row.
inline constexpr char stepBack[] = "BitBtn1";      // "Indietro"
inline constexpr char stepForward[] = "BitBtn2";   // "Avanti"
inline constexpr char lastDraw[] = "BitBtn3";      // "Ultima"
inline constexpr char grabber[] = "BitBtn6";       // "Grabber"
inline constexpr char correction[] = "BitBtn7";    // "Correggi"
inline constexpr char stayOnTop[] = "CheckBox1";   // "Quadro sempre Sopra"

// The search page: the group of the highlighter boxes with its note, and the group of
// the search keys, each key in a frame of its own (1..3, left to right).
inline constexpr char highlighterGroup[] = "GroupBox1";
inline constexpr char highlighterNote[] = "Label12";
inline constexpr char searchKeyGroup[] = "GroupBox2";
inline QString searchKeyFrame(int i)
{
    return QStringLiteral("Bevel%1").arg(i);
}
inline constexpr char figureKey[] = "Button30";    // "Figura"
inline constexpr char cadenceKey[] = "Button31";   // "Cadenza"
inline constexpr char isotopesKey[] = "Button32";  // "Isotopie"
inline constexpr char figureLabel[] = "figlabl";
inline constexpr char cadenceLabel[] = "cadlabl";

// The calculation grid page: the bars between the headers and the grid, the group of
// the presence scale.
inline constexpr char verticalBar[] = "Shape1";
inline constexpr char horizontalBar[] = "Shape2";
inline constexpr char scaleGroup[] = "GroupBox3";
inline constexpr char sumMode[] = "RadioButton1";        // "in Somma"
inline constexpr char differenceMode[] = "RadioButton2"; // "in Differenza"
inline constexpr char recolourKey[] = "Button1";         // "Evidenzia", hidden

// The notes page.
inline constexpr char notes[] = "RichEdit1";
inline constexpr char saveNotesKey[] = "BitBtn4";  // "Salva"
inline constexpr char openNotesKey[] = "BitBtn5";  // "Apri"
inline constexpr char saveDialog[] = "SaveDialog1";
inline constexpr char openDialog[] = "OpenDialog1";

// Draw-table cell 1..52: wheel k's number at position p is drawCellIndex(k, p) + 1 (1..50,
// common/Wheels.h), then the year (51) and the draw number (52).
inline QString drawCell(int n)
{
    return QStringLiteral("DBEdit%1").arg(n);
}

// Highlighter box 1..20, in box order: five rows of 1, 2, 3, 4 and 10 boxes.
inline constexpr std::array<int, 20> highlighterNumbers{121, 122, 123, 124, 125, 126, 127, 128, 129, 130,
                                                        189, 190, 191, 192, 193, 194, 195, 196, 197, 198};
inline QString highlighter(int i)
{
    return QStringLiteral("Edit%1").arg(highlighterNumbers.at(size_t(i - 1)));
}

// Grid header 1..20: 1..10 head the rows, 11..20 the columns.
inline QString gridHeader(int h)
{
    return QStringLiteral("Edit%1").arg(h);
}

// Grid cell 1..100, row by row.
inline QString gridCell(int n)
{
    return QStringLiteral("StaticText%1").arg(n);
}

// Presence-scale label 1..6, top to bottom ("1 Presenze" .. "> Presenze").
inline constexpr std::array<const char *, 6> scaleLabels{"Label19", "Label14", "Label15",
                                                         "Label16", "Label17", "Label18"};
inline QString scaleLabel(int slot)
{
    return QLatin1String(scaleLabels.at(size_t(slot - 1)));
}

// The statistics window.
inline constexpr char statsWindow[] = "Statistiche";
inline constexpr char statsHeading[] = "statsHeading";     // the draw shown, with its date
inline constexpr char statsDate[] = "statsDate";           // "Vai alla data" (Ctrl+G)
inline constexpr char statsBefore[] = "statsBefore";       // the state before the draw (Ctrl+B)
inline constexpr char statsNextShown[] = "statsNextShown"; // marks of the draws after (Ctrl+N)
inline constexpr char statsNextCount[] = "statsNextCount"; // how many draws after, 1..18
inline constexpr char statsMessage[] = "statsMessage";     // what went wrong, or what was done
inline constexpr char statsProblem[] = "statsProblem";     // why there are no statistics
inline constexpr char statsTabs[] = "statsTabs";
// The context menu of the draw table.
inline constexpr char openStatsAction[] = "openStatsAction";   // "Statistiche…"
inline constexpr char goToDateAction[] = "goToDateAction";     // "Vai alla data…"

// The view "Metodi": the method's text, where it is wrong, its file, its period, the
// check and its figures.
inline constexpr char methodEditor[] = "methodEditor";
inline constexpr char methodError[] = "methodError";       // the parse error, at its place
inline constexpr char methodOpen[] = "methodOpen";         // "Apri…"
inline constexpr char methodSave[] = "methodSave";         // "Salva…"
inline constexpr char methodFile[] = "methodFile";         // the file's name
inline constexpr char methodFrom[] = "methodFrom";         // the period: "Dal"
inline constexpr char methodUntil[] = "methodUntil";       // "Al"
inline constexpr char methodCheck[] = "methodCheck";       // "Verifica"
inline constexpr char methodSummary[] = "methodSummary";
inline constexpr char methodColpoChart[] = "methodColpoChart";
inline constexpr char methodDecadeChart[] = "methodDecadeChart";
inline constexpr char methodSaveDialog[] = "methodSaveDialog";
inline constexpr char methodOpenDialog[] = "methodOpenDialog";
// The dialog of Ctrl+S, saving the current view.
inline constexpr char viewSaveDialog[] = "viewSaveDialog";
// "Ciclometria": the circle, the wheels marked on it, the diameters' switch.
inline constexpr char circleChart[] = "circleChart";
inline constexpr char circleFirstWheel[] = "circleFirstWheel";
inline constexpr char circleSecondWheel[] = "circleSecondWheel";
inline constexpr char circleDiameters[] = "circleDiameters";
// The guide that F1 opens in either window, and its text.
inline constexpr char guideWindow[] = "guideWindow";
inline constexpr char guideText[] = "guideText";

// The views of the statistics window, in tab order, and the table of each.
inline constexpr char delayView[] = "statsView1";         // "Ritardatari" (Ctrl+1)
inline constexpr char delayTable[] = "statsTable1";
inline constexpr char tabelloneView[] = "statsView2";     // "Tabellone analitico" (Ctrl+2)
inline constexpr char tabelloneTable[] = "statsTable2";
inline constexpr char frequencyView[] = "statsView3";     // "Frequenze" (Ctrl+3)
inline constexpr char frequencyTable[] = "statsTable3";
inline constexpr char ambiView[] = "statsView4";          // "Ambi" (Ctrl+4)
inline constexpr char ambiTable[] = "statsTable4";
inline constexpr char profileView[] = "statsView5";       // "Scheda" (Ctrl+5)
inline constexpr char profileTable[] = "statsTable5";
inline constexpr char mapView[] = "statsView6";           // "Mappa" (Ctrl+6)
inline constexpr char mapTable[] = "statsTable6";
inline constexpr char forecastView[] = "statsView7";      // "Verifica" (Ctrl+7)
inline constexpr char forecastTable[] = "statsTable7";
inline constexpr char methodView[] = "statsView8";        // "Metodi" (Ctrl+8)
inline constexpr char methodTable[] = "statsTable8";
inline constexpr char formationView[] = "statsView9";     // "Formazioni" (Ctrl+9)
inline constexpr char formationTable[] = "statsTable9";
// The view "Formazioni": the class, the sorte, the size K, the user's lunghette, the most
// delayed group of K for ambo in one click.
inline constexpr char formationClass[] = "formationClass";
inline constexpr char formationSorte[] = "formationSorte";
inline constexpr char formationWheel[] = "formationWheel";
inline constexpr char formationSize[] = "formationSize";
inline constexpr char formationGroups[] = "formationGroups";     // the lunghette, "1-2-3; 4-5-6"
inline constexpr char formationMostDelayed[] = "formationMostDelayed"; // "Più in ritardo per ambo"
inline constexpr char formationError[] = "formationError";
inline constexpr char circleView[] = "statsView12";        // "Ciclometria" (Ctrl+0)
inline constexpr char circleTable[] = "statsTable12";

// The options of the statistics views, and what they show beside the table.
inline constexpr char delayWheel[] = "delayWheel";                 // Ritardatari: the wheel
inline constexpr char delayEveryNumber[] = "delayEveryNumber";     // "Tutti i numeri"
inline constexpr char tabelloneWheel[] = "tabelloneWheel";
inline constexpr char frequencyWheel[] = "frequencyWheel";
inline constexpr char frequencyPeriod[] = "frequencyPeriod";       // "Ultime 90 estrazioni" ...
inline constexpr char frequencyFrom[] = "frequencyFrom";           // "dal", for "Tra due date"
inline constexpr char frequencyUntil[] = "frequencyUntil";         // "al"
inline constexpr char frequencySummary[] = "frequencySummary";
inline constexpr char ambiWheel[] = "ambiWheel";
inline constexpr char ambiPerWheel[] = "ambiPerWheel";             // "primi N per ruota"
inline constexpr char profileWheel[] = "profileWheel";             // Scheda: one wheel
inline constexpr char profileCombination[] = "profileCombination"; // "Numero o ambo"
inline constexpr char profileSummary[] = "profileSummary";
inline constexpr char profileChart[] = "profileChart";             // the runs over time
inline constexpr char profileBreakdown[] = "profileBreakdown";     // by position and by month
inline constexpr char forecastNumbers[] = "forecastNumbers";       // Verifica: "Numeri"
inline constexpr char forecastFromHighlighters[] = "forecastFromHighlighters"; // "Dagli evidenziatori"
inline constexpr char forecastWheels[] = "forecastWheels";         // "Ruote"
inline constexpr char forecastColpi[] = "forecastColpi";           // "Colpi"
inline constexpr char forecastStake[] = "forecastStake";           // "Posta per sorte"
inline constexpr char forecastCheck[] = "forecastCheck";           // "Verifica"
inline constexpr char forecastSummary[] = "forecastSummary";
inline constexpr char forecastAddToDiary[] = "forecastAddToDiary"; // "Aggiungi al diario"

inline constexpr char systemView[] = "statsView10";       // "Sistemi" (no key)
inline constexpr char systemTable[] = "statsTable10";
inline constexpr char diaryView[] = "statsView11";        // "Diario" (no key)
inline constexpr char diaryTable[] = "statsTable11";
inline constexpr char diarySummary[] = "diarySummary";    // Diario: the ledger

// The view "Sistemi": the numbers, K, the guarantee, integral, "Calcola" and the summary.
inline constexpr char systemNumbers[] = "systemNumbers";
inline constexpr char systemBlockSize[] = "systemBlockSize";
inline constexpr char systemGuarantee[] = "systemGuarantee";
inline constexpr char systemIntegral[] = "systemIntegral";
inline constexpr char systemCompute[] = "systemCompute";
inline constexpr char systemSummary[] = "systemSummary";
inline constexpr char systemIfOut[] = "systemIfOut";                 // "se escono"
inline constexpr char systemSeconds[] = "systemSeconds";             // "Ricerca per"
inline constexpr char systemFromHighlighters[] = "systemFromHighlighters"; // "Dagli evidenziatori"
inline constexpr char systemProgress[] = "systemProgress";           // how far the building got
inline constexpr char systemCancel[] = "systemCancel";               // "Interrompi"

} // namespace quintavio::control
