#include "server/services/uSMTitulosReceber.h"

#include "platform/firebird/Query.h"
#include "server/db/uLookupsBanco.h"

#include <stdexcept>

namespace trandor::server {

using platform::dataset::Value;
using platform::firebird::Query;
using platform::firebird::Transaction;
namespace db = trandor::serverdb;

namespace {

int64_t item(Transaction& tx, const std::string& caption, const std::string& grupo)
{
    const int64_t id = db::Retorna_ItemComboID(tx, caption, grupo);
    if (id <= 0)
        throw std::runtime_error("Item \"" + caption + "\" não encontrado em \"" + grupo + "\"");
    return id;
}

Value opcional(int64_t id)
{
    return id > 0 ? Value{id} : Value{};
}

int64_t inteiro(Query& q)
{
    Value v = q.scalar();
    auto n = std::get_if<int64_t>(&v);
    return n ? *n : 0;
}

} // namespace

bool IncluiTituloConhecimento(Transaction& tx, const TituloConhecimento& t)
{
    Query existe(tx, "SELECT FIRST 1 TITULO_ID FROM TITULO WHERE EMPRESAS_ID = :EMPRESA AND DUPLICATA_ID = :DUPLICATA");
    existe.set("EMPRESA", Value{t.empresa});
    existe.set("DUPLICATA", Value{t.duplicataId});
    if (inteiro(existe) > 0)
        return false;

    Query titulo(tx, "INSERT INTO TITULO (TITULO_ID, EMPRESAS_ID, DUPLICATA_ID, NUMERO_PEDIDO, NUMERO_DOCUMENTO,"
                     " NUMERO_DUPLICATA, LAN_NAT_ID, CLIENTES_ID, CENTRO_CUSTO_ID)"
                     " VALUES (0, :EMPRESA, :DUPLICATA, :PEDIDO, :NUMERO, :TXT, :NATUREZA, :CLIENTE, :CENTRO)"
                     " RETURNING TITULO_ID");
    titulo.set("EMPRESA", Value{t.empresa});
    titulo.set("DUPLICATA", Value{t.duplicataId});
    titulo.set("PEDIDO", Value{t.pedido});
    titulo.set("NUMERO", Value{t.numero});
    titulo.set("TXT", Value{t.txtDuplicata});
    titulo.set("NATUREZA", Value{item(tx, "A Receber", "Lan_Tipo")});
    titulo.set("CLIENTE", opcional(t.cliente));
    titulo.set("CENTRO", opcional(t.centroCusto));
    titulo.execute();
    const Value tituloId = titulo.returnedValue("TITULO_ID");

    Query parcela(tx, "INSERT INTO TITULO_MOV (TITULO_MOV_ID, TITULO_ID, DATA_LAN, DATA_VENC, DATA_VENC_REAL, INDICE,"
                      " NAT_MOV_ID, TP_DATA_VENC_CONTAB_ID)"
                      " VALUES (0, :TITULO, :HOJE, :VENC, :VENC, 1, :NATMOV, :TPDATA) RETURNING TITULO_MOV_ID");
    parcela.set("TITULO", tituloId);
    parcela.set("HOJE", Value{trandor::Date::today()});
    parcela.set("VENC", Value{t.vencimento});
    parcela.set("NATMOV", Value{item(tx, "Entrada", "Mov_NatMov")});
    parcela.set("TPDATA", Value{item(tx, "Nada a fazer", "TpDataContab")});
    parcela.execute();
    const Value parcelaId = parcela.returnedValue("TITULO_MOV_ID");

    Query contaCliente(tx, "SELECT PLANO_CONTAS_ID FROM CLIENTES WHERE CLIENTES_ID = :ID");
    contaCliente.set("ID", Value{t.cliente});
    Query contaEmpresa(tx, "SELECT CR_CONTA_CTE FROM EMPRESAS WHERE EMPRESAS_ID = :ID");
    contaEmpresa.set("ID", Value{t.empresa});

    Query contabil(tx, "INSERT INTO MOV_CONTABIL (MOV_CONTABIL_ID, EMPRESAS_ID, TITULO_MOV_ID, DATA_LAN, NAT_VALOR_ID,"
                       " CENTRO_CUSTO_ID, VALOR, PLANO_CONTAS_CRED_ID, PLANO_CONTAS_DEB_ID, TIPO_LAN_CONTAB_ID)"
                       " VALUES (0, :EMPRESA, :PARCELA, :VENC, :NATVALOR, :CENTRO, :VALOR, :CRED, :DEB, :TIPOLAN)");
    contabil.set("EMPRESA", Value{t.empresa});
    contabil.set("PARCELA", parcelaId);
    contabil.set("VENC", Value{t.vencimento});
    contabil.set("NATVALOR", Value{item(tx, "Valor bruto", "MovContab_NatValor")});
    contabil.set("CENTRO", opcional(t.centroCusto));
    contabil.set("VALOR", Value{t.valor});
    contabil.set("CRED", opcional(inteiro(contaCliente)));
    contabil.set("DEB", opcional(inteiro(contaEmpresa)));
    contabil.set("TIPOLAN", Value{item(tx, "Débito", "MovContab_TipoLan")});
    contabil.execute();
    return true;
}

bool TfSMTitulosReceber::TitulosReceber_IncluirConhecimentos(int AEmp_Cod, int Id_CTePedido, int Id_CTeNumero,
                                                             int Id_Duplicata, std::string Txt_Duplicata,
                                                             trandor::Date DataVenc_Duplicata,
                                                             trandor::Currency Valor_Duplicata, int Id_Cli_For,
                                                             int Id_CentroCustos)
{
    try {
        IncluiTituloConhecimento(FDTransaction(), {AEmp_Cod, Id_CTePedido, Id_CTeNumero, Id_Duplicata,
                                                   std::move(Txt_Duplicata), DataVenc_Duplicata, Valor_Duplicata,
                                                   Id_Cli_For, Id_CentroCustos});
        return true;
    } catch (const std::exception&) {
        FDTransaction().rollback();
        return false;
    }
}

} // namespace trandor::server
