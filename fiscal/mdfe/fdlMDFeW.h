// TMDFeW: writes one MDF-e model (TMDFe) as the XML of its layout (3.00, or
// 1.00 for old documents, from infMDFe.versao) through the fiscal XML
// generator: computes the access key and Id, writes every group with its
// field checks (problems become alert lines, never exceptions), the
// supplementary QR-code group, the Signature when the options say so, and
// the processed wrapper with protMDFe when the model carries a protocol.
// A date-time read with an offset of its own is written back with it. The
// XML declaration is the caller's.
#pragma once
#include <string>

#include "fiscal/core/fdlConversao.h"
#include "fiscal/core/fdlGerador.h"
#include "fiscal/mdfe/fdlMDFe.h"

namespace fisc::mdfe {

// The alert that refuses an issuer with an alphanumeric CNPJ: the access key
// in the Id of the MDF-e schemas takes digits only.
inline constexpr const char* kEmitenteAlfanumerico =
    "CNPJ alfanumérico do emitente não é aceito pelo leiaute do MDF-e (a chave de acesso do Id só admite dígitos)";

// The writer's own options (not the generator's options of the same name).
class TGeradorOpcoes {
public:
    bool NormatizarMunicipios = false;
    TdfeTagAssinatura GerarTagAssinatura = TdfeTagAssinatura::taSomenteSeAssinada;
    std::string PathArquivoMunicipios;
    bool ValidarInscricoes() const { return false; }
    bool ValidarListaServicos() const { return false; }
};

class TMDFeW {
public:
    explicit TMDFeW(TMDFe& AOwner);
    TMDFeW(const TMDFeW&) = delete;
    TMDFeW& operator=(const TMDFeW&) = delete;

    TGerador Gerador;
    TGeradorOpcoes Opcoes;
    int IdCSRT = 0;
    std::string CSRT;

    TMDFe& MDFe() { return *FMDFe; }
    TVersaoMDFe VersaoDF() const { return FVersaoDF; }
    const std::string& ChaveMDFe() const { return FChaveMDFe; }

    // Writes the whole document into Gerador.ArquivoFormatoXML (replacing
    // it); true when the alert list is empty.
    bool GerarXml();

private:
    TMDFe* FMDFe;
    TVersaoMDFe FVersaoDF = TVersaoMDFe::ve100;
    std::string FChaveMDFe;

    bool v300() const { return FVersaoDF == TVersaoMDFe::ve300; }
    bool versao3ouMais() const { return FMDFe->infMDFe.versao >= 3; }
    // The date-time with the offset it was read with, else the state's.
    std::string DataHoraComFusoUF(const TDataHoraFuso& dt) const;
    // A date-time element: 25 characters with offset in layout 3.00, 19 without in 1.00.
    void CampoDataHora(const char* id, const char* tag, int ocorrencias, const TDataHoraFuso& dt,
                       const char* desc);
    void AlertaOcorrencias(int quantidade, int maximo, const char* id, const char* tag, const char* desc = "");
    void CampoChave(const char* id, const char* tag, const std::string& chave, const char* desc);
    void GrupoProp(const Tprop& prop, const char* idGrupo, const char* id1, const char* id2, const char* idRNTRC,
                   const char* idNome, const char* idIE, const char* idUF, const char* idTpProp);
    void GerarInfUnidTransp(const TinfUnidTranspCTeCollection& lista);
    void GerarPeri(const TPeriCTeCollection& lista, const char* idLimite);
    void GerarLocal(const char* tag, const TinfLocal& local);

    void GerarInfMDFe();
    void GerarIde();
    void GerarInfMunCarrega();
    void GerarInfPercurso();
    void GerarEmit();
    void GerarEnderEmit();
    void GerarInfModal();
    void GerarAereo();
    void GerarAquav();
    void GerarFerrov();

    void GerarRodo();
    void GerarInfCIOT();
    void GerarValePed();
    void GerarInfContratante();
    void GerarInfPag();
    void GerarVeicTracao();
    void GerarVeicReboque();
    void GerarLacRodo();

    void GerarInfDoc();
    void GerarSeg();
    void GerarProdPred();
    void GerarTot();
    void GerarLacres();
    void GerarAutXML();
    void GerarInfAdic();
    void GerarInfRespTec();
};

// The payment groups "infPag" of the road modal, written through g: the
// same groups travel in the payment events of the transport operation
// (doEvento: without indAltoDesemp and without the repetition alerts;
// maximo: how many items are written).
void GerarGruposInfPag(TGerador& g, const TinfPagCollection& lista, bool doEvento = false, int maximo = -1);

} // namespace fisc::mdfe
