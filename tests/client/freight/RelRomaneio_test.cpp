// The printed manifests against the real server: the pickup manifest grouped
// by order with its totals and the route section (driving hours summed, trip
// hours from the first departure to the last arrival, kilometres), a
// manifest without orders or legs beside it, the delivery manifest grouped by
// recipient, and loads that fail halfway (the server reached through a relay
// on 127.0.0.1 that refuses one method) printing what came.
#include "tests/support/ServidorLocal.h"
#include "client/freight/uDestinos.h"
#include "client/freight/uRelRomaneio.h"
#include "client/freight/uRomaneioColeta.h"
#include "client/framework/uFrDbGrid.h"
#include "client/framework/uGridDBView.h"
#include "client/registers/uDmCadastro.h"
#include "client/registers/uForListCadastro.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uTrataErros.h"
#include "platform/firebird/Query.h"
#include "tests/support/Pdf.h"
#include "platform/firebird/Transaction.h"
#include "platform/report/ReportOutput.h"
#include "tests/client/freight/FreteTeste.h"

#include <httplib.h>

#include <QApplication>
#include <QTest>
#include <QToolButton>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <thread>

using namespace trandor;
using namespace trandor::client;
using namespace trandor::client::test;
using Json = nlohmann::json;

namespace {

// Relays every request to the server, except those whose path holds `recusa`:
// they get a 500 with a message.
class RelayServidor {
public:
    // The handler captures this and must be registered before Inicia() starts the server. Only GET
    // is covered, so a test has to send its POSTs directly to the real server.
    RelayServidor(int portaServidor, std::string recusa) : recusa_(std::move(recusa))
    {
        srv_.Get(".*", [this, portaServidor](const httplib::Request& rq, httplib::Response& rs) {
            // A plain substring search over the path and query, so `recusa` must be specific
            // enough to hit one method and not others whose names begin alike.
            if (rq.target.find(recusa_) != std::string::npos) {
                rs.status = 500;
                // The body is itself a JSON string, hence the inner quotes.
                rs.set_content("\"Falha de teste\"", "application/json");
                return;
            }
            // A client of its own for each request, so that requests handled on different threads
            // share no connection.
            httplib::Client cli("127.0.0.1", portaServidor);
            httplib::Headers h;
            // The login and the accepted format are passed on. Headers such as Host and Connection
            // belong to the connection with the relay and are left behind.
            for (const auto& [k, v] : rq.headers)
                if (k == "Authorization" || k == "Accept") h.emplace(k, v);
            auto r = cli.Get(rq.target, h);
            // An empty result means that no answer came at all. The 502 tells this apart from the
            // deliberate 500; a status sent by the server, errors included, is passed on below as
            // it is.
            if (!r) {
                rs.status = 502;
                return;
            }
            rs.status = r->status;
            rs.set_content(r->body, r->get_header_value("Content-Type"));
        });
        porta_ = srv_.Inicia();
    }
    ~RelayServidor()
    {
        // Stopped while recusa_ still exists, because a running handler reads it through this.
        srv_.Para();
    }
    int porta() const { return porta_; }

private:
    std::string recusa_;
    trandor::test::ServidorLocal srv_;
    int porta_ = 0;
};

// The text of the PDF as pdftotext reads it, runs of blanks made one.
std::string TextoPdf(const std::filesystem::path& pdf)
{
    // Line breaks are kept, so an expected text must lie within one line of the PDF.
    return std::regex_replace(trandor::test::pdfText(pdf), std::regex("[ \t]+"), " ");
}

// Positions of the texts in `texto`, each searched after the one before; npos
// for the first one missing.
size_t EmOrdem(const std::string& texto, const std::vector<std::string>& partes)
{
    // The result is the index of the first missing part, not a place in the text, and npos means
    // that all were found. In "a b", the parts {"b", "a"} give 1: "a" exists, but not after "b".
    size_t pos = 0;
    for (size_t i = 0; i < partes.size(); ++i) {
        pos = texto.find(partes[i], pos);
        if (pos == std::string::npos) return i;
        // Moves past the match, so a part listed twice in a row needs two separate occurrences.
        pos += partes[i].size();
    }
    return std::string::npos;
}

size_t Conta(const std::string& texto, const std::string& parte)
{
    size_t n = 0;
    // Advances by one character, so overlapping matches count too: "aa" occurs twice in "aaa".
    for (size_t p = texto.find(parte); p != std::string::npos; p = texto.find(parte, p + 1)) ++n;
    return n;
}

// The tests build their data with POSTs in a fixed chain: clients and destinations in SetUp, then
// orders, then the manifest that refers to the orders' keys and to the destinations' keys in its
// legs.
class RelRomaneio : public FreteTeste {
protected:
    void SetUp() override
    {
        FreteTeste::SetUp();
        InstalaTrataErroCliente();
        motoristaEVeiculo(1000, 5, 10);
        // The numbers 1 to 5 are the ones the printed texts show: s1 appears as "2 - Cliente 2"
        // and d1 as "4 - Cliente 4". The variables hold the keys that the server works with.
        base = criaCliente(1, "Rua Base");
        s1 = criaCliente(2, "Rua Remetente Um");
        s2 = criaCliente(3, "Rua Remetente Dois");
        d1 = criaCliente(4, "Rua Destino Um");
        d2 = criaCliente(5, "Rua Destino Dois");
        auto& destinos = DmDestinos();
        auto localiza = LocalizaLugarDestinos(destinos);
        // a complement, so that the addresses the server joins are whole
        sql("UPDATE ENDERECO SET COMPLEMENTO = 'Sala 1'");
        // d2 is left out because no leg goes there. ChecaDestinos must succeed before localiza is
        // called, whose result is dereferenced without a test.
        for (int c : {base, s1, s2, d1}) {
            ASSERT_TRUE(ChecaDestinos(destinos, c));
            lugar[c] = localiza(c, TCalculaRotas::TIdLugar::Cliente)->DESTINOS_ID;
        }
    }
    void TearDown() override
    {
        // The failure test leaves the address at a relay that has since stopped, so it is pointed
        // back at the server before the rest of the teardown.
        URLServidor = MontaURLServidor("127.0.0.1", std::to_string(srv.porta()));
        SetTrataErroHandler({});
        for (const char* stem : {"OrdColeta_Saida", "OrdColeta_Entrega", "MotViag"}) delete DmCadastroExistente(stem);
        FreteTeste::TearDown();
    }
    std::string e() const { return std::to_string(EmpresaId); }
    // An order of `remetente` with lines (NF, recipient, weight); answers its key.
    int ordem(int numero, int remetente, const std::vector<std::tuple<int, int, double>>& nfs)
    {
        Json o = {{"ORDCOLETA_ID", 0}, {"EMPRESAS_ID", EmpresaId}, {"NUMERO", numero}, {"REMETENTE_ID", remetente},
                  {"DATA_EMISSAO", "10/12/2026"}, {"OrdColeta_Det", Json::array()}};
        // Counts downwards, so the new lines get the distinct provisional keys -1, -2 and so on.
        int n = 0;
        for (const auto& [nf, dest, peso] : nfs)
            o["OrdColeta_Det"].push_back({{"ORDCOLETA_DET_ID", --n}, {"ORDCOLETA_ID", 0}, {"NUMERO_NF", nf},
                                          {"DATA", "11/12/2026"}, {"DESTINATARIO_ID", dest}, {"MUNICIPIOS_DESTINO_ID", cidade},
                                          {"UF_DESTINO_ID", uf}, {"PAISES_DESTINO_ID", pais}, {"PESO", peso},
                                          {"MT_CUBICOS", 1}, {"VOLUMES", 2}, {"COMPRIMENTO", 1.2},
                                          {"LARGURA", 0.8}, {"ALTURA", 1.05}, {"PESO_CUBADO", 300},
                                          {"VALOR_NF", "1234,56"}, {"CHAVE_ACESSO", std::string(43, '3') + "6"}});
        auto r = srv.post("/datasnap/rest/TfSMOrdColeta/OrdColeta", o.dump());
        EXPECT_TRUE(r && r->status / 100 == 2) << (r ? r->body : "sem resposta");
        // The key is found by listing the company's orders and matching the number, so a number
        // must not be used twice in one test. 0 means that the order was not found.
        for (auto& x : lista("/datasnap/rest/TfSMOrdColeta/OrdColeta/" + e()))
            if (Inteiro(x["NUMERO"]) == numero) return Inteiro(x["ORDCOLETA_ID"]);
        return 0;
    }
    std::vector<int> linhasDe(int ordemId)
    {
        std::vector<int> ids;
        const auto det =
            lista("/datasnap/rest/TfSMOrdColeta/OrdColeta_Detalhes/" + e() + "/" + std::to_string(ordemId));
        EXPECT_EQ(det.size(), 1u) << det.dump();
        // An order without the OrdColeta_Det field counts as one without lines, and the result is
        // then empty.
        for (const auto& l : det.at(0).value("OrdColeta_Det", Json::array()))
            ids.push_back(Inteiro(l["ORDCOLETA_DET_ID"]));
        return ids;
    }
    // `de` and `para` are destination keys, taken from `lugar`, and not client keys. Departure and
    // arrival share one date, so a leg has to end on the day it starts.
    static Json perna(const std::string& hp, const std::string& hc, int de, int para, double km)
    {
        return {{"CONT_VIAGENS_ID", 0}, {"VEICULOSASSOC_ID", 9001}, {"MOTORISTAS_ID", 9001},
                {"DATA_PARTIDA", "17/12/2026"}, {"HORA_PARTIDA", hp}, {"DATA_CHEGADA", "17/12/2026"},
                {"HORA_CHEGADA", hc}, {"DESTINOS_PARTIDA_ID", de}, {"DESTINOS_CHEGADA_ID", para},
                {"KM_PREVISTA", km}, {"OBSERVACAO", ""}};
    }
    // A manifest ("Saida" or "Entrega") with its work and legs; answers its key.
    int romaneio(const std::string& tipo, int numero, Json corpo)
    {
        // Both kinds of manifest share this builder; they differ in the key's name, in the path
        // and in the suffix of the closing date and time, RETORNO for a pickup and ENTREGA for a
        // delivery.
        const std::string chave = tipo == "Saida" ? "ORDCOLETA_SAIDA_ID" : "ORDCOLETA_ENTREGA_ID";
        const std::string fim = tipo == "Saida" ? "RETORNO" : "ENTREGA";
        // The default totals fit the three lines the tests use: 3 x 2 volumes make 6, 100 + 250 +
        // 300 kg make 650, and 3 x 1 m³ make 3.
        Json m = {{chave, 0}, {"EMPRESAS_ID", EmpresaId}, {"NUMERO", numero}, {"DATA_SAIDA", "17/12/2026"},
                  {"HORA_SAIDA", "08:00:00"}, {"DATA_" + fim, "17/12/2026"}, {"HORA_" + fim, "13:00:00"},
                  {"VEICULOSASSOC_ID", 9001}, {"MOTORISTAS_ID", 9001}, {"VOLUMES_TOTAL", 6},
                  {"PESO_CAPACIDADE", 950}, {"PESO_CARREGADO", 650}, {"PESO_MARGEM_QUEBRA", 5},
                  {"MT_CUBICOS_CAPACIDADE", 10}, {"MT_CUBICOS_CARREGADO", 3}, {"MT_CUBICOS_MARGEM_QUEBRA", 0}};
        // Merged last, so that the caller's fields win over the defaults, as when VOLUMES_TOTAL 0
        // replaces the 6. Orders and legs are added here as well.
        m.update(corpo);
        const std::string caminho = "/datasnap/rest/TfSMOrdColeta_" + tipo + "/OrdColeta_" + tipo;
        auto r = srv.post(caminho, m.dump());
        EXPECT_TRUE(r && r->status / 100 == 2) << (r ? r->body : "sem resposta");
        // The key is again looked up by number, with 0 for a manifest that is not in the list.
        for (auto& x : lista(caminho + "/" + e()))
            if (Inteiro(x["NUMERO"]) == numero) return Inteiro(x[chave]);
        return 0;
    }
    // The pickup manifest of the tests: two orders (the first with two lines), three legs.
    int coletaCompleta()
    {
        const int o1 = ordem(1, s1, {{101, d1, 100}, {102, d2, 250}});
        const int o2 = ordem(2, s2, {{201, d1, 300}});
        // The expected sums come from these legs: 1:30 + 1:15 + 1:45 is 4:30 of driving, 08:00 to
        // 13:00 is 5:00 of trip, waits included, and 10.5 + 20.25 + 30.125 is 60.875 km.
        return romaneio("Saida", 7,
                        {{"OrdColeta", {{{"ORDCOLETA_ID", o1}, {"ORDCOLETA_SAIDA_ID", 0}},
                                        {{"ORDCOLETA_ID", o2}, {"ORDCOLETA_SAIDA_ID", 0}}}},
                         {"ContViagens", {perna("08:00:00", "09:30:00", lugar[base], lugar[s1], 10.5),
                                          perna("09:45:00", "11:00:00", lugar[s1], lugar[s2], 20.25),
                                          perna("11:15:00", "13:00:00", lugar[s2], lugar[d1], 30.125)}}});
    }
    // The report of the selected manifests prepared, written as PDF and read back.
    std::string imprime(TfForRelOrdColeta_Saida& rel, const std::string& chave, const std::vector<int>& ids,
                        const std::string& nome)
    {
        // The keys are handed over as text, the form in which the list's print button passes them
        // too.
        for (int id : ids) rel.AJSON_Selecionados.push_back({{chave, std::to_string(id)}});
        rel.Show();
        QApplication::processEvents();   // the deferred loading

        const auto pdf = pasta.path() / (nome + ".pdf");
        // Has to follow processEvents(), since before the deferred loading there is no report with
        // data to export.
        platform::report::exportReport(rel.Report->prepared(), platform::report::formatForExtension(".pdf"), pdf, {});
        // With TRANDOR_TELAS set, the PDF is also copied to that folder for viewing, replacing the
        // one from an earlier run.
        if (const char* telas = std::getenv("TRANDOR_TELAS"))
            std::filesystem::copy_file(pdf, std::filesystem::path(telas) / (nome + ".pdf"),
                                       std::filesystem::copy_options::overwrite_existing);
        return TextoPdf(pdf);
    }
    int base = 0, s1 = 0, s2 = 0, d1 = 0, d2 = 0;
    std::map<int, int> lugar;   // client -> its destination
};

} // namespace

TEST_F(RelRomaneio, ColetaPorOrdemComTotaisERotas)
{
    const int id = coletaCompleta();
    // Volumes and weight are set to 0 but the 3 m³ of the defaults stay, so the "Carregado: 0,00"
    // expected for manifest 8 is its weight.
    const int vazio = romaneio("Saida", 8, {{"VOLUMES_TOTAL", 0}, {"PESO_CARREGADO", 0}});
    // The helpers report a failure as 0, and printing key 0 would only blur the cause.
    ASSERT_GT(id, 0);
    ASSERT_GT(vazio, 0);
    auto* rel = new TfForRelOrdColeta_Saida();
    const std::string t = imprime(*rel, "ORDCOLETA_SAIDA_ID", {id, vazio}, "romaneio-coleta");
    EXPECT_TRUE(dialogos.erros.empty()) << (dialogos.erros.empty() ? "" : dialogos.erros[0]);
    EXPECT_EQ(rel->windowTitle(), "Romaneio de Coleta");
    EXPECT_EQ(rel->FDMemTableRomaneios->recordCount(), 2);
    // Three rows for two manifests: the legs all belong to the first.
    EXPECT_EQ(rel->FDMemTableCont_Viagens->recordCount(), 3);

    // the manifest, its orders in turn with their lines, the totals, then its routes
    EXPECT_EQ(EmOrdem(t, {"Romaneio de Coleta", "N° Romaneio: 7", "Data Saída: 17/12/2026", "Hora Saida: 08:00:00",
                          "Data Retorno: 17/12/2026", "Hora Retorno: 13:00:00", "Veículo: ABC1D23 - Volvo FH 540",
                          "Motorista: 1 - João Motorista", "Ordens de Coleta",
                          "N° OC: 1", "Remetente: 2 - Cliente 2", "Endereço: Rua Remetente Um", "Data NF Chave",
                          "101", "1.234,56", "4 - Cliente 4", "Rua Destino Um", "100,00",
                          "102", "5 - Cliente 5", "250,00",
                          "N° OC: 2", "Remetente: 3 - Cliente 3", "201", "300,00",
                          "Volumes Total: 6", "% Quebra: 0 %", "Carregado: 3,00", "Capacidade: 10,00",
                          "% Quebra: 5 %", "Carregado: 650,00", "Capacidade: 950,00",
                          "Rotas Determinadas para o Romaneio", "N° Romaneio: 7", "Veículo: ABC1D23 - Volvo FH 540",
                          "Partida: 1 - Cliente 1", "Data: 17/12/2026 Hora: 08:00:00", "Chegada: 2 - Cliente 2",
                          "Hora: 09:30:00", "Tempo Previsto: 01:30:00", "Km Prevista: 10,500",
                          "Partida: 2 - Cliente 2", "Chegada: 3 - Cliente 3", "Tempo Previsto: 01:15:00",
                          "Km Prevista: 20,250", "Partida: 3 - Cliente 3", "Chegada: 4 - Cliente 4",
                          "Tempo Previsto: 01:45:00", "Km Prevista: 30,125",
                          "Partida: 17/12/2026 08:00:00", "Chegada: 17/12/2026 13:00:00", "Total Km: 60,875",
                          "Horas do Percurso: 04:30:00", "Horas de Viagem: 05:00:00",
                          // the manifest without orders or legs: its header and totals, no routes
                          "N° Romaneio: 8", "Ordens de Coleta", "Volumes Total: 0", "Carregado: 0,00"}),
              std::string::npos)
        << t;
    // EmOrdem proves that texts are present but not that they are unrepeated. One route section
    // for two manifests shows that the one without legs prints none.
    EXPECT_EQ(Conta(t, "Rotas Determinadas para o Romaneio"), 1u) << t;
    EXPECT_EQ(Conta(t, "N° OC:"), 2u) << t;
    // each manifest starts a page of its own
    const auto& paginas = rel->Report->prepared();
    // At least two, since the first manifest may take more than one page.
    ASSERT_GE(paginas.pageCount(), 2);
    const auto ultima = paginas.pageTexts(paginas.pageCount() - 1);
    // pageTexts gives separate pieces of text compared whole, so "8" is the manifest's number and
    // not a digit within another value.
    EXPECT_NE(std::find(ultima.begin(), ultima.end(), "8"), ultima.end());
    EXPECT_EQ(std::find(ultima.begin(), ultima.end(), "7"), ultima.end());
    LiberaForm(rel);
}

TEST_F(RelRomaneio, EntregaPorDestinatario)
{
    const int o1 = ordem(1, s1, {{101, d1, 100}, {102, d2, 250}});
    const int o2 = ordem(2, s2, {{201, d1, 300}});
    // The orders are first put on a pickup manifest, written directly to the tables, before their
    // lines go on a delivery.
    sql("INSERT INTO ORDCOLETA_SAIDA (ORDCOLETA_SAIDA_ID, EMPRESAS_ID, NUMERO) VALUES (9001, " + e() + ", 1)");
    sql("UPDATE ORDCOLETA SET ORDCOLETA_SAIDA_ID = 9001 WHERE EMPRESAS_ID = " + e());
    // The lines are sent in the order of their orders, 101, 102, 201. The report must regroup them
    // by recipient as 101, 201, 102.
    Json linhas = Json::array();
    for (int o : {o1, o2})
        for (int l : linhasDe(o)) linhas.push_back({{"ORDCOLETA_DET_ID", l}, {"ORDCOLETA_ENTREGA_ID", 0}});
    ASSERT_EQ(linhas.size(), 3u);
    const int id = romaneio("Entrega", 3,
                            {{"OrdColeta_Det", linhas},
                             {"ContViagens", {perna("08:00:00", "10:00:00", lugar[base], lugar[d1], 42)}}});
    auto* rel = new TfForRelOrdColeta_Entrega();
    const std::string t = imprime(*rel, "ORDCOLETA_ENTREGA_ID", {id}, "romaneio-entrega");
    EXPECT_TRUE(dialogos.erros.empty()) << (dialogos.erros.empty() ? "" : dialogos.erros[0]);
    EXPECT_EQ(rel->windowTitle(), "Romaneio de Entrega");
    // the lines of one recipient together (NF 201 after 101, before the other recipient's 102)
    EXPECT_EQ(EmOrdem(t, {"Romaneio de Entrega", "N° Romaneio: 3", "Data Entrega: 17/12/2026",
                          "Hora Entrega: 13:00:00", "Ordens de Coleta", "Destinatário: 4 - Cliente 4",
                          "Endereço: Rua Destino Um", "Data NF Chave Valor R$ Peso Vol Comp Largura Altura M³",
                          "101", "100,00", "201", "300,00", "Destinatário: 5 - Cliente 5", "Rua Destino Dois", "102",
                          "250,00", "Volumes Total: 6", "Capacidade: 950,00", "Rotas Determinadas para o Romaneio",
                          "Data Entrega: 17/12/2026", "Partida: 1 - Cliente 1", "Chegada: 4 - Cliente 4",
                          "Tempo Previsto: 02:00:00", "Total Km: 42,000", "Horas do Percurso: 02:00:00",
                          "Horas de Viagem: 02:00:00"}),
              std::string::npos)
        << t;
    EXPECT_EQ(Conta(t, "Destinatário:"), 2u) << t;
    // "Data Retorno" is the pickup's wording; a delivery prints "Data Entrega" in its place.
    EXPECT_EQ(t.find("Data Retorno"), std::string::npos);
    LiberaForm(rel);
}

TEST_F(RelRomaneio, FalhaNaCargaImprimeOQueVeio)
{
    const int id = coletaCompleta();
    // This is the beginning of the message. It is compared as a prefix, so further detail may
    // follow it.
    const std::string msg = "Não foi possível localizar os dados do romaneio de coleta. \rEntre em contato com a "
                            "Quorvel Sistemas.";
    // The slash in the second entry matters: "Rel_OrdColeta_Saida/" does not occur in the path of
    // Rel_OrdColeta_Saida_ContViagens, so one method is refused in each case. Without the legs the
    // orders still print; without the lines, neither orders nor routes do.
    struct {
        const char* recusa;
        bool comOrdens;
        const char* arquivo;
    } casos[] = {{"Rel_OrdColeta_Saida_ContViagens", true, "romaneio-falha-pernas"},
                 {"Rel_OrdColeta_Saida/", false, "romaneio-falha-linhas"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.recusa);
        // A new relay for each case, living until the end of the pass and so beyond the form that
        // loads through it. The data was stored earlier, directly on the server.
        RelayServidor relay(srv.porta(), c.recusa);
        URLServidor = MontaURLServidor("127.0.0.1", std::to_string(relay.porta()));
        // Cleared so that the count of one below covers this case alone.
        dialogos.erros.clear();
        auto* rel = new TfForRelOrdColeta_Saida();
        const std::string t = imprime(*rel, "ORDCOLETA_SAIDA_ID", {id}, c.arquivo);
        ASSERT_EQ(dialogos.erros.size(), 1u);
        EXPECT_EQ(dialogos.erros[0].rfind(msg, 0), 0u) << dialogos.erros[0];
        EXPECT_EQ(t.find("Rotas Determinadas"), std::string::npos) << t;
        EXPECT_EQ(t.find("N° OC: 1") != std::string::npos, c.comOrdens) << t;
        // Even when the lines are refused, the report still has a page to show.
        EXPECT_GE(rel->Report->prepared().pageCount(), 1);
        LiberaForm(rel);
    }
}

TEST_F(RelRomaneio, ImprimirDaListaLevaOsRomaneiosEscolhidos)
{
    const int id = coletaCompleta();
    // An empty object leaves the defaults untouched: a manifest with totals but no orders or legs.
    const int outro = romaneio("Saida", 8, Json::object());
    auto* l = new TfForListCadastro(DeclOrdColeta_Saida());
    auto* v = l->fFrDbGrid->GridDBView;
    v->setSelecaoMultipla(true);
    for (int i = 0; i < l->Dm().Lista().recordCount(); ++i) v->selecionaLinha(i, i > 0);
    std::set<std::string> escolhidos;
    std::vector<std::string> textos;
    // The print button opens the report as a dialog, so its keys and texts are copied out here,
    // while the form is still open, and checked after the click returns.
    dialogos.aoExibir = [&](QDialog& f) {
        auto* rel = dynamic_cast<TfForRelOrdColeta_Saida*>(&f);
        ASSERT_NE(rel, nullptr);
        QApplication::processEvents();   // the deferred loading
        for (const auto& j : rel->AJSON_Selecionados) escolhidos.insert(j.at("ORDCOLETA_SAIDA_ID").get<std::string>());
        const auto& p = rel->Report->prepared();
        for (int i = 0; i < p.pageCount(); ++i)
            for (auto& t : p.pageTexts(i)) textos.push_back(t);
        GravaTela(*rel, "romaneio-coleta-relatorio");
    };
    auto* imprimir = l->findChild<QToolButton*>("nbiImprimirOrdColeta_Saida");
    ASSERT_NE(imprimir, nullptr);
    imprimir->click();
    // Compared as sets, so the order in which the rows were selected does not matter.
    EXPECT_EQ(escolhidos, (std::set<std::string>{std::to_string(id), std::to_string(outro)}));
    // The second manifest has no legs, so the section title and the kilometre total must each
    // occur once in the whole report.
    EXPECT_EQ(std::count(textos.begin(), textos.end(), "Rotas Determinadas para o Romaneio"), 1);
    EXPECT_EQ(std::count(textos.begin(), textos.end(), "60,875"), 1);   // the legs' km of the first manifest
    EXPECT_NE(std::find(textos.begin(), textos.end(), "8"), textos.end());
    EXPECT_TRUE(dialogos.erros.empty()) << (dialogos.erros.empty() ? "" : dialogos.erros[0]);
    LiberaForm(l);
}

// "Imprimir" with no manifest chosen (an empty list included) says so and
// prints nothing, never a page with only its header.
TEST_F(RelRomaneio, ImprimirSemRomaneioEscolhidoAvisaENaoImprime)
{
    // No manifest is created in this test, so both lists, pickup and then delivery, are empty.
    for (bool entrega : {false, true}) {
        auto* l = new TfForListCadastro(entrega ? DeclOrdColeta_Entrega() : DeclOrdColeta_Saida());
        l->show();
        QApplication::processEvents();
        int relatorios = 0;
        // Counts the forms shown. The warning does not pass through here; it is recorded among the
        // message boxes and read with ultimaCaixa().
        dialogos.aoExibir = [&](QDialog&) { ++relatorios; };
        auto* imprimir = l->findChild<QToolButton*>(entrega ? "nbiImprimirOrdColeta_Entrega" : "nbiImprimirOrdColeta_Saida");
        ASSERT_NE(imprimir, nullptr);
        // Sent as a mouse event to the form already on screen, the way a user would press the
        // button.
        QTest::mouseClick(imprimir, Qt::LeftButton);
        EXPECT_EQ(relatorios, 0) << entrega;
        EXPECT_EQ(dialogos.ultimaCaixa().rfind("Nenhum romaneio selecionado para imprimir.", 0), 0u)
            << dialogos.ultimaCaixa();
        LiberaForm(l);
    }
}
