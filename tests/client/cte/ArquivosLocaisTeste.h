// The client's own files of the fiscal documents in the tests: the local
// copies live in folders of the company's CNPJ, the model and the month, so
// a test finds a copy by its name under the folder it starts from.
#pragma once
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace trandor::client::teste {

// The file of that name anywhere under `raiz`, or an empty path.
inline std::filesystem::path ArquivoLocal(const std::filesystem::path& raiz, const std::string& nome)
{
    std::error_code ec;
    if (!std::filesystem::exists(raiz, ec))
        return {};
    for (const auto& e : std::filesystem::recursive_directory_iterator(raiz, ec))
        if (e.is_regular_file() && e.path().filename() == nome)
            return e.path();
    return {};
}

// The names of the files under `raiz` whose name holds `trecho`.
inline std::vector<std::string> ArquivosCom(const std::filesystem::path& raiz, const std::string& trecho)
{
    std::vector<std::string> r;
    std::error_code ec;
    if (!std::filesystem::exists(raiz, ec))
        return r;
    for (const auto& e : std::filesystem::recursive_directory_iterator(raiz, ec))
        if (e.is_regular_file() && e.path().filename().string().find(trecho) != std::string::npos)
            r.push_back(e.path().filename().string());
    return r;
}

inline std::string LeArquivo(const std::filesystem::path& p)
{
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

} // namespace trandor::client::teste
