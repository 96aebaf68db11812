#include "server/services/uSMOperadores.h"

#include "platform/firebird/Transaction.h"
#include "server/services/uSenhaOperador.h"

#include <mutex>

namespace trandor::server {

using platform::dataset::Value;
using platform::firebird::Query;
using Json = nlohmann::ordered_json;

namespace {

// The first operator is made once, even when two logins arrive together.
std::mutex g_primeiroOperador;

std::string textoDoCorpo(const Json& corpo, const char* chave)
{
    auto it = corpo.find(chave);
    if (it == corpo.end() || it->is_null())
        return {};
    if (!it->is_string())
        throw ErroRequisicao(std::string(chave) + " deve ser um texto");
    return it->get<std::string>();
}

} // namespace

const DeclaracaoCadastro& TfSMOperadores::DeclaracaoOperadores()
{
    static const DeclaracaoCadastro d = [] {
        DeclaracaoCadastro d;
        d.classe = "TfSMOperadores";
        d.area = "Operadores";
        d.tabela = "OPERADORES";
        d.chave = "OPERADORES_ID";
        d.alias = "O";
        d.sqlLista =
            "SELECT O.OPERADORES_ID, O.NOME, O.LOGIN, O.LEMBRAR_SENHA, O.NIVEL, O.SKIN, O.VERSAO_REGISTRO,"
            " CASE O.NIVEL WHEN 1 THEN 'Master' WHEN 2 THEN 'Gerente' WHEN 3 THEN 'Operador' END AS NIVEL_CAPTION,"
            " CASE COALESCE(O.LEMBRAR_SENHA, 0) WHEN 0 THEN 'Não' WHEN 1 THEN 'Sim' END AS LEMBRAR_SENHA_CAPTION"
            " FROM OPERADORES O WHERE 1 = 1";
        d.ordem = "O.OPERADORES_ID";
        d.localizacao = Localizacao::Tabela;
        d.protegidas = {"SENHA"};
        d.secretas = {"SENHA"};
        return d;
    }();
    return d;
}

TfSMOperadores::TfSMOperadores() : TfSMCadastro(DeclaracaoOperadores()) {}

void TfSMOperadores::AjustaRegistro(platform::dataset::Dataset& linha, const Json& corpo, ModoGravacao)
{
    // No password, or an empty one, keeps the stored hash.
    const std::string senha = LimpaSenha(textoDoCorpo(corpo, "SENHA"));
    if (!senha.empty())
        linha.fieldByName("SENHA").setString(GeraHashSenha(senha));
    // The writer reads a 0 as no value; the flag is 1 or 0, never empty.
    auto& lembrar = linha.fieldByName("LEMBRAR_SENHA");
    if (lembrar.isNull())
        lembrar.setInteger(0);
}

bool TfSMOperadores::UpdateOperadores_Login()
{
    if (ConteudoVazio())
        return false;
    const Json corpo = CorpoJSON();
    if (!corpo.is_object())
        throw ErroRequisicao("O corpo da requisição deve ser um objeto JSON");
    const std::string login = LimpaSenha(textoDoCorpo(corpo, "LOGIN"));
    const std::string senha = LimpaSenha(textoDoCorpo(corpo, "SENHA"));
    if (login.empty() || senha.empty())
        return false;

    auto& tx = FDTransaction();
    auto semOperadores = [&tx] {
        Value n = Query(tx, "SELECT COUNT(*) FROM OPERADORES").scalar();
        auto c = std::get_if<int64_t>(&n);
        return c && *c == 0;
    };
    if (semOperadores()) {
        std::lock_guard lk(g_primeiroOperador);
        if (semOperadores()) {
            Query novo(tx, "INSERT INTO OPERADORES (NOME, LOGIN, SENHA, NIVEL, LEMBRAR_SENHA)"
                           " VALUES (:NOME, :LOGIN, :SENHA, 1, 0)");
            novo.markSecret("SENHA");
            novo.set("NOME", Value{login});
            novo.set("LOGIN", Value{login});
            novo.set("SENHA", Value{GeraHashSenha(senha)});
            novo.execute();
            tx.commit();   // before another login can count the operators
            return true;
        }
    }

    // User names are typed in upper case on the login screen; stored ones may not be.
    Query q(tx, "SELECT OPERADORES_ID, SENHA FROM OPERADORES"
                " WHERE UPPER(TRIM(LOGIN)) = UPPER(:LOGIN) ORDER BY OPERADORES_ID");
    q.markSecret("SENHA");
    q.set("LOGIN", Value{login});
    auto ds = q.open();
    for (ds.first(); !ds.eof(); ds.next()) {
        const std::string armazenada = ds.fieldByName("SENHA").asString();
        if (!ConfereSenha(senha, armazenada))
            continue;
        if (!EhHashSenha(armazenada)) {
            // A password kept in the clear by an older database is hashed now.
            Query up(tx, "UPDATE OPERADORES SET SENHA = :SENHA WHERE OPERADORES_ID = :ID");
            up.markSecret("SENHA");
            up.set("SENHA", Value{GeraHashSenha(senha)});
            up.set("ID", Value{ds.fieldByName("OPERADORES_ID").asInteger()});
            up.execute();
        }
        return true;
    }
    if (ds.isEmpty()) {
        // The same work as a wrong password, so the answer's time does not tell a login exists.
        static const std::string referencia = GeraHashSenha("referencia");
        ConfereSenha(senha, referencia);
    }
    return false;
}

namespace {
const bool registrado = [] {
    RegistraCadastro<TfSMOperadores>(TfSMOperadores::DeclaracaoOperadores());
    RegistraMetodos<TfSMOperadores> extra("TfSMOperadores", [](auto& m) {
        m("UpdateOperadores_Login", &TfSMOperadores::UpdateOperadores_Login);
    });
    return true;
}();
} // namespace

} // namespace trandor::server
