// Books that balance, over REST: with accounting switched on, an entry the
// system writes by itself (a CT-e's receivable, a fleet cost's payable and
// its payment, a settlement, the generator's titles, a title's lines, a
// closing) is never stored without both accounts: the save says which
// accounts are missing and where they are set, and stores nothing. Lines
// written while the company kept no accounts are not accounting entries: the
// books leave them out and list them apart, and the trial balance adds up to
// what the accounting export takes.
#include "ApoioFinanceiro.h"

#include <functional>
#include <set>

using namespace trandor::test;
using platform::dataset::Value;

namespace {

// The fixture gives each test a company that keeps accounts but is not fully set up; the tests
// then supply or remove accounts and watch which saves go through. The counting helpers look at
// the tables directly, to prove that a refused save wrote nothing.
class Contabilidade : public FinanceiroTeste {
protected:
    static std::string num() { return base("TfSMCTeNum"); }
    // Accounting is on, with the CT-e, cash and fuel accounts set. The groups of clients and
    // suppliers exist in the plan but are not yet tied to the company, and the interest account is
    // not set: these gaps are what the first test expects to see named.
    void SetUp() override
    {
        emp_ = novaEmpresa();
        caixa_ = novaConta(emp_, "1.01.001", "Caixa");
        receita_ = novaConta(emp_, "3.01.001", "Receita de fretes");
        combustivel_ = novaConta(emp_, "4.01.001", "Combustíveis");
        grupoClientes_ = novaConta(emp_, "1.02.000", "Clientes", "N");
        grupoFornecedores_ = novaConta(emp_, "2.01.000", "Fornecedores", "N");
        executa("UPDATE EMPRESAS SET HABILITAR_CONTAB = 'S', CR_CONTA_CTE = ?, CR_CONTA_CAIXA = ?, CF_COMBUSTIVEIS = ?"
                " WHERE EMPRESAS_ID = ?",
                {Value{receita_}, Value{caixa_}, Value{combustivel_}, Value{emp_}});
        // The 0 leaves the client without a ledger account; the expected messages quote this name,
        // so the two must change together.
        cli_ = novoCliente(emp_, "Tomador Sem Conta", 0);
    }
    // A CT-e of the company with one duplicate, taken by `tomador`, and its reserved number.
    int64_t cteComDuplicata(int64_t tomador)
    {
        // The single duplicate is what becomes a receivable when the CT-e is authorised, so one
        // CT-e yields one title.
        Json corpo{{"CONHECIMENTO_ID", 0}, {"EMP_EMITENTE_ID", emp_}, {"SERIE", "1"}, {"CLI_TOMADOR_ID", tomador},
                   {"CteFat", Json::array({{{"FATURA_ID", 0},
                                            {"CteFatDup", Json::array({{{"DUPLICATA_ID", 0},
                                                                        {"DATA_VENC", "10/01/2027"},
                                                                        {"VALOR", "100,00"}}})}}})}};
        auto r = srv_->post(base("TfSMCTe") + "CTe", corpo.dump());
        EXPECT_TRUE(r && r->status == 200);
        const int64_t id = std::stoll(Json::parse(r->body).at(0).at("CONHECIMENTO_ID").get<std::string>());
        // The number is reserved after the CT-e is stored, as the call needs its key; the
        // authorisation in the tests is then made on that numbered CT-e.
        EXPECT_EQ(get(num() + "GetNumero/" + e() + "/" + s(id))["result"][0], true);
        return id;
    }
    std::string e() const { return s(emp_); }
    // Brings the forms of answer to one pair: {"result":[x]} gives x, while a refusal, which is a
    // bare JSON text, is passed on as it is. No answer at all gives status -1, so the caller's
    // check on the status fails instead of reading a missing body.
    static std::pair<int, Json> resposta(const httplib::Result& r)
    {
        EXPECT_TRUE(r);
        if (!r)
            return {-1, {}};
        // Parsed without exceptions: a body that is not JSON gives a discarded value, and the
        // caller's own checks then report it.
        Json j = Json::parse(r->body, nullptr, false);
        if (j.is_object() && j.contains("result"))
            j = j["result"][0];
        return {r->status, j};
    }
    // Counts by company, so entries of other tests do not disturb the comparison of before and
    // after.
    int64_t linhasContabeis() const
    {
        return inteiro("SELECT COUNT(*) FROM MOV_CONTABIL WHERE EMPRESAS_ID = ?", {Value{emp_}});
    }
    int64_t titulos() const { return inteiro("SELECT COUNT(*) FROM TITULO WHERE EMPRESAS_ID = ?", {Value{emp_}}); }
    // A receivable typed by hand, with its gross line on both sides.
    int64_t tituloDigitado()
    {
        const std::string data = "10/01/2027";
        Json corpo{{"TITULO_ID", 0}, {"EMPRESAS_ID", emp_}, {"CLIENTES_ID", cli_}, {"NUMERO_DOCUMENTO", 9},
                   {"NUMERO_DUPLICATA", "1/1"},
                   {"TituloMov", Json::array({Json{{"TITULO_MOV_ID", -1}, {"EMPRESAS_ID", emp_}, {"INDICE", 1},
                                                   {"DATA_LAN", data}, {"DATA_VENC", data},
                                                   {"TituloMovLan", Json::array({Json{
                                                        {"MOV_CONTABIL_ID", -1}, {"EMPRESAS_ID", emp_},
                                                        {"DATA_LAN", data}, {"VALOR", "500,00"},
                                                        {"PLANO_CONTAS_DEB_ID", caixa_}, {"PLANO_CONTAS_CRED_ID", receita_},
                                                        {"NAT_VALOR_ID", itemCombo("Valor bruto", "MovContab_NatValor")},
                                                        {"TIPO_LAN_CONTAB_ID", itemCombo("Débito", "MovContab_TipoLan")}}})}}})}};
        EXPECT_EQ(post(rec() + "TitulosReceber", corpo), 200);
        // The helper returns the status alone, so the key is read back as the company's highest,
        // which is the title just stored.
        return inteiro("SELECT MAX(TITULO_ID) FROM TITULO WHERE EMPRESAS_ID = ?", {Value{emp_}});
    }
    int64_t emp_ = 0, caixa_ = 0, receita_ = 0, combustivel_ = 0, grupoClientes_ = 0, grupoFornecedores_ = 0, cli_ = 0;
};

// Two gaps in one sentence: the client has no account, and the company has no group under which to
// create one. Once the group is set the server words it differently, as the same test checks
// further on.
const std::string kClienteSemConta =
    "o cliente \"Tomador Sem Conta\" não tem conta contábil e falta a conta \"Contas a Receber - Grupo de Clientes\""
    " (informe-a em \"Configurações Gerais de Uso da Empresa\" e crie a conta no cadastro do cliente)";

TEST_F(Contabilidade, AnAutomaticEntryWithoutBothAccountsStoresNothingAndSaysWhatIsMissing)
{
    // A CT-e whose taker has no ledger account, authorised.
    const int64_t cte = cteComDuplicata(cli_);
    const int64_t titulo = tituloDigitado();
    const int64_t posto = novoCliente(emp_, "Posto Sem Conta", 0);
    // A receivable of a client with its ledger account.
    const int64_t cliComConta = novoCliente(emp_, "Cliente Com Conta", novaConta(emp_, "1.03.001", "Cliente Com Conta"));
    // Typed for the client without an account and then moved by SQL to the one that has it.
    // Settling this title therefore lacks nothing but the interest account.
    const int64_t tituloComConta = [&] {
        const int64_t t = tituloDigitado();
        executa("UPDATE TITULO SET CLIENTES_ID = ? WHERE TITULO_ID = ?", {Value{cliComConta}, Value{t}});
        return t;
    }();

    // The calls are kept as functions because three of them are made again after the accounts are
    // supplied, by position: 0 is the CT-e, 3 the automatic settlement, 4 the generator. A case
    // inserted among these shifts those positions.
    struct Caso {
        const char* nome;
        std::function<httplib::Result()> chamada;
        std::vector<std::string> faltas;
        std::function<int64_t()> escrito;   // what the save would have written
    } casos[] = {
        {"CT-e autorizado",
         [&] {
             // Authorising is what writes the receivable. The count beside it adds the titles and
             // the CT-e's numbers in state "A", so an authorisation kept without its title would
             // be noticed too.
             return srv_->get(num() + "CTe_GravaXML_Autorizado/" + e() + "/" + s(cte) + "/A/Ok/K1/x/k.xml/r/P/A/Ok");
         },
         {kClienteSemConta},
         [&] { return titulos() + inteiro("SELECT COUNT(*) FROM CONHECIMENTO_NUM WHERE CONHECIMENTO_ID = ?"
                                          " AND C_STATUS = 'A'", {Value{cte}}); }},
        {"baixa manual",
         [&] {
             // 100.00 settled plus 5.00 of interest, the last argument. The principal needs the
             // client's account and the interest needs its own, so both are named, in that order.
             // Amounts in an address take a point, those in the bodies a comma.
             return srv_->get(rec() + "TitulosReceber_BaixaManual/" + e() + "/" + s(titulo) + "/" + s(dia(15, 1, 2027)) +
                              "/" + s(caixa_) + "/0/100.00/0/0/0/0/5.00");
         },
         {kClienteSemConta,
          "falta a conta \"Contas a Receber - Conta Juros\" (informe-a em \"Configurações Gerais de Uso da Empresa\")"},
         [&] { return linhasContabeis(); }},
        {"juros sem a conta da empresa",
         [&] {
             // The same settlement on the title whose client has an account: the first complaint
             // goes and that of the interest remains, which shows that the accounts are checked
             // one by one.
             return srv_->get(rec() + "TitulosReceber_BaixaManual/" + e() + "/" + s(tituloComConta) + "/" +
                              s(dia(15, 1, 2027)) + "/" + s(caixa_) + "/0/100.00/0/0/0/0/5.00");
         },
         {"falta a conta \"Contas a Receber - Conta Juros\" (informe-a em \"Configurações Gerais de Uso da Empresa\")"},
         [&] { return linhasContabeis(); }},
        {"baixa automática",
         [&] {
             // Settled for its full 500.00 with no interest, so the client's account is the one
             // thing missing.
             return srv_->get(rec() + "TitulosReceber_BaixaAutomatica/" + e() + "/" + s(titulo) + "/" +
                              s(dia(15, 1, 2027)) + "/0/500.00");
         },
         {kClienteSemConta},
         [&] { return linhasContabeis(); }},
        {"gerador sem contas",
         [&] {
             // The debit account is sent as 0 and the credit as receita_, so one side alone is
             // named. The call asks for two titles, and neither may be stored.
             return srv_->get(rec() + "TitulosReceber_GeradorMultiplos/" + e() + "/2/30/" + s(dia(1, 1, 2027)) + "/" +
                              s(dia(10, 1, 2027)) + "/10.00/" + s(cli_) + "/0/" + s(receita_) + "/0/0/0/0/h/o");
         },
         {"a conta de débito dos títulos não foi informada"},
         [&] { return titulos(); }},
        {"abastecimento pago de fornecedor sem conta",
         [&] {
             // DATA_PAG makes this a cost already paid, which needs two entries: the payable,
             // lacking the supplier's account, and the payment, lacking CONTA_PAG_ID. The fuel
             // account is set for the company and so is not in the list.
             Json c{{"VEIC_CONSUMO_ID", 0}, {"EMPRESAS_ID", emp_}, {"FORNECEDOR_ID", posto}, {"VALOR_TOTAL", "300,00"},
                    {"DATA_PAG", "12/01/2027"}, {"CONTA_PAG_ID", ""}, {"MOTORISTAS_ID", ""}, {"VEICULOSASSOC_ID", ""},
                    {"CENTRO_CUSTO_ID", ""},
                    {"Parcelamentos", Json::array({Json{{"VEIC_PARCELAMENTOS_ID", -1}, {"EMPRESAS_ID", emp_},
                                                        {"PARCELAS", "1/1"}, {"DATA_VENCIMENTO", "12/01/2027"},
                                                        {"VALOR", "300,00"}}})}};
             return srv_->post(base("TfSMConsumoComb") + "ConsumoComb", c.dump());
         },
         {"o fornecedor \"Posto Sem Conta\" não tem conta contábil e falta a conta \"Contas a Pagar - Grupo de "
          "Fornecedores\" (informe-a em \"Configurações Gerais de Uso da Empresa\" e crie a conta no cadastro do "
          "fornecedor)",
          "a conta de pagamento do lançamento não foi informada"},
         [&] { return inteiro("SELECT COUNT(*) FROM VEIC_CONSUMO WHERE EMPRESAS_ID = ?", {Value{emp_}}) + titulos(); }},
    };
    for (auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Read inside the loop, just before the call, so each case is measured against its own
        // starting point.
        const int64_t antes = c.escrito();
        const int64_t linhas = linhasContabeis();
        auto [status, r] = resposta(c.chamada());
        EXPECT_EQ(status, 400);
        ASSERT_TRUE(r.is_string()) << r;
        std::string esperado;
        // The server joins what is missing with "; " in one sentence. With the two reasons of the
        // manual settlement the text holds both, so the user learns of all the gaps in a single
        // try.
        for (const auto& f : c.faltas)
            esperado += (esperado.empty() ? "" : "; ") + f;
        EXPECT_EQ(r.get<std::string>(),
                  "A contabilidade está habilitada e o lançamento ficaria sem conta a débito ou a crédito: " + esperado +
                      ". Nada foi gravado.");
        EXPECT_EQ(c.escrito(), antes);
        // Checked in each case besides its own count, because a save can leave entries behind even
        // when its main row is not stored.
        EXPECT_EQ(linhasContabeis(), linhas);
    }

    // The group set and the accounts made: the same saves go through, with both sides.
    executa("UPDATE EMPRESAS SET CR_GRUPO_CLIENTES = ?, CP_GRUPO_FORNECEDORES = ? WHERE EMPRESAS_ID = ?",
            {Value{grupoClientes_}, Value{grupoFornecedores_}, Value{emp_}});
    // The CT-e can be authorised again because the refused try left it as it was. With the group
    // now set, the message drops the part about the group and asks for the client's account alone.
    auto r = resposta(casos[0].chamada());
    EXPECT_EQ(r.first, 400) << "o cliente ainda não tem conta";
    EXPECT_EQ(r.second, "A contabilidade está habilitada e o lançamento ficaria sem conta a débito ou a crédito: o "
                        "cliente \"Tomador Sem Conta\" não tem conta contábil (informe-a no cadastro do cliente). Nada "
                        "foi gravado.");
    // The last gap closed: from here the same call is expected to succeed with nothing else
    // changed.
    executa("UPDATE CLIENTES SET PLANO_CONTAS_ID = ? WHERE CLIENTES_ID = ?",
            {Value{novaConta(emp_, "1.02.001", "Tomador")}, Value{cli_}});
    r = resposta(casos[0].chamada());
    EXPECT_EQ(r.first, 200);
    EXPECT_EQ(r.second, true);
    // DUPLICATA_ID picks the titles born of a CT-e and leaves out the typed ones. The debit is
    // receita_, which SetUp stored as the company's CT-e account, and the credit must be filled;
    // one duplicate gives one line.
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM MOV_CONTABIL M JOIN TITULO_MOV TM ON TM.TITULO_MOV_ID = M.TITULO_MOV_ID"
                      " JOIN TITULO T ON T.TITULO_ID = TM.TITULO_ID WHERE T.DUPLICATA_ID IS NOT NULL AND T.EMPRESAS_ID = ?"
                      " AND M.PLANO_CONTAS_DEB_ID = ? AND M.PLANO_CONTAS_CRED_ID IS NOT NULL",
                      {Value{emp_}, Value{receita_}}),
              1);
    // The automatic settlement belongs to a title of the same client, so giving that client an
    // account was enough for it as well.
    EXPECT_EQ(resposta(casos[3].chamada()).second, true);
    // With neither account the generator's titles are refused too.
    const int64_t antes = titulos();
    // Here both accounts are 0, whereas the case above sent a credit account: the message must
    // list the two sides, debit first.
    r = resposta(srv_->get(rec() + "TitulosReceber_GeradorMultiplos/" + e() + "/1/30/" + s(dia(1, 1, 2027)) + "/" +
                           s(dia(10, 1, 2027)) + "/10.00/" + s(cli_) + "/0/0/0/0/0/0/h/o"));
    EXPECT_EQ(r.first, 400);
    EXPECT_EQ(r.second, "A contabilidade está habilitada e o lançamento ficaria sem conta a débito ou a crédito: a conta "
                        "de débito dos títulos não foi informada; a conta de crédito dos títulos não foi informada. Nada "
                        "foi gravado.");
    EXPECT_EQ(titulos(), antes);

    // Accounting switched off: an entry with one side is still taken (the Parts' behaviour).
    executa("UPDATE EMPRESAS SET HABILITAR_CONTAB = 'N' WHERE EMPRESAS_ID = ?", {Value{emp_}});
    // The generator's case still sends no debit account, so its success comes from the switch
    // alone.
    EXPECT_EQ(resposta(casos[4].chamada()).second, true);
}

// The company: accounting switched on and no account set anywhere
// (company, clients, suppliers). Nothing the system writes by itself goes
// through without its accounts: a receivable typed with no account, a fuel
// with its payable, the generator's titles, a closing without its closing
// account; each save names what is missing and stores nothing.
TEST_F(Contabilidade, WithAccountingOnAndNoAccountsSetNothingIsWrittenWithoutThem)
{
    // Takes away what SetUp had set, so the company's own accounts are now missing too. The plan's
    // accounts remain, since the entry and the closing below use them.
    executa("UPDATE EMPRESAS SET CR_CONTA_CTE = NULL, CR_CONTA_CAIXA = NULL, CF_COMBUSTIVEIS = NULL"
            " WHERE EMPRESAS_ID = ?",
            {Value{emp_}});
    const int64_t posto = novoCliente(emp_, "Posto Sem Conta", 0);
    // The INSERT does not return the new key, so it is read back as the company's highest.
    const int64_t grupo = [&] {
        executa("INSERT INTO PLANO_GRUPOS (PLANO_GRUPOS_ID, EMPRESAS_ID, ID_INTERNO, DESCRICAO) VALUES (0, ?, 9, 'R')",
                {Value{emp_}});
        return inteiro("SELECT MAX(PLANO_GRUPOS_ID) FROM PLANO_GRUPOS WHERE EMPRESAS_ID = ?", {Value{emp_}});
    }();
    // Ties the revenue account to the group to be closed and gives it 80,00 on 05/06/2026, inside
    // the closing's period of 01/01 to 30/06/2026. The closing then has a balance to work on, and
    // its refusal is about the accounts.
    executa("UPDATE PLANO_CONTAS SET PLANO_GRUPOS_ID = ? WHERE PLANO_CONTAS_ID = ?", {Value{grupo}, Value{receita_}});
    executa("INSERT INTO MOV_CONTABIL (MOV_CONTABIL_ID, EMPRESAS_ID, DATA_LAN, VALOR, PLANO_CONTAS_DEB_ID,"
            " PLANO_CONTAS_CRED_ID) VALUES (0, ?, ?, ?, ?, ?)",
            {Value{emp_}, Value{trandor::Date::fromBr("05/06/2026")}, Value{*trandor::Currency::parse("80,00")},
             Value{caixa_}, Value{receita_}});
    const std::string falta = "A contabilidade está habilitada e o lançamento ficaria sem conta a débito ou a crédito: ";
    const std::string clienteSemConta =
        "o cliente \"Tomador Sem Conta\" não tem conta contábil e falta a conta \"Contas a Receber - Grupo de "
        "Clientes\" (informe-a em \"Configurações Gerais de Uso da Empresa\" e crie a conta no cadastro do cliente)";
    // The reasons are written out here as one text, already joined by "; ", unlike the list of the
    // test above.
    struct Caso {
        const char* nome;
        std::function<httplib::Result()> chamada;
        std::string motivo;
    } casos[] = {
        {"título a receber de 500,00 sem contas",
         [&] {
             // Both accounts are sent as 0, which counts as not given. The message tells the two
             // sides apart and repeats the line's value, so that the user can find the line in a
             // title with many.
             Json corpo{{"TITULO_ID", 0}, {"EMPRESAS_ID", emp_}, {"CLIENTES_ID", cli_}, {"NUMERO_DOCUMENTO", 1001},
                        {"TituloMov", Json::array({Json{{"TITULO_MOV_ID", -1}, {"EMPRESAS_ID", emp_}, {"INDICE", 1},
                                                        {"DATA_LAN", "10/01/2027"}, {"DATA_VENC", "10/02/2027"},
                                                        {"TituloMovLan", Json::array({Json{
                                                             {"MOV_CONTABIL_ID", -1}, {"EMPRESAS_ID", emp_},
                                                             {"DATA_LAN", "10/01/2027"}, {"VALOR", "500,00"},
                                                             {"PLANO_CONTAS_DEB_ID", 0}, {"PLANO_CONTAS_CRED_ID", 0}}})}}})}};
             return srv_->post(rec() + "TitulosReceber", corpo.dump());
         },
         "falta a conta de débito do lançamento de R$ 500,00; falta a conta de crédito do lançamento de R$ 500,00"},
        {"abastecimento de 619,90 de fornecedor sem conta",
         [&] {
             // No payment date this time, so no payment account is asked for. The fuel account,
             // removed above, is missing along with the supplier's, and the expense side is named
             // first.
             Json c{{"VEIC_CONSUMO_ID", 0}, {"EMPRESAS_ID", emp_}, {"FORNECEDOR_ID", posto}, {"VALOR_TOTAL", "619,90"},
                    {"NUM_DOC", "5001"}, {"DATA_VENCIMENTO", "15/01/2027"},
                    {"Parcelamentos", Json::array({Json{{"VEIC_PARCELAMENTOS_ID", -1}, {"EMPRESAS_ID", emp_},
                                                        {"PARCELAS", "1/1"}, {"DATA_VENCIMENTO", "15/01/2027"},
                                                        {"VALOR", "619,90"}}})}};
             return srv_->post(base("TfSMConsumoComb") + "ConsumoComb", c.dump());
         },
         "falta a conta \"Controle de Frota - Conta Combustiveis\" (informe-a em \"Configurações Gerais de Uso da "
         "Empresa\"); o fornecedor \"Posto Sem Conta\" não tem conta contábil e falta a conta \"Contas a Pagar - Grupo "
         "de Fornecedores\" (informe-a em \"Configurações Gerais de Uso da Empresa\" e crie a conta no cadastro do "
         "fornecedor)"},
        {"gerador de 3 títulos sem contas",
         [&] {
             // Three titles are asked for, but the missing accounts are told once for the whole
             // batch and not once for each title.
             return srv_->get(rec() + "TitulosReceber_GeradorMultiplos/" + e() + "/3/30/" + s(dia(1, 1, 2027)) + "/" +
                              s(dia(10, 1, 2027)) + "/1000.00/" + s(cli_) + "/0/0/0/0/0/0/h/o");
         },
         "a conta de débito dos títulos não foi informada; a conta de crédito dos títulos não foi informada"},
        {"CT-e de tomador sem conta, sem a conta de CT-e da empresa",
         [&] {
             // The CT-e is created inside the call, after the counts were taken. That does no
             // harm, because CT-es are not among the tables counted: what must not appear is the
             // receivable.
             const int64_t cte = cteComDuplicata(cli_);
             return srv_->get(num() + "CTe_GravaXML_Autorizado/" + e() + "/" + s(cte) + "/A/Ok/K2/x/k.xml/r/P/A/Ok");
         },
         "falta a conta \"Contas a Receber - Conta CTe\" (informe-a em \"Configurações Gerais de Uso da Empresa\"); " +
             clienteSemConta},
        {"encerramento sem a conta de encerramento",
         [&] {
             // The three accounts are sent as 0, yet the message names the closing and profit
             // accounts and not the loss one: the group's movement is the 80,00 credited to
             // revenue, a gain.
             Json corpo{{"ENC_CONTABIL_ID", 0}, {"EMPRESAS_ID", emp_}, {"DATA_GER", "30/06/2026"},
                        {"DATA_INI", "01/01/2026"}, {"DATA_FIN", "30/06/2026"}, {"GRUPO_ENCERRAMENTO_ID", grupo},
                        {"CONTAS_ENCERRAMENTO_ID", 0}, {"CONTAS_LUCROS_ID", 0}, {"CONTAS_PREJUIZOS_ID", 0}};
             return srv_->post(base("TfSMEncerramento") + "Encerramento", corpo.dump());
         },
         "a conta de encerramento do encerramento não foi informada; a conta de lucros do encerramento não foi "
         "informada"},
    };
    // One sum over the tables these cases could write to. It does not start at zero, as the 80,00
    // entry is already there, hence the comparison with the value taken before.
    auto gravado = [&] {
        return linhasContabeis() + titulos() +
               inteiro("SELECT COUNT(*) FROM VEIC_CONSUMO WHERE EMPRESAS_ID = ?", {Value{emp_}}) +
               inteiro("SELECT COUNT(*) FROM ENC_CONTABIL WHERE EMPRESAS_ID = ?", {Value{emp_}});
    };
    for (auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const int64_t antes = gravado();
        auto [status, r] = resposta(c.chamada());
        EXPECT_EQ(status, 400);
        EXPECT_EQ(r, falta + c.motivo + ". Nada foi gravado.");
        EXPECT_EQ(gravado(), antes);
    }
}

// What the books take: the entries with both accounts. Lines written while
// the company kept no accounts (a title of then, entries with one side or
// none) stay out of the ledger, the balance sheet and the trial balance, so
// the trial balance adds up (debits = credits = what the export writes); the
// server lists them apart with their titles, and one given its accounts
// counts from then on.
TEST_F(Contabilidade, TheBooksTakeTheEntriesWithBothAccountsAndListTheRestApart)
{
    // Written straight to the table, since the server would refuse entries like these while
    // accounting is on. An account of 0 is stored as null, that is, as a missing side.
    auto entrada = [&](int64_t deb, int64_t cred, const std::string& valor, const std::string& data) {
        executa("INSERT INTO MOV_CONTABIL (MOV_CONTABIL_ID, EMPRESAS_ID, DATA_LAN, VALOR, PLANO_CONTAS_DEB_ID,"
                " PLANO_CONTAS_CRED_ID) VALUES (0, ?, ?, ?, ?, ?)",
                {Value{emp_}, Value{trandor::Date::fromBr(data)}, Value{*trandor::Currency::parse(valor)},
                 deb > 0 ? Value{deb} : Value{}, cred > 0 ? Value{cred} : Value{}});
        return inteiro("SELECT MAX(MOV_CONTABIL_ID) FROM MOV_CONTABIL WHERE EMPRESAS_ID = ?", {Value{emp_}});
    };
    const std::string periodo = "/" + e() + "/" + s(dia(1, 1, 2027)) + "/" + s(dia(31, 1, 2027));
    // The two filters are empty JSON lists, [] once decoded, so no account or cost centre is
    // singled out.
    const std::string filtros = "?contas=%5B%5D&centros=%5B%5D";
    // The one entry with both accounts. Those that follow cover the other shapes: debit alone,
    // credit alone, neither, and one dated before the period; 2347,70 is therefore the total the
    // books must show.
    entrada(caixa_, receita_, "2347,70", "05/01/2027");
    const int64_t soDebito = entrada(caixa_, 0, "3950,00", "06/01/2027");
    entrada(combustivel_, 0, "150,00", "07/01/2027");
    entrada(0, receita_, "50,00", "08/01/2027");
    entrada(caixa_, 0, "10,00", "20/12/2026");   // before the period
    entrada(0, 0, "99,00", "09/01/2027");
    // A receivable typed while the company kept no accounts.
    executa("UPDATE EMPRESAS SET HABILITAR_CONTAB = 'N' WHERE EMPRESAS_ID = ?", {Value{emp_}});
    // Accounting is off just long enough to create this title, so its line of 612,40 is stored
    // with neither account, and stays so once accounting is on again.
    const int64_t antigo = novoTitulo(rec(), emp_, cli_, "612,40", dia(12, 1, 2027), "1003", "1/2");
    executa("UPDATE EMPRESAS SET HABILITAR_CONTAB = 'S' WHERE EMPRESAS_ID = ?", {Value{emp_}});

    auto soma = [](const Json& v) { return trandor::Currency::parse(v.get<std::string>()).value(); };
    // Works out the same total in independent ways (trial balance, export, ledger) and expects
    // them all to agree. It is run again after each repair, so an entry that reached one report
    // and not another would show.
    auto confere = [&](const std::string& total) {
        // Trial balance: the analytic accounts' period movement, each side adding up to the entries with both accounts.
        Json linhas = get(mov() + "Rel_Fin_Balancete" + periodo + "/0/0" + filtros);
        trandor::Currency deb, cred;
        for (const auto& l : linhas) {
            // A line of difference would mean that the balance was made to close artificially;
            // none may appear.
            EXPECT_EQ(l["DESCRICAO"].get<std::string>().find("DIFERENÇA"), std::string::npos);
            // Group accounts are passed over, because their totals would add the same amounts a
            // second time.
            if (l["ANALITICA"] == "SIM") {
                deb = deb + soma(l["MOVIMENTACAO_DEB"]);
                cred = cred + soma(l["MOVIMENTACAO_CRED"]);
            }
        }
        EXPECT_EQ(deb.format2(), total);
        EXPECT_EQ(cred.format2(), total);
        // What the accounting export writes: the period's entries less the lines listed apart.
        std::set<int64_t> fora;
        // The lines listed apart are remembered by key and taken out of the period's full list. At
        // first that is 7209,10 in all less 4861,40 apart, which leaves 2347,70.
        for (const auto& l : get(mov() + "MovContabil_SemContas" + periodo))
            fora.insert(l["MOV_CONTABIL_ID"].get<int64_t>());
        trandor::Currency exportado;
        for (const auto& l : get(mov() + "MovContabil" + periodo))
            if (!fora.count(l["MOV_CONTABIL_ID"].get<int64_t>()))
                exportado = exportado + soma(l["VALOR"]);
        EXPECT_EQ(exportado.format2(), total);
        // The ledger: each entry with both accounts on its two lines, nothing else.
        trandor::Currency livroDeb, livroCred;
        // An entry fills VAL_DEB on the line of one account and VAL_CRED on that of the other, so
        // each column adds up to the total by itself.
        for (const auto& l : get(mov() + "Rel_Fin_LivroRazao" + periodo + filtros)) {
            livroDeb = livroDeb + soma(l["VAL_DEB"]);
            livroCred = livroCred + soma(l["VAL_CRED"]);
        }
        EXPECT_EQ(livroDeb.format2(), total);
        EXPECT_EQ(livroCred.format2(), total);
    };
    confere("2347,70");
    // The balance sheet: the cash account holds the one entry with both accounts.
    for (const auto& l : get(mov() + "Rel_Fin_Balanco" + periodo + "/0/0" + filtros))
        if (l["PLANO_CONTAS_ID"] == caixa_)
            EXPECT_EQ(l["SALDO"].get<std::string>() + l["D_C"].get<std::string>(), "2347,70D");

    // Apart: the period's lines without both accounts, each with its title and the side missing.
    Json apart = get(mov() + "MovContabil_SemContas" + periodo);
    // Three entries with one side, one with none, and the title's line. The 2347,70 has both
    // accounts and the 10,00 falls before the period, so neither is listed.
    ASSERT_EQ(apart.size(), 5u) << apart.dump(1);
    // It comes first although its date, 12/01, is later than those of the loose entries.
    const Json& t = apart[0];   // the title's line first
    EXPECT_EQ(t["TITULO_ID"], antigo);
    EXPECT_EQ(t["TITULO_DOCUMENTO"], 1003);
    EXPECT_EQ(t["TITULO_DUPLICATA"], "1/2");
    EXPECT_EQ(t["TITULO_CLIENTE"], "Tomador Sem Conta");
    EXPECT_EQ(t["TITULO_NATUREZA"], "A Receber");
    EXPECT_EQ(t["VALOR"], "612,40");
    EXPECT_EQ(t["SEM_DEBITO"], "S");
    EXPECT_EQ(t["SEM_CREDITO"], "S");
    std::vector<std::string> resto;
    // The two letters are SEM_DEBITO and SEM_CREDITO: "3950,00 NS" has its debit and lacks its
    // credit, "50,00 SN" is the reverse and "99,00 SS" lacks both. The loose entries are expected
    // in order of date.
    for (size_t i = 1; i < apart.size(); ++i)
        resto.push_back(apart[i]["VALOR"].get<std::string>() + " " + apart[i]["SEM_DEBITO"].get<std::string>() +
                        apart[i]["SEM_CREDITO"].get<std::string>());
    EXPECT_EQ(resto, (std::vector<std::string>{"3950,00 NS", "150,00 NS", "50,00 SN", "99,00 SS"}));

    // Given its other account (the way of "Movimentos Contábeis"), an entry counts from then on.
    Json linha = get(mov() + "MovContabil_Detalhes/" + e() + "/" + s(soDebito))[0];
    linha["PLANO_CONTAS_CRED_ID"] = receita_;
    ASSERT_EQ(put(mov() + "MovContabil/" + s(soDebito), linha), 200);
    // 2347,70 + 3950,00: the entry now counts on both sides, and it leaves the list apart, which
    // goes from 5 to 4.
    confere("6297,70");
    EXPECT_EQ(get(mov() + "MovContabil_SemContas" + periodo).size(), 4u);
    // So does the title's line, given its accounts in the title.
    Json det = get(rec() + "TitulosReceber_Detalhes/" + e() + "/" + s(antigo))[0];
    det["TituloMov"][0]["TituloMovLan"][0]["PLANO_CONTAS_DEB_ID"] = caixa_;
    det["TituloMov"][0]["TituloMovLan"][0]["PLANO_CONTAS_CRED_ID"] = receita_;
    ASSERT_EQ(put(rec() + "TitulosReceber/" + s(antigo), det), 200);
    // 6297,70 + 612,40. Changing the line inside its title has the same effect as changing it
    // among the entries.
    confere("6910,10");
}

// A title's save writes only lines with both accounts while the company keeps
// accounts; a line the save leaves as it is (one of a title made before
// accounting was switched on) does not stop the rest of the title changing.
TEST_F(Contabilidade, ATitlesSaveChecksTheLinesItWritesNotThoseItLeaves)
{
    // The title is created while accounting is off, which is how a line without accounts comes to
    // exist; everything after the switch back is checked under the rule.
    executa("UPDATE EMPRESAS SET HABILITAR_CONTAB = 'N' WHERE EMPRESAS_ID = ?", {Value{emp_}});
    const int64_t antigo = novoTitulo(rec(), emp_, cli_, "300,00", dia(12, 1, 2027), "1005", "1/1");
    executa("UPDATE EMPRESAS SET HABILITAR_CONTAB = 'S' WHERE EMPRESAS_ID = ?", {Value{emp_}});
    Json det = get(rec() + "TitulosReceber_Detalhes/" + e() + "/" + s(antigo))[0];
    // The line without accounts goes back in the body exactly as it was read. The save must see
    // that it is unchanged and let the new order number through.
    det["NUMERO_PEDIDO"] = 42;
    ASSERT_EQ(put(rec() + "TitulosReceber/" + s(antigo), det), 200);
    EXPECT_EQ(inteiro("SELECT NUMERO_PEDIDO FROM TITULO WHERE TITULO_ID = ?", {Value{antigo}}), 42);
    // Three ways of writing a line that still lacks an account: a stored one given another value,
    // a stored one given its debit but no credit, and a new one.
    struct Caso {
        const char* nome;
        std::function<void(Json&)> muda;
    } casos[] = {
        {"o valor da linha sem contas", [](Json& d) { d["TituloMov"][0]["TituloMovLan"][0]["VALOR"] = "310,00"; }},
        {"só uma das contas", [&](Json& d) { d["TituloMov"][0]["TituloMovLan"][0]["PLANO_CONTAS_DEB_ID"] = caixa_; }},
        {"uma linha nova sem contas",
         [&](Json& d) {
             // A copy of the stored line with key -1, which makes it a new one. The original stays
             // in the body untouched, so the refusal is due to the added line.
             Json nova = d["TituloMov"][0]["TituloMovLan"][0];
             nova["MOV_CONTABIL_ID"] = -1;
             nova["VALOR"] = "5,00";
             d["TituloMov"][0]["TituloMovLan"].push_back(nova);
         }},
    };
    // Read again because the save above changed the title. One reading serves the three cases,
    // since a refused save leaves the title as it was.
    det = get(rec() + "TitulosReceber_Detalhes/" + e() + "/" + s(antigo))[0];
    for (auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case changes its own copy, so the changes of one do not pile up on the next.
        Json muda = det;
        c.muda(muda);
        auto [status, r] = resposta(srv_->put(rec() + "TitulosReceber/" + s(antigo), muda.dump()));
        EXPECT_EQ(status, 400);
        EXPECT_NE(r.get<std::string>().find("A contabilidade está habilitada"), std::string::npos) << r;
        // Still the one original line, and at 300.00: neither the added line nor the changed value
        // was kept.
        EXPECT_EQ(linhasContabeis(), 1);
        EXPECT_EQ(texto("SELECT CAST(VALOR AS VARCHAR(20)) FROM MOV_CONTABIL WHERE EMPRESAS_ID = ?", {Value{emp_}}),
                  "300.00");
    }
}

} // namespace
