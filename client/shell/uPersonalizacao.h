// TPersonalizacao: the login procedure. Finds the server (ArqLogin.ini, the
// server-settings form until a reachable server is saved), checks the
// operator's login and password on the server, selects the company and
// shows the new state on the main window.
#pragma once
#include <string>

namespace trandor::client {

class TfClientModule;
class TfDmEmpresas;
class TfDmOperadores;
class TfDmPaises_UF_Cidades;

class TPersonalizacao {
public:
    bool BuscaPersonalizacao(const std::string& cnpj, const std::string& Usuario, const std::string& Senha);
    // The last BuscaPersonalizacao failed because the server refused the
    // user and password.
    bool SenhaRecusada = false;
    // The last BuscaPersonalizacao failed because no company has the CNPJ/CPF typed.
    bool EmpresaRecusada = false;
    // Shows the server-settings form; always answers false.
    bool AbreConfigServidor();

    TfClientModule* GetClientModule();
    TfDmEmpresas* GetDmEmpresas();
    TfDmPaises_UF_Cidades* GetDmPaises_UF_Cidades();
    TfDmOperadores* GetDmOperadores();

private:
    // Reads the server's address; false when the settings form had to open.
    bool leServidor(int& empSel);
    // The operator's check on the server; false when refused (the user was
    // told). `configRecusada`: the server refused the connection's settings
    // and the settings screen was shown.
    bool confereOperador(const std::string& Usuario, const std::string& Senha, bool& configRecusada);
};

} // namespace trandor::client
