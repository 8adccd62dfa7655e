#pragma once
// The boards in tests: each board by its code, the places of a pair, and a
// board window on a set of words and pictures with fake waits, recorded
// sounds and a language file of its own (the fixture of the keyboard,
// scanning and exit-confirmation tests).
#include "board/Tavoli.h"

#include "platform/dialogs/MessageBox.h"
#include "platform/forms/Units.h"
#include "platform/media/SoundPlayer.h"
#include "platform/system/AnsiText.h"
#include "platform/system/Random.h"
#include "services/Lingua.h"
#include "services/Partita.h"
#include "services/ProfiloUtente.h"
#include "services/Servizi.h"
#include "support/ScriptedDialogs.h"
#include "support/TempEnvironment.h"
#include "support/TestHooks.h"

#include <QFile>
#include <gtest/gtest.h>

#include <functional>

namespace zv::test {

inline constexpr board::Codice kTavoli[] = {board::Codice::SS, board::Codice::PS, board::Codice::GGCS, board::Codice::GG,
                                            board::Codice::PG};

inline Formmem& tavoloDi(board::Codice c)
{
    switch (c) {
    case board::Codice::SS:
        return FormmemSS::get();
    case board::Codice::PS:
        return FormmemPS::get();
    case board::Codice::GGCS:
        return FormmemGGCS::get();
    case board::Codice::GG:
        return FormmemGG::get();
    case board::Codice::PG:
        return FormmemPG::get();
    }
    return FormmemGG::get();
}

inline const char* nomeDi(board::Codice c) { return board::variante(c).finestra; }

// The two places of pair p.
inline std::pair<int, int> postiDi(Formmem& f, int p)
{
    std::vector<int> k;
    for (int i = 0; i < board::kPosti; ++i)
        if (f.ctl("FramePosto", i).tag() == QString::number(p))
            k.push_back(i);
    EXPECT_EQ(k.size(), 2u) << "pair " << p;
    k.resize(2, -1);
    return {k[0], k[1]};
}

// Colours that tell a covered place from a highlighted one.
inline constexpr int kColoreTessere = 0x00C000;
inline constexpr int kColoreEvidenziate = 0xC00000;

class TavoloTasti : public ::testing::Test {
protected:
    TempEnvironment env;
    RecordingSoundPlayer suoni;
    ScriptedMessageBoxes messaggi;
    std::function<void()> duranteAttesa; // runs inside the next wait

    void SetUp() override
    {
        Random::seed(11);
        setScreenSizeOverride(QSize(1024, 768));
        resetProfilo();
        resetPartita();
        profilo().ColoreTessere = kColoreTessere;
        profilo().ColoreEvidenziate = kColoreEvidenziate;
        profilo().UsaRiquadro = false;
        profilo().RipartiDallInizio = false;
        ImpostaAttesaFinta([this](double) {
            if (duranteAttesa) {
                auto f = std::move(duranteAttesa);
                duranteAttesa = nullptr;
                f();
            }
        });
        scriviLingua({"[Strings]", "0004=\"No\"", "0005=\"Sì\""});
        for (const char* nome : {"giocatore.png", "cursore.png", "uscitasi.png", "uscitano.png"})
            QFile::copy(paths::join(assetsFolder(), QString::fromLatin1(nome)), env.program() + QString::fromLatin1(nome));
    }
    void TearDown() override
    {
        Forms::unloadAll();
        ImpostaAttesaFinta({});
        setScreenSizeOverride(QSize());
        LinguaCorrente().clear();
    }

    void scriviLingua(const QStringList& righe)
    {
        TempEnvironment::write(env.program() + "Test.lng", toAnsi(joinCrLf(righe)));
        LinguaCorrente() = QStringLiteral("Test");
    }

    // Opens board `c` in input mode `modo` on a set of `coppie` pairs dealt on
    // `tessere` places.
    Formmem& apri(board::Codice c, int modo, int tessere = 12, int coppie = 6)
    {
        QStringList righe;
        for (int i = 0; i < coppie; ++i)
            righe << QStringLiteral("parola%1").arg(i) << env.home() + QStringLiteral("/b%1.gif").arg(i)
                  << QStringLiteral("s%1.wav").arg(i) << QString();
        const QString file = env.home() + "/set.kgg";
        TempEnvironment::write(file, toAnsi(joinCrLf(righe)));
        partita().FileMemoryScelto = file;
        partita().NumeroGiocatori = 1;
        profilo().NumeroTessere = static_cast<qint16>(tessere);
        profilo().ModalitaInput = static_cast<qint16>(modo);
        Formmem& f = tavoloDi(c);
        f.show();
        return f;
    }

    // A key pressed and released as the player does: the focus timer, where
    // it runs, has put the focus on the scanning picture first.
    static void tasto(Formmem& f, int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        if (Control* t = f.find(QStringLiteral("Timer2")))
            tick(*t);
        const QString testo = qtKey == Qt::Key_Space    ? QStringLiteral(" ")
                              : qtKey == Qt::Key_Return ? QStringLiteral("\r")
                                                        : QString();
        pressKey(f, qtKey, testo, mods);
    }

    // The places carrying the highlight colour.
    static std::vector<int> evidenziati(Formmem& f)
    {
        std::vector<int> k;
        for (int i = 0; i < board::kPosti; ++i)
            if (f.ctl("FramePosto", i).backColor() == static_cast<ColorRef>(kColoreEvidenziate))
                k.push_back(i);
        return k;
    }
};

} // namespace zv::test
