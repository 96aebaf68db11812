// TfServerMethods: the base of every server class published over REST
// (itself, for the common lookups, and the 55 area classes TfSM<Area>).
//
// One instance serves one call: it is made for the call, takes its own
// attachment from the pool (FDConnection) and its own transaction
// (FDTransaction) when first asked, and is freed after the answer. The
// invoker commits the transaction when the method returns and rolls it back
// when the method throws; the instance never commits on its own, so an
// instance destroyed with its transaction still active rolls it back.
//
// A method that fails throws: the call then answers an HTTP error status
// with the message (400 for ErroRequisicao, 500 otherwise) and the whole
// request is rolled back. Lookups that have a failure value of their own
// (0, false, an empty text) catch and answer it instead.
//
// Methods are registered in RegistroClasses.h (see the top of that header);
// this class's own methods are registered in uServerMethods.cpp, the common
// lookups in uServerMethods_Lookups.cpp.
#pragma once
#include "platform/dataset/Dataset.h"
#include "platform/firebird/Attachment.h"
#include "platform/firebird/ConnectionPool.h"
#include "platform/firebird/FirebirdError.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"
#include "platform/rest/HttpListener.h"
#include "server/core/RegistroClasses.h"
#include "server/core/uGlobaisServidor.h"
#include "server/core/uQuorvelTipos.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace trandor::server {

struct ContextoServidor;

// The REST call as the method sees it (DataSnap's invocation metadata).
struct ChamadaRest {
    // The body; for GET the raw query string: the request's own text (a
    // large upload sits in memory once), or a text of the caller's own.
    const std::string* conteudo = nullptr;
    int status = 200;                                       // a method may set 204
    const platform::rest::HttpRequest* requisicao = nullptr;
    platform::rest::HttpResponse* resposta = nullptr;       // the answer being made (its headers)
    bool somenteLeitura = false;                            // the method only reads: a read-only transaction
};

class TfServerMethods {
public:
    TfServerMethods();
    virtual ~TfServerMethods();
    TfServerMethods(const TfServerMethods&) = delete;
    TfServerMethods& operator=(const TfServerMethods&) = delete;

    // ---- connection and transaction of this call ----
    // The instance's attachment, taken from the pool on first use. Throws
    // when the server has no database.
    platform::firebird::Attachment& FDConnection();
    // The instance's transaction, started when it is not active.
    platform::firebird::Transaction& FDTransaction();
    // True when an attachment could be had.
    bool Conectado();
    // In-process work of another class inside this call (an importer writing
    // through the pool class): `dono`'s attachment and transaction are used
    // instead of this instance's own, so one commit or rollback covers both.
    void UsaTransacaoDe(TfServerMethods& dono) { dono_ = &dono; }
    // End of the call: commit (sucesso) or roll back whatever is active, then
    // give the attachment back. Called by the invoker; a failed commit throws.
    void FinalizaChamada(bool sucesso);

    // ---- the request ----
    void DefineChamada(ChamadaRest* chamada) { chamada_ = chamada; }
    // The request content (POST/PUT body, or GET's raw query string).
    const std::string& ConteudoRequisicao() const;
    // For a method that has made of the content all it needs (an upload
    // turned into the file's bytes): the content's memory goes now instead of
    // after the answer. The content reads empty from then on.
    void LiberaConteudo();
    // The query content's name=value fields, decoded, in the order sent.
    std::vector<std::pair<std::string, std::string>> CamposConteudo() const;
    // When the content is empty: sets the answer to 204 and answers true.
    bool ConteudoVazio();
    // The content parsed as JSON, order of pairs kept (400 when it is not JSON).
    nlohmann::ordered_json ConteudoJSON() const;
    void DefineStatus(int status);
    // A header of the answer (the answer's body keeps its wire form); none
    // outside a REST call.
    void AdicionaCabecalho(std::string nome, std::string valor);

    // ---- routines every area class uses ----
    const DiretoriosServidor& Diretorios() const;
    // Current value of a generator (the name is a program constant); 0 on any failure.
    int64_t ValorGerador(std::string_view nome);
    // The key of a nested detail: the name without a leading "FDMemTable" or "FDQuery".
    static std::string NomeDataSetJSON(std::string_view nomeComponente);
    static std::string NomeDataSetJSON(const platform::dataset::Dataset& ds) { return NomeDataSetJSON(ds.name()); }
    // [{"<chave>":"<valor>"}]
    static JsonText RetornoInteiroJSON(int64_t valor, std::string_view chave);
    static bool ExisteParametro(const platform::firebird::Query* query, std::string_view nome);
    static void OrdenaDataSet(platform::dataset::Dataset* ds, std::string_view campo, bool ascendente, bool substitui);
    static std::string MontaCampoIndice(std::string_view atual, std::string_view campo, bool ascendente);
    // The statement dumps of calls that went well are written only while the
    // server's debug log is on (environment TRANDOR_SERVER_LOG_SQL=1, read at
    // each dump); off by default. A statement that failed is always dumped.
    static bool LogSQLLigado();
    // Writes Temporários/<nome>_<nomeQuery>.sql and .txt ("NAME = value" per
    // parameter; values of secret parameters written as ***) when LogSQLLigado.
    void GravaLogSQL(const platform::firebird::Query& query, std::string_view nome, std::string_view nomeQuery,
                     bool gravaSQL = true, bool gravaParametros = true);
    // The same for a statement the database refused: always written.
    void GravaLogSQL(const platform::firebird::FirebirdError& erro, std::string_view nome, std::string_view nomeQuery,
                     bool gravaSQL = true, bool gravaParametros = true);
    // Debugging dump of a JSON value to Temporários/<nome>.txt, split after
    // each comma, when LogSQLLigado.
    void GravaLogJSON(const nlohmann::ordered_json& objeto, std::string_view nome);
    // Writes the upload array ["104, 105", 2, "a.txt"] into `pasta`; answers
    // the full file name, or "" on any failure (a name with a folder in it included).
    std::string SalvaArquivoJSON(const nlohmann::ordered_json& upload, const std::filesystem::path& pasta);

    // True for parameter or column names whose values are secrets.
    static bool NomeSecreto(std::string_view nome);

    // ---- published methods ----
    std::string EchoString(std::string Value);
    std::string ReverseString(std::string Value);
    std::string HoraServidor();
    std::string IDSessao();

    // Common lookups and identity methods (defined in uServerMethods_Lookups.cpp).
    int Retorna_ItemComboID(std::string _Rotulo, std::string _Grupo);
    int Retorna_MaxCodInterno(std::string _Nome_Tabela, int _ACod_Emp, std::string _Tipo_Cadastro);
    std::string Retorna_ItemComboCaption(int AID_ItemCombo);
    int RetornaAmbiente(int ACodEmp);
    int Retorna_ID(std::string _NomeTabela, std::string _NomeCampo_ID, std::string _NomeCampo,
                   std::string _ValorCampo, int _Num_Emp, int _TipoCadastro_Cliente);
    bool VerificaRegistro(std::string _NomeTabela, std::string _NomeCampo, std::string _ValorCampo, int _Num_Emp,
                          std::string _TipoCadastro_Cliente);
    bool VerificaID(std::string _NomeTabela, std::string _NomeCampo_ID, int _ValorCampo_ID, std::string _NomeCampo,
                    std::string _ValorCampo, int _Num_Emp, std::string _TipoCadastro_Cliente);
    JsonText ItemsCombo(std::string NomeCampo);
    JsonText Paises();
    JsonText UnidadesFederais();
    JsonText Cidades(int AUF_Id);
    JsonText ICMSAliq(int AUF_Id_Origem, int AUF_Id_Destino);
    JsonText CobrancaRegistrada();
    JsonText Carteira(int AEmp_Cod, int ACobrancaRegistrada_Id);
    JsonText FaixaNumeracao(int AEmp_Cod, int ACarteira_Id);
    // Backup and restore of the database (defined in uServerMethods_Backup.cpp).
    // AOutraOrigem: the user chose to restore a backup this server cannot
    // prove it made (no digest, or one that does not match).
    JsonText Backup_Restauracao(std::string AFileName, bool AOutraOrigem = false);
    JsonText Listar_Arq_Backup();
    bool Backup_Geracao(std::string AFilePath);
    std::string Backup_Geracao_Msg();
    bool Backup_FoiGerado();
    // Not published; server code calls them on its own instance (uServerMethods_Lookups.cpp).
    void AtualizaItemsCombo();
    bool AdiaLembrete(TControleFrota tipo, int id, bool adiamento, trandor::DateTime dataLembrete);
    bool CarregaDepartamentos();
    bool CarregaPlanoContas(int AEmp_Cod);

protected:
    // Classes with child datasets apply their details' pending changes here.
    virtual void AplicaAtualizacoesPendentes() {}
    std::shared_ptr<ContextoServidor> Contexto() const { return contexto_; }

private:
    std::shared_ptr<ContextoServidor> contexto_;
    platform::firebird::ConnectionPool::Lease lease_;
    std::unique_ptr<platform::firebird::Transaction> transacao_;
    ChamadaRest* chamada_ = nullptr;
    ChamadaRest semChamada_;
    TfServerMethods* dono_ = nullptr;
};

} // namespace trandor::server
