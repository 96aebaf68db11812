// TfSMAverbacao: the cargo-insurance endorsements (AVERBACAO): one record per
// document (CT-e, MDF-e or NF-e) reported to the carrier's insurer, with a
// copy of the document's authorised XML, refreshed from the stored XML every
// time a CT-e or MDF-e endorsement is saved, and the insurer's endorsement
// number once the insurer answered. The sending happens in the client.
#pragma once
#include "server/services/uSMCadastro.h"

namespace trandor::server {

class TfSMAverbacao : public TfSMCadastro {
public:
    TfSMAverbacao();
    static const DeclaracaoCadastro& DeclaracaoAverbacao();

    // The register's save answering the record's key (AVERBACAO_ID), as the
    // client's endorsement flow needs it to send the record it has just saved.
    JsonText UpdateAverbacao();
    JsonText AcceptAverbacao(int AIgnorado);
    JsonText Averbacao_Detalhes(int AEmp_Cod, int AAverbacao_Id);
    JsonText Averbacao_Detalhes_XML(int AEmp_Cod, int AAverbacao_Id);
    bool Averbacao_GravaNum_Autorizado(int AEmp_Cod, int AAverbacao_Id, std::string AAverbacao);
    JsonText BuscaXML_Autorizado_CTe(int AEmp_Cod, int ACTeNum_Id);
    JsonText BuscaXML_Autorizado_MDFe(int AEmp_Cod, int AMDFeNum_Id);

protected:
    void AjustaRegistro(platform::dataset::Dataset& linha, const nlohmann::ordered_json& corpo,
                        ModoGravacao modo) override;

private:
    // The authorised XML ("A") of a number-pool row of the company; empty when none.
    std::string ArqXML(const char* tabelaXml, const char* tabelaNum, const char* chaveNum, int64_t empresa,
                       int64_t numId);
    JsonText BuscaXML(const char* tabelaXml, const char* tabelaNum, const char* chaveNum, int64_t empresa, int64_t numId);
};

} // namespace trandor::server
