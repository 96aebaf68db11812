// TfDmCadastro: the data module of a declared register (TfDm<Stem>). One
// instance per register lives for the whole run and is shared by its list
// and edit screens and by the lookups of other screens. Single-table
// registers keep the list and the open row in FDMemTable<Stem>; two-table
// registers keep the list in FDMemTableDados and load the open row from the
// server's <Recurso>_Detalhes. Detail tables (addresses, contacts,
// instalments) are linked to FDMemTable<Stem> and travel nested in its row.
#pragma once
#include "client/registers/uDeclCadastro.h"
#include "client/framework/uDmItemsCombo.h"
#include "client/shell/uDmPadrao.h"

#include <map>
#include <memory>

namespace trandor::client {

class TCarregaLista;

class TfDmCadastro : public TfDmPadrao {
public:
    explicit TfDmCadastro(const TDeclCadastro& decl);
    ~TfDmCadastro() override;
    std::string NomeClasse() const override { return "TfDm" + Decl.Stem; }

    const TDeclCadastro& Decl;
    // FDMemTable<Stem>: the open row (and the list in single-table registers).
    std::shared_ptr<Dataset> FDMemTable;
    // The table the list screen shows.
    Dataset& Lista() const { return Decl.DuasTabelas ? *FDMemTableDados : *FDMemTable; }
    // A detail table by its nested name ("Enderecos"); null when the register has none.
    Dataset* Detalhe(const std::string& nome) const;

    // Loads the list; 0 means the working company (registers kept per company).
    // A load of the list screen under way is dropped.
    bool Consultar(int AEmp_Cod = 0);
    // The list as the list screen loads it: its last rows at once (a first
    // page), the whole list read behind them (CarregaLista; AplicaListaCompleta
    // puts it in place). Registers whose list rows hold their details load
    // whole (Consultar). Reports a failure and answers false.
    bool ConsultarAosPoucos(int AEmp_Cod = 0);
    TCarregaLista& CarregaLista();
    // Whether the list holds only its first page yet.
    bool ListaIncompleta() const;
    // Puts the whole list read by ConsultarAosPoucos in place of the first
    // page, with the steps of every load; false when it has not arrived.
    bool AplicaListaCompleta();
    // Two-table registers: loads one row (with its details) into FDMemTable<Stem>.
    bool Consultar_Detalhes(int AID);
    void ConfiguraDetalhes();
    void Incluir() override;
    void Modificar(int AID) override;
    bool Gravar() override;
    bool Excluir(int AID) override;
    void Cancelar() override;
    bool Localiza(int AID) override;
    bool LocalizaF(const std::string& AFieldName, const std::string& ADado) override;
    void LimparDados();
    int Retorna_MaxCodInterno();
    bool CarregaDadosDefault();
    // Deletes a detail row from the detail table; while a stored row is being
    // edited its server delete (<Classe>/<metodo>/<id>/<company>/<owner>, or
    // the declaration's arguments) waits for the save (Gravar).
    bool ExcluirDetalhe(const std::string& nome, const std::string& chave, int id, const std::string& metodo);
    // The key of the row open in FDMemTable<Stem> (0 when none).
    int IdAtual() const;

private:
    void corrigeTipos();
    void aposCarregar();
    std::string urlLista(int AEmp_Cod) const;
    std::unique_ptr<TCarregaLista> carregaLista_;
    std::map<std::string, std::shared_ptr<Dataset>> detalhes_;
};


// A server method's Boolean answer (true or "true"); anything else is false.
bool RespostaBooleana(const nlohmann::json& r);

// The one data module of a register (made on first use).
TfDmCadastro& DmCadastro(const TDeclCadastro& decl);
// The module of a register by its stem, when made; null otherwise.
TfDmCadastro* DmCadastroExistente(const std::string& stem);

} // namespace trandor::client
