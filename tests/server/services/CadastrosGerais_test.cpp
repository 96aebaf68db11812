// The registers shared by every company over REST: fuels, insurers, brokers,
// trip reasons, departments, tax situations and operation natures.
#include "ApoioCadastros.h"

#include <algorithm>

using namespace trandor::test;
using platform::dataset::Value;

namespace {

// Adds one lookup to the shared fixture, so that a test finds its own row by key and depends
// neither on its position nor on how many rows the list already holds.
class CadastrosGerais : public CadastrosTeste {
protected:
    // The row of `lista` whose `chave` is `id` (null when there is none).
    static Json linha(const Json& lista, const std::string& chave, int64_t id)
    {
        // `contains` has to come first: `[]` on a const Json needs the key to exist. It also
        // answers false for an element that is no object. The first match wins.
        for (const auto& o : lista)
            if (o.contains(chave) && o[chave] == id)
                return o;
        // Indexing this null by a field name gives null again, so a missing row makes the caller's
        // comparison fail instead of throwing.
        return nullptr;
    }
};

// One register as the loop below needs it: class and area build the URL, while table, key and text
// column are joined into the SQL, since identifiers can't be bound. The values searched for by key
// or by unique text are bound.
struct Geral {
    const char* classe;
    const char* area;
    const char* tabela;
    const char* chave;
    const char* campo;      // a text column the test writes
    bool listaComEmpresa;   // GET <Area>/{AEmp_Cod}, the company not used
};

// A row added here takes the register through the whole cycle below. The flag must match the
// route: only ST and NATOP are listed with a company in the path.
const Geral kGerais[] = {
    {"TfSMCombustivel", "Combustivel", "COMBUSTIVEIS", "COMBUSTIVEIS_ID", "DESCRICAO", false},
    {"TfSMSeguradora", "Seguradora", "SEGURADORA", "SEGURADORA_ID", "NOME", false},
    {"TfSMCorretoraSeg", "CorretoraSeg", "CORRETORA_SEG", "CORRETORA_SEG_ID", "NOME", false},
    {"TfSMMotViag", "MotViag", "MOTIVOS_VIAGENS", "MOTIVOS_VIAGENS_ID", "DESCRICAO", false},
    {"TfSMDepartamento", "Departamento", "DEPARTAMENTO", "DEPARTAMENTO_ID", "DESCRICAO", false},
    {"TfSMSitTributaria", "SitTributaria", "ST", "ST_ID", "DESCRICAO", true},
    {"TfSMNaturezaOperacao", "NaturezaOperacao", "NATOP", "NATOP_ID", "DESCRICAO", true},
};

// Each answer is checked against the table itself, read by SQL. The steps lean on one another: the
// id found after the insert is the one that the list, the edit and the delete use.
TEST_F(CadastrosGerais, EveryCompanySeesTheSameRowsThroughInsertEditAndDelete)
{
    // Raised before use, so the department gets 901, apart from the 1 to 15 of the default load
    // and from the 950 and 951 used further down.
    int interno = 900;
    for (const auto& g : kGerais) {
        SCOPED_TRACE(g.classe);
        const std::string b = base(g.classe);
        const std::string valor = unico(std::string(g.area) + " ");
        // The row is found again by its unique text, because only the status of the insert is
        // looked at. For the fuels this reads SELECT MAX(COMBUSTIVEIS_ID) FROM COMBUSTIVEIS WHERE
        // DESCRICAO = ?.
        const std::string sel = std::string("SELECT MAX(") + g.chave + ") FROM " + g.tabela + " WHERE " + g.campo + " = ?";
        // The key travels with the body (the departments require it also on insert).
        Json corpo{{g.chave, 0}, {g.campo, valor}};
        if (std::string(g.tabela) == "DEPARTAMENTO")
            corpo["ID_INTERNO"] = ++interno;
        // ASSERT leaves the whole test, not just this turn of the loop: the steps below need the
        // row, and the registers after a failing one are not run.
        ASSERT_EQ(post(b + g.area, corpo), 200);
        const int64_t id = inteiro(sel, {valor});
        // The body sent the key as 0, so a key above 0 shows that the row was numbered on being
        // stored.
        ASSERT_GT(id, 0);

        // lista(7) asks for SitTributaria/7 where the flag is set; for the fuels `emp` is ignored
        // and the path is plain Combustivel.
        auto lista = [&](int emp) {
            return get(b + g.area + (g.listaComEmpresa ? "/" + std::to_string(emp) : std::string()));
        };
        if (g.listaComEmpresa) {
            // Two different company numbers must bring equal lists; comparing the arrays covers
            // the order of the rows too, not just their content.
            const Json a = lista(0), c = lista(7);
            EXPECT_EQ(a, c);
            EXPECT_EQ(linha(a, g.chave, id)[g.campo], valor);
        } else {
            EXPECT_EQ(linha(lista(0), g.chave, id)[g.campo], valor);
        }

        // PUT names the row by the body's key, among all rows.
        ASSERT_EQ(put(b + g.area + "/1", Json{{g.chave, id}, {g.campo, valor + " editado"}}), 200);
        // Read from the table and not from the list, so that it is the stored text that is
        // compared.
        EXPECT_EQ(texto(std::string("SELECT ") + g.campo + " FROM " + g.tabela + " WHERE " + g.chave + " = ?", {id}),
                  valor + " editado");
        // A key that names no row changes nothing, and says so.
        EXPECT_EQ(put(b + g.area + "/1", Json{{g.chave, id + 100000}, {g.campo, "x"}}), 404);
        // The 404 alone would not show that nothing was written; the count shows that no row at
        // all took the text.
        EXPECT_EQ(inteiro(std::string("SELECT COUNT(*) FROM ") + g.tabela + " WHERE " + g.campo + " = 'x'"), 0);
        // An empty body answers 204.
        EXPECT_EQ(post(b + g.area, nullptr), 204);

        // DELETE of a key that names no row deletes nothing (404); the row's own key deletes it.
        const int64_t antes = inteiro(std::string("SELECT COUNT(*) FROM ") + g.tabela);
        EXPECT_EQ(del(b + g.area + "/" + std::to_string(id + 100000)), 404);
        // Counted over the whole table, so that the loss of some other row would show as well.
        EXPECT_EQ(inteiro(std::string("SELECT COUNT(*) FROM ") + g.tabela), antes);
        EXPECT_EQ(del(b + g.area + "/" + std::to_string(id)), 200);
        EXPECT_EQ(inteiro(std::string("SELECT COUNT(*) FROM ") + g.tabela + " WHERE " + g.chave + " = ?", {id}), 0);
    }
}

// The refused body is followed by one of the same shape that has the key, which ties the 400 to
// the absent DEPARTAMENTO_ID and not to the other columns.
TEST_F(CadastrosGerais, DepartmentBodyWithoutItsKeyIsRefusedAndStoresNothing)
{
    const int64_t antes = inteiro("SELECT COUNT(*) FROM DEPARTAMENTO");
    EXPECT_EQ(post(base("TfSMDepartamento") + "Departamento", Json{{"ID_INTERNO", 950}, {"DESCRICAO", "SEM CHAVE"}}),
              400);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM DEPARTAMENTO"), antes);

    ASSERT_EQ(post(base("TfSMDepartamento") + "Departamento",
                   Json{{"DEPARTAMENTO_ID", 0}, {"ID_INTERNO", 951}, {"DESCRICAO", "COM CHAVE"}}),
              200);
    const int64_t id = inteiro("SELECT DEPARTAMENTO_ID FROM DEPARTAMENTO WHERE ID_INTERNO = 951");
    Json det = get(base("TfSMDepartamento") + "Departamento_Detalhes/" + std::to_string(id));
    // The details come as a list even for a single key, so its size is settled before `det[0]` is
    // read.
    ASSERT_EQ(det.size(), 1u) << det.dump();
    EXPECT_EQ(det[0]["DESCRICAO"], "COM CHAVE");
    // A second row with the same internal code is refused whole.
    EXPECT_GE(post(base("TfSMDepartamento") + "Departamento",
                   Json{{"DEPARTAMENTO_ID", 0}, {"ID_INTERNO", 951}, {"DESCRICAO", "REPETIDO"}}),
              400);
    // Any status from 400 up passes the check above; what counts is that no row carries the
    // description that only the repeated body has.
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM DEPARTAMENTO WHERE DESCRICAO = 'REPETIDO'"), 0);
}

// The first load needs the internal codes 1 to 15 to be free, since it is their presence that
// makes the second one refuse.
TEST_F(CadastrosGerais, DefaultDepartmentsLoadOnce)
{
    // A GET, although it writes rows: calling it is enough to load the departments.
    Json r = get(base("TfSMDepartamento") + "CarregaDadosDefault");
    EXPECT_EQ(r, Json::parse(R"({"result":[true]})"));
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM DEPARTAMENTO WHERE ID_INTERNO BETWEEN 1 AND 15"), 15);
    // The Ç makes this a check of the text's encoding on its way to the column as well.
    EXPECT_EQ(texto("SELECT DESCRICAO FROM DEPARTAMENTO WHERE ID_INTERNO = 13"), "ORÇAMENTO");
    // The second load is refused by the internal codes and writes nothing.
    r = get(base("TfSMDepartamento") + "CarregaDadosDefault");
    // The refusal is told in the body, with false in the same shape as the success.
    EXPECT_EQ(r, Json::parse(R"({"result":[false]})"));
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM DEPARTAMENTO WHERE ID_INTERNO BETWEEN 1 AND 15"), 15);
}

// The two brokers differ in having a municipality or not. A listing that joined the municipalities
// strictly would lose the second one.
TEST_F(CadastrosGerais, BrokerListedWithItsMunicipalityOrNullsWithoutOne)
{
    // Takes a municipality that exists without tying the test to a given id.
    const int64_t mun = inteiro("SELECT MIN(MUNICIPIOS_ID) FROM MUNICIPIOS");
    const std::string com = unico("Corretora com "), sem = unico("Corretora sem ");
    ASSERT_EQ(post(base("TfSMCorretoraSeg") + "CorretoraSeg",
                   Json{{"CORRETORA_SEG_ID", 0}, {"NOME", com}, {"MUNICIPIOS_ID", mun}}),
              200);
    ASSERT_EQ(post(base("TfSMCorretoraSeg") + "CorretoraSeg", Json{{"CORRETORA_SEG_ID", 0}, {"NOME", sem}}), 200);
    Json lista = get(base("TfSMCorretoraSeg") + "CorretoraSeg");
    Json a = linha(lista, "CORRETORA_SEG_ID", inteiro("SELECT CORRETORA_SEG_ID FROM CORRETORA_SEG WHERE NOME = ?", {com}));
    Json b = linha(lista, "CORRETORA_SEG_ID", inteiro("SELECT CORRETORA_SEG_ID FROM CORRETORA_SEG WHERE NOME = ?", {sem}));
    // `linha` gives null for a row that is not listed, so this tells that both brokers are there
    // before their fields are read.
    ASSERT_TRUE(a.is_object() && b.is_object()) << lista.dump();
    EXPECT_EQ(a["NOME_MUNICIPIO"], texto("SELECT NOME_MUNICIPIO FROM MUNICIPIOS WHERE MUNICIPIOS_ID = ?", {mun}));
    // The state's letters are not in the municipality's row: they are reached through its
    // ESTADOS_ID, and the listing has to follow the same path.
    EXPECT_EQ(a["UF_SIGLA"], texto("SELECT E.UF FROM MUNICIPIOS M JOIN ESTADOS E ON E.ESTADOS_ID = M.ESTADOS_ID"
                                   " WHERE M.MUNICIPIOS_ID = ?",
                                   {mun}));
    // The texts of the absent municipality travel as null, unlike the integer key below.
    EXPECT_TRUE(b["NOME_MUNICIPIO"].is_null());
    EXPECT_TRUE(b["UF_SIGLA"].is_null());
    EXPECT_EQ(b["ESTADOS_ID"], 0);   // a NULL integer travels as 0
}

TEST_F(CadastrosGerais, TaxSituationsOrderedByCodeAndNaturesCarryTheirCaption)
{
    // Inserted last-code first, then a code before every seeded one.
    ASSERT_EQ(post(base("TfSMSitTributaria") + "SitTributaria", Json{{"ST_ID", 0}, {"CODIGO", "ZZ"}, {"ROTULO", "Última"}}),
              200);
    ASSERT_EQ(post(base("TfSMSitTributaria") + "SitTributaria", Json{{"ST_ID", 0}, {"CODIGO", "0"}, {"ROTULO", "Primeira"}}),
              200);
    Json lista = get(base("TfSMSitTributaria") + "SitTributaria/3");
    // More than the two rows just inserted, so that the order is also checked against rows that
    // were there before.
    ASSERT_GT(lista.size(), 2u);
    EXPECT_EQ(lista[0]["CODIGO"], "0");
    // The caption is put together on reading, as code, " - " and label; the bodies posted above
    // carry only its two parts.
    EXPECT_EQ(lista[0]["SITUACAO"], "0 - Primeira");
    EXPECT_EQ(lista.back()["SITUACAO"], "ZZ - Última");
    // Each row is compared with the one before it, hence the start at 1. The codes compare as
    // text, so "10" comes before "2", and equal neighbours pass.
    for (size_t i = 1; i < lista.size(); ++i)
        EXPECT_LE(lista[i - 1]["CODIGO"].get<std::string>(), lista[i]["CODIGO"].get<std::string>());

    ASSERT_EQ(post(base("TfSMNaturezaOperacao") + "NaturezaOperacao",
                   Json{{"NATOP_ID", 0}, {"CFOP", "9999"}, {"ROTULO", "Teste"}, {"INDIC_CTE", "S"}}),
              200);
    const int64_t id = inteiro("SELECT NATOP_ID FROM NATOP WHERE CFOP = '9999'");
    Json n = linha(get(base("TfSMNaturezaOperacao") + "NaturezaOperacao/0"), "NATOP_ID", id);
    // The same kind of caption as the tax situations', here from CFOP and label.
    EXPECT_EQ(n["NATUREZA"], "9999 - Teste");
    EXPECT_EQ(n["INDIC_CTE"], "S");
}

// Neither 0 nor 42 is a company created here; the answer has to be the same for both.
TEST_F(CadastrosGerais, InsurersOpenForTheImporterWhateverTheCompany)
{
    EXPECT_EQ(get(base("TfSMSeguradora") + "AbreDataSet/0"), Json::parse(R"({"result":[true]})"));
    EXPECT_EQ(get(base("TfSMSeguradora") + "AbreDataSet/42"), Json::parse(R"({"result":[true]})"));
}

} // namespace
