// A register list after its edit screen closes: the row just saved (or the
// one the user was on, when the screen was left) stays selected, so the next
// "Editar" opens the same record.
#include "tests/client/registers/CadastroTeste.h"

#include "client/framework/uFrDbGrid.h"
#include "client/shell/uTrataErros.h"

using namespace trandor;
using namespace trandor::client;
using namespace trandor::client::test;

namespace {

class ListaMantemLinha : public CadastroTeste {};

} // namespace

TEST_F(ListaMantemLinha, LinhaGravadaOuDeixadaContinuaSelecionada)
{
    const auto& decl = DeclCadastro("Combustivel");
    for (auto [codigo, nome] : {std::pair{"1", "Diesel S10"}, {"2", "Diesel S500"}, {"3", "Etanol"}}) {
        auto r = srv.post("/datasnap/rest/TfSMCombustivel/Combustivel",
                          std::string(R"({"COMBUSTIVEL_ID":0,"ID_INTERNO":)") + codigo + R"(,"DESCRICAO":")" + nome +
                              "\"}");
        ASSERT_TRUE(r && r->status / 100 == 2) << (r ? r->body : "");
    }
    dialogos.respostas = {mrNo};
    auto* tela = new TfForListCadastro(decl);
    tela->show();
    auto& dm = DmCadastro(decl);
    ASSERT_EQ(dm.Lista().recordCount(), 3);
    // Keys asked of the server, so the list's cursor is not moved by the test.
    auto idDe = [&](const std::string& nome) {
        for (auto& c : lista("/datasnap/rest/TfSMCombustivel/Combustivel"))
            if (c.value("DESCRICAO", "") == nome) return c[decl.Grade.Chave].get<int>();
        return 0;
    };
    const int primeiro = idDe("Diesel S10");
    ASSERT_GT(primeiro, 0);
    ASSERT_TRUE(dm.Lista().locate({decl.Grade.Chave}, {int64_t{primeiro}}));
    auto selecionado = [&] {
        const int linha = tela->fFrDbGrid->GridDBView->linhaSelecionadaVisivel();
        if (linha < 0) return -1;
        return tela->fFrDbGrid->IdSelec().empty() ? -1 : tela->fFrDbGrid->IdSelec().front();
    };
    ASSERT_EQ(selecionado(), primeiro);

    struct Passo {
        const char* descricao;
        bool incluir;
        bool grava;
    } passos[] = {
        {"edição gravada", false, true},
        {"inclusão gravada", true, true},
        {"edição deixada sem gravar", false, false},
        {"inclusão deixada sem gravar", true, false},
    };
    int esperado = primeiro;
    int n = 0;
    for (const auto& p : passos) {
        SCOPED_TRACE(p.descricao);
        const std::string texto = std::string("Biodiesel ") + std::to_string(++n);
        dialogos.aoExibir = [&](QDialog& f) {
            auto& e = dynamic_cast<TfForEditCadastro&>(f);
            if (p.incluir) Preenche(e.Editor("EdCodInterno"), std::to_string(10 + n));
            Preenche(e.Editor("EdDescricao"), texto);
            if (p.grava) {
                e.nbiGravar->Click();
            } else {
                dialogos.respostas = {mrNo};   // "Deseja salvar as alterações?"
                e.nbiSair->Click();
            }
        };
        if (p.incluir)
            tela->Incluir();
        else
            tela->Editar();
        if (p.incluir && p.grava) esperado = idDe(texto);
        ASSERT_GT(esperado, 0);
        // The dataset's cursor is where the grid shows it; the next "Editar" opens that record.
        EXPECT_EQ(selecionado(), esperado);
        EXPECT_EQ(tela->IdAtual(), esperado);
    }
    LiberaForm(tela);
}
