// Shared helpers of the finance tests: a company with its accounts, a client
// with its ledger account, titles made over REST and read back.
#pragma once
#include "ApoioCadastros.h"

#include "common/DateTime.h"

namespace trandor::test {

// Builds the finance rows that tests start from and hands back their database keys. Accounts and
// clients are inserted straight into the tables, while titles are posted to the server so that its
// own save code runs. The usual order is company, account, client, title, since each step takes
// the key the previous one returned. The server and the database access come from the base class,
// so nothing here works before its suite set-up has run.
class FinanceiroTeste : public CadastrosTeste {
protected:
    static std::string rec() { return base("TfSMTitulosReceber"); }
    static std::string pag() { return base("TfSMTitulosPagar"); }
    static std::string mov() { return base("TfSMMovContabil"); }
    static std::string s(int64_t n) { return std::to_string(n); }
    // Takes day, month, year, while Date is built as year, month, day. The serial is the form in
    // which dates go into the REST paths.
    static int64_t dia(int d, int m, int a) { return trandor::Date{a, m, d}.serial(); }

    // An account of the company: structure "1.01.003" gives the levels 1, 01, 003.
    static int64_t novaConta(int64_t emp, const std::string& estrutura, const std::string& descricao,
                             const std::string& analitica = "S", int64_t grupo = 0)
    {
        std::vector<std::string> niveis;
        size_t ini = 0;
        // Cuts at each dot and keeps the rest as the last level. For "1.01.003" the dots are at 1
        // and 4, so the pieces start at 0, 2 and 5. A structure without dots gives one level.
        for (size_t p = estrutura.find('.'); ; p = estrutura.find('.', ini)) {
            niveis.push_back(estrutura.substr(ini, p == std::string::npos ? std::string::npos : p - ini));
            if (p == std::string::npos)
                break;
            ini = p + 1;
        }
        std::string colunas = "PLANO_CONTAS_ID, EMPRESAS_ID, ESTRUTURAM, DESCRICAO, CONTA_ANALITICA, REDUZIDO, PLANO_GRUPOS_ID";
        std::string valores = "0, ?, ?, ?, ?, ?, ?";
        std::vector<platform::dataset::Value> params{emp, estrutura, descricao, analitica, estrutura,
                                                     grupo > 0 ? platform::dataset::Value{grupo} : platform::dataset::Value{}};
        for (size_t i = 0; i < niveis.size(); ++i) {
            colunas += ", NIVEL" + std::to_string(i + 1);
            valores += ", ?";
            // NIVEL1 is bound as an integer and the deeper levels as text, which keeps the leading
            // zeros of "01" and "003". The first level must therefore be numeric, or stoll throws.
            if (i == 0)
                params.emplace_back(int64_t{std::stoll(niveis[i])});
            else
                params.emplace_back(niveis[i]);
        }
        executa("INSERT INTO PLANO_CONTAS (" + colunas + ") VALUES (" + valores + ")", params);
        // The insert sends 0 as key, so the real one is read back by company and structure.
        return inteiro("SELECT MAX(PLANO_CONTAS_ID) FROM PLANO_CONTAS WHERE EMPRESAS_ID = ? AND ESTRUTURAM = ?",
                       {emp, estrutura});
    }

    static int64_t novoCliente(int64_t emp, const std::string& nome, int64_t conta)
    {
        // An account of 0 or less is stored as NULL: a client without a ledger account.
        executa("INSERT INTO CLIENTES (CLIENTES_ID, EMPRESAS_ID, NOME, PLANO_CONTAS_ID) VALUES (0, ?, ?, ?)",
                {emp, nome, conta > 0 ? platform::dataset::Value{conta} : platform::dataset::Value{}});
        return inteiro("SELECT MAX(CLIENTES_ID) FROM CLIENTES WHERE EMPRESAS_ID = ? AND NOME = ?", {emp, nome});
    }

    // A title with one instalment and its gross line, by POST; answers its key.
    static int64_t novoTitulo(const std::string& classe, int64_t emp, int64_t cliente, const std::string& valor,
                              int64_t venc, const std::string& doc = "77", const std::string& dupl = "1/1")
    {
        // One date serves as entry, due and real due date.
        const std::string data = trandor::Date::fromSerial(venc).formatBr();
        Json corpo{{"TITULO_ID", 0}, {"EMPRESAS_ID", emp}, {"CLIENTES_ID", cliente},
                   {"NUMERO_DOCUMENTO", std::stoll(doc)}, {"NUMERO_DUPLICATA", dupl},
                   {"TituloMov", Json::array({Json{{"TITULO_MOV_ID", -1}, {"EMPRESAS_ID", emp}, {"INDICE", 1},
                                                   {"DATA_LAN", data}, {"DATA_VENC", data}, {"DATA_VENC_REAL", data},
                                                   {"TituloMovLan", Json::array({Json{
                                                        {"MOV_CONTABIL_ID", -1}, {"EMPRESAS_ID", emp},
                                                        {"DATA_LAN", data}, {"VALOR", valor},
                                                        {"NAT_VALOR_ID", itemCombo("Valor bruto", "MovContab_NatValor")},
                                                        {"TIPO_LAN_CONTAB_ID", itemCombo("Débito", "MovContab_TipoLan")}}})}}})}};
        // classe must be exactly what rec() or pag() returns: anything other than rec() is posted
        // to TitulosPagar.
        EXPECT_EQ(post(classe + (classe == rec() ? "TitulosReceber" : "TitulosPagar"), corpo), 200);
        // Takes the company's highest title key, so it must run right after the post. A failed
        // post does not stop here and yields an older title's key, or 0.
        return inteiro("SELECT MAX(TITULO_ID) FROM TITULO WHERE EMPRESAS_ID = ?", {emp});
    }

    // A GET answering the result envelope {"result":[x]}: x.
    static Json resultado(const std::string& caminho)
    {
        Json r = get(caminho);
        // An answer without a filled result array is returned whole.
        if (r.is_object() && r.contains("result") && r["result"].is_array() && !r["result"].empty())
            return r["result"][0];
        return r;
    }
};

} // namespace trandor::test
