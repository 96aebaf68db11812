// Checks the print tests share: a dataset cell as text, a text inside
// another, a key of pdfinfo, and the message of the error an action raises.
#pragma once
#include <filesystem>
#include <string>

#include "ReportTestSupport.h"
#include "platform/dataset/Dataset.h"

namespace verificacao {

inline std::string Campo(platform::dataset::Dataset& ds, const char* campo, int linha = 1)
{
    ds.setRecNo(linha);
    return ds.fieldByName(campo).asString();
}

inline bool Contem(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

// A line of pdfinfo by its key ("Title", "Author", ...).
inline std::string InfoPDF(const std::filesystem::path& pdf, const std::string& chave)
{
    const std::string saida = reporttest::run("pdfinfo '" + pdf.string() + "' 2>/dev/null");
    const auto p = saida.find(chave + ":");
    if (p == std::string::npos) return {};
    std::string v = saida.substr(p + chave.size() + 1, saida.find('\n', p) - p - chave.size() - 1);
    v.erase(0, v.find_first_not_of(' '));
    return v;
}

// The message of the error of type E the action raises; "(nenhum)" when none.
template <class E, class F>
std::string Mensagem(F&& acao)
{
    try {
        acao();
    } catch (const E& e) {
        return e.what();
    }
    return "(nenhum)";
}

} // namespace verificacao
