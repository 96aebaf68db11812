// Fuzz target of the tag reader: the first line names a group and a field,
// the rest is the XML text. Every reading operation runs over it; only the
// documented exceptions (unreadable field kinds, malformed dates and
// implied-decimal texts) may come out, and a group read is always a piece
// of the level it was cut from.
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "fiscal/core/FiscDFeException.h"
#include "fiscal/core/fdlLeitor.h"

using namespace fisc;

namespace {

void exigir(bool condicao)
{
    if (!condicao) std::abort();
}

void lerTodosOsTipos(TLeitor& l, const std::string& campo, const std::string& parada)
{
    for (int t = 0; t <= static_cast<int>(TdfeTipoCampo::tcDatBol); ++t) {
        try {
            TVariante v = l.rCampo(static_cast<TdfeTipoCampo>(t), campo, parada);
            (void)v.AsString();
        } catch (const EFiscException&) {
        } catch (const std::invalid_argument&) {
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string entrada(reinterpret_cast<const char*>(data), size);
    std::size_t nl = entrada.find('\n');
    std::string cabecalho = nl == std::string::npos ? std::string() : entrada.substr(0, nl);
    std::string xml = nl == std::string::npos ? entrada : entrada.substr(nl + 1);
    std::size_t esp = cabecalho.find(' ');
    std::string grupo = cabecalho.substr(0, esp);
    std::string campo = esp == std::string::npos ? "a" : cabecalho.substr(esp + 1);

    TLeitor l;
    l.Arquivo = xml;
    for (int item = 1; item <= 3; ++item) {
        std::string g = l.rExtrai(1, grupo, "", item);
        if (!g.empty()) exigir(xml.find(g) != std::string::npos);
        l.GroupStore();
        std::string interno = l.rExtrai(2, campo);
        if (!interno.empty()) exigir(l.Nivel(1).find(interno) != std::string::npos);
        lerTodosOsTipos(l, campo, "");
        l.GroupRestore();
        lerTodosOsTipos(l, campo, grupo);
        (void)l.rCampoCNPJCPF();
        (void)l.rAtributo(campo, grupo).AsString();
        (void)l.rAtributo(campo + "=").AsString();
    }
    l.Grupo = xml;
    lerTodosOsTipos(l, campo, "");
    l.FloatIsIntString = true;
    lerTodosOsTipos(l, campo, "");
    exigir(l.PosLast(campo, xml) >= 0);
    return 0;
}
