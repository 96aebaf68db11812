// TfDmPadrao: the base of every data module of the client (TfDm<Area>). It
// carries the REST request layer (Executar_Requisicao: probe, URL, verb,
// basic authentication, answer loaded into an in-memory dataset), the data
// module's state, the include/modify/delete/save/locate operations that
// each area overrides, and the login-state display of the main window.
//
// A register's data module follows this pattern:
//
//     class TfDmDepartamento : public TfDmPadrao {
//         void Incluir() override {          // empty template of a new row
//             FDMemTableDepartamento->close();
//             Executar_Requisicao("TfSMDepartamento", "Departamento", FDMemTableDepartamento.get(), 0,
//                                 nullptr, roGet_Inclusao, false);
//             DbState = dbsIncluindo; ...
//         }
//         bool Gravar() override { return GravaLinhaAtual("TfSMDepartamento", "Departamento", *tabela); }
//     };
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/DateTime.h"
#include "common/uQuorvelTipos.h"
#include "platform/dataset/Dataset.h"

namespace trandor::client {

using platform::dataset::Dataset;

// The verb and the address of one request of the layer.
struct TRequisicaoRest {
    std::string verbo;     // "GET", "POST", "PUT", "DELETE"
    std::string url;
    bool comCorpo = false; // PUT and POST send the row object
};

// The URL table of the layer. `base` is URLServidor; `empresa` the selected
// company. The key segment is percent-escaped; class and resource are the
// code's own names and go as written.
TRequisicaoRest MontaRequisicao(std::string_view base, std::string_view AServerMethod, std::string_view AColecao,
                                std::string_view ACampo, TRest_Opcoes op, bool TemCodEmp, int empresa);
TRequisicaoRest MontaRequisicao(std::string_view base, std::string_view AServerMethod, std::string_view AColecao,
                                int AID, TRest_Opcoes op, bool TemCodEmp, int empresa);

// The key the server gave a row: the first of CONHECIMENTO_ID,
// CONHECIMENTO_OS_ID, COMP_ENTREGA_ID, MANIFESTO_ID, AVERBACAO_ID found in
// each object of the answer array, the last object winning; 0 otherwise.
int RetornaIdGerado(std::string_view resposta);

// A detail row the user deleted from a stored record while editing it: the
// server method that deletes it and its path arguments. It is called only
// when the record is saved; leaving without saving drops it.
struct TExclusaoPendente {
    std::string classe;                  // "TfSMClientes"
    std::string metodo;                  // "CancelEnderecos"
    std::vector<std::string> argumentos; // id, company, owner, as the method takes them
    int id = 0;                          // the detail row's key (named when the delete fails)
};

// Called when the server refuses the connection's settings (the REST
// account, HTTP 401; its certificate not trusted; the other protocol), after
// the user was told which; the program opens the server-settings form there.
void SetAoRecusarConta(std::function<void()> acao);

class TfDmPadrao {
public:
    TfDmPadrao();
    virtual ~TfDmPadrao();
    TfDmPadrao(const TfDmPadrao&) = delete;
    TfDmPadrao& operator=(const TfDmPadrao&) = delete;

    // The class name the start-up knows the module by ("TfDmPadrao", "TfDmClientes", …).
    virtual std::string NomeClasse() const { return "TfDmPadrao"; }

    bool ModoHomologacao = false;
    int Id_Retorno = 0;
    TDbState DbState = dbsNenhum;
    // The general-purpose table of a data module.
    std::shared_ptr<Dataset> FDMemTableDados;

    bool Logado() const;
    bool Selecionada() const;

    bool TestaServidor(const std::string& AHost, int APort);
    void Limpar_MemTable(Dataset* AMemTable);

    // Overridable operations; the abstract ones throw std::logic_error("Abstract Error").
    virtual bool DesabilitaControles();
    virtual bool HabilitaControles();
    virtual void Cancelar();
    virtual void Carregar();
    virtual void Incluir();
    virtual void Modificar(int AID);
    virtual bool Excluir(int AID);
    virtual bool Gravar();
    virtual bool Localiza(int AID);
    virtual bool LocalizaF(const std::string& AFieldName, const std::string& ADado);
    virtual void ExibeAvisos() {}
    virtual bool DispensaAviso(int Id, DateTime DataLembrete, bool Adiamento) { return false; }

    // The request layer. True: the request completed; false: it failed and
    // the user was told. `ADataset` receives the rows of a read (the layer
    // does not empty it first); `AJsonObject` is the body of PUT and POST.
    bool Executar_Requisicao(const std::string& AServerMethod, const std::string& AColecao, Dataset* ADataset,
                             const std::string& ACampo, const nlohmann::ordered_json* AJsonObject,
                             TRest_Opcoes ARest_Opcoes, bool TemCodEmp);
    bool Executar_Requisicao(const std::string& AServerMethod, const std::string& AColecao, Dataset* ADataset,
                             int AID, const nlohmann::ordered_json* AJsonObject, TRest_Opcoes ARest_Opcoes,
                             bool TemCodEmp);

    // The answer of the last request (status and body), for callers that read more than rows.
    int UltimoStatus = 0;
    std::string UltimaResposta;
    // The last request failed and the user has already been told why: the
    // caller adds no box of its own (FalhaJaAvisada for callers that do not
    // hold the module).
    bool UltimaFalhaAvisada = false;
    // The last request failed on the connection's settings (the account, the
    // server's certificate, the protocol): the user was told which, and the
    // settings were offered.
    bool UltimaRecusaConfiguracao = false;
    // The last save was refused because another user saved the same record
    // since it was opened (HTTP 409); what the user typed is still in the
    // row. RecarregarAposConflito: the user asked for the stored record.
    bool UltimoConflito = false;
    bool RecarregarAposConflito = false;

    bool DB_Incluindo() const { return DbState == dbsIncluindo; }
    bool DB_Editando() const { return DbState == dbsEditando; }
    bool DB_Deletando() const { return DbState == dbsDeletando; }

    // Detail deletes that wait for the save of the record being edited.
    void AgendaExclusao(TExclusaoPendente e);
    // Runs them (the usual save does, after the server took the record); a
    // delete that fails is named to the user and the others still run. True
    // when all went.
    bool ExecutaExclusoesPendentes();
    // Forgets them (leaving without saving, a new include or edit).
    void DescartaExclusoesPendentes() { exclusoes_.clear(); }
    const std::vector<TExclusaoPendente>& ExclusoesPendentes() const { return exclusoes_; }

    // Login state on the main window.
    void Config_fForPrincipal();
    void AbasteceDados();
    void AbasteceDados_Opr();
    void AbasteceDados_Emp();

protected:
    // Tables the module owns (DesabilitaControles/HabilitaControles visit them).
    std::shared_ptr<Dataset> NovaTabela(const std::string& nome);
    const std::vector<std::shared_ptr<Dataset>>& Tabelas() const { return tabelas_; }

    // The usual save of a register: the current row of `tabela` (with its
    // detail rows) by POST while including, PUT while editing, then the
    // pending detail deletes; back to dbsNenhum on success. False in any other state or when the server
    // refused; the row stays as the user left it. The row's version
    // (VERSAO_REGISTRO, as the server gave it) travels with a PUT; a save the
    // server refuses because another user saved the record meanwhile tells
    // the user so and asks whether to reload it (UltimoConflito,
    // RecarregarAposConflito); the screen reloads.
    bool GravaLinhaAtual(const std::string& AServerMethod, const std::string& AColecao, Dataset& tabela);

private:
    bool tratarConflito_ = false;   // the save path answers a 409 itself
    bool executa(const TRequisicaoRest& rq, Dataset* ADataset, const nlohmann::ordered_json* corpo,
                 TRest_Opcoes op, bool lerId);
    std::vector<std::shared_ptr<Dataset>> tabelas_;
    std::vector<TExclusaoPendente> exclusoes_;
};

extern TfDmPadrao* fDmPadrao;

// Whether the last request of the data modules failed and the user has
// already been told why (the server's refusal, an outage): a screen then
// adds no general box of its own for the same failure.
bool FalhaJaAvisada();

} // namespace trandor::client
