// TfSMCTe: the CT-e records of the server, a declaration on the
// nested-document engine (uSMDocumento.h). The CONHECIMENTO row and its
// sixteen detail tables travel as one JSON object; the number, key and
// status of a CT-e come from its number-pool row (CONHECIMENTO_NUM) and its
// stored XML from CONHECIMENTO_XML.
//
// Published: the list `CTe` (five party filters by position in the query
// string), `CTe_Detalhes`, POST/PUT/DELETE of `CTe`, the detail deletes
// `Cancel_<Detail>/{id}/{AEmp_Cod}`, `TomadorFoiAlterado`, the four clones,
// the stored XML (`BuscaXML_Autorizado`, `BuscaXML_Cancelado`), the NF-e key
// check `ExisteChaveGravada` and the report data (`Rel_CTe_Detalhamento`,
// `Rel_CTe_Valores`).
#pragma once
#include "server/services/uSMDocumento.h"

#include "common/Currency.h"
#include "common/DateTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace trandor::server {

// What the receivable titles of a CT-e need of it.
struct DadosTitulosCTe {
    int64_t conhecimentoId = 0;
    int64_t numero = 0;
    int64_t tomadorId = 0;
    int64_t centroCustoId = 0;
    struct Duplicata {
        int64_t id = 0;
        trandor::Date vencimento;
        trandor::Currency valor;
    };
    std::vector<Duplicata> duplicatas;   // of the first invoice, in key order
};

class TfSMCTe : public TfSMDocumento {
public:
    TfSMCTe();

    static const DeclaracaoDocumento& DeclaracaoCTe();

    // ---- lists and details ----
    JsonText CTe(int AEmp_Cod, int AStatus, int ADataInicial, int ADataFinal);
    JsonText CTe_Detalhes(int AEmp_Cod, int ACTe_Id);
    bool CTe_Detalhes_TitulosReceber(int AEmp_Cod, int ACTe_Id);
    bool AbreDataSet(int AEmp_Cod);
    // After CTe_Detalhes_TitulosReceber / AbreDataSet (in-process callers).
    platform::dataset::Dataset& DataSetCTe() { return cte_; }

    // ---- saving and deleting ----
    JsonText UpdateCTe();
    JsonText AcceptCTe(int ACTe_Id);
    void CancelCTe(int AEmp_Cod, int ACTe_Id);
    bool TomadorFoiAlterado(int AEmp_Cod, int Tomador, std::string Chave);

    // ---- clones ----
    bool ClonarCTe(int AEmp_Cod, int ACTe_Id);
    bool ClonarCTe_Anulacao(int AEmp_Cod, int ACTe_Id);
    bool ClonarCTe_Complementar(int AEmp_Cod, int ACTe_Id);
    bool ClonarCTe_Substituicao(int AEmp_Cod, int ACTe_Id);

    // ---- stored XML and the NF-e key check ----
    JsonText BuscaXML_Autorizado(int AEmp_Cod, int ACTe_Id);
    JsonText BuscaXML_Cancelado(int AEmp_Cod, int ACTe_Id);
    bool ExisteChaveGravada(int AEmp_Cod, std::string AChaveAcesso);

    // ---- report data ----
    JsonText Rel_CTe_Detalhamento(int AEmp_Cod, int AStatus, int ACNPJ_Nome, int ADataInicial, int ADataFinal);
    JsonText Rel_CTe_Valores(int AEmp_Cod, int AStatus, int ACNPJ_Nome, int ADataInicial, int ADataFinal);
    // The statement of a report (values, or detailed with its groups): the
    // company (:EMPRESA), the status, the period (:DATA_INICIAL,
    // :DATA_FINAL) when `periodo`, and `partes`, the party conditions with
    // their own parameters; `sqlChaves` gets the statement of the reported
    // CT-e's keys.
    static std::string SqlRelatorio(int status, int cnpjNome, bool periodo, bool detalhado, const std::string& partes,
                                    std::string* sqlChaves = nullptr);

    // The CT-e and the duplicates its receivable titles come from; nullopt
    // when the company has no such CT-e.
    static std::optional<DadosTitulosCTe> LeDadosTitulos(platform::firebird::Transaction& tx, int64_t empresa,
                                                         int64_t cteId);

private:
    enum class Clone { Copia, Anulacao, Complemento, Substituto };
    platform::dataset::Dataset AbreCTe_Id(int64_t empresa, int64_t id);
    bool Localiza(int64_t empresa, int64_t id);
    JsonText grava(ModoGravacao modo);
    bool clona(int64_t empresa, int64_t id, Clone tipo);
    JsonText buscaXML(int64_t empresa, int64_t id, const char* letra);
    JsonText relatorio(int64_t empresa, int status, int cnpjNome, int dataIni, int dataFim, bool detalhado);
    int64_t itemObrigatorio(const std::string& caption, const std::string& grupo);

    platform::dataset::Dataset cte_;
};

} // namespace trandor::server
