// TfSMMovContabil: the accounting entries (MOV_CONTABIL) made by hand, with
// their driver and vehicle links nested as "MovMotoristas" and "MovVeiculos"
// (a declaration on the nested-document engine), and the accounting report
// data over every entry of the company (hand-made, of titles, of closings):
// the ledger lines and per-account sums, the balance sheet, the trial
// balance and the balances of settled titles.
//
// The books take the entries that have both accounts (financeiro::ComContas):
// lines written while the company kept no accounts are not accounting
// entries; MovContabil_SemContas lists them apart, with their titles, for the
// trial balance and the accounting export to show and the clerk to complete.
//
// Balances follow the chart's structure: an account receives the sums of
// every account whose structure begins with its own prefix (PC_RETORNA_CONTA),
// shown as |debits - credits| with "D" (0 or more) or "C".
#pragma once
#include "server/services/uSMDocumento.h"
#include "server/services/uSMFinanceiro.h"

#include <string>

namespace trandor::server {

class TfSMMovContabil : public TfSMDocumento {
public:
    TfSMMovContabil();
    static const DeclaracaoDocumento& DeclaracaoMovContabil();

    JsonText MovContabil(int AEmp_Cod, int ADataInicial, int ADataFinal);
    JsonText MovContabil_Detalhes(int AEmp_Cod, int AMovContabil_Id);
    void AcceptMovContabil(int AMovContabil_Id);
    void UpdateMovContabil();
    void CancelMovContabil(int AEmp_Cod, int AMovContabil_Id);
    // The company's lines of the period (both dates above 0; else all) that
    // lack an account on either side, each with its title (when it is a
    // title's) and the side(s) missing: what the books leave out.
    JsonText MovContabil_SemContas(int AEmp_Cod, int ADataInicial, int ADataFinal);

    // Ledger ("Livro Razão"): query parameters accounts, cost centres.
    JsonText Rel_Fin_LivroRazao(int AEmp_Cod, int ADataInicial, int ADataFinal);
    JsonText Rel_Fin_LivroRazao_SaldoCredAnt(int AEmp_Cod, int ADataInicial, int ADataFinal);
    JsonText Rel_Fin_LivroRazao_SaldoDebAnt(int AEmp_Cod, int ADataInicial, int ADataFinal);
    JsonText Rel_Fin_LivroRazao_SaldoCred(int AEmp_Cod, int ADataInicial, int ADataFinal);
    JsonText Rel_Fin_LivroRazao_SaldoDeb(int AEmp_Cod, int ADataInicial, int ADataFinal);
    void Rel_Fin_LivroRazao_Saldo(int AEmp_Cod, int ADataInicial, int ADataFinal);
    void Rel_Fin_LivroRazao_SaldoAnterior(int AEmp_Cod, int ADataInicial, int ADataFinal);

    // Balance sheet and trial balance: query parameters accounts, cost centres.
    JsonText Rel_Fin_Balanco(int AEmp_Cod, int ADataInicial, int ADataFinal, int ASemSaldo, int ASemEncerramento);
    JsonText Rel_Fin_Balancete(int AEmp_Cod, int ADataInicial, int ADataFinal, int ASemSaldo, int ASemEncerramento);
    // Settled titles: query parameters clients, suppliers, cost centres, histories.
    JsonText Rel_Fin_Saldos(int AEmp_Cod, int ADataInicial, int ADataFinal);

    // The structure prefix of an account of the company ("" when none).
    std::string RetornaEstruturaConta(int64_t empresa, int64_t conta);

private:
    enum class Lado { Credito, Debito };
    enum class Periodo { Anterior, DoPeriodo };
    JsonText saldoLivro(int empresa, int ini, int fim, Lado lado, Periodo periodo, const char* consulta);
    std::string filtroContas(int64_t empresa, const std::vector<int64_t>& contas, const std::string& coluna,
                             financeiro::Parametros& params);
    JsonText grava(ModoGravacao modo);
};

} // namespace trandor::server
