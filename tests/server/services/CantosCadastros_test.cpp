// The registers' corners: a login or a CFOP kept once, a synthetic account
// that still has sub-accounts, the caption of "remember password" off, and
// the wire's empty child rows, which never become stored rows.
#include "ApoioCadastros.h"

using namespace trandor::test;
using platform::dataset::Value;

namespace {

// Each test starts with a new company in `emp_`, so what it stores under that company can be
// counted or found by MAX without meeting rows of other tests.
class CantosCadastros : public CadastrosTeste {
protected:
    void SetUp() override { emp_ = novaEmpresa(); }
    static std::string s(int64_t n) { return std::to_string(n); }
    // Sends a body and returns status and message together, for the tests that check the wording
    // of a refusal. Any verb other than "POST" goes out as a PUT, and only then does the body pass
    // through `comVersao`.
    static std::pair<int, std::string> envia(const std::string& verbo, const std::string& caminho, const Json& corpo)
    {
        auto r = verbo == "POST" ? srv_->post(caminho, corpo.dump()) : srv_->put(caminho, comVersao(caminho, corpo).dump());
        // No response at all gives -1, which equals no HTTP status, so the caller's comparison
        // fails instead of a null result being read.
        if (!r)
            return {-1, {}};
        // Parsing without exceptions: a body that is not JSON gives a discarded value, which is no
        // string, and the raw body is returned. A JSON string loses its quotes, so the tests can
        // compare the bare message.
        auto j = Json::parse(r->body, nullptr, false);
        return {r->status, j.is_string() ? j.get<std::string>() : r->body};
    }
    int64_t emp_ = 0;
};

// A login counts as the same whatever its case and its outer blanks, on insert and on edit.
TEST_F(CantosCadastros, ASecondOperatorWithALoginInUseIsRefused)
{
    const std::string op = base("TfSMOperadores");
    const std::string login = unico("DUPL");
    ASSERT_EQ(post(op + "Operadores", Json{{"NOME", "Primeiro"}, {"LOGIN", login}, {"SENHA", "a"}}), 200);
    // Three spellings of one login: if it were DUPL7, the loop would try "DUPL7", " DUPL7 " and
    // "dupl7".
    for (const std::string& repetido : {login, " " + login + " ", [&] {
             std::string m = login;
             // The cast to unsigned char is needed because `tolower` is undefined for negative
             // values, which a plain char may hold.
             for (auto& ch : m) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
             return m;
         }()}) {
        auto [st, msg] = envia("POST", op + "Operadores", Json{{"NOME", "Segundo"}, {"LOGIN", repetido}, {"SENHA", "b"}});
        EXPECT_EQ(st, 400) << "'" << repetido << "'";
        EXPECT_EQ(msg, "Login já cadastrado.");
    }
    // Normalized on the column's side only, so a second row in any of the three spellings would be
    // counted; it relies on `login` itself being upper case without outer blanks.
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM OPERADORES WHERE UPPER(TRIM(LOGIN)) = ?", {login}), 1);
    // An edit that takes another operator's login is refused too; keeping one's own is not.
    const std::string outro = unico("OUTRO");
    ASSERT_EQ(post(op + "Operadores", Json{{"NOME", "Outro"}, {"LOGIN", outro}, {"SENHA", "c"}}), 200);
    const int64_t id = inteiro("SELECT OPERADORES_ID FROM OPERADORES WHERE LOGIN = ?", {outro});
    // The body brings only the key and the login, so the refusal can come from nothing but the
    // login taken from the first operator.
    EXPECT_EQ(envia("PUT", op + "Operadores/1", Json{{"OPERADORES_ID", id}, {"LOGIN", login}}).first, 400);
    // The search for a login in use has to leave out the row being edited, or no operator could be
    // saved again with its own.
    EXPECT_EQ(envia("PUT", op + "Operadores/1", Json{{"OPERADORES_ID", id}, {"LOGIN", outro}, {"NOME", "Mesmo"}}).first,
              200);
}

// The flag is taken through 0, 1 and 0 again, since 0 is a real answer here and must not be
// treated as a field left out.
TEST_F(CantosCadastros, AnOperatorSavedWithoutRememberingThePasswordReadsNao)
{
    const std::string op = base("TfSMOperadores");
    const std::string login = unico("LEMB");
    ASSERT_EQ(post(op + "Operadores", Json{{"NOME", "Lembra"}, {"LOGIN", login}, {"SENHA", "a"}, {"LEMBRAR_SENHA", 0}}),
              200);
    const int64_t id = inteiro("SELECT OPERADORES_ID FROM OPERADORES WHERE LOGIN = ?", {login});
    // NULL does not match `= 0`, so a count of 1 shows that the 0 itself was stored.
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM OPERADORES WHERE OPERADORES_ID = ? AND LEMBRAR_SENHA = 0", {Value{id}}), 1);
    Json l = get(op + "Operadores/" + s(id));
    EXPECT_EQ(l[0]["LEMBRAR_SENHA_CAPTION"], "Não");
    EXPECT_EQ(put(op + "Operadores/1", Json{{"OPERADORES_ID", id}, {"LEMBRAR_SENHA", 1}}), 200);
    EXPECT_EQ(get(op + "Operadores/" + s(id))[0]["LEMBRAR_SENHA_CAPTION"], "Sim");
    // Back to 0 by an edit: an update that took 0 for "not sent" would leave the caption at "Sim".
    EXPECT_EQ(put(op + "Operadores/1", Json{{"OPERADORES_ID", id}, {"LEMBRAR_SENHA", 0}}), 200);
    EXPECT_EQ(get(op + "Operadores/" + s(id))[0]["LEMBRAR_SENHA_CAPTION"], "Não");
}

// The same rule as for logins, now for the CFOP: outer blanks do not make it a different code.
TEST_F(CantosCadastros, ASecondOperationNatureWithACfopInUseIsRefused)
{
    const std::string n = base("TfSMNaturezaOperacao");
    ASSERT_EQ(post(n + "NaturezaOperacao", Json{{"NATOP_ID", 0}, {"CFOP", "T5932"}, {"ROTULO", "Primeira"}}), 200);
    for (const std::string& cfop : {"T5932", " T5932 "}) {
        auto [st, msg] = envia("POST", n + "NaturezaOperacao", Json{{"NATOP_ID", 0}, {"CFOP", cfop}, {"ROTULO", "Segunda"}});
        EXPECT_EQ(st, 400);
        EXPECT_EQ(msg, "CFOP já cadastrado.");
    }
    // Trimmed in the query, so that a copy stored with its blanks would be counted too.
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM NATOP WHERE TRIM(CFOP) = 'T5932'"), 1);
    ASSERT_EQ(post(n + "NaturezaOperacao", Json{{"NATOP_ID", 0}, {"CFOP", "T6932"}, {"ROTULO", "Outra"}}), 200);
    const int64_t outra = inteiro("SELECT NATOP_ID FROM NATOP WHERE CFOP = 'T6932'");
    EXPECT_EQ(envia("PUT", n + "NaturezaOperacao/1", Json{{"NATOP_ID", outra}, {"CFOP", "T5932"}}).first, 400);
    // An edit that does not bring the CFOP must pass: the check for a code in use concerns only
    // the one sent.
    EXPECT_EQ(envia("PUT", n + "NaturezaOperacao/1", Json{{"NATOP_ID", outra}, {"ROTULO", "Renomeada"}}).first, 200);
}

// Builds a small chart of four accounts and deletes it in both directions: from the top it is
// refused, from the bottom up it goes through.
TEST_F(CantosCadastros, ASyntheticAccountWithSubAccountsIsNotDeleted)
{
    // Writes an account straight into the table, without going through REST, and returns its key.
    // The levels {"1","1","01","00","0000"} become the structure "1.1.01.00.0000" and also fill
    // NIVEL1 to NIVEL5.
    auto conta = [&](std::vector<std::string> niveis, const std::string& analitica) {
        std::string estr, cols = "PLANO_CONTAS_ID, EMPRESAS_ID, ESTRUTURAM, DESCRICAO, CONTA_ANALITICA", vals = "0, ?, ?, ?, ?";
        for (size_t i = 0; i < niveis.size(); ++i)
            estr += (i ? "." : "") + niveis[i];
        // The order must follow the columns: the four fixed values first, then one for each level,
        // added in the same turn of the loop as its column and its question mark.
        std::vector<Value> p{Value{emp_}, Value{estr}, Value{"Conta " + estr}, Value{analitica}};
        for (size_t i = 0; i < niveis.size(); ++i) {
            cols += ", NIVEL" + std::to_string(i + 1);
            vals += ", ?";
            // Only the first level is bound as a number; the others stay text, which keeps their
            // leading zeros ("01", "0001").
            p.push_back(i == 0 ? Value{int64_t{std::stoll(niveis[i])}} : Value{niveis[i]});
        }
        executa("INSERT INTO PLANO_CONTAS (" + cols + ") VALUES (" + vals + ")", p);
        // The insert gives 0 as the key, so the stored one is read back by company and structure.
        return inteiro("SELECT MAX(PLANO_CONTAS_ID) FROM PLANO_CONTAS WHERE EMPRESAS_ID = ? AND ESTRUTURAM = ?",
                       {Value{emp_}, Value{estr}});
    };
    // As the default chart writes them: a synthetic account keeps zeros below.
    const int64_t sintetica = conta({"1", "1", "01", "00", "0000"}, "N");
    const int64_t irma = conta({"1", "1", "02", "00", "0000"}, "N");
    // This account lies under 1.1.01 because it repeats those three levels and fills the fourth,
    // which its parent keeps at zeros. 1.1.02 differs already at the third level and has nothing
    // below it.
    const int64_t filha = conta({"1", "1", "01", "01", "0000"}, "N");
    const int64_t neta = conta({"1", "1", "01", "01", "0001"}, "S");
    const std::string pc = base("TfSMPlano_Contas") + "Plano_Contas/" + s(emp_) + "/";
    // Returns the status and, when the body is a JSON string, its message; otherwise the message
    // is empty. No response gives -1.
    auto apaga = [&](int64_t id) {
        auto r = srv_->del(pc + s(id));
        auto j = r ? Json::parse(r->body, nullptr, false) : Json();
        return std::pair<int, std::string>{r ? r->status : -1, j.is_string() ? j.get<std::string>() : std::string()};
    };
    // Both levels above the last account are tried: being itself a sub-account does not free
    // `filha` from the rule.
    for (int64_t pai : {sintetica, filha}) {
        auto [st, msg] = apaga(pai);
        EXPECT_EQ(st, 400);
        EXPECT_EQ(msg, "A conta possui subcontas e não pode ser excluída: exclua primeiro as subcontas.");
    }
    // Two refusals must leave all four accounts in place.
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM PLANO_CONTAS WHERE EMPRESAS_ID = ?", {Value{emp_}}), 4);
    // A synthetic account with none, and the chart from the bottom up.
    EXPECT_EQ(apaga(irma).first, 200);
    // The order matters here: `filha` and `sintetica`, refused above, can go only once the account
    // below each of them is gone.
    EXPECT_EQ(apaga(neta).first, 200);
    EXPECT_EQ(apaga(filha).first, 200);
    EXPECT_EQ(apaga(sintetica).first, 200);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM PLANO_CONTAS WHERE EMPRESAS_ID = ?", {Value{emp_}}), 0);
}

// The wire's empty row (one object of nulls, as an empty list travels), and a
// new row the user left blank, are never stored, on every register with
// child lists, whether the record is included or edited.
TEST_F(CantosCadastros, EmptyChildRowsAreNeverStored)
{
    const Json enderecoVazio{{"ENDERECO_ID", nullptr}, {"CEP", nullptr}, {"LOGRADOURO", nullptr}, {"NUMERO", nullptr},
                             {"MUNICIPIOS_ID", nullptr}, {"STATUS_D", nullptr}, {"MUNICIPIO_NOME", nullptr}};
    // Blank without being null: a zero key, empty text, text of blanks only, a zero municipality
    // and a percentage of "0,00". None of these may make the row count as filled.
    const Json enderecoEmBranco{{"ENDERECO_ID", 0}, {"CEP", ""}, {"LOGRADOURO", "  "}, {"MUNICIPIOS_ID", 0},
                                {"PERC_DIF_ENTREGA", "0,00"}};
    const Json contatoVazio{{"CONTATOS_ID", nullptr}, {"NOME_CONTATO", nullptr}, {"FONE", nullptr},
                            {"DEPARTAMENTO_TXT", nullptr}};
    // One register with child lists: class and area form the URL, `chave` is the key that the edit
    // fills in, and `ligacao` is the column by which the child tables point back to the record.
    struct Caso {
        std::string classe, area, chave, tabelaFilho, ligacao;
        Json corpo;
    };
    // Clients, suppliers and logistics share this body and the key CLIENTES_ID, as all three are
    // kept in CLIENTES. Each call draws a new CNPJ, so the three do not clash over it.
    auto parte = [&](const std::string& nome) {
        return Json{{"CLIENTES_ID", 0}, {"EMPRESAS_ID", emp_}, {"NOME", nome}, {"TIPO_PESSOA", "J"}, {"CNPJ", cnpjUnico()}};
    };
    std::vector<Caso> casos = {
        {"TfSMClientes", "Clientes", "CLIENTES_ID", "", "CLIENTES_ID", parte("Cliente Vazio")},
        {"TfSMFornecedores", "Fornecedores", "CLIENTES_ID", "", "CLIENTES_ID", parte("Fornecedor Vazio")},
        {"TfSMLogistica", "Logistica", "CLIENTES_ID", "", "CLIENTES_ID", parte("Logistica Vazia")},
        {"TfSMMotoristas", "Motoristas", "MOTORISTAS_ID", "", "MOTORISTAS_ID",
         Json{{"MOTORISTAS_ID", 0}, {"EMPRESAS_ID", emp_}, {"NOME", "Motorista Vazio"}, {"CPF", cpfUnico()}}},
        {"TfSMVendedores", "Vendedores", "VENDEDOR_ID", "", "VENDEDOR_ID",
         Json{{"VENDEDOR_ID", 0}, {"EMPRESAS_ID", emp_}, {"NOME", "Vendedor Vazio"}, {"CPF", cpfUnico()}}},
        {"TfSMEmpresas", "Empresas", "EMPRESAS_ID", "", "EMPRESAS_ID",
         Json{{"EMPRESAS_ID", 0}, {"NOME", "Empresa Vazia"}, {"CNPJ", cnpjUnico()}}},
    };
    for (auto& k : casos) {
        // Drivers and sellers are sent without a contact list, and their contacts are not counted
        // either.
        const bool temContatos = k.classe != "TfSMMotoristas" && k.classe != "TfSMVendedores";
        Json corpo = k.corpo;
        // Both kinds of emptiness go in the same insert, so a count of 0 afterwards covers the
        // nulls and the blanks alike.
        corpo["Enderecos"] = Json::array({enderecoVazio, enderecoEmBranco});
        if (temContatos)
            corpo["Contatos"] = Json::array({contatoVazio});
        ASSERT_EQ(post(base(k.classe) + k.area, corpo), 200) << k.classe;
        // A company can't be searched for under `emp_`, so it is found by its name. The others are
        // found as the highest key in the test's company, which for the three registers sharing
        // CLIENTES means the row just inserted.
        const int64_t id = k.classe == "TfSMEmpresas"
                               ? inteiro("SELECT MAX(EMPRESAS_ID) FROM EMPRESAS WHERE NOME = 'Empresa Vazia'")
                               : inteiro("SELECT MAX(" + k.chave + ") FROM " +
                                             std::string(k.classe == "TfSMMotoristas"   ? "MOTORISTAS"
                                                         : k.classe == "TfSMVendedores" ? "VENDEDOR"
                                                                                        : "CLIENTES") +
                                             " WHERE EMPRESAS_ID = ?",
                                         {Value{emp_}});
        ASSERT_GT(id, 0) << k.classe;
        // Counts the rows of a child table that belong to the record of this turn.
        auto filhos = [&](const char* tabela) {
            return inteiro(std::string("SELECT COUNT(*) FROM ") + tabela + " WHERE " + k.ligacao + " = ?", {Value{id}});
        };
        EXPECT_EQ(filhos("ENDERECO"), 0) << k.classe << " (inclusão)";
        if (temContatos)
            EXPECT_EQ(filhos("CONTATOS"), 0) << k.classe << " (inclusão)";
        // Edited: the empty rows again, and one the user filled.
        Json edicao = corpo;
        // The edit starts from the body of the insert, so the empty contact row goes along again;
        // only the key 0 gives way to the stored one.
        edicao[k.chave] = id;
        if (k.classe == "TfSMEmpresas")
            edicao.erase("EMPRESAS_ID"), edicao["EMPRESAS_ID"] = id;
        // An empty row next to a filled one: the count must be exactly 1, since 2 would mean that
        // the empty row was stored and 0 that the filled one was lost with it.
        edicao["Enderecos"] = Json::array({enderecoVazio, endereco("Rua Preenchida", principal())});
        EXPECT_EQ(put(base(k.classe) + k.area + "/1", edicao), 200) << k.classe;
        EXPECT_EQ(filhos("ENDERECO"), 1) << k.classe << " (edição)";
        if (temContatos)
            EXPECT_EQ(filhos("CONTATOS"), 0) << k.classe << " (edição)";
    }
}

// The same rule for the detail rows of an accounting entry: one driver row of nulls only must not
// stop the entry from being stored, nor become a row of its own.
TEST_F(CantosCadastros, EmptyDetailRowsOfADocumentAreNeverStored)
{
    Json corpo{{"MOV_CONTABIL_ID", 0}, {"EMPRESAS_ID", emp_}, {"DATA_LAN", "05/01/2025"}, {"VALOR", "10,00"},
               {"HIST_VAR", "Lançamento sem vínculos"},
               {"MovMotoristas", Json::array({Json{{"MOV_MOT_ID", nullptr}, {"MOTORISTAS_ID", nullptr},
                                                   {"MOTORISTA_NOME", nullptr}}})}};
    ASSERT_EQ(post(base("TfSMMovContabil") + "MovContabil", corpo), 200);
    // The company is new and has this one entry, so the highest key is the entry just posted.
    const int64_t mov = inteiro("SELECT MAX(MOV_CONTABIL_ID) FROM MOV_CONTABIL WHERE EMPRESAS_ID = ?", {Value{emp_}});
    // Counted by the entry's key, the column through which a stored driver row would be tied to
    // it.
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM MOV_MOT WHERE MOV_CONTABIL_ID = ?", {Value{mov}}), 0);
}

} // namespace
