#include "server/core/LogServidor.h"

#include "common/DateTime.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>

namespace trandor::server {

namespace {
std::mutex g_mutex;
std::ofstream g_arquivo;
bool g_silencio = false;

void escreve(const char* nivel, std::string_view texto)
{
    std::string linha = trandor::DateTime::now().formatBr() + " " + nivel + " " + std::string(texto) + "\n";
    std::lock_guard lk(g_mutex);
    if (!g_silencio) {
        std::fwrite(linha.data(), 1, linha.size(), stderr);
        std::fflush(stderr);
    }
    if (g_arquivo.is_open()) {
        g_arquivo << linha;
        g_arquivo.flush();
    }
}
} // namespace

void DefineArquivoLog(const std::filesystem::path& arquivo)
{
    std::lock_guard lk(g_mutex);
    if (g_arquivo.is_open())
        g_arquivo.close();
    if (!arquivo.empty())
        g_arquivo.open(arquivo, std::ios::app | std::ios::binary);
}

void LogInfo(std::string_view texto) { escreve("INFO", texto); }
void LogErro(std::string_view texto) { escreve("ERRO", texto); }

void SilenciaLogConsole(bool silencia)
{
    std::lock_guard lk(g_mutex);
    g_silencio = silencia;
}

} // namespace trandor::server
