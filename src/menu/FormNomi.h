#pragma once
// The names dialog: one box per player, pre-filled with the names of the last
// game; "Gioca" stores them for the board. The pointer stays inside the
// dialog while it is open.
#include "platform/forms/Form.h"
#include "platform/forms/TextControls.h"

namespace zv {

class FormNomi : public FormOf<FormNomi> {
public:
    static constexpr const char* kNome = "FormNomi";
    FormNomi();
    Design design() const override;

    void Text1_Change(int Index);
    void Text1_KeyPress(int Index, int& KeyAscii);
    void Command1_Click();
    void BloccaMouse();
    // The prompt's font is made smaller, a point at a time, until the
    // caption it shows fits its width (capitals need more room).
    void AdattaDomanda();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;

private:
    ControlRef<> Label1_{*this, QStringLiteral("Label1")};
    ControlRef<> Command1_{*this, QStringLiteral("Command1")};
    ControlArray<TextBoxControl> Text1_{*this, QStringLiteral("Text1")};
};

} // namespace zv
