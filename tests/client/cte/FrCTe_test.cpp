// The CT-e edit frame: the duplicates of a payment condition (the last
// instalment takes the rounding difference; stored rows are deleted only
// after the save), the ICMS by the tax situation, the taker following the
// sender, and the pages a finality enables; the column sets of the grids.
#include <gtest/gtest.h>

#include <functional>

#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>

#include "client/cte/uDBGridCTe.h"
#include "client/cte/uDmCTe.h"
#include "client/cte/uFrCTe.h"
#include "client/cte/uLeituraCampos.h"
#include "client/framework/uDmItemsCombo.h"
#include "client/framework/uEditores.h"
#include "client/framework/uFrComboDataset.h"
#include "client/framework/uFrEditCombo.h"
#include "client/framework/uGridDBView.h"
#include "platform/dataset/JsonCodec.h"
#include "tests/client/shell/ClienteTeste.h"

using namespace trandor::client;
using namespace trandor::client::teste;
using trandor::Currency;
using Json = nlohmann::ordered_json;

namespace {
Currency C(const char* s) { return *Currency::parse(s); }
} // namespace

TEST(RegrasFrCTe, ParcelasDaCondicao)
{
    const trandor::Date hoje = trandor::Date::fromBr("10/01/2025");
    struct Caso {
        const char* total;
        std::vector<TParcelaCondPag> parcelas;
        std::vector<std::tuple<std::string, std::string, const char*>> esperado;   // número, vencimento, valor
    };
    const Caso casos[] = {
        {"100,00", {{30, C("33,3333")}, {30, C("33,3333")}, {30, C("33,3334")}},
         {{"1 de 3", "09/02/2025", "33,33"}, {"2 de 3", "11/03/2025", "33,33"}, {"3 de 3", "10/04/2025", "33,34"}}},
        {"100,01", {{0, C("50")}, {15, C("50")}}, {{"1 de 2", "10/01/2025", "50,01"}, {"2 de 2", "25/01/2025", "50,00"}}},
        {"10,00", {}, {}},
    };
    for (const auto& c : casos) {
        const auto r = GeraParcelas(C(c.total), c.parcelas, hoje);
        ASSERT_EQ(r.size(), c.esperado.size()) << c.total;
        for (size_t i = 0; i < r.size(); ++i) {
            EXPECT_EQ(r[i].numero, std::get<0>(c.esperado[i]));
            EXPECT_EQ(r[i].vencimento, trandor::Date::fromBr(std::get<1>(c.esperado[i])));
            EXPECT_EQ(r[i].valor, C(std::get<2>(c.esperado[i]))) << c.total << " " << i;
        }
    }
}

TEST(RegrasFrCTe, ICMSPelaSituacao)
{
    struct Caso {
        const char *codigo, *base, *reducao, *aliquota, *valor;
        bool zerado;
    };
    for (const Caso& c : {Caso{"20", "1000,00", "20", "12", "96,00", false}, Caso{"20", "1000,00", "0", "12", "120,00", false},
                          Caso{"00", "1000,00", "20", "12", "120,00", false}, Caso{"90A", "250,00", "0", "7", "17,50", false},
                          Caso{"60", "1000,00", "0", "12", "0", true}, Caso{"41", "1000,00", "0", "12", "0", true}}) {
        const auto r = CalculaICMS(c.codigo, C(c.base), C(c.reducao), C(c.aliquota));
        EXPECT_EQ(r.valor, C(c.valor)) << c.codigo;
        EXPECT_EQ(r.zerado, c.zerado) << c.codigo;
        EXPECT_EQ(r.base, c.zerado ? Currency{} : C(c.base)) << c.codigo;   // the base itself stays unreduced
    }
}

TEST(RegrasFrCTe, TomadorEPaginas)
{
    EXPECT_EQ(TomadorPorCodigo(0, 11, 12, 13, 14), 11);
    EXPECT_EQ(TomadorPorCodigo(1, 11, 12, 13, 14), 12);
    EXPECT_EQ(TomadorPorCodigo(2, 11, 12, 13, 14), 13);
    EXPECT_EQ(TomadorPorCodigo(3, 11, 12, 13, 14), 14);
    EXPECT_EQ(TomadorPorCodigo(4, 11, 12, 13, 14), std::nullopt);
    for (auto [caption, subst, carga] : {std::tuple{"CT-e Normal", false, true}, std::tuple{"CT-e substituto", true, true},
                                         std::tuple{"CT-e de anulação", false, false},
                                         std::tuple{"CT-e de complemento de valores", false, false}}) {
        EXPECT_EQ(PaginasPorFinalidade(caption).substituicao, subst) << caption;
        EXPECT_EQ(PaginasPorFinalidade(caption).carga, carga) << caption;
    }
}

class FrCTe : public ClienteTeste {
protected:
    void SetUp() override
    {
        ClienteTeste::SetUp();
        ligaServidor();
        EmpresaId = 1;
        // The generic items of the CT-e categories the frame lists.
        Json itens = Json::array();
        auto item = [&](int id, const char* cat, const char* leg, const char* cap) {
            itens.push_back({{"ITEMSCOMBO_ID", id}, {"NOMECAMPO", cat}, {"CTE_LEGENDA", leg}, {"CAPTION", cap}});
        };
        item(1, "CTe_FinalidadeEmissao", "0", "CT-e Normal");
        item(2, "CTe_FinalidadeEmissao", "1", "CT-e de complemento de valores");
        item(3, "CTe_FinalidadeEmissao", "2", "CT-e de anulação");
        item(4, "CTe_FinalidadeEmissao", "3", "CT-e substituto");
        item(10, "CTe_TipoTomador", "0", "Remetente");
        item(11, "CTe_TipoTomador", "1", "Expedidor");
        item(12, "CTe_TipoTomador", "2", "Recebedor");
        item(13, "CTe_TipoTomador", "3", "Destinatário");
        item(14, "CTe_TipoTomador", "4", "Outros (informar os dados cadastrais do tomador do serviço)");
        auto& t = *DmItemsCombo().FDMemTableItemsCombo;
        t.clearFields();
        platform::dataset::fromJsonValue(t, itens);
        dm = std::make_unique<TfDmCTe>();
        fr = std::make_unique<TfFrCTe>(*dm);
    }
    void TearDown() override
    {
        fr.reset();
        dm.reset();
        DmItemsCombo().FDMemTableItemsCombo->clearFields();
        ClienteTeste::TearDown();
    }
    std::unique_ptr<TfDmCTe> dm;
    std::unique_ptr<TfFrCTe> fr;
};

TEST_F(FrCTe, FinalidadeDesabilitaPaginas)
{
    auto* p = fr->Paginas;
    struct Caso { int item; bool carga, subst; };
    for (const Caso& c : {Caso{3, false, false}, Caso{4, true, true}, Caso{1, true, false}, Caso{2, false, false}}) {
        fr->fFrCTe_Transp->FrFinalidade->SetValor(Valor(int64_t{c.item}));
        fr->FinalidadeChange();
        EXPECT_EQ(p->isTabEnabled(p->indexOf(fr->TabSheetCTe_Carga)), c.carga) << c.item;
        EXPECT_EQ(p->isTabEnabled(p->indexOf(fr->TabSheetCTe_Subst)), c.subst) << c.item;
    }
}

TEST_F(FrCTe, TomadorSegueORemetente)
{
    auto* t = fr->fFrCTe_Transp;
    auto* rem = fr->fFrCTe_Dados->FrCteRemetente->FrClientes;
    rem->SetValor("101");
    fr->RemetenteChange();
    t->FrTipoTomador->SetValor(Valor(int64_t{10}));   // "Remetente"
    fr->DefineTomador();
    EXPECT_EQ(t->FrTomador->GetValorToInteger(), 101);
    EXPECT_FALSE(t->FrTomador->isEnabled());
    rem->SetValor("105");
    fr->RemetenteChange();
    EXPECT_EQ(t->FrTomador->GetValorToInteger(), 105);
    // Taker "Expedidor": a later change of the shipper is not followed.
    t->FrExpedidor->SetValor("201");
    t->FrTipoTomador->SetValor(Valor(int64_t{11}));
    fr->DefineTomador();
    EXPECT_EQ(t->FrTomador->GetValorToInteger(), 201);
    t->FrExpedidor->SetValor("202");
    EXPECT_EQ(t->FrTomador->GetValorToInteger(), 201);
    // "Outros": the taker lookup opens for the user.
    t->FrTipoTomador->SetValor(Valor(int64_t{14}));
    fr->DefineTomador();
    EXPECT_TRUE(t->FrTomador->isEnabled());
}

TEST_F(FrCTe, CST20ComReducao)
{
    auto st = std::make_shared<platform::dataset::Dataset>();
    platform::dataset::fromJsonValue(*st, Json::array({{{"ST_ID", 2}, {"CODIGO", "20"}, {"ICMS_PERC_RED_BAS_CALC", "20,00"}, {"PERC_CALC_TRIB", "10,00"}},
                                                       {{"ST_ID", 4}, {"CODIGO", "60"}, {"ICMS_PERC_RED_BAS_CALC", "0,00"}, {"PERC_CALC_TRIB", "0,00"}}}));
    fr->CarregaSitTributaria(st);
    fr->AliquotaICMS = [](int, int) { return std::optional<Currency>(*Currency::parse("12,00")); };
    auto* i = fr->fFrCTe_ImpServ;
    i->edValTotPrestServ->setValue(1000.00);
    EXPECT_EQ(i->edValReceb->value(), 1000.00);   // the service value is copied
    i->FrSitTributaria->SetValor(Valor(int64_t{2}));
    fr->TributacaoChange();
    EXPECT_EQ(i->edValBasCalcIcms->value(), 1000.00);
    EXPECT_EQ(i->edPercRedBasCalcIcms->value(), 20.00);
    EXPECT_EQ(i->edPercAliqIcms->value(), 12.00);
    EXPECT_EQ(i->edValIcms->value(), 96.00);
    EXPECT_EQ(i->edValTotProd->value(), 100.00);
    EXPECT_TRUE(i->edValIcms->isReadOnly());
    // "60": base, rate and value go to 0.
    i->FrSitTributaria->SetValor(Valor(int64_t{4}));
    fr->TributacaoChange();
    EXPECT_EQ(i->edValIcms->value(), 0.0);
    EXPECT_EQ(i->edValBasCalcIcms->value(), 0.0);
    // Unticked, changes of the situation leave the edits alone.
    i->cbAutoCalc->setChecked(false);
    EXPECT_FALSE(i->edValIcms->isReadOnly());
    i->FrSitTributaria->SetValor(Valor(int64_t{2}));
    fr->TributacaoChange();
    EXPECT_EQ(i->edValIcms->value(), 0.0);
}

TEST_F(FrCTe, DuplicatasDivididasENaoApagadasAntesDeGravar)
{
    Json cte{{"CONHECIMENTO_ID", 500},
             {"CteFat", {{{"FATURA_ID", 3}, {"CONHECIMENTO_ID", 500}, {"CONDPAG_ID", 0}, {"VALOR_LIQ", "0,00"},
                          {"CteFatDup", {{{"DUPLICATA_ID", 41}, {"FATURA_ID", 3}, {"NUM_DUPLICATA", "1 de 1"}, {"DATA_VENC", "01/01/2025"}, {"VALOR", "100,00"}}}}}}}};
    platform::dataset::fromJsonValue(*dm->FDMemTableCTe, Json::array({cte}));
    dm->FDMemTableCTe->first();
    dm->DbState = trandor::dbsEditando;
    fr->ParcelasDaCondicao = [](int id) {
        EXPECT_EQ(id, 5);
        return std::vector<TParcelaCondPag>{{30, C("33,3333")}, {30, C("33,3333")}, {30, C("33,3334")}};
    };
    fr->fFrCTe_Fatura->edValOrig->setValue(100.00);
    EXPECT_EQ(fr->fFrCTe_Fatura->edValLiq->value(), 100.00);
    fr->fFrCTe_Fatura->FrCondPag->SetValor("5");
    fr->GerarParcelas();
    auto& d = *dm->FDMemTableCteFatDup;
    ASSERT_EQ(d.recordCount(), 3);
    const char* valores[] = {"33,33", "33,33", "33,34"};
    int k = 0;
    for (d.first(); !d.eof(); d.next(), ++k) {
        EXPECT_EQ(cte_campos::Txt(d, "NUM_DUPLICATA"), std::to_string(k + 1) + " de 3");
        EXPECT_EQ(cte_campos::Moeda(d, "VALOR"), C(valores[k]));
        EXPECT_EQ(*cte_campos::Data(d, "DATA_VENC"), (trandor::DateTime{trandor::Date::today().addDays(30 * (k + 1)), {}}));
        EXPECT_LT(cte_campos::Int(d, "DUPLICATA_ID"), 0);
        EXPECT_EQ(cte_campos::Int(d, "FATURA_ID"), 3);
    }
    // The stored duplicate is deleted on the server only after the save.
    EXPECT_EQ(dm->DuplicatasAExcluir(), std::vector<int>{41});
}

TEST_F(FrCTe, ColunasDasGrades)
{
    TGridDBView view;
    auto lista = TDBGridModelo::Criar<TDBGridCTe>(dm->FDMemTableDados.get(), &view);
    lista->MontaColunas();
    EXPECT_EQ(lista->CustomName, "CTE");
    EXPECT_TRUE(lista->ListMaster);
    EXPECT_EQ(lista->aDBGridBase.size(), 36u);
    EXPECT_EQ(lista->ColunaPorNome("ValorICMS")->TipoDado, trandor::tdRealMoeda);
    EXPECT_TRUE(TDBGridCTe::EstiloDoStatus("A").has_value());
    EXPECT_FALSE(TDBGridCTe::EstiloDoStatus("U").has_value());
    EXPECT_FALSE(TDBGridCTe::EstiloDoStatus("I").has_value());
    auto obs = TDBGridModelo::Criar<TDBGridCTe_ObsCont>(dm->FDMemTableCteObsCont.get(), &view);
    EXPECT_EQ(obs->DBView_Ini().filename().string(), "CTE_OBSCONT _View.ini");
    auto oc = TDBGridModelo::Criar<TDBGridCTe_OrdemColeta>(dm->FDMemTableCTeOrdemColeta.get(), &view);
    EXPECT_EQ(oc->ColunaPorNome("Emit_UfId")->Caption, oc->ColunaPorNome("Emit_UfSigla")->Caption);
}

TEST_F(FrCTe, ValoresDatasEDocumentoDoTomador)
{
    // Net value: original minus discount, only while the original is the larger.
    auto* f = fr->fFrCTe_Fatura;
    f->edValOrig->setValue(100.00);
    f->edValDesc->setValue(30.00);
    EXPECT_EQ(f->edValLiq->value(), 70.00);
    f->edValOrig->setValue(40.00);
    EXPECT_EQ(f->edValLiq->value(), 10.00);
    f->edValDesc->setValue(50.00);   // larger than the original: the net value stays
    EXPECT_EQ(f->edValLiq->value(), 10.00);
    // Document type of the substitution: "Nota Fiscal" opens the NF fields and closes both keys.
    auto* s = fr->fFrCTe_Subst;
    s->HabilitaPorTipo("Nota Fiscal");
    EXPECT_TRUE(s->edNum->isEnabled());
    EXPECT_TRUE(s->edValNf->isEnabled());
    EXPECT_FALSE(s->edChaveTomNfe->isEnabled());
    EXPECT_FALSE(s->edChaveTomCte->isEnabled());
    s->HabilitaPorTipo("Nota Fiscal Eletrônica");
    EXPECT_TRUE(s->edChaveTomNfe->isEnabled());
    EXPECT_FALSE(s->edNum->isEnabled());
    // Entering the ICMS value computes it from base, reduction and rate, whatever the situation.
    auto* i = fr->fFrCTe_ImpServ;
    i->edValBasCalcIcms->setValue(500.00);
    i->edPercRedBasCalcIcms->setValue(10.00);
    i->edPercAliqIcms->setValue(12.00);
    i->edValIcmsEnter();
    EXPECT_DOUBLE_EQ(i->edValIcms->value(), 54.00);
}

// With "Cálculo automático" ticked the ICMS follows every value it comes
// from (service value, value to receive, base, reduction, rate), not only a
// change of state or situation; while a stored CT-e is being put on the
// screen the values stay as they are; unticked, a value typed stays until
// what it comes from changes.
TEST_F(FrCTe, ICMSSegueOsValoresComCalculoAutomatico)
{
    auto st = std::make_shared<platform::dataset::Dataset>();
    platform::dataset::fromJsonValue(*st, Json::array({{{"ST_ID", 1}, {"CODIGO", "00"}, {"ICMS_PERC_RED_BAS_CALC", "0,00"}, {"PERC_CALC_TRIB", "10,00"}},
                                                       {{"ST_ID", 2}, {"CODIGO", "20"}, {"ICMS_PERC_RED_BAS_CALC", "20,00"}, {"PERC_CALC_TRIB", "0,00"}}}));
    fr->CarregaSitTributaria(st);
    int consultas = 0;
    fr->AliquotaICMS = [&consultas](int, int) {
        ++consultas;
        return std::optional<Currency>(*Currency::parse("12,00"));
    };
    auto* i = fr->fFrCTe_ImpServ;
    ASSERT_TRUE(i->cbAutoCalc->isChecked());
    i->edValTotPrestServ->setValue(2350.00);
    i->FrSitTributaria->SetValor(Valor(int64_t{1}));
    fr->TributacaoChange();
    EXPECT_EQ(i->edValIcms->value(), 282.00);

    struct Caso {
        const char* passo;
        std::function<void()> muda;
        double base, icms;
    };
    const Caso casos[] = {
        {"valor da prestação", [&] { i->edValTotPrestServ->setValue(2800.00); }, 2800.00, 336.00},
        {"valor a receber", [&] { i->edValReceb->setValue(2500.00); }, 2500.00, 300.00},
        {"alíquota", [&] { i->edPercAliqIcms->setValue(7.00); }, 2500.00, 175.00},
        {"base", [&] { i->edValBasCalcIcms->setValue(1000.01); }, 1000.01, 70.00},   // 70,0007 to the cent
        {"situação 20 com redução", [&] { i->FrSitTributaria->SetValor(Valor(int64_t{2})); fr->TributacaoChange(); }, 2500.00, 240.00},
        {"redução", [&] { i->edPercRedBasCalcIcms->setValue(10.00); }, 2500.00, 270.00},
    };
    for (const Caso& c : casos) {
        c.muda();
        EXPECT_DOUBLE_EQ(i->edValBasCalcIcms->value(), c.base) << c.passo;
        EXPECT_DOUBLE_EQ(i->edValIcms->value(), c.icms) << c.passo;
    }
    // The total of taxes follows the value to receive (10 % under "00").
    i->FrSitTributaria->SetValor(Valor(int64_t{1}));
    fr->TributacaoChange();
    const int antes = consultas;
    i->edValReceb->setValue(3000.00);
    EXPECT_DOUBLE_EQ(i->edValTotProd->value(), 300.00);
    EXPECT_DOUBLE_EQ(i->edValIcms->value(), 360.00);
    // Only a change of situation (or state) asks the server for the rate of the states.
    EXPECT_EQ(consultas, antes);

    // A stored CT-e put on the screen keeps the values it holds.
    fr->SetCarregando(true);
    i->edValReceb->setValue(1000.00);
    i->edValBasCalcIcms->setValue(1000.00);
    i->edValIcms->setValue(99.99);
    fr->SetCarregando(false);
    EXPECT_DOUBLE_EQ(i->edValIcms->value(), 99.99);

    // Unticked, the clerk may type the tax, but a change of what it comes
    // from computes it again; what is typed after the change stays.
    i->cbAutoCalc->setChecked(false);
    i->edValIcms->setValue(50.00);
    i->edValTotPrestServ->setValue(4000.00);
    i->edPercAliqIcms->setValue(17.00);
    EXPECT_DOUBLE_EQ(i->edValIcms->value(), 680.00);
    i->edValIcms->setValue(50.00);
    EXPECT_DOUBLE_EQ(i->edValIcms->value(), 50.00);
}
