// A register's data module on TfDmPadrao against the real server: load the
// list, include, modify and delete a row (accents kept both ways), and a
// save the database refuses (the error is shown, the entries stay).
#include <gtest/gtest.h>

#include "client/shell/uDmEmpresas.h"
#include "client/shell/uMensagens.h"
#include "platform/dataset/JsonCodec.h"
#include "tests/client/shell/ClienteTeste.h"

namespace trandor::client::teste {
namespace {

using platform::dataset::State;
using platform::dataset::Value;

// The trip-reason register written the way the areas write theirs.
class TfDmMotViagTeste : public TfDmPadrao {
public:
    // One table serves the query, the edit and the save, so a new query replaces the rows and the
    // cursor position an earlier operation left behind.
    TfDmMotViagTeste() { FDMemTableMotViag = NovaTabela("FDMemTableMotViag"); }

    bool ConsultarMotViag()
    {
        FDMemTableMotViag->clearFields();
        if (!Executar_Requisicao("TfSMMotViag", "MotViag", FDMemTableMotViag.get(), "", nullptr, roGet, false))
            return false;
        // The one all-NULL row of an empty register is no row.
        for (FDMemTableMotViag->first(); !FDMemTableMotViag->eof();) {
            // A NULL id has to read as 0 or less to be caught here. Deleting puts the cursor on
            // the following row, which is why this branch does not call next(); doing so would
            // step over a row unchecked.
            if (FDMemTableMotViag->fieldByName("MOTIVOS_VIAGENS_ID").asInteger() <= 0)
                FDMemTableMotViag->deleteRow();
            else
                FDMemTableMotViag->next();
        }
        return true;
    }
    void Incluir() override
    {
        // The query comes first so that the table has its columns before append() opens the new
        // row.
        ConsultarMotViag();
        DbState = dbsIncluindo;
        FDMemTableMotViag->append();
    }
    void Modificar(int AID) override
    {
        // Reloads before searching, so the edit starts from what the server holds now. An unknown
        // id throws before DbState changes, and the module does not claim to be editing a row it
        // has not found.
        ConsultarMotViag();
        if (!Localiza(AID))
            throw std::runtime_error("registro não encontrado");
        DbState = dbsEditando;
        FDMemTableMotViag->edit();
    }
    bool Excluir(int AID) override
    {
        // The id takes the place of the text parameter and no table is passed, so the rows in
        // memory stay as they were. The caller must query again to see the row gone.
        return Executar_Requisicao("TfSMMotViag", "MotViag", nullptr, AID, nullptr, roDelete, false);
    }
    // Sends the row under the cursor. The tests below pin the outcome: DbState returns to
    // dbsNenhum after a save that worked and stays as it was after a refusal.
    bool Gravar() override { return GravaLinhaAtual("TfSMMotViag", "MotViag", *FDMemTableMotViag); }
    bool Localiza(int AID) override
    {
        return FDMemTableMotViag->locate({"MOTIVOS_VIAGENS_ID"}, {Value(int64_t(AID))});
    }
    bool LocalizaF(const std::string& campo, const std::string& valor) override
    {
        return FDMemTableMotViag->locate({campo}, {Value(valor)});
    }
    void Cancelar() override
    {
        FDMemTableMotViag->cancel();
        DbState = dbsNenhum;
    }

    std::shared_ptr<Dataset> FDMemTableMotViag;
};

class DataModuleServidor : public ClienteTeste {};

TEST_F(DataModuleServidor, IncluiModificaEExcluiUmaLinhaIdaEVolta)
{
    ligaServidor();
    TfDmMotViagTeste dm;
    ASSERT_TRUE(dm.ConsultarMotViag()) << dialogos.resumo();
    // Counts are compared with this starting value, so the test does not depend on how many rows
    // the server begins with.
    const int antes = dm.FDMemTableMotViag->recordCount();

    dm.Incluir();
    ASSERT_TRUE(dm.DB_Incluindo());
    dm.FDMemTableMotViag->fieldByName("CODIGO").setInteger(41);
    dm.FDMemTableMotViag->fieldByName("DESCRICAO").setString("Entrega em São Paulo — açúcar");
    ASSERT_TRUE(dm.Gravar()) << dialogos.resumo();
    EXPECT_EQ(dm.DbState, dbsNenhum);

    // Queries again so that the checks read the server's copy and not the row just typed into
    // memory. The new id is also learned this way, by searching for the description.
    ASSERT_TRUE(dm.ConsultarMotViag());
    ASSERT_EQ(dm.FDMemTableMotViag->recordCount(), antes + 1);
    ASSERT_TRUE(dm.LocalizaF("DESCRICAO", "Entrega em São Paulo — açúcar"));
    const int id = static_cast<int>(dm.FDMemTableMotViag->fieldByName("MOTIVOS_VIAGENS_ID").asInteger());
    ASSERT_GT(id, 0);

    dm.Modificar(id);
    ASSERT_TRUE(dm.DB_Editando());
    dm.FDMemTableMotViag->fieldByName("DESCRICAO").setString("Coleta no Paraná");
    ASSERT_TRUE(dm.Gravar()) << dialogos.resumo();
    ASSERT_TRUE(dm.ConsultarMotViag());
    ASSERT_TRUE(dm.Localiza(id));
    EXPECT_EQ(dm.FDMemTableMotViag->fieldByName("DESCRICAO").asString(), "Coleta no Paraná");
    // The modification touched the description alone; the code must come back as the 41 typed at
    // the inclusion.
    EXPECT_EQ(dm.FDMemTableMotViag->fieldByName("CODIGO").asInteger(), 41);
    EXPECT_EQ(dm.FDMemTableMotViag->recordCount(), antes + 1);

    ASSERT_TRUE(dm.Excluir(id)) << dialogos.resumo();
    ASSERT_TRUE(dm.ConsultarMotViag());
    EXPECT_FALSE(dm.Localiza(id));
    EXPECT_EQ(dm.FDMemTableMotViag->recordCount(), antes);
    EXPECT_TRUE(dialogos.erros.empty()) << dialogos.resumo();
}

TEST_F(DataModuleServidor, ErroDoServidorAoGravarMostraOErroEMantemOsDados)
{
    ligaServidor();
    TfDmMotViagTeste dm;
    dm.Incluir();
    const std::string longa(300, 'x');   // the column holds 255 characters
    dm.FDMemTableMotViag->fieldByName("CODIGO").setInteger(7);
    dm.FDMemTableMotViag->fieldByName("DESCRICAO").setString(longa);
    EXPECT_FALSE(dm.Gravar());
    // The server refuses the user's data with 400: its own words, once.
    EXPECT_TRUE(dialogos.erros.empty()) << dialogos.resumo();
    ASSERT_EQ(dialogos.mensagens.size(), 1u) << dialogos.resumo();
    EXPECT_TRUE(dialogos.viuMensagem("O campo Descrição aceita no máximo 255 caracteres.")) << dialogos.resumo();
    // The module stays in its including state and the row stays open, so the user can shorten the
    // text and save again without retyping the rest.
    EXPECT_EQ(dm.DbState, dbsIncluindo);
    EXPECT_EQ(dm.FDMemTableMotViag->state(), State::Insert);
    EXPECT_EQ(dm.FDMemTableMotViag->fieldByName("DESCRICAO").asString(), longa);
    EXPECT_EQ(dm.FDMemTableMotViag->fieldByName("CODIGO").asInteger(), 7);
    // Nothing reached the database.
    TfDmMotViagTeste outro;
    // A second module has a table of its own, so this looks at the server's rows and not at the
    // refused entries still held by `dm`.
    ASSERT_TRUE(outro.ConsultarMotViag());
    EXPECT_FALSE(outro.LocalizaF("CODIGO", "7"));
}

TEST_F(DataModuleServidor, OperacoesAbstratasLevantamErro)
{
    // The base module made by the fixture's CriaDataModules is enough here: its operations throw
    // before a server is needed. Gravar differs from the others, answering false instead of
    // throwing.
    TfDmPadrao& dm = *fDmPadrao;
    EXPECT_THROW(dm.Incluir(), std::logic_error);
    EXPECT_THROW(dm.Modificar(1), std::logic_error);
    EXPECT_THROW(dm.Excluir(1), std::logic_error);
    EXPECT_THROW(dm.Localiza(1), std::logic_error);
    EXPECT_THROW(dm.Cancelar(), std::logic_error);
    EXPECT_FALSE(dm.Gravar());
}

TEST_F(DataModuleServidor, LimparMemTableSoEsvaziaTabelaAbertaComLinhas)
{
    // A table that was not opened and a null pointer must both be accepted quietly; the test
    // passes these two calls by their not throwing.
    Dataset fechada;
    fDmPadrao->Limpar_MemTable(&fechada);
    fDmPadrao->Limpar_MemTable(nullptr);
    Dataset t;
    platform::dataset::fromJson(t, R"([{"A":1},{"A":2}])");
    fDmPadrao->Limpar_MemTable(&t);
    EXPECT_EQ(t.recordCount(), 0);
    // The two rows go but the column A remains, so the emptied table can still be used with its
    // fields.
    EXPECT_EQ(t.fieldCount(), 1);
}

// One company with its addresses and contacts: the screens that start from
// the company's own state (the CT-e OS's origin and destination, the
// MDF-e's loading state) read them from the address table.
TEST_F(DataModuleServidor, EmpresaCarregadaComSeusEnderecosEContatos)
{
    ligaServidor();
    // The brace levels matter: array({ {pairs} }) makes an array of one object, while one level
    // less would make an array of two-element arrays.
    nlohmann::json corpo{{"NOME", "Transportes Serra Azul Ltda"}, {"CNPJ", "12345678000195"}, {"ID_INTERNO", 1},
                         {"Enderecos", nlohmann::json::array({{{"ENDERECO_ID", 0}, {"LOGRADOURO", "Avenida Paulista"},
                                                               {"CEP", "01310100"}, {"MUNICIPIOS_ID", 1}}})},
                         {"Contatos", nlohmann::json::array({{{"CONTATOS_ID", 0}, {"NOME_CONTATO", "Ana"}}})}};
    auto r = srv->post("/datasnap/rest/TfSMEmpresas/Empresas", corpo.dump());
    ASSERT_TRUE(r && r->status == 200) << (r ? r->body : "");
    ASSERT_NE(fDmEmpresas, nullptr);
    // The list lands in FDMemTableDados, where the CNPJ gives the id; the details query then fills
    // separate tables for the company, its addresses and its contacts.
    ASSERT_TRUE(fDmEmpresas->ConsultarEmpresas(0)) << dialogos.resumo();
    ASSERT_TRUE(fDmEmpresas->FDMemTableDados->locate({"CNPJ"}, {Value(std::string("12345678000195"))}));
    const int id = static_cast<int>(fDmEmpresas->FDMemTableDados->fieldByName("EMPRESAS_ID").asInteger());
    ASSERT_TRUE(fDmEmpresas->ConsultarEmpresas_Detalhes(id)) << dialogos.resumo();
    ASSERT_EQ(fDmEmpresas->FDMemTableEmpresas->recordCount(), 1);
    auto& end = *fDmEmpresas->FDMemTableEnderecos;
    ASSERT_TRUE(end.active());
    ASSERT_EQ(end.recordCount(), 1);
    end.first();
    EXPECT_EQ(end.fieldByName("LOGRADOURO").asString(), "Avenida Paulista");
    EXPECT_EQ(end.fieldByName("MUNICIPIOS_ID").asInteger(), 1);
    auto& contatos = *fDmEmpresas->FDMemTableContatos;
    ASSERT_TRUE(contatos.active());
    ASSERT_EQ(contatos.recordCount(), 1);
    contatos.first();
    EXPECT_EQ(contatos.fieldByName("NOME_CONTATO").asString(), "Ana");
}

TEST_F(DataModuleServidor, DataModulesCriadosNaOrdemDaPartida)
{
    // The fixture has already created the modules, so they are released to let the next creation
    // run the factories registered here.
    LiberaDataModules();
    std::vector<std::string> chamados;
    RegistraDataModule("TfDmClientes", [&] { chamados.push_back("TfDmClientes"); return new TfDmPadrao; });
    RegistraDataModule("TfDmAverbacao", [&] { chamados.push_back("TfDmAverbacao"); return new TfDmPadrao; });
    RegistraDataModule("TfDmCTe", [&] { chamados.push_back("TfDmCTe"); return new TfDmPadrao; });
    auto criados = CriaDataModules();
    // Registered as Clientes, Averbacao, CTe but created as Clientes, CTe, Averbacao: the order
    // comes from the start-up list, not from the registration.
    EXPECT_EQ(chamados, (std::vector<std::string>{"TfDmClientes", "TfDmCTe", "TfDmAverbacao"}));
    EXPECT_EQ(criados, (std::vector<std::string>{"TfDmPadrao", "TfDmPaises_UF_Cidades", "TfDmEmpresas",
                                                 "TfDmOperadores", "TfDmClientes", "TfDmCTe", "TfDmAverbacao"}));
    // The list names 61 modules while seven were created above: a name without a factory is passed
    // over.
    EXPECT_EQ(OrdemDataModules().size(), 61u);
    // The modules go before their factories are replaced. Those factories capture `chamados` by
    // reference, so they must not stay registered once this test returns.
    LiberaDataModules();
    // Back to the shell's own modules for the fixture's tear-down.
    RegistraDataModule("TfDmClientes", {});
    RegistraDataModule("TfDmAverbacao", {});
    RegistraDataModule("TfDmCTe", {});
    CriaDataModules();
}

} // namespace
} // namespace trandor::client::teste
