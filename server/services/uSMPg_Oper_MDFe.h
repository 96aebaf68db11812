// TfSMPg_Oper_MDFe: the payment-of-the-transport-operation events of an
// MDF-e, a declaration on the nested-document engine. An event (PG_OPER_MDFE)
// carries its payment informations (PG_OPER_INFPAG) with their instalments
// (PG_OPER_INFPRAZO) and components (PG_OPER_COMP), and the XML of each
// registration (PG_OPER_MDFE_XML, read only). The manifest keeps its own
// payment group in the same three tables, linked by MANIFESTO_ID.
#pragma once
#include "server/services/uSMDocumento.h"

#include <cstdint>
#include <string>

namespace trandor::server {

// The payment-information group with its instalments and components, linked
// to its owner by `ligacao` ("MANIFESTO_ID" or "PG_OPER_MDFE_ID"); the
// deletes are published apart (CancelaPagamento).
GrupoDocumento GrupoPagamento(const std::string& ligacao);

// Deletes one row of a payment table ("Pg_Oper_InfPag", "Pg_Oper_InfPrazo",
// "Pg_Oper_Comp" by JSON name) when it belongs, through its manifest or its
// event, to the company. Answers whether a row was deleted.
bool CancelaPagamento(platform::firebird::Transaction& tx, const std::string& nome, int64_t id, int64_t empresa);

// Publishes the three payment deletes on a class: GET <name>/{AId}/{AEmp_Cod}.
void RegistraCancelaPagamento(const std::string& classe);

class TfSMPg_Oper_MDFe : public TfSMDocumento {
public:
    TfSMPg_Oper_MDFe();

    static const DeclaracaoDocumento& DeclaracaoPg_Oper();

    JsonText Pg_Oper_MDFe(int AEmp_Cod);
    JsonText Pg_Oper_MDFe_Detalhes(int AEmp_Cod, int APg_Oper_MDFe_Id);
    JsonText UpdatePg_Oper_MDFe();
    JsonText AcceptPg_Oper_MDFe(int APg_Oper_MDFe_Id);
    void CancelPg_Oper_MDFe(int AEmp_Cod, int APg_Oper_MDFe_Id);
    bool Pg_Oper_MDFe_GravaXML_Encerrado(int AEmp_Cod, int APg_Oper_MDFe_Id, std::string A_CStatus,
                                         std::string A_Status, std::string A_Arq_Xml);
    // nSeqEvento of the next payment event of the company's MDF-e of the
    // access key: the highest registered plus one; 0 when it cannot be told.
    int Retorna_NumeroSequencial(int AEmp_Cod, std::string AChave_Acesso);

private:
    bool localiza(int64_t empresa, int64_t id);
    JsonText grava(ModoGravacao modo);
};

} // namespace trandor::server
