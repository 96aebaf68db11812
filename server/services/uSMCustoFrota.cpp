#include "server/services/uSMCustoFrota.h"

#include "server/services/uSMTitulosPagar.h"


namespace trandor::server {

using platform::dataset::Dataset;
using platform::dataset::Value;
using platform::firebird::Query;
using platform::firebird::Transaction;
using Json = nlohmann::ordered_json;

namespace {

// A body member read as text and converted to an integer; 0 when it is
// absent, null, empty or not a number.
int InteiroOuZero(const Json& corpo, const std::string& chave)
{
    auto it = corpo.find(chave);
    if (it == corpo.end())
        return 0;
    if (it->is_number_integer())
        return static_cast<int>(it->get<int64_t>());
    if (it->is_string()) {
        try {
            size_t fim = 0;
            const std::string s = it->get<std::string>();
            const long v = std::stol(s, &fim);
            return fim == s.size() ? static_cast<int>(v) : 0;
        } catch (const std::exception&) {
            return 0;
        }
    }
    return 0;
}

// The body's DATA_PAG as a day/month/year date; empty (serial 0) when absent,
// null or unreadable.
trandor::Date DataOuVazia(const Json& corpo, const std::string& chave)
{
    auto it = corpo.find(chave);
    if (it != corpo.end() && it->is_string())
        if (auto d = trandor::Date::parseBr(it->get<std::string>()))
            return *d;
    return trandor::Date::fromSerial(0);
}

} // namespace

std::string ColunasLembrete()
{
    return "CAST(X.DATA_LEMBRETE AS DATE) AS DATA_LEMBRETE_D, CAST(X.DATA_LEMBRETE AS TIME) AS DATA_LEMBRETE_T";
}

DeclaracaoCustoFrota CustoFrota(const std::string& area, const std::string& tabela, TControleFrota tipo,
                                const std::string& nomes, const std::string& juncoes)
{
    DeclaracaoCustoFrota f;
    auto& c = f.cadastro;
    c.classe = "TfSM" + area;
    c.area = area;
    c.tabela = tabela;
    c.chave = tabela + "_ID";
    c.alias = "X";
    c.colunaEmpresa = "EMPRESAS_ID";
    c.sqlLista = "SELECT X.*, " + nomes + " FROM " + tabela + " X" + juncoes + " WHERE X.EMPRESAS_ID = :EMPRESAS_ID";
    c.ordem = "X." + c.chave;
    c.temDetalhes = true;
    c.filhos = {FilhoParcelamentos(c.chave)};
    f.tipo = tipo;
    return f;
}

std::string ColunasDoVeiculo(const std::string& alias)
{
    std::string r;
    for (const char* c : {"ID_INTERNO", "PLACA", "DESCRICAO", "RENAVAM", "TARA", "CAPAC_KG", "CAPAC_M3",
                          "CAPAC_KG_MARGEM", "CAPAC_M3_MARGEM", "ALIENACAO_ID", "COMBUSTIVEIS_ID",
                          "NUM_EIXOS_ID", "ESTADOS_ID_LICEN", "ESTADOS_ID_PROP", "ITEMSCOMBO_TIPO_CARR",
                          "ITEMSCOMBO_TIPO_VEIC", "ITEMSCOMBO_TIPO_RODA", "ITEMSCOMBO_TIPO_PROP",
                          "ITEMSCOMBO_TIPO_PROP_VEIC", "RNTRC", "TIPO_PESSOA", "CNPJ", "CPF", "NOME", "NOMEFAN",
                          "INSC_ESTADUAL", "MARCA", "MODELO", "COR", "ANO_FABRIC", "ANO_MODELO", "CHASSI", "CATEGORIA",
                          "CAPACIDADE", "POTENCIA", "CILINDRADA", "TAF_VEICULO", "NREG_ESTADUAL"})
        r += (r.empty() ? "" : ", ") + alias + "." + c;
    return r;
}

DeclaracaoFilho FilhoParcelamentos(const std::string& ligacao)
{
    DeclaracaoFilho f;
    f.nome = "Parcelamentos";
    f.tabela = "VEIC_PARCELAMENTOS";
    f.chave = "VEIC_PARCELAMENTOS_ID";
    f.ligacao = ligacao;
    f.alias = "VP";
    f.sql = "SELECT VP.* FROM VEIC_PARCELAMENTOS VP";
    // The other kinds' link columns never come from a body.
    for (const char* c : {"VEIC_CONSUMO_ID", "VEIC_LICENCIAMENTO_ID", "VEIC_SEGUROS_ID", "PEDAGIO_ID", "VEIC_MULTAS_ID",
                          "VEIC_PNEUS_ID", "VEIC_OLEO_ID", "VEIC_REVISAO_ID", "VEIC_MANUTENCAO_ID"})
        if (ligacao != c)
            f.protegidas.push_back(c);
    f.insereNaoEncontrado = true;
    return f;
}

TfSMCustoFrota::TfSMCustoFrota(const DeclaracaoCustoFrota& declaracao)
    : TfSMCadastro(declaracao.cadastro), frota_(declaracao)
{
}

void TfSMCustoFrota::AjustaRegistro(Dataset& linha, const Json& corpo, ModoGravacao modo)
{
    corpo_ = corpo;
    if (!frota_.copiaCorpo.empty())
        GravaLogJSON(corpo, frota_.copiaCorpo);
    if (modo != ModoGravacao::Edicao)
        return;
    const auto id = InteiroDoCorpo(corpo, Declaracao().chave);
    auto it = corpo.find("Parcelamentos");
    // The instalments the body still names (by key) stay and are changed in
    // place; every other instalment of the cost goes, with its open payable.
    if (id && it != corpo.end())
        RemoveFilhosOmitidos(FDTransaction(), "VEIC_PARCELAMENTOS", "VEIC_PARCELAMENTOS_ID", Declaracao().chave, *id, *it);
}

void TfSMCustoFrota::AposGravar(int64_t id, ModoGravacao)
{
    if (id <= 0 || !corpo_)
        return;
    Transaction& tx = FDTransaction();
    // Instalments belong to the cost's company, whatever their elements said.
    const std::string& ligacao = Declaracao().chave;
    Query emp(tx, "UPDATE VEIC_PARCELAMENTOS SET EMPRESAS_ID = (SELECT EMPRESAS_ID FROM " + Declaracao().tabela +
                      " WHERE " + ligacao + " = :PAI) WHERE " + ligacao + " = :PAI");
    emp.set("PAI", Value{id});
    emp.execute();
    if (frota_.pedagio)
        geraTitulosPedagio(id);
    else
        geraTitulos(id);
}

bool TfSMCustoFrota::preparaTitulo(const char* coluna, int64_t chave)
{
    Transaction& tx = FDTransaction();
    std::string filtro = std::string("T.") + coluna + " = :CHAVE";
    if (std::string(coluna) == "VEIC_PARCELAMENTOS_ID")
        filtro += " AND T.PEDAGIO_DET_ID IS NULL";
    Query pago(tx, "SELECT COUNT(*) FROM TITULO T WHERE " + filtro + " AND FN_TITULO_COM_BAIXA(T.TITULO_ID) = 1");
    pago.set("CHAVE", Value{chave});
    Value n = pago.scalar();
    if (auto v = std::get_if<int64_t>(&n); v && *v > 0)
        return true;
    Query del(tx, "DELETE FROM TITULO T WHERE " + filtro);
    del.set("CHAVE", Value{chave});
    del.execute();
    return false;
}

void TfSMCustoFrota::geraTitulos(int64_t id)
{
    Transaction& tx = FDTransaction();
    const Json& c = *corpo_;
    const int empresa = InteiroOuZero(c, "EMPRESAS_ID");
    Query q(tx, "SELECT VEIC_PARCELAMENTOS_ID, DATA_VENCIMENTO, DATA_PAGAMENTO, VALOR FROM VEIC_PARCELAMENTOS WHERE " +
                    Declaracao().chave + " = :PAI ORDER BY VEIC_PARCELAMENTOS_ID");
    q.set("PAI", Value{id});
    Dataset ds = q.open();
    for (ds.first(); !ds.eof(); ds.next()) {
        const int64_t parcela = ds.fieldByName("VEIC_PARCELAMENTOS_ID").asInteger();
        if (preparaTitulo("VEIC_PARCELAMENTOS_ID", parcela))
            continue;
        IncluiTituloParcelamento(tx, empresa, frota_.tipo, static_cast<int>(parcela),
                                 ds.fieldByName("DATA_VENCIMENTO").asDate(), ds.fieldByName("DATA_PAGAMENTO").asDate(),
                                 ds.fieldByName("VALOR").asCurrency(), DataOuVazia(c, "DATA_PAG"),
                                 InteiroOuZero(c, "CONTA_PAG_ID"), InteiroOuZero(c, "FORNECEDOR_ID"),
                                 frota_.comMotorista ? InteiroOuZero(c, "MOTORISTAS_ID") : 0,
                                 InteiroOuZero(c, "VEICULOSASSOC_ID"), InteiroOuZero(c, "CENTRO_CUSTO_ID"));
    }
}

void TfSMCustoFrota::geraTitulosPedagio(int64_t id)
{
    Transaction& tx = FDTransaction();
    const Json& c = *corpo_;
    const int empresa = InteiroOuZero(c, "EMPRESAS_ID");
    // Every passage is due on the toll's first instalment.
    Query p(tx, "SELECT FIRST 1 VEIC_PARCELAMENTOS_ID, DATA_VENCIMENTO, DATA_PAGAMENTO FROM VEIC_PARCELAMENTOS"
                " WHERE PEDAGIO_ID = :PAI ORDER BY VEIC_PARCELAMENTOS_ID");
    p.set("PAI", Value{id});
    Dataset parc = p.open();
    parc.first();
    const bool temParcela = !parc.isEmpty();
    const int idParcela = temParcela ? static_cast<int>(parc.fieldByName("VEIC_PARCELAMENTOS_ID").asInteger()) : 0;
    const trandor::Date vazia = trandor::Date::fromSerial(0);
    const trandor::Date venc = temParcela ? parc.fieldByName("DATA_VENCIMENTO").asDate() : vazia;
    const trandor::Date pagParcela = temParcela ? parc.fieldByName("DATA_PAGAMENTO").asDate() : vazia;

    Query q(tx, "SELECT PEDAGIO_DET_ID, CLIENTES_ID, VALOR_TOTAL FROM PEDAGIO_DET WHERE PEDAGIO_ID = :PAI"
                " ORDER BY PEDAGIO_DET_ID");
    q.set("PAI", Value{id});
    Dataset ds = q.open();
    for (ds.first(); !ds.eof(); ds.next()) {
        const int64_t linha = ds.fieldByName("PEDAGIO_DET_ID").asInteger();
        if (preparaTitulo("PEDAGIO_DET_ID", linha))
            continue;
        const int64_t titulo = IncluiTituloParcelamento(
            tx, empresa, frota_.tipo, idParcela, venc, pagParcela, ds.fieldByName("VALOR_TOTAL").asCurrency(),
            DataOuVazia(c, "DATA_PAG"), InteiroOuZero(c, "CONTA_PAG_ID"),
            static_cast<int>(ds.fieldByName("CLIENTES_ID").asInteger()), InteiroOuZero(c, "MOTORISTAS_ID"),
            InteiroOuZero(c, "VEICULOSASSOC_ID"), 0);
        Query liga(tx, "UPDATE TITULO SET PEDAGIO_DET_ID = :LINHA WHERE TITULO_ID = :TITULO");
        liga.set("LINHA", Value{linha});
        liga.set("TITULO", Value{titulo});
        liga.execute();
    }
}

void TfSMCustoFrota::Cancel_Parcelamento(int AVeic_Parcelamentos_Id, int AEmp_Cod)
{
    const auto& d = Declaracao();
    Query q(FDTransaction(), "DELETE FROM VEIC_PARCELAMENTOS WHERE VEIC_PARCELAMENTOS_ID = :ID AND " + d.chave +
                                 " IN (SELECT C." + d.chave + " FROM " + d.tabela + " C WHERE C.EMPRESAS_ID = :EMP)");
    ExigeArgumento(AVeic_Parcelamentos_Id, "A parcela");
    ExigeArgumento(AEmp_Cod, "A empresa");
    q.set("ID", Value{int64_t{AVeic_Parcelamentos_Id}});
    q.set("EMP", Value{int64_t{AEmp_Cod}});
    ExigeLinhas(q.execute());
}

void TfSMCustoFrota::Cancel_PedagioDet(int APedagioDet_Id, int AEmp_Cod)
{
    Query q(FDTransaction(), "DELETE FROM PEDAGIO_DET WHERE PEDAGIO_DET_ID = :ID AND PEDAGIO_ID IN"
                             " (SELECT P.PEDAGIO_ID FROM PEDAGIO P WHERE P.EMPRESAS_ID = :EMP)");
    ExigeArgumento(APedagioDet_Id, "O item do pedágio");
    ExigeArgumento(AEmp_Cod, "A empresa");
    q.set("ID", Value{int64_t{APedagioDet_Id}});
    q.set("EMP", Value{int64_t{AEmp_Cod}});
    ExigeLinhas(q.execute());
}

bool TfSMCustoFrota::DispensaAviso(int AId, trandor::DateTime ADataLembrete, bool AAdiamento)
{
    try {
        return AdiaLembrete(frota_.tipo, AId, AAdiamento, ADataLembrete);
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace trandor::server
