// The simple registers, banks, agencies, insurers and brokers end to end:
// per register its rules (exact message, focused editor) and one include →
// save → edit → delete round trip through the screens, against the real
// server.
#include "tests/client/registers/CadastroTeste.h"

#include "client/registers/uControlCadastro.h"
#include "client/shell/uTrataErros.h"

using namespace trandor;
using namespace trandor::client;
using namespace trandor::client::test;

namespace {

// One way to break a valid screen. The values are laid over Caso.validos, and saving must then
// show mensagem; an empty foco skips the focus check, as for the bank combo of Agencia.
struct Regra {
    std::vector<std::pair<std::string, std::string>> valores;   // editor → value, over the valid ones
    std::string mensagem;
    std::string foco;
};

// All that one register needs to pass through the shared test body. stem picks the declaration,
// and coluna must read back exactly novoValor once the edit is saved.
struct Caso {
    std::string stem;
    std::vector<std::pair<std::string, std::string>> validos;   // editor → value that passes every rule
    std::vector<Regra> regras;
    std::string editor, coluna, novoValor;                       // the change of the edit step
    int codigoProposto = -1;                                      // -1: no proposal expected
};

// A case prints as its register's stem (test output and names), not as bytes.
void PrintTo(const Caso& c, std::ostream* os) { *os << c.stem; }

// Each Caso runs the whole body in a fixture of its own, so registers share no server rows.
class CadastrosSimples : public CadastroTeste, public ::testing::WithParamInterface<Caso> {};

} // namespace

// One listing and its dataset serve all three stages. Include finds the key of the new row, and
// edit and delete use that key. Each opening of the edit screen is driven by the handler in
// dialogos.aoExibir, which must be replaced before the call that opens the screen.
TEST_P(CadastrosSimples, RegrasEIdaEVolta)
{
    const Caso& c = GetParam();
    const auto& decl = DeclCadastro(c.stem);
    // SetUp leaves EmpresaId at 0, so a register kept per company needs one before its listing is
    // built.
    if (decl.PorEmpresa) EmpresaId = criaEmpresa();
    if (decl.PorEmpresa) {
        ASSERT_GT(EmpresaId, 0);
    }
    std::string banco;
    // An agency refers to a bank, and the bank's key is known only after the server has stored it.
    // It is therefore found again by its short name, and the case table carries a placeholder for
    // it.
    if (c.stem == "Agencia") {
        auto r = srv.post("/datasnap/rest/TfSMBanco/Banco",
                          R"({"BANCO_ID":0,"NUMERO":"998","NOME_SIGLA":"TESTE","NOME_EXTENSO":"Banco de Teste","DIGITO":"9"})");
        ASSERT_TRUE(r && r->status / 100 == 2);
        for (auto& b : lista("/datasnap/rest/TfSMBanco/Banco"))
            if (b.value("NOME_SIGLA", "") == "TESTE") banco = std::to_string(b["BANCO_ID"].get<int>());
        // Without this stop the placeholder would turn into empty text and the bank rule would
        // fail for the wrong reason.
        ASSERT_FALSE(banco.empty());
    }
    // "$BANCO" stands for the key of the bank made above
    auto valor = [&](const std::string& v) { return v == "$BANCO" ? banco : v; };
    dialogos.respostas = {mrNo};   // no system-supplied rows
    auto* lista = new TfForListCadastro(decl);
    lista->show();
    EXPECT_EQ(lista->windowTitle(), "Listagem de " + decl.Titulo);
    // A register of many rows (the banks) shows its first page at once: the
    // whole list arrives behind it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return lista->ListaCompleta(); }, 10000));
    auto& dm = DmCadastro(decl);
    // Counted only once the list is complete; rows arriving later would upset the antes + 1
    // comparisons below.
    const int antes = dm.Lista().recordCount();

    // Include: every rule refuses with its message and focus; then the valid row is saved.
    dialogos.caixas.clear();
    // -2 differs from the -1 that means no expectation and from the codes in the table, so a
    // proposal that was not read fails the comparison after the include.
    int proposto = -2;
    // Runs inside lista->Incluir() while the edit screen is open. Checks on the open screen belong
    // here, because by the time Incluir returns the screen has closed.
    dialogos.aoExibir = [&](QDialog& f) {
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        EXPECT_EQ(e.windowTitle(), "Inclusão/Edição de " + decl.Titulo);
        EXPECT_EQ(dm.DbState, dbsIncluindo);
        // Read before the first Preenche, which would overwrite the proposed code.
        if (decl.PropoeCodigo) proposto = e.Ed<QSpinBox>(decl.EditorCodigo)->value();
        for (const auto& r : c.regras) {
            // Valid values go back first, so just one rule is broken at a time. For Combustivel
            // the first rule sets the code to 0; without the reset the second rule would still
            // meet that 0 and show the code message instead of the description one.
            for (auto& [ed, v] : c.validos) Preenche(e.Editor(ed), valor(v));
            for (auto& [ed, v] : r.valores) Preenche(e.Editor(ed), valor(v));
            e.nbiGravar->Click();
            EXPECT_EQ(dialogos.ultimaCaixa(), r.mensagem);
            if (!r.foco.empty()) {
                EXPECT_EQ(Foco(e), r.foco) << r.mensagem;
            }
            // A refused save must leave the screen open, since the next rule is tried on the same
            // one.
            EXPECT_TRUE(e.isVisible()) << r.mensagem;
        }
        // The last rule left its bad value behind, so the valid set is typed once more before the
        // save that must succeed.
        for (auto& [ed, v] : c.validos) Preenche(e.Editor(ed), valor(v));
        e.nbiGravar->Click();
        EXPECT_FALSE(e.isVisible());
    };
    lista->Incluir();
    EXPECT_EQ(dialogos.ultimaCaixa(), "Dado gravado com sucesso");
    EXPECT_TRUE(dialogos.erros.empty()) << (dialogos.erros.empty() ? "" : dialogos.erros[0]);
    if (c.codigoProposto >= 0) {
        EXPECT_EQ(proposto, c.codigoProposto);
    }
    // The later stages need the new row, so a wrong count ends the test here.
    ASSERT_EQ(dm.Lista().recordCount(), antes + 1);
    EXPECT_EQ(dm.DbState, dbsNenhum);
    // the new row has the highest key
    int id = 0;
    // Keys 3, 4 and 9 give id 9. The scan ends past the last row, so the locate that follows is
    // needed before a field can be read.
    for (dm.Lista().first(); !dm.Lista().eof(); dm.Lista().next())
        id = std::max(id, static_cast<int>(dm.Lista().fieldByName(decl.Grade.Chave).asInteger()));
    ASSERT_TRUE(dm.Lista().locate({decl.Grade.Chave}, {int64_t{id}}));
    if (decl.PorEmpresa) {
        EXPECT_EQ(dm.Lista().fieldByName("EMPRESAS_ID").asInteger(), EmpresaId);
    }

    // Edit: the screen shows the stored values; the change is saved.
    dialogos.aoExibir = [&](QDialog& f) {
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        EXPECT_EQ(dm.DbState, dbsEditando);
        for (auto& [ed, v] : c.validos)
            if (qobject_cast<QLineEdit*>(e.Editor(ed)) || qobject_cast<QSpinBox*>(e.Editor(ed))) {
                // v is compared as written in the case, without valor(), so the combo holding
                // $BANCO has to stay out of this check. A spin box holding 5 reads back as "5".
                EXPECT_EQ(Le(e.Editor(ed)), v) << ed;
            }
        Preenche(e.Editor(c.editor), c.novoValor);
        e.nbiGravar->Click();
    };
    lista->Editar();
    EXPECT_EQ(dialogos.ultimaCaixa(), "Dado gravado com sucesso");
    // Still one more than at the start: the edit must change the row and not add a second.
    ASSERT_EQ(dm.Lista().recordCount(), antes + 1);
    // Sets the cursor by key whatever position the save left it in. The deletion below also
    // derives its grid row from it: record number 3 is row index 2.
    ASSERT_TRUE(dm.Lista().locate({decl.Grade.Chave}, {int64_t{id}}));
    EXPECT_EQ(dm.Lista().fieldByName(c.coluna).asString(), c.novoValor);

    // Delete after the confirmation.
    lista->fFrDbGrid->GridDBView->selecionaLinha(dm.Lista().recNo() - 1);
    // Must be set before Deletar, which asks its question during the call.
    dialogos.respostas = {mrYes};
    lista->Deletar();
    // The question has to be the last box shown, so this also checks that no other box follows a
    // deletion. Its wording depends on whether the register allows several rows to be deleted at
    // once.
    EXPECT_EQ(dialogos.caixas.back().texto, decl.ExclusaoMultipla
                                                ? "Deseja realmente excluir o(s) registro(s) selecionado(s)?"
                                                : "Deseja realmente excluir este registro?");
    // The count shows that one row went, and the failed locate shows that it was the right one.
    EXPECT_EQ(dm.Lista().recordCount(), antes);
    EXPECT_FALSE(dm.Lista().locate({decl.Grade.Chave}, {int64_t{id}}));
    EXPECT_TRUE(dialogos.erros.empty()) << (dialogos.erros.empty() ? "" : dialogos.erros[0]);
    // The listing goes before TearDown deletes the data module whose rows it shows.
    LiberaForm(lista);
}

// In each case the valid values come first, then the rules, then the editor, column and new text
// of the edit, and last the proposed code. Empty text and blanks are separate inputs because their
// messages differ, "Está vazio." against "Contém somente espaços.". The bad CNPJ changes just the
// last check digit, 81 to 82. A stem also becomes part of the test name, so it must be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Registros, CadastrosSimples,
    ::testing::Values(
        Caso{"Combustivel",
             {{"EdCodInterno", "5"}, {"EdDescricao", "Diesel S10"}},
             {{{{"EdCodInterno", "0"}}, "Código inválido ou não informado.", "EdCodInterno"},
              {{{"EdDescricao", "  "}}, "Descrição Contém somente espaços.", "EdDescricao"}},
             "EdDescricao", "DESCRICAO", "Diesel S500", 1},
        Caso{"MotViag",
             {{"EdCodInterno", "3"}, {"edDesc", "Entrega"}},
             {{{{"EdCodInterno", "0"}}, "Código inválido ou não informado.", "EdCodInterno"},
              {{{"edDesc", ""}}, "Descrição Está vazio.", "edDesc"}},
             "edDesc", "DESCRICAO", "Coleta", 1},
        Caso{"HistPadrao",
             {{"edHist", "PAGTO"}, {"edDesc", ""}},
             {{{{"edHist", ""}}, "Histórico Está vazio.", "edHist"}},
             "edDesc", "DESCRICAO", "Pagamento de fornecedor"},
        Caso{"NaturezaOperacao",
             {{"edCfop", "9353"}, {"edRotulo", "Prestação"}},
             {{{{"edCfop", ""}}, "CFOP Está vazio.", "edCfop"},
              {{{"edRotulo", ""}}, "Rótulo Está vazio.", "edRotulo"}},
             "edRotulo", "Rotulo", "Prestação de serviço"},
        Caso{"SitTributaria",
             {{"edCodigo", "00"}, {"edRotulo", "Tributação normal"}},
             {{{{"edCodigo", ""}}, "CST Está vazio.", "edCodigo"},
              {{{"edRotulo", " "}}, "Rótulo Contém somente espaços.", "edRotulo"}},
             "edRotulo", "rotulo", "Tributada integralmente"},
        Caso{"Centro_Custo",
             {{"EdCodInterno", "7"}, {"EdDescricao", "Frota"}},
             {{{{"EdCodInterno", "0"}}, "Código inválido ou não informado.", "EdCodInterno"},
              {{{"EdDescricao", ""}}, "Descrição Está vazio.", "EdDescricao"}},
             "EdDescricao", "DESCRICAO", "Frota pesada", 1},
        Caso{"Banco",
             {{"Ed_Numero", "237"}, {"Ed_Nome", "Bradesco"}, {"Ed_Extenso", "Banco Bradesco"}, {"Ed_Digito", "2"},
              {"Ed_CodSwift", ""}},
             {{{{"Ed_Numero", ""}}, "Número Está vazio.", "Ed_Numero"},
              {{{"Ed_Nome", ""}}, "Nome do Banco (Sigla) Está vazio.", "Ed_Nome"},
              {{{"Ed_Extenso", " "}}, "Nome do Banco (Extenso) Contém somente espaços.", "Ed_Extenso"},
              {{{"Ed_Digito", ""}}, "Dígito Está vazio.", "Ed_Digito"}},
             "Ed_Nome", "NOME_SIGLA", "BRADESCO"},
        Caso{"Agencia",
             {{"edNome", "Centro"}, {"FrBancos", "$BANCO"}, {"edNumero", "1234"}, {"edDigito", "5"}},
             {{{{"edNome", ""}}, "Agência Está vazio.", "edNome"},
              {{{"FrBancos", "0"}}, "Banco inválido ou não informado.", ""},
              {{{"edNumero", " "}}, "Número Contém somente espaços.", "edNumero"},
              {{{"edDigito", ""}}, "Dígito Está vazio.", "edDigito"}},
             "edNome", "NOME", "Centro Sul"},
        Caso{"Seguradora",
             {{"EdCodInterno", "1"}, {"edCNPJ", "11222333000181"}, {"edNome", "Seguros Gerais"}},
             {{{{"EdCodInterno", "0"}}, "Código inválido ou não informado.", "EdCodInterno"},
              {{{"edCNPJ", "11222333000182"}}, "CNPJ inválido ou não informado.", "edCNPJ"},
              {{{"edNome", ""}}, "Nome Está vazio.", "edNome"}},
             "edNome", "NOME", "Seguros Gerais S.A.", -1},
        Caso{"CorretoraSeg",
             {{"EdCodInterno", "4"}, {"edNome", "Corretora Boa"}},
             {{{{"EdCodInterno", "0"}}, "Código inválido ou não informado.", "EdCodInterno"},
              {{{"edNome", ""}}, "Nome Está vazio.", "edNome"}},
             "edNome", "NOME", "Corretora Melhor", 1}),
    [](const auto& info) { return info.param.stem; });
