// Bank slips against the real server: the remittance of the titles selected
// in the receivables list (file in CP-1252 with CR LF, bank-slip numbers
// reserved on the server so a second remittance never reuses one) and the
// return that settles only the liquidated title, once however often it is read.
#include "tests/client/finance/FinanceiroTeste.h"

#include "client/finance/uBoletoTitulos.h"
#include "client/finance/uForEditTitulos.h"
#include "client/finance/uForListTitulos.h"
#include "client/framework/uDmItemsCombo.h"
#include "client/framework/uFrComboDataset.h"
#include "client/registers/uDmCadastro.h"
#include "client/shell/uClientModule.h"
#include "client/shell/uTrataErros.h"

#include <QLineEdit>
#include <QListWidget>
#include <fstream>
#include <sstream>

using namespace trandor;
using namespace trandor::client;
using namespace trandor::client::test;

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
        auto r = srv.post("/datasnap/rest/TfSMBanco/Agencia",
                          nlohmann::json{{"AGENCIA_ID", 0}, {"BANCO_ID", kBradesco}, {"NOME", "Centro"},
                                         {"NUMERO", "1234"}, {"DIGITO", "5"}}
                              .dump());
        ASSERT_TRUE(r && r->status == 200);
        int agencia = 0;
        for (auto& a : lista("/datasnap/rest/TfSMBanco/Agencia/" + std::to_string(kBradesco)))
            agencia = Inteiro(Campo(a, "AGENCIA_ID"));
        nlohmann::json faixa = {{"FAIXA_NOSSONUMERO_ID", 0}, {"INICIAL", 100}, {"FINAL", 199},
                                {"ULTIMO_NUMERO_UTILIZADO", 0}};
        nlohmann::json carteira = {{"CARTEIRA_ID", 0},          {"ROTULO", "Carteira 09"},
                                   {"COBRANCA_REGISTRADA_ID", cobranca}, {"CODIGO_CEDENTE", "1234567"},
                                   {"NUMERO", "09"},           {"REGISTRADA", 1},
                                   {"FaixaNumeracao", nlohmann::json::array({faixa})}};
        r = srv.post("/datasnap/rest/TfSMConta/Conta",
                     nlohmann::json{{"CONTA_ID", 0}, {"EMPRESAS_ID", EmpresaId}, {"AGENCIA_ID", agencia},
                                    {"NOME", "Conta Bradesco"}, {"NUMERO", "0012345"}, {"DIGITO", "6"},
                                    {"Carteira", nlohmann::json::array({carteira})}}
                         .dump());
        ASSERT_TRUE(r && r->status == 200) << (r ? r->body : "");
        auto contas = lista("/datasnap/rest/TfSMConta/Conta/" + std::to_string(EmpresaId));
        ASSERT_EQ(contas.size(), 1u);
        auto det = lista("/datasnap/rest/TfSMConta/Conta_Detalhes/" + std::to_string(EmpresaId) + "/" +
                         std::to_string(Inteiro(Campo(contas[0], "CONTA_ID"))));
        carteiraId = Inteiro(Campo(det[0]["Carteira"][0], "CARTEIRA_ID"));
        faixaId = Inteiro(Campo(det[0]["Carteira"][0]["FaixaNumeracao"][0], "FAIXA_NOSSONUMERO_ID"));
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

    static constexpr int kBradesco = 117;   // BANCO_ID of bank 237 in the reference table
    int cobranca = 0, carteiraId = 0, faixaId = 0;
};

std::string LeArquivo(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string Linha400(std::initializer_list<std::pair<int, std::string>> campos)
{
    std::string l(400, ' ');
    for (auto& [pos, valor] : campos) l.replace(static_cast<size_t>(pos - 1), valor.size(), valor);
    return l;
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

    // A second remittance of one title takes the next number.
    l->fFrDbGrid->GridDBView->tabela()->clearSelection();
    l->fFrDbGrid->GridDBView->tabela()->selectRow(0);
    dialogos.aoExibir = [&](QDialog& f) {
        auto& r = dynamic_cast<TfForEditRemessa&>(f);
        preencheRemessa(r, destino);
        EXPECT_EQ(r.edNumeracaoUtilizada->text(), "de 103 até 103");
        Preenche(r.edNomeArq, "lote_2.rem");
        dialogos.respostas = {mrNo};
        r.nbiGravar->Click();
        arquivo = r.ArquivoGerado;
    };
    l->nbiRemessa->Click();
    EXPECT_EQ(std::filesystem::path(arquivo).filename(), "lote_2.rem");
    EXPECT_NE(LeArquivo(arquivo).find("103"), std::string::npos);
    EXPECT_EQ(faixa(), 103);

    // The bank's return: the first title liquidated, the second entered, the third rejected.
    const Date venc = Date::today().addDays(10);
    auto detalhe = [&](int id, const char* ocorrencia, int seq) {
        char s[8];
        std::snprintf(s, sizeof s, "%06d", seq);
        return Linha400({{1, "102112223330001810000009012340012345"}, {38, std::to_string(id)},
                         {71, "000000001001"}, {108, "9"}, {109, ocorrencia}, {111, DDMMAA(Date::today())},
                         {117, "1/3"}, {147, DDMMAA(venc)}, {153, "0000000050000"}, {176, "0000000000250"},
                         {254, "0000000050000"}, {296, DDMMAA(Date::today())}, {395, s}});
    };
    std::filesystem::create_directories(DirRetorno);
    {
        std::ofstream out(DirRetorno / "CB181201.RET", std::ios::binary);
        for (const auto& linha :
             {Linha400({{1, "02RETORNO01COBRANCA"}, {27, "00000000000001234567"}, {77, "237BRADESCO"},
                        {95, DDMMAA(Date::today())}, {395, "000001"}}),
              detalhe(ids[0], "06", 2), detalhe(ids[1], "02", 3), detalhe(ids[2], "03", 4),
              Linha400({{1, "9201237"}, {395, "000005"}})})
            out << linha << "\r\n";
    }
    std::vector<std::vector<int>> baixados;
    dialogos.aoExibir = [&](QDialog& f) {
        auto& r = dynamic_cast<TfForEditRetorno&>(f);
        EXPECT_EQ(r.windowTitle(), "Retorno");
        r.nbiGravar->Click();
        EXPECT_EQ(dialogos.ultimaCaixa(), "Cobrança Registrada não informada");
        Preenche(r.FrCobrReg, std::to_string(cobranca));
        emit r.FrCobrReg->selecionado();
        r.ListaArquivos();
        ASSERT_EQ(r.FileListBox_NomeArq->count(), 1);
        for (int vez = 0; vez < 2; ++vez) {
            r.nbiGravar->Click();
            EXPECT_EQ(dialogos.ultimaCaixa(), "Dados da baixa gravados com sucesso");
            baixados.push_back(r.Baixados);
        }
    };
    l->nbiRetorno->Click();
    EXPECT_TRUE(dialogos.erros.empty()) << (dialogos.erros.empty() ? "" : dialogos.erros[0]);
    ASSERT_EQ(baixados.size(), 2u);
    EXPECT_EQ(baixados[0], std::vector<int>{ids[0]});
    EXPECT_TRUE(baixados[1].empty());
    std::map<int, std::pair<std::string, std::string>> situacao;
    for (auto& t : titulos(p))
        situacao[Inteiro(Campo(t, "TITULO_ID"))] = {Campo(t, "SITUACAO_CAPTION").get<std::string>(),
                                                    Campo(t, "VAL_BAIXADO").get<std::string>()};
    // settled once: the document's 500.00 with the 2.50 of bank charges the return reports
    EXPECT_EQ(situacao[ids[0]], std::make_pair(std::string("Baixado"), std::string("502,50")));
    EXPECT_EQ(situacao[ids[1]].first, "Pendente");
    EXPECT_EQ(situacao[ids[2]].first, "Pendente");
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
