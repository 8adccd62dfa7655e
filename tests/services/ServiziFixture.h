#pragma once
// A clean start for the shared services: own HOME and program folder, the
// shared records reset, message boxes answered by a script.
#include "platform/dialogs/MessageBox.h"
#include "services/Lingua.h"
#include "services/Partita.h"
#include "services/ProfiloUtente.h"
#include "support/ScriptedDialogs.h"
#include "support/TempEnvironment.h"

#include <gtest/gtest.h>
#include <memory>

namespace zv::test {

class ServiziTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        env = std::make_unique<TempEnvironment>();
        resetProfilo();
        resetPartita();
        LinguaCorrente().clear();
        nuoveRisposte();
    }
    void TearDown() override
    {
        boxes.reset();
        LinguaCorrente().clear();
        env.reset();
    }

    // An Italian language file with the read-me and start texts, and the
    // language choice naming it.
    void scriviLingua()
    {
        TempEnvironment::write(env->program() + "LangSetting.ini", "[Language]\r\nCurrentLanguage=Prova\r\n");
        TempEnvironment::write(env->program() + "Prova.lng",
                               "[Strings]\r\n0001=\"Gi\xe0 in esecuzione\"\r\n0002=\"Titolo\"\r\n0003=\"x\"\r\n"
                               "0020=\"Riga uno\"\r\n0021=\"Riga due\"\r\n0022=\"Riga tre\"\r\n");
    }
    // A fresh script (the old one must go first: it restores its predecessor).
    void nuoveRisposte()
    {
        boxes.reset();
        boxes = std::make_unique<ScriptedMessageBoxes>();
    }
    QString leggimiAtteso() const { return QString::fromUtf8("Riga uno\r\n \r\nRiga due\r\n \r\nRiga tre\r\n"); }

    std::unique_ptr<TempEnvironment> env;
    std::unique_ptr<ScriptedMessageBoxes> boxes;
};

} // namespace zv::test
