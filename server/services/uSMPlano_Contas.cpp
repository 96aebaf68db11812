/*
 * Publishes each company's chart of accounts as a declared record and works out account codes from
 * the ten level columns NIVEL1 to NIVEL10. Both the code proposal and the check before a deletion
 * read a row's levels into an array and tell filled levels from positive ones: "000" is filled but
 * not positive, and marks a level the account does not use. A positive prefix therefore identifies
 * a branch, and the queries bind it level by level to find siblings or sub-accounts. The class and
 * its callable methods are registered once, at program start.
 */
#include "server/services/uSMPlano_Contas.h"

#include "common/uFuncoes.h"

#include <array>
#include <charconv>

namespace trandor::server {

using platform::dataset::Value;
using platform::firebird::Query;

namespace {

// Column lists, arrays and loops all take their size from here. NIVELk sits at index k - 1 of an
// array.
constexpr int kNiveis = 10;

// A level text read as an integer; nullopt when it is not one.
std::optional<int64_t> inteiroDoTexto(const std::string& texto)
{
    // from_chars skips no blanks, so a level padded with spaces would otherwise fail to read.
    const std::string s = AparaTexto(texto);
    if (s.empty())
        return std::nullopt;
    int64_t n = 0;
    // from_chars takes a minus sign but not a plus, so a leading plus is stepped over: "+5" reads
    // as 5.
    const char* ini = s.data() + (s[0] == '+' ? 1 : 0);
    auto [p, ec] = std::from_chars(ini, s.data() + s.size(), n);
    // The whole text must be consumed: "12A" stops at the A and gives nullopt, as does a number
    // beyond 64 bits.
    if (ec != std::errc() || p != s.data() + s.size())
        return std::nullopt;
    return n;
}

// For the places where a number is added to: a text that is not an integer throws instead of
// counting as 0, which would propose a code already taken.
int64_t inteiroObrigatorio(const std::string& texto)
{
    if (auto n = inteiroDoTexto(texto))
        return *n;
    throw std::runtime_error("'" + texto + "' não é um valor inteiro válido");
}

std::string nivel(int k)
{
    return "NIVEL" + std::to_string(k);
}

std::string colunasNiveis()
{
    std::string s;
    for (int k = 1; k <= kNiveis; ++k)
        s += (k > 1 ? ", " : "") + nivel(k);
    return s;
}

// Moves the dataset to its first row. An empty dataset gives ten empty texts, which the callers
// see as an account with no filled level.
std::array<std::string, kNiveis> niveisDaLinha(platform::dataset::Dataset& ds)
{
    std::array<std::string, kNiveis> l;
    if (ds.isEmpty())
        return l;
    ds.first();
    for (int k = 0; k < kNiveis; ++k)
        l[static_cast<size_t>(k)] = ds.fieldByName(nivel(k + 1)).asString();
    return l;
}

} // namespace

// Built on the first call and kept. The registration at program start and each constructor share
// this one object, whichever comes first.
const DeclaracaoCadastro& TfSMPlano_Contas::DeclaracaoPlano_Contas()
{
    static const DeclaracaoCadastro d = [] {
        DeclaracaoCadastro d;
        d.classe = "TfSMPlano_Contas";
        d.area = "Plano_Contas";
        d.tabela = "PLANO_CONTAS";
        d.chave = "PLANO_CONTAS_ID";
        d.alias = "P";
        d.colunaEmpresa = "EMPRESAS_ID";
        // The left joins keep an account whose nature has no ITEMSCOMBO row; its caption is then
        // null.
        d.sqlLista =
            "SELECT P.*,"
            " P.ESTRUTURAM || ' - ' || P.DESCRICAO AS NOMECONTA,"
            " (SELECT C1.DESCRICAO_PLANO FROM PC_CONCATENA_PLANO(P.ESTRUTURAM, '') C1) AS ESTRUTURAMC,"
            " (SELECT C2.DESCRICAO_PLANO FROM PC_CONCATENA_PLANO(P.ESTRUTURAM, P.DESCRICAO) C2) AS DESCRICAOC,"
            " NG.CAPTION AS NATUREZA_GRUPO, NC.CAPTION AS NATUREZA_CONTA,"
            " CASE WHEN P.CONTA_ANALITICA = 'S' THEN 'Sim' ELSE 'Não' END AS ANALITICA_TXT"
            " FROM PLANO_CONTAS P"
            " LEFT JOIN ITEMSCOMBO NG ON NG.ITEMSCOMBO_ID = P.NATUREZA_GRUPO_ID"
            " LEFT JOIN ITEMSCOMBO NC ON NC.ITEMSCOMBO_ID = P.NATUREZA_CONTA_ID"
            " WHERE P.EMPRESAS_ID = :EMPRESAS_ID";
        d.ordem = "P.ESTRUTURA";
        return d;
    }();
    return d;
}

TfSMPlano_Contas::TfSMPlano_Contas() : TfSMCadastro(DeclaracaoPlano_Contas()) {}

int TfSMPlano_Contas::RetornaProximoNumeroReduzido(int AEmp_Cod)
{
    auto& tx = FDTransaction();
    try {
        // Compared as integers (10 after 9); an empty number counts as 0.
        Query q(tx, "SELECT MAX(CAST(CASE WHEN TRIM(REDUZIDO) = '' THEN '0' ELSE TRIM(REDUZIDO) END AS BIGINT))"
                    " FROM PLANO_CONTAS WHERE EMPRESAS_ID = :EMPRESAS_ID AND REDUZIDO IS NOT NULL");
        q.set("EMPRESAS_ID", Value{int64_t{AEmp_Cod}});
        Value maior = q.scalar();
        auto n = std::get_if<int64_t>(&maior);
        // MAX over no rows is null, which is not an int64_t, so a company without numbers starts
        // at 1. With 9 and 10 registered the answer is 11.
        return n ? static_cast<int>(*n + 1) : 1;
    } catch (const std::exception&) {
        // A number that is not an integer: the text maximum, which must read as one.
        Query q(tx, "SELECT MAX(REDUZIDO) FROM PLANO_CONTAS WHERE EMPRESAS_ID = :EMPRESAS_ID");
        q.set("EMPRESAS_ID", Value{int64_t{AEmp_Cod}});
        Value maior = q.scalar();
        auto s = std::get_if<std::string>(&maior);
        return s ? static_cast<int>(inteiroObrigatorio(*s) + 1) : 1;
    }
}

// Example, synthetic 1.01.000: three levels filled and two positive, so the search covers
// everything under 1.01 and level 3 changes; if the highest is 1.01.007 the answer is 1.01.008.
// Analytic 1.01.003: all three positive, so it compares two levels and again changes the third.
std::string TfSMPlano_Contas::RetornaProximaConta(int AEmp_Cod, int APlano_Contas_Id)
{
    auto& tx = FDTransaction();
    // 1. The selected account's levels.
    std::array<std::string, kNiveis> l;
    {
        Query q(tx, "SELECT " + colunasNiveis() +
                        " FROM PLANO_CONTAS WHERE EMPRESAS_ID = :EMPRESAS_ID AND PLANO_CONTAS_ID = :PLANO_CONTAS_ID");
        q.set("EMPRESAS_ID", Value{int64_t{AEmp_Cod}});
        q.set("PLANO_CONTAS_ID", Value{int64_t{APlano_Contas_Id}});
        auto ds = q.open();
        l = niveisDaLinha(ds);
    }
    // 2. Filled levels (F) and positive ones (P).
    int F = 0, P = 0;
    // The two counts are later used as positions, so filled levels must run from NIVEL1 without
    // gaps, with the positive ones first.
    for (const auto& t : l) {
        if (AparaTexto(t).empty())
            continue;
        ++F;
        auto n = inteiroDoTexto(t);
        if (n && *n > 0)
            ++P;
    }
    const bool analitica = P == F;
    // 3. The last candidate: an analytic account's siblings, or everything
    //    below a synthetic account's positive prefix.
    const int comparados = analitica ? F - 1 : P;
    std::string sql = "SELECT FIRST 1 " + colunasNiveis() + " FROM PLANO_CONTAS WHERE EMPRESAS_ID = :EMPRESAS_ID";
    for (int k = 1; k <= comparados; ++k)
        sql += " AND " + nivel(k) + " = :" + nivel(k);
    // With FIRST 1, the descending order leaves the highest code of the branch, whose level at the
    // changed position is the last number in use.
    sql += " ORDER BY ESTRUTURAM DESC";
    Query q(tx, sql);
    q.set("EMPRESAS_ID", Value{int64_t{AEmp_Cod}});
    for (int k = 1; k <= comparados; ++k) {
        const std::string& t = l[static_cast<size_t>(k - 1)];
        // The first level is an integer column.
        auto n = k == 1 ? inteiroDoTexto(t) : std::nullopt;
        // Deeper levels are bound as text with their leading zeros, since "01" and "1" are
        // different texts.
        q.set(nivel(k), n ? Value{*n} : Value{t});
    }
    auto ds = q.open();
    // With levels 1, 01, 00, 000 the third one changes, and the 000 after it is copied as it
    // stands into the proposed code.
    const int trocado = analitica ? F : P + 1;   // the level that gets the new number
    int64_t novo = 1;
    if (!ds.isEmpty()) {
        // An id that is not an account of the company has no filled level, so the changed level is
        // 0 and there is nothing to read at index -1.
        if (trocado < 1)
            throw ErroRequisicao("Conta não encontrada nesta empresa");
        novo = inteiroObrigatorio(niveisDaLinha(ds)[static_cast<size_t>(trocado - 1)]) + 1;
    }
    // 4. The code: the selected levels, the new number at the changed level
    //    padded with zeros to that level's width.
    std::string conta;
    for (int k = 1; k <= F; ++k) {
        const std::string& t = l[static_cast<size_t>(k - 1)];
        if (k > 1)
            conta += '.';
        // The width comes from the selected account's own text: 8 over "000" becomes "008".
        if (k == trocado)
            conta += PreencheEsquerda("0", std::to_string(novo), static_cast<int>(t.size()));
        else
            conta += t;
    }
    return conta;
}

// Leaves the main dataset on the account when it answers true. An exception while opening is
// answered as false too, so the caller cannot tell it from a missing account.
bool TfSMPlano_Contas::Localiza(int AEmp_Cod, int APlano_Contas_Id)
{
    try {
        DataSetPrincipal() = AbreLista(AEmp_Cod, APlano_Contas_Id);
        if (DataSetPrincipal().isEmpty())
            return false;
        DataSetPrincipal().first();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Stops the deletion by throwing; returning lets it go on. Only the id arrives, so the company is
// read from the row itself. Example: 1.01.000 owns two levels, and a row 1.01.001 under the same
// prefix blocks it.
void TfSMPlano_Contas::AntesExcluir(int64_t id)
{
    auto& tx = FDTransaction();
    Query q(tx, "SELECT EMPRESAS_ID, " + colunasNiveis() + " FROM PLANO_CONTAS WHERE PLANO_CONTAS_ID = :ID");
    q.set("ID", Value{id});
    auto ds = q.open();
    if (ds.isEmpty())
        return;
    const int64_t empresa = ds.fieldByName("EMPRESAS_ID").asInteger();
    const auto l = niveisDaLinha(ds);
    // The account's own levels: those up to its last positive one. An
    // analytic account has every level of its mask positive and no sub-account.
    int proprios = 0;
    // Takes the position of the last positive level, not a count, so a zero in the middle, as in
    // 1.00.001, still gives 3.
    for (int k = 0; k < kNiveis; ++k)
        if (auto n = inteiroDoTexto(l[static_cast<size_t>(k)]); n && *n > 0)
            proprios = k + 1;
    // Without a positive level the query below would have no prefix, and the company's other
    // accounts would pass for sub-accounts.
    if (proprios == 0)
        return;
    std::string sql = "SELECT " + colunasNiveis() +
                      " FROM PLANO_CONTAS WHERE EMPRESAS_ID = :EMPRESAS_ID AND PLANO_CONTAS_ID <> :ID";
    for (int k = 1; k <= proprios; ++k)
        sql += " AND " + nivel(k) + " = :" + nivel(k);
    Query f(tx, sql);
    f.set("EMPRESAS_ID", Value{empresa});
    f.set("ID", Value{id});
    for (int k = 1; k <= proprios; ++k) {
        const std::string& t = l[static_cast<size_t>(k - 1)];
        auto n = k == 1 ? inteiroDoTexto(t) : std::nullopt;   // the first level is an integer column
        f.set(nivel(k), n ? Value{*n} : Value{t});
    }
    auto filhos = f.open();
    // Rows with the same prefix count as sub-accounts only if some deeper level is positive;
    // another row with just zeros there does not block the deletion.
    for (filhos.first(); !filhos.eof(); filhos.next())
        for (int k = proprios + 1; k <= kNiveis; ++k)
            if (auto n = inteiroDoTexto(filhos.fieldByName(nivel(k)).asString()); n && *n > 0)
                throw ErroRequisicao("A conta possui subcontas e não pode ser excluída: exclua primeiro as subcontas.");
}

// Runs the same load as TfSMPlano_Grupos, and reports a failure as false instead of an error.
bool TfSMPlano_Contas::CarregaDadosDefault(int AEmp_Cod)
{
    try {
        return CarregaPlanoContas(AEmp_Cod);
    } catch (const std::exception&) {
        return false;
    }
}

namespace {
// The variable exists so that its initializer runs at program start. The names given here are the
// ones the methods are called by, so renaming one changes the interface.
const bool registrado = [] {
    RegistraCadastro<TfSMPlano_Contas>(TfSMPlano_Contas::DeclaracaoPlano_Contas());
    RegistraMetodos<TfSMPlano_Contas> metodos("TfSMPlano_Contas", [](auto& m) {
        m("RetornaProximoNumeroReduzido", &TfSMPlano_Contas::RetornaProximoNumeroReduzido);
        m("RetornaProximaConta", &TfSMPlano_Contas::RetornaProximaConta);
        m("Localiza", &TfSMPlano_Contas::Localiza);
        m("CarregaDadosDefault", &TfSMPlano_Contas::CarregaDadosDefault);
    });
    return true;
}();
} // namespace

} // namespace trandor::server
