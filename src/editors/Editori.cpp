#include "editors/Editori.h"

namespace zv {

namespace {

EditorMemory::Variante variantePS()
{
    EditorMemory::Variante v;
    v.elemento1 = EditorMemory::Elemento::Parola;
    v.elemento2 = EditorMemory::Elemento::Filmato;
    v.estensione = QStringLiteral("kps");
    v.cartellaPI = true;
    v.nomeSet = "0016"; v.separatore = "0017"; v.domandaSvuota = "0007"; v.didascaliaCopia = "0008"; v.domandaEsci = "0019";
    v.promptSottocartella = "0011"; v.suoniEsiste = "0012"; v.mediaEsiste = "0013"; v.didascaliaSottocartella = "0014";
    v.erroreSottocartella = "0015"; v.annullato1 = v.annullato2 = "0009"; v.setCorto = "0006"; v.nessunFile = "0010";
    return v;
}

EditorMemory::Variante varianteSS()
{
    EditorMemory::Variante v;
    v.elemento1 = EditorMemory::Elemento::Filmato;
    v.elemento2 = EditorMemory::Elemento::Filmato;
    v.estensione = QStringLiteral("kss");
    v.cartellaPI = false;
    v.secondoSegueIlPrimo = true;
    v.nomeSet = "0042"; v.separatore = "0043"; v.domandaSvuota = "0033"; v.didascaliaCopia = "0034"; v.domandaEsci = "0044";
    v.promptSottocartella = "0037"; v.suoniEsiste = "0038"; v.mediaEsiste = "0039"; v.didascaliaSottocartella = "0040";
    v.erroreSottocartella = "0041"; v.annullato1 = v.annullato2 = "0035"; v.setCorto = "0032"; v.nessunFile = "0036";
    return v;
}

EditorMemory::Variante varianteGG()
{
    EditorMemory::Variante v;
    v.elemento1 = EditorMemory::Elemento::Immagine;
    v.elemento2 = EditorMemory::Elemento::Immagine;
    v.estensione = QStringLiteral("kgg");
    v.cartellaPI = false;
    v.secondoSegueIlPrimo = true;
    v.nomeSet = "0056"; v.separatore = "0057"; v.domandaSvuota = "0048"; v.didascaliaCopia = "0049"; v.domandaEsci = "0060";
    v.promptSottocartella = "0051"; v.suoniEsiste = "0052"; v.mediaEsiste = "0053"; v.didascaliaSottocartella = "0054";
    v.erroreSottocartella = "0055"; v.annullato1 = "0058"; v.annullato2 = "0059"; v.setCorto = "0047"; v.nessunFile = "0050";
    return v;
}

EditorMemory::Variante variantePG()
{
    EditorMemory::Variante v;
    v.elemento1 = EditorMemory::Elemento::Parola;
    v.elemento2 = EditorMemory::Elemento::Immagine;
    v.estensione = QStringLiteral("kpg");
    v.cartellaPI = true;
    v.nomeSet = "0073"; v.separatore = "0074"; v.domandaSvuota = "0065"; v.didascaliaCopia = "0066"; v.domandaEsci = "0077";
    v.promptSottocartella = "0068"; v.suoniEsiste = "0069"; v.mediaEsiste = "0070"; v.didascaliaSottocartella = "0071";
    v.erroreSottocartella = "0072"; v.annullato1 = v.annullato2 = "0076"; v.setCorto = "0064"; v.nessunFile = "0067";
    return v;
}

// The word box of the word editors.
ControlSpec casellaParola() { return textBox("Text1").at(480, 1800, 5040, 735).font("Arial", 24, Bold); }

// A pair's picture and the label of its path, left (1) or right (2).
std::vector<ControlSpec> immagine(int elemento, const QString& didascalia)
{
    const double x = elemento == 1 ? 0 : 6000;
    return {
        image(QStringLiteral("Image%1").arg(elemento)).at(x + 960, 600, 4080, 3480).stretch().borderStyle(1),
        label(QStringLiteral("Label%1").arg(elemento + 2)).caption(didascalia).at(x + 240, 4200, 5520, 495).wordWrap(),
    };
}

std::vector<ControlSpec> unisci(std::vector<std::vector<ControlSpec>> parti)
{
    std::vector<ControlSpec> tutti;
    for (auto& p : parti)
        tutti.insert(tutti.end(), p.begin(), p.end());
    return tutti;
}

} // namespace

// ---- FormPS -------------------------------------------------------------------

FormPS::FormPS() : EditorOf(QStringLiteral("FormPS"), variantePS())
{
    onClick(QStringLiteral("Command3"), [this] { ApriSceltaFilmato(2); });
}

Design FormPS::design() const
{
    return designComune(unisci({
        {casellaParola(),
         button("Command3").caption("Inserisci filmato").at(6480, 600, 5040, 495),
         flashMovie("ShockwaveFlash1").at(6960, 1200, 4080, 3000).flash(true, true),
         label("Label4").caption("").at(6240, 4260, 5520, 495).wordWrap()},
        pannelloFilmati(),
    }));
}

void FormPS::MostraElementi(int r)
{
    ctl(QStringLiteral("Text1")).setText(cella(r, 1));
    if (!isLoaded())
        return;
    Control& filmato = ctl(QStringLiteral("ShockwaveFlash1"));
    const QString movie = cella(r, 2);
    filmato.setVisible(!movie.isEmpty());
    if (!movie.isEmpty())
        filmato.setMovie(movie);
    filmato.play();
}

void FormPS::RinfrescaDopoSvuota(int r) { ctl(QStringLiteral("Text1")).setText(cella(r, 1)); }

// ---- FormSS -------------------------------------------------------------------

FormSS::FormSS() : EditorOf(QStringLiteral("FormSS"), varianteSS())
{
    onClick(QStringLiteral("Command3"), [this] { ApriSceltaFilmato(1); });
    onClick(QStringLiteral("Command4"), [this] { ApriSceltaFilmato(2); });
}

Design FormSS::design() const
{
    return designComune(unisci({
        {button("Command3").caption("Inserisci filmato").at(480, 600, 5040, 495),
         flashMovie("ShockwaveFlash1").at(960, 1200, 4080, 3000).flash(true, true),
         label("Label3").caption("Inserisci primo filmato").at(240, 4260, 5520, 495).wordWrap(),
         button("Command4").caption("Inserisci filmato").at(6480, 600, 5040, 495),
         flashMovie("ShockwaveFlash2").at(6960, 1200, 4080, 3000).flash(true, true),
         label("Label4").caption("Inserisci secondo filmato").at(6240, 4260, 5520, 495).wordWrap(),
         checkBox("Check1").caption("secondo filmato uguale al primo").at(6240, 5940, 5520, 375)},
        pannelloFilmati(),
    }));
}

void FormSS::MostraElementi(int r)
{
    const QString primo = cella(r, 1), secondo = cella(r, 2);
    Control& f1 = ctl(QStringLiteral("ShockwaveFlash1"));
    Control& f2 = ctl(QStringLiteral("ShockwaveFlash2"));
    f1.setMovie(primo);
    f2.setMovie(secondo);
    f1.setVisible(!primo.isEmpty());
    f2.setVisible(!secondo.isEmpty());
}

void FormSS::RinfrescaDopoSvuota(int)
{
    for (const char* nome : {"ShockwaveFlash1", "ShockwaveFlash2"}) {
        Control& f = ctl(QLatin1String(nome));
        f.setMovie(QString());
        f.setVisible(false);
    }
}

// ---- Formgg -------------------------------------------------------------------

Formgg::Formgg() : EditorOf(QStringLiteral("Formgg"), varianteGG()) {}

Design Formgg::design() const
{
    return designComune(unisci({
        immagine(1, QStringLiteral("Inserisci prima immagine")),
        immagine(2, QStringLiteral("Inserisci seconda immagine")),
        {checkBox("CheckAnteprima").caption("Visualizza anteprime per la scelta immagine").at(240, 5940, 5520, 375),
         checkBox("Check1").caption("seconda immagine uguale alla prima").at(6240, 5940, 5520, 375)},
        pannelloImmagini(),
    }));
}

void Formgg::MostraElementi(int r)
{
    caricaImmagine(QStringLiteral("Image1"), cella(r, 1));
    caricaImmagine(QStringLiteral("Image2"), cella(r, 2));
}

void Formgg::RinfrescaDopoSvuota(int r) { MostraElementi(r); }

// ---- Formpg -------------------------------------------------------------------

Formpg::Formpg() : EditorOf(QStringLiteral("Formpg"), variantePG()) {}

Design Formpg::design() const
{
    return designComune(unisci({
        {casellaParola()},
        immagine(2, QStringLiteral("Inserisci immagine")),
        {checkBox("CheckAnteprima").caption("Visualizza anteprime per la scelta immagine").at(240, 5940, 5520, 375)},
        pannelloImmagini(),
    }));
}

void Formpg::MostraElementi(int r)
{
    ctl(QStringLiteral("Text1")).setText(cella(r, 1));
    if (isLoaded())
        caricaImmagine(QStringLiteral("Image2"), cella(r, 2));
}

void Formpg::RinfrescaDopoSvuota(int r) { MostraElementi(r); }

ZV_REGISTER_FORM(FormPS)
ZV_REGISTER_FORM(FormSS)
ZV_REGISTER_FORM(Formgg)
ZV_REGISTER_FORM(Formpg)

} // namespace zv
