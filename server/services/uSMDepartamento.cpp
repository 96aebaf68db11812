/*
 * Declares the DEPARTAMENTO register and leaves its storage to the general register base, adding a
 * key check on saves and a call that loads default rows. One static declaration feeds both the
 * constructor and the registration, which runs during static initialization.
 */
#include "server/services/uSMDepartamento.h"

namespace trandor::server {

const DeclaracaoCadastro& TfSMDepartamento::DeclaracaoDepartamento()
{
    static const DeclaracaoCadastro d = [] {
        DeclaracaoCadastro d;
        d.classe = "TfSMDepartamento";
        d.area = "Departamento";
        d.tabela = "DEPARTAMENTO";
        d.chave = "DEPARTAMENTO_ID";
        d.alias = "D";
        d.sqlLista = "SELECT D.* FROM DEPARTAMENTO D WHERE 1 = 1";
        d.temDetalhes = true;
        return d;
    }();
    return d;
}

TfSMDepartamento::TfSMDepartamento() : TfSMCadastroGeral(DeclaracaoDepartamento()) {}

// Only the presence of the key is tested, whatever the mode: a body with DEPARTAMENTO_ID 0 passes.
void TfSMDepartamento::AjustaRegistro(platform::dataset::Dataset&, const nlohmann::ordered_json& corpo, ModoGravacao)
{
    if (!InteiroDoCorpo(corpo, "DEPARTAMENTO_ID"))
        throw ErroRequisicao("DEPARTAMENTO_ID não informado");
}

bool TfSMDepartamento::CarregaDadosDefault()
{
    // Any std::exception becomes false, so the caller does not learn the cause.
    try {
        return CarregaDepartamentos();
    } catch (const std::exception&) {
        return false;
    }
}

namespace {
const bool registrado = [] {
    RegistraCadastroGeral<TfSMDepartamento>(TfSMDepartamento::DeclaracaoDepartamento(), ListaGeral::SemParametro);
    RegistraMetodos<TfSMDepartamento> metodos("TfSMDepartamento", [](auto& m) {
        m("CarregaDadosDefault", &TfSMDepartamento::CarregaDadosDefault);
    });
    return true;
}();
} // namespace

} // namespace trandor::server
