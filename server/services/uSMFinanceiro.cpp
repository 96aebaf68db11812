/*
 * Collects the helpers that the finance services build their statements, rows and refusals from.
 * Queries for the client go through one private template, consulta, which binds the parameters,
 * opens the statement and dumps it on failure. The account checks work together: FaltaContaEmpresa
 * and FaltaContaContraparte word what is missing, LadoConta::falta carries that text, and
 * ExigeContas joins the texts into one refusal, so it has to run before the entries are written.
 * The work is done in the caller's transaction, and nothing here commits or rolls back.
 */
#include "server/services/uSMFinanceiro.h"

#include "server/services/uSMCadastro.h"
#include "server/services/uSMDocumento.h"

#include "platform/firebird/Query.h"
#include "server/db/uLookupsBanco.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace trandor::server::financeiro {

using platform::dataset::Dataset;
using platform::dataset::FieldKind;
using platform::dataset::Value;
using platform::firebird::FirebirdError;
using platform::firebird::Query;
using platform::firebird::Transaction;
using Json = nlohmann::ordered_json;

// The result has chaves.size() lists whatever the request held, so callers may index it by
// position. With chaves {A, B} and the single field [{"A":5},{"A":7}], the lenient reading gives
// {5, 7} and an empty list, while the strict one throws for parameter 2.
std::vector<std::vector<int64_t>> ListasPorPosicao(const TfServerMethods& sm, const std::vector<std::string>& chaves,
                                                   bool estrito)
{
    std::vector<std::vector<int64_t>> listas(chaves.size());
    auto campos = sm.CamposConteudo();
    for (size_t p = 0; p < chaves.size(); ++p) {
        if (p >= campos.size()) {
            if (estrito)
                throw ErroRequisicao("Parâmetro " + std::to_string(p + 1) + " não informado");
            break;
        }
        Json lista = Json::parse(campos[p].second, nullptr, false);
        if (lista.is_discarded() || !lista.is_array()) {
            if (estrito)
                throw ErroRequisicao("Parâmetro " + std::to_string(p + 1) + " não é uma lista JSON");
            break;
        }
        // Elements that are not objects are skipped, even in strict mode, while an object in which
        // InteiroDoCorpo finds no id adds 0.
        for (const auto& e : lista) {
            if (!e.is_object())
                continue;
            auto id = InteiroDoCorpo(e, chaves[p]);
            listas[p].push_back(id ? *id : 0);
        }
    }
    return listas;
}

namespace {

// Runs abre inside the try, so engine errors of preparing, binding and opening are all dumped
// before they go on. The Query dies on return, hence abre must hand back a result that does not
// refer to it.
template <class Abre>
auto consulta(TfServerMethods& sm, const std::string& modulo, const std::string& nome, const std::string& sql,
              const Parametros& params, Abre abre)
{
    try {
        Query q(sm.FDTransaction(), sql);
        // Parameters the SQL does not name are skipped, so one list can serve statements whose
        // filters vary.
        for (const auto& [n, v] : params)
            if (TfServerMethods::ExisteParametro(&q, n))
                q.set(n, v);
        if (LogDepuracao())
            sm.GravaLogSQL(q, modulo, nome);
        return abre(q);
    } catch (const FirebirdError& e) {
        sm.GravaLogSQL(e, modulo, nome);
        throw;
    }
}

} // namespace

Dataset AbreConsulta(TfServerMethods& sm, const std::string& modulo, const std::string& nome, const std::string& sql,
                     const Parametros& params)
{
    return consulta(sm, modulo, nome, sql, params, [&](Query& q) { return q.open(nome); });
}

JsonText AbreConsultaJson(TfServerMethods& sm, const std::string& modulo, const std::string& nome,
                          const std::string& sql, const Parametros& params, const std::vector<std::string>& moeda)
{
    return consulta(sm, modulo, nome, sql, params, [&](Query& q) {
        std::string texto;
        q.openJson(texto, nome, AjusteMoeda(moeda));
        return JsonText{std::move(texto)};
    });
}

bool LogDepuracao()
{
    return TfServerMethods::LogSQLLigado();
}

void ComoMoeda(Dataset& ds, const std::vector<std::string>& colunas)
{
    MarcaMoeda(ds, colunas);
}

int64_t ItemObrigatorio(Transaction& tx, const std::string& caption, const std::string& grupo)
{
    const int64_t id = trandor::serverdb::Retorna_ItemComboID(tx, caption, grupo);
    if (id <= 0)
        throw std::runtime_error("Item \"" + caption + "\" não encontrado em \"" + grupo + "\"");
    return id;
}

Value Opcional(int64_t id)
{
    return id > 0 ? Value{id} : Value{};
}

// Binds each parameter without the filter that consulta applies, so params should hold just the
// names in the SQL. A text or other non-integer value also ends as 0, the same as NULL.
int64_t Inteiro(Transaction& tx, const std::string& sql, const Parametros& params)
{
    Query q(tx, sql);
    for (const auto& [n, v] : params)
        q.set(n, v);
    Value v = q.scalar();
    if (auto n = std::get_if<int64_t>(&v))
        return *n;
    return 0;
}

// Debits of 100 and credits of 130 give -30, returned as 30 and "C"; equal sums give 0 and "D".
std::pair<trandor::Currency, std::string> SaldoDC(trandor::Currency debitos, trandor::Currency creditos)
{
    const trandor::Currency s = debitos - creditos;
    if (s >= trandor::Currency{})
        return {s, "D"};
    return {-s, "C"};
}

namespace {

// Decides whether a field counts as filled. Text is tried as money first, so a string that parses
// to zero is empty like the number 0, while text that is not money, such as a name, is filled.
// False, blank text and an empty array are empty; an object is filled even without members.
bool temValor(const Json& v)
{
    if (v.is_null())
        return false;
    if (v.is_array())
        return !v.empty();
    if (v.is_boolean())
        return v.get<bool>();
    if (v.is_number())
        return v.get<double>() != 0;
    if (v.is_string()) {
        const std::string t = v.get<std::string>();
        if (t.find_first_not_of(" \t") == std::string::npos)
            return false;
        if (auto c = trandor::Currency::parse(t))
            return c->raw() != 0;
        return true;
    }
    return true;
}

} // namespace

void DescartaLinhasVazias(Json& lista, const std::string& chave, const std::vector<std::string>& preenchidas)
{
    if (!lista.is_array())
        return;
    Json mantidas = Json::array();
    for (auto& e : lista) {
        bool manter = true;
        if (e.is_object()) {
            auto k = InteiroDoCorpo(e, chave);
            // A missing key is treated as a new row, like 0 or a negative one. For chave ID and
            // preenchidas {MOTORISTAS_ID}, {ID:0, MOTORISTAS_ID:0} goes, {ID:0, MOTORISTAS_ID:8}
            // stays, and {ID:3, MOTORISTAS_ID:0} stays because of its key.
            if (!k || *k <= 0) {
                manter = false;
                for (const auto& c : preenchidas)
                    if (auto it = e.find(c); it != e.end() && temValor(*it))
                        manter = true;
            }
        }
        if (manter)
            mantidas.push_back(std::move(e));
    }
    lista = std::move(mantidas);
}

bool ContabilidadeHabilitada(Transaction& tx, int64_t empresa)
{
    Query q(tx, "SELECT HABILITAR_CONTAB FROM EMPRESAS WHERE EMPRESAS_ID = :EMP");
    q.set("EMP", Value{empresa});
    Value v = q.scalar();
    // A value that is not text, such as NULL, and an empty text both read as switched off; just
    // the first letter counts, in either case.
    auto s = std::get_if<std::string>(&v);
    return s && !s->empty() && ((*s)[0] == 'S' || (*s)[0] == 's');
}

namespace {

const char* const kConfiguracao = "\"Configurações Gerais de Uso da Empresa\"";

// The company accounts as "Configurações Gerais de Uso da Empresa" names them.
const std::pair<const char*, const char*> kRotulosContas[] = {
    {"CR_CONTA_CAIXA", "Contas a Receber - Conta Caixa"},
    {"CR_CONTA_JUROS", "Contas a Receber - Conta Juros"},
    {"CR_CONTA_MULTAS", "Contas a Receber - Conta Multas"},
    {"CR_CONTA_CORRECAO", "Contas a Receber - Conta Correção"},
    {"CR_CONTA_DESCONTO", "Contas a Receber - Conta Desconto"},
    {"CR_CONTA_TAXAS", "Contas a Receber - Conta Taxas"},
    {"CR_CONTA_CTE", "Contas a Receber - Conta CTe"},
    {"CR_GRUPO_CLIENTES", "Contas a Receber - Grupo de Clientes"},
    {"CP_CONTA_CAIXA", "Contas a Pagar - Conta Caixa"},
    {"CP_CONTA_JUROS", "Contas a Pagar - Conta Juros"},
    {"CP_CONTA_MULTAS", "Contas a Pagar - Conta Multas"},
    {"CP_CONTA_CORRECAO", "Contas a Pagar - Conta Correção"},
    {"CP_CONTA_DESCONTO", "Contas a Pagar - Conta Desconto"},
    {"CP_CONTA_TAXAS", "Contas a Pagar - Conta Taxas"},
    {"CP_GRUPO_FORNECEDORES", "Contas a Pagar - Grupo de Fornecedores"},
    {"CF_COMBUSTIVEIS", "Controle de Frota - Conta Combustiveis"},
    {"CF_SEGUROS", "Controle de Frota - Conta Seguros"},
    {"CF_LICENCIAMENTO", "Controle de Frota - Conta Licenciamento"},
    {"CF_MULTAS", "Controle de Frota - Conta Multas"},
    {"CF_TROCAPNEUS", "Controle de Frota - Conta Troca de Pneus"},
    {"CF_TROCAOLEO", "Controle de Frota - Conta Troca de Oleo"},
    {"CF_REVISAO", "Controle de Frota - Conta Revisão"},
    {"CF_MANUTENCAO", "Controle de Frota - Conta Manutenção"},
    {"CF_PEDAGIO", "Controle de Frota - Conta Pedágio"},
};

} // namespace

// An unlisted column comes back as its own name, so the message still says which account is meant.
std::string RotuloContaEmpresa(const std::string& coluna)
{
    for (const auto& [c, r] : kRotulosContas)
        if (coluna == c)
            return r;
    return coluna;
}

std::string FaltaContaEmpresa(const std::string& coluna)
{
    return "falta a conta \"" + RotuloContaEmpresa(coluna) + "\" (informe-a em " + kConfiguracao + ")";
}

// Only words the message and does not test whether the counterpart has an account. The checks go
// from the title to the configuration: no counterpart id, then the company's group unset, then
// just the account missing.
std::string FaltaContaContraparte(Transaction& tx, int64_t empresa, int64_t cliente, bool receber)
{
    const std::string papel = receber ? "cliente" : "fornecedor";
    if (cliente <= 0)
        return std::string(receber ? "o título não tem cliente" : "o título não tem fornecedor") +
               " (a sua conta contábil é a outra partida)";
    // The name is sought within the company; when none is found the message falls back to the id,
    // as in "o cliente 42".
    Query q(tx, "SELECT C.NOME FROM CLIENTES C WHERE C.CLIENTES_ID = :CLI AND C.EMPRESAS_ID = :EMP");
    q.set("CLI", Value{cliente});
    q.set("EMP", Value{empresa});
    Value v = q.scalar();
    const std::string* nome = std::get_if<std::string>(&v);
    const std::string quem = "o " + papel + (nome ? " \"" + *nome + "\"" : " " + std::to_string(cliente));
    const std::string grupo = receber ? "CR_GRUPO_CLIENTES" : "CP_GRUPO_FORNECEDORES";
    // `grupo` is one of this unit's own names.
    if (Inteiro(tx, "SELECT " + grupo + " FROM EMPRESAS WHERE EMPRESAS_ID = :EMP", {{"EMP", Value{empresa}}}) <= 0)
        return quem + " não tem conta contábil e falta a conta \"" + RotuloContaEmpresa(grupo) + "\" (informe-a em " +
               kConfiguracao + " e crie a conta no cadastro do " + papel + ")";
    return quem + " não tem conta contábil (informe-a no cadastro do " + papel + ")";
}

void ExigeContas(Transaction& tx, int64_t empresa, const std::vector<PartidaDupla>& partidas)
{
    // Complete entries return before any query, and a company without accounting may store an
    // incomplete one, so the refusal needs both conditions.
    auto incompleta = [](const PartidaDupla& p) { return p.debito.conta <= 0 || p.credito.conta <= 0; };
    if (std::none_of(partidas.begin(), partidas.end(), incompleta))
        return;
    if (!ContabilidadeHabilitada(tx, empresa))
        return;
    std::vector<std::string> faltas;
    // Repeated texts are added once: ten entries lacking the same account give one reason in the
    // message, in order of first appearance.
    auto falta = [&](const LadoConta& l, const char* lado) {
        if (l.conta > 0)
            return;
        const std::string f = l.falta.empty() ? std::string("a conta de ") + lado + " não foi informada" : l.falta;
        if (std::find(faltas.begin(), faltas.end(), f) == faltas.end())
            faltas.push_back(f);
    };
    for (const auto& p : partidas) {
        falta(p.debito, "débito");
        falta(p.credito, "crédito");
    }
    std::string texto;
    for (const auto& f : faltas)
        texto += (texto.empty() ? "" : "; ") + f;
    throw ErroRequisicao("A contabilidade está habilitada e o lançamento ficaria sem conta a débito ou a crédito: " +
                         texto + ". Nada foi gravado.");
}

// Needs no COALESCE: a NULL account makes the comparison unknown, which a WHERE treats as not met.
// Bracket the text before negating it, as NOT would bind to the first comparison alone.
std::string ComContas(const std::string& a)
{
    return a + ".PLANO_CONTAS_DEB_ID > 0 AND " + a + ".PLANO_CONTAS_CRED_ID > 0";
}

// COALESCE turns NULL into 0, since NULL <= 0 is unknown and would hide the very lines sought. The
// outer brackets let the text be joined to other conditions with AND.
std::string SemContas(const std::string& a)
{
    return "(COALESCE(" + a + ".PLANO_CONTAS_DEB_ID, 0) <= 0 OR COALESCE(" + a + ".PLANO_CONTAS_CRED_ID, 0) <= 0)";
}

} // namespace trandor::server::financeiro

namespace trandor::server::financeiro {

// PLANO_CONTAS is joined twice, once per side. The joins are LEFT so that a line with no account,
// history or cost centre still appears, with NULL texts; a NULL FLAG_BAIXA falls in the 'Não'
// branch. The alias passed in must differ from PCC, PCD, HPL, CCL, NVL and TLL.
std::string SqlLinhasContabeis(const std::string& a)
{
    return "SELECT " + a + ".*, IIF(" + a + ".FLAG_BAIXA = 'S', 'Sim', 'Não') AS BAIXADO,"
           " PCC.DESCRICAO AS CONTA_CONTAB_CRED_TXT, PCD.DESCRICAO AS CONTA_CONTAB_DEB_TXT,"
           " HPL.DESCRICAO AS HIST_PADRAO_TXT, CCL.DESCRICAO AS CENTRO_CUSTO_TXT,"
           " NVL.CAPTION AS NAT_VALOR_TXT, TLL.CAPTION AS TIPO_LAN_CONTAB_TXT"
           " FROM MOV_CONTABIL " + a +
           " LEFT JOIN PLANO_CONTAS PCC ON PCC.PLANO_CONTAS_ID = " + a + ".PLANO_CONTAS_CRED_ID"
           " LEFT JOIN PLANO_CONTAS PCD ON PCD.PLANO_CONTAS_ID = " + a + ".PLANO_CONTAS_DEB_ID"
           " LEFT JOIN HIST_PAD HPL ON HPL.HIST_PAD_ID = " + a + ".HIST_PAD_ID"
           " LEFT JOIN CENTRO_CUSTO CCL ON CCL.CENTRO_CUSTO_ID = " + a + ".CENTRO_CUSTO_ID"
           " LEFT JOIN ITEMSCOMBO NVL ON NVL.ITEMSCOMBO_ID = " + a + ".NAT_VALOR_ID"
           " LEFT JOIN ITEMSCOMBO TLL ON TLL.ITEMSCOMBO_ID = " + a + ".TIPO_LAN_CONTAB_ID";
}

std::string SqlMovMotoristas(const std::string& a)
{
    return "SELECT " + a + ".*, MOT.CPF, MOT.NOME FROM MOV_MOT " + a +
           " LEFT JOIN MOTORISTAS MOT ON MOT.MOTORISTAS_ID = " + a + ".MOTORISTAS_ID";
}

std::string SqlMovVeiculos(const std::string& a)
{
    return "SELECT " + a + ".*, VEI.PLACA, VEI.DESCRICAO, VEI.RENAVAM FROM MOV_VEIC " + a +
           " LEFT JOIN VEICULOSASSOC VEI ON VEI.VEICULOSASSOC_ID = " + a + ".VEICULOSASSOC_ID";
}

const std::vector<std::string>& ColunasTotais()
{
    static const std::vector<std::string> c{"VAL_TOTAL",   "VAL_CREDITO", "VAL_DEBITO",  "VAL_BRUTO",  "VAL_DESCONTO",
                                            "VAL_ACRESCIMO", "VAL_LIQUIDO", "VAL_BAIXADO", "VAL_RESTANTE"};
    return c;
}

} // namespace trandor::server::financeiro
