// The quick CT-e's "Situação Tributária" offers each situation by code and
// caption, and its ICMS still follows the situation's code: an exempt one
// ("40 - ICMS isenção") zeroes the tax, the normal one computes it.
#include "tests/client/cte/BaseCTeTeste.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>

#include "client/cte/uAssistenteCTe.h"
#include "client/framework/uEditores.h"
#include "client/framework/uFrComboDataset.h"

using namespace trandor::client;
using namespace trandor::client::teste;

namespace {

class SituacaoRapida : public BaseCTeTeste {};

} // namespace

TEST_F(SituacaoRapida, CodigoELegendaEICMSPeloCodigo)
{
    auto* w = new TfForEditCTe_Rapid(dm.get());
    w->Incluir();
    w->show();
    QStringList itens;
    for (int i = 0; i < w->FrSitTributaria->cbDataSet->count(); ++i) itens << w->FrSitTributaria->cbDataSet->itemText(i);
    EXPECT_TRUE(itens.contains("00 - tributação normal ICMS")) << itens.join(" | ").toStdString();
    EXPECT_TRUE(itens.contains("40 - ICMS isenção")) << itens.join(" | ").toStdString();
    EXPECT_FALSE(itens.contains("00")) << itens.join(" | ").toStdString();

    // Without the states of the route the rate typed stays.
    w->AliquotaICMS = {};
    w->cbAutoCalc->setChecked(true);
    w->edValTotPrestServ->setValue(1000.00);
    struct Caso {
        const char* situacao;
        double icms;
    } casos[] = {{"00 - tributação normal ICMS", 120.00}, {"40 - ICMS isenção", 0}, {"00 - tributação normal ICMS", 120.00}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.situacao);
        w->FrSitTributaria->SetIndexByCaption(c.situacao);
        ASSERT_EQ(w->FrSitTributaria->cbDataSet->currentText().toStdString(), c.situacao);
        w->edPercAliqIcms->setValue(12);
        w->CalculaImpostos();
        EXPECT_DOUBLE_EQ(w->edValIcms->value(), c.icms) << w->FrSitTributaria->ValorField("CODIGO") << " base "
                                                        << w->edValBasCalcIcms->value() << " aliq "
                                                        << w->edPercAliqIcms->value() << " red "
                                                        << w->edPercRedBasCalcIcms->value();
    }
    w->close();
    delete w;
}
