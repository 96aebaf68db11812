// TRetDistDFeInt: the answer retDistDFeInt of the national distribution
// service: status, last and highest NSU, and the delivered items (docZip),
// each a summary, a full document or an event, Base64 of gzip, unpacked here
// and read into typed records. The CT-e engine creates it for "CTe", the
// MDF-e engine for "MDFe".
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/Currency.h"
#include "common/DateTime.h"
#include "fiscal/core/FiscObjectList.h"
#include "fiscal/core/fdlConversao.h"
#include "fiscal/core/fdlLeitor.h"

namespace fisc {

// Largest unpacked docZip accepted; a bigger one is refused, not truncated.
inline constexpr std::size_t kLimiteDocZip = 16u * 1024u * 1024u;

// Base64 text of a gzip (or zlib) stream, unpacked; raises std::runtime_error
// for text that is no Base64, a broken stream or one that unpacks to more
// than limite bytes.
std::string DescompactarDocZip(const std::string& base64, std::size_t limite = kLimiteDocZip);

struct TresDFe {
    std::string chDFe, CNPJCPF, xNome, IE;
    trandor::DateTime dhEmi;
    TdfeTipoNFe tpNF = TdfeTipoNFe::tnEntrada;
    trandor::Currency vNF;
    std::string digVal;
    trandor::DateTime dhRecbto;
    std::string nProt;
    TSituacaoDFe cSitDFe = TSituacaoDFe::snAutorizado;
};

struct TresEvento {
    int cOrgao = 0;
    std::string CNPJCPF, chDFe;
    trandor::DateTime dhEvento;
    TdfeTpEvento tpEvento = TdfeTpEvento::teNaoMapeado;
    int8_t nSeqEvento = 0;
    std::string xEvento;
    trandor::DateTime dhRecbto;
    std::string nProt;
};

struct TDetEventoCTe {
    std::string chCTe;
    TcteModal modal = TcteModal::mdRodoviario;
    trandor::DateTime dhEmi;
    std::string nProt;
    trandor::DateTime dhRecbto;
};

struct TDetEventoEmit {
    std::string CNPJ, IE, xNome;
};

struct TitensAverbadosCollectionItem {
    trandor::DateTime dhEmbarque, dhAverbacao;
    std::string nDue;
    int nItem = 0, nItemDue = 0, qItem = 0, motAlteracao = 0;
};
using TitensAverbadosCollection = TFiscObjectList<TitensAverbadosCollectionItem>;

struct TprocEvento_DetEvento {
    std::string versao, descEvento, nProt, xJust, xCorrecao;
    int tpAutor = 0;
    std::string verAplic;
    TDetEventoCTe CTe;
    TDetEventoEmit emit;
    TitensAverbadosCollection itensAverbados;
};

struct TprocEvento_RetInfEvento {
    std::string Id;
    TdfeTipoAmbiente tpAmb = TdfeTipoAmbiente::taProducao;
    std::string verAplic;
    int cOrgao = 0, cStat = 0;
    std::string xMotivo, chDFe;
    TdfeTpEvento tpEvento = TdfeTpEvento::teNaoMapeado;
    std::string xEvento;
    int nSeqEvento = 0;
    std::string CNPJDest, emailDest;
    int cOrgaoAutor = 0;
    trandor::DateTime dhRegEvento;
    std::string nProt;
};

struct TprocEvento {
    std::string Id;
    int cOrgao = 0;
    TdfeTipoAmbiente tpAmb = TdfeTipoAmbiente::taProducao;
    std::string CNPJ, chDFe;
    trandor::DateTime dhEvento;
    TdfeTpEvento tpEvento = TdfeTpEvento::teNaoMapeado;
    int nSeqEvento = 0;
    std::string verEvento;
    TprocEvento_DetEvento detEvento;
    TprocEvento_RetInfEvento RetinfEvento;
};

struct TdocZipCollectionItem {
    std::string NSU;
    TSchemaDFe schema = TSchemaDFe::schresNFe;
    std::string InfZip;
    TresDFe resDFe;
    TresEvento resEvento;
    TprocEvento procEvento;
    std::string XML;
    std::string NomeArq;
};
using TdocZipCollection = TFiscObjectList<TdocZipCollectionItem>;

class TRetDistDFeInt {
public:
    explicit TRetDistDFeInt(std::string AtpDFe) : tpDFe(std::move(AtpDFe)) {}

    TLeitor Leitor;
    std::string versao;
    TdfeTipoAmbiente tpAmb = TdfeTipoAmbiente::taProducao;
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    trandor::DateTime dhResp;
    std::string ultNSU, maxNSU;
    std::string XML;
    TdocZipCollection docZip;

    // Reads Leitor.Arquivo; false without retDistDFeInt. A failure inside
    // (unknown schema, bad Base64 or stream, bad date) raises
    // std::runtime_error with its message; the items read before it stay.
    bool LerXml();
    bool LerXMLFromFile(const std::string& CaminhoArquivo);

private:
    void LerItem(TdocZipCollectionItem& item, const std::string& xml);
    std::string tpDFe;
};

} // namespace fisc
