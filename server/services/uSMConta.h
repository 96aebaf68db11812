// TfSMConta: the accounts of each company (CONTA), each with its billing
// wallets (CARTEIRA, nested as "Carteira"), each wallet with its ranges of
// bank-slip numbers (FAIXA_NOSSONUMERO, nested as "FaixaNumeracao"). The
// bank-slip features pick accounts, wallets and ranges from here.
#pragma once
#include "server/services/uSMCadastro.h"

namespace trandor::server {

class TfSMConta : public TfSMCadastro {
public:
    TfSMConta();
    static const DeclaracaoCadastro& DeclaracaoConta();

    // The account with its wallets and, in each wallet, its ranges.
    JsonText Conta_Detalhes(int AEmp_Cod, int AConta_Id);
    // POST / PUT of an account with its wallets and ranges; the body names
    // CONTA_ID and EMPRESAS_ID also on insert.
    void UpdateConta();
    void AcceptConta(int AConta_Id);
    // Deletes a wallet (with its ranges) or a range of the company.
    void Cancel_Carteira(int AEmp_Cod, int ACarteira_Id);
    void Cancel_FaixaNumeracao(int AEmp_Cod, int AFaixaNumeracao_Id);
    // Takes the next `AQuantidade` bank-slip numbers of a range of the
    // company and records the last of them as used, under a lock on the
    // range's row: two remittances never get one number. Answers the first
    // number, or 0 when the range is not the company's or has not enough
    // numbers left (nothing is taken then).
    int64_t ReservaNossoNumero(int AEmp_Cod, int AFaixaNumeracao_Id, int AQuantidade);

private:
    void grava(ModoGravacao modo);
    void gravaCarteiras(const nlohmann::ordered_json& lista, int64_t conta, int64_t empresa);
    void gravaFaixas(const nlohmann::ordered_json& lista, int64_t carteira, int64_t empresa);
};

} // namespace trandor::server
