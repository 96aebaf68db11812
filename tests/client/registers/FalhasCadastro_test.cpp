// The register engine when a call fails: no edit screen on a record the
// server could not open, and a save the server refuses keeps the screen open
// with what the user typed, one message, and the next try can succeed.
#include "tests/client/registers/CadastroTeste.h"

#include "client/shell/uMensagens.h"
#include "client/shell/uTrataErros.h"
#include "tests/support/PortaMorta.h"

using namespace trandor;
using namespace trandor::client;
using namespace trandor::client::test;

namespace {

struct Caso {
    std::string stem;
    std::vector<std::pair<std::string, std::string>> validos;   // editor → value that passes every rule
    std::string editor;                                          // the one read back after the refusal
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.stem; }

class FalhasCadastro : public CadastroTeste, public ::testing::WithParamInterface<Caso> {
protected:
    // The server gone, the client pointed at an address no other server can
    // take meanwhile.
    void desliga()
    {
        srv.para();
        trandor::client::teste::ApontaClienteAPorta(morta.porta());
    }
    // The server back after a stop: a new port, the client pointed at it.
    void religa()
    {
        srv.inicia();
        PortaServidor = std::to_string(srv.porta());
        URLServidor = MontaURLServidor(HostServidor, PortaServidor);
    }
    trandor::test::PortaMorta morta;
};

} // namespace

TEST_P(FalhasCadastro, SemTelaNaFalhaETelaAbertaNaRecusa)
{
    const Caso& c = GetParam();
    const auto& decl = DeclCadastro(c.stem);
    dialogos.respostas = {mrNo};
    auto* lista = new TfForListCadastro(decl);
    lista->show();

    // The server is gone before the include: one message, no screen.
    desliga();
    dialogos.caixas.clear();
    dialogos.erros.clear();
    dialogos.modais = 0;
    lista->nbiInc->Click();
    if (decl.DuasTabelas) {
        EXPECT_EQ(dialogos.modais, 0);
        EXPECT_FALSE(dialogos.caixas.empty());
        EXPECT_TRUE(dialogos.erros.empty()) << dialogos.erros.front();
    }
    religa();

    // The server goes away while the user types: the save is refused once,
    // the screen and its text stay; with the server back the save succeeds.
    int avisos = -1;
    std::string mantido;
    dialogos.aoExibir = [&](QDialog& f) {
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        for (auto& [ed, v] : c.validos) Preenche(e.Editor(ed), v);
        desliga();
        dialogos.caixas.clear();
        dialogos.erros.clear();
        NovaAcaoDoUsuario();   // the user's click on "Gravar" (Click() sends no mouse press)
        e.nbiGravar->Click();
        avisos = static_cast<int>(dialogos.caixas.size() + dialogos.erros.size());
        EXPECT_TRUE(e.isVisible());
        mantido = Le(e.Editor(c.editor));
        religa();
        e.nbiGravar->Click();
        EXPECT_FALSE(e.isVisible());
    };
    NovaAcaoDoUsuario();   // the user's click on "Incluir" once the server is back
    lista->nbiInc->Click();
    EXPECT_EQ(avisos, 1);
    EXPECT_EQ(dialogos.caixas.front().texto, kMsgSemComunicacaoContato);
    for (auto& [ed, v] : c.validos)
        if (ed == c.editor) {
            EXPECT_EQ(mantido, v);
        }
    EXPECT_EQ(dialogos.ultimaCaixa(), "Dado gravado com sucesso");
    EXPECT_EQ(DmCadastro(decl).DbState, dbsNenhum);
    LiberaForm(lista);
}

INSTANTIATE_TEST_SUITE_P(
    Registros, FalhasCadastro,
    ::testing::Values(Caso{"Combustivel", {{"EdCodInterno", "5"}, {"EdDescricao", "Diesel S10"}}, "EdDescricao"},
                      Caso{"Banco",
                           {{"Ed_Numero", "237"}, {"Ed_Nome", "Bradesco"}, {"Ed_Extenso", "Banco Bradesco"},
                            {"Ed_Digito", "2"}},
                           "Ed_Extenso"}),
    [](const auto& info) { return info.param.stem; });
