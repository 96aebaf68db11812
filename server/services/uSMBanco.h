// TfSMBanco: the banks (BANCO) and their agencies (AGENCIA), shared by every
// company. The banks are the register's own rows; the agencies are a second,
// independent list of the same class.
#pragma once
#include "server/services/uSMCadastroGeral.h"

namespace trandor::server {

class TfSMBanco : public TfSMCadastroGeral {
public:
    TfSMBanco();
    static const DeclaracaoCadastro& DeclaracaoBanco();

    // The agencies of the bank, or every agency when ABanco_Id is 0 or less.
    JsonText Agencia(int ABanco_Id);
    JsonText Agencia_Detalhes(int AAgencia_Id);
    void UpdateAgencia();                  // POST: the body is the new agency
    void AcceptAgencia(int AAgencia_Id);   // PUT: the agency named by AGENCIA_ID of the body
    void CancelAgencia(int AAgencia_Id);

private:
    JsonText agencias(const char* condicao, int id);
};

} // namespace trandor::server
