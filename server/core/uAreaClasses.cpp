// The 55 area classes published over REST. Each is entered here as a
// provisional class derived from TfServerMethods, so it answers the
// inherited methods from the start; the unit that defines the class
// (server/services) registers it again with its own factory and methods,
// which takes the provisional entry's place.
#include "server/core/uAreaClasses.h"
#include "server/core/RegistroClasses.h"
#include "server/core/uServerMethods.h"

#include <iterator>
#include <memory>

namespace trandor::server {

namespace {

constexpr const char* kClassesArea[] = {
    "TfSMEmpresas",          "TfSMOperadores",        "TfSMClientes",           "TfSMFornecedores",
    "TfSMMotoristas",        "TfSMVendedores",        "TfSMPrecos",             "TfSMVeiculosAssoc",
    "TfSMSitTributaria",     "TfSMNaturezaOperacao",  "TfSMCondPag",            "TfSMHistPadrao",
    "TfSMPlano_Grupos",      "TfSMPlano_Contas",      "TfSMCentro_Custo",       "TfSMCombustivel",
    "TfSMSeguradora",        "TfSMCorretoraSeg",      "TfSMMotViag",            "TfSMOrcamentos",
    "TfSMCTe",               "TfSMEmpresas_Config",   "TfSMCTeNum",             "TfSMMDFe",
    "TfSMMDFeNum",           "TfSMCTe_Carta_Correcao", "TfSMCTe_Comp_Entrega",  "TfSMPg_Oper_MDFe",
    "TfSMCTeOS",             "TfSMConsumoComb",       "TfSMLicenciamento",      "TfSMSeguro",
    "TfSMPedagio",           "TfSMMultas",            "TfSMTrocaPneus",         "TfSMTrocaOleo",
    "TfSMRevisao",           "TfSMManutencao",        "TfSMDestinos",           "TfSMContViagens",
    "TfSMBanco",             "TfSMConta",             "TfSMTitulosReceber",     "TfSMTitulosPagar",
    "TfSMMovContabil",       "TfSMEncerramento",      "TfSMCTeOSNum",           "TfSMRelControleFrota",
    "TfSMAgenda",            "TfSMAverbacao",         "TfSMOrdColeta",          "TfSMDepartamento",
    "TfSMLogistica",         "TfSMOrdColeta_Saida",   "TfSMOrdColeta_Entrega",
};
static_assert(std::size(kClassesArea) == 55);

struct RegistraAreas {
    RegistraAreas()
    {
        for (const char* nome : kClassesArea)
            RegistroClasses::instancia().registraClasse(
                nome, "TfServerMethods", [] { return std::make_unique<TfServerMethods>(); }, true);
    }
} const registraAreas;

} // namespace

const char* const* ClassesArea(std::size_t* quantidade)
{
    if (quantidade)
        *quantidade = std::size(kClassesArea);
    return kClassesArea;
}

} // namespace trandor::server
