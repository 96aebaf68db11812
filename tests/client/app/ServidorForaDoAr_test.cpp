// The clerk's day with the server gone: on every list of the main window
// that shows a row, "Editar" pressed while the server is away gives at most
// one notice; an editor whose record must come from the server does not
// open (no editor after the notice: it would show what could not be read),
// one whose record the list already holds opens (the list's reload after it
// gives the notice); never nothing at all.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "client/framework/uForListPadrao.h"
#include "client/shell/uForPrincipal.h"
#include "client/shell/uGlobais.h"
#include "tests/client/app/DiaDeTrabalho.h"
#include "tests/client/shell/ClienteNoServidor.h"
#include "tests/support/PortaMorta.h"

namespace trandor::client::teste {
namespace {

TEST_F(DiaDeTrabalho, ComOServidorForaDoArEditarDeCadaListaDaUmAvisoENaoAbreEditor)
{
    // Rows in as many lists as the day makes.
    PRECISA(cadastros);
    PRECISA(cteDigitado);
    PRECISA(mdfe);
    PRECISA(receber);
    PRECISA(orcamento);
    PRECISA(romaneio);
    PRECISA(cteOS);
    PRECISA(cartaCorrecao);
    PRECISA(comprovante);
    Sessao& s = S();
    TDialogosTeste& dialogos = s.dialogos;

    std::vector<QAction*> comandos;
    for (QAction* a : fForPrincipal->findChildren<QAction*>())
        if (a->objectName().startsWith("ActList") && a->isEnabled())
            comandos.push_back(a);
    ASSERT_GT(comandos.size(), 30u);

    int listasComLinha = 0;
    std::vector<std::string> semLinha;
    for (QAction* a : comandos) {
        const std::string nome = a->objectName().toStdString();
        SCOPED_TRACE(nome + " (" + a->text().toStdString() + ")");
        int profundidade = 0;
        bool testada = false;
        std::vector<std::string> abertas;        // what "Editar" opened
        std::vector<std::string> aposUmAviso;    // what it opened after the server was found away
        std::vector<std::string> avisos;
        dialogos.aoExibirForm = [&](QDialog& d) {
            if (profundidade > 0) {
                const std::string nome =
                    std::string(d.metaObject()->className()) + " \"" + d.windowTitle().toStdString() + "\"";
                abertas.push_back(nome);
                if (!dialogos.mensagens.empty() || !dialogos.erros.empty())
                    aposUmAviso.push_back(nome);
                return int(QDialog::Rejected);
            }
            auto* lista = dynamic_cast<TfForListPadrao*>(&d);
            if (!lista) {
                return int(QDialog::Rejected);
            }
            d.show();
            QApplication::processEvents();
            if (lista->TemLinhaVisivel() && lista->nbiEdit && lista->nbiEdit->isVisible()) {
                lista->ApplicationEventsIdle();
                // The server goes away; the list still shows its rows.
                const int porta = s.srv->porta();
                s.srv->para();
                auto morta = std::make_unique<trandor::test::PortaMorta>(porta);
                dialogos.mensagens.clear();
                dialogos.erros.clear();
                ++profundidade;
                Clica(lista->nbiEdit);
                QApplication::processEvents();
                --profundidade;
                for (const auto& m : dialogos.mensagens)
                    avisos.push_back(m.texto);
                for (const auto& e : dialogos.erros)
                    avisos.push_back("[erro] " + e.mensagem + " " + e.detalhe);
                testada = true;
                // Back for the next list.
                morta.reset();
                s.srv->inicia();
                ApontaClienteAPorta(s.srv->porta());
            }
            d.hide();
            return int(QDialog::Rejected);
        };
        a->trigger();
        QApplication::processEvents();
        if (!testada) {
            semLinha.push_back(nome);
            continue;
        }
        ++listasComLinha;
        std::string todos;
        for (const auto& t : avisos)
            todos += "\n  " + t;
        std::string editores;
        for (const auto& e : aposUmAviso)
            editores += " " + e;
        EXPECT_LE(avisos.size(), 1u) << "one action, notices:" << todos;
        if (!avisos.empty())
            EXPECT_EQ(avisos[0], "Servidor fora do ar ou inacessível: verifique a rede e tente de novo.");
        // An editor after the notice would show what could not be read; one
        // before it (its record was in the list) is the list's to reload after.
        EXPECT_TRUE(aposUmAviso.empty()) << "opened on data that could not be read:" << editores;
        EXPECT_FALSE(avisos.empty() && abertas.empty()) << "\"Editar\" did nothing, said nothing";
    }
    dialogos.aoExibirForm = [](QDialog& f) { return S().roteiro.exibe(f); };
    std::string vazias;
    for (const auto& n : semLinha)
        vazias += " " + n;
    std::cout << "[          ] " << listasComLinha << " lists with a row; without:" << vazias << "\n";
    EXPECT_GT(listasComLinha, 15) << "lists without a row:" << vazias;
}

} // namespace
} // namespace trandor::client::teste
