// Bank slips against the real server: the remittance of the titles selected
// in the receivables list (file in CP-1252 with CR LF, bank-slip numbers
// reserved on the server so a second remittance never reuses one, each title
// keeping the number it went under and sent again only when the user asks)
// and the return, shaped as each bank writes it, that settles by the bank's
// number what the bank says was paid, once however often it is read, and
// tells what happened to each paid line.
#include "tests/client/finance/FinanceiroTeste.h"
#include "tests/client/finance/RetornosBancos.h"

#include <QComboBox>

#include "client/finance/uBoletoTitulos.h"
#include "client/finance/uForEditTitulos.h"
#include "client/finance/uForListTitulos.h"
#include "client/framework/uDmItemsCombo.h"
#include "client/framework/uFrComboDataset.h"
#include "client/framework/uFrDbGrid.h"
#include "client/framework/uFrEditCombo.h"
#include "client/framework/uForListPadrao.h"
#include "client/framework/uGridDBView.h"
#include "client/registers/uDmCadastro.h"
#include "client/shell/uClientModule.h"
#include "client/shell/uTrataErros.h"
#include "common/uFuncoes.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"
#include "tests/support/Pdf.h"

#include <QPlainTextEdit>
#include <QPrinter>

#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <fstream>
#include <set>
#include <sstream>

using namespace trandor;
using namespace trandor::client;
using namespace trandor::client::test;
using namespace trandor::boleto;

namespace {

class Boletos : public FinanceiroTeste {
protected:
    void SetUp() override
    {
        FinanceiroTeste::SetUp();
        EmpresaHabilitaContab = false;
        for (auto& c : lista("/datasnap/rest/TfServerMethods/CobrancaRegistrada"))
            if (Campo(c, "FISC_COBRANCA") == "cobBradesco" && Campo(c, "LAYOUT_ARQ") == "c400")
                cobranca = Inteiro(Campo(c, "COBRANCA_REGISTRADA_ID"));
        ASSERT_GT(cobranca, 0);
        auto w = carteiraDoBanco(kBradesco, "0012345", "1234567", "", "09");
        carteiraId = w.carteira;
        faixaId = w.faixa;
        // three receivables of 500.00 due in ten days
        const auto hoje = Date::today().serial();
        auto g = TProxyServidor("TfSMTitulosReceber")
                     .Chama("TitulosReceber_GeradorMultiplos",
                            {std::to_string(EmpresaId), "3", "0", std::to_string(hoje), std::to_string(hoje + 10),
                             "500", std::to_string(cliente), "0", "0", "0", "0", "0", "0", "", ""});
        ASSERT_TRUE(RespostaBooleana(g));
    }

    // The remittance form filled with the Bradesco 400 wallet.
    void preencheRemessa(TfForEditRemessa& r, const std::string& pasta)
    {
        // The layouts by their names.
        QStringList layouts;
        for (int i = 0; i < r.FrLayout->cbDataSet->count(); ++i) layouts << r.FrLayout->cbDataSet->itemText(i);
        EXPECT_EQ(layouts, (QStringList{"CNAB 240", "CNAB 400"}));
        Preenche(r.FrLayout, std::to_string(DmItemsCombo().LoadRotulo("c400", "CobrReg_LayoutArq")));
        EXPECT_EQ(r.FrLayout->cbDataSet->currentText(), "CNAB 400");
        Preenche(r.FrBanco, std::to_string(kBradesco));
        emit r.FrBanco->selecionado();
        // the bank brings a registered billing of its own (Bradesco)
        EXPECT_EQ(r.FrCobrReg->ValorField("FISC_COBRANCA"), "cobBradesco");
        Preenche(r.FrCobrReg, std::to_string(cobranca));
        emit r.FrCobrReg->selecionado();
        Preenche(r.FrCarteira, std::to_string(carteiraId));
        emit r.FrCarteira->selecionado();
        Preenche(r.FrFaixaNum, std::to_string(faixaId));
        emit r.FrFaixaNum->selecionado();
        r.DirListBox_Destino->setText(QString::fromStdString(pasta));
    }

    struct Carteira {
        int carteira = 0, faixa = 0;
    };
    // An account of the company at a new agency of the bank, with a wallet of
    // the registered billing `cobrancaId` (the fixture's when 0) and a
    // number range from 100 to 199.
    Carteira carteiraDoBanco(int bancoId, const std::string& conta, const std::string& cedente,
                             const std::string& convenio, const std::string& numero, int cobrancaId = 0)
    {
        Carteira w;
        const std::string agNumero = "1234";
        auto r = srv.post("/datasnap/rest/TfSMBanco/Agencia",
                          nlohmann::json{{"AGENCIA_ID", 0}, {"BANCO_ID", bancoId}, {"NOME", "Centro " + conta},
                                         {"NUMERO", agNumero}, {"DIGITO", "5"}}
                              .dump());
        EXPECT_TRUE(r && r->status == 200);
        int agencia = 0;
        for (auto& a : lista("/datasnap/rest/TfSMBanco/Agencia/" + std::to_string(bancoId)))
            agencia = std::max(agencia, Inteiro(Campo(a, "AGENCIA_ID")));
        nlohmann::json faixa = {{"FAIXA_NOSSONUMERO_ID", 0}, {"INICIAL", 100}, {"FINAL", 199},
                                {"ULTIMO_NUMERO_UTILIZADO", 0}};
        nlohmann::json carteira = {{"CARTEIRA_ID", 0},          {"ROTULO", "Carteira " + numero},
                                   {"COBRANCA_REGISTRADA_ID", cobrancaId > 0 ? cobrancaId : cobranca},
                                   {"CODIGO_CEDENTE", cedente}, {"CONVENIO", convenio},
                                   {"NUMERO", numero},         {"REGISTRADA", 1},
                                   {"FaixaNumeracao", nlohmann::json::array({faixa})}};
        r = srv.post("/datasnap/rest/TfSMConta/Conta",
                     nlohmann::json{{"CONTA_ID", 0}, {"EMPRESAS_ID", EmpresaId}, {"AGENCIA_ID", agencia},
                                    {"NOME", "Conta " + conta}, {"NUMERO", conta}, {"DIGITO", "6"},
                                    {"Carteira", nlohmann::json::array({carteira})}}
                         .dump());
        EXPECT_TRUE(r && r->status == 200) << (r ? r->body : "");
        int contaId = 0;
        for (auto& c : lista("/datasnap/rest/TfSMConta/Conta/" + std::to_string(EmpresaId)))
            contaId = std::max(contaId, Inteiro(Campo(c, "CONTA_ID")));
        auto det = lista("/datasnap/rest/TfSMConta/Conta_Detalhes/" + std::to_string(EmpresaId) + "/" +
                         std::to_string(contaId));
        w.carteira = Inteiro(Campo(det[0]["Carteira"][0], "CARTEIRA_ID"));
        w.faixa = Inteiro(Campo(det[0]["Carteira"][0]["FaixaNumeracao"][0], "FAIXA_NOSSONUMERO_ID"));
        return w;
    }
    // The registered billing of a bank kind and layout.
    int cobrancaDe(const std::string& fisc, const std::string& layout)
    {
        for (auto& c : lista("/datasnap/rest/TfServerMethods/CobrancaRegistrada"))
            if (Campo(c, "FISC_COBRANCA") == fisc && Campo(c, "LAYOUT_ARQ") == layout)
                return Inteiro(Campo(c, "COBRANCA_REGISTRADA_ID"));
        return 0;
    }
    // The accounting lines a settlement left on a title: nature and value, in order.
    std::vector<std::pair<std::string, std::string>> linhasBaixa(int id)
    {
        std::vector<std::pair<std::string, std::string>> r;
        const auto t = titulo(PerfilTitulosReceber(), id);
        for (auto& m : t["TituloMov"])
            for (auto& l : m["TituloMovLan"])
                if (l.value("BAIXADO", "") == "Sim")
                    r.emplace_back(l.value("NAT_VALOR_TXT", ""), l.value("VALOR", ""));
        return r;
    }
    // One accounting line a settlement left: nature, value, debit and credit accounts (0: none).
    struct Lancamento {
        std::string natureza, valor;
        int debito = 0, credito = 0;
        bool operator==(const Lancamento&) const = default;
        friend std::ostream& operator<<(std::ostream& o, const Lancamento& l)
        {
            return o << l.natureza << " " << l.valor << " D " << l.debito << " C " << l.credito;
        }
    };
    std::vector<Lancamento> lancamentos(int id)
    {
        std::vector<Lancamento> r;
        const auto t = titulo(PerfilTitulosReceber(), id);
        for (auto& m : t["TituloMov"])
            for (auto& l : m["TituloMovLan"])
                if (l.value("BAIXADO", "") == "Sim")
                    r.push_back({l.value("NAT_VALOR_TXT", ""), l.value("VALOR", ""),
                                 Inteiro(Campo(l, "PLANO_CONTAS_DEB_ID")), Inteiro(Campo(l, "PLANO_CONTAS_CRED_ID"))});
        return r;
    }
    // A statement on the test's own attachment; the first column of the first row when `ler`.
    std::string sql(const std::string& comando, bool ler = false) { return srv.sql(comando, ler); }
    // The bank fees booked for a title's payments: entries of the company, of no instalment.
    std::vector<std::string> tarifas(int titulo)
    {
        std::vector<std::string> r;
        const std::string lista =
            sql("SELECT LIST(CAST(VALOR AS VARCHAR(20)), ' ') FROM MOV_CONTABIL WHERE EMPRESAS_ID = " +
                    std::to_string(EmpresaId) + " AND TITULO_MOV_ID IS NULL AND OBSERVACAO LIKE '% TARIFA TITULO " +
                    std::to_string(titulo) + "'",
                true);
        for (size_t i = 0; i < lista.size();) {
            const size_t j = lista.find(' ', i);
            r.push_back(lista.substr(i, j == std::string::npos ? std::string::npos : j - i));
            if (j == std::string::npos) break;
            i = j + 1;
        }
        return r;
    }
    // An account of the company's chart of accounts; its key.
    int contaContabil(const std::string& estrutura, const std::string& descricao)
    {
        return std::stoi(sql("INSERT INTO PLANO_CONTAS (PLANO_CONTAS_ID, EMPRESAS_ID, ESTRUTURAM, DESCRICAO,"
                             " CONTA_ANALITICA, REDUZIDO) VALUES (0, " + std::to_string(EmpresaId) + ", '" +
                                 estrutura + "', '" + descricao + "', 'S', '" + estrutura +
                                 "') RETURNING PLANO_CONTAS_ID",
                             true));
    }
    // The company's account at the bank as its return files name it (the
    // agency and account `carteiraDoBanco` makes).
    ContaRetorno conta(const std::string& cedente, const std::string& convenio, const std::string& carteira,
                       const std::string& numeroConta = "12345")
    {
        const std::string e = std::to_string(EmpresaId);
        return {SoNumeros(sql("SELECT CNPJ FROM EMPRESAS WHERE EMPRESAS_ID = " + e, true)),
                RetiraAcentos(sql("SELECT NOME FROM EMPRESAS WHERE EMPRESAS_ID = " + e, true)),
                "1234", "5", numeroConta, "6", cedente, convenio, carteira};
    }
    // Runs the return form on the file in the return folder for the
    // registered billing and wallet, the money going to the ledger account `contaBaixa` (0 none).
    TfForEditRetorno::TResultadoRetorno leRetorno(TfForListTitulos* l, int cobrancaId, int carteira, int contaBaixa = 0)
    {
        TfForEditRetorno::TResultadoRetorno resultado;
        dialogos.aoExibir = [&](QDialog& f) {
            if (auto* res = dynamic_cast<TfForResultadoRetorno*>(&f)) {
                resumo = res->Memo->toPlainText().toStdString();
                return;
            }
            auto& r = dynamic_cast<TfForEditRetorno&>(f);
            Preenche(r.FrCobrReg, std::to_string(cobrancaId));
            emit r.FrCobrReg->selecionado();
            Preenche(r.FrCarteira, std::to_string(carteira));
            if (contaBaixa > 0) {
                Preenche(r.FrContaContab, std::to_string(contaBaixa));
                EXPECT_EQ(r.FrContaContab->GetValorToInteger(), contaBaixa);
            }
            r.ListaArquivos();
            EXPECT_EQ(r.FileListBox_NomeArq->count(), 1);
            r.nbiGravar->Click();
            resultado = r.Resultado;
        };
        l->nbiRetorno->Click();
        return resultado;
    }

    static constexpr int kBradesco = 117;   // BANCO_ID of bank 237 in the reference table
    int cobranca = 0, carteiraId = 0, faixaId = 0;
    std::string resumo;   // the text of the last return's summary
};

std::string LeArquivo(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void GravaRetorno(const std::string& nome, const std::vector<std::string>& linhas)
{
    std::filesystem::remove_all(DirRetorno);
    std::filesystem::create_directories(DirRetorno);
    std::ofstream out(DirRetorno / nome, std::ios::binary);
    for (const auto& l : linhas) out << l << "\r\n";
}

} // namespace

TEST_F(Boletos, RemessaComNumerosReservadosERetornoBaixaSoOLiquidadoUmaVez)
{
    const auto& p = PerfilTitulosReceber();
    auto* l = new TfForListTitulos(p);
    l->show();
    auto& lista = *DmTitulos(p).FDMemTableDados;
    ASSERT_EQ(lista.recordCount(), 3);
    std::vector<int> ids;
    for (lista.first(); !lista.eof(); lista.next()) ids.push_back(static_cast<int>(lista.fieldByName("TITULO_ID").asInteger()));
    const std::string destino = (pasta.path() / "Remessa").string();
    std::filesystem::create_directories(destino);

    l->fFrDbGrid->GridDBView->tabela()->selectAll();
    ASSERT_EQ(l->fFrDbGrid->IdSelec().size(), 3u);
    std::string arquivo;
    dialogos.aoExibir = [&](QDialog& f) {
        auto& r = dynamic_cast<TfForEditRemessa&>(f);
        EXPECT_EQ(r.windowTitle(), "Remessas de Boletos");
        r.nbiGravar->Click();
        EXPECT_EQ(dialogos.ultimaCaixa(), "Layout do Arquivo não informado");
        preencheRemessa(r, destino);
        EXPECT_EQ(r.edMsgLocalPag->text().toStdString().rfind("Pagar preferencialmente nas agências do ", 0), 0u);
        EXPECT_EQ(r.edNumeracaoUtilizada->text(), "de 100 até 102");
        GravaTela(r, "remessa");
        Preenche(r.edNomeArq, "lote_dezembro");
        dialogos.respostas = {mrNo};
        r.nbiGravar->Click();
        arquivo = r.ArquivoGerado;
        r.nbiSair->Click();
    };
    l->nbiRemessa->Click();
    EXPECT_EQ(dialogos.ultimaCaixa(), "Arquivo de remessa gerado com sucesso.\rDeseja abrir a pasta?");
    EXPECT_TRUE(dialogos.erros.empty()) << (dialogos.erros.empty() ? "" : dialogos.erros[0]);
    ASSERT_EQ(std::filesystem::path(arquivo), std::filesystem::path(destino) / "lote_dezembro.rem");
    const std::string texto = LeArquivo(arquivo);
    // header, three titles, trailer: 400 positions each, every record ended by CR LF
    ASSERT_EQ(texto.size(), 5u * 402u);
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(texto.substr(i * 402 + 400, 2), "\r\n") << i;
    for (const char* nn : {"100", "101", "102"}) EXPECT_NE(texto.find(nn), std::string::npos) << nn;
    auto faixa = [&] {
        for (auto& f : this->lista("/datasnap/rest/TfServerMethods/FaixaNumeracao"))
            if (Inteiro(Campo(f, "FAIXA_NOSSONUMERO_ID")) == faixaId) return Inteiro(Campo(f, "ULTIMO_NUMERO_UTILIZADO"));
        return -1;
    };
    EXPECT_EQ(faixa(), 102);

    // Each title keeps the number it went under and shows it went to the bank.
    std::map<int, std::string> numeros;
    for (int id : ids) {
        auto t = titulo(p, id);
        numeros[id] = Campo(t, "NOSSO_NUMERO").get<std::string>();
        EXPECT_EQ(Campo(t, "SITUACAO_CAPTION"), "Enviado em remessa");
        EXPECT_EQ(Inteiro(Campo(t, "CARTEIRA_ID")), carteiraId);
    }
    EXPECT_EQ(numeros, (std::map<int, std::string>{{ids[0], "100"}, {ids[1], "101"}, {ids[2], "102"}}));

    // A title already sent is not sent again unless the user asks; asked, it goes with the same number.
    int primeiro = 0;
    std::vector<std::string> perguntas;
    for (int resposta : {mrNo, mrYes}) {
        l->fFrDbGrid->GridDBView->tabela()->clearSelection();
        l->fFrDbGrid->GridDBView->tabela()->selectRow(0);
        primeiro = l->fFrDbGrid->IdSelec().at(0);
        arquivo.clear();
        dialogos.aoExibir = [&](QDialog& f) {
            auto& r = dynamic_cast<TfForEditRemessa&>(f);
            preencheRemessa(r, destino);
            Preenche(r.edNomeArq, "lote_2.rem");
            dialogos.respostas = {resposta, mrNo};
            r.nbiGravar->Click();
            arquivo = r.ArquivoGerado;
            perguntas.push_back(dialogos.ultimaCaixa());
        };
        l->nbiRemessa->Click();
    }
    // Declined with nothing else to send: the user's own no ends it quietly, the question the last word.
    EXPECT_EQ(perguntas[0], "1 título(s) já foram enviados em remessa. Deseja enviá-los novamente com o mesmo nosso número?");
    EXPECT_EQ(std::filesystem::path(arquivo).filename(), "lote_2.rem");
    EXPECT_NE(LeArquivo(arquivo).find("00000000" + numeros[primeiro]), std::string::npos) << LeArquivo(arquivo);
    EXPECT_EQ(faixa(), 102);   // no new number was taken
    EXPECT_EQ(Campo(titulo(p, primeiro), "NOSSO_NUMERO"), numeros[primeiro]);

    // The bank's return: the first title liquidated, the second entered, the
    // third rejected, each under the number the remittance gave it.
    auto evento = [&](int id, const char* ocorrencia, int64_t pago, int64_t tarifa) {
        EventoRetorno e;
        e.nossoNumero = std::stoll(numeros[id]);
        e.titulo = id;
        e.documento = Campo(titulo(p, id), "NUMERO_DUPLICATA").is_string()
                          ? Campo(titulo(p, id), "NUMERO_DUPLICATA").get<std::string>()
                          : std::string();
        e.ocorrencia = ocorrencia;
        e.valor = 50000;
        e.pago = pago;
        e.tarifa = tarifa;
        e.vencimento = Date::today().addDays(10);
        e.pagadorCnpj = "11444777000161";
        e.pagadorNome = "CLIENTE PAGADOR";
        return e;
    };
    GravaRetorno("CB181201.RET",
                 RetornoDoBanco(BancoRetorno::Bradesco400, conta("1234567", "", "09", "0012345"),
                                {evento(ids[0], "06", 50000, 250), evento(ids[1], "02", 0, 0),
                                 evento(ids[2], "03", 0, 0)},
                                Date::today()));
    std::vector<TfForEditRetorno::TResultadoRetorno> leituras;
    for (int vez = 0; vez < 2; ++vez) {
        dialogos.aoExibir = [&](QDialog& f) {
            if (auto* res = dynamic_cast<TfForResultadoRetorno*>(&f)) {
                resumo = res->Memo->toPlainText().toStdString();
                if (vez == 0) GravaTela(*res, "retorno_resultado");
                if (vez == 0) {
                    // the summary prints
                    QPrinter printer(QPrinter::HighResolution);
                    printer.setOutputFormat(QPrinter::PdfFormat);
                    printer.setOutputFileName(QString::fromStdString((pasta.path() / "retorno.pdf").string()));
                    res->Imprime(printer);
                }
                return;
            }
            auto& r = dynamic_cast<TfForEditRetorno&>(f);
            EXPECT_EQ(r.windowTitle(), "Retorno");
            if (vez == 0) {
                r.nbiGravar->Click();
                EXPECT_EQ(dialogos.ultimaCaixa(), "Cobrança Registrada não informada");
            }
            Preenche(r.FrCobrReg, std::to_string(cobranca));
            emit r.FrCobrReg->selecionado();
            if (vez == 0) {
                // the registered billing alone does not say whose account the file is: nothing is read
                r.ListaArquivos();
                r.nbiGravar->Click();
                EXPECT_EQ(dialogos.ultimaCaixa(), "Carteira não informada");
                EXPECT_TRUE(r.Resultado.Arquivo.empty());
            }
            Preenche(r.FrCarteira, std::to_string(carteiraId));
            r.ListaArquivos();
            ASSERT_EQ(r.FileListBox_NomeArq->count(), 1);
            r.nbiGravar->Click();
            leituras.push_back(r.Resultado);
        };
        l->nbiRetorno->Click();
    }
    EXPECT_TRUE(dialogos.erros.empty()) << (dialogos.erros.empty() ? "" : dialogos.erros[0]);
    ASSERT_EQ(leituras.size(), 2u);
    EXPECT_EQ(leituras[0].Baixados.size(), 1u);
    EXPECT_EQ(leituras[0].SemPagamento, 2);
    EXPECT_TRUE(leituras[1].Baixados.empty());
    EXPECT_EQ(leituras[1].JaBaixados.size(), 1u);   // read again: settled once
    EXPECT_NE(resumo.find("Títulos já baixados: 1"), std::string::npos) << resumo;
    EXPECT_NE(trandor::test::pdfText(pasta.path() / "retorno.pdf").find("Títulos baixados: 1"), std::string::npos);
    std::map<int, std::pair<std::string, std::string>> situacao;
    for (auto& t : titulos(p))
        situacao[Inteiro(Campo(t, "TITULO_ID"))] = {Campo(t, "SITUACAO_CAPTION").get<std::string>(),
                                                    Campo(t, "VAL_BAIXADO").get<std::string>()};
    // settled once, for the 500.00 paid; the 2.50 of bank charges is the company's expense, not the client's
    // debt: an entry of the company, none on the title, booked once though the file was read twice
    EXPECT_EQ(situacao[ids[0]], std::make_pair(std::string("Baixado"), std::string("500,00")));
    EXPECT_EQ(linhasBaixa(ids[0]), (std::vector<std::pair<std::string, std::string>>{{"Baixa", "500,00"}}));
    EXPECT_EQ(tarifas(ids[0]), (std::vector<std::string>{"2.50"}));
    for (const auto& r : leituras) {
        const auto& l = r.Baixados.empty() ? r.JaBaixados : r.Baixados;
        ASSERT_EQ(l.size(), 1u);
        EXPECT_NE(l[0].find(" - tarifa bancária R$ 2,50 (despesa da empresa)"), std::string::npos) << l[0];
        EXPECT_EQ(r.Tarifas.format2(), "2,50");
    }
    EXPECT_NE(resumo.find("Tarifas bancárias dos títulos: R$ 2,50"), std::string::npos) << resumo;
    EXPECT_EQ(situacao[ids[1]].first, "Enviado em remessa");
    EXPECT_EQ(situacao[ids[2]].first, "Enviado em remessa");
    LiberaForm(l);
}

namespace {

// One bank and layout of the table: the registered billing, what the bank
// calls the wallet and the occurrence of a partial payment ("06", a
// liquidation for less, where the bank has none of its own).
struct CasoBanco {
    const char* nome;
    const char* fisc;
    const char* layout;    // "c240" / "c400"
    int bancoId;           // BANCO_ID in the reference table
    const char* convenio;
    const char* cedente;
    const char* carteira;
    const char* parcial;
    BancoRetorno leiaute;
};

const CasoBanco kBancos[] = {
    {"BB 240", "cobBancoDoBrasil", "c240", 1, "1234567", "1234567", "17-019", "06", BancoRetorno::BancoDoBrasil240},
    {"Santander 240", "cobSantander", "c240", 18, "", "1234567", "101", "06", BancoRetorno::Santander240},
    {"CAIXA 240", "cobCaixaEconomica", "c240", 58, "", "123456", "1", "06", BancoRetorno::Caixa240},
    {"Bradesco 240", "cobBradesco", "c240", 117, "", "1234567", "09", "06", BancoRetorno::Bradesco240},
    {"Itaú 240", "cobItau", "c240", 181, "", "12345", "109", "06", BancoRetorno::Itau240},
    {"Sicredi 240", "cobSicred", "c240", 473, "01", "12345", "1", "06", BancoRetorno::Sicredi240},
    {"Sicoob 240", "cobBancoob", "c240", 479, "", "12345", "1", "06", BancoRetorno::Sicoob240},
    {"Banrisul 240", "cobBanrisul", "c240", 22, "", "1234567890123", "1", "06", BancoRetorno::Banrisul240},
    {"Bradesco 400", "cobBradesco", "c400", 117, "", "1234567", "09", "06", BancoRetorno::Bradesco400},
    {"Itaú 400", "cobItau", "c400", 181, "", "12345", "109", "07", BancoRetorno::Itau400},
    {"BB 400", "cobBancoDoBrasil", "c400", 1, "1234567", "1234567", "17-019", "07", BancoRetorno::BancoDoBrasil400},
    {"Santander 400", "cobSantander", "c400", 18, "", "1234567", "101", "07", BancoRetorno::Santander400},
    {"Sicredi 400", "cobSicred", "c400", 473, "01", "12345", "1", "06", BancoRetorno::Sicredi400},
};

} // namespace

// Every bank's return, shaped as the bank writes it: an entry confirmed, a
// liquidation with interest and the bank's fee, a partial payment with a
// fee, a number the company never sent and a title already settled, each
// left as it should be, in the titles and in their accounting lines. The
// document number of each line is another title's key, as a duplicate
// numbered like a title would be: only the bank's number and the key the
// remittance wrote find the title.
TEST_F(Boletos, RetornoDeCadaBancoBaixaPeloNossoNumeroOValorPago)
{
    const auto& p = PerfilTitulosReceber();
    // The accounts of the money, of the client and of the company's interest and bank fees.
    const int banco = contaContabil("1.01.002", "Banco conta movimento");
    const int clientes = contaContabil("1.01.003", "Clientes");
    const int juros = contaContabil("3.01.001", "Juros recebidos");
    const int taxas = contaContabil("4.01.001", "Tarifas bancarias");
    // (The company keeps accounts: the automatic settlement below needs its cash account too.)
    sql("UPDATE EMPRESAS SET CR_CONTA_JUROS = " + std::to_string(juros) + ", CR_CONTA_TAXAS = " +
        std::to_string(taxas) + ", CR_CONTA_CAIXA = " + std::to_string(banco) + " WHERE EMPRESAS_ID = " +
        std::to_string(EmpresaId));
    sql("UPDATE CLIENTES SET PLANO_CONTAS_ID = " + std::to_string(clientes) + " WHERE CLIENTES_ID = " +
        std::to_string(cliente));
    auto* l = new TfForListTitulos(p);
    l->show();
    std::set<int> vistos;
    for (auto& t : titulos(p)) vistos.insert(Inteiro(Campo(t, "TITULO_ID")));
    const Date hoje = Date::today(), venc = hoje.addDays(10);
    for (const auto& b : kBancos) {
        SCOPED_TRACE(b.nome);
        const int cob = cobrancaDe(b.fisc, b.layout);
        ASSERT_GT(cob, 0);
        const auto w = carteiraDoBanco(b.bancoId, "12345", b.cedente, b.convenio, b.carteira, cob);
        // three receivables of 500.00, sent as 150, 151 and 152; the third settled before the return
        ASSERT_TRUE(RespostaBooleana(TProxyServidor("TfSMTitulosReceber")
                                         .Chama("TitulosReceber_GeradorMultiplos",
                                                {std::to_string(EmpresaId), "3", "0", std::to_string(hoje.serial()),
                                                 std::to_string(venc.serial()), "500", std::to_string(cliente), "0",
                                                 "0", "0", "0", "0", "0", "", ""})));
        std::vector<int> ids;
        for (auto& t : titulos(p))
            if (int id = Inteiro(Campo(t, "TITULO_ID")); vistos.insert(id).second) ids.push_back(id);
        ASSERT_EQ(ids.size(), 3u);
        std::map<int, std::string> duplicata;
        for (size_t i = 0; i < 3; ++i) {
            duplicata[ids[i]] = std::to_string(ids[(i + 1) % 3]);
            sql("UPDATE TITULO SET NUMERO_DUPLICATA = '" + duplicata[ids[i]] + "' WHERE TITULO_ID = " +
                std::to_string(ids[i]));
            ASSERT_TRUE(RespostaBooleana(TProxyServidor("TfSMTitulosReceber")
                                             .Chama("TitulosReceber_Remessa",
                                                    {std::to_string(EmpresaId), std::to_string(ids[i]),
                                                     std::to_string(w.carteira), std::to_string(150 + i)})));
        }
        ASSERT_TRUE(RespostaBooleana(TProxyServidor("TfSMTitulosReceber")
                                         .Chama("TitulosReceber_BaixaAutomatica",
                                                {std::to_string(EmpresaId), std::to_string(ids[2]),
                                                 std::to_string(hoje.serial()), "0", "500"})));
        auto evento = [&](int64_t nn, int id, const std::string& ocorrencia, int64_t juros, int64_t pago,
                          int64_t tarifa) {
            EventoRetorno e;
            e.nossoNumero = nn;
            e.titulo = id;
            e.documento = id > 0 ? duplicata[id] : std::to_string(ids[1]);
            e.ocorrencia = ocorrencia;
            e.valor = 50000;
            e.juros = juros;
            e.pago = pago;
            e.tarifa = tarifa;
            e.vencimento = venc;
            e.pagadorCnpj = "11444777000161";
            e.pagadorNome = "CLIENTE PAGADOR";
            return e;
        };
        const std::vector<EventoRetorno> eventos = {
            evento(150, ids[0], "02", 0, 0, 0),             // entry confirmed: nothing to settle
            evento(150, ids[0], "06", 1000, 51000, 250),    // paid with 10.00 of interest, 2.50 of fee
            evento(151, ids[1], b.parcial, 0, 20000, 150),  // 200.00 of 500.00, 1.50 of fee
            evento(159, 0, "06", 0, 50000, 250),            // a number never sent
            evento(152, ids[2], "06", 0, 50000, 250),       // already settled
        };
        GravaRetorno("RETORNO.RET", RetornoDoBanco(b.leiaute, conta(b.cedente, b.convenio, b.carteira), eventos, hoje));
        auto r = leRetorno(l, cob, w.carteira, banco);
        EXPECT_TRUE(dialogos.erros.empty()) << (dialogos.erros.empty() ? "" : dialogos.erros[0]);
        dialogos.erros.clear();
        EXPECT_EQ(r.Baixados.size(), 1u) << resumo;
        EXPECT_EQ(r.Parciais.size(), 1u) << resumo;
        EXPECT_EQ(r.NaoEncontrados.size(), 1u) << resumo;
        EXPECT_EQ(r.JaBaixados.size(), 1u) << resumo;
        EXPECT_TRUE(r.Recusados.empty()) << resumo;
        EXPECT_EQ(r.SemPagamento, 1) << resumo;

        // The money account receives what was paid; the fee is the company's
        // expense paid from it, the interest the company's income.
        using Linhas = std::vector<Lancamento>;
        auto a = titulo(p, ids[0]);
        EXPECT_EQ(Campo(a, "SITUACAO_CAPTION"), "Baixado");
        EXPECT_EQ(Campo(a, "VAL_BAIXADO"), "510,00");
        EXPECT_EQ(Campo(a, "VAL_RESTANTE"), "0,00");
        EXPECT_EQ(lancamentos(ids[0]), (Linhas{{"Baixa", "510,00", banco, clientes},
                                               {"Acréscimo", "10,00", clientes, juros}}));
        auto parcial = titulo(p, ids[1]);
        EXPECT_EQ(Campo(parcial, "SITUACAO_CAPTION"), "Baixa parcial");
        EXPECT_EQ(Campo(parcial, "VAL_RESTANTE"), "300,00");
        EXPECT_EQ(lancamentos(ids[1]), (Linhas{{"Baixa", "200,00", banco, clientes}}));
        EXPECT_EQ(linhasBaixa(ids[2]), (std::vector<std::pair<std::string, std::string>>{{"Baixa", "500,00"}}));
        // Each fee is the company's bank expense, paid from the money account: one entry
        // of no title per payment found (the title settled before too), none for a number never sent.
        const std::string e = std::to_string(EmpresaId);
        for (const auto& [id, valor] : std::vector<std::pair<int, std::string>>{{ids[0], "2.50"}, {ids[1], "1.50"},
                                                                               {ids[2], "2.50"}}) {
            SCOPED_TRACE(id);
            EXPECT_EQ(tarifas(id), (std::vector<std::string>{valor}));
            EXPECT_EQ(sql("SELECT PLANO_CONTAS_DEB_ID || '/' || PLANO_CONTAS_CRED_ID FROM MOV_CONTABIL WHERE EMPRESAS_ID = " +
                              e + " AND TITULO_MOV_ID IS NULL AND OBSERVACAO LIKE '% TARIFA TITULO " + std::to_string(id) +
                              "'",
                          true),
                      std::to_string(taxas) + "/" + std::to_string(banco));
        }
        EXPECT_EQ(r.Tarifas.format2(), "6,50");
        EXPECT_NE(resumo.find("tarifa bancária R$ 1,50 (despesa da empresa)"), std::string::npos) << resumo;
    }
    LiberaForm(l);
}

TEST(NomeRemessa, CompletaComRemOuONomeDoBanco)
{
    struct {
        const char* dado;
        const char* esperado;
    } casos[] = {{"lote", "lote.rem"},        {"lote1", "lote1.rem"}, {"lote.rem", "lote.rem"},
                 {"LOTE.REM", "LOTE.REM.rem"}, {".rem", ".rem.rem"},  {"a.rem", "a.rem"}};
    for (const auto& c : casos) {
        TBoleto b;
        b.FiscBoleto.NomeArqRemessa = c.dado;
        b.MesclaNomeArqRemessa();
        EXPECT_EQ(b.FiscBoleto.NomeArqRemessa, c.esperado) << c.dado;
    }
    TBoleto b;
    b.FiscBoleto.Banco.TipoCobranca = TFiscTipoCobranca::cobBradesco;
    b.FiscBoleto.NomeArqRemessa = "   ";
    b.MesclaNomeArqRemessa();
    EXPECT_FALSE(b.FiscBoleto.NomeArqRemessa.empty());
    EXPECT_EQ(b.FiscBoleto.NomeArqRemessa.find('/'), std::string::npos);   // the bank's name, without folder
    EXPECT_EQ(b.FiscBoleto.NomeArqRemessa, b.NomeArqRemessaCalc);
}

// The search button of the registered billing: the picker is titled by the
// register and shows its rows by caption, not the table's field names.
TEST_F(Boletos, PesquisaDaCobrancaRegistradaComTituloELegendas)
{
    TfForEditRemessa r(nullptr);
    r.show();
    QString titulo;
    QStringList cabecalhos;
    dialogos.aoExibir = [&](QDialog& f) {
        titulo = f.windowTitle();
        if (auto* l = dynamic_cast<TfForListPadrao*>(&f)) {
            QTableView* t = l->fFrDbGrid->GridDBView->tabela();
            for (int c = 0; c < t->model()->columnCount(); ++c)
                if (!t->isColumnHidden(c)) cabecalhos << t->model()->headerData(c, Qt::Horizontal).toString();
        }
    };
    QTest::mouseClick(r.FrCobrReg->BtProcura, Qt::LeftButton);
    EXPECT_EQ(titulo.toStdString(), "Listagem de Cobranças Registrada");
    EXPECT_TRUE(cabecalhos.contains("Nome")) << cabecalhos.join(", ").toStdString();
    for (const QString& c : cabecalhos) EXPECT_FALSE(c.contains('_')) << c.toStdString();
}

// The bank chosen after the layout, or the layout after the bank: the bank's
// registered billing of the layout chosen.
TEST_F(Boletos, OBancoTrazACobrancaRegistradaDoLeiauteEscolhido)
{
    TfForEditRemessa r(nullptr);
    r.show();
    auto leiaute = [&](const char* codigo) {
        Preenche(r.FrLayout, std::to_string(DmItemsCombo().LoadRotulo(codigo, "CobrReg_LayoutArq")));
    };
    leiaute("c400");
    Preenche(r.FrBanco, std::to_string(kBradesco));
    emit r.FrBanco->selecionado();
    EXPECT_EQ(r.FrCobrReg->GetValor_Texto(), "Bradesco - CNAB 400");
    EXPECT_EQ(r.FrCobrReg->ValorField("LAYOUT_ARQ"), "c400");
    leiaute("c240");
    EXPECT_EQ(r.FrCobrReg->GetValor_Texto(), "Bradesco - CNAB 240");
    leiaute("c400");
    EXPECT_EQ(r.FrCobrReg->GetValor_Texto(), "Bradesco - CNAB 400");
    EXPECT_TRUE(dialogos.erros.empty()) << (dialogos.erros.empty() ? "" : dialogos.erros[0]);
}

// Titles made by the generator go to the bank with their document number
// ("seu número"), numbered in their series as a CT-e's duplicates are.
TEST_F(Boletos, TitulosDoGeradorVaoAoBancoComONumeroDoDocumento)
{
    auto* l = new TfForListTitulos(PerfilTitulosReceber());
    l->show();
    l->fFrDbGrid->GridDBView->tabela()->selectAll();
    ASSERT_EQ(l->fFrDbGrid->IdSelec().size(), 3u);
    const std::string destino = (pasta.path() / "RemessaGerador").string();
    std::filesystem::create_directories(destino);
    std::string arquivo;
    dialogos.aoExibir = [&](QDialog& f) {
        auto& r = dynamic_cast<TfForEditRemessa&>(f);
        preencheRemessa(r, destino);
        dialogos.respostas = {mrNo};
        r.nbiGravar->Click();
        arquivo = r.ArquivoGerado;
    };
    l->nbiRemessa->Click();
    ASSERT_FALSE(arquivo.empty()) << dialogos.ultimaCaixa();
    const std::string texto = LeArquivo(arquivo);
    std::set<std::string> documentos;
    for (size_t i = 0; i + 400 <= texto.size(); i += 402)
        if (texto[i] == '1') documentos.insert(texto.substr(i + 110, 10));   // positions 111-120
    EXPECT_EQ(documentos, (std::set<std::string>{"1/3       ", "2/3       ", "3/3       "}));
    LiberaForm(l);
}
