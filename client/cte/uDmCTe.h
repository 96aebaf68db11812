// TfDmCTe: the client's CT-e data module. It holds the CT-e list of the
// selected company, one CT-e with its seventeen detail groups, the stored
// XML record of a CT-e and the number pool, and it lists, loads, includes,
// edits, saves and deletes CT-e, deletes detail rows and clones documents.
// It builds the CT-e model from the loaded rows block by block, emits it
// (number reserved on the server, emission dialog, sign, validate, send,
// store of the authorised XML, DACTE, e-mail), cancels it with its event
// and e-mails the stored documents.
//
// The fiscal work (certificate, signing, validation, the authority's
// services) runs on a worker thread behind the wait notice; the questions
// and boxes stay on the user-interface thread.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/cte/uDmDocumentoCTe.h"
#include "client/cte/uRegrasFrCTe.h"

namespace trandor::client {

class TfDmCTe : public TfDmDocumentoCTe {
public:
    TfDmCTe();
    ~TfDmCTe() override;
    std::string NomeClasse() const override { return "TfDmCTe"; }

    // --- tables ---
    std::shared_ptr<Dataset> FDMemTableCTe;
    std::shared_ptr<Dataset> FDMemTableCTeQuantCarga, FDMemTableCTeTranspVeic, FDMemTableCTeInfDocNFe,
        FDMemTableCTeInfDocNF, FDMemTableCTeInfDocOutros, FDMemTableCTeDocAnt, FDMemTableCTeDocAntNF,
        FDMemTableCTeDocAntNFe, FDMemTableCTeLocalDifR, FDMemTableCTeLocalDifD, FDMemTableCteObsCont,
        FDMemTableCteObsFisco, FDMemTableCTeCompValPrest, FDMemTableCTeModalRodoviario, FDMemTableCTeOrdemColeta,
        FDMemTableCteFat, FDMemTableCteFatDup;
    std::shared_ptr<Dataset> FDMemTableDACTe;   // the stored XML record (FDMemTableXMLGravado)
    std::shared_ptr<Dataset> FDMemTableCTeNum, FDMemTableCTeXml;

    // --- loading and the record's life cycle ---
    bool ConsultarCTe(int AEmp_Cod, int AStatus, int ADataInicial, int ADataFinal, const std::string& Cb_Remetente,
                      const std::string& Cb_Destinatario, const std::string& Cb_Expedidor,
                      const std::string& Cb_Recebedor, const std::string& Cb_Tomador);
    bool ConsultarCTe_Detalhes(int ACTe_Id);
    bool ConsultarCTeNum(int ACTe_Id);
    void ConfiguraDetalhes();
    void LimparDados();
    void LimparDadosCTeNum();

    void Incluir() override;
    void Modificar(int aid) override;
    bool Gravar() override;
    void Cancelar() override;
    bool Excluir(int aid) override;
    bool Localiza(int aid) override;
    bool LocalizaF(const std::string& AFieldName, const std::string& ADado) override;

    bool Excluir_CTeCompValPrest(int id);
    bool Excluir_CTeDocAnt(int id);
    bool Excluir_CTeDocAntNF(int id);
    bool Excluir_CTeDocAntNFe(int id);
    bool Excluir_CteFatDup(int id);
    bool Excluir_CTeInfDocNF(int id);
    bool Excluir_CTeInfDocNFe(int id);
    bool Excluir_CTeInfDocOutros(int id);
    bool Excluir_CteObsCont(int id);
    bool Excluir_CteObsFisco(int id);
    bool Excluir_CTeOrdemColeta(int id);
    bool Excluir_CTeQuantCarga(int id);
    bool Excluir_CTeTranspVeic(int id);
    bool Excluir_CteFatDupAll();
    // Replaces the invoice's duplicates by new rows (negative keys). Rows the
    // server holds are deleted there with the CT-e's save, so a save that
    // fails loses nothing.
    void SubstituiDuplicatas(const std::vector<TDuplicataGerada>& novas);
    std::vector<int> DuplicatasAExcluir() const;

    void ClonarCTe(int ACTe_Id);
    void ClonarCTe_Anulacao(int ACTe_Id);
    void ClonarCTe_Complementar(int ACTe_Id);
    void ClonarCTe_Substituicao(int ACTe_Id);

    // --- building the model ---
    fisc::cte::Conhecimento* MontarCTe();
    // Refused, with a message naming each key, when a key it carries cannot
    // be what it stands for (ChavesRecusadas).
    bool GerarDadosCTe(fisc::cte::Conhecimento& documento);
    // The keys of the loaded CT-e that cannot be what they stand for, one line each.
    std::vector<std::string> ChavesRecusadas();
    bool GerarBlocoIde(fisc::cte::TCTe& cte);
    bool GerarBlocoInfComplementar(fisc::cte::TCTe& cte);
    bool GerarBlocoEmitente(fisc::cte::TCTe& cte);
    bool GerarBlocoRemetente(fisc::cte::TCTe& cte);
    bool GerarBlocoDestinatario(fisc::cte::TCTe& cte);
    bool GerarBlocoExpedidor(fisc::cte::TCTe& cte);
    bool GerarBlocoRecebedor(fisc::cte::TCTe& cte);
    bool GerarBlocoValPrestServ(fisc::cte::TCTe& cte);
    bool GerarBlocoValImposto(fisc::cte::TCTe& cte);
    bool GerarBlocoInfCteNormal(fisc::cte::TCTe& cte);
    bool GerarBlocoInfCteSubstituicao(fisc::cte::TCTe& cte);
    bool GerarBlocoInfCarga(fisc::cte::TCTe& cte);
    bool GerarBlocoInfDoc(fisc::cte::TCTe& cte);
    bool GerarBlocoDocAnteriores(fisc::cte::TCTe& cte);
    bool GerarBlocoModalRodoviario(fisc::cte::TCTe& cte);
    bool GerarBlocoCobranca(fisc::cte::TCTe& cte);
    bool GerarBlocoSubstituicao(fisc::cte::TCTe& cte);
    bool GerarBlocoInfCteComplemento(fisc::cte::TCTe& cte);
    bool GerarBlocoInfCteAnulacao(fisc::cte::TCTe& cte);

    // --- emission, transmission, cancellation, stored XML, e-mail ---
    // `calculoAutomatico`: emitted from a screen whose "Cálculo automático"
    // is ticked (the ICMS must follow from its base and rate).
    void EmitirCTe(int ACTe_Id, bool calculoAutomatico = false);
    bool TransmitirCTe(fisc::cte::Conhecimento& documento, int ACTe_Id);
    void CancelarCTe(int ACTe_Id);
    bool ImprimeDacte(int ACTe_Id);
    bool ImprimeEventoCancelamento(int ACTe_Id);
    void TransmiteEmail(int ACTe_Id);

    // Configures the component for the selected company (PathPdf: the folder
    // of the PDF files; empty: the company's CT-e folder).
    bool ConfigFISC_CTe(const std::string& PathPdf = "");
    // Loads the company's certificate: an expired one is refused, one that
    // expires within 15 days gives a warning.
    bool LoadCertificado_CTe();

protected:
    void aposAutorizacao(int ACTe_Id) override;
    // The payment form the CT-e was entered with (layouts 3.00 and 4.00 do not carry it).
    void completaImpressao(fisc::cte::Conhecimento& documento, int ACTe_Id) override;
};

extern TfDmCTe* fDmCTe;

} // namespace trandor::client
