// TfDmCTeOS: the client's CT-e OS data module (model 67, layout 4.00:
// passenger transport, transport of valuables, excess baggage). It holds
// the CT-e OS list of the selected company and one CT-e OS with its seven
// detail lists, loads and saves them on the server (TfSMCTeOS), deletes
// detail rows, clones, builds the CT-e OS model block by block and emits it
// through the CT-e family's shared flow (number pool TfSMCTeOSNum, emission
// dialog, sign, validate, synchronous send, store, DACTE OS); it cancels a
// CT-e OS with its event, prints and exports the stored XML and e-mails it.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/cte/uDmDocumentoCTe.h"

namespace trandor::client {

class TfDmCTeOS : public TfDmDocumentoCTe {
public:
    TfDmCTeOS();
    ~TfDmCTeOS() override;
    std::string NomeClasse() const override { return "TfDmCTeOS"; }

    // --- tables ---
    std::shared_ptr<Dataset> FDMemTableCTeOS;
    std::shared_ptr<Dataset> FDMemTableCTeOSCompValPrest, FDMemTableCTeOSDuplicata, FDMemTableCTeOSInfDoc,
        FDMemTableCTeOSInfPercurso, FDMemTableCTeOSSeguro, FDMemTableCTeOSObsCont, FDMemTableCTeOSObsFisco;
    std::shared_ptr<Dataset> FDMemTableDACTeOS;   // the stored XML record (FDMemTableXMLGravado)
    // The seven detail tables in their order.
    std::vector<std::shared_ptr<Dataset>> Detalhes() const;

    // --- loading and the record's life cycle ---
    bool ConsultarCTeOS(int AEmp_Cod, int AStatus, int ADataInicial, int ADataFinal,
                        const std::string& Cb_VeiculosAssoc, const std::string& Cb_Motoristas,
                        const std::string& Cb_Tomador);
    bool ConsultarCTeOS_Detalhes(int ACTeOS_Id);
    void ConfiguraDetalhes();
    void LimparDados();

    void Incluir() override;
    void Modificar(int aid) override;
    bool Gravar() override;
    void Cancelar() override;
    bool Excluir(int aid) override;
    bool Localiza(int aid) override;

    bool Excluir_CTeOSCompValPrest(int id);
    bool Excluir_CTeOSDuplicata(int id);
    bool Excluir_CTeOSInfDoc(int id);
    bool Excluir_CTeOSInfPercurso(int id);
    bool Excluir_CTeOSObsCont(int id);
    bool Excluir_CTeOSObsFisco(int id);
    bool Excluir_CTeOSSeguro(int id);

    void ClonarCTeOS(int ACTeOS_Id);

    // --- the model ---
    fisc::cte::Conhecimento* MontarCTeOS();
    bool GerarDadosCTeOS(fisc::cte::Conhecimento& documento);
    bool GerarBlocoIde(fisc::cte::TCTe& cte);
    bool GerarBlocoEmitente(fisc::cte::TCTe& cte);
    bool GerarBlocoTomador(fisc::cte::TCTe& cte);
    bool GerarBlocoValPrestServ(fisc::cte::TCTe& cte);
    bool GerarBlocoValImposto(fisc::cte::TCTe& cte);
    bool GerarBlocoInfCTeNorm(fisc::cte::TCTe& cte);
    bool GerarBlocoInfServico(fisc::cte::TCTe& cte);
    bool GerarBlocoInfDocRef(fisc::cte::TCTe& cte);
    bool GerarBlocoSeguro(fisc::cte::TCTe& cte);
    bool GerarBlocoModalRodoviario(fisc::cte::TCTe& cte);

    // --- emission, cancellation, stored XML, prints, export, e-mail ---
    // `calculoAutomatico`: emitted from the screen with "Cálculo automático" ticked.
    void EmitirCTeOS(int ACTeOS_Id, bool calculoAutomatico = false);
    bool TransmitirCTeOS(fisc::cte::Conhecimento& documento, int ACTeOS_Id);
    void CancelarCTeOS(int ACTeOS_Id);
    bool ImprimeDacteOS(int ACTeOS_Id);
    bool ImprimeEventoCancelamentoOS(int ACTeOS_Id);
    // The list's prints of the stored records (DACTE OS, cancellation event).
    void ImprimeDacteOSGravado(int ACTeOS_Id);
    void ImprimeCancelamentoGravado(int ACTeOS_Id);
    // The XML (and, when the company asks for them, the PDF) of the CT-e OS
    // `ids` into the export folder; `escolhePasta` asks for a folder when
    // the company's is not usable (empty: none chosen). True when the
    // export ran.
    bool ExportaXML(const std::vector<int>& ids,
                    const std::function<std::filesystem::path(const std::filesystem::path& inicio)>& escolhePasta);
    // The folder the last export wrote its XML into.
    const std::filesystem::path& PastaExportacaoXML() const { return pastaXml_; }
    void TransmiteEmail(int ACTeOS_Id, const std::string& assunto);

    // Configures the component for the CT-e OS (PathPdf: the PDF folder).
    bool ConfigFISC_CTeOS(const std::string& PathPdf = "") { return configura(PathPdf, false); }
    bool LoadCertificado_CTeOS() { return carregaCertificado(); }

private:
    std::filesystem::path pastaXml_;
};

extern TfDmCTeOS* fDmCTeOS;

} // namespace trandor::client
