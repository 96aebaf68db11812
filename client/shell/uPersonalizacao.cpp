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

bool TPersonalizacao::confereOperador(const std::string& Usuario, const std::string& Senha, bool& contaRecusada)
{
    contaRecusada = false;
    const std::string login = apara(Usuario);
    // A fresh database has no operator: the first login makes the Master.
    const int status = fDmOperadores->SemOperadores() ? 1 : 0;
    if (fDmOperadores->UltimoStatus == 401)
        return false;   // the request layer told the user and opened the settings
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
    } catch (const TErroServidor& e) {
        if (e.status == 401) {
            TrataErro(kMsgContaRecusada, e);
            contaRecusada = true;
            return false;
        }
        throw;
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
    try {
        int empSel = 0;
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
        bool contaRecusada = false;
        if (!confereOperador(Usuario, Senha, contaRecusada)) {
            if (contaRecusada)
                AbreConfigServidor();
            return false;
        }
        if (empSel <= 0)
            empSel = fDmEmpresas->BuscaPorCNPJ(cnpj);
        fDmEmpresas->AbasteceVarGlobal(empSel);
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
