// The client's process-wide state: the server's address and REST account,
// the selected company, the logged-in operator, the working folders under
// the home folder, and the settings file "ArqLogin.ini" with its keys.
#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "common/IniFile.h"

namespace trandor::client {

// ---- server and session
extern std::string HostServidor;
extern std::string PortaServidor;
extern std::string URLServidor;        // "http://" + host + ":" + port + "/datasnap/rest/"
extern std::string ProtocoloServidor;  // "http", or "https" when ArqLogin.ini says PROTOCOLO=https
extern std::string RestUsuario;        // the REST account (ArqLogin.ini REST_USUARIO / REST_SENHA)
extern std::string RestSenha;
// With https, the file (PEM or DER) of the server's certificate, or of the
// authority that issued it, trusted beside the system's authorities
// (ArqLogin.ini CERTIFICADO_SERVIDOR, relative to the home folder); empty:
// the system's authorities alone.
extern std::filesystem::path CertificadoServidor;
extern bool UsarVersaoCTeAnterior;

// ---- selected company and logged-in operator
extern int EmpresaId;
extern int EmpresaIdInterno;
extern std::string EmpresaNome;
extern bool EmpresaHabilitaContab;
extern int OperadorId;
extern std::string OperadorNome;
extern std::string OperadorLogin;
extern bool EmissaoContingencia;

// ---- working folders (absolute; the folder variables end in a separator
// where the original's did, which std::filesystem makes irrelevant)
extern std::filesystem::path ExeNome;
extern std::filesystem::path ExeDiretorio;
extern std::filesystem::path DirRemessa;
extern std::filesystem::path DirBackups;
extern std::filesystem::path DirRetorno;
extern std::filesystem::path DirTemporarios;
extern std::filesystem::path DirExportacoes;
extern std::filesystem::path DirXMLRejeitadas;
extern std::filesystem::path DirConfig;
extern std::filesystem::path DirReport;
extern std::filesystem::path DirReportView;
extern std::filesystem::path DirLogos;

// ---- files the program ships (found beside the program or in its installed
// data folder, never only under the home folder)
// The authority's schema packages.
std::filesystem::path PastaSchemas();
// The print template `nome` ("DACTE_RETRATO.json"): the one the user put in
// DirReport, else the shipped one.
std::filesystem::path ModeloImpressao(const std::string& nome);

// Folder variables from the home folder and the program file; creates the
// seven working folders (each with two attempts), ignoring failures.
void InicializaVariaveis(const std::filesystem::path& home, const std::filesystem::path& exe = {});
void InicializaDiretorios(const std::filesystem::path& home, const std::filesystem::path& exe = {});
// Up to `Tentativas` attempts at creating the folder and its parents; false
// when creating raised.
bool CriaDiretorios(const std::filesystem::path& Caminho, int Tentativas);

// Back to the state of a fresh start (no server, company or operator).
void ZeraGlobais();

// True when an operator is logged in / a company is selected.
inline bool Logado() { return OperadorId > 0; }
inline bool Selecionada() { return EmpresaId > 0; }

// Status-bar text of the selected company ("007 - Matriz"; "Selecione uma empresa.").
std::string TextoEmpresaSelecionada();
// Status-bar text of the logged-in operator ("Selecione um usuário para iniciar.").
std::string TextoOperadorLogado();

// ---- ArqLogin.ini (section DADOS), readable and writable by its owner only
std::filesystem::path ArqLogin();
inline constexpr std::string_view kSecaoArqLogin = "DADOS";
// Opens the file for reading (an absent file reads as empty).
IniFile LeArqLogin();
// Writes through `alterar` and leaves the file with owner-only permissions.
// Throws std::runtime_error when the file cannot be written.
void GravaArqLogin(const std::function<void(IniFile&)>& alterar);
// Reads the REST account, the protocol and the server's certificate to
// trust from ArqLogin.ini into the globals.
void LeContaRest();
// A path as ArqLogin.ini gives it: relative ones from the home folder.
std::filesystem::path CaminhoDoArqLogin(const std::string& valor);
// Base address of the REST interface for a host and port.
std::string MontaURLServidor(std::string_view host, std::string_view porta);

// ---- ending the process
// Ends the client (the process and nothing else). Tests install a handler
// that only records the request; `ProcessoEncerrando` then answers true so
// loops waiting on the user stop.
void EncerraProcesso(const std::string& NomeArquivo);
void SetEncerraProcessoHandler(std::function<void(const std::string&)> handler);
bool ProcessoEncerrando();
void ReiniciaEncerramento();

} // namespace trandor::client
