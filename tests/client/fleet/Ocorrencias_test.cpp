// Fines, maintenance and trips: a fine's instalment due on the day of the
// offence, the warranty rule of maintenance as a table of cases, and the
// validation of a trip up to its save.
#include "tests/client/fleet/FrotaTeste.h"

#include "client/framework/uDmItemsCombo.h"
#include "client/framework/uEditores.h"

using namespace trandor;
using namespace trandor::client;
using namespace trandor::client::test;

// The save is pressed three times within one showing of the form: the first two are refused and
// leave the form open with what was typed, so each block adds only what the previous message asked
// for. The offence date and the typed due date differ on purpose, 10/03 against 25/03, so that the
// final check can tell which one the instalment took.
TEST_F(FrotaTeste, MultaTemSuaParcelaNoDiaDaOcorrencia)
{
    auto* l = new TfForListCadastro(DeclFrota("Multas"));
    l->show();
    dialogos.aoExibir = [&](QDialog& f) {
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        Preenche(e.Editor("edDataOcor"), "10/03/2027");
        // Midnight counts as an hour not informed: 00:00 is refused here, while 00:01, one minute
        // later, gets past this check.
        e.Ed<TTimeEdit>("edHoraOcor")->setTime(QTime(0, 0));
        e.nbiGravar->Click();
        EXPECT_EQ(dialogos.ultimaCaixa(), "Hora de Ocorrência inválido ou não informado.");
        e.Ed<TTimeEdit>("edHoraOcor")->setTime(QTime(0, 1));
        Preenche(e.Editor("FrVeiculos"), std::to_string(veiculo));
        EXPECT_EQ(Le(e.Editor("FrMotorista")), "9001");   // the vehicle's driver and cost centre
        EXPECT_EQ(Le(e.Editor("FrCentro_Custos")), "9001");
        Preenche(e.Editor("FrFornecedores"), std::to_string(fornecedor));
        Preenche(e.Editor("edNumNot"), "N-123");
        Preenche(e.Editor("edDataVenc"), "25/03/2027");
        // Value, place and reason are not filled yet either, but the points are what the message
        // names.
        e.nbiGravar->Click();
        EXPECT_EQ(dialogos.ultimaCaixa(), "Pontos inválido ou não informado.");
        Preenche(e.Editor("edPontos"), "5");
        Preenche(e.Editor("edValor"), "195.23");
        Preenche(e.Editor("edLocalOcor"), "BR-116 km 20");
        Preenche(e.Editor("edMotivo"), "Excesso de velocidade");
        Preenche(e.Editor("FrUnidadesFederais"), std::to_string(uf));
        Preenche(e.Editor("FrCidades"), std::to_string(cidade));
        e.nbiGravar->Click();
    };
    // The handler has to be set before this call, because it runs while the form is shown; the
    // checks below rely on the form having been closed by the save.
    l->Incluir();
    EXPECT_EQ(dialogos.ultimaCaixa(), "Dado gravado com sucesso");
    auto rows = registros("Multas");
    ASSERT_EQ(rows.size(), 1u);
    auto det = detalhes("Multas", Inteiro(Campo(rows[0], "VEIC_MULTAS_ID")));
    ASSERT_EQ(det["Parcelamentos"].size(), 1u);
    // The date typed in edDataOcor, not the 25/03/2027 of edDataVenc; the cut to ten characters
    // compares the day alone.
    EXPECT_EQ(Campo(det["Parcelamentos"][0], "DATA_VENCIMENTO").get<std::string>().substr(0, 10), "10/03/2027");
    // The single instalment carries the whole value, typed with a point and read back with a
    // comma.
    EXPECT_EQ(Campo(det["Parcelamentos"][0], "VALOR"), "195,23");
    LiberaForm(l);
}

TEST_F(FrotaTeste, GarantiaSimExigeADataDeGarantia)
{
    // The combo is filled by code, so the codes are looked up by label instead of being fixed in
    // the test.
    const int sim = DmItemsCombo().LoadRotulo("Sim", "Boolean1");
    const int nao = DmItemsCombo().LoadRotulo("Não", "Boolean1");
    ASSERT_GT(sim, 0);
    ASSERT_GT(nao, 0);
    // The value is left unfilled in every case, so reaching its message proves that the warranty
    // rule let the form through: "Sim" without a date stops at the date, "Sim" with 30/06/2027 and
    // "Não" without a date both go on to the value.
    struct {
        int garantia;
        const char* data;
        const char* mensagem;
    } casos[] = {{sim, "", "Data de Garantia inválido ou não informado."},
                 {sim, "30/06/2027", "Valor inválido ou não informado."},
                 {nao, "", "Valor inválido ou não informado."}};
    auto* l = new TfForListCadastro(DeclFrota("Manutencao"));
    l->show();
    for (const auto& c : casos) {
        // Set again on each pass because it holds the current case by reference.
        dialogos.aoExibir = [&](QDialog& f) {
            auto& e = dynamic_cast<TfForEditCadastro&>(f);
            Preenche(e.Editor("FrVeiculoAssoc"), std::to_string(veiculo));
            Preenche(e.Editor("FrFornecedores"), std::to_string(fornecedor));
            Preenche(e.Editor("FrGarantia"), std::to_string(c.garantia));
            if (*c.data) Preenche(e.Editor("edDataGarantia"), c.data);
            Preenche(e.Editor("edKmVerific"), "0");
            e.nbiGravar->Click();
            EXPECT_EQ(dialogos.ultimaCaixa(), c.mensagem) << c.garantia << c.data;
            EXPECT_EQ(abaAtual(e), "Manutenção");
            // The refused save leaves the form open, so it is left by hand before the next case.
            e.nbiSair->Click();
        };
        l->Incluir();
    }
    EXPECT_TRUE(registros("Manutencao").empty());
    LiberaForm(l);
}

TEST_F(FrotaTeste, ViagemValidadaAteSerGravada)
{
    const std::string e = std::to_string(EmpresaId);
    sql("INSERT INTO MOTIVOS_VIAGENS (MOTIVOS_VIAGENS_ID, CODIGO, DESCRICAO) VALUES (9001, 1, 'Entrega')");
    sql("INSERT INTO DESTINOS (DESTINOS_ID, EMPRESAS_ID, DESCRICAO) VALUES (9001, " + e + ", 'Pátio')");
    sql("INSERT INTO DESTINOS (DESTINOS_ID, EMPRESAS_ID, DESCRICAO) VALUES (9002, " + e + ", 'Cliente Campinas')");
    auto* l = new TfForListCadastro(DeclFrota("ContViagens"));
    l->show();
    EXPECT_EQ(l->windowTitle(), "Listagem de Controle de Viagens");
    dialogos.aoExibir = [&](QDialog& f) {
        auto& ed = dynamic_cast<TfForEditCadastro&>(f);
        EXPECT_EQ(ed.Ed<TDateEdit>("EdDataPartida")->date(), QDate::currentDate());
        // The steps build on each other in one open form, so their order must follow the order in
        // which the fields are validated.
        struct {
            std::function<void()> passo;
            const char* mensagem;
        } passos[] = {
            {[] {}, "Motivo da Viagem não informado."},
            {[&] {
                 Preenche(ed.Editor("FrMotViag"), "9001");
                 Preenche(ed.Editor("FrVeiculos"), std::to_string(veiculo));
             },
             "Motoristas não informado."},   // choosing the vehicle fills no driver here
            {[&] {
                 Preenche(ed.Editor("FrMotorista"), "9001");
                 Preenche(ed.Editor("FrDestPart"), "9001");
                 ed.Ed<TTimeEdit>("EdHoraPartida")->setTime(QTime(0, 0));
             },
             "Hora de Partida inválido ou não informado."},
            {[&] { ed.Ed<TTimeEdit>("EdHoraPartida")->setTime(QTime(8, 0)); }, "Km Inicial inválido ou não informado."},
            {[&] {
                 Preenche(ed.Editor("EdKmPartida"), "1000.5");
                 Preenche(ed.Editor("FrDestCheg"), "9002");
                 Preenche(ed.Editor("EdKmChegada"), "900");   // below the departure: accepted
             },
             "Dado gravado com sucesso"},
        };
        for (auto& p : passos) {
            p.passo();
            ed.nbiGravar->Click();
            EXPECT_EQ(dialogos.ultimaCaixa(), p.mensagem);
        }
    };
    l->Incluir();
    auto rows = registros("ContViagens");
    ASSERT_EQ(rows.size(), 1u);
    // Departure was 9001 and arrival 9002, so swapped destinations would show here.
    EXPECT_EQ(Inteiro(Campo(rows[0], "DESTINOS_CHEGADA_ID")), 9002);
    EXPECT_EQ(Campo(rows[0], "HORA_PARTIDA").get<std::string>().substr(0, 5), "08:00");
    LiberaForm(l);
}
