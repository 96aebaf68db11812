// Bank slips against the real server: the remittance of the titles selected
// in the receivables list (file in CP-1252 with CR LF, bank-slip numbers
// reserved on the server so a second remittance never reuses one, each title
// keeping the number it went under and sent again only when the user asks)
// and the return, shaped as each bank writes it, that settles by the bank's
// number what the bank says was paid, once however often it is read, and
// tells what happened to each paid line.
#include "tests/client/finance/FinanceiroTeste.h"

#include "client/finance/uBoletoTitulos.h"
#include "client/finance/uForEditTitulos.h"
#include "client/finance/uForListTitulos.h"
#include "client/framework/uDmItemsCombo.h"
#include "client/framework/uFrComboDataset.h"
#include "client/registers/uDmCadastro.h"
#include "client/shell/uClientModule.h"
#include "client/shell/uTrataErros.h"
#include "platform/boleto/NossoNumero.h"
#include "tests/support/Pdf.h"

#include <QPlainTextEdit>
#include <QPrinter>

#include <QLineEdit>
#include <QListWidget>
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
        Preenche(r.FrLayout, std::to_string(DmItemsCombo().LoadRotulo("c400", "CobrReg_LayoutArq")));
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
    // Runs the return form on the file in the return folder for the registered billing and wallet.
    TfForEditRetorno::TResultadoRetorno leRetorno(TfForListTitulos* l, int cobrancaId, int carteira)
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

std::string Linha(size_t tamanho, std::initializer_list<std::pair<int, std::string>> campos)
{
    std::string l(tamanho, ' ');
    for (auto& [pos, valor] : campos) l.replace(static_cast<size_t>(pos - 1), valor.size(), valor);
    return l;
}

std::string Linha400(std::initializer_list<std::pair<int, std::string>> campos) { return Linha(400, campos); }

// `n` with zeros on the left to `tamanho` digits.
std::string Z(int64_t n, size_t tamanho)
{
    std::string s = std::to_string(n);
    return s.size() >= tamanho ? s : std::string(tamanho - s.size(), '0') + s;
}

std::string DDMMAAAA(const Date& d) { return Z(d.day, 2) + Z(d.month, 2) + Z(d.year, 4); }

void GravaRetorno(const std::string& nome, const std::vector<std::string>& linhas)
{
    std::filesystem::remove_all(DirRetorno);
    std::filesystem::create_directories(DirRetorno);
    std::ofstream out(DirRetorno / nome, std::ios::binary);
    for (const auto& l : linhas) out << l << "\r\n";
}

std::string DDMMAA(const Date& d)
{
    char b[8];
    std::snprintf(b, sizeof b, "%02d%02d%02d", d.day, d.month, d.year % 100);
    return b;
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
    EXPECT_EQ(perguntas[0], "Não foi possível gerar o arquivo de remessa.");   // declined: nothing left to send
    EXPECT_EQ(std::filesystem::path(arquivo).filename(), "lote_2.rem");
    EXPECT_NE(LeArquivo(arquivo).find("00000000" + numeros[primeiro]), std::string::npos) << LeArquivo(arquivo);
    EXPECT_EQ(faixa(), 102);   // no new number was taken
    EXPECT_EQ(Campo(titulo(p, primeiro), "NOSSO_NUMERO"), numeros[primeiro]);

    // The bank's return: the first title liquidated, the second entered, the
    // third rejected, each under the number the remittance gave it.
    const Date venc = Date::today().addDays(10);
    auto detalhe = [&](int id, const char* ocorrencia, int seq) {
        char s[8];
        std::snprintf(s, sizeof s, "%06d", seq);
        const std::string nn = Z(std::stoll(numeros[id]), 11);
        return Linha400({{1, "102112223330001810000009012340012345"}, {38, std::to_string(id)},
                         {71, nn + DvNossoNumeroBradesco("09", nn)}, {108, "9"}, {109, ocorrencia},
                         {111, DDMMAA(Date::today())}, {117, "1/3"}, {147, DDMMAA(venc)}, {153, "0000000050000"},
                         {176, "0000000000250"}, {254, "0000000050000"}, {296, DDMMAA(Date::today())}, {395, s}});
    };
    GravaRetorno("CB181201.RET",
                 {Linha400({{1, "02RETORNO01COBRANCA"}, {27, "00000000000001234567"}, {77, "237BRADESCO"},
                            {95, DDMMAA(Date::today())}, {395, "000001"}}),
                  detalhe(ids[0], "06", 2), detalhe(ids[1], "02", 3), detalhe(ids[2], "03", 4),
                  Linha400({{1, "9201237"}, {395, "000005"}})});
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
    // settled once, for the 500.00 paid; the 2.50 of bank charges is the company's expense, not the client's debt
    EXPECT_EQ(situacao[ids[0]], std::make_pair(std::string("Baixado"), std::string("500,00")));
    EXPECT_EQ(linhasBaixa(ids[0]), (std::vector<std::pair<std::string, std::string>>{{"Baixa", "500,00"},
                                                                                     {"Renegociado", "2,50"}}));
    EXPECT_EQ(situacao[ids[1]].first, "Enviado em remessa");
    EXPECT_EQ(situacao[ids[2]].first, "Enviado em remessa");
    LiberaForm(l);
}

namespace {

// How one bank writes a return: its number, the registered billing of the
// layout, what it calls the wallet, and where each field of a paid title is
// (positions from the banks' layouts).
struct BancoRetorno {
    const char* nome;
    const char* fisc;
    const char* layout;          // "c240" / "c400"
    int bancoId;                 // BANCO_ID in the reference table
    const char* numero;          // the bank's number, 3 digits
    const char* convenio;
    const char* cedente;
    const char* carteira;
    const char* parcial;         // the occurrence of a partial payment ("06" where the bank has none)
    int posNossoNumero;          // 240: segment T; 400: detail
    std::string (*nossoNumero)(int64_t seq);
    int posSeuNumero;            // 0: the bank does not echo it
    int posVenc, posValor, posTarifa;   // 240: segment T
    char tipoDetalhe = '1';      // 400
    size_t tamTarifa = 15;       // 240: 15; 400: 13 (BB: 7)
};

std::string NnBB(int64_t n) { return "1234567" + Z(n, 10); }
std::string NnCaixa(int64_t n) { return "14" + Z(n, 15) + DvNossoNumeroCaixa("14" + Z(n, 15)); }
std::string NnBradesco240(int64_t n) { return "009" "00000" + Z(n, 11) + DvNossoNumeroBradesco("09", Z(n, 11)); }
std::string NnBradesco400(int64_t n) { return Z(n, 11) + DvNossoNumeroBradesco("09", Z(n, 11)); }
std::string NnItau240(int64_t n) { return "109" + Z(n, 8) + DvModulo10("1234" "12345" "109" + Z(n, 8)); }
std::string NnItau400(int64_t n) { return Z(n, 8); }
std::string NnSantander240(int64_t n) { return Z(n, 12) + DvNossoNumeroSantander(Z(n, 12)); }
std::string NnSantander400(int64_t n) { return Z(n, 7) + DvNossoNumeroSantander(Z(n, 7)); }
std::string NnSicredi(int64_t n)
{
    const std::string aa = Z(Date::today().year % 100, 2);
    return aa + "2" + Z(n, 5) + DvNossoNumeroSicredi("1234" "01" "12345" + aa + "2" + Z(n, 5));
}
std::string NnSicoob(int64_t n) { return Z(n, 7) + DvNossoNumeroSicoob("1234" + Z(12345, 10) + Z(n, 7)); }
std::string NnBanrisul(int64_t n) { return Z(n, 8) + DvNossoNumeroBanrisul(Z(n, 8)); }

const BancoRetorno kBancos[] = {
    {"BB 240", "cobBancoDoBrasil", "c240", 1, "001", "1234567", "1234567", "17-019", "06", 38, NnBB, 106, 74, 82, 199},
    {"Santander 240", "cobSantander", "c240", 18, "033", "", "1234567", "101", "06", 41, NnSantander240, 101, 70, 78, 194},
    {"CAIXA 240", "cobCaixaEconomica", "c240", 58, "104", "", "123456", "1", "06", 40, NnCaixa, 106, 74, 82, 199},
    {"Bradesco 240", "cobBradesco", "c240", 117, "237", "", "1234567", "09", "06", 38, NnBradesco240, 106, 74, 82, 199},
    {"Itaú 240", "cobItau", "c240", 181, "341", "", "12345", "109", "06", 38, NnItau240, 106, 74, 82, 199},
    {"Sicredi 240", "cobSicred", "c240", 473, "748", "01", "12345", "1", "06", 38, NnSicredi, 106, 74, 82, 199},
    {"Sicoob 240", "cobBancoob", "c240", 479, "756", "", "12345", "1", "06", 38, NnSicoob, 106, 74, 82, 199},
    {"Banrisul 240", "cobBanrisul", "c240", 22, "041", "", "1234567890123", "1", "06", 38, NnBanrisul, 106, 74, 82, 199},
    {"Bradesco 400", "cobBradesco", "c400", 117, "237", "", "1234567", "09", "06", 71, NnBradesco400, 38, 147, 153, 176,
     '1', 13},
    {"Itaú 400", "cobItau", "c400", 181, "341", "", "12345", "109", "07", 63, NnItau400, 38, 147, 153, 176, '1', 13},
    {"BB 400", "cobBancoDoBrasil", "c400", 1, "001", "1234567", "1234567", "17-019", "07", 64, NnBB, 39, 147, 153, 182,
     '7', 7},
    {"Santander 400", "cobSantander", "c400", 18, "033", "", "1234567", "101", "07", 63, NnSantander400, 38, 147, 153,
     176, '1', 13},
    {"Sicredi 400", "cobSicred", "c400", 473, "748", "01", "12345", "1", "06", 48, NnSicredi, 0, 147, 153, 176, '1', 13},
};

// A paid line of the return: the title's number and key, the occurrence and the amounts in cents.
struct Pago {
    int64_t nossoNumero;
    int titulo;
    std::string ocorrencia;
    int64_t valor, juros, pago, tarifa;
};

std::vector<std::string> Retorno240(const BancoRetorno& b, const std::vector<Pago>& pagos)
{
    const std::string hoje = DDMMAAAA(Date::today()), venc = DDMMAAAA(Date::today().addDays(10));
    std::vector<std::string> r{Linha(240, {{1, std::string(b.numero) + "00000"}, {143, "2"}, {144, hoje}}),
                               Linha(240, {{1, std::string(b.numero) + "00011T01"}})};
    int seq = 0;
    for (const auto& p : pagos) {
        r.push_back(Linha(240, {{1, std::string(b.numero) + "00013" + Z(++seq, 5) + "T"}, {16, p.ocorrencia},
                                {b.posNossoNumero, b.nossoNumero(p.nossoNumero)},
                                {b.posSeuNumero, std::to_string(p.titulo)}, {b.posVenc, venc},
                                {b.posValor, Z(p.valor, 15)}, {b.posTarifa, Z(p.tarifa, 15)}}));
        r.push_back(Linha(240, {{1, std::string(b.numero) + "00013" + Z(++seq, 5) + "U"}, {16, p.ocorrencia},
                                {18, Z(p.juros, 15)}, {78, Z(p.pago, 15)}, {93, Z(p.pago - p.tarifa, 15)},
                                {138, hoje}, {146, hoje}}));
    }
    r.push_back(Linha(240, {{1, std::string(b.numero) + "00015"}, {18, Z(seq + 2, 6)}}));
    r.push_back(Linha(240, {{1, std::string(b.numero) + "99999"}, {18, "000001"}, {24, Z(seq + 4, 6)}}));
    return r;
}

std::vector<std::string> Retorno400(const BancoRetorno& b, const std::vector<Pago>& pagos)
{
    const Date hoje = Date::today();
    std::vector<std::string> r{Linha(400, {{1, "02RETORNO01COBRANCA"}, {77, b.numero}, {95, DDMMAA(hoje)},
                                           {395, "000001"}})};
    for (const auto& p : pagos) {
        std::string l = Linha(400, {{1, std::string(1, b.tipoDetalhe)}, {b.posNossoNumero, b.nossoNumero(p.nossoNumero)},
                                    {109, p.ocorrencia}, {111, DDMMAA(hoje)}, {117, "DUP"},
                                    {b.posVenc, DDMMAA(hoje.addDays(10))}, {b.posValor, Z(p.valor, 13)},
                                    {b.posTarifa, Z(p.tarifa, b.tamTarifa)}, {254, Z(p.pago, 13)},
                                    {267, Z(p.juros, 13)}, {395, Z(static_cast<int64_t>(r.size() + 1), 6)}});
        if (b.posSeuNumero > 0) l.replace(static_cast<size_t>(b.posSeuNumero - 1), 6, Z(p.titulo, 6));
        r.push_back(l);
    }
    r.push_back(Linha(400, {{1, "9201" + std::string(b.numero)}, {395, Z(static_cast<int64_t>(r.size() + 1), 6)}}));
    return r;
}

} // namespace

// Every bank's return, shaped as the bank writes it: a liquidation with
// interest and the bank's fee, a partial payment with a fee, a number the
// company never sent and a title already settled, each left as it should be.
TEST_F(Boletos, RetornoDeCadaBancoBaixaPeloNossoNumeroOValorPago)
{
    const auto& p = PerfilTitulosReceber();
    auto* l = new TfForListTitulos(p);
    l->show();
    std::set<int> vistos;
    for (auto& t : titulos(p)) vistos.insert(Inteiro(Campo(t, "TITULO_ID")));
    for (const auto& b : kBancos) {
        SCOPED_TRACE(b.nome);
        const int cob = cobrancaDe(b.fisc, b.layout);
        ASSERT_GT(cob, 0);
        const auto w = carteiraDoBanco(b.bancoId, "12345", b.cedente, b.convenio, b.carteira, cob);
        // three receivables of 500.00, sent as 150, 151 and 152; the third settled before the return
        const auto hoje = Date::today().serial();
        ASSERT_TRUE(RespostaBooleana(TProxyServidor("TfSMTitulosReceber")
                                         .Chama("TitulosReceber_GeradorMultiplos",
                                                {std::to_string(EmpresaId), "3", "0", std::to_string(hoje),
                                                 std::to_string(hoje + 10), "500", std::to_string(cliente), "0", "0",
                                                 "0", "0", "0", "0", "", ""})));
        std::vector<int> ids;
        for (auto& t : titulos(p))
            if (int id = Inteiro(Campo(t, "TITULO_ID")); vistos.insert(id).second) ids.push_back(id);
        ASSERT_EQ(ids.size(), 3u);
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(RespostaBooleana(TProxyServidor("TfSMTitulosReceber")
                                             .Chama("TitulosReceber_Remessa",
                                                    {std::to_string(EmpresaId), std::to_string(ids[size_t(i)]),
                                                     std::to_string(w.carteira), std::to_string(150 + i)})));
        ASSERT_TRUE(RespostaBooleana(TProxyServidor("TfSMTitulosReceber")
                                         .Chama("TitulosReceber_BaixaAutomatica",
                                                {std::to_string(EmpresaId), std::to_string(ids[2]),
                                                 std::to_string(hoje), "0", "500"})));
        const std::vector<Pago> pagos = {
            {150, ids[0], "06", 50000, 1000, 51000, 250},    // paid with 10.00 of interest, 2.50 of fee
            {151, ids[1], b.parcial, 50000, 0, 20000, 150},   // 200.00 of 500.00, 1.50 of fee
            {159, 0, "06", 50000, 0, 50000, 250},            // a number never sent
            {152, ids[2], "06", 50000, 0, 50000, 250},       // already settled
        };
        GravaRetorno("RETORNO.RET", std::string(b.layout) == "c240" ? Retorno240(b, pagos) : Retorno400(b, pagos));
        auto r = leRetorno(l, cob, w.carteira);
        EXPECT_TRUE(dialogos.erros.empty()) << (dialogos.erros.empty() ? "" : dialogos.erros[0]);
        dialogos.erros.clear();
        EXPECT_EQ(r.Baixados.size(), 1u) << resumo;
        EXPECT_EQ(r.Parciais.size(), 1u) << resumo;
        EXPECT_EQ(r.NaoEncontrados.size(), 1u) << resumo;
        EXPECT_EQ(r.JaBaixados.size(), 1u) << resumo;
        EXPECT_TRUE(r.Recusados.empty()) << resumo;

        using Linhas = std::vector<std::pair<std::string, std::string>>;
        auto a = titulo(p, ids[0]);
        EXPECT_EQ(Campo(a, "SITUACAO_CAPTION"), "Baixado");
        EXPECT_EQ(Campo(a, "VAL_BAIXADO"), "510,00");
        EXPECT_EQ(linhasBaixa(ids[0]), (Linhas{{"Baixa", "510,00"}, {"Acréscimo", "10,00"}, {"Renegociado", "2,50"}}));
        auto parcial = titulo(p, ids[1]);
        EXPECT_EQ(Campo(parcial, "SITUACAO_CAPTION"), "Baixa parcial");
        EXPECT_EQ(Campo(parcial, "VAL_RESTANTE"), "300,00");
        EXPECT_EQ(linhasBaixa(ids[1]), (Linhas{{"Baixa", "200,00"}, {"Renegociado", "1,50"}}));
        EXPECT_EQ(linhasBaixa(ids[2]), (Linhas{{"Baixa", "500,00"}}));   // nothing added to the settled one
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
