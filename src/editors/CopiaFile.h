#pragma once
// File work of the memory-set editors that needs no window: copying a chosen
// file into the data folders, where the copy goes, and which names the user
// may give to a media subfolder.
#include <QString>
#include <QStringList>

namespace zv {

// The part of a path after its last separator ('\' or '/'); all of it when it
// holds none.
QString NomeDelFile(const QString& path);

// Where the copy of `sorgente` goes: the data folder, the kind folder
// ("suoni", "swf", "gif"), the subfolder in force ("" or a name followed by
// '/'), then the chosen file's own name. "" without a settings root.
QString DestinazioneCopia(const QString& cartellaTipo, const QString& sottocartella, const QString& sorgente);

// Copies one file, replacing a file of the same name at the destination; the
// destination is written whole or not at all. False, with nothing changed,
// when the source is missing or is the destination itself, or when the
// destination cannot be written.
bool CopiaFile(const QString& sorgente, const QString& destinazione);

// Whether two paths name the same existing file.
bool StessoFile(const QString& a, const QString& b);

// The name of the first folder among `cartelle` that holds a folder whose
// name equals `nome` without regard to case (the exact name first);
// `nome` itself when none does.
QString NomeSottocartellaEsistente(const QString& nome, const QStringList& cartelle);

} // namespace zv
