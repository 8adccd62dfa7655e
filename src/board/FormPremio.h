#pragma once
// The prize window: full screen on a random background, it plays a movie
// drawn at random from the program folder's "swf" folder; its one button,
// enabled after a second, closes it.
#include "platform/forms/Form.h"
#include "platform/forms/PictureControls.h"
#include "services/ClsResize.h"

namespace zv {

class FormPremio : public FormOf<FormPremio> {
public:
    static constexpr const char* kNome = "FormPremio";
    FormPremio();
    Design design() const override;

    void Command1_Click() { unload(); }
    // Chooses and starts the movie.
    void Carica();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;

private:
    clsResize Ridimensionatore;
    ControlRef<> Command1_{*this, QStringLiteral("Command1")};
    ControlRef<FlashControl> ShockwaveFlash1_{*this, QStringLiteral("ShockwaveFlash1")};
};

} // namespace zv
