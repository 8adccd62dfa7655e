#pragma once
// The settings window: three pages behind a tab strip.
//  - "Giocatori": the default player, an existing player from the profile
//    folder, or a new player typed by name. The player being left is saved
//    before every switch; a picked player's profile is loaded.
//  - "Colori e suoni": tile and background colours, the font, colours and
//    case of the two words of a pair with their previews, sound effects.
//  - "Modalità di input": input mode, highlight colour and frame, scanning
//    speed, restart after a selection, system mouse pointer.
// Every control writes its setting into the profile in memory at once; the
// profile file is written when a player is left and at "&Esci", which goes
// back to the main menu.
#include "menu/ConfiguraLogic.h"
#include "platform/forms/BarControls.h"
#include "platform/forms/ButtonControls.h"
#include "platform/forms/Form.h"
#include "platform/forms/ListControls.h"
#include "platform/forms/RangeControls.h"
#include "platform/forms/StaticControls.h"
#include "platform/forms/TextControls.h"
#include "services/ClsResize.h"

#include <QList>

namespace zv {

class FormConfigura : public FormOf<FormConfigura> {
public:
    static constexpr const char* kNome = "FormConfigura";
    FormConfigura();
    Design design() const override;

    // Shows the whole profile on the pages' controls and previews.
    void ImpostaConfigurazioni();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;

private:
    void NascondiFrame();
    void MostraPagina(Control& frame);
    void MostraProfiloCaricato();
    void AdattaAnteprima(Control& anteprima, const QString& fontName, int box);
    // The steps of ImpostaConfigurazioni, in its order.
    void MostraCampioni();
    void ColoraSfondoPagine();
    void ImpostaFontAnteprime();
    void ImpostaRiquadroERipartenza();
    void MostraAnteprimaRiquadro();
    void ApplicaMaiuscolo();
    void MostraSuoniEPuntatore();
    void MostraControlliModalita();

    void TabStrip1_Click();
    void OptionUtente_Click(int Index);
    void ListModificaUtente_Click();
    void TextNuovoUtente_Change();
    void mnuEsci_Click();

    void CommandSceltaColoreTessere_Click();
    void Command1_Click();
    void CommandScansione_Click();
    void CommandSceltaColoreFont1_Click();
    void CommandSceltaColoreFont2_Click();
    void CommandSceltaSfondoTesto1_Click();
    void CommandSceltaSfondoTesto2_Click();
    void CommandSceltaFont1_Click();
    void CommandSceltaFont2_Click();
    void CheckSuoni_Click();
    void CheckRiquadro_Click();
    void CheckRiparti_Click();
    void CheckDisabilitaMousePersonalizzato_Click();
    void Option4_Click(int Index);
    void optMaiuscolo1_Click(int Index);
    void optMaiuscolo2_Click(int Index);
    void HScroll3_Change();
    void HScrollRiquadro_Change();

    // A colour button: the dialog writes into the carrier's ForeColor, and
    // the field takes it from there when a colour was chosen.
    void ScegliColoreCampo(Control& carrier, double& campo);
    // A font button: the preview label takes the chosen font, the field its
    // name.
    void ScegliFontCampo(Control& anteprima, QString& campo);

    clsResize Ridimensionatore;
    // The players listed by "Modifica giocatore ", in list order.
    QList<configura::ExistingPlayer> GiocatoriElencati;
    // The player in force when "Nuovo giocatore" was chosen: it stays the
    // player while the name box holds no name a profile file can take.
    QString NomeLasciato, FileLasciato;

    // The controls used often.
    ControlRef<> Label4_{*this, QStringLiteral("Label4")};
    ControlRef<> Label7_{*this, QStringLiteral("Label7")};
    ControlRef<ScrollControl> HScrollRiquadro_{*this, QStringLiteral("HScrollRiquadro")};
    ControlRef<ScrollControl> HScroll3_{*this, QStringLiteral("HScroll3")};
    ControlRef<CheckControl> CheckRiquadro_{*this, QStringLiteral("CheckRiquadro")};
    ControlRef<CheckControl> CheckRiparti_{*this, QStringLiteral("CheckRiparti")};
    ControlRef<CheckControl> CheckDisabilitaMousePersonalizzato_{*this, QStringLiteral("CheckDisabilitaMousePersonalizzato")};
    ControlRef<ShapeControl> ShapeRiquadro_{*this, QStringLiteral("ShapeRiquadro")};
    ControlRef<> LabelFontSelezionato1_{*this, QStringLiteral("LabelFontSelezionato1")};
    ControlRef<> LabelFontSelezionato2_{*this, QStringLiteral("LabelFontSelezionato2")};
    ControlRef<> PictureSfondoParola0_{*this, QStringLiteral("PictureSfondoParola"), 0};
    ControlArray<> PictureSfondoParola_{*this, QStringLiteral("PictureSfondoParola")};
    ControlRef<> PicturePosto_{*this, QStringLiteral("PicturePosto")};
    ControlRef<> LabelPerColore_{*this, QStringLiteral("LabelPerColore")};
    ControlRef<> LabelDimensionaFont_{*this, QStringLiteral("LabelDimensionaFont")};
    ControlRef<> FrameUtente_{*this, QStringLiteral("FrameUtente")};
    ControlRef<> FrameParole_{*this, QStringLiteral("FrameParole")};
    ControlRef<> FramePunt_{*this, QStringLiteral("FramePunt")};
    ControlRef<TabStripControl> TabStrip1_{*this, QStringLiteral("TabStrip1")};
    ControlRef<ListBoxControl> ListModificaUtente_{*this, QStringLiteral("ListModificaUtente")};
    ControlRef<TextBoxControl> TextNuovoUtente_{*this, QStringLiteral("TextNuovoUtente")};
    ControlRef<CheckControl> CheckSuoni_{*this, QStringLiteral("CheckSuoni")};
    ControlRef<> Label1_{*this, QStringLiteral("Label1")};
    ControlRef<> Label2_{*this, QStringLiteral("Label2")};
    ControlArray<> Frame1_{*this, QStringLiteral("Frame1")};
    ControlArray<OptionControl> Option4_{*this, QStringLiteral("Option4")};
    ControlArray<OptionControl> OptionUtente_{*this, QStringLiteral("OptionUtente")};
    ControlArray<OptionControl> optMaiuscolo1_{*this, QStringLiteral("optMaiuscolo1")};
    ControlArray<OptionControl> optMaiuscolo2_{*this, QStringLiteral("optMaiuscolo2")};
};

} // namespace zv
