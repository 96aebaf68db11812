// Texts the shell shows in more than one place.
#pragma once

namespace trandor::client {

inline constexpr const char* kMsgErroInesperado = "Erro inesperado. Contate a Quorvel Sistemas";
// The server out of reach (stopped, or the network between): an outage the
// user can act on, said once per action and not as a program fault.
inline constexpr const char* kMsgServidorInacessivel =
    "Servidor fora do ar ou inacessível: verifique a rede e tente de novo.";
inline constexpr const char* kMsgSemComunicacaoContato = kMsgServidorInacessivel;
inline constexpr const char* kMsgSemComunicacaoTente =
    "Não foi possível estabelecer comunicação com o servidor\n\nTente novamente";
inline constexpr const char* kMsgNenhumRegistro = "Não há nenhum registro.";
inline constexpr const char* kMsgFalhaGravacaoServidor = "O servidor não aceitou a operação.";
// A save refused because another user saved the same record since it was opened.
inline constexpr const char* kMsgRegistroAlteradoCliente =
    "O registro foi alterado por outro usuário desde que foi aberto.";
// The REST account refused (401): a setting the user mends, not a program
// fault, so said in an error box with what to check.
inline constexpr const char* kMsgContaRecusada =
    "O servidor recusou a conta de acesso (REST_USUARIO e REST_SENHA do ArqLogin.ini).\n"
    "Confira o Usuário REST e a Senha REST na tela Configurações do Servidor: devem ser os da conta "
    "configurada no servidor (BD.ini).";
inline constexpr const char* kMsgLoginInvalido = "Usuário e/ou Senha inválidos";
inline constexpr const char* kMsgAguardeConfigServidor = "Aguarde - Configuração do Servidor em Processo";
// After an e-mail the account's settings refused: where to mend them.
inline constexpr const char* kConfiraContaEmail =
    "\r\rConfira a conta de e-mail da empresa em Configurações > Conta de Email.";
inline constexpr const char* kMsgSemConfirmacaoConexao =
    "Não há confirmação de conexao com o banco de dados.\r\nClique no botão Teste de Conexão";

} // namespace trandor::client
