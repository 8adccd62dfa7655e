#pragma once
// The splash window: the product name, a picture, a date and one button that
// leads to the main menu. It fills the screen on a random background colour.
#include "platform/forms/Form.h"
#include "services/ClsResize.h"

namespace zv {

class FormAvvio : public FormOf<FormAvvio> {
public:
    static constexpr const char* kNome = "FormAvvio";
    FormAvvio();
    Design design() const override;
    // The design itself, which needs no window: the start reads ahead what
    // its first frame needs from it.
    static Design layout();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;

private:
    void Command1_Click();
    void Label2_Click(int Index);

    clsResize Ridimensionatore;
};

} // namespace zv
