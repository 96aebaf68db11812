// Books that balance, over REST: with accounting switched on, an entry the
// system writes by itself (a CT-e's receivable, a fleet cost's payable and
// its payment, a settlement, the generator's titles) is never stored with
// one side missing: the save says which account is missing and where it is set,
// and stores nothing; the trial balance shows a line for the difference
// that entries with one side only leave.
#include "ApoioFinanceiro.h"

#include <functional>

using namespace trandor::test;
using platform::dataset::Value;

namespace {

class Contabilidade : public FinanceiroTeste {
protected:
    static std::string num() { return base("TfSMCTeNum"); }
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
        cli_ = novoCliente(emp_, "Tomador Sem Conta", 0);
    }
    // A CT-e of the company with one duplicate, taken by `tomador`, and its reserved number.
    int64_t cteComDuplicata(int64_t tomador)
    {
        Json corpo{{"CONHECIMENTO_ID", 0}, {"EMP_EMITENTE_ID", emp_}, {"SERIE", "1"}, {"CLI_TOMADOR_ID", tomador},
                   {"CteFat", Json::array({{{"FATURA_ID", 0},
                                            {"CteFatDup", Json::array({{{"DUPLICATA_ID", 0},
                                                                        {"DATA_VENC", "10/01/2027"},
                                                                        {"VALOR", "100,00"}}})}}})}};
        auto r = srv_->post(base("TfSMCTe") + "CTe", corpo.dump());
        EXPECT_TRUE(r && r->status == 200);
        const int64_t id = std::stoll(Json::parse(r->body).at(0).at("CONHECIMENTO_ID").get<std::string>());
        EXPECT_EQ(get(num() + "GetNumero/" + e() + "/" + s(id))["result"][0], true);
        return id;
    }
    std::string e() const { return s(emp_); }
    static std::pair<int, Json> resposta(const httplib::Result& r)
    {
        EXPECT_TRUE(r);
        if (!r)
            return {-1, {}};
        Json j = Json::parse(r->body, nullptr, false);
        if (j.is_object() && j.contains("result"))
            j = j["result"][0];
        return {r->status, j};
    }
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
        return inteiro("SELECT MAX(TITULO_ID) FROM TITULO WHERE EMPRESAS_ID = ?", {Value{emp_}});
    }
    int64_t emp_ = 0, caixa_ = 0, receita_ = 0, combustivel_ = 0, grupoClientes_ = 0, grupoFornecedores_ = 0, cli_ = 0;
};

const std::string kClienteSemConta =
    "o cliente \"Tomador Sem Conta\" não tem conta contábil e falta a conta \"Contas a Receber - Grupo de Clientes\""
    " (informe-a em \"Configurações Gerais de Uso da Empresa\" e crie a conta no cadastro do cliente)";

TEST_F(Contabilidade, AnAutomaticEntryWithOneSideMissingStoresNothingAndSaysWhatIsMissing)
{
    // A CT-e whose taker has no ledger account, authorised.
    const int64_t cte = cteComDuplicata(cli_);
    const int64_t titulo = tituloDigitado();
    const int64_t posto = novoCliente(emp_, "Posto Sem Conta", 0);
    // A receivable of a client with its ledger account.
    const int64_t cliComConta = novoCliente(emp_, "Cliente Com Conta", novaConta(emp_, "1.03.001", "Cliente Com Conta"));
    const int64_t tituloComConta = [&] {
        const int64_t t = tituloDigitado();
        executa("UPDATE TITULO SET CLIENTES_ID = ? WHERE TITULO_ID = ?", {Value{cliComConta}, Value{t}});
        return t;
    }();

    struct Caso {
        const char* nome;
        std::function<httplib::Result()> chamada;
        std::vector<std::string> faltas;
        std::function<int64_t()> escrito;   // what the save would have written
    } casos[] = {
        {"CT-e autorizado",
         [&] {
             return srv_->get(num() + "CTe_GravaXML_Autorizado/" + e() + "/" + s(cte) + "/A/Ok/K1/x/k.xml/r/P/A/Ok");
         },
         {kClienteSemConta},
         [&] { return titulos() + inteiro("SELECT COUNT(*) FROM CONHECIMENTO_NUM WHERE CONHECIMENTO_ID = ?"
                                          " AND C_STATUS = 'A'", {Value{cte}}); }},
        {"baixa manual",
         [&] {
             return srv_->get(rec() + "TitulosReceber_BaixaManual/" + e() + "/" + s(titulo) + "/" + s(dia(15, 1, 2027)) +
                              "/" + s(caixa_) + "/0/100.00/0/0/0/0/5.00");
         },
         {kClienteSemConta},
         [&] { return linhasContabeis(); }},
        {"juros sem a conta da empresa",
         [&] {
             return srv_->get(rec() + "TitulosReceber_BaixaManual/" + e() + "/" + s(tituloComConta) + "/" +
                              s(dia(15, 1, 2027)) + "/" + s(caixa_) + "/0/100.00/0/0/0/0/5.00");
         },
         {"falta a conta \"Contas a Receber - Conta Juros\" (informe-a em \"Configurações Gerais de Uso da Empresa\")"},
         [&] { return linhasContabeis(); }},
        {"baixa automática",
         [&] {
             return srv_->get(rec() + "TitulosReceber_BaixaAutomatica/" + e() + "/" + s(titulo) + "/" +
                              s(dia(15, 1, 2027)) + "/0/500.00");
         },
         {kClienteSemConta},
         [&] { return linhasContabeis(); }},
        {"gerador sem contas",
         [&] {
             return srv_->get(rec() + "TitulosReceber_GeradorMultiplos/" + e() + "/2/30/" + s(dia(1, 1, 2027)) + "/" +
                              s(dia(10, 1, 2027)) + "/10.00/" + s(cli_) + "/0/" + s(receita_) + "/0/0/0/0/h/o");
         },
         {"a conta de débito dos títulos não foi informada"},
         [&] { return titulos(); }},
        {"abastecimento pago de fornecedor sem conta",
         [&] {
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
          "fornecedor)"},
         [&] { return inteiro("SELECT COUNT(*) FROM VEIC_CONSUMO WHERE EMPRESAS_ID = ?", {Value{emp_}}) + titulos(); }},
    };
    for (auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const int64_t antes = c.escrito();
        const int64_t linhas = linhasContabeis();
        auto [status, r] = resposta(c.chamada());
        EXPECT_EQ(status, 400);
        ASSERT_TRUE(r.is_string()) << r;
        std::string esperado;
        for (const auto& f : c.faltas)
            esperado += (esperado.empty() ? "" : "; ") + f;
        EXPECT_EQ(r.get<std::string>(),
                  "A contabilidade está habilitada e o lançamento ficaria sem conta a débito ou a crédito: " + esperado +
                      ". Nada foi gravado.");
        EXPECT_EQ(c.escrito(), antes);
        EXPECT_EQ(linhasContabeis(), linhas);
    }

    // The group set and the accounts made: the same saves go through, with both sides.
    executa("UPDATE EMPRESAS SET CR_GRUPO_CLIENTES = ?, CP_GRUPO_FORNECEDORES = ? WHERE EMPRESAS_ID = ?",
            {Value{grupoClientes_}, Value{grupoFornecedores_}, Value{emp_}});
    auto r = resposta(casos[0].chamada());
    EXPECT_EQ(r.first, 400) << "o cliente ainda não tem conta";
    EXPECT_EQ(r.second, "A contabilidade está habilitada e o lançamento ficaria sem conta a débito ou a crédito: o "
                        "cliente \"Tomador Sem Conta\" não tem conta contábil (informe-a no cadastro do cliente). Nada "
                        "foi gravado.");
    executa("UPDATE CLIENTES SET PLANO_CONTAS_ID = ? WHERE CLIENTES_ID = ?",
            {Value{novaConta(emp_, "1.02.001", "Tomador")}, Value{cli_}});
    r = resposta(casos[0].chamada());
    EXPECT_EQ(r.first, 200);
    EXPECT_EQ(r.second, true);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM MOV_CONTABIL M JOIN TITULO_MOV TM ON TM.TITULO_MOV_ID = M.TITULO_MOV_ID"
                      " JOIN TITULO T ON T.TITULO_ID = TM.TITULO_ID WHERE T.DUPLICATA_ID IS NOT NULL AND T.EMPRESAS_ID = ?"
                      " AND M.PLANO_CONTAS_DEB_ID = ? AND M.PLANO_CONTAS_CRED_ID IS NOT NULL",
                      {Value{emp_}, Value{receita_}}),
              1);
    EXPECT_EQ(resposta(casos[3].chamada()).second, true);
    // With neither account the generator's titles leave the books as they are.
    EXPECT_EQ(resposta(srv_->get(rec() + "TitulosReceber_GeradorMultiplos/" + e() + "/1/30/" + s(dia(1, 1, 2027)) + "/" +
                                 s(dia(10, 1, 2027)) + "/10.00/" + s(cli_) + "/0/0/0/0/0/0/h/o"))
                  .second,
              true);

    // Accounting switched off: an entry with one side is still taken (the Parts' behaviour).
    executa("UPDATE EMPRESAS SET HABILITAR_CONTAB = 'N' WHERE EMPRESAS_ID = ?", {Value{emp_}});
    EXPECT_EQ(resposta(casos[4].chamada()).second, true);
}

TEST_F(Contabilidade, TheTrialBalanceShowsALineForTheDifference)
{
    auto entrada = [&](int64_t deb, int64_t cred, const std::string& valor, const std::string& data) {
        executa("INSERT INTO MOV_CONTABIL (MOV_CONTABIL_ID, EMPRESAS_ID, DATA_LAN, VALOR, PLANO_CONTAS_DEB_ID,"
                " PLANO_CONTAS_CRED_ID) VALUES (0, ?, ?, ?, ?, ?)",
                {Value{emp_}, Value{trandor::Date::fromBr(data)}, Value{*trandor::Currency::parse(valor)},
                 deb > 0 ? Value{deb} : Value{}, cred > 0 ? Value{cred} : Value{}});
    };
    auto balancete = [&] {
        return get(base("TfSMMovContabil") + "Rel_Fin_Balancete/" + e() + "/" + s(dia(1, 1, 2027)) + "/" +
                   s(dia(31, 1, 2027)) + "/0/0?contas=%5B%5D&centros=%5B%5D");
    };
    entrada(caixa_, receita_, "2347,70", "05/01/2027");
    Json linhas = balancete();
    for (const auto& l : linhas)
        EXPECT_NE(l["DESCRICAO"], "DIFERENÇA: LANÇAMENTOS SEM CONTA A DÉBITO OU A CRÉDITO") << "os livros fecham";
    // Debits without their credit (receivables of clients without account) and a credit without its debit.
    entrada(caixa_, 0, "3950,00", "06/01/2027");
    entrada(combustivel_, 0, "150,00", "07/01/2027");
    entrada(0, receita_, "50,00", "08/01/2027");
    entrada(caixa_, 0, "10,00", "20/12/2026");   // before the period
    entrada(0, 0, "99,00", "09/01/2027");         // neither side: no difference
    linhas = balancete();
    ASSERT_FALSE(linhas.empty());
    const Json& d = linhas.back();
    EXPECT_EQ(d["DESCRICAO"], "DIFERENÇA: LANÇAMENTOS SEM CONTA A DÉBITO OU A CRÉDITO");
    EXPECT_EQ(d["MOVIMENTACAO_DEB"], "50,00");
    EXPECT_EQ(d["MOVIMENTACAO_CRED"], "4100,00");
    EXPECT_EQ(d["SALDO_ANTERIOR"], "10,00");
    EXPECT_EQ(d["D_C_ANTERIOR"], "C");
    EXPECT_EQ(d["SALDO"], "4060,00");
    EXPECT_EQ(d["D_C"], "C");
    // The accounts' period movement differs by what the entries lack; with the line it adds up.
    auto soma = [](const Json& v) { return trandor::Currency::parse(v.get<std::string>()).value(); };
    trandor::Currency deb, cred;
    for (size_t i = 0; i + 1 < linhas.size(); ++i) {
        deb = deb + soma(linhas[i]["MOVIMENTACAO_DEB"]);
        cred = cred + soma(linhas[i]["MOVIMENTACAO_CRED"]);
    }
    EXPECT_EQ(deb.format2(), "6447,70");
    EXPECT_EQ(cred.format2(), "2397,70");
    EXPECT_EQ((deb + soma(d["MOVIMENTACAO_DEB"])).format2(), "6497,70");
    EXPECT_EQ((cred + soma(d["MOVIMENTACAO_CRED"])).format2(), "6497,70");
}

} // namespace
