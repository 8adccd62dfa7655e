#pragma once
// The about window: who made the program, its terms of use, the lines of the
// language file, and the picture that opens the program's document.
#include "platform/forms/Form.h"
#include "services/ClsResize.h"

namespace zv {

class FormInfo : public FormOf<FormInfo> {
public:
    static constexpr const char* kNome = "FormInfo";
    FormInfo();
    Design design() const override;

    void Image1_Click();
    void Command1_Click();

    clsResize Ridimensionatore;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;

private:
    ControlRef<> Label1_{*this, QStringLiteral("Label1")};
    ControlRef<> Label3_{*this, QStringLiteral("Label3")};
    ControlRef<> Label4_{*this, QStringLiteral("Label4")};
};

} // namespace zv
