/*
 * Reads semicolon-separated text files of documents and appends them as rows to the tables of the
 * open CT-e. Reading and writing are separate passes: the Le functions turn each line into either
 * a record or a refusal with its line number and reason, and the Grava functions then post the
 * records. The Importa functions chain both and return the row count with the refusals. Fields are
 * consumed from the left of the line, so the order of the PegaCampo calls is the column order of
 * the file.
 */
#include "client/cte/uImportaCSV.h"

#include "fiscal/core/FiscDFeUtil.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <stdexcept>

#include "client/cte/uDmCTe.h"
#include "client/framework/uDmItemsCombo.h"
#include "client/shell/uSysManager.h"
#include "common/uFuncoes.h"

namespace trandor::client {

namespace {

std::string Apara(std::string_view s)
{
    std::size_t i = 0, f = s.size();
    // The cast matters: isspace is undefined for negative char values, which accented bytes can
    // be.
    while (i < f && std::isspace(static_cast<unsigned char>(s[i])))
        ++i;
    while (f > i && std::isspace(static_cast<unsigned char>(s[f - 1])))
        --f;
    return std::string(s.substr(i, f - i));
}

// The next field as written (only trimmed): dates and values are converted
// from it, before the accent routine could turn a minus into a blank.
std::string PegaCampoBruto(std::string& resto)
{
    // Cuts the first field off `resto`: "a;b;c" gives "a" and leaves "b;c". The last field leaves
    // `resto` empty, and further calls then return empty text, so missing trailing columns read as
    // empty ones. Quotes have no special meaning; a semicolon always separates.
    const auto p = resto.find(';');
    std::string campo = p == std::string::npos ? resto : resto.substr(0, p);
    resto = p == std::string::npos ? std::string() : resto.substr(p + 1);
    return Apara(campo);
}

std::string Normaliza(std::string_view campo)
{
    std::string s = Apara(RetiraAcentos(campo));
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
    return s;
}

// An empty date is `hoje`; a text that is not a date refuses the line.
bool Data(const std::string& texto, Date hoje, Date& d, std::string& motivo, const char* campo)
{
    // Either `d` or `motivo` is written, not both; callers may therefore test `motivo` alone.
    if (texto.empty()) {
        d = hoje;
        return true;
    }
    if (auto v = Date::parseBr(texto)) {
        d = *v;
        return true;
    }
    motivo = std::string(campo) + " inválida: \"" + texto + "\"";
    return false;
}

// Lines of the file, a final CR dropped and a UTF-8 byte-order mark skipped.
template <class F>
void PorLinha(std::istream& arquivo, F&& f)
{
    std::string linha;
    int n = 0;
    while (std::getline(arquivo, linha)) {
        // Every line is counted from 1, blank ones included, so the numbers in refusals match
        // those in a text editor.
        ++n;
        if (!linha.empty() && linha.back() == '\r')
            linha.pop_back();
        // Left in place, the mark would become part of the first field and spoil its check.
        if (n == 1 && linha.rfind("\xEF\xBB\xBF", 0) == 0)
            linha.erase(0, 3);
        f(n, linha);
    }
    // The loop ends alike at end of file and on a read error; only the bad bit tells a truncated
    // read from a complete one.
    if (arquivo.bad())
        throw std::runtime_error("Falha na leitura do arquivo");
}

bool EmBranco(const std::string& linha)
{
    // An empty line counts as blank as well, but one holding only semicolons does not and goes on
    // to the field checks.
    return std::all_of(linha.begin(), linha.end(), [](unsigned char c) { return std::isspace(c); });
}

std::ifstream Abre(const std::filesystem::path& arquivo)
{
    std::ifstream f(arquivo, std::ios::binary);
    if (!f)
        throw std::runtime_error("O arquivo não pode ser aberto: " + arquivo.string());
    return f;
}

// Appends the parsed lines to the target table of the open CT-e, showing
// the progress in the wait notice; the table's views are not told until the
// end, also when a row fails.
template <class T, class F>
int Grava(TfDmCTe& dm, Dataset& tabela, const char* chave, const std::vector<T>& registros, F&& preenche)
{
    const int64_t cte = dm.FDMemTableCTe->fieldByName("CONHECIMENTO_ID").asInteger();
    tabela.disableControls();
    // The destructor enables the controls again on both normal exit and exception. Rows posted
    // before a failure are not undone here.
    struct Reabre {
        Dataset& t;
        ~Reabre() { t.enableControls(); }
    } reabre{tabela};
    const int total = static_cast<int>(registros.size());
    int gravados = 0;
    for (int i = 0; i < total; ++i) {
        // The progress counts from zero: three records show 0, 1 and 2 "de 2".
        ExibeAvisoEspera("Aguarde - Gravando Registro: " + std::to_string(i) + " de " + std::to_string(total - 1));
        // The id is worked out before the append, so the new row cannot take part in the search
        // for the lowest one.
        const int id = ProximoIdNegativoCTe(tabela, chave);
        tabela.append();
        tabela.fieldByName(chave).setInteger(id);
        tabela.fieldByName("CONHECIMENTO_ID").setInteger(cte);
        preenche(tabela, registros[static_cast<std::size_t>(i)]);
        tabela.post();
        ++gravados;
    }
    return gravados;
}

} // namespace

std::string PegaCampoCSV(std::string& resto) { return Normaliza(PegaCampoBruto(resto)); }

TLeituraCSV<TInfDocNFe> LeCSVInfDocNFe(std::istream& arquivo, Date hoje)
{
    TLeituraCSV<TInfDocNFe> r;
    // `linha` is taken by value because reading the fields eats it up.
    PorLinha(arquivo, [&](int n, std::string linha) {
        if (EmBranco(linha)) {
            r.recusadas.push_back({n, "linha em branco"});
            return;
        }
        TInfDocNFe d;
        std::string motivo;
        d.CHAVE_ACESSO = PegaCampoCSV(linha);
        if (d.CHAVE_ACESSO.empty()) {
            motivo = "chave de acesso vazia";
        } else {
            // The key of the electronic document carried (an NF-e; a CT-e for
            // a complement or an annulment), kept as its characters alone.
            std::erase(d.CHAVE_ACESSO, ' ');
            // An empty reason means the key passed. Only then is the date column read; Data's
            // result can be ignored because a bad date fills `motivo`, which decides below.
            motivo = fisc::ConfereChaveAcesso(d.CHAVE_ACESSO, {55, 57});
            if (!motivo.empty())
                motivo += " (" + d.CHAVE_ACESSO + ")";
            else
                Data(PegaCampoBruto(linha), hoje, d.DATA_PREV_ENT, motivo, "data prevista de entrega");
        }
        if (!motivo.empty())
            r.recusadas.push_back({n, motivo});
        else
            r.registros.push_back(std::move(d));
    });
    return r;
}

TLeituraCSV<TInfDocOutros> LeCSVInfDocOutros(std::istream& arquivo, Date hoje)
{
    TLeituraCSV<TInfDocOutros> r;
    PorLinha(arquivo, [&](int n, std::string linha) {
        if (EmBranco(linha)) {
            r.recusadas.push_back({n, "linha em branco"});
            return;
        }
        TInfDocOutros d;
        std::string motivo;
        // Normalising makes the comparison ignore case and surrounding blanks. Anything other than
        // "OUTROS", an empty field included, becomes "Declaração".
        d.TIPO_DOC_ORIG_TXT = PegaCampoCSV(linha) == "OUTROS" ? "Outros" : "Declaração";
        d.DESCRICAO = PegaCampoCSV(linha);
        d.NUM_DOC = PegaCampoCSV(linha);
        // The order of these calls follows the columns: expected delivery, then issue, then value.
        // A bad first date skips the rest, which is harmless as the line is refused anyway and the
        // first reason is the one reported.
        if (Data(PegaCampoBruto(linha), hoje, d.DATA_PREV_ENT, motivo, "data prevista de entrega") &&
            Data(PegaCampoBruto(linha), hoje, d.DATA_EMISS, motivo, "data de emissão")) {
            const std::string valor = PegaCampoBruto(linha);
            // An empty value is accepted and leaves VAL_DOC as the record was created; zero passes
            // too, only negative amounts are refused.
            if (!valor.empty()) {
                auto v = Currency::parse(valor);
                if (!v)
                    motivo = "valor inválido: \"" + valor + "\"";
                else if (*v < Currency())
                    motivo = "valor negativo: \"" + valor + "\"";
                else
                    d.VAL_DOC = *v;
            }
        }
        if (!motivo.empty())
            r.recusadas.push_back({n, motivo});
        else
            r.registros.push_back(std::move(d));
    });
    return r;
}

TLeituraCSV<TInfDocNFe> LeArquivoCSVInfDocNFe(const std::filesystem::path& arquivo)
{
    auto f = Abre(arquivo);
    return LeCSVInfDocNFe(f, Date::today());
}

TLeituraCSV<TInfDocOutros> LeArquivoCSVInfDocOutros(const std::filesystem::path& arquivo)
{
    auto f = Abre(arquivo);
    return LeCSVInfDocOutros(f, Date::today());
}

int GravaCSVInfDocNFe(TfDmCTe& dm, const std::vector<TInfDocNFe>& registros)
{
    // The callback fills just the document's own columns; the row key and the CT-e id are already
    // set by Grava.
    return Grava(dm, *dm.FDMemTableCTeInfDocNFe, "INFDOC_NFE_ID", registros, [](Dataset& t, const TInfDocNFe& d) {
        t.fieldByName("CHAVE_ACESSO").setString(d.CHAVE_ACESSO);
        t.fieldByName("DATA_PREV_ENT").setDate(d.DATA_PREV_ENT);
    });
}

int GravaCSVInfDocOutros(TfDmCTe& dm, const std::vector<TInfDocOutros>& registros)
{
    return Grava(dm, *dm.FDMemTableCTeInfDocOutros, "INFDOC_OUTRO_ID", registros,
                 [](Dataset& t, const TInfDocOutros& d) {
                     // The id is looked up from the label, so the two texts assigned while reading
                     // must match entries of this combo group.
                     t.fieldByName("TIPO_DOC_ORIG_ID")
                         .setInteger(DmItemsCombo().LoadRotulo(d.TIPO_DOC_ORIG_TXT, "CTe_InfDoc_TipoDocOrig"));
                     t.fieldByName("TIPO_DOC_ORIG_TXT").setString(d.TIPO_DOC_ORIG_TXT);
                     t.fieldByName("DESCRICAO").setString(d.DESCRICAO);
                     t.fieldByName("NUM_DOC").setString(d.NUM_DOC);
                     t.fieldByName("DATA_PREV_ENT").setDate(d.DATA_PREV_ENT);
                     t.fieldByName("DATA_EMISS").setDate(d.DATA_EMISS);
                     t.fieldByName("VAL_DOC").setCurrency(d.VAL_DOC);
                 });
}

TResultadoImportacaoCSV ImportaCSVInfDocNFe(TfDmCTe& dm, const std::filesystem::path& arquivo)
{
    // The whole file is read before the first row is written, so a file that cannot be opened or
    // read leaves the table untouched.
    auto lidos = LeArquivoCSVInfDocNFe(arquivo);
    return {GravaCSVInfDocNFe(dm, lidos.registros), std::move(lidos.recusadas)};
}

TResultadoImportacaoCSV ImportaCSVInfDocOutros(TfDmCTe& dm, const std::filesystem::path& arquivo)
{
    auto lidos = LeArquivoCSVInfDocOutros(arquivo);
    return {GravaCSVInfDocOutros(dm, lidos.registros), std::move(lidos.recusadas)};
}

// Gives new rows provisional keys below zero that do not clash with those in the table. Keys 25,
// -1 and -3 give -4; an empty table, or one with positive keys only, gives -1.
int ProximoIdNegativoCTe(Dataset& tabela, const std::string& chave)
{
    int64_t menor = 0;
    const int i = tabela.fieldIndex(chave);
    if (i >= 0)
        for (int r = 0; r < tabela.rawRowCount(); ++r) {
            const auto& v = tabela.rawRow(r)[i];
            // Values not held as a 64-bit integer, such as nulls, are passed over.
            if (const auto* n = std::get_if<int64_t>(&v))
                menor = std::min(menor, *n);
        }
    return static_cast<int>(menor - 1);
}

// The text starts with the count, singular for exactly one, followed by one entry per refusal in
// file order. An empty list still yields the heading with 0, so callers wanting silence must test
// for it first.
std::string TextoRecusadas(const std::vector<TLinhaRecusada>& recusadas)
{
    std::string t = std::to_string(recusadas.size()) +
                    (recusadas.size() == 1 ? " linha recusada:" : " linhas recusadas:");
    for (const auto& l : recusadas)
        t += "\rLinha " + std::to_string(l.linha) + ": " + l.motivo;
    return t;
}

} // namespace trandor::client
