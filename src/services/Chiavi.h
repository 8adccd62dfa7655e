/*
 * Names each language-text key the code reads as a compile-time string constant, grouped by the
 * part of the program that shows it, with std::array lists for texts read as a sequence. A caller
 * hands a constant to TestoLingua(const char*), which turns it into a QString and looks it up in
 * the "Strings" section of the current language file. kObbligatorie is built once at compile time
 * from every single key, the readme keys and the four editor lists, giving one array of the keys
 * each language file must hold. The credits' lines stay out of it.
 */
#pragma once
// The keys of the language texts that code reads (section "Strings" of the
// language files): every key the code uses is named here, once.
#include <array>

namespace zv::chiave {

// Start and the settings folder.
inline constexpr char GiaInEsecuzione[] = "0001";
inline constexpr char TitoloGiaInEsecuzione[] = "0002";
inline constexpr char NomeLingua[] = "0003";
inline constexpr char ProntiNonCopiati[] = "0097";
inline constexpr char ProntiNonCancellati[] = "0099";
inline constexpr char ProfiloNonSalvato[] = "0095";
// Read in this order; CreaCartella writes them into "leggimi.txt" with a single space between
// each.
inline constexpr std::array<const char*, 3> Leggimi{"0020", "0021", "0022"};

// Yes and no of the confirmations.
inline constexpr char Si[] = "0005";
inline constexpr char No[] = "0004";

// The menu and its windows.
inline constexpr char MemoryDisponibili[] = "0104";
inline constexpr char LinguaNonSalvata[] = "0096";
inline constexpr char FontNonApplicato[] = "0028";
inline constexpr char VelocitaScansione[] = "0105";
inline constexpr char SpessoreRiquadro[] = "0106";
inline constexpr char Giocatori[] = "0107";
inline constexpr char NomeNuovoGiocatore[] = "0108";
inline constexpr char ScriviIlTuoNome[] = "0045";
inline constexpr char ScriveteINomi[] = "0046";
inline constexpr char Giocatore[] = "0114";
inline constexpr char Autori[] = "0023";
// Lines of the credits a language may add (each may be missing).
inline constexpr std::array<const char*, 4> Riconoscimenti{"9996", "9997", "9998", "9999"};

// The boards.
inline constexpr char FileMancanteSS[] = "0024";
inline constexpr char MosseSS[] = "0025";
inline constexpr char MosseSSGiocatori[] = "0026";
inline constexpr char FileMancantePS[] = "0030";
inline constexpr char MossePS[] = "0031";
inline constexpr char FileMancanteGGCS[] = "0061";
inline constexpr char MosseGGCS[] = "0062";
inline constexpr char MosseGGCSGiocatori[] = "0063";
inline constexpr char FileMancanteGG[] = "0078";
inline constexpr char MosseGG[] = "0079";
inline constexpr char MosseGGGiocatori[] = "0080";
inline constexpr char FileMancantePG[] = "0081";
inline constexpr char MossePG[] = "0082";
inline constexpr char Coperta[] = "0101";
inline constexpr char Trovata[] = "0102";
inline constexpr char Tessere[] = "0103";

// The editors: the texts of each editor's window, in the order its
// variant takes them, its name, and their messages.
inline constexpr std::array<const char*, 14> TestiEditorPS{"0016", "0017", "0007", "0008", "0019", "0011", "0012",
                                                           "0013", "0014", "0015", "0009", "0009", "0006", "0010"};
// Same 14-slot layout as TestiEditorPS: each slot holds its own editor's key for that text. As in
// PS, the 11th and 12th slots repeat one key.
inline constexpr std::array<const char*, 14> TestiEditorSS{"0042", "0043", "0033", "0034", "0044", "0037", "0038",
                                                           "0039", "0040", "0041", "0035", "0035", "0032", "0036"};
// Unlike the other three lists, the 11th and 12th slots here carry two different keys.
inline constexpr std::array<const char*, 14> TestiEditorGG{"0056", "0057", "0048", "0049", "0060", "0051", "0052",
                                                           "0053", "0054", "0055", "0058", "0059", "0047", "0050"};
// As in PS and SS, the 11th and 12th slots repeat one key, so that key appears twice in
// kObbligatorie.
inline constexpr std::array<const char*, 14> TestiEditorPG{"0073", "0074", "0065", "0066", "0077", "0068", "0069",
                                                           "0070", "0071", "0072", "0076", "0076", "0064", "0067"};
inline constexpr char EditorGG[] = "0109";
inline constexpr char EditorSS[] = "0110";
inline constexpr char EditorPG[] = "0111";
inline constexpr char EditorPS[] = "0112";
inline constexpr char CoppieDelMemory[] = "0113";
inline constexpr char CampoNonScrivibile[] = "0090";
inline constexpr char NonScritto[] = "0091";
inline constexpr char TroppeCoppie[] = "0092";
inline constexpr char NonLetto[] = "0093";
inline constexpr char CopiaFallita[] = "0094";
inline constexpr char NomeTroppoLungo[] = "0098";

// Every key above that each language file must hold (the credits' lines
// are a language's own choice).
inline constexpr auto kObbligatorie = [] {
    // Every single-key constant above must be listed here by hand; one that is declared but left
    // out of this list is not counted as required.
    constexpr const char* singole[] = {GiaInEsecuzione,
                                       TitoloGiaInEsecuzione,
                                       NomeLingua,
                                       ProntiNonCopiati,
                                       ProntiNonCancellati,
                                       ProfiloNonSalvato,
                                       Si,
                                       No,
                                       MemoryDisponibili,
                                       LinguaNonSalvata,
                                       FontNonApplicato,
                                       VelocitaScansione,
                                       SpessoreRiquadro,
                                       Giocatori,
                                       NomeNuovoGiocatore,
                                       ScriviIlTuoNome,
                                       ScriveteINomi,
                                       Giocatore,
                                       Autori,
                                       FileMancanteSS,
                                       MosseSS,
                                       MosseSSGiocatori,
                                       FileMancantePS,
                                       MossePS,
                                       FileMancanteGGCS,
                                       MosseGGCS,
                                       MosseGGCSGiocatori,
                                       FileMancanteGG,
                                       MosseGG,
                                       MosseGGGiocatori,
                                       FileMancantePG,
                                       MossePG,
                                       Coperta,
                                       Trovata,
                                       Tessere,
                                       EditorGG,
                                       EditorSS,
                                       EditorPG,
                                       EditorPS,
                                       CoppieDelMemory,
                                       CampoNonScrivibile,
                                       NonScritto,
                                       TroppeCoppie,
                                       NonLetto,
                                       CopiaFallita,
                                       NomeTroppoLungo};
    // Size worked out: 46 single keys + 3 readme keys + 4 editor lists of 14 = 105. The 3 and 14
    // are written as plain numbers, so they must change with Leggimi and the editor lists. More
    // keys than slots makes an out-of-range write, which constant evaluation rejects. Fewer keys
    // than slots leaves trailing null pointers.
    std::array<const char*, std::size(singole) + 3 + 4 * 14> tutte{};
    // Next free slot; after the three loops it equals the array size, 105.
    std::size_t n = 0;
    for (const char* k : singole)
        tutte[n++] = k;
    for (const char* k : Leggimi)
        tutte[n++] = k;
    // Appended in the order PS, SS, GG, PG, each list's 14 keys in slot order, repeated keys
    // included.
    for (const auto* testi : {&TestiEditorPS, &TestiEditorSS, &TestiEditorGG, &TestiEditorPG})
        for (const char* k : *testi)
            tutte[n++] = k;
    // The lambda is invoked immediately, so kObbligatorie is the finished constant array, not a
    // function.
    return tutte;
}();

} // namespace zv::chiave
