#pragma once
// The names of the windows that code opens from a library below the
// window's own (the start window and the editors go back to the menu, the
// menu opens a board for a set): the only place these names are written.
// Each of those window classes takes its name from here; registerWindows()
// checks at the start of the run that every one of them is registered.
#include <array>

namespace zv::finestre {

inline constexpr char FormMenu[] = "FormMenu";
inline constexpr char FormmemSS[] = "FormmemSS";
inline constexpr char FormmemPS[] = "FormmemPS";
inline constexpr char FormmemGGCS[] = "FormmemGGCS";
inline constexpr char FormmemGG[] = "FormmemGG";
inline constexpr char FormmemPG[] = "FormmemPG";

inline constexpr std::array<const char*, 6> kApertePerNome{FormMenu, FormmemSS, FormmemPS, FormmemGGCS, FormmemGG, FormmemPG};

} // namespace zv::finestre
