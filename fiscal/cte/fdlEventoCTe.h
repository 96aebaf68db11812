// The CT-e event model: one event (TInfEvento) with its details
// (TDetEvento: one set of fields serves every event type, plus the lists of
// correction items, cash-transport guides and delivered NF-e keys), and the
// authority's answer for one event (TRetInfEvento). The request writer
// (TEventoCTe) and the answer reader (TRetEventoCTe) fill and read them.
#pragma once
#include <cstdint>
#include <string>

#include "common/Currency.h"
#include "common/DateTime.h"
#include "fiscal/core/FiscDataHoraFuso.h"
#include "fiscal/core/fdlConversao.h"
#include "fiscal/cte/fdlCTeColecao.h"
#include "fiscal/cte/fdlConversaoCTe.h"

namespace fisc::cte {

// One corrected field of a correction letter.
struct TInfCorrecaoCollectionItem {
    std::string grupoAlterado;
    std::string campoAlterado;
    std::string valorAlterado;
    int nroItemAlterado = 0;  // occurrence of a repeated group; 0 = none
};
using TInfCorrecaoCollection = TFiscObjectList<TInfCorrecaoCollectionItem>;

// One delivered NF-e of a proof of delivery or failed delivery.
struct TInfEntregaCollectionItem {
    std::string chNFe;
};
using TInfEntregaCollection = TFiscObjectList<TInfEntregaCollectionItem>;

// One species of a guide (not the GTV-e document's TinfEspecieCollectionItem).
struct TInfEspecieCollectionItem {
    TEspecie tpEspecie = TEspecie::teNumerario;
    trandor::Currency vEspecie;
};
using TInfEspecieCollection = TFiscObjectList<TInfEspecieCollectionItem>;

struct TInfRemDest {
    std::string CNPJCPF, IE, UF, xNome;
};

// One cash-transport guide of a GTV event.
struct TInfGTVCollectionItem {
    std::string nDoc, id, serie, subserie;
    trandor::DateTime dEmi;
    int nDV = 0;
    trandor::Currency qCarga;
    TInfEspecieCollection infEspecie;
    TInfRemDest rem;
    TInfRemDest dest;
    std::string placa, UF, RNTRC;
};
using TInfGTVCollection = TFiscObjectList<TInfGTVCollectionItem>;

// The fixed condition-of-use text of a correction letter.
extern const char* const kCondicaoUsoCCeCTe;

class TDetEvento {
public:
    TDetEvento() = default;
    TDetEvento(const TDetEvento&) = delete;
    TDetEvento& operator=(const TDetEvento&) = delete;

    std::string descEvento;
    std::string nProt;
    std::string xJust;
    std::string xOBS;
    trandor::Currency vICMS, vICMSST, vTPrest, vCarga;
    TcteTomador toma = TcteTomador::tmRemetente;
    std::string UF;
    std::string CNPJCPF;
    std::string IE;
    TcteModal modal = TcteModal::mdRodoviario;
    std::string UFIni, UFFim;
    TcteTipoCTe tpCTe = TcteTipoCTe::tcNormal;
    trandor::DateTime dhEmi;
    std::string xRegistro;
    std::string nDoc;
    TInfCorrecaoCollection infCorrecao;
    TInfGTVCollection infGTV;
    trandor::DateTime dhEntrega;
    std::string xNome;
    double latitude = 0;
    double longitude = 0;
    std::string hashEntrega;
    trandor::DateTime dhHashEntrega;
    TInfEntregaCollection infEntrega;
    std::string nProtCE;
    trandor::DateTime dhTentativaEntrega;
    int nTentativa = 0;
    TtpMotivo tpMotivo = TtpMotivo::tmNaoEncontrado;
    std::string xJustMotivo;
    std::string hashTentativaEntrega;
    trandor::DateTime dhHashTentativaEntrega;
    std::string nProtIE;
    // The MDF-e that an "MDF-e Autorizado" or "MDF-e Cancelado" event of
    // the authority names (its access key).
    std::string chMDFe;

    // Any value stores the fixed condition-of-use text; empty until assigned.
    const std::string& xCondUso() const { return FxCondUso; }
    void SetxCondUso(const std::string& /*ignorado*/) { FxCondUso = kCondicaoUsoCCeCTe; }

    // Copies of the lists' items.
    void AssignInfCorrecao(const TInfCorrecaoCollection& de);
    void AssignInfGTV(const TInfGTVCollection& de);
    void AssignInfEntrega(const TInfEntregaCollection& de);
    // Every field and list of `de`.
    void Assign(const TDetEvento& de);

private:
    std::string FxCondUso;
};

class TInfEvento {
public:
    TInfEvento() = default;
    TInfEvento(const TInfEvento&) = delete;
    TInfEvento& operator=(const TInfEvento&) = delete;

    std::string Id;
    TdfeTipoAmbiente tpAmb = TdfeTipoAmbiente::taProducao;
    std::string CNPJ;
    std::string chCTe;
    TDataHoraFuso dhEvento;   // with the offset it was read with
    TdfeTpEvento tpEvento = TdfeTpEvento::teNaoMapeado;
    int nSeqEvento = 0;
    std::string versaoEvento;
    TDetEvento detEvento;

    // The receiving authority: for an EPEC the authorising state of the
    // key's state (35 or 43; 0 for an unknown state), ignoring what was set;
    // for any other event the value set, or the key's state when 0.
    int cOrgao() const;
    void SetcOrgao(int valor) { FcOrgao = valor; }
    int cOrgaoInformado() const { return FcOrgao; }

    // Short description of the type ("Cancelamento"); empty for a type
    // without one.
    std::string DescEvento() const;
    // Six-digit code of the type; empty when it has none.
    std::string TipoEvento() const;
    // Printed title of a type; "Não Definido" for a type without one.
    static std::string DescricaoTipoEvento(TdfeTpEvento tipo);

    void Assign(const TInfEvento& de);

private:
    int FcOrgao = 0;
};

// The authority's answer for one event.
struct TRetInfEvento {
    std::string Id;
    TdfeTipoAmbiente tpAmb = TdfeTipoAmbiente::taProducao;
    std::string verAplic;
    int cOrgao = 0;
    int cStat = 0;
    std::string xMotivo;
    std::string chCTe;
    TdfeTpEvento tpEvento = TdfeTpEvento::teNaoMapeado;
    std::string xEvento;
    int nSeqEvento = 0;
    std::string CNPJDest;
    std::string emailDest;
    TDataHoraFuso dhRegEvento;   // with the offset it was read with
    std::string nProt;
    std::string XML;
    std::string NomeArquivo;
};

struct TRetInfEventoCollectionItem {
    TRetInfEvento RetInfEvento;
};
using TRetInfEventoCollection = TFiscObjectList<TRetInfEventoCollectionItem>;

} // namespace fisc::cte
