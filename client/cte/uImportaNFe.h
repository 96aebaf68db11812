// NF-e import of the CT-e: a folder of NF-e XML files becomes saved, not yet
// emitted CT-e. Each NF-e's emitter becomes the sender and its recipient the
// recipient (both created as clients when the register does not know them),
// its key the CT-e's NF-e row, its volumes (or products) the cargo
// quantities, its freight retention, total and weights the CT-e's values,
// and its freight mode the taker. After the selection dialog
// (uForSelecionaNFe.h) either one CT-e per NF-e, or one CT-e per sender and
// recipient pair with the pair's NF-e summed.
//
// Entry point for the CT-e list's "Ler XML da NF-e": ImportarNfe() (folder
// dialog, then the import); LerXmlNfe(folder) + ImpNfe_IncCte() without it.
//
// Nothing is dropped silently: files that could not be read are listed after
// loading; NF-e whose CT-e the server did not store are counted and listed at
// the end; a key the server could not check counts as possibly used.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/cte/uForSelecionaNFe.h"
#include "common/Currency.h"
#include "fiscal/nfe/FiscNFe.h"
#include "platform/dataset/Dataset.h"

namespace trandor::client {

class TfDmCTe;

class TImportaNFe {
public:
    explicit TImportaNFe(TfDmCTe& dm);
    ~TImportaNFe();

    // The loaded NF-e (the Fisc NF-e component's document list).
    fisc::nfe::TNotasFiscais Notas;
    // Asks for the folder of the XML files; empty when cancelled.
    std::function<std::filesystem::path()> EscolhePasta;

    void ImportarNfe();
    // Loads every "*.xml" of the folder; refused files are shown.
    void LerXmlNfe(const std::filesystem::path& pasta);
    // The driver: selection dialog, then the CT-e.
    void ImpNfe_IncCte();
    // One CT-e for one NF-e; false when it was not stored.
    bool ImpNfe_IncCte(const fisc::nfe::TNFe& nf);
    // The party as a client of the company (created when missing); its id, 0 when neither found nor created.
    int ImpNfe_IncEmit(const fisc::nfe::TParteNFe& emit);
    int ImpNfe_IncDest(const fisc::nfe::TParteNFe& dest);
    void ImpNfe_IncCteInfDoc(const fisc::nfe::TNFe& nf);
    void ImpNfe_QuantCarga(const fisc::nfe::TNFe& nf);

    void ImpNfe_IncCte_PreparaDatasets();
    void ImpNfe_IncCte_Agrupado(const fisc::nfe::TNFe& nf);
    void ImpNfe_IncCte_GravaAgrupado();

    // The server's answer on an NF-e key of the selected company.
    TChaveGravada ExisteChaveGravada(const std::string& chave);

    // Result of the last run: CT-e stored, and what was not imported and why.
    int CTeGravados = 0;
    std::vector<std::string> NaoImportadas;

private:
    struct TCliente;
    struct TGrupo;
    void carregaClientes();
    bool localizaCliente(const std::string& documento, TCliente& c);
    int incluiParte(const fisc::nfe::TParteNFe& p, bool emitente);
    void localDiferente(platform::dataset::Dataset& tabela, const char* origem, const TCliente* cliente,
                        const fisc::nfe::TEnderecoNFe* endereco);
    void tomador(platform::dataset::Dataset& cte, int modFrete, int remetente, int destinatario);
    void mostraResultado();

    TfDmCTe& dm_;
    Currency maxQtdProd_;   // ImpNfe_MaxQtdProd
    // The grouped import's buffer: one CT-e per sender and recipient pair.
    std::vector<TGrupo> grupos_;
    // The company's clients (the register's list, with the principal address).
    std::shared_ptr<platform::dataset::Dataset> clientes_;
};

} // namespace trandor::client
