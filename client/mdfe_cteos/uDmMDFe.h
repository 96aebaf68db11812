// TfDmMDFe: the client's MDF-e data module. It holds the MDF-e list of the
// selected company, one manifest with its twelve detail groups, the number
// row with its stored XML records and the one stored record fetched for a
// print, an event, an e-mail or an export. It lists, loads, includes, edits,
// saves and deletes manifests and their detail rows, builds the MDF-e model
// block by block, emits it (normal and contingency), cancels and closes it
// with their events, prints the DAMDFE and the events, e-mails the stored
// files, imports MDF-e and event XML files and copies manifests.
//
// The fiscal work (certificate, signing, validation, the authority's
// services) runs on a worker thread behind the wait notice; the questions
// and boxes stay on the user-interface thread.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/cte/uExclusoesDetalhe.h"
#include "client/cte/uGravacoesPendentes.h"
#include "client/cte/uDmDocumentoCTe.h"
#include "client/cte/uFontesCTe.h"
#include "client/mdfe_cteos/uFontesMDFe.h"
#include "client/shell/uDmPadrao.h"

namespace fisc::mdfe {
class Manifesto;
class TMDFe;
class TFiscMDFe;
class TFiscMDFeDAMDFEFR;
} // namespace fisc::mdfe

namespace trandor::client {

class TfDmMDFe : public TfDmPadrao {
public:
    TfDmMDFe();
    ~TfDmMDFe() override;
    std::string NomeClasse() const override { return "TfDmMDFe"; }

    // --- tables ---
    std::shared_ptr<Dataset> FDMemTableMDFe;
    std::shared_ptr<Dataset> FDMemTableMDFeInfMunicipiosC, FDMemTableMDFeInfMunicipiosD, FDMemTableMDFeInfDoc,
        FDMemTableMDFeInfPercurso, FDMemTableMDFeSeguro, FDMemTableMDFeModRod, FDMemTableMDFeMotorista,
        FDMemTableMDFeValePedagio, FDMemTableMDFeCIOT, FDMemTablePg_Oper_InfPag, FDMemTablePg_Oper_InfPrazo,
        FDMemTablePg_Oper_Comp;
    std::shared_ptr<Dataset> FDMemTableMDFeNum, FDMemTableMDFeXml;
    std::shared_ptr<Dataset> FDMemTableDAMDFe;

    // --- loading and the record's life cycle ---
    bool ConsultarMDFe(int AEmp_Cod, int AStatus, int ADataInicial, int ADataFinal);
    bool ConsultarMDFe_Detalhes(int AMDFe_Id);
    bool ConsultarMDFeNum(int AMDFe_Id);
    void ConfiguraDetalhes();
    void ConfiguraDetalhesNum();
    void LimparDados();
    void LimparDadosMDFeNum();

    void Incluir() override;
    void Modificar(int aid) override;
    bool Gravar() override;
    void Cancelar() override;
    bool Excluir(int aid) override;
    bool Localiza(int aid) override;
    bool LocalizaF(const std::string& AFieldName, const std::string& ADado) override;

    bool Excluir_MDFeInfMunicipiosC(int id);
    bool Excluir_MDFeInfMunicipiosD(int id);
    bool Excluir_MDFeInfDoc(int id);
    bool Excluir_MDFeInfPercurso(int id);
    bool Excluir_MDFeSeguro(int id);
    bool Excluir_MDFeMotorista(int id);
    bool Excluir_MDFeValePedagio(int id);
    bool Excluir_MDFeCIOT(int id);
    bool Excluir_Pg_Oper_InfPag(int id);
    bool Excluir_Pg_Oper_InfPrazo(int id);
    bool Excluir_Pg_Oper_Comp(int id);
    bool Excluir_MDFeModRod(int) { return true; }

    bool VerificaUltimaNum();
    bool GravaNum_Disponivel(int ANumero);

    // --- building the model ---
    fisc::mdfe::TFiscMDFe& FiscMDFe() { return *fiscMDFe_; }
    fisc::mdfe::TFiscMDFeDAMDFEFR& DAMDFE() { return *damdfe_; }
    // The lookups of the builders (the server's unless a test sets others; not owned).
    void SetFontes(TFontesCTe* fontes, TFontesMDFe* fontesMDFe)
    {
        fontes_ = fontes;
        fontesMDFe_ = fontesMDFe;
    }
    TFontesCTe& Fontes();
    TFontesMDFe& FontesMDFe();

    fisc::mdfe::Manifesto* MontarMDFe();
    bool GerarDadosMDFe(fisc::mdfe::Manifesto& documento);
    bool GerarBlocoIde(fisc::mdfe::TMDFe& mdfe);
    bool GerarBlocoEmitente(fisc::mdfe::TMDFe& mdfe);
    bool GerarBlocoModalRodoviario(fisc::mdfe::TMDFe& mdfe);
    bool GerarBlocoInfDoc(fisc::mdfe::TMDFe& mdfe);
    bool GerarBlocoSeguro(fisc::mdfe::TMDFe& mdfe);
    bool GerarBlocoTotalizadores(fisc::mdfe::TMDFe& mdfe);
    // Counts of the document keys of the last assembled manifest.
    int QuantCTe = 0, QuantNFe = 0, QuantMDFe = 0;

    // --- emission ---
    void EmitirMDFe(int AMDFe_Id);
    bool TransmitirMDFe(fisc::mdfe::Manifesto& documento, int AMDFe_Id);
    bool TransmitirMDFeContingencia(int AMDFe_Id);

    // --- stored records, events, prints, e-mail, import, copy ---
    // Loads the stored record (authorised, or the contingency one) into FDMemTableDAMDFe.
    bool ImprimeDamdfe(int AMDFe_Id, bool bModoContingencia = false);
    bool ImprimeEventoCancelamento(int AMDFe_Id);
    bool ImprimeEventoEncerramento(int AMDFe_Id);
    bool CancelarMDFe(int AMDFe_Id);
    bool EncerrarMDFe(int AMDFe_Id);
    void TransmiteEmail(int AMDFe_Id);
    void ImportarMDFe();
    bool LerXmlMDFe();
    void SalvarRegistrosMDFe();
    void ClonarMDFe(int AMDFe_Id);
    // The list's prints of the stored records: the DAMDFE (the contingency
    // record for a "P" manifest) and the event of a cancelled ("C") or
    // closed ("E") one.
    void ImprimeDAMDFeGravado(int AMDFe_Id, bool contingencia);
    void ImprimeEventoGravado(int AMDFe_Id, const std::string& letra);
    // Writes the stored XML of the manifests (number_key.xml) and of their
    // cancellations and closings (under Cancelamentos and Encerramentos) into
    // pastaXml, with their prints in pastaPdf when it is given; true when a
    // file was written.
    bool ExportaXML(const std::vector<int>& ids, const std::filesystem::path& pastaXml,
                    const std::filesystem::path& pastaPdf);
    void SalvarEventos() {}
    void GravarCTeNum() {}
    // The files the import reads (the file dialog in the program; tests set another).
    std::function<std::vector<std::string>(const std::filesystem::path& pastaInicial)> EscolheArquivosXML;
    // Pairs of event id and the event file's text, filled by the import.
    std::vector<std::pair<std::string, std::string>> aXmlEveImp;

    // Configures the component for the selected company (PathPdf: the folder
    // of the PDF files; empty: the company's MDF-e folder).
    bool ConfigFISC_MDFe(const std::string& PathPdf = "");
    // The company's certificate: an expired one is refused, one that expires
    // within 15 days gives a warning.
    bool LoadCertificado_MDFe();
    // Where the component's settings come from (the program reads the
    // company's; tests point it at the test certificate and CA).
    std::function<bool(TConfigFiscCTe&)> LeConfigFiscal;

    // A state stored at the authority whose store on the server failed, kept
    // on disk to be stored again (RepeteGravacaoPendente).
    std::vector<TGravacoesPendentes::TGravacao> GravacoesPendentes() const { return pendentes_.Itens(); }
    bool RepeteGravacaoPendente();
    // "Consultar" of the list, for a manifest whose number is in use ("U"):
    // the authority is asked by the key it was sent with. Authorised (100,
    // 150): stored as such (DAMDFE, e-mail); denied: kept as denied ("G");
    // not on file: the number goes back to the pool; anything else keeps it
    // reserved. The box says what was found.
    void ConsultaSefaz(int AMDFe_Id);

    // Writes the text (with its XML declaration) to "temp.xml" in the program folder.
    void SalvaXMLTemp(const std::string& xml);
    // The local copies of the authorised manifests and of their events.
    std::filesystem::path PastaManifestos() const;
    // The e-mail's working folders go under "XML/Temp" in the program folder.
    std::filesystem::path PastaTempEmail() const;

private:
    // Takes the row (with its own detail rows) out of its table; a stored
    // row of the manifest being edited is deleted on the server with the
    // next save (`exclusoes_`). `metodo`: "Cancel_<group>".
    bool excluiDetalhe(const std::string& metodo, Dataset& tabela, const std::string& chave, int id);
    TExclusoesDetalhe exclusoes_;
    bool buscaXML(const std::string& recurso, int AMDFe_Id);
    bool gravaXMLServidor(const std::string& metodo, int AMDFe_Id, const std::vector<std::string>& args,
                          const std::string& oque);
    bool poeDisp(int AMDFe_Id);
    void guardaXMLLocal(const std::filesystem::path& pasta, const std::string& nome, const std::string& xml);
    std::filesystem::path pastaDocumento(const fisc::mdfe::TMDFe& m);
    std::filesystem::path pastaEventos(fisc::TdfeTpEvento tipo);
    bool armazenaConsultado(fisc::mdfe::Manifesto& documento, int AMDFe_Id, const std::string& chave,
                            const std::string& metodo, const std::string& info);
    void armazenaDenegado(fisc::mdfe::Manifesto& documento, int AMDFe_Id, const std::string& metodo, int cStat,
                          const std::string& motivo, const std::string& protocolo);
    void armazenaDuplicado(int AMDFe_Id, const std::string& chavePropria, const std::string& motivo);
    bool trataRecusa(fisc::mdfe::Manifesto& documento, int AMDFe_Id, const std::string& metodo, bool porConsulta);
    void ofereceEmail(int AMDFe_Id);
    void imprimeDocumentos();
    bool envia(fisc::mdfe::Manifesto& documento, bool sincrono, std::string& erroEnvio, bool& porConsulta,
               bool& enviado);
    bool consultaAposFalha(fisc::mdfe::Manifesto& documento, int AMDFe_Id, const std::string& chave,
                           const std::string& metodo, const std::string& erroEnvio, bool jaConsultado);
    bool evento(int AMDFe_Id, bool encerramento);
    std::optional<std::string> legenda(Dataset& ds, const char* campo, bool caption = false);

    std::unique_ptr<fisc::mdfe::TFiscMDFe> fiscMDFe_;
    std::unique_ptr<fisc::mdfe::TFiscMDFeDAMDFEFR> damdfe_;
    std::unique_ptr<TFontesCTe> fontesServidor_;
    std::unique_ptr<TFontesMDFe> fontesMDFeServidor_;
    TFontesCTe* fontes_ = nullptr;
    TFontesMDFe* fontesMDFe_ = nullptr;
    TGravacoesPendentes pendentes_;
    // The authority may have used the number of the emission under way.
    bool numeroUsado_ = false;
};

extern TfDmMDFe* fDmMDFe;

// Deletes the current row of a table with the rows of its detail tables
// (and theirs) that hang under it.
void ExcluiLinhaComDetalhes(Dataset& tabela);

} // namespace trandor::client
