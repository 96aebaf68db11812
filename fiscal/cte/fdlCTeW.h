// TCTeW: writes one CT-e, CT-e OS or GTV-e model (TCTe) as the XML of its
// layout (2.00, 3.00 or 4.00, from infCTe.versao) through the fiscal XML
// generator: computes the access key and Id, writes every group with its
// field checks (problems become alert lines, never exceptions), the
// supplementary QR-code group, the Signature when the options say so, and
// the processed wrapper with protCTe when the model carries a protocol.
// The output is compact unless the generator's IdentarXML is set; the XML
// declaration is the caller's.
#pragma once
#include <string>

#include "fiscal/core/fdlConversao.h"
#include "fiscal/core/fdlGerador.h"
#include "fiscal/cte/fdlCTe.h"

namespace fisc::cte {

// The writer's own options (not the generator's options of the same name).
class TGeradorOpcoes {
public:
    bool NormatizarMunicipios = false;
    TdfeTagAssinatura GerarTagAssinatura = TdfeTagAssinatura::taSomenteSeAssinada;
    std::string PathArquivoMunicipios;
    bool ValidarInscricoes = false;
    bool ValidarListaServicos = false;
};

class TCTeW {
public:
    explicit TCTeW(TCTe& AOwner);
    TCTeW(const TCTeW&) = delete;
    TCTeW& operator=(const TCTeW&) = delete;

    TGerador Gerador;
    TGeradorOpcoes Opcoes;
    int IdCSRT = 0;
    std::string CSRT;

    TCTe& CTe() { return *FCTe; }
    TVersaoCTe VersaoDF() const { return FVersaoDF; }
    const std::string& ChaveCTe() const { return FChaveCTe; }

    // Writes the whole document into Gerador.ArquivoFormatoXML (replacing
    // it); true when the alert list is empty.
    bool GerarXml();

private:
    TCTe* FCTe;
    TVersaoCTe FVersaoDF = TVersaoCTe::ve200;
    std::string FChaveCTe;

    // Values written for an address after the adjustment of city and state.
    struct TEnderecoAjustado {
        int cMun = 0;
        std::string xMun;
        std::string UF;
    };
    TEnderecoAjustado AjustarEnderecoMunicipio(int cMun, const std::string& xMun, const std::string& UF,
                                               int cPais) const;
    TdfeTipoCampo TipoCampoQtdRat() const;
    bool v300ouMais() const { return FVersaoDF != TVersaoCTe::ve200; }
    bool antesDe400() const { return FVersaoDF != TVersaoCTe::ve400; }
    int modelo() const { return FCTe->ide.modelo; }
    std::string DataHoraComFusoUF(const TDataHoraFuso& dt) const;
    void AlertaOcorrencias(int quantidade, int maximo, const std::string& maximoTexto, const char* id,
                           const char* tag, const char* desc);
    void AlertaChave(const std::string& chave, const char* id, const char* tag, const char* desc);
    void CampoIE(const char* id, const std::string& ie, const std::string& uf);
    // A registration the group requires: its digits, or ISENTO as given.
    void CampoIEObrigatoria(const char* id, const std::string& ie, const std::string& uf);
    void CampoCNPJCPFParte(const char* id1, const char* id2, const std::string& cnpjcpf, int& cPais);
    void CampoRNTRC(const char* id, const std::string& rntrc);
    // The fields every address has, from street to state, at the ids from id
    // on; city and state as adjusted in a.
    template <class E>
    void CamposLogradouro(int id, int maxLogradouro, const E& e, const TEnderecoAjustado& a);
    void GrupoEndereco(const char* tagGrupo, int idBase, TEndereco& ender);
    // An address without country (the issuer's, the GTV-e origin and
    // destination): the group at idBase, its fields at the ids that follow.
    void GrupoEnderEmit(const char* tag, int idBase, const TEnderEmit& e);
    bool AbrirParte(const char* tag, int idGrupo, const std::string& CNPJCPF, const std::string& IE,
                    const std::string& xNome, TEndereco& ender);

    void GerarInfCTe();
    void GerarIde();
    void GerarToma3();
    void GerarToma4();
    void GerarInfPercurso();
    void GerarCompl();
    void GerarFluxo();
    void GerarEntrega();
    void GerarObs(const char* tag, int idLista, TObsContCollection& lista, int maxTexto, const char* desc);

    void GerarEmit();
    void GerarTomaOS();
    void GerarRem();
    void GerarExped();
    void GerarReceb();
    void GerarDest();
    void GerarvPrest();
    void GerarComp();
    void GerarImp();
    void GerarICMS();
    void GerarICMSUFFim();
    void GerarInfTribFed();
    bool INSSObrigatorio() const;

    void GerarInfCTeNorm();
    void GerarInfServico();
    void GerarInfDocRef();
    void GerarInfCarga();
    void GerarInfQ();
    void GerarInfDoc();
    void GerarInfNF();
    void GerarInfNFe();
    void GerarInfOutros();
    void GerarUnidades(const TinfUnidCargaCollection& cargas, const TinfUnidTranspNFCollection& transps,
                       int baseCarga, int baseTransp);
    void GerarDocAnt();
    void GerarSeg();
    void GerarVeicNovos();
    void GerarCobr();
    void GerarFat();
    void GerarDup();
    void GerarInfCteSub();
    void GerarInfGlobalizado();
    void GerarInfServVinc();
    void GerarInfGTVe();

    void GerarRodo();
    void GerarOcc();
    void GerarValePed();
    void GerarVeic();
    void GerarLacRodo();
    void GerarMoto();
    void GerarRodoOS();
    void GerarAereo();
    void GerarPeri();
    void GerarAquav();
    void GerarFerrov();
    void GerarFerroEnv();
    void GerarDetVag();
    void GerarDuto();
    void GerarMultimodal();

    void GerarInfCteComp();
    void GerarInfCteAnu();
    void GerarAutXML();
    void GerarInfRespTec();
    void GerarOrigem();
    void GerarDestino();
    void GerarDetGTV();
};

} // namespace fisc::cte
