// A set whose media lie in the settings root travels: each editor writes
// those paths in the Windows form of the root, the file loads back into the
// editor and saves again byte for byte, and after the whole settings root
// has moved to another home the set plays on its boards with every picture,
// movie and sound found there.
#include "EditoriFixture.h"
#include "platform/forms/PictureControls.h"
#include "platform/forms/RangeControls.h"

#include "board/TavoloTastiFixture.h"
#include "editors/SetFile.h"
#include "platform/media/SoundPlayer.h"
#include "platform/system/AnsiText.h"
#include "services/Partita.h"
#include "services/ProfiloUtente.h"
#include "services/Servizi.h"
#include "support/ScriptedDialogs.h"

#include <QTemporaryDir>

#include <sys/stat.h>

using namespace zv;
using namespace zv::test;

namespace {

struct Viaggio {
    EditorMemory* (*editor)();
    const char* file;                  // the set, in the editor's folder
    std::vector<board::Codice> tavoli; // the boards that play it
};

class SetViaggia : public EditoriTest {
protected:
    void SetUp() override
    {
        EditoriTest::SetUp();
        resetProfilo();
        resetPartita();
        ImpostaAttesaFinta([](double) {});
        for (const char* nome : {"giocatore.png", "premio.png", "cursore.png"})
            QFile::copy(paths::join(assetsFolder(), QString::fromLatin1(nome)), env.program() + QString::fromLatin1(nome));
    }
    void TearDown() override
    {
        EditoriTest::TearDown();
        ImpostaAttesaFinta({});
    }

    // The media of pair i in the data folders (a GIF subfolder in other letters).
    QString gif(int i) const { return CartellaDatiGif() + QStringLiteral("Animali/a%1.gif").arg(i); }
    QString swf(int i) const { return CartellaDatiSwf() + QStringLiteral("m%1.swf").arg(i); }
    QString wav(int i) const { return CartellaDatiSuoni() + QStringLiteral("s%1.wav").arg(i); }
    void scriviMedia()
    {
        const QByteArray filmato = TempEnvironment::read(assetsFolder() + QStringLiteral("/swf/stars.swf"));
        ASSERT_FALSE(filmato.isEmpty());
        for (int i = 0; i < 2; ++i) {
            TempEnvironment::write(gif(i), gifValida());
            TempEnvironment::write(swf(i), filmato);
            TempEnvironment::write(wav(i), "RIFF");
        }
    }
    // Two pairs in the editor's table, then the navigator on the next free row.
    void riempi(EditorMemory& e)
    {
        const auto& v = e.variante();
        auto media = [&](EditorMemory::Elemento el, int i) {
            switch (el) {
            case EditorMemory::Elemento::Parola:
                return QStringLiteral("parola%1").arg(i);
            case EditorMemory::Elemento::Filmato:
                return swf(i);
            default:
                return gif(i);
            }
        };
        for (int i = 0; i < 2; ++i)
            e.elenco()[i + 1] = {QString(), media(v.elemento1, i), media(v.elemento2, i), wav(i), wav(i)};
        ScrollControl& nav = e.control<ScrollControl>("HScroll1");
        nav.setMax(3);
        nav.setValue(3);
    }
    void salva(EditorMemory& e, const QString& file)
    {
        ScriptedMessageBoxes risposte;
        risposte.answer(vbYes); // a short set
        ScriptedFileDialogs dialoghi;
        dialoghi.answer(file);
        click(e.ctl("Command1"));
        ASSERT_EQ(risposte.requests().size(), 1u) << "only the short-set question";
    }
    void carica(EditorMemory& e, const QString& file)
    {
        ScriptedMessageBoxes risposte;
        ScriptedFileDialogs dialoghi;
        dialoghi.answer(file);
        click(e.ctl("CommandModificaLista"));
        EXPECT_TRUE(risposte.requests().empty());
    }
};

} // namespace

TEST_F(SetViaggia, MediaInTheSettingsRootAreWrittenInItsWindowsFormAndPlayUnderAnotherHome)
{
    const Viaggio viaggi[] = {
        {[]() -> EditorMemory* { return &FormPS::get(); }, "pi/viaggio.kps", {board::Codice::PS}},
        {[]() -> EditorMemory* { return &FormSS::get(); }, "ii/viaggio.kss", {board::Codice::SS}},
        {[]() -> EditorMemory* { return &Formgg::get(); }, "ii/viaggio.kgg", {board::Codice::GG, board::Codice::GGCS}},
        {[]() -> EditorMemory* { return &Formpg::get(); }, "pi/viaggio.kpg", {board::Codice::PG}},
    };
    scriviMedia();
    const QString vecchiaCasa = env.home();
    for (const Viaggio& v : viaggi) {
        EditorMemory& e = *v.editor();
        e.show();
        riempi(e);
        const QString file = CartellaDati() + QString::fromLatin1(v.file);
        salva(e, file);
        const QByteArray scritto = TempEnvironment::read(file);
        const QString testo = fromAnsi(scritto);
        EXPECT_TRUE(testo.contains(QStringLiteral("\r\nC:\\ImpostazioniProgrammiTevra\\brivale\\dati\\suoni\\s0.wav\r\n")))
            << v.file;
        EXPECT_FALSE(testo.contains(vecchiaCasa)) << v.file << ": no path of this account";
        EXPECT_FALSE(testo.contains(u'/')) << v.file;
        if (e.variante().elemento1 == EditorMemory::Elemento::Parola) {
            EXPECT_TRUE(testo.startsWith(QStringLiteral("parola0\r\n"))) << "a word stays as it is";
        }

        // Into the editor and out again: the same bytes.
        e.reimpostaCampi();
        carica(e, file);
        EXPECT_EQ(e.elenco()[1][3], QStringLiteral("C:\\ImpostazioniProgrammiTevra\\brivale\\dati\\suoni\\s0.wav"));
        const QString ancora = CartellaDati() + QString::fromLatin1(v.file) + QStringLiteral(".copia");
        salva(e, ancora);
        EXPECT_EQ(TempEnvironment::read(ancora), scritto) << v.file;
        QFile::remove(ancora);
        e.unload();
    }

    // The whole settings root moves to another home.
    QTemporaryDir altra;
    ASSERT_TRUE(altra.isValid());
    ASSERT_TRUE(QDir().rename(vecchiaCasa + "/ImpostazioniProgrammiTevra", altra.path() + "/ImpostazioniProgrammiTevra"));
    qputenv("HOME", QFile::encodeName(altra.path()));
    ASSERT_TRUE(CartellaDati().startsWith(altra.path()));

    for (const Viaggio& v : viaggi) {
        for (board::Codice c : v.tavoli) {
            const std::string nome = std::string(v.file) + " on " + nomeDi(c);
            RecordingSoundPlayer suoni;
            ScriptedMessageBoxes messaggi;
            partita().FileMemoryScelto = CartellaDati() + QString::fromLatin1(v.file);
            partita().NumeroGiocatori = 1;
            profilo().NumeroTessere = 4;
            Formmem& f = tavoloDi(c);
            f.show();
            EXPECT_TRUE(messaggi.requests().empty()) << nome << ": the set is found";
            int filmati = 0;
            for (int coppia = 0; coppia < 2; ++coppia) {
                for (const char* controllo : {"ShockwaveFlash1", "ShockwaveFlash2"}) {
                    auto* filmato = qobject_cast<FlashControl*>(f.find(QString::fromLatin1(controllo), coppia));
                    if (filmato && !filmato->movie().isEmpty()) {
                        EXPECT_TRUE(paths::isMediaFile(filmato->movie())) << nome << ": " << filmato->movie().toStdString();
                        ++filmati;
                    }
                }
                for (const char* controllo : {"Image1", "Image2"}) {
                    Control* img = f.find(QString::fromLatin1(controllo), coppia);
                    if (!img || (c == board::Codice::PG && QString::fromLatin1(controllo) == "Image1"))
                        continue;
                    if (c == board::Codice::GG || c == board::Codice::GGCS || c == board::Codice::PG) {
                        const QImage faccia = img->picture().toImage();
                        ASSERT_FALSE(faccia.isNull()) << nome;
                        // The picture's own pixel is transparent; a face
                        // of the tile colour, shown for a missing picture, is not.
                        EXPECT_EQ(faccia.pixelColor(0, 0).alpha(), 0) << nome << ": the picture was found";
                    }
                }
            }
            if (c == board::Codice::SS || c == board::Codice::PS) {
                EXPECT_EQ(filmati, c == board::Codice::SS ? 4 : 2) << nome;
            }
            const auto posti = postiDi(f, 0);
            test::click(f.ctl("FramePosto", posti.first));
            test::click(f.ctl("FramePosto", posti.second));
            QStringList suoniDelSet;
            for (const QString& s : suoni.played())
                if (s.contains(QStringLiteral("/dati/suoni/")))
                    suoniDelSet << s;
            EXPECT_FALSE(suoniDelSet.isEmpty()) << nome << ": the pair's sounds play";
            for (const QString& s : suoniDelSet)
                EXPECT_TRUE(s.startsWith(altra.path()) && paths::isRegularFile(s)) << nome << ": " << s.toStdString();
            f.unload();
        }
    }
}

// A set from elsewhere that names a device, a pipe or a folder for its
// pictures, movies and sounds: every board deals, shows the broken-picture
// mark on the background for what it cannot load, plays nothing from there,
// and nothing hangs.
TEST_F(SetViaggia, MediaThatAreNoPlainFilesAreNeverLoaded)
{
    const QString fifo = env.root() + "/tubo";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QStringList nonFile = {QStringLiteral("/dev/zero"), fifo, env.root()};
    QStringList righe;
    for (int i = 0; i < 2; ++i)
        righe << nonFile[i] << nonFile[(i + 1) % 3] << nonFile[(i + 2) % 3] << nonFile[i];
    const QString set = env.root() + "/strano.kgg";
    TempEnvironment::write(set, toAnsi(joinCrLf(righe)));
    for (board::Codice c : kTavoli) {
        RecordingSoundPlayer suoni;
        ScriptedMessageBoxes messaggi;
        partita().FileMemoryScelto = set;
        partita().NumeroGiocatori = 1;
        profilo().NumeroTessere = 4;
        Formmem& f = tavoloDi(c);
        f.show();
        for (int coppia = 0; coppia < 2; ++coppia) {
            for (const char* controllo : {"Image1", "Image2"}) {
                Control* img = f.find(QString::fromLatin1(controllo), coppia);
                if (img && !img->picture().isNull()) {
                    EXPECT_EQ(img->picture().toImage().pixelColor(1, 1), toQColor(profilo().ColoreSfondo)) << nomeDi(c);
                }
            }
            for (const char* controllo : {"TMaxAni1", "TMaxAni2"}) {
                auto* ani = qobject_cast<AnimationControl*>(f.find(QString::fromLatin1(controllo), coppia));
                EXPECT_FALSE(ani && ani->animazioneAvviata()) << nomeDi(c);
            }
        }
        const auto posti = postiDi(f, 0);
        test::click(f.ctl("FramePosto", posti.first));
        test::click(f.ctl("FramePosto", posti.second));
        EXPECT_TRUE(f.isLoaded()) << nomeDi(c);
        f.unload();
    }
    // The real players refuse them as well (the recording one above stands
    // in for the sound device).
    for (const QString& p : nonFile)
        EXPECT_FALSE(paths::isMediaFile(p)) << p.toStdString();
}
