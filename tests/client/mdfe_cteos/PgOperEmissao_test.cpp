// The payment of the transport operation against the real server and the
// stub authority: an event with its payment groups, components and
// instalments saved and loaded back through the server, the event built
// from it as the rules say (each group with only its own rows, instalments
// only for a group paid in instalments, the payment institution's digits or
// the bank data, CPF or CNPJ by the person type), then transmitted, stored
// as "E" with its XML, and a group deleted on the server while editing.
#include <gtest/gtest.h>

#include <QApplication>

#include <filesystem>
#include <fstream>

#include "client/cte/uLeituraCampos.h"
#include "client/mdfe_cteos/uDmMDFe.h"
#include "client/mdfe_cteos/uDmPg_Oper_MDFe.h"
#include "fiscal/mdfe/FiscMDFe.h"
#include "fiscal/mdfe/fdlEnvEventoMDFe.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"
#include "tests/client/mdfe_cteos/MDFeFontesTeste.h"
#include "tests/client/shell/ClienteTeste.h"
#include "tests/fiscal/cte/AssinaturaTeste.h"
#include "tests/support/fiscal/StubAutoridade.h"

using namespace trandor::client;
using namespace trandor::client::teste;
using trandor::test::StubAutoridade;
using Json = nlohmann::ordered_json;
namespace pd = platform::dataset;

namespace {

// Used only to build the stub's canned reply: once as it stands for the event's return, once with
// "/wsdl/X" added for the result element around it.
const std::string kNs = "http://www.portalfiscal.inf.br/mdfe";

// An MDF-e key of the test company with its check digit.
std::string ChaveMDFe()
{
    // The 43 digits hold the state 35, the month 2403, the CNPJ 12345678000195 that SetUp
    // registers, model 58, series 001 and number 42, so the key agrees with the company and with
    // the NUMERO the event is saved with.
    std::string k = "3524031234567800019558001000000042100000042";
    // Modulo 11 from the right, with weights running 2 to 9 and starting again at 2. For this key
    // the sum is 510, 510 % 11 is 4, and 11 - 4 gives the digit 7.
    int soma = 0, peso = 2;
    for (auto it = k.rbegin(); it != k.rend(); ++it) {
        soma += (*it - '0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int dv = 11 - soma % 11;
    // Remainders 0 and 1 would give 11 and 10; both become 0, so the key keeps 44 digits.
    return k + std::to_string(dv >= 10 ? 0 : dv);
}

// Each test runs a payment data module on top of an MDF-e module whose service addresses lead to a
// local stub authority. gravaEvento stores the event through the server, and the tests then build
// or transmit it from its stored key.
class PgOper : public ClienteTeste {
protected:
    void SetUp() override
    {
        ClienteTeste::SetUp();
        ligaServidor();
        Json corpo{{"NOME", "Transportes Trandor Ltda"}, {"CNPJ", "12345678000195"}, {"ID_INTERNO", 1}};
        auto r = srv->post("/datasnap/rest/TfSMEmpresas/Empresas", corpo.dump());
        // A fatal failure here ends SetUp and skips the test body, but TearDown still runs; its
        // resets accept pointers that were never filled.
        ASSERT_TRUE(r && r->status == 200) << (r ? r->body : "");
        // The key is read back as the highest one in the table, so no other company may be
        // inserted between the post and this query.
        EmpresaId = std::stoi(sql("SELECT MAX(EMPRESAS_ID) FROM EMPRESAS"));
        OperadorId = 1;
        stub = std::make_unique<StubAutoridade>(cte_teste::Assinador().pki);
        // Both services get a stub address whose path is the service name itself. The second test
        // registers its reply under the same path, "/RecepcaoEvento_3.00", so the two spellings
        // must stay equal.
        std::string ini = "[MDFe_SP_H]\r\n";
        for (const char* k : {"MDFeStatusServico_3.00", "RecepcaoEvento_3.00"})
            ini += std::string(k) + "=" + stub->url("/" + std::string(k)) + "\r\n";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the modules below are created.
        std::ofstream(home.path() / "ZEDuDODiZodivadu.ini", std::ios::binary) << ini;
        mdfe = std::make_unique<TfDmMDFe>();
        mdfe->SetFontes(&fontes, &fontes);
        // The first test expects the built event to carry taHomologacao, so this value and that
        // expectation change together.
        fontes.ambiente = "Homologação";
        mdfe->LeConfigFiscal = ConfigFiscalTeste;
        mdfe->FiscMDFe().Configuracoes().Arquivos().SetPathSchemas(trandor::test::schemasDir().string() + "/");
        dm = std::make_unique<TfDmPg_Oper_MDFe>(mdfe.get());
    }
    void TearDown() override
    {
        // The payment module was given a raw pointer to the MDF-e module and so goes first; the
        // stub goes after both, as the configured addresses lead to it.
        dm.reset();
        mdfe.reset();
        stub.reset();
        ClienteTeste::TearDown();
    }
    std::string sql(const std::string& comando, bool ler = true) { return srv->sql(comando, ler); }

    // Appends a row with the first free negative key and its parent's key.
    static void linha(pd::Dataset& t, const char* chave, const char* pai, int64_t idPai, const Json& campos)
    {
        // One counter serves all three tables and is not reset between calls, so no two rows
        // appended in a run share a temporary key. The first gravaEvento of a process uses -1 to
        // -8, with -1 and -5 for its groups; a second one goes on from -9.
        static int64_t proximo = 0;
        t.append();
        t.fieldByName(chave).setInteger(--proximo);
        t.fieldByName(pai).setInteger(idPai);
        for (auto it = campos.begin(); it != campos.end(); ++it) {
            // A name the table does not have is skipped without a failure, so a misspelt field in
            // the test data shows up only in a later expectation.
            auto* f = t.findField(it.key());
            if (!f)
                continue;
            // Only whole numbers go in as integers. Amounts and dates are given as text in the
            // Brazilian form, such as "1000,00", and a JSON value of another type would throw in
            // the string branch.
            if (it.value().is_number_integer())
                f->setInteger(it.value().get<int64_t>());
            else
                f->setString(it.value().get<std::string>());
        }
        t.post();
    }

    // An event with two groups: A and B on the first (a company paid in cash
    // through a payment institution, with an instalment row that must not
    // be sent); C on the second (a person paid in instalments through a
    // bank, with two instalments).
    int gravaEvento()
    {
        dm->Incluir();
        auto& e = *dm->FDMemTablePg_Oper_MDFe;
        for (auto [campo, valor] : std::vector<std::pair<const char*, std::string>>{
                 {"CHAVE_ACESSO", ChaveMDFe()}, {"PROTOCOLO", "935240000000001"}, {"NUMERO", "42"}})
            e.fieldByName(campo).setString(valor);
        // The two numbers differ so that a swap would show; the transmitted XML must carry them
        // padded to five digits, 00003 and 00002.
        e.fieldByName("QTD_VIAGENS").setInteger(3);
        e.fieldByName("NRO_VIAGEM").setInteger(2);
        e.fieldByName("DATA_EMISSAO").setString("16/03/2024");
        e.post();
        auto& pg = *dm->FDMemTablePg_Oper_InfPag;
        auto& cp = *dm->FDMemTablePg_Oper_Comp;
        auto& pz = *dm->FDMemTablePg_Oper_InfPrazo;
        // This group has both an institution's CNPJ and bank data, to prove that the institution
        // wins: the built group must have an empty bank and agency.
        linha(pg, "PG_OPER_INFPAG_ID", "PG_OPER_MDFE_ID", 0,
              {{"TIPO_PESSOA", "J"}, {"CNPJ", "11.444.777/0001-61"}, {"NOME", "Logística Ágil Ltda"},
               {"VAL_CONTRATO", "1000,00"}, {"IND_PAG", kPagVista}, {"CNPJ_IPEF", "33.041.062/0001-09"},
               {"COD_BANCO", "341"}, {"COD_AGENCIA", "1234"}, {"EMPRESAS_ID", EmpresaId}});
        // linha leaves the table on the row it posted, so the key has to be read before the next
        // group is appended.
        const int64_t g1 = cte_campos::Int(pg, "PG_OPER_INFPAG_ID");
        // The components add up to the contract value: 600,00 + 400,00 = 1000,00 here, and a
        // single 500,00 in the second group.
        linha(cp, "PG_OPER_COMP_ID", "PG_OPER_INFPAG_ID", g1,
              {{"TIPO_COMP", kCompPedagio}, {"DESC_COMP", "AA"}, {"VALOR_COMP", "600,00"}});
        linha(cp, "PG_OPER_COMP_ID", "PG_OPER_INFPAG_ID", g1,
              {{"TIPO_COMP", kCompOutros}, {"DESC_COMP", "BB"}, {"VALOR_COMP", "400,00"}});
        linha(pz, "PG_OPER_INFPRAZO_ID", "PG_OPER_INFPAG_ID", g1,
              {{"NUM_PARCELA", 1}, {"DATA_VENC", "20/04/2024"}, {"VAL_PARCELA", "1000,00"}});
        // The empty CNPJ_IPEF makes this group fall back on its bank data, and the two instalments
        // of 250,00 make up its 500,00.
        linha(pg, "PG_OPER_INFPAG_ID", "PG_OPER_MDFE_ID", 0,
              {{"TIPO_PESSOA", "F"}, {"CPF", "529.982.247-25"}, {"NOME", "José Agregado"},
               {"VAL_CONTRATO", "500,00"}, {"IND_PAG", kPagPrazo}, {"CNPJ_IPEF", ""}, {"COD_BANCO", "001"},
               {"COD_AGENCIA", "4321"}, {"EMPRESAS_ID", EmpresaId}});
        const int64_t g2 = cte_campos::Int(pg, "PG_OPER_INFPAG_ID");
        linha(cp, "PG_OPER_COMP_ID", "PG_OPER_INFPAG_ID", g2,
              {{"TIPO_COMP", kCompPedagio}, {"DESC_COMP", "CC"}, {"VALOR_COMP", "500,00"}});
        for (int n : {1, 2})
            linha(pz, "PG_OPER_INFPRAZO_ID", "PG_OPER_INFPAG_ID", g2,
                  {{"NUM_PARCELA", n}, {"DATA_VENC", n == 1 ? "20/04/2024" : "20/05/2024"}, {"VAL_PARCELA", "250,00"}});
        EXPECT_TRUE(dm->Gravar()) << dialogos.resumo();
        // Filtered by the test's company, the highest key is the event just saved, also when a
        // test calls this twice.
        return std::stoi(sql("SELECT MAX(PG_OPER_MDFE_ID) FROM PG_OPER_MDFE WHERE EMPRESAS_ID = " +
                             std::to_string(EmpresaId)));
    }

    TFontesMDFeTeste fontes;
    std::unique_ptr<StubAutoridade> stub;
    std::unique_ptr<TfDmMDFe> mdfe;
    std::unique_ptr<TfDmPg_Oper_MDFe> dm;
};

} // namespace

TEST_F(PgOper, GruposDoEventoPelasRegras)
{
    const int id = gravaEvento();
    ASSERT_GT(id, 0);
    // Reads the event back from the server, so what is checked below has been through storage and
    // no longer depends on the temporary negative keys.
    ASSERT_TRUE(dm->ConsultarPg_Oper_MDFe_Detalhes(id));
    auto& f = mdfe->FiscMDFe();
    f.EventoMDFe().Evento.Clear();
    ASSERT_TRUE(dm->MontaEvento(f, fontes));
    ASSERT_EQ(f.EventoMDFe().Evento.Count(), 1);
    const auto& ev = f.EventoMDFe().Evento.Items(0).InfEvento;
    EXPECT_EQ(ev.TpEvento, fisc::TdfeTpEvento::tePagamentoOperacao);
    EXPECT_EQ(ev.nSeqEvento, 1);
    EXPECT_EQ(ev.Chave, ChaveMDFe());
    EXPECT_EQ(ev.CNPJCPF, "12345678000195");
    EXPECT_EQ(ev.tpAmbiente, fisc::TdfeTipoAmbiente::taHomologacao);
    EXPECT_EQ(ev.DetEvento.nProt, "935240000000001");
    EXPECT_EQ(ev.DetEvento.infViagens.qtdViagens, 3);
    EXPECT_EQ(ev.DetEvento.infViagens.nroViagem, 2);
    const auto& pags = ev.DetEvento.infPag;
    ASSERT_EQ(pags.Count(), 2);
    struct Grupo {
        std::string doc, nome, ipef, banco, agencia;
        fisc::mdfe::TIndPag ind;
        std::vector<std::string> comps;
        size_t parcelas;
    };
    // Documents are expected as bare digits and names without accents ("Logística Ágil" becomes
    // "Logistica Agil"). The first group expects 0 instalments although one row was stored for it,
    // as it is paid in cash.
    const Grupo esperados[] = {
        {"11444777000161", "Logistica Agil Ltda", "33041062000109", "", "", fisc::mdfe::TIndPag::ipVista, {"AA", "BB"}, 0},
        {"52998224725", "Jose Agregado", "", "001", "4321", fisc::mdfe::TIndPag::ipPrazo, {"CC"}, 2},
    };
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const auto& p = pags.Items(i);
        const auto& g = esperados[i];
        EXPECT_EQ(p.CNPJCPF, g.doc);
        EXPECT_EQ(p.xNome, g.nome);
        EXPECT_EQ(p.infBanc.CNPJIPEF, g.ipef);
        EXPECT_EQ(p.infBanc.codBanco, g.banco);
        EXPECT_EQ(p.infBanc.codAgencia, g.agencia);
        EXPECT_EQ(p.indPag, g.ind);
        std::vector<std::string> comps;
        for (int k = 0; k < p.Comp.Count(); ++k)
            comps.push_back(p.Comp.Items(k).xComp);
        EXPECT_EQ(comps, g.comps);
        EXPECT_EQ(static_cast<size_t>(p.infPrazo.Count()), g.parcelas);
    }
    EXPECT_EQ(pags.Items(0).Comp.Items(1).tpComp, fisc::mdfe::TComp::tcOutros);
    EXPECT_EQ(pags.Items(1).infPrazo.Items(1).vParcela, trandor::Currency::fromDouble(250));

    // A company that cannot be loaded adds no event.
    f.EventoMDFe().Evento.Clear();
    fontes.semEmpresa = true;
    EXPECT_FALSE(dm->MontaEvento(f, fontes));
    EXPECT_EQ(f.EventoMDFe().Evento.Count(), 0);
    fontes.semEmpresa = false;

    // Editing: a group deleted goes on the server at once.
    dm->Modificar(id);
    auto& pg = *dm->FDMemTablePg_Oper_InfPag;
    // The last row is the second group; removing it must leave one of the two stored.
    pg.last();
    EXPECT_TRUE(dm->Excluir_Pg_Oper_InfPag(static_cast<int>(cte_campos::Int(pg, "PG_OPER_INFPAG_ID"))));
    // The count is read straight from the database before Cancelar, which shows that the deletion
    // did not wait for a save.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM PG_OPER_INFPAG WHERE PG_OPER_MDFE_ID = " + std::to_string(id)), "1");
    dm->Cancelar();
}

TEST_F(PgOper, TransmitidoFicaRegistradoComSeuXml)
{
    const int id = gravaEvento();
    ASSERT_GT(id, 0);
    const std::string chave = ChaveMDFe();
    auto resposta = [&](int seq, const std::string& protocolo) {
        // Clearing first drops the requests received so far, so a count of 1 after each
        // transmission means that transmission alone.
        stub->limpar();
        stub->rota("/RecepcaoEvento_3.00", "",
                   "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
                   "<mdfeRecepcaoEventoResult xmlns=\"" + kNs + "/wsdl/X\"><retEventoMDFe versao=\"3.00\" xmlns=\"" + kNs +
                       "\"><infEvento Id=\"ID" + protocolo + "\"><tpAmb>2</tpAmb><verAplic>RS-1</verAplic><cOrgao>35"
                       "</cOrgao><cStat>135</cStat><xMotivo>Evento registrado e vinculado a MDF-e</xMotivo><chMDFe>" +
                       chave + "</chMDFe><tpEvento>110116</tpEvento><xEvento>Pagamento Operacao MDF-e</xEvento>"
                               "<nSeqEvento>" + std::to_string(seq) + "</nSeqEvento><dhRegEvento>2024-03-16T18:00:00-03:00"
                               "</dhRegEvento><nProt>" + protocolo + "</nProt></infEvento></retEventoMDFe>"
                               "</mdfeRecepcaoEventoResult></soap:Body></soap:Envelope>");
    };
    resposta(1, "935240000000019");
    // The answer must be in place before the call, because EmitirPg_Oper_MDFe asks for
    // confirmation before it sends.
    dialogos.respostas = {mrYes};
    dm->EmitirPg_Oper_MDFe(id);
    EXPECT_TRUE(dialogos.viuMensagem("Evento de Pagamento de Transporte MDF-e registrado com sucesso\r\rChave de Acesso :" +
                                     chave + "\rProtocolo :935240000000019"))
        << dialogos.resumo();
    ASSERT_EQ(stub->quantidade(), 1u);
    const std::string corpo = stub->recebidas()[0].body;
    // The institution's CNPJ can only come from the first group and bank 001 only from the second,
    // so finding both shows that the two groups travel in one event.
    for (const char* s : {"<tpEvento>110116</tpEvento>", "<qtdViagens>00003</qtdViagens>", "<nroViagem>00002</nroViagem>",
                          "<CNPJIPEF>33041062000109</CNPJIPEF>", "<codBanco>001</codBanco>"})
        EXPECT_NE(corpo.find(s), std::string::npos) << s;
    // The stored STATUS is the xMotivo text of the stub's reply, so the two strings must match.
    EXPECT_EQ(sql("SELECT C_STATUS || '|' || STATUS FROM PG_OPER_MDFE WHERE PG_OPER_MDFE_ID = " + std::to_string(id)),
              "E|Evento registrado e vinculado a MDF-e");
    EXPECT_NE(sql("SELECT ARQ_XML FROM PG_OPER_MDFE_XML WHERE PG_OPER_MDFE_ID = " + std::to_string(id)).find("110116"),
              std::string::npos);

    EXPECT_NE(corpo.find("<nSeqEvento>1</nSeqEvento>"), std::string::npos);

    // A second payment event of the same manifest goes with the next sequence.
    const int segundo = gravaEvento();
    // The second event has the same access key as the first, already registered one, which is why
    // sequence 2 is expected.
    resposta(2, "935240000000020");
    dialogos.respostas = {mrYes};
    dm->EmitirPg_Oper_MDFe(segundo);
    ASSERT_EQ(stub->quantidade(), 1u) << dialogos.resumo();
    EXPECT_NE(stub->recebidas()[0].body.find("<nSeqEvento>2</nSeqEvento>"), std::string::npos);
    EXPECT_EQ(sql("SELECT C_STATUS FROM PG_OPER_MDFE WHERE PG_OPER_MDFE_ID = " + std::to_string(segundo)), "E");

    // Declining the question sends nothing.
    stub->limpar();
    dialogos.respostas = {mrNo};
    dm->EmitirPg_Oper_MDFe(id);
    // The count starts from zero because the stub was cleared just before; otherwise the second
    // event's request would still be counted.
    EXPECT_EQ(stub->quantidade(), 0u);
}
