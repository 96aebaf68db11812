// Building the CT-e OS model from its records, as golden cases: the fixed
// records of CTeOSTeste.h, changed per case, give the XML the rules say
// (environment and emission form, service type, taker at home and abroad,
// ICMS group, charter, owner of a third party's vehicle); every document is
// signed with the test company certificate and validated against the
// shipped CT-e OS schemas.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "client/cte/uLeituraCampos.h"
#include "client/shell/uGlobais.h"
#include "fiscal/cte/FiscCTeConhecimentos.h"
#include "tests/client/mdfe_cteos/CTeOSTeste.h"
#include "tests/client/shell/DialogosTeste.h"
#include "tests/support/TempDir.h"
#include "tests/fiscal/cte/AssinaturaTeste.h"

using namespace trandor::client;
using namespace trandor::client::teste;
using Json = nlohmann::ordered_json;

namespace {

// Fixture that holds one fresh set of sources, one data module and one CT-e OS record. A test
// changes the record or the sources first and then calls Monta, because the model is built from
// whatever they hold at that moment.
struct GeraCTeOS : ::testing::Test {
    // Also called by hand inside the tests, once per table row, so it has to rebuild everything a
    // case may change: globals, sources, data module and record.
    void SetUp() override
    {
        ZeraGlobais();
        // The globals are set after ZeraGlobais, so the reset cannot undo them. The program
        // directory is a temporary one.
        ExeDiretorio = home.path();
        EmpresaId = 1;
        OperadorId = 1;
        fontes = std::make_unique<TFontesCTeOSTeste>();
        dm = std::make_unique<TfDmCTeOS>();
        // The module gets a bare pointer and the fixture keeps ownership, so the sources have to
        // outlive the module's use of them.
        dm->SetFontes(fontes.get());
        dm->LeConfigFiscal = ConfigFiscalTeste;
        // Validar needs the schema directory; without this path the documents could not be checked
        // against the shipped schemas.
        dm->FiscCTe().Configuracoes().Arquivos().SetPathSchemas(trandor::test::schemasDir().string());
        registro = CTeOSTeste();
    }
    void TearDown() override
    {
        // The module goes before the sources it points to. A reset on an empty pointer does
        // nothing, so the extra TearDown that gtest runs after a loop of manual ones is harmless.
        dm.reset();
        // Several cases switch this global on; left on, it would change the emission form expected
        // by whatever runs next.
        EmissaoContingencia = false;
        ZeraGlobais();
    }
    // Loads the current record as a table of one row and builds the model from it. The result is
    // null when the building is refused or a block fails, so callers check it before use.
    fisc::cte::Conhecimento* Monta()
    {
        platform::dataset::fromJsonValue(*dm->FDMemTableCTeOS, Json::array({registro}));
        // Puts the cursor on the loaded row, the one the building is to read.
        dm->FDMemTableCTeOS->first();
        return dm->MontarCTeOS();
    }

    trandor::test::TempDir home{"cteos-gera"};
    TDialogosTeste dialogos;
    // Declared before dm, so that member destruction, which runs in reverse order, also drops the
    // module first.
    std::unique_ptr<TFontesCTeOSTeste> fontes;
    std::unique_ptr<TfDmCTeOS> dm;
    // Plain JSON that the cases edit by field name; it reaches the module only when Monta loads
    // it.
    Json registro;
};

// One golden case: an adjustment made on top of the standard record, the fragments the XML must
// contain and those it must not. The fragments are plain substrings, so one that spans several
// tags also fixes their order and that nothing stands between them.
struct Caso {
    std::string nome;
    std::function<void(Json&, TFontesCTeOSTeste&)> ajuste;
    std::vector<std::string> contem;
    std::vector<std::string> naoContem = {};
};

} // namespace

// Runs every row through the same path: fresh fixture, adjustment, building, fragment checks,
// signature and schema validation. A new rule needs only a new row.
TEST_F(GeraCTeOS, RegistrosDaoOXmlDasRegras)
{
    // The first row leaves the record as it is and covers most groups; the later rows check only
    // what their change affects. Its ICMS figures agree with each other: 5000.00 at 12.00 percent
    // gives 600.00.
    const std::vector<Caso> casos = {
        {"sem configuração: homologação e emissão normal mesmo em contingência",
         [](Json&, TFontesCTeOSTeste&) { EmissaoContingencia = true; },
         {"<CTeOS ", "versao=\"4.00\"", "<cUF>35</cUF><cCT>30317453</cCT><CFOP>5353</CFOP>", "<mod>67</mod><serie>1</serie><nCT>321</nCT>",
          "<tpImp>1</tpImp><tpEmis>1</tpEmis>", "<tpAmb>2</tpAmb><tpCTe>0</tpCTe><procEmi>0</procEmi>",
          "<cMunEnv>3550308</cMunEnv>", "<modal>01</modal><tpServ>6</tpServ>",
          "<cMunIni>3550308</cMunIni><xMunIni>Sao Paulo</xMunIni><UFIni>SP</UFIni>",
          "<cMunFim>3304557</cMunFim><xMunFim>Rio de Janeiro</xMunFim><UFFim>RJ</UFFim>",
          "<infPercurso><UFPer>MG</UFPer></infPercurso>",
          "<xCaracAd>Onibus</xCaracAd><xCaracSer>Turismo</xCaracSer>",
          "<xObs>VIAGEM DE IDA</xObs><ObsCont xCampo=\"Pedido\"><xTexto>PED-42</xTexto></ObsCont>",
          "<emit><CNPJ>12345678000195</CNPJ><IE>111222333444</IE><xNome>Transportes Trandor Ltda</xNome>",
          "<CRT>3</CRT>", "<toma><CNPJ>11222333000181</CNPJ><xNome>Tomador Servicos Ltda</xNome>",
          "<vPrest><vTPrest>5000.00</vTPrest><vRec>5000.00</vRec><Comp><xNome>FRETAMENTO</xNome><vComp>5000.00</vComp></Comp>",
          "<ICMS00><CST>00</CST><vBC>5000.00</vBC><pICMS>12.00</pICMS><vICMS>600.00</vICMS></ICMS00>",
          "<vTotTrib>750.00</vTotTrib>", "<infServico><xDescServ>Transporte de passageiros</xDescServ><infQ><qCarga>42.0000</qCarga>",
          "<infDocRef><nDoc>4455</nDoc><serie>1</serie><subserie>2</subserie><dEmi>2024-03-10</dEmi><vDoc>150.00</vDoc>",
          "<seg><respSeg>4</respSeg><xSeg>Seguradora Boa Viagem</xSeg><nApol>AP-778899</nApol></seg>",
          "<rodoOS><TAF>111122223333</TAF>",
          "<veic><placa>ABC1D23</placa><RENAVAM>12345678901</RENAVAM><prop><CNPJ>11444777000161</CNPJ>"
          "<TAF>123456789012</TAF>",
          "<xNome>Locadora Sao Jorge</xNome><IE>111222333444</IE><UF>MG</UF><tpProp>2</tpProp></prop><UF>SP</UF></veic>",
          "<infFretamento><tpFretamento>1</tpFretamento><dhViagem>2024-03-20T08:15:00"},
         {"<IE>ISENTO</IE>", "<infAdFisco>", "<ObsFisco"}},
        {"produção em contingência no estado 35: SVC-RS",
         [](Json&, TFontesCTeOSTeste& f) {
             // With the environment configured, contingency does count, unlike in the first row.
             // State 35 is São Paulo, whose own service is SVC-SP, so its contingency goes to the
             // other one, form 7.
             f.ambiente = "Produção";
             EmissaoContingencia = true;
         },
         {"<tpAmb>1</tpAmb>", "<tpEmis>7</tpEmis>"}},
        {"homologação configurada em contingência no estado 33: SVC-SP",
         [](Json&, TFontesCTeOSTeste& f) {
             f.ambiente = "Homologação";
             EmissaoContingencia = true;
             // The dataset is placed on its row and put in edit mode before the field is set, and
             // post stores the change. The new state code must show up both in cUF and in the
             // choice of form 8.
             f.empresa.first();
             f.empresa.edit();
             f.empresa.fieldByName("E_COD_UF").setString("33");
             f.empresa.post();
         },
         {"<cUF>33</cUF>", "<tpAmb>2</tpAmb>", "<tpEmis>8</tpEmis>"}},
        {"tomador estrangeiro e valores",
         [](Json& r, TFontesCTeOSTeste&) {
             // A taker abroad is written with a CNPJ of zeros, the municipality 9999999 EXTERIOR
             // and the state EX, and no IE may follow the CNPJ.
             r["TOMADOR_ID"] = 103;
             r["TIPO_SERVICO"] = kServValores;
         },
         {"<tpServ>7</tpServ>", "<toma><CNPJ>00000000000000</CNPJ>",
          "<cMun>9999999</cMun><xMun>EXTERIOR</xMun>", "<UF>EX</UF><cPais>1600</cPais>"},
         {"<toma><CNPJ>00000000000000</CNPJ><IE>"}},
        {"tomador isento, bagagem, 90B, sem total de tributos nem quantidade",
         [](Json& r, TFontesCTeOSTeste&) {
             r["TOMADOR_ID"] = 101;
             r["TIPO_SERVICO"] = kServBagagem;
             r["ST_ID"] = 6;
             // Record figures are text with a decimal comma and the XML has a point: 10,00 becomes
             // 10.00. The base stays at 5000.00 beside the reduction percentage.
             r["PERC_RED_BC"] = "10,00";
             // A zero total of taxes, like the zero quantity below, leaves its tag out instead of
             // writing a zero.
             r["VAL_TOTTRIB"] = "0,00";
             r["QUANT_CARGA"] = "0,0000";
             // The spaces at both ends check that the text is trimmed before it goes into the XML.
             r["INF_ADFISCO"] = "  Base reduzida  ";
         },
         {"<tpServ>8</tpServ>", "<IE>ISENTO</IE>",
          "<ICMSOutraUF><CST>90</CST><pRedBCOutraUF>10.00</pRedBCOutraUF><vBCOutraUF>5000.00</vBCOutraUF>",
          "<infAdFisco>Base reduzida</infAdFisco>"},
         {"<vTotTrib>", "<qCarga>"}},
        {"Simples Nacional só com o indicador; código fora da tabela sem ICMS",
         [](Json& r, TFontesCTeOSTeste&) { r["ST_ID"] = 7; },
         {"<ICMSSN><CST>90</CST><indSN>1</indSN></ICMSSN>"}},
        {"fretamento eventual sem hora: a data com a hora de agora; veículo próprio sem proprietário",
         [](Json& r, TFontesCTeOSTeste&) {
             // With the date kept and the hour empty, 11:45 takes the place of the 08:15 expected
             // from the unchanged record.
             r["HORA_FRETAMENTO"] = "";
             r["VEICULOSASSOC_ID"] = 302;
         },
         {"<dhViagem>2024-03-20T11:45:00", "<placa>XYZ9K87</placa>"}, {"<prop>"}},
        {"fretamento eventual sem data: a viagem sem data e hora (nunca a hora da emissão); sem veículo",
         [](Json& r, TFontesCTeOSTeste&) {
             // Without a date, the group keeps only tpFretamento, and vehicle 0 leaves out the
             // whole veic group.
             r["HORA_FRETAMENTO"] = "";
             r["DATA_FRETAMENTO"] = "";
             r["VEICULOSASSOC_ID"] = 0;
         },
         {"<infFretamento><tpFretamento>1</tpFretamento></infFretamento>"}, {"<veic>", "<dhViagem>"}},
        {"fretamento eventual com hora e sem data: sem data e hora da viagem",
         [](Json& r, TFontesCTeOSTeste&) { r["DATA_FRETAMENTO"] = ""; },
         {"<infFretamento><tpFretamento>1</tpFretamento></infFretamento>"}, {"<dhViagem>"}},
        {"linhas em branco nos grupos (como o servidor devolve um grupo vazio): nenhum grupo vazio no XML",
         [](Json& r, TFontesCTeOSTeste&) {
             // Blank rows are added after the good ones. The expected fragments run on to the next
             // tag, such as the closing of ide, so an empty group written after the good one would
             // break the match.
             r["CTeOSInfPercurso"].push_back({{"INFPERCURSO_OS_ID", 2}, {"CONHECIMENTO_OS_ID", 700},
                                              {"ESTADOS_ID", 0}, {"UF_PERCURSO", ""}});
             // The text is a single space, so a value of spaces only has to count as blank too.
             r["CTeOSObsCont"].push_back({{"OBSERVCONT_OS_ID", 2}, {"CONHECIMENTO_OS_ID", 700}, {"CAMPO", ""},
                                          {"TEXTO", " "}});
             // Assigned rather than appended: the group then holds nothing but a blank row, and no
             // ObsFisco may come out at all.
             r["CTeOSObsFisco"] = {{{"OBSERVFISCO_OS_ID", 0}, {"CONHECIMENTO_OS_ID", 0}, {"CAMPO", ""},
                                    {"TEXTO", ""}}};
             r["CTeOSInfDoc"].push_back({{"INFDOC_OS_ID", 2}, {"CONHECIMENTO_OS_ID", 700}, {"NUMERO_DOC", ""},
                                         {"SERIE_NF", ""}, {"SUBSERIE_NF", ""}, {"DATA_EMISSAO", ""},
                                         {"VALOR_DOC", "0,00"}});
             r["CTeOSSeguro"].push_back({{"SEGURO_OS_ID", 2}, {"CONHECIMENTO_OS_ID", 700}, {"RESP_SEGURO_ID", 0},
                                         {"NOME_SEGURADORA", ""}, {"APOLICE", ""}});
         },
         {"<infPercurso><UFPer>MG</UFPer></infPercurso></ide>", "<ObsCont xCampo=\"Pedido\"><xTexto>PED-42</xTexto></ObsCont></compl>",
          "<vDoc>150.00</vDoc></infDocRef><seg>", "<nApol>AP-778899</nApol></seg><infModal"},
         {"<UFPer/>", "<UFPer></UFPer>", "<ObsFisco", "<nDoc/>", "<nDoc></nDoc>", "<respSeg>0", "<xTexto/>",
          "<xTexto></xTexto>"}},
        {"empresa só com o registro estadual",
         [](Json&, TFontesCTeOSTeste& f) {
             // With TAF empty and the state registration filled in, rodoOS has to open with
             // NroRegEstadual, in the place where TAF stood.
             f.empresa.first();
             f.empresa.edit();
             f.empresa.fieldByName("TAF_EMPRESA").setString("");
             f.empresa.fieldByName("NREG_ESTADUAL").setString("5555666677778888999900001");
             f.empresa.post();
         },
         {"<rodoOS><NroRegEstadual>5555666677778888999900001</NroRegEstadual>"}, {"<rodoOS><TAF>"}},
        {"fretamento contínuo, seguro do tomador",
         [](Json& r, TFontesCTeOSTeste&) {
             // The record still has its trip date and hour here; the continuous charter type alone
             // must keep dhViagem out.
             r["TIPO_FRETAMENTO_ID"] = kFretContinuo;
             r["CTeOSSeguro"][0]["RESP_SEGURO_ID"] = kRespTomador;
         },
         {"<tpFretamento>2</tpFretamento>", "<respSeg>5</respSeg>"}, {"<dhViagem>"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Starts the case over from the standard record. The adjustment has to come after this
        // call, which would otherwise throw it away.
        SetUp();
        // Calling an empty std::function throws, so a row may leave the adjustment out.
        if (c.ajuste)
            c.ajuste(registro, *fontes);
        auto* doc = Monta();
        // Stops the whole test, since the lines below use the pointer; the dialog summary tells
        // why the building refused.
        ASSERT_NE(doc, nullptr) << dialogos.resumo();
        const std::string xml = doc->XMLOriginal();
        for (const auto& s : c.contem)
            EXPECT_NE(xml.find(s), std::string::npos) << s << "\n" << xml;
        for (const auto& s : c.naoContem)
            EXPECT_EQ(xml.find(s), std::string::npos) << s;
        // The schema requires the signature element, so the document is signed before it is
        // validated. The fragments were compared with the XML taken before this step.
        doc->Assinar();
        EXPECT_NO_THROW(doc->Validar()) << doc->ErroValidacaoCompleto();
        TearDown();
    }
}

// The ICMS of a CT-e OS before its emission, as the CT-e's: a typed value
// more than a cent away from what its figures give is asked about with both
// figures; a taxed situation with a rate of 0 is refused with the reason.
TEST_F(GeraCTeOS, ICMSForaDoCalculoPerguntadoEAliquotaZeroRecusada)
{
    // Local type that hides the Caso above within this test. The rate and the ICMS are the typed
    // texts, and monta tells whether a document is expected.
    struct Caso {
        const char* nome;
        const char *aliquota, *icms;
        bool automatico;
        int resposta;   // 0: no question expected
        bool monta;
    };
    // The base is 5000.00, so 12,00 percent gives 600.00: a typed 650,00 is 50.00 off and raises
    // the question, while 600,00 passes in silence. A rate of 0 is refused whether or not the
    // automatic calculation is on.
    const Caso casos[] = {
        {"digitado à mão e diferente, confirmado", "12,00", "650,00", false, mrYes, true},
        {"digitado à mão e diferente, não confirmado", "12,00", "650,00", false, mrNo, false},
        {"o que o cálculo dá", "12,00", "600,00", false, 0, true},
        {"alíquota 0 com o quadro marcado", "0,00", "0,00", true, 0, false},
        {"alíquota 0 digitada", "0,00", "0,00", false, 0, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        SetUp();
        registro["PERC_ALIQUOTA_ICMS"] = c.aliquota;
        registro["VAL_ICMS"] = c.icms;
        // Set on the module after SetUp, because SetUp creates a new one.
        dm->ConfereICMSAutomatico = c.automatico;
        std::string perguntado;
        // Keeps only the emission question, so other messages, such as the refusal of a zero rate,
        // do not count as a question asked.
        dialogos.aoMensagem = [&](const std::string& t) {
            if (t.find("Deseja emitir o CT-e OS") != std::string::npos)
                perguntado = t;
        };
        if (c.resposta)
            dialogos.respostas = {c.resposta};
        auto* doc = Monta();
        if (c.resposta) {
            // The question has to show both figures, the typed one and the calculated one, so that
            // the user can compare them.
            EXPECT_NE(perguntado.find("R$ 650,00"), std::string::npos) << perguntado;
            EXPECT_NE(perguntado.find("R$ 600,00"), std::string::npos) << perguntado;
        } else {
            EXPECT_TRUE(perguntado.empty()) << perguntado;
        }
        if (std::string(c.aliquota) == "0,00") {
            // told as what to mend, not as a fault of the program
            EXPECT_TRUE(dialogos.viuAviso("A situação tributária 00 é tributada")) << dialogos.resumo();
            EXPECT_TRUE(dialogos.erros.empty()) << dialogos.resumo();
        }
        if (c.monta)
            EXPECT_NE(doc, nullptr) << dialogos.resumo();
        else
            EXPECT_EQ(doc, nullptr);
        TearDown();
    }
}

// Two ways for the building to fail, each of which must give null instead of a partial document.
TEST_F(GeraCTeOS, BlocoQueFalhaParaAMontagemComSuaMensagem)
{
    // A service-type code that is not a number stops the IDE block.
    fontes->itens.locate({"ITEMSCOMBO_ID"}, {platform::dataset::Value(int64_t{kServPessoas})});
    // Edits the row that locate has just found, the one the standard record's service type refers
    // to; its legend supplies the code for the XML.
    fontes->itens.edit();
    fontes->itens.fieldByName("CTE_LEGENDA").setString("X");
    fontes->itens.post();
    EXPECT_EQ(Monta(), nullptr);
    EXPECT_NE(dialogos.resumo().find("Erro ao Gerar Bloco de IDE "), std::string::npos) << dialogos.resumo();
    // The company cannot be loaded: the issuer block answers false without a message of its own.
    dialogos.mensagens.clear();
    // New sources undo the broken legend, so the second failure can come only from the company
    // that does not load.
    SetUp();
    fontes->semEmpresa = true;
    EXPECT_EQ(Monta(), nullptr);
}

// A company with neither registration is still built into a document; it is the schema validation
// that refuses it.
TEST_F(GeraCTeOS, EmpresaSemTAFNemRegistroNaoLevaTagVazia)
{
    fontes->empresa.first();
    fontes->empresa.edit();
    fontes->empresa.fieldByName("TAF_EMPRESA").setString("");
    fontes->empresa.fieldByName("NREG_ESTADUAL").setString("");
    fontes->empresa.post();
    auto* doc = Monta();
    ASSERT_NE(doc, nullptr) << dialogos.resumo();
    const std::string xml = doc->XMLOriginal();
    // veic directly after the opening of rodoOS shows that neither registration was written, not
    // even as an empty tag.
    EXPECT_NE(xml.find("<rodoOS><veic>"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("NroRegEstadual"), std::string::npos) << xml;
    // the document is refused naming what the issuer lacks
    doc->Assinar();
    EXPECT_ANY_THROW(doc->Validar());
    // The schema expects one of the two registrations at that point, so its message names the
    // missing element.
    EXPECT_NE(doc->ErroValidacaoCompleto().find("NroRegEstadual"), std::string::npos) << doc->ErroValidacaoCompleto();
}
