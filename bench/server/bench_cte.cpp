// bench_cte: the CT-e records over REST on 127.0.0.1, each as a ratio to
// isql-fb running the same queries on the same database (median of several
// runs each):
//   (a) CTe_Detalhes of a CT-e with 50 NF-e and 10 instalments (the master
//       row and its thirteen groups and three groups below them);
//   (b) the list CTe of a company with 10,000 numbered CT-e;
// then the server's resident memory around the list's answer, and around
// the values report and the detailed report of every CT-e, each as a ratio
// to its JSON size (goal: the peak at most 2 times, median of three calls);
// the ratios to isql-fb have no goal of their own.
// BENCH_QUICK: 300 CT-e, two runs, one call each.
// Other arguments (as tools/bench.sh passes) are ignored.
#include "bench/server/ApoioBench.h"
#include "bench/server/TabelaBench.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"
#include "tests/support/server/ServidorTeste.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

using platform::dataset::Value;
using platform::firebird::Query;
using platform::firebird::Transaction;
using trandor::bench::insere;
using trandor::bench::isql;
using trandor::bench::mediana;
using trandor::bench::segundos;

namespace {

// The list grows with this number, while the detail call always reads one CT-e, so a quick run
// shrinks only the former.
const int kCTe = trandor::bench::Tamanho(10000, 300);
const int kRodadas = trandor::bench::Tamanho(7, 2);

// The joins of the server's CT-e selections.
const char* const kJuncoes =
    " FROM CONHECIMENTO C"
    " LEFT JOIN CONHECIMENTO_NUM N ON N.CONHECIMENTO_ID = C.CONHECIMENTO_ID"
    " LEFT JOIN MUNICIPIOS MO ON MO.MUNICIPIOS_ID = C.MUNICIPIOS_ID_ORIGEM"
    " LEFT JOIN ESTADOS UO ON UO.ESTADOS_ID = MO.ESTADOS_ID"
    " LEFT JOIN MUNICIPIOS MD ON MD.MUNICIPIOS_ID = C.MUNICIPIOS_ID_DESTINO"
    " LEFT JOIN ESTADOS UD ON UD.ESTADOS_ID = MD.ESTADOS_ID"
    " LEFT JOIN CLIENTES CT ON CT.CLIENTES_ID = C.CLI_TOMADOR_ID"
    " LEFT JOIN CLIENTES CR ON CR.CLIENTES_ID = C.CLI_REMETENTE_ID"
    " LEFT JOIN CLIENTES CD ON CD.CLIENTES_ID = C.CLI_DESTINATARIO_ID"
    " LEFT JOIN CLIENTES CE ON CE.CLIENTES_ID = C.CLI_EXPEDIDOR_ID"
    " LEFT JOIN CLIENTES CB ON CB.CLIENTES_ID = C.CLI_RECEBEDOR_ID"
    " LEFT JOIN ITEMSCOMBO TS ON TS.ITEMSCOMBO_ID = C.ITEMSCOMBO_ID_TIPO_SERVICO"
    " LEFT JOIN ITEMSCOMBO TT ON TT.ITEMSCOMBO_ID = C.ITEMSCOMBO_ID_TIPO_TOMADOR"
    " LEFT JOIN ITEMSCOMBO FI ON FI.ITEMSCOMBO_ID = C.FINALIDADE_ID"
    " LEFT JOIN ITEMSCOMBO AM ON AM.ITEMSCOMBO_ID = N.AMBIENTE"
    " LEFT JOIN ITEMSCOMBO FE ON FE.ITEMSCOMBO_ID = N.FORMA_EMISSAO"
    " LEFT JOIN ITEMSCOMBO FP ON FP.ITEMSCOMBO_ID = N.FORMA_IMPRESSAO";

// N comes from a LEFT JOIN, so a CT-e without a number row has a null AMBIENTE and the second test
// keeps it. The parentheses hold the OR together, since callers append further AND conditions.
std::string empresaEAmbiente(int64_t empresa)
{
    return " WHERE C.EMP_EMITENTE_ID = " + std::to_string(empresa) + " AND (N.AMBIENTE = 0 OR N.AMBIENTE IS NULL)";
}

// The statements the server runs for each call, with their values written in.
std::string scriptLista(int64_t empresa)
{
    // Nearly all the work is in the joins: each row carries every column of CONHECIMENTO plus the
    // captions and names looked up for it. Here each CT-e has one number row, so the result has
    // kCTe rows.
    return std::string("SELECT C.*, UO.UF, MO.NOME_MUNICIPIO, UD.UF, MD.NOME_MUNICIPIO, TT.CAPTION, CT.NOME, CR.NOME,"
                       " CE.NOME, CB.NOME, CD.NOME, FI.CAPTION, N.CONHECIMENTO_NUM_ID, N.NUMERO, N.CHAVE_ACESSO,"
                       " N.C_STATUS, N.STATUS, N.DATA_EMISSAO, TS.CAPTION, AM.CAPTION") +
           kJuncoes + empresaEAmbiente(empresa) + " ORDER BY C.CONHECIMENTO_ID;\n";
}

// Produces 15 statements for one CT-e: the master row, thirteen groups and the instalments.
// isql-fb runs them all in each round, so the measured time is that of the complete set.
std::string scriptDetalhes(int64_t empresa, int64_t id, int64_t fatura)
{
    const std::string c = std::to_string(id);
    std::string s = std::string("SELECT C.*, MO.*, UO.*, MD.*, UD.*, TT.CAPTION, CT.NOME, CR.NOME, CD.NOME, CE.NOME,"
                                " CB.NOME, FI.CAPTION, N.*, TS.CAPTION, AM.CAPTION, FE.CAPTION, FP.CAPTION") +
                    kJuncoes + empresaEAmbiente(empresa) + " AND C.CONHECIMENTO_ID = " + c + ";\n";
    // Each entry holds the table, its alias and an optional join for captions. LOCALDIF stands
    // here twice on purpose of the count: its statement runs twice and makes two of the thirteen
    // groups.
    const char* grupos[][3] = {
        {"QUANTCAR", "QC", " LEFT JOIN ITEMSCOMBO UM ON UM.ITEMSCOMBO_ID = QC.ITEMSCOMBO_ID_UNI_MEDIDA"},
        {"VEICULOS", "VE", ""},
        {"INFDOC_NFE", "NE", ""},
        {"INFDOC_NF", "NF", " LEFT JOIN ITEMSCOMBO MO ON MO.ITEMSCOMBO_ID = NF.MODELO_ID"},
        {"INFDOC_OUTRO", "IO", " LEFT JOIN ITEMSCOMBO TD ON TD.ITEMSCOMBO_ID = IO.TIPO_DOC_ORIG_ID"},
        {"DOCANT", "DA", " LEFT JOIN ESTADOS UF ON UF.ESTADOS_ID = DA.ESTADOS_ID"},
        {"LOCALDIF", "LD", " LEFT JOIN MUNICIPIOS MU ON MU.MUNICIPIOS_ID = LD.MUNICIPIOS_ID"},
        {"LOCALDIF", "LD", " LEFT JOIN MUNICIPIOS MU ON MU.MUNICIPIOS_ID = LD.MUNICIPIOS_ID"},
        {"OBSERVCONT", "OC", ""},
        {"OBSERVFISCO", "OBF", ""},
        {"COMP_VALPREST", "CV", ""},
        {"MODALRODOVIARIO", "MR", ""},
        {"FATURA", "FA", " LEFT JOIN ITEMSCOMBO FP ON FP.ITEMSCOMBO_ID = FA.ITEMSCOMBO_ID_FORMA_PGTO"},
    };
    // The sort key is the table's name plus _ID, so a new entry must follow that naming. For CT-e
    // 7 the second entry becomes SELECT * FROM VEICULOS VE WHERE VE.CONHECIMENTO_ID = 7 ORDER BY
    // VE.VEICULOS_ID. The star also brings the columns of the joined table, where there is one.
    for (const auto& g : grupos)
        s += std::string("SELECT * FROM ") + g[0] + " " + g[1] + g[2] + " WHERE " + g[1] + ".CONHECIMENTO_ID = " + c +
             " ORDER BY " + g[1] + "." + g[0] + "_ID;\n";
    // The groups below: no DOCANT or MODALRODOVIARIO rows here, one invoice.
    s += "SELECT * FROM DUPLICATA DU WHERE DU.FATURA_ID = " + std::to_string(fatura) + " ORDER BY DU.DUPLICATA_ID;\n";
    return s;
}

} // namespace

// Three keys leave the loading block: the company, the CT-e that gets the documents, and its
// invoice. The scripts and the REST paths are both built from them, so the two sides read the same
// rows.
int main()
{
    if (std::system("command -v isql-fb > /dev/null 2>&1") != 0) {
        std::fprintf(stderr, "bench_cte: isql-fb é necessário\n");
        return 1;
    }
    trandor::test::ServidorTeste::Opcoes o;
    // The server stays stopped until the isql-fb timings are done; srv.inicia() starts it later.
    o.iniciar = false;
    trandor::test::ServidorTeste srv(o);
    int64_t empresa = 0, grande = 0, fatura = 0;
    {
        // Everything is loaded in a single transaction, and the block closes it before isql-fb is
        // run.
        auto b = srv.banco();
        Transaction tx(*b);
        Query emp(tx, "INSERT INTO EMPRESAS (EMPRESAS_ID, NOME, ID_INTERNO) VALUES (0, 'Bench', 1) RETURNING EMPRESAS_ID");
        empresa = insere(emp);
        Query cli(tx, "INSERT INTO CLIENTES (CLIENTES_ID, EMPRESAS_ID, NOME, TIPO_PESSOA, CNPJ)"
                      " VALUES (0, :E, :N, 'J', :CNPJ) RETURNING CLIENTES_ID");
        // The keys are collected in insertion order, so a CT-e can pick its parties by position
        // from 0 to 49.
        std::vector<int64_t> clientes;
        for (int i = 0; i < 50; ++i) {
            cli.set("E", Value{empresa});
            cli.set("N", Value{"Cliente " + std::to_string(i)});
            cli.set("CNPJ", Value{trandor::bench::CNPJValido(i)});
            clientes.push_back(insere(cli));
        }
        // :R appears twice, so the sender is also the payer and one set fills both columns. The
        // amounts and texts are the same in every row; only the parties and municipalities change.
        Query c(tx, "INSERT INTO CONHECIMENTO (CONHECIMENTO_ID, EMP_EMITENTE_ID, SERIE, DATA_EMISS, CLI_REMETENTE_ID,"
                    " CLI_DESTINATARIO_ID, CLI_TOMADOR_ID, MUNICIPIOS_ID_ORIGEM, MUNICIPIOS_ID_DESTINO, VAL_TOTPREST,"
                    " VAL_RECEB, VAL_CARGA, PESO_CARGA, OBSERV_GERAL, PROD_PRED)"
                    " VALUES (0, :E, '1', CURRENT_DATE, :R, :D, :R, :MO, :MD, 1500.75, 1500.75, 32000, 12000.5,"
                    " 'Observações gerais do conhecimento', 'Produtos diversos') RETURNING CONHECIMENTO_ID");
        Query n(tx, "INSERT INTO CONHECIMENTO_NUM (CONHECIMENTO_NUM_ID, EMPRESAS_ID, CONHECIMENTO_ID, NUMERO, C_STATUS,"
                    " STATUS, AMBIENTE, DATA_EMISSAO, CHAVE_ACESSO) VALUES (0, :E, :C, :N, 'A', 'Emitido', 0,"
                    " CURRENT_DATE, :K)");
        // Counting starts at 1 because i is also the CT-e's NUMERO. Each round writes a
        // CONHECIMENTO row first, as its number row needs the key just returned.
        for (int i = 1; i <= kCTe; ++i) {
            c.set("E", Value{empresa});
            c.set("R", Value{clientes[static_cast<size_t>(i % 50)]});
            // The shift of 7 keeps sender and recipient apart in every CT-e: i = 45 takes
            // positions 45 and 2.
            c.set("D", Value{clientes[static_cast<size_t>((i + 7) % 50)]});
            c.set("MO", Value{int64_t{1 + i % 5000}});
            // Both municipality keys stay within 1 to 5000. The first CT-e goes from 2 to 8, and
            // origin and destination coincide only when i is a multiple of 2500.
            c.set("MD", Value{int64_t{1 + (i * 7) % 5000}});
            const int64_t id = insere(c);
            n.set("E", Value{empresa});
            n.set("C", Value{id});
            n.set("N", Value{int64_t{i}});
            // The key has 16 + 7 + 21 = 44 characters, the length of a CT-e access key. Adding
            // 1,000,000 keeps the middle part at seven digits for every i used here, so the length
            // is constant and no two keys are equal.
            n.set("K", Value{"3526121122233300" + std::to_string(1000000 + i) + std::string(21, '0')});
            n.execute();
            // The first CT-e is the one that receives the 50 NF-e, the invoice and the
            // instalments; all others stay without groups.
            if (i == 1)
                grande = id;
        }
        Query nfe(tx, "INSERT INTO INFDOC_NFE (INFDOC_NFE_ID, CONHECIMENTO_ID, CHAVE_ACESSO, DATA_EMISS)"
                      " VALUES (0, :C, :K, CURRENT_DATE)");
        for (int i = 0; i < 50; ++i) {
            nfe.set("C", Value{grande});
            // Built to the same 44 characters as the keys above, with another prefix and ending.
            nfe.set("K", Value{"3526129988877700" + std::to_string(1000000 + i) + std::string(21, '1')});
            nfe.execute();
        }
        Query fat(tx, "INSERT INTO FATURA (FATURA_ID, CONHECIMENTO_ID, EMPRESAS_ID, NUM_FATURA, VALOR_ORIG, VALOR_LIQ)"
                      " VALUES (0, :C, :E, '1', 1500.75, 1500.75) RETURNING FATURA_ID");
        fat.set("C", Value{grande});
        fat.set("E", Value{empresa});
        // The instalments hang from the invoice, not from the CT-e, so its key is needed both for
        // the inserts below and for the last statement of the detail script.
        fatura = insere(fat);
        Query dup(tx, "INSERT INTO DUPLICATA (DUPLICATA_ID, FATURA_ID, NUM_DUPLICATA, DATA_VENC, VALOR)"
                      " VALUES (0, :F, :N, :V, 150.07)");
        for (int i = 1; i <= 10; ++i) {
            dup.set("F", Value{fatura});
            dup.set("N", Value{std::to_string(i)});
            // Due dates fall 30, 60 and so on up to 300 days after the day of the run, so the
            // stored dates differ from one day to the next.
            dup.set("V", Value{trandor::Date::today().addDays(30 * i)});
            dup.execute();
        }
        // Makes the rows visible to the other connections, those of isql-fb and of the server.
        tx.commit();
    }

    // The engine alone, before the server holds the database.
    const double isqlDetalhes = isql(srv, "detalhes.sql", scriptDetalhes(empresa, grande, fatura), kRodadas);
    const double isqlLista = isql(srv, "lista.sql", scriptLista(empresa), kRodadas);
    // A negative time is the sign of a failed run; stopping here also keeps it out of the ratios.
    if (isqlDetalhes < 0 || isqlLista < 0) {
        std::fprintf(stderr, "bench_cte: isql-fb falhou\n");
        return 1;
    }

    srv.inicia();
    auto cli = srv.cliente();
    // All rounds share one client, and the first counts like the others; the median softens a slow
    // first call. Any answer other than 200 gives -1 for the whole series.
    auto mede = [&](const std::string& caminho, size_t& bytes) {
        std::vector<double> t;
        for (int i = 0; i < kRodadas; ++i) {
            auto a = std::chrono::steady_clock::now();
            auto r = cli->Get(caminho);
            t.push_back(segundos(a));
            if (!r || r->status != 200)
                return -1.0;
            bytes = r->body.size();
        }
        return mediana(t);
    };
    const std::string e = std::to_string(empresa);
    size_t bDetalhes = 0, bLista = 0;
    const double detalhes = mede("/datasnap/rest/TfSMCTe/CTe_Detalhes/" + e + "/" + std::to_string(grande), bDetalhes);
    const double lista = mede("/datasnap/rest/TfSMCTe/CTe/" + e + "/0/0/0", bLista);
    // Checked before printing, so a failed call never shows up as a negative ratio.
    if (detalhes < 0 || lista < 0) {
        std::fprintf(stderr, "bench_cte: a chamada falhou\n");
        return 1;
    }
    std::printf("bench_cte (127.0.0.1, median of %d)\n", kRodadas);
    std::printf("  CTe_Detalhes, 50 NF-e and 10 instalments: %.4f s (%zu bytes); isql-fb %.4f s; ratio %.2f\n",
                detalhes, bDetalhes, isqlDetalhes, detalhes / isqlDetalhes);
    std::printf("  CTe list of %d CT-e: %.4f s (%zu bytes); isql-fb %.4f s; ratio %.2f\n", kCTe, lista, bLista,
                isqlLista, lista / isqlLista);
    // Ratios have no unit, hence the empty text. The isql-fb time includes the program's own
    // start, which weighs more on the short detail script than on the long list.
    trandor::bench::Figura("CTe_Detalhes, 50 NF-e and 10 instalments / isql-fb", detalhes / isqlDetalhes, "");
    trandor::bench::Figura("CTe list of " + std::to_string(kCTe) + " CT-e / isql-fb", lista / isqlLista, "");
    // The server's memory around the list's answer and the two CT-e reports
    // of every CT-e (no period, no party filter; the detailed one with its
    // groups), read by curl.
    const std::string semFiltros = "/0/0/0/0?a=%5B%5D&b=%5B%5D&c=%5B%5D&d=%5B%5D&e=%5B%5D";
    // Each pair is a label and the path below TfSMCTe/. In the reports' query string %5B%5D is an
    // encoded [], so the five arguments a to e are empty arrays.
    const std::pair<std::string, std::string> chamadas[] = {
        {"CTe list", "CTe/" + e + "/0/0/0"},
        {"Rel_CTe_Valores", "Rel_CTe_Valores/" + e + semFiltros},
        {"Rel_CTe_Detalhamento", "Rel_CTe_Detalhamento/" + e + semFiltros},
    };
    bool ok = true;
    // The call stands to the left of &&, so a report is still measured after an earlier one has
    // failed. With ok first, the first failure would skip the rest.
    for (const auto& [rotulo, caminho] : chamadas)
        ok = benchserver::memoriaEmRodadas(rotulo + " memory", srv.porta(), o.usuario, o.senha,
                                           "/datasnap/rest/TfSMCTe/" + caminho, trandor::bench::Tamanho(3, 1)) &&
             ok;
    // One failed memory measurement is enough for exit code 1, even if the later ones pass.
    return ok ? 0 : 1;
}
