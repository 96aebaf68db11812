/*
 * Turns plain rows of groups, accounts, histories and entries into fixed-width text records or
 * spreadsheet rows. The Registro functions each build one UTF-8 record by joining padded columns;
 * the Arquivo functions sort the rows, collect the records and pass them to Linhas, which converts
 * the code page and ends the lines. The spreadsheet path shares the sorting, but writes cells
 * through libxlsxwriter instead. A column's position depends on the widths before it, so an absent
 * value must still be written as blanks.
 */
#include "client/framework/uRegistrosDC.h"

#include "common/Cp1252.h"
#include "common/Quorvel.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <stdexcept>

namespace trandor::client {

namespace {
// "12.345.678/0001-90" becomes "12345678000190", which fits the 14 columns of the records. The
// cast matters because isdigit is undefined for negative values, which the bytes of accented
// letters may be.
std::string Digitos(const std::string& s)
{
    std::string r;
    for (char c : s)
        if (std::isdigit(static_cast<unsigned char>(c))) r += c;
    return r;
}

std::string L(std::string_view v, int n) { return AlignText(v, n, " ", "L"); }
std::string Branco(int n) { return std::string(static_cast<size_t>(n), ' '); }

// The order of `contas` decides which account is first. The result points into that vector, so it
// must not be changed while the pointer is in use; nullptr means the group has no account.
const TContaDC* PrimeiraConta(const TGrupoDC& g, const std::vector<TContaDC>& contas)
{
    for (const auto& c : contas)
        if (c.GrupoId == g.Id) return &c;
    return nullptr;
}

// An id of zero, or one not found in `contas`, gives five blanks, so the columns after it do not
// shift.
std::string Reduzido(int id, const std::vector<TContaDC>& contas)
{
    if (id > 0)
        for (const auto& c : contas)
            if (c.Id == id) return L(c.Reduzido, 5);
    return Branco(5);
}

std::string Linhas(const std::vector<std::string>& registros)
{
    std::string r;
    for (const auto& x : registros) r += utf8ToCp1252(x) + "\r\n";
    return r;
}

void PorId(std::vector<TGrupoDC>& g)
{
    std::stable_sort(g.begin(), g.end(), [](const auto& a, const auto& b) { return a.Id < b.Id; });
}
// The codes compare as text, not as numbers: "1.10" comes before "1.2". Accounts with equal codes
// keep their incoming order.
void PorEstrutura(std::vector<TContaDC>& c)
{
    std::stable_sort(c.begin(), c.end(), [](const auto& a, const auto& b) { return a.EstruturaM < b.EstruturaM; });
}
} // namespace

std::string RegistroGrupoDC(const TGrupoDC& g, const std::vector<TContaDC>& contas, const std::string& cnpj)
{
    std::string r = "01";
    const TContaDC* primeira = PrimeiraConta(g, contas);
    // The group's code is the first character of its first account's Estrutura: "1.01" gives "1",
    // set to the right of 5 columns filled with "0". With no account or an empty code the columns
    // stay blank.
    r += primeira && !primeira->Estrutura.empty() ? AlignText(primeira->Estrutura.substr(0, 1), 5, "0", "R")
                                                  : Branco(5);
    for (const auto& n : g.Niveis) r += L(n, 10);
    r += L(g.Descricao, 50) + L(g.Descricao, 200);
    for (int i = 0; i < 5; ++i) r += Branco(10);
    return r + L(Digitos(cnpj), 14);
}

std::string RegistroContaDC(const TContaDC& c, const std::string& cnpj)
{
    // The column widths add up to 358; a change to one of them moves each column after it.
    return "02" + L(c.EstruturaM, 50) + L(c.Reduzido, 10) + L(c.Descricao, 50) + L("0", 10) +
           (c.Analitica ? "T" : "F") + (c.Credito ? "C" : "D") + L("0", 5) + L(c.Descricao, 200) + "F" + Branco(14) +
           L(Digitos(cnpj), 14);
}

std::string RegistroHistoricoDC(const THistoricoDC& h)
{
    return "08" + L(std::to_string(h.Id), 5) + L(h.Historico, 100);
}

std::string RegistroLancamentoDC(const TLancamentoDC& l, const std::vector<TContaDC>& contas,
                                 const std::vector<THistoricoDC>& historicos)
{
    // Eight digits and the terminating null: 5 March 2024 is written as "20240305".
    char data[9];
    std::snprintf(data, sizeof data, "%04d%02d%02d", l.DataLan.year, l.DataLan.month, l.DataLan.day);
    std::string hist = Branco(5);
    // The id is written only when `historicos` holds it; otherwise the five blanks set above
    // remain.
    if (l.HistPadId > 0)
        for (const auto& h : historicos)
            if (h.Id == l.HistPadId) hist = L(std::to_string(h.Id), 5);
    // The credit account's short code comes first, then 30 blanks, then the debit account's.
    std::string r = "04" + Branco(6) + data + Branco(5) + Branco(15) + L(l.Valor.format(2, ','), 17) + Branco(2) +
                    "F" + hist + Branco(5) + L(l.HistVar, 150) + Branco(150) + Reduzido(l.ContaCredId, contas) +
                    Branco(30) + Reduzido(l.ContaDebId, contas);
    for (int i = 0; i < 3; ++i) r += Branco(10);
    return r + Branco(304) + Branco(14) + Branco(1) + Branco(14) + Branco(1) + Branco(340) + Branco(500) +
           Branco(14) + "F" + Branco(43);
}

std::string ArquivoPlanoContasDC(std::vector<TGrupoDC> grupos, std::vector<TContaDC> contas,
                                 const std::vector<THistoricoDC>& historicos, const std::string& cnpj, bool plano,
                                 bool comHistoricos)
{
    std::vector<std::string> r;
    // `plano` and `comHistoricos` work independently; with both false the result is an empty
    // string. Accounts are sorted before the group records are built, because PrimeiraConta takes
    // the first match in that order.
    if (plano) {
        PorId(grupos);
        PorEstrutura(contas);
        for (const auto& g : grupos) r.push_back(RegistroGrupoDC(g, contas, cnpj));
        for (const auto& c : contas) r.push_back(RegistroContaDC(c, cnpj));
    }
    if (comHistoricos)
        for (const auto& h : historicos) r.push_back(RegistroHistoricoDC(h));
    return Linhas(r);
}

std::string ArquivoLancamentosDC(std::vector<TLancamentoDC> lancamentos, const std::vector<TContaDC>& contas,
                                 const std::vector<THistoricoDC>& historicos)
{
    // Only the date is compared, and the sort is stable, so entries of the same day keep the order
    // they came in.
    std::stable_sort(lancamentos.begin(), lancamentos.end(), [](const auto& a, const auto& b) {
        return std::tie(a.DataLan.year, a.DataLan.month, a.DataLan.day) <
               std::tie(b.DataLan.year, b.DataLan.month, b.DataLan.day);
    });
    std::vector<std::string> r;
    for (const auto& l : lancamentos) r.push_back(RegistroLancamentoDC(l, contas, historicos));
    return Linhas(r);
}

std::vector<std::vector<std::string>> LinhasGruposDC(std::vector<TGrupoDC> grupos, const std::vector<TContaDC>& contas)
{
    PorId(grupos);
    std::vector<std::vector<std::string>> r{{"GRUPO", "NIVEIS", "NOME", "DESCRICAO", "NATUREZA"}};
    for (const auto& g : grupos) {
        std::string grupo;
        // An internal id of 1 or more is the group's code; without one, the first character of its
        // first account's Estrutura stands in, or an empty cell when there is none.
        if (g.IdInterno >= 1)
            grupo = std::to_string(g.IdInterno);
        else if (const TContaDC* c = PrimeiraConta(g, contas); c && !c->Estrutura.empty())
            grupo = c->Estrutura.substr(0, 1);
        const std::string nat = g.NaturezaGrupo;
        int numero = 0;
        // "01 - Ativo" gives 1. Text that does not start with two digits keeps 0, and the check
        // also keeps std::stoi from throwing on it.
        if (nat.size() >= 2 && std::isdigit(static_cast<unsigned char>(nat[0])) &&
            std::isdigit(static_cast<unsigned char>(nat[1])))
            numero = std::stoi(nat.substr(0, 2));
        r.push_back({grupo, g.Mascara, g.Descricao, nat.size() > 4 ? nat.substr(4) : std::string(),
                     std::to_string(numero)});
    }
    return r;
}

std::vector<std::vector<std::string>> LinhasContasDC(std::vector<TContaDC> contas)
{
    PorEstrutura(contas);
    std::vector<std::vector<std::string>> r{{"ESTRUTURAL", "REDUZIDO", "NOME", "DESCRICAO", "NATUREZA"}};
    for (const auto& c : contas)
        r.push_back({c.EstruturaM, c.Reduzido, c.Descricao, c.Descricao,
                     c.NaturezaConta.empty() ? std::string() : c.NaturezaConta.substr(0, 1)});
    return r;
}

void PlanilhaPlanoContasDC(const std::filesystem::path& arquivo, std::vector<TGrupoDC> grupos,
                           std::vector<TContaDC> contas)
{
    lxw_workbook* wb = workbook_new(arquivo.string().c_str());
    if (!wb) throw std::runtime_error("Não foi possível criar " + arquivo.string());
    auto folha = [&](const char* nome, const std::vector<std::vector<std::string>>& linhas) {
        lxw_worksheet* ws = workbook_add_worksheet(wb, nome);
        // Row 0 takes the header. Values go in as strings, so codes keep their leading zeros.
        for (size_t i = 0; i < linhas.size(); ++i)
            for (size_t j = 0; j < linhas[i].size(); ++j)
                worksheet_write_string(ws, static_cast<lxw_row_t>(i), static_cast<lxw_col_t>(j), linhas[i][j].c_str(),
                                       nullptr);
    };
    // The groups need `contas` for their codes, so this sheet must be built before the next call
    // moves the vector away.
    folha("GRUPOS", LinhasGruposDC(grupos, contas));
    folha("CONTAS", LinhasContasDC(std::move(contas)));
    // libxlsxwriter writes the file and frees the workbook on close, so a disk error shows up here
    // and not in the cell writes.
    if (workbook_close(wb) != LXW_NO_ERROR) throw std::runtime_error("Não foi possível gravar " + arquivo.string());
}

} // namespace trandor::client
