#include "server/services/uSMTitulosReceber.h"

#include "platform/firebird/Query.h"

namespace trandor::server {

using platform::dataset::Value;
using platform::firebird::Transaction;
namespace fin = financeiro;

bool IncluiTituloConhecimento(Transaction& tx, const TituloConhecimento& t)
{
    if (fin::Inteiro(tx, "SELECT FIRST 1 TITULO_ID FROM TITULO WHERE EMPRESAS_ID = :EMPRESA AND DUPLICATA_ID = :DUPLICATA",
                     {{"EMPRESA", Value{t.empresa}}, {"DUPLICATA", Value{t.duplicataId}}}) > 0)
        return false;
    TituloGerado g;
    g.empresa = t.empresa;
    g.duplicataId = t.duplicataId;
    g.numeroPedido = t.pedido;
    g.numeroDocumento = t.numero;
    g.numeroDuplicata = t.txtDuplicata;
    g.cliente = t.cliente;
    g.centroCusto = t.centroCusto;
    g.dataLan = trandor::Date::today();
    g.vencimento = t.vencimento;
    g.dataLinha = t.vencimento;
    g.valor = t.valor;
    if (t.cliente > 0)
        g.contaCred = fin::Inteiro(tx, "SELECT PLANO_CONTAS_ID FROM CLIENTES WHERE CLIENTES_ID = :ID AND EMPRESAS_ID = :EMP",
                                   {{"ID", Value{t.cliente}}, {"EMP", Value{t.empresa}}});
    g.contaDeb = fin::Inteiro(tx, "SELECT CR_CONTA_CTE FROM EMPRESAS WHERE EMPRESAS_ID = :ID", {{"ID", Value{t.empresa}}});
    GravaTituloGerado(tx, PerfilReceber(), g);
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

namespace {

const RegistraClasse<TfSMTitulosReceber> classe("TfSMTitulosReceber");
const bool metodos = (RegistraTitulos<TfSMTitulosReceber>(PerfilReceber()), true);

} // namespace

} // namespace trandor::server
