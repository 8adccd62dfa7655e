#pragma once
// The four memory-set editors, reached by class name from the main menu.
#include "editors/EditorMemory.h"

namespace zv {

// Word with Flash movie (".kps").
class FormPS : public EditorOf<FormPS> {
public:
    static constexpr const char* kNome = "FormPS";
    FormPS();
    Design design() const override;

protected:
    void MostraElementi(int r) override;
    void RinfrescaDopoSvuota(int r) override;
};

// Flash movie with Flash movie (".kss").
class FormSS : public EditorOf<FormSS> {
public:
    static constexpr const char* kNome = "FormSS";
    FormSS();
    Design design() const override;

protected:
    void MostraElementi(int r) override;
    void RinfrescaDopoSvuota(int r) override;
};

// GIF picture with GIF picture (".kgg").
class Formgg : public EditorOf<Formgg> {
public:
    static constexpr const char* kNome = "Formgg";
    Formgg();
    Design design() const override;

protected:
    void MostraElementi(int r) override;
    void RinfrescaDopoSvuota(int r) override;
};

// Word with GIF picture (".kpg").
class Formpg : public EditorOf<Formpg> {
public:
    static constexpr const char* kNome = "Formpg";
    Formpg();
    Design design() const override;

protected:
    void MostraElementi(int r) override;
    void RinfrescaDopoSvuota(int r) override;
};

} // namespace zv
