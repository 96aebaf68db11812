// Shared helpers of the register tests: one real server per test suite over
// a fresh embedded database, JSON calls and direct checks in the database.
#pragma once
#include "fiscal/core/FiscTimeZone.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"
#include "server/services/uSMCadastro.h"
#include "tests/support/server/ServidorTeste.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <string>

namespace trandor::test {

using Json = nlohmann::ordered_json;

// An access key of 44 digits: the 43 given (or 43 times one digit) and their
// modulo-11 check digit, as the server checks keys.
inline std::string chaveComDigito(const std::string& base43)
{
    int soma = 0, peso = 2;
    for (auto it = base43.rbegin(); it != base43.rend(); ++it) {
        soma += (*it - '0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    return base43 + static_cast<char>('0' + (resto < 2 ? 0 : 11 - resto));
}
inline std::string chave44(char digito) { return chaveComDigito(std::string(43, digito)); }

class CadastrosTeste : public ::testing::Test {
protected:
    static void SetUpTestSuite() { srv_ = new ServidorTeste(); }
    static void TearDownTestSuite()
    {
        delete srv_;
        srv_ = nullptr;
    }

    static std::string base(const std::string& classe) { return "/datasnap/rest/" + classe + "/"; }

    // GET that must answer 200 with JSON.
    static Json get(const std::string& caminho)
    {
        auto r = srv_->get(caminho);
        EXPECT_TRUE(r) << caminho;
        if (!r)
            return {};
        EXPECT_EQ(r->status, 200) << caminho << " -> " << r->body;
        return Json::parse(r->body.empty() ? std::string("null") : r->body);
    }
    static int post(const std::string& caminho, const Json& corpo)
    {
        auto r = srv_->post(caminho, corpo.is_null() ? std::string() : corpo.dump());
        EXPECT_TRUE(r) << caminho;
        return r ? r->status : -1;
    }
    // The body of a PUT as the program's client sends it: the row's version
    // (VERSAO_REGISTRO) travels back with it. A test body that names a row of
    // the class's table and leaves the version out gets the stored one, as a
    // screen that opened the row would hold it; a body with its own version
    // (a stale one, say) goes as it is.
    static Json comVersao(const std::string& caminho, Json corpo)
    {
        const std::string raiz = "/datasnap/rest/";
        if (!corpo.is_object() || caminho.rfind(raiz, 0) != 0)
            return corpo;
        const std::string classe = caminho.substr(raiz.size(), caminho.find('/', raiz.size()) - raiz.size());
        if (!poeVersao(classe, corpo))
            // A body of several rows (the agenda's events): each one its own.
            for (auto& [nome, valor] : corpo.items())
                if (valor.is_array())
                    for (auto& e : valor)
                        if (e.is_object())
                            poeVersao(classe, e);
        return corpo;
    }
    // The stored version into a row object that names its key and has none;
    // the table is the class's, else the one the object's first key names
    // ("AGENCIA_ID": AGENCIA; the company it belongs to is no such key).
    // False when the object names no such row.
    static bool poeVersao(const std::string& classe, Json& linha)
    {
        const std::string versao = trandor::server::kColunaVersao;
        std::string tabela, chave;
        for (const auto& t : trandor::server::TabelasRegistradas())
            if (t.classe == classe && linha.contains(t.chave))
                tabela = t.tabela, chave = t.chave;
        for (auto it = linha.begin(); tabela.empty() && it != linha.end(); ++it)
            if (it.key() != "EMPRESAS_ID" && it.key().size() > 3 && it.key().compare(it.key().size() - 3, 3, "_ID") == 0 &&
                inteiro("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ? AND RDB$FIELD_NAME = ?",
                        {it.key().substr(0, it.key().size() - 3), versao}) > 0)
                tabela = it.key().substr(0, it.key().size() - 3), chave = it.key();
        if (tabela.empty())
            return false;
        const auto id = trandor::server::InteiroDoCorpo(linha, chave);
        if (!id || *id <= 0)
            return true;
        if (!linha.contains(versao)) {
            auto v = escalar("SELECT COALESCE(" + versao + ", 0) FROM " + tabela + " WHERE " + chave + " = ?",
                             {platform::dataset::Value{*id}});
            if (auto n = std::get_if<int64_t>(&v))
                linha[versao] = *n;
        }
        return true;
    }
    static int put(const std::string& caminho, const Json& corpo)
    {
        auto r = srv_->put(caminho, corpo.is_null() ? std::string() : comVersao(caminho, corpo).dump());
        EXPECT_TRUE(r) << caminho;
        return r ? r->status : -1;
    }
    // The status of a GET (a write published as GET, such as a child delete).
    static int getStatus(const std::string& caminho)
    {
        auto r = srv_->get(caminho);
        EXPECT_TRUE(r) << caminho;
        return r ? r->status : -1;
    }
    static int del(const std::string& caminho)
    {
        auto r = srv_->del(caminho);
        EXPECT_TRUE(r) << caminho;
        return r ? r->status : -1;
    }

    // One value from the test's own attachment.
    static platform::dataset::Value escalar(const std::string& sql, std::vector<platform::dataset::Value> params = {})
    {
        auto b = srv_->banco();
        platform::firebird::Transaction tx(*b);
        platform::firebird::Query q(tx, sql);
        for (size_t i = 0; i < params.size(); ++i)
            q.set(static_cast<int>(i), params[i]);
        return q.scalar();
    }
    static int64_t inteiro(const std::string& sql, std::vector<platform::dataset::Value> params = {})
    {
        auto v = escalar(sql, std::move(params));
        auto n = std::get_if<int64_t>(&v);
        return n ? *n : 0;
    }
    static std::string texto(const std::string& sql, std::vector<platform::dataset::Value> params = {})
    {
        auto v = escalar(sql, std::move(params));
        auto s = std::get_if<std::string>(&v);
        return s ? *s : std::string("<null>");
    }
    static void executa(const std::string& sql, std::vector<platform::dataset::Value> params = {})
    {
        auto b = srv_->banco();
        platform::firebird::Transaction tx(*b);
        platform::firebird::Query q(tx, sql);
        for (size_t i = 0; i < params.size(); ++i)
            q.set(static_cast<int>(i), params[i]);
        q.execute();
        tx.commit();
    }

    static int64_t itemCombo(const std::string& caption, const std::string& grupo)
    {
        return inteiro("SELECT MIN(ITEMSCOMBO_ID) FROM ITEMSCOMBO WHERE CAPTION = ? AND NOMECAMPO = ?",
                       {caption, grupo});
    }
    static int64_t principal() { return itemCombo("Principal", "Tipo_Endereco"); }

    // A text no other test uses.
    static std::string unico(const std::string& prefixo)
    {
        static std::atomic<int> n{0};
        return prefixo + std::to_string(++n);
    }

    // A CNPJ (CPF) with its check digits that no other test uses: the
    // server refuses a document whose digits are wrong.
    static std::string cnpjUnico()
    {
        static std::atomic<long> n{0};
        std::string s = std::to_string(20000000 + ++n) + "0001";
        for (const int tamanho : {12, 13}) {
            int soma = 0;
            for (int i = 0, peso = tamanho - 7; i < tamanho; ++i) {
                soma += (s[static_cast<size_t>(i)] - '0') * peso;
                peso = peso == 2 ? 9 : peso - 1;
            }
            const int resto = soma % 11;
            s += static_cast<char>('0' + (resto < 2 ? 0 : 11 - resto));
        }
        return s;
    }
    static std::string cpfUnico()
    {
        static std::atomic<long> n{0};
        std::string s = std::to_string(300000000 + ++n);
        for (const int tamanho : {9, 10}) {
            int soma = 0;
            for (int i = 0; i < tamanho; ++i)
                soma += (s[static_cast<size_t>(i)] - '0') * (tamanho + 1 - i);
            const int resto = soma % 11;
            s += static_cast<char>('0' + (resto < 2 ? 0 : 11 - resto));
        }
        return s;
    }

    // An address object for a body.
    static Json endereco(const std::string& logradouro, int64_t tipo, const std::string& status = "S")
    {
        return Json{{"ENDERECO_ID", 0}, {"TIPO_ENDERECO_ID", tipo}, {"STATUS", status},
                    {"LOGRADOURO", logradouro}, {"CEP", "01001000"}, {"MUNICIPIOS_ID", 1}};
    }

    // Now as the clock of the company's state reads (what the server stamps
    // on its documents).
    static trandor::DateTime agoraDaEmpresa(int64_t empresa)
    {
        const std::string uf = texto("SELECT UF.UF FROM ENDERECO E JOIN MUNICIPIOS M ON M.MUNICIPIOS_ID = E.MUNICIPIOS_ID"
                                     " JOIN ESTADOS UF ON UF.ESTADOS_ID = M.ESTADOS_ID WHERE E.EMPRESAS_ID = ?"
                                     " ORDER BY E.ENDERECO_ID ROWS 1",
                                     {platform::dataset::Value{empresa}});
        fisc::TTimeZoneConf conf;
        conf.SetModoDeteccao(fisc::TTimeZoneModoDeteccao::tzPCN);
        return fisc::AgoraNoFuso(conf, uf == "<null>" ? std::string() : uf);
    }

    // A new company with a principal address; answers its key.
    static int64_t novaEmpresa()
    {
        const std::string cnpj = cnpjUnico();
        Json corpo{{"NOME", "Empresa " + cnpj}, {"CNPJ", cnpj}, {"ID_INTERNO", 1},
                   {"Enderecos", Json::array({endereco("Rua da Empresa", principal())})}};
        EXPECT_EQ(post(base("TfSMEmpresas") + "Empresas", corpo), 200);
        return inteiro("SELECT EMPRESAS_ID FROM EMPRESAS WHERE CNPJ = ?", {cnpj});
    }

    static ServidorTeste* srv_;
};

} // namespace trandor::test
