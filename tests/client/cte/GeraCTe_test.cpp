// Building the CT-e model from its records, as golden cases: the fixed
// records of FontesTeste.h, changed per case, give the XML the rules say
// (environment, emission form, taker, ICMS group, complement, billing);
// every document that should be valid is signed with the test company
// certificate and validated against the shipped schemas.
#include <gtest/gtest.h>

#include <functional>

#include <QString>

#include "client/cte/uDmCTe.h"
#include "client/shell/uGlobais.h"
#include "fiscal/cte/FiscCTeConhecimentos.h"
#include "tests/client/cte/FontesTeste.h"
#include "tests/client/shell/DialogosTeste.h"
#include "tests/fiscal/cte/AssinaturaTeste.h"
#include "tests/fiscal/cte/CTeDocumentos.h"
#include "tests/support/TempDir.h"
#include "tests/support/server/ServidorTeste.h"

using namespace trandor::client;
using namespace trandor::client::teste;

namespace {

// Google Test calls SetUp once before a test body and TearDown once after it, but the table tests
// below call both again for each case. A repeated SetUp replaces dm and registro, while home,
// dialogos and fontes live as long as the whole test. Whatever a case changes in those three is
// still there for the next case unless the loop puts it back.
struct GeraCTe : ::testing::Test {
    void SetUp() override
    {
        // The reset comes before the assignments below, so nothing it clears can undo them. A test
        // that sets further globals must do so after SetUp for the same reason.
        ZeraGlobais();
        ExeDiretorio = home.path();
        EmpresaId = 1;
        OperadorId = 1;
        dm = std::make_unique<TfDmCTe>();
        // dm is given the address of fontes, not a copy, so a test may still change the sources
        // after SetUp and the build sees the change. The first table test relies on this when a
        // case sets f.ambiente.
        dm->SetFontes(&fontes);
        dm->LeConfigFiscal = ConfigFiscalTeste;
        dm->FiscCTe().Configuracoes().Arquivos().SetPathSchemas(trandor::test::schemasDir().string());
        registro = CTeTeste(cte_teste::ChaveNFe(101), cte_teste::ChaveNFe(102));
    }
    void TearDown() override
    {
        dm.reset();
        ZeraGlobais();
    }
    // Loads the record as the server answers it and builds the document.
    fisc::cte::Conhecimento* Monta()
    {
        // The record is loaded as an array of one row, with its nested arrays as detail rows, and
        // first() then puts the cursor on that row. Changes to registro made after this point do
        // not reach the document.
        platform::dataset::fromJsonValue(*dm->FDMemTableCTe, nlohmann::ordered_json::array({registro}));
        dm->FDMemTableCTe->first();
        // A null result therefore has two sources, a configuration that fails here or a builder
        // that refuses, so tests that expect null also look at the dialogs to tell which it was.
        // The tests do not delete the returned pointer and use it before TearDown resets dm.
        if (!dm->ConfigFISC_CTe())
            return nullptr;
        return dm->MontarCTe();
    }

    // Members are destroyed in reverse order of declaration, so dm goes before fontes, dialogos
    // and home. Keep dm declared after fontes, since dm was given its address.
    trandor::test::TempDir home{"cte-gera"};
    TDialogosTeste dialogos;
    TFontesTeste fontes;
    std::unique_ptr<TfDmCTe> dm;
    nlohmann::ordered_json registro;
};

// One golden case. The strings in contem and naoContem are searched as plain text in the XML, so a
// fragment spanning several elements also fixes their order and that nothing stands between them.
struct Caso {
    std::string nome;
    // Runs after SetUp and before the build, on the fresh record and the shared sources. Left
    // empty, the fixed record is used as it is.
    std::function<void(nlohmann::ordered_json&, TFontesTeste&)> ajuste;
    std::vector<std::string> contem;
    std::vector<std::string> naoContem = {};
    bool layout300 = false;
    bool contingencia = false;
};

} // namespace

TEST_F(GeraCTe, RegistrosDaoOXmlDasRegras)
{
    const std::string nfe1 = cte_teste::ChaveNFe(101), nfe2 = cte_teste::ChaveNFe(102);
    // A complement or an annulment lists the CT-e it refers to.
    const std::string cte1 = cte_teste::ChaveCTe(201), cte2 = cte_teste::ChaveCTe(202);
    // The complement and the annulment take their keys from the same detail lines that hold NF-e
    // keys in a normal CT-e. Without this swap the build would be refused, because a complement
    // with a model 55 key is stopped, as the last test of the file shows.
    auto refereCTe = [&](nlohmann::ordered_json& r) {
        r["CTeInfDocNFe"][0]["CHAVE_ACESSO"] = cte1;
        r["CTeInfDocNFe"][1]["CHAVE_ACESSO"] = cte2;
    };
    // The fragments show several rules by their numbers. The natOp text breaks off inside a word
    // because it is cut at 60 characters. In the first case 12 % of 1500.00 gives 180.00. In the
    // CST 20 case 1200.00 less 20 % at 12 % would be 115.20, yet the XML must hold 144.00, so
    // recorded values go out without being recomputed. The annulment runs in layout 3.00, where
    // the second of the two keys is the one that stays.
    const std::vector<Caso> casos = {
        {"normal sem configuração: homologação, emissão normal, tomador remetente, CST 00, cobrança",
         {},
         {"<cUF>35</cUF><cCT>30317453</cCT><CFOP>5353</CFOP><natOp>Prestacao de servico de transporte a "
          "estabelecimento comerci</natOp>",
          "<mod>57</mod><serie>1</serie><nCT>123</nCT><dhEmi>2024-03-15T10:30:00-03:00</dhEmi><tpImp>1</tpImp>"
          "<tpEmis>1</tpEmis>",
          "<tpAmb>2</tpAmb><tpCTe>0</tpCTe><procEmi>0</procEmi>",
          "<cMunEnv>3550308</cMunEnv><xMunEnv>Sao Paulo</xMunEnv><UFEnv>SP</UFEnv><modal>01</modal>"
          "<tpServ>0</tpServ><cMunIni>3509502</cMunIni><xMunIni>Campinas</xMunIni><UFIni>SP</UFIni>"
          "<cMunFim>3304557</cMunFim><xMunFim>Rio de Janeiro</xMunFim><UFFim>RJ</UFFim><retira>1</retira>"
          "<indIEToma>2</indIEToma><toma3><toma>0</toma></toma3>",
          "<xCaracAd>CARGA FRAGIL</xCaracAd><xEmi>Operador de Teste</xEmi>",
          "<xObs>Entregar no horario comercial</xObs>",
          "<emit><CNPJ>12345678000195</CNPJ><IE>111222333444</IE><xNome>Transportes Trandor Ltda</xNome>"
          "<xFant>Trandor Logistica</xFant><enderEmit><xLgr>Rua Sao Bento</xLgr>",
          "<CRT>3</CRT>",
          "<rem><CNPJ>11444777000161</CNPJ><IE>ISENTO</IE><xNome>CTE EMITIDO EM AMBIENTE DE HOMOLOGACAO - SEM VALOR "
          "FISCAL</xNome><xFant>Remetente Industria Ltda</xFant><fone>2122223333</fone><enderReme><xLgr>Avenida Atlantica</xLgr>",
          "<dest><CPF>52998224725</CPF>", "<cMun>3304557</cMun><xMun>Rio de Janeiro</xMun><CEP>22010000</CEP><UF>RJ</UF><cPais>1058</cPais>",
          "<vPrest><vTPrest>1500.00</vTPrest><vRec>1500.00</vRec><Comp><xNome>FRETE PESO</xNome>"
          "<vComp>1500.00</vComp></Comp></vPrest>",
          "<ICMS00><CST>00</CST><vBC>1500.00</vBC><pICMS>12.00</pICMS><vICMS>180.00</vICMS></ICMS00>",
          "<infCarga><vCarga>25000.00</vCarga><proPred>ELETRONICOS</proPred><xOutCat>CAIXAS</xOutCat>"
          "<infQ><cUnid>01</cUnid><tpMed>PESO BRUTO</tpMed><qCarga>1200.5000</qCarga></infQ></infCarga>",
          "<infNFe><chave>" + nfe1 + "</chave><dPrev>2024-03-17</dPrev></infNFe><infNFe><chave>" + nfe2 + "</chave></infNFe>",
          "<rodo><RNTRC>12345678</RNTRC></rodo>",
          "<cobr><dup><nDup>123-1</nDup><dVenc>2024-04-15</dVenc><vDup>500.00</vDup></dup><dup><nDup>123-2</nDup>"},
         {"<vTotTrib>", "<infAdFisco>", "<fat>", "<toma4>"}},
        {"produção com contingência em SP: SVC-RS",
         [](auto&, TFontesTeste& f) { f.ambiente = "Produção"; },
         {"<tpEmis>7</tpEmis>", "<tpAmb>1</tpAmb>"}, {}, false, true},
        {"sem configuração a contingência não vale",
         {},
         {"<tpEmis>1</tpEmis>", "<tpAmb>2</tpAmb>"}, {}, false, true},
        {"tomador outros, empresa sem inscrição: não contribuinte",
         [](auto& r, auto&) { r["ITEMSCOMBO_ID_TIPO_TOMADOR"] = kTomaOutros; r["CLI_TOMADOR_ID"] = 104; },
         {"<indIEToma>9</indIEToma><toma4><toma>4</toma><CNPJ>11222333000181</CNPJ><xNome>Tomador Servicos Ltda</xNome>",
          "<email>cliente@example.com</email></toma4>"},
         {"<toma3>"}},
        {"CST 20 com redução da base",
         [](auto& r, auto&) { r["ST_ID"] = 2; r["VAL_BASE_CALC_ICMS"] = "1200,00"; r["VAL_ICMS"] = "144,00"; },
         {"<ICMS20><CST>20</CST><pRedBC>20.00</pRedBC><vBC>1200.00</vBC><pICMS>12.00</pICMS><vICMS>144.00</vICMS></ICMS20>"}},
        {"CST 40 só o código", [](auto& r, auto&) { r["ST_ID"] = 3; },
         {"<ICMS45><CST>40</CST></ICMS45>"}, {"<vBC>"}},
        {"CST 60 valores retidos", [](auto& r, auto&) { r["ST_ID"] = 4; },
         {"<ICMS60><CST>60</CST><vBCSTRet>1500.00</vBCSTRet><vICMSSTRet>180.00</vICMSSTRet><pICMSSTRet>12.00</pICMSSTRet>"}},
        {"90B: ICMS de outra UF", [](auto& r, auto&) { r["ST_ID"] = 6; },
         {"<ICMSOutraUF><CST>90</CST><pRedBCOutraUF>20.00</pRedBCOutraUF><vBCOutraUF>1500.00</vBCOutraUF>"},
         {"<ICMS90>"}},
        {"Simples Nacional", [](auto& r, auto&) { r["ST_ID"] = 7; },
         {"<ICMSSN><CST>90</CST><indSN>1</indSN></ICMSSN>"}},
        {"tributos aproximados e informação ao fisco",
         [](auto& r, auto&) { r["VAL_TOTTRIB"] = "250,00"; r["INF_ADFISCO"] = " Regime especial "; },
         {"<vTotTrib>250.00</vTotTrib><infAdFisco>Regime especial</infAdFisco>"}},
        {"complemento 4.00: uma chave por documento",
         [&](auto& r, auto&) { r["FINALIDADE_ID"] = kFinComplemento; refereCTe(r); },
         {"<tpCTe>1</tpCTe>", "<infCteComp><chCTe>" + cte1 + "</chCTe></infCteComp><infCteComp><chCTe>" + cte2 + "</chCTe></infCteComp>"},
         {"<infCTeNorm>"}},
        {"anulação", [&](auto& r, auto&) { r["FINALIDADE_ID"] = kFinAnulacao; refereCTe(r); },
         {"<tpCTe>2</tpCTe>", "<infCteAnu><chCte>" + cte2 + "</chCte><dEmi>"}, {"<infCTeNorm>"}, true},
        {"finalidade de código fora da tabela é normal", [](auto& r, auto&) { r["FINALIDADE_ID"] = kFinCodigo7; },
         {"<infCTeNorm>", "<tpCTe>0</tpCTe>"}},
        {"destinatário estrangeiro",
         [](auto& r, auto&) { r["CLI_DESTINATARIO_ID"] = 103; },
         {"<dest><CNPJ>00000000000000</CNPJ>", "<cMun>9999999</cMun><xMun>EXTERIOR</xMun>", "<UF>EX</UF><cPais>1600</cPais>"}},
        {"sem duplicatas não há cobrança",
         [](auto& r, auto&) { r["CteFat"][0].erase("CteFatDup"); },
         {"<rodo>"}, {"<cobr>"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Google Test has already run SetUp once, and this further call gives the case a new dm
        // and an untouched record. It must come before ajuste, which edits that record.
        SetUp();
        if (c.ajuste)
            c.ajuste(registro, fontes);
        // rfind with position 0 is a prefix test, so a case whose name begins with "produção" runs
        // in production whatever its ajuste did. Otherwise the environment stays as ajuste left
        // it, and unset means tpAmb 2. Mind this when naming a new case.
        fontes.ambiente = c.nome.rfind("produção", 0) == 0 ? std::optional<std::string>("Produção") : fontes.ambiente;
        // Both switches are globals and are assigned in each round, so a case that leaves them
        // false does not inherit true from the one before. They have to be set after SetUp, which
        // resets the globals, and before Monta, which reads them.
        UsarVersaoCTeAnterior = c.layout300;
        EmissaoContingencia = c.contingencia;
        auto* doc = Monta();
        ASSERT_NE(doc, nullptr) << dialogos.resumo();
        // The text is taken before signing, so the fragments are compared with the bare document.
        const std::string xml = doc->XMLOriginal();
        for (const auto& s : c.contem)
            EXPECT_NE(xml.find(s), std::string::npos) << s << "\n" << xml;
        for (const auto& s : c.naoContem)
            EXPECT_EQ(xml.find(s), std::string::npos) << s;
        // The CT-e schema requires the Signature element, so validating before signing would fail
        // even for a correct document. A case added to this table must therefore be valid as a
        // whole, not just contain its fragments.
        doc->Assinar();
        EXPECT_NO_THROW(doc->Validar()) << doc->ErroValidacaoCompleto();
        // fontes is not rebuilt by SetUp. Without this reset the "Produção" of the second case
        // would still be set in the third, which expects tpEmis 1 and tpAmb 2.
        fontes.ambiente.reset();
        TearDown();
    }
}

// In layout 3.00 infCteComp has a single key, so of two document lines the later one stays: 201 is
// written first and 202 replaces it. In layout 4.00 the same two lines give two infCteComp
// elements, as the complement case above checks.
TEST_F(GeraCTe, ComplementoDoLayout300GuardaSoAUltimaChave)
{
    UsarVersaoCTeAnterior = true;
    registro["FINALIDADE_ID"] = kFinComplemento;
    registro["CTeInfDocNFe"][0]["CHAVE_ACESSO"] = cte_teste::ChaveCTe(201);
    registro["CTeInfDocNFe"][1]["CHAVE_ACESSO"] = cte_teste::ChaveCTe(202);
    auto* doc = Monta();
    ASSERT_NE(doc, nullptr) << dialogos.resumo();
    EXPECT_EQ(doc->CTe().infCteComp.chave, cte_teste::ChaveCTe(202));
    EXPECT_EQ(doc->CTe().infCTe.versao, 3.00);
    EXPECT_NE(doc->XMLOriginal().find("versao=\"3.00\""), std::string::npos);
}

// Three failures of a block that end in different ways: a document with the block left empty, no
// document plus an error message, and a false result with no message.
TEST_F(GeraCTe, FalhasDosBlocos)
{
    // A finality item that no longer exists: no finality block at all.
    registro["FINALIDADE_ID"] = 999;
    // A missing item is not the same as an item with an unknown code. Id 999 finds no row, so the
    // normal block stays empty (no infQ, no RNTRC) though the document is still built. The
    // kFinCodigo7 item of the first test does exist, and is treated as a normal CT-e.
    auto* doc = Monta();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->CTe().infCTeNorm.infCarga.infQ.Count(), 0);
    EXPECT_TRUE(doc->CTe().infCTeNorm.rodo.RNTRC.empty());

    // An item code that is not a number stops the builder with its message.
    SetUp();
    fontes.itens.locate({"ITEMSCOMBO_ID"}, {platform::dataset::Value(int64_t{kUnidKG})});
    fontes.itens.edit();
    fontes.itens.fieldByName("ITEMSCOMBO_ID").setInteger(kUnidKG);
    fontes.itens.post();
    // The codes in CTE_LEGENDA are texts that the builder turns into numbers, so "x" makes that
    // conversion fail for the delivery date item. The change goes between edit() and post(), and
    // it stays in fontes for the rest of this test because SetUp does not reload the items.
    fontes.itens.locate({"ITEMSCOMBO_ID"}, {platform::dataset::Value(int64_t{kDataSem})});
    fontes.itens.edit();
    fontes.itens.fieldByName("CTE_LEGENDA").setString("x");
    fontes.itens.post();
    EXPECT_EQ(Monta(), nullptr);
    // The message names the block being built, which tells this null apart from one caused by the
    // configuration.
    EXPECT_TRUE(dialogos.viuErro("Erro ao Gerar Bloco de InfComplementar")) << dialogos.resumo();

    // Without the selected company the identification fails silently.
    SetUp();
    // The row is loaded by hand because GerarBlocoIde is called directly. Monta would build the
    // other blocks as well, and the kDataSem item is still broken by the step above.
    platform::dataset::fromJsonValue(*dm->FDMemTableCTe, nlohmann::ordered_json::array({registro}));
    fontes.semEmpresa = true;
    // dialogos still holds the InfComplementar error of the previous step. Unless the list is
    // emptied here, the check that this failure is silent could not pass.
    dialogos.erros.clear();
    fisc::cte::TCTe cte;
    EXPECT_FALSE(dm->GerarBlocoIde(cte));
    EXPECT_TRUE(dialogos.erros.empty());
}

TEST_F(GeraCTe, DestinatarioEstrangeiroCadastradoNoServidorVaiParaOXmlValido)
{
    // The consignee as the register stores it: a foreign address with the
    // state "EX" and the municipality "EXTERIOR" of the seed data.
    trandor::test::ServidorTeste srv;
    // Fetches a list and returns its rows. An answer wrapped as an object is opened first: with
    // {"result": [[row, row]]} the rows are the first element of result. A failed request is
    // recorded by EXPECT and goes on with an empty array when there is no answer at all, so the
    // search in it finds nothing and the ASSERT on that result ends the test.
    auto lista = [&](const std::string& caminho) {
        auto r = srv.get(caminho);
        EXPECT_TRUE(r && r->status == 200) << caminho;
        auto j = r ? nlohmann::ordered_json::parse(r->body) : nlohmann::ordered_json::array();
        if (j.is_object() && j.contains("result")) j = j["result"][0];
        // column names as the register's (upper case)
        nlohmann::ordered_json out = nlohmann::ordered_json::array();
        for (const auto& l : j) {
            nlohmann::ordered_json o = nlohmann::ordered_json::object();
            // Only the row's own keys are turned to upper case; names inside nested values keep
            // their case.
            for (auto it = l.begin(); it != l.end(); ++it) o[QString::fromStdString(it.key()).toUpper().toStdString()] = it.value();
            out.push_back(o);
        }
        return out;
    };
    // Returns a copy of the first row whose field is exactly this text, or a null JSON value,
    // which the callers test with is_null(). The contains and is_string checks come first because
    // reading a missing key of a const object is undefined and get<std::string>() on a number
    // throws.
    auto primeiro = [](const nlohmann::ordered_json& linhas, const char* campo, const std::string& valor) {
        for (const auto& l : linhas)
            if (l.contains(campo) && l[campo].is_string() && l[campo].get<std::string>() == valor) return l;
        return nlohmann::ordered_json();
    };
    const auto argentina = primeiro(lista("/datasnap/rest/TfServerMethods/Paises"), "NOME_PAIS", "ARGENTINA");
    const auto ex = primeiro(lista("/datasnap/rest/TfServerMethods/UnidadesFederais"), "UF", "EX");
    ASSERT_FALSE(argentina.is_null());
    ASSERT_FALSE(ex.is_null());
    // The id goes into the path as dump() writes it, so it has to be a JSON number; a string would
    // be written with its quotes.
    const auto exterior = primeiro(lista("/datasnap/rest/TfServerMethods/Cidades/" + ex["ESTADOS_ID"].dump()),
                                   "NOME_MUNICIPIO", "EXTERIOR");
    ASSERT_FALSE(exterior.is_null());
    EXPECT_EQ(exterior["COD_MUNICIPIO"], 9999999);

    auto r = srv.post("/datasnap/rest/TfSMEmpresas/Empresas",
                      R"({"EMPRESAS_ID":0,"ID_INTERNO":1,"CNPJ":"12345678000195","NOME":"Trandor"})");
    ASSERT_TRUE(r && r->status == 200);
    // The company was posted with EMPRESAS_ID 0, so the id it really got is read back from the
    // list and used for the client and for the client query.
    const int emp = lista("/datasnap/rest/TfSMEmpresas/Empresas/0")[0]["EMPRESAS_ID"].get<int>();
    const auto principal = primeiro(lista("/datasnap/rest/TfServerMethods/ItemsCombo/Tipo_Endereco"), "CAPTION",
                                    "Principal");
    // The address is sent with just the ids of country and municipality. The state, municipality
    // name and country code checked further down are therefore filled in by the server from its
    // own tables.
    nlohmann::ordered_json cliente{
        {"CLIENTES_ID", 0}, {"EMPRESAS_ID", emp}, {"ID_INTERNO", 1}, {"TIPO_PESSOA", "J"},
        {"CNPJ", "99999999000191"}, {"NOME", "Importadora Austral SA"}, {"STATUS", "S"},
        {"Enderecos", nlohmann::ordered_json::array({{{"ENDERECO_ID", 0}, {"STATUS", "S"},
                                                      {"TIPO_ENDERECO_ID", principal.value("ITEMSCOMBO_ID", nlohmann::ordered_json())},
                                                      {"LOGRADOURO", "Avenida Corrientes"}, {"NUMERO", "1234"},
                                                      {"BAIRRO", "San Nicolás"}, {"CEP", ""},
                                                      {"PAISES_ID", argentina["PAISES_ID"]},
                                                      {"MUNICIPIOS_ID", exterior["MUNICIPIOS_ID"]}}})}};
    r = srv.post("/datasnap/rest/TfSMClientes/Clientes", cliente.dump());
    ASSERT_TRUE(r && r->status == 200) << (r ? r->body : "");
    const auto linhas = lista("/datasnap/rest/TfSMClientes/Clientes/" + std::to_string(emp));
    ASSERT_EQ(linhas.size(), 1u);
    auto linha = linhas[0];
    EXPECT_EQ(linha["E_UF"], "EX");
    EXPECT_EQ(linha["E_NOME_MUNICIPIO"], "EXTERIOR");
    EXPECT_EQ(linha["E_COD_PAIS"], argentina["COD_PAIS"]);

    // That row is the CT-e's consignee.
    linha["CLIENTES_ID"] = 105;
    auto clientes = ClientesTeste();
    clientes.push_back(linha);
    platform::dataset::fromJsonValue(fontes.clientes, clientes);
    registro["CLI_DESTINATARIO_ID"] = 105;
    auto* doc = Monta();
    ASSERT_NE(doc, nullptr) << dialogos.resumo();
    const std::string xml = doc->XMLOriginal();
    // The search starts at <dest> because the sender carries the same homologation name earlier in
    // the XML and would satisfy the xNome check by itself. If there is no <dest>, find gives npos
    // and substr throws, which fails the test.
    const auto dest = xml.substr(xml.find("<dest>"));
    // cPais has four digits in the XML while the register holds a number, so the expected text is
    // padded with zeros on the left: 45 would become 0045.
    for (const std::string& s : std::vector<std::string>{"<xNome>CTE EMITIDO EM AMBIENTE DE HOMOLOGACAO", "<xLgr>Avenida Corrientes</xLgr>",
                                "<cMun>9999999</cMun><xMun>EXTERIOR</xMun>",
                                "<UF>EX</UF><cPais>" + QString::number(argentina["COD_PAIS"].get<int>()).rightJustified(4, '0').toStdString() +
                                    "</cPais><xPais>ARGENTINA</xPais>"})
        EXPECT_NE(dest.find(s), std::string::npos) << s << "\n" << dest.substr(0, 800);
    doc->Assinar();
    EXPECT_NO_THROW(doc->Validar()) << doc->ErroValidacaoCompleto();
}

// Emitted from a screen whose "Cálculo automático" is ticked, a CT-e whose
// ICMS value does not follow from its base, reduction and rate is refused
// (the value a change of the service value left behind); the same CT-e
// emitted otherwise keeps the values typed.
TEST_F(GeraCTe, ICMSQueNaoSegueABaseERecusadoComCalculoAutomatico)
{
    struct Caso {
        const char* nome;
        int st;
        const char *base, *reducao, *aliquota, *icms;
        bool automatico;
        const char* recusa;   // nullptr: built
    };
    // The value expected depends on the situation. Under 00 the reduction is ignored: 1500.00 at
    // 12 % is 180.00 even with 20 % entered. Under 20 it counts: 1000.00 less 20 % is 800.00, and
    // 12 % of that is 96.00, so 120.00 is refused. 90B also reduces: 900.00 at 7 % is 63.00. Under
    // 60 the amounts are withheld tax, so 5.00 passes although 12 % of the base is 120.00.
    const Caso casos[] = {
        {"00 com o ICMS de antes da mudança do valor", 1, "2800,00", "0,00", "12,00", "282,00", true, "R$ 336,00"},
        {"00 recalculado", 1, "2800,00", "0,00", "12,00", "336,00", true, nullptr},
        {"00: a redução da situação não conta", 1, "1500,00", "20,00", "12,00", "180,00", true, nullptr},
        {"20 sobre a base reduzida", 2, "1000,00", "20,00", "12,00", "96,00", true, nullptr},
        {"20 sobre a base inteira", 2, "1000,00", "20,00", "12,00", "120,00", true, "R$ 96,00"},
        {"90B com redução", 6, "1000,00", "10,00", "7,00", "63,00", true, nullptr},
        {"60: valores retidos, não calculados", 4, "1000,00", "0,00", "12,00", "5,00", true, nullptr},
        {"digitado à mão, sem cálculo automático", 1, "2800,00", "0,00", "12,00", "282,00", false, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        SetUp();
        registro["ST_ID"] = c.st;
        registro["VAL_BASE_CALC_ICMS"] = c.base;
        registro["PERC_RED_BC"] = c.reducao;
        registro["PERC_ALIQUOTA_ICMS"] = c.aliquota;
        registro["VAL_ICMS"] = c.icms;
        // The flag belongs to dm, which SetUp has just replaced, so it has to be set again in each
        // round and before Monta.
        dm->ConfereICMSAutomatico = c.automatico;
        auto* doc = Monta();
        if (c.recusa) {
            EXPECT_EQ(doc, nullptr);
            EXPECT_TRUE(dialogos.viuErro("Erro ao Gerar Bloco de ValImposto")) << dialogos.resumo();
            // The message has to show both figures, the calculated one (R$ 336,00) and the one in
            // the record (R$ 282,00), so that the clerk can compare them.
            EXPECT_NE(dialogos.resumo().find(c.recusa), std::string::npos) << dialogos.resumo();
            EXPECT_NE(dialogos.resumo().find(std::string("R$ ") + c.icms), std::string::npos) << dialogos.resumo();
        } else {
            ASSERT_NE(doc, nullptr) << dialogos.resumo();
        }
        TearDown();
    }
}

// Before the emission the ICMS of a CT-e is as its figures give it: a value
// typed by hand that differs from base × (1 − reduction) × rate by more than
// a cent is shown to the clerk with both figures and goes out only when
// confirmed; a taxed situation with a rate of 0 is refused, saying why,
// whether the box was ticked or not.
TEST_F(GeraCTe, ICMSForaDoCalculoPerguntadoEAliquotaZeroRecusada)
{
    struct Caso {
        const char* nome;
        int st;
        const char *base, *reducao, *aliquota, *icms;
        bool automatico;
        int resposta;                // the clerk's answer to the question (0: no question expected)
        std::vector<std::string> pergunta;   // what the question shows
        const char* recusa;          // nullptr: not refused
        bool monta;
    };
    // The tolerance is one cent on the rounded result. 3500.00 less 33.33 % is 2333.45, and 12 %
    // of that is 280.014, so 280.01: 280.02 passes without a question and 280.03 is asked about.
    // Situation 20 with a reduction of 0 is refused even though 240.00 is exactly 12 % of 2000.00,
    // so agreeing with the formula is not enough there.
    const Caso casos[] = {
        {"20: o ICMS de antes da mudança do valor, confirmado", 2, "3500,00", "33,33", "12,00", "372,00", false, mrYes,
         {"R$ 372,00", "R$ 280,01", "R$ 3.500,00 reduzida em 33,33 %", "12,00 %", "Deseja emitir o CT-e"}, nullptr,
         true},
        {"20: o ICMS de antes da mudança do valor, não confirmado", 2, "3500,00", "33,33", "12,00", "372,00", false,
         mrNo, {"R$ 372,00", "R$ 280,01"}, nullptr, false},
        {"20: a um centavo do cálculo, sem pergunta", 2, "3500,00", "33,33", "12,00", "280,02", false, 0, {}, nullptr,
         true},
        {"20: dois centavos, perguntado", 2, "3500,00", "33,33", "12,00", "280,03", false, mrNo, {"R$ 280,01"}, nullptr,
         false},
        {"00: a redução digitada não conta", 1, "2000,00", "10,00", "12,00", "240,00", false, 0, {}, nullptr, true},
        {"40: sem ICMS, sem pergunta", 3, "2000,00", "0,00", "12,00", "500,00", false, 0, {}, nullptr, true},
        {"00 com alíquota 0 e o quadro marcado: recusado", 1, "2000,00", "0,00", "0,00", "0,00", true, 0, {},
         "alíquota do ICMS está em 0,00 %", false},
        {"00 com alíquota 0 digitada: recusado", 1, "2000,00", "0,00", "0,00", "0,00", false, 0, {},
         "A situação tributária 00 é tributada", false},
        {"20 com alíquota 0: recusado", 2, "2000,00", "10,00", "0,00", "0,00", false, 0, {},
         "A situação tributária 20 é tributada", false},
        {"40 com alíquota 0: emitido", 3, "2000,00", "0,00", "0,00", "0,00", false, 0, {}, nullptr, true},
        {"20 sem redução: recusado", 2, "2000,00", "0,00", "12,00", "240,00", false, 0, {},
         "A situação tributária 20 reduz a base de cálculo", false},
        {"20 sem redução e o quadro marcado: recusado", 2, "2000,00", "0,00", "12,00", "240,00", true, 0, {},
         "percentual de redução está em 0,00 %", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        SetUp();
        registro["ST_ID"] = c.st;
        registro["VAL_BASE_CALC_ICMS"] = c.base;
        registro["PERC_RED_BC"] = c.reducao;
        registro["PERC_ALIQUOTA_ICMS"] = c.aliquota;
        registro["VAL_ICMS"] = c.icms;
        dm->ConfereICMSAutomatico = c.automatico;
        std::string perguntado;
        // Keeps the last message that mentions ICMS. The callback holds a reference to perguntado,
        // which lives for one round, so it is set anew for each case before Monta can show a
        // message.
        dialogos.aoMensagem = [&](const std::string& t) {
            if (t.find("ICMS") != std::string::npos)
                perguntado = t;
        };
        // An answer is queued just for the cases that expect the question; 0 marks the others.
        if (c.resposta)
            dialogos.respostas = {c.resposta};
        auto* doc = Monta();
        if (c.resposta) {
            for (const auto& trecho : c.pergunta)
                EXPECT_NE(perguntado.find(trecho), std::string::npos) << trecho << "\n" << perguntado;
        } else {
            // Looks for the words of the question rather than for an empty text, because another
            // message about the ICMS may have been caught.
            EXPECT_EQ(perguntado.find("Deseja emitir"), std::string::npos) << perguntado;
        }
        if (c.recusa) {
            // what the clerk must mend, told as such (no error report)
            EXPECT_TRUE(dialogos.viuAviso(c.recusa)) << dialogos.resumo();
            EXPECT_TRUE(dialogos.erros.empty()) << dialogos.resumo();
        }
        if (c.monta) {
            ASSERT_NE(doc, nullptr) << dialogos.resumo();
            // Situation 3 is CST 40, whose group holds the code alone and no vICMS. The tag
            // checked here fits 00 and 20; a new case under 60 would need vICMSSTRet instead.
            if (c.st != 3) {   // the value typed is the value sent
                std::string icms = c.icms;
                // Turns the screen format into the XML format, "372,00" into "372.00". It replaces
                // just the comma, so values in this table must be written without a thousands
                // separator.
                icms[icms.find(',')] = '.';
                EXPECT_NE(doc->XMLOriginal().find("<vICMS>" + icms + "</vICMS>"), std::string::npos);
            }
        } else {
            EXPECT_EQ(doc, nullptr);
        }
        TearDown();
    }
}

// The keys a CT-e carries are checked before it is built: a mistyped NF-e
// key, an NF-e where a complement needs the CT-e it complements, a short
// previous-document key or a substitute's original key of another model
// stop the emission, each named by where it is.
TEST_F(GeraCTe, ChaveErradaNaoSaiNoDocumento)
{
    std::string errada = cte_teste::ChaveNFe(101);
    // Position 43 is the last of the 44 digits, the check digit. Adding one, with 9 going to 0,
    // gives a different digit, so the key keeps its length and its model and fails on the check
    // digit alone.
    errada[43] = errada[43] == '9' ? '0' : static_cast<char>(errada[43] + 1);
    struct Caso {
        const char* nome;
        std::function<void(nlohmann::ordered_json&)> ajuste;
        std::vector<std::string> recusas;   // empty: built
    };
    // The complement case changes nothing but the finality: the fixed record already lists NF-e
    // keys, which are right for a normal CT-e and wrong for a complement. The last case leaves the
    // record alone and shows that correct keys do pass.
    const Caso casos[] = {
        {"NF-e com o dígito errado na linha 2", [&](auto& r) { r["CTeInfDocNFe"][1]["CHAVE_ACESSO"] = errada; },
         {"Documentos › Documento Fiscal Eletrônico, linha 2: o dígito verificador da chave de acesso não confere",
          errada}},
        {"complemento com a chave de uma NF-e", [&](auto& r) { r["FINALIDADE_ID"] = kFinComplemento; },
         {"Documentos › Documento Fiscal Eletrônico, linha 1: a chave de acesso é de NF-e (modelo 55), não de CT-e"}},
        {"documento anterior curto",
         [&](auto& r) {
             r["CTeDocAnt"] = {{{"DOCANT_ID", 1}, {"CONHECIMENTO_ID", 500},
                                {"CTeDocAntNFe", {{{"DOCANT_NFE_ID", 1}, {"DOCANT_ID", 1},
                                                   {"CHAVE_ACESSO", cte_teste::ChaveCTe(77)}}}}},
                               {{"DOCANT_ID", 2}, {"CONHECIMENTO_ID", 500},
                                {"CTeDocAntNFe", {{{"DOCANT_NFE_ID", 2}, {"DOCANT_ID", 2},
                                                   {"CHAVE_ACESSO", "3524031234"}}}}}};
         },
         {"Documentos › Documentos Anteriores, linha 2: a chave de acesso deve ter 44 dígitos e tem 10"}},
        {"substituto com a chave original de uma NF-e",
         [&](auto& r) {
             r["FINALIDADE_ID"] = kFinSubstituto;
             r["CHAVE_ORIGINAL"] = cte_teste::ChaveNFe(5);
         },
         {"CTe de Substituição › Chave do CTe Original: a chave de acesso é de NF-e (modelo 55), não de CT-e"}},
        {"chaves certas", {}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        SetUp();
        if (c.ajuste)
            c.ajuste(registro);
        auto* doc = Monta();
        if (c.recusas.empty()) {
            EXPECT_NE(doc, nullptr) << dialogos.resumo();
        } else {
            EXPECT_EQ(doc, nullptr);
            // The refusal is one heading followed by the keys at fault. Both are checked, so a
            // build that stopped for another reason would not count as a key refusal.
            EXPECT_NE(dialogos.resumo().find("O CT-e não pode ser emitido com estas chaves de acesso:"), std::string::npos)
                << dialogos.resumo();
            for (const auto& r : c.recusas)
                EXPECT_NE(dialogos.resumo().find(r), std::string::npos) << r << "\n" << dialogos.resumo();
        }
        TearDown();
    }
}
