// The ICMS block of the three screens of the CT-e family (the CT-e edit
// screen, its quick entry and the CT-e OS screen), each case run on each of
// them through their own editors, offscreen against the real server:
// unticked, "R$ ICMS" never goes stale (a change of the value, the base, the
// reduction or the rate computes it again; what the clerk types after the
// change stays, also on entering the field); ticking "Cálculo automático"
// takes the rate of the two states from the tax table; "R$ Total dos
// Tributos" is computed only from a situation that has a share.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/cte/uAssistenteCTe.h"
#include "client/cte/uDmCTe.h"
#include "client/cte/uFrCTe.h"
#include "client/cte/uSituacoesTributarias.h"
#include "client/framework/uEditores.h"
#include "client/framework/uFrComboDataset.h"
#include "client/mdfe_cteos/uDmCTeOS.h"
#include "client/mdfe_cteos/uForEditCTeOS.h"
#include "platform/dataset/JsonCodec.h"
#include "tests/client/shell/ClienteTeste.h"

using namespace trandor::client;
using namespace trandor::client::teste;
using trandor::Currency;
using Json = nlohmann::ordered_json;

namespace {

// The ICMS editors of one screen and how its tax situation and its tax
// table are set.
struct Tela {
    std::string nome;
    QCheckBox* automatico = nullptr;
    QDoubleSpinBox *valor = nullptr, *base = nullptr, *reducao = nullptr, *aliquota = nullptr, *icms = nullptr,
                   *tributos = nullptr;
    TfFrComboDataset* situacao = nullptr;
    // The tax table's rate for the screen's two states.
    std::function<void(std::function<std::optional<Currency>(int, int)>)> tabela;
};

// The tax situations as the register answers them.
std::shared_ptr<platform::dataset::Dataset> Situacoes()
{
    auto ds = std::make_shared<platform::dataset::Dataset>();
    platform::dataset::fromJsonValue(
        *ds, Json::array({{{"ST_ID", 901}, {"CODIGO", "00"}, {"ROTULO", "tributação normal ICMS"},
                           {"ICMS_PERC_RED_BAS_CALC", "0,00"}, {"PERC_CALC_TRIB", "0,00"}},
                          {{"ST_ID", 902}, {"CODIGO", "20"}, {"ROTULO", "tributação com BC reduzida do ICMS"},
                           {"ICMS_PERC_RED_BAS_CALC", "33,33"}, {"PERC_CALC_TRIB", nullptr}},
                          {{"ST_ID", 903}, {"CODIGO", "90A"}, {"ROTULO", "outros, com tributos aproximados"},
                           {"ICMS_PERC_RED_BAS_CALC", "0,00"}, {"PERC_CALC_TRIB", "14,30"}}}));
    return ds;
}

double V(QDoubleSpinBox* e) { return e->value(); }

// Entering "R$ ICMS" as the clerk does (the field takes the focus).
void Entra(QDoubleSpinBox* e)
{
    QFocusEvent foco(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(e, &foco);
}

class ICMSDasTelas : public ClienteTeste {
protected:
    void SetUp() override
    {
        ClienteTeste::SetUp();
        ligaServidor();
        Json corpo{{"NOME", "Transportes Trandor Ltda"}, {"CNPJ", "12345678000195"}, {"ID_INTERNO", 1}};
        auto r = srv->post("/datasnap/rest/TfSMEmpresas/Empresas", corpo.dump());
        ASSERT_TRUE(r && r->status == 200) << (r ? r->body : "");
        EmpresaId = std::stoi(srv->sql("SELECT MAX(EMPRESAS_ID) FROM EMPRESAS", true));
        dmCTe = std::make_unique<TfDmCTe>();
        dmOS = std::make_unique<TfDmCTeOS>();
    }
    void TearDown() override
    {
        telas.clear();
        frame.reset();
        if (rapida) {
            rapida->Fechar();
            delete rapida;
        }
        if (os) {
            os->Fechar();
            delete os;
        }
        dmOS.reset();
        dmCTe.reset();
        ClienteTeste::TearDown();
    }

    // The three screens on a new document each, the situations of Situacoes().
    void abreTelas()
    {
        frame = std::make_unique<TfFrCTe>(*dmCTe);
        auto* i = frame->fFrCTe_ImpServ;
        frame->CarregaSitTributaria(Situacoes());
        TfFrCTe* fr = frame.get();
        telas.push_back({"CT-e", i->cbAutoCalc, i->edValTotPrestServ, i->edValBasCalcIcms, i->edPercRedBasCalcIcms,
                         i->edPercAliqIcms, i->edValIcms, i->edValTotProd, i->FrSitTributaria,
                         [fr](auto f) { fr->AliquotaICMS = f; }});

        rapida = new TfForEditCTe_Rapid(dmCTe.get());
        rapida->Incluir();
        ListarSituacoesTributarias(*rapida->FrSitTributaria, Situacoes());
        auto* w = rapida;
        telas.push_back({"inclusão rápida", w->cbAutoCalc, w->edValTotPrestServ, w->edValBasCalcIcms,
                         w->edPercRedBasCalcIcms, w->edPercAliqIcms, w->edValIcms, w->edValTotProd, w->FrSitTributaria,
                         [w](auto f) { w->AliquotaICMS = f; }});

        os = new TfForEditCTeOS(dmOS.get());
        os->Incluir();
        ListarSituacoesTributarias(*os->Fr_ST, Situacoes());
        auto* o = os;
        telas.push_back({"CT-e OS", o->CbAutoCalc, o->EdValPrestServ, o->EdValBasCalc, o->EdPercRedBasCalc,
                         o->EdPercAliqICMS, o->EdValICMS, o->EdValTotTrib, o->Fr_ST,
                         [o](auto f) { o->AliquotaICMS = f; }});
        // The tax table: 12 % between the screens' states.
        for (auto& t : telas)
            t.tabela([](int, int) { return std::optional<Currency>(*Currency::parse("12,00")); });
    }

    std::unique_ptr<TfDmCTe> dmCTe;
    std::unique_ptr<TfDmCTeOS> dmOS;
    std::unique_ptr<TfFrCTe> frame;
    TfForEditCTe_Rapid* rapida = nullptr;
    TfForEditCTeOS* os = nullptr;
    std::vector<Tela> telas;
};

} // namespace

// Unticked: the CT-e of ST 20 with 33,33 % typed and its value changed from
// 3.100,00 to 3.500,00 shows 280,01, not the 248,01 of before; a value typed
// after a change stays (entering the field too) until the next change.
TEST_F(ICMSDasTelas, ICMSDigitadoNuncaFicaVelho)
{
    abreTelas();
    for (Tela& t : telas) {
        SCOPED_TRACE(t.nome);
        t.automatico->setChecked(false);
        ASSERT_FALSE(t.icms->isReadOnly());
        t.situacao->SetValor(platform::dataset::Value{int64_t{902}});
        t.reducao->setValue(33.33);
        t.aliquota->setValue(12.00);
        struct Passo {
            const char* nome;
            std::function<void()> faz;
            double base, icms;
        };
        const Passo passos[] = {
            {"valor 3.100,00", [&] { t.valor->setValue(3100.00); }, 3100.00, 248.01},
            {"valor mudado para 3.500,00", [&] { t.valor->setValue(3500.00); }, 3500.00, 280.01},
            {"o ICMS digitado depois fica", [&] { t.icms->setValue(300.00); }, 3500.00, 300.00},
            {"entrar no ICMS não o apaga", [&] { Entra(t.icms); }, 3500.00, 300.00},
            {"a alíquota mudada o calcula de novo", [&] { t.aliquota->setValue(7.00); }, 3500.00, 163.34},
            {"a redução mudada também", [&] { t.reducao->setValue(0); }, 3500.00, 245.00},
            {"digitado de novo, fica", [&] { t.icms->setValue(250.00); }, 3500.00, 250.00},
            {"a base digitada o calcula", [&] { t.base->setValue(1000.00); }, 1000.00, 70.00},
        };
        for (const Passo& p : passos) {
            p.faz();
            EXPECT_DOUBLE_EQ(V(t.base), p.base) << p.nome;
            EXPECT_DOUBLE_EQ(V(t.icms), p.icms) << p.nome;
        }
        // The situation alone does not change what was typed.
        t.icms->setValue(99.00);
        t.situacao->SetValor(platform::dataset::Value{int64_t{901}});
        EXPECT_DOUBLE_EQ(V(t.icms), 99.00);
    }
}

// Ticking "Cálculo automático" before a rate was typed takes the rate of the
// two states from the tax table: CST 00 on 2.000,00 gives 240,00, not 0,00.
TEST_F(ICMSDasTelas, CalculoAutomaticoTomaAAliquotaDaTabela)
{
    abreTelas();
    for (Tela& t : telas) {
        SCOPED_TRACE(t.nome);
        t.automatico->setChecked(false);
        t.aliquota->setValue(0);
        t.situacao->SetValor(platform::dataset::Value{int64_t{901}});
        t.valor->setValue(2000.00);
        EXPECT_DOUBLE_EQ(V(t.icms), 0);
        t.automatico->setChecked(true);
        EXPECT_TRUE(t.aliquota->isReadOnly());
        EXPECT_DOUBLE_EQ(V(t.aliquota), 12.00);
        EXPECT_DOUBLE_EQ(V(t.base), 2000.00);
        EXPECT_DOUBLE_EQ(V(t.icms), 240.00);
        // The situation's reduction comes with it; the value follows the value typed.
        t.situacao->SetValor(platform::dataset::Value{int64_t{902}});
        EXPECT_DOUBLE_EQ(V(t.reducao), 33.33);
        EXPECT_DOUBLE_EQ(V(t.icms), 160.01);   // 2.000,00 × 66,67 % × 12 %
        t.valor->setValue(3000.00);
        EXPECT_DOUBLE_EQ(V(t.icms), 240.01);
        // Without a rate for the two states the rate shown stays.
        t.tabela([](int, int) { return std::nullopt; });
        t.situacao->SetValor(platform::dataset::Value{int64_t{901}});
        EXPECT_DOUBLE_EQ(V(t.aliquota), 12.00);
        EXPECT_DOUBLE_EQ(V(t.icms), 360.00);
    }
}

// "R$ Total dos Tributos" (a clone carried 336,00) keeps its value when the
// value changes under a situation without a share of taxes; a situation
// with one (14,30 %) computes it from the value to receive.
TEST_F(ICMSDasTelas, TotalDosTributosSoDeUmaSituacaoComTaxa)
{
    abreTelas();
    for (Tela& t : telas) {
        SCOPED_TRACE(t.nome);
        t.automatico->setChecked(true);
        t.situacao->SetValor(platform::dataset::Value{int64_t{901}});
        t.valor->setValue(2800.00);
        t.tributos->setValue(336.00);
        t.valor->setValue(3000.00);
        EXPECT_DOUBLE_EQ(V(t.tributos), 336.00) << "sem taxa na situação";
        t.situacao->SetValor(platform::dataset::Value{int64_t{902}});   // no share at all (NULL)
        t.valor->setValue(3100.00);
        EXPECT_DOUBLE_EQ(V(t.tributos), 336.00) << "situação sem taxa";
        t.situacao->SetValor(platform::dataset::Value{int64_t{903}});
        EXPECT_DOUBLE_EQ(V(t.tributos), 443.30);   // 3.100,00 × 14,30 %
        t.valor->setValue(2000.00);
        EXPECT_DOUBLE_EQ(V(t.tributos), 286.00);
    }
}
