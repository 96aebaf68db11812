// Fleet reminders: the date, odometer and dismissal windows as tables of
// cases, and the window filled from the server with insurance ending within
// five days, then dismissed for good.
#include "tests/client/fleet/FrotaTeste.h"

#include "client/fleet/uForAviso_CtrlFrota.h"
#include "client/shell/uSysManager.h"
#include "common/DateTime.h"

#include <QTreeWidget>

using namespace trandor;
using namespace trandor::client;
using namespace trandor::client::test;

// Pure functions fed with fixed moments, so the edges of each window can be tested without a
// server or the real clock.
TEST(AvisosFrota, JanelasDeDataEQuilometragem)
{
    const Date hoje{2027, 3, 10};
    // The fifth day is still inside and the sixth is out. There is no lower limit: something
    // thirty days overdue keeps being reminded.
    struct {
        int dias;
        bool lembra;
    } datas[] = {{5, true}, {6, false}, {0, true}, {-30, true}};
    for (auto d : datas) EXPECT_EQ(AvisoPorData(hoje.addDays(d.dias), hoje), d.lembra) << d.dias;

    // Here the window is closed on both sides of the mark and includes its limits: 150000 - 149500
    // = 500 reminds, 501 on either side does not. An odometer of 0 is simply 150000 away.
    struct {
        int marca, atual, limite;
        bool lembra;
    } kms[] = {{150000, 149500, 500, true},  {150000, 150000, 500, true},   {150000, 150500, 500, true},
               {150000, 149499, 500, false}, {150000, 150501, 500, false},  {100000, 99000, 1000, true},
               {100000, 101000, 1000, true}, {100000, 98999, 1000, false},  {100000, 101001, 1000, false},
               {150000, 0, 500, false}};
    for (auto k : kms) EXPECT_EQ(AvisoPorKm(k.marca, k.atual, k.limite), k.lembra) << k.marca << " " << k.atual;

    // A snooze is judged against this moment. Serials count in days, so 1.0 / 1440 is a minute and
    // 1.0 / 24 an hour: 59 minutes back plus one hour gives a reminder time one minute ahead.
    const DateTime agora{hoje, Time{10, 0, 0}};
    // snoozed for "1 Hora" 59 minutes ago: still hidden; the hour has passed a minute ago: shown
    const DateTime daqui59 = DateTime::fromSerial(agora.serial() - 59.0 / 1440 + 1.0 / 24);
    const DateTime passou = DateTime::fromSerial(agora.serial() - 1.0 / 1440);
    // "S" hides for good even without a reminder time. Otherwise only a time still ahead hides; a
    // null time or an empty flag leaves the reminder showing.
    struct {
        const char* dispensa;
        const DateTime* lembrete;
        bool oculto;
    } estados[] = {{"S", nullptr, true}, {"N", nullptr, false}, {"N", &daqui59, true}, {"N", &passou, false},
                   {"", nullptr, false}};
    for (auto e : estados) EXPECT_EQ(AvisoDispensado(e.dispensa, e.lembrete, agora), e.oculto) << e.dispensa;

    // Must stop the test on a wrong size, as entry 4 is read next.
    ASSERT_EQ(Adiamentos().size(), 15u);
    EXPECT_STREQ(Adiamentos()[4].caption, "1 Hora");
    EXPECT_EQ(Adiamentos()[4].segundos, 3600);
}

TEST_F(FrotaTeste, SeguroQueTerminaEmCincoDiasEhLembradoEDispensado)
{
    const Date hoje = Date::today();
    // Two policies on either side of the limit, so that exactly one reminder proves both the
    // inclusion and the exclusion.
    for (int dias : {5, 6}) {
        nlohmann::json s = {{"VEIC_SEGUROS_ID", 0},       {"EMPRESAS_ID", EmpresaId},
                            {"VEICULOSASSOC_ID", veiculo}, {"APOLICE", "AP-" + std::to_string(dias)},
                            {"VIGENCIA_INI", hoje.formatBr()}, {"VIGENCIA_FIM", hoje.addDays(dias).formatBr()},
                            {"DISPENSA_AVISO", "N"},       {"DATA_PAG", nullptr}};
        ASSERT_EQ(srv.post("/datasnap/rest/TfSMSeguro/Seguro", s.dump())->status / 100, 2);
    }
    // The window is obtained first and filled by the following call; the pointer stays the same
    // through the dismissal.
    auto* w = CtrlFrota_Aviso();
    ExibeAvisosControleFrota();
    ASSERT_EQ(w->lvItems->topLevelItemCount(), 1);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "1 Lembretes Ativos");
    auto* it = w->lvItems->topLevelItem(0);
    EXPECT_EQ(it->text(0), "Seguro");
    EXPECT_EQ(it->text(1), "ABC1D23 - Volvo FH 540");
    EXPECT_EQ(it->text(2).toStdString(), "Vencimento em:" + hoje.addDays(5).formatBr());
    EXPECT_EQ(w->lbEventCaption->text(), "Seguro - ABC1D23 - Volvo FH 540");

    // Answers the confirmation that DispensarAviso asks, so it has to be queued beforehand.
    dialogos.respostas = {mrYes};
    w->DispensarAviso();
    EXPECT_EQ(w->lvItems->topLevelItemCount(), 0);
    EXPECT_FALSE(w->isVisible());   // nothing left: the window closes
    // The flag is read from the database itself: an empty window alone would not show that the
    // dismissal lasts.
    EXPECT_EQ(sql("SELECT DISPENSA_AVISO FROM VEIC_SEGUROS WHERE APOLICE = 'AP-5'", true), "S");

    // The shell shows the window no more once the user hides it until the restart.
    w->OcultarAvisos();
    EXPECT_TRUE(AvisoFrotaDispensado);
    // The flag is global and would carry over to whatever runs later in this process.
    AvisoFrotaDispensado = false;
}

// The vehicle's current odometer comes from a fuel record, while the mark comes from the oil
// change; the reminder needs both.
TEST_F(FrotaTeste, TrocaDeOleoPertoDaMarcaEhLembradaEAdiada)
{
    nlohmann::json abast = {{"VEIC_CONSUMO_ID", 0}, {"EMPRESAS_ID", EmpresaId}, {"VEICULOSASSOC_ID", veiculo},
                            {"DATA_ABAST", "05/01/2027"}, {"KM_VERIF", 124600}, {"DATA_PAG", nullptr}};
    ASSERT_EQ(srv.post("/datasnap/rest/TfSMConsumoComb/ConsumoComb", abast.dump())->status / 100, 2);
    // With the odometer at 124600 the marks are 400 and 501 km away, one inside the window of 500
    // and one just past it.
    for (int marca : {125000, 125101}) {
        nlohmann::json o = {{"VEIC_OLEO_ID", 0},           {"EMPRESAS_ID", EmpresaId}, {"VEICULOSASSOC_ID", veiculo},
                            {"KM_PROX_TROCA", marca},      {"DISPENSA_AVISO", "N"},    {"DATA_PAG", nullptr}};
        ASSERT_EQ(srv.post("/datasnap/rest/TfSMTrocaOleo/TrocaOleo", o.dump())->status / 100, 2);
    }
    auto* w = CtrlFrota_Aviso();
    ExibeAvisosControleFrota();
    ASSERT_EQ(w->lvItems->topLevelItemCount(), 1);   // 400 km from the mark; 501 km is out of the window
    EXPECT_EQ(w->lvItems->topLevelItem(0)->text(0), "Troca de Óleo");
    EXPECT_EQ(w->lvItems->topLevelItem(0)->text(2), "Trocar com 125000 KM - Km atual :124600");

    // Snoozed for the first choice (5 minutes): gone from the refill, stored on the server.
    w->cbSnoozeTime->setCurrentIndex(0);
    w->AdiarAviso();
    EXPECT_EQ(w->lvItems->topLevelItemCount(), 0);
    EXPECT_FALSE(w->isVisible());
    // Snoozing must not dismiss: the flag stays "N" and only the reminder time is stored, so the
    // reminder can return.
    EXPECT_EQ(sql("SELECT DISPENSA_AVISO FROM VEIC_OLEO WHERE KM_PROX_TROCA = 125000", true), "N");
    EXPECT_FALSE(sql("SELECT DATA_LEMBRETE FROM VEIC_OLEO WHERE KM_PROX_TROCA = 125000", true).empty());
}
