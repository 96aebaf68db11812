/*
 * Words database failures in Portuguese for the user and takes the database's path out of other
 * texts. MensagemRecusa picks a sentence by the kind of refusal and asks NomeCampo for the field,
 * which tries the caption map before building a name from the column. An empty answer from either
 * message function tells the caller that the failure is not of that kind, so it can try the next.
 * No state is kept between calls.
 */
#include "server/core/RecusaBanco.h"

#include "common/Cp1252.h"

#include <cctype>
#include <utility>

namespace trandor::server {

using platform::firebird::DataRefusal;
using platform::firebird::FirebirdError;

namespace {

// Words of column names that are written with accents.
constexpr std::pair<std::string_view, std::string_view> kPalavras[] = {
    {"DESCRICAO", "descrição"},   {"CODIGO", "código"},         {"NUMERO", "número"},
    {"OBSERVACAO", "observação"}, {"OBSERVACOES", "observações"}, {"ENDERECO", "endereço"},
    {"RAZAO", "razão"},           {"INSCRICAO", "inscrição"},   {"MUNICIPIO", "município"},
    {"MUNICIPIOS", "municípios"}, {"PAIS", "país"},             {"PAISES", "países"},
    {"VEICULO", "veículo"},       {"VEICULOS", "veículos"},     {"HISTORICO", "histórico"},
    {"SERIE", "série"},           {"ORCAMENTO", "orçamento"},   {"ORCAMENTOS", "orçamentos"},
    {"ESPECIE", "espécie"},       {"PRECO", "preço"},           {"PRECOS", "preços"},
    {"EMISSAO", "emissão"},       {"PREVISAO", "previsão"},     {"SITUACAO", "situação"},
    {"OPERACAO", "operação"},     {"CONTABIL", "contábil"},
    {"AGENCIA", "agência"},       {"TITULO", "título"},
    {"APOLICE", "apólice"},       {"INSC", "inscrição"},
    {"INSCESTADUAL", "inscrição estadual"},                   {"INSCMUNICIPAL", "inscrição municipal"},
    {"VENC", "vencimento"},       {"LAN", "lançamento"},        {"PAG", "pagamento"},
    {"CNPJ", "CNPJ"},             {"CPF", "CPF"},               {"CEP", "CEP"},
    {"UF", "UF"},                 {"RNTRC", "RNTRC"},           {"EMAIL", "e-mail"},
};

// Table words match in upper case only; a word not found there comes out in lower case, so "VALOR"
// gives "valor".
std::string palavra(std::string_view w)
{
    for (const auto& [de, para] : kPalavras)
        if (w == de)
            return std::string(para);
    std::string out;
    for (char c : w)
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The first letter in upper case (accented ones included).
std::string maiusculaInicial(std::string s)
{
    if (s.empty())
        return s;
    size_t pos = 0;
    // Moves pos past the first character, be it one byte or several, so that the rest is copied
    // untouched.
    char32_t cp = decodeUtf8(s, pos);
    char32_t up = cp;
    // Accented capitals in this range sit 32 below their small letters, as in ASCII: é (0xE9)
    // becomes É (0xC9). 0xF7 is the division sign, which has no capital.
    if (cp >= U'a' && cp <= U'z')
        up = cp - 32;
    else if ((cp >= 0xE0 && cp <= 0xFE) && cp != 0xF7)
        up = cp - 32;
    std::string out;
    appendUtf8(out, up);
    return out + s.substr(pos);
}

size_t caracteres(std::string_view s)
{
    // Counts the bytes that do not continue a character (10xxxxxx): "ção" has 5 bytes and gives 3.
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

// The column of a text too long: the engine does not name it, so it is the
// statement's parameter (named after its column) whose value passes the length.
std::string colunaLonga(const FirebirdError& e, int maximo)
{
    if (maximo <= 0)
        return {};
    // The first parameter over the limit wins; a later one that is also too long is not mentioned.
    for (const auto& p : e.params())
        if (caracteres(p.value) > static_cast<size_t>(maximo) && p.value != "***")
            return p.name;
    return {};
}

} // namespace

std::string NomeCampo(std::string_view coluna, const LegendasCampos* legendas)
{
    // A caption is returned exactly as declared, with no change of case.
    if (legendas) {
        auto it = legendas->find(coluna);
        if (it != legendas->end())
            return it->second;
    }
    std::string_view c = coluna;
    if (c == "ID_INTERNO")
        return "Código";
    // "CLIENTE_ID" becomes "CLIENTE"; the size test keeps a column named just "_ID" from ending up
    // empty.
    if (c.size() > 3 && c.substr(c.size() - 3) == "_ID")
        c.remove_suffix(3);
    std::string out;
    size_t ini = 0;
    // Each piece between underscores is translated by itself: "RAZAO_SOCIAL" gives "razão social",
    // and the capital comes last. Empty pieces, as from a doubled underscore, add no space.
    while (ini <= c.size()) {
        size_t fim = c.find('_', ini);
        if (fim == std::string_view::npos)
            fim = c.size();
        if (fim > ini) {
            if (!out.empty())
                out += ' ';
            out += palavra(c.substr(ini, fim - ini));
        }
        ini = fim + 1;
    }
    return maiusculaInicial(out);
}

std::optional<std::string> MensagemRecusa(const FirebirdError& erro, const LegendasCampos* legendas)
{
    switch (erro.dataRefusal()) {
    case DataRefusal::None:
        return std::nullopt;
    case DataRefusal::UniqueKey:
        return "Já existe um registro com este código.";
    case DataRefusal::ReferenceMissing: {
        const std::string coluna = erro.refusedColumn();
        if (coluna.empty())
            return "Um dos registros informados não existe.";
        return "O registro informado no campo " + NomeCampo(coluna, legendas) + " não existe.";
    }
    case DataRefusal::ReferencedRow:
        return "O registro não pode ser alterado ou excluído: há outros registros que dependem dele.";
    case DataRefusal::NotNull: {
        const std::string coluna = erro.refusedColumn();
        if (coluna.empty())
            return "Um campo obrigatório não foi preenchido.";
        return "O campo " + NomeCampo(coluna, legendas) + " é obrigatório.";
    }
    case DataRefusal::TooLong: {
        const int maximo = erro.maxLength();
        const std::string coluna = colunaLonga(erro, maximo);
        // No column is found when the limit is unknown or no parameter passes it; in the second
        // case the limit can still be told.
        if (coluna.empty())
            return maximo > 0 ? "Um dos campos aceita no máximo " + std::to_string(maximo) + " caracteres."
                              : std::string("Um dos campos tem mais caracteres do que aceita.");
        return "O campo " + NomeCampo(coluna, legendas) + " aceita no máximo " + std::to_string(maximo) +
               " caracteres.";
    }
    case DataRefusal::RuleRefused:
        return erro.ruleMessage();
    }
    // A kind not handled above counts as no refusal, so the caller goes on to its other checks.
    return std::nullopt;
}

std::optional<std::string> MensagemFalhaMotor(platform::firebird::EngineFault falha)
{
    using platform::firebird::EngineFault;
    switch (falha) {
    case EngineFault::None:
        return std::nullopt;
    case EngineFault::DiskFull:
        return "Erro ao gravar no banco de dados: disco cheio";
    case EngineFault::Io:
        return "Erro ao ler ou gravar o arquivo do banco de dados";
    case EngineFault::Bugcheck:
        return "O banco de dados parou por um erro interno; o servidor precisa ser reiniciado";
    case EngineFault::Lost:
        return "A conexão com o banco de dados foi perdida; tente novamente";
    }
    return std::nullopt;
}

std::string SemCaminhoDoBanco(std::string texto, const std::string& banco)
{
    auto troca = [&](const std::string& de) {
        // An empty text would match at every position and the loop would never end; a very short
        // one would hit unrelated words.
        if (de.size() < 3)
            return;
        // 14 is the length of "banco de dados": the search goes on after the inserted words, so a
        // file name contained in them is not replaced again.
        for (size_t p = texto.find(de); p != std::string::npos; p = texto.find(de, p))
            texto.replace(p, de.size(), "banco de dados"), p += 14;
    };
    // The whole path goes first. Replacing the file name first would break the match and leave the
    // folders in the text.
    troca(banco);
    // The name starts after the last separator, colon included: "/dados/base.fdb" gives "base.fdb"
    // and "servidor:base" gives "base".
    const size_t barra = banco.find_last_of("/\\:");
    if (barra != std::string::npos)
        troca(banco.substr(barra + 1));
    return texto;
}

} // namespace trandor::server
