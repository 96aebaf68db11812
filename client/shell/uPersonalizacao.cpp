#include "client/shell/uPersonalizacao.h"

#include <QString>

#include <limits>

#include "client/shell/uClientModule.h"
#include "client/shell/uDmEmpresas.h"
#include "client/shell/uDmOperadores.h"
#include "client/shell/uDmPaises_UF_Cidades.h"
#include "client/shell/uForEditConfigServidor.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uMensagens.h"
#include "client/shell/uRestCliente.h"
#include "client/shell/uSysManager.h"
#include "client/shell/uTrataErros.h"
#include "common/Quorvel.h"
#include "common/uFuncoes.h"

namespace trandor::client {

namespace {
std::string apara(const std::string& s)
{
    return QString::fromStdString(s).trimmed().toStdString();
}

// What the connection to the server is made of, as ArqLogin.ini holds it.
std::string ConfiguracaoConexao()
{
    IniFile ini = LeArqLogin();
    std::string r;
    for (const char* k : {"HOST_SERVER", "PORTA_SERVER", "REST_USUARIO", "REST_SENHA", "PROTOCOLO", "CERTIFICADO_SERVIDOR"})
        r += ini.ReadString(kSecaoArqLogin, k) + '\n';
    return r;
}
} // namespace

TfClientModule* TPersonalizacao::GetClientModule() { return fClientModule; }
TfDmEmpresas* TPersonalizacao::GetDmEmpresas() { return fDmEmpresas; }
TfDmPaises_UF_Cidades* TPersonalizacao::GetDmPaises_UF_Cidades() { return fDmPaises_UF_Cidades; }
TfDmOperadores* TPersonalizacao::GetDmOperadores() { return fDmOperadores; }

bool TPersonalizacao::AbreConfigServidor()
{
    TfForEditConfigServidor* form = nullptr;
    try {
        ExibeAvisoEspera(kMsgAguardeConfigServidor);
        CriaForm(form);
        ExibeFormModal(form, Qt::WindowNoState);
    } catch (...) {
        TrataErro(kMsgErroInesperado, std::current_exception());
    }
    ExibeAvisoEspera("");
    LiberaForm(form);
    return false;
}

bool TPersonalizacao::leServidor(int& empSel)
{
    const bool existe = std::filesystem::exists(ArqLogin());
    if (!existe) {
        AbreConfigServidor();
        UsarVersaoCTeAnterior = false;
        return false;
    }
    IniFile ini = LeArqLogin();
    bool ok = false;
    if (ini.ValueExists(kSecaoArqLogin, "HOST_SERVER") && ini.ValueExists(kSecaoArqLogin, "PORTA_SERVER")) {
        HostServidor = apara(ini.ReadString(kSecaoArqLogin, "HOST_SERVER"));
        PortaServidor = apara(ini.ReadString(kSecaoArqLogin, "PORTA_SERVER"));
        const std::string emp = apara(ini.ReadString(kSecaoArqLogin, "EMP_SEL", "0"));
        empSel = TextoParaInteiro(emp.empty() ? "0" : emp, std::numeric_limits<int>::min());
        if (empSel == std::numeric_limits<int>::min())
            throw std::runtime_error("EMP_SEL do ArqLogin.ini não é um número: " + emp);
        LeContaRest();
        // A port that is not a number reads as 0, which the probe refuses.
        if (TestaConexaoTCP(HostServidor, TextoParaInteiro(PortaServidor, 0), 2000))
            ok = true;
        else
            AbreConfigServidor();
    } else {
        AbreConfigServidor();
    }
    UsarVersaoCTeAnterior = apara(ini.ReadString(kSecaoArqLogin, "USAR_VERSAO_CTE_ANTERIOR")) == "S";
    return ok;
}

bool TPersonalizacao::confereOperador(const std::string& Usuario, const std::string& Senha, bool& configRecusada)
{
    configRecusada = false;
    const std::string login = apara(Usuario);
    // A fresh database has no operator: the first login makes the Master.
    const int status = fDmOperadores->SemOperadores() ? 1 : 0;
    if (fDmOperadores->UltimaRecusaConfiguracao) {
        configRecusada = true;   // the layer told the user and offered the settings
        return false;
    }
    if (fDmOperadores->UltimoStatus < 200 || fDmOperadores->UltimoStatus >= 300)
        return false;   // the operators could not be read; the user was told
    if (status == 1) {
        int r = MensagemConfirmacao("Nenhum operador está cadastrado.\r\n"
                                    "Deseja criar o operador Master \"" + login + "\" com a senha informada?",
                                    mbSim | mbNao, 0, mrNo);
        if (r != mrYes)
            return false;
    }
    bool aceito = false;
    try {
        aceito = fClientModule->GetfSMOperadoresClient()->Operadores_Login(login, Senha);
    } catch (const TErroConfigServidor& e) {
        if (e.status == 401)
            MensagemErro(kMsgContaRecusada);
        else
            MensagemAviso(e.what());   // the server's certificate or the protocol: a setting to mend
        configRecusada = true;
        AbreConfigServidor();
        return false;
    }
    if (!aceito) {
        SenhaRecusada = true;
        MensagemErro(kMsgLoginInvalido);
        return false;
    }
    const int id = fDmOperadores->BuscaPorLogin(login);
    if (id <= 0 || !fDmOperadores->AbasteceVarGlobal(id))
        throw std::runtime_error("O operador " + login + " não foi encontrado no servidor");
    return true;
}

bool TPersonalizacao::BuscaPersonalizacao(const std::string& cnpj, const std::string& Usuario,
                                          const std::string& Senha)
{
    SenhaRecusada = false;
    EmpresaRecusada = false;
    try {
        int empSel = 0;
        // The connection's settings the server refused, mended on the
        // settings screen and saved, serve this same login at once.
        for (int tentativa = 0;; ++tentativa) {
            for (;;) {
                if (ProcessoEncerrando())
                    return false;
                if (leServidor(empSel))
                    break;
            }
            URLServidor = MontaURLServidor(HostServidor, PortaServidor);
            if (!TestaConexaoTCP(HostServidor, TextoParaInteiro(PortaServidor, 0), 2000)) {
                AvisaIndisponivel(kMsgServidorInacessivel);
                return false;
            }
            const std::string antes = ConfiguracaoConexao();
            bool configRecusada = false;
            if (confereOperador(Usuario, Senha, configRecusada))
                break;
            if (!configRecusada || ProcessoEncerrando())
                return false;
            LeContaRest();
            if (tentativa >= 5 || ConfiguracaoConexao() == antes)
                return false;   // left as it was: the login form stays
        }
        // The CNPJ/CPF typed chooses the company (the one remembered in
        // EMP_SEL does not); on a database without companies there is none
        // to choose yet, and the company register is where the work starts.
        int cadastradas = 0;
        const int empresa = fDmEmpresas->BuscaPorCNPJ(cnpj, &cadastradas);
        if (empresa < 0 || (empresa == 0 && cadastradas > 0)) {
            OperadorId = 0;
            OperadorNome.clear();
            OperadorLogin.clear();
            if (empresa == 0) {
                EmpresaRecusada = true;
                MensagemErro("Nenhuma empresa cadastrada com o CNPJ/CPF " + apara(cnpj) +
                             ".\r\nInforme o CNPJ ou CPF de uma empresa cadastrada.");
            }
            return false;
        }
        (void)empSel;
        fDmEmpresas->AbasteceVarGlobal(empresa);
        fDmPaises_UF_Cidades->AtualizaDados();
        if (fDmPadrao)
            fDmPadrao->Config_fForPrincipal();
        return true;
    } catch (...) {
        TrataErro("Não foi possível buscar dados da personalização", std::current_exception());
        return false;
    }
}

} // namespace trandor::client
