// The CT-e OS edit screen offscreen against the real server: its four tabs
// in order, the defaults of a new CT-e OS, the rules of the taxes tab in
// order (total to receivable to ICMS base, the ICMS on entering its field,
// the automatic calculation), the charter rule, the save that sends the
// whole CT-e OS and offers the emission, and the detail lists of a screen
// opened for viewing only. The screen is captured for review.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <cstdlib>
#include <functional>

#include "client/cte/uLeituraCampos.h"
#include "server/db/uLookupsBanco.h"
#include "client/framework/uEditores.h"
#include "client/framework/uFrComboDataset.h"
#include "client/framework/uForListPadrao.h"
#include "client/framework/uFrDbGrid.h"
#include "client/framework/uFrEditCombo.h"
#include "client/framework/uFrListPadrao.h"
#include "client/framework/uGridDBView.h"
#include "client/mdfe_cteos/uDmCTeOS.h"
#include "client/mdfe_cteos/uForEditCTeOS.h"
#include "platform/dataset/JsonCodec.h"
#include "client/registers/uForEditCadastro.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"
#include "tests/client/cte/RecusaGravacaoTeste.h"
#include "tests/client/shell/ClienteTeste.h"

using namespace trandor::client;
using namespace trandor::client::teste;
using Json = nlohmann::ordered_json;
using trandor::Currency;

namespace {

class EdicaoCTeOS : public ClienteTeste {
protected:
    void SetUp() override
    {
        ClienteTeste::SetUp();
        ligaServidor();
        Json corpo{{"NOME", "Transportes Trandor Ltda"}, {"CNPJ", "12345678000195"}, {"ID_INTERNO", 1}};
        auto r = srv->post("/datasnap/rest/TfSMEmpresas/Empresas", corpo.dump());
        ASSERT_TRUE(r && r->status == 200) << (r ? r->body : "");
        EmpresaId = std::stoi(sql("SELECT MAX(EMPRESAS_ID) FROM EMPRESAS"));
        int id = 9000;
        for (const auto& [categoria, caption, legenda] :
             std::vector<std::tuple<const char*, const char*, const char*>>{
                 {"CTeOS_TipoFretamento", "Nenhum", "0"}, {"CTeOS_TipoFretamento", "Eventual", "1"},
                 {"CTeOS_TipoFretamento", "Contínuo", "2"}, {"CTeOS_TipoServico", "Transporte de Pessoas", "6"}})
            sql("INSERT INTO ITEMSCOMBO (ITEMSCOMBO_ID, NOMECAMPO, CAPTION, CTE_LEGENDA) VALUES (" +
                    std::to_string(++id) + ", '" + categoria + "', '" + caption + "', '" + legenda + "')",
                false);
        // Written from outside the server: it is told, as its own writes tell it.
        trandor::serverdb::EsqueceItemsCombo(srv->params().database);
        dm = std::make_unique<TfDmCTeOS>();
        tela = new TfForEditCTeOS(dm.get());
    }
    void TearDown() override
    {
        delete tela;
        dm.reset();
        ClienteTeste::TearDown();
    }
    std::string sql(const std::string& comando, bool ler = true) { return srv->sql(comando, ler); }

    std::unique_ptr<TfDmCTeOS> dm;
    TfForEditCTeOS* tela = nullptr;
};

} // namespace

TEST_F(EdicaoCTeOS, AbasRegrasEGravacao)
{
    // The tabs in their order, the first one shown.
    tela->Incluir();
    tela->Show();
    std::vector<std::string> abas;
    for (int i = 0; i < tela->fFrCTeOS->count(); ++i)
        abas.push_back(tela->fFrCTeOS->tabText(i).toStdString());
    EXPECT_EQ(abas, (std::vector<std::string>{"Dados Gerais", "Impostos e Serviços", "Outras Informações",
                                              "Observações"}));
    EXPECT_EQ(tela->fFrCTeOS->currentIndex(), 0);
    EXPECT_EQ(tela->windowTitle().toStdString(), "Inclusão/Edição de Conhecimento de Transporte Eletrônico - OS");

    // A new CT-e OS: série 1, eventual charter (date and time open); a company
    // without addresses leaves both states at none.
    EXPECT_EQ(tela->Ed_Serie->text().toStdString(), "1");
    EXPECT_EQ(tela->Fr_TipoFretamento->GetValor_Texto(), "Eventual");
    EXPECT_TRUE(tela->EdDataFretamento->isEnabled());
    EXPECT_EQ(tela->Fr_UFOrigem->GetValorToInteger(), 0);
    EXPECT_EQ(tela->Fr_UFDestino->GetValorToInteger(), 0);
    tela->Fr_TipoFretamento->SetIndexByCaption("Contínuo");
    tela->Fr_TipoFretamentoChange();
    EXPECT_FALSE(tela->EdDataFretamento->isEnabled());
    EXPECT_FALSE(tela->EdHoraFretamento->isEnabled());
    tela->Fr_TipoFretamento->SetIndexByCaption("Eventual");
    tela->Fr_TipoFretamentoChange();
    EXPECT_TRUE(tela->EdHoraFretamento->isEnabled());

    // The taxes tab, rule by rule.
    tela->EdValPrestServ->setValue(500);
    EXPECT_DOUBLE_EQ(tela->EdValReceber->value(), 500);
    EXPECT_DOUBLE_EQ(tela->EdValBasCalc->value(), 500);
    // "R$ ICMS" follows its figures: a value typed before they change gives
    // way; entering the field gives what they give.
    struct Caso {
        double base, reducao, aliquota, icmsAntes, icmsDepois;
    };
    for (const Caso& c : {Caso{1000, 20, 12, 0, 96}, Caso{1000, 0, 12, 0, 120}, Caso{0, 20, 12, 7, 0}}) {
        tela->EdValICMS->setValue(c.icmsAntes);
        tela->EdValBasCalc->setValue(c.base);
        tela->EdPercRedBasCalc->setValue(c.reducao);
        tela->EdPercAliqICMS->setValue(c.aliquota);
        tela->EdValICMSEnter();
        EXPECT_DOUBLE_EQ(tela->EdValICMS->value(), c.icmsDepois) << c.base << " " << c.reducao;
    }
    // Typed after the change, it stays, entering the field too.
    tela->EdValICMS->setValue(7);
    tela->EdValICMSEnter();
    EXPECT_DOUBLE_EQ(tela->EdValICMS->value(), 7);
    EXPECT_EQ(ValorICMSCTeOS(Currency::fromDouble(1000), Currency::fromDouble(20), Currency::fromDouble(12)),
              Currency::fromDouble(96));
    // Percentages and quantities read and typed as the money fields: "12,50".
    tela->EdPercAliqICMS->setValue(0);
    EXPECT_EQ(tela->EdPercAliqICMS->text().toStdString(), "0,00");
    tela->EdPercAliqICMS->selectAll();
    QTest::keyClicks(tela->EdPercAliqICMS, "12,5");
    tela->EdPercAliqICMS->interpretText();
    EXPECT_DOUBLE_EQ(tela->EdPercAliqICMS->value(), 12.5);
    EXPECT_EQ(tela->EdPercAliqICMS->text().toStdString(), "12,50");
    tela->Ed_QuantCarga->setValue(1.25);
    EXPECT_EQ(tela->Ed_QuantCarga->text().toStdString(), "1,2500");
    tela->CbAutoCalc->setChecked(true);
    for (auto* e : {static_cast<QAbstractSpinBox*>(tela->EdValBasCalc), static_cast<QAbstractSpinBox*>(tela->EdPercRedBasCalc),
                    static_cast<QAbstractSpinBox*>(tela->EdPercAliqICMS), static_cast<QAbstractSpinBox*>(tela->EdValICMS)})
        EXPECT_TRUE(e->isReadOnly()) << e->objectName().toStdString();
    tela->CbAutoCalc->setChecked(false);
    EXPECT_FALSE(tela->EdValICMS->isReadOnly());

    // The general remarks in upper case.
    tela->memoObservGeral->setPlainText("viagem de ida");
    EXPECT_EQ(tela->memoObservGeral->toPlainText().toStdString(), "VIAGEM DE IDA");

    if (const char* pasta = std::getenv("TRANDOR_CAPTURAS")) {
        tela->resize(1100, 720);
        tela->show();
        for (int i = 0; i < tela->fFrCTeOS->count(); ++i) {
            tela->fFrCTeOS->setCurrentIndex(i);
            QApplication::processEvents();
            EXPECT_TRUE(tela->grab().save(QString(pasta) + "/edicao_cteos_" + QString::number(i) + ".png"));
        }
        tela->hide();
        tela->fFrCTeOS->setCurrentIndex(0);
    }

    // Saved: the whole CT-e OS reaches the server; the emission is declined.
    tela->Ed_Desc_Carga->setText("Passageiros");
    dialogos.respostas = {mrNo};
    tela->Gravar();
    EXPECT_TRUE(dialogos.viuMensagem("Dado gravado com sucesso")) << dialogos.resumo();
    EXPECT_TRUE(tela->Gravou());
    const std::string id = sql("SELECT MAX(CONHECIMENTO_OS_ID) FROM CONHECIMENTO_OS WHERE EMPRESAS_ID = " +
                               std::to_string(EmpresaId));
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(std::to_string(dm->Id_Retorno), id);
    EXPECT_EQ(sql("SELECT DESC_SERVICO || '|' || SERIE || '|' || VAL_TOTPREST || '|' || VAL_RECEB || '|' || "
                  "OBSERV_GERAL FROM CONHECIMENTO_OS WHERE CONHECIMENTO_OS_ID = " + id),
              "Passageiros|1|500.00|500.00|VIAGEM DE IDA");
    // No list was filled: the server keeps no row of any.
    for (const char* t : {"INFPERCURSO_OS", "COMP_VALPREST_OS", "DUPLICATA_OS", "INFDOC_OS", "SEGURO_OS",
                          "OBSERVCONT_OS", "OBSERVFISCO_OS"})
        EXPECT_EQ(sql(std::string("SELECT COUNT(*) FROM ") + t + " WHERE CONHECIMENTO_OS_ID = " + id), "0") << t;

    // Opened again for viewing: the stored values without carrying one
    // into another, and no detail row (a value component stored since) may be deleted.
    sql("UPDATE CONHECIMENTO_OS SET VAL_RECEB = 450, VAL_BASE_CALC_ICMS = 300 WHERE CONHECIMENTO_OS_ID = " + id, false);
    sql("INSERT INTO COMP_VALPREST_OS (CONHECIMENTO_OS_ID, DESCRICAO, VALOR_COMP) VALUES (" + id + ", 'Pedágio', 35)",
        false);
    tela->Modificar(std::stoi(id));
    tela->PermitidoEditar = false;
    EXPECT_DOUBLE_EQ(tela->EdValPrestServ->value(), 500);
    EXPECT_DOUBLE_EQ(tela->EdValReceber->value(), 450);
    EXPECT_DOUBLE_EQ(tela->EdValBasCalc->value(), 300);
    tela->ApplicationEventsIdle();
    for (auto* l : tela->ListasDetalhe())
        EXPECT_FALSE(l->PermitidoEditar);
    // "Deletar" is off at once, and the row stays.
    EXPECT_FALSE(tela->Fr_CTeOS_CompValPrest->nbiDel->isEnabled());
    tela->Fr_CTeOS_CompValPrest->nbiDel->click();
    EXPECT_EQ(sql("SELECT COUNT(*) FROM COMP_VALPREST_OS WHERE CONHECIMENTO_OS_ID = " + id), "1");
    // Reached all the same (a click that comes before the list is refreshed), the delete is refused.
    dialogos.mensagens.clear();
    emit tela->Fr_CTeOS_CompValPrest->nbiDel->clicked();
    EXPECT_TRUE(dialogos.viuMensagem("Não é permitido excluir este registro!")) << dialogos.resumo();
}

// A save the server refuses keeps the screen and what was typed; the same
// screen saves it once the server accepts.
TEST_F(EdicaoCTeOS, GravacaoRecusadaMantemODigitado)
{
    RecusaGravacao recusa(*srv, "CONHECIMENTO_OS");
    tela->Incluir();
    tela->Show();
    tela->show();
    tela->Ed_Desc_Carga->setText("Passageiros");
    tela->EdValPrestServ->setValue(500);
    tela->Gravar();
    EXPECT_FALSE(tela->Gravou());
    EXPECT_TRUE(tela->isVisible());
    EXPECT_FALSE(dialogos.viuMensagem("Dado gravado com sucesso"));
    // The refusal is told in the server's words.
    EXPECT_NE(dialogos.resumo().find("Gravação recusada pelo banco de dados"), std::string::npos) << dialogos.resumo();
    EXPECT_EQ(dm->DbState, trandor::dbsIncluindo);
    EXPECT_EQ(tela->Ed_Desc_Carga->text().toStdString(), "Passageiros");
    EXPECT_DOUBLE_EQ(tela->EdValPrestServ->value(), 500);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM CONHECIMENTO_OS"), "0");
    recusa.Libera();
    dialogos.erros.clear();
    dialogos.respostas = {mrOk, mrNo};
    tela->Gravar();
    EXPECT_TRUE(tela->Gravou()) << dialogos.resumo();
    EXPECT_TRUE(dialogos.erros.empty()) << dialogos.resumo();
    EXPECT_FALSE(tela->isVisible());
    EXPECT_EQ(sql("SELECT DESC_SERVICO || '|' || VAL_TOTPREST FROM CONHECIMENTO_OS"), "Passageiros|500.00");
}

// An insurance row names who answers for the insurance (the document allows
// only the issuer or the taker): without one the editor refuses it and stays.
TEST_F(EdicaoCTeOS, SeguroSemResponsavelRecusadoNaTela)
{
    tela->Incluir();
    tela->Show();
    int aberturas = 0;
    dialogos.aoExibirForm = [&](QDialog& d) {
        ++aberturas;
        d.show();
        QApplication::processEvents();
        auto& e = dynamic_cast<TfForEditCadastro&>(d);
        auto* nome = e.Ed<QLineEdit>("edNomeSeguradora");
        auto* apolice = e.Ed<QLineEdit>("edNumApolice");
        nome->setFocus();
        QTest::keyClicks(nome, "Seguradora Boa Viagem");
        apolice->setFocus();
        QTest::keyClicks(apolice, "AP-778899");
        e.nbiGravar->click();
        EXPECT_TRUE(dialogos.viuMensagem("Responsável pelo Seguro não informado.")) << dialogos.resumo();
        EXPECT_TRUE(e.isVisible());
        EXPECT_EQ(dm->FDMemTableCTeOSSeguro->state(), platform::dataset::State::Edit);
        e.Ed<TfFrComboDataset>("Fr_RespSeguro")->SetIndexByCaption("Tomador do Serviço");
        e.nbiGravar->click();
        return e.result();
    };
    tela->Fr_CTeOS_Seguro->nbiInc->click();
    EXPECT_EQ(aberturas, 1);
    auto& s = *dm->FDMemTableCTeOSSeguro;
    ASSERT_EQ(s.recordCount(), 1);
    s.first();
    EXPECT_EQ(cte_campos::Txt(s, "NOME_SEGURADORA"), "Seguradora Boa Viagem");
    EXPECT_GT(cte_campos::Int(s, "RESP_SEGURO_ID"), 0);
}

// The charter date's calendar: Portuguese, and for a blank date the current
// month (not December 1899), without choosing a date.
TEST_F(EdicaoCTeOS, CalendarioDaDataDoFretamentoEmPortuguesNoMesCorrente)
{
    tela->Incluir();
    tela->Show();
    tela->show();
    QApplication::processEvents();
    auto* data = tela->EdDataFretamento;
    ASSERT_TRUE(data->Vazio());
    auto abre = [&] {   // a click on the edit's arrow
        QTest::mouseClick(data, Qt::LeftButton, {}, QPoint(data->width() - 6, data->height() / 2));
        QApplication::processEvents();
    };
    abre();
    auto* cal = data->calendarWidget();
    ASSERT_NE(cal, nullptr);
    EXPECT_TRUE(cal->isVisible());
    const QDate hoje = QDate::currentDate();
    EXPECT_EQ(cal->yearShown(), hoje.year());
    EXPECT_EQ(cal->monthShown(), hoje.month());
    EXPECT_EQ(cal->locale().language(), QLocale::Portuguese);
    EXPECT_EQ(cal->locale().dayName(1).toStdString(), "segunda-feira");
    if (const char* pasta = std::getenv("TRANDOR_CAPTURAS"))
        cal->window()->grab().save(QString(pasta) + "/edicao_cteos_calendario.png");
    EXPECT_TRUE(data->Vazio());
    QTest::keyClick(cal, Qt::Key_Escape);
    EXPECT_TRUE(data->Vazio());
    // A date already there opens on its own month.
    data->setDate(QDate(2024, 3, 20));
    abre();
    ASSERT_TRUE(cal->isVisible());
    EXPECT_EQ(cal->monthShown(), 3);
    EXPECT_EQ(cal->yearShown(), 2024);
    QTest::keyClick(cal, Qt::Key_Escape);
    tela->hide();
}

// The city picker of another state starts without the filter typed in the
// picker of the previous state.
TEST_F(EdicaoCTeOS, SeletorDeCidadesSemOFiltroDoEstadoAnterior)
{
    tela->Incluir();
    tela->Show();
    tela->show();
    const std::string sp = sql("SELECT ESTADOS_ID FROM ESTADOS WHERE UF = 'SP'");
    const std::string rj = sql("SELECT ESTADOS_ID FROM ESTADOS WHERE UF = 'RJ'");
    const std::string cidadesRJ = sql("SELECT COUNT(*) FROM MUNICIPIOS WHERE ESTADOS_ID = " + rj);
    std::vector<std::string> contagens;
    dialogos.aoExibirForm = [&](QDialog& d) {
        auto* l = qobject_cast<TfForListSelecao*>(&d);
        if (!l)
            return int(QDialog::Rejected);
        d.show();
        QApplication::processEvents();
        auto* v = l->fFrDbGrid->GridDBView;
        contagens.push_back(v->textoContagem().toStdString());
        if (contagens.size() == 1) {
            auto* filtro = v->editorFiltro(v->colunaPorNome("nome_municipio"));
            EXPECT_NE(filtro, nullptr);
            if (filtro) {
                filtro->setFocus();
                QTest::keyClicks(filtro, "Campinas");
                QApplication::processEvents();
                contagens.push_back(v->textoContagem().toStdString());
            }
        }
        return int(QDialog::Rejected);
    };
    tela->Fr_UFOrigem->SetValor(platform::dataset::Value(int64_t{std::stoi(sp)}));
    tela->Fr_CidadeOrigem->BtProcura->click();
    tela->Fr_UFOrigem->SetValor(platform::dataset::Value(int64_t{std::stoi(rj)}));
    tela->Fr_CidadeOrigem->BtProcura->click();
    ASSERT_EQ(contagens.size(), 3u) << dialogos.resumo();
    EXPECT_EQ(contagens[1].rfind("1 de ", 0), 0u) << contagens[1];
    EXPECT_EQ(contagens[2], cidadesRJ + " registros");
    tela->hide();
}

// With "Cálculo automático" ticked the ICMS follows the total, the
// receivable, the base, the reduction and the rate as they change (the
// tax situation's code decides whether the reduction applies, a change of
// situation brings its reduction); a record being loaded keeps its own
// values, and unticked a value typed stays until its figures change.
TEST_F(EdicaoCTeOS, ICMSSegueOsValoresComCalculoAutomatico)
{
    tela->Incluir();
    auto st = std::make_shared<platform::dataset::Dataset>();
    platform::dataset::fromJsonValue(
        *st, Json::array({{{"ST_ID", 1}, {"CODIGO", "00"}, {"ICMS_PERC_RED_BAS_CALC", "0,00"}},
                          {{"ST_ID", 2}, {"CODIGO", "20"}, {"ICMS_PERC_RED_BAS_CALC", "20,00"}},
                          {{"ST_ID", 3}, {"CODIGO", "41"}, {"ICMS_PERC_RED_BAS_CALC", "0,00"}}}));
    tela->Fr_ST->DataSet = st;
    tela->Fr_ST->CampoExibicao = "CODIGO";
    tela->Fr_ST->CampoValor = "ST_ID";
    tela->Fr_ST->Listar();
    tela->Fr_ST->SetValor(platform::dataset::Value{int64_t{1}});
    tela->EdPercAliqICMS->setValue(12);
    tela->CbAutoCalc->setChecked(true);
    struct Caso {
        const char* passo;
        std::function<void()> muda;
        double icms;
    };
    const Caso casos[] = {
        {"total", [&] { tela->EdValPrestServ->setValue(2350); }, 282},
        {"total mudado", [&] { tela->EdValPrestServ->setValue(2800); }, 336},
        {"a receber", [&] { tela->EdValReceber->setValue(2500); }, 300},
        {"alíquota", [&] { tela->EdPercAliqICMS->setValue(7); }, 175},
        {"redução sob 00", [&] { tela->EdPercRedBasCalc->setValue(20); }, 175},
        {"situação 20 com a sua redução", [&] { tela->Fr_ST->SetValor(platform::dataset::Value{int64_t{2}}); }, 140},
        {"base", [&] { tela->EdValBasCalc->setValue(1000); }, 56},
        {"situação 41", [&] { tela->Fr_ST->SetValor(platform::dataset::Value{int64_t{3}}); }, 0},
    };
    for (const Caso& c : casos) {
        c.muda();
        EXPECT_DOUBLE_EQ(tela->EdValICMS->value(), c.icms) << c.passo;
    }
    EXPECT_DOUBLE_EQ(tela->EdValBasCalc->value(), 0);   // "41": base and rate too

    // A stored CT-e OS loads as it was stored (into a screen whose box is ticked).
    {
        TfDmCTeOS outro;
        TfForEditCTeOS carregada(&outro);
        carregada.Fr_ST->DataSet = st;
        carregada.Fr_ST->CampoExibicao = "CODIGO";
        carregada.Fr_ST->CampoValor = "ST_ID";
        carregada.Fr_ST->Listar();
        carregada.CbAutoCalc->setChecked(true);
        auto& c = *outro.FDMemTableCTeOS;
        platform::dataset::fromJsonValue(
            c, Json::array({{{"CTEOS_ID", 7}, {"VAL_RECEB", "1000,00"}, {"VAL_TOTPREST", "1000,00"}, {"ST_ID", 1},
                             {"PERC_ALIQUOTA_ICMS", "12,00"}, {"VAL_ICMS", "99,99"}, {"PERC_RED_BC", "0,00"},
                             {"VAL_BASE_CALC_ICMS", "1000,00"}}}));
        c.first();
        carregada.Carregar(7);
        EXPECT_DOUBLE_EQ(carregada.EdValICMS->value(), 99.99);
        EXPECT_DOUBLE_EQ(carregada.EdValBasCalc->value(), 1000);
    }

    // Unticked: the value follows its figures as they change; typed after them, it stays.
    tela->CbAutoCalc->setChecked(false);
    tela->Fr_ST->SetValor(platform::dataset::Value{int64_t{1}});
    tela->EdPercAliqICMS->setValue(12);
    tela->EdValICMS->setValue(50);
    tela->EdValPrestServ->setValue(4000);
    EXPECT_DOUBLE_EQ(tela->EdValICMS->value(), 480);
    tela->EdValICMS->setValue(50);
    tela->EdValICMSEnter();
    EXPECT_DOUBLE_EQ(tela->EdValICMS->value(), 50);
}
