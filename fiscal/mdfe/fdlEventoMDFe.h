// The MDF-e event model: one event (TInfEvento) with its details
// (TDetEvento: one set of fields serves every event type, plus the lists of
// included documents and payments of the transport operation), and the
// authority's answer for one event (TRetInfEvento). The request writer
// (TEventoMDFe) and the answer reader (TRetEventoMDFe) fill and read them.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>

#include "common/DateTime.h"
#include "fiscal/core/FiscDataHoraFuso.h"
#include "fiscal/core/FiscObjectList.h"
#include "fiscal/core/fdlConversao.h"
#include "fiscal/core/fdlSignature.h"
#include "fiscal/mdfe/fdlMDFe.h"

namespace fisc::mdfe {

// Errors of the MDF-e event classes.
class EventoException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One document included on the way (inclusion of DF-e).
struct TInfDocCollectionItem {
    int cMunDescarga = 0;
    std::string xMunDescarga;
    std::string chNFe;
};
using TInfDocCollection = TFiscObjectList<TInfDocCollectionItem>;

struct TInfViagens {
    int qtdViagens = 0;
    int nroViagem = 0;
};

struct TDetEvento {
    std::string descEvento;
    std::string nProt;
    trandor::DateTime dtEnc;
    int cUF = 0;
    int cMun = 0;
    std::string xJust;
    std::string xNome;
    std::string CPF;
    int cMunCarrega = 0;
    std::string xMunCarrega;
    TInfDocCollection infDoc;
    TInfViagens infViagens;
    TinfPagCollection infPag;
};

class TInfEvento {
public:
    std::string Id;
    TdfeTipoAmbiente tpAmbiente = TdfeTipoAmbiente::taProducao;
    std::string CNPJCPF;
    std::string Chave;
    TDataHoraFuso DataEvento;
    TdfeTpEvento TpEvento = TdfeTpEvento::teNaoMapeado;
    int nSeqEvento = 0;
    std::string VersaoEvento;
    TDetEvento DetEvento;

    // The value set, or the key's state when it is 0.
    int cOrgao() const;
    void SetcOrgao(int valor) { FcOrgao = valor; }
    // Short description of the type ("Cancelamento"); empty for a type without one.
    std::string DescEvento() const;
    // Six-digit code of the type; empty when it has none.
    std::string TipoEvento() const;
    // Printed title of a type; "Não Definido" for a type without one.
    static std::string DescricaoTipoEvento(TdfeTpEvento tipo);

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
    std::string chMDFe;
    TdfeTpEvento tpEvento = TdfeTpEvento::teNaoMapeado;
    std::string xEvento;
    int nSeqEvento = 0;
    std::string CNPJDest;
    std::string emailDest;
    TDataHoraFuso dhRegEvento;
    std::string nProt;
    std::string XML;
    std::string NomeArquivo;
};

struct TInfEventoCollectionItem {
    TInfEvento InfEvento;
    TRetInfEvento RetInfEvento;
    TSignature signature;
};
using TInfEventoCollection = TFiscObjectList<TInfEventoCollectionItem>;

struct TRetInfEventoCollectionItem {
    TRetInfEvento RetInfEvento;
};
using TRetInfEventoCollection = TFiscObjectList<TRetInfEventoCollectionItem>;

// Copies the payment items (with their components, instalments and bank
// data) of de into para, emptied first.
void CopiarInfPag(const TinfPagCollection& de, TinfPagCollection& para);

} // namespace fisc::mdfe
