// TfSMOrdColeta: the collection orders of a company (ORDCOLETA) with their
// invoice lines (ORDCOLETA_DET): list, one order with its lines, insert and
// edit, delete of an order or of one line, and the next order number. The
// pickup and delivery manifests read the same orders and lines through the
// queries published here.
#pragma once
#include "server/services/uSMCadastro.h"

namespace trandor::server {

class TfSMOrdColeta : public TfSMCadastro {
public:
    TfSMOrdColeta();
    static const DeclaracaoCadastro& DeclaracaoOrdColeta();

    // The order rows with their captions, sums and VINCULADO_RC; no WHERE (alias OC).
    static const std::string& SqlOrdens();
    // The line rows with their captions and VINCULADO_RE; no WHERE (alias D).
    static const std::string& SqlLinhas();

    JsonText OrdColeta_Detalhes(int AEmp_Cod, int AOrdColeta_Id);
    void UpdateOrdColeta();
    void AcceptOrdColeta(int AOrdColeta_Id);
    int Retorna_MaxNumeroOrdColeta(int AEmp_Cod);
};

namespace frete {
// The highest NUMERO of the company's rows of `tabela` (a program constant)
// plus 1; 0 when the read fails.
int ProximoNumero(TfServerMethods& sm, const std::string& tabela, int AEmp_Cod, std::string_view modulo);
// Turns the refusal of a repeated order number into a clear message.
[[noreturn]] void ReportaNumeroRepetido(const std::exception& e);
bool NumeroRepetido(const std::exception& e);
} // namespace frete

} // namespace trandor::server
