/*
 * Writes the receivable of a CT-e duplicate and deals with such receivables once the CT-e is
 * cancelled. IncluiTituloConhecimento fills a TituloGerado and hands it to GravaTituloGerado.
 * titulosDoConhecimento classifies a CT-e's titles for two users that must agree:
 * RemoveTitulosAbertosConhecimento deletes those neither settled nor sent to the bank, and
 * PendenciasTitulosConhecimento words what the others need. The class methods wrap these functions
 * on the instance's own transaction.
 */
#include "server/services/uSMTitulosReceber.h"
#include "server/services/RelogioEmpresa.h"

#include "platform/firebird/Query.h"

#include "common/uFuncoes.h"

#include <vector>

namespace trandor::server {

using platform::dataset::Dataset;
using platform::dataset::Value;
using platform::firebird::Query;
using platform::firebird::Transaction;
namespace fin = financeiro;

bool IncluiTituloConhecimento(Transaction& tx, const TituloConhecimento& t)
{
    // The company and the duplicate's key identify the title, so a repeated request stops here
    // before writing anything.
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
    g.dataLan = AgoraDaEmpresa(tx, t.empresa).date;
    g.vencimento = t.vencimento;
    // No pagamento is set, so the title starts open and has no settlement line.
    g.dataLinha = t.vencimento;
    g.valor = t.valor;
    if (t.cliente > 0)
        g.contaCred = fin::Inteiro(tx, "SELECT PLANO_CONTAS_ID FROM CLIENTES WHERE CLIENTES_ID = :ID AND EMPRESAS_ID = :EMP",
                                   {{"ID", Value{t.cliente}}, {"EMP", Value{t.empresa}}});
    g.contaDeb = fin::Inteiro(tx, "SELECT CR_CONTA_CTE FROM EMPRESAS WHERE EMPRESAS_ID = :ID", {{"ID", Value{t.empresa}}});
    if (g.contaDeb <= 0)
        g.faltaDeb = fin::FaltaContaEmpresa("CR_CONTA_CTE");
    if (g.contaCred <= 0)
        g.faltaCred = fin::FaltaContaContraparte(tx, t.empresa, t.cliente, true);
    GravaTituloGerado(tx, PerfilReceber(), g);
    return true;
}

namespace {

// The CT-e's receivables: key, settled (in part or whole), the slip's number,
// sent to the bank, and whether an instalment is still open.
struct TituloDoConhecimento {
    int64_t id = 0;
    // baixa and aberto can both be true: with two instalments, one paid and one not, the title has
    // a settlement and an open part.
    bool baixa = false, remessa = false, aberto = false;
    std::string nossoNumero;
};

std::vector<TituloDoConhecimento> titulosDoConhecimento(Transaction& tx, int64_t empresa, int64_t cteId)
{
    // Titles are reached through invoice and duplicate: FATURA holds the CT-e's key, DUPLICATA the
    // invoice's, TITULO the duplicate's. A title without DUPLICATA_ID is therefore not found here.
    Query q(tx, "SELECT T.TITULO_ID, FN_TITULO_COM_BAIXA(T.TITULO_ID), T.NOSSO_NUMERO, T.DATA_REMESSA,"
                " (SELECT COUNT(*) FROM TITULO_MOV TM WHERE TM.TITULO_ID = T.TITULO_ID AND TM.DATA_PAG IS NULL)"
                " FROM TITULO T WHERE T.EMPRESAS_ID = :EMP AND T.LAN_NAT_ID = :NAT AND T.DUPLICATA_ID IN"
                " (SELECT D.DUPLICATA_ID FROM DUPLICATA D JOIN FATURA F ON F.FATURA_ID = D.FATURA_ID"
                " WHERE F.CONHECIMENTO_ID = :CTE) ORDER BY T.TITULO_ID");
    q.set("EMP", Value{empresa});
    q.set("NAT", Value{fin::ItemObrigatorio(tx, "A Receber", "Lan_Tipo")});
    q.set("CTE", Value{cteId});
    Dataset ds = q.open();
    std::vector<TituloDoConhecimento> r;
    for (ds.first(); !ds.eof(); ds.next()) {
        TituloDoConhecimento t;
        t.id = ds.field(0).asInteger();
        t.baixa = ds.field(1).asInteger() == 1;
        t.nossoNumero = ds.field(2).isNull() ? std::string() : ds.field(2).asString();
        // Either mark is enough: a slip number without a remittance date, or the reverse, already
        // keeps the title from being deleted.
        t.remessa = !ds.field(2).isNull() || !ds.field(3).isNull();
        t.aberto = ds.field(4).asInteger() > 0;
        r.push_back(std::move(t));
    }
    return r;
}

} // namespace

void RemoveTitulosAbertosConhecimento(Transaction& tx, int64_t empresa, int64_t cteId)
{
    // The list is read in full before the first delete, so the deletes do not disturb an open
    // cursor.
    for (const auto& t : titulosDoConhecimento(tx, empresa, cteId)) {
        if (t.baixa || t.remessa)
            continue;
        // Nothing was received nor sent to the bank: the receivable goes with the CT-e.
        Query d(tx, "DELETE FROM TITULO WHERE TITULO_ID = :ID");
        d.set("ID", Value{t.id});
        d.execute();
    }
}

std::string PendenciasTitulosConhecimento(Transaction& tx, int64_t empresa, int64_t cteId)
{
    std::string aviso;
    for (const auto& t : titulosDoConhecimento(tx, empresa, cteId)) {
        std::vector<std::string> falta;
        if (t.baixa)
            falta.push_back("tem baixa registrada: providencie a devolução do valor recebido ao cliente");
        if (t.remessa && t.aberto)
            falta.push_back("foi enviado ao banco em remessa" +
                            (t.nossoNumero.empty() ? std::string() : " (nosso número " + t.nossoNumero + ")") +
                            ": peça ao banco a baixa do boleto");
        // A settled title already got its refund text above; this case is for paid instalments
        // without a registered settlement. It excludes both earlier cases, so falta never holds
        // more than two entries.
        if (t.remessa && !t.aberto && !t.baixa)
            falta.push_back("foi enviado ao banco em remessa e está pago: providencie a devolução ao cliente");
        if (falta.empty())
            continue;   // open and never sent: it went with the cancellation
        // A partly settled title that went to the bank gets both texts, joined by "; e ", on one
        // line of the list.
        aviso += "\n- " + DescreveTitulo(tx, t.id) + " " + falta[0] + (falta.size() > 1 ? "; e " + falta[1] : "") + ".";
    }
    if (aviso.empty())
        return {};
    return "O CT-e foi cancelado, mas estes títulos a receber continuam no financeiro:" + aviso;
}

std::string TfSMTitulosReceber::TitulosReceber_CTeCancelado(int AEmp_Cod, std::string AChave_Acesso)
{
    Transaction& tx = FDTransaction();
    // The 'C' status is part of the search, so a CT-e that is not cancelled gives no key and the
    // answer is empty. The join also requires the number's company to be the CT-e's issuer.
    const int64_t cte =
        fin::Inteiro(tx, "SELECT FIRST 1 N.CONHECIMENTO_ID FROM CONHECIMENTO_NUM N JOIN CONHECIMENTO C ON"
                         " C.CONHECIMENTO_ID = N.CONHECIMENTO_ID AND C.EMP_EMITENTE_ID = N.EMPRESAS_ID WHERE C.EMP_EMITENTE_ID = :EMP AND N.CHAVE_ACESSO = :CHAVE"
                         " AND N.C_STATUS = 'C' ORDER BY N.CONHECIMENTO_NUM_ID",
                     {{"EMP", Value{int64_t{AEmp_Cod}}}, {"CHAVE", Value{AparaTexto(AChave_Acesso)}}});
    return cte > 0 ? PendenciasTitulosConhecimento(tx, AEmp_Cod, cte) : std::string();
}

bool TfSMTitulosReceber::TitulosReceber_IncluirConhecimentos(int AEmp_Cod, int Id_CTePedido, int Id_CTeNumero,
                                                             int Id_Duplicata, std::string Txt_Duplicata,
                                                             trandor::Date DataVenc_Duplicata,
                                                             trandor::Currency Valor_Duplicata, int Id_Cli_For,
                                                             int Id_CentroCustos)
{
    try {
        // The braces fill TituloConhecimento by position. The first four values are all integers,
        // so swapping two would still compile and store the wrong keys.
        IncluiTituloConhecimento(FDTransaction(), {AEmp_Cod, Id_CTePedido, Id_CTeNumero, Id_Duplicata,
                                                   std::move(Txt_Duplicata), DataVenc_Duplicata, Valor_Duplicata,
                                                   Id_Cli_For, Id_CentroCustos});
        // Also reached when the duplicate already had its title: the false of
        // IncluiTituloConhecimento is dropped, since the title exists either way.
        return true;
    } catch (const std::exception&) {
        FDTransaction().rollback();
        return false;
    }
}

namespace {

const RegistraClasse<TfSMTitulosReceber> classe("TfSMTitulosReceber");
const bool metodos = (RegistraTitulos<TfSMTitulosReceber>(PerfilReceber()), true);
// Registered apart from the shared set because this method belongs to the receivable class alone;
// leitura marks it as a read.
const RegistraMetodos<TfSMTitulosReceber> cancelado("TfSMTitulosReceber", [](auto& m) {
    m.leitura("TitulosReceber_CTeCancelado", &TfSMTitulosReceber::TitulosReceber_CTeCancelado);
});

} // namespace

} // namespace trandor::server
