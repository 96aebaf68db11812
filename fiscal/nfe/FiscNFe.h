// The NF-e (electronic invoice of the goods carried) as the CT-e side needs
// it: the fields a CT-e is built from, read from an `nfeProc` (the invoice
// with its authorisation protocol) or a bare `NFe` of layout 4.00.
//
// The files come from outside: they are parsed with the safe parser of the
// fiscal core (no DTD, no entities, no network; a DOCTYPE refuses the file)
// and a file larger than kTamanhoMaximoNFe is refused before it is read.
// A file that cannot be read is never dropped silently: LoadFromFile answers
// false with the reason, and TNotasFiscais keeps the refused files with
// their reasons.
#pragma once
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/Currency.h"

namespace fisc::nfe {

inline constexpr std::size_t kTamanhoMaximoNFe = 10u * 1024u * 1024u;

struct TEnderecoNFe {
    std::string xLgr, nro, xCpl, xBairro, xMun, UF, CEP, xPais, fone;
    int cMun = 0;
};

// emit or dest: document (CNPJ or CPF as the invoice holds it), names, address.
struct TParteNFe {
    std::string CNPJCPF, IE, xNome, xFant;
    TEnderecoNFe ender;
};

// A product line (det/prod).
struct TProdNFe {
    std::string xProd, uCom;
    trandor::Currency qCom;
};

// A volume of the transport group (transp/vol).
struct TVolNFe {
    trandor::Currency qVol, pesoL, pesoB;
    std::string esp;
};

struct TNFe {
    std::string Id;          // infNFe Id ("NFe" + key)
    std::string versao;      // infNFe versao
    int nNF = 0;
    std::string chNFe;       // key of the authorisation protocol (empty without one)
    std::string dhRecbto;    // the protocol's receipt time as written
    TParteNFe emit, dest;
    bool temRetirada = false, temEntrega = false;
    TEnderecoNFe retirada, entrega;
    std::vector<TProdNFe> det;
    trandor::Currency vNF;
    bool temTransp = false;
    int modFrete = 9;
    trandor::Currency vServ, vBCRet, vICMSRet;
    std::vector<TVolNFe> vol;
    std::string NomeArq;     // the file it came from

    // The access key from the Id: its first "NFe" (any case) removed, trimmed.
    std::string Chave() const;
    // The key the recorded-key test uses: the protocol's, else the Id's.
    std::string ChaveProtocolo() const { return chNFe.empty() ? Chave() : chNFe; }
    // Date part of dhRecbto as "DD/MM/YYYY" (empty when absent or not a date).
    std::string DataRecbto() const;
    // Cargo weight: per volume its pesoL when > 0, else its pesoB when > 0.
    trandor::Currency PesoCarga() const;
};

// Reads one NF-e out of its XML text; raises std::runtime_error with the
// reason when the text is not an NF-e this reader accepts.
TNFe LerNFe(const std::string& xml);

// A file that was not loaded and why.
struct TArquivoRecusado {
    std::filesystem::path arquivo;
    std::string motivo;
};

// The loaded NF-e, in load order, with stable addresses.
class TNotasFiscais {
public:
    TNFe* Add(TNFe nf);
    TNFe* Items(int i) const { return itens_.at(static_cast<std::size_t>(i)).get(); }
    int Count() const { return static_cast<int>(itens_.size()); }
    void Clear();

    // Loads one file; false (with the reason kept in Recusados) when it is
    // too large, unreadable or not an NF-e.
    bool LoadFromFile(const std::filesystem::path& arquivo);
    // Loads every "*.xml" file of the folder (not its sub-folders), in name
    // order; answers how many were loaded.
    int LoadFromFolder(const std::filesystem::path& pasta);

    const std::vector<TArquivoRecusado>& Recusados() const { return recusados_; }

private:
    std::vector<std::unique_ptr<TNFe>> itens_;
    std::vector<TArquivoRecusado> recusados_;
};

} // namespace fisc::nfe
