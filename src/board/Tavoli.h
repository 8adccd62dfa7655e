#pragma once
// The five game boards: each names its pair of tiles and gives its design;
// everything else is the shared board (Formmem) and its engine.
#include "board/Formmem.h"
#include "services/Finestre.h"

namespace zv {

// A board window with one instance, reached by get().
template <class T> class TavoloDi : public FormOf<T, Formmem> {
public:
    using FormOf<T, Formmem>::FormOf;
};

// Flash movie with Flash movie ("kss" sets).
class FormmemSS : public TavoloDi<FormmemSS> {
public:
    static constexpr const char* kNome = finestre::FormmemSS;
    FormmemSS();
    Design design() const override;
};

// Word with Flash movie ("kps" sets).
class FormmemPS : public TavoloDi<FormmemPS> {
public:
    static constexpr const char* kNome = finestre::FormmemPS;
    FormmemPS();
    Design design() const override;
};

// GIF pictures face up ("kgg" sets, game kind 0).
class FormmemGGCS : public TavoloDi<FormmemGGCS> {
public:
    static constexpr const char* kNome = finestre::FormmemGGCS;
    FormmemGGCS();
    Design design() const override;
};

// GIF picture with GIF picture ("kgg" sets).
class FormmemGG : public TavoloDi<FormmemGG> {
public:
    static constexpr const char* kNome = finestre::FormmemGG;
    FormmemGG();
    Design design() const override;
};

// Word with GIF picture ("kpg" sets).
class FormmemPG : public TavoloDi<FormmemPG> {
public:
    static constexpr const char* kNome = finestre::FormmemPG;
    FormmemPG();
    Design design() const override;
};

} // namespace zv
