// What a screen reader reads of a board: the places in play as a grid, each
// named by what a sighted player sees on it ("covered", the word, the title
// of the picture's or the movie's file, and "found" once its pair is found),
// the highlighted place as the focused cell.
#include "board/Formmem.h"

#include "platform/forms/AccessibleGrid.h"
#include "services/Chiavi.h"
#include "services/Lingua.h"

#include <QFileInfo>
#include <QWidget>

namespace zv {

namespace {

// Texts of the language file.

QString titoloFile(QString path)
{
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QFileInfo(path).completeBaseName();
}

} // namespace

void Formmem::preparaGriglia()
{
    Control* primo = FramePosto_.member(0);
    QWidget* client = primo && primo->widget() ? primo->widget()->parentWidget() : nullptr;
    if (!client)
        return;
    std::vector<QWidget*> posti;
    for (int k = 0; k < board::kPosti; ++k) {
        Control* p = FramePosto_.member(k);
        posti.push_back(p ? p->widget() : nullptr);
    }
    AccessibleGrid::Model m;
    m.count = [this] { return motore.tileCount(); };
    m.columns = [this] { return motore.columns(); };
    m.name = [this](int k) { return nomePosto(k); };
    m.current = [this] {
        const int k = motore.cursor();
        return motore.inputMode() == board::ModoInput::Mouse ? -1 : k;
    };
    // The language file is read once here, not at every change of a place.
    testoCoperta_ = TestoLingua(chiave::Coperta);
    testoTrovata_ = TestoLingua(chiave::Trovata);
    testoTessere_ = TestoLingua(chiave::Tessere);
    m.gridName = [this] { return testoTessere_; };
    for (auto& f : fileCoppie_)
        f.clear();
    // The scanning picture takes the board's keys: it is the table.
    QWidget* host = PictureScansione_ ? PictureScansione_->widget() : nullptr;
    griglia_ = new AccessibleGrid(client, std::move(posti), std::move(m), host);
}

void Formmem::aggiornaGriglia()
{
    if (griglia_)
        griglia_->refresh();
}

QString Formmem::contenutoPosto(int k)
{
    const int coppie = std::min(motore.tileCount() / 2, board::kCoppieMassime);
    for (int p = 0; p < coppie; ++p)
        for (int lato = 0; lato < 2; ++lato) {
            if (motore.tile(p, lato).posto != k)
                continue;
            if (motore.var().parole() && lato == 0) {
                const Control* parola = LabelParola1_.member(p);
                return parola ? parola->caption() : QString();
            }
            const QStringList& file = fileCoppie_.at(static_cast<std::size_t>(p));
            return lato < file.size() ? titoloFile(file[lato]) : QString();
        }
    return QString();
}

QString Formmem::nomePosto(int k)
{
    if (k < 0 || k >= board::kPosti)
        return QString();
    const board::Posto& p = motore.place(k);
    const bool trovata = p.found;
    if (!trovata && motore.var().coperte && p.Visible)
        return testoCoperta_;
    const QString cosa = contenutoPosto(k);
    if (!trovata)
        return cosa;
    return cosa.isEmpty() ? testoTrovata_ : cosa + QStringLiteral(", ") + testoTrovata_;
}

} // namespace zv
