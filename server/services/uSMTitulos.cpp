/*
 * Lists, saves, settles and generates receivable and payable titles with one class, whose profile
 * supplies the nature, ledger sides and account prefix. A title (TITULO) has instalments
 * (TITULO_MOV), and these have accounting lines (MOV_CONTABIL); totals come from database
 * procedures. Screen saves pass the checks in grava before the document base writes them. Manual
 * and automatic settlements and reversals go through naParcela, which locks one instalment and
 * runs a step on it; bank returns lock it by abreBaixa directly. Settlement lines carry FLAG_BAIXA
 * 'S', the mark that edits, deletions and reversals look for.
 */
#include "server/services/uSMTitulos.h"

#include "server/services/CondicaoChaves.h"

#include "platform/dataset/JsonCodec.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"
#include "server/core/LogServidor.h"
#include "server/db/uLookupsBanco.h"

#include "common/uFuncoes.h"

#include <map>
#include <mutex>

namespace trandor::server {

using platform::dataset::Dataset;
using platform::dataset::Value;
using platform::firebird::Query;
using platform::firebird::Transaction;
using trandor::Currency;
using trandor::Date;
using Json = nlohmann::ordered_json;
namespace fin = financeiro;

namespace {

// The totals of an instalment, for the rows of the instalment group; the
// items-combo ids it takes are read once for all the rows (kIdsParcela).
const char* const kTotaisParcela =
    " LEFT JOIN PC_TIT_MOV_TOTAL(TM.TITULO_MOV_ID, :ID_BRUTO, :ID_DESCONTO, :ID_ACRESCIMO, :ID_BAIXA, :ID_CREDITO,"
    " :ID_DEBITO) MT ON MT.TITULO_MOV_ID = TM.TITULO_MOV_ID";
// The column aliases repeat the parameter names of kTotaisParcela, so the two texts have to change
// together. RDB$DATABASE is Firebird's one-row system table, which makes the query give exactly
// one row of ids.
const char* const kIdsParcela =
    "SELECT FN_ITEMCOMBO('MovContab_NatValor', 'Valor bruto') AS ID_BRUTO,"
    " FN_ITEMCOMBO('MovContab_NatValor', 'Desconto') AS ID_DESCONTO,"
    " FN_ITEMCOMBO('MovContab_NatValor', 'Acréscimo') AS ID_ACRESCIMO,"
    " FN_ITEMCOMBO('MovContab_NatValor', 'Baixa') AS ID_BAIXA,"
    " FN_ITEMCOMBO('MovContab_TipoLan', 'Crédito') AS ID_CREDITO,"
    " FN_ITEMCOMBO('MovContab_TipoLan', 'Débito') AS ID_DEBITO FROM RDB$DATABASE";

// The mark # stands for the table alias. The first column has none because totais writes the alias
// in front of the whole text.
const char* const kColunasTotais =
    "VAL_TOTAL, #.VAL_CREDITO, #.VAL_DEBITO, #.VAL_BRUTO, #.VAL_DESCONTO, #.VAL_ACRESCIMO, #.VAL_LIQUIDO,"
    " #.VAL_BAIXADO, #.VAL_RESTANTE, #.PERC_CREDITO, #.PERC_DEBITO, #.PERC_DESCONTO, #.PERC_ACRESCIMO,"
    " #.PERC_LIQUIDO, #.PERC_BAIXADO, #.PERC_RESTANTE";

// Puts the alias before the first column and in place of each mark, so alias MT gives
// MT.VAL_TOTAL, MT.VAL_CREDITO and so on. The search resumes where the alias was just written, so
// an alias must not contain the mark itself or the loop would not end.
std::string totais(const std::string& alias)
{
    std::string s = alias + "." + kColunasTotais;
    for (size_t p = s.find('#'); p != std::string::npos; p = s.find('#', p))
        s.replace(p, 1, alias);
    return s;
}

// Derives the key from the table and the cancel method from the group name: TituloMov on
// TITULO_MOV gets the key TITULO_MOV_ID and the method Cancel_TituloMov. It therefore fits only
// tables whose key is their own name plus _ID. The parameter ligacao is the column that points to
// the parent row.
GrupoDocumento grupo(std::string nome, std::string tabela, std::string alias, std::string sql, std::string ligacao)
{
    GrupoDocumento g;
    // The name and the table are copied, not moved, because the key and the cancel method below
    // are still built from them.
    g.nome = nome;
    g.tabela = tabela;
    g.chave = tabela + "_ID";
    g.ligacao = std::move(ligacao);
    g.alias = std::move(alias);
    g.sql = std::move(sql);
    g.metodoCancela = "Cancel_" + nome;
    return g;
}

// Builds the document tree: instalments, drivers and vehicles under the title, and accounting
// lines one level further down. The two profiles differ here only in the class name; the nature is
// no part of the tree, which is why sqlTitulos and localiza have to filter on LAN_NAT_ID.
DeclaracaoDocumento declaracao(const PerfilTitulos& p)
{
    DeclaracaoDocumento d;
    d.classe = p.classe;
    d.tabela = "TITULO";
    d.chave = "TITULO_ID";
    d.colunaEmpresa = "EMPRESAS_ID";
    // NOSSO_NUMERO, CARTEIRA_ID and DATA_REMESSA are not among these columns; Remessa fills them
    // with its own UPDATE.
    d.colunasGravadas = {"TITULO_ID",        "EMPRESAS_ID",     "LAN_NAT_ID",    "CLIENTES_ID",
                         "CENTRO_CUSTO_ID",  "HIST_PAD_ID",     "NUMERO_DOCUMENTO", "NUMERO_DUPLICATA",
                         "NUMERO_PEDIDO",    "DUPLICATA_ID",    "VEIC_PARCELAMENTOS_ID"};
    GrupoDocumento parcelas =
        grupo("TituloMov", "TITULO_MOV", "TM",
              "SELECT TM.*, " + totais("MT") +
                  ", MT.SITUACAO_ID, MT.SITUACAO_CAPTION, TM.DATA_VENC - TM.DATA_LAN AS DIAS_PRAZO_OFICIAL,"
                  " TM.DATA_VENC - CURRENT_DATE AS DIAS_PRAZO_ATUAL FROM TITULO_MOV TM" +
                  kTotaisParcela,
              "TITULO_ID");
    parcelas.sqlValores = kIdsParcela;
    parcelas.moeda = fin::ColunasTotais();
    // The title comes first so that rows of one parent stay together when a report opens the
    // instalments of many titles, and the key comes last so that instalments with equal index and
    // dates keep a fixed order.
    parcelas.ordem = "TM.TITULO_ID, TM.INDICE, TM.DATA_VENC, TM.DATA_LAN, TM.TITULO_MOV_ID";
    // Accounting lines link to the instalment by TITULO_MOV_ID, while the driver and vehicle
    // groups below link to the title itself.
    parcelas.grupos = {grupo("TituloMovLan", "MOV_CONTABIL", "ML", fin::SqlLinhasContabeis("ML"), "TITULO_MOV_ID")};
    d.grupos = {parcelas, grupo("MovMotoristas", "MOV_MOT", "MM", fin::SqlMovMotoristas("MM"), "TITULO_ID"),
                grupo("MovVeiculos", "MOV_VEIC", "MV", fin::SqlMovVeiculos("MV"), "TITULO_ID")};
    return d;
}

// The history of a settlement line: prefix, numbers and counterpart.
std::string historico(const std::string& prefixo, const std::string& doc, const std::string& dupl,
                      const std::string& cliente)
{
    return prefixo + doc + " DUPL. " + dupl + " - " + (cliente.empty() ? std::string("NAO INFORMADO") : cliente);
}

// One MOV_CONTABIL row before it is written. Zero in parcela, deb, cred, centro or histPad means
// none. The fields natureza and lado hold items-combo ids and must be filled by the caller, since
// insereLinha writes them as they stand.
struct Linha {
    int64_t parcela = 0;
    int64_t empresa = 0;
    Date data;
    int64_t natureza = 0;
    Currency valor;
    int64_t deb = 0, cred = 0, centro = 0, histPad = 0;
    std::string histVar, observacao;
    int64_t lado = 0;
    bool baixa = false;
};

// Writes the line without looking at its accounts. Both gravaLinhas and GravaTituloGerado run
// fin::ExigeContas before they call it, and a new caller has to do the same or a company that
// keeps accounts could get a one-sided entry.
void insereLinha(Transaction& tx, const Linha& l)
{
    Query q(tx, "INSERT INTO MOV_CONTABIL (MOV_CONTABIL_ID, EMPRESAS_ID, TITULO_MOV_ID, DATA_LAN, NAT_VALOR_ID, VALOR,"
                " PLANO_CONTAS_DEB_ID, PLANO_CONTAS_CRED_ID, CENTRO_CUSTO_ID, HIST_PAD_ID, HIST_VAR, OBSERVACAO,"
                " TIPO_LAN_CONTAB_ID, FLAG_BAIXA)"
                " VALUES (0, :EMPRESA, :PARCELA, :DATA, :NAT, :VALOR, :DEB, :CRED, :CENTRO, :HIST, :HISTVAR, :OBS,"
                " :LADO, :FLAG)");
    q.set("EMPRESA", Value{l.empresa});
    q.set("PARCELA", fin::Opcional(l.parcela));   // none: an entry of the company, of no title
    q.set("DATA", Value{l.data});
    q.set("NAT", Value{l.natureza});
    // The value is rounded at the moment of writing, and the edit checks round both sides in the
    // same way before they compare, so an unchanged amount is not taken for a change.
    q.set("VALOR", Value{ArredondaMoeda(l.valor)});
    q.set("DEB", fin::Opcional(l.deb));
    q.set("CRED", fin::Opcional(l.cred));
    q.set("CENTRO", fin::Opcional(l.centro));
    q.set("HIST", fin::Opcional(l.histPad));
    q.set("HISTVAR", l.histVar.empty() ? Value{} : Value{l.histVar});
    q.set("OBS", l.observacao.empty() ? Value{} : Value{l.observacao});
    q.set("LADO", Value{l.lado});
    // The column is written as 'S' or null, never as a negative letter. The queries of this unit
    // test only for = 'S', which a null does not satisfy.
    q.set("FLAG", l.baixa ? Value{std::string("S")} : Value{});
    q.execute();
}

// A column name cannot be a query parameter, so it is joined into the text. Callers build it from
// the profile's prefix and a fixed ending: CR_ and CONTA_CAIXA give CR_CONTA_CAIXA.
int64_t contaEmpresa(Transaction& tx, int64_t empresa, const std::string& coluna)
{
    // `coluna` is one of this unit's own names.
    return fin::Inteiro(tx, "SELECT " + coluna + " FROM EMPRESAS WHERE EMPRESAS_ID = :EMP", {{"EMP", Value{empresa}}});
}

// The company in the condition keeps the account of another company's client out of the entry.
// Callers read a result of zero as an account that is lacking and ask fin::FaltaContaContraparte
// for the text to show.
int64_t contaCliente(Transaction& tx, int64_t empresa, int64_t cliente)
{
    if (cliente <= 0)
        return 0;
    return fin::Inteiro(tx, "SELECT PLANO_CONTAS_ID FROM CLIENTES WHERE CLIENTES_ID = :CLI AND EMPRESAS_ID = :EMP",
                        {{"CLI", Value{cliente}}, {"EMP", Value{empresa}}});
}

} // namespace

// The values are positional and must follow the member order of PerfilTitulos; two neighbouring
// texts swapped by mistake would still compile. The prefix CR_ selects the company's account
// columns, and the final true puts the money account on the debit side of a settlement.
const PerfilTitulos& PerfilReceber()
{
    static const PerfilTitulos p{"TfSMTitulosReceber", "TitulosReceber", "FDQueryTitulosReceber", "A Receber",
                                 "Entrada", "Débito", "Crédito", "CR_", "VLR DESCONTO CONCEDIDO DOC. ", true};
    return p;
}

// Mirrors the receivable profile: the two ledger sides are exchanged, accounts come from the CP_
// columns, and the final false puts the money account on the credit side of a settlement.
const PerfilTitulos& PerfilPagar()
{
    static const PerfilTitulos p{"TfSMTitulosPagar", "TitulosPagar", "FDQueryTitulosPagar", "A Pagar",
                                 "Saída", "Crédito", "Débito", "CP_", "VLR DESCONTO OBTIDO DOC. ", false};
    return p;
}

// Keeps one declaration for each class name, built on first request under the mutex. The returned
// reference outlives the lock because std::map does not move its elements and nothing here erases
// them; a vector in its place would leave earlier references dangling when it grows.
const DeclaracaoDocumento& TfSMTitulos::DeclaracaoTitulos(const PerfilTitulos& perfil)
{
    static std::mutex m;
    static std::map<std::string, DeclaracaoDocumento> declaracoes;
    std::lock_guard lock(m);
    auto it = declaracoes.find(perfil.classe);
    if (it == declaracoes.end())
        it = declaracoes.emplace(perfil.classe, declaracao(perfil)).first;
    return it->second;
}

TfSMTitulos::TfSMTitulos(const PerfilTitulos& perfil) : TfSMDocumento(DeclaracaoTitulos(perfil)), perfil_(perfil) {}

// ---------------------------------------------------------------- generated titles

int64_t GravaTituloGerado(Transaction& tx, const PerfilTitulos& p, const TituloGerado& t)
{
    // The accounts are checked before the first INSERT. The gross pair is always required; the
    // settlement pair is added only with a payment date, because only then is a settlement line
    // written. Each account travels with the text to show when it is lacking.
    std::vector<fin::PartidaDupla> partidas{{{t.contaDeb, t.faltaDeb}, {t.contaCred, t.faltaCred}}};
    if (t.pagamento)
        partidas.push_back({{t.baixaDeb, t.faltaBaixaDeb}, {t.baixaCred, t.faltaBaixaCred}});
    fin::ExigeContas(tx, t.empresa, partidas);
    // The key goes in as 0 and the stored one is read back through RETURNING, because the
    // instalment and the driver and vehicle rows below need it.
    Query titulo(tx, "INSERT INTO TITULO (TITULO_ID, EMPRESAS_ID, LAN_NAT_ID, CLIENTES_ID, CENTRO_CUSTO_ID,"
                     " HIST_PAD_ID, NUMERO_DOCUMENTO, NUMERO_PEDIDO, NUMERO_DUPLICATA, DUPLICATA_ID,"
                     " VEIC_PARCELAMENTOS_ID)"
                     " VALUES (0, :EMP, :NAT, :CLI, :CENTRO, :HIST, :DOC, :PED, :DUPL, :DUPID, :PARC)"
                     " RETURNING TITULO_ID");
    titulo.set("EMP", Value{t.empresa});
    titulo.set("NAT", Value{fin::ItemObrigatorio(tx, p.natureza, "Lan_Tipo")});
    titulo.set("CLI", fin::Opcional(t.cliente));
    titulo.set("CENTRO", fin::Opcional(t.centroCusto));
    titulo.set("HIST", fin::Opcional(t.histPad));
    // A negative document or order number means none and is stored as null; zero is kept as a
    // number.
    titulo.set("DOC", t.numeroDocumento >= 0 ? Value{t.numeroDocumento} : Value{});
    titulo.set("PED", t.numeroPedido >= 0 ? Value{t.numeroPedido} : Value{});
    titulo.set("DUPL", t.numeroDuplicata.empty() ? Value{} : Value{t.numeroDuplicata});
    titulo.set("DUPID", fin::Opcional(t.duplicataId));
    titulo.set("PARC", fin::Opcional(t.parcelamentoId));
    titulo.execute();
    const int64_t tituloId = std::get<int64_t>(titulo.returnedValue("TITULO_ID"));

    // A generated title has a single instalment, with index 1. The parameter :VENC is used twice,
    // so both due dates start out equal. A filled DATA_PAG means the title is created already
    // paid, and the settlement line further down has to go with it.
    Query parcela(tx, "INSERT INTO TITULO_MOV (TITULO_MOV_ID, EMPRESAS_ID, TITULO_ID, DATA_LAN, DATA_VENC,"
                      " DATA_VENC_REAL, DATA_PAG, INDICE, NAT_MOV_ID, TP_DATA_VENC_CONTAB_ID)"
                      " VALUES (0, :EMP, :TIT, :LAN, :VENC, :VENC, :PAG, 1, :NATMOV, :TPDATA) RETURNING TITULO_MOV_ID");
    parcela.set("EMP", Value{t.empresa});
    parcela.set("TIT", Value{tituloId});
    parcela.set("LAN", Value{t.dataLan});
    parcela.set("VENC", Value{t.vencimento});
    parcela.set("PAG", t.pagamento ? Value{*t.pagamento} : Value{});
    parcela.set("NATMOV", Value{fin::ItemObrigatorio(tx, p.natMov, "Mov_NatMov")});
    parcela.set("TPDATA", Value{fin::ItemObrigatorio(tx, "Nada a fazer", "TpDataContab")});
    parcela.execute();
    const Value parcelaId = parcela.returnedValue("TITULO_MOV_ID");

    Linha bruto;
    bruto.parcela = std::get<int64_t>(parcelaId);
    bruto.empresa = t.empresa;
    // The line's date is separate from the issue date of the title. The generator passes the due
    // date here, so a title issued on day 1 and due on day 10 gets its gross line on day 10.
    bruto.data = t.dataLinha;
    bruto.natureza = fin::ItemObrigatorio(tx, "Valor bruto", "MovContab_NatValor");
    bruto.valor = t.valor;
    bruto.deb = t.contaDeb;
    bruto.cred = t.contaCred;
    bruto.centro = t.centroCusto;
    bruto.histPad = t.histPad;
    bruto.histVar = t.histVar;
    bruto.observacao = t.observacao;
    bruto.lado = fin::ItemObrigatorio(tx, p.ladoGerado, "MovContab_TipoLan");
    insereLinha(tx, bruto);
    if (t.pagamento) {
        // Starting from a copy carries over the instalment, company, cost centre and full value.
        // What belongs to the gross line alone is overwritten or cleared, so a field added to
        // Linha needs a decision here as well.
        Linha baixa = bruto;
        baixa.data = *t.pagamento;
        baixa.natureza = fin::ItemObrigatorio(tx, "Baixa", "MovContab_NatValor");
        baixa.deb = t.baixaDeb;
        baixa.cred = t.baixaCred;
        baixa.histPad = 0;
        baixa.histVar.clear();
        baixa.observacao.clear();
        baixa.lado = fin::ItemObrigatorio(tx, p.ladoBaixa, "MovContab_TipoLan");
        baixa.baixa = true;
        insereLinha(tx, baixa);
    }
    // The driver and vehicle links are optional: only a positive key creates a row, and both hang
    // from the title, not from the instalment.
    if (t.motorista > 0) {
        Query q(tx, "INSERT INTO MOV_MOT (MOV_MOT_ID, EMPRESAS_ID, TITULO_ID, MOTORISTAS_ID) VALUES (0, :E, :T, :M)");
        q.set("E", Value{t.empresa});
        q.set("T", Value{tituloId});
        q.set("M", Value{t.motorista});
        q.execute();
    }
    if (t.veiculo > 0) {
        Query q(tx, "INSERT INTO MOV_VEIC (MOV_VEIC_ID, EMPRESAS_ID, TITULO_ID, VEICULOSASSOC_ID) VALUES (0, :E, :T, :V)");
        q.set("E", Value{t.empresa});
        q.set("T", Value{tituloId});
        q.set("V", Value{t.veiculo});
        q.execute();
    }
    return tituloId;
}

// ---------------------------------------------------------------- lists and details

fin::Parametros TfSMTitulos::parametrosBase(int64_t empresa)
{
    Transaction& tx = FDTransaction();
    auto item = [&](const char* c, const char* g) { return Value{trandor::serverdb::Retorna_ItemComboID(tx, c, g)}; };
    // These names are the parameters sqlTitulos expects, and callers append their own after them.
    // The procedure query in abreBaixa reuses the set although it has no use for EMPRESA and
    // NATUREZA.
    return {{"EMPRESA", Value{empresa}},
            {"NATUREZA", Value{fin::ItemObrigatorio(tx, perfil_.natureza, "Lan_Tipo")}},
            {"ID_BRUTO", item("Valor bruto", "MovContab_NatValor")},
            {"ID_DESCONTO", item("Desconto", "MovContab_NatValor")},
            {"ID_ACRESCIMO", item("Acréscimo", "MovContab_NatValor")},
            {"ID_BAIXA", item("Baixa", "MovContab_NatValor")},
            {"ID_CREDITO", item("Crédito", "MovContab_TipoLan")},
            {"ID_DEBITO", item("Débito", "MovContab_TipoLan")}};
}

// The company and nature conditions are fixed here, so the receivable class cannot list a payable
// title. The extra condition must begin with AND and may use the aliases T and TT; the order may
// not be empty. Both are joined in as SQL text, so values have to travel as parameters.
std::string TfSMTitulos::sqlTitulos(const std::string& condicao, const std::string& ordem) const
{
    return "SELECT T.*, COALESCE(CC.DESCRICAO, 'NAO INFORMADO') AS CENTRO_CUSTO_TXT,"
        " COALESCE(HP.HISTORICO, 'NAO INFORMADO') AS HIST_PAD_TXT, COALESCE(TT.CLI_NOME, 'NAO INFORMADO') AS CLI_NOME,"
        " TT.LAN_NAT_CAPTION, TT.DATA_LAN, TT.DATA_VENC, TT.DATA_PAG, TT.DIAS_PRAZO_OFICIAL, TT.DIAS_PRAZO_ATUAL,"
        " TT.SITUACAO_ID, TT.SITUACAO_CAPTION, " +
        totais("TT") +
        " FROM TITULO T"
        " LEFT JOIN CENTRO_CUSTO CC ON CC.CENTRO_CUSTO_ID = T.CENTRO_CUSTO_ID"
        " LEFT JOIN HIST_PAD HP ON HP.HIST_PAD_ID = T.HIST_PAD_ID"
        " LEFT JOIN PC_TIT_TOTAL(T.TITULO_ID, :ID_BRUTO, :ID_DESCONTO, :ID_ACRESCIMO, :ID_BAIXA, :ID_CREDITO,"
        " :ID_DEBITO) TT ON TT.TITULO_ID = T.TITULO_ID"
        " WHERE T.EMPRESAS_ID = :EMPRESA AND T.LAN_NAT_ID = :NATUREZA" +
        condicao + " ORDER BY " + ordem;
}

Dataset TfSMTitulos::abreTitulos(const std::string& condicao, const fin::Parametros& params, const std::string& ordem)
{
    Dataset ds = fin::AbreConsulta(*this, NomeModulo(), perfil_.consulta, sqlTitulos(condicao, ordem), params);
    fin::ComoMoeda(ds, fin::ColunasTotais());
    return ds;
}

// Gives an empty dataset, not an error, when the title belongs to another company or has the other
// nature. The settlement path relies on that to find nothing to settle.
Dataset TfSMTitulos::AbreTitulo(int64_t empresa, int64_t id)
{
    auto params = parametrosBase(empresa);
    params.emplace_back("ID", Value{id});
    return abreTitulos(" AND T.TITULO_ID = :ID", params, "T.TITULO_ID");
}

// Decides whether a title may be touched by its key: the key must be positive and the title must
// be of this company and this class's nature. Deletion and remittance call it directly, and grava
// hands it to the document base for edits.
bool TfSMTitulos::localiza(int64_t empresa, int64_t id)
{
    return id > 0 && fin::Inteiro(FDTransaction(),
                                  "SELECT COUNT(*) FROM TITULO WHERE TITULO_ID = :ID AND EMPRESAS_ID = :EMP"
                                  " AND LAN_NAT_ID = :NAT",
                                  {{"ID", Value{id}},
                                   {"EMP", Value{empresa}},
                                   {"NAT", Value{fin::ItemObrigatorio(FDTransaction(), perfil_.natureza, "Lan_Tipo")}}}) > 0;
}

namespace {

// The order matters: filtraListas pairs the list at each position with the column at the same
// position here.
const std::vector<std::string> kListas{"CLIENTES_ID", "CENTRO_CUSTO_ID", "HIST_PAD_ID"};

// The prefixes L0_, L1_ and L2_ keep the parameter names of the lists apart within one query.
// There must not be more lists than names in kListas, or the index would run past its end.
void filtraListas(Transaction& tx, std::string& sql, fin::Parametros& params,
                  const std::vector<std::vector<int64_t>>& listas)
{
    for (size_t i = 0; i < listas.size(); ++i)
        sql += CondicaoLista(tx, "T." + kListas[i], listas[i], "L" + std::to_string(i) + "_", params);
}

// Adds the range only when both ends are above zero, so a start without an end filters nothing.
// The name must differ between ranges of one query, since VENC becomes :VENC_INI and :VENC_FIM.
// Both ends are included, and a null in the column fails BETWEEN, so a payment range leaves out
// titles that have no payment date.
void periodo(std::string& sql, fin::Parametros& params, const std::string& coluna, const std::string& nome, int ini,
             int fim)
{
    if (ini <= 0 || fim <= 0)
        return;
    sql += " AND " + coluna + " BETWEEN :" + nome + "_INI AND :" + nome + "_FIM";
    params.emplace_back(nome + "_INI", Value{Date::fromSerial(ini)});
    params.emplace_back(nome + "_FIM", Value{Date::fromSerial(fim)});
}

} // namespace

JsonText TfSMTitulos::Titulos(int AEmp_Cod, int ADataVencimento_Ini, int ADataVencimento_Fin)
{
    auto listas = fin::ListasPorPosicao(*this, kListas, false);
    auto params = parametrosBase(AEmp_Cod);
    std::string cond;
    periodo(cond, params, "TT.DATA_VENC", "VENC", ADataVencimento_Ini, ADataVencimento_Fin);
    filtraListas(FDTransaction(), cond, params, listas);
    // Only the title rows go out here. The instalment, driver and vehicle groups are opened by
    // Titulos_Detalhes and by the report.
    return fin::AbreConsultaJson(*this, NomeModulo(), perfil_.consulta, sqlTitulos(cond, "T.TITULO_ID"), params,
                                 fin::ColunasTotais());
}

JsonText TfSMTitulos::Titulos_Detalhes(int AEmp_Cod, int ATitulo_Id)
{
    Dataset ds = AbreTitulo(AEmp_Cod, ATitulo_Id);
    AbreGrupos(ds);
    return JsonText{platform::dataset::toJson(ds)};
}

JsonText TfSMTitulos::Rel_Fin_Titulos(int AEmp_Cod, int ADataEmissao_Ini, int ADataEmissao_Fin,
                                      int ADataVencimento_Ini, int ADataVencimento_Fin, int ADataPagamento_Ini,
                                      int ADataPagamento_Fin)
{
    // Without a body the report answers the JSON text null and runs no query.
    if (ConteudoVazio())
        return JsonText{"null"};
    auto listas = fin::ListasPorPosicao(*this, kListas, true);
    auto params = parametrosBase(AEmp_Cod);
    std::string cond;
    periodo(cond, params, "TT.DATA_LAN", "LAN", ADataEmissao_Ini, ADataEmissao_Fin);
    periodo(cond, params, "TT.DATA_VENC", "VENC", ADataVencimento_Ini, ADataVencimento_Fin);
    periodo(cond, params, "TT.DATA_PAG", "PAG", ADataPagamento_Ini, ADataPagamento_Fin);
    filtraListas(FDTransaction(), cond, params, listas);
    // Each complete range filters, but only the first one, in the order issue, due, payment,
    // decides the sorting. With due and payment ranges both given, the report is sorted by due
    // date, and the key settles ties.
    std::string ordem = "T.TITULO_ID";
    if (ADataEmissao_Ini > 0 && ADataEmissao_Fin > 0)
        ordem = "TT.DATA_LAN, T.TITULO_ID";
    else if (ADataVencimento_Ini > 0 && ADataVencimento_Fin > 0)
        ordem = "TT.DATA_VENC, T.TITULO_ID";
    else if (ADataPagamento_Ini > 0 && ADataPagamento_Fin > 0)
        ordem = "TT.DATA_PAG, T.TITULO_ID";
    Dataset ds = abreTitulos(cond, params, ordem);
    AbreGrupos(ds);
    return JsonText{platform::dataset::toJson(ds)};
}

// ---------------------------------------------------------------- saving and deleting

namespace {

// The rows a title's save takes only when the clerk filled them.
void descartaVazias(Json& corpo)
{
    if (auto it = corpo.find("TituloMov"); it != corpo.end() && it->is_array()) {
        // The lines are pruned before the instalments because TituloMovLan is itself one of the
        // members that show whether an instalment was filled. In the reverse order an instalment
        // holding nothing but blank lines could still look filled.
        for (auto& parcela : *it)
            if (parcela.is_object())
                if (auto l = parcela.find("TituloMovLan"); l != parcela.end())
                    fin::DescartaLinhasVazias(*l, "MOV_CONTABIL_ID",
                                              {"VALOR", "PLANO_CONTAS_DEB_ID", "PLANO_CONTAS_CRED_ID"});
        fin::DescartaLinhasVazias(*it, "TITULO_MOV_ID", {"DATA_VENC", "DATA_LAN", "TituloMovLan"});
    }
    if (auto it = corpo.find("MovMotoristas"); it != corpo.end())
        fin::DescartaLinhasVazias(*it, "MOV_MOT_ID", {"MOTORISTAS_ID"});
    if (auto it = corpo.find("MovVeiculos"); it != corpo.end())
        fin::DescartaLinhasVazias(*it, "MOV_VEIC_ID", {"VEICULOSASSOC_ID"});
}

// Reads the keys of the rows deleted on the screen for one group. A body without the member, or
// with another shape in its place, gives an empty list, so the caller's loop does nothing.
std::vector<int64_t> chavesExcluidas(const Json& corpo, const char* grupo)
{
    std::vector<int64_t> r;
    auto ex = corpo.find(kExcluidosDocumento);
    if (ex == corpo.end() || !ex->is_object())
        return r;
    auto g = ex->find(grupo);
    if (g == ex->end() || !g->is_array())
        return r;
    for (const auto& k : *g)
        if (k.is_number_integer())
            r.push_back(k.get<int64_t>());
    return r;
}

const char* const kParcelaComBaixa =
    "A parcela tem baixa registrada e não pode ser excluída: exclua as baixas do título antes.";
const char* const kLinhaDeBaixa =
    "O lançamento é de uma baixa e só sai com a exclusão das baixas do título.";

// Looks for two signs, since either can stand alone. A partial settlement of 400,00 on 1.000,00
// writes a flagged line but leaves DATA_PAG null, so the date by itself would miss it.
bool parcelaComBaixa(Transaction& tx, int64_t parcela)
{
    return fin::Inteiro(tx, "SELECT COUNT(*) FROM TITULO_MOV TM WHERE TM.TITULO_MOV_ID = :ID AND (TM.DATA_PAG IS NOT NULL"
                            " OR EXISTS (SELECT 1 FROM MOV_CONTABIL M WHERE M.TITULO_MOV_ID = TM.TITULO_MOV_ID"
                            " AND M.FLAG_BAIXA = 'S'))",
                        {{"ID", Value{parcela}}}) > 0;
}

// The test on TITULO_MOV_ID leaves out entries of the company that belong to no instalment.
bool linhaDeBaixa(Transaction& tx, int64_t linha)
{
    return fin::Inteiro(tx, "SELECT COUNT(*) FROM MOV_CONTABIL WHERE MOV_CONTABIL_ID = :ID AND FLAG_BAIXA = 'S'"
                            " AND TITULO_MOV_ID IS NOT NULL",
                        {{"ID", Value{linha}}}) > 0;
}

// A money member of a body element ("500,00", "500.00" or a number); nullopt when absent or unreadable.
std::optional<Currency> moedaDoCorpo(const Json& o, const char* chave)
{
    auto it = o.find(chave);
    if (it == o.end() || it->is_null())
        return std::nullopt;
    if (it->is_number())
        return Currency::fromDouble(it->get<double>());
    if (it->is_string())
        return Currency::parse(it->get<std::string>());
    return std::nullopt;
}

// The accounting lines a title's save writes (new ones, and stored ones
// whose accounts or value the body changes): with the company keeping
// accounts each must have both, else nothing of the save is stored (400).
// Lines the save leaves as they are stay as they were written.
void exigeContasDasLinhas(Transaction& tx, const Json& corpo)
{
    const auto empresa = InteiroDoCorpo(corpo, "EMPRESAS_ID");
    const auto parcelas = corpo.find("TituloMov");
    if (!empresa || *empresa <= 0 || parcelas == corpo.end() || !parcelas->is_array())
        return;
    // Asked before the loop, so a company that keeps no accounts is spared the query for each
    // stored line.
    if (!fin::ContabilidadeHabilitada(tx, *empresa))
        return;
    std::vector<fin::PartidaDupla> partidas;
    for (const auto& parcela : *parcelas) {
        auto linhas = parcela.is_object() ? parcela.find("TituloMovLan") : parcela.end();
        if (!parcela.is_object() || linhas == parcela.end() || !linhas->is_array())
            continue;
        for (const auto& l : *linhas) {
            if (!l.is_object())
                continue;
            const int64_t chave = InteiroDoCorpo(l, "MOV_CONTABIL_ID").value_or(0);
            // Separates a member that is absent from one that is empty. Absent gives nullopt, and
            // the stored account stands; present but null, zero or unreadable gives 0, which means
            // the account is being cleared.
            auto conta = [&](const char* c) { return l.contains(c) ? std::optional<int64_t>(InteiroDoCorpo(l, c).value_or(0)) : std::nullopt; };
            std::optional<int64_t> deb = conta("PLANO_CONTAS_DEB_ID"), cred = conta("PLANO_CONTAS_CRED_ID");
            std::optional<Currency> valor = moedaDoCorpo(l, "VALOR");
            if (chave > 0) {
                Query q(tx, "SELECT M.PLANO_CONTAS_DEB_ID, M.PLANO_CONTAS_CRED_ID, M.VALOR FROM MOV_CONTABIL M"
                            " WHERE M.MOV_CONTABIL_ID = :ID AND M.EMPRESAS_ID = :EMP");
                q.set("ID", Value{chave});
                q.set("EMP", Value{*empresa});
                Dataset g = q.open();
                if (g.isEmpty())
                    continue;   // not this company's line: the save skips it
                const int64_t gDeb = g.field(0).asInteger(), gCred = g.field(1).asInteger();
                const Currency gValor = g.field(2).asCurrency();
                // Zero and negative keys both stand for no account, so they are raised to 0 before
                // the comparison. Values are compared after rounding, and a member absent from the
                // body never counts as a change.
                const bool muda = (deb && std::max<int64_t>(*deb, 0) != std::max<int64_t>(gDeb, 0)) ||
                                  (cred && std::max<int64_t>(*cred, 0) != std::max<int64_t>(gCred, 0)) ||
                                  (valor && ArredondaMoeda(*valor) != ArredondaMoeda(gValor));
                if (!muda)
                    continue;
                // What the body leaves out is filled from the stored line, because the check
                // judges the line as it will be after the save. A body that only clears the credit
                // account is judged with the stored debit and a credit of 0, and is refused for
                // the credit.
                if (!deb)
                    deb = gDeb;
                if (!cred)
                    cred = gCred;
                if (!valor)
                    valor = gValor;
            }
            // The amount helps the clerk find the line: 1234.5 reads R$ 1.234,50, and a line
            // without a readable value reads R$ 0,00.
            const std::string qual = "do lançamento de R$ " + valor.value_or(Currency{}).format(2, ',', '.');
            partidas.push_back({{deb.value_or(0), "falta a conta de débito " + qual},
                                {cred.value_or(0), "falta a conta de crédito " + qual}});
        }
    }
    fin::ExigeContas(tx, *empresa, partidas);
}

// The day a body member names ("10/01/2027", with or without a time); nullopt when empty or unreadable.
std::optional<Date> dataDoCorpo(const Json& o, const char* chave)
{
    auto it = o.find(chave);
    if (it == o.end() || !it->is_string() || it->get_ref<const std::string&>().size() < 10)
        return std::nullopt;
    return Date::parseBr(it->get_ref<const std::string&>().substr(0, 10));
}

// An instalment with a settlement keeps its due date and its amounts as
// they were settled: an edit that changes them (the due date, a line's
// value or nature, a new line under it) is refused (400) saying why; its
// lines' accounts and the rest of the title may change.
void exigeParcelasPagasComoEstao(Transaction& tx, const Json& corpo)
{
    const auto parcelas = corpo.find("TituloMov");
    if (parcelas == corpo.end() || !parcelas->is_array())
        return;
    for (const auto& parcela : *parcelas) {
        // New instalments have no key, and those without a settlement are free to change, so both
        // are passed over before the stored row is read.
        const int64_t chave = parcela.is_object() ? InteiroDoCorpo(parcela, "TITULO_MOV_ID").value_or(0) : 0;
        if (chave <= 0 || !parcelaComBaixa(tx, chave))
            continue;
        Query q(tx, "SELECT INDICE, DATA_VENC, DATA_VENC_REAL FROM TITULO_MOV WHERE TITULO_MOV_ID = :ID");
        q.set("ID", Value{chave});
        Dataset g = q.open();
        if (g.isEmpty())
            continue;
        const auto dia = [](const platform::dataset::Field& f) {
            return f.isNull() ? std::optional<Date>() : std::optional<Date>(f.asDate());
        };
        const std::optional<Date> venc = dia(g.field(1)), real = dia(g.field(2));
        bool muda = false;
        // Only a member present in the body is compared. An empty date becomes nullopt, which
        // equals a stored null but differs from a stored date, so blanking the due date of a
        // settled instalment counts as a change.
        if (parcela.contains("DATA_VENC") && dataDoCorpo(parcela, "DATA_VENC") != venc)
            muda = true;
        if (parcela.contains("DATA_VENC_REAL") && dataDoCorpo(parcela, "DATA_VENC_REAL") != real)
            muda = true;
        auto linhas = parcela.find("TituloMovLan");
        if (!muda && linhas != parcela.end() && linhas->is_array())
            for (const auto& l : *linhas) {
                if (!l.is_object())
                    continue;
                const int64_t k = InteiroDoCorpo(l, "MOV_CONTABIL_ID").value_or(0);
                if (k <= 0) {
                    muda = true;   // a new line under it
                    break;
                }
                Query ql(tx, "SELECT VALOR, NAT_VALOR_ID FROM MOV_CONTABIL WHERE MOV_CONTABIL_ID = :ID"
                             " AND TITULO_MOV_ID = :PARCELA");
                ql.set("ID", Value{k});
                ql.set("PARCELA", Value{chave});
                Dataset gl = ql.open();
                if (gl.isEmpty())
                    continue;   // not of this instalment: the save skips it
                const auto valor = moedaDoCorpo(l, "VALOR");
                const auto natureza = l.contains("NAT_VALOR_ID") ? InteiroDoCorpo(l, "NAT_VALOR_ID") : std::nullopt;
                // A value or nature that is absent or cannot be read counts as unchanged. With
                // 250,00 stored, the text 250,00 passes and 250,01 is refused. Accounts are not
                // looked at here; exigeContasDasLinhas deals with them later.
                if ((valor && ArredondaMoeda(*valor) != ArredondaMoeda(gl.field(0).asCurrency())) ||
                    (natureza && *natureza != gl.field(1).asInteger())) {
                    muda = true;
                    break;
                }
            }
        if (muda)
            throw ErroRequisicao("A parcela " + g.field(0).asString() + " do título, com vencimento em " +
                                 (venc ? venc->formatBr() : std::string("(sem data)")) +
                                 ", tem baixa registrada: o vencimento e os valores não podem ser alterados. Para "
                                 "alterá-los, exclua antes as baixas do título.");
    }
}

} // namespace

void TfSMTitulos::grava(ModoGravacao modo)
{
    if (ConteudoVazio())
        return;
    Json corpo = ConteudoJSON();
    // The nature comes from the profile and replaces whatever the body says, so the payable class
    // cannot store a receivable.
    if (corpo.is_object() && modo == ModoGravacao::Inclusao)
        corpo["LAN_NAT_ID"] = fin::ItemObrigatorio(FDTransaction(), perfil_.natureza, "Lan_Tipo");
    if (corpo.is_object() && modo == ModoGravacao::Edicao) {
        corpo.erase("LAN_NAT_ID");   // a title keeps its nature
        // Settlements go only by their reversal, never as rows deleted on the screen.
        for (int64_t k : chavesExcluidas(corpo, "TituloMov"))
            if (parcelaComBaixa(FDTransaction(), k))
                throw ErroRequisicao(kParcelaComBaixa);
        for (int64_t k : chavesExcluidas(corpo, "TituloMovLan"))
            if (linhaDeBaixa(FDTransaction(), k))
                throw ErroRequisicao(kLinhaDeBaixa);
        exigeParcelasPagasComoEstao(FDTransaction(), corpo);
    }
    if (corpo.is_object()) {
        // Blank rows have to go before the accounts are checked; otherwise an untouched line of
        // the screen, which has no accounts, would get the whole save refused.
        descartaVazias(corpo);
        exigeContasDasLinhas(FDTransaction(), corpo);
    }
    // The changed copy of the body is what gets saved, not the one received. The callback lets the
    // document base apply this class's own test of company and nature to the title.
    GravaDocumento(corpo, modo, [this](int64_t empresa, int64_t id) { return localiza(empresa, id); });
}

void TfSMTitulos::UpdateTitulos()
{
    grava(ModoGravacao::Inclusao);
}

void TfSMTitulos::AcceptTitulos(int)
{
    grava(ModoGravacao::Edicao);
}

// Names a title for messages: título 42 (documento 1050, duplicata 1/3), or just título 42 when it
// has neither number or does not exist. A duplicate number made of blanks counts as none.
std::string DescreveTitulo(Transaction& tx, int64_t titulo)
{
    Query q(tx, "SELECT NUMERO_DOCUMENTO, NUMERO_DUPLICATA FROM TITULO WHERE TITULO_ID = :ID");
    q.set("ID", Value{titulo});
    Dataset t = q.open();
    std::string r = "título " + std::to_string(titulo);
    if (t.isEmpty())
        return r;
    std::string extra;
    if (!t.field(0).isNull())
        extra = "documento " + t.field(0).asString();
    if (!t.field(1).isNull() && !AparaTexto(t.field(1).asString()).empty())
        extra += (extra.empty() ? "" : ", ") + std::string("duplicata ") + AparaTexto(t.field(1).asString());
    return extra.empty() ? r : r + " (" + extra + ")";
}

// Gives the reason why a title may not be deleted, or an empty text when nothing stands in the
// way. A title that does not exist also gives the empty text, so the caller has to check that
// first. A settlement is tested before the remittance, and a title with both gets the settlement
// reason.
std::string ImpedimentoExclusao(Transaction& tx, int64_t titulo)
{
    Query q(tx, "SELECT FN_TITULO_COM_BAIXA(T.TITULO_ID), T.NOSSO_NUMERO, T.DATA_REMESSA FROM TITULO T"
                " WHERE T.TITULO_ID = :ID");
    q.set("ID", Value{titulo});
    Dataset t = q.open();
    if (t.isEmpty())
        return {};
    const std::string quem = "O " + DescreveTitulo(tx, titulo);
    if (t.field(0).asInteger() == 1)
        return quem + " tem baixa registrada e não pode ser excluído: exclua as baixas do título antes.";
    if (!t.field(1).isNull() || !t.field(2).isNull())
        return quem + " foi enviado ao banco em remessa" +
               (t.field(1).isNull() ? std::string() : " (nosso número " + t.field(1).asString() + ")") +
               " e não pode ser excluído: o boleto precisa ser baixado no banco antes.";
    return {};
}

void TfSMTitulos::CancelTitulos(int AEmp_Cod, int ATitulo_Id)
{
    // Comes before the reasons below, so a title of another company or nature gets the plain
    // not-found answer and nothing about it is described.
    if (!localiza(AEmp_Cod, ATitulo_Id))
        throw ErroNaoEncontrado(kMsgRegistroNaoEncontrado);
    // Only an open title that never went to the bank may go.
    const std::string impedimento = ImpedimentoExclusao(FDTransaction(), ATitulo_Id);
    if (!impedimento.empty())
        throw ErroRequisicao(impedimento);
    Query q(FDTransaction(), "DELETE FROM TITULO WHERE TITULO_ID = :ID AND EMPRESAS_ID = :EMP");
    q.set("ID", Value{int64_t{ATitulo_Id}});
    q.set("EMP", Value{int64_t{AEmp_Cod}});
    q.execute();
}

// Applies to a single row the same two refusals that grava applies to rows deleted within an edit.
// Keep both places in step, or one path would let go of a row the other protects. The remaining
// groups go straight to the base.
bool TfSMTitulos::CancelaGrupo(const std::string& nome, int64_t id, int64_t empresa)
{
    if (id > 0 && nome == "TituloMov" && parcelaComBaixa(FDTransaction(), id))
        throw ErroRequisicao(kParcelaComBaixa);
    if (id > 0 && nome == "TituloMovLan" && linhaDeBaixa(FDTransaction(), id))
        throw ErroRequisicao(kLinhaDeBaixa);
    return TfSMDocumento::CancelaGrupo(nome, id, empresa);
}

// ---------------------------------------------------------------- settlement

struct TfSMTitulos::Parcela {
    int64_t id = 0;
    // Follows DATA_PAG alone. A partly settled instalment still has false here, with restante
    // already reduced.
    bool paga = false;
    int64_t cliente = 0;
    std::string documento, duplicata, clienteNome;
    Currency restante;   // what is still open on this instalment
};

namespace {

// The instalments of a title in instalment order.
const char* const kOrdemParcelas = " ORDER BY INDICE, DATA_VENC, DATA_LAN, TITULO_MOV_ID";

} // namespace

std::optional<TfSMTitulos::Parcela> TfSMTitulos::abreBaixa(int64_t empresa, int64_t titulo, int64_t parcela,
                                                           EscolhaParcela escolha)
{
    // This read is what ties the title to the company and the nature; the queries below go by
    // TITULO_ID or the instalment key and rely on it.
    Dataset t = AbreTitulo(empresa, titulo);
    if (t.isEmpty())
        return std::nullopt;
    Parcela p;
    p.cliente = t.fieldByName("CLIENTES_ID").asInteger();
    p.documento = t.fieldByName("NUMERO_DOCUMENTO").isNull() ? "" : t.fieldByName("NUMERO_DOCUMENTO").asString();
    p.duplicata = t.fieldByName("NUMERO_DUPLICATA").asString();
    p.clienteNome = t.fieldByName("CLI_NOME").asString();
    // The chosen instalment, else the first open one (to settle) or the last
    // one with settlements (to undo them); locked against a settlement
    // running at the same time.
    std::string sql = "SELECT FIRST 1 TM.TITULO_MOV_ID, IIF(TM.DATA_PAG IS NULL, 0, 1) FROM TITULO_MOV TM"
                      " WHERE TM.TITULO_ID = :ID";
    // An instalment named by the caller is taken whether it is paid or not, provided it belongs to
    // the title. For a settlement, naParcela then turns down a paid one.
    if (parcela > 0)
        sql += " AND TM.TITULO_MOV_ID = :PARCELA";
    else if (escolha == EscolhaParcela::Aberta)
        sql += std::string(" AND TM.DATA_PAG IS NULL") + kOrdemParcelas;
    else
        sql += " AND (TM.DATA_PAG IS NOT NULL OR EXISTS (SELECT 1 FROM MOV_CONTABIL M"
               " WHERE M.TITULO_MOV_ID = TM.TITULO_MOV_ID AND M.FLAG_BAIXA = 'S'))"
               " ORDER BY TM.INDICE DESC, TM.DATA_VENC DESC, TM.DATA_LAN DESC, TM.TITULO_MOV_ID DESC";
    // The row is locked before the balance is read, so two settlements cannot both count the same
    // open amount. Firebird accepts WITH LOCK only on a plain select from one table, so the test
    // for settlement lines has to stay a subquery and not become a join.
    Query q(FDTransaction(), sql + " WITH LOCK");
    q.set("ID", Value{titulo});
    if (parcela > 0)
        q.set("PARCELA", Value{parcela});
    Dataset m = q.open();
    if (m.isEmpty())
        return std::nullopt;
    p.id = m.field(0).asInteger();
    p.paga = m.field(1).asInteger() == 1;
    auto params = parametrosBase(empresa);
    params.emplace_back("PARCELA", Value{p.id});
    Query r(FDTransaction(), "SELECT VAL_RESTANTE FROM PC_TIT_MOV_TOTAL(:PARCELA, :ID_BRUTO, :ID_DESCONTO,"
                             " :ID_ACRESCIMO, :ID_BAIXA, :ID_CREDITO, :ID_DEBITO)");
    // The shared set holds more names than the procedure takes, so only those present in the query
    // are set.
    for (const auto& [nome, valor] : params)
        if (r.hasParam(nome))
            r.set(nome, valor);
    Dataset rest = r.open();
    // No row or a null balance counts as nothing open, and exigeSaldo then refuses any positive
    // amount.
    p.restante = rest.isEmpty() || rest.field(0).isNull() ? Currency{} : rest.field(0).asCurrency();
    return p;
}

// Frames a settlement or a reversal: picks and locks the instalment, then runs passo on it. False
// means that there was nothing to work on or that an unexpected failure was undone; an
// ErroRequisicao goes on to the caller with its message.
bool TfSMTitulos::naParcela(int64_t empresa, int64_t titulo, int64_t parcela, EscolhaParcela escolha,
                            const std::function<void(Transaction&, const Parcela&)>& passo)
{
    try {
        Transaction& tx = FDTransaction();
        auto p = abreBaixa(empresa, titulo, parcela, escolha);
        if (!p || (escolha == EscolhaParcela::Aberta && p->paga)) {
            // The rollback also lets go of the instalment that abreBaixa has just locked.
            tx.rollback();
            return false;
        }
        passo(tx, *p);
        return true;
    } catch (const ErroRequisicao&) {
        throw;   // refused with its reason (more than is open, accounts missing); the call rolls back
    } catch (const std::exception& e) {
        // The failure ends here as a plain false and no exception travels on, so the lines already
        // written by the step have to be undone on the spot.
        LogErro(perfil_.classe + ": " + e.what());
        FDTransaction().rollback();
        return false;
    }
}

namespace {

// A settlement line of the instalment: nature "Baixa", the class's side,
// FLAG_BAIXA "S", the cost centre when 1 or more.
Linha linhaBaixa(Transaction& tx, const PerfilTitulos& perfil, int64_t parcela, int64_t empresa, Date data,
                 int64_t centro)
{
    Linha l;
    l.parcela = parcela;
    l.empresa = empresa;
    l.data = data;
    l.centro = centro >= 1 ? centro : 0;
    l.lado = fin::ItemObrigatorio(tx, perfil.ladoBaixa, "MovContab_TipoLan");
    l.natureza = fin::ItemObrigatorio(tx, "Baixa", "MovContab_NatValor");
    l.baixa = true;
    return l;
}

// A filled date closes the instalment and a null one opens it again. The choice of an instalment
// in abreBaixa goes by this column, so it has to change in the same transaction as the settlement
// lines.
void dataPagamento(Transaction& tx, int64_t parcela, const Value& data)
{
    Query q(tx, "UPDATE TITULO_MOV SET DATA_PAG = :DATA WHERE TITULO_MOV_ID = :ID");
    q.set("DATA", data);
    q.set("ID", Value{parcela});
    q.execute();
}

void exigeValorPositivo(Currency valor)
{
    if (!(valor > Currency{}))
        throw ErroRequisicao("O valor da baixa deve ser maior que zero.");
}

} // namespace

namespace {

const char* const kFaltaContaBaixa = "a conta contábil da baixa não foi informada";

std::string moeda(Currency v)
{
    return "R$ " + v.format(2, ',', '.');
}

} // namespace

// Keeps a line together with the text to show for each account it may lack, so that all accounts
// can be checked before anything is written.
struct TfSMTitulos::LinhaDeBaixa {
    Linha linha;
    std::string faltaDeb, faltaCred;
};

// Works in two passes, so a settlement refused for its last line has not written its first. An
// empty list inserts nothing, which BaixaRetorno uses when there is no fee to book.
void TfSMTitulos::gravaLinhas(Transaction& tx, int64_t empresa, const std::vector<LinhaDeBaixa>& linhas)
{
    std::vector<fin::PartidaDupla> partidas;
    for (const auto& l : linhas)
        partidas.push_back({{l.linha.deb, l.faltaDeb}, {l.linha.cred, l.faltaCred}});
    fin::ExigeContas(tx, empresa, partidas);
    for (const auto& l : linhas)
        insereLinha(tx, l.linha);
}

// Splits a settlement into one line for the money moved and one for each discount or charge above
// zero. valBaixa is the principal, and the money is the principal less the discount plus the
// charges. A principal of 1000,00 with 50,00 discount and 20,00 interest gives lines of 970,00,
// 50,00 and 20,00. The interest sits on the opposite side of the client's account, which so moves
// 970 + 50 - 20 = 1000,00.
std::vector<TfSMTitulos::LinhaDeBaixa> TfSMTitulos::linhasBaixa(Transaction& tx, const Parcela& p, int64_t empresa,
                                                                Date data, int64_t contaBaixa, int64_t centro,
                                                                Currency valBaixa, const Acrescimos& extras,
                                                                const std::string& observacao)
{
    const Currency zero;
    Currency liquido = valBaixa;
    // Discounts and charges of zero or less are ignored here and again where their lines are
    // built. Both places need the same test, or the money line would no longer agree with the
    // others.
    if (extras.descontos > zero)
        liquido -= extras.descontos;
    for (Currency v : {extras.correcao, extras.multa, extras.taxas, extras.juros})
        if (v > zero)
            liquido += v;
    const int64_t cli = contaCliente(tx, empresa, p.cliente);
    const std::string& cp = perfil_.prefixoContas;
    const bool rec = perfil_.receber;
    const std::string faltaCli = cli > 0 ? std::string() : fin::FaltaContaContraparte(tx, empresa, p.cliente, rec);
    Linha base = linhaBaixa(tx, perfil_, p.id, empresa, data, centro);
    base.observacao = observacao;
    std::vector<LinhaDeBaixa> linhas;
    // `conta` on the company's side: debit of a receivable, credit of a payable.
    auto adiciona = [&](Linha l, int64_t conta, const std::string& faltaConta, bool contaADebito) {
        l.deb = contaADebito ? conta : cli;
        l.cred = contaADebito ? cli : conta;
        // Each text follows its account to the same side; otherwise a refusal would name the wrong
        // one.
        linhas.push_back({l, contaADebito ? faltaConta : faltaCli, contaADebito ? faltaCli : faltaConta});
    };

    Linha baixa = base;
    baixa.valor = liquido;
    baixa.histVar = historico("VLR BAIXA DOC. ", p.documento, p.duplicata, p.clienteNome);
    if (contaBaixa > 0)
        adiciona(baixa, contaBaixa, {}, rec);
    else
        linhas.push_back({baixa, kFaltaContaBaixa, kFaltaContaBaixa});   // no money account: no accounts at all

    if (extras.descontos > zero) {
        // Copied from the base line, so it keeps the instalment and FLAG_BAIXA and is removed with
        // the money line when the settlement is undone.
        Linha l = base;
        l.natureza = fin::ItemObrigatorio(tx, "Desconto", "MovContab_NatValor");
        l.valor = extras.descontos;
        l.histVar = historico(perfil_.histDesconto, p.documento, p.duplicata, p.clienteNome);
        adiciona(l, contaEmpresa(tx, empresa, cp + "CONTA_DESCONTO"), fin::FaltaContaEmpresa(cp + "CONTA_DESCONTO"),
                 rec);
    }
    const int64_t natAcrescimo = fin::ItemObrigatorio(tx, "Acréscimo", "MovContab_NatValor");
    // Pairs each charge with the ending of its account column and the opening of its history text.
    // The profile's prefix completes the column: interest goes to CR_CONTA_JUROS on a receivable
    // and to CP_CONTA_JUROS on a payable.
    const std::pair<Currency, std::pair<const char*, const char*>> acrescimos[] = {
        {extras.correcao, {"CONTA_CORRECAO", "VLR CORREÇÃO MONETARIA DOC. "}},
        {extras.multa, {"CONTA_MULTAS", "VLR MULTA DOC. "}},
        {extras.taxas, {"CONTA_TAXAS", "VLR TAXAS BANCARIAS DOC. "}},
        {extras.juros, {"CONTA_JUROS", "VLR JUROS DOC. "}}};
    for (const auto& [valor, conta] : acrescimos) {
        if (!(valor > zero))
            continue;
        Linha l = base;
        l.natureza = natAcrescimo;
        l.valor = valor;
        l.histVar = historico(conta.second, p.documento, p.duplicata, p.clienteNome);
        // Charges take the side opposite to the discount: on a receivable the client is debited
        // and the company's account credited, because a charge adds to what the client owes.
        adiciona(l, contaEmpresa(tx, empresa, cp + conta.first), fin::FaltaContaEmpresa(cp + conta.first), !rec);
    }
    return linhas;
}

// Compares the principal alone, before discount and charges, with the balance read under the lock.
// With 300,00 open, 300,00 passes and 300,01 is refused.
void TfSMTitulos::exigeSaldo(const Parcela& p, Currency valBaixa)
{
    // More than is open is not principal: the excess goes as interest or fine.
    if (valBaixa > p.restante)
        throw ErroRequisicao("O valor a baixar (" + moeda(valBaixa) + ") é maior que o saldo em aberto do título (" +
                             moeda(p.restante) + "). Informe o que passar do saldo como juros ou multa.");
}

// Settles an instalment in full or in part; without a positive ATituloMov_Id it takes the first
// open one. Settling 400,00 of 1.000,00 writes the lines but leaves DATA_PAG null, so the
// instalment can be settled again, and the call that covers the last 600,00 fills the date.
bool TfSMTitulos::BaixaManual(int AEmp_Cod, int ATitulo_Id, Date DataLan, int Id_Conta_Baixa, int Id_CentroCustos,
                              Currency ValBaixa, Currency ValDescontos, Currency ValCorrecao, Currency ValMulta,
                              Currency ValTaxas, Currency ValJuros, int ATituloMov_Id)
{
    exigeValorPositivo(ValBaixa);
    return naParcela(AEmp_Cod, ATitulo_Id, ATituloMov_Id, EscolhaParcela::Aberta, [&](Transaction& tx, const Parcela& p) {
        exigeSaldo(p, ValBaixa);
        gravaLinhas(tx, AEmp_Cod,
                    linhasBaixa(tx, p, AEmp_Cod, DataLan, Id_Conta_Baixa, Id_CentroCustos, ValBaixa,
                                {ValDescontos, ValCorrecao, ValMulta, ValTaxas, ValJuros}, {}));
        // The whole amount still open on the instalment closes it; less is a partial settlement.
        if (ValBaixa >= p.restante)
            dataPagamento(tx, p.id, Value{DataLan});
    });
}

bool TfSMTitulos::BaixaAutomatica(int AEmp_Cod, int ATitulo_Id, Date DataLan, int Id_CentroCustos, Currency ValBaixa,
                                  int ATituloMov_Id)
{
    exigeValorPositivo(ValBaixa);
    return naParcela(AEmp_Cod, ATitulo_Id, ATituloMov_Id, EscolhaParcela::Aberta, [&](Transaction& tx, const Parcela& p) {
        exigeSaldo(p, ValBaixa);
        const int64_t cli = contaCliente(tx, AEmp_Cod, p.cliente);
        // The money account is not a parameter here: it is the company's own cash account, read
        // from CR_CONTA_CAIXA or CP_CONTA_CAIXA according to the profile.
        const std::string coluna = perfil_.prefixoContas + "CONTA_CAIXA";
        const int64_t caixa = contaEmpresa(tx, AEmp_Cod, coluna);
        const std::string faltaCli =
            cli > 0 ? std::string() : fin::FaltaContaContraparte(tx, AEmp_Cod, p.cliente, perfil_.receber);
        Linha l = linhaBaixa(tx, perfil_, p.id, AEmp_Cod, DataLan, Id_CentroCustos);
        l.valor = ValBaixa;
        // On a receivable, cash is debited and the client credited; on a payable it is the
        // reverse. The two texts passed to gravaLinhas are chosen by the same test and must stay
        // in the same order as the accounts.
        l.deb = perfil_.receber ? caixa : cli;
        l.cred = perfil_.receber ? cli : caixa;
        l.histVar = historico("VLR BAIXA DOC. ", p.documento, p.duplicata, p.clienteNome);
        const std::string faltaCaixa = fin::FaltaContaEmpresa(coluna);
        gravaLinhas(tx, AEmp_Cod,
                    {{l, perfil_.receber ? faltaCaixa : faltaCli, perfil_.receber ? faltaCli : faltaCaixa}});
        dataPagamento(tx, p.id, Value{DataLan});
    });
}

// Undoes the settlements of one instalment per call. Without a positive ATituloMov_Id it takes the
// last instalment that has any, so repeated calls walk back from the end of the title to its
// start.
bool TfSMTitulos::BaixaExclusao(int AEmp_Cod, int ATitulo_Id, int ATituloMov_Id)
{
    return naParcela(AEmp_Cod, ATitulo_Id, ATituloMov_Id, EscolhaParcela::ComBaixas,
                     [&](Transaction& tx, const Parcela& p) {
                         // Removes all flagged lines of the instalment, however many partial
                         // settlements wrote them. The gross line has no flag and stays, so the
                         // amount is open again, and clearing DATA_PAG afterwards makes the
                         // instalment eligible for a new settlement.
                         Query d(tx, "DELETE FROM MOV_CONTABIL WHERE TITULO_MOV_ID = :ID AND FLAG_BAIXA = 'S'");
                         d.set("ID", Value{p.id});
                         d.execute();
                         dataPagamento(tx, p.id, Value{});
                     });
}

// ---------------------------------------------------------------- bank remittance and return

bool TfSMTitulos::Remessa(int AEmp_Cod, int ATitulo_Id, int ACarteira_Id, std::string ANossoNumero)
{
    // The number is stored in its normalised form because BaixaRetorno normalises the bank's
    // number in the same way and searches for an exact match.
    const std::string numero = NossoNumeroNormalizado(ANossoNumero);
    if (numero.empty())
        throw ErroRequisicao("Nosso número não informado.");
    Transaction& tx = FDTransaction();
    if (!localiza(AEmp_Cod, ATitulo_Id))
        return false;
    if (fin::Inteiro(tx, "SELECT COUNT(*) FROM CARTEIRA WHERE CARTEIRA_ID = :CART AND EMPRESAS_ID = :EMP",
                     {{"CART", Value{int64_t{ACarteira_Id}}}, {"EMP", Value{int64_t{AEmp_Cod}}}}) == 0)
        throw ErroRequisicao("A carteira informada não pertence à empresa.");
    // The row is locked before its number is read, so two remittances of the same title cannot
    // both find it unsent.
    Query q(tx, "SELECT NOSSO_NUMERO, CARTEIRA_ID FROM TITULO WHERE TITULO_ID = :ID WITH LOCK");
    q.set("ID", Value{int64_t{ATitulo_Id}});
    Dataset t = q.open();
    const std::string atual = t.field(0).isNull() ? std::string() : t.field(0).asString();
    const int64_t carteira = t.field(1).isNull() ? 0 : t.field(1).asInteger();
    // A title keeps the number the bank knows it by: sent again, it goes with the same one.
    if (!atual.empty() && (atual != numero || carteira != ACarteira_Id))
        throw ErroRequisicao("O título " + std::to_string(ATitulo_Id) + " já foi enviado ao banco com o nosso número " +
                             atual + ".");
    // Sending again with the same number and wallet gets this far and only renews the date. Once
    // these columns are filled, ImpedimentoExclusao refuses to let the title be deleted.
    Query u(tx, "UPDATE TITULO SET NOSSO_NUMERO = :NN, CARTEIRA_ID = :CART, DATA_REMESSA = CURRENT_DATE"
                " WHERE TITULO_ID = :ID");
    u.set("NN", Value{numero});
    u.set("CART", Value{int64_t{ACarteira_Id}});
    u.set("ID", Value{int64_t{ATitulo_Id}});
    u.execute();
    return true;
}

// Books one payment of a bank return and tells by its code whether the title was not found,
// already settled, settled now or settled in part. The order of the steps counts: the title has to
// be known before a repeated payment can be recognised, and that test has to come before an
// instalment is chosen, or a repeat would settle the next open one.
int TfSMTitulos::BaixaRetorno(int AEmp_Cod, int ACobrancaRegistrada_Id, int ACarteira_Id, std::string ANossoNumero,
                              int ATitulo_Id, Date DataLan, int Id_Conta_Baixa, int Id_CentroCustos, Currency ValPago,
                              Currency ValDescontos, Currency ValJuros, Currency ValTarifa, bool AParcial)
{
    exigeValorPositivo(ValPago);
    const std::string numero = NossoNumeroNormalizado(ANossoNumero);
    if (numero.empty())
        return kRetornoNaoEncontrado;
    Transaction& tx = FDTransaction();
    // The title the remittance sent under this number, in the wallet (or the
    // registered billing) the return was read for; never a title found by a
    // number that may be something else.
    fin::Parametros params{{"EMP", Value{int64_t{AEmp_Cod}}},
                           {"NAT", Value{fin::ItemObrigatorio(tx, perfil_.natureza, "Lan_Tipo")}},
                           {"NN", Value{numero}}};
    std::string sql = "SELECT T.TITULO_ID FROM TITULO T WHERE T.EMPRESAS_ID = :EMP AND T.LAN_NAT_ID = :NAT"
                      " AND T.NOSSO_NUMERO = :NN";
    if (ACarteira_Id > 0) {
        sql += " AND T.CARTEIRA_ID = :CART";
        params.emplace_back("CART", Value{int64_t{ACarteira_Id}});
    } else {
        sql += " AND T.CARTEIRA_ID IN (SELECT W.CARTEIRA_ID FROM CARTEIRA W WHERE W.COBRANCA_REGISTRADA_ID = :COB"
               " AND W.EMPRESAS_ID = :EMP)";
        params.emplace_back("COB", Value{int64_t{ACobrancaRegistrada_Id}});
    }
    Query q(tx, sql);
    for (const auto& [nome, valor] : params)
        q.set(nome, valor);
    Dataset achados = q.open();
    // Exactly one title must match. No match and several matches get the same answer, because
    // picking one of several could settle the wrong title.
    if (achados.recordCount() != 1)
        return kRetornoNaoEncontrado;
    const int64_t titulo = achados.field(0).asInteger();
    // The bank echoes the key the remittance wrote: it must be this title's.
    if (ATitulo_Id > 0 && ATitulo_Id != titulo)
        return kRetornoNaoEncontrado;

    // The same payment read again (the same file, or a later file repeating it) is not settled twice.
    const std::string marca = "RETORNO NN " + numero + " " + DataLan.formatBr() + " " + ValPago.format(2, ',');
    const Currency zero;
    // The bank's fee is the company's expense: an entry of the company (its
    // bank-fee account against the money account), never a line of the
    // customer's title; booked once for the payment, whatever became of the title.
    auto tarifa = [&]() -> std::vector<LinhaDeBaixa> {
        // The fee's mark is the payment's mark plus the title's key. The entry has no instalment
        // that would lead back to the title, so this text is what recognises it when the return is
        // read again.
        const std::string marcaTarifa = marca + " TARIFA TITULO " + std::to_string(titulo);
        if (!(ValTarifa > zero) ||
            fin::Inteiro(tx, "SELECT COUNT(*) FROM MOV_CONTABIL WHERE EMPRESAS_ID = :EMP AND TITULO_MOV_ID IS NULL"
                             " AND OBSERVACAO = :MARCA",
                         {{"EMP", Value{int64_t{AEmp_Cod}}}, {"MARCA", Value{marcaTarifa}}}) > 0)
            return {};
        Dataset t = AbreTitulo(AEmp_Cod, titulo);
        // The field parcela stays at 0 and baixa at false, so the fee is stored outside the title,
        // and BaixaExclusao, which deletes by instalment, does not reach it.
        Linha l;
        l.empresa = AEmp_Cod;
        l.data = DataLan;
        l.natureza = fin::ItemObrigatorio(tx, "Valor bruto", "MovContab_NatValor");
        l.lado = fin::ItemObrigatorio(tx, "Débito", "MovContab_TipoLan");
        l.centro = Id_CentroCustos >= 1 ? Id_CentroCustos : 0;
        l.valor = ValTarifa;
        const std::string coluna = perfil_.prefixoContas + "CONTA_TAXAS";
        l.deb = contaEmpresa(tx, AEmp_Cod, coluna);
        l.cred = Id_Conta_Baixa > 0 ? Id_Conta_Baixa : 0;
        l.histVar = historico("VLR TARIFA BANCARIA DOC. ",
                              t.isEmpty() || t.fieldByName("NUMERO_DOCUMENTO").isNull()
                                  ? std::string()
                                  : t.fieldByName("NUMERO_DOCUMENTO").asString(),
                              t.isEmpty() ? std::string() : t.fieldByName("NUMERO_DUPLICATA").asString(),
                              t.isEmpty() ? std::string() : t.fieldByName("CLI_NOME").asString());
        l.observacao = marcaTarifa;
        return {{l, fin::FaltaContaEmpresa(coluna), kFaltaContaBaixa}};
    };
    // The mark is stored in OBSERVACAO of the settlement lines and is made of the bank number, the
    // day and the amount. Two payments that agree in all three count as one. Changing the format
    // of the mark would keep payments already booked from being recognised.
    if (fin::Inteiro(tx, "SELECT COUNT(*) FROM MOV_CONTABIL M JOIN TITULO_MOV TM ON TM.TITULO_MOV_ID = M.TITULO_MOV_ID"
                         " WHERE TM.TITULO_ID = :ID AND M.FLAG_BAIXA = 'S' AND M.OBSERVACAO = :MARCA",
                     {{"ID", Value{titulo}}, {"MARCA", Value{marca}}}) > 0)
        return kRetornoJaBaixado;
    // Zero in place of an instalment asks for the first open one in instalment order, so
    // successive partial payments go to the same instalment until it is closed.
    auto p = abreBaixa(AEmp_Cod, titulo, 0, EscolhaParcela::Aberta);
    if (!p || p->paga) {
        // Settled before (by hand, say): the bank still charged its fee.
        gravaLinhas(tx, AEmp_Cod, tarifa());
        return kRetornoJaBaixado;
    }

    // What the payer paid settles the title, with the discount and the
    // interest the bank reports.
    auto linhas = linhasBaixa(tx, *p, AEmp_Cod, DataLan, Id_Conta_Baixa, Id_CentroCustos,
                              ValPago + (ValDescontos > zero ? ValDescontos : zero) - (ValJuros > zero ? ValJuros : zero),
                              {ValDescontos, zero, zero, zero, ValJuros}, marca);
    // The fee goes into the same gravaLinhas call as the settlement, so an account lacking for the
    // fee refuses the settlement too, and neither is booked without the other.
    for (auto& l : tarifa())
        linhas.push_back(std::move(l));
    gravaLinhas(tx, AEmp_Cod, linhas);
    // Paid in full (the discount counts as paid, the interest as owed) closes the instalment;
    // a partial payment leaves it open for the rest.
    const Currency quitado = ValPago + (ValDescontos > zero ? ValDescontos : zero) - (ValJuros > zero ? ValJuros : zero);
    // The principal is worked back from the money: 970,00 paid with 50,00 discount and 20,00
    // interest settles 970 + 50 - 20 = 1000,00, and linhasBaixa turns the same figure into a money
    // line of 970,00. AParcial keeps the instalment open even when the amount covers the balance.
    if (!AParcial && quitado >= p->restante) {
        dataPagamento(tx, p->id, Value{DataLan});
        return kRetornoBaixado;
    }
    return kRetornoBaixaParcial;
}

// Keeps the digits and drops the leading zeros, so 000123-4 and 1234 are the same number. A text
// without digits, or of zeros only, becomes empty, which Remessa refuses and BaixaRetorno answers
// as not found.
std::string NossoNumeroNormalizado(const std::string& numero)
{
    std::string d = SoNumeros(numero);
    const size_t p = d.find_first_not_of('0');
    return p == std::string::npos ? std::string() : d.substr(p);
}

// ---------------------------------------------------------------- generator

bool TfSMTitulos::GeradorMultiplos(int AEmp_Cod, int Quantidade, int Intervalo, Date DataLan, Date DataVenc,
                                   Currency Valor, int Id_Cli_For, int Id_Conta_Deb, int Id_Conta_Cred,
                                   int Id_Motorista, int Id_Veiculo, int Id_CentroCustos, int Id_HistPadrao,
                                   std::string HistVariavel, std::string Observacao)
{
    // Only the upper limit is tested here. With a quantity of zero or less the loop does not run,
    // and the answer is true with no title created.
    if (Quantidade > kMaximoGerador)
        throw ErroRequisicao("O gerador cria no máximo " + std::to_string(kMaximoGerador) + " títulos de uma vez.");
    Date venc = DataVenc;
    // All the titles in the call's one transaction: a failure leaves none of them.
    Transaction& tx = FDTransaction();
    try {
        for (int i = 1; i <= Quantidade; ++i) {
            // A fresh record on each turn carries nothing over from the title before. No payment
            // date is set, so the titles are created open, each with its gross line alone.
            TituloGerado t;
            t.empresa = AEmp_Cod;
            t.cliente = Id_Cli_For;
            t.centroCusto = Id_CentroCustos;
            t.histPad = Id_HistPadrao;
            t.dataLan = DataLan;
            t.vencimento = venc;
            t.dataLinha = venc;
            // The amount is that of each title, not a total to be shared out: three titles of
            // 100,00 come to 300,00.
            t.valor = Valor;
            t.contaDeb = Id_Conta_Deb;
            t.contaCred = Id_Conta_Cred;
            t.histVar = HistVariavel;
            t.observacao = Observacao;
            t.motorista = Id_Motorista;
            t.veiculo = Id_Veiculo;
            // Numbered in the series as a CT-e's duplicates are: the
            // remittance sends it as the slip's document number.
            t.numeroDuplicata = std::to_string(i) + "/" + std::to_string(Quantidade);
            t.faltaDeb = "a conta de débito dos títulos não foi informada";
            t.faltaCred = "a conta de crédito dos títulos não foi informada";
            GravaTituloGerado(tx, perfil_, t);
            // The date moves on after the title is written, so the first one falls due on DataVenc
            // itself. With an interval of 30, three titles fall due on that day, 30 days later and
            // 60 days later.
            venc = venc.addDays(Intervalo);
        }
    } catch (const ErroRequisicao&) {
        throw;   // refused with its reason (accounts missing); the call rolls back
    } catch (const std::exception& e) {
        LogErro(perfil_.classe + ": " + e.what());
        tx.rollback();
        return false;
    }
    return true;
}

} // namespace trandor::server
