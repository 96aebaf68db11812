// NF-e import of the CT-e offscreen against the real server: NF-e files
// written from the public layout are loaded from a folder, picked in the
// selection dialog and stored as CT-e; the server's rows are then read back.
// One CT-e per NF-e (three quantity rows from one volume, places, clients
// created once, the taker by every freight mode), the grouped import (sums
// per sender and recipient pair, saving order), a recorded key that needs a
// confirmation, refused files counted and shown, and a key check that
// failed counting as possibly used.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>

#include <cstdlib>
#include <map>

#include "client/cte/uForSelecionaNFe.h"
#include "client/cte/uImportaNFe.h"
#include "client/cte/uImportaNFeEntrada.h"
#include "tests/client/cte/ImportacaoTeste.h"
#include "tests/fiscal/nfe/NFeFixtures.h"
#include "tests/support/TempDir.h"

using namespace trandor::client;
using namespace trandor::client::teste;
using trandor::Currency;
namespace fx = trandor::test::nfe;

namespace {

Currency C(const std::string& t) { return t.empty() ? Currency() : *Currency::parse(t); }

class ImportaNFe : public ImportacaoTeste {
protected:
    void SetUp() override
    {
        ImportacaoTeste::SetUp();
        imp = std::make_unique<TImportaNFe>(*dm);
        imp->EscolhePasta = [this] { return pasta.path(); };
        dialogos.aoExibirForm = [this](QDialog& f) {
            auto* s = qobject_cast<TfForSelecionaImpNFe*>(&f);
            if (!s)
                return int(QDialog::Rejected);
            ++selecoes;
            linhasListadas.clear();
            for (int r = 0; r < s->StringGrid->rowCount(); ++r)
                linhasListadas.push_back(s->StringGrid->item(r, 2)->text().toStdString());
            return conduz ? conduz(*s) : int(QDialog::Rejected);
        };
    }

    void grava(const std::string& nome, const fx::NFe& n) { trandor::test::writeFile(pasta / nome, fx::Xml(n)); }

    // The CT-e stored for an NF-e key: its columns by name.
    std::vector<std::map<std::string, std::string>> cteDaChave(const std::string& chave)
    {
        const char* cols[] = {"CONHECIMENTO_ID", "CLI_REMETENTE_ID", "CLI_DESTINATARIO_ID", "CLI_TOMADOR_ID",
                              "TOMADOR",         "VAL_TOTPREST",     "VAL_RECEB",           "VAL_BASE_CALC_ICMS",
                              "VAL_ICMS",        "VAL_TOTTRIB",      "VAL_CARGA",           "PESO_CARGA",
                              "PROD_PRED",       "IND_LOC_DIF_REMET", "IND_LOC_DIF_DESTIN", "SERIE",
                              "FINALIDADE",      "MUNICIPIOS_ID_ORIGEM", "MUNICIPIOS_ID_DESTINO"};
        const auto linhas = sql(
            "SELECT C.CONHECIMENTO_ID, C.CLI_REMETENTE_ID, C.CLI_DESTINATARIO_ID, C.CLI_TOMADOR_ID, T.CAPTION,"
            " C.VAL_TOTPREST, C.VAL_RECEB, C.VAL_BASE_CALC_ICMS, C.VAL_ICMS, C.VAL_TOTTRIB, C.VAL_CARGA,"
            " C.PESO_CARGA, C.PROD_PRED, C.IND_LOC_DIF_REMET, C.IND_LOC_DIF_DESTIN, C.SERIE, F.CAPTION,"
            " C.MUNICIPIOS_ID_ORIGEM, C.MUNICIPIOS_ID_DESTINO"
            " FROM CONHECIMENTO C JOIN INFDOC_NFE N ON N.CONHECIMENTO_ID = C.CONHECIMENTO_ID"
            " LEFT JOIN ITEMSCOMBO T ON T.ITEMSCOMBO_ID = C.ITEMSCOMBO_ID_TIPO_TOMADOR"
            " LEFT JOIN ITEMSCOMBO F ON F.ITEMSCOMBO_ID = C.FINALIDADE_ID"
            " WHERE C.EMP_EMITENTE_ID = " + std::to_string(EmpresaId) + " AND N.CHAVE_ACESSO = '" + chave +
            "' ORDER BY C.CONHECIMENTO_ID");
        std::vector<std::map<std::string, std::string>> r;
        for (const auto& l : linhas) {
            r.emplace_back();
            for (std::size_t i = 0; i < l.size(); ++i)
                r.back()[cols[i]] = l[i];
        }
        return r;
    }

    std::vector<std::vector<std::string>> quantidades(const std::string& cte)
    {
        return sql("SELECT U.CAPTION, Q.TIP_MEDIDA, Q.QUANTIDADE FROM QUANTCAR Q"
                   " LEFT JOIN ITEMSCOMBO U ON U.ITEMSCOMBO_ID = Q.ITEMSCOMBO_ID_UNI_MEDIDA"
                   " WHERE Q.CONHECIMENTO_ID = " + cte + " ORDER BY Q.QUANTCAR_ID");
    }

    int contaCTe() { return std::stoi(sql("SELECT COUNT(*) FROM CONHECIMENTO WHERE EMP_EMITENTE_ID = " +
                                          std::to_string(EmpresaId)).at(0).at(0)); }

    void telaDaSelecao(TfForSelecionaImpNFe& s)
    {
        const char* dir = std::getenv("TRANDOR_TELAS");
        if (!dir)
            return;
        s.show();
        QApplication::processEvents();
        s.grab().save(QString(dir) + "/selecao-nfe.png");
        s.hide();
    }

    trandor::test::TempDir pasta{"trandor-nfe-xml"};
    std::unique_ptr<TImportaNFe> imp;
    std::function<int(TfForSelecionaImpNFe&)> conduz;
    int selecoes = 0;
    std::vector<std::string> linhasListadas;
};

// Ticks every row with the header's tick cell and imports.
int TodasSemAgrupar(TfForSelecionaImpNFe& s)
{
    s.StringGridFixedCellClick();
    s.BitBtn2->click();
    return s.result();
}

TEST_F(ImportaNFe, UmCTePorNFeComTomadorPeloModoDoFrete)
{
    // the freight modes of the invoice layout and the taker each gives
    struct Caso {
        const char* modFrete;
        const char* tomador;   // caption of the taker type; "" none
        const char* quem;      // "R" sender, "D" recipient, "" none
    } casos[] = {{"0", "Remetente", "R"}, {"1", "Destinatário", "D"}, {"2", "", ""},
                 {"3", "Remetente", "R"}, {"4", "Destinatário", "D"}, {"9", "", ""}};
    std::vector<fx::NFe> notas;
    for (int i = 0; i < 6; ++i) {
        fx::NFe n;
        n.nNF = 2001 + i;
        n.modFrete = casos[i].modFrete;
        n.retirada = i == 0;
        if (i == 1) {   // no volumes: one quantity row per product line
            n.vols.clear();
            n.prods = {{"Parafuso", "CX", "12.0000"}, {"Arruela lisa", "UN", "250.5000"}, {"Porca", "UN", "40.0000"}};
        }
        notas.push_back(n);
        grava("nfe-" + std::to_string(i) + ".xml", n);
    }
    trandor::test::writeFile(pasta / "quebrado.xml", "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe>");
    conduz = [this](TfForSelecionaImpNFe& s) {
        telaDaSelecao(s);
        return TodasSemAgrupar(s);
    };
    imp->ImportarNfe();

    EXPECT_EQ(selecoes, 1);
    EXPECT_EQ(linhasListadas.size(), 6u);
    EXPECT_EQ(imp->CTeGravados, 6) << dialogos.resumo();
    EXPECT_TRUE(imp->NaoImportadas.empty()) << dialogos.resumo();
    ASSERT_FALSE(dialogos.mensagens.empty());
    EXPECT_EQ(dialogos.mensagens[0].texto.rfind("1 arquivo XML não pôde ser lido:\rquebrado.xml: XML inválido", 0), 0u)
        << dialogos.mensagens[0].texto;
    EXPECT_TRUE(dialogos.erros.empty()) << dialogos.resumo();

    // the emitter and the recipient became clients once, names without accents in upper case
    const auto clientes = sql("SELECT CNPJ, NOME, NOMEFANTASIA, TIPO_PESSOA FROM CLIENTES WHERE EMPRESAS_ID = " +
                              std::to_string(EmpresaId) + " ORDER BY CLIENTES_ID");
    ASSERT_EQ(clientes.size(), 2u);
    EXPECT_EQ(clientes[0], (std::vector<std::string>{"11222333000181", "INDUSTRIA ACAO LTDA", "ACAO", "J"}));
    EXPECT_EQ(clientes[1], (std::vector<std::string>{"44555666000181", "COMERCIO SAO JOAO LTDA", "COMERCIO SAO JOAO LTDA", "J"}));
    const auto rem = sql("SELECT CLIENTES_ID FROM CLIENTES WHERE CNPJ = '11222333000181'").at(0).at(0);
    const auto des = sql("SELECT CLIENTES_ID FROM CLIENTES WHERE CNPJ = '44555666000181'").at(0).at(0);

    for (int i = 0; i < 6; ++i) {
        const auto ctes = cteDaChave(notas[i].chave());
        ASSERT_EQ(ctes.size(), 1u) << i;
        const auto& c = ctes[0];
        EXPECT_EQ(c.at("CLI_REMETENTE_ID"), rem);
        EXPECT_EQ(c.at("CLI_DESTINATARIO_ID"), des);
        EXPECT_EQ(c.at("TOMADOR"), casos[i].tomador) << casos[i].modFrete;
        EXPECT_EQ(c.at("CLI_TOMADOR_ID"), std::string(casos[i].quem) == "R"   ? rem
                                          : std::string(casos[i].quem) == "D" ? des
                                                                              : std::string())
            << casos[i].modFrete;
        EXPECT_EQ(c.at("FINALIDADE"), "CT-e Normal");
        EXPECT_EQ(c.at("SERIE"), "1");
        EXPECT_EQ(C(c.at("VAL_TOTPREST")), C("350"));
        EXPECT_EQ(C(c.at("VAL_RECEB")), C("350"));
        EXPECT_EQ(C(c.at("VAL_BASE_CALC_ICMS")), C("350"));
        EXPECT_EQ(C(c.at("VAL_ICMS")), C("42"));
        EXPECT_EQ(C(c.at("VAL_TOTTRIB")), C("42"));
        EXPECT_EQ(C(c.at("VAL_CARGA")), C("5432,10"));
    }

    // one volume with qVol, pesoL and pesoB: three rows, the net weight is the cargo's
    const auto primeira = cteDaChave(notas[0].chave()).at(0);
    EXPECT_EQ(C(primeira.at("PESO_CARGA")), C("100"));
    const auto q = quantidades(primeira.at("CONHECIMENTO_ID"));
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(q[0][0], "Unidade");
    EXPECT_EQ(q[0][1], "CAIXA");
    EXPECT_EQ(C(q[0][2]), C("10"));
    EXPECT_EQ((std::vector<std::string>{q[1][0], q[1][1]}), (std::vector<std::string>{"KG", "PESO LIQUIDO"}));
    EXPECT_EQ(C(q[1][2]), C("100"));
    EXPECT_EQ((std::vector<std::string>{q[2][0], q[2][1]}), (std::vector<std::string>{"KG", "PESO BRUTO"}));
    EXPECT_EQ(C(q[2][2]), C("120"));

    // volumes give the quantities, the main product still the predominant product
    EXPECT_EQ(primeira.at("PROD_PRED"), "Parafuso sextavado");

    // the pickup place of the invoice, the delivery place from the recipient's address
    EXPECT_EQ(primeira.at("IND_LOC_DIF_REMET"), "S");
    EXPECT_EQ(primeira.at("IND_LOC_DIF_DESTIN"), "N");
    const auto locais = sql("SELECT ORIGEM_LOCAL, ENDER, NUMERO, COMPL, CEP FROM LOCALDIF WHERE CONHECIMENTO_ID = " +
                            primeira.at("CONHECIMENTO_ID") + " ORDER BY ORIGEM_LOCAL DESC");
    ASSERT_EQ(locais.size(), 2u);
    EXPECT_EQ(locais[0], (std::vector<std::string>{"R", "Rodovia Anhanguera", "km 25", "Galpão 3", "13065000"}));
    EXPECT_EQ(locais[1], (std::vector<std::string>{"D", "RUA DAS FLORES", "100", "", "01001000"}));
    const auto campinas = sql("SELECT MUNICIPIOS_ID FROM MUNICIPIOS WHERE COD_MUNICIPIO = 3509502");
    if (!campinas.empty())
        EXPECT_EQ(primeira.at("MUNICIPIOS_ID_ORIGEM"), campinas[0][0]);

    // no volumes: a row per product line, the predominant product the largest quantity
    const auto segunda = cteDaChave(notas[1].chave()).at(0);
    const auto qp = quantidades(segunda.at("CONHECIMENTO_ID"));
    ASSERT_EQ(qp.size(), 3u);
    EXPECT_EQ((std::vector<std::string>{qp[1][0], qp[1][1]}), (std::vector<std::string>{"Unidade", "UN"}));
    EXPECT_EQ(C(qp[1][2]), C("250,5"));
    EXPECT_EQ(segunda.at("PROD_PRED"), "Arruela lisa");
    EXPECT_EQ(C(segunda.at("PESO_CARGA")), C("0"));
}

TEST_F(ImportaNFe, AgrupadoSomaAsNFeDoMesmoPar)
{
    fx::NFe a, b, c, outro;
    a.nNF = 3001;
    b.nNF = 3002;
    b.vServ = "100.00";
    b.vBCRet = "100.00";
    b.vICMSRet = "12.00";
    b.vNF = "1000.00";
    b.vols = {{"2", "", "", "30.500"}};
    c.nNF = 3003;
    c.vServ = "50.25";
    c.vNF = "0.90";
    c.modFrete = "1";   // the last of the pair decides the taker
    c.vols = {{"1", "PALETE", "15.000", "16.000"}, {"4", "SACO", "8.000", ""}};
    outro.nNF = 3004;
    outro.dest = {"12345678909", "José da Silva", ""};
    outro.modFrete = "9";
    int i = 0;
    for (const auto* n : {&a, &b, &c, &outro})
        grava("g" + std::to_string(i++) + ".xml", *n);
    conduz = [](TfForSelecionaImpNFe& s) {
        s.StringGridFixedCellClick();
        s.Cb_AgruparNFe->setChecked(true);
        s.BitBtn2->click();
        return s.result();
    };
    imp->ImportarNfe();
    EXPECT_EQ(imp->CTeGravados, 2) << dialogos.resumo();
    EXPECT_TRUE(dialogos.erros.empty()) << dialogos.resumo();
    ASSERT_EQ(contaCTe(), 2);

    const auto par = cteDaChave(a.chave());
    ASSERT_EQ(par.size(), 1u);
    for (const auto* n : {&b, &c})
        EXPECT_EQ(cteDaChave(n->chave()).at(0).at("CONHECIMENTO_ID"), par[0].at("CONHECIMENTO_ID"));
    const auto& g = par[0];
    EXPECT_EQ(C(g.at("VAL_TOTPREST")), C("500,25"));
    EXPECT_EQ(C(g.at("VAL_RECEB")), C("500,25"));
    EXPECT_EQ(C(g.at("VAL_BASE_CALC_ICMS")), C("800"));   // 350 + 100 + 350 (c keeps the fixture's base)
    EXPECT_EQ(C(g.at("VAL_ICMS")), C("96"));
    EXPECT_EQ(C(g.at("VAL_CARGA")), C("6433,00"));
    EXPECT_EQ(C(g.at("PESO_CARGA")), C("153,5"));   // 100 + 30,5 + 15 + 8
    EXPECT_EQ(g.at("TOMADOR"), "Destinatário");
    EXPECT_EQ(g.at("CLI_TOMADOR_ID"), g.at("CLI_DESTINATARIO_ID"));
    const auto q = quantidades(g.at("CONHECIMENTO_ID"));
    std::vector<std::string> medidas;
    for (const auto& l : q)
        medidas.push_back(l[1]);
    EXPECT_EQ(medidas, (std::vector<std::string>{"CAIXA", "PESO LIQUIDO", "PESO BRUTO", "UNIDADE", "PESO BRUTO",
                                                 "PALETE", "PESO LIQUIDO", "PESO BRUTO", "SACO", "PESO LIQUIDO"}));

    // the other recipient, a natural person, is its own CT-e without taker, saved first (met last)
    const auto so = cteDaChave(outro.chave());
    ASSERT_EQ(so.size(), 1u);
    EXPECT_EQ(so[0].at("TOMADOR"), "");
    EXPECT_LT(std::stoi(so[0].at("CONHECIMENTO_ID")), std::stoi(g.at("CONHECIMENTO_ID")));
    EXPECT_EQ(sql("SELECT TIPO_PESSOA, CPF FROM CLIENTES WHERE CLIENTES_ID = " + so[0].at("CLI_DESTINATARIO_ID")),
              (std::vector<std::vector<std::string>>{{"F", "12345678909"}}));
}

TEST_F(ImportaNFe, ChaveJaGravadaPedeConfirmacao)
{
    fx::NFe n;
    grava("a.xml", n);
    conduz = TodasSemAgrupar;
    imp->ImportarNfe();
    ASSERT_EQ(imp->CTeGravados, 1) << dialogos.resumo();

    // The second time the recorded key is not listed: one blank row, nothing to import.
    imp->ImportarNfe();
    EXPECT_EQ(linhasListadas, std::vector<std::string>{""});
    EXPECT_EQ(imp->CTeGravados, 0);

    dialogos.mensagens.clear();
    conduz = [this](TfForSelecionaImpNFe& s) {
        s.Cb_Visualizar->click();                       // shown now, in red
        EXPECT_EQ(s.StringGrid->rowCount(), 1);
        EXPECT_TRUE(s.Vermelha(0));
        EXPECT_EQ(s.StringGrid->item(0, 2)->foreground().color(), QColor(Qt::red));
        s.StringGridFixedCellClick();                   // the header's tick leaves red rows alone
        EXPECT_FALSE(s.Marcada(0));
        dialogos.respostas = {mrNo, mrYes};
        s.SelecionaLinha(0);                            // "No": stays unticked
        EXPECT_FALSE(s.Marcada(0));
        s.StringGrid->setCurrentCell(0, 1);
        QKeyEvent espaco(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
        QApplication::sendEvent(s.StringGrid, &espaco); // Space, "Yes": ticked
        EXPECT_TRUE(s.Marcada(0));
        s.BitBtn2->click();
        return s.result();
    };
    imp->ImportarNfe();
    const std::string pergunta = "Esta Chave de Acesso já se encontra cadastrada no sistema.\rDeseja informá-la novamente?";
    ASSERT_EQ(dialogos.mensagens.size(), 2u) << dialogos.resumo();
    EXPECT_EQ(dialogos.mensagens[0].texto, pergunta);
    EXPECT_EQ(dialogos.mensagens[1].texto, pergunta);
    EXPECT_EQ(imp->CTeGravados, 1);
    EXPECT_EQ(cteDaChave(n.chave()).size(), 2u);   // a second CT-e with the same key

    // Cancelling the dialog imports nothing and says so.
    conduz = {};
    imp->ImportarNfe();
    EXPECT_EQ(dialogos.mensagens.back().texto, "Nenhuma XML foi selecionada");
    EXPECT_EQ(cteDaChave(n.chave()).size(), 2u);
}

TEST_F(ImportaNFe, PastaEscolhidaNoDialogoDaLista)
{
    fx::NFe n;
    grava("a.xml", n);
    std::string titulo;
    auto selecao = dialogos.aoExibirForm;
    dialogos.aoExibirForm = [&](QDialog& f) {
        if (auto* d = qobject_cast<QFileDialog*>(&f)) {
            titulo = d->windowTitle().toStdString();
            d->setDirectory(QString::fromStdString(pasta.path().string()));
            d->selectFile(QString::fromStdString(pasta.path().string()));
            return int(QDialog::Accepted);
        }
        return selecao(f);
    };
    conduz = TodasSemAgrupar;
    ImportaNFeDaPasta(*dm);   // the CT-e list's "Ler XML da NF-e"
    EXPECT_EQ(titulo, "Localizar Pasta XML");
    EXPECT_EQ(selecoes, 1);
    EXPECT_EQ(cteDaChave(n.chave()).size(), 1u) << dialogos.resumo();
}

TEST_F(ImportaNFe, ChaveQueNaoPodeSerConferidaContaComoUsada)
{
    fx::NFe n;
    EXPECT_EQ(imp->ExisteChaveGravada(n.chave()), TChaveGravada::Nao);
    const std::string porta = PortaServidor;
    {
        trandor::test::PortaMorta morta;   // nobody answers there
        PortaServidor = std::to_string(morta.porta());
        EXPECT_EQ(imp->ExisteChaveGravada(n.chave()), TChaveGravada::Incerta);
    }
    PortaServidor = porta;

    // listed in red even while the recorded ones are hidden, and ticking it asks first
    imp->Notas.Add(fisc::nfe::LerNFe(fx::Xml(n)));
    TfForSelecionaImpNFe s;
    s.Notas = &imp->Notas;
    s.ChaveGravada = [](const std::string&) { return TChaveGravada::Incerta; };
    s.Cb_VisualizarClick();
    ASSERT_TRUE(s.Vermelha(0));
    dialogos.respostas = {mrNo};
    s.SelecionaLinha(0);
    EXPECT_FALSE(s.Marcada(0));
    EXPECT_EQ(s.StringGrid->item(0, 6)->text().toStdString(), "100,000");
    EXPECT_EQ(s.StringGrid->item(0, 7)->text().toStdString(), "5432,10");
    EXPECT_EQ(s.StringGrid->item(0, 3)->text().toStdString(), "10/12/2026");
    EXPECT_EQ(s.StringGrid->item(0, 4)->text().toStdString(), "INDUSTRIA ACAO LTDA");
}

} // namespace

