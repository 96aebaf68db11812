// The files of the accounting export for the outside accounting product:
// CWPlanoContas.EXP (account groups "01", accounts "02", standard histories
// "08") and CWLANC.EXP (entries "04"), fixed-width records in the CP-1252
// code page the product reads, CR LF lines; and the spreadsheet variant of
// the chart of accounts (sheets "GRUPOS" and "CONTAS") written as XLSX.
// Built from plain rows so the records are the same whatever loaded them.
#pragma once
#include "common/Currency.h"
#include "common/DateTime.h"

#include <filesystem>
#include <string>
#include <vector>

namespace trandor::client {

struct TGrupoDC {
    int Id = 0;                 // PLANO_GRUPOS_ID
    int IdInterno = 0;          // ID_INTERNO
    std::string Niveis[10];     // NIVEL1 … NIVEL10
    std::string Descricao;
    std::string Mascara;
    std::string NaturezaGrupo;  // NATUREZA_GRUPO, "01 - Ativo" form
};

struct TContaDC {
    int Id = 0;                 // PLANO_CONTAS_ID
    int GrupoId = 0;            // PLANO_GRUPOS_ID
    std::string Estrutura;
    std::string EstruturaM;
    std::string Reduzido;
    std::string Descricao;
    bool Analitica = false;     // CONTA_ANALITICA = "S"
    bool Credito = false;       // nature caption "Crédito"
    std::string NaturezaConta;  // NATUREZA_CONTA text
};

struct THistoricoDC {
    int Id = 0;                 // HIST_PAD_ID
    std::string Historico;
};

struct TLancamentoDC {
    trandor::Date DataLan;
    trandor::Currency Valor;
    int HistPadId = 0;
    std::string HistVar;
    int ContaCredId = 0;        // PLANO_CONTAS_CRED_ID
    int ContaDebId = 0;         // PLANO_CONTAS_DEB_ID
};

// One record each, in UTF-8 (without the line end).
std::string RegistroGrupoDC(const TGrupoDC& g, const std::vector<TContaDC>& contas, const std::string& cnpj);
std::string RegistroContaDC(const TContaDC& c, const std::string& cnpj);
std::string RegistroHistoricoDC(const THistoricoDC& h);
std::string RegistroLancamentoDC(const TLancamentoDC& l, const std::vector<TContaDC>& contas,
                                 const std::vector<THistoricoDC>& historicos);

// The bytes of CWPlanoContas.EXP: groups by id, then accounts by ESTRUTURAM
// (when `plano`), then the histories in their order (when `historicos`).
std::string ArquivoPlanoContasDC(std::vector<TGrupoDC> grupos, std::vector<TContaDC> contas,
                                 const std::vector<THistoricoDC>& historicos, const std::string& cnpj, bool plano,
                                 bool comHistoricos);
// The bytes of CWLANC.EXP: the entries by date.
std::string ArquivoLancamentosDC(std::vector<TLancamentoDC> lancamentos, const std::vector<TContaDC>& contas,
                                 const std::vector<THistoricoDC>& historicos);

// The spreadsheet variant: sheets "GRUPOS" and "CONTAS" with their header rows.
// Throws std::runtime_error when the file cannot be written.
void PlanilhaPlanoContasDC(const std::filesystem::path& arquivo, std::vector<TGrupoDC> grupos,
                           std::vector<TContaDC> contas);
// The rows of each sheet (header first), as the spreadsheet gets them.
std::vector<std::vector<std::string>> LinhasGruposDC(std::vector<TGrupoDC> grupos, const std::vector<TContaDC>& contas);
std::vector<std::vector<std::string>> LinhasContasDC(std::vector<TContaDC> contas);

} // namespace trandor::client
