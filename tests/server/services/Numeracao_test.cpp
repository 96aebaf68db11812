// Number pools of the CT-e, CT-e OS and MDF-e over REST: reservation and
// release, concurrent reservations, stored states and their XML, and the
// receivable titles of an authorised CT-e.
#include "ApoioCTe.h"
#include "tests/support/FusoDoComputador.h"

#include <set>
#include <thread>

using namespace trandor::test;
using platform::dataset::Value;

namespace {

struct Pool {
    const char* classe;
    const char* tabela;
    const char* documento;
    const char* prefixo;
};
// The documents these tests number: bare rows of the three document tables
// with ids far above the keys the database gives real CT-e, CT-e OS and
// MDF-e, so that a pool row made here never belongs to a document another
// test of the same database makes later (the CT-e's titles read its number
// through its pool row). The pools number only a document of the caller's
// company: each test's company owns the ones it names.
constexpr int64_t kDocFicticio = 1'000'000'000;

const Pool kPools[] = {
    {"TfSMCTeNum", "CONHECIMENTO_NUM", "CONHECIMENTO_ID", "CTe"},
    {"TfSMCTeOSNum", "CONHECIMENTO_NUM_OS", "CONHECIMENTO_OS_ID", "CTeOS"},
    {"TfSMMDFeNum", "MANIFESTO_NUM", "MANIFESTO_ID", "MDFe"},
};

class Numeracao : public CTeTeste {
protected:
    trandor::DateTime agoraDaEmpresa() { return CTeTeste::agoraDaEmpresa(emp_); }
    void SetUp() override
    {
        emp_ = novaEmpresa();
        feitos_.clear();
    }
    std::string e() const { return std::to_string(emp_); }
    int64_t emp_ = 0;

    // Document n of every kind, of this test's company.
    std::string doc(int64_t n)
    {
        if (feitos_.insert(n).second)
            documentos(kDocFicticio + n, 1);
        return std::to_string(kDocFicticio + n);
    }
    void documentos(int64_t primeiro, int quantos)
    {
        auto b = srv_->banco();
        platform::firebird::Transaction tx(*b);
        for (const char* t : {"CONHECIMENTO (CONHECIMENTO_ID, EMP_EMITENTE_ID)", "CONHECIMENTO_OS (CONHECIMENTO_OS_ID, EMPRESAS_ID)",
                              "MANIFESTO (MANIFESTO_ID, EMPRESAS_ID)"}) {
            platform::firebird::Query q(tx, std::string("UPDATE OR INSERT INTO ") + t + " VALUES (?, ?)");
            for (int i = 0; i < quantos; ++i) {
                q.set(0, Value{primeiro + i});
                q.set(1, Value{emp_});
                q.execute();
            }
        }
        tx.commit();
    }
    std::set<int64_t> feitos_;

    bool chama(const Pool& p, const std::string& metodo, const std::string& args)
    {
        return get(base(p.classe) + metodo + "/" + e() + "/" + args)["result"][0].get<bool>();
    }
    // Letter and number of the rows of a document.
    std::string linhas(const Pool& p, int64_t doc)
    {
        auto b = srv_->banco();
        platform::firebird::Transaction tx(*b);
        platform::firebird::Query q(tx, std::string("SELECT NUMERO, C_STATUS FROM ") + p.tabela + " WHERE " +
                                            p.documento + " = ? AND EMPRESAS_ID = ? ORDER BY NUMERO");
        q.set(0, Value{doc});
        q.set(1, Value{emp_});
        auto ds = q.open();
        std::string s;
        for (ds.first(); !ds.eof(); ds.next())
            s += std::to_string(ds.field(0).asInteger()) + ds.field(1).asString() + " ";
        return s;
    }
    void linha(const Pool& p, int64_t doc, int numero, const std::string& letra, int64_t ambiente = 0)
    {
        executa(std::string("INSERT INTO ") + p.tabela + " (EMPRESAS_ID, " + p.documento +
                    ", NUMERO, C_STATUS, AMBIENTE) VALUES (?, ?, ?, ?, ?)",
                {Value{emp_}, doc > 0 ? Value{doc} : Value{}, Value{int64_t{numero}}, Value{letra}, Value{ambiente}});
    }
};

TEST_F(Numeracao, ReservationAndReleaseFollowTheLettersOfThePool)
{
    for (const auto& p : kPools) {
        SCOPED_TRACE(p.classe);
        SetUp();
        // An empty pool: number 1 in use.
        EXPECT_TRUE(chama(p, "GetNumero", doc(101)));
        EXPECT_EQ(linhas(p, kDocFicticio + 101), "1U ");
        // The lowest available number, whatever its environment.
        linha(p, 0, 7, "D");
        linha(p, 0, 3, "D", 99);
        EXPECT_TRUE(chama(p, "GetNumero", doc(102)));
        EXPECT_EQ(linhas(p, kDocFicticio + 102), "3U ");
        // A document takes its own released number back.
        linha(p, kDocFicticio + 103, 12, "D");
        EXPECT_TRUE(chama(p, "GetNumero", doc(103)));
        EXPECT_EQ(linhas(p, kDocFicticio + 103), "12U ");
        // Any other letter: False, nothing written.
        linha(p, kDocFicticio + 104, 20, "A");
        EXPECT_FALSE(chama(p, "GetNumero", doc(104)));
        EXPECT_EQ(linhas(p, kDocFicticio + 104), "20A ");
        // Highest + 1 over both environments once nothing is available.
        linha(p, 0, 50, "A", 99);
        EXPECT_TRUE(chama(p, "GetNumero", doc(105)));   // takes 7
        EXPECT_TRUE(chama(p, "GetNumero", doc(106)));
        EXPECT_EQ(linhas(p, kDocFicticio + 106), "51U ");
        // Only a number in use goes back to the pool.
        EXPECT_TRUE(chama(p, "PoeDisp", doc(106)));
        EXPECT_EQ(linhas(p, kDocFicticio + 106), "");
        EXPECT_FALSE(chama(p, "PoeDisp", doc(104)));
        EXPECT_EQ(linhas(p, kDocFicticio + 104), "20A ");
        EXPECT_FALSE(chama(p, "PoeDisp", doc(999)));
        // Another company's document row is not this company's.
        EXPECT_FALSE(get(base(p.classe) + "PoeDisp/" + std::to_string(novaEmpresa()) + "/" + doc(103))["result"][0].get<bool>());
        // First-number set-up and the per-environment check.
        const std::string pre = p.prefixo;
        EXPECT_TRUE(chama(p, pre + "_VerificaUltimaNum", ""));
        EXPECT_FALSE(get(base(p.classe) + pre + "_VerificaUltimaNum/" + std::to_string(novaEmpresa()))["result"][0].get<bool>());
        EXPECT_TRUE(chama(p, pre + "_GravaNum_Disponivel", "51"));    // exists: nothing
        EXPECT_TRUE(chama(p, pre + "_GravaNum_Disponivel", "50"));    // only in the other environment: a new row
        EXPECT_EQ(inteiro(std::string("SELECT COUNT(*) FROM ") + p.tabela + " WHERE EMPRESAS_ID = ? AND NUMERO = 50",
                          {Value{emp_}}),
                  2);
    }
}

TEST_F(Numeracao, TwoThreadsNeverReserveOneNumber)
{
    constexpr int kPorThread = 1000;
    for (const auto& p : kPools) {
        SCOPED_TRACE(p.classe);
        const std::string caminho = base(p.classe) + "GetNumero/" + e() + "/";
        auto reserva = [&](int64_t primeiro, std::atomic<int>& falhas) {
            auto cli = srv_->cliente();
            for (int i = 0; i < kPorThread; ++i) {
                auto r = cli->Get(caminho + std::to_string(primeiro + i));
                if (!r || r->status != 200 || r->body != R"({"result":[true]})")
                    ++falhas;
            }
        };
        std::atomic<int> falhas{0};
        documentos(kDocFicticio + 1, kPorThread);
        documentos(kDocFicticio + 100001, kPorThread);
        std::thread a(reserva, kDocFicticio + 1, std::ref(falhas));
        std::thread b(reserva, kDocFicticio + 100001, std::ref(falhas));
        a.join();
        b.join();
        EXPECT_EQ(falhas.load(), 0);
        const std::string t = p.tabela;
        EXPECT_EQ(inteiro("SELECT COUNT(*) FROM " + t + " WHERE EMPRESAS_ID = ?", {Value{emp_}}), 2 * kPorThread);
        EXPECT_EQ(inteiro("SELECT COUNT(DISTINCT NUMERO) FROM " + t + " WHERE EMPRESAS_ID = ?", {Value{emp_}}),
                  2 * kPorThread);
        EXPECT_EQ(inteiro("SELECT MAX(NUMERO) FROM " + t + " WHERE EMPRESAS_ID = ?", {Value{emp_}}), 2 * kPorThread);
    }
}

TEST_F(Numeracao, AnAuthorisedCTeStoredTwiceHasOneXmlAndOneTitlePerDuplicate)
{
    const int64_t cli = novoCliente(emp_, unico("Tom"), {endereco("T", principal())});
    Json corpo = novo(emp_, {{"CLI_TOMADOR_ID", cli}});
    Json dups = Json::array();
    for (int i = 1; i <= 3; ++i)
        dups.push_back({{"DUPLICATA_ID", 0}, {"DATA_VENC", "1" + std::to_string(i) + "/01/2027"},
                        {"VALOR", std::to_string(i) + "00,10"}});
    corpo["CteFat"] = Json::array({{{"FATURA_ID", 0}, {"CteFatDup", dups}}});
    const int64_t id = salva(corpo);
    const std::string sid = std::to_string(id);
    ASSERT_TRUE(get(num() + "GetNumero/" + e() + "/" + sid)["result"][0].get<bool>());
    const std::string chave = "35261211222333000181570010000000011000000010";
    const std::string xml = "<cteProc versao=\"4.00\"><CTe>Açúcar & \"aspas\"/</CTe></cteProc>";
    // The client's form: POST with the XML in the body.
    const Json args = {"A", "Autorizado o uso do CT-e", chave, xml, chave + "-cte.xml", "R1", "135260000000001", "A",
                       "Autorizado o uso do CT-e"};
    for (int vez = 0; vez < 2; ++vez) {
        auto r = srv_->post(num() + "CTe_GravaXML_Autorizado/" + e() + "/" + sid, args.dump());
        ASSERT_TRUE(r);
        EXPECT_EQ(r->body, R"({"result":[true]})");
    }
    // And once more by GET with every argument in the path.
    std::string caminho = num() + "CTe_GravaXML_Autorizado/" + e() + "/" + sid;
    for (const auto& a : args)
        caminho += "/" + urlEncode(a.get<std::string>());
    EXPECT_EQ(get(caminho), Json::parse(R"({"result":[true]})"));

    EXPECT_EQ(linhas(kPools[0], id), "1A ");
    EXPECT_EQ(texto("SELECT CHAVE_ACESSO FROM CONHECIMENTO_NUM WHERE CONHECIMENTO_ID = ? AND EMPRESAS_ID = ?",
                    {Value{id}, Value{emp_}}),
              chave);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM CONHECIMENTO_XML X JOIN CONHECIMENTO_NUM N"
                      " ON N.CONHECIMENTO_NUM_ID = X.CONHECIMENTO_NUM_ID WHERE N.CONHECIMENTO_ID = ? AND N.EMPRESAS_ID = ?",
                      {Value{id}, Value{emp_}}),
              1);
    Json xmls = get(base("TfSMCTe") + "BuscaXML_Autorizado/" + e() + "/" + sid);
    EXPECT_EQ(xmls[0]["ARQ_XML"], xml);
    EXPECT_EQ(xmls[0]["PROTOCOLO"], "135260000000001");
    // Titles: "1/3", "2/3", "3/3", the CT-e's number and id, the taker.
    auto b = srv_->banco();
    platform::firebird::Transaction tx(*b);
    platform::firebird::Query q(tx, "SELECT T.NUMERO_DUPLICATA, T.NUMERO_DOCUMENTO, T.NUMERO_PEDIDO, T.CLIENTES_ID,"
                                    " M.DATA_VENC, C.VALOR FROM TITULO T JOIN TITULO_MOV M ON M.TITULO_ID = T.TITULO_ID"
                                    " JOIN MOV_CONTABIL C ON C.TITULO_MOV_ID = M.TITULO_MOV_ID"
                                    " WHERE T.EMPRESAS_ID = ? ORDER BY T.DUPLICATA_ID");
    q.set(0, Value{emp_});
    auto ds = q.open();
    ASSERT_EQ(ds.recordCount(), 3);
    int i = 1;
    for (ds.first(); !ds.eof(); ds.next(), ++i) {
        EXPECT_EQ(ds.field(0).asString(), std::to_string(i) + "/3");
        EXPECT_EQ(ds.field(1).asInteger(), 1);
        EXPECT_EQ(ds.field(2).asInteger(), id);
        EXPECT_EQ(ds.field(3).asInteger(), cli);
        EXPECT_EQ(ds.field(4).asDate().formatBr(), "1" + std::to_string(i) + "/01/2027");
        EXPECT_EQ(ds.field(5).asCurrency().format2(), std::to_string(i) + "00,10");
    }
    // A CT-e without a number row, or the number of another company: a
    // failure, nothing written.
    const int64_t semNumero = salva(corpo);
    for (const std::string& caminho : {e() + "/" + std::to_string(semNumero), std::to_string(novaEmpresa()) + "/" + sid})
        EXPECT_EQ(get(num() + "CTe_GravaXML_Autorizado/" + caminho + "/A/x/k/x/n/r/p/A/x"),
                  Json::parse(R"({"result":[false]})"));
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM TITULO WHERE EMPRESAS_ID = ?", {Value{emp_}}), 3);
}

TEST_F(Numeracao, CancelledVoidedAndImportedStates)
{
    const auto& cte = kPools[0];
    const int64_t id = salva(novo(emp_));
    const std::string sid = std::to_string(id);
    ASSERT_TRUE(get(num() + "GetNumero/" + e() + "/" + sid)["result"][0].get<bool>());
    EXPECT_TRUE(get(num() + "CTe_GravaXML_Autorizado/" + e() + "/" + sid + "/A/Ok/K/x/a.xml/r/P1/A/Ok")["result"][0].get<bool>());
    EXPECT_TRUE(get(num() + "CTe_GravaXML_Cancelado/" + e() + "/" + sid + "/C/Canc/K/y/c.xml/-/P2/C/Canc/Motivo")["result"][0].get<bool>());
    EXPECT_EQ(linhas(cte, id), "1C ");
    EXPECT_EQ(texto("SELECT CHAVE_ACESSO FROM CONHECIMENTO_NUM WHERE CONHECIMENTO_ID = ? AND EMPRESAS_ID = ?",
                    {Value{id}, Value{emp_}}),
              "K");
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM CONHECIMENTO_NUM WHERE CONHECIMENTO_ID = ? AND EMPRESAS_ID = ?"
                      " AND DATA_CANC IS NOT NULL",
                      {Value{id}, Value{emp_}}),
              1);
    // Voiding: an unknown pool id makes a new unbound row of the number;
    // a known one becomes I and keeps its own number.
    EXPECT_TRUE(get(num() + "CTe_GravaXML_Inutilizado/" + e() + "/999999/40/I/Inutilizado/x/i.xml/P3/I/Inut/M")["result"][0].get<bool>());
    linha(cte, 0, 41, "D");
    const int64_t numId = inteiro("SELECT CONHECIMENTO_NUM_ID FROM CONHECIMENTO_NUM WHERE EMPRESAS_ID = ? AND NUMERO = 41",
                                  {Value{emp_}});
    EXPECT_TRUE(get(num() + "CTe_GravaXML_Inutilizado/" + e() + "/" + std::to_string(numId) +
                    "/77/I/Inutilizado/x/i.xml/P4/I/Inut/M")["result"][0].get<bool>());
    EXPECT_EQ(texto("SELECT LIST(NUMERO || C_STATUS, ' ') FROM (SELECT NUMERO, C_STATUS FROM CONHECIMENTO_NUM"
                    " WHERE EMPRESAS_ID = ? AND NUMERO IN (40, 41, 77) ORDER BY NUMERO)",
                    {Value{emp_}}),
              "40I 41I");
    // The full list: one row per pool row with its protocols and nested XML.
    Json lista = get(num() + "CTeNum/" + e() + "/12345");
    ASSERT_EQ(lista.size(), 3u);
    EXPECT_EQ(lista[0]["PROTOCOLO_EMISS"], "P1");
    EXPECT_EQ(lista[0]["PROTOCOLO_CANC"], "P2");
    EXPECT_EQ(lista[0]["MOTIVO_CANC"], "Motivo");
    EXPECT_EQ(lista[0]["STATUS_TXT"], "CANC");
    EXPECT_EQ(lista[0]["CTeXml"].size(), 2u);
    EXPECT_EQ(lista[1]["PROTOCOLO_INU"], "P3");
    EXPECT_EQ(get(num() + "CTeNum/" + e() + "/0"), lista);
    // Import: the available row of the number is bound and authorised; a
    // date of 0 stores today (the company's).
    linha(cte, 0, 60, "D");
    const int64_t imp = salva(novo(emp_));
    EXPECT_TRUE(get(num() + "CTe_GravaXML_Importado/" + e() + "/60/" + std::to_string(imp) +
                    "/0/0/A/Imp/K2/x/k2-cte.xml/-/P5/A/Imp")["result"][0].get<bool>());
    EXPECT_EQ(linhas(cte, imp), "60A ");
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM CONHECIMENTO_NUM WHERE CONHECIMENTO_ID = ? AND EMPRESAS_ID = ?"
                      " AND DATA_EMISSAO = ?",
                      {Value{imp}, Value{emp_}, Value{agoraDaEmpresa().date}}),
              1);
    // Stored again: nothing more. Another CT-e of that number (the same key
    // or another) is not bound to the row the first holds, and gets no
    // receivable.
    const std::string contaXml = "SELECT COUNT(*) FROM CONHECIMENTO_XML WHERE EMPRESAS_ID = ?";
    const int64_t xmls = inteiro(contaXml, {Value{emp_}});
    EXPECT_TRUE(get(num() + "CTe_GravaXML_Importado/" + e() + "/60/" + std::to_string(imp) +
                    "/0/0/A/Imp/K2/x/k2-cte.xml/-/P5/A/Imp")["result"][0].get<bool>());
    EXPECT_EQ(inteiro(contaXml, {Value{emp_}}), xmls);
    Json corpo = comUmaDuplicata(emp_);
    const int64_t outro = salva(corpo);
    for (const char* chave : {"K2", "K3"})
        EXPECT_FALSE(get(num() + "CTe_GravaXML_Importado/" + e() + "/60/" + std::to_string(outro) + "/0/0/A/Imp/" +
                         chave + "/x/k-cte.xml/-/P6/A/Imp")["result"][0].get<bool>())
            << chave;
    EXPECT_EQ(linhas(cte, outro), "");
    EXPECT_EQ(linhas(cte, imp), "60A ");
    EXPECT_EQ(inteiro(contaXml, {Value{emp_}}), xmls);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM TITULO WHERE EMPRESAS_ID = ?", {Value{emp_}}), 0);
}

TEST_F(Numeracao, ManifestContingencyOverwritesItsXmlAndKeepsCancellationDates)
{
    const auto& mdfe = kPools[2];
    const std::string n = base("TfSMMDFeNum");
    ASSERT_TRUE(get(n + "GetNumero/" + e() + "/" + doc(501))["result"][0].get<bool>());
    EXPECT_TRUE(get(n + "MDFe_GravaXML_Contingencia/" + e() + "/" + doc(501) + "/P/Cont/K/xp/p.xml/-/-/P/Cont")["result"][0].get<bool>());
    EXPECT_TRUE(get(n + "MDFe_GravaXML_Contingencia/" + e() + "/" + doc(501) + "/A/Ok/K/xa/a.xml/r/P9/A/Ok")["result"][0].get<bool>());
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM MANIFESTO_XML WHERE EMPRESAS_ID = ?", {Value{emp_}}), 1);
    EXPECT_EQ(texto("SELECT ARQ_XML FROM MANIFESTO_XML WHERE EMPRESAS_ID = ?", {Value{emp_}}), "xa");
    EXPECT_TRUE(get(n + "MDFe_GravaXML_Encerrado/" + e() + "/" + doc(501) + "/E/Enc/K/xe/e.xml/-/P10/E/Enc/M")["result"][0].get<bool>());
    EXPECT_EQ(linhas(mdfe, kDocFicticio + 501), "1E ");
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM MANIFESTO_NUM WHERE EMPRESAS_ID = ? AND DATA_CANC IS NULL", {Value{emp_}}),
              1);
    // The list in number order, the closing XML joined.
    ASSERT_TRUE(get(n + "GetNumero/" + e() + "/" + doc(502))["result"][0].get<bool>());
    executa("UPDATE MANIFESTO_NUM SET NUMERO = 0 WHERE MANIFESTO_ID = " + doc(502));
    Json lista = get(n + "MDFeNum/" + e() + "/0");
    ASSERT_EQ(lista.size(), 2u);
    EXPECT_EQ(lista[0]["NUMERO"], 0);
    EXPECT_EQ(lista[1]["MDFeXml"].size(), 2u);
    EXPECT_FALSE(lista[1].contains("PROTOCOLO_INU"));
}

} // namespace

// While a document is with the authority its reserved number keeps the key
// and the signed XML it was sent with (any workstation reads them back to
// consult the authority); the XML goes once the number reaches another state
// or is released. A denied number ("G") stays with its document and is never
// reserved again; a number the authority holds under another key leaves its
// document, which takes a new number next time.
TEST_F(Numeracao, NumeroEnviadoDenegadoEUsadoPorOutraChave)
{
    for (const auto& p : kPools) {
        SCOPED_TRACE(p.classe);
        SetUp();
        const std::string pre = p.prefixo;
        const std::string tabelaXml = std::string(p.tabela).replace(std::string(p.tabela).find("_NUM"), 4, "_XML");
        const std::string chave = std::string(p.tabela) + "_ID";
        auto enviado = [&](int64_t d) { return get(base(p.classe) + pre + "_BuscaXML_Enviado/" + e() + "/" + doc(d)); };
        auto xmlsU = [&](int numero) {
            return inteiro("SELECT COUNT(*) FROM " + tabelaXml + " X JOIN " + p.tabela + " P ON P." + chave + " = X." +
                               chave + " WHERE P.EMPRESAS_ID = ? AND P.NUMERO = ? AND X.C_STATUS_XML = 'U'",
                           {Value{emp_}, Value{int64_t{numero}}});
        };
        // Only a reserved number takes the key it is sent with.
        EXPECT_FALSE(chama(p, pre + "_GravaXML_Enviado", doc(201) + "/K0/X0/n0.xml"));
        ASSERT_TRUE(chama(p, "GetNumero", doc(201)));
        Json r = enviado(201);
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0]["NUMERO"], 1);
        EXPECT_EQ(r[0]["C_STATUS"], "U");
        EXPECT_TRUE(r[0]["ARQ_XML"].is_null());
        EXPECT_TRUE(chama(p, pre + "_GravaXML_Enviado", doc(201) + "/K1/X1/n1.xml"));
        EXPECT_TRUE(chama(p, pre + "_GravaXML_Enviado", doc(201) + "/K2/X2/n2.xml"));   // sent again: replaced
        r = enviado(201);
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0]["CHAVE_ACESSO"], "K2");
        EXPECT_EQ(r[0]["ARQ_XML"], "X2");
        EXPECT_EQ(r[0]["ARQ_NOME"], "n2.xml");
        EXPECT_EQ(xmlsU(1), 1);
        // Denied: kept with its document, the sent XML gone, never reserved again.
        EXPECT_TRUE(chama(p, pre + "_GravaXML_Autorizado", doc(201) + "/G/Denegado/K2/XD/d.xml/-/PD/G/Denegado"));
        EXPECT_EQ(linhas(p, kDocFicticio + 201), "1G ");
        EXPECT_EQ(xmlsU(1), 0);
        EXPECT_FALSE(chama(p, "GetNumero", doc(201)));
        EXPECT_FALSE(chama(p, "PoeDisp", doc(201)));
        EXPECT_FALSE(chama(p, pre + "_GravaXML_Duplicado", doc(201) + "/A/Dup/K9/XS/s.xml/-/P9/A/Dup"));
        EXPECT_EQ(linhas(p, kDocFicticio + 201), "1G ");
        // Used under another key: the number leaves the document with that key.
        ASSERT_TRUE(chama(p, "GetNumero", doc(202)));
        EXPECT_TRUE(chama(p, pre + "_GravaXML_Enviado", doc(202) + "/K3/X3/n3.xml"));
        for (int vez = 0; vez < 2; ++vez)   // a repeated store finds it done
            EXPECT_TRUE(chama(p, pre + "_GravaXML_Duplicado", doc(202) + "/A/Duplicidade/OUTRA/XS/s.xml/-/P9/A/Duplicidade"))
                << vez;
        EXPECT_EQ(linhas(p, kDocFicticio + 202), "");
        EXPECT_EQ(texto(std::string("SELECT C_STATUS || ' ' || CHAVE_ACESSO || ' ' || COALESCE(") + p.documento +
                            ", 0) FROM " + p.tabela + " WHERE EMPRESAS_ID = ? AND NUMERO = 2",
                        {Value{emp_}}),
                  "A OUTRA 0");
        EXPECT_EQ(xmlsU(2), 0);
        ASSERT_TRUE(chama(p, "GetNumero", doc(202)));
        EXPECT_EQ(linhas(p, kDocFicticio + 202), "3U ");
        // Released: the sent XML goes with the reservation.
        EXPECT_TRUE(chama(p, pre + "_GravaXML_Enviado", doc(202) + "/K4/X4/n4.xml"));
        EXPECT_EQ(xmlsU(3), 1);
        EXPECT_TRUE(chama(p, "PoeDisp", doc(202)));
        EXPECT_EQ(xmlsU(3), 0);
        EXPECT_EQ(enviado(202)[0]["NUMERO"], 0) << enviado(202).dump();   // the empty answer
    }
    // A denied CT-e makes no receivable of its duplicates.
    const int64_t cli = novoCliente(emp_, unico("Tom"), {endereco("T", principal())});
    Json corpo = novo(emp_, {{"CLI_TOMADOR_ID", cli}});
    corpo["CteFat"] = Json::array(
        {{{"FATURA_ID", 0}, {"CteFatDup", Json::array({{{"DUPLICATA_ID", 0}, {"DATA_VENC", "10/01/2027"}, {"VALOR", "100,00"}}})}}});
    const int64_t negado = salva(corpo);
    ASSERT_TRUE(get(num() + "GetNumero/" + e() + "/" + std::to_string(negado))["result"][0].get<bool>());
    EXPECT_TRUE(get(num() + "CTe_GravaXML_Autorizado/" + e() + "/" + std::to_string(negado) +
                    "/G/Denegado/K/x/d.xml/r/P/G/Denegado")["result"][0].get<bool>());
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM TITULO WHERE EMPRESAS_ID = ?", {Value{emp_}}), 0);
}

namespace {

// Every date and time the server stamps on a document or its state is the
// company's clock (its state's civil time), whatever zone the server's
// computer is set to: here 17 hours ahead of Brasília, so neither the hour
// nor, most of the day, the date would agree.
TEST_F(Numeracao, StampsAreTheCompanysClockWhateverTheComputersZone)
{
    FusoDoComputador fuso("Pacific/Kiritimati");
    Json corpo = comUmaDuplicata(emp_);
    const int64_t id = salva(corpo);
    const std::string sid = std::to_string(id);
    ASSERT_TRUE(get(num() + "GetNumero/" + e() + "/" + sid)["result"][0].get<bool>());
    ASSERT_TRUE(get(num() + "CTe_GravaXML_Enviado/" + e() + "/" + sid + "/K/x/e.xml")["result"][0].get<bool>());
    const std::string enviado =
        texto("SELECT CAST(X.ARQ_DATA AS VARCHAR(10)) || ' ' || CAST(X.ARQ_HORA AS VARCHAR(13)) FROM CONHECIMENTO_XML X"
              " JOIN CONHECIMENTO_NUM N ON N.CONHECIMENTO_NUM_ID = X.CONHECIMENTO_NUM_ID"
              " WHERE N.CONHECIMENTO_ID = ? AND X.C_STATUS_XML = 'U'",
              {Value{id}});
    ASSERT_TRUE(get(num() + "CTe_GravaXML_Autorizado/" + e() + "/" + sid + "/A/Ok/K/x/a.xml/r/P1/A/Ok")["result"][0].get<bool>());
    const std::string lancamento =
        texto("SELECT CAST(MIN(TM.DATA_LAN) AS VARCHAR(10)) FROM TITULO_MOV TM JOIN TITULO T ON T.TITULO_ID ="
              " TM.TITULO_ID WHERE T.EMPRESAS_ID = ?",
              {Value{emp_}});
    ASSERT_TRUE(get(num() + "CTe_GravaXML_Cancelado/" + e() + "/" + sid + "/C/Canc/K/y/c.xml/-/P2/C/Canc/M")["result"][0].get<bool>());
    ASSERT_EQ(get(cte() + "ClonarCTe/" + e() + "/" + sid), Json::parse(R"({"result":[true]})"));
    const trandor::DateTime agora = agoraDaEmpresa();

    auto momento = [](const std::string& data, const std::string& hora) {
        return trandor::DateTime::parseIso(data + " " + hora.substr(0, 8));
    };
    auto campos = [&](const std::string& colunas, const std::string& tabela, const std::string& onde) {
        return texto("SELECT CAST(" + colunas.substr(0, colunas.find(',')) + " AS VARCHAR(10)) || ' ' || CAST(" +
                         colunas.substr(colunas.find(',') + 1) + " AS VARCHAR(13)) FROM " + tabela + " WHERE " + onde,
                     {Value{id}});
    };
    const struct {
        const char* carimbo;
        std::string valor;
    } casos[] = {
        {"sent XML", enviado},
        {"authorised", campos("DATA_EMISSAO,HORA_EMISSAO", "CONHECIMENTO_NUM", "CONHECIMENTO_ID = ?")},
        {"cancelled", campos("DATA_CANC,HORA_CANC", "CONHECIMENTO_NUM", "CONHECIMENTO_ID = ?")},
        {"authorised XML", campos("X.ARQ_DATA,X.ARQ_HORA",
                                  "CONHECIMENTO_XML X JOIN CONHECIMENTO_NUM N ON N.CONHECIMENTO_NUM_ID ="
                                  " X.CONHECIMENTO_NUM_ID",
                                  "N.CONHECIMENTO_ID = ? AND X.C_STATUS_XML = 'A'")},
        {"copy's emission", campos("DATA_EMISS,HORA_EMISS", "CONHECIMENTO",
                                   "CONHECIMENTO_ID = (SELECT MAX(C.CONHECIMENTO_ID) FROM CONHECIMENTO C WHERE"
                                   " C.EMP_EMITENTE_ID = (SELECT EMP_EMITENTE_ID FROM CONHECIMENTO WHERE"
                                   " CONHECIMENTO_ID = ?))")},
    };
    // The receivable the authorised CT-e made is launched on the company's day.
    EXPECT_EQ(lancamento,
              texto("SELECT CAST(CAST(? AS DATE) AS VARCHAR(10)) FROM RDB$DATABASE", {Value{agora.date}}));
    for (const auto& c : casos) {
        const auto dado = momento(c.valor.substr(0, 10), c.valor.size() > 11 ? c.valor.substr(11) : "");
        ASSERT_TRUE(dado) << c.carimbo << ": " << c.valor;
        // Taken within the last minutes, on the company's clock.
        const double minutos = (agora.serial() - dado->serial()) * 24 * 60;
        EXPECT_GE(minutos, -0.1) << c.carimbo << ": " << c.valor;
        EXPECT_LT(minutos, 3) << c.carimbo << ": " << c.valor;
    }
}

} // namespace
